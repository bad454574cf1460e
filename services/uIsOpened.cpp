// The question when a file that is already open is opened again.
#include "services/uIsOpened.h"

#include "platform/ui/MessageBox.h"
#include "services/hvMultiLanguage.h"
#include "services/WindowHelpers.h"
#include "services/uQuestionWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Builds a dialog whose four buttons each close it with their own result code, which the modal
// caller receives as the answer. The constructor enters the window in this pointer and the
// destructor takes it out, so callers can test it for null before creating one. SetFileName has to
// run before the window is shown, because the file label starts out empty.
TformIsOpened *formIsOpened = nullptr;

TformIsOpened::TformIsOpened(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TformIsOpened"));
  setWindowTitle(QStringLiteral("Bestätigung"));
  multiLanguage = new ThvMultiLanguage(this);

  labelConfirm = new QLabel(
      QStringLiteral("Die angegebene Datei ist bereits geöffnet, möchten Sie sie unbenannt erneut "
                     "öffnen, neu laden oder die geöffnete Datei in den Vordergrund holen?"),
      this);
  labelConfirm->setObjectName(QStringLiteral("labelConfirm"));
  labelConfirm->setWordWrap(true);
  labelConfirm->setFixedWidth(360);
  labelFilename = new QLabel(this);
  labelFilename->setObjectName(QStringLiteral("labelFilename"));
  QFont bold = labelFilename->font();
  bold.setBold(true);
  labelFilename->setFont(bold);

  const auto makeButton = [this](const char *name, const QString &caption, int result) {
    auto *button = new QPushButton(caption, this);
    button->setObjectName(QLatin1String(name));
    // The result is captured by value, since the click comes long after makeButton has returned.
    connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
    return button;
  };
  buttonForeground = makeButton("buttonForeground", QStringLiteral("&Datei in den Vordergrund"), mrOk);
  buttonUnnamed = makeButton("buttonUnnamed", QStringLiteral("&Unbenannt öffnen"), mrYes);
  // Enter opens the file again unnamed.
  buttonUnnamed->setDefault(true);
  buttonRefresh = makeButton("buttonRefresh", QStringLiteral("Datei neu &laden"), mrYesToAll);
  buttonCancel = makeButton("buttonCancel", QStringLiteral("&Abbrechen"), mrCancel);

  auto *text = new QVBoxLayout;
  text->addWidget(labelConfirm);
  text->addWidget(labelFilename);
  auto *buttons = new QHBoxLayout;
  for (QPushButton *button : {buttonForeground, buttonUnnamed, buttonRefresh, buttonCancel})
    buttons->addWidget(button);
  BuildQuestionLayout(this, text, buttons);

  multiLanguage->Loaded();
  formIsOpened = this;
}

TformIsOpened::~TformIsOpened() {
  // Only the registered window clears the pointer; deleting another instance leaves it in place.
  if (formIsOpened == this)
    formIsOpened = nullptr;
}

void TformIsOpened::SetFileName(const QString &fileName) {
  // The label is limited to 230 pixels, measured in its own bold font; the tool tip carries the
  // full path.
  labelFilename->setText(ShortenPath(fileName, labelFilename->font(), 230));
  labelFilename->setToolTip(fileName);
}

// Escape and the close box end here too and give the same answer as the cancel button.
void TformIsOpened::reject() { done(mrCancel); }
