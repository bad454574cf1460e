// The FTP account dialog: edits the account list and serves as the connect dialog.
#pragma once

#include "workspace/FtpAccounts.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTreeWidget;
class TMemIniFile;

// Works on a sorted private copy of FtpAccountList (FAccounts, index-parallel
// to the list rows) and hands it back only on OK or a double click.
class ThvMultiLanguage;

class TformFtpData : public QDialog {
  Q_OBJECT
public:
  explicit TformFtpData(QWidget *parent = nullptr, TMemIniFile *settings = nullptr);
  ~TformFtpData() override;

  void SetOptions(const TFtpOptions &options);

  ThvMultiLanguage *multiLanguage = nullptr;
  TFtpOptions Options() const;
  // The selected row, -1 when none.
  int SelectedIndex() const;
  // The account as its fields show it (the password as typed, not encoded).
  TFtpAccount FieldsAccount() const;

  void FormCreate();
  void FormShow();
  void FormDestroy();
  void DoChooseServer();
  void DoSelectServer();
  // Stores the fields in the selected row. False, after telling the user, when a field holds text
  // the account file cannot keep or a password that cannot be saved: the row stays as it was.
  bool DoAcceptChanges();
  void AddServer();
  void DeleteServer();
  void buttonLocalDirClick();
  void checkBoxSaveClick();
  void listViewServersKeyDown(QKeyEvent *event);
  void buttonOkClick();

  QStringList FAccounts;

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

  QPushButton *buttonOk = nullptr;
  QPushButton *buttonCancel = nullptr;

protected:
  void showEvent(QShowEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void BuildControls();
  void ClearFields();
  void SetAccountFieldsEnabled(bool enabled);
  int AddSortedAccount(const QString &line);
  void InsertRow(int index, const QString &caption, const QString &host);
  void SelectRow(int index);
  bool RefuseFields(QWidget *field, const QString &message);

  TMemIniFile *FSettings;
  QList<QWidget *> FAccountFields;
  bool FShown = false;
  bool FFilling = false;
  // The field at fault when the fields were last refused.
  QWidget *FRefusedField = nullptr;
};

// Both callers (the account editor of the options menu and the connect
// dialog): shows the dialog with the options; on OK copies them back, stores
// the selected row as "Server" and returns true with the selected account's
// fields in `account` and `password` (when given).
bool ShowFtpDataDialog(QWidget *owner, TMemIniFile *settings, TFtpOptions &options,
                       TFtpAccount *account = nullptr, QString *password = nullptr);
