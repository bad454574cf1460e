// Tests of the check for open files changed on disk when the application becomes active.
#include "DocumentTestSupport.h"

#include "app/uMain.h"
#include "app/uMainChildren.h"
#include "documents/uFilesChanged.h"
#include "platform/text/ProgramFiles.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/uMainLists.h"
#include "services/uPaths.h"
#include "services/uSettingsIni.h"
#include "support/MainWindowFixture.h"

#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>
#include <utility>

namespace {

// Stands for another program writing the file at a given time.
bool SetWriteTime(const QString &fileName, const QDateTime &time) {
  // Opening for reading and writing keeps the contents, where write-only would empty the file
  // before its time is set.
  QFile f(fileName);
  return f.open(QIODevice::ReadWrite) && f.setFileTime(time, QFileDevice::FileModificationTime);
}

// The time every test file has when it is opened.
const QDateTime kOpened(QDate(2024, 5, 1), QTime(12, 0), Qt::UTC);

}  // namespace

// Checks what happens to open documents when their files change on disk and the application
// becomes active. The usual course is to open files with the time kOpened, rewrite them with a
// later time, queue the replies and call ApplicationActivate(). The answerer set in init() runs
// during that call, so replies have to be queued beforehand. It records the question in FLabels
// and takes the next reply from the fixture; afterwards the tests compare the number of questions,
// the editor texts and the stored dates.
class FilesChangedTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void init();
  void cleanup();
  void theQuestion();
  void theQuestionInEnglish();
  void nearTheStoredDateIsNotReported_data();
  void nearTheStoredDateIsNotReported();
  void yesReloadsAsOneUndoStep_data();
  void yesReloadsAsOneUndoStep();
  void yesToAllReloadsTheRestWithoutAsking();
  void cancelLeavesTheRestForTheNextActivation();
  void noKeepsTheDocumentAndTheChangeIsNotReportedAgain();
  void reloadFromTheAlreadyOpenQuestionStillReports();
  void switchedOffChecksNothing();
  void filesGoneFromDiskAreSkipped();
  void activationDuringTheQuestionStartsNoSecondCheck();
  void becomingActiveStartsTheCheck();

private:
  // Writes the file with the opening time and opens it as a document.
  TformChild *Open(TformMain &main, const char *name, const QByteArray &text);
  // Another program writes the file `milliseconds` after it was opened.
  void Change(const QString &fileName, const QByteArray &text, qint64 milliseconds);

  // Prepared in init() and released in cleanup(), so each test function and each table row starts
  // with a fixture of its own.
  TMainWindowFixture FFixture;
  QStringList FLabels;          // labelConfirm of every question asked
  // Runs once while a question is open, after its text was recorded and before its reply is taken.
  // Tests use it to change something in the middle of a check.
  std::function<void()> FDuringQuestion;
};

void FilesChangedTest::init() {
  QVERIFY(FFixture.Prepare());
  FLabels.clear();
  FDuringQuestion = nullptr;
  SetModalAnswerer([this](const TModalRequest &request) -> std::optional<TModalReply> {
    // Other dialogs are not ignored: they add an entry to FLabels, which upsets the counts the
    // tests compare, and are cancelled. The check also protects the cast below, which is right
    // only for this dialog class.
    if (request.DialogClass != QStringLiteral("TformFilesChanged")) {
      FLabels << QStringLiteral("unexpected: ") + request.DialogClass + request.Text;
      return TModalReply{mrCancel};
    }
    FLabels << static_cast<TformFilesChanged *>(request.Dialog)->labelConfirm->text();
    // The hook is emptied before it is called, so a question asked from inside it would not start
    // it a second time.
    if (FDuringQuestion)
      std::exchange(FDuringQuestion, nullptr)();
    // With no reply left the question is cancelled, which ends the check instead of waiting for a
    // user. Tests that expect no further question rely on the count in FLabels to notice one.
    return FFixture.Replies.isEmpty() ? TModalReply{mrCancel} : FFixture.Replies.takeFirst();
  });
}

void FilesChangedTest::cleanup() {
  FFixture.Release();
}

