// The code browser page in the main window: the three tabs, the analyses' merge, states, search, refresh and includes.
#include "DocumentTestSupport.h"

#include "app/uMain.h"
#include "codeassist/CodeBrowserController.h"
#include "codeassist/uCodeThread.h"
#include "codeassist/uOutlineView.h"
#include "documents/uChild.h"
#include "editor/SrcEdit.h"
#include "platform/ui/ModalRunner.h"
#include "support/MainWindowFixture.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QMdiArea>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

namespace {

// Takes the direct children only, in tree order, so a comparison with an expected list also checks
// order and completeness.
QStringList Captions(const TOutlineNode *node) {
  QStringList captions;
  for (int i = 0; i < node->childCount(); ++i)
    captions << node->child(i)->text(0);
  return captions;
}

// Walks the tree from the first top-level node and returns the first exact match, so a caption
// that occurs twice yields the earlier node. The result is null when nothing matches; callers
// check it before use, and one test relies on the null to show that a node was not added.
TOutlineNode *Find(TOutlineView *tree, const QString &caption) {
  for (TOutlineNode *node = tree->topLevelItem(0); node; node = NextNode(node))
    if (node->text(0) == caption)
      return node;
  return nullptr;
}

const char kPhp[] = "<?php\n"
                    "// first note\n"
                    "$x = 1;\n"
                    "include 'missing.php';\n"
                    "define('MAX', 5);\n"
                    "class Shape extends Base {\n"
                    "  public function area() { return 0; }\n"
                    "}\n"
                    "function helper($a) { return $a; }\n"
                    "\n"
                    "\n"
                    "$x = 2;\n";

}  // namespace

// Drives the real main window: each test opens a written file, picks a browser tab and reads the
// resulting tree. The PHP tree is complete as soon as Open returns, whereas the HTML and CSS tabs
// get their nodes from FCodeThread, so tests of those wait for Merged before they look. Merged
// asks for the idle thread and the enabled button together, because the thread can be done while
// its result is still to be placed.
class MainCodeBrowserTest : public QObject {
  Q_OBJECT

  TMainWindowFixture FFixture;
  // Collects the message boxes requested during a test. They are answered at once, so none blocks
  // the run, and tests count them or read their text.
  QList<TModalRequest> FRequests;

  // Opens a file with the browser page in front and automatic refresh on; with refresh off only
  // the root node would be replaced. tab is 0 for HTML, 1 for PHP and 2 for CSS. Returns null when
  // the file could not be opened, so callers check the result first.
  TformChild *Open(TformMain &main, const QString &name, const QByteArray &bytes, int tab) {
    main.show();
    main.pageControlInfos->setCurrentWidget(main.pageCodeBrowser);
    main.CodeBrowser().checkBoxCodeBrowser->setChecked(true);
    TformChild *child = OpenWrittenFile(main, FFixture.FilePath(name), bytes);
    if (child) {
      // The tab is remembered per document and can be set only once the child exists, hence the
      // explicit refresh afterwards.
      child->CodeBrowserTabIndex = tab;
      main.RefreshCodeBrowser(child);
    }
    return child;
  }

  // The category the analysis fills, once its result has been merged.
  static bool Merged(TformMain &main) { return !main.CodeBrowser().FCodeThread->Busy() && main.CodeBrowser().buttonCodeBrowser->isEnabled(); }

private Q_SLOTS:
  void init() {
    QVERIFY(FFixture.Prepare());
    FRequests.clear();
    // Must be in place before a window is created, since a box without an answerer could wait for
    // a user. The same reply goes to each request.
    SetModalAnswerer([this](const TModalRequest &request) -> std::optional<TModalReply> {
      FRequests << request;
      return TModalReply{1};
    });
  }
  // Qt Test calls this after a failed test as well, so the fixture is released in either case.
  void cleanup() { FFixture.Release(); }

