// The meta-tag generator's dialog: collects a page's descriptive data and returns it as meta elements.
#pragma once

#include "plugins/pallomere/MetaTags.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace pallomere {

// The library's one dialog.
class TForm1 : public QDialog {
  Q_OBJECT
public:
  explicit TForm1(QWidget *parent = nullptr);

  // The values the controls show now.
  TMetaTagData Data() const;

  void Button1Click();
  void Button2Click();

  QGroupBox *GroupBox1;
  QLineEdit *LabeledEdit1;
  QLineEdit *LabeledEdit2;
  QLineEdit *LabeledEdit3;
  QLineEdit *LabeledEdit4;
  QLineEdit *LabeledEdit5;
  QLineEdit *LabeledEdit6;
  QComboBox *ComboBox1;
  QComboBox *ComboBox2;
  QComboBox *ComboBox3;
  QComboBox *ComboBox4;
  QComboBox *ComboBox5;
  QCheckBox *checkBoxGenerator;
  QPushButton *Button1;
  QPushButton *Button2;
};

}  // namespace pallomere
