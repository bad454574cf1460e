// The colour pickers of the colour page and the colour chooser: sliders, the HSL ring, the hexagon and the grid.
#include "webtools/hvColorPickers.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionSlider>
#include <QtMath>

#include <algorithm>
#include <cmath>

// Converts colours between packed RGB, HSV and the web palette, and draws the widgets that let a
// user pick one. A colour travels as a TColor with red in the lowest byte. A click, a drag or a
// setter updates the widget's own state, asks for a repaint and emits a signal; listeners then
// read SelectedColor, so the state has to be stored before the signal goes out. The
// SetSelectedColor methods return without a signal when the colour equals the one already handed
// out. Slider and ring hold the hue apart from the colour, because grey and black have none.
TColor RgbColor(int red, int green, int blue) {
  return TColor(std::clamp(red, 0, 255) | (std::clamp(green, 0, 255) << 8) | (std::clamp(blue, 0, 255) << 16));
}

THsv ColorToHsv(TColor color) {
  const int r = ColorRed(color), g = ColorGreen(color), b = ColorBlue(color);
  const int high = std::max({r, g, b}), low = std::min({r, g, b});
  THsv hsv;
  hsv.V = high;
  // Grey and black leave here with hue and saturation 0, which also keeps the divisions below away
  // from a zero delta. A caller that wants to keep an earlier hue must test S and V first, as
  // ThvColorSlider::SetSelectedColor does.
  if (high == 0 || high == low)
    return hsv;
  const double delta = high - low;
  hsv.S = int(std::lround(delta * 255.0 / high));
  double hue;
  // The strongest component picks the 120 degree third of the circle, the difference of the other
  // two the place in it. Red 255, green 128, blue 0 gives 128 / 255 * 60, rounded to hue 30.
  if (r == high)
    hue = (g - b) / delta;
  else if (g == high)
    hue = 2.0 + (b - r) / delta;
  else
    hue = 4.0 + (r - g) / delta;
  hue *= 60.0;
  // Reds that lean to blue come out negative: 255, 0, 128 gives about -30, stored as 330.
  if (hue < 0)
    hue += 360.0;
  // Rounding can reach 360, as for 255, 0, 1 with its 359.76; the modulo turns that into 0 and
  // keeps H in 0..359.
  hsv.H = int(std::lround(hue)) % 360;
  return hsv;
}

TColor HsvToColor(int hue, int saturation, int value) {
  // The hue wraps while the other two clamp: -30 becomes 330. This also bounds the sector index
  // below to 0..5.
  hue = ((hue % 360) + 360) % 360;
  saturation = std::clamp(saturation, 0, 255);
  value = std::clamp(value, 0, 255);
  if (saturation == 0)
    return RgbColor(value, value, value);
  const double s = saturation / 255.0, v = value;
  const double sector = hue / 60.0;
  const int i = int(sector);
  const double f = sector - i;
  // p is the weakest component, q the one falling across the sector and t the one rising. Hue 30
  // at full saturation and value has i = 0 and f = 0.5, so p = 0, t = 128 and the result is 255,
  // 128, 0.
  const int p = int(std::lround(v * (1 - s))), q = int(std::lround(v * (1 - s * f))),
            t = int(std::lround(v * (1 - s * (1 - f))));
  switch (i) {
  case 0: return RgbColor(value, t, p);
  case 1: return RgbColor(q, value, p);
  case 2: return RgbColor(p, value, t);
  case 3: return RgbColor(p, q, value);
  case 4: return RgbColor(t, p, value);
  default: return RgbColor(value, p, q);
  }
}

TColor WebSafeColor(TColor color) {
  // Integer division rounds to the nearest multiple of 51 because half a step is added first: 25
  // goes to 0, 26 to 51, 229 to 204 and 230 to 255.
  const auto safe = [](int c) { return (c + 25) / 51 * 51; };
  return RgbColor(safe(ColorRed(color)), safe(ColorGreen(color)), safe(ColorBlue(color)));
}

// --- ThvColorSlider

ThvColorSlider::ThvColorSlider(TKind kind, QWidget *parent) : QSlider(Qt::Horizontal, parent), FKind(kind) {
  setRange(0, kind == ckHue ? 359 : 255);
  setMinimumHeight(18);
  // Signal to signal: moving the handle and calling setValue both announce a colour through this
  // connection.
  connect(this, &QSlider::valueChanged, this, &ThvColorSlider::ColorChanged);
}

