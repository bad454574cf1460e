// Tests of the help sites window: the site list and its file, the editing dialogs, the embedded browser's edges.
#include "support/WebPageScript.h"

#include "platform/ini/MemIniFile.h"
#include "platform/shell/ShellOpen.h"
#include "platform/text/ProgramFiles.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/uPaths.h"
#include "services/uSettingsIni.h"
#include "settings/uHelpHost.h"
#include "settings/uHelp.h"
#include "settings/uHelpOptions.h"
#include "settings/uHelpOptionsEdit.h"

#include <QApplication>
#include <QImage>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>

// Every test starts from an empty data folder and an empty in-memory settings store, and init()
// puts handlers in place of modal dialogs and of the desktop's link opener. A test fills the F
// fields first, then drives the window; the handlers answer from those fields and record what was
// asked in FMessages and FOpened. Results are read back from the window, the site file or the
// settings. cleanup() destroys the window before the handlers and the folder go.
class HelpTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init();
  void cleanup();
  void sitesShowSortedWithoutBlanks();
  void lastSiteOutsideTheListShowsBlankPage();
  void addedSiteCreatesMissingFile();
  void cancelLeavesTheList();
  void closingAtShutDownKeepsSites();
  void deleteWithoutQuestionWhenSwitchedOff();
  void localFileOpensInTheBrowser();
  void newWindowsGoToTheOpener_data();
  void newWindowsGoToTheOpener();
  void javaScriptDialogsAreQuestions();
  void printGoesThroughThePrintDialog();

private:
  TformHelp *Open();
  void WriteSites(const QStringList &lines);

  // Created in init() and deleted in cleanup(), so no test sees files of the one before.
  QTemporaryDir *FData = nullptr;
  // One object serves all tests and the window gets it from Open(), so init() has to clear it.
  TMemIniFile FSettings;
  // What the modal handler was asked, in order: the text of message boxes and inputs, but the
  // class name for the delete question.
  QStringList FMessages;
  // Addresses passed to the shell opener; nothing reaches the desktop.
  QList<QUrl> FOpened;
  // Edit dialog answers: name and address typed before OK.
  QString FEditName, FEditAddress;
  // Works on the site list dialog in place of the user, before the dialog gets FOptionsResult as
  // its answer.
  std::function<void(TformHelpOptions *)> FOnOptions;
  // 1 accepts the site list dialog; cancelLeavesTheList() sets 2 to reject it.
  int FOptionsResult = 1;
};

namespace {
// Returns the whole text so that callers compare order and line ends along with the sites.
QString Sites(const QString &file) {
  QString text;
  ReadProgramText(file, text);
  return text;
}
}  // namespace

void HelpTest::init() {
  FData = new QTemporaryDir;
  // The trailing slash is part of the directory value; the tests expect the site file below it in
  // data/helps.dat.
  SetUserDataDir(FData->path() + u'/');
  // WriteSites() writes straight into this folder, so it has to exist before a test begins.
  QDir().mkpath(FData->path() + QStringLiteral("/data"));
  FSettings.Clear();
  FMessages.clear();
  FOpened.clear();
  FOnOptions = nullptr;
  FOptionsResult = 1;
  // Nested dialogs come back to this same handler: DoAdd() called from FOnOptions opens the edit
  // dialog, which is answered here while the outer request is still open.
  SetModalAnswerer([this](const TModalRequest &request) -> std::optional<TModalReply> {
    if (auto *options = qobject_cast<TformHelpOptions *>(request.Dialog)) {
      // Calling an empty std::function throws, and a test need not set one.
      if (FOnOptions)
        FOnOptions(options);
      return TModalReply{FOptionsResult};
    }
    if (auto *edit = qobject_cast<TformHelpOptionsEdit *>(request.Dialog)) {
      edit->editName->setText(FEditName);
      edit->editDir->setText(FEditAddress);
      return TModalReply{1};
    }
    // Recognised by class name, not by cast, and logged so that tests can tell whether the
    // question was asked.
    if (request.DialogClass == QLatin1String("TformDeleteEntry")) {
      FMessages << request.DialogClass;
      return TModalReply{mrYes};
    }
    FMessages << request.Text;
    // The last value is the text typed into the input box; it is what a page's prompt() returns.
    if (request.Kind == TModalRequest::Input)
      return TModalReply{1, {}, 1, QStringLiteral("Antwort")};
    // The message decides the answer: a text with "nein" is cancelled, other texts are confirmed.
    // This lets one handler serve both outcomes of confirm().
    return TModalReply{request.Text.contains(QStringLiteral("nein")) ? int(mrCancel) : int(mrOk)};
  });
  // Returning true reports success to the caller, as if the desktop had taken the address.
  SetShellOpener([this](const QUrl &url) {
    FOpened << url;
    return true;
  });
}

