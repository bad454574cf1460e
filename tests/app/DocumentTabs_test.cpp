// Tests of the open-document views (tab strip, opened-files list, OpenedFileList), the close commands and document switching.
#include "app/OpenedFilesBar.h"
#include "app/uMain.h"
#include "app/DocumentSwitcher.h"
#include "app/uQuickInformation.h"
#include "codeassist/CodeBrowserController.h"
#include "codeassist/uOutlineView.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/uMainLists.h"
#include "services/uPaths.h"
#include "services/uSettingsIni.h"
#include "services/uSettingsTable.h"
#include "webtools/ChecksController.h"
#include "support/MainWindowFixture.h"

#include <QAction>
#include <QLabel>
#include <QDockWidget>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSplitter>
#include <QVBoxLayout>
#include <QTabBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QtTest>

#include <algorithm>

// A document window as far as the main window looks at it: it registers
// and unregisters itself as the real one does.
class TTabDocumentStandIn : public QWidget, public TMainDocument {
public:
  // Only stores its arguments. Open adds the document to the main window and to the opened files,
  // and closeEvent takes it out again, so a document made without Open is in none of the views.
  TTabDocumentStandIn(TformMain &main, const QString &fileName, const QString &highlighter)
      : FMain(main), FileName(fileName), Highlighter(highlighter) {}
  TformMain &FMain;
  QString FileName, Highlighter;
  // Modified is what the checks expect the views to show, and RefuseClose plays a user who cancels
  // the question on closing.
  bool Modified = false, RefuseClose = false;
  // When set, the document writes its name here as it closes, which gives the order of closing.
  // The list belongs to the test and must outlive the document.
  QStringList *CloseLog = nullptr;
  QString DocumentFileName() const override { return FileName; }
  bool NotesShown() const override { return false; }
  bool EditorModified() const override { return Modified; }
  bool EditorReadOnly() const override { return false; }
  bool InsertMode() const override { return true; }
  void SetInsertMode(bool) override {}
  QString HighlighterName() const override { return Highlighter; }
  // Sets the flag and tells the bar in one step. The bar finds the entry by file name, so FileName
  // must match the name in the list at that moment.
  void SetModified(bool modified) {
    Modified = modified;
    FMain.OpenedFiles().SetOpenedFileModified(FileName, modified);
  }

protected:
  // A refused close returns before the log and the list are touched, so the document stays in all
  // views. An accepted one leaves the list first and then lets the window go.
  void closeEvent(QCloseEvent *event) override {
    if (RefuseClose) {
      event->ignore();
      return;
    }
    if (CloseLog)
      *CloseLog << FileName;
    FMain.OpenedFiles().RemoveFromOpenedFiles(FileName);
    event->accept();
  }
};

// Each test makes its own main window on the stack and fills it through Open. VerifyParallel is
// the common check that the views agree, and is called again after each step that could pull them
// apart.
class DocumentTabsTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init();
  void cleanup();
  void threeViewsStayParallel();
  void modifiedMarkFollowsDocument();
  void iconByHighlighter_data();
  void iconByHighlighter();
  void closingTheOnlyDocumentEmptiesEverything();
  void closeAllGoesFromLastToFirst();
  void closeOthersKeepsPopupDocument();
  void tabClicks();
  void tabDragReorder();
  void popupFollowsDocumentUnderMouse();
  void untitledFromFileBar();
  void nextAndPreviousWrap_data();
  void nextAndPreviousWrap();
  void ctrlTabStepsWhileHeld();
  void ctrlShiftF6StepsBackwards();
  void oneDocumentIsItsOwnNeighbour();
  void longNamesAreCut();
  void menuStepShowsSwitcherAndCloses();
  void templateHintClosesAfterTicks();
  void windowMenuListsDocuments();
  void windowMenuMaximisesAndMinimisesAll();
  void hidingPanelsKeepsTheActiveDocument();
  void splitViewOpensAndCollapses();

private:
  TTabDocumentStandIn *Open(TformMain &main, const QString &fileName, const QString &highlighter = QString());
  void VerifyParallel(TformMain &main);
  static QString ActiveName(TformMain &main);
  TMainWindowFixture FFixture;
};

void DocumentTabsTest::init() {
  QVERIFY(FFixture.Prepare(TMainWindowFixture::TUserFolder::Empty));
  // Every dialog is answered with OK, so that no unexpected question can stop a test that runs
  // without a user.
  SetModalAnswerer([](const TModalRequest &) -> std::optional<TModalReply> { return TModalReply{mrOk}; });
}

void DocumentTabsTest::cleanup() { FFixture.Release(); }

