// Tests of the plug-in host: listing, running every interface kind, the older interface's requests, the manager.
#include "documents/DocumentTestSupport.h"
#include "app/uMain.h"
#include "tools/PluginsController.h"
#include "documents/uChild.h"
#include "app/uMainChildren.h"
#include "editor/SrcEdit.h"
#include "platform/ini/MemIniFile.h"
#include "platform/text/CommaText.h"
#include "platform/ui/ModalRunner.h"
#include "services/hvMultiLanguageSync.h"
#include "support/SanitizedBounds.h"
#include "services/uMainLists.h"
#include "services/uPaths.h"
#include "services/uSettingsIni.h"
#include "services/uSettingsTable.h"
#include "tools/uPluginHost.h"
#include "tools/uPlugins.h"
#include "workspace/ShellCtrls.h"
#include "workspace/uProjectInfo.h"
#include "support/MainWindowFixture.h"

#include <QComboBox>
#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

#include <functional>
#include <memory>

using TMainCheck = std::function<void(TformMain &, TformChild &)>;
// Lets a check function travel through a QTest data table: addColumn and QFETCH need a type that
// Qt's meta-type system knows, and olderRequests_data stores one such callable in each row.
Q_DECLARE_METATYPE(TMainCheck)

class PluginHostTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init();
  void cleanup();
  void listingSortsAndDescribes();
  void emptyFolderLeavesOnlyTheSeparator();
  void resultApplied_data();
  void resultApplied();
  void textArrivesAsUtf8WithByteOffsets_data();
  void textArrivesAsUtf8WithByteOffsets();
  void givenTextReturnedIsCopiedWhileValid_data();
  void givenTextReturnedIsCopiedWhileValid();
  void exceptionsAreReported_data();
  void exceptionsAreReported();
  void notesPageRunsNothing();
  void numberedActionsRunByTag_data();
  void numberedActionsRunByTag();
  void versionTwoQuestionsAreAnswered();
  void neverEndingQuestionsLeaveTheDocument();
  void runsRepeatedlyAndAfterOthers();
  void olderRequests_data();
  void olderRequests();
  void olderRepliesLiveUntilTheRunEnds();
  void manyCallbacksKeepMemoryBounded();
  void projectFilesFolder_data();
  void projectFilesFolder();
  void managerCancelMovesNothing();
  void managerMovesChangedFilesOnce();
  void managerAllMarkActivatesEverything();
  void managerAsksBeforeReplacing();

private:
  // The trailing slash is part of the contract: callers append file names directly, and the folder
  // a library gets as an answer is compared with this string whole.
  QString PluginFolder() const { return UserDataPath(QStringLiteral("plugins/")); }
  void Install(const QString &kind, const QString &name, const QString &folder = QString());
  QStringList Log() const;
  // A main window with one document holding `text` (LF breaks in the file).
  TformChild *OpenDocument(TformMain &main, const QByteArray &text, const QString &name = QStringLiteral("doc.txt"));
  void Env(const char *name, const QByteArray &value) { qputenv(name, value); }

  TMainWindowFixture FFixture;
  QString FLog;
};

// Prepare comes first because the plug-in folder and the log path used below belong to the
// prepared fixture.
void PluginHostTest::init() {
  QVERIFY(FFixture.Prepare());
  // The shipped plug-ins would show their dialogs; these tests list only their own libraries.
  for (const QString &name : QDir(PluginFolder()).entryList(QDir::Files))
    QVERIFY(QFile::remove(PluginFolder() + name));
  FLog = FFixture.FilePath("plugin.log");
  qputenv("HV_PLUGIN_LOG", FLog.toLocal8Bit());
  // The environment belongs to the process and outlives a test, so values set for an earlier test
  // or data row are dropped here. A test therefore sets just the variables it needs.
  for (const char *name : {"HV_PLUGIN_RESULT", "HV_PLUGIN_TYPE", "HV_PLUGIN_QUESTIONS", "HV_PLUGIN_REQUESTS",
                           "HV_PLUGIN_REPEAT"})
    qunsetenv(name);
  // Changed documents are closed without saving.
  SetModalAnswerer([](const TModalRequest &) -> std::optional<TModalReply> { return TModalReply{7}; });
}

// QTest calls this after a failed test too, so the ExternalPrograms entries set by
// olderRepliesLiveUntilTheRunEnds cannot reach the next test.
void PluginHostTest::cleanup() {
  FFixture.Release();
  ExternalPrograms.clear();
}

// Copies the test library called `kind` to the file `name`, so one library can stand in the list
// several times. An empty folder means the plug-in folder; a folder that is passed in must end
// with a slash.
void PluginHostTest::Install(const QString &kind, const QString &name, const QString &folder) {
  const QString target = (folder.isEmpty() ? PluginFolder() : folder) + name;
  // QFile::copy refuses to overwrite, so a file already there has to go first. The result is
  // ignored because usually there is none.
  QFile::remove(target);
  QVERIFY(QFile::copy(QStringLiteral(HV_TEST_PLUGIN_DIR "/") + kind + QStringLiteral(".so"), target));
}

