// Caret placement, the selection in its three modes and the selected text.
#include "editor/SrcEdit.h"

#include <algorithm>

namespace {

// True when 1-based `ch` stands on the second half of a surrogate pair: the caret
// never rests there.
bool IsTrailPosition(const QString &line, int ch) {
  // Takes the 1-based `ch` as the low half and looks back for the high one: with a pair at chars 3
  // and 4, only 4 is a trail position. Positions past the end of the line give false.
  return ch >= 2 && ch <= line.size() && line[ch - 1].isLowSurrogate() && line[ch - 2].isHighSurrogate();
}

// Two characters per line end, the same count TSrcCharIndexMap uses for its offsets.
constexpr QLatin1StringView CrLf{"\r\n"};

} // namespace

void TCustomSrcEdit::SetCaretX(int value) { SetCaretXY(BufferCoord(value, FCaretY)); }

void TCustomSrcEdit::SetCaretY(int value) { SetCaretXY(BufferCoord(FCaretX, value)); }

// Moves the caret and drops the selection. The old selection is invalidated while the block still
// holds it; afterwards both ends collapse onto the caret as it was clamped, not onto the raw
// value.
void TCustomSrcEdit::SetCaretXY(const TBufferCoord &value) {
  BeginUpdate();
  InternalSetCaretXY(value);
  StatusChanged(scSelection);
  if (SelAvail())
    InvalidateSelection();
  FBlockBegin = CaretXY();
  FBlockEnd = FBlockBegin;
  EndUpdate();
}

void TCustomSrcEdit::InternalSetCaretXY(const TBufferCoord &value) { SetCaretXYEx(true, value); }

// Every caret placement here ends up in this method. It clamps the line first, because the limit
// for Char depends on that line, and it leaves the selection block alone, so callers set the block
// themselves.
void TCustomSrcEdit::SetCaretXYEx(bool ensureVisible, TBufferCoord value) {
  // Cleared on each placement, so a caller that wants the caret at the end of the upper row must
  // set the flag after the move.
  FCaretAtEOL = false;
  DoOnPaintTransient(ttBefore);
  const int lineCount = FLines->Count();
  value.Line = std::clamp(value.Line, 1, std::max(1, lineCount));
  if (!FWordWrap) {
    int maxChar;
    if (FOptions & eoScrollPastEol)
      maxChar = ScrollPastEolLimit(value.Line);
    else
      maxChar = lineCount == 0 ? 1 : FLines->LineLength(value.Line - 1) + 1;
    // With both options on there is no right limit at all, and the column may lie beyond the
    // scroll width.
    const bool unlimited = (FOptions & eoScrollPastEol) && (FOptions & eoAutoSizeMaxScrollWidth);
    if (!unlimited)
      value.Char = std::min(value.Char, maxChar);
  } else if (!(FOptions & eoScrollPastEol)) {
    value.Char = std::min(value.Char, lineCount == 0 ? 1 : FLines->LineLength(value.Line - 1) + 1);
  }
  // Applied last, so a zero or negative column ends at 1 whatever the limits above gave.
  value.Char = std::max(1, value.Char);
  // An unchanged position only refreshes the remembered column; it neither scrolls nor reports a
  // status change.
  if (value.Char == FCaretX && value.Line == FCaretY) {
    FLastCaretX = DisplayX();
  } else {
    BeginUpdate();
    if (value.Char != FCaretX) {
      FCaretX = value.Char;
      StatusChanged(scCaretX);
    }
    if (value.Line != FCaretY) {
      // The active line is painted in its own colour, so both the new line and the one being left
      // need a repaint. FCaretY still holds the old line here.
      if (FActiveLineColor != clNone) {
        InvalidateLine(value.Line);
        InvalidateLine(FCaretY);
      }
      FCaretY = value.Line;
      StatusChanged(scCaretY);
    }
    FLastCaretX = DisplayX();
    if (ensureVisible)
      EnsureCursorPosVisible();
    FStateFlags |= sfCaretChanged | sfScrollbarChanged;
    EndUpdate();
  }
  DoOnPaintTransient(ttAfter);
}

