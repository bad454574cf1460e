// TformTodoEdit: the dialog that adds or edits one to-do entry.
#pragma once

#include <QDialog>

#include <functional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class ThvMultiLanguage;

// Filled and read by TformTodo; OK refuses fields the side file could not keep.
class TformTodoEdit : public QDialog {
  Q_OBJECT
public:
  explicit TformTodoEdit(QWidget *parent);

  // The memo's lines, each followed by CR LF.
  QString Description() const;
  void SetDescription(const QString &description);
  // Sets an editable combo box to a value, choosing the item that matches it.
  static void SetComboValue(QComboBox *combo, const QString &value);

  QComboBox *comboBoxUser = nullptr, *comboBoxCategory = nullptr, *comboBoxVersion = nullptr,
            *comboBoxChangelog = nullptr;
  QSpinBox *editPriority = nullptr;
  QPlainTextEdit *memoDescription = nullptr;
  QLineEdit *editChangelog = nullptr;
  QPushButton *buttonOk = nullptr, *buttonCancel = nullptr;
  ThvMultiLanguage *multiLanguage = nullptr;
};
