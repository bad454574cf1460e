// Tests of the code snippets in the main window: slots, the Code tree and menu, inserting and copying a snippet.
#include "DocumentTestSupport.h"

#include "app/SidePanels.h"
#include "app/uMain.h"
#include "codeassist/CodeSnippetsController.h"
#include "codeassist/uSearchMarkDelegate.h"
#include "documents/DocumentHost.h"
#include "documents/uChild.h"
#include "editor/SrcEdit.h"
#include "platform/completion/SrcAutoComplete.h"
#include "platform/ui/ModalRunner.h"
#include "services/uMainLists.h"
#include "support/MainWindowFixture.h"

#include <QAction>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

// Builds one entry of CodeSnippets: description, code, a visible flag ("-1" or "0") and the slot
// number, joined by the separator the entries use. A slot of -1 leaves the snippet without a
// number.
QString Snippet(const QString &description, const QString &code, bool visible = true, int slot = -1) {
  // Snippet("a", "A", true, 3) gives the four fields a, A, -1 and 3. The slot comes last, so a
  // test can spoil it by appending text to the result.
  return QStringList{description, code, visible ? "-1" : "0", QString::number(slot)}.join("$~separator~$");
}

// Two categories whose nodes share words, so a search has several hits.
QStringList SearchSnippets() {
  // An entry that starts with "~" opens a category, and the snippets after it belong to it until
  // the next such entry. The tree order is therefore HTML, Link, Bold, PHP, echo, Bold print.
  return {"~HTML", Snippet("Link", "<a>"), Snippet("Bold", "<b>$cursor$</b>"), "~PHP", Snippet("echo", "echo"),
          Snippet("Bold print", "print")};
}

// The tree's nodes in tree order with their model indexes.
QList<std::pair<QTreeWidgetItem *, QModelIndex>> Nodes(QTreeWidget *tree) {
  // Each node is paired with its index because the search test needs both: the item tells the text
  // and the selection, while the delegate works on a model index. Two levels are enough, since
  // snippets sit directly under their category.
  QList<std::pair<QTreeWidgetItem *, QModelIndex>> nodes;
  const QAbstractItemModel *model = tree->model();
  for (int i = 0; i < model->rowCount(); ++i) {
    const QModelIndex category = model->index(i, 0);
    nodes.append({tree->topLevelItem(i), category});
    for (int j = 0; j < model->rowCount(category); ++j)
      nodes.append({tree->topLevelItem(i)->child(j), model->index(j, 0, category)});
  }
  return nodes;
}

// A template answered by script: the variables dialog gets `value` in each row (or is cancelled).
void AnswerVariables(std::optional<QString> value, int *rowsAsked = nullptr) {
  // The answerer stays installed after this function returns and writes through rowsAsked later,
  // so the caller's variable must live as long as the answerer can be called.
  SetModalAnswerer([value, rowsAsked](const TModalRequest &request) -> std::optional<TModalReply> {
    // The variables dialog is recognised by its table. A request without that table, or a missing
    // value, gets reply 2, which cancels; rowsAsked then keeps whatever the caller put in it.
    auto *rows = request.Dialog ? request.Dialog->findChild<QTableWidget *>("inspectorBar") : nullptr;
    if (!rows || !value)
      return TModalReply{2};
    // This stores the number of rows of the latest dialog and does not add up over several
    // dialogs.
    if (rowsAsked)
      *rowsAsked = rows->rowCount();
    // Column 1 holds the value of a variable; it must be filled before reply 1 accepts the dialog.
    for (int row = 0; row < rows->rowCount(); ++row)
      rows->item(row, 1)->setText(*value);
    return TModalReply{1};
  });
}

} // namespace

// Runs the snippet commands on a real main window from the fixture. A test fills the global
// CodeSnippets, has the controller index or build from it, and then checks the editor, the tree,
// the clipboard or the focus. Dialogs are answered by callbacks, so no test waits for a user.
class MainCodeSnippetsTest : public QObject {
  Q_OBJECT

  TMainWindowFixture FFixture;

