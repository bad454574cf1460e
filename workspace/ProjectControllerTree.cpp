// The project tree: rebuild, opening files, its keys; its file commands, its popup menu, the project menu's
// visibility and the explorer's project-folder items.
#include "workspace/ProjectController.h"

#include "platform/shell/FileOperation.h"
#include "platform/shell/FileProperties.h"
#include "platform/shell/ShellOpen.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/FrameHost.h"
#include "workspace/ExplorerController.h"
#include "workspace/ShellCtrls.h"
#include "workspace/uProjectInfo.h"
#include "workspace/uProjectTree.h"

#include <QAbstractItemDelegate>
#include <QBoxLayout>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUrl>

// Follows a caption edit on the project tree: the new caption renames the node's file.
class TProjectTreeRename : public QObject {
public:
  TProjectTreeRename(TProjectController *projects, TExplorerController &explorer)
      : QObject(projects), FProjects(projects), FExplorer(explorer) {
    // itemChanged also fires for the setFlags and setText calls made in this class, so Edited
    // tells a finished edit from the rest by comparing against FNode and FCaption.
    QObject::connect(projects->treeViewProject, &QTreeWidget::itemChanged, this,
                     [this](QTreeWidgetItem *node) { Edited(node); });
    // The delegate commits the new text before it closes the editor, so Edited has already run
    // when FNode is cleared here. An edit left with Escape commits nothing, and later changes to
    // that node are ignored.
    QObject::connect(projects->treeViewProject->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
                     [this] { FNode = nullptr; });
  }
  // FNode and FCaption must be set before setFlags, because that call raises itemChanged at once;
  // Edited then sees an unchanged caption and returns. Without the editable flag editItem opens no
  // editor.
  void Start(QTreeWidgetItem *node) {
    FNode = node;
    FCaption = node->text(0);
    node->setFlags(node->flags() | Qt::ItemIsEditable);
    FProjects->treeViewProject->editItem(node);
  }

private:
  void Edited(QTreeWidgetItem *node);
  // Ends the edit and puts the old caption back. setText raises itemChanged again, but with FNode
  // already cleared Edited returns at once.
  void Restore(QTreeWidgetItem *node) {
    FNode = nullptr;
    node->setText(0, FCaption);
  }

  TProjectController *FProjects;
  TExplorerController &FExplorer;
  QTreeWidgetItem *FNode = nullptr;  // the node whose caption is being edited
  QString FCaption;
};

void TProjectTreeRename::Edited(QTreeWidgetItem *node) {
  // Item data changes raise the same signal; only the caption of the edited node counts.
  if (node != FNode || node->text(0) == FCaption)
    return;
  const std::optional<TProjectFile> file = ProjectFileOf(node);
  const QString name = node->text(0);
  // A node without project data has no path to rename, and a caption of blanks is no file name.
  // Both get the old caption back before the disk is touched.
  if (!file || name.trimmed().isEmpty()) {
    Restore(node);
    return;
  }
  // From here on the edit counts as finished: whatever is set on the node below raises itemChanged
  // again and must not start a second rename.
  FNode = nullptr;
  TProjectTree *tree = FProjects->ProjectTreeOf();
  // The rename is our own change, so the watcher must not answer it with a rebuild while the
  // editor still holds the node. Both branches below reach the call that turns it on again.
  tree->SetWatching(false);
  TFileOperation operation;
  operation.Operation = TFileOperationKind::Rename;
  operation.Sources << file->Path;
  // The bare new name, not a path; the folder stays that of the source.
  operation.Destination = name;
  if (FExplorer.RunFileOperation(operation)) {
    // The node gets its new path at once, so a command issued before the queued rebuild finds the
    // file: /p/a.css renamed to b.css becomes /p/b.css. The two flags are carried over unchanged.
    SetProjectFile(node, {QFileInfo(file->Path).dir().filePath(name), file->IsFile, file->IsExtraFile});
    // Paths below a renamed folder are stale; the rebuild waits until the editor has let go of the node.
    QMetaObject::invokeMethod(
        tree, [tree] { tree->RebuildProjectTree(); }, Qt::QueuedConnection);
  } else {
    Restore(node);
  }
  tree->SetWatching(true);
}

