// The OK and Cancel buttons our small dialogs share.
#include "services/widgets/hvDialogButtons.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

// The dialog owns both buttons, which come back through the reference parameters. The caller must
// put the returned row into a layout.
QHBoxLayout *OkCancelRow(QDialog *dialog, QPushButton *&ok, QPushButton *&cancel) {
  ok = new QPushButton(QStringLiteral("&OK"), dialog);
  ok->setObjectName(QStringLiteral("buttonOk"));
  ok->setDefault(true);
  cancel = new QPushButton(QStringLiteral("&Abbrechen"), dialog);
  cancel->setObjectName(QStringLiteral("buttonCancel"));
  QObject::connect(ok, &QPushButton::clicked, dialog, [dialog] { dialog->done(1); });
  // 2 is neither QDialog::Accepted (1) nor QDialog::Rejected (0), so test the result against 1 to
  // recognise OK.
  QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->done(2); });
  auto *row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(ok);
  row->addWidget(cancel);
  return row;
}
