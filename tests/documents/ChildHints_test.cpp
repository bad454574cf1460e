// Tests of the mouse over a document's views: gutter and text hints, their pointers, mouse down and up, and Ctrl+Tab inside a document.
#include "DocumentTestSupport.h"
#include "app/uMain.h"
#include "app/uQuickInformation.h"
#include "documents/TextCommands.h"
#include "documents/uChild.h"
#include "platform/completion/SrcCompletionMarkup.h"
#include "platform/completion/SrcCompletionProposal.h"
#include "platform/text/ProgramFiles.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/uMainLists.h"
#include "services/uPaths.h"
#include "webtools/ChecksController.h"
#include "webtools/SearchController.h"
#include "webtools/uSearchResult.h"
#include "support/MainWindowFixture.h"

#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

// Sends synthetic mouse and key events to a document's editor views and checks the hint window,
// tool tip, pointer, selection and active document that result. init prepares the shared main
// window in FFixture and answers modal requests with OK, so no dialog can hold up a test; cleanup
// releases it again. The tests open their documents through Open, turn text cells or gutter rows
// into viewport pixels with Cell and Gutter, and pass those points to MoveTo, Click or Mouse.
// Shown and TextPointer then read back what the document made of the event.
class ChildHintsTest : public QObject {
  Q_OBJECT

  TMainWindowFixture FFixture;

  // A shown main window with `text` ("|" marks the caret) open as `name` and active.
  TformChild *Open(TformMain &main, const QString &name, const QString &text) {
    // The size is set before the document opens because the word wrap test depends on it: 400
    // characters cannot fit into 900 pixels, so that line has to wrap.
    main.resize(900, 700);
    return OpenTextWithCaret(main, FFixture.FilePath(name), text);
  }
  // The middle of a text cell, or of the gutter beside `line`.
  static QPoint Cell(TCustomSrcEdit *view, int ch, int line) {
    // The buffer position becomes a display position first, since word wrap can move a line to a
    // later row. The added 2 pixels and half line height put the point inside the cell instead of
    // on its corner.
    return view->RowColumnToPixels(view->BufferToDisplayPos({ch, line})) + QPoint(2, view->LineHeight() / 2);
  }
  // `row` is a display row, not a buffer line, so under word wrap the caller converts with
  // LineToRow first. Subtracting TopLine allows for scrolling: row 2 with TopLine 1 lies one and a
  // half line heights down.
  static QPoint Gutter(TCustomSrcEdit *view, int row) {
    return QPoint(3, (row - view->TopLine()) * view->LineHeight() + view->LineHeight() / 2);
  }
  // Mouse events straight to the viewport: QTest's moves go through the platform's pointer,
  // which sends moves of its own later and none when the pointer stays where it is.
  static void Mouse(TCustomSrcEdit *view, QEvent::Type type, const QPoint &at, Qt::MouseButton button = Qt::NoButton) {
    const QPoint global = view->viewport()->mapToGlobal(at);
    // Qt reports the buttons held after the event, so a release no longer counts its own button,
    // while a press and a double click do. sendEvent delivers at once, which lets the tests check
    // the outcome on the next line.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease || type == QEvent::MouseMove ? Qt::NoButton : button;
    QMouseEvent event(type, at, global, button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &event);
  }
  static void MoveTo(TCustomSrcEdit *view, const QPoint &at) { Mouse(view, QEvent::MouseMove, at); }
  // The pointer the view shows over its text, as the hints leave it.
  static Qt::CursorShape TextPointer(TCustomSrcEdit *view) {
    // The handler gets the shape by reference, so the text beam is the answer whenever it leaves
    // the shape alone. Call MoveTo first, as the hint state it leaves behind decides the result.
    Qt::CursorShape shape = Qt::IBeamCursor;
    view->OnMouseCursor(view, view->CaretXY(), shape);
    return shape;
  }
  static void Click(TCustomSrcEdit *view, const QPoint &at) {
    Mouse(view, QEvent::MouseButtonPress, at, Qt::LeftButton);
    Mouse(view, QEvent::MouseButtonRelease, at, Qt::LeftButton);
  }
  // A closed hint window gives an empty list even if ItemList still holds old rows, so "empty"
  // means "not shown". The markup is stripped here; a test of the markup itself has to read
  // ItemList.
  static QStringList Shown(const TformChild &child) {
    QStringList rows;
    if (child.srcCompleteTemp->Active())
      for (const QString &item : child.srcCompleteTemp->ItemList)
        rows << SrcMarkupPlainText(item);
    return rows;
  }
  static void AddMark(TCustomSrcEdit *view, int line) {
    auto *mark = new TSrcEditMark(view);
    mark->SetLine(line);
    mark->SetImageIndex(10);
    mark->SetVisible(true);
    view->Marks()->Add(mark);
  }

private Q_SLOTS:
  void init() {
    QVERIFY(FFixture.Prepare());
    SetModalAnswerer([](const TModalRequest &) -> std::optional<TModalReply> { return TModalReply{mrOk}; });
  }
  void cleanup() {
    SetCtrlKeyQuery(nullptr);
    FFixture.Release();
  }

