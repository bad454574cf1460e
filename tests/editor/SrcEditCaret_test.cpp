// Tests of caret placement, moves and the selected text in its three modes, through keys and the mouse.
#include "SrcEditWidgetFixture.h"

#include <QMenu>
#include <QScrollBar>

namespace {

// Without eoScrollPastEol the caret stops one place after the last character, so a line of two
// characters has the positions 1 to 3. The tests of line ends below rely on that limit.
const TSrcEditorOptions kNoPastEol = SRCEDIT_DEFAULT_OPTIONS & ~eoScrollPastEol;

} // namespace

// Each slot builds its own fixture, so no text, options or selection pass from one test to the
// next. A slot ending in _data feeds its rows to the slot of the same name. A QPoint in the rows
// holds the character in x and the line in y, both counted from 1.
class SrcEditCaretTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void keysSelect_data();
  void keysSelect();
  void selTextByMode_data();
  void selTextByMode();
  void caretLimitWithScrollPastEol();
  void caretReachesPositionsOfLineLongerThanScrollWidth();
  void horizontalMoveWrapsLinesWithoutScrollPastEol();
  void verticalMoveKeepsColumn();
  void pointInSelection_data();
  void pointInSelection();
  void gotoLineAndCenterCentresLine();
  void centredHitScrollsSidewaysOnlyAsNeeded_data();
  void centredHitScrollsSidewaysOnlyAsNeeded();
  void selectAllKeepsViewUnlessAsked();
  void mouseClickPlacesCaret();
  void mouseDragSelects();
  void altDragSelectsColumn();
  void shiftClickExtends();
  void doubleClickSelectsWord();
  void clickInsideSelectionCollapses();
  void gutterClickReportsLine();
  void rightReleaseOpensPopupOnce();
  void dragBelowWindowScrolls();
  void wrappedRowEndsAndStarts();
};

