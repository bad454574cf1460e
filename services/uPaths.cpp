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

bool CopyFolderTree(const QString &from, const QString &to, QString *error) {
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
    } else if (!QFile::copy(path, target)) {
      return fail(QStringLiteral("cannot copy %1 to %2").arg(path, target));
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
  if (!CopyFolderTree(ProgramDir() + QStringLiteral("originals"), temporary, error)) {
    QDir(temporary).removeRecursively();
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
  return true;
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
