// The editor of the user's external programs (data/programs.dat).
#pragma once

#include "settings/uSortedEntries.h"

#include <QDialog>
#include <QStringList>

#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class ThvMultiLanguage;
class ThvOpenDialog;

// What the programs editor takes from the main window; every member may stay empty.
struct TOptionsProgramsHost {
  QString FileName;            // data/programs.dat
  QString ApplicationsFilter;  // the program chooser's filter, "Description|*|..."
  std::function<QStringList()> FavoriteFolders;
  // Takes the saved, sorted list and rebuilds the program menus.
  std::function<void(const QStringList &programs)> Apply;
};

// "Programme": a sorted working copy of the program lines, edited entry by
// entry; an entry's edits are taken over whenever an edit is left.
class TformOptionsPrograms : public QDialog {
  Q_OBJECT
public:
  TformOptionsPrograms(const QStringList &programs, TOptionsProgramsHost host, QWidget *parent = nullptr);

  void DoProgramsChoose();
  void DoProgramsAdd();
  void DoProgramsOk();
  void DoProgramsOpenDlg();
  void DoProgramsDirectory();
  void DoProgramsDelete();
  void buttonFilenameClick();
  void buttonWebnameClick();
  void OkChanges();
  void DeleteChanges() { done(2); }

  // Sorted by line, duplicates kept; the list box shows their names at the same index.
  QStringList FPrograms;
  int FProgramIndex = -1;

  QGroupBox *groupBox;
  QLabel *labelPrograms, *labelProgramsName, *labelProgramsPath, *labelProgramsParameters, *labelWorkingDirectory;
  QListWidget *listBoxPrograms;
  QLineEdit *editProgramsName, *editProgramsPath, *editProgramsParameters, *editWorkingDirectory;
  QPushButton *buttonProgramsDlgOpen, *buttonFilename, *buttonWebname, *buttonWorkingDirectory;
  QPushButton *buttonProgramsAdd, *buttonProgramsDelete, *buttonOk, *buttonCancel;
  ThvOpenDialog *dlgOpen;
  ThvMultiLanguage *multiLanguage;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  QString NewProgramName() const;
  void EnableEditing(bool enabled);
  void InsertPlaceholder(const QString &placeholder);

  TSortedEntries FEntries;
  TOptionsProgramsHost FHost;
};
