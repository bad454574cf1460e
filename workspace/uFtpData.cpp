// The FTP account dialog: edits the account list and serves as the connect dialog.
#include "workspace/uFtpData.h"

#include "platform/crypto/SavedPassword.h"
#include "platform/ini/MemIniFile.h"
#include "platform/text/LineRecord.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/hvMultiLanguage.h"
#include "services/hvNamed.h"
#include "services/uBrowseForFolder.h"
#include "services/uDeleteEntry.h"
#include "services/uSettingsTable.h"
#include "services/VMDetection.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The account line a new entry starts as.
QString PlaceholderLine() {
  // Eight separators make nine fields, the last four empty. AddServer searches for this exact line
  // to find an untouched new entry, so both of its uses must get the same text.
  return QStringLiteral("Server") + kRecordSeparator + QStringLiteral("Host") + kRecordSeparator +
         QStringLiteral("User") + kRecordSeparator + QStringLiteral("0") + kRecordSeparator +
         QStringLiteral("-1") + kRecordSeparator + kRecordSeparator + kRecordSeparator + kRecordSeparator;
}

} // namespace

// The order matters: FormCreate fills the list and resets the fields, so BuildControls must have
// made and attached them first.
TformFtpData::TformFtpData(QWidget *parent, TMemIniFile *settings) : TAccountListDialog(parent, settings) {
  setObjectName(QStringLiteral("formFtpData"));
  setWindowTitle(QStringLiteral("FTP-Daten"));
  setProperty("HelpKeyword", QStringLiteral("ftp"));
  BuildControls();
  multiLanguage->Loaded();
  FormCreate();
}

TformFtpData::~TformFtpData() { FormDestroy(); }

