// The project tree: the working folder's files and the extra files, filled lazily and kept current by a watcher.
#include "workspace/uProjectTree.h"

#include "services/TextHelpers.h"
#include "services/uNaturalOrder.h"
#include "workspace/ShellChangeNotifier.h"
#include "workspace/uProjectInfo.h"

#include <QDir>
#include <QFileInfo>
#include <QTreeWidget>

#include <algorithm>
#include <vector>

// Shows the working folder and the extra files as a tree whose folders are read when they are
// expanded, and rebuilds parts of it when a watched folder changes. RebuildProjectTree serves
// expansion, callers and change notices alike: it notes the expanded paths, recreates the nodes,
// expands the noted ones again and then adjusts the watches. Child nodes do not survive a rebuild,
// so expansion is carried over by path. FInfo is a reference, so the project record must outlive
// this object.
TProjectTree::TProjectTree(QTreeWidget *tree, const TProjectInfo &info, QIcon fallbackIcon)
    : QObject(tree), FTree(tree), FInfo(info), FFallbackIcon(std::move(fallbackIcon)) {
  connect(FTree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *node) {
    // setExpanded in ReexpandProjectNodes raises this signal too; without the test, each such call
    // would start a rebuild inside the running one.
    if (FFilling)
      return;
    RebuildProjectTree(node);
  });
}

TProjectTree::~TProjectTree() { StopWatches(); }

bool TProjectTree::NodeLess(const QTreeWidgetItem *a, const QTreeWidgetItem *b) {
  const std::optional<TProjectFile> fa = ProjectFileOf(a), fb = ProjectFileOf(b);
  // Kind decides only when both nodes carry a record and differ in it; otherwise the captions do.
  if (fa && fb && fa->IsFile != fb->IsFile)
    return !fa->IsFile;
  return NaturalCompare(a->text(0), b->text(0)) < 0;
}

bool TProjectTree::FolderHasEntries(const QString &folder) {
  return !QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty();
}

QIcon TProjectTree::CachedIcon(const QString &key, const QString &path, bool folder) {
  // Files share one icon per extension and folders share the key "folder", so the icon provider is
  // asked once per key until the cache is cleared.
  const auto found = FProjectIconCache.constFind(key);
  if (found != FProjectIconCache.constEnd())
    return *found;
  QIcon icon = folder ? FIconProvider.icon(QFileIconProvider::Folder) : FIconProvider.icon(QFileInfo(path));
  if (icon.isNull())
    icon = FFallbackIcon;
  // The fallback is stored as well, so a key without an icon of its own is not looked up again.
  FProjectIconCache.insert(key, icon);
  return icon;
}

void TProjectTree::AddProjectFolderNodes(const QString &folder, QList<QTreeWidgetItem *> &nodes) {
  struct TEntry {
    QString Name;
    QString Path;
    bool IsDir;
    QCollatorSortKey Key;
  };
  std::vector<TEntry> entries;
  const QFileInfoList listing =
      QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  for (const QFileInfo &entry : listing) {
    const QString path = QDir::cleanPath(entry.absoluteFilePath());
    if (entry.isDir()) {
      // ExcludedSubDirs holds lower-case folders ending with a slash, so the path is brought to
      // that form before the lookup.
      if (!FInfo.ExcludedSubDirs.contains(WithFolderSlash(path).toLower()))
        entries.push_back({entry.fileName(), path, true, NaturalOrderKey(entry.fileName())});
      continue;
    }
    const QString extension = entry.suffix().toLower();
    // The project file, its side files and any other data file are the program's, not the site's.
    if (extension != QLatin1String("dat") && extension != QLatin1String("hvp"))
      entries.push_back({entry.fileName(), path, false, NaturalOrderKey(entry.fileName())});
  }
  // Sorted before the nodes exist, on keys made once per name: a large folder takes
  // over a hundred thousand comparisons, too many to build both keys in each.
  std::sort(entries.begin(), entries.end(), [](const TEntry &a, const TEntry &b) {
    return a.IsDir != b.IsDir ? a.IsDir : a.Key.compare(b.Key) < 0;
  });
  nodes.reserve(nodes.size() + qsizetype(entries.size()));
  for (const TEntry &entry : std::as_const(entries)) {
    auto *node = new QTreeWidgetItem({entry.Name});
    SetProjectFile(node, {entry.Path, !entry.IsDir, false});
    if (entry.IsDir) {
      node->setIcon(0, CachedIcon(QStringLiteral("folder"), entry.Path, true));
      // A folder gets no children yet. The forced indicator is what lets the user expand it, and
      // the expansion then reads its content.
      node->setChildIndicatorPolicy(FolderHasEntries(entry.Path) ? QTreeWidgetItem::ShowIndicator
                                                                 : QTreeWidgetItem::DontShowIndicatorWhenChildless);
    } else {
      node->setIcon(0, CachedIcon(QFileInfo(entry.Name).suffix().toLower(), entry.Path, false));
    }
    nodes << node;
  }
}

