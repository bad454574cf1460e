// The line-list record: the format of most data\*.dat files and project side files.
#include "platform/text/LineRecord.h"

#include <vector>

namespace {

// The field as the markers make it, before any escape: line breaks as
// "$line_break$" (multi-line) or blanks. `marker` flags the characters that a
// line break produced.
QString MarkLineBreaks(const QString &text, bool multiLine, std::vector<bool> &marker) {
  QString raw;
  raw.reserve(text.size() + 16);
  marker.clear();
  marker.reserve(size_t(text.size()) + 16);
  for (qsizetype i = 0, n = text.size(); i < n; ++i) {
    const QChar c = text[i];
    if (c != u'\r' && c != u'\n') {
      raw += c;
      marker.push_back(false);
      continue;
    }
    if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
      ++i;
    if (multiLine) {
      raw += kRecordLineBreak;
      marker.insert(marker.end(), size_t(kRecordLineBreak.size()), true);
    } else {
      raw += u' ';
      marker.push_back(false);
    }
  }
  return raw;
}

// Whether the text's own "$" at `at` would read back as the start of a marker:
// of a separator (also one completed by the "$" of a separator that follows
// the field), of an escape, of a line break in a multi-line field; or whether
// it is the "$" of a field that is "$nil$" as a whole.
bool DollarNeedsEscape(const QString &raw, qsizetype at, bool multiLine) {
  const QString tail = raw.mid(at) + u'$';
  return tail.startsWith(kRecordSeparator) || tail.startsWith(kRecordDollar) || tail.startsWith(kRecordTilde) ||
         (multiLine && tail.startsWith(kRecordLineBreak)) || (at == 0 && raw == kRecordNil);
}

QString Encode(const QString &text, bool multiLine) {
  if (!text.contains(u'$') && !text.contains(u'\r') && !text.contains(u'\n'))
    return text;
  std::vector<bool> marker;
  const QString raw = MarkLineBreaks(text, multiLine, marker);
  // "~separator~" right after a line break would make a separator with the
  // "$" that ends "$line_break$".
  static const QString kSeparatorTail = kRecordSeparator.mid(1);
  QString out;
  out.reserve(raw.size() + 16);
  for (qsizetype i = 0, n = raw.size(); i < n; ++i) {
    const QChar c = raw[i];
    if (c == u'$' && !marker[size_t(i)] && DollarNeedsEscape(raw, i, multiLine))
      out += kRecordDollar;
    else if (c == u'~' && i > 0 && marker[size_t(i - 1)] && (raw.mid(i) + u'$').startsWith(kSeparatorTail))
      out += kRecordTilde;
    else
      out += c;
  }
  return out;
}

QString Decode(const QString &field, bool multiLine, QStringView lineBreak) {
  if (!field.contains(u'$'))
    return field;
  QString out;
  out.reserve(field.size());
  for (qsizetype i = 0, n = field.size(); i < n;) {
    const QStringView rest = QStringView(field).mid(i);
    if (multiLine && rest.startsWith(kRecordLineBreak)) {
      out += lineBreak;
      i += kRecordLineBreak.size();
    } else if (rest.startsWith(kRecordDollar)) {
      out += u'$';
      i += kRecordDollar.size();
    } else if (rest.startsWith(kRecordTilde)) {
      out += u'~';
      i += kRecordTilde.size();
    } else {
      out += field[i++];
    }
  }
  return out;
}

}  // namespace

QString EncodeRecordField(const QString &text) { return Encode(text, true); }

QString DecodeRecordField(const QString &field, QStringView lineBreak) { return Decode(field, true, lineBreak); }

QString EncodeRecordValue(const QString &text) { return Encode(text, false); }

QString DecodeRecordValue(const QString &field) { return Decode(field, false, {}); }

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

int RecordSeparatorCount(const QString &line) { return int(line.split(kRecordSeparator).size()) - 1; }

QString RecordBool(bool value) { return value ? QStringLiteral("-1") : QStringLiteral("0"); }

bool ReadRecordBool(const QString &field, bool def) {
  bool ok = false;
  const int v = field.trimmed().toInt(&ok);
  return ok ? v != 0 : def;
}

bool IsStorableRecordField(const QString &text) { return !text.contains(u'\r') && !text.contains(u'\n'); }
