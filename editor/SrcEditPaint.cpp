// Painting of the gutter, invalidation, and keeping the highlighter's line ranges current.
#include "editor/SrcEdit.h"

#include "editor/SrcEditCaches.h"
#include "editor/SrcEditHighlighter.h"
#include "editor/SrcEditMiscProcs.h"
#include "editor/SrcTextDrawer.h"

#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <optional>

namespace {

// Lines inserted at the end in one go from this many on (a loaded file) are scanned later, this
// many at a time.
constexpr int kScanSliceLines = 32768;

// The strip from x = left, width wide, that shows lines firstLine..lastLine (either order,
// both -1: all of them), cut to the rows on screen; none when no such row is on screen.
std::optional<QRect> LineBand(const TCustomSrcEdit &edit, int firstLine, int lastLine, int left, int width) {
  if (firstLine == -1 && lastLine == -1)
    return QRect(left, 0, width, edit.viewport()->height());
  if (firstLine > lastLine)
    std::swap(firstLine, lastLine);
  firstLine = std::max(firstLine, 1);
  lastLine = std::max(lastLine, 1);
  const int topRow = edit.TopLine();
  const int firstRow = std::max(edit.LineToRow(firstLine), topRow);
  const int lastRow = std::min(lastLine >= edit.Lines()->Count() ? INT_MAX : edit.LineToRow(lastLine + 1) - 1,
                               topRow + edit.LinesInWindow());
  if (firstRow > lastRow)
    return std::nullopt;
  return QRect(left, (firstRow - topRow) * edit.LineHeight(), width, (lastRow - firstRow + 1) * edit.LineHeight());
}

} // namespace

// ---- invalidation ----

void TCustomSrcEdit::InvalidateRect(const QRect &rect, bool) {
  if (rect.isEmpty())
    return;
  // Between LinesChanging and LinesChanged the rectangles are only joined into one bounding
  // rectangle; LinesChanged passes it on in one go.
  if (FStateFlags & sfLinesChanging) {
    FInvalidateRect = FInvalidateRect.united(rect);
    return;
  }
  // Remembers what was asked for but not yet painted; Paint empties it once a clip covers it
  // whole.
  FUnpaintedRect = FUnpaintedRect.united(rect);
  viewport()->update(rect);
}

void TCustomSrcEdit::InvalidateLines(int firstLine, int lastLine) {
  if (const auto band = LineBand(*this, firstLine, lastLine, FGutterWidth, viewport()->width() - FGutterWidth))
    InvalidateRect(*band);
}

void TCustomSrcEdit::InvalidateGutterLines(int firstLine, int lastLine) {
  if (const auto band = LineBand(*this, firstLine, lastLine, 0, FGutterWidth))
    InvalidateRect(*band);
}

void TCustomSrcEdit::InvalidateGutter() { InvalidateRect(QRect(0, 0, FGutterWidth, viewport()->height())); }

void TCustomSrcEdit::InvalidateGutterLine(int line) { InvalidateGutterLines(line, line); }

void TCustomSrcEdit::InvalidateLine(int line) {
  if (line < 1 || line > FLines->Count() || FTextHeight <= 0)
    return;
  // A wrapped line can take several rows, and its row number is no longer its line number, so
  // LineBand has to work it out.
  if (FWordWrap) {
    InvalidateLines(line, line);
    return;
  }
  // Without wrapping line and row are the same, so plain subtraction gives the position. The line
  // just past FLinesInWindow still counts, as it may show in part at the bottom.
  if (line < FTopLine || line > FTopLine + FLinesInWindow)
    return;
  InvalidateRect(QRect(FGutterWidth, (line - FTopLine) * FTextHeight, viewport()->width() - FGutterWidth, FTextHeight));
}

void TCustomSrcEdit::InvalidateSelection() { InvalidateLines(BlockBegin().Line, BlockEnd().Line); }

// ---- buffer notifications ----

void TCustomSrcEdit::LinesChanging() { FStateFlags |= sfLinesChanging; }

void TCustomSrcEdit::LinesChanged() {
  // The flag has to go first: with it still set, the InvalidateRect call below would put the
  // rectangle back into FInvalidateRect instead of updating the viewport.
  FStateFlags &= ~sfLinesChanging;
  UpdateScrollBars();
  // The selection mode is kept across SetBlockBegin, so moving the block to the caret leaves it as
  // it was.
  const TSrcSelectionMode mode = FActiveSelectionMode;
  SetBlockBegin(CaretXY());
  FActiveSelectionMode = mode;
  if (!FInvalidateRect.isEmpty()) {
    const QRect rect = FInvalidateRect;
    FInvalidateRect = QRect();
    InvalidateRect(rect);
  }
  if (FGutter->ShowLineNumbers() && FGutter->AutoSize())
    FGutter->AutoSizeDigitCount(FLines->Count());
  if (!(FOptions & eoScrollPastEof))
    SetTopLine(FTopLine);
}

