// Tests of the browser preview window: history, sizes, form data, page actions, screenshot, printing, engines.
#include "support/WebPageScript.h"
#include "support/HttpServerFixture.h"

#include "platform/ini/MemIniFile.h"
#include "platform/shell/ShellOpen.h"
#include "platform/text/ProgramFiles.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/ProcessRunner.h"
#include "services/WindowHelpers.h"
#include "services/uPaths.h"
#include "tools/CustomRuler.h"
#include "webtools/uBrowserData.h"
#include "webtools/uBrowserPreview.h"
#include "webtools/uBrowserPreviewCommand.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>

// Exercises the preview window on its own, without a main window. Init points the user data folder
// at a fresh temporary directory and installs handlers that record message texts in FMessages
// instead of showing them. Open then builds the window with the callbacks a test supplies, and
// ShowHtml or Navigate loads a page whose state is read back by script. Tests that need other
// dialog answers replace the handler after init. The window writes its history when it is
// destroyed, so it has to go before the temporary directory does.
class BrowserPreviewTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init();
  void cleanup();
  void historyIsReadSortedWithoutBlanks();
  void visitedAddressIsListedOnce();
  void missingHistoryFileStaysUnwritten();
  void statusPanelShowsTheAddressAsItStands();
  void presetGivesThePanelExactly_data();
  void presetGivesThePanelExactly();
  void sizeBoxShowsOtherSizes();
  void sizeEntries_data();
  void sizeEntries();
  void getDataAddress_data();
  void getDataAddress();
  void formDataGoesToThePage_data();
  void formDataGoesToThePage();
  void dataEditorJoinsRowsUnencoded();
  void dataEditorRefusesDuplicateNames();
  void dataEditorKeys();
  void divContainersAreNumbered();
  void pageWithoutDivsAlerts();
  void filterActions_data();
  void filterActions();
  void geckoOnTakesTheNotInstalledPath();
  void geckoPanelHidesBuiltInOnlyTools();
  void screenshotCoversTheScrolledPage();
  void printGoesToThePrinterAsImages();
  void closingDuringARunEndsOnlyThatRun();
  void newWindowsOpenWebAddressesOnly_data();
  void newWindowsOpenWebAddressesOnly();
  void localPageReadsOnlyItsOwnFolders_data();
  void localPageReadsOnlyItsOwnFolders();

private:
  TformBrowserPreview *Open(TBrowserPreviewHost host = TBrowserPreviewHost());
  void ShowHtml(const QString &html);
  QString HistoryFile() const { return FData->path() + QStringLiteral("/data/browser.dat"); }

  // A pointer, so that each test and data row gets its own directory; cleanup deletes it last.
  QTemporaryDir *FData = nullptr;
  // Handed to the window when it is built. Being a member, it outlives the window that works with
  // it, and init clears it between tests.
  TMemIniFile FSettings;
  // Collects two kinds of text in order of arrival: plain texts of modal requests, and errors
  // written as help key, bar, message.
  QStringList FMessages;
  // Owned by the test object. A test that deletes the window itself must set this to null, or
  // cleanup would delete it a second time.
  TformBrowserPreview *FWindow = nullptr;
};

void BrowserPreviewTest::init() {
  FData = new QTemporaryDir;
  SetUserDataDir(FData->path() + u'/');
  // The history file lies in this subfolder, and opening a file for writing does not create
  // missing folders.
  QDir().mkpath(FData->path() + QStringLiteral("/data"));
  FSettings.Clear();
  FMessages.clear();
  // Answers each modal request with OK, so that no dialog blocks the run waiting for a user.
  SetModalAnswerer([this](const TModalRequest &request) -> std::optional<TModalReply> {
    FMessages << request.Text;
    return TModalReply{mrOk};
  });
  SetShowErrorWithHelpHandler(
      [this](const QString &message, const QString &help) { FMessages << help + QLatin1Char('|') + message; });
}

void BrowserPreviewTest::cleanup() {
  // Deleting null is harmless, so tests that opened no window need no special case. The next check
  // makes sure that the window's end also cleared the global pointer.
  delete FWindow;
  FWindow = nullptr;
  QVERIFY(!formBrowserPreview);
  // Both handlers hold this object's address, so they are taken out when the test ends and set
  // anew by init.
  SetModalAnswerer(nullptr);
  SetShowErrorWithHelpHandler(nullptr);
  ProcessRunState() = TProcessRunState();
  delete FData;
}

