// Tests of where windows open: stored places against the screen's free area.
#include "services/uSettingsIni.h"

#include <QtTest>

// Passes stored window rectangles and a screen's free area to PlaceWindowRect and compares the
// rectangle that comes back. A size too large is cut to the area; then the window is moved in by
// the shortest way, or centred if no position is stored or the stored place misses the area
// altogether. Free areas that don't start at 0 show that the area's own origin is counted in.
class WindowPlacementTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void placedWhollyOnTheScreen_data();
  void placedWhollyOnTheScreen();
};

void WindowPlacementTest::placedWhollyOnTheScreen_data() {
  QTest::addColumn<QRect>("stored");
  QTest::addColumn<bool>("positionStored");
  QTest::addColumn<QRect>("available");
  QTest::addColumn<QRect>("placed");
  const QRect hd(0, 0, 1920, 1040);
  QTest::newRow("fits: kept") << QRect(100, 50, 800, 600) << true << hd << QRect(100, 50, 800, 600);
  // Centred means half of the space left over: (1920 - 800) / 2 = 560 and (1040 - 600) / 2 = 220.
  QTest::newRow("no position: centred") << QRect(0, 0, 800, 600) << false << hd << QRect(560, 220, 800, 600);
  // The right edge would be at 2300, so x becomes 1920 - 800 = 1120 while y is kept.
  QTest::newRow("right edge beyond: moved in") << QRect(1500, 100, 800, 600) << true << hd
                                               << QRect(1120, 100, 800, 600);
  QTest::newRow("bottom beyond: moved up") << QRect(100, 900, 800, 600) << true << hd << QRect(100, 440, 800, 600);
  QTest::newRow("negative position: moved in") << QRect(-300, -200, 800, 600) << true << hd
                                               << QRect(0, 0, 800, 600);
  // Nothing of the window overlaps the area, so it is centred instead of being pushed into the
  // nearest corner.
  QTest::newRow("wholly off-screen: centred") << QRect(5000, 3000, 800, 600) << true << hd
                                             << QRect(560, 220, 800, 600);
  QTest::newRow("larger than the screen: cut") << QRect(0, 0, 2560, 1600) << true << hd << hd;
  QTest::newRow("larger, no position") << QRect(0, 0, 2560, 1600) << false << hd << hd;
  // The axes are treated apart: the width is cut to 1920 and x raised to 0, while y and the height
  // stay.
  QTest::newRow("wider only") << QRect(-50, 100, 2000, 500) << true << hd << QRect(0, 100, 1920, 500);
  // A free area that does not start at 0: a panel on the left and top.
  const QRect panel(64, 32, 1216, 768);
  QTest::newRow("panel: pushed out of the panel") << QRect(0, 0, 640, 480) << true << panel
                                                  << QRect(64, 32, 640, 480);
  // The area's origin is added to half the rest: 64 + (1216 - 640) / 2 = 352 and 32 + (768 - 480)
  // / 2 = 176.
  QTest::newRow("panel: centred") << QRect(0, 0, 640, 480) << false << panel << QRect(352, 176, 640, 480);
  QTest::newRow("panel: larger") << QRect(10, 10, 1600, 900) << true << panel << panel;
  // A second screen right of the first.
  const QRect second(1920, 0, 1280, 1024);
  QTest::newRow("second screen: kept") << QRect(2000, 100, 800, 600) << true << second
                                       << QRect(2000, 100, 800, 600);
  QTest::newRow("second screen: left part on the first") << QRect(1800, 100, 800, 600) << true << second
                                                         << QRect(1920, 100, 800, 600);
}

void WindowPlacementTest::placedWhollyOnTheScreen() {
  QFETCH(QRect, stored);
  QFETCH(bool, positionStored);
  QFETCH(QRect, available);
  QFETCH(QRect, placed);
  const QRect rect = PlaceWindowRect(stored, positionStored, available);
  QCOMPARE(rect, placed);
  // Also guards the table itself: an expected rectangle reaching outside the area fails here.
  QVERIFY(available.contains(rect));
}

QTEST_MAIN(WindowPlacementTest)
#include "WindowPlacement_test.moc"
