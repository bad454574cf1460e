// The question before a list entry is deleted, and the protocol every list's delete command follows.
#include "services/uDeleteEntry.h"

#include "platform/ini/MemIniFile.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/hvMultiLanguage.h"
#include "services/uQuestionWindow.h"
#include "services/uSettingsIni.h"
#include "services/uSettingsTable.h"
#include "services/VMDetection.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Asks whether a list entry may be deleted and remembers the wish not to be asked again.
// AskDeleteEntry returns true at once when the setting is off; otherwise it uses the window this
// pointer holds, or builds one, runs it modally, stores the tick and destroys the window. The
// constructor sets the pointer and the destructor clears it.
TformDeleteEntry *formDeleteEntry = nullptr;

TformDeleteEntry::TformDeleteEntry(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TformDeleteEntry"));
  setWindowTitle(QStringLiteral("Bestätigung"));
  multiLanguage = new ThvMultiLanguage(this);

  labelCaption = new QLabel(this);
  labelCaption->setObjectName(QStringLiteral("labelCaption"));
  buttonOk = new QPushButton(QStringLiteral("&OK"), this);
  buttonOk->setObjectName(QStringLiteral("buttonOk"));
  buttonOk->setDefault(true);
  buttonCancel = new QPushButton(QStringLiteral("&Abbrechen"), this);
  buttonCancel->setObjectName(QStringLiteral("buttonCancel"));
  checkBoxShow = new QCheckBox(QStringLiteral("Nicht mehr anzeigen"), this);
  checkBoxShow->setObjectName(QStringLiteral("checkBoxShow"));

  auto *buttons = new QHBoxLayout;
  buttons->addWidget(checkBoxShow);
  buttons->addStretch();
  buttons->addWidget(buttonOk);
  buttons->addWidget(buttonCancel);
  auto *text = new QVBoxLayout;
  text->addWidget(labelCaption);
  text->addStretch();
  BuildQuestionLayout(this, text, buttons);

  // The result is mrYes, not mrOk, because AskDeleteEntry compares the answer with mrYes.
  connect(buttonOk, &QPushButton::clicked, this, [this] { done(mrYes); });
  connect(buttonCancel, &QPushButton::clicked, this, &TformDeleteEntry::reject);

  multiLanguage->Loaded();
  // Set after Loaded(), so this text stands whatever the translation of the controls put into the
  // label.
  labelCaption->setText(ToWidgetText(multiLanguage->GetString(
      QStringLiteral("Caption"),
      QStringLiteral("Sie sind im Begriff diesen Eintrag zu löschen!$line_break$Der Eintrag geht "
                     "damit unwiderruflich verloren!$line_break$$line_break$Soll der Eintrag "
                     "tatsächlich gelöscht werden?"))));
  formDeleteEntry = this;
}

TformDeleteEntry::~TformDeleteEntry() {
  // A window made later takes the pointer over; destroying an older one must not clear it.
  if (formDeleteEntry == this)
    formDeleteEntry = nullptr;
}

// Escape and the window's close button also end here, so they give the same result as the cancel
// button instead of QDialog's 0.
void TformDeleteEntry::reject() { done(mrCancel); }

bool AskDeleteEntry(TMemIniFile &settings) {
  const QString other = QStringLiteral("Other"), key = QStringLiteral("DeleteEntry");
  if (!ReadSettingBool(settings, other, key))
    return true;
  // The result of new is not lost: the constructor stores the window in formDeleteEntry.
  if (!formDeleteEntry)
    new TformDeleteEntry;
  TformDeleteEntry *form = formDeleteEntry;
  PrepareWindowParent(form);
  CenterOverWindow(form, DialogMainWindow());
  const int answer = ExecModal(form);
  // Read before the window is deleted and whatever the answer: ticking the box and cancelling
  // keeps this entry, but the next deletion goes ahead without a question.
  if (form->checkBoxShow->isChecked())
    WriteSettingBool(settings, other, key, false);
  delete form;
  return answer == mrYes;
}

bool AskDeleteEntry() {
  if (SettingsIni)
    return AskDeleteEntry(*SettingsIni);
  // With no settings store the question runs on an empty one, so a tick is forgotten on return.
  TMemIniFile scratch;
  return AskDeleteEntry(scratch);
}
