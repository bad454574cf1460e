// "Projekt-Optionen": name, folders, excluded sub-folders and start file of the open project.
#include "workspace/uEditProject.h"

#include "platform/ini/MemIniFile.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/VMDetection.h"
#include "services/hvMultiLanguage.h"
#include "services/widgets/hvDialogButtons.h"
#include "services/hvNamed.h"
#include "services/uBrowseForFolder.h"
#include "workspace/uNewProject.h"
#include "workspace/uProjectInfo.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Holds the project's settings in its widgets while the user edits them, and leaves the project
// itself alone until ApplyTo. OK runs buttonOkClick and closes with 1 only when the name passes;
// ApplyTo does not repeat those checks, so it belongs after them. The sub-folder list depends on
// editFiles: it is refilled when another working folder is picked, and ApplyTo joins its rows to
// that same folder. FInfo is a reference, not a copy, so the project passed in must outlive the
// dialog.
TformEditProject::TformEditProject(QWidget *parent, const TProjectInfo &info) : QDialog(parent), FInfo(info) {
  setObjectName(QStringLiteral("formEditProject"));
  setWindowTitle(QStringLiteral("Projekt-Optionen"));
  setProperty("HelpKeyword", QStringLiteral("project_options"));
  groupBoxData = Named<QGroupBox>(this, "groupBoxData");
  groupBoxData->setTitle(QStringLiteral("Projekt-Daten ändern"));
  // Creates the field and button of one row and stores them in the members passed by reference.
  // The field is read-only, so a path gets in only from the project or from the folder browser.
  // Inside the lambda `editName` is the parameter and hides the member of that name.
  const auto folderRow = [this](const char *editName, const char *buttonName, QLineEdit *&edit, QPushButton *&button) {
    edit = Named<QLineEdit>(groupBoxData, editName);
    edit->setReadOnly(true);
    button = Named<QPushButton>(groupBoxData, buttonName);
    button->setText(QStringLiteral("..."));
    button->setToolTip(QStringLiteral("Verzeichnis wählen"));
    return FolderFieldRow(edit, button);
  };
  // The only field the user can type into, and so the only one buttonOkClick has to check.
  editName = Named<QLineEdit>(groupBoxData, "editName");
  auto *data = new QFormLayout(groupBoxData);
  data->addRow(QStringLiteral("Projekt-Name:"), editName);
  data->addRow(QStringLiteral("Arbeitsverzeichnis für das Projekt:"), folderRow("editFiles", "buttonFiles", editFiles, buttonFiles));
  data->addRow(QStringLiteral("Name des Bilder-Ordners:"), folderRow("editImages", "buttonImages", editImages, buttonImages));
  data->addRow(QStringLiteral("Name des Ordners für Stylesheet-Dateien:"), folderRow("editCss", "buttonCss", editCss, buttonCss));
  data->addRow(QStringLiteral("Name des Ordners für Includes-Dateien:"),
               folderRow("editIncludes", "buttonIncludes", editIncludes, buttonIncludes));

  groupBoxFolders = Named<QGroupBox>(this, "groupBoxFolders");
  groupBoxFolders->setTitle(QStringLiteral("Zugehörige Unterordner"));
  listBox = Named<QListWidget>(groupBoxFolders, "listBox");
  buttonNone = Named<QPushButton>(groupBoxFolders, "buttonNone");
  buttonNone->setText(QStringLiteral("&Keine mark."));
  buttonAll = Named<QPushButton>(groupBoxFolders, "buttonAll");
  buttonAll->setText(QStringLiteral("Alle &mark."));
  auto *folders = new QVBoxLayout(groupBoxFolders);
  folders->addWidget(listBox);
  auto *marks = new QHBoxLayout;
  marks->addWidget(buttonNone);
  marks->addWidget(buttonAll);
  marks->addStretch(1);
  folders->addLayout(marks);

  groupBoxStart = Named<QGroupBox>(this, "groupBoxStart");
  groupBoxStart->setTitle(QStringLiteral("Start-Datei für Browservorschau"));
  checkBoxStartFile = Named<QCheckBox>(groupBoxStart, "checkBoxStartFile");
  checkBoxStartFile->setText(QStringLiteral("Bei Browservorschau folgende Start-Datei nutzen"));
  editStartFile = Named<QLineEdit>(groupBoxStart, "editStartFile");
  editStartFile->setReadOnly(true);
  buttonStartFile = Named<QPushButton>(groupBoxStart, "buttonStartFile");
  buttonStartFile->setText(QStringLiteral("..."));
  buttonStartFile->setToolTip(QStringLiteral("Datei wählen"));
  auto *start = new QFormLayout(groupBoxStart);
  start->addRow(checkBoxStartFile);
  start->addRow(QStringLiteral("Start-Datei für Browservorschau:"), FolderFieldRow(editStartFile, buttonStartFile));

  // Sets buttonOk, which the disconnect below needs.
  QHBoxLayout *buttons = OkCancelRow(this, buttonOk, buttonCancel);
  // OK closes only after its checks passed.
  QObject::disconnect(buttonOk, &QPushButton::clicked, this, nullptr);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(groupBoxData);
  layout->addWidget(groupBoxFolders);
  layout->addWidget(groupBoxStart);
  layout->addLayout(buttons);
  multiLanguage = new ThvMultiLanguage(this);
  multiLanguage->Loaded();

  // The fields are filled before any signal is connected, so nothing reacts to these calls.
  editName->setText(info.Name);
  editFiles->setText(info.FilesDir);
  editImages->setText(info.ImagesDir);
  editCss->setText(info.CssDir);
  editIncludes->setText(info.IncludesDir);
  checkBoxStartFile->setChecked(info.UseStartFile);
  editStartFile->setText(info.StartFile);
  // The toggled signal is not connected yet, so the enabled state is set by hand.
  checkBoxStartFileClick();
  // Reads the working folder from editFiles, so it must follow the setText calls above.
  FillSubfolders();

  connect(buttonFiles, &QPushButton::clicked, this, &TformEditProject::ChooseFilesDir);
  connect(buttonImages, &QPushButton::clicked, this, [this] { ChooseFolder(editImages); });
  connect(buttonCss, &QPushButton::clicked, this, [this] { ChooseFolder(editCss); });
  connect(buttonIncludes, &QPushButton::clicked, this, [this] { ChooseFolder(editIncludes); });
  connect(buttonStartFile, &QPushButton::clicked, this, &TformEditProject::ChooseStartAddress);
  connect(checkBoxStartFile, &QCheckBox::toggled, this, &TformEditProject::checkBoxStartFileClick);
  // The two connections below keep their own copies of this lambda, so it may outlive the
  // constructor; it captures nothing but `this`.
  const auto markAll = [this](Qt::CheckState state) {
    for (int i = 0; i < listBox->count(); ++i)
      listBox->item(i)->setCheckState(state);
  };
  connect(buttonNone, &QPushButton::clicked, this, [markAll] { markAll(Qt::Unchecked); });
  connect(buttonAll, &QPushButton::clicked, this, [markAll] { markAll(Qt::Checked); });
  // A failed check leaves the dialog open with everything entered so far.
  connect(buttonOk, &QPushButton::clicked, this, [this] {
    if (buttonOkClick())
      done(1);
  });
}

