// The functions page's lists: PHP and JavaScript references, typing replacements, and the page's text rules.
#pragma once

#include "services/uMainLists.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// functions.dat: the function lines without the "~" headings, sorted ignoring case; the
// names and the completion items ("\style{+B}name\style{-B} parameters") index-parallel.
void BuildPhpFunctionLists(const QStringList &fileLines, QStringList &sorted, QStringList &names,
                           QStringList &items);
// javascript.dat the same way: a line with "(" is a function, one ending in "." an object,
// any other a property.
QList<TJavascriptEntry> BuildJavascriptEntries(const QStringList &fileLines, QStringList &sorted);
// replacements.dat: character, flag ("-1"/"0"), text, joined by "$~separator~$". A line
// without both separators or with another flag is skipped and reading goes on, so a save
// of the list keeps every good entry.
QList<TReplacement> ParseReplacements(const QStringList &lines);

// The tree of functions.dat: each "~" heading with the lines below it (lines before the
// first heading are left out).
struct TFunctionCategory {
  QString Caption;
  QStringList Functions;
};
QList<TFunctionCategory> FunctionCategories(const QStringList &fileLines);

// What goes behind an inserted function, by the character after the selection (or caret)
// at 0-based `index` of the view's text: "();" at the end or before anything else, nothing
// before "(", "()" before ")", "(" before an identifier character.
QString FunctionInsertSuffix(const QString &text, int index, const std::function<bool(QChar)> &isIdentChar);
// The text an entry inserts with `suffix`, and the caret offset (0: no offset). An entry
// without "(" goes in unchanged; else its name (cut after its first "." when it begins with
// an upper-case letter, so "Math.abs(x)" gives "abs") plus the suffix.
QString FunctionInsertText(const QString &entry, const QString &suffix, int &cursorOffset);
// The clipboard text of an entry: unchanged without "(", else the name and "();".
QString FunctionClipboardText(const QString &entry);
// The name a lookup takes: the text before the first "(".
QString FunctionLookupName(const QString &entry);
// A list row is marked (underlined) when it contains the search text, ignoring case.
bool FunctionItemMarked(const QString &item, const QString &search);