  void gutterHintNamesLineAndBookmarks() {
    TformMain &main = FFixture.Main();
    TformChild *child = Open(main, "a.html", "one\ntwo\nthree\nfour");
    QVERIFY(child);
    TCustomSrcEdit *view = child->srcEdit;
    view->SetBookMark(3, 1, 2);
    view->SetBookMark(1, 2, 2);
    MoveTo(view, Gutter(view, 2));
    // The texts end in a blank and a last row of 14 blanks closes the hint; both belong to the
    // exact comparison.
    QCOMPARE(Shown(*child), (QStringList{"Line: 2 ", "Lesezeichen: 1 ", "Lesezeichen: 3 ", QString(14, u' ')}));
    QCOMPARE(child->srcCompleteTemp->Tag, 1);
    QCOMPARE(child->HintLine, 2);
    QCOMPARE(view->Gutter()->Cursor(), Qt::PointingHandCursor);
    MoveTo(view, Gutter(view, 3));
    QVERIFY(Shown(*child).isEmpty());
    QCOMPARE(child->srcCompleteTemp->Tag, 0);
    QCOMPARE(view->Gutter()->Cursor(), Qt::ArrowCursor);
  }

  // The gutter row under the mouse stands for the buffer line it shows.
  void gutterHintUnderWordWrapNamesBufferLine() {
    TformMain &main = FFixture.Main();
    TformChild *child = Open(main, "a.txt", QString(400, u'x') + "\nsecond\nthird");
    QVERIFY(child);
    TCustomSrcEdit *view = child->srcEdit;
    view->SetWordWrap(true);
    QCoreApplication::processEvents();
    const int row = view->LineToRow(3);
    QVERIFY2(row > 3, "the first line must wrap");
    view->SetBookMark(5, 1, 3);
    MoveTo(view, Gutter(view, row));
    QCOMPARE(Shown(*child).value(0), QString("Line: 3 "));
    QCOMPARE(Shown(*child).value(1), QString("Lesezeichen: 5 "));
  }

  // The messages of the marks' source for the line, as they stand ("<" and "\" included).
  void gutterHintShowsSourceMessagesLiterally_data() {
    // `source` is the number handed to ShowRulerSource, `row` the one hint row expected between
    // the line number and the closing blanks. For the same list entry the css source shows the
    // second column only, the html and php sources the second and third.
    QTest::addColumn<int>("source");
    QTest::addColumn<QString>("row");
    QTest::newRow("html check") << 1 << "Warnung: <p> in C:\\site\\a.html nicht geschlossen ";
    QTest::newRow("php check") << 3 << "Warnung: <p> in C:\\site\\a.html nicht geschlossen ";
    QTest::newRow("css check") << 4 << "Warnung ";
    QTest::newRow("search results") << 2 << "two <\\b>  three ";
  }
  void gutterHintShowsSourceMessagesLiterally() {
    QFETCH(int, source);
    QFETCH(QString, row);
    TformMain &main = FFixture.Main();
    TformChild *child = Open(main, "a.html", "one\ntwo <\\b>\nthree");
    QVERIFY(child);
    main.Checks().MakePage();
    for (QTreeWidget *list : {main.Checks().listViewHTML, main.Checks().listViewPHP, main.Checks().listViewCSS}) {
      list->clear();
      new QTreeWidgetItem(list, {"3", "Anderes", "nicht diese Zeile"});
      new QTreeWidgetItem(list, {"2", "Warnung", "<p> in C:\\site\\a.html nicht geschlossen"});
    }
    main.Search().searchResults->Clear();
    const int file = main.Search().searchResults->AddFile(child->FileName());
    const QString text = child->srcEdit->Lines()->Text();
    TSearchResult hit;
    hit.Line = 2;
    hit.Column = 5;
    // The offset counts from 0 over the whole text and is searched for, so it fits whatever line
    // ends the editor returns; Column counts from 1. With one character per line end the offset is
    // 8: four for "one" and its end, four for "two ".
    hit.Offset = int(text.indexOf("<\\b>"));
    hit.Length = 4;
    hit.FoundText = "<\\b>";
    main.Search().searchResults->AddResult(file, hit, SearchContext(text, hit.Offset, hit.Length));
    child->ShowRulerSource(source);
    // The mouse goes over the second view here, while the hint is still read from the document's
    // one srcCompleteTemp.
    TCustomSrcEdit *view = child->srcEditExtra;
    child->SetExtraViewShown(true);
    QCoreApplication::processEvents();
    MoveTo(view, Gutter(view, 2));
    QCOMPARE(Shown(*child), (QStringList{"Line: 2 ", row, QString(14, u' ')}));
    // Shown would hide this: in the raw item the hit is set in bold and its backslash is doubled,
    // so that the markup does not take "\b" for a command of its own.
    if (source == 2)
      QVERIFY(child->srcCompleteTemp->ItemList[1].contains("\\style{+B}<\\\\b>\\style{-B}"));
  }

