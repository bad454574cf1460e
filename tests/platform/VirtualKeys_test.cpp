// Tests of the Qt key <-> virtual-key table and the shortcut numbers.
#include "platform/ui/VirtualKeys.h"

#include <QKeyEvent>
#include <QtTest>

// Feeds Qt keys, key events and packed shortcut numbers through the conversion functions and
// compares them with fixed virtual-key codes. The key table is tested in both directions, the
// digit row through whole key events, since there the scan code decides.
class VirtualKeysTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void keysMap_data();
  void keysMap();
  void shiftedDigitRowGivesDigit_data();
  void shiftedDigitRowGivesDigit();
  void shortCutNumbers();
  void keySequenceOfShortCut();
};

void VirtualKeysTest::keysMap_data() {
  QTest::addColumn<int>("qtKey");
  QTest::addColumn<bool>("keypad");
  QTest::addColumn<int>("virtualKey");
  // Several Qt keys share one virtual key, so the way back need not give the key that went in:
  // Enter becomes 0x0D, which comes back as Return.
  QTest::addColumn<int>("backToQt");
  QTest::newRow("letter") << int(Qt::Key_Q) << false << int('Q') << int(Qt::Key_Q);
  QTest::newRow("digit") << int(Qt::Key_7) << false << int('7') << int(Qt::Key_7);
  // The keypad modifier alone separates this row from the one above: 0x60 + 7 instead of the
  // character code of 7.
  QTest::newRow("keypad digit") << int(Qt::Key_7) << true << 0x67 << int(Qt::Key_7);
  QTest::newRow("f12") << int(Qt::Key_F12) << false << 0x7B << int(Qt::Key_F12);
  QTest::newRow("backspace") << int(Qt::Key_Backspace) << false << 0x08 << int(Qt::Key_Backspace);
  QTest::newRow("enter") << int(Qt::Key_Enter) << true << 0x0D << int(Qt::Key_Return);
  QTest::newRow("backtab") << int(Qt::Key_Backtab) << false << 0x09 << int(Qt::Key_Tab);
  QTest::newRow("page down") << int(Qt::Key_PageDown) << false << 0x22 << int(Qt::Key_PageDown);
  QTest::newRow("keypad plus") << int(Qt::Key_Plus) << true << 0x6B << int(Qt::Key_Plus);
  QTest::newRow("plus") << int(Qt::Key_Plus) << false << 0xBB << int(Qt::Key_Equal);
  QTest::newRow("german o umlaut") << int(Qt::Key_Odiaeresis) << false << 0xC0 << int(Qt::Key_QuoteLeft);
  QTest::newRow("unknown") << int(Qt::Key_MediaPlay) << false << 0 << 0;
}

void VirtualKeysTest::keysMap() {
  QFETCH(int, qtKey);
  QFETCH(bool, keypad);
  QFETCH(int, virtualKey);
  QFETCH(int, backToQt);
  QCOMPARE(VirtualKeyFromQtKey(qtKey, keypad ? Qt::KeypadModifier : Qt::NoModifier), virtualKey);
  // 0 means that there is no virtual key, so there is nothing to convert back.
  if (virtualKey)
    QCOMPARE(QtKeyFromVirtualKey(virtualKey), backToQt);
}

void VirtualKeysTest::shortCutNumbers() {
  // 32776 is 0x8000 + 8: the Alt bit and the backspace code.
  QCOMPARE(ShortCutFromQt(Qt::Key_Backspace, Qt::AltModifier), TShortCut(32776));
  QCOMPARE(ShortCutFromQt(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier), TShortCut(0x4000 + 0x2000 + 'Z'));
  int key = 0;
  TShiftState shift = 0;
  // 0xC070 comes apart into the key 0x70 in the low part and the Alt and Ctrl bits above it.
  ShortCutToKey(TShortCut(0x8000 + 0x4000 + 0x70), key, shift);
  QCOMPARE(key, 0x70);
  QCOMPARE(shift, TShiftState(ssAlt | ssCtrl));
  QCOMPARE(ShortCutFromQt(Qt::Key_MediaPlay, Qt::NoModifier), TShortCut(0));
}

void VirtualKeysTest::keySequenceOfShortCut() {
  QCOMPARE(KeySequenceFromShortCut(ShortCut('S', ssCtrl)), QKeySequence(Qt::CTRL | Qt::Key_S));
  // F1 is 0x70, so 0x74 is F5.
  QCOMPARE(KeySequenceFromShortCut(ShortCut(0x74, ssShift)), QKeySequence(Qt::SHIFT | Qt::Key_F5));
  QVERIFY(KeySequenceFromShortCut(0).isEmpty());
}

void VirtualKeysTest::shiftedDigitRowGivesDigit_data() {
  QTest::addColumn<int>("qtKey");
  QTest::addColumn<int>("modifiers");
  QTest::addColumn<int>("scanCode");
  QTest::addColumn<int>("virtualKey");
  const int ctrlShift = int(Qt::ControlModifier | Qt::ShiftModifier);
  // Scan codes 10 to 19 are the digit row from 1 to 0, so 10 gives 1, 12 gives 3 and 19 gives 0,
  // whatever symbol the layout puts on the shifted key.
  QTest::newRow("US Ctrl+Shift+1") << int(Qt::Key_Exclam) << ctrlShift << 10 << int('1');
  QTest::newRow("German Ctrl+Shift+3") << int(Qt::Key_section) << ctrlShift << 12 << int('3');
  QTest::newRow("German Ctrl+Shift+0") << int(Qt::Key_Equal) << ctrlShift << 19 << int('0');
  QTest::newRow("unshifted symbol stays") << int(Qt::Key_Equal) << int(Qt::ControlModifier) << 21 << 0xBB;
  QTest::newRow("shifted letter stays") << int(Qt::Key_A) << ctrlShift << 38 << int('A');
  // With scan code 0 the place of the key is unknown, and the symbol itself decides: plus gives
  // 0xBB.
  QTest::newRow("no key code") << int(Qt::Key_Plus) << int(Qt::ShiftModifier) << 0 << 0xBB;
}

void VirtualKeysTest::shiftedDigitRowGivesDigit() {
  QFETCH(int, qtKey);
  QFETCH(int, modifiers);
  QFETCH(int, scanCode);
  QFETCH(int, virtualKey);
  // The scan code is the first of the three native values; the other two stay 0.
  const QKeyEvent event(QEvent::KeyPress, qtKey, Qt::KeyboardModifiers(modifiers), quint32(scanCode), 0, 0);
  QCOMPARE(VirtualKeyFromKeyEvent(event), virtualKey);
}

QTEST_GUILESS_MAIN(VirtualKeysTest)
#include "VirtualKeys_test.moc"
