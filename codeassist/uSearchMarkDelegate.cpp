// The search marks of the side trees.
#include "codeassist/uSearchMarkDelegate.h"

#include "codeassist/uCodeItem.h"
#include "codeassist/uOutlineView.h"

#include <QLineEdit>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

// Finds tree nodes that match a search text, both for drawing them marked and for choosing the
// node a search goes to. Painting and lookup ask the same CodeBrowserNodeMarked, so for a
// non-empty text the node found is one the delegate marks too. The delegate reads the field at
// each paint, so new text shows once the tree repaints.
TSearchMarkDelegate::TSearchMarkDelegate(QAbstractItemView *tree, QLineEdit *search)
    : QStyledItemDelegate(tree), FTree(tree), FSearch(search) {}

void TSearchMarkDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  if (!CodeBrowserNodeMarked(option->text, FSearch->text()))
    return;
  option->font.setUnderline(true);
  if (!(option->state & QStyle::State_Selected)) {
    option->palette.setColor(QPalette::Text, Qt::red);
  } else if (!FTree->hasFocus()) {
    // Without State_Selected the style leaves out its highlight, and the button brush set below
    // shows as background.
    option->state &= ~QStyle::State_Selected;
    option->backgroundBrush = option->palette.button();
    option->palette.setColor(QPalette::Text, option->palette.color(QPalette::ButtonText));
  }
}

QTreeWidgetItem *FirstMarkedNode(QTreeWidget *tree, const QString &search) {
  if (search.isEmpty())
    return tree->topLevelItem(0);
  for (QTreeWidgetItemIterator it(tree); *it; ++it)
    if (CodeBrowserNodeMarked((*it)->text(0), search))
      return *it;
  return nullptr;
}

TOutlineNode *FirstMarkedNode(TOutlineView *tree, const QString &search) {
  if (search.isEmpty())
    return tree->topLevelItem(0);
  for (TOutlineNode *node = tree->topLevelItem(0); node; node = NextNode(node))
    if (CodeBrowserNodeMarked(node->text(), search))
      return node;
  return nullptr;
}
