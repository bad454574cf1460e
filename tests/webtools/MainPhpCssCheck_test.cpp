// Tests of the PHP check (with /usr/bin/php) and the CSS check of the check page.
#include "app/uMain.h"
#include "codeassist/uPHPInspector.h"
#include "documents/uChild.h"
#include "app/uMainChildren.h"
#include "platform/highlighters/SrcWebEngine.h"
#include "platform/highlighters/SrcWebHighlighter.h"
#include "platform/ui/ModalRunner.h"
#include "services/WindowHelpers.h"
#include "services/uMainLists.h"
#include "services/uPaths.h"
#include "services/uSettingsIni.h"
#include "webtools/ChecksController.h"
#include "support/MainWindowFixture.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Flattens the list into one string per top-level item, its columns joined by '|', so a test can
// compare a whole list at once. The column count is taken from each item, so an item with two
// texts gives "5|earlier" without empty trailing columns. Child items are not visited.
QStringList Rows(const QTreeWidget *list) {
  QStringList rows;
  for (int i = 0; i < list->topLevelItemCount(); ++i) {
    const QTreeWidgetItem *item = list->topLevelItem(i);
    QStringList columns;
    for (int c = 0; c < item->columnCount(); ++c)
      columns << item->text(c);
    rows << columns.join(QLatin1Char('|'));
  }
  return rows;
}

}  // namespace

// Each test builds its own main window, starts a check through an action, a button or
// RefreshCheckPage, and then reads the result rows from listViewPHP or listViewCSS. Dialogs and
// help messages are caught by the handlers that init installs, so a test can also prove that
// nothing was asked.
class MainPhpCssCheckTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void init();
  void cleanup();
  void parseErrorGivesOneRowWithItsLine();
  void cleanPageGivesOnlyTheSummary();
  void uncaughtExceptionGivesOneRow();
  void refreshChecksTheSyntaxWithoutRunningThePage();
  void abortStopsTheRun();
  void missingInterpreterWarnsOnExplicitChecksOnly_data();
  void missingInterpreterWarnsOnExplicitChecksOnly();
  void emptySettingChecksWithThePhpOnPath();
  void cssTokensTheHighlighterRejects_data();
  void cssTokensTheHighlighterRejects();
  void cssCheckNeedsAWebHighlighter();

private:
  TformChild *NewDocument(TformMain &main, const QString &text);
  void ShowCheckPage(TformMain &main);

  TMainWindowFixture FFixture;
  // Holds the dialog class of each modal request, in order; empty means the user was not asked
  // anything.
  QStringList FAsked;
  // Filled together with FHelpMessages, so the same index in both lists belongs to the same call.
  QStringList FHelpKeywords;
  QStringList FHelpMessages;
};

namespace {
// PATH set for one test, the old value back afterwards.
struct TSearchPath {
  // Saved is initialised before the body overwrites PATH. The tests declare this object before the
  // main window, so the window is destroyed first and PATH returns to its old value last.
  explicit TSearchPath(const QString &value) : Saved(qgetenv("PATH")) { qputenv("PATH", value.toLocal8Bit()); }
  ~TSearchPath() { qputenv("PATH", Saved); }
  QByteArray Saved;
};
}  // namespace

void MainPhpCssCheckTest::init() {
  QVERIFY(FFixture.Prepare());
  TSrcWebEngine::SetDataFolder(ProgramDir() + QStringLiteral("originals/data/"));
  FAsked.clear();
  FHelpKeywords.clear();
  FHelpMessages.clear();
  // Answers each modal request at once with 1, so a dialog cannot leave the test waiting for a
  // user.
  SetModalAnswerer([this](const TModalRequest &request) -> std::optional<TModalReply> {
    FAsked << request.DialogClass;
    return TModalReply{1};
  });
  SetShowErrorWithHelpHandler([this](const QString &message, const QString &keyword) {
    FHelpKeywords << keyword;
    FHelpMessages << message;
  });
}

void MainPhpCssCheckTest::cleanup() {
  // The handler captures this and is taken out after each test; init installs a new one for the
  // next.
  SetShowErrorWithHelpHandler(nullptr);
  FFixture.Release();
}

