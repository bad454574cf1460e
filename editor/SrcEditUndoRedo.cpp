// Undo and redo in the control: replaying the recorded steps onto the text.
#include "editor/SrcEdit.h"

#include <algorithm>
#include <climits>

namespace {

bool IsEndMarker(TSrcUndoReason r) {
  return r == urCompletionEnd || r == urPasteEnd || r == urSpecial1End || r == urSpecial2End;
}
bool IsBeginMarker(TSrcUndoReason r) {
  return r == urCompletionBegin || r == urPasteBegin || r == urSpecial1Begin || r == urSpecial2Begin;
}
// Begin and end markers are numbered in pairs: begin = end - 1.
TSrcUndoReason PartnerOf(TSrcUndoReason r) {
  return TSrcUndoReason(IsEndMarker(r) ? int(r) - 1 : int(r) + 1);
}

QStringList SplitPieces(const QString &text) {
  QStringList pieces;
  int start = 0;
  for (int i = 0; i < text.size(); ++i)
    if (text[i] == u'\r' || text[i] == u'\n') {
      pieces.append(text.mid(start, i - start));
      if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
        ++i;
      start = i + 1;
    }
  pieces.append(text.mid(start));
  return pieces;
}

// Where a recorded range begins: its top left corner in column mode, else its earlier end.
TBufferCoord RangeStart(TBufferCoord start, TBufferCoord end, TSrcSelectionMode mode) {
  return mode == smColumn ? BufferCoord(std::min(start.Char, end.Char), std::min(start.Line, end.Line))
                          : std::min(start, end);
}

// Where the caret rests after a deletion is redone: a forward deletion (the Delete key and its
// kin) leaves it at the step's end, any other deletion at the step's start.
TBufferCoord RedoneDeletionCaret(TSrcUndoReason reason, TBufferCoord start, TBufferCoord end,
                                 TSrcSelectionMode mode) {
  if (reason == urDeleteAfterCursor || reason == urSilentDeleteAfterCursor)
    return end;
  return RangeStart(start, end, mode);
}

QString HighlighterName(const TSrcCustomHighlighter *highlighter) {
  return highlighter ? highlighter->Name() : QStringLiteral("nil");
}

// While a replay step runs: paint lock, the step's selection mode, virtual space allowed.
class TReplayFrame {
public:
  TReplayFrame(TCustomSrcEdit *editor, TSrcEditorOptions &options, TSrcSelectionMode mode,
               TSrcSelectionMode &activeMode)
      : FEditor(editor), FOptions(options), FSaved(options) {
    FEditor->BeginUpdate();
    FOptions |= eoScrollPastEol;
    activeMode = mode;
  }
  ~TReplayFrame() {
    FOptions = (FOptions & ~eoScrollPastEol) | (FSaved & eoScrollPastEol);
    FEditor->EndUpdate();
  }

private:
  TCustomSrcEdit *FEditor;
  TSrcEditorOptions &FOptions;
  TSrcEditorOptions FSaved;
};

// One replaced hit as a replace-all recorded it: at (Pos, Line) Len characters gave way
// to Put characters. Its steps are a deletion and, unless nothing was put, an insertion.
struct TReplacePair {
  int Line = 0;
  int Pos = 0;
  int Len = 0;
  int Put = 0;
  // The steps while they are still on their list.
  const TSrcEditUndoItem *Insert = nullptr;
  const TSrcEditUndoItem *Delete = nullptr;
};

bool IsOneLineStep(const TSrcEditUndoItem &item) {
  return item.SelectionMode == smNormal && item.StartPos.Line == item.EndPos.Line &&
         item.EndPos.Char >= item.StartPos.Char &&
         std::none_of(item.Text.begin(), item.Text.end(), [](QChar c) { return c == u'\r' || c == u'\n'; });
}

} // namespace

// Inverse steps keep the change number of what they invert, so redoing returns the
// undo list to the very numbers it had, and the saved mark still finds its state.
void TCustomSrcEdit::PushReplayStep(TSrcEditUndoList *list, TSrcUndoReason reason, TBufferCoord start,
                                    TBufferCoord end, const QString &text, TSrcSelectionMode mode,
                                    uint32_t changeNumber, std::unique_ptr<TSrcEditUndoItem> reuse) {
  if (list->IsLocked())
    return;
  // A step just popped from the other list may carry its inverse: no allocation per step.
  TSrcEditUndoItem *item = reuse ? reuse.release() : new TSrcEditUndoItem;
  item->Reason = reason;
  item->SelectionMode = mode;
  item->StartPos = start;
  item->EndPos = end;
  item->Text = text;
  item->ChangeNumber = FReplayChangeNumber != 0 ? FReplayChangeNumber : changeNumber;
  list->PushItem(item);
}

