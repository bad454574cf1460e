// ThvFontComboBox: a drop-down list of the installed fonts, each drawn in its own face.
#include "app/hvFontComboBox.h"

#include <QFontDatabase>

ThvFontComboBox::ThvFontComboBox(QWidget *parent, bool autoLoad)
    : QComboBox(parent), FAutoLoad(autoLoad) {
  setEditable(false);
  if (FAutoLoad)
    LoadFonts();
}

void ThvFontComboBox::LoadFonts() {
  clear();
  addItems(QFontDatabase::families());
  ApplyItemFaces();
}

void ThvFontComboBox::ApplyItemFaces() {
  for (int i = 0; i < count(); ++i) {
    QFont face = font();
    face.setFamily(itemText(i));
    setItemData(i, face, Qt::FontRole);
  }
}
