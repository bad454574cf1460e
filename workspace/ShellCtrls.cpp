// Shell folder list: items, rows, columns, navigation and the watcher hook-up.
#include "workspace/ShellCtrls.h"

#include "platform/shell/FileProperties.h"
#include "services/ColumnWidths.h"
#include "services/TextHelpers.h"
#include "workspace/ShellChangeNotifier.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFileIconProvider>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QToolTip>
#include <QUrl>

#include <algorithm>
#include <utility>

namespace {

// Built at the first call and not at program start, because an icon provider needs the application
// object to exist.
QFileIconProvider &IconProvider() {
  static QFileIconProvider provider;
  return provider;
}

// Root names that have a desktop folder here; the others (printers, network,
// control panel, ...) have no Linux form and give the path error.
QString NamedRootPath(const QString &text) {
  static const std::pair<const char *, QStandardPaths::StandardLocation> kNamed[] = {
      {"rfDesktop", QStandardPaths::DesktopLocation},
      {"rfDesktopDirectory", QStandardPaths::DesktopLocation},
      {"rfPersonal", QStandardPaths::DocumentsLocation},
      {"rfAppData", QStandardPaths::GenericConfigLocation},
      {"rfFonts", QStandardPaths::FontsLocation},
  };
  // The match is exact and case-sensitive. rfDesktop and rfDesktopDirectory both lead to the
  // desktop folder.
  for (const auto &[name, location] : kNamed)
    if (text == QLatin1String(name))
      return QStandardPaths::writableLocation(location);
  // MakeRootFolder turns the empty path into a null folder, and ResolveRoot turns that into
  // EInvalidPath.
  return QString();
}

// The length test protects text[2]. "rfFonts" is a root name, while "rfc" fails on its lower-case
// third letter and "rfX/a" on its slash; those are then treated as ordinary paths.
bool IsRootName(const QString &text) {
  return text.size() > 2 && text.startsWith(QLatin1String("rf")) && text[2].isUpper() && !text.contains(QLatin1Char('/'));
}

// Reduces a 64-bit difference to -1, 0 or 1 so that it fits an int. A plain cast would cut it: two
// sizes 4294967296 bytes apart would come out as equal.
int Sign(qint64 value) { return value < 0 ? -1 : value > 0 ? 1 : 0; }

}  // namespace

// Shared by all lists and replaceable; GoUp tests it, so it may also be empty.
std::function<void()> TShellListView::Beep = [] { QApplication::beep(); };

// ---------------------------------------------------------------------------
// TShellFolder

TShellFolder::TShellFolder(const QString &pathName, bool virtualFolder, const QString &caption)
    : FPathName(pathName), FCaption(caption), FVirtual(virtualFolder) {
  // A virtual folder has no directory behind it, so its FInfo stays empty and the other methods
  // test FVirtual before they use it.
  if (!FVirtual)
    FInfo = QFileInfo(pathName);
  // "/home/a" is shown as "a". The root "/" has no file name and would be blank, so it is shown by
  // its path.
  if (FCaption.isEmpty())
    FCaption = FVirtual ? pathName : FInfo.fileName().isEmpty() ? pathName : FInfo.fileName();
}

TShellFolder::TShellFolder(const QFileInfo &info)
    : FPathName(info.absoluteFilePath()), FCaption(info.fileName()), FInfo(info) {}

bool TShellFolder::IsFolderEntry() const {
  // A mounted file system in the computer folder is a folder; the computer
  // folder itself is none (it has no path).
  if (FVirtual)
    return FPathName != kMyComputerRoot;
  return FInfo.isDir();
}

// Icons are fetched when first shown and then kept, so listing a large folder does not wait for
// them.
QIcon TShellFolder::Icon() const {
  if (FIcon.isNull())
    FIcon = FVirtual ? IconProvider().icon(QFileIconProvider::Drive) : IconProvider().icon(FInfo);
  return FIcon;
}

// -1 stands for "no size". It keeps a folder apart from an empty file with its 0 and sorts it
// before that file.
qint64 TShellFolder::Size() const { return FVirtual || FInfo.isDir() ? -1 : FInfo.size(); }

