// The shared string lists of the program: filled by the main window's start-up, read by every subsystem.
#pragma once

#include <QString>
#include <QStringList>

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
extern QStringList JavascriptEntries;    // data/javascript.dat, sorted
extern QStringList CssProperties;        // data/css.dat
extern QStringList CssAttributeNames;    // data/css_attributes.dat
extern QStringList CssAttributeValues;
extern QStringList SpecialChars;         // data/special_chars.dat
extern QStringList ExternalPrograms;     // data/programs.dat
extern QStringList LocalFolderList;      // data/locals.dat
extern QStringList PhpReferenceIndex;    // data/selfphp.dat
extern QStringList HtmlReferenceIndex;   // data/selfhtml.dat
extern QStringList Replacements;         // data/replacements.dat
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