// Reads the file anew on each call, so it shows what was logged up to that moment. A log that does
// not exist gives an empty list, which tests take as the sign that no library ran.
QStringList PluginHostTest::Log() const {
  QFile file(FLog);
  if (!file.open(QIODevice::ReadOnly))
    return {};
  return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

TformChild *PluginHostTest::OpenDocument(TformMain &main, const QByteArray &text, const QString &name) {
  return OpenWrittenFile(main, FFixture.FilePath(name), text);
}

void PluginHostTest::listingSortsAndDescribes() {
  TformMain &main = FFixture.Main();
  const QString language = main.multiLanguageSync->Language();
  // The files are installed out of order, so the sorted paths expected below cannot come from the
  // order of creation. The name d.SO shows that the extension is matched without regard to case.
  Install("v1", "b.so");
  Install("v1", "a.so");
  Install("v1", "c.so");
  Install("v1", "d.SO");
  // A description counts only in the section of the current language. b.dat has that section and
  // supplies caption and hint; c.dat has only [zz], so c falls back to its file name and the
  // standard hint.
  WriteBytes(PluginFolder() + "b.dat", "[" + language.toUtf8() + "]\nName=Bravo\nHint=Bravo hint\n");
  WriteBytes(PluginFolder() + "c.dat", "[zz]\nName=Other language\n");
  WriteBytes(PluginFolder() + "readme.txt", "not a plug-in");
  QImage picture(16, 16, QImage::Format_ARGB32);
  picture.fill(Qt::red);
  // The format is named because QImage would otherwise choose it from the suffix ico.
  QVERIFY(picture.save(PluginFolder() + "a.ico", "PNG"));

  main.Plugins().DoCreatePluginsList();
  // Twice: the second listing replaces the first.
  main.Plugins().DoCreatePluginsList();
  QCOMPARE(main.Plugins().FPluginCount, 4);
  QCOMPARE(main.Plugins().FPluginPaths, (QStringList{PluginFolder() + "a.so", PluginFolder() + "b.so", PluginFolder() + "c.so",
                                           PluginFolder() + "d.SO"}));
  const QList<QAction *> extras = main.menuExtras->actions();
  // The menu has 14 entries of its own. The four plug-ins take the places 10 to 13, so the
  // separator and the programs submenu that follow them are found at 14 and 15.
  QCOMPARE(extras.size(), 14 + 4);
  const QStringList captions{"a", "Bravo", "c", "d"};
  const QStringList hints{"Plugin 'a' laden", "Bravo hint", "Plugin 'c' laden", "Plugin 'd' laden"};
  const QList<QAction *> bar = main.barPlugins->actions();
  const QList<QAction *> submenu = main.barExtrasPlugins->menu()->actions();
  QCOMPARE(bar.size(), 4);
  QCOMPARE(submenu.size(), 5);
  QVERIFY(submenu.last()->isSeparator());
  for (int i = 0; i < 4; ++i) {
    for (QAction *item : {extras[10 + i], bar[i], submenu[i]}) {
      QCOMPARE(item->text(), captions[i]);
      QCOMPARE(item->toolTip(), hints[i]);
      // The tag is the zero-based place in the sorted list and is the same in the menu, the
      // toolbar and the submenu.
      QCOMPARE(TformMain::ActionTag(item), i);
    }
    QCOMPARE(extras[10 + i]->property("GroupIndex").toInt(), 1);
  }
  // The icon found beside a.so is the second picture of both lists.
  QCOMPARE(main.Plugins().imageListPlugins.size(), 2);
  QCOMPARE(main.Plugins().imageListPluginsBig.size(), 2);
  QVERIFY(extras[14]->isSeparator());
  QCOMPARE(extras[15], main.menuExtrasPrograms->menuAction());
  main.close();
}

// Gives the base numbers for the listing test: with no libraries the Extras menu keeps its own 14
// entries, and the submenu holds just its closing separator.
void PluginHostTest::emptyFolderLeavesOnlyTheSeparator() {
  TformMain &main = FFixture.Main();
  main.Plugins().DoCreatePluginsList();
  QCOMPARE(main.Plugins().FPluginCount, 0);
  QVERIFY(main.barPlugins->actions().isEmpty());
  QCOMPARE(main.barExtrasPlugins->menu()->actions().size(), 1);
  QVERIFY(main.barExtrasPlugins->menu()->actions().first()->isSeparator());
  QCOMPARE(main.menuExtras->actions().size(), 14);
  main.close();
}

void PluginHostTest::resultApplied_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<int>("selStart");
  QTest::addColumn<int>("selLength");
  QTest::addColumn<QByteArray>("result");
  QTest::addColumn<int>("type");
  QTest::addColumn<QString>("expected");
  // The file is written with LF, but the editor's text has CRLF, so a line break counts as two
  // characters in the offsets below.
  const QString text = QStringLiteral("one\r\ntwo");
  // Both interface versions must treat a result alike: type 1 inserts at the selection, type 2
  // replaces the whole text, and the other types tried, 0 and 7, change nothing.
  for (const char *kind : {"v1", "v2"}) {
    // In "one\r\ntwo" offset 5 is the t of the second line, three letters and two break characters
    // from the start, so the result lands directly before "two".
    QTest::addRow("%s insert at caret", kind) << kind << 5 << 0 << QByteArray("X\r\nY") << 1 << "one\r\nX\r\nYtwo";
    // Five characters from offset 1 are n, e, CR, LF and t. Replacing them with ü leaves "o"
    // before it and "wo" behind it.
    QTest::addRow("%s insert over selection", kind) << kind << 1 << 5 << QByteArray("ü") << 1 << "oüwo";
    QTest::addRow("%s replace all", kind) << kind << 0 << 0 << QByteArray("new") << 2 << "new";
    // No result (a null pointer) is no change; an empty result empties.
    QTest::addRow("%s replace all with no result", kind) << kind << 0 << 0 << QByteArray("<nil>") << 2 << text;
    QTest::addRow("%s replace all with an empty result", kind) << kind << 0 << 0 << QByteArray("") << 2 << "";
    QTest::addRow("%s insert no result over selection", kind) << kind << 1 << 5 << QByteArray("<nil>") << 1 << text;
    QTest::addRow("%s type none", kind) << kind << 0 << 0 << QByteArray("new") << 0 << text;
    QTest::addRow("%s unknown type", kind) << kind << 0 << 0 << QByteArray("new") << 7 << text;
  }
  // These two libraries are given type 2 and a result that would replace everything, so an
  // unchanged text shows that the host applied nothing from them.
  QTest::newRow("version 3") << "v3" << 0 << 0 << QByteArray("new") << 2 << text;
  QTest::newRow("no pluginStart") << "nostart" << 0 << 0 << QByteArray("new") << 2 << text;
}

