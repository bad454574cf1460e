// Tests of the environment probe: the register signatures and the flag's defaults.
#include "services/VMDetection.h"

#include <QDialog>
#include <QtTest>

// Feeds made-up descriptor-table values to ClassifyProcessorTables and made-up per-processor kinds
// to IsVirtualMachineKind5, so the signatures can be checked without the machines that produce
// them. One further test asks the processor it runs on. The last test sets the global
// VirtualMachineKind5 by hand and watches the font, the file format and the window parenting
// change with it. That flag is shared by the whole process, so the test sets it back to false at
// its end.
class VMDetectionTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void classify_data();
  void classify();
  void flagNeedsEveryProcessor_data();
  void flagNeedsEveryProcessor();
  void thisMachineIsNoKind5();
  void defaultsFollowTheFlag();
};

void VMDetectionTest::classify_data() {
  QTest::addColumn<uint>("gdtBase");
  QTest::addColumn<uint>("idtBase");
  QTest::addColumn<uint>("ldt");
  QTest::addColumn<uint>("gdtLimit");
  QTest::addColumn<uint>("idtLimit");
  QTest::addColumn<bool>("windows9x");
  QTest::addColumn<int>("kind");
  QTest::newRow("kind 1") << 0xFFC07000u << 0xFFC18000u << 0x4060u << 0x412Fu << 0u << false << 1;
  QTest::newRow("kind 1 needs the bases") << 0u << 0xFFC18000u << 0x4060u << 0x412Fu << 0u << false << 0;
  QTest::newRow("kind 5") << 0u << 0u << 0x0088u << 0x00FFu << 0xFFFFu << false << 5;
  QTest::newRow("kind 2") << 0u << 0u << 0xFFA8u << 0xFFFFu << 0u << false << 2;
  QTest::newRow("kind 6") << 0u << 0u << 0xFF5Bu << 0xFFFFu << 0u << false << 6;
  QTest::newRow("kind 7") << 0u << 0u << 0x00D0u << 0x01F7u << 0u << false << 7;
  QTest::newRow("kind 3, NT") << 0u << 0u << 0u << 0xFFFFu << 0u << false << 3;
  QTest::newRow("kind 3, 9x") << 0u << 0u << 0x00B8u << 0xFFFFu << 0u << true << 3;
  QTest::newRow("no kind 3 for 9x selector on NT") << 0u << 0u << 0x00B8u << 0xFFFFu << 0u << false << 0;
  QTest::newRow("kind 4, NT") << 0u << 0u << 0u << 0x03FFu << 0x0FFFu << false << 4;
  // One above the 0x03FF of the matching row before it, with all else equal, so this pins the
  // upper edge of the GDT limit for kind 4.
  QTest::newRow("NT, GDT limit too large") << 0u << 0u << 0u << 0x0400u << 0x0FFFu << false << 0;
  QTest::newRow("kind 4, 9x") << 0u << 0u << 0x00B8u << 0x0FFFu << 0x02FFu << true << 4;
  // Again one step off: 0x02FF gives kind 4 on 9x, 0x0300 gives 0.
  QTest::newRow("9x, other IDT limit") << 0u << 0u << 0x00B8u << 0x0FFFu << 0x0300u << true << 0;
  QTest::newRow("a real machine") << 0x00001000u << 0xFFFFFE00u << 0u
                                  << 0x007Fu << 0x0FFFu << true << 0;
}

void VMDetectionTest::classify() {
  QFETCH(uint, gdtBase);
  QFETCH(uint, idtBase);
  QFETCH(uint, ldt);
  QFETCH(uint, gdtLimit);
  QFETCH(uint, idtLimit);
  QFETCH(bool, windows9x);
  QFETCH(int, kind);
  TProcessorTables tables;
  tables.GdtBase = gdtBase;
  tables.IdtBase = idtBase;
  // The table uses uint columns, so the selector and the limits are narrowed here. A row value
  // above 0xFFFF would lose its upper bits without a message.
  tables.LdtSelector = uint16_t(ldt);
  tables.GdtLimit = uint16_t(gdtLimit);
  tables.IdtLimit = uint16_t(idtLimit);
  QCOMPARE(ClassifyProcessorTables(tables, windows9x), kind);
}

void VMDetectionTest::flagNeedsEveryProcessor_data() {
  QTest::addColumn<QList<int>>("kinds");
  QTest::addColumn<bool>("flag");
  QTest::newRow("one of kind 5") << QList<int>{5} << true;
  QTest::newRow("all of kind 5") << QList<int>{5, 5, 5, 5} << true;
  // A single processor of another kind is enough to turn the flag off.
  QTest::newRow("one of two") << QList<int>{5, 0} << false;
  QTest::newRow("other kind") << QList<int>{3, 3} << false;
}

void VMDetectionTest::flagNeedsEveryProcessor() {
  QFETCH(QList<int>, kinds);
  QFETCH(bool, flag);
  QList<int> asked;
  // Takes the place of the real query: notes which processor was asked for and answers from the
  // row. Processor 1 gets kinds[0], hence the minus one.
  const bool result = IsVirtualMachineKind5(int(kinds.size()), [&](int processor) {
    asked << processor;
    return kinds[processor - 1];
  });
  QCOMPARE(result, flag);
  QCOMPARE(asked.first(), 1);  // processors count from 1
}

// The result depends on the machine running the tests: it passes only where processor 1 classifies
// as 0 and the system is not Windows 9x.
void VMDetectionTest::thisMachineIsNoKind5() {
  QCOMPARE(ProbeProcessorKind(1), 0);
  QVERIFY(!IsVirtualMachineKind5());
  QVERIFY(!IsWindows9x());
}

void VMDetectionTest::defaultsFollowTheFlag() {
  QDialog main, dialog;
  SetDialogMainWindow(&main);
  VirtualMachineKind5 = false;
  QCOMPARE(DefaultFixedFontName(), QStringLiteral("Courier New"));
  QCOMPARE(DefaultFileFormat(), 0);
  // With the flag off the dialog stays without a parent although a main window is registered, and
  // its size stays free.
  PrepareWindowParent(&dialog, true);
  QCOMPARE(dialog.parentWidget(), nullptr);
  QVERIFY(dialog.minimumSize() != dialog.maximumSize());

  VirtualMachineKind5 = true;
  QCOMPARE(DefaultFixedFontName(), QStringLiteral("Courier"));
  QCOMPARE(DefaultFileFormat(), 1);
  // The size is set first because the call is expected to freeze the current one as both minimum
  // and maximum.
  dialog.resize(300, 200);
  PrepareWindowParent(&dialog, true);
  QCOMPARE(dialog.parentWidget(), &main);
  // Gaining a parent can turn a widget into an embedded child, so this checks that the dialog is
  // still a window of its own.
  QVERIFY(dialog.isWindow());
  QCOMPARE(dialog.minimumSize(), QSize(300, 200));
  QCOMPARE(dialog.maximumSize(), QSize(300, 200));
  // A parent deletes its children, and both objects live on the stack, so the tie is cut before
  // they go out of scope.
  dialog.setParent(nullptr);
  VirtualMachineKind5 = false;
}

QTEST_MAIN(VMDetectionTest)
#include "VMDetection_test.moc"