void HelpTest::cleanup() {
  // The window goes first, while the handlers and the data folder it may use still exist. After a
  // test that closed its window the pointer is null, and deleting null does nothing.
  delete formHelp;
  QVERIFY(!formHelp);
  // The handlers capture this test object, so they are taken out again after each test.
  SetModalAnswerer(nullptr);
  SetShellOpener(nullptr);
  delete FData;
}

// Opens with an empty address and a default host, and returns the global that ShowHelpSites()
// sets. The window may clear that global itself, so tests check formHelp, not their own copy,
// after a close.
TformHelp *HelpTest::Open() {
  ShowHelpSites(FSettings, QString(), THelpHost());
  return formHelp;
}

// Each line is a name, the mark $~separator~$ and an address. Tests call this before Open() so
// that the window finds the list.
void HelpTest::WriteSites(const QStringList &lines) {
  QVERIFY(WriteProgramLines(FData->path() + QStringLiteral("/data/helps.dat"), lines));
}

void HelpTest::sitesShowSortedWithoutBlanks() {
  // Three sites out of order, with an empty line and a line of blanks between them; only the three
  // may show up.
  WriteSites({QStringLiteral("PHP$~separator~$https://php.example/"), QString(), QStringLiteral("  "),
              QStringLiteral("CSS$~separator~$https://css.example/"), QStringLiteral("html$~separator~$/tmp/h.html")});
  TformHelp *window = Open();
  QCOMPARE(window->barBrowserHelp->count(), 3);
  QCOMPARE(window->barBrowserHelp->itemText(0), QStringLiteral("CSS"));
  // The order ignores case: by character code "PHP" (P is 80) would come before "html" (h is 104).
  QCOMPARE(window->barBrowserHelp->itemText(1), QStringLiteral("html"));
  QCOMPARE(window->barBrowserHelp->itemText(2), QStringLiteral("PHP"));
  // No last site is stored, so none is chosen.
  QCOMPARE(window->barBrowserHelp->currentIndex(), -1);
  window->close();
  // The window goes away through the event loop after close(), so the check waits for it.
  QTRY_VERIFY(!formHelp);
  // Closing rewrites the file in the shown order, without the blank lines and with CRLF ends.
  QCOMPARE(Sites(FData->path() + QStringLiteral("/data/helps.dat")),
           QStringLiteral("CSS$~separator~$https://css.example/\r\nhtml$~separator~$/tmp/h.html\r\n"
                          "PHP$~separator~$https://php.example/\r\n"));
  // The default of 0 differs from the expected -1, so a missing key would fail here: the "nothing
  // chosen" state really is written.
  QCOMPARE(FSettings.ReadInteger(QStringLiteral("Other"), QStringLiteral("HelpFile"), 0), -1);
}

void HelpTest::lastSiteOutsideTheListShowsBlankPage() {
  WriteSites({QStringLiteral("A$~separator~$https://a.example/"), QStringLiteral("B$~separator~$https://b.example/"),
              QStringLiteral("C$~separator~$https://c.example/")});
  // Valid indexes for three sites are 0 to 2, so 5 points past the end, as it might after sites
  // were deleted.
  FSettings.WriteInteger(QStringLiteral("Other"), QStringLiteral("HelpFile"), 5);
  TformHelp *window = Open();
  QCOMPARE(window->barBrowserHelp->currentIndex(), -1);
  QCOMPARE(window->Browser->url(), QUrl(QStringLiteral("about:blank")));
}

