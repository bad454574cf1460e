// Mouse, wheel, scroll-bar and focus handling: caret placement, drag selection, gutter clicks, drag scrolling.
#include "editor/SrcEdit.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// The one scroll hint of the program, made on first use.
QLabel *ScrollHint() {
  // The QPointer turns null if the label is destroyed elsewhere, so the next call makes a new one
  // instead of using a dead pointer.
  static QPointer<QLabel> hint;
  if (!hint) {
    hint = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
    hint->setObjectName(QStringLiteral("ScrollHint"));
    hint->setMargin(2);
    hint->setFrameStyle(QFrame::Box | QFrame::Plain);
    hint->setAttribute(Qt::WA_DeleteOnClose, false);
  }
  return hint;
}

// Delphi's div: the quotient rounded towards zero.
int DivTrunc(int a, int b) { return b == 0 ? 0 : a / b; }

} // namespace

TDisplayCoord TCustomSrcEdit::PixelsToRowColumn(int x, int y) const {
  // The metrics can be zero before a font is measured; at least 1 avoids dividing by zero.
  const int cw = std::max(1, FCharWidth), lh = std::max(1, FTextHeight);
  const int dx = x - FGutterWidth - 2;
  // Negative offsets are rounded down, not towards zero, so that the first cell left of the text
  // is not merged with the first text column. With 8-pixel characters, dx -1 to -8 gives -1 and dx
  // -9 gives -2. The final result is still held at 1 or more.
  const int col = FLeftChar + (dx >= 0 ? dx / cw : -((-dx + cw - 1) / cw));
  const int row = FTopLine + (y >= 0 ? y / lh : -((-y + lh - 1) / lh));
  return DisplayCoord(std::max(1, col), std::max(1, row));
}

TDisplayCoord TCustomSrcEdit::PixelsToNearestRowColumn(int x, int y) const {
  const int cw = std::max(1, FCharWidth);
  // A pointer below the window maps to its last row rather than to rows out of view.
  y = std::min(y, FLinesInWindow * FTextHeight - 1);
  const double f = double(x - FGutterWidth - 2) / cw;
  // Rounds to the nearest boundary between characters, so the caret lands on the closer side. With
  // 8-pixel characters, 3 pixels into a character stays before it and 5 pixels goes after it.
  const int col = FLeftChar + int(std::nearbyint(f));
  TDisplayCoord p = PixelsToRowColumn(x, y);
  p.Column = std::max(1, col);
  return p;
}

QPoint TCustomSrcEdit::RowColumnToPixels(const TDisplayCoord &rowCol) const {
  return QPoint((rowCol.Column - 1) * FCharWidth + FTextOffset, (rowCol.Row - FTopLine) * FTextHeight);
}

void TCustomSrcEdit::UpdateMouseCursor() {
  // Asks for the global pointer position because no mouse event is passed in.
  const QPoint p = viewport()->mapFromGlobal(QCursor::pos());
  Qt::CursorShape shape = Qt::IBeamCursor;
  TBufferCoord pos = DisplayToBufferPos(PixelsToRowColumn(p.x(), p.y()));
  if (p.x() < FGutterWidth)
    shape = FGutter->Cursor();
  else if ((FOptions & eoDragDropEditing) && !FMouseCaptured && IsPointInSelection(pos))
    shape = Qt::ArrowCursor;
  OnMouseCursor(this, pos, shape);
  viewport()->setCursor(shape);
}

void TCustomSrcEdit::ComputeCaret(int x, int y) {
  TDisplayCoord p = PixelsToNearestRowColumn(x, y);
  // Clicks below the last row count as clicks on it; the inner max keeps the range valid when
  // there are no rows.
  p.Row = std::clamp(p.Row, 1, std::max(1, DisplayLineCount()));
  const TBufferCoord pos = DisplayToBufferPos(p);
  InternalSetCaretXY(pos);
  // At a wrap point one buffer position can stand for the end of one row and the start of the
  // next. When the conversion back yields another row than the one clicked, FCaretAtEOL records
  // that the caret belongs at the end of the clicked row.
  if (FWordWrap && BufferToDisplayPos(pos).Row != p.Row) {
    FCaretAtEOL = true;
    FStateFlags |= sfCaretChanged;
    UpdateCaret();
  }
}