// Creates every widget, lays the groups out and only then wires them up. The widgets get a group
// box or the dialog as parent, so Qt deletes them with the dialog and the member pointers own
// nothing.
void TformFtpData::BuildControls() {
  groupServer = Named(new QGroupBox(QStringLiteral("Server"), this), "groupServer");
  listViewServers = Named(new QTreeWidget(groupServer), "listViewServers");
  buttonAdd = Named(new QPushButton(QStringLiteral("&Hinzufügen"), groupServer), "buttonAdd");
  buttonAdd->setToolTip(QStringLiteral("FTP-Server hinzufügen"));
  buttonDelete = Named(new QPushButton(QStringLiteral("&Löschen"), groupServer), "buttonDelete");
  buttonDelete->setToolTip(QStringLiteral("FTP-Server löschen"));
  auto *serverLayout = new QVBoxLayout(groupServer);
  serverLayout->addWidget(listViewServers);
  auto *serverButtons = new QHBoxLayout;
  serverButtons->addWidget(buttonAdd);
  serverButtons->addWidget(buttonDelete);
  serverButtons->addStretch();
  serverLayout->addLayout(serverButtons);

  groupData = Named(new QGroupBox(QStringLiteral("FTP-Daten angeben"), this), "groupData");
  auto *grid = new QGridLayout(groupData);
  int row = 0;
  // Adds one row of label and input. The label comes in by reference so that the member pointer
  // gets set, while `edit` must already exist because it becomes the label's buddy. Inputs span
  // two columns, which leaves the third free for the browse button of the local folder row.
  auto addEdit = [&](QLabel *&label, const char *labelName, const QString &text, QWidget *edit) {
    label = Named(new QLabel(text, groupData), labelName);
    label->setBuddy(edit);
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1, 1, 2);
    ++row;
  };
  editTitle = Named(new QLineEdit(groupData), "editTitle");
  addEdit(labelTitle, "labelTitle", QStringLiteral("Titel:"), editTitle);
  editHost = Named(new QLineEdit(groupData), "editHost");
  addEdit(labelHost, "labelHost", QStringLiteral("Host:"), editHost);
  editPort = Named(new QSpinBox(groupData), "editPort");
  // The full range of a TCP port; the spin box clamps values set from an account line to it.
  editPort->setRange(0, 65535);
  addEdit(labelPort, "labelPort", QStringLiteral("Port:"), editPort);
  editUser = Named(new QLineEdit(groupData), "editUser");
  addEdit(labelUser, "labelUser", QStringLiteral("Benutzer:"), editUser);
  editPassword = Named(new QLineEdit(groupData), "editPassword");
  editPassword->setEchoMode(QLineEdit::Password);
  addEdit(labelPassword, "labelPassword", QStringLiteral("Passwort:"), editPassword);
  checkBoxSave = Named(new QCheckBox(QStringLiteral("Passwort speichern"), groupData), "checkBoxSave");
  grid->addWidget(checkBoxSave, row++, 1, 1, 2);
  checkBoxPassive = Named(new QCheckBox(QStringLiteral("Passiver Modus"), groupData), "checkBoxPassive");
  grid->addWidget(checkBoxPassive, row++, 1, 1, 2);
  editFolder = Named(new QLineEdit(groupData), "editFolder");
  addEdit(labelFolder, "labelFolder", QStringLiteral("Start-Ordner (optional):"), editFolder);
  editLocalDir = Named(new QLineEdit(groupData), "editLocalDir");
  // Laid out by hand, since this input gives up its second column to the browse button.
  labelLocalDir = Named(new QLabel(QStringLiteral("Lokales Verzeichnis (optional):"), groupData),
                        "labelLocalDir");
  labelLocalDir->setBuddy(editLocalDir);
  buttonLocalDir = Named(new QPushButton(QStringLiteral("..."), groupData), "buttonLocalDir");
  buttonLocalDir->setToolTip(QStringLiteral("Verzeichnis wählen"));
  grid->addWidget(labelLocalDir, row, 0);
  grid->addWidget(editLocalDir, row, 1);
  grid->addWidget(buttonLocalDir, row++, 2);
  editDomain = Named(new QLineEdit(groupData), "editDomain");
  addEdit(labelDomain, "labelDomain", QStringLiteral("Zugehörige Internet-Adresse (optional):"),
          editDomain);

  groupOptions = Named(new QGroupBox(QStringLiteral("Optionen"), this), "groupOptions");
  checkBoxSounds = Named(new QCheckBox(QStringLiteral("Sounds aktivieren"), groupOptions),
                         "checkBoxSounds");
  checkBoxOverwrite = Named(new QCheckBox(QStringLiteral("Warnung beim Überschreiben"), groupOptions),
                            "checkBoxOverwrite");
  checkBoxChangeToLocalDir = Named(
      new QCheckBox(QStringLiteral("Beim Verbinden in lokales Verzeichnis wechseln (wenn angegeben)"),
                    groupOptions),
      "checkBoxChangeToLocalDir");
  auto *optionsLayout = new QVBoxLayout(groupOptions);
  optionsLayout->addWidget(checkBoxSounds);
  optionsLayout->addWidget(checkBoxOverwrite);
  optionsLayout->addWidget(checkBoxChangeToLocalDir);

  groupNoop = Named(new QGroupBox(QStringLiteral("Verbindungs-Trennung"), this), "groupNoop");
  checkBoxNoop = Named(new QCheckBox(QStringLiteral("Verbindungs-Trennung verhindern"), groupNoop),
                       "checkBoxNoop");
  editNoop = Named(new QSpinBox(groupNoop), "editNoop");
  // Clamps what SetOptions passes in: a stored interval of 0 shows as 1, and Options then returns
  // 1.
  editNoop->setRange(1, 100);
  labelNoop = Named(new QLabel(QStringLiteral("Intervall (in Min.):"), groupNoop), "labelNoop");
  labelNoop->setBuddy(editNoop);
  auto *noopLayout = new QHBoxLayout(groupNoop);
  noopLayout->addWidget(checkBoxNoop);
  noopLayout->addStretch();
  noopLayout->addWidget(labelNoop);
  noopLayout->addWidget(editNoop);

  buttonOk = Named(new QPushButton(QStringLiteral("&OK"), this), "buttonOk");
  buttonOk->setDefault(true);
  buttonCancel = Named(new QPushButton(QStringLiteral("&Abbrechen"), this), "buttonCancel");
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(buttonOk);
  buttons->addWidget(buttonCancel);

  auto *columns = new QHBoxLayout;
  columns->addWidget(groupServer, 1);
  columns->addWidget(groupData, 2);
  auto *main = new QVBoxLayout(this);
  main->addLayout(columns);
  main->addWidget(groupOptions);
  main->addWidget(groupNoop);
  main->addLayout(buttons);

  // Comes after all the inputs are made, because their pointers are copied into the list here. The
  // labels and the delete and browse buttons are not part of it, so SetAccountFieldsEnabled
  // handles those by name.
  AttachAccountList(listViewServers,
                    {editTitle, editHost, editPort, editUser, editPassword, checkBoxSave, checkBoxPassive,
                     editFolder, editLocalDir, editDomain},
                    Qt::AlignLeft | Qt::AlignVCenter);
  connect(buttonAdd, &QPushButton::clicked, this, [this] { AddServer(); });
  connect(buttonDelete, &QPushButton::clicked, this, [this] { DeleteServer(); });
  connect(buttonLocalDir, &QPushButton::clicked, this, [this] { buttonLocalDirClick(); });
  // `clicked` fires for the user's clicks but not for setChecked, so loading an account in
  // DoChooseServer does not run checkBoxSaveClick and wipe the password.
  connect(checkBoxSave, &QCheckBox::clicked, this, [this] { checkBoxSaveClick(); });
  connect(buttonOk, &QPushButton::clicked, this, [this] { buttonOkClick(); });
}

