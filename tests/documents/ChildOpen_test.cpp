// Tests of opening documents in the main window: checks, the unknown-type question, highlighters and side data.
#include "DocumentTestSupport.h"

#include "app/OpenedFilesBar.h"
#include "app/uMain.h"
#include "documents/InsertController.h"
#include "app/uMainChildren.h"
#include "documents/uHighlighterExtensions.h"
#include "platform/ini/MemIniFile.h"
#include "platform/text/ProgramFiles.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/uMainLists.h"
#include "services/uPaths.h"
#include "services/uSettingsIni.h"
#include "tools/uDiff.h"
#include "tools/uUnknownType.h"
#include "support/MainWindowFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QUrl>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Opens documents in the main window through CreateMDIChild, the open command, drops, the
// recent-files menu and the commands for new documents, then checks the windows and the shared
// lists they leave behind. Each test runs between FFixture.Prepare() and FFixture.Release() and
// works on one TformMain. No dialog waits for a user: init() installs an answerer that logs every
// modal request in FAsked and replies at once, and a test that needs other replies puts its own in
// place with SetModalAnswerer. OpenedFileList, SettingsIni and formUnknownType are globals, so a
// test reads results from them as well as from the window.
class ChildOpenTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void init();
  void cleanup();
  void unknownExtensionAsks();
  void fileDiffCommandOpensComparison();
  void openCommandOpensChosenFiles();
  void dropsAndRecentFilesAskWhenAlreadyOpen();
  void highlighterAndTabsByExtension_data();
  void highlighterAndTabsByExtension();
  void missingFileIsReportedAndForgotten();
  void untitledDocumentTakesTheNewDocumentHighlighter();
  void newDocumentLeavesAFileOfItsNameAlone_data();
  void newDocumentLeavesAFileOfItsNameAlone();
  void reopenedDocumentGetsItsBookmarksAndCaretBack();

private:
  TMainWindowFixture FFixture;
  QStringList FAsked;            // dialog classes and message texts, in order
  // Used up from the front, one per question. An empty list means Cancel, so a question the test
  // did not plan for opens nothing.
  QList<int> FUnknownAnswers;    // answers of the unknown-type question
  QList<QObject *> FQuestions;   // the question windows asked, in order
  // Copied into the question's check box before the answer is returned, as if the user had ticked
  // it and then pressed the button.
  bool FTickDontShow = false;
};

// Resets the recorded state before installing the answerer. If Prepare() fails, QVERIFY leaves
// init() early and Qt Test skips the test function, so no test body runs on a half-built fixture.
void ChildOpenTest::init() {
  QVERIFY(FFixture.Prepare());
  FAsked.clear();
  FUnknownAnswers.clear();
  FQuestions.clear();
  FTickDontShow = false;
  SetModalAnswerer([this](const TModalRequest &request) -> std::optional<TModalReply> {
    // The cast singles out the unknown-type question, whose reply and check box a test controls.
    // Other requests are logged and get OK further down.
    if (auto *question = qobject_cast<TformUnknownType *>(request.Dialog)) {
      FAsked << request.DialogClass + QLatin1Char(':') + question->labelFilename->text();
      FQuestions << question;
      question->checkBoxShow->setChecked(FTickDontShow);
      return TModalReply{FUnknownAnswers.isEmpty() ? int(mrCancel) : FUnknownAnswers.takeFirst()};
    }
    // A request without a dialog window has no class worth logging, so its message text is kept;
    // missingFileIsReportedAndForgotten compares exactly that text.
    FAsked << (request.Dialog ? request.DialogClass : request.Text);
    return TModalReply{mrOk};
  });
}

void ChildOpenTest::cleanup() {
  FFixture.Release();
}

