// The overview rulers of a document window: their columns, range, hover text and clicks, and the gutter marks of the sources.
#include "documents/uChild.h"

#include "documents/uLineTypes.h"
#include "platform/shell/ImageLists.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSplitter>

namespace {

// One bit for each ruler column, shifted by its TRulerColumn value. FRulerPending has the same
// layout, so paint requests merge with a plain OR.
constexpr uint8_t kAllColumns = (1 << rcView) | (1 << rcLineMarks) | (1 << rcSource);

// imageListSrcEdit: the editor's bookmark pictures 0 to 9, then the check and search marks.
TSrcImageList *SrcEditImageList() {
  // Built on the first call and kept for the rest of the run; every caller gets the same list.
  static TSrcImageList *list = [] {
    auto *images = new TSrcImageList;
    const TSrcInternalImage bookmarks(QStringLiteral("SrcEditInternalImages"), 10);
    // The ten pictures lie side by side in one strip, so picture n starts at x = n * Width: with a
    // width of 11, picture 3 covers x 33 to 43.
    for (int n = 0; n < 10; ++n)
      images->Images.push_back(
          bookmarks.Strip().copy(n * bookmarks.Width(), 0, bookmarks.Width(), bookmarks.Height()));
    // The two marks below take the height of the bookmark pictures; the lower bound of 1 keeps the
    // size valid when the strip has no height.
    const int size = std::max(bookmarks.Height(), 1);
    const TImageList marks(TImageListKind::SrcEdit, size);
    // Appended after the ten bookmarks, so these pictures take positions 10 and 11 in this order.
    for (int index : {int(SrcEditImage::CheckMessage), int(SrcEditImage::SearchHit)})
      images->Images.push_back(marks.Pixmap(index).toImage());
    return images;
  }();
  return list;
}

TColor SourceColor(int source) { return source == rsSearch ? clBlue : clRed; }

// A range test, so it relies on the order of the rs values. A source outside the range gets no
// marks from SetFunctionMarks and no painted column from PaintRulerColumn.
bool IsRulerSource(int source) { return source >= rsHtmlCheck && source <= rsCssCheck; }

}  // namespace

// Both views get the same widgets from one table. The table holds the addresses of the window's
// members, so the loop fills paintBox, paintBoxExtra and their labels directly. Until this has
// run, PaintPendingRulers sees a null paintBox and returns.
void TformChild::CreateRulers() {
  struct TRulerParts {
    QWidget *panel;
    TSrcEdit *view;
    const char *names[4];
    QWidget **panelPaintBox;
    TRulerPaintBox **box;
    QLabel **top, **bottom;
  };
  const TRulerParts parts[] = {
      {panelSrcEdit, srcEdit, {"panelPaintBox", "paintBox", "labelPaintBoxTop", "labelPaintBoxBottom"},
       &panelPaintBox, &paintBox, &labelPaintBoxTop, &labelPaintBoxBottom},
      {panelSrcEditExtra, srcEditExtra,
       {"panelPaintBoxExtra", "paintBoxExtra", "labelPaintBoxExtraTop", "labelPaintBoxExtraBottom"},
       &panelPaintBoxExtra, &paintBoxExtra, &labelPaintBoxExtraTop, &labelPaintBoxExtraBottom},
  };
  for (const TRulerParts &p : parts) {
    // The ruler stands right of its view.
    if (auto *row = qobject_cast<QBoxLayout *>(p.panel->layout()))
      row->setDirection(QBoxLayout::LeftToRight);
    auto *panel = new QWidget(p.panel);
    panel->setObjectName(QLatin1String(p.names[0]));
    panel->setFixedWidth(20);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const auto label = [panel, column](const char *name) {
      auto *l = new QLabel(panel);
      l->setObjectName(QLatin1String(name));
      l->setAlignment(Qt::AlignCenter);
      QFont small = l->font();
      small.setPointSize(6);
      l->setFont(small);
      // Stays hidden while the ruler covers the whole document; ShowRulerSelection shows it with a
      // line number.
      l->hide();
      return l;
    };
    *p.top = label(p.names[2]);
    column->addWidget(*p.top);
    auto *box = new TRulerPaintBox(panel);
    box->setObjectName(QLatin1String(p.names[1]));
    // The stretch of 1 gives the box all the height the labels leave. Showing or hiding the labels
    // therefore resizes the box, and OnResize asks for a repaint.
    column->addWidget(box, 1);
    *p.bottom = label(p.names[3]);
    column->addWidget(*p.bottom);
    p.panel->layout()->addWidget(panel);
    *p.panelPaintBox = panel;
    *p.box = box;
    box->OnMouseDown = [this](TRulerPaintBox *sender, Qt::MouseButton button, QPoint point) {
      paintBoxMouseDown(sender, button, point);
    };
    box->OnMouseMove = [this](TRulerPaintBox *sender, QPoint point) { paintBoxMouseMove(sender, point); };
    box->OnResize = [this](TRulerPaintBox *) { PaintRulers(); };
    // The host is asked at each click, so without a host or a menu the click does nothing.
    box->OnContextMenu = [](TRulerPaintBox *, QPoint globalPos) {
      if (QMenu *menu = DocumentHost() ? DocumentHost()->RulerPopupMenu() : nullptr)
        menu->popup(globalPos);
    };
    p.view->BookMarkOptions()->SetBookmarkImages(SrcEditImageList());
    // Bookmarks are drawn in the line marks column, so placing one makes just that column stale.
    p.view->OnPlaceBookmark = [this](TCustomSrcEdit *, TSrcEditMark *&) { PaintRulerLineMarks(); };
  }
  connect(splitterExtra, &QSplitter::splitterMoved, this, [this] { PaintRulers(); });
}