// Each case: text, options, start caret, key script, expected selection and caret.
void SrcEditCaretTest::keysSelect_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<uint>("options");
  QTest::addColumn<QPoint>("start");
  QTest::addColumn<QString>("keys");
  QTest::addColumn<QString>("selText");
  QTest::addColumn<QPoint>("caret");
  const uint def = SRCEDIT_DEFAULT_OPTIONS;
  // The end of a selection is exclusive: three steps from character 1 leave the caret at 4, and
  // characters 1 to 3 are selected.
  QTest::newRow("normal three right") << "abc def" << def << QPoint(1, 1) << "S-Right S-Right S-Right" << "abc"
                                      << QPoint(4, 1);
  // The selection runs from (2,1) up to but not including (2,2): "b" with both blanks, the break,
  // then "c". The text goes in with LF, but the selected text joins its lines with CR LF.
  QTest::newRow("normal keeps trailing blanks")
      << "ab  \ncd" << def << QPoint(2, 1) << "S-Down" << "b  \r\nc" << QPoint(2, 2);
  // The NUL counts as an ordinary character and must not end the text early: three characters put
  // End at position 4.
  QTest::newRow("normal keeps NUL") << QStringLiteral("a") + QChar(0) + "b" << def << QPoint(1, 1)
                                    << "S-End" << QStringLiteral("a") + QChar(0) + "b" << QPoint(4, 1);
  // The pair takes two UTF-16 units, characters 2 and 3. The first step goes from 1 to 2, the
  // second crosses both halves from 2 to 4, so the caret never stops between them.
  QTest::newRow("normal steps over surrogate pair")
      << QStringLiteral("a\U0001F600b") << def << QPoint(1, 1) << "S-Right S-Right"
      << QStringLiteral("a\U0001F600") << QPoint(4, 1);
  QTest::newRow("normal left over surrogate pair")
      << QStringLiteral("a\U0001F600b") << def << QPoint(4, 1) << "S-Left" << QStringLiteral("\U0001F600")
      << QPoint(2, 1);
  // Here the caret ends before the anchor. The text still comes in document order: "e" from the
  // first line, the break, then "tw" from before the anchor.
  QTest::newRow("normal back up") << "one\ntwo" << def << QPoint(3, 2) << "S-Up" << "e\r\ntw" << QPoint(3, 1);
  QTest::newRow("line mode") << "one\ntwo\nthree" << def << QPoint(2, 1) << "CS-L S-Down"
                             << "one\r\ntwo\r\n" << QPoint(2, 2);
  QTest::newRow("line mode keeps trailing blanks")
      << "a \nb" << def << QPoint(1, 1) << "CS-L S-Right" << "a \r\n" << QPoint(2, 1);
  // The block covers columns 2 to 4, with column 5 as its exclusive right edge. "ab" has text only
  // in column 2, so two spaces fill the row to the block's width. Breaks stand between the rows,
  // with none after the last.
  QTest::newRow("column pads short line") << "abcdef\nab\nabcdef" << def << QPoint(2, 1)
                                          << "CS-C S-Right S-Right S-Right S-Down S-Down"
                                          << "bcd\r\nb  \r\nbcd" << QPoint(5, 3);
  // The same keys as above, but with eoTrimTrailingSpaces the short row stays "b" without its two
  // filling spaces.
  QTest::newRow("column no padding with trim")
      << "abcdef\nab\nabcdef" << (def | eoTrimTrailingSpaces) << QPoint(2, 1)
      << "CS-C S-Right S-Right S-Right S-Down S-Down" << "bcd\r\nb\r\nbcd" << QPoint(5, 3);
  // An empty line has nothing in columns 3 and 4, so its row is made of filling only: two spaces,
  // as wide as the block.
  QTest::newRow("column line entirely left of block")
      << "abcdef\n\nabcdef" << def << QPoint(3, 1) << "CS-C S-Right S-Right S-Down S-Down"
      << "cd\r\n  \r\ncd" << QPoint(5, 3);
  // Column blocks are measured in display columns. The tab fills columns 1 to 4 and "a" stands in
  // 5, so the block of columns 3 to 5 cuts the tab, which is taken whole. Column 6, where the
  // caret ends, is "b", character 3 of the upper line.
  QTest::newRow("column with tab") << "\tab\n12345678" << def << QPoint(3, 2) << "CS-C S-Right S-Right S-Right S-Up"
                                   << "\ta\r\n345" << QPoint(3, 1);
  // The pair takes columns 2 and 3 of the upper line, the same width as "bc" below it, so it fits
  // the block whole.
  QTest::newRow("column with surrogate pair")
      << QStringLiteral("a\U0001F600bc\nabcd") << def << QPoint(2, 2) << "CS-C S-Right S-Right S-Up"
      << QStringLiteral("\U0001F600\r\nbc") << QPoint(4, 1);
  // The plain Right moves on from the caret, from 2 to 3, and drops the selection; it does not
  // merely jump to the selection's edge.
  QTest::newRow("plain move collapses") << "abc" << def << QPoint(1, 1) << "S-Right Right" << "" << QPoint(3, 1);
}

void SrcEditCaretTest::keysSelect() {
  QFETCH(QString, text);
  QFETCH(uint, options);
  QFETCH(QPoint, start);
  QFETCH(QString, keys);
  QFETCH(QString, selText);
  QFETCH(QPoint, caret);
  TSrcEditWidgetFixture f(text, options);
  // Placing the caret also sets the start of the selection, so the keys with Shift extend from
  // here.
  f->SetCaretXY(BufferCoord(start.x(), start.y()));
  f.Keys(keys);
  QCOMPARE(f->SelText(), selText);
  QCOMPARE(QPoint(f->CaretX(), f->CaretY()), caret);
}

