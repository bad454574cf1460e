// The variables dialog of the code templates.
#include "codeassist/uReplaceVars.h"

#include "codeassist/uReplaceVarsMultiline.h"
#include "editor/SrcEdit.h"
#include "platform/highlighters/SrcHvVarsHighlighter.h"
#include "platform/ui/ModalRunner.h"
#include "services/widgets/hvDialogButtons.h"
#include "services/hvMultiLanguage.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Asks for the values of a template's variables in a modal dialog and hands them back in the order
// of the names. Each row keeps its value in the table item of column 1, and a line edit in that
// cell mirrors it. StartEditing moves between rows: it updates FCurrentItem, the focus and the
// preview together. eventFilter watches the table, the fields, the preview and the buttons, and
// turns plain Tab, Return and Esc into the dialog's actions.
QAction *NamedAction(QDialog *owner, const char *name, const QKeySequence &key) {
  auto *action = new QAction(owner);
  action->setObjectName(QLatin1String(name));
  // Shown for the key, but fired by the dialog's key filter: the focused field would take it first.
  action->setShortcut(key);
  return action;
}

} // namespace

void SetTemplateHighlighting(TSrcHvVarsSrc &highlighter) {
  highlighter.IdentifierAttri()->SetForeground(clRed);
  highlighter.KeyAttri()->SetForeground(clRed);
  highlighter.KeyAttri()->SetStyle(fsBold);
  highlighter.KeyEx1Attri()->SetForeground(clNavy);
  highlighter.KeyEx1Attri()->SetStyle(0);
  highlighter.SetKeyWordsEx1(
      {QStringLiteral("$seltext$"), QStringLiteral("$filename$"), QStringLiteral("$color$"), QStringLiteral("$cursor$")});
}

TformReplaceVars::TformReplaceVars(QWidget *parent, const QStringList &names, const QString &text)
    : QDialog(parent), FHighlighter(std::make_unique<TSrcHvVarsSrc>()) {
  setObjectName(QStringLiteral("formReplaceVars"));
  setWindowTitle(QStringLiteral("Ersetze Variablen"));
  auto *multiLanguage = new ThvMultiLanguage(this);
  multiLanguage->setObjectName(QStringLiteral("multiLanguage"));
  inspectorBar = new QTableWidget(int(names.size()), 2, this);
  inspectorBar->setObjectName(QStringLiteral("inspectorBar"));
  inspectorBar->setHorizontalHeaderLabels(
      {multiLanguage->GetString(QStringLiteral("Variables"), QStringLiteral("Variablen")), QString()});
  inspectorBar->horizontalHeader()->setStretchLastSection(true);
  inspectorBar->verticalHeader()->hide();
  inspectorBar->setEditTriggers(QAbstractItemView::NoEditTriggers);
  inspectorBar->setSelectionMode(QAbstractItemView::SingleSelection);
  inspectorBar->installEventFilter(this);
  for (int row = 0; row < names.size(); ++row) {
    auto *name = new QTableWidgetItem(names[row]);
    name->setFlags(Qt::ItemIsEnabled);
    inspectorBar->setItem(row, 0, name);
    inspectorBar->setItem(row, 1, new QTableWidgetItem(QString()));
    // The value cell: a text field with a button that edits the value on several lines.
    auto *cell = new QWidget(inspectorBar);
    auto *cellLayout = new QHBoxLayout(cell);
    cellLayout->setContentsMargins(0, 0, 0, 0);
    cellLayout->setSpacing(0);
    auto *edit = new QLineEdit(cell);
    edit->setObjectName(QStringLiteral("editValue%1").arg(row));
    edit->setFrame(false);
    auto *button = new QToolButton(cell);
    button->setObjectName(QStringLiteral("buttonValue%1").arg(row));
    button->setText(QStringLiteral("..."));
    button->setFocusPolicy(Qt::NoFocus);
    cellLayout->addWidget(edit, 1);
    cellLayout->addWidget(button);
    inspectorBar->setCellWidget(row, 1, cell);
    edit->installEventFilter(this);
    // The index in FValueEdits is the row number; eventFilter and the itemChanged handler count on
    // that.
    FValueEdits.push_back(edit);
    // The item holds the value; the field shows it.
    connect(edit, &QLineEdit::textEdited, this, [this, row](const QString &value) { inspectorBar->item(row, 1)->setText(value); });
    connect(button, &QToolButton::clicked, this, [this, row] { EditMultiline(row); });
  }
  // Brings a value set in code, as EditMultiline does, into the field. The comparison skips text
  // that came from the field itself, as writing it back would move the cursor to the end during
  // typing. setText does not emit textEdited, so the two connections cannot loop.
  connect(inspectorBar, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
    if (item->column() == 1 && FValueEdits[size_t(item->row())]->text() != item->text())
      FValueEdits[size_t(item->row())]->setText(item->text());
  });
  srcEdit = new TSrcEdit(this);
  srcEdit->setObjectName(QStringLiteral("srcEdit"));
  SetTemplateHighlighting(*FHighlighter);
  srcEdit->SetHighlighter(FHighlighter.get());
  srcEdit->SetText(text);
  srcEdit->SetReadOnly(true);
  srcEdit->installEventFilter(this);
  QHBoxLayout *buttons = OkCancelRow(this, buttonOk, buttonCancel);
  // Return belongs to the dialog's own command, never to a default button.
  buttonOk->setDefault(false);
  buttonOk->setAutoDefault(false);
  buttonCancel->setAutoDefault(false);
  buttonOk->installEventFilter(this);
  buttonCancel->installEventFilter(this);
  actionTab = NamedAction(this, "actionTab", Qt::Key_Tab);
  actionReturn = NamedAction(this, "actionReturn", Qt::Key_Return);
  actionEscape = NamedAction(this, "actionEscape", Qt::Key_Escape);
  connect(actionTab, &QAction::triggered, this, &TformReplaceVars::DoTab);
  connect(actionReturn, &QAction::triggered, this, &TformReplaceVars::DoReturn);
  connect(actionEscape, &QAction::triggered, this, &QDialog::reject);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(inspectorBar);
  layout->addWidget(srcEdit, 1);
  layout->addLayout(buttons);
  resize(480, 360);
  multiLanguage->Loaded();
  StartEditing(0);
}