  void phpTabShowsTheSevenCategories() {
    TformMain main;
    QVERIFY(Open(main, QStringLiteral("a.php"), kPhp, 1));
    TOutlineNode *root = main.CodeBrowser().treeViewCodeBrowser->topLevelItem(0);
    QCOMPARE(root->text(0), FFixture.FilePath(QStringLiteral("a.php")));
    // Child indexes used throughout these tests follow this order: 0 is the comments, 1 the
    // classes, 6 the variables.
    QCOMPARE(Captions(root), (QStringList{"Kommentare", "Klassen", "Interfaces", "Methoden ohne Klassenbezug",
                                          "Include-Dateien", "Konstanten", "Variablen"}));
    QCOMPARE(Captions(root->child(0)), QStringList{"// first note"});
    TOutlineNode *shape = root->child(1)->child(0);
    QCOMPARE(shape->text(0), QStringLiteral("Shape (Base)"));
    QCOMPARE(Captions(shape), (QStringList{"Konstanten", "Public", "Private", "Protected"}));
    // Groups without members stay in the tree as empty nodes, so the indexes of the others do not
    // shift.
    QCOMPARE(shape->child(0)->childCount(), 0);
    QCOMPARE(shape->child(2)->childCount(), 0);
    // The visibility word is missing from the caption because the parent node already tells it.
    QCOMPARE(Captions(shape->child(1)), QStringList{"function area()"});
    QCOMPARE(Captions(root->child(3)), QStringList{"function helper($a)"});
    QCOMPARE(Captions(root->child(4)), QStringList{"include =>  'missing.php'"});
    QCOMPARE(Captions(root->child(5)), QStringList{"MAX =  5"});
    TOutlineNode *x = Find(main.CodeBrowser().treeViewCodeBrowser, QStringLiteral("$x"));
    QVERIFY(x);
    // Both assignments share one $x node with a child per place. The line number is padded to
    // eight characters: "3" gets seven blanks, "12" gets six.
    QCOMPARE(Captions(x), (QStringList{"3       $x", "12      $x"}));
    QVERIFY(!root->child(6)->isExpanded());
  }

  void collapsedCategoryStaysCollapsed() {
    {
      TformMain main;
      TformChild *child = Open(main, QStringLiteral("a.php"), kPhp, 1);
      QVERIFY(child);
      TOutlineNode *classes = main.CodeBrowser().treeViewCodeBrowser->topLevelItem(0)->child(1);
      QVERIFY(classes->isExpanded());
      classes->setExpanded(false);
      QVERIFY(!main.CodeBrowser().FCodeBrowserExpanded[1]);
      // Rebuilds the tree, so the classes pointer must not be used after this call; the nodes are
      // fetched again from the root.
      main.CodeBrowser().DoExecuteBrowseCode();
      QVERIFY(!main.CodeBrowser().treeViewCodeBrowser->topLevelItem(0)->child(1)->isExpanded());
      QVERIFY(main.CodeBrowser().treeViewCodeBrowser->topLevelItem(0)->child(0)->isExpanded());
      // The first window is closed and then destroyed at the end of the block, before the second
      // one is created, which has to find the collapsed state left behind.
      main.close();
    }
    ForgetDocuments();
    TformMain restarted;
    QVERIFY(!restarted.CodeBrowser().FCodeBrowserExpanded[1]);
    QVERIFY(restarted.CodeBrowser().FCodeBrowserExpanded[0]);
  }

  void styleSheetListsEachSelectorOnce() {
    TformMain main;
    QVERIFY(Open(main, QStringLiteral("a.css"), "#main { color: red; }\n.box { margin: 0; }\n.box { padding: 0; }\n", 2));
    // The wait runs the event loop, without which the result of the analysis could not be placed
    // in the tree.
    QTRY_VERIFY(Merged(main));
    TOutlineNode *category = main.CodeBrowser().treeViewCodeBrowser->topLevelItem(0)->child(0);
    QCOMPARE(category->text(0), QStringLiteral("Definitionen"));
    QCOMPARE(Captions(category), (QStringList{"#main", ".box"}));
    // 1-based, over the lines joined by CR LF.
    QCOMPARE(category->child(1)->Data(), 24);
  }

  void selectorLikeTextOutsideStyleIsNotListed() {
    TformMain main;
    // The paragraph contains text that looks like two selectors; only what stands inside the style
    // element may be listed.
    QVERIFY(Open(main, QStringLiteral("a.html"),
                 "<html><body><p>.box #main</p>\n<style>\n.inner { color: red; }\n</style></body></html>\n", 2));
    QTRY_VERIFY(Merged(main));
    QCOMPARE(Captions(main.CodeBrowser().treeViewCodeBrowser->topLevelItem(0)->child(0)), QStringList{".inner"});
  }

