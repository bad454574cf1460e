// Tests of the editor control: defaults, rendering at cell positions, events, rescans, shared buffers, queries.
#include "editor/SrcEdit.h"

#include "SrcEditTestHighlighter.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

// Share compares whole pixel values, so the test colours are far apart. Blended pixels at glyph
// edges match none of them, which is why areas with text are checked against a threshold and empty
// areas against an exact 1.0 or 0.0.
constexpr TColor White = 0x00FFFFFF;
constexpr TColor GutterGray = 0x00E0E0E0;
constexpr TColor SelBlue = 0x00FF0000;   // $00BBGGRR
constexpr TColor EdgeRed = 0x000000FF;
constexpr TColor ActiveGreen = 0x0000FF00;

QFont PinnedFont() {
  QFont f(QStringLiteral("DejaVu Sans Mono"));
  f.setPointSize(10);
  return f;
}

QStringList NumberedLines(int count) {
  QStringList lines;
  lines.reserve(count);
  for (int i = 1; i <= count; ++i)
    lines << QStringLiteral("line %1 text").arg(i);
  return lines;
}

// A highlighter that never advances: every token is empty.
class TStuckHighlighter : public TSrcCustomHighlighter {
public:
  TStuckHighlighter() : TSrcCustomHighlighter(QStringLiteral("srcStuck")) {}
  TSrcHighlighterAttributes *GetDefaultAttribute(int) const override { return nullptr; }
  // Three tokens of length 0 at offset 0 mean that a painter waiting for the tokens to reach the
  // end of the line would not get there. The range is handed back unchanged, so the ranges of the
  // lines stay equal.
  TSrcRange ScanLine(QStringView, TSrcRange start, TSrcTokenList &tokens) const override {
    for (int i = 0; i < 3; ++i)
      tokens.push_back({0, 0, 0, nullptr, 0});
    return start;
  }
};

// An editor in a shown window with pinned font and colours.
struct TEditorWindow {
  // The window owns the editor through Qt's parent link, so Edit is a plain pointer that must not
  // be deleted and is valid as long as the window lives. A highlighter used by a test is declared
  // before this struct, so that it outlives the editor.
  QWidget Window;
  TSrcEdit *Edit;
  explicit TEditorWindow(QSize size = QSize(900, 400)) {
    auto *layout = new QVBoxLayout(&Window);
    layout->setContentsMargins(0, 0, 0, 0);
    Edit = new TSrcEdit(&Window);
    layout->addWidget(Edit);
    Edit->SetFont(PinnedFont());
    // The window takes the focus; the blinking caret is not what these tests look at.
    Edit->SetOptions(Edit->Options() | eoNoCaret);
    Edit->SetColor(White);
    Edit->Gutter()->SetColor(GutterGray);
    Edit->Gutter()->SetFont(PinnedFont());
    Edit->Gutter()->SetBorderStyle(gbsNone);
    Edit->SetRightEdgeColor(EdgeRed);
    Edit->SelectedColor()->SetBackground(SelBlue);
    Window.resize(size);
    Window.show();
    // Sizes such as LinesInWindow and CharsInWindow depend on the laid-out viewport, so the tests
    // start measuring after the window is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&Window));
  }
  // Grabs the viewport and not the whole control, so x = 0 is the left edge of the gutter and y =
  // 0 the top of the first row, without scroll bars or frame. The grab paints at once, which lets
  // a test use it to trigger the paint events. The fixed format makes images from two editors
  // comparable.
  QImage Render() const { return Edit->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

// Alpha is forced to opaque here and on the pixel in Share, so that just red, green and blue
// decide a match.
QRgb Rgb(TColor c) { return ColorToQColor(c).rgb() | 0xFF000000u; }

// Share of the pixels of a rectangle that have the colour.
double Share(const QImage &img, const QRect &r, TColor color) {
  const QRgb want = Rgb(color);
  int hits = 0, all = 0;
  // The right and bottom of a QRect belong to it (left + width - 1), hence the <= in both loops.
  // With < the last pixel column and row would be skipped.
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) {
      ++all;
      hits += (img.pixel(x, y) | 0xFF000000u) == want;
    }
  // An empty rectangle gives 0 and not a division by zero, so a wrongly computed area fails a
  // check for 1.0.
  return all ? double(hits) / all : 0;
}

// Records the rectangles handed to InvalidateRect.
class TRecordingEdit : public TSrcEdit {
public:
  QList<QRect> Invalidated;
  // Notes the rectangle and passes it on, so the control still repaints as usual while the test
  // watches.
  void InvalidateRect(const QRect &rect, bool erase) override {
    Invalidated << rect;
    TSrcEdit::InvalidateRect(rect, erase);
  }
};

} // namespace

class SrcEditTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void newControlHasDefaults();
  void propertiesAreClamped_data();
  void propertiesAreClamped();
  void rendersGutterNumbersBookmarkSelectionAndEdge();
  void specialCharsAndActiveLine();
  void columnSelectionPaintsRectangle();
  void specialLineSwapsSelectionColours();
  void highlighterAttachedLateScansOnce();
  void loadedLinesAreScannedAfterTheFirstScreen_data();
  void loadedLinesAreScannedAfterTheFirstScreen();
  void wrappedLinesPaintInRows();
  void caretAndHiddenSelectionFollowFocus();
  void scrollBarsFollowTheView();
  void invalidationCoversLinesOnScreen_data();
  void invalidationCoversLinesOnScreen();
  void eventsArriveInOrder();
  void statusChangeReportedOncePerLock();
  void paintTransientNests();
  void hookedHandlerCancelsCommand();
  void rescanStopsAtConvergence_data();
  void rescanStopsAtConvergence();
  void stuckHighlighterCannotHangPainting();
  void twoViewsShowOneBuffer();
  void insertedLinesOfASharedBufferAreScannedOnce_data();
  void insertedLinesOfASharedBufferAreScannedOnce();
  void sharingEndsWhenOwnerIsFreed();
  void displayPositionsFollowTabs();
  void charIndexesSurviveEdits();
  void matchingBracketSkipsStrings();
  void tokenAndCharQueries();
  void bookmarksRefuseBadNumbersAndLines();
  void deletedLinesTakeTheirMarks();
  void modifiedFalseAddsGroupBreak();
  void clipboardFormatKeepsItsName();
};

void SrcEditTest::newControlHasDefaults() {
  TSrcEdit edit;
  QCOMPARE(edit.CaretXY(), BufferCoord(1, 1));
  QCOMPARE(edit.Options(), TSrcEditorOptions(0x026C0192));
  QCOMPARE(edit.MaxUndo(), 1024);
  QCOMPARE(edit.TabWidth(), 8);
  QCOMPARE(edit.RightEdge(), 80);
  QCOMPARE(edit.RightEdgeColor(), clSilver);
  QCOMPARE(edit.MaxScrollWidth(), 1024);
  QCOMPARE(edit.SelectionMode(), smNormal);
  QVERIFY(edit.InsertMode());
  QVERIFY(!edit.ReadOnly());
  QVERIFY(edit.WantReturns());
  QVERIFY(!edit.WantTabs());
  QCOMPARE(edit.TopLine(), 1);
  QCOMPARE(edit.LeftChar(), 1);
  QVERIFY(edit.Keystrokes()->Count() > 0);
  // QFontInfo tells about the font that was really matched on this system, where QFont would just
  // repeat what was asked for.
  QVERIFY(QFontInfo(edit.Font()).fixedPitch());
  // A proportional font becomes a fixed-pitch one of the same size and style.
  QFont proportional(QStringLiteral("DejaVu Sans"), 12);
  // Bold is set so that the replacement font can be seen to keep the style as well as the size.
  proportional.setBold(true);
  edit.SetFont(proportional);
  QVERIFY(QFontInfo(edit.Font()).fixedPitch());
  QCOMPARE(edit.Font().pointSize(), 12);
  QVERIFY(edit.Font().bold());
  QCOMPARE(edit.CharWidth(), QFontMetrics(edit.Font()).horizontalAdvance(QLatin1Char('M')));
}