// Fills the list with caption and host of each account line, then leaves the fields blank and
// disabled: without a chosen row there is no account their text could belong to.
void TformFtpData::FormCreate() {
  FillRows(FtpAccountList, [](const QString &line) {
    QString caption, host;
    FtpAccountRow(line, caption, host);
    return QStringList{caption, host};
  });
  ClearFields();
  SetAccountFieldsEnabled(false);
}

void TformFtpData::FormShow() {
  // An empty ini stands in when no settings were given, so the read goes the same way as for a
  // missing entry. The row count is checked as well, since the list may have shrunk since the
  // index was stored.
  const TMemIniFile none;
  const int index = ReadSettingInt(FSettings ? *FSettings : none, kFtpSection, QStringLiteral("Server"));
  // A negative index (nothing was selected) selects nothing either.
  if (index >= 0 && index < listViewServers->topLevelItemCount())
    SelectRow(index);
}

void TformFtpData::FormDestroy() { FAccounts.clear(); }

void TformFtpData::SetOptions(const TFtpOptions &options) {
  checkBoxSounds->setChecked(options.Sounds);
  checkBoxOverwrite->setChecked(options.Overwrite);
  checkBoxChangeToLocalDir->setChecked(options.ChangeToLocalDir);
  checkBoxNoop->setChecked(options.Noop);
  editNoop->setValue(options.NoopMinutes);
}

// The counterpart of SetOptions: these values belong to the dialog as a whole and not to an
// account, so changing the selected row leaves them alone.
TFtpOptions TformFtpData::Options() const {
  TFtpOptions options;
  options.Sounds = checkBoxSounds->isChecked();
  options.Overwrite = checkBoxOverwrite->isChecked();
  options.ChangeToLocalDir = checkBoxChangeToLocalDir->isChecked();
  options.Noop = checkBoxNoop->isChecked();
  options.NoopMinutes = editNoop->value();
  return options;
}

