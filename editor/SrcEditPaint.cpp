// Painting of gutter and text, invalidation, and keeping the highlighter's line ranges current.
#include "editor/SrcEdit.h"

#include "editor/SrcEditCaches.h"
#include "editor/SrcEditHighlighter.h"
#include "editor/SrcEditMiscProcs.h"
#include "editor/SrcTextDrawer.h"

#include <QPainter>

#include <algorithm>
#include <climits>
#include <optional>

namespace {

constexpr QChar MiddleDot(0x00B7);
constexpr QChar Guillemet(0x00BB);
constexpr QChar Pilcrow(0x00B6);

// One stretch of a row drawn in one set of colours and one style.
struct TPaintRun {
  int First; // display column, inclusive
  int Last;  // exclusive
  TColor Fg;
  TColor Bg;
  TheStyle Style;
};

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
  if (FStateFlags & sfLinesChanging) {
    FInvalidateRect = FInvalidateRect.united(rect);
    return;
  }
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
  if (FWordWrap) {
    InvalidateLines(line, line);
    return;
  }
  if (line < FTopLine || line > FTopLine + FLinesInWindow)
    return;
  InvalidateRect(QRect(FGutterWidth, (line - FTopLine) * FTextHeight, viewport()->width() - FGutterWidth, FTextHeight));
}

void TCustomSrcEdit::InvalidateSelection() { InvalidateLines(BlockBegin().Line, BlockEnd().Line); }

// ---- buffer notifications ----

void TCustomSrcEdit::LinesChanging() { FStateFlags |= sfLinesChanging; }

void TCustomSrcEdit::LinesChanged() {
  FStateFlags &= ~sfLinesChanging;
  UpdateScrollBars();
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
  FTokenCache->Clear();
  FUndoList->Clear();
  FRedoList->Clear();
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
  if (FHighlighter && FLines->Count() > 0)
    ScanFrom(index);
  if (FWordWrap)
    FWordWrap->LinesDeleted(index, count);
  InvalidateLines(index + 1, INT_MAX);
  InvalidateGutterLines(index + 1, INT_MAX);
}

