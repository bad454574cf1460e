// The project backup: what goes into the archive, and the dialog that writes it.
#include "workspace/uBackup.h"

#include "platform/ini/MemIniFile.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/hvMultiLanguage.h"
#include "services/widgets/hvDialogButtons.h"
#include "services/hvNamed.h"
#include "workspace/uProjectInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

// Packs the project into one ZIP archive in two stages: a plan lists every entry from what is on
// disk, then the writer works through that finished list. The OK button starts CreateBackup, which
// plans with the path shown in editDir, drives the bar from the writer's callback and then records
// the backup folder in ProjectInfo and the project file. BackupToday is read once, in the
// constructor, so a replacement clock must be set before the dialog is made.
std::function<QDate()> BackupToday = [] { return QDate::currentDate(); };

namespace {

// Walks the folder depth first and appends to `entries`. `prefix` is empty or ends with "/", since
// names are simply joined: a file a.css in css gives "css/" and then "css/a.css". `archive` must
// be an absolute, cleaned path, because it is compared as text.
void AddFolder(const QString &folder, const QString &prefix, const QString &archive, QList<TZipEntry> &entries) {
  // Hidden and System bring in files such as .htaccess, which the default listing leaves out.
  const QFileInfoList items = QDir(folder).entryInfoList(
      QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name | QDir::DirsFirst);
  for (const QFileInfo &item : items) {
    const QString name = prefix + item.fileName();
    if (item.isDir()) {
      // The closing "/" marks a folder and the source path stays empty. The entry is added before
      // the descent, so empty and linked folders appear in the archive too.
      entries << TZipEntry{name + QLatin1Char('/'), QString(), false};
      // A linked folder may lead back up the tree or out of the site.
      if (!item.isSymLink())
        AddFolder(item.absoluteFilePath(), name + QLatin1Char('/'), archive, entries);
    } else if (item.isFile() && QDir::cleanPath(item.absoluteFilePath()) != archive) {
      // isFile follows links: a link to a file is packed, a broken link is not.
      entries << TZipEntry{name, item.absoluteFilePath(), BackupStoresUncompressed(item.fileName())};
    }
  }
}

}  // namespace

// Joins folder and name without a separator, so BackupDir and ProjectDir must end with "/". The
// name holds the day but no time, so a second backup on the same day is proposed under the same
// name.
QString ProposedBackupArchive(const TProjectInfo &info, const QDate &today) {
  const QString folder = !info.BackupDir.isEmpty() && QFileInfo(info.BackupDir).isDir() ? info.BackupDir : info.ProjectDir;
  return folder + info.Name + QStringLiteral(" Backup ") + today.toString(QStringLiteral("ddMMyyyy")) +
         QStringLiteral(".zip");
}

bool BackupStoresUncompressed(const QString &fileName) {
  static const QSet<QString> packed = {"gif", "png", "z",   "zip", "zoo", "arc", "lzh", "arj",  "taz",
                                       "tgz", "lha", "rar", "ace", "cab", "gz",  "gzip", "jar"};
  // Only the last ending counts, in any case: "a.tar.gz" is looked up as "gz" and "Photo.PNG" as
  // "png". A name without a dot gives an empty ending, which is not in the set, so it is
  // compressed.
  return packed.contains(QFileInfo(fileName).suffix().toLower());
}

TBackupPlan PlanProjectBackup(const TProjectInfo &info, const QString &archive) {
  TBackupPlan plan;
  // Brings the path into the form AddFolder compares with; a relative path or one with ".." would
  // otherwise not match and the archive would be packed into itself.
  const QString written = QDir::cleanPath(QFileInfo(archive).absoluteFilePath());
  AddFolder(info.FilesDir, QString(), written, plan.Entries);
  // The names in use at the root, which the extra files must not repeat. "css/" counts as "css",
  // while "css/a.css" lies deeper and is passed over.
  QSet<QString> rootNames;
  for (const TZipEntry &entry : std::as_const(plan.Entries)) {
    const QString name = entry.Name.endsWith(QLatin1Char('/')) ? entry.Name.chopped(1) : entry.Name;
    if (!name.contains(QLatin1Char('/')))
      rootNames << name;
  }
  // Extra files lose their folder, so a/readme.txt and b/readme.txt both want the root name
  // "readme.txt". The first one gets it and the second goes to SkippedExtras.
  for (const QString &file : info.Files) {
    const QFileInfo item(file);
    // An extra file never replaces a file of the site with the same name.
    if (!item.isFile() || rootNames.contains(item.fileName()) || QDir::cleanPath(item.absoluteFilePath()) == written) {
      plan.SkippedExtras << file;
      continue;
    }
    rootNames << item.fileName();
    plan.Entries << TZipEntry{item.fileName(), item.absoluteFilePath(), BackupStoresUncompressed(item.fileName())};
  }
  return plan;
}

// Half of the archive gives 1 + 5000 = 5001. Shares outside 0 to 1 are clamped, so the result
// stays within the bar's range.
int BackupProgressPosition(double share) { return 1 + int(qBound(0.0, share, 1.0) * 10000); }