// How many items from index `top` down one undo (or redo) replays: a marked
// block whole, else one change number with those joined to it.
static int ReplayGroupLength(const TSrcEditUndoList &list, int top, bool undo, bool groupUndo) {
  const TSrcUndoReason firstReason = list.Items(top).Reason;
  const uint32_t firstNumber = list.Items(top).ChangeNumber;
  int index = top;
  for (;;) {
    const TSrcUndoReason lastReason = list.Items(index).Reason;
    const uint32_t lastNumber = list.Items(index).ChangeNumber;
    if (--index < 0)
      break;
    const TSrcEditUndoItem &next = list.Items(index);
    if (undo ? IsEndMarker(firstReason) : IsBeginMarker(firstReason)) {
      if (next.Reason == PartnerOf(firstReason)) {
        --index;
        break;
      }
      continue;
    }
    // One change number is one action: it is never split between two undos.
    if (next.ChangeNumber == firstNumber || next.ChangeNumber == lastNumber)
      continue;
    if (groupUndo && next.Reason == lastReason && lastReason != urIndent && lastReason != urUnindent)
      continue;
    break;
  }
  return top - index;
}

// Undoes (or redoes) the group on top of its list: one marker pair as a whole,
// else one action and, with eoGroupUndo, the following steps of its reason.
void TCustomSrcEdit::ReplayGroup(bool undo) {
  TSrcEditUndoList *list = undo ? FUndoList : FRedoList;
  TSrcEditUndoList *target = undo ? FRedoList : FUndoList;
  const TSrcEditUndoItem *top = list->PeekItem();
  const TSrcUndoReason firstReason = top->Reason;
  const uint32_t firstNumber = top->ChangeNumber;
  const uint32_t savedReplay = FReplayChangeNumber;
  const uint32_t savedIncoming = target->IncomingChangeNumber();
  FReplayChangeNumber = firstNumber;
  target->SetIncomingChangeNumber(firstNumber);
  const bool marked = IsEndMarker(firstReason) || IsBeginMarker(firstReason);
  // Each step takes exactly the top item off the list; a replace-all's hits go
  // a line at a time and count for the items they took.
  int steps = ReplayGroupLength(*list, list->ItemCount() - 1, undo, FOptions & eoGroupUndo);
  while (steps > 0 && list->PeekItem()) {
    if (!marked) {
      const int before = list->ItemCount();
      if (ReplayReplacePairs(undo, firstNumber))
        steps -= before - list->ItemCount();
    }
    undo ? UndoItem() : RedoItem();
    --steps;
  }
  target->SetIncomingChangeNumber(savedIncoming);
  FReplayChangeNumber = savedReplay;
}

QList<TSrcUndoReason> TCustomSrcEdit::UndoActions(bool redo) const {
  const TSrcEditUndoList &list = redo ? *FRedoList : *FUndoList;
  QList<TSrcUndoReason> actions;
  int top = list.ItemCount() - 1;
  while (top >= 0) {
    // A break on top goes with the action below it.
    if (list.Items(top).Reason == urGroupBreak) {
      --top;
      continue;
    }
    actions.append(list.Items(top).Reason);
    top -= ReplayGroupLength(list, top, !redo, FOptions & eoGroupUndo);
  }
  return actions;
}