// The time is set before the document is opened, because opening is when the document takes over
// the file's date. Any step that fails gives null, which the callers check.
TformChild *FilesChangedTest::Open(TformMain &main, const char *name, const QByteArray &text) {
  const QString path = FFixture.FilePath(QLatin1String(name));
  if (!WriteBytes(path, text) || !SetWriteTime(path, kOpened) || !main.CreateMDIChild(path))
    return nullptr;
  return ActiveChild(main);
}

void FilesChangedTest::Change(const QString &fileName, const QByteArray &text, qint64 milliseconds) {
  QVERIFY(WriteBytes(fileName, text));
  // The time has to be set after the bytes, since writing stamps the file with the current time.
  QVERIFY(SetWriteTime(fileName, kOpened.addMSecs(milliseconds)));
}

void FilesChangedTest::theQuestion() {
  TformMain &main = FFixture.Main();
  TformChild *child = Open(main, "q.txt", "q");
  QVERIFY(child);
  // The other tests build on this: the stored date equals kOpened exactly, so the offsets passed
  // to Change() are the distance to it.
  QCOMPARE(child->FileDate().toUTC(), kOpened);
  Change(child->FileName(), "r", 5000);
  FFixture.Replies = {TModalReply{mrNo}};
  main.ApplicationActivate();
  QCOMPARE(FLabels.size(), 1);
  QCOMPARE(FLabels[0], QStringLiteral("Datei '%1' wurde von einem anderen Programm geändert.\n"
                                      "Möchten Sie die Datei neu laden?\n\n"
                                      "Andernfalls können Sie wie bisher weiterarbeiten!")
                           .arg(child->FileName()));
  // One window for the whole run, owned by the main window.
  TformFilesChanged *form = formFilesChanged;
  QVERIFY(form);
  QCOMPARE(form->parent(), &main);
  QCOMPARE(form->windowTitle(), QStringLiteral("Bestätigung"));
  QVERIFY(form->findChild<QLabel *>(QStringLiteral("imageQuestion")));
  // The results are given as plain numbers, so the test holds the values themselves and not just
  // agreement with the named constants.
  const struct {
    QPushButton *button;
    const char *caption, *hint;
    int result;
  } buttons[] = {{form->buttonYes, "&Ja", "Ja, Datei neuladen", 6},
                 {form->buttonYesAll, "Ja, a&lle", "Ja, alle Dateien neuladen", 10},
                 {form->buttonNo, "&Nein", "Nein, Datei nicht neuladen", 7},
                 {form->buttonCancel, "&Abbrechen", "", 2}};
  for (const auto &b : buttons) {
    QCOMPARE(b.button->text(), QString::fromUtf8(b.caption));
    QCOMPARE(b.button->toolTip(), QString::fromUtf8(b.hint));
    // The clicks go straight to the dialog after its question was answered; the result of each is
    // read before the next button replaces it.
    b.button->click();
    QCOMPARE(form->result(), b.result);
  }
  QVERIFY(form->buttonYes->isDefault());
  // Escape and the window frame close a dialog through reject(), which by default would leave 0.
  // Here it must give 2, the same as the cancel button.
  form->reject();
  QCOMPARE(form->result(), 2);
  // No reply is queued for this second change, so the question is cancelled. What matters is that
  // the same dialog object is used again.
  Change(child->FileName(), "s", 9000);
  main.ApplicationActivate();
  QCOMPARE(formFilesChanged, form);
}

void FilesChangedTest::theQuestionInEnglish() {
  // Written before the main window is first asked for, so that the language is in place when the
  // window and later the question take their texts.
  QVERIFY(WriteProgramLines(UserDataPath(QStringLiteral("data/config.dat")), {"[Other]", "Language=en"}));
  TformMain &main = FFixture.Main();
  TformChild *child = Open(main, "q.txt", "q");
  QVERIFY(child);
  Change(child->FileName(), "r", 5000);
  FFixture.Replies = {TModalReply{mrNo}};
  main.ApplicationActivate();
  QCOMPARE(FLabels.size(), 1);
  QCOMPARE(FLabels[0], QStringLiteral("File '%1' was changed by another program.\nDo you want to reload it?\n\n"
                                      "Otherwise you can go on working as before!")
                           .arg(child->FileName()));
  QCOMPARE(formFilesChanged->windowTitle(), QStringLiteral("Confirmation"));
  QCOMPARE(formFilesChanged->buttonYesAll->text(), QStringLiteral("Yes to &all"));
  QCOMPARE(formFilesChanged->buttonYesAll->toolTip(), QStringLiteral("Yes, reload all files"));
}

