// Painting of the text rows: token runs, selection parts, visible blanks, row fill and right edge.
#include "editor/SrcEdit.h"

#include "editor/SrcEditCaches.h"
#include "editor/SrcEditHighlighter.h"
#include "editor/SrcEditWordWrap.h"
#include "editor/SrcTextDrawer.h"

#include <QPainter>

#include <algorithm>
#include <climits>

namespace {

constexpr QChar MiddleDot(0x00B7);
constexpr QChar Guillemet(0x00BB);
constexpr QChar Pilcrow(0x00B6);

// One stretch of a line drawn in one set of colours and one style (expanded columns, 0-based).
struct TPaintRun {
  int First; // inclusive
  int Last;  // exclusive
  TColor Fg;
  TColor Bg;
  TheStyle Style;
  bool Blank;     // only spaces and tabs
  bool Mergeable; // a highlighter token (the line's rest after them is not one)
};

// The colours a line is painted in.
struct TLineColors {
  TColor Fg;
  TColor Bg;
  TColor SelFg;
  TColor SelBg;
  bool Special;
  bool ActiveLine;
};

// One line's text, tab-expanded, with the map from buffer index to expanded column.
struct TPaintLine {
  int Line = 0;
  QString Raw;
  QString Expanded;
  bool HasTabs = false;
  std::vector<int> ColOf; // raw index -> expanded column start, only with tabs

  int ExpandedCol(int rawIndex) const { return HasTabs ? ColOf[size_t(rawIndex)] : rawIndex; }
};

// One screen row of a line: the expanded columns it covers and the display columns selected on it.
struct TPaintRow {
  int Top = 0;
  int Start = 0;          // first expanded column of the row
  int End = INT_MAX;      // after its last
  bool LastOfLine = true;
  int SelFrom = 0;        // selected display columns [SelFrom, SelTo); empty: none
  int SelTo = 0;

  int DisplayOf(int expandedIndex) const { return expandedIndex - Start + 1; }
  bool WhollySelected() const { return SelFrom == INT_MIN && SelTo == INT_MAX; }
};

} // namespace

// Paints the text area for one clip rectangle; made per paint, so it holds no state between paints.
class TSrcTextPainter {
public:
  TSrcTextPainter(TCustomSrcEdit &edit, QPainter &painter, const QRect &clip, int firstCol, int lastCol)
      : FEdit(edit), FPainter(painter), FClip(clip), FColFrom(firstCol), FColTo(lastCol + 1),
        FCharWidth(std::max(1, edit.FCharWidth)), FLineHeight(std::max(1, edit.FTextHeight)),
        FTabWidth(edit.FLines->TabWidth()), FShowSpecial(edit.FOptions & eoShowSpecialChars),
        FDrawer(*edit.FTextDrawer) {}

  void Paint(int firstRow, int lastRow);

private:
  void ComputeSelection();
  TLineColors LineColors(int line) const;
  void LoadLine(int line, TPaintLine &text) const;
  bool BuildTokenRuns(const TPaintLine &text, const TLineColors &colors);
  void MergeRowRuns(const TLineColors &colors, const TPaintRow &row);
  void RowSelection(int line, int row, TPaintRow &paintRow) const;
  void PaintLineRows(const TPaintLine &text, const TLineColors &colors, int firstRow, int lastRow);
  int64_t PaintRow(const TPaintLine &text, const TLineColors &colors, const TPaintRow &row);
  QString CellText(const TPaintLine &text, const TPaintRow &row, int from, int to) const;
  void DrawPiece(const TPaintLine &text, const TLineColors &colors, const TPaintRow &row, int from, int to,
                 const TPaintRun &run, int overhang);
  int DrawPilcrow(const TPaintLine &text, const TLineColors &colors, const TPaintRow &row);
  void FillRowRest(const TLineColors &colors, const TPaintRow &row, int64_t fillLeft);
  int XOf(int displayCol) const { return (displayCol - 1) * FCharWidth + FEdit.FTextOffset; }

