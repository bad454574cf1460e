// The small dialog that edits one typing replacement: the typed text and what replaces it.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class ThvMultiLanguage;

// "Ersetzen": "&OK" closes with 1, "&Abbrechen" with 2; the caller reads the edits.
class TformReplaceEdit : public QDialog {
  Q_OBJECT
public:
  explicit TformReplaceEdit(QWidget *parent = nullptr);

  QLabel *labelChar, *labelReplace;
  QLineEdit *editChar, *editReplace;
  QPushButton *buttonOk, *buttonCancel;
  ThvMultiLanguage *multiLanguage;
};