void TProjectTree::AddProjectExtraFileNodes(QList<QTreeWidgetItem *> &nodes) {
  for (const QString &file : FInfo.Files) {
    auto *node = new QTreeWidgetItem({QFileInfo(file).fileName()});
    // Both flags are set: the node is a file, and it comes from the project's list, not from the
    // folder listing.
    SetProjectFile(node, {file, true, true});
    const QIcon icon = FIconProvider.icon(QFileInfo(file));
    node->setIcon(0, icon.isNull() ? FFallbackIcon : icon);
    nodes << node;
  }
}

// Notes the expanded descendants by path, which stays valid when the nodes are deleted; `node`
// itself is not noted.
void TProjectTree::RememberExpanded(QTreeWidgetItem *node, QSet<QString> &expanded) const {
  for (int i = 0; i < node->childCount(); ++i) {
    QTreeWidgetItem *child = node->child(i);
    if (child->isExpanded())
      if (const std::optional<TProjectFile> file = ProjectFileOf(child))
        expanded << file->Path;
    RememberExpanded(child, expanded);
  }
}

void TProjectTree::FillNode(QTreeWidgetItem *node) {
  // The old children are detached and deleted before the folder is read, so a refill never shows
  // an entry twice. This also leaves a file node or one without a record childless.
  qDeleteAll(node->takeChildren());
  const std::optional<TProjectFile> file = ProjectFileOf(node);
  if (!file || file->IsFile)
    return;
  QList<QTreeWidgetItem *> children;
  AddProjectFolderNodes(WithFolderSlash(file->Path), children);
  node->addChildren(children);
}

void TProjectTree::ReexpandProjectNodes(QTreeWidgetItem *node, const QSet<QString> &expanded) {
  const int count = node ? node->childCount() : FTree->topLevelItemCount();
  for (int i = count - 1; i >= 0; --i) {
    QTreeWidgetItem *child = node ? node->child(i) : FTree->topLevelItem(i);
    const std::optional<TProjectFile> file = ProjectFileOf(child);
    if (!file || file->IsFile || !expanded.contains(file->Path))
      continue;
    // The child has to be filled before the recursion, because its own subfolders exist only from
    // then on. With "/p/a" and "/p/a/b" noted, filling "a" creates the node "b", which the next
    // level then finds and expands.
    FillNode(child);
    child->setExpanded(true);
    ReexpandProjectNodes(child, expanded);
  }
}

void TProjectTree::RebuildProjectTree(QTreeWidgetItem *node) {
  if (!FInfo.Open)
    return;
  ++FRebuildCount;
  // Stays set until the noted folders are expanded again, so the itemExpanded handler ignores
  // those expansions.
  FFilling = true;
  QSet<QString> expanded;
  FTree->setUpdatesEnabled(false);
  if (node) {
    RememberExpanded(node, expanded);
    FillNode(node);
  } else {
    FProjectIconCache.clear();
    RememberExpanded(FTree->invisibleRootItem(), expanded);
    FTree->clear();
    QList<QTreeWidgetItem *> nodes;
    AddProjectFolderNodes(FInfo.FilesDir, nodes);
    AddProjectExtraFileNodes(nodes);
    // Merges the extra files among the working folder's files. Being stable, it keeps the working
    // folder's entry first when two captions compare equal.
    std::stable_sort(nodes.begin(), nodes.end(), &TProjectTree::NodeLess);
    FTree->addTopLevelItems(nodes);
  }
  ReexpandProjectNodes(node, expanded);
  FTree->setUpdatesEnabled(true);
  FFilling = false;
  // Has to follow the expansion, since UpdateWatches decides by isExpanded which folders to watch.
  if (FWatching)
    UpdateWatches();
}