void PluginHostTest::resultApplied() {
  QFETCH(QString, kind);
  QFETCH(int, selStart);
  QFETCH(int, selLength);
  QFETCH(QByteArray, result);
  QFETCH(int, type);
  QFETCH(QString, expected);
  Install(kind, "p.so");
  // The library takes its result and type from the environment, so both must be set before the
  // action is triggered.
  Env("HV_PLUGIN_RESULT", result);
  Env("HV_PLUGIN_TYPE", QByteArray::number(type));
  TformMain &main = FFixture.Main();
  TformChild *child = OpenDocument(main, "one\ntwo");
  QVERIFY(child);
  main.Plugins().DoCreatePluginsList();
  TCustomSrcEdit *editor = child->GetActiveEditor();
  editor->SetSelStart(selStart);
  editor->SetSelLength(selLength);
  main.barPlugins->actions().first()->trigger();
  QCOMPARE(editor->Text(), expected);
  // Every applied result is one undo step.
  editor->Undo();
  // The rows that change nothing come through here as well. Undo must then find nothing to take
  // back, so opening the file must not count as a step.
  QCOMPARE(editor->Text(), QStringLiteral("one\r\ntwo"));
  main.close();
}

// The editor counts characters, the library gets UTF-8 bytes. The text is "ab", CRLF, "äöx": caret
// 6 lies behind ö, which is 2 + 2 + 4 = 8 bytes. Selecting five characters from 1 takes b, CR, LF,
// ä and ö, or 1 + 2 + 4 = 7 bytes.
void PluginHostTest::textArrivesAsUtf8WithByteOffsets_data() {
  QTest::addColumn<int>("selStart");
  QTest::addColumn<int>("selLength");
  QTest::addColumn<QString>("selection");
  QTest::newRow("caret behind äö on line 2") << 6 << 0 << "8 0";
  QTest::newRow("äö selected") << 4 << 2 << "4 4";
  QTest::newRow("across the line break") << 1 << 5 << "1 7";
}

void PluginHostTest::textArrivesAsUtf8WithByteOffsets() {
  QFETCH(int, selStart);
  QFETCH(int, selLength);
  QFETCH(QString, selection);
  Install("v1", "p.so");
  TformMain &main = FFixture.Main();
  TformChild *child = OpenDocument(main, "ab\n\xc3\xa4\xc3\xb6x");
  QVERIFY(child);
  main.Plugins().DoCreatePluginsList();
  child->GetActiveEditor()->SetSelStart(selStart);
  child->GetActiveEditor()->SetSelLength(selLength);
  main.barPlugins->actions().first()->trigger();
  // The whole log is compared, so the order of the calls is checked too: version, handle, text,
  // selection. Breaks are logged as escaped characters, which keeps the text on one line for Log
  // to split.
  QCOMPARE(Log(), (QStringList{"version ", "handle set", "text ab\\r\\näöx", "selection " + selection}));
  main.close();
}

void PluginHostTest::givenTextReturnedIsCopiedWhileValid_data() {
  QTest::addColumn<int>("type");
  QTest::newRow("insert") << 1;
  QTest::newRow("replace all") << 2;
}

void PluginHostTest::givenTextReturnedIsCopiedWhileValid() {
  QFETCH(int, type);
  // The library hands back the pointer to the host's own copy of the text.
  Install("v1", "p.so");
  Env("HV_PLUGIN_RESULT", "<given>");
  Env("HV_PLUGIN_TYPE", QByteArray::number(type));
  qputenv("HV_PLUGIN_LOG", QByteArray());
  // Builds about 2 MB: 512 lines of 4000 letters, each ending in its own number, so that lost or
  // shifted lines would show in the comparison.
  QByteArray line(4000, 'a');
  QByteArray text;
  for (int i = 0; i < 512; ++i)
    text += line + QByteArray::number(i) + '\n';
  text.chop(1);
  TformMain &main = FFixture.Main();
  TformChild *child = OpenDocument(main, text);
  QVERIFY(child);
  main.Plugins().DoCreatePluginsList();
  // Taken from the editor and not from `text`, because the editor's breaks are CRLF.
  const QString before = child->srcEdit->Text();
  main.Plugins().DoOpenPlugin(0);
  // Nothing is selected after opening, so inserting the whole text at the caret doubles it, while
  // replacing the text with itself leaves it equal.
  QCOMPARE(child->srcEdit->Text(), type == 1 ? before + before : before);
  main.close();
}

