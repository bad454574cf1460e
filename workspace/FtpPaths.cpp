// Texts and paths of the FTP explorer: web addresses, safe local names, the quick upload's folder, progress texts.
#include "workspace/FtpPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>

QString FtpFileUrl(const QString &domain, const QString &currentDir, const QString &startFolder,
                   const QString &name) {
  QString folder = currentDir;
  if (!startFolder.isEmpty()) {
    const int at = folder.indexOf(startFolder, 0, Qt::CaseInsensitive);
    if (at >= 0)
      folder.remove(at, startFolder.size());
  }
  QString path = QLatin1Char('/') + folder + QLatin1Char('/') + name;
  // Twice, as a run of three slashes leaves one pair after the first pass.
  for (int pass = 0; pass < 2; ++pass)
    path.replace(QLatin1String("//"), QLatin1String("/"));
  QString site = domain;
  if (site.endsWith(QLatin1Char('/')))
    site.chop(1);
  return site + path;
}

bool IsSafeLocalName(const QString &name) {
  return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
         !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

QString QuickUploadFolder(const QString &localDir, const QString &startFolder, const QString &documentPath) {
  if (localDir.trimmed().isEmpty())
    return QString();
  // The local folder has no trailing separator, so the path starts with the folder's own name.
  const QString rel = QDir(QFileInfo(localDir).path()).relativeFilePath(documentPath);
  if (rel.trimmed().isEmpty() || rel.size() <= 2 || rel[0] == QLatin1Char('.') || rel[1] == QLatin1Char('.'))
    return QString();
  const int slash = rel.lastIndexOf(QLatin1Char('/'));
  const QString dir = rel.left(slash + 1);
  QString remote = startFolder.isEmpty() ? QLatin1Char('/') + dir
                                         : QLatin1Char('/') + startFolder + QLatin1Char('/') + dir;
  return remote.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

QString FtpRemainingText(qint64 maximum, qint64 count, double speedKb) {
  qint64 remaining = 0;
  if (speedKb > 0)
    remaining = qint64(double(maximum - count) / 1024.0 / speedKb);
  remaining = std::max<qint64>(0, remaining);
  return QString::asprintf("%.2lld:%.2lld:%.2lld", remaining / 3600, remaining / 60 % 60, remaining % 60);
}

QString FtpSpeedText(double speedKb) {
  QLocale locale;
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  QString text = locale.toString(speedKb, 'f', 2);
  // At least three integer digits; the two decimals and their separator make the last three characters.
  while (text.size() < 6)
    text.prepend(QLatin1Char('0'));
  return text + QStringLiteral(" KB/s");
}
