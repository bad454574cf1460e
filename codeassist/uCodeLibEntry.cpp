// The code library's entries and their file data/codelib.dat; turning an entry into a code snippet.
#include "codeassist/uCodeLibEntry.h"

#include "codeassist/uCodeTree.h"
#include "platform/text/LineRecord.h"
#include "platform/text/ProgramFiles.h"
#include "services/TextHelpers.h"
#include "services/uPaths.h"

// Turns library entries into one-line records and back, and loads and saves them as a whole list.
// Loading passes each non-empty line through the parser and saving joins the encoded fields in the
// same order, so both must agree on it; the Found flag is not stored. Snippets take another path:
// a new line goes into the caller's list, and the file changes only when that list is written. The
// insertion does not check the description, so callers have to test it beforehand.
TCodeLibEntry ReadCodeLibLine(const QString &line) {
  TCodeLibEntry entry;
  const qsizetype first = line.indexOf(kRecordSeparator);
  if (first < 0) {
    entry.Description = DecodeRecordField(line);
    return entry;
  }
  entry.Description = DecodeRecordField(line.left(first));
  const qsizetype from = first + kRecordSeparator.size();
  const qsizetype second = line.indexOf(kRecordSeparator, from);
  if (second < 0) {
    entry.Category = DecodeRecordField(line.mid(from));
    return entry;
  }
  entry.Category = DecodeRecordField(line.mid(from, second - from));
  // The code may hold separators of its own: it takes the rest of the line.
  entry.Code = DecodeRecordField(line.mid(second + kRecordSeparator.size()));
  return entry;
}

QString CodeLibLine(const TCodeLibEntry &entry) {
  return EncodeRecordField(entry.Description) + kRecordSeparator + EncodeRecordField(entry.Category) +
         kRecordSeparator + EncodeRecordField(entry.Code);
}

QString CodeLibFileName() { return UserDataPath(QStringLiteral("data/codelib.dat")); }

QList<TCodeLibEntry> LoadCodeLib(const QString &fileName) {
  QList<TCodeLibEntry> entries;
  QStringList lines;
  if (!ReadProgramLines(fileName, lines))
    return entries;
  for (const QString &line : lines)
    if (!line.isEmpty())
      entries << ReadCodeLibLine(line);
  return entries;
}

bool SaveCodeLib(const QString &fileName, const QList<TCodeLibEntry> &entries, QString *error) {
  QStringList lines;
  lines.reserve(entries.size());
  for (const TCodeLibEntry &entry : entries)
    lines << CodeLibLine(entry);
  return WriteProgramLines(fileName, lines, error);
}

bool CodeLibEntryMatches(const TCodeLibEntry &entry, const QString &text) {
  // An empty search text matches every entry, because every string contains the empty one.
  const QString needle = text.toLower();
  return entry.Description.toLower().contains(needle) || entry.Category.toLower().contains(needle) ||
         entry.Code.toLower().contains(needle);
}

QStringList CodeLibCategories(const QList<TCodeLibEntry> &entries) {
  QStringList categories;
  // The comparison is exact, so "Html" and "html" count as two categories.
  for (const TCodeLibEntry &entry : entries)
    if (!categories.contains(entry.Category))
      categories << entry.Category;
  return categories;
}

int CompareCodeLibEntries(const TCodeLibEntry &a, const TCodeLibEntry &b, int column) {
  return column == 0 ? NaturalCompare(a.Description, b.Description) : NaturalCompare(a.Category, b.Category);
}

int AddSnippetToCategory(QStringList &snippets, const QString &category, const QString &description,
                         const QString &code) {
  // The whole line has to equal "~" plus the category, with letter case respected.
  const int at = int(snippets.indexOf(QLatin1Char('~') + category));
  if (at < 0)
    return -1;
  TCode snippet;
  snippet.Code = code;
  // With the category line at index 4 the snippet goes to 5, and the snippets already there move
  // down by one.
  snippets.insert(at + 1, CodeSnippetLine(description, snippet));
  return at + 1;
}

bool IsStorableSnippetDescription(const QString &description) {
  // A separator in the description would shift the code and the later fields of the record by one
  // place.
  return !description.startsWith(QLatin1Char('~')) && !description.contains(kRecordSeparator);
}

bool WriteCodeSnippetsFile(const QStringList &snippets, QString *error) {
  return WriteProgramLines(UserDataPath(QStringLiteral("data/code.dat")), snippets, error);
}
