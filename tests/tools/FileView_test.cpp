// Tests of the comparison frame, the comparison window and the report.
#include "services/hvMultiLanguageSync.h"
#include "platform/ini/MemIniFile.h"
#include "platform/text/ProgramFiles.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "tools/CodeEditor.h"
#include "platform/shell/ImageLists.h"
#include "tools/uDiff.h"
#include "tools/uDiffReport.h"
#include "tools/uFileView.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QToolButton>
#include <QtTest>

namespace {

// HV_TEST_FIXTURES is a string literal set by the build; the final slash lets the tests append
// bare file names.
const QString kFixtures = QStringLiteral(HV_TEST_FIXTURES "/diff/");

void SetFileTime(const QString &path, const QDateTime &time) {
  QFile file(path);
  // Setting the time needs an open file, and ReadWrite keeps the content that WriteOnly would cut
  // to nothing.
  QVERIFY(file.open(QIODevice::ReadWrite));
  QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
}

// Waits for ComparisonFinished and returns its bool argument. A frame that is not comparing has no
// signal to wait for, so its state is returned at once. Ten seconds without a signal count as
// failure.
bool WaitCompared(TFilesFrame &frame) {
  if (!frame.Comparing())
    return frame.IsCompared();
  QSignalSpy spy(&frame, &TFilesFrame::ComparisonFinished);
  return spy.wait(10000) && spy.first().first().toBool();
}

// Gives one letter for each row: a dot for unchanged, A, D and M for added, deleted and modified,
// ? for another colour. Joined, an unchanged, a modified and an added row read .MA.
QStringList Colours(const TCodeEdit *pane) {
  QStringList out;
  for (int i = 0; i < pane->Lines().Count(); ++i) {
    const TColor c = pane->Lines().GetLineObj(i).LineColor;
    out << (c == clWindow                      ? "."
            : c == TFilesFrame::AddedColor    ? "A"
            : c == TFilesFrame::DeletedColor  ? "D"
            : c == TFilesFrame::ModifiedColor ? "M"
                                              : "?");
  }
  return out;
}

// After a comparison LineTag holds the line number in the file from 1, or 0 for a filler row
// opposite a line that the other side alone has.
QList<int> Tags(const TCodeEdit *pane) {
  QList<int> out;
  for (int i = 0; i < pane->Lines().Count(); ++i)
    out << pane->Lines().GetLineObj(i).LineTag;
  return out;
}

QColor RowPixel(TCodeEdit *pane, int row) {
  const QImage image = pane->viewport()->grab().toImage();
  // The point lies 3 pixels from the right edge, clear of short text, and at half the row's
  // height. Rows count from the topmost visible one, so the pane must be unscrolled if they are to
  // match line indexes.
  return image.pixelColor(image.width() - 3, TCodeEdit::TopMargin + row * pane->LineHeight() +
                                                 pane->LineHeight() / 2);
}

// A widget has the keyboard focus only in an active window, and activation may need the event
// loop, so the helper waits until the focus has arrived.
void Focus(QWidget &window, TCodeEdit *pane) {
  window.show();
  window.activateWindow();
  QApplication::setActiveWindow(&window);
  pane->setFocus();
  QTRY_VERIFY(pane->hasFocus());
}

}  // namespace

// The slots cover the comparison frame alone, the window around it and the report dialog. A
// comparing test loads two texts, waits with WaitCompared for the background run and then reads
// rows, colours and tags back from the panes. Where code asks for a file or shows a message, the
// function given to SetModalAnswerer replies in place of the user.
class FileViewTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init();
  void comparisonAlignsAndColours_data();
  void comparisonAlignsAndColours();
  void loadingOneSideDoesNotCompare();
  void loadDecodesFileEncodings_data();
  void loadDecodesFileEncodings();
  void dateSeparatorDependsOnSource();
  void reportOfFixturePair();
  void reportOfIdenticalTextsIsOnlyTheHead();
  void panesRenderTheirColours();
  void nextAndPreviousReachEachDifference();
  void scrollingOnePaneScrollsTheOther();
  void copyBlockPutsItOnTheClipboard();
  void closingWhileComparingIsSafe();
  void deletingWithAFocusedPaneIsSafe();
  void windowGeometryUsesDiffSection();
  void windowAndBarShowTheirImages();
  void openCommandKeepsOneWindow();
  void windowsAreTranslated();
  void openButtonLoadsAndCompares();
  void wholeOpenButtonOpensTheFile_data();
  void wholeOpenButtonOpensTheFile();
  void openMenuListsOpenDocuments();
  void reportWindowCopiesAndSaves();
  void failedReportSaveIsReported();
  void droppedFileLoadsIntoThatSide();
};

// Runs before each test. The German locale settles the date format of captions and reports.
// Dropping the answerer matters because such a function may refer to locals of a slot that has
// ended.
void FileViewTest::init() {
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  SetModalAnswerer(nullptr);
}

