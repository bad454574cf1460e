// The popup window of the completion component: a list, a parameter hint or a tooltip that never takes the focus.
#pragma once

#include <QPoint>
#include <QWidget>

class TSrcCompletionProposal;

// Shown and fed by its TSrcCompletionProposal; keys reach the owner through the editor,
// the mouse selects (click) and commits (double click) here.
class TSrcCompletionForm : public QWidget {
  Q_OBJECT

public:
  explicit TSrcCompletionForm(TSrcCompletionProposal *owner);

  void ShowAt(const QPoint &screenPoint);
  // Size and scroll position follow the owner's lists and font.
  void Relayout();
  void EnsureVisible(int row);
  int TopRow() const { return FTopRow; }
  int RowHeight() const;
  int TitleHeight() const;
  // The row under a point of the window, -1 when none.
  int RowAt(const QPoint &point) const;

protected:
  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;
  void wheelEvent(QWheelEvent *event) override;

private:
  QStringList Lines() const;
  QSize HintSize() const;

  TSrcCompletionProposal *FOwner;
  int FTopRow = 0;
};
