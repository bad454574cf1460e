// The PHP check's reading of the interpreter's output.
#include "webtools/uPhpCheck.h"

#include <QRegularExpression>

// The "?>" first closes a PHP block the page leaves open (PHP files often end without one), so the
// call is never read as part of the page's last statement; after markup it is only text.
QString PhpCheckMarker() {
  return QStringLiteral("\r\n?><?php %1(); ?>").arg(QLatin1String(PhpCheckMarkerFunction));
}

namespace {

QString WithoutTags(const QString &line) {
  static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
  return QString(line).remove(tag);
}

}  // namespace

QList<TPhpCheckRow> ParsePhpCheckOutput(const QStringList &lines) {
  // The message ends at the last " in " before the place: messages may hold " in " themselves.
  static const QRegularExpression error(QStringLiteral(R"(^\s*([^:]+):\s+(.*) in (.+) on line (\d+)\s*$)"));
  static const QRegularExpression uncaught(QStringLiteral(R"(^\s*([^:]+):\s+(Uncaught .*) in (.+):(\d+)\s*$)"));
  static const QRegularExpression thrown(QStringLiteral(R"(^\s*thrown in (.+) on line (\d+)\s*$)"));
  const QString marker = QLatin1String(PhpCheckMarkerFunction);

  QList<TPhpCheckRow> rows;
  bool inUncaught = false;
  TPhpCheckRow pending;
  bool pendingIsMarker = false;
  for (const QString &raw : lines) {
    const QString line = WithoutTags(raw);
    if (line.trimmed().isEmpty())
      continue;
    if (inUncaught) {
      // The stack trace belongs to the exception; its "thrown in" line closes it with the line number.
      const QRegularExpressionMatch end = thrown.match(line);
      if (!end.hasMatch())
        continue;
      inUncaught = false;
      pending.Line = end.captured(2).toInt();
      if (!pendingIsMarker)
        rows << pending;
      continue;
    }
    if (const QRegularExpressionMatch start = uncaught.match(line); start.hasMatch()) {
      inUncaught = true;
      pending = TPhpCheckRow{start.captured(4).toInt(), start.captured(1).trimmed(), start.captured(2)};
      pendingIsMarker = line.contains(marker);
      continue;
    }
    const QRegularExpressionMatch match = error.match(line);
    if (!match.hasMatch() || line.contains(marker))
      continue;
    rows << TPhpCheckRow{match.captured(4).toInt(), match.captured(1).trimmed(), match.captured(2)};
  }
  // An exception whose trace was cut off still counts, at the line its first line named.
  if (inUncaught && !pendingIsMarker)
    rows << pending;
  return rows;
}
