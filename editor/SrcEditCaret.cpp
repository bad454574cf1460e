// Caret placement, the selection in its three modes and the selected text.
#include "editor/SrcEdit.h"

#include <algorithm>

void TCustomSrcEdit::SetCaretX(int value) { SetCaretXY(BufferCoord(value, FCaretY)); }

void TCustomSrcEdit::SetCaretY(int value) { SetCaretXY(BufferCoord(FCaretX, value)); }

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

void TCustomSrcEdit::SetCaretXYEx(bool ensureVisible, TBufferCoord value) {
  FCaretAtEOL = false;
  value.Line = std::clamp(value.Line, 1, std::max(1, FLines->Count()));
  const int maxChar = (FOptions & eoScrollPastEol) ? FMaxScrollWidth + 1 : FLines->LineLength(value.Line - 1) + 1;
  value.Char = std::clamp(value.Char, 1, std::max(1, maxChar));
  if (value.Char == FCaretX && value.Line == FCaretY) {
    FLastCaretX = DisplayX();
    return;
  }
  BeginUpdate();
  if (value.Char != FCaretX) {
    FCaretX = value.Char;
    StatusChanged(scCaretX);
  }
  if (value.Line != FCaretY) {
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

int TCustomSrcEdit::DisplayX() const { return DisplayXY().Column; }

int TCustomSrcEdit::DisplayY() const { return DisplayXY().Row; }

TDisplayCoord TCustomSrcEdit::DisplayXY() const { return BufferToDisplayPos(CaretXY()); }

void TCustomSrcEdit::EnsureCursorPosVisible() { EnsureCursorPosVisibleEx(false); }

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
    SetTopLine(p.Row - (FLinesInWindow - 1) / 2);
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
  SetCaretXYEx(false, BufferCoord(1, line));
  SetBlockBegin(CaretXY());
  EnsureCursorPosVisibleEx(true);
}

void TCustomSrcEdit::MoveCaretHorz(int dx, bool selectionCommand) {
  MoveCaretAndSelection(CaretXY(), BufferCoord(std::max(1, FCaretX + dx), FCaretY), selectionCommand);
}

void TCustomSrcEdit::MoveCaretVert(int dy, bool selectionCommand) {
  MoveCaretAndSelection(CaretXY(), BufferCoord(FCaretX, FCaretY + dy), selectionCommand);
}

void TCustomSrcEdit::MoveCaretAndSelection(const TBufferCoord &ptBefore, const TBufferCoord &ptAfter,
                                           bool selectionCommand) {
  BeginUpdate();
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
  return (FBlockEnd < FBlockBegin) ? FBlockEnd : FBlockBegin;
}

TBufferCoord TCustomSrcEdit::BlockEnd() const {
  return (FBlockEnd < FBlockBegin) ? FBlockBegin : FBlockEnd;
}

void TCustomSrcEdit::SetBlockBegin(TBufferCoord value) {
  FActiveSelectionMode = FSelectionMode;
  value.Line = std::clamp(value.Line, 1, std::max(1, FLines->Count()));
  value.Char = std::max(1, value.Char);
  if (FActiveSelectionMode == smNormal)
    value.Char = std::min(value.Char, FLines->LineLength(value.Line - 1) + 1);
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
  value.Line = std::clamp(value.Line, 1, std::max(1, FLines->Count()));
  value.Char = std::max(1, value.Char);
  if (FActiveSelectionMode == smNormal)
    value.Char = std::min(value.Char, FLines->LineLength(value.Line - 1) + 1);
  if (value == FBlockEnd)
    return;
  const int lo = std::min({FBlockBegin.Line, FBlockEnd.Line, value.Line});
  const int hi = std::max({FBlockBegin.Line, FBlockEnd.Line, value.Line});
  FBlockEnd = value;
  InvalidateLines(lo, hi);
  StatusChanged(scSelection);
}

bool TCustomSrcEdit::SelAvail() const {
  return FBlockBegin.Char != FBlockEnd.Char ||
         (FBlockBegin.Line != FBlockEnd.Line && FActiveSelectionMode != smColumn);
}

QString TCustomSrcEdit::SelText() const {
  if (!SelAvail())
    return QString();
  const TBufferCoord b = BlockBegin(), e = BlockEnd();
  if (b.Line == e.Line)
    return FLines->Get(b.Line - 1).mid(b.Char - 1, e.Char - b.Char);
  QString s = FLines->Get(b.Line - 1).mid(b.Char - 1);
  for (int i = b.Line; i < e.Line - 1; ++i)
    s += QStringLiteral("\r\n") + FLines->Get(i);
  s += QStringLiteral("\r\n") + FLines->Get(e.Line - 1).left(e.Char - 1);
  return s;
}

int TCustomSrcEdit::SelStart() const { return RowColToCharIndex(SelAvail() ? BlockBegin() : CaretXY()); }

void TCustomSrcEdit::SetSelStart(int value) { SetCaretXY(CharIndexToRowCol(value)); }

int TCustomSrcEdit::SelEnd() const { return RowColToCharIndex(SelAvail() ? BlockEnd() : CaretXY()); }

void TCustomSrcEdit::SetSelEnd(int value) { SetBlockEnd(CharIndexToRowCol(value)); }

void TCustomSrcEdit::SelectAll() {
  OnSelectAll(this);
  const int n = FLines->Count();
  const TBufferCoord last = n == 0 ? BufferCoord(1, 1) : BufferCoord(FLines->LineLength(n - 1) + 1, n);
  const int oldTop = FTopLine;
  SetCaretAndSelection(last, BufferCoord(1, 1), last);
  if (!(FOptions & eoScrollBySelectAll))
    SetTopLine(oldTop);
  StatusChanged(scSelection);
}

void TCustomSrcEdit::SetCaretAndSelection(const TBufferCoord &ptCaret, const TBufferCoord &ptBefore,
                                          const TBufferCoord &ptAfter) {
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
  if (SelAvail())
    InvalidateSelection();
  FActiveSelectionMode = value;
  if (SelAvail())
    InvalidateSelection();
  StatusChanged(scSelection);
}

bool TCustomSrcEdit::IsPointInSelection(const TBufferCoord &value) const {
  if (!SelAvail())
    return false;
  const TBufferCoord b = BlockBegin(), e = BlockEnd();
  if (value.Line < b.Line || value.Line > e.Line)
    return false;
  if (value.Line == b.Line && value.Char < b.Char)
    return false;
  if (value.Line == e.Line && value.Char >= e.Char)
    return false;
  return true;
}

void TCustomSrcEdit::SetWordBlock(TBufferCoord value) { (void)value; }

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
