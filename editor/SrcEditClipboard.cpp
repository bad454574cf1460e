// Clipboard (plain text and the private block format) and drag and drop of text and files.
#include "editor/SrcEdit.h"
#include "platform/shell/DroppedFiles.h"

#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace {

// The drag of this process's editors in flight: the data names it by a serial number, so a
// drop finds its source editor only while that editor lives and the drag is the current one.
constexpr QLatin1StringView DragSourceFormat{"application/x-halvetra-srcedit-drag"};
// Becomes null by itself when the editor is destroyed, so a late drop cannot reach a dead control.
QPointer<TCustomSrcEdit> GDragSource;
// Raised for each drag, so data left over from an earlier one no longer matches.
quint64 GDragSerial = 0;

// The process id keeps apart two running instances whose serials happen to be equal: process 4120
// with serial 7 gives "4120:7".
QByteArray DragToken(quint64 serial) {
  return QByteArray::number(QCoreApplication::applicationPid()) + ':' + QByteArray::number(serial);
}

// A change of a scalar for the length of a scope.
template <typename T>
class TRestore {
public:
  // The old value is copied in the initialiser list, before the body overwrites it. The destructor
  // puts it back when an exception leaves the scope as well.
  TRestore(T &ref, T value) : FRef(ref), FOld(ref) { ref = value; }
  ~TRestore() { FRef = FOld; }

private:
  T &FRef;
  T FOld;
};

} // namespace

// Layout is one byte for the mode, the UTF-8 text and a closing NUL, so "ab" takes 4 bytes.
QByteArray SrcEditEncodeClipboardBlock(TSrcSelectionMode mode, const QString &text) {
  const QByteArray bytes = text.toUtf8();
  QByteArray block;
  block.reserve(bytes.size() + 2);
  block.append(char(uint8_t(mode)));
  block.append(bytes);
  block.append('\0');
  return block;
}

// A false result leaves mode and text untouched, which lets the caller fall back to plain text
// with its defaults. A block of only the mode byte is valid and gives an empty text.
bool SrcEditDecodeClipboardBlock(const QByteArray &block, TSrcSelectionMode &mode, QString &text) {
  if (block.isEmpty())
    return false;
  const uint8_t m = uint8_t(block.at(0));
  // Checked before the cast, so a foreign byte never becomes an invalid enum value; smColumn is
  // taken as the highest mode.
  if (m > uint8_t(smColumn))
    return false;
  mode = TSrcSelectionMode(m);
  // The text ends at the first NUL, or at the end of the block when another program left none.
  QByteArrayView body(block.constData() + 1, block.size() - 1);
  const qsizetype nul = body.indexOf('\0');
  if (nul >= 0)
    body = body.first(nul);
  text = QString::fromUtf8(body);
  return true;
}

// Puts a text on the clipboard as plain text and as the block with the active selection mode.
static void WriteClipboard(const QString &text, TSrcSelectionMode mode) {
  // An empty text leaves the present clipboard content in place.
  if (text.isEmpty())
    return;
  QClipboard *clipboard = QGuiApplication::clipboard();
  if (!clipboard)
    throw ESrcEditError("Clipboard copy operation failed");
  auto *data = new QMimeData;
  data->setText(text);
  data->setData(SrcEditClipboardFormat(), SrcEditEncodeClipboardBlock(mode, text));
  // The clipboard takes ownership of the data object.
  clipboard->setMimeData(data);
}

void TCustomSrcEdit::CopyToClipboard() {
  if (!SelAvail())
    return;
  QString text;
  if (FActiveSelectionMode == smColumn && (FOptions & eoTrimTrailingSpaces)) {
    // Short rows of a column keep the spaces that fill them.
    TRestore<TSrcEditorOptions> untrimmed(FOptions, FOptions & ~TSrcEditorOptions(eoTrimTrailingSpaces));
    text = SelText();
  } else {
    text = SelText();
  }
  WriteClipboard(text, FActiveSelectionMode);
}

// The clipboard is written before the text is deleted, so if that write throws, the selection is
// still in the buffer. The undo block is closed on both paths.
void TCustomSrcEdit::CutToClipboard() {
  if (ReadOnly() || !SelAvail())
    return;
  BeginUndoBlock();
  try {
    WriteClipboard(SelText(), FActiveSelectionMode);
    SetSelText(QString());
  } catch (...) {
    EndUndoBlock();
    throw;
  }
  EndUndoBlock();
}

