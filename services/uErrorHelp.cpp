// A message with a help button that opens the matching help topic.
#include "services/uErrorHelp.h"

#include "platform/ui/MessageBox.h"
#include "services/hvMultiLanguage.h"
#include "services/uQuestionWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Shows a message with an OK and a help button and reports through the modal result which one was
// pressed. The window opens no topic itself: the help button only closes it with mrNo, and opening
// the topic is a separate call to OpenHelpTopic. That call goes to a single opener shared by the
// whole program and does nothing until SetHelpTopicOpener has supplied one.
TformErrorHelp *formErrorHelp = nullptr;

namespace {
// A static inside the function is built on first use, so an opener can be set even while other
// files' statics are still being initialised.
std::function<void(const QString &)> &HelpTopicOpener() {
  static std::function<void(const QString &)> opener;
  return opener;
}
}  // namespace

// Replaces the opener set before; an empty function switches help topics off again.
void SetHelpTopicOpener(std::function<void(const QString &topic)> opener) {
  HelpTopicOpener() = std::move(opener);
}

void OpenHelpTopic(const QString &topic) {
  // Calling an empty std::function throws, hence the test.
  if (HelpTopicOpener())
    HelpTopicOpener()(topic);
}

TformErrorHelp::TformErrorHelp(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TformErrorHelp"));
  setWindowTitle(QStringLiteral("Information"));
  // F1 finds the topic here; the caller may name another one.
  setProperty("HelpKeyword", HelpKeyword);
  multiLanguage = new ThvMultiLanguage(this);

  labelMessage = new QLabel(this);
  labelMessage->setObjectName(QStringLiteral("labelMessage"));
  labelMessage->setWordWrap(true);
  labelMessage->setMinimumWidth(300);
  labelMessage->setMaximumWidth(480);
  labelMessage->setTextInteractionFlags(Qt::TextSelectableByMouse);
  buttonHelp = new QPushButton(QStringLiteral("&Hilfe"), this);
  buttonHelp->setObjectName(QStringLiteral("buttonHelp"));
  buttonHelp->setToolTip(QStringLiteral("Hilfe anzeigen"));
  // The help button comes first and gets the focus: Return must still mean OK.
  buttonHelp->setAutoDefault(false);
  buttonOk = new QPushButton(QStringLiteral("&OK"), this);
  buttonOk->setObjectName(QStringLiteral("buttonOk"));
  buttonOk->setToolTip(QStringLiteral("OK"));
  buttonOk->setDefault(true);
  connect(buttonHelp, &QPushButton::clicked, this, [this] { done(mrNo); });
  connect(buttonOk, &QPushButton::clicked, this, [this] { done(mrOk); });

  auto *text = new QVBoxLayout;
  text->addWidget(labelMessage);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(buttonHelp);
  buttons->addWidget(buttonOk);
  BuildQuestionLayout(this, text, buttons);

  // Runs once the named controls exist, since they are translated by object name. The message
  // comes later through SetMessage, so translation does not overwrite it.
  multiLanguage->Loaded();
  formErrorHelp = this;
}

TformErrorHelp::~TformErrorHelp() {
  // Only the window the pointer names may clear it; a newer one stays registered.
  if (formErrorHelp == this)
    formErrorHelp = nullptr;
}

void TformErrorHelp::SetMessage(const QString &message) {
  labelMessage->setText(ToWidgetText(message));
}

// Escape and closing the window give mrCancel, which a caller can tell from both OK and help.
void TformErrorHelp::reject() { done(mrCancel); }
