// The table from image numbers to freedesktop icon names, and file icons by mime type.
#include "platform/shell/ImageLists.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIconEngine>
#include <QJsonArray>
#include <QJsonObject>
#include <QMimeDatabase>
#include <QPainter>
#include <QPixmap>
#include <QPluginLoader>
#include <QSet>
#include <QStandardPaths>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

namespace {

struct TImageName {
  int Index;
  const char *Name;
};

// Standard action, place and mime-type names first; where the standard set
// has no fitting picture, a name Breeze ships.
const TImageName kMainImages[] = {
    {MainImage::ParametersOn, "code-function"},
    {MainImage::WebsitesEdit, "bookmarks-organize"},
    {MainImage::PrintPreview, "document-print-preview"},
    {MainImage::Generic, "text-x-generic"},
    {MainImage::CompletionOn, "code-context"},
    {MainImage::ErrorReport, "tools-report-bug"},
    {MainImage::SqlWindow, "server-database"},
    {MainImage::HelpWindow, "help-contents"},
    {MainImage::Website, "globe"},
    {MainImage::FileDiff, "vcs-diff"},
    {MainImage::Folder, "folder"},
    {MainImage::CompletionOff, "dialog-cancel"},
    {MainImage::ParametersOff, "process-stop"},
    {MainImage::ImageViewer, "image-x-generic"},
};

// By highlighter, in the order of the main window's file icon indexes; 8 is the user's own highlighting.
const TImageName kFileIcons[] = {
    {0, "text-plain"},
    {1, "text-html"},
    {2, "text-css"},
    {3, "application-javascript"},
    {4, "application-vnd.oasis.opendocument.web-template"},  // Smarty: a web template
    {5, "text-x-sql"},
    {6, "text-xml"},
    {7, "application-x-desktop"},  // desktop entries are the INI format
    {8, "text-x-script"},
};

// The bookmarks 0 to 9 are the editor's own pictures; the list names only what it adds.
const TImageName kSrcEditImages[] = {
    {SrcEditImage::CheckMessage, "dialog-error"},
    {SrcEditImage::SearchHit, "edit-find"},
};

template <std::size_t N>
const char *Find(const TImageName (&table)[N], int index) {
  const auto it = std::find_if(std::begin(table), std::end(table), [index](const TImageName &e) { return e.Index == index; });
  return it == std::end(table) ? nullptr : it->Name;
}

}  // namespace

QString TImageList::IconName(int index) const {
  const char *name = FKind == TImageListKind::Main      ? Find(kMainImages, index)
                     : FKind == TImageListKind::SrcEdit ? Find(kSrcEditImages, index)
                                                        : Find(kFileIcons, index);
  return name ? QLatin1String(name) : QString();
}

QIcon TImageList::Icon(int index) const {
  const QString name = IconName(index);
  return name.isEmpty() ? QIcon() : ThemeIcon(name);
}

QPixmap TImageList::Pixmap(int index) const { return Icon(index).pixmap(IconSize()); }

QList<int> TImageList::Indexes() const {
  QList<int> indexes;
  if (FKind == TImageListKind::Main)
    for (const TImageName &e : kMainImages)
      indexes << e.Index;
  else if (FKind == TImageListKind::SrcEdit)
    for (const TImageName &e : kSrcEditImages)
      indexes << e.Index;
  else
    for (const TImageName &e : kFileIcons)
      indexes << e.Index;
  return indexes;
}

