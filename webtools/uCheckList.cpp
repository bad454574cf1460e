// Rows of the check page's lists: adding and comparing.
#include "webtools/uCheckList.h"

#include <QRegularExpression>
#include <QTreeWidget>

// Orders list rows by the column the list is sorted on and fills placeholders in message texts.
// Whole numbers in column 0 compare by value, so 9 comes before 10, which text order would
// reverse.
bool TCheckListItem::operator<(const QTreeWidgetItem &other) const {
  const QTreeWidget *list = treeWidget();
  const int column = list ? list->sortColumn() : 0;
  const QString a = text(column);
  const QString b = other.text(column);
  if (column == 0) {
    bool aNumber = false, bNumber = false;
    const qlonglong aValue = a.toLongLong(&aNumber);
    const qlonglong bValue = b.toLongLong(&bNumber);
    if (aNumber && bNumber)
      return aValue < bValue;
  }
  return a.compare(b, Qt::CaseInsensitive) < 0;
}

QTreeWidgetItem *AddCheckRow(QTreeWidget *list, const QStringList &columns) {
  auto *row = new TCheckListItem(list, columns);
  return row;
}

QString FormatCheckText(QString text, const QStringList &values) {
  int from = 0;
  for (const QString &value : values) {
    static const QRegularExpression placeholder(QStringLiteral("%[ds]"));
    const QRegularExpressionMatch match = placeholder.match(text, from);
    if (!match.hasMatch())
      break;
    text.replace(match.capturedStart(), 2, value);
    // Continues behind the inserted value, so a "%s" inside that value is not filled by the next
    // one.
    from = int(match.capturedStart() + value.size());
  }
  return text;
}