TformBrowserPreview *BrowserPreviewTest::Open(TBrowserPreviewHost host) {
  FWindow = new TformBrowserPreview(FSettings, host);
  // With deletion on close left on, closing the window would destroy it behind FWindow's back and
  // cleanup would delete it again.
  FWindow->setAttribute(Qt::WA_DeleteOnClose, false);
  FWindow->ShowEngine(0);
  FWindow->Present();
  return FWindow;
}

void BrowserPreviewTest::ShowHtml(const QString &html) {
  const QString page = FData->path() + QStringLiteral("/page.html");
  QFile file(page);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(html.toUtf8());
  // Closing flushes the buffered text to disk; the browser engine reads the file in a process of
  // its own.
  file.close();
  FWindow->Navigate(page);
  QVERIFY(WaitPageLoaded(FWindow->WebBrowser));
}

void BrowserPreviewTest::historyIsReadSortedWithoutBlanks() {
  // Written before Open, since the list is read while the window is being set up. Of these five
  // lines the two blank ones are dropped, and the remaining three come back sorted.
  QVERIFY(WriteProgramLines(HistoryFile(), {"http://b.example/", "  ", "http://A.example/", "", "file:///c.html"}));
  TformBrowserPreview *window = Open();
  QStringList shown;
  for (int i = 0; i < window->barBrowserURL->count(); ++i)
    shown << window->barBrowserURL->itemText(i);
  QCOMPARE(shown, (QStringList{"file:///c.html", "http://A.example/", "http://b.example/"}));
}

void BrowserPreviewTest::visitedAddressIsListedOnce() {
  QVERIFY(WriteProgramLines(HistoryFile(), {"http://a.example/Seite.html"}));
  TformBrowserPreview *window = Open();
  // Differs from the stored entry in one capital letter and still counts as the same address. The
  // b.example address is added once despite two visits, which makes two entries.
  window->PageLoaded(QStringLiteral("http://a.example/seite.html"));
  window->PageLoaded(QStringLiteral("http://b.example/"));
  window->PageLoaded(QStringLiteral("http://b.example/"));
  window->PageLoaded(QStringLiteral("  "));
  QCOMPARE(window->barBrowserURL->count(), 2);
  // A blank address is shown in the box as it is but does not enter the list.
  QCOMPARE(window->barBrowserURL->currentText(), QStringLiteral("  "));
  // Destroying the window is what saves the history. The first entry must keep the spelling it had
  // in the file.
  delete FWindow;
  FWindow = nullptr;
  QStringList lines;
  QVERIFY(ReadProgramLines(HistoryFile(), lines));
  QCOMPARE(lines, (QStringList{"http://a.example/Seite.html", "http://b.example/"}));
}

void BrowserPreviewTest::missingHistoryFileStaysUnwritten() {
  TformBrowserPreview *window = Open();
  window->PageLoaded(QStringLiteral("http://b.example/"));
  QCOMPARE(window->barBrowserURL->count(), 1);
  delete FWindow;
  FWindow = nullptr;
  // The list held an entry, yet nothing was saved: the file is updated only if it existed
  // beforehand.
  QVERIFY(!QFileInfo::exists(HistoryFile()));
}

void BrowserPreviewTest::statusPanelShowsTheAddressAsItStands() {
  TformBrowserPreview *window = Open();
  window->PageLoaded(QStringLiteral("http://a.example/?a=1&b=2\r\n"));
  // The panel drops the trailing line break and leaves the ampersand alone, while CurrentURL keeps
  // the text exactly as it was reported.
  QCOMPARE(window->barStatusPanel0->toolTip(), QStringLiteral("http://a.example/?a=1&b=2"));
  QCOMPARE(window->CurrentURL, QStringLiteral("http://a.example/?a=1&b=2\r\n"));
}

void BrowserPreviewTest::presetGivesThePanelExactly_data() {
  QTest::addColumn<QString>("entry");
  QTest::newRow("1024 x 768") << "1024 x 768";
  QTest::newRow("800 x 600") << "800 x 600";
  // Below the 900 by 700 the window is given first, so the window has to shrink for this entry;
  // 1024 x 768 makes it grow.
  QTest::newRow("smaller than the window") << "640 x 480";
}

