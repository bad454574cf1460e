// Tests of the insert, line, bookmark and gutter commands on a real document in the main window.
#include "DocumentTestSupport.h"

#include "app/uMain.h"
#include "codeassist/CodeSnippetsController.h"
#include "documents/InsertController.h"
#include "documents/BookmarksController.h"
#include "documents/TextCommands.h"
#include "documents/UndoListsController.h"
#include "documents/uChild.h"
#include "documents/uLineTypes.h"
#include "platform/ini/MemIniFile.h"
#include "platform/ui/ModalRunner.h"
#include "services/uSettingsIni.h"
#include "services/uSettingsTable.h"
#include "support/MainWindowFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QTableWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QPointer>
#include <QTimer>
#include <QTabBar>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The tests drive the commands as the user would: they trigger the named actions, click buttons or
// the gutter, or type, and then compare text, caret and selection of the real editor. `init`
// prepares a fresh main window for each test and installs a dialog answerer that replies at once;
// a test whose command needs particular input puts its own answerer in its place before it
// triggers the command.
class MainTextCommandsTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void init();
  void cleanup();
  void insertTextPlacesCaret_data();
  void insertTextPlacesCaret();
  void insertKeepsBlanksUnderTrimOption();
  void notesSheetTakesNoText();
  void commentToggles_data();
  void commentToggles();
  void lineCommentOfManyLinesIsOneUndo();
  void codePageButtonsRunTheirCommands();
  void selectedTextConversions_data();
  void indentActsOnSelectedLinesOnly();
  void undoListItemsFollowTheSteps();
  void conversionsWithoutSelection_data();
  void conversionsWithoutSelection();
  void selectedTextConversions();
  void moveLines_data();
  void moveLines();
  void moveLinesRefusedOutsideNormalSelection_data();
  void moveLinesRefusedOutsideNormalSelection();
  void fontSizeStopsAtLimits_data();
  void fontSizeStopsAtLimits();
  void bookmarkSetTwiceSwitchesAndMoves();
  void bookmarkMenusShowSetBookmarks();
  void bookmarkMenusOfferedAtLineEnd();
  void codeEntries_data();
  void codeEntries();
  void codeEntryAsksEachVariableOnce();
  void tagWrapsSelection();
  void columnTools_data();
  void columnTools();
  void selectAllEndsColumnSelection();
  void rowInsert_data();
  void rowInsert();
  void selTextButtonShowsSubmenu();
  void insertFileEndsInOneBreak_data();
  void insertFileEndsInOneBreak();
  void insertFileLockedIsReported();
  void gutterDefaultsShowInformationOnce();
  void gutterColourToggle();
  void gutterBlockCommentKeepsIndent();
  void gutterRightClickOpensNoContextMenu();
  void lineColoursPaintBackground();
  void undoListRowIsOneUndo();
  void undoListNumbersAligned();
  void redoListRedoesDownToRow();
  void closingDuringUndoByListDoesNoHarm();

private:
  // Shows the window first and runs the pending events after opening, so that focus and sizes are
  // settled before a test sends keys or clicks. The name matters where the extension does, as with
  // "a.php".
  TformChild *Open(TformMain &main, const QByteArray &bytes, const QString &name = QStringLiteral("a.txt")) {
    main.show();
    TformChild *child = OpenWrittenFile(main, FFixture.FilePath(name), bytes);
    QCoreApplication::processEvents();
    return child;
  }
  // Copies the lines without their breaks, so that a test can compare the whole document at once.
  // A final line break shows up as an empty last line.
  static QStringList Lines(TCustomSrcEdit *view) {
    QStringList lines;
    for (int i = 0; i < view->Lines()->Count(); ++i)
      lines.append(view->Lines()->Get(i));
    return lines;
  }
  // The rows the undo (or redo) list of the Edit menu shows now.
  static QList<QAction *> ListRows(TformMain &main, bool redo) {
    // Calls the function that fills the list instead of opening the menu. The actions returned
    // belong to the menu, so a test asks again after an undo or redo and does not go on using the
    // old rows.
    QMenu *list = main.findChild<QAction *>(redo ? "menuEditRedoList" : "menuEditUndoList")->menu();
    redo ? main.UndoLists().DoRedoPopup() : main.UndoLists().DoUndoPopup();
    return list->actions();
  }
  // Typing runs: each run is one undo group, ended by a caret move.
  static TCustomSrcEdit *TypeRuns(TformChild *child, const QStringList &runs) {
    // With `eoGroupUndo` the letters of a run join into one step. The End key does not move the
    // text position, as the caret is already at the line end, but it closes the group: "abc" and
    // "xy" become two steps, not one of five letters.
    TCustomSrcEdit *view = child->GetActiveEditor();
    view->SetOptions(view->Options() | eoGroupUndo);
    view->setFocus();
    for (const QString &run : runs) {
      QTest::keyClicks(view, run);
      QTest::keyClick(view, Qt::Key_End);
    }
    return view;
  }
  // A failed QVERIFY2 in this helper leaves only the helper. The test is marked as failed, but the
  // calling test goes on with its next line.
  static void Trigger(TformMain &main, const QString &name) {
    QAction *item = main.findChild<QAction *>(name);
    QVERIFY2(item, qPrintable(name));
    item->trigger();
  }
  // A click on the gutter of the view at the middle of `line`.
  static void GutterClick(TCustomSrcEdit *view, Qt::MouseButton button, int line) {
    const QPoint at(4, (line - 1) * view->LineHeight() + view->LineHeight() / 2);
    QTest::mouseClick(view->viewport(), button, Qt::NoModifier, at);
  }

  TMainWindowFixture FFixture;
  QStringList FDialogs;
};

void MainTextCommandsTest::init() {
  QVERIFY(FFixture.Prepare());
  FDialogs.clear();
  // Notes which dialog or message was asked for, the class name for dialogs and the caption for
  // the rest, and answers 1. `gutterDefaultsShowInformationOnce` reads these notes.
  SetModalAnswerer([this](const TModalRequest &request) -> std::optional<TModalReply> {
    FDialogs.append(request.Kind == TModalRequest::ModalDialog ? request.DialogClass : request.Caption);
    return TModalReply{1};
  });
  // A fixed answer for the Ctrl key, so that a key held down on the real keyboard cannot change
  // how an insert behaves.
  SetCtrlKeyQuery([] { return false; });
}

void MainTextCommandsTest::cleanup() {
  FFixture.Release();
  SetCtrlKeyQuery(nullptr);
}