// A std::exception adds its own message below an empty line. Any other thrown value has no message
// to show, so the report ends after the first sentence.
void PluginHostTest::exceptionsAreReported_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("message");
  QTest::addColumn<QString>("text");
  QTest::newRow("std::exception from pluginStart")
      << "throwing" << "Das Plugin 'p' wurde wegen eines Fehlers beendet.\r\n\r\nthe dialog broke" << "kept";
  // What the library did through the callback before it threw stays.
  QTest::newRow("other exception from Start_Plugin")
      << "throwing_older" << "Das Plugin 'p' wurde wegen eines Fehlers beendet." << "before kept";
}

void PluginHostTest::exceptionsAreReported() {
  QFETCH(QString, kind);
  QFETCH(QString, message);
  QFETCH(QString, text);
  Install(kind, "p.so");
  QStringList shown;
  // This takes the place of the answerer set in init, so it must also give the reply 7 that lets
  // the changed document close without saving. Only message boxes are recorded, and exactly one is
  // expected.
  SetModalAnswerer([&shown](const TModalRequest &request) -> std::optional<TModalReply> {
    if (request.Kind == TModalRequest::MessageBox)
      shown << request.Text;
    return TModalReply{7};
  });
  TformMain &main = FFixture.Main();
  TformChild *child = OpenDocument(main, "kept");
  QVERIFY(child);
  main.Plugins().DoCreatePluginsList();
  main.Plugins().DoOpenPlugin(0);
  QCOMPARE(shown, QStringList{message});
  QCOMPARE(child->srcEdit->Text(), text);
  // The program goes on: the callback serves no run any more, and plug-ins run again.
  QCOMPARE(QByteArray(TPluginHost::Callback(0, 12, nullptr)), QByteArray("00"));
  // The folder has to be listed again before a new library can run. q.so sorts behind p.so, so it
  // gets index 1 while the throwing library keeps 0.
  Install("v1", "q.so");
  Env("HV_PLUGIN_RESULT", "again");
  Env("HV_PLUGIN_TYPE", "2");
  main.Plugins().DoCreatePluginsList();
  main.Plugins().DoOpenPlugin(1);
  QCOMPARE(child->srcEdit->Text(), QStringLiteral("again"));
  main.close();
}

// The result and type would replace the text if the plug-in ran. The kept text alone could mean a
// discarded result, so the empty log is checked as well: the library was not even called.
void PluginHostTest::notesPageRunsNothing() {
  Install("v1", "p.so");
  Env("HV_PLUGIN_RESULT", "new");
  Env("HV_PLUGIN_TYPE", "2");
  TformMain &main = FFixture.Main();
  TformChild *child = OpenDocument(main, "kept");
  QVERIFY(child);
  main.Plugins().DoCreatePluginsList();
  child->advTabSet->setCurrentIndex(1);
  QVERIFY(child->NotesShown());
  main.Plugins().DoOpenPlugin(0);
  QVERIFY(Log().isEmpty());
  QCOMPARE(child->srcEdit->Text(), QStringLiteral("kept"));
  main.close();
}

// Tags on the numbered actions count from 1, unlike the zero-based index that DoOpenPlugin takes.
// Tag 0 stands for no plug-in, and 3 lies past the two that are installed.
void PluginHostTest::numberedActionsRunByTag_data() {
  QTest::addColumn<int>("tag");
  QTest::addColumn<QString>("expected");
  QTest::newRow("tag 2 runs the second") << 2 << "second";
  QTest::newRow("tag 1 runs the first") << 1 << "";
  QTest::newRow("tag 0 is unbound") << 0 << "doc";
  QTest::newRow("tag past the list") << 3 << "doc";
}

void PluginHostTest::numberedActionsRunByTag() {
  QFETCH(int, tag);
  QFETCH(QString, expected);
  // The first (version 3) changes nothing; the second replaces the text.
  Install("v3", "a.so");
  Install("v1", "b.so");
  Env("HV_PLUGIN_RESULT", "second");
  Env("HV_PLUGIN_TYPE", "2");
  TformMain &main = FFixture.Main();
  TformChild *child = OpenDocument(main, "doc");
  QVERIFY(child);
  main.Plugins().DoCreatePluginsList();
  TformMain::SetActionTag(main.actionPlugin3, tag);
  // The action stays enabled whatever its tag, so one with tag 0 or 3 can be triggered and must
  // simply do nothing.
  QVERIFY(main.actionPlugin3->isEnabled());
  main.actionPlugin3->trigger();
  QCOMPARE(child->srcEdit->Text(), expected.isEmpty() ? QStringLiteral("doc") : expected);
  // Tag 1 leaves the text as it was, just like an unbound action. The log tells them apart: the
  // version 3 library was reached and wrote to it, while tags 0 and 3 reach no library.
  QCOMPARE(Log().isEmpty(), tag < 1 || tag > 2);
  main.close();
}

