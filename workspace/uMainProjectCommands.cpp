// The project tree's file commands, its popup menu, the project menu's visibility and the explorer's project-folder items.
#include "workspace/uMainProject.h"

#include "app/uMain.h"
#include "documents/uChild.h"
#include "documents/uChildOpen.h"
#include "platform/shell/FileOperation.h"
#include "platform/shell/FileProperties.h"
#include "platform/shell/ShellOpen.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/VMDetection.h"
#include "services/uBrowseForFolder.h"
#include "workspace/ShellCtrls.h"
#include "workspace/uProjectInfo.h"
#include "workspace/uProjectTree.h"

#include <QAbstractItemDelegate>
#include <QBoxLayout>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUrl>

namespace {

// Follows a caption edit on the project tree: the new caption renames the node's file.
class TProjectTreeRename : public QObject {
public:
  // Listens to two signals that arrive in a fixed order: an accepted edit is committed first and
  // reaches Edited while FNode is still set, then closeEditor clears it. A cancelled edit raises
  // only closeEditor, so no later change to that node can pass for a rename.
  explicit TProjectTreeRename(TformMain *main) : QObject(main), FMain(main) {
    QObject::connect(main->treeViewProject, &QTreeWidget::itemChanged, this,
                     [this](QTreeWidgetItem *node) { Edited(node); });
    QObject::connect(main->treeViewProject->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
                     [this] { FNode = nullptr; });
  }
  // Node and caption are recorded before the flags change, since setFlags raises itemChanged too;
  // Edited then finds the caption equal to FCaption and ignores the signal.
  void Start(QTreeWidgetItem *node) {
    FNode = node;
    FCaption = node->text(0);
    // editItem opens no editor on an item without this flag.
    node->setFlags(node->flags() | Qt::ItemIsEditable);
    FMain->treeViewProject->editItem(node);
  }

private:
  void Edited(QTreeWidgetItem *node);
  // Ends the edit and puts the old caption back. FNode is cleared first, so the itemChanged that
  // setText raises is ignored by Edited.
  void Restore(QTreeWidgetItem *node) {
    FNode = nullptr;
    node->setText(0, FCaption);
  }

