// Painting and mouse handling of the completion popup.
#include "platform/completion/SrcCompletionForm.h"

#include "platform/completion/SrcCompletionProposal.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

namespace {
// Draws the completion popup and turns mouse input into selecting, committing and scrolling. The
// window's own state is the first row shown; items, filtered rows, position, font and colours are
// read from the owner each time. Relayout sizes the window and scrolls a code list to the owner's
// position. paintEvent and RowAt add up the same margin, title and row heights, so a click finds
// the row painted under it.
constexpr int Margin = 2;
}

// The window takes no activation or focus, so typing stays in the editor, whose key handlers pass
// it to the owner.
TSrcCompletionForm::TSrcCompletionForm(TSrcCompletionProposal *owner)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint), FOwner(owner) {
  setObjectName(QStringLiteral("formCompletion"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
}

// Measured in bold because the title and "\style{+B}" runs are drawn bold; the 2 extra pixels
// leave room for text drawn at y + 1.
int TSrcCompletionForm::RowHeight() const {
  QFont bold = FOwner->Font();
  bold.setBold(true);
  return QFontMetrics(bold).height() + 2;
}

int TSrcCompletionForm::TitleHeight() const {
  return FOwner->Kind == ctCode && !FOwner->Title.isEmpty() ? RowHeight() : 0;
}

QStringList TSrcCompletionForm::Lines() const {
  return FOwner->Kind == ctParams ? FOwner->ParamLines() : FOwner->ItemList;
}

QSize TSrcCompletionForm::HintSize() const {
  const QStringList lines = Lines();
  const TSrcMarkupStyle style = FOwner->ItemStyle(false);
  int width = 0;
  for (int i = 0; i < lines.size(); ++i) {
    int itemWidth = SrcMarkupTextWidth(lines[i], style);
    if (FOwner->OnMeasureItem)
      FOwner->OnMeasureItem(FOwner, i, itemWidth);
    width = std::max(width, itemWidth);
  }
  // Text starts 2 * Margin from the left, so 4 * Margin leaves the same gap on the right.
  return QSize(width + 4 * Margin, int(lines.size()) * RowHeight() + 2 * Margin);
}

void TSrcCompletionForm::Relayout() {
  // A code list keeps its size however many rows match; hints grow with their content.
  if (FOwner->Kind == ctCode) {
    resize(FOwner->Width, TitleHeight() + std::max(1, FOwner->NbLinesInWindow) * RowHeight() + 2 * Margin);
    EnsureVisible(FOwner->Position());
  } else {
    resize(HintSize());
  }
  update();
}

void TSrcCompletionForm::ShowAt(const QPoint &screenPoint) {
  Relayout();
  move(screenPoint);
  show();
}

// Scrolls no further than needed: with 8 lines and top row 0, row 10 gives top row 3. A row of -1
// only applies the clamp below.
void TSrcCompletionForm::EnsureVisible(int row) {
  const int lines = std::max(1, FOwner->NbLinesInWindow);
  if (row >= 0) {
    if (row < FTopRow)
      FTopRow = row;
    else if (row >= FTopRow + lines)
      FTopRow = row - lines + 1;
  }
  // Needed after filtering shortens the list, when the old top row may lie past the last full
  // page.
  FTopRow = std::clamp(FTopRow, 0, std::max(0, int(FOwner->Visible().size()) - lines));
  update();
}

int TSrcCompletionForm::RowAt(const QPoint &point) const {
  if (FOwner->Kind != ctCode || point.y() < Margin + TitleHeight())
    return -1;
  // This is a row of the owner's Visible() list, not an index into ItemList.
  const int row = FTopRow + (point.y() - Margin - TitleHeight()) / RowHeight();
  return row < FOwner->Visible().size() ? row : -1;
}

void TSrcCompletionForm::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.fillRect(rect(), ColorToQColor(FOwner->ClBackground));
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  const int rowHeight = RowHeight();
  int y = Margin;
  if (FOwner->Kind != ctCode) {
    const TSrcMarkupStyle style = FOwner->ItemStyle(false);
    for (const QString &line : Lines()) {
      SrcMarkupTextOut(painter, 2 * Margin, y + 1, line, style);
      y += rowHeight;
    }
    return;
  }
  if (TitleHeight() > 0) {
    QFont bold = FOwner->Font();
    bold.setBold(true);
    painter.fillRect(QRect(Margin, y, width() - 2 * Margin, rowHeight), palette().color(QPalette::Button));
    painter.setFont(bold);
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(QRect(2 * Margin, y, width() - 4 * Margin, rowHeight), Qt::AlignVCenter, FOwner->Title);
    y += rowHeight;
  }
  const TSrcMarkupStyle normal = FOwner->ItemStyle(false);
  const TSrcMarkupStyle selected = FOwner->ItemStyle(true);
  const QList<int> &visible = FOwner->Visible();
  const int lines = std::max(1, FOwner->NbLinesInWindow);
  for (int row = FTopRow; row < visible.size() && row < FTopRow + lines; ++row) {
    const bool isSelected = row == FOwner->Position();
    if (isSelected)
      painter.fillRect(QRect(Margin, y, width() - 2 * Margin, rowHeight), ColorToQColor(FOwner->ClSelect));
    SrcMarkupTextOut(painter, 2 * Margin, y + 1, FOwner->ItemList.value(visible[row]), isSelected ? selected : normal);
    y += rowHeight;
  }
}

void TSrcCompletionForm::mousePressEvent(QMouseEvent *event) {
  const int row = RowAt(event->position().toPoint());
  if (row >= 0) {
    FOwner->SetPosition(row);
    update();
  }
}

void TSrcCompletionForm::mouseDoubleClickEvent(QMouseEvent *event) {
  const int row = RowAt(event->position().toPoint());
  if (row >= 0) {
    // CommitSelected takes the owner's position, so the row has to be set first.
    FOwner->SetPosition(row);
    FOwner->CommitSelected();
  }
}

void TSrcCompletionForm::wheelEvent(QWheelEvent *event) {
  // One wheel notch is 120 units, positive when turned away from the user, which scrolls towards
  // the first row.
  const int steps = event->angleDelta().y() / 120;
  FTopRow -= steps;
  // Passing -1 limits the top row without pulling the view back to the selected row.
  EnsureVisible(-1);
}
