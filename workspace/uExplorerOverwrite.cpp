// The transfers' question before a file is overwritten: Yes, No, Yes to all or Cancel, and "ask no more".
#include "workspace/uExplorerOverwrite.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

// Shows the overwrite question and hands the answer back as the dialog's result: 6 for Yes, 7 for
// No, 10 for Yes to all, 2 for Cancel. The label starts empty and the check box is not evaluated
// here, so the caller sets the question and reads the box. The constructor does not set this
// pointer; whoever creates the shared dialog assigns it.
TformExplorerOverwrite *formExplorerOverwrite = nullptr;

TformExplorerOverwrite::TformExplorerOverwrite(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TformExplorerOverwrite"));
  setWindowTitle(QStringLiteral("Bestätigung"));
  setWhatsThis(QStringLiteral("file_explorer"));
  auto *layout = new QVBoxLayout(this);
  auto *top = new QHBoxLayout;
  imageIcon = new QLabel(this);
  imageIcon->setObjectName(QStringLiteral("imageIcon"));
  imageIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
  imageIcon->setAlignment(Qt::AlignTop);
  labelConfirm = new QLabel(this);
  labelConfirm->setObjectName(QStringLiteral("labelConfirm"));
  labelConfirm->setWordWrap(true);
  top->addWidget(imageIcon);
  top->addWidget(labelConfirm, 1);
  layout->addLayout(top);
  checkBoxShow = new QCheckBox(QStringLiteral("Nicht mehr anzeigen und immer überschreiben"), this);
  checkBoxShow->setObjectName(QStringLiteral("checkBoxShow"));
  layout->addWidget(checkBoxShow);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  // Each click handler copies its own `result`, since the parameter is gone once the lambda
  // returns.
  const auto button = [&](const char *name, const char *caption, const char *hint, int result) {
    auto *item = new QPushButton(QString::fromUtf8(caption), this);
    item->setObjectName(QLatin1String(name));
    item->setToolTip(QString::fromUtf8(hint));
    connect(item, &QPushButton::clicked, this, [this, result] { done(result); });
    buttons->addWidget(item);
    return item;
  };
  buttonYes = button("buttonYes", "&Ja", "Ja, diese Datei überschreiben", 6);
  buttonNo = button("buttonNo", "&Nein", "Nein, nicht überschreiben", 7);
  buttonYesToAll = button("buttonYesToAll", "Ja, a&lle", "Ja, alle Dateien überschreiben", 10);
  // Esc and the window's close button go through reject() and give 0, not 2.
  buttonCancel = button("buttonCancel", "&Abbrechen", "", 2);
  buttonYes->setDefault(true);
  layout->addLayout(buttons);
}

TformExplorerOverwrite::~TformExplorerOverwrite() {
  // The comparison keeps another instance from clearing the pointer to the shared one.
  if (formExplorerOverwrite == this)
    formExplorerOverwrite = nullptr;
}