void TCustomSrcEdit::ListCleared() {
  if (FWordWrap)
    FWordWrap->Reset();
  if (FCharIndexMap)
    FCharIndexMap->Reset();
  // Tokens are looked up by line index and start range, not by text, so entries from the old
  // content could match new lines.
  FTokenCache->Clear();
  FUndoList->Clear();
  FRedoList->Clear();
  // The gathered rectangle belongs to the old content and is covered by the whole viewport asked
  // for next.
  FInvalidateRect = QRect();
  InvalidateRect(viewport()->rect());
  FCaretX = FCaretY = 1;
  FBlockBegin = FBlockEnd = BufferCoord(1, 1);
  FTopLine = 1;
  FLeftChar = 1;
  FTextOffset = FGutterWidth + 2;
  UpdateCaret();
  StatusChanged(scAll);
}

void TCustomSrcEdit::ListDeleted(int index, int count) {
  if (FCharIndexMap)
    FCharIndexMap->LinesDeleted(index, count);
  FTokenCache->Clear();
  // The line that moved up to index may now start in another range. ScanFrom carries the change
  // down as far as it reaches, and returns at once when the deleted lines were the last ones.
  if (FHighlighter && FLines->Count() > 0)
    ScanFrom(index);
  if (FWordWrap)
    FWordWrap->LinesDeleted(index, count);
  // The index is 0-based and line numbers are 1-based, hence the + 1. Everything below has moved,
  // and INT_MAX includes the area the text no longer fills.
  InvalidateLines(index + 1, INT_MAX);
  InvalidateGutterLines(index + 1, INT_MAX);
}

void TCustomSrcEdit::ListInserted(int index, int count) {
  if (FCharIndexMap)
    FCharIndexMap->LinesInserted(index, count);
  // Every index after the insertion now names another line, so the whole cache goes, not just the
  // entries of the new lines.
  FTokenCache->Clear();
  // A view that shows the buffer of another view with the same highlighter finds the ranges scanned:
  // that view is told first, and the ranges are kept in the buffer they share.
  const bool scannedByOwner = FChainedEditor && FChainedEditor->FHighlighter == FHighlighter;
  if (FHighlighter && FLines->Count() > 0 && !scannedByOwner) {
    if (count >= kScanSliceLines && index + count == FLines->Count()) {
      // A whole file coming in: the lines on screen get their ranges as they are painted
      // (LineStartRange), the rest in slices once the screen is drawn. Nothing after these
      // lines depends on their ranges.
      FPendingScanFrom = index;
      QueuePendingScan();
    } else {
      // ScanFrom may stop early on a new line whose stored range happens to match, so it is
      // started again behind that line until all new ones are done. With index 10 and count 3, an
      // answer of 10 restarts at 11, and the loop ends once scanned reaches 13.
      int scanned = index;
      do {
        scanned = ScanFrom(scanned) + 1;
      } while (scanned < index + count);
    }
  }
  if (FWordWrap)
    FWordWrap->LinesInserted(index, count);
  InvalidateLines(index + 1, INT_MAX);
  InvalidateGutterLines(index + 1, INT_MAX);
  if (FOptions & eoAutoSizeMaxScrollWidth) {
    const int length = ExpandedLineLength(index + 1);
    if (length > FMaxScrollWidth)
      SetMaxScrollWidth(length);
  }
}

// A put of several lines comes from a run of changes told at its end.
void TCustomSrcEdit::ListPutted(int index, int count) {
  // A count below 1 is taken as one line.
  count = std::max(count, 1);
  for (int i = index; i < index + count; ++i) {
    if (FCharIndexMap)
      FCharIndexMap->LinePut(i);
    // Dropping the put lines is enough here: no index shifts, and a later line whose start range
    // changes is looked up with the new range.
    FTokenCache->Drop(i);
  }
  // This is a 1-based line number: index + count is the last line put.
  int lastRepaint = index + count;
  bool toEnd = false;
  // A nonzero answer is taken to mean that the rows below have moved, so both strips are repainted
  // to the end.
  if (FWordWrap && FWordWrap->LinesPut(index, count) != 0)
    toEnd = true;
  if (FHighlighter) {
    int scanned = index;
    do {
      const int last = ScanFrom(scanned);
      lastRepaint = std::max(lastRepaint, last + 1);
      scanned = last + 1;
    } while (scanned < index + count);
    // The view that owns the buffer scanned first: this one cannot see how far the ranges moved.
    if (FChainedEditor)
      toEnd = true;
  }
  if (toEnd) {
    InvalidateGutterLines(index + 1, INT_MAX);
    InvalidateLines(index + 1, INT_MAX);
  } else {
    // The gutter needs only the put lines, since a changed range alters text colours but not line
    // numbers.
    InvalidateGutterLines(index + 1, index + count);
    InvalidateLines(index + 1, lastRepaint);
  }
  if (FOptions & eoAutoSizeMaxScrollWidth) {
    int length = 0;
    for (int i = index; i < index + count; ++i)
      length = std::max(length, ExpandedLineLength(i + 1));
    // The scroll width only grows here; a line that became shorter does not reduce it.
    if (length > FMaxScrollWidth)
      SetMaxScrollWidth(length);
  }
}