// The dot is included, and only the last part counts: "a.tar.gz" gives ".gz". A folder named
// "lib.d" gives nothing.
QString TShellFolder::Extension() const {
  if (FVirtual || FInfo.isDir() || FInfo.suffix().isEmpty())
    return QString();
  return QLatin1Char('.') + FInfo.suffix();
}

// The position is the column number used throughout. These ids, not the captions, are the keys in
// ColumnWidths, so both lists must keep the same order and length.
const QStringList &ShellColumnIds() {
  static const QStringList ids = {QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Type"),
                                  QStringLiteral("Modified")};
  return ids;
}

const QStringList &ShellColumnCaptions() {
  static const QStringList captions = {QStringLiteral("Name"), QStringLiteral("Größe"), QStringLiteral("Typ"),
                                       QStringLiteral("Geändert")};
  return captions;
}

// A sort asks for the key of one item many times, so it is computed once and kept. Case folding
// comes first, which makes "B" and "b" equal.
const QString &TShellFolder::SortKey() const {
  if (FSortKey.isEmpty())
    FSortKey = NaturalSortKey(FCaption.toCaseFolded());
  return FSortKey;
}

QDateTime TShellFolder::Modified() const { return FVirtual ? QDateTime() : FInfo.lastModified(); }

void TShellFolder::LoadColumnDetails(int columnCount) {
  if (FDetailsLoaded && FDetails.size() >= columnCount)
    return;
  FDetails.clear();
  FDetailsLoaded = true;
  // Column 0 is the caption, so the details start at column 1 and lie one place lower in FDetails:
  // the date of column 3 is at index 2.
  for (int column = 1; column < columnCount; ++column) {
    QString text;
    if (!FVirtual) {
      if (column == 1)
        text = QString::number(Size());
      else if (column == 2)
        text = Extension();
      else if (column == 3)
        text = FInfo.lastModified().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    }
    // Appended even when empty, as for a virtual folder, because a skipped entry would shift the
    // later columns.
    FDetails << text;
  }
}

// LoadColumnDetails must have run first; otherwise this throws. Column 0 and columns beyond the
// loaded ones give an empty string.
QString TShellFolder::ColumnDetail(int column) const {
  if (!FDetailsLoaded)
    throw EInvalidPath(FCaption + QStringLiteral(": Fehlender AUfruf von LoadColumnDetails"));
  return column >= 1 && column <= FDetails.size() ? FDetails.at(column - 1) : QString();
}

// Ascending order: negative means a comes first. Column 0 and any tie fall through to the
// caption's sort key, so two files of equal size are ordered by name.
int CompareShellItems(const TShellFolder &a, const TShellFolder &b, int column) {
  int result = 0;
  if (column == 1)
    result = Sign(a.Size() - b.Size());
  else if (column == 2)
    result = Sign(QString::compare(a.Extension(), b.Extension(), Qt::CaseInsensitive));
  else if (column == 3)
    result = Sign(a.Modified().toMSecsSinceEpoch() - b.Modified().toMSecsSinceEpoch());
  if (result == 0)
    result = Sign(QString::compare(a.SortKey(), b.SortKey()));
  return result;
}

int DefaultFolderCompare(const TShellFolder &a, const TShellFolder &b) {
  // Folders come before files: with a folder as a and a file as b this is 0 - 1 = -1. Two of a
  // kind give 0 and go on to the name.
  const int kind = int(b.IsFolderEntry()) - int(a.IsFolderEntry());
  return kind != 0 ? kind : CompareShellItems(a, b, 0);
}

// ---------------------------------------------------------------------------
// TShellListModel

TShellListModel::TShellListModel(TShellListView *view) : QAbstractTableModel(view), FView(view) {}

// The view is a tree and asks for the children of rows too. Answering 0 for a valid parent keeps
// the list flat.
int TShellListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : Count(); }

int TShellListModel::columnCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : static_cast<int>(FCaptions.size());
}