void TformChild::PaintRulerView() { ScheduleRulerPaint(1 << rcView); }
void TformChild::PaintRulerLineMarks() { ScheduleRulerPaint(1 << rcLineMarks); }
void TformChild::PaintRulerFunctions() { ScheduleRulerPaint(1 << rcSource); }
void TformChild::PaintRulers() { ScheduleRulerPaint(kAllColumns); }

// Collects requests and paints them in one pass from the event loop: a scroll followed by a
// bookmark change before that pass runs gives one paint of two columns.
void TformChild::ScheduleRulerPaint(uint8_t columns) {
  FRulerPending |= columns;
  // A call already queued will pick up the bits just added, so a second one is not needed.
  if (FRulerPaintQueued || !FRulerPending)
    return;
  FRulerPaintQueued = true;
  QMetaObject::invokeMethod(this, [this] {
    // Reset before painting, so that a request made during the paint can queue a pass of its own.
    FRulerPaintQueued = false;
    PaintPendingRulers();
  }, Qt::QueuedConnection);
}

void TformChild::PaintPendingRulers() {
  // A bulk update paints once it ends.
  if (FBulkUpdating || !paintBox)
    return;
  // Taken and cleared before any painting: bits that arrive from here on belong to the next pass.
  uint8_t columns = FRulerPending;
  FRulerPending = 0;
  // Lines deleted below the range: back to the whole document.
  const int count = srcEdit->Lines()->Count();
  if (!RulerWholeDocument && (count < RulerFirstLine || count < RulerLastLine)) {
    ShowRulerWholeDocument();
    // ShowRulerWholeDocument has just requested every column again. This pass paints them all
    // anyway, so the request is cleared to avoid painting them twice.
    FRulerPending = 0;
    columns = kAllColumns;
  }
  // While SetFunctionMarks is exchanging the marks, the line marks column is held back. Its bit
  // goes back into FRulerPending and waits for a later pass.
  if (FSettingFunctionMarks && (columns & (1 << rcLineMarks))) {
    columns &= uint8_t(~(1 << rcLineMarks));
    FRulerPending |= 1 << rcLineMarks;
  }
  TRulerPaintBox *boxes[] = {paintBox, paintBoxExtra};
  for (int index = 0; index < 2; ++index) {
    TRulerImage &image = FRulerImages[index];
    const QSize before = image.Size();
    image.SetSize(boxes[index]->size());
    // A new image size changes the scale of every line, so all columns are painted, whatever was
    // asked for.
    const uint8_t paint = image.Size() != before ? kAllColumns : columns;
    for (TRulerColumn column : {rcView, rcLineMarks, rcSource})
      if (paint & (1 << column))
        PaintRulerColumn(index, column);
    // The box gets a pointer into FRulerImages, not a picture of its own, so the image must
    // outlive its use by the box.
    boxes[index]->Picture = &image.Image();
    boxes[index]->update();
  }
}

