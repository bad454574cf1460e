// Writing a ZIP archive through the library halvetra_zip, loaded on the first archive written.
#include "platform/zip/ZipWriter.h"

#include "platform/shell/OwnLibraries.h"

std::function<bool(const QString &archive)> TZipWriter::FaultHook;

namespace {

// The ZIP library's entry, loaded when it is first needed; on failure null and the reason.
TWriteZip ZipLibraryEntry(QString *error) {
  static TWriteZip entry = nullptr;
  if (!entry)
    entry = reinterpret_cast<TWriteZip>(OwnLibraryEntry(QStringLiteral("halvetra_zip"), kZipLibraryEntry, error));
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
