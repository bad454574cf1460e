// ThvFontComboBox: a drop-down list of the installed fonts, each drawn in its own face.
#include "services/widgets/hvFontComboBox.h"

#include <QFontDatabase>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// Fills the row and writes the name at its top left in the name's own face.
class TFontItemDelegate : public QStyledItemDelegate {
public:
  // The box is also the delegate's parent, so FBox stays valid for as long as the delegate paints.
  explicit TFontItemDelegate(ThvFontComboBox *box) : QStyledItemDelegate(box), FBox(box) {}

  void paint(QPainter *painter, const QStyleOptionViewItem &option,
             const QModelIndex &index) const override {
    const bool selected = option.state & QStyle::State_Selected;
    // Looked up at each paint, so it can be set after construction. It replaces the whole drawing,
    // background included, and must leave the painter as it found it.
    if (FBox->OnDrawItem) {
      FBox->OnDrawItem(FBox, index.row(), painter, option.rect, selected);
      return;
    }
    painter->save();
    painter->fillRect(option.rect, option.palette.brush(selected ? QPalette::Highlight : QPalette::Base));
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    const QVariant face = index.data(Qt::FontRole);
    // Items that ApplyItemFaces has not reached have no font of their own and use the view's.
    painter->setFont(face.isValid() ? face.value<QFont>() : option.font);
    painter->drawText(option.rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                      index.data(Qt::DisplayRole).toString());
    painter->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (FBox->OnMeasureItem) {
      // The callback receives the default height and may leave or change it; the width is not
      // affected.
      int height = size.height();
      FBox->OnMeasureItem(FBox, index.row(), height);
      size.setHeight(height);
    }
    return size;
  }

private:
  ThvFontComboBox *FBox;
};

}  // namespace

ThvFontComboBox::ThvFontComboBox(QWidget *parent, bool autoLoad)
    : QComboBox(parent), FAutoLoad(autoLoad) {
  setEditable(false);
  // The delegate draws the rows of the drop-down list; the closed box is still painted by
  // QComboBox.
  setItemDelegate(new TFontItemDelegate(this));
  if (FAutoLoad)
    LoadFonts();
}

void ThvFontComboBox::LoadFonts() {
  // Any earlier choice is lost; filling the empty box makes its first entry current.
  clear();
  addItems(QFontDatabase::families());
  ApplyItemFaces();
}

void ThvFontComboBox::ApplyItemFaces() {
  for (int i = 0; i < count(); ++i) {
    // Starting from the box's font keeps its size and style and changes only the family. Items
    // added later need another call.
    QFont face = font();
    face.setFamily(itemText(i));
    setItemData(i, face, Qt::FontRole);
  }
}