void SrcEditTest::propertiesAreClamped_data() {
  QTest::addColumn<QString>("property");
  QTest::addColumn<int>("value");
  QTest::addColumn<int>("expected");
  QTest::newRow("tab 0") << "TabWidth" << 0 << 1;
  QTest::newRow("tab 300") << "TabWidth" << 300 << 256;
  QTest::newRow("scroll width 0") << "MaxScrollWidth" << 0 << 1;
  // A negative undo limit is dropped, not clamped: the default of 1024 stays, where the other two
  // properties move to the nearest allowed value.
  QTest::newRow("undo negative ignored") << "MaxUndo" << -5 << 1024;
}

void SrcEditTest::propertiesAreClamped() {
  QFETCH(QString, property);
  QFETCH(int, value);
  QFETCH(int, expected);
  TSrcEdit edit;
  if (property == "TabWidth") {
    edit.SetTabWidth(value);
    QCOMPARE(edit.TabWidth(), expected);
    // The buffer keeps a tab width of its own, and it must follow the clamped value of the editor.
    // If the two differed, columns computed from the buffer would not fit those of the editor.
    QCOMPARE(edit.Lines()->TabWidth(), expected);
  } else if (property == "MaxScrollWidth") {
    edit.SetMaxScrollWidth(value);
    QCOMPARE(edit.MaxScrollWidth(), expected);
  } else {
    edit.SetMaxUndo(value);
    QCOMPARE(edit.MaxUndo(), expected);
  }
}

void SrcEditTest::rendersGutterNumbersBookmarkSelectionAndEdge() {
  TEditorWindow w;
  TSrcEdit *e = w.Edit;
  e->Gutter()->SetShowLineNumbers(true);
  e->Gutter()->SetAutoSize(true);
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("ten-thousand.txt"));
  {
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The line ends stand between the lines and not after the last one, so the file loads as
    // exactly 10000 lines with no empty line at the end.
    f.write(NumberedLines(10000).join(QStringLiteral("\r\n")).toUtf8());
  }
  QString error;
  QVERIFY2(e->Lines()->LoadFromFile(file, TSrcTextEncoding::Utf8, &error), qPrintable(error));
  QCOMPARE(e->Lines()->Count(), 10000);
  e->SetBookMark(3, 1, 2);
  e->SetCaretAndSelection(BufferCoord(5, 3), BufferCoord(2, 3), BufferCoord(5, 3));
  QCOMPARE(e->SelText(), QStringLiteral("ine"));
  QCoreApplication::processEvents();

  const QFontMetrics fm(PinnedFont());
  const int cw = e->CharWidth();
  const int lh = e->LineHeight();
  QCOMPARE(cw, fm.horizontalAdvance(QLatin1Char('M')));
  QVERIFY(lh >= fm.height() - 1);
  // Five digits for 10,000 lines: left offset, digits, right offset and 2.
  QCOMPARE(e->GutterWidth(), e->Gutter()->LeftOffset() + e->Gutter()->RightOffset() + 5 * cw + 2);
  QCOMPARE(e->LinesInWindow(), e->viewport()->height() / lh);
  const int gw = e->GutterWidth();
  // Text starts two pixels right of the gutter, so column n begins at text + (n - 1) * cw. The
  // rectangles below are built on this.
  const int text = gw + 2; // x of column 1

  const QImage img = w.Render();
  // Gutter colour left of the numbers, text background right of the gutter.
  QCOMPARE(Share(img, QRect(0, 2 * lh, 10, 4 * lh), GutterGray), 1.0);
  QCOMPARE(Share(img, QRect(gw, 5 * lh, 2, lh), White), 1.0);
  // The number "1" fills only the last digit cell of row 1, right-aligned.
  const int digitRight = gw - e->Gutter()->RightOffset() - 2;
  // How many pixels a digit covers depends on the font rendering, so the check just asks that
  // something was drawn in the cell. The four cells left of it must be pure gutter colour, which
  // proves the right alignment.
  QVERIFY(Share(img, QRect(digitRight - cw, 0, cw, lh), GutterGray) < 1.0);
  QCOMPARE(Share(img, QRect(digitRight - 5 * cw, 0, 4 * cw, lh), GutterGray), 1.0);
  // Row 10 shows "10": two digit cells.
  QVERIFY(Share(img, QRect(digitRight - 2 * cw, 9 * lh, cw, lh), GutterGray) < 1.0);
  QCOMPARE(Share(img, QRect(digitRight - 5 * cw, 9 * lh, 3 * cw, lh), GutterGray), 1.0);
  // The bookmark glyph sits at the left margin of row 2 and nowhere on row 1.
  const int left = e->BookMarkOptions()->LeftMargin();
  QVERIFY(Share(img, QRect(left, lh, 10, lh), GutterGray) < 0.9);
  QCOMPARE(Share(img, QRect(left, 0, 10, lh), GutterGray), 1.0);
  // The selection covers columns 2..4 of row 3, not column 1 or 5.
  const QRect selCells(text + cw, 2 * lh, 3 * cw, lh);
  // The glyphs cover part of the selection colour, so the share stays below 1. The cells on both
  // sides must have none of it, which fixes the borders to the column.
  QVERIFY(Share(img, selCells, SelBlue) > 0.6);
  QCOMPARE(Share(img, QRect(text, 2 * lh, cw, lh), SelBlue), 0.0);
  QCOMPARE(Share(img, QRect(text + 4 * cw, 2 * lh, cw, lh), SelBlue), 0.0);
  // The right edge is the first pixel column after column 80, on every row.
  const int edge = text + 80 * cw;
  QCOMPARE(Share(img, QRect(edge, 0, 1, img.height()), EdgeRed), 1.0);
  QCOMPARE(Share(img, QRect(edge - 1, 0, 1, img.height()), EdgeRed), 0.0);

  // At the end of the file: the last line's number and the edge below it.
  e->SetTopLine(10000);
  // The top line is held so that the last line sits on the last full row: with 20 rows in the
  // window it would be 10000 - 20 + 1 = 9981.
  QCOMPARE(e->TopLine(), 10000 - e->LinesInWindow() + 1);
  const QImage end = w.Render();
  const int lastRow = 10000 - e->TopLine();
  // The cell checked is the leftmost of five, which is filled just when the number has all five
  // digits, as 10000 does.
  QVERIFY(Share(end, QRect(digitRight - 5 * cw, lastRow * lh, cw, lh), GutterGray) < 1.0);
  QCOMPARE(Share(end, QRect(edge, 0, 1, end.height()), EdgeRed), 1.0);
}

void SrcEditTest::specialCharsAndActiveLine() {
  TEditorWindow w;
  TSrcEdit *e = w.Edit;
  // The right edge is switched off, because its line would cut through the areas whose colour
  // shares are measured.
  e->SetRightEdge(0);
  e->SetTabWidth(4);
  e->SetOptions(e->Options() | eoShowSpecialChars);
  e->SetActiveLineColor(ActiveGreen);
  e->Lines()->AddStrings({QStringLiteral("\tx"), QStringLiteral("a b")});
  e->SetCaretXY(BufferCoord(1, 2));
  const int cw = e->CharWidth(), lh = e->LineHeight();
  const int text = e->GutterWidth() + 2;
  const QImage img = w.Render();
  // Tab of width 4 at column 1: the guillemet in column 2 (centre of the span), blanks beside it.
  QCOMPARE(Share(img, QRect(text, 0, cw, lh), White), 1.0);
  // The tab spans columns 1 to 4, so x stands in column 5 and the pilcrow in column 6. The cells
  // before and after each sign must be plain background.
  QVERIFY(Share(img, QRect(text + cw, 0, cw, lh), White) < 1.0);
  QCOMPARE(Share(img, QRect(text + 3 * cw, 0, cw, lh), White), 1.0);
  // Pilcrow after "\tx" (column 6), nothing after it.
  QVERIFY(Share(img, QRect(text + 5 * cw, 0, cw, lh), White) < 1.0);
  QCOMPARE(Share(img, QRect(text + 6 * cw, 0, 4 * cw, lh), White), 1.0);
  // The caret line has the active colour in its blanks and past its end, the line above not.
  QVERIFY(Share(img, QRect(text + 5 * cw, lh, 10 * cw, lh), ActiveGreen) > 0.9);
  QCOMPARE(Share(img, QRect(text + 7 * cw, 0, 10 * cw, lh), ActiveGreen), 0.0);
  // The middle dot of the space in "a b" (column 2 of row 2) is drawn.
  QVERIFY(Share(img, QRect(text + cw, lh, cw, lh), ActiveGreen) < 1.0);
}

