// Moving files to the desktop's trash.
#include "platform/shell/Trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// The home trash under the data folder, or a trash at the top of a mount
// (".Trash-<uid>" or ".Trash/<uid>").
bool IsTrashFolder(const QString &folder, const QString &dataHome) {
  const QFileInfo info(folder);
  if (QDir::cleanPath(info.absoluteFilePath()) == QDir::cleanPath(dataHome + QStringLiteral("/Trash")))
    return true;
  return info.fileName().startsWith(QLatin1String(".Trash-")) ||
         QFileInfo(info.absolutePath()).fileName() == QLatin1String(".Trash");
}

bool Fail(QString *error, const QString &text) {
  if (error)
    *error = text;
  return false;
}

}  // namespace

bool MoveFileToTrash(const QString &fileName, QString *error) {
  const QFileInfo source(fileName);
  if (!source.exists() && !source.isSymLink())
    return Fail(error, QStringLiteral("'%1' does not exist").arg(fileName));
  // Without the data folder, some Qt versions report success and leave the
  // file in a "files" folder below the current one.
  const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (dataHome.isEmpty() || !QDir().mkpath(dataHome))
    return Fail(error, QStringLiteral("there is no data folder for the trash"));
  QString pathInTrash;
  if (!QFile::moveToTrash(fileName, &pathInTrash))
    return Fail(error, QStringLiteral("'%1' could not be moved to the trash").arg(fileName));
  const QFileInfo landed(pathInTrash);
  const QFileInfo files(landed.absolutePath());
  if (landed.exists() && files.fileName() == QLatin1String("files") && IsTrashFolder(files.absolutePath(), dataHome))
    return true;
  // Not a trash: put the file back.
  if (landed.exists() && !QFileInfo::exists(fileName))
    QFile::rename(pathInTrash, fileName);
  return Fail(error, QStringLiteral("the file did not reach the trash"));
}
