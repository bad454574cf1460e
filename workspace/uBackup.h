// The project backup: what goes into the archive, and the dialog that writes it.
#pragma once

#include "platform/zip/ZipWriter.h"

#include <QDate>
#include <QDialog>
#include <QStringList>

#include <functional>

struct TProjectInfo;
class QGroupBox;
class ThvMultiLanguage;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// Today's date for the proposed archive name; tests set their own.
extern std::function<QDate()> BackupToday;

// "<folder><Name> Backup ddmmyyyy.zip": the last backup folder when it still exists, else the project folder.
QString ProposedBackupArchive(const TProjectInfo &info, const QDate &today);
// True for the endings that are already packed (and PNG, GIF): stored without compression.
bool BackupStoresUncompressed(const QString &fileName);

// The entries of a backup: the working folder relative to FilesDir with
// separate folder entries, then the extra files at the root.
struct TBackupPlan {
  QList<TZipEntry> Entries;
  QStringList SkippedExtras;  // extra files left out: missing, or their name is taken at the root
};
// `archive` itself is never part of the plan: it is the file being written.
TBackupPlan PlanProjectBackup(const TProjectInfo &info, const QString &archive);

// The bar position, 1 to 10001, for the share of the archive written.
int BackupProgressPosition(double share);

// "Projekt-Backup erstellen": packs the open project into one ZIP archive.
class TformBackup : public QDialog {
  Q_OBJECT
public:
  explicit TformBackup(QWidget *parent, const QString &allFilesFilter = QString());
  void ChooseDir();
  // Writes the archive; true when it was written and [Dir] Backup recorded.
  bool CreateBackup();

  QGroupBox *groupBox = nullptr;
  QLineEdit *editDir = nullptr;
  QPushButton *buttonDir = nullptr;
  QLabel *labelProgress = nullptr;
  QProgressBar *progressBar = nullptr;
  QPushButton *buttonOk = nullptr;
  QPushButton *buttonCancel = nullptr;
  ThvMultiLanguage *multiLanguage = nullptr;

private:
  QString Text(const QString &key, const QString &defaultText) const;
  QString FAllFilesFilter;
};
