// The line-list record: the format of most data\*.dat files and project side files.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

inline constexpr QLatin1StringView kRecordSeparator{"$~separator~$"};
inline constexpr QLatin1StringView kRecordLineBreak{"$line_break$"};
inline constexpr QLatin1StringView kRecordNil{"$nil$"};
// Written only where the text itself would otherwise read back as one of the
// markers above: "$~dollar~" stands for a "$", "$~tilde~" for a "~".
inline constexpr QLatin1StringView kRecordDollar{"$~dollar~"};
inline constexpr QLatin1StringView kRecordTilde{"$~tilde~"};

// Every record writer encodes its fields with one of the two pairs below and
// every reader splits a line at the separators from left to right (the last
// field of some files taking the rest of the line) and decodes each field with
// the matching routine. Whatever a field holds then reads back as it was
// written, a separator or a marker of its own included; a field that holds
// none of the markers is written as it stands, so files written before read
// the same.

// A text field that may hold several lines (a to-do description, a note's
// text, the code library's fields): each line break (CR LF, CR or LF) becomes
// "$line_break$" and reads back as `lineBreak`.
QString EncodeRecordField(const QString &text);
QString DecodeRecordField(const QString &field, QStringView lineBreak = u"\r\n");

// A one-line field (a name, a host, a version, a hint): "$line_break$" in it
// is plain text. A line break cannot be held: each one is written as a blank
// (callers that let the user type one refuse it first, IsStorableRecordField).
QString EncodeRecordValue(const QString &text);
QString DecodeRecordValue(const QString &field);

// Multi-line fields encoded and joined by "$~separator~$", and a line split
// back into its decoded fields. A line without a separator is one field; an
// empty line is one empty field.
QString JoinRecord(const QStringList &fields);
QStringList SplitRecord(const QString &line);
// The separators of a line as a reader finds them: from left to right, none
// overlapping another.
int RecordSeparatorCount(const QString &line);

// Whether a text can stand in a one-line field: it holds no line break.
bool IsStorableRecordField(const QString &text);

// Booleans of line-list files: "-1" and "0". Reading, any integer other than
// 0 is true; anything else is `def`.
QString RecordBool(bool value);
bool ReadRecordBool(const QString &field, bool def = false);

// The optional field: "$nil$" stands for an absent value (tested on the field
// as stored; a text "$nil$" is written escaped and reads back as that text).
inline bool IsRecordNil(const QString &field) { return field == kRecordNil; }