// The selected text as cut and drag-move use it: exactly what is selected.
void SrcEditCaretTest::selTextByMode_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("mode");
  QTest::addColumn<QPoint>("anchor");
  QTest::addColumn<QPoint>("end");
  QTest::addColumn<QString>("expected");
  QTest::newRow("normal middle lines whole") << "ab \n  mid  \ncd" << int(smNormal) << QPoint(2, 1) << QPoint(2, 3)
                                             << "b \r\n  mid  \r\nc";
  // The anchor stands after the end; the two are put in order first, giving characters 2 and 3.
  QTest::newRow("normal reversed") << "hello" << int(smNormal) << QPoint(4, 1) << QPoint(2, 1) << "el";
  QTest::newRow("line single") << "x\t\ny" << int(smLine) << QPoint(1, 1) << QPoint(2, 1) << "x\t\r\n";
  // Both ends are in column 2, so the block has no width. The result is wholly empty, without even
  // the break between its two rows.
  QTest::newRow("column zero width is empty") << "abc\nabc" << int(smColumn) << QPoint(2, 1) << QPoint(2, 2) << "";
  // Character 3 is the second half of the pair in 2 and 3. The left edge moves on to 4, so half a
  // pair never gets into the text, and only "b" remains before 5.
  QTest::newRow("column edge on pair half moves on")
      << QStringLiteral("a\U0001F600bc") << int(smColumn) << QPoint(3, 1) << QPoint(5, 1) << "b";
}

void SrcEditCaretTest::selTextByMode() {
  QFETCH(QString, text);
  QFETCH(int, mode);
  QFETCH(QPoint, anchor);
  QFETCH(QPoint, end);
  QFETCH(QString, expected);
  TSrcEditWidgetFixture f(text);
  f->SetSelectionMode(TSrcSelectionMode(mode));
  // Set directly: the anchor may stand inside a pair for the edge case.
  f->SetBlockBegin(BufferCoord(anchor.x(), anchor.y()));
  f->SetBlockEnd(BufferCoord(end.x(), end.y()));
  QCOMPARE(f->SelText(), expected);
}

void SrcEditCaretTest::caretLimitWithScrollPastEol() {
  TSrcEditWidgetFixture f("short", SRCEDIT_DEFAULT_OPTIONS | eoScrollPastEol);
  // A scroll width of 1024 columns allows caret positions 1 to 1025, the last one standing after
  // the final column. That is why 1025 is kept and 1026 is cut back to it.
  QCOMPARE(f->MaxScrollWidth(), 1024);
  f->SetCaretXY(BufferCoord(1025, 1));
  QCOMPARE(f->CaretX(), 1025);
  f->SetCaretXY(BufferCoord(1026, 1));
  QCOMPARE(f->CaretX(), 1025);
  // With the option off the text itself sets the limit: "short" has five characters, so 50 is cut
  // to 6.
  f->SetOptions(kNoPastEol);
  f->SetCaretXY(BufferCoord(50, 1));
  QCOMPARE(f->CaretX(), 6);
}

// The scroll width limits scrolling past the end of a line, never a place inside its text:
// setting the caret or the selection there, End and typing all act on the real position.
void SrcEditCaretTest::caretReachesPositionsOfLineLongerThanScrollWidth() {
  const QString line(1100, u'a');
  TSrcEditWidgetFixture f("short\n" + line, SRCEDIT_DEFAULT_OPTIONS | eoScrollPastEol);
  QCOMPARE(f->MaxScrollWidth(), 1024);
  f->SetCaretXY(BufferCoord(1051, 2));
  QCOMPARE(f->CaretX(), 1051);
  // Past the end of a long line the limit is the end of its text, 1100 + 1, and not the scroll
  // width. The larger of the two limits holds for a line.
  f->SetCaretXY(BufferCoord(1200, 2));
  QCOMPARE(f->CaretX(), 1101);
  // Both ends lie beyond 1025. If they were cut to the scroll width they would fall together and
  // the selection would be empty instead of ten characters.
  f->SetBlockBegin(BufferCoord(1060, 2));
  f->SetBlockEnd(BufferCoord(1070, 2));
  QCOMPARE(f->SelText(), QString(10, u'a'));
  f->SetCaretXY(BufferCoord(1, 2));
  f.Keys("End");
  QCOMPARE(f->CaretX(), 1101);
  f->SetCaretXY(BufferCoord(1051, 2));
  // The letter must go in before character 1051, leaving 1050 letters on its left and the
  // remaining 50 on its right.
  QTest::keyClicks(f.Edit.get(), QStringLiteral("X"));
  QCOMPARE(f->Lines()->Get(1), QString(1050, u'a') + u'X' + QString(50, u'a'));
  // Moving up to the short line still stops at the scroll width.
  f->SetCaretXY(BufferCoord(1101, 1));
  QCOMPARE(f->CaretX(), 1025);
}

