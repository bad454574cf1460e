// Tests of the preview command: what it shows (start file, mapped address, temporary page, PHP output), its runs.
#include "support/WebPageScript.h"
#include "DocumentTestSupport.h"
#include "support/HttpServerFixture.h"

#include "app/uMain.h"
#include "codeassist/uPHPInspector.h"
#include "documents/InsertController.h"
#include "documents/uChild.h"
#include "app/uMainChildren.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/ProcessRunner.h"
#include "services/WindowHelpers.h"
#include "services/uMainLists.h"
#include "services/uPaths.h"
#include "tools/uImageViewer.h"
#include "webtools/BrowserPreviewController.h"
#include "webtools/uBrowserPreview.h"
#include "webtools/uBrowserPreviewCommand.h"
#include "support/MainWindowFixture.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>

// Runs the preview command from the main window down to the text of the loaded page, and checks
// its helper functions directly with data tables. The window tests build a TformMain, open a
// freshly written file, start the preview and then inspect the global formBrowserPreview and the
// temporary page named by FPreviewTempFile. Message boxes are answered and recorded by the
// fixture, so replies must be queued before the command starts. The window pointer, the process
// run state and LocalFolderList are globals, and cleanup resets them between tests and data rows.
class BrowserPreviewCommandTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init();
  void cleanup();
  void pathInsideFolder_data();
  void pathInsideFolder();
  void startFile_data();
  void startFile();
  void phpIsFoundWhateverTheCase_data();
  void phpIsFoundWhateverTheCase();
  void pageGoesToTheFallbackFolderOwnerOnly();
  void utf16PageMatchesTheFileAndGoes();
  void phpOutputIsShown_data();
  void phpOutputIsShown();
  void phpErrorShowsWarningAndText_data();
  void phpErrorShowsWarningAndText();
  void phpRunsFromUserDataDir_data();
  void phpRunsFromUserDataDir();
  void mappedFolderOpensItsAddress();
  void longRunEndsAtOnce_data();
  void longRunEndsAtOnce();
  void closeCommandClosesTheWindow();
  void screenshotReachesTheImageViewer();
  void geckoCommandSwitchesItselfOff();

private:
  // Null both when no window is open and when the open one has another type, so QVERIFY(Window())
  // covers the two cases. BodyText dereferences the result, so a window must be open before it is
  // called.
  TformBrowserPreview *Window() const { return dynamic_cast<TformBrowserPreview *>(formBrowserPreview); }
  QString BodyText();
  QStringList TempPages(const QString &folder) const;

  // Prepared in init and released in cleanup, so the paths, recorded Requests and queued Replies
  // belong to one test or data row.
  TMainWindowFixture FFixture;
};

void BrowserPreviewCommandTest::init() {
  // When a check in init fails, Qt Test skips the test function, so no test runs against a fixture
  // that is not ready.
  QVERIFY(FFixture.Prepare());
  // Installs the factory that builds the real window. It has to yield a TformBrowserPreview,
  // because Window() casts to that type and the tests reach into its members.
  SetBrowserPreviewMaker([](TMemIniFile &settings, const TBrowserPreviewHost &host) -> TBrowserPreviewWindow * {
    return new TformBrowserPreview(settings, host);
  });
}

void BrowserPreviewCommandTest::cleanup() {
  // Qt Test calls cleanup after a failed test too, so a window left open by an early return does
  // not reach the next one. It is deleted before the fixture it was opened under is released.
  if (formBrowserPreview)
    delete formBrowserPreview->Window();
  FFixture.Release();
  // Assigning a fresh value clears the running and abort flags an interrupted PHP run may have
  // left. The folder list is emptied for the same reason: mappedFolderOpensItsAddress fills it.
  ProcessRunState() = TProcessRunState();
  LocalFolderList.clear();
}