// How far the pointer lies outside the text area, in columns and rows; the timer
// scrolls by that much every 100 ms while it is not zero.
void TCustomSrcEdit::ComputeScroll(int x, int y) {
  FLastMousePos = QPoint(x, y);
  // Scrolling by itself only makes sense during a selection or a text drag; this also stops the
  // timer when either has ended.
  if (!FMouseCaptured && !FDragging) {
    FScrollTimer->stop();
    return;
  }
  const int cw = std::max(1, FCharWidth), lh = std::max(1, FTextHeight);
  QRect r(FGutterWidth, 0, FCharsInWindow * cw, FLinesInWindow * lh);
  if (FBorderStyle == bsNone)
    r.adjust(2, 2, -2, -2);
  // The right and bottom edges are computed from the size because QRect::right() and bottom() lie
  // one pixel short of it.
  const int left = r.left(), right = r.left() + r.width(), top = r.top(), bottom = r.top() + r.height();
  // The extra -1 or +1 makes any position outside count, as the division alone gives 0 for the
  // first cell. With 8-pixel characters, 1 pixel left of the area gives -1 and 20 pixels gives -2
  // - 1 = -3.
  if (x < left)
    FScrollDeltaX = DivTrunc(x - left, cw) - 1;
  else if (x >= right)
    FScrollDeltaX = DivTrunc(x - right, cw) + 1;
  else
    FScrollDeltaX = 0;
  if (y < top)
    FScrollDeltaY = DivTrunc(y - top, lh) - 1;
  else if (y >= bottom)
    FScrollDeltaY = DivTrunc(y - bottom, lh) + 1;
  else
    FScrollDeltaY = 0;
  if (FScrollDeltaX != 0 || FScrollDeltaY != 0) {
    // Starting an active timer again would restart its interval, so steady mouse movement could
    // hold off the scrolling.
    if (!FScrollTimer->isActive())
      FScrollTimer->start();
  } else {
    FScrollTimer->stop();
  }
}

void TCustomSrcEdit::ScrollTimerHandler() {
  // A pointer at rest outside the window sends no move events, so each tick works from the
  // position ComputeScroll stored.
  const QPoint p = FLastMousePos;
  TDisplayCoord target = PixelsToNearestRowColumn(p.x(), p.y());
  target.Row = std::clamp(target.Row, 1, std::max(1, DisplayLineCount()));
  BeginUpdate();
  if (FScrollDeltaX != 0) {
    SetLeftChar(FLeftChar + FScrollDeltaX);
    // FLeftChar is read again after SetLeftChar, so the target follows the column the view really
    // reached. The caret goes to the edge the view is moving towards.
    target.Column = FLeftChar + (FScrollDeltaX > 0 ? FCharsInWindow : 0);
  }
  if (FScrollDeltaY != 0) {
    // Shift scrolls by whole windows: a delta of 2 with 30 rows moves 60 rows.
    const bool fast = QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier;
    SetTopLine(FTopLine + (fast ? FScrollDeltaY * FLinesInWindow : FScrollDeltaY));
    target.Row = FTopLine + (FScrollDeltaY > 0 ? FLinesInWindow - 1 : 0);
    target.Row = std::clamp(target.Row, 1, std::max(1, DisplayLineCount()));
  }
  const TBufferCoord pos = DisplayToBufferPos(target);
  if (!(pos == CaretXY())) {
    InternalSetCaretXY(pos);
    // Only a mouse selection grows with the caret; during a text drag the caret moves alone and
    // the dragged selection stays.
    if (FMouseCaptured)
      SetBlockEnd(CaretXY());
  }
  EndUpdate();
  // Works out the deltas again and stops the timer if capture or drag has ended in the meantime.
  ComputeScroll(p.x(), p.y());
}

void TCustomSrcEdit::WMHScroll(TSrcScrollCode code, int pos) {
  // With eoScrollByOneLess one column of the old page remains in view for orientation.
  const int page = (FOptions & eoScrollByOneLess) ? FCharsInWindow - 1 : FCharsInWindow;
  switch (code) {
  case SB_LINEUP: SetLeftChar(FLeftChar - 1); break;
  case SB_LINEDOWN: SetLeftChar(FLeftChar + 1); break;
  case SB_PAGEUP: SetLeftChar(FLeftChar - page); break;
  case SB_PAGEDOWN: SetLeftChar(FLeftChar + page); break;
  case SB_TOP: SetLeftChar(1); break;
  case SB_BOTTOM:
    // Puts the last allowed column at the right edge: a width of 1024 with 80 columns shown gives
    // 945, so 945 to 1024 are visible.
    SetLeftChar((FOptions & eoScrollPastEol) ? FMaxScrollWidth - FCharsInWindow + 1 : FLines->LongestLineLength());
    break;
  case SB_THUMBPOSITION:
  case SB_THUMBTRACK:
    FIsScrolling = true;
    SetLeftChar(pos);
    break;
  case SB_ENDSCROLL: FIsScrolling = false; break;
  }
  OnScroll(this, sbHorizontal);
}

