// The FTP account dialog: edits the account list and serves as the connect dialog.
#pragma once

#include "workspace/FtpAccounts.h"

#include "services/widgets/hvAccountListDialog.h"

#include <QStringList>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTreeWidget;
class TMemIniFile;

// The account editor and connect dialog over a sorted working copy of
// FtpAccountList, handed back only on OK or a double click.
class TformFtpData : public TAccountListDialog {
  Q_OBJECT
public:
  explicit TformFtpData(QWidget *parent = nullptr, TMemIniFile *settings = nullptr);
  ~TformFtpData() override;

  void SetOptions(const TFtpOptions &options);

  TFtpOptions Options() const;
  // The account as its fields show it (the password as typed, not encoded).
  TFtpAccount FieldsAccount() const;

  void FormCreate();
  void FormShow() override;
  void FormDestroy();
  void DoChooseServer();
  void DoSelectServer();
  // Stores the fields in the selected row. False, after telling the user, when a field holds text
  // the account file cannot keep or a password that cannot be saved: the row stays as it was.
  bool DoAcceptChanges() override;
  void AddServer();
  void DeleteServer();
  void buttonLocalDirClick();
  void checkBoxSaveClick();
  void buttonOkClick();

  QGroupBox *groupServer = nullptr;
  QTreeWidget *listViewServers = nullptr;
  QPushButton *buttonAdd = nullptr;
  QPushButton *buttonDelete = nullptr;

  QGroupBox *groupData = nullptr;
  QLabel *labelTitle = nullptr;
  QLineEdit *editTitle = nullptr;
  QLabel *labelHost = nullptr;
  QLineEdit *editHost = nullptr;
  QLabel *labelPort = nullptr;
  QSpinBox *editPort = nullptr;
  QLabel *labelUser = nullptr;
  QLineEdit *editUser = nullptr;
  QLabel *labelPassword = nullptr;
  QLineEdit *editPassword = nullptr;
  QCheckBox *checkBoxSave = nullptr;
  QCheckBox *checkBoxPassive = nullptr;
  QLabel *labelFolder = nullptr;
  QLineEdit *editFolder = nullptr;
  QLabel *labelLocalDir = nullptr;
  QLineEdit *editLocalDir = nullptr;
  QPushButton *buttonLocalDir = nullptr;
  QLabel *labelDomain = nullptr;
  QLineEdit *editDomain = nullptr;

  QGroupBox *groupOptions = nullptr;
  QCheckBox *checkBoxSounds = nullptr;
  QCheckBox *checkBoxOverwrite = nullptr;
  QCheckBox *checkBoxChangeToLocalDir = nullptr;

  QGroupBox *groupNoop = nullptr;
  QCheckBox *checkBoxNoop = nullptr;
  QLabel *labelNoop = nullptr;
  QSpinBox *editNoop = nullptr;

protected:
  void OnChooseAccount() override { DoChooseServer(); }
  void OnSelectAccount() override { DoSelectServer(); }
  void OnInsertKey() override { AddServer(); }
  void OnDeleteKey() override { DeleteServer(); }

private:
  void BuildControls();
  void ClearFields();
  void SetAccountFieldsEnabled(bool enabled);
};

// Both callers (the account editor of the options menu and the connect
// dialog): shows the dialog with the options; on OK copies them back, stores
// the selected row as "Server" and returns true with the selected account's
// fields in `account` and `password` (when given).
bool ShowFtpDataDialog(QWidget *owner, TMemIniFile *settings, TFtpOptions &options,
                       TFtpAccount *account = nullptr, QString *password = nullptr);