bool TCustomSrcEdit::CanPaste() const {
  if (ReadOnly())
    return false;
  const QClipboard *clipboard = QGuiApplication::clipboard();
  const QMimeData *data = clipboard ? clipboard->mimeData() : nullptr;
  return data && (data->hasText() || data->hasFormat(SrcEditClipboardFormat()));
}

// Prefers the private block, which carries its selection mode, and falls back to plain text if the
// block does not decode. Both that choice and its exception come before the undo block opens, so a
// failure there has nothing to unwind.
void TCustomSrcEdit::PasteFromClipboard() {
  if (!CanPaste())
    return;
  const QMimeData *data = QGuiApplication::clipboard()->mimeData();
  TSrcSelectionMode pasteMode = smNormal;
  QString text;
  bool fromBlock = false;
  if (data->hasFormat(SrcEditClipboardFormat())) {
    fromBlock = SrcEditDecodeClipboardBlock(data->data(SrcEditClipboardFormat()), pasteMode, text);
    if (!fromBlock && !data->hasText())
      throw ESrcEditError("Clipboard paste operation failed.");
  }
  if (!fromBlock)
    text = data->text();

  DoOnPaintTransient(ttBefore);
  BeginUndoBlock();
  try {
    const TBufferCoord selBegin = BlockBegin(), selEnd = BlockEnd();
    // The begin and end entries bracket the paste in the undo list and carry the selection as it
    // was before.
    FUndoList->AddChange(urPasteBegin, selBegin, selEnd, QString(), smNormal);
    const bool hadSelection = SelAvail();
    // The replaced text is recorded now, since SelText can no longer read it once the new text is
    // in.
    if (hadSelection)
      FUndoList->AddChange(urDelete, FBlockBegin, FBlockEnd, SelText(), FActiveSelectionMode);
    else if (!fromBlock)
      FActiveSelectionMode = FSelectionMode;

    TBufferCoord insertPoint;
    if (hadSelection) {
      // The ends are put in order, whichever way the selection was made, before the text is
      // replaced.
      FBlockBegin = selBegin;
      FBlockEnd = selEnd;
      insertPoint = selBegin;
      if (fromBlock && FActiveSelectionMode == smLine)
        insertPoint.Char = 1;
    } else {
      insertPoint = CaretXY();
    }

    if (fromBlock) {
      // Must run before the entries below, which read the inserted extent back through BlockEnd
      // and SelText. A column paste adds no urPaste entry here and passes true as the last
      // argument instead.
      SetSelTextPrimitive(pasteMode, text, pasteMode == smColumn);
      if (pasteMode == smNormal) {
        FUndoList->AddChange(urPaste, insertPoint, BlockEnd(), SelText(), smNormal);
      } else if (pasteMode == smLine) {
        if (FCaretX == 1)
          FUndoList->AddChange(urPaste, BufferCoord(1, insertPoint.Line),
                               BufferCoord(FCharsInWindow, BlockEnd().Line - 1), SelText(), smLine);
        else
          FUndoList->AddChange(urPaste, BufferCoord(1, insertPoint.Line), BlockEnd(), SelText(), smNormal);
      }
    } else {
      // Plain text has no mode of its own and takes the active one: that of the replaced
      // selection, or FSelectionMode if there was none.
      const TSrcSelectionMode mode = FActiveSelectionMode;
      SetSelTextPrimitive(mode, text, mode == smColumn);
      if (mode != smColumn)
        FUndoList->AddChange(urPaste, insertPoint, BlockEnd(), SelText(), mode);
    }
    FUndoList->AddChange(urPasteEnd, selBegin, selEnd, QString(), smNormal);
  } catch (...) {
    // Closes the undo block and pairs the transient paint call from above before passing the
    // exception on.
    EndUndoBlock();
    DoOnPaintTransient(ttAfter);
    throw;
  }
  EndUndoBlock();
  if (FOptions & eoHideShowScrollbars)
    UpdateScrollBars();
  EnsureCursorPosVisible();
  StatusChanged(scSelection);
  DoOnPaintTransient(ttAfter);
}

