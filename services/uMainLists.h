// The shared string lists of the program: filled by the main window's start-up, read by every subsystem.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

// One entry of the JavaScript reference (data/javascript.dat): Kind 0 function,
// 1 property, 2 object; a function's Display is its bold name and parameters.
struct TJavascriptEntry {
  QString Name;
  QString Display;
  int32_t Kind = 0;
};

// One typing replacement (data/replacements.dat): the typed character and its text.
struct TReplacement {
  QString Character;
  QString Text;
  bool Enabled = false;
};

// Each list holds the lines of its file in data/ (or what start-up builds
// from them); the owning subsystem gives the line format.
extern QStringList OpenedFileList;       // full paths of the open documents in tab order
extern QStringList CodeSnippets;         // data/code.dat
extern QStringList CursorPositions;      // data/cursorpos.dat
extern QStringList HtmlTagSnippets;      // data/html_tags.dat
extern QStringList HtmlTagItems;         // completion items built from HtmlTagSnippets
extern QStringList CompletionItemData;
extern QStringList HtmlParamTags;        // data/html_params.dat, before the first "~"
extern QStringList HtmlParamLists;       // ... and after it, index-parallel
extern QStringList HtmlAttributeNames;   // data/html_attributes.dat
extern QStringList HtmlAttributeValues;
extern QStringList TagHelpTexts;         // data/tags_help.dat
extern QStringList SqlWords;             // data/sql.dat
extern QList<TJavascriptEntry> JavascriptEntries; // data/javascript.dat, sorted
extern QStringList CssProperties;        // data/css.dat
extern QStringList CssAttributeNames;    // data/css_attributes.dat
extern QStringList CssAttributeValues;
extern QStringList SpecialChars;         // data/special_chars.dat
extern QStringList ExternalPrograms;     // data/programs.dat
extern QStringList LocalFolderList;      // data/locals.dat
extern QStringList PhpReferenceIndex;    // data/selfphp.dat
extern QStringList HtmlReferenceIndex;   // data/selfhtml.dat
extern QList<TReplacement> Replacements;          // data/replacements.dat, file order
extern QStringList PhpFunctionItems;     // data/functions.dat, completion items
extern QStringList PhpFunctionNames;     // data/functions.dat, names, index-parallel

// Empties every shared list (start-up and shut-down).
void ClearSharedLists();

// Cuts each line of `keys` at its first "~": the text before stays, the text
// after goes to `values` (empty when there is no "~"), so both stay parallel.
void SplitKeyValueList(QStringList &keys, QStringList &values);

// The completion item of one tag snippet: the tag name in bold, a column
// break and the snippet with its first "$cursor$" shown as a bold "|".
QString HtmlTagItem(const QString &snippet);
// HtmlTagItems made again from HtmlTagSnippets.
void RebuildHtmlTagItems();
