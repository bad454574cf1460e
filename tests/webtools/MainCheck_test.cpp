// Tests of the check page: the HTML check's rows, sorting, F5, going to a row or code-browser node, and refreshes.
#include "app/OpenedFilesBar.h"
#include "app/uMain.h"
#include "codeassist/CodeBrowserController.h"
#include "codeassist/uOutlineView.h"
#include "documents/uChild.h"
#include "codeassist/uPHPInspector.h"
#include "app/uMainChildren.h"
#include "platform/highlighters/SrcWebHighlighter.h"
#include "platform/ui/ModalRunner.h"
#include "services/uMainLists.h"
#include "services/uPaths.h"
#include "services/uSettingsIni.h"
#include "webtools/ChecksController.h"
#include "support/MainWindowFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QDockWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <QtTest>

namespace {

// A page whose only flaw is a stray end tag on line 12.
QString PageWithWarningOnLine12() {
  QStringList lines{"<!DOCTYPE html>", "<html>", "<head>", "<title>t</title>", "</head>", "<body>"};
  while (lines.size() < 11)
    lines << QStringLiteral("<p>text</p>");
  lines << QStringLiteral("<p>x</b></p>") << QStringLiteral("</body>") << QStringLiteral("</html>");
  return lines.join(QStringLiteral("\r\n"));
}

// Doctype, title and balanced tags leave the check nothing to report, so a run on this page gives
// the summary row alone, with 0 errors and 0 warnings.
const QString kCleanPage = QStringLiteral(
    "<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<title>t</title>\r\n</head>\r\n<body>\r\n<p>x</p>\r\n</body>\r\n</html>");

// Reads column 0 of the top-level rows in the order in which they stand now, so one comparison
// covers both the content and the sorting. An empty list gives an empty result.
QStringList Captions(const QTreeWidget *list) {
  QStringList captions;
  for (int i = 0; i < list->topLevelItemCount(); ++i)
    captions << list->topLevelItem(i)->text(0);
  return captions;
}

}  // namespace

// Each test builds its own TformMain on the prepared fixture, puts a text into a new document,
// starts a check by action, button, key or activation, and reads the rows back. Dialogs do not
// block a test: the answerer set in init() replies to them and notes what was asked in FAsked and
// FReportText.
class MainCheckTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // Qt Test runs init() before and cleanup() after each test function and each of its data rows.
  // The window is a local of the test, so it is gone before the fixture is released.
  void init();
  void cleanup();
  void htmlCheckListsMessagesWithTheirLines();
  void cleanPageGivesOnlyTheSummary();
  void summaryRowFollowsTheNumericOrder();
  void f5RerunsTheCheckWithRefreshOff();
  void closingADocumentEmptiesTheLists();
  void popupRefreshRunsTheListsCheck_data();
  void popupRefreshRunsTheListsCheck();
  void reportShowsTheSummaryOfTheLastRun();
  void codeBrowserCommentWithPatternCharactersIsFound_data();
  void codeBrowserCommentWithPatternCharactersIsFound();
  void activationShowsTheDocumentsTab_data();
  void activationShowsTheDocumentsTab();
  void firstShowChecksTheDocumentRefreshedWhileHidden();

private:
  TformChild *NewDocument(TformMain &main, const QString &text);

  TMainWindowFixture FFixture;
  // Dialog classes in the order in which they were asked for; a request of any kind lands here, so
  // comparing the whole list also shows that nothing else was asked.
  QStringList FAsked;
  // Text of the last dialog that held an edit named richEditReport. It is copied during the
  // request, so the test can compare it after the dialog has closed.
  QString FReportText;
};

void MainCheckTest::init() {
  QVERIFY(FFixture.Prepare());
  FAsked.clear();
  FReportText.clear();
  // The answerer keeps a pointer to this test object and is called while a modal request runs.
  // Reading the dialog has to happen here, because the test's own code goes on after the answer.
  SetModalAnswerer([this](const TModalRequest &request) -> std::optional<TModalReply> {
    FAsked << request.DialogClass;
    if (auto *edit = request.Dialog ? request.Dialog->findChild<QTextEdit *>(QStringLiteral("richEditReport")) : nullptr)
      FReportText = edit->toPlainText();
    return TModalReply{1};
  });
}

void MainCheckTest::cleanup() {
  FFixture.Release();
}