void FilesChangedTest::nearTheStoredDateIsNotReported_data() {
  QTest::addColumn<qint64>("milliseconds");
  QTest::addColumn<bool>("reported");
  // The values are cast because a table row must have exactly the type of its column; a plain int
  // would not match qint64.
  QTest::addRow("same time") << qint64(0) << false;
  QTest::addRow("half a second later") << qint64(500) << false;
  QTest::addRow("one second later") << qint64(1000) << false;
  // The limit lies between this row and the next: a file 1001 ms newer than the stored date is
  // still taken as unchanged, and 1002 ms is reported.
  QTest::addRow("one second and a millisecond") << qint64(1001) << false;
  QTest::addRow("just past that") << qint64(1002) << true;
  QTest::addRow("an hour later") << qint64(3600000) << true;
  // Only a later time counts as a change. A file set back by a minute is not reported, although
  // its contents differ.
  QTest::addRow("earlier") << qint64(-60000) << false;
}

void FilesChangedTest::nearTheStoredDateIsNotReported() {
  QFETCH(qint64, milliseconds);
  QFETCH(bool, reported);
  TformMain &main = FFixture.Main();
  TformChild *child = Open(main, "t.css", "a {}");
  QVERIFY(child);
  Change(child->FileName(), "b {}", milliseconds);
  // Queued for all rows; where nothing is reported the reply simply stays unused. The text
  // therefore remains "a {}" in either case, and the number of questions is what tells the rows
  // apart.
  FFixture.Replies = {TModalReply{mrNo}};
  main.ApplicationActivate();
  QCOMPARE(FLabels.size(), reported ? 1 : 0);
  QCOMPARE(child->srcEdit->Text(), QStringLiteral("a {}"));
}

void FilesChangedTest::yesReloadsAsOneUndoStep_data() {
  // The user's own edit before the reload is once an insertion and once a deletion, because the
  // reload must not merge with either kind of undo step.
  QTest::addColumn<bool>("typed");
  QTest::addColumn<QString>("before");
  QTest::addRow("after typing") << true << QStringLiteral("Xalpha");
  QTest::addRow("after deleting") << false << QStringLiteral("lpha");
}

