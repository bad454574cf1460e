// The table from image numbers to freedesktop icon names, and file icons by mime type.
#include "platform/shell/ImageLists.h"

#include <QFileInfo>
#include <QIconEngine>
#include <QMimeDatabase>
#include <QPainter>
#include <QPixmap>
#include <QStandardPaths>

#include <algorithm>
#include <iterator>
#include <optional>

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

// A theme icon that looks for its picture files only when it is first drawn or asked about: the
// main window gives hundreds of commands their icons, most of them shown only in menus.
class TThemeIconEngine : public QIconEngine {
public:
  explicit TThemeIconEngine(const QString &name) : FName(name) {}
  TThemeIconEngine(const TThemeIconEngine &other) : QIconEngine(other), FName(other.FName), FIcon(other.FIcon) {}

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
  bool isNull() override { return Icon().isNull(); }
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
