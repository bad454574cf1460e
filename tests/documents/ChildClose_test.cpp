// Tests of closing documents: the save question's answers, the answers for all and the stopped shut-down.
#include "DocumentTestSupport.h"

#include "documents/uChildClose.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// One open document over a real file: its text, written by Save.
class TTestDocument : public TClosingDocument {
public:
  // Adds the name to the session's open-files list at once, so the order of creation is the order
  // of opening. Both lists are held by reference and must outlive the document.
  TTestDocument(QStringList &opened, QStringList &sideData, const QString &name, const QByteArray &text,
                bool modified, bool untitled = false)
      : FOpened(opened), FSideData(sideData), FName(name), Text(text), FModified(modified), FUntitled(untitled) {
    FOpened << name;
  }
  QString Name() const override { return FName; }
  // An untitled document never counts as existing, even if a file of that name lies in the working
  // folder. isFile() is also false for a folder, which the failed save test relies on.
  bool FileExists() const override { return !FUntitled && QFileInfo(FName).isFile(); }
  bool FileLocked() const override { return Locked; }
  bool Modified() const override { return FModified; }
  bool Save() override { return Write(FName); }
  // Counts each call, also a cancelled one. The write comes first: only when it succeeds do the
  // list entry, the name and the untitled mark change, so a failure leaves the document as it was.
  // The entry is replaced in place, which keeps the closing order. The document must still be in
  // FOpened, as the index is used without a check.
  bool SaveAs() override {
    ++SaveAsCount;
    if (SaveAsName.isEmpty() || !Write(SaveAsName))
      return false;
    FOpened[FOpened.indexOf(FName)] = SaveAsName;
    FName = SaveAsName;
    FUntitled = false;
    return true;
  }
  // Records the name held at the time of the call, so after a successful Save As this is the new
  // name.
  void StoreSideData() override { FSideData << FName; }
  // Takes only the name off the list. The object itself lives on in the session, so tests can
  // still ask a closed document for its name or its Save As count.
  void Unregister() override { FOpened.removeAll(FName); }

  // Save and Save As both end here. A short or failed write counts as a failure and leaves
  // FModified set; only a complete write clears it.
  bool Write(const QString &fileName) {
    QFile f(fileName);
    if (!f.open(QIODevice::WriteOnly) || f.write(Text) != Text.size())
      return false;
    FModified = false;
    return true;
  }

  QStringList &FOpened;
  QStringList &FSideData;
  QString FName;
  QByteArray Text;
  bool FModified;
  bool FUntitled;
  bool Locked = false;
  QString SaveAsName;  // empty: Save As is cancelled
  int SaveAsCount = 0;
};

// A session of open documents closed as the main window's shut-down does:
// from the last open-files entry to the first, while the run goes on.
struct TSession {
  // The documents keep references to Opened and SideData, so a session must not be copied or moved
  // once Add has been called.
  QStringList Opened, SideData, Asked;
  // Held by pointer so that the references Add returns stay valid when the vector grows.
  std::vector<std::unique_ptr<TTestDocument>> Documents;
  QList<int> Answers;  // the save question's answers in turn
  // The answer to the question about a locked file: true leads to Save As, false gives up the
  // save.
  bool LockedAnswer = false;
  TCloseRun Run;

  TTestDocument &Add(const QString &name, const QByteArray &text, bool modified, bool untitled = false) {
    Documents.push_back(std::make_unique<TTestDocument>(Opened, SideData, name, text, modified, untitled));
    return *Documents.back();
  }
  // Searches by current name among all documents ever added, closed ones included, and returns
  // null when none matches. CloseAll dereferences the result unchecked, so each entry of Opened
  // must belong to a document in Documents.
  TTestDocument *Find(const QString &name) {
    for (auto &d : Documents)
      if (d->Name() == name)
        return d.get();
    return nullptr;
  }
  TCloseResult Close(TTestDocument &d) {
    return CloseDocument(
        d, Run,
        [this](const QString &name) {
          Asked << name;
          // When the prepared answers run out, the question is cancelled. A question the test did
          // not expect therefore stops the run and shows up as a failure.
          return Answers.isEmpty() ? int(mrCancel) : Answers.takeFirst();
        },
        [this](const QString &) { return LockedAnswer; }, [this] { CloseAll(); });
  }
  void CloseAll() {
    // Counting down keeps the lower indexes valid when an entry is removed. A nested pass may
    // remove several entries at once, so the index is checked against the size again before use.
    // With an empty list the loop starts at -1 and does nothing.
    for (int i = int(Opened.size()) - 1; i >= 0 && !Run.Stop; --i)
      if (i < Opened.size())
        Close(*Find(Opened[i]));
  }
  // The shut-down: the run starts afresh.
  bool ShutDown() {
    // Both flags must be reset, or a shut-down after a cancelled one would find Stop still set and
    // close nothing. YesToAll is left alone here, and tests check that it is already down after a
    // run.
    Run.Continue = true;
    Run.Stop = false;
    CloseAll();
    return Run.Continue;
  }
};

}  // namespace

