// Tests of a document window's overview rulers on their rendered images: columns, range, hover text, clicks and repaints.
#include "documents/uChild.h"
#include "documents/uLineTypes.h"
#include "services/uSettingsIni.h"

#include <QLabel>
#include <QMouseEvent>
#include <QtTest>

#include <memory>

namespace {

QString Lines(int count) {
  QStringList lines;
  for (int n = 1; n <= count; ++n)
    lines << QStringLiteral("line %1").arg(n);
  return lines.join(QLatin1Char('\n'));
}

// What the ruler shows now, after the repaints the event loop was asked for.
QImage Rendered(TRulerPaintBox *box) {
  // Repaints are only requested by the document and carried out by the event loop, so a grab
  // without this call could show the previous state.
  QCoreApplication::processEvents();
  return box->grab().toImage();
}

// Both colours pass through QColor::rgb(), which is always opaque, so an alpha value in the
// grabbed image cannot spoil the comparison.
bool PixelIs(const QImage &image, int x, int y, TColor color) {
  return QColor(image.pixel(x, y)).rgb() == ColorToQColor(color).rgb();
}

// Sent straight to the ruler and handled before sendEvent() returns, so hint and cursor can be
// read right after the call.
void MoveMouse(TRulerPaintBox *box, QPoint point) {
  QMouseEvent move(QEvent::MouseMove, point, box->mapToGlobal(point), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(box, &move);
}

// Only the press is sent and no release follows, so the jump has to happen on the press.
void Click(TRulerPaintBox *box, QPoint point, Qt::MouseButton button) {
  QMouseEvent press(QEvent::MouseButtonPress, point, box->mapToGlobal(point), button, button, Qt::NoModifier);
  QCoreApplication::sendEvent(box, &press);
}

}  // namespace

// Checks the rulers by reading pixels, with a TformChild of its own and no main window. The fixed
// height of 500 rows makes the arithmetic easy: 100 lines give five rows each, so line n starts at
// row (n - 1) * 5, and 1000 lines put two lines on each row. Pixels 0 to 4 across show visible
// lines, selection and caret; pixels 5 to 14 show line colours and bookmarks. Drawing is deferred,
// so events must run before an image is compared.
class ChildRulerTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TformChild> FChild;

  // A shown document of `lines` lines whose first ruler is 500 pixels high.
  TformChild &Document(int lines) {
    // Replaces the document of an earlier call, so a reference returned before is dead once
    // Document() is called again in the same test.
    FChild = std::make_unique<TformChild>();
    FChild->resize(400, 640);
    // Height and text are set before the window is shown and the events run, so layout and first
    // painting already use the 500 rows.
    FChild->paintBox->setFixedHeight(500);
    FChild->srcEdit->SetText(Lines(lines));
    FChild->show();
    QCoreApplication::processEvents();
    return *FChild;
  }

private Q_SLOTS:
  // The settings start empty and stay in memory. They have to exist before a test creates its
  // document.
  void init() { SettingsIni = new TMemIniFile(); }
  void cleanup() {
    // The document goes first, so it never outlives the settings it was created with. The pointer
    // is then cleared so that nothing keeps a deleted object.
    FChild.reset();
    delete SettingsIni;
    SettingsIni = nullptr;
  }

  void viewColumnShowsVisibleLinesSelectionAndCaret();
  void documentThatFitsShowsNoViewMarks();
  void lineMarksShowColoursAndPlacedBookmarks();
  void hoverNamesTheMarkUnderTheMouse_data();
  void hoverNamesTheMarkUnderTheMouse();
  void clickJumpsToTheLineUnderTheMouse();
  void selectedRangeScalesTheRulersUntilLinesGo();
  void selectionWithoutARangeKeepsTheWholeDocument_data();
  void selectionWithoutARangeKeepsTheWholeDocument();
  void repaintsWaitForTheEventLoopAndBulkUpdates();
  void secondRulerPaintsOnceItsViewShows();
};

