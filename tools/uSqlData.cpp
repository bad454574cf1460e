// The database account dialog: edits the account list and serves as the MySQL window's connect dialog.
#include "tools/uSqlData.h"

#include "platform/crypto/SavedPassword.h"
#include "platform/ini/MemIniFile.h"
#include "platform/text/LineRecord.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/hvMultiLanguage.h"
#include "services/hvNamed.h"
#include "services/uSettingsTable.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

// Converts database accounts between single text lines and records, and lets the user edit them in
// a dialog. Choosing a row parses its line into the input fields; accepting changes builds a new
// line from those fields, so the lists themselves hold only encoded text. The dialog is filled
// from DatabaseAccounts and replaces it when it is confirmed. ShowSqlDataDialog runs the dialog
// once and reads the results from its widgets before it is destroyed.
QStringList DatabaseAccounts;

namespace {

constexpr QLatin1StringView kSection{"Database"};

// Texts for a newly added row. Port, save flag and password field keep the defaults of the struct,
// so the line built from this account is the same each time; AddDatabase relies on that to find an
// entry nobody has changed yet.
TDatabaseAccount DefaultAccount() {
  TDatabaseAccount account;
  account.Title = QStringLiteral("Database");
  account.Host = QStringLiteral("Host");
  account.User = QStringLiteral("User");
  return account;
}

// A line that is too short yields empty text for its missing fields instead of an index out of
// range. The index must not be negative; the parser passes 0 to 5.
QString Field(const QStringList &fields, int index) {
  return index < fields.size() ? DecodeRecordValue(fields.at(index)) : QString();
}

} // namespace

// Writing | for the separator, a line A|h|u|70000|shop|flag|p|q gives title A, host h, user u and
// database shop. Port 70000 is out of range and becomes 3306, and the password field is p|q
// because splitting stops after the sixth separator.
TDatabaseAccount ParseDatabaseAccountLine(const QString &line) {
  // Split only the first six fields: whatever follows is the password field, separators and all.
  QStringList fields;
  qsizetype from = 0;
  while (fields.size() < 6) {
    const qsizetype at = line.indexOf(kRecordSeparator, from);
    if (at < 0)
      break;
    fields << line.mid(from, at - from);
    from = at + kRecordSeparator.size();
  }
  const QString rest = fields.size() == 6 ? line.mid(from) : QString();
  // Reached with fewer than six fields only when the separators ran out, so the unterminated tail
  // still has to be added. For A|h the loop stores A and this adds h; the fields after it read as
  // empty. An empty line becomes one empty title.
  if (fields.size() < 6)
    fields << line.mid(from);
  TDatabaseAccount account;
  account.Title = Field(fields, 0);
  account.Host = Field(fields, 1);
  account.User = Field(fields, 2);
  bool ok = false;
  const int port = Field(fields, 3).toInt(&ok);
  // The ok flag is needed because toInt also returns 0 on failure, while 0 is itself an accepted
  // port. The limits equal the range of editPort, so a parsed port is shown unchanged.
  account.Port = ok && port >= 0 && port <= 65535 ? port : 3306;
  account.Database = Field(fields, 4);
  account.SavePassword = ReadRecordBool(Field(fields, 5));
  // Only the record encoding is undone here. The result is still in its saved form and needs
  // DecodeSavedPassword before it can be shown or used as a password.
  account.PasswordField = DecodeRecordValue(rest);
  return account;
}

// The field order must match the indexes in ParseDatabaseAccountLine. Because the separator also
// follows the sixth field, a line without a password ends in a separator and parses back to an
// empty password field. With | for the separator, the default account gives
// Database|Host|User|3306||flag|, where the two adjacent separators enclose the empty database
// name.
QString BuildDatabaseAccountLine(const TDatabaseAccount &account) {
  QString line;
  for (const QString &field : {account.Title, account.Host, account.User, QString::number(account.Port),
                               account.Database, RecordBool(account.SavePassword)})
    line += EncodeRecordValue(field) + kRecordSeparator;
  // With saving switched off the password field is left out even if the caller filled it.
  if (account.SavePassword)
    line += EncodeRecordValue(account.PasswordField);
  return line;
}

