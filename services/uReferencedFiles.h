// Copies of the files a document references, made when the document is saved together with them under a new name.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// What one copy pass did.
struct TReferencedFilesCopy {
  QStringList Copied;   // the files written
  QStringList Skipped;  // references, as written, that lead outside the document's folder
  QStringList Failed;   // the files that could not be written
};

// Copies every referenced file from the folder of `oldFile` to the folder of
// `newFile`, each into the reference's own relative folder (created with its
// missing parents). A document must not choose where files are written: an
// absolute reference, or one that leads outside the old folder, is skipped and
// listed. A reference that names no file, or names `oldFile`, is passed over.
// `overwrite` is asked before an existing file is replaced; false keeps it.
TReferencedFilesCopy CopyReferencedFiles(const QStringList &references, const QString &oldFile,
                                         const QString &newFile,
                                         const std::function<bool(const QString &target)> &overwrite);