void ChildRulerTest::viewColumnShowsVisibleLinesSelectionAndCaret() {
  TformChild &child = Document(1000);
  QCOMPARE(child.paintBox->height(), 500);
  // Guards the sample rows. More than 6 visible lines make row 1 silver, and fewer than 60 end the
  // mark before row 30, clear of the background check at row 40.
  QVERIFY(child.srcEdit->LinesInWindow() > 6 && child.srcEdit->LinesInWindow() < 60);
  child.srcEdit->SetCaretXY({1, 1});
  QImage image = Rendered(child.paintBox);
  // Lines 1 and 2 share row 0, drawn as a line of one pixel; line 3 starts row 1.
  QVERIFY(PixelIs(image, 0, 0, clBlack));
  // Pixel 4 is black and pixel 5 is background, which fixes the width of the view column at five
  // pixels.
  QVERIFY(PixelIs(image, 4, 0, clBlack));
  QVERIFY(PixelIs(image, 0, 1, clSilver));
  QVERIFY(PixelIs(image, 5, 0, clBtnFace));
  QVERIFY(PixelIs(image, 2, 40, clBtnFace));

  child.srcEdit->SetBlockBegin({1, 101});
  child.srcEdit->SetBlockEnd({3, 200});
  // Keeps the visible-lines mark at the top, away from rows 49 and 101, wherever setting the
  // selection may have scrolled to.
  child.srcEdit->SetTopLine(1);
  image = Rendered(child.paintBox);
  for (int y : {50, 75, 98})
    QVERIFY2(PixelIs(image, 2, y, clNavy), qPrintable(QString::number(y)));
  QVERIFY(PixelIs(image, 2, 49, clBtnFace));
  QVERIFY(PixelIs(image, 2, 101, clBtnFace));
}

// With all lines in sight the view column has nothing to tell, so even a selection and the caret
// leave it blank. A line is over 160 rows high here, so a sample every seven rows cannot miss a
// mark.
void ChildRulerTest::documentThatFitsShowsNoViewMarks() {
  TformChild &child = Document(3);
  child.srcEdit->SetBlockBegin({1, 1});
  child.srcEdit->SetBlockEnd({3, 2});
  const QImage image = Rendered(child.paintBox);
  for (int y = 0; y < image.height(); y += 7)
    QVERIFY2(PixelIs(image, 2, y, clBtnFace), qPrintable(QString::number(y)));
}

void ChildRulerTest::lineMarksShowColoursAndPlacedBookmarks() {
  TformChild &child = Document(100);  // five rows a line
  SetLineColor(*child.srcEdit->Lines(), 9, 2);
  child.PaintRulerLineMarks();
  QImage image = Rendered(child.paintBox);
  for (int x : {5, 14})
    QVERIFY(PixelIs(image, x, 47, kLineMarkColors[1]));
  QVERIFY(PixelIs(image, 4, 47, clBtnFace) || PixelIs(image, 4, 47, clSilver));
  QVERIFY(PixelIs(image, 15, 47, clBtnFace));
  QVERIFY(PixelIs(image, 10, 50, clBtnFace));
  // Placing a bookmark repaints the column by itself.
  child.srcEdit->SetBookMark(3, 1, 20);
  image = Rendered(child.paintBox);
  QVERIFY(PixelIs(image, 10, 95, clGray));
  QVERIFY(PixelIs(image, 10, 99, clGray));
  QVERIFY(PixelIs(image, 10, 100, clBtnFace));
}

// Rows turn into lines by y / 5 + 1: row 222 gives 44 + 1 = 45, and row 97 gives 19 + 1 = 20.
// Marks in the view column leave the cursor alone, marks in the line column show a hand, and empty
// places set the arrow. The blank after some numbers is part of the expected hint.
void ChildRulerTest::hoverNamesTheMarkUnderTheMouse_data() {
  QTest::addColumn<QPoint>("point");
  QTest::addColumn<QString>("hint");
  QTest::addColumn<int>("cursor");  // -1: left as it was
  const int hand = Qt::PointingHandCursor;
  QTest::newRow("caret line") << QPoint(2, 222) << "Zeile: 45 \r\nAktive Zeile" << -1;
  QTest::newRow("selection") << QPoint(2, 197) << "Zeile: 40 \r\nMarkierung" << -1;
  QTest::newRow("visible lines") << QPoint(2, 10) << "Zeile: 3 \r\nSichtbare Zeilen" << -1;
  QTest::newRow("line colour") << QPoint(10, 49) << "Zeile: 10 \r\nHervorgehobene Zeile" << hand;
  QTest::newRow("bookmark") << QPoint(10, 97) << "Zeile: 20 \r\nLesezeichen: 3 " << hand;
  QTest::newRow("nothing in the view column") << QPoint(2, 400) << "Zeile: 81 " << int(Qt::ArrowCursor);
  QTest::newRow("nothing in the source column") << QPoint(17, 300) << "Zeile: 61 " << int(Qt::ArrowCursor);
}

