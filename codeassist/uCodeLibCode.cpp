// The dialog that picks the snippet category an entry of the code library goes into.
#include "codeassist/uCodeLibCode.h"

#include "services/widgets/hvDialogButtons.h"
#include "services/hvMultiLanguage.h"
#include "services/hvNamed.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

// Builds a small modal dialog around a fixed list of categories, which the caller reads through
// Category once the dialog has ended with OK. The caller supplies the list and does the inserting
// itself; nothing is stored here.
TformCodeLibCode::TformCodeLibCode(QWidget *parent, const QStringList &categories) : QDialog(parent) {
  setObjectName(QStringLiteral("formCodeLibCode"));
  setWindowTitle(QStringLiteral("Code-Library"));
  groupBox = Named<QGroupBox>(this, "groupBox");
  groupBox->setTitle(QStringLiteral("Code-Library-Eintrag als Code"));
  auto *label = Named<QLabel>(groupBox, "labelCategory");
  label->setText(QStringLiteral("Kategorie wählen, in die der Code eingefügt wird:"));
  comboBox = Named<QComboBox>(groupBox, "comboBox");
  comboBox->addItems(categories);
  // Without categories no row is current, and Category then returns an empty text.
  comboBox->setCurrentIndex(categories.isEmpty() ? -1 : 0);
  auto *fields = new QVBoxLayout(groupBox);
  fields->addWidget(label);
  fields->addWidget(comboBox);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(groupBox);
  layout->addLayout(OkCancelRow(this, buttonOk, buttonCancel));
  multiLanguage = new ThvMultiLanguage(this);
  multiLanguage->Loaded();
}

// The box is not editable, so the text is always one of the given categories or empty.
QString TformCodeLibCode::Category() const { return comboBox->currentText(); }
