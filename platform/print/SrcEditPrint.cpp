// The print engine: lays out an editor's lines or a string list on pages and paints them.
#include "platform/print/SrcEditPrint.h"

#include "editor/SrcEdit.h"
#include "editor/SrcEditHighlighter.h"
#include "editor/SrcEditTextBuffer.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPrinter>

#include <cmath>

namespace {

// Breaks text into rows and pages on a grid of character cells, then paints single pages or sends
// a range to a printer. Setters store a value and call Invalidate; Paginate fills FLayout and
// FPages when they are needed, and RenderPage paints from them. Each FPages entry names the line,
// and the row within it, where a page starts. Lengths are in units of 1/96 inch, so a margin of 10
// mm becomes about 37.8; Print scales these units to the printer's resolution.
constexpr double kPixelsPerMm = 96.0 / 25.4;

QColor PrintColor(TColor color, QColor fallback) { return color == clNone ? fallback : ColorToQColor(color); }

}  // namespace

// The page layout carries no margins of its own; Paginate takes them from FMargins.
TSrcEditPrint::TSrcEditPrint()
    : FFont(PrintFont(QStringLiteral("Courier New"), 10)),
      FPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()) {}

// The editor and the string list exclude each other: setting one clears the other. The editor's
// lines are not copied but read whenever pages are counted or painted.
void TSrcEditPrint::SetSrcEdit(TCustomSrcEdit *edit) {
  FEdit = edit;
  FEditGuard = edit;
  FLines.clear();
  Invalidate();
}

void TSrcEditPrint::SetLines(const QStringList &lines) {
  FEdit = nullptr;
  FEditGuard = nullptr;
  FLines = lines;
  Invalidate();
}

void TSrcEditPrint::SetMargins(const TSrcEditPrintMargins &margins) {
  FMargins = margins;
  Invalidate();
}

void TSrcEditPrint::SetFont(const QFont &font) {
  FFont = font;
  Invalidate();
}

void TSrcEditPrint::SetTabWidth(int value) {
  FTabWidth = std::max(1, value);
  Invalidate();
}

void TSrcEditPrint::SetLineNumbers(bool value) {
  FLineNumbers = value;
  Invalidate();
}

void TSrcEditPrint::SetPageLayout(const QPageLayout &layout) {
  FPageLayout = layout;
  Invalidate();
}

// Points are 1/72 inch, so A4 at 595 by 842 points becomes about 793 by 1123 units. This is the
// full sheet, including edges a printer may not reach.
QSizeF TSrcEditPrint::PageSize() const { return FPageLayout.fullRectPoints().size() * (96.0 / 72.0); }

// After SetSrcEdit the list is empty, so the count is 0 once SrcEdit() no longer gives an editor.
int TSrcEditPrint::LineCount() const { return SrcEdit() ? FEdit->Lines()->Count() : int(FLines.size()); }

// With tabs expanded, a character's index is also its column, which the row arithmetic in Paginate
// and PaintText relies on.
QString TSrcEditPrint::LineText(int index) const {
  return TSrcEditStringList::ExpandTabs(SrcEdit() ? FEdit->Lines()->Get(index) : FLines.at(index), FTabWidth);
}

double TSrcEditPrint::BoxHeight(const TSrcEditPrintHeaderFooter &part) const {
  const int lines = part.LineCount();
  if (lines == 0)
    return 0;
  double height = 2 * FMargins.HFInternalMargin * kPixelsPerMm;
  for (int line = 1; line <= lines; ++line) {
    double lineHeight = QFontMetricsF(part.DefaultFont).height();
    bool first = true;
    for (const TSrcEditPrintHFItem &item : part.Items())
      if (item.LineNumber == line) {
        const double h = QFontMetricsF(item.Font).height();
        // The first item replaces the default font's height even when it is smaller; the default
        // counts only for lines without items.
        lineHeight = first ? h : std::max(lineHeight, h);
        first = false;
      }
    height += lineHeight;
  }
  return height;
}