void ChildRulerTest::hoverNamesTheMarkUnderTheMouse() {
  QFETCH(QPoint, point);
  QFETCH(QString, hint);
  QFETCH(int, cursor);
  TformChild &child = Document(100);
  SetLineColor(*child.srcEdit->Lines(), 9, 1);
  child.srcEdit->SetBookMark(3, 1, 20);
  child.srcEdit->SetCaretXY({1, 45});
  child.srcEdit->SetBlockBegin({1, 40});
  child.srcEdit->SetBlockEnd({1, 45});
  child.srcEdit->SetTopLine(1);
  // The visible lines end above the selection, which starts at line 40.
  QVERIFY(child.srcEdit->LinesInWindow() < 40);
  // The picture itself is not needed. The call lets waiting repaints finish before the mouse
  // moves.
  Rendered(child.paintBox);
  // A shape that none of the rows expects the ruler to set, so "left as it was" can be told from
  // an arrow or a hand.
  child.paintBox->setCursor(Qt::IBeamCursor);
  MoveMouse(child.paintBox, point);
  QCOMPARE(child.paintBox->Hint(), hint);
  QCOMPARE(int(child.paintBox->cursor().shape()), cursor < 0 ? int(Qt::IBeamCursor) : cursor);
}

void ChildRulerTest::clickJumpsToTheLineUnderTheMouse() {
  TformChild &child = Document(100);
  Click(child.paintBox, {10, 254}, Qt::LeftButton);
  QCOMPARE(child.srcEdit->CaretY(), 51);
  Click(child.paintBox, {10, 100}, Qt::RightButton);
  QCOMPARE(child.srcEdit->CaretY(), 51);
  // Six lines in 500 rows: the last line ends at row 499, a click there names no line.
  TformChild &shortDocument = Document(6);
  shortDocument.srcEdit->SetCaretXY({1, 2});
  QCOMPARE(shortDocument.RulerLineAtY(shortDocument.paintBox, 499), 7);
  Click(shortDocument.paintBox, {10, 499}, Qt::LeftButton);
  QCOMPARE(shortDocument.srcEdit->CaretY(), 2);
  Click(shortDocument.paintBox, {10, 498}, Qt::LeftButton);
  QCOMPARE(shortDocument.srcEdit->CaretY(), 6);
}

void ChildRulerTest::selectedRangeScalesTheRulersUntilLinesGo() {
  TformChild &child = Document(100);
  child.srcEdit->SetCaretXY({1, 40});
  child.srcEdit->SetBlockBegin({1, 21});
  child.srcEdit->SetBlockEnd({3, 40});
  child.ShowRulerSelection();
  QVERIFY(!child.RulerWholeDocument);
  // The first line is counted from 0 and the last one from 1, so 40 - 20 gives the 20 lines of the
  // range directly. The labels show the numbers a user sees, 21 and 40.
  QCOMPARE(child.RulerFirstLine, 20);
  QCOMPARE(child.RulerLastLine, 40);
  QCOMPARE(child.RulerLineCount, 20);
  for (QLabel *top : {child.labelPaintBoxTop, child.labelPaintBoxExtraTop}) {
    QVERIFY(top->isVisibleTo(&child));
    QCOMPARE(top->text(), QStringLiteral("21"));
  }
  for (QLabel *bottom : {child.labelPaintBoxBottom, child.labelPaintBoxExtraBottom}) {
    QVERIFY(bottom->isVisibleTo(&child));
    QCOMPARE(bottom->text(), QStringLiteral("40"));
  }
  // 25 rows a line: the selection fills the ruler, the caret line 40 is its last rows.
  QImage image = Rendered(child.paintBox);
  QVERIFY(PixelIs(image, 2, 0, clNavy));
  QVERIFY(PixelIs(image, 2, 474, clNavy));
  QVERIFY(PixelIs(image, 2, 480, clBlack));
  MoveMouse(child.paintBox, {10, 30});
  QCOMPARE(child.paintBox->Hint(), QStringLiteral("Zeile: 22 "));

  // Lines below the range go: back to the whole document.
  child.srcEdit->SetBlockBegin({1, 30});
  child.srcEdit->SetBlockEnd({1, 100});
  child.srcEdit->SetSelText(QString());
  QVERIFY(child.srcEdit->Lines()->Count() < 40);
  Rendered(child.paintBox);
  QVERIFY(child.RulerWholeDocument);
  for (QLabel *label : {child.labelPaintBoxTop, child.labelPaintBoxBottom, child.labelPaintBoxExtraTop,
                        child.labelPaintBoxExtraBottom})
    QVERIFY(!label->isVisibleTo(&child));
}

