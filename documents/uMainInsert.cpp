// Text insertion into the active document: the one way generated text enters a document.
#include "app/uMain.h"
#include "documents/uChild.h"
#include "documents/uChildOpen.h"

// Replaces the selection of the active view (or inserts at the caret) with
// `text` as one undo step and leaves the caret after it. Only a cursorPos of 0
// without wrap is handled so far; both views show the change through their
// shared buffer.
void TformMain::InsertText(const QString &text, int cursorPos, bool wrap) {
  Q_UNUSED(cursorPos);
  Q_UNUSED(wrap);
  TformChild *child = ActiveChild(*this);
  if (!child)
    return;
  CurrentChild = child;
  // The notes sheet is showing: there is no caret to insert at.
  if (child->NotesShown())
    return;
  TCustomSrcEdit *view = child->GetActiveEditor();
  if (!view)
    return;
  const TSrcEditorOptions options = view->Options();
  const TSrcSelectionMode mode = view->SelectionMode();
  // Padding past the line end belongs to the step and trailing blanks of the text stay.
  view->SetOptions((options | eoScrollPastEol) & ~TSrcEditorOptions(eoTrimTrailingSpaces));
  view->SetSelectionMode(smNormal);
  view->SetSelText(text);
  view->SetOptions(options);
  view->SetSelectionMode(mode);
  view->setFocus();
}
