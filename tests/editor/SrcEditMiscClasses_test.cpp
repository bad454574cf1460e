// Tests of the gutter and other option objects, pictures, marks, chains and shared routines.
#include "editor/SrcEditMiscClasses.h"
#include "editor/SrcEditMiscProcs.h"

#include <QPainter>
#include <QtTest>

namespace {

// A minimal editor for the mark tests. It records the lines it is asked to repaint, in order and
// with repeats, and can refuse a new mark.
class TMarkEditor : public ISrcMarkEditor {
public:
  TSrcEditMarkList List{this};
  QList<int> Repainted;
  bool Veto = false;
  void InvalidateGutterLine(int line) override { Repainted << line; }
  TSrcEditMarkList *Marks() override { return &List; }
  // The pointer comes by reference so that a refusal can be reported: the mark is deleted and the
  // caller's pointer set to null, which keeps the caller from listing a freed mark.
  void PlaceBookmark(TSrcEditMark *&mark) override {
    if (Veto) {
      delete mark;
      mark = nullptr;
    }
  }
};

}  // namespace

// Most tests attach a counter to OnChange and compare it with the number of real changes, since
// owners use that notice to learn that something has to be updated. Pictures are checked by
// drawing on a QImage and reading single pixels back.
class SrcEditMiscClassesTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void gutterDefaultsAndClamps();
  void autoSizeGrowsOnceAtTenThousand();
  void lineNumbers_data();
  void lineNumbers();
  void gutterWidth();
  void gutterAssignKeepsCursor();
  void optionObjectsNotifyOnChange();
  void glyphDrawsMaskedAndCentred();
  void internalStripIsShared();
  void missingResourceRaises();
  void marksRepaintAndList();
  void marksForLineStopAtSixteen();
  void clearNonBookmarksKeepsBookmarksInOrder();
  void chainOrderRemoveAndExceptions();
  void clampAndColumns();
  void scansSkipSurrogatePairs();
  void gradientBands();
};

void SrcEditMiscClassesTest::gutterDefaultsAndClamps() {
  TSrcGutter g;
  QCOMPARE(g.BorderStyle(), gbsMiddle);
  QCOMPARE(g.Color(), clBtnFace);
  QCOMPARE(g.Font().family(), QString("Courier New"));
  QCOMPARE(g.Font().pointSize(), 8);
  int changes = 0;
  g.OnChange = [&](TSrcGutter *) { ++changes; };
  // Values out of range are pulled to the nearest limit instead of being refused: 20 becomes 12
  // and 1 becomes 2.
  g.SetDigitCount(20);
  QCOMPARE(g.DigitCount(), 12);
  g.SetDigitCount(1);
  QCOMPARE(g.DigitCount(), 2);
  g.SetLeftOffset(-3);
  QCOMPARE(g.LeftOffset(), 0);
  g.SetGradientSteps(1);
  QCOMPARE(g.GradientSteps(), 2);
  // Drops the notices of the setters above, so that just the next two calls are counted.
  changes = 0;
  g.SetBorderStyle(gbsMiddle); // notifies even unchanged
  g.SetVisible(true);          // unchanged: silent
  QCOMPARE(changes, 1);
  // A negative start becomes 0, and a start of 0 also switches ZeroStart on. The first line then
  // shows 0, padded to the digit count, hence the trimmed() below.
  g.SetLineNumberStart(-5);
  QCOMPARE(g.LineNumberStart(), 0);
  QVERIFY(g.ZeroStart());
  QCOMPARE(g.FormatLineNumber(1).trimmed(), QString("0"));
}

void SrcEditMiscClassesTest::autoSizeGrowsOnceAtTenThousand() {
  TSrcGutter g;
  // Both switches are set before the handler is attached, so their own notices do not disturb the
  // count.
  g.SetShowLineNumbers(true);
  g.SetAutoSize(true);
  int changes = 0;
  g.OnChange = [&](TSrcGutter *) { ++changes; };
  // 9999 fits the four digits the gutter starts with, so nothing changes. 10000 needs a fifth and
  // notifies once; 10001 needs no more.
  g.AutoSizeDigitCount(9999);
  QCOMPARE(g.AutoSizeDigitCountValue(), 4);
  QCOMPARE(changes, 0);
  g.AutoSizeDigitCount(10000);
  QCOMPARE(g.AutoSizeDigitCountValue(), 5);
  g.AutoSizeDigitCount(10001);
  QCOMPARE(changes, 1);
}

