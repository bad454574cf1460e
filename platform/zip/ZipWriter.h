// Writing a ZIP archive from a list of files and folder entries, on libzip. libzip is bound in a
// library of its own (halvetra_zip), loaded when the first archive is written: a start that writes
// none does not load libzip and the cipher library it brings.
#pragma once

#include <QList>
#include <QString>

#include <functional>

// One entry of an archive: a folder entry (Name ends with "/") or a file read from SourcePath.
struct TZipEntry {
  QString Name;        // UTF-8 name inside the archive, "/" between components
  QString SourcePath;  // empty for a folder entry
  bool Store = false;  // stored as it is instead of deflated
};

// Writes an archive in one run. libzip writes a temporary file beside the
// archive and renames it over the old one only when everything was written,
// so a failed run leaves the old archive as it was.
class TZipWriter {
public:
  int Level = 9;  // deflate level of the entries that are not stored
  // Called with the share done, 0.0 to 1.0, while the archive is written.
  std::function<void(double)> OnProgress;
  bool Write(const QString &archive, const QList<TZipEntry> &entries, QString *error = nullptr);

  // A fault hook for tests: when it returns true for an archive, the run fails
  // after every entry was added, as a full disk would make it fail.
  static std::function<bool(const QString &archive)> FaultHook;
};

// The ZIP library's one entry: writes the archive as TZipWriter::Write does.
inline constexpr char kZipLibraryEntry[] = "hvWriteZip";
using TWriteZip = bool (*)(const QString &archive, const QList<TZipEntry> &entries, int level,
                           const std::function<void(double)> &progress,
                           const std::function<bool(const QString &)> &fault, QString *error);