  TformMain *FMain;
  QTreeWidgetItem *FNode = nullptr;  // the node whose caption is being edited
  // The caption before the edit: Edited compares against it, and Restore falls back to it.
  QString FCaption;
};

// Turns an accepted caption into a rename on disk, then either stores the new path in the node or
// restores the old caption.
void TProjectTreeRename::Edited(QTreeWidgetItem *node) {
  // Item data changes raise the same signal; only the caption of the edited node counts.
  if (node != FNode || node->text(0) == FCaption)
    return;
  const std::optional<TProjectFile> file = ProjectFileOf(node);
  const QString name = node->text(0);
  // A blank caption is refused before the disk is touched. Trimming serves only this test; the
  // name goes on as it was typed.
  if (!file || name.trimmed().isEmpty()) {
    Restore(node);
    return;
  }
  // The edit counts as finished from here on, so the signals raised by updating the node below
  // cannot start a second rename.
  FNode = nullptr;
  TProjectTree *tree = ProjectTreeOf(*FMain);
  // The tree should not react to our own rename. Watching is switched on again at the end, whether
  // the rename worked or not.
  tree->SetWatching(false);
  TFileOperation operation;
  operation.Operation = TFileOperationKind::Rename;
  operation.Sources << file->Path;
  // A rename takes the bare new name here, whereas DoProjectMove passes a folder as the
  // destination.
  operation.Destination = name;
  if (FMain->Explorer().RunFileOperation(operation)) {
    // The new path is the old folder plus the new name: /site/css/a.css renamed to b.css becomes
    // /site/css/b.css. The two flags carry over, since a rename changes neither.
    SetProjectFile(node, {QFileInfo(file->Path).dir().filePath(name), file->IsFile, file->IsExtraFile});
    // Paths below a renamed folder are stale; the rebuild waits until the editor has let go of the node.
    QMetaObject::invokeMethod(
        tree, [tree] { tree->RebuildProjectTree(); }, Qt::QueuedConnection);
  } else {
    Restore(node);
  }
  tree->SetWatching(true);
}

// Found by name: the class has no meta-object of its own for findChild to tell it by.
TProjectTreeRename *Renamer(TformMain &main) {
  const QString name = QStringLiteral("projectTreeRename");
  // The static_cast holds only as long as no other direct child of the main window carries this
  // object name.
  if (QObject *renamer = main.findChild<QObject *>(name, Qt::FindDirectChildrenOnly))
    return static_cast<TProjectTreeRename *>(renamer);
  auto *renamer = new TProjectTreeRename(&main);
  renamer->setObjectName(name);
  return renamer;
}

// The one node that single-item commands act on. The result is empty when nothing is selected or
// when ProjectFileOf has no entry for the node.
std::optional<TProjectFile> SelectedNode(const TformMain &main) {
  const QList<QTreeWidgetItem *> selected = main.treeViewProject->selectedItems();
  if (selected.isEmpty())
    return std::nullopt;
  // The current item can lie outside the selection, for instance after it was deselected; the
  // first selected item then takes its place.
  QTreeWidgetItem *current = main.treeViewProject->currentItem();
  return ProjectFileOf(selected.contains(current) ? current : selected.first());
}

// Starts at the parent and climbs to the root, so the node's own selection does not count and a
// selected folder is found at any depth.
bool HasSelectedAncestor(const QTreeWidgetItem *node) {
  for (const QTreeWidgetItem *parent = node->parent(); parent; parent = parent->parent())
    if (parent->isSelected())
      return true;
  return false;
}

// The selected nodes a delete or move takes: a folder takes what lies in it along.
QStringList SelectedTopPaths(const TformMain &main) {
  QStringList paths;
  QTreeWidgetItemIterator it(main.treeViewProject, QTreeWidgetItemIterator::Selected);
  for (; *it; ++it)
    if (const std::optional<TProjectFile> file = ProjectFileOf(*it); file && !HasSelectedAncestor(*it))
      paths << file->Path;
  return paths;
}

// The active document that could be added: outside the working folder, on disk and not listed yet.
QString AddableDocument(const TformMain &main) {
  const TformChild *child = ActiveChild(main);
  if (!ProjectInfo.Open || !child || child->Untitled())
    return QString();
  const QString file = child->FileName();
  // An empty result means "nothing to add": menuProjectPopup hides the item on it, and
  // menuProjectFileAddClick returns.
  if (PathInsideProjectFolder(file, ProjectInfo.FilesDir) || ProjectInfo.Files.contains(file) ||
      !QFileInfo(file).isFile())
    return QString();
  return file;
}

// Writes the whole list of added files to the project's side file. A failed write only warns; the
// list in memory keeps its change.
void WriteFiles(TformMain &main) {
  if (!WriteProjectList(ProjectSideFile(ProjectInfo, QStringLiteral("_files.dat")), ProjectInfo.Files))
    WarnFileSaving(main);
}

// Our own disk changes: the watcher is off meanwhile and the tree is rebuilt once afterwards.
template <typename Work> void WithoutWatcher(TformMain &main, Work work) {
  // The result of the work is not looked at: the tree is rebuilt even after a failed or cancelled
  // operation, which may have changed part of the files. Watching resumes only after the rebuild.
  TProjectTree *tree = ProjectTreeOf(main);
  tree->SetWatching(false);
  work();
  tree->RebuildProjectTree();
  tree->SetWatching(true);
}

}  // namespace

void DoExecuteProjectFiles(TformMain &main) {
  if (const std::optional<TProjectFile> file = SelectedNode(main))
    ShellOpen(QUrl::fromLocalFile(file->Path));
}