void PluginHostTest::versionTwoQuestionsAreAnswered() {
  Install("v2", "p.so");
  Env("HV_PLUGIN_QUESTIONS", "1,2,3,4,5,6,7,8,9,42");
  TformMain &main = FFixture.Main();
  QStringList files;
  for (const char *name : {"one.txt", "two.txt", "three.txt"}) {
    QVERIFY(OpenDocument(main, "x", name));
    files << FFixture.FilePath(name);
  }
  main.tbxMRUList.Items.clear();
  main.Plugins().DoCreatePluginsList();
  main.Plugins().DoOpenPlugin(0);
  const QString explorer = main.Explorer().FActiveExplorerList->Root() + "/";
  // Each question logs two lines, the answer and its two numbers, in the order 1 to 9, then 42.
  // Question 3 answers with numbers alone. Question 5 without an open project and the unknown 42
  // give no text and -1 as the second number. The current file is the one opened last.
  const QStringList expected{
      "version ",
      "answer Halvetra - Morvanti", "answer-numbers 0 0",
      "answer " + ProgramVersion(), "answer-numbers 0 0",
      "answer <nil>", "answer-numbers 2 0",
      "answer " + PluginFolder(), "answer-numbers 0 0",
      "answer <nil>", "answer-numbers 0 -1",
      "answer " + explorer, "answer-numbers 0 0",
      "answer " + files[2], "answer-numbers 0 0",
      "answer " + files.join('|'), "answer-numbers 0 0",
      "answer ", "answer-numbers 0 0",
      "answer <nil>", "answer-numbers 0 -1",
      "text x", "selection 0 0"};
  QCOMPARE(Log(), expected);
  main.close();
}

void PluginHostTest::neverEndingQuestionsLeaveTheDocument() {
  Install("v2", "p.so");
  Env("HV_PLUGIN_QUESTIONS", "forever");
  Env("HV_PLUGIN_RESULT", "lost");
  Env("HV_PLUGIN_TYPE", "2");
  TformMain &main = FFixture.Main();
  TformChild *child = OpenDocument(main, "kept");
  QVERIFY(child);
  main.Plugins().DoCreatePluginsList();
  main.Plugins().DoOpenPlugin(0);
  QCOMPARE(child->srcEdit->Text(), QStringLiteral("kept"));
  // The host gives exactly kMaxQuestions answers and then drops the run. The log has no text line,
  // so the library never received the document and its result "lost" cannot reach the editor.
  QCOMPARE(Log().filter(QRegularExpression("^answer-numbers")).size(), TPluginHost::kMaxQuestions);
  QVERIFY(Log().filter(QRegularExpression("^text")).isEmpty());
  // The editor still works afterwards.
  child->srcEdit->SelectAll();
  child->srcEdit->SetSelText(QStringLiteral("alive"));
  QCOMPARE(child->srcEdit->Text(), QStringLiteral("alive"));
  main.close();
}

void PluginHostTest::runsRepeatedlyAndAfterOthers() {
  Install("older", "a.so");
  Install("v2", "b.so");
  Install("v1", "c.so");
  Env("HV_PLUGIN_RESULT", "x");
  Env("HV_PLUGIN_TYPE", "1");
  Env("HV_PLUGIN_REQUESTS", "9:o");
  TformMain &main = FFixture.Main();
  TformChild *child = OpenDocument(main, "");
  QVERIFY(child);
  main.Plugins().DoCreatePluginsList();
  // Index 0 inserts "o" through request 9, while 1 and 2 each return "x" for insertion. The caret
  // stays behind what was inserted, so the runs 0, 1, 2, 2, 2, 0 spell "oxxxxo".
  for (int index : {0, 1, 2, 2, 2, 0})
    main.Plugins().DoOpenPlugin(index);
  QCOMPARE(child->srcEdit->Text(), QStringLiteral("oxxxxo"));
  main.close();
}

void PluginHostTest::olderRequests_data() {
  // Requests are separated by the byte 0x1e, each a number with an optional argument after a
  // colon. The literals are split behind \x1e because a following digit would be read as part of
  // the escape. Replies start with 00 and the value follows, so "0010" carries 10.
  QTest::addColumn<QByteArray>("requests");
  QTest::addColumn<QStringList>("replies");
  QTest::addColumn<TMainCheck>("check");
  const TMainCheck none = [](TformMain &, TformChild &) {};
  const auto caret = [](int column, int line) {
    // Column and line are captured by value because the check runs long after this function has
    // returned.
    return TMainCheck([column, line](TformMain &, TformChild &child) {
      QCOMPARE(child.srcEdit->CaretX(), column);
      QCOMPARE(child.srcEdit->CaretY(), line);
    });
  };
  // The document: 14 lines "line 1" ... "line 14", caret at column 3 of line 2, nothing selected.
  QTest::newRow("caret line keeps the column") << QByteArray("3:12") << QStringList{"001"} << caret(3, 12);
  QTest::newRow("caret column and line") << QByteArray("3:5,12") << QStringList{"001"} << caret(5, 12);
  // An argument that cannot be read in full moves nothing, not even the column that was readable
  // in "5,x", yet the reply is still 001.
  QTest::newRow("caret with no number") << QByteArray("3:x") << QStringList{"001"} << caret(3, 2);
  QTest::newRow("caret with half a number") << QByteArray("3:5,x") << QStringList{"001"} << caret(3, 2);
  QTest::newRow("selection offsets") << QByteArray("6\x1e" "7\x1e" "8") << QStringList{"0010", "000", "00"} << none;
  // The start moves from 10 to 12 although one letter was inserted, because ä takes two bytes in
  // UTF-8. The replacement is a single undo step.
  QTest::newRow("replace selection")
      << QByteArray("9:ä\x1e" "6") << QStringList{"001", "0012"} << TMainCheck([](TformMain &, TformChild &child) {
           QCOMPARE(child.srcEdit->Lines()->Get(1), QStringLiteral("liäne 2"));
           child.srcEdit->Undo();
           QCOMPARE(child.srcEdit->Lines()->Get(1), QStringLiteral("line 2"));
         });
  QTest::newRow("replace all")
      << QByteArray("11:a\r\nb\x1e" "10\x1e" "5") << QStringList{"001", "00a\r\nb", "001"}
      << TMainCheck([](TformMain &, TformChild &child) { QCOMPARE(child.srcEdit->Lines()->Count(), 2); });
  QTest::newRow("title and version")
      << QByteArray("12\x1e" "13") << QStringList{"00Halvetra - Morvanti", "00" + ProgramVersion()} << none;
  QTest::newRow("no project") << QByteArray("18") << QStringList{"00"} << none;
  // Numbers without a meaning get the bare 00. The last one is larger than a signed 32-bit integer
  // can hold, and it must be answered like the others.
  QTest::newRow("without meaning") << QByteArray("0\x1e" "24\x1e" "26\x1e" "27\x1e" "29\x1e" "4000000000")
                                   << QStringList{"00", "00", "00", "00", "00", "00"} << none;
  QTest::newRow("plug-in folder") << QByteArray("17") << QStringList{"00<plugins>"} << none;
  // The names in angle brackets are filled in by olderRequests, since QTest builds this table
  // before init has prepared a main window that could supply the values.
  QTest::newRow("lists and language")
      << QByteArray("25\x1e" "28\x1e" "21\x1e" "14\x1e" "19")
      << QStringList{"00<highlighters>", "00<highlighter>", "00<recent>", "00<language>", "00<explorer>"} << none;
}

