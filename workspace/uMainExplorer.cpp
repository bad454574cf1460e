// The main window's local explorer panel: start-up settings, folder history, sorting, opening files.
#include "app/uMain.h"
#include "documents/uChildOpen.h"
#include "platform/ini/MemIniFile.h"
#include "services/uSettingsIni.h"
#include "services/uSettingsTable.h"
#include "workspace/ShellCtrls.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QTreeWidget>

namespace {

// The ini section of the panel's sort, path, transfer and style settings; column widths have
// sections of their own.
const QString kExplorer = QStringLiteral("Explorer");

// Paths in config.dat may still use backslashes and end in a separator.
QString StoredFolder(const QString &text) {
  // The separators are unified first so that the loop has one kind to strip: "\web\docs\" becomes
  // "/web/docs". The size check keeps a lone "/", which would otherwise turn into an empty path.
  QString path = QString(text).replace(QLatin1Char('\\'), QLatin1Char('/'));
  while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
    path.chop(1);
  return path;
}

// The start folder of a list: the stored folder when it exists, else the computer folder.
void ShowStartFolder(TShellListView *list, QComboBox *pathBox, const QString &stored) {
  const QString folder = StoredFolder(stored);
  try {
    list->ChangeRoot(!folder.isEmpty() && QFileInfo(folder).isDir() ? folder : kMyComputerRoot);
  } catch (const EInvalidPath &) {
  }
  // Taken from the list and not from `folder`, because the list may show the computer folder
  // instead, or keep its old root after an exception.
  if (list->RootFolder())
    pathBox->setEditText(list->RootFolder()->PathName());
}

// The newest entry goes just before the favourites marker; at ten entries the
// oldest goes, also when the folder was already in the history.
void AddToFolderHistory(QComboBox *box, const QString &marker, const QString &folderName) {
  // The marker splits the box: history above it, favourites below it, as ExplorerFavoriteFolders
  // reads them. A missing marker is put at the top, which means an empty history.
  int markerIndex = box->findText(marker, Qt::MatchExactly);
  if (markerIndex < 0) {
    box->insertItem(0, marker);
    markerIndex = 0;
  }
  bool found = false;
  // The search stops at the marker, so a folder that is only among the favourites still enters the
  // history.
  for (int i = 0; i <= markerIndex; ++i)
    if (TformMain::SameFileName(box->itemText(i), folderName))
      found = true;
  if (!found)
    box->insertItem(markerIndex, folderName);
  // markerIndex still holds the number of entries before the insertion. With 10 entries a new
  // folder makes 11, and removing row 0, the oldest, brings it back to 10.
  if (markerIndex >= 10)
    box->removeItem(0);
  box->setEditText(folderName);
}

int CompareExplorerItems(const TShellFolder &a, const TShellFolder &b, int column, bool descending) {
  // A folder against a file gives 0 - 1 = -1, so folders come first; descending turns this into 1
  // and puts them last. Two of a kind give 0 and are decided by the column.
  int result = int(b.IsFolderEntry()) - int(a.IsFolderEntry());
  if (descending)
    result = -result;
  if (result != 0)
    return result;
  return descending ? CompareShellItems(b, a, column) : CompareShellItems(a, b, column);
}

}  // namespace