void BrowserPreviewTest::presetGivesThePanelExactly() {
  QFETCH(QString, entry);
  TformBrowserPreview *window = Open();
  // Sizes and positions are settled only once the window is on screen, and the preset is measured
  // against them.
  QVERIFY(QTest::qWaitForWindowExposed(window));
  window->resize(900, 700);
  window->barBrowserComboBoxSelect(entry);
  QCOMPARE(window->panelWebBrowser->size(), ParsePreviewSize(entry));
  QCOMPARE(window->barBrowserComboBox->currentText(), entry);
  // The rulers count from the panel's corner.
  const QPoint corner = window->panelWebBrowser->mapTo(window, QPoint(0, 0));
  // A ruler's zero lies at its own position minus its scroll value. A ruler starting at x = 0 over
  // a panel at x = 20 thus needs a scroll of -20.
  QCOMPARE(window->graphicRulerTop->mapTo(window, QPoint(0, 0)).x() - window->graphicRulerTop->Scroll(), corner.x());
  QCOMPARE(window->graphicRulerLeft->mapTo(window, QPoint(0, 0)).y() - window->graphicRulerLeft->Scroll(), corner.y());
}

void BrowserPreviewTest::sizeBoxShowsOtherSizes() {
  TformBrowserPreview *window = Open();
  QVERIFY(QTest::qWaitForWindowExposed(window));
  window->barBrowserComboBoxSelect(QStringLiteral("1024 x 768"));
  // The panel takes up the whole change: 1024 - 3 = 1021 and 768 - 5 = 763. The new layout may
  // arrive by way of events, hence the polling comparison.
  window->resize(window->size() + QSize(-3, -5));
  QTRY_COMPARE(window->panelWebBrowser->size(), QSize(1021, 763));
  // No entry matches the new size, so none stays selected and the size appears as placeholder text
  // instead.
  QCOMPARE(window->barBrowserComboBox->currentIndex(), -1);
  QCOMPARE(window->barBrowserComboBox->placeholderText(), QStringLiteral("1021 x 763"));
}

void BrowserPreviewTest::sizeEntries_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QSize>("size");
  QTest::newRow("entry") << "1280 x 1024" << QSize(1280, 1024);
  // Blanks are tolerated around the numbers, and the "x" needs none beside it.
  QTest::newRow("blanks around") << " 240x 320 " << QSize(240, 320);
  // Text that cannot be read gives a default QSize, which is invalid at -1 by -1 and so differs
  // from a real size of zero.
  QTest::newRow("no x") << "1024" << QSize();
  QTest::newRow("no number") << "a x b" << QSize();
}

void BrowserPreviewTest::sizeEntries() {
  QFETCH(QString, text);
  QFETCH(QSize, size);
  QCOMPARE(ParsePreviewSize(text), size);
}

void BrowserPreviewTest::getDataAddress_data() {
  QTest::addColumn<QString>("current");
  QTest::addColumn<QString>("data");
  QTest::addColumn<QString>("address");
  QTest::newRow("query replaced") << "http://h/form.php?old=1" << "a=1&b=x y" << "http://h/form.php?a=1&b=x y";
  // Everything from the first question mark on is replaced. Cutting at the last one would give
  // f.php?x=?a=1.
  QTest::newRow("only the first ? counts") << "http://h/f.php?x=?y" << "a=1" << "http://h/f.php?a=1";
  // A lone "=" is what the data editor yields for its single empty row.
  QTest::newRow("no query yet") << "http://h/f.php" << "=" << "http://h/f.php?=";
}

void BrowserPreviewTest::getDataAddress() {
  QFETCH(QString, current);
  QFETCH(QString, data);
  QFETCH(QString, address);
  QCOMPARE(GetDataAddress(current, data), address);
}