// Rows are aligned, so both panes get the same colours while their tags differ. For a c against a
// b c, pane A gets a filler at row 1 and has the tags 1, 0, 2, while B counts 1, 2, 3.
void FileViewTest::comparisonAlignsAndColours_data() {
  QTest::addColumn<QString>("a");
  QTest::addColumn<QString>("b");
  QTest::addColumn<QString>("colours");
  QTest::addColumn<QList<int>>("tagsA");
  QTest::addColumn<QList<int>>("tagsB");
  QTest::newRow("identical") << "x\ny" << "x\ny" << ".." << QList<int>{1, 2} << QList<int>{1, 2};
  QTest::newRow("modified middle") << "a\nb\nc" << "a\nx\nc" << ".M." << QList<int>{1, 2, 3}
                                   << QList<int>{1, 2, 3};
  QTest::newRow("added") << "a\nc" << "a\nb\nc" << ".A." << QList<int>{1, 0, 2}
                         << QList<int>{1, 2, 3};
  QTest::newRow("deleted") << "a\nb\nc" << "a\nc" << ".D." << QList<int>{1, 2, 3}
                           << QList<int>{1, 0, 2};
  QTest::newRow("blanks tabs case") << "If (A)\n\tx" << "if(a)\nX" << ".."
                                    << QList<int>{1, 2} << QList<int>{1, 2};
  // Lines p and q pair with r and s as modified; t has no partner, so A ends in a filler with tag
  // 0.
  QTest::newRow("modify then add") << "p\nq" << "r\ns\nt" << "MMA" << QList<int>{1, 2, 0}
                                   << QList<int>{1, 2, 3};
  QTest::newRow("modify then delete") << "p\nq\nr" << "s\nt" << "MMD" << QList<int>{1, 2, 3}
                                      << QList<int>{1, 2, 0};
}

void FileViewTest::comparisonAlignsAndColours() {
  QFETCH(QString, a);
  QFETCH(QString, b);
  QFETCH(QString, colours);
  QFETCH(QList<int>, tagsA);
  QFETCH(QList<int>, tagsB);
  TFilesFrame frame;
  frame.LoadText(a, "a.txt", true);
  frame.LoadText(b, "b.txt", false);
  frame.Compare();
  QVERIFY(WaitCompared(frame));
  QCOMPARE(Colours(frame.PaneA).join(""), colours);
  QCOMPARE(Colours(frame.PaneB).join(""), colours);
  QCOMPARE(Tags(frame.PaneA), tagsA);
  QCOMPARE(Tags(frame.PaneB), tagsB);
  // Automatic numbering would count the filler rows too, so it is off and the tags carry the
  // numbers.
  QVERIFY(!frame.PaneA->AutoLineNum());
  QVERIFY(frame.SyncScrollOn());
  // Colouring and aligning the rows must not mark them as edited.
  for (int i = 0; i < frame.PaneA->Lines().Count(); ++i)
    QVERIFY(!frame.PaneA->Lines().GetLineObj(i).Changed);
}

void FileViewTest::loadingOneSideDoesNotCompare() {
  TFilesFrame frame;
  frame.LoadFile(kFixtures + "a.txt", true);
  // With one side not loaded, Compare starts nothing and the automatic line numbers stay on.
  frame.Compare();
  QVERIFY(!frame.Comparing());
  QVERIFY(!frame.IsCompared());
  QVERIFY(frame.PaneA->AutoLineNum());
  QCOMPARE(frame.PaneA->Lines().Count(), 10);
  QCOMPARE(frame.PaneB->Lines().Count(), 0);
  frame.LoadFile(kFixtures + "missing.txt", false);  // ignored without a message
  QCOMPARE(frame.FileNameB, QString());
}

// The first five rows hold the same two lines in different encodings and with different breaks, so
// one expected list serves them. A break at the end of the file adds no empty line.
void FileViewTest::loadDecodesFileEncodings_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QStringList>("lines");
  const QStringList umlauts{QString::fromUtf8("grüß"), "zwei"};
  QTest::newRow("utf-8") << QByteArray("gr\xC3\xBC\xC3\x9F\r\nzwei\r\n") << umlauts;
  QTest::newRow("utf-8 with mark") << QByteArray("\xEF\xBB\xBFgr\xC3\xBC\xC3\x9F\nzwei") << umlauts;
  // FC and DF do not form valid UTF-8, which sets this row apart from the UTF-8 text without a
  // mark.
  QTest::newRow("windows-1252") << QByteArray("gr\xFC\xDF\rzwei\r") << umlauts;
  // The length is given because the bytes contain NULs: 2 for the mark, 10 for grüß and its break,
  // 8 for zwei.
  QTest::newRow("utf-16 le") << QByteArray("\xFF\xFEg\0r\0\xFC\0\xDF\0\n\0z\0w\0e\0i\0", 20) << umlauts;
  QTest::newRow("utf-16 be") << QByteArray("\xFE\xFF\0g\0r\0\xFC\0\xDF\0\n\0z\0w\0e\0i", 20) << umlauts;
  // Plain ASCII is kept as its bytes: the same breaks, empty lines and NULs.
  QTest::newRow("ascii breaks") << QByteArray("one\r\ntwo\n\nthree\rfour\r\n")
                                << QStringList{"one", "two", "", "three", "four"};
  // LF followed by CR LF makes two breaks, hence the empty line; the blank at the line's end
  // stays.
  QTest::newRow("ascii without final break") << QByteArray("\tx \n\r\ny") << QStringList{"\tx ", "", "y"};
  QTest::newRow("ascii with nul") << QByteArray("a\0b\nc", 5) << QStringList{QString("a") + QChar(0) + "b", "c"};
}

