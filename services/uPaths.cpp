// The program's global paths: ProgramDir, UserDataDir, ProgramVersion, and the first-run copy.
#include "services/uPaths.h"

#include "platform/text/ProgramFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString &ProgramDirValue() {
  static QString value;
  return value;
}

QString &UserDataDirValue() {
  static QString value;
  return value;
}

QString WithSlash(QString dir) {
  dir = QDir::cleanPath(dir);
  if (!dir.endsWith(QLatin1Char('/')))
    dir += QLatin1Char('/');
  return dir;
}

QString Relative(const QString &relative) {
  QString path = relative;
  path.replace(QLatin1Char('\\'), QLatin1Char('/'));
  while (path.startsWith(QLatin1Char('/')))
    path.remove(0, 1);
  return path;
}

}  // namespace

QString ProgramDir() {
  if (ProgramDirValue().isEmpty() && QCoreApplication::instance())
    ProgramDirValue() = WithSlash(QCoreApplication::applicationDirPath());
  return ProgramDirValue();
}

QString DefaultUserDataDir() {
  return WithSlash(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                   QStringLiteral("/Halvetra - Morvanti"));
}

QString UserDataDir() {
  if (UserDataDirValue().isEmpty())
    UserDataDirValue() = DefaultUserDataDir();
  return UserDataDirValue();
}

QString ProgramVersion() { return QStringLiteral(HV_VERSION); }

void SetProgramDir(const QString &dir) { ProgramDirValue() = WithSlash(dir); }

void SetUserDataDir(const QString &dir) { UserDataDirValue() = WithSlash(dir); }

QString UserDataPath(const QString &relative) { return UserDataDir() + Relative(relative); }

QString ProgramPath(const QString &relative) { return ProgramDir() + Relative(relative); }

namespace {

// Copies `size` bytes from `in` to `out` inside the kernel; where the file systems cannot, through
// a buffer. False on a read or write error.
bool CopyBytes(int in, int out, off_t size) {
  off_t done = 0;
  while (done < size) {
    const ssize_t sent = ::sendfile(out, in, nullptr, size_t(size - done));
    if (sent > 0) {
      done += sent;
    } else if (sent == 0) {
      return true;  // the file ended early
    } else if (errno != EINTR) {
      if (done > 0 || (errno != EINVAL && errno != ENOSYS))
        return false;
      break;
    }
  }
  if (done >= size)
    return true;
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t read = ::read(in, buffer, sizeof buffer);
    if (read == 0)
      return true;
    if (read < 0) {
      if (errno == EINTR)
        continue;
      return false;
    }
    for (ssize_t written = 0; written < read;) {
      const ssize_t step = ::write(out, buffer + written, size_t(read - written));
      if (step < 0 && errno != EINTR)
        return false;
      written += std::max<ssize_t>(step, 0);
    }
  }
}

// Copies one file's bytes and permission bits; never writes over an existing file. The first
// run copies some seventy files on the way to the first window, so each costs only a few calls:
// the source's mode and size come from the open file, the bytes are not passed through the
// program, and the bytes reach the disk later (see SyncFirstRunCopy).
bool CopyFileContents(const QString &from, const QString &to) {
  const int in = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC);
  if (in < 0)
    return false;
  struct stat source;
  int out = -1;
  bool copied = ::fstat(in, &source) == 0 && S_ISREG(source.st_mode) &&
                (out = ::open(QFile::encodeName(to).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600)) >= 0 &&
                CopyBytes(in, out, source.st_size) && ::fchmod(out, source.st_mode & 0777) == 0;
  ::close(in);
  if (out >= 0 && ::close(out) != 0)
    copied = false;
  return copied;
}

// Lies in the data folder from the first run's copy until the copy is known to be on the disk.
constexpr QLatin1StringView kUnsyncedCopyMarker{".first-run-copy-unsynced"};

bool SyncPath(const std::string &path) {
  const int handle = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  const bool synced = handle >= 0 && ::fdatasync(handle) == 0;
  if (handle >= 0)
    ::close(handle);
  return synced;
}