void BrowserPreviewTest::formDataGoesToThePage_data() {
  QTest::addColumn<bool>("post");
  QTest::addColumn<QStringList>("rows");  // name, value, name, value, ...
  QTest::addColumn<QString>("address");   // after the server's base address
  QTest::addColumn<QString>("echo");
  // The query old=1 disappears, and the blank in "x y" reaches the server as a blank.
  QTest::newRow("GET replaces the query")
      << false << QStringList{"a", "1", "b", "x y"} << "echo/form.php?a=1&b=x y"
      << "method: GET\npath: /echo/form.php?a=1&b=x y\ncontent-type: \nbody:";
  QTest::newRow("GET with one empty row") << false << QStringList{"", ""} << "echo/form.php?="
                                          << "method: GET\npath: /echo/form.php?=\ncontent-type: \nbody:";
  // With POST the address keeps its query, and the data travels in the body. The ampersand inside
  // the value is passed on unescaped.
  QTest::newRow("POST sends body and header")
      << true << QStringList{"a", "1", "b", "x y&ü"} << "echo/form.php?old=1"
      << "method: POST\npath: /echo/form.php?old=1\ncontent-type: application/x-www-form-urlencoded\n"
         "body: a=1&b=x y&ü";
}

void BrowserPreviewTest::formDataGoesToThePage() {
  QFETCH(bool, post);
  QFETCH(QStringList, rows);
  QFETCH(QString, address);
  QFETCH(QString, echo);
  THttpServerFixture server;
  QVERIFY2(server.IsRunning(), qPrintable(server.Error()));
  TformBrowserPreview *window = Open();
  window->Navigate(server.BaseUrl() + QStringLiteral("echo/form.php?old=1"));
  QVERIFY(WaitPageLoaded(window->WebBrowser));
  // Replaces the handler from init, because the dialog has to be filled in while it is open, that
  // is, inside the trigger below. Any other dialog is cancelled.
  SetModalAnswerer([&](const TModalRequest &request) -> std::optional<TModalReply> {
    auto *dialog = qobject_cast<TformBrowserData *>(request.Dialog);
    if (!dialog)
      return TModalReply{mrCancel};
    // The list alternates names and values, so i = 2 is the name for table row 1 and i + 1 its
    // value. The editor starts with one row, and only later pairs need a new one.
    for (int i = 0; i < rows.size(); i += 2) {
      if (i > 0)
        dialog->AppendRow();
      dialog->valueListEditor->item(i / 2, 0)->setText(rows[i]);
      dialog->valueListEditor->item(i / 2, 1)->setText(rows[i + 1]);
    }
    dialog->radioButtonPost->setChecked(post);
    return TModalReply{1};
  });
  window->barBrowserRefreshData->trigger();
  // Sending the data loads the page a second time; without this wait the script below could still
  // read the first page.
  QVERIFY(WaitPageLoaded(window->WebBrowser));
  QCOMPARE(window->WebBrowser->url().toString(), server.BaseUrl() + address);
  QCOMPARE(RunPageScript(window->WebBrowser, QStringLiteral("document.body.innerText")).toString().trimmed(),
           echo);
}

void BrowserPreviewTest::dataEditorJoinsRowsUnencoded() {
  TformBrowserData dialog;
  // A new editor already has one empty row, which gives an empty name, "=" and an empty value.
  QCOMPARE(dialog.Data(), QStringLiteral("="));
  QVERIFY(dialog.radioButtonGet->isChecked());
  dialog.valueListEditor->item(0, 0)->setText(QStringLiteral("a"));
  dialog.valueListEditor->item(0, 1)->setText(QStringLiteral("1"));
  dialog.AppendRow();
  dialog.valueListEditor->item(1, 0)->setText(QStringLiteral("b"));
  dialog.valueListEditor->item(1, 1)->setText(QStringLiteral("x y&ü"));
  dialog.AppendRow();
  // Only the value is set. A row without a name is still joined in, as "&=z".
  dialog.valueListEditor->item(2, 1)->setText(QStringLiteral("z"));
  QCOMPARE(dialog.Data(), QStringLiteral("a=1&b=x y&ü&=z"));
}

void BrowserPreviewTest::dataEditorRefusesDuplicateNames() {
  TformBrowserData dialog;
  dialog.valueListEditor->item(0, 0)->setText(QStringLiteral("a"));
  dialog.AppendRow();
  dialog.valueListEditor->item(1, 0)->setText(QStringLiteral("b"));
  // The name was "b" before this change. The duplicate is refused with one message, and the cell
  // goes back to "b", not to empty.
  dialog.valueListEditor->item(1, 0)->setText(QStringLiteral("a"));
  QCOMPARE(FMessages.size(), 1);
  QVERIFY(FMessages[0].contains(QStringLiteral("'a'")));
  QCOMPARE(dialog.valueListEditor->item(1, 0)->text(), QStringLiteral("b"));
  // Letter case makes another name.
  dialog.valueListEditor->item(1, 0)->setText(QStringLiteral("A"));
  // "A" beside "a" is accepted, so the count stays at the one message from before.
  QCOMPARE(FMessages.size(), 1);
}