// PasswordField is not filled here. DoAcceptChanges adds the encoded form before it builds a line,
// and ShowFtpDataDialog hands the typed text out separately.
TFtpAccount TformFtpData::FieldsAccount() const {
  TFtpAccount account;
  account.Title = editTitle->text();
  account.Host = editHost->text();
  account.Port = editPort->value();
  account.User = editUser->text();
  account.Passive = checkBoxPassive->isChecked();
  account.SavePassword = checkBoxSave->isChecked();
  account.StartFolder = editFolder->text();
  account.LocalDir = editLocalDir->text();
  account.Domain = editDomain->text();
  return account;
}

void TformFtpData::ClearFields() {
  editTitle->clear();
  editHost->clear();
  editUser->clear();
  editPassword->clear();
  editFolder->clear();
  // 21 is the standard FTP control port.
  editPort->setValue(21);
  checkBoxSave->setChecked(true);
}

// Switches the inputs, their labels and the two buttons that need a selected account. It treats
// the password field like the others, so a caller that wants it to depend on checkBoxSave must set
// that afterwards.
void TformFtpData::SetAccountFieldsEnabled(bool enabled) {
  for (QWidget *field : FAccountFields)
    field->setEnabled(enabled);
  for (QWidget *label : {static_cast<QWidget *>(labelTitle), static_cast<QWidget *>(labelHost),
                         static_cast<QWidget *>(labelPort), static_cast<QWidget *>(labelUser),
                         static_cast<QWidget *>(labelPassword), static_cast<QWidget *>(labelFolder),
                         static_cast<QWidget *>(labelLocalDir), static_cast<QWidget *>(labelDomain)})
    label->setEnabled(enabled);
  buttonDelete->setEnabled(enabled);
  buttonLocalDir->setEnabled(enabled);
}

void TformFtpData::DoChooseServer() {
  const int index = SelectedIndex();
  // With no selection, or a row that has no account line, the fields keep what they show.
  if (index < 0 || index >= FAccounts.size())
    return;
  // Has to come before the password field is set below, because it enables all fields and would
  // undo that choice.
  SetAccountFieldsEnabled(true);
  const TFtpAccount account = ParseFtpAccountLine(FAccounts[index]);
  editTitle->setText(account.Title);
  editHost->setText(account.Host);
  editPort->setValue(account.Port);
  editUser->setText(account.User);
  checkBoxPassive->setChecked(account.Passive);
  checkBoxSave->setChecked(account.SavePassword);
  editFolder->setText(account.StartFolder);
  editLocalDir->setText(account.LocalDir);
  editDomain->setText(account.Domain);
  // The account line holds the password encoded; the field gets it decoded, and DoAcceptChanges
  // receives it encoded again for the new line.
  editPassword->setText(DecodeSavedPassword(account.PasswordField));
  editPassword->setEnabled(checkBoxSave->isChecked());
}

// Describes the form to the shared AcceptAccountFields: which widgets to read and what to tell the
// user on refusal. The callback then builds the new line from the fields and the encoded password
// it is given, so the order of the fields in a line stays with BuildFtpAccountLine.
bool TformFtpData::DoAcceptChanges() {
  TAccountForm form;
  form.Group = groupData;
  form.Title = editTitle;
  form.Host = editHost;
  form.User = editUser;
  form.SavePassword = checkBoxSave;
  form.Password = editPassword;
  // Free text that goes into the line as typed. The password is left out because it has its own
  // refusal message, and the port and check boxes cannot hold a line break.
  form.TextFields = {editTitle, editHost, editUser, editFolder, editLocalDir, editDomain};
  form.FieldRefusedKey = QStringLiteral("FtpFieldNotStorable");
  form.FieldRefused = QStringLiteral("Der Text im Feld '%s' kann nicht gespeichert werden.$line_break$"
                                     "Zeilenumbrüche sind in den FTP-Daten nicht erlaubt.");
  form.PasswordRefusedKey = QStringLiteral("FtpPasswordNotStorable");
  form.PasswordRefused = QStringLiteral("Das Passwort enthält Zeichen, die nicht gespeichert werden können."
                                        "$line_break$Bitte ändern Sie das Passwort oder entfernen Sie das "
                                        "Häkchen bei \"Passwort speichern\".");
  return AcceptAccountFields(form, [this](const QString &passwordField) {
    TFtpAccount account = FieldsAccount();
    account.PasswordField = passwordField;
    return BuildFtpAccountLine(account);
  });
}

