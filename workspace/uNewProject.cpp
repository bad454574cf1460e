// "Neues Projekt": the project file, its empty side files and the optional sub-folders of a new project.
#include "workspace/uNewProject.h"

#include "platform/ini/MemIniFile.h"
#include "platform/ui/MessageBox.h"
#include "services/VMDetection.h"
#include "services/hvMultiLanguage.h"
#include "services/widgets/hvDialogButtons.h"
#include "services/hvNamed.h"
#include "services/uBrowseForFolder.h"
#include "workspace/uProjectInfo.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The row starts without a parent. Adding the field and the button to its layout makes both
// children of the row, and the form layout that takes the row places it in the dialog.
QWidget *FolderFieldRow(QLineEdit *edit, QPushButton *button) {
  auto *row = new QWidget;
  auto *layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(edit, 1);
  layout->addWidget(button);
  return row;
}

TformNewProject::TformNewProject(QWidget *parent, const QString &startFolder) : QDialog(parent) {
  setObjectName(QStringLiteral("formNewProject"));
  setWindowTitle(QStringLiteral("Neues Projekt"));
  setProperty("HelpKeyword", QStringLiteral("project_options"));
  // Both folder fields start with this same text. SetDir() compares them as strings, so the
  // closing slash has to be written the same way in both.
  const QString start = WithFolderSlash(startFolder.isEmpty() ? QDir::homePath() : startFolder);
  groupBoxData = Named<QGroupBox>(this, "groupBoxData");
  groupBoxData->setTitle(QStringLiteral("Projekt-Daten angeben"));
  editDir = Named<QLineEdit>(groupBoxData, "editDir");
  editDir->setReadOnly(true);
  editDir->setText(start);
  buttonDir = Named<QPushButton>(groupBoxData, "buttonDir");
  buttonDir->setText(QStringLiteral("..."));
  buttonDir->setToolTip(QStringLiteral("Verzeichnis wählen"));
  editName = Named<QLineEdit>(groupBoxData, "editName");
  editName->setText(QStringLiteral("Test-Projekt"));
  auto *data = new QFormLayout(groupBoxData);
  data->addRow(QStringLiteral("Ordner für programm-interne Projekt-Dateien:"), FolderFieldRow(editDir, buttonDir));
  data->addRow(QStringLiteral("Projekt-Name:"), editName);

  groupBoxFolders = Named<QGroupBox>(this, "groupBoxFolders");
  groupBoxFolders->setTitle(QStringLiteral("Details über Ordner-Struktur"));
  labelFolder = Named<QLabel>(groupBoxFolders, "labelFolder");
  labelFolder->setText(QStringLiteral(
      "Wenn gewünscht, werden folgende Ordner automatisch unterhalb des Arbeitsverzeichnis angelegt:"));
  labelFolder->setWordWrap(true);
  editFiles = Named<QLineEdit>(groupBoxFolders, "editFiles");
  editFiles->setReadOnly(true);
  editFiles->setText(start);
  buttonFilesDir = Named<QPushButton>(groupBoxFolders, "buttonFilesDir");
  buttonFilesDir->setText(QStringLiteral("..."));
  buttonFilesDir->setToolTip(QStringLiteral("Verzeichnis wählen"));
  // Makes one of the sub-folder boxes, ticked from the start. The name fields start enabled too,
  // so the two agree before the first toggle.
  const auto box = [this](const char *name, const QString &caption) {
    QCheckBox *check = Named<QCheckBox>(groupBoxFolders, name);
    check->setText(caption);
    check->setChecked(true);
    return check;
  };
  checkBoxImages = box("checkBoxImages", QStringLiteral("Bilder-Ordner erstellen"));
  checkBoxCss = box("checkBoxCss", QStringLiteral("Stylesheet-Ordner erstellen"));
  checkBoxIncludes = box("checkBoxIncludes", QStringLiteral("Include-Ordner erstellen"));
  editImages = Named<QLineEdit>(groupBoxFolders, "editImages");
  editImages->setText(QStringLiteral("images"));
  editCss = Named<QLineEdit>(groupBoxFolders, "editCss");
  editCss->setText(QStringLiteral("styles"));
  editIncludes = Named<QLineEdit>(groupBoxFolders, "editIncludes");
  editIncludes->setText(QStringLiteral("includes"));
  auto *folders = new QFormLayout(groupBoxFolders);
  folders->addRow(labelFolder);
  folders->addRow(QStringLiteral("Arbeitsverzeichnis für das Projekt:"), FolderFieldRow(editFiles, buttonFilesDir));
  folders->addRow(checkBoxImages);
  folders->addRow(QStringLiteral("Name des Bilder-Ordners:"), editImages);
  folders->addRow(checkBoxCss);
  folders->addRow(QStringLiteral("Name des Ordners für Stylesheet-Dateien:"), editCss);
  folders->addRow(checkBoxIncludes);
  folders->addRow(QStringLiteral("Name des Ordners für Include-Dateien:"), editIncludes);
  // Unticking a box greys out its name field but keeps the text, so ticking it again brings the
  // old name back.
  for (auto [check, edit] : {std::pair{checkBoxImages, editImages}, std::pair{checkBoxCss, editCss},
                             std::pair{checkBoxIncludes, editIncludes}})
    connect(check, &QCheckBox::toggled, edit, &QWidget::setEnabled);

  QHBoxLayout *buttons = OkCancelRow(this, buttonOk, buttonCancel);
  // OK closes only after its checks passed.
  QObject::disconnect(buttonOk, &QPushButton::clicked, this, nullptr);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(groupBoxData);
  layout->addWidget(groupBoxFolders);
  layout->addLayout(buttons);
  multiLanguage = new ThvMultiLanguage(this);
  multiLanguage->Loaded();
  connect(buttonDir, &QPushButton::clicked, this, &TformNewProject::SetDir);
  connect(buttonFilesDir, &QPushButton::clicked, this, &TformNewProject::SetFilesDir);
  // A refused project leaves the dialog open with its fields untouched. The result 1 equals
  // QDialog::Accepted, so the caller can tell it from a cancel.
  connect(buttonOk, &QPushButton::clicked, this, [this] {
    if (CreateProject())
      done(1);
  });
}

