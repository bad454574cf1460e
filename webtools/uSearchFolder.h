// The folder dialog of the folder search and replace, and the folder listing they share.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDialog>
#include <QStringList>

#include <functional>

class QComboBox;
class QGroupBox;
class QListWidget;
class QMenu;
class QPushButton;

// Where the dialog's buttons take a folder from; each answers empty when there is none.
struct TSearchFolderSources {
  std::function<QString()> ActiveDocumentFolder;
  std::function<QString()> ExplorerFolder;
  // The open project's files folder; empty without an open project.
  std::function<QString()> ProjectFilesDir;
  // The open project's extra files (full paths); searched first when the folder came from "Projekt".
  std::function<QStringList()> ProjectFiles;
  std::function<QStringList()> FavoriteFolders;
};

// Asks for the folder and the first-level sub-folders to search; created at start-up and kept,
// its folder history written at shut-down.
class TformSearchFolder : public QDialog {
  Q_OBJECT
public:
  TformSearchFolder(QWidget *parent, const TSearchFolderSources &sources);

  QComboBox *comboBox = nullptr;
  QPushButton *buttonSetFile = nullptr, *buttonSetExplorer = nullptr, *buttonSetProject = nullptr,
              *buttonSetFavorites = nullptr, *buttonFolder = nullptr;
  QGroupBox *groupBoxSubfolders = nullptr;
  QListWidget *listBox = nullptr;
  QPushButton *buttonAll = nullptr, *buttonNone = nullptr, *buttonOk = nullptr, *buttonCancel = nullptr;
  QMenu *popupFavorites = nullptr;
  // The folder came from the open project with "Projekt"; any change of the text clears it.
  bool FProjectChosen = false;
  // Newest first.
  QStringList FHistory;

  // Sets the folder text and the sub-folder part as the switch SubDirs wants them; the
  // dialog is 388 pixels high with the sub-folder list, 204 without.
  void Prepare(const QString &folder, bool subDirs);
  // After OK: a new folder goes on top of the history (a known one keeps its place).
  void RememberFolder(const QString &folder);
  // The ticked sub-folders as full paths with a trailing "/".
  QStringList ChosenSubfolders() const;
  // The project's extra files when the folder came from "Projekt", those the filter passes.
  QStringList ProjectFilesChosen(bool allFiles, const QStringList &extensions) const;

  void buttonFolderClick();
  void buttonSetFileClick();
  void buttonSetExplorerClick();
  void buttonSetProjectClick();
  void buttonSetFavoritesClick();
  void buttonAllClick();
  void buttonNoneClick();
  void comboBoxChange();
  void FillSubfolderCheckList(const QString &folder);

protected:
  void showEvent(QShowEvent *event) override;

private:
  void SetFolderText(const QString &folder);
  TSearchFolderSources FSources;
};

// A folder path with exactly one trailing "/".
QString WithTrailingSlash(const QString &folder);
// Whether a file passes the extension list: the text after the last dot of its name, compared
// without regard to case; a name without a dot passes only when the list holds an empty line.
bool ExtensionListed(const QString &fileName, const QStringList &extensions);

// What a folder listing takes. Files are regular files only (a FIFO would block a read);
// names starting with "." are hidden and skipped; a folder reached again through a symbolic
// link is not entered twice.
struct TFolderListing {
  bool SubDirs = true;
  // Full paths with a trailing "/"; at the first level only these are entered.
  QStringList ChosenSubfolders;
  bool AllFiles = false;
  QStringList Extensions;
  // Polled for each entry; true stops the listing.
  std::function<bool()> Cancelled;
};
// Appends the folder's files in file-system order, descending into a sub-folder where it is
// met; false when cancelled.
bool CollectFolderFiles(const QString &folder, const TFolderListing &listing, QStringList &files);

// Tests make a file fail to read through this; unset in the program.
extern std::function<bool(const QString &)> SearchFolderReadFault;
// Whether a listed file is to be skipped as locked for reading.
bool SearchFileLocked(const QString &fileName);

// Reads the files of a folder search one after the other. A file is checked a part at a time
// through one window of memory that stays in the processor's cache, and is read whole only once
// a part may hold a hit: the many files without one cost a single pass over their bytes.
class TSearchFileReader {
public:
  // Whether a part of a file may hold a hit; `first` when the part starts the file.
  using TMayHold = std::function<bool(QByteArrayView part, bool first)>;
  // The bytes of one part; a larger file is checked in several.
  static constexpr qsizetype Window = 64 * 1024;

  // False when the file cannot be opened or read. Parts overlap by `span` - 1 bytes, so a hit
  // of up to `span` bytes lies wholly in one of them; a `span` of 0 checks the whole file as one
  // part. Once `mayHold` answers true, Bytes() holds the whole file; else it is empty.
  bool Read(const QString &fileName, qsizetype span, const TMayHold &mayHold);
  QByteArrayView Bytes() const { return FBytes; }

private:
  bool Scan(int fd, qsizetype span, qsizetype size, const TMayHold &mayHold);
  // Reads on from `have` bytes at the start of the buffer to the end of the file.
  bool ReadRest(int fd, qsizetype have, qsizetype size);
  void Reserve(qsizetype bytes);

  // Its size is the room; the window is always its start, so that memory stays in the cache.
  QByteArray FBuffer;
  QByteArrayView FBytes;
};