void SrcEditTest::columnSelectionPaintsRectangle() {
  TEditorWindow w;
  TSrcEdit *e = w.Edit;
  e->SetRightEdge(0);
  e->Lines()->AddStrings({QStringLiteral("abcdef"), QStringLiteral("ab"), QStringLiteral("abcdef")});
  e->SetSelectionMode(smColumn);
  e->SetCaretAndSelection(BufferCoord(5, 3), BufferCoord(2, 1), BufferCoord(5, 3));
  const int cw = e->CharWidth(), lh = e->LineHeight();
  const int text = e->GutterWidth() + 2;
  const QImage img = w.Render();
  for (int row = 0; row < 3; ++row) {
    QVERIFY(Share(img, QRect(text + cw, row * lh, 3 * cw, lh), SelBlue) > 0.6);
    QCOMPARE(Share(img, QRect(text, row * lh, cw, lh), SelBlue), 0.0);
    QCOMPARE(Share(img, QRect(text + 4 * cw, row * lh, cw, lh), SelBlue), 0.0);
  }
  // Normal mode: the middle row is selected to the right end, the first from its start column.
  e->SetSelectionMode(smNormal);
  e->SetCaretAndSelection(BufferCoord(3, 3), BufferCoord(4, 1), BufferCoord(3, 3));
  const QImage n = w.Render();
  QCOMPARE(Share(n, QRect(text, 0, 3 * cw, lh), SelBlue), 0.0);
  // Columns 11 to 15 lie past the text, so no glyph covers the selection there and almost the
  // whole area must have its colour. It is filled because the selection runs on across the line
  // end.
  QVERIFY(Share(n, QRect(text + 10 * cw, 0, 5 * cw, lh), SelBlue) > 0.99);
  QVERIFY(Share(n, QRect(text + 10 * cw, lh, 5 * cw, lh), SelBlue) > 0.99);
  // The selection ends before column 3 of the last line, so from that column on nothing may be
  // coloured.
  QCOMPARE(Share(n, QRect(text + 2 * cw, 2 * lh, 5 * cw, lh), SelBlue), 0.0);
}

void SrcEditTest::wrappedLinesPaintInRows() {
  TEditorWindow w(QSize(400, 300));
  TSrcEdit *e = w.Edit;
  e->SetRightEdge(0);
  e->Gutter()->SetShowLineNumbers(true);
  e->Lines()->AddStrings({QString(100, u'a'), QStringLiteral("b")});
  e->SetWordWrap(true);
  const int cw = e->CharWidth(), lh = e->LineHeight();
  const int chars = e->CharsInWindow();
  QVERIFY(chars > 10 && chars < 100);
  // Division rounded up: with 40 characters in the window, (100 + 39) / 40 gives 3 rows. The run
  // of 'a' has no place to break, so each row but the last is filled to the full width. The
  // following "b" adds one row.
  const int rows = (100 + chars - 1) / chars;
  QCOMPARE(e->DisplayLineCount(), rows + 1);
  QCOMPARE(e->LineToRow(2), rows + 1);
  // The first character that no longer fits on row 1 opens row 2.
  QCOMPARE(e->BufferToDisplayPos(BufferCoord(chars + 1, 1)).Row, 2);
  const int text = e->GutterWidth() + 2;
  const QImage img = w.Render();
  // Every row of line 1 carries text from column 1; line 2 ("b") starts on the row after them.
  for (int r = 0; r < rows; ++r)
    QVERIFY(Share(img, QRect(text, r * lh, cw, lh), White) < 1.0);
  QVERIFY(Share(img, QRect(text, rows * lh, cw, lh), White) < 1.0);
  QCOMPARE(Share(img, QRect(text + 2 * cw, rows * lh, 5 * cw, lh), White), 1.0);
  // Only the first row of a line has a number; the continuation rows show the wrap glyph or nothing.
  const int digitRight = e->GutterWidth() - e->Gutter()->RightOffset() - 2;
  QVERIFY(Share(img, QRect(digitRight - cw, 0, cw, lh), GutterGray) < 1.0);
  QVERIFY(Share(img, QRect(digitRight - cw, rows * lh, cw, lh), GutterGray) < 1.0);
  // On a continuation row the strip left of the place for the wrap glyph must be empty, so no line
  // number may show there. The glyph's own width and a few pixels are left out of the area, since
  // it may or may not be drawn.
  QCOMPARE(Share(img, QRect(0, lh, e->GutterWidth() - e->Gutter()->RightOffset() - 2 - e->WordWrapGlyph()->Width() - 2,
                            lh), GutterGray), 1.0);
}

void SrcEditTest::caretAndHiddenSelectionFollowFocus() {
  QApplication::setCursorFlashTime(0); // a steady caret
  TEditorWindow w;
  TSrcEdit *e = w.Edit;
  e->SetRightEdge(0);
  // TEditorWindow switches the caret off for the other tests, so it has to be allowed again here.
  e->SetOptions(e->Options() & ~eoNoCaret);
  e->SetHideSelection(true);
  // The first line is all blanks, so a caret placed on it stands on plain background and no glyph
  // can be taken for it.
  e->Lines()->AddStrings({QStringLiteral("    "), QStringLiteral("abcdef")});
  e->SetCaretAndSelection(BufferCoord(3, 2), BufferCoord(1, 2), BufferCoord(3, 2));
  e->SetFocus();
  // The focus change arrives through the event loop, so the test waits for it before it renders.
  QTRY_VERIFY(e->hasFocus());
  const int cw = e->CharWidth(), lh = e->LineHeight();
  const int text = e->GutterWidth() + 2;
  const QImage focused = w.Render();
  QVERIFY(Share(focused, QRect(text, lh, 2 * cw, lh), SelBlue) > 0.6);
  // The caret stands at char 3 of line 2: its two pixels left of the cell differ from the text there.
  e->SetCaretXY(BufferCoord(3, 1));
  QCoreApplication::processEvents();
  const QImage caret = w.Render();
  // Column 3 begins at text + 2 * cw, and the two pixels checked lie on both sides of that border.
  // One row of pixels is left out at the top and bottom. The same area two columns further on must
  // be plain background.
  QVERIFY(Share(caret, QRect(text + 2 * cw - 1, 1, 2, lh - 2), White) < 0.5);
  QCOMPARE(Share(caret, QRect(text + 4 * cw, 1, 2, lh - 2), White), 1.0);
  // Without the focus: no caret, and the hidden selection is not painted.
  e->SetCaretAndSelection(BufferCoord(3, 2), BufferCoord(1, 2), BufferCoord(3, 2));
  e->clearFocus();
  QTRY_VERIFY(!e->hasFocus());
  const QImage unfocused = w.Render();
  QCOMPARE(Share(unfocused, QRect(text, lh, 2 * cw, lh), SelBlue), 0.0);
  QCOMPARE(Share(unfocused, QRect(text + 2 * cw - 1, 1, 2, lh - 2), White), 1.0);
}