// The shown page's text, once a page with text has loaded.
QString BrowserPreviewCommandTest::BodyText() {
  // Lives outside the lambda so the last polled value survives the wait. The wait's own result is
  // ignored: after 15 seconds without text this stays empty, and the caller's comparison fails
  // showing what was missing.
  QString text;
  (void)QTest::qWaitFor(
      [&] {
        // The body can still be null while a page loads; the condition then yields an empty string
        // and polling goes on.
        text = RunPageScript(Window()->WebBrowser, QStringLiteral("document.body ? document.body.innerText : ''"))
                   .toString();
        return !text.trimmed().isEmpty();
      },
      15000);
  return text.trimmed();
}

QStringList BrowserPreviewCommandTest::TempPages(const QString &folder) const {
  // Gives bare file names, so callers add the folder themselves. A folder that does not exist
  // gives an empty list, the same as one without temporary pages.
  return QDir(folder).entryList({QStringLiteral("halvetra_morvanti_*.htm")}, QDir::Files);
}

void BrowserPreviewCommandTest::pathInsideFolder_data() {
  QTest::addColumn<QString>("path");
  QTest::addColumn<QString>("folder");
  QTest::addColumn<bool>("inside");
  QTest::newRow("below") << "/srv/web/shop/index.php" << "/srv/web/" << true;
  QTest::newRow("folder without slash") << "/srv/web/index.php" << "/srv/web" << true;
  QTest::newRow("substring elsewhere") << "/x/srv/web/index.php" << "/srv/web/" << false;
  // The path begins with the characters of the folder, but the next one is "s" and not a slash, so
  // a bare prefix comparison would give the wrong answer.
  QTest::newRow("name prefix only") << "/srv/website/index.php" << "/srv/web" << false;
  QTest::newRow("letter case") << "/Srv/web/index.php" << "/srv/web/" << false;
  // Any string starts with an empty one; an unset folder must nevertheless contain nothing.
  QTest::newRow("empty folder") << "/srv/web/index.php" << "" << false;
  // As text this begins with the folder, yet it resolves to /srv/etc/passwd, so the dots have to
  // be resolved before comparing.
  QTest::newRow("dot-dot leaves") << "/srv/web/../etc/passwd" << "/srv/web/" << false;
}

void BrowserPreviewCommandTest::pathInsideFolder() {
  QFETCH(QString, path);
  QFETCH(QString, folder);
  QFETCH(bool, inside);
  QCOMPARE(PathInsideFolder(path, folder), inside);
}

void BrowserPreviewCommandTest::startFile_data() {
  QTest::addColumn<bool>("open");
  QTest::addColumn<bool>("useStartFile");
  QTest::addColumn<bool>("startExists");
  QTest::addColumn<QString>("document");  // relative to the project's files folder "files"
  QTest::addColumn<bool>("shown");
  // This row and the next meet every condition. Each later row breaks exactly one of them, so a
  // failure points at the condition that was ignored.
  QTest::newRow("inside the files folder") << true << true << true << "files/a/x.css" << true;
  QTest::newRow("in the extra-file list") << true << true << true << "extra/y.js" << true;
  QTest::newRow("outside the project") << true << true << true << "other/x.html" << false;
  QTest::newRow("name like the files folder") << true << true << true << "files2/x.html" << false;
  QTest::newRow("start file off") << true << false << true << "files/x.html" << false;
  QTest::newRow("start file missing") << true << true << false << "files/x.html" << false;
  QTest::newRow("no project") << false << true << true << "files/x.html" << false;
}

void BrowserPreviewCommandTest::startFile() {
  QFETCH(bool, open);
  QFETCH(bool, useStartFile);
  QFETCH(bool, startExists);
  QFETCH(QString, document);
  QFETCH(bool, shown);
  const QString root = FFixture.Path() + QStringLiteral("/");
  // The members are set by position: project open, start file in use, start file, files folder,
  // list of extra files. Swapping the two flags would compile without complaint.
  TPreviewProject project{open, useStartFile, root + QStringLiteral("files/index.html"), root + QStringLiteral("files"),
                          {root + QStringLiteral("extra/y.js")}};
  QVERIFY(QDir().mkpath(root + QStringLiteral("files")));
  if (startExists)
    QVERIFY(WriteBytes(project.StartFile, "<p>Start</p>"));
  // An empty string is the answer for "no start file applies". The start file's full path is
  // expected only where the row says so.
  QCOMPARE(PreviewStartFile(project, root + document), shown ? project.StartFile : QString());
}

