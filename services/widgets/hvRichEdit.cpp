// ThvRichEdit: a rich edit that can be a pure viewer, without caret and without editing.
#include "services/widgets/hvRichEdit.h"

#include <QKeyEvent>
#include <QScrollBar>

// Switches between a normal rich edit and a viewer by one flag, FViewOnly, which the key, mouse
// and wheel handlers consult. When it is off they pass events to QTextEdit. When it is on,
// navigation keys move the scroll bars directly and most mouse input is swallowed, so no caret
// moves and no selection starts. The normal caret width is saved here because SetViewOnly sets it
// to 0 and needs it again afterwards.
ThvRichEdit::ThvRichEdit(QWidget *parent) : QTextEdit(parent) { FCursorWidth = cursorWidth(); }

void ThvRichEdit::SetViewOnly(bool value) {
  // Repeating the current state changes nothing, so cursor settings made meanwhile survive.
  if (value == FViewOnly)
    return;
  FViewOnly = value;
  setReadOnly(value);
  setCursorWidth(value ? 0 : FCursorWidth);
  // Over the text the control's own cursor, not the text beam.
  viewport()->setCursor(value ? cursor() : QCursor(Qt::IBeamCursor));
}

void ThvRichEdit::keyPressEvent(QKeyEvent *event) {
  if (!FViewOnly) {
    QTextEdit::keyPressEvent(event);
    return;
  }
  QScrollBar *v = verticalScrollBar(), *h = horizontalScrollBar();
  // Only the key is compared, not the modifiers, so Ctrl+Home scrolls to the top just as Home
  // does.
  switch (event->key()) {
  case Qt::Key_PageUp: v->triggerAction(QAbstractSlider::SliderPageStepSub); break;
  case Qt::Key_PageDown: v->triggerAction(QAbstractSlider::SliderPageStepAdd); break;
  case Qt::Key_End: v->triggerAction(QAbstractSlider::SliderToMaximum); break;
  case Qt::Key_Home: v->triggerAction(QAbstractSlider::SliderToMinimum); break;
  case Qt::Key_Left: h->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
  case Qt::Key_Up: v->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
  case Qt::Key_Right: h->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
  case Qt::Key_Down: v->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
  default:
    // Shortcuts such as copy still work; typed characters go nowhere.
    if (event->text().isEmpty() || (event->modifiers() & Qt::ControlModifier))
      QTextEdit::keyPressEvent(event);
    else
      event->accept();
    return;
  }
  // Reached only in view-only mode and after one of the scrolling keys; the default branch has
  // returned already. The callback sees the scroll bars after the move.
  if (OnKeyDown)
    OnKeyDown(event);
  event->accept();
}

void ThvRichEdit::keyReleaseEvent(QKeyEvent *event) {
  if (FViewOnly)
    event->accept();
  else
    QTextEdit::keyReleaseEvent(event);
}

void ThvRichEdit::mousePressEvent(QMouseEvent *event) {
  // The right button goes to the base class even in view-only mode.
  if (!FViewOnly || event->button() == Qt::RightButton) {
    QTextEdit::mousePressEvent(event);
    return;
  }
  // The base class is skipped, so the focus is taken here; the keys could not scroll the text
  // without it.
  if (event->button() == Qt::LeftButton && !hasFocus())
    setFocus(Qt::MouseFocusReason);
  event->accept();
}

void ThvRichEdit::mouseReleaseEvent(QMouseEvent *event) {
  if (FViewOnly)
    event->accept();
  else
    QTextEdit::mouseReleaseEvent(event);
}

void ThvRichEdit::mouseDoubleClickEvent(QMouseEvent *event) {
  if (FViewOnly)
    event->accept();
  else
    QTextEdit::mouseDoubleClickEvent(event);
}

// Swallowing the move keeps a drag from selecting text in view-only mode.
void ThvRichEdit::mouseMoveEvent(QMouseEvent *event) {
  if (FViewOnly)
    event->accept();
  else
    QTextEdit::mouseMoveEvent(event);
}

void ThvRichEdit::wheelEvent(QWheelEvent *event) {
  // Accepting the event means the wheel neither scrolls this view nor reaches the parent widget.
  if (FViewOnly)
    event->accept();
  else
    QTextEdit::wheelEvent(event);
}

void ThvRichEdit::focusInEvent(QFocusEvent *event) {
  QTextEdit::focusInEvent(event);
  // Set again after the base class has handled the focus, so the caret stays hidden when the
  // viewer is entered.
  if (FViewOnly)
    setCursorWidth(0);
}
