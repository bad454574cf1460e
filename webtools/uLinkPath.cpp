// Paths of link targets as pages write them: relative to a document, and the folder a target is chosen in.
#include "webtools/uLinkPath.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

QStringList Folders(const QString &cleanedFolder) { return cleanedFolder.split(u'/', Qt::SkipEmptyParts); }

}  // namespace

QString RelativeLinkPath(const QString &documentFile, const QString &target) {
  if (documentFile.isEmpty())
    return QDir::cleanPath(QFileInfo(target).absoluteFilePath());
  return RelativeLinkPathFromFolder(QFileInfo(documentFile).absolutePath(), target);
}

QString RelativeLinkPathFromFolder(const QString &folder, const QString &target) {
  const QString fullTarget = QDir::cleanPath(QFileInfo(target).absoluteFilePath());
  const QStringList from = Folders(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
  const QFileInfo targetInfo(fullTarget);
  const QStringList to = Folders(QDir::cleanPath(targetInfo.absolutePath()));
  int common = 0;
  while (common < from.size() && common < to.size() && from[common] == to[common])
    ++common;
  QString result;
  for (int i = common; i < from.size(); ++i)
    result += QStringLiteral("../");
  for (int i = common; i < to.size(); ++i)
    result += to[i] + u'/';
  return result + targetInfo.fileName();
}

QString LinkStartFolder(const QString &documentFile, bool projectOpen, const QString &projectFilesDir,
                        const QString &explorerFolder) {
  if (!documentFile.isEmpty()) {
    const QString folder = QFileInfo(documentFile).absolutePath();
    if (QFileInfo(folder).isDir())
      return folder;
  }
  if (projectOpen)
    return projectFilesDir;
  if (explorerFolder.isEmpty() || explorerFolder.endsWith(u'/'))
    return explorerFolder;
  return explorerFolder + u'/';
}
