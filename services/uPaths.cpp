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

#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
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

// Copies one file's bytes and permissions. The bytes reach the disk later (see SyncFirstRunCopy).
bool CopyFileContents(const QString &from, const QString &to) {
  QFile source(from);
  QFile target(to);
  if (!source.open(QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly | QIODevice::NewOnly))
    return false;
  char buffer[64 * 1024];
  for (qint64 read; (read = source.read(buffer, sizeof buffer)) != 0;)
    if (read < 0 || target.write(buffer, read) != read)
      return false;
  if (!target.flush() || !target.setPermissions(source.permissions()))
    return false;
  // Starts the writing without waiting for it.
  sync_file_range(target.handle(), 0, 0, SYNC_FILE_RANGE_WRITE);
  return true;
}

// Lies in the data folder from the first run's copy until the copy is known to be on the disk.
const QString kUnsyncedCopyMarker = QStringLiteral(".first-run-copy-unsynced");

bool SyncPath(const std::string &path) {
  const int handle = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  const bool synced = handle >= 0 && ::fdatasync(handle) == 0;
  if (handle >= 0)
    ::close(handle);
  return synced;
}

// Waits, on a thread of its own, until the copied files and the data folder's entry are on the
// disk, then takes the marker away. Waiting for the disk on the start's way would keep the first
// window waiting, one disk commit per file. Until the marker is gone a crash may leave the copy
// with empty files; the next start copies those again (CompleteFirstRunCopy).
void SyncFirstRunCopy(const QString &dataFolder, const QStringList &files) {
  std::vector<std::string> paths;
  for (const QString &file : files)
    paths.push_back(QFile::encodeName(file).toStdString());
  const std::string folder = QFile::encodeName(dataFolder).toStdString();
  const std::string parent = QFile::encodeName(QFileInfo(dataFolder).absolutePath()).toStdString();
  const std::string marker = QFile::encodeName(dataFolder + QLatin1Char('/') + kUnsyncedCopyMarker).toStdString();
  std::thread([paths = std::move(paths), folder, parent, marker] {
    for (const std::string &path : paths)
      if (!SyncPath(path))
        return;
    if (!SyncPath(parent) || ::unlink(marker.c_str()) != 0)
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
