// Reading and composing the SQL the MySQL window sends on its own: quoted names and re-ordered SELECTs.
#pragma once

#include <QString>

// `name` in backquotes with every backquote inside doubled, safe to place
// wherever MariaDB expects an identifier.
QString QuoteSqlIdentifier(const QString &name);

// True when the statement begins with SELECT (after blanks and comments) and
// holds no second statement: only trailing semicolons may separate anything.
bool IsSingleSelect(const QString &statement);

// A single SELECT ordered by `column`: without an order clause of its own
// (outside parentheses) ascending, else the other way round from its current
// direction. A trailing LIMIT stays behind the new clause; the result ends
// with one ";".
QString OrderedSelect(const QString &statement, const QString &column);