void TCustomSrcEdit::WMVScroll(TSrcScrollCode code, int pos) {
  const int page = (FOptions & eoScrollByOneLess) ? FLinesInWindow - 1 : FLinesInWindow;
  switch (code) {
  case SB_LINEUP: SetTopLine(FTopLine - 1); break;
  case SB_LINEDOWN: SetTopLine(FTopLine + 1); break;
  case SB_PAGEUP: SetTopLine(FTopLine - page); break;
  case SB_PAGEDOWN: SetTopLine(FTopLine + page); break;
  case SB_TOP: SetTopLine(1); break;
  case SB_BOTTOM: SetTopLine(DisplayLineCount()); break;
  case SB_THUMBPOSITION:
  case SB_THUMBTRACK:
    FIsScrolling = true;
    // The view must move first, since ShowScrollHint reads FTopLine for its text.
    SetTopLine(pos);
    if (FOptions & eoShowScrollHint)
      ShowScrollHint();
    break;
  case SB_ENDSCROLL:
    FIsScrolling = false;
    if ((FOptions & eoShowScrollHint) && ScrollHint()->isVisible())
      ScrollHint()->hide();
    break;
  }
  viewport()->update();
  OnScroll(this, sbVertical);
}

// The hint beside the vertical bar while its thumb is dragged: the first visible
// line, or the first and last.
void TCustomSrcEdit::ShowScrollHint() {
  QLabel *hint = ScrollHint();
  QString text;
  if (FScrollHintFormat == shfTopLineOnly) {
    text = QStringLiteral("Top Line: %1").arg(RowToLine(FTopLine));
  } else {
    // Capped at the last display row: top row 10, 20 rows in the window and 15 in all give 10 +
    // min(20, 5) = 15. RowToLine then turns rows into text lines, which differ under word wrap.
    const int lastRow = FTopLine + std::min(FLinesInWindow, DisplayLineCount() - FTopLine);
    text = QStringLiteral("%1 - %2").arg(RowToLine(FTopLine)).arg(RowToLine(std::max(FTopLine, lastRow)));
  }
  hint->setText(text);
  QPalette pal = hint->palette();
  pal.setColor(QPalette::Window, ColorToQColor(FScrollHintColor));
  hint->setPalette(pal);
  hint->setAutoFillBackground(true);
  // The limit must be set before adjustSize, whose result is used below to place the hint.
  hint->setMaximumWidth(200);
  hint->adjustSize();
  const QSize size = hint->size();
  int y = 10;
  if (FOptions & eoScrollHintFollows) {
    const int arrow = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int maximum = std::max(1, verticalScrollBar()->maximum());
    // Estimates the thumb's place between the two arrow buttons. With height 420, arrows of 10,
    // top row 50 of 100 and a hint 20 high, y is 10 + 200 + 10 = 220. The maximum is held at 1 or
    // more to avoid dividing by zero.
    y = arrow + int(std::lround(double(height() - 2 * arrow) * FTopLine / maximum)) + size.height() / 2;
  }
  // The hint is a window of its own, so it needs global coordinates.
  const QPoint at = mapToGlobal(QPoint(viewport()->width() - size.width() - 4, y));
  hint->move(at);
  if (!hint->isVisible())
    hint->show();
  hint->update();
}

void TCustomSrcEdit::WMSetFocus() {
  CommandProcessor(ecGotFocus, QChar(), nullptr);
  InitializeCaret();
  // A selection that is hidden without focus has to be repainted whenever focus comes or goes.
  if (FHideSelection && SelAvail())
    InvalidateSelection();
}

void TCustomSrcEdit::WMKillFocus() {
  CommandProcessor(ecLostFocus, QChar(), nullptr);
  if (!hasFocus() && !FAlwaysShowCaret)
    HideCaret();
  if (FHideSelection && SelAvail())
    InvalidateSelection();
}