void BrowserPreviewCommandTest::phpIsFoundWhateverTheCase_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("php");
  QTest::newRow("open tag") << "<p><? echo 1 ?></p>" << true;
  // There is no PHP tag here at all: the three letters in any case are enough, so a page that
  // merely mentions PHP counts as PHP. The row above has the tag but not the letters.
  QTest::newRow("upper case, inside a word") << "<p>MYPHPSITE</p>" << true;
  QTest::newRow("plain HTML") << "<p>Hallo</p>" << false;
}

void BrowserPreviewCommandTest::phpIsFoundWhateverTheCase() {
  QFETCH(QString, text);
  QFETCH(bool, php);
  QCOMPARE(PreviewTextIsPhp(text), php);
}

void BrowserPreviewCommandTest::pageGoesToTheFallbackFolderOwnerOnly() {
  // A file where the folder should be: nothing can be created below it.
  const QString blocked = FFixture.FilePath("blocked");
  // Creating something below a plain file fails for the root user too, which a folder with its
  // write permission removed would not guarantee.
  QVERIFY(WriteBytes(blocked, "x"));
  const QString page =
      WritePreviewPage(blocked, FFixture.UserFolder(), [](const QString &path) { return WriteBytesInto(path, "<p>x</p>"); });
  QCOMPARE(QFileInfo(page).absolutePath(), QDir::cleanPath(FFixture.UserFolder()));
  QCOMPARE(ReadBytes(page), QByteArray("<p>x</p>"));
  // The mask drops Qt's 0x0700 bits, which describe the current user and repeat what the owner
  // bits say. What remains must be 0x6000, read and write for the owner, with nothing for group or
  // others.
  QCOMPARE(int(QFileInfo(page).permissions() & 0x7077), int(QFile::ReadOwner | QFile::WriteOwner));
  // A failed write leaves nothing behind.
  QCOMPARE(WritePreviewPage(FFixture.Path(), FFixture.UserFolder(), [](const QString &) { return false; }), QString());
  QCOMPARE(TempPages(FFixture.Path()), QStringList());
  // The single page here is the one from the successful call above, so the failed write added none
  // to the fallback folder either.
  QCOMPARE(TempPages(FFixture.UserFolder()), QStringList{QFileInfo(page).fileName()});
}

void BrowserPreviewCommandTest::utf16PageMatchesTheFileAndGoes() {
  TformMain main;
  QByteArray bytes("\xFF\xFE", 2);
  // The mark FF FE announces little-endian UTF-16, so the low byte goes first: "ü", U+00FC,
  // becomes FC 00.
  for (const QChar c : QStringLiteral("<html><body><p>Grüße aus UTF-16</p></body></html>\r\n")) {
    bytes += char(c.unicode() & 0xFF);
    bytes += char(c.unicode() >> 8);
  }
  const QString folder = FFixture.FilePath("site");
  QVERIFY(QDir().mkpath(folder));
  QVERIFY(OpenWrittenFile(main, folder + QStringLiteral("/seite.html"), bytes));
  main.actionBrowserPreviewIE->trigger();
  QVERIFY(Window());
  QCOMPARE(BodyText(), QStringLiteral("Grüße aus UTF-16"));
  const QStringList pages = TempPages(folder);
  QCOMPARE(pages.size(), 1);
  QCOMPARE(main.BrowserPreview().FPreviewTempFile, folder + QLatin1Char('/') + pages[0]);
  // The temporary page lies beside the document and holds the same bytes, byte order mark
  // included. Text converted to UTF-8 on the way would fail here even if the browser showed it
  // correctly.
  QCOMPARE(ReadBytes(main.BrowserPreview().FPreviewTempFile), bytes);
  // Copied because the second run overwrites the field. The old page must then be gone and one new
  // page stand in its place.
  const QString first = main.BrowserPreview().FPreviewTempFile;
  main.actionBrowserPreviewIE->trigger();
  QVERIFY(!QFileInfo::exists(first));
  QCOMPARE(TempPages(folder).size(), 1);
  Window()->close();
  // The window may be destroyed by the event loop after close returns, so its end is polled. The
  // temporary page is checked after that because it goes with the window.
  QTRY_VERIFY(!formBrowserPreview);
  QCOMPARE(TempPages(folder), QStringList());
  QCOMPARE(main.BrowserPreview().FPreviewTempFile, QString());
}

