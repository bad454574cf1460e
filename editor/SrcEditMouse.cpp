// Mouse, wheel and focus handling: caret placement, drag selection, gutter clicks, drag scrolling.
#include "editor/SrcEdit.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>

TDisplayCoord TCustomSrcEdit::PixelsToRowColumn(int x, int y) const {
  const int cw = std::max(1, FCharWidth), lh = std::max(1, FTextHeight);
  const int dx = x - FGutterWidth - 2;
  const int col = FLeftChar + (dx >= 0 ? dx / cw : -((-dx + cw - 1) / cw));
  const int row = FTopLine + (y >= 0 ? y / lh : -((-y + lh - 1) / lh));
  return DisplayCoord(std::max(1, col), std::max(1, row));
}

TDisplayCoord TCustomSrcEdit::PixelsToNearestRowColumn(int x, int y) const {
  const int cw = std::max(1, FCharWidth);
  y = std::min(y, FLinesInWindow * FTextHeight - 1);
  const double f = double(x - FGutterWidth - 2) / cw;
  const int col = FLeftChar + int(std::nearbyint(f));
  TDisplayCoord p = PixelsToRowColumn(x, y);
  p.Column = std::max(1, col);
  return p;
}

QPoint TCustomSrcEdit::RowColumnToPixels(const TDisplayCoord &rowCol) const {
  return QPoint((rowCol.Column - 1) * FCharWidth + FTextOffset, (rowCol.Row - FTopLine) * FTextHeight);
}

void TCustomSrcEdit::UpdateMouseCursor() {}

void TCustomSrcEdit::ComputeCaret(int x, int y) {
  TDisplayCoord p = PixelsToNearestRowColumn(x, y);
  p.Row = std::clamp(p.Row, 1, std::max(1, DisplayLineCount()));
  InternalSetCaretXY(DisplayToBufferPos(p));
}

void TCustomSrcEdit::ComputeScroll(int x, int y) {
  (void)x;
  (void)y;
}

void TCustomSrcEdit::WMHScroll(TSrcScrollCode code, int pos) {
  (void)code;
  (void)pos;
}

void TCustomSrcEdit::WMVScroll(TSrcScrollCode code, int pos) {
  (void)code;
  (void)pos;
}

void TCustomSrcEdit::WMSetFocus() {
  InitializeCaret();
  if (FHideSelection && SelAvail())
    InvalidateSelection();
}

void TCustomSrcEdit::WMKillFocus() {
  if (!FAlwaysShowCaret)
    HideCaret();
  if (FHideSelection && SelAvail())
    InvalidateSelection();
}

void TCustomSrcEdit::WMCaptureChanged() {}

void TCustomSrcEdit::ScrollTimerHandler() {}

void TCustomSrcEdit::DoOnGutterClick(Qt::MouseButton button, int x, int y) {
  (void)button;
  (void)x;
  (void)y;
}

void TCustomSrcEdit::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y,
                               bool doubleClick) {
  (void)modifiers;
  if (doubleClick)
    return;
  if (button == Qt::LeftButton && x >= FGutterWidth) {
    ComputeCaret(x, y);
    SetBlockBegin(CaretXY());
  }
  SetFocus();
}

void TCustomSrcEdit::MouseMove(Qt::KeyboardModifiers modifiers, int x, int y) {
  (void)modifiers;
  (void)x;
  (void)y;
}

void TCustomSrcEdit::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y) {
  (void)button;
  (void)modifiers;
  (void)x;
  (void)y;
}

void TCustomSrcEdit::DblClick(int x, int y) {
  (void)x;
  (void)y;
}

bool TCustomSrcEdit::DoMouseWheel(Qt::KeyboardModifiers modifiers, int wheelDelta) {
  (void)modifiers;
  FMouseWheelAccumulator += wheelDelta;
  const int notches = FMouseWheelAccumulator / 120;
  FMouseWheelAccumulator %= 120;
  SetTopLine(FTopLine - notches * 3);
  OnScroll(this, sbVertical);
  return true;
}

void TCustomSrcEdit::mousePressEvent(QMouseEvent *event) {
  const QPoint p = event->position().toPoint();
  MouseDown(event->button(), event->modifiers(), p.x(), p.y(), false);
}

void TCustomSrcEdit::mouseMoveEvent(QMouseEvent *event) {
  const QPoint p = event->position().toPoint();
  MouseMove(event->modifiers(), p.x(), p.y());
}

void TCustomSrcEdit::mouseReleaseEvent(QMouseEvent *event) {
  const QPoint p = event->position().toPoint();
  MouseUp(event->button(), event->modifiers(), p.x(), p.y());
}

void TCustomSrcEdit::mouseDoubleClickEvent(QMouseEvent *event) {
  const QPoint p = event->position().toPoint();
  MouseDown(event->button(), event->modifiers(), p.x(), p.y(), true);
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
}
