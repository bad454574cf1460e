// The print preview control: the pages of a print engine, whole or at a zoom percentage.
#include "platform/print/SrcEditPrintPreview.h"

#include "platform/print/SrcEditPrint.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

namespace {
// Shows one page of a print engine in a scrollable viewport, as a bordered sheet with a black
// shadow. The page and scale setters store their value and request a repaint; paintEvent then
// works out the scale, places the page from the scroll bars and lets the engine paint in its own
// 96-dpi units. The engine is borrowed, never deleted here, so it must outlive the control or be
// replaced through SetSrcEditPrint first.
constexpr int kBorder = 10;  // grey around the page
}

TSrcEditPrintPreview::TSrcEditPrintPreview(QWidget *parent) : QAbstractScrollArea(parent) {
  setFrameShape(QFrame::NoFrame);
  viewport()->setBackgroundRole(QPalette::Dark);
  viewport()->setAutoFillBackground(true);
}

void TSrcEditPrintPreview::SetSrcEditPrint(TSrcEditPrint *print) {
  FPrint = print;
  UpdatePreview();
}

void TSrcEditPrintPreview::SetScaleMode(TScaleMode mode) {
  FScaleMode = mode;
  UpdateScrollBars();
  viewport()->update();
}

// Choosing a percentage also leaves whole-page mode. Values are clamped, so 2 becomes 5.
void TSrcEditPrintPreview::SetScalePercent(int percent) {
  FScalePercent = std::clamp(percent, 5, 1000);
  FScaleMode = ScaleByPercent;
  UpdateScrollBars();
  viewport()->update();
}

int TSrcEditPrintPreview::PageCount() const { return FPrint ? FPrint->PageCount() : 0; }

// The other page moves and UpdatePreview end here, so they may pass numbers out of range:
// PreviousPage on page 1 asks for 0, stays on 1 and reports nothing. No pages gives 0 without
// clamping, because std::clamp needs its lower bound not above the upper one.
void TSrcEditPrintPreview::GotoPage(int page) {
  const int count = PageCount();
  const int target = count == 0 ? 0 : std::clamp(page, 1, count);
  const bool changed = target != FPageNumber;
  FPageNumber = target;
  viewport()->update();
  if (changed && OnPreviewPage)
    OnPreviewPage(FPageNumber);
}

void TSrcEditPrintPreview::FirstPage() { GotoPage(1); }
void TSrcEditPrintPreview::LastPage() { GotoPage(PageCount()); }
void TSrcEditPrintPreview::NextPage() { GotoPage(FPageNumber + 1); }
void TSrcEditPrintPreview::PreviousPage() { GotoPage(FPageNumber - 1); }

void TSrcEditPrintPreview::UpdatePreview() {
  // A control left at page 0 by an empty engine moves to page 1 once there are pages; a number
  // past a shortened document drops to its last page.
  GotoPage(std::max(1, FPageNumber));
  UpdateScrollBars();
  viewport()->update();
}

double TSrcEditPrintPreview::Scale() const {
  if (!FPrint)
    return 1;
  const QSizeF page = FPrint->PageSize();
  if (FScaleMode == ScaleWholePage) {
    const QSize room = viewport()->size() - QSize(2 * kBorder, 2 * kBorder);
    // A viewport under 20 pixels wide or high makes the room negative; the floor of 0.01 keeps the
    // scale positive.
    return std::max(0.01, std::min(room.width() / page.width(), room.height() / page.height()));
  }
  // On a 120-dpi screen 100 % gives 1.25 screen pixels per engine unit.
  return FScalePercent / 100.0 * logicalDpiX() / 96.0;
}

void TSrcEditPrintPreview::UpdateScrollBars() {
  if (!FPrint)
    return;
  const QSizeF page = FPrint->PageSize() * Scale();
  const QSize view = viewport()->size();
  // The range is what does not fit: a page 800 pixels wide in a view of 600 scrolls by 800 + 20 -
  // 600 = 220.
  horizontalScrollBar()->setRange(0, std::max(0, int(page.width()) + 2 * kBorder - view.width()));
  verticalScrollBar()->setRange(0, std::max(0, int(page.height()) + 2 * kBorder - view.height()));
  horizontalScrollBar()->setPageStep(view.width());
  verticalScrollBar()->setPageStep(view.height());
}

void TSrcEditPrintPreview::resizeEvent(QResizeEvent *event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollBars();
}

void TSrcEditPrintPreview::paintEvent(QPaintEvent *) {
  if (!FPrint || FPageNumber < 1)
    return;
  QPainter painter(viewport());
  const double scale = Scale();
  const QSizeF page = FPrint->PageSize() * scale;
  // A page narrower than the view sits in its middle.
  const double x = page.width() + 2 * kBorder < viewport()->width() ? (viewport()->width() - page.width()) / 2
                                                                     : kBorder - horizontalScrollBar()->value();
  const double y = page.height() + 2 * kBorder < viewport()->height() ? (viewport()->height() - page.height()) / 2
                                                                       : kBorder - verticalScrollBar()->value();
  painter.fillRect(QRectF(x + 3, y + 3, page.width(), page.height()), Qt::black);
  // Translate comes before scale because x and y are view pixels; the other way round they would
  // be multiplied by the scale. The clip set afterwards is in engine units.
  painter.translate(x, y);
  painter.scale(scale, scale);
  painter.setClipRect(QRectF(QPointF(0, 0), FPrint->PageSize()));
  painter.setRenderHint(QPainter::TextAntialiasing);
  FPrint->RenderPage(painter, FPageNumber);
}