// Takes a 1-based line and answers 0 outside the buffer, so callers need no check of their own.
int TCustomSrcEdit::ExpandedLineLength(int line) const {
  return (line >= 1 && line <= FLines->Count()) ? FLines->ExpandedLineLength(line - 1) : 0;
}

// ---- highlighter ranges ----

// Stops at the first line whose end range did not change: everything below is still right.
int TCustomSrcEdit::ScanFrom(int index) {
  const int count = FLines->Count();
  // With nothing to scan the index comes back unchanged; callers that loop add 1 to it and so
  // still move on.
  if (!FHighlighter || index >= count)
    return index;
  index = std::max(index, 0);
  TSrcRange range = LineStartRange(index);
  QString buffer;
  // The loop has no condition of its own: it ends at an unchanged range or at the last line, and
  // answers the 0-based index of the last line scanned.
  for (int i = index;; ++i) {
    range = FHighlighter->ScanLineRange(FLines->LineView(i, buffer), range);
    ++FScannedLines;
    // The comparison has to come before SetRanges, which overwrites the old value it relies on.
    if (FLines->Ranges(i) == range)
      return i;
    FLines->SetRanges(i, range);
    if (i == count - 1)
      return i;
  }
}

void TCustomSrcEdit::QueuePendingScan() {
  // At most one timer waits at a time; a second request meanwhile is served by the same one.
  if (FPendingScanQueued)
    return;
  FPendingScanQueued = true;
  // A timer, not a queued call: the paint that is waiting goes first.
  QTimer::singleShot(1, this, [this] { ScanPendingRanges(); });
}

void TCustomSrcEdit::ScanPendingRanges() {
  // Cleared before the work, or the QueuePendingScan call at the end would return without starting
  // the next slice.
  FPendingScanQueued = false;
  const int count = FLines->Count();
  // The buffer may have been emptied or the highlighter removed while the timer ran; the chain of
  // slices then ends here.
  if (!FHighlighter || count == 0)
    return;
  // For 100000 lines from 0 on, the slices end at 32768, 65536, 98304 and 100000, and the last one
  // queues no other. If the buffer shrank meanwhile, count is the limit.
  const int to = std::min(count, FPendingScanFrom + kScanSliceLines);
  // Fills every line before `to` that has no range yet, wherever edits meanwhile left the gap.
  LineStartRange(to);
  FPendingScanFrom = to;
  if (to < count)
    QueuePendingScan();
}

// Unlike ScanFrom this does not stop at an equal range: after a change in the highlighter, a match
// on one line says nothing about the stored ranges below it.
void TCustomSrcEdit::ScanRanges() {
  if (!FHighlighter)
    return;
  const int count = FLines->Count();
  TSrcRange range = FHighlighter->InitialRange();
  QString buffer;
  for (int i = 0; i < count; ++i) {
    range = FHighlighter->ScanLineRange(FLines->LineView(i, buffer), range);
    FLines->SetRanges(i, range);
  }
  FScannedLines += count;
}

void TCustomSrcEdit::HighlighterAttrChanged(void *sender) {
  FTokenCache->Clear();
  // Ranges are computed anew only when the current highlighter itself reports the change; any
  // other sender, or null, leads just to a repaint.
  if (sender && sender == FHighlighter)
    ScanRanges();
  InvalidateRect(viewport()->rect());
  RecalcCharExtent();
}

// ---- painting ----

TColor TCustomSrcEdit::EditorBackground(int line) const {
  // The active line's colour wins over the highlighter's whitespace background, and that over the
  // editor's own. Callers pass -1 for areas that belong to no line.
  if (line == FCaretY && FActiveLineColor != clNone)
    return FActiveLineColor;
  if (FHighlighter) {
    if (TSrcHighlighterAttributes *ws = FHighlighter->GetDefaultAttribute(SRC_ATTR_WHITESPACE))
      if (ws->Background() != clNone)
        return ws->Background();
  }
  return FColor;
}

