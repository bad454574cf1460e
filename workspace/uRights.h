// The permissions dialog of the FTP list: nine boxes for read, write and execute of owner, group and others.
#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

class TformRights : public QDialog {
  Q_OBJECT
public:
  explicit TformRights(QWidget *parent = nullptr);

  QGroupBox *groupBox = nullptr;
  QLabel *labelOwner = nullptr, *labelGroup = nullptr, *labelUser = nullptr;
  QCheckBox *checkBoxOwnerRead = nullptr, *checkBoxOwnerWrite = nullptr, *checkBoxOwnerExecute = nullptr;
  QCheckBox *checkBoxGroupRead = nullptr, *checkBoxGroupWrite = nullptr, *checkBoxGroupExecute = nullptr;
  QCheckBox *checkBoxUserRead = nullptr, *checkBoxUserWrite = nullptr, *checkBoxUserExecute = nullptr;
  QPushButton *buttonOk = nullptr, *buttonCancel = nullptr;
};

bool ContainsChar(const QString &text, QChar c);
// read × 4 + write × 2 + execute.
int PermissionDigit(bool read, bool write, bool execute);
