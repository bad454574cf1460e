// The project lifecycle: load, close, delete, open, new project, backup, and the project and recent lists; the
// project page, the tree's popup and the connection of the project commands.
#include "workspace/ProjectController.h"

#include "platform/shell/FileOperation.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/FrameHost.h"
#include "services/hvCommandAction.h"
#include "services/hvNamed.h"
#include "services/TextHelpers.h"
#include "services/uMainDocument.h"
#include "services/uMainLists.h"
#include "workspace/ExplorerController.h"
#include "workspace/ShellCtrls.h"
#include "services/widgets/NamedControls.h"
#include "workspace/uBackup.h"
#include "workspace/uEditProject.h"
#include "workspace/uNewProject.h"
#include "workspace/uProjectInfo.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QTreeWidget>

#include <memory>

// The controller only keeps references to the frame and the explorer, so both must outlive it. Its
// controls stay null until CreatePage and CreatePopups have run. CreatePage has to come before
// ConnectProjectCommands, which uses the page and its lists without a null check.
TProjectController::TProjectController(TFrameHost &frame, TExplorerController &explorer, QObject *parent)
    : QObject(parent), FFrame(frame), FExplorer(explorer) {
  setObjectName(QStringLiteral("projectController"));
}

TProjectController::~TProjectController() = default;

// Project page (tag 5).
void TProjectController::CreatePage() {
  pageProject = NamedPage("pageProject", 5);
  pageProject->setWindowTitle(QStringLiteral("Projekt"));
  listViewProjects = ListView(pageProject, "listViewProjects", {QStringLiteral("Name"), QStringLiteral("Pfad")});
  AddToPage(pageProject, listViewProjects);
  treeViewProject = TreeView(pageProject, "treeViewProject");
  AddToPage(pageProject, treeViewProject);
  panelProjectBottom = NamedPage("panelProjectBottom", 5);
  panelProjectBottom->setParent(pageProject);
  AddToPage(pageProject, panelProjectBottom);
}

// This only builds the menu and keeps a pointer to each entry; no action is connected here.
void TProjectController::CreatePopups() {
  popupProject = Named<QMenu>(FFrame.FrameWindow(), "popupProject");
  popupProjectRefresh = NamedMenuItem(popupProject, "popupProjectRefresh", QStringLiteral("Aktualisieren"));
  popupProjectOpen = NamedMenuItem(popupProject, "popupProjectOpen", QStringLiteral("Datei öffnen"));
  popupProjectExecute = NamedMenuItem(popupProject, "popupProjectExecute", QStringLiteral("Ausführen oder Öffnen"));
  popupProjectOpenPrograms = SubMenu(popupProject, "popupProjectOpenPrograms", QStringLiteral("Mit Programm öffnen"));
  // The submenu's entry goes in where addMenu is called, so moving this line moves the entry
  // within the popup.
  popupProject->addMenu(popupProjectOpenPrograms);
  popupProjectOpenProgramsTopStyle =
      NamedMenuItem(popupProjectOpenPrograms, "popupProjectOpenProgramsTopStyle", QStringLiteral("TopStyle"));
  popupProjectOpenPrograms->addSeparator();
  popupProjectCopy = SubMenu(popupProject, "popupProjectCopy", QStringLiteral("In Zwischenablage kopieren"));
  popupProject->addMenu(popupProjectCopy);
  popupProjectCopyFilename =
      NamedMenuItem(popupProjectCopy, "popupProjectCopyFilename", QStringLiteral("Dateiname kopieren"));
  popupProjectCopyFilecontent =
      NamedMenuItem(popupProjectCopy, "popupProjectCopyFilecontent", QStringLiteral("Dateiinhalt kopieren"));
  popupProjectCopyLink = NamedMenuItem(popupProjectCopy, "popupProjectCopyLink", QStringLiteral("Link kopieren"));
  popupProjectCopyImagetag =
      NamedMenuItem(popupProjectCopy, "popupProjectCopyImagetag", QStringLiteral("Image-Tag kopieren"));
  popupProjectCopyCSS = NamedMenuItem(popupProjectCopy, "popupProjectCopyCSS", QStringLiteral("CSS-Link kopieren"));
  popupProjectCopyJavascript =
      NamedMenuItem(popupProjectCopy, "popupProjectCopyJavascript", QStringLiteral("Javascript-Tag kopieren"));
  popupProjectCopyIncludeRequire = NamedMenuItem(popupProjectCopy, "popupProjectCopyIncludeRequire",
                                                 QStringLiteral("Include-/Require-Befehl kopieren"));
  popupProjectFileDelete =
      NamedMenuItem(popupProject, "popupProjectFileDelete", QStringLiteral("Entfernen (aus Projekt)"));
  popupProjectDelete = NamedMenuItem(popupProject, "popupProjectDelete", QStringLiteral("Löschen"));
  popupProjectRename = NamedMenuItem(popupProject, "popupProjectRename", QStringLiteral("Umbenennen"));
  popupProjectMove = NamedMenuItem(popupProject, "popupProjectMove", QStringLiteral("Verschieben"));
  popupProjectProperties = NamedMenuItem(popupProject, "popupProjectProperties", QStringLiteral("Eigenschaften"));
  popupProjectNewFolder = NamedMenuItem(popupProject, "popupProjectNewFolder", QStringLiteral("Neuer Ordner"));
}

