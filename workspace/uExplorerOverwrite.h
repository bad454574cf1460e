// The transfers' question before a file is overwritten: Yes, No, Yes to all or Cancel, and "ask no more".
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

class TformExplorerOverwrite : public QDialog {
  Q_OBJECT
public:
  explicit TformExplorerOverwrite(QWidget *parent = nullptr);
  ~TformExplorerOverwrite() override;

  QLabel *imageIcon = nullptr, *labelConfirm = nullptr;
  QPushButton *buttonYes = nullptr, *buttonNo = nullptr, *buttonYesToAll = nullptr, *buttonCancel = nullptr;
  QCheckBox *checkBoxShow = nullptr;
};

// Made at the first question and kept for the following ones; cleared when the dialog goes.
extern TformExplorerOverwrite *formExplorerOverwrite;
