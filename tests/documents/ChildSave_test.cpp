// Tests of saving, Save As, reloading and the highlighter, line-break and encoding commands.
#include "DocumentTestSupport.h"

#include "app/uMain.h"
#include "app/DocumentSwitcher.h"
#include "app/uQuickInformation.h"
#include "documents/DocumentCommandsController.h"
#include "app/uMainChildren.h"
#include "documents/uHighlighterExtensions.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/uMainLists.h"
#include "services/uPaths.h"
#include "support/MainWindowFixture.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Runs the commands that write, reload or convert a document and compares the bytes on disk with
// the exact bytes expected. Most tests create a file, open it in the fixture's main window, edit
// it, and trigger the command through its action or controller. Dialogs are answered from
// FFixture.Replies in the order they come up, and FFixture.Requests keeps what was asked, so an
// empty list proves that nothing was. The modified state is followed throughout, since saving,
// closing and the Save button depend on it.
class ChildSaveTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void init();
  void cleanup();
  void utf16BigEndianSavesWithItsMark();
  void untitledSaveProposesANameByHighlighter();
  void saveAsOntoAnotherOpenDocumentAsksFirst();
  void saveAsCanMoveTheOriginalToTheTrash();
  void tabStripSaveWritesAnUnmodifiedDocument();
  void reloadReplacesTheTextAsOneStep();
  void reloadOfAnUnchangedFileLeavesItUnmodified_data();
  void reloadOfAnUnchangedFileLeavesItUnmodified();
  void highlighterChangeIsAnUndoStep();
  void nextAndPreviousHighlighterWrapAround();
  void lineBreakAndEncodingCycles();
  void directTypingTogglesOnlyInColumnMode();
  void lineBreakAndEncodingCommands();
  void closingAllAnswersYesNoCancel();
  void alreadyOpenAnswers();

private:
  TMainWindowFixture FFixture;
};

void ChildSaveTest::init() {
  QVERIFY(FFixture.Prepare());
}

void ChildSaveTest::cleanup() {
  FFixture.Release();
}

void ChildSaveTest::utf16BigEndianSavesWithItsMark() {
  TformMain &main = FFixture.Main();
  const QString path = FFixture.FilePath("be.txt");
  // The length is given because the data contains zero bytes, at which a plain string would end.
  // The literal is split before "a" and "b" because both are hex digits and would otherwise be
  // read as part of \x00.
  TformChild *child = OpenWrittenFile(main, path, QByteArray("\xFE\xFF\x00" "a\x00\r\x00\n\x00" "b", 10));
  QVERIFY(child);
  QCOMPARE(int(child->FileType()), int(dftUtf16BE));
  child->srcEdit->SetCaretXY(BufferCoord(1, 1));
  child->srcEdit->SetSelText(QStringLiteral("\u00e4"));
  // Records the inserted character in the undo list by hand: one character from column 1 ends at
  // column 2.
  child->srcEdit->UndoList()->AddChange(urInsert, BufferCoord(1, 1), BufferCoord(2, 1), QString(), smNormal);
  QVERIFY(child->srcEdit->Modified());
  QVERIFY(main.barToolSave->isEnabled());
  main.actionSaveFile->trigger();
  // Two bytes more than before: the new letter is stored as 00 E4, high byte first. The mark FE FF
  // stays in front, and the line break keeps both its characters.
  QCOMPARE(ReadBytes(path), QByteArray("\xFE\xFF\x00\xE4\x00" "a\x00\r\x00\n\x00" "b", 12));
  QVERIFY(!child->srcEdit->Modified());
  QVERIFY(!main.barToolSave->isEnabled());
  QVERIFY(FFixture.Requests.isEmpty());
}