void FilesChangedTest::yesReloadsAsOneUndoStep() {
  QFETCH(bool, typed);
  QFETCH(QString, before);
  TformMain &main = FFixture.Main();
  TformChild *a = Open(main, "a.txt", "alpha");
  TformChild *b = Open(main, "b.txt", "bravo");
  QVERIFY(a && b);
  // The document opened last is in front. This makes the later check meaningful, that the reload
  // brings the other one forward.
  QCOMPARE(ActiveChild(main), b);
  // An edit of the user's own before the file changes on disk.
  a->srcEdit->SetCaretXY(BufferCoord(1, 1));
  if (!typed)
    a->srcEdit->SetCaretAndSelection(BufferCoord(2, 1), BufferCoord(1, 1), BufferCoord(2, 1));
  // With the first character selected, an empty text deletes it and "alpha" becomes "lpha".
  // Without a selection, "X" is inserted at the start.
  a->srcEdit->SetSelText(typed ? QStringLiteral("X") : QString());
  QCOMPARE(a->srcEdit->Text(), before);
  Change(a->FileName(), "alpha\r\nnew", 10000);
  FFixture.Replies = {TModalReply{mrYes}};
  main.ApplicationActivate();
  QCOMPARE(FLabels.size(), 1);
  QVERIFY(FLabels[0].contains(a->FileName()));
  // The changed document came to the front with the text from disk and the new date.
  QCOMPARE(ActiveChild(main), a);
  QCOMPARE(a->srcEdit->Text(), QStringLiteral("alpha\r\nnew"));
  // The stored date moves along with the text, by the 10000 ms given to Change(). Otherwise the
  // same change would be reported again.
  QCOMPARE(a->FileDate().toUTC(), kOpened.addSecs(10));
  QCOMPARE(b->srcEdit->Text(), QStringLiteral("bravo"));
  // One undo takes the reload back, and only the reload.
  a->srcEdit->Undo();
  // The undo leads back to the edited text and not to "alpha", which would mean that the user's
  // edit had been swallowed by the reload.
  QCOMPARE(a->srcEdit->Text(), before);
  a->srcEdit->Redo();
  QCOMPARE(a->srcEdit->Text(), QStringLiteral("alpha\r\nnew"));
  // Typing after the reload is a step of its own, in both directions.
  a->srcEdit->SetCaretXY(BufferCoord(1, 1));
  a->srcEdit->SetSelText(QStringLiteral("Z"));
  a->srcEdit->Undo();
  QCOMPARE(a->srcEdit->Text(), QStringLiteral("alpha\r\nnew"));
  a->srcEdit->Redo();
  QCOMPARE(a->srcEdit->Text(), QStringLiteral("Zalpha\r\nnew"));
  // Three steps are taken back in turn: the typed "Z", the reload, and the user's first edit,
  // which ends at the text as it was opened.
  a->srcEdit->Undo();
  a->srcEdit->Undo();
  a->srcEdit->Undo();
  QCOMPARE(a->srcEdit->Text(), QStringLiteral("alpha"));
  // Asked once for this change: the next activation finds nothing.
  main.ApplicationActivate();
  QCOMPARE(FLabels.size(), 1);
}

void FilesChangedTest::yesToAllReloadsTheRestWithoutAsking() {
  TformMain &main = FFixture.Main();
  QList<TformChild *> children;
  for (const char *name : {"a.html", "b.html", "c.html", "d.html"})
    children << Open(main, name, "old");
  QVERIFY(!children.contains(nullptr));
  // The unchanged file stands between changed ones, so the check has to pass over it and go on to
  // the last.
  for (int i : {0, 1, 3})
    Change(children[i]->FileName(), "new", 2000);
  // A single reply for three changed files. A second question would be counted and also cancelled,
  // leaving later documents with the old text.
  FFixture.Replies = {TModalReply{mrYesToAll}};
  main.ApplicationActivate();
  QCOMPARE(FLabels.size(), 1);
  QVERIFY(FLabels[0].contains(children[0]->FileName()));
  for (int i : {0, 1, 3})
    QCOMPARE(children[i]->srcEdit->Text(), QStringLiteral("new"));
  // The unchanged one is left alone: no reload step on its undo list.
  QCOMPARE(children[2]->srcEdit->Text(), QStringLiteral("old"));
  // Equal text alone would not show that the document was spared, since its file still holds
  // "old"; the empty undo list does.
  QVERIFY(!children[2]->srcEdit->UndoList()->CanUndo());
  // Reloading brings a document to the front, so after the run the last one reloaded is active.
  QCOMPARE(ActiveChild(main), children[3]);
  // "Alle" lasts for one check only.
  Change(children[2]->FileName(), "newer", 4000);
  // This activation must ask about the third file again. Had the earlier answer been kept, the
  // text would become "newer" without a question.
  FFixture.Replies = {TModalReply{mrNo}};
  main.ApplicationActivate();
  QCOMPARE(FLabels.size(), 2);
  QCOMPARE(children[2]->srcEdit->Text(), QStringLiteral("old"));
}