// Out-of-range rows, including the -1 for "nothing selected", give null. The model owns the item,
// and the pointer is good only until the next Reset.
TShellFolder *TShellListModel::Item(int row) const {
  return row >= 0 && row < Count() ? FItems[static_cast<size_t>(row)].get() : nullptr;
}

QVariant TShellListModel::data(const QModelIndex &index, int role) const {
  TShellFolder *item = Item(index.row());
  if (!item)
    return QVariant();
  if (role == Qt::DisplayRole || role == Qt::EditRole) {
    if (index.column() == 0)
      return item->ItemCaption();
    // Details are read when a row is first shown, not while listing.
    item->LoadColumnDetails(columnCount());
    return item->ColumnDetail(index.column());
  }
  if (role == Qt::DecorationRole && index.column() == 0)
    return item->Icon();
  if (role == Qt::TextAlignmentRole && static_cast<size_t>(index.column()) < FAlignments.size())
    return QVariant::fromValue(FAlignments[static_cast<size_t>(index.column())] | Qt::AlignVCenter);
  // The path is available under this role from any column of the row.
  if (role == Qt::UserRole)
    return item->PathName();
  return QVariant();
}

bool TShellListModel::setData(const QModelIndex &index, const QVariant &value, int role) {
  if (role != Qt::EditRole || index.column() != 0 || !Item(index.row()))
    return false;
  // The edit is passed on as a request: the view hands it to OnRenameItem, and the model's own
  // data stays as it is.
  FView->RenameRow(index.row(), value.toString());
  // The row keeps showing the item's real name until the folder is re-read.
  return false;
}

QVariant TShellListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= FCaptions.size())
    return QVariant();
  if (role == Qt::DisplayRole)
    return FCaptions.at(section);
  // Lets other code recognise a column by its id, whatever the language of its caption.
  if (role == ColumnIdRole)
    return ShellColumnIds().value(section);
  if (role == Qt::TextAlignmentRole && static_cast<size_t>(section) < FAlignments.size())
    return QVariant::fromValue(FAlignments[static_cast<size_t>(section)] | Qt::AlignVCenter);
  return QVariant();
}

Qt::ItemFlags TShellListModel::flags(const QModelIndex &index) const {
  Qt::ItemFlags flags = QAbstractTableModel::flags(index);
  if (index.isValid())
    flags |= Qt::ItemIsDragEnabled;
  // Dragging works from any column, but only the caption can be edited, and not that of a virtual
  // folder.
  if (index.isValid() && index.column() == 0 && Item(index.row()) && !Item(index.row())->IsVirtual())
    flags |= Qt::ItemIsEditable;
  return flags;
}

QStringList TShellListModel::mimeTypes() const {
  return {QStringLiteral("text/uri-list"), kShellListMimeType};
}

QMimeData *TShellListModel::mimeData(const QModelIndexList &indexes) const {
  // A selection delivers one index per column, so two rows with four columns arrive as eight
  // indexes and are reduced to two rows here.
  QList<int> rows;
  for (const QModelIndex &index : indexes)
    if (!rows.contains(index.row()))
      rows << index.row();
  // The files are to go out in list order, not in the order they were selected.
  std::sort(rows.begin(), rows.end());
  QList<QUrl> urls;
  for (int row : rows)
    if (TShellFolder *item = Item(row); item && !item->IsVirtual())
      urls << QUrl::fromLocalFile(item->PathName());
  auto *data = new QMimeData;
  data->setUrls(urls);
  // The name of the source list travels with the data; DragSource uses it when the drop event has
  // no source object.
  data->setData(kShellListMimeType, FView->objectName().toUtf8());
  return data;
}

// Takes over the new items and destroys the old ones, so pointers from Item or GetFolder must not
// be kept across this call. The number of captions is the number of columns.
void TShellListModel::Reset(std::vector<std::unique_ptr<TShellFolder>> items, const QStringList &captions,
                            const std::vector<Qt::Alignment> &alignments) {
  beginResetModel();
  FItems = std::move(items);
  FCaptions = captions;
  FAlignments = alignments;
  endResetModel();
}