void ChildSaveTest::untitledSaveProposesANameByHighlighter() {
  TformMain &main = FFixture.Main();
  main.Explorer().FPathLeft = FFixture.Path();
  main.NewFile();
  TformChild *child = ActiveChild(main);
  QVERIFY(child->Untitled());
  // The highlighter decides the proposal: with hkHtml the dialog must suggest "unbenannt.php" and
  // filter 6, whatever the text contains.
  main.DocumentCommands().DoChangeHighlighter(hkHtml);
  child->srcEdit->SetSelText(QStringLiteral("<?php echo 1; ?>"));
  const QString target = FFixture.FilePath("seite.php");
  // The user picks another name than the proposed one, so the checks can tell whether the reply or
  // the proposal was used.
  FFixture.Replies = {TModalReply{mrOk, {target}, 6}};
  QVERIFY(main.SaveDocumentInPlace(child));
  QCOMPARE(FFixture.Requests.size(), 1);
  QCOMPARE(FFixture.Requests[0].Kind, TModalRequest::SaveFile);
  QCOMPARE(QFileInfo(FFixture.Requests[0].FileName).fileName(), QStringLiteral("unbenannt.php"));
  QCOMPARE(FFixture.Requests[0].FilterIndex, 6);
  QCOMPARE(ReadBytes(target), QByteArray("<?php echo 1; ?>"));
  QVERIFY(!child->Untitled());
  QCOMPARE(child->FileName(), target);
  // The untitled entry must be replaced by the path. An added second entry would leave a document
  // in the list that no longer exists.
  QCOMPARE(OpenedFileList, QStringList{target});
  QCOMPARE(main.tbxMRUList.Items.value(0), target);
}

// The order of opening matters: b first, then a, so a is the active document that SaveDocumentAs()
// works on while b stays open behind it.
void ChildSaveTest::saveAsOntoAnotherOpenDocumentAsksFirst() {
  TformMain &main = FFixture.Main();
  const QString a = FFixture.FilePath("a.css"), b = FFixture.FilePath("b.css");
  QVERIFY(WriteBytes(a, "a {}"));
  QVERIFY(WriteBytes(b, "b {}"));
  QVERIFY(main.CreateMDIChild(b));
  TformChild *other = ActiveChild(main);
  other->srcEdit->SetSelText(QStringLiteral("changed "));  // b has unsaved changes of its own
  // Eight characters were inserted from column 1, so the recorded change ends at column 9.
  other->srcEdit->UndoList()->AddChange(urInsert, BufferCoord(1, 1), BufferCoord(9, 1), QString(), smNormal);
  QVERIFY(main.CreateMDIChild(a));
  TformChild *child = ActiveChild(main);
  // "No" to the question: nothing is written.
  FFixture.Replies = {TModalReply{mrOk, {b}, 7}, TModalReply{mrNo}};
  // The first reply chooses b in the file dialog, the second refuses the question that follows.
  // Refusing counts as a failed save, and both windows stay.
  QVERIFY(!main.SaveDocumentAs());
  QCOMPARE(ReadBytes(b), QByteArray("b {}"));
  QCOMPARE(main.DocumentCount(), 2);
  // "Yes": a's text goes to b, and b's window goes without writing its own text.
  FFixture.Replies = {TModalReply{mrOk, {b}, 7}, TModalReply{mrYes}};
  // b's own edit would have put "changed " in front of its text. The file holding just "a {}"
  // proves that b's window was closed without a save of its own.
  QVERIFY(main.SaveDocumentAs());
  QCOMPARE(ReadBytes(b), QByteArray("a {}"));
  QCOMPARE(main.DocumentCount(), 1);
  QCOMPARE(child->FileName(), b);
  // One entry, not two: a's document takes over the name, and the entry of the closed window goes.
  QCOMPARE(OpenedFileList, QStringList{b});
  QCOMPARE(ReadBytes(a), QByteArray("a {}"));
}

