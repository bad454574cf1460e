// ThvRightMaskEdit: an edit with an input mask whose text is right-aligned.
#include "services/widgets/hvRightMaskEdit.h"

ThvRightMaskEdit::ThvRightMaskEdit(QWidget *parent) : QLineEdit(parent) {
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}