void BrowserPreviewCommandTest::phpOutputIsShown_data() {
  QTest::addColumn<QString>("setting");
  QTest::newRow("configured") << "/usr/bin/php";
  QTest::newRow("nothing configured, php on PATH") << "";
}

void BrowserPreviewCommandTest::phpOutputIsShown() {
  QFETCH(QString, setting);
  const QString bin = FFixture.FilePath("bin");
  QVERIFY(QDir().mkpath(bin));
  // With PATH reduced to this folder, the row without a setting can find php only through this
  // link. The test therefore needs an interpreter at /usr/bin/php.
  QVERIFY(QFile::link(QStringLiteral("/usr/bin/php"), bin + QStringLiteral("/php")));
  const QByteArray savedPath = qgetenv("PATH");
  qputenv("PATH", bin.toLocal8Bit());
  // PATH belongs to the whole process, and a failing check returns from the middle of the test.
  // The guard restores it on that way out too.
  const auto restorePath = qScopeGuard([&] { qputenv("PATH", savedPath); });
  TformMain main;
  main.FPhpSource->PhpExecutable = setting;
  QVERIFY(OpenWrittenFile(main, FFixture.FilePath("rechnung.php"), "<p><?php echo 6*7; ?></p>\r\n"));
  main.actionBrowserPreviewIE->trigger();
  QCOMPARE(BodyText(), QStringLiteral("42"));
  QCOMPARE(ReadBytes(main.BrowserPreview().FPreviewTempFile), QByteArray("<p>42</p>\r\n"));
  QVERIFY(FFixture.Requests.isEmpty());
}

void BrowserPreviewCommandTest::phpErrorShowsWarningAndText_data() {
  QTest::addColumn<QString>("interpreter");  // relative: a file of the test folder
  QTest::addColumn<QByteArray>("source");
  QTest::newRow("parse error") << "/usr/bin/php" << QByteArray("<p>Fehler <?php echo ; ?></p>\r\n");
  QTest::newRow("interpreter does not start") << "not-a-program" << QByteArray("<p>Fehler <?php echo 1; ?></p>\r\n");
}

void BrowserPreviewCommandTest::phpErrorShowsWarningAndText() {
  QFETCH(QString, interpreter);
  QFETCH(QByteArray, source);
  TformMain main;
  // A relative name marks the row whose interpreter the test has to create: a file whose content
  // is no program, so starting it fails.
  if (QFileInfo(interpreter).isRelative()) {
    interpreter = FFixture.FilePath(interpreter);
    QVERIFY(WriteBytes(interpreter, "no program"));
  }
  main.FPhpSource->PhpExecutable = interpreter;
  QVERIFY(OpenWrittenFile(main, FFixture.FilePath("kaputt.php"), source));
  // Queued first, because the warning is answered while trigger() is still running.
  FFixture.Replies << TModalReply{mrOk};
  main.actionBrowserPreviewIE->trigger();
  QCOMPARE(FFixture.Requests.size(), 1);
  QVERIFY(FFixture.Requests[0].Text.startsWith(QStringLiteral("Es sind Fehler beim Ausführen des PHP-Codes aufgetreten!")));
  QCOMPARE(FFixture.Requests[0].Caption, QStringLiteral("Warnung"));
  // When the run fails, the unprocessed source is shown. An HTML parser treats "<?php" up to the
  // next ">" as a comment, so the visible text below is "Fehler".
  QCOMPARE(ReadBytes(main.BrowserPreview().FPreviewTempFile), source);
  QVERIFY(BodyText().startsWith(QStringLiteral("Fehler")));
}

