// The main window's project lifecycle: load, close, delete, open, new project, backup, and the project and recent lists.
#include "workspace/uMainProject.h"

#include "app/uMain.h"
#include "platform/shell/FileOperation.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/uHelpFunctions.h"
#include "services/uMainLists.h"
#include "workspace/ShellCtrls.h"
#include "workspace/uBackup.h"
#include "workspace/uEditProject.h"
#include "workspace/uNewProject.h"
#include "workspace/uProjectInfo.h"

#include <QAction>
#include <QCoreApplication>
#include <QDockWidget>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTabWidget>
#include <QTreeWidget>

#include <memory>

namespace {

void Tell(TformMain &main, const QString &key, const QString &defaultText, const QString &argument, bool warning) {
  const QString title = warning ? main.GetString(QStringLiteral("TitleWarning"), QStringLiteral("Warnung"))
                                : main.GetString(QStringLiteral("TitleInformation"), QStringLiteral("Information"));
  // Line breaks are replaced before the argument goes in, so a file name that happens to contain
  // the marker is shown unchanged.
  ShowMessageBox(&main,
                 main.GetString(key, defaultText)
                     .replace(QStringLiteral("$line_break$"), QStringLiteral("\n"))
                     .replace(QStringLiteral("%s"), argument),
                 title, MB_OK | (warning ? MB_ICONWARNING : MB_ICONINFORMATION));
}

// Returns the pressed button as a modal result such as mrOk or mrYes. The flags choose the buttons
// and the icon.
int Ask(TformMain &main, const QString &key, const QString &defaultText, int flags) {
  return ShowMessageBox(&main, main.GetString(key, defaultText),
                        main.GetString(QStringLiteral("TitleConfirmation"), QStringLiteral("Bestätigung")), flags);
}

void ShowProjectPage(TformMain &main) {
  // The page sits in either of two tab controls. If it is in the hidden one, it moves over; the
  // caption is read first, because it is lost with the tab, while removeTab keeps the page widget
  // itself.
  if (const int index = main.pageControlHidden->indexOf(main.pageProject); index >= 0) {
    const QString caption = main.pageControlHidden->tabText(index);
    main.pageControlHidden->removeTab(index);
    main.pageControlInfos->addTab(main.pageProject, caption);
  }
  main.panelInfos->show();
  main.pageControlInfos->setCurrentWidget(main.pageProject);
}

}  // namespace

void WarnFileSaving(TformMain &main) {
  Tell(main, QStringLiteral("ErrorFileSaving"),
       QStringLiteral("Es konnten nicht alle Dateien korrekt gespeichert werden!$line_break$Möglicherweise sind "
                      "Dateien von einem anderen Programm genutzt oder schreibgeschützt."),
       QString(), true);
}

bool TformMain::ProjectOpen() const { return ProjectInfo.Open; }

// Finds the label by the object name that ConnectProjectCommands gives it. Before that call the
// result is null, and the load and close code uses it unchecked.
QLabel *ProjectCaption(const TformMain &main) {
  return main.pageProject->findChild<QLabel *>(QStringLiteral("panelProject"), Qt::FindDirectChildrenOnly);
}