// BuildControls has to come first, since the widget pointers are null until then and FormCreate
// fills, clears and disables those widgets.
TformSqlData::TformSqlData(QWidget *parent, TMemIniFile *settings) : TAccountListDialog(parent, settings) {
  setObjectName(QStringLiteral("formSqlData"));
  setWindowTitle(QStringLiteral("MySQL-Daten"));
  setProperty("HelpKeyword", QStringLiteral("mysql_assistant"));
  BuildControls();
  multiLanguage->Loaded();
  FormCreate();
}

// Each widget gets a parent when it is made, so Qt deletes it together with the dialog. The list
// and the input fields are handed to the base class only at the end, when they all exist.
void TformSqlData::BuildControls() {
  groupData = Named(new QGroupBox(QStringLiteral("Datenbank-Daten angeben"), this), "groupData");
  auto *grid = new QGridLayout(groupData);
  int row = 0;
  // Adds one line of label and field to the grid. The label pointer is taken by reference so that
  // the member itself is set, and row is shared with the lines below that place a single widget
  // and advance it themselves.
  auto addEdit = [&](QLabel *&label, const char *labelName, const QString &text, QWidget *edit) {
    label = Named(new QLabel(text, groupData), labelName);
    label->setBuddy(edit);
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1);
    ++row;
  };
  editTitle = Named(new QLineEdit(groupData), "editTitle");
  addEdit(labelTitle, "labelTitle", QStringLiteral("Titel:"), editTitle);
  editHost = Named(new QLineEdit(groupData), "editHost");
  addEdit(labelHost, "labelHost", QStringLiteral("Host:"), editHost);
  editUser = Named(new QLineEdit(groupData), "editUser");
  addEdit(labelUser, "labelUser", QStringLiteral("Benutzer:"), editUser);
  editPassword = Named(new QLineEdit(groupData), "editPassword");
  editPassword->setEchoMode(QLineEdit::Password);
  addEdit(labelPassword, "labelPassword", QStringLiteral("Passwort:"), editPassword);
  editDatabase = Named(new QLineEdit(groupData), "editDatabase");
  addEdit(labelDatabaseName, "labelDatabaseName", QStringLiteral("Datenbank (optional):"), editDatabase);
  labelDatabase = Named(new QLabel(QStringLiteral("(falls angegeben, wird diese DB automatisch geöffnet)"), groupData),
                        "labelDatabase");
  grid->addWidget(labelDatabase, row++, 1);
  editPort = Named(new QSpinBox(groupData), "editPort");
  // The same limits as in ParseDatabaseAccountLine; a spin box would silently clamp a value
  // outside them.
  editPort->setRange(0, 65535);
  addEdit(labelPort, "labelPort", QStringLiteral("Port:"), editPort);
  checkBoxSave = Named(new QCheckBox(QStringLiteral("Passwort speichern"), groupData), "checkBoxSave");
  grid->addWidget(checkBoxSave, row++, 1);

  groupDatabases = Named(new QGroupBox(QStringLiteral("Datenbank"), this), "groupDatabases");
  listViewDatabases = Named(new QTreeWidget(groupDatabases), "listViewDatabases");
  buttonAdd = Named(new QPushButton(QStringLiteral("&Hinzufügen"), groupDatabases), "buttonAdd");
  buttonDelete = Named(new QPushButton(QStringLiteral("&Löschen"), groupDatabases), "buttonDelete");
  auto *listLayout = new QVBoxLayout(groupDatabases);
  listLayout->addWidget(listViewDatabases);
  auto *listButtons = new QHBoxLayout;
  listButtons->addWidget(buttonAdd);
  listButtons->addWidget(buttonDelete);
  listButtons->addStretch();
  listLayout->addLayout(listButtons);

  groupList = Named(new QGroupBox(QStringLiteral("Datenbank-Liste"), this), "groupList");
  checkBoxList = Named(
      new QCheckBox(QStringLiteral("Sämtliche vorhandenen Datenbanken abfragen und Tabellen auflisten"), groupList),
      "checkBoxList");
  (new QVBoxLayout(groupList))->addWidget(checkBoxList);

  buttonOk = Named(new QPushButton(QStringLiteral("&OK"), this), "buttonOk");
  buttonOk->setDefault(true);
  buttonCancel = Named(new QPushButton(QStringLiteral("&Abbrechen"), this), "buttonCancel");
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(buttonOk);
  buttons->addWidget(buttonCancel);

  auto *columns = new QHBoxLayout;
  columns->addWidget(groupDatabases, 1);
  columns->addWidget(groupData, 2);
  auto *main = new QVBoxLayout(this);
  main->addLayout(columns);
  main->addWidget(groupList);
  main->addLayout(buttons);

  // The base class gets the input fields but not their labels, which is why
  // SetAccountFieldsEnabled goes through the labels separately.
  AttachAccountList(listViewDatabases,
                    {editTitle, editHost, editUser, editPassword, editDatabase, editPort, checkBoxSave},
                    Qt::AlignRight | Qt::AlignVCenter);
  connect(buttonAdd, &QPushButton::clicked, this, [this] { AddDatabase(); });
  connect(buttonDelete, &QPushButton::clicked, this, [this] { DeleteDatabase(); });
  connect(buttonOk, &QPushButton::clicked, this, [this] { buttonOkClick(); });
}