// Gives the line range and the pixels per line of one ruler, with lines counted from 0. It returns
// false when there is nothing to scale: no text, an image without area, or a second view that is
// collapsed.
bool TformChild::RulerScaleOf(int index, TRulerScale &scale) {
  const int count = srcEdit->Lines()->Count();
  const QSize size = FRulerImages[index].Size();
  if (count <= 0 || size.isEmpty())
    return false;
  if (index == 1 && (srcEditExtra->width() <= 0 || srcEditExtra->height() <= 0))
    return false;
  // The views share the text: both rulers scale to the line count of the first.
  if (RulerWholeDocument || RulerLineCount <= 0) {
    // A ruler 400 pixels high gives 2 pixels a line for 200 lines, but 0.4 for 1000 lines, so
    // several lines can share one pixel row.
    scale = {0, count - 1, float(size.height()) / float(count)};
  } else {
    // The check for RulerLineCount above keeps this division from meeting a zero.
    scale = {RulerFirstLine, RulerLastLine, float(size.height()) / float(RulerLineCount)};
  }
  return true;
}

void TformChild::PaintRulerColumn(int index, TRulerColumn column) {
  TRulerImage &image = FRulerImages[index];
  // Cleared before the scale is checked, so a ruler without a scale ends up empty instead of
  // keeping old marks.
  image.ClearColumn(column);
  TRulerScale scale;
  if (!RulerScaleOf(index, scale))
    return;
  TCustomSrcEdit *view = index ? srcEditExtra : srcEdit;
  // Lines counted from 1, painted where they fall inside the scaled lines.
  const auto paint = [&](int fromLine, int toLine, TColor color, TRulerMark mark) {
    image.PaintLines(column, std::max(fromLine - 1, scale.First), std::min(toLine - 1, scale.Last), scale, color,
                     mark);
  };
  switch (column) {
  case rcView: {
    // When the whole text fits into the window, the column stays empty, without selection and
    // caret line too.
    if (view->LinesInWindow() >= view->Lines()->Count())
      return;
    const int topRow = view->TopLine();
    // TopLine counts display rows, which need not match text lines, hence RowToLine below. The
    // minimum keeps the last row inside the text: top row 91, 40 rows in the window and 100
    // display rows give 100.
    const int lastRow = topRow + std::min(view->LinesInWindow(), view->DisplayLineCount() - topRow);
    if (lastRow >= topRow)
      paint(view->RowToLine(topRow), view->RowToLine(lastRow), clSilver, TRulerMark::VisibleLines);
    if (view->SelAvail())
      paint(view->BlockBegin().Line, view->BlockEnd().Line, clNavy, TRulerMark::Selection);
    // Drawn last, after the visible lines and the selection, because the caret line is the
    // narrowest of the three and often lies within them.
    paint(view->CaretY(), view->CaretY(), clBlack, TRulerMark::ActiveLine);
    break;
  }
  case rcLineMarks: {
    const TSrcEditStringList &lines = *view->Lines();
    // Line colors run from 1 to 4 and index kLineMarkColors from 0; other values draw nothing.
    for (int line = scale.First; line <= scale.Last; ++line)
      if (const uint8_t color = GetLineColor(lines, line); color >= 1 && color <= 4)
        image.PaintLines(column, line, line, scale, kLineMarkColors[color - 1], TRulerMark::LineColor);
    // Bookmarks follow the line colors, so on a shared row the bookmark is drawn later.
    for (int n = 0; n < 10; ++n)
      if (int x = 0, y = 0; view->GetBookMark(n, x, y))
        paint(y, y, clGray, TRulerMark::Bookmark);
    break;
  }
  case rcSource: {
    if (!IsRulerSource(RulerSource))
      return;
    const TColor color = SourceColor(RulerSource);
    // An item with a line below 1 has no place on the ruler; one past the shown range is cut off
    // by the clamp in paint.
    for (const TRulerSourceItem &item : FRulerItems)
      if (item.Line >= 1)
        paint(item.Line, item.Line, color, TRulerMark::Source);
    break;
  }
  }
}