// Returns null when no child is active after NewFile, so callers check the result before they rely
// on it.
TformChild *MainPhpCssCheckTest::NewDocument(TformMain &main, const QString &text) {
  main.NewFile();
  TformChild *child = ActiveChild(main);
  if (child)
    child->srcEdit->SetText(text);
  // A test that needs another interpreter, or none, must change this path after calling
  // NewDocument, since it is overwritten here.
  main.FPhpSource->PhpExecutable = QStringLiteral("/usr/bin/php");
  return child;
}

// Brings the check page to the front and switches its check box on. The tests that go through
// RefreshCheckPage call this first.
void MainPhpCssCheckTest::ShowCheckPage(TformMain &main) {
  main.show();
  main.panelInfos->show();
  main.pageControlInfos->setCurrentWidget(main.pageCheck);
  main.Checks().checkBoxCheck->setChecked(true);
}

void MainPhpCssCheckTest::parseErrorGivesOneRowWithItsLine() {
  TformMain main;
  QVERIFY(NewDocument(main, QStringLiteral("<p>\r\n<?php\r\n$a = 1;\r\n\r\n\r\n\r\nif ( {\r\n?>\r\n")));
  main.actionPHPCheck->trigger();
  const QStringList rows = Rows(main.Checks().listViewPHP);
  QCOMPARE(rows.size(), 2);
  QVERIFY2(rows[0].startsWith(QStringLiteral("0|Zusammenfassung|Dauer: ")), qPrintable(rows[0]));
  QVERIFY(rows[0].endsWith(QStringLiteral("Fehler: 1")));
  QVERIFY2(rows[1].startsWith(QStringLiteral("7|Parse error|syntax error")), qPrintable(rows[1]));
  QVERIFY(!rows[1].contains(QStringLiteral(".htm")));
  // The action returns only after the run is over, so the buttons must already be back in their
  // idle state here.
  QVERIFY(main.Checks().buttonCheckPHP->isEnabled());
  QVERIFY(main.Checks().buttonCheckPHPAbort->isHidden());
}

void MainPhpCssCheckTest::cleanPageGivesOnlyTheSummary() {
  TformMain main;
  QVERIFY(NewDocument(main, QStringLiteral("<p>\r\n<?php echo 'x'; ?>\r\n</p>")));
  // The button is clicked directly here, without the action or ShowCheckPage, so the page is made
  // first.
  main.Checks().MakePage();
  main.Checks().buttonCheckPHP->click();
  const QStringList rows = Rows(main.Checks().listViewPHP);
  QCOMPARE(rows.size(), 1);
  QVERIFY(rows[0].endsWith(QStringLiteral("Fehler: 0")));
  QVERIFY(!rows[0].contains(QStringLiteral("halvetra_morvanti")));
}

void MainPhpCssCheckTest::uncaughtExceptionGivesOneRow() {
  TformMain main;
  QVERIFY(NewDocument(main, QStringLiteral("<?php\r\nfunction f() { throw new RuntimeException('boom'); }\r\nf();\r\n")));
  main.actionPHPCheck->trigger();
  const QStringList rows = Rows(main.Checks().listViewPHP);
  QCOMPARE(rows.size(), 2);
  QVERIFY(rows[0].endsWith(QStringLiteral("Fehler: 1")));
  QVERIFY2(rows[1].startsWith(QStringLiteral("2|Fatal error|Uncaught RuntimeException: boom")), qPrintable(rows[1]));
}

void MainPhpCssCheckTest::refreshChecksTheSyntaxWithoutRunningThePage() {
  TformMain main;
  ShowCheckPage(main);
  // A marker file: it appears only if the interpreter really executes the page.
  const QString ran = FFixture.FilePath("ran.txt");
  TformChild *child = NewDocument(main, QStringLiteral("<?php file_put_contents('%1', 'x'); ?>\r\n<?php if ( { ?>").arg(ran));
  QVERIFY(child);
  // Index 2 selects the PHP check for the refresh, as 3 selects the CSS check further down.
  child->CheckTabIndex = 2;
  main.RefreshCheckPage(child);
  QVERIFY(!QFile::exists(ran));
  const QStringList rows = Rows(main.Checks().listViewPHP);
  QCOMPARE(rows.size(), 2);  // the syntax error is still found
  QVERIFY(rows[1].startsWith(QStringLiteral("2|Parse error|")));
  // With the syntax error gone, the explicit check executes the page, and its first statement
  // creates the marker.
  child->srcEdit->SetText(QStringLiteral("<?php file_put_contents('%1', 'x'); ?>").arg(ran));
  main.actionPHPCheck->trigger();
  QVERIFY(QFile::exists(ran));
}