// Both checks come before the open project is closed, so a missing or refused file leaves the
// current project as it is.
void TformMain::DoLoadProject(const QString &fileName) {
  if (!QFileInfo(fileName).isFile()) {
    Tell(*this, QStringLiteral("ProjectNotFound"), QStringLiteral("Projekt '%s' konnte nicht gefunden werden"),
         fileName, false);
    // Runs after the message, so the user learns why the entry goes.
    ForgetMissingFile(*this, fileName);
    return;
  }
  // The name becomes side-file names, so it is checked before anything is closed or created.
  TProjectInfo loaded;
  if (!ReadProjectFile(fileName, loaded)) {
    Tell(*this, QStringLiteral("ProjectNameRefused"),
         QStringLiteral("Das Projekt '%s' kann nicht geladen werden:$line_break$Der Projekt-Name muss ein einfacher "
                        "Dateiname sein (ohne \"/\", \"\\\", \".\" oder \"..\")."),
         fileName, true);
    return;
  }
  // Closing works on the global ProjectInfo and resets it, so it has to happen before the loaded
  // data is copied in. That is why the file was read into a separate object.
  if (ProjectInfo.Open)
    DoCloseProject(*this);
  QCoreApplication::processEvents();
  // The absolute path keeps the recent entry valid if the working folder changes later.
  tbxMRUListProject.Add(QFileInfo(fileName).absoluteFilePath());
  RebuildRecentMenus();
  bool listed = false;
  for (int i = 0; i < listViewProjects->topLevelItemCount() && !listed; ++i) {
    const QTreeWidgetItem *row = listViewProjects->topLevelItem(i);
    // Name and folder must both match, so two projects called "site" in different folders each get
    // a row, while loading one again adds none.
    listed = row->text(0) == loaded.Name && row->text(1) == loaded.ProjectDir;
  }
  if (!listed) {
    auto *row = new QTreeWidgetItem(listViewProjects, {loaded.Name, loaded.ProjectDir});
    row->setIcon(0, imageList.Icon(MainImage::Generic));
    listViewProjects->sortItems(0, Qt::AscendingOrder);
  }
  ProjectInfo = loaded;
  // Open is what the other project commands test before they do anything. AskCloseFiles makes a
  // normal close ask about the project's documents.
  ProjectInfo.Open = true;
  ProjectInfo.AskCloseFiles = true;
  ProjectCaption(*this)->setText(EscapeAmpersands(ProjectInfo.Name, false));
  SetProjectControls(*this, true);
  // A failure here only brings a warning, and the project stays open.
  if (!LoadProjectSideFiles(ProjectInfo))
    WarnFileSaving(*this);
  // The tree and browser are filled last, when ProjectInfo and its side files are in place.
  ProjectTreeLoaded(*this);
  ProjectBrowserLoaded(*this);
  ShowProjectPage(*this);
}

void DoCloseProject(TformMain &main) {
  if (!ProjectInfo.Open)
    return;
  if (ProjectInfo.AskCloseFiles) {
    bool asked = false;
    // Closing a window can shorten OpenedFileList. Counting down keeps the remaining indexes
    // right, and value() gives an empty string instead of failing beyond the end.
    for (int i = OpenedFileList.size() - 1; i >= 0; --i) {
      const QString file = OpenedFileList.value(i);
      if (!ProjectHoldsFile(ProjectInfo, file))
        continue;
      // The question comes only with the first open file that belongs to the project, and once at
      // most. Without such files nobody is asked, and any answer but Yes keeps them all open.
      if (!asked) {
        asked = true;
        const int answer = ShowMessageBox(
            &main,
            main.GetString(QStringLiteral("CloseProjectFiles"),
                           QStringLiteral("Möchten Sie die zum Projekt gehörenden Dateien ebenfalls schließen?")),
            main.GetString(QStringLiteral("TitleInformation"), QStringLiteral("Information")),
            MB_YESNO | MB_ICONQUESTION);
        if (answer != mrYes)
          break;
      }
      if (QMdiSubWindow *window = main.DocumentWindow(file))
        window->close();
    }
  } else {
    ProjectInfo.AskCloseFiles = true;
  }
  QCoreApplication::processEvents();
  // The start file settings are carried over into the fresh object, while everything else of the
  // closed project is reset. The object is replaced before the controls and views are updated, so
  // those already see no open project.
  const TProjectInfo closed = ProjectInfo;
  ProjectInfo = TProjectInfo();
  ProjectInfo.StartFile = closed.StartFile;
  ProjectInfo.UseStartFile = closed.UseStartFile;
  ProjectCaption(main)->clear();
  SetProjectControls(main, false);
  ProjectTreeClosed(main);
  ProjectBrowserClosed(main);
  ProjectToolsClosed(main);
}