// Restores the panel in a fixed order. Sort settings, column widths and the sort handler are in
// place before the start folders are opened, so the first listing can already use them; the folder
// change handlers follow afterwards.
void TformMain::LoadExplorerSettings() {
  const TMemIniFile &ini = *SettingsIni;
  FLeftSortColumn = ReadSettingInt(ini, kExplorer, QStringLiteral("LeftColumnToSort"));
  FLeftSortDescending = ReadSettingInt(ini, kExplorer, QStringLiteral("LeftSortDir"));
  FRightSortColumn = ReadSettingInt(ini, kExplorer, QStringLiteral("RightColumnToSort"));
  FRightSortDescending = ReadSettingInt(ini, kExplorer, QStringLiteral("RightSortDir"));
  FFtpSortColumn = ReadSettingInt(ini, kExplorer, QStringLiteral("FTPColumnToSort"));
  FFtpSortDescending = ReadSettingInt(ini, kExplorer, QStringLiteral("FTPSortDir"));

  const std::pair<TShellListView *, QString> shellLists[] = {
      {listViewExplorerLeft, QStringLiteral("ExplorerLeftWidths")},
      {listViewExplorerRight, QStringLiteral("ExplorerRightWidths")}};
  for (const auto &[list, section] : shellLists) {
    list->KeepColumnWidths = true;
    for (const QString &key : ini.ReadSection(section)) {
      const QString value = ini.ReadString(section, key, QString());
      // Passed on as "key=value" text, one entry per column; keys without a value are skipped.
      if (!value.isEmpty())
        list->ColumnWidths << key + QLatin1Char('=') + value;
    }
  }
  const QString ftpWidths = QStringLiteral("ExplorerFTPWidths");
  for (const QString &key : ini.ReadSection(ftpWidths)) {
    // Text that is no number gives 0 and fails the width check below, so the column keeps its
    // default. Columns are matched by caption, and a stored width for an unknown caption is
    // ignored.
    const int width = ini.ReadString(ftpWidths, key, QString()).toInt();
    for (int i = 0; i < listViewExplorerFTP->columnCount(); ++i)
      if (listViewExplorerFTP->headerItem()->text(i) == key && width > 10)
        listViewExplorerFTP->setColumnWidth(i, width);
  }

  for (TShellListView *list : {listViewExplorerLeft, listViewExplorerRight})
    list->OnSort = [this](TShellListView *sender) { ExplorerListViewSort(sender); };

  ShowStartFolder(listViewExplorerLeft, barExplorerLeftDrivesComboBox,
                  ReadSettingText(ini, kExplorer, QStringLiteral("PathLeft")));
  ShowStartFolder(listViewExplorerRight, barExplorerRightDrivesComboBox,
                  ReadSettingText(ini, kExplorer, QStringLiteral("PathRight")));
  FPathLeft = listViewExplorerLeft->RootFolder() ? listViewExplorerLeft->RootFolder()->PathName() : QString();
  FPathRight = listViewExplorerRight->RootFolder() ? listViewExplorerRight->RootFolder()->PathName() : QString();

  // Set after the start folders, so those do not enter the history.
  listViewExplorerLeft->OnChangeFolder = [this](const QString &folder) { listViewExplorerLeftChangeFolder(folder); };
  listViewExplorerRight->OnChangeFolder = [this](const QString &folder) { listViewExplorerRightChangeFolder(folder); };
  for (TShellListView *list : {listViewExplorerLeft, listViewExplorerRight})
    list->OnOpenFile = [this](const QString &fileName) { ExplorerOpenFile(fileName); };

  FTransferType = ReadSettingText(ini, kExplorer, QStringLiteral("TransferType"));
  const QString transfer = FTransferType;
  barExplorerMiddleModeAscii->setCheckable(true);
  barExplorerMiddleModeBinary->setCheckable(true);
  barExplorerMiddleModeAuto->setCheckable(true);
  // Exactly one mode ends up checked: "ascii" and "binary" check their own, and any other text,
  // also an empty one, checks the automatic mode.
  barExplorerMiddleModeAscii->setChecked(transfer == QLatin1String("ascii"));
  barExplorerMiddleModeBinary->setChecked(transfer == QLatin1String("binary"));
  barExplorerMiddleModeAuto->setChecked(transfer != QLatin1String("ascii") && transfer != QLatin1String("binary"));

  // Values outside 0 to 3 become 3, for example 7 or -1, so that the cast to TViewStyle below gets
  // a number in this range. The result is written back, which replaces a bad entry in the
  // settings.
  int style = ReadSettingInt(ini, kExplorer, QStringLiteral("Style"));
  if (style < 0 || style > 3)
    style = 3;
  FExplorerStyle = style;
  WriteSettingInt(*SettingsIni, kExplorer, QStringLiteral("Style"), style);
  for (TShellListView *list : {listViewExplorerLeft, listViewExplorerRight})
    list->SetViewStyle(static_cast<TViewStyle>(style));

  FActiveExplorerList = listViewExplorerLeft;
}

// Appends to `list` without clearing it. Rows without an item and virtual items are skipped.
void TformMain::CollectSelectedShellFiles(TShellListView *shellList, QStringList &list) {
  if (!shellList)
    return;
  for (int row : shellList->SelectedRows())
    if (const TShellFolder *item = shellList->GetFolder(row); item && !item->IsVirtual())
      list << item->PathName();
}

// The folder other parts read (dialogs, uploads) follows the list; the
// computer folder is no folder for them.
static QString ExplorerFolderOf(const TShellListView *list) {
  const TShellFolder *folder = list->RootFolder();
  return folder && !folder->IsVirtual() ? folder->PathName() : QString();
}

// The history records every folder the list reports, while FPathLeft becomes empty when the new
// root is virtual.
void TformMain::listViewExplorerLeftChangeFolder(const QString &folderName) {
  AddToFolderHistory(barExplorerLeftDrivesComboBox, FFavoritesMarker, folderName);
  FPathLeft = ExplorerFolderOf(listViewExplorerLeft);
}

void TformMain::listViewExplorerRightChangeFolder(const QString &folderName) {
  AddToFolderHistory(barExplorerRightDrivesComboBox, FFavoritesMarker, folderName);
  FPathRight = ExplorerFolderOf(listViewExplorerRight);
}

void TformMain::ExplorerOpenFile(const QString &fileName) { OpenOrAskAlreadyOpen(*this, fileName, true); }

// Picks the comparison by side, as each list has its own sort column and direction. A sender that
// is neither list is left unsorted.
void TformMain::ExplorerListViewSort(TShellListView *sender) {
  if (sender == listViewExplorerLeft)
    sender->SortItems([this](const TShellFolder &a, const TShellFolder &b) { return CompareExplorerLeftItems(a, b); });
  else if (sender == listViewExplorerRight)
    sender->SortItems([this](const TShellFolder &a, const TShellFolder &b) { return CompareExplorerRightItems(a, b); });
}

