// The search-again question.
#include "webtools/uSearchAgain.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Builds a confirmation dialog with a wrapped question, a checkbox and two buttons, each of which
// closes it with its own result code. The checkbox has no handler here; its state simply stays in
// the widget.
TformSearchAgain::TformSearchAgain(QWidget *parent, const QString &text) : QDialog(parent) {
  setObjectName(QStringLiteral("formSearchAgain"));
  setWindowTitle(QStringLiteral("Bestätigung"));
  labelCaption = new QLabel(text, this);
  labelCaption->setObjectName(QStringLiteral("labelCaption"));
  labelCaption->setWordWrap(true);
  checkBoxDontShow = new QCheckBox(QStringLiteral("Nicht mehr anzeigen"), this);
  checkBoxDontShow->setObjectName(QStringLiteral("checkBoxDontShow"));
  buttonOk = new QPushButton(QStringLiteral("&OK"), this);
  buttonOk->setObjectName(QStringLiteral("buttonOk"));
  buttonOk->setDefault(true);
  buttonCancel = new QPushButton(QStringLiteral("&Abbrechen"), this);
  buttonCancel->setObjectName(QStringLiteral("buttonCancel"));
  // The codes 6 and 2 are not QDialog's Accepted (1) and Rejected (0), and both are nonzero, so a
  // caller must compare the exact number.
  connect(buttonOk, &QPushButton::clicked, this, [this] { done(6); });
  connect(buttonCancel, &QPushButton::clicked, this, [this] { done(2); });
  auto *buttons = new QHBoxLayout;
  buttons->addWidget(checkBoxDontShow);
  buttons->addStretch();
  buttons->addWidget(buttonOk);
  buttons->addWidget(buttonCancel);
  auto *layout = new QVBoxLayout(this);
  // Stretch 1 gives spare height to the text.
  layout->addWidget(labelCaption, 1);
  layout->addLayout(buttons);
  resize(420, 160);
}
