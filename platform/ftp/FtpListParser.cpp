// Parsers of directory listings (LIST) in the Unix and the DOS/IIS style.
#include "platform/ftp/FtpListParser.h"

#include <QRegularExpression>

namespace {

// Matches whole words only, ignoring case: "JAN" gives 1, while "January" or "" gives 0, which
// callers read as "not a month".
int MonthNumber(const QString &word) {
  static const char *const kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                        "jul", "aug", "sep", "oct", "nov", "dec"};
  const QString lower = word.toLower();
  for (int i = 0; i < 12; ++i)
    if (lower == QLatin1String(kMonths[i]))
      return i + 1;
  return 0;
}

// Start and End index into the original line, and End is one past the word's last character.
struct TToken {
  qsizetype Start;
  qsizetype End;
  QString Text;
};

// Blank-separated words with their positions, so the name can be cut from the
// line as it stands.
QList<TToken> Tokens(const QString &line, int maxTokens) {
  QList<TToken> tokens;
  qsizetype i = 0;
  const qsizetype n = line.size();
  while (i < n && tokens.size() < maxTokens) {
    // Only the space character separates words. Trailing blanks end the loop here without adding
    // an empty token.
    while (i < n && line[i] == u' ')
      ++i;
    if (i >= n)
      break;
    const qsizetype start = i;
    while (i < n && line[i] != u' ')
      ++i;
    tokens.append({start, i, line.mid(start, i - start)});
  }
  return tokens;
}

// The match guarantees at least ten characters, which lets the caller index the type letter and
// cut three triplets without length checks. One trailing "+", "." or "@" is allowed.
bool IsUnixMode(const QString &mode) {
  static const QRegularExpression re(QStringLiteral("^[-dlcbpsD][-rwxsStTlL]{9}[+.@]?$"));
  return re.match(mode).hasMatch();
}

// On false, item may already be partly filled, so its content counts only when the result is true.
bool ParseUnixLine(const QString &line, TFtpListItem &item, const QDateTime &now) {
  // The date must end within these twelve words. The name may run past them, as it is cut from the
  // line by position.
  const QList<TToken> tokens = Tokens(line, 12);
  if (tokens.size() < 6 || !IsUnixMode(tokens[0].Text))
    return false;
  // Owner and group may be missing or hold blanks on odd servers, so the date
  // is found from its month word: size, month, day, time or year.
  int month = -1;
  // The first number, month, day sequence wins, so a similar one in the file name is not reached.
  // In "-rw-r--r-- 1 joe staff 1234 Jan 15 10:30 a.txt" the match is at i = 5: size is token 4,
  // owner token 2, group token 3.
  for (int i = 2; i + 2 < tokens.size(); ++i) {
    bool sizeOk = false;
    QString sizeText = tokens[i - 1].Text;
    if (sizeText.endsWith(u','))
      sizeText.chop(1);
    sizeText.toLongLong(&sizeOk);
    if (!sizeOk || MonthNumber(tokens[i].Text) == 0)
      continue;
    bool dayOk = false;
    const int day = tokens[i + 1].Text.toInt(&dayOk);
    if (dayOk && day >= 1 && day <= 31) {
      month = i;
      break;
    }
  }
  if (month < 0)
    return false;
  const QString &mode = tokens[0].Text;
  item = TFtpListItem();
  item.IsUnixEntry = true;
  item.Attributes = mode;
  item.OwnerPermissions = mode.mid(1, 3);
  item.GroupPermissions = mode.mid(4, 3);
  item.OtherPermissions = mode.mid(7, 3);
  switch (mode[0].unicode()) {
  case '-': item.ItemType = TFtpListItem::File; break;
  case 'd':
  case 'D': item.ItemType = TFtpListItem::Folder; break;
  case 'l': item.ItemType = TFtpListItem::Link; break;
  default: item.ItemType = TFtpListItem::Other; break;
  }
  // Tokens between the link count and the size: owner, then group.
  const int sizeIndex = month - 1;
  // With sizeIndex 3 there is an owner but no group; with 2, the single word between mode and size
  // is taken as the owner.
  if (sizeIndex >= 3) {
    item.OwnerName = tokens[2].Text;
    if (sizeIndex >= 4)
      item.GroupName = tokens[3].Text;
  } else if (sizeIndex == 2) {
    item.OwnerName = tokens[1].Text;
  }
  // Some servers list "-1" for a size they cannot tell; a size is never negative, so it is unknown.
  if (item.ItemType == TFtpListItem::File)
    item.Size = qMax(tokens[sizeIndex].Text.toLongLong(), qint64(0));

  const int monthNo = MonthNumber(tokens[month].Text);
  const int day = tokens[month + 1].Text.toInt();
  const QString yearOrTime = tokens[month + 2].Text;
  // Stays midnight when the listing shows a year instead of a time.
  QTime time(0, 0);
  // With now at 2021-01-10, "Dec 31 10:30" would fall after 2021-01-11 and becomes 2020, while
  // "Jan 11" keeps 2021. The spare day tolerates a server clock slightly ahead.
  int year = now.date().year();
  if (yearOrTime.contains(u':')) {
    time = QTime::fromString(yearOrTime, QStringLiteral("H:mm"));
    if (!time.isValid())
      time = QTime::fromString(yearOrTime, QStringLiteral("H:mm:ss"));
    if (!time.isValid())
      return false;
    // A date without year lies within the last twelve months.
    if (QDate(year, monthNo, day) > now.date().addDays(1))
      --year;
  } else {
    bool ok = false;
    year = yearOrTime.toInt(&ok);
    if (!ok)
      return false;
  }
  item.ModifiedDate = QDateTime(QDate(year, monthNo, day), time);

  // The name starts after the one blank that follows the date.
  const qsizetype nameStart = tokens[month + 2].End + 1;
  // A line ending right after the date puts nameStart one past the size and is rejected here; with
  // a single trailing blank the name is empty and the final check rejects it.
  if (nameStart > line.size())
    return false;
  item.Name = line.mid(nameStart);
  if (item.ItemType == TFtpListItem::Link) {
    // Only links are split, so a plain file named "a -> b" keeps its full name. The target is
    // copied before truncate discards it; without an arrow it stays empty.
    const qsizetype arrow = item.Name.indexOf(QLatin1String(" -> "));
    if (arrow >= 0) {
      item.LinkTarget = item.Name.mid(arrow + 4);
      item.Name.truncate(arrow);
    }
  }
  return !item.Name.isEmpty();
}