// The position counts from 1 within the inserted text: 4 in "<b></b>" is the place after "<b>". 0
// means no place inside, and the caret goes behind the text.
void MainTextCommandsTest::insertTextPlacesCaret_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("cursorPos");
  QTest::addColumn<bool>("wrap");
  QTest::addColumn<bool>("ctrl");
  QTest::addColumn<bool>("selectAbc");
  QTest::addColumn<QString>("line");
  QTest::addColumn<int>("caretX");
  QTest::addColumn<QString>("selected");
  // "x" is column 1, "<b>" takes 2 to 4 and "abc" 5 to 7, so the caret stands at 8, behind the
  // wrapped text and before the end tag.
  QTest::newRow("wrap") << "<b></b>" << 4 << true << false << true << "x<b>abc</b>y" << 8 << "";
  // With Ctrl the caret goes behind the end tag, 8 + 4 = 12, and everything inserted is selected
  // together with the text it encloses.
  QTest::newRow("wrap with Ctrl") << "<b></b>" << 4 << true << true << true << "x<b>abc</b>y" << 12 << "<b>abc</b>";
  QTest::newRow("wrap without selection") << "<b></b>" << 4 << true << false << false << "x<b></b>abcy" << 5 << "";
  // Without wrapping the selected "abc" is lost, and the caret goes to position 4 of the insert,
  // column 5.
  QTest::newRow("no wrap replaces") << "<b></b>" << 4 << false << false << true << "x<b></b>y" << 5 << "";
  // The insert starts at column 2 and is 7 characters long, so the caret ends at 9.
  QTest::newRow("caret after text") << "<b></b>" << 0 << false << false << true << "x<b></b>y" << 9 << "";
}

void MainTextCommandsTest::insertTextPlacesCaret() {
  QFETCH(QString, text);
  QFETCH(int, cursorPos);
  QFETCH(bool, wrap);
  QFETCH(bool, ctrl);
  QFETCH(bool, selectAbc);
  QFETCH(QString, line);
  QFETCH(int, caretX);
  QFETCH(QString, selected);
  TformMain &main = FFixture.Main();
  TformChild *child = Open(main, "xabcy\r\n");
  QVERIFY(child);
  TCustomSrcEdit *view = child->GetActiveEditor();
  view->SetOptions(view->Options() & ~TSrcEditorOptions(eoTabsToSpaces));
  // The selection covers columns 2 to 4, "abc", with the caret at its end. Without it the caret
  // stands at the start of the same letters.
  if (selectAbc)
    view->SetCaretAndSelection(BufferCoord(5, 1), BufferCoord(2, 1), BufferCoord(5, 1));
  else
    view->SetCaretXY(BufferCoord(2, 1));
  // Takes the place of the answer set in `init` and must be set before the insert, which asks for
  // the key.
  SetCtrlKeyQuery([ctrl] { return ctrl; });
  main.Insert().InsertText(text, cursorPos, wrap);
  QCOMPARE(view->LineText(), line);
  QCOMPARE(view->CaretX(), caretX);
  QCOMPARE(view->SelText(), selected);
  // One undo has to bring back the old line, including a selection that was replaced or wrapped.
  view->Undo();
  QCOMPARE(view->LineText(), QStringLiteral("xabcy"));
}

// The option would strip blanks at a line end. The comment goes in at the end of the line, where
// its inner blanks could fall victim to it.
void MainTextCommandsTest::insertKeepsBlanksUnderTrimOption() {
  TformMain &main = FFixture.Main();
  TformChild *child = Open(main, "a\r\n");
  QVERIFY(child);
  TCustomSrcEdit *view = child->GetActiveEditor();
  view->SetOptions(view->Options() | eoTrimTrailingSpaces);
  view->SetCaretXY(BufferCoord(2, 1));
  Trigger(main, "actionInsertCommentB");
  QCOMPARE(view->LineText(), QStringLiteral("a/*  */"));
  QCOMPARE(view->CaretX(), 5);
  // The user's option has to be on after the command as it was before.
  QVERIFY(view->Options() & eoTrimTrailingSpaces);
}

void MainTextCommandsTest::notesSheetTakesNoText() {
  TformMain &main = FFixture.Main();
  TformChild *child = Open(main, "a\r\n");
  QVERIFY(child);
  // Tab 1 is the notes sheet. While it is in front an insert must not reach the source text behind
  // it, which is checked after switching back.
  child->advTabSet->setCurrentIndex(1);
  main.Insert().InsertText(QStringLiteral("x"), 0, false);
  child->advTabSet->setCurrentIndex(0);
  QCOMPARE(child->srcEdit->LineText(), QStringLiteral("a"));
}

void MainTextCommandsTest::commentToggles_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<QPoint>("from");
  QTest::addColumn<QPoint>("to");
  QTest::addColumn<QString>("command");
  QTest::addColumn<QStringList>("lines");
  // The empty line has no comment sign, so the block does not count as commented. All three lines
  // get one more "//", also those that already have it.
  QTest::newRow("line comment over an empty line")
      << QByteArray("//a\r\n\r\n//b") << QPoint(1, 1) << QPoint(4, 3) << "actionInsertCommentA"
      << QStringList{"////a", "//", "////b"};
  // Here both lines start with "//" once the indent is passed over, so the signs are removed and
  // the two blanks of the second line stay.
  QTest::newRow("line comment removed after indent")
      << QByteArray("//a\r\n  //b") << QPoint(1, 1) << QPoint(6, 2) << "actionInsertCommentA" << QStringList{"a", "  b"};
  // From and to are equal, which is no selection; the command then takes the line with the caret.
  QTest::newRow("caret line only") << QByteArray("a\r\nb") << QPoint(1, 2) << QPoint(1, 2) << "actionInsertCommentA"
                                   << QStringList{"a", "//b"};
  // Unwrapping must work both without blanks inside the signs, as here, and with the blanks that
  // the command itself puts in, as in the next case.
  QTest::newRow("block comment unwrapped") << QByteArray("/*abc*/") << QPoint(1, 1) << QPoint(8, 1)
                                           << "actionInsertCommentB" << QStringList{"abc"};
  QTest::newRow("block comment with blanks") << QByteArray("x/* abc */") << QPoint(2, 1) << QPoint(11, 1)
                                             << "actionInsertCommentB" << QStringList{"xabc"};
  QTest::newRow("selection wrapped") << QByteArray("abc") << QPoint(1, 1) << QPoint(4, 1) << "actionInsertCommentB"
                                     << QStringList{"/* abc */"};
  QTest::newRow("HTML comment unwrapped") << QByteArray("<!-- abc -->") << QPoint(1, 1) << QPoint(13, 1)
                                          << "actionInsertCommentC" << QStringList{"abc"};
  // Nothing is selected, so an empty pair of signs goes in at the caret between "a" and "b".
  QTest::newRow("HTML comment inserted") << QByteArray("ab") << QPoint(2, 1) << QPoint(2, 1) << "actionInsertCommentC"
                                         << QStringList{"a<!--  -->b"};
}

void MainTextCommandsTest::commentToggles() {
  QFETCH(QByteArray, text);
  QFETCH(QPoint, from);
  QFETCH(QPoint, to);
  QFETCH(QString, command);
  QFETCH(QStringList, lines);
  TformMain &main = FFixture.Main();
  TformChild *child = Open(main, text);
  QVERIFY(child);
  TCustomSrcEdit *view = child->GetActiveEditor();
  view->SetCaretAndSelection(BufferCoord(to.x(), to.y()), BufferCoord(from.x(), from.y()), BufferCoord(to.x(), to.y()));
  Trigger(main, command);
  QCOMPARE(Lines(view), lines);
}