void FileViewTest::loadDecodesFileEncodings() {
  QFETCH(QByteArray, bytes);
  QTemporaryDir dir;
  QFile f(dir.filePath("x.txt"));
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(bytes);
  f.close();
  TFilesFrame frame;
  QFETCH(QStringList, lines);
  QVERIFY(frame.LoadFile(f.fileName(), true));
  QCOMPARE(frame.LinesA.ToStringList(), lines);
  QCOMPARE(frame.PaneA->Lines().ToStringList(), lines);
  // Text joins the lines with CR LF, whichever break the file used, and adds none at the end.
  QCOMPARE(frame.PaneA->Lines().Text(), lines.join("\r\n"));
}

void FileViewTest::dateSeparatorDependsOnSource() {
  QTemporaryDir dir;
  const QString path = dir.filePath("x.txt");
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write("x\n");
  f.close();
  // The time is set after the file is closed, since a later write would replace it.
  SetFileTime(path, QDateTime(QDate(2026, 3, 1), QTime(9, 15)));
  TFilesFrame frame;
  frame.LoadFile(path, true);
  QCOMPARE(frame.barLeftLabelModified->text(), QString("01.03.26 09:15"));
  QCOMPARE(frame.pnlCaptionLeft->text(), QString("x.txt"));
  QCOMPARE(frame.barLeftLabelFile->toolTip(), path);
  // The path exists, so LoadText shows the file's time as well, but with a comma before the hour,
  // and it leaves the tooltip empty.
  frame.LoadText("y", path, false);
  QCOMPARE(frame.barRightLabelModified->text(), QString("01.03.26, 09:15"));
  QCOMPARE(frame.barRightLabelFile->toolTip(), QString());
}

void FileViewTest::reportOfFixturePair() {
  QTemporaryDir dir;
  for (const char *name : {"a.txt", "b.txt"})
    QVERIFY(QFile::copy(kFixtures + name, dir.filePath(name)));
  SetFileTime(dir.filePath("a.txt"), QDateTime(QDate(2026, 3, 1), QTime(9, 15)));
  SetFileTime(dir.filePath("b.txt"), QDateTime(QDate(2026, 3, 2), QTime(10, 45)));
  TFilesFrame frame;
  // A fixed clock gives the report the same time of creation in each run.
  frame.Now = [] { return QDateTime(QDate(2026, 12, 16), QTime(14, 30, 59)); };
  frame.LoadFile(dir.filePath("a.txt"), true);
  frame.LoadFile(dir.filePath("b.txt"), false);
  frame.Compare();
  QVERIFY(WaitCompared(frame));
  QFile expectedFile(kFixtures + "report.expected");
  QVERIFY(expectedFile.open(QIODevice::ReadOnly));
  // The report contains full paths, and the temporary folder has a new name each time, so it is
  // put in for $dir$ before the comparison.
  const QByteArray expected = expectedFile.readAll().replace("$dir$", dir.path().toUtf8());
  QCOMPARE(frame.BuildReport().toUtf8(), expected);
}

// Lines b and B differ by case alone and count as equal, so no block follows the head. The paths
// do not exist, which gives a dash for the time.
void FileViewTest::reportOfIdenticalTextsIsOnlyTheHead() {
  TFilesFrame frame;
  frame.Now = [] { return QDateTime(QDate(2026, 1, 2), QTime(3, 4)); };
  frame.LoadText("a\nb", "/no/such/a", true);
  frame.LoadText("a\nB", "/no/such/b", false);
  frame.Compare();
  QVERIFY(WaitCompared(frame));
  const QString rule(66, u'=');
  QCOMPARE(frame.BuildReport(), QStringList({"Report - 02.01.26, 03:04", rule, "",
                                             "File: \"/no/such/a\"", "Modified: -", "",
                                             "File: \"/no/such/b\"", "Modified: -"})
                                    .join("\r\n"));
  QVERIFY(frame.MarkerBitmap.isNull() ||
          frame.MarkerBitmap.pixelColor(5, 5) == ColorToQColor(clWindow));
}