namespace {

// Commands for one node take the current item if it is selected, otherwise the first selected one.
// The two can differ, as Ctrl+click can deselect the current item while others stay selected.
// Without a selection the result is empty.
std::optional<TProjectFile> SelectedNode(const QTreeWidget *treeViewProject) {
  const QList<QTreeWidgetItem *> selected = treeViewProject->selectedItems();
  if (selected.isEmpty())
    return std::nullopt;
  QTreeWidgetItem *current = treeViewProject->currentItem();
  return ProjectFileOf(selected.contains(current) ? current : selected.first());
}

// Climbs through all levels up to the root, so a selected grandparent counts as much as a selected
// parent.
bool HasSelectedAncestor(const QTreeWidgetItem *node) {
  for (const QTreeWidgetItem *parent = node->parent(); parent; parent = parent->parent())
    if (parent->isSelected())
      return true;
  return false;
}

// Our own disk changes: the watcher is off meanwhile and the tree is rebuilt once afterwards.
template <typename Work> void WithoutWatcher(TProjectTree *tree, Work work) {
  // The rebuild comes before the watcher is turned on again and does not depend on the outcome of
  // the work, so a delete that was only partly done is followed by one too.
  tree->SetWatching(false);
  work();
  tree->RebuildProjectTree();
  tree->SetWatching(true);
}

}  // namespace

// The selected nodes a delete or move takes: a folder takes what lies in it along.
QStringList TProjectController::SelectedTopPaths() const {
  // With /p/css and /p/css/a.css both selected, only /p/css is returned. Naming both would ask the
  // file operation for a path that is already gone with its folder.
  QStringList paths;
  QTreeWidgetItemIterator it(treeViewProject, QTreeWidgetItemIterator::Selected);
  for (; *it; ++it)
    if (const std::optional<TProjectFile> file = ProjectFileOf(*it); file && !HasSelectedAncestor(*it))
      paths << file->Path;
  return paths;
}

// The active document that could be added: outside the working folder, on disk and not listed yet.
QString TProjectController::AddableDocument() const {
  // An empty result is the "no" that both the menu's visibility and the add command test for. The
  // document may lie anywhere on disk except below FilesDir.
  const QString file = FFrame.ActiveDocumentFile();
  if (!ProjectInfo.Open || file.isEmpty())
    return QString();
  if (PathInsideProjectFolder(file, ProjectInfo.FilesDir) || ProjectInfo.Files.contains(file) ||
      !QFileInfo(file).isFile())
    return QString();
  return file;
}

void TProjectController::WriteFiles() {
  // The complete list is handed over after each change. A failed write warns the user but does not
  // take the change in ProjectInfo.Files back, so memory and disk then differ until a later write
  // succeeds.
  if (!WriteProjectList(ProjectSideFile(ProjectInfo, QStringLiteral("_files.dat")), ProjectInfo.Files))
    WarnFileSaving();
}

void TProjectController::DoExecuteProjectFiles() {
  if (const std::optional<TProjectFile> file = SelectedNode(treeViewProject))
    ShellOpen(QUrl::fromLocalFile(file->Path));
}

void TProjectController::DoProjectCopy(int kind) {
  const std::optional<TProjectFile> file = SelectedNode(treeViewProject);
  if (file)
    FFrame.CopyFileReference(file->Path, kind);
}

void TProjectController::menuProjectFileAddClick() {
  // Asked again at the click and not taken over from the menu, because the active document decides
  // and may have changed since.
  const QString file = AddableDocument();
  if (file.isEmpty())
    return;
  // The list changes first, then its file, then the tree, which works on the same ProjectInfo and
  // would otherwise be rebuilt from the old entries.
  ProjectInfo.Files << file;
  WriteFiles();
  ProjectTreeOf()->RebuildProjectTree();
}

void TProjectController::popupProjectFileDeleteClick() {
  const std::optional<TProjectFile> file = SelectedNode(treeViewProject);
  // Takes the entry out of the project's list; the file itself stays on disk. A node that is not
  // listed makes removeOne return false, and then neither the list is written nor the tree
  // rebuilt.
  if (!file || !ProjectInfo.Files.removeOne(file->Path))
    return;
  WriteFiles();
  ProjectTreeOf()->RebuildProjectTree();
}

void TProjectController::DoProjectDelete() {
  if (!ProjectInfo.Open || !SelectedNode(treeViewProject))
    return;
  TFileOperation operation;
  operation.Operation = TFileOperationKind::Delete;
  operation.Sources = SelectedTopPaths();
  // Capturing by reference is fine because the work runs inside this call. The result of the
  // operation is not looked at: the tree is rebuilt either way.
  WithoutWatcher(ProjectTreeOf(), [&] { FExplorer.RunFileOperation(operation); });
}

