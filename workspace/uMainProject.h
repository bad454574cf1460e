// The main window's project commands: lifecycle, the project and recent lists, the tree, the dialogs and the backup.
#pragma once

class QKeyEvent;
class QLabel;
class QString;
class TformMain;
class TProjectTree;

void DoCloseProject(TformMain &main);
void DoDeleteProject(TformMain &main);
void DoOpenProjectByList(TformMain &main, const QString &fileName);
void DoOpenProjectByListView(TformMain &main);
void DoClearLatestProjects(TformMain &main);
void DoProjectOptions(TformMain &main);
void DoProjectBackup(TformMain &main);
// The loaded or closed state of the project page and the project commands.
void SetProjectControls(TformMain &main, bool loaded);
// The project page's caption: the open project's name.
QLabel *ProjectCaption(const TformMain &main);
// The "ErrorFileSaving" warning after a side file could not be written.
void WarnFileSaving(TformMain &main);
// Connects the project commands; the main window's constructor calls it.
void ConnectProjectCommands(TformMain &main);

// The project tree (uMainProjectTree.cpp).
TProjectTree *ProjectTreeOf(TformMain &main);
void DoReadProjectFiles(TformMain &main);
void DoOpenProjectFile(TformMain &main);
void DoProjectKeyDown(TformMain &main, QKeyEvent *event);
void ConnectProjectTree(TformMain &main);
void ProjectTreeLoaded(TformMain &main);
void ProjectTreeClosed(TformMain &main);

// The tree's file commands and menus (uMainProjectCommands.cpp).
void DoExecuteProjectFiles(TformMain &main);
// Copies the reference of `kind` (0 path … 6 include call) to the selected node.
void DoProjectCopy(TformMain &main, int kind);
void menuProjectFileAddClick(TformMain &main);
void popupProjectFileDeleteClick(TformMain &main);
void DoProjectDelete(TformMain &main);
void DoProjectMove(TformMain &main);
void DoProjectRename(TformMain &main);
void DoProjectNewFolder(TformMain &main);
void popupProjectPropertiesClick(TformMain &main);
// Sends the explorer list that last had the focus to one of the project's folders.
void DoProjectFolderInExplorer(TformMain &main, const QString &folder);
void ConnectProjectTreeCommands(TformMain &main);

// The project browser (uMainProjectBrowser.cpp): created hidden and scanned on load, its scan
// dropped on close, and at exit the window written and every scan joined.
void ProjectBrowserLoaded(TformMain &main);
void ProjectBrowserClosed(TformMain &main);
void ProjectBrowserShutDown(TformMain &main);
void ConnectProjectBrowser(TformMain &main);

// The notes, to-do and colour windows (uMainProjectTools.cpp): closed, and so saved, with the project and at exit.
void ProjectToolsClosed(TformMain &main);
void ConnectProjectTools(TformMain &main);

// Drops a vanished file from the recent lists and its row from the project
// list (with the opening of documents, which meets vanished files too).
void ForgetMissingFile(TformMain &main, const QString &fileName);