  // Shows the window and opens an empty a.txt, so that what a test inserts is the whole text of
  // the editor. Pending events are handled before the child is returned. Callers check the result,
  // as opening may fail.
  TformChild *Open(TformMain &main) {
    main.show();
    TformChild *child = OpenWrittenFile(main, FFixture.FilePath("a.txt"), "");
    QCoreApplication::processEvents();
    return child;
  }

private Q_SLOTS:
  // Qt Test calls this before each test function and each data row. The default answerer cancels
  // every dialog and also replaces the one a previous test installed.
  void init() {
    QVERIFY(FFixture.Prepare());
    SetModalAnswerer([](const TModalRequest &) -> std::optional<TModalReply> { return TModalReply{2}; });
  }
  // CompletionColorDialog is a global hook, so it is cleared here to keep one test's colour answer
  // out of the next.
  void cleanup() {
    FFixture.Release();
    CompletionColorDialog = nullptr;
  }

  void firstSnippetWinsASlot() {
    TformMain &main = FFixture.Main();
    // Snippets a and b both claim slot 3, c asks for slot 50, and the last field of d reads "4x",
    // which is not a number.
    CodeSnippets = {"~Cat", Snippet("a", "A", true, 3), Snippet("b", "B", true, 3), Snippet("c", "C", true, 50),
                    Snippet("d", "D", true, 4) + "x"};
    main.Snippets().IndexCodeSnippets();
    // A slot holds the whole joined entry, not just its code. Index 1 is snippet a, because index
    // 0 is the category.
    QCOMPARE(main.Snippets().FCodeSnippetSlots[3], CodeSnippets[1]);
    QVERIFY(main.Snippets().FCodeSnippetSlots[4].isEmpty());
    // Slot 50 of snippet c must not end up in any of the slots from 5 upwards.
    QVERIFY(std::all_of(main.Snippets().FCodeSnippetSlots.begin() + 5, main.Snippets().FCodeSnippetSlots.end(),
                        [](const QString &slot) { return slot.isEmpty(); }));
  }

  // One call of BuildCodeSnippetMenu fills both the tree and the menu. A category without snippets
  // still appears in both, while a snippet whose visible flag is "0" appears in neither.
  void treeAndMenuShowVisibleSnippets() {
    TformMain &main = FFixture.Main();
    TformChild *child = Open(main);
    QVERIFY(child);
    CodeSnippets = {"~Empty", "~Cat", Snippet("Tom & Jerry", "<b>$cursor$</b>"), Snippet("hidden", "H", false)};
    main.Snippets().BuildCodeSnippetMenu();
    QCOMPARE(main.treeViewCode->topLevelItemCount(), 2);
    QCOMPARE(main.treeViewCode->topLevelItem(0)->childCount(), 0);
    QCOMPARE(main.treeViewCode->topLevelItem(1)->childCount(), 1);
    QCOMPARE(main.treeViewCode->topLevelItem(1)->child(0)->text(0), QStringLiteral("Tom & Jerry"));
    const QList<QAction *> menus = main.menuEditInsertCode->actions();
    QCOMPARE(menus.size(), 2);
    QVERIFY(menus[0]->menu()->actions().isEmpty());
    const QList<QAction *> items = menus[1]->menu()->actions();
    QCOMPARE(items.size(), 1);
    // A single & in a menu text marks the shortcut letter in Qt, so the menu must double it to
    // show one. The tree shows its text as it is and keeps the single &.
    QCOMPARE(items[0]->text(), QStringLiteral("Tom && Jerry"));
    items[0]->trigger();
    TCustomSrcEdit *view = child->GetActiveEditor();
    QCOMPARE(view->LineText(), QStringLiteral("<b></b>"));
    // The $cursor$ mark is removed and leaves the caret in its place: behind the three characters
    // of <b>, which is column 4 counted from 1.
    QCOMPARE(view->CaretX(), 4);
    // The tree inserts its selected snippet, never a category.
    main.treeViewCode->setCurrentItem(main.treeViewCode->topLevelItem(1));
    // The signal is emitted directly, so the test does not depend on which click or key activates
    // an item on the platform.
    Q_EMIT main.treeViewCode->itemActivated(main.treeViewCode->currentItem(), 0);
    QCOMPARE(view->LineText(), QStringLiteral("<b></b>"));
    main.treeViewCode->setCurrentItem(main.treeViewCode->topLevelItem(1)->child(0));
    Q_EMIT main.treeViewCode->itemActivated(main.treeViewCode->currentItem(), 0);
    // The caret still stood between the tags of the first insertion, so the second copy lands
    // inside them.
    QCOMPARE(view->LineText(), QStringLiteral("<b><b></b></b>"));
  }