int TCustomSrcEdit::DisplayX() const { return DisplayXY().Column; }

int TCustomSrcEdit::DisplayY() const { return DisplayXY().Row; }

// With word wrap the caret at a wrap point belongs either to the end of the upper
// row or to the start of the lower one; FCaretAtEOL says which.
TDisplayCoord TCustomSrcEdit::DisplayXY() const {
  TDisplayCoord p = BufferToDisplayPos(CaretXY());
  if (FWordWrap && FCaretAtEOL) {
    // The flag makes sense only where the position converts to the first column of a lower row.
    // Anywhere else it is stale and is cleared, even from this const method.
    if (p.Column == 1 && p.Row > 1) {
      --p.Row;
      p.Column = FWordWrap->GetRowLength(p.Row) + 1;
    } else {
      const_cast<TCustomSrcEdit *>(this)->FCaretAtEOL = false;
    }
  }
  return p;
}

void TCustomSrcEdit::EnsureCursorPosVisible() { EnsureCursorPosVisibleEx(false); }

// Scrolls by the least amount that shows the caret, or centres its row when forced. With 80
// columns from FLeftChar 1, a caret at column 100 moves the left edge to 21, which puts the caret
// in the last visible column.
void TCustomSrcEdit::EnsureCursorPosVisibleEx(bool forceToMiddle) {
  BeginUpdate();
  const TDisplayCoord p = DisplayXY();
  if (p.Column < FLeftChar)
    SetLeftChar(p.Column);
  else if (FCharsInWindow > 0 && p.Column >= FLeftChar + FCharsInWindow)
    SetLeftChar(p.Column - FCharsInWindow + 1);
  else
    SetLeftChar(FLeftChar);
  if (forceToMiddle) {
    // The row is centred; sideways the view moves only as far as the caret
    // needs, and back to the start of a selection on the caret's row when
    // both fit, so a found text keeps the start of its line in view.
    SetTopLine(p.Row - (FLinesInWindow - 1) / 2);
    // If the selection is wider than the window, the larger value wins and the caret stays in view
    // at the right edge.
    const TDisplayCoord start = BufferToDisplayPos(BlockBegin());
    if (SelAvail() && start.Row == p.Row && start.Column < FLeftChar)
      SetLeftChar(std::max(start.Column, p.Column - FCharsInWindow + 1));
  } else if (p.Row < FTopLine) {
    SetTopLine(p.Row);
  } else if (p.Row > FTopLine + std::max(1, FLinesInWindow) - 1) {
    SetTopLine(p.Row - (FLinesInWindow - 1));
  } else {
    SetTopLine(FTopLine);
  }
  EndUpdate();
}

void TCustomSrcEdit::GotoLineAndCenter(int line) {
  // Placed without scrolling, so the view moves once, straight to the centred position. Setting
  // the block begin to the caret then drops any selection.
  SetCaretXYEx(false, BufferCoord(1, line));
  SetBlockBegin(CaretXY());
  EnsureCursorPosVisibleEx(true);
}

