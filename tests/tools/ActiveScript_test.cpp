// Tests of user scripts in the main window: listing, runs, errors, and the objects application, document and search.
#include "documents/DocumentTestSupport.h"
#include "app/uMain.h"
#include "tools/PluginsController.h"
#include "documents/uChild.h"
#include "app/uMainChildren.h"
#include "editor/SrcEdit.h"
#include "platform/text/CommaText.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/hvMultiLanguageSync.h"
#include "services/uMainLists.h"
#include "services/uPaths.h"
#include "tools/ScriptControl.h"
#include "tools/uActiveScript.h"
#include "tools/uScriptHost.h"
#include "webtools/SearchController.h"
#include "webtools/uColor.h"
#include "webtools/uSearchResult.h"
#include "workspace/ShellCtrls.h"
#include "workspace/uProjectInfo.h"
#include "support/MainWindowFixture.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>
#include <QPrintDialog>
#include <QMenu>
#include <QRadioButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

#include <memory>
#include <stdexcept>

// Runs user scripts through a real main window: a test writes a script into the plug-ins folder,
// has the list rebuilt, triggers an action and then checks the editor text, the recorded questions
// and the state of the script control. Dialogs go to the answerer that init installs, which
// records the request in FFixture.Requests, calls FOnQuestion and then takes the next entry of
// FFixture.Replies. Qt Test calls init before and cleanup after each test function and data row,
// so prepared replies and global settings belong to one run. The slots run in the order of their
// declaration, which the missing-library test relies on.
class ActiveScriptTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init();
  void cleanup();
  // Runs before the engine's library is loaded into this process: once loaded, it stays.
  void missingEngineLibraryIsReported();
  void listingNamesHintsAndCaptions();
  void runsFromEveryStartingItem_data();
  void runsFromEveryStartingItem();
  void notesPageRunsNothing();
  void scriptFileReadAsUtf8OrWindows1252_data();
  void scriptFileReadAsUtf8OrWindows1252();
  void errorsShowTheirLineAndKeepChanges_data();
  void errorsShowTheirLineAndKeepChanges();
  void vbScriptWarnsAndJScriptRunsAfter();
  void noRunWhileOneRuns();
  void longRunStopsFromItsWindow_data();
  void longRunStopsFromItsWindow();
  void growingScriptStopsAtTheMemoryCeiling();
  void members_data();
  void members();
  void messageDlgPassesTheStyle_data();
  void messageDlgPassesTheStyle();
  void writesAreOneUndoStep_data();
  void writesAreOneUndoStep();
  void withoutDocumentMembersDoNothing();
  void openDlgGivesARelativePath_data();
  void openDlgGivesARelativePath();
  void projectFilesSkipDataExcludedAndLinks();
  void searchFillsTheBoxAndSearchesOpenFiles();
  void printAndFolderMembersReachTheMainWindow();

private:
  // Ends with a slash, so file names are appended directly; Dir() has none, and callers add it
  // themselves.
  QString Plugins() const { return UserDataPath(QStringLiteral("plugins/")); }
  QString Dir() const { return FFixture.Path(); }
  // A main window whose active document is doc.txt, with `my "q".txt` open before it.
  std::unique_ptr<TformMain> MainWithDocuments();
  // Writes the script into plugins/, lists it and starts it from its menu item.
  void Run(TformMain &main, const QString &script, const QString &name = QStringLiteral("t.js"));
  // Returns the first item of the scripts menu with exactly this caption, or null; the pointer is
  // valid only until the list is built again.
  QAction *MenuItem(TformMain &main, const QString &caption) const;
  // The texts of the message boxes shown so far.
  QStringList Messages() const;

  // Requests collects what was asked and Replies holds the answers still to be given, taken from
  // the front.
  TMainWindowFixture FFixture;
  // Called with every question before it is answered.
  std::function<void(const TModalRequest &)> FOnQuestion;
};

// A failing QVERIFY in here makes Qt Test skip the test function, so no test starts with a
// half-prepared folder.
void ActiveScriptTest::init() {
  QVERIFY(FFixture.Prepare());
  // The shipped plug-ins share the scripts' folder and menus and would show their own dialogs.
  for (const QString &name : QDir(Plugins()).entryList(QDir::Files))
    QVERIFY(QFile::remove(Plugins() + name));
  // The callbacks capture local variables of the test that set them, so one left over would reach
  // into a finished function.
  FOnQuestion = nullptr;
  // Questions take the next prepared reply; message boxes without one are confirmed.
  SetModalAnswerer([this](const TModalRequest &request) -> std::optional<TModalReply> {
    // Recorded before anything else, so a request is in the list even while the callback for it is
    // still running.
    FFixture.Requests << request;
    // Runs before the replies are looked at: a reply that the callback prepends answers this very
    // question, ahead of those prepared earlier.
    if (FOnQuestion)
      FOnQuestion(request);
    if (!FFixture.Replies.isEmpty())
      return FFixture.Replies.takeFirst();
    // 1 is the OK button's number. Everything else, such as file, input, colour or print dialogs,
    // gets 2 and counts as cancelled unless the test prepares a reply.
    return TModalReply{request.Kind == TModalRequest::MessageBox ? 1 : 2};
  });
}

// Puts back the process-wide settings a test may have changed. This belongs here and not at the
// end of the tests, because a failing check leaves a test function at once.
void ActiveScriptTest::cleanup() {
  SetActiveScriptFault(nullptr);
  FFixture.Release();
  ExternalPrograms.clear();
  ProjectInfo = TProjectInfo();
}