  void htmlTabMergesTheOutline() {
    TformMain main;
    QVERIFY(Open(main, QStringLiteral("a.html"), "<!-- note -->\n<ul><li>a</li></ul>\n", 0));
    QTRY_VERIFY(Merged(main));
    TOutlineNode *root = main.CodeBrowser().treeViewCodeBrowser->topLevelItem(0);
    // Comments get a category of their own and do not appear again under HTML. Their captions lack
    // the markers and outer blanks.
    QCOMPARE(Captions(root), (QStringList{"Kommentare", "HTML"}));
    QCOMPARE(Captions(root->child(0)), QStringList{"note"});
    TOutlineNode *ul = Find(main.CodeBrowser().treeViewCodeBrowser, QStringLiteral("ul"));
    QVERIFY(ul);
    QCOMPARE(Captions(ul), QStringList{"li"});
    QCOMPARE(Captions(ul->child(0)), QStringList{"a"});
    QCOMPARE(ul->child(0)->child(0)->Data(), 2);
  }

  void phpTabDuringHtmlAnalysisIsLeftAlone() {
    TformMain main;
    TformChild *child = Open(main, QStringLiteral("a.php"), kPhp, 0);
    QVERIFY(child);
    // Makes sure the HTML analysis is still running when the tab changes; otherwise the test would
    // show nothing about a late result.
    QVERIFY(main.CodeBrowser().FCodeThread->Busy());
    main.CodeBrowser().advTabSetCodeBrowser->setCurrentIndex(1);
    TOutlineNode *root = main.CodeBrowser().treeViewCodeBrowser->topLevelItem(0);
    const int before = root->child(6)->childCount();
    QTest::qWait(200);
    // Comparing the node pointer shows that the tree was not rebuilt; the child counts show that
    // nothing was added to it.
    QCOMPARE(main.CodeBrowser().treeViewCodeBrowser->topLevelItem(0), root);
    QCOMPARE(root->childCount(), 7);
    QCOMPARE(root->child(6)->childCount(), before);
    QCOMPARE(child->CodeBrowserTabIndex, 1);
  }

