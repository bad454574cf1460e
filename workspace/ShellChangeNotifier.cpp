// Folder change watcher on inotify, read by a socket notifier on the GUI thread.
#include "workspace/ShellChangeNotifier.h"

#include <QFile>
#include <QSocketNotifier>

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>

namespace {

constexpr uint32_t kNameEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;

uint32_t InotifyMask(TNotifyFilters filters) {
  uint32_t mask = 0;
  if (filters & (nfFileNameChange | nfDirNameChange))
    mask |= kNameEvents;
  if (filters & (nfAttributeChange | nfSecurityChange))
    mask |= IN_ATTRIB;
  if (filters & (nfSizeChange | nfWriteChange))
    mask |= IN_MODIFY | IN_CLOSE_WRITE;
  return mask;
}

// Name events carry IN_ISDIR, so a filter for one kind of name can skip the other.
bool Wanted(uint32_t eventMask, TNotifyFilters filters) {
  if (eventMask & kNameEvents) {
    const bool dir = eventMask & IN_ISDIR;
    return (filters & (dir ? nfDirNameChange : nfFileNameChange)) != 0;
  }
  if (eventMask & IN_ATTRIB)
    return (filters & (nfAttributeChange | nfSecurityChange)) != 0;
  if (eventMask & (IN_MODIFY | IN_CLOSE_WRITE))
    return (filters & (nfSizeChange | nfWriteChange)) != 0;
  return false;
}

}  // namespace

TShellChangeNotifier::TShellChangeNotifier(QObject *owner) : QObject(owner) {}

TShellChangeNotifier::~TShellChangeNotifier() { StopWatch(); }

void TShellChangeNotifier::SetRoot(const QString &value) {
  if (value == FRoot)
    return;
  FRoot = value;
  if (OnChange)
    StartWatch();
}

void TShellChangeNotifier::SetWatchSubTree(bool value) {
  FWatchSubTree = value;
  if (OnChange)
    StartWatch();
}

void TShellChangeNotifier::SetNotifyFilters(TNotifyFilters value) {
  FNotifyFilters = value;
  if (OnChange)
    StartWatch();
}

void TShellChangeNotifier::SetOnChange(std::function<void()> handler) {
  const bool wasWatching = static_cast<bool>(OnChange);
  OnChange = std::move(handler);
  if (OnChange && !wasWatching)
    StartWatch();
  else if (!OnChange)
    StopWatch();
}

void TShellChangeNotifier::Release() {
  OnChange = nullptr;
  StopWatch();
  deleteLater();
}

void TShellChangeNotifier::StartWatch() {
  StopWatch();
  // A folder that cannot be watched (a removed drive, the computer folder)
  // simply leaves the list without automatic refresh.
  const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd < 0)
    return;
  if (inotify_add_watch(fd, QFile::encodeName(FRoot).constData(), InotifyMask(FNotifyFilters) | IN_ONLYDIR) < 0) {
    ::close(fd);
    return;
  }
  FFd = fd;
  FReader = new QSocketNotifier(FFd, QSocketNotifier::Read, this);
  connect(FReader, &QSocketNotifier::activated, this, [this] { ReadEvents(); });
}

void TShellChangeNotifier::StopWatch() {
  delete FReader;
  FReader = nullptr;
  if (FFd >= 0)
    ::close(FFd);
  FFd = -1;
}

void TShellChangeNotifier::ReadEvents() {
  alignas(inotify_event) char buffer[8192];
  bool changed = false, gone = false;
  for (;;) {
    const ssize_t length = ::read(FFd, buffer, sizeof buffer);
    if (length <= 0) {
      if (length < 0 && errno == EINTR)
        continue;
      break;
    }
    for (ssize_t offset = 0; offset < length;) {
      const auto *event = reinterpret_cast<const inotify_event *>(buffer + offset);
      if (event->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF))
        gone = true;
      else if (Wanted(event->mask, FNotifyFilters))
        changed = true;
      offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  if (gone)
    StopWatch();
  if (changed && OnChange) {
    // The handler may release this notifier (which clears OnChange): call a
    // copy. The object itself stays until the event loop runs again.
    const std::function<void()> handler = OnChange;
    handler();
  }
}
