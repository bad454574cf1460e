// The decisions of the browser preview command that need no window: start file, PHP or not, the temporary page.
#include "webtools/uBrowserPreviewCommand.h"

#include "services/FileHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// Answers the questions a preview raises before a window is needed, using only its arguments and
// the disk. PreviewStartFile may replace the document by the project's start file, with
// PathInsideFolder as one of its two tests of membership. WritePreviewPage creates the temporary
// page and leaves the filling to a function such as WriteBytesInto.
bool PathInsideFolder(const QString &path, const QString &folder) {
  if (folder.trimmed().isEmpty() || path.isEmpty())
    return false;
  QString base = QDir::cleanPath(QDir::fromNativeSeparators(folder));
  // The closing slash keeps "/p/site2/a.htm" from counting as inside "/p/site".
  if (!base.endsWith(QLatin1Char('/')))
    base += QLatin1Char('/');
  return QDir::cleanPath(QDir::fromNativeSeparators(path)).startsWith(base);
}

QString PreviewStartFile(const TPreviewProject &project, const QString &documentName) {
  if (!project.Open || !project.UseStartFile || project.StartFile.isEmpty())
    return QString();
  if (!QFileInfo(project.StartFile).isFile() || IsFileLockedForReading(project.StartFile))
    return QString();
  const bool member = project.Files.contains(documentName) || PathInsideFolder(documentName, project.FilesDir);
  return member ? project.StartFile : QString();
}

bool PreviewTextIsPhp(const QString &text) {
  // A broad test: "<?xml" or the mere word "PHP" in the text is enough.
  return text.contains(QLatin1String("<?")) || text.contains(QLatin1String("php"), Qt::CaseInsensitive);
}

bool WriteBytesInto(const QString &path, const QByteArray &bytes) {
  QFile file(path);
  // A short write or a failed flush counts as failure, so WritePreviewPage removes the file and
  // tries its next folder.
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() && file.flush();
}

QString WritePreviewPage(const QString &folder, const QString &fallback,
                         const std::function<bool(const QString &path)> &write) {
  for (const QString &place : {folder, fallback}) {
    const QString path = CreateTempFileName(place, QStringLiteral("htm"));
    if (path.isEmpty())
      continue;
    // Other users must not read a page that may hold the output of private code.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    if (write(path)) {
      // Set again because the function may have replaced the file.
      QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
      return path;
    }
    QFile::remove(path);
  }
  return QString();
}
