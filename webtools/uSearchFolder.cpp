// The search folder dialog and the folder listing.
#include "webtools/uSearchFolder.h"

#include "platform/shell/DirEntries.h"
#include "platform/ui/ModalRunner.h"
#include "services/widgets/hvDialogButtons.h"
#include "services/FileHelpers.h"

#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unordered_set>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Lets the user choose a folder and tick its first-level sub-folders, lists the files below it and
// reads them for a search. A change of the folder text, typed or set by a source button, ends in
// comboBoxChange, which rebuilds the tick list and drops the project flag. Prepare belongs before
// showing the dialog; afterwards ChosenSubfolders gives the paths in the form CollectFolderFiles
// compares them with, and both build on WithTrailingSlash for that. TSearchFileReader then reuses
// one buffer from file to file, so its bytes hold until its next Read.
QString WithTrailingSlash(const QString &folder) {
  QString path = folder;
  // Stopping at one character keeps the root: "/" stays "/", and "/a//" becomes "/a/". An empty
  // text comes out as "/" as well, so it must be caught before the call wherever the root is not
  // meant.
  while (path.size() > 1 && (path.endsWith(u'/') || path.endsWith(u'\\')))
    path.chop(1);
  return path.endsWith(u'/') ? path : path + u'/';
}

bool ExtensionListed(const QString &fileName, const QStringList &extensions) {
  // The folders are cut off first, or a dot in one of them would count: "/a.d/README" would give
  // "d/README" instead of no extension.
  const QStringView name = QStringView(fileName).mid(fileName.lastIndexOf(u'/') + 1);
  // "x.tar.GZ" gives "GZ" and passes for a line "gz"; "name." gives an empty extension, which
  // matches an empty line just as a name without a dot does.
  const qsizetype dot = name.lastIndexOf(u'.');
  const QStringView extension = dot < 0 ? QStringView() : name.mid(dot + 1);
  for (const QString &line : extensions)
    if (QStringView(line).compare(extension, Qt::CaseInsensitive) == 0)
      return true;
  return false;
}

namespace {

struct TFolderIdentityHash {
  // Inode numbers repeat across file systems, so the device is mixed into the high bits. A
  // collision costs time but no folder, since the set still compares the identities themselves.
  size_t operator()(const TFolderIdentity &id) const noexcept { return std::hash<unsigned long long>()(id.Inode ^ (id.Device << 40)); }
};
using TEnteredFolders = std::unordered_set<TFolderIdentity, TFolderIdentityHash>;

// The kinds come from the directory read; only links and file systems without entry types cost a
// look at the file.
bool CollectFolder(const QString &folder, int depth, const TFolderListing &listing, TEnteredFolders &entered,
                   QStringList &files) {
  TFolderIdentity identity;
  // A folder that cannot be identified or was entered before is passed over and counts as done, so
  // the caller goes on with its siblings. Without the set, a link to a parent folder would lead
  // round in circles.
  if (!FolderIdentity(folder, identity) || !entered.insert(identity).second)
    return true;
  // The switch and the ticks matter at the top level; once a ticked sub-folder is entered,
  // everything below it is followed.
  const bool subDirs = depth == 0 ? listing.SubDirs : true;
  bool whole = true;
  ReadDirEntries(folder, [&](const TDirEntry &entry) {
    if (listing.Cancelled && listing.Cancelled()) {
      // Returning false ends just this folder's read; the flag carries the cancel out to the
      // levels above.
      whole = false;
      return false;
    }
    if (entry.Hidden() || entry.Kind == TDirEntryKind::Other)
      return true;
    const QString path = DirEntryPath(folder, entry);
    if (entry.Kind == TDirEntryKind::Folder) {
      if (!subDirs)
        return true;
      // Must be spelled exactly as ChosenSubfolders spells it, for the test below compares whole
      // strings: a ticked "src" under "/p/" is "/p/src/" in both.
      const QString sub = path + u'/';
      if (depth == 0 && !listing.ChosenSubfolders.contains(sub))
        return true;
      // A cancel further down comes back as false and ends the read here too, so the recursion
      // unwinds without looking at more entries.
      whole = CollectFolder(sub, depth + 1, listing, entered, files);
      return whole;
    }
    if (listing.AllFiles || ExtensionListed(path, listing.Extensions))
      files.append(path);
    return true;
  });
  return whole;
}

}  // namespace

// The set of entered folders lasts for one call, so a second call lists the same folder again.
// Files found before a cancel stay in the list.
bool CollectFolderFiles(const QString &folder, const TFolderListing &listing, QStringList &files) {
  TEnteredFolders entered;
  return CollectFolder(WithTrailingSlash(folder), 0, listing, entered, files);
}

