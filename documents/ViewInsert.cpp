// Inserting generated text into a document view.
#include "documents/ViewInsert.h"

#include "documents/TextCommands.h"
#include "editor/SrcEdit.h"

void InsertTextIntoView(TCustomSrcEdit *view, const QString &text, int cursorPos, bool wrap) {
  const int start = view->SelStart();
  const TSrcEditorOptions options = view->Options();
  const TSrcSelectionMode mode = view->SelectionMode();
  // Padding past the line end belongs to the step and trailing blanks of the text stay.
  view->SetOptions((options | eoScrollPastEol) & ~TSrcEditorOptions(eoTrimTrailingSpaces));
  view->SetSelectionMode(smNormal);
  if (view->SelAvail() && view->SelLength() > 0 && wrap && cursorPos != 0) {
    const QString selected = view->SelText();
    const int kept = view->SelLength();
    view->SetSelText(text.left(cursorPos - 1) + selected + text.mid(cursorPos - 1));
    if (CtrlKeyDown()) {
      view->SetSelStart(start);
      view->SetSelLength(int(text.length()) + kept);
    } else {
      view->SetSelStart(start + cursorPos - 1 + kept);
    }
  } else {
    view->SetSelText(text);
    // The caret goes to cursorPos inside the text whatever the tab option,
    // so a forward selection does not push it past the inserted text.
    if (cursorPos != 0) {
      if (view->SelAvail() && CtrlKeyDown()) {
        view->SetSelStart(start);
        view->SetSelLength(int(text.length()));
      } else {
        view->SetSelStart(start + cursorPos - 1);
      }
    }
  }
  view->SetOptions(options);
  view->SetSelectionMode(mode);
  view->setFocus();
}

