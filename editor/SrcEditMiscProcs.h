// Small routines the editor's parts share: clamping, tab columns, character scans, gradients.
#pragma once

#include "editor/SrcEditTypes.h"
#include "platform/ui/ColorCodec.h"

#include <QChar>
#include <QRect>
#include <QString>
#include <QStringView>

#include <functional>

class QPainter;

// A test of one character (the scans below take any callable).
using TSrcCharPredicate = std::function<bool(QChar)>;

// Max is applied first, then Min.
int ClampInt(int x, int min, int max);
void SwapInts(int &a, int &b);
TBufferCoord EarlierPos(const TBufferCoord &a, const TBufferCoord &b);
// Whether the text holds a tab, and how many characters stand before the first one.
bool FindFirstTab(QStringView text, int &charsBefore);
// Columns the text takes, a tab advancing to the next multiple of tabWidth.
int ExpandedColumns(QStringView text, int tabWidth);
// Tab expansion as the line buffer does it: width 1 or less gives blanks, else tab runs.
QString ConvertTabs(QStringView text, int tabWidth);
// The 1-based column of the 1-based character index; past the line's end every
// further character counts one column.
int CharIndexToColumn(int index, int tabWidth, QStringView line);
// 1-based index of the first character at or after start that is in the set, 0 for
// none. A start inside a surrogate pair moves to the next character; pairs are
// skipped whole.
int ScanForwardInSet(QStringView line, int start, const TSrcCharPredicate &chars);
// 1-based index of the last character at or before start in the set, 0 for none.
int ScanBackwardInSet(QStringView line, int start, const TSrcCharPredicate &chars);
// 1-based index of the next (at or after start) or previous (at or before start)
// first half of a surrogate pair, 0 for none.
int NextLeadByte(QStringView line, int start);
int PrevLeadByte(QStringView line, int start);
// 0-based position of the first NUL, CR or LF; the length when there is none.
int FindLineEnd(QStringView text);
// Fills rect in steps bands (2..256) from startColor to endColor.
void FillGradient(QPainter &painter, TColor startColor, TColor endColor, int steps, const QRect &rect,
                  bool horizontal);
