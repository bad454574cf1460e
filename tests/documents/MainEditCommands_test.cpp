// Tests of the main window's edit commands on the active document, its command state and the editor popup.
#include "app/uMain.h"
#include "app/DocumentSwitcher.h"
#include "app/uQuickInformation.h"
#include "codeassist/CodeSnippetsController.h"
#include "documents/uChild.h"
#include "documents/uHighlighterExtensions.h"
#include "platform/ini/MemIniFile.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/hvCommandAction.h"
#include "services/uMainLists.h"
#include "services/uSettingsIni.h"
#include "services/uSettingsTable.h"
#include "support/MainWindowFixture.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTabBar>
#include <QtTest>

// The tests drive a real main window, mostly through its actions and widgets found by object name,
// and then read the editor, clipboard or settings. init and cleanup run around each test and each
// data row, so a row starts from a freshly prepared fixture.
class MainEditCommandsTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void init();
  void cleanup();
  void clipboardItemsActOnActiveView_data();
  void clipboardItemsActOnActiveView();
  void clipboardKeysActOnView();
  void ctrlVCharacterPastes();
  void typingHidesMousePointer();
  void gotoLineMovesCaret_data();
  void gotoLineMovesCaret();
  void selectionEnablesItsCommands();
  void tabSwitchFollowsDocument();
  void panelCheckMarksFollowPanels();
  void wordWrapSwitchWrapsEveryView();
  void duplicateLineCopiesAbove_data();
  void duplicateLineCopiesAbove();
  void readOnlyViewStaysUnchanged();
  void editorPopupOpensOnceWithExistingItems();
  void templateHintForTemplateNames_data();
  void templateHintForTemplateNames();

private:
  // A file written with the given bytes (line breaks as they stand).
  QString WriteFile(const QString &name, const QByteArray &bytes) {
    const QString path = FFixture.FilePath(name);
    QFile file(path);
    // An empty path marks a failed write. Open passes it on to CreateMDIChild as it is.
    if (!file.open(QIODevice::WriteOnly))
      return QString();
    file.write(bytes);
    // The QFile destructor closes the file on return, so the bytes are written out before the main
    // window reads them.
    return path;
  }
  // A shown main window with one document open and active.
  TformChild *Open(TformMain &main, const QString &name, const QByteArray &bytes) {
    main.show();
    if (!main.CreateMDIChild(WriteFile(name, bytes)))
      return nullptr;
    // Handles pending events first, so that the active window read next is the new document's.
    QCoreApplication::processEvents();
    return Active(main);
  }
  // Returns null when no document window is active or when its widget is not a TformChild, which
  // is why callers check the result of Open.
  static TformChild *Active(TformMain &main) {
    QMdiSubWindow *window = main.mdiArea->activeSubWindow();
    return window ? qobject_cast<TformChild *>(window->widget()) : nullptr;
  }
  // Searches the children of the window at any depth. The result is null when the name or the type
  // doesn't fit, so renaming an action in the main window means changing the name here too.
  template <typename T>
  static T *Find(TformMain &main, const QString &name) {
    return main.findChild<T *>(name);
  }

  TMainWindowFixture FFixture;
};

void MainEditCommandsTest::init() {
  QVERIFY(FFixture.Prepare());
  // Answers every modal request with OK, so that no message box can stop a test waiting for a
  // user.
  SetModalAnswerer([](const TModalRequest &) -> std::optional<TModalReply> { return TModalReply{mrOk}; });
  // The clipboard outlives a single test. Emptying it keeps text from an earlier row from
  // satisfying a comparison.
  QGuiApplication::clipboard()->clear();
}

void MainEditCommandsTest::cleanup() {
  FFixture.Release();
}

void MainEditCommandsTest::clipboardItemsActOnActiveView_data() {
  QTest::addColumn<QString>("cut");
  QTest::addColumn<QString>("copy");
  QTest::addColumn<QString>("paste");
  QTest::addColumn<QString>("selectAll");
  QTest::newRow("Edit menu") << "menuEditCut" << "menuEditCopy" << "menuEditPaste" << "menuEditSelectAll";
  // The toolbar row has no Select All item. The empty name makes the test skip that step.
  QTest::newRow("toolbar") << "barEditCut" << "barEditCopy" << "barEditPaste" << "";
  QTest::newRow("editor popup") << "popupCut" << "popupCopy" << "popupPaste" << "popupSelectAll";
}