// Waits, on a thread of its own, until the copied files and the data folder's entry are on the
// disk, then takes the marker away. Waiting for the disk on the start's way would keep the first
// window waiting. The writing of every file is started before the first wait, so that the disk
// commits them together instead of once per file. Until the marker is gone a crash may leave
// the copy with empty files; the next start copies those again (CompleteFirstRunCopy).
void SyncFirstRunCopy(const QString &dataFolder, const QStringList &files) {
  std::vector<std::string> paths;
  for (const QString &file : files)
    paths.push_back(QFile::encodeName(file).toStdString());
  const std::string folder = QFile::encodeName(dataFolder).toStdString();
  const std::string parent = QFile::encodeName(QFileInfo(dataFolder).absolutePath()).toStdString();
  const std::string marker = QFile::encodeName(dataFolder + QLatin1Char('/') + kUnsyncedCopyMarker).toStdString();
  std::thread([paths = std::move(paths), folder, parent, marker] {
    std::vector<int> handles;
    bool opened = true;
    for (const std::string &path : paths) {
      const int handle = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
      if (handle < 0) {
        opened = false;
        break;
      }
      ::sync_file_range(handle, 0, 0, SYNC_FILE_RANGE_WRITE);
      handles.push_back(handle);
    }
    bool synced = opened;
    for (const int handle : handles) {
      synced = synced && ::fdatasync(handle) == 0;
      ::close(handle);
    }
    if (!synced || !SyncPath(parent) || ::unlink(marker.c_str()) != 0)
      return;
    SyncPath(folder);
  }).detach();
}

// The files of a tree below `from`, as paths relative to it.
QStringList FilesBelow(const QString &from) {
  QStringList files;
  const QDir source(from);
  QDirIterator it(from, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (it.hasNext())
    files << source.relativeFilePath(it.next());
  return files;
}

}  // namespace

bool CopyFolderTree(const QString &from, const QString &to, QString *error, QStringList *copied) {
  const auto fail = [&](const QString &why) {
    if (error)
      *error = why;
    return false;
  };
  const QDir source(from);
  if (!source.exists())
    return fail(QStringLiteral("%1 does not exist").arg(from));
  if (!QDir().mkpath(to))
    return fail(QStringLiteral("cannot create %1").arg(to));
  QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QFileInfo info = it.fileInfo();
    const QString target = to + QLatin1Char('/') + source.relativeFilePath(path);
    if (info.isDir() && !info.isSymLink()) {
      if (!QDir().mkpath(target))
        return fail(QStringLiteral("cannot create %1").arg(target));
    } else if (!CopyFileContents(path, target)) {
      return fail(QStringLiteral("cannot copy %1 to %2").arg(path, target));
    } else if (copied) {
      *copied << target;
    }
  }
  return true;
}

bool CopyOriginalsToDataFolder(QString *error) {
  QString target = UserDataDir();
  target.chop(1);
  const QString temporary = target + QStringLiteral(".incomplete-") +
                            QUuid::createUuid().toString(QUuid::Id128).left(8);
  QFileInfo parent(QFileInfo(target).absolutePath());
  if (!parent.exists())
    QDir().mkpath(parent.absoluteFilePath());
  QStringList copied;
  if (!CopyFolderTree(ProgramDir() + QStringLiteral("originals"), temporary, error, &copied) ||
      !QFile(temporary + QLatin1Char('/') + kUnsyncedCopyMarker).open(QIODevice::WriteOnly)) {
    QDir(temporary).removeRecursively();
    if (error && error->isEmpty())
      *error = QStringLiteral("cannot write into %1").arg(temporary);
    return false;
  }
  // Git keeps no empty folders, so the layout's folders are made here.
  for (const char *folder : {"data", "templates", "highlighters", "plugins/inactive", "tmp"})
    QDir().mkpath(temporary + QLatin1Char('/') + QLatin1String(folder));
  if (!QDir().rename(temporary, target)) {
    QDir(temporary).removeRecursively();
    if (error)
      *error = QStringLiteral("cannot rename %1 to %2").arg(temporary, target);
    return false;
  }
  for (QString &file : copied)
    file.replace(0, temporary.size(), target);
  SyncFirstRunCopy(target, copied);
  return true;
}

void CompleteFirstRunCopy() {
  QString folder = UserDataDir();
  folder.chop(1);
  if (!QFileInfo::exists(folder + QLatin1Char('/') + kUnsyncedCopyMarker))
    return;
  // The copy's bytes may have been lost on the way to the disk: a file that is missing or empty
  // where the shipped one is not is copied again.
  const QString originals = ProgramDir() + QStringLiteral("originals");
  QStringList files;
  for (const QString &relative : FilesBelow(originals)) {
    const QString shipped = originals + QLatin1Char('/') + relative;
    const QString copy = folder + QLatin1Char('/') + relative;
    const QFileInfo info(copy);
    if (!info.exists() || (info.size() == 0 && QFileInfo(shipped).size() > 0)) {
      QFile::remove(copy);
      QDir().mkpath(info.absolutePath());
      if (!CopyFileContents(shipped, copy))
        continue;
    }
    files << copy;
  }
  SyncFirstRunCopy(folder, files);
}

void RemoveStaleWriteTemporaries() {
  for (const char *folder : {"data", "highlighters", "templates"}) {
    QDirIterator it(UserDataPath(QLatin1String(folder)), QDir::Files | QDir::Hidden | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      it.next();
      if (IsAtomicWriteTemporaryName(it.fileName()))
        QFile::remove(it.filePath());
    }
  }
}
