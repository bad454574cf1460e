// The dialog that asks how the selected column lines are numbered.
#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;
class QSpinBox;

// Start value, increment and zero padding; the values are read after OK.
class TformInsertNumbers : public QDialog {
  Q_OBJECT
public:
  explicit TformInsertNumbers(QWidget *parent = nullptr);

  QSpinBox *editStart = nullptr;
  QSpinBox *editIncrement = nullptr;
  QCheckBox *checkBoxZeros = nullptr;
  QPushButton *buttonOk = nullptr;
  QPushButton *buttonCancel = nullptr;
};