void MainEditCommandsTest::clipboardItemsActOnActiveView() {
  QFETCH(QString, cut);
  QFETCH(QString, copy);
  QFETCH(QString, paste);
  QFETCH(QString, selectAll);
  TformMain &main = FFixture.Main();
  TformChild *child = Open(main, "a.txt", "one two three\r\n");
  QVERIFY(child);
  TCustomSrcEdit *view = child->GetActiveEditor();
  // The arguments are the caret, the start and the end of the selection. Columns count from 1 and
  // the end lies behind the last selected character, so 5 to 8 covers "two".
  view->SetCaretAndSelection(BufferCoord(8, 1), BufferCoord(5, 1), BufferCoord(8, 1));
  Find<QAction>(main, copy)->trigger();
  QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("two"));
  QCOMPARE(view->LineText(), QStringLiteral("one two three"));
  // Without this the "two" left by Copy would let a Cut that never fills the clipboard pass.
  QGuiApplication::clipboard()->clear();
  Find<QAction>(main, cut)->trigger();
  QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("two"));
  // The blanks on both sides of the cut word remain, hence two in a row.
  QCOMPARE(view->LineText(), QStringLiteral("one  three"));
  view->SetCaretXY(BufferCoord(1, 1));
  Find<QAction>(main, paste)->trigger();
  QCOMPARE(view->LineText(), QStringLiteral("twoone  three"));
  if (!selectAll.isEmpty()) {
    Find<QAction>(main, selectAll)->trigger();
    QCOMPARE(view->SelText(), view->Text());
  }
}

void MainEditCommandsTest::clipboardKeysActOnView() {
  TformMain &main = FFixture.Main();
  TformChild *child = Open(main, "a.txt", "one two\r\n");
  QVERIFY(child);
  TCustomSrcEdit *view = child->GetActiveEditor();
  view->setFocus();
  view->SetCaretAndSelection(BufferCoord(4, 1), BufferCoord(1, 1), BufferCoord(4, 1));
  QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
  QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("one"));
  QTest::keyClick(view, Qt::Key_X, Qt::ControlModifier);
  // Cutting columns 1 to 3 leaves the blank at the start of the line. End then moves the caret
  // behind "two", so the paste appends there.
  QCOMPARE(view->LineText(), QStringLiteral(" two"));
  QTest::keyClick(view, Qt::Key_End);
  QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(view->LineText(), QStringLiteral(" twoone"));
}

void MainEditCommandsTest::ctrlVCharacterPastes() {
  TformMain &main = FFixture.Main();
  TformChild *child = Open(main, "a.txt", "ab\r\n");
  QVERIFY(child);
  QGuiApplication::clipboard()->setText(QStringLiteral("X"));
  child->srcEdit->SetCaretXY(BufferCoord(2, 1));
  // Character 22 is the control code that Ctrl+V produces as typed text. It must paste the
  // clipboard between a and b instead of being inserted as a character.
  child->srcEdit->CommandProcessor(ecChar, QChar(22), nullptr);
  QCOMPARE(child->srcEdit->LineText(), QStringLiteral("aXb"));
}

void MainEditCommandsTest::typingHidesMousePointer() {
  TformMain &main = FFixture.Main();
  TformChild *child = Open(main, "a.txt", "ab\r\n");
  QVERIFY(child);
  // The pointer shape is read from the viewport, the part of the editor that shows the text, not
  // from the editor widget.
  QWidget *viewport = child->srcEdit->viewport();
  child->srcEdit->CommandProcessor(ecChar, QLatin1Char('x'), nullptr);
  QCOMPARE(viewport->cursor().shape(), Qt::BlankCursor);
  // Moving the caret brings the pointer back, while a line break counts as typing and hides it
  // again.
  child->srcEdit->CommandProcessor(ecRight, QChar(), nullptr);
  QCOMPARE(viewport->cursor().shape(), Qt::IBeamCursor);
  child->srcEdit->CommandProcessor(ecLineBreak, QChar(), nullptr);
  QCOMPARE(viewport->cursor().shape(), Qt::BlankCursor);
}