void BrowserPreviewTest::dataEditorKeys() {
  TformBrowserData dialog;
  dialog.show();
  QTableWidget *table = dialog.valueListEditor;
  table->setCurrentCell(0, 1);
  // Return in the value column adds a row only when the current row has a name.
  QTest::keyClick(table, Qt::Key_Return);
  QCOMPARE(table->rowCount(), 1);  // the row has no name yet
  table->item(0, 0)->setText(QStringLiteral("a"));
  table->setCurrentCell(0, 1);
  // On a named last row, Tab in the value column appends a row and moves to its name cell.
  QTest::keyClick(table, Qt::Key_Tab);
  QCOMPARE(table->rowCount(), 2);
  QCOMPARE(table->currentRow(), 1);
  QCOMPARE(table->currentColumn(), 0);
  // Enter while the value is being typed.
  table->item(1, 0)->setText(QStringLiteral("b"));
  table->setCurrentCell(1, 1);
  // Opens the cell's line editor, which then receives the keys instead of the table. Return must
  // store the typed text and also go on to a new row, as it does without an editor.
  table->editItem(table->item(1, 1));
  auto *editor = table->viewport()->findChild<QLineEdit *>();
  QVERIFY(editor);
  QTest::keyClicks(editor, QStringLiteral("x y"));
  QTest::keyClick(editor, Qt::Key_Return);
  QCOMPARE(table->item(1, 1)->text(), QStringLiteral("x y"));
  QCOMPARE(table->rowCount(), 3);
  QCOMPARE(table->currentRow(), 2);
  // Insert adds a row even though the current one, row 2, has no name yet.
  QTest::keyClick(table, Qt::Key_Insert);
  QCOMPARE(table->rowCount(), 4);
  table->setCurrentCell(0, 0);
  // Control and Delete remove the current row, here "a", so "b" moves up to the top.
  QTest::keyClick(table, Qt::Key_Delete, Qt::ControlModifier);
  QCOMPARE(table->rowCount(), 3);
  QCOMPARE(table->item(0, 0)->text(), QStringLiteral("b"));
}

void BrowserPreviewTest::divContainersAreNumbered() {
  TformBrowserPreview *window = Open();
  ShowHtml(QStringLiteral("<div>eins</div><div>zwei<div>drei</div></div>"));
  window->RunAction(3);
  // The script may finish after RunAction returns, so the text is polled. Numbers follow document
  // order, with the nested container third; runs of white space are folded because the numbering
  // may add line breaks.
  QTRY_COMPARE(RunPageScript(window->WebBrowser,
                             QStringLiteral("document.body.innerText.replace(/\\s+/g, ' ').trim()")),
               QVariant(QStringLiteral("1 eins 2 zwei 3 drei")));
  QCOMPARE(RunPageScript(window->WebBrowser, QStringLiteral("document.querySelector('div').style.borderStyle")),
           QVariant(QStringLiteral("dashed")));
  QVERIFY(FMessages.isEmpty());
}

void BrowserPreviewTest::pageWithoutDivsAlerts() {
  TformBrowserPreview *window = Open();
  ShowHtml(QStringLiteral("<p>nichts</p>"));
  window->RunAction(3);
  // The page's own alert arrives through the modal handler and therefore lands in FMessages.
  QTRY_COMPARE(FMessages, QStringList{QStringLiteral("No DIV-containers found.")});
}

void BrowserPreviewTest::filterActions_data() {
  QTest::addColumn<int>("tag");
  QTest::addColumn<QString>("filter");
  QTest::newRow("Graustufen") << 6 << "grayscale(100%)";
  // Two filter functions applied from left to right: the colours are removed first, then the grey
  // values are inverted.
  QTest::newRow("Negativ") << 7 << "grayscale(100%) invert(100%)";
  QTest::newRow("Katarakt") << 10 << "blur(3px)";
}

