// The replace question.
#include "webtools/uSearchReplace.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

// Asks whether to replace one occurrence and reports the answer as the dialog's result code. Each
// button closes the dialog through done with its own number, which the caller tells apart. The
// question label starts empty, so its text must be set before the dialog is shown.
TformSearchReplace::TformSearchReplace(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("formSearchReplace"));
  setWindowTitle(QStringLiteral("Bestätigung"));
  auto *icon = new QLabel(this);
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
  labelConfirm = new QLabel(this);
  labelConfirm->setObjectName(QStringLiteral("labelConfirm"));
  labelConfirm->setWordWrap(true);
  auto *buttons = new QHBoxLayout;
  const auto button = [&](QPushButton *&field, const char *name, const QString &caption, int result) {
    field = new QPushButton(caption, this);
    field->setObjectName(QLatin1String(name));
    // The number is captured by value because the click comes long after this constructor has
    // returned.
    connect(field, &QPushButton::clicked, this, [this, result] { done(result); });
    // The buttons stand in the row in the order of the calls below.
    buttons->addWidget(field);
  };
  button(buttonYes, "buttonYes", QStringLiteral("&Ja"), 6);
  button(buttonNo, "buttonNo", QStringLiteral("&Nein"), 7);
  button(buttonYesToAll, "buttonYesToAll", QStringLiteral("Ja, a&lle"), 10);
  button(buttonYesToAllFiles, "buttonYesToAllFiles", QStringLiteral("Ja, alle &Dat."), 9);
  button(buttonCancel, "buttonCancel", QStringLiteral("&Abbrechen"), 2);
  // Return answers yes while no other button has the focus.
  buttonYes->setDefault(true);
  auto *top = new QHBoxLayout;
  top->addWidget(icon, 0, Qt::AlignTop);
  top->addWidget(labelConfirm, 1);
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addLayout(buttons);
}
