// The main window's project tree: rebuild, opening files, its keys and the watcher's switch.
#include "workspace/uMainProject.h"

#include "app/uMain.h"
#include "workspace/uProjectInfo.h"
#include "workspace/uProjectTree.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

// Hands the tree's keys to the main window; a caption being edited has its own editor, which gets its keys.
class TProjectTreeKeys : public QObject {
public:
  explicit TProjectTreeKeys(TformMain *main) : QObject(main), FMain(main) {}
  bool eventFilter(QObject *watched, QEvent *event) override {
    // Other event types and other objects fall through unhandled, so the tree still gets its
    // mouse, focus and paint events.
    if (event->type() != QEvent::KeyPress || watched != FMain->treeViewProject)
      return false;
    auto *key = static_cast<QKeyEvent *>(event);
    DoProjectKeyDown(*FMain, key);
    // A key that ran a command is swallowed here. An ignored one, such as an arrow key, goes on to
    // the tree's own handling.
    return key->isAccepted();
  }

private:
  TformMain *FMain;
};

}  // namespace

TProjectTree *ProjectTreeOf(TformMain &main) {
  // The lookup relies on the object being a direct child of the tree widget; when none is found,
  // one is built on the spot, so callers need no null check.
  auto *tree = main.treeViewProject->findChild<TProjectTree *>(QString(), Qt::FindDirectChildrenOnly);
  return tree ? tree : new TProjectTree(main.treeViewProject, ProjectInfo, main.imageList.Icon(MainImage::Generic));
}

void DoReadProjectFiles(TformMain &main) {
  if (ProjectInfo.Open)
    ProjectTreeOf(main)->RebuildProjectTree();
}

QString TformMain::SelectedProjectFile() const {
  const std::optional<TProjectFile> file = ProjectFileOf(treeViewProject->currentItem());
  return file && file->IsFile ? file->Path : QString();
}

void DoOpenProjectFile(TformMain &main) {
  // The paths are copied out before the first window opens, so no tree iterator is in use while
  // the opening code runs.
  QStringList files;
  for (QTreeWidgetItemIterator it(main.treeViewProject, QTreeWidgetItemIterator::Selected); *it; ++it)
    if (const std::optional<TProjectFile> file = ProjectFileOf(*it); file && file->IsFile)
      files << file->Path;
  for (const QString &file : std::as_const(files)) {
    // A file that already has a window is brought to the front instead of being opened a second
    // time.
    if (QMdiSubWindow *window = main.DocumentWindow(file))
      main.ActivateDocumentWindow(window);
    else
      main.CreateMDIChild(file);
  }
}

void DoProjectKeyDown(TformMain &main, QKeyEvent *event) {
  // A key with a modifier is left alone: F5 rebuilds the tree, but Shift+F5 ends at ignore()
  // below.
  if (event->modifiers() == Qt::NoModifier) {
    const std::pair<int, void (*)(TformMain &)> keys[] = {
        {Qt::Key_F5, &DoReadProjectFiles}, {Qt::Key_Delete, &DoProjectDelete}, {Qt::Key_F2, &DoProjectRename}};
    for (const auto &[key, command] : keys)
      if (event->key() == key) {
        command(main);
        event->accept();
        return;
      }
  }
  // Key events start out accepted, so without this the event filter would report unknown keys as
  // handled and the tree would lose them.
  event->ignore();
}

void ConnectProjectTree(TformMain &main) {
  main.treeViewProject->setSelectionMode(QAbstractItemView::ExtendedSelection);
  main.treeViewProject->installEventFilter(new TProjectTreeKeys(&main));
  TformMain *window = &main;
  QObject::connect(main.treeViewProject, &QTreeWidget::itemDoubleClicked, window,
                   [window] { DoOpenProjectFile(*window); });
  ConnectProjectTreeCommands(main);
}

void ProjectTreeLoaded(TformMain &main) {
  ProjectTreeOf(main)->RebuildProjectTree();
  // Watching is switched on after the rebuild, and switched off when the working folder does not
  // exist.
  ProjectTreeOf(main)->SetWatching(QFileInfo(ProjectInfo.FilesDir).isDir());
}

void ProjectTreeClosed(TformMain &main) { ProjectTreeOf(main)->Clear(); }