// Window first, list second: the document is already the active one when its entry is added. The
// MDI window takes over the document, so the pointer returned is good only until that window is
// gone.
TTabDocumentStandIn *DocumentTabsTest::Open(TformMain &main, const QString &fileName, const QString &highlighter) {
  auto *document = new TTabDocumentStandIn(main, fileName, highlighter);
  QMdiSubWindow *window = main.mdiArea->addSubWindow(document);
  window->show();
  main.mdiArea->setActiveSubWindow(window);
  main.OpenedFiles().AddToOpenedFiles(fileName);
  return document;
}

// An empty string stands for no active document, so a comparison with an expected name fails
// cleanly instead of reading through null.
QString DocumentTabsTest::ActiveName(TformMain &main) {
  TMainDocument *document = main.Host().ActiveDocument();
  return document ? document->DocumentFileName() : QString();
}

// Entry i, tab i, row i and icon i describe the same document.
void DocumentTabsTest::VerifyParallel(TformMain &main) {
  // A failed check in here leaves only this helper; the test is marked as failed but its remaining
  // lines still run.
  const int n = int(OpenedFileList.size());
  QCOMPARE(main.tabControlFiles->count(), n);
  QCOMPARE(main.Explorer().listViewExplorerOpenedFiles->topLevelItemCount(), n);
  QCOMPARE(int(main.OpenedFiles().imageListOpenedFiles.size()), n);
  QCOMPARE(main.barFiles->isHidden(), n == 0);
  for (int i = 0; i < n; ++i) {
    // Windows are looked up by name, so this also fails when an entry is left behind for a
    // document that is gone or was renamed on one side only.
    QMdiSubWindow *window = main.DocumentWindow(OpenedFileList[i]);
    QVERIFY2(window, qPrintable(OpenedFileList[i]));
    // The cast relies on all documents having been made by Open; a real document window would give
    // null here.
    auto *document = dynamic_cast<TTabDocumentStandIn *>(window->widget());
    const QString mark = document->Modified ? QStringLiteral(" *") : QString();
    // The tab shows the bare file name and the list in the explorer the full path; the " *" of a
    // changed document follows both.
    QCOMPARE(main.tabControlFiles->tabText(i), QFileInfo(OpenedFileList[i]).fileName() + mark);
    QCOMPARE(main.Explorer().listViewExplorerOpenedFiles->topLevelItem(i)->text(0), OpenedFileList[i] + mark);
    QCOMPARE(main.OpenedFiles().OpenedFileModified(i), document->Modified);
    const int icon = TOpenedFilesBar::FileIconIndex(document->Highlighter);
    // Tab and list item each carry their icon number as data, so the number can be compared
    // without looking at the picture.
    QCOMPARE(main.tabControlFiles->tabData(i).toInt(), icon);
    QCOMPARE(main.Explorer().listViewExplorerOpenedFiles->topLevelItem(i)->data(0, Qt::UserRole).toInt(), icon);
  }
}

void DocumentTabsTest::threeViewsStayParallel() {
  TformMain main;
  main.show();
  // Four different highlighters, so that an icon left behind by a move or a close would not match
  // its new neighbour.
  Open(main, "/w/site/index.html", "srcHtml");
  Open(main, "/w/site/style.css", "srcCss");
  Open(main, "/w/site/app.js", "srcJavascript");
  TTabDocumentStandIn *query = Open(main, "/w/site/query.sql", "srcSql");
  VerifyParallel(main);
  QCOMPARE(OpenedFileList, QStringList({"/w/site/index.html", "/w/site/style.css", "/w/site/app.js",
                                        "/w/site/query.sql"}));
  QCOMPARE(main.tabControlFiles->currentIndex(), 3);

  // The last entry goes to the front and stays the current tab, so the current index changes from
  // 3 to 0.
  main.OpenedFiles().MoveOpenedFile(3, 0);
  VerifyParallel(main);
  QCOMPARE(OpenedFileList.first(), QStringLiteral("/w/site/query.sql"));
  QCOMPARE(main.tabControlFiles->currentIndex(), 0);

  // FilebarClose works on the document named here, as the popup menu would set it, and not on the
  // active one. Here that is the third entry, while query.sql is active.
  main.FPopupFileName = QStringLiteral("/w/site/style.css");
  main.OpenedFiles().FilebarClose();
  VerifyParallel(main);
  QCOMPARE(OpenedFileList, QStringList({"/w/site/query.sql", "/w/site/index.html", "/w/site/app.js"}));

  // The document takes its new name before the bar does, because VerifyParallel finds the window
  // through the name in the list. The new path also has another folder, so both the tab and the
  // full path must change.
  query->FileName = QStringLiteral("/w/db/query2.sql");
  main.OpenedFiles().RenameOpenedFile(QStringLiteral("/w/site/query.sql"), QStringLiteral("/w/db/query2.sql"));
  VerifyParallel(main);
  QCOMPARE(main.tabControlFiles->tabText(0), QStringLiteral("query2.sql"));

  // A document that refuses to close stays in all three.
  query->RefuseClose = true;
  main.FPopupFileName = query->FileName;
  main.OpenedFiles().FilebarClose();
  VerifyParallel(main);
  QCOMPARE(OpenedFileList.size(), 3);
}