// A large block must still be a single undo step. The first and the last selected line stand for
// the rest, at the indexes 0 and 4999.
void MainTextCommandsTest::lineCommentOfManyLinesIsOneUndo() {
  QByteArray text;
  for (int i = 0; i < 5000; ++i)
    text += "x\r\n";
  TformMain &main = FFixture.Main();
  TformChild *child = Open(main, text);
  QVERIFY(child);
  TCustomSrcEdit *view = child->GetActiveEditor();
  view->SetCaretAndSelection(BufferCoord(2, 5000), BufferCoord(1, 1), BufferCoord(2, 5000));
  Trigger(main, "actionInsertCommentA");
  QCOMPARE(view->Lines()->Get(0), QStringLiteral("//x"));
  QCOMPARE(view->Lines()->Get(4999), QStringLiteral("//x"));
  view->Undo();
  QCOMPARE(view->Lines()->Get(0), QStringLiteral("x"));
  QCOMPARE(view->Lines()->Get(4999), QStringLiteral("x"));
  // After the one undo the document must count as unchanged again. A leftover step would show up
  // here even if the two lines looked right.
  QVERIFY(!view->Modified());
}

// The code page's buttons run the insert commands, and only those that have work.
void MainTextCommandsTest::codePageButtonsRunTheirCommands() {
  TformMain &main = FFixture.Main();
  TformChild *child = Open(main, "a\r\nb");
  QVERIFY(child);
  TCustomSrcEdit *view = child->GetActiveEditor();
  view->SetCaretXY(BufferCoord(1, 2));
  // The state is tested before the click because `click()` does nothing on a disabled button, and
  // the failure would then appear only in the text.
  QVERIFY(main.buttonCommentA->isEnabled());
  main.buttonCommentA->click();
  QCOMPARE(Lines(view), (QStringList{"a", "//b"}));
  view->SetCaretXY(BufferCoord(1, 1));
  main.buttonCommentC->click();
  QCOMPARE(Lines(view).first(), QStringLiteral("<!--  -->a"));
  QVERIFY(main.buttonImage->isEnabled());
  QVERIFY(main.buttonColor->isEnabled());
  // The button must bring up the colour window, which is then found by its object name below the
  // main window.
  main.buttonColor->click();
  QVERIFY(main.findChild<QDialog *>(QStringLiteral("formColor")));
  QVERIFY(main.buttonFile->isEnabled());
}

// Each conversion of the selected text, and the caption it shows in the menu says what it does.
void MainTextCommandsTest::selectedTextConversions_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("command");
  QTest::addColumn<QString>("line");
  QTest::addColumn<QString>("caption");
  QTest::newRow("escape quotes") << "a\"b" << "actionSelTextEscapeA" << "a\\\"b" << "Maskieren: \\\"";
  QTest::newRow("ampersands") << "a&b" << "actionSelTextReplaceAmp" << "a&amp;b" << "& in &amp; umwandeln";
  QTest::newRow("quotes") << "a\"b" << "actionSelTextReplaceQuotes" << "a&quot;b" << "Anführungszeichen in &quot; umwandeln";
  // The text holds the entity and the letter. The letter is converted and the finished entity
  // stays as it is; its "&" must not be converted a second time.
  QTest::newRow("letters") << "&auml;ä" << "actionSelTextReplaceUmlsA" << "&auml;&auml;" << "Umlaute in HTML-Entities";
  // The opposite direction touches only the letters: "&amp;" is an entity too but must remain.
  QTest::newRow("entities") << "&Ouml;&amp;" << "actionSelTextReplaceUmlsB" << "Ö&amp;" << "HTML-Entities in Umlaute";
  QTest::newRow("upper case") << "abc" << "actionSelTextUpperCase" << "ABC" << "In Großbuchstaben";
  QTest::newRow("lower case") << "AbC" << "actionSelTextLowerCase" << "abc" << "In Kleinbuchstaben";
  QTest::newRow("toggle case") << "AbC" << "actionSelTextToggleCase" << "aBc" << "Groß-/Kleinschreibung umkehren";
  QTest::newRow("escaped quotes back") << "a\\\"b" << "actionSelTextEscapeB" << "a\"b" << "Maskierung entfernen: \\\"";
  QTest::newRow("double to single quotes") << "a\"b" << "actionSelTextEscapeC" << "a'b"
                                           << "Doppelte durch einfache Anführungszeichen ersetzen";
  QTest::newRow("single to double quotes") << "a'b" << "actionSelTextEscapeD" << "a\"b"
                                           << "Einfache durch doppelte Anführungszeichen ersetzen";
  QTest::newRow("angle brackets") << "<p>" << "actionSelTextEscapeE" << "&lt;p&gt;"
                                  << "< und > durch &lt; und &gt; ersetzen";
  QTest::newRow("angle brackets back") << "&lt;p&gt;" << "actionSelTextEscapeF" << "<p>"
                                       << "&lt; und &gt; durch < und > ersetzen";
}

void MainTextCommandsTest::selectedTextConversions() {
  QFETCH(QString, text);
  QFETCH(QString, command);
  QFETCH(QString, line);
  QFETCH(QString, caption);
  TformMain &main = FFixture.Main();
  TformChild *child = Open(main, text.toUtf8());
  QVERIFY(child);
  TCustomSrcEdit *view = child->GetActiveEditor();
  // Selected as a whole, because these replacements work on a selection.
  // `conversionsWithoutSelection` covers the case without one.
  view->SelectAll();
  Trigger(main, command);
  QCOMPARE(view->LineText(), line);
  // Undo must give the starting text back, so each conversion has to be one step.
  view->Undo();
  QCOMPARE(view->LineText(), text);
  auto *item = main.findChild<QAction *>(command);
  QVERIFY(item);
  // The caption as the menu shows it: "&&" is one "&", a single "&" marks the access key.
  QString shown;
  const QString written = item->text();
  // Each "&" with a character behind it is skipped and that character is taken as it is. "A&&B"
  // becomes "A&B" and "&Up" becomes "Up". An "&" at the very end has nothing to mark and is kept.
  for (qsizetype i = 0; i < written.size(); ++i) {
    if (written[i] == u'&' && i + 1 < written.size())
      ++i;
    shown += written[i];
  }
  QCOMPARE(shown, caption);
}