void SrcEditCaretTest::horizontalMoveWrapsLinesWithoutScrollPastEol() {
  TSrcEditWidgetFixture f("ab\ncd", kNoPastEol);
  f->SetCaretXY(BufferCoord(3, 1));
  f.Keys("Right");
  QCOMPARE(f->CaretXY(), BufferCoord(1, 2));
  f.Keys("Left");
  QCOMPARE(f->CaretXY(), BufferCoord(3, 1));
  // The last line has no next one to go to, so Right at its end leaves the caret where it is.
  f->SetCaretXY(BufferCoord(3, 2));
  f.Keys("Right");
  QCOMPARE(f->CaretXY(), BufferCoord(3, 2));
}

void SrcEditCaretTest::verticalMoveKeepsColumn() {
  // With eoKeepCaretX the column wanted outlives a shorter line: 7 is cut to 3 on "ab" but comes
  // back as 7 on the third line.
  TSrcEditWidgetFixture f("abcdefgh\nab\nabcdefgh", kNoPastEol | eoKeepCaretX);
  f->SetCaretXY(BufferCoord(7, 1));
  f.Keys("Down");
  QCOMPARE(f->CaretXY(), BufferCoord(3, 2));
  f.Keys("Down");
  QCOMPARE(f->CaretXY(), BufferCoord(7, 3));
  // A tab counts its display width: column 6 lands after the tab and one letter.
  f->Lines()->SetText(QStringLiteral("abcdefgh\n\txyz"));
  // Setting the caret anew replaces the remembered column 7 with 6. On the second line the tab
  // fills columns 1 to 4 and "x" stands in 5, so column 6 is "y", character 3.
  f->SetCaretXY(BufferCoord(6, 1));
  f.Keys("Down");
  QCOMPARE(f->CaretXY(), BufferCoord(3, 2));
}

void SrcEditCaretTest::pointInSelection_data() {
  QTest::addColumn<int>("mode");
  QTest::addColumn<QPoint>("pos");
  QTest::addColumn<bool>("inside");
  // Selection (3,1)..(2,3) over "abcdef" lines.
  QTest::newRow("normal before begin") << int(smNormal) << QPoint(2, 1) << false;
  // The range includes its beginning and excludes its end: (3,1) is inside, (2,3) is not.
  QTest::newRow("normal at begin") << int(smNormal) << QPoint(3, 1) << true;
  // On a line between the two ends every character counts, even one left of the beginning's
  // character 3.
  QTest::newRow("normal middle line start") << int(smNormal) << QPoint(1, 2) << true;
  QTest::newRow("normal at end") << int(smNormal) << QPoint(2, 3) << false;
  QTest::newRow("line anywhere") << int(smLine) << QPoint(6, 3) << true;
  QTest::newRow("line below") << int(smLine) << QPoint(1, 4) << false;
  QTest::newRow("column inside") << int(smColumn) << QPoint(2, 2) << true;
  QTest::newRow("column right edge") << int(smColumn) << QPoint(3, 2) << false;
  QTest::newRow("column left of block") << int(smColumn) << QPoint(1, 2) << false;
}

void SrcEditCaretTest::pointInSelection() {
  QFETCH(int, mode);
  QFETCH(QPoint, pos);
  QFETCH(bool, inside);
  TSrcEditWidgetFixture f("abcdef\nabcdef\nabcdef\nabcdef");
  f->SetSelectionMode(TSrcSelectionMode(mode));
  // The caret comes first, then the two ends of the selection.
  f->SetCaretAndSelection(BufferCoord(2, 3), BufferCoord(3, 1), BufferCoord(2, 3));
  QCOMPARE(f->IsPointInSelection(BufferCoord(pos.x(), pos.y())), inside);
}

