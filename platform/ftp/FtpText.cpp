// Texts of the FTP protocol: wire encoding, replies, PWD and MDTM answers, log lines, local names.
#include "platform/ftp/FtpText.h"

#include "platform/text/Windows1252.h"

#include <QRegularExpression>
#include <QStringDecoder>

// Turns FTP text into bytes and back, reads paths, times and ports out of server replies, and
// prepares log lines and local file names. The functions keep no changing state between calls; the
// parsers report failure by an empty string, an invalid time or -1. Log data goes through
// FtpCutLogLines and then MaskFtpLogLine, while FtpLocalPath asks IsSafeLocalFtpName before it
// joins a remote name to a folder.
QByteArray EncodeFtpText(const QString &text) { return text.toUtf8(); }

QString DecodeFtpText(const QByteArray &bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(bytes);
  // The text is decoded on the assignment above, so errors are known just now. One bad byte sends
  // the whole input to Windows-1252: a lone FC becomes ü.
  if (!utf8.hasError())
    return text;
  return DecodeWindows1252(bytes);
}

bool IsSafeFtpArgument(const QString &argument) {
  for (const QChar c : argument)
    if (c == u'\r' || c == u'\n' || c == u'\0')
      return false;
  return true;
}

QString ParseFtpQuotedPath(const QString &replyText) {
  const qsizetype open = replyText.indexOf(u'"');
  if (open < 0)
    return QString();
  QString path;
  for (qsizetype i = open + 1; i < replyText.size(); ++i) {
    const QChar c = replyText[i];
    if (c != u'"') {
      path += c;
      continue;
    }
    if (i + 1 < replyText.size() && replyText[i + 1] == u'"') {
      path += u'"';
      ++i;
      continue;
    }
    return path;
  }
  // Reached without a closing quote; the part collected so far is dropped, not returned as a
  // cut-off path.
  return QString();
}

QDateTime ParseFtpModifiedTime(const QString &replyText) {
  static const QRegularExpression re(
      QStringLiteral("^\\s*(\\d{4})(\\d{2})(\\d{2})(\\d{2})(\\d{2})(\\d{2})(?:\\.(\\d{1,9}))?\\s*$"));
  const QRegularExpressionMatch m = re.match(replyText);
  if (!m.hasMatch())
    return QDateTime();
  const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
  int ms = 0;
  // The fraction is padded and cut to three digits: .5 becomes 500, .123456 becomes 123.
  if (m.hasCaptured(7))
    ms = (m.captured(7) + QStringLiteral("00")).left(3).toInt();
  const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), ms);
  // The pattern tests for digits alone; month 13 or hour 25 fails here.
  if (!date.isValid() || !time.isValid())
    return QDateTime();
  return QDateTime(date, time, Qt::UTC);
}

int ParseFtpPassivePort(const QString &replyText) {
  static const QRegularExpression re(
      QStringLiteral("(\\d{1,3}),(\\d{1,3}),(\\d{1,3}),(\\d{1,3}),(\\d{1,3}),(\\d{1,3})"));
  const QRegularExpressionMatch m = re.match(replyText);
  if (!m.hasMatch())
    return -1;
  const int p1 = m.captured(5).toInt();
  const int p2 = m.captured(6).toInt();
  if (p1 > 255 || p2 > 255)
    return -1;
  // High byte first: 19,136 is 19 * 256 + 136 = 5000.
  const int port = p1 * 256 + p2;
  return port > 0 ? port : -1;
}

QString MaskFtpLogLine(const QString &line) {
  const qsizetype blank = line.indexOf(u' ');
  if (blank < 0 || line.left(blank).toUpper() != QLatin1String("PASS"))
    return line;
  static const QString kTail = QStringLiteral(" (sent in plaintext)");
  const QString rest = line.mid(blank + 1);
  // An already masked line is known by this tail with nothing but stars before it; masking it
  // again would count the tail as password and add stars.
  if (rest.endsWith(kTail)) {
    const QString stars = rest.chopped(kTail.size());
    if (!stars.isEmpty() && stars.count(u'*') == stars.size())
      return line;
  }
  return QStringLiteral("PASS ") + QString(rest.size(), u'*') + kTail;
}

QStringList FtpCutLogLines(const QString &data) {
  QStringList lines;
  qsizetype start = 0;
  for (qsizetype i = 0; i < data.size(); ++i) {
    if (data[i] != u'\r')
      continue;
    lines += data.mid(start, i - start);
    if (i + 1 < data.size() && data[i + 1] == u'\n')
      ++i;
    start = i + 1;
  }
  if (start < data.size())
    lines += data.mid(start);
  return lines;
}

QStringList FtpLogLines(const QString &data) {
  // Cut first: masking looks at the first word of its input, so a PASS behind a CR would be
  // missed.
  QStringList lines = FtpCutLogLines(data);
  for (QString &line : lines)
    line = MaskFtpLogLine(line);
  return lines;
}

bool IsSafeLocalFtpName(const QString &name) {
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
    return false;
  for (const QChar c : name)
    if (c == u'/' || c == u'\\' || c == u'\0')
      return false;
  return true;
}

bool FtpLocalPath(const QString &folder, const QString &remoteName, QString &path) {
  if (!IsSafeLocalFtpName(remoteName))
    return false;
  QString base = folder;
  if (!base.endsWith(u'/'))
    base += u'/';
  path = base + remoteName;
  return true;
}
