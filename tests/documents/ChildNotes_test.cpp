// Tests of a document's notes sheet: reading and writing its block of the notes file, the sheet switch, closing.
#include "DocumentTestSupport.h"

#include "app/uMain.h"
#include "documents/InsertController.h"
#include "documents/NoticeBoard.h"
#include "documents/NotesFile.h"
#include "documents/uChild.h"
#include "platform/text/ProgramFiles.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/uPaths.h"
#include "support/MainWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QToolButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Checks how a document's notes travel between its notes sheet and its block in the shared notes
// file. Showing the sheet loads the block for the document's file name, SaveNotes writes it back,
// and the tests compare the file's bytes or lines afterwards. Most use a TformChild on its own
// from ChildWithNotes; the tests of the sheet switch and of closing need the main window of
// FFixture. The fixture is prepared before and released after each test, together with any write
// fault that was set.
class ChildNotesTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void init();
  void cleanup();
  void editingOneFileKeepsTheOtherBlocksByteForByte();
  void sheetNeverShownLeavesTheFileAlone();
  void notesComeBackInReverseOrder();
  void deletingTheLastNoteRemovesTheBlock();
  void missingNotesFileIsCreated();
  void writeFailureIsReported();
  void notesSheetDisablesTheEditorCommands();
  void closingTheDocumentStoresItsNotes();
  void copyAndExport();

private:
  QString NotesPath() const { return NotesFilePath(); }
  TMainWindowFixture FFixture;
};

namespace {

// Stands between the six fields of a note's line in the file.
const QString S = QStringLiteral("$~separator~$");

// Each block is a line with "~" and the file path, followed by one line per note: position, size
// and colour indexes, hint and text. A line break inside a note is written as $line_break$, so a
// note never takes more than one line of the file.
QByteArray ThreeBlocks() {
  return ("~/w/a.php\r\n10" + S + "10" + S + "0" + S + "3" + S + "ha" + S + "A\r\n" + "~/w/b.php\r\n20" + S + "20" + S +
          "1" + S + "1" + S + "hb" + S + "B eins$line_break$B zwei\r\n" + "~/w/c.php\r\n30" + S + "30" + S + "2" + S +
          "2" + S + "hc" + S + "C\r\n")
      .toUtf8();
}

// A document window on its own for `fileName`, its notes sheet shown.
std::unique_ptr<TformChild> ChildWithNotes(const QString &fileName) {
  // The name has to be set before the sheet is shown, because showing it looks up the notes under
  // that name. The caller owns the window.
  auto child = std::make_unique<TformChild>();
  child->SetFileName(fileName);
  child->advTabSet->setCurrentIndex(1);
  return child;
}

}  // namespace

void ChildNotesTest::init() {
  QVERIFY(FFixture.Prepare());
}

void ChildNotesTest::cleanup() {
  // The write fault is global; left in place it would make the writes of the next test fail too.
  SetAtomicWriteFault(nullptr);
  FFixture.Release();
}

void ChildNotesTest::editingOneFileKeepsTheOtherBlocksByteForByte() {
  QVERIFY(WriteBytes(NotesPath(), ThreeBlocks()));
  auto child = ChildWithNotes(QStringLiteral("/w/b.php"));
  QVERIFY(child->NotesLoaded);
  const QList<TNoteFrame *> &notes = child->panelNoticeNotes->Notes();
  QCOMPARE(notes.size(), 1);
  QCOMPARE(notes[0]->pos(), QPoint(20, 20));
  QCOMPARE(notes[0]->SizeIndex(), 1);
  QCOMPARE(notes[0]->Colour(), 1);
  // The $line_break$ of the file has become a real line break.
  QCOMPARE(notes[0]->memo->toPlainText(), QStringLiteral("B eins\nB zwei"));
  notes[0]->memo->setPlainText(QStringLiteral("neu"));
  QVERIFY(child->SaveNotes(child->FileName()));
  const QByteArray bytes = ReadBytes(NotesPath());
  const QByteArray a = "~/w/a.php\r\n" + ("10" + S + "10" + S + "0" + S + "3" + S + "ha" + S + "A\r\n").toUtf8();
  const QByteArray c = "~/w/c.php\r\n" + ("30" + S + "30" + S + "2" + S + "2" + S + "hc" + S + "C\r\n").toUtf8();
  const QByteArray b = "~/w/b.php\r\n" + ("20" + S + "20" + S + "1" + S + "1" + S + "hb" + S + "neu\r\n").toUtf8();
  // The saved block moves to the end, so the order is a, c, b. The other two must keep every byte,
  // line ends included.
  QCOMPARE(bytes, a + c + b);
}

