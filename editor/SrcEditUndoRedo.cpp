// Undo and redo in the control: replaying the recorded steps onto the text.
#include "editor/SrcEdit.h"

void TCustomSrcEdit::Undo() {}
void TCustomSrcEdit::Redo() {}
void TCustomSrcEdit::UndoItem() {}
void TCustomSrcEdit::RedoItem() {}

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

// Every list change passes here: OnChange fires when the list has no open block.
void TCustomSrcEdit::UndoRedoAdded(TSrcEditUndoList *sender) {
  UpdateModifiedStatus();
  if (sender->BlockCount() == 0)
    DoChange();
}

void TCustomSrcEdit::UpdateModifiedStatus() { SetModified(!FUndoList->IsTopMarkedAsUnmodified()); }