void SrcEditTest::scrollBarsFollowTheView() {
  TEditorWindow w(QSize(600, 300));
  TSrcEdit *e = w.Edit;
  e->Lines()->AddStrings(NumberedLines(1000));
  QScrollBar *v = e->verticalScrollBar();
  const int rows = e->LinesInWindow();
  QVERIFY(rows > 5);
  QCOMPARE(v->minimum(), 1);
  QCOMPARE(v->maximum(), 1000 - rows + 1);
  QCOMPARE(v->pageStep(), rows);
  e->SetTopLine(500);
  QCOMPARE(v->value(), 500);
  e->SetTopLine(5000);
  QCOMPARE(e->TopLine(), 1000 - rows + 1);
  e->SetOptions(e->Options() | eoScrollPastEof);
  e->SetTopLine(5000);
  // When scrolling past the end is allowed, the last line itself may become the top line, and the
  // maximum of the bar grows with it.
  QCOMPARE(e->TopLine(), 1000);
  QCOMPARE(v->maximum(), 1000);
  // Without scrolling past the line ends the first column stops where the longest line fits.
  e->SetOptions(e->Options() & ~eoScrollPastEol);
  e->SetLeftChar(500);
  QCOMPARE(e->LeftChar(), 1);
  e->Lines()->Put(0, QString(300, u'x'));
  e->SetLeftChar(500);
  QCOMPARE(e->LeftChar(), 300 - e->CharsInWindow() + 1);
  QCOMPARE(e->horizontalScrollBar()->value(), e->LeftChar());
  // Bars that have nothing to scroll go away with eoHideShowScrollbars.
  e->SetOptions(e->Options() | eoHideShowScrollbars);
  e->Lines()->Clear();
  e->Lines()->AddStrings({QStringLiteral("short")});
  QTRY_VERIFY(!v->isVisible());
  QVERIFY(!e->horizontalScrollBar()->isVisible());
  // A hidden horizontal bar leaves its height to the viewport, so the number of rows must be
  // worked out again after it goes.
  QCOMPARE(e->LinesInWindow(), e->viewport()->height() / e->LineHeight());
}

void SrcEditTest::specialLineSwapsSelectionColours() {
  TEditorWindow w;
  TSrcEdit *e = w.Edit;
  e->SetRightEdge(0);
  e->Lines()->AddStrings({QStringLiteral("abcdef"), QStringLiteral("abcdef")});
  e->OnSpecialLineColors = [](TCustomSrcEdit *, int line, bool &special, TColor &fg, TColor &bg) {
    if (line == 2) {
      special = true;
      fg = EdgeRed;
      bg = ActiveGreen;
    }
  };
  e->SetCaretAndSelection(BufferCoord(4, 2), BufferCoord(2, 1), BufferCoord(4, 2));
  const int cw = e->CharWidth(), lh = e->LineHeight();
  const int text = e->GutterWidth() + 2;
  const QImage img = w.Render();
  // Line 1: ordinary selection colours; line 2: the special colours, exchanged inside the selection.
  QVERIFY(Share(img, QRect(text + 2 * cw, 0, 3 * cw, lh), SelBlue) > 0.6);
  QVERIFY(Share(img, QRect(text, lh, 3 * cw, lh), EdgeRed) > 0.6);
  QVERIFY(Share(img, QRect(text + 4 * cw, lh, 10 * cw, lh), ActiveGreen) > 0.6);
}

// A file's worth of lines coming in at the end is not scanned whole before the first screen: ranges are
// there when asked for, the rest come in slices, and they end as a full scan's, edits made meanwhile included.
void SrcEditTest::loadedLinesAreScannedAfterTheFirstScreen_data() {
  // The line to edit counts from 1, and 0 stands for no edit.
  QTest::addColumn<int>("editLine");
  QTest::addColumn<QString>("text");
  QTest::newRow("no edit") << 0 << QString();
  QTest::newRow("comment closed near the top") << 30 << "*/";
  // The edit lies far behind the part scanned at first, and its comment is never closed, so the
  // lines from 70000 to the end must take the comment range.
  QTest::newRow("comment opened past the first slice") << 70000 << "y /* open";
  QTest::newRow("last line") << 100000 << "z = 1;";
}

void SrcEditTest::loadedLinesAreScannedAfterTheFirstScreen() {
  QFETCH(int, editLine);
  QFETCH(QString, text);
  TSrcTestHighlighter hl;
  TSrcEdit e;
  e.SetHighlighter(&hl);
  QStringList lines = NumberedLines(100000);
  lines[20] = QStringLiteral("a /* open");
  lines[40000] = QStringLiteral("b */ closed");
  e.ResetScannedLineCount();
  e.Lines()->AddStrings(lines);
  // Loading scans just a small part of the 100000 lines at once. The counter was reset before the
  // lines went in, so it measures the load alone.
  QVERIFY(e.ScannedLineCount() < 1000);
  QVERIFY(e.RangeScanPending());
  QString token;
  TSrcHighlighterAttributes *attr = nullptr;
  QVERIFY(e.GetHighlighterAttriAtRowCol(BufferCoord(1, 30000), token, attr));
  QCOMPARE(attr, hl.GetDefaultAttribute(TSrcTestHighlighter::tkComment));
  if (editLine > 0)
    e.Lines()->Put(editLine - 1, text);
  // The wait runs the event loop, in which the remaining slices are scanned.
  QTRY_VERIFY(!e.RangeScanPending());
  TSrcRange range = hl.InitialRange();
  int wrong = 0;
  for (int i = 0; i < e.Lines()->Count(); ++i) {
    range = hl.ScanLineRange(e.Lines()->Get(i), range);
    // Each stored range is compared with one carried from line to line by a plain scan. Mismatches
    // are counted and checked once at the end, which avoids 100000 separate test checks.
    wrong += e.Lines()->Ranges(i) != range;
  }
  QCOMPARE(wrong, 0);
}

void SrcEditTest::highlighterAttachedLateScansOnce() {
  TSrcTestHighlighter hl;
  TSrcEdit e;
  e.Lines()->AddStrings(NumberedLines(3000));
  e.Lines()->Put(10, QStringLiteral("/* open"));
  e.SetHighlighter(&hl);
  QCOMPARE(int(e.ScannedLineCount()), 3000);
  QCOMPARE(e.Lines()->Ranges(2999), TSrcRange(1));
  QString token;
  TSrcHighlighterAttributes *attr = nullptr;
  QVERIFY(e.GetHighlighterAttriAtRowCol(BufferCoord(1, 3000), token, attr));
  QCOMPARE(attr, hl.GetDefaultAttribute(TSrcTestHighlighter::tkComment));
  // A change of the highlighter's rules rescans; a colour change only repaints.
  e.ResetScannedLineCount();
  // Colours do not affect where tokens or ranges lie, so the counter must stay at 0 after this
  // change.
  hl.GetDefaultAttribute(TSrcTestHighlighter::tkComment)->SetForeground(clRed);
  QCOMPARE(int(e.ScannedLineCount()), 0);
  e.SetHighlighter(nullptr);
  QVERIFY(!e.GetHighlighterAttriAtRowCol(BufferCoord(1, 3000), token, attr));
}

void SrcEditTest::invalidationCoversLinesOnScreen_data() {
  QTest::addColumn<bool>("gutter");
  QTest::addColumn<int>("firstLine");
  QTest::addColumn<int>("lastLine");
  QTest::addColumn<int>("firstRow"); // 0: nothing invalidated, -1: the whole height
  QTest::addColumn<int>("lastRow");  // -1: the last row on screen
  // The view shows 100 lines from line 11 on.
  for (const bool gutter : {false, true}) {
    const QByteArray side = gutter ? "gutter " : "text ";
    QTest::newRow(side + "one line") << gutter << 12 << 12 << 12 << 12;
    QTest::newRow(side + "either order") << gutter << 14 << 12 << 12 << 14;
    QTest::newRow(side + "cut at the top") << gutter << 3 << 12 << 11 << 12;
    QTest::newRow(side + "cut at the bottom") << gutter << 20 << 60 << 20 << -1;
    // The range ends past the 100 lines that exist and is cut to the last row on screen, as for a
    // range ending below the view.
    QTest::newRow(side + "through the last line") << gutter << 20 << 500 << 20 << -1;
    QTest::newRow(side + "above the view") << gutter << 3 << 5 << 0 << 0;
    QTest::newRow(side + "below the view") << gutter << 80 << 90 << 0 << 0;
    QTest::newRow(side + "line 0 is line 1") << gutter << 0 << -5 << 0 << 0;
    QTest::newRow(side + "all lines") << gutter << -1 << -1 << -1 << -1;
  }
}

