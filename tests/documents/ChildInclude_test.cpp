// The document window's include scan in the main window: when it starts and which document takes its lists.
#include "DocumentTestSupport.h"

#include "app/uMain.h"
#include "documents/uChild.h"
#include "platform/ui/ModalRunner.h"
#include "services/uSettingsIni.h"
#include "services/uSettingsTable.h"
#include "support/MainWindowFixture.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Keeps the order of the list, so the comparisons in the tests check order as well as content.
QStringList Names(const TformChild &child) {
  QStringList names;
  for (const TIncludeFunctionName &f : child.IncludeLists.FunctionNames)
    names << f.Name;
  return names;
}

// A document has no scan object until its first scan starts. In that case there is nothing to wait
// for and the lists stay as they are.
void WaitForScans(TformChild *child) {
  if (child->IncludeScans())
    child->IncludeScans()->WaitForIdle();
}

// The switch as the options dialog hands it to the main window.
void SetCompleteForIncludes(TformMain &main, bool on) { main.FCompletionSettings.CompleteForIncludes = on; }

} // namespace

// Opens PHP documents in the main window and checks which functions end up in each document's
// IncludeLists. Activating a document starts its scan; the tests wait with WaitForScans before
// they read the lists through Names, since the scan runs on after the call that started it.
class ChildIncludeTest : public QObject {
  Q_OBJECT

  TMainWindowFixture FFixture;

  QString Path(const QString &name) const { return FFixture.FilePath(name); }

private Q_SLOTS:
  void init() {
    QVERIFY(FFixture.Prepare());
    SetModalAnswerer([](const TModalRequest &) -> std::optional<TModalReply> { return TModalReply{1}; });
  }
  void cleanup() { FFixture.Release(); }

  void activationScansTheIncludes() {
    TformMain &main = FFixture.Main();
    // The included files must exist before the page opens, because opening activates the page and
    // starts the scan.
    QVERIFY(WriteBytes(Path("lib.php"), "<?php\ninclude 'base.php';\nfunction libFn($a, $b = 1) {}\n"));
    QVERIFY(WriteBytes(Path("base.php"), "<?php\nfunction baseFn() {}\n"));
    TformChild *page = OpenWrittenFile(main, Path("page.php"), "<?php\ninclude 'lib.php';\n");
    QVERIFY(page);
    QVERIFY(page->IncludeScans());
    WaitForScans(page);
    // The page names only "lib.php"; "baseFn" gets in through the include inside that file, so the
    // scan has to follow includes of includes.
    QCOMPARE(Names(*page), (QStringList{"baseFn", "libFn"}));
  }

  // The scan copies and parses the whole text: a document opened into the shown window draws first.
  void activationOfAShownDocumentScansAfterItsFirstPaint() {
    TformMain &main = FFixture.Main();
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QVERIFY(WriteBytes(Path("lib.php"), "<?php\ninclude 'base.php';\nfunction libFn($a, $b = 1) {}\n"));
    QVERIFY(WriteBytes(Path("base.php"), "<?php\nfunction baseFn() {}\n"));
    TformChild *page = OpenWrittenFile(main, Path("page.php"), "<?php\ninclude 'lib.php';\n");
    QVERIFY(page);
    // In a shown window the scan waits for the first paint, and no events have run since opening.
    // QTRY_VERIFY below runs the event loop until the paint has come and the scan exists.
    QVERIFY(!page->IncludeScans());
    QTRY_VERIFY(page->IncludeScans());
    WaitForScans(page);
    QCOMPARE(Names(*page), (QStringList{"baseFn", "libFn"}));
    // Once drawn, a new activation scans at once.
    page->FormActivate();
    // No events are processed since the activation, so a running scan here was started directly by
    // it.
    QVERIFY(page->IncludeScans()->Running());
    WaitForScans(page);
    QCOMPARE(Names(*page), (QStringList{"baseFn", "libFn"}));
  }