TformSearchFolder::TformSearchFolder(QWidget *parent, const TSearchFolderSources &sources)
    : QDialog(parent), FSources(sources) {
  setObjectName(QStringLiteral("formSearchFolder"));
  setWindowTitle(QStringLiteral("Ordner auswählen"));
  const auto button = [this](QPushButton *&field, const char *name, const QString &caption) {
    field = new QPushButton(caption, this);
    field->setObjectName(QLatin1String(name));
  };
  auto *label = new QLabel(QStringLiteral("Ordner:"), this);
  comboBox = new QComboBox(this);
  comboBox->setObjectName(QStringLiteral("comboBox"));
  comboBox->setEditable(true);
  // Keeps Enter from adding the typed text as an item; the history grows through RememberFolder
  // instead.
  comboBox->setInsertPolicy(QComboBox::NoInsert);
  label->setBuddy(comboBox);
  button(buttonSetFile, "buttonSetFile", QStringLiteral("Aktuelle Datei"));
  button(buttonSetExplorer, "buttonSetExplorer", QStringLiteral("Explorer"));
  button(buttonSetProject, "buttonSetProject", QStringLiteral("Projekt"));
  button(buttonSetFavorites, "buttonSetFavorites", QStringLiteral("Favoriten"));
  button(buttonFolder, "buttonFolder", QStringLiteral("..."));
  buttonFolder->setToolTip(QStringLiteral("Verzeichnis wählen"));
  popupFavorites = new QMenu(this);
  popupFavorites->setObjectName(QStringLiteral("popupFavorites"));
  groupBoxSubfolders = new QGroupBox(QStringLiteral("Unterordner für Suche auswählen"), this);
  groupBoxSubfolders->setObjectName(QStringLiteral("groupBoxSubfolders"));
  listBox = new QListWidget(groupBoxSubfolders);
  listBox->setObjectName(QStringLiteral("listBox"));
  button(buttonAll, "buttonAll", QStringLiteral("Alle &mark."));
  button(buttonNone, "buttonNone", QStringLiteral("&Keine mark."));
  auto *subLayout = new QVBoxLayout(groupBoxSubfolders);
  subLayout->addWidget(listBox, 1);
  auto *subButtons = new QHBoxLayout;
  subButtons->addWidget(buttonAll);
  subButtons->addWidget(buttonNone);
  subButtons->addStretch();
  subLayout->addLayout(subButtons);

  auto *folderRow = new QHBoxLayout;
  folderRow->addWidget(label);
  folderRow->addWidget(comboBox, 1);
  folderRow->addWidget(buttonFolder);
  auto *takeRow = new QHBoxLayout;
  for (QPushButton *take : {buttonSetFile, buttonSetExplorer, buttonSetProject, buttonSetFavorites})
    takeRow->addWidget(take);
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(folderRow);
  layout->addLayout(takeRow);
  layout->addWidget(groupBoxSubfolders, 1);
  layout->addStretch();
  layout->addLayout(OkCancelRow(this, buttonOk, buttonCancel));

  connect(buttonFolder, &QPushButton::clicked, this, &TformSearchFolder::buttonFolderClick);
  connect(buttonSetFile, &QPushButton::clicked, this, &TformSearchFolder::buttonSetFileClick);
  connect(buttonSetExplorer, &QPushButton::clicked, this, &TformSearchFolder::buttonSetExplorerClick);
  connect(buttonSetProject, &QPushButton::clicked, this, &TformSearchFolder::buttonSetProjectClick);
  connect(buttonSetFavorites, &QPushButton::clicked, this, &TformSearchFolder::buttonSetFavoritesClick);
  connect(buttonAll, &QPushButton::clicked, this, &TformSearchFolder::buttonAllClick);
  connect(buttonNone, &QPushButton::clicked, this, &TformSearchFolder::buttonNoneClick);
  // Connected last, so nothing done while the dialog is built reaches comboBoxChange.
  connect(comboBox, &QComboBox::editTextChanged, this, &TformSearchFolder::comboBoxChange);
  resize(460, 388);
}

void TformSearchFolder::Prepare(const QString &folder, bool subDirs) {
  comboBox->clear();
  // Filling the empty box selects its first entry and so already changes the text; the folder
  // asked for must therefore be set last.
  comboBox->addItems(FHistory);
  for (QWidget *part : {static_cast<QWidget *>(listBox), static_cast<QWidget *>(groupBoxSubfolders),
                        static_cast<QWidget *>(buttonAll), static_cast<QWidget *>(buttonNone)})
    part->setEnabled(subDirs);
  groupBoxSubfolders->setVisible(subDirs);
  setFixedHeight(subDirs ? 388 : 204);
  SetFolderText(folder);
}

void TformSearchFolder::RememberFolder(const QString &folder) {
  if (!FHistory.contains(folder))
    FHistory.prepend(folder);
}