void HelpTest::addedSiteCreatesMissingFile() {
  const QString file = FData->path() + QStringLiteral("/data/helps.dat");
  QVERIFY(!QFile::exists(file));
  TformHelp *window = Open();
  FEditName = QStringLiteral("Referenz");
  FEditAddress = QStringLiteral("https://ref.example/a&b");
  // DoAdd() asks for name and address through the edit dialog, which the handler fills from
  // FEditName and FEditAddress.
  FOnOptions = [](TformHelpOptions *options) { options->DoAdd(); };
  window->barBrowserEditClick();
  QCOMPARE(window->barBrowserHelp->count(), 1);
  window->close();
  QTRY_VERIFY(!formHelp);
  // The "&" is stored as typed, neither doubled nor dropped.
  QCOMPARE(Sites(file), QStringLiteral("Referenz$~separator~$https://ref.example/a&b\r\n"));
}

// The main window closes the window while its settings store still exists: the sites added and
// the chosen site are kept, and nothing is left to touch the store later.
void HelpTest::closingAtShutDownKeepsSites() {
  const QString file = FData->path() + QStringLiteral("/data/helps.dat");
  InstallHelpSitesWindow();
  // OpenHelpSites() takes no store, so the global one is swapped for the test's own and put back
  // after the close.
  TMemIniFile *before = SettingsIni;
  SettingsIni = &FSettings;
  OpenHelpSites(QString(), THelpHost());
  QVERIFY(formHelp);
  FEditName = QStringLiteral("Referenz");
  FEditAddress = QStringLiteral("https://ref.example/");
  FOnOptions = [](TformHelpOptions *options) { options->DoAdd(); };
  formHelp->barBrowserEditClick();
  formHelp->barBrowserHelp->setCurrentIndex(0);
  // The check below does not wait: the window has to be gone when this call returns, because the
  // store may be destroyed right after it.
  CloseHelpSites();
  SettingsIni = before;
  // The opener and closer are global, so they are reset for the tests that follow.
  SetHelpSitesOpener(nullptr);
  SetHelpSitesCloser(nullptr);
  QVERIFY(!formHelp);
  QCOMPARE(Sites(file), QStringLiteral("Referenz$~separator~$https://ref.example/\r\n"));
  // Index 0 was chosen above; the default of -1 tells a stored 0 from a missing key.
  QCOMPARE(FSettings.ReadInteger(QStringLiteral("Other"), QStringLiteral("HelpFile"), -1), 0);
  CloseHelpSites();  // nothing open: nothing happens
}

void HelpTest::cancelLeavesTheList() {
  WriteSites({QStringLiteral("A$~separator~$https://a.example/"), QStringLiteral("B$~separator~$https://b.example/")});
  TformHelp *window = Open();
  FEditName = QStringLiteral("C");
  FEditAddress = QStringLiteral("https://c.example/");
  FOptionsResult = 2;
  FOnOptions = [](TformHelpOptions *options) {
    // The dialog now holds A, B and C; deleting row 0 leaves B and C. Both edits show in the
    // dialog's own list, which proves that it changed before the cancel.
    options->DoAdd();
    options->listView->setCurrentItem(options->listView->topLevelItem(0));
    options->DoDelete();
    QCOMPARE(options->listView->topLevelItemCount(), 2);
    QCOMPARE(options->Sites(), (QStringList{QStringLiteral("B$~separator~$https://b.example/"),
                                            QStringLiteral("C$~separator~$https://c.example/")}));
  };
  window->barBrowserEditClick();
  QCOMPARE(FMessages, QStringList{QStringLiteral("TformDeleteEntry")});
  // The dialog works on a copy, so after the cancel the window still has A and B.
  QCOMPARE(window->Sites, (QStringList{QStringLiteral("A$~separator~$https://a.example/"),
                                       QStringLiteral("B$~separator~$https://b.example/")}));
  QCOMPARE(window->barBrowserHelp->count(), 2);
}