void PluginHostTest::olderRequests() {
  QFETCH(QByteArray, requests);
  QFETCH(QStringList, replies);
  QFETCH(TMainCheck, check);
  Install("older", "old.so");
  Env("HV_PLUGIN_REQUESTS", requests);
  TformMain &main = FFixture.Main();
  QByteArray text;
  for (int i = 1; i <= 14; ++i)
    text += "line " + QByteArray::number(i) + "\n";
  text.chop(1);
  TformChild *child = OpenDocument(main, text);
  QVERIFY(child);
  child->srcEdit->SetCaretXY(BufferCoord(3, 2));
  main.Plugins().DoCreatePluginsList();
  main.Plugins().DoOpenPlugin(0);
  QStringList logged = Log().filter(QRegularExpression("^reply "));
  // Cuts off the six characters of "reply " and turns the escaped breaks back into CRLF, so that
  // the replies compare with the real text.
  for (QString &line : logged)
    line = line.mid(6).replace("\\r\\n", "\r\n");
  QStringList highlighters;
  for (int i = 0; i < main.barOptionsHighlighter->count(); ++i)
    highlighters << main.barOptionsHighlighter->itemText(i);
  // With a single entry the comparison could not show that the names are joined into a list.
  QVERIFY(highlighters.size() > 1);
  replies.replaceInStrings("<plugins>", PluginFolder());
  // The closing bracket keeps the mark for the current highlighter from matching inside the mark
  // for the whole list, so the order of these replacements does not matter.
  replies.replaceInStrings("<highlighters>", CommaText(highlighters));
  replies.replaceInStrings("<highlighter>", main.barOptionsHighlighter->currentText());
  replies.replaceInStrings("<recent>", CommaText(main.tbxMRUList.Items));
  replies.replaceInStrings("<language>", main.multiLanguageSync->Language());
  replies.replaceInStrings("<explorer>", main.Explorer().FActiveExplorerList->Root() + "/");
  QCOMPARE(logged, replies);
  // This interface starts with the handle; unlike versions 1 and 2 it logs no version line before
  // it.
  QCOMPARE(Log().first(), QStringLiteral("handle set"));
  check(main, *child);
  main.close();
}

void PluginHostTest::olderRepliesLiveUntilTheRunEnds() {
  Install("older", "old.so");
  const QString opened = FFixture.FilePath("other file.txt");
  WriteBytes(opened, "other");
  TformMain &main = FFixture.Main();
  // Each entry holds four fields with a separator between them: name, path and two empty ones.
  // Request 22 turns them round into path=name, quotes each and puts a comma behind each, the last
  // one included.
  ExternalPrograms = QStringList{"Gimp$~separator~$/usr/bin/gimp$~separator~$$~separator~$",
                                "Kate$~separator~$/usr/bin/kate$~separator~$$~separator~$"};
  Env("HV_PLUGIN_REQUESTS", "1:" + opened.toUtf8() +
                                "\x1e" "4\x1e" "5\x1e" "2:hello\x1e" "4\x1e" "10\x1e" "9:!\x1e" "20\x1e" "23\x1e" "15\x1e" "16\x1e" "22\x1e" "28");
  const QString htmlUrl = ReadSettingText(*SettingsIni, "Web", "HtmlReferenceUrl");
  QVERIFY(!htmlUrl.isEmpty());
  // A folder made of blanks counts as not set, so request 15 answers with the HtmlReferenceUrl
  // setting read above. The PHP folder is filled in and comes back as it is for request 16.
  SettingsIni->WriteString("Other", "SelfHTMLDir", "  ");
  SettingsIni->WriteString("Other", "SelfPHPDir", "/php/");
  TformChild *first = OpenDocument(main, "first");
  QVERIFY(first);
  main.Plugins().DoCreatePluginsList();
  main.Plugins().DoOpenPlugin(0);
  // Read after the run, because the untitled document is created by the library's request 2 and
  // its number is not known before.
  const QString untitled = QStringLiteral("Unbenannt [%1]").arg(main.FUntitledCount);
  QStringList logged = Log().filter(QRegularExpression("^reply "));
  for (QString &line : logged)
    line = line.mid(6);
  // The replies follow the requests one by one. Request 4 appears twice: it names the opened file
  // first and the untitled document once request 2 has created that. In the comma lists, names
  // with a blank are quoted, so doc.txt stands without quotes.
  const QStringList expected{"001",
                             "00" + opened,
                             "002",
                             "001",
                             "00" + untitled,
                             "00hello",
                             "001",
                             "00" + FFixture.FilePath("doc.txt") + ",\"" + opened + "\",\"" + untitled + "\"",
                             "00\"" + untitled + "\"",
                             "00" + htmlUrl,
                             "00/php/",
                             "00\"/usr/bin/gimp=Gimp\",\"/usr/bin/kate=Kate\",",
                             "00" + main.barOptionsHighlighter->currentText()};
  QCOMPARE(logged, expected);
  QCOMPARE(main.DocumentCount(), 3);
  main.close();
}