void TCustomSrcEdit::WMCaptureChanged() {
  FScrollTimer->stop();
  FScrollDeltaX = FScrollDeltaY = 0;
}

// Qt hands a finished composition over once; no key presses follow it, so
// nothing is counted down.
void TCustomSrcEdit::WMImeComposition(const QString &text) {
  // The command receives the address of this local, which lives until CommandProcessor returns.
  TSrcCommandData s = text;
  CommandProcessor(ecImeStr, QChar(), &s);
}

void TCustomSrcEdit::DoOnGutterClick(Qt::MouseButton button, int x, int y) {
  if (!OnGutterClick)
    return;
  const int line = RowToLine(PixelsToRowColumn(x, y).Row);
  if (line < 1 || line > FLines->Count())
    return;
  TSrcEditMarks marks{};
  FMarkList->GetMarksForLine(line, marks);
  TSrcEditMark *clicked = nullptr;
  int offset = 0;
  // Marks lie side by side, each Xoffset pixels wide, and the first empty slot ends the row. With
  // an offset of 12, x = 15 passes the first mark and hits the second, which ends at 24. A click
  // beyond the last mark is reported with a null mark.
  for (TSrcEditMark *mark : marks) {
    if (!mark)
      break;
    offset += FBookMarkOpt->Xoffset();
    if (x < offset) {
      clicked = mark;
      break;
    }
  }
  OnGutterClick(this, button, x, y, line, clicked);
}

void TCustomSrcEdit::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y,
                               bool doubleClick) {
  // Read before the caret moves, because the later decisions concern the selection as it was at
  // the press.
  const bool hadSelection = SelAvail();
  // The press point is needed only to measure the start of a drag, which requires a selection.
  if (button == Qt::LeftButton && hadSelection) {
    FMouseDownX = x;
    FMouseDownY = y;
  }
  // Qt sends this in place of the second press. The first press has already placed the caret, and
  // DblClick selects the word from there.
  if (button == Qt::LeftButton && doubleClick)
    return;
  // Saved because ComputeCaret runs before the left-button branch, which puts both ends back.
  // Shift then extends from the old anchor, and the drag test sees the old selection.
  const TBufferCoord anchor = FBlockBegin, end = FBlockEnd;
  bool keepSelection = false;
  const bool inText = x >= FGutterWidth;
  if (inText) {
    const TBufferCoord at = DisplayToBufferPos(PixelsToRowColumn(x, y));
    if (button == Qt::RightButton) {
      if (FOptions & eoRightMouseMovesCursor) {
        // A right click inside the selection leaves it alone, so that menu commands can still act
        // on it.
        if (hadSelection && IsPointInSelection(at))
          keepSelection = true;
        else
          ComputeCaret(x, y);
      } else {
        keepSelection = true;
      }
    } else if (button == Qt::LeftButton) {
      ComputeCaret(x, y);
    } else if (button == Qt::MiddleButton) {
      if (!hadSelection || !IsPointInSelection(at))
        ComputeCaret(x, y);
      else
        keepSelection = true;
    }
  } else {
    // Only remembered here; MouseUp reports the click if the button is also released over the
    // gutter.
    FStateFlags |= sfPossibleGutterClick;
    ComputeCaret(x, y);
  }
  if (button == Qt::LeftButton) {
    FBlockBegin = anchor;
    FBlockEnd = end;
    FMouseCaptured = true;
    FStateFlags &= ~sfWaitForDragging;
    // A press inside a normal selection may begin a drag, so the decision is put off: MouseMove
    // starts the drag after enough movement, and MouseUp otherwise treats it as a click.
    if (hadSelection && (FOptions & eoDragDropEditing) && inText && FSelectionMode == smNormal &&
        IsPointInSelection(CaretXY()))
      FStateFlags |= sfWaitForDragging;
  }
  // While a drag is possible the selection must survive the press.
  if (!(FStateFlags & sfWaitForDragging) && !(FStateFlags & sfDblClicked)) {
    if (modifiers & Qt::ShiftModifier) {
      SetBlockEnd(CaretXY());
    } else {
      // Line selection mode is not replaced by the Alt key's choice.
      if ((FOptions & eoAltSetsColumnMode) && FActiveSelectionMode != smLine)
        SetSelectionMode((modifiers & Qt::AltModifier) ? smColumn : smNormal);
      if (!keepSelection)
        SetBlockBegin(CaretXY());
    }
  }
  SetFocus();
  if (inText && button == Qt::LeftButton)
    OnLeftMouseAfterDown(this);
  else if (inText && button == Qt::MiddleButton)
    OnMiddleMouseAfterDown(this);
}

