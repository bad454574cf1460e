// ThvRightEdit: an edit whose text is right-aligned (numbers, sizes).
#pragma once

#include <QLineEdit>

class ThvRightEdit : public QLineEdit {
  Q_OBJECT
public:
  explicit ThvRightEdit(QWidget *parent = nullptr);
};
