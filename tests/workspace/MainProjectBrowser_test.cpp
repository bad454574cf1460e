// Tests of the project browser in the main window: the scan after loading, closing mid-scan, opening and the jump.
#include "app/uMain.h"
#include "documents/uChild.h"
#include "app/uMainChildren.h"
#include "editor/SrcEdit.h"
#include "platform/text/ProgramFiles.h"
#include "services/uPaths.h"
#include "workspace/ProjectController.h"
#include "workspace/uProjectBrowser.h"
#include "workspace/uProjectInfo.h"
#include "support/MainWindowFixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QTreeWidget>
#include <QtTest>

// Follows the project scan that DoLoadProject starts on a TProjectBrowserThread and that ends as
// rows in formProjectBrowser, a window which exists hidden until its command shows it. Results
// reach the list only while the event loop runs, so the tests wait with QTRY or qWait instead of
// looking at once. ScanHook lets a test hold the thread at a known point. The global ProjectInfo
// is reset around each test.
class MainProjectBrowserTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init();
  void cleanup();
  void loadScansIntoHiddenWindow();
  void closingMidScanDiscardsTheResults();
  void jumpLandsOnSymbolAfterUmlauts();

private:
  QString Path(const QString &name) const { return FFixture.FilePath(name); }
  QString WriteSite();
  TMainWindowFixture FFixture;
};

void MainProjectBrowserTest::init() {
  QVERIFY(FFixture.Prepare());
  qputenv("XDG_DATA_HOME", Path(QStringLiteral("xdg")).toUtf8());
  ProjectInfo = TProjectInfo();
}

// The hook is static and may refer to semaphores on a finished test's stack, so it is cleared
// before anything else.
void MainProjectBrowserTest::cleanup() {
  TProjectBrowserThread::ScanHook = nullptr;
  FFixture.Release();
  ProjectInfo = TProjectInfo();
}

QString MainProjectBrowserTest::WriteSite() {
  QDir().mkpath(Path(QStringLiteral("p/web")));
  QFile page(Path(QStringLiteral("p/web/shop.php")));
  // QVERIFY expands to a plain return, which a function with a result can't contain, hence the
  // void lambda. A failure leaves only the lambda, and WriteSite carries on.
  [&] { QVERIFY(page.open(QIODevice::WriteOnly)); }();
  // The comment line has five letters that take two bytes each in UTF-8. "class" therefore starts
  // at character 33 but at byte 38, and a jump that mixed the two would miss it.
  page.write(QStringLiteral("<?php\n// Größenänderung für Maße\nclass Masse {\n  function wiegen() {}\n}\n?>\n").toUtf8());
  page.close();
  const QString file = Path(QStringLiteral("p/Site.hvp"));
  [&] { QVERIFY(WriteProgramLines(file, {"[Options]", "Name=Site", "[Dir]", "Files=web/"})); }();
  return file;
}

void MainProjectBrowserTest::loadScansIntoHiddenWindow() {
  const QString file = WriteSite();
  TformMain main;
  QVERIFY(!main.actionProjectBrowser->isEnabled());
  main.Projects().DoLoadProject(file);
  QVERIFY(formProjectBrowser);
  QVERIFY(formProjectBrowser->isHidden());
  // Two rows are expected, the class and its function.
  QTRY_COMPARE_WITH_TIMEOUT(formProjectBrowser->listViewMain->topLevelItemCount(), 2, 10000);
  QCOMPARE(formProjectBrowser->listViewMain->topLevelItem(0)->text(1), main.Host().FClassText);
  QVERIFY(main.actionProjectBrowser->isEnabled());
  main.actionProjectBrowser->trigger();
  QVERIFY(formProjectBrowser->isVisible());
}

void MainProjectBrowserTest::closingMidScanDiscardsTheResults() {
  const QString file = WriteSite();
  QSemaphore entered, release;
  TProjectBrowserThread::ScanHook = [&] {
    entered.release();
    release.acquire();
  };
  {
    TformMain main;
    main.Projects().DoLoadProject(file);
    // Closing before the thread has reached the hook would not test a scan that is under way, so
    // the test waits for its signal.
    QVERIFY(entered.tryAcquire(1, 10000));
    main.Projects().DoCloseProject();
    release.release();
    // Gives late results time to arrive. An empty list right after the release would prove
    // nothing.
    QTest::qWait(300);
    QVERIFY(formProjectBrowser);
    QCOMPARE(formProjectBrowser->listViewMain->topLevelItemCount(), 0);
    // Quitting while a scan is held ends cleanly: the main window waits for it.
    TProjectBrowserThread::ScanHook = [&] { QThread::msleep(200); };
    main.Projects().DoLoadProject(file);
  }
  QVERIFY(!formProjectBrowser);
}

void MainProjectBrowserTest::jumpLandsOnSymbolAfterUmlauts() {
  const QString file = WriteSite();
  TformMain main;
  main.Projects().DoLoadProject(file);
  QTRY_COMPARE_WITH_TIMEOUT(formProjectBrowser->listViewMain->topLevelItemCount(), 2, 10000);
  main.actionProjectBrowser->trigger();
  QTreeWidgetItem *row = formProjectBrowser->listViewMain->topLevelItem(0);
  QCOMPARE(row->text(0), QStringLiteral("Masse"));
  formProjectBrowser->listViewMain->setCurrentItem(row);
  formProjectBrowser->JumpToSelected();
  TformChild *child = ActiveChild(main);
  QVERIFY(child);
  QCOMPARE(child->FileName(), Path(QStringLiteral("p/web/shop.php")));
  TCustomSrcEdit *editor = child->GetActiveEditor();
  QVERIFY(editor->LineText().startsWith(QLatin1String("class Masse")));
  // The row carries the symbol's position as user data, and the selection must start exactly
  // there.
  QCOMPARE(editor->SelStart(), row->data(0, Qt::UserRole).toInt());
}

QTEST_MAIN(MainProjectBrowserTest)
#include "MainProjectBrowser_test.moc"