// Gives the colour the slider would stand for at a position, with the other components taken from
// FColor or FHsv. SelectedColor and the painted gradient share it, so the bar shows what a move
// would pick.
TColor ThvColorSlider::ColorAt(int position) const {
  TColor color = 0;
  switch (FKind) {
  // The mask clears the slider's own byte before the position fills it, so an outdated byte in
  // FColor does no harm. The range 0..255 keeps the position inside that byte.
  case ckRed: color = (FColor & 0xFFFF00) | position; break;
  case ckGreen: color = (FColor & 0xFF00FF) | (position << 8); break;
  case ckBlue: color = (FColor & 0x00FFFF) | (position << 16); break;
  case ckHue: color = HsvToColor(position, FHsv.S, FHsv.V); break;
  case ckSaturation: color = HsvToColor(FHsv.H, position, FHsv.V); break;
  case ckValue: color = HsvToColor(FHsv.H, FHsv.S, position); break;
  }
  // Snapping touches the result alone; position and stored components stay exact, so switching
  // web-safe off brings the old colour back.
  return FWebSafe ? WebSafeColor(color) : color;
}

TColor ThvColorSlider::SelectedColor() const { return ColorAt(value()); }

void ThvColorSlider::SetSelectedColor(TColor color) {
  color &= 0xFFFFFF;
  if (color == SelectedColor())
    return;
  // The slider's own component is its position, which the user may have moved.
  switch (FKind) {
  // This must happen before FHsv is updated below. A hue slider dragged to 200 and then given a
  // grey keeps 200 instead of the older stored hue.
  case ckHue: FHsv.H = value(); break;
  case ckSaturation: FHsv.S = value(); break;
  case ckValue: FHsv.V = value(); break;
  default: break;
  }
  FColor = color;
  const THsv hsv = ColorToHsv(color);
  // Grey and black carry no hue (and black no saturation): keep the ones held.
  if (hsv.S != 0 && hsv.V != 0)
    FHsv.H = hsv.H;
  if (hsv.V != 0)
    FHsv.S = hsv.S;
  FHsv.V = hsv.V;
  int position = 0;
  switch (FKind) {
  case ckRed: position = ColorRed(color); break;
  case ckGreen: position = ColorGreen(color); break;
  case ckBlue: position = ColorBlue(color); break;
  case ckHue: position = FHsv.H; break;
  case ckSaturation: position = FHsv.S; break;
  case ckValue: position = FHsv.V; break;
  }
  // setValue emits nothing for an unchanged position, yet another component may have changed: a
  // green slider at 128 going from 0, 128, 0 to 255, 128, 0 stays where it is. Emitting by hand in
  // that case gives one ColorChanged on either branch.
  if (position == value())
    Q_EMIT ColorChanged();
  else
    setValue(position);
  update();
}

void ThvColorSlider::SetWebSafe(bool on) {
  if (FWebSafe == on)
    return;
  FWebSafe = on;
  update();
  Q_EMIT ColorChanged();
}

void ThvColorSlider::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  const QRect bar = rect().adjusted(4, 2, -4, -height() / 3);
  QLinearGradient gradient(bar.topLeft(), bar.topRight());
  // Red, green, blue, saturation and value run in a straight line between their end colours, so
  // two stops do. Hue bends at the primary and mixed colours, hence a stop about every 30 degrees.
  const int steps = FKind == ckHue ? 12 : 1;
  for (int i = 0; i <= steps; ++i) {
    const int position = maximum() * i / steps;
    gradient.setColorAt(double(i) / steps, ColorToQColor(ColorAt(position)));
  }
  painter.fillRect(bar, gradient);
  painter.setPen(palette().color(isEnabled() ? QPalette::WindowText : QPalette::Mid));
  // A one pixel pen draws the right and bottom edges just outside the rectangle, so it is shrunk
  // by one to stay on the bar.
  painter.drawRect(bar.adjusted(0, 0, -1, -1));
  // Maps 0..maximum onto the bar's first to last pixel: in a bar 101 pixels wide, value 128 of 255
  // lands 50 pixels in.
  const int x = bar.left() + (bar.width() - 1) * value() / std::max(1, maximum());
  QPolygon arrow({QPoint(x, bar.bottom() + 1), QPoint(x - 4, height() - 1), QPoint(x + 4, height() - 1)});
  painter.setBrush(palette().color(QPalette::WindowText));
  painter.drawPolygon(arrow);
}

// --- ThvHSLRing

ThvHSLRing::ThvHSLRing(QWidget *parent) : QWidget(parent) { setMinimumSize(64, 64); }

TColor ThvHSLRing::SelectedColor() const {
  return QColorToColor(QColor::fromHsl(FHue, FSaturation, FLightness));
}

void ThvHSLRing::SetSelectedColor(TColor color) {
  color &= 0xFFFFFF;
  if (color == SelectedColor())
    return;
  const QColor c = ColorToQColor(color);
  // hslHue is -1 for a colour without hue; the ring then keeps its marker and the square its tint.
  if (c.hslHue() >= 0)
    FHue = c.hslHue();
  FSaturation = c.hslSaturation();
  FLightness = c.lightness();
  update();
  Q_EMIT ColorChanged();
}