void SrcEditCaretTest::gotoLineAndCenterCentresLine() {
  QStringList lines;
  for (int i = 1; i <= 1000; ++i)
    lines << QString::number(i);
  TSrcEditWidgetFixture f(lines.join(u'\n'));
  // The caret starts far off and at character 3, so the checks show both the jump and the return
  // to character 1.
  f->SetCaretXY(BufferCoord(3, 900));
  f->GotoLineAndCenter(500);
  QCOMPARE(f->CaretXY(), BufferCoord(1, 500));
  // With 21 rows in the window, 10 stand above the line and the top is 490. With 20 rows the
  // division rounds down: 9 above and 10 below.
  QCOMPARE(f->TopLine(), 500 - (f->LinesInWindow() - 1) / 2);
  QCOMPARE(f->LeftChar(), 1);
  QVERIFY(!f->SelAvail());
}

// A search hit is selected and shown with the row centred. Columns count
// from the right edge of the view where `fromRight` is set.
void SrcEditCaretTest::centredHitScrollsSidewaysOnlyAsNeeded_data() {
  QTest::addColumn<int>("line");
  QTest::addColumn<int>("column");
  QTest::addColumn<bool>("fromRight");
  QTest::addColumn<int>("leftBefore");
  QTest::addColumn<QString>("expected");
  QTest::newRow("hit in a line that fits") << 60 << 8 << true << 1 << "unchanged";
  QTest::newRow("hit at the start of a line that fits") << 60 << 1 << false << 1 << "unchanged";
  QTest::newRow("hit right of the view") << 1 << 250 << false << 1 << "caret at the right edge";
  QTest::newRow("hit left of the scrolled view") << 1 << 20 << false << 200 << "hit start";
}

void SrcEditCaretTest::centredHitScrollsSidewaysOnlyAsNeeded() {
  QFETCH(int, line);
  QFETCH(int, column);
  QFETCH(bool, fromRight);
  QFETCH(int, leftBefore);
  QFETCH(QString, expected);
  // This one-letter text serves only to measure the window: the lines that have to fit are built
  // from its width in characters.
  TSrcEditWidgetFixture f(QStringLiteral("x"));
  const int chars = f->CharsInWindow();
  QVERIFY(chars > 20);
  QStringList lines;
  lines << QString(300, u'a');
  for (int i = 2; i <= 100; ++i)
    lines << QString(chars - 2, u'b');
  f->Lines()->SetText(lines.join(u'\n'));
  f->SetLeftChar(leftBefore);
  // Makes sure the view really took the starting position. Otherwise the case with 200 could pass
  // without a scrolled view to come back from.
  QCOMPARE(f->LeftChar(), leftBefore);
  const int start = fromRight ? chars - column : column;
  const int length = 5;
  f->SetCaretXY(BufferCoord(start, line));
  // The caret has to end after the hit. For the hit at 250 it stands at 255, so the left character
  // becomes 256 minus the window's width. With the caret left at 250 the end of the hit would be
  // out of view and the last check would fail.
  f->SetSelLength(length);
  f->EnsureCursorPosVisibleEx(true);
  QCOMPARE(f->TopLine(), std::max(1, line - (f->LinesInWindow() - 1) / 2));
  if (expected == QLatin1String("unchanged"))
    QCOMPARE(f->LeftChar(), leftBefore);
  else if (expected == QLatin1String("caret at the right edge"))
    QCOMPARE(f->LeftChar(), f->CaretX() - chars + 1);
  else
    QCOMPARE(f->LeftChar(), start);
  // The whole hit is in view.
  QVERIFY(start >= f->LeftChar());
  QVERIFY(start + length <= f->LeftChar() + chars);
}

