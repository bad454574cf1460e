// The project's to-do entries without a window: the side-file lines, sorting, counting and the text outputs.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What a row keeps beside its visible fields.
struct TTodoListEntry {
  QString Description;  // CR LF between lines, a line break after the last
  QString ChangelogType = QStringLiteral("$nil$");
  QString ChangelogText;
  bool FilterMatch = false;
  bool SearchMatch = false;
};

// One row of the to-do list.
struct TTodoRow {
  QString User, Category, Version, Priority;
  bool Done = false;
  TTodoListEntry Entry;
  // The description as the list shows it: each line break one blank.
  QString Caption() const;
  // The sub-item of a column: 0 caption, 1 user, 2 category, 3 version, 4 priority.
  QString Column(int column) const;
};

// One line of "<Name>_todo.dat": six fields, eight with a changelog part.
QString TodoLine(const TTodoRow &row);
// Reads a line; false for one that cannot be an entry (fewer than five
// separators, a priority that is no integer, a done mark that is no Boolean).
bool ParseTodoLine(const QString &line, TTodoRow &row);

// count × 100 / total rounded to the nearest integer, halves to the even one; 0 for an empty list.
int TodoPercent(int count, int total);
// Puts the arguments into the "%s" and "%d" places of a language text in order; "%%" gives "%".
QString FormatTodoText(const QString &format, const QStringList &arguments);

// The list's order by a column; equal rows put the done one first, and
// descending swaps the operands, the tie-break included.
bool TodoRowLess(const TTodoRow &a, const TTodoRow &b, int column, bool descending);
void SortTodoRows(QList<TTodoRow> &rows, int column, bool descending);

// The marker of a change type in the changelog: "[+] Hinzufügt" gives "[+]", "Fix" gives "[Fix]".
QString ChangelogMarker(const QString &type);

// The texts the outputs read from the window, already translated.
struct TTodoTexts {
  QStringList ColumnCaptions;  // the five list columns
  QString HeaderGroup = QStringLiteral("%s (%d Einträge)");
  QString Checked = QStringLiteral("%d erledigte Einträge (%d%%)");
  QString Unchecked = QStringLiteral("%d ausstehende Einträge (%d%%)");
  QString TextChecked = QStringLiteral("Erledigt");
  QString TextUnchecked = QStringLiteral("Ausstehend");
  QString StatusLabel = QStringLiteral("Status:");
  // The detail labels "Benutzer:", "Kategorie:", "Version:", "Priorität:", "Beschreibung:".
  QString UserLabel, CategoryLabel, VersionLabel, PriorityLabel, DescriptionLabel;
};

// "n erledigte Einträge (p%)" and "n ausstehende Einträge (p%)" of the rows.
QString CheckedText(const TTodoTexts &texts, int done, int total);
QString UncheckedText(const TTodoTexts &texts, int pending, int total);

// The print's lines for the rows in their order: without grouping one block
// per row; grouped (column 1 to 4, rows sorted by it) a heading, counts and
// rule before each run of equal values.
QStringList TodoPrintBody(const QList<TTodoRow> &rows, int groupColumn, const TTodoTexts &texts);

// The changelog of rows sorted newest version first: per version with at
// least one done entry that has a changelog part, a heading, a rule, the
// entries' lines and an empty line.
QStringList ChangelogLines(const QList<TTodoRow> &rows, const TTodoTexts &texts);
// Every change type the rows use, once each, in row order.
QStringList UsedChangeTypes(const QList<TTodoRow> &rows);
