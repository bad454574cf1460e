// ThvScrollBox: a scroll box that tells its owner when it scrolls.
#include "services/widgets/hvScrollBox.h"

#include <QScrollBar>

ThvScrollBox::ThvScrollBox(QWidget *parent) : QScrollArea(parent) {
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &ThvScrollBox::Scrolled);
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &ThvScrollBox::Scrolled);
}

void ThvScrollBox::Scrolled() {
  if (OnScroll)
    OnScroll(this, verticalScrollBar()->value(), horizontalScrollBar()->value());
}