void BrowserPreviewTest::filterActions() {
  QFETCH(int, tag);
  QFETCH(QString, filter);
  TformBrowserPreview *window = Open();
  ShowHtml(QStringLiteral("<p>Text</p>"));
  window->RunAction(tag);
  // Read from the body's inline style, where the action has to put the filter for this comparison
  // to hold.
  QTRY_COMPARE(RunPageScript(window->WebBrowser, QStringLiteral("document.body.style.filter")), QVariant(filter));
}

void BrowserPreviewTest::geckoOnTakesTheNotInstalledPath() {
  QList<int> failed;
  TBrowserPreviewHost host;
  host.PreviewMOZ = true;
  // An existing directory without an engine in it, so starting Gecko has to fail.
  host.GeckoRuntimeDir = FData->path();
  host.EngineFailed = [&](int engine) { failed << engine; };
  TformBrowserPreview *window = Open(host);
  // The failure is reported during Open, although Open asks for engine 0: the preference alone is
  // enough to bring about the attempt.
  QCOMPARE(failed, QList<int>{1});
  QCOMPARE(FMessages.size(), 1);
  // The part before the bar is the help key, joined on by the handler that init installs.
  QVERIFY(FMessages[0].startsWith(QStringLiteral("error_mozilla|Die Firefox-Unterstützung")));
  QVERIFY(!window->GeckoBrowser);
  QVERIFY(window->WebBrowser);
}

void BrowserPreviewTest::geckoPanelHidesBuiltInOnlyTools() {
  TformBrowserPreview *window = Open();
  window->ShowEngine(1);
  // No Gecko engine exists here, so the caption and the status name none.
  QCOMPARE(window->windowTitle(), QStringLiteral("Browservorschau"));
  QCOMPARE(window->barStatusPanel1->text(), QString());
  QVERIFY(!window->barBrowserScreenshot->isVisible());
  QVERIFY(!window->barBrowserPrint->isVisible());
  // The entries' visibility is brought up to date when the menu opens, so it has to be opened
  // again after each change of engine.
  window->barBrowserActionsPopup();
  QList<int> shown;
  for (QAction *item : window->ActionItems)
    if (item->isVisible())
      shown << item->data().toInt();
  // The filter actions 6, 7 and 10 tested above are not among the entries left for this engine.
  QCOMPARE(shown, (QList<int>{0, 2, 3, 4, 5}));
  window->ShowEngine(0);
  QCOMPARE(window->windowTitle(), QStringLiteral("Browservorschau - Qt WebEngine"));
  QCOMPARE(window->barStatusPanel1->text(), QStringLiteral("Qt WebEngine"));
  window->barBrowserActionsPopup();
  for (QAction *item : window->ActionItems)
    QVERIFY(item->isVisible());
  QVERIFY(window->barBrowserScreenshot->isVisible());
}

void BrowserPreviewTest::screenshotCoversTheScrolledPage() {
  QList<QImage> shots;
  TBrowserPreviewHost host;
  host.ShowSnapshot = [&](const QImage &image) { shots << image; };
  TformBrowserPreview *window = Open(host);
  QVERIFY(QTest::qWaitForWindowExposed(window));
  // Far smaller than the page, so a picture of the visible part alone would not pass the size
  // check.
  window->barBrowserComboBoxSelect(QStringLiteral("640 x 480"));
  ShowHtml(QStringLiteral("<body style=\"margin:0\"><div style=\"width:1500px;height:2000px;background:#08f\">"
                          "</div></body>"));
  window->barBrowserScreenshotClick();
  QCOMPARE(shots.size(), 1);
  // The page's 1500 by 2000 pixels plus 50 in each direction. The picture is already there when
  // the click handler returns, so no wait is needed.
  QCOMPARE(shots[0].size(), QSize(1550, 2050));
  // The part below and right of the panel was drawn too.
  QCOMPARE(QColor(shots[0].pixel(1400, 1900)), QColor(0x00, 0x88, 0xff));
  // This point lies past the 1500 by 2000 block, in the added 50 pixels, which must be white and
  // not left undefined.
  QCOMPARE(QColor(shots[0].pixel(1520, 2020)), QColor(Qt::white));
  // The view is back in its panel at the panel's size.
  QTRY_COMPARE(window->WebBrowser->size(), QSize(640, 480));
}