void SrcEditMiscClassesTest::lineNumbers_data() {
  QTest::addColumn<bool>("leadingZeros");
  QTest::addColumn<int>("start");
  QTest::addColumn<int>("line");
  QTest::addColumn<QString>("shown");
  QTest::newRow("plain") << false << 1 << 7 << "   7";
  QTest::newRow("leading zeros") << true << 1 << 7 << "0007";
  QTest::newRow("zero itself") << true << 0 << 1 << "0000";
  QTest::newRow("start at 10") << false << 10 << 1 << "  10";
}

void SrcEditMiscClassesTest::lineNumbers() {
  QFETCH(bool, leadingZeros);
  QFETCH(int, start);
  QFETCH(int, line);
  QFETCH(QString, shown);
  TSrcGutter g;
  g.SetLeadingZeros(leadingZeros);
  g.SetLineNumberStart(start);
  QCOMPARE(g.FormatLineNumber(line), shown);
}

void SrcEditMiscClassesTest::gutterWidth() {
  TSrcGutter g;
  // Without line numbers the plain width counts, and the character width passed in plays no part.
  QCOMPARE(g.RealGutterWidth(8), 30);
  g.SetShowLineNumbers(true);
  // With numbers on, the width follows from the digits: four of 8 pixels make 32, and with the
  // fixed parts the sum is 52. A hidden gutter takes no room at all, even with numbers on.
  QCOMPARE(g.RealGutterWidth(8), 16 + 2 + 8 * 4 + 2);
  g.SetVisible(false);
  QCOMPARE(g.RealGutterWidth(8), 0);
}

void SrcEditMiscClassesTest::gutterAssignKeepsCursor() {
  TSrcGutter a, b;
  a.SetWidth(55);
  a.SetCursor(Qt::IBeamCursor);
  int changes = 0;
  b.OnChange = [&](TSrcGutter *) { ++changes; };
  // Assign copies many values but sends one notice. The cursor is left out, so b keeps its arrow.
  b.Assign(a);
  QCOMPARE(b.Width(), 55);
  QCOMPARE(b.Cursor(), Qt::ArrowCursor);
  QCOMPARE(changes, 1);
}

void SrcEditMiscClassesTest::optionObjectsNotifyOnChange() {
  int changes = 0;
  TSrcSelectedColor sel;
  sel.OnChange = [&](TSrcSelectedColor *) { ++changes; };
  // This is the default colour and stays silent. The three counted changes are red, the offset 14,
  // and the Assign that brings the offset back to 12.
  sel.SetBackground(clHighlight);
  sel.SetBackground(clRed);
  TSrcBookMarkOpt opt;
  opt.OnChange = [&](TSrcBookMarkOpt *) { ++changes; };
  opt.SetXoffset(12);
  opt.SetXoffset(14);
  opt.Assign(TSrcBookMarkOpt());
  QCOMPARE(changes, 3);
  QCOMPARE(opt.Xoffset(), 12);
}

