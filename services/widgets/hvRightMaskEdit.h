// ThvRightMaskEdit: an edit with an input mask whose text is right-aligned.
#pragma once

#include <QLineEdit>

// The mask is the edit's inputMask().
class ThvRightMaskEdit : public QLineEdit {
  Q_OBJECT
public:
  explicit ThvRightMaskEdit(QWidget *parent = nullptr);
};