// Fills in the placeholders and shows one OK box; `warning` chooses title and icon together. Line
// breaks are replaced before %s, so a file name that happens to contain the line-break mark is
// shown as it is. Texts without %s are called with an empty argument.
void TProjectController::Tell(const QString &key, const QString &defaultText, const QString &argument, bool warning) {
  const QString title = warning ? FFrame.GetString(QStringLiteral("TitleWarning"), QStringLiteral("Warnung"))
                                : FFrame.GetString(QStringLiteral("TitleInformation"), QStringLiteral("Information"));
  ShowMessageBox(FFrame.FrameWindow(),
                 FFrame.GetString(key, defaultText)
                     .replace(QStringLiteral("$line_break$"), QStringLiteral("\n"))
                     .replace(QStringLiteral("%s"), argument),
                 title, MB_OK | (warning ? MB_ICONWARNING : MB_ICONINFORMATION));
}

// Returns the pressed button for the caller to compare, mrOk with MB_OKCANCEL or mrYes with
// MB_YESNO. Unlike Tell it replaces no placeholders, so a text passed here, or its translation,
// must not contain any.
int TProjectController::Ask(const QString &key, const QString &defaultText, int flags) {
  return ShowMessageBox(FFrame.FrameWindow(), FFrame.GetString(key, defaultText),
                        FFrame.GetString(QStringLiteral("TitleConfirmation"), QStringLiteral("Bestätigung")), flags);
}

void TProjectController::WarnFileSaving() {
  Tell(QStringLiteral("ErrorFileSaving"),
       QStringLiteral("Es konnten nicht alle Dateien korrekt gespeichert werden!$line_break$Möglicherweise sind "
                      "Dateien von einem anderen Programm genutzt oder schreibgeschützt."),
       QString(), true);
}

bool TProjectController::ProjectOpen() const { return ProjectInfo.Open; }

// Finds the label by its object name among the page's direct children. ConnectProjectCommands
// creates it, so the result is null before that call, and callers use it unchecked. Renaming the
// label or giving it another parent would break loading and closing.
QLabel *TProjectController::ProjectCaption() const {
  return pageProject->findChild<QLabel *>(QStringLiteral("panelProject"), Qt::FindDirectChildrenOnly);
}