// A row shows only title and host, yet the whole line is parsed to get them. The fields start
// blank and disabled, and stay so until a row is chosen.
void TformSqlData::FormCreate() {
  FillRows(DatabaseAccounts, [](const QString &line) {
    const TDatabaseAccount account = ParseDatabaseAccountLine(line);
    return QStringList{account.Title, account.Host};
  });
  ClearFields();
  SetAccountFieldsEnabled(false);
}

// Selects the row remembered from the last confirmed dialog. Without settings an empty TMemIniFile
// is read instead, so the same call works in both cases. The stored number is only a position: if
// it is 4 and the list now has three rows, nothing is selected.
void TformSqlData::FormShow() {
  const TMemIniFile none;
  const int index = ReadSettingInt(FSettings ? *FSettings : none, kSection, QStringLiteral("Database"));
  if (index >= 0 && index < listViewDatabases->topLevelItemCount())
    SelectRow(index);
}

// Port and check mark return to the defaults of TDatabaseAccount, not to zero and unticked.
void TformSqlData::ClearFields() {
  for (QLineEdit *edit : {editTitle, editHost, editUser, editPassword, editDatabase})
    edit->clear();
  editPort->setValue(3306);
  checkBoxSave->setChecked(true);
}

// The delete button follows the fields, because it too makes sense only with a chosen row.
void TformSqlData::SetAccountFieldsEnabled(bool enabled) {
  for (QWidget *field : FAccountFields)
    field->setEnabled(enabled);
  for (QLabel *label : {labelTitle, labelHost, labelUser, labelPassword, labelDatabaseName, labelDatabase, labelPort})
    label->setEnabled(enabled);
  buttonDelete->setEnabled(enabled);
}

// The row number is used directly as an index into FAccounts, so rows and lines must stay in the
// same order. The bounds check covers the state with no selection, where the fields are left as
// they are.
void TformSqlData::DoChooseDatabase() {
  const int index = SelectedIndex();
  if (index < 0 || index >= FAccounts.size())
    return;
  SetAccountFieldsEnabled(true);
  const TDatabaseAccount account = ParseDatabaseAccountLine(FAccounts[index]);
  editTitle->setText(account.Title);
  editHost->setText(account.Host);
  editUser->setText(account.User);
  editPort->setValue(account.Port);
  editDatabase->setText(account.Database);
  checkBoxSave->setChecked(account.SavePassword);
  // An account without a saved password clears the field, so the password of the previously chosen
  // row does not remain in it.
  editPassword->setText(account.PasswordField.isEmpty() ? QString() : DecodeSavedPassword(account.PasswordField));
}