void TProjectTree::Clear() {
  SetWatching(false);
  FTree->clear();
  FProjectIconCache.clear();
}

QTreeWidgetItem *TProjectTree::FolderNode(const QString &folder) const {
  QList<QTreeWidgetItem *> pending;
  for (int i = 0; i < FTree->topLevelItemCount(); ++i)
    pending << FTree->topLevelItem(i);
  while (!pending.isEmpty()) {
    QTreeWidgetItem *node = pending.takeFirst();
    // The search runs level by level and matches the spelling with a slash at the end, the same
    // form UpdateWatches uses for its keys.
    const std::optional<TProjectFile> file = ProjectFileOf(node);
    if (file && !file->IsFile && WithFolderSlash(file->Path) == folder)
      return node;
    for (int i = 0; i < node->childCount(); ++i)
      pending << node->child(i);
  }
  return nullptr;
}

void TProjectTree::ChangeNotify(const QString &folder) {
  // Notices arrive through a queued call, so one may still come in after watching was switched
  // off.
  if (!FWatching)
    return;
  if (folder == FInfo.FilesDir) {
    RebuildProjectTree();
    return;
  }
  // The folder's node may have gone since the notice was queued; then there is nothing to rebuild.
  if (QTreeWidgetItem *node = FolderNode(folder))
    RebuildProjectTree(node);
}

void TProjectTree::SetWatching(bool on) {
  FWatching = on && FInfo.Open && QFileInfo(FInfo.FilesDir).isDir();
  if (FWatching)
    UpdateWatches();
  else
    StopWatches();
}

// The working folder and every expanded folder: only their listings are on screen,
// and a collapsed folder is read anew when it is expanded.
void TProjectTree::UpdateWatches() {
  QSet<QString> wanted{FInfo.FilesDir};
  QList<QTreeWidgetItem *> pending;
  for (int i = 0; i < FTree->topLevelItemCount(); ++i)
    pending << FTree->topLevelItem(i);
  while (!pending.isEmpty()) {
    QTreeWidgetItem *node = pending.takeFirst();
    const std::optional<TProjectFile> file = ProjectFileOf(node);
    // A collapsed folder ends the descent, so an expanded folder below it is not watched either.
    if (!file || file->IsFile || !node->isExpanded())
      continue;
    wanted << WithFolderSlash(file->Path);
    for (int i = 0; i < node->childCount(); ++i)
      pending << node->child(i);
  }
  for (auto it = FWatches.begin(); it != FWatches.end();) {
    if (wanted.contains(it.key())) {
      ++it;
      continue;
    }
    // The watch is released before its entry goes, as the hash holds the pointer used here; erase
    // returns the next valid iterator.
    it.value()->Release();
    it = FWatches.erase(it);
  }
  for (const QString &folder : std::as_const(wanted)) {
    if (FWatches.contains(folder))
      continue;
    auto *watch = new TShellChangeNotifier(this);
    // Every expanded folder has a watch of its own, so a notice names exactly one folder to
    // rebuild.
    watch->SetWatchSubTree(false);
    watch->SetNotifyFilters(nfFileNameChange | nfDirNameChange);
    watch->SetRoot(folder);
    // Handled after the read, as the notifier may be released by the rebuild it starts.
    watch->SetOnChange([this, folder] { QMetaObject::invokeMethod(this, [this, folder] { ChangeNotify(folder); }, Qt::QueuedConnection); });
    FWatches.insert(folder, watch);
  }
}

void TProjectTree::StopWatches() {
  for (TShellChangeNotifier *watch : std::as_const(FWatches))
    watch->Release();
  FWatches.clear();
}