void TSrcEditPrint::Paginate() {
  const double headerHeight = BoxHeight(FHeader), footerHeight = BoxHeight(FFooter);
  // The line count and both box heights are compared on every call, so a change in one of them
  // alone brings a new pagination.
  if (FPaginated && FPaginatedLineCount == LineCount() && FPaginatedHeaderHeight == headerHeight &&
      FPaginatedFooterHeight == footerHeight)
    return;
  FPaginated = true;
  FPaginatedLineCount = LineCount();
  FPaginatedHeaderHeight = headerHeight;
  FPaginatedFooterHeight = footerHeight;
  FPages.clear();

  const QSizeF page = PageSize();
  const QFontMetricsF metrics(FFont);
  TLayout &l = FLayout;
  // Cleared so that an early return below leaves RowsPerPage at 0, which HasRoom reads as no room.
  l = TLayout();
  l.LineHeight = metrics.height();
  l.CharWidth = metrics.horizontalAdvance(QLatin1Char('M'));
  const int count = FPaginatedLineCount;
  // Digits of the highest line number plus one blank cell: 250 lines need 4 cells.
  if (FLineNumbers)
    l.GutterWidth = (QString::number(std::max(1, count)).size() + 1) * l.CharWidth;
  l.TextLeft = (FMargins.Left + FMargins.Gutter) * kPixelsPerMm;
  l.TextWidth = page.width() - l.TextLeft - FMargins.Right * kPixelsPerMm - l.GutterWidth;
  l.TextTop = FMargins.Top * kPixelsPerMm;
  const double textHeight = page.height() - l.TextTop - FMargins.Bottom * kPixelsPerMm;
  l.HeaderHeight = headerHeight;
  // The header's bottom edge lies FMargins.Header below the top of the paper, unless a tall header
  // would start above the sheet. The footer instead grows downwards from its margin. Neither
  // height moves the text area, which depends on the top and bottom margins alone.
  l.HeaderTop = std::max(0.0, FMargins.Header * kPixelsPerMm - headerHeight);
  l.FooterHeight = footerHeight;
  l.FooterTop = page.height() - FMargins.Footer * kPixelsPerMm;
  // Without room for one cell and one row there are no pages. This also keeps Columns from being 0
  // in the divisions below.
  if (l.CharWidth <= 0 || l.LineHeight <= 0 || l.TextWidth < l.CharWidth || textHeight < l.LineHeight)
    return;
  l.Columns = int(l.TextWidth / l.CharWidth);
  l.RowsPerPage = int(textHeight / l.LineHeight);

  // Rows are counted from each line's expanded length; the text itself is
  // only read again for the pages that are painted.
  FPages.push_back({0, 0});
  int rowsLeft = l.RowsPerPage;
  for (int i = 0; i < count; ++i) {
    // The editor's own expanded length fits only while its tab width equals the one used for
    // printing; otherwise the line is expanded here.
    const qsizetype length = SrcEdit() && FEdit->Lines()->TabWidth() == FTabWidth
                                 ? FEdit->Lines()->ExpandedLineLength(i)
                                 : LineText(i).size();
    // Rounds up, with at least one row for an empty line. At 80 columns, 200 characters take 3
    // rows.
    int rows = std::max<int>(1, int((length + l.Columns - 1) / l.Columns));
    int row = 0;
    while (rows > 0) {
      // A page is started only when another row needs it, so text that exactly fills the last page
      // adds no blank one. If a 3-row line meets 1 free row, it puts one row there and the next
      // page starts at row 1 of the same line.
      if (rowsLeft == 0) {
        FPages.push_back({i, row});
        rowsLeft = l.RowsPerPage;
      }
      const int taken = std::min(rows, rowsLeft);
      rows -= taken;
      row += taken;
      rowsLeft -= taken;
    }
  }
}

bool TSrcEditPrint::HasRoom() {
  Paginate();
  return FLayout.RowsPerPage > 0;
}

int TSrcEditPrint::PageCount() {
  Paginate();
  return int(FPages.size());
}

QString TSrcEditPrint::ExpandPlaceholders(const QString &text, int page, int pageCount) const {
  if (!text.contains(QLatin1Char('$')))
    return text;
  const QDateTime now = Clock ? Clock() : QDateTime::currentDateTime();
  const QLocale locale;
  QString out = text;
  out.replace(QStringLiteral("$pagenum$"), QString::number(page));
  out.replace(QStringLiteral("$pagecount$"), QString::number(pageCount));
  out.replace(QStringLiteral("$date$"), locale.toString(now.date(), QLocale::ShortFormat));
  out.replace(QStringLiteral("$time$"), locale.toString(now.time(), QLocale::ShortFormat));
  // Replaced last, so placeholders that occur inside the title are printed as they stand.
  out.replace(QStringLiteral("$title$"), FTitle);
  return out;
}

