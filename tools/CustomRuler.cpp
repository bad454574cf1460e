// TGraphicRuler: properties, mouse events and painting.
#include "tools/CustomRuler.h"

#include <QGridLayout>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

// Paints a ruler beside a picture and reports left-button drags on it through callbacks. A
// property change is stored and triggers painting, where paintEvent sets up the area and DrawRuler
// walks the ruler values, handing them to Tick and Label; Pos turns a value into pixels for both.
// The free functions at the end build a pair of rulers around a scroll box and shift them to the
// picture, which has to be repeated whenever the picture moves.
TGraphicRuler::TGraphicRuler(QWidget *parent) : QFrame(parent) {
  // "MS Sans Serif" does not exist here; DejaVu Sans is the installed sans font.
  QFont rulerFont(QStringLiteral("DejaVu Sans"));
  rulerFont.setPointSize(7);
  setFont(rulerFont);
  // Matches the initial FFramed of true, since SetFramed(true) would return early and not set this
  // style.
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setLineWidth(1);
  resize(100, 26);
}

void TGraphicRuler::SetDivisions(TDivType value) {
  if (FDivisions == value)
    return;
  FDivisions = value;
  repaint();
}

void TGraphicRuler::SetBackColor(const QColor &value) {
  if (FBackColor == value)
    return;
  FBackColor = value;
  repaint();
}

void TGraphicRuler::SetRulerColor(const QColor &value) {
  if (FRulerColor == value)
    return;
  FRulerColor = value;
  repaint();
}

void TGraphicRuler::SetFramed(bool value) {
  if (FFramed == value)
    return;
  FFramed = value;
  // The frame takes its width from contentsRect: a 26 pixel high ruler paints 24 rows framed and
  // 26 without.
  setFrameStyle(value ? QFrame::Panel | QFrame::Sunken : QFrame::NoFrame);
  repaint();
}

void TGraphicRuler::SetMarkerOnTop(bool value) {
  if (FMarkerOnTop == value)
    return;
  FMarkerOnTop = value;
  repaint();
}

void TGraphicRuler::SetDirection(TRulerDir value) {
  if (FDirection == value)
    return;
  FDirection = value;
  repaint();
}

void TGraphicRuler::SetScale(float value) {
  // Written as a negated comparison so that NaN is refused too.
  if (!(value > 0.0f) || FScale == value)
    return;
  FScale = value;
  repaint();
}

void TGraphicRuler::SetScroll(int value) {
  if (FScroll == value)
    return;
  FScroll = value;
  update();
}

qint64 TGraphicRuler::Pos(qint64 v) const {
  // Rounding to whole hundredths first keeps the rest in integers: a scale of 0.333 counts as 33,
  // so value 10 gives 330 / 100 = 3. The division truncates toward zero.
  const qint64 hundredths = qint64(std::nearbyint(double(FScale) * 100.0));
  return hundredths * v / 100;
}

void TGraphicRuler::mousePressEvent(QMouseEvent *event) {
  QFrame::mousePressEvent(event);
  if (event->button() != Qt::LeftButton)
    return;
  FMouseHeld = true;
  if (OnBeginChange)
    OnBeginChange(this);
}

void TGraphicRuler::mouseMoveEvent(QMouseEvent *event) {
  // A move event names no single button, so the set of held buttons is tested. FMouseHeld limits
  // reports to drags that began on this ruler.
  if (FMouseHeld && (event->buttons() & Qt::LeftButton) && OnChanged)
    OnChanged(this);
  QFrame::mouseMoveEvent(event);
}

void TGraphicRuler::mouseReleaseEvent(QMouseEvent *event) {
  if (FMouseHeld && event->button() == Qt::LeftButton) {
    FMouseHeld = false;
    if (OnStopChanged)
      OnStopChanged(this);
  }
  QFrame::mouseReleaseEvent(event);
}

void TGraphicRuler::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  const QRect client = contentsRect();
  painter.save();
  painter.translate(client.topLeft());
  painter.setClipRect(QRect(QPoint(0, 0), client.size()));
  DrawRuler(painter, client.width(), client.height());
  // The frame lies outside the clip and is drawn in widget coordinates, so both must be undone
  // first.
  painter.restore();
  drawFrame(&painter);
}

void TGraphicRuler::Tick(QPainter &painter, qint64 at, int from, int end) {
  const int c = int(at);
  if (FDirection == rdHorizontal)
    painter.drawLine(c, from, c, end);
  else
    painter.drawLine(from, c, end, c);
}