void DoProjectCopy(TformMain &main, int kind) {
  const std::optional<TProjectFile> file = SelectedNode(main);
  if (file)
    main.CopyFileReference(file->Path, kind);
}

// Asks for the addable document again, as the active one is what counts at the moment of the
// click. The list is changed first, because both the side file and the tree are made from it.
void menuProjectFileAddClick(TformMain &main) {
  const QString file = AddableDocument(main);
  if (file.isEmpty())
    return;
  ProjectInfo.Files << file;
  WriteFiles(main);
  ProjectTreeOf(main)->RebuildProjectTree();
}

// Takes the file off the project's list and leaves it on disk. For a node that is not on the list
// removeOne returns false, and nothing is written or rebuilt.
void popupProjectFileDeleteClick(TformMain &main) {
  const std::optional<TProjectFile> file = SelectedNode(main);
  if (!file || !ProjectInfo.Files.removeOne(file->Path))
    return;
  WriteFiles(main);
  ProjectTreeOf(main)->RebuildProjectTree();
}

// Deletes all selected nodes, not just the one SelectedNode returns; that call only checks that
// there is something to act on.
void DoProjectDelete(TformMain &main) {
  if (!ProjectInfo.Open || !SelectedNode(main))
    return;
  TFileOperation operation;
  operation.Operation = TFileOperationKind::Delete;
  operation.Sources = SelectedTopPaths(main);
  WithoutWatcher(main, [&] { main.Explorer().RunFileOperation(operation); });
}

// Nothing on disk or in the list changes until both the folder dialog and the confirmation have
// been accepted.
void DoProjectMove(TformMain &main) {
  if (!ProjectInfo.Open || !SelectedNode(main))
    return;
  TFolderBrowser browser(&main,
                         main.GetString(QStringLiteral("MoveFilesCaption"),
                                        QStringLiteral("Verzeichnis auswählen, in das die ausgewählten Dateien "
                                                       "verschoben werden sollen:")),
                         main.Explorer().listViewExplorerLeft->Root(), false, !VirtualMachineKind5);
  browser.OwnerRect = main.geometry();
  browser.SetCentered(true);
  if (!browser.Execute())
    return;
  if (ShowMessageBox(&main,
                     main.GetString(QStringLiteral("MoveFiles"),
                                    QStringLiteral("Möchten Sie die ausgewählten Dateien wirklich verschieben?")),
                     main.GetString(QStringLiteral("TitleConfirmation"), QStringLiteral("Bestätigung")),
                     MB_OKCANCEL | MB_ICONQUESTION) != mrOk)
    return;
  TFileOperation operation;
  operation.Operation = TFileOperationKind::Move;
  operation.Destination = browser.ChosenFolder();
  // Read after the dialogs, from the selection as it stands then.
  operation.Sources = SelectedTopPaths(main);
  TProjectTree *tree = ProjectTreeOf(main);
  tree->SetWatching(false);
  if (main.Explorer().RunFileOperation(operation)) {
    const qsizetype before = ProjectInfo.Files.size();
    // A moved file no longer exists under its listed path, so its entry is dropped, not redirected
    // to the new place. Entries whose files vanished earlier go too. The size tells whether to
    // write: three entries of which one moved leave two, and the side file is rewritten.
    ProjectInfo.Files.removeIf([](const QString &entry) { return !QFileInfo::exists(entry); });
    if (ProjectInfo.Files.size() != before)
      WriteFiles(main);
    // Unlike WithoutWatcher, this rebuilds only after a successful move.
    tree->RebuildProjectTree();
  }
  tree->SetWatching(true);
}

// Needs the tree item itself, not the file data SelectedNode returns, because the editor opens on
// the item. This only starts the edit; the file is renamed in TProjectTreeRename::Edited once the
// caption is accepted.
void DoProjectRename(TformMain &main) {
  QTreeWidgetItem *node = main.treeViewProject->currentItem();
  if (node && node->isSelected() && ProjectFileOf(node))
    Renamer(main)->Start(node);
}

