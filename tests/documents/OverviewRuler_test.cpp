// Tests of the overview ruler's scale, its image with the row record, and the paint box's hint.
#include "documents/OverviewRuler.h"

#include <QToolTip>
#include <QtTest>

// Checks the ruler from its arithmetic up to its picture. A scale of first line, last line and
// rows per line turns a line into a top and an exclusive bottom row; the reverse lookup turns a
// row into a line number, and the two are tested against each other. The image tests then paint
// line ranges into columns and read back both the pixels and the mark recorded for the same spot,
// since the two must agree. The last test covers the paint box, whose hint text must reach the
// tooltip as plain text.
class OverviewRulerTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void roundsHalvesToEven_data();
  void roundsHalvesToEven();
  void lineRowsFollowTheScale_data();
  void lineRowsFollowTheScale();
  void rowNamesTheLinePaintedThere_data();
  void rowNamesTheLinePaintedThere();
  void paintingFillsOnlyItsColumnAndRecordsTheMark();
  void sharedRowsAreOnePixelLines();
  void linesBelowTheImageAreCut();
  void hintShowsMarkupLiterally();
};

void OverviewRulerTest::roundsHalvesToEven_data() {
  QTest::addColumn<double>("value");
  QTest::addColumn<int>("rounded");
  QTest::newRow("0.5") << 0.5 << 0;
  // A half goes to the even neighbour: 1.5 goes up to 2, while 2.5 goes down to 2.
  QTest::newRow("1.5") << 1.5 << 2;
  QTest::newRow("2.5") << 2.5 << 2;
  QTest::newRow("4.5") << 4.5 << 4;
  QTest::newRow("below half") << 2.49 << 2;
  QTest::newRow("above half") << 2.51 << 3;
  QTest::newRow("whole") << 7.0 << 7;
}

void OverviewRulerTest::roundsHalvesToEven() {
  QFETCH(double, value);
  QFETCH(int, rounded);
  QCOMPARE(RoundHalfEven(value), rounded);
}

void OverviewRulerTest::lineRowsFollowTheScale_data() {
  QTest::addColumn<int>("lines");
  QTest::addColumn<int>("height");
  QTest::addColumn<int>("line");
  QTest::addColumn<int>("top");
  QTest::addColumn<int>("bottom");
  // Half a row a line: the first two lines share row 0 and compute an empty rectangle.
  QTest::newRow("1000 lines in 500 px, line 0") << 1000 << 500 << 0 << 0 << 0;
  QTest::newRow("1000 lines in 500 px, line 1") << 1000 << 500 << 1 << 0 << 0;
  QTest::newRow("1000 lines in 500 px, line 2") << 1000 << 500 << 2 << 1 << 2;
  QTest::newRow("1000 lines in 500 px, line 3") << 1000 << 500 << 3 << 1 << 2;
  // 2.5 rows a line: halves round to even, where rounding half up would give 3 and 5.
  QTest::newRow("2 lines in 5 px, line 0") << 2 << 5 << 0 << 0 << 2;
  // The top is 2.5 cut to 2 and the bottom 2 + 2.5 = 4.5 rounded to 4, so the last of the five
  // rows stays free.
  QTest::newRow("2 lines in 5 px, line 1") << 2 << 5 << 1 << 2 << 4;
  QTest::newRow("10 lines in 100 px") << 10 << 100 << 3 << 30 << 40;
  // A single-precision factor of 33.333334.
  QTest::newRow("3 lines in 100 px") << 3 << 100 << 2 << 66 << 99;
}

void OverviewRulerTest::lineRowsFollowTheScale() {
  QFETCH(int, lines);
  QFETCH(int, height);
  QFETCH(int, line);
  QFETCH(int, top);
  QFETCH(int, bottom);
  const TRulerRows rows = RulerRowsOfLine(line, {0, lines - 1, float(height) / float(lines)});
  QCOMPARE(rows.Top, top);
  QCOMPARE(rows.Bottom, bottom);
}