// Only enables or disables the controls. The chosen path stays in the field, and ApplyTo saves it
// even when the box is not ticked.
void TformEditProject::checkBoxStartFileClick() {
  editStartFile->setEnabled(checkBoxStartFile->isChecked());
  buttonStartFile->setEnabled(checkBoxStartFile->isChecked());
}

// Rebuilds the list from the disk. The ticks come from the exclusions in FInfo, so changes made in
// the list since the dialog opened are lost on a refill.
void TformEditProject::FillSubfolders() {
  listBox->clear();
  const QString base = WithFolderSlash(editFiles->text().trimmed());
  // An empty path must stop here: QDir would take it as the current directory and list its
  // folders.
  if (base.isEmpty() || !QFileInfo(base).isDir())
    return;
  const QStringList names = QDir(base).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
  for (const QString &name : names) {
    auto *row = new QListWidgetItem(name, listBox);
    // Exclusions are full paths in lower case with a closing "/": base "C:/Site/" and name "Img"
    // are looked up as "c:/site/img/". ApplyTo builds its entries the same way, and the two must
    // stay alike or the ticks no longer match.
    const bool excluded = FInfo.ExcludedSubDirs.contains((base + name + QLatin1Char('/')).toLower());
    // A tick means the folder belongs to the project. Setting the state is also what gives the row
    // its check box.
    row->setCheckState(excluded ? Qt::Unchecked : Qt::Checked);
  }
}