void SrcEditMiscClassesTest::glyphDrawsMaskedAndCentred() {
  TSrcGlyph glyph(QStringLiteral("SrcEditWrapped"), clLime);
  QVERIFY(glyph.Width() > 0);
  QImage canvas(40, 30, QImage::Format_RGB32);
  canvas.fill(Qt::white);
  {
    // The inner block ends the painter before the pixels are read from the image.
    QPainter p(&canvas);
    glyph.Draw(p, 0, 0, 30);
  }
  // Lime is transparent: the corner stays white; the arrow is drawn, centred.
  QCOMPARE(canvas.pixelColor(0, 8), QColor(Qt::white));
  // Looks for one black pixel in the row three below the picture's top. That proves the arrow was
  // drawn without tying the test to its exact shape.
  bool black = false;
  for (int x = 0; x < 14; ++x)
    black = black || canvas.pixelColor(x, 8 + 3) == QColor(Qt::black);
  QVERIFY(black);
  QImage own(4, 60, QImage::Format_RGB32);
  own.fill(Qt::blue);
  glyph.SetGlyph(own);
  QCOMPARE(glyph.Width(), 4);
  canvas.fill(Qt::white);
  {
    QPainter p(&canvas);
    glyph.Draw(p, 0, 5, 10); // taller than the line: its middle is cut out
  }
  // The line starts at y 5 and is 10 high, so rows 5 to 14 may be painted. Rows 4 and 15 must stay
  // white although the picture has 60 rows.
  QCOMPARE(canvas.pixelColor(1, 4), QColor(Qt::white));
  QCOMPARE(canvas.pixelColor(1, 5), QColor(Qt::blue));
  QCOMPARE(canvas.pixelColor(1, 15), QColor(Qt::white));
}

void SrcEditMiscClassesTest::internalStripIsShared() {
  // Taken as a base because the count is global to the class and need not be zero at this point.
  const int before = TSrcInternalImage::SharedStripCount();
  {
    // The names differ in case alone, so both objects must use one strip: the count rises by one
    // and the addresses are equal.
    TSrcInternalImage a(QStringLiteral("SrcEditInternalImages"), 10);
    TSrcInternalImage b(QStringLiteral("srceditinternalimages"), 10);
    QCOMPARE(TSrcInternalImage::SharedStripCount(), before + 1);
    QCOMPARE(&a.Strip(), &b.Strip());
    QCOMPARE(a.Width(), 12);
    QImage canvas(20, 16, QImage::Format_RGB32);
    canvas.fill(Qt::red);
    QPainter p(&canvas);
    // Ten pictures have the indexes 0 to 9, so 10 is the first one outside.
    a.Draw(p, 10, 0, 0, 16); // outside: nothing drawn
    QCOMPARE(canvas.pixelColor(5, 5), QColor(Qt::red));
    a.Draw(p, 3, 0, 0, 16);
    QVERIFY(canvas.pixelColor(5, 5) != QColor(Qt::red));
  }
  // The strip is released with its last user, so the count is back where it began after the block.
  QCOMPARE(TSrcInternalImage::SharedStripCount(), before);
}

// The error comes out of the constructors, so no object without a picture can exist.
void SrcEditMiscClassesTest::missingResourceRaises() {
  QVERIFY_THROWS_EXCEPTION(EResNotFound, TSrcGlyph(QStringLiteral("NoSuchPicture")));
  QVERIFY_THROWS_EXCEPTION(EResNotFound, TSrcInternalImage(QStringLiteral("NoSuchPicture"), 3));
}

void SrcEditMiscClassesTest::marksRepaintAndList() {
  TMarkEditor editor;
  int changes = 0;
  editor.List.OnChange = [&](TSrcEditMarkList *) { ++changes; };
  auto *mark = new TSrcEditMark(&editor);
  QCOMPARE(mark->BookmarkNumber(), -1);
  QVERIFY(!mark->Visible());
  mark->SetLine(3); // invisible: no repaint
  QVERIFY(editor.Repainted.isEmpty());
  mark->SetVisible(true);
  mark->SetLine(8);
  QCOMPARE(editor.Repainted, (QList<int>{3, 3, 8}));
  editor.List.Add(mark);
  QCOMPARE(mark->Edit(), &editor);
  // Extract takes the mark out without deleting it and clears its editor. The caller owns it from
  // then on, hence the delete below.
  QCOMPARE(editor.List.Extract(mark), mark);
  QCOMPARE(mark->Edit(), nullptr);
  delete mark;
  auto *bookmark = new TSrcEditMark(&editor);
  bookmark->SetBookmarkNumber(2);
  bookmark->SetLine(5);
  auto *plain = new TSrcEditMark(&editor);
  plain->SetLine(5);
  editor.List.Add(bookmark);
  editor.List.Add(plain);
  editor.List.ClearLine(5);
  QCOMPARE(editor.List.Count(), 1);
  QVERIFY(editor.List.Items(0)->IsBookmark());
  editor.List.DeleteMarksOnLine(5);
  QCOMPARE(editor.List.Count(), 0);
  editor.Veto = true;
  // The editor deletes the mark and hands back null, so Place must add nothing and send no notice.
  editor.List.Place(new TSrcEditMark(&editor));
  QCOMPARE(editor.List.Count(), 0);
  // The six notices are three Adds, one Extract, one ClearLine and one DeleteMarksOnLine.
  QCOMPARE(changes, 6);
}