void ChildNotesTest::sheetNeverShownLeavesTheFileAlone() {
  QVERIFY(WriteBytes(NotesPath(), ThreeBlocks()));
  TformChild child;
  child.SetFileName(QStringLiteral("/w/b.php"));
  // Saving succeeds without writing. The notes were never loaded, so the empty board says nothing
  // about the file; writing it would wipe out the block of "/w/b.php".
  QVERIFY(child.SaveNotes(child.FileName()));
  QCOMPARE(ReadBytes(NotesPath()), ThreeBlocks());
}

void ChildNotesTest::notesComeBackInReverseOrder() {
  QVERIFY(WriteBytes(NotesPath(), QByteArray()));
  {
    auto child = ChildWithNotes(QStringLiteral("/w/n.php"));
    // AddNote takes the text before the hint, while the file has the hint before the text.
    child->AddNote(10, 10, 0, 0, QStringLiteral("erste"), QStringLiteral("h1"));
    child->AddNote(200, 10, 0, 0, QStringLiteral("zweite"), QStringLiteral("h2"));
    QVERIFY(child->SaveNotes(child->FileName()));
  }
  QStringList lines;
  QVERIFY(ReadProgramLines(NotesPath(), lines));
  // One line for the path and two for the notes. The note added last comes first in the file, and
  // it is again the first one after loading.
  QCOMPARE(lines.size(), 3);
  QVERIFY(lines[1].endsWith(S + "h2" + S + "zweite"));
  auto again = ChildWithNotes(QStringLiteral("/w/n.php"));
  QCOMPARE(again->panelNoticeNotes->Notes().size(), 2);
  QCOMPARE(again->panelNoticeNotes->Notes()[0]->memo->toPlainText(), QStringLiteral("zweite"));
  QCOMPARE(again->panelNoticeNotes->Notes()[0]->Hint(), QStringLiteral("h2"));
}

void ChildNotesTest::deletingTheLastNoteRemovesTheBlock() {
  QVERIFY(WriteBytes(NotesPath(), ThreeBlocks()));
  auto child = ChildWithNotes(QStringLiteral("/w/a.php"));
  // Here the sheet was loaded and then emptied, so the empty board counts as the user's wish and
  // the whole block goes, path line included.
  child->panelNoticeNotes->ClearNotes();
  QVERIFY(child->SaveNotes(child->FileName()));
  QStringList lines;
  QVERIFY(ReadProgramLines(NotesPath(), lines));
  // Each of the three blocks has two lines, so six shrink to four.
  QCOMPARE(lines.size(), 4);
  QCOMPARE(lines[0], QStringLiteral("~/w/b.php"));
  // FindFileNotes takes the plain path; the "~" belongs to the file format only.
  QVERIFY(FindFileNotes(lines, QStringLiteral("/w/a.php")).isEmpty());
}

void ChildNotesTest::missingNotesFileIsCreated() {
  QFile::remove(NotesPath());
  {
    auto child = ChildWithNotes(QStringLiteral("/w/neu.php"));
    // A missing notes file counts as a file without notes, and loading from it asks the user
    // nothing that would stop the test.
    QCOMPARE(child->panelNoticeNotes->Notes().size(), 0);
    child->AddNote(30, 30, 2, 1, QStringLiteral("behalten"), QStringLiteral("h"));
    QVERIFY(child->SaveNotes(child->FileName()));
  }
  QVERIFY(QFile::exists(NotesPath()));
  auto reopened = ChildWithNotes(QStringLiteral("/w/neu.php"));
  QCOMPARE(reopened->panelNoticeNotes->Notes().size(), 1);
  QCOMPARE(reopened->panelNoticeNotes->Notes()[0]->memo->toPlainText(), QStringLiteral("behalten"));
  QCOMPARE(reopened->panelNoticeNotes->Notes()[0]->SizeIndex(), 2);
}

void ChildNotesTest::writeFailureIsReported() {
  QVERIFY(WriteBytes(NotesPath(), ThreeBlocks()));
  auto child = ChildWithNotes(QStringLiteral("/w/a.php"));
  child->AddNote(10, 10, 0, 0, QStringLiteral("x"), QStringLiteral("h"));
  // Only writes to a name ending in "notes.dat" fail. The fault is set after the note was added,
  // so loading and editing ran undisturbed.
  SetAtomicWriteFault([](const QString &name) { return name.endsWith(QStringLiteral("notes.dat")); });
  QVERIFY(!child->SaveNotes(child->FileName()));
  QCOMPARE(FFixture.Requests.size(), 1);
  QCOMPARE(FFixture.Requests[0].Caption, QStringLiteral("Warnung"));
  QVERIFY(FFixture.Requests[0].Text.startsWith(QStringLiteral("Es konnten nicht alle Dateien korrekt gespeichert werden!")));
  // A failed write must leave the old contents complete, not cut short or half replaced.
  QCOMPARE(ReadBytes(NotesPath()), ThreeBlocks());
}