void TSrcEditPrint::PaintHeaderFooter(QPainter &painter, const TSrcEditPrintHeaderFooter &part, const QRectF &box,
                                      int page) const {
  if (box.height() <= 0)
    return;
  if (part.FrameBox) {
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box);
  }
  const double inner = FMargins.HFInternalMargin * kPixelsPerMm;
  const double textLeft = box.left() + FMargins.LeftHFTextIndent * kPixelsPerMm;
  const double textRight = box.right() - FMargins.RightHFTextIndent * kPixelsPerMm;
  double y = box.top() + inner;
  const int pageCount = int(FPages.size());
  for (int line = 1; line <= part.LineCount(); ++line) {
    double lineHeight = 0;
    for (const TSrcEditPrintHFItem &item : part.Items())
      if (item.LineNumber == line)
        lineHeight = std::max(lineHeight, QFontMetricsF(item.Font).height());
    // Line heights must come out as in BoxHeight, or the text would not fill the box measured
    // there.
    if (lineHeight == 0)
      lineHeight = QFontMetricsF(part.DefaultFont).height();
    for (const TSrcEditPrintHFItem &item : part.Items()) {
      if (item.LineNumber != line)
        continue;
      const QString text = ExpandPlaceholders(item.Text, page, pageCount);
      const QFontMetricsF metrics(item.Font);
      const double width = metrics.horizontalAdvance(text);
      double x = textLeft;
      if (item.Alignment == TSrcEditPrintHFItem::Center)
        x = (textLeft + textRight - width) / 2;
      else if (item.Alignment == TSrcEditPrintHFItem::Right)
        x = textRight - width;
      painter.setFont(item.Font);
      painter.setPen(Qt::black);
      // Centres a smaller font within the line's height. drawText expects the baseline, hence the
      // added ascent.
      painter.drawText(QPointF(x, y + (lineHeight - metrics.height()) / 2 + metrics.ascent()), text);
    }
    y += lineHeight;
  }
}

// Needs a finished pagination and a page from 1 to the page count; RenderPage sees to both.
void TSrcEditPrint::PaintText(QPainter &painter, int page, double left) {
  const TLayout &l = FLayout;
  const TPageStart start = FPages[size_t(page - 1)];
  TSrcCustomHighlighter *highlighter = SrcEdit() && FHighlight ? FEdit->Highlighter() : nullptr;
  // A page starts from the range stored for its first line, so painting the
  // last page never scans the document from the top.
  TSrcRange range = highlighter ? FEdit->LineStartRange(start.Line) : 0;
  const QFontMetricsF metrics(FFont);
  const double textX = left + l.GutterWidth;
  QFont styled = FFont;
  TSrcTokenList tokens;
  int rowsLeft = l.RowsPerPage;
  double y = l.TextTop;
  // Only the first line on a page can begin in the middle; firstRow falls back to 0 for the lines
  // after it.
  for (int i = start.Line, firstRow = start.Row; i < LineCount() && rowsLeft > 0; ++i, firstRow = 0) {
    QString text = LineText(i);
    tokens.clear();
    if (highlighter)
      range = highlighter->ScanLine(text, range, tokens);
    else if (!text.isEmpty())
      tokens.push_back({0, int(text.size()), 0, nullptr, 0});
    // The expansion keeps a TAB in every cell up to the next tab stop, as the highlighter scans
    // it; painted, a TAB would jump to the font's own tab stops (or vanish), so it prints blank.
    text.replace(u'\t', u' ');
    // Must round exactly as Paginate does, or rows would be lost or repeated between pages.
    const int rows = std::max<int>(1, int((text.size() + l.Columns - 1) / l.Columns));
    for (int row = firstRow; row < rows && rowsLeft > 0; ++row, --rowsLeft, y += l.LineHeight) {
      // Wrapped rows get no number, so a page that starts within a line shows none at its top.
      // Numbers are right-aligned, one cell before the text.
      if (row == 0 && FLineNumbers) {
        painter.setFont(FFont);
        painter.setPen(Qt::black);
        const QString number = QString::number(i + 1);
        painter.drawText(QPointF(textX - l.CharWidth - metrics.horizontalAdvance(number), y + metrics.ascent()),
                         number);
      }
      const int from = row * l.Columns, to = from + l.Columns;
      for (const TSrcToken &token : tokens) {
        // Cuts the token to this row. At 80 columns a token from 70 to 95 paints 70 to 80 on row 0
        // and 80 to 95 at the start of row 1.
        const int a = std::max(from, token.Start), b = std::min(to, token.End());
        if (a >= b)
          continue;
        const TSrcHighlighterAttributes *attribute = token.Attribute;
        const QRectF cell(textX + (a - from) * l.CharWidth, y, (b - a) * l.CharWidth, l.LineHeight);
        if (attribute && FUseBackground && attribute->Background() != clNone)
          painter.fillRect(cell, ColorToQColor(attribute->Background()));
        const TFontStyles style = attribute ? attribute->Style() : 0;
        // The font is shared by all tokens, so every style is set each time, on or off.
        styled.setBold(style & fsBold);
        styled.setItalic(style & fsItalic);
        styled.setUnderline(style & fsUnderline);
        styled.setStrikeOut(style & fsStrikeOut);
        painter.setFont(styled);
        painter.setPen(attribute ? PrintColor(attribute->Foreground(), Qt::black) : QColor(Qt::black));
        // Each piece starts at its own cell, so differences between glyph widths and CharWidth do
        // not add up across tokens.
        painter.drawText(QPointF(cell.left(), y + metrics.ascent()), text.mid(a, b - a));
      }
    }
  }
}