void SrcEditMiscClassesTest::marksForLineStopAtSixteen() {
  TMarkEditor editor;
  // Twenty marks compete for sixteen places. The first sixteen in list order are kept, so the last
  // place holds image 15.
  for (int i = 0; i < 20; ++i) {
    auto *m = new TSrcEditMark(&editor);
    m->SetLine(4);
    m->SetImageIndex(i);
    editor.List.Add(m);
  }
  TSrcEditMarks marks;
  editor.List.GetMarksForLine(4, marks);
  QCOMPARE(marks[15]->ImageIndex(), 15);
  // The same array is used again: a line without marks must overwrite the old pointers with null.
  editor.List.GetMarksForLine(5, marks);
  QCOMPARE(marks[0], nullptr);
}

void SrcEditMiscClassesTest::clearNonBookmarksKeepsBookmarksInOrder() {
  TMarkEditor editor;
  int changes = 0;
  editor.List.OnChange = [&](TSrcEditMarkList *) { ++changes; };
  for (int i = 0; i < 6; ++i) {
    auto *m = new TSrcEditMark(&editor);
    m->SetLine(i + 1);
    // Odd i become bookmarks, so 1, 3 and 5 must survive in that order, which is 2 * i + 1 in the
    // last loop.
    if (i % 2)
      m->SetBookmarkNumber(i);
    editor.List.Add(m);
  }
  changes = 0;
  editor.List.ClearNonBookmarks();
  // Three marks were removed with a single notice, not one per mark.
  QCOMPARE(changes, 1);
  QCOMPARE(editor.List.Count(), 3);
  for (int i = 0; i < 3; ++i)
    QCOMPARE(editor.List.Items(i)->BookmarkNumber(), 2 * i + 1);
  editor.List.ClearNonBookmarks();  // nothing left to remove: no change notice
  QCOMPARE(changes, 1);
}

void SrcEditMiscClassesTest::chainOrderRemoveAndExceptions() {
  TSrcNotifyEventChain chain(this);
  QStringList calls;
  int a = 0, b = 0;
  chain.Add(&a, [&](void *) { calls << "a1"; });
  chain.Add(&b, [&](void *) { throw std::runtime_error("b fails"); });
  chain.Add(&a, [&](void *sender) { calls << (sender == this ? "a2" : "?"); });
  // Without OnException the error leaves Fire at once and the second handler of a does not run.
  // The first has already logged "a1", so the list is cleared afterwards.
  QVERIFY_THROWS_EXCEPTION(std::runtime_error, chain.Fire());
  calls.clear();
  QString seen;
  // The handler leaves its bool argument alone, and the chain goes on to "a2". Setting it to
  // false, as below, ends the run without throwing.
  chain.OnException = [&](void *, const std::exception &e, bool &) { seen = e.what(); };
  chain.Fire();
  QCOMPARE(calls, (QStringList{"a1", "a2"}));
  QCOMPARE(seen, QString("b fails"));
  calls.clear();
  chain.OnException = [&](void *, const std::exception &, bool &doContinue) { doContinue = false; };
  chain.Fire();
  QCOMPARE(calls, QStringList{"a1"});
  // An error thrown by the exception handler itself does not get out as it is: Fire replaces it
  // with ESrcMethodChain and a fixed text.
  chain.OnException = [&](void *, const std::exception &, bool &) { throw std::logic_error("again"); };
  try {
    chain.Fire();
    QFAIL("no error");
  } catch (const ESrcMethodChain &e) {
    QCOMPARE(QString(e.what()),
             QString("TSrcNotifyEventChain.DoHandleException : MUST NOT occur any kind of exception in ExceptionHandler"));
  }
  // Removes both handlers of this owner in one call, which leaves the one of b.
  chain.Remove(&a);
  QCOMPARE(chain.Count(), 1);
}

