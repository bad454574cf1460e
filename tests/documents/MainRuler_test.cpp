// Tests of the rulers in the main window: check lists and search hits as ruler marks and gutter marks, and the ruler menu.
#include "DocumentTestSupport.h"

#include "app/uMain.h"
#include "documents/RulerController.h"
#include "documents/uChild.h"
#include "platform/highlighters/SrcWebEngine.h"
#include "platform/highlighters/SrcWebHighlighter.h"
#include "platform/shell/ImageLists.h"
#include "platform/text/ProgramFiles.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/uMainLists.h"
#include "services/uPaths.h"
#include "webtools/ChecksController.h"
#include "webtools/SearchController.h"
#include "webtools/uSearchMarks.h"
#include "webtools/uSearchResult.h"
#include "support/MainWindowFixture.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

// Joins the lines with a bare line feed and puts no break after the last one, so `Lines(20)` is a
// document of exactly 20 lines in which the number in the text is the line number counted from 1.
QByteArray Lines(int count) {
  QStringList lines;
  for (int n = 1; n <= count; ++n)
    lines << QStringLiteral("line %1").arg(n);
  return lines.join(QLatin1Char('\n')).toUtf8();
}

// The lines of a view's marks that are not bookmarks, each checked to be a visible picture of `image`.
QList<int> MarkedLines(TCustomSrcEdit *view, int image) {
  // Duplicates stay in the list and the order of the marks does not count: a line that was marked
  // twice comes out as two equal numbers and fails the comparison.
  QList<int> lines;
  for (int i = 0; i < view->Marks()->Count(); ++i) {
    const TSrcEditMark *mark = view->Marks()->Items(i);
    if (mark->IsBookmark())
      continue;
    // A mark with the wrong picture ends the search with {-1}. No line has that number, so the
    // caller's comparison fails and shows that a mark was wrong, not missing.
    if (mark->ImageIndex() != image || mark->InternalImage() || !mark->Visible())
      return {-1};
    lines << mark->Line();
  }
  // Sorted because the tests compare with ascending lists, whatever order the marks were added in.
  std::sort(lines.begin(), lines.end());
  return lines;
}

// The first row of line `line` (from 1) in a ruler of the whole document.
int RowOfLine(const TformChild &child, const TRulerPaintBox *box, int line) {
  // The ruler function takes lines counted from 0, hence `line - 1` and the range 0 to count - 1.
  // The scale is rows per line and has to be a float: 400 rows for 20 lines give 20, but 500 rows
  // for 1000 lines give 0.5, which whole numbers would cut to 0.
  const int count = child.srcEdit->Lines()->Count();
  return RulerRowsOfLine(line - 1, {0, count - 1, float(box->height()) / float(count)}).Top;
}

QString HoverHint(TRulerPaintBox *box, QPoint point) {
  // A move without a pressed button, handed over with `sendEvent`. The box handles it before the
  // call returns, so the hint read next belongs to this point.
  QMouseEvent move(QEvent::MouseMove, point, box->mapToGlobal(point), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(box, &move);
  return box->Hint();
}

// Reads the ruler's own picture and not a grab of the widget, so the test does not depend on the
// widget having been painted. `rgb()` sets alpha to opaque on both sides, which leaves red, green
// and blue to decide.
bool PixelIs(const TformChild &child, int ruler, QPoint point, TColor color) {
  return QColor(child.RulerImage(ruler).Image().pixel(point)).rgb() == ColorToQColor(color).rgb();
}

}  // namespace

// Each test gets a main window prepared in `init` and released in `cleanup`. Most of them open a
// text of numbered lines, write rows into a check list by hand, call `ShowRulerSource` and then
// look at three results: the gutter marks, the colour of a ruler pixel and the hover hint. Filling
// the list by hand keeps the expected lines independent of the checkers;
// `checkRunShowsItsMessagesInTheRuler` is the one that runs a real check.
class MainRulerTest : public QObject {
  Q_OBJECT

  TMainWindowFixture FFixture;

  // The window is shown before the file is opened and the pending events run afterwards, so that
  // the layout has been done when a test sets or reads heights. The callers test the pointer
  // themselves, because QVERIFY can stand only in a function without a return value.
  TformChild *Open(TformMain &main, const QString &name, const QByteArray &text) {
    main.show();
    TformChild *child = OpenWrittenFile(main, FFixture.FilePath(name), text);
    QCoreApplication::processEvents();
    return child;
  }

private Q_SLOTS:
  void init() {
    QVERIFY(FFixture.Prepare());
    // The CSS check knows properties from the web highlighter's word lists.
    TSrcWebEngine::SetDataFolder(ProgramDir() + QStringLiteral("originals/data/"));
    // Answers each modal request with OK at once, since nobody is there to close a dialog during
    // the run.
    SetModalAnswerer([](const TModalRequest &) -> std::optional<TModalReply> { return TModalReply{mrOk}; });
  }
  void cleanup() {
    SetModalAnswerer(nullptr);
    FFixture.Release();
  }