void SrcEditTest::invalidationCoversLinesOnScreen() {
  QFETCH(bool, gutter);
  QFETCH(int, firstLine);
  QFETCH(int, lastLine);
  QFETCH(int, firstRow);
  QFETCH(int, lastRow);
  TRecordingEdit e;
  e.SetFont(PinnedFont());
  e.resize(600, 300);
  e.show();
  QVERIFY(QTest::qWaitForWindowExposed(&e));
  e.Lines()->AddStrings(NumberedLines(100));
  e.SetTopLine(11);
  QCOMPARE(e.TopLine(), 11);
  QVERIFY(e.GutterWidth() > 0 && e.LinesInWindow() > 5);
  // Adding the lines and scrolling invalidate areas of their own, so the record is emptied right
  // before the call under test.
  e.Invalidated.clear();
  if (gutter)
    e.InvalidateGutterLines(firstLine, lastLine);
  else
    e.InvalidateLines(firstLine, lastLine);
  // Gutter and text are invalidated separately: the gutter strip starts at 0, the text area at the
  // gutter's right border and takes the rest of the viewport.
  const int left = gutter ? 0 : e.GutterWidth();
  const int width = gutter ? e.GutterWidth() : e.viewport()->width() - e.GutterWidth();
  QList<QRect> expected;
  if (firstRow == -1) {
    expected << QRect(left, 0, width, e.viewport()->height());
  } else if (firstRow > 0) {
    if (lastRow == -1)
      lastRow = 11 + e.LinesInWindow();
    expected << QRect(left, (firstRow - 11) * e.LineHeight(), width, (lastRow - firstRow + 1) * e.LineHeight());
  }
  QCOMPARE(e.Invalidated, expected);
}

void SrcEditTest::eventsArriveInOrder() {
  // The log outlives the window: closing it reports the focus loss as a command.
  QStringList log;
  TEditorWindow w;
  TSrcEdit *e = w.Edit;
  e->Gutter()->SetShowLineNumbers(true);
  e->Lines()->AddStrings({QStringLiteral("one"), QStringLiteral("two")});
  e->OnProcessCommand = [&](TCustomSrcEdit *, TSrcEditorCommand &c, QChar &, void *) {
    log << QStringLiteral("process %1").arg(c);
  };
  // The address of the log serves as the handler's key, and &w is the data pointer that must come
  // back unchanged on each call.
  e->RegisterCommandHandler(&log, [&](TCustomSrcEdit *, bool after, bool &, TSrcEditorCommand &c, QChar &, void *,
                                      void *data) {
    QCOMPARE(data, static_cast<void *>(&w));
    log << QStringLiteral("hook %1 %2").arg(after ? "after" : "before").arg(c);
  }, &w);
  e->OnCommandProcessed = [&](TCustomSrcEdit *, TSrcEditorCommand &c, QChar &, void *) {
    log << QStringLiteral("processed %1").arg(c);
  };
  e->OnStatusChange = [&](TCustomSrcEdit *, TSrcStatusChanges) { log << QStringLiteral("status"); };
  e->CommandProcessor(ecRight, QChar(), nullptr);
  // The order is part of the contract: the event may still change the command, the hooks enclose
  // its execution, the status change falls between them, and the processed event comes last.
  // ecRight has the number 2.
  QCOMPARE(log, QStringList({"process 2", "hook before 2", "status", "hook after 2", "processed 2"}));

  // A cancelled command still reports itself processed, as ecNone, without hooks.
  log.clear();
  e->OnProcessCommand = [&](TCustomSrcEdit *, TSrcEditorCommand &c, QChar &, void *) { c = ecNone; };
  e->CommandProcessor(ecRight, QChar(), nullptr);
  // Setting the command to ecNone in the first event stops it before the hooks. The caret
  // therefore stays in column 2, where the earlier command left it.
  QCOMPARE(log, QStringList({"processed 0"}));
  QCOMPARE(e->CaretX(), 2);

  // Program commands go to OnProcessUserCommand instead.
  log.clear();
  e->OnProcessUserCommand = [&](TCustomSrcEdit *, TSrcEditorCommand &c, QChar &, void *) {
    log << QStringLiteral("user %1").arg(c);
  };
  e->CommandProcessor(ecUserFirst, QChar(), nullptr);
  // OnProcessCommand still holds the handler that turns commands into ecNone. That 1001 comes
  // through unchanged shows that it is not asked about program commands. There is no status entry,
  // since nothing in the editor changed.
  QCOMPARE(log, QStringList({"user 1001", "hook before 1001", "hook after 1001", "processed 1001"}));

  // Painting: gutter texts and gutter paints, then line colours, then OnPaint and the transient.
  log.clear();
  e->OnGutterGetText = [&](TCustomSrcEdit *, int line, QString &) { log << QStringLiteral("gutter text %1").arg(line); };
  e->OnGutterPaint = [&](TCustomSrcEdit *, int line, int, int) { log << QStringLiteral("gutter paint %1").arg(line); };
  e->OnSpecialLineColors = [&](TCustomSrcEdit *, int line, bool &, TColor &, TColor &) {
    log << QStringLiteral("colors %1").arg(line);
  };
  e->OnPaint = [&](TCustomSrcEdit *, QPainter *p) { log << (p ? "paint" : "paint without painter"); };
  e->OnPaintTransient = [&](TCustomSrcEdit *, QPainter *p, TTransientType t) {
    log << QStringLiteral("transient %1 %2").arg(int(t)).arg(p ? "painter" : "none");
  };
  w.Render();
  // The gutter texts of all rows are fetched before the first gutter paint, and the line colours
  // are asked for after the gutter is done. A handler must not count on text and paint of one line
  // following each other.
  QCOMPARE(log, QStringList({"gutter text 1", "gutter text 2", "gutter paint 1", "gutter paint 2", "colors 1",
                             "colors 2", "paint", "transient 1 painter"}));

  // Marks: placing asks first, clearing tells before the mark goes; lines deleted report after the marks moved.
  log.clear();
  e->OnPlaceBookmark = [&](TCustomSrcEdit *, TSrcEditMark *&m) { log << QStringLiteral("place %1").arg(m->Line()); };
  e->OnClearBookmark = [&](TCustomSrcEdit *ed, TSrcEditMark *&m) {
    log << QStringLiteral("clear %1 %2").arg(m->Line()).arg(ed->MarkList()->Contains(m) ? "listed" : "gone");
  };
  e->OnLinesChanged = [&](TCustomSrcEdit *ed) { log << QStringLiteral("lines changed %1").arg(ed->MarkList()->Count()); };
  e->SetBookMark(1, 1, 2);
  e->SetBookMark(1, 1, 1);
  // The deleted line takes the mark with it without a clear event. When OnLinesChanged runs, the
  // list is already up to date and empty.
  e->DoLinesDeleted(1, 1);
  QCOMPARE(log, QStringList({"place 2", "place 1", "clear 2 listed", "lines changed 0"}));

  // Undo entries report a change once their block closes.
  log.clear();
  e->OnChange = [&](TCustomSrcEdit *) { log << QStringLiteral("change"); };
  e->OnStatusChange = nullptr;
  e->BeginUndoBlock();
  e->UndoList()->AddChange(urInsert, BufferCoord(1, 1), BufferCoord(2, 1), QString(), smNormal);
  e->UndoList()->AddChange(urInsert, BufferCoord(2, 1), BufferCoord(3, 1), QString(), smNormal);
  // Two entries have been added, but the block is still open and the change is held back. Closing
  // it reports one change for both.
  QVERIFY(log.isEmpty());
  e->EndUndoBlock();
  QCOMPARE(log, QStringList({"change"}));
}

