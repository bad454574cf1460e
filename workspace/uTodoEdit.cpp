// TformTodoEdit: the dialog that adds or edits one to-do entry.
#include "workspace/uTodoEdit.h"

#include "platform/ui/MessageBox.h"
#include "services/hvMultiLanguage.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

// Builds the entry editor's form and converts values between the stored entry and its widgets. The
// constructor creates the fields with German captions, wires both buttons to end the dialog and
// starts the language component last. SetDescription and SetComboValue put an entry's values into
// the fields, and Description reads the memo back. Stored descriptions use CRLF line ends, while
// the memo works with bare LF.
TformTodoEdit::TformTodoEdit(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TformTodoEdit"));
  setWindowTitle(QStringLiteral("Todo-Liste"));
  setProperty("HelpKeyword", QStringLiteral("project_todo_list"));
  auto *layout = new QVBoxLayout(this);
  auto *group = new QGroupBox(QStringLiteral("Todo-Eintrag editieren"), this);
  group->setObjectName(QStringLiteral("groupBoxEdit"));
  auto *form = new QFormLayout(group);
  const auto combo = [this, form](QComboBox *&box, const char *name, const QString &caption) {
    box = new QComboBox(this);
    box->setObjectName(QLatin1String(name));
    box->setEditable(true);
    // Typed text stays in the edit field and is not added to the drop-down list.
    box->setInsertPolicy(QComboBox::NoInsert);
    form->addRow(caption, box);
  };
  combo(comboBoxUser, "comboBoxUser", QStringLiteral("Benutzer:"));
  combo(comboBoxCategory, "comboBoxCategory", QStringLiteral("Kategorie:"));
  combo(comboBoxVersion, "comboBoxVersion", QStringLiteral("Version:"));
  editPriority = new QSpinBox(this);
  editPriority->setObjectName(QStringLiteral("editPriority"));
  // The spin box clamps to this range, so setting 0 gives 1 and setting 9 gives 5.
  editPriority->setRange(1, 5);
  editPriority->setValue(1);
  form->addRow(QStringLiteral("Priorität:"), editPriority);
  memoDescription = new QPlainTextEdit(this);
  memoDescription->setObjectName(QStringLiteral("memoDescription"));
  memoDescription->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  form->addRow(QStringLiteral("Beschreibung:"), memoDescription);
  combo(comboBoxChangelog, "comboBoxChangelog", QStringLiteral("Changelog-Typ:"));
  editChangelog = new QLineEdit(this);
  editChangelog->setObjectName(QStringLiteral("editChangelog"));
  form->addRow(QStringLiteral("Changelog-Beschreibung:"), editChangelog);
  layout->addWidget(group);

  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  buttonOk = new QPushButton(QStringLiteral("&OK"), this);
  buttonOk->setObjectName(QStringLiteral("buttonOk"));
  buttonOk->setDefault(true);
  buttonCancel = new QPushButton(QStringLiteral("&Abbrechen"), this);
  buttonCancel->setObjectName(QStringLiteral("buttonCancel"));
  buttons->addWidget(buttonOk);
  buttons->addWidget(buttonCancel);
  layout->addLayout(buttons);
  // The code passed to done() becomes the dialog's result; the fields are not checked here.
  connect(buttonOk, &QPushButton::clicked, this, [this] { done(mrOk); });
  connect(buttonCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });

  multiLanguage = new ThvMultiLanguage(this);
  multiLanguage->setObjectName(QStringLiteral("multiLanguage"));
  multiLanguage->Loaded();
}

QString TformTodoEdit::Description() const {
  const QString text = memoDescription->toPlainText();
  if (text.isEmpty())
    return QString();
  // "a\nb\n" splits into "a", "b" and an empty part, which is dropped so that the result is
  // "a\r\nb\r\n" without an extra blank line.
  QStringList lines = text.split(u'\n');
  // A final line break ends the last line; it starts no new one.
  if (lines.size() > 1 && lines.last().isEmpty())
    lines.removeLast();
  return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

void TformTodoEdit::SetDescription(const QString &description) {
  QString text = description;
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  // Removes just one line break, the one Description() appends, so the memo shows no empty last
  // line.
  if (text.endsWith(u'\n'))
    text.chop(1);
  memoDescription->setPlainText(text);
}

void TformTodoEdit::SetComboValue(QComboBox *combo, const QString &value) {
  // MatchFixedString alone ignores case; with the second flag "bug" does not select "Bug".
  const int index = combo->findText(value, Qt::MatchFixedString | Qt::MatchCaseSensitive);
  combo->setCurrentIndex(index);
  // Index -1 has just cleared the edit field, so an unlisted value must be written after
  // setCurrentIndex.
  if (index < 0)
    combo->setEditText(value);
}