void ChildSaveTest::saveAsCanMoveTheOriginalToTheTrash() {
  const QByteArray oldDataHome = qgetenv("XDG_DATA_HOME");
  const QString dataHome = FFixture.FilePath("xdg");
  // On Linux desktops the trash lies below this folder. Pointing it into the fixture keeps the
  // user's real trash out of the test and lets the moved file be found again.
  qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome));
  TformMain &main = FFixture.Main();
  const QString original = FFixture.FilePath("alt.css"), copy = FFixture.FilePath("neu.css");
  QVERIFY(WriteBytes(original, "a {}"));
  QVERIFY(main.CreateMDIChild(original));
  // The check box is offered for a document with a file; ticked, the original goes to the trash.
  TModalReply ticked{mrOk, {copy}, 7};
  // The tick for the extra check box is set separately; the reply in braces holds only button,
  // file and filter.
  ticked.Checked = true;
  FFixture.Replies = {ticked};
  QVERIFY(main.SaveDocumentAs());
  // The caption doubles as the switch: the dialog shows the box when a caption is passed, and the
  // last check of this test expects it empty for an untitled document.
  QCOMPARE(FFixture.Requests.last().CheckCaption, QStringLiteral("Ursprüngliche Datei löschen?"));
  QCOMPARE(ReadBytes(copy), QByteArray("a {}"));
  QVERIFY(!QFileInfo::exists(original));
  QCOMPARE(ReadBytes(dataHome + "/Trash/files/alt.css"), QByteArray("a {}"));
  // Ticked while saving under the same name: the file just written stays.
  FFixture.Replies = {ticked};
  // After the first save the document is called neu.css, so target and original are the same file.
  // Removing the original here would throw away the text just written.
  QVERIFY(main.SaveDocumentAs());
  QCOMPARE(ReadBytes(copy), QByteArray("a {}"));
  // An untitled document has no original: no check box.
  main.NewFile();
  FFixture.Replies = {};
  // Without a reply the save fails, which is fine, as only the request is of interest here.
  QVERIFY(!main.SaveDocumentAs());
  QVERIFY(FFixture.Requests.last().CheckCaption.isEmpty());
  qputenv("XDG_DATA_HOME", oldDataHome);
}

void ChildSaveTest::tabStripSaveWritesAnUnmodifiedDocument() {
  TformMain &main = FFixture.Main();
  const QString path = FFixture.FilePath("t.txt");
  QVERIFY(WriteBytes(path, "mine"));
  QVERIFY(main.CreateMDIChild(path));
  // The file is changed behind the window's back, so each save can be seen: "theirs" means nothing
  // was written, "mine" means it was.
  QVERIFY(WriteBytes(path, "theirs"));
  // Save waits for a change; the tab strip's Save writes the document as it is.
  main.actionSaveFile->trigger();
  QCOMPARE(ReadBytes(path), QByteArray("theirs"));
  // The popup command takes its document from this name and not from the active window.
  main.FPopupFileName = path;
  CurrentChild = nullptr;  // left by an earlier command: the popup's own document is saved
  main.popupFilesSave->trigger();
  QCOMPARE(ReadBytes(path), QByteArray("mine"));
}

void ChildSaveTest::reloadReplacesTheTextAsOneStep() {
  TformMain &main = FFixture.Main();
  const QString path = FFixture.FilePath("r.sql");
  TformChild *child = OpenWrittenFile(main, path, "select 1;");
  QVERIFY(child);
  // The new content differs in text, line breaks and encoding mark. A reload therefore has to take
  // over the file type too, not just the lines.
  QVERIFY(WriteBytes(path, "\xEF\xBB\xBFselect 2;\r\nselect 3;"));
  main.actionRefresh->trigger();
  QCOMPARE(child->srcEdit->Lines()->Get(0), QStringLiteral("select 2;"));
  QCOMPARE(child->srcEdit->Lines()->Get(1), QStringLiteral("select 3;"));
  QCOMPARE(int(child->FileType()), int(dftUtf8Bom));
  // A file gone from disk is reported and the text stays.
  QVERIFY(QFile::remove(path));
  main.ReloadActiveDocument();
  // The only request is the message about the missing file, so the reload before it ran without a
  // question.
  QCOMPARE(FFixture.Requests.size(), 1);
  QVERIFY(FFixture.Requests[0].Text.contains(QStringLiteral("konnte nicht gefunden werden")));
  QCOMPARE(child->srcEdit->Lines()->Get(1), QStringLiteral("select 3;"));
}