void DocumentTabsTest::modifiedMarkFollowsDocument() {
  TformMain main;
  main.show();
  Open(main, "/w/a.php", "srcHtml");
  TTabDocumentStandIn *b = Open(main, "/w/b.php", "srcHtml");
  Open(main, "/w/c.php", "srcHtml");
  // Changes the middle one of three, which is not the active document, so the mark must go to the
  // entry by name.
  b->SetModified(true);
  VerifyParallel(main);
  QCOMPARE(main.tabControlFiles->tabText(1), QStringLiteral("b.php *"));
  QCOMPARE(main.Explorer().listViewExplorerOpenedFiles->topLevelItem(1)->text(0), QStringLiteral("/w/b.php *"));
  // Dragging the modified tab keeps the mark on the document, not on the place.
  main.tabControlFiles->setCurrentIndex(1);
  // b goes from place 1 to 2 and c slides down to 1, so both texts have to change at once.
  main.OpenedFiles().MoveOpenedFile(1, 2);
  VerifyParallel(main);
  QCOMPARE(main.tabControlFiles->tabText(2), QStringLiteral("b.php *"));
  QCOMPARE(main.tabControlFiles->tabText(1), QStringLiteral("c.php"));
  b->SetModified(false);
  VerifyParallel(main);
  QCOMPARE(main.tabControlFiles->tabText(2), QStringLiteral("b.php"));
}

void DocumentTabsTest::iconByHighlighter_data() {
  QTest::addColumn<QString>("highlighter");
  QTest::addColumn<int>("icon");
  QTest::newRow("none") << "" << 0;
  // Shares index 0 with the row for no highlighter, so an empty name gets the same icon as PHP.
  QTest::newRow("php") << "srcPhp" << 0;
  QTest::newRow("html") << "srcHtml" << 1;
  QTest::newRow("css") << "srcCss" << 2;
  QTest::newRow("javascript") << "srcJavascript" << 3;
  QTest::newRow("smarty") << "srcSmarty" << 4;
  QTest::newRow("sql") << "srcSql" << 5;
  QTest::newRow("xml") << "srcXml" << 6;
  // The name is compared without regard to case.
  QTest::newRow("ini any case") << "SRCINI" << 7;
}

void DocumentTabsTest::iconByHighlighter() {
  QFETCH(QString, highlighter);
  QFETCH(int, icon);
  QCOMPARE(TOpenedFilesBar::FileIconIndex(highlighter), icon);
  TformMain main;
  // The window is not shown; the icons must be right as soon as the entry is added.
  TTabDocumentStandIn *document = Open(main, "/w/file", highlighter);
  QCOMPARE(main.tabControlFiles->tabData(0).toInt(), icon);
  const TImageList files(TImageListKind::FileIcons, kImageSizeSmall);
  // Compares icons by name, since two separately made QIcon objects cannot be compared directly.
  QCOMPARE(main.tabControlFiles->tabIcon(0).name(), files.IconName(icon));
  QCOMPARE(main.Explorer().listViewExplorerOpenedFiles->topLevelItem(0)->icon(0).name(), files.IconName(icon));
  // A highlighter switch republishes the icons.
  document->Highlighter = QStringLiteral("srcXml");
  // The change of highlighter alone does not touch the views; this call carries it into them.
  main.OpenedFiles().DoPublishOpenedFilesIcons();
  QCOMPARE(main.tabControlFiles->tabData(0).toInt(), 6);
}

void DocumentTabsTest::closingTheOnlyDocumentEmptiesEverything() {
  TformMain main;
  main.show();
  Open(main, "/w/only.html", "srcHtml");
  // Fills the lists, the outline, the commands and the last file name first. Otherwise the checks
  // after the close could pass on things that were empty from the start.
  main.ActivateButtons(true, true);
  main.Checks().MakePage();
  // The item is handed to its tree through the constructor and is deleted by it; the same goes for
  // the outline node.
  new QTreeWidgetItem(main.Checks().listViewHTML, {QStringLiteral("1")});
  new TOutlineNode(main.CodeBrowser().treeViewCodeBrowser->invisibleRootItem(), QStringLiteral("body"));
  main.FLastActivatedFile = QStringLiteral("/w/only.html");
  QVERIFY(!main.barFiles->isHidden());
  // Goes through the command a user would trigger, so that everything hanging on closing the last
  // document runs.
  main.actionCloseFile->trigger();
  QVERIFY(OpenedFileList.isEmpty());
  VerifyParallel(main);
  QVERIFY(main.barFiles->isHidden());
  QCOMPARE(main.Checks().listViewHTML->topLevelItemCount(), 0);
  QCOMPARE(main.CodeBrowser().treeViewCodeBrowser->topLevelItemCount(), 0);
  QVERIFY(main.FLastActivatedFile.isEmpty());
  QVERIFY(!main.FEditorCommandsEnabled);
}