void MainEditCommandsTest::gotoLineMovesCaret_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("byEnter");
  QTest::addColumn<int>("line");
  QTest::newRow("button") << "30" << false << 30;
  QTest::newRow("Enter") << "30" << true << 30;
  QTest::newRow("past the end") << "999" << false << 50;
  QTest::newRow("no number") << "abc" << true << 5;
  // Numbers outside the document are moved to the nearest line: 0 becomes 1, and 999 becomes 50.
  QTest::newRow("zero") << "0" << false << 1;
  QTest::newRow("far past the end") << "99999" << true << 50;
}

void MainEditCommandsTest::gotoLineMovesCaret() {
  QFETCH(QString, text);
  QFETCH(bool, byEnter);
  QFETCH(int, line);
  QByteArray lines;
  for (int i = 1; i <= 50; ++i)
    lines += "line " + QByteArray::number(i) + "\r\n";
  TformMain &main = FFixture.Main();
  TformChild *child = Open(main, "a.txt", lines.left(lines.size() - 2));
  QVERIFY(child);
  child->srcEdit->SetCaretAndSelection(BufferCoord(3, 5), BufferCoord(1, 5), BufferCoord(3, 5));
  auto *field = Find<QLineEdit>(main, "barEditLine");
  QVERIFY(field->isEnabled());
  field->setFocus();
  field->setText(text);
  if (byEnter)
    QTest::keyClick(field, Qt::Key_Return);
  else
    Find<QAction>(main, "barEditGotoLine")->trigger();
  QCOMPARE(child->srcEdit->CaretY(), line);
  if (line != 5) {
    QCOMPARE(child->srcEdit->CaretX(), 1);
    QVERIFY(!child->srcEdit->SelAvail());
  }
  // Focus may return to the editor only after further events, so this polls instead of checking
  // once.
  QTRY_VERIFY(child->srcEdit->hasFocus());
  // The field follows the caret line.
  child->srcEdit->SetCaretXY(BufferCoord(1, 7));
  QCOMPARE(field->text(), QStringLiteral("7"));
}

void MainEditCommandsTest::selectionEnablesItsCommands() {
  TformMain &main = FFixture.Main();
  TformChild *child = Open(main, "a.txt", "one two\r\nthree\r\n");
  QVERIFY(child);
  const QStringList names = {"barEditCut", "barEditCopy", "menuEditCut",    "menuEditCopy",      "popupCut",
                             "popupCopy",  "barEditIndent", "barEditUnindent", "menuEditRowInsert", "popupRowInsert",
                             "barInsertSelText"};
  // Returns the name of the first action in the wrong state, or an empty text when all are right.
  // Comparing with an empty text thus prints the culprit when it fails. The static cast requires
  // that the listed actions are TCommandAction objects, so keep others out of the list.
  const auto enabled = [&](bool on) {
    // A command whose work is not built yet stays off whatever the selection says.
    for (const QString &name : names)
      if (auto *action = Find<QAction>(main, name); action->isEnabled() != (on && static_cast<TCommandAction *>(action)->HasWork()))
        return name;
    return QString();
  };
  QCOMPARE(enabled(false), QString());
  child->srcEdit->SetCaretAndSelection(BufferCoord(4, 1), BufferCoord(1, 1), BufferCoord(4, 1));
  QCOMPARE(enabled(true), QString());
  child->srcEdit->SetCaretXY(BufferCoord(1, 2));
  // Moves the start of the selection to the caret, so that nothing is selected any more and the
  // commands have to switch off again.
  child->srcEdit->SetBlockBegin(child->srcEdit->CaretXY());
  QCOMPARE(enabled(false), QString());
  // Paste follows the clipboard.
  QGuiApplication::clipboard()->clear();
  // The notice of a clipboard change can arrive through the event loop, so the state of Paste is
  // polled.
  QTRY_VERIFY(!Find<QAction>(main, "menuEditPaste")->isEnabled());
  QGuiApplication::clipboard()->setText(QStringLiteral("x"));
  QTRY_VERIFY(Find<QAction>(main, "menuEditPaste")->isEnabled());
  QVERIFY(Find<QAction>(main, "barEditPaste")->isEnabled());
}

