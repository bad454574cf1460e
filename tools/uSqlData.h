// The database account dialog: edits the account list and serves as the MySQL window's connect dialog.
#pragma once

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

// The accounts of data/database.dat, one line each: filled at start-up,
// edited only by TformSqlData, written back whole (owner-only) at shut-down.
extern QStringList DatabaseAccounts;

// One line of database.dat split into its seven fields.
struct TDatabaseAccount {
  QString Title;
  QString Host;
  QString User;
  int Port = 3306;
  QString Database;
  bool SavePassword = true;
  QString PasswordField;  // the saved-password form; empty without a saved password
};

// The rest of the line after the sixth field is the password field.
TDatabaseAccount ParseDatabaseAccountLine(const QString &line);
// Every field followed by the separator, then the password field.
QString BuildDatabaseAccountLine(const TDatabaseAccount &account);

// The account editor and connect dialog over a sorted working copy of
// DatabaseAccounts, handed back only on OK or a double click.
class TformSqlData : public TAccountListDialog {
  Q_OBJECT
public:
  explicit TformSqlData(QWidget *parent = nullptr, TMemIniFile *settings = nullptr);

  void FormCreate();
  void FormShow() override;
  void DoChooseDatabase();
  void DoSelectDatabase();
  bool DoAcceptChanges() override;
  void AddDatabase();
  void DeleteDatabase();
  void buttonOkClick();

  QGroupBox *groupData = nullptr;
  QLabel *labelTitle = nullptr;
  QLineEdit *editTitle = nullptr;
  QLabel *labelHost = nullptr;
  QLineEdit *editHost = nullptr;
  QLabel *labelUser = nullptr;
  QLineEdit *editUser = nullptr;
  QLabel *labelPassword = nullptr;
  QLineEdit *editPassword = nullptr;
  QLabel *labelDatabaseName = nullptr;
  QLineEdit *editDatabase = nullptr;
  QLabel *labelDatabase = nullptr;
  QLabel *labelPort = nullptr;
  QSpinBox *editPort = nullptr;
  QCheckBox *checkBoxSave = nullptr;

  QGroupBox *groupDatabases = nullptr;
  QTreeWidget *listViewDatabases = nullptr;
  QPushButton *buttonAdd = nullptr;
  QPushButton *buttonDelete = nullptr;

  QGroupBox *groupList = nullptr;
  QCheckBox *checkBoxList = nullptr;

protected:
  void OnChooseAccount() override { DoChooseDatabase(); }
  void OnSelectAccount() override { DoSelectDatabase(); }
  void OnInsertKey() override { AddDatabase(); }
  void OnDeleteKey() override { DeleteDatabase(); }

private:
  void BuildControls();
  void ClearFields();
  void SetAccountFieldsEnabled(bool enabled);
};

// Both callers (the account editor of the options menu and the MySQL window's
// connect): shows the dialog with [Database] List; on OK stores List and the
// selected row as [Database] Database and returns true with the selected
// account's fields in `account` and the typed password in `password` (when given).
bool ShowSqlDataDialog(QWidget *owner, TMemIniFile *settings, TDatabaseAccount *account = nullptr,
                       QString *password = nullptr, bool *listAll = nullptr);
