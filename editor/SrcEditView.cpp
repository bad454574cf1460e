// The view of the control: first row and column, scroll bars and the caret's place on screen.
#include "editor/SrcEdit.h"

#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <climits>

// Keeps the scroll position, the scroll bars and the painted caret in step. SetTopLine and
// SetLeftChar clamp the requested position, move or invalidate the pixels, then refresh bars,
// caret and status. Calling them with the current value, as the two Clamp methods do, pulls a
// position back once its maximum has dropped. While FPaintLock is above zero, bar and caret
// updates are only noted in FStateFlags. UpdateCaret computes FCaretRect, and PaintCaret draws
// from it later.
void TCustomSrcEdit::ClampTopLine() { SetTopLine(FTopLine); }

void TCustomSrcEdit::ClampLeftChar() { SetLeftChar(FLeftChar); }

void TCustomSrcEdit::SetTopLine(int value) {
  const int rows = DisplayLineCount();
  // With 100 rows and 30 in the window the last top row is 71, or 100 with eoScrollPastEof. Fewer
  // rows than the window holds give a maximum below 1, which the outer max lifts to 1.
  const int maximum = (FOptions & eoScrollPastEof) ? rows : rows - FLinesInWindow + 1;
  value = std::max(1, std::min(value, maximum));
  if (value == FTopLine)
    return;
  const int delta = FTopLine - value;
  FTopLine = value;
  // Pixels are moved only if some old rows stay in view and no repaint is pending in
  // FUnpaintedRect, whose coordinates would be stale after the move.
  if (std::abs(delta) < FLinesInWindow && FPaintLock == 0 && isVisible() && FUnpaintedRect.isEmpty()) {
    // Moving the pixels exposes only the new rows, which are then painted; the
    // caret moved with them and is drawn again where it belongs.
    const QRect caret = FCaretRect.translated(0, delta * FTextHeight);
    // Emptied so that UpdateCaret does not repaint the place the caret had before the scroll.
    FCaretRect = QRect();
    viewport()->scroll(0, delta * FTextHeight);
    if (!caret.isEmpty())
      viewport()->update(caret);
    FStateFlags |= sfCaretChanged;
  } else {
    InvalidateRect(viewport()->rect());
  }
  UpdateScrollBars();
  UpdateCaret();
  StatusChanged(scTopLine);
}

void TCustomSrcEdit::SetLeftChar(int value) {
  int maximum;
  if (FOptions & eoScrollPastEol) {
    // Subtracting the window width from INT_MAX keeps FLeftChar + FCharsInWindow within an int
    // further down.
    maximum = (FOptions & eoAutoSizeMaxScrollWidth) ? INT_MAX - FCharsInWindow : FMaxScrollWidth - FCharsInWindow + 1;
  } else {
    const int longest = FLines->LongestLineLength();
    maximum = longest > FCharsInWindow ? longest - FCharsInWindow + 1 : 1;
  }
  if (FWordWrap)
    maximum = 1;
  value = std::max(1, std::min(value, maximum));
  if (value == FLeftChar)
    return;
  const int delta = FLeftChar - value;
  FLeftChar = value;
  // The x of column 1, negative once it is scrolled out: a gutter of 50, cells of 8 and a left
  // column of 11 give 52 - 80 = -28.
  FTextOffset = FGutterWidth + 2 - (FLeftChar - 1) * FCharWidth;
  if (std::abs(delta) < FCharsInWindow && FPaintLock == 0 && isVisible() && FUnpaintedRect.isEmpty()) {
    const QRect caret = FCaretRect.translated(delta * FCharWidth, 0);
    FCaretRect = QRect();
    // Only the text moves sideways; the gutter and its 2 pixel gap stay put.
    const QRect text(FGutterWidth + 2, 0, std::max(0, viewport()->width() - FGutterWidth - 2), viewport()->height());
    viewport()->scroll(delta * FCharWidth, 0, text);
    if (!caret.isEmpty())
      viewport()->update(caret);
    FStateFlags |= sfCaretChanged;
  } else {
    InvalidateLines(-1, -1);
  }
  // Scrolling right widens the range: left column 1000 with 80 in the window exceeds a width of
  // 1024, so it becomes 1080.
  if ((FOptions & eoAutoSizeMaxScrollWidth) && (FOptions & eoScrollPastEol) &&
      int64_t(FLeftChar) + FCharsInWindow > FMaxScrollWidth)
    SetMaxScrollWidth(FLeftChar + FCharsInWindow);
  else
    UpdateScrollBars();
  UpdateCaret();
  StatusChanged(scLeftChar);
}

// Qt bars hold the whole range, so no scaling is needed: a position is a row or column.
void TCustomSrcEdit::UpdateScrollBars() {
  if (FPaintLock > 0) {
    FStateFlags |= sfScrollbarChanged;
    return;
  }
  // Showing or hiding a bar resizes the viewport, which asks for new bars: settle in a few rounds.
  if (FUpdatingScrollBars) {
    FStateFlags |= sfScrollbarChanged;
    return;
  }
  FUpdatingScrollBars = true;
  for (int round = 0; round < 3; ++round) {
    FStateFlags &= ~sfScrollbarChanged;
    ApplyScrollBars();
    if (!(FStateFlags & sfScrollbarChanged))
      break;
  }
  // A request still open after the third round is dropped, so a bar that keeps toggling cannot
  // loop for ever.
  FStateFlags &= ~sfScrollbarChanged;
  FUpdatingScrollBars = false;
}