void MainEditCommandsTest::tabSwitchFollowsDocument() {
  TformMain &main = FFixture.Main();
  // The two files differ in line breaks and highlighter, so the status panel and the selector must
  // both change on a switch: \n shows as "Unix" and \r\n as "Windows".
  TformChild *php = Open(main, "a.php", "<?php\necho 1;\n");
  QVERIFY(php);
  TformChild *css = Open(main, "b.css", "a { }\r\nb { }\r\n");
  QVERIFY(css && css != php);
  auto *selector = Find<QComboBox>(main, "barOptionsHighlighter");
  auto *tabs = Find<QTabBar>(main, "tabControlFiles");
  QCOMPARE(selector->currentIndex(), int(hkCss));
  QCOMPARE(main.StatusPanel(2)->text(), QStringLiteral("Windows"));
  // Selects text in the document that is not active. Copy has to pick this up when the tab is
  // switched, not at the moment of selecting.
  php->srcEdit->SetCaretAndSelection(BufferCoord(3, 1), BufferCoord(1, 1), BufferCoord(3, 1));
  // Tabs stand in the order of opening, so 0 is the PHP page and 1 the style sheet.
  tabs->setCurrentIndex(0);
  QTRY_COMPARE(Active(main), php);
  QCOMPARE(selector->currentIndex(), int(hkHtml));
  QCOMPARE(main.StatusPanel(2)->text(), QStringLiteral("Unix"));
  QVERIFY(Find<QAction>(main, "barEditCopy")->isEnabled());
  tabs->setCurrentIndex(1);
  QTRY_COMPARE(Active(main), css);
  QCOMPARE(selector->currentIndex(), int(hkCss));
  QCOMPARE(main.StatusPanel(2)->text(), QStringLiteral("Windows"));
  // The style sheet has no selection. Copy must not stay enabled from the document just left.
  QVERIFY(!Find<QAction>(main, "barEditCopy")->isEnabled());
}

void MainEditCommandsTest::panelCheckMarksFollowPanels() {
  TformMain &main = FFixture.Main();
  // Points the global at this test's window, so code that goes through formMain reaches the window
  // under test.
  formMain = &main;
  main.show();
  QVERIFY(QTest::qWaitForWindowExposed(&main));
  auto *menu = Find<QMenu>(main, "menuOptions");
  const std::pair<const char *, QDockWidget *> panels[] = {
      {"menuOptionsExplorer", main.panelExplorer}, {"menuOptionsFeature", main.panelFeature},
      {"menuOptionsInfos", main.panelInfos}};
  // Emits aboutToShow by hand, which lets the menu refresh its marks without opening. A mark is
  // right when it is the opposite of isHidden, so equal values are the mismatch.
  const auto marksMatch = [&] {
    Q_EMIT menu->aboutToShow();
    for (const auto &[name, panel] : panels)
      if (Find<QAction>(main, name)->isChecked() == panel->isHidden())
        return false;
    return true;
  };
  QVERIFY(marksMatch());
  // The Explorer item switches its panel and its mark shows the outcome.
  auto *explorer = Find<QAction>(main, "menuOptionsExplorer");
  // Takes the state as found instead of assuming one, so the test works whether the panel starts
  // shown or hidden. After one trigger isHidden must equal the earlier wasShown.
  const bool wasShown = !main.panelExplorer->isHidden();
  explorer->trigger();
  QCOMPARE(main.panelExplorer->isHidden(), wasShown);
  QCOMPARE(explorer->isChecked(), !wasShown);
  QVERIFY(marksMatch());
  // Hides the panel without its menu item. The mark must follow the panel itself and not a count
  // of clicks.
  main.panelInfos->hide();
  QVERIFY(marksMatch());
  explorer->trigger();
  QCOMPARE(explorer->isChecked(), wasShown);
  QVERIFY(marksMatch());
}

