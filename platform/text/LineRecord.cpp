// The line-list record: the format of most data\*.dat files and project side files.
#include "platform/text/LineRecord.h"

QString EncodeRecordField(const QString &field) {
  if (!field.contains(QLatin1Char('\r')) && !field.contains(QLatin1Char('\n')))
    return field;
  QString out;
  out.reserve(field.size() + 16);
  for (qsizetype i = 0, n = field.size(); i < n; ++i) {
    const QChar c = field[i];
    if (c == QLatin1Char('\r')) {
      out += kRecordLineBreak;
      if (i + 1 < n && field[i + 1] == QLatin1Char('\n'))
        ++i;
    } else if (c == QLatin1Char('\n')) {
      out += kRecordLineBreak;
    } else {
      out += c;
    }
  }
  return out;
}

QString DecodeRecordField(const QString &field) {
  if (!field.contains(kRecordLineBreak))
    return field;
  QString out = field;
  out.replace(kRecordLineBreak, QStringLiteral("\r\n"));
  return out;
}

QString JoinRecord(const QStringList &fields) {
  QStringList encoded;
  encoded.reserve(fields.size());
  for (const QString &f : fields)
    encoded << EncodeRecordField(f);
  return encoded.join(kRecordSeparator);
}

QStringList SplitRecord(const QString &line) {
  QStringList fields = line.split(kRecordSeparator);
  for (QString &f : fields)
    f = DecodeRecordField(f);
  return fields;
}

QString RecordBool(bool value) { return value ? QStringLiteral("-1") : QStringLiteral("0"); }

bool ReadRecordBool(const QString &field, bool def) {
  bool ok = false;
  const int v = field.trimmed().toInt(&ok);
  return ok ? v != 0 : def;
}

bool IsStorableRecordField(const QString &text) {
  return !text.contains(kRecordSeparator) && !text.contains(kRecordLineBreak) && !text.contains(u'\r') &&
         !text.contains(u'\n');
}
