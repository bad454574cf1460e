// Writing a ZIP archive through the library halvetra_zip, loaded on the first archive written.
#include "platform/zip/ZipWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <dlfcn.h>

std::function<bool(const QString &archive)> TZipWriter::FaultHook;

namespace {

// The folder this library was loaded from, where the ZIP library is built beside it.
QString OwnFolder() {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<const void *>(&OwnFolder), &info) || !info.dli_fname)
    return QCoreApplication::applicationDirPath();
  return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

// The ZIP library's entry, loaded when it is first needed; on failure null and the reason.
TWriteZip ZipLibraryEntry(QString *error) {
  static TWriteZip entry = nullptr;
  if (entry)
    return entry;
  QLibrary library(QDir(OwnFolder()).filePath(QStringLiteral("halvetra_zip")));
  library.setLoadHints(QLibrary::PreventUnloadHint);
  if (library.load())
    entry = reinterpret_cast<TWriteZip>(library.resolve(kZipLibraryEntry));
  if (!entry) {
    if (error)
      *error = library.errorString();
    library.unload();
  }
  return entry;
}

}  // namespace

bool TZipWriter::Write(const QString &archive, const QList<TZipEntry> &entries, QString *error) {
  QString why;
  const TWriteZip write = ZipLibraryEntry(&why);
  if (!write) {
    if (error)
      *error = QStringLiteral("Die ZIP-Komponente konnte nicht geladen werden: ") + why;
    return false;
  }
  return write(archive, entries, Level, OnProgress, FaultHook, error);
}