  // Copying expands the marks as inserting does: $cursor$ vanishes and $line_break$ becomes CR LF,
  // so "a$cursor$b$line_break$c" reaches the clipboard as "ab", a line break and "c".
  void ctrlCCopiesTheExpandedSnippet() {
    TformMain &main = FFixture.Main();
    QVERIFY(Open(main));
    CodeSnippets = {"~Cat", Snippet("s", "a$cursor$b$line_break$c")};
    main.Snippets().BuildCodeSnippetMenu();
    main.treeViewCode->setCurrentItem(main.treeViewCode->topLevelItem(0)->child(0));
    QTest::keyClick(main.treeViewCode, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("ab\r\nc"));
  }

  void specialCharacterInsertsItsEntity() {
    TformMain &main = FFixture.Main();
    TformChild *child = Open(main);
    QVERIFY(child);
    main.listViewSpecialChars->clear();
    // The columns are number, entity and character, and the double click must insert the second.
    // The list passed to the constructor takes the row in and owns it.
    auto *row = new QTreeWidgetItem(main.listViewSpecialChars, {"169", "&copy;", "\u00a9"});
    main.listViewSpecialChars->setCurrentItem(row);
    Q_EMIT main.listViewSpecialChars->itemDoubleClicked(row, 0);
    QCOMPARE(child->GetActiveEditor()->LineText(), QStringLiteral("&copy;"));
  }

  // The template needs two answers, first the variable and then the colour. Cancelling the second
  // must drop the whole insertion, not leave the part that was already answered.
  void colourCancelledAfterVariablesInsertsNothing() {
    TformMain &main = FFixture.Main();
    TformChild *child = Open(main);
    QVERIFY(child);
    int asked = 0;
    SetModalAnswerer([&asked](const TModalRequest &request) -> std::optional<TModalReply> {
      auto *rows = request.Dialog ? request.Dialog->findChild<QTableWidget *>("inspectorBar") : nullptr;
      if (!rows)
        return TModalReply{2};
      // This counts dialogs, so a count of 1 shows that the variables were asked before the colour
      // was cancelled.
      ++asked;
      rows->item(0, 1)->setText(QStringLiteral("v"));
      return TModalReply{1};
    });
    // Returning false means the colour dialog was cancelled; returning true takes the colour
    // written to the argument.
    CompletionColorDialog = [](QString &) { return false; };
    CodeSnippets = {"~Cat", Snippet("s", "$var:x$ $color$")};
    // The argument is an index into CodeSnippets, where 0 is the category line, so 1 is the first
    // snippet.
    main.Snippets().InsertCode(1);
    QCOMPARE(asked, 1);
    QCOMPARE(child->GetActiveEditor()->Text(), QString());
    CompletionColorDialog = [](QString &colour) {
      colour = QStringLiteral("#00FF00");
      return true;
    };
    main.Snippets().InsertCode(1);
    QCOMPARE(child->GetActiveEditor()->Text(), QStringLiteral("v #00FF00"));
  }

  // Each row names the search text, the node that must be current afterwards and the underlined
  // nodes in tree order. The search ignores case and finds parts of words: "BOLD" hits two
  // snippets, "ph" only PHP.
  void gotoCodeSelectsAndMarks_data() {
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QStringList>("marked");
    QTest::newRow("first hit in tree order, its category expanded")
        << "BOLD" << "Bold" << QStringList{"Bold", "Bold print"};
    QTest::newRow("a category") << "ph" << "PHP" << QStringList{"PHP"};
    QTest::newRow("empty search: first node, nothing marked") << "" << "HTML" << QStringList{};
    QTest::newRow("no hit keeps the selection") << "zzz" << "echo" << QStringList{};
  }