// The file opened last becomes the active one, so doc.txt has to come second. The editor gives its
// line feed back as CR LF, which is why the expected texts read "Hello world\r\nline2".
std::unique_ptr<TformMain> ActiveScriptTest::MainWithDocuments() {
  auto main = std::make_unique<TformMain>();
  OpenWrittenFile(*main, FFixture.FilePath("my \"q\".txt"), "q");
  OpenWrittenFile(*main, FFixture.FilePath("doc.txt"), "Hello world\nline2");
  return main;
}

// The new file gets its menu item only when the list is rebuilt, so the lookup has to follow that.
// The caption is the file name without its extension, "t" for t.js, as long as no .dat file names
// the script otherwise. A failing check here ends only this helper; the calling test goes on and
// fails at its own checks.
void ActiveScriptTest::Run(TformMain &main, const QString &script, const QString &name) {
  QVERIFY(WriteBytes(Plugins() + name, script.toUtf8()));
  main.Plugins().DoCreatePluginsList();
  QAction *item = MenuItem(main, QFileInfo(name).completeBaseName());
  QVERIFY(item);
  item->trigger();
}

QAction *ActiveScriptTest::MenuItem(TformMain &main, const QString &caption) const {
  for (QAction *item : main.menuExtrasScripts->actions())
    if (item->text() == caption)
      return item;
  return nullptr;
}

// Leaves out the other kinds of request, so a file or input dialog shown by a script does not
// change the number of messages a test expects.
QStringList ActiveScriptTest::Messages() const {
  QStringList texts;
  for (const TModalRequest &request : FFixture.Requests)
    if (request.Kind == TModalRequest::MessageBox)
      texts << request.Text;
  return texts;
}

void ActiveScriptTest::missingEngineLibraryIsReported() {
  auto main = MainWithDocuments();
  // With a folder that does not exist the engine cannot be loaded, and the run has to end in one
  // message with the document untouched.
  SetScriptLibraryFolder(FFixture.FilePath("nowhere"));
  Run(*main, "document.text = 'ran';");
  // Set back before the first check: a failing check returns at once, and the wrong folder would
  // otherwise stay set for the tests that follow.
  SetScriptLibraryFolder(QString());
  QCOMPARE(Messages().size(), 1);
  QVERIFY2(Messages()[0].startsWith("Die Script-Komponente konnte nicht geladen werden, Scripte stehen nicht zur "
                                    "Verfügung.\r\n\r\n"),
           qPrintable(Messages()[0]));
  QCOMPARE(ActiveChild(*main)->srcEdit->Text(), QStringLiteral("Hello world\r\nline2"));
  // With the library in its place the same command runs the script.
  MenuItem(*main, "t")->trigger();
  // Still the one message of the failed attempt, so the second run added none.
  QCOMPARE(Messages().size(), 1);
  QCOMPARE(ActiveChild(*main)->srcEdit->Text(), QStringLiteral("ran"));
  main->close();
}

// Six files are written but five are listed: readme.txt is no script, while d.JS counts despite
// its upper-case extension. The list is in the order of the file names.
void ActiveScriptTest::listingNamesHintsAndCaptions() {
  TformMain &main = FFixture.Main();
  const QString language = main.multiLanguageSync->Language();
  for (const char *name : {"test.vb", "abcdefghijklm.js", "bcdefghijklmno.js", "readme.txt", "c.js", "d.JS"})
    QVERIFY(WriteBytes(Plugins() + name, ""));
  // A .dat file beside the script, with a section for the language in use, replaces the name and
  // the hint taken from the file name. The section is built from the window's current language so
  // that the test holds for whichever one is set.
  QVERIFY(WriteBytes(Plugins() + "c.dat", "[" + language.toUtf8() + "]\nName=Charlie\nHint=Charlie hint\n"));
  main.Plugins().DoCreatePluginsList();
  // Twice: the second listing replaces the first.
  main.Plugins().DoCreatePluginsList();

  const TScriptHost &host = main.Plugins().Scripts();
  QCOMPARE(host.FScriptCount, 5);
  const QStringList files{"abcdefghijklm.js", "bcdefghijklmno.js", "c.js", "d.JS", "test.vb"};
  const QStringList names{"abcdefghijklm", "bcdefghijklmno", "Charlie", "d", "test"};
  // 13 characters show whole on a button, 14 are cut to 10 and "...".
  const QStringList captions{"abcdefghijklm", "bcdefghijk...", "Charlie", "d", "test"};
  const QList<QAction *> menu = main.menuExtrasScripts->actions();
  const QList<QAction *> bar = main.barScripts->actions();
  const QList<QAction *> submenu = main.barExtrasPlugins->menu()->actions();
  QCOMPARE(menu.size(), 5);
  QCOMPARE(bar.size(), 5);
  // One more than the scripts, because a separator comes first; script i is therefore found at i +
  // 1 below.
  QCOMPARE(submenu.size(), 6);
  QVERIFY(submenu.first()->isSeparator());
  for (int i = 0; i < 5; ++i) {
    QCOMPARE(host.FScriptPaths[i], Plugins() + files[i]);
    // Only c.js at index 2 has a .dat file; the others get the standard hint with their name in
    // it.
    const QString hint = i == 2 ? QStringLiteral("Charlie hint") : QStringLiteral("Script '%1' laden").arg(names[i]);
    for (QAction *item : {menu[i], submenu[i + 1]}) {
      QCOMPARE(item->text(), names[i]);
      QCOMPARE(item->toolTip(), hint);
      // The tag of a listed item is its index in FScriptPaths, counted from 0, unlike the tag of
      // the numbered commands, which counts from 1.
      QCOMPARE(TformMain::ActionTag(item), i);
    }
    QCOMPARE(menu[i]->property("GroupIndex").toInt(), 2);
    QCOMPARE(bar[i]->text(), captions[i]);
    // The tooltip carries the whole name, since the button's own caption may be cut.
    QCOMPARE(bar[i]->toolTip(), names[i] + ": \r\n" + hint);
    QCOMPARE(TformMain::ActionTag(bar[i]), i);
    // No document is open.
    QVERIFY(!bar[i]->isEnabled());
  }
  main.close();
}