void TCustomSrcEdit::Paint(QPainter &painter, const QRect &clip) {
  FCurrentPainter = &painter;
  // A clip that covers only part of the requested area leaves the record as it is.
  if (clip.contains(FUnpaintedRect))
    FUnpaintedRect = QRect();
  struct TEndPaint {
    TCustomSrcEdit *Edit;
    ~TEndPaint() { Edit->FCurrentPainter = nullptr; }
  } endPaint{this};
  const int cw = std::max(1, FCharWidth);
  const int lh = std::max(1, FTextHeight);
  const int right = clip.x() + clip.width(); // exclusive
  const int bottom = clip.y() + clip.height();
  // Rounds down, so a column cut by the clip's left edge is included. With a gutter of 40,
  // character width 8 and FLeftChar 1, a clip from x = 62 starts at column 1 + 20 / 8 = 3, whose
  // cell begins at 58.
  const int firstCol = clip.x() > FGutterWidth + 2 ? FLeftChar + (clip.x() - FGutterWidth - 2) / cw : FLeftChar;
  const int lastCol = FLeftChar + (right + cw - FGutterWidth - 3) / cw;
  const int firstRow = std::max(FTopLine + clip.y() / lh, FTopLine);
  // Rounds up for a row cut by the bottom edge, then stops at the last existing row. For a clip
  // wholly below the text firstRow exceeds lastRow, and the painters only fill the background.
  const int lastRow = std::min(FTopLine + (bottom + lh - 1) / lh, DisplayLineCount());
  if (clip.x() < FGutterWidth) {
    QRect g = clip;
    // QRect's right edge is inclusive, so the gutter's last pixel is FGutterWidth - 1.
    g.setRight(std::min(clip.right(), FGutterWidth - 1));
    PaintGutter(painter, g, firstRow, lastRow);
  }
  if (right > FGutterWidth) {
    QRect t = clip;
    t.setLeft(std::max(clip.x(), FGutterWidth));
    PaintTextLines(painter, t, firstRow, lastRow, firstCol, lastCol);
  }
  // The caret follows the text, whose opaque cells would otherwise cover it.
  PaintCaret(painter, clip);
  DoOnPaint(&painter);
  DoOnPaintTransient(ttAfter);
}

void TCustomSrcEdit::EnsureInternalImage() {
  if (!FInternalImage)
    FInternalImage = std::make_unique<TSrcInternalImage>(QStringLiteral("SrcEditInternalImages"), 10);
}

