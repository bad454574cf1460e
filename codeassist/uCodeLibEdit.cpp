// The dialog that edits one entry of the code library.
#include "codeassist/uCodeLibEdit.h"

#include "editor/SrcEdit.h"
#include "services/widgets/hvDialogButtons.h"
#include "services/hvMultiLanguage.h"
#include "services/hvNamed.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

// Builds the form for one entry and works on texts alone: the caller fills it with SetValues, runs
// it modally and, after OK, reads the three fields back. Cancelling needs no undo, since the
// caller's entry is never touched here.
TformCodeLibEdit::TformCodeLibEdit(QWidget *parent, const QStringList &categories) : QDialog(parent) {
  setObjectName(QStringLiteral("formCodeLibEdit"));
  setWindowTitle(QStringLiteral("Code-Library"));
  groupBox = Named<QGroupBox>(this, "groupBox");
  groupBox->setTitle(QStringLiteral("Code-Library-Eintrag editieren"));
  editDescription = Named<QLineEdit>(groupBox, "editDescription");
  comboBoxCategory = Named<QComboBox>(groupBox, "comboBoxCategory");
  comboBoxCategory->setEditable(true);
  comboBoxCategory->addItems(categories);
  // Adding items to an empty box selects the first one; this clears it, so a new entry does not
  // start with a category nobody chose.
  comboBoxCategory->setCurrentIndex(-1);
  srcEditEntry = Named<TSrcEdit>(groupBox, "srcEditEntry");
  auto *fields = new QVBoxLayout(groupBox);
  auto *form = new QFormLayout;
  form->addRow(Named<QLabel>(groupBox, "labelDescription"), editDescription);
  form->addRow(Named<QLabel>(groupBox, "labelCategory"), comboBoxCategory);
  // The cast holds because both rows were added with a QLabel, and the lookup works only after
  // addRow.
  static_cast<QLabel *>(form->labelForField(editDescription))->setText(QStringLiteral("Beschreibung:"));
  static_cast<QLabel *>(form->labelForField(comboBoxCategory))->setText(QStringLiteral("Kategorie:"));
  fields->addLayout(form);
  auto *labelSource = Named<QLabel>(groupBox, "labelSource");
  labelSource->setText(QStringLiteral("Quelltext:"));
  fields->addWidget(labelSource);
  fields->addWidget(srcEditEntry, 1);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(groupBox, 1);
  layout->addLayout(OkCancelRow(this, buttonOk, buttonCancel));
  resize(480, 400);
  multiLanguage = new ThvMultiLanguage(this);
  multiLanguage->Loaded();
}

void TformCodeLibEdit::SetValues(const QString &description, const QString &category, const QString &code) {
  editDescription->setText(description);
  const int row = comboBoxCategory->findText(category, Qt::MatchExactly);
  // A category missing from the list gives row -1, which clears the choice. The next call then
  // puts the text into the edit field, which it can do for an unlisted name because the box is
  // editable.
  comboBoxCategory->setCurrentIndex(row);
  comboBoxCategory->setCurrentText(category);
  // Loaded, not set: a final line break stays a line of its own and comes back.
  srcEditEntry->Lines()->LoadFromText(code);
}

QString TformCodeLibEdit::Description() const { return editDescription->text(); }
// Returns what stands in the edit field, so a newly typed category counts as well as a listed one.
QString TformCodeLibEdit::Category() const { return comboBoxCategory->currentText(); }
QString TformCodeLibEdit::Code() const { return srcEditEntry->Lines()->Text(); }