void MainPhpCssCheckTest::abortStopsTheRun() {
  TformMain main;
  QVERIFY(NewDocument(main, QStringLiteral("<?php\r\necho $missing;\r\nsleep(30); ?>")));
  bool abortShown = false;
  // Stopped once the interpreter has reported its warning (the run collects its output as it comes).
  QTimer poll;
  QElapsedTimer waited;
  waited.start();
  // The trigger below blocks until the run ends, so the abort has to come from a timer that fires
  // during it. After 8 seconds the button is clicked even without the warning, so the test cannot
  // wait for ever.
  connect(&poll, &QTimer::timeout, &main, [&] {
    if (main.FPhpSource->ErrorLines.join(u' ').contains(QStringLiteral("$missing")) || waited.elapsed() > 8000) {
      poll.stop();
      // Read during the run, because both buttons are switched back afterwards. isVisibleTo is
      // used since this test never shows the window, where isVisible would be false.
      abortShown = main.Checks().buttonCheckPHPAbort->isVisibleTo(main.Checks().panelCheckPHP) && main.Checks().buttonCheckPHP->isHidden();
      main.Checks().buttonCheckPHPAbort->click();
    }
  });
  poll.start(50);
  QElapsedTimer timer;
  timer.start();
  main.actionPHPCheck->trigger();
  // The limit lies above the 8 second fallback and below the 30 second sleep, so a page that ran
  // to its end fails here.
  QVERIFY(timer.elapsed() < 20000);
  QVERIFY(abortShown);
  // What the interpreter reported before it was stopped is listed; nothing ran to its end,
  // so no summary claims a result.
  QCOMPARE(Rows(main.Checks().listViewPHP), QStringList{QStringLiteral("2|Warning|Undefined variable $missing")});
  QVERIFY(FAsked.isEmpty());
  QVERIFY(!main.Checks().buttonCheckPHP->isHidden());
}

void MainPhpCssCheckTest::missingInterpreterWarnsOnExplicitChecksOnly_data() {
  QTest::addColumn<QString>("setting");  // relative: a file of the test folder
  QTest::addColumn<QStringList>("named");  // what the message says was tried
  QTest::newRow("configured file missing") << "no-php" << QStringList{"PHPExecutable", "no-php"};
  QTest::newRow("nothing configured, none on PATH") << "" << QStringList{"PHPExecutable", "leer", "php, php8*"};
}

void MainPhpCssCheckTest::missingInterpreterWarnsOnExplicitChecksOnly() {
  QFETCH(QString, setting);
  QFETCH(QStringList, named);
  // PATH holds just the test folder, so an empty setting cannot fall back on an installed php.
  const TSearchPath path(FFixture.Path());
  TformMain main;
  ShowCheckPage(main);
  TformChild *child = NewDocument(main, QStringLiteral("<?php echo 1; ?>"));
  // Set after NewDocument, which has put in /usr/bin/php.
  main.FPhpSource->PhpExecutable = setting.isEmpty() ? QString() : FFixture.FilePath(setting);
  child->CheckTabIndex = 2;
  main.RefreshCheckPage(child);
  // A refresh without an interpreter stays silent: no message and no rows. Only the explicit
  // action below reports it, exactly once.
  QVERIFY(FHelpKeywords.isEmpty());
  QCOMPARE(Rows(main.Checks().listViewPHP), QStringList{});
  main.actionPHPCheck->trigger();
  QCOMPARE(FHelpKeywords, QStringList{"file_php"});
  QVERIFY(FHelpMessages[0].startsWith(QStringLiteral("Die PHP-Anwendungsdatei wurde nicht gefunden.")));
  for (const QString &word : named)
    QVERIFY2(FHelpMessages[0].contains(word), qPrintable(FHelpMessages[0]));
  QCOMPARE(Rows(main.Checks().listViewPHP), QStringList{});
}