// Undoes or redoes the hits of a replace-all on top of the list a line at a time: each
// changed line is stored once and told once, and the inverse steps are pushed as the
// step-by-step replay pushes them. The last hit is left to that replay, so caret and
// selection end where it puts them; the scroll position and status the skipped caret
// moves would have given are worked out and set before it. A line is replayed as soon
// as a hit on another line is known to follow, so the hits are never all held at once.
bool TCustomSrcEdit::ReplayReplacePairs(bool undo, uint32_t number) {
  if (FWordWrap)
    return false;
  const bool autoSize = FOptions & eoAutoSizeMaxScrollWidth;
  const bool trims = FOptions & eoTrimTrailingSpaces; // replay scrolls past line ends
  TSrcEditUndoList *list = undo ? FUndoList : FRedoList;
  TSrcEditUndoList *target = undo ? FRedoList : FUndoList;
  if (target->IsLocked())
    return false;

  // Set up when the first line is replayed.
  bool started = false;
  TSrcEditorOptions savedOptions = FOptions;
  TViewTrace trace;
  const int tabWidth = FLines->TabWidth();
  auto advance = [tabWidth](int col, QStringView s) { return TViewTrace::Advance(col, s, tabWidth); };
  std::vector<int> changed;
  TReplacePair last; // the last hit replayed here
  // Per line, kept across lines so that a line costs no allocation of its own.
  std::vector<int> hitAt, startCol, endCol;
  std::vector<TSrcLineEdit> edits;
  const QString noText;
  // Most hits share their texts: an equal text is shared, not copied again.
  QString lastCut;
  const auto cut = [&lastCut](const QString &text, int at, int len) -> const QString & {
    const QStringView piece = QStringView(text).mid(at, len);
    if (QStringView(lastCut) != piece)
      lastCut = piece.toString();
    return lastCut;
  };
  // Replays the first `n` hits of one line; they are the top items of the list.
  const auto replayLine = [&](const std::vector<TReplacePair> &pairs, size_t n) {
    if (!started) {
      started = true;
      // Replay runs with virtual space allowed, as each step's frame has it.
      savedOptions = FOptions;
      FOptions |= eoScrollPastEol;
      trace.Start(*this);
      FLines->BeginUpdate();
    }
    const int line = pairs[0].Line;
    const QString text = FLines->Get(line - 1);
    // Pieces of a line without tabs advance by their length.
    const bool tabs = FLines->LineHasTabs(line - 1);
    const auto pass = [&](int col, int at, int len) {
      return tabs ? advance(col, QStringView(text).mid(at, len)) : col + len;
    };
    // The line's pairs left to right: where each stands, its edit and the display
    // columns the caret takes before and after its step.
    hitAt.resize(n);
    startCol.resize(n);
    endCol.resize(n);
    edits.clear();
    int col = 1;
    int from = 0;  // in the line as it stands
    int shift = 0; // redo: how far the hits before moved the recorded positions
    for (size_t k = 0; k < n; ++k) {
      const size_t slot = undo ? n - 1 - k : k;
      const TReplacePair &q = pairs[slot];
      const int at = undo ? q.Pos - 1 : q.Pos - 1 - shift; // where the hit stands in `text`
      col = pass(col, from, at - from);
      hitAt[slot] = at;
      startCol[slot] = col;
      if (undo) {
        const QString &found = q.Delete->Text;
        endCol[slot] = advance(col, found);
        from = at + q.Put;
        edits.push_back({at, q.Put, found});
        // The caret passes the hit as it stands after this step.
        col = pass(col, at, q.Put);
      } else {
        const QString &put = q.Insert ? q.Insert->Text : noText;
        from = at + q.Len;
        shift += q.Put - q.Len;
        edits.push_back({at, q.Len, put});
        col = advance(col, put);
        endCol[slot] = col;
      }
    }
    // Pop, push and follow in the list's order, as the step-by-step replay does.
    int length = int(text.size()); // no tabs where the scroll width follows it
    for (size_t slot = 0; slot < n; ++slot) {
      const TReplacePair &q = pairs[slot];
      length += undo ? q.Len - q.Put : q.Put - q.Len;
      trace.Widen(*this, length);
      const TBufferCoord start = BufferCoord(q.Pos, line);
      std::unique_ptr<TSrcEditUndoItem> first(list->PopItem());
      std::unique_ptr<TSrcEditUndoItem> second(q.Insert ? list->PopItem() : nullptr);
      if (undo) {
        const TSrcEditUndoItem *ins = q.Insert ? first.get() : nullptr;
        const TSrcEditUndoItem *del = q.Insert ? second.get() : first.get();
        trace.Follow(*this, line, startCol[slot]);
        if (ins)
          PushReplayStep(FRedoList, urInsert, start, ins->EndPos, cut(text, hitAt[slot], q.Put), smNormal,
                         ins->ChangeNumber, std::move(first));
        trace.Follow(*this, line, endCol[slot]);
        PushReplayStep(FRedoList, urDelete, start, del->EndPos, QString(), smNormal, del->ChangeNumber,
                       std::move(ins ? second : first));
      } else {
        const TSrcEditUndoItem *del = first.get();
        const TSrcEditUndoItem *ins = second.get();
        trace.Follow(*this, line, startCol[slot]);
        FUndoList->SetInsideRedo(true);
        PushReplayStep(FUndoList, urDelete, start, del->EndPos, cut(text, hitAt[slot], q.Len), smNormal,
                       del->ChangeNumber, std::move(first));
        if (ins) {
          trace.Follow(*this, line, endCol[slot]);
          PushReplayStep(FUndoList, urInsert, start, ins->EndPos, QString(), smNormal, ins->ChangeNumber,
                         std::move(second));
        }
        FUndoList->SetInsideRedo(false);
      }
    }
    FLines->ReplaceInLine(line - 1, edits);
    changed.push_back(line - 1);
    last = pairs[n - 1];
  };

  std::vector<TReplacePair> pending; // the hits of the line being read, not yet replayed
  TReplacePair prev;                 // the hit read before, replayed or not
  bool havePrev = false;
  int textLine = 0;
  QString lineText;
  int lineShift = 0; // redo: how far the line's pairs so far moved the recorded positions
  for (int i = list->ItemCount() - 1; i >= 0;) {
    const TSrcEditUndoItem *del = &list->Items(i);
    const TSrcEditUndoItem *ins = nullptr;
    if (del->ChangeNumber != number || !IsOneLineStep(*del))
      break;
    if (undo && del->Reason == urInsert && del->Text.isEmpty()) {
      ins = del;
      if (i == 0)
        break;
      del = &list->Items(i - 1);
      if (del->ChangeNumber != number || !IsOneLineStep(*del) || !(del->StartPos == ins->StartPos))
        break;
    }
    if (del->Reason != urDelete)
      break;
    TReplacePair pair;
    pair.Line = del->StartPos.Line;
    pair.Pos = del->StartPos.Char;
    pair.Len = del->EndPos.Char - del->StartPos.Char;
    if (undo) {
      if (del->Text.isEmpty() || del->Text.size() != pair.Len)
        break;
    } else {
      if (!del->Text.isEmpty() || pair.Len == 0)
        break;
      if (i > 0) {
        const TSrcEditUndoItem *next = &list->Items(i - 1);
        if (next->ChangeNumber == number && IsOneLineStep(*next) && next->Reason == urInsert &&
            !next->Text.isEmpty() && next->StartPos == del->StartPos &&
            next->EndPos.Char - next->StartPos.Char == next->Text.size())
          ins = next;
      }
    }
    pair.Insert = ins;
    pair.Delete = del;
    pair.Put = ins ? ins->EndPos.Char - ins->StartPos.Char : 0;
    if (ins && pair.Put == 0)
      break;
    // Hits come right to left when undone, left to right when redone, and never overlap.
    if (havePrev) {
      const bool ordered = undo ? pair.Line < prev.Line || (pair.Line == prev.Line && pair.Pos + pair.Put <= prev.Pos)
                                : pair.Line > prev.Line || (pair.Line == prev.Line && pair.Pos >= prev.Pos + prev.Put);
      if (!ordered)
        break;
    }
    if (pair.Line < 1 || pair.Line > FLines->Count() ||
        FLines->LineLength(pair.Line - 1) < pair.Pos - 1 + (undo ? pair.Put : pair.Len))
      break;
    // Where the scroll width follows line lengths, tabs would make them depend on alignment.
    if (autoSize && (FLines->LineHasTabs(pair.Line - 1) || del->Text.contains(u'\t') ||
                     (ins && ins->Text.contains(u'\t'))))
      break;
    if (trims && (undo ? pair.Put : pair.Len) > 0) {
      if (textLine != pair.Line) {
        textLine = pair.Line;
        lineText = FLines->Get(pair.Line - 1);
        lineShift = 0;
      }
      const QString &text = lineText;
      const bool sameLine = havePrev && prev.Line == pair.Line;
      const int from = undo ? pair.Pos - 1 : pair.Pos - 1 - lineShift;
      const int to = from + (undo ? pair.Put : pair.Len);
      int restEnd = int(text.size());
      QChar before = from > 0 ? text[from - 1] : QChar();
      if (undo && sameLine) {
        restEnd = prev.Pos - 1; // the hit to the right is still replaced
      } else if (!undo && sameLine) {
        // Positions of redo steps count the hits before as replaced: a neighbour would
        // leave its replacement before this one.
        before = QChar();
      }
      if (!TViewTrace::KeepsLineEnd(text, to, restEnd, restEnd == int(text.size()), before))
        break;
      lineShift += pair.Put - pair.Len;
    }
    // A hit on another line follows: the line read so far is replayed whole.
    if (!pending.empty() && pending.back().Line != pair.Line) {
      replayLine(pending, pending.size());
      pending.clear();
    }
    pending.push_back(pair);
    prev = pair;
    havePrev = true;
    i -= ins ? 2 : 1;
  }
  // The last hit read is left to the step-by-step replay.
  if (pending.size() >= 2)
    replayLine(pending, pending.size() - 1);
  if (!started)
    return false;

  FLines->NotifyPut(std::move(changed));
  trace.Apply(*this);
  FLines->EndUpdate();
  const TBufferCoord start = BufferCoord(last.Pos, last.Line);
  if (undo) {
    const TBufferCoord end = BufferCoord(last.Pos + last.Len, last.Line);
    SetCaretUnclamped(end);
    SetSelectionRaw(start, end, smNormal);
  } else {
    const TBufferCoord caret = BufferCoord(last.Pos + last.Put, last.Line);
    SetCaretUnclamped(caret);
    SetSelectionRaw(caret, caret, smNormal);
  }
  FOptions = (FOptions & ~eoScrollPastEol) | (savedOptions & eoScrollPastEol);
  return true;
}

