// The functions page in the main window: its lists, search, insert, copy and tab switches.
#include "DocumentTestSupport.h"

#include "app/uMain.h"
#include "codeassist/FunctionsController.h"
#include "documents/uChild.h"
#include "platform/ini/MemIniFile.h"
#include "platform/text/ProgramFiles.h"
#include "platform/ui/ModalRunner.h"
#include "services/uMainLists.h"
#include "services/uPaths.h"
#include "settings/uHelpHost.h"
#include "support/MainWindowFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

// Drives the functions page of a real main window through its own widgets. Before each test, init
// writes small function, JavaScript and replacement lists to the user data folder. The first call
// of FFixture.Main() in a test comes after that, because the lists are read at start. Tests that
// need an editor go through Open, which loads a document and then brings the page to the front.
// The results are read back from the editor, the clipboard, the two views, the popup actions or a
// recording help opener. In these tests tab 0 of advTabSetFunctions is the tree and tab 1 the flat
// list.
class MainFunctionsTest : public QObject {
  Q_OBJECT

  TMainWindowFixture FFixture;

  // The window with the functions page in front, as the user sees it when working on it.
  static void ShowPage(TformMain &main) {
    main.show();
    main.Host().ShowSidePage(main.Functions().pageFunctions);
    // Delivers the pending show and layout events, so that visibility checks and grabbed images
    // see the finished page.
    QCoreApplication::processEvents();
  }

  // Loads the bytes as a.php into a visible window and brings the functions page to the front
  // last, after the document has opened. The result may be null, so callers verify it before they
  // go on.
  TformChild *Open(TformMain &main, const QByteArray &bytes) {
    main.show();
    TformChild *child = OpenWrittenFile(main, FFixture.FilePath(QStringLiteral("a.php")), bytes);
    ShowPage(main);
    return child;
  }

  // Finds a list entry by its whole signature, such as "strlen(string str)". Gives null when no
  // entry has exactly that text, since value(0) of an empty list is a default pointer.
  static QListWidgetItem *ListItem(TformMain &main, const QString &text) {
    const QList<QListWidgetItem *> found = main.Functions().listBoxFunctions->findItems(text, Qt::MatchExactly);
    return found.value(0);
  }

private Q_SLOTS:
  void init() {
    QVERIFY(FFixture.Prepare());
    // A line with a leading ~ opens a category and the lines after it belong to it: Strings holds
    // two functions and Arrays one. The tests rely on these counts and on the names not being in
    // alphabetical order.
    QVERIFY(WriteProgramLines(UserDataPath(QStringLiteral("data/functions.dat")),
                              {"~Strings", "strlen(string str)", "str_replace(mixed search, mixed replace)",
                               "~Arrays", "count(array a)"}));
    QVERIFY(WriteProgramLines(UserDataPath(QStringLiteral("data/javascript.dat")),
                              {"~Global", "alert(message)", "document.", "length"}));
    QVERIFY(WriteProgramLines(UserDataPath(QStringLiteral("data/replacements.dat")),
                              {"ä$~separator~$-1$~separator~$&auml;", "broken line", "ö$~separator~$0$~separator~$&ouml;"}));
    // Answers every question put to the answerer with 1, so no test stops at a dialog that waits
    // for a user.
    SetModalAnswerer([](const TModalRequest &) -> std::optional<TModalReply> { return TModalReply{1}; });
  }
  // The answerer is global and is taken out only after Release has returned, so a question asked
  // during the release still gets its reply.
  void cleanup() {
    FFixture.Release();
    SetModalAnswerer(nullptr);
  }

  // The lists are read at start; the page lists the stored kind of functions when it is first shown.
  void startLoadsTheListsAndThePageShowsThem_data() {
    // The stored type is also the expected tab index. Both kinds hold three functions in total, so
    // only the category columns tell the PHP lists from the JavaScript list.
    QTest::addColumn<int>("storedType");
    QTest::addColumn<int>("categories");
    QTest::addColumn<int>("firstCategorySize");
    QTest::newRow("PHP") << 0 << 2 << 2;
    QTest::newRow("JavaScript") << 1 << 1 << 3;
  }
  void startLoadsTheListsAndThePageShowsThem() {
    QFETCH(int, storedType);
    QFETCH(int, categories);
    QFETCH(int, firstCategorySize);
    {
      // The stored type has to be on disk before Main() is called, because the window takes it
      // from the configuration. The block ends the ini object's life before that.
      TMemIniFile config(FFixture.UserFile(QStringLiteral("data/config.dat")));
      config.WriteInteger(QStringLiteral("Other"), QStringLiteral("ActivePageFunctionsType"), storedType);
      QVERIFY(config.UpdateFile());
    }
    TformMain &main = FFixture.Main();
    // The names are the text before the parenthesis, sorted, while the file has strlen first and
    // count last. The underscore sorts before l, so str_replace comes ahead of strlen.
    QCOMPARE(PhpFunctionNames, QStringList({"count", "str_replace", "strlen"}));
    // Index 2 is strlen in the sorted order. The item shows the name in bold and then the
    // parameters without their parentheses.
    QCOMPARE(PhpFunctionItems[2], QStringLiteral("\\style{+B}strlen\\style{-B} string str"));
    QCOMPARE(JavascriptEntries.size(), 3);
    QCOMPARE(Replacements.size(), 2); // the broken line is skipped, the one after it kept
    QCOMPARE(Replacements[1].Character, QStringLiteral("ö"));
    ShowPage(main);
    QCOMPARE(main.Functions().advTabSetFunctionsType->currentIndex(), storedType);
    QCOMPARE(main.Functions().listBoxFunctions->count(), 3);
    QCOMPARE(main.Functions().treeViewFunctions->topLevelItemCount(), categories);
    QCOMPARE(main.Functions().treeViewFunctions->topLevelItem(0)->childCount(), firstCategorySize);
  }

