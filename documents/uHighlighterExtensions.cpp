// The extension map of the highlighters and the tables built around it.
#include "documents/uHighlighterExtensions.h"

#include "platform/ini/MemIniFile.h"

#include <QFileInfo>

namespace {

// Turns the user's extension map into a lookup from extension to highlighter and into the filter
// strings of the file dialogs. ReadHighlighterExtensions walks the keys of the map, splits their
// values with SplitExtensionList and collects the extensions that are not built in, which it then
// works into masks and filters. KindOf, IsUnknownType and TabIndexesForExtension query the result.
// The order of kMapKeys holds this together, since SaveFilterIndex returns fixed positions in the
// documents filter. The other functions are small tables and cycles without state.
const char *const kComponentNames[HighlighterKindCount] = {"nil",       "srcHtml", "srcCss", "srcJavascript", "srcSmarty",
                                                           "srcSql",    "srcXml",  "srcIni", "srcGeneral"};

// The keys of the map in filter order, what each selects, its built-in
// extensions and its filter entry (none for the general highlighter).
struct TMapKey {
  // Written in lower case, because a key from the map is lowered before it is compared with this.
  const char *Key;
  int Kind;
  const char *BuiltIn;  // ";"-separated
  const char *Entry;    // "|Name|masks" without the extras
};
// The row order counts: rows 0, 1 and 2 supply the HTML, PHP and CSS masks, and the rows with an
// entry become filter entries 5 to 12. HTML and PHP have separate rows for separate filters but
// share hkHtml.
const TMapKey kMapKeys[] = {
    {"srchtml", hkHtml, "htm;html;xhtml;shtml", "|HTML|*.html;*.htm;*.xhtml;*.shtml;"},
    {"srcphp", hkHtml, "php;php3;php4;phtml;inc", "|PHP|*.php;*.php3;*.php4;*.phtml;*.inc;"},
    {"srccss", hkCss, "css", "|CSS|*.css;"},
    {"srcjavascript", hkJavascript, "js", "|Javascript|*.js;"},
    {"srcsmarty", hkSmarty, "tpl", "|Smarty|*.tpl;"},
    {"srcsql", hkSql, "sql", "|SQL|*.sql;"},
    {"srcxml", hkXml, "xml;xsl;xslt;xsd", "|XML|*.xml;*.xsl;*.xslt;*.xsd;"},
    {"srcini", hkIni, "ini;cfg", "|INI|*.ini;*.cfg;"},
    {"srcgeneral", hkGeneral, "", nullptr},
};
constexpr int kMapKeyCount = int(std::size(kMapKeys));

}  // namespace

// The kind is the index into the name table; a value outside 0 to 8 gives "nil" instead of reading
// past the table.
QString HighlighterComponentName(int kind) {
  return QLatin1String(kComponentNames[kind >= 0 && kind < HighlighterKindCount ? kind : 0]);
}

int HighlighterKindFromName(const QString &name) {
  for (int kind = hkHtml; kind < HighlighterKindCount; ++kind)
    if (name.compare(QLatin1String(kComponentNames[kind]), Qt::CaseInsensitive) == 0)
      return kind;
  return hkNone;
}

int HighlighterKindForNewDocument(int setting) {
  // The setting counts the highlighters in the selector's order.
  return setting >= hkHtml && setting <= hkGeneral ? setting : hkNone;
}

int NextHighlighterKind(int kind) { return kind >= hkNone && kind < hkGeneral ? kind + 1 : hkNone; }
// A kind out of range, such as 9, goes to 8 here but to 0 in NextHighlighterKind.
int PreviousHighlighterKind(int kind) { return kind > hkNone && kind <= hkGeneral ? kind - 1 : hkGeneral; }
int NextFileFormat(int format) { return format == 0 || format == 1 ? format + 1 : 0; }
int NextFileType(int type) { return type >= 0 && type < 4 ? type + 1 : 0; }

// Extensions and Kinds run in parallel, so both must grow together. The first match wins: an
// extension listed under two keys gets the highlighter of the key that was read first.
int THighlighterExtensions::KindOf(const QString &extension) const {
  for (int i = 0; i < Extensions.size(); ++i)
    if (Extensions[i].compare(extension, Qt::CaseInsensitive) == 0)
      return Kinds[i];
  return -1;
}