void SrcEditMiscClassesTest::clampAndColumns() {
  QCOMPARE(ClampInt(5, 2, 12), 5);
  QCOMPARE(ClampInt(20, 2, 12), 12);
  QCOMPARE(ClampInt(1, 2, 12), 2);
  // Characters and columns count from 1. With tab width 4 the tab covers columns 1 to 4, so the
  // "a" behind it stands in column 5.
  QCOMPARE(CharIndexToColumn(2, 4, u"\ta"), 5);
  QCOMPARE(CharIndexToColumn(1, 4, u"\ta"), 1);
  QCOMPARE(CharIndexToColumn(3, 4, u"ab\tc"), 3);
  // The "a" is character 2 in column 5, and the four positions behind it add one each: 5 + 4 = 9.
  QCOMPARE(CharIndexToColumn(6, 4, u"\ta"), 9); // past the end one column each
  QCOMPARE(CharIndexToColumn(4, 1, u"\t\ta"), 4);
  int before = -1;
  QVERIFY(FindFirstTab(u"ab\tc", before));
  QCOMPARE(before, 2);
  QVERIFY(!FindFirstTab(u"abc", before));
  // The line decides first, and the character counts just within the same line.
  QCOMPARE(EarlierPos({5, 2}, {1, 3}), (TBufferCoord{5, 2}));
  QCOMPARE(EarlierPos({5, 2}, {1, 2}), (TBufferCoord{1, 2}));
  // The result counts from zero, as the index of the line break, or is the length when there is
  // none.
  QCOMPARE(FindLineEnd(u"ab\ncd"), 2);
  QCOMPARE(FindLineEnd(u"abc"), 3);
  QCOMPARE(ExpandedColumns(u"a\tb", 4), 5);
}

void SrcEditMiscClassesTest::scansSkipSurrogatePairs() {
  // The character in the middle takes two UTF-16 units. Counted from 1, the units are a 1, blank
  // 2, the pair 3 and 4, blank 5 and b 6.
  const QString line = QString("a ") + QString::fromUtf8("\xf0\x9f\x98\x80") + " b";
  auto blank = [](QChar c) { return c == u' '; };
  // Accepts any character, so a skipped position can be due to the surrogate rule alone.
  auto any = [](QChar) { return true; };
  QCOMPARE(ScanForwardInSet(line, 1, blank), 2);
  QCOMPARE(ScanForwardInSet(line, 3, blank), 5);
  QCOMPARE(ScanForwardInSet(line, 4, any), 5); // start inside the pair moves on
  QCOMPARE(ScanBackwardInSet(line, 4, any), 2); // the pair is skipped whole
  // Positions start at 1, which leaves 0 free to mean "not found".
  QCOMPARE(ScanForwardInSet(line, 6, blank), 0);
  QCOMPARE(NextLeadByte(line, 1), 3);
  QCOMPARE(PrevLeadByte(line, 6), 3);
  QCOMPARE(NextLeadByte(line, 4), 0);
}

void SrcEditMiscClassesTest::gradientBands() {
  QImage img(10, 4, QImage::Format_RGB32);
  QPainter p(&img);
  // Two steps over 10 pixels make two bands of 5: x 0 to 4 in the start colour and 5 to 9 in the
  // end colour. Pixel 5 is thus the first white one.
  FillGradient(p, clBlack, clWhite, 2, QRect(0, 0, 10, 4), true);
  p.end();
  QCOMPARE(img.pixelColor(0, 0), QColor(Qt::black));
  QCOMPARE(img.pixelColor(9, 3), QColor(Qt::white));
  QCOMPARE(img.pixelColor(5, 0), QColor(Qt::white));
}

// Fonts need a GUI application, so this runner starts one, unlike a guiless one.
QTEST_MAIN(SrcEditMiscClassesTest)
#include "SrcEditMiscClasses_test.moc"