void SrcEditTest::statusChangeReportedOncePerLock() {
  TSrcEdit e;
  e.Lines()->AddStrings({QStringLiteral("abc"), QStringLiteral("def")});
  QList<TSrcStatusChanges> seen;
  e.OnStatusChange = [&](TCustomSrcEdit *, TSrcStatusChanges c) { seen << c; };
  e.BeginUpdate();
  e.SetInsertMode(false);
  e.SetReadOnly(true);
  e.SetCaretXY(BufferCoord(2, 2));
  QVERIFY(seen.isEmpty());
  e.EndUpdate();
  QCOMPARE(seen.size(), 1);
  // The flags collected during the lock arrive together in one call. The mask leaves room for
  // others that the same actions may set.
  QCOMPARE(seen[0] & (scInsertMode | scReadOnly | scCaretX | scCaretY),
           TSrcStatusChanges(scInsertMode | scReadOnly | scCaretX | scCaretY));
  seen.clear();
  e.SetReadOnly(false);
  // Outside a lock the change is reported at once, and with nothing but its own flag.
  QCOMPARE(seen, QList<TSrcStatusChanges>({scReadOnly}));
}

void SrcEditTest::paintTransientNests() {
  TSrcEdit e;
  QList<int> fired;
  e.OnPaintTransient = [&](TCustomSrcEdit *, QPainter *, TTransientType t) { fired << int(t); };
  e.DoOnPaintTransientEx(ttBefore, true);
  // The calls nest by depth: the first ttBefore goes from 0 to 1 and fires, the second is silent.
  // Of the two ttAfter calls below, just the one that returns to 0 fires. An unequal number of
  // calls would leave the event locked.
  e.DoOnPaintTransientEx(ttBefore, true);
  e.DoOnPaintTransient(ttAfter); // inside the lock: silent
  e.DoOnPaintTransientEx(ttAfter, true);
  e.DoOnPaintTransientEx(ttAfter, true);
  QCOMPARE(fired, QList<int>({ttBefore, ttAfter}));
}

void SrcEditTest::hookedHandlerCancelsCommand() {
  TSrcEdit e;
  e.Lines()->AddStrings({QStringLiteral("abc")});
  int calls = 0;
  // Just the addresses of these two variables matter: they are the keys under which the handlers
  // are registered and removed.
  const int first = 1, second = 2;
  e.RegisterCommandHandler(&first, [&](TCustomSrcEdit *, bool after, bool &handled, TSrcEditorCommand &, QChar &,
                                       void *, void *) {
    // The verdict is given in the call before execution, as the later call comes too late to stop
    // the command.
    if (!after)
      handled = true;
  });
  // A second registration of the same handler is ignored.
  e.RegisterCommandHandler(&first, [&](TCustomSrcEdit *, bool, bool &, TSrcEditorCommand &, QChar &, void *, void *) {
    ++calls;
  });
  e.RegisterCommandHandler(&second, [&](TCustomSrcEdit *, bool, bool &handled, TSrcEditorCommand &, QChar &, void *,
                                        void *) {
    ++calls;
    handled = false; // cannot undo the first handler's verdict
  });
  TSrcEditorCommand processed = ecLeft;
  e.OnCommandProcessed = [&](TCustomSrcEdit *, TSrcEditorCommand &c, QChar &, void *) { processed = c; };
  e.CommandProcessor(ecRight, QChar(), nullptr);
  QCOMPARE(processed, ecNone);
  QCOMPARE(e.CaretX(), 1);
  // The single call is the second handler's before the command. The ignored registration is never
  // run, and a cancelled command has no round of calls after it.
  QCOMPARE(calls, 1);
  e.UnregisterCommandHandler(&first);
  e.CommandProcessor(ecRight, QChar(), nullptr);
  // With the cancelling handler gone the same command moves the caret, so the earlier stop came
  // from it alone.
  QCOMPARE(e.CaretX(), 2);
}

void SrcEditTest::rescanStopsAtConvergence_data() {
  QTest::addColumn<int>("line");
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("rescanned");
  // Lines 1..1000 are "a = b;", line 500 is "c */ d" (closes a comment if one is open).
  QTest::newRow("plain edit") << 10 << "x = y;" << 1;
  QTest::newRow("comment opened, closed on 500") << 10 << "x /* y" << 491;
  QTest::newRow("string opened, never closed") << 600 << "x = \"y" << 401;
}

void SrcEditTest::rescanStopsAtConvergence() {
  QFETCH(int, line);
  QFETCH(QString, text);
  QFETCH(int, rescanned);
  TSrcTestHighlighter hl;
  TSrcEdit e;
  e.SetHighlighter(&hl);
  QStringList lines;
  for (int i = 1; i <= 1000; ++i)
    lines << (i == 500 ? QStringLiteral("c */ d") : QStringLiteral("a = b;"));
  e.Lines()->AddStrings(lines);
  // The lines must be fully scanned before the counter is reset. Otherwise work left over from
  // loading would be counted as part of the edit.
  QVERIFY(e.ScannedLineCount() >= 1000);
  e.ResetScannedLineCount();
  e.Lines()->Put(line - 1, text);
  QCOMPARE(int(e.ScannedLineCount()), rescanned);
  // The stored ranges equal a full scan's.
  TSrcRange range = hl.InitialRange();
  for (int i = 0; i < e.Lines()->Count(); ++i) {
    range = hl.ScanLineRange(e.Lines()->Get(i), range);
    QCOMPARE(e.Lines()->Ranges(i), range);
  }
}

void SrcEditTest::stuckHighlighterCannotHangPainting() {
  TStuckHighlighter hl;
  TEditorWindow w;
  w.Edit->Lines()->AddStrings(NumberedLines(50));
  w.Edit->SetHighlighter(&hl);
  const QImage img = w.Render();
  QVERIFY(!img.isNull());
  // The rows are filled with the background instead.
  const int text = w.Edit->GutterWidth() + 2;
  // Ten columns on three rows that hold text must be plain white: with empty tokens nothing is
  // drawn, but the background still has to be painted.
  QCOMPARE(Share(img, QRect(text, 0, 10 * w.Edit->CharWidth(), 3 * w.Edit->LineHeight()), White), 1.0);
}

void SrcEditTest::twoViewsShowOneBuffer() {
  // The highlighter outlives the views that show it.
  TSrcTestHighlighter hl;
  // Both windows have the same size, since the images are compared pixel by pixel.
  TEditorWindow a(QSize(500, 300)), b(QSize(500, 300));
  a.Edit->SetHighlighter(&hl);
  b.Edit->SetHighlighter(&hl);
  // Only one window has the focus: keep the caret out of the comparison.
  a.Edit->SetOptions(a.Edit->Options() | eoNoCaret);
  b.Edit->SetOptions(b.Edit->Options() | eoNoCaret);
  a.Edit->Lines()->AddStrings(NumberedLines(200));
  b.Edit->SetLinesPointer(a.Edit);
  QCOMPARE(b.Edit->Lines(), a.Edit->Lines());
  QCOMPARE(b.Edit->UndoList(), a.Edit->UndoList());
  QCOMPARE(b.Edit->RedoList(), a.Edit->RedoList());
  QCOMPARE(a.Render(), b.Render());

  // An edit in either view shows in both, highlighting included.
  const QImage before = a.Render();
  a.Edit->Lines()->Put(0, QStringLiteral("/* opened here"));
  QCoreApplication::processEvents();
  const QImage afterA = a.Render();
  QVERIFY(afterA != before);
  // The edit went through the first view, so the second one must have been told to repaint and
  // must use the new ranges too.
  QCOMPARE(b.Render(), afterA);
  // The comment runs on in both views: row 5 is drawn in the comment colour now.
  const int lh = a.Edit->LineHeight();
  const QRect row5(a.Edit->GutterWidth() + 2, 4 * lh, 10 * a.Edit->CharWidth(), lh);
  QCOMPARE(Share(before, row5, clGray), 0.0);
  QVERIFY(Share(b.Render(), row5, clGray) > 0.0);
  b.Edit->SetCaretXY(BufferCoord(1, 3));
  b.Edit->SetSelText(QStringLiteral("*/ closed "));
  // Each view has a caret of its own, so both are put at the same place before the images are
  // compared.
  a.Edit->SetCaretXY(BufferCoord(1, 3));
  b.Edit->SetCaretXY(BufferCoord(1, 3));
  QCOMPARE(a.Edit->Lines()->Get(2), QStringLiteral("*/ closed line 3 text"));
  QCOMPARE(a.Render(), b.Render());

  // Undo history is one: a step recorded through one view is the other's too.
  const int items = a.Edit->UndoList()->ItemCount();
  b.Edit->UndoList()->AddChange(urInsert, BufferCoord(1, 1), BufferCoord(2, 1), QString(), smNormal);
  QCOMPARE(a.Edit->UndoList()->ItemCount(), items + 1);

  // Ending the sharing gives the view its own (empty) buffer back.
  b.Edit->RemoveLinesPointer();
  QVERIFY(b.Edit->Lines() != a.Edit->Lines());
  QCOMPARE(b.Edit->Lines()->Count(), 0);
  // The owner's buffer must remain usable after the second view has let go of it.
  a.Edit->Lines()->Put(1, QStringLiteral("still fine"));
  QCOMPARE(a.Edit->Lines()->Get(1), QStringLiteral("still fine"));
}