void SrcEditCaretTest::selectAllKeepsViewUnlessAsked() {
  QStringList lines;
  for (int i = 1; i <= 200; ++i)
    lines << QStringLiteral("line %1").arg(i);
  TSrcEditWidgetFixture f(lines.join(u'\n'));
  f->SetTopLine(20);
  f.Keys("C-A");
  QCOMPARE(f->TopLine(), 20);
  QCOMPARE(f->BlockBegin(), BufferCoord(1, 1));
  QCOMPARE(f->BlockEnd(), BufferCoord(9, 200));
  QCOMPARE(f->CaretXY(), BufferCoord(9, 200));
  f->SetCaretXY(BufferCoord(1, 1));
  // The top line is set after the caret, because placing the caret may itself scroll the view.
  f->SetTopLine(20);
  f->SetOptions(f->Options() | eoScrollBySelectAll);
  f->SelectAll();
  // Now the view follows the caret, with the last line in the bottom row: 20 rows would give a top
  // line of 181.
  QCOMPARE(f->TopLine(), 200 - f->LinesInWindow() + 1);
}

void SrcEditCaretTest::mouseClickPlacesCaret() {
  TSrcEditWidgetFixture f("first line\n\tsecond");
  QTest::mouseClick(f->viewport(), Qt::LeftButton, {}, f.PixelOf(4, 1));
  QCOMPARE(f->CaretXY(), BufferCoord(4, 1));
  // Column 5 of "\tsecond" is the "s" after the tab.
  QTest::mouseClick(f->viewport(), Qt::LeftButton, {}, f.PixelOf(2, 2));
  QCOMPARE(f->CaretXY(), BufferCoord(2, 2));
  QCOMPARE(f->DisplayX(), 5);
  QVERIFY(!f->SelAvail());
}

void SrcEditCaretTest::mouseDragSelects() {
  TSrcEditWidgetFixture f("hello world\nsecond line");
  // The press sets the anchor before "w" and the move extends the selection to before "o" of
  // "second", which is not included.
  QTest::mousePress(f->viewport(), Qt::LeftButton, {}, f.PixelOf(7, 1));
  QTest::mouseMove(f->viewport(), f.PixelOf(4, 2));
  QTest::mouseRelease(f->viewport(), Qt::LeftButton, {}, f.PixelOf(4, 2));
  QCOMPARE(f->SelText(), QStringLiteral("world\r\nsec"));
  QCOMPARE(f->CaretXY(), BufferCoord(4, 2));
}

void SrcEditCaretTest::altDragSelectsColumn() {
  TSrcEditWidgetFixture f("abcdef\nab\nabcdef", SRCEDIT_DEFAULT_OPTIONS | eoAltSetsColumnMode);
  // The mode is chosen at the press: the move that follows carries no modifier, yet the selection
  // stays a column block.
  QTest::mousePress(f->viewport(), Qt::LeftButton, Qt::AltModifier, f.PixelOf(2, 1));
  QTest::mouseMove(f->viewport(), f.PixelOf(5, 3));
  QTest::mouseRelease(f->viewport(), Qt::LeftButton, Qt::AltModifier, f.PixelOf(5, 3));
  QCOMPARE(int(f->SelectionMode()), int(smColumn));
  QCOMPARE(f->SelText(), QStringLiteral("bcd\r\nb  \r\nbcd"));
  // A press without Alt returns to normal selection.
  QTest::mouseClick(f->viewport(), Qt::LeftButton, {}, f.PixelOf(1, 1));
  QCOMPARE(int(f->SelectionMode()), int(smNormal));
}

void SrcEditCaretTest::shiftClickExtends() {
  TSrcEditWidgetFixture f("one two three");
  QTest::mouseClick(f->viewport(), Qt::LeftButton, {}, f.PixelOf(5, 1));
  // The anchor stays at 5, where the plain click put it; only the other end moves to 8.
  QTest::mouseClick(f->viewport(), Qt::LeftButton, Qt::ShiftModifier, f.PixelOf(8, 1));
  QCOMPARE(f->SelText(), QStringLiteral("two"));
}