// Walks the question through Cancel, a known extension, and OK with the question switched off.
// FAsked is never cleared on the way, so its size is a running total: 1 after the cancel, still 1
// after readme.txt, and 2 at the end.
void ChildOpenTest::unknownExtensionAsks() {
  TformMain &main = FFixture.Main();
  const QString notes = WriteLinesIn(FFixture.Dir(), "notes.xyz", {"a"});
  const QString text = WriteLinesIn(FFixture.Dir(), "readme.txt", {"a"});
  // The starting condition for the rest: with the flag already off, notes.xyz would open at once
  // and the Cancel branch would never be reached.
  QVERIFY(main.FAlertUnknownType);
  // Cancel: nothing is opened.
  QVERIFY(!main.CreateMDIChild(notes));
  QCOMPARE(main.DocumentCount(), 0);
  QCOMPARE(FAsked.size(), 1);
  QVERIFY(FAsked[0].startsWith(QStringLiteral("formUnknownType:")));
  QVERIFY(FAsked[0].contains(QStringLiteral("notes.xyz")));
  // "txt" never asks.
  QVERIFY(main.CreateMDIChild(text));
  QCOMPARE(FAsked.size(), 1);
  // OK with the question switched off opens it, and later files do not ask.
  FUnknownAnswers = {mrOk};
  // The tick takes effect together with the mrOk queued above. One answered question therefore has
  // to open the file, clear FAlertUnknownType and store "0" in the settings.
  FTickDontShow = true;
  // The path arrives with two blanks in front and a quote mark behind, yet the document must carry
  // the plain path. The count is 2 because readme.txt is already open.
  QVERIFY(main.CreateMDIChild(QStringLiteral("  ") + notes + QStringLiteral("\"")));
  QCOMPARE(main.DocumentCount(), 2);
  QCOMPARE(ActiveChild(main)->FileName(), notes);
  QVERIFY(!main.FAlertUnknownType);
  QCOMPARE(SettingsIni->ReadString("Other", "AlertUnknownType", ""), QStringLiteral("0"));
  // The extension qqq is as unknown as xyz, so the unchanged total of 2 shows that the flag
  // silences the question for other extensions too.
  QVERIFY(main.CreateMDIChild(WriteLinesIn(FFixture.Dir(), "other.qqq", {"b"})));
  QCOMPARE(FAsked.size(), 2);
  // One question window serves every ask and stays for the next.
  QVERIFY(formUnknownType);
  // Two asks, one cancelled and one accepted, must yield the same pointer. Code that uses
  // formUnknownType can rely on it still existing after a question has been answered.
  QCOMPARE(FQuestions.size(), 2);
  QCOMPARE(FQuestions[0], FQuestions[1]);
  QCOMPARE(FQuestions[0], formUnknownType);
}

// The kind is both the expected highlighter and the expected selector index; the other two numbers
// are expected tab indexes. PHP and HTML share hkHtml but not their tabs: index.php gives 2 and 1,
// page.HTML gives 1 and 0. The upper-case extension also shows that case does not matter.
void ChildOpenTest::highlighterAndTabsByExtension_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<int>("kind");
  QTest::addColumn<int>("checkTab");
  QTest::addColumn<int>("codeBrowserTab");
  QTest::newRow("css") << "style.css" << int(hkCss) << 3 << 2;
  QTest::newRow("php") << "index.php" << int(hkHtml) << 2 << 1;
  QTest::newRow("html") << "page.HTML" << int(hkHtml) << 1 << 0;
  QTest::newRow("sql") << "dump.sql" << int(hkSql) << 0 << 0;
  QTest::newRow("txt") << "readme.txt" << int(hkNone) << 0 << 0;
}

// Opens one file per row and checks everything an open has to set: highlighters, selector, tabs,
// lists, text, host and window state. Each row starts from a fresh fixture, so OpenedFileList must
// hold exactly the one path.
void ChildOpenTest::highlighterAndTabsByExtension() {
  QFETCH(QString, name);
  QFETCH(int, kind);
  QFETCH(int, checkTab);
  QFETCH(int, codeBrowserTab);
  TformMain &main = FFixture.Main();
  const QString path = WriteLinesIn(FFixture.Dir(), name, {"x", "y"});
  QVERIFY(main.CreateMDIChild(path));
  TformChild *child = ActiveChild(main);
  QVERIFY(child);
  // The last argument of HighlighterOfKind chooses between the object for the main view and the
  // one for the second view. The two views must not be given the same one.
  QCOMPARE(child->srcEdit->Highlighter(), HighlighterOfKind(main, kind, false));
  QCOMPARE(child->srcEditExtra->Highlighter(), HighlighterOfKind(main, kind, true));
  // The selector index is compared with the kind number itself, so the entries in the box have to
  // stay in the order of the kinds.
  QCOMPARE(main.barOptionsHighlighter->currentIndex(), kind);
  QCOMPARE(child->CheckTabIndex, checkTab);
  QCOMPARE(child->CodeBrowserTabIndex, codeBrowserTab);
  QCOMPARE(OpenedFileList, QStringList{path});
  QCOMPARE(main.tbxMRUList.Items.value(0), path);
  // Lines are indexed from 0, so index 1 is the second line, "y". Filling the editor must not
  // count as an edit, which the next check guards.
  QCOMPARE(child->srcEdit->Lines()->Get(1), QStringLiteral("y"));
  QVERIFY(!child->srcEdit->Modified());
  QVERIFY(main.Host().ActiveDocument());
  QCOMPARE(main.Host().ActiveDocument()->DocumentFileName(), path);
  QVERIFY(main.mdiArea->activeSubWindow()->isMaximized());
  QVERIFY(FAsked.isEmpty());
}