void TCustomSrcEdit::Undo() {
  if (ReadOnly() || !FUndoList->CanUndo())
    return;
  if (FUndoList->PeekItem()->Reason == urGroupBreak)
    FRedoList->PushItem(FUndoList->PopItem());
  const TSrcEditUndoItem *top = FUndoList->PeekItem();
  if (!top) {
    UpdateModifiedStatus();
    return;
  }
  BeginUpdate();
  ReplayGroup(true);
  UpdateModifiedStatus();
  EndUpdate();
}

void TCustomSrcEdit::Redo() {
  if (ReadOnly() || !FRedoList->CanUndo())
    return;
  const TSrcEditUndoItem *top = FRedoList->PeekItem();
  if (top->Reason == urGroupBreak) {
    // A break between two actions stays on the undo side of the one being redone.
    FUndoList->PushItem(FRedoList->PopItem());
    top = FRedoList->PeekItem();
    if (!top) {
      UpdateModifiedStatus();
      return;
    }
  }
  BeginUpdate();
  ReplayGroup(false);
  if (FRedoList->PeekItem() && FRedoList->PeekItem()->Reason == urGroupBreak)
    FUndoList->PushItem(FRedoList->PopItem());
  UpdateModifiedStatus();
  EndUpdate();
}

// Indent, caret, selection and highlighter steps undo and redo alike: the step is
// applied and its inverse goes on the other list. Steps of other reasons are dropped.
void TCustomSrcEdit::ReplayMirroredStep(const TSrcEditUndoItem &item, TSrcEditUndoList *inverseList) {
  const TBufferCoord start = item.StartPos, end = item.EndPos;
  const TSrcSelectionMode mode = item.SelectionMode;
  const uint32_t number = item.ChangeNumber;
  switch (item.Reason) {
  case urIndent:
    SetCaretUnclamped(end);
    SetSelectionRaw(start, end, mode);
    PushReplayStep(inverseList, urIndent, start, end, item.Text, mode, number);
    break;
  case urCaret: {
    const TBufferCoord caret = CaretXY();
    SetCaretUnclamped(start);
    SetSelectionRaw(start, start, mode);
    PushReplayStep(inverseList, urCaret, caret, caret, QString(), mode, number);
    break;
  }
  case urSelection: {
    const TBufferCoord a = FBlockBegin, b = FBlockEnd;
    PushReplayStep(inverseList, urSelection, a, b, QString(), FActiveSelectionMode, number);
    SetSelectionRaw(start, end, mode);
    break;
  }
  case urHighlighterChange: {
    const QString current = HighlighterName(FHighlighter);
    if (OnHighlighterChange)
      OnHighlighterChange(this, item.Text);
    PushReplayStep(inverseList, urHighlighterChange, start, end, current, mode, number);
    break;
  }
  default:
    break;
  }
}