void TProjectController::DoProjectMove() {
  if (!ProjectInfo.Open || !SelectedNode(treeViewProject))
    return;
  // The choice starts from the left explorer's root. An empty answer ends the move here, before
  // the watcher is touched.
  const QString destination = FExplorer.ChooseMoveDestination(FExplorer.listViewExplorerLeft->Root());
  if (destination.isEmpty())
    return;
  TFileOperation operation;
  operation.Operation = TFileOperationKind::Move;
  operation.Destination = destination;
  operation.Sources = SelectedTopPaths();
  TProjectTree *tree = ProjectTreeOf();
  tree->SetWatching(false);
  if (FExplorer.RunFileOperation(operation)) {
    const qsizetype before = ProjectInfo.Files.size();
    // Listed files can be among those moved, so entries no longer on disk are dropped. With three
    // entries and one moved away, two remain, the sizes differ and the list is written; if nothing
    // was dropped, it is not rewritten.
    ProjectInfo.Files.removeIf([](const QString &entry) { return !QFileInfo::exists(entry); });
    if (ProjectInfo.Files.size() != before)
      WriteFiles();
    tree->RebuildProjectTree();
  }
  // Reached after a failed move as well, which leaves the tree as it was.
  tree->SetWatching(true);
}

void TProjectController::DoProjectRename() {
  // There is no fallback to the first selected node here, unlike in the other commands: the editor
  // opens on the current node, so that one has to be selected.
  QTreeWidgetItem *node = treeViewProject->currentItem();
  if (!node || !node->isSelected() || !ProjectFileOf(node))
    return;
  // Made at the first rename and owned by the controller as its QObject parent. There must be just
  // one, since a second would listen to the same itemChanged signal.
  if (!FRenamer)
    FRenamer = new TProjectTreeRename(this, FExplorer);
  FRenamer->Start(node);
}

void TProjectController::DoProjectNewFolder() {
  if (!ProjectInfo.Open)
    return;
  const std::optional<TProjectFile> selected = SelectedNode(treeViewProject);
  // A selected folder takes the new one. With a file selected, or nothing, it goes into FilesDir
  // and not into the folder of that file.
  const QString parent = selected && !selected->IsFile ? selected->Path : ProjectInfo.FilesDir;
  // Serves as the suggestion in the question and afterwards holds the text that was entered.
  QString name = FFrame.GetString(QStringLiteral("FolderName"), QStringLiteral("Neuer Ordner"));
  if (!AskInput(FFrame.FrameWindow(),
                FFrame.GetString(QStringLiteral("FolderCreate"), QStringLiteral("Ordner erstellen")),
                FFrame.GetString(QStringLiteral("FolderTitle"), QStringLiteral("Ordnername:")), name))
    return;
  QString error;
  if (!MakeFolderIn(parent, name, &error))
    ShowMessageBox(FFrame.FrameWindow(), error,
                   FFrame.GetString(QStringLiteral("TitleInformation"), QStringLiteral("Information")),
                   MB_OK | MB_ICONINFORMATION);
}

void TProjectController::popupProjectPropertiesClick() {
  if (const std::optional<TProjectFile> file = SelectedNode(treeViewProject))
    ShowFileProperties(FFrame.FrameWindow(), file->Path);
}

void TProjectController::DoProjectFolderInExplorer(const QString &folder) {
  if (!ProjectInfo.Open || folder.isEmpty() || !QFileInfo(folder).isDir() || !FExplorer.FActiveExplorerList)
    return;
  // The folder can vanish between the check above and this call. ChangeRoot then throws, and the
  // list stays on the folder it showed before.
  try {
    FExplorer.FActiveExplorerList->ChangeRoot(folder);
  } catch (const EInvalidPath &) {
  }
}