// The preview uses the highlighter until it is gone.
TformReplaceVars::~TformReplaceVars() { srcEdit->SetHighlighter(nullptr); }

// Null for a row out of range; StartEditing, EditMultiline and showEvent use that as their check
// for an empty table or a wrong row.
QLineEdit *TformReplaceVars::ValueEdit(int row) const {
  return row >= 0 && row < int(FValueEdits.size()) ? FValueEdits[size_t(row)] : nullptr;
}

void TformReplaceVars::StartEditing(int row) {
  QLineEdit *edit = ValueEdit(row);
  if (!edit)
    return;
  const bool moved = row != FCurrentItem;
  // Must be set before setFocus: the FocusIn event comes back through eventFilter into this
  // method, and the nested call then sees the row unchanged and returns early.
  FCurrentItem = row;
  inspectorBar->setCurrentCell(row, 1);
  if (!edit->hasFocus())
    edit->setFocus();
  if (!moved)
    return;
  // For a row called "name" this is "$var:name$". The highlighter gets it as its only key word,
  // and the caret goes to its first occurrence; when the text has none, the caret stays where it
  // is.
  const QString variable = QStringLiteral("$var:") + inspectorBar->item(row, 0)->text() + u'$';
  FHighlighter->SetKeyWords({variable});
  const int at = int(srcEdit->Text().indexOf(variable));
  if (at >= 0) {
    srcEdit->SetCaretXY(srcEdit->CharIndexToRowCol(at));
    srcEdit->EnsureCursorPosVisibleEx(true);
  }
  srcEdit->viewport()->update();
}

// The new text goes to the item, from where the itemChanged handler passes it on to the field.
// After Cancel nothing is written.
void TformReplaceVars::EditMultiline(int row) {
  if (!ValueEdit(row))
    return;
  StartEditing(row);
  QString value = inspectorBar->item(row, 1)->text();
  if (AskMultilineValue(this, value))
    inspectorBar->item(row, 1)->setText(value);
}

QStringList TformReplaceVars::Values() const {
  QStringList values;
  for (int row = 0; row < inspectorBar->rowCount(); ++row)
    values.append(inspectorBar->item(row, 1)->text());
  return values;
}

// True when a button had the focus, and the key is then used up; on false DoTab and DoReturn do
// their own work.
bool TformReplaceVars::SwapButtonFocus() {
  if (buttonOk->hasFocus())
    buttonCancel->setFocus();
  else if (buttonCancel->hasFocus())
    buttonOk->setFocus();
  else
    return false;
  return true;
}

// Goes from the last row back to the first: with three rows, (2 + 1) % 3 is 0. The test for an
// empty list also keeps the remainder from dividing by zero.
void TformReplaceVars::DoTab() {
  if (!SwapButtonFocus() && !FValueEdits.empty())
    StartEditing((FCurrentItem + 1) % int(FValueEdits.size()));
}

void TformReplaceVars::DoReturn() {
  // The fields write every keystroke through, so the edited value is already kept.
  if (!SwapButtonFocus())
    accept();
}

// Returning true keeps a key from the focused widget; FocusIn is only observed and still reaches
// it.
bool TformReplaceVars::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::FocusIn) {
    // Covers a field entered with the mouse. Focus on a button or the preview matches no field, so
    // FCurrentItem stays.
    for (size_t row = 0; row < FValueEdits.size(); ++row)
      if (watched == FValueEdits[row])
        StartEditing(int(row));
    return false;
  }
  if (event->type() != QEvent::KeyPress)
    return false;
  const auto *key = static_cast<QKeyEvent *>(event);
  // Keys with Shift, Ctrl or Alt stay with the widget. The keypad flag is let through because the
  // keypad's Enter carries it.
  if (key->modifiers() & ~(Qt::KeypadModifier))
    return false;
  switch (key->key()) {
  case Qt::Key_Tab:
    actionTab->trigger();
    return true;
  case Qt::Key_Return:
  case Qt::Key_Enter:
    actionReturn->trigger();
    return true;
  case Qt::Key_Escape:
    actionEscape->trigger();
    return true;
  default:
    return false;
  }
}

// The constructor's call ran while the dialog was hidden, so the row and the focus are set again
// whenever it is shown.
void TformReplaceVars::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  StartEditing(0);
  if (QLineEdit *edit = ValueEdit(0))
    edit->setFocus();
}

// The caller's list is left as it was unless the dialog ends with 1, the value of
// QDialog::Accepted.
bool AskTemplateVariables(QWidget *parent, const QStringList &names, const QString &text, QStringList &values) {
  TformReplaceVars dialog(parent, names, text);
  if (ExecModal(&dialog) != 1)
    return false;
  values = dialog.Values();
  return true;
}