TformBackup::TformBackup(QWidget *parent, const QString &allFilesFilter) : QDialog(parent), FAllFilesFilter(allFilesFilter) {
  setObjectName(QStringLiteral("formBackup"));
  setWindowTitle(QStringLiteral("Projekt-Backup erstellen"));
  setProperty("HelpKeyword", QStringLiteral("project_backup"));
  groupBox = Named<QGroupBox>(this, "groupBox");
  groupBox->setTitle(QStringLiteral("Backup des Projekts erstellen"));
  auto *label = Named<QLabel>(groupBox, "labelDir");
  label->setText(QStringLiteral("Speicherort für das Backup (ZIP-Archiv):"));
  editDir = Named<QLineEdit>(groupBox, "editDir");
  editDir->setReadOnly(true);
  buttonDir = Named<QPushButton>(groupBox, "buttonDir");
  buttonDir->setText(QStringLiteral("..."));
  buttonDir->setToolTip(QStringLiteral("Verzeichnis wählen"));
  labelProgress = Named<QLabel>(groupBox, "labelProgress");
  labelProgress->setText(QStringLiteral("Fortschritt:"));
  progressBar = Named<QProgressBar>(groupBox, "progressBar");
  progressBar->setRange(0, 10001);
  progressBar->setValue(1);
  progressBar->setTextVisible(false);
  auto *group = new QVBoxLayout(groupBox);
  group->addWidget(label);
  auto *row = new QHBoxLayout;
  row->addWidget(editDir, 1);
  row->addWidget(buttonDir);
  group->addLayout(row);
  group->addWidget(labelProgress);
  group->addWidget(progressBar);
  // Has to run before the disconnect below, as buttonOk is null until then.
  QHBoxLayout *buttons = OkCancelRow(this, buttonOk, buttonCancel);
  // OK packs first and closes afterwards.
  QObject::disconnect(buttonOk, &QPushButton::clicked, this, nullptr);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(groupBox);
  layout->addLayout(buttons);
  multiLanguage = new ThvMultiLanguage(this);
  multiLanguage->Loaded();
  editDir->setText(ProposedBackupArchive(ProjectInfo, BackupToday()));
  connect(buttonDir, &QPushButton::clicked, this, &TformBackup::ChooseDir);
  // The dialog closes with 1 whatever CreateBackup returns; a failure has already been shown in a
  // message by then.
  connect(buttonOk, &QPushButton::clicked, this, [this] {
    CreateBackup();
    done(1);
  });
}

// Translations hold "$line_break$" where a new line belongs, so each message goes through here
// before its %s is filled in.
QString TformBackup::Text(const QString &key, const QString &defaultText) const {
  QString text = multiLanguage->GetString(key, defaultText);
  return text.replace(QStringLiteral("$line_break$"), QStringLiteral("\n"));
}

void TformBackup::ChooseDir() {
  const QString chosen = AskSaveFileName(this, windowTitle(), editDir->text(),
                                         QStringLiteral("ZIP|*.zip|") + FAllFilesFilter);
  if (!chosen.isEmpty())
    editDir->setText(chosen);
}

// The controls stay disabled afterwards, since the OK handler closes the dialog as soon as this
// returns.
bool TformBackup::CreateBackup() {
  buttonOk->setEnabled(false);
  buttonCancel->setEnabled(false);
  groupBox->setEnabled(false);
  const QString archive = editDir->text();
  const TBackupPlan plan = PlanProjectBackup(ProjectInfo, archive);
  TZipWriter writer;
  // Writing blocks the event loop, so the bar is repainted by hand and waiting events are handled
  // here. User input is held back, so no click or key can act on the dialog in the middle of the
  // archive.
  writer.OnProgress = [this](double share) {
    progressBar->setValue(BackupProgressPosition(share));
    progressBar->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  };
  QString error;
  const bool written = writer.Write(archive, plan.Entries, &error);
  progressBar->setValue(1);
  // Shown whether or not the archive could be written, and ahead of the failure message.
  if (!plan.SkippedExtras.isEmpty())
    ShowMessageBox(this,
                   Text(QStringLiteral("BackupExtraSkipped"),
                        QStringLiteral("Folgende Dateien wurden nicht gesichert, weil sie fehlen oder eine Datei "
                                       "gleichen Namens im Arbeitsverzeichnis liegt:$line_break$%s"))
                       .replace(QStringLiteral("%s"), plan.SkippedExtras.join(QLatin1Char('\n'))),
                   Text(QStringLiteral("TitleWarning"), QStringLiteral("Warnung")), MB_OK | MB_ICONWARNING);
  if (!written) {
    ShowMessageBox(this,
                   Text(QStringLiteral("BackupFailed"),
                        QStringLiteral("Das Backup '%s' konnte nicht erstellt werden:$line_break$%e"))
                       .replace(QStringLiteral("%s"), archive)
                       .replace(QStringLiteral("%e"), error),
                   Text(QStringLiteral("TitleWarning"), QStringLiteral("Warnung")), MB_OK | MB_ICONWARNING);
    return false;
  }
  // The closing "/" is what ProposedBackupArchive relies on at the next backup.
  ProjectInfo.BackupDir = QFileInfo(archive).absolutePath() + QLatin1Char('/');
  TMemIniFile ini(ProjectSideFile(ProjectInfo, QStringLiteral(".hvp")));
  // The folder is stored relative to the project folder. UpdateFile runs only when the value was
  // accepted; if either step fails there is a warning, but the result stays true because the
  // archive exists.
  if (!ini.WriteString(QStringLiteral("Dir"), QStringLiteral("Backup"),
                       ProjectRelativeFolder(ProjectInfo.BackupDir, ProjectInfo.ProjectDir)) ||
      !ini.UpdateFile()) {
    ShowMessageBox(this,
                   Text(QStringLiteral("ErrorFileSaving"),
                        QStringLiteral("Es konnten nicht alle Dateien korrekt gespeichert werden!$line_break$"
                                       "Möglicherweise sind Dateien von einem anderen Programm genutzt oder "
                                       "schreibgeschützt.")),
                   Text(QStringLiteral("TitleWarning"), QStringLiteral("Warnung")), MB_OK | MB_ICONWARNING);
  }
  return true;
}
