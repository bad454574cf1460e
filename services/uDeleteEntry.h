// The question before a list entry is deleted, and the protocol every list's delete command follows.
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class TMemIniFile;
class ThvMultiLanguage;

// "Bestätigung": OK gives 6, cancel 2; "Nicht mehr anzeigen" switches the
// question off for later deletions.
class TformDeleteEntry : public QDialog {
  Q_OBJECT
public:
  explicit TformDeleteEntry(QWidget *parent = nullptr);
  ~TformDeleteEntry() override;

  ThvMultiLanguage *multiLanguage;
  QLabel *labelCaption;
  QPushButton *buttonOk;
  QPushButton *buttonCancel;
  QCheckBox *checkBoxShow;

public Q_SLOTS:
  void reject() override;
};

// The window while it exists.
extern TformDeleteEntry *formDeleteEntry;

// Asks before a list entry is deleted; true when it is to be deleted. Asks
// only while Other/DeleteEntry (default on) is set, and switches that off when
// the user ticks "Nicht mehr anzeigen", whatever the answer.
bool AskDeleteEntry(TMemIniFile &settings);
// The same on the program's settings store (asks without storing while there is none).
bool AskDeleteEntry();