void TCustomSrcEdit::MoveCaretHorz(int dx, bool selectionCommand) {
  const TBufferCoord from = CaretXY();
  if (FWordWrap) {
    // At the first column of a continuation row, a step left changes only the side of the wrap
    // point: the caret shows at the end of the upper row while the buffer position stays. The step
    // right below undoes exactly this.
    if (dx < 0 && !FCaretAtEOL && FCaretX > 1 && DisplayX() == 1) {
      FCaretAtEOL = true;
      FStateFlags |= sfCaretChanged;
      UpdateCaret();
      return;
    }
    if (dx > 0 && FCaretAtEOL) {
      FCaretAtEOL = false;
      FStateFlags |= sfCaretChanged;
      UpdateCaret();
      return;
    }
  }
  const int lineCount = FLines->Count();
  const QString line = LineText();
  const int length = int(line.size());
  TBufferCoord to = from;
  const bool pastEol = FOptions & eoScrollPastEol;
  // Crossing to the neighbouring line happens only for single steps and only when the caret may
  // not go past the line end. Otherwise the move stays on its line.
  if (!pastEol && dx == -1 && from.Char == 1 && from.Line > 1) {
    to = BufferCoord(FLines->LineLength(from.Line - 2) + 1, from.Line - 1);
  } else if (!pastEol && dx == 1 && from.Char > length && from.Line < lineCount) {
    to = BufferCoord(1, from.Line + 1);
  } else {
    to.Char = std::max(1, from.Char + dx);
    if (!pastEol && dx > 0)
      to.Char = std::min(to.Char, length + 1);
    // Steps over the whole surrogate pair in the direction of travel: with a pair at chars 3 and
    // 4, right from 3 lands on 5 and left from 5 lands on 3.
    if (IsTrailPosition(line, to.Char))
      to.Char += dx > 0 ? 1 : -1;
  }
  MoveCaretAndSelection(from, to, selectionCommand);
  // A step right that arrives at a wrap point is shown at the end of the upper row first. It has
  // to follow the move, since placing the caret clears FCaretAtEOL.
  if (FWordWrap && dx > 0 && to.Line == from.Line) {
    const TDisplayCoord p = BufferToDisplayPos(CaretXY());
    if (p.Column == 1 && p.Row != LineToRow(to.Line)) {
      FCaretAtEOL = true;
      FStateFlags |= sfCaretChanged;
      UpdateCaret();
    }
  }
}

// Moves by display rows, so a wrapped line counts as several. The target is clamped to the
// existing rows, and with eoKeepCaretX the remembered column is used, so passing through a short
// line does not lose it.
void TCustomSrcEdit::MoveCaretVert(int dy, bool selectionCommand) {
  const TDisplayCoord here = DisplayXY();
  TDisplayCoord target = here;
  target.Row = std::max(1, std::min(here.Row + dy, std::max(1, DisplayLineCount())));
  const bool rowChanged = target.Row != here.Row;
  if (rowChanged && (FOptions & eoKeepCaretX))
    target.Column = FLastCaretX;
  TBufferCoord to = DisplayToBufferPos(target);
  bool stepAside = FLastPosWasSurrogateStep;
  if (rowChanged && to.Line >= 1 && to.Line <= FLines->Count()) {
    const QString line = FLines->Get(to.Line - 1);
    // The previous vertical move stepped left of a pair; if this one lands right before another
    // pair, it goes past it to make up for that step.
    if (stepAside && !(FOptions & eoKeepCaretX) && IsTrailPosition(line, to.Char + 1)) {
      to.Char += 2;
      stepAside = false;
    }
    // The conversion rounds a column inside a surrogate pair to its right; a
    // vertical move steps to its left instead and remembers the step.
    if (to.Char >= 3 && IsTrailPosition(line, to.Char - 1) &&
        BufferToDisplayPos(BufferCoord(to.Char - 2, to.Line)).Column < target.Column &&
        BufferToDisplayPos(to).Column > target.Column) {
      to.Char -= 2;
      stepAside = true;
    }
  }
  // Placing the caret overwrites FLastCaretX with the column reached, so the column wanted is
  // saved here and put back at the end.
  const int savedLastCaretX = FLastCaretX;
  MoveCaretAndSelection(CaretXY(), to, selectionCommand);
  if (FWordWrap && rowChanged) {
    const TDisplayCoord p = BufferToDisplayPos(CaretXY());
    // The wanted column was a wrap point, which converts to the start of the following row. The
    // flag keeps the caret on the row that was asked for.
    if (p.Row != target.Row && p.Column == 1) {
      FCaretAtEOL = true;
      FStateFlags |= sfCaretChanged;
      UpdateCaret();
    }
  }
  FLastCaretX = savedLastCaretX;
  FLastPosWasSurrogateStep = stepAside;
}