// The tag is used by the numbered rows alone. It counts scripts from 1, so 1 is a.js and 2 is
// b.js; 0 means no script, and 3 lies past the list of two. In both of those cases the text has to
// stay as it was.
void ActiveScriptTest::runsFromEveryStartingItem_data() {
  QTest::addColumn<QString>("place");
  QTest::addColumn<int>("tag");
  QTest::addColumn<QString>("expected");
  QTest::newRow("menu item") << "menu" << 0 << "second";
  QTest::newRow("toolbar button") << "bar" << 0 << "second";
  QTest::newRow("plug-in submenu") << "submenu" << 0 << "second";
  QTest::newRow("numbered command, tag 2") << "numbered" << 2 << "second";
  QTest::newRow("numbered command, tag 1") << "numbered" << 1 << "first";
  QTest::newRow("numbered command unbound") << "numbered" << 0 << "Hello world\r\nline2";
  QTest::newRow("numbered command past the list") << "numbered" << 3 << "Hello world\r\nline2";
}

void ActiveScriptTest::runsFromEveryStartingItem() {
  QFETCH(QString, place);
  QFETCH(int, tag);
  QFETCH(QString, expected);
  auto main = MainWithDocuments();
  QVERIFY(WriteBytes(Plugins() + "a.js", "document.text = 'first';"));
  QVERIFY(WriteBytes(Plugins() + "b.js", "document.text = 'second';"));
  main->Plugins().DoCreatePluginsList();
  // b.js is the second script: index 1 in the menu and on the toolbar, but 2 in the submenu, whose
  // first entry is the separator.
  QAction *item = nullptr;
  if (place == QLatin1String("menu"))
    item = main->menuExtrasScripts->actions().at(1);
  else if (place == QLatin1String("bar"))
    item = main->barScripts->actions().at(1);
  else if (place == QLatin1String("submenu"))
    item = main->barExtrasPlugins->menu()->actions().at(2);
  else {
    // A numbered command is a fixed action of the main window; its tag decides at the moment of
    // the trigger which script runs.
    item = main->actionScript4;
    TformMain::SetActionTag(item, tag);
  }
  QVERIFY(item->isEnabled());
  item->trigger();
  QCOMPARE(ActiveChild(*main)->srcEdit->Text(), expected);
  // Items are disabled while a script runs, so this shows that the run has ended and released
  // them, also where nothing was started.
  QVERIFY(item->isEnabled());
  QVERIFY(Messages().isEmpty());
  main->close();
}

// With the notes page in front, starting a script must leave the document's text alone.
void ActiveScriptTest::notesPageRunsNothing() {
  auto main = MainWithDocuments();
  TformChild *child = ActiveChild(*main);
  child->advTabSet->setCurrentIndex(1);
  // Makes sure the notes really show; otherwise the unchanged text below would prove nothing about
  // them.
  QVERIFY(child->NotesShown());
  Run(*main, "document.text = 'changed';");
  QCOMPARE(child->srcEdit->Text(), QStringLiteral("Hello world\r\nline2"));
  main->close();
}

void ActiveScriptTest::scriptFileReadAsUtf8OrWindows1252_data() {
  QTest::addColumn<QByteArray>("bytes");
  // Both rows spell the same two characters. In UTF-8 they are C3 A4 and E2 82 AC; in Windows-1252
  // they are E4 and 80. E4 would open a three-byte sequence in UTF-8, but after 80 comes the quote
  // character, so the second file is not valid UTF-8 and has to be read as Windows-1252.
  QTest::newRow("UTF-8") << QByteArray("document.text = '\xc3\xa4\xe2\x82\xac';");
  QTest::newRow("Windows-1252") << QByteArray("document.text = '\xe4\x80';");
}

void ActiveScriptTest::scriptFileReadAsUtf8OrWindows1252() {
  QFETCH(QByteArray, bytes);
  auto main = MainWithDocuments();
  // Written as raw bytes and not through Run, which would encode the script as UTF-8 and lose the
  // difference between the rows.
  QVERIFY(WriteBytes(Plugins() + "t.js", bytes));
  main->Plugins().DoCreatePluginsList();
  main->menuExtrasScripts->actions().first()->trigger();
  QCOMPARE(ActiveChild(*main)->srcEdit->Text(), QStringLiteral("ä€"));
  main->close();
}

void ActiveScriptTest::errorsShowTheirLineAndKeepChanges_data() {
  QTest::addColumn<QString>("fixture");
  QTest::addColumn<QString>("failingMember");
  QTest::addColumn<QString>("message");
  QTest::addColumn<QString>("text");
  const QString start = QStringLiteral("Das Script konnte nicht ausgeführt werden.\r\n\r\nFehlermeldung des Scriptes:\r\n");
  QTest::newRow("run-time error on line 3")
      << "error_line3.js" << "" << start + "Line: 3\r\nReferenceError: noSuchFunction is not defined"
      << "before the error";
  // Here the write to seltext itself throws, so the document keeps its first text, and the C++
  // exception shows up as a script error with the line of the call.
  QTest::newRow("member failing on line 5")
      << "upper_first_word.js" << "seltext" << start + "Line: 5\r\nError: disk gone" << "Hello world\r\nline2";
}