void BrowserPreviewCommandTest::phpRunsFromUserDataDir_data() {
  QTest::addColumn<bool>("untitled");
  QTest::newRow("untitled") << true;
  QTest::newRow("folder removed") << false;
}

void BrowserPreviewCommandTest::phpRunsFromUserDataDir() {
  QFETCH(bool, untitled);
  TformMain main;
  main.FPhpSource->PhpExecutable = QStringLiteral("/usr/bin/php");
  const QString folder = FFixture.FilePath("gone");
  QVERIFY(QDir().mkpath(folder));
  if (untitled) {
    main.Insert().NewPHPFile();
    QVERIFY(ActiveChild(main));
    ActiveChild(main)->srcEdit->SetText(QStringLiteral("<?php echo getcwd(); ?>"));
  } else {
    QVERIFY(OpenWrittenFile(main, folder + QStringLiteral("/wo.php"), "<?php echo getcwd(); ?>"));
    // Removed only after the file is open: the document keeps a path whose folder no longer
    // exists, so neither the temporary page nor the PHP process can use it.
    QVERIFY(QDir(folder).removeRecursively());
  }
  main.actionBrowserPreviewIE->trigger();
  QCOMPARE(QFileInfo(main.BrowserPreview().FPreviewTempFile).absolutePath(), QDir::cleanPath(UserDataDir()));
  // The script prints its own working directory, so the page's text shows where PHP ran. Cleaning
  // both paths removes a trailing slash that would spoil the comparison.
  QCOMPARE(QDir::cleanPath(BodyText()), QDir::cleanPath(UserDataDir()));
}

// The file on disk is shown at the server's address; no temporary page is made.
void BrowserPreviewCommandTest::mappedFolderOpensItsAddress() {
  THttpServerFixture server;
  QVERIFY2(server.IsRunning(), qPrintable(server.Error()));
  QVERIFY(QDir().mkpath(server.RootPath(QStringLiteral("shop"))));
  TformMain main;
  // An entry holds three fields split by the separator text, beginning with the local folder and
  // its address. The first entry does not match the document, so the search has to go on to the
  // second.
  LocalFolderList = {QStringLiteral("/nowhere/$~separator~$http://elsewhere.invalid/$~separator~$0"),
                     server.Root() + QStringLiteral("/$~separator~$") + server.BaseUrl() +
                         QStringLiteral("$~separator~$0")};
  QVERIFY(OpenWrittenFile(main, server.RootPath(QStringLiteral("shop/index.html")), "<p>Laden</p>"));
  main.actionBrowserPreviewIE->trigger();
  QCOMPARE(BodyText(), QStringLiteral("Laden"));
  // The root part of the path is exchanged for the base address, and the rest, shop/index.html, is
  // carried over unchanged.
  QCOMPARE(Window()->WebBrowser->url().toString(), server.BaseUrl() + QStringLiteral("shop/index.html"));
  QCOMPARE(main.BrowserPreview().FPreviewTempFile, QString());
  QCOMPARE(TempPages(server.RootPath(QStringLiteral("shop"))), QStringList());
}

void BrowserPreviewCommandTest::longRunEndsAtOnce_data() {
  QTest::addColumn<bool>("closeWindow");  // else the command is pressed again
  QTest::newRow("second press") << false;
  QTest::newRow("window closed") << true;
}