// Each row is a file whose bytes are easily lost on the way in or out: a final line break, an
// encoding mark, or half a character. The last one has 11 bytes, two for the mark, eight for four
// characters, and a single "c" left over.
void ChildSaveTest::reloadOfAnUnchangedFileLeavesItUnmodified_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<int>("type");
  QTest::newRow("ansi") << QByteArray("a\r\nb") << int(dftAnsi);
  QTest::newRow("final break") << QByteArray("a\nb\n") << int(dftAnsi);
  QTest::newRow("utf-8 with mark and final break") << QByteArray("\xEF\xBB\xBF\xC3\xA4\r\n") << int(dftUtf8Bom);
  QTest::newRow("utf-16 of odd length") << QByteArray("\xFF\xFE" "a\0\r\0\n\0" "b\0" "c", 11) << int(dftUtf16LE);
}

void ChildSaveTest::reloadOfAnUnchangedFileLeavesItUnmodified() {
  QFETCH(QByteArray, bytes);
  QFETCH(int, type);
  TformMain &main = FFixture.Main();
  const QString path = FFixture.FilePath("u.txt");
  TformChild *child = OpenWrittenFile(main, path, bytes);
  QVERIFY(child);
  QVERIFY(!child->srcEdit->Modified());
  main.actionRefresh->trigger();
  // An unmodified document is reloaded without a question. The checks that follow cover each place
  // where a change would show: both editors, the window title, the tab and the Save button.
  QVERIFY(FFixture.Requests.isEmpty());
  QCOMPARE(int(child->FileType()), type);
  QVERIFY(!child->srcEdit->Modified());
  QVERIFY(!child->srcEditExtra->Modified());
  QVERIFY(!child->ModifiedShown());
  QVERIFY(!child->windowTitle().endsWith(QStringLiteral(" *")));
  QVERIFY(!main.tabControlFiles->tabText(0).endsWith(QStringLiteral(" *")));
  QVERIFY(!main.barToolSave->isEnabled());
  // The document holds the file as it is: saving would give back its bytes.
  QCOMPARE(DocumentFileBytes(*child->srcEdit->Lines(), child->FileType(), nullptr, child->OddTail()), bytes);
  // After an edit the reload is still one step, and Undo brings back the
  // edited text as a modified document, so closing would ask.
  child->srcEdit->SetCaretXY(BufferCoord(1, 1));
  child->srcEdit->SetSelText(QStringLiteral("X"));
  // Kept before the reload, because a single Undo has to bring back this whole text. If the reload
  // were recorded as several steps, one Undo would stop in between.
  const QString edited = child->srcEdit->Text();
  QVERIFY(child->ModifiedShown());
  main.actionRefresh->trigger();
  QVERIFY(!child->srcEdit->Modified());
  QVERIFY(!child->ModifiedShown());
  child->srcEdit->Undo();
  QCOMPARE(child->srcEdit->Text(), edited);
  QVERIFY(child->srcEdit->Modified());
  QVERIFY(child->ModifiedShown());
}

