// What the colour page and the colour chooser share apart from their windows: colour codes in text and the hex field.
#pragma once

#include <QString>
#include <QStringList>

class QKeyEvent;

// "#" and three or six hexadecimal digits.
bool IsColorCode(const QString &word);
// The colour codes of a text in first-seen order, unique ignoring case; "#" runs of other lengths are skipped.
QStringList DocumentColors(const QString &text);
// Inserts `text` into a list kept sorted in case-insensitive order, unless it holds it ignoring case; its index or -1.
int AddSortedColor(QStringList &list, const QString &text);

// The word around a caret column (0-based, between characters) where "#" counts as a word character,
// when it is a colour code; Start is -1 otherwise.
struct TColorWord {
  int Start = -1;
  int Length = 0;
};
TColorWord ColorCodeAtCaret(const QString &line, int column);
// The selection wrapped in a span that colours it.
QString ColorSpan(const QString &hex, const QString &selected);

// The text of the hex field made into a code for HtmlColorToColor ("#" added when missing).
QString HexFieldCode(const QString &text);
// Typed characters the hex field takes.
bool HexFieldAccepts(QChar c);
// A key the hex field refuses: a printable character it does not take; Ctrl+C, Ctrl+V and Ctrl+X pass.
bool HexFieldRefuses(const QKeyEvent &key);
// The value of a colour field when it is a number below `limit`; -1 when blank or not.
int ColorFieldValue(const QString &text, int limit);
