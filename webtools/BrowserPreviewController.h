// The browser preview command: the preview window, the temporary page and what the window asks of the program.
#pragma once

#include <QObject>
#include <QString>

class TFrameHost;
class TformChild;
struct TBrowserPreviewHost;
struct TPreviewProject;

// Shows the active document (or the project's start file) in the preview
// window: through its web address when a local folder maps it, else as a
// temporary page beside it (a PHP page as its output). The frame makes it at
// start-up; the two preview commands and the close command run it.
class TBrowserPreviewController : public QObject {
  Q_OBJECT
public:
  // Connects the frame's commands (found by their object names); without the
  // browser library (the tests of other parts) they stay off.
  explicit TBrowserPreviewController(TFrameHost &host, QObject *parent = nullptr);
  ~TBrowserPreviewController() override;

  // The command: tag 0 the built-in engine, 1 Gecko.
  void DoBrowserPreview(int tag);
  void DoCloseBrowserPreview();
  // What the preview window asks of the program.
  TBrowserPreviewHost BrowserPreviewHost();
  // The project as the preview sees it; empty while no project is open.
  static TPreviewProject PreviewProject();
  // The web address of the file in a mapped local folder; empty without a mapping.
  static QString PreviewAddress(const QString &folder, const QString &fileName);
  // Writes the temporary page of a file without a web address (document's own
  // text or its PHP output) and shows it; the page goes to UserDataDir when
  // Folder takes none. `document` is null for the project's start file.
  void PreviewDocumentText(const QString &FileName, const QString &Text, QString &Folder, TformChild *document);
  void DeletePreviewTempFile();
  // The temporary page of the last preview; empty when none.
  QString FPreviewTempFile;

private:
  TFrameHost &FHost;
};
