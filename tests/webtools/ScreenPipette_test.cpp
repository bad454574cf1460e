// The pipette on a real X11 screen: it picks the colour a window shows there.
#include "webtools/uColor.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

class ScreenPipetteTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void picksWindowColour();
};

void ScreenPipetteTest::picksWindowColour() {
  QWidget target;
  target.setAutoFillBackground(true);
  QPalette palette = target.palette();
  palette.setColor(QPalette::Window, QColor(0x12, 0x9a, 0x56));
  target.setPalette(palette);
  target.setGeometry(40, 40, 120, 120);
  target.show();
  QVERIFY(QTest::qWaitForWindowExposed(&target));
  // Exposure only tells that the window is up; the extra 200 ms give its pixels time to reach the
  // screen, where the pipette reads them.
  QTest::qWait(200);
  TformColor chooser(true, {}, nullptr);
  chooser.checkBoxHide->setChecked(false);
  chooser.show();
  QVERIFY(QTest::qWaitForWindowExposed(&chooser));
  chooser.buttonPipetteMouseDown();
  // The middle of the 120 by 120 target in screen coordinates. The move has to come between press
  // and release; the bytes 12, 9a, 56 then read #129A56.
  chooser.buttonPipetteMouseMove(target.mapToGlobal(QPoint(60, 60)));
  chooser.buttonPipetteMouseUp();
  QCOMPARE(chooser.editHex->text(), QStringLiteral("#129A56"));
}

QTEST_MAIN(ScreenPipetteTest)
#include "ScreenPipette_test.moc"