// With sub-folders switched off the hidden list is still filled and ticked, so this still returns
// paths; the listing ignores them when its SubDirs is false.
QStringList TformSearchFolder::ChosenSubfolders() const {
  QStringList chosen;
  const QString folder = WithTrailingSlash(comboBox->currentText().trimmed());
  for (int i = 0; i < listBox->count(); ++i)
    if (listBox->item(i)->checkState() == Qt::Checked)
      chosen << folder + listBox->item(i)->text() + u'/';
  return chosen;
}

// Ask before the dialog is prepared or shown again, as both end in comboBoxChange, which clears
// the flag.
QStringList TformSearchFolder::ProjectFilesChosen(bool allFiles, const QStringList &extensions) const {
  QStringList files;
  if (FProjectChosen && FSources.ProjectFiles)
    for (const QString &file : FSources.ProjectFiles())
      if (allFiles || ExtensionListed(file, extensions))
        files << file;
  return files;
}

// The sources are asked anew at each showing, since the active document or project may have
// changed. A button stays disabled while its source is unset or empty, and the click handlers rely
// on that: they would turn an empty answer into "/".
void TformSearchFolder::showEvent(QShowEvent *event) {
  const auto folderExists = [](const QString &folder) { return !folder.isEmpty() && QFileInfo(folder).isDir(); };
  buttonSetFile->setEnabled(FSources.ActiveDocumentFolder && folderExists(FSources.ActiveDocumentFolder()));
  buttonSetExplorer->setEnabled(FSources.ExplorerFolder && !FSources.ExplorerFolder().isEmpty());
  buttonSetProject->setEnabled(FSources.ProjectFilesDir && !FSources.ProjectFilesDir().isEmpty());
  buttonSetFavorites->setEnabled(FSources.FavoriteFolders && !FSources.FavoriteFolders().isEmpty());
  // Sub-folders may have come or gone since the last showing, so the list is read again, with
  // every entry ticked.
  comboBoxChange();
  QDialog::showEvent(event);
}

void TformSearchFolder::SetFolderText(const QString &folder) {
  // Setting the same text emits no change signal, so the refresh is called directly; otherwise the
  // old ticks and the project flag would survive.
  if (comboBox->currentText() == folder)
    comboBoxChange();
  else
    comboBox->setEditText(folder);
}

void TformSearchFolder::buttonFolderClick() {
  const QString folder = AskFolder(this, QStringLiteral("Verzeichnis wählen:"), comboBox->currentText());
  // An empty answer leaves the present folder text as it is.
  if (!folder.isEmpty())
    SetFolderText(WithTrailingSlash(folder));
}

void TformSearchFolder::buttonSetFileClick() {
  if (FSources.ActiveDocumentFolder)
    SetFolderText(WithTrailingSlash(FSources.ActiveDocumentFolder()));
}

void TformSearchFolder::buttonSetExplorerClick() {
  if (FSources.ExplorerFolder)
    SetFolderText(WithTrailingSlash(FSources.ExplorerFolder()));
}

void TformSearchFolder::buttonSetProjectClick() {
  if (!FSources.ProjectFilesDir)
    return;
  SetFolderText(WithTrailingSlash(FSources.ProjectFilesDir()));
  // Must follow SetFolderText, whose route through comboBoxChange resets the flag.
  FProjectChosen = true;
}

void TformSearchFolder::buttonSetFavoritesClick() {
  // The menu is rebuilt at each click so that it shows the present favourites. Each action holds
  // its own copy of the folder, because popup returns before an entry is chosen.
  popupFavorites->clear();
  if (FSources.FavoriteFolders)
    for (const QString &folder : FSources.FavoriteFolders())
      popupFavorites->addAction(folder, this, [this, folder] { SetFolderText(WithTrailingSlash(folder)); });
  popupFavorites->popup(buttonSetFavorites->mapToGlobal(QPoint(0, buttonSetFavorites->height())));
}

void TformSearchFolder::buttonAllClick() {
  for (int i = 0; i < listBox->count(); ++i)
    listBox->item(i)->setCheckState(Qt::Checked);
}

void TformSearchFolder::buttonNoneClick() {
  for (int i = 0; i < listBox->count(); ++i)
    listBox->item(i)->setCheckState(Qt::Unchecked);
}

void TformSearchFolder::comboBoxChange() {
  listBox->clear();
  FProjectChosen = false;
  const QString folder = WithTrailingSlash(comboBox->currentText().trimmed());
  // The text itself is tested for being empty, since the folder made from it would be "/" and the
  // root's sub-folders would be listed.
  if (!comboBox->currentText().trimmed().isEmpty() && QFileInfo(folder).isDir())
    FillSubfolderCheckList(folder);
}

