// ThvColorListBox: a list of colour texts, each drawn with a swatch of its colour.
#include "services/widgets/hvColorListBox.h"

#include "services/ColorHelpers.h"

#include <QMimeData>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// Draws each row from its text alone: the text is turned into a colour, shown as a framed swatch,
// and written beside it. GetItemColor uses the same conversion, so the colour it returns matches
// the one painted. SwatchRect is the single source of the swatch's place. A drag carries the same
// text through mimeData.
class TColorItemDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter *painter, const QStyleOptionViewItem &option,
             const QModelIndex &index) const override {
    const bool selected = option.state & QStyle::State_Selected;
    const QRect r = option.rect;
    painter->save();
    // The base paint is not called, so the background has to be filled here for both states.
    painter->fillRect(r, option.palette.brush(selected ? QPalette::Highlight : QPalette::Base));
    const QString text = index.data(Qt::DisplayRole).toString();
    const QColor color = ColorToQColor(HtmlColorToColor(text));
    const QRect swatch = ThvColorListBox::SwatchRect(r);
    painter->fillRect(swatch, color);
    // A light colour gets a black frame; a dark one a white frame on the
    // selection, else a frame of its own colour (none to see).
    QColor frame = color;
    // One channel above 192 is enough to count as light: #C10000 (red 193) gets the black frame,
    // #C00000 (red 192) does not.
    if (color.red() > 192 || color.green() > 192 || color.blue() > 192)
      frame = Qt::black;
    else if (selected)
      frame = Qt::white;
    painter->setPen(frame);
    painter->setBrush(Qt::NoBrush);
    // A one-pixel outline reaches one pixel past the rectangle's width and height, so both are cut
    // by 1 to stay on the swatch.
    painter->drawRect(swatch.adjusted(0, 0, -1, -1));
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    const int textHeight = option.fontMetrics.height();
    // The text starts 5 pixels after the swatch. The point is its baseline, hence the ascent: in a
    // row of 20 with text height 16 and ascent 13, the baseline is 2 + 13 = 15 below the top.
    painter->drawText(QPoint(swatch.right() + 1 + 5,
                             r.top() + (r.height() - textHeight) / 2 + option.fontMetrics.ascent()),
                      text);
    painter->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override {
    // The height depends on the font alone, not on the item, which setUniformItemSizes relies on.
    return QSize(QStyledItemDelegate::sizeHint(option, index).width() + 40,
                 option.fontMetrics.height() + 4);
  }
};

}  // namespace

ThvColorListBox::ThvColorListBox(QWidget *parent) : QListWidget(parent) {
  setItemDelegate(new TColorItemDelegate(this));
  setUniformItemSizes(true);
}

TColor ThvColorListBox::GetItemColor(int index) const {
  // An index out of range has no item and gives black.
  const QListWidgetItem *entry = item(index);
  return entry ? HtmlColorToColor(entry->text()) : clBlack;
}

QRect ThvColorListBox::SwatchRect(const QRect &itemRect) {
  // A row at (0, 0) of height 20 gives 40 x 20, which shrinks to 38 x 18 at (1, 1).
  return QRect(itemRect.left(), itemRect.top(), itemRect.height() + 20, itemRect.height())
      .adjusted(1, 1, -1, -1);
}

QMimeData *ThvColorListBox::mimeData(const QList<QListWidgetItem *> &items) const {
  QMimeData *data = QListWidget::mimeData(items);
  // With several items only the first one's text is set; the formats from the base class stay in
  // the data.
  if (data && !items.isEmpty())
    data->setText(items.first()->text());
  return data;
}