void HelpTest::deleteWithoutQuestionWhenSwitchedOff() {
  // Switches off the delete question, so the handler must log nothing below.
  FSettings.WriteBool(QStringLiteral("Other"), QStringLiteral("DeleteEntry"), false);
  TformHelpOptions options(FSettings, THelpHost());
  options.SetSites({QStringLiteral("A$~separator~$a"), QStringLiteral("B$~separator~$b")});
  // Without a current row there is nothing to delete, and the button stays disabled.
  QVERIFY(!options.buttonDelete->isEnabled());
  options.listView->setCurrentItem(options.listView->topLevelItem(0));
  QVERIFY(options.buttonDelete->isEnabled());
  QTest::keyClick(&options, Qt::Key_Delete);
  QVERIFY(FMessages.isEmpty());
  QCOMPARE(options.Sites(), QStringList{QStringLiteral("B$~separator~$b")});
  // After A is gone the next row, B, becomes current, so Delete can be pressed again.
  QCOMPARE(options.listView->currentItem(), options.listView->topLevelItem(0));
}

// A local file opens in the embedded browser; the status bar shows its
// address as it stands, "&" included.
void HelpTest::localFileOpensInTheBrowser() {
  const QString page = FData->path() + QStringLiteral("/a&b.html");
  QFile file(page);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write("<html><head><title>Lokal</title></head><body>x</body></html>");
  file.close();
  WriteSites({QStringLiteral("Lokal$~separator~$") + page});
  // Index 0 makes the window load the only site while it opens.
  FSettings.WriteInteger(QStringLiteral("Other"), QStringLiteral("HelpFile"), 0);
  TformHelp *window = Open();
  // The load starts inside Open() and may be over before the wait begins, so a local address
  // counts as well. The title check that follows waits for the content itself.
  QVERIFY(WaitPageLoaded(window->Browser) || window->Browser->url().isLocalFile());
  QTRY_COMPARE_WITH_TIMEOUT(RunPageScript(window->Browser, QStringLiteral("document.title")).toString(),
                            QStringLiteral("Lokal"),
                            15000);
  QCOMPARE(window->Browser->url().toLocalFile(), page);
  QTRY_VERIFY(window->barStatusPanel->toolTip().contains(QStringLiteral("a&b.html")));
  // Qt labels need "&&" to show one "&"; the tool tip must not carry that doubling.
  QVERIFY(!window->barStatusPanel->toolTip().contains(QStringLiteral("a&&b")));
}

void HelpTest::newWindowsGoToTheOpener_data() {
  QTest::addColumn<QString>("address");
  QTest::addColumn<bool>("opened");
  QTest::newRow("web page") << "http://www.example.org/x" << true;
  // The engine never turns a mail link into a window of its own; with unknown
  // schemes refused it is dropped rather than handed to the desktop unchecked.
  QTest::newRow("mail") << "mailto:a@example.org" << false;
  QTest::newRow("local file") << "file:///etc/passwd" << false;
  QTest::newRow("other scheme") << "smb://server/share" << false;
}

void HelpTest::newWindowsGoToTheOpener() {
  QFETCH(QString, address);
  QFETCH(bool, opened);
  TformHelp *window = Open();
  // The base address gives the page a web origin, and target="_blank" makes the click ask for a
  // new window.
  window->Browser->setHtml(QStringLiteral("<a id=\"l\" href=\"%1\" target=\"_blank\">x</a>").arg(address),
                           QUrl(QStringLiteral("http://help.example/")));
  QVERIFY(WaitPageLoaded(window->Browser));
  RunPageScript(window->Browser, QStringLiteral("document.getElementById('l').click(); true"));
  // A refused address gives no signal to wait for, so that case lets half a second pass and then
  // expects an empty list.
  if (opened)
    QTRY_COMPARE_WITH_TIMEOUT(FOpened, QList<QUrl>{QUrl(address)}, 15000);
  else
    QTest::qWait(500);
  if (!opened)
    QVERIFY(FOpened.isEmpty());
  // The click must not take the help page itself elsewhere, whether the address was opened or
  // refused.
  QCOMPARE(window->Browser->url(), QUrl(QStringLiteral("http://help.example/")));
}