// Describes the widgets and the refusal messages to AcceptAccountFields and supplies a callback
// that builds the new line. The password is kept out of TextFields since it has its own message.
// The other values are read from the widgets when the callback runs, not when the form is filled
// in.
bool TformSqlData::DoAcceptChanges() {
  TAccountForm form;
  form.Group = groupData;
  form.Title = editTitle;
  form.Host = editHost;
  form.User = editUser;
  form.SavePassword = checkBoxSave;
  form.Password = editPassword;
  form.TextFields = {editTitle, editHost, editUser, editDatabase};
  form.FieldRefusedKey = QStringLiteral("SqlFieldNotStorable");
  form.FieldRefused = QStringLiteral("Der Text im Feld '%s' kann nicht gespeichert werden.$line_break$"
                                     "Zeilenumbrüche sind in den MySQL-Daten nicht erlaubt.");
  form.PasswordRefusedKey = QStringLiteral("SqlPasswordNotStorable");
  form.PasswordRefused = QStringLiteral("Das Passwort enthält Zeichen, die nicht gespeichert werden können."
                                        "$line_break$Bitte ändern Sie das Passwort oder entfernen Sie das "
                                        "Häkchen bei \"Passwort speichern\".");
  return AcceptAccountFields(form, [this](const QString &passwordField) {
    TDatabaseAccount account;
    account.Title = editTitle->text();
    account.Host = editHost->text();
    account.User = editUser->text();
    account.Port = editPort->value();
    account.Database = editDatabase->text();
    account.SavePassword = checkBoxSave->isChecked();
    account.PasswordField = passwordField;
    return BuildDatabaseAccountLine(account);
  });
}

// Adds a default entry unless an identical line is already in the list. Once the user has changed
// and accepted the first one, its line differs and another can be added.
void TformSqlData::AddDatabase() {
  const TDatabaseAccount account = DefaultAccount();
  const QString line = BuildDatabaseAccountLine(account);
  if (FAccounts.contains(line, Qt::CaseSensitive))
    return;
  // FFilling is set for the insertion alone; the selection below runs with it off. The new row
  // lands at its sorted place, so the returned index has to be used rather than the last row.
  FFilling = true;
  const int index = AddSortedAccount(line, {account.Title, account.Host});
  FFilling = false;
  listViewDatabases->clearSelection();
  SelectRow(index);
}

// The fields are emptied before a new row is selected, so after the last account is deleted they
// stay blank and disabled. Otherwise the first row becomes the selected one.
void TformSqlData::DeleteDatabase() {
  if (!DeleteSelectedAccount())
    return;
  ClearFields();
  SetAccountFieldsEnabled(false);
  if (listViewDatabases->topLevelItemCount() > 0)
    SelectRow(0);
}

// Needs a selected row; without one the dialog stays open and DatabaseAccounts is untouched.
void TformSqlData::DoSelectDatabase() {
  if (SelectedIndex() < 0)
    return;
  DatabaseAccounts = FAccounts;
  done(mrOk);
}

void TformSqlData::buttonOkClick() { AcceptAndClose(DatabaseAccounts); }

// On cancel neither the settings nor the output arguments are written. The dialog object outlives
// its modal run, so its widgets can still be read afterwards.
bool ShowSqlDataDialog(QWidget *owner, TMemIniFile *settings, TDatabaseAccount *account, QString *password,
                       bool *listAll) {
  TformSqlData dialog(owner, settings);
  const TMemIniFile none;
  dialog.checkBoxList->setChecked(ReadSettingBool(settings ? *settings : none, kSection, QStringLiteral("List")));
  if (ExecModal(&dialog) != mrOk)
    return false;
  // With no row selected a negative number is stored, which FormShow ignores the next time.
  if (settings) {
    WriteSettingBool(*settings, kSection, QStringLiteral("List"), dialog.checkBoxList->isChecked());
    WriteSettingInt(*settings, kSection, QStringLiteral("Database"), dialog.SelectedIndex());
  }
  if (listAll)
    *listAll = dialog.checkBoxList->isChecked();
  const int index = dialog.SelectedIndex();
  if (account && index >= 0)
    *account = ParseDatabaseAccountLine(dialog.FAccounts.at(index));
  // Taken from the input field and not from the account, since an account with saving switched off
  // has an empty PasswordField although a password was typed.
  if (password)
    *password = dialog.editPassword->text();
  return true;
}
