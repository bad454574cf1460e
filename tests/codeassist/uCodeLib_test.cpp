// Tests of the code library: its file, its window and its dialogs, and turning an entry into a snippet.
#include "DocumentTestSupport.h"

#include "app/uMain.h"
#include "codeassist/CodeSnippetsController.h"
#include "codeassist/uCodeLib.h"
#include "codeassist/uCodeLibCode.h"
#include "codeassist/uCodeLibEdit.h"
#include "documents/uChild.h"
#include "editor/SrcEdit.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/uMainLists.h"
#include "services/uPaths.h"
#include "services/uSettingsIni.h"
#include "support/MainWindowFixture.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Stands between description, category and code on a line of the library, and between the fields
// of a snippet line as well.
const QString kSep = QStringLiteral("$~separator~$");

// One scripted answer: sets the dialog's controls and gives the result.
using TStep = std::function<int(const TModalRequest &)>;

TStep Answer(int result) {
  return [result](const TModalRequest &) { return result; };
}

// Captures by value because the step runs later, when the window opens its dialog, and the
// caller's temporaries are gone by then. If another dialog asks, it answers 2, the same as an
// unscripted request, and touches nothing.
TStep EditAnswer(const QString &description, const QString &category, const QString &code, int result = 1) {
  return [=](const TModalRequest &request) {
    auto *dialog = qobject_cast<TformCodeLibEdit *>(request.Dialog);
    if (!dialog)
      return 2;
    dialog->editDescription->setText(description);
    dialog->comboBoxCategory->setCurrentText(category);
    dialog->srcEditEntry->Lines()->LoadFromText(code);
    return result;
  };
}

QStringList Captions(const QTreeWidget *list, int column) {
  QStringList captions;
  for (int row = 0; row < list->topLevelItemCount(); ++row)
    captions << list->topLevelItem(row)->text(column);
  return captions;
}

} // namespace

// Each test writes a library file, opens the window on it and scripts the answers to its modal
// dialogs. Requests are answered through the installed answerer instead of a user, and recorded in
// the fixture, where the tests count and inspect them.
class CodeLibTest : public QObject {
  Q_OBJECT

  TMainWindowFixture FFixture;
  // Used up from the front, one step per modal request, so steps must be added in the order the
  // dialogs will appear and before the action that opens them.
  QList<TStep> FSteps;
  QString FInserted;

  // Only InsertText is set. SnippetCategories stays unset, which the test of the button without
  // categories depends on; tests that need categories add their own.
  TCodeLibHost Host() {
    TCodeLibHost host;
    host.InsertText = [this](const QString &text) { FInserted += text; };
    return host;
  }
  // The library window on the data folder's file, its rows loaded.
  TformCodeLib *Open() {
    // The window is kept in the global formCodeLib, as the program does, so cleanup can delete it
    // even when a test stops halfway.
    formCodeLib = new TformCodeLib(Host(), nullptr);
    formCodeLib->show();
    return formCodeLib;
  }
  // Closes the window; true when it went (deleted by the event loop).
  static bool Close(TformCodeLib *window) {
    // close() only schedules the deletion, so the deferred delete events are sent by hand;
    // otherwise the pointer would still be set. A window that refuses to close schedules nothing
    // and the result is false.
    QPointer<TformCodeLib> alive(window);
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return alive.isNull();
  }
  // Has to return void, because a failing QVERIFY leaves the function with a plain return.
  static void WriteLibrary(const QByteArray &bytes) { QVERIFY(WriteBytes(CodeLibFileName(), bytes)); }
  void Select(TformCodeLib *window, int row) { window->listView->setCurrentItem(window->listView->topLevelItem(row)); }
  // Leaves out dialogs and input requests, so a test can count messages without regard to the
  // dialogs answered before them.
  QStringList MessageTexts() const {
    QStringList texts;
    for (const TModalRequest &request : FFixture.Requests)
      if (request.Kind == TModalRequest::MessageBox)
        texts << request.Text;
    return texts;
  }

private Q_SLOTS:
  void init() {
    QVERIFY(FFixture.Prepare());
    FSteps.clear();
    FInserted.clear();
    // Replaces the answerer for every test, also undoing the one that the search test installs for
    // itself.
    SetModalAnswerer([this](const TModalRequest &request) -> std::optional<TModalReply> {
      FFixture.Requests << request;
      TModalReply reply;
      // Without a step the request gets 2, so an unexpected dialog ends as cancelled instead of
      // blocking the run. The step is taken off the list before it runs.
      reply.Result = FSteps.isEmpty() ? 2 : FSteps.takeFirst()(request);
      return reply;
    });
  }
  // The window goes first, while the main window and the data folder behind it still exist;
  // deleting a null pointer is harmless. CodeSnippets is global, so it is emptied to keep one
  // test's snippets out of the next.
  void cleanup() {
    delete formCodeLib;
    FFixture.Release();
    CodeSnippets.clear();
  }