// Every caret move ends a typing group, so one undo takes back one run of typing.
void TCustomSrcEdit::MoveCaretAndSelection(const TBufferCoord &ptBefore, const TBufferCoord &ptAfter,
                                           bool selectionCommand) {
  if ((FOptions & eoGroupUndo) && FUndoList->CanUndo())
    FUndoList->AddGroupBreak();
  BeginUpdate();
  // An extending move anchors the block at the old position only if nothing is selected yet; later
  // moves keep that anchor and shift the other end. A plain move collapses the block at the
  // target.
  if (selectionCommand) {
    if (!SelAvail())
      SetBlockBegin(ptBefore);
    SetBlockEnd(ptAfter);
  } else {
    SetBlockBegin(ptAfter);
  }
  InternalSetCaretXY(ptAfter);
  EndUpdate();
}

TBufferCoord TCustomSrcEdit::BlockBegin() const {
  // FBlockBegin is where the selection was started and FBlockEnd the end that moves, so they can
  // stand in either order. These two accessors give them sorted.
  return (FBlockEnd < FBlockBegin) ? FBlockEnd : FBlockBegin;
}

TBufferCoord TCustomSrcEdit::BlockEnd() const {
  return (FBlockEnd < FBlockBegin) ? FBlockBegin : FBlockEnd;
}

// Scrolling past line ends stops at the scroll width, but never short of the line's own end:
// a buffer position inside a longer line must stay where it is, or an edit meant for it
// would land at the clamped column.
int TCustomSrcEdit::ScrollPastEolLimit(int line) const {
  const int length = line >= 1 && line <= FLines->Count() ? FLines->LineLength(line - 1) : 0;
  // With a scroll width of 1024, a line of 10 characters allows column 1025 and a line of 2000
  // allows 2001.
  return std::max(FMaxScrollWidth, length) + 1;
}

// Depends on FActiveSelectionMode, so callers that change the mode do it first. Only in normal
// mode is the position held to the line's end; column and line blocks may reach beyond it.
TBufferCoord TCustomSrcEdit::ClampSelectionPos(TBufferCoord value) const {
  const int lineCount = FLines->Count();
  value.Line = std::clamp(value.Line, 1, std::max(1, lineCount));
  if (!(FOptions & eoScrollPastEol) || FWordWrap)
    value.Char = std::max(1, value.Char);
  else
    value.Char = std::clamp(value.Char, 1, ScrollPastEolLimit(value.Line));
  if (FActiveSelectionMode == smNormal)
    value.Char = std::min(value.Char, value.Line <= lineCount ? FLines->LineLength(value.Line - 1) + 1 : 1);
  return value;
}

// Starts a new, empty selection: both ends take the value and the active mode returns to
// FSelectionMode. The old lines are invalidated before the ends change, because their extent is
// read from them.
void TCustomSrcEdit::SetBlockBegin(TBufferCoord value) {
  FActiveSelectionMode = FSelectionMode;
  value = ClampSelectionPos(value);
  const bool hadSelection = SelAvail();
  if (hadSelection)
    InvalidateLines(std::min(BlockBegin().Line, value.Line), std::max(BlockEnd().Line, value.Line));
  const bool changed = hadSelection || !(FBlockBegin == value) || !(FBlockEnd == value);
  FBlockBegin = value;
  FBlockEnd = value;
  if (changed)
    StatusChanged(scSelection);
}

void TCustomSrcEdit::SetBlockEnd(TBufferCoord value) {
  if (FOptions & eoNoSelection)
    return;
  FActiveSelectionMode = FSelectionMode;
  value = ClampSelectionPos(value);
  // The end may not split a surrogate pair either, so it moves back to the pair's first half.
  if (value.Line <= FLines->Count() && IsTrailPosition(FLines->Get(value.Line - 1), value.Char))
    --value.Char;
  if (value == FBlockEnd)
    return;
  // The old end is included, so that lines released by a shrinking selection are repainted too.
  const int lo = std::min({FBlockBegin.Line, FBlockEnd.Line, value.Line});
  const int hi = std::max({FBlockBegin.Line, FBlockEnd.Line, value.Line});
  FBlockEnd = value;
  InvalidateLines(lo, hi);
  StatusChanged(scSelection);
}