void TformEditProject::ChooseFilesDir() {
  TFolderBrowser browser(this, multiLanguage->GetString(QStringLiteral("SelectFilesDirCaption"),
                                                        QStringLiteral("Arbeitsverzeichnis für das Projekt wählen:")),
                         editFiles->text(), false, !IsVirtualMachineKind5());
  browser.SetCentered(true);
  if (!browser.Execute())
    return;
  // The image, stylesheet and includes folders keep their paths when the working folder changes;
  // only the sub-folder list follows it.
  editFiles->setText(WithFolderSlash(browser.ChosenFolder()));
  FillSubfolders();
}

// Shared by the three folder buttons, each passing its own field; a cancelled browser leaves that
// field as it was.
void TformEditProject::ChooseFolder(QLineEdit *edit) {
  TFolderBrowser browser(this, multiLanguage->GetString(QStringLiteral("SelectDirCaption"), QStringLiteral("Verzeichnis wählen:")),
                         edit->text(), false, !IsVirtualMachineKind5());
  browser.SetCentered(true);
  // Takes the working folder from the field, not from FInfo, so one picked a moment ago in this
  // dialog already counts.
  browser.SetRootFolder(editFiles->text());
  if (browser.Execute())
    edit->setText(WithFolderSlash(browser.ChosenFolder()));
}

void TformEditProject::ChooseStartAddress() {
  // OpenDialogFilter is read at the click, so the caller can set it after construction but before
  // the dialog is shown.
  const QString chosen = AskOpenFileName(this, windowTitle(), editFiles->text(), OpenDialogFilter);
  if (!chosen.isEmpty())
    editStartFile->setText(chosen);
}

// Stops at the first check that fails, so the user sees one message at a time. Nothing is changed
// or written here.
bool TformEditProject::buttonOkClick() {
  const QString name = editName->text();
  // Always returns false, so a check can show its message and fail in a single statement.
  const auto tell = [this](const QString &key, const QString &defaultText) {
    ShowMessageBox(this, multiLanguage->GetString(key, defaultText).replace(QStringLiteral("$line_break$"), QStringLiteral("\n")),
                   multiLanguage->GetString(QStringLiteral("TitleInformation"), QStringLiteral("Information")),
                   MB_OK | MB_ICONINFORMATION);
    return false;
  };
  // An unchanged name is let through, because the project's own file would otherwise count as
  // taken.
  if (name != FInfo.Name && QFileInfo::exists(FInfo.ProjectDir + name + QStringLiteral(".hvp")))
    return tell(QStringLiteral("ProjectExists"),
                QStringLiteral("Es existiert bereits ein Projekt in dem gewählten Ordner mit diesem Namen!$line_break$"
                               "Bitte wählen Sie einen anderen Projekt-Namen."));
  // A name made only of spaces counts as empty too.
  if (name.trimmed().isEmpty())
    return tell(QStringLiteral("ProjectName"),
                QStringLiteral("Sie haben keinen Namen für das Projekt angegeben!$line_break$Bitte wählen Sie einen "
                               "Projekt-Namen."));
  // ApplyTo joins the name straight to the project folder, so it has to be a single path
  // component; a separator would move the project's files elsewhere.
  if (!IsProjectNameComponent(name))
    return tell(QStringLiteral("ProjectNameInvalid"),
                QStringLiteral("Der Projekt-Name ist kein gültiger Dateiname!$line_break$Bitte verwenden Sie keine "
                               "\"/\" oder \"\\\" und nicht \".\" oder \"..\"."));
  return true;
}

