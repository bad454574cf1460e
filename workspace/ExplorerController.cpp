// The explorer panel's local lists: start-up settings, folder history, sorting, file operations, drags, opening files.
#include "workspace/ExplorerController.h"

#include "platform/ini/MemIniFile.h"
#include "platform/shell/FileOperation.h"
#include "platform/shell/FileProperties.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/widgets/hvImageListView.h"
#include "services/ColumnWidths.h"
#include "services/uSettingsIni.h"
#include "services/uSettingsTable.h"
#include "workspace/ShellCtrls.h"
#include "services/FrameHost.h"
#include "services/FileHelpers.h"
#include "services/uMainLists.h"
#include "workspace/ExplorerCopy.h"
#include "workspace/uProjectInfo.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMimeData>
#include <QUrl>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QTreeWidget>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {

// Runs the two local file lists of the explorer panel. LoadExplorerSettings brings sort order,
// column widths, start folders, transfer mode and view back from the settings, and
// ConnectExplorerCommands ties keys, popup items, drags and path boxes to the methods here.
// Delete, paste, rename and drops within a list each fill a TFileOperation, which RunFileOperation
// completes with window and texts and executes. Uploads and downloads go to commands of their own,
// with a pending mark when a drop started them. The widget pointers must be set before either
// set-up method is called.
constexpr QLatin1StringView kExplorer{"Explorer"};

// Paths in config.dat may still use backslashes and end in a separator.
QString StoredFolder(const QString &text) {
  // A stored "/home/web\" becomes "/home/web". The size test keeps a lone "/" from being cut to
  // nothing, and an empty text stays empty.
  QString path = QString(text).replace(QLatin1Char('\\'), QLatin1Char('/'));
  while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
    path.chop(1);
  return path;
}

// The start folder of a list: the stored folder when it exists, else the computer folder.
// The path box shows a folder's path, the computer folder by its name (its root name is internal).
QString PathBoxText(const QString &folderName) {
  // When the caption comes back through ExplorerPathInput it is normally no existing folder, and
  // so it leads to the computer folder again.
  return folderName == kMyComputerRoot ? kMyComputerCaption : folderName;
}

void ShowStartFolder(TShellListView *list, QComboBox *pathBox, const QString &stored) {
  const QString folder = StoredFolder(stored);
  // EInvalidPath is swallowed so that a bad stored folder cannot stop the start; the path box is
  // then filled from whatever root the list has, if any.
  try {
    list->ChangeRoot(!folder.isEmpty() && QFileInfo(folder).isDir() ? folder : kMyComputerRoot);
  } catch (const EInvalidPath &) {
  }
  if (list->RootFolder())
    pathBox->setEditText(PathBoxText(list->RootFolder()->PathName()));
}

// The newest entry goes just before the favourites marker; at ten entries the
// oldest goes, also when the folder was already in the history.
void AddToFolderHistory(QComboBox *box, const QString &marker, const QString &folderName) {
  // Entries above the marker are the history, oldest first; those below it are the favourites,
  // which ExplorerFavoriteFolders finds by the same marker. A box without one gets it at the top,
  // so what it held then counts as favourites.
  int markerIndex = box->findText(marker, Qt::MatchExactly);
  if (markerIndex < 0) {
    box->insertItem(0, marker);
    markerIndex = 0;
  }
  bool found = false;
  for (int i = 0; i <= markerIndex; ++i)
    if (SameFileName(box->itemText(i), folderName))
      found = true;
  if (!found)
    box->insertItem(markerIndex, folderName);
  // markerIndex still has its value from before the insertion, which is the old number of history
  // entries. With ten entries a new one goes in at 10, the marker moves to 11, and removing entry
  // 0 leaves ten.
  if (markerIndex >= 10)
    box->removeItem(0);
  // Done last, because inserting into an empty box or removing its current entry can change the
  // edit text.
  box->setEditText(folderName);
}

