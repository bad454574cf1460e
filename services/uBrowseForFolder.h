// TFolderBrowser: the folder-selection dialog with an optional root, required files and centring.
#pragma once

#include <QDialog>
#include <QRect>
#include <QString>
#include <QStringList>

class QFileSystemModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

// One selection: make it, set it up, Execute(), read ChosenFolder().
class TFolderBrowser {
public:
  // Callers pass newDialogStyle = !VirtualMachineKind5.
  TFolderBrowser(QWidget *owner, const QString &caption, const QString &initialFolder,
                 bool includeFiles, bool newDialogStyle);

  // Switches positioning on: centred over OwnerRect when `centered`.
  void SetCentered(bool centered);
  // The folder the tree starts at; false (root unchanged) when it is no folder.
  bool SetRootFolder(const QString &path);
  // True when a folder was chosen; it is then in ChosenFolder().
  bool Execute();

  const QString &ChosenFolder() const { return FChosenFolder; }
  const QString &RootFolder() const { return FRootFolder; }

  // The caller's window rectangle (left, top, width, height).
  QRect OwnerRect;
  // When not empty, OK is offered only for folders holding one of these files.
  QStringList RequiredFiles;

private:
  QWidget *FOwner;
  QString FCaption;
  QString FInitialFolder;
  bool FIncludeFiles;
  bool FNewDialogStyle;
  bool FPositioning = false;
  bool FCentered = false;
  QString FRootFolder;
  QString FChosenFolder;
};

// True when the folder holds a file of one of the names (or there are no names).
bool FolderHoldsRequiredFile(const QString &folder, const QStringList &requiredFiles);

// The dialog TFolderBrowser shows.
class TFolderBrowserDialog : public QDialog {
  Q_OBJECT
public:
  TFolderBrowserDialog(QWidget *owner, const QString &caption, const QString &rootFolder,
                       bool includeFiles, bool newDialogStyle, const QStringList &requiredFiles);

  // Selects a folder in the tree; false when it does not exist there.
  bool SelectFolder(const QString &path);
  // The selected item's path; empty without a selection.
  QString SelectedPath() const;

  QLabel *labelCaption;
  QTreeView *treeFolders;
  QLabel *labelStatus;
  QLineEdit *editFolder = nullptr;         // new style only
  QPushButton *buttonNewFolder = nullptr;  // new style only
  QPushButton *buttonOk;
  QPushButton *buttonCancel;

private:
  void SelectionChanged();
  void CreateNewFolder();

  QFileSystemModel *FModel;
  QStringList FRequiredFiles;
};