void ChildOpenTest::missingFileIsReportedAndForgotten() {
  TformMain &main = FFixture.Main();
  const QString gone = FFixture.FilePath("gone.html");
  // A second entry stands beside the missing one to show that only the missing path is dropped. It
  // names a file that was never created, so the failed open must not tidy up other entries.
  main.tbxMRUList.Items = {FFixture.FilePath("a.html"), gone};
  QVERIFY(!main.CreateMDIChild(gone));
  QCOMPARE(main.DocumentCount(), 0);
  // Comparing the whole list proves two things at once: the message text, and that no further
  // question or message came up.
  QCOMPARE(FAsked, QStringList{QStringLiteral("Datei '%1' konnte nicht gefunden werden").arg(gone)});
  QCOMPARE(main.tbxMRUList.Items, QStringList{FFixture.FilePath("a.html")});
  QVERIFY(OpenedFileList.isEmpty());
}

void ChildOpenTest::untitledDocumentTakesTheNewDocumentHighlighter() {
  TformMain &main = FFixture.Main();
  // The stored 5 has to come out as hkSql, both in the editor and in the selector.
  SettingsIni->WriteInteger("Other", "HighlighterNew", 5);
  // The counter holds the last number given out. Starting from 6, the next document is named
  // "Unbenannt [7]", as the list check below expects.
  main.FUntitledCount = 6;
  TformChild *child = main.NewUntitledChild();
  QCOMPARE(child, ActiveChild(main));
  QVERIFY(child->Untitled());
  QCOMPARE(child->srcEdit->Highlighter(), HighlighterOfKind(main, hkSql, false));
  QCOMPARE(main.barOptionsHighlighter->currentIndex(), int(hkSql));
  QCOMPARE(OpenedFileList, QStringList{"Unbenannt [7]"});
  // An untitled document is listed among the open ones but has no file to return to, so it must
  // stay out of the recent files.
  QVERIFY(main.tbxMRUList.Items.isEmpty());
  QVERIFY(FAsked.isEmpty());
}

// The number picks the branch of the switch in the test; 3 falls through to its default branch.
// All rows share the same expectations, so a further way of creating a document needs one row and
// one case.
void ChildOpenTest::newDocumentLeavesAFileOfItsNameAlone_data() {
  QTest::addColumn<int>("command");
  QTest::newRow("Neu") << 0;
  QTest::newRow("Neu CSS") << 1;
  QTest::newRow("Neu PHP") << 2;
  QTest::newRow("double-click on the file bar") << 3;
}

// A new document is untitled by its flag: a user's file that carries the
// untitled name in the working folder is neither asked about, nor loaded, nor written.
void ChildOpenTest::newDocumentLeavesAFileOfItsNameAlone() {
  QFETCH(int, command);
  const QString userFile = FFixture.FilePath("Unbenannt [1]");
  QVERIFY(WriteBytes(userFile, "user data\n"));
  const QString folder = QDir::currentPath();
  // A bare "Unbenannt [1]" is a relative name. Only with the fixture folder as working folder does
  // it resolve to the user's file, so without this line the test could not catch an accidental
  // load or write.
  QDir::setCurrent(FFixture.Path());
  // QVERIFY and QCOMPARE return from the function on failure. The guard puts the old working
  // folder back on those paths too, so later rows are not affected.
  const auto restore = qScopeGuard([&folder] { QDir::setCurrent(folder); });
  TformMain &main = FFixture.Main();
  switch (command) {
  case 0: main.NewFile(); break;
  case 1: main.Insert().NewCssFile(); break;
  case 2: main.Insert().NewPHPFile(); break;
  default: main.OpenedFiles().barFilesMouseDown(Qt::MiddleButton, false); break;
  }
  QVERIFY(FAsked.isEmpty());
  TformChild *child = ActiveChild(main);
  QVERIFY(child);
  QVERIFY(child->Untitled());
  QCOMPARE(child->FileName(), QStringLiteral("Unbenannt [1]"));
  QVERIFY(!child->srcEdit->Text().contains(QStringLiteral("user data")));
  QVERIFY(main.tbxMRUList.Items.isEmpty());
  // Saving asks for a name; cancelled, the user's file is as it was.
  child->srcEdit->SetSelText(QStringLiteral("new text"));
  QList<TModalRequest> saves;
  // Takes over from the answerer of init(), so requests now collect in saves and FAsked stops
  // growing. Cancel ends the file dialog without a name.
  SetModalAnswerer([&saves](const TModalRequest &request) -> std::optional<TModalReply> {
    saves << request;
    return TModalReply{mrCancel};
  });
  main.SaveFile();
  QCOMPARE(saves.size(), 1);
  QCOMPARE(saves[0].Kind, TModalRequest::SaveFile);
  QCOMPARE(ReadBytes(userFile), QByteArray("user data\n"));
  QVERIFY(child->Untitled());
}

