// Tests of the quick menu over the main window and of minimising into the tray.
#include "DocumentTestSupport.h"

#include "app/uMain.h"
#include "app/QuickMenuTray.h"
#include "app/uQuickMenu.h"
#include "platform/ui/ModalRunner.h"
#include "services/uMainLists.h"
#include "support/MainWindowFixture.h"

#include <QAction>
#include <QDockWidget>
#include <QLabel>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Drives the real main window and checks when the quick menu shows, hides and moves with it, and
// how minimising puts the window into the tray. The fixture supplies the main window anew around
// each test. Settings in FTray have to be set before ShowMain, because the first show without a
// document already brings the menu up. Many checks wait with QTRY macros, since moves, resizes and
// hiding reach the windows through the event loop.
class QuickMenuTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init();
  void cleanup();
  void settingOffNeverShows();
  void staysCentredThroughMoveAndResize();
  void shrinkingHidesAndEnlargingDoesNotBringBack();
  void toggleCommandShowsAndHides();
  void documentHidesItAndClosingTheLastShowsIt();
  void panelButtonWithDocumentHidesFirst();
  void escapeAndLogoHide();
  void minimiseToTray_data();
  void minimiseToTray();

private:
  // The position expected of the menu, with the frames of both windows counted in. For a main
  // window at left 100 and 1000 wide and a menu 400 wide, the left edge is 100 + 500 - 200 = 400.
  // Each half is rounded down by itself, so widths of 1000 and 401 give an offset of 300, not the
  // 299 of a halved difference.
  static QPoint Centred(const TformMain &main) {
    const QRect outer = main.frameGeometry();
    const QSize size = main.QuickMenu().QuickMenuForm()->frameGeometry().size();
    return QPoint(outer.left() + outer.width() / 2 - size.width() / 2,
                  outer.top() + outer.height() / 2 - size.height() / 2);
  }
  // The size is set before showing so that the menu finds room from the start.
  static void ShowMain(TformMain &main) {
    main.setGeometry(100, 100, 1000, 800);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
  }

  TMainWindowFixture FFixture;
};

// QtTest calls this before each test function and before each data row, so both rows and tests
// begin with a newly prepared window.
void QuickMenuTest::init() {
  QVERIFY(FFixture.Prepare());
}

// Runs after a failed test too, so one test's window does not stay for the next.
void QuickMenuTest::cleanup() { FFixture.Release(); }

void QuickMenuTest::settingOffNeverShows() {
  TformMain &main = FFixture.Main();
  // Turned off before the window shows, then tried in three ways: the first show, the direct call
  // and the menu command.
  main.FTray.ShowQuickMenu = false;
  ShowMain(main);
  main.QuickMenu().ShowQuickMenu();
  QVERIFY(!main.QuickMenu().QuickMenuForm()->isVisible());
  main.actionQuickMenu->trigger();
  QVERIFY(!main.QuickMenu().QuickMenuForm()->isVisible());
}

void QuickMenuTest::staysCentredThroughMoveAndResize() {
  TformMain &main = FFixture.Main();
  ShowMain(main);
  main.QuickMenu().ShowQuickMenu();
  QVERIFY(main.QuickMenu().QuickMenuForm()->isVisible());
  QCOMPARE(main.QuickMenu().QuickMenuForm()->pos(), Centred(main));
  main.move(160, 140);
  // Waits until the main window has really moved; the expected position is computed from its
  // frame.
  QTRY_COMPARE(main.frameGeometry().topLeft(), QPoint(160, 140));
  QTRY_COMPARE(main.QuickMenu().QuickMenuForm()->pos(), Centred(main));
  // Odd sizes bring the rounding into play: without a frame, the halves are 550 and 388.
  main.resize(1101, 777);
  QTRY_COMPARE(main.width(), 1101);
  QTRY_COMPARE(main.QuickMenu().QuickMenuForm()->pos(), Centred(main));
  // A panel button's other text does not move the window off centre.
  main.QuickMenu().QuickMenuForm()->buttonShowFeatures->click();
  // A size change caused by the new button text would be handled only in the event loop, so the
  // loop runs before the position is compared.
  QTest::qWait(20);
  QCOMPARE(main.QuickMenu().QuickMenuForm()->pos(), Centred(main));
}

void QuickMenuTest::shrinkingHidesAndEnlargingDoesNotBringBack() {
  TformMain &main = FFixture.Main();
  ShowMain(main);
  main.QuickMenu().ShowQuickMenu();
  QVERIFY(main.QuickMenu().QuickMenuForm()->isVisible());
  const QSize menu = main.QuickMenu().QuickMenuForm()->frameGeometry().size();
  // The window's own minimum size could otherwise stop it from becoming narrower than the menu.
  main.setMinimumSize(10, 10);
  main.resize(menu.width() - 5, 800);
  QTRY_VERIFY(!main.QuickMenu().QuickMenuForm()->isVisible());
  // There is room again, but a menu hidden by shrinking stays hidden until it is asked for.
  main.resize(1000, 800);
  QTRY_COMPARE(main.width(), 1000);
  QVERIFY(!main.QuickMenu().QuickMenuForm()->isVisible());
  // A main window no wider than the menu does not take it.
  const int frame = main.frameGeometry().width() - main.width();
  // resize() counts without the frame. With a menu 400 wide and a frame of 8, it gets 392, and the
  // outer width is exactly 400. Equal width must already be refused.
  main.resize(menu.width() - frame, 800);
  QTRY_COMPARE(main.frameGeometry().width(), menu.width());
  main.QuickMenu().ShowQuickMenu();
  QVERIFY(!main.QuickMenu().QuickMenuForm()->isVisible());
}