void DoProjectNewFolder(TformMain &main) {
  if (!ProjectInfo.Open)
    return;
  const std::optional<TProjectFile> selected = SelectedNode(main);
  // Only a selected folder becomes the parent. With css selected the new folder lands in css; with
  // css/a.css selected, or nothing, it lands directly in the project's working folder.
  const QString parent = selected && !selected->IsFile ? selected->Path : ProjectInfo.FilesDir;
  QString name = main.GetString(QStringLiteral("FolderName"), QStringLiteral("Neuer Ordner"));
  // The variable name goes in as the suggested text and comes back as the user's entry.
  if (!AskInput(&main, main.GetString(QStringLiteral("FolderCreate"), QStringLiteral("Ordner erstellen")),
                main.GetString(QStringLiteral("FolderTitle"), QStringLiteral("Ordnername:")), name))
    return;
  QString error;
  if (!MakeFolderIn(parent, name, &error))
    ShowMessageBox(&main, error, main.GetString(QStringLiteral("TitleInformation"), QStringLiteral("Information")),
                   MB_OK | MB_ICONINFORMATION);
}

void popupProjectPropertiesClick(TformMain &main) {
  if (const std::optional<TProjectFile> file = SelectedNode(main))
    ShowFileProperties(&main, file->Path);
}

// Does nothing for a folder that is unset or no longer on disk, or when no explorer list has been
// active yet.
void DoProjectFolderInExplorer(TformMain &main, const QString &folder) {
  if (!ProjectInfo.Open || folder.isEmpty() || !QFileInfo(folder).isDir() || !main.Explorer().FActiveExplorerList)
    return;
  // A folder the list refuses is passed over without a message.
  try {
    main.Explorer().FActiveExplorerList->ChangeRoot(folder);
  } catch (const EInvalidPath &) {
  }
}

// Sets the popup's items from the selection just before it is shown. With nothing selected, only
// refresh and new folder remain of the items handled here.
void TformMain::popupProjectPopup() {
  const std::optional<TProjectFile> node = SelectedNode(*this);
  const bool any = node.has_value();
  const bool file = any && node->IsFile;
  popupProjectRefresh->setVisible(true);
  popupProjectOpen->setVisible(file);
  popupProjectExecute->setVisible(any);
  // The submenu needs more than two actions to be worth showing: with two it stays hidden unless
  // the top style item is visible, with three it appears.
  popupProjectOpenPrograms->menuAction()->setVisible(
      file && (popupProjectOpenPrograms->actions().size() > 2 || popupProjectOpenProgramsTopStyle->isVisible()));
  popupProjectCopy->menuAction()->setVisible(file);
  popupProjectFileDelete->setVisible(any && node->IsExtraFile);
  for (QAction *item : {popupProjectDelete, popupProjectRename, popupProjectMove, popupProjectProperties})
    item->setVisible(any);
  // Testing any first keeps node from being read while it is empty.
  popupProjectNewFolder->setVisible(!any || !node->IsFile);
}

void TformMain::menuProjectPopup() {
  menuProjectLatest->menuAction()->setVisible(!tbxMRUListProject.Items.isEmpty());
  menuProjectFileAdd->setVisible(!AddableDocument(*this).isEmpty());
}