// Either way the run ends within a second and nothing is shown.
void BrowserPreviewCommandTest::longRunEndsAtOnce() {
  QFETCH(bool, closeWindow);
  TformMain main;
  main.FPhpSource->PhpExecutable = QStringLiteral("/usr/bin/php");
  QVERIFY(OpenWrittenFile(main, FFixture.FilePath("lang.php"), "<?php sleep(5); echo 'fertig'; ?>"));
  QElapsedTimer clock;
  // The trigger below returns when the run is over but handles events meanwhile, so this timer
  // fires inside it, 300 ms into the five-second sleep. The clock starts at the interruption, not
  // at the launch.
  QTimer::singleShot(300, &main, [&] {
    clock.start();
    if (closeWindow)
      formBrowserPreview->Window()->close();
    else
      main.actionBrowserPreviewIE->trigger();
  });
  main.actionBrowserPreviewIE->trigger();
  // A valid clock proves the timer fired before trigger() returned. Had the preview not waited for
  // PHP, the clock would never have started.
  QVERIFY(clock.isValid());
  // About 4.7 seconds of sleep remain when the timer fires, so a run left to finish by itself
  // would miss this limit clearly.
  QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
  QCOMPARE(main.BrowserPreview().FPreviewTempFile, QString());
  QCOMPARE(TempPages(FFixture.Path()), QStringList());
  QVERIFY(FFixture.Requests.isEmpty());
  // Both flags must be down again: an abort flag left standing would carry over into the next run.
  QVERIFY(!ProcessRunState().FProcessRunning);
  QVERIFY(!ProcessRunState().FProcessAbort);
  if (closeWindow)
    QTRY_VERIFY(!formBrowserPreview);
}

void BrowserPreviewCommandTest::closeCommandClosesTheWindow() {
  TformMain main;
  QVERIFY(OpenWrittenFile(main, FFixture.FilePath("a.html"), "<p>a</p>"));
  main.actionBrowserPreviewIE->trigger();
  QVERIFY(formBrowserPreview);
  // Checked before use, since a disabled action does not react to trigger().
  QVERIFY(main.actionCloseBrowserPreview->isEnabled());
  main.actionCloseBrowserPreview->trigger();
  QTRY_VERIFY(!formBrowserPreview);
}

void BrowserPreviewCommandTest::screenshotReachesTheImageViewer() {
  TformMain main;
  QVERIFY(OpenWrittenFile(main, FFixture.FilePath("gross.html"),
                          "<body style=\"margin:0\"><div style=\"width:1500px;height:2000px\">x</div></body>"));
  main.actionBrowserPreviewIE->trigger();
  // Also serves as the wait for the page: the screenshot needs the finished layout.
  QCOMPARE(BodyText(), QStringLiteral("x"));
  Window()->barBrowserScreenshot->trigger();
  QVERIFY(formImageViewer);
  // The picture is the page's 1500 by 2000 pixels plus 50 in each direction.
  QCOMPARE(formImageViewer->FullPicture.size(), QSize(1550, 2050));
}

void BrowserPreviewCommandTest::geckoCommandSwitchesItselfOff() {
  QStringList errors;
  SetShowErrorWithHelpHandler([&](const QString &, const QString &help) { errors << help; });
  TformMain main;
  // Switched on first, so that the checks below see the failed start turn it off.
  main.FPreview.MOZ = true;
  QVERIFY(OpenWrittenFile(main, FFixture.FilePath("a.html"), "<p>a</p>"));
  main.BrowserPreview().DoBrowserPreview(1);
  // The handler refers to the local list, so it is removed before the checks, any of which may
  // leave the function.
  SetShowErrorWithHelpHandler(nullptr);
  QCOMPARE(errors, QStringList{QStringLiteral("error_mozilla")});
  QVERIFY(!main.FPreview.MOZ);
  QVERIFY(!main.actionBrowserPreviewMOZ->isEnabled());
  QVERIFY(!main.menuFileBrowserPreviewMOZ->isVisible());
  QVERIFY(!main.barOptionsBrowserPreviewMOZ->isEnabled());
  // The window still opens; its Gecko panel stays empty.
  QVERIFY(Window());
  QVERIFY(!Window()->GeckoBrowser);
}

int main(int argc, char **argv) {
  // The browser engine shares its GL contexts; that must be said before the application exists.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  BrowserPreviewCommandTest test;
  // The result is zero when every test passed, which makes it usable as the exit code.
  return QTest::qExec(&test, argc, argv);
}

#include "BrowserPreviewCommand_test.moc"
