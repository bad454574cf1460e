// The introduction to the gutter-click actions.
#include "documents/uGutterClickInfo.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

// Shows a fixed text with two ways on, which differ only in the modal result: DoOk ends with 1,
// the options button with OptionsResult. Acting on the answer is left to the caller. Escape or the
// title bar ends the dialog with QDialog's own 0, which matches neither button.
TformGutterClickInfo::TformGutterClickInfo(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("formGutterClickInfo"));
  setWindowTitle(QStringLiteral("Leisten-Klick-Aktionen: Information"));
  auto *icon = new QLabel(this);
  icon->setPixmap(QApplication::style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
  auto *heading = new QLabel(QStringLiteral("<b>Leisten-Klick-Aktionen</b>"), this);
  auto *text = new QLabel(QStringLiteral("Sie können verschiedene Aktionen ausführen lassen,\n"
                                         "wenn Sie mit der Maus auf die Leiste klicken.\n"
                                         "Wenn Sie die Aktionen anpassen wollen, benutzen\n"
                                         "Sie das Options-Menü."),
                          this);
  buttonOptions = new QPushButton(QStringLiteral("&Optionen"), this);
  buttonOptions->setObjectName(QStringLiteral("buttonOptions"));
  connect(buttonOptions, &QPushButton::clicked, this, [this] { done(OptionsResult); });
  buttonOk = new QPushButton(QStringLiteral("&Weiter..."), this);
  buttonOk->setObjectName(QStringLiteral("buttonOk"));
  buttonOk->setDefault(true);
  connect(buttonOk, &QPushButton::clicked, this, &TformGutterClickInfo::DoOk);

  auto *texts = new QVBoxLayout;
  texts->addWidget(heading);
  texts->addWidget(text);
  auto *top = new QHBoxLayout;
  // Top alignment keeps the icon level with the heading instead of centring it over the height of
  // the texts.
  top->addWidget(icon, 0, Qt::AlignTop);
  top->addLayout(texts);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(buttonOptions);
  buttons->addWidget(buttonOk);
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(buttons);
}

// 1 equals QDialog::Accepted, so this way out also emits accepted(), while done(OptionsResult)
// emits finished() alone.
void TformGutterClickInfo::DoOk() { done(1); }
