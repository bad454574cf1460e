// In-memory INI file: the settings store and every INI list of the program.
#include "platform/ini/MemIniFile.h"

#include "platform/text/ProgramFiles.h"

#include <QLocale>

// Parses INI text into sections and entries held in file order, answers lookups through two hash
// indexes, and turns the whole store back into lines for saving. Loading ends in SetStrings, which
// rebuilds everything. Reads go through FindSection and FindEntry, and the typed reads and writes
// only convert to and from the stored strings. Both indexes hold positions in vectors, so code
// that removes a section or an entry must rebuild the index concerned. Changes stay in memory
// until UpdateFile is called.
TMemIniFile::TMemIniFile(const QString &fileName) : FFileName(fileName) { LoadFromFile(); }

// FExactSections has to be set before loading, since SetStrings already builds the section index
// with it.
TMemIniFile::TMemIniFile(const QString &fileName, TIniSectionNames names)
    : FFileName(fileName), FExactSections(names == TIniSectionNames::Exact) {
  LoadFromFile();
}

// Inserts into FSectionIndex and lookups in it must both use this key. By default "Colors" and
// "colors" are one section; with exact names they are two.
QString TMemIniFile::SectionKey(const QString &section) const { return FExactSections ? section : section.toLower(); }

// Without `reload` the sections in memory stay, and the next UpdateFile writes them under the new
// name. With it, unsaved changes are dropped.
void TMemIniFile::Rename(const QString &fileName, bool reload) {
  FFileName = fileName;
  if (reload)
    LoadFromFile();
}

void TMemIniFile::LoadFromFile() {
  QStringList lines;
  if (!FFileName.isEmpty())
    ReadProgramLines(FFileName, lines);
  SetStrings(lines);
}

// Must run after entries are removed or loaded in bulk, as Index holds positions in Entries. Lines
// without "=" are left out, so no lookup finds them.
void TMemIniFile::TSection::Reindex() {
  Index.clear();
  for (int i = 0; i < int(Entries.size()); ++i) {
    if (!Entries[i].HasValue)
      continue;
    const QString lower = Entries[i].Key.toLower();
    // The first of several equal keys wins: with "Size=1" and "size=2", reading gives 1, while the
    // second line stays in Entries and is still written back.
    if (!Index.contains(lower))
      Index.insert(lower, i);
  }
}

void TMemIniFile::SetStrings(const QStringList &lines) {
  Clear();
  // Points into FSections, where push_back may move the elements, so it is taken afresh from
  // back() after each insert.
  TSection *current = nullptr;
  for (const QString &raw : lines) {
    const QString line = raw.trimmed();
    if (line.isEmpty())
      continue;
    if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
      const QString name = line.mid(1, line.size() - 2);
      // A header that comes again continues the section already there, so its entries are merged
      // into the first one.
      current = FindSection(name);
      if (!current) {
        FSectionIndex.insert(SectionKey(name), int(FSections.size()));
        FSections.push_back(TSection{name, {}, {}});
        current = &FSections.back();
      }
      continue;
    }
    if (!current)
      continue;  // text before the first section belongs to no section
    TEntry entry;
    // Only the first "=" splits: "a=b=c" gives key "a" and value "b=c". The key is trimmed but the
    // value is not, so "Name = x" stores " x".
    const int eq = line.indexOf(QLatin1Char('='));
    if (eq < 0) {
      entry.Key = line;
      entry.HasValue = false;
    } else {
      entry.Key = line.left(eq).trimmed();
      // Leading blanks hold no "=", so the first one in the raw line is the same.
      entry.Value = raw.mid(raw.indexOf(QLatin1Char('=')) + 1);
    }
    current->Entries.push_back(entry);
  }
  // Entry indexes can wait until here because the loop above looks up sections only.
  for (TSection &s : FSections)
    s.Reindex();
}

// Text before the first section and the file's own blank lines are not reproduced; one blank line
// follows each section instead. SetStrings skips blank lines, so they do not pile up over repeated
// saves.
QStringList TMemIniFile::GetStrings() const {
  QStringList out;
  for (const TSection &s : FSections) {
    out << QLatin1Char('[') + s.Name + QLatin1Char(']');
    for (const TEntry &e : s.Entries)
      out << (e.HasValue ? e.Key + QLatin1Char('=') + e.Value : e.Key);
    out << QString();
  }
  return out;
}

void TMemIniFile::Clear() {
  FSections.clear();
  FSectionIndex.clear();
}

// The pointer holds only until a section is added or erased.
const TMemIniFile::TSection *TMemIniFile::FindSection(const QString &section) const {
  const auto it = FSectionIndex.constFind(SectionKey(section));
  return it == FSectionIndex.constEnd() ? nullptr : &FSections[*it];
}

TMemIniFile::TSection *TMemIniFile::FindSection(const QString &section) {
  const auto it = FSectionIndex.constFind(SectionKey(section));
  return it == FSectionIndex.constEnd() ? nullptr : &FSections[*it];
}

const TMemIniFile::TEntry *TMemIniFile::FindEntry(const QString &section, const QString &key) const {
  const TSection *s = FindSection(section);
  if (!s)
    return nullptr;
  const auto it = s->Index.constFind(key.toLower());
  return it == s->Index.constEnd() ? nullptr : &s->Entries[*it];
}