  void gotoCodeSelectsAndMarks() {
    QFETCH(QString, search);
    QFETCH(QString, selected);
    QFETCH(QStringList, marked);
    TformMain &main = FFixture.Main();
    CodeSnippets = SearchSnippets();
    main.Snippets().BuildCodeSnippetMenu();
    main.treeViewCode->collapseAll();
    // The start selection is echo. The row without a hit expects to find it unchanged.
    main.treeViewCode->setCurrentItem(main.treeViewCode->topLevelItem(1)->child(0));
    // QLineEdit signals a change only when the text differs, so an empty search on an empty field
    // would do nothing. The "x" ensures a change, and as no node contains an x, the selection
    // stays on echo.
    main.editCode->setText(QStringLiteral("x"));
    main.editCode->setText(search);
    QTreeWidgetItem *current = main.treeViewCode->currentItem();
    QVERIFY(current);
    QCOMPARE(current->text(0), selected);
    QVERIFY(current->isSelected());
    // All categories were collapsed above, so an expanded parent shows that the search opened it.
    // Without a hit nothing has to be opened, and a category has no parent.
    if (current->parent() && !marked.isEmpty())
      QVERIFY(current->parent()->isExpanded());
    auto *delegate = dynamic_cast<TSearchMarkDelegate *>(main.treeViewCode->itemDelegate());
    QVERIFY(delegate);
    QStringList underlined;
    // The delegate is asked for the style of each node without painting, and an underlined font
    // counts as the mark.
    for (const auto &[node, index] : Nodes(main.treeViewCode)) {
      QStyleOptionViewItem option;
      // initFrom takes the state of the tree widget and knows nothing of single nodes, so the
      // selected state is added by hand.
      option.initFrom(main.treeViewCode);
      if (node->isSelected())
        option.state |= QStyle::State_Selected;
      delegate->initStyleOption(&option, index);
      if (!option.font.underline())
        continue;
      underlined << node->text(0);
      if (node->isSelected()) {
        // The tree has no focus here: the mark shows in button colours.
        QVERIFY(!(option.state & QStyle::State_Selected));
        QCOMPARE(option.backgroundBrush.color(), option.palette.button().color());
      } else {
        QCOMPARE(option.palette.color(QPalette::Text), QColor(Qt::red));
      }
    }
    QCOMPARE(underlined, marked);
  }

  // Setting the text already selects the first hit, Bold, so the first Down moves on to Bold
  // print. Down on the last hit stays there instead of wrapping round, and Up goes back.
  void searchFieldKeysWalkHitsAndInsert() {
    TformMain &main = FFixture.Main();
    TformChild *child = Open(main);
    QVERIFY(child);
    CodeSnippets = SearchSnippets();
    main.Snippets().BuildCodeSnippetMenu();
    main.editCode->setText(QStringLiteral("bold"));
    QTest::keyClick(main.editCode, Qt::Key_Down);
    QCOMPARE(main.treeViewCode->currentItem()->text(0), QStringLiteral("Bold print"));
    QTest::keyClick(main.editCode, Qt::Key_Down);
    QCOMPARE(main.treeViewCode->currentItem()->text(0), QStringLiteral("Bold print"));
    QTest::keyClick(main.editCode, Qt::Key_Up);
    QCOMPARE(main.treeViewCode->currentItem()->text(0), QStringLiteral("Bold"));
    QTest::keyClick(main.editCode, Qt::Key_Return);
    QCOMPARE(child->GetActiveEditor()->Text(), QStringLiteral("<b></b>"));
    QCOMPARE(child->GetActiveEditor()->CaretX(), 4);
    // Return inserts the selected snippet and also empties the search field.
    QVERIFY(main.editCode->text().isEmpty());
  }

