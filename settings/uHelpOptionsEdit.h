// The dialog that edits one help site: its name and its address.
#pragma once

#include "settings/uHelpHost.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class ThvMultiLanguage;
class ThvOpenDialog;

// "Hilfe-Eintrag": a name and an address (file path or web address); "..."
// chooses a file.
class TformHelpOptionsEdit : public QDialog {
  Q_OBJECT
public:
  explicit TformHelpOptionsEdit(const THelpHost &Host, QWidget *parent = nullptr);

  void buttonDirClick();

  QGroupBox *groupBox;
  QLabel *labelName, *labelDir;
  QLineEdit *editName, *editDir;
  QPushButton *buttonDir, *buttonOk, *buttonCancel;
  ThvOpenDialog *dlgOpen;
  ThvMultiLanguage *multiLanguage;

private:
  THelpHost FHost;
};