void TformSearchFolder::FillSubfolderCheckList(const QString &folder) {
  QDirIterator it(folder, QDir::Dirs | QDir::NoDotAndDotDot);
  while (it.hasNext()) {
    it.next();
    if (it.fileName().startsWith(u'.'))
      continue;
    // Passing the list box as parent appends the item and hands over its ownership, so clearing
    // the list deletes it.
    auto *item = new QListWidgetItem(it.fileName(), listBox);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
  }
}

std::function<bool(const QString &)> SearchFolderReadFault;

bool SearchFileLocked(const QString &fileName) {
  return (SearchFolderReadFault && SearchFolderReadFault(fileName)) || IsFileLockedForReading(fileName);
}

namespace {

// A read interrupted by a signal is repeated. The result is the byte count, 0 at the end of the
// file, or negative on an error.
qsizetype ReadSome(int fd, char *into, qsizetype room) {
  while (true) {
    const ssize_t got = ::read(fd, into, size_t(room));
    if (got >= 0 || errno != EINTR)
      return qsizetype(got);
  }
}

}  // namespace

bool TSearchFileReader::Read(const QString &fileName, qsizetype span, const TMayHold &mayHold) {
  // Dropped first, so a failed open leaves no view of the previous file.
  FBytes = {};
  const int fd = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return false;
  struct stat info;
  // Without a size, -1 makes the later steps read until a read returns 0.
  const qsizetype size = ::fstat(fd, &info) == 0 ? qsizetype(info.st_size) : -1;
  const bool read = Scan(fd, span, size, mayHold);
  ::close(fd);
  // A failed read must not leave part of a file in Bytes().
  if (!read)
    FBytes = {};
  return read;
}

bool TSearchFileReader::Scan(int fd, qsizetype span, qsizetype size, const TMayHold &mayHold) {
  if (span <= 0) {
    if (!ReadRest(fd, 0, size))
      return false;
    if (!mayHold(FBytes, true))
      FBytes = {};
    return true;
  }
  // Up to `span` - 1 bytes are carried over and at most Window more are read behind them, so the
  // window pointer stays valid through the loop without a resize.
  Reserve(Window + span);
  char *window = FBuffer.data();
  qsizetype kept = 0, offset = 0;
  for (bool first = true;; first = false) {
    const qsizetype got = ReadSome(fd, window + kept, Window);
    if (got < 0)
      return false;
    // An empty first read still goes to the check, so an empty file is offered once as an empty
    // part.
    if (got == 0 && !first)
      return true;
    offset += got;
    const qsizetype length = kept + got;
    // A short read that reaches the size the file had when it was opened is its end (a size of 0 says
    // nothing: files of the kernel's own report it and have text all the same).
    const bool end = got == 0 || (got < Window && size > 0 && offset >= size);
    if (mayHold(QByteArrayView(window, length), first)) {
      // `offset` counts the bytes read so far and `length` those in the window; while they are
      // equal, the window still starts at the file's first byte. If the end is reached too,
      // nothing needs reading again.
      if (offset == length && end) {
        FBytes = QByteArrayView(window, length);
        return true;
      }
      // The bytes read so far stay at the buffer's start and the rest is added behind them. The
      // buffer may move in this call, so `window` must not be used after it.
      if (offset == length)
        return ReadRest(fd, length, size);
      // The file's start has left the window: it is read again from there.
      return ::lseek(fd, 0, SEEK_SET) == 0 && ReadRest(fd, 0, size);
    }
    if (end)
      return true;
    // With a span of 5 the last 4 bytes move to the front: a hit with 4 bytes in this part and 1
    // in the next is then whole in the next window. memmove is needed because the ranges can
    // overlap.
    kept = std::min(length, span - 1);
    std::memmove(window, window + length - kept, size_t(kept));
  }
}

bool TSearchFileReader::ReadRest(int fd, qsizetype have, qsizetype size) {
  qsizetype length = have;
  // One byte more than the size asks for, so a file that grew is read to its end.
  Reserve(std::max(length, size) + 1);
  while (true) {
    // For a size of 100 and a new buffer the room is 101. If the file grew to 150, the first read
    // fills it, it doubles to 202, and the next read brings the missing 49.
    if (length == FBuffer.size())
      FBuffer.resize(length * 2);
    const qsizetype room = FBuffer.size() - length;
    const qsizetype got = ReadSome(fd, FBuffer.data() + length, room);
    if (got < 0)
      return false;
    length += got;
    // A read that leaves room free and reaches the known size ends the loop, which saves the extra
    // read that would return 0.
    if (got == 0 || (got < room && size > 0 && length >= size))
      break;
  }
  FBytes = QByteArrayView(FBuffer.constData(), length);
  return true;
}

// The buffer grows but does not shrink here, so later files reuse the memory.
void TSearchFileReader::Reserve(qsizetype bytes) {
  if (FBuffer.size() < bytes)
    FBuffer.resize(bytes);
}
