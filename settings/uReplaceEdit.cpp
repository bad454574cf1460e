// The small dialog that edits one typing replacement: the typed text and what replaces it.
#include "settings/uReplaceEdit.h"

#include "services/widgets/hvDialogButtons.h"
#include "services/hvMultiLanguage.h"
#include "services/hvNamed.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

// Builds a dialog with two labelled edits above an OK and Cancel row; it neither checks nor stores
// the input, so the caller fills the edits before showing it and reads them afterwards.
TformReplaceEdit::TformReplaceEdit(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TformReplaceEdit"));
  setWindowTitle(QStringLiteral("Ersetzen"));
  auto *layout = new QVBoxLayout(this);
  labelChar = Named<QLabel>(this, "labelChar");
  labelChar->setText(QStringLiteral("Zeichen:"));
  editChar = Named<QLineEdit>(this, "editChar");
  labelChar->setBuddy(editChar);
  labelReplace = Named<QLabel>(this, "labelReplace");
  labelReplace->setText(QStringLiteral("Ersetzen durch:"));
  editReplace = Named<QLineEdit>(this, "editReplace");
  labelReplace->setBuddy(editReplace);
  layout->addWidget(labelChar);
  layout->addWidget(editChar);
  layout->addWidget(labelReplace);
  layout->addWidget(editReplace);
  layout->addLayout(OkCancelRow(this, buttonOk, buttonCancel));
  // Created last, so that Loaded runs when all controls exist and carry their German texts. A
  // control added later in the constructor would miss that call.
  multiLanguage = new ThvMultiLanguage(this);
  multiLanguage->setObjectName(QStringLiteral("multiLanguage"));
  multiLanguage->Loaded();
}