void DocumentTabsTest::closeAllGoesFromLastToFirst() {
  TformMain main;
  main.show();
  QStringList log;
  // Each document writes to the same log, which therefore holds the names in the order of closing.
  for (const char *name : {"/w/1.txt", "/w/2.txt", "/w/3.txt", "/w/4.txt"})
    Open(main, QLatin1String(name))->CloseLog = &log;
  // The second refuses: the others still close.
  dynamic_cast<TTabDocumentStandIn *>(main.DocumentWindow("/w/2.txt")->widget())->RefuseClose = true;
  // Makes the first document active, so that closing from the last one cannot come about just
  // because the last one opened was in front.
  main.mdiArea->setActiveSubWindow(main.DocumentWindow("/w/1.txt"));
  main.actionCloseAll->trigger();
  // "/w/2.txt" is missing because a refusing document returns before it writes to the log.
  QCOMPARE(log, QStringList({"/w/4.txt", "/w/3.txt", "/w/1.txt"}));
  QCOMPARE(OpenedFileList, QStringList({"/w/2.txt"}));
  // The lock held while many documents close must be released again even though one of them
  // refused; otherwise the panels would stop updating.
  QVERIFY(!main.FPanelUpdateLock);
  VerifyParallel(main);
}

void DocumentTabsTest::closeOthersKeepsPopupDocument() {
  TformMain main;
  main.show();
  for (const char *name : {"/w/a", "/w/b", "/w/c", "/w/d"})
    Open(main, QLatin1String(name));
  // The active document and the popup document differ on purpose: a is in front, but c has to be
  // the one that stays.
  main.mdiArea->setActiveSubWindow(main.DocumentWindow("/w/a"));
  main.FPopupFileName = QStringLiteral("/w/c");
  main.popupFilesCloseOthers->trigger();
  QCOMPARE(OpenedFileList, QStringList({"/w/c"}));
  VerifyParallel(main);
  // From the File menu the active document is kept.
  Open(main, "/w/e");
  Open(main, "/w/f");
  main.mdiArea->setActiveSubWindow(main.DocumentWindow("/w/e"));
  // The popup name is set to c again, and the File menu has to pass over it and keep the active e.
  main.FPopupFileName = QStringLiteral("/w/c");
  main.menuFileCloseOthers->trigger();
  QCOMPARE(OpenedFileList, QStringList({"/w/e"}));
}