void PluginHostTest::manyCallbacksKeepMemoryBounded() {
  Install("older", "old.so");
  // Two million requests for the whole text, which the library never frees.
  Env("HV_PLUGIN_REQUESTS", "10");
  Env("HV_PLUGIN_REPEAT", "2000000");
  TformMain &main = FFixture.Main();
  const QByteArray text = QByteArray(200, 'x');
  TformChild *child = OpenDocument(main, text);
  QVERIFY(child);
  main.Plugins().DoCreatePluginsList();
  main.Plugins().DoOpenPlugin(0);
  qunsetenv("HV_PLUGIN_REPEAT");
  const QStringList grown = Log().filter(QRegularExpression("^grown-kb "));
  QCOMPARE(grown.size(), 1);
  const long kilobytes = grown.first().section(' ', 1, 1).toLong();
  // Keeping each reply would take 2,000,000 times about 200 bytes, roughly 400 MB. The limit of 64
  // MB plus kQuarantineKb is far below that, so the host must release or reuse old replies during
  // the run.
  QVERIFY2(kilobytes < 64 * 1024 + kQuarantineKb, qPrintable(grown.first()));
  QCOMPARE(Log().filter(QRegularExpression("^reply ")), QStringList{"reply 00" + text});
  main.close();
}

void PluginHostTest::projectFilesFolder_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<bool>("open");
  QTest::addColumn<QStringList>("expected");
  QTest::newRow("request 18, project open") << "older" << true << QStringList{"reply 00<files>"};
  QTest::newRow("request 18, no project") << "older" << false << QStringList{"reply 00"};
  QTest::newRow("question 5, project open") << "v2" << true
                                            << QStringList{"answer <files>", "answer-numbers 0 0"};
  QTest::newRow("question 5, no project") << "v2" << false << QStringList{"answer <nil>", "answer-numbers 0 -1"};
}

void PluginHostTest::projectFilesFolder() {
  QFETCH(QString, kind);
  QFETCH(bool, open);
  QFETCH(QStringList, expected);
  Install(kind, "p.so");
  // Both variables are set for each row, since either library reads just its own: the older one
  // sends request 18, version 2 asks question 5.
  Env("HV_PLUGIN_REQUESTS", "18");
  Env("HV_PLUGIN_QUESTIONS", "5");
  const QString files = FFixture.FilePath("site") + "/";
  TformMain &main = FFixture.Main();
  QVERIFY(OpenDocument(main, "x"));
  ProjectInfo = TProjectInfo();
  ProjectInfo.Open = open;
  // The folders are filled in even when the project is closed, so that the Open flag alone decides
  // whether the host reports them.
  ProjectInfo.ProjectDir = FFixture.Path() + "/";
  ProjectInfo.FilesDir = files;
  main.Plugins().DoCreatePluginsList();
  main.Plugins().DoOpenPlugin(0);
  // Reset before the comparison, because a failing QCOMPARE returns at once and would leave the
  // project open for later tests.
  ProjectInfo = TProjectInfo();
  expected.replaceInStrings("<files>", files);
  QCOMPARE(Log().filter(QRegularExpression("^(reply|answer)")), expected);
  main.close();
}

namespace {

// Answers the manager with `adapt` applied to its list and `result`; questions get `question`.
void AnswerManager(std::function<void(TformPlugins &)> adapt, int result, QStringList *texts, QStringList *asked,
                   int question = 7) {
  // The answerer outlives this call, so everything is captured by copy. The two lists are copied
  // as pointers only and must stay valid until the manager has been shown.
  SetModalAnswerer([=](const TModalRequest &request) -> std::optional<TModalReply> {
    if (auto *dialog = qobject_cast<TformPlugins *>(request.Dialog)) {
      // The list is recorded before `adapt` changes it, so the texts show the check marks as the
      // manager set them.
      if (texts)
        for (int i = 0; i < dialog->listBox->count(); ++i)
          *texts << dialog->listBox->item(i)->text() +
                        (dialog->listBox->item(i)->checkState() == Qt::Checked ? " [x]" : " [ ]");
      adapt(*dialog);
      return TModalReply{result};
    }
    if (auto *box = qobject_cast<QMessageBox *>(request.Dialog); box && asked)
      *asked << box->text();
    return TModalReply{question};
  });
}

// Compares the whole text of an entry, prefix included, so "Plugin: Alpha" leaves "Script: Alpha"
// alone. A text that is not found changes nothing.
void Uncheck(TformPlugins &dialog, const QString &text) {
  for (int i = 0; i < dialog.listBox->count(); ++i)
    if (dialog.listBox->item(i)->text() == text)
      dialog.listBox->item(i)->setCheckState(Qt::Unchecked);
}

// Sorted by name so that the result can be compared with a fixed list. A folder that does not
// exist gives an empty list, the same as an empty one.
QStringList Files(const QString &folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }

}  // namespace