// Everything that can refuse the file comes first and works on a local record, so a missing or
// refused project leaves the open one as it was. Only then is the old project closed, the global
// ProjectInfo replaced, and the page, tree and browser brought up from it.
void TProjectController::DoLoadProject(const QString &fileName) {
  if (!QFileInfo(fileName).isFile()) {
    Tell(QStringLiteral("ProjectNotFound"), QStringLiteral("Projekt '%s' konnte nicht gefunden werden"),
         fileName, false);
    FFrame.ForgetMissingFile(fileName);
    return;
  }
  // The name becomes side-file names, so it is checked before anything is closed or created.
  TProjectInfo loaded;
  if (!ReadProjectFile(fileName, loaded)) {
    Tell(QStringLiteral("ProjectNameRefused"),
         QStringLiteral("Das Projekt '%s' kann nicht geladen werden:$line_break$Der Projekt-Name muss ein einfacher "
                        "Dateiname sein (ohne \"/\", \"\\\", \".\" oder \"..\")."),
         fileName, true);
    return;
  }
  // Closing resets ProjectInfo, so it has to happen before the loaded record is assigned below.
  if (ProjectInfo.Open)
    DoCloseProject();
  QCoreApplication::processEvents();
  FFrame.AddRecentProject(QFileInfo(fileName).absoluteFilePath());
  bool listed = false;
  // A row counts as the same project only when both name and folder match, so reloading adds no
  // second row, while two projects with the same name in different folders are both listed.
  for (int i = 0; i < listViewProjects->topLevelItemCount() && !listed; ++i) {
    const QTreeWidgetItem *row = listViewProjects->topLevelItem(i);
    listed = row->text(0) == loaded.Name && row->text(1) == loaded.ProjectDir;
  }
  if (!listed) {
    auto *row = new QTreeWidgetItem(listViewProjects, {loaded.Name, loaded.ProjectDir});
    row->setIcon(0, FImages.Icon(MainImage::Generic));
    listViewProjects->sortItems(0, Qt::AscendingOrder);
  }
  // The whole record is replaced, including the start file that closing had carried over. The
  // steps after this read ProjectInfo, so none of them may move above it.
  ProjectInfo = loaded;
  ProjectInfo.Open = true;
  ProjectInfo.AskCloseFiles = true;
  ProjectCaption()->setText(EscapeAmpersands(ProjectInfo.Name, false));
  SetProjectControls(true);
  // A failure here only warns; the project stays open and the tree and browser are still filled.
  if (!LoadProjectSideFiles(ProjectInfo))
    WarnFileSaving();
  ProjectTreeLoaded();
  ProjectBrowserLoaded();
  FFrame.ShowSidePage(pageProject);
}

// Offers to close the project's documents, then empties ProjectInfo and puts the page, tree,
// browser and tool windows into their closed state. Without an open project it does nothing, so it
// can be called freely.
void TProjectController::DoCloseProject() {
  if (!ProjectInfo.Open)
    return;
  // DoProjectOptions clears this flag before its reload; the documents then stay open and no
  // question appears.
  if (ProjectInfo.AskCloseFiles) {
    bool asked = false;
    // Counting down keeps the remaining indexes valid when closing a document takes its entry out
    // of the list.
    for (int i = OpenedFileList.size() - 1; i >= 0; --i) {
      const QString file = OpenedFileList.value(i);
      if (!ProjectHoldsFile(ProjectInfo, file))
        continue;
      // The question comes once, at the first open file that belongs to the project, and the
      // answer holds for the rest. With five files open, three of them the project's, Yes closes
      // those three after one question, and any other answer leaves all five open. If none belongs
      // to the project, nothing is asked.
      if (!asked) {
        asked = true;
        const int answer = ShowMessageBox(
            FFrame.FrameWindow(),
            FFrame.GetString(QStringLiteral("CloseProjectFiles"),
                             QStringLiteral("Möchten Sie die zum Projekt gehörenden Dateien ebenfalls schließen?")),
            FFrame.GetString(QStringLiteral("TitleInformation"), QStringLiteral("Information")),
            MB_YESNO | MB_ICONQUESTION);
        if (answer != mrYes)
          break;
      }
      FFrame.CloseFileDocument(file);
    }
  } else {
    ProjectInfo.AskCloseFiles = true;
  }
  QCoreApplication::processEvents();
  // The copy is taken before the reset so that the start file and its switch survive closing;
  // everything else returns to the defaults of a new record.
  const TProjectInfo closed = ProjectInfo;
  ProjectInfo = TProjectInfo();
  ProjectInfo.StartFile = closed.StartFile;
  ProjectInfo.UseStartFile = closed.UseStartFile;
  ProjectCaption()->clear();
  SetProjectControls(false);
  ProjectTreeClosed();
  ProjectBrowserClosed();
  ProjectToolsClosed();
}