// The first question covers the project file and its side files, the second also the working
// folder with its contents. Refusing the first cancels everything, refusing the second only spares
// the folder.
void DoDeleteProject(TformMain &main) {
  if (!ProjectInfo.Open)
    return;
  if (Ask(main, QStringLiteral("DeleteProject"),
          QStringLiteral("Möchten Sie das geöffnete Projekt wirklich löschen? Alle Projekt-Dateien gehen damit "
                         "unwiderruflich verloren!"),
          MB_OKCANCEL | MB_ICONQUESTION) != mrOk)
    return;
  // The paths must be gathered now, as DoCloseProject below clears ProjectInfo, from which they
  // are built.
  QStringList collection;
  for (const QString &suffix : kProjectSideSuffixes)
    collection << ProjectSideFile(ProjectInfo, suffix);
  collection << ProjectSideFile(ProjectInfo, QStringLiteral(".hvp"));
  // FilesDir ends in a separator, which is cut off before it is added to the list: "/home/x/site/"
  // becomes "/home/x/site".
  if (Ask(main, QStringLiteral("DeleteProjectFiles"),
          QStringLiteral("Möchten Sie außerdem sämtliche Dateien des Projektes löschen? Alle Dateien gehen damit "
                         "unwiderruflich verloren!"),
          MB_YESNO | MB_ICONQUESTION) == mrYes) {
    // The working folder may be the home folder or hold the program's own data.
    if (ProjectFilesDirMayBeDeleted(ProjectInfo.FilesDir))
      collection << ProjectInfo.FilesDir.chopped(1);
    else
      Tell(main, QStringLiteral("ProjectFilesDirRefused"),
           QStringLiteral("Der Ordner '%s' wird nicht gelöscht: Er enthält mehr als die Dateien des Projektes."
                          "$line_break$Nur die Projekt-Dateien werden gelöscht."),
           ProjectInfo.FilesDir, true);
  }
  // The project is closed first, so its documents and views are released before their files
  // disappear.
  DoCloseProject(main);
  // Side files need not all exist, so only what is there is passed on. A broken link counts as not
  // existing for QFileInfo and therefore needs the separate link test.
  QStringList existing;
  for (const QString &entry : std::as_const(collection))
    if (QFileInfo::exists(entry) || QFileInfo(entry).isSymLink())
      existing << entry;
  if (existing.isEmpty())
    return;
  TFileOperation operation;
  operation.Operation = TFileOperationKind::Delete;
  // The user has already answered the questions above, so the file operation asks no more.
  operation.Confirm = false;
  operation.Sources = existing;
  main.Explorer().RunFileOperation(operation);
}

void TformMain::DoOpenProject() {
  const int previous = FFilterIndex;
  int filterIndex = 3;
  const QString fileName = AskOpenFileName(this, GetString(QStringLiteral("OpenFile"), QStringLiteral("Öffnen")),
                                           LastExplorerFolder(), FOpenDialogFilter, &filterIndex);
  FFilterIndex = previous;
  if (!fileName.isEmpty())
    CreateMDIChild(fileName);
}

void DoOpenProjectByList(TformMain &main, const QString &fileName) { main.DoLoadProject(fileName); }

// The path is put together from the two columns, so the folder in column 1 must end in a
// separator: "/home/x/" and "site" give "/home/x/site.hvp". Without a current row nothing happens.
void DoOpenProjectByListView(TformMain &main) {
  if (const QTreeWidgetItem *row = main.listViewProjects->currentItem())
    main.DoLoadProject(row->text(1) + row->text(0) + QStringLiteral(".hvp"));
}

void DoClearLatestProjects(TformMain &main) {
  main.tbxMRUListProject.Items.clear();
  // The menus are built from the list, so they are rebuilt after it has been emptied.
  main.RebuildRecentMenus();
}

void TformMain::DoCreateNewProject() {
  // The new folders would make both explorer lists read their folders again meanwhile.
  const bool leftRefresh = Explorer().listViewExplorerLeft->AutoRefresh(), rightRefresh = Explorer().listViewExplorerRight->AutoRefresh();
  Explorer().listViewExplorerLeft->SetAutoRefresh(false);
  Explorer().listViewExplorerRight->SetAutoRefresh(false);
  const auto dialog = std::make_unique<TformNewProject>(this, Explorer().FActiveExplorerList ? LastExplorerFolder() : QString());
  const bool created = ExecModal(dialog.get()) == 1;
  Explorer().listViewExplorerLeft->SetAutoRefresh(leftRefresh);
  Explorer().listViewExplorerRight->SetAutoRefresh(rightRefresh);
  // Loading waits until both lists refresh again. The dialog object is still alive here and
  // supplies the new file's path.
  if (created)
    DoLoadProject(dialog->ProjectFile());
}

// Saves the edited settings and then loads the project anew, so that caption, lists and views all
// take them over by the normal load path.
void DoProjectOptions(TformMain &main) {
  if (!ProjectInfo.Open)
    return;
  const auto dialog = std::make_unique<TformEditProject>(&main, ProjectInfo);
  dialog->OpenDialogFilter = main.FOpenDialogFilter;
  if (ExecModal(dialog.get()) != 1 || !dialog->buttonOkClick())
    return;
  // A renamed project would leave its old row in the list, so that row is removed and the reload
  // adds the new one. This must precede ApplyTo, which overwrites the old name and folder compared
  // here. Counting down is needed because deleting a row moves up those below it.
  if (dialog->editName->text() != ProjectInfo.Name)
    for (int i = main.listViewProjects->topLevelItemCount() - 1; i >= 0; --i) {
      const QTreeWidgetItem *row = main.listViewProjects->topLevelItem(i);
      if (row->text(0) == ProjectInfo.Name && row->text(1) == ProjectInfo.ProjectDir)
        delete row;
    }
  if (!dialog->ApplyTo(ProjectInfo))
    WarnFileSaving(main);
  // The reload closes the project without asking about its documents.
  ProjectInfo.AskCloseFiles = false;
  main.DoLoadProject(ProjectSideFile(ProjectInfo, QStringLiteral(".hvp")));
}