void TShellListModel::Sort(const std::function<int(const TShellFolder &, const TShellFolder &)> &compare) {
  Q_EMIT layoutAboutToBeChanged();
  // compare answers in three ways and is turned into "less than" here. The stable sort leaves
  // items that compare equal in their former order.
  std::stable_sort(FItems.begin(), FItems.end(),
                   [&](const auto &a, const auto &b) { return compare(*a, *b) < 0; });
  Q_EMIT layoutChanged();
}

// ---------------------------------------------------------------------------
// TShellListView

TShellListView::TShellListView(QWidget *parent, bool listRoot) : QTreeView(parent), FModel(new TShellListModel(this)) {
  // The model goes in before the settings below and before the first listing, which fills it and
  // sizes the header.
  setModel(FModel);
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setUniformRowHeights(true);
  setAllColumnsShowFocus(true);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  // A stretched last column would not keep the width ListFolderItems gives it.
  header()->setStretchLastSection(false);
  header()->setSectionsMovable(false);
  // A start folder that cannot be resolved must not stop the window from being built. FRootFolder
  // is then null, which the methods below check for.
  try {
    ResolveRoot();
    // With listRoot false the folder is resolved but not read. FListed then keeps SetObjectTypes
    // and SetSorted from reading it too early.
    FListed = listRoot;
    if (FListed)
      FolderChanged();
  } catch (const EInvalidPath &) {
  }
}

// Releasing the watcher also clears its handler, so no late change calls ReloadFolder on a list
// that is going away.
TShellListView::~TShellListView() { SetAutoRefresh(false); }

// Accepts the computer folder, a root name or a path. Null means there is no such folder; the
// caller decides whether that is an error.
std::unique_ptr<TShellFolder> TShellListView::MakeRootFolder(const QString &text) const {
  if (text == kMyComputerRoot)
    return std::make_unique<TShellFolder>(kMyComputerRoot, true, kMyComputerCaption);
  QString path = IsRootName(text) ? NamedRootPath(text) : text;
  if (path.isEmpty())
    return nullptr;
  const QFileInfo info(path);
  if (!info.isDir())
    return nullptr;
  // The path is made absolute and tidied, so "/home/a/../b/" becomes "/home/b" and later
  // comparisons by text work.
  return std::make_unique<TShellFolder>(QDir::cleanPath(info.absoluteFilePath()));
}

// The caller sets FOldRoot before FRoot. On failure FRoot goes back to it and FRootFolder is left
// alone, so the list still matches the folder it shows. On success the change is announced before
// the folder is read.
void TShellListView::ResolveRoot() {
  std::unique_ptr<TShellFolder> folder = MakeRootFolder(FRoot);
  if (!folder) {
    // Copied for the message, because the next line overwrites it.
    const QString failed = FRoot;
    FRoot = FOldRoot;
    throw EInvalidPath(QStringLiteral("Fehler beim Festlegen des Pfades: \"%1\"").arg(failed));
  }
  FRootFolder = std::move(folder);
  if (OnChangeFolder)
    OnChangeFolder(FRootFolder->PathName());
}

void TShellListView::SetRoot(const QString &value) {
  // Compares the text as given, not the folder it leads to.
  if (value == FRoot)
    return;
  ChangeRoot(value);
}

// Unlike OpenFolder this checks the path and throws EInvalidPath; FolderChanged is then not
// reached. It also reads the folder again if the path is the present one.
void TShellListView::ChangeRoot(const QString &path) {
  FOldRoot = FRoot;
  FRoot = path;
  ResolveRoot();
  FolderChanged();
}

// The path is taken as it is, so no error is thrown; a folder that has gone is listed as empty.
// The call does nothing while a listing runs or if the folder is already shown.
void TShellListView::OpenFolder(const QString &path) {
  if (FUpdating || (FRootFolder && FRootFolder->PathName() == path))
    return;
  // The computer folder needs the virtual item that MakeRootFolder builds; a plain TShellFolder
  // would look for a directory of that name.
  FRootFolder = path == kMyComputerRoot ? MakeRootFolder(path) : std::make_unique<TShellFolder>(path);
  FOldRoot = FRoot;
  FRoot = path;
  if (OnChangeFolder)
    OnChangeFolder(FRootFolder->PathName());
  FolderChanged();
}