  TCustomSrcEdit &FEdit;
  QPainter &FPainter;
  const QRect FClip;
  const int FColFrom, FColTo; // display columns painted: [FColFrom, FColTo)
  const int FCharWidth, FLineHeight, FTabWidth;
  const bool FShowSpecial;
  TheTextDrawer &FDrawer;
  bool FShowSelection = false;
  TDisplayCoord FSelBegin, FSelEnd;
  int FSelBeginLine = 0, FSelEndLine = 0;
  std::vector<TPaintRun> FTokenRuns; // the line's tokens
  std::vector<TPaintRun> FRuns;      // the row's drawing runs
  int FPaintedBottom = 0;
};

void TCustomSrcEdit::PaintTextLines(QPainter &painter, const QRect &clip, int firstRow, int lastRow, int firstCol,
                                    int lastCol) {
  TSrcTextPainter(*this, painter, clip, firstCol, lastCol).Paint(firstRow, lastRow);
}

void TSrcTextPainter::Paint(int firstRow, int lastRow) {
  const int clipRight = FClip.x() + FClip.width();
  const int clipBottom = FClip.y() + FClip.height();
  const TColor defaultBg = FEdit.EditorBackground(-1);
  if (FClip.x() < FEdit.FGutterWidth + 2)
    FPainter.fillRect(QRect(FEdit.FGutterWidth, FClip.y(), 2, FClip.height()), ColorToQColor(defaultBg));
  ComputeSelection();

  FDrawer.BeginDrawing(&FPainter);
  struct TEndDrawing {
    TheTextDrawer &Drawer;
    ~TEndDrawing() { Drawer.EndDrawing(); }
  } endDrawing{FDrawer};

  FPaintedBottom = (firstRow - FEdit.FTopLine) * FLineHeight;
  const int firstLine = firstRow <= lastRow ? FEdit.RowToLine(firstRow) : 1;
  const int lastLine = firstRow <= lastRow ? FEdit.RowToLine(lastRow) : 0;
  TPaintLine text;
  for (int line = firstLine; line <= lastLine; ++line) {
    LoadLine(line, text);
    const TLineColors colors = LineColors(line);
    // A highlighter that does not advance stops the painting; the rows below are filled.
    if (!BuildTokenRuns(text, colors))
      break;
    PaintLineRows(text, colors, firstRow, lastRow);
  }
  if (FPaintedBottom < clipBottom)
    FPainter.fillRect(QRect(FClip.x(), FPaintedBottom, FClip.width(), clipBottom - FPaintedBottom),
                      ColorToQColor(defaultBg));
  if (FEdit.FRightEdge > 0) {
    const int x = FEdit.FRightEdge * FCharWidth + FEdit.FTextOffset;
    if (x >= FClip.x() && x < clipRight)
      FPainter.fillRect(QRect(x, FClip.y(), 1, FClip.height()), ColorToQColor(FEdit.FRightEdgeColor));
  }
}

void TSrcTextPainter::ComputeSelection() {
  FShowSelection = FEdit.SelAvail() && !(FEdit.FHideSelection && !FEdit.hasFocus());
  if (FShowSelection) {
    FSelBegin = FEdit.BufferToDisplayPos(FEdit.BlockBegin());
    FSelEnd = FEdit.BufferToDisplayPos(FEdit.BlockEnd());
    if (FEdit.FActiveSelectionMode == smColumn && FSelBegin.Column > FSelEnd.Column)
      std::swap(FSelBegin.Column, FSelEnd.Column);
  }
  FSelBeginLine = FEdit.BlockBegin().Line;
  FSelEndLine = FEdit.BlockEnd().Line;
}

TLineColors TSrcTextPainter::LineColors(int line) const {
  TLineColors c;
  c.Fg = FEdit.FFontColor;
  c.Bg = FEdit.EditorBackground(line);
  TColor specialFg = c.Fg, specialBg = c.Bg;
  c.Special = FEdit.DoOnSpecialLineColors(line, specialFg, specialBg);
  if (c.Special) {
    c.Bg = specialBg;
    if (!(FEdit.FOptions & eoSpecialLineDefaultFg))
      c.Fg = specialFg;
  }
  // A special line shows its selection in its own colours, exchanged.
  c.SelFg = c.Special ? specialBg : FEdit.FSelectedColor->Foreground();
  c.SelBg = c.Special ? specialFg : FEdit.FSelectedColor->Background();
  c.ActiveLine = line == FEdit.FCaretY && FEdit.FActiveLineColor != clNone;
  return c;
}