// Lines inserted into a shared buffer are scanned once, by the view that owns it, when both views use the
// same highlighter; with another highlighter the second view scans what it needs.
void SrcEditTest::insertedLinesOfASharedBufferAreScannedOnce_data() {
  QTest::addColumn<bool>("sameHighlighter");
  QTest::newRow("same highlighter") << true;
  QTest::newRow("own highlighter") << false;
}

void SrcEditTest::insertedLinesOfASharedBufferAreScannedOnce() {
  QFETCH(bool, sameHighlighter);
  TSrcTestHighlighter hl, other;
  TSrcEdit owner, view;
  owner.SetHighlighter(&hl);
  view.SetHighlighter(sameHighlighter ? &hl : &other);
  view.SetLinesPointer(&owner);
  // Joining the views may scan lines by itself, so the counters start after the sharing is set up.
  owner.ResetScannedLineCount();
  view.ResetScannedLineCount();
  QStringList lines = NumberedLines(2000);
  lines[10] = QStringLiteral("x /* open");
  owner.Lines()->AddStrings(lines);
  // These 2000 lines are scanned right as they come in; the putting off seen with 100000 lines
  // does not set in here.
  QCOMPARE(int(owner.ScannedLineCount()), 2000);
  // With the same highlighter the view can use the ranges the owner has stored in the buffer. With
  // its own, it has to scan the 2000 lines itself.
  QCOMPARE(int(view.ScannedLineCount()), sameHighlighter ? 0 : 2000);
  QCOMPARE(view.Lines()->Ranges(1999), TSrcRange(1));
  QString token;
  TSrcHighlighterAttributes *attr = nullptr;
  QVERIFY(view.GetHighlighterAttriAtRowCol(BufferCoord(1, 2000), token, attr));
  QCOMPARE(attr, view.Highlighter()->GetDefaultAttribute(TSrcTestHighlighter::tkComment));
}

void SrcEditTest::sharingEndsWhenOwnerIsFreed() {
  auto owner = std::make_unique<TSrcEdit>();
  TSrcEdit view;
  view.Lines()->AddStrings({QStringLiteral("own")});
  owner->Lines()->AddStrings({QStringLiteral("shared")});
  view.SetLinesPointer(owner.get());
  QCOMPARE(view.Lines()->Get(0), QStringLiteral("shared"));
  owner.reset();
  QCOMPARE(view.ChainedEditor(), static_cast<TCustomSrcEdit *>(nullptr));
  // The view's first buffer was kept aside during the sharing and comes back with its text, so no
  // pointer to the freed editor's lines remains in use.
  QCOMPARE(view.Lines()->Get(0), QStringLiteral("own"));
  view.Lines()->Put(0, QStringLiteral("edited"));
  QCOMPARE(view.Text(), QStringLiteral("edited"));
}

void SrcEditTest::displayPositionsFollowTabs() {
  TSrcEdit e;
  e.SetTabWidth(4);
  e.Lines()->AddStrings({QStringLiteral("\tx"), QStringLiteral("ab\tc")});
  // The tab fills columns 1 to 4, so the x after it is shown in column 5.
  QCOMPARE(e.BufferToDisplayPos(BufferCoord(2, 1)), DisplayCoord(5, 1));
  QCOMPARE(e.BufferToDisplayPos(BufferCoord(4, 1)), DisplayCoord(7, 1)); // past the end: one column each
  QCOMPARE(e.DisplayToBufferPos(DisplayCoord(3, 1)), BufferCoord(1, 1)); // inside the tab
  QCOMPARE(e.DisplayToBufferPos(DisplayCoord(5, 1)), BufferCoord(2, 1));
  QCOMPARE(e.DisplayToBufferPos(DisplayCoord(8, 1)), BufferCoord(5, 1));
  // Here the tab starts in column 3 and ends at the next stop, so it is just two columns wide and
  // c is shown in column 5.
  QCOMPARE(e.BufferToDisplayPos(BufferCoord(4, 2)), DisplayCoord(5, 2));
  QCOMPARE(e.DisplayToBufferPos(DisplayCoord(4, 2)), BufferCoord(3, 2));
}

void SrcEditTest::charIndexesSurviveEdits() {
  TSrcEdit e;
  e.Lines()->AddStrings({QStringLiteral("ab"), QStringLiteral("c"), QStringLiteral("def")});
  QCOMPARE(e.RowColToCharIndex(BufferCoord(1, 3)), 7);
  QCOMPARE(e.CharIndexToRowCol(7), BufferCoord(1, 3));
  QCOMPARE(e.CharIndexToRowCol(3), BufferCoord(4, 1)); // the line end belongs to its line
  // The text ends long before index 100, and the answer is the start of the line after the last
  // one.
  QCOMPARE(e.CharIndexToRowCol(100), BufferCoord(1, 4));
  e.Lines()->SetFileFormat(dffUnix);
  // The count of two per line end does not depend on the file format, so indexes stay valid when
  // the format is switched.
  QCOMPARE(e.RowColToCharIndex(BufferCoord(1, 3)), 7);

  // Random edits on a large buffer: the map agrees with a plain count after each.
  QStringList lines = NumberedLines(5000);
  e.Lines()->Clear();
  e.Lines()->AddStrings(lines);
  QCOMPARE(e.RowColToCharIndex(BufferCoord(1, 5000)), [&] {
    int n = 0;
    for (int i = 0; i < 4999; ++i)
      n += int(lines[i].size()) + 2;
    return n;
  }());
  QRandomGenerator rng(7);
  for (int step = 0; step < 300; ++step) {
    const int op = rng.bounded(3);
    const int at = rng.bounded(int(lines.size()));
    if (op == 0) {
      const QString s(rng.bounded(40), u'x');
      lines[at] = s;
      e.Lines()->Put(at, s);
    } else if (op == 1) {
      const int count = 1 + rng.bounded(3000);
      QStringList add;
      for (int i = 0; i < count; ++i)
        add << QString(rng.bounded(5), u'y');
      for (int i = 0; i < count; ++i)
        lines.insert(at + i, add[i]);
      // InsertLines makes empty lines that are then filled one by one, so the index map has to
      // cope with a large shift followed by many small changes of length. The plain list gets the
      // same edits and acts as the reference.
      e.Lines()->InsertLines(at, count);
      for (int i = 0; i < count; ++i)
        e.Lines()->Put(at + i, add[i]);
    } else if (lines.size() > 10) {
      // The count is limited so that the last line is never deleted and the probe below finds a
      // line to look at. When the start is the last line itself, the count is 0 and the step is
      // skipped.
      const int count = std::min(1 + int(rng.bounded(2500)), int(lines.size()) - at - 1);
      if (count <= 0)
        continue;
      lines.erase(lines.begin() + at, lines.begin() + at + count);
      e.Lines()->DeleteLines(at, count);
    }
    const int probe = rng.bounded(int(lines.size()));
    int expected = 0;
    for (int i = 0; i < probe; ++i)
      expected += int(lines[i].size()) + 2;
    // Column 2 is one past the line's start. This holds on an empty line as well, because its line
    // end takes two indexes of its own.
    QCOMPARE(e.RowColToCharIndex(BufferCoord(2, probe + 1)), expected + 1);
    QCOMPARE(e.CharIndexToRowCol(expected + 1), BufferCoord(2, probe + 1));
  }
}