// Fetches the items of MarkSource and sets one gutter mark per named line in both views.
// FRulerItems keeps the full list, duplicates included, for the source column and its hover text.
void TformChild::SetFunctionMarks() {
  FSettingFunctionMarks = true;
  // Emptied first, so without a host or with a source that has no ruler both the gutter marks and
  // the column come out empty.
  FRulerItems.clear();
  if (TDocumentHost *host = DocumentHost(); host && IsRulerSource(MarkSource))
    FRulerItems = host->RulerSourceItems(*this, MarkSource);
  const std::vector<TRulerSourceItem> &items = FRulerItems;
  const int image = MarkSource == rsSearch ? SrcEditImage::SearchHit : SrcEditImage::CheckMessage;
  const int count = srcEdit->Lines()->Count();
  // One mark a line, also where the source names a line twice apart (a list sorted by message).
  std::vector<bool> marked(size_t(count) + 1, false);
  std::vector<int> lines;
  lines.reserve(items.size());
  // Items outside 1 to count are passed over, which also keeps the index into marked valid; that
  // vector has one extra entry because lines count from 1.
  for (const TRulerSourceItem &item : items)
    if (item.Line >= 1 && item.Line <= count && !marked[size_t(item.Line)]) {
      marked[size_t(item.Line)] = true;
      lines.push_back(item.Line);
    }
  // Each view has its own mark list, so each gets its own mark objects for the same lines.
  for (TSrcEdit *view : {srcEdit, srcEditExtra}) {
    TSrcEditMarkList *marks = view->Marks();
    marks->ClearNonBookmarks();
    for (int line : lines) {
      auto *mark = new TSrcEditMark(view);
      mark->SetLine(line);
      mark->SetImageIndex(image);
      mark->SetInternalImage(false);
      mark->SetVisible(true);
      marks->Add(mark);
    }
  }
  FSettingFunctionMarks = false;
}

// Both fields must be set before the calls below: SetFunctionMarks reads MarkSource, while the
// source column is painted by RulerSource. The two paint requests merge into one pass.
void TformChild::ShowRulerSource(int source) {
  RulerSource = source;
  MarkSource = source;
  SetFunctionMarks();
  PaintRulerLineMarks();
  PaintRulerFunctions();
}

namespace {

void ShowRangeLabels(std::initializer_list<QLabel *> labels, bool shown, const QString &text) {
  for (QLabel *label : labels) {
    label->setText(text);
    label->setVisible(shown);
  }
}

}  // namespace

// The old range values stay in their fields; RulerWholeDocument alone tells the other methods to
// disregard them.
void TformChild::ShowRulerWholeDocument() {
  RulerWholeDocument = true;
  ShowRangeLabels({labelPaintBoxTop, labelPaintBoxBottom, labelPaintBoxExtraTop, labelPaintBoxExtraBottom}, false,
                  QString());
  PaintRulers();
}

void TformChild::ShowRulerSelection() {
  const TCustomSrcEdit *view = GetActiveEditor();
  const int first = view->BlockBegin().Line - 1;
  const int last = view->BlockEnd().Line;
  // A selection within one line (or none) has no range to show.
  if (!view->SelAvail() || last - first <= 1) {
    ShowRulerWholeDocument();
    return;
  }
  RulerFirstLine = first;
  RulerLastLine = last;
  RulerLineCount = last - first;
  RulerWholeDocument = false;
  ShowRangeLabels({labelPaintBoxTop, labelPaintBoxExtraTop}, true, QString::number(RulerFirstLine + 1));
  ShowRangeLabels({labelPaintBoxBottom, labelPaintBoxExtraBottom}, true, QString::number(RulerLastLine));
  PaintRulers();
}

// Turns a pixel row of the box into a line counted from 1, by the same range that the painting
// uses.
int TformChild::RulerLineAtY(const TRulerPaintBox *box, int y) const {
  return RulerLineAtRow(y, box->height(), srcEdit->Lines()->Count(), RulerWholeDocument, RulerFirstLine,
                        RulerLineCount);
}

