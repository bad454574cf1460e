// Rows of the check page's lists: how they are added and how they sort.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QTreeWidgetItem>

class QTreeWidget;

// A check-list row; column 0 sorts by number when both captions are whole numbers, the rest as text without case.
class TCheckListItem : public QTreeWidgetItem {
public:
  using QTreeWidgetItem::QTreeWidgetItem;
  bool operator<(const QTreeWidgetItem &other) const override;
};

// Appends a row with the caption and sub-items in column order.
QTreeWidgetItem *AddCheckRow(QTreeWidget *list, const QStringList &columns);

// The text with each "%d" or "%s" filled, in order, by the next value.
QString FormatCheckText(QString text, const QStringList &values);
