// Closing documents: the save question and the answers that carry over to the remaining documents.
#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

// The state of a close run that the main window passes from one closing
// document to the next (its FCloseNoToAll, FCloseYesToAll, FCloseStop,
// FCloseContinue).
struct TCloseRun {
  bool NoToAll = false;
  bool YesToAll = false;
  bool Stop = false;       // close no further documents
  bool Continue = true;    // the shut-down may go on
};

// What closing needs of one document.
class TClosingDocument {
public:
  virtual ~TClosingDocument() = default;
  // The document's name: its file, or the untitled name.
  virtual QString Name() const = 0;
  // False for untitled documents and files deleted since.
  virtual bool FileExists() const = 0;
  // The file is locked for reading or for writing by another program.
  virtual bool FileLocked() const = 0;
  virtual bool Modified() const = 0;
  // Writes the document to its file; false when it was not written (the
  // user was told or cancelled).
  virtual bool Save() = 0;
  // Save As; false when cancelled or not written. Afterwards Name() is the new name.
  virtual bool SaveAs() = 0;
  // Bookmarks and line colours, caret position, notes under Name().
  virtual void StoreSideData() = 0;
  // Leaves the open-files list, the tab strip and the open-files row.
  virtual void Unregister() = 0;
};

// The answers of the save question: 2 cancel, 6 yes, 7 no, 9 no to all, 10 yes to all.
using TAskSaveDocument = std::function<int(const QString &name)>;
// "FileInUseSave": true for OK (save under another name).
using TAskSaveLockedFile = std::function<bool(const QString &name)>;
// Closes every other open document, last tab first, each through CloseDocument
// with the same run, until the run stops.
using TCloseOtherDocuments = std::function<void()>;

// Whether the window goes (freed) or stays open.
enum class TCloseResult { Free, Stay };

// The close handling of one document. Nothing is lost: a document whose
// changes were not written stays open, and then the shut-down stops.
TCloseResult CloseDocument(TClosingDocument &document, TCloseRun &run, const TAskSaveDocument &askSave,
                           const TAskSaveLockedFile &askLocked, const TCloseOtherDocuments &closeOthers);

// The save question TformSaveFile: "&Ja" 6, "&Nein" 7, "&Abbrechen" 2; with
// "Für alle Dateien" ticked "&Ja" gives 10 and "&Nein" 9.
class TformSaveFile : public QDialog {
  Q_OBJECT
public:
  explicit TformSaveFile(QWidget *parent = nullptr);
  ~TformSaveFile() override;

  QLabel *labelConfirm = nullptr;
  QLabel *labelFilename = nullptr;
  QPushButton *buttonYes = nullptr;
  QPushButton *buttonNo = nullptr;
  QPushButton *buttonCancel = nullptr;
  QCheckBox *checkBoxAll = nullptr;

protected:
  void showEvent(QShowEvent *event) override;
};
extern TformSaveFile *formSaveFile;

// Asks whether the document `name` is to be saved; `text` is the translated
// "Datei '%s' speichern?" with the file name part filled in.
int AskSaveDocument(QWidget *parent, const QString &name, const QString &text);
