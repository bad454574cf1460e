// The question whether to search a document again when a found place no longer holds its hit.
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

// Created once and kept; OK answers 6 and Abbrechen 2, the check box is read afterwards.
class TformSearchAgain : public QDialog {
  Q_OBJECT
public:
  TformSearchAgain(QWidget *parent, const QString &text);

  QLabel *labelCaption = nullptr;
  QCheckBox *checkBoxDontShow = nullptr;
  QPushButton *buttonOk = nullptr;
  QPushButton *buttonCancel = nullptr;
};