void ActiveScriptTest::errorsShowTheirLineAndKeepChanges() {
  QFETCH(QString, fixture);
  QFETCH(QString, failingMember);
  QFETCH(QString, message);
  QFETCH(QString, text);
  auto main = MainWithDocuments();
  // The hook is given the name of the member in use. It captures the row's values by reference, so
  // it must not outlive this function; cleanup removes it.
  SetActiveScriptFault([&](const char *member) {
    if (failingMember == QLatin1String(member))
      throw std::runtime_error("disk gone");
  });
  QVERIFY(QFile::copy(QStringLiteral(HV_TEST_FIXTURES "/scripts/") + fixture, Plugins() + fixture));
  main->Plugins().DoCreatePluginsList();
  main->menuExtrasScripts->actions().first()->trigger();
  QCOMPARE(Messages(), QStringList{message});
  QCOMPARE(FFixture.Requests.first().Caption, QStringLiteral("Warnung"));
  QCOMPARE(FFixture.Requests.first().Flags, MB_OK | MB_ICONWARNING);
  QCOMPARE(ActiveChild(*main)->srcEdit->Text(), text);
  // After the message the error has been cleared from the control, so the next run does not start
  // with an old one.
  QCOMPARE(main->Plugins().Scripts().FScriptControl->Error().Line(), 0);
  main->close();
}

// A script in the unsupported language is listed and can be started, but ends in a warning. The
// control has to stay usable for the JavaScript file started next.
void ActiveScriptTest::vbScriptWarnsAndJScriptRunsAfter() {
  auto main = MainWithDocuments();
  QVERIFY(QFile::copy(QStringLiteral(HV_TEST_FIXTURES "/scripts/hello.vb"), Plugins() + "hello.vb"));
  QVERIFY(QFile::copy(QStringLiteral(HV_TEST_FIXTURES "/scripts/upper_first_word.js"), Plugins() + "upper.js"));
  main->Plugins().DoCreatePluginsList();
  MenuItem(*main, "hello")->trigger();
  QCOMPARE(Messages(), QStringList{"Das Script konnte nicht ausgeführt werden.\r\n"
                                   "VBScript wird auf diesem System nicht unterstützt."});
  // The path is set even though the script could not run.
  QCOMPARE(main->Plugins().Scripts().FScriptFile, Plugins() + "hello.vb");
  MenuItem(*main, "upper")->trigger();
  // The count has not grown, so the second script ran without a message.
  QCOMPARE(Messages().size(), 1);
  QCOMPARE(ActiveChild(*main)->srcEdit->Text(), QStringLiteral("HELLO world\r\nline2"));
  main->close();
}

void ActiveScriptTest::noRunWhileOneRuns() {
  auto main = MainWithDocuments();
  QVERIFY(WriteBytes(Plugins() + "other.js", "document.text = 'other ran';"));
  // showMessage asks through the answerer, which lets the callback act in the middle of the run.
  // The write after it shows whether the script went on, and how often.
  QVERIFY(WriteBytes(Plugins() + "t.js", "showMessage('waiting');\r\ndocument.seltext = 'once ';"));
  main->Plugins().DoCreatePluginsList();
  QAction *item = MenuItem(*main, "t");
  // Starts as true so that the check below also fails when the callback was never reached.
  bool itemEnabledMeanwhile = true;
  // While the script's message shows, the user starts scripts again.
  FOnQuestion = [&](const TModalRequest &request) {
    if (request.Text != QLatin1String("waiting"))
      return;
    itemEnabledMeanwhile = item->isEnabled();
    // Three ways to start a script during the run. The list holds other.js, then t.js: the menu
    // item and the numbered command with tag 1 stand for other.js, and toolbar index 1 is the
    // running script itself.
    MenuItem(*main, "other")->trigger();
    main->barScripts->actions().at(1)->trigger();
    TformMain::SetActionTag(main->actionScript0, 1);
    main->actionScript0->trigger();
  };
  item->trigger();
  QVERIFY(!itemEnabledMeanwhile);
  QVERIFY(item->isEnabled());
  // "once " appears a single time in front of the text: neither a second run of t.js nor other.js
  // changed the document.
  QCOMPARE(ActiveChild(*main)->srcEdit->Text(), QStringLiteral("once Hello world\r\nline2"));
  QCOMPARE(Messages(), QStringList{"waiting"});
  main->close();
}

void ActiveScriptTest::longRunStopsFromItsWindow_data() {
  QTest::addColumn<QString>("how");
  // The first row replies for the window without showing it; the other two let it open and work it
  // like a user would.
  QTest::newRow("answered") << "answered";
  QTest::newRow("Abbrechen clicked") << "click";
  QTest::newRow("Esc pressed") << "esc";
}