// A column block is empty when it has no width. Equal chars on two lines can still
// stand at different columns when tabs precede them, so those are compared on screen.
bool TCustomSrcEdit::SelAvail() const {
  if (FBlockBegin.Char != FBlockEnd.Char)
    return true;
  if (FBlockBegin.Line == FBlockEnd.Line)
    return false;
  if (FActiveSelectionMode != smColumn)
    return true;
  return BufferToDisplayPos(FBlockBegin).Column != BufferToDisplayPos(FBlockEnd).Column;
}

// The selected text exactly as it stands: cut, drag-move and the clipboard build on
// it, so nothing is trimmed and a NUL does not end it.
QString TCustomSrcEdit::SelText() const {
  // The end position is exclusive: on "hello", chars 2 to 4 give "el". Lines outside the buffer
  // count as empty text.
  if (!SelAvail())
    return QString();
  const TBufferCoord b = BlockBegin(), e = BlockEnd();
  const int lineCount = FLines->Count();
  auto lineAt = [&](int line) { return line >= 1 && line <= lineCount ? FLines->Get(line - 1) : QString(); };
  switch (FActiveSelectionMode) {
  case smNormal: {
    if (b.Line == e.Line)
      return lineAt(b.Line).mid(b.Char - 1, e.Char - b.Char);
    QString s = lineAt(b.Line).mid(b.Char - 1);
    for (int i = b.Line + 1; i < e.Line; ++i)
      s += CrLf + lineAt(i);
    s += CrLf + lineAt(e.Line).left(e.Char - 1);
    return s;
  }
  case smLine: {
    QString s;
    // Line mode ignores the columns, and every line ends in CrLf, the last one included.
    for (int i = b.Line; i <= e.Line; ++i)
      s += lineAt(i) + CrLf;
    return s;
  }
  case smColumn: {
    // A column block is measured in display columns and rows, so tabs line up as on screen. The
    // corners may be opposite ones, hence the minimum and maximum on both axes.
    const TDisplayCoord db = BufferToDisplayPos(b), de = BufferToDisplayPos(e);
    const int left = std::min(db.Column, de.Column), right = std::max(db.Column, de.Column);
    const int firstRow = std::min(db.Row, de.Row), lastRow = std::max(db.Row, de.Row);
    const bool pad = !(FOptions & eoTrimTrailingSpaces);
    QString s;
    for (int row = firstRow; row <= lastRow; ++row) {
      const TBufferCoord from = DisplayToBufferPos(DisplayCoord(left, row));
      const TBufferCoord to = DisplayToBufferPos(DisplayCoord(right, row));
      const QString line = lineAt(from.Line);
      const int fromChar = std::min(from.Char, int(line.size()) + 1);
      const int toChar = std::min(to.Char, int(line.size()) + 1);
      s += line.mid(fromChar - 1, std::max(0, toChar - fromChar));
      if (pad) {
        // The row's text ends before the block's right edge: fill to its width.
        const int endColumn = BufferToDisplayPos(BufferCoord(toChar, from.Line)).Column;
        // With a block from column 5 to 10, a row ending at column 7 gets 3 spaces. One ending at
        // column 3, before the left edge, gets the full 5.
        if (endColumn < right)
          s += QString(right - std::max(left, endColumn), u' ');
      }
      if (row < lastRow)
        s += CrLf;
    }
    return s;
  }
  }
  return QString();
}

int TCustomSrcEdit::SelStart() const { return RowColToCharIndex(SelAvail() ? BlockBegin() : CaretXY()); }

// Goes through SetCaretXY and so drops the selection; to select a range by index, set the start
// first and the end after it.
void TCustomSrcEdit::SetSelStart(int value) { SetCaretXY(CharIndexToRowCol(value)); }

int TCustomSrcEdit::SelEnd() const { return RowColToCharIndex(SelAvail() ? BlockEnd() : CaretXY()); }

void TCustomSrcEdit::SetSelEnd(int value) { SetBlockEnd(CharIndexToRowCol(value)); }