  void linesSplitAtTheFirstTwoSeparators_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("writtenBack");
    QTest::newRow("three fields") << "d" + kSep + "c" + kSep + "x" << "d" << "c" << "x" << true;
    // Each "$line_break$" stands for CR LF, since a real break would end the entry's line. Two in
    // a row and one at the end must survive as well.
    QTest::newRow("code with line breaks")
        << "d" + kSep + "c" + kSep + "a$line_break$$line_break$b$line_break$" << "d" << "c" << "a\r\n\r\nb\r\n" << true;
    // Read as before; written again, the code's own separator is escaped.
    QTest::newRow("code holds a separator") << "d" + kSep + "c" + kSep + "a" + kSep + "b" << "d" << "c"
                                            << "a" + kSep + "b" << false;
    // Two separators are the full form of an empty entry, so this line is written back unchanged.
    QTest::newRow("empty fields") << kSep + kSep << "" << "" << "" << true;
    // Missing fields read as empty, but writing puts in both separators, so the line does not come
    // back as it was.
    QTest::newRow("description only") << "d" << "d" << "" << "" << false;
    QTest::newRow("no code") << "d" + kSep + "c" << "d" << "c" << "" << false;
  }
  void linesSplitAtTheFirstTwoSeparators() {
    QFETCH(QString, line);
    const TCodeLibEntry entry = ReadCodeLibLine(line);
    QTEST(entry.Description, "description");
    QTEST(entry.Category, "category");
    QTEST(entry.Code, "code");
    QTEST(CodeLibLine(entry) == line, "writtenBack");
  }

  void unchangedFileComesBackByteForByte_data() {
    QTest::addColumn<QByteArray>("bytes");
    // Empty bytes serve as a mark: the test then reads the shipped library in their place.
    QTest::newRow("shipped") << QByteArray(); // the program's own file
    // Covers two-byte UTF-8 characters, a "$~$" that only resembles a separator, trailing breaks
    // and an empty category.
    QTest::newRow("umlauts, dollars and breaks")
        << QByteArray("Gr\xc3\xbc\xc3\x9f" "e$~separator~$PHP$~separator~$echo 'a$~$b';$line_break$"
                      "$line_break$\t// \xc3\xa4$line_break$\r\n"
                      "zwei$~separator~$$~separator~$x\r\n");
  }
  void unchangedFileComesBackByteForByte() {
    QFETCH(QByteArray, bytes);
    if (bytes.isEmpty())
      bytes = ReadBytes(ProgramPath("originals/data/codelib.dat"));
    // Guards against an empty result from ReadBytes, with which all later comparisons would pass
    // without testing anything.
    QVERIFY(bytes.count("\r\n") >= 2);
    WriteLibrary(bytes);
    TformCodeLib *window = Open();
    // Line breaks inside code are escaped, so each CR LF in the file ends exactly one entry.
    QCOMPARE(window->listView->topLevelItemCount(), bytes.count("\r\n"));
    QVERIFY(Close(window));
    QCOMPARE(ReadBytes(CodeLibFileName()), bytes);
  }

  void closingWritesTheFileOnlyWhenItExistedOrRowsExist_data() {
    QTest::addColumn<bool>("existed");
    QTest::addColumn<bool>("addRow");
    QTest::addColumn<bool>("fileAfter");
    QTest::addColumn<QByteArray>("bytesAfter");
    QTest::newRow("missing, no rows") << false << false << false << QByteArray();
    QTest::newRow("missing, a row added") << false << true << true << QByteArray("n$~separator~$k$~separator~$c\r\n");
    // Deleting the last row leaves an empty file rather than none, so the deletion is really
    // stored.
    QTest::newRow("existing, all rows deleted") << true << false << true << QByteArray();
  }
  void closingWritesTheFileOnlyWhenItExistedOrRowsExist() {
    QFETCH(bool, existed);
    QFETCH(bool, addRow);
    // The prepared data folder may already hold a library, so it is removed to make "missing"
    // true.
    QFile::remove(CodeLibFileName());
    if (existed)
      WriteLibrary("a$~separator~$b$~separator~$c\r\n");
    TformCodeLib *window = Open();
    if (addRow) {
      FSteps << EditAnswer("n", "k", "c");
      window->DoAdd();
    }
    if (existed) {
      // The answer is queued before DoDelete, which asks for confirmation and acts on the selected
      // row.
      FSteps << Answer(mrYes);
      Select(window, 0);
      window->DoDelete();
    }
    QCOMPARE(window->listView->topLevelItemCount(), addRow ? 1 : 0);
    QVERIFY(Close(window));
    QTEST(QFileInfo::exists(CodeLibFileName()), "fileAfter");
    QTEST(ReadBytes(CodeLibFileName()), "bytesAfter");
  }

  void failedWriteKeepsTheWindowOpen() {
    QFile::remove(CodeLibFileName());
    // A folder at the file's own path makes the write fail, whatever rights the test runs with.
    QVERIFY(QDir().mkpath(CodeLibFileName()));
    TformCodeLib *window = Open();
    FSteps << EditAnswer("only copy", "k", "x");
    window->DoAdd();
    // The added row exists only in the window at this point, so closing has to be refused or the
    // entry would be lost. Exactly one message must name the path.
    QVERIFY(!Close(window));
    QVERIFY(window->isVisible());
    QCOMPARE(MessageTexts().size(), 1);
    QVERIFY(MessageTexts()[0].contains(QDir::toNativeSeparators(CodeLibFileName())));
    // Once the way is free the same rows are written.
    QVERIFY(QDir(CodeLibFileName()).removeRecursively());
    // The same window is closed again without any new input, which shows that the failed attempt
    // left its rows intact.
    QVERIFY(Close(window));
    QCOMPARE(ReadBytes(CodeLibFileName()), QByteArray("only copy$~separator~$k$~separator~$x\r\n"));
  }

  void multiLineEntrySurvivesReopening() {
    WriteLibrary("");
    // Tabs, a character outside ASCII and a final line break are the parts most easily lost on the
    // way through the editor and the file.
    const QString code = QStringLiteral("<?php\r\n\tif ($a) {\r\n\t\techo 'ä';\r\n\t}\r\n");
    TformCodeLib *window = Open();
    FSteps << EditAnswer("Block", "PHP", code);
    window->DoAdd();
    QVERIFY(Close(window));
    window = Open();
    QCOMPARE(window->Entries().size(), 1);
    QCOMPARE(window->Entries()[0].Code, code);
    // Editing with OK and no change keeps it too, its final line break included.
    Select(window, 0);
    // Accepts the dialog without setting any control, so the code makes the trip into the editor
    // and back unchanged.
    FSteps << [](const TModalRequest &) { return 1; };
    window->listViewDblClick();
    QCOMPARE(window->Entries()[0].Code, code);
    QCOMPARE(window->srcEditEntry->Text(), code);
  }

  void editOffersEachCategoryOnceAndTakesTheNewValues() {
    WriteLibrary("a$~separator~$PHP$~separator~$1\r\nb$~separator~$CSS$~separator~$2\r\nc$~separator~$PHP$~separator~$3\r\n");
    TformCodeLib *window = Open();
    Select(window, 1);
    QStringList offered;
    QString selected;
    // Capturing by reference is fine here: the step runs inside listViewDblClick, while these
    // locals are still alive.
    FSteps << [&](const TModalRequest &request) {
      auto *dialog = qobject_cast<TformCodeLibEdit *>(request.Dialog);
      for (int i = 0; i < dialog->comboBoxCategory->count(); ++i)
        offered << dialog->comboBoxCategory->itemText(i);
      selected = dialog->comboBoxCategory->currentText();
      // Notes the offered values first, then hands the same request to an ordinary edit step,
      // which fills in the new ones and accepts.
      return EditAnswer("b2", "HTML", "new")(request);
    };
    window->listViewDblClick();
    // "PHP" occurs in two entries but is offered once, and the order is that of first appearance,
    // not the alphabet.
    QCOMPARE(offered, QStringList({"PHP", "CSS"}));
    QCOMPARE(selected, QStringLiteral("CSS"));
    QCOMPARE(Captions(window->listView, 0), QStringList({"a", "b2", "c"}));
    QCOMPARE(Captions(window->listView, 1), QStringList({"PHP", "HTML", "PHP"}));
    QCOMPARE(window->srcEditEntry->Text(), QStringLiteral("new"));
  }

  void aSeparatorInDescriptionOrCategoryIsKept_data() {
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("category");
    QTest::newRow("description") << "a" + kSep + "b" << "k";
    QTest::newRow("category") << "a" << "k" + kSep;
  }
  // The file escapes the separator, so the entry is taken as typed and reads back so.
  void aSeparatorInDescriptionOrCategoryIsKept() {
    QFETCH(QString, description);
    QFETCH(QString, category);
    TformCodeLib *window = Open();
    // No library is written here, so the window may open with rows already there; the counts are
    // relative to them.
    const int rows = window->listView->topLevelItemCount();
    FSteps << EditAnswer(description, category, "x");
    window->DoAdd();
    QCOMPARE(window->listView->topLevelItemCount(), rows + 1);
    QCOMPARE(MessageTexts().size(), 0);
    QVERIFY(Close(window));
    // Reads the file itself after the window is gone, so the escaping is tested on the way out and
    // on the way in. A new entry is stored last.
    const QList<TCodeLibEntry> entries = LoadCodeLib(CodeLibFileName());
    QCOMPARE(entries.size(), rows + 1);
    QCOMPARE(entries.last().Description, description);
    QCOMPARE(entries.last().Category, category);
    QCOMPARE(entries.last().Code, QStringLiteral("x"));
  }

  void searchMarksMatchingRows_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<bool>>("found");
    QTest::addColumn<QString>("message");
    // Both entries of the category count although the word is in neither description nor code, so
    // the message says 2.
    QTest::newRow("category marks its entries") << "php" << QList<bool>{true, false, true}
                                                << "'php' wurde 2 mal gefunden!\r\nDie entsprechenden Einträge wurden farbig markiert.";
    QTest::newRow("code, ignoring case") << "ECHO" << QList<bool>{false, true, false}
                                         << "'ECHO' wurde 1 mal gefunden!\r\nDie entsprechenden Einträge wurden farbig markiert.";
    // The search text is put into a message, where "%d%s" must stay literal and not act as
    // placeholders.
    QTest::newRow("percent signs stay") << "%d%s" << QList<bool>{false, false, false}
                                        << "'%d%s' wurde nicht gefunden!";
    QTest::newRow("empty") << "" << QList<bool>{false, false, false} << "Der Suchstring ist leer";
  }
  void searchMarksMatchingRows() {
    WriteLibrary("Schleife$~separator~$PHP$~separator~$for\r\nAusgabe$~separator~$JS$~separator~$echo\r\n"
                 "Klasse$~separator~$PHP$~separator~$class\r\n");
    TformCodeLib *window = Open();
    Select(window, 0);
    QFETCH(QString, text);
    // The search asks for text, which the steps cannot give since they return only a number, so
    // this test answers by itself. The same reply also closes the message box that follows.
    SetModalAnswerer([&](const TModalRequest &request) -> std::optional<TModalReply> {
      FFixture.Requests << request;
      TModalReply reply{1};
      reply.Value = text;
      return reply;
    });
    window->buttonSearchClick();
    QFETCH(QList<bool>, found);
    for (int row = 0; row < found.size(); ++row) {
      auto *item = static_cast<TCodeLibItem *>(window->listView->topLevelItem(row));
      // The flag on the entry and the underline of the row are set separately and must agree, also
      // for rows that do not match.
      QCOMPARE(item->Entry().Found, found[row]);
      QCOMPARE(item->font(0).underline(), found[row]);
    }
    QCOMPARE(FFixture.Requests[0].Kind, TModalRequest::Input);
    QCOMPARE(FFixture.Requests[0].Caption, QStringLiteral("Code-Library durchsuchen"));
    QFETCH(QString, message);
    QCOMPARE(MessageTexts(), QStringList{message});
  }

  void cancelledSearchChangesNothing() {
    WriteLibrary("a$~separator~$b$~separator~$c\r\n");
    TformCodeLib *window = Open();
    // With no step queued, the input is answered with 2. Only that one request may appear: a
    // cancelled search gives no result message.
    window->buttonSearchClick();
    QCOMPARE(FFixture.Requests.size(), 1);
    QVERIFY(!window->Entries()[0].Found);
  }

  void columnClicksSortNaturallyFirstDescending() {
    WriteLibrary("item2$~separator~$b$~separator~$\r\nitem10$~separator~$c$~separator~$\r\n"
                 "item1$~separator~$a$~separator~$\r\n");
    TformCodeLib *window = Open();
    Select(window, 0);
    // Sent as the header's signal, so the connection to the sort is tested too; the next clicks
    // call the handler directly.
    window->listView->header()->sectionClicked(0);
    // Digits compare as numbers: "item10" ranks above "item2", which plain text order would
    // reverse. The first click on a column sorts descending and the second turns it round, while a
    // change to another column starts descending again.
    QCOMPARE(Captions(window->listView, 0), QStringList({"item10", "item2", "item1"}));
    window->listViewColumnClick(0);
    QCOMPARE(Captions(window->listView, 0), QStringList({"item1", "item2", "item10"}));
    window->listViewColumnClick(1);
    QCOMPARE(Captions(window->listView, 1), QStringList({"c", "b", "a"}));
    // The selection belongs to the item, not to the row number, so "item2" stays selected through
    // all three sorts.
    QCOMPARE(window->SelectedItem()->text(0), QStringLiteral("item2"));
  }

  void selectionDrivesButtonsAndPreview() {
    WriteLibrary("a$~separator~$b$~separator~$x$line_break$y\r\n");
    TformCodeLib *window = Open();
    const QList<QPushButton *> buttons{window->buttonDelete, window->buttonInsert, window->buttonClipboard,
                                       window->buttonCode};
    for (QPushButton *b : buttons)
      QVERIFY(!b->isEnabled());
    QVERIFY(window->buttonAdd->isEnabled());
    Select(window, 0);
    for (QPushButton *b : buttons)
      QVERIFY(b->isEnabled());
    QCOMPARE(window->srcEditEntry->Text(), QStringLiteral("x\r\ny"));
    // Losing the selection must also empty the preview, or it would show code that the disabled
    // buttons no longer act on.
    window->listView->clearSelection();
    QVERIFY(!window->buttonInsert->isEnabled());
    QCOMPARE(window->srcEditEntry->Text(), QString());
  }

  void insertAndClipboardGiveTheCode() {
    WriteLibrary("a$~separator~$b$~separator~$x$line_break$y\r\n");
    TformCodeLib *window = Open();
    Select(window, 0);
    window->buttonInsert->click();
    QCOMPARE(FInserted, QStringLiteral("x\r\ny"));
    // The old text is put back before each way of copying, so that the second check cannot pass on
    // what the first one left.
    QApplication::clipboard()->setText(QStringLiteral("old"));
    window->popupClipboard->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("x\r\ny"));
    QApplication::clipboard()->setText(QStringLiteral("old"));
    window->buttonClipboard->click();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("x\r\ny"));
  }

  void deleteAsksAndSelectsTheFirstRow_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("left");
    QTest::newRow("confirmed") << int(mrYes) << QStringList{"a", "c"};
    QTest::newRow("cancelled") << int(mrCancel) << QStringList{"a", "b", "c"};
  }
  void deleteAsksAndSelectsTheFirstRow() {
    WriteLibrary("a$~separator~$$~separator~$\r\nb$~separator~$$~separator~$\r\nc$~separator~$$~separator~$\r\n");
    TformCodeLib *window = Open();
    Select(window, 1);
    QFETCH(int, answer);
    FSteps << Answer(answer);
    // The key press goes to the list, so the shortcut is covered along with the deletion.
    QTest::keyClick(window->listView, Qt::Key_Delete);
    QCOMPARE(FFixture.Requests.size(), 1);
    QCOMPARE(FFixture.Requests[0].DialogClass, QStringLiteral("TformDeleteEntry"));
    QTEST(Captions(window->listView, 0), "left");
    // After a deletion the first row is selected, here "a", not the neighbour of the deleted row.
    // A cancelled one leaves "b" selected.
    QCOMPARE(window->SelectedItem()->text(0), answer == mrYes ? QStringLiteral("a") : QStringLiteral("b"));
  }

  void insertKeyAdds() {
    TformCodeLib *window = Open();
    const int rows = window->listView->topLevelItemCount();
    FSteps << EditAnswer("neu", "k", "x");
    QTest::keyClick(window->listView, Qt::Key_Insert);
    QCOMPARE(window->listView->topLevelItemCount(), rows + 1);
    QCOMPARE(window->listView->topLevelItem(rows)->text(0), QStringLiteral("neu"));
  }

  void asCodeWithoutCategoriesDisablesTheButton() {
    WriteLibrary("a$~separator~$b$~separator~$c\r\n");
    TformCodeLib *window = Open();
    Select(window, 0);
    // The host offers no categories, so there is nowhere to put a snippet: the click opens no
    // dialog and turns the button off.
    window->buttonCode->click();
    QVERIFY(!window->buttonCode->isEnabled());
    QVERIFY(FFixture.Requests.isEmpty());
  }

  void asCodePutsTheSnippetFirstInItsGroup() {
    TformMain &main = FFixture.Main();
    // The list is flat: a line starting with "~" opens a category and the lines after it belong to
    // that category. Here "~PHP" is at index 2 and "echo" at 3, so a snippet put first in PHP
    // takes index 3 and moves "echo" to 4.
    CodeSnippets = {"~HTML", "p" + kSep + "<p>" + kSep + "-1" + kSep + "-1", "~PHP",
                    "echo" + kSep + "echo $x;" + kSep + "-1" + kSep + "2"};
    main.Snippets().BuildCodeSnippetMenu();
    WriteLibrary("Schleife$~separator~$PHP$~separator~$for (;;) {$line_break$}\r\n");
    main.actionCodeLib->trigger();
    QVERIFY(formCodeLib && formCodeLib->isVisible());
    QVERIFY(formCodeLib->windowFlags() & Qt::WindowStaysOnTopHint);
    Select(formCodeLib, 0);
    QStringList offered;
    FSteps << [&offered](const TModalRequest &request) {
      auto *dialog = qobject_cast<TformCodeLibCode *>(request.Dialog);
      for (int i = 0; i < dialog->comboBox->count(); ++i)
        offered << dialog->comboBox->itemText(i);
      dialog->comboBox->setCurrentIndex(1);
      return 1;
    };
    formCodeLib->buttonCode->click();
    QCOMPARE(offered, QStringList({"HTML", "PHP"}));
    // The line break stays escaped in the snippet's line, as in the library, and both number
    // fields are -1.
    const QString line = "Schleife" + kSep + "for (;;) {$line_break$}" + kSep + "-1" + kSep + "-1";
    QCOMPARE(CodeSnippets.value(3), line);
    QCOMPARE(main.treeViewCode->topLevelItem(1)->child(0)->text(0), QStringLiteral("Schleife"));
    QCOMPARE(main.treeViewCode->currentItem(), main.treeViewCode->topLevelItem(0));
    QCOMPARE(main.menuEditInsertCode->actions()[1]->menu()->actions()[0]->text(), QStringLiteral("Schleife"));
    // The last field of "echo" is 2, so slot 2 must still hold its line after the insertion moved
    // it from index 3 to 4.
    QCOMPARE(main.Snippets().FCodeSnippetSlots[2], CodeSnippets[4]);
    // The snippet file is written at once, one line per element with a CR LF after the last one
    // too.
    QCOMPARE(ReadBytes(UserDataPath("data/code.dat")), (CodeSnippets.join("\r\n") + "\r\n").toUtf8());
    QVERIFY(MessageTexts().isEmpty());
  }

  void asCodeSaysWhenCodeDatCannotBeWritten() {
    const QString codeDat = UserDataPath("data/code.dat");
    // As with the library, a folder in the file's place makes writing fail.
    QVERIFY(QFile::remove(codeDat) && QDir().mkpath(codeDat));
    CodeSnippets = {"~PHP"};
    WriteLibrary("a$~separator~$b$~separator~$c\r\n");
    TCodeLibHost host = Host();
    host.SnippetCategories = [] { return QStringList{"PHP"}; };
    formCodeLib = new TformCodeLib(host, nullptr);
    Select(formCodeLib, 0);
    FSteps << Answer(mrOk);
    formCodeLib->buttonCodeClick();
    // The snippet stays in the list in memory although the file could not be written, and the user
    // is told the path.
    QCOMPARE(CodeSnippets.size(), 2);
    QCOMPARE(MessageTexts().size(), 1);
    QVERIFY(MessageTexts()[0].contains(QDir::toNativeSeparators(codeDat)));
  }

  void asCodeRefusesADescriptionThatReadsAsACategory() {
    CodeSnippets = {"~PHP"};
    // As a line of the snippet list, "~x" would open a new category instead of being an entry, so
    // it is refused with a message and the list stays as it was.
    WriteLibrary("~x$~separator~$b$~separator~$c\r\n");
    TCodeLibHost host = Host();
    host.SnippetCategories = [] { return QStringList{"PHP"}; };
    formCodeLib = new TformCodeLib(host, nullptr);
    Select(formCodeLib, 0);
    formCodeLib->buttonCodeClick();
    QCOMPARE(CodeSnippets, QStringList{"~PHP"});
    QCOMPARE(MessageTexts().size(), 1);
  }

  void geometryIsKeptInItsSection() {
    TformMain &main = FFixture.Main();
    QVERIFY(SettingsIni);
    main.actionCodeLib->trigger();
    QPointer<TformCodeLib> window = formCodeLib;
    // The size the window takes before any geometry has been stored.
    QCOMPARE(window->size(), QSize(475, 525));
    // A second command only brings the same window to the front.
    main.actionCodeLib->trigger();
    // The action reuses an open window; a second one would hold its own copy of the rows and write
    // over the first one's file.
    QCOMPARE(formCodeLib.data(), window.data());
    window->resize(600, 700);
    QVERIFY(Close(window));
    QVERIFY(!formCodeLib);
    QCOMPARE(SettingsIni->ReadInteger("CodeLib", "Width", 0), 600);
    QCOMPARE(SettingsIni->ReadInteger("CodeLib", "Height", 0), 700);
    // Stored along with the size when the window closes.
    QVERIFY(SettingsIni->ReadBool("CodeLib", "SetPos", false));
  }

  void closingTheProgramWritesTheOpenLibrary() {
    WriteLibrary("");
    {
      TformMain main;
      main.show();
      main.actionCodeLib->trigger();
      FSteps << EditAnswer("kept", "k", "x");
      formCodeLib->DoAdd();
      // Closing the main window must take the library window through its own closing, which is
      // what writes the rows.
      QVERIFY(main.close());
      QVERIFY(!formCodeLib);
    }
    QCOMPARE(ReadBytes(CodeLibFileName()), QByteArray("kept$~separator~$k$~separator~$x\r\n"));
  }
};

// Windows, clipboard and key presses need a full application object, which this macro sets up.
QTEST_MAIN(CodeLibTest)
#include "uCodeLib_test.moc"
