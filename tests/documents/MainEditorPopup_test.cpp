// The editor popup's items at the caret and from the selection buttons, the pair commands and the completion switches.
#include "DocumentTestSupport.h"
#include "app/uMain.h"
#include "documents/TextCommands.h"
#include "documents/uChild.h"
#include "platform/completion/SrcCompletionProposal.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/uMainLists.h"
#include "services/uSettingsIni.h"
#include "services/uSettingsTable.h"
#include "webtools/uColor.h"
#include "support/MainWindowFixture.h"

#include <QAction>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QToolButton>
#include <QtTest>

namespace {

// Object names the popup's actions are looked up by. VisibleCaretItems reports in this order, so
// the expected lists of the data rows must follow it too.
const QStringList kCaretItems = {"popupFunction", "popupDeclaration", "popupTag", "popupDeleteTag",
                                 "popupDeleteTagWithContent", "popupCSSProperty", "popupFileOpen"};

}  // namespace

// Opens a text with a marked caret in a real main window, drives it by actions, mouse or keys, and
// reads back the caret, the text, the menu items or the lists attached to each document. The
// fixture is prepared and released around every test function and data row, so none of them sees
// another's documents. Tests that replace the Ctrl key query put it back themselves, before their
// last checks.
class MainEditorPopupTest : public QObject {
  Q_OBJECT

  TMainWindowFixture FFixture;

  // A shown main window with `text` ("|" marks the caret) open as `name` and active.
  TformChild *Open(TformMain &main, const QString &name, const QString &text) {
    return OpenTextWithCaret(main, FFixture.FilePath(name), text);
  }
  // isVisible() of an action is its own flag and does not depend on the menu being on the screen,
  // so the items can be read without opening the popup. Each name must belong to an action below
  // `main`.
  static QStringList VisibleCaretItems(TformMain &main) {
    QStringList visible;
    for (const QString &name : kCaretItems)
      if (main.findChild<QAction *>(name)->isVisible())
        visible << name;
    return visible;
  }

private Q_SLOTS:
  void init() {
    QVERIFY(FFixture.Prepare());
    // Every modal request is answered with OK, so a dialog raised on the way does not wait for a
    // user.
    SetModalAnswerer([](const TModalRequest &) -> std::optional<TModalReply> { return TModalReply{mrOk}; });
  }
  void cleanup() { FFixture.Release(); }