void TCustomSrcEdit::ApplyScrollBars() {
  const bool hideShow = FOptions & eoHideShowScrollbars;
  auto apply = [&](QScrollBar *bar, bool wanted, int maximum, int page, int pos,
                   void (QAbstractScrollArea::*setPolicy)(Qt::ScrollBarPolicy)) {
    if (!wanted) {
      (this->*setPolicy)(Qt::ScrollBarAlwaysOff);
      return;
    }
    const bool fits = page >= maximum;
    (this->*setPolicy)(hideShow && fits ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
    // The bar is being set from the position, so its signals must not come back as a scroll by the
    // user.
    const QSignalBlocker block(bar);
    // The range ends at the same maximum as the setters use: 100 rows and a page of 30 give 71. It
    // is set before the value, because a bar clamps its value to the range.
    bar->setRange(1, std::max(1, maximum - std::max(1, page) + 1));
    bar->setPageStep(std::max(1, page));
    bar->setSingleStep(1);
    bar->setValue(pos);
    bar->setEnabled(!fits);
  };
  const bool horz = (FScrollBars == ssHorizontal || FScrollBars == ssBoth) && !FWordWrap;
  const int hMax = (FOptions & eoScrollPastEol) ? FMaxScrollWidth : std::max(FLines->LongestLineLength(), 1);
  apply(horizontalScrollBar(), horz, hMax, FCharsInWindow, FLeftChar, &QAbstractScrollArea::setHorizontalScrollBarPolicy);
  const bool vert = FScrollBars == ssVertical || FScrollBars == ssBoth;
  int vMax = std::max(1, DisplayLineCount());
  // The extra rows make the range end at the last row: 100 + 29 - 30 + 1 = 100.
  if (FOptions & eoScrollPastEof)
    vMax += FLinesInWindow - 1;
  apply(verticalScrollBar(), vert, vMax, FLinesInWindow, FTopLine, &QAbstractScrollArea::setVerticalScrollBarPolicy);
}

QRect TCustomSrcEdit::TextAreaRect() const {
  return QRect(FGutterWidth, 0, std::max(0, viewport()->width() - FGutterWidth), viewport()->height());
}

// The caret is painted by the control itself: this computes where and asks for the repaint.
void TCustomSrcEdit::UpdateCaret() {
  // sfCaretChanged records that the caret's place is still to be computed; FCaretRect keeps its
  // old value until then.
  if (FPaintLock > 0 || !(hasFocus() || FAlwaysShowCaret)) {
    FStateFlags |= sfCaretChanged;
    return;
  }
  FStateFlags &= ~sfCaretChanged;
  TDisplayCoord p = DisplayXY();
  if (FWordWrap && p.Column > FCharsInWindow + 1)
    p.Column = FCharsInWindow + 1;
  const QPoint px = RowColumnToPixels(p) + FCaretOffset + QPoint(0, 1);
  int w = 0, h = 0;
  QPoint offset;
  CaretShape(w, h, offset);
  const QRect rect(px, QSize(std::max(1, w), std::max(1, h)));
  const QRect old = FCaretRect;
  // Only the top left corner is tested, so a caret that is partly cut off still counts as visible;
  // PaintCaret clips it to the text area.
  if (!TextAreaRect().contains(px) || (FOptions & eoNoCaret)) {
    FStateFlags &= ~sfCaretVisible;
    FCaretRect = QRect();
  } else {
    FStateFlags |= sfCaretVisible;
    FCaretRect = rect;
    FCaretBlinkOn = true;
    // Restarted on every move, so a moved caret shows at once; no blinking when the desktop says so.
    const int flash = QApplication::cursorFlashTime();
    // The flash time covers one on and one off phase, so the timer gets half: 1000 ms gives 500.
    if (flash > 0)
      FCaretTimer->start(std::max(100, flash / 2));
    else
      FCaretTimer->stop();
  }
  if (!old.isEmpty() && old != FCaretRect)
    viewport()->update(old);
  if (!FCaretRect.isEmpty())
    viewport()->update(FCaretRect);
  updateMicroFocus();
}

void TCustomSrcEdit::HideCaret() {
  FStateFlags &= ~sfCaretVisible;
  if (FCaretTimer)
    FCaretTimer->stop();
  // The repaint is requested before the rectangle is emptied, otherwise the drawn caret would stay
  // on screen.
  if (!FCaretRect.isEmpty())
    viewport()->update(FCaretRect);
  FCaretRect = QRect();
}

void TCustomSrcEdit::ShowCaret() {
  if (FOptions & eoNoCaret)
    return;
  UpdateCaret();
}

void TCustomSrcEdit::PaintCaret(QPainter &painter, const QRect &clip) {
  if (!(FStateFlags & sfCaretVisible) || !FCaretBlinkOn || FCaretRect.isEmpty() || !clip.intersects(FCaretRect))
    return;
  painter.save();
  // XOR with white inverts what lies below, so the caret stands out on light and dark text alike.
  // Painting it twice over the same pixels would erase it.
  painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  painter.fillRect(FCaretRect.intersected(TextAreaRect()), Qt::white);
  painter.restore();
}
