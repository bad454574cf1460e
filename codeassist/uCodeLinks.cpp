// File names in strings under the caret and the addresses of the PHP and HTML reference lookups.
#include "codeassist/uCodeLinks.h"

#include "services/FileHelpers.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

// Finds the file name written around the caret and builds the addresses of reference pages. A name
// found in a line is still as written and is resolved against the document's folder in a second
// step. For the lookups, the category found in an index selects the page, and the folder setting
// is first normalised to end in "/" so that page paths can simply be appended. A page that exists
// in the local folder wins over the website. An empty string or false tells the caller that there
// is nothing to open.
bool IsDelimiter(QChar c) { return c == u'"' || c == u'\'' || c == u'='; }

// Hyphen and underscore belong to the word, so "include_once" is read whole and "data-src" is not
// mistaken for "src".
bool IsKeywordChar(QChar c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'-';
}

// One path component per name part, percent-encoded, so a name from the document stays a name.
QString Encoded(const QString &name) { return QString::fromLatin1(QUrl::toPercentEncoding(name)); }

// A local page as a file address with the anchor as its fragment.
QString LocalPage(const QString &file, const QString &anchor) {
  // The anchor is set as the fragment and not appended to the path, so a "#" in the file name
  // itself gets encoded and cannot start a fragment.
  QUrl url = QUrl::fromLocalFile(file);
  if (!anchor.isEmpty())
    url.setFragment(anchor);
  return url.toString(QUrl::FullyEncoded);
}

} // namespace

// Cuts the line at the first delimiter at or after the caret, then searches back for the opening
// one. For <img src="a.png"> and column 13 the cut ends before the closing quote, the name is
// a.png and the text before it is <img src=. Dropping the "=" leaves "src" as the last word, which
// fits the markup style.
bool FileNameInLine(const QString &line, int column, const QString &style, QString &name) {
  const bool php = style == QLatin1String("Php: String") || style == QLatin1String("Php: String special");
  const bool css = style == QLatin1String("Css: String value");
  if (!php && !css && style != QLatin1String("ML: Quoted value"))
    return false;
  if (line.isEmpty())
    return false;
  // Columns past the end of the line are clamped, so the search then works on the whole line.
  int end = std::clamp(column - 1, 0, int(line.size()));
  while (end < line.size() && !IsDelimiter(line[end]))
    ++end;
  const QString cut = line.left(end);
  int k = int(cut.size()) - 1;
  while (k >= 0 && !IsDelimiter(cut[k]))
    --k;
  QString before = k < 0 ? QString() : cut.left(k).trimmed();
  name = cut.mid(k + 1).trimmed();
  if (before.isEmpty())
    return false;
  if (IsDelimiter(before.back()))
    before.chop(1);
  if (before.isEmpty())
    return false;
  // The keyword is the bare word before the quote: behind a tag name, other code or "url(".
  while (!before.isEmpty() && before.back().isSpace())
    before.chop(1);
  // PHP and CSS may have a parenthesis between keyword and quote, as in include("a.php") or
  // url("a.png"); without removing it the keyword would come out empty.
  if ((php || css) && before.endsWith(u'('))
    before.chop(1);
  while (!before.isEmpty() && before.back().isSpace())
    before.chop(1);
  int start = int(before.size());
  while (start > 0 && IsKeywordChar(before[start - 1]))
    --start;
  // Lower case lets "HREF" or "Include" match the lists below.
  const QString keyword = before.mid(start).toLower();
  static const QStringList markup{"href", "src", "background"};
  static const QStringList includes{"include", "require", "include_once", "require_once"};
  const bool fits = php ? includes.contains(keyword) : css ? keyword == QLatin1String("url") : markup.contains(keyword);
  if (!fits)
    return false;
  // A name without a dot is not taken for a file, and a leading "//" marks an address on another
  // host.
  if (name.isEmpty() || !name.contains(u'.') || name.startsWith(QLatin1String("//")))
    return false;
  // The "?" also rules out links with a query, such as page.php?id=1.
  for (QChar c : {u'"', u'>', u'<', u'?', u'|', u'*'})
    if (name.contains(c))
      return false;
  return true;
}

QString AbsoluteAgainstDocument(const QString &name, const QString &documentFileName, bool untitled) {
  if (QDir::isAbsolutePath(name))
    return QDir::cleanPath(name);
  if (untitled || documentFileName.isEmpty())
    return QString();
  // cleanPath resolves ".." in the text alone: "../img/a.png" in /site/css/main.css becomes
  // /site/img/a.png, whether or not that file exists.
  return QDir::cleanPath(QFileInfo(documentFileName).absolutePath() + u'/' + name);
}

