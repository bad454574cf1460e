// The program's file filters ("Description|*.a;*.b|...") turned into the name filters Qt's file dialogs show.
#include "platform/ui/FileFilters.h"

QStringList QtNameFilters(const QString &filter) {
  QStringList result;
  const QStringList parts = filter.split(QLatin1Char('|'));
  // A description without patterns after it (a trailing piece) names no filter.
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns;
    for (const QString &piece : parts[i + 1].split(QLatin1Char(';'))) {
      const QString pattern = piece.trimmed();
      if (pattern.isEmpty())
        continue;
      const QString qtPattern = pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern;
      if (!patterns.contains(qtPattern))
        patterns << qtPattern;
    }
    result << parts[i].trimmed() + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
  }
  return result;
}

QString QtNameFilterAt(const QString &filter, int index) { return QtNameFilters(filter).value(index - 1); }

int FilterIndexOf(const QString &filter, const QString &nameFilter) {
  const QStringList nameFilters = QtNameFilters(filter);
  int i = int(nameFilters.indexOf(nameFilter));
  // A dialog that hides the patterns reports the description alone.
  for (int j = 0; i < 0 && j < nameFilters.size(); ++j)
    if (nameFilters[j].left(nameFilters[j].lastIndexOf(QStringLiteral(" ("))) == nameFilter.trimmed())
      i = j;
  return i < 0 ? 1 : i + 1;
}
