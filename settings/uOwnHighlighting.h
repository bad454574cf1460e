// The editor of own-highlighting definition files: name, strings, comment styles, four word lists and a preview text.
#pragma once

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TSrcEdit;
class ThvMultiLanguage;
class ThvOpenDialog;
struct TSrcOwnHighlighting;

// A path stored relative to ProgramDir when it lies inside it, else as it is.
QString PathRelativeToProgramDir(const QString &path);

// "Eigenes Highlighting": creates, loads and saves definition files; OK hands
// the active file (the one last loaded or saved) back without writing it.
class TformOwnHighlighting : public QDialog {
  Q_OBJECT
public:
  explicit TformOwnHighlighting(QWidget *parent = nullptr);

  // Fills the editor from a file; a missing file acts like "&Neu".
  void LoadFromFile(const QString &fileName);
  // The active file as stored (relative to ProgramDir where possible).
  const QString &DefinitionFile() const { return FDefinitionFile; }
  void SetDefinitionFile(const QString &file) { FDefinitionFile = file; }
  // The definition the controls show.
  TSrcOwnHighlighting Definition() const;

  void buttonNewClick();
  void buttonLoadHighlightingClick();
  void buttonSaveClick();

  QTabWidget *pageControl;
  QWidget *tabGeneral, *tabWords, *tabPreview;
  QLabel *labelName, *labelWords1, *labelWords2, *labelWords3, *labelWords4;
  QLineEdit *editName, *editFilename;
  QGroupBox *groupBoxStrings, *groupBoxComments, *groupBoxActive;
  QRadioButton *radioButtonStringSingle, *radioButtonStringDouble;
  QCheckBox *checkBoxCommentsA, *checkBoxCommentsB, *checkBoxCommentsC, *checkBoxCommentsD, *checkBoxCommentsE,
      *checkBoxCommentsF;
  TSrcEdit *srcEdit1, *srcEdit2, *srcEdit3, *srcEdit4, *srcEditPreview;
  QPushButton *buttonNew, *buttonSave, *buttonOk, *buttonCancel, *buttonDir;
  ThvMultiLanguage *multiLanguage;

private:
  QCheckBox *CommentBox(int index) const;
  // Both file dialogs start at the active file and offer all files.
  bool ExecuteFileDialog(ThvOpenDialog &dialog);

  QString FDefinitionFile;
  QStringList FOptionLines;
};