  void switchingTabWhileAResultIsPlaced_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("tab");
    QTest::newRow("HTML outline") << "a.html" << QByteArray("<ul><li>a</li></ul>\n") << 0;
    QTest::newRow("CSS selectors") << "a.html" << QByteArray("<style>\n#main { color: red; }\n.box { margin: 0; }\n</style>\n")
                                   << 2;
  }

  // The result is placed or checked from the event loop after the analysis ends; another tab chosen before
  // that is left alone and keeps the refresh button usable.
  void switchingTabWhileAResultIsPlaced() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(int, tab);
    TformMain main;
    TformChild *child = Open(main, name, bytes, tab);
    QVERIFY(child);
    QElapsedTimer clock;
    clock.start();
    // Stops at the first moment the thread is idle, because the gap before the result is placed is
    // what this test needs. A QTRY wait would go on running events for a whole interval and could
    // skip past it. The ten seconds keep a hanging analysis from blocking the run.
    while (main.CodeBrowser().FCodeThread->Busy() && clock.elapsed() < 10000)
      QCoreApplication::processEvents();
    QVERIFY(!main.CodeBrowser().FCodeThread->Busy());
    // The disabled button proves that the result is still waiting to be placed.
    QVERIFY(!main.CodeBrowser().buttonCodeBrowser->isEnabled());
    main.CodeBrowser().advTabSetCodeBrowser->setCurrentIndex(1);
    QVERIFY(main.CodeBrowser().buttonCodeBrowser->isEnabled());
    TOutlineNode *root = main.CodeBrowser().treeViewCodeBrowser->topLevelItem(0);
    // Gives the waiting placement its turn in the event loop; it has to notice the changed tab and
    // leave the PHP tree as it is.
    QTest::qWait(100);
    QCOMPARE(main.CodeBrowser().treeViewCodeBrowser->topLevelItem(0), root);
    QCOMPARE(root->childCount(), 7);
    QVERIFY(main.CodeBrowser().buttonCodeBrowser->isEnabled());
    QCOMPARE(child->CodeBrowserTabIndex, 1);
  }

  void abandonedAnalysisWarnsAndNeverMerges() {
    TformMain main;
    QVERIFY(Open(main, QStringLiteral("a.html"), "<ul><li>a</li></ul>\n", 0));
    QVERIFY(main.CodeBrowser().FCodeThread->Busy());
    QVERIFY(!main.CodeBrowser().buttonCodeBrowser->isEnabled());
    // Calls the timeout handler directly instead of waiting for the timer to expire.
    main.CodeBrowser().timerCancelCodeBrowsingTimer();
    QCOMPARE(FRequests.size(), 1);
    QVERIFY(FRequests[0].Text.startsWith(QStringLiteral("Beim Aufruf des Code-Browser")));
    QVERIFY(main.CodeBrowser().buttonCodeBrowser->isEnabled());
    QVERIFY(!main.CodeBrowser().timerCancelCodeBrowsing->isActive());
    // Leaves the abandoned analysis time to finish, so that a late merge would show up as an ul
    // node.
    QTest::qWait(200);
    QVERIFY(!Find(main.CodeBrowser().treeViewCodeBrowser, QStringLiteral("ul")));
    // While a warning is open, a second abandon shows no second box.
    main.CodeBrowser().DoExecuteBrowseCode();
    // The answerer closes a box at once, so an open warning has to be imitated by setting the
    // flag. The count below stays at the one request from the first abandon.
    main.CodeBrowser().FAbortWarningShown = true;
    main.CodeBrowser().timerCancelCodeBrowsingTimer();
    QCOMPARE(FRequests.size(), 1);
  }

  void automaticRefreshOffOnlyReplacesTheRoot() {
    TformMain main;
    TformChild *first = Open(main, QStringLiteral("a.php"), kPhp, 1);
    QVERIFY(first);
    // Switched off only after the first file has filled the tree, so the check below also shows
    // that its seven categories are gone.
    main.CodeBrowser().checkBoxCodeBrowser->setChecked(false);
    TformChild *second = OpenWrittenFile(main, FFixture.FilePath(QStringLiteral("b.php")), kPhp);
    QVERIFY(second);
    second->CodeBrowserTabIndex = 1;
    main.RefreshCodeBrowser(second);
    QCOMPARE(main.CodeBrowser().treeViewCodeBrowser->topLevelItemCount(), 1);
    QCOMPARE(main.CodeBrowser().treeViewCodeBrowser->topLevelItem(0)->text(0), second->FileName());
    QCOMPARE(main.CodeBrowser().treeViewCodeBrowser->topLevelItem(0)->childCount(), 0);
    main.CodeBrowser().treeViewCodeBrowser->setFocus();
    // F5 in the tree refreshes on request, even with the automatic refresh off.
    QTest::keyClick(main.CodeBrowser().treeViewCodeBrowser, Qt::Key_F5);
    QCOMPARE(main.CodeBrowser().treeViewCodeBrowser->topLevelItem(0)->childCount(), 7);
  }

  void searchSelectsTheFirstMatch() {
    TformMain main;
    QVERIFY(Open(main, QStringLiteral("a.php"), kPhp, 1));
    // The capital X shows that the search ignores case.
    main.CodeBrowser().editCodeBrowser->setText(QStringLiteral("$X"));
    TOutlineNode *current = main.CodeBrowser().treeViewCodeBrowser->currentItem();
    QVERIFY(current);
    QCOMPARE(current->text(0), QStringLiteral("$x"));
    // The variables category starts collapsed, so the search must open it to make the match
    // visible.
    QVERIFY(current->parent()->isExpanded());
    main.CodeBrowser().editCodeBrowser->setText(QString());
    // Clearing the search text moves the selection back to the root.
    QCOMPARE(main.CodeBrowser().treeViewCodeBrowser->currentItem(), main.CodeBrowser().treeViewCodeBrowser->topLevelItem(0));
  }

  void missingIncludeGoesToTheOpenPath() {
    TformMain main;
    QVERIFY(Open(main, QStringLiteral("a.php"), kPhp, 1));
    TOutlineNode *include = Find(main.CodeBrowser().treeViewCodeBrowser, QStringLiteral("include =>  'missing.php'"));
    QVERIFY(include);
    // The Open entry depends on the current node: a constant hides it, an include shows it. The
    // popup handler is called directly, so no menu has to be on screen.
    main.CodeBrowser().treeViewCodeBrowser->setCurrentItem(Find(main.CodeBrowser().treeViewCodeBrowser, QStringLiteral("MAX =  5")));
    main.CodeBrowser().popupCodeBrowserPopup();
    QVERIFY(!main.popupCodeBrowserOpen->isVisible());
    main.CodeBrowser().treeViewCodeBrowser->setCurrentItem(include);
    main.CodeBrowser().popupCodeBrowserPopup();
    QVERIFY(main.popupCodeBrowserOpen->isVisible());
    const int windows = int(main.mdiArea->subWindowList().size());
    // Drops earlier requests, so the count after the trigger covers just the message about the
    // missing file.
    FRequests.clear();
    main.popupCodeBrowserOpen->trigger();
    QCOMPARE(FRequests.size(), 1);
    // The relative name is resolved against the folder of a.php, and the message names the full
    // path.
    QVERIFY(FRequests[0].Text.contains(FFixture.FilePath(QStringLiteral("missing.php"))));
    QCOMPARE(int(main.mdiArea->subWindowList().size()), windows);
  }

  void doubleClickJumps_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::newRow("php") << "a.php" << QByteArray(kPhp) << 1 << "function helper($a)" << 9 << 1;
    QTest::newRow("css") << "a.css" << QByteArray("p {}\n#main {}\n") << 2 << "#main" << 2 << 1;
    QTest::newRow("html") << "a.html" << QByteArray("<p>x</p>\n<ul><li>a</li></ul>\n") << 0 << "ul" << 2 << 1;
  }

  void doubleClickJumps() {
    QFETCH(QString, file);
    QFETCH(QByteArray, text);
    QFETCH(int, tab);
    QFETCH(QString, caption);
    TformMain main;
    TformChild *child = Open(main, file, text, tab);
    QVERIFY(child);
    QTRY_VERIFY(Merged(main));
    TOutlineNode *node = Find(main.CodeBrowser().treeViewCodeBrowser, caption);
    QVERIFY(node);
    main.CodeBrowser().treeViewCodeBrowser->setCurrentItem(node);
    // The signal is sent by hand, which needs no mouse position; the node is made current first,
    // as a real double click would do.
    Q_EMIT main.CodeBrowser().treeViewCodeBrowser->itemDoubleClicked(node, 0);
    const TBufferCoord caret = child->GetActiveEditor()->CaretXY();
    QTEST(caret.Line, "line");
    QTEST(caret.Char, "column");
    // A double click would normally also toggle the node, so the jump forbids the next collapse;
    // collapseAfterJumpIsRefusedOnce shows how the flag is used up.
    QVERIFY(!main.CodeBrowser().FCollapseAllowed);
  }

  void firstShowingOfThePageRefreshes() {
    TformMain main;
    main.show();
    // Another page is in front while the file opens, so the later switch is the first showing of
    // the browser page in this window.
    main.pageControlInfos->setCurrentWidget(main.pageCheck);
    main.CodeBrowser().checkBoxCodeBrowser->setChecked(true);
    TformChild *child = OpenWrittenFile(main, FFixture.FilePath(QStringLiteral("a.php")), kPhp);
    QVERIFY(child);
    child->CodeBrowserTabIndex = 1;
    // Empties the tree, so that the root and its seven categories can only come from showing the
    // page.
    main.CodeBrowser().treeViewCodeBrowser->clear();
    main.pageControlInfos->setCurrentWidget(main.pageCodeBrowser);
    QCOMPARE(main.CodeBrowser().treeViewCodeBrowser->topLevelItemCount(), 1);
    QCOMPARE(main.CodeBrowser().treeViewCodeBrowser->topLevelItem(0)->childCount(), 7);
  }

  void collapseAfterJumpIsRefusedOnce() {
    TformMain main;
    QVERIFY(Open(main, QStringLiteral("a.php"), kPhp, 1));
    TOutlineNode *root = main.CodeBrowser().treeViewCodeBrowser->topLevelItem(0);
    // The root refuses to close although no jump came before.
    root->setExpanded(false);
    QVERIFY(root->isExpanded());
    TOutlineNode *comments = root->child(0);
    // Sets the state a jump leaves behind. The refused collapse switches the flag back on, so the
    // second attempt goes through.
    main.CodeBrowser().FCollapseAllowed = false;
    comments->setExpanded(false);
    QVERIFY(comments->isExpanded());
    QVERIFY(main.CodeBrowser().FCollapseAllowed);
    comments->setExpanded(false);
    QVERIFY(!comments->isExpanded());
  }
};

QTEST_MAIN(MainCodeBrowserTest)
#include "uMainCodeBrowser_test.moc"