// A key with an empty value counts as found and gives the empty string, not `def`.
QString TMemIniFile::ReadString(const QString &section, const QString &key, const QString &def) const {
  const TEntry *e = FindEntry(section, key);
  return e ? e->Value : def;
}

// Hexadecimal is read as unsigned and then converted, so "$FF" gives 255 and "0xFFFFFFFF" gives
// -1. A decimal number outside the int range gives `def`.
int TMemIniFile::ReadInteger(const QString &section, const QString &key, int def) const {
  const TEntry *e = FindEntry(section, key);
  if (!e)
    return def;
  const QString v = e->Value.trimmed();
  bool ok = false;
  int value = 0;
  if (v.startsWith(QLatin1Char('$')))
    value = int(v.mid(1).toUInt(&ok, 16));
  else if (v.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
    value = int(v.mid(2).toUInt(&ok, 16));
  else
    value = v.toInt(&ok);
  return ok ? value : def;
}

bool TMemIniFile::ReadBool(const QString &section, const QString &key, bool def) const {
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

// The C locale keeps the decimal point a "." whatever the user's regional settings are.
double TMemIniFile::ReadFloat(const QString &section, const QString &key, double def) const {
  const TEntry *e = FindEntry(section, key);
  if (!e)
    return def;
  bool ok = false;
  const double value = QLocale::c().toDouble(e->Value.trimmed(), &ok);
  return ok ? value : def;
}

// A key "[a" with value "x]" would be saved as "[a=x]" and read back as a section header, hence
// the test for "[". Blanks are refused at the ends of keys because SetStrings trims them.
bool TMemIniFile::CanStore(const QString &section, const QString &key, const QString &value) {
  return FitsOneLine(section) && FitsOneLine(key) && FitsOneLine(value) && !key.contains(QLatin1Char('=')) &&
         !key.startsWith(QLatin1Char('[')) && key == key.trimmed();
}

bool TMemIniFile::WriteString(const QString &section, const QString &key, const QString &value) {
  // Checked before the section is looked up, so a refused write leaves no new empty section
  // behind.
  if (!CanStore(section, key, value))
    return false;
  TSection *s = FindSection(section);
  if (!s) {
    FSectionIndex.insert(SectionKey(section), int(FSections.size()));
    FSections.push_back(TSection{section, {}, {}});
    s = &FSections.back();
  }
  const auto it = s->Index.constFind(key.toLower());
  if (it != s->Index.constEnd()) {
    // The entry keeps its place and the spelling of its key; only the value changes.
    s->Entries[*it].Value = value;
    return true;
  }
  // The size before push_back is the position the new entry will get, so the order of these two
  // lines matters.
  s->Index.insert(key.toLower(), int(s->Entries.size()));
  s->Entries.push_back(TEntry{key, value, true});
  return true;
}

bool TMemIniFile::WriteInteger(const QString &section, const QString &key, int value) {
  return WriteString(section, key, QString::number(value));
}

bool TMemIniFile::WriteBool(const QString &section, const QString &key, bool value) {
  return WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

// Keeps 15 significant digits, so 0.1 + 0.2 is stored as "0.3"; a double needing more digits does
// not come back bit for bit.
bool TMemIniFile::WriteFloat(const QString &section, const QString &key, double value) {
  return WriteString(section, key, QLocale::c().toString(value, 'g', 15));
}

bool TMemIniFile::SectionExists(const QString &section) const { return FindSection(section) != nullptr; }

bool TMemIniFile::ValueExists(const QString &section, const QString &key) const {
  return FindEntry(section, key) != nullptr;
}

void TMemIniFile::EraseSection(const QString &section) {
  const auto it = FSectionIndex.constFind(SectionKey(section));
  if (it == FSectionIndex.constEnd())
    return;
  FSections.erase(FSections.begin() + *it);
  // The sections after the erased one have moved down by one, so their stored positions are stale.
  FSectionIndex.clear();
  for (int i = 0; i < int(FSections.size()); ++i)
    FSectionIndex.insert(SectionKey(FSections[i].Name), i);
}

void TMemIniFile::DeleteKey(const QString &section, const QString &key) {
  TSection *s = FindSection(section);
  if (!s)
    return;
  const auto it = s->Index.constFind(key.toLower());
  if (it == s->Index.constEnd())
    return;
  s->Entries.erase(s->Entries.begin() + *it);
  // If the key occurred twice, the later entry now becomes the one that reads find.
  s->Reindex();
}

QStringList TMemIniFile::ReadSections() const {
  QStringList out;
  for (const TSection &s : FSections)
    out << s.Name;
  return out;
}

// Repeated keys are listed as often as they occur, though ReadString reaches only the first.
QStringList TMemIniFile::ReadSection(const QString &section) const {
  QStringList out;
  if (const TSection *s = FindSection(section))
    for (const TEntry &e : s->Entries)
      if (e.HasValue)
        out << e.Key;
  return out;
}

QStringList TMemIniFile::ReadSectionValues(const QString &section) const {
  QStringList out;
  if (const TSection *s = FindSection(section))
    for (const TEntry &e : s->Entries)
      out << (e.HasValue ? e.Key + QLatin1Char('=') + e.Value : e.Key);
  return out;
}

bool TMemIniFile::UpdateFile(QString *error) const {
  return WriteProgramLines(FFileName, GetStrings(), error);
}
