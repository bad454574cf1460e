// The browser preview window: the page the preview command shows, with its history, sizes, rulers and tools.
#pragma once

#include "webtools/uBrowserPreviewHost.h"

#include <QMainWindow>
#include <QStringList>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QStatusBar;
class QToolBar;
class QToolButton;
class QWebEngineProfile;
class QWebEngineView;
class TGraphicRuler;
class ThvMultiLanguage;

// "W x H" of a size entry; an invalid size when the text holds none.
QSize ParsePreviewSize(const QString &text);
// The address a GET goes to: the current one cut before its first "?", then "?" and the data.
QString GetDataAddress(const QString &current, const QString &data);
// The script of a page-inspection action, chosen by its tag; empty for an unknown tag.
QString PreviewActionScript(int tag);
// Draws the view at the render size, scales it to the shown size and hands
// the picture on; a view that gives no picture ends it silently.
void ShowBrowserSnapshot(QWidget *view, int renderWidth, int renderHeight, int shownWidth, int shownHeight,
                         const std::function<void(const QImage &)> &show);

// One at a time (formBrowserPreview), freed when closed. The Gecko engine does
// not exist here, so its panel stays empty and switching it on takes the
// "not installed" path.
class TformBrowserPreview : public QMainWindow, public TBrowserPreviewWindow {
  Q_OBJECT
public:
  // Geometry from [Browser] of Settings, which must outlive the window; the
  // history from data/browser.dat.
  TformBrowserPreview(TMemIniFile &Settings, const TBrowserPreviewHost &Host);
  ~TformBrowserPreview() override;

  QWidget *Window() override { return this; }
  void ShowEngine(int engine) override;
  void Present() override;
  void Navigate(const QString &Address) override;

  // The toolbar's commands.
  void barBrowserRefreshDataClick();
  void barBrowserAbortClick();
  void barBrowserPrintClick();
  void barBrowserDownloadClick();
  void barBrowserScreenshotClick();
  void barBrowserActionsPopup();
  void RunAction(int tag);
  void barBrowserComboBoxSelect(const QString &text);
  // The page has finished loading: address box, history and status follow it.
  void PageLoaded(const QString &address);

  QString CurrentURL;
  QString GeckoLocation;
  Qt::WindowStates PreviousWindowState = Qt::WindowNoState;

  QToolBar *barBrowser;
  QAction *barBrowserBack, *barBrowserForward, *barBrowserRefresh, *barBrowserRefreshData, *barBrowserAbort;
  QAction *barBrowserPrint, *barBrowserDownload, *barBrowserScreenshot, *barBrowserActions;
  QMenu *barBrowserActionsMenu;
  QList<QAction *> ActionItems;
  QComboBox *barBrowserURL, *barBrowserComboBox;
  TGraphicRuler *graphicRulerTop, *graphicRulerLeft;
  QWidget *panelWebBrowser, *panelMozillaBrowser;
  QWebEngineView *WebBrowser;
  QWidget *GeckoBrowser = nullptr;
  QStatusBar *barStatus;
  QLabel *barStatusPanel0, *barStatusPanel1;
  ThvMultiLanguage *multiLanguage;

protected:
  void showEvent(QShowEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void changeEvent(QEvent *event) override;

private:
  QWidget *VisiblePanel() const;
  bool BuiltInEngineShown() const;
  void ShowPanelSize();
  void StartGecko();
  QString Text(const char *key, const char *defaultText) const;

  TMemIniFile &FSettings;
  TBrowserPreviewHost FHost;
  QWebEngineProfile *FProfile;
};