// "Einrücken" and "Ausrücken" shift the selected lines and leave the text alone without a selection.
void MainTextCommandsTest::indentActsOnSelectedLinesOnly() {
  TformMain &main = FFixture.Main();
  TformChild *child = Open(main, "a\r\nb\r\n");
  QVERIFY(child);
  TCustomSrcEdit *view = child->GetActiveEditor();
  view->SetCaretXY(BufferCoord(1, 1));
  // Both commands run without a selection. Equal text alone would prove little, since the second
  // could take back the first; that there is nothing to undo shows that neither touched the
  // document.
  Trigger(main, "actionIndent");
  Trigger(main, "actionUnindent");
  QCOMPARE(view->Lines()->Get(0), QStringLiteral("a"));
  QVERIFY(!view->CanUndo());
  view->SelectAll();
  Trigger(main, "actionIndent");
  // The width of the indent is left open: the line must have grown and must be the old letter when
  // trimmed.
  QVERIFY(view->Lines()->Get(0).size() > 1 && view->Lines()->Get(0).trimmed() == QStringLiteral("a"));
  QVERIFY(view->Lines()->Get(1).size() > 1 && view->Lines()->Get(1).trimmed() == QStringLiteral("b"));
  // The second command works on the selection that the first left behind, so indenting must keep
  // the lines selected.
  Trigger(main, "actionUnindent");
  QCOMPARE(view->Lines()->Get(0), QStringLiteral("a"));
  QCOMPARE(view->Lines()->Get(1), QStringLiteral("b"));
}

// Without a selection the replacements of the Edit menu change nothing; the case commands
// convert the character right of the caret.
void MainTextCommandsTest::conversionsWithoutSelection_data() {
  QTest::addColumn<QString>("command");
  QTest::addColumn<QString>("line");
  // Contains an umlaut, an ampersand, both kinds of quotes and angle brackets, so that
  // replacements that wrongly ran without a selection would show in the line.
  const QString text = QStringLiteral("<p class=\"x\">\u00c4 & 'b'</p>");
  for (const char *command : {"actionSelTextReplaceUmlsA", "actionSelTextReplaceUmlsB", "actionSelTextReplaceAmp",
                              "actionSelTextReplaceQuotes", "actionSelTextEscapeA", "actionSelTextEscapeB",
                              "actionSelTextEscapeC", "actionSelTextEscapeD", "actionSelTextEscapeE",
                              "actionSelTextEscapeF"})
    QTest::newRow(command) << command << text;
  // The caret will be at column 5, which is index 4, the "l" of "class". Upper case and toggle
  // case both give "L", while lower case finds the letter small already.
  QTest::newRow("upper case") << "actionSelTextUpperCase" << QString(text).replace(4, 1, u'L');
  QTest::newRow("toggle case") << "actionSelTextToggleCase" << QString(text).replace(4, 1, u'L');
  QTest::newRow("lower case") << "actionSelTextLowerCase" << text;
}

void MainTextCommandsTest::conversionsWithoutSelection() {
  QFETCH(QString, command);
  QFETCH(QString, line);
  TformMain &main = FFixture.Main();
  // Must be the same text as in the data function, whose expected lines are built from it.
  TformChild *child = Open(main, QStringLiteral("<p class=\"x\">\u00c4 & 'b'</p>").toUtf8());
  QVERIFY(child);
  TCustomSrcEdit *view = child->GetActiveEditor();
  view->SetCaretXY(BufferCoord(5, 1));
  Trigger(main, command);
  QCOMPARE(view->LineText(), line);
}

void MainTextCommandsTest::moveLines_data() {
  QTest::addColumn<QString>("command");
  QTest::addColumn<QPoint>("caret");
  QTest::addColumn<QStringList>("lines");
  QTest::addColumn<QPoint>("caretAfter");
  // The caret moves with its line and keeps its column, so the command can be repeated to carry
  // the line further.
  QTest::newRow("up") << "actionMoveLineUp" << QPoint(2, 2) << QStringList{"bb", "a", "c"} << QPoint(2, 1);
  QTest::newRow("first line stays") << "actionMoveLineUp" << QPoint(1, 1) << QStringList{"a", "bb", "c"} << QPoint(1, 1);
  QTest::newRow("down") << "actionMoveLineDown" << QPoint(2, 2) << QStringList{"a", "c", "bb"} << QPoint(2, 3);
  QTest::newRow("last line down") << "actionMoveLineDown" << QPoint(2, 3) << QStringList{"a", "bb", "", "c"}
                                  << QPoint(2, 4);
}

void MainTextCommandsTest::moveLines() {
  QFETCH(QString, command);
  QFETCH(QPoint, caret);
  QFETCH(QStringList, lines);
  QFETCH(QPoint, caretAfter);
  TformMain &main = FFixture.Main();
  TformChild *child = Open(main, "a\r\nbb\r\nc");
  QVERIFY(child);
  TCustomSrcEdit *view = child->GetActiveEditor();
  view->SetCaretXY(BufferCoord(caret.x(), caret.y()));
  Trigger(main, command);
  QCOMPARE(Lines(view), lines);
  QCOMPARE(view->CaretXY(), BufferCoord(caretAfter.x(), caretAfter.y()));
}

void MainTextCommandsTest::moveLinesRefusedOutsideNormalSelection_data() {
  QTest::addColumn<int>("mode");
  QTest::newRow("column") << int(smColumn);
  QTest::newRow("line") << int(smLine);
}

void MainTextCommandsTest::moveLinesRefusedOutsideNormalSelection() {
  QFETCH(int, mode);
  TformMain &main = FFixture.Main();
  TformChild *child = Open(main, "a\r\nb\r\nc");
  QVERIFY(child);
  TCustomSrcEdit *view = child->GetActiveEditor();
  // The mode is set before the caret is placed. Moving lines is meant for the normal selection
  // mode, so in these modes the text must keep its order.
  view->SetSelectionMode(TSrcSelectionMode(mode));
  view->SetCaretXY(BufferCoord(1, 2));
  Trigger(main, "actionMoveLineUp");
  Trigger(main, "actionMoveLineDown");
  QCOMPARE(Lines(view), (QStringList{"a", "b", "c"}));
}

// Each start is one step away from a limit, while the test triggers the command twice: 99 goes to
// 100 and stays, 7 goes to 6 and stays.
void MainTextCommandsTest::fontSizeStopsAtLimits_data() {
  QTest::addColumn<int>("start");
  QTest::addColumn<QString>("command");
  QTest::addColumn<int>("size");
  QTest::newRow("up to 100") << 99 << "actionFontSizePlus" << 100;
  QTest::newRow("down to 6") << 7 << "actionFontSizeMinus" << 6;
}

void MainTextCommandsTest::fontSizeStopsAtLimits() {
  QFETCH(int, start);
  QFETCH(QString, command);
  QFETCH(int, size);
  TformMain &main = FFixture.Main();
  TformChild *child = Open(main, "a\r\n");
  QVERIFY(child);
  QVERIFY(SettingsIni);
  // The command takes its starting size from the settings, so the start is written there and not
  // into the editor.
  WriteSettingInt(*SettingsIni, QStringLiteral("Font"), QStringLiteral("Size"), start);
  Trigger(main, command);
  Trigger(main, command);
  QCOMPARE(ReadSettingInt(*SettingsIni, QStringLiteral("Font"), QStringLiteral("Size")), size);
  // The new size must reach both views of the document as well as the settings.
  QCOMPARE(child->srcEdit->Font().pointSize(), size);
  QCOMPARE(child->srcEditExtra->Font().pointSize(), size);
}