// Shows a translated message, with the German text as the default. The line break marks are
// replaced before the argument goes in, so a folder name is not searched for them. With the name
// "a/b", '%s' becomes 'a/b'. The warning flag picks the title and the icon together.
void TformNewProject::Tell(const QString &key, const QString &defaultText, const QString &argument, bool warning) {
  ShowMessageBox(this,
                 multiLanguage->GetString(key, defaultText)
                     .replace(QStringLiteral("$line_break$"), QStringLiteral("\n"))
                     .replace(QStringLiteral("%s"), argument),
                 warning ? multiLanguage->GetString(QStringLiteral("TitleWarning"), QStringLiteral("Warnung"))
                         : multiLanguage->GetString(QStringLiteral("TitleInformation"), QStringLiteral("Information")),
                 MB_OK | (warning ? MB_ICONWARNING : MB_ICONINFORMATION));
}

// Moves the project folder, and the working folder with it as long as both are the same. If both
// are "/home/u/" and "/data" is chosen, both become "/data/"; if the working folder was "/www/",
// it stays.
void TformNewProject::SetDir() {
  TFolderBrowser browser(this, multiLanguage->GetString(QStringLiteral("SelectDirCaption"),
                                                        QStringLiteral("Verzeichnis für programm-interne Projekt-Dateien wählen:")),
                         editDir->text(), false, !IsVirtualMachineKind5());
  browser.SetCentered(true);
  if (!browser.Execute())
    return;
  const QString chosen = WithFolderSlash(browser.ChosenFolder());
  // This comparison has to come before editDir gets its new text, otherwise the two fields would
  // no longer match and the working folder would stay behind.
  if (editFiles->text() == editDir->text())
    editFiles->setText(chosen);
  editDir->setText(chosen);
}

// Sets the working folder alone. Once it differs from the project folder, SetDir() no longer moves
// it.
void TformNewProject::SetFilesDir() {
  TFolderBrowser browser(this, multiLanguage->GetString(QStringLiteral("SelectFilesDirCaption"),
                                                        QStringLiteral("Arbeitsverzeichnis für das Projekt wählen:")),
                         editDir->text(), false, !IsVirtualMachineKind5());
  browser.SetCentered(true);
  if (browser.Execute())
    editFiles->setText(WithFolderSlash(browser.ChosenFolder()));
}

// Built from the fields at the time of the call, not stored: "/home/u/" and "Test-Projekt" give
// "/home/u/Test-Projekt.hvp". A change to either field changes the result.
QString TformNewProject::ProjectFile() const { return WithFolderSlash(editDir->text()) + editName->text() + QStringLiteral(".hvp"); }

