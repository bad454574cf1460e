// What the PHP check makes of the interpreter's output: one row per reported error.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The function the check appends a call of, so a run always ends in an error; its rows are dropped.
inline constexpr const char *PhpCheckMarkerFunction = "halvetra_morvanti_raise_error_function";
// The text appended to the page before the run.
QString PhpCheckMarker();

// One error the interpreter reported.
struct TPhpCheckRow {
  int Line = 0;
  QString Kind;
  QString Message;
};

// The errors of a run's output lines: "Kind: message in FILE on line N" gives a row; an uncaught
// exception with its stack trace gives one row, its line from "thrown in ... on line N". Markup
// is removed first; lines of the page's own output and the marker's error give none.
QList<TPhpCheckRow> ParsePhpCheckOutput(const QStringList &lines);