  void checkListMarksEachLineOnceAndNamesItsMessages_data();
  void checkListMarksEachLineOnceAndNamesItsMessages();
  void sharedRowNamesTheMessagesOfEveryLineOnIt();
  void checkRunShowsItsMessagesInTheRuler();
  void searchHitsShowUntilTheResultsAreCleared();
  void anotherDocumentsCheckLeavesTheMarks();
  void rulerMenuSwitchesBetweenWholeDocumentAndSelection();
};

void MainRulerTest::checkListMarksEachLineOnceAndNamesItsMessages_data() {
  QTest::addColumn<int>("source");
  QTest::addColumn<QString>("list");
  QTest::addColumn<QList<QStringList>>("rows");
  QTest::addColumn<QList<int>>("marked");
  QTest::addColumn<int>("hoverLine");
  QTest::addColumn<QString>("hint");
  QTest::newRow("css, one line twice apart")
      << int(rsCssCheck) << "listViewCSS"
      << QList<QStringList>{{"3", "CSS: Invalid value \"x\""}, {"7", "CSS: Invalid token \"<\""},
                            {"3", "CSS: Invalid property \"y\""}, {"0", "Fehler: 3"}}
      << QList<int>{3, 7} << 3 << "Zeile: 3 \r\nCSS: Invalid value \"x\" \r\nCSS: Invalid property \"y\" ";
  // Here the rows have three columns, and the hint joins the second and third with a colon. Angle
  // brackets, "&" and the backslash must reach the hint unchanged.
  QTest::newRow("html, markup and backslash in the message")
      << int(rsHtmlCheck) << "listViewHTML"
      << QList<QStringList>{{"0", "Zusammenfassung", "Fehler: 0  Warnungen: 1"},
                            {"5", "Warning", "<img> lacks \"alt\" & \\ path"}}
      << QList<int>{5} << 5 << "Zeile: 5 \r\nWarning: <img> lacks \"alt\" & \\ path ";
  QTest::newRow("php, line past the end")
      << int(rsPhpCheck) << "listViewPHP"
      << QList<QStringList>{{"2", "Parse error", "syntax error"}, {"99", "Parse error", "unexpected end"}}
      << QList<int>{2} << 2 << "Zeile: 2 \r\nParse error: syntax error ";
}

void MainRulerTest::checkListMarksEachLineOnceAndNamesItsMessages() {
  QFETCH(int, source);
  QFETCH(QString, list);
  QFETCH(QList<QStringList>, rows);
  QFETCH(QList<int>, marked);
  QFETCH(int, hoverLine);
  QFETCH(QString, hint);
  TformMain &main = FFixture.Main();
  TformChild *child = Open(main, "page.txt", Lines(20));
  QVERIFY(child);
  // The page with the check lists has to exist before `findChild` looks for one of them by its
  // object name below.
  main.Checks().MakePage();
  // Both rulers 400 rows high: 20 rows a line.
  main.mdiArea->activeSubWindow()->resize(600, 1100);
  child->paintBox->setFixedHeight(400);
  child->paintBoxExtra->setFixedHeight(400);
  child->SetExtraViewShown(true);
  QCoreApplication::processEvents();
  // The rows computed later rest on this height. If the layout did not give it, the test stops
  // here and not at a puzzling pixel.
  QCOMPARE(child->paintBoxExtra->height(), 400);
  child->srcEdit->SetBookMark(1, 1, 3);
  child->srcEditExtra->SetBookMark(1, 1, 3);
  auto *messages = main.findChild<QTreeWidget *>(list);
  messages->clear();
  for (const QStringList &row : rows)
    messages->addTopLevelItem(new QTreeWidgetItem(row));
  child->ShowRulerSource(source);
  QCoreApplication::processEvents();
  // The casts give both pointers one type, which the initializer list of the loop needs.
  for (TCustomSrcEdit *view : {static_cast<TCustomSrcEdit *>(child->srcEdit), static_cast<TCustomSrcEdit *>(child->srcEditExtra)}) {
    QCOMPARE(MarkedLines(view, SrcEditImage::CheckMessage), marked);
    QVERIFY(view->IsBookmark(1));
  }
  // Both rulers show the messages in red and name them, the second as the first.
  for (int ruler : {0, 1}) {
    TRulerPaintBox *box = ruler ? child->paintBoxExtra : child->paintBox;
    // x = 17 lies inside the coloured part of the ruler; y is the first row of the line. The same
    // point serves the picture and the mouse move.
    const QPoint point(17, RowOfLine(*child, box, hoverLine));
    QVERIFY(PixelIs(*child, ruler, point, clRed));
    QCOMPARE(HoverHint(box, point), hint);
    QCOMPARE(box->cursor().shape(), Qt::PointingHandCursor);
  }
}