void TSrcEditPrint::RenderPage(QPainter &painter, int page) {
  Paginate();
  const QSizeF size = PageSize();
  painter.save();
  painter.fillRect(QRectF(QPointF(0, 0), size), ColorToQColor(FPaperColor));
  // A page number outside the range leaves just the blank paper.
  if (page >= 1 && page <= int(FPages.size())) {
    // Mirrored margins swap left and right on even pages; the text width stays.
    double left = FLayout.TextLeft;
    if (FMargins.MirrorMargins && page % 2 == 0)
      left = FMargins.Right * kPixelsPerMm + FMargins.Gutter * kPixelsPerMm;
    const double width = FLayout.GutterWidth + FLayout.TextWidth;
    PaintHeaderFooter(painter, FHeader, QRectF(left, FLayout.HeaderTop, width, FLayout.HeaderHeight), page);
    PaintHeaderFooter(painter, FFooter, QRectF(left, FLayout.FooterTop, width, FLayout.FooterHeight), page);
    PaintText(painter, page, left);
  }
  painter.restore();
}

bool TSrcEditPrint::Print(QPrinter &printer, int first, int last, int copies) {
  // Puts the painter's origin at the corner of the sheet, which is what PageSize and the margins
  // are measured from.
  printer.setFullPage(true);
  SetPageLayout(printer.pageLayout());
  // Counted only after the printer's layout is set, since its paper size decides the page breaks.
  const int count = PageCount();
  first = std::max(1, first);
  last = std::min(last, count);
  // Also taken when there are no pages at all.
  if (first > last)
    return false;
  // A printer that makes copies itself gets the number; otherwise the pages are repeated.
  int rounds = std::max(1, copies);
  if (printer.supportsMultipleCopies()) {
    printer.setCopyCount(rounds);
    rounds = 1;
  }
  QPainter painter;
  if (!painter.begin(&printer))
    return false;
  // At 600 dpi the factor is 6.25.
  const double scale = printer.resolution() / 96.0;
  bool firstPage = true;
  // Repeats the whole range, so two copies of pages 1 to 3 come out as 1, 2, 3, 1, 2, 3.
  for (int round = 0; round < rounds; ++round)
    for (int page = first; page <= last; ++page) {
      // begin() already opened the first page, so a new one is asked for only between pages,
      // including between copies.
      if (!firstPage && !printer.newPage())
        return false;
      firstPage = false;
      painter.save();
      painter.scale(scale, scale);
      RenderPage(painter, page);
      painter.restore();
    }
  return painter.end();
}
