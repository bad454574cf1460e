// The dialog that edits one entry of the code library.
#pragma once

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class TSrcEdit;
class ThvMultiLanguage;

// Description, category (typed or one of the library's) and code of an entry;
// the code library reads the values after OK.
class TformCodeLibEdit : public QDialog {
  Q_OBJECT
public:
  TformCodeLibEdit(QWidget *parent, const QStringList &categories);

  // Fills the fields from an entry; the category is selected in the list when it is there.
  void SetValues(const QString &description, const QString &category, const QString &code);
  QString Description() const;
  QString Category() const;
  QString Code() const;

  ThvMultiLanguage *multiLanguage = nullptr;
  QGroupBox *groupBox = nullptr;
  QLineEdit *editDescription = nullptr;
  QComboBox *comboBoxCategory = nullptr;
  TSrcEdit *srcEditEntry = nullptr;
  QPushButton *buttonOk = nullptr;
  QPushButton *buttonCancel = nullptr;
};
