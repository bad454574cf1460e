// ThvImageListView: thumbnails of the pictures of one folder.
#include "services/widgets/hvImageListView.h"

#include "services/WindowHelpers.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLocale>
#include <QPixmap>

namespace {

// The reader format of a picture file by its extension, when that type is wanted.
QByteArray FormatOf(const QString &fileName, ThvImageTypes types) {
  // Case does not matter, so "A.JPG" counts as jpg. An empty result means an unknown or unwanted
  // type, and Refresh uses it as its filter.
  const QString ext = QFileInfo(fileName).suffix().toLower();
  if (ext == QLatin1String("bmp") && (types & hvItBMP))
    return "bmp";
  if ((ext == QLatin1String("jpg") || ext == QLatin1String("jpeg")) && (types & hvItJPG))
    return "jpeg";
  if (ext == QLatin1String("gif") && (types & hvItGIF))
    return "gif";
  if (ext == QLatin1String("png") && (types & hvItPNG))
    return "png";
  return QByteArray();
}

// Short date and the time with seconds, in the user's locale.
QString DateTimeText(const QDateTime &time) {
  const QLocale locale;
  // The long format is taken for its seconds. Dropping the zone letter can leave a space, which
  // trimmed() removes: "HH:mm:ss t" becomes "HH:mm:ss".
  QString timeFormat = locale.timeFormat(QLocale::LongFormat);
  timeFormat.remove(QLatin1Char('t'));  // no time zone
  return locale.toString(time.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
         locale.toString(time.time(), timeFormat.trimmed());
}

}  // namespace

ThvCustomImageListView::ThvCustomImageListView(QWidget *parent) : QListWidget(parent) {
  setViewMode(QListView::IconMode);
  setResizeMode(QListView::Adjust);
  setMovement(QListView::Static);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setWordWrap(true);
  setIconSize(QSize(FImgWidth, FImgHeight));
}

void ThvCustomImageListView::SetPath(const QString &value) {
  FPath = value;
  // "/pics" becomes "/pics/" and an empty path becomes "/". The thumbnails do not change until
  // Refresh.
  if (!FPath.endsWith(QLatin1Char('/')))
    FPath += QLatin1Char('/');
}

void ThvCustomImageListView::SetImgWidth(int value) {
  FImgWidth = value;
  // Only the display size changes at once; pictures already loaded are scaled to the new limits at
  // the next Refresh.
  setIconSize(QSize(FImgWidth, FImgHeight));
}

void ThvCustomImageListView::SetImgHeight(int value) {
  FImgHeight = value;
  setIconSize(QSize(FImgWidth, FImgHeight));
}

void ThvCustomImageListView::SetAutoload(bool value) {
  // Only the change from off to on loads the folder; setting true again does nothing.
  const bool start = value && !FAutoload;
  FAutoload = value;
  if (start)
    Refresh();
}

QString ThvCustomImageListView::SizeText(qint64 size) {
  // 0 and 1023 bytes give 1 KB, 1024 gives 2 KB and 2048 gives 3 KB.
  const qint64 kb = size >= 1024 ? size / 1024 + 1 : 1;
  return QLocale().toString(kb) + QStringLiteral(" KB");
}

void ThvCustomImageListView::Refresh() {
  const QDir dir(FPath);
  // Leaves before clear(), so the old thumbnails stay and none of the progress callbacks run.
  if (FPath.isEmpty() || !QFileInfo(FPath).isDir())
    return;
  clear();

  QStringList files;
  const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
  // Dot files are skipped by name, although the listing asks for hidden files.
  for (const QString &name : names)
    if (!name.startsWith(QLatin1Char('.')) && !FormatOf(name, ImgTypes).isEmpty())
      files << dir.filePath(name);

  const int count = int(files.size());
  if (OnWorkBegin)
    OnWorkBegin(this, count);
  for (int i = 0; i < count; ++i) {
    const QString &file = files[i];
    if (OnWork) {
      bool goOn = true;
      // Told before the file is read, with numbers from 1. Three files give 33, 66 and 100
      // percent, so 100 means the last one is about to load. A stop keeps the thumbnails made so
      // far.
      OnWork(this, count, file, i + 1, (i + 1) * 100 / count, goOn);
      if (!goOn)
        return;
    }
    const QFileInfo info(file);
    QImageReader reader(file, FormatOf(file, ImgTypes));
    // The format follows the extension, not the content.
    reader.setDecideFormatFromContent(false);
    QImage image = reader.read();
    if (image.isNull())
      continue;  // a damaged picture is left out
    // The caption shows the original size, so it is taken before the image is scaled in place.
    const int w = image.width(), h = image.height();
    ScaleBitmapToFit(image, FImgWidth, FImgHeight);
    // Passing the list as parent appends the item. The line break after the name is what
    // GetSelectedFileName splits at.
    auto *item = new QListWidgetItem(QIcon(QPixmap::fromImage(image)),
                                     info.fileName() + QLatin1Char('\n') +
                                         QStringLiteral("%1x%2, %3, %4")
                                             .arg(w)
                                             .arg(h)
                                             .arg(SizeText(info.size()), DateTimeText(info.lastModified())),
                                     this);
    // Keeps the file's full path with the item, next to the caption that shows only its name.
    item->setData(Qt::UserRole, file);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
  }
  if (OnWorkEnd)
    OnWorkEnd(this, count);
}

QString ThvCustomImageListView::GetSelectedFileName() const {
  const QList<QListWidgetItem *> selected = selectedItems();
  if (selected.isEmpty())
    return QString();
  // The name is the caption's first line, so a change of the caption's layout must keep it there.
  const QString caption = selected.first()->text();
  return FPath + caption.left(caption.indexOf(QLatin1Char('\n')));
}