// Marks this editor as the source and gives the data a fresh token, so only the latest data made
// here resolves to it. The caller owns the returned object.
QMimeData *TCustomSrcEdit::CreateDragData() {
  auto *data = new QMimeData;
  data->setText(SelText());
  GDragSource = this;
  data->setData(DragSourceFormat, DragToken(++GDragSerial));
  return data;
}

TCustomSrcEdit *TCustomSrcEdit::DragSourceOf(const QMimeData *data) {
  if (!data || !GDragSource || !data->hasFormat(DragSourceFormat))
    return nullptr;
  // The whole token is compared: data made with serial 6 gives null once the current serial is 7.
  return data->data(DragSourceFormat) == DragToken(GDragSerial) ? GDragSource.data() : nullptr;
}

void TCustomSrcEdit::DragOver(TCustomSrcEdit *source, int x, int y, bool &accept) {
  accept = source && !ReadOnly();
  if (!accept)
    return;
  if (source != this) {
    ComputeCaret(x, y);
    return;
  }
  // Our own drag: the caret shows the drop point inside the visible part of the text.
  TDisplayCoord p = PixelsToNearestRowColumn(x, y);
  p.Column = std::clamp(p.Column, FLeftChar, FLeftChar + std::max(1, FCharsInWindow) - 1);
  // The outer maximum keeps the upper bound from falling below FTopLine, since std::clamp needs
  // ordered bounds even when the text ends above the window.
  p.Row = std::clamp(p.Row, FTopLine, std::max(FTopLine, std::min(FTopLine + FLinesInWindow - 1, DisplayLineCount())));
  // Moves the caret only; the block must stay, because it is the text being dragged.
  InternalSetCaretXY(DisplayToBufferPos(p));
  ComputeScroll(x, y);
}

void TCustomSrcEdit::DragDrop(TCustomSrcEdit *source, int x, int y) {
  DragDrop(source, x, y, QGuiApplication::queryKeyboardModifiers());
}