// The printed page is an image of the page, so it is read back as pixels.
void BrowserPreviewTest::printGoesToThePrinterAsImages() {
  TformBrowserPreview *window = Open();
  ShowHtml(QStringLiteral("<body style=\"margin:0\"><div style=\"background:#000;width:100%;height:600px\"></div>"
                          "</body>"));
  const QString pdf = FData->path() + QStringLiteral("/page.pdf");
  SetModalAnswerer([&](const TModalRequest &request) -> std::optional<TModalReply> {
    auto *dialog = qobject_cast<QPrintDialog *>(request.Dialog);
    if (!dialog)
      return TModalReply{mrCancel};
    // The accepted dialog's printer decides where the output goes, so redirecting it to a PDF file
    // keeps the test away from real printers.
    dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
    dialog->printer()->setOutputFileName(pdf);
    return TModalReply{QDialog::Accepted};
  });
  // Set up before printing starts, so that the signal cannot be missed.
  QSignalSpy finished(window->WebBrowser, &QWebEngineView::printFinished);
  window->barBrowserPrint->trigger();
  QVERIFY(finished.wait(30000));
  const QString image = FData->path() + QStringLiteral("/page");
  // Turns the first page into page.png at 20 dots per inch. The pdftoppm program must be on the
  // PATH; if it cannot be started, the result is not zero and the test fails here.
  QCOMPARE(QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"),
                                                          QStringLiteral("20"), QStringLiteral("-singlefile"), pdf,
                                                          image}),
           0);
  const QImage page(image + QStringLiteral(".png"));
  QVERIFY(!page.isNull());
  // Samples the middle of the width, an eighth of the way down, inside the black block. On A4 the
  // image is about 165 by 234 pixels, which puts the point near (82, 29).
  QCOMPARE(qGray(page.pixel(page.width() / 2, page.height() / 8)), 0);
}

void BrowserPreviewTest::closingDuringARunEndsOnlyThatRun() {
  int deleted = 0;
  TBrowserPreviewHost host;
  host.DeleteTempPage = [&] { ++deleted; };
  Open(host);
  delete FWindow;
  FWindow = nullptr;
  // The temporary page is given up with the window even when nothing is running, and no abort is
  // requested then.
  QCOMPARE(deleted, 1);
  QVERIFY(!ProcessRunState().FProcessAbort);
  Open(host);
  // Pretends that a run is under way by setting the flag alone. Only then may the window's end
  // request an abort; one requested without a run would be left for the next run to find.
  ProcessRunState().FProcessRunning = true;
  delete FWindow;
  FWindow = nullptr;
  QVERIFY(ProcessRunState().FProcessAbort);
  QCOMPARE(deleted, 2);
}

void BrowserPreviewTest::newWindowsOpenWebAddressesOnly_data() {
  QTest::addColumn<QString>("address");
  QTest::addColumn<bool>("opened");
  QTest::newRow("web page") << "http://www.example.org/a?b=1" << true;
  QTest::newRow("secure page") << "https://www.example.org/" << true;
  QTest::newRow("mail") << "mailto:a@example.org" << false;
  QTest::newRow("local file") << "file:///etc/passwd" << false;
}

void BrowserPreviewTest::newWindowsOpenWebAddressesOnly() {
  QFETCH(QString, address);
  QFETCH(bool, opened);
  QList<QUrl> opener;
  // Records the address in place of starting the desktop's browser. Returning true reports the
  // opening as successful.
  SetShellOpener([&](const QUrl &url) {
    opener << url;
    return true;
  });
  TformBrowserPreview *window = Open();
  window->WebBrowser->setHtml(QStringLiteral("<a id=\"l\" href=\"%1\" target=\"_blank\">x</a>").arg(address),
                              QUrl(QStringLiteral("http://preview.example/")));
  QVERIFY(WaitPageLoaded(window->WebBrowser));
  RunPageScript(window->WebBrowser, QStringLiteral("document.getElementById('l').click(); true"));
  // An expected address can be waited for. That nothing is opened can only be observed for a fixed
  // time, here half a second.
  if (opened)
    QTRY_COMPARE_WITH_TIMEOUT(opener, QList<QUrl>{QUrl(address)}, 15000);
  else
    QTest::qWait(500);
  // Removed before the last check, which may leave the function while the handler still refers to
  // the local list.
  SetShellOpener(nullptr);
  if (!opened)
    QVERIFY(opener.isEmpty());
}