void TShellListView::FolderChanged() {
  if (FUpdating)
    return;
  // Handlers called during the listing may ask for another folder or a reload. This flag turns
  // such calls away, as they would replace the items in use.
  FUpdating = true;
  // Saved first, because switching the refresh off overwrites FAutoRefresh. Switching it back on
  // afterwards makes a new watcher for the folder now shown.
  const bool autoRefresh = FAutoRefresh;
  SetAutoRefresh(false);
  ListFolderItems();
  FUpdating = false;
  SetAutoRefresh(autoRefresh);
}

void TShellListView::ListFolderItems() {
  if (!FRootFolder)
    return;
  FListed = true;
  // The wait cursor only while the list is on screen: a list being prepared (the start-up
  // fills the explorer before its window shows) keeps no one waiting.
  const bool waitCursor = isVisible();
  if (waitCursor)
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  // The items are gathered aside and handed to the model in one go, so the old rows stay valid
  // until Reset.
  std::vector<std::unique_ptr<TShellFolder>> items;
  // OnAddFolder only borrows the item and may refuse it through canAdd; a refused item is freed
  // here.
  const auto keep = [&](std::unique_ptr<TShellFolder> item) {
    bool canAdd = true;
    if (OnAddFolder)
      OnAddFolder(item.get(), canAdd);
    if (canAdd)
      items.push_back(std::move(item));
  };
  if (FRootFolder->IsVirtual()) {
    QList<QStorageInfo> volumes = QStorageInfo::mountedVolumes();
    // The root file system comes first and the others follow by path. The first test applies when
    // exactly one of the two is "/".
    std::stable_sort(volumes.begin(), volumes.end(), [](const QStorageInfo &a, const QStorageInfo &b) {
      if ((a.rootPath() == QLatin1String("/")) != (b.rootPath() == QLatin1String("/")))
        return a.rootPath() == QLatin1String("/");
      return a.rootPath() < b.rootPath();
    });
    if (FObjectTypes & otFolders)
      for (const QStorageInfo &volume : volumes)
        if (volume.isValid() && volume.isReady())
          keep(std::make_unique<TShellFolder>(volume.rootPath()));
  } else {
    // System brings in entries that are neither plain files nor folders, such as sockets and
    // broken links. Which of folders, files and hidden entries appear is up to FObjectTypes.
    QDir::Filters filters = QDir::NoDotAndDotDot | QDir::System;
    if (FObjectTypes & otFolders)
      filters |= QDir::Dirs;
    if (FObjectTypes & otNonFolders)
      filters |= QDir::Files;
    if (FObjectTypes & otHidden)
      filters |= QDir::Hidden;
    // Left unsorted because the model sorts afterwards if FSorted is set.
    const QFileInfoList entries = QDir(FRootFolder->PathName()).entryInfoList(filters, QDir::Unsorted);
    items.reserve(static_cast<size_t>(entries.size()));
    for (const QFileInfo &entry : entries)
      keep(std::make_unique<TShellFolder>(entry));
  }
  // Must run before Reset: it reads the widths and captions of the columns still on show, which
  // the new ones then replace.
  BuildColumns();
  QStringList captions;
  std::vector<Qt::Alignment> alignments;
  if (FRootFolder->IsVirtual()) {
    captions << ShellColumnCaptions().first();
    alignments.push_back(Qt::AlignLeft);
  } else {
    captions = ShellColumnCaptions();
    alignments = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignLeft, Qt::AlignLeft};
  }
  FModel->Reset(std::move(items), captions, alignments);
  // An OnSort handler replaces the default order and has to sort by itself, through SortItems.
  if (FSorted) {
    if (OnSort)
      OnSort(this);
    else
      FModel->Sort(DefaultFolderCompare);
  }
  // Widths: a remembered width counts only above a quarter of the default.
  static const int kChars[] = {25, 10, 10, 14};
  // Widths are counted in characters. If X is 8 pixels wide, the name column gets 25 * 8 = 200,
  // and a remembered width counts from 51 pixels on.
  const int x = fontMetrics().horizontalAdvance(QLatin1Char('X'));
  FDefaultWidths.clear();
  for (int column = 0; column < captions.size(); ++column) {
    const int defaultWidth = kChars[column] * x;
    FDefaultWidths.push_back(defaultWidth);
    int width = defaultWidth;
    for (const QString &line : ColumnWidths)
      if (line.section(QLatin1Char('='), 0, 0) == ShellColumnIds().at(column)) {
        // Text that is no number reads as 0 and leaves the default in place. So does a column that
        // was hidden when saved, as its width is 0.
        const int stored = line.section(QLatin1Char('='), 1).toInt();
        if (stored > defaultWidth / 4)
          width = stored;
      }
    header()->resizeSection(column, width);
  }
  // Applied again because the number of columns may have changed, and outside the report view the
  // new detail columns have to be hidden.
  SetViewStyle(FViewStyle);
  if (waitCursor)
    QGuiApplication::restoreOverrideCursor();
}

