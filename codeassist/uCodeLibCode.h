// The dialog that picks the snippet category an entry of the code library goes into.
#pragma once

#include <QDialog>

class QComboBox;
class QGroupBox;
class QPushButton;
class ThvMultiLanguage;

// Lists the snippet categories, the first selected; the choice is read after OK.
class TformCodeLibCode : public QDialog {
  Q_OBJECT
public:
  TformCodeLibCode(QWidget *parent, const QStringList &categories);

  QString Category() const;

  ThvMultiLanguage *multiLanguage = nullptr;
  QGroupBox *groupBox = nullptr;
  QComboBox *comboBox = nullptr;
  QPushButton *buttonOk = nullptr;
  QPushButton *buttonCancel = nullptr;
};