void FileViewTest::panesRenderTheirColours() {
  TFilesFrame frame;
  frame.resize(900, 500);
  frame.show();
  // The line "new" exists in B alone, so A gets a filler opposite it and both panes show five
  // rows.
  frame.LoadText("a\nb\nc\nd", "a", true);
  frame.LoadText("a\nx\nc\nnew\nd", "b", false);
  frame.Compare();
  QVERIFY(WaitCompared(frame));
  QCOMPARE(Colours(frame.PaneA).join(""), QString(".M.A."));
  for (TCodeEdit *pane : {frame.PaneA, frame.PaneB}) {
    QCOMPARE(RowPixel(pane, 0), ColorToQColor(clWindow));
    QCOMPARE(RowPixel(pane, 1), ColorToQColor(TFilesFrame::ModifiedColor));
    QCOMPARE(RowPixel(pane, 2), ColorToQColor(clWindow));
    QCOMPARE(RowPixel(pane, 3), ColorToQColor(TFilesFrame::AddedColor));
    const QImage image = pane->viewport()->grab().toImage();
    QCOMPARE(image.pixelColor(1, 10), ColorToQColor(clBtnFace));
  }
  // The marker bar shows both runs at their scaled places.
  QVERIFY(frame.pnlDisplay->isVisible());
  const QImage marker = frame.MarkerBitmap;
  QVERIFY(!marker.isNull());
  // Five rows share the height of the bitmap. At a height of 400 each takes 80 pixels, so row 1 is
  // read in its middle at 120 and row 3 at 280.
  const double scale = double(marker.height()) / 5;
  QCOMPARE(marker.pixelColor(5, int(1.5 * scale)), ColorToQColor(TFilesFrame::ModifiedColor));
  QCOMPARE(marker.pixelColor(5, int(3.5 * scale)), ColorToQColor(TFilesFrame::AddedColor));
  QCOMPARE(marker.pixelColor(5, int(2.5 * scale)), ColorToQColor(clWindow));
}

void FileViewTest::nextAndPreviousReachEachDifference() {
  QStringList a, b;
  for (int i = 0; i < 200; ++i) {
    a << QString("line %1").arg(i);
    b << QString("line %1").arg(i);
  }
  b[20] = "changed";                  // modify at 20
  b.removeAt(90);                     // delete at 90
  b.insert(150, "new 1");             // add before A line 151
  b.insert(151, "new 2");
  QWidget window;
  auto *frame = new TFilesFrame(&window);
  window.resize(900, 400);
  frame->resize(900, 400);
  frame->LoadText(a.join("\n"), "a", true);
  frame->LoadText(b.join("\n"), "b", false);
  frame->Compare();
  QVERIFY(WaitCompared(*frame));
  // NextDifference and PreviousDifference start from the caret of the focused pane.
  Focus(window, frame->PaneA);
  frame->PaneA->SetCaretPos(QPoint(0, 0));
  QList<int> stops;
  for (int i = 0; i < 4; ++i) {
    frame->NextDifference();
    stops << frame->PaneA->CaretPos().y();
  }
  // The deleted line still has its row in both panes, so rows match A's line numbers up to 151.
  // The two new lines form one run, and with no run after it the fourth step stays where it is.
  QCOMPARE(stops, (QList<int>{20, 90, 151, 151}));
  // The run shows from the top when it lay below the visible rows.
  QCOMPARE(frame->PaneA->TopLine(), 151);
  QCOMPARE(frame->PaneB->TopLine(), 151);
  stops.clear();
  for (int i = 0; i < 3; ++i) {
    frame->PreviousDifference();
    stops << frame->PaneA->CaretPos().y();
  }
  QCOMPARE(stops, (QList<int>{90, 20, 20}));
  // The caret line follows the focus to the other pane while it is visible.
  frame->PaneB->setFocus();
  QTRY_VERIFY(frame->PaneB->hasFocus());
  QCOMPARE(frame->PaneB->CaretPos(), QPoint(0, 20));
  frame->NextDifference();
  QCOMPARE(frame->PaneB->CaretPos().y(), 90);
  // Without a focused pane nothing moves.
  frame->PaneB->clearFocus();
  frame->NextDifference();
  QCOMPARE(frame->PaneB->CaretPos().y(), 90);
}