void TSrcTextPainter::LoadLine(int line, TPaintLine &text) const {
  text.Line = line;
  text.Raw = FEdit.FLines->Get(line - 1);
  text.Expanded = TSrcEditStringList::ExpandTabs(text.Raw, FTabWidth);
  text.HasTabs = text.Expanded.size() != text.Raw.size() || text.Raw.contains(u'\t');
  if (!text.HasTabs)
    return;
  text.ColOf.assign(size_t(text.Raw.size()) + 1, 0);
  int col = 0;
  for (int i = 0; i < text.Raw.size(); ++i) {
    text.ColOf[size_t(i)] = col;
    col += (text.Raw[i] == u'\t') ? (FTabWidth > 1 ? FTabWidth - col % FTabWidth : 1) : 1;
  }
  text.ColOf[size_t(text.Raw.size())] = col;
}

// The tokens of the whole line in their colours; false when the highlighter gave two empty tokens in a row.
bool TSrcTextPainter::BuildTokenRuns(const TPaintLine &text, const TLineColors &colors) {
  FTokenRuns.clear();
  const int rawSize = int(text.Raw.size());
  if (!(FEdit.FHighlighter && FEdit.FHighlighter->Enabled())) {
    if (!text.Expanded.isEmpty())
      FTokenRuns.push_back({0, int(text.Expanded.size()), colors.Fg, colors.Bg, 0, false, false});
    return true;
  }
  const int index = text.Line - 1;
  const TSrcRange start = FEdit.LineStartRange(index);
  const TSrcTokenList *tokens = FEdit.FTokenCache->Find(index, start);
  if (!tokens) {
    TSrcTokenList scanned;
    FEdit.FHighlighter->ScanLine(text.Raw, start, scanned);
    tokens = &FEdit.FTokenCache->Store(index, start, std::move(scanned));
  }
  const bool defaultFgOnSpecial = colors.Special && (FEdit.FOptions & eoSpecialLineDefaultFg);
  int pos = 0;
  int empties = 0;
  for (const TSrcToken &t : *tokens) {
    if (t.Length <= 0 || t.Start < pos || t.Start > rawSize) {
      if (++empties >= 2)
        return false;
      continue;
    }
    empties = 0;
    const int end = std::min(t.End(), rawSize);
    TColor tfg = colors.Fg, tbg = colors.Bg;
    TheStyle style = 0;
    if (TSrcHighlighterAttributes *a = t.Attribute) {
      if (a->Foreground() != clNone && (!colors.Special || defaultFgOnSpecial))
        tfg = a->Foreground();
      if (a->Background() != clNone && !colors.ActiveLine && !colors.Special)
        tbg = a->Background();
      style = a->Style();
    }
    bool blank = true;
    for (int i = t.Start; i < end && blank; ++i)
      blank = text.Raw[i] == u' ' || text.Raw[i] == u'\t';
    FTokenRuns.push_back({text.ExpandedCol(t.Start), text.ExpandedCol(end), tfg, tbg, style, blank, true});
    pos = end;
  }
  if (pos < rawSize)
    FTokenRuns.push_back(
        {text.ExpandedCol(pos), int(text.Expanded.size()), colors.Fg, colors.Bg, 0, false, false});
  return true;
}

// The row's part of the tokens, neighbours joined into one run where joining cannot change what
// is seen: a run drawn whole keeps an italic glyph's overhang that the next token's background
// would cover.
void TSrcTextPainter::MergeRowRuns(const TLineColors &colors, const TPaintRow &row) {
  FRuns.clear();
  const bool anyColours =
      (colors.Special && !(FEdit.FOptions & eoSpecialLineDefaultFg)) || row.WhollySelected();
  for (const TPaintRun &token : FTokenRuns) {
    TPaintRun run = token;
    run.First = std::max(token.First, row.Start);
    run.Last = std::min(token.Last, row.End);
    if (run.First >= run.Last)
      continue;
    if (!FRuns.empty()) {
      const TPaintRun &prev = FRuns.back();
      // Blanks show no glyph, so their colour and any style but underline are invisible.
      const bool styleFits =
          prev.Style == run.Style || (run.Blank && ((prev.Style ^ run.Style) & fsUnderline) == 0);
      const bool colourFits =
          anyColours || (prev.Bg == run.Bg && (prev.Fg == run.Fg || (run.Blank && !FShowSpecial)));
      if (prev.Mergeable && run.Mergeable && prev.Last == run.First && styleFits && colourFits) {
        FRuns.back().Last = run.Last;
        FRuns.back().Blank = prev.Blank && run.Blank;
        continue;
      }
    }
    FRuns.push_back(run);
  }
}