// Bookmarks and caret have to survive the end of one main window and come back in another, which
// needs both the write and the read side to work.
void ChildOpenTest::reopenedDocumentGetsItsBookmarksAndCaretBack() {
  const QString path = WriteLinesIn(FFixture.Dir(), "list.ini", {"[a]", "b=1", "c=2", "d=3", "e=4"});
  {
    // This window lives only inside the block. It is closed and destroyed before the fixture's
    // window is asked for, so what the second one shows comes from stored data and not from a
    // living document.
    TformMain main;
    QVERIFY(main.CreateMDIChild(path));
    TformChild *child = ActiveChild(main);
    child->srcEdit->SetBookMark(3, 1, 4);
    child->srcEdit->SetCaretXY(BufferCoord(2, 3));
    QVERIFY(child->SaveBookmarks(path));
    child->RememberCaretPosition(path, CursorPositions);
    QVERIFY(main.FormClose());  // writes the caret positions
  }
  // The list is global and still there after the first window has gone. Emptied, it cannot make
  // the path look already open to the second window.
  OpenedFileList.clear();
  TformMain &main = FFixture.Main();
  QVERIFY(main.CreateMDIChild(path));
  TformChild *child = ActiveChild(main);
  int x = 0, y = 0;
  QVERIFY(child->srcEdit->GetBookMark(3, x, y));
  QCOMPARE(y, 4);
  // A bookmark belongs to both views, so restoring it in the main editor alone would not be
  // enough.
  QVERIFY(child->srcEditExtra->GetBookMark(3, x, y));
  QCOMPARE(child->GetActiveEditor()->CaretY(), 3);
}

void ChildOpenTest::fileDiffCommandOpensComparison() {
  TformMain &main = FFixture.Main();
  const QString page = WriteLinesIn(FFixture.Dir(), "page.html", {"<p>a</p>"});
  QVERIFY(main.CreateMDIChild(page));
  main.actionFileDiff->trigger();
  QVERIFY(formDiff);
  QVERIFY(formDiff->isVisible());
  // The comparison window is still open after the command has returned, so the test gets rid of it
  // itself.
  delete formDiff;
}

void ChildOpenTest::openCommandOpensChosenFiles() {
  TformMain &main = FFixture.Main();
  const QString a = WriteLinesIn(FFixture.Dir(), "a.php", {"<?php"}), b = WriteLinesIn(FFixture.Dir(), "b.css", {"p {}"});
  // Answers only the request for files to open. The reply carries the button, the chosen files and
  // the filter index 3, which must end up in FFilterIndex.
  SetModalAnswerer([&](const TModalRequest &request) -> std::optional<TModalReply> {
    if (request.Kind != TModalRequest::OpenFiles)
      return std::nullopt;
    TModalReply reply{mrOk, {a, b}, 3};
    return reply;
  });
  main.actionOpenFile->trigger();
  QCOMPARE(OpenedFileList, (QStringList{a, b}));
  QCOMPARE(main.FFilterIndex, 3);
  // The panel lock must be released again once the whole batch has been opened, or the panels
  // would stay locked.
  QVERIFY(!main.FPanelUpdateLock);
}