void DocumentTabsTest::tabClicks() {
  TformMain main;
  main.resize(1000, 700);
  main.show();
  // Tab positions are needed for the clicks below, and they are only reliable once the window is
  // really on screen.
  QVERIFY(QTest::qWaitForWindowExposed(&main));
  for (const char *name : {"/w/a.html", "/w/b.html", "/w/c.html", "/w/d.html"})
    Open(main, QLatin1String(name));
  QTabBar *bar = main.tabControlFiles;
  // A click on an inactive tab activates its document and starts no drag.
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
  QCOMPARE(ActiveName(main), QStringLiteral("/w/a.html"));
  QCOMPARE(bar->currentIndex(), 0);
  // A first click only activates. If either flag stayed set, the next press would start a drag or
  // be swallowed.
  QVERIFY(!main.OpenedFiles().FFilesDragging);
  QVERIFY(!main.OpenedFiles().FIgnoreNextTabMouseDown);
  // Pressing the now active tab arms the drag.
  QTest::mousePress(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
  QVERIFY(main.OpenedFiles().FFilesDragging);
  // Ends the press again, so that the clicks that follow do not happen in the middle of a drag.
  QTest::mouseRelease(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
  // Middle and Ctrl clicks close the document under the mouse, not the active one.
  QTest::mouseClick(bar, Qt::MiddleButton, {}, bar->tabRect(2).center());
  QCOMPARE(OpenedFileList, QStringList({"/w/a.html", "/w/b.html", "/w/d.html"}));
  QCOMPARE(ActiveName(main), QStringLiteral("/w/a.html"));
  // Ctrl with the left button does the same as the middle button; tab 1 is b.html at this point.
  QTest::mouseClick(bar, Qt::LeftButton, Qt::ControlModifier, bar->tabRect(1).center());
  QCOMPARE(OpenedFileList, QStringList({"/w/a.html", "/w/d.html"}));
  VerifyParallel(main);
  // The hint names the full path of the tab under the mouse.
  QTest::mouseMove(bar, bar->tabRect(1).center());
  // The handler is called directly as well, so the hint does not depend on how the simulated mouse
  // move is delivered.
  main.OpenedFiles().tabControlFilesMouseMove(bar->tabRect(1).center());
  QCOMPARE(bar->toolTip(), QStringLiteral("/w/d.html"));
}

void DocumentTabsTest::tabDragReorder() {
  TformMain main;
  main.resize(1000, 700);
  main.show();
  QVERIFY(QTest::qWaitForWindowExposed(&main));
  for (const char *name : {"/w/a", "/w/b", "/w/c"})
    Open(main, QLatin1String(name), "srcCss");
  QTabBar *bar = main.tabControlFiles;
  main.mdiArea->setActiveSubWindow(main.DocumentWindow("/w/a"));
  bar->setCurrentIndex(0);
  // The tab being dragged is the current one, a at place 0. It is not a valid target for itself,
  // but the place of c is.
  QVERIFY(!main.OpenedFiles().FilesDragOver(bar->tabRect(0).center()));
  QVERIFY(main.OpenedFiles().FilesDragOver(bar->tabRect(2).center()));
  // a, b, c becomes b, c, a: the dragged tab takes the place it is dropped on and the others move
  // up. It remains the current tab, now at index 2.
  main.OpenedFiles().FilesDragDrop(bar->tabRect(2).center());
  QCOMPARE(OpenedFileList, QStringList({"/w/b", "/w/c", "/w/a"}));
  QCOMPARE(bar->currentIndex(), 2);
  VerifyParallel(main);
  main.OpenedFiles().FilesDragDrop(bar->tabRect(2).center());  // onto itself: nothing
  QCOMPARE(OpenedFileList, QStringList({"/w/b", "/w/c", "/w/a"}));
}

void DocumentTabsTest::popupFollowsDocumentUnderMouse() {
  TformMain main;
  main.resize(1000, 700);
  main.show();
  QVERIFY(QTest::qWaitForWindowExposed(&main));
  TTabDocumentStandIn *a = Open(main, "/w/a.html");
  Open(main, "/w/b.html");
  // Changed, so that Save in the popup menu has something to do and must be enabled; the document
  // in front is the unchanged b.
  a->SetModified(true);
  QTabBar *bar = main.tabControlFiles;
  // The right press only records which document is meant; the menu's own popup step afterwards
  // brings that document to the front and sets up the items.
  main.OpenedFiles().FilesMouseDown(Qt::RightButton, {}, false, bar->tabRect(0).center());
  QCOMPARE(main.FPopupFileName, QStringLiteral("/w/a.html"));
  main.OpenedFiles().popupFilesPopup(bar, bar->tabRect(0).center());
  QCOMPARE(ActiveName(main), QStringLiteral("/w/a.html"));
  QCOMPARE(main.popupFilesName->text(), QStringLiteral("a.html"));
  QVERIFY(main.popupFilesSave->isEnabled());
  QVERIFY(!main.popupFilesReload->isVisible());  // no such file on disk
  // Makes sense only with more than one document open, and here there are two.
  QVERIFY(main.popupFilesCloseOthers->isVisible());
}

void DocumentTabsTest::untitledFromFileBar() {
  TformMain main;
  // The number of the new document is this counter plus one, so the name must end in [5].
  main.FUntitledCount = 4;
  main.OpenedFiles().barFilesMouseDown(Qt::MiddleButton, false);
  main.OpenedFiles().barFilesMouseDown(Qt::LeftButton, false);  // a single click does nothing
  // Exactly one step: the middle click has made a document, and the left click has not added a
  // second one.
  QCOMPARE(main.FUntitledCount, 5);
  QVERIFY(OpenedFileList.contains(QStringLiteral("Unbenannt [5]")));
}

void DocumentTabsTest::nextAndPreviousWrap_data() {
  // Start and expected are places in the tab strip after the test has moved a tab, not numbers in
  // the order of opening.
  QTest::addColumn<int>("start");
  QTest::addColumn<bool>("next");
  QTest::addColumn<int>("expected");
  QTest::newRow("next from first") << 0 << true << 1;
  QTest::newRow("next from last wraps") << 2 << true << 0;
  QTest::newRow("previous from first wraps") << 0 << false << 2;
  QTest::newRow("previous from middle") << 1 << false << 0;
}

void DocumentTabsTest::nextAndPreviousWrap() {
  QFETCH(int, start);
  QFETCH(bool, next);
  QFETCH(int, expected);
  TformMain main;
  main.show();
  for (const char *name : {"/w/a", "/w/b", "/w/c"})
    Open(main, QLatin1String(name));
  // Tab order, not the order the windows were opened in.
  main.OpenedFiles().MoveOpenedFile(2, 0);
  main.mdiArea->setActiveSubWindow(main.DocumentWindow(OpenedFileList[start]));
  if (next)
    main.Switcher().DoSetWindowNext();
  else
    main.Switcher().DoSetWindowPrevious();
  QCOMPARE(ActiveName(main), OpenedFileList[expected]);
  // Stepping has to carry the tab strip and the explorer list along, not just the window in front.
  QCOMPARE(main.tabControlFiles->currentIndex(), expected);
  QCOMPARE(main.Explorer().listViewExplorerOpenedFiles->indexOfTopLevelItem(main.Explorer().listViewExplorerOpenedFiles->currentItem()),
           expected);
  // A flag left over from the switch would make the strip ignore the user's next real click.
  QVERIFY(!main.OpenedFiles().FIgnoreNextTabMouseDown);
}

void DocumentTabsTest::ctrlTabStepsWhileHeld() {
  TformMain main;
  main.resize(1000, 700);
  main.show();
  QVERIFY(QTest::qWaitForWindowExposed(&main));
  for (const char *name : {"/w/a", "/w/b", "/w/c", "/w/d", "/w/e"})
    Open(main, QLatin1String(name));
  main.mdiArea->setActiveSubWindow(main.DocumentWindow("/w/a"));
  // The switcher window is made on its first use, not with the main window.
  QVERIFY(!formQuickInformation);
  QWidget *target = main.mdiArea;
  QTest::keyPress(target, Qt::Key_Control);
  // Tab goes down and up three times while Ctrl stays down.
  for (int i = 0; i < 3; ++i)
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
      // Built by hand because QTest::keyClick with a modifier also sends the release of that
      // modifier, and Ctrl has to stay down between the steps.
      QKeyEvent tab(type, Qt::Key_Tab, Qt::ControlModifier);
      QApplication::sendEvent(target, &tab);
    }
  TformQuickInformation *quick = formQuickInformation;
  QVERIFY(quick);
  QVERIFY(quick->isVisible());
  // Mode 2 is the page for switching documents; the template hint is shown as page 0 in another
  // test.
  QCOMPARE(quick->Mode(), 2);
  // Three steps on from a: b, c, d. The three labels then show the neighbour before, the current
  // document and the one after it.
  QCOMPARE(ActiveName(main), QStringLiteral("/w/d"));
  QCOMPARE(quick->labelWindowA->text(), QStringLiteral("c"));
  QCOMPARE(quick->labelWindowB->text(), QStringLiteral("d"));
  QCOMPARE(quick->labelWindowC->text(), QStringLiteral("e"));
  // Still held: a tick keeps the window open.
  quick->timerCloseTimer();
  QVERIFY(quick->isVisible());
  QTest::keyRelease(target, Qt::Key_Control);
  // After the release the window's own timer closes it, so the test waits, but no longer than half
  // a second. The document reached last must stay in front.
  QTRY_VERIFY_WITH_TIMEOUT(!quick->isVisible(), 500);
  QCOMPARE(ActiveName(main), QStringLiteral("/w/d"));
  QVERIFY(!quick->FKeyboardMode);
  // Once made, it stays for the rest of the run.
  QCOMPARE(formQuickInformation, quick);
}

void DocumentTabsTest::ctrlShiftF6StepsBackwards() {
  TformMain main;
  main.show();
  for (const char *name : {"/w/a", "/w/b", "/w/c"})
    Open(main, QLatin1String(name));
  main.mdiArea->setActiveSubWindow(main.DocumentWindow("/w/a"));
  // Backwards from the first document wraps to the last, c.
  QTest::keyClick(main.mdiArea, Qt::Key_F6, Qt::ControlModifier | Qt::ShiftModifier);
  QCOMPARE(ActiveName(main), QStringLiteral("/w/c"));
  // Qt reports Shift+Tab as Key_Backtab, so this is the Ctrl+Shift+Tab a user presses. It must
  // step back like Ctrl+Shift+F6, from c to b.
  QTest::keyClick(main.mdiArea, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  QCOMPARE(ActiveName(main), QStringLiteral("/w/b"));
  QTest::keyClick(main.mdiArea, Qt::Key_F6, Qt::ControlModifier);
  QCOMPARE(ActiveName(main), QStringLiteral("/w/c"));
}

void DocumentTabsTest::oneDocumentIsItsOwnNeighbour() {
  TformMain main;
  main.show();
  Open(main, "/w/only.html");
  // With a single document the step wraps onto itself, and the labels for both neighbours name the
  // same document as the middle one.
  QTest::keyClick(main.mdiArea, Qt::Key_Tab, Qt::ControlModifier);
  TformQuickInformation *quick = formQuickInformation;
  QCOMPARE(ActiveName(main), QStringLiteral("/w/only.html"));
  for (QLabel *label : {quick->labelWindowA, quick->labelWindowB, quick->labelWindowC})
    QCOMPARE(label->text(), QStringLiteral("only.html"));
}

void DocumentTabsTest::longNamesAreCut() {
  TformMain main;
  main.show();
  const QString name = QStringLiteral("abcdefghijklmnop.html");  // 21 characters
  // Guards the numbers below: the name must be longer than the limit of each label that is
  // expected to cut.
  QCOMPARE(name.size(), 21);
  Open(main, QStringLiteral("/w/") + name);
  main.Switcher().UpdateQuickSwitchLabels(0);
  TformQuickInformation *quick = main.Switcher().QuickInformation();
  // Labels cut at different lengths: this one keeps 17 characters and the middle one below keeps
  // 14, each followed by "...". The two neighbour labels show all 21.
  QCOMPARE(quick->labelWindow->text(), name.left(17) + QStringLiteral("..."));
  QCOMPARE(quick->labelWindowA->text(), name);
  QCOMPARE(quick->labelWindowC->text(), name);
  QCOMPARE(quick->labelWindowB->text(), name.left(14) + QStringLiteral("..."));
}

void DocumentTabsTest::menuStepShowsSwitcherAndCloses() {
  TformMain main;
  main.show();
  for (const char *name : {"/w/a", "/w/b"})
    Open(main, QLatin1String(name));
  main.mdiArea->setActiveSubWindow(main.DocumentWindow("/w/a"));
  // A step from the menu has no key held down, yet the switcher must appear so that the user sees
  // where the step led.
  main.menuWindowNext->trigger();
  TformQuickInformation *quick = main.Switcher().QuickInformation();
  QCOMPARE(ActiveName(main), QStringLiteral("/w/b"));
  QVERIFY(quick->isVisible());
  QVERIFY(quick->FPendingNext);
  // Nothing held: the next tick closes it without another step.
  quick->timerCloseTimer();
  QVERIFY(!quick->isVisible());
  QCOMPARE(ActiveName(main), QStringLiteral("/w/b"));
  main.menuWindowPrevious->trigger();
  QCOMPARE(ActiveName(main), QStringLiteral("/w/a"));
}

void DocumentTabsTest::templateHintClosesAfterTicks() {
  TformMain main;
  main.show();
  Open(main, "/w/a");
  Open(main, "/w/b");
  TformQuickInformation *quick = main.Switcher().QuickInformation();
  // The timer is stopped here and again after show(), which may start it, so that only the ticks
  // made by the loop are counted.
  quick->timerClose->stop();
  quick->ShowPanel(0);
  quick->show();
  quick->timerClose->stop();
  // The hint shows the shortcut in force, so the expected text is taken from the action and not
  // written out.
  QCOMPARE(quick->labelAutoCompleteKey->text(),
           main.actionEditorAutoComplete->shortcut().toString(QKeySequence::NativeText));
  // The hint stays open for 36 ticks and closes on the 37th.
  for (int tick = 0; tick < 36; ++tick)
    quick->timerCloseTimer();
  QVERIFY(quick->isVisible());
  quick->timerCloseTimer();
  QVERIFY(!quick->isVisible());
  // A document switch closes the hint at once and shows the switcher.
  quick->ShowPanel(0);
  quick->show();
  // The hint is open when the step comes. The same window must now show the switcher page, so it
  // is visible but in mode 2.
  QTest::keyClick(main.mdiArea, Qt::Key_Tab, Qt::ControlModifier);
  QVERIFY(quick->isVisible());
  QCOMPARE(quick->Mode(), 2);
}

void DocumentTabsTest::windowMenuListsDocuments() {
  TformMain main;
  main.show();
  for (const char *name : {"/w/a", "/w/b"})
    Open(main, QLatin1String(name));
  // Moves b in front of a, so the menu must follow the order of the tabs and not that of opening.
  main.OpenedFiles().MoveOpenedFile(1, 0);
  Q_EMIT main.menuWindow->aboutToShow();
  QStringList listed;
  // Taken after aboutToShow, since the document entries are made only when the menu is about to
  // open.
  const QList<QAction *> items = main.menuWindow->actions();
  // The document entries are those after menuWindowsMDI; each has a number as its access key.
  for (qsizetype i = items.indexOf(main.menuWindowsMDI) + 1; i < items.size(); ++i)
    listed << items[i]->text();
  QCOMPARE(listed, QStringList({"&1 /w/b", "&2 /w/a"}));
  items.last()->trigger();
  QCOMPARE(ActiveName(main), QStringLiteral("/w/a"));
  Q_EMIT main.menuWindow->aboutToShow();  // rebuilt, not appended
  // Only the number of the old items is used here. The rebuild may have deleted the actions that
  // the list points to.
  QCOMPARE(main.menuWindow->actions().size(), items.size());
}

// "Alle minimieren" minimises every document window; after "Alle maximieren" each one shows
// maximised when it is brought to the front, and a second "Alle maximieren" keeps it so.
void DocumentTabsTest::windowMenuMaximisesAndMinimisesAll() {
  TformMain main;
  main.show();
  for (const char *name : {"/w/a", "/w/b"})
    Open(main, QLatin1String(name));
  // The list is taken once at the start, so the same windows are checked after each command
  // whatever their order becomes.
  const QList<QMdiSubWindow *> windows = main.mdiArea->subWindowList();
  QCOMPARE(windows.size(), 2);
  main.actionWindowMin->trigger();
  for (QMdiSubWindow *window : windows)
    QVERIFY(window->isMinimized());
  // The second round shows that the command does not work as a switch that would undo the first.
  for (int twice = 0; twice < 2; ++twice) {
    main.actionWindowMax->trigger();
    for (QMdiSubWindow *window : windows) {
      // Each window is brought to the front before it is checked, because being maximised is
      // promised for the window in front.
      main.mdiArea->setActiveSubWindow(window);
      QVERIFY(window->isMaximized());
    }
  }
  // Cascading must bring the windows back to their normal size, neither maximised nor minimised.
  main.actionWindowCascade->trigger();
  for (QMdiSubWindow *window : windows)
    QVERIFY(!window->isMaximized() && !window->isMinimized());
}

// Hiding the side panels while the keyboard focus is in one of them leaves the active document in front.
void DocumentTabsTest::hidingPanelsKeepsTheActiveDocument() {
  TformMain main;
  main.show();
  for (const char *name : {"/w/a", "/w/b"})
    Open(main, QLatin1String(name));
  // The quick menu of the empty start closed with the first document; without a window manager
  // nothing hands the activation back to the main window.
  main.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&main));
  QCOMPARE(ActiveName(main), QStringLiteral("/w/b"));
  QWidget *inPanel = nullptr;
  // Looks for the first child that can really take the keyboard focus: visible, enabled and
  // reachable with Tab. Which widget it is does not matter.
  for (QWidget *widget : main.panelInfos->findChildren<QWidget *>())
    if (!inPanel && widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus))
      inPanel = widget;
  QVERIFY(inPanel);
  inPanel->setFocus();
  // The focus change may take a turn of the event loop. Without the focus in the panel the case
  // would not be tested at all.
  QTRY_VERIFY(inPanel->hasFocus());
  // Hiding the widget that has the focus makes Qt pass the focus on, which could bring another
  // document forward; b must still be in front afterwards.
  main.actionChangeWindowStats->trigger();
  QVERIFY(main.panelInfos->isHidden() && main.panelFeature->isHidden());
  QCOMPARE(ActiveName(main), QStringLiteral("/w/b"));
}