// KeepColumnWidths works once: it saves widths put into ColumnWidths from outside from being
// overwritten by the next listing. After that the widths on screen are remembered again.
void TShellListView::BuildColumns() {
  if (KeepColumnWidths) {
    KeepColumnWidths = false;
    return;
  }
  ColumnWidths.clear();
  for (int column = 0; column < FModel->Captions().size(); ++column)
    ColumnWidths << ShellColumnIds().at(column) + QLatin1Char('=') + QString::number(header()->sectionSize(column));
}

int TShellListView::DefaultColumnWidth(int column) const {
  return column >= 0 && static_cast<size_t>(column) < FDefaultWidths.size() ? FDefaultWidths[static_cast<size_t>(column)]
                                                                            : 0;
}

void TShellListView::SortItems(const std::function<int(const TShellFolder &, const TShellFolder &)> &compare) {
  FModel->Sort(compare);
}

void TShellListView::ReloadFolder() {
  if (!FRootFolder || FUpdating)
    return;
  // Selection and current item are noted by path, before the items they point to are destroyed.
  const int selected = SelectedIndex();
  const QString current = selected >= 0 ? GetFolder(selected)->PathName() : QString();
  QStringList chosen;
  for (int row : SelectedRows())
    chosen << GetFolder(row)->PathName();
  clearSelection();
  const QString path = FRootFolder->PathName();
  // Without a current folder OpenFolder no longer sees the same path and reads it again. The path
  // was copied above because the folder object goes here.
  FRootFolder.reset();
  // The same folder again is no change of folder: the explorer's history
  // would otherwise lose its oldest entry at every refresh.
  auto announce = std::exchange(OnChangeFolder, nullptr);
  // The destructor puts the handler back on leaving the function, even by an exception.
  struct TRestore {
    TShellListView &List;
    decltype(OnChangeFolder) &Announce;
    ~TRestore() { List.OnChangeFolder = std::move(Announce); }
  } restore{*this, announce};
  OpenFolder(path);
  // Entries that came or went shift the rows; a move or delete waiting on its
  // question must still take the items the user chose, so they are found by path.
  bool kept = false;
  // If rows 2 and 5 were chosen and a new file sorts in at the top, the same paths are now found
  // and selected at rows 3 and 6.
  for (int row = 0; row < ItemCount(); ++row) {
    const QString item = GetFolder(row)->PathName();
    if (!chosen.contains(item))
      continue;
    const QModelIndex index = FModel->index(row, 0);
    selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // NoUpdate moves the current row without replacing the selection built up so far.
    if (item == current)
      selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    kept = true;
  }
  // A renamed item is no longer there: the selection stays on its row.
  if (!kept && selected >= 0 && selected < ItemCount())
    SelectIndex(selected);
}

void TShellListView::GoUp() {
  if (!FRootFolder || FRootFolder->IsVirtual()) {
    // The computer folder lies directly on the desktop: no way further up.
    if (Beep)
      Beep();
    return;
  }
  const QString path = FRootFolder->PathName();
  // The way up from "/" leads to the computer folder, and from there the next call beeps.
  // Otherwise "/home/a" leads to "/home".
  if (path == QLatin1String("/")) {
    OpenFolder(kMyComputerRoot);
    return;
  }
  OpenFolder(QFileInfo(path).absolutePath());
}