void TCustomSrcEdit::UndoItem() {
  std::unique_ptr<TSrcEditUndoItem> item(FUndoList->PopItem());
  if (!item)
    return;
  TReplayFrame frame(this, FOptions, item->SelectionMode, FActiveSelectionMode);
  const TBufferCoord start = item->StartPos, end = item->EndPos;
  const TSrcSelectionMode mode = item->SelectionMode;
  const uint32_t number = item->ChangeNumber;
  switch (item->Reason) {
  case urInsert:
  case urPaste:
  case urDragDropInsert: {
    SetCaretUnclamped(start);
    SetSelectionRaw(start, end, mode);
    const QString saved = CollectText(mode, start, end);
    SetSelTextPrimitive(mode, item->Text, false);
    SetCaretUnclamped(start);
    SetSelectionRaw(start, start, mode);
    PushReplayStep(FRedoList, item->Reason, start, end, saved, mode, number);
    break;
  }
  case urDeleteAfterCursor:
  case urDelete:
  case urSilentDelete:
  case urSilentDeleteAfterCursor:
  case urDeleteAll: {
    TBufferCoord at = RangeStart(start, end, mode);
    if ((item->Reason == urDeleteAfterCursor || item->Reason == urSilentDeleteAfterCursor) &&
        at.Line > FLines->Count()) {
      SetCaretUnclamped(BufferCoord(1, FLines->Count()));
      FLines->Add(QString());
    }
    SetCaretUnclamped(at);
    SetSelectionRaw(at, at, mode);
    SetSelTextPrimitive(mode, item->Text, false);
    switch (item->Reason) {
    case urDelete:
      SetCaretUnclamped(end);
      SetSelectionRaw(start, end, mode);
      break;
    case urDeleteAfterCursor:
      SetCaretUnclamped(start);
      SetSelectionRaw(end, start, mode);
      break;
    case urSilentDelete: SetCaretUnclamped(end); break;
    case urSilentDeleteAfterCursor: SetCaretUnclamped(start); break;
    default:
      SetCaretUnclamped(BufferCoord(1, 1));
      SetSelectionRaw(BufferCoord(1, 1), BufferCoord(1, 1), mode);
      break;
    }
    if (item->Reason == urSilentDelete || item->Reason == urSilentDeleteAfterCursor)
      SetSelectionRaw(CaretXY(), CaretXY(), mode);
    EnsureCursorPosVisible();
    PushReplayStep(FRedoList, item->Reason, start, end, QString(), mode, number);
    break;
  }
  case urLineBreak: {
    SetCaretUnclamped(start);
    if (start.Line < FLines->Count()) {
      QString line = FLines->Get(start.Line - 1).left(start.Char - 1);
      if (!item->Text.isEmpty())
        line = line.leftJustified(start.Char - 1, u' ');
      FLines->Put(start.Line - 1, line + item->Text);
      FLines->Delete(start.Line);
      DoLinesDeleted(start.Line + 1, 1);
    }
    SetCaretUnclamped(start);
    SetSelectionRaw(start, start, mode);
    PushReplayStep(FRedoList, urLineBreak, start, end, QString(), mode, number);
    break;
  }
  case urUnindent: {
    const int col = mode == smColumn ? std::min(start.Char, end.Char) : 1;
    InsertBlock(BufferCoord(col, start.Line), BufferCoord(col, end.Line), item->Text, false);
    SetCaretUnclamped(start);
    SetSelectionRaw(start, end, mode);
    PushReplayStep(FRedoList, urUnindent, start, end, item->Text, mode, number);
    break;
  }
  default:
    ReplayMirroredStep(*item, FRedoList);
    break;
  }
}