// Painting and hit testing both take the square from here, so they agree on where it is.
QRect ThvHSLRing::SquareRect() const {
  const int side = std::min(width(), height());
  // A square inside a circle has a side of about 1.4 radii. For a 140 pixel widget the hole's
  // radius is 70 - 17 = 53, which gives 74, less 4 for a gap: 70.
  const int inner = int((side / 2 - side / 8) * 1.4) - 4;
  QRect square(0, 0, std::max(4, inner), std::max(4, inner));
  square.moveCenter(rect().center());
  return square;
}

void ThvHSLRing::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const int side = std::min(width(), height()) - 2;
  QRectF outer(0, 0, side, side);
  outer.moveCenter(QRectF(rect()).center());
  // Conical gradients start at three o'clock and run counter-clockwise, the same sense in which
  // PickAt measures the angle. The thirteenth stop repeats red to close the circle.
  QConicalGradient ring(outer.center(), 0);
  for (int i = 0; i <= 12; ++i)
    ring.setColorAt(i / 12.0, QColor::fromHsv((i * 30) % 360, 255, 255));
  QPainterPath path;
  path.addEllipse(outer);
  const double thickness = side / 8.0;
  // The second ellipse becomes a hole under the path's default odd-even fill.
  path.addEllipse(outer.adjusted(thickness, thickness, -thickness, -thickness));
  painter.fillPath(path, ring);
  const QRect square = SquareRect();
  for (int x = 0; x < square.width(); x += 2) {
    QLinearGradient column(0, square.top(), 0, square.bottom());
    // Each strip two pixels wide has one saturation; its gradient runs from white through the pure
    // tone at half lightness to black.
    const int saturation = 255 * x / std::max(1, square.width() - 1);
    column.setColorAt(0, QColor::fromHsl(FHue, saturation, 255));
    column.setColorAt(0.5, QColor::fromHsl(FHue, saturation, 128));
    column.setColorAt(1, QColor::fromHsl(FHue, saturation, 0));
    painter.fillRect(QRect(square.left() + x, square.top(), 2, square.height()), column);
  }
  painter.setPen(Qt::black);
  const double angle = qDegreesToRadians(double(FHue));
  const double radius = side / 2.0 - thickness / 2;
  // The sine is negated because y grows downwards on screen while the hue angle grows upwards.
  const QPointF marker = outer.center() + QPointF(std::cos(angle) * radius, -std::sin(angle) * radius);
  painter.drawEllipse(marker, 3, 3);
  const QPointF inside(square.left() + FSaturation * (square.width() - 1) / 255.0,
                       square.bottom() - FLightness * (square.height() - 1) / 255.0);
  painter.drawEllipse(inside, 3, 3);
}

void ThvHSLRing::PickAt(const QPoint &point, bool start) {
  const QRect square = SquareRect();
  // The press decides what is dragged and later moves keep to it, so a ring drag may cross the
  // square without changing saturation or lightness. Any point outside the square counts as the
  // ring.
  if (start)
    FDraggingRing = !square.contains(point);
  if (FDraggingRing) {
    const QPointF d = QPointF(point) - QRectF(rect()).center();
    int hue = int(std::lround(qRadiansToDegrees(std::atan2(-d.y(), d.x()))));
    // atan2 yields -180..180 degrees; a point straight below the centre gives -90 and becomes hue
    // 270.
    FHue = (hue % 360 + 360) % 360;
  } else {
    // Clamping lets a drag leave the square and stay at its edge. In a 70 pixel square, x = 35
    // gives saturation 255 * 35 / 69 = 129.
    const int x = std::clamp(point.x() - square.left(), 0, square.width() - 1);
    const int y = std::clamp(square.bottom() - point.y(), 0, square.height() - 1);
    FSaturation = 255 * x / std::max(1, square.width() - 1);
    FLightness = 255 * y / std::max(1, square.height() - 1);
  }
  update();
  Q_EMIT ColorChanged();
}

void ThvHSLRing::mousePressEvent(QMouseEvent *event) {
  if (event->button() == Qt::LeftButton)
    PickAt(event->position().toPoint(), true);
}

void ThvHSLRing::mouseMoveEvent(QMouseEvent *event) {
  // A move event names no button of its own in button(), so the held buttons are asked instead.
  if (event->buttons() & Qt::LeftButton)
    PickAt(event->position().toPoint(), false);
}

// --- ThvHexaColorPicker

namespace {
constexpr int kHexaRings = 6;
}

ThvHexaColorPicker::ThvHexaColorPicker(QWidget *parent) : QWidget(parent) { setMinimumSize(120, 120); }

