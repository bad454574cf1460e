// "Projekt-Optionen": name, folders, excluded sub-folders and start file of the open project.
#pragma once

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class ThvMultiLanguage;
struct TProjectInfo;

// Edits the open project; on OK the caller applies it and reloads the project.
class TformEditProject : public QDialog {
  Q_OBJECT
public:
  TformEditProject(QWidget *parent, const TProjectInfo &info);
  void ChooseFilesDir();
  void ChooseFolder(QLineEdit *edit);
  void ChooseStartAddress();
  void FillSubfolders();
  void checkBoxStartFileClick();
  // False (the dialog stays open) for an empty, taken or invalid name.
  bool buttonOkClick();
  // Renames the project file and side files after a name change, writes the
  // excluded list and the project file; false when a write failed.
  bool ApplyTo(TProjectInfo &info) const;

  QGroupBox *groupBoxData = nullptr, *groupBoxFolders = nullptr, *groupBoxStart = nullptr;
  QLineEdit *editName = nullptr, *editFiles = nullptr, *editImages = nullptr, *editCss = nullptr,
            *editIncludes = nullptr, *editStartFile = nullptr;
  QPushButton *buttonFiles = nullptr, *buttonImages = nullptr, *buttonCss = nullptr, *buttonIncludes = nullptr,
              *buttonStartFile = nullptr, *buttonNone = nullptr, *buttonAll = nullptr, *buttonOk = nullptr,
              *buttonCancel = nullptr;
  QListWidget *listBox = nullptr;
  QCheckBox *checkBoxStartFile = nullptr;
  ThvMultiLanguage *multiLanguage = nullptr;
  // The start dialog's filter (the main window's open filter).
  QString OpenDialogFilter;

private:
  const TProjectInfo &FInfo;
};