void UseIconTheme() {
  static bool done = false;
  if (done)
    return;
  done = true;
  QIcon::setFallbackThemeName(QStringLiteral("breeze"));
  // Platforms without a desktop theme (offscreen among them) search Qt's
  // resources only; the installed themes live in the XDG data folders.
  QStringList paths = QIcon::themeSearchPaths();
  for (const QString &folder :
       QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"), QStandardPaths::LocateDirectory))
    if (!paths.contains(folder))
      paths << folder;
  QIcon::setThemeSearchPaths(paths);
  // Without a desktop (offscreen, a bare X server) Qt names no theme or only
  // the base theme, which holds hardly any pictures.
  if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
    QIcon::setThemeName(QStringLiteral("breeze"));
}

namespace {

// One theme folder's icon cache (icon-theme.cache as gtk-update-icon-cache writes it): which of the
// theme's subfolders hold a picture of a name, found by one hash lookup in the mapped file instead of
// asking the disk in every size folder.
class TIconCacheFile {
public:
  explicit TIconCacheFile(const QString &themeFolder) : FFile(themeFolder + QStringLiteral("/icon-theme.cache")) {
    if (!FFile.open(QIODevice::ReadOnly) || FFile.size() < 12 || FFile.size() > 0x7fffffff)
      return;
    FData = FFile.map(0, FFile.size());
    FSize = quint32(FFile.size());
    if (FData && (U16(0) != 1 || !InFile(U32(4), 4) || !InFile(U32(8), 4)))
      FData = nullptr;
  }

  // Each subfolder (as "actions/16") that the cache says holds a PNG or SVG picture of `name`, with
  // whether that picture is a PNG. Empty when the cache is missing, damaged or knows no such name.
  std::vector<std::pair<QString, bool>> Pictures(const QByteArray &name) const {
    std::vector<std::pair<QString, bool>> found;
    if (!FData || name.isEmpty())
      return found;
    const quint32 hash = U32(4), buckets = U32(hash);
    if (!buckets || !InFile(hash + 4, 4 * quint64(buckets)))
      return found;
    quint32 entry = U32(hash + 4 + 4 * (Hash(name) % buckets));
    // A damaged file could chain in a circle: no more links than the file has room for.
    for (quint32 links = FSize / 12; entry != kNone && links && InFile(entry, 12); --links, entry = U32(entry)) {
      if (Text(U32(entry + 4)) != name)
        continue;
      const quint32 list = U32(entry + 8), count = InFile(list, 4) ? U32(list) : 0;
      const quint32 folders = U32(8), folderCount = U32(folders);
      for (quint32 i = 0; i < count && InFile(list + 4 + 8 * quint64(i), 8); ++i) {
        const quint16 folder = U16(list + 4 + 8 * i), flags = U16(list + 6 + 8 * i);
        if (!(flags & (kPng | kSvg)) || folder >= folderCount || !InFile(folders + 4 + 4 * quint64(folder), 4))
          continue;
        found.emplace_back(QString::fromUtf8(Text(U32(folders + 4 + 4 * folder))), (flags & kPng) != 0);
      }
      break;
    }
    return found;
  }

private:
  static constexpr quint32 kNone = 0xffffffff;
  static constexpr quint16 kSvg = 2, kPng = 4;

  // The hash the cache's writer uses: the first byte taken as signed.
  static quint32 Hash(const QByteArray &name) {
    quint32 h = quint32(qint32(static_cast<signed char>(name[0])));
    for (qsizetype i = 1; i < name.size(); ++i)
      h = (h << 5) - h + quint32(qint32(static_cast<signed char>(name[i])));
    return h;
  }
  bool InFile(quint64 offset, quint64 length) const { return offset + length <= FSize; }
  quint16 U16(quint32 offset) const { return qFromBigEndian<quint16>(FData + offset); }
  quint32 U32(quint32 offset) const { return qFromBigEndian<quint32>(FData + offset); }
  // The zero-ended text at `offset`; empty where none ends within the file.
  QByteArrayView Text(quint32 offset) const {
    if (offset >= FSize)
      return {};
    const auto *start = reinterpret_cast<const char *>(FData + offset);
    const void *end = memchr(start, 0, FSize - offset);
    return end ? QByteArrayView(start, static_cast<const char *>(end) - start) : QByteArrayView();
  }

  QFile FFile;
  const uchar *FData = nullptr;
  quint32 FSize = 0;
};

// Whether Qt reads SVG pictures of a theme: it does when an icon engine plug-in answers for "svg".
// The plug-ins' descriptions are read, none is loaded.
bool SvgThemeIconsRead() {
  static const bool read = [] {
    for (const QString &folder : QCoreApplication::libraryPaths()) {
      const QDir engines(folder + QStringLiteral("/iconengines"));
      for (const QString &file : engines.entryList(QDir::Files)) {
        const QJsonObject about = QPluginLoader(engines.filePath(file)).metaData();
        if (about.value(QLatin1String("IID")).toString() == QLatin1String("org.qt-project.Qt.QIconEngineFactoryInterface") &&
            about.value(QLatin1String("MetaData")).toObject().value(QLatin1String("Keys")).toArray().contains(QLatin1String("svg")))
          return true;
      }
    }
    return false;
  }();
  return read;
}

// One theme as Qt searches it: its folders in the icon search paths, the size folders its first
// index.theme describes (Qt searches no others) and the icon caches of the folders.
struct TThemeCaches {
  QString Name;
  QStringList SearchPaths;
  QStringList Folders;
  QSet<QString> SizeFolders;
  std::vector<std::unique_ptr<TIconCacheFile>> Caches;
  // The names whose picture was found: several buttons show the same command.
  QSet<QByteArray> Found;

  TThemeCaches(const QString &name, const QStringList &searchPaths) : Name(name), SearchPaths(searchPaths) {
    bool described = false;
    for (const QString &path : searchPaths) {
      const QString folder = path + QLatin1Char('/') + name;
      if (name.isEmpty() || !QFileInfo(folder).isDir())
        continue;
      Folders << folder;
      Caches.push_back(std::make_unique<TIconCacheFile>(folder));
      if (!described)
        described = ReadSizeFolders(folder + QStringLiteral("/index.theme"));
    }
  }

  // The groups of index.theme with a size other than 0.
  bool ReadSizeFolders(const QString &fileName) {
    QFile index(fileName);
    if (!index.open(QIODevice::ReadOnly))
      return false;
    const QByteArray text = index.readAll();
    QString group;
    for (qsizetype start = 0, end; start < text.size(); start = end + 1) {
      end = text.indexOf('\n', start);
      if (end < 0)
        end = text.size();
      const QByteArrayView line = QByteArrayView(text).sliced(start, end - start).trimmed();
      if (line.startsWith('[') && line.endsWith(']'))
        group = QString::fromUtf8(line.sliced(1, line.size() - 2));
      else if (line.startsWith("Size") && line.sliced(4).trimmed().startsWith('=') &&
               line.sliced(line.indexOf('=') + 1).trimmed().toInt() != 0)
        SizeFolders.insert(group);
    }
    return true;
  }

  // Whether a picture file of `name` is here: the caches name the folders, the disk is asked about
  // those only, and no further than the first file that exists.
  bool HasPicture(const QByteArray &name) {
    if (Found.contains(name))
      return true;
    for (std::size_t i = 0; i < Caches.size(); ++i)
      for (const auto &[folder, png] : Caches[i]->Pictures(name)) {
        if (!SizeFolders.contains(folder) || (!png && !SvgThemeIconsRead()))
          continue;
        const QString base = Folders[int(i)] + QLatin1Char('/') + folder + QLatin1Char('/') + QString::fromUtf8(name);
        if (QFile::exists(base + (png ? QStringLiteral(".png") : QStringLiteral(".svg")))) {
          Found.insert(name);
          return true;
        }
      }
    return false;
  }
};

// True when a picture of `name` is known to exist in the icon theme or the fallback theme, so that the
// theme's icon is not null; false says nothing (no cache, or a name the caches do not know).
bool ThemeSurelyHasIcon(const QString &name) {
  static std::unique_ptr<TThemeCaches> themes[2];
  const QStringList searchPaths = QIcon::themeSearchPaths();
  const QString names[2] = {QIcon::themeName(), QIcon::fallbackThemeName()};
  const QByteArray utf8 = name.toUtf8();
  for (int i = 0; i < 2; ++i) {
    if (i == 1 && names[1] == names[0])
      break;
    if (!themes[i] || themes[i]->Name != names[i] || themes[i]->SearchPaths != searchPaths)
      themes[i] = std::make_unique<TThemeCaches>(names[i], searchPaths);
    if (themes[i]->HasPicture(utf8))
      return true;
  }
  return false;
}

// A theme icon that looks for its picture files only when it is first drawn or asked about: the
// main window gives hundreds of commands their icons, most of them shown only in menus.
class TThemeIconEngine : public QIconEngine {
public:
  explicit TThemeIconEngine(const QString &name) : FName(name) {}
  TThemeIconEngine(const TThemeIconEngine &other)
      : QIconEngine(other), FName(other.FName), FIcon(other.FIcon), FSurelyThere(other.FSurelyThere) {}

  void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override {
    Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override {
    return Icon().actualSize(size, mode, state);
  }
  QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override {
    return Icon().pixmap(size, 1.0, mode, state);
  }
  QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
    return Icon().pixmap(size / scale, scale, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return Icon().availableSizes(mode, state);
  }
  QString iconName() override { return Icon().name(); }
  // Layouts ask this of every toolbar button: an icon the theme surely has is answered without
  // looking up all its files, which waits until it is drawn.
  bool isNull() override {
    if (FIcon)
      return FIcon->isNull();
    if (!FSurelyThere)
      FSurelyThere = ThemeSurelyHasIcon(FName);
    return !*FSurelyThere && Icon().isNull();
  }
  QString key() const override { return QStringLiteral("TThemeIconEngine"); }
  QIconEngine *clone() const override { return new TThemeIconEngine(*this); }

private:
  const QIcon &Icon() {
    if (!FIcon)
      FIcon = QIcon::fromTheme(FName);
    return *FIcon;
  }

  QString FName;
  std::optional<QIcon> FIcon;
  std::optional<bool> FSurelyThere;
};

}  // namespace

QIcon ThemeIcon(const QString &name) {
  UseIconTheme();
  return QIcon(new TThemeIconEngine(name));
}

QString FileIconName(const QString &fileName) {
  UseIconTheme();
  const QFileInfo info(fileName);
  if (info.isDir())
    return QStringLiteral("folder");
  static const QMimeDatabase mimes;
  // Files that are not here (FTP listings) go by name only; a local program
  // without an extension is known by its content.
  const QMimeType type =
      mimes.mimeTypeForFile(fileName, info.isFile() ? QMimeDatabase::MatchDefault : QMimeDatabase::MatchExtension);
  for (const QString &name : {type.iconName(), type.genericIconName()})
    if (!name.isEmpty() && QIcon::hasThemeIcon(name))
      return name;
  return QStringLiteral("text-x-generic");
}

QIcon FileIcon(const QString &fileName) { return ThemeIcon(FileIconName(fileName)); }