// Each test fills a TSession with documents, queues the answers and runs ShutDown, then compares
// three things: the names still open, the bytes on disk and the recorded side data. The files
// start out as "old" and modified documents hold other text, so the bytes tell whether a save took
// place. The last tests use the real question dialog instead of queued answers.
class ChildCloseTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // Qt Test runs this before each test and each data row, so no row sees files written by another.
  void init();
  void shutDownAnswers_data();
  void shutDownAnswers();
  void yesToAllWritesOnlyModifiedAndAsksForUntitled();
  void cancelledSaveAsInYesToAllKeepsTheDocument();
  void noToAllStoresSideDataOfExistingFilesOnly();
  void failedSaveKeepsTheDocumentAndStopsTheShutDown();
  void lockedFileIsNeverOverwritten();
  void saveQuestionButtons_data();
  void saveQuestionButtons();
  void saveQuestionGoesThroughTheAnswerer();

private:
  // Replacing the pointer in init() deletes the previous folder with its contents.
  std::unique_ptr<QTemporaryDir> FDir;
  QString Path(const QString &name) const { return FDir->filePath(name); }
  // A failed QVERIFY here marks the test as failed but leaves only this helper, not its caller.
  void WriteFile(const QString &name, const QByteArray &bytes) {
    QFile f(Path(name));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
};

void ChildCloseTest::init() {
  FDir = std::make_unique<QTemporaryDir>();
  for (const char *name : {"a.html", "b.css", "c.php"})
    WriteFile(QLatin1String(name), "old");
}

// The answers are used in closing order, which is the reverse of opening: the first one is for
// c.php, the next for b.css, the last for a.html.
void ChildCloseTest::shutDownAnswers_data() {
  QTest::addColumn<QList<int>>("answers");
  QTest::addColumn<bool>("goesOn");
  QTest::addColumn<QStringList>("stillOpen");
  QTest::addColumn<QStringList>("written");
  QTest::newRow("yes to each") << QList<int>{mrYes, mrYes, mrYes} << true << QStringList{} << QStringList{"a.html", "b.css", "c.php"};
  QTest::newRow("no to each") << QList<int>{mrNo, mrNo, mrNo} << true << QStringList{} << QStringList{};
  // Cancel on the second of three: the third was closed, the second and the first stay.
  QTest::newRow("cancel on the second") << QList<int>{mrNo, mrCancel} << false << QStringList{"a.html", "b.css"}
                                        << QStringList{};
  // The first yes is for c.php and the yes to all for b.css; a.html is then written without a
  // question.
  QTest::newRow("yes, then yes to all") << QList<int>{mrYes, mrYesToAll} << true << QStringList{}
                                        << QStringList{"a.html", "b.css", "c.php"};
  // One answer has to do for three documents. A second question would find the queue empty, be
  // taken as cancel and turn goesOn to false.
  QTest::newRow("no to all at once") << QList<int>{mrNoToAll} << true << QStringList{} << QStringList{};
}

void ChildCloseTest::shutDownAnswers() {
  QFETCH(QList<int>, answers);
  QFETCH(bool, goesOn);
  QFETCH(QStringList, stillOpen);
  QFETCH(QStringList, written);
  TSession session;
  for (const char *name : {"a.html", "b.css", "c.php"})
    session.Add(Path(QLatin1String(name)), "new", true);
  session.Answers = answers;
  QCOMPARE(session.ShutDown(), goesOn);
  // Opened holds full paths in the temporary folder, so they are cut to file names before being
  // compared with the table.
  QStringList open;
  for (const QString &name : session.Opened)
    open << QFileInfo(name).fileName();
  QCOMPARE(open, stillOpen);
  for (const char *name : {"a.html", "b.css", "c.php"}) {
    const bool shouldBeWritten = written.contains(QLatin1String(name));
    QCOMPARE(ReadBytes(Path(QLatin1String(name))), QByteArray(shouldBeWritten ? "new" : "old"));
    // A document still open keeps its changes.
    if (stillOpen.contains(QLatin1String(name)))
      QVERIFY(session.Find(Path(QLatin1String(name)))->Modified());
  }
  // A second shut-down after a cancel asks again for what is left.
  if (!goesOn) {
    // In the cancel row b.css and a.html are left, hence two answers. This also shows that the
    // cancelled run left no state behind that blocks the next one.
    session.Answers = {mrYes, mrYes};
    QVERIFY(session.ShutDown());
    QVERIFY(session.Opened.isEmpty());
  }
}