void FileViewTest::scrollingOnePaneScrollsTheOther() {
  QStringList a;
  for (int i = 0; i < 300; ++i)
    a << QString::number(i);
  TFilesFrame frame;
  frame.resize(800, 300);
  frame.show();
  frame.LoadText(a.join("\n"), "a", true);
  // B lacks the first line of A, yet a filler gives both panes 300 rows and so the same scroll
  // range.
  frame.LoadText(a.mid(1).join("\n"), "b", false);
  frame.Compare();
  QVERIFY(WaitCompared(frame));
  frame.PaneA->SetTopLine(40);
  QCOMPARE(frame.PaneB->TopLine(), 40);
  frame.PaneB->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
  QVERIFY(frame.PaneB->TopLine() > 40);
  QCOMPARE(frame.PaneA->TopLine(), frame.PaneB->TopLine());
  const int before = frame.PaneA->TopLine();
  QWheelEvent wheel(QPointF(100, 100), frame.PaneA->viewport()->mapToGlobal(QPointF(100, 100)),
                    QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                    false);
  QApplication::sendEvent(frame.PaneA->viewport(), &wheel);
  QVERIFY(frame.PaneA->TopLine() > before);
  QCOMPARE(frame.PaneB->TopLine(), frame.PaneA->TopLine());
  // A new load switches synchronous scrolling off.
  frame.LoadText("z", "b", false);
  frame.PaneA->SetTopLine(10);
  QCOMPARE(frame.PaneB->TopLine(), 0);
}

void FileViewTest::copyBlockPutsItOnTheClipboard() {
  QWidget window;
  auto *frame = new TFilesFrame(&window);
  window.resize(800, 300);
  frame->resize(800, 300);
  frame->LoadText("a\nb\nc\nd", "a", true);
  frame->LoadText("a\nx\ny\nd", "b", false);
  frame->Compare();
  QVERIFY(WaitCompared(*frame));
  Focus(window, frame->PaneA);
  // The caret stands on the second row of the modified run, yet the whole run is copied, with CR
  // LF after its last line. The rows opposite become selected in B, whose text does not change.
  frame->PaneA->SetCaretPos(QPoint(0, 2));
  QApplication::clipboard()->setText("before");
  QTest::keyClick(frame->PaneA, Qt::Key_Right, Qt::ControlModifier | Qt::AltModifier);
  QCOMPARE(QApplication::clipboard()->text(), QString("b\r\nc\r\n"));
  QCOMPARE(frame->PaneB->GetSelText(), QString("x\r\ny\r\n"));
  QCOMPARE(frame->PaneB->Lines().ToStringList(), (QStringList{"a", "x", "y", "d"}));
  // From B to A likewise; on an unchanged line nothing happens.
  frame->PaneB->SetCaretPos(QPoint(0, 1));
  QTest::keyClick(frame->PaneB, Qt::Key_Left, Qt::ControlModifier | Qt::AltModifier);
  QCOMPARE(QApplication::clipboard()->text(), QString("x\r\ny\r\n"));
  // Row 0 is unchanged, so the clipboard must still hold the text copied from B.
  frame->PaneA->SetCaretPos(QPoint(0, 0));
  QTest::keyClick(frame->PaneA, Qt::Key_Right, Qt::ControlModifier | Qt::AltModifier);
  QCOMPARE(QApplication::clipboard()->text(), QString("x\r\ny\r\n"));
}

void FileViewTest::closingWhileComparingIsSafe() {
  QStringList a, b;
  // Every second line differs, which gives the comparison enough work to be still running when the
  // window closes.
  for (int i = 0; i < 60000; ++i) {
    a << QString("a%1").arg(i);
    b << (i % 2 ? QString("a%1").arg(i) : QString("b%1").arg(i));
  }
  TMemIniFile ini;
  auto *window = new TformDiff(ini, TDiffHost());
  window->show();
  window->Frame()->LoadText(a.join("\n"), "a", true);
  window->Frame()->LoadText(b.join("\n"), "b", false);
  window->Frame()->Compare();
  QVERIFY(window->Frame()->Comparing());
  QVERIFY(!window->barDiffOpenA->isEnabled());
  // The window is deleted after it closes, so from then on the test may ask the guard but not the
  // window.
  QPointer<TformDiff> guard(window);
  QElapsedTimer clock;
  clock.start();
  window->close();
  QTRY_VERIFY(guard.isNull());
  // The worker may still be running when the window is gone; waiting for the pool brings its end,
  // and whatever it does last, into this test.
  QVERIFY(QThreadPool::globalInstance()->waitForDone(20000));
  QCoreApplication::processEvents();
  // The run stops at its next round; finishing it would take seconds.
  QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
  QCOMPARE(formDiff, nullptr);
}

// The panes report focus and changes to the frame; deleting the frame while a
// pane has the focus must not reach the frame's members after they are gone.
void FileViewTest::deletingWithAFocusedPaneIsSafe() {
  auto *frame = new TFilesFrame;
  frame->LoadText("a\nb", "a", true);
  frame->LoadText("a\nc", "b", false);
  Focus(*frame, frame->PaneB);
  QPointer<TCodeEdit> pane(frame->PaneB);
  delete frame;
  QVERIFY(!pane);
}