void MainEditCommandsTest::wordWrapSwitchWrapsEveryView() {
  TformMain &main = FFixture.Main();
  // Two documents are open because the switch must reach the inactive one and the extra view of
  // both as well.
  TformChild *first = Open(main, "a.txt", "a\r\n");
  TformChild *second = Open(main, "b.txt", "b\r\n");
  QVERIFY(first && second);
  QVERIFY(!first->srcEdit->WordWrap());
  auto *bar = Find<QAction>(main, "barOptionsWordWrap");
  bar->trigger();
  for (TformChild *child : {first, second}) {
    QVERIFY(child->srcEdit->WordWrap());
    QVERIFY(child->srcEditExtra->WordWrap());
  }
  QVERIFY(bar->isChecked());
  QVERIFY(main.actionWordWrap->isChecked());
  // The default is the opposite of the expected value, here and at the end, so a setting that was
  // never written fails the test.
  QVERIFY(SettingsIni->ReadBool("Other", "WordWrap", false));
  // Switches back through the other action, which shows that both actions work on the same state
  // and keep each other's mark in step.
  main.actionWordWrap->trigger();
  QVERIFY(!first->srcEdit->WordWrap());
  QVERIFY(!second->srcEditExtra->WordWrap());
  QVERIFY(!bar->isChecked());
  QVERIFY(!main.actionWordWrap->isChecked());
  QVERIFY(!SettingsIni->ReadBool("Other", "WordWrap", true));
}

void MainEditCommandsTest::duplicateLineCopiesAbove_data() {
  QTest::addColumn<int>("column");
  QTest::addColumn<bool>("withSelection");
  QTest::newRow("indented line") << 7 << false;
  // The selection covers the blanks in columns 2 to 4. The whole line must still be duplicated,
  // not the selected part.
  QTest::newRow("with a selection") << 5 << true;
}

void MainEditCommandsTest::duplicateLineCopiesAbove() {
  QFETCH(int, column);
  QFETCH(bool, withSelection);
  TformMain &main = FFixture.Main();
  TformChild *child = Open(main, "a.txt", "first\r\n    body();\r\nlast\r\n");
  QVERIFY(child);
  TCustomSrcEdit *view = child->GetActiveEditor();
  if (withSelection)
    view->SetCaretAndSelection(BufferCoord(column, 2), BufferCoord(2, 2), BufferCoord(column, 2));
  else
    view->SetCaretXY(BufferCoord(column, 2));
  // The count is taken from the loaded text and compared by difference, so the test needn't know
  // whether the final line break adds an empty line.
  const int lineCount = view->Lines()->Count();
  main.actionDuplicate->trigger();
  QCOMPARE(view->Lines()->Count(), lineCount + 1);
  QCOMPARE(view->Lines()->Get(0), QStringLiteral("first"));
  QCOMPARE(view->Lines()->Get(1), QStringLiteral("    body();"));
  QCOMPARE(view->Lines()->Get(2), QStringLiteral("    body();"));
  QCOMPARE(view->Lines()->Get(3), QStringLiteral("last"));
  // The copy goes in above, so the caret keeps its column and moves with its line from 2 to 3.
  // Caret lines count from 1, while Lines()->Get counts from 0.
  QCOMPARE(view->CaretXY(), BufferCoord(column, 3));
}

void MainEditCommandsTest::readOnlyViewStaysUnchanged() {
  TformMain &main = FFixture.Main();
  TformChild *child = Open(main, "a.txt", "one two\r\nthree\r\n");
  QVERIFY(child);
  const QString text = child->srcEdit->Text();
  child->srcEdit->SetReadOnly(true);
  // The selection gives Delete something to remove. Without it, unchanged text would say little
  // about the read-only state.
  child->srcEdit->SetCaretAndSelection(BufferCoord(4, 1), BufferCoord(1, 1), BufferCoord(4, 1));
  main.actionDuplicate->trigger();
  Find<QAction>(main, "popupDelete")->trigger();
  QCOMPARE(child->srcEdit->Text(), text);
}