// Asks twice: Cancel at the first question ends everything, while No at the second still deletes
// the project file and its side files and spares only the working folder.
void TProjectController::DoDeleteProject() {
  if (!ProjectInfo.Open)
    return;
  if (Ask(QStringLiteral("DeleteProject"),
          QStringLiteral("Möchten Sie das geöffnete Projekt wirklich löschen? Alle Projekt-Dateien gehen damit "
                         "unwiderruflich verloren!"),
          MB_OKCANCEL | MB_ICONQUESTION) != mrOk)
    return;
  // The paths are collected before closing, because DoCloseProject empties the record they are
  // built from.
  QStringList collection;
  for (QLatin1StringView suffix : kProjectSideSuffixes)
    collection << ProjectSideFile(ProjectInfo, suffix);
  collection << ProjectSideFile(ProjectInfo, QStringLiteral(".hvp"));
  // FilesDir ends with a separator, which chopped(1) removes for the file operation:
  // "/home/web/shop/" becomes "/home/web/shop".
  if (Ask(QStringLiteral("DeleteProjectFiles"),
          QStringLiteral("Möchten Sie außerdem sämtliche Dateien des Projektes löschen? Alle Dateien gehen damit "
                         "unwiderruflich verloren!"),
          MB_YESNO | MB_ICONQUESTION) == mrYes) {
    // The working folder may be the home folder or hold the program's own data.
    if (ProjectFilesDirMayBeDeleted(ProjectInfo.FilesDir))
      collection << ProjectInfo.FilesDir.chopped(1);
    else
      Tell(QStringLiteral("ProjectFilesDirRefused"),
           QStringLiteral("Der Ordner '%s' wird nicht gelöscht: Er enthält mehr als die Dateien des Projektes."
                          "$line_break$Nur die Projekt-Dateien werden gelöscht."),
           ProjectInfo.FilesDir, true);
  }
  // The notes and to-do windows write their side files while closing, so the check for existing
  // files must come after this call to catch files written just now.
  DoCloseProject();
  QStringList existing;
  // exists() follows links and is false for a link whose target is gone; the second test keeps
  // such a link in the list, so that the link itself is deleted too.
  for (const QString &entry : std::as_const(collection))
    if (QFileInfo::exists(entry) || QFileInfo(entry).isSymLink())
      existing << entry;
  if (existing.isEmpty())
    return;
  // The user has already agreed above, so the operation runs without its own confirmation.
  TFileOperation operation;
  operation.Operation = TFileOperationKind::Delete;
  operation.Confirm = false;
  operation.Sources = existing;
  FExplorer.RunFileOperation(operation);
}

// The chosen file goes to the frame's general OpenFile, not straight to DoLoadProject, so the
// dialog may also return a file that is no project.
void TProjectController::DoOpenProject() {
  const int previous = FFrame.FileFilterIndex();
  int filterIndex = 3;
  const QString fileName =
      AskOpenFileName(FFrame.FrameWindow(), FFrame.GetString(QStringLiteral("OpenFile"), QStringLiteral("Öffnen")),
                      FFrame.ExplorerFolder(), FFrame.OpenDialogFilter(), &filterIndex);
  // The frame's own filter choice is put back, after a cancel as well; the filter picked in this
  // dialog is dropped.
  FFrame.SetFileFilterIndex(previous);
  if (!fileName.isEmpty())
    FFrame.OpenFile(fileName);
}