// Works on whichever child is active after NewFile() and returns null if there is none, so a test
// should verify the result before it uses it.
TformChild *MainCheckTest::NewDocument(TformMain &main, const QString &text) {
  main.NewFile();
  TformChild *child = ActiveChild(main);
  if (child)
    child->srcEdit->SetText(text);
  return child;
}

void MainCheckTest::htmlCheckListsMessagesWithTheirLines() {
  TformMain main;
  TformChild *child = NewDocument(main, PageWithWarningOnLine12());
  QVERIFY(child);
  // A fresh window has not made the check page yet, and there is no MakePage() before this line:
  // the action has to get the page ready itself.
  main.actionHTMLCheck->trigger();
  // The tab is kept twice: in the document, so that it can come back on activation, and in the tab
  // bar. Both must say 1 after an HTML check.
  QCOMPARE(child->CheckTabIndex, 1);
  QCOMPARE(main.Checks().advTabSetCheck->currentIndex(), 1);
  // The window is not shown in this test, so isVisible() would be false for both panels;
  // isHidden() tells which of them was hidden on purpose.
  QVERIFY(!main.Checks().panelCheckHTML->isHidden());
  QVERIFY(main.Checks().panelCheckFiles->isHidden());
  QCOMPARE(Captions(main.Checks().listViewHTML), (QStringList{"0", "12"}));
  const QTreeWidgetItem *summary = main.Checks().listViewHTML->topLevelItem(0);
  QCOMPARE(summary->text(1), QStringLiteral("Zusammenfassung"));
  QCOMPARE(summary->text(2), QStringLiteral("Fehler: 0  Warnungen: 1"));
  QTreeWidgetItem *warning = main.Checks().listViewHTML->topLevelItem(1);
  QCOMPARE(warning->text(1), QStringLiteral("Warnung"));
  QVERIFY(!warning->text(2).isEmpty());
  QVERIFY(main.Checks().buttonCheckHTMLReport->isEnabled());

  // Emitting the signal by hand does not select the row as a real double click would, so the row
  // is made current first.
  main.Checks().listViewHTML->setCurrentItem(warning);
  Q_EMIT main.Checks().listViewHTML->itemDoubleClicked(warning, 0);
  // Caret positions count from 1: the row's caption 12 is the line itself, and the column is the
  // first one.
  QCOMPARE(child->GetActiveEditor()->CaretY(), 12);
  QCOMPARE(child->GetActiveEditor()->CaretX(), 1);
}

void MainCheckTest::cleanPageGivesOnlyTheSummary() {
  TformMain main;
  QVERIFY(NewDocument(main, kCleanPage));
  // The button belongs to the check page, which has to be made before it can be clicked.
  main.Checks().MakePage();
  main.Checks().buttonCheckHTML->click();
  QCOMPARE(Captions(main.Checks().listViewHTML), QStringList{"0"});
  QCOMPARE(main.Checks().listViewHTML->topLevelItem(0)->text(2), QStringLiteral("Fehler: 0  Warnungen: 0"));
}

void MainCheckTest::summaryRowFollowsTheNumericOrder() {
  TformMain main;
  QString page = PageWithWarningOnLine12();
  page.replace(page.indexOf(QStringLiteral("<p>text</p>")), 11, QStringLiteral("<p>y</i></p>"));  // line 7
  QVERIFY(NewDocument(main, page));
  main.actionHTMLCheck->trigger();
  QCOMPARE(Captions(main.Checks().listViewHTML).first(), QStringLiteral("0"));
  QCOMPARE(Captions(main.Checks().listViewHTML).mid(1), (QStringList{"7", "12"}));  // numbers, not text: 12 after 7
  // The list starts in ascending order, so the first click on column 0 turns it round and the
  // second turns it back. The summary takes part as number 0 and goes to the end in between.
  // Sorted as text, the ascending order would be 0, 12, 7.
  main.Checks().ListViewColumnClick(main.Checks().listViewHTML, 0);
  QCOMPARE(Captions(main.Checks().listViewHTML), (QStringList{"12", "7", "0"}));
  main.Checks().ListViewColumnClick(main.Checks().listViewHTML, 0);
  QCOMPARE(Captions(main.Checks().listViewHTML), (QStringList{"0", "7", "12"}));
}