void ChildSaveTest::highlighterChangeIsAnUndoStep() {
  TformMain &main = FFixture.Main();
  const QString path = FFixture.FilePath("n.txt");
  TformChild *child = OpenWrittenFile(main, path, "x");
  QVERIFY(child);
  QVERIFY(!child->srcEdit->Highlighter());
  main.barOptionsHighlighter->setCurrentIndex(hkCss);
  // setCurrentIndex() does not emit activated(), which Qt reserves for a choice by the user, so
  // the signal is sent by hand.
  Q_EMIT main.barOptionsHighlighter->activated(hkCss);
  QCOMPARE(child->srcEdit->Highlighter(), HighlighterOfKind(main, hkCss, false));
  TSrcEditUndoList *undo = child->srcEdit->UndoList();
  // The step names the highlighter before the change and is closed by a group break.
  QCOMPARE(undo->LastChangeReason(), urGroupBreak);
  // The group break is the last entry, so the step itself is the one before it. The count check
  // keeps the index from going below 0.
  QVERIFY(undo->ItemCount() >= 2);
  const TSrcEditUndoItem &step = undo->Items(undo->ItemCount() - 2);
  QCOMPARE(step.Reason, urHighlighterChange);
  // A step stores the highlighter by name, and "nil" stands for none. Undo needs that word to get
  // back to a plain document.
  QCOMPARE(step.Text, QStringLiteral("nil"));
  // Undo goes back to no highlighter in both views and the selector; Redo to CSS again.
  main.menuEditUndo->trigger();
  QVERIFY(!child->srcEdit->Highlighter());
  QVERIFY(!child->srcEditExtra->Highlighter());
  QCOMPARE(main.barOptionsHighlighter->currentIndex(), 0);
  main.menuEditRedo->trigger();
  QCOMPARE(child->srcEdit->Highlighter(), HighlighterOfKind(main, hkCss, false));
  QCOMPARE(child->srcEditExtra->Highlighter(), HighlighterOfKind(main, hkCss, true));
  QCOMPARE(main.barOptionsHighlighter->currentIndex(), int(hkCss));
  // A step naming HTML gives the second view its own HTML highlighter.
  child->srcEdit->OnHighlighterChange(child->srcEdit, QStringLiteral("srcHtml"));
  QCOMPARE(child->srcEdit->Highlighter(), HighlighterOfKind(main, hkHtml, false));
  QCOMPARE(child->srcEditExtra->Highlighter(), HighlighterOfKind(main, hkHtml, true));
  QCOMPARE(main.barOptionsHighlighter->currentIndex(), int(hkHtml));
}

// Steps from no highlighter back to the last entry, forward to none, and on to HTML. That leaves
// three undo steps, and the checks after them rely on this order.
void ChildSaveTest::nextAndPreviousHighlighterWrapAround() {
  TformMain &main = FFixture.Main();
  const QString path = FFixture.FilePath("w.txt");
  TformChild *child = OpenWrittenFile(main, path, "x");
  QVERIFY(child);
  // The command shows the list; the list's own keys step.
  main.actionHighlighterPrevious->trigger();
  TformQuickInformation *quick = main.Switcher().QuickInformation();
  QVERIFY(quick->isVisible());
  QCOMPARE(quick->Mode(), 1);
  // Index 0 has nothing before it, so stepping back lands on hkGeneral at the end of the list. The
  // row in the list has to move along with the selector.
  quick->actionHighlighterPrevious->trigger();
  QCOMPARE(main.barOptionsHighlighter->currentIndex(), int(hkGeneral));
  QCOMPARE(child->srcEdit->Highlighter(), HighlighterOfKind(main, hkGeneral, false));
  QCOMPARE(quick->listView->currentRow(), int(hkGeneral));
  quick->actionHighlighterNext->trigger();
  QCOMPARE(main.barOptionsHighlighter->currentIndex(), 0);
  QVERIFY(!child->srcEdit->Highlighter());
  quick->actionHighlighterNext->trigger();
  QCOMPARE(child->srcEdit->Highlighter(), HighlighterOfKind(main, hkHtml, false));
  // Each step is undone on its own.
  main.DocumentCommands().DoUndo();
  QVERIFY(!child->srcEdit->Highlighter());
  main.DocumentCommands().DoUndo();
  QCOMPARE(child->srcEdit->Highlighter(), HighlighterOfKind(main, hkGeneral, false));
  quick->hide();
  // On the notes sheet the steps do nothing.
  child->advTabSet->setCurrentIndex(1);
  main.DocumentCommands().SelectNextHighlighter();
  QCOMPARE(child->srcEdit->Highlighter(), HighlighterOfKind(main, hkGeneral, false));
}

void ChildSaveTest::lineBreakAndEncodingCommands() {
  TformMain &main = FFixture.Main();
  const QString path = FFixture.FilePath("l.ini");
  TformChild *child = OpenWrittenFile(main, path, "[a]\r\nb=1");
  QVERIFY(child);
  main.menuFileFormatUnix->trigger();
  main.menuFileTypeUtf16Le->trigger();
  QVERIFY(child->srcEdit->Modified() || child->ModifiedShown());
  QVERIFY(main.SaveDocumentInPlace(child));
  // Seven characters at two bytes each plus the mark FF FE make 16. The carriage return is gone,
  // so both commands took effect on the same save.
  QCOMPARE(ReadBytes(path), QByteArray("\xFF\xFE[\x00" "a\x00]\x00\n\x00" "b\x00=\x00" "1\x00", 16));
}