void TCustomSrcEdit::RedoItem() {
  std::unique_ptr<TSrcEditUndoItem> item(FRedoList->PopItem());
  if (!item)
    return;
  FUndoList->SetInsideRedo(true);
  {
    TReplayFrame frame(this, FOptions, item->SelectionMode, FActiveSelectionMode);
    const TBufferCoord start = item->StartPos, end = item->EndPos;
    const TSrcSelectionMode mode = item->SelectionMode;
    const uint32_t number = item->ChangeNumber;
    switch (item->Reason) {
    case urInsert:
    case urPaste:
    case urDragDropInsert: {
      SetCaretUnclamped(start);
      SetSelectionRaw(start, start, mode);
      SetSelTextPrimitive(mode, item->Text, false);
      const TBufferCoord after = CaretXY();
      if (item->Reason == urDragDropInsert)
        SetSelectionRaw(start, after, mode);
      PushReplayStep(FUndoList, item->Reason, start, end, QString(), mode, number);
      break;
    }
    case urDeleteAfterCursor:
    case urSilentDeleteAfterCursor:
    case urDelete:
    case urSilentDelete:
    case urDeleteAll: {
      SetCaretUnclamped(start);
      SetSelectionRaw(start, end, mode);
      const QString saved = CollectText(mode, start, end);
      SetSelTextPrimitive(mode, item->Text, false);
      SetCaretUnclamped(RedoneDeletionCaret(item->Reason, start, end, mode));
      SetSelectionRaw(CaretXY(), CaretXY(), mode);
      PushReplayStep(FUndoList, item->Reason, start, end, saved, mode, number);
      break;
    }
    case urLineBreak: {
      SetCaretUnclamped(start);
      SetSelectionRaw(start, start, mode);
      QString moved;
      const TBufferCoord at = LineBreakPrimitive(true, moved);
      PushReplayStep(FUndoList, urLineBreak, at, at, moved, smNormal, number);
      break;
    }
    case urUnindent: {
      const int col = mode == smColumn ? std::min(start.Char, end.Char) : 1;
      const QStringList pieces = SplitPieces(item->Text);
      for (int i = 0; i < pieces.size() && start.Line + i <= FLines->Count(); ++i) {
        if (pieces[i].isEmpty())
          continue;
        QString s = FLines->Get(start.Line - 1 + i);
        s.remove(col - 1, pieces[i].size());
        FLines->Put(start.Line - 1 + i, s);
      }
      if (mode == smColumn) {
        SetCaretUnclamped(start);
        SetSelectionRaw(start, end, mode);
      } else {
        const TBufferCoord nb = BufferCoord(std::max(1, start.Char - int(pieces.first().size())), start.Line);
        TBufferCoord ne = end;
        if (end.Line - start.Line < pieces.size())
          ne.Char = std::max(1, end.Char - int(pieces[end.Line - start.Line].size()));
        SetCaretUnclamped(nb);
        SetSelectionRaw(nb, ne, mode);
      }
      PushReplayStep(FUndoList, urUnindent, start, end, item->Text, mode, number);
      break;
    }
    default:
      ReplayMirroredStep(*item, FUndoList);
      break;
    }
  }
  FUndoList->SetInsideRedo(false);
}