  // Resting on a colour code shows its swatch; another code replaces it, plain text hides it.
  void colourCodeShowsSwatch() {
    TformMain &main = FFixture.Main();
    TformChild *child = Open(main, "a.css", "a { color: #fff; background: #102030; }");
    QVERIFY(child);
    TCustomSrcEdit *view = child->srcEdit;
    // Column 14 is the middle of "#fff", which starts at column 12. The hint must find the start
    // of the code, hence HintPosition 12, and widen the short form to "#ffffff".
    MoveTo(view, Cell(view, 14, 1));
    QCOMPARE(Shown(*child).value(0), QString("   #ffffff"));
    QCOMPARE(child->srcCompleteTemp->ClBackground, TColor(0xFFFFFF));
    QCOMPARE(child->HintPosition, TBufferCoord(12, 1));
    QCOMPARE(view->toolTip(), QString("STRG+Linke Maustaste um den Farb-Dialog zu öffnen"));
    QCOMPARE(TextPointer(view), Qt::WhatsThisCursor);
    MoveTo(view, Cell(view, 33, 1));
    QCOMPARE(Shown(*child).value(0), QString("   #102030"));
    // TColor keeps red in the lowest byte, so #102030 becomes 0x302010. White reads the same both
    // ways; this second code is the one that proves the order.
    QCOMPARE(child->srcCompleteTemp->ClBackground, TColor(0x302010));
    MoveTo(view, Cell(view, 3, 1));
    QVERIFY(Shown(*child).isEmpty());
    QCOMPARE(view->toolTip(), QString());
    QCOMPARE(TextPointer(view), Qt::IBeamCursor);
    // Leaving the view takes the swatch along.
    MoveTo(view, Cell(view, 14, 1));
    QVERIFY(!Shown(*child).isEmpty());
    // No real pointer ever enters the view, so the leave event has to be sent by hand.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(view->viewport(), &leave);
    QVERIFY(Shown(*child).isEmpty());
  }

