// The question asked for each occurrence a replace finds.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// Created at the first question and kept: Ja 6, Nein 7, Ja alle 10, Ja alle Dateien 9, Abbrechen 2.
class TformSearchReplace : public QDialog {
  Q_OBJECT
public:
  explicit TformSearchReplace(QWidget *parent = nullptr);

  QLabel *labelConfirm = nullptr;
  QPushButton *buttonYes = nullptr, *buttonNo = nullptr, *buttonYesToAll = nullptr, *buttonYesToAllFiles = nullptr,
              *buttonCancel = nullptr;
};