void HelpTest::javaScriptDialogsAreQuestions() {
  TformHelp *window = Open();
  window->Browser->setHtml(QStringLiteral("<p>x</p>"), QUrl(QStringLiteral("http://help.example/")));
  QVERIFY(WaitPageLoaded(window->Browser));
  RunPageScript(window->Browser, QStringLiteral("alert('Hallo'); true"));
  QCOMPARE(RunPageScript(window->Browser, QStringLiteral("confirm('ja?')")), QVariant(true));
  QCOMPARE(RunPageScript(window->Browser, QStringLiteral("confirm('nein?')")), QVariant(false));
  // The page offers 'x' as default; getting "Antwort" back shows that the typed text is used.
  QCOMPARE(RunPageScript(window->Browser, QStringLiteral("prompt('Wert?', 'x')")),
           QVariant(QStringLiteral("Antwort")));
  QCOMPARE(FMessages, (QStringList{QStringLiteral("Hallo"), QStringLiteral("ja?"), QStringLiteral("nein?"),
                                   QStringLiteral("Wert?")}));
}

// The printed page is an image of the page, so it is read back as pixels.
void HelpTest::printGoesThroughThePrintDialog() {
  TformHelp *window = Open();
  window->Browser->setHtml(QStringLiteral("<body style=\"margin:0\"><div style=\"background:#000;width:100%;"
                                          "height:600px\"></div></body>"),
                           QUrl(QStringLiteral("http://help.example/")));
  QVERIFY(WaitPageLoaded(window->Browser));
  const QString pdf = FData->path() + QStringLiteral("/page.pdf");
  QString asked;
  // Replaces the handler from init() for this test: the print dialog is accepted and sent to a PDF
  // file, and other dialogs are cancelled.
  SetModalAnswerer([&](const TModalRequest &request) -> std::optional<TModalReply> {
    auto *dialog = qobject_cast<QPrintDialog *>(request.Dialog);
    if (!dialog)
      return TModalReply{mrCancel};
    asked = QStringLiteral("print");
    dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
    dialog->printer()->setOutputFileName(pdf);
    return TModalReply{QDialog::Accepted};
  });
  // Set up before the print starts so that the signal cannot be missed.
  QSignalSpy finished(window->Browser, &QWebEngineView::printFinished);
  window->barBrowserPrint->trigger();
  QCOMPARE(asked, QStringLiteral("print"));
  // Printing goes on after trigger() returns; the signal's argument tells whether it succeeded.
  QVERIFY(finished.wait(30000));
  QCOMPARE(finished.first().first().toBool(), true);
  const QString image = FData->path() + QStringLiteral("/page");
  // Needs pdftoppm on the machine; if it cannot be started, the result is not 0 and the test fails
  // here. With -singlefile the image is page.png, without a page number in its name.
  QCOMPARE(QProcess::execute(QStringLiteral("pdftoppm"),
                             {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("20"),
                              QStringLiteral("-singlefile"), pdf, image}),
           0);
  const QImage page(image + QStringLiteral(".png"));
  QVERIFY(!page.isNull());
  // Looks at the middle of the width, an eighth of the way down, inside the black block. An A4
  // sheet at 20 dpi is about 165 by 234 pixels, so the point is (82, 29).
  QCOMPARE(qGray(page.pixel(page.width() / 2, page.height() / 8)), 0);
}

int main(int argc, char **argv) {
  // The browser engine shares its GL contexts; that must be said before the application exists.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  HelpTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "Help_test.moc"