// "01-15-21  03:04PM  <DIR>  name" and "2021-01-15  15:04  1234 name".
bool ParseDosLine(const QString &line, TFtpListItem &item) {
  // Groups 1 to 3 are the date, 4 and 5 the time, 6 the optional AM/PM, 7 the size or "<DIR>".
  // Seconds are matched but dropped. The closing " +" takes all blanks before the name, so unlike
  // in Unix lines leading blanks are not part of it.
  static const QRegularExpression re(QStringLiteral(
      "^(\\d{1,4})-(\\d{1,2})-(\\d{1,4}) +(\\d{1,2}):(\\d{2})(?::\\d{2})? *([AaPp][Mm])? +"
      "(<DIR>|\\d+) +"));
  const QRegularExpressionMatch m = re.match(line);
  if (!m.hasMatch())
    return false;
  int a = m.captured(1).toInt();
  int b = m.captured(2).toInt();
  int c = m.captured(3).toInt();
  int year, month, day;
  // The width of the first field decides the order: four digits mean year-month-day, otherwise
  // month-day-year.
  if (m.captured(1).size() == 4) {
    year = a;
    month = b;
    day = c;
  } else {
    month = a;
    day = b;
    year = c;
    // Two-digit years pivot at 70: 21 becomes 2021, 70 becomes 1970.
    if (m.captured(3).size() <= 2)
      year += year < 70 ? 2000 : 1900;
  }
  // "03:04PM" becomes 15:04, 12 PM stays 12 and 12 AM becomes 0. Without a suffix the hour is
  // taken as 24-hour time.
  int hour = m.captured(4).toInt();
  const int minute = m.captured(5).toInt();
  const QString ampm = m.captured(6).toUpper();
  if (ampm == QLatin1String("PM") && hour < 12)
    hour += 12;
  else if (ampm == QLatin1String("AM") && hour == 12)
    hour = 0;
  const QDate date(year, month, day);
  const QTime time(hour, minute);
  // The pattern checks only digit counts, so values such as month 13 or minute 75 are rejected
  // here, before item is touched.
  if (!date.isValid() || !time.isValid())
    return false;
  // Clears what the caller's item held, so no owner or link target from an earlier line remains.
  item = TFtpListItem();
  item.ModifiedDate = QDateTime(date, time);
  const QString sizeOrDir = m.captured(7);
  if (sizeOrDir == QLatin1String("<DIR>")) {
    item.ItemType = TFtpListItem::Folder;
    item.Attributes = sizeOrDir;
  } else {
    item.ItemType = TFtpListItem::File;
    item.Size = sizeOrDir.toLongLong();
  }
  item.Name = line.mid(m.capturedEnd(0));
  return !item.Name.isEmpty();
}

} // namespace

// The two formats cannot both match: a Unix line opens with a type letter or "-", a DOS line with
// a digit. Only the Unix parser needs now, since DOS dates carry their year.
bool ParseFtpListLine(const QString &line, TFtpListItem &item, const QDateTime &now) {
  if (line.isEmpty())
    return false;
  if (ParseUnixLine(line, item, now))
    return true;
  return ParseDosLine(line, item);
}

// Keeps the order of the lines and skips unparsed ones silently, so the result can be shorter than
// the input. Entries such as "." and ".." are not filtered out.
QList<TFtpListItem> ParseFtpListing(const QStringList &lines, const QDateTime &now) {
  QList<TFtpListItem> items;
  for (const QString &line : lines) {
    TFtpListItem item;
    if (ParseFtpListLine(line, item, now))
      items.append(item);
  }
  return items;
}