void SrcEditTest::matchingBracketSkipsStrings() {
  TSrcTestHighlighter hl;
  TSrcEdit e;
  e.SetHighlighter(&hl);
  e.Lines()->AddStrings({QStringLiteral("f(a, \")\", (b),"), QStringLiteral("  c)  /* ( */ x")});
  // The bracket in column 7 is inside a string and the pair in columns 11 and 13 closes itself, so
  // the partner is in column 4 of the next line. The search back from there must pass over the
  // same places.
  QCOMPARE(e.GetMatchingBracketEx(BufferCoord(2, 1)), BufferCoord(4, 2));
  QCOMPARE(e.GetMatchingBracketEx(BufferCoord(4, 2)), BufferCoord(2, 1));
  QCOMPARE(e.GetMatchingBracketEx(BufferCoord(11, 1)), BufferCoord(13, 1));
  // Column 1 holds f, not a bracket, and (0, 0) is the answer for no match, as it is past the end
  // of the line.
  QCOMPARE(e.GetMatchingBracketEx(BufferCoord(1, 1)), BufferCoord(0, 0));
  QCOMPARE(e.GetMatchingBracketEx(BufferCoord(40, 1)), BufferCoord(0, 0));
  // Without a highlighter the quoted bracket counts.
  e.SetHighlighter(nullptr);
  QCOMPARE(e.GetMatchingBracketEx(BufferCoord(2, 1)), BufferCoord(7, 1));
  e.SetCaretXY(BufferCoord(3, 1));
  e.FindMatchingBracket();
  // Column 3 holds the letter a, so there is no bracket to match and the caret stays.
  QCOMPARE(e.CaretXY(), BufferCoord(3, 1));
}

void SrcEditTest::tokenAndCharQueries() {
  TSrcTestHighlighter hl;
  TSrcEdit e;
  e.SetHighlighter(&hl);
  e.Lines()->AddStrings({QStringLiteral("/* start"), QStringLiteral("end */ if x")});
  QString token;
  TSrcHighlighterAttributes *attr = nullptr;
  QVERIFY(e.GetHighlighterAttriAtRowCol(BufferCoord(2, 2), token, attr));
  QCOMPARE(token, QStringLiteral("end */"));
  QCOMPARE(attr, hl.GetDefaultAttribute(TSrcTestHighlighter::tkComment));
  int kind = -1, start = 0;
  QVERIFY(e.GetHighlighterAttriAtRowColEx(BufferCoord(9, 2), token, kind, start, attr));
  QCOMPARE(token, QStringLiteral("if"));
  QCOMPARE(kind, int(TSrcTestHighlighter::tkKeyword));
  // The position asked for is inside the word, but the start is that of the token, counted from 1:
  // "if" begins in column 8.
  QCOMPARE(start, 8);
  QVERIFY(!e.GetHighlighterAttriAtRowCol(BufferCoord(20, 2), token, attr));
  // A failed query empties both results, so values from the query before cannot be taken for an
  // answer.
  QVERIFY(token.isEmpty() && !attr);
  QVERIFY(!e.GetHighlighterAttriAtRowCol(BufferCoord(1, 9), token, attr));
  QCOMPARE(e.GetCharAt(BufferCoord(1, 2)), QChar(u'e'));
  QCOMPARE(e.GetCharAt(BufferCoord(12, 2)), QChar());
  QCOMPARE(e.GetCharAt(BufferCoord(1, 3)), QChar());
  // Column 10 is the blank just behind "if". A position touching the end of a word still finds it.
  QCOMPARE(e.GetWordAtRowCol(BufferCoord(10, 2)), QStringLiteral("if"));
  QCOMPARE(e.GetWordAtRowCol(BufferCoord(1, 7)), QString());
  e.SetCaretAndSelection(BufferCoord(4, 1), BufferCoord(2, 1), BufferCoord(4, 1));
  QCOMPARE(e.SelLength(), 2);
  e.SetSelLength(3);
  QCOMPARE(e.SelText(), QStringLiteral("* s"));
  QCOMPARE(e.CaretXY(), BufferCoord(5, 1));
  // The list returned is a copy that belongs to the caller, hence the unique_ptr.
  std::unique_ptr<TSrcEditStringList> copy(e.GetUncollapsedLines());
  QCOMPARE(copy->Text(), e.Text());
  QVERIFY(copy.get() != e.Lines());
}

void SrcEditTest::bookmarksRefuseBadNumbersAndLines() {
  TSrcEdit e;
  e.Lines()->AddStrings({"1", "2", "3", "4"});
  e.SetBookMark(3, 1, 5);
  QVERIFY(!e.IsBookmark(3));
  e.SetBookMark(10, 1, 2);
  e.SetBookMark(-1, 1, 2);
  QCOMPARE(e.MarkList()->Count(), 0);
  e.Lines()->Add(QStringLiteral("5"));
  e.SetBookMark(3, 1, 5);
  e.SetBookMark(3, 2, 4);
  int x = 0, y = 0;
  QVERIFY(e.GetBookMark(3, x, y));
  QCOMPARE(x, 2);
  QCOMPARE(y, 4);
  QCOMPARE(e.MarkList()->Count(), 1);
  // A handler can refuse the mark by setting the pointer to null; nothing is then stored under the
  // number.
  e.OnPlaceBookmark = [](TCustomSrcEdit *, TSrcEditMark *&m) { m = nullptr; };
  e.SetBookMark(4, 1, 1);
  QVERIFY(!e.IsBookmark(4));
  e.ClearBookMark(3);
  QVERIFY(!e.IsBookmark(3));
  QCOMPARE(e.MarkList()->Count(), 0);
}

void SrcEditTest::deletedLinesTakeTheirMarks() {
  TSrcEdit e;
  QStringList lines;
  for (int i = 1; i <= 12; ++i)
    lines << QString::number(i);
  e.Lines()->AddStrings(lines);
  e.SetBookMark(1, 1, 6);
  e.SetBookMark(2, 1, 9);
  e.DoLinesDeleted(5, 3);
  QVERIFY(!e.IsBookmark(1));
  int x = 0, y = 0;
  QVERIFY(e.GetBookMark(2, x, y));
  QCOMPARE(y, 6);
  e.SetCaretXY(BufferCoord(1, 2));
  e.GotoBookMark(1); // no longer set: nothing moves
  QCOMPARE(e.CaretXY(), BufferCoord(1, 2));
  e.DoLinesInserted(2, 4);
  QVERIFY(e.GetBookMark(2, x, y));
  QCOMPARE(y, 10);
}

void SrcEditTest::modifiedFalseAddsGroupBreak() {
  TSrcEdit e;
  e.Lines()->AddStrings({QStringLiteral("abc")});
  // The entry is recorded without any change of text, and that alone makes the editor modified.
  e.UndoList()->AddChange(urInsert, BufferCoord(1, 1), BufferCoord(2, 1), QString(), smNormal);
  QVERIFY(e.Modified());
  e.SetModified(false);
  QVERIFY(!e.Modified());
  // The break is added on top of the recorded change, so the saved state lies on the border of an
  // undo group.
  QCOMPARE(e.UndoList()->LastChangeReason(), urGroupBreak);
}

void SrcEditTest::clipboardFormatKeepsItsName() {
  QVERIFY(SrcEditClipboardFormat().contains(QStringLiteral("SrcEdit Control Block Type")));
  // The same address on both calls shows that one lasting object is returned, so callers may hold
  // on to the reference.
  QCOMPARE(&SrcEditClipboardFormat(), &SrcEditClipboardFormat());
}

// Widgets, fonts and focus need a full QApplication, which this macro creates.
QTEST_MAIN(SrcEditTest)
#include "SrcEdit_test.moc"