void FileViewTest::windowAndBarShowTheirImages() {
  TMemIniFile ini;
  TformDiff window(ini, TDiffHost());
  QCOMPARE(window.windowIcon().name(),
           TImageList(TImageListKind::Main, kImageSizeSmall).IconName(MainImage::FileDiff));
  // An icon can be assigned and still draw nothing, so the test asks for a pixmap.
  for (QAction *item : {window.barDiffPrev, window.barDiffNext, window.barDiffReport})
    QVERIFY(!item->icon().pixmap(kImageSizeSmall).isNull());
  for (QToolButton *button : {window.barDiffOpenA, window.barDiffOpenB})
    QVERIFY(!button->icon().pixmap(kImageSizeSmall).isNull());
}

void FileViewTest::windowGeometryUsesDiffSection() {
  TMemIniFile ini;
  {
    // The block ends the window's life without a call to close, so the geometry read below was
    // stored on destruction.
    TformDiff window(ini, TDiffHost());
    // Without a stored size: three quarters of the screen, at least 600 x 400, centred.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // An area of 1920 by 1080 gives 1440 by 810. A width of 700 gives 600 instead of 525, and a
    // width of 500 gives 500, as the window must not be larger than the screen area.
    const QSize wanted(std::min(area.width(), std::max(600, area.width() * 3 / 4)),
                       std::min(area.height(), std::max(400, area.height() * 3 / 4)));
    QCOMPARE(window.size(), wanted);
    QCOMPARE(window.geometry().center(), area.center());
    QCOMPARE(window.objectName(), QString("TformDiff"));
    QVERIFY(window.windowFlags() & Qt::WindowStaysOnTopHint);
    window.resize(640, 420);
    window.move(30, 40);
  }
  // State 0 is a normal window and 1 a maximized one; the default of -1 would show that nothing
  // was stored.
  QCOMPARE(ini.ReadInteger("Diff", "State", -1), 0);
  QCOMPARE(ini.ReadInteger("Diff", "Width", 0), 640);
  QCOMPARE(ini.ReadInteger("Diff", "Height", 0), 420);
  QCOMPARE(ini.ReadInteger("Diff", "Left", 0), 30);
  QCOMPARE(ini.ReadInteger("Diff", "Top", 0), 40);
  QVERIFY(ini.ReadBool("Diff", "SetPos", false));
  {
    TformDiff window(ini, TDiffHost());
    QCOMPARE(window.size(), QSize(640, 420));
    QCOMPARE(window.pos(), QPoint(30, 40));
    QVERIFY(!(window.windowState() & Qt::WindowMaximized));
  }
  ini.WriteInteger("Diff", "State", 1);
  TformDiff window(ini, TDiffHost());
  QVERIFY(window.windowState() & Qt::WindowMaximized);
}

void FileViewTest::openCommandKeepsOneWindow() {
  TMemIniFile ini;
  TformDiff *first = DoOpenDiff(ini, TDiffHost());
  QVERIFY(first->isVisible());
  QCOMPARE(formDiff, first);
  QCOMPARE(DoOpenDiff(ini, TDiffHost()), first);
  QCOMPARE(first->windowTitle(), QString("Datei-Vergleicher"));
  first->LoadActiveDocument(false);  // no document window: nothing happens
  QCOMPARE(first->Frame()->FileNameA, QString());
  first->close();
  // The global pointer must become null when the window goes, or the next open command would
  // return a deleted window.
  QTRY_COMPARE(formDiff, nullptr);
  QVERIFY(ini.ValueExists("Diff", "State"));
}

void FileViewTest::windowsAreTranslated() {
  QTemporaryDir dir;
  QFile lng(dir.filePath("en.lng"));
  QVERIFY(lng.open(QIODevice::WriteOnly));
  // The file leaves out barDiffNext and a text for side B, so the checks below see both cases:
  // translated texts, and the built-in German ones that stay when a key is absent.
  lng.write("[Infos]\r\nName=English\r\nID=en\r\n[TformDiff]\r\nTitle=File comparison\r\n"
            "barDiffPrev=Previous difference\r\n[TformDiff_Special]\r\nFileA=File A\r\n"
            "[TformDiffReport]\r\nbuttonSave=&Save\r\n");
  lng.close();
  // The language is set before the windows are built, because they take their texts during
  // construction.
  ThvMultiLanguageSync sync;
  sync.SetIniFilesPath(dir.path() + "/");
  sync.SetLanguage("en");
  TMemIniFile ini;
  TformDiff window(ini, TDiffHost());
  QCOMPARE(window.windowTitle(), QString("File comparison"));
  QCOMPARE(window.barDiffPrev->text(), QString("Previous difference"));
  QCOMPARE(window.barDiffNext->text(), QString("Nächster Unterschied"));
  QCOMPARE(window.Frame()->barLeftLabel->text(), QString("File A"));
  QCOMPARE(window.Frame()->barRightLabel->text(), QString("Datei B"));
  TformDiffReport report;
  QCOMPARE(report.buttonSave->text(), QString("&Save"));
}

