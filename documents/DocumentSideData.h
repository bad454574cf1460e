// The side files of documents: bookmarks, line colours and caret positions keyed by file name.
#pragma once

#include "editor/SrcEditTextBuffer.h"

#include <QString>
#include <QStringList>

#include <array>

// Bookmarks 0 to 9 of one document: column and line, 1-based; unset while X < 0.
struct TBookmarkPos {
  int X = -1;
  int Y = -1;
  bool IsSet() const { return X >= 0 && Y >= 0; }
};
using TDocumentBookmarks = std::array<TBookmarkPos, 10>;

// The two INI side files compare their section names exactly, as file names
// compare: /a/Page.php and /a/page.php have sections of their own.
//
// data/bookmarks.dat: one INI section per file name, Bookmark_<n>_X and
// Bookmark_<n>_Y for every set bookmark. Keys that name no bookmark 0 to 9 and
// values that are no numbers are skipped.
TDocumentBookmarks ReadDocumentBookmarks(const QString &iniFile, const QString &fileName);
// Replaces the file's section; a document without bookmarks keeps none.
bool WriteDocumentBookmarks(const QString &iniFile, const QString &fileName, const TDocumentBookmarks &bookmarks,
                            QString *error = nullptr);

// data/colorlines.dat: one INI section per file name; for each run k of lines
// with the same colour LineBegin_<k>, Color_<k>, LineEnd_<k> (lines from 0).
// Colours the lines the text still has; damaged runs are skipped.
void ReadDocumentColorLines(const QString &iniFile, const QString &fileName, TSrcEditStringList &lines);
bool WriteDocumentColorLines(const QString &iniFile, const QString &fileName, const TSrcEditStringList &lines,
                             QString *error = nullptr);

// data/cursorpos.dat, held as the main window's CursorPositions: lines
// "<file name>=<column>~<line>". The name is everything before the last "=",
// so names holding "=" are found too. A name with a line break or NUL is not
// stored: it would add lines of its own.
void RememberCaretPosition(QStringList &positions, const QString &fileName, int column, int line);
// The stored line (1-based); false when there is none or it is damaged.
bool FindCaretLine(const QStringList &positions, const QString &fileName, int &line);
