// Markup that refers to a file of the site from a document: paths, links, img, stylesheet, script and include forms.
#include "webtools/uFileReference.h"

#include "editor/DocumentEncoding.h"
#include "services/FileHelpers.h"
#include "webtools/JsHTMLParser.h"
#include "webtools/uBrowserPreviewCommand.h"
#include "webtools/uLinkPath.h"

#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>

namespace {

// Turns the path of a site file into the text copied or inserted for it. Both entry points first
// gather the same facts: the path to write, the extension and whether the file can be read here. A
// number then picks the form, and small helpers write the tags. Page titles and picture sizes are
// read from disk only for a readable file, so a remote or locked one still gets a tag, just
// without them. The drop variant also places a caret marker in some of its results.
constexpr QLatin1StringView kCursor{"$cursor$"};

// What both routines work out first about the file.
struct TReferencedFile {
  QString Path;    // as written in markup: a quote cannot end the attribute early
  QString Plain;   // the reference path as it is
  QString Extension;
  bool Readable = false;
  bool Picture = false;
};

TReferencedFile Reference(const QString &documentFile, const QString &filePath, const TFileReferenceContext &context) {
  TReferencedFile file;
  const QFileInfo info(filePath);
  file.Plain = context.Remote              ? filePath
               : documentFile.isEmpty() ? info.fileName()
                                        : RelativeLinkPath(documentFile, filePath);
  file.Extension = info.suffix().toLower();
  // The order matters: a remote path ends the chain at once and is not looked up on the local
  // disk.
  file.Readable = !context.Remote && info.isFile() && !IsFileLockedForReading(filePath);
  // Comes after the first choice of path and overrides it: a readable project file is written
  // relative to the project's files folder, wherever the document lies. A locked or missing file
  // keeps the first form.
  if (file.Readable && context.ProjectOpen &&
      (context.ProjectFiles.contains(filePath) || PathInsideFolder(filePath, context.ProjectFilesDir)))
    file.Plain = RelativeLinkPathFromFolder(context.ProjectFilesDir, filePath);
  static const QStringList pictures = {"png", "jpg", "jpeg", "gif", "bmp"};
  file.Picture = pictures.contains(file.Extension);
  file.Path = QString(file.Plain).replace(u'"', QStringLiteral("%22"));
  return file;
}

QStringList FileLines(const QString &filePath) {
  QString text;
  try {
    text = LoadUnicodeFileAsText(filePath);
  } catch (const EDocumentFileError &) {
    // An unreadable document looks like an empty one to the callers, which then get no title and
    // no contents.
    return {};
  }
  // CR LF stands first in the pattern so that it counts as one break and not as two.
  static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
  QStringList lines = text.split(breaks);
  // A final line break ends the last line; it does not start another.
  if (!lines.isEmpty() && lines.last().isEmpty())
    lines.removeLast();
  return lines;
}

QString PageTitle(const QString &filePath) {
  THTMLParser parser;
  parser.Parsed().Title.clear();
  parser.SetHTML(FileLines(filePath));
  parser.Execute();
  return parser.Parsed().Title.trimmed();
}

QString Stylesheet(const QString &path) {
  return QStringLiteral("<link rel=\"stylesheet\" href=\"%1\" type=\"text/css\" />").arg(path);
}

QString Script(const QString &path) {
  return QStringLiteral("<script language=\"javascript\" type=\"text/javascript\" src=\"%1\"></script>").arg(path);
}

QString Include(const TFileReferenceContext &context, const QString &path) {
  return context.IncludeKeyword + QStringLiteral("(\"") + path + QStringLiteral("\");");
}

QString SizedImage(const QString &path, const QSize &size, const QString &alt) {
  // One call fills all four places in a single pass, so a "%22" in the path is not taken for a
  // place to fill.
  return QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%3\" alt=\"%4\" />")
      .arg(path, QString::number(size.width()), QString::number(size.height()), alt);
}

QString Image(const QString &path, const QString &alt) {
  return QStringLiteral("<img src=\"%1\" alt=\"%2\" />").arg(path, alt);
}

}  // namespace

QSize LoadedPictureSize(const QString &path) {
  QImageReader reader(path);
  // Decodes the whole picture instead of asking for the header's size, so a file with damaged data
  // can count as not loading.
  const QImage picture = reader.read();
  return picture.isNull() ? QSize() : picture.size();
}

QString BuildFileReference(const QString &documentFile, const QString &filePath, int kind,
                           const TFileReferenceContext &context) {
  const TReferencedFile file = Reference(documentFile, filePath, context);
  switch (kind) {
  case 0:
    return file.Plain;
  case 1: {
    if (!file.Readable)
      return QString();
    QString text;
    // Line breaks come out uniform, and the last line gets one even if the file had none: a, LF, b
    // becomes a, CR LF, b, CR LF.
    for (const QString &line : FileLines(filePath))
      text += line + QStringLiteral("\r\n");
    return text;
  }
  case 2: {
    const QString title = file.Readable ? PageTitle(filePath) : QString();
    return QStringLiteral("<a href=\"%1\">").arg(file.Path) + title + QStringLiteral("</a>");
  }
  case 3: {
    const QSize size = file.Readable ? LoadedPictureSize(filePath) : QSize();
    return size.isValid() ? SizedImage(file.Path, size, QString()) : Image(file.Path, QString());
  }
  case 4:
    return Stylesheet(file.Path);
  case 5:
    return Script(file.Path);
  case 6:
    return Include(context, file.Path);
  default:
    return QString();
  }
}

QString BuildDroppedFileReference(const QString &documentFile, const QString &filePath, int mode,
                                  const TFileReferenceContext &context) {
  const TReferencedFile file = Reference(documentFile, filePath, context);
  if (mode == 1)
    return Include(context, file.Path) + kCursor;
  if (mode == 3) {
    if (!file.Picture)
      return file.Plain;
    const QString background = QStringLiteral("background-image: url(%1);").arg(file.Path);
    const QSize size = file.Readable ? LoadedPictureSize(filePath) : QSize();
    // Without a size the block ends here and carries no caret marker.
    if (!size.isValid())
      return background;
    return background + QStringLiteral("\r\nwidth: %1px;\r\nheight: %2px;").arg(size.width()).arg(size.height()) +
           kCursor;
  }
  if (mode != 0)
    return file.Plain;
  if (file.Extension == QLatin1String("css"))
    return Stylesheet(file.Path) + kCursor;
  if (file.Extension == QLatin1String("js"))
    return Script(file.Path) + kCursor;
  if (file.Picture) {
    if (!file.Readable)
      return Image(file.Path, QString());
    const QSize size = LoadedPictureSize(filePath);
    // The marker stands in the alt text, ready for typing, whether or not the size is known.
    return size.isValid() ? SizedImage(file.Path, size, kCursor) : Image(file.Path, kCursor);
  }
  if (!file.Readable)
    return QStringLiteral("<a href=\"%1\"></a>").arg(file.Path);
  return QStringLiteral("<a href=\"%1\">").arg(file.Path) + PageTitle(filePath) + kCursor + QStringLiteral("</a>");
}