void OverviewRulerTest::rowNamesTheLinePaintedThere_data() {
  QTest::addColumn<int>("y");
  QTest::addColumn<int>("height");
  QTest::addColumn<int>("lines");
  QTest::addColumn<bool>("whole");
  QTest::addColumn<int>("first");
  QTest::addColumn<int>("range");
  // Counted from 1, whereas the first column and RulerRowsOfLine count from 0.
  QTest::addColumn<int>("line");
  QTest::addColumn<bool>("painted");  // the named line is drawn on row y
  QTest::newRow("first row of a line") << 0 << 100 << 10 << true << 0 << 0 << 1 << true;
  QTest::newRow("last row of a line") << 9 << 100 << 10 << true << 0 << 0 << 1 << true;
  QTest::newRow("next line") << 10 << 100 << 10 << true << 0 << 0 << 2 << true;
  QTest::newRow("last row of the ruler") << 99 << 100 << 10 << true << 0 << 0 << 10 << true;
  QTest::newRow("first of two lines on a row") << 0 << 500 << 1000 << true << 0 << 0 << 1 << true;
  QTest::newRow("second row of a long document") << 1 << 500 << 1000 << true << 0 << 0 << 3 << true;
  // 12.35 rows a line: line 3 covers rows 24 to 35, line 4 starts at row 37.
  QTest::newRow("top row after a fraction") << 37 << 247 << 20 << true << 0 << 0 << 4 << true;
  // Row 36 belongs to no line, and the line above the gap is named.
  QTest::newRow("row between two lines") << 36 << 247 << 20 << true << 0 << 0 << 3 << false;
  QTest::newRow("below the last line") << 99 << 100 << 3 << true << 0 << 0 << 4 << false;
  QTest::newRow("range counts from its first line") << 25 << 100 << 1000 << false << 200 << 4 << 202 << true;
  QTest::newRow("no lines") << 40 << 100 << 0 << true << 0 << 0 << 1 << false;
  QTest::newRow("no rows") << 0 << 0 << 10 << true << 0 << 0 << 1 << false;
}

void OverviewRulerTest::rowNamesTheLinePaintedThere() {
  QFETCH(int, y);
  QFETCH(int, height);
  QFETCH(int, lines);
  QFETCH(bool, whole);
  QFETCH(int, first);
  QFETCH(int, range);
  QFETCH(int, line);
  QFETCH(bool, painted);
  QCOMPARE(RulerLineAtRow(y, height, lines, whole, first, range), line);
  // Rows that no line covers are left out. This also keeps the division below away from a count of
  // 0.
  if (painted) {
    const int count = whole ? lines : range;
    const TRulerScale scale{whole ? 0 : first, 0, float(height) / float(count)};
    const TRulerRows rows = RulerRowsOfLine(line - 1, scale);
    // An empty rectangle still counts as one row, because painting draws it as a line one pixel
    // high.
    QVERIFY(rows.Top <= y && y < std::max(rows.Bottom, rows.Top + 1));
  }
}