void MainTextCommandsTest::bookmarkSetTwiceSwitchesAndMoves() {
  TformMain &main = FFixture.Main();
  TformChild *child = Open(main, "a\r\nb\r\nc");
  QVERIFY(child);
  TCustomSrcEdit *view = child->GetActiveEditor();
  view->SetCaretXY(BufferCoord(1, 2));
  // The command sets the bookmark at the caret of one view; the check below reads it from the
  // second view, as both must carry the same bookmarks.
  Trigger(main, "actionBookmarksSet_3");
  int x = 0, y = 0;
  QVERIFY(child->srcEditExtra->GetBookMark(3, x, y));
  QCOMPARE(y, 2);
  // The same number on the same line again removes the bookmark, in both views.
  Trigger(main, "actionBookmarksSet_3");
  QVERIFY(!child->srcEdit->IsBookmark(3));
  QVERIFY(!child->srcEditExtra->IsBookmark(3));
  Trigger(main, "actionBookmarksSet_3");
  view->SetCaretXY(BufferCoord(1, 3));
  Trigger(main, "actionBookmarksSet_3");
  for (TCustomSrcEdit *each : {static_cast<TCustomSrcEdit *>(child->srcEdit), static_cast<TCustomSrcEdit *>(child->srcEditExtra)}) {
    QVERIFY(each->GetBookMark(3, x, y));
    QCOMPARE(y, 3);
  }
  view->SetCaretXY(BufferCoord(1, 1));
  Trigger(main, "actionBookmarksGoto_3");
  QCOMPARE(view->CaretY(), 3);
  Trigger(main, "barOptionsBookmarksDeleteAll");
  QVERIFY(!child->srcEdit->IsBookmark(3));
  QVERIFY(!child->srcEditExtra->IsBookmark(3));
}

void MainTextCommandsTest::bookmarkMenusShowSetBookmarks() {
  TformMain &main = FFixture.Main();
  TformChild *child = Open(main, "a\r\nb");
  QVERIFY(child);
  Trigger(main, "barOptionsBookmarksSet_0");
  // Called directly to update the items as on opening the menu.
  main.Bookmarks().barOptionsBookmarksPopup();
  auto *set0 = main.findChild<QAction *>("barOptionsBookmarksSet_0");
  auto *goto0 = main.findChild<QAction *>("barOptionsBookmarksGoto_0");
  auto *goto1 = main.findChild<QAction *>("barOptionsBookmarksGoto_1");
  QVERIFY(set0 && goto0 && goto1);
  // Items are numbered from 0 by name, but 0 is shown as the tenth, like the order of the digit
  // keys.
  QCOMPARE(set0->text(), QStringLiteral("10. Lesezeichen"));
  QVERIFY(set0->isChecked());
  QVERIFY(goto0->isChecked() && goto0->isEnabled());
  // Bookmark 1 is not set, so there is nothing to jump to and its item is disabled.
  QVERIFY(!goto1->isChecked() && !goto1->isEnabled());
  QVERIFY(main.popupBookmarks->actions().contains(main.barOptionsBookmarksSet));
}

void MainTextCommandsTest::bookmarkMenusOfferedAtLineEnd() {
  TformMain &main = FFixture.Main();
  TformChild *child = Open(main, "<?php\r\necho 1;\r\n?>", QStringLiteral("a.php"));
  QVERIFY(child);
  TCustomSrcEdit *view = child->GetActiveEditor();
  // "echo 1;" has seven characters, so column 8 is the line end. The blank put in there moves the
  // caret to 9, still at the end, with the bookmark menus expected to remain usable.
  view->SetCaretXY(BufferCoord(8, 2));
  view->SetSelText(QStringLiteral(" "));
  QCOMPARE(view->CaretX(), 9);
  for (QAction *item : {main.barOptionsBookmarksSet, main.barOptionsBookmarksGoto})
    QVERIFY2(item->isEnabled(), qPrintable(item->objectName()));
  auto *set1 = main.findChild<QAction *>("barOptionsBookmarksSet_1");
  QVERIFY(set1 && set1->isEnabled());
  set1->trigger();
  int x = 0, y = 0;
  QVERIFY(child->srcEdit->GetBookMark(1, x, y));
  QCOMPARE(y, 2);
}

// The parts of a record are split by "$~separator~$". The text part may hold "$cursor$" for the
// caret, "$line_break$" for a break and "$seltext$" for the selected text.
void MainTextCommandsTest::codeEntries_data() {
  QTest::addColumn<int>("slot");
  QTest::addColumn<QString>("record");
  QTest::addColumn<QString>("text");
  // An empty record does not mean the same for each slot: slot 13 falls back to a single blank,
  // while slot 14 in the next case inserts nothing.
  QTest::newRow("slot 13 default blank") << 13 << "" << "a b";
  QTest::newRow("slot 14 empty") << 14 << "" << "ab";
  QTest::newRow("line break and cursor") << 0 << "d$~separator~$<p>$cursor$</p>$line_break$$~separator~$1$~separator~$0"
                                         << "a<p></p>";
  // Nothing is selected in the test, so the placeholder yields no text and just the brackets
  // remain.
  QTest::newRow("selected text") << 2 << "d$~separator~$[$seltext$]" << "a[]b";
}

void MainTextCommandsTest::codeEntries() {
  QFETCH(int, slot);
  QFETCH(QString, record);
  QFETCH(QString, text);
  TformMain &main = FFixture.Main();
  TformChild *child = Open(main, "ab");
  QVERIFY(child);
  main.Snippets().FCodeSnippetSlots[size_t(slot)] = record;
  child->GetActiveEditor()->SetCaretXY(BufferCoord(2, 1));
  Trigger(main, QStringLiteral("actionInsert") + QString::number(slot));
  // The entry of slot 0 ends in a line break, which pushes the "b" behind the caret to a line of
  // its own. The other entries stay on one line.
  QCOMPARE(Lines(child->GetActiveEditor()).join(QStringLiteral("\r\n")), text + (slot == 0 ? "\r\nb" : ""));
  // "a" is column 1 and "<p>" takes 2 to 4, so the place of "$cursor$" is column 5 of the first
  // line.
  if (slot == 0)
    QCOMPARE(child->GetActiveEditor()->CaretXY(), BufferCoord(5, 1));
}