void FilesChangedTest::cancelLeavesTheRestForTheNextActivation() {
  TformMain &main = FFixture.Main();
  TformChild *a = Open(main, "a.js", "var a;");
  TformChild *b = Open(main, "b.js", "var b;");
  QVERIFY(a && b);
  Change(a->FileName(), "var a2;", 3000);
  Change(b->FileName(), "var b2;", 3000);
  // Two files have changed but one reply is enough: cancelling the first question ends the check
  // before the second file is asked about.
  FFixture.Replies = {TModalReply{mrCancel}};
  main.ApplicationActivate();
  QCOMPARE(FLabels.size(), 1);
  QVERIFY(FLabels[0].contains(a->FileName()));
  QCOMPARE(a->srcEdit->Text(), QStringLiteral("var a;"));
  QCOMPARE(b->srcEdit->Text(), QStringLiteral("var b;"));
  // The date of b is still the opening one, so its change remains newer and is found next time.
  // For a, being asked about was enough to settle the change, whatever the answer.
  QCOMPARE(b->FileDate().toUTC(), kOpened);
  // The next activation asks for b only: a's change was already reported.
  FFixture.Replies = {TModalReply{mrYes}};
  main.ApplicationActivate();
  QCOMPARE(FLabels.size(), 2);
  QVERIFY(FLabels[1].contains(b->FileName()));
  QCOMPARE(a->srcEdit->Text(), QStringLiteral("var a;"));
  QCOMPARE(b->srcEdit->Text(), QStringLiteral("var b2;"));
}

void FilesChangedTest::noKeepsTheDocumentAndTheChangeIsNotReportedAgain() {
  TformMain &main = FFixture.Main();
  TformChild *child = Open(main, "n.sql", "select 1;");
  QVERIFY(child);
  Change(child->FileName(), "select 2;", 5000);
  FFixture.Replies = {TModalReply{mrNo}};
  main.ApplicationActivate();
  QCOMPARE(FLabels.size(), 1);
  QCOMPARE(child->srcEdit->Text(), QStringLiteral("select 1;"));
  // Keeping the old text does not mark the document as modified and adds no undo step, even though
  // it now differs from the file.
  QVERIFY(!child->srcEdit->Modified());
  QVERIFY(!child->srcEdit->UndoList()->CanUndo());
  // No reply is queued, because no question may come: the date of the change was noted when it was
  // asked about.
  main.ApplicationActivate();
  QCOMPARE(FLabels.size(), 1);
  // A later change is news again.
  Change(child->FileName(), "select 3;", 9000);
  // The file is now 9 seconds past the opening time, against the 5 seconds already noted, so the
  // difference is beyond the limit again.
  FFixture.Replies = {TModalReply{mrYes}};
  main.ApplicationActivate();
  QCOMPARE(FLabels.size(), 2);
  QCOMPARE(child->srcEdit->Text(), QStringLiteral("select 3;"));
}

void FilesChangedTest::reloadFromTheAlreadyOpenQuestionStillReports() {
  TformMain &main = FFixture.Main();
  TformChild *child = Open(main, "o.xml", "<a/>");
  QVERIFY(child);
  Change(child->FileName(), "<b/>", 5000);
  // This path reloads the document without going through the check. The text is replaced at once,
  // but the next activation still asks about the same change.
  HandleAlreadyOpenAnswer(main, child->FileName(), 10);
  QCOMPARE(child->srcEdit->Text(), QStringLiteral("<b/>"));
  FFixture.Replies = {TModalReply{mrNo}};
  main.ApplicationActivate();
  QCOMPARE(FLabels.size(), 1);
}

void FilesChangedTest::switchedOffChecksNothing() {
  TformMain &main = FFixture.Main();
  TformChild *child = Open(main, "s.ini", "[a]");
  QVERIFY(child);
  Change(child->FileName(), "[b]", 5000);
  // The setting is changed while the main window exists, and the next activation has to follow it,
  // so it must be read for each check and not once at the start.
  SettingsIni->WriteBool(QStringLiteral("Other"), QStringLiteral("FileChange"), false);
  main.ApplicationActivate();
  QVERIFY(FLabels.isEmpty());
  // While switched off, the stored date must not move. This is what keeps the change available for
  // reporting once the check is switched on.
  QCOMPARE(child->FileDate().toUTC(), kOpened);
  // Switched on again, the change is still there to report.
  SettingsIni->WriteBool(QStringLiteral("Other"), QStringLiteral("FileChange"), true);
  FFixture.Replies = {TModalReply{mrNo}};
  main.ApplicationActivate();
  QCOMPARE(FLabels.size(), 1);
}