void TCustomSrcEdit::PaintGutter(QPainter &painter, const QRect &clip, int firstRow, int lastRow) {
  const int gw = FGutterWidth;
  const int lh = std::max(1, FTextHeight);
  const int height = viewport()->height();
  const bool gradient = FGutter->Gradient();
  const QColor gutterColor = ColorToQColor(FGutter->Color());
  if (gradient)
    FillGradient(painter, FGutter->GradientStartColor(), FGutter->GradientEndColor(), FGutter->GradientSteps(),
                 QRect(0, 0, gw, height), true);
  // Without rows the pair becomes 1 and 0, so the loops over lines below do not run.
  const int firstLine = firstRow <= lastRow ? RowToLine(firstRow) : 1;
  const int lastLine = firstRow <= lastRow ? RowToLine(lastRow) : 0;
  if (FGutter->ShowLineNumbers()) {
    QFont font = FFont;
    if (FGutter->UseFontStyle()) {
      font = FGutter->Font();
    } else {
      font.setBold(false);
      font.setItalic(false);
      font.setUnderline(false);
      font.setStrikeOut(false);
    }
    TheTextDrawer drawer(0, &font);
    drawer.BeginDrawing(&painter);
    drawer.SetForeColor(FFontColor);
    drawer.SetBackColor(FGutter->Color());
    const int numberRight = std::max(clip.x() + clip.width(), gw - 2);
    // Tracks the bottom of the last number drawn, so that the strips no number covers can be
    // filled.
    int y = (firstRow - FTopLine) * lh;
    for (int line = firstLine; line <= lastLine; ++line) {
      const int rowTop = (LineToRow(line) - FTopLine) * lh;
      if (FWordWrap && !gradient && rowTop > y)
        painter.fillRect(QRect(0, y, numberRight, rowTop - y), gutterColor);
      QString text = FGutter->FormatLineNumber(line);
      OnGutterGetText(this, line, text);
      const int textWidth = int(text.size()) * drawer.CharWidth();
      const QRect rowRect(0, rowTop, numberRight, lh);
      // Aligns the number right: a gutter of 40, an offset of 2 and three digits of width 8 give x
      // = 40 - 2 - 24 - 2 = 12.
      const int x = gw - FGutter->RightOffset() - textWidth - 2;
      const int ty = rowTop + (lh - drawer.CharHeight()) / 2;
      // Opaque text would paint over the gradient already laid down, so here only the glyphs are
      // drawn.
      if (gradient)
        drawer.ExtTextOut(x, ty, TheTextDrawer::ETO_CLIPPED, rowRect, text);
      else
        drawer.ExtTextOut(x, ty, TheTextDrawer::ETO_OPAQUE | TheTextDrawer::ETO_CLIPPED, rowRect, text);
      y = rowTop + lh;
    }
    if (!gradient && y < clip.y() + clip.height())
      painter.fillRect(QRect(0, y, numberRight, clip.y() + clip.height() - y), gutterColor);
    drawer.EndDrawing();
  } else if (!gradient) {
    painter.fillRect(clip, gutterColor);
  }
  if (FWordWrap && FWordWrapGlyph->Visible()) {
    const int x = gw - FGutter->RightOffset() - FWordWrapGlyph->Width() - 2;
    // A row that is not the first of its line is a continuation and gets the glyph.
    for (int row = firstRow; row <= lastRow; ++row)
      if (LineToRow(RowToLine(row)) != row)
        FWordWrapGlyph->Draw(painter, x, (row - FTopLine) * lh, lh);
  }
  // Drawn after the fills, which reach into these last two pixel columns and would hide it.
  if (FGutter->BorderStyle() != gbsNone && clip.x() + clip.width() >= gw - 2) {
    const QColor border = ColorToQColor(FGutter->BorderColor());
    if (FGutter->BorderStyle() == gbsMiddle) {
      painter.fillRect(QRect(gw - 2, clip.y(), 1, clip.height()), border);
      painter.fillRect(QRect(gw - 1, clip.y(), 1, clip.height()), gutterColor);
    } else {
      painter.fillRect(QRect(gw - 1, clip.y(), 1, clip.height()), border);
    }
  }
  if (lastLine < firstLine)
    return;
  const int lineSpan = lastLine - firstLine + 1;
  // For each visible line, the width its marks have used so far; it places the next mark and is
  // handed to OnGutterPaint at the end.
  std::vector<int> offsets(size_t(lineSpan), 0);
  if (FBookMarkOpt->GlyphsVisible() && FMarkList->Count() > 0) {
    TSrcImageList *images = FBookMarkOpt->BookmarkImages();
    const int xoffset = FBookMarkOpt->Xoffset();
    const int left = FBookMarkOpt->LeftMargin();
    for (int pass = 0; pass < 2; ++pass) {
      // The first pass takes bookmarks if DrawBookmarksFirst is set and the other marks if not;
      // the second pass takes the other kind.
      const bool bookmarksNow = (pass == 0) == FBookMarkOpt->DrawBookmarksFirst();
      for (int i = 0; i < FMarkList->Count(); ++i) {
        TSrcEditMark *mark = FMarkList->Items(i);
        if (!mark->Visible() || mark->IsBookmark() != bookmarksNow || mark->Line() < firstLine ||
            mark->Line() > lastLine)
          continue;
        int &offset = offsets[size_t(mark->Line() - firstLine)];
        const int rowTop = (LineToRow(mark->Line()) - FTopLine) * lh;
        if (mark->InternalImage() || !images) {
          // An internal image is drawn only while its line has no mark yet.
          if (mark->ImageIndex() > 9 || offset != 0)
            continue;
          EnsureInternalImage();
          FInternalImage->Draw(painter, mark->ImageIndex(), left + offset, rowTop, lh);
          offset += xoffset;
        } else {
          if (mark->ImageIndex() < 0 || mark->ImageIndex() >= int(images->Images.size()))
            continue;
          // A line left empty by the first pass still starts one step in, so the second kind of
          // mark keeps to its own column: with an xoffset of 12 it is drawn at left + 12.
          if (pass == 1 && offset == 0)
            offset = xoffset;
          DrawPictureInLine(painter, images->Images[size_t(mark->ImageIndex())], clNone, left + offset, rowTop, lh);
          offset += xoffset;
        }
      }
    }
  }
  if (OnGutterPaint)
    for (int line = firstLine; line <= lastLine; ++line)
      OnGutterPaint(this, line, offsets[size_t(line - firstLine)], (LineToRow(line) - FTopLine) * lh);
}