void DocumentTabsTest::splitViewOpensAndCollapses() {
  TformMain main;
  main.resize(1000, 700);
  main.show();
  TTabDocumentStandIn *document = Open(main, "/w/split.html");
  // The two views of a document as the document window names them.
  auto *splitter = new QSplitter(Qt::Vertical, document);
  splitter->setObjectName(QStringLiteral("splitterExtra"));
  splitter->addWidget(new QWidget);
  auto *extra = new QWidget;
  extra->setObjectName(QStringLiteral("panelSrcEditExtra"));
  splitter->addWidget(extra);
  (new QVBoxLayout(document))->addWidget(splitter);
  main.DocumentWindow("/w/split.html")->showMaximized();
  QVERIFY(QTest::qWaitForWindowExposed(&main));
  // Collapses the second view to height 0, the state of a document that is not split. Maximising
  // the window first gives the splitter a real height to share out.
  splitter->setSizes({splitter->height(), 0});
  // The check mark is brought up to date when the menu is about to open, so the signal is sent
  // before each look at it.
  Q_EMIT main.menuWindow->aboutToShow();
  QVERIFY(!main.menuWindowTile->isChecked());

  main.actionWindowTile->trigger();
  QCOMPARE(splitter->orientation(), Qt::Vertical);  // horizontal split: one view above the other
  // More than a third is asked for, not exactly half, since the splitter's handle and rounding
  // take some of the height.
  QVERIFY(splitter->sizes()[1] > splitter->height() / 3);
  Q_EMIT main.menuWindow->aboutToShow();
  QVERIFY(main.menuWindowTile->isChecked());
  // The same command closes the split again and gives the second view no height.
  main.actionWindowTile->trigger();
  QCOMPARE(splitter->sizes()[1], 0);

  // The vertical mode is stored, checked, and opens the views side by side.
  main.menuWindowTileMode->trigger();
  QVERIFY(main.menuWindowTileMode->isChecked());
  QVERIFY(ReadSettingBool(*SettingsIni, QStringLiteral("Other"), QStringLiteral("SplitVertical")));
  // The direction changes at once, although the split is closed at this moment.
  QCOMPARE(splitter->orientation(), Qt::Horizontal);
  main.actionWindowTile->trigger();
  QVERIFY(splitter->sizes()[1] > splitter->width() / 3);
  // This time the mode changes while the split is open, and the second view must end up closed.
  main.menuWindowTileMode->trigger();
  QVERIFY(!main.menuWindowTileMode->isChecked());
  QCOMPARE(splitter->sizes()[1], 0);
}

QTEST_MAIN(DocumentTabsTest)
#include "DocumentTabs_test.moc"