void TformChild::paintBoxMouseDown(TRulerPaintBox *box, Qt::MouseButton button, QPoint point) {
  if (button != Qt::LeftButton)
    return;
  TCustomSrcEdit *view = box == paintBoxExtra ? srcEditExtra : srcEdit;
  const int line = RulerLineAtY(box, point.y());
  // Below the last line's rows the computed line lies past the end: nothing to jump to.
  if (view->Lines()->Count() >= line)
    view->GotoLineAndCenter(line);
}

void TformChild::paintBoxMouseMove(TRulerPaintBox *box, QPoint point) {
  const int index = box == paintBoxExtra ? 1 : 0;
  TCustomSrcEdit *view = index ? srcEditExtra : srcEdit;
  const int line = RulerLineAtY(box, point.y());
  QString hint = Translate(QStringLiteral("Line"), QStringLiteral("Zeile")) + QStringLiteral(": ") +
                 QString::number(line) + QLatin1Char(' ');
  const QString lineBreak = QStringLiteral("\r\n");
  const auto hand = [box] { box->setCursor(Qt::PointingHandCursor); };
  // A row of a long document shows many lines: marks count for every line drawn on it.
  TRulerScale scale;
  const bool scaled = RulerScaleOf(index, scale);
  // Takes a line counted from 1. Without a scale, only the line computed for the pointer itself
  // matches.
  const auto drawnHere = [&](int markLine) {
    if (!scaled)
      return markLine == line;
    // At 0.4 pixels a line, two or three lines fall on one row. A line whose rows come out empty
    // still counts for one row, hence the Top + 1.
    const TRulerRows rows = RulerRowsOfLine(markLine - 1, scale);
    return markLine - 1 >= scale.First && markLine - 1 <= scale.Last && rows.Top <= point.y() &&
           point.y() < std::max(rows.Bottom, rows.Top + 1);
  };
  // MarkAt reports a single mark for the pixel, so the hint describes one kind of mark, though
  // perhaps several bookmarks or messages of that kind.
  switch (FRulerImages[index].MarkAt(point)) {
  case TRulerMark::ActiveLine:
    hint += lineBreak + Translate(QStringLiteral("ActiveLine"), QStringLiteral("Aktive Zeile"));
    break;
  case TRulerMark::Selection:
    hint += lineBreak + Translate(QStringLiteral("Selection"), QStringLiteral("Markierung"));
    break;
  case TRulerMark::VisibleLines:
    hint += lineBreak + Translate(QStringLiteral("VisibleLines"), QStringLiteral("Sichtbare Zeilen"));
    break;
  case TRulerMark::LineColor:
    hint += lineBreak + Translate(QStringLiteral("EmphasizedLine"), QStringLiteral("Hervorgehobene Zeile"));
    hand();
    break;
  case TRulerMark::Bookmark: {
    bool any = false;
    for (int n = 0; n < 10; ++n)
      if (int x = 0, y = 0; view->GetBookMark(n, x, y)) {
        any = true;
        if (drawnHere(y))
          hint += lineBreak + Translate(QStringLiteral("Bookmark"), QStringLiteral("Lesezeichen")) +
                  QStringLiteral(": ") + QString::number(n) + QLatin1Char(' ');
      }
    if (any)
      hand();
    break;
  }
  case TRulerMark::Source:
    // Several messages may share the row; each gets its own line in the hint.
    for (const TRulerSourceItem &item : FRulerItems)
      if (drawnHere(item.Line))
        hint += lineBreak + item.Text + QLatin1Char(' ');
    hand();
    break;
  case TRulerMark::None:
    box->unsetCursor();
    break;
  }
  // Also shown where there is no mark; the hint then holds just the line number.
  box->ShowHint(hint, box->mapToGlobal(point));
}

// Scrolling changes the visible lines on the ruler, and the selection buttons are placed relative
// to the top row, so both have to follow.
void TformChild::srcEditScroll(TCustomSrcEdit *) {
  PaintRulerView();
  PlaceSelectionButtons();
}