void TformFtpData::AddServer() {
  // Only one untouched placeholder may exist at a time. Once its fields have been changed and
  // stored, the line differs and another can be added.
  if (FAccounts.contains(PlaceholderLine(), Qt::CaseSensitive))
    return;
  FFilling = true;
  // The list is sorted, so the new line may land anywhere; the returned index is the row to
  // select. FFilling is set only around the insertion and is down again before SelectRow.
  const int index = AddSortedAccount(PlaceholderLine(), {QStringLiteral("Server"), QStringLiteral("Host")});
  FFilling = false;
  listViewServers->clearSelection();
  SelectRow(index);
}

// When nothing was deleted, the fields stay as they are. Otherwise the form returns to its blank,
// disabled state before the first remaining row, if there is one, is selected.
void TformFtpData::DeleteServer() {
  if (!DeleteSelectedAccount())
    return;
  ClearFields();
  editDomain->clear();
  SetAccountFieldsEnabled(false);
  if (listViewServers->topLevelItemCount() > 0)
    SelectRow(0);
}

void TformFtpData::buttonLocalDirClick() {
  QString start = editLocalDir->text();
  // "/home/web" becomes "/home/web/". An empty text stays empty, as a slash alone would name the
  // root folder.
  if (!start.isEmpty() && !start.endsWith(u'/'))
    start += u'/';
  const QString caption = multiLanguage->GetString(
      QStringLiteral("SelectDirCaption"),
      QStringLiteral("Verzeichnis auswählen, für das der automatische Verzeichnisabgleich beim "
                     "Schnellupload genutzt werden soll:"));
  TFolderBrowser browser(this, caption, start, false, !VirtualMachineKind5);
  browser.OwnerRect = geometry();
  browser.SetCentered(true);
  if (!browser.Execute())
    return;
  QString folder = browser.ChosenFolder();
  // Converted before the check below, so that on Windows "C:\web\" becomes "C:/web/" and does not
  // get a second separator.
  folder = QDir::fromNativeSeparators(folder);
  if (!folder.endsWith(u'/'))
    folder += u'/';
  editLocalDir->setText(folder);
}

// Unticking wipes the typed password as well as disabling its field, so ticking the box again
// starts with an empty one.
void TformFtpData::checkBoxSaveClick() {
  const bool save = checkBoxSave->isChecked();
  editPassword->setEnabled(save && checkBoxSave->isEnabled());
  if (!save)
    editPassword->clear();
}

// Ends the dialog with the selected row. The working copy replaces the global list before the
// dialog closes, and mrOk makes ShowFtpDataDialog treat this like the OK button. Without a
// selection the dialog stays open.
void TformFtpData::DoSelectServer() {
  if (SelectedIndex() < 0)
    return;
  FtpAccountList = FAccounts;
  done(mrOk);
}

void TformFtpData::buttonOkClick() { AcceptAndClose(FtpAccountList); }

bool ShowFtpDataDialog(QWidget *owner, TMemIniFile *settings, TFtpOptions &options,
                       TFtpAccount *account, QString *password) {
  TformFtpData dialog(owner, settings);
  dialog.SetOptions(options);
  // Any other result leaves `options`, the settings and both output parameters untouched.
  if (ExecModal(&dialog) != mrOk)
    return false;
  options = dialog.Options();
  // The index is negative when no row is selected; FormShow accepts that and selects nothing.
  if (settings)
    WriteSettingInt(*settings, kFtpSection, QStringLiteral("Server"), dialog.SelectedIndex());
  if (account)
    *account = dialog.FieldsAccount();
  // Passed separately because FieldsAccount leaves the password out, and read here while the
  // dialog and its widgets still exist.
  if (password)
    *password = dialog.editPassword->text();
  return true;
}