TShellFolder *TShellListView::GetFolder(int index) const { return FModel->Item(index); }

// The current row counts only if it is selected; otherwise the topmost selected row is taken. -1
// means nothing is selected, and GetFolder turns that into null.
int TShellListView::SelectedIndex() const {
  const QModelIndex current = currentIndex();
  if (current.isValid() && selectionModel()->isRowSelected(current.row(), QModelIndex()))
    return current.row();
  const QList<int> rows = SelectedRows();
  return rows.isEmpty() ? -1 : rows.first();
}

TShellFolder *TShellListView::SelectedFolder() const { return GetFolder(SelectedIndex()); }

QList<int> TShellListView::SelectedRows() const {
  QList<int> rows;
  for (const QModelIndex &index : selectionModel()->selectedRows())
    rows << index.row();
  // The selection model returns rows in no particular order, while callers rely on the first being
  // the topmost.
  std::sort(rows.begin(), rows.end());
  return rows;
}

void TShellListView::SelectIndex(int index) {
  if (index < 0 || index >= ItemCount())
    return;
  const QModelIndex row = FModel->index(index, 0);
  selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  scrollTo(row);
}

void TShellListView::SetAutoRefresh(bool value) {
  FAutoRefresh = value;
  // The old watcher goes even when the refresh stays on, since it belongs to one folder. Release
  // is used and not delete because this can run inside the watcher's own handler, by way of
  // ReloadFolder.
  if (FWatcher) {
    FWatcher->Release();
    FWatcher = nullptr;
  }
  // The computer folder has no directory to watch. FAutoRefresh keeps its value, so the next real
  // folder gets a watcher.
  if (!value || !FRootFolder || FRootFolder->IsVirtual())
    return;
  FWatcher = new TShellChangeNotifier(this);
  FWatcher->SetWatchSubTree(false);
  FWatcher->SetRoot(FRootFolder->PathName());
  // Set last, because assigning the handler starts the watch; the calls above would otherwise each
  // restart it.
  FWatcher->SetOnChange([this] { ReloadFolder(); });
}

void TShellListView::SetObjectTypes(TShellObjectTypes value) {
  FObjectTypes = value;
  if (FListed)
    FolderChanged();
}

void TShellListView::SetSorted(bool value) {
  if (value == FSorted)
    return;
  FSorted = value;
  if (FListed)
    FolderChanged();
}

void TShellListView::SetViewStyle(TViewStyle value) {
  FViewStyle = value;
  // Without an icon mode of its own, the list shows names only outside the report view.
  const bool report = value == TViewStyle::vsReport;
  setHeaderHidden(!report);
  // Starts at 1, so the names stay visible in all styles.
  for (int column = 1; column < FModel->columnCount(); ++column)
    setColumnHidden(column, !report);
  const int size = value == TViewStyle::vsIcon ? 32 : 16;
  setIconSize(QSize(size, size));
}

void TShellListView::OpenItem(int row) {
  TShellFolder *item = GetFolder(row);
  if (!item)
    return;
  // OpenFolder replaces the items, so item must not be used after it.
  if (item->IsFolderEntry())
    OpenFolder(item->PathName());
  else if (OnOpenFile)
    OnOpenFile(item->PathName());
}

// A blank name or a missing handler drops the request. The handler gets a copy it may change; that
// change is not used here.
void TShellListView::RenameRow(int row, const QString &text) {
  if (!GetFolder(row) || text.trimmed().isEmpty() || !OnRenameItem)
    return;
  QString newName = text;
  OnRenameItem(row, newName);
}

