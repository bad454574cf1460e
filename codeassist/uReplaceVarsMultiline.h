// The dialog that edits one template variable's value on several lines.
#pragma once

#include <QDialog>

class QPushButton;
class TSrcEdit;

// One editor with OK and Cancel; the text is read after OK.
class TformReplaceVarsMultiline : public QDialog {
  Q_OBJECT
public:
  explicit TformReplaceVarsMultiline(QWidget *parent = nullptr);

  TSrcEdit *srcEditText = nullptr;
  QPushButton *buttonOk = nullptr;
  QPushButton *buttonCancel = nullptr;
};

// Edits a stored value, where "$line_break$" stands for each line break; false when cancelled
// (the value is then unchanged).
bool AskMultilineValue(QWidget *parent, QString &value);
