// Shell folder list: the explorer's local file lists over QDir, with a folder watcher.
#pragma once

#include <QAbstractTableModel>
#include <QDateTime>
#include <QFileInfo>
#include <QIcon>
#include <QStringList>
#include <QTreeView>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

class QMimeData;
class TShellChangeNotifier;

// A path that cannot be shown or read; the message is the user's text.
class EInvalidPath : public std::runtime_error {
public:
  explicit EInvalidPath(const QString &message)
      : std::runtime_error(message.toStdString()), Message(message) {}
  QString Message;
};

// Drag format naming the shell list a drag started from.
inline constexpr QLatin1StringView kShellListMimeType{"application/x-halvetra-shell-list"};

// The folder of the mounted file systems; its parsing name is no path.
inline constexpr QLatin1StringView kMyComputerRoot{"rfMyComputer"};
// The computer folder has no path; this is what it is called where a path would stand.
inline constexpr QLatin1StringView kMyComputerCaption{"Computer"};

// One item of a shell list: a file, a folder or a mounted file system, or the
// shown folder itself. Column texts are read on first use.
class TShellFolder {
public:
  TShellFolder(const QString &pathName, bool virtualFolder = false, const QString &caption = QString());
  // An entry as listed, so listing a folder reads each file once.
  explicit TShellFolder(const QFileInfo &info);

  // Absolute path; for the computer folder its root name.
  QString PathName() const { return FPathName; }
  QString ItemCaption() const { return FCaption; }
  bool IsVirtual() const { return FVirtual; }
  // A folder is browsed, everything else (an archive included) is opened.
  bool IsFolderEntry() const;
  QIcon Icon() const;

  // Fills the raw detail texts: size in bytes ("-1" for folders), ".ext",
  // modification time; columns beyond the count stay empty.
  void LoadColumnDetails(int columnCount);
  QString ColumnDetail(int column) const;
  qint64 Size() const;
  // ".ext", empty for folders and names without one.
  QString Extension() const;
  // The caption in natural order ignoring case, made once: sorting asks often.
  const QString &SortKey() const;
  QDateTime Modified() const;

private:
  QString FPathName;
  QString FCaption;
  bool FVirtual = false;
  mutable QFileInfo FInfo;
  QStringList FDetails;
  bool FDetailsLoaded = false;
  mutable QIcon FIcon;
  mutable QString FSortKey;
};

// Orders two items on a column: names naturally ignoring case, sizes as
// numbers, dates as times; ties fall back to the name.
int CompareShellItems(const TShellFolder &a, const TShellFolder &b, int column);
// The list's own order: folders first, then by name.
int DefaultFolderCompare(const TShellFolder &a, const TShellFolder &b);

class TShellListView;

// The rows of a shell list; row i shows item i.
// The report columns of a file list, in order: their ids (the keys remembered widths are stored
// under; the header gives them as ColumnIdRole) and their captions. A virtual folder shows the
// first column only.
const QStringList &ShellColumnIds();
const QStringList &ShellColumnCaptions();

class TShellListModel : public QAbstractTableModel {
public:
  explicit TShellListModel(TShellListView *view);

  int rowCount(const QModelIndex &parent = QModelIndex()) const override;
  int columnCount(const QModelIndex &parent = QModelIndex()) const override;
  QVariant data(const QModelIndex &index, int role) const override;
  bool setData(const QModelIndex &index, const QVariant &value, int role) override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex &index) const override;
  // Drags carry the files as URIs and the source list's name.
  QStringList mimeTypes() const override;
  Qt::DropActions supportedDragActions() const override { return Qt::CopyAction | Qt::MoveAction; }
  QMimeData *mimeData(const QModelIndexList &indexes) const override;

  void Reset(std::vector<std::unique_ptr<TShellFolder>> items, const QStringList &captions,
             const std::vector<Qt::Alignment> &alignments);
  void Sort(const std::function<int(const TShellFolder &, const TShellFolder &)> &compare);
  TShellFolder *Item(int row) const;
  int Count() const { return static_cast<int>(FItems.size()); }
  QStringList Captions() const { return FCaptions; }

private:
  TShellListView *FView;
  std::vector<std::unique_ptr<TShellFolder>> FItems;
  QStringList FCaptions;
  std::vector<Qt::Alignment> FAlignments;
};

enum TShellObjectType { otFolders = 1, otNonFolders = 2, otHidden = 4 };
using TShellObjectTypes = int;

// View styles of the explorer lists; only the report view shows detail columns.
enum class TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };

// The explorer's local file list: shows one folder (or the computer folder of
// mounted file systems), navigates on Enter, Backspace and F5, and hands file
// opening, renaming and sorting to its owner.
class TShellListView : public QTreeView {
public:
  // Shows the computer folder; an owner that sets the start folder right away passes
  // listRoot false, so that the computer folder is not listed for nothing.
  explicit TShellListView(QWidget *parent = nullptr, bool listRoot = true);
  ~TShellListView() override;

  QString Root() const { return FRoot; }
  // Does nothing for the text already set; throws EInvalidPath, keeping the
  // shown folder and the old text, when the text names no folder.
  void SetRoot(const QString &value);
  // The same, but always re-reads the folder.
  void ChangeRoot(const QString &path);
  void ReloadFolder();
  void GoUp();

  TShellFolder *RootFolder() const { return FRootFolder.get(); }
  TShellFolder *SelectedFolder() const;
  TShellFolder *GetFolder(int index) const;
  int ItemCount() const { return FModel->Count(); }
  int SelectedIndex() const;
  bool IsEditingCaption() const { return state() == QAbstractItemView::EditingState; }
  void SelectIndex(int index);
  QList<int> SelectedRows() const;

  bool AutoRefresh() const { return FAutoRefresh; }
  void SetAutoRefresh(bool value);
  TShellChangeNotifier *Watcher() const { return FWatcher; }
  bool AutoNavigate = true;
  TShellObjectTypes ObjectTypes() const { return FObjectTypes; }
  void SetObjectTypes(TShellObjectTypes value);
  bool Sorted() const { return FSorted; }
  void SetSorted(bool value);
  TViewStyle ViewStyle() const { return FViewStyle; }
  void SetViewStyle(TViewStyle value);

  // "id=width" per column (ids of ShellColumnIds), remembered across folder changes.
  QStringList ColumnWidths;
  bool KeepColumnWidths = false;

  std::function<void(const QString &fileName)> OnOpenFile;
  std::function<void(const QString &folderName)> OnChangeFolder;
  std::function<void(TShellFolder *folder, bool &canAdd)> OnAddFolder;
  std::function<void(int row, QString &newName)> OnRenameItem;
  std::function<void()> OnEnter;
  // Runs before the list's own keys; true when it used the key.
  std::function<bool(QKeyEvent *event)> OnKeyDown;
  // The tip text for a row (-1: none under the mouse); an empty text shows none.
  std::function<QString(int row)> OnInfoTip;
  // Drags over and drops on the list, with the source list a drag came from
  // (none for a drag from elsewhere); the owner decides what is accepted.
  std::function<bool(TShellListView *source, const QPoint &point)> OnDragOver;
  std::function<void(TShellListView *source, const QPoint &point, Qt::KeyboardModifiers modifiers)> OnDragDrop;
  // Replaces the default sort when assigned.
  std::function<void(TShellListView *sender)> OnSort;

  // Sorts the items with an owner's compare function and keeps the rows.
  void SortItems(const std::function<int(const TShellFolder &, const TShellFolder &)> &compare);
  int DefaultColumnWidth(int column) const;

  // Public, so that drops made by a program (tests) reach them directly.
  void dragEnterEvent(QDragEnterEvent *event) override;
  void dragMoveEvent(QDragMoveEvent *event) override;
  void dropEvent(QDropEvent *event) override;

  // The beep at the top of the folder tree; tests replace it.
  static std::function<void()> Beep;

protected:
  void keyPressEvent(QKeyEvent *event) override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;
  void focusInEvent(QFocusEvent *event) override;
  bool viewportEvent(QEvent *event) override;

private:
  friend class TShellListModel;
  void ResolveRoot();
  void FolderChanged();
  void ListFolderItems();
  void BuildColumns();
  void OpenFolder(const QString &path);
  void OpenItem(int row);
  void RenameRow(int row, const QString &text);
  std::unique_ptr<TShellFolder> MakeRootFolder(const QString &text) const;
  TShellListView *DragSource(const QDropEvent *event) const;

  TShellListModel *FModel;
  QString FRoot = kMyComputerRoot;
  QString FOldRoot;
  std::unique_ptr<TShellFolder> FRootFolder;
  TShellChangeNotifier *FWatcher = nullptr;
  bool FAutoRefresh = false;
  bool FUpdating = false;
  // Whether the items of the folder are listed; a list made without them waits for its folder.
  bool FListed = false;
  TShellObjectTypes FObjectTypes = otFolders | otNonFolders | otHidden;
  bool FSorted = true;
  TViewStyle FViewStyle = TViewStyle::vsReport;
  std::vector<int> FDefaultWidths;
};
