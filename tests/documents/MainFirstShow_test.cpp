// Tests of the main window's first show: command-line files, the documents of the last session, the assistant.
#include "DocumentTestSupport.h"

#include "app/uMain.h"
#include "app/uMainChildren.h"
#include "documents/uFilesMore.h"
#include "documents/uHighlighterExtensions.h"
#include "platform/ini/MemIniFile.h"
#include "platform/text/ProgramFiles.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/ModalStandingAnswers.h"
#include "services/uMainLists.h"
#include "services/uPaths.h"
#include "services/uSettingsIni.h"
#include "services/uSettingsTable.h"
#include "webtools/ChecksController.h"
#include "support/MainWindowFixture.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

#include <memory>

// Plays starts of the program and checks which documents, assistant and quick menu come up. Tests
// about a restart first run a session in a window of their own, end it with EndSession so that its
// state goes to disk, and then show the fixture's window, which has to read that state back.
// Command-line files are given either through FCommandLine before show() or directly to
// FormShow(). The lists of open files and cursor positions are global and outlive a window, which
// is why they are cleared between two sessions.
class MainFirstShowTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void init();
  void cleanup();
  void restartReopensTheLastDocuments();
  void untitledDocumentIsNotReopened();
  void commandLineFilesComeToTheFront();
  void assistantComesOverTheDrawnWindow();
  void windowGrownToItsContentsStaysOnTheScreen();
  void assistantOnlyWithoutCommandLineFiles_data();
  void assistantOnlyWithoutCommandLineFiles();
  void newDocumentFromTemplate_data();
  void newDocumentFromTemplate();
  void templateDialogListsAndOpens();

private:
  // Gives an empty name when no document is active.
  static QString ActiveName(TformMain &main) {
    TformChild *child = ActiveChild(main);
    return child ? child->FileName() : QString();
  }
  // Ends a session as the program does: documents remembered and closed, lists and settings written.
  static void EndSession(TformMain &main) {
    QVERIFY(main.FormClose());
    main.FormDestroy();
    OpenedFileList.clear();
    CursorPositions.clear();
  }

  TMainWindowFixture FFixture;
};

void MainFirstShowTest::init() {
  QVERIFY(FFixture.Prepare());
  SetModalAnswerer([](const TModalRequest &) -> std::optional<TModalReply> { return TModalReply{mrOk}; });
}

void MainFirstShowTest::cleanup() {
  FFixture.Release();
}

void MainFirstShowTest::restartReopensTheLastDocuments() {
  const QString first = WriteLinesIn(FFixture.Dir(), "first.ini", {"[a]", "b=1", "c=2", "d=3", "e=4"});
  const QString second = WriteLinesIn(FFixture.Dir(), "second.css", {"p {", "  color: red;", "}"});
  const QString gone = WriteLinesIn(FFixture.Dir(), "gone.sql", {"SELECT 1;"});
  {
    TformMain main;
    WriteSettingBool(*SettingsIni, QStringLiteral("Other"), QStringLiteral("ReOpenFiles"), true);
    QVERIFY(main.CreateMDIChild(first));
    TformChild *child = CurrentChild;
    child->srcEdit->SetBookMark(2, 1, 4);
    child->srcEdit->SetCaretXY(BufferCoord(3, 3));
    QVERIFY(main.CreateMDIChild(gone));
    QVERIFY(main.CreateMDIChild(second));
    // The first document is the active one when the program ends.
    main.ActivateDocumentWindow(main.DocumentWindow(first));
    EndSession(main);
  }
  QStringList reopen;
  QVERIFY(ReadProgramLines(UserDataPath("data/reopen.dat"), reopen));
  // The list keeps the order of opening, whichever document was active.
  QCOMPARE(reopen, (QStringList{first, gone, second}));
  // Removed between the sessions: the restart must pass over it and still open the one after it.
  QVERIFY(QFile::remove(gone));

  TformMain &main = FFixture.Main();
  // The first argument is the program itself, so this is a start without files.
  main.FCommandLine = {"halvetra"};
  main.show();
  main.show();  // later shows do nothing
  QCOMPARE(OpenedFileList, (QStringList{first, second}));
  QCOMPARE(ActiveName(main), first);
  TformChild *child = CurrentChild;
  QCOMPARE(child->FileName(), first);
  int x = 0, y = 0;
  // The bookmark and the caret line come back with the document, although only its name is in the
  // reopen list.
  QVERIFY(child->srcEdit->GetBookMark(2, x, y));
  QCOMPARE(y, 4);
  QCOMPARE(child->GetActiveEditor()->CaretY(), 3);
  // Reopened documents keep the quick menu away but not the assistant. A count of 1 after two
  // shows also proves that the second did nothing.
  QCOMPARE(main.FQuickMenuShowCount, 0);
  QCOMPARE(main.FAssistantShowCount, 1);
}

