// The project side of the main window: the project's lifecycle, the project page with its list and tree, the tree's
// commands and popup, the project browser's window and scans, and the project's notes and to-do windows.
#pragma once

#include "platform/shell/ImageLists.h"

#include <QObject>
#include <QString>

class QAction;
class QKeyEvent;
class QLabel;
class QMenu;
class QPushButton;
class QTreeWidget;
class QWidget;
class TExplorerController;
class TFrameHost;
class TProjectBrowserScans;
class TProjectTree;
class TProjectTreeRename;

// The frame's items of the Project menu and its project commands (the action table), which
// this controller connects, shows and enables.
struct TProjectMenu {
  QMenu *menuProject = nullptr, *menuProjectLatest = nullptr;
  QAction *menuProjectFileAdd = nullptr, *menuProjectClose = nullptr, *menuProjectDelete = nullptr,
          *menuProjectBackup = nullptr, *menuProjectOptions = nullptr, *menuProjectBrowser = nullptr,
          *menuProjectColor = nullptr, *menuProjectTodo = nullptr, *menuProjectNotice = nullptr,
          *menuProjectIncludes = nullptr;
  QAction *actionProjectNew = nullptr, *actionProjectOpen = nullptr, *actionProjectClose = nullptr,
          *actionProjectDelete = nullptr, *actionProjectOptions = nullptr, *actionProjectBrowser = nullptr,
          *actionProjectColorTable = nullptr, *actionProjectTodo = nullptr, *actionProjectNotice = nullptr,
          *actionProjectBackup = nullptr;
};

// Owns the project page (made for the frame's page controls) and the tree's popup, and runs
// the project commands on the open project (ProjectInfo).
class TProjectController : public QObject {
  Q_OBJECT
public:
  TProjectController(TFrameHost &frame, TExplorerController &explorer, QObject *parent = nullptr);
  ~TProjectController() override;

  // The project page (tag 5) with its list, tree and bottom panel; the frame places it.
  void CreatePage();
  // The tree's popup menu (parented to the frame window), made with the frame's popups.
  void CreatePopups();
  // Connects the project commands; the frame's constructor calls it.
  void ConnectProjectCommands(const TProjectMenu &menu);

  // Lifecycle, the project and recent lists, the dialogs and the backup.
  bool ProjectOpen() const;
  void DoLoadProject(const QString &fileName);
  void DoCloseProject();
  void DoDeleteProject();
  void DoOpenProject();
  void DoOpenProjectByList(const QString &fileName);
  void DoOpenProjectByListView();
  void DoClearLatestProjects();
  void DoCreateNewProject();
  void DoProjectOptions();
  void DoProjectBackup();
  // The loaded or closed state of the project page and the project commands.
  void SetProjectControls(bool loaded);
  // The project page's caption: the open project's name.
  QLabel *ProjectCaption() const;
  // The "ErrorFileSaving" warning after a side file could not be written.
  void WarnFileSaving();

  // The project tree: rebuild, opening files, its keys.
  TProjectTree *ProjectTreeOf();
  void DoReadProjectFiles();
  // The file of the project tree's selected node; empty when it is no file.
  QString SelectedProjectFile() const;
  void DoOpenProjectFile();
  void DoProjectKeyDown(QKeyEvent *event);
  void ConnectProjectTree();
  void ProjectTreeLoaded();
  void ProjectTreeClosed();

  // The tree's file commands and menus.
  void DoExecuteProjectFiles();
  // Copies the reference of `kind` (0 path … 6 include call) to the selected node.
  void DoProjectCopy(int kind);
  void menuProjectFileAddClick();
  void popupProjectFileDeleteClick();
  void DoProjectDelete();
  void DoProjectMove();
  void DoProjectRename();
  void DoProjectNewFolder();
  void popupProjectPropertiesClick();
  // Sends the explorer list that last had the focus to one of the project's folders.
  void DoProjectFolderInExplorer(const QString &folder);
  void ConnectProjectTreeCommands();
  // Which items of the project tree's popup and of the project menu show for the selection and the active document.
  void popupProjectPopup();
  void menuProjectPopup();

  // The project browser: created hidden and scanned on load, its scan dropped on close, and at
  // exit the window written and every scan joined.
  void DoOpenProjectBrowser();
  void RestartProjectBrowserThread();
  void ProjectBrowserLoaded();
  void ProjectBrowserClosed();
  void ProjectBrowserShutDown();
  void ConnectProjectBrowser();
  // Opens or activates the file and puts the caret of its code view at the position.
  void JumpToSymbol(const QString &fileName, int position);

  // The notes, to-do and colour windows: closed, and so saved, with the project and at exit.
  void DoOpenNotice();
  void DoOpenToDo();
  void ProjectToolsClosed();
  void ConnectProjectTools();

  // The project page and its controls.
  QWidget *pageProject = nullptr, *panelProjectBottom = nullptr;
  QTreeWidget *listViewProjects = nullptr, *treeViewProject = nullptr;
  QPushButton *buttonProjectMenuOptions = nullptr;
  // The project tree's popup menu, its programs and copy submenus.
  QMenu *popupProject = nullptr, *popupProjectOpenPrograms = nullptr, *popupProjectCopy = nullptr;
  QAction *popupProjectRefresh = nullptr, *popupProjectOpen = nullptr, *popupProjectExecute = nullptr,
          *popupProjectOpenProgramsTopStyle = nullptr, *popupProjectCopyFilename = nullptr,
          *popupProjectCopyFilecontent = nullptr, *popupProjectCopyLink = nullptr, *popupProjectCopyImagetag = nullptr,
          *popupProjectCopyCSS = nullptr, *popupProjectCopyJavascript = nullptr,
          *popupProjectCopyIncludeRequire = nullptr, *popupProjectFileDelete = nullptr, *popupProjectDelete = nullptr,
          *popupProjectRename = nullptr, *popupProjectMove = nullptr, *popupProjectProperties = nullptr,
          *popupProjectNewFolder = nullptr;

private:
  // The selected nodes a delete or move takes, the active document that could be added, the
  // file list written back.
  QStringList SelectedTopPaths() const;
  QString AddableDocument() const;
  void WriteFiles();
  void Tell(const QString &key, const QString &defaultText, const QString &argument, bool warning);
  int Ask(const QString &key, const QString &defaultText, int flags);
  TProjectBrowserScans *Scans();

  TFrameHost &FFrame;
  TExplorerController &FExplorer;
  TProjectMenu FMenu;
  TProjectBrowserScans *FScans = nullptr;
  TProjectTreeRename *FRenamer = nullptr;
  // The pictures of the project list's rows and of the tree's files.
  TImageList FImages{TImageListKind::Main, kImageSizeSmall};
};