void BrowserPreviewTest::localPageReadsOnlyItsOwnFolders_data() {
  QTest::addColumn<QString>("address");
  QTest::addColumn<bool>("project");
  QTest::addColumn<QString>("read");
  const QString blocked = QStringLiteral("<blocked>");
  QTest::newRow("own folder") << "own.txt" << false << "own";
  QTest::newRow("subfolder") << "sub/deep.txt" << false << "deep";
  QTest::newRow("sibling folder") << "../../other/secret.txt" << false << blocked;
  QTest::newRow("system file") << "file:///etc/hostname" << false << blocked;
  // Begins in the page's own subfolder, but three steps up from pages/sub lead to the data
  // directory and from there to other/secret.txt.
  QTest::newRow("up and out through ..") << "sub/../../../other/secret.txt" << false << blocked;
  // The name "pages-old" begins with "pages", so comparing the paths without a closing slash would
  // let it through.
  QTest::newRow("folder whose name starts alike") << "../pages-old/old.txt" << false << blocked;
  // The link itself lies in the permitted folder; what counts is the file it points to.
  QTest::newRow("link to a system file") << "hostname-link" << false << blocked;
  QTest::newRow("project folder without a project") << "../common.txt" << false << blocked;
  // The same file as in the row above. Only the project folder makes the difference, since it
  // widens the permitted area from pages to site.
  QTest::newRow("project folder") << "../common.txt" << true << "common";
  QTest::newRow("outside the project") << "../../other/secret.txt" << true << blocked;
}

// A synchronous request from the page's script: the classic way a local page reads files.
void BrowserPreviewTest::localPageReadsOnlyItsOwnFolders() {
  QFETCH(QString, address);
  QFETCH(bool, project);
  QFETCH(QString, read);
  const QString site = FData->path() + QStringLiteral("/site");
  const QString pages = site + QStringLiteral("/pages");
  QVERIFY(QDir().mkpath(pages + QStringLiteral("/sub")));
  QVERIFY(QDir().mkpath(site + QStringLiteral("/pages-old")));
  QVERIFY(QDir().mkpath(FData->path() + QStringLiteral("/other")));
  // These files really exist, so a blocked result for one of them comes from a refusal and not
  // from a missing file.
  const QList<QPair<QString, QByteArray>> files = {{pages + "/own.txt", "own"},
                                                   {pages + "/sub/deep.txt", "deep"},
                                                   {site + "/common.txt", "common"},
                                                   {site + "/pages-old/old.txt", "old"},
                                                   {FData->path() + "/other/secret.txt", "secret"},
                                                   {pages + "/page.html", "<html><body>page</body></html>"}};
  for (const auto &[name, bytes] : files)
    QVERIFY(WriteBytesInto(name, bytes));
  QVERIFY(QFile::link(QStringLiteral("/etc/hostname"), pages + QStringLiteral("/hostname-link")));

  TBrowserPreviewHost host;
  // Without a project the callback stays unset, and the window has to manage without one.
  if (project)
    host.ProjectFolder = [site] { return site; };
  TformBrowserPreview *window = Open(host);
  window->Navigate(pages + QStringLiteral("/page.html"));
  QVERIFY(WaitPageLoaded(window->WebBrowser));
  // Shows that the page itself was loaded. Otherwise a page that failed to load could pass for a
  // blocked request.
  QCOMPARE(RunPageScript(window->WebBrowser, QStringLiteral("document.body.textContent")).toString(),
           QStringLiteral("page"));
  // The third argument, false, makes the request synchronous, so the script can return the text
  // directly. An exception and an empty answer both become "<blocked>", which is why none of the
  // files is empty.
  const QString script = QStringLiteral("(function() { try { var r = new XMLHttpRequest(); r.open('GET', '%1', false);"
                                        " r.send(); return r.responseText ? r.responseText : '<blocked>'; }"
                                        " catch (e) { return '<blocked>'; } })()")
                             .arg(address);
  QCOMPARE(RunPageScript(window->WebBrowser, script).toString(), read);
}

int main(int argc, char **argv) {
  // The browser engine shares its GL contexts; that must be said before the application exists.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  // The screenshot and print tests read pixels, which must not depend on the machine's OpenGL.
  UseSoftwareRendering();
  QApplication app(argc, argv);
  // Created after the application and therefore destroyed before it, together with the settings it
  // holds.
  BrowserPreviewTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "BrowserPreview_test.moc"
