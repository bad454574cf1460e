// Lists written as comma text, as the plug-in and script interfaces hand them over.
#include "platform/text/CommaText.h"

namespace {

bool NeedsQuotes(const QString &entry) {
  for (const QChar c : entry)
    if (c.unicode() <= ' ' || c == QLatin1Char(',') || c == QLatin1Char('"'))
      return true;
  return false;
}

}  // namespace

QString CommaText(const QStringList &entries) {
  QString text;
  for (qsizetype i = 0; i < entries.size(); ++i) {
    if (i > 0)
      text += QLatin1Char(',');
    const QString &entry = entries[i];
    if (!NeedsQuotes(entry)) {
      text += entry;
      continue;
    }
    QString quoted = entry;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    text += QLatin1Char('"') + quoted + QLatin1Char('"');
  }
  return text;
}