// The number sits centred on its tick: at the top edge, or turned a quarter
// to the left along the left edge of a vertical ruler.
void TGraphicRuler::Label(QPainter &painter, qint64 number, qint64 value) {
  // Centred on 0, half the number would be cut off, so it is left out.
  if (Pos(value) <= 0)
    return;
  const QString text = QString::number(number);
  const QFontMetrics metrics(font());
  const int half = metrics.horizontalAdvance(text) / 2;
  painter.save();
  painter.setPen(palette().color(QPalette::WindowText));
  if (FDirection == rdHorizontal) {
    painter.drawText(int(Pos(value) - half - FScroll), metrics.ascent(), text);
  } else {
    // Starts half the text width below the tick, because after the quarter turn the text runs
    // upward and ends as far above it.
    painter.translate(0, int(Pos(value) + half - FScroll));
    painter.rotate(-90);
    painter.drawText(0, metrics.ascent(), text);
  }
  painter.restore();
}

void TGraphicRuler::DrawRuler(QPainter &painter, int width, int height) {
  painter.fillRect(QRect(0, 0, width, height), FBackColor);
  painter.setPen(QPen(FRulerColor, 1));
  const bool horizontal = FDirection == rdHorizontal;
  const qint64 length = horizontal ? width : height;
  const int end = horizontal ? height - 1 : width - 1;
  // Last visible value at scale 1: length 200 and scroll 50 give 249, whose tick lands on pixel
  // 199.
  qint64 last = length + FScroll - 1;
  if (FScale == 0.5f)
    last *= 2;
  else if (FScale == 0.25f)
    last *= 4;
  else
    last = qint64(std::nearbyint(double(last) / double(FScale)));
  const bool fine = FScale > 0.5f;
  for (qint64 v = 0; v <= last; ++v) {
    const qint64 at = Pos(v - FScroll);
    switch (FDivisions) {
    case dvPixels:
      // The ticks share the same far end, so a smaller start means a longer line. Value 50 at
      // scale 1 draws from 12, 14 and 10, and the longest shows.
      if (v % 10 == 0)
        Tick(painter, at, 12, end);
      if (fine && v % 5 == 0)
        Tick(painter, at, 14, end);
      if (v % (fine ? 50 : 100) == 0) {
        Label(painter, v, v);
        Tick(painter, at, 10, end);
      }
      break;
    case dvInches:
      if (v % 9 == 0)
        Tick(painter, at, 14, end);
      if (v % 36 == 0)
        Tick(painter, at, 12, end);
      // An inch is 72 values, so 144 is labelled 2; 36 and 9 mark halves and eighths.
      if (v % 72 == 0) {
        Label(painter, v / 72, v);
        Tick(painter, at, 10, end);
      }
      break;
    case dvCentimeters:
      if (v % 7 == 0)
        Tick(painter, at, 14, end);
      if (v % 14 == 0)
        Tick(painter, at, 12, end);
      if (v % 28 == 0) {
        Label(painter, v / 28, v);
        Tick(painter, at, 10, end);
      }
      break;
    case dvPicas:
      if (fine && v % 6 == 0)
        Tick(painter, at, 12, end);
      if (v % (fine ? 12 : 24) == 0)
        Tick(painter, at, 10, end);
      if (v % (fine ? 24 : 48) == 0)
        Label(painter, v / 12, v);
      break;
    }
  }
}

void PlacePictureRulers(QWidget *parent, QGridLayout *grid, QWidget *scrollBox, TGraphicRuler *&top,
                        TGraphicRuler *&left) {
  top = new TGraphicRuler(parent);
  top->setObjectName(QStringLiteral("graphicRulerTop"));
  top->SetDirection(rdHorizontal);
  top->setFixedHeight(26);
  left = new TGraphicRuler(parent);
  left->setObjectName(QStringLiteral("graphicRulerLeft"));
  left->SetDirection(rdVertical);
  left->setFixedWidth(26);
  for (TGraphicRuler *ruler : {top, left}) {
    // Without a frame the ruler's drawing starts at its widget's pixel 0, which AlignPictureRulers
    // relies on.
    ruler->SetFramed(false);
    ruler->SetBackColor(parent->palette().color(QPalette::Button));
  }
  auto *corner = new QWidget(parent);
  corner->setFixedSize(26, 26);
  grid->addWidget(corner, 0, 0);
  grid->addWidget(top, 0, 1);
  grid->addWidget(left, 1, 0);
  grid->addWidget(scrollBox, 1, 1);
}

void AlignPictureRulers(TGraphicRuler *top, TGraphicRuler *left, const QWidget *picture) {
  const QWidget *window = picture->window();
  const QPoint at = picture->mapTo(window, QPoint(0, 0));
  // A ruler draws value v at its own pixel v - Scroll.
  top->SetScroll(top->mapTo(window, QPoint(0, 0)).x() - at.x());
  // A left ruler at y 26 with the picture scrolled up to y -74 gets scroll 100, so value 100
  // stands at its first pixel.
  left->SetScroll(left->mapTo(window, QPoint(0, 0)).y() - at.y());
}
