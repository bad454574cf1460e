// TformUnknownType: the kept question window and the routine that asks with it.
#include "tools/uUnknownType.h"

#include "platform/ui/ModalRunner.h"
#include "services/VMDetection.h"
#include "services/hvMultiLanguage.h"
#include "services/WindowHelpers.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

// Asks whether a file of an unknown type should be opened, reusing one dialog between questions.
// The constructor enters the window in this pointer and the destructor takes it out again, so the
// asking routine makes a new window whenever the former one is gone, for example deleted with its
// parent. Each question puts in the new file name and runs the window modally.
TformUnknownType *formUnknownType = nullptr;

TformUnknownType::TformUnknownType(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("formUnknownType"));
  setWindowTitle(QStringLiteral("Bestätigung"));
  formUnknownType = this;
  auto *icon = new QLabel(this);
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
  labelConfirm = new QLabel(
      QStringLiteral("Sie versuchen einen unbekannten Dateityp zu öffnen. Dies kann zu unerwarteten Problemen führen!"),
      this);
  labelConfirm->setObjectName(QStringLiteral("labelConfirm"));
  labelConfirm->setWordWrap(true);
  labelInfo = new QLabel(QStringLiteral("Soll die Datei trotzdem geöffnet werden?"), this);
  labelInfo->setObjectName(QStringLiteral("labelInfo"));
  labelFilename = new QLabel(this);
  labelFilename->setObjectName(QStringLiteral("labelFilename"));
  checkBoxShow = new QCheckBox(QStringLiteral("Nicht mehr anzeigen"), this);
  checkBoxShow->setObjectName(QStringLiteral("checkBoxShow"));
  buttonOK = new QPushButton(QStringLiteral("&OK"), this);
  buttonOK->setObjectName(QStringLiteral("buttonOK"));
  buttonOK->setDefault(true);
  buttonCancel = new QPushButton(QStringLiteral("&Abbrechen"), this);
  buttonCancel->setObjectName(QStringLiteral("buttonCancel"));
  connect(buttonOK, &QPushButton::clicked, this, [this] { done(6); });
  connect(buttonCancel, &QPushButton::clicked, this, [this] { done(2); });
  auto *texts = new QVBoxLayout;
  texts->addWidget(labelConfirm);
  texts->addWidget(labelFilename);
  texts->addWidget(labelInfo);
  auto *top = new QHBoxLayout;
  top->addWidget(icon, 0, Qt::AlignTop);
  top->addLayout(texts, 1);
  auto *buttons = new QHBoxLayout;
  buttons->addWidget(checkBoxShow);
  buttons->addStretch(1);
  buttons->addWidget(buttonOK);
  buttons->addWidget(buttonCancel);
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(buttons);
  (new ThvMultiLanguage(this))->Loaded();
}

TformUnknownType::~TformUnknownType() {
  // If a second instance has replaced the pointer, destroying the older one must not clear it.
  if (formUnknownType == this)
    formUnknownType = nullptr;
}

bool AskUnknownTypeQuestion(QWidget *owner, const QString &fileName, const std::function<void()> &switchOff) {
  QCoreApplication::processEvents();
  // Checked after the pending events have run, since they could delete the window. The result of
  // new is not stored here because the constructor sets formUnknownType itself.
  if (!formUnknownType)
    new TformUnknownType(owner);
  TformUnknownType *question = formUnknownType;
  question->labelFilename->setText(ShortenPath(fileName, question->labelFilename->font(), 230));
  PrepareWindowParent(question, owner, false);
  const int answer = ExecModal(question);
  // The cancel button ends with 2, while Escape and closing the window normally end a QDialog with
  // Rejected, so both have to count as no.
  if (answer == 2 || answer == QDialog::Rejected)
    return false;
  // Reached only after a confirmation, so a tick combined with cancel changes nothing. Calling an
  // empty std::function would throw, hence the second test.
  if (question->checkBoxShow->isChecked() && switchOff)
    switchOff();
  return true;
}