void ChildSaveTest::lineBreakAndEncodingCycles() {
  TformMain &main = FFixture.Main();
  const QString path = FFixture.FilePath("c.txt");
  TformChild *child = OpenWrittenFile(main, path, "a\rb");
  QVERIFY(child);
  QCOMPARE(int(child->GetFileFormat()), 2);
  // Returns the index of the one checked item, -1 for none and -2 for several. A menu with two
  // marks therefore fails the comparison even if the right one is among them.
  const auto checkedItem = [](QMenu *menu) {
    const QList<QAction *> items = menu->actions();
    int checked = -1;
    for (int i = 0; i < items.size(); ++i)
      if (items[i]->isChecked())
        checked = checked == -1 ? i : -2;  // -2: more than one
    return checked;
  };
  // The marks are set when the menu is about to open. It is never really shown here, so the signal
  // is sent by hand before the marks are read.
  Q_EMIT main.menuFileFormat->aboutToShow();
  QCOMPARE(checkedItem(main.menuFileFormat), 2);
  // Mac is followed by Windows, UTF-16 BE by ANSI.
  main.actionFormat->trigger();
  // The format goes from 2, the last, back to 0. A change of line breaks alone alters the file, so
  // it has to mark the document as modified.
  QCOMPARE(int(child->GetFileFormat()), 0);
  QVERIFY(child->srcEdit->Modified());
  main.DocumentCommands().DoFileTypeSet(dftUtf16BE);
  Q_EMIT main.menuFileType->aboutToShow();
  QCOMPARE(checkedItem(main.menuFileType), int(dftUtf16BE));
  main.actionType->trigger();
  QCOMPARE(int(child->FileType()), int(dftAnsi));
  main.actionType->trigger();
  QCOMPARE(int(child->FileType()), int(dftUtf8));
  // Choosing the encoding the document already has still marks it modified.
  QVERIFY(main.SaveDocumentInPlace(child));
  QVERIFY(!child->srcEdit->Modified());
  main.menuFileTypeUtf8->trigger();
  QVERIFY(child->srcEdit->Modified());
}

void ChildSaveTest::directTypingTogglesOnlyInColumnMode() {
  TformMain &main = FFixture.Main();
  TformChild *child = OpenWrittenFile(main, FFixture.FilePath("d.txt"), "abc");
  QVERIFY(child);
  // Outside column mode the command changes nothing, on the action or the toolbar.
  const bool before = main.actionSelectionDirect->isChecked();
  // Puts action and button on the same value, so a command that moves only one of them is noticed.
  main.barOptionsSelectionDirect->setChecked(before);
  // A checkable action flips its own mark when triggered. Outside column mode the handler has to
  // set it back, which is what the two checks look for.
  main.actionSelectionDirect->trigger();
  QCOMPARE(main.actionSelectionDirect->isChecked(), before);
  QCOMPARE(main.barOptionsSelectionDirect->isChecked(), before);
  // In column mode the menu command and the toolbar button each toggle both.
  child->srcEdit->SetSelectionMode(smColumn);
  main.actionSelectionDirect->trigger();
  QCOMPARE(main.actionSelectionDirect->isChecked(), !before);
  QCOMPARE(main.barOptionsSelectionDirect->isChecked(), !before);
  // Starts from the button this time. Both marks must return to the first value, so neither side
  // may toggle twice.
  main.barOptionsSelectionDirect->trigger();
  QCOMPARE(main.actionSelectionDirect->isChecked(), before);
  QCOMPARE(main.barOptionsSelectionDirect->isChecked(), before);
}

