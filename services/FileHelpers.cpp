// File helpers: names, sizes, times, locks, temporary files and transfer types.
#include "services/FileHelpers.h"

#include "services/uPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

// Independent helpers that ask the file system afresh on each call and report failure through the
// return value: -1, false or an empty name.
bool SameFileName(const QString &a, const QString &b) { return a == b; }

QString ExpandPathFromProgramDir(const QString &path) {
  QString p = path;
  // Backslashes are turned first, so a path such as "data\x.ini" is split into folders on this
  // platform too.
  p.replace(QLatin1Char('\\'), QLatin1Char('/'));
  if (p.isEmpty() || QDir::isAbsolutePath(p))
    return p;
  return QDir::cleanPath(QDir(ProgramDir()).absoluteFilePath(p));
}

int64_t GetFileSize64(const QString &path) {
  const QFileInfo info(path);
  if (!info.exists())
    return -1;
  return info.isDir() ? 0 : info.size();
}

bool GetFileTimes(const QString &path, QDateTime &created, QDateTime &accessed, QDateTime &written) {
  QFile file(path);
  // Opening only tests that the file can be read; on failure the three times stay untouched.
  if (!file.open(QIODevice::ReadOnly))
    return false;
  const QFileInfo info(path);
  written = info.lastModified();
  accessed = info.lastRead();
  // Some file systems record no birth time; the metadata change time stands in.
  created = info.birthTime().isValid() ? info.birthTime() : info.metadataChangeTime();
  return written.isValid() && accessed.isValid() && created.isValid();
}

QString CreateTempFileName(const QString &folder, const QString &extension) {
  QString dir = folder;
  if (!dir.endsWith(QLatin1Char('/')))
    dir += QLatin1Char('/');
  qint64 tick = QDateTime::currentMSecsSinceEpoch();
  for (int attempt = 0; attempt < 1000; ++attempt, ++tick) {
    const QString name = dir + QStringLiteral("halvetra_morvanti_%1.%2").arg(tick).arg(extension);
    QFile file(name);
    // NewOnly makes the check and the creation one step. If the name is taken, the next attempt
    // uses tick + 1.
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
      return name;
    // Without the folder no further attempt can succeed.
    if (!QFileInfo(dir).isDir())
      break;
  }
  return QString();
}

bool IsFileLockedForWriting(const QString &path) {
  // Needed because opening with ReadWrite would create a missing file.
  if (!QFileInfo::exists(path))
    return false;
  QFile file(path);
  // Any failed opening counts as locked, missing write permission included.
  return !file.open(QIODevice::ReadWrite);
}

bool IsFileLockedForReading(const QString &path) {
  if (!QFileInfo::exists(path))
    return false;
  QFile file(path);
  return !file.open(QIODevice::ReadOnly);
}

QString GetFileVersionString(const QString &fileName) {
  const QString self = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
  // Canonical paths resolve symbolic links, so a link to the executable matches too.
  if (!self.isEmpty() && QFileInfo(fileName).canonicalFilePath() == QFileInfo(self).canonicalFilePath())
    return ProgramVersion();
  return QStringLiteral("-");
}

bool IsBinaryTransferFile(const QString &fileName) {
  static const QStringList kText = {"txt", "html", "htm", "xhtml", "xml", "php4", "php",
                                    "php3", "phtml", "sql", "js", "css", "ini"};
  // Dots in folder names must not count: "a.b/readme" has no extension and is binary.
  const QString name = QFileInfo(fileName).fileName();
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  if (dot < 0)
    return true;
  return !kText.contains(name.mid(dot + 1).toLower());
}