void OverviewRulerTest::paintingFillsOnlyItsColumnAndRecordsTheMark() {
  TRulerImage image;
  image.SetSize({20, 100});
  const QRgb face = ColorToQColor(clBtnFace).rgb();
  const TRulerScale scale{0, 9, 10.0f};
  image.PaintLines(rcLineMarks, 2, 3, scale, clGray, TRulerMark::Bookmark);
  for (int y : {20, 39}) {
    QCOMPARE(image.Image().pixel(5, y), ColorToQColor(clGray).rgb());
    QCOMPARE(image.Image().pixel(14, y), ColorToQColor(clGray).rgb());
    QCOMPARE(image.Image().pixel(4, y), face);
    QCOMPARE(image.Image().pixel(15, y), face);
    QCOMPARE(image.MarkAt({10, y}), TRulerMark::Bookmark);
    QCOMPARE(image.MarkAt({2, y}), TRulerMark::None);
  }
  // Rectangles leave out their bottom edge.
  QCOMPARE(image.Image().pixel(10, 40), face);
  QCOMPARE(image.MarkAt({10, 40}), TRulerMark::None);
  QCOMPARE(image.Image().pixel(10, 19), face);
  image.PaintLines(rcSource, 0, 0, scale, clRed, TRulerMark::Source);
  QCOMPARE(image.Image().pixel(19, 0), ColorToQColor(clRed).rgb());
  QCOMPARE(image.MarkAt({19, 9}), TRulerMark::Source);
  // Clearing must reset picture and marks together, and leave the mark of the neighbouring column
  // alone.
  image.ClearColumn(rcLineMarks);
  QCOMPARE(image.Image().pixel(10, 25), face);
  QCOMPARE(image.MarkAt({10, 25}), TRulerMark::None);
  QCOMPARE(image.MarkAt({19, 9}), TRulerMark::Source);
  // Points outside the image, here x 20 in a width of 20 and y -1, give None.
  QCOMPARE(image.MarkAt({20, 9}), TRulerMark::None);
  QCOMPARE(image.MarkAt({0, -1}), TRulerMark::None);
}

void OverviewRulerTest::sharedRowsAreOnePixelLines() {
  TRulerImage image;
  image.SetSize({20, 500});
  const TRulerScale scale{0, 999, 0.5f};
  image.PaintLines(rcView, 0, 0, scale, clBlack, TRulerMark::ActiveLine);
  QCOMPARE(image.Image().pixel(0, 0), ColorToQColor(clBlack).rgb());
  QCOMPARE(image.Image().pixel(0, 1), ColorToQColor(clBtnFace).rgb());
  image.PaintLines(rcView, 2, 999, scale, clSilver, TRulerMark::VisibleLines);
  QCOMPARE(image.Image().pixel(0, 0), ColorToQColor(clBlack).rgb());
  QCOMPARE(image.Image().pixel(4, 1), ColorToQColor(clSilver).rgb());
  QCOMPARE(image.Image().pixel(4, 499), ColorToQColor(clSilver).rgb());
}

void OverviewRulerTest::linesBelowTheImageAreCut() {
  TRulerImage image;
  image.SetSize({20, 50});
  // A range scale puts lines past its end below the image: nothing is drawn there or recorded.
  image.PaintLines(rcSource, 40, 60, {0, 9, 5.0f}, clBlue, TRulerMark::Source);
  QCOMPARE(image.MarkAt({16, 49}), TRulerMark::None);
  image.PaintLines(rcSource, 9, 60, {0, 9, 5.0f}, clBlue, TRulerMark::Source);
  QCOMPARE(image.MarkAt({16, 49}), TRulerMark::Source);
  QCOMPARE(image.MarkAt({16, 44}), TRulerMark::None);
}

void OverviewRulerTest::hintShowsMarkupLiterally() {
  TRulerPaintBox box;
  box.resize(20, 100);
  box.show();
  const QString hint = QStringLiteral("Zeile: 4 \r\n<table> lacks \"summary\" & more ");
  box.ShowHint(hint, box.mapToGlobal(QPoint(5, 5)));
  // The box keeps the hint as given, with line break and trailing blank; only the tooltip gets the
  // escaped form. Unescaped, the table tag could make Qt treat the text as markup.
  QCOMPARE(box.Hint(), hint);
  QVERIFY(QToolTip::text().contains(QStringLiteral("&lt;table&gt; lacks")));
  QVERIFY(QToolTip::text().contains(QStringLiteral("&amp; more")));
  // An empty hint clears the stored one.
  box.ShowHint(QString(), QPoint());
  QVERIFY(box.Hint().isEmpty());
}

QTEST_MAIN(OverviewRulerTest)
#include "OverviewRuler_test.moc"