void FileViewTest::openButtonLoadsAndCompares() {
  TMemIniFile ini;
  TformDiff window(ini, TDiffHost());
  QStringList asked;
  SetModalAnswerer([&](const TModalRequest &request) -> std::optional<TModalReply> {
    if (request.Kind != TModalRequest::OpenFile)
      return std::nullopt;
    asked << QString::number(request.FilterIndex);
    TModalReply reply;
    reply.Result = mrOk;
    reply.FilterIndex = request.FilterIndex;
    // asked already contains the current request, so the first click gets a.txt and the second
    // b.txt.
    reply.Files = {kFixtures + (asked.size() == 1 ? "a.txt" : "b.txt")};
    return reply;
  });
  window.barDiffOpenA->click();
  window.barDiffOpenB->click();
  // Loading the second side starts the comparison without a call to Compare.
  QVERIFY(WaitCompared(*window.Frame()));
  QCOMPARE(asked, (QStringList{"2", "2"}));
  QCOMPARE(window.Frame()->FileNameA, kFixtures + "a.txt");
  QCOMPARE(window.Frame()->FileNameB, kFixtures + "b.txt");
  QVERIFY(window.barDiffOpenA->isEnabled());
}

// The share of the button's width at which to click is given in "across"; 0.95 lands near the
// right edge, where a split button would have its menu arrow.
void FileViewTest::wholeOpenButtonOpensTheFile_data() {
  QTest::addColumn<bool>("intoB");
  QTest::addColumn<double>("across");
  QTest::newRow("A, left half") << false << 0.25;
  QTest::newRow("A, right half") << false << 0.75;
  QTest::newRow("A, right edge") << false << 0.95;
  QTest::newRow("B, left half") << true << 0.25;
  QTest::newRow("B, right edge") << true << 0.95;
}

// A click at any place of the button asks for the file; a menu that drops
// instead is closed so that the test goes on.
void FileViewTest::wholeOpenButtonOpensTheFile() {
  QFETCH(bool, intoB);
  QFETCH(double, across);
  TMemIniFile ini;
  TformDiff window(ini, TDiffHost());
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  int asked = 0;
  SetModalAnswerer([&](const TModalRequest &request) -> std::optional<TModalReply> {
    if (request.Kind != TModalRequest::OpenFile)
      return std::nullopt;
    ++asked;
    TModalReply reply;
    reply.Result = mrOk;
    reply.FilterIndex = request.FilterIndex;
    reply.Files = {kFixtures + "a.txt"};
    return reply;
  });
  // The answerer refers to locals, so it is removed on every way out, including the early return
  // of a failed check.
  const auto forget = qScopeGuard([] { SetModalAnswerer(nullptr); });
  QTimer closeMenu;
  connect(&closeMenu, &QTimer::timeout, [] {
    if (QWidget *popup = QApplication::activePopupWidget())
      popup->close();
  });
  // A menu opened by the click may hold it in an event loop of its own, in which this timer still
  // fires.
  closeMenu.start(50);
  QToolButton *button = intoB ? window.barDiffOpenB : window.barDiffOpenA;
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(int(button->width() * across), button->height() / 2));
  QCOMPARE(asked, 1);
  QCOMPARE(intoB ? window.Frame()->FileNameB : window.Frame()->FileNameA, kFixtures + "a.txt");
}

void FileViewTest::openMenuListsOpenDocuments() {
  TMemIniFile ini;
  TDiffHost host;
  const QStringList open{"/p/one.html", "/p/R&D.php"};
  host.HasActiveDocument = [] { return true; };
  host.OpenedFiles = [&] { return open; };
  host.DocumentText = [&](const QString &name, QString &text) {
    text = name == open[0] ? "1\n2" : "1\n3";
    return true;
  };
  host.ActiveDocument = [](QString &text, QString &name) {
    text = "active";
    name = "/p/active.css";
    return true;
  };
  TformDiff window(ini, host);
  window.barDiffOpenAPopup();
  window.barDiffOpenAPopup();  // rebuilt, not appended
  const QList<QAction *> items = window.barDiffOpenAMenu->actions();
  // The two documents follow two other entries. A second popup that appended to the first would
  // give more than 4.
  QCOMPARE(items.size(), 4);
  // The ampersand is doubled because a single one would mark a shortcut letter and not be shown.
  QCOMPARE(items[3]->text(), QString("/p/R&&D.php"));
  items[2]->trigger();
  items[3]->trigger();  // still side A
  window.barDiffOpenBPopup();
  window.barDiffOpenBMenu->actions()[2]->trigger();
  QVERIFY(WaitCompared(*window.Frame()));
  QCOMPARE(window.Frame()->FileNameA, open[1]);
  QCOMPARE(window.Frame()->FileNameB, open[0]);
  QCOMPARE(Colours(window.Frame()->PaneA).join(""), QString(".M"));
  // The pane popup loads the active document into the side it was opened on.
  window.popupDiff->setProperty("PopupComponent", QVariant::fromValue<QObject *>(window.Frame()->PaneB));
  window.popupDiffFile->trigger();
  QCOMPARE(window.Frame()->FileNameB, QString("/p/active.css"));
}