// An untitled document is not in the reopen list, not even when a file in the
// working folder carries its name.
void MainFirstShowTest::untitledDocumentIsNotReopened() {
  const QString first = WriteLinesIn(FFixture.Dir(), "first.ini", {"[a]"});
  // Exactly the name the first untitled document gets. With the working folder set below, that
  // name taken as a relative path would find this file.
  const QString userFile = WriteLinesIn(FFixture.Dir(), "Unbenannt [1]", {"user data"});
  const QString folder = QDir::currentPath();
  QDir::setCurrent(FFixture.Path());
  // The working folder belongs to the whole process, so it is put back even when a check returns
  // early.
  const auto restore = qScopeGuard([&folder] { QDir::setCurrent(folder); });
  {
    TformMain main;
    WriteSettingBool(*SettingsIni, QStringLiteral("Other"), QStringLiteral("ReOpenFiles"), true);
    QVERIFY(main.CreateMDIChild(first));
    main.NewFile();
    // Installed after the document is made and before the session ends, so whatever closing asks
    // is answered with No.
    SetModalAnswerer([](const TModalRequest &) -> std::optional<TModalReply> { return TModalReply{mrNo}; });
    EndSession(main);
  }
  QStringList reopen;
  QVERIFY(ReadProgramLines(UserDataPath("data/reopen.dat"), reopen));
  QCOMPARE(reopen, QStringList{first});
  TMemIniFile config(UserDataPath("data/config.dat"));
  // The fallback "none" tells a missing entry from one written empty: the untitled document was
  // active, so the entry has to be there without a name.
  QCOMPARE(config.ReadString("Other", "ReOpenActiveFile", "none"), QString());
  // The user's file must not have been overwritten by the untitled document that shares its name.
  QCOMPARE(ReadBytes(userFile), QByteArray("user data\r\n"));
}

void MainFirstShowTest::commandLineFilesComeToTheFront() {
  QVERIFY(QDir(FFixture.Path()).mkpath("my site"));
  const QString blank = WriteLinesIn(FFixture.Dir(), "my site/index.html", {"<p>a</p>"});
  const QString plain = WriteLinesIn(FFixture.Dir(), "style.css", {"p {}"});
  const QString last = WriteLinesIn(FFixture.Dir(), "last.ini", {"[x]"});
  {
    TformMain main;
    WriteSettingBool(*SettingsIni, QStringLiteral("Other"), QStringLiteral("ReOpenFiles"), true);
    QVERIFY(main.CreateMDIChild(last));
    QVERIFY(main.CreateMDIChild(plain));
    // Makes last.ini the remembered active document, so that the command line has something to win
    // over.
    main.ActivateDocumentWindow(main.DocumentWindow(last));
    EndSession(main);
  }
  TformMain &main = FFixture.Main();
  // Cutting at the blank and dropping it gives the two pieces an unquoted path is split into;
  // FormShow has to join them again to find the file.
  const int cut = blank.indexOf(QLatin1Char(' '));
  // The name with the blank arrives as two arguments; style.css is not opened
  // twice, and the command line wins over the document active at the last end.
  main.FormShow({"halvetra", blank.left(cut), blank.mid(cut + 1), plain});
  // Command-line files come first in their own order, then those of the last session. style.css is
  // in both and appears once; as the last argument it is also the active document.
  QCOMPARE(OpenedFileList, (QStringList{blank, plain, last}));
  QCOMPARE(ActiveName(main), plain);
  QCOMPARE(main.FAssistantShowCount, 0);
  QCOMPARE(main.FQuickMenuShowCount, 0);
}