bool TCustomSrcEdit::CanUndo() const { return !ReadOnly() && FUndoList->CanUndo(); }

bool TCustomSrcEdit::CanRedo() const { return !ReadOnly() && FRedoList->CanUndo(); }

void TCustomSrcEdit::ClearUndo() {
  FUndoList->Clear();
  FRedoList->Clear();
}

void TCustomSrcEdit::LockUndo() {
  FUndoList->Lock();
  FRedoList->Lock();
}

void TCustomSrcEdit::UnlockUndo() {
  FUndoList->Unlock();
  FRedoList->Unlock();
}

void TCustomSrcEdit::BeginUndoBlock() { FUndoList->BeginBlock(); }

void TCustomSrcEdit::EndUndoBlock() { FUndoList->EndBlock(); }

// Every list change passes here: a new edit ends the redo history, and OnChange
// fires when the list has no open block.
void TCustomSrcEdit::UndoRedoAdded(TSrcEditUndoList *sender) {
  UpdateModifiedStatus();
  if (sender == FUndoList && !FUndoList->InsideRedo() && FUndoList->PeekItem() &&
      FUndoList->PeekItem()->Reason != urGroupBreak)
    FRedoList->Clear();
  if (sender->BlockCount() == 0)
    DoChange();
}

// Follows the saved mark only; SetModified would move the mark and add a group break.
void TCustomSrcEdit::UpdateModifiedStatus() {
  const bool modified = !FUndoList->IsTopMarkedAsUnmodified();
  if (modified == FModified)
    return;
  FModified = modified;
  StatusChanged(scModified);
}