// With 1000 lines on 500 rows each line has half a row, so two lines fall on one row. The hint of
// a row must then collect the messages of both.
void MainRulerTest::sharedRowNamesTheMessagesOfEveryLineOnIt() {
  TformMain &main = FFixture.Main();
  TformChild *child = Open(main, "long.css", Lines(1000));
  QVERIFY(child);
  main.mdiArea->activeSubWindow()->resize(600, 700);
  child->paintBox->setFixedHeight(500);
  main.Checks().MakePage();
  main.Checks().listViewCSS->clear();
  main.Checks().listViewCSS->addTopLevelItem(new QTreeWidgetItem(QStringList{"2", "CSS: Invalid token \"a\""}));
  main.Checks().listViewCSS->addTopLevelItem(new QTreeWidgetItem(QStringList{"5", "CSS: Invalid token \"b\""}));
  child->ShowRulerSource(rsCssCheck);
  QCoreApplication::processEvents();
  QCOMPARE(child->paintBox->height(), 500);
  // Lines 1 and 2 share row 0; the row names line 1 and the message of line 2.
  QVERIFY(PixelIs(*child, 0, {17, 0}, clRed));
  QCOMPARE(HoverHint(child->paintBox, {17, 0}), QStringLiteral("Zeile: 1 \r\nCSS: Invalid token \"a\" "));
  QCOMPARE(HoverHint(child->paintBox, {17, 2}), QStringLiteral("Zeile: 5 \r\nCSS: Invalid token \"b\" "));
}

void MainRulerTest::checkRunShowsItsMessagesInTheRuler() {
  TformMain &main = FFixture.Main();
  TformChild *child = Open(main, "style.css", "p {\r\n  colr: red;\r\n}\r\nb { color: red; }\r\n");
  QVERIFY(child);
  // Both views get the CSS highlighter explicitly, before the check is started.
  child->srcEdit->SetHighlighter(main.srcCss.get());
  child->srcEditExtra->SetHighlighter(main.srcCss.get());
  main.actionCSSCheck->trigger();
  QCOMPARE(child->RulerSource, int(rsCssCheck));
  QCOMPARE(child->MarkSource, int(rsCssCheck));
  QList<int> lines;
  // The expected lines come from the list that the check filled, so the test does not fix how many
  // messages there are. `toInt` gives 0 for text that is no number, so such rows and summaries
  // drop out, and a line with several messages counts once.
  for (int i = 0; i < main.Checks().listViewCSS->topLevelItemCount(); ++i)
    if (const int line = main.Checks().listViewCSS->topLevelItem(i)->text(0).toInt(); line > 0 && !lines.contains(line))
      lines << line;
  std::sort(lines.begin(), lines.end());
  // Without this check an empty list would match an editor without marks and the test would pass
  // for nothing.
  QVERIFY(!lines.isEmpty());
  QCOMPARE(MarkedLines(child->srcEdit, SrcEditImage::CheckMessage), lines);
}

void MainRulerTest::searchHitsShowUntilTheResultsAreCleared() {
  TformMain &main = FFixture.Main();
  TformChild *child = Open(main, "hits.txt", Lines(20));
  QVERIFY(child);
  QVERIFY(SearchMarksTarget());
  const int file = main.Search().searchResults->AddFile(child->FileName());
  // The blanks around the hit are there on purpose: the hint below shows "needle" without the
  // leading ones.
  main.Search().searchResults->AddResult(file, {4, 1, 0, 6, QStringLiteral("  needle ")}, QStringLiteral("needle"));
  main.Search().searchResults->AddResult(file, {9, 1, 0, 6, QStringLiteral("<needle>")}, QStringLiteral("needle"));
  SearchMarksTarget()->ShowSearchHitLines(*child, {4, 9});
  QCoreApplication::processEvents();
  QCOMPARE(child->RulerSource, int(rsSearch));
  QCOMPARE(MarkedLines(child->srcEditExtra, SrcEditImage::SearchHit), (QList<int>{4, 9}));
  const QPoint point(17, RowOfLine(*child, child->paintBox, 4));
  QVERIFY(PixelIs(*child, 0, point, clBlue));
  QCOMPARE(HoverHint(child->paintBox, point), QStringLiteral("Zeile: 4 \r\nneedle "));

  // Clearing the results must take away the marks and also repaint the ruler: the pixel that was
  // blue has to show the plain button colour again.
  main.Search().DoSearchResultsClear();
  QCoreApplication::processEvents();
  QCOMPARE(MarkedLines(child->srcEdit, SrcEditImage::SearchHit), QList<int>());
  QVERIFY(PixelIs(*child, 0, point, clBtnFace));
}