void TCustomSrcEdit::SelectAll() {
  OnSelectAll(this);
  const int n = FLines->Count();
  const TBufferCoord last = n == 0 ? BufferCoord(1, 1) : BufferCoord(FLines->LineLength(n - 1) + 1, n);
  // Placing the caret at the end of the text scrolls there, so the old top line is kept and put
  // back unless the option asks for the scroll.
  const int oldTop = FTopLine;
  BeginUpdate();
  SetCaretAndSelection(last, BufferCoord(1, 1), last);
  if (!(FOptions & eoScrollBySelectAll))
    SetTopLine(oldTop);
  StatusChanged(scSelection);
  EndUpdate();
}

void TCustomSrcEdit::SetCaretAndSelection(const TBufferCoord &ptCaret, const TBufferCoord &ptBefore,
                                          const TBufferCoord &ptAfter) {
  // SetBlockBegin and SetBlockEnd both reset the active mode to FSelectionMode; the saved mode is
  // restored after them.
  const TSrcSelectionMode mode = FActiveSelectionMode;
  BeginUpdate();
  InternalSetCaretXY(ptCaret);
  SetBlockBegin(ptBefore);
  SetBlockEnd(ptAfter);
  FActiveSelectionMode = mode;
  EndUpdate();
}

void TCustomSrcEdit::SetActiveSelectionMode(TSrcSelectionMode value) {
  if (FActiveSelectionMode == value)
    return;
  // The same two ends cover different areas in the two modes, and may even be empty in one, so the
  // area is invalidated both before and after the change.
  if (SelAvail())
    InvalidateSelection();
  FActiveSelectionMode = value;
  if (SelAvail())
    InvalidateSelection();
  StatusChanged(scSelection);
}

bool TCustomSrcEdit::IsPointInSelection(const TBufferCoord &value) const {
  const TBufferCoord b = BlockBegin(), e = BlockEnd();
  if (value.Line < b.Line || value.Line > e.Line)
    return false;
  if (b.Line == e.Line && b.Char == e.Char)
    return false;
  switch (FActiveSelectionMode) {
  case smLine:
    return true;
  case smColumn: {
    // The upper corner of a column block can have the larger Char, so the bounds are sorted. The
    // right one is exclusive: chars 3 to 7 cover 3 through 6.
    const int lo = std::min(b.Char, e.Char), hi = std::max(b.Char, e.Char);
    return lo != hi && value.Char >= lo && value.Char < hi;
  }
  case smNormal:
    // Only the first and last line need a look at the columns; a point on a line in between is
    // always inside.
    if (value.Line == b.Line && value.Char < b.Char)
      return false;
    if (value.Line < e.Line)
      return true;
    return value.Char < e.Char;
  }
  return false;
}

void TCustomSrcEdit::SetWordBlock(TBufferCoord value) {
  const TBufferCoord pos = ClampSelectionPos(value);
  const QString line = pos.Line <= FLines->Count() ? FLines->Get(pos.Line - 1) : QString();
  // Beyond the last character there is no word, so the caret goes to the line end with an empty
  // selection.
  if (pos.Char > line.size()) {
    const TBufferCoord end = BufferCoord(int(line.size()) + 1, pos.Line);
    SetCaretAndSelection(end, end, end);
    return;
  }
  const TBufferCoord start = WordStartEx(pos), end = WordEndEx(pos);
  // Without a word of at least one character, caret and selection stay as they were.
  if (start.Char < end.Char)
    SetCaretAndSelection(end, start, end);
}

void TCustomSrcEdit::SetSelWord() { SetWordBlock(CaretXY()); }

QString TCustomSrcEdit::LineText() const {
  return (FCaretY >= 1 && FCaretY <= FLines->Count()) ? FLines->Get(FCaretY - 1) : QString();
}

void TCustomSrcEdit::SetLineText(const QString &value) {
  if (FCaretY >= 1 && FCaretY <= std::max(1, FLines->Count())) {
    if (FLines->Count() == 0)
      FLines->Add(value);
    else
      FLines->Put(FCaretY - 1, value);
  }
}

QString TCustomSrcEdit::Text() const { return FLines->Text(); }

void TCustomSrcEdit::SetText(const QString &value) { FLines->SetText(value); }

QString TCustomSrcEdit::WordAtCursor() { return GetWordAtRowCol(CaretXY()); }