int TformMain::CompareExplorerLeftItems(const TShellFolder &a, const TShellFolder &b) const {
  return CompareExplorerItems(a, b, FLeftSortColumn, FLeftSortDescending);
}

int TformMain::CompareExplorerRightItems(const TShellFolder &a, const TShellFolder &b) const {
  return CompareExplorerItems(a, b, FRightSortColumn, FRightSortDescending);
}

// Each click flips the direction, whichever column it hits: an ascending list clicked on another
// column becomes descending by that column.
void TformMain::listViewExplorerLeftColumnClick(int column) {
  FLeftSortColumn = column;
  FLeftSortDescending = !FLeftSortDescending;
  ExplorerListViewSort(listViewExplorerLeft);
}

void TformMain::listViewExplorerRightColumnClick(int column) {
  FRightSortColumn = column;
  FRightSortDescending = !FRightSortDescending;
  ExplorerListViewSort(listViewExplorerRight);
}

void TformMain::ExplorerUp() { listViewExplorerLeft->GoUp(); }

void TformMain::ExplorerEnter(TShellListView *list) {
  // Until FShowCount is above zero the call changes nothing, so the left list set by
  // LoadExplorerSettings stays the active one.
  if (FShowCount > 0)
    FActiveExplorerList = list;
}

void TformMain::ExplorerPathInput(TShellListView *list, const QString &text) {
  // The favourites editor is not built yet: the marker leaves the list as it is.
  if (text == FFavoritesMarker)
    return;
  // Follows the same rule as the start folder: text that names no existing folder leads to the
  // computer folder.
  const QString folder = StoredFolder(text);
  try {
    list->ChangeRoot(!folder.isEmpty() && QFileInfo(folder).isDir() ? folder : kMyComputerRoot);
  } catch (const EInvalidPath &) {
  }
}

void TformMain::ConnectExplorerCommands() {
  connect(barExplorerLeftDrivesUp, &QAction::triggered, this, [this] { ExplorerUp(); });
  connect(listViewExplorerLeft->header(), &QHeaderView::sectionClicked, this,
          [this](int column) { listViewExplorerLeftColumnClick(column); });
  connect(listViewExplorerRight->header(), &QHeaderView::sectionClicked, this,
          [this](int column) { listViewExplorerRightColumnClick(column); });
  const std::pair<QComboBox *, TShellListView *> boxes[] = {{barExplorerLeftDrivesComboBox, listViewExplorerLeft},
                                                            {barExplorerRightDrivesComboBox, listViewExplorerRight}};
  // The lambdas copy `box` and `list` into captures of their own, because C++17 does not allow
  // structured bindings to be captured directly.
  for (const auto &[box, list] : boxes) {
    connect(box->lineEdit(), &QLineEdit::returnPressed, this, [this, box = box, list = list] {
      ExplorerPathInput(list, box->currentText());
    });
    // `activated` fires only when the user picks an entry, so the rows and text that
    // AddToFolderHistory changes do not start another folder change.
    connect(box, qOverload<int>(&QComboBox::activated), this, [this, box = box, list = list](int index) {
      if (index >= 0)
        ExplorerPathInput(list, box->itemText(index));
    });
  }
}

// Reads the rows below the marker in the left box; without a marker there are no favourites.
QStringList TformMain::ExplorerFavoriteFolders() const {
  QStringList folders;
  const int marker = barExplorerLeftDrivesComboBox->findText(FFavoritesMarker, Qt::MatchExactly);
  if (marker >= 0)
    for (int i = marker + 1; i < barExplorerLeftDrivesComboBox->count(); ++i)
      folders << barExplorerLeftDrivesComboBox->itemText(i);
  return folders;
}

// Finds the file behind a drag by comparing its source with the known widgets. For the two shell
// lists it is the first selected item that is not a folder, so a selection of a folder and "a.txt"
// gives "a.txt". An empty result means there is no file to drop.
QString TformMain::ExplorerDraggedFileName(QObject *source) {
  if (source == listViewExplorerLeft || source == listViewExplorerRight) {
    QStringList names;
    CollectSelectedShellFiles(static_cast<TShellListView *>(source), names);
    for (const QString &name : names)
      if (!QFileInfo(name).isDir())
        return name;
    return QString();
  }
  if (source == listViewExplorerOpenedFiles) {
    // The rows run parallel to OpenedFileList. With no current item the index is -1, which the
    // range check turns into an empty name.
    const int row = listViewExplorerOpenedFiles->indexOfTopLevelItem(listViewExplorerOpenedFiles->currentItem());
    return row >= 0 && row < OpenedFileList.size() ? OpenedFileList.at(row) : QString();
  }
  if (source == treeViewProject)
    return SelectedProjectFile();
  return QString();
}
