// The undo and redo stacks of an editor: change numbers, blocks, the limit and the saved mark.
#include "editor/SrcEditTextBuffer.h"

#include <algorithm>

TSrcEditUndoList::TSrcEditUndoList() = default;

TSrcEditUndoList::~TSrcEditUndoList() {
  OnAddedUndo = nullptr;
  for (TSrcEditUndoItem *item : FItems)
    delete item;
}

// The counter skips 0, which marks "no block" and "the empty list".
void TSrcEditUndoList::AdvanceChangeNumber() {
  if (++FNextChangeNumber == 0)
    FNextChangeNumber = 1;
}

void TSrcEditUndoList::AddChange(TSrcUndoReason reason, TBufferCoord startPos, TBufferCoord endPos,
                                 const QString &text, TSrcSelectionMode selectionMode) {
  if (FLockCount > 0)
    return;
  auto *item = new TSrcEditUndoItem;
  item->Reason = reason;
  item->SelectionMode = selectionMode;
  item->StartPos = startPos;
  item->EndPos = endPos;
  item->Text = text;
  if (FBlockChangeNumber != 0) {
    item->ChangeNumber = FBlockChangeNumber;
  } else {
    item->ChangeNumber = FNextChangeNumber;
    AdvanceChangeNumber();
  }
  PushItem(item);
}

void TSrcEditUndoList::BeginBlock() {
  ++FBlockCount;
  if (FBlockCount == 1)
    FBlockChangeNumber = FNextChangeNumber;
}

void TSrcEditUndoList::EndBlock() {
  if (FBlockCount <= 0)
    return;
  if (--FBlockCount > 0)
    return;
  const uint32_t closed = FBlockChangeNumber;
  FBlockChangeNumber = 0;
  AdvanceChangeNumber();
  // Listeners that ignore entries made inside a block hear of the finished block.
  if (!FItems.empty() && FItems.back()->ChangeNumber == closed && OnAddedUndo)
    OnAddedUndo(this);
}

void TSrcEditUndoList::AddGroupBreak() {
  if (!FItems.empty() && FItems.back()->Reason == urGroupBreak)
    return;
  AddChange(urGroupBreak, TBufferCoord(), TBufferCoord(), QString(), smNormal);
}

void TSrcEditUndoList::PushItem(TSrcEditUndoItem *item) {
  if (!item)
    return;
  // The limit may free the item itself (a limit of 0), so nothing reads it afterwards.
  const bool groupBreak = item->Reason == urGroupBreak;
  FItems.push_back(item);
  EnsureMaxEntries();
  if (!groupBreak && OnAddedUndo)
    OnAddedUndo(this);
}

// Drops the oldest actions beyond the limit, each one whole: a half-dropped action
// could not be undone correctly. The block still open is never dropped, so a
// replace-all with more hits than the limit stays undoable as a whole; so is a
// group that undo or redo is moving in. Once the state at the saved mark can no
// longer be reached, no state is the saved one.
void TSrcEditUndoList::EnsureMaxEntries() {
  while (int(FItems.size()) > FMaxUndoActions && !FItems.empty()) {
    const uint32_t oldest = FItems.front()->ChangeNumber;
    if (FBlockCount > 0 && oldest == FBlockChangeNumber)
      break;
    if (FIncomingChangeNumber != 0 && oldest == FIncomingChangeNumber)
      break;
    size_t n = 0;
    while (n < FItems.size() && FItems[n]->ChangeNumber == oldest)
      ++n;
    for (size_t i = 0; i < n; ++i)
      delete FItems[i];
    FItems.erase(FItems.begin(), FItems.begin() + ptrdiff_t(n));
    FFullUndoImpossible = true;
    if (FInitialChangeNumber == 0 || FInitialChangeNumber == int64_t(oldest))
      FInitialChangeNumber = -1;
  }
}

TSrcEditUndoItem *TSrcEditUndoList::PopItem() {
  if (FItems.empty())
    return nullptr;
  TSrcEditUndoItem *item = FItems.back();
  FItems.pop_back();
  return item;
}

TSrcEditUndoItem *TSrcEditUndoList::PeekItem() const {
  return FItems.empty() ? nullptr : FItems.back();
}

TSrcUndoReason TSrcEditUndoList::LastChangeReason() const {
  return FItems.empty() ? urNothing : FItems.back()->Reason;
}

const TSrcEditUndoItem &TSrcEditUndoList::Items(int index) const {
  if (index < 0 || index >= int(FItems.size()))
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index).toStdString());
  return *FItems[size_t(index)];
}

void TSrcEditUndoList::Clear() {
  for (TSrcEditUndoItem *item : FItems)
    delete item;
  FItems.clear();
  FFullUndoImpossible = false;
}

void TSrcEditUndoList::Lock() {
  ++FLockCount;
}

void TSrcEditUndoList::Unlock() {
  if (FLockCount > 0)
    --FLockCount;
}

void TSrcEditUndoList::SetMaxUndoActions(int value) {
  value = std::max(value, 0);
  if (value == FMaxUndoActions)
    return;
  FMaxUndoActions = value;
  EnsureMaxEntries();
}

void TSrcEditUndoList::MarkTopAsUnmodified(bool saved) {
  const int64_t top = FItems.empty() ? 0 : int64_t(FItems.back()->ChangeNumber);
  if (saved)
    FInitialChangeNumber = top;
  else if (FInitialChangeNumber == top)
    FInitialChangeNumber = -1;
}

bool TSrcEditUndoList::IsTopMarkedAsUnmodified() const {
  if (FItems.empty())
    return FInitialChangeNumber == 0;
  return int64_t(FItems.back()->ChangeNumber) == FInitialChangeNumber;
}

void TSrcEditUndoList::Assign(const TSrcEditUndoList &source) {
  if (&source == this)
    return;
  Clear();
  FItems.reserve(source.FItems.size());
  for (const TSrcEditUndoItem *item : source.FItems)
    FItems.push_back(new TSrcEditUndoItem(*item));
  FNextChangeNumber = source.FNextChangeNumber;
  FBlockChangeNumber = source.FBlockChangeNumber;
  FBlockCount = source.FBlockCount;
  FLockCount = source.FLockCount;
  FFullUndoImpossible = source.FFullUndoImpossible;
  FMaxUndoActions = source.FMaxUndoActions;
  FInsideRedo = source.FInsideRedo;
}
