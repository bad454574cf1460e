// The print engine: lays out an editor's lines or a string list on pages and paints them.
#pragma once

#include "platform/print/SrcEditPrintTypes.h"
#include "platform/ui/ColorCodec.h"

#include <QDateTime>
#include <QFont>
#include <QPageLayout>
#include <QPointer>
#include <QRawFont>
#include <QRectF>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

class QPainter;
class QPrinter;
class TCustomSrcEdit;
class TSrcCustomHighlighter;

// Prints the lines of an editor with its highlighter, or a plain string list,
// with line numbers, a framed header and footer, margins and wrapping of long
// lines. Pages are laid out in pixels at 96 dpi; RenderPage paints one page in
// those units, so the printer, the preview and tests share one painting path.
class TSrcEditPrint {
public:
  TSrcEditPrint();

  // The source: an editor (its lines, highlighter and stored ranges) or a list.
  void SetSrcEdit(TCustomSrcEdit *edit);
  void SetLines(const QStringList &lines);
  // None once the bound editor is gone.
  TCustomSrcEdit *SrcEdit() const { return FEditGuard ? FEdit : nullptr; }

  const TSrcEditPrintMargins &Margins() const { return FMargins; }
  void SetMargins(const TSrcEditPrintMargins &margins);
  // Header and footer are changed in place; the layout follows on the next query.
  TSrcEditPrintHeaderFooter &Header() { return FHeader; }
  TSrcEditPrintHeaderFooter &Footer() { return FFooter; }

  const QFont &Font() const { return FFont; }
  void SetFont(const QFont &font);
  int TabWidth() const { return FTabWidth; }
  void SetTabWidth(int value);
  bool LineNumbers() const { return FLineNumbers; }
  void SetLineNumbers(bool value);
  bool Highlight() const { return FHighlight; }
  void SetHighlight(bool value) { FHighlight = value; }
  bool UseBackground() const { return FUseBackground; }
  void SetUseBackground(bool value) { FUseBackground = value; }
  TColor PaperColor() const { return FPaperColor; }
  void SetPaperColor(TColor value) { FPaperColor = value; }
  const QString &Title() const { return FTitle; }
  void SetTitle(const QString &value) { FTitle = value; }
  // Where $date$ and $time$ come from; the system clock unless set.
  std::function<QDateTime()> Clock;

  const QPageLayout &PageLayout() const { return FPageLayout; }
  void SetPageLayout(const QPageLayout &layout);
  // The paper in pixels at 96 dpi.
  QSizeF PageSize() const;

  // False when the margins leave no room for one line of text; then there are no pages.
  bool HasRoom();
  int PageCount();
  // Paints page `page` (from 1) with the painter in 96-dpi pixels, origin at the paper's corner.
  void RenderPage(QPainter &painter, int page);
  // Prints pages first..last (clamped to the pages there are) `copies` times.
  // False when nothing could be printed (no room, no pages, the printer refused).
  bool Print(QPrinter &printer, int first, int last, int copies = 1);

  // $pagenum$, $pagecount$, $date$, $time$ and $title$ filled for a page.
  QString ExpandPlaceholders(const QString &text, int page, int pageCount) const;

private:
  struct TPageStart {
    int Line;
    int Row;  // wrapped row of that line the page starts with
  };
  struct TLayout {
    double LineHeight = 0, CharWidth = 0, GutterWidth = 0;
    double TextTop = 0, TextLeft = 0, TextWidth = 0;
    double HeaderTop = 0, HeaderHeight = 0, FooterTop = 0, FooterHeight = 0;
    int Columns = 0, RowsPerPage = 0;
  };

  int LineCount() const;
  QString LineText(int index) const;
  void Invalidate() { FPaginated = false; }
  void Paginate();
  double BoxHeight(const TSrcEditPrintHeaderFooter &part) const;
  void PaintHeaderFooter(QPainter &painter, const TSrcEditPrintHeaderFooter &part, const QRectF &box,
                         int page) const;
  void PaintText(QPainter &painter, int page, double left);
  // Draws a piece of a line as glyphs of the printing font, each at its advance; false when
  // the font lacks one of its characters (the caller then draws it as text).
  bool DrawGlyphs(QPainter &painter, const QPointF &baseline, QStringView piece, uint8_t style);

  TCustomSrcEdit *FEdit = nullptr;
  QPointer<QObject> FEditGuard;
  QStringList FLines;
  TSrcEditPrintMargins FMargins;
  TSrcEditPrintHeaderFooter FHeader, FFooter;
  QFont FFont;
  // The printing font's regular, bold, italic and bold italic glyphs, for FGlyphFontsOf.
  std::array<QRawFont, 4> FGlyphFonts;
  QFont FGlyphFontsOf;
  int FTabWidth = 8;
  bool FLineNumbers = true, FHighlight = true, FUseBackground = true;
  TColor FPaperColor = clWhite;
  QString FTitle;
  QPageLayout FPageLayout;

  bool FPaginated = false;
  TLayout FLayout;
  std::vector<TPageStart> FPages;
  int FPaginatedLineCount = -1;
  double FPaginatedHeaderHeight = -1, FPaginatedFooterHeight = -1;
};