void DoProjectBackup(TformMain &main) {
  if (!ProjectInfo.Open)
    return;
  const auto dialog = std::make_unique<TformBackup>(&main, main.FAllFilesFilter);
  ExecModal(dialog.get());
}

// Switches all project controls between the open and closed state. Call it after ProjectInfo has
// been changed, because the working folder is read from there.
void SetProjectControls(TformMain &main, bool loaded) {
  // The explorer's path buttons lead into the working folder, so an open project alone isn't
  // enough: the folder must also exist on disk.
  const bool filesDirExists = loaded && QFileInfo(ProjectInfo.FilesDir).isDir();
  for (QAction *item : {main.Explorer().barExplorerLeftDrivesPathFiles, main.Explorer().barExplorerLeftDrivesPathImages,
                        main.Explorer().barExplorerLeftDrivesPathCss, main.Explorer().barExplorerLeftDrivesPathIncludes})
    if (item)
      item->setEnabled(filesDirExists);
  for (QAction *item : {main.menuProjectClose, main.menuProjectDelete, main.menuProjectBackup, main.menuProjectOptions,
                        main.menuProjectBrowser, main.menuProjectColor, main.menuProjectTodo, main.menuProjectNotice,
                        main.menuProjectIncludes}) {
    item->setVisible(loaded);
    item->setEnabled(loaded);
  }
  for (QAction *action : {main.actionProjectClose, main.actionProjectDelete, main.actionProjectBackup,
                           main.actionProjectOptions, main.actionProjectBrowser, main.actionProjectNotice,
                           main.actionProjectTodo, main.actionProjectColorTable})
    action->setEnabled(loaded);
  main.menuProjectFileAdd->setVisible(loaded);
  // Adding a file needs a document to add, so an open project without an active document shows the
  // entry greyed out.
  main.menuProjectFileAdd->setEnabled(loaded && main.ActiveDocument());
  // The project list and the project tree replace each other: the list shows while no project is
  // open, the tree while one is.
  main.listViewProjects->setVisible(!loaded);
  main.listViewProjects->setEnabled(!loaded);
  main.treeViewProject->setVisible(loaded);
  main.treeViewProject->setEnabled(loaded);
  if (!loaded)
    main.treeViewProject->clear();
}

// Must run once before a project is loaded or closed, since it creates the caption label those
// steps write to.
void ConnectProjectCommands(TformMain &main) {
  auto *caption = new QLabel(main.pageProject);
  caption->setObjectName(QStringLiteral("panelProject"));
  // The caption goes to the top of the page. With another kind of layout it would not be placed,
  // but it stays a child of the page and ProjectCaption still finds it.
  if (auto *layout = qobject_cast<QBoxLayout *>(main.pageProject->layout()))
    layout->insertWidget(0, caption);
  TformMain *window = &main;
  QObject::connect(main.actionProjectNew, &QAction::triggered, window, &TformMain::DoCreateNewProject);
  QObject::connect(main.actionProjectOpen, &QAction::triggered, window, &TformMain::DoOpenProject);
  QObject::connect(main.actionProjectClose, &QAction::triggered, window, [window] { DoCloseProject(*window); });
  QObject::connect(main.actionProjectDelete, &QAction::triggered, window, [window] { DoDeleteProject(*window); });
  QObject::connect(main.actionProjectOptions, &QAction::triggered, window, [window] { DoProjectOptions(*window); });
  QObject::connect(main.actionProjectBackup, &QAction::triggered, window, [window] { DoProjectBackup(*window); });
  QObject::connect(main.listViewProjects, &QTreeWidget::itemDoubleClicked, window,
                   [window] { DoOpenProjectByListView(*window); });
  ConnectProjectTree(main);
  ConnectProjectBrowser(main);
  ConnectProjectTools(main);
  // Starts in the closed state, with the project list visible and the commands for an open project
  // disabled.
  SetProjectControls(main, false);
}