void QuickMenuTest::toggleCommandShowsAndHides() {
  TformMain &main = FFixture.Main();
  ShowMain(main);
  // The first show with no document brings it up.
  QVERIFY(main.QuickMenu().QuickMenuForm()->isVisible());
  QVERIFY(main.actionQuickMenu->isEnabled());
  main.actionQuickMenu->trigger();
  QVERIFY(!main.QuickMenu().QuickMenuForm()->isVisible());
  main.actionQuickMenu->trigger();
  QVERIFY(main.QuickMenu().QuickMenuForm()->isVisible());
}

void QuickMenuTest::documentHidesItAndClosingTheLastShowsIt() {
  TformMain &main = FFixture.Main();
  ShowMain(main);
  main.QuickMenu().ShowQuickMenu();
  QVERIFY(main.QuickMenu().QuickMenuForm()->isVisible());
  // Opening a document hides the menu without any further call.
  QVERIFY(OpenWrittenFile(main, FFixture.FilePath("a.txt"), "a"));
  QVERIFY(!main.QuickMenu().QuickMenuForm()->isVisible());
  main.actionCloseFile->trigger();
  // The menu comes back only because this was the last document, so the empty list is checked
  // first.
  QVERIFY(OpenedFileList.isEmpty());
  QVERIFY(main.QuickMenu().QuickMenuForm()->isVisible());
}

void QuickMenuTest::panelButtonWithDocumentHidesFirst() {
  TformMain &main = FFixture.Main();
  ShowMain(main);
  // Starts with the panel hidden, so that the button offers to show it.
  main.panelFeature->hide();
  QVERIFY(OpenWrittenFile(main, FFixture.FilePath("a.txt"), "a"));
  main.actionQuickMenu->trigger();
  QVERIFY(main.QuickMenu().QuickMenuForm()->isVisible());
  QCOMPARE(main.QuickMenu().QuickMenuForm()->buttonShowFeatures->text(), QString("Fea&tures einblenden"));
  // Starts as true so that the check below also fails when the panel never reports becoming
  // visible.
  bool menuVisibleWhenPanelShown = true;
  connect(main.panelFeature, &QDockWidget::visibilityChanged, this, [&](bool visible) {
    if (visible)
      menuVisibleWhenPanelShown = main.QuickMenu().QuickMenuForm()->isVisible();
  });
  main.QuickMenu().QuickMenuForm()->buttonShowFeatures->click();
  QVERIFY(!main.panelFeature->isHidden());
  QVERIFY(!main.QuickMenu().QuickMenuForm()->isVisible());
  // The order matters, not just the end state: the menu was already hidden when the panel
  // appeared.
  QVERIFY(!menuVisibleWhenPanelShown);
  QCOMPARE(main.QuickMenu().QuickMenuForm()->buttonShowFeatures->text(), QString("Fea&tures ausblenden"));
}

void QuickMenuTest::escapeAndLogoHide() {
  TformMain &main = FFixture.Main();
  ShowMain(main);
  main.QuickMenu().ShowQuickMenu();
  // The key goes to the menu window itself, not to the main window behind it.
  QTest::keyClick(main.QuickMenu().formQuickMenu, Qt::Key_Escape);
  QVERIFY(!main.QuickMenu().QuickMenuForm()->isVisible());
  main.QuickMenu().ShowQuickMenu();
  QTest::mouseClick(main.QuickMenu().QuickMenuForm()->imgLogo, Qt::LeftButton);
  QVERIFY(!main.QuickMenu().QuickMenuForm()->isVisible());
}

void QuickMenuTest::minimiseToTray_data() {
  QTest::addColumn<bool>("trayAvailable");
  QTest::addColumn<bool>("quickMenuOn");
  QTest::newRow("with a tray") << true << true;
  // The quick menu window is made when first shown; the tray does not wait for it.
  QTest::newRow("with a tray, no quick menu made") << true << false;
  QTest::newRow("without a tray: just minimised") << false << true;
}

void QuickMenuTest::minimiseToTray() {
  QFETCH(bool, trayAvailable);
  QFETCH(bool, quickMenuOn);
  TformMain &main = FFixture.Main();
  main.FTray.MinimizeToSysTray = true;
  main.FTray.ShowQuickMenu = quickMenuOn;
  // Replaces the question to the desktop with a fixed answer, so both cases run on any machine.
  main.QuickMenu().FTrayAvailable = [trayAvailable] { return trayAvailable; };
  ShowMain(main);
  // Looks at the member directly to tell whether the window has been made at all, not whether it
  // is visible.
  QCOMPARE(main.QuickMenu().formQuickMenu != nullptr, quickMenuOn);
  main.showMinimized();
  QVERIFY(main.isMinimized());
  // Without a tray icon, a hidden window could not be brought back, so it must stay an ordinary
  // minimised one. The short wait lets a delayed hide show itself.
  if (!trayAvailable) {
    QTest::qWait(50);
    QVERIFY(main.isVisible());
    QVERIFY(!main.coolTrayIcon->isVisible());
    return;
  }
  // The window is hidden some time after it was minimised, so the check has to wait for it.
  QTRY_VERIFY(!main.isVisible());
  QVERIFY(main.coolTrayIcon->isVisible());
  QCOMPARE(main.popupSysTrayShow->text(), QString("&Anzeigen"));
  // The tray command has to undo both steps, hiding and minimising, and take the icon away again.
  main.popupSysTrayShow->trigger();
  QVERIFY(main.isVisible());
  QVERIFY(!main.isMinimized());
  QVERIFY(!main.coolTrayIcon->isVisible());
}

QTEST_MAIN(QuickMenuTest)
#include "QuickMenu_test.moc"
