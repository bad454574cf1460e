// The dialog that asks the values of a code template's "$var:" placeholders.
#pragma once

#include <QDialog>
#include <QStringList>

#include <memory>
#include <vector>

class QAction;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TSrcEdit;
class TSrcHvVarsSrc;

// One row per variable name: the name, and a value cell whose "..." button edits the value on
// several lines. The template is shown read-only below, the variable being edited in bold.
// Tab, Return and Esc act as the dialog's own commands; the values are read after OK.
class TformReplaceVars : public QDialog {
  Q_OBJECT
public:
  TformReplaceVars(QWidget *parent, const QStringList &names, const QString &text);
  ~TformReplaceVars() override;

  QTableWidget *inspectorBar = nullptr;
  TSrcEdit *srcEdit = nullptr;
  QPushButton *buttonOk = nullptr;
  QPushButton *buttonCancel = nullptr;
  QAction *actionTab = nullptr;
  QAction *actionReturn = nullptr;
  QAction *actionEscape = nullptr;

  // The row being edited, -1 before editing started.
  int CurrentItem() const { return FCurrentItem; }
  // Editing moves to the row: its value cell gets the focus and the preview shows its variable.
  void StartEditing(int row);
  // The value field of a row.
  QLineEdit *ValueEdit(int row) const;
  // Opens the multi-line editor on the row's value.
  void EditMultiline(int row);
  QStringList Values() const;
  TSrcHvVarsSrc *Highlighter() const { return FHighlighter.get(); }

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
  void showEvent(QShowEvent *event) override;

private:
  void DoTab();
  void DoReturn();
  // A focused button hands the focus to the other one.
  bool SwapButtonFocus();

  std::unique_ptr<TSrcHvVarsSrc> FHighlighter;
  std::vector<QLineEdit *> FValueEdits;
  int FCurrentItem = -1;
};

// The placeholder colours of a template editor: "$var:" tokens red, the edited one (KeyWords)
// bold red, "$seltext$", "$filename$", "$color$" and "$cursor$" navy. The code options dialog
// shows its snippets the same way.
void SetTemplateHighlighting(TSrcHvVarsSrc &highlighter);

// Shows the dialog modally; false when it was not closed with OK.
bool AskTemplateVariables(QWidget *parent, const QStringList &names, const QString &text, QStringList &values);
