// Text helpers: encoding, sorting, comparing, matching and filling texts.
#include "services/TextHelpers.h"

#include "platform/regex/Regex.h"
#include "platform/text/Windows1252.h"
#include "services/WindowHelpers.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// Independent text helpers, without shared changing state, for encoding, ordering, searching and
// filling strings. The ordering ones build on each other: NaturalCompare compares the keys of
// NaturalSortKey, which pads numbers through IntToBase32, and both comparers reduce their result
// to -1, 0 or 1 here. Positions differ by function: CharIndexToColLine takes a 0-based offset,
// while FindBackward takes and returns 1-based positions, with 0 for not found.
int Sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

}  // namespace

QString UrlEncode(const QString &text) {
  static const QString kReserved = QStringLiteral("&/:;<=>?\\");
  QString out;
  const auto percent = [&out](unsigned char b) {
    out += QStringLiteral("%%1").arg(int(b), 2, 16, QLatin1Char('0')).toUpper();
  };
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u == '+') {
      out += QStringLiteral("%2B");
    } else if (u == ' ') {
      out += QLatin1Char('+');
    } else if (u > ' ' && u <= '~' && !kReserved.contains(c)) {
      out += c;
    } else {
      // Characters with a Windows-1252 byte become that one byte, so "ü" gives %FC; the others are
      // written as their UTF-8 bytes.
      const int b = Windows1252Byte(u);
      if (b >= 0) {
        percent(uchar(b));
      } else {
        for (const char ch : QString(c).toUtf8())
          percent(uchar(ch));
      }
    }
  }
  return out;
}

// Removes each delimited stretch together with its delimiters. An open character without a close
// stays, along with all the text after it. With < and >, "a<b<c>d" gives "a<bd": the inner < at 3
// replaces the one at 1 as the start.
QString StripDelimited(const QString &text, QChar open, QChar close) {
  QString out;
  qsizetype pos = 0;
  for (;;) {
    qsizetype o = text.indexOf(open, pos);
    const qsizetype c = o < 0 ? -1 : text.indexOf(close, o + 1);
    if (c < 0) {
      out += text.mid(pos);
      return out;
    }
    // An open character followed by another before the close is plain text.
    for (qsizetype next = text.indexOf(open, o + 1); next >= 0 && next < c; next = text.indexOf(open, o + 1))
      o = next;
    out += text.mid(pos, o - pos);
    pos = c + 1;
  }
}

QString IntToBase32(int64_t value, int width) {
  static const char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUV";
  // Negating as unsigned also works for the smallest int64_t, which has no positive counterpart.
  // The sign is dropped, so -5 and 5 give the same digits.
  uint64_t v = value < 0 ? uint64_t(0) - uint64_t(value) : uint64_t(value);
  width = width < 0 ? -width : width;
  QString out;
  while (v) {
    out.prepend(QLatin1Char(kDigits[v % 32]));
    v /= 32;
  }
  if (out.isEmpty())
    out = QStringLiteral("0");
  while (out.size() < width)
    out.prepend(QLatin1Char('0'));
  return out;
}

// Cuts the text into runs of digits and non-digits and pads each number to 13 base-32 digits, so
// that comparing keys as text orders numbers by value. "img9" ends in twelve zeros and 9, "img12"
// in twelve zeros and C, so img9 comes first.
QString NaturalSortKey(const QString &text) {
  QString key;
  qsizetype i = 0;
  const qsizetype n = text.size();
  while (i < n) {
    const bool digits = text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9');
    qsizetype j = i;
    while (j < n && (text[j] >= QLatin1Char('0') && text[j] <= QLatin1Char('9')) == digits)
      ++j;
    const QString run = text.mid(i, j - i);
    bool ok = false;
    const int value = digits ? run.toInt(&ok) : 0;
    // A digit run too large for int fails the conversion and goes into the key as it stands.
    key += ok ? IntToBase32(value, 13) : run;
    key += QStringLiteral("\r\n");
    i = j;
  }
  return key;
}

int NaturalCompare(const QString &a, const QString &b) {
  return Sign(QString::localeAwareCompare(NaturalSortKey(a), NaturalSortKey(b)));
}

int CompareVersions(const QString &a, const QString &b) {
  const auto textCompare = [&] { return Sign(a.compare(b, Qt::CaseInsensitive)); };
  if (a.trimmed().isEmpty() || b.trimmed().isEmpty())
    return textCompare();
  QStringList pa = a.split(QLatin1Char('.')), pb = b.split(QLatin1Char('.'));
  // Missing parts count as 0, so "1.2" equals "1.2.0".
  while (pa.size() < pb.size())
    pa << QStringLiteral("0");
  while (pb.size() < pa.size())
    pb << QStringLiteral("0");
  int result = 0;
  for (int i = 0; i < pa.size(); ++i) {
    bool okA = false, okB = false;
    const int va = pa[i].toInt(&okA), vb = pb[i].toInt(&okB);
    // One part that is not a number turns the whole comparison into a text comparison. That is why
    // the first difference is only noted below and the loop goes on: a later part may still decide
    // this. "1.10" against "1.9" gives 1.
    if (!okA || !okB)
      return textCompare();
    if (result == 0 && va != vb)
      result = va > vb ? 1 : -1;
  }
  return result;
}

bool TextMatches(const QString &pattern, const QString &text, bool regularExpression) {
  if (!regularExpression)
    return text.toLower().contains(pattern.toLower());
  const TRegex re(pattern, roMultiline);
  return re.IsValid() && re.Contains(text);
}

