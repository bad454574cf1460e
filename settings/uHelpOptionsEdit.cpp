// The dialog that edits one help site: its name and its address.
#include "settings/uHelpOptionsEdit.h"

#include "services/hvMultiLanguage.h"
#include "services/hvNamed.h"
#include "services/widgets/hvOpenDialog.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Edits one name and one address in two plain line edits. The caller fills editName and editDir
// before running the dialog and reads them back after it is accepted; nothing is stored here. The
// "..." button runs buttonDirClick, which puts a chosen file's path into editDir. The one dlgOpen
// is set up here and reused for each click, so a caller may change its Filter between construction
// and running. The host's callbacks are optional, and each is tested before it is called.
TformHelpOptionsEdit::TformHelpOptionsEdit(const THelpHost &Host, QWidget *parent) : QDialog(parent), FHost(Host) {
  setObjectName(QStringLiteral("TformHelpOptionsEdit"));
  setWindowTitle(QStringLiteral("Hilfe-Eintrag"));
  resize(337, 161);

  auto *layout = new QVBoxLayout(this);
  groupBox = Named<QGroupBox>(this, "groupBox");
  groupBox->setTitle(QStringLiteral("Hilfe-Eintrag editieren"));
  auto *grid = new QGridLayout(groupBox);
  labelName = Named<QLabel>(groupBox, "labelName");
  labelName->setText(QStringLiteral("Name:"));
  editName = Named<QLineEdit>(groupBox, "editName");
  labelName->setBuddy(editName);
  labelDir = Named<QLabel>(groupBox, "labelDir");
  labelDir->setText(QStringLiteral("Adresse (Dateipfad oder URL):"));
  editDir = Named<QLineEdit>(groupBox, "editDir");
  // Starting text for a new entry; when a row is edited, the caller overwrites it.
  editDir->setText(QStringLiteral("/"));
  labelDir->setBuddy(editDir);
  buttonDir = Named<QPushButton>(groupBox, "buttonDir");
  buttonDir->setText(QStringLiteral("..."));
  buttonDir->setToolTip(QStringLiteral("Verzeichnis wählen"));
  // Keeps Enter on OK even while this button has the focus.
  buttonDir->setAutoDefault(false);
  grid->addWidget(labelName, 0, 0, 1, 2);
  grid->addWidget(editName, 1, 0, 1, 2);
  grid->addWidget(labelDir, 2, 0, 1, 2);
  grid->addWidget(editDir, 3, 0);
  grid->addWidget(buttonDir, 3, 1);
  layout->addWidget(groupBox);

  auto *buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttonOk = Named<QPushButton>(this, "buttonOk");
  buttonOk->setText(QStringLiteral("&OK"));
  buttonOk->setDefault(true);
  buttonCancel = Named<QPushButton>(this, "buttonCancel");
  buttonCancel->setText(QStringLiteral("&Abbrechen"));
  buttons->addWidget(buttonOk);
  buttons->addWidget(buttonCancel);
  layout->addLayout(buttons);

  dlgOpen = new ThvOpenDialog(this);
  dlgOpen->setObjectName(QStringLiteral("dlgOpen"));
  dlgOpen->Filter = FHost.HtmlDialogFilter ? FHost.HtmlDialogFilter() : QStringLiteral("Alle Dateien|*");
  dlgOpen->FilterIndex = 2;
  dlgOpen->AllowMultiSelect = true;
  QString folder = FHost.OpenDialogFolder ? FHost.OpenDialogFolder() : QDir::homePath();
  // Adds the closing slash when it is missing, so "/home/docs" becomes "/home/docs/". An empty
  // folder stays empty, as a slash alone would mean the root directory.
  if (!folder.isEmpty() && !folder.endsWith(u'/'))
    folder += u'/';
  dlgOpen->InitialDir = folder;

  multiLanguage = new ThvMultiLanguage(this);
  multiLanguage->setObjectName(QStringLiteral("multiLanguage"));
  multiLanguage->Loaded();

  connect(buttonDir, &QPushButton::clicked, this, &TformHelpOptionsEdit::buttonDirClick);
  connect(buttonOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Opens the file dialog near the address typed so far and copies the choice back; cancelling
// leaves the address alone.
void TformHelpOptionsEdit::buttonDirClick() {
  // The dialog object outlives the click, so a file name from an earlier one would still be
  // preset.
  dlgOpen->FileName.clear();
  const QFileInfo current(editDir->text());
  // Tests the parent folder, not the file: "/srv/help/a.html" opens in "/srv/help/" even if a.html
  // is gone, and a.html is preset when it exists. Text whose parent is no directory, as with a web
  // address, leaves InitialDir as it was.
  if (!editDir->text().isEmpty() && QFileInfo(current.path()).isDir()) {
    dlgOpen->InitialDir = current.path() + u'/';
    if (current.isFile())
      dlgOpen->FileName = current.fileName();
  }
  dlgOpen->Folders = FHost.FavoriteFolders ? FHost.FavoriteFolders() : QStringList();
  // Several files may be marked, but the address takes just the first.
  if (dlgOpen->Execute(this) && !dlgOpen->Files.isEmpty())
    editDir->setText(dlgOpen->Files.first());
}
