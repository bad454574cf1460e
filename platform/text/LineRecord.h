// The line-list record: the format of most data\*.dat files and project side files.
#pragma once

#include <QString>
#include <QStringList>

inline const QString kRecordSeparator = QStringLiteral("$~separator~$");
inline const QString kRecordLineBreak = QStringLiteral("$line_break$");
inline const QString kRecordNil = QStringLiteral("$nil$");

// A field's line breaks (CR LF, LF or CR) become "$line_break$".
QString EncodeRecordField(const QString &field);
// "$line_break$" becomes CR LF.
QString DecodeRecordField(const QString &field);

// Fields encoded and joined by "$~separator~$".
QString JoinRecord(const QStringList &fields);
// A record split at "$~separator~$" and each field decoded. A line without a
// separator is one field; an empty line is one empty field.
QStringList SplitRecord(const QString &line);

// Whether a text can stand in a field as typed: a separator or a line-break
// marker in it would shift the following fields, or turn into a real break,
// when the file is read back, and a line break would start a new record.
bool IsStorableRecordField(const QString &text);

// Booleans of line-list files: "-1" and "0". Reading, any integer other than
// 0 is true; anything else is `def`.
QString RecordBool(bool value);
bool ReadRecordBool(const QString &field, bool def = false);

// The optional field: "$nil$" stands for an absent value.
inline bool IsRecordNil(const QString &field) { return field == kRecordNil; }
