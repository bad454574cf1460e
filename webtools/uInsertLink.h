// The insert-link dialog: the target of a link, a file of the site relative to the document or a URL with its protocol.
#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class ThvMultiLanguage;

// What the link dialog needs to know of the main window's state.
struct TInsertLinkSources {
  QString DocumentFile;  // empty for an untitled document
  bool ProjectOpen = false;
  QString ProjectFilesDir;
  QString ExplorerFolder;
};

// The main window's shared open dialog for documents: it keeps the folder and
// file it was given, and its filter index is [Other] FilterIndex.
struct TOpenDialogMemory {
  QString Folder;
  QString FileName;
  int FilterIndex = 1;
};

// "Link einfügen". Made for one call of ShowInsertLinkDialog; Prepare fills it
// from the start text, LinkText reads the result after OK.
class TformInsertLink : public QDialog {
  Q_OBJECT
public:
  TformInsertLink(QWidget *parent, TInsertLinkSources sources, TOpenDialogMemory &openDialog);

  void Prepare(const QString &startText);
  QString LinkText() const;

  void radioButtonClick();
  void buttonDirClick();

  ThvMultiLanguage *multiLanguage = nullptr;
  QGroupBox *groupBox = nullptr;
  QRadioButton *radioButtonExtern = nullptr;
  QRadioButton *radioButtonIntern = nullptr;
  QGroupBox *groupBoxIntern = nullptr;
  QLineEdit *editDir = nullptr;
  QPushButton *buttonDir = nullptr;
  QLineEdit *editAnchor = nullptr;
  QGroupBox *groupBoxExtern = nullptr;
  QComboBox *comboBoxProtocol = nullptr;
  QLineEdit *editUrl = nullptr;
  QPushButton *buttonOk = nullptr;
  QPushButton *buttonCancel = nullptr;

private:
  void StartOpenDialogByRule();

  TInsertLinkSources FSources;
  TOpenDialogMemory &FOpenDialog;
};

// The result a cancelled link dialog gives; callers insert nothing then.
inline const char *const LinkCancelled = "$cancel$";

// Shows the link dialog modally (through ExecModal) over `owner` and returns
// the link text, or "$cancel$" when it was cancelled. The open dialog state is
// the program's one shared dialog's, kept between calls.
QString ShowInsertLinkDialog(QWidget *owner, const TInsertLinkSources &sources, const QString &startText);
// That shared open dialog's state (its filter index follows [Other] FilterIndex through the main window).
TOpenDialogMemory &SharedOpenDialog();
