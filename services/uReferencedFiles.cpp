// Copies of a document's referenced files into the folder it was saved to.
#include "services/uReferencedFiles.h"

#include "platform/text/ProgramFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

// Resolves each reference against the old document's folder, filters it and writes an accepted
// file to the same relative place below the new folder. A failed write is recorded and the loop
// goes on. Missing files, repeats and refused overwrites leave no entry in the result.
TReferencedFilesCopy CopyReferencedFiles(const QStringList &references, const QString &oldFile,
                                         const QString &newFile,
                                         const std::function<bool(const QString &target)> &overwrite) {
  TReferencedFilesCopy result;
  const QString oldFolder = QDir::cleanPath(QFileInfo(oldFile).absolutePath());
  const QString newFolder = QDir::cleanPath(QFileInfo(newFile).absolutePath());
  const QString source = QDir::cleanPath(QFileInfo(oldFile).absoluteFilePath());
  QSet<QString> seen;
  for (const QString &reference : references) {
    QString relative = reference;
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (relative.isEmpty())
      continue;
    // Cleaning resolves ".." first: in /a/doc, "../x.css" becomes /a/x.css and fails the prefix
    // test. "/x.css" becomes /a/doc/x.css and would pass, hence the separate test for absolute
    // paths.
    const QString resolved = QDir::cleanPath(oldFolder + QLatin1Char('/') + relative);
    // Inside means below the folder by whole path components, never a shared prefix of names.
    if (QDir::isAbsolutePath(relative) || !resolved.startsWith(oldFolder + QLatin1Char('/'))) {
      if (!result.Skipped.contains(reference))
        result.Skipped << reference;
      continue;
    }
    if (resolved == source || !QFileInfo(resolved).isFile() || seen.contains(resolved))
      continue;
    // Keyed by the resolved path, so "a.css" and "./a.css" are handled once.
    seen.insert(resolved);
    const QString inside = resolved.mid(oldFolder.size() + 1);
    const QString target = newFolder + QLatin1Char('/') + inside;
    if (target == resolved)
      continue;
    // Without a callback an existing file is kept.
    if (QFileInfo::exists(target) && !(overwrite && overwrite(target)))
      continue;
    QFile file(resolved);
    if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !file.open(QIODevice::ReadOnly) ||
        !WriteFileAtomic(target, file.readAll())) {
      result.Failed << target;
      continue;
    }
    result.Copied << target;
  }
  return result;
}
