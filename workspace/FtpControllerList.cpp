// The FTP list: listing a remote folder into rows, the folder history, sorting, refresh and up.
#include "workspace/FtpController.h"

#include "platform/ftp/FtpClient.h"
#include "platform/ui/MessageBox.h"
#include "services/FrameHost.h"
#include "workspace/ExplorerController.h"
#include "workspace/FtpEntry.h"

#include <QComboBox>
#include <QDockWidget>
#include <QHash>
#include <QHeaderView>
#include <QMainWindow>
#include <QMimeDatabase>
#include <QTreeWidget>

#include <algorithm>

namespace {

// Moves the session to a remote folder and turns the server's listing into sorted rows.
// DoExplorerFTPChangeDir changes the folder, asks for its real path, records that in
// FFtpCurrentDir and the folder box, clears the old rows and passes the new items to FillFtpList.
// FFtpListBusy is set meanwhile, which keeps out commands that ask FtpCommandsFree. Refusals are
// shown and the listing goes on; other errors pass to the caller, so a command is run through
// RunFtpCommand or catches them itself.
struct TFtpTypeInfo {
  QIcon Icon;
  QString TypeName;
};

// Icons and type names by extension (a folder has the key "/"); listings repeat few extensions.
const TFtpTypeInfo &FtpTypeInfo(const QString &name, bool folder, const TImageList &images) {
  static QHash<QString, TFtpTypeInfo> cache;
  // "Photo.JPG" gives ".jpg" and "README" gives "readme". The leading dot keeps a file named jpg
  // apart from the extension .jpg.
  const QString key = folder ? QStringLiteral("/") : name.section(QLatin1Char('.'), -1).toLower().prepend(
                                                         name.contains(QLatin1Char('.')) ? QStringLiteral(".") : QString());
  auto found = cache.find(key);
  if (found != cache.end())
    return *found;
  static const QMimeDatabase mimes;
  // MatchExtension judges by the name alone, so the remote file need not exist on this machine.
  const QMimeType type = folder ? mimes.mimeTypeForName(QStringLiteral("inode/directory"))
                                : mimes.mimeTypeForFile(QStringLiteral("x") + key, QMimeDatabase::MatchExtension);
  TFtpTypeInfo info;
  info.TypeName = type.comment();
  // The type's own icon is tried before the generic one, and the first that the theme has is kept.
  for (const QString &iconName : {type.iconName(), type.genericIconName()})
    if (info.Icon.isNull() && !iconName.isEmpty() && QIcon::hasThemeIcon(iconName))
      info.Icon = QIcon::fromTheme(iconName);
  if (info.Icon.isNull())
    info.Icon = images.Icon(folder ? MainImage::Folder : MainImage::Generic);
  // The reference points into the cache. Use it before the next lookup, which may insert an entry
  // and move the others.
  return *cache.insert(key, info);
}

}  // namespace

// Clearing deletes the rows, so pointers to them end here.
void TFtpController::ClearFtpList() { FExplorer.listViewExplorerFTP->clear(); }

QString TFtpController::FtpServerFolder() {
  // Connection errors are swallowed here too. Passed to DoExplorerFTPChangeDir, the empty result
  // means "/".
  try {
    return idFTP->Pwd();
  } catch (const EFtpError &) {
    return QString();
  }
}

void TFtpController::ShowFtpRefusal(const EFtpError &error) {
  ShowMessageBox(FFrame.FrameWindow(),
                 FFrame.GetString(QStringLiteral("FTPErrorRefused"),
                           QStringLiteral("Der FTP-Server hat den Befehl abgelehnt:$line_break$%s"))
                     .replace(QLatin1String("%s"), error.Message()),
                 FFrame.GetString(QStringLiteral("TitleWarning"), QStringLiteral("Warnung")), MB_OK | MB_ICONWARNING);
}

bool TFtpController::DoExplorerFTPChangeDir(QString folder) {
  bool result = true;
  const bool shown = FExplorer.Panel()->isVisible() && FExplorer.listViewExplorerFTP->isVisible();
  // True only for the call that takes the lock. If it is already set, its holder decides when to
  // sort and repaint.
  const bool locked = shown && !FFtpListUpdateLock;
  if (locked) {
    FFtpListUpdateLock = true;
    FExplorer.listViewExplorerFTP->setUpdatesEnabled(false);
  }
  FFtpListBusy = true;
  const auto finish = [&] {
    FFtpListBusy = false;
    if (locked) {
      FFtpListUpdateLock = false;
      // Sorted before repainting resumes, so the order by name from FillFtpList does not flash up
      // first.
      SortFtpList();
      FExplorer.listViewExplorerFTP->setUpdatesEnabled(true);
    }
  };
  try {
    if (folder.trimmed().isEmpty())
      folder = QStringLiteral("/");
    try {
      idFTP->ChangeDir(folder);
    } catch (const EFtpError &error) {
      if (error.Kind() != EFtpError::Reply)
        throw;
      ShowMessageBox(FFrame.FrameWindow(),
                     FFrame.GetString(QStringLiteral("FTPErrorChangeDir"),
                               QStringLiteral("Der Verzeichniswechsel ist fehlgeschlagen!$line_break$Das angegebene "
                                              "Verzeichnis existiert nicht.")),
                     FFrame.GetString(QStringLiteral("TitleWarning"), QStringLiteral("Warnung")), MB_OK | MB_ICONWARNING);
      // The refused change left the server where it was, so the code goes on and lists that
      // folder; only the result tells the caller.
      result = false;
    }
    idFTP->SetTransferType(TFtpTransferType::Ascii);
    const QString reported = FtpServerFolder();
    if (!reported.isEmpty())
      folder = reported;
    FFtpCurrentDir = folder;
    AddToFtpFolderHistory(folder);
    // Cleared before the request, so a refused listing shows an empty list and not the rows of the
    // previous folder.
    ClearFtpList();
    QList<TFtpListItem> items;
    try {
      // The option asks the server to include names that begin with a dot, such as .htaccess.
      items = idFTP->ListItems(QStringLiteral("-a"));
    } catch (const EFtpError &error) {
      if (error.Kind() != EFtpError::Reply)
        throw;
      ShowFtpRefusal(error);
    }
    FillFtpList(items);
  } catch (...) {
    // Needed on the error path as well: with FFtpListBusy left set, FtpCommandsFree would refuse
    // every later command.
    finish();
    throw;
  }
  finish();
  return result;
}