void TSrcTextPainter::RowSelection(int line, int row, TPaintRow &paintRow) const {
  paintRow.SelFrom = paintRow.SelTo = 0;
  if (!FShowSelection)
    return;
  if (FEdit.FActiveSelectionMode == smLine) {
    if (line >= FSelBeginLine && line <= FSelEndLine) {
      paintRow.SelFrom = INT_MIN;
      paintRow.SelTo = INT_MAX;
    }
    return;
  }
  if (row < FSelBegin.Row || row > FSelEnd.Row)
    return;
  const bool column = FEdit.FActiveSelectionMode == smColumn;
  paintRow.SelFrom = column || row == FSelBegin.Row ? FSelBegin.Column : INT_MIN;
  paintRow.SelTo = column || row == FSelEnd.Row ? FSelEnd.Column : INT_MAX;
  if (paintRow.SelFrom >= paintRow.SelTo)
    paintRow.SelFrom = paintRow.SelTo = 0;
}

void TSrcTextPainter::PaintLineRows(const TPaintLine &text, const TLineColors &colors, int firstRow, int lastRow) {
  const int lineFirstRow = FEdit.LineToRow(text.Line);
  const int lineRows = FEdit.FWordWrap ? FEdit.LineToRow(text.Line + 1) - lineFirstRow : 1;
  for (int r = 0; r < lineRows; ++r) {
    const int row = lineFirstRow + r;
    if (row < firstRow || row > lastRow)
      continue;
    TPaintRow paintRow;
    paintRow.Top = (row - FEdit.FTopLine) * FLineHeight;
    paintRow.LastOfLine = r == lineRows - 1;
    if (FEdit.FWordWrap) {
      paintRow.Start = FEdit.FWordWrap->DisplayToBufferPos(DisplayCoord(1, row)).Char - 1;
      paintRow.End = paintRow.LastOfLine ? INT_MAX : paintRow.Start + FEdit.FWordWrap->GetRowLength(row);
    }
    RowSelection(text.Line, row, paintRow);
    MergeRowRuns(colors, paintRow);
    FillRowRest(colors, paintRow, PaintRow(text, colors, paintRow));
    FPaintedBottom = paintRow.Top + FLineHeight;
  }
}

// Draws the row's runs and pilcrow; answers the x where the row's fill starts.
int64_t TSrcTextPainter::PaintRow(const TPaintLine &text, const TLineColors &colors, const TPaintRow &row) {
  int textEnd = 1;
  int overhang = 0;
  for (size_t i = 0; i < FRuns.size(); ++i) {
    const TPaintRun &run = FRuns[i];
    // The last run's styled glyph may reach past its cell; the fill starts behind it.
    overhang = 0;
    if (i + 1 == FRuns.size() && run.Style != 0) {
      FDrawer.SetStyle(run.Style);
      overhang = FDrawer.CharOverhang(text.Expanded[run.Last - 1]);
    }
    DrawPiece(text, colors, row, row.DisplayOf(run.First), row.DisplayOf(run.Last), run, overhang);
    textEnd = row.DisplayOf(run.Last);
  }
  if (FRuns.empty())
    textEnd = row.DisplayOf(std::max(row.Start, std::min(int(text.Expanded.size()), row.End)));
  if (FShowSpecial && row.LastOfLine) {
    const int afterPilcrow = DrawPilcrow(text, colors, row);
    if (afterPilcrow > 0)
      return XOf(afterPilcrow);
  }
  return int64_t(XOf(textEnd)) + overhang;
}