void MainTextCommandsTest::codeEntryAsksEachVariableOnce() {
  TformMain &main = FFixture.Main();
  TformChild *child = Open(main, "");
  QVERIFY(child);
  QStringList asked;
  // Fills each row of the variables table with "v" and notes the name in column 0. A request
  // without such a table gets 2, so an unexpected dialog cancels the insert and the test fails.
  SetModalAnswerer([&asked](const TModalRequest &request) -> std::optional<TModalReply> {
    auto *rows = request.Dialog ? request.Dialog->findChild<QTableWidget *>("inspectorBar") : nullptr;
    if (!rows)
      return TModalReply{2};
    for (int row = 0; row < rows->rowCount(); ++row) {
      asked.append(rows->item(row, 0)->text());
      rows->item(row, 1)->setText(QStringLiteral("v"));
    }
    return TModalReply{1};
  });
  // "Name" and "name" differ in case only and count as one variable: there is one row in the
  // table, and its value goes to both places.
  main.Snippets().FCodeSnippetSlots[5] = QStringLiteral("d$~separator~$$var:Name$-$var:name$");
  Trigger(main, "actionInsert5");
  QCOMPARE(asked, QStringList{"Name"});
  QCOMPARE(child->GetActiveEditor()->LineText(), QStringLiteral("v-v"));
  // Cancelled, the entry inserts nothing.
  SetModalAnswerer([](const TModalRequest &) -> std::optional<TModalReply> { return TModalReply{2}; });
  Trigger(main, "actionInsert5");
  QCOMPARE(child->GetActiveEditor()->LineText(), QStringLiteral("v-v"));
}

void MainTextCommandsTest::tagWrapsSelection() {
  TformMain &main = FFixture.Main();
  TformChild *child = Open(main, "xabcy");
  QVERIFY(child);
  SetModalAnswerer([](const TModalRequest &request) -> std::optional<TModalReply> {
    // The blanks around the name must be dropped. The parameter goes into the start tag alone, so
    // the end tag is "</span>".
    request.Dialog->findChild<QLineEdit *>("editTag")->setText(QStringLiteral(" span "));
    request.Dialog->findChild<QLineEdit *>("editParameter")->setText(QStringLiteral("class=\"a\""));
    return TModalReply{1};
  });
  TCustomSrcEdit *view = child->GetActiveEditor();
  view->SetCaretAndSelection(BufferCoord(5, 1), BufferCoord(2, 1), BufferCoord(5, 1));
  Trigger(main, "actionSelTextTags");
  QCOMPARE(view->LineText(), QStringLiteral("x<span class=\"a\">abc</span>y"));
}

void MainTextCommandsTest::columnTools_data() {
  QTest::addColumn<QString>("command");
  QTest::addColumn<bool>("zeros");
  QTest::addColumn<QStringList>("lines");
  QTest::addColumn<QString>("selected");
  // Replaces columns 2 and 3 of all three lines. The filled block must be selected again
  // afterwards, so that another column tool can follow.
  QTest::newRow("fill") << "actionSelectionInsert" << false << QStringList{"a--d", "a--d", "a--d"} << "--\r\n--\r\n--";
  // Leading zeros are asked for, yet none appear: three lines need the numbers 1 to 3, and one
  // digit is already the full width.
  QTest::newRow("numbers with zeros") << "actionSelectionInsertNumbers" << true << QStringList{"a1d", "a2d", "a3d"}
                                      << "1\r\n2\r\n3";
  QTest::newRow("delete") << "actionSelectionDelete" << false << QStringList{"ad", "ad", "ad"} << "";
}

void MainTextCommandsTest::columnTools() {
  QFETCH(QString, command);
  QFETCH(bool, zeros);
  QFETCH(QStringList, lines);
  QFETCH(QString, selected);
  TformMain &main = FFixture.Main();
  TformChild *child = Open(main, "abcd\r\nabcd\r\nabcd");
  QVERIFY(child);
  // One answerer serves two kinds of request: a plain prompt takes its text from `Value`, and the
  // number dialog comes as `Dialog` with a check box for the zeros.
  SetModalAnswerer([zeros](const TModalRequest &request) -> std::optional<TModalReply> {
    TModalReply reply{1};
    reply.Value = QStringLiteral("--");
    if (request.Dialog)
      request.Dialog->findChild<QCheckBox *>("checkBoxZeros")->setChecked(zeros);
    return reply;
  });
  // Switches column selection on for both views. This has to come before the block is selected, or
  // the points would span whole lines.
  Trigger(main, "actionSelection");
  TCustomSrcEdit *view = child->GetActiveEditor();
  QCOMPARE(view->SelectionMode(), smColumn);
  QCOMPARE(child->srcEditExtra->SelectionMode(), smColumn);
  view->SetCaretAndSelection(BufferCoord(4, 3), BufferCoord(2, 1), BufferCoord(4, 3));
  Trigger(main, command);
  QCOMPARE(Lines(view), lines);
  QCOMPARE(view->SelText(), selected);
  // The change covers three lines but must be one undo step.
  view->Undo();
  QCOMPARE(Lines(view), (QStringList{"abcd", "abcd", "abcd"}));
  // The same command switches back to normal selection, and the stored setting has to follow.
  Trigger(main, "actionSelection");
  QCOMPARE(view->SelectionMode(), smNormal);
  QVERIFY(!ReadSettingBool(*SettingsIni, QStringLiteral("Other"), QStringLiteral("Selection")));
}

// Selecting everything makes no sense as a column block, so the command leaves column selection.
// The mode of both views, the tick of the action and the stored setting must all change together.
void MainTextCommandsTest::selectAllEndsColumnSelection() {
  TformMain &main = FFixture.Main();
  TformChild *child = Open(main, "ab\r\ncd");
  QVERIFY(child);
  Trigger(main, "actionSelection");
  QVERIFY(main.findChild<QAction *>("actionSelection")->isChecked());
  Trigger(main, "menuEditSelectAll");
  QCOMPARE(child->srcEdit->SelectionMode(), smNormal);
  QCOMPARE(child->srcEditExtra->SelectionMode(), smNormal);
  QCOMPARE(child->srcEdit->SelText(), QStringLiteral("ab\r\ncd"));
  QVERIFY(!main.findChild<QAction *>("actionSelection")->isChecked());
  QVERIFY(!ReadSettingBool(*SettingsIni, QStringLiteral("Other"), QStringLiteral("Selection")));
}

void MainTextCommandsTest::insertFileEndsInOneBreak_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::newRow("no final break") << QByteArray("x\r\ny");
  QTest::newRow("final break") << QByteArray("x\r\ny\r\n");
  // The length is given because the data contains zero bytes; a constructor taking the text alone
  // would stop at the first of them.
  QTest::newRow("UTF-16") << QByteArray("\xFF\xFEx\0\r\0\n\0y\0", 10);
}

// Inserted between "a" and "b", the file must push "b" to a line of its own: a missing final break
// is added, and one that is there is not doubled.
void MainTextCommandsTest::insertFileEndsInOneBreak() {
  QFETCH(QByteArray, bytes);
  TformMain &main = FFixture.Main();
  TformChild *child = Open(main, "ab");
  QVERIFY(child);
  const QString file = FFixture.FilePath("part.txt");
  QVERIFY(WriteBytes(file, bytes));
  // Answers the file dialog with the written file. The name is captured by value, so the answerer
  // keeps its own copy.
  SetModalAnswerer([file](const TModalRequest &) -> std::optional<TModalReply> {
    TModalReply reply{1};
    reply.Files = QStringList{file};
    return reply;
  });
  child->GetActiveEditor()->SetCaretXY(BufferCoord(2, 1));
  Trigger(main, "actionInsertFile");
  QCOMPARE(Lines(child->GetActiveEditor()), (QStringList{"ax", "y", "b"}));
}

