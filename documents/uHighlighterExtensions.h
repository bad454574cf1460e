// The extension map of the highlighters, the file filters built from it and
// the small tables that opening, saving and the highlighter commands share.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class TMemIniFile;

// The highlighters by the index of the highlighter selector.
enum THighlighterKind : int {
  hkNone = 0,
  hkHtml = 1,  // srcHtml (HTML and PHP), the second view srcHtmlExtra
  hkCss = 2,
  hkJavascript = 3,
  hkSmarty = 4,
  hkSql = 5,
  hkXml = 6,
  hkIni = 7,
  hkGeneral = 8,
};
constexpr int HighlighterKindCount = 9;

// The component name of a highlighter ("srcHtml" ...; "nil" for none), as the
// highlighter-change undo step stores it, and back (any case; unknown: none).
QString HighlighterComponentName(int kind);
int HighlighterKindFromName(const QString &name);
// [Other] HighlighterNew of new untitled documents: 1 HTML, 2 CSS,
// 3 JavaScript, 4 Smarty, 5 SQL, 6 XML, 7 INI, 8 general; anything else none.
int HighlighterKindForNewDocument(int setting);
// The selector's next and previous entry (after 8 comes 0, before 0 comes 8).
int NextHighlighterKind(int kind);
int PreviousHighlighterKind(int kind);
// The cycles of the line-break style (0 1 2) and the encoding (0 to 4);
// any other value goes to 0.
int NextFileFormat(int format);
int NextFileType(int type);

// Translated texts: key and German default.
using TTextLookup = std::function<QString(const QString &key, const QString &defaultText)>;

// The map `highlighters/extensions.dat` read: every extension (as written)
// with the highlighter it selects, and the dialogs' filters built from it.
struct THighlighterExtensions {
  QStringList Extensions;
  QList<int> Kinds;
  QString FilterDocuments, FilterImages, FilterApplications, FilterHtml, FilterAll;
  QString HtmlFileMasks, PhpFileMasks, CssFileMasks;

  void clear() { *this = THighlighterExtensions(); }

  // The highlighter of an extension without dot (any case); -1 when the map
  // does not name it.
  int KindOf(const QString &extension) const;
  // An extension neither the map nor the search extensions know, other than "txt".
  bool IsUnknownType(const QString &extension, const QStringList &searchExtensions) const;
};

THighlighterExtensions ReadHighlighterExtensions(const TMemIniFile &map, const TTextLookup &text);

// The entries of one map value as the user typed it: ";" separates; blanks and
// control characters end an entry and are skipped around separators; an entry
// that begins with a double quote may hold blanks and ";" ("" inside is one
// quote); "a;;b" and a trailing ";" give empty entries (an empty entry
// selects files without an extension).
QStringList SplitExtensionList(const QString &value);

// The extension of a file name: the part after the last dot, in lower case
// (empty without a dot in the file name part).
QString FileExtension(const QString &fileName);

// The side pages' tab memory of a newly opened document: check tab 1 and code
// browser tab 0 for an extension found as text in the HTML masks, 2 and 1 in
// the PHP masks, 3 and 2 in the CSS masks, else 0 and 0.
void TabIndexesForExtension(const THighlighterExtensions &map, const QString &extension, int &checkTab,
                            int &codeBrowserTab);

// Save As: the filter index (1-based, entries of FilterDocuments) and, for a
// document without a file, the proposed name, by highlighter; an HTML
// document whose text contains "<?" is PHP.
int SaveFilterIndex(int kind, bool textHasPhp, bool fileExists);
QString ProposedSaveName(int kind, bool textHasPhp);

// The name of an untitled document: the translated "Unbenannt", " [", n, "]".
QString UntitledDocumentName(const QString &untitledWord, int counter);