bool THighlighterExtensions::IsUnknownType(const QString &extension, const QStringList &searchExtensions) const {
  return KindOf(extension) < 0 && !searchExtensions.contains(extension, Qt::CaseInsensitive) &&
         extension.compare(QLatin1String("txt"), Qt::CaseInsensitive) != 0;
}

THighlighterExtensions ReadHighlighterExtensions(const TMemIniFile &map, const TTextLookup &text) {
  THighlighterExtensions result;
  QString extras[kMapKeyCount];
  const QString section = QStringLiteral("Extensions");
  for (const QString &key : map.ReadSection(section)) {
    int row = 0;
    while (row < kMapKeyCount && key.toLower() != QLatin1String(kMapKeys[row].Key))
      ++row;
    // An unknown key is passed over with its whole value, so its extensions stay unknown to
    // KindOf.
    if (row == kMapKeyCount)
      continue;
    const QStringList builtIn = QString::fromLatin1(kMapKeys[row].BuiltIn).split(QLatin1Char(';'));
    for (const QString &extension : SplitExtensionList(map.ReadString(section, key, QString()))) {
      result.Extensions << extension;
      result.Kinds << kMapKeys[row].Kind;
      // The built-in extensions are already in the fixed masks, so only others are added:
      // "htm;tmpl" under srchtml adds just "*.tmpl;". Case counts here, so "HTM" is added as
      // "*.HTM;". An empty entry stays in the lookup but gives no mask.
      if (!extension.isEmpty() && !builtIn.contains(extension))
        extras[row] += QStringLiteral("*.") + extension + QLatin1Char(';');
    }
  }

  const QString all = text(QStringLiteral("FilterString_All"), QStringLiteral("Alle Dateien"));
  const QString images = QStringLiteral("|*.gif;*.jpg;*.jpeg;*.bmp;*.png");
  QString documents = text(QStringLiteral("FilterString_Compatibles"), QStringLiteral("Kompatible Dateien")) +
                      QStringLiteral("|*.txt;*.hvp;*.html;*.htm;*.xhtml;*.shtml;*.php;*.php3;*.php4;*.phtml;*.inc;"
                                     "*.css;*.js;*.tpl;*.sql;*.xml;*.xsl;*.xslt;*.xsd;*.ini;*.cfg;");
  // Extensions of the general highlighter are left out here because its row has no filter entry;
  // they work through KindOf only.
  for (int row = 0; row < kMapKeyCount; ++row)
    if (kMapKeys[row].Entry)
      documents += extras[row];
  // These are entries 2, 3 and 4 of the filter: all files, projects and text. SaveFilterIndex
  // relies on these places.
  documents += QLatin1Char('|') + all + QStringLiteral("|*.*|") +
               text(QStringLiteral("FilterString_Projects"), QStringLiteral("Projekt-Dateien")) +
               QStringLiteral("|*.hvp|Text|*.txt");
  // The fixed masks end with ";", so the extras can follow directly: "|CSS|*.css;" and "*.scss;"
  // give "|CSS|*.css;*.scss;".
  for (int row = 0; row < kMapKeyCount; ++row)
    if (kMapKeys[row].Entry)
      documents += QLatin1String(kMapKeys[row].Entry) + extras[row];
  documents += QLatin1Char('|') + text(QStringLiteral("FilterString_Images"), QStringLiteral("Bild-Dateien")) + images;
  result.FilterDocuments = documents;

  result.FilterImages = text(QStringLiteral("FilterString_ImagesAll"), QStringLiteral("Alle Bild-Dateien")) + images +
                        QLatin1Char('|') + all +
                        QStringLiteral("|*.*|Bitmap|*.bmp|GIF|*.gif|JPEG|*.jpeg;*.jpg|PNG|*.png");
  result.FilterApplications = text(QStringLiteral("FilterString_Applications"), QStringLiteral("Anwendungen")) +
                              QStringLiteral("|*.exe|") + all + QStringLiteral("|*.*");
  // The indexes of extras are rows of kMapKeys, not highlighter kinds: row 1 is PHP, while kind 1
  // covers HTML and PHP.
  result.HtmlFileMasks = QStringLiteral("*.html;*.htm;*.xhtml;*.shtml;") + extras[0];
  result.PhpFileMasks = QStringLiteral("*.php;*.php3;*.php4;*.phtml;*.inc;") + extras[1];
  result.CssFileMasks = QStringLiteral("*.css;") + extras[2];
  result.FilterHtml = QStringLiteral("HTML|") + result.HtmlFileMasks + QLatin1Char('|') + all + QStringLiteral("|*.*");
  result.FilterAll = all + QStringLiteral("|*.*");
  return result;
}