void TProjectController::DoOpenProjectByList(const QString &fileName) { DoLoadProject(fileName); }

// Rebuilds the project file's path from the row's two columns. The folder column must end with a
// separator: "/home/web/" and "shop" give "/home/web/shop.hvp". Without a current row nothing
// happens.
void TProjectController::DoOpenProjectByListView() {
  if (const QTreeWidgetItem *row = listViewProjects->currentItem())
    DoLoadProject(row->text(1) + row->text(0) + QStringLiteral(".hvp"));
}

void TProjectController::DoClearLatestProjects() { FFrame.ClearRecentProjects(); }

void TProjectController::DoCreateNewProject() {
  // The new folders would make both explorer lists read their folders again meanwhile.
  const bool leftRefresh = FExplorer.listViewExplorerLeft->AutoRefresh();
  // Both earlier settings are remembered and restored after the dialog, even when it is cancelled,
  // so a list that had refreshing turned off keeps it off.
  const bool rightRefresh = FExplorer.listViewExplorerRight->AutoRefresh();
  FExplorer.listViewExplorerLeft->SetAutoRefresh(false);
  FExplorer.listViewExplorerRight->SetAutoRefresh(false);
  // Without an active explorer list the dialog starts with an empty folder.
  const QString folder = FExplorer.FActiveExplorerList ? FFrame.ExplorerFolder() : QString();
  const auto dialog = std::make_unique<TformNewProject>(FFrame.FrameWindow(), folder);
  const bool created = ExecModal(dialog.get()) == 1;
  FExplorer.listViewExplorerLeft->SetAutoRefresh(leftRefresh);
  FExplorer.listViewExplorerRight->SetAutoRefresh(rightRefresh);
  if (created)
    DoLoadProject(dialog->ProjectFile());
}

// Applies the edited options by writing them and then loading the project again, so that the list,
// caption, tree and browser all follow from the one load path.
void TProjectController::DoProjectOptions() {
  if (!ProjectInfo.Open)
    return;
  const auto dialog = std::make_unique<TformEditProject>(FFrame.FrameWindow(), ProjectInfo);
  dialog->OpenDialogFilter = FFrame.OpenDialogFilter();
  // The dialog's OK handling runs only after it was accepted; if that returns false, the project
  // is left unchanged.
  if (ExecModal(dialog.get()) != 1 || !dialog->buttonOkClick())
    return;
  // The row with the old name has to go before ApplyTo changes ProjectInfo, which the comparison
  // needs; the reload then adds one with the new name. Deleting an item also takes it out of the
  // tree, hence the countdown.
  if (dialog->editName->text() != ProjectInfo.Name)
    for (int i = listViewProjects->topLevelItemCount() - 1; i >= 0; --i) {
      const QTreeWidgetItem *row = listViewProjects->topLevelItem(i);
      if (row->text(0) == ProjectInfo.Name && row->text(1) == ProjectInfo.ProjectDir)
        delete row;
    }
  if (!dialog->ApplyTo(ProjectInfo))
    WarnFileSaving();
  // The reload closes the project without asking about its documents.
  ProjectInfo.AskCloseFiles = false;
  // The path is built after ApplyTo, so a renamed project is loaded from its new file.
  DoLoadProject(ProjectSideFile(ProjectInfo, QStringLiteral(".hvp")));
}

void TProjectController::DoProjectBackup() {
  if (!ProjectInfo.Open)
    return;
  const auto dialog = std::make_unique<TformBackup>(FFrame.FrameWindow(), FFrame.AllFilesFilter());
  ExecModal(dialog.get());
}

