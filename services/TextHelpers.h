// Text helpers: encoding, sorting, comparing, matching and filling texts.
#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

#include <cstdint>

QString UrlEncode(const QString &text);
QString StripDelimited(const QString &text, QChar open, QChar close);
QString IntToBase32(int64_t value, int width);
QString NaturalSortKey(const QString &text);
int NaturalCompare(const QString &a, const QString &b);

// Inserts a line at its place in a list sorted ignoring letter case, after
// equal lines as a sorted string list does; returns its index.
int InsertSortedIgnoringCase(QStringList &list, const QString &line);

// Puts the arguments into the "%s" places of a language text, in order; places
// beyond the arguments stay, arguments beyond the places are dropped.
QString FillPercentS(QString text, const QStringList &arguments);

// -1, 0 or 1.
int CompareVersions(const QString &a, const QString &b);

// Pattern search in a text: a regular expression (an error in the pattern gives
// false) or a case-insensitive substring.
bool TextMatches(const QString &pattern, const QString &text, bool regularExpression);

QString TrimQuotesAndBlanks(const QString &text);
QString EscapeAmpersands(const QString &text, bool unescape);

// The hint a caption gives in tool tips and the status bar: accelerators
// dropped, "&&" read as "&", trailing dots cut.
QString HintOfCaption(const QString &caption);

// Column and line (1-based) of a 0-based character offset; each line break counts 2.
void CharIndexToColLine(const QStringList &lines, int offset, int &column, int &line);

// 1-based start of the last occurrence of the pattern that ends at or before the
// 1-based position; 0 when there is none.
int FindBackward(const QString &pattern, const QString &buffer, int position);

int CountOccurrences(const QString &substring, const QString &text);
QString ReplaceTitlePlaceholders(const QString &templ, const QString &fileName, const QString &projectName,
                                 bool titleOnly, const QFont &font);

// An external-programs record: name, program, parameters, optional folder.
void SplitSeparatedEntry(const QString &entry, QString &program, QString &parameters, QString &folder);
