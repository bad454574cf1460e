// The explorer panel of the main window: its two local lists, the opened-files and thumbnail views, the FTP side's controls, their toolbars and popups.
#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>

class QAction;
class QComboBox;
class QDockWidget;
class QKeyEvent;
class QLabel;
class QMenu;
class QProgressBar;
class QSplitter;
class QToolBar;
class QTreeWidget;
class QWidget;
class TFileOperation;
class TFrameHost;
class TShellFolder;
class TShellListView;
class ThvImageListView;

// Owns the explorer panel's controls (made into the frame's explorer dock) and
// their commands: folder history, sorting, file operations, drags between the
// lists, view modes, favourites, thumbnails. The FTP list and its labels sit in
// the panel too; the FTP session fills them.
class TExplorerController : public QObject {
  Q_OBJECT
public:
  explicit TExplorerController(TFrameHost &frame, QObject *parent = nullptr);
  ~TExplorerController() override;
  // The frame the panel lives in (the copy commands reach it through here).
  TFrameHost &Frame() const { return FFrame; }
  // The dock the panel's controls sit in.
  QDockWidget *Panel() const { return FPanel; }

  // The panel's controls into the frame's dock, and the two popups (parented to the frame window).
  void CreatePanel(QDockWidget *panel);
  void CreatePopups();
  void CreateExplorerItems();
  // The start-up settings of section Explorer: sorting, column widths, start folders, transfer mode, view style.
  void LoadExplorerSettings();

  // Paths of the selected rows of a shell list, in row order.
  void CollectSelectedShellFiles(TShellListView *shellList, QStringList &list);
  // The local explorer panel: folder history, sorting, opening files.
  void listViewExplorerLeftChangeFolder(const QString &folderName);
  void listViewExplorerRightChangeFolder(const QString &folderName);
  void ExplorerOpenFile(const QString &fileName);
  void ExplorerListViewSort(TShellListView *sender);
  int CompareExplorerLeftItems(const TShellFolder &a, const TShellFolder &b) const;
  int CompareExplorerRightItems(const TShellFolder &a, const TShellFolder &b) const;
  void listViewExplorerLeftColumnClick(int column);
  void listViewExplorerRightColumnClick(int column);
  void ExplorerUp();
  void ExplorerEnter(TShellListView *list);
  // Typed or chosen path box text: the marker opens the favourites, a folder
  // is shown, anything else shows the computer folder.
  void ExplorerPathInput(TShellListView *list, const QString &text);
  void ConnectExplorerCommands();
  // File operations on the shell lists; each asks and reports through the message routine.
  bool ExplorerKeyDown(TShellListView *list, QKeyEvent *event);
  void ExplorerDelete(TShellListView *list);
  void ExplorerNewFolder(TShellListView *list);
  void ExplorerEdited(TShellListView *list, int row, QString &newName);
  void ShellCopySelection(TShellListView *list, bool cut);
  void ShellPaste(TShellListView *list);
  bool RunFileOperation(TFileOperation &operation);
  // The explorer popup: which items show for the list it opens on and its selection.
  void popupExplorerPopup(TShellListView *list);
  // Drags between and inside the shell lists: copy with Ctrl, else move.
  bool ExplorerDragOver(TShellListView *target, TShellListView *source, const QPoint &point) const;
  void ExplorerDragDrop(TShellListView *target, TShellListView *source, const QPoint &point,
                        Qt::KeyboardModifiers modifiers);
  void ExplorerOpen(TShellListView *list);
  // The favourite folders: the path box entries after the marker.
  QStringList ExplorerFavoriteFolders() const;
  // The folders a file dialog's list offers: the favourite folders, then, with
  // a project open, its images, stylesheet and includes folders that are not
  // its working folder; `withWorkingFolder` puts the working folder first
  // among the project's (the open dialog).
  QStringList FileDialogFolders(bool withWorkingFolder) const;
  // The file a drag from the local lists or the opened-files view carries; empty for a folder or another source.
  QString ExplorerDraggedFileName(QObject *source);
  // The panel's views, view styles, favourites, path boxes and split.
  void DoChangeExplorerViewMode(QAction *sender);
  void ExplorerChangeView(QAction *sender);
  void ExplorerChangeMode(QAction *sender);
  void DoAddFavorite();
  void ExplorerDrivesPath(TShellListView *list);
  void ExplorerOpenDirectory(TShellListView *list);
  void DoExplorerTile();
  // Docked into a dock, the right pane takes half the panel's width.
  void panelExplorerDockChanging();
  void ExplorerComboBoxChange(QComboBox *box);
  void ConnectExplorerPanel();
  // Local copies and moves between the two shell lists, and the right list's own commands.
  void ExplorerUpload();
  // `sender`: the list, barExplorerMiddleDown or a popup item (what opens, what downloads).
  void ExplorerDownload(QObject *sender = nullptr);
  void ExplorerMove(TShellListView *list);
  // Asks for the folder the selected files move to, starting at `startFolder`, and whether to
  // move them; the chosen folder, empty when either was cancelled.
  QString ChooseMoveDestination(const QString &startFolder);
  void ExplorerExecute(TShellListView *list);
  void ExplorerRightDelete();
  void ExplorerRightNewFolder();
  void ExplorerRightUp();
  // Thumbnails of the left folder: build progress, opening, F5.
  void ExplorerThumbnailsWorkBegin(int filesCount);
  void ExplorerThumbnailsWork(int percent, bool &goOn);
  void ExplorerThumbnailsWorkEnd();
  void ExplorerThumbnailsRefresh(const QString &folder);
  void DoThumbnailsOpen();
  void ConnectThumbnails();
  // Batch rename of the files of a shell list's folder.
  void ExplorerFilenames(TShellListView *list);
  void ExplorerPrint(TShellListView *list);