// All documents share one CSS list. The second check replaces its rows, yet the first document
// must keep showing what its own check found.
void MainRulerTest::anotherDocumentsCheckLeavesTheMarks() {
  TformMain &main = FFixture.Main();
  TformChild *first = Open(main, "first.css", Lines(20));
  QVERIFY(first);
  main.Checks().MakePage();
  main.Checks().listViewCSS->clear();
  main.Checks().listViewCSS->addTopLevelItem(new QTreeWidgetItem(QStringList{"6", "CSS: Invalid token \"x\""}));
  first->ShowRulerSource(rsCssCheck);
  TformChild *second = Open(main, "second.css", Lines(20));
  QVERIFY(second && second != first);
  main.Checks().listViewCSS->clear();
  main.Checks().listViewCSS->addTopLevelItem(new QTreeWidgetItem(QStringList{"12", "CSS: Invalid token \"y\""}));
  second->ShowRulerSource(rsCssCheck);
  // Forces the first ruler to be painted again while the list already holds the second document's
  // message. If painting read the list anew, row 12 would turn red and row 6 would lose its
  // colour.
  first->PaintRulers();
  QCoreApplication::processEvents();
  QVERIFY(PixelIs(*first, 0, {17, RowOfLine(*first, first->paintBox, 6)}, clRed));
  QVERIFY(PixelIs(*first, 0, {17, RowOfLine(*first, first->paintBox, 12)}, clBtnFace));
  QCOMPARE(MarkedLines(first->srcEdit, SrcEditImage::CheckMessage), QList<int>{6});
}

void MainRulerTest::rulerMenuSwitchesBetweenWholeDocumentAndSelection() {
  TformMain &main = FFixture.Main();
  TformChild *child = Open(main, "range.txt", Lines(50));
  QVERIFY(child);
  QCOMPARE(main.Host().RulerPopupMenu(), main.Ruler().popupPaintBox);
  QVERIFY(main.Ruler().popupPaintBoxRefresh->isEnabled());
  // Emits the signal by hand, so the commands are updated as on opening the menu but no menu
  // appears on the screen.
  const auto popup = [&main] { Q_EMIT main.Ruler().popupPaintBox->aboutToShow(); };
  // The ruler's own context menu is the main window's ruler menu.
  QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(5, 5), child->paintBoxExtra->mapToGlobal(QPoint(5, 5)));
  QCoreApplication::sendEvent(child->paintBoxExtra, &request);
  QVERIFY(main.Ruler().popupPaintBox->isVisible());
  main.Ruler().popupPaintBox->hide();
  // The whole document is already shown and nothing is selected, so neither command would change
  // anything.
  QVERIFY(!main.Ruler().popupPaintBoxAll->isEnabled());
  QVERIFY(!main.Ruler().popupPaintBoxSelected->isEnabled());

  // A selection inside one line offers the range but keeps the whole document.
  TCustomSrcEdit *view = child->GetActiveEditor();
  view->SetBlockBegin({2, 7});
  view->SetBlockEnd({5, 7});
  popup();
  QVERIFY(main.Ruler().popupPaintBoxSelected->isEnabled());
  main.Ruler().popupPaintBoxSelected->trigger();
  QVERIFY(child->RulerWholeDocument);
  // `isVisibleTo` asks for the label's own state relative to the document window, so the answer
  // does not depend on whether that window is on the screen.
  QVERIFY(!child->labelPaintBoxTop->isVisibleTo(child));

  view->SetBlockBegin({1, 10});
  view->SetBlockEnd({4, 30});
  main.Ruler().popupPaintBoxSelected->trigger();
  QVERIFY(!child->RulerWholeDocument);
  QCOMPARE(child->labelPaintBoxTop->text(), QStringLiteral("10"));
  QCOMPARE(child->labelPaintBoxExtraBottom->text(), QStringLiteral("30"));
  QVERIFY(child->labelPaintBoxBottom->isVisibleTo(child));
  // The states of the menu are checked after another update: with the range shown, the way back is
  // offered and the range itself is ticked but disabled.
  popup();
  QVERIFY(main.Ruler().popupPaintBoxAll->isEnabled());
  QVERIFY(!main.Ruler().popupPaintBoxSelected->isEnabled());
  QVERIFY(main.Ruler().popupPaintBoxSelected->isChecked() && !main.Ruler().popupPaintBoxAll->isChecked());
  main.Ruler().popupPaintBoxAll->trigger();
  QVERIFY(child->RulerWholeDocument);
  QVERIFY(!child->labelPaintBoxBottom->isVisibleTo(child));
}

QTEST_MAIN(MainRulerTest)
#include "MainRuler_test.moc"
