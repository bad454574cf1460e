// The main window's project commands: lifecycle, the project and recent lists, the tree, the dialogs and the backup.
#pragma once

class QKeyEvent;
class QLabel;
class QString;
class TformMain;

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
// Connects the project commands; the main window's constructor calls it.
void ConnectProjectCommands(TformMain &main);

// The project tree (uMainProjectTree.cpp).
void DoReadProjectFiles(TformMain &main);
void DoOpenProjectFile(TformMain &main);
void DoProjectKeyDown(TformMain &main, QKeyEvent *event);
void ConnectProjectTree(TformMain &main);
void ProjectTreeLoaded(TformMain &main);
void ProjectTreeClosed(TformMain &main);

// Drops a vanished file from the recent lists and its row from the project
// list (with the opening of documents, which meets vanished files too).
void ForgetMissingFile(TformMain &main, const QString &fileName);