void MainPhpCssCheckTest::emptySettingChecksWithThePhpOnPath() {
  const QString folder = FFixture.FilePath("bin");
  QVERIFY(QDir().mkpath(folder));
  // The link is the only php on PATH, so a result proves that the search there found it.
  QVERIFY(QFile::link(QStringLiteral("/usr/bin/php"), folder + QStringLiteral("/php")));
  const TSearchPath path(folder);
  TformMain main;
  QVERIFY(NewDocument(main, QStringLiteral("<?php\r\nif ( {\r\n?>\r\n")));
  main.FPhpSource->PhpExecutable.clear();
  main.actionPHPCheck->trigger();
  QVERIFY(FHelpKeywords.isEmpty());
  const QStringList rows = Rows(main.Checks().listViewPHP);
  QCOMPARE(rows.size(), 2);
  QVERIFY2(rows[1].startsWith(QStringLiteral("2|Parse error|")), qPrintable(rows[1]));
}

void MainPhpCssCheckTest::cssTokensTheHighlighterRejects_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("html");
  QTest::addColumn<QStringList>("rows");
  QTest::newRow("misspelt property") << "p {\r\n  colr: red;\r\n}" << false
                                     << QStringList{"0|Fehler: 1", "2|CSS: Invalid property \"colr\""};
  QTest::newRow("style block of a page") << "<html>\r\n<style>\r\np {\r\n  colr: red;\r\n}\r\n</style>\r\n<p>colr: x</p>"
                                         << true << QStringList{"0|Fehler: 1", "4|CSS: Invalid property \"colr\""};
  QTest::newRow("clean stylesheet") << "p {\r\n  color: red;\r\n}" << false << QStringList{"0|Fehler: 0"};
}

void MainPhpCssCheckTest::cssTokensTheHighlighterRejects() {
  QFETCH(QString, text);
  QFETCH(bool, html);
  QFETCH(QStringList, rows);
  TformMain main;
  TformChild *child = NewDocument(main, QString());
  // Both editors of the document get a matching highlighter before the text is set. The HTML case
  // uses a separate object for the extra editor; the CSS case shares one.
  child->srcEdit->SetHighlighter(html ? main.srcHtml.get() : main.srcCss.get());
  child->srcEditExtra->SetHighlighter(html ? main.srcHtmlExtra.get() : main.srcCss.get());
  child->srcEdit->SetText(text);
  main.actionCSSCheck->trigger();
  QCOMPARE(Rows(main.Checks().listViewCSS), rows);
  // The action also leaves the CSS check selected for this document.
  QCOMPARE(child->CheckTabIndex, 3);
}

void MainPhpCssCheckTest::cssCheckNeedsAWebHighlighter() {
  TformMain main;
  ShowCheckPage(main);
  TformChild *child = NewDocument(main, QStringLiteral("var a = 1;"));
  child->srcEdit->SetHighlighter(main.srcJavascript.get());
  child->srcEditExtra->SetHighlighter(main.srcJavascript.get());
  child->CheckTabIndex = 3;
  main.Checks().listViewCSS->clear();
  // A row left from before: if it is still there after the refresh and after the click, the
  // refused check has not cleared the list. The list owns the item.
  new QTreeWidgetItem(main.Checks().listViewCSS, {QStringLiteral("5"), QStringLiteral("earlier")});
  main.RefreshCheckPage(child);
  QVERIFY(FAsked.isEmpty());
  QCOMPARE(Rows(main.Checks().listViewCSS), QStringList{"5|earlier"});
  main.Checks().buttonCheckCSS->click();
  QCOMPARE(FAsked.size(), 1);
  QCOMPARE(Rows(main.Checks().listViewCSS), QStringList{"5|earlier"});
}

QTEST_MAIN(MainPhpCssCheckTest)
#include "MainPhpCssCheck_test.moc"
