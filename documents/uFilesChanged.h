// The question when an open file was changed on disk by another program.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class ThvMultiLanguage;

// "Bestätigung": 6 reload this file (default), 10 reload it and every later
// changed file without asking, 7 keep the document as it is, 2 end the check.
// Made once, on the first check that needs it, as a child of the main window,
// and kept until that window goes.
class TformFilesChanged : public QDialog {
  Q_OBJECT
public:
  explicit TformFilesChanged(QWidget *parent = nullptr);
  ~TformFilesChanged() override;

  ThvMultiLanguage *multiLanguage;
  QLabel *labelConfirm;
  QPushButton *buttonYes;
  QPushButton *buttonYesAll;
  QPushButton *buttonNo;
  QPushButton *buttonCancel;

public Q_SLOTS:
  void reject() override;
};

// The window while it exists.
extern TformFilesChanged *formFilesChanged;