  void switchingBeforeDeliveryLeavesTheOtherDocumentAlone() {
    TformMain &main = FFixture.Main();
    // With the switch off, opening the two pages starts no scan. The scan objects checked later
    // can then only come from the activations below.
    SetCompleteForIncludes(main, false);
    QVERIFY(WriteBytes(Path("la.php"), "<?php function fromA() {}\n"));
    QVERIFY(WriteBytes(Path("lb.php"), "<?php function fromB() {}\n"));
    TformChild *a = OpenWrittenFile(main, Path("a.php"), "<?php include 'la.php';");
    TformChild *b = OpenWrittenFile(main, Path("b.php"), "<?php include 'lb.php';");
    QVERIFY(a && b);
    SetCompleteForIncludes(main, true);
    main.mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(a->parentWidget()));
    QVERIFY(a->IncludeScans());
    // "b.php" becomes active before the event loop could hand over the result for "a.php". That
    // result must be dropped: "a.php" stays empty and "b.php" gets only its own function.
    main.mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(b->parentWidget()));
    WaitForScans(a);
    WaitForScans(b);
    QCOMPARE(Names(*a), QStringList());
    QCOMPARE(Names(*b), QStringList{"fromB"});
  }

  void completeForIncludesOffStartsNothing() {
    TformMain &main = FFixture.Main();
    SetCompleteForIncludes(main, false);
    QVERIFY(WriteBytes(Path("lib.php"), "<?php function libFn() {}\n"));
    TformChild *page = OpenWrittenFile(main, Path("page.php"), "<?php include 'lib.php';");
    QVERIFY(page);
    // The made-up entry shows whether the lists were touched: a scan would replace it, and a mere
    // clearing would lose it.
    page->IncludeLists.FunctionNames.append({QStringLiteral("kept"), 0, QString()});
    page->IncludeLists.FunctionItems.append(QStringLiteral("kept"));
    page->FormActivate();
    QVERIFY(!page->IncludeScans());
    QCOMPARE(Names(*page), QStringList{"kept"});
  }

  void startDuringAScanRunsOnceMore() {
    TformMain &main = FFixture.Main();
    QVERIFY(WriteBytes(Path("lib.php"), "<?php function first() {}\n"));
    TformChild *page = OpenWrittenFile(main, Path("page.php"), "<?php include 'lib.php';");
    QVERIFY(page && page->IncludeScans());
    // The second start snapshots the text as it is when the running scan ends.
    page->srcEdit->SetText(QStringLiteral("<?php include 'other.php';"));
    QVERIFY(WriteBytes(Path("other.php"), "<?php function second() {}\n"));
    page->StartIncludeScan();
    // Waiting for idle covers the running scan and the one queued behind it. The later result
    // replaces the earlier, so "first" must not remain beside "second".
    WaitForScans(page);
    QCOMPARE(Names(*page), QStringList{"second"});
  }

  void closingADocumentMidScanIsSafe() {
    TformMain &main = FFixture.Main();
    QByteArray page = "<?php\n";
    // 40 files with 200 functions each make 8000 functions, enough work for the scan to be still
    // running when the window goes.
    for (int i = 0; i < 40; ++i) {
      QByteArray body = "<?php\n";
      for (int f = 0; f < 200; ++f)
        body += "function f" + QByteArray::number(i) + "_" + QByteArray::number(f) + "($a, $b = 2) { return $a; }\n";
      QVERIFY(WriteBytes(Path(QStringLiteral("inc%1.php").arg(i)), body));
      page += "include 'inc" + QByteArray::number(i) + ".php';\n";
    }
    TformChild *child = OpenWrittenFile(main, Path("page.php"), page);
    QVERIFY(child && child->IncludeScans() && child->IncludeScans()->Running());
    QPointer<TformChild> watched = child;
    // The sub window owns the document, so deleting it deletes the child too, which the QPointer
    // confirms by turning null.
    delete child->parentWidget();
    QVERIFY(!watched);
    // Whatever the scan had already posted is delivered now and must not reach the deleted
    // document.
    QCoreApplication::processEvents();
  }
};

QTEST_MAIN(ChildIncludeTest)
#include "ChildInclude_test.moc"