// Works in one forward pass: each turn takes one entry, then the blanks and at most one ";" behind
// it. Blanks alone separate too, so htm html;"a;b" gives htm, html and a;b.
QStringList SplitExtensionList(const QString &value) {
  QStringList entries;
  const qsizetype n = value.size();
  const auto isBlank = [&value](qsizetype i) { return value[i].unicode() <= u' '; };
  qsizetype i = 0;
  while (i < n && isBlank(i))
    ++i;
  while (i < n) {
    QString entry;
    if (value[i] == u'"') {
      // A doubled quote inside stands for one; an unclosed quote runs to the end.
      for (++i; i < n; ++i) {
        if (value[i] == u'"') {
          if (i + 1 < n && value[i + 1] == u'"') {
            entry += u'"';
            ++i;
            continue;
          }
          // Steps over the closing quote. Text directly behind it starts a new entry, so "a"b
          // gives a and b.
          ++i;
          break;
        }
        entry += value[i];
      }
    } else {
      // At a ";" nothing is taken and the entry is empty; the separator step below still moves on.
      // In "a;;b" the second turn starts at the second ";" and gives the empty entry in the
      // middle.
      const qsizetype start = i;
      while (i < n && !isBlank(i) && value[i] != u';')
        ++i;
      entry = value.mid(start, i - start);
    }
    entries << entry;
    while (i < n && isBlank(i))
      ++i;
    if (i < n && value[i] == u';') {
      ++i;
      while (i < n && isBlank(i))
        ++i;
      // A ";" at the very end leaves no further turn of the loop, so the empty entry behind it is
      // added here: "a;" gives "a" and an empty one.
      if (i == n)
        entries << QString();
    }
  }
  return entries;
}

QString FileExtension(const QString &fileName) { return QFileInfo(fileName).suffix().toLower(); }

void TabIndexesForExtension(const THighlighterExtensions &map, const QString &extension, int &checkTab,
                            int &codeBrowserTab) {
  // The extension is looked for as text inside the mask lists, so "ph" counts as PHP.
  const auto in = [&extension](const QString &masks) { return !extension.isEmpty() && masks.contains(extension); };
  // The HTML masks have to be asked first: "html" is also found inside "*.phtml;", so with the PHP
  // masks in front it would get the PHP tabs.
  if (in(map.HtmlFileMasks)) {
    checkTab = 1;
    codeBrowserTab = 0;
  } else if (in(map.PhpFileMasks)) {
    checkTab = 2;
    codeBrowserTab = 1;
  } else if (in(map.CssFileMasks)) {
    checkTab = 3;
    codeBrowserTab = 2;
  } else {
    checkTab = 0;
    codeBrowserTab = 0;
  }
}

// The numbers are places in FilterDocuments, where the compatible files are 1 and HTML to INI are
// 5 to 12. An entry added or moved there shifts these numbers.
int SaveFilterIndex(int kind, bool textHasPhp, bool fileExists) {
  switch (kind) {
  case hkHtml:
    return textHasPhp ? 6 : 5;
  case hkCss:
    return 7;
  case hkJavascript:
    return 8;
  case hkSmarty:
    return 9;
  case hkSql:
    return 10;
  case hkXml:
    return 11;
  case hkIni:
    return 12;
  default:
    // No highlighter and the general one have no entry of their own: a document with a file gets
    // all files, a new one gets text.
    return fileExists ? 2 : 4;
  }
}

QString ProposedSaveName(int kind, bool textHasPhp) {
  static const char *const extensions[HighlighterKindCount] = {"txt", "html", "css", "js", "tpl",
                                                               "sql", "xml",  "ini", "txt"};
  // PHP shares hkHtml and so has no row in the table; it has to be picked out before the lookup.
  const char *extension = kind == hkHtml && textHasPhp ? "php" : extensions[kind >= 0 && kind < 9 ? kind : 0];
  return QStringLiteral("unbenannt.") + QLatin1String(extension);
}

QString UntitledDocumentName(const QString &untitledWord, int counter) {
  return untitledWord + QStringLiteral(" [") + QString::number(counter) + QLatin1Char(']');
}