void MainCheckTest::f5RerunsTheCheckWithRefreshOff() {
  TformMain main;
  TformChild *child = NewDocument(main, kCleanPage);
  QVERIFY(child);
  // Set before the page exists: the check box made later has to take over the value, which is
  // verified after the action. The action itself checks although automatic refresh is off.
  main.Checks().SetRefreshCheck(false);
  main.actionHTMLCheck->trigger();
  QVERIFY(!main.Checks().checkBoxCheck->isChecked());
  QCOMPARE(Captions(main.Checks().listViewHTML), QStringList{"0"});
  child->srcEdit->SetText(PageWithWarningOnLine12());
  // The key goes to the list itself. The new row 12 proves that F5 read the changed text and did
  // not show the old result again.
  QTest::keyClick(main.Checks().listViewHTML, Qt::Key_F5);
  QCOMPARE(Captions(main.Checks().listViewHTML), (QStringList{"0", "12"}));
}

void MainCheckTest::closingADocumentEmptiesTheLists() {
  TformMain main;
  TformChild *child = NewDocument(main, PageWithWarningOnLine12());
  main.actionHTMLCheck->trigger();
  // Two rows must be there first, or the empty lists below would prove nothing.
  QCOMPARE(main.Checks().listViewHTML->topLevelItemCount(), 2);
  main.OpenedFiles().RemoveFromOpenedFiles(child->FileName());
  // The tabs 0 to 3 are files, HTML, PHP and CSS; all four lists must be empty, also those that
  // were not filled here.
  for (int tab = 0; tab < 4; ++tab)
    QCOMPARE(main.Checks().CheckList(tab)->topLevelItemCount(), 0);
}

// The list name is also the start of the refresh action's object name: "listViewPHP" leads to
// "listViewPHPRefresh".
void MainCheckTest::popupRefreshRunsTheListsCheck_data() {
  QTest::addColumn<QString>("list");
  QTest::addColumn<int>("tab");
  QTest::newRow("HTML") << "listViewHTML" << 1;
  QTest::newRow("PHP") << "listViewPHP" << 2;
  QTest::newRow("CSS") << "listViewCSS" << 3;
}

void MainCheckTest::popupRefreshRunsTheListsCheck() {
  QFETCH(QString, list);
  QFETCH(int, tab);
  TformMain main;
  TformChild *child = NewDocument(main, kCleanPage);
  main.FPhpSource->PhpExecutable = QStringLiteral("/usr/bin/php");
  // Both views of the document get the HTML highlighter for all three rows, so the expected tab 2
  // or 3 has to come from the list whose action is triggered.
  child->srcEdit->SetHighlighter(main.srcHtml.get());
  child->srcEditExtra->SetHighlighter(main.srcHtmlExtra.get());
  main.Checks().MakePage();
  auto *refresh = main.findChild<QAction *>(list + QStringLiteral("Refresh"));
  QVERIFY(refresh);
  refresh->trigger();
  QCOMPARE(child->CheckTabIndex, tab);
  QCOMPARE(main.Checks().advTabSetCheck->currentIndex(), tab);
  QVERIFY(main.Checks().CheckList(tab)->topLevelItemCount() >= 1);  // at least the summary row
}

void MainCheckTest::reportShowsTheSummaryOfTheLastRun() {
  TformMain main;
  QVERIFY(NewDocument(main, PageWithWarningOnLine12()));
  main.Checks().MakePage();
  // Before the first run there is nothing to report, so the button is off; the check below has to
  // switch it on, since click() does nothing on a disabled button.
  QVERIFY(!main.Checks().buttonCheckHTMLReport->isEnabled());
  main.actionHTMLCheck->trigger();
  main.Checks().buttonCheckHTMLReport->click();
  QCOMPARE(FAsked, QStringList{"formHtmlCheckReport"});
  QVERIFY(FReportText.endsWith(QStringLiteral("Fehler: 0  Warnungen: 1")));
  // Being longer than the summary shows that the report has text in front of it.
  QVERIFY(FReportText.size() > QStringLiteral("Fehler: 0  Warnungen: 1").size());
}

void MainCheckTest::codeBrowserCommentWithPatternCharactersIsFound_data() {
  QTest::addColumn<QString>("comment");
  QTest::newRow("star") << "a*b";
  QTest::newRow("brackets") << "f(x)";
  QTest::newRow("dot and plus") << "v1.2+";
}

