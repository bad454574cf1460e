// ThvRightEdit: an edit whose text is right-aligned (numbers, sizes).
#include "services/widgets/hvRightEdit.h"

ThvRightEdit::ThvRightEdit(QWidget *parent) : QLineEdit(parent) {
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}