void ActiveScriptTest::longRunStopsFromItsWindow() {
  QFETCH(QString, how);
  auto main = MainWithDocuments();
  QStringList asked;
  QElapsedTimer clock;
  qint64 askedAfter = -1;
  // Takes the place of init's answerer, so questions are noted in `asked` and not in
  // FFixture.Requests. It notes the class of whatever dialog comes up, so the later comparison
  // also rules out a second one.
  SetModalAnswerer([&](const TModalRequest &request) -> std::optional<TModalReply> {
    asked << request.DialogClass;
    if (request.DialogClass == QLatin1String("formScriptRunning")) {
      askedAfter = clock.elapsed();
      // 2 stops the script. Returning no reply at all lets the real window run its own event loop.
      if (how == QLatin1String("answered"))
        return TModalReply{2};
      // The window itself runs; the user stops it.
      return std::nullopt;
    }
    return TModalReply{1};
  });
  // Run does not return before the script has ended, so the user's click must come from a timer,
  // which the window's event loop keeps serving.
  QTimer user;
  QString caption;
  connect(&user, &QTimer::timeout, [&] {
    // The timer also fires while no window is open or another one is active; those ticks do
    // nothing.
    QWidget *window = QApplication::activeModalWidget();
    if (!window || window->objectName() != QLatin1String("formScriptRunning"))
      return;
    caption = window->findChild<QPushButton *>("buttonCancel")->text();
    if (how == QLatin1String("click"))
      QTest::mouseClick(window->findChild<QPushButton *>("buttonCancel"), Qt::LeftButton);
    else
      QTest::keyClick(window, Qt::Key_Escape);
  });
  user.start(50);
  TformChild *child = ActiveChild(*main);
  // Stopping must hold every time, wherever in the loop the stop lands.
  for (int i = 0; i < 3; ++i) {
    asked.clear();
    caption.clear();
    // -1 means not asked, which the lower limit below rejects.
    askedAfter = -1;
    // Started before Run, so the measured time also holds writing and listing the script. It can
    // only come out longer than the delay itself; the 50 ms taken off below leave room for inexact
    // timers.
    clock.start();
    // The endless loop stands between two writes: the first has to stay, and the last must not be
    // reached.
    Run(*main, "document.text = 'changed';\r\nvar n = 0;\r\nwhile (true) { n++; }\r\ndocument.text = 'never';");
    QCOMPARE(asked, QStringList{"formScriptRunning"});
    QVERIFY2(askedAfter >= TScriptControl::kCancelDelayMs - 50, qPrintable(QString::number(askedAfter)));
    if (how != QLatin1String("answered"))
      QCOMPARE(caption, QStringLiteral("&Abbrechen"));
    // Stopping is the user's choice: no error message; what the script changed stays, as one undo step.
    QVERIFY(Messages().isEmpty());
    QCOMPARE(child->srcEdit->Text(), QStringLiteral("changed"));
    QVERIFY(!main->Plugins().Scripts().FScriptControl->Running());
    // Tells a stop by the user apart from an end at the memory ceiling, which has its own value.
    QCOMPARE(main->Plugins().Scripts().FScriptControl->LastEnd(), TScriptEnd::Cancelled);
    QVERIFY(MenuItem(*main, "t")->isEnabled());
    // One undo step brings back the starting text, which is also what the next round of the loop
    // starts from.
    child->srcEdit->Undo();
    QCOMPARE(child->srcEdit->Text(), QStringLiteral("Hello world\r\nline2"));
  }
  user.stop();
  // The editor still works, and so does the next script.
  child->srcEdit->SelectAll();
  child->srcEdit->SetSelText(QStringLiteral("typed"));
  QCOMPARE(child->srcEdit->Text(), QStringLiteral("typed"));
  // Another file name, since t.js with its endless loop is still in the folder and listed.
  Run(*main, "document.text = 'next';", QStringLiteral("u.js"));
  QCOMPARE(child->srcEdit->Text(), QStringLiteral("next"));
  main->close();
}

void ActiveScriptTest::growingScriptStopsAtTheMemoryCeiling() {
  auto main = MainWithDocuments();
  TScriptControl *control = main->Plugins().Scripts().FScriptControl;
  QVERIFY(control);
  // 16 << 20 is 16777216 bytes, the 16 MB the message names.
  control->SetMemoryCeiling(16 << 20);
  // The running window is told to let the script go on.
  FOnQuestion = [this](const TModalRequest &request) {
    if (request.DialogClass == QLatin1String("formScriptRunning"))
      FFixture.Replies.prepend(TModalReply{1});
  };
  // Each turn appends 10 × 100 = 1000 characters, so the loop ends only when the memory runs out.
  Run(*main, "document.text = 'changed';\r\nvar s = '';\r\nwhile (true) s += 'abcdefghij'.repeat(100);");
  QCOMPARE(Messages(), QStringList{"Das Script wurde beendet, weil es mehr als 16 MB Speicher brauchte.\r\n"
                                   "Was es bis dahin am Dokument geändert hat, bleibt erhalten."});
  QCOMPARE(control->LastEnd(), TScriptEnd::MemoryCeiling);
  QCOMPARE(ActiveChild(*main)->srcEdit->Text(), QStringLiteral("changed"));
  ActiveChild(*main)->srcEdit->Undo();
  QCOMPARE(ActiveChild(*main)->srcEdit->Text(), QStringLiteral("Hello world\r\nline2"));
  // What the script built is gone with its engine; the next script runs.
  Run(*main, "document.text = typeof s;", QStringLiteral("u.js"));
  QCOMPARE(ActiveChild(*main)->srcEdit->Text(), QStringLiteral("undefined"));
  main->close();
}

