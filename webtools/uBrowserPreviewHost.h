// What the browser preview window asks of the main window, and the hook through which the preview command reaches it.
#pragma once

#include <QImage>
#include <QString>
#include <functional>

class QWidget;
class TMemIniFile;

// Every member may stay empty; the window then does without that service.
struct TBrowserPreviewHost {
  // Owner of the window when it becomes a child of the main window, and the
  // window it is centred on without a stored position.
  QWidget *MainWindow = nullptr;
  bool ChildOfMainWindow = false;
  // The Gecko engine is switched on; its runtime folder.
  bool PreviewMOZ = false;
  QString GeckoRuntimeDir;
  // An engine (0 the built-in one, 1 Gecko) could not be started: its commands go off.
  std::function<void(int engine)> EngineFailed;
  // The window is going: the temporary page of the last preview goes with it.
  std::function<void()> DeleteTempPage;
  // The download button: the address as a new untitled document.
  std::function<void(const QString &address)> OpenAddressAsDocument;
  // The screenshot, shown in the image viewer.
  std::function<void(const QImage &image)> ShowSnapshot;
  // The open project's folder, empty without one: a local page may read what lies under it
  // besides what lies under its own folder.
  std::function<QString()> ProjectFolder;
};

// The preview window as the preview command drives it.
class TBrowserPreviewWindow {
public:
  virtual ~TBrowserPreviewWindow() = default;
  virtual QWidget *Window() = 0;
  // Shows the panel of an engine (0 built-in, 1 Gecko) with its caption, icon and buttons.
  virtual void ShowEngine(int engine) = 0;
  // Shown, or back from minimised to its earlier state, in front with the focus.
  virtual void Present() = 0;
  virtual void Navigate(const QString &address) = 0;
};

// The window while it exists (the window sets and clears it).
extern TBrowserPreviewWindow *formBrowserPreview;

// The window lives in the browser library; the program installs a maker at
// start that loads the library on first use (app/uWebLibrary.h). Without a
// maker the preview commands stay disabled.
using TBrowserPreviewMaker =
    std::function<TBrowserPreviewWindow *(TMemIniFile &Settings, const TBrowserPreviewHost &Host)>;
void SetBrowserPreviewMaker(TBrowserPreviewMaker maker);
bool BrowserPreviewAvailable();
// The window, made when there is none; null without a maker.
TBrowserPreviewWindow *MakeBrowserPreview(TMemIniFile &settings, const TBrowserPreviewHost &host);