double ThvHexaColorPicker::CellRadius() const {
  // The honeycomb is 13 cells of √3 radii wide, about 22.5 radii, and 20 radii high. Dividing the
  // shorter side by 23.4 therefore fits both ways with a small margin.
  return std::min(width(), height()) / (2.0 * (2 * kHexaRings + 1) * 0.9);
}

QList<ThvHexaColorPicker::TCell> ThvHexaColorPicker::Cells() const {
  QList<TCell> cells;
  const double r = CellRadius();
  const double dx = r * std::sqrt(3.0), dy = r * 1.5;
  const QPointF centre = QRectF(rect()).center();
  // Axial coordinates of a hexagon of cells: hue by angle, saturation by distance.
  for (int q = -kHexaRings; q <= kHexaRings; ++q)
    for (int s = -kHexaRings; s <= kHexaRings; ++s) {
      // The three coordinates of a cell sum to zero. Dropping those whose third exceeds the ring
      // count cuts two corners off the 13 by 13 rhombus and leaves a hexagon of 127 cells.
      const int t = -q - s;
      if (std::abs(t) > kHexaRings)
        continue;
      const QPointF at(centre.x() + dx * (q + s / 2.0), centre.y() + dy * s);
      const int distance = std::max({std::abs(q), std::abs(s), std::abs(t)});
      const QPointF d = at - centre;
      // Adding 360 lifts the negative half of atan2's range before the modulo.
      const int hue = (int(std::lround(qRadiansToDegrees(std::atan2(-d.y(), d.x())))) + 360) % 360;
      // The saturation grows by ring: 42, 85, 127 and so on to 255 at the rim. The centre has no
      // direction and is plain white.
      cells.append({at, distance == 0 ? clWhite : HsvToColor(hue, 255 * distance / kHexaRings, 255)});
    }
  return cells;
}

void ThvHexaColorPicker::SetSelectedColor(TColor color) {
  color &= 0xFFFFFF;
  if (color == FColor)
    return;
  FColor = color;
  update();
  Q_EMIT ColorChanged();
}

void ThvHexaColorPicker::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const double r = CellRadius();
  for (const TCell &cell : Cells()) {
    QPolygonF hexagon;
    for (int i = 0; i < 6; ++i) {
      const double a = qDegreesToRadians(60.0 * i + 30.0);
      hexagon << cell.Centre + QPointF(r * std::cos(a), r * std::sin(a));
    }
    painter.setBrush(ColorToQColor(cell.Color));
    // A colour set from outside that matches no cell is still held, but then no cell gets the
    // heavy outline.
    painter.setPen(cell.Color == FColor ? QPen(Qt::black, 2) : QPen(Qt::gray));
    painter.drawPolygon(hexagon);
  }
}

void ThvHexaColorPicker::mousePressEvent(QMouseEvent *event) {
  const QPointF at = event->position();
  const double r = CellRadius();
  for (const TCell &cell : Cells())
    if (QLineF(at, cell.Centre).length() <= r) {
      SetSelectedColor(cell.Color);
      return;
    }
}

// --- ThvColorGrid

ThvColorGrid::ThvColorGrid(QWidget *parent) : QWidget(parent) { setMinimumSize(64, 64); }

TColor ThvColorGrid::GridColor(int index) {
  static const TColor colors[16] = {clBlack, clMaroon, clGreen,  clOlive, clNavy, clPurple, clTeal,    clGray,
                                    clSilver, clRed,   clLime,   clYellow, clBlue, clFuchsia, clAqua, clWhite};
  // The mask wraps an index of any size into the table: 16 reads entry 0 and -1 entry 15.
  return colors[index & 15];
}

QRect ThvColorGrid::CellRect(int index) const {
  // Integer cells leave up to three pixels unused at the right and bottom; clicks there hit
  // nothing.
  const int w = width() / 4, h = height() / 4;
  return QRect((index % 4) * w, (index / 4) * h, w, h);
}

void ThvColorGrid::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  for (int i = 0; i < 16; ++i) {
    const QRect cell = CellRect(i).adjusted(1, 1, -1, -1);
    painter.fillRect(cell, ColorToQColor(GridColor(i)));
    painter.setPen(GridColor(i) == FColor ? Qt::black : Qt::gray);
    painter.drawRect(cell.adjusted(0, 0, -1, -1));
  }
}

void ThvColorGrid::mousePressEvent(QMouseEvent *event) {
  for (int i = 0; i < 16; ++i)
    if (CellRect(i).contains(event->position().toPoint())) {
      FColor = GridColor(i);
      update();
      // Sent for the cell already chosen too, unlike the hexagon's ColorChanged, so a repeated
      // click still counts as a choice.
      Q_EMIT Clicked();
      return;
    }
}