namespace {

// Counts the paintings of one window's widgets.
class TPaintCounter : public QObject {
public:
  // A filter on the application object sees the events of all widgets, so the window needs no
  // change to be watched. Qt drops the filter when this object is destroyed.
  explicit TPaintCounter(QWidget *window) : FWindow(window) { qApp->installEventFilter(this); }
  int Count = 0;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    // Events also go to objects that are not widgets, so the type is checked before the cast.
    // Comparing window() leaves out the paintings of other top-level windows such as the
    // assistant.
    if (event->type() == QEvent::Paint && watched->isWidgetType() && static_cast<QWidget *>(watched)->window() == FWindow)
      ++Count;
    // False lets the event go on to its receiver; true would keep the window from being painted.
    return false;
  }

private:
  QWidget *FWindow;
};

}  // namespace

// A start with nothing to open shows the window and draws it before the start assistant comes
// up over it.
void MainFirstShowTest::assistantComesOverTheDrawnWindow() {
  // While the assistant has a standing answer its request would be settled by that. Taking the
  // answer away lets it reach the answerer below; the guard puts it back for the other tests.
  SetStandingModalAnswer(QStringLiteral("TformAssistent"), std::nullopt);
  const auto restore = qScopeGuard([] { SetStandingModalAnswer(QStringLiteral("TformAssistent"), 2); });
  TformMain &main = FFixture.Main();
  main.FCommandLine = {"halvetra"};
  TPaintCounter paints(&main);
  bool exposed = false;
  // Stays -1 if the answerer never meets the assistant, so the check for more than 0 fails for
  // that as well as for a window not yet drawn.
  int paintsBefore = -1;
  QWidget *owner = nullptr;
  SetModalAnswerer([&](const TModalRequest &request) -> std::optional<TModalReply> {
    if (request.DialogClass == QLatin1String("TformAssistent")) {
      // Taken at the moment the assistant asks to be shown; after show() returns it would be too
      // late to tell which came first. The handle is null until the window has a native one.
      exposed = main.windowHandle() && main.windowHandle()->isExposed();
      paintsBefore = paints.Count;
      owner = request.Dialog->parentWidget();
    }
    return TModalReply{mrCancel};
  });
  main.show();
  QCOMPARE(main.FAssistantShowCount, 1);
  QVERIFY(exposed);
  QVERIFY(paintsBefore > 0);
  QCOMPARE(owner, &main);
}

// A place near the lower right corner, given with a size smaller than the window's contents
// need: the window is moved so that it lies on the screen as far as it fits.
void MainFirstShowTest::windowGrownToItsContentsStaysOnTheScreen() {
  TformMain &main = FFixture.Main();
  main.FCommandLine = {"halvetra"};
  main.setWindowState(Qt::WindowNoState);
  const QRect available = main.screen()->availableGeometry();
  // As given, 200 wide and starting 250 before the edge, the window would still fit. It reaches
  // past the screen only once its contents make it larger than about 250.
  main.setGeometry(available.right() - 250, available.bottom() - 250, 200, 200);
  main.show();
  QVERIFY(QTest::qWaitForWindowExposed(&main));
  // Not smaller than its contents need, even where the screen is smaller.
  QCOMPARE(main.size(), main.size().expandedTo(main.minimumSizeHint()));
  QVERIFY(main.width() > 200 && main.height() > 200);
  // With title bar and borders, which must lie on the screen too.
  const QRect placed = main.frameGeometry();
  // Checks one direction. In an area from 0 to 1000 an extent of 300 may start anywhere from 0 to
  // 700; an extent of 1200 cannot fit and must start exactly at 0.
  const auto fits = [](int start, int extent, int areaStart, int areaExtent) {
    return extent <= areaExtent ? start >= areaStart && start + extent <= areaStart + areaExtent : start == areaStart;
  };
  const QByteArray shown =
      QStringLiteral("%1,%2 %3x%4").arg(placed.x()).arg(placed.y()).arg(placed.width()).arg(placed.height()).toUtf8();
  QVERIFY2(fits(placed.x(), placed.width(), available.x(), available.width()), shown.constData());
  QVERIFY2(fits(placed.y(), placed.height(), available.y(), available.height()), shown.constData());
  // Coming back from maximised to a place that reaches past the screen: placed anew.
  main.setGeometry(available.right() - 250, available.bottom() - 250, main.width(), main.height());
  main.showMaximized();
  QTRY_VERIFY(main.isMaximized());
  main.showNormal();
  // The window system may restore the window later than the call, so the first check waits; the
  // vertical place is then read at once.
  QTRY_VERIFY(fits(main.frameGeometry().x(), main.frameGeometry().width(), available.x(), available.width()));
  QVERIFY(fits(main.frameGeometry().y(), main.frameGeometry().height(), available.y(), available.height()));
}