  // The file name varies with the text because the same kind of token offers different items per
  // language: "color" gives popupCSSProperty in a.css and nothing in a.txt. popupFileOpen is in
  // none of the expected lists, so each row also checks that it stays hidden.
  void caretItemsFitTheToken_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("visible");
    QTest::newRow("superglobal") << "a.php" << "<?php echo $_G|ET['x']; ?>" << QStringList{};
    QTest::newRow("ordinary variable") << "a.php" << "<?php echo $na|me; ?>" << QStringList{"popupDeclaration"};
    QTest::newRow("php keyword") << "a.php" << "<?php ec|ho $a; ?>" << QStringList{"popupFunction"};
    QTest::newRow("tag name") << "a.html" << "<di|v>x</div>"
                              << QStringList{"popupTag", "popupDeleteTag", "popupDeleteTagWithContent"};
    QTest::newRow("markup text") << "a.html" << "<div>x|y</div>" << QStringList{};
    QTest::newRow("css property") << "a.css" << "p { col|or: red; }" << QStringList{"popupCSSProperty"};
    QTest::newRow("plain text") << "a.txt" << "div col|or" << QStringList{};
  }
  void caretItemsFitTheToken() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QStringList, visible);
    TformMain &main = FFixture.Main();
    QVERIFY(Open(main, name, text));
    // Emitting the signal runs the connected handlers at once, without a menu on the screen, so
    // the visibility can be read on the next line.
    Q_EMIT main.popupSrcEdit->aboutToShow();
    QCOMPARE(VisibleCaretItems(main), visible);
    // Undo belongs to an opening at the caret; the selection button's opening below must hide it.
    QVERIFY(main.popupUndo->isVisible());
  }

  // After an opening on a tag name, the selection button's opening shows no caret items at all.
  void selectionButtonOffersOnlySelectionItems() {
    TformMain &main = FFixture.Main();
    TformChild *child = Open(main, "a.html", "<di|v>x</div>");
    QVERIFY(child);
    // This first opening turns the tag items on. Without it the empty list expected later would
    // not show that the second opening hides them.
    Q_EMIT main.popupSrcEdit->aboutToShow();
    QVERIFY(main.popupDeleteTag->isVisible());
    TCustomSrcEdit *view = child->srcEdit;
    view->SetBlockBegin({1, 1});
    view->SetBlockEnd({5, 1});
    QTRY_VERIFY(child->buttonSelText->isVisible());
    QVERIFY(!child->buttonSelTextExtra->isVisible());
    QTest::mouseClick(child->buttonSelText, Qt::LeftButton);
    QTRY_VERIFY(main.popupSrcEdit->isVisible());
    QCOMPARE(VisibleCaretItems(main), QStringList());
    // popupBookmarks is a submenu; its menuAction() is the entry that shows or hides it in the
    // parent menu.
    for (QAction *item : {main.popupUndo, main.popupRedo, main.popupBookmarks->menuAction()})
      QVERIFY2(!item->isVisible(), qPrintable(item->objectName()));
    main.popupSrcEdit->hide();
    // The property names the component the popup was opened for. Once the menu is hidden it must
    // be empty, or a later opening at the caret could be taken for one from the button.
    QVERIFY(!main.popupSrcEdit->property(kPopupComponent).value<QObject *>());
    // Moving the end onto the beginning empties the selection, and the button has to go with it.
    view->SetBlockEnd({1, 1});
    QTRY_VERIFY(!child->buttonSelText->isVisible());
  }

  void pairCommandsWorkOnTheActiveDocument() {
    TformMain &main = FFixture.Main();
    // Columns of the text without the marker: <b> 1 to 3, x 4, </b> 5 to 8, <div> 9 to 13, y 14,
    // </div> 15 to 20. The caret starts in the opening div at 11, so its partner begins at 15.
    TformChild *child = Open(main, "a.html", "<b>x</b><d|iv>y</div>");
    QVERIFY(child);
    main.actionGetOther->trigger();
    QCOMPARE(child->srcEdit->CaretXY(), (TBufferCoord{15, 1}));
    // The first command left the caret at the closing tag. Column 10 is the "d" of the opening
    // one, and removing that pair with its content takes columns 9 to 20 and leaves the b pair
    // alone.
    child->srcEdit->SetCaretXY({10, 1});
    main.actionDeleteTagWithContent->trigger();
    QCOMPARE(child->srcEdit->Lines()->Get(0), QStringLiteral("<b>x</b>"));
    // Column 2 is inside <b>. This command takes only the two tags, so the x between them stays.
    child->srcEdit->SetCaretXY({2, 1});
    main.actionDeleteTag->trigger();
    QCOMPARE(child->srcEdit->Lines()->Get(0), QStringLiteral("x"));
  }

  // Ctrl+left and middle clicks, and the command, act at the caret: a tag goes to its partner; a
  // plain click does nothing more than place the caret.
  void clicksRunTheCaretActions_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("clickChar");
    QTest::addColumn<int>("how");  // 0 Ctrl+left, 1 middle, 2 the command, 3 plain left
    QTest::addColumn<int>("caretChar");
    // In "<div>x</div>" column 3 is the "i" of the opening tag and column 7 the "<" of the closing
    // one.
    QTest::newRow("ctrl on a tag name") << "<div>x</div>" << 3 << 0 << 7;
    QTest::newRow("middle on a tag name") << "<div>x</div>" << 3 << 1 << 7;
    QTest::newRow("command on a tag name") << "<div>x</div>" << 3 << 2 << 7;
    QTest::newRow("plain click") << "<div>x</div>" << 3 << 3 << 3;
  }
  void clicksRunTheCaretActions() {
    QFETCH(QString, text);
    QFETCH(int, clickChar);
    QFETCH(int, how);
    QFETCH(int, caretChar);
    TformMain &main = FFixture.Main();
    // The caret starts in column 1, which no row expects, so a click that is lost cannot pass.
    TformChild *child = Open(main, "c.html", "|" + text);
    QVERIFY(child);
    bool ctrl = how == 0;
    // The query holds a reference to the local `ctrl`. It is set beside the modifier of the mouse
    // event, so that both report the same key state.
    SetCtrlKeyQuery([&ctrl] { return ctrl; });
    TCustomSrcEdit *view = child->srcEdit;
    // One pixel to the right and half a line down puts the point inside the character's cell
    // instead of on its edge.
    const QPoint at = view->RowColumnToPixels(view->BufferToDisplayPos({clickChar, 1})) + QPoint(1, view->LineHeight() / 2);
    if (how == 2) {
      view->SetCaretXY({clickChar, 1});
      main.actionDeclarationFileColor->trigger();
    } else {
      const Qt::MouseButton button = how == 1 ? Qt::MiddleButton : Qt::LeftButton;
      // The viewport receives the mouse events of a scrolling view, so the click is sent there;
      // the events still waiting are handled before the caret is read.
      QTest::mouseClick(view->viewport(), button, how == 0 ? Qt::ControlModifier : Qt::NoModifier, at);
      QCoreApplication::processEvents();
    }
    // Reset before the comparison: a failing QCOMPARE returns at once and would leave a query that
    // refers to a dead local.
    SetCtrlKeyQuery(nullptr);
    QCOMPARE(view->CaretXY(), (TBufferCoord{caretChar, 1}));
  }

  // On a colour code ("#" belongs to it) Ctrl+click and the command open the colour chooser
  // preset to that colour; the short form doubles each digit.
  void colourCodeOpensTheChooser_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("clickChar");
    QTest::addColumn<bool>("command");
    QTest::addColumn<QString>("hex");
    // Column 14 is the second digit of the code. The other row's column 12 is the "#" itself, and
    // its f, A, 0 become ff, aa, 00.
    QTest::newRow("ctrl on six digits") << "a { color: #102030; }" << 14 << false << "#102030";
    QTest::newRow("command on three digits") << "a { color: #fA0; }" << 12 << true << "#ffaa00";
  }
  void colourCodeOpensTheChooser() {
    QFETCH(QString, text);
    QFETCH(int, clickChar);
    QFETCH(bool, command);
    QFETCH(QString, hex);
    TformMain &main = FFixture.Main();
    TformChild *child = Open(main, "c.css", "|" + text);
    QVERIFY(child);
    TCustomSrcEdit *view = child->srcEdit;
    if (command) {
      view->SetCaretXY({clickChar, 1});
      main.actionDeclarationFileColor->trigger();
    } else {
      bool ctrl = true;
      SetCtrlKeyQuery([&ctrl] { return ctrl; });
      const QPoint at = view->RowColumnToPixels(view->BufferToDisplayPos({clickChar, 1})) + QPoint(1, view->LineHeight() / 2);
      QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, at);
      QCoreApplication::processEvents();
      // `ctrl` ends with this block, so the query must be gone before it does.
      SetCtrlKeyQuery(nullptr);
    }
    QVERIFY(formColor);
    QVERIFY(formColor->isVisible());
    // Lower case on both sides, so the case in which the chooser writes its digits does not
    // matter.
    QCOMPARE(formColor->editHex->text().toLower(), hex);
    QCOMPARE(view->Lines()->Get(0), text);
  }

  // The key reaches the program before the document area and the view: one press, one step.
  void ctrlTabInAViewSwitchesOneDocument() {
    TformMain &main = FFixture.Main();
    // Three documents are needed: with two, a key handled twice would come back to the first and
    // look like no step, while here it would land on the third.
    TformChild *first = Open(main, "a.html", "|a");
    TformChild *second = Open(main, "b.html", "|b");
    TformChild *third = Open(main, "c.html", "|c");
    QVERIFY(first && second && third);
    main.mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(first->parentWidget()));
    QTRY_COMPARE(main.mdiArea->activeSubWindow()->widget(), static_cast<QWidget *>(first));
    first->srcEdit->setFocus();
    QTest::keyClick(first->srcEdit, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(main.mdiArea->activeSubWindow()->widget(), static_cast<QWidget *>(second));
    // The key must not reach the text as a tab character either.
    QCOMPARE(first->srcEdit->Lines()->Get(0), QStringLiteral("a"));
  }

  void completionSwitchesAttachEachListOnce() {
    TformMain &main = FFixture.Main();
    TformChild *first = Open(main, "a.html", "|x");
    TformChild *second = Open(main, "b.html", "|y");
    QVERIFY(first && second);
    for (TformChild *child : {first, second}) {
      // Two editors are attached per document at the start. Attaching again without detaching
      // first would raise the number above 2, which the checks after switching back on would
      // catch.
      QCOMPARE(child->srcCompleteCode->EditorsCount(), 2);
      QVERIFY(child->buttonCompletion->isChecked());
    }
    // Completion governs the code list and the closing-tag list together; the parameter list has
    // its own switch and keeps its editors.
    main.actionCompletion->trigger();
    QVERIFY(!ReadSettingBool(*SettingsIni, "Other", "Completion"));
    for (TformChild *child : {first, second}) {
      QCOMPARE(child->srcCompleteCode->EditorsCount(), 0);
      QCOMPARE(child->srcCompleteCloseTag->EditorsCount(), 0);
      QCOMPARE(child->srcCompleteParams->EditorsCount(), 2);
      QVERIFY(!child->buttonCompletion->isChecked());
    }
    // Completion comes back on while parameters go off, which shows that neither switch disturbs
    // the other.
    main.actionCompletion->trigger();
    main.actionParameters->trigger();
    for (TformChild *child : {first, second}) {
      QCOMPARE(child->srcCompleteCode->EditorsCount(), 2);
      QCOMPARE(child->srcCompleteCloseTag->EditorsCount(), 2);
      QCOMPARE(child->srcCompleteParams->EditorsCount(), 0);
      QVERIFY(!child->buttonParameters->isChecked());
    }
    // The active document's own button runs the same switch.
    QTest::mouseClick(second->buttonParameters, Qt::LeftButton);
    QVERIFY(ReadSettingBool(*SettingsIni, "Other", "Parameters"));
    // Clicked in the second document, checked in the first: the switch applies to all open
    // documents.
    QCOMPARE(first->srcCompleteParams->EditorsCount(), 2);
    // A document opened after a switch starts with it.
    main.actionCompletion->trigger();
    TformChild *later = Open(main, "c.html", "|z");
    QVERIFY(later);
    QVERIFY(!later->buttonCompletion->isChecked());
    QVERIFY(later->buttonParameters->isChecked());
    QCOMPARE(later->srcCompleteCode->EditorsCount(), 0);
    QVERIFY(!main.Host().EditorSettings().Completion);
  }
};

// Creates the application object and runs the slots above. The .moc include after it is needed
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(MainEditorPopupTest)
#include "MainEditorPopup_test.moc"
