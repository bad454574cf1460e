// TformImageMap's drawing area: the paint box, the back buffer with areas, selection and rubber band, and the tool cursors.
#include "webtools/uImageMap.h"

#include <QBitmap>
#include <QCursor>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>

namespace {

const QColor kGrey(128, 128, 128);

}  // namespace

TImageMapPaintBox::TImageMapPaintBox(QWidget *parent) : TImageControl(parent) {
  setObjectName(QStringLiteral("paintBox"));
}

void TImageMapPaintBox::paintEvent(QPaintEvent *event) {
  QPainter painter(this);
  if (OnPaint)
    OnPaint(painter, event->rect());
}

void TImageMapPaintBox::mouseDoubleClickEvent(QMouseEvent *event) {
  // Qt sends the double click in place of the second press; the editor expects both, the double click first.
  if (OnDblClick)
    OnDblClick(event);
  if (OnMouseDown)
    OnMouseDown(event);
}

QCursor ImageMapToolCursor(int tool) {
  if (tool < TformImageMap::ToolRect || tool > TformImageMap::ToolPoly)
    return QCursor(Qt::ArrowCursor);
  // A cross whose centre is the hot spot, with the tool's shape beside it; white under black, so it shows on any picture.
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  const auto draw = [&painter, tool](const QColor &colour, int width) {
    painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(8, 1, 8, 15);
    painter.drawLine(1, 8, 15, 8);
    switch (tool) {
    case TformImageMap::ToolRect: painter.drawRect(16, 18, 12, 9); break;
    case TformImageMap::ToolCircle: painter.drawEllipse(16, 16, 12, 12); break;
    default: painter.drawPolygon(QPolygon({QPoint(17, 27), QPoint(21, 16), QPoint(29, 20), QPoint(26, 28)})); break;
    }
  };
  draw(Qt::white, 3);
  draw(Qt::black, 1);
  painter.end();
  return QCursor(pixmap, 8, 8);
}

QImage TformImageMap::RenderBuffer(const QRect &part) const {
  const QRect whole(QPoint(0, 0), paintBox->size());
  if (FAreasBuffer.isNull()) {
    // The picture with its areas changes only with them, not with every mouse move while drawing.
    FAreasBuffer = QImage(whole.size(), QImage::Format_RGB32);
    if (FAreasBuffer.isNull())
      return FAreasBuffer;
    FAreasBuffer.fill(Qt::white);
    QPainter painter(&FAreasBuffer);
    painter.drawImage(0, 0, Picture);
    PaintRegions(painter);
  }
  // Only the part a paint asks for, so a large picture is not copied whole on every mouse move.
  const QRect area = part.isNull() ? whole : part & whole;
  QImage buffer = FAreasBuffer.copy(area);
  if (buffer.isNull())
    return buffer;
  QPainter painter(&buffer);
  painter.translate(-area.topLeft());
  if (Regions.ValidIndex(SelectedRegion)) {
    QPainterPath selected = SelectedRgn;
    if (Drawing && Tool == ToolSelect)
      selected.translate(CurrentPoint - StartPoint);
    painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    painter.fillPath(selected, Qt::black);
  }
  if (Drawing)
    PaintRubberBand(painter);
  return buffer;
}

void TformImageMap::PaintRegions(QPainter &painter) const {
  const QFontMetrics metrics(paintBox->font());
  painter.setFont(paintBox->font());
  for (const TImageMapRegion &region : Regions.Items()) {
    if (!region.Drawable())
      continue;
    const QPainterPath path = RegionPath(region);
    painter.setCompositionMode(QPainter::RasterOp_NotSourceAndNotDestination);
    // A pattern brush under a raster op also combines its transparent pixels, which would invert the
    // whole area; the cross is drawn as lines, so the picture shows between them.
    painter.save();
    painter.setClipPath(path);
    painter.setPen(QPen(kGrey, 1));
    const QRect box = path.boundingRect().toAlignedRect();
    for (int x = box.left() - box.height(); x <= box.right(); x += 8) {
      painter.drawLine(QPoint(x, box.top()), QPoint(x + box.height(), box.bottom()));
      painter.drawLine(QPoint(x, box.bottom()), QPoint(x + box.height(), box.top()));
    }
    painter.restore();
    painter.setPen(QPen(kGrey, 1, Qt::DashDotDotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    QList<int> values;
    ParseCoordinates(region.Coords, values);
    const QString label = RegionLabel(region.Href);
    const QRect text(QPoint(values.value(0), values.value(1)),
                     QSize(metrics.horizontalAdvance(label), metrics.height()));
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.fillRect(text.adjusted(-1, -1, 1, 1), kGrey);
    painter.setPen(Qt::black);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, label);
  }
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter.setBrush(Qt::NoBrush);
}

void TformImageMap::PaintRubberBand(QPainter &painter) const {
  painter.setCompositionMode(QPainter::RasterOp_NotDestination);
  painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
  painter.setBrush(Qt::NoBrush);
  switch (Tool) {
  case ToolRect: {
    QPoint end = CurrentPoint;
    if (FModifiers & Qt::ControlModifier)
      end = CircleEndPoint(StartPoint, CurrentPoint);
    painter.drawRect(QRect(StartPoint, end).normalized());
    break;
  }
  case ToolCircle:
    painter.drawEllipse(QRect(StartPoint, CircleEndPoint(StartPoint, CurrentPoint)).normalized());
    break;
  case ToolPoly:
    painter.drawPolyline(QPolygon(QList<QPoint>(PolygonPoints) << CurrentPoint));
    break;
  default: break;
  }
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}