void ChildNotesTest::notesSheetDisablesTheEditorCommands() {
  TformMain &main = FFixture.Main();
  const QString path = FFixture.FilePath("page.php");
  TformChild *child = OpenWrittenFile(main, path, "<?php echo 1; ?>\r\n");
  QVERIFY(child);
  QVERIFY(main.Host().EditorCommandsEnabled());
  QVERIFY(!main.actionProjectNotice->isEnabled());
  child->advTabSet->setCurrentIndex(1);
  QVERIFY(!main.Host().EditorCommandsEnabled());
  // The modified state is shown while the notes sheet is in front, although the text was not
  // changed. It goes away with the switch back to the code sheet.
  QVERIFY(child->ModifiedShown());
  QVERIFY(child->panelNotice->isVisibleTo(child));
  QVERIFY(!child->panelCode->isVisibleTo(child));
  QVERIFY(!child->buttonCompletion->isVisibleTo(child));
  const QString before = child->srcEdit->Text();
  // The insert command is called directly, past the disabled menu entries, and still must not
  // change the text hidden behind the sheet.
  main.Insert().InsertText(QStringLiteral("<b>"), 0, false);
  QCOMPARE(child->srcEdit->Text(), before);
  child->advTabSet->setCurrentIndex(0);
  QVERIFY(main.Host().EditorCommandsEnabled());
  QVERIFY(!child->ModifiedShown());
}

void ChildNotesTest::closingTheDocumentStoresItsNotes() {
  QVERIFY(WriteBytes(NotesPath(), ThreeBlocks()));
  TformMain &main = FFixture.Main();
  const QString path = FFixture.FilePath("page.php");
  TformChild *child = OpenWrittenFile(main, path, "text\r\n");
  QVERIFY(child);
  child->advTabSet->setCurrentIndex(1);
  child->AddNote(40, 40, 0, 3, QStringLiteral("beim Schließen"), QStringLiteral("h"));
  // Back on the code sheet before closing: storing the notes must depend on their having been
  // loaded, not on which sheet is in front.
  child->advTabSet->setCurrentIndex(0);
  main.mdiArea->activeSubWindow()->close();
  QStringList lines;
  QVERIFY(ReadProgramLines(NotesPath(), lines));
  const QList<TNoteRecord> notes = FindFileNotes(lines, path);
  QCOMPARE(notes.size(), 1);
  QCOMPARE(notes[0].Text, QStringLiteral("beim Schließen"));
  // The path is new to the file, so its block is added and the existing ones stay.
  QCOMPARE(FindFileNotes(lines, QStringLiteral("/w/b.php")).size(), 1);
}

void ChildNotesTest::copyAndExport() {
  auto child = ChildWithNotes(QStringLiteral("/w/x.php"));
  child->AddNote(10, 10, 0, 0, QStringLiteral("eins"), QStringLiteral("h"));
  child->AddNote(10, 10, 0, 0, QStringLiteral("zwei\nZeile"), QStringLiteral("h"));
  const QString rule(30, u'=');
  child->barNoticeCopy->trigger();
  // Every note, the last one included, is followed by a blank line, the rule and another blank
  // line. As in the file, the note added last comes first.
  QCOMPARE(QApplication::clipboard()->text(),
           "zwei\nZeile\n\n" + rule + "\n\neins\n\n" + rule + "\n\n");
  const QString target = FFixture.FilePath("notizen.txt");
  // The reply has to be queued before the trigger, because the save dialog asks for it during that
  // call.
  FFixture.Replies << TModalReply{mrOk, {target}};
  child->barNoticeExport->trigger();
  QCOMPARE(FFixture.Requests.last().Kind, TModalRequest::SaveFile);
  // The clipboard text has plain line feeds; the exported file has CR LF throughout, also inside a
  // note.
  QCOMPARE(ReadBytes(target), ("zwei\r\nZeile\r\n\r\n" + rule + "\r\n\r\neins\r\n\r\n" + rule + "\r\n\r\n").toUtf8());
  // A folder in place of the file: the user is told, nothing is written.
  const QString folder = FFixture.FilePath("ordner.txt");
  QVERIFY(QDir().mkpath(folder));
  FFixture.Replies << TModalReply{mrOk, {folder}};
  // The count is taken before the export because two requests must follow: the save dialog and the
  // message about the failure, which names the folder.
  const int asked = int(FFixture.Requests.size());
  child->barNoticeExport->trigger();
  QCOMPARE(FFixture.Requests.size(), asked + 2);
  QCOMPARE(FFixture.Requests.last().Kind, TModalRequest::MessageBox);
  QVERIFY(FFixture.Requests.last().Text.contains(folder));
}

QTEST_MAIN(ChildNotesTest)
#include "ChildNotes_test.moc"