void TCustomSrcEdit::ListInserted(int index, int count) {
  if (FCharIndexMap)
    FCharIndexMap->LinesInserted(index, count);
  FTokenCache->Clear();
  if (FHighlighter && FLines->Count() > 0) {
    int scanned = index;
    do {
      scanned = ScanFrom(scanned) + 1;
    } while (scanned < index + count);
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

void TCustomSrcEdit::ListPutted(int index, int count) {
  (void)count;
  if (FCharIndexMap)
    FCharIndexMap->LinePut(index);
  FTokenCache->Drop(index);
  int lastRepaint = index + 1;
  bool toEnd = false;
  if (FWordWrap && FWordWrap->LinesPut(index, 1) != 0)
    toEnd = true;
  if (FHighlighter) {
    const int last = ScanFrom(index);
    lastRepaint = std::max(lastRepaint, last + 1);
    // The view that owns the buffer scanned first: this one cannot see how far the ranges moved.
    if (FChainedEditor)
      toEnd = true;
  }
  if (toEnd) {
    InvalidateGutterLines(index + 1, INT_MAX);
    InvalidateLines(index + 1, INT_MAX);
  } else {
    InvalidateGutterLines(index + 1, index + 1);
    InvalidateLines(index + 1, lastRepaint);
  }
  if (FOptions & eoAutoSizeMaxScrollWidth) {
    const int length = ExpandedLineLength(index + 1);
    if (length > FMaxScrollWidth)
      SetMaxScrollWidth(length);
  }
}

int TCustomSrcEdit::ExpandedLineLength(int line) const {
  return (line >= 1 && line <= FLines->Count()) ? FLines->ExpandedLineLength(line - 1) : 0;
}

// ---- highlighter ranges ----

// Stops at the first line whose end range did not change: everything below is still right.
int TCustomSrcEdit::ScanFrom(int index) {
  const int count = FLines->Count();
  if (!FHighlighter || index >= count)
    return index;
  index = std::max(index, 0);
  TSrcRange range = LineStartRange(index);
  for (int i = index;; ++i) {
    range = FHighlighter->ScanLineRange(FLines->Get(i), range);
    ++FScannedLines;
    if (FLines->Ranges(i) == range)
      return i;
    FLines->SetRanges(i, range);
    if (i == count - 1)
      return i;
  }
}

void TCustomSrcEdit::ScanRanges() {
  if (!FHighlighter)
    return;
  const int count = FLines->Count();
  TSrcRange range = FHighlighter->InitialRange();
  for (int i = 0; i < count; ++i) {
    range = FHighlighter->ScanLineRange(FLines->Get(i), range);
    FLines->SetRanges(i, range);
  }
  FScannedLines += count;
}

void TCustomSrcEdit::HighlighterAttrChanged(void *sender) {
  FTokenCache->Clear();
  if (sender && sender == FHighlighter)
    ScanRanges();
  InvalidateRect(viewport()->rect());
  RecalcCharExtent();
}

// ---- painting ----

TColor TCustomSrcEdit::EditorBackground(int line) const {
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
  const int firstCol = clip.x() > FGutterWidth + 2 ? FLeftChar + (clip.x() - FGutterWidth - 2) / cw : FLeftChar;
  const int lastCol = FLeftChar + (right + cw - FGutterWidth - 3) / cw;
  const int firstRow = std::max(FTopLine + clip.y() / lh, FTopLine);
  const int lastRow = std::min(FTopLine + (bottom + lh - 1) / lh, DisplayLineCount());
  if (clip.x() < FGutterWidth) {
    QRect g = clip;
    g.setRight(std::min(clip.right(), FGutterWidth - 1));
    PaintGutter(painter, g, firstRow, lastRow);
  }
  if (right > FGutterWidth) {
    QRect t = clip;
    t.setLeft(std::max(clip.x(), FGutterWidth));
    PaintTextLines(painter, t, firstRow, lastRow, firstCol, lastCol);
  }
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
    int y = (firstRow - FTopLine) * lh;
    for (int line = firstLine; line <= lastLine; ++line) {
      const int rowTop = (LineToRow(line) - FTopLine) * lh;
      if (FWordWrap && !gradient && rowTop > y)
        painter.fillRect(QRect(0, y, numberRight, rowTop - y), gutterColor);
      QString text = FGutter->FormatLineNumber(line);
      OnGutterGetText(this, line, text);
      const int textWidth = int(text.size()) * drawer.CharWidth();
      const QRect rowRect(0, rowTop, numberRight, lh);
      const int x = gw - FGutter->RightOffset() - textWidth - 2;
      const int ty = rowTop + (lh - drawer.CharHeight()) / 2;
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
    for (int row = firstRow; row <= lastRow; ++row)
      if (LineToRow(RowToLine(row)) != row)
        FWordWrapGlyph->Draw(painter, x, (row - FTopLine) * lh, lh);
  }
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
  std::vector<int> offsets(size_t(lineSpan), 0);
  if (FBookMarkOpt->GlyphsVisible() && FMarkList->Count() > 0) {
    TSrcImageList *images = FBookMarkOpt->BookmarkImages();
    const int xoffset = FBookMarkOpt->Xoffset();
    const int left = FBookMarkOpt->LeftMargin();
    for (int pass = 0; pass < 2; ++pass) {
      const bool bookmarksNow = (pass == 0) == FBookMarkOpt->DrawBookmarksFirst();
      for (int i = 0; i < FMarkList->Count(); ++i) {
        TSrcEditMark *mark = FMarkList->Items(i);
        if (!mark->Visible() || mark->IsBookmark() != bookmarksNow || mark->Line() < firstLine ||
            mark->Line() > lastLine)
          continue;
        int &offset = offsets[size_t(mark->Line() - firstLine)];
        const int rowTop = (LineToRow(mark->Line()) - FTopLine) * lh;
        if (mark->InternalImage() || !images) {
          if (mark->ImageIndex() > 9 || offset != 0)
            continue;
          EnsureInternalImage();
          FInternalImage->Draw(painter, mark->ImageIndex(), left + offset, rowTop, lh);
          offset += xoffset;
        } else {
          if (mark->ImageIndex() < 0 || mark->ImageIndex() >= int(images->Images.size()))
            continue;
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

void TCustomSrcEdit::PaintTextLines(QPainter &painter, const QRect &clip, int firstRow, int lastRow, int firstCol,
                                    int lastCol) {
  const int cw = std::max(1, FCharWidth);
  const int lh = std::max(1, FTextHeight);
  const int clipRight = clip.x() + clip.width();
  const int clipBottom = clip.y() + clip.height();
  const TColor defaultBg = EditorBackground(-1);
  if (clip.x() < FGutterWidth + 2)
    painter.fillRect(QRect(FGutterWidth, clip.y(), 2, clip.height()), ColorToQColor(defaultBg));

  // Selection in display positions.
  const bool showSelection = SelAvail() && !(FHideSelection && !hasFocus());
  TDisplayCoord selBegin, selEnd;
  if (showSelection) {
    selBegin = BufferToDisplayPos(BlockBegin());
    selEnd = BufferToDisplayPos(BlockEnd());
    if (FActiveSelectionMode == smColumn && selBegin.Column > selEnd.Column)
      std::swap(selBegin.Column, selEnd.Column);
  }
  const int selBeginLine = BlockBegin().Line, selEndLine = BlockEnd().Line;
  const bool showSpecial = FOptions & eoShowSpecialChars;
  const bool highlight = FHighlighter && FHighlighter->Enabled();
  const int tabWidth = FLines->TabWidth();

  FTextDrawer->BeginDrawing(&painter);
  struct TEndDrawing {
    TheTextDrawer *Drawer;
    ~TEndDrawing() { Drawer->EndDrawing(); }
  } endDrawing{FTextDrawer.get()};

  int paintedBottom = (firstRow - FTopLine) * lh;
  bool stop = false;
  std::vector<int> colOf; // raw index -> expanded column start (0-based)
  std::vector<TPaintRun> runs;
  const int firstLine = firstRow <= lastRow ? RowToLine(firstRow) : 1;
  const int lastLine = firstRow <= lastRow ? RowToLine(lastRow) : 0;
  for (int line = firstLine; line <= lastLine && !stop; ++line) {
    const QString raw = FLines->Get(line - 1);
    const QString expanded = TSrcEditStringList::ExpandTabs(raw, tabWidth);
    const bool hasTabs = expanded.size() != raw.size() || raw.contains(u'\t');
    if (hasTabs) {
      colOf.assign(size_t(raw.size()) + 1, 0);
      int col = 0;
      for (int i = 0; i < raw.size(); ++i) {
        colOf[size_t(i)] = col;
        col += (raw[i] == u'\t') ? (tabWidth > 1 ? tabWidth - col % tabWidth : 1) : 1;
      }
      colOf[size_t(raw.size())] = col;
    }
    auto expandedCol = [&](int rawIndex) { return hasTabs ? colOf[size_t(rawIndex)] : rawIndex; };

    TColor fg = FFontColor;
    TColor bg = EditorBackground(line);
    TColor specialFg = fg, specialBg = bg;
    const bool special = DoOnSpecialLineColors(line, specialFg, specialBg);
    if (special) {
      bg = specialBg;
      if (!(FOptions & eoSpecialLineDefaultFg))
        fg = specialFg;
    }
    const TColor selFg = special ? specialBg : FSelectedColor->Foreground();
    const TColor selBg = special ? specialFg : FSelectedColor->Background();
    const bool activeLine = line == FCaretY && FActiveLineColor != clNone;

    // Token runs of the whole line in expanded columns (0-based, half-open).
    runs.clear();
    if (highlight) {
      const TSrcRange start = LineStartRange(line - 1);
      const TSrcTokenList *tokens = FTokenCache->Find(line - 1, start);
      if (!tokens) {
        TSrcTokenList scanned;
        FHighlighter->ScanLine(raw, start, scanned);
        tokens = &FTokenCache->Store(line - 1, start, std::move(scanned));
      }
      int pos = 0;
      int empties = 0;
      for (const TSrcToken &t : *tokens) {
        // A highlighter that does not advance stops the painting (the rows are filled below).
        if (t.Length <= 0 || t.Start < pos || t.Start > raw.size()) {
          if (++empties >= 2) {
            stop = true;
            break;
          }
          continue;
        }
        empties = 0;
        const int end = std::min<int>(t.End(), int(raw.size()));
        TColor tfg = fg, tbg = bg;
        TheStyle style = 0;
        if (TSrcHighlighterAttributes *a = t.Attribute) {
          if (a->Foreground() != clNone && !(special && !(FOptions & eoSpecialLineDefaultFg)))
            tfg = a->Foreground();
          if (a->Background() != clNone && !activeLine && !special)
            tbg = a->Background();
          style = a->Style();
        }
        if (special && (FOptions & eoSpecialLineDefaultFg) && t.Attribute && t.Attribute->Foreground() != clNone)
          tfg = t.Attribute->Foreground();
        const int a = expandedCol(t.Start), b = expandedCol(end);
        if (!runs.empty() && runs.back().Last == a && runs.back().Fg == tfg && runs.back().Bg == tbg &&
            runs.back().Style == style)
          runs.back().Last = b;
        else
          runs.push_back({a, b, tfg, tbg, style});
        pos = end;
      }
      if (stop)
        break;
      if (pos < raw.size())
        runs.push_back({expandedCol(pos), int(expanded.size()), fg, bg, 0});
    } else if (!expanded.isEmpty()) {
      runs.push_back({0, int(expanded.size()), fg, bg, 0});
    }

    // Rows of the line within the painted rows.
    const int lineFirstRow = LineToRow(line);
    const int lineRows = FWordWrap ? LineToRow(line + 1) - lineFirstRow : 1;
    for (int r = 0; r < lineRows; ++r) {
      const int row = lineFirstRow + r;
      if (row < firstRow || row > lastRow)
        continue;
      const int rowTop = (row - FTopLine) * lh;
      // Expanded columns (0-based) the row covers, and the first display column shown.
      int rowStart = 0, rowEnd = INT_MAX;
      if (FWordWrap) {
        rowStart = FWordWrap->DisplayToBufferPos(DisplayCoord(1, row)).Char - 1;
        rowEnd = rowStart + FWordWrap->GetRowLength(row);
        if (r == lineRows - 1)
          rowEnd = INT_MAX;
      }
      // Display columns painted: [colFrom, colTo).
      const int colFrom = firstCol, colTo = lastCol + 1;
      auto xOf = [&](int displayCol) { return (displayCol - 1) * cw + FTextOffset; };
      auto displayOf = [&](int expandedIndex) { return expandedIndex - rowStart + 1; };

      // Selected display columns on this row: [selFrom, selTo).
      int selFrom = 0, selTo = 0;
      if (showSelection) {
        if (FActiveSelectionMode == smLine) {
          if (line >= selBeginLine && line <= selEndLine) {
            selFrom = INT_MIN;
            selTo = INT_MAX;
          }
        } else if (row >= selBegin.Row && row <= selEnd.Row) {
          selFrom = INT_MIN;
          selTo = INT_MAX;
          if (FActiveSelectionMode == smColumn || row == selBegin.Row)
            selFrom = selBegin.Column;
          if (FActiveSelectionMode == smColumn || row == selEnd.Row)
            selTo = selEnd.Column;
          if (selFrom >= selTo)
            selFrom = selTo = 0;
        }
      }

      auto drawPiece = [&](int from, int to, TColor pfg, TColor pbg, TheStyle style) {
        // from/to: display columns, clipped to the painted ones; three parts around the selection.
        from = std::max(from, colFrom);
        to = std::min(to, colTo);
        if (from >= to)
          return;
        const int cuts[4] = {from, std::clamp(selFrom, from, to), std::clamp(selTo, from, to), to};
        for (int part = 0; part < 3; ++part) {
          const int a = cuts[part], b = std::max(cuts[part], cuts[part + 1]);
          if (a >= b)
            continue;
          const bool selected = part == 1 && selFrom < selTo;
          QString text;
          text.reserve(b - a);
          for (int c = a; c < b; ++c) {
            const int e = c - 1 + rowStart;
            QChar ch = (e >= 0 && e < expanded.size()) ? expanded[e] : QChar(u' ');
            if (showSpecial && e < expanded.size()) {
              if (ch == u' ')
                ch = MiddleDot;
              else if (ch == u'\t') {
                // The guillemet sits in the middle of its tab's span (tab runs end on tab stops).
                const int spanStart = e - e % std::max(1, tabWidth);
                int spanEnd = spanStart + tabWidth;
                int runStart = e;
                while (runStart > spanStart && expanded[runStart - 1] == u'\t')
                  --runStart;
                int runEnd = e + 1;
                while (runEnd < spanEnd && runEnd < expanded.size() && expanded[runEnd] == u'\t')
                  ++runEnd;
                ch = (e == runStart + (runEnd - runStart - 1) / 2) ? Guillemet : QChar(u' ');
              }
            } else if (ch == u'\t') {
              ch = u' ';
            }
            text.append(ch);
          }
          FTextDrawer->SetStyle(style);
          FTextDrawer->SetForeColor(selected ? selFg : pfg);
          FTextDrawer->SetBackColor(selected ? selBg : pbg);
          const QRect rect(xOf(a), rowTop, (b - a) * cw, lh);
          FTextDrawer->ExtTextOut(rect.x(), rowTop, TheTextDrawer::ETO_OPAQUE | TheTextDrawer::ETO_CLIPPED, rect,
                                  text);
        }
      };

      int textEnd = 1; // display column after the last drawn character of the row
      for (const TPaintRun &run : runs) {
        const int a = std::max(run.First, rowStart), b = std::min(run.Last, rowEnd);
        if (a >= b)
          continue;
        drawPiece(displayOf(a), displayOf(b), run.Fg, run.Bg, run.Style);
        textEnd = std::max(textEnd, displayOf(b));
      }
      if (runs.empty())
        textEnd = displayOf(std::max(rowStart, std::min<int>(int(expanded.size()), rowEnd)));
      const bool lastRowOfLine = r == lineRows - 1;
      int fillFrom = textEnd;
      if (showSpecial && lastRowOfLine) {
        const int pilcrowCol = displayOf(int(expanded.size()));
        if (pilcrowCol >= colFrom && pilcrowCol < colTo) {
          // Drawn like a character after the line's end, in the row's colours.
          const int cuts0 = selFrom, cuts1 = selTo;
          const bool selected = pilcrowCol >= cuts0 && pilcrowCol < cuts1;
          FTextDrawer->SetStyle(0);
          FTextDrawer->SetForeColor(selected ? selFg : fg);
          FTextDrawer->SetBackColor(selected ? selBg : bg);
          const QRect rect(xOf(pilcrowCol), rowTop, cw, lh);
          FTextDrawer->ExtTextOut(rect.x(), rowTop, TheTextDrawer::ETO_OPAQUE | TheTextDrawer::ETO_CLIPPED, rect,
                                  QString(Pilcrow));
          fillFrom = pilcrowCol + 1;
        }
      }
      // The rest of the row in the row's colours, selected parts in the selection's.
      {
        auto xAt = [&](int64_t col) -> int64_t {
          if (col <= INT_MIN)
            return INT64_MIN;
          if (col >= INT_MAX)
            return INT64_MAX;
          return int64_t(col - 1) * cw + FTextOffset;
        };
        const int64_t left = std::max<int64_t>(xAt(fillFrom), clip.x());
        auto fill = [&](int64_t fromCol, int64_t toCol, bool selected) {
          const int64_t x1 = std::max(left, xAt(fromCol));
          const int64_t x2 = std::min<int64_t>(clipRight, xAt(toCol));
          if (x2 > x1)
            painter.fillRect(QRect(int(x1), rowTop, int(x2 - x1), lh), ColorToQColor(selected ? selBg : bg));
        };
        if (selFrom < selTo) {
          fill(INT_MIN, selFrom, false);
          fill(selFrom, selTo, true);
          fill(selTo, INT_MAX, false);
        } else {
          fill(INT_MIN, INT_MAX, false);
        }
      }
      paintedBottom = rowTop + lh;
    }
  }
  if (paintedBottom < clipBottom)
    painter.fillRect(QRect(clip.x(), paintedBottom, clip.width(), clipBottom - paintedBottom),
                     ColorToQColor(defaultBg));
  if (FRightEdge > 0) {
    const int x = FRightEdge * cw + FTextOffset;
    if (x >= clip.x() && x < clipRight)
      painter.fillRect(QRect(x, clip.y(), 1, clip.height()), ColorToQColor(FRightEdgeColor));
  }
}