// Switches everything that depends on an open project. It reads ProjectInfo.FilesDir, so loading
// must fill the record first, and it uses the menu's actions unchecked, so FMenu must be set.
void TProjectController::SetProjectControls(bool loaded) {
  // The explorer's four folder buttons need more than an open project: when the working folder
  // does not exist they stay disabled.
  const bool filesDirExists = loaded && QFileInfo(ProjectInfo.FilesDir).isDir();
  for (QAction *item : {FExplorer.barExplorerLeftDrivesPathFiles, FExplorer.barExplorerLeftDrivesPathImages,
                        FExplorer.barExplorerLeftDrivesPathCss, FExplorer.barExplorerLeftDrivesPathIncludes})
    if (item)
      item->setEnabled(filesDirExists);
  for (QAction *item : {FMenu.menuProjectClose, FMenu.menuProjectDelete, FMenu.menuProjectBackup,
                        FMenu.menuProjectOptions, FMenu.menuProjectBrowser, FMenu.menuProjectColor,
                        FMenu.menuProjectTodo, FMenu.menuProjectNotice, FMenu.menuProjectIncludes}) {
    item->setVisible(loaded);
    item->setEnabled(loaded);
  }
  for (QAction *action : {FMenu.actionProjectClose, FMenu.actionProjectDelete, FMenu.actionProjectBackup,
                           FMenu.actionProjectOptions, FMenu.actionProjectBrowser, FMenu.actionProjectNotice,
                           FMenu.actionProjectTodo, FMenu.actionProjectColorTable})
    action->setEnabled(loaded);
  FMenu.menuProjectFileAdd->setVisible(loaded);
  // Adding a file also needs an active document. When no project is loaded the frame is not asked
  // for one.
  FMenu.menuProjectFileAdd->setEnabled(loaded && FFrame.ActiveDocument());
  // The project list and the tree take turns on the page: the list shows while no project is open,
  // the tree while one is.
  listViewProjects->setVisible(!loaded);
  listViewProjects->setEnabled(!loaded);
  treeViewProject->setVisible(loaded);
  treeViewProject->setEnabled(loaded);
  if (!loaded)
    treeViewProject->clear();
}

// Meant to run once, after CreatePage: a second call would add another caption and connect every
// command twice, so that one click would run it twice.
void TProjectController::ConnectProjectCommands(const TProjectMenu &menu) {
  // Stored first, because the connections below and the three Connect calls at the end read the
  // actions from FMenu.
  FMenu = menu;
  auto *caption = new QLabel(pageProject);
  caption->setObjectName(QStringLiteral("panelProject"));
  // Index 0 puts the caption before the list, tree and bottom panel that CreatePage added.
  if (auto *layout = qobject_cast<QBoxLayout *>(pageProject->layout()))
    layout->insertWidget(0, caption);
  connect(FMenu.actionProjectNew, &QAction::triggered, this, &TProjectController::DoCreateNewProject);
  connect(FMenu.actionProjectOpen, &QAction::triggered, this, &TProjectController::DoOpenProject);
  connect(FMenu.actionProjectClose, &QAction::triggered, this, &TProjectController::DoCloseProject);
  connect(FMenu.actionProjectDelete, &QAction::triggered, this, &TProjectController::DoDeleteProject);
  connect(FMenu.actionProjectOptions, &QAction::triggered, this, &TProjectController::DoProjectOptions);
  connect(FMenu.actionProjectBackup, &QAction::triggered, this, &TProjectController::DoProjectBackup);
  // The clicked item is not passed on; the slot takes the list's current row instead.
  connect(listViewProjects, &QTreeWidget::itemDoubleClicked, this, &TProjectController::DoOpenProjectByListView);
  ConnectProjectTree();
  ConnectProjectBrowser();
  ConnectProjectTools();
  // Sets the starting state without a project, which needs the page's controls and FMenu in place.
  SetProjectControls(false);
}