void TCustomSrcEdit::MouseMove(Qt::KeyboardModifiers modifiers, int x, int y) {
  (void)modifiers;
  // Until the pointer has gone the system's drag distance on either axis, movement changes neither
  // caret nor selection.
  if (FMouseCaptured && (FStateFlags & sfWaitForDragging)) {
    const int distance = QApplication::startDragDistance();
    if (std::abs(x - FMouseDownX) >= distance || std::abs(y - FMouseDownY) >= distance) {
      FStateFlags &= ~sfWaitForDragging;
      StartTextDrag();
    }
    return;
  }
  if (!FMouseCaptured)
    return;
  // Must come before the deltas are tested below. On an axis that is scrolling, the timer moves
  // the caret, so the move keeps the caret's present column or row there.
  ComputeScroll(x, y);
  TDisplayCoord p = PixelsToNearestRowColumn(x, y);
  p.Row = std::clamp(p.Row, 1, std::max(1, DisplayLineCount()));
  if (FScrollDeltaX != 0)
    p.Column = DisplayX();
  if (FScrollDeltaY != 0)
    p.Row = DisplayY();
  const TBufferCoord pos = DisplayToBufferPos(p);
  BeginUpdate();
  InternalSetCaretXY(pos);
  SetBlockEnd(CaretXY());
  EndUpdate();
}

// The text goes as plain text; the receiving editor finds its source through the
// drag and moves or copies the selection itself.
void TCustomSrcEdit::StartTextDrag() {
  // The drag takes over the mouse, so capture ends here, while FDragging keeps ComputeScroll
  // willing to scroll.
  FMouseCaptured = false;
  FDragging = true;
  auto *mime = new QMimeData;
  mime->setText(SelText());
  QPointer<QDrag> drag = new QDrag(this);
  drag->setMimeData(mime);
  // exec runs its own event loop, in which the editor can be destroyed. After it returns, no
  // member may be touched until this pointer has been checked.
  QPointer<TCustomSrcEdit> self(this);
  drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
  if (!self)
    return;
  FDragging = false;
  WMCaptureChanged();
}

QMenu *TCustomSrcEdit::PopupMenu() const { return FPopupMenu; }

void TCustomSrcEdit::SetPopupMenu(QMenu *menu) { FPopupMenu = menu; }

void TCustomSrcEdit::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y,
                             Qt::MouseButtons held) {
  FScrollTimer->stop();
  if (button == Qt::RightButton && held == Qt::RightButton && modifiers == Qt::NoModifier && FPopupMenu)
    return;
  FMouseCaptured = false;
  const bool inGutter = x < FGutterWidth;
  if ((FStateFlags & sfPossibleGutterClick) && inGutter) {
    // The strip nearest the text, RightOffset plus 10 pixels, does not count as a click. With a
    // gutter 30 wide and an offset of 2, x must be below 18.
    if (x < FGutterWidth - FGutter->RightOffset() - 10)
      DoOnGutterClick(button, x, y);
  } else if ((button == Qt::LeftButton || (FStateFlags & sfPossibleGutterClick)) &&
             (FStateFlags & sfWaitForDragging) && !(FStateFlags & sfDblClicked)) {
    // A press inside the selection that never became a drag: a plain click.
    ComputeCaret(x, y);
    if (modifiers & Qt::ShiftModifier)
      SetBlockEnd(CaretXY());
    else
      SetBlockBegin(CaretXY());
  } else if (button == Qt::RightButton && FPopupMenu) {
    // The flag lets contextMenuEvent tell this request from the one Qt makes. sendEvent returns
    // only after the request is handled, so it can be cleared straight away.
    FPopupOnRelease = true;
    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(x, y), viewport()->mapToGlobal(QPoint(x, y)),
                              modifiers);
    QCoreApplication::sendEvent(viewport(), &request);
    FPopupOnRelease = false;
  }
  // Cleared last because the branches above read them; sfDblClicked in particular keeps this
  // release from undoing the word selection.
  FStateFlags &= ~(sfDblClicked | sfPossibleGutterClick | sfWaitForDragging);
}

