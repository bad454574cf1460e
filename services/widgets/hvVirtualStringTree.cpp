// ThvVirtualStringTree: a tree view whose cell texts a handler may draw itself.
#include "services/widgets/hvVirtualStringTree.h"

#include <QApplication>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// Paints the cell without its text, then hands the text to the tree's handler.
class TTextDrawingDelegate : public QStyledItemDelegate {
public:
  explicit TTextDrawingDelegate(ThvVirtualStringTree *tree)
      : QStyledItemDelegate(tree), FTree(tree) {}

  void paint(QPainter *painter, const QStyleOptionViewItem &option,
             const QModelIndex &index) const override {
    // The handler is looked up at every paint, so setting or clearing OnTextDrawing takes effect
    // at the next repaint without changing the delegate.
    if (!FTree->OnTextDrawing) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // The text and its rectangle are taken while opt still holds the text; once it is cleared, the
    // style paints background, selection and icon only.
    const QString text = opt.text;
    const QWidget *widget = opt.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
    opt.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    TVTPaintInfo info{painter, option, index, index.column()};
    // The handler gets the filled-in copy, with font, palette and state but an empty text, so the
    // text travels as its own argument.
    info.Option = opt;
    const int format = int(opt.displayAlignment) | Qt::TextSingleLine;
    // Pen, font or clipping set by the handler must not leak into the cells painted next.
    painter->save();
    FTree->OnTextDrawing(info, text, textRect, format);
    painter->restore();
  }

private:
  ThvVirtualStringTree *FTree;
};

}  // namespace

ThvVirtualStringTree::ThvVirtualStringTree(QWidget *parent) : QTreeView(parent) {
  // The tree is the delegate's parent and frees it; setItemDelegate takes no ownership.
  setItemDelegate(new TTextDrawingDelegate(this));
}

void ThvVirtualStringTree::DefaultTextDrawing(TVTPaintInfo &paintInfo, const QString &text,
                                              const QRect &cellRect, int drawFormat) const {
  const QStyleOptionViewItem &opt = paintInfo.Option;
  const QPalette::ColorGroup group =
      opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
  paintInfo.Canvas->setPen(opt.palette.color(
      group, opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
  paintInfo.Canvas->setFont(opt.font);
  // Shortens the text to the rectangle's width; drawFormat then aligns what is left.
  const QString shown = opt.fontMetrics.elidedText(text, opt.textElideMode, cellRect.width());
  paintInfo.Canvas->drawText(cellRect, drawFormat, shown);
}
