// The question when an open file was changed on disk by another program.
#include "documents/uFilesChanged.h"

#include "platform/ui/MessageBox.h"
#include "services/hvMultiLanguage.h"
#include "services/uQuestionWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Asks what to do about a file changed on disk and gives the answer as the dialog's modal result.
// The constructor makes four buttons that end the dialog with their own codes and registers the
// window in this pointer; the destructor takes it out again. labelConfirm is left without text
// here, so whoever asks fills it in before showing the window.
TformFilesChanged *formFilesChanged = nullptr;

TformFilesChanged::TformFilesChanged(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TformFilesChanged"));
  setWindowTitle(QStringLiteral("Bestätigung"));
  multiLanguage = new ThvMultiLanguage(this);

  labelConfirm = new QLabel(this);
  labelConfirm->setObjectName(QStringLiteral("labelConfirm"));
  labelConfirm->setWordWrap(true);
  // With the width fixed, a long text wraps and makes the label taller instead of stretching the
  // dialog.
  labelConfirm->setFixedWidth(360);

  // The click handler captures the result by value, because the parameter is gone by the time the
  // button is clicked.
  const auto makeButton = [this](const char *name, const QString &caption, const QString &hint, int result) {
    auto *button = new QPushButton(caption, this);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(hint);
    connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
    return button;
  };
  buttonYes = makeButton("buttonYes", QStringLiteral("&Ja"), QStringLiteral("Ja, Datei neuladen"), mrYes);
  buttonYes->setDefault(true);
  buttonYesAll =
      makeButton("buttonYesAll", QStringLiteral("Ja, a&lle"), QStringLiteral("Ja, alle Dateien neuladen"), mrYesToAll);
  buttonNo = makeButton("buttonNo", QStringLiteral("&Nein"), QStringLiteral("Nein, Datei nicht neuladen"), mrNo);
  buttonCancel = makeButton("buttonCancel", QStringLiteral("&Abbrechen"), QString(), mrCancel);

  auto *text = new QVBoxLayout;
  text->addWidget(labelConfirm);
  auto *buttons = new QHBoxLayout;
  for (QPushButton *button : {buttonYes, buttonYesAll, buttonNo, buttonCancel})
    buttons->addWidget(button);
  BuildQuestionLayout(this, text, buttons);

  multiLanguage->Loaded();
  formFilesChanged = this;
}

TformFilesChanged::~TformFilesChanged() {
  // The pointer is cleared only while it still names this window, so the end of an older window
  // does not unregister a newer one.
  if (formFilesChanged == this)
    formFilesChanged = nullptr;
}

// Escape and the window's close button end the check like "Abbrechen".
void TformFilesChanged::reject() { done(mrCancel); }