void SrcEditCaretTest::doubleClickSelectsWord() {
  TSrcEditWidgetFixture f("call $name.value();");
  // As the system sends it: a click, then the double click.
  QTest::mouseClick(f->viewport(), Qt::LeftButton, {}, f.PixelOf(8, 1));
  // The word reaches from "$" at 6 to the dot at 11, although the click is on its "a" at 8. The
  // dollar sign belongs to the word, the dot ends it, and the caret stands after it.
  QTest::mouseDClick(f->viewport(), Qt::LeftButton, {}, f.PixelOf(8, 1));
  QCOMPARE(f->SelText(), QStringLiteral("$name"));
  QCOMPARE(f->CaretXY(), BufferCoord(11, 1));
}

void SrcEditCaretTest::clickInsideSelectionCollapses() {
  TSrcEditWidgetFixture f("abcdefgh");
  f->SetCaretAndSelection(BufferCoord(7, 1), BufferCoord(2, 1), BufferCoord(7, 1));
  QTest::mousePress(f->viewport(), Qt::LeftButton, {}, f.PixelOf(4, 1));
  // Until the release the press may still become a drag: the selection stays.
  QCOMPARE(f->SelText(), QStringLiteral("bcdef"));
  // With no move between press and release this was a plain click, so the caret goes to the
  // clicked place and the selection is dropped only now.
  QTest::mouseRelease(f->viewport(), Qt::LeftButton, {}, f.PixelOf(4, 1));
  QVERIFY(!f->SelAvail());
  QCOMPARE(f->CaretXY(), BufferCoord(4, 1));
}

void SrcEditCaretTest::gutterClickReportsLine() {
  TSrcEditWidgetFixture f("a\nb\nc");
  // The two clicks below need a left part and a right edge that do not overlap: x = 2 and three
  // pixels before the gutter's end.
  QVERIFY(f->GutterWidth() > 20);
  int clickedLine = 0, clicks = 0;
  f->OnGutterClick = [&](TCustomSrcEdit *, Qt::MouseButton, int, int, int line, TSrcEditMark *) {
    clickedLine = line;
    ++clicks;
  };
  // Only the height is taken from the text position, since the horizontal place has to lie inside
  // the gutter.
  const int y = f.PixelOf(1, 2).y();
  QTest::mouseClick(f->viewport(), Qt::LeftButton, {}, QPoint(2, y));
  QCOMPARE(clicks, 1);
  QCOMPARE(clickedLine, 2);
  // Near the gutter's right edge a release does nothing.
  QTest::mouseClick(f->viewport(), Qt::LeftButton, {}, QPoint(f->GutterWidth() - 3, y));
  QCOMPARE(clicks, 1);
}

void SrcEditCaretTest::rightReleaseOpensPopupOnce() {
  TSrcEditWidgetFixture f("abc def\nsecond");
  QMenu menu;
  menu.addAction(QStringLiteral("item"));
  int opened = 0;
  QObject::connect(&menu, &QMenu::aboutToShow, [&] { ++opened; });
  f->SetPopupMenu(&menu);
  QTest::mousePress(f->viewport(), Qt::RightButton, {}, f.PixelOf(3, 2));
  // The press alone must not open the menu; the release does it, and just once.
  QCOMPARE(opened, 0);
  QTest::mouseRelease(f->viewport(), Qt::RightButton, {}, f.PixelOf(3, 2));
  QCOMPARE(opened, 1);
  // The menu is still open after the release has returned, so showing it does not wait for a
  // choice. A waiting menu would hold up the test at the release.
  QVERIFY(menu.isVisible());
  // The menu is closed before the next clicks, since an open popup takes the mouse input for
  // itself.
  menu.hide();
  // A release in the gutter is a gutter click, not a menu.
  QTest::mouseClick(f->viewport(), Qt::RightButton, {}, QPoint(2, f.PixelOf(1, 1).y()));
  QCOMPARE(opened, 1);
  // Without a menu nothing opens.
  f->SetPopupMenu(nullptr);
  QTest::mouseClick(f->viewport(), Qt::RightButton, {}, f.PixelOf(2, 1));
  QCOMPARE(opened, 1);
}

