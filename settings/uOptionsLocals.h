// The options dialog's local-folder group: local folders served by a web server and their addresses (data/locals.dat).
#pragma once

#include "settings/uSortedEntries.h"

#include <QGroupBox>
#include <QStringList>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class ThvMultiLanguage;

// "Lokales Verzeichnis in URL umwandeln": FLocals is a sorted working copy of
// the local folder list (duplicates kept); the list box shows the folder of
// each line at the same index. The entry being edited is taken over whenever
// an edit or "..." is left, and by SaveLocals.
class TOptionsLocalsGroup : public QGroupBox {
  Q_OBJECT
public:
  explicit TOptionsLocalsGroup(QWidget *parent = nullptr);

  void LoadLocals(const QStringList &localFolders);
  // Takes over the entry being edited, writes `fileName` atomically and gives
  // `localFolderList` the saved lines; on failure tells the user, keeps the
  // list as it was and returns false.
  bool SaveLocals(const QString &fileName, QStringList &localFolderList);

  void DoLocalsChoose();
  void DoLocalsAdd();
  void DoLocalsOk();
  void DoLocalsDelete();
  void DoLocalsDir();

  QStringList FLocals;
  int FLocalsIndex = -1;

  QListWidget *listBoxLocals;
  QLabel *labelLocalsDir, *labelLocalsURL;
  QLineEdit *editLocalsDir, *editLocalsURL;
  QPushButton *buttonLocalsDir, *buttonLocalsAdd, *buttonLocalsDelete;
  ThvMultiLanguage *multiLanguage;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void EnableEditing(bool enabled);

  TSortedEntries FEntries;
};
