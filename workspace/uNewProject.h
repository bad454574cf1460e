// "Neues Projekt": the project file, its empty side files and the optional sub-folders of a new project.
#pragma once

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class ThvMultiLanguage;

// A read-only folder field with its "..." button, as one row of the project dialogs.
QWidget *FolderFieldRow(QLineEdit *edit, QPushButton *button);

// Asks for the folder of the project file, the name and the working folder, and writes the project on OK.
class TformNewProject : public QDialog {
  Q_OBJECT
public:
  // `startFolder`: the explorer list's folder; empty gives the home folder.
  TformNewProject(QWidget *parent, const QString &startFolder);
  void SetDir();
  void SetFilesDir();
  // Writes the project; false (the dialog stays open) after a refusal.
  bool CreateProject();
  // The project file CreateProject wrote.
  QString ProjectFile() const;

  QGroupBox *groupBoxData = nullptr, *groupBoxFolders = nullptr;
  QLineEdit *editDir = nullptr, *editName = nullptr, *editFiles = nullptr;
  QPushButton *buttonDir = nullptr, *buttonFilesDir = nullptr;
  QLabel *labelFolder = nullptr;
  QCheckBox *checkBoxImages = nullptr, *checkBoxCss = nullptr, *checkBoxIncludes = nullptr;
  QLineEdit *editImages = nullptr, *editCss = nullptr, *editIncludes = nullptr;
  QPushButton *buttonOk = nullptr, *buttonCancel = nullptr;
  ThvMultiLanguage *multiLanguage = nullptr;

private:
  void Tell(const QString &key, const QString &defaultText, const QString &argument, bool warning);
};