// Order matters: the files are renamed while info.Name still holds the old name, and only then are
// the new values taken over and written under the new one.
bool TformEditProject::ApplyTo(TProjectInfo &info) const {
  const QString name = editName->text();
  // From "Shop" to "Store", Shop.hvp becomes Store.hvp and Shop_todo.dat becomes Store_todo.dat.
  // QFile::rename does not overwrite an existing target.
  if (name != info.Name) {
    // A rename that fails leaves that side file behind; the load then starts it anew.
    for (const QString &suffix : QStringList{QStringLiteral(".hvp"), QStringLiteral("_todo.dat"), QStringLiteral("_colors.dat"),
                                             QStringLiteral("_notice.dat"), QStringLiteral("_files.dat"),
                                             QStringLiteral("_excludedsubdirs.dat")})
      QFile::rename(info.ProjectDir + info.Name + suffix, info.ProjectDir + name + suffix);
  }
  info.Name = name;
  const QString files = WithFolderSlash(editFiles->text());
  // Rebuilt from the rows alone, so exclusions that have no row in the list are dropped.
  info.ExcludedSubDirs.clear();
  for (int i = 0; i < listBox->count(); ++i)
    if (listBox->item(i)->checkState() != Qt::Checked)
      info.ExcludedSubDirs << (files + listBox->item(i)->text() + QLatin1Char('/')).toLower();
  // The result is kept for the end instead of returning at once, so the project file is still
  // written when this list fails.
  bool saved = WriteProjectList(ProjectSideFile(info, QStringLiteral("_excludedsubdirs.dat")), info.ExcludedSubDirs);
  info.FilesDir = files;
  info.ImagesDir = WithFolderSlash(editImages->text());
  info.CssDir = WithFolderSlash(editCss->text());
  info.IncludesDir = WithFolderSlash(editIncludes->text());
  info.UseStartFile = checkBoxStartFile->isChecked();
  info.StartFile = editStartFile->text();
  // Opened after the rename and with the new name, so the settings go into the renamed project
  // file.
  TMemIniFile ini(ProjectSideFile(info, QStringLiteral(".hvp")));
  const QString options = QStringLiteral("Options"), dir = QStringLiteral("Dir");
  ini.WriteString(options, QStringLiteral("Name"), info.Name);
  // The file holds folders relative to the project folder, while `info` keeps the paths from the
  // fields.
  ini.WriteString(dir, QStringLiteral("Files"), ProjectRelativeFolder(info.FilesDir, info.ProjectDir));
  ini.WriteString(dir, QStringLiteral("Images"), ProjectRelativeFolder(info.ImagesDir, info.ProjectDir));
  ini.WriteString(dir, QStringLiteral("Css"), ProjectRelativeFolder(info.CssDir, info.ProjectDir));
  ini.WriteString(dir, QStringLiteral("Includes"), ProjectRelativeFolder(info.IncludesDir, info.ProjectDir));
  ini.WriteString(options, QStringLiteral("UseStartFile"), info.UseStartFile ? QStringLiteral("1") : QStringLiteral("0"));
  ini.WriteString(options, QStringLiteral("StartFile"), ProjectRelativeFile(info.StartFile, info.ProjectDir));
  // UpdateFile stands first on purpose: with `saved` in front, a failed list would skip writing
  // the project file.
  return ini.UpdateFile() && saved;
}