void TFtpController::AddToFtpFolderHistory(const QString &folder) {
  QComboBox *box = FExplorer.barExplorerRightDrivesFTPComboBox;
  // MatchFixedString alone ignores case, but /Img and /img can be two folders on the server.
  if (box->findText(folder, Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0)
    box->addItem(folder);
  // The oldest entry goes first. A new folder stands at the end, so the eleventh one pushes out
  // the first and stays itself.
  while (box->count() > 10)
    box->removeItem(0);
  // Looked up again, because removing entries shifts the positions.
  box->setCurrentIndex(box->findText(folder, Qt::MatchFixedString | Qt::MatchCaseSensitive));
  box->setEditText(folder);
}

void TFtpController::FillFtpList(const QList<TFtpListItem> &items) {
  QList<TFtpListRow *> rows;
  rows.reserve(items.size());
  for (const TFtpListItem &item : items) {
    const bool dots = item.Name == QLatin1String(".") || item.Name == QLatin1String("..");
    // Entries that are neither folder nor file get no row, and neither do "." and "..", so a
    // recursive delete cannot climb out through them.
    if ((item.ItemType == TFtpListItem::Folder && !dots) || item.ItemType == TFtpListItem::File)
      rows << new TFtpListRow(FtpEntryFromItem(item));
  }
  // Folders first, each kind in natural order of the names.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const TFtpListRow *a, const TFtpListRow *b) { return CompareFtpRows(*a, *b, 0, false) < 0; });
  const QLocale locale;
  for (TFtpListRow *row : rows) {
    const TFTPEntry &entry = row->Entry;
    const bool folder = row->IsFolder();
    const TFtpTypeInfo &info = FtpTypeInfo(entry.Name, folder, FImages);
    row->setIcon(0, info.Icon);
    row->setText(0, entry.Name);
    row->setText(1, folder ? QString() : FtpSizeText(entry.Size));
    row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    row->setText(2, info.TypeName);
    row->setText(3, locale.toString(entry.ModifiedDate, QLocale::ShortFormat));
    row->setText(4, entry.GroupName);
    row->setText(5, entry.OwnerName);
    row->setText(6, entry.Attributes);
    row->setTextAlignment(6, Qt::AlignRight | Qt::AlignVCenter);
  }
  // The rows belong to the list from here on.
  FExplorer.listViewExplorerFTP->addTopLevelItems(QList<QTreeWidgetItem *>(rows.begin(), rows.end()));
}

void TFtpController::SortFtpList() {
  QTreeWidget *list = FExplorer.listViewExplorerFTP;
  QList<TFtpListRow *> rows;
  rows.reserve(list->topLevelItemCount());
  QTreeWidgetItem *current = list->currentItem();
  // Taking a row does not delete it, so the current row's pointer stays valid for the end of the
  // method.
  while (list->topLevelItemCount() > 0)
    rows << static_cast<TFtpListRow *>(list->takeTopLevelItem(list->topLevelItemCount() - 1));
  // Brings back the order shown before, so that the stable sort leaves equal rows as they stood.
  std::reverse(rows.begin(), rows.end());
  const int column = FExplorer.FFtpSortColumn;
  const bool descending = FExplorer.FFtpSortDescending != 0;
  std::stable_sort(rows.begin(), rows.end(), [&](const TFtpListRow *a, const TFtpListRow *b) {
    return CompareFtpRows(*a, *b, column, descending) < 0;
  });
  list->addTopLevelItems(QList<QTreeWidgetItem *>(rows.begin(), rows.end()));
  if (current)
    list->setCurrentItem(current);
}

void TFtpController::listViewExplorerFTPColumnClick(int column) {
  FExplorer.FFtpSortColumn = column;
  // One direction serves all columns, and each click flips it, on whichever column.
  FExplorer.FFtpSortDescending = FExplorer.FFtpSortDescending ? 0 : 1;
  SortFtpList();
}

bool TFtpController::FtpCommandsFree() const { return !FFtpListBusy && !FFtpTransferBusy; }

void TFtpController::ExplorerFTPRefresh() {
  if (!FtpCommandsFree() || !EnsureFtpConnected())
    return;
  // Asks the server for its folder instead of relying on FFtpCurrentDir.
  RunFtpCommand([this] { DoExplorerFTPChangeDir(FtpServerFolder()); });
}

void TFtpController::RunFtpCommand(const std::function<void()> &command) {
  // Commands start from Qt signals and key events, and an exception must not escape through Qt's
  // event loop.
  try {
    command();
  } catch (const EFtpError &error) {
    // A lost connection already reset the pane through the disconnect event; a refusal is told.
    if (error.Kind() == EFtpError::Reply)
      ShowFtpRefusal(error);
  }
}
