// The numbering dialog of the column tools.
#include "codeassist/uInsertNumbers.h"

#include "services/widgets/hvDialogButtons.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>

TformInsertNumbers::TformInsertNumbers(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("formInsertNumbers"));
  setWindowTitle(QStringLiteral("Nummern einfügen"));
  editStart = new QSpinBox(this);
  editStart->setObjectName(QStringLiteral("editStart"));
  // A spin box starts with the range 0 to 99 and clamps values to it, so the range is widened
  // before the value is set.
  editStart->setRange(0, std::numeric_limits<int>::max());
  editStart->setValue(1);
  editIncrement = new QSpinBox(this);
  editIncrement->setObjectName(QStringLiteral("editIncrement"));
  // The lower limit of 1 keeps an increment of 0 from being entered.
  editIncrement->setRange(1, std::numeric_limits<int>::max());
  editIncrement->setValue(1);
  checkBoxZeros = new QCheckBox(QStringLiteral("Mit Nullen auffüllen"), this);
  checkBoxZeros->setObjectName(QStringLiteral("checkBoxZeros"));
  auto *form = new QFormLayout;
  form->addRow(QStringLiteral("Startwert:"), editStart);
  form->addRow(QStringLiteral("Inkrementieren um:"), editIncrement);
  form->addRow(checkBoxZeros);
  QHBoxLayout *buttons = OkCancelRow(this, buttonOk, buttonCancel);
  // Built with the dialog as parent, this becomes its top-level layout. The form layout was made
  // without a parent and gets its owner only when it is added here.
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(buttons);
}