void TProjectController::popupProjectPopup() {
  const std::optional<TProjectFile> node = SelectedNode(treeViewProject);
  const bool any = node.has_value();
  const bool file = any && node->IsFile;
  popupProjectRefresh->setVisible(true);
  popupProjectOpen->setVisible(file);
  popupProjectExecute->setVisible(any);
  // A submenu is hidden through its menuAction; the visibility of the QMenu itself tells whether
  // it is open on screen.
  popupProjectOpenPrograms->menuAction()->setVisible(
      file && (popupProjectOpenPrograms->actions().size() > 2 || popupProjectOpenProgramsTopStyle->isVisible()));
  popupProjectCopy->menuAction()->setVisible(file);
  popupProjectFileDelete->setVisible(any && node->IsExtraFile);
  for (QAction *item : {popupProjectDelete, popupProjectRename, popupProjectMove, popupProjectProperties})
    item->setVisible(any);
  // The test for an empty selection must come first, because node may not be dereferenced then.
  // Nothing selected still allows a new folder, which goes into FilesDir.
  popupProjectNewFolder->setVisible(!any || !node->IsFile);
}

// Runs from aboutToShow and also directly from the project button. It derives the visibility from
// the current state, so running twice in a row does no more than running once.
void TProjectController::menuProjectPopup() {
  FMenu.menuProjectLatest->menuAction()->setVisible(FFrame.RecentProjectsListed());
  FMenu.menuProjectFileAdd->setVisible(!AddableDocument().isEmpty());
}

void TProjectController::ConnectProjectTreeCommands() {
  QTreeWidget *tree = treeViewProject;
  // No click or key starts an edit by itself. Editing has to go through TProjectTreeRename::Start,
  // which notes the node and its old caption first.
  tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tree->setContextMenuPolicy(Qt::CustomContextMenu);
  // The point is in viewport coordinates, hence the mapping through the viewport. The items are
  // shown or hidden before the menu opens.
  connect(tree, &QWidget::customContextMenuRequested, this, [this](const QPoint &point) {
    popupProjectPopup();
    popupProject->popup(treeViewProject->viewport()->mapToGlobal(point));
  });
  const std::pair<QAction *, void (TProjectController::*)()> commands[] = {
      {popupProjectRefresh, &TProjectController::DoReadProjectFiles},
      {popupProjectOpen, &TProjectController::DoOpenProjectFile},
      {popupProjectExecute, &TProjectController::DoExecuteProjectFiles},
      {popupProjectFileDelete, &TProjectController::popupProjectFileDeleteClick},
      {popupProjectDelete, &TProjectController::DoProjectDelete},
      {popupProjectRename, &TProjectController::DoProjectRename},
      {popupProjectMove, &TProjectController::DoProjectMove},
      {popupProjectProperties, &TProjectController::popupProjectPropertiesClick},
      {popupProjectNewFolder, &TProjectController::DoProjectNewFolder},
      {FMenu.menuProjectFileAdd, &TProjectController::menuProjectFileAddClick}};
  // The lambda keeps its own copy of the member pointer, as the table is gone when the item is
  // triggered, and it drops the checked flag the signal carries.
  for (const auto &[item, command] : commands)
    connect(item, &QAction::triggered, this, [this, command = command] { (this->*command)(); });
  // The tag of each copy item is the kind of reference it copies.
  const QAction *copies[] = {popupProjectCopyFilename, popupProjectCopyFilecontent, popupProjectCopyLink,
                             popupProjectCopyImagetag, popupProjectCopyCSS,         popupProjectCopyJavascript,
                             popupProjectCopyIncludeRequire};
  // The position in the array is the kind passed on, so popupProjectCopyLink at index 2 sends 2.
  // Reordering the array changes what the items copy.
  for (int kind = 0; kind < 7; ++kind)
    connect(copies[kind], &QAction::triggered, this, [this, kind] { DoProjectCopy(kind); });
  const std::pair<QAction *, QString TProjectInfo::*> folders[] = {
      {FExplorer.barExplorerLeftDrivesPathFiles, &TProjectInfo::FilesDir},
      {FExplorer.barExplorerLeftDrivesPathImages, &TProjectInfo::ImagesDir},
      {FExplorer.barExplorerLeftDrivesPathCss, &TProjectInfo::CssDir},
      {FExplorer.barExplorerLeftDrivesPathIncludes, &TProjectInfo::IncludesDir}};
  // The member pointer is resolved at the click, not here, so an item leads to the folder of the
  // project open at that time.
  for (const auto &[item, folder] : folders)
    if (item)
      connect(item, &QAction::triggered, this,
              [this, folder = folder] { DoProjectFolderInExplorer(ProjectInfo.*folder); });
  connect(FMenu.menuProject, &QMenu::aboutToShow, this, &TProjectController::menuProjectPopup);
  buttonProjectMenuOptions = new QPushButton(QStringLiteral("Projekt-Menü"), pageProject);
  buttonProjectMenuOptions->setObjectName(QStringLiteral("buttonProjectMenuOptions"));
  if (auto *layout = qobject_cast<QBoxLayout *>(pageProject->layout()))
    layout->insertWidget(1, buttonProjectMenuOptions, 0, Qt::AlignLeft);
  connect(buttonProjectMenuOptions, &QPushButton::clicked, this, [this] {
    QPushButton *button = buttonProjectMenuOptions;
    menuProjectPopup();
    // Opens at the button's lower right corner.
    FMenu.menuProject->popup(button->mapToGlobal(QPoint(button->width(), button->height())));
  });
}