  // The list is filled while it shows; changed while hidden, it shows the new characters.
  void specialCharacterListShowsTheCurrentCharacters() {
    TformMain &main = FFixture.Main();
    main.show();
    // The page has to be in view, as the test later asks whether the list is really visible. Tab 0
    // shows the snippets, tab 1 the special characters.
    main.Host().ShowPageInView(main.pageCode);
    main.advTabSetCode->setCurrentIndex(0);
    QVERIFY(main.listViewSpecialChars->isHidden());
    // The stored order is number, character, entity, but the list shows number, entity, character.
    // That is why the entity is checked in column 1 and the character in column 2.
    SpecialChars = QStringList{QStringLiteral("169$~separator~$\u00a9$~separator~$&copy;")};
    main.Snippets().FillSpecialCharsList();
    main.advTabSetCode->setCurrentIndex(1);
    QVERIFY(main.listViewSpecialChars->isVisible());
    QCOMPARE(main.listViewSpecialChars->topLevelItemCount(), 1);
    QCOMPARE(main.listViewSpecialChars->topLevelItem(0)->text(1), QStringLiteral("&copy;"));
    SpecialChars << QStringLiteral("38$~separator~$&$~separator~$&amp;");
    // The list is visible this time, so the second row must appear without a change of tab.
    main.Snippets().FillSpecialCharsList();
    QCOMPARE(main.listViewSpecialChars->topLevelItemCount(), 2);
    QCOMPARE(main.listViewSpecialChars->topLevelItem(1)->text(2), QStringLiteral("&"));
  }

  // isHidden asks for a widget's own hidden state. isVisible would also depend on the window being
  // shown, which this test does not do.
  void tabSetSwitchesSnippetsAndSpecialCharacters() {
    TformMain &main = FFixture.Main();
    main.advTabSetCode->setCurrentIndex(1);
    QVERIFY(main.panelCodeA->isHidden());
    QVERIFY(!main.listViewSpecialChars->isHidden());
    main.advTabSetCode->setCurrentIndex(0);
    QVERIFY(!main.panelCodeA->isHidden());
    QVERIFY(main.listViewSpecialChars->isHidden());
    QVERIFY(main.panelCodeA->isAncestorOf(main.treeViewCode));
    QVERIFY(main.panelCodeA->isAncestorOf(main.editCode));
  }

  void searchCommandBringsBackTheParkedPage() {
    TformMain &main = FFixture.Main();
    QVERIFY(Open(main));
    // A widget has the keyboard focus only in an active window, so the focus check at the end
    // needs this.
    main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    // Toggling the page that is in view parks it in pageControlHidden; the page is identified by
    // its Tag property.
    main.SidePanels().ToggleSidePage(main.pageCode->property("Tag").toInt());
    QVERIFY(main.pageControlHidden->indexOf(main.pageCode) >= 0);
    // Switching to the special characters first gives the command something to undo: it must also
    // return to the snippets tab, where the search field is.
    main.advTabSetCode->setCurrentIndex(1);
    QVERIFY(main.actionSearchCode->isEnabled());
    main.actionSearchCode->trigger();
    QCOMPARE(main.pageControlHidden->indexOf(main.pageCode), -1);
    // The page may come back in either of the two side controls, so the test looks up which one
    // holds it.
    auto *control = main.pageControlFeature->indexOf(main.pageCode) >= 0 ? main.pageControlFeature : main.pageControlInfos;
    QCOMPARE(control->currentWidget(), main.pageCode);
    QVERIFY(main.pageCode->isVisible());
    QCOMPARE(main.advTabSetCode->currentIndex(), 0);
    QTRY_VERIFY(main.editCode->hasFocus());
  }

