// The web insertion commands: the link, image, table, frameset and image-map dialogs and the include markers.
#pragma once

#include <QObject>
#include <QString>
#include <vector>

class QAction;
class TFrameHost;
class TShellListView;
struct TIncludeCandidate;

// Inserts what the web dialogs build into the active document and keeps the
// include markers of pages up to date; the frame makes it at start-up and
// its commands run it.
class TWebInsertController : public QObject {
  Q_OBJECT
public:
  // Connects the frame's commands (found by their object names).
  explicit TWebInsertController(TFrameHost &host, QObject *parent = nullptr);

  // The link dialog for the active document: the link text, "$cancel$" when
  // cancelled, empty without an active document.
  QString ShowInsertLinkDialog(const QString &startText);
  // The insert-image dialog; on OK its img tag goes into the document.
  void InsertImage();
  // The table dialog's HTML indented by a tab or `indentWidth` blanks; empty when cancelled.
  QString ShowTableDialog(bool useTab, int indentWidth);
  void InsertTable();
  // The frameset wizard for the active document.
  void InsertFrame();
  // The image-map editor for the active document (WebInsertControllerImageMap.cpp).
  void InsertImageMap();

  // Include markers (WebInsertControllerIncludes.cpp): the two insert
  // commands, the project's and an explorer folder's update.
  void DoIncludesDate();
  void DoIncludesFile();
  void DoProjectIncludes();
  void ExplorerIncludes(TShellListView *list);
  void UpdateIncludeFiles(const std::vector<TIncludeCandidate> &candidates);

private:
  void ConnectIncludeCommands();
  TFrameHost &FHost;
  QAction *actionExtrasImageMap = nullptr;
};