void TShellListView::keyPressEvent(QKeyEvent *event) {
  // The owner's handler comes first and can take any key away from the navigation below.
  if (OnKeyDown && OnKeyDown(event)) {
    event->accept();
    return;
  }
  if (AutoNavigate && state() != QAbstractItemView::EditingState) {
    switch (event->key()) {
    case Qt::Key_Backspace:
      GoUp();
      event->accept();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (event->modifiers() & Qt::AltModifier) {
        if (TShellFolder *item = SelectedFolder(); item && !item->IsVirtual())
          ShowFileProperties(this, item->PathName());
      } else {
        // With nothing selected this passes -1, which OpenItem ignores.
        OpenItem(SelectedIndex());
      }
      event->accept();
      return;
    case Qt::Key_F5:
      ReloadFolder();
      event->accept();
      return;
    default:
      break;
    }
  }
  QTreeView::keyPressEvent(event);
}

void TShellListView::mouseDoubleClickEvent(QMouseEvent *event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  if (AutoNavigate && index.isValid()) {
    // The clicked row becomes the only selected one, so handlers that go by the selection see the
    // row being opened.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    OpenItem(index.row());
  }
  // The tree view's own handler is not called, so the signal has to be sent from here.
  Q_EMIT doubleClicked(index);
  event->accept();
}

void TShellListView::focusInEvent(QFocusEvent *event) {
  QTreeView::focusInEvent(event);
  if (OnEnter)
    OnEnter();
}

bool TShellListView::viewportEvent(QEvent *event) {
  if (event->type() == QEvent::ToolTip && OnInfoTip) {
    auto *help = static_cast<QHelpEvent *>(event);
    // The handler gets -1 over empty space and may still give a tip there. An empty text hides a
    // tip left from another row.
    const QModelIndex index = indexAt(help->pos());
    const QString tip = OnInfoTip(index.isValid() ? index.row() : -1);
    if (tip.isEmpty())
      QToolTip::hideText();
    else
      QToolTip::showText(help->globalPos(), tip, viewport());
    // Reported as handled, so that the view does not go on to show a tip of its own.
    return true;
  }
  return QTreeView::viewportEvent(event);
}

// A drag names its source list in its data, because a drop event made by a
// program (or coming from another window) has no source object.
TShellListView *TShellListView::DragSource(const QDropEvent *event) const {
  if (auto *list = dynamic_cast<TShellListView *>(event->source()))
    return list;
  const QMimeData *data = event->mimeData();
  if (!data || !data->hasFormat(kShellListMimeType))
    return nullptr;
  const QString name = QString::fromUtf8(data->data(kShellListMimeType));
  if (name.isEmpty())
    return nullptr;
  // The list itself is tested first, as findChild searches only below the window and would miss a
  // list that is itself the window.
  if (objectName() == name)
    return const_cast<TShellListView *>(this);
  return window()->findChild<TShellListView *>(name);
}

// Entering is judged by the same test as moving, so the first answer already depends on the point.
void TShellListView::dragEnterEvent(QDragEnterEvent *event) { dragMoveEvent(event); }

void TShellListView::dragMoveEvent(QDragMoveEvent *event) {
  const QPoint point = event->position().toPoint();
  // Without a handler nothing can be dropped here. The source is null for a drag that comes from
  // no known list, and the handler decides about that too.
  if (!OnDragOver || !OnDragOver(DragSource(event), point)) {
    event->ignore();
    return;
  }
  // The cursor tells copy (Ctrl) from move.
  event->setDropAction(event->modifiers() & Qt::ControlModifier ? Qt::CopyAction : Qt::MoveAction);
  // Near the edges the list scrolls: with a viewport 300 pixels high, that is for y below 15 or
  // above 285.
  event->accept();
  if (point.y() < 15 || point.y() > viewport()->height() - 15)
    startAutoScroll();
}

void TShellListView::dropEvent(QDropEvent *event) {
  const QPoint point = event->position().toPoint();
  TShellListView *source = DragSource(event);
  // Asked again at the drop, because the point or the list may have changed since the last move.
  if (!OnDragOver || !OnDragDrop || !OnDragOver(source, point)) {
    event->ignore();
    return;
  }
  event->setDropAction(event->modifiers() & Qt::ControlModifier ? Qt::CopyAction : Qt::MoveAction);
  event->accept();
  // The keys held at the drop are passed on, so the handler can make the same choice between copy
  // and move.
  OnDragDrop(source, point, event->modifiers());
}