  // Variable names are compared without case, so $var:Name$ and $VAR:name$ share one row and "v-v"
  // leaves the caret at column 4. With two $cursor$ marks both vanish and the first decides:
  // column 2, behind "a".
  void snippetInsertAnsweredByScript_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<int>("caretX");
    QTest::addColumn<int>("rowsAsked");
    QTest::newRow("a variable in two cases is asked once") << "$var:Name$-$VAR:name$" << "v-v" << 4 << 1;
    QTest::newRow("caret at the first of two marks") << "a$cursor$b$cursor$c" << "abc" << 2 << 0;
  }

  void snippetInsertAnsweredByScript() {
    QFETCH(QString, code);
    QFETCH(QString, inserted);
    QFETCH(int, caretX);
    QFETCH(int, rowsAsked);
    TformMain &main = FFixture.Main();
    TformChild *child = Open(main);
    QVERIFY(child);
    // A template without variables opens no dialog, so this stays 0, as the second row expects.
    int asked = 0;
    AnswerVariables(QStringLiteral("v"), &asked);
    CodeSnippets = {"~Cat", Snippet("s", code)};
    main.Snippets().InsertCode(1);
    QCOMPARE(asked, rowsAsked);
    QCOMPARE(child->GetActiveEditor()->Text(), inserted);
    QCOMPARE(child->GetActiveEditor()->CaretX(), caretX);
  }

  void numberedInsertTakesTheFirstSnippetOfASlot() {
    TformMain &main = FFixture.Main();
    TformChild *child = Open(main);
    QVERIFY(child);
    CodeSnippets = {"~Cat", Snippet("a", "first", true, 3), Snippet("b", "second", true, 3)};
    main.Snippets().IndexCodeSnippets();
    // The action is found by its object name, whose number is the slot, and it must be enabled
    // once the slot is filled.
    QAction *insert3 = main.findChild<QAction *>(QStringLiteral("actionInsert3"));
    QVERIFY(insert3 && insert3->isEnabled());
    insert3->trigger();
    QCOMPARE(child->GetActiveEditor()->Text(), QStringLiteral("first"));
  }

  void templateTypedInTheEditor_data() {
    QTest::addColumn<bool>("autoCompletion");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caretX");
    // "x " has 2 characters and the opening tag with "u" has 12, so $cursor$ leaves the caret at
    // column 15.
    QTest::newRow("expanded") << true << true << "x <a href=\"u\"></a>" << 15;
    QTest::newRow("cancelled keeps the typed name") << true << false << "x lnk" << 6;
    // Without the expansion the key may type its blank.
    QTest::newRow("switched off") << false << true << "x lnk" << 6;
  }

  void templateTypedInTheEditor() {
    QFETCH(bool, autoCompletion);
    QFETCH(bool, answered);
    QFETCH(QString, text);
    QFETCH(int, caretX);
    TformMain &main = FFixture.Main();
    TformChild *child = Open(main);
    QVERIFY(child);
    // An active window, so that the window's shortcuts compete for the key as they do for a user.
    main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    // A template takes three lines here: its name, the description after "|" and the code after
    // "=".
    main.Snippets().FAutoCompleteList = {"lnk", "|a link", "=<a href=\"$var:url$\">$cursor$</a>"};
    main.FCompletionSettings.AutoCompletion = autoCompletion;
    int asked = 0;
    AnswerVariables(answered ? std::optional<QString>(QStringLiteral("u")) : std::nullopt, &asked);
    TCustomSrcEdit *view = child->GetActiveEditor();
    view->SetText(QStringLiteral("x lnk"));
    view->SetCaretXY(BufferCoord(6, 1));
    // The list and the switch are taken when a view gets the focus.
    main.editCode->setFocus();
    QTRY_VERIFY(main.editCode->hasFocus());
    view->setFocus();
    QTRY_VERIFY(view->hasFocus());
    // With the switch off, the completion must not be attached to any view.
    QCOMPARE(main.Snippets().srcAutoComplete->Editor(), autoCompletion ? view : nullptr);
    // Through the window, as a user's key comes: the window's shortcuts see it first.
    QTest::keyClick(main.windowHandle(), Qt::Key_Space, Qt::ControlModifier | Qt::AltModifier);
    // The first key press already expanded the name, so the text is set back before the same key
    // is sent straight to the view.
    if (autoCompletion && answered) {
      // X11 gives the key the text NUL, which is no typed character.
      view->SetText(QStringLiteral("x lnk"));
      view->SetCaretXY(BufferCoord(6, 1));
      QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::ControlModifier | Qt::AltModifier, QString(QChar(0)));
      QApplication::sendEvent(view, &press);
    }
    // Trimming drops the blank that the key may type when the expansion is off. The caret is left
    // unchecked in that case for the same reason.
    QCOMPARE(view->Text().trimmed(), text);
    if (autoCompletion)
      QCOMPARE(view->CaretX(), caretX);
    // The value is the number of rows in the last dialog, so it is 1 even though the expanded case
    // asks twice.
    QCOMPARE(asked, autoCompletion && answered ? 1 : 0);
  }
};

// Creates the main function with a QApplication. The moc file is included below because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(MainCodeSnippetsTest)
#include "uMainCodeSnippets_test.moc"