// The menu opens on the release (MouseUp); the request Qt makes by itself on
// the press (on some platforms on the release) is swallowed, so it opens once.
void TCustomSrcEdit::contextMenuEvent(QContextMenuEvent *event) {
  if (!FPopupMenu) {
    // Without a menu the request is passed on to the parent widget.
    event->ignore();
    return;
  }
  event->accept();
  // Requests from the keyboard have another reason and open the menu at once.
  if (event->reason() == QContextMenuEvent::Mouse && !FPopupOnRelease)
    return;
  FPopupMenu->popup(event->globalPos());
}

void TCustomSrcEdit::DblClick(int x, int y) {
  (void)y;
  // The text begins 2 pixels right of the gutter, the same gap PixelsToRowColumn allows for.
  if (x < FGutterWidth + 2)
    return;
  if (!(FOptions & eoNoSelection))
    SetWordBlock(CaretXY());
  FStateFlags |= sfDblClicked;
  // Small movements before the release must not change the word just selected.
  FMouseCaptured = false;
}

bool TCustomSrcEdit::DoMouseWheel(Qt::KeyboardModifiers modifiers, int wheelDelta) {
  int rows = 3;
  if (modifiers & Qt::ControlModifier)
    rows = (FOptions & eoHalfPageScroll) ? FLinesInWindow >> 1 : FLinesInWindow;
  // One wheel notch is 120 units, but fine wheels and touchpads send less. The rest is carried
  // over: three events of 50 scroll nothing, nothing, then one notch with 30 left. Division
  // towards zero keeps the sign, so it works both ways.
  FMouseWheelAccumulator += wheelDelta;
  const int notches = FMouseWheelAccumulator / 120;
  FMouseWheelAccumulator %= 120;
  SetTopLine(FTopLine - rows * notches);
  viewport()->update();
  OnScroll(this, sbVertical);
  return true;
}

void TCustomSrcEdit::mousePressEvent(QMouseEvent *event) {
  const QPoint p = event->position().toPoint();
  MouseDown(event->button(), event->modifiers(), p.x(), p.y(), false);
  event->accept();
}

void TCustomSrcEdit::mouseMoveEvent(QMouseEvent *event) {
  const QPoint p = event->position().toPoint();
  MouseMove(event->modifiers(), p.x(), p.y());
  // During a selection the pointer keeps its shape, even when it passes over the gutter.
  if (!FMouseCaptured)
    UpdateMouseCursor();
}

void TCustomSrcEdit::mouseReleaseEvent(QMouseEvent *event) {
  const QPoint p = event->position().toPoint();
  MouseUp(event->button(), event->modifiers(), p.x(), p.y(), event->buttons());
}

void TCustomSrcEdit::mouseDoubleClickEvent(QMouseEvent *event) {
  const QPoint p = event->position().toPoint();
  // For the left button this returns early and DblClick does the work; other buttons are handled
  // as an ordinary press.
  MouseDown(event->button(), event->modifiers(), p.x(), p.y(), true);
  if (event->button() == Qt::LeftButton)
    DblClick(p.x(), p.y());
}

void TCustomSrcEdit::wheelEvent(QWheelEvent *event) {
  if (DoMouseWheel(event->modifiers(), event->angleDelta().y()))
    event->accept();
}

void TCustomSrcEdit::focusInEvent(QFocusEvent *event) {
  QAbstractScrollArea::focusInEvent(event);
  WMSetFocus();
}

void TCustomSrcEdit::focusOutEvent(QFocusEvent *event) {
  QAbstractScrollArea::focusOutEvent(event);
  WMKillFocus();
  // Without focus, scrolling by the timer has to stop.
  WMCaptureChanged();
}

void TCustomSrcEdit::inputMethodEvent(QInputMethodEvent *event) {
  // Events during composition carry only preview text and an empty commit string; only the
  // finished text is inserted.
  if (!event->commitString().isEmpty())
    WMImeComposition(event->commitString());
  event->accept();
}

QVariant TCustomSrcEdit::inputMethodQuery(Qt::InputMethodQuery query) const {
  // Lets the input method place its candidate window at the caret.
  if (query == Qt::ImCursorRectangle)
    return FCaretRect;
  if (query == Qt::ImFont)
    return FFont;
  return QAbstractScrollArea::inputMethodQuery(query);
}
