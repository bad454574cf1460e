// The code library's entries and their file data/codelib.dat; turning an entry into a code snippet.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One entry of the code library: a row of its window and a line of its file.
struct TCodeLibEntry {
  QString Description;
  QString Category;
  QString Code;       // line breaks as CR LF
  bool Found = false; // the last search matched it
};

// A line of the file: description, category and code joined by "$~separator~$"; the
// code is everything after the second separator, its line breaks stored as "$line_break$".
TCodeLibEntry ReadCodeLibLine(const QString &line);
QString CodeLibLine(const TCodeLibEntry &entry);

// data/codelib.dat in the data folder.
QString CodeLibFileName();
// The entries of the file, one per line that is not empty; none when it cannot be read.
QList<TCodeLibEntry> LoadCodeLib(const QString &fileName);
// Writes the entries atomically (UTF-8, CR LF); false and the old file intact when that failed.
bool SaveCodeLib(const QString &fileName, const QList<TCodeLibEntry> &entries, QString *error = nullptr);

// Whether the text occurs in the description, the category or the code, ignoring letter case.
bool CodeLibEntryMatches(const TCodeLibEntry &entry, const QString &text);
// The categories of the entries, each once, in entry order.
QStringList CodeLibCategories(const QList<TCodeLibEntry> &entries);
// The list's order: the natural order of the descriptions (column 0) or of the categories.
int CompareCodeLibEntries(const TCodeLibEntry &a, const TCodeLibEntry &b, int column);

// Puts a visible snippet without a slot first in the snippet category `category`
// (directly after its "~" line), stored as code.dat stores it; the new line's
// index, or -1 when the list has no such category.
int AddSnippetToCategory(QStringList &snippets, const QString &category, const QString &description,
                         const QString &code);
// A description that would read back as a category line ("~...") cannot be a snippet.
bool IsStorableSnippetDescription(const QString &description);
// Writes the snippet list to data/code.dat atomically, as the file is read at start.
bool WriteCodeSnippetsFile(const QStringList &snippets, QString *error = nullptr);
