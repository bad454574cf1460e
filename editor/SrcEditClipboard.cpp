// Clipboard (plain text and the private block format) and drag and drop of text and files.
#include "editor/SrcEdit.h"

#include <QDragEnterEvent>
#include <QDropEvent>

void TCustomSrcEdit::CopyToClipboard() {}
void TCustomSrcEdit::CutToClipboard() {}
void TCustomSrcEdit::PasteFromClipboard() {}
bool TCustomSrcEdit::CanPaste() const { return false; }

void TCustomSrcEdit::DragOver(TCustomSrcEdit *source, int x, int y, bool &accept) {
  (void)source;
  (void)x;
  (void)y;
  accept = false;
}

void TCustomSrcEdit::DragDrop(TCustomSrcEdit *source, int x, int y) {
  (void)source;
  (void)x;
  (void)y;
}

void TCustomSrcEdit::DragCanceled() {}

void TCustomSrcEdit::DropFiles(int x, int y, const QStringList &files) {
  if (OnDropFiles)
    OnDropFiles(this, x, y, files);
}

void TCustomSrcEdit::dragEnterEvent(QDragEnterEvent *event) { event->ignore(); }
void TCustomSrcEdit::dragMoveEvent(QDragMoveEvent *event) { event->ignore(); }
void TCustomSrcEdit::dragLeaveEvent(QDragLeaveEvent *event) { event->ignore(); }
void TCustomSrcEdit::dropEvent(QDropEvent *event) { event->ignore(); }