void TCustomSrcEdit::DragDrop(TCustomSrcEdit *source, int x, int y, Qt::KeyboardModifiers modifiers) {
  if (ReadOnly() || !source || !source->SelAvail())
    return;
  BeginUpdate();
  try {
    ComputeCaret(x, y);
    TBufferCoord newPos = CaretXY();
    const bool sameEditor = source == this;
    bool doMove, accepted;
    const TBufferCoord b = source->BlockBegin(), e = source->BlockEnd();
    if (sameEditor) {
      // Within one editor the drag moves unless Ctrl is held; from another editor it copies unless
      // Shift is held.
      doMove = !(modifiers & Qt::ControlModifier);
      if (doMove)
        accepted = e < newPos || newPos < b;
      else
        accepted = !(newPos < e) || !(b < newPos);
    } else {
      doMove = modifiers & Qt::ShiftModifier;
      accepted = true;
    }
    if (accepted) {
      BeginUndoBlock();
      try {
        const TSrcSelectionMode dragMode = source->ActiveSelectionMode();
        // Read before the deletion below, which empties the source's selection.
        const QString text = source->SelText();
        if (doMove) {
          source->SetSelText(QString());
          if (sameEditor && e < newPos) {
            // The removed text stood before the drop point.
            if (dragMode == smColumn) {
              if (newPos.Line >= b.Line && newPos.Line <= e.Line && newPos.Char >= e.Char)
                newPos.Char -= e.Char - b.Char;
            } else {
              // On the selection's last line the column shifts too. With chars 3 to 6 removed, a
              // drop at 10 on the same line becomes 3 + (10 - 6) = 7.
              if (newPos.Line == e.Line)
                newPos.Char = b.Char + (newPos.Char - e.Char);
              newPos.Line -= e.Line - b.Line;
            }
          }
        }
        // Lets the caret stand at a drop point beyond the line's end instead of being clamped to
        // it. The options return to their old value when the scope ends, also on an exception.
        TRestore<TSrcEditorOptions> pastEol(FOptions, FOptions | eoScrollPastEol);
        InternalSetCaretXY(newPos);
        SetBlockBegin(newPos);
        // The insertion runs with undo locked and is recorded by the single entry below, which has
        // to come after the unlock. The lock is released on the error path too.
        LockUndo();
        try {
          SetSelTextPrimitive(dragMode, text, false);
        } catch (...) {
          UnlockUndo();
          throw;
        }
        UnlockUndo();
        FUndoList->AddChange(sameEditor ? urDragDropInsert : urInsert, newPos, BlockEnd(), SelText(),
                             FActiveSelectionMode);
        SetBlockEnd(CaretXY());
        TSrcCommandData target = newPos;
        CommandProcessor(ecSelGotoXY, QChar(), &target);
      } catch (...) {
        EndUndoBlock();
        throw;
      }
      EndUndoBlock();
    }
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

// Forgets the source only if it is this editor, so a cancelled drag does not cut off one that
// another editor has started since.
void TCustomSrcEdit::DragCanceled() {
  FScrollTimer->stop();
  if (GDragSource == this)
    GDragSource = nullptr;
}

void TCustomSrcEdit::DropFiles(int x, int y, const QStringList &files) {
  if (OnDropFiles)
    OnDropFiles(this, x, y, files);
}

// The editor a drag event comes from: named by its data, or the object a drag running in
// this process was started by.
static TCustomSrcEdit *SourceEditor(const QDropEvent *event) {
  if (TCustomSrcEdit *source = TCustomSrcEdit::DragSourceOf(event->mimeData()))
    return source;
  // For a drag from another application the event has no source object, and the cast then gives
  // null.
  return qobject_cast<TCustomSrcEdit *>(event->source());
}

// Qt's drag events in the control's terms: a text drag of one of our editors, or files.
void TCustomSrcEdit::dragEnterEvent(QDragEnterEvent *event) { dragMoveEvent(event); }

void TCustomSrcEdit::dragMoveEvent(QDragMoveEvent *event) {
  const QPoint p = event->position().toPoint();
  // A text drag that DragOver refuses, as a read-only editor does, falls through to ignore and is
  // not tried as files.
  if (TCustomSrcEdit *source = SourceEditor(event); source && (FOptions & eoDragDropEditing)) {
    bool accept = false;
    DragOver(source, p.x(), p.y(), accept);
    if (accept) {
      // Uses accept rather than acceptProposedAction, which would replace the action just set by
      // the proposed one.
      event->setDropAction((event->modifiers() & Qt::ControlModifier) ? Qt::CopyAction : Qt::MoveAction);
      event->accept();
      return;
    }
  } else if ((FOptions & eoDropFiles) && !DroppedFiles(event->mimeData()).isEmpty()) {
    event->acceptProposedAction();
    return;
  }
  event->ignore();
}

void TCustomSrcEdit::dragLeaveEvent(QDragLeaveEvent *event) {
  // Our own drag left the control: the caret goes back to where the drag started.
  if (FDragging && GDragSource == this)
    InternalSetCaretXY(BufferCoord(FDragStartCaret.x(), FDragStartCaret.y()));
  FScrollTimer->stop();
  event->accept();
}

void TCustomSrcEdit::dropEvent(QDropEvent *event) {
  const QPoint p = event->position().toPoint();
  // Stopped on drop, leave and cancel alike, so that scrolling does not go on after the drag.
  FScrollTimer->stop();
  if (TCustomSrcEdit *source = SourceEditor(event); source && (FOptions & eoDragDropEditing)) {
    if (ReadOnly()) {
      event->ignore();
      return;
    }
    // Has to follow the same modifier rule as DragDrop, so that the action reported matches what
    // was done. Passing the event's own modifiers on makes both judge the same keys.
    const bool copy = source == this ? bool(event->modifiers() & Qt::ControlModifier)
                                     : !(event->modifiers() & Qt::ShiftModifier);
    DragDrop(source, p.x(), p.y(), event->modifiers());
    event->setDropAction(copy ? Qt::CopyAction : Qt::MoveAction);
    event->accept();
    return;
  }
  // Reached when no source editor was found or text dragging is off. ReadOnly is not tested here,
  // since the files go to the OnDropFiles handler and not into the text.
  if (FOptions & eoDropFiles) {
    const QStringList files = DroppedFiles(event->mimeData());
    if (!files.isEmpty()) {
      DropFiles(p.x(), p.y(), files);
      event->acceptProposedAction();
      return;
    }
  }
  event->ignore();
}
