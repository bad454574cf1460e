// Tests of the graphic ruler: positions, ticks, numbers, property writers and mouse events.
#include "tools/CustomRuler.h"

#include <QMouseEvent>
#include <QtTest>

// Each slot paints or drives a ruler of its own, so no state passes between them. The painting
// tests draw through Render and read the image back with TickStart for tick lengths and AnyDarkIn
// for numbers and blank areas. A slot with a _data twin runs once for each row of that twin.
class CustomRulerTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void scrollShiftsZeroAndLeavesTheLeftBlank();
  void tickStartsByMultiple_data();
  void tickStartsByMultiple();
  void numbersAtFiftyNeverAtZero();
  void halfScaleLabelsEveryHundred();
  void verticalRulerTurnsItsNumbers();
  void positionsCountTheScaleInHundredths_data();
  void positionsCountTheScaleInHundredths();
  void scaleOfZeroOrLessIsRefused();
  void writersRepaintOnlyOnChange();
  void mouseFiresTheChangeEvents();
  void writersPaintAtOnceScrollLater();
};

namespace {

// A frameless horizontal ruler of 300 × 26 px rendered to an image.
QImage Render(TGraphicRuler &ruler, int width = 300, int height = 26) {
  // Without the frame, a value's x in the image needs no frame offset.
  ruler.SetFramed(false);
  ruler.resize(width, height);
  QImage image(ruler.size(), QImage::Format_RGB32);
  // Red shows what the ruler leaves unpainted: its qGray is 87, so Dark counts it as ink and a
  // blank check fails, while TickStart, which asks for pure black, sees no tick.
  image.fill(Qt::red);
  ruler.render(&image);
  return image;
}

bool Dark(const QImage &image, int x, int y) { return qGray(image.pixel(x, y)) < 128; }

// The top row of the tick in column x: the black run that reaches the bottom
// edge; -1 without a tick.
int TickStart(const QImage &image, int x) {
  int y = image.height() - 1;
  while (y >= 0 && image.pixel(x, y) == qRgb(0, 0, 0))
    --y;
  // In an image 26 high, a tick over rows 10 to 25 ends the loop at y 9 and gives 10. If even the
  // bottom pixel is not black, y has not moved and the result is -1.
  return y == image.height() - 1 ? -1 : y + 1;
}

bool AnyDarkIn(const QImage &image, const QRect &rect) {
  for (int y = rect.top(); y <= rect.bottom(); ++y)
    for (int x = rect.left(); x <= rect.right(); ++x)
      if (Dark(image, x, y))
        return true;
  return false;
}

}  // namespace

void CustomRulerTest::scrollShiftsZeroAndLeavesTheLeftBlank() {
  TGraphicRuler ruler;
  ruler.SetScroll(-22);
  // The scroll of -22 puts value 0 at x 22. The blank rect covers columns 0 to 21, so it stops
  // just before that tick.
  const QImage image = Render(ruler);
  QCOMPARE(TickStart(image, 22), 10);
  QVERIFY(!AnyDarkIn(image, QRect(0, 0, 22, 26)));
  QCOMPARE(TickStart(image, 22 + 5), 14);
  QCOMPARE(TickStart(image, 22 + 50), 10);
}

// A value takes the longest tick it qualifies for: 50 is also a multiple of 5 and 10 but starts at
// row 10, 40 starts at 12 and 15 at 14. Value 7 has no tick.
void CustomRulerTest::tickStartsByMultiple_data() {
  QTest::addColumn<int>("value");
  QTest::addColumn<int>("start");
  QTest::newRow("5") << 5 << 14;
  QTest::newRow("10") << 10 << 12;
  QTest::newRow("15") << 15 << 14;
  QTest::newRow("40") << 40 << 12;
  QTest::newRow("50") << 50 << 10;
  QTest::newRow("100") << 100 << 10;
  QTest::newRow("7") << 7 << -1;
}

void CustomRulerTest::tickStartsByMultiple() {
  QFETCH(int, value);
  QFETCH(int, start);
  TGraphicRuler ruler;
  QCOMPARE(TickStart(Render(ruler), value), start);
}

