// The search marks of the side trees that a search field walks (code browser, code snippets).
#pragma once

#include <QStyledItemDelegate>

class QAbstractItemView;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;
class TOutlineNode;
class TOutlineView;

// Draws every node whose text holds the search field's text (letter case ignored) underlined:
// red when not selected, in button colours when selected while the tree has no focus.
class TSearchMarkDelegate : public QStyledItemDelegate {
public:
  TSearchMarkDelegate(QAbstractItemView *tree, QLineEdit *search);

  // Public so that the marks can be read without painting.
  void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
  QAbstractItemView *FTree;
  QLineEdit *FSearch;
};

// The node a search text goes to: the first in tree order that it marks, or the first node for
// an empty text; nullptr when none.
QTreeWidgetItem *FirstMarkedNode(QTreeWidget *tree, const QString &search);
TOutlineNode *FirstMarkedNode(TOutlineView *tree, const QString &search);