void MainEditCommandsTest::editorPopupOpensOnceWithExistingItems() {
  TformMain &main = FFixture.Main();
  TformChild *child = Open(main, "a.txt", "one two\r\n");
  QVERIFY(child);
  int opened = 0;
  connect(main.popupSrcEdit, &QMenu::aboutToShow, this, [&] { ++opened; });
  TCustomSrcEdit *view = child->srcEdit;
  // A point 20 pixels right of the gutter and halfway down the first line, so that the click lands
  // in the text and not in the gutter.
  const QPoint point(view->GutterWidth() + 20, view->LineHeight() / 2);
  QTest::mouseClick(view->viewport(), Qt::RightButton, {}, point);
  // Counting the openings catches a popup that is requested twice for one click, which visibility
  // alone would not show.
  QCOMPARE(opened, 1);
  QVERIFY(main.popupSrcEdit->isVisible());
  for (const char *name : {"popupUndo", "popupRedo", "popupCut", "popupCopy", "popupPaste", "popupSelectAll"})
    QVERIFY2(Find<QAction>(main, name)->isVisible(), name);
  // These items depend on what stands at the clicked place. Plain words in a text file offer
  // nothing for them, so they must be hidden.
  for (const char *name : {"popupFunction", "popupDeclaration", "popupTag", "popupCSSProperty", "popupFileOpen"})
    QVERIFY2(!Find<QAction>(main, name)->isVisible(), name);
  // An empty submenu must not appear, and a filled one must. The test follows the contents, so it
  // holds when items are added later.
  for (QMenu *submenu : {main.popupInsert, main.popupSelText, main.popupBookmarks})
    QCOMPARE(submenu->menuAction()->isVisible(), !submenu->isEmpty());
  // Closes the popup so that it isn't still open when cleanup releases the fixture.
  main.popupSrcEdit->hide();
}

void MainEditCommandsTest::templateHintForTemplateNames_data() {
  QTest::addColumn<bool>("hints");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<bool>("shown");
  QTest::newRow("template name") << true << "foreach" << true;
  QTest::newRow("name in another case") << true << "ForEach" << true;
  // A hint needs the complete name. Showing it for a mere beginning would break this row.
  QTest::newRow("start of a name only") << true << "fore" << false;
  QTest::newRow("line of a template body") << true << "x" << false;
  QTest::newRow("hints switched off") << false << "foreach" << false;
}

void MainEditCommandsTest::templateHintForTemplateNames() {
  QFETCH(bool, hints);
  QFETCH(QString, typed);
  QFETCH(bool, shown);
  TformMain &main = FFixture.Main();
  // The switch as the options dialog hands it to the main window.
  main.FCompletionSettings.AutoCompletionHints = hints;
  // The list is flat: a plain line is a template name, and the lines marked with | or = after it
  // belong to that template. So "foreach" is the one name here, and typing x must not match the
  // body line "=x".
  main.Snippets().FAutoCompleteList = {"foreach", "|Schleife", "=x", "=}"};
  TformChild *child = Open(main, "page.txt", "");
  QVERIFY(child);
  // The text is typed key by key into an empty document, so the hint has to come from the editor's
  // normal typing path.
  QTest::keyClicks(child->srcEdit, typed);
  TformQuickInformation *quick = main.Switcher().QuickInformation();
  QCOMPARE(quick->isVisible(), shown);
  if (shown) {
    QCOMPARE(quick->Mode(), 0);
    // The label repeats the word as typed: "ForEach" keeps its capitals although the list has
    // "foreach".
    QCOMPARE(quick->labelAutoCompleteText->text(), typed);
  }
}

// Unlike a guiless test, this one needs a full QApplication for its widgets, clipboard and focus.
QTEST_MAIN(MainEditCommandsTest)
#include "MainEditCommands_test.moc"