// A folder cannot be read as a file: it stands for a file another program holds.
void MainTextCommandsTest::insertFileLockedIsReported() {
  TformMain &main = FFixture.Main();
  TformChild *child = Open(main, "ab");
  QVERIFY(child);
  const QString folder = FFixture.FilePath("held");
  QVERIFY(QDir().mkpath(folder));
  QStringList texts;
  SetModalAnswerer([folder, &texts](const TModalRequest &request) -> std::optional<TModalReply> {
    texts.append(request.Text);
    TModalReply reply{1};
    reply.Files = QStringList{folder};
    return reply;
  });
  Trigger(main, "actionInsertFile");
  // Two requests are expected: the file dialog first, then the message about the failure. The same
  // answerer replies to both, and the second text is the one that matters.
  QCOMPARE(texts.size(), 2);
  QVERIFY(texts[1].contains(QStringLiteral("exklusiv")));
  // A file that cannot be read must leave the document untouched.
  QCOMPARE(child->GetActiveEditor()->LineText(), QStringLiteral("ab"));
}

void MainTextCommandsTest::gutterDefaultsShowInformationOnce() {
  TformMain &main = FFixture.Main();
  TformChild *child = Open(main, "a\r\nb");
  QVERIFY(child);
  TCustomSrcEdit *view = child->srcEdit;
  // Left and middle clicks have no action assigned at the start and must stay silent. The two
  // right clicks that follow must bring the information only the first time.
  GutterClick(view, Qt::LeftButton, 1);
  GutterClick(view, Qt::MiddleButton, 1);
  QVERIFY(FDialogs.isEmpty());
  GutterClick(view, Qt::RightButton, 1);
  GutterClick(view, Qt::RightButton, 1);
  QCOMPARE(FDialogs, QStringList{"formGutterClickInfo"});
  QCOMPARE(Lines(view), (QStringList{"a", "b"}));
}

void MainTextCommandsTest::gutterColourToggle() {
  TformMain &main = FFixture.Main();
  TformChild *child = Open(main, "a\r\nb");
  QVERIFY(child);
  // Chooses the line colour as the action of the left button on the gutter.
  main.FGutterMouseLeft = 11;
  TCustomSrcEdit *view = child->srcEdit;
  view->SetCaretXY(BufferCoord(1, 2));
  view->setFocus();
  GutterClick(view, Qt::LeftButton, 2);
  QCOMPARE(GetLineColor(*view->Lines(), 1), uint8_t(1));
  GutterClick(view, Qt::LeftButton, 2);
  QCOMPARE(GetLineColor(*view->Lines(), 1), uint8_t(0));
  // A line with another colour, here 2, must lose it on the click and not change to colour 1.
  SetLineColor(*view->Lines(), 1, 2);
  GutterClick(view, Qt::LeftButton, 2);
  QCOMPARE(GetLineColor(*view->Lines(), 1), uint8_t(0));
}

// The comment signs must go between the indent and the text, and removing them must give the same
// line back. Both directions run with `eoEnhanceHomeKey` set, as this option must not shift the
// place.
void MainTextCommandsTest::gutterBlockCommentKeepsIndent() {
  TformMain &main = FFixture.Main();
  TformChild *child = Open(main, "  abc");
  QVERIFY(child);
  main.FGutterMouseLeft = 3;
  TCustomSrcEdit *view = child->srcEdit;
  view->SetOptions(view->Options() | eoEnhanceHomeKey);
  view->setFocus();
  GutterClick(view, Qt::LeftButton, 1);
  QCOMPARE(view->LineText(), QStringLiteral("  /* abc */"));
  // The caret goes to column 1, into the indent, so the second click cannot rely on where the
  // first one left it.
  view->SetCaretXY(BufferCoord(1, 1));
  GutterClick(view, Qt::LeftButton, 1);
  QCOMPARE(view->LineText(), QStringLiteral("  abc"));
}

void MainTextCommandsTest::gutterRightClickOpensNoContextMenu() {
  TformMain &main = FFixture.Main();
  TformChild *child = Open(main, "a");
  QVERIFY(child);
  main.FGutterMouseRight = 5;
  TCustomSrcEdit *view = child->srcEdit;
  // The view must have a context menu at all, otherwise its absence after the click would prove
  // nothing.
  QVERIFY(view->PopupMenu());
  GutterClick(view, Qt::RightButton, 1);
  // Gives a menu that opens with a delay the chance to appear before the check. The empty line
  // afterwards shows that the click did run its own action.
  QCoreApplication::processEvents();
  QVERIFY(!view->PopupMenu()->isVisible());
  QCOMPARE(Lines(view), QStringList{""});
}

void MainTextCommandsTest::lineColoursPaintBackground() {
  TformMain &main = FFixture.Main();
  TformChild *child = Open(main, "a\r\nb\r\nc\r\nd\r\ne\r\nf");
  QVERIFY(child);
  TCustomSrcEdit *view = child->srcEdit;
  view->SetActiveLineColor(clNone);
  view->SetCaretXY(BufferCoord(1, 6));
  const QColor expected[] = {QColor(253, 189, 243), QColor(197, 252, 190), QColor(189, 214, 253),
                             QColor(244, 247, 147)};
  // Colour 1 goes to line index 0 and so on up to colour 4 on index 3, which is also the order of
  // `expected`.
  for (int color = 1; color <= 4; ++color)
    SetLineColor(*view->Lines(), color - 1, uint8_t(color));
  // A line object whose colour is 0 keeps the normal background.
  view->Lines()->PutObject(4, TLineType{1, 0}.ToObject());
  view->viewport()->update();
  const QImage image = view->viewport()->grab().toImage();
  // Six characters right of the text start, well past the single letter of each line, so the pixel
  // shows background and no part of a letter.
  const int x = view->TextOffset() + 6 * view->CharWidth();
  for (int line = 1; line <= 4; ++line)
    QCOMPARE(image.pixelColor(x, (line - 1) * view->LineHeight() + 1), expected[line - 1]);
  const QColor normal = image.pixelColor(x, 5 * view->LineHeight() + 1);
  QCOMPARE(image.pixelColor(x, 4 * view->LineHeight() + 1), normal);
}

