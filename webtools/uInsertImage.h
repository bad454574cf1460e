// The insert-image dialog: picture file relative to the document, texts, size with proportional scaling, layout.
#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class ThvMultiLanguage;
struct TImageTagValues;

// The main window's picture open dialog: it keeps its folder between uses.
struct TPictureDialogMemory {
  QString Folder;
};

// "Bild einfügen". Made by the insert-image command for one use; the command
// reads the tag's values through TagValues after OK.
class TformInsertImage : public QDialog {
  Q_OBJECT
public:
  TformInsertImage(QWidget *parent, QString documentFile, TPictureDialogMemory &pictureDialog);

  void FormShow();
  void buttonDirClick();
  void editSizeWChange();
  void editSizeHChange();
  // What the fields give the img tag.
  TImageTagValues TagValues() const;

  ThvMultiLanguage *multiLanguage = nullptr;
  QGroupBox *groupBoxImage = nullptr;
  QLineEdit *editDir = nullptr;
  QPushButton *buttonDir = nullptr;
  QLineEdit *editAlt = nullptr;
  QLineEdit *editTitle = nullptr;
  QGroupBox *groupBoxSize = nullptr;
  QSpinBox *editSizeW = nullptr;
  QSpinBox *editSizeH = nullptr;
  QCheckBox *checkBoxProp = nullptr;
  QGroupBox *groupBoxLayout = nullptr;
  QSpinBox *editBorder = nullptr;
  QCheckBox *checkBoxBorder = nullptr;
  QComboBox *comboBoxFloat = nullptr;
  QComboBox *comboBoxClear = nullptr;
  QComboBox *comboBoxVerticalAlign = nullptr;
  QGroupBox *groupBoxSpace = nullptr;
  QSpinBox *editSpaceH = nullptr;
  QSpinBox *editSpaceV = nullptr;
  QPushButton *buttonOk = nullptr;
  QPushButton *buttonCancel = nullptr;

private:
  // Reference for proportional scaling: the size of the picture last loaded.
  int ImageWidth = 0;
  int ImageHeight = 0;
  // A change the program makes in one size field updates the other once, not back again.
  bool FScaling = false;
  QString FDocumentFile;
  TPictureDialogMemory &FPictureDialog;
};

// The picture open dialog's filter.
extern const char *const PictureFilter;