  // Columns count from 1, and what is inserted depends on the character at the caret. At the end
  // of the line it is "strlen();", before ) the semicolon is dropped, and before ( only the name
  // goes in. The caret ends up behind the opening parenthesis: in "x = strlen();" that parenthesis
  // is column 11, so the caret is at 12.
  void insertedFunctionFollowsTheNextCharacter_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("caretAfter");
    QTest::newRow("end of line") << QByteArray("x = ") << 5 << "x = strlen();" << 12;
    QTest::newRow("before )") << QByteArray("f()") << 3 << "f(strlen())" << 10;
    QTest::newRow("before (") << QByteArray("x(") << 2 << "xstrlen(" << 9;
  }
  void insertedFunctionFollowsTheNextCharacter() {
    QFETCH(QByteArray, text);
    QFETCH(int, caret);
    QFETCH(QString, line);
    QFETCH(int, caretAfter);
    TformMain &main = FFixture.Main();
    TformChild *child = Open(main, text);
    QVERIFY(child);
    child->srcEdit->SetCaretXY(BufferCoord(caret, 1));
    main.Functions().advTabSetFunctions->setCurrentIndex(1);
    main.Functions().listBoxFunctions->setCurrentItem(ListItem(main, QStringLiteral("strlen(string str)")));
    // Emitting the signal stands in for a double click or Enter on the entry, so the test does not
    // depend on mouse positions or platform settings.
    Q_EMIT main.Functions().listBoxFunctions->itemActivated(main.Functions().listBoxFunctions->currentItem());
    QCOMPARE(child->srcEdit->LineText(), line);
    QCOMPARE(child->srcEdit->CaretX(), caretAfter);
  }

  void copyTakesCtrlCOnly() {
    TformMain &main = FFixture.Main();
    QVERIFY(Open(main, "x"));
    main.Functions().advTabSetFunctions->setCurrentIndex(1);
    main.Functions().listBoxFunctions->setCurrentItem(ListItem(main, QStringLiteral("strlen(string str)")));
    // A known text goes in first, so the check after Ctrl+Shift+C can tell "nothing copied" from
    // an earlier clipboard content. Plain Ctrl+C then copies a ready call, "strlen();", and not
    // the signature shown in the list.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keyClick(main.Functions().listBoxFunctions, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
    QTest::keyClick(main.Functions().listBoxFunctions, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("strlen();"));
  }

  void searchSelectsFirstMatchAndViewSwitchKeepsIt() {
    TformMain &main = FFixture.Main();
    QVERIFY(Open(main, "x"));
    main.Functions().advTabSetFunctions->setCurrentIndex(0);
    // The search ignores case: "COUNT" finds "count(array a)". Its category has to be open as
    // well, or the selected node would not be in view.
    main.Functions().editFunctions->setText(QStringLiteral("COUNT"));
    QTreeWidgetItem *node = main.Functions().treeViewFunctions->currentItem();
    QVERIFY(node);
    QCOMPARE(node->text(0), QStringLiteral("count(array a)"));
    QVERIFY(node->parent()->isExpanded());
    main.Functions().advTabSetFunctions->setCurrentIndex(1);
    QVERIFY(main.Functions().treeViewFunctions->isHidden());
    QCOMPARE(main.Functions().listBoxFunctions->currentItem()->text(), QStringLiteral("count(array a)"));
    // Now the other way round: a selection made in the list has to be carried to the tree when the
    // view changes back.
    main.Functions().listBoxFunctions->setCurrentItem(ListItem(main, QStringLiteral("strlen(string str)")));
    main.Functions().advTabSetFunctions->setCurrentIndex(0);
    QCOMPARE(main.Functions().treeViewFunctions->currentItem()->text(0), QStringLiteral("strlen(string str)"));
  }

  void searchMarksMatchesInRed_data() {
    QTest::addColumn<int>("tab");
    QTest::newRow("tree") << 0;
    QTest::newRow("list") << 1;
  }
  void searchMarksMatchesInRed() {
    QFETCH(int, tab);
    TformMain &main = FFixture.Main();
    QVERIFY(Open(main, "x"));
    main.Functions().advTabSetFunctions->setCurrentIndex(tab);
    // The cast gives both branches of the conditional the common type QWidget *, which is all that
    // grabbing needs.
    QWidget *view = tab == 0 ? static_cast<QWidget *>(main.Functions().treeViewFunctions) : main.Functions().listBoxFunctions;
    // Counts clearly red pixels in a picture of the view. The limits leave room for slight colour
    // differences but exclude black text and the pale edges of smoothed letters.
    const auto redPixels = [view] {
      const QImage image = view->grab().toImage();
      int count = 0;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
          const QRgb p = image.pixel(x, y);
          count += qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60;
        }
      return count;
    };
    // No entry contains "zzz", so zero here shows that neither the style nor the icons bring red
    // of their own and that later red comes from the marks.
    main.Functions().editFunctions->setText(QStringLiteral("zzz"));
    QCOMPARE(redPixels(), 0);
    // The first function is selected, the others shown hold the text too and show red.
    main.Functions().editFunctions->setText(QStringLiteral("("));
    QVERIFY(redPixels() > 0);
  }

  void javascriptTabListsItsEntriesAndLooksNothingUp() {
    TformMain &main = FFixture.Main();
    QVERIFY(Open(main, "x"));
    // Looking a function up serves the PHP list only.
    QVERIFY(main.Functions().buttonCheckFunction->isEnabled());
    main.Functions().advTabSetFunctionsType->setCurrentIndex(1);
    QVERIFY(!main.Functions().buttonCheckFunction->isEnabled());
    QVERIFY(!main.Functions().buttonCheckFunction->isVisible());
    QCOMPARE(main.Functions().listBoxFunctions->count(), 3);
    QCOMPARE(main.Functions().treeViewFunctions->topLevelItemCount(), 1);
    main.Functions().advTabSetFunctions->setCurrentIndex(1);
    main.Functions().listBoxFunctions->setCurrentRow(0);
    // No real right click happens, so the test sets the flag itself and calls the popup handler
    // directly. With false, the handler goes by the list, where row 0 was just selected.
    main.Functions().FFunctionsPopupFromTree = false;
    main.Functions().popupFunctionsPopup();
    QVERIFY(!main.Functions().popupFunctionsFunction->isEnabled());
    QVERIFY(main.Functions().popupFunctionsCopy->isEnabled());
    main.Functions().advTabSetFunctionsType->setCurrentIndex(0);
    QCOMPARE(main.Functions().listBoxFunctions->count(), 3);
    QCOMPARE(main.Functions().treeViewFunctions->topLevelItemCount(), 2);
  }

  void lookupsOfTheSelectedFunction() {
    TformMain &main = FFixture.Main();
    QVERIFY(Open(main, "x"));
    QStringList addresses;
    // Records the addresses in place of opening them. The lambda holds a reference to a local
    // list, so it is valid only while this method runs.
    SetHelpSitesOpener([&addresses](const QString &address, const THelpHost &) { addresses << address; });
    // The index has the same layout as the function lists. It puts strlen under strings, which
    // supplies the folder in the second address, and does not contain count.
    PhpReferenceIndex = QStringList{"~strings", "strlen"};
    main.Functions().advTabSetFunctions->setCurrentIndex(1);
    main.Functions().FFunctionsPopupFromTree = false;
    main.Functions().listBoxFunctions->setCurrentItem(ListItem(main, QStringLiteral("count(array a)")));
    main.Functions().popupFunctionsPopup();
    QVERIFY(main.Functions().popupFunctionsFunction->isEnabled());
    QVERIFY(main.Functions().popupFunctionsFunctionPHP->isEnabled());
    QVERIFY(!main.Functions().popupFunctionsFunctionSelfPHP->isEnabled()); // no category
    main.Functions().listBoxFunctions->setCurrentItem(ListItem(main, QStringLiteral("strlen(string str)")));
    // The enabled states are worked out when the popup handler runs, so it is called again after
    // the selection has changed.
    main.Functions().popupFunctionsPopup();
    QVERIFY(main.Functions().popupFunctionsFunctionSelfPHP->isEnabled());
    main.Functions().popupFunctionsFunctionPHP->trigger();
    main.Functions().popupFunctionsFunctionSelfPHP->trigger();
    // Comes before the last comparison, because a failing QCOMPARE leaves the method at once and
    // would skip it.
    SetHelpSitesOpener(nullptr);
    QCOMPARE(addresses, (QStringList{"https://www.php.net/strlen",
                                     "https://www.selfphp.de/funktionsreferenz/strings/strlen.php"}));
  }
};

QTEST_MAIN(MainFunctionsTest)
#include "uMainFunctions_test.moc"