// The undo and redo list items of the Edit menu and the toolbar fill themselves when they open:
// they are usable while there is something to undo or redo.
void MainTextCommandsTest::undoListItemsFollowTheSteps() {
  TformMain &main = FFixture.Main();
  TformChild *child = Open(main, "");
  QVERIFY(child);
  const QList<QAction *> undoLists{main.menuEditUndoList, main.barEditUndoList};
  const QList<QAction *> redoLists{main.menuEditRedoList, main.barEditRedoList};
  for (QAction *item : undoLists + redoLists)
    QVERIFY2(!item->isEnabled(), qPrintable(item->objectName()));
  TCustomSrcEdit *view = TypeRuns(child, {"abc"});
  // Asks for the update directly, so the state of the items does not depend on when the window
  // would do it by itself.
  main.Host().UpdateUndoCommands();
  for (QAction *item : undoLists)
    QVERIFY2(item->isEnabled(), qPrintable(item->objectName()));
  // The signal that opening the menu sends must fill the list. One typing run makes one row.
  Q_EMIT main.menuEditUndoList->menu()->aboutToShow();
  const QList<QAction *> rows = main.menuEditUndoList->menu()->actions();
  QCOMPARE(rows.size(), 1);
  rows[0]->trigger();
  QCOMPARE(view->LineText(), QString());
  // Triggering the row must also update the items without another request: the only step has gone
  // from undo to redo.
  for (QAction *item : redoLists)
    QVERIFY2(item->isEnabled(), qPrintable(item->objectName()));
  for (QAction *item : undoLists)
    QVERIFY2(!item->isEnabled(), qPrintable(item->objectName()));
}

void MainTextCommandsTest::undoListRowIsOneUndo() {
  TformMain &main = FFixture.Main();
  TformChild *child = Open(main, "");
  QVERIFY(child);
  TCustomSrcEdit *view = TypeRuns(child, {"abc", "xy"});
  // A group break is on top: the typing below it is row 1.
  QCOMPARE(view->UndoList()->PeekItem()->Reason, urGroupBreak);
  const QList<QAction *> rows = ListRows(main, false);
  // The break on top gets no row of its own: two runs give two rows, with the latest, "xy", first.
  QCOMPARE(rows.size(), 2);
  QVERIFY(rows[0]->text().startsWith(QStringLiteral("1  ")));
  rows[0]->trigger();
  QCOMPARE(view->LineText(), QStringLiteral("abc"));
  // The row took back the whole run in one go, so one step is left for "abc".
  QCOMPARE(ListRows(main, false).size(), 1);
}

void MainTextCommandsTest::undoListNumbersAligned() {
  TformMain &main = FFixture.Main();
  TformChild *child = Open(main, "");
  QVERIFY(child);
  // Ten runs, the smallest number with a two-digit row: the numbers 1 to 9 then need a leading
  // blank to line up with 10.
  TypeRuns(child, {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"});
  const QList<QAction *> rows = ListRows(main, false);
  QCOMPARE(rows.size(), 10);
  QVERIFY(rows[0]->text().startsWith(QStringLiteral(" 1  ")));
  QVERIFY(rows[9]->text().startsWith(QStringLiteral("10  ")));
  // The last row undoes everything down to itself, all ten runs.
  rows[9]->trigger();
  QCOMPARE(child->GetActiveEditor()->LineText(), QString());
}

void MainTextCommandsTest::redoListRedoesDownToRow() {
  TformMain &main = FFixture.Main();
  TformChild *child = Open(main, "");
  QVERIFY(child);
  TCustomSrcEdit *view = TypeRuns(child, {"ab", "cd", "ef"});
  // The third row takes back all three runs, which fills the redo list.
  ListRows(main, false)[2]->trigger();
  QCOMPARE(view->LineText(), QString());
  const QList<QAction *> rows = ListRows(main, true);
  QCOMPARE(rows.size(), 3);
  // The redo list starts with the step undone last, "ab". Its second row therefore redoes "ab" and
  // "cd" and leaves "ef" undone.
  rows[1]->trigger();
  QCOMPARE(view->LineText(), QStringLiteral("abcd"));
}

void MainTextCommandsTest::closingDuringUndoByListDoesNoHarm() {
  TformMain &main = FFixture.Main();
  TformChild *child = Open(main, "");
  QVERIFY(child);
  TypeRuns(child, {"a", "b", "c"});
  const QList<QAction *> rows = ListRows(main, false);
  QCOMPARE(rows.size(), 3);
  // A guarded pointer: it becomes null when the window is deleted, so it can be tested afterwards.
  QPointer<QMdiSubWindow> window = main.mdiArea->activeSubWindow();
  // The timer fires as soon as events are processed. Nothing between the trigger and the check
  // does that except the undo by list itself, so the window is deleted in the middle of the three
  // undo steps, and the command must not touch the document again.
  QTimer::singleShot(0, &main, [window] { delete window; });
  rows[2]->trigger();
  QVERIFY(!window);
  QCOMPARE(main.mdiArea->subWindowList().size(), 0);
}

void MainTextCommandsTest::rowInsert_data() {
  QTest::addColumn<QString>("before");
  QTest::addColumn<QString>("after");
  QTest::addColumn<QStringList>("lines");
  QTest::newRow("both") << "<li>" << "</li>" << QStringList{"<li>a</li>", "<li>b</li>", "c"};
  // A start text of blanks alone is not inserted, while the end text still is.
  QTest::newRow("blank start text") << "  " << ";" << QStringList{"a;", "b;", "c"};
  // A line break in the start text is kept, so each selected row becomes two lines: "x" and "ya;"
  // for the first one.
  QTest::newRow("line break in the text") << "x\r\ny" << ";" << QStringList{"x", "ya;", "x", "yb;", "c"};
}

void MainTextCommandsTest::rowInsert() {
  QFETCH(QString, before);
  QFETCH(QString, after);
  QFETCH(QStringList, lines);
  TformMain &main = FFixture.Main();
  TformChild *child = Open(main, "a\r\nb\r\nc");
  QVERIFY(child);
  // Both texts are typed into the editors of the dialog, so the break in the third case arrives
  // there as two lines.
  SetModalAnswerer([before, after](const TModalRequest &request) -> std::optional<TModalReply> {
    request.Dialog->findChild<TSrcEdit *>("srcEditBefore")->SetText(before);
    request.Dialog->findChild<TSrcEdit *>("srcEditAfter")->SetText(after);
    return TModalReply{1};
  });
  TCustomSrcEdit *view = child->GetActiveEditor();
  view->SetCaretAndSelection(BufferCoord(2, 2), BufferCoord(1, 1), BufferCoord(2, 2));
  Trigger(main, "actionRowInsert");
  QCOMPARE(Lines(view), lines);
  view->Undo();
  QCOMPARE(Lines(view), (QStringList{"a", "b", "c"}));
}

void MainTextCommandsTest::selTextButtonShowsSubmenu() {
  TformMain &main = FFixture.Main();
  TformChild *child = Open(main, "abc");
  QVERIFY(child);
  child->GetActiveEditor()->SelectAll();
  // Pending events run first, so the button can follow the selection. A click on a disabled button
  // would do nothing.
  QCoreApplication::processEvents();
  auto *button = main.findChild<QPushButton *>("buttonSelText");
  QVERIFY(button && button->isEnabled());
  button->click();
  // Waits for the submenu for a while instead of looking once, as it may open after the click has
  // returned.
  QTRY_VERIFY(main.menuEditSelText->isVisible());
  // Closes the open menu so that it does not stay in the way when the window is released.
  main.menuEditSelText->hide();
}

QTEST_MAIN(MainTextCommandsTest)
#include "MainTextCommands_test.moc"