void PluginHostTest::managerCancelMovesNothing() {
  Install("v1", "a.so");
  TformMain &main = FFixture.Main();
  // Clears each check mark and then answers 2, which cancels. With 1 the library would have moved
  // to the inactive folder, so a.so staying in place shows that the marks were discarded.
  AnswerManager([](TformPlugins &dialog) { dialog.buttonNoneClick(); }, 2, nullptr, nullptr);
  main.actionOptionsPlugins->trigger();
  QCOMPARE(Files(PluginFolder()), QStringList{"a.so"});
  QVERIFY(Files(PluginFolder() + "inactive").isEmpty());
  main.close();
}

void PluginHostTest::managerMovesChangedFilesOnce() {
  const QString inactive = PluginFolder() + "inactive/";
  TformMain &main = FFixture.Main();
  const QString language = main.multiLanguageSync->Language();
  Install("v1", "a.so");
  Install("v1", "b.so");
  WriteBytes(PluginFolder() + "a.js", "// script");
  WriteBytes(PluginFolder() + "a.dat", "[" + language.toUtf8() + "]\nName=Alpha\n");
  WriteBytes(PluginFolder() + "a.ico", "icon");
  WriteBytes(PluginFolder() + "notes.txt", "other");
  WriteBytes(inactive + "c.vb", "' script");
  WriteBytes(inactive + "c.txt", "other");
  main.Plugins().DoCreatePluginsList();
  // Only libraries are counted; the script a.js appears in the manager but not here.
  QCOMPARE(main.Plugins().FPluginCount, 2);
  QStringList texts;
  // Library and script share a.dat and a.ico; both leave, each file once.
  AnswerManager([](TformPlugins &dialog) {
    Uncheck(dialog, "Plugin: Alpha");
    Uncheck(dialog, "Script: Alpha");
  }, 1, &texts, nullptr);
  main.actionOptionsPlugins->trigger();
  // Libraries come before scripts. Both entries named Alpha take that name from the shared a.dat,
  // and c is unchecked because its file lies in the inactive folder.
  QCOMPARE(texts, (QStringList{"Plugin: Alpha [x]", "Plugin: b [x]", "Script: Alpha [x]", "Script: c [ ]"}));
  // Only files with the base name of a changed entry move. b and c kept their marks and stay where
  // they are, and so do the text files, which belong to no plug-in.
  QCOMPARE(Files(PluginFolder()), (QStringList{"b.so", "notes.txt"}));
  QCOMPARE(Files(inactive), (QStringList{"a.dat", "a.ico", "a.js", "a.so", "c.txt", "c.vb"}));
  // The test does not list the folder again itself: accepting the manager has already rebuilt the
  // list and the toolbar.
  QCOMPARE(main.Plugins().FPluginCount, 1);
  QCOMPARE(main.barPlugins->actions().size(), 1);
  QCOMPARE(main.barPlugins->actions().first()->text(), QStringLiteral("b"));
  main.close();
}

void PluginHostTest::managerAllMarkActivatesEverything() {
  const QString inactive = PluginFolder() + "inactive/";
  // QFile::copy creates no folder, so the inactive folder must already exist once init is done.
  Install("v1", "a.so", inactive);
  WriteBytes(inactive + "a.dat", "[x]\n");
  WriteBytes(inactive + "b.js", "// script");
  TformMain &main = FFixture.Main();
  AnswerManager([](TformPlugins &dialog) { dialog.buttonAllClick(); }, 1, nullptr, nullptr);
  main.actionOptionsPlugins->trigger();
  QCOMPARE(Files(PluginFolder()), (QStringList{"a.dat", "a.so", "b.js"}));
  QVERIFY(Files(inactive).isEmpty());
  // Three files were activated, but b.js is a script and a.dat a description, so the list of
  // libraries grows by one.
  QCOMPARE(main.Plugins().FPluginCount, 1);
  main.close();
}

void PluginHostTest::managerAsksBeforeReplacing() {
  const QString inactive = PluginFolder() + "inactive/";
  Install("v1", "x.so", inactive);
  WriteBytes(inactive + "x.dat", "inactive");
  WriteBytes(PluginFolder() + "x.dat", "active");
  TformMain &main = FFixture.Main();
  QStringList asked;
  // The reply 7 declines the replacement, while the manager itself is accepted with 1.
  AnswerManager([](TformPlugins &dialog) { dialog.buttonAllClick(); }, 1, nullptr, &asked, 7);
  main.actionOptionsPlugins->trigger();
  // Only x.dat exists on both sides, so there is one question. Declining it keeps both copies with
  // their own contents, and x.so still moves: the refusal covers that one file, not the whole
  // plug-in.
  QCOMPARE(asked.size(), 1);
  QVERIFY2(asked.first().contains("x.dat"), qPrintable(asked.first()));
  QCOMPARE(ReadBytes(PluginFolder() + "x.dat"), QByteArray("active"));
  QCOMPARE(ReadBytes(inactive + "x.dat"), QByteArray("inactive"));
  QVERIFY(QFileInfo::exists(PluginFolder() + "x.so"));
  main.close();
}

// These tests open real windows and dialogs, so they need the full application object that
// QTEST_MAIN creates, not the one without a GUI.
QTEST_MAIN(PluginHostTest)
#include "PluginHost_test.moc"