// The characters of display columns [from, to) of the row, with visible blanks when they are shown.
QString TSrcTextPainter::CellText(const TPaintLine &text, const TPaintRow &row, int from, int to) const {
  const QString &expanded = text.Expanded;
  QString cells;
  cells.reserve(to - from);
  for (int c = from; c < to; ++c) {
    const int e = c - 1 + row.Start;
    QChar ch = (e >= 0 && e < expanded.size()) ? expanded[e] : QChar(u' ');
    if (FShowSpecial && e < expanded.size()) {
      if (ch == u' ') {
        ch = MiddleDot;
      } else if (ch == u'\t') {
        // The guillemet sits in the middle of its tab's span (tab runs end on tab stops).
        const int spanStart = e - e % std::max(1, FTabWidth);
        const int spanEnd = spanStart + FTabWidth;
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
    cells.append(ch);
  }
  return cells;
}

// Display columns [from, to), cut to the painted ones, in three parts around the row's selection;
// the part that ends the run reaches overhang pixels further, so its last glyph is not cut.
void TSrcTextPainter::DrawPiece(const TPaintLine &text, const TLineColors &colors, const TPaintRow &row, int from,
                                int to, const TPaintRun &run, int overhang) {
  if (to > FColTo)
    overhang = 0;
  from = std::max(from, FColFrom);
  to = std::min(to, FColTo);
  if (from >= to)
    return;
  const int cuts[4] = {from, std::clamp(row.SelFrom, from, to), std::clamp(row.SelTo, from, to), to};
  for (int part = 0; part < 3; ++part) {
    const int a = cuts[part], b = std::max(cuts[part], cuts[part + 1]);
    if (a >= b)
      continue;
    const bool selected = part == 1 && row.SelFrom < row.SelTo;
    FDrawer.SetStyle(run.Style);
    FDrawer.SetForeColor(selected ? colors.SelFg : run.Fg);
    FDrawer.SetBackColor(selected ? colors.SelBg : run.Bg);
    const int width = (b - a) * FCharWidth + (b == to ? overhang : 0);
    const QRect rect(XOf(a), row.Top, width, FLineHeight);
    FDrawer.ExtTextOut(rect.x(), row.Top, TheTextDrawer::ETO_OPAQUE | TheTextDrawer::ETO_CLIPPED, rect,
                       CellText(text, row, a, b));
  }
}

// The pilcrow after the line's end, like a character in the row's colours; answers the column after it,
// or 0 when it lies outside the painted columns.
int TSrcTextPainter::DrawPilcrow(const TPaintLine &text, const TLineColors &colors, const TPaintRow &row) {
  const int col = row.DisplayOf(int(text.Expanded.size()));
  if (col < FColFrom || col >= FColTo)
    return 0;
  const bool selected = col >= row.SelFrom && col < row.SelTo;
  FDrawer.SetStyle(0);
  FDrawer.SetForeColor(selected ? colors.SelFg : colors.Fg);
  FDrawer.SetBackColor(selected ? colors.SelBg : colors.Bg);
  const QRect rect(XOf(col), row.Top, FCharWidth, FLineHeight);
  FDrawer.ExtTextOut(rect.x(), row.Top, TheTextDrawer::ETO_OPAQUE | TheTextDrawer::ETO_CLIPPED, rect,
                     QString(Pilcrow));
  return col + 1;
}

// The rest of the row from x = fillLeft, selected parts in the selection's colours.
void TSrcTextPainter::FillRowRest(const TLineColors &colors, const TPaintRow &row, int64_t fillLeft) {
  auto xAt = [&](int64_t col) -> int64_t {
    if (col <= INT_MIN)
      return INT64_MIN;
    if (col >= INT_MAX)
      return INT64_MAX;
    return int64_t(col - 1) * FCharWidth + FEdit.FTextOffset;
  };
  const int64_t clipRight = FClip.x() + FClip.width();
  const int64_t left = std::max<int64_t>(fillLeft, FClip.x());
  auto fill = [&](int64_t fromCol, int64_t toCol, bool selected) {
    const int64_t x1 = std::max(left, xAt(fromCol));
    const int64_t x2 = std::min(clipRight, xAt(toCol));
    if (x2 > x1)
      FPainter.fillRect(QRect(int(x1), row.Top, int(x2 - x1), FLineHeight),
                        ColorToQColor(selected ? colors.SelBg : colors.Bg));
  };
  if (row.SelFrom < row.SelTo) {
    fill(INT_MIN, row.SelFrom, false);
    fill(row.SelFrom, row.SelTo, true);
    fill(row.SelTo, INT_MAX, false);
  } else {
    fill(INT_MIN, INT_MAX, false);
  }
}