void FileViewTest::reportWindowCopiesAndSaves() {
  QTemporaryDir dir;
  TMemIniFile ini;
  TformDiff window(ini, TDiffHost());
  window.Frame()->Now = [] { return QDateTime(QDate(2026, 1, 2), QTime(3, 4)); };
  window.Frame()->LoadText("a\nb", "/x/a", true);
  window.Frame()->LoadText("a\nü", "/x/b", false);
  window.Frame()->Compare();
  QVERIFY(WaitCompared(*window.Frame()));
  const QString report = window.Frame()->BuildReport();
  QString shown;
  // One function answers two nested requests: while it handles the report dialog, the click on
  // Save calls it again with a SaveFile request.
  SetModalAnswerer([&](const TModalRequest &request) -> std::optional<TModalReply> {
    TModalReply reply;
    if (request.Kind == TModalRequest::SaveFile) {
      reply.Result = mrOk;
      reply.Files = {dir.filePath("report")};
      return reply;
    }
    auto *dialog = qobject_cast<TformDiffReport *>(request.Dialog);
    if (!dialog)
      return std::nullopt;
    shown = dialog->richEditReport->toPlainText();
    dialog->buttonCopy->click();
    dialog->buttonSave->click();
    reply.Result = mrOk;
    return reply;
  });
  window.barDiffReport->trigger();
  QCOMPARE(formDiffReport, nullptr);
  // The text widget gives its lines with a bare LF, while the report uses CR LF.
  QCOMPARE(shown, QString(report).replace("\r\n", "\n"));
  QCOMPARE(QApplication::clipboard()->text(), report);
  // The reply named the file without an extension, and saving added .txt.
  QFile saved(dir.filePath("report.txt"));
  QVERIFY(saved.open(QIODevice::ReadOnly));
  // The letter ü is the single byte FC in both Latin-1 and windows-1252, so toLatin1 gives the
  // expected ANSI bytes.
  QByteArray expected = report.toLatin1() + "\r\n";  // ANSI, every line ends in CR LF
  QCOMPARE(saved.readAll(), expected);
}

void FileViewTest::failedReportSaveIsReported() {
  QTemporaryDir dir;
  const QString path = dir.filePath("r.txt");
  // Creates an empty file, so that a size of 0 after the failed save shows that nothing was
  // written to it.
  QVERIFY(QFile(path).open(QIODevice::WriteOnly));
  TformDiffReport report;
  report.SetReport("Report - x\r\nline");
  QStringList messages;
  SetModalAnswerer([&](const TModalRequest &request) -> std::optional<TModalReply> {
    TModalReply reply;
    reply.Result = mrOk;
    if (request.Kind == TModalRequest::SaveFile)
      reply.Files = {path};
    else if (request.Kind == TModalRequest::MessageBox)
      messages << request.Text;
    return reply;
  });
  // Makes the save fail. The hook is taken out again before the checks, so a failed check cannot
  // leave it on for later tests.
  SetAtomicWriteFault([](const QString &) { return true; });
  report.buttonSave->click();
  SetAtomicWriteFault(nullptr);
  QCOMPARE(messages.size(), 1);
  QCOMPARE(QFileInfo(path).size(), 0);  // the old file is intact
  // This save succeeds and adds the CR LF that the report text lacks after its last line.
  report.buttonSave->click();
  QFile saved(path);
  QVERIFY(saved.open(QIODevice::ReadOnly));
  QCOMPARE(saved.readAll(), QByteArray("Report - x\r\nline\r\n"));
}

void FileViewTest::droppedFileLoadsIntoThatSide() {
  TFilesFrame frame;
  frame.resize(800, 300);
  frame.LoadFile(kFixtures + "a.txt", true);
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(kFixtures + "b.txt")});
  QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, {});
  QApplication::sendEvent(frame.PaneB->viewport(), &enter);
  QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, {});
  QApplication::sendEvent(frame.PaneB->viewport(), &drop);
  QVERIFY(drop.isAccepted());
  // The drop alone starts the comparison, since side A is already loaded.
  QVERIFY(WaitCompared(frame));
  QCOMPARE(frame.FileNameB, kFixtures + "b.txt");
  // The 10 lines of a.txt and two fillers opposite the added lines make 12 rows; the deleted row
  // has its filler in B.
  QCOMPARE(Colours(frame.PaneA).join(""), QString("..M...D.AA.."));
}

QTEST_MAIN(FileViewTest)
#include "FileView_test.moc"