namespace {

// Hands the tree's keys to the controller; a caption being edited has its own editor, which gets its keys.
class TProjectTreeKeys : public QObject {
public:
  explicit TProjectTreeKeys(TProjectController *projects) : QObject(projects), FProjects(projects) {}
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() != QEvent::KeyPress || watched != FProjects->treeViewProject)
      return false;
    auto *key = static_cast<QKeyEvent *>(event);
    // The answer comes back in the event's accepted flag: true stops the key here, false lets the
    // tree handle it, for example an arrow key.
    FProjects->DoProjectKeyDown(key);
    return key->isAccepted();
  }

private:
  TProjectController *FProjects;
};

}  // namespace

TProjectTree *TProjectController::ProjectTreeOf() {
  // No pointer is kept: the first call creates the tree object, and later calls find it as a
  // direct child of the widget.
  auto *tree = treeViewProject->findChild<TProjectTree *>(QString(), Qt::FindDirectChildrenOnly);
  return tree ? tree : new TProjectTree(treeViewProject, ProjectInfo, FImages.Icon(MainImage::Generic));
}

void TProjectController::DoReadProjectFiles() {
  if (ProjectInfo.Open)
    ProjectTreeOf()->RebuildProjectTree();
}

QString TProjectController::SelectedProjectFile() const {
  // Goes by the current item alone and does not look at the selection, unlike SelectedNode. A
  // folder gives an empty string.
  const std::optional<TProjectFile> file = ProjectFileOf(treeViewProject->currentItem());
  return file && file->IsFile ? file->Path : QString();
}

void TProjectController::DoOpenProjectFile() {
  // The paths are collected before the first file opens, so nothing that opening a document does
  // to the tree can disturb the iterator. Selected folders are skipped.
  QStringList files;
  for (QTreeWidgetItemIterator it(treeViewProject, QTreeWidgetItemIterator::Selected); *it; ++it)
    if (const std::optional<TProjectFile> file = ProjectFileOf(*it); file && file->IsFile)
      files << file->Path;
  // OpenFile is called just for files that ActivateDocument could not bring to the front.
  for (const QString &file : std::as_const(files))
    if (!FFrame.ActivateDocument(file))
      FFrame.OpenFile(file);
}

void TProjectController::DoProjectKeyDown(QKeyEvent *event) {
  // A modifier makes it a different key: Shift+Delete does not delete here but falls through to
  // ignore().
  if (event->modifiers() == Qt::NoModifier) {
    const std::pair<int, void (TProjectController::*)()> keys[] = {
        {Qt::Key_F5, &TProjectController::DoReadProjectFiles},
        {Qt::Key_Delete, &TProjectController::DoProjectDelete},
        {Qt::Key_F2, &TProjectController::DoProjectRename}};
    for (const auto &[key, command] : keys)
      if (event->key() == key) {
        (this->*command)();
        event->accept();
        return;
      }
  }
  // Key events arrive already accepted. Without this call the filter would report each key as
  // handled, and the tree would lose its arrow keys.
  event->ignore();
}

void TProjectController::ConnectProjectTree() {
  treeViewProject->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Meant to run once: a second call would add another filter and second connections, and a
  // command would then run twice. The filter belongs to the controller.
  treeViewProject->installEventFilter(new TProjectTreeKeys(this));
  connect(treeViewProject, &QTreeWidget::itemDoubleClicked, this, &TProjectController::DoOpenProjectFile);
  ConnectProjectTreeCommands();
}

void TProjectController::ProjectTreeLoaded() {
  ProjectTreeOf()->RebuildProjectTree();
  // Watching starts after the first build, and only if the working folder exists.
  ProjectTreeOf()->SetWatching(QFileInfo(ProjectInfo.FilesDir).isDir());
}

void TProjectController::ProjectTreeClosed() { ProjectTreeOf()->Clear(); }