int CompareExplorerItems(const TShellFolder &a, const TShellFolder &b, int column, bool descending) {
  // Folders come first in ascending order: for a folder a and a file b this is 0 - 1 = -1. The
  // sign turns with the direction, so folders come last when descending, and the column counts
  // only between two folders or two files.
  int result = int(b.IsFolderEntry()) - int(a.IsFolderEntry());
  if (descending)
    result = -result;
  if (result != 0)
    return result;
  return descending ? CompareShellItems(b, a, column) : CompareShellItems(a, b, column);
}

}  // namespace

TExplorerController::TExplorerController(TFrameHost &frame, QObject *parent) : QObject(parent), FFrame(frame) {
  setObjectName(QStringLiteral("explorerController"));
}

TExplorerController::~TExplorerController() = default;

// The order of the blocks matters: sort fields and column widths must be there before the lists
// open their start folders, and the folder handlers come after that.
void TExplorerController::LoadExplorerSettings() {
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
    for (int column = 0; column < ShellColumnIds().size(); ++column) {
      const QString &id = ShellColumnIds().at(column);
      if (const int width = StoredColumnWidth(ini, section, id, ShellColumnCaptions().at(column)))
        list->ColumnWidths << id + QLatin1Char('=') + QString::number(width);
    }
  }
  const QString ftpWidths = QStringLiteral("ExplorerFTPWidths");
  for (int i = 0; i < listViewExplorerFTP->columnCount(); ++i) {
    const int width = StoredColumnWidth(ini, ftpWidths, ColumnId(*listViewExplorerFTP->model(), i),
                                        listViewExplorerFTP->headerItem()->text(i));
    if (width > 10)
      listViewExplorerFTP->setColumnWidth(i, width);
  }

  // Set before the start folders, so that a sort asked for while they load finds its handler.
  for (TShellListView *list : {listViewExplorerLeft, listViewExplorerRight})
    list->OnSort = [this](TShellListView *sender) { ExplorerListViewSort(sender); };

  ShowStartFolder(listViewExplorerLeft, barExplorerLeftDrivesComboBox,
                  ReadSettingText(ini, kExplorer, QStringLiteral("PathLeft")));
  ShowStartFolder(listViewExplorerRight, barExplorerRightDrivesComboBox,
                  ReadSettingText(ini, kExplorer, QStringLiteral("PathRight")));
  FPathLeft = listViewExplorerLeft->RootFolder() ? listViewExplorerLeft->RootFolder()->PathName() : QString();
  FPathRight = listViewExplorerRight->RootFolder() ? listViewExplorerRight->RootFolder()->PathName() : QString();
  // A thumbnail view restored before the start folder was known shows that folder now.
  if (!listViewExplorerThumbnails->isHidden())
    DoChangeExplorerViewMode(barExplorerLeftThumbnails);

  // Set after the start folders, so those do not enter the history.
  listViewExplorerLeft->OnChangeFolder = [this](const QString &folder) { listViewExplorerLeftChangeFolder(folder); };
  listViewExplorerRight->OnChangeFolder = [this](const QString &folder) { listViewExplorerRightChangeFolder(folder); };
  for (TShellListView *list : {listViewExplorerLeft, listViewExplorerRight})
    list->OnOpenFile = [this](const QString &fileName) { ExplorerOpenFile(fileName); };

  const QString transfer = ReadSettingText(ini, kExplorer, QStringLiteral("TransferType"));
  // Asked before ExplorerChangeMode, which writes the mode back: afterwards the key would look
  // stored in any case.
  const bool transferChosen = SettingsStored(ini, kExplorer, {QStringLiteral("TransferType")});
  ExplorerChangeMode(transfer == QLatin1String("ascii")    ? barExplorerMiddleModeAscii
                     : transfer == QLatin1String("binary") ? barExplorerMiddleModeBinary
                                                           : barExplorerMiddleModeAuto);
  // Only the user's own choice is stored: a mode written back at every start would
  // turn the default into a choice that a later default could never replace.
  if (!transferChosen)
    SettingsIni->DeleteKey(kExplorer, QStringLiteral("TransferType"));

  const int style = ReadSettingInt(ini, kExplorer, QStringLiteral("Style"));
  QAction *const styles[] = {barExplorerMiddleViewTiles, barExplorerMiddleViewIcons, barExplorerMiddleViewList,
                             barExplorerMiddleViewDetails};
  // The stored number is the index in `styles`, so 0 is tiles and 3 is details; a number outside 0
  // to 3 gives details too.
  ExplorerChangeView(style >= 0 && style <= 3 ? styles[style] : barExplorerMiddleViewDetails);

  FActiveExplorerList = listViewExplorerLeft;
}