  void fileReferenceAndPhpNameTellTheCtrlClick_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("hint");
    // Column 12 is the "h" inside "b.html". The test writes no such file, so the hint has to come
    // from the text alone.
    QTest::newRow("file reference") << "a.html" << "<a href=\"b.html\">b</a>" << 12
                                    << "STRG+Linke Maustaste um die Datei zu öffnen";
    // Column 9 is the "a" of "$name"; the "|" behind it is only the caret mark.
    QTest::newRow("php name") << "a.php" << "<?php $na|me = 1; ?>" << 9
                              << "STRG+Linke Maustaste drücken um zur Deklaration zu gehen";
    QTest::newRow("plain text") << "a.html" << "<p>plain text</p>" << 6 << "";
  }
  void fileReferenceAndPhpNameTellTheCtrlClick() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(int, column);
    QFETCH(QString, hint);
    TformMain &main = FFixture.Main();
    TformChild *child = Open(main, name, text);
    QVERIFY(child);
    TCustomSrcEdit *view = child->srcEdit;
    MoveTo(view, Cell(view, column, 1));
    QCOMPARE(view->toolTip(), hint);
    // Tag is 1 for a hint that appears as a tool tip too, and 0 when there is nothing to tell.
    QCOMPARE(child->srcCompleteTemp->Tag, hint.isEmpty() ? 0 : 1);
    QCOMPARE(TextPointer(view), hint.isEmpty() ? Qt::IBeamCursor : Qt::WhatsThisCursor);
  }

  // Hiding a hint leaves the view's own hint: the number of selected lines.
  void hiddenHintShowsSelectedLines() {
    TformMain &main = FFixture.Main();
    TformChild *child = Open(main, "a.css", "a { color: #fff; }\nb {}\nc {}");
    QVERIFY(child);
    TCustomSrcEdit *view = child->srcEdit;
    MoveTo(view, Cell(view, 14, 1));
    QVERIFY(!Shown(*child).isEmpty());
    view->SetBlockBegin({1, 2});
    view->SetBlockEnd({2, 3});
    MoveTo(view, Cell(view, 2, 2));
    QCOMPARE(view->toolTip(), QString("Markierte Zeilen: 2"));
  }

  void doubleClickInGutterSelectsLine() {
    TformMain &main = FFixture.Main();
    TformChild *child = Open(main, "a.txt", "one\n  second line\nthree");
    QVERIFY(child);
    TCustomSrcEdit *view = child->srcEdit;
    // Qt sends a double click as press, release, double click, release. The double click event
    // takes the place of the second press, so the full order is played here.
    Click(view, Gutter(view, 2));
    Mouse(view, QEvent::MouseButtonDblClick, Gutter(view, 2), Qt::LeftButton);
    Mouse(view, QEvent::MouseButtonRelease, Gutter(view, 2), Qt::LeftButton);
    // The selection includes the leading blanks and stops before the line end.
    QCOMPARE(view->SelText(), QString("  second line"));
  }

  // A left click right behind "(" opens the parameter hint; the next left press closes it.
  void clickBehindParenthesisOpensParameterHint() {
    TformMain &main = FFixture.Main();
    TformChild *child = Open(main, "a.php", "<?php strlen($a); ?>");
    QVERIFY(child);
    TCustomSrcEdit *view = child->srcEdit;
    QVERIFY(child->srcCompleteParams->EditorsCount() > 0);
    // Column 5 lies inside "<?php", so this click must open nothing. Events are processed before
    // the check because the hint may come up only after the click has returned.
    Click(view, Cell(view, 5, 1));
    QCoreApplication::processEvents();
    QVERIFY(!child->srcCompleteParams->Active());
    // "(" is column 13. Cell adds 2 pixels to the left edge of column 14 and 3 are taken off, so
    // the click lands one pixel inside "(" and the caret goes to its right side, column 14.
    Click(view, Cell(view, 14, 1) - QPoint(3, 0));
    QCOMPARE(view->CaretX(), 14);
    QTRY_VERIFY(child->srcCompleteParams->Active());
    // The press alone has to close the hint, so the check stands before the release, which then
    // ends the click.
    Mouse(view, QEvent::MouseButtonPress, Cell(view, 3, 1), Qt::LeftButton);
    QVERIFY(!child->srcCompleteParams->Active());
    Mouse(view, QEvent::MouseButtonRelease, Cell(view, 3, 1), Qt::LeftButton);
  }

  // One Ctrl+Tab typed in a document's view steps exactly one document on.
  void ctrlTabInDocumentSwitchesOneDocument() {
    TformMain &main = FFixture.Main();
    QVERIFY(Open(main, "a.html", "a"));
    QVERIFY(Open(main, "b.html", "b"));
    QVERIFY(Open(main, "c.html", "c"));
    TformChild *first = qobject_cast<TformChild *>(main.DocumentWindow(FFixture.FilePath("a.html"))->widget());
    QVERIFY(first);
    // The last document opened is "c.html", so "a.html" is made active first. One step then ends
    // at "b.html"; a key handled by both the view and the main window would end at "c.html".
    main.ActivateDocumentWindow(main.DocumentWindow(FFixture.FilePath("a.html")));
    QCoreApplication::processEvents();
    first->srcEdit->setFocus();
    QTest::keyClick(first->srcEdit, Qt::Key_Tab, Qt::ControlModifier);
    QCoreApplication::processEvents();
    QCOMPARE(main.Host().ActiveDocument()->DocumentFileName(), FFixture.FilePath("b.html"));
    // The key must not reach the text as a typed tab either.
    QCOMPARE(first->srcEdit->Lines()->Text(), QString("a"));
  }
};

QTEST_MAIN(ChildHintsTest)
#include "ChildHints_test.moc"