  // The panel: the splitter holding the left, middle and right panes.
  QSplitter *splitterExplorer = nullptr;
  QWidget *panelExplorerLeft = nullptr, *panelExplorerRight = nullptr;
  QToolBar *barExplorerLeftDrives = nullptr, *barExplorerLeftBottom = nullptr, *barExplorerMiddle = nullptr;
  QToolBar *barExplorerRightDrives = nullptr, *barExplorerRightBottom = nullptr;
  QAction *barExplorerLeftDrivesUp = nullptr, *barExplorerLeftDrivesPath = nullptr, *barExplorerLeftDrivesPathFiles = nullptr;
  QAction *barExplorerLeftDrivesPathImages = nullptr, *barExplorerLeftDrivesPathCss = nullptr,
          *barExplorerLeftDrivesPathIncludes = nullptr, *barExplorerLeftDrivesViewMode = nullptr;
  QAction *barExplorerLeftExplorer = nullptr, *barExplorerLeftOpenedFiles = nullptr, *barExplorerLeftThumbnails = nullptr,
          *barExplorerLeftSpecials = nullptr;
  QAction *barExplorerLeftSpecialsExplorer = nullptr, *barExplorerLeftSpecialsIncludes = nullptr,
          *barExplorerLeftSpecialsFilenames = nullptr, *barExplorerLeftSpecialsPrint = nullptr;
  QAction *barExplorerMiddleDown = nullptr, *barExplorerMiddleUp = nullptr, *barExplorerMiddleAbort = nullptr;
  QAction *barExplorerMiddleMode = nullptr, *barExplorerMiddleModeAscii = nullptr, *barExplorerMiddleModeAuto = nullptr,
          *barExplorerMiddleModeBinary = nullptr;
  QAction *barExplorerMiddleView = nullptr, *barExplorerMiddleViewTiles = nullptr, *barExplorerMiddleViewIcons = nullptr,
          *barExplorerMiddleViewList = nullptr, *barExplorerMiddleViewDetails = nullptr;
  QAction *barExplorerRightDrivesUp = nullptr, *barExplorerRightDrivesPath = nullptr,
          *barExplorerRightDrivesViewMode = nullptr;
  QAction *barExplorerRightDrivesButtonConnect = nullptr, *barExplorerRightDrivesButtonDisconnect = nullptr;
  QAction *barExplorerRightExplorer = nullptr, *barExplorerRightFTP = nullptr, *barExplorerRightProtocol = nullptr;
  QAction *barExplorerRightSpecials = nullptr, *barExplorerRightSpecialsExplorer = nullptr,
          *barExplorerRightSpecialsIncludes = nullptr, *barExplorerRightSpecialsFilenames = nullptr,
          *barExplorerRightSpecialsPrint = nullptr;
  QComboBox *barExplorerLeftDrivesComboBox = nullptr, *barExplorerRightDrivesComboBox = nullptr,
            *barExplorerRightDrivesFTPComboBox = nullptr;
  QProgressBar *barExplorerLeftBottomProgressbar = nullptr, *barExplorerRightBottomProgressbar = nullptr;
  QLabel *barExplorerRightBottomLabelStatus = nullptr, *barExplorerRightBottomLabelFile = nullptr,
         *barExplorerRightBottomLabelFileNumber = nullptr, *barExplorerRightBottomLabelSpeed = nullptr,
         *barExplorerRightBottomLabelDuration = nullptr;
  TShellListView *listViewExplorerLeft = nullptr, *listViewExplorerRight = nullptr;
  QTreeWidget *listViewExplorerOpenedFiles = nullptr;
  ThvImageListView *listViewExplorerThumbnails = nullptr;
  QTreeWidget *listViewExplorerFTP = nullptr, *listViewExplorerProtocol = nullptr;
  // The shell lists' popup and the thumbnails' popup.
  QMenu *popupExplorer = nullptr, *popupThumbnails = nullptr, *popupExplorerPrograms = nullptr;
  QAction *popupExplorerOpen = nullptr, *popupExplorerRefresh = nullptr, *popupExplorerNewFolder = nullptr,
          *popupExplorerCut = nullptr, *popupExplorerCopy = nullptr, *popupExplorerPaste = nullptr,
          *popupExplorerDelete = nullptr, *popupExplorerRename = nullptr, *popupExplorerProperties = nullptr;
  QAction *popupExplorerUpload = nullptr, *popupExplorerAddFavorite = nullptr, *popupExplorerMove = nullptr,
          *popupExplorerExecute = nullptr, *popupExplorerProgramsTopStyle = nullptr;
  QAction *popupThumbnailsOpen = nullptr;

  // The list the popup was opened on, and the local list used last.
  TShellListView *FPopupExplorerList = nullptr;
  TShellListView *FActiveExplorerList = nullptr;
  // A drop between the lists, handed to the transfer command it runs.
  bool FDropPending = false;
  QPoint FDropPoint;
  Qt::KeyboardModifiers FDropModifiers;
  bool FThumbnailsBusy = false;
  // The transfer mode of the middle bar, which the FTP transfers follow.
  bool FFtpTransferBinary = false, FFtpTransferAuto = false;
  // Options of section Explorer (named after their keys).
  int FLeftSortColumn = 0, FLeftSortDescending = 0, FRightSortColumn = 0, FRightSortDescending = 0,
      FFtpSortColumn = 0, FFtpSortDescending = 0, FExplorerStyle = 3;
  QString FTransferType, FPathLeft, FPathRight;
  int FSplitterExplorerSize = 300, FSplitterExplorerRestore = 300;
  bool FSplitterExplorerMaximized = false;
  // The path boxes' marker before the favourites (translated at start-up).
  QString FFavoritesMarker;

private:
  TFrameHost &FFrame;
  QDockWidget *FPanel = nullptr;
};