// Each script ends by showing a value, and that message is compared. The rows also fix how names
// are found: members of application, document and search work without their object in front, and
// upper and lower case make no difference, as in search.OPTWHOLEWORDS.
void ActiveScriptTest::members_data() {
  QTest::addColumn<QString>("script");
  QTest::addColumn<QString>("expected");
  // %dir% is the documents' folder, %plugins% the scripts' folder.
  QTest::newRow("fileCount is a number") << "showMessage(typeof fileCount() + ' ' + fileCount())" << "number 2";
  QTest::newRow("filename") << "showMessage(document.filename)" << "%dir%/doc.txt";
  QTest::newRow("filename of a modified document") << "text = 'x'; showMessage(filename)" << "%dir%/doc.txt *";
  QTest::newRow("selstart then sellength") << "selstart = 0; sellength = 5; showMessage(seltext)" << "Hello";
  // A negative length selects backwards: from 5 by -2 gives positions 3 to 5, so seltext is "lo"
  // and selstart moves to 3.
  QTest::newRow("negative sellength") << "selstart = 5; sellength = -2; showMessage(seltext + selstart)" << "lo3";
  QTest::newRow("line breaks count two") << "gotoline(2); showMessage(selstart)" << "13";
  QTest::newRow("text joins lines with CR LF") << "showMessage(text == 'Hello world\\r\\nline2')" << "true";
  // 11 characters, 2 for the line break and 5 for "line2" make 18.
  QTest::newRow("selall") << "selall(); showMessage(sellength)" << "18";
  QTest::newRow("optUnGreedy stays true") << "optUnGreedy = false; showMessage(search.optUnGreedy)" << "true";
  QTest::newRow("options take any non-zero value")
      << "optRegEx = 5; optWholeWords = 0; showMessage(optRegEx + ' ' + search.OPTWHOLEWORDS)" << "true false";
  QTest::newRow("optInSelection selects the scope") << "optInSelection = true; showMessage(optInSelection)" << "true";
  QTest::newRow("browsers and programs are one list")
      << "showMessage(browsers() == programs() ? browsers() : 'differ')"
      << "\"/usr/bin/alpha=Alpha\",\"/opt/b c/beta=Beta\",";
  // An entry with blanks or quotes is put in quotes and its own quotes are doubled; the plain path
  // after the comma stays bare.
  QTest::newRow("files quotes blanks and quotes") << "showMessage(files())" << "\"%dir%/my \"\"q\"\".txt\",%dir%/doc.txt";
  QTest::newRow("filesModified") << "seltext = 'x'; showMessage(filesModified())" << "%dir%/doc.txt";
  // Two files are open beforehand, so the new one makes three and is active at once.
  QTest::newRow("createDocument") << "showMessage(createDocument() + ' ' + fileCount() + ' ' + filename)"
                                  << "true 3 Unbenannt [1]";
  QTest::newRow("openDocument") << "openDocument('%dir%/third.txt'); openDocument(''); showMessage(filename)"
                                << "%dir%/third.txt";
  // The name comes without the " *" that a modified document shows, so saving has cleared that
  // state.
  QTest::newRow("save") << "text = 'saved'; save('%dir%/doc.txt'); showMessage(filename)" << "%dir%/doc.txt";
  QTest::newRow("editSelText numbers the selection actions")
      << "selstart = 0; sellength = 5; editSelText(1); showMessage(text)" << "HELLO world\r\nline2";
  QTest::newRow("editSelText takes a text number")
      << "selall(); editSelText('2'); showMessage(text)" << "hello world\r\nline2";
  // A number without an action leaves the text alone and raises no error.
  QTest::newRow("editSelText past the table") << "selall(); editSelText(14); showMessage(text)" << "Hello world\r\nline2";
  QTest::newRow("editorName and scriptFile") << "showMessage(editorName + '|' + application.scriptfile)"
                                             << "Halvetra - Morvanti|%plugins%t.js";
  QTest::newRow("the document property is the document object")
      << "application.document.Text = 'via application'; showMessage(text)" << "via application";
  QTest::newRow("no project") << "showMessage('[' + projectDirectory + filesProject() + ']')" << "[]";
  QTest::newRow("handle") << "showMessage(handle != 0 && handle == application.Handle)" << "true";
  // The dialog's caption doubles as a signal to the test's callback: "answer" gets a typed text,
  // while "cancel" falls through to the default reply and returns the script's own default.
  QTest::newRow("inputDlg answered") << "showMessage(inputDlg('answer', 'prompt', 'default'))" << "typed";
  QTest::newRow("inputDlg cancelled") << "showMessage(inputDlg('cancel', 'prompt', 'default'))" << "default";
  QTest::newRow("colorDlg chosen") << "showMessage('[' + colorDlg() + ']')" << "[#0A0B0C]";
  QTest::newRow("colorDlg cancelled") << "showMessage('[' + colorDlg() + ']')" << "[]";
}

void ActiveScriptTest::members() {
  QFETCH(QString, script);
  QFETCH(QString, expected);
  auto main = MainWithDocuments();
  // The fields of an entry are split by the separator text: the name first, then the path.
  // browsers() gives them back as path=name; the third field, "-x" for Beta, does not appear
  // there.
  ExternalPrograms = QStringList{"Alpha$~separator~$/usr/bin/alpha$~separator~$$~separator~$",
                                 "Beta$~separator~$/opt/b c/beta$~separator~$-x$~separator~$"};
  QVERIFY(WriteBytes(FFixture.FilePath("third.txt"), "third"));
  // Both colour rows run the same script, so only the row's name tells whether a colour is to be
  // chosen.
  const bool chooseColor = QString(QTest::currentDataTag()) == QLatin1String("colorDlg chosen");
  FOnQuestion = [this, chooseColor](const TModalRequest &request) {
    if (request.Kind == TModalRequest::Input && request.Caption == QLatin1String("answer"))
      FFixture.Replies.prepend(TModalReply{1, {}, 1, QStringLiteral("typed")});
    // The request carries the real colour window. Its hex field is filled in before the reply of 1
    // accepts it, so the script gets the colour through the window's own code.
    if (auto *chooser = qobject_cast<TformColor *>(request.Dialog); chooser && chooseColor) {
      chooser->editHex->setText(QStringLiteral("#0A0B0C"));
      FFixture.Replies.prepend(TModalReply{1});
    }
  };
  Run(*main, QString(script).replace("%dir%", Dir()));
  // value() returns an empty text for an index out of range, so a script that showed no message
  // fails the comparison instead of crashing the test.
  QCOMPARE(Messages().value(Messages().size() - 1),
           QString(expected).replace("%dir%", Dir()).replace("%plugins%", Plugins()));
  main->close();
}

