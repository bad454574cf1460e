// Undo and redo in the control: replaying the recorded steps onto the text.
#include "editor/SrcEdit.h"

#include <algorithm>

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

} // namespace

// Inverse steps keep the change number of what they invert, so redoing returns the
// undo list to the very numbers it had, and the saved mark still finds its state.
void TCustomSrcEdit::PushReplayStep(TSrcEditUndoList *list, TSrcUndoReason reason, TBufferCoord start,
                                    TBufferCoord end, const QString &text, TSrcSelectionMode mode,
                                    uint32_t changeNumber) {
  if (list->IsLocked())
    return;
  auto *item = new TSrcEditUndoItem;
  item->Reason = reason;
  item->SelectionMode = mode;
  item->StartPos = start;
  item->EndPos = end;
  item->Text = text;
  item->ChangeNumber = FReplayChangeNumber != 0 ? FReplayChangeNumber : changeNumber;
  list->PushItem(item);
}

// Undoes (or redoes) the group on top of its list: one marker pair as a whole,
// else one action and, with eoGroupUndo, the following steps of its reason.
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

void TCustomSrcEdit::ReplayGroup(bool undo) {
  TSrcEditUndoList *list = undo ? FUndoList : FRedoList;
  TSrcEditUndoList *target = undo ? FRedoList : FUndoList;
  const TSrcEditUndoItem *top = list->PeekItem();
  const uint32_t firstNumber = top->ChangeNumber;
  const uint32_t savedReplay = FReplayChangeNumber;
  const uint32_t savedIncoming = target->IncomingChangeNumber();
  FReplayChangeNumber = firstNumber;
  target->SetIncomingChangeNumber(firstNumber);
  // Each step takes exactly the top item off the list.
  const int steps = ReplayGroupLength(*list, list->ItemCount() - 1, undo, FOptions & eoGroupUndo);
  for (int i = 0; i < steps && list->PeekItem(); ++i)
    undo ? UndoItem() : RedoItem();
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
      SetCaretUnclamped(RangeStart(start, end, mode));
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
