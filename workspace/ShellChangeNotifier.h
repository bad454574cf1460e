// Folder change watcher: tells a shell list that names in its folder changed.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QSocketNotifier;

// Kinds of change a notifier reports.
enum TNotifyFilter {
  nfFileNameChange = 0x01,
  nfDirNameChange = 0x02,
  nfAttributeChange = 0x04,
  nfSizeChange = 0x08,
  nfWriteChange = 0x10,
  nfSecurityChange = 0x100,
};
using TNotifyFilters = int;

// Watches one folder through inotify on the GUI thread; the shell list makes a
// new one for every folder it shows and drops it with Release().
class TShellChangeNotifier : public QObject {
public:
  explicit TShellChangeNotifier(QObject *owner = nullptr);
  ~TShellChangeNotifier() override;

  QString Root() const { return FRoot; }
  void SetRoot(const QString &value);
  // Only the folder itself is ever watched: inotify has no sub-tree mode, and
  // the shell list switches it off anyway.
  bool WatchSubTree() const { return FWatchSubTree; }
  void SetWatchSubTree(bool value);
  TNotifyFilters NotifyFilters() const { return FNotifyFilters; }
  void SetNotifyFilters(TNotifyFilters value);

  // Called once per batch of changes read; assigning it starts the watch.
  void SetOnChange(std::function<void()> handler);
  bool IsWatching() const { return FFd >= 0; }

  // Stops watching and deletes the notifier once control is back in the event
  // loop, so it may be called from inside the notifier's own OnChange.
  void Release();

private:
  void StartWatch();
  void StopWatch();
  void ReadEvents();

  QString FRoot = QStringLiteral("/");
  bool FWatchSubTree = true;
  TNotifyFilters FNotifyFilters = nfFileNameChange | nfDirNameChange;
  std::function<void()> OnChange;
  int FFd = -1;
  QSocketNotifier *FReader = nullptr;
};