void SrcEditCaretTest::dragBelowWindowScrolls() {
  QStringList lines;
  for (int i = 1; i <= 300; ++i)
    lines << QStringLiteral("row %1").arg(i);
  TSrcEditWidgetFixture f(lines.join(u'\n'));
  QTest::mousePress(f->viewport(), Qt::LeftButton, {}, f.PixelOf(1, 2));
  // Two rows below the last full row, so the pointer is outside the text area while the button is
  // held.
  const QPoint below(f.PixelOf(3, 2).x(), f->LinesInWindow() * f->LineHeight() + 2 * f->LineHeight());
  QTest::mouseMove(f->viewport(), below);
  const int top = f->TopLine();
  // No further mouse event is sent after the one move, so the view has to go on scrolling by
  // itself while events are processed. Four more lines are the proof.
  QTRY_VERIFY_WITH_TIMEOUT(f->TopLine() >= top + 4, 3000);
  QTest::mouseRelease(f->viewport(), Qt::LeftButton, {}, below);
  const int stopped = f->TopLine();
  // Waits long enough for a scroll still running after the release to show itself.
  QTest::qWait(250);
  QCOMPARE(f->TopLine(), stopped);
  QCOMPARE(f->BlockBegin(), BufferCoord(1, 2));
  // Without scrolling the caret could not get below the first window of lines. The next check ties
  // it to the last row of the view where the scrolling stopped.
  QVERIFY(f->CaretY() > f->LinesInWindow());
  QCOMPARE(f->CaretY(), f->TopLine() + f->LinesInWindow() - 1);
}

// With word wrap the caret at a wrap point stands at the end of the upper row or
// the start of the lower one: End, Right and Left switch between the two.
void SrcEditCaretTest::wrappedRowEndsAndStarts() {
  // End has to go to the end of the display row here, so the option that changes what the End key
  // does is switched off.
  TSrcEditWidgetFixture f(QString(), SRCEDIT_DEFAULT_OPTIONS & ~eoEnhanceEndKey);
  QString line;
  for (int i = 0; i < 40; ++i)
    line += QStringLiteral("word%1 ").arg(i % 10);
  f->Lines()->SetText(line);
  f->SetWordWrap(true);
  // Lets pending events run first, so that the rows are counted with the wrapping in place.
  QCoreApplication::processEvents();
  QVERIFY(f->DisplayLineCount() > 2);
  f->SetCaretXY(BufferCoord(1, 1));
  f.Keys("End");
  QCOMPARE(f->DisplayY(), 1);
  // This is both the place after the last character of row 1 and the first character of row 2, so
  // the character alone cannot tell the rows apart. Each check below therefore looks at the
  // display row too.
  const int wrapChar = f->CaretX();
  // Guards the case itself: End must have stopped at a wrap point, not at the start or the end of
  // the whole line.
  QVERIFY(wrapChar > 1 && wrapChar < line.size());
  f.Keys("Right");
  // Right only changes the row: the character stays the same while the caret goes from the end of
  // row 1 to column 1 of row 2.
  QCOMPARE(f->CaretX(), wrapChar);
  QCOMPARE(f->DisplayY(), 2);
  QCOMPARE(f->DisplayX(), 1);
  f.Keys("Left");
  QCOMPARE(f->CaretX(), wrapChar);
  QCOMPARE(f->DisplayY(), 1);
  f.Keys("Home");
  QCOMPARE(f->CaretXY(), BufferCoord(1, 1));
  f.Keys("Down");
  QCOMPARE(f->DisplayY(), 2);
  QCOMPARE(f->CaretY(), 1);
}

QTEST_MAIN(SrcEditCaretTest)
#include "SrcEditCaret_test.moc"