QString ReferenceCategory(const QStringList &index, const QString &name) {
  if (name.isEmpty() || name.startsWith(u'~'))
    return QString();
  // Without a "(" indexOf gives -1, and left(-1) returns the whole name.
  const QString key = name.left(name.indexOf(u'('));
  for (int i = 0; i < index.size(); ++i) {
    if (index[i].compare(key, Qt::CaseInsensitive) != 0)
      continue;
    // Names carry no category of their own, so the nearest "~" line above the match supplies it.
    // Only the first match counts, even if the name is listed again under another category.
    for (int j = i; j >= 0; --j)
      if (index[j].startsWith(u'~'))
        return index[j].mid(1);
    return QString();
  }
  return QString();
}

QString CssPropertyAnchor(const QString &name) {
  static const QStringList sides{"-left", "-right", "-top", "-bottom"};
  // Side variants share the anchor of their base property: "border-left" becomes "border", while
  // "margin-top" only has its hyphen replaced and gives "margin_top". The loops compare the
  // original name, not the changed anchor, so one replacement cannot trigger another.
  QString anchor = name;
  for (const QString &base : {QStringLiteral("border-width"), QStringLiteral("border-style"),
                              QStringLiteral("border-color"), QStringLiteral("border")})
    for (const QString &side : sides)
      if (name == base + side)
        anchor = base;
  static const QStringList scrollbar{"scrollbar-3dlight-color",   "scrollbar-arrow-color",  "scrollbar-base-color",
                                     "scrollbar-darkshadow-color", "scrollbar-face-color",   "scrollbar-highlight-color",
                                     "scrollbar-shadow-color",    "scrollbar-track-color"};
  if (scrollbar.contains(name))
    anchor = QStringLiteral("scrollbar");
  return anchor.replace(u'-', u'_');
}

QString ReferenceFolder(const QString &setting) {
  if (setting.trimmed().isEmpty())
    return QString();
  QString folder = ExpandPathFromProgramDir(setting);
  // With forward slashes throughout, the test for the trailing "/" also covers a setting that ends
  // in a backslash.
  folder.replace(u'\\', u'/');
  if (!folder.endsWith(u'/'))
    folder += u'/';
  return folder;
}

QString PhpManualAddress(const QString &name) { return name.isEmpty() ? QString() : PhpManualRoot + Encoded(name); }

QString SelfPhpAddress(const QString &name, const QString &category, const QString &localFolder) {
  if (category.isEmpty() || name.isEmpty())
    return QString();
  // The local path uses the plain names because it is looked up on disk; the web address encodes
  // each part separately, so a "/" inside a name does not add a path level.
  const QString path = QStringLiteral("funktionsreferenz/") + category + u'/' + name;
  if (!localFolder.isEmpty() && QFileInfo(localFolder + path + QStringLiteral(".html")).isFile())
    return LocalPage(localFolder + path + QStringLiteral(".html"), QString());
  return SelfPhpRoot + QStringLiteral("funktionsreferenz/") + Encoded(category) + u'/' + Encoded(name) +
         QStringLiteral(".php");
}

QString HtmlElementAddress(const QString &name, const QString &localFolder) {
  if (name.isEmpty())
    return QString();
  // All elements share one page, so the name serves only as the anchor; the local test covers the
  // page, not whether the anchor exists in it.
  const QString page = QStringLiteral("html/referenz/elemente.htm");
  if (!localFolder.isEmpty() && QFileInfo(localFolder + page).isFile())
    return LocalPage(localFolder + page, name);
  return SelfHtmlRoot + page + u'#' + Encoded(name);
}

QString CssPropertyAddress(const QString &name, const QString &category, const QString &localFolder) {
  if (category.isEmpty())
    return QString();
  // The category names the page and the property only the place on it, which is why an empty
  // category alone ends the lookup.
  const QString anchor = CssPropertyAnchor(name);
  const QString page = QStringLiteral("css/eigenschaften/") + category + QStringLiteral(".htm");
  if (!localFolder.isEmpty() && QFileInfo(localFolder + page).isFile())
    return LocalPage(localFolder + page, anchor);
  return SelfHtmlRoot + QStringLiteral("css/eigenschaften/") + Encoded(category) + QStringLiteral(".htm#") +
         Encoded(anchor);
}
