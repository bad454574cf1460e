// In-memory INI file: the settings store and every INI list of the program.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

// How section names compare: the program's INI files ignore case; a file whose
// sections are named by file names compares them exactly, as file names compare.
enum class TIniSectionNames { IgnoreCase, Exact };

// Holds a whole INI file in memory. Sections and entries keep their file order;
// key names, and section names unless made Exact, compare without regard to
// case; values are stored as
// written (no quoting, no escaping). The file is read when the object is made
// and written as a whole only by UpdateFile().
class TMemIniFile {
public:
  TMemIniFile() = default;
  explicit TMemIniFile(const QString &fileName);
  TMemIniFile(const QString &fileName, TIniSectionNames names);

  const QString &FileName() const { return FFileName; }
  void Rename(const QString &fileName, bool reload);

  QString ReadString(const QString &section, const QString &key, const QString &def) const;
  int ReadInteger(const QString &section, const QString &key, int def) const;
  // "1"/"0" in the file; any integer other than 0 reads as true, text that is
  // no integer gives the default.
  bool ReadBool(const QString &section, const QString &key, bool def) const;
  double ReadFloat(const QString &section, const QString &key, double def) const;

  // A write is refused (false, nothing changes) when the file could not give
  // back what was written: CR, LF or NUL anywhere, a key that holds "=",
  // starts with "[" or has blanks at its ends. So no stored text can add a
  // section or a key.
  bool WriteString(const QString &section, const QString &key, const QString &value);
  bool WriteInteger(const QString &section, const QString &key, int value);
  bool WriteBool(const QString &section, const QString &key, bool value);
  bool WriteFloat(const QString &section, const QString &key, double value);
  static bool CanStore(const QString &section, const QString &key, const QString &value);

  bool SectionExists(const QString &section) const;
  bool ValueExists(const QString &section, const QString &key) const;
  void EraseSection(const QString &section);
  void DeleteKey(const QString &section, const QString &key);

  QStringList ReadSections() const;
  QStringList ReadSection(const QString &section) const;        // the keys
  QStringList ReadSectionValues(const QString &section) const;  // "key=value" lines

  // The file's text as lines / replacing everything from lines. Values and
  // section names keep the blanks at their ends.
  QStringList GetStrings() const;
  void SetStrings(const QStringList &lines);
  void Clear();

  // Writes the whole file atomically (UTF-8, CR LF). On failure the old file
  // is intact and `error` says why.
  bool UpdateFile(QString *error = nullptr) const;

private:
  struct TEntry {
    QString Key;
    QString Value;
    bool HasValue = true;  // false for a line without "=", kept as written
  };
  struct TSection {
    QString Name;
    std::vector<TEntry> Entries;
    QHash<QString, int> Index;  // lower-case key -> first entry with it
    void Reindex();
  };

  const TSection *FindSection(const QString &section) const;
  TSection *FindSection(const QString &section);
  const TEntry *FindEntry(const QString &section, const QString &key) const;
  void LoadFromFile();
  QString SectionKey(const QString &section) const;

  QString FFileName;
  bool FExactSections = false;
  std::vector<TSection> FSections;
  QHash<QString, int> FSectionIndex;  // lower-case name -> index in FSections
};