void FilesChangedTest::filesGoneFromDiskAreSkipped() {
  TformMain &main = FFixture.Main();
  TformChild *a = Open(main, "a.php", "<?php 1;");
  TformChild *b = Open(main, "b.php", "<?php 2;");
  TformChild *c = Open(main, "c.php", "<?php 3;");
  QVERIFY(a && b && c);
  // Gone before the check starts, so this file must bring up no question. It comes first in the
  // opening order, which shows that the check goes on after it.
  QVERIFY(QFile::remove(a->FileName()));
  Change(b->FileName(), "<?php 22;", 5000);
  Change(c->FileName(), "<?php 33;", 5000);
  // b goes while its question is shown: "Ja" then reloads nothing and reports nothing.
  FDuringQuestion = [b] { QFile::remove(b->FileName()); };
  // One reply is for b, whose file vanishes while its question is open, and one for c. The check
  // must get past the failed reload to use the second.
  FFixture.Replies = {TModalReply{mrYes}, TModalReply{mrYes}};
  main.ApplicationActivate();
  QCOMPARE(FLabels.size(), 2);
  QVERIFY(FLabels[0].contains(b->FileName()));
  QVERIFY(FLabels[1].contains(c->FileName()));
  QCOMPARE(a->srcEdit->Text(), QStringLiteral("<?php 1;"));
  QCOMPARE(b->srcEdit->Text(), QStringLiteral("<?php 2;"));
  QCOMPARE(c->srcEdit->Text(), QStringLiteral("<?php 33;"));
  // A missing file does not close its document; all three stay open, a and b with the text they
  // had.
  QCOMPARE(main.DocumentCount(), 3);
}

void FilesChangedTest::activationDuringTheQuestionStartsNoSecondCheck() {
  TformMain &main = FFixture.Main();
  TformChild *a = Open(main, "a.txt", "a");
  TformChild *b = Open(main, "b.txt", "b");
  QVERIFY(a && b);
  Change(a->FileName(), "a2", 5000);
  Change(b->FileName(), "b2", 5000);
  int nested = 0;
  FDuringQuestion = [&] {
    // The outer question is already in FLabels when the hook runs, so the difference counts just
    // those asked by the inner activation.
    const qsizetype asked = FLabels.size();
    main.ApplicationActivate();
    nested = int(FLabels.size() - asked);
  };
  // The outer reply is taken after the hook returns. An inner question would therefore use up the
  // "no" meant for a, and the texts checked below would come out differently.
  FFixture.Replies = {TModalReply{mrNo}, TModalReply{mrYes}};
  main.ApplicationActivate();
  QCOMPARE(nested, 0);
  QCOMPARE(FLabels.size(), 2);
  QCOMPARE(a->srcEdit->Text(), QStringLiteral("a"));
  QCOMPARE(b->srcEdit->Text(), QStringLiteral("b2"));
  // Once the check is over, the next activation checks again.
  Change(a->FileName(), "a3", 9000);
  // The guard against a second check has to be lifted when the first one ends, or this later
  // change to a would go unreported.
  FFixture.Replies = {TModalReply{mrYes}};
  main.ApplicationActivate();
  QCOMPARE(FLabels.size(), 3);
  QCOMPARE(a->srcEdit->Text(), QStringLiteral("a3"));
}

void FilesChangedTest::becomingActiveStartsTheCheck() {
  TformMain &main = FFixture.Main();
  TformChild *child = Open(main, "e.txt", "e");
  QVERIFY(child);
  Change(child->FileName(), "f", 5000);
  FFixture.Replies = {TModalReply{mrYes}};
  // The signals are emitted by hand, so the test does not depend on the platform giving or taking
  // focus.
  Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
  // The change is already on disk here, so an empty list shows that becoming inactive starts no
  // check.
  QVERIFY(FLabels.isEmpty());
  Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
  // Read right after the signal, without running the event loop: the check has to be finished by
  // the time the emission returns.
  QCOMPARE(FLabels.size(), 1);
  QCOMPARE(child->srcEdit->Text(), QStringLiteral("f"));
}

QTEST_MAIN(FilesChangedTest)
#include "FilesChanged_test.moc"