// Closing order is c.php, the untitled one, b.css, a.html. The yes to all given for c.php covers
// the others: the untitled one goes to Save As, b.css is closed unwritten and a.html is saved.
void ChildCloseTest::yesToAllWritesOnlyModifiedAndAsksForUntitled() {
  TSession session;
  TTestDocument &a = session.Add(Path(QStringLiteral("a.html")), "new", true);
  TTestDocument &b = session.Add(Path(QStringLiteral("b.css")), "unchanged text", false);
  // The name is no path, so the document has no file of its own and can be written only through
  // SaveAsName.
  TTestDocument &untitled = session.Add(QStringLiteral("Unbenannt [1]"), "draft", true, true);
  untitled.SaveAsName = Path(QStringLiteral("draft.txt"));
  TTestDocument &c = session.Add(Path(QStringLiteral("c.php")), "new", true);
  session.Answers = {mrYesToAll};
  QVERIFY(session.ShutDown());
  // The only question is the one for c.php. Save As for the untitled document is no save question
  // and is counted separately.
  QCOMPARE(session.Asked.size(), 1);
  QVERIFY(session.Opened.isEmpty());
  QCOMPARE(ReadBytes(Path(QStringLiteral("a.html"))), QByteArray("new"));
  QCOMPARE(ReadBytes(Path(QStringLiteral("c.php"))), QByteArray("new"));
  QCOMPARE(ReadBytes(Path(QStringLiteral("b.css"))), QByteArray("old"));  // not modified: not written
  QCOMPARE(ReadBytes(Path(QStringLiteral("draft.txt"))), QByteArray("draft"));
  QCOMPARE(untitled.SaveAsCount, 1);
  // Side data under the new name of the untitled one, and for every file.
  QCOMPARE(QSet<QString>(session.SideData.begin(), session.SideData.end()),
           QSet<QString>({a.Name(), b.Name(), c.Name(), Path(QStringLiteral("draft.txt"))}));
  // The answer for all must not outlive the shut-down, or the next document closed would be saved
  // without a question.
  QVERIFY(!session.Run.YesToAll);
}

void ChildCloseTest::cancelledSaveAsInYesToAllKeepsTheDocument() {
  TSession session;
  session.Add(Path(QStringLiteral("a.html")), "new", true);
  // SaveAsName stays empty, so its Save As acts as cancelled.
  TTestDocument &untitled = session.Add(QStringLiteral("Unbenannt [2]"), "draft", true, true);
  session.Add(Path(QStringLiteral("c.php")), "new", true);
  session.Answers = {mrYesToAll};
  QVERIFY(!session.ShutDown());
  QCOMPARE(untitled.SaveAsCount, 1);
  // c was written and closed, the untitled one stays, and the first was never reached.
  QCOMPARE(session.Opened, QStringList({Path(QStringLiteral("a.html")), QStringLiteral("Unbenannt [2]")}));
  QCOMPARE(ReadBytes(Path(QStringLiteral("c.php"))), QByteArray("new"));
  QCOMPARE(ReadBytes(Path(QStringLiteral("a.html"))), QByteArray("old"));
  QVERIFY(untitled.Modified());
  // A run broken off half-way must drop the answer for all as well.
  QVERIFY(!session.Run.YesToAll);
}

void ChildCloseTest::noToAllStoresSideDataOfExistingFilesOnly() {
  TSession session;
  session.Add(Path(QStringLiteral("a.html")), "new", true);
  session.Add(QStringLiteral("Unbenannt [3]"), "draft", true, true);
  // No such file is created by init(), so FileExists() is false although the document is not
  // untitled.
  session.Add(Path(QStringLiteral("gone.txt")), "text", true);  // deleted since it was opened
  session.Add(Path(QStringLiteral("c.php")), "new", true);
  session.Answers = {mrNoToAll};
  QVERIFY(session.ShutDown());
  QVERIFY(session.Opened.isEmpty());
  // A list, not a set: c.php comes first because closing runs from the last entry to the first.
  // The untitled and the deleted document leave no entry.
  QCOMPARE(session.SideData, QStringList({Path(QStringLiteral("c.php")), Path(QStringLiteral("a.html"))}));
  QCOMPARE(ReadBytes(Path(QStringLiteral("c.php"))), QByteArray("old"));
}