void ChildSaveTest::closingAllAnswersYesNoCancel() {
  TformMain &main = FFixture.Main();
  QStringList paths;
  for (const char *name : {"a.html", "b.css", "c.php"}) {
    const QString path = FFixture.FilePath(QLatin1String(name));
    QVERIFY(WriteBytes(path, "old"));
    QVERIFY(main.CreateMDIChild(path));
    TformChild *child = ActiveChild(main);
    child->srcEdit->SetCaretXY(BufferCoord(1, 1));
    child->srcEdit->SetSelText(QStringLiteral("new "));
    // "new " has four characters, so the recorded change ends at column 5.
    child->srcEdit->UndoList()->AddChange(urInsert, BufferCoord(1, 1), BufferCoord(5, 1), QString(), smNormal);
    paths << path;
  }
  // Last tab first: "no" for c, cancel for b. The shut-down stops with a and b open and unsaved.
  FFixture.Replies = {TModalReply{mrNo}, TModalReply{mrCancel}};
  QVERIFY(!main.FormClose());
  // Closed windows are deleted later through the event queue. No event loop runs here, so the
  // deletions are delivered by hand before windows are counted.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // Two questions, for c and b. Cancel ends the closing before a is reached, so a is never asked
  // about.
  QCOMPARE(FFixture.Requests.size(), 2);
  QCOMPARE(FFixture.Requests[0].DialogClass, QStringLiteral("formSaveFile"));
  QCOMPARE(OpenedFileList, QStringList({paths[0], paths[1]}));
  QCOMPARE(main.DocumentCount(), 2);
  for (const QString &path : paths)
    QCOMPARE(ReadBytes(path), QByteArray("old"));
  QVERIFY(FindChild(main, paths[0])->srcEdit->Modified());
  QVERIFY(FindChild(main, paths[1])->srcEdit->Modified());
  // "Yes" with "Für alle Dateien": both are written without another question.
  FFixture.Requests.clear();
  // One reply for two modified documents: a second question would raise the count of requests
  // above 1.
  FFixture.Replies = {TModalReply{mrYesToAll}};
  QVERIFY(main.FormClose());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCOMPARE(FFixture.Requests.size(), 1);
  QVERIFY(OpenedFileList.isEmpty());
  QCOMPARE(ReadBytes(paths[0]), QByteArray("new old"));
  QCOMPARE(ReadBytes(paths[1]), QByteArray("new old"));
  // c was closed with "no" in the first round, so the later "yes to all" must not bring its edit
  // back.
  QCOMPARE(ReadBytes(paths[2]), QByteArray("old"));
}

// Hands the answers straight to HandleAlreadyOpenAnswer, so no question window is involved. The
// numbers are the answer codes it receives.
void ChildSaveTest::alreadyOpenAnswers() {
  TformMain &main = FFixture.Main();
  const QString path = FFixture.FilePath("o.css");
  TformChild *child = OpenWrittenFile(main, path, "p {}");
  QVERIFY(child);
  // 6: a copy as a new untitled document, without highlighter.
  HandleAlreadyOpenAnswer(main, path, 6);
  TformChild *copy = ActiveChild(main);
  QVERIFY(copy != child);
  QVERIFY(copy->Untitled());
  QCOMPARE(copy->FileName(), QStringLiteral("Unbenannt [1]"));
  QCOMPARE(copy->srcEdit->Lines()->Get(0), QStringLiteral("p {}"));
  // The source is a CSS file with a highlighter of its own, so its absence in the copy shows that
  // only the text is carried over.
  QVERIFY(!copy->srcEdit->Highlighter());
  QCOMPARE(OpenedFileList, QStringList({path, QStringLiteral("Unbenannt [1]")}));
  // 10: the file's window comes to the front with the text from disk.
  QVERIFY(WriteBytes(path, "q {}"));
  HandleAlreadyOpenAnswer(main, path, 10);
  // The copy was active until now. The same pointer as at the start proves that the existing
  // window is reused and not opened a second time.
  QCOMPARE(ActiveChild(main), child);
  QCOMPARE(child->srcEdit->Lines()->Get(0), QStringLiteral("q {}"));
}

QTEST_MAIN(ChildSaveTest)
#include "ChildSave_test.moc"
