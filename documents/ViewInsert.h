// The one way generated text enters a document view: the caret placed inside it, a selection wrapped by it.
#pragma once

#include <QString>

class TCustomSrcEdit;

// Inserts `text` at the view's caret or over its selection. `cursorPos` is 0 (caret after the
// text) or the 1-based place in `text` for the caret; `wrap` keeps a selection and puts it at
// that place. Ctrl held selects the inserted text. The view gets the focus.
void InsertTextIntoView(TCustomSrcEdit *view, const QString &text, int cursorPos, bool wrap);