// Meant to run once per main window: a second call would connect each command twice and add
// another button.
void ConnectProjectTreeCommands(TformMain &main) {
  TformMain *window = &main;
  QTreeWidget *tree = main.treeViewProject;
  // Keeps a double click or key from opening the caption editor, so an edit begins only through
  // DoProjectRename, which records the node first.
  tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tree->setContextMenuPolicy(Qt::CustomContextMenu);
  // The point is relative to the viewport, not to the tree widget, so it has to be mapped through
  // the viewport. Visibility is settled before the popup opens.
  QObject::connect(tree, &QWidget::customContextMenuRequested, window, [window](const QPoint &point) {
    window->popupProjectPopup();
    window->popupProject->popup(window->treeViewProject->viewport()->mapToGlobal(point));
  });
  const std::pair<QAction *, void (*)(TformMain &)> commands[] = {
      {main.popupProjectRefresh, &DoReadProjectFiles},
      {main.popupProjectOpen, &DoOpenProjectFile},
      {main.popupProjectExecute, &DoExecuteProjectFiles},
      {main.popupProjectFileDelete, &popupProjectFileDeleteClick},
      {main.popupProjectDelete, &DoProjectDelete},
      {main.popupProjectRename, &DoProjectRename},
      {main.popupProjectMove, &DoProjectMove},
      {main.popupProjectProperties, &popupProjectPropertiesClick},
      {main.popupProjectNewFolder, &DoProjectNewFolder},
      {main.menuProjectFileAdd, &menuProjectFileAddClick}};
  // The init capture gives each lambda its own copy of the function pointer, which outlives the
  // local table.
  for (const auto &[item, command] : commands)
    QObject::connect(item, &QAction::triggered, window, [window, command = command] { command(*window); });
  // The tag of each copy item is the kind of reference it copies.
  const QAction *copies[] = {main.popupProjectCopyFilename,   main.popupProjectCopyFilecontent,
                             main.popupProjectCopyLink,       main.popupProjectCopyImagetag,
                             main.popupProjectCopyCSS,        main.popupProjectCopyJavascript,
                             main.popupProjectCopyIncludeRequire};
  // The order of the array is the mapping: copies[0] copies the path, copies[6] the include call.
  // A new item must keep its index equal to its kind.
  for (int kind = 0; kind < 7; ++kind)
    QObject::connect(copies[kind], &QAction::triggered, window, [window, kind] { DoProjectCopy(*window, kind); });
  // Holds pointers to members, not the folders themselves, so a click reads the folder of the
  // project open at that time.
  const std::pair<QAction *, QString TProjectInfo::*> folders[] = {
      {main.Explorer().barExplorerLeftDrivesPathFiles, &TProjectInfo::FilesDir},
      {main.Explorer().barExplorerLeftDrivesPathImages, &TProjectInfo::ImagesDir},
      {main.Explorer().barExplorerLeftDrivesPathCss, &TProjectInfo::CssDir},
      {main.Explorer().barExplorerLeftDrivesPathIncludes, &TProjectInfo::IncludesDir}};
  // An item the explorer does not provide is null and is skipped.
  for (const auto &[item, folder] : folders)
    if (item)
      QObject::connect(item, &QAction::triggered, window,
                       [window, folder = folder] { DoProjectFolderInExplorer(*window, ProjectInfo.*folder); });
  QObject::connect(main.menuProject, &QMenu::aboutToShow, window, [window] { window->menuProjectPopup(); });
  main.buttonProjectMenuOptions = new QPushButton(QStringLiteral("Projekt-Menü"), main.pageProject);
  main.buttonProjectMenuOptions->setObjectName(QStringLiteral("buttonProjectMenuOptions"));
  // Index 1 places the button second in the page's layout.
  if (auto *layout = qobject_cast<QBoxLayout *>(main.pageProject->layout()))
    layout->insertWidget(1, main.buttonProjectMenuOptions, 0, Qt::AlignLeft);
  QObject::connect(main.buttonProjectMenuOptions, &QPushButton::clicked, window, [window] {
    QPushButton *button = window->buttonProjectMenuOptions;
    window->menuProjectPopup();
    // Opens the menu at the button's lower right corner: for a button of 120 by 24 that is the
    // local point (120, 24), mapped to the screen.
    window->menuProject->popup(button->mapToGlobal(QPoint(button->width(), button->height())));
  });
}
