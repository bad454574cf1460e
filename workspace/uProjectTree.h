// The project tree: the working folder's files and the extra files, filled lazily and kept current by a watcher.
#pragma once

#include <QFileIconProvider>
#include <QHash>
#include <QIcon>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>

class QTreeWidget;
class QTreeWidgetItem;
class TShellChangeNotifier;
struct TProjectInfo;

// Fills `treeViewProject` from the open project. A folder node shows an
// expander when it holds anything and reads its folder anew on every expansion.
class TProjectTree : public QObject {
  Q_OBJECT
public:
  TProjectTree(QTreeWidget *tree, const TProjectInfo &info, QIcon fallbackIcon);
  ~TProjectTree() override;

  // Rebuilds the children of `node`, or the whole tree (icon cache included) for none;
  // expanded folders stay expanded.
  void RebuildProjectTree(QTreeWidgetItem *node = nullptr);
  // Deletes every node and stops watching.
  void Clear();
  // Our own commands switch the watcher off while they change files, then rebuild themselves.
  void SetWatching(bool on);
  bool Watching() const { return FWatching; }
  // How many rebuilds ran; the watcher and the commands must not double them.
  int RebuildCount() const { return FRebuildCount; }
  // Folder before file, then natural order of the captions.
  static bool NodeLess(const QTreeWidgetItem *a, const QTreeWidgetItem *b);
  // True when the folder holds any entry.
  static bool FolderHasEntries(const QString &folder);

private:
  void AddProjectFolderNodes(const QString &folder, QList<QTreeWidgetItem *> &nodes);
  void AddProjectExtraFileNodes(QList<QTreeWidgetItem *> &nodes);
  void ReexpandProjectNodes(QTreeWidgetItem *node, const QSet<QString> &expanded);
  void FillNode(QTreeWidgetItem *node);
  void RememberExpanded(QTreeWidgetItem *node, QSet<QString> &expanded) const;
  QIcon CachedIcon(const QString &key, const QString &path, bool folder);
  void ChangeNotify(const QString &folder);
  void UpdateWatches();
  void StopWatches();
  QTreeWidgetItem *FolderNode(const QString &folder) const;

  QTreeWidget *FTree;
  const TProjectInfo &FInfo;
  QIcon FFallbackIcon;
  QFileIconProvider FIconProvider;
  QHash<QString, QIcon> FProjectIconCache;
  QHash<QString, TShellChangeNotifier *> FWatches;  // folder with "/" → its watch
  bool FWatching = false;
  bool FFilling = false;
  int FRebuildCount = 0;
};
