// The texts of list prints: the code browser's tree as indented lines under a title.
#include "settings/PrintLists.h"

QStringList CodeBrowserPrintLines(const QString &title, const QList<TPrintListNode> &nodes) {
  QStringList lines{title, QString(30, QLatin1Char('=')), QString()};
  for (const TPrintListNode &node : nodes)
    lines << QString(3 * node.Level, QLatin1Char(' ')) + node.Text;
  return lines;
}