QString TrimQuotesAndBlanks(const QString &text) {
  qsizetype start = 0, end = text.size();
  // Codes below 35 are the control characters, the blank, the exclamation mark and the double
  // quote. Apostrophes stay, as does anything inside the text.
  while (start < end && text[start].unicode() < 35)
    ++start;
  while (end > start && text[end - 1].unicode() < 35)
    --end;
  return text.mid(start, end - start);
}

QString EscapeAmpersands(const QString &text, bool unescape) {
  QString out = text;
  // CR LF pairs are dropped in both directions, so unescaping does not bring them back.
  out.remove(QStringLiteral("\r\n"));
  if (unescape)
    out.replace(QStringLiteral("&&"), QStringLiteral("&"));
  else
    out.replace(QStringLiteral("&"), QStringLiteral("&&"));
  return out;
}

QString HintOfCaption(const QString &caption) {
  QString hint;
  hint.reserve(caption.size());
  for (qsizetype i = 0; i < caption.size(); ++i) {
    // A doubled ampersand yields one and skips its partner; a single one is dropped. "Save &&
    // &Close..." becomes "Save & Close".
    if (caption[i] == QLatin1Char('&')) {
      if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&'))
        hint += caption[++i];
      continue;
    }
    hint += caption[i];
  }
  while (hint.endsWith(QLatin1Char('.')))
    hint.chop(1);
  return hint.trimmed();
}

void CharIndexToColLine(const QStringList &lines, int offset, int &column, int &line) {
  int before = 0;
  for (int i = 0; i < lines.size(); ++i) {
    const int span = int(lines[i].size()) + 2;
    if (offset < before + span) {
      line = i + 1;
      column = offset - before + 1;
      return;
    }
    before += span;
  }
  column = 1;
  line = int(lines.size()) + 1;
}

int FindBackward(const QString &pattern, const QString &buffer, int position) {
  if (pattern.isEmpty())
    return 0;
  // The last 0-based start whose match still ends by position: for position 5 and a pattern of 2
  // characters this is 3, reported as 4.
  const int from = position - int(pattern.size());
  // lastIndexOf would take a negative start as counted from the end of the buffer.
  if (from < 0)
    return 0;
  const qsizetype found = buffer.lastIndexOf(pattern, from);
  return found < 0 ? 0 : int(found) + 1;
}

int CountOccurrences(const QString &substring, const QString &text) {
  if (substring.isEmpty() || text.isEmpty())
    return 0;
  int count = 0;
  // Advances by one character, so overlapping matches count: "aa" is found three times in "aaaa".
  // Counting stops at 65535.
  for (qsizetype i = text.indexOf(substring); i >= 0 && count < 65535; i = text.indexOf(substring, i + 1))
    ++count;
  return count;
}

QString ReplaceTitlePlaceholders(const QString &templ, const QString &fileName, const QString &projectName,
                                 bool titleOnly, const QFont &font) {
  QString out = templ;
  if (titleOnly) {
    // All three placeholders become the one $title$, and no values are filled in.
    for (const char *p : {"$filename$", "$filepath$", "$project$"})
      out.replace(QLatin1String(p), QStringLiteral("$title$"));
    return out;
  }
  out.replace(QStringLiteral("$filename$"), QFileInfo(fileName).fileName());
  // A path of 50 characters or fewer is its own first 50: measured widths
  // that differ by rounding must not shorten it.
  out.replace(QStringLiteral("$filepath$"), fileName.size() <= 50
                                               ? fileName
                                               : ShortenPath(fileName, font, GetTextWidth(font, fileName.left(50))));
  out.replace(QStringLiteral("$project$"), projectName);
  return out;
}

// The text before the first separator, the name, is not returned. The outputs are cleared first,
// so parts the entry lacks come back empty.
void SplitSeparatedEntry(const QString &entry, QString &program, QString &parameters, QString &folder) {
  static const QString kSep = QStringLiteral("$~separator~$");
  program.clear();
  parameters.clear();
  folder.clear();
  qsizetype p = entry.indexOf(kSep);
  if (p < 0)
    return;
  QString rest = entry.mid(p + kSep.size());
  p = rest.indexOf(kSep);
  if (p < 0) {
    program = rest;
    return;
  }
  program = rest.left(p);
  rest = rest.mid(p + kSep.size());
  p = rest.indexOf(kSep);
  if (p < 0) {
    parameters = rest;
    return;
  }
  parameters = rest.left(p);
  // Takes all that is left, further separators included.
  folder = rest.mid(p + kSep.size());
}

int InsertSortedIgnoringCase(QStringList &list, const QString &line) {
  // The binary search needs a list already sorted by this same comparison.
  const auto it = std::upper_bound(list.begin(), list.end(), line, [](const QString &a, const QString &b) {
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
  });
  const int index = int(it - list.begin());
  list.insert(index, line);
  return index;
}

QString FillPercentS(QString text, const QStringList &arguments) {
  qsizetype from = 0;
  for (const QString &argument : arguments) {
    const qsizetype at = text.indexOf(QLatin1String("%s"), from);
    if (at < 0)
      break;
    text.replace(at, 2, argument);
    // Continues behind the inserted text, so a "%s" within an argument is not filled: "%s of %s"
    // with "a%s" and "b" gives "a%s of b".
    from = at + argument.size();
  }
  return text;
}