void MainCheckTest::codeBrowserCommentWithPatternCharactersIsFound() {
  QFETCH(QString, comment);
  TformMain main;
  TformChild *child = NewDocument(main, QStringLiteral("<p>a</p>\r\n<p>b</p>\r\n  <!-- %1 -->\r\n").arg(comment));
  QVERIFY(child);
  main.CodeBrowser().advTabSetCodeBrowser->setCurrentIndex(0);
  // The tree is emptied and filled by hand, so the test depends on the search for the node's
  // caption and not on how the outline is built from the text.
  main.CodeBrowser().treeViewCodeBrowser->clear();
  auto *group = new TOutlineNode(main.CodeBrowser().treeViewCodeBrowser->invisibleRootItem(), QStringLiteral("Kommentare"), 0);
  auto *node = new TOutlineNode(group, comment, 4);
  main.CodeBrowser().treeViewCodeBrowser->NodesChanged();
  main.CodeBrowser().treeViewCodeBrowser->setCurrentItem(node);
  main.DoGotoPlace(main.CodeBrowser().treeViewCodeBrowser);
  QCOMPARE(child->GetActiveEditor()->CaretY(), 3);
  QCOMPARE(child->GetActiveEditor()->CaretX(), 3);
}

void MainCheckTest::activationShowsTheDocumentsTab_data() {
  QTest::addColumn<bool>("automatic");
  QTest::newRow("automatic refresh") << true;
  QTest::newRow("no automatic refresh") << false;
}

void MainCheckTest::activationShowsTheDocumentsTab() {
  QFETCH(bool, automatic);
  TformMain main;
  // CheckPageShowing() needs a window and panel that are really shown, with the check page in
  // front; the test verifies this before it relies on it.
  main.show();
  main.panelInfos->show();
  main.pageControlInfos->setCurrentWidget(main.pageCheck);
  QVERIFY(main.Checks().CheckPageShowing());
  main.Checks().checkBoxCheck->setChecked(automatic);
  TformChild *html = NewDocument(main, PageWithWarningOnLine12());
  html->CheckTabIndex = 1;
  TformChild *other = NewDocument(main, kCleanPage);
  other->CheckTabIndex = 0;
  // With the list emptied, rows found at the end can only have come from the activation of the
  // HTML document.
  main.Checks().listViewHTML->clear();
  // The form's parent is the QMdiSubWindow that the area knows, so that parent is what gets
  // activated.
  main.mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(other->parentWidget()));
  QCOMPARE(main.Checks().advTabSetCheck->currentIndex(), 0);
  main.mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(html->parentWidget()));
  QCOMPARE(main.Checks().advTabSetCheck->currentIndex(), 1);
  QVERIFY(!main.Checks().panelCheckHTML->isHidden());
  // The tab and panel follow the document in both cases; the switch decides just whether the check
  // is run as well.
  QCOMPARE(Captions(main.Checks().listViewHTML), (automatic ? QStringList{"0", "12"} : QStringList{}));
}

// A save refreshes the page only while it shows; the page made on its first show then checks the document.
void MainCheckTest::firstShowChecksTheDocumentRefreshedWhileHidden() {
  TformMain main;
  main.show();
  main.panelInfos->show();
  TformChild *child = NewDocument(main, PageWithWarningOnLine12());
  QVERIFY(child);
  child->CheckTabIndex = 1;
  // The info panel is open but shows another page, so this refresh must not make the check page.
  main.RefreshCheckPage(child);
  QVERIFY(!main.Checks().PageMade());
  // Bringing the page to the front makes it, and that first show has to run the check for the tab
  // noted in the document, here 1.
  main.pageControlInfos->setCurrentWidget(main.pageCheck);
  QVERIFY(main.Checks().PageMade());
  QCOMPARE(main.Checks().advTabSetCheck->currentIndex(), 1);
  QVERIFY(main.Checks().panelCheckHTML->isVisible());
  QCOMPARE(Captions(main.Checks().listViewHTML), (QStringList{"0", "12"}));
}

// Supplies main() with a QApplication. The class with Q_OBJECT stands in this .cpp, so its
// generated moc code is included below.
QTEST_MAIN(MainCheckTest)
#include "MainCheck_test.moc"