// The searched strips are centred on the ticks: 50 at x 72 in columns 64 to 79, 100 at x 122 in
// 112 to 131. The blank strip, 0 to 61, takes in value 0 at x 22.
void CustomRulerTest::numbersAtFiftyNeverAtZero() {
  TGraphicRuler ruler;
  ruler.SetScroll(-22);
  const QImage image = Render(ruler);
  // Above the long ticks (rows 0 .. 9) only the numbers draw.
  QVERIFY(AnyDarkIn(image, QRect(22 + 50 - 8, 0, 16, 10)));
  QVERIFY(AnyDarkIn(image, QRect(22 + 100 - 10, 0, 20, 10)));
  QVERIFY(!AnyDarkIn(image, QRect(0, 0, 22 + 40, 10)));
}

// At half scale value 50 drops from the long tick to the middle one, row 12 instead of 10, and
// loses its number.
void CustomRulerTest::halfScaleLabelsEveryHundred() {
  TGraphicRuler ruler;
  ruler.SetScale(0.5f);
  const QImage image = Render(ruler);
  // Value 50 lies at x 25, 100 at 50, 200 at 100.
  QCOMPARE(TickStart(image, 5), 12);
  QCOMPARE(TickStart(image, 50), 10);
  QCOMPARE(TickStart(image, 100), 10);
  QCOMPARE(TickStart(image, 25), 12);
  QVERIFY(!AnyDarkIn(image, QRect(15, 0, 20, 10)));
  QVERIFY(AnyDarkIn(image, QRect(42, 0, 16, 10)));
}

void CustomRulerTest::verticalRulerTurnsItsNumbers() {
  TGraphicRuler ruler;
  ruler.SetDirection(rdVertical);
  // Ticks now run in from the right edge, so column 12 here corresponds to row 12 of the
  // horizontal ruler.
  const QImage image = Render(ruler, 26, 300);
  for (int y : {10, 20, 40})
    QCOMPARE(image.pixel(12, y), qRgb(0, 0, 0));
  QCOMPARE(image.pixel(11, 10), qRgb(255, 255, 255));
  QCOMPARE(image.pixel(10, 50), qRgb(0, 0, 0));
  // The number 100 stands upright along the left edge: taller than wide.
  QRect ink;
  // Uniting one-pixel rects grows ink to the bounding box of the dark pixels in columns 0 to 9,
  // left of the long ticks.
  for (int y = 80; y < 120; ++y)
    for (int x = 0; x < 10; ++x)
      if (Dark(image, x, y))
        ink |= QRect(x, y, 1, 1);
  QVERIFY(!ink.isEmpty());
  QVERIFY2(ink.height() > ink.width(), qPrintable(QStringLiteral("%1x%2").arg(ink.width()).arg(ink.height())));
  QVERIFY(ink.top() < 100 && ink.bottom() > 100);
}

// Results are cut toward zero: 37 at one half is 18.5 and gives 18, and -37 gives -18, not -19.
// The product in the last row needs more than 32 bits.
void CustomRulerTest::positionsCountTheScaleInHundredths_data() {
  QTest::addColumn<float>("scale");
  QTest::addColumn<qint64>("value");
  QTest::addColumn<qint64>("pos");
  QTest::newRow("1") << 1.0f << qint64(37) << qint64(37);
  QTest::newRow("half") << 0.5f << qint64(37) << qint64(18);
  QTest::newRow("negative") << 0.5f << qint64(-37) << qint64(-18);
  QTest::newRow("0.333") << 0.333f << qint64(300) << qint64(99);
  QTest::newRow("no overflow") << 8.0f << qint64(4000000000) << qint64(32000000000);
}

void CustomRulerTest::positionsCountTheScaleInHundredths() {
  QFETCH(float, scale);
  QFETCH(qint64, value);
  QFETCH(qint64, pos);
  TGraphicRuler ruler;
  ruler.SetScale(scale);
  QCOMPARE(ruler.Pos(value), pos);
}

void CustomRulerTest::scaleOfZeroOrLessIsRefused() {
  TGraphicRuler ruler;
  ruler.SetScale(2.0f);
  ruler.SetScale(0.0f);
  ruler.SetScale(-1.0f);
  QCOMPARE(ruler.Scale(), 2.0f);
  Render(ruler);
}