void MainFirstShowTest::assistantOnlyWithoutCommandLineFiles_data() {
  QTest::addColumn<bool>("withFile");
  QTest::addColumn<bool>("assistant");
  QTest::addColumn<bool>("firstStart");
  QTest::addColumn<int>("assistantShows");
  QTest::addColumn<int>("quickMenuShows");
  QTest::addColumn<bool>("firstStartAfter");
  // The first-start mark is used up only by showing the assistant: it stays true where the
  // assistant is switched off and where a file is opened. The quick menu depends only on whether
  // something was opened.
  QTest::newRow("nothing opened") << false << true << false << 1 << 1 << false;
  QTest::newRow("first start is used up") << false << true << true << 1 << 1 << false;
  QTest::newRow("assistant switched off") << false << false << true << 0 << 1 << true;
  QTest::newRow("command-line file") << true << true << true << 0 << 0 << true;
}

void MainFirstShowTest::assistantOnlyWithoutCommandLineFiles() {
  QFETCH(bool, withFile);
  QFETCH(bool, assistant);
  QFETCH(bool, firstStart);
  QFETCH(int, assistantShows);
  QFETCH(int, quickMenuShows);
  QFETCH(bool, firstStartAfter);
  const QString file = WriteLinesIn(FFixture.Dir(), "page.php", {"<?php echo 1; ?>"});
  TformMain &main = FFixture.Main();
  WriteSettingBool(*SettingsIni, QStringLiteral("Other"), QStringLiteral("Assistent"), assistant);
  WriteSettingBool(*SettingsIni, QStringLiteral("Other"), QStringLiteral("FirstStart"), firstStart);
  QStringList args{"halvetra"};
  if (withFile)
    args << file;
  main.FormShow(args);
  // The second call must add nothing, so the counts below still hold for a single start.
  main.FormShow(args);
  QCOMPARE(main.FAssistantShowCount, assistantShows);
  QCOMPARE(main.FQuickMenuShowCount, quickMenuShows);
  QCOMPARE(ReadSettingBool(*SettingsIni, QStringLiteral("Other"), QStringLiteral("FirstStart")), firstStartAfter);
  QCOMPARE(OpenedFileList.size(), withFile ? 1 : 0);
}

void MainFirstShowTest::newDocumentFromTemplate_data() {
  QTest::addColumn<QString>("command");
  QTest::addColumn<QString>("templateName");
  // The kind serves twice: for picking the expected highlighter and as the index in the
  // highlighter box.
  QTest::addColumn<int>("kind");
  QTest::addColumn<int>("checkTab");  // the check and code-browser tabs the document remembers
  QTest::addColumn<int>("codeBrowserTab");
  QTest::newRow("php") << "menuFileNewPHP" << "PHP" << int(hkHtml) << 2 << 1;
  QTest::newRow("css") << "menuFileNewCss" << "CSS" << int(hkCss) << 3 << 2;
  QTest::newRow("sql") << "menuFileNewSql" << "SQL" << int(hkSql) << 0 << 0;
  QTest::newRow("ini") << "menuFileNewIni" << "INI" << int(hkIni) << 0 << 0;
}

