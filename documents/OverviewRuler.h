// The overview ruler beside a view: its scale, its off-screen image with a record of what each row shows, and the paint box.
#pragma once

#include "platform/ui/ColorCodec.h"

#include <QImage>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

// The three columns of a ruler, left to right: the view (visible lines, selection, caret
// line), the line marks (line colours, bookmarks) and the source (check or search lines).
enum TRulerColumn : uint8_t { rcView, rcLineMarks, rcSource };

// What a ruler row shows in one column; the hover text names it from this record, not
// from the pixel's colour (a theme colour may equal a mark colour).
enum class TRulerMark : uint8_t { None, VisibleLines, Selection, ActiveLine, LineColor, Bookmark, Source };

// Where the sources of the source column come from (the document's RulerSource and MarkSource).
enum TRulerSourceKind : int { rsNone = 0, rsHtmlCheck = 1, rsSearch = 2, rsPhpCheck = 3, rsCssCheck = 4 };

// One line a source names (1-based; 0 when the message has no line) and what the hover text
// shows for it.
struct TRulerSourceItem {
  int Line = 0;
  QString Text;
};

// The lines a ruler scales to: first (from 0) to last (from 0) with `Factor` pixel rows a line.
struct TRulerScale {
  int First = 0;
  int Last = -1;
  float Factor = 0.0f;
};

// The class library's Round: halves go to the even neighbour (0.5 gives 0, 1.5 gives 2).
int RoundHalfEven(double value);

// The rows [Top, Bottom) line `line` (from 0) covers; where Bottom equals Top the line is drawn
// as a line of one pixel in row Top.
struct TRulerRows {
  int Top = 0;
  int Bottom = 0;
};
TRulerRows RulerRowsOfLine(int line, const TRulerScale &scale);

// The line (from 1) under row `y` of a ruler `height` rows high: scaled to `lineCount` lines
// from line 0, or to `rangeCount` lines from `firstLine` in range mode. 1 without lines or rows.
int RulerLineAtRow(int y, int height, int lineCount, bool wholeDocument, int firstLine, int rangeCount);

// The x range of a column in an image `width` pixels wide: [left, right).
std::pair<int, int> RulerColumnSpan(TRulerColumn column, int width);
TRulerColumn RulerColumnAt(int x);

// One ruler's image, painted column by column, with the record of each row's mark per column.
class TRulerImage {
public:
  // A new size empties the image and its records (every column is painted again).
  void SetSize(QSize size);
  QSize Size() const { return FImage.size(); }
  const QImage &Image() const { return FImage; }
  // The column in the button face colour, its record cleared.
  void ClearColumn(TRulerColumn column);
  // Lines `from` to `to` (from 0) in `color`; the rows they cover record `mark`.
  void PaintLines(TRulerColumn column, int from, int to, const TRulerScale &scale, TColor color, TRulerMark mark);
  TRulerMark MarkAt(QPoint point) const;

private:
  void FillRows(TRulerColumn column, int top, int bottom, QRgb rgb, TRulerMark mark);

  QImage FImage;
  std::array<std::vector<TRulerMark>, 3> FMarks;
};

// The paint box that shows a ruler's image stretched over itself and reports the mouse.
class TRulerPaintBox : public QWidget {
  Q_OBJECT

public:
  explicit TRulerPaintBox(QWidget *parent = nullptr);

  // The image shown; null while none is painted (a bulk update shows the bare box).
  const QImage *Picture = nullptr;
  // The hint the last mouse move built, plain text; shown as a tooltip at the mouse.
  const QString &Hint() const { return FHint; }
  void ShowHint(const QString &hint, QPoint globalPos);

  std::function<void(TRulerPaintBox *, Qt::MouseButton, QPoint)> OnMouseDown;
  std::function<void(TRulerPaintBox *, QPoint)> OnMouseMove;
  std::function<void(TRulerPaintBox *)> OnResize;
  // The context menu of the rulers (the main window's), opened at the mouse.
  std::function<void(TRulerPaintBox *, QPoint)> OnContextMenu;

protected:
  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void contextMenuEvent(QContextMenuEvent *event) override;
  bool event(QEvent *event) override;

private:
  QString FHint;
};