void CustomRulerTest::writersRepaintOnlyOnChange() {
  TGraphicRuler ruler;
  QCOMPARE(ruler.Divisions(), dvPixels);
  QCOMPARE(ruler.BackColor(), QColor(Qt::white));
  QCOMPARE(ruler.RulerColor(), QColor(Qt::black));
  QVERIFY(ruler.Framed());
  QVERIFY(ruler.MarkerOnTop());
  QCOMPARE(ruler.Direction(), rdHorizontal);
  QCOMPARE(ruler.Scale(), 1.0f);
  QCOMPARE(ruler.Scroll(), 0);
  QCOMPARE(ruler.size(), QSize(100, 26));
  QCOMPARE(ruler.font().family(), QStringLiteral("DejaVu Sans"));
  QCOMPARE(ruler.font().pointSize(), 7);
  QVERIFY(ruler.frameStyle() != QFrame::NoFrame);
  ruler.SetFramed(false);
  QCOMPARE(ruler.frameStyle(), int(QFrame::NoFrame));
  ruler.SetBackColor(Qt::yellow);
  ruler.SetScroll(-5);
  QCOMPARE(ruler.Scroll(), -5);
  // With scroll -5, pixel (1, 1) lies left of value 0, where neither a tick nor a number covers
  // the back colour.
  const QImage image = Render(ruler);
  QCOMPARE(image.pixel(1, 1), QColor(Qt::yellow).rgb());
}

void CustomRulerTest::mouseFiresTheChangeEvents() {
  TGraphicRuler ruler;
  QStringList fired;
  ruler.OnBeginChange = [&](TGraphicRuler *sender) { fired << (sender == &ruler ? "begin" : "?"); };
  ruler.OnChanged = [&](TGraphicRuler *) { fired << "changed"; };
  ruler.OnStopChanged = [&](TGraphicRuler *) { fired << "stop"; };
  ruler.show();
  QTest::mousePress(&ruler, Qt::RightButton, {}, QPoint(5, 5));
  QTest::mouseRelease(&ruler, Qt::RightButton, {}, QPoint(5, 5));
  QTest::mousePress(&ruler, Qt::LeftButton, {}, QPoint(5, 5));
  // The event is built by hand so that it lists the left button as held during the move.
  QMouseEvent move(QEvent::MouseMove, QPointF(8, 5), ruler.mapToGlobal(QPointF(8, 5)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&ruler, &move);
  QTest::mouseRelease(&ruler, Qt::LeftButton, {}, QPoint(8, 5));
  QCOMPARE(fired, (QStringList{"begin", "changed", "stop"}));
}

namespace {

// As an event filter it sees each paint event before the ruler does, and returns false so that the
// ruler still paints.
struct TPaintCounter : QObject {
  int Paints = 0;
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() == QEvent::Paint)
      ++Paints;
    return false;
  }
};

}  // namespace

void CustomRulerTest::writersPaintAtOnceScrollLater() {
  TGraphicRuler ruler;
  ruler.show();
  QVERIFY(QTest::qWaitForWindowExposed(&ruler));
  // Paint events left over from showing the window are handled before the filter is installed, so
  // they are not counted.
  QCoreApplication::processEvents();
  TPaintCounter counter;
  ruler.installEventFilter(&counter);
  // These three values equal the defaults, so the writers must not repaint.
  ruler.SetBackColor(Qt::white);
  ruler.SetScale(1.0f);
  ruler.SetDirection(rdHorizontal);
  QCOMPARE(counter.Paints, 0);
  // No event loop runs between the writer and the check, so a count of 1 means that the ruler
  // painted inside the call.
  ruler.SetRulerColor(Qt::blue);
  QCOMPARE(counter.Paints, 1);
  ruler.SetMarkerOnTop(false);
  QCOMPARE(counter.Paints, 2);
  // Scrolling merely schedules the paint: the count stays at 2 until QTRY_COMPARE runs the event
  // loop.
  ruler.SetScroll(7);
  QCOMPARE(counter.Paints, 2);
  QTRY_COMPARE(counter.Paints, 3);
}

QTEST_MAIN(CustomRulerTest)
#include "CustomRuler_test.moc"