// The style is made of the Windows message box bits, and the pressed button comes back as its
// number: 6 is Yes, 7 is No, 2 is Cancel and 1 is OK.
void ActiveScriptTest::messageDlgPassesTheStyle_data() {
  QTest::addColumn<int>("btnType");
  QTest::addColumn<int>("pressed");
  QTest::addColumn<int>("flags");
  QTest::newRow("yes and no, yes") << 4 << 6 << int(MB_YESNO);
  QTest::newRow("yes and no, no") << 4 << 7 << int(MB_YESNO);
  // 0x124 is 0x100 for the second default button, 0x20 for the question icon and 4 for Yes and No.
  QTest::newRow("question, second default") << 0x124 << 6 << int(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
  // 0x2034 keeps 0x30, the warning icon, and 4, the buttons; 0x2000 is dropped.
  QTest::newRow("unknown bits dropped") << 0x2034 << 7 << int(MB_YESNO | MB_ICONWARNING);
  QTest::newRow("unknown buttons become OK") << 9 << 1 << int(MB_OK);
  // 0x51 keeps 1 for OK and Cancel; 0x50 names no icon and is dropped.
  QTest::newRow("unknown icon dropped") << 0x51 << 2 << int(MB_OKCANCEL);
}

void ActiveScriptTest::messageDlgPassesTheStyle() {
  QFETCH(int, btnType);
  QFETCH(int, pressed);
  QFETCH(int, flags);
  auto main = MainWithDocuments();
  FFixture.Replies = {TModalReply{pressed}};
  // The text is passed as a number on purpose: it has to reach the box as "42".
  Run(*main, QStringLiteral("document.text = String(messageDlg(%1, 42));").arg(btnType));
  QCOMPARE(FFixture.Requests.size(), 1);
  QCOMPARE(FFixture.Requests.first().Text, QStringLiteral("42"));
  QCOMPARE(FFixture.Requests.first().Caption, QStringLiteral("Halvetra - Morvanti"));
  QCOMPARE(FFixture.Requests.first().Flags, flags);
  // The script writes the return value into the document, so this follows the pressed button all
  // the way back into the script.
  QCOMPARE(ActiveChild(*main)->srcEdit->Text(), QString::number(pressed));
  main->close();
}

void ActiveScriptTest::writesAreOneUndoStep_data() {
  QTest::addColumn<QString>("script");
  QTest::addColumn<QString>("expected");
  QTest::newRow("text") << "text = 'a\\r\\nb\\r\\nc';" << "a\r\nb\r\nc";
  QTest::newRow("Document.Text") << "Document.Text = 'x';" << "x";
  // Position 6 is just after "Hello ", so five characters select "world". The replacement spans
  // two lines and still has to be undone in one step.
  QTest::newRow("seltext over a selection") << "selstart = 6; sellength = 5; seltext = 'there\\r\\nnew';"
                                            << "Hello there\r\nnew\r\nline2";
  QTest::newRow("seltext at the caret") << "selstart = 0; document.SelText = '> ';" << "> Hello world\r\nline2";
}

void ActiveScriptTest::writesAreOneUndoStep() {
  QFETCH(QString, script);
  QFETCH(QString, expected);
  auto main = MainWithDocuments();
  Run(*main, script);
  TCustomSrcEdit *editor = ActiveChild(*main)->GetActiveEditor();
  QCOMPARE(editor->Text(), expected);
  // A single call: had the write been split into several steps, part of it would still be there.
  editor->Undo();
  QCOMPARE(editor->Text(), QStringLiteral("Hello world\r\nline2"));
  main->close();
}

void ActiveScriptTest::withoutDocumentMembersDoNothing() {
  TformMain &main = FFixture.Main();
  OpenWrittenFile(main, FFixture.FilePath("doc.txt"), "kept");
  // The script closes the document it was started on and goes on running. Its writes then have no
  // target, and its reads have to give empty values without raising an error, or the final message
  // would not come.
  Run(main, "close();\r\n"
            "text = 'x'; seltext = 'y'; selstart = 3; gotoline(2); selall(); editSelText(1);\r\n"
            "showMessage(fileCount() + '[' + text + '|' + seltext + '|' + filename + '|' + selstart + '|' + openDlg() + ']');");
  // In order: no open file, empty text, seltext and filename, 0 for selstart and nothing from
  // openDlg.
  QCOMPARE(Messages(), QStringList{"0[|||0|]"});
  QCOMPARE(ReadBytes(FFixture.FilePath("doc.txt")), QByteArray("kept"));
  main.close();
}

// The path is relative to the folder of the active document, also when the chosen file lies above
// it.
void ActiveScriptTest::openDlgGivesARelativePath_data() {
  QTest::addColumn<QString>("chosen");
  QTest::addColumn<QString>("expected");
  QTest::newRow("sub-folder") << "%dir%/img/pic.png" << "img/pic.png";
  QTest::newRow("same folder") << "%dir%/doc.txt" << "doc.txt";
  QTest::newRow("above the folder") << "%up%/other.txt" << "../other.txt";
  QTest::newRow("cancelled") << "" << "";
}

void ActiveScriptTest::openDlgGivesARelativePath() {
  QFETCH(QString, chosen);
  QFETCH(QString, expected);
  auto main = MainWithDocuments();
  main->FFilterIndex = 3;
  const QString up = QFileInfo(Dir()).absolutePath();
  chosen.replace("%dir%", Dir()).replace("%up%", up);
  // The reply chooses filter 4 while the main window is set to 3, so the last check can tell
  // whether the script's dialog wrote its choice back.
  FFixture.Replies = {chosen.isEmpty() ? TModalReply{2} : TModalReply{1, {chosen}, 4}};
  Run(*main, "document.text = '[' + openDlg() + ']';");
  QCOMPARE(FFixture.Requests.first().Kind, TModalRequest::OpenFile);
  // The dialog opens in the active document's folder with no file name filled in.
  QCOMPARE(FFixture.Requests.first().Directory, Dir());
  QCOMPARE(FFixture.Requests.first().FileName, QString());
  QCOMPARE(FFixture.Requests.first().FilterIndex, 3);
  QCOMPARE(ActiveChild(*main)->srcEdit->Text(), "[" + expected + "]");
  // The script's dialog leaves the main window's filter index alone.
  QCOMPARE(main->FFilterIndex, 3);
  main->close();
}

void ActiveScriptTest::projectFilesSkipDataExcludedAndLinks() {
  const QString files = Dir() + "/site/";
  QVERIFY(QDir().mkpath(files + "sub"));
  QVERIFY(QDir().mkpath(files + "Old"));
  for (const char *name : {"index.html", "b.DAT", "p.hvp", "sub/c.css", "Old/d.js", "sub/e.dat"})
    QVERIFY(WriteBytes(files + name, "x"));
  // A link back up the tree and a link to a file.
  QVERIFY(QFile::link(files, files + "sub/loop"));
  QVERIFY(QFile::link(files + "index.html", files + "sub/linked.html"));
  const QStringList expected{"/elsewhere/Extra.txt", files + "index.html", files + "sub/c.css",
                             files + "sub/linked.html"};
  // Excluded folders are given in lower case with a slash at the end and still match "Old". The
  // .dat files are left out in either case, and so is p.hvp; the file from outside the tree is
  // included.
  QCOMPARE(CollectProjectFiles(files, {(files + "old/").toLower()}, {"/elsewhere/Extra.txt"}), expected);

  // The same data as a project in the global state, which the script members read; cleanup resets
  // it.
  ProjectInfo.Open = true;
  ProjectInfo.FilesDir = files;
  ProjectInfo.ExcludedSubDirs = {(files + "old/").toLower()};
  ProjectInfo.Files = {"/elsewhere/Extra.txt"};
  auto main = MainWithDocuments();
  Run(*main, "showMessage(projectDirectory); showMessage(filesProject());");
  // The list arrives in the script as one text in comma notation, so it is compared with the same
  // files joined that way.
  QCOMPARE(Messages(), (QStringList{files, CommaText(expected)}));
  main->close();
}

void ActiveScriptTest::searchFillsTheBoxAndSearchesOpenFiles() {
  TformMain &main = FFixture.Main();
  OpenWrittenFile(main, FFixture.FilePath("one.txt"), "a\nb and a\nb");
  OpenWrittenFile(main, FFixture.FilePath("two.txt"), "xa\nb");
  OpenWrittenFile(main, FFixture.FilePath("none.txt"), "nothing");
  // The scope 6 stands for the open files, as the radio button checked below shows.
  Run(main, "showMessage(search.search('a\\r\\nb', 6, '') + ' ' + Search.Next(false) + ' ' + previous(true));");
  // The box has a single line, so a line break in the search text is shown as a placeholder.
  QCOMPARE(main.Search().comboBoxSearch->currentText(), QStringLiteral("a$line_break$b"));
  QVERIFY(main.Search().radioButtonOpen->isChecked());
  // none.txt has no hit and gets no entry. one.txt holds "a", line break, "b" at its start and
  // again at its end, two hits; in two.txt it follows the "x", one hit.
  QCOMPARE(main.Search().searchResults->FileCount(), 2);
  QCOMPARE(main.Search().searchResults->ResultCount(main.Search().searchResults->IndexOfFile(FFixture.FilePath("one.txt"))), 2);
  QCOMPARE(main.Search().searchResults->ResultCount(main.Search().searchResults->IndexOfFile(FFixture.FilePath("two.txt"))), 1);
  QCOMPARE(Messages().value(Messages().size() - 1), QStringLiteral("true true true"));
  main.close();
}

void ActiveScriptTest::printAndFolderMembersReachTheMainWindow() {
  auto main = MainWithDocuments();
  main->Explorer().listViewExplorerLeft->SetRoot(Dir());
  main->Explorer().FActiveExplorerList = main->Explorer().listViewExplorerLeft;
  // Puts another page in front first, so that the switch to the code browser at the end can be
  // seen.
  main->pageControlInfos->setCurrentWidget(main->Projects().pageProject);
  int printDialogs = 0;
  // Only counts; the default reply of 2 then cancels the print dialog, so the test does not start
  // a print job.
  FOnQuestion = [&](const TModalRequest &request) {
    if (qobject_cast<QPrintDialog *>(request.Dialog))
      ++printDialogs;
  };
  Run(*main, "showMessage(currentDirectory); print(); printCodeBrowser();");
  QCOMPARE(Messages().value(0), Dir());
  QVERIFY(printDialogs >= 1);
  QCOMPARE(main->pageControlInfos->currentWidget(), main->pageCodeBrowser);
  main->close();
}

QTEST_MAIN(ActiveScriptTest)
#include "ActiveScript_test.moc"