// The points are only carriers: x is the column, y the line.
void ChildRulerTest::selectionWithoutARangeKeepsTheWholeDocument_data() {
  QTest::addColumn<QPoint>("begin");
  QTest::addColumn<QPoint>("end");
  QTest::newRow("inside one line") << QPoint(2, 5) << QPoint(6, 5);
  QTest::newRow("none") << QPoint(1, 5) << QPoint(1, 5);
}

void ChildRulerTest::selectionWithoutARangeKeepsTheWholeDocument() {
  QFETCH(QPoint, begin);
  QFETCH(QPoint, end);
  TformChild &child = Document(100);
  child.srcEdit->SetBlockBegin({begin.x(), begin.y()});
  child.srcEdit->SetBlockEnd({end.x(), end.y()});
  child.ShowRulerSelection();
  QVERIFY(child.RulerWholeDocument);
  QVERIFY(!child.labelPaintBoxTop->isVisibleTo(&child));
  MoveMouse(child.paintBox, {10, 254});
  QCOMPARE(child.paintBox->Hint(), QStringLiteral("Zeile: 51 "));
}

void ChildRulerTest::repaintsWaitForTheEventLoopAndBulkUpdates() {
  TformChild &child = Document(100);
  child.srcEdit->SetCaretXY({1, 1});
  QVERIFY(PixelIs(Rendered(child.paintBox), 2, 2, clBlack));
  child.srcEdit->SetCaretXY({1, 80});
  child.PaintRulerView();
  child.PaintRulerView();
  // Asked for, not yet painted: the image still shows the old caret line.
  QVERIFY(PixelIs(child.RulerImage(0).Image(), 2, 2, clBlack));
  QCoreApplication::processEvents();
  QVERIFY(PixelIs(child.RulerImage(0).Image(), 2, 397, clBlack));
  QVERIFY(!PixelIs(child.RulerImage(0).Image(), 2, 2, clBlack));

  child.BeginBulkUpdate(false);
  child.srcEdit->SetCaretXY({1, 10});
  child.PaintRulerView();
  QCoreApplication::processEvents();
  QVERIFY(PixelIs(child.RulerImage(0).Image(), 2, 397, clBlack));
  child.EndBulkUpdate();
  QCoreApplication::processEvents();
  QVERIFY(PixelIs(child.RulerImage(0).Image(), 2, 47, clBlack));
}

void ChildRulerTest::secondRulerPaintsOnceItsViewShows() {
  TformChild &child = Document(100);
  child.srcEditExtra->SetCaretXY({1, 50});
  QCoreApplication::processEvents();
  // Counts black pixels down the view column instead of checking a fixed row, because the height
  // of the second ruler is left to the layout. An image without rows counts as 0.
  const auto caretRows = [&child] {
    int rows = 0;
    const QImage &image = child.RulerImage(1).Image();
    for (int y = 0; y < image.height(); ++y)
      rows += PixelIs(image, 2, y, clBlack);
    return rows;
  };
  QCOMPARE(caretRows(), 0);
  // The caret was moved while the second view was hidden, so showing the view has to trigger the
  // painting that was left out until now.
  child.SetExtraViewShown(true);
  QCoreApplication::processEvents();
  QVERIFY(child.paintBoxExtra->height() > 0);
  QVERIFY(caretRows() > 0);
}

QTEST_MAIN(ChildRulerTest)
#include "ChildRuler_test.moc"
