// The overview ruler beside a view: its scale, its off-screen image with a record of what each row shows, and the paint box.
#include "documents/OverviewRuler.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextDocument>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {

// The view column is x 0 to 4, the line marks x 5 to 14, the source from x 15 on.
constexpr int kLineMarksLeft = 5;
constexpr int kSourceLeft = 15;

}  // namespace

int RoundHalfEven(double value) {
  const double below = std::floor(value);
  const double rest = value - below;
  if (rest > 0.5)
    return int(below) + 1;
  if (rest < 0.5)
    return int(below);
  return std::fmod(below, 2.0) == 0.0 ? int(below) : int(below) + 1;
}

TRulerRows RulerRowsOfLine(int line, const TRulerScale &scale) {
  // Single precision as the ruler has always scaled: rows stay where users know them.
  const float product = float(line - scale.First) * scale.Factor;
  TRulerRows rows;
  rows.Top = int(product);
  rows.Bottom = RoundHalfEven(double(rows.Top) + double(scale.Factor));
  return rows;
}

int RulerLineAtRow(int y, int height, int lineCount, bool wholeDocument, int firstLine, int rangeCount) {
  const int count = wholeDocument ? lineCount : rangeCount;
  if (lineCount <= 0 || count <= 0 || height <= 0)
    return 1;
  // The inverse of the painting: the first line drawn on row y, else (a row left empty between
  // two lines) the line above it. Counting Trunc((y + 1) / factor) instead names the next line
  // on the last row of every line whenever the factor is a whole number.
  const TRulerScale scale{0, count - 1, float(height) / float(count)};
  const auto bottom = [&scale](int line) {
    const TRulerRows rows = RulerRowsOfLine(line, scale);
    return std::max(rows.Bottom, rows.Top + 1);
  };
  y = std::max(y, 0);
  int line = int(std::clamp(std::trunc(double(y) / double(scale.Factor)), 0.0, double(count - 1)));
  while (line > 0 && RulerRowsOfLine(line, scale).Top > y)
    --line;
  while (line + 1 < count && RulerRowsOfLine(line + 1, scale).Top <= y && bottom(line) <= y)
    ++line;
  // Below the last line's rows lies no line: the caller sees a line past the end.
  if (line == count - 1 && y >= bottom(line))
    ++line;
  return (wholeDocument ? 0 : firstLine) + line + 1;
}

std::pair<int, int> RulerColumnSpan(TRulerColumn column, int width) {
  switch (column) {
  case rcView:
    return {0, std::min(kLineMarksLeft, width)};
  case rcLineMarks:
    return {std::min(kLineMarksLeft, width), std::min(kSourceLeft, width)};
  case rcSource:
  default:
    return {std::min(kSourceLeft, width), width};
  }
}

TRulerColumn RulerColumnAt(int x) { return x < kLineMarksLeft ? rcView : x < kSourceLeft ? rcLineMarks : rcSource; }

void TRulerImage::SetSize(QSize size) {
  if (size == FImage.size())
    return;
  FImage = size.isEmpty() ? QImage() : QImage(size, QImage::Format_RGB32);
  for (auto &marks : FMarks)
    marks.assign(size_t(std::max(0, size.height())), TRulerMark::None);
  for (TRulerColumn column : {rcView, rcLineMarks, rcSource})
    ClearColumn(column);
}

void TRulerImage::FillRows(TRulerColumn column, int top, int bottom, QRgb rgb, TRulerMark mark) {
  top = std::max(top, 0);
  bottom = std::min(bottom, FImage.height());
  const auto [left, right] = RulerColumnSpan(column, FImage.width());
  for (int y = top; y < bottom; ++y) {
    auto *row = reinterpret_cast<QRgb *>(FImage.scanLine(y));
    std::fill(row + left, row + right, rgb);
    FMarks[column][size_t(y)] = mark;
  }
}

void TRulerImage::ClearColumn(TRulerColumn column) {
  if (FImage.isNull())
    return;
  FillRows(column, 0, FImage.height(), ColorToQColor(clBtnFace).rgb(), TRulerMark::None);
}

void TRulerImage::PaintLines(TRulerColumn column, int from, int to, const TRulerScale &scale, TColor color,
                             TRulerMark mark) {
  if (FImage.isNull() || from > to)
    return;
  const QRgb rgb = ColorToQColor(color).rgb();
  // Many lines share a row when the document is long: neighbouring rows merge into one fill.
  int runTop = 0, runBottom = -1;
  for (int line = from; line <= to; ++line) {
    const TRulerRows rows = RulerRowsOfLine(line, scale);
    if (rows.Top >= FImage.height())
      break;
    // An empty rectangle is drawn as a line of one pixel.
    const int bottom = std::max(rows.Bottom, rows.Top + 1);
    if (runBottom >= 0 && rows.Top <= runBottom) {
      runBottom = std::max(runBottom, bottom);
      continue;
    }
    if (runBottom >= 0)
      FillRows(column, runTop, runBottom, rgb, mark);
    runTop = rows.Top;
    runBottom = bottom;
  }
  if (runBottom >= 0)
    FillRows(column, runTop, runBottom, rgb, mark);
}

TRulerMark TRulerImage::MarkAt(QPoint point) const {
  if (FImage.isNull() || point.x() < 0 || point.y() < 0 || point.x() >= FImage.width() ||
      point.y() >= FImage.height())
    return TRulerMark::None;
  return FMarks[RulerColumnAt(point.x())][size_t(point.y())];
}

TRulerPaintBox::TRulerPaintBox(QWidget *parent) : QWidget(parent) {
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TRulerPaintBox::ShowHint(const QString &hint, QPoint globalPos) {
  FHint = hint;
  if (hint.isEmpty()) {
    QToolTip::hideText();
    return;
  }
  // Check messages hold "<" and "&": the tip shows them as written, never as markup.
  QString lines = hint;
  lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QToolTip::showText(globalPos, Qt::convertFromPlainText(lines, Qt::WhiteSpaceNoWrap), this);
}

void TRulerPaintBox::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  if (Picture && !Picture->isNull())
    painter.drawImage(rect(), *Picture);
  else
    painter.fillRect(rect(), palette().color(QPalette::Button));
}

void TRulerPaintBox::mousePressEvent(QMouseEvent *event) {
  if (OnMouseDown)
    OnMouseDown(this, event->button(), event->position().toPoint());
  QWidget::mousePressEvent(event);
}

void TRulerPaintBox::mouseMoveEvent(QMouseEvent *event) {
  if (OnMouseMove)
    OnMouseMove(this, event->position().toPoint());
  QWidget::mouseMoveEvent(event);
}

void TRulerPaintBox::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  if (OnResize)
    OnResize(this);
}

void TRulerPaintBox::contextMenuEvent(QContextMenuEvent *event) {
  if (OnContextMenu)
    OnContextMenu(this, event->globalPos());
}

bool TRulerPaintBox::event(QEvent *event) {
  // The hint follows the mouse through the move handler; Qt's own tooltip would show a stale one.
  if (event->type() == QEvent::ToolTip)
    return true;
  return QWidget::event(event);
}