// Appends to `list` without clearing it, folders and files alike. Virtual entries are left out,
// and a null shell list or an empty selection adds nothing.
void TExplorerController::CollectSelectedShellFiles(TShellListView *shellList, QStringList &list) {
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

void TExplorerController::listViewExplorerLeftChangeFolder(const QString &folderName) {
  AddToFolderHistory(barExplorerLeftDrivesComboBox, FFavoritesMarker, PathBoxText(folderName));
  FPathLeft = ExplorerFolderOf(listViewExplorerLeft);
}

void TExplorerController::listViewExplorerRightChangeFolder(const QString &folderName) {
  AddToFolderHistory(barExplorerRightDrivesComboBox, FFavoritesMarker, PathBoxText(folderName));
  FPathRight = ExplorerFolderOf(listViewExplorerRight);
}

void TExplorerController::ExplorerOpenFile(const QString &fileName) { FFrame.OpenListedFile(fileName); }

// The comparers read the sort fields through `this` at the time of sorting, so those fields must
// be set first. A list other than these two is left as it is.
void TExplorerController::ExplorerListViewSort(TShellListView *sender) {
  if (sender == listViewExplorerLeft)
    sender->SortItems([this](const TShellFolder &a, const TShellFolder &b) { return CompareExplorerLeftItems(a, b); });
  else if (sender == listViewExplorerRight)
    sender->SortItems([this](const TShellFolder &a, const TShellFolder &b) { return CompareExplorerRightItems(a, b); });
}

int TExplorerController::CompareExplorerLeftItems(const TShellFolder &a, const TShellFolder &b) const {
  return CompareExplorerItems(a, b, FLeftSortColumn, FLeftSortDescending);
}

int TExplorerController::CompareExplorerRightItems(const TShellFolder &a, const TShellFolder &b) const {
  return CompareExplorerItems(a, b, FRightSortColumn, FRightSortDescending);
}

void TExplorerController::listViewExplorerLeftColumnClick(int column) {
  // Column and direction are stored before the sort because CompareExplorerLeftItems reads them.
  // The direction turns on each click, also when the column is a new one: from column 0 ascending,
  // a click on 2 sorts by 2 descending.
  FLeftSortColumn = column;
  FLeftSortDescending = !FLeftSortDescending;
  ExplorerListViewSort(listViewExplorerLeft);
}

void TExplorerController::listViewExplorerRightColumnClick(int column) {
  FRightSortColumn = column;
  FRightSortDescending = !FRightSortDescending;
  ExplorerListViewSort(listViewExplorerRight);
}

void TExplorerController::ExplorerUp() { listViewExplorerLeft->GoUp(); }

void TExplorerController::ExplorerEnter(TShellListView *list) {
  // Calls before the frame's first show are ignored, so the list set by LoadExplorerSettings stays
  // the active one until then.
  if (FFrame.FirstShowDone())
    FActiveExplorerList = list;
}

void TExplorerController::ExplorerPathInput(TShellListView *list, const QString &text) {
  // The marker can be picked from the box like a folder. It has to be caught first, since it would
  // otherwise pass as a missing folder and open the computer folder.
  if (text == FFavoritesMarker) {
    FFrame.OpenFavoritesOptions();
    return;
  }
  const QString folder = StoredFolder(text);
  try {
    list->ChangeRoot(!folder.isEmpty() && QFileInfo(folder).isDir() ? folder : kMyComputerRoot);
  } catch (const EInvalidPath &) {
  }
}

// Meant to run once: a second call would connect the actions again, and each click would then run
// its command twice.
void TExplorerController::ConnectExplorerCommands() {
  for (TShellListView *list : {listViewExplorerLeft, listViewExplorerRight}) {
    list->OnKeyDown = [this, list](QKeyEvent *event) { return ExplorerKeyDown(list, event); };
    list->OnRenameItem = [this, list](int row, QString &newName) { ExplorerEdited(list, row, newName); };
    list->setAcceptDrops(true);
    list->setDragDropMode(QAbstractItemView::DragDrop);
    list->OnDragOver = [this, list](TShellListView *source, const QPoint &point) {
      return ExplorerDragOver(list, source, point);
    };
    list->OnDragDrop = [this, list](TShellListView *source, const QPoint &point, Qt::KeyboardModifiers modifiers) {
      ExplorerDragDrop(list, source, point, modifiers);
    };
    connect(list, &QWidget::customContextMenuRequested, this, [this, list](const QPoint &point) {
      popupExplorerPopup(list);
      // The signal gives the point in viewport coordinates, so the viewport and not the list maps
      // it to the screen; popupExplorerPopup has already chosen the visible items.
      popupExplorer->popup(list->viewport()->mapToGlobal(point));
    });
  }
  // The popup's items act on the list it was opened on.
  const auto onPopupList = [this](QAction *item, std::function<void(TShellListView *)> work) {
    // `work` is copied into the connection because onPopupList's arguments are gone by the time
    // the item is clicked. The list is read only at that moment, and without one the click does
    // nothing.
    connect(item, &QAction::triggered, this, [this, work] {
      if (FPopupExplorerList)
        work(FPopupExplorerList);
    });
  };
  onPopupList(popupExplorerOpen, [this](TShellListView *list) { ExplorerOpen(list); });
  onPopupList(popupExplorerRefresh, [](TShellListView *list) { list->ReloadFolder(); });
  onPopupList(popupExplorerNewFolder, [this](TShellListView *list) {
    // The right list has commands of its own for new folder and delete; ExplorerKeyDown makes the
    // same split for the Delete key.
    if (list == listViewExplorerRight)
      ExplorerRightNewFolder();
    else
      ExplorerNewFolder(list);
  });
  onPopupList(popupExplorerMove, [this](TShellListView *list) { ExplorerMove(list); });
  onPopupList(popupExplorerExecute, [this](TShellListView *list) { ExplorerExecute(list); });
  onPopupList(popupExplorerUpload, [this](TShellListView *) { ExplorerUpload(); });
  onPopupList(popupExplorerCut, [this](TShellListView *list) { ShellCopySelection(list, true); });
  onPopupList(popupExplorerCopy, [this](TShellListView *list) { ShellCopySelection(list, false); });
  onPopupList(popupExplorerPaste, [this](TShellListView *list) { ShellPaste(list); });
  onPopupList(popupExplorerDelete, [this](TShellListView *list) {
    if (list == listViewExplorerRight)
      ExplorerRightDelete();
    else
      ExplorerDelete(list);
  });
  onPopupList(popupExplorerProperties, [this](TShellListView *list) {
    // Without a selection the properties are those of the folder shown; for a virtual one nothing
    // opens.
    const TShellFolder *item = list->SelectedFolder() ? list->SelectedFolder() : list->RootFolder();
    if (item && !item->IsVirtual())
      ShowFileProperties(FFrame.FrameWindow(), item->PathName());
  });
  onPopupList(popupExplorerRename, [](TShellListView *list) {
    if (list->SelectedIndex() >= 0)
      list->edit(list->model()->index(list->SelectedIndex(), 0));
  });
  connect(barExplorerLeftDrivesUp, &QAction::triggered, this, [this] { ExplorerUp(); });
  connect(barExplorerRightDrivesUp, &QAction::triggered, this, [this] { ExplorerRightUp(); });
  connect(barExplorerMiddleUp, &QAction::triggered, this, [this] { ExplorerUpload(); });
  connect(barExplorerMiddleDown, &QAction::triggered, this, [this] { ExplorerDownload(barExplorerMiddleDown); });
  connect(listViewExplorerLeft->header(), &QHeaderView::sectionClicked, this,
          [this](int column) { listViewExplorerLeftColumnClick(column); });
  connect(listViewExplorerRight->header(), &QHeaderView::sectionClicked, this,
          [this](int column) { listViewExplorerRightColumnClick(column); });
  const std::pair<QComboBox *, TShellListView *> boxes[] = {{barExplorerLeftDrivesComboBox, listViewExplorerLeft},
                                                            {barExplorerRightDrivesComboBox, listViewExplorerRight}};
  for (const auto &[box, list] : boxes) {
    // `box = box` makes copies of the structured bindings, which a lambda cannot capture by name
    // before C++20, and the copies outlive the loop.
    connect(box->lineEdit(), &QLineEdit::returnPressed, this, [this, box = box, list = list] {
      ExplorerPathInput(list, box->currentText());
    });
    // `activated` comes only from the user's choice, so the changes AddToFolderHistory makes to
    // the box do not call ExplorerPathInput again.
    connect(box, qOverload<int>(&QComboBox::activated), this, [this, box = box, list = list](int index) {
      if (index >= 0)
        ExplorerPathInput(list, box->itemText(index));
    });
  }
  ConnectExplorerPanel();
}

QStringList TExplorerController::ExplorerFavoriteFolders() const {
  QStringList folders;
  // Only the left box is read; without a marker the favourites cannot be told from the history,
  // and the result is empty.
  const int marker = barExplorerLeftDrivesComboBox->findText(FFavoritesMarker, Qt::MatchExactly);
  if (marker >= 0)
    for (int i = marker + 1; i < barExplorerLeftDrivesComboBox->count(); ++i)
      folders << barExplorerLeftDrivesComboBox->itemText(i);
  return folders;
}

QStringList TExplorerController::FileDialogFolders(bool withWorkingFolder) const {
  QStringList folders = ExplorerFavoriteFolders();
  if (!ProjectInfo.Open)
    return folders;
  const QString working = ProjectInfo.FilesDir;
  if (withWorkingFolder && !working.isEmpty())
    folders << working;
  // A folder equal to the working folder is left out, even when withWorkingFolder is false and the
  // working folder itself was not added. cleanPath evens out the spelling: with FilesDir
  // "/p/site", an ImagesDir of "/p/site/" is dropped and a CssDir of "/p/site/css" is added.
  for (const QString &folder : {ProjectInfo.ImagesDir, ProjectInfo.CssDir, ProjectInfo.IncludesDir})
    if (!folder.isEmpty() && !SameFileName(QDir::cleanPath(folder), QDir::cleanPath(working)))
      folders << folder;
  return folders;
}

QString TExplorerController::ExplorerDraggedFileName(QObject *source) {
  if (source == listViewExplorerLeft || source == listViewExplorerRight) {
    QStringList names;
    CollectSelectedShellFiles(static_cast<TShellListView *>(source), names);
    // Only the first file counts; folders in the selection are passed over, and a selection of
    // folders alone gives an empty name.
    for (const QString &name : names)
      if (!QFileInfo(name).isDir())
        return name;
    return QString();
  }
  if (source == listViewExplorerOpenedFiles) {
    // Row n of the tree stands for entry n of OpenedFileList, so the two must be kept in the same
    // order. The range test covers a missing current item (-1) and a tree with more rows than the
    // list.
    const int row = listViewExplorerOpenedFiles->indexOfTopLevelItem(listViewExplorerOpenedFiles->currentItem());
    return row >= 0 && row < OpenedFileList.size() ? OpenedFileList.at(row) : QString();
  }
  return QString();
}

bool TExplorerController::RunFileOperation(TFileOperation &operation) {
  operation.Owner = FFrame.FrameWindow();
  // `texts` refers into the operation, so each assignment fills it in place; the text already
  // there is handed to GetString as the default. Callers set only the kind, the sources and the
  // destination.
  TFileOperationTexts &texts = operation.Texts;
  texts.Caption = FFrame.GetString(QStringLiteral("FileOperationCaption"), texts.Caption);
  texts.ConfirmDelete = FFrame.GetString(QStringLiteral("FileOperationConfirmDelete"), texts.ConfirmDelete);
  texts.Replace = FFrame.GetString(QStringLiteral("FileOperationReplace"), texts.Replace);
  texts.Failed = FFrame.GetString(QStringLiteral("FileOperationFailed"), texts.Failed);
  texts.NameExists = FFrame.GetString(QStringLiteral("FileOperationNameExists"), texts.NameExists);
  texts.InvalidName = FFrame.GetString(QStringLiteral("FileOperationInvalidName"), texts.InvalidName);
  texts.IntoItself = FFrame.GetString(QStringLiteral("FileOperationIntoItself"), texts.IntoItself);
  texts.SameFile = FFrame.GetString(QStringLiteral("FileOperationSameFile"), texts.SameFile);
  texts.NotFound = FFrame.GetString(QStringLiteral("FileOperationNotFound"), texts.NotFound);
  texts.NotToTrash = FFrame.GetString(QStringLiteral("FileOperationNotToTrash"), texts.NotToTrash);
  return operation.Execute();
}

bool TExplorerController::ExplorerKeyDown(TShellListView *list, QKeyEvent *event) {
  // While a caption is edited the keys belong to the editor; otherwise Delete in the name would
  // delete the file.
  if (list->IsEditingCaption())
    return false;
  // Keys on the number pad bring KeypadModifier along, which would make the comparison with plain
  // Ctrl fail.
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
  if (modifiers == Qt::ControlModifier) {
    switch (event->key()) {
    case Qt::Key_Right:
      // Ctrl with an arrow transfers towards the other list, so it works only from the left list
      // here and from the right one below; otherwise the switch is left and the key ends up
      // unhandled.
      if (list != listViewExplorerLeft)
        break;
      ExplorerUpload();
      return true;
    case Qt::Key_Left:
      if (list != listViewExplorerRight)
        break;
      ExplorerDownload();
      return true;
    case Qt::Key_A: list->selectAll(); return true;
    case Qt::Key_C: ShellCopySelection(list, false); return true;
    case Qt::Key_X: ShellCopySelection(list, true); return true;
    case Qt::Key_V: ShellPaste(list); return true;
    default: break;
    }
  }
  if (event->key() == Qt::Key_Delete) {
    if (list == listViewExplorerRight)
      ExplorerRightDelete();
    else
      ExplorerDelete(list);
    return true;
  }
  if (event->key() == Qt::Key_F2 && list->SelectedIndex() >= 0) {
    list->edit(list->model()->index(list->SelectedIndex(), 0));
    return true;
  }
  return false;
}

void TExplorerController::ExplorerDelete(TShellListView *list) {
  TFileOperation operation;
  operation.Operation = TFileOperationKind::Delete;
  CollectSelectedShellFiles(list, operation.Sources);
  if (operation.Sources.isEmpty())
    return;
  RunFileOperation(operation);
}

void TExplorerController::ExplorerNewFolder(TShellListView *list) {
  const TShellFolder *folder = list->RootFolder();
  if (!folder || folder->IsVirtual())
    return;
  QString name = FFrame.GetString(QStringLiteral("FolderName"), QStringLiteral("Neuer Ordner"));
  if (!AskInput(FFrame.FrameWindow(), FFrame.GetString(QStringLiteral("FolderCreate"), QStringLiteral("Ordner erstellen")),
                FFrame.GetString(QStringLiteral("FolderTitle"), QStringLiteral("Ordnername:")), name))
    return;
  QString error;
  if (!MakeFolderIn(folder->PathName(), name, &error))
    ShowMessageBox(FFrame.FrameWindow(), error,
                   FFrame.GetString(QStringLiteral("TitleInformation"), QStringLiteral("Information")),
                   MB_OK | MB_ICONINFORMATION);
}

// `newName` is also the answer: an empty or refused name is replaced by the old caption, so the
// row goes on showing the name the file really has.
void TExplorerController::ExplorerEdited(TShellListView *list, int row, QString &newName) {
  const TShellFolder *item = list->GetFolder(row);
  if (!item || newName.trimmed().isEmpty()) {
    newName = item ? item->ItemCaption() : QString();
    return;
  }
  TFileOperation operation;
  operation.Operation = TFileOperationKind::Rename;
  operation.Sources << item->PathName();
  // Here Destination holds the new name as typed, not a folder as in ShellPaste.
  operation.Destination = newName;
  if (!RunFileOperation(operation))
    newName = item->ItemCaption();
}

void TExplorerController::ShellCopySelection(TShellListView *list, bool cut) {
  QStringList files;
  CollectSelectedShellFiles(list, files);
  if (files.isEmpty())
    return;
  QList<QUrl> urls;
  QByteArray desktopList = cut ? "cut" : "copy";
  for (const QString &file : files) {
    urls << QUrl::fromLocalFile(file);
    desktopList += '\n' + urls.last().toEncoded();
  }
  auto *data = new QMimeData;
  data->setUrls(urls);
  // The form file managers read to tell cut from copy.
  data->setData(QStringLiteral("x-special/gnome-copied-files"), desktopList);
  // The clipboard takes ownership of `data`, so it is not deleted here.
  QGuiApplication::clipboard()->setMimeData(data);
}

void TExplorerController::ShellPaste(TShellListView *list) {
  const TShellFolder *folder = list->RootFolder();
  const QMimeData *data = QGuiApplication::clipboard()->mimeData();
  if (!folder || folder->IsVirtual() || !data)
    return;
  TFileOperation operation;
  for (const QUrl &url : data->urls())
    if (url.isLocalFile())
      operation.Sources << url.toLocalFile();
  if (operation.Sources.isEmpty())
    return;
  // Data without this format, as other programs may put it there, counts as a copy, so files are
  // moved only on an explicit "cut". The mark is read before the operation, because the
  // clipboard's data may not outlast a dialog's event loop.
  const bool cut = data->data(QStringLiteral("x-special/gnome-copied-files")).startsWith("cut");
  operation.Operation = cut ? TFileOperationKind::Move : TFileOperationKind::Copy;
  operation.Destination = folder->PathName();
  const bool done = RunFileOperation(operation);
  // Moved files are gone from where the clipboard points.
  if (cut && done)
    QGuiApplication::clipboard()->clear();
  // Done also after a failure, since some of the files may already have arrived.
  list->ReloadFolder();
}

void TExplorerController::popupExplorerPopup(TShellListView *list) {
  FPopupExplorerList = list;
  const TShellFolder *selected = list->SelectedFolder();
  const bool file = selected && !selected->IsFolderEntry();
  popupExplorerOpen->setVisible(file);
  ExplorerCopyMenu(*this)->menuAction()->setVisible(file);
  popupExplorerAddFavorite->setVisible(selected && selected->IsFolderEntry());
  popupExplorerUpload->setVisible(selected && FFrame.FtpConnected());
  // On the right list a selection leaves "Aktualisieren" as it was.
  if (list != listViewExplorerRight || !selected)
    popupExplorerRefresh->setVisible(!selected);
  popupExplorerNewFolder->setVisible(!selected);
  for (QAction *item : {popupExplorerDelete, popupExplorerRename, popupExplorerMove, popupExplorerCopy, popupExplorerCut})
    item->setVisible(selected != nullptr);
  popupExplorerPaste->setVisible(true);
  popupExplorerProperties->setVisible(true);
}

void TExplorerController::ExplorerOpen(TShellListView *list) {
  // The entry from SelectedFolder decides: if it is a folder nothing opens, even with files
  // selected beside it. If it is a file, folders in the rest of the selection are passed over.
  const TShellFolder *selected = list->SelectedFolder();
  if (!selected || selected->IsFolderEntry())
    return;
  QStringList files;
  CollectSelectedShellFiles(list, files);
  FFrame.SetPanelUpdateLock(true);
  // The first file that cannot be opened ends the loop, with `break` and not `return`, so that the
  // panel lock set above is released.
  for (const QString &file : files)
    if (!QFileInfo(file).isDir() && !FFrame.OpenListedFile(file))
      break;
  FFrame.SetPanelUpdateLock(false);
}

static const TShellFolder *FolderRowAt(const TShellListView *list, const QPoint &point) {
  // `point` is in viewport coordinates, as indexAt expects; an empty spot or a file row gives
  // null.
  const QModelIndex index = list->indexAt(point);
  const TShellFolder *item = index.isValid() ? list->GetFolder(index.row()) : nullptr;
  return item && item->IsFolderEntry() ? item : nullptr;
}

bool TExplorerController::ExplorerDragOver(TShellListView *target, TShellListView *source, const QPoint &point) const {
  // A drag that brings no source list is refused, as is one from a list without a selection.
  if (!source || source->SelectedIndex() < 0)
    return false;
  // Within one list only a folder row is a target, since the dragged entries already lie in the
  // shown folder.
  if (source == target)
    return FolderRowAt(target, point) != nullptr;
  // An upload has to wait until FTP is neither transferring nor listing; a download is not held up
  // here.
  if (source == listViewExplorerLeft && target == listViewExplorerRight)
    return !FFrame.FtpTransferBusy() && !FFrame.FtpListBusy();
  return source == listViewExplorerRight && target == listViewExplorerLeft;
}

void TExplorerController::ExplorerDragDrop(TShellListView *target, TShellListView *source, const QPoint &point,
                                 Qt::KeyboardModifiers modifiers) {
  // Tested again, for the FTP state may have changed since the mouse last moved.
  if (!ExplorerDragOver(target, source, point))
    return;
  // Between the lists the drop runs the transfer command, which takes the mark.
  if (source != target) {
    // All three fields must be set before the command is called, since it takes them from here and
    // gets no arguments that tell it of the drop.
    FDropPending = true;
    FDropPoint = point;
    FDropModifiers = modifiers;
    if (source == listViewExplorerLeft)
      ExplorerUpload();
    else
      ExplorerDownload();
    return;
  }
  TFileOperation operation;
  operation.Operation = modifiers & Qt::ControlModifier ? TFileOperationKind::Copy : TFileOperationKind::Move;
  CollectSelectedShellFiles(source, operation.Sources);
  // A folder row under the mouse takes the files, else the shown folder.
  if (const TShellFolder *folder = FolderRowAt(target, point))
    operation.Destination = folder->PathName();
  else if (target->RootFolder() && !target->RootFolder()->IsVirtual())
    operation.Destination = target->RootFolder()->PathName();
  if (operation.Destination.isEmpty() || operation.Sources.isEmpty())
    return;
  RunFileOperation(operation);
  // Source and target are the same list at this point, so one reload is enough.
  source->ReloadFolder();
}