void MainFirstShowTest::newDocumentFromTemplate() {
  QFETCH(QString, command);
  QFETCH(QString, templateName);
  QFETCH(int, kind);
  QFETCH(int, checkTab);
  QFETCH(int, codeBrowserTab);
  const QString path = UserDataPath("templates/" + templateName + ".dat");
  // The template must be there before the command runs, since its lines become the text of the new
  // document.
  WriteProgramLines(path, {"first " + templateName, "second"});
  TformMain &main = FFixture.Main();
  auto *action = main.findChild<QAction *>(command);
  QVERIFY(action);
  action->trigger();
  QCOMPARE(OpenedFileList, QStringList{"Unbenannt [1]"});
  TformChild *child = CurrentChild;
  QVERIFY(child->Untitled());
  QCOMPARE(child->srcEdit->Lines()->Get(0), "first " + templateName);
  // Text that came from the template does not count as a change by the user.
  QVERIFY(!child->srcEdit->Modified());
  QCOMPARE(child->srcEdit->Highlighter(), HighlighterOfKind(main, kind, false));
  QCOMPARE(main.barOptionsHighlighter->currentIndex(), kind);
  QCOMPARE(child->CheckTabIndex, checkTab);
  QCOMPARE(child->CodeBrowserTabIndex, codeBrowserTab);
  // Rows with 0 only check what the document remembers and leave the tab shown at the moment open.
  if (checkTab != 0)
    QCOMPARE(main.Checks().ActiveTab(), checkTab);

  // Without its template the command still makes an empty document of that kind.
  QVERIFY(QFile::remove(path));
  action->trigger();
  // The first untitled document is still open, so the number goes on to 2.
  QCOMPARE(CurrentChild->FileName(), QString("Unbenannt [2]"));
  // An empty text still counts as one line.
  QCOMPARE(CurrentChild->srcEdit->Lines()->Count(), 1);
  QCOMPARE(CurrentChild->srcEdit->Highlighter(), HighlighterOfKind(main, kind, false));
}

void MainFirstShowTest::templateDialogListsAndOpens() {
  const QString folder = UserDataPath("templates");
  // The extension in capitals has to be recognised and left off the name. The text file and the
  // folder sub.dat must both be passed over, the folder although its name fits.
  WriteProgramLines(folder + "/aaa.DAT", {"upper"});
  WriteProgramLines(folder + "/notes.txt", {"no"});
  QVERIFY(QDir(folder).mkpath("sub.dat"));
  const QStringList names = TformFilesMore::TemplateNames(folder);
  QVERIFY(names.contains("aaa"));
  QVERIFY(names.contains("PHP"));
  QVERIFY(!names.contains("notes"));
  QVERIFY(!names.contains("sub"));
  // A copy sorted without regard to case equals the list only if that was already in this order,
  // for example "aaa" before "PHP".
  QStringList sorted = names;
  sorted.sort(Qt::CaseInsensitive);
  QCOMPARE(names, sorted);

  // The answerer reads both by reference, so the test steers each opening by changing them between
  // the triggers.
  QString pick;
  int answer = mrOk;
  SetModalAnswerer([&](const TModalRequest &request) -> std::optional<TModalReply> {
    if (auto *dialog = qobject_cast<TformFilesMore *>(request.Dialog)) {
      const auto items = dialog->listView->findItems(pick, Qt::MatchExactly);
      // When nothing bears the name, the dialog keeps the selection it came up with.
      if (!items.isEmpty())
        dialog->listView->setCurrentItem(items.first());
      return TModalReply{answer};
    }
    return TModalReply{mrOk};
  });
  TformMain &main = FFixture.Main();
  pick = "aaa";
  main.menuFileNewMore->trigger();
  QCOMPARE(OpenedFileList, QStringList{"Unbenannt [1]"});
  // OK makes an untitled document filled from the template and leaves the template's own file
  // unopened.
  QCOMPARE(CurrentChild->srcEdit->Lines()->Get(0), QString("upper"));

  answer = mrYes;  // edit the template itself
  main.menuFileNewMore->trigger();
  QCOMPARE(OpenedFileList.size(), 2);
  // The file is opened under its name as it stands on disk, with the extension in capitals.
  QCOMPARE(OpenedFileList.last(), folder + "/aaa.DAT");

  // After Cancel the list keeps its two entries: neither a new document nor the template is
  // opened.
  answer = mrCancel;
  main.menuFileNewMore->trigger();
  QCOMPARE(OpenedFileList.size(), 2);
}

QTEST_MAIN(MainFirstShowTest)
#include "MainFirstShow_test.moc"