// One long sequence in which each step builds on the files the previous ones left open. The order
// of OpenedFileList is therefore part of every check, and d.css must never get in.
void ChildOpenTest::dropsAndRecentFilesAskWhenAlreadyOpen() {
  TformMain &main = FFixture.Main();
  const QString a = WriteLinesIn(FFixture.Dir(), "a.css", {"a {}"}), b = WriteLinesIn(FFixture.Dir(), "b.css", {"b {}"}), c = WriteLinesIn(FFixture.Dir(), "c.css", {"c {}"}),
                d = WriteLinesIn(FFixture.Dir(), "d.css", {"d {}"});
  QList<int> answers;  // of the already-open question, in turn
  QStringList asked;   // the files it was asked for, and the messages shown
  // Captures answers and asked by reference, so a step only assigns new answers and need not
  // install the answerer again. With no answer left the question is cancelled.
  SetModalAnswerer([&](const TModalRequest &request) -> std::optional<TModalReply> {
    if (request.DialogClass == QLatin1String("TformIsOpened")) {
      asked << request.Dialog->findChild<QLabel *>(QStringLiteral("labelFilename"))->text();
      return TModalReply{answers.isEmpty() ? int(mrCancel) : answers.takeFirst()};
    }
    asked << request.Text;
    return TModalReply{mrOk};
  });
  // Imitates a drag from the desktop: the enter event first, then the drop, and the drop only if
  // the enter was accepted, as Qt itself does. sendEvent() returns after handling, so the mime
  // data may live on the stack.
  const auto drop = [&main](const QStringList &files) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString &file : files)
      urls << QUrl::fromLocalFile(file);
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&main, &enter);
    if (!enter.isAccepted())
      return false;
    QDropEvent dropped(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&main, &dropped);
    return true;
  };
  // Files from the desktop open in order.
  QVERIFY(drop({a, b}));
  QCOMPARE(OpenedFileList, (QStringList{a, b}));
  QVERIFY(!main.FPanelUpdateLock);
  // An open one asks; "bring to front" and the rest open.
  answers = {mrOk};
  // Dropping a and c asks once, for a only. mrOk lets the batch go on, so c is added after b.
  QVERIFY(drop({a, c}));
  QCOMPARE(asked.size(), 1);
  QVERIFY(asked[0].endsWith(QStringLiteral("a.css")));
  QCOMPARE(OpenedFileList, (QStringList{a, b, c}));
  // The question already showing elsewhere (7) skips the rest.
  answers = {mrNo};
  // Here the answer ends the batch: d comes after a in the drop and must not be opened.
  QVERIFY(drop({a, d}));
  QCOMPARE(OpenedFileList, (QStringList{a, b, c}));
  // An open document whose file is gone is reported, and the rest is skipped.
  QVERIFY(QFile::remove(b));
  asked.clear();
  // The single entry is the missing-file message, so an open document whose file is gone is not
  // asked about first. The count stays at 3: b keeps its window and d is never reached.
  QVERIFY(drop({b, d}));
  QCOMPARE(asked.size(), 1);
  QVERIFY(asked[0].contains(QStringLiteral("konnte nicht gefunden werden")));
  QCOMPARE(OpenedFileList.size(), 3);
  // A drag without files is refused.
  QMimeData text;
  // The text names an existing file on purpose. Only URLs count, so a file name dragged as plain
  // text is not taken.
  text.setText(QStringLiteral("a.css"));
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&main, &enter);
  QVERIFY(!enter.isAccepted());
  // The recent-files menu asks too: "reload" brings a's text from disk.
  WriteProgramLines(a, {"a { color: red }"});
  answers = {mrYesToAll};
  asked.clear();
  QAction *recentA = nullptr;
  // The menu is searched by full path, which is the text its entries must show. No match leaves
  // recentA null, and the check below stops the test before it is used.
  for (QAction *item : main.menuFileLatest->actions())
    if (item->text() == a)
      recentA = item;
  QVERIFY(recentA);
  recentA->trigger();
  QCOMPARE(asked.size(), 1);
  QCOMPARE(ActiveChild(main)->FileName(), a);
  QCOMPARE(ActiveChild(main)->srcEdit->Lines()->Get(0), QStringLiteral("a { color: red }"));
  // The open dialog: a file already open asks, 7 stops before the next one.
  answers = {mrNo};
  // Now the open dialog supplies c and d. c is already open and draws the question, and its answer
  // stops the command before d.
  SetModalAnswerer([&](const TModalRequest &request) -> std::optional<TModalReply> {
    if (request.Kind == TModalRequest::OpenFiles)
      return TModalReply{mrOk, {c, d}, 1};
    return TModalReply{answers.isEmpty() ? int(mrCancel) : answers.takeFirst()};
  });
  main.actionOpenFile->trigger();
  QVERIFY(!OpenedFileList.contains(d));
}

QTEST_MAIN(ChildOpenTest)
#include "ChildOpen_test.moc"