// b.css is closed first and fails. The second yes is there for a.html: if the run wrongly went on,
// a.html would be saved and closed, and the comparison of Opened would show it.
void ChildCloseTest::failedSaveKeepsTheDocumentAndStopsTheShutDown() {
  TSession session;
  session.Add(Path(QStringLiteral("a.html")), "new", true);
  // The file went and a folder took its name: the write fails.
  TTestDocument &b = session.Add(Path(QStringLiteral("b.css")), "new", true);
  QVERIFY(QFile::remove(b.Name()));
  // A folder cannot be opened for writing, so the failure does not depend on file permissions.
  // FileExists() is false for it too.
  QVERIFY(QDir().mkdir(b.Name()));
  b.SaveAsName = b.Name();  // Save As onto the same place fails as well
  session.Answers = {mrYes, mrYes};
  QVERIFY(!session.ShutDown());
  QCOMPARE(session.Opened, QStringList({Path(QStringLiteral("a.html")), b.Name()}));
  QVERIFY(b.Modified());
}

void ChildCloseTest::lockedFileIsNeverOverwritten() {
  TSession session;
  TTestDocument &a = session.Add(Path(QStringLiteral("a.html")), "new", true);
  a.Locked = true;
  session.Answers = {mrYes};
  // "FileInUseSave" cancelled: the document stays open with its changes and
  // the shut-down stops, where the window would otherwise only be minimised.
  session.LockedAnswer = false;
  // Yes alone does not write a locked file: the refused second question must leave disk, list and
  // document untouched.
  QVERIFY(!session.ShutDown());
  QCOMPARE(session.Opened, QStringList{a.Name()});
  QCOMPARE(ReadBytes(a.Name()), QByteArray("old"));
  // OK leads to Save As.
  session.Answers = {mrYes};
  session.LockedAnswer = true;
  // The new target is a free name. After the save the document is called copy.html, and the locked
  // a.html must still hold its old bytes.
  a.SaveAsName = Path(QStringLiteral("copy.html"));
  QVERIFY(session.ShutDown());
  QCOMPARE(ReadBytes(a.SaveAsName), QByteArray("new"));
  QCOMPARE(ReadBytes(Path(QStringLiteral("a.html"))), QByteArray("old"));
}

// The results are written as plain numbers, so a changed value of a result constant is noticed.
// The check box turns yes from 6 into 10 and no from 7 into 9, while cancel stays 2 either way.
void ChildCloseTest::saveQuestionButtons_data() {
  QTest::addColumn<QString>("button");
  QTest::addColumn<bool>("forAll");
  QTest::addColumn<int>("result");
  QTest::newRow("yes") << "buttonYes" << false << 6;
  QTest::newRow("no") << "buttonNo" << false << 7;
  QTest::newRow("cancel") << "buttonCancel" << false << 2;
  QTest::newRow("yes for all") << "buttonYes" << true << 10;
  QTest::newRow("no for all") << "buttonNo" << true << 9;
  QTest::newRow("cancel for all") << "buttonCancel" << true << 2;
}

void ChildCloseTest::saveQuestionButtons() {
  QFETCH(QString, button);
  QFETCH(bool, forAll);
  QFETCH(int, result);
  auto *dialog = new TformSaveFile;
  // Ticked before showing on purpose, to prove that a tick left from an earlier question does not
  // carry over to the next.
  dialog->checkBoxAll->setChecked(true);
  // open() returns at once, unlike exec(), so the test can go on to click the buttons itself.
  dialog->open();
  QVERIFY(!dialog->checkBoxAll->isChecked());  // cleared whenever it shows
  dialog->checkBoxAll->setChecked(forAll);
  QTest::mouseClick(dialog->findChild<QPushButton *>(button), Qt::LeftButton);
  QCOMPARE(dialog->result(), result);
  delete dialog;
  // Deleting the dialog must also clear the global pointer to it.
  QVERIFY(!formSaveFile);
}

void ChildCloseTest::saveQuestionGoesThroughTheAnswerer() {
  QString confirm, file;
  // The answerer replies in place of the user. Other dialogs get nullopt, meaning no reply from
  // here. The labels are read inside the call because the dialog is gone once AskSaveDocument
  // returns.
  SetModalAnswerer([&](const TModalRequest &request) -> std::optional<TModalReply> {
    auto *dialog = qobject_cast<TformSaveFile *>(request.Dialog);
    if (!dialog)
      return std::nullopt;
    confirm = dialog->labelConfirm->text();
    file = dialog->labelFilename->text();
    return TModalReply{mrYesToAll};
  });
  QCOMPARE(AskSaveDocument(nullptr, QStringLiteral("/w/site/index.php"), QStringLiteral("Datei '%s' speichern?")), 10);
  // The lambda refers to local variables of this test, so it must be removed before they go out of
  // scope.
  SetModalAnswerer({});
  // The question takes only the file name for %s, while the second label shows the full path.
  QCOMPARE(confirm, QStringLiteral("Datei 'index.php' speichern?"));
  QCOMPARE(file, QStringLiteral("/w/site/index.php"));
  QVERIFY(!formSaveFile);
}

QTEST_MAIN(ChildCloseTest)
#include "ChildClose_test.moc"