// Runs all its checks before the first write, so a refusal leaves nothing on disk. Failed writes
// are gathered in one flag and end in one warning; the result is still true then, and the dialog
// closes.
bool TformNewProject::CreateProject() {
  const QString dir = WithFolderSlash(editDir->text());
  const QString filesDir = WithFolderSlash(editFiles->text());
  const QString relFiles = ProjectRelativeFolder(filesDir, dir);
  const QString name = editName->text();
  // An existing project must not get past this point: the empty lists written at the end would
  // replace the contents of its side files.
  if (QFileInfo::exists(ProjectFile())) {
    Tell(QStringLiteral("ProjectExists"),
         QStringLiteral("Es existiert bereits ein Projekt in dem gewählten Ordner mit diesem Namen!$line_break$"
                        "Bitte wählen Sie einen anderen Projekt-Namen."),
         QString(), false);
    return false;
  }
  // A name of blanks counts as missing. The trimmed text serves this test alone; the name is
  // stored and used as typed.
  if (name.trimmed().isEmpty()) {
    Tell(QStringLiteral("ProjectName"),
         QStringLiteral("Sie haben keinen Namen für das Projekt angegeben!$line_break$Bitte wählen Sie einen "
                        "Projekt-Namen."),
         QString(), false);
    return false;
  }
  // The name becomes part of several file names, so a separator in it would send the project file
  // and its side files to another folder.
  if (!IsProjectNameComponent(name)) {
    Tell(QStringLiteral("ProjectNameInvalid"),
         QStringLiteral("Der Projekt-Name '%s' ist kein gültiger Dateiname!$line_break$Bitte verwenden Sie keine "
                        "\"/\" oder \"\\\" und nicht \".\" oder \"..\"."),
         name, false);
    return false;
  }
  // Both folders have to exist already. The message names the first one that does not, with the
  // project folder tested before the working folder.
  for (const QString &folder : {dir, filesDir})
    if (!QFileInfo(folder).isDir()) {
      Tell(QStringLiteral("ProjectDirError"),
           QStringLiteral("In das Verzeichnis '%s' kann nicht gespeichert werden!$line_break$Bitte wählen Sie einen "
                          "anderen Ordner."),
           folder, true);
      return false;
    }
  const std::pair<QCheckBox *, QLineEdit *> folders[] = {{checkBoxImages, editImages}, {checkBoxCss, editCss},
                                                         {checkBoxIncludes, editIncludes}};
  // Checks the trimmed names under the same condition the creating loop uses below; the two have
  // to stay alike. A ticked box with a blank name passes, and simply gets no folder.
  for (const auto &[check, edit] : folders)
    if (check->isChecked() && !edit->text().trimmed().isEmpty() && !IsProjectNameComponent(edit->text().trimmed())) {
      Tell(QStringLiteral("ProjectFolderInvalid"),
           QStringLiteral("Der Ordner-Name '%s' ist kein gültiger Dateiname!$line_break$Bitte geben Sie einen "
                          "einzelnen Ordner-Namen ohne \"/\" oder \"\\\" an."),
           edit->text(), false);
      return false;
    }
  TMemIniFile ini(ProjectFile());
  ini.WriteString(QStringLiteral("Options"), QStringLiteral("Name"), name);
  ini.WriteString(QStringLiteral("Dir"), QStringLiteral("Files"), relFiles);
  // The keys stand in the same order as the folders array above, because one index reads both.
  const char *const keys[] = {"Images", "Css", "Includes"};
  bool saved = true;
  for (int i = 0; i < 3; ++i) {
    const QString folder = folders[i].second->text().trimmed();
    // A folder that is not wanted is recorded as the working folder itself. With relFiles "www/",
    // a ticked "images" gives "www/images", and an unticked or blank one gives "www/".
    QString value = relFiles;
    if (folders[i].first->isChecked() && !folder.isEmpty()) {
      // mkpath() also succeeds for a folder that exists already, so an existing image folder is
      // taken over. A failure is noted, and the entry is written all the same.
      if (!QDir().mkpath(filesDir + folder))
        saved = false;
      value = relFiles + folder;
    }
    ini.WriteString(QStringLiteral("Dir"), QLatin1String(keys[i]), value);
  }
  if (!ini.UpdateFile())
    saved = false;
  // A local record with just the folder and the name serves to build the side file names; the
  // global ProjectInfo of the open project stays untouched.
  TProjectInfo created;
  created.ProjectDir = dir;
  created.Name = name;
  // The loop goes on after a failure, so one locked file does not keep the others from being
  // created.
  for (QLatin1StringView suffix : kProjectSideSuffixes)
    if (!WriteProjectList(ProjectSideFile(created, suffix), {}))
      saved = false;
  if (!saved)
    Tell(QStringLiteral("ErrorFileSaving"),
         QStringLiteral("Es konnten nicht alle Dateien korrekt gespeichert werden!$line_break$Möglicherweise sind "
                        "Dateien von einem anderen Programm genutzt oder schreibgeschützt."),
         QString(), true);
  return true;
}
