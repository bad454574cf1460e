// Tests of the comparison text view.
#include "tools/CodeEditor.h"

#include "platform/text/ProgramFiles.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QScrollBar>
#include <QtTest>
#include <stdexcept>

namespace {

// Sets a fixed-width font, since the tests that click or sample by cell multiply CharWidth() by a
// column, which only fits when all characters are equally wide. The TypeWriter hint steers Qt to
// another monospaced font where the named one is absent.
void UseTestFont(TCodeEdit &edit) {
  QFont f(QStringLiteral("DejaVu Sans Mono"), 10);
  f.setStyleHint(QFont::TypeWriter);
  edit.setFont(f);
}

// Turns a cell into a viewport pixel. The column counts screen cells after tab expansion, not
// characters, and the row counts from the top of the view, so the view must not be scrolled. The
// added half cell keeps the point off cell borders: column 5 gives gutter + margin + 5.5 character
// widths.
QPoint CellCenter(const TCodeEdit &edit, int screenCol, int row) {
  return QPoint(edit.GutterWidth() + TCodeEdit::TextMargin + screenCol * edit.CharWidth() +
                    edit.CharWidth() / 2,
                TCodeEdit::TopMargin + row * edit.LineHeight() + edit.LineHeight() / 2);
}

// Renders the viewport into an image, with no window shown, and samples three pixels from the
// right edge at half the row's height. Short lines end well before that point, so the pixel shows
// the line's background and not its text.
QColor PixelInRow(TCodeEdit &edit, int row) {
  const QImage image = edit.viewport()->grab().toImage();
  return image.pixelColor(image.width() - 3,
                          TCodeEdit::TopMargin + row * edit.LineHeight() + edit.LineHeight() / 2);
}

// The view with its drag handlers reachable.
class TDragProbe : public TCodeEdit {
public:
  using TCodeEdit::dragEnterEvent;
  using TCodeEdit::dragMoveEvent;
};

}  // namespace

// QtTest runs each private slot as a test, except that a slot ending in _data fills the table for
// the test of the same name, which then runs once per row and reads its columns by QFETCH.
class CodeEditorTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void decimalDigits_data();
  void decimalDigits();
  void linesKeepOffsetsAndGuardTheirObjects();
  void emptyViewPaintsBackgroundAndGutter();
  void changedMarksShowModifiedColour();
  void setColorKeepsSpecialColours();
  void scaledScrollBarForManyLines();
  void tabsExpandAndMapClicks();
  void doubleClickSelectsAsciiWordOnly();
  void keysMoveAndExtend_data();
  void keysMoveAndExtend();
  void editing_data();
  void editing();
  void linesReferToTextsTheyKeep();
  void asciiBytesSplitAsText_data();
  void asciiBytesSplitAsText();
  void editKeysJournalAndFollowCaret_data();
  void editKeysJournalAndFollowCaret();
  void readOnlyOnlyCopies();
  void journalKeepsTheNewestHundred();
  void droppedFileGoesToHandler();
  void dragsAreAnsweredByTheirHandlers_data();
  void dragsAreAnsweredByTheirHandlers();
};

// The gutters of both comparison panes size by this count.
void CodeEditorTest::decimalDigits_data() {
  QTest::addColumn<int>("n");
  QTest::addColumn<int>("digits");
  // Zero still takes one digit, so a count made by dividing until nothing is left needs a special
  // case here.
  QTest::newRow("no lines") << 0 << 1;
  QTest::newRow("9") << 9 << 1;
  QTest::newRow("10") << 10 << 2;
  QTest::newRow("999") << 999 << 3;
  QTest::newRow("1000") << 1000 << 4;
  // The top of the int range: a limit multiplied by ten until it exceeds n would overflow an int
  // on this row.
  QTest::newRow("largest int") << 2147483647 << 10;
}

void CodeEditorTest::decimalDigits() {
  QFETCH(int, n);
  QFETCH(int, digits);
  QCOMPARE(DecimalDigits(n), digits);
}

// A line's TextOffset is the sum of the lengths of the lines before it plus two for each CR LF
// between them. Adding, inserting, replacing and deleting must all renumber the lines that follow,
// which is checked after each change.
void CodeEditorTest::linesKeepOffsetsAndGuardTheirObjects() {
  TCodeEdit edit;
  TLines &lines = edit.Lines();
  lines.Add("abc");
  lines.Add("de");
  // The lines are now abc, x, de, so x starts at 3 + 2 = 5 and de at 5 + 1 + 2 = 8.
  lines.Insert(1, "x");
  QCOMPARE(lines.GetLineObj(0).TextOffset, 0);
  QCOMPARE(lines.GetLineObj(1).TextOffset, 5);
  QCOMPARE(lines.GetLineObj(2).TextOffset, 8);
  lines.Put(1, "wxyz");
  QCOMPARE(lines.GetLineObj(2).TextOffset, 11);
  // With abc gone, wxyz moves to 0 and de to 4 + 2 = 6.
  lines.Delete(0);
  QCOMPARE(lines.GetLineObj(0).TextOffset, 0);
  QCOMPARE(lines.GetLineObj(1).TextOffset, 6);
  QCOMPARE(edit.OffsetToPos(7), QPoint(1, 1));
  // The break stands between lines only; the last line gets none.
  QCOMPARE(lines.Text(), QString("wxyz\r\nde"));
  // Two lines are left, so index 2 is the first one out of range. The exception is caught by hand
  // because its message is compared too; QFAIL ends the test if nothing is thrown.
  try {
    lines.GetLineObj(2);
    QFAIL("no exception");
  } catch (const std::out_of_range &e) {
    QCOMPARE(QString(e.what()), QString("TLines.GetLineObj() - index out of bounds."));
  }
  // Every line must have its object, so a null one is refused both when appending and when
  // inserting.
  QVERIFY_THROWS_EXCEPTION(std::logic_error, lines.AddObject("a", nullptr));
  QVERIFY_THROWS_EXCEPTION(std::logic_error, lines.InsertObject(0, "a", nullptr));
}

void CodeEditorTest::emptyViewPaintsBackgroundAndGutter() {
  TCodeEdit edit;
  edit.resize(300, 200);
  edit.Lines().Clear();
  QCOMPARE(edit.GutterWidth(), 20);
  QCOMPARE(edit.CaretPos(), QPoint(0, 0));
  const QImage image = edit.viewport()->grab().toImage();
  // The gutter is 20 pixels wide here, so x = 5 lies inside it and x = 150 lies in the text area.
  QCOMPARE(image.pixelColor(5, 50), ColorToQColor(clBtnFace));
  QCOMPARE(image.pixelColor(150, 50), ColorToQColor(clWindow));
}

void CodeEditorTest::changedMarksShowModifiedColour() {
  TCodeEdit edit;
  UseTestFont(edit);
  edit.resize(300, 200);
  edit.Lines().Assign(QStringList{"one", "two"});
  // Filling the view by Assign does not count as a change, so both rows start in the plain window
  // colour.
  QCOMPARE(PixelInRow(edit, 0), ColorToQColor(clWindow));
  QCOMPARE(PixelInRow(edit, 1), ColorToQColor(clWindow));
  // Column 3 is the end of "two". The key is sent without Shift, so a lower-case x is appended.
  edit.SetCaretPos(QPoint(3, 1));
  QTest::keyClick(&edit, Qt::Key_X);
  QCOMPARE(edit.Lines().Strings(1), QString("twox"));
  // Only the edited line takes the modified colour; its neighbour must stay as it was.
  QCOMPARE(PixelInRow(edit, 0), ColorToQColor(clWindow));
  QCOMPARE(PixelInRow(edit, 1), ColorToQColor(edit.ModifiedLineColor()));
}

void CodeEditorTest::setColorKeepsSpecialColours() {
  TCodeEdit edit;
  edit.resize(300, 200);
  edit.Lines().Assign(QStringList{"a", "b"});
  // GetLineObj() hands out the view's own object, so writing to it gives this line a colour
  // different from the view's.
  edit.Lines().GetLineObj(1).LineColor = clYellow;
  edit.SetColor(clAqua);
  QCOMPARE(edit.Lines().GetLineObj(0).LineColor, clAqua);
  QCOMPARE(edit.Lines().GetLineObj(1).LineColor, clYellow);
  QCOMPARE(PixelInRow(edit, 1), ColorToQColor(clYellow));
}

void CodeEditorTest::scaledScrollBarForManyLines() {
  TCodeEdit edit;
  edit.resize(300, 200);
  QStringList lines;
  for (int i = 0; i < 100000; ++i)
    lines << QString::number(i);
  edit.Lines().Assign(lines);
  // With a shift of 2 one bar unit stands for four lines, so 100000 lines need about 25000 units.
  // A shift of 1 would need about 50000 and break the limit checked next.
  QCOMPARE(edit.ScrollShift(), 2);
  QVERIFY(edit.verticalScrollBar()->maximum() <= 32766);
  edit.SetTopLine(1001);
  QCOMPARE(edit.TopLine(), 1000);
  edit.SetTopLine(50003);
  QCOMPARE(edit.TopLine(), 50000);
  // A line step of the bar moves one line, not one bar unit.
  edit.SetTopLine(400);
  edit.verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  QCOMPARE(edit.TopLine(), 401);
}

void CodeEditorTest::tabsExpandAndMapClicks() {
  TCodeEdit edit;
  UseTestFont(edit);
  edit.resize(400, 200);
  edit.Lines().Assign(QStringList{"\tab"});
  // The tab covers screen columns 0..3, "a" is at 4, "b" at 5.
  QTest::mouseClick(edit.viewport(), Qt::LeftButton, {}, CellCenter(edit, 5, 0));
  // The caret is a character index, not a screen column: the tab is 0, "a" is 1 and "b" is 2. A
  // click on cell 2, inside the tab, lands in front of the tab at 0.
  QCOMPARE(edit.CaretPos(), QPoint(2, 0));
  QTest::mouseClick(edit.viewport(), Qt::LeftButton, {}, CellCenter(edit, 2, 0));
  QCOMPARE(edit.CaretPos(), QPoint(0, 0));
  // The text is drawn four cells in: cells 0..3 stay background.
  const QImage image = edit.viewport()->grab().toImage();
  const int y0 = TCodeEdit::TopMargin, x0 = edit.GutterWidth() + TCodeEdit::TextMargin;
  bool inkInTab = false, inkAfter = false;
  // Any pixel that differs from the window colour counts as ink, so even a faint smoothed edge is
  // found. The first range covers the four cells of the tab, the second the two cells of "a" and
  // "b".
  for (int y = y0; y < y0 + edit.LineHeight(); ++y) {
    for (int x = x0; x < x0 + 4 * edit.CharWidth(); ++x)
      inkInTab |= image.pixelColor(x, y) != ColorToQColor(clWindow);
    for (int x = x0 + 4 * edit.CharWidth(); x < x0 + 6 * edit.CharWidth(); ++x)
      inkAfter |= image.pixelColor(x, y) != ColorToQColor(clWindow);
  }
  QVERIFY(!inkInTab);
  QVERIFY(inkAfter);
}

void CodeEditorTest::doubleClickSelectsAsciiWordOnly() {
  TCodeEdit edit;
  UseTestFont(edit);
  edit.resize(400, 200);
  edit.Lines().Assign(QStringList{"foo_bar baz"});
  // Cell 5 is the "a" of "bar", which fills cells 4 to 6. The underscore ends the word on the left
  // and the space on the right, and the caret goes behind the selection, at 7.
  QTest::mouseDClick(edit.viewport(), Qt::LeftButton, {}, CellCenter(edit, 5, 0));
  QCOMPARE(edit.GetSelText(), QString("bar"));
  QCOMPARE(edit.CaretPos(), QPoint(7, 0));
  // Seen from the other side, the underscore also ends the word "foo".
  QTest::mouseDClick(edit.viewport(), Qt::LeftButton, {}, CellCenter(edit, 1, 0));
  QCOMPARE(edit.GetSelText(), QString("foo"));
}

// The rows work on the lines "ab cd", "efghij" and "kl". Start and caret are (column, line), and
// the last column is the text selected afterwards, empty for moves without Shift.
void CodeEditorTest::keysMoveAndExtend_data() {
  QTest::addColumn<QPoint>("start");
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("modifiers");
  QTest::addColumn<QPoint>("caret");
  QTest::addColumn<QString>("selected");
  const QPoint origin(0, 0);
  QTest::newRow("right wraps") << QPoint(5, 0) << int(Qt::Key_Right) << 0 << QPoint(0, 1) << "";
  QTest::newRow("left wraps") << QPoint(0, 1) << int(Qt::Key_Left) << 0 << QPoint(5, 0) << "";
  // A word step to the right stops at the start of the next word, so from 0 it passes "ab" and the
  // space and lands at 3.
  QTest::newRow("ctrl right word") << QPoint(0, 0) << int(Qt::Key_Right)
                                   << int(Qt::ControlModifier) << QPoint(3, 0) << "";
  // At the end of a line the word step only crosses the break; it does not go on into the next
  // line's first word.
  QTest::newRow("ctrl right at end") << QPoint(5, 0) << int(Qt::Key_Right)
                                     << int(Qt::ControlModifier) << QPoint(0, 1) << "";
  QTest::newRow("ctrl left word") << QPoint(5, 0) << int(Qt::Key_Left)
                                  << int(Qt::ControlModifier) << QPoint(3, 0) << "";
  QTest::newRow("ctrl left to previous line") << QPoint(0, 1) << int(Qt::Key_Left)
                                              << int(Qt::ControlModifier) << QPoint(5, 0) << "";
  QTest::newRow("shift end selects") << QPoint(1, 0) << int(Qt::Key_End)
                                     << int(Qt::ShiftModifier) << QPoint(5, 0) << "b cd";
  QTest::newRow("ctrl end") << origin << int(Qt::Key_End) << int(Qt::ControlModifier)
                            << QPoint(2, 2) << "";
  // The selection runs from column 2 of the first line to column 2 of the second and includes the
  // break as CR LF.
  QTest::newRow("shift down") << QPoint(2, 0) << int(Qt::Key_Down) << int(Qt::ShiftModifier)
                              << QPoint(2, 1) << " cd\r\nef";
  // Both lines reach column 4, so nothing is clipped here. A shorter line in between is covered by
  // editKeysJournalAndFollowCaret().
  QTest::newRow("down keeps wanted column")
      << QPoint(4, 0) << int(Qt::Key_Down) << 0 << QPoint(4, 1) << "";
}

void CodeEditorTest::keysMoveAndExtend() {
  QFETCH(QPoint, start);
  QFETCH(int, key);
  QFETCH(int, modifiers);
  QFETCH(QPoint, caret);
  QFETCH(QString, selected);
  TCodeEdit edit;
  edit.resize(400, 200);
  edit.Lines().Assign(QStringList{"ab cd", "efghij", "kl"});
  edit.SetCaretPos(start);
  QTest::keyClick(&edit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
  QCOMPARE(edit.CaretPos(), caret);
  QCOMPARE(edit.GetSelText(), selected);
}

// The action is a small command that editing() decodes: the part before the colon picks the
// operation and the rest is the text to type or insert.
void CodeEditorTest::editing_data() {
  QTest::addColumn<QStringList>("lines");
  QTest::addColumn<QPoint>("start");
  QTest::addColumn<QString>("action");
  QTest::addColumn<QStringList>("expected");
  QTest::addColumn<QPoint>("caret");
  const QStringList two{"abc", "def"};
  const QString wide(70, u'w');  // longer than the 60 columns an empty view allows for
  QTest::newRow("type") << two << QPoint(1, 0) << "key:X" << QStringList{"aXbc", "def"}
                        << QPoint(2, 0);
  // A view without lines must gain its first line before the character can go anywhere.
  QTest::newRow("type into empty view") << QStringList{} << QPoint(0, 0) << "key:Q"
                                        << QStringList{"Q"} << QPoint(1, 0);
  QTest::newRow("enter splits") << two << QPoint(1, 0) << "enter"
                                << QStringList{"a", "bc", "def"} << QPoint(0, 1);
  // Enter at column 0 puts an empty line above, and the caret moves down with "def".
  QTest::newRow("enter at start") << two << QPoint(0, 1) << "enter"
                                  << QStringList{"abc", "", "def"} << QPoint(0, 2);
  QTest::newRow("enter at end") << two << QPoint(3, 0) << "enter"
                                << QStringList{"abc", "", "def"} << QPoint(0, 1);
  // Joining leaves the caret at the seam, column 3, the old length of "abc".
  QTest::newRow("backspace joins") << two << QPoint(0, 1) << "backspace"
                                   << QStringList{"abcdef"} << QPoint(3, 0);
  QTest::newRow("backspace inside line") << two << QPoint(2, 0) << "backspace"
                                        << QStringList{"ac", "def"} << QPoint(1, 0);
  QTest::newRow("backspace at line end") << two << QPoint(3, 0) << "backspace"
                                         << QStringList{"ab", "def"} << QPoint(2, 0);
  // Nothing precedes the caret, so text and caret must stay as they are. The row for delete at the
  // end of the last line is its counterpart.
  QTest::newRow("backspace at text start") << two << QPoint(0, 0) << "backspace" << two
                                           << QPoint(0, 0);
  QTest::newRow("delete inside line") << two << QPoint(1, 0) << "delete"
                                      << QStringList{"ac", "def"} << QPoint(1, 0);
  QTest::newRow("delete joins") << two << QPoint(3, 0) << "delete" << QStringList{"abcdef"}
                                << QPoint(3, 0);
  QTest::newRow("delete on last line end") << two << QPoint(3, 1) << "delete" << two
                                           << QPoint(3, 1);
  // The first piece joins the text before the caret and the last piece the text after it: "a" +
  // "X", "Y", "Z" + "bc". The caret ends behind the Z.
  QTest::newRow("insert inside line") << two << QPoint(1, 0) << "insert:X\r\nY\r\nZ"
                                      << QStringList{"aX", "Y", "Zbc", "def"} << QPoint(1, 2);
  // The text ends in a break, so its last piece is empty and "def" moves down whole, with the
  // caret at its start.
  QTest::newRow("insert line block at start") << two << QPoint(0, 1) << "insert:X\r\nY\r\n"
                                              << QStringList{"abc", "X", "Y", "def"}
                                              << QPoint(0, 3);
  // A bare LF splits like CR LF. Without a final break the last piece runs into the old line,
  // giving "Ydef".
  QTest::newRow("insert at start without break") << two << QPoint(0, 1) << "insert:X\nY"
                                                 << QStringList{"abc", "X", "Ydef"}
                                                 << QPoint(1, 2);
  QTest::newRow("select all and type") << two << QPoint(0, 0) << "all:Z" << QStringList{"Z"}
                                       << QPoint(1, 0);
  QTest::newRow("type into a wide line") << QStringList{"a", wide, "z"} << QPoint(70, 1) << "key:X"
                                        << QStringList{"a", wide + "X", "z"} << QPoint(71, 1);
  // Four units from (1, 0) are b, c, CR and LF, so the deletion also joins the lines: "a" + "def".
  QTest::newRow("delete a selection over lines") << two << QPoint(1, 0) << "select4:delete"
                                                 << QStringList{"adef"} << QPoint(1, 0);
}

void CodeEditorTest::editing() {
  QFETCH(QStringList, lines);
  QFETCH(QPoint, start);
  QFETCH(QString, action);
  QFETCH(QStringList, expected);
  QFETCH(QPoint, caret);
  // This view is filled from strings and never edited; it supplies the line count, lengths,
  // offsets, colours and flags that each way of filling must match.
  TCodeEdit reference;
  reference.resize(400, 200);
  reference.Lines().Assign(lines);
  // The lines as strings, and as places in one text (UTF-16 and ASCII).
  for (int fill = 0; fill < 3; ++fill) {
    TCodeEdit edit;
    edit.resize(400, 200);
    if (fill == 0)
      edit.Lines().Assign(lines);
    else if (fill == 1)
      edit.Lines().Assign(TTextLines(lines.join("\r\n")));
    else
      edit.Lines().Assign(*TTextLines::FromAscii(lines.join("\n").toLatin1()));
    QCOMPARE(edit.Lines().Count(), reference.Lines().Count());
    QCOMPARE(edit.LongestLength(), reference.LongestLength());
    // Compared before the edit, so no way of filling may mark the view or a line as changed unless
    // filling from strings does.
    QCOMPARE(edit.Lines().Changed(), reference.Lines().Changed());
    for (int i = 0; i < edit.Lines().Count(); ++i) {
      const TLineObj &got = edit.Lines().GetLineObj(i), &want = reference.Lines().GetLineObj(i);
      QCOMPARE(got.TextLength, want.TextLength);
      QCOMPARE(got.TextOffset, want.TextOffset);
      QCOMPARE(got.Changed, want.Changed);
      QCOMPARE(got.LineColor, want.LineColor);
      QCOMPARE(got.LineTag, want.LineTag);
    }
    edit.SetCaretPos(start);
    // The number given to mid() is the length of the prefix with its colon, here 4, and must
    // change along with the prefix.
    if (action.startsWith("key:")) {
      QTest::keyClicks(&edit, action.mid(4));
    } else if (action == "enter") {
      QTest::keyClick(&edit, Qt::Key_Return);
    } else if (action == "backspace") {
      QTest::keyClick(&edit, Qt::Key_Backspace);
    } else if (action == "delete") {
      QTest::keyClick(&edit, Qt::Key_Delete);
    } else if (action.startsWith("insert:")) {
      edit.InsertText(action.mid(7));
    } else if (action.startsWith("all:")) {
      QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(&edit, action.mid(4));
    } else if (action == "select4:delete") {
      // The selection is set by length from the caret, with a break counting as two.
      edit.SetSelLength(4);
      QTest::keyClick(&edit, Qt::Key_Delete);
    }
    QCOMPARE(edit.Lines().ToStringList(), expected);
    QCOMPARE(edit.Lines().Text(), expected.join("\r\n"));
    QCOMPARE(edit.CaretPos(), caret);
    // The offsets must join up again after the edit. For "a", "bc", "def" they are 0, 0 + 1 + 2 =
    // 3 and 3 + 2 + 2 = 7.
    for (int i = 1; i < edit.Lines().Count(); ++i) {
      const TLineObj &prev = edit.Lines().GetLineObj(i - 1);
      QCOMPARE(edit.Lines().GetLineObj(i).TextOffset, prev.TextOffset + prev.TextLength + 2);
    }
  }
}

void CodeEditorTest::asciiBytesSplitAsText_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<bool>("ascii");
  QTest::newRow("empty") << QByteArray() << true;
  // CR LF, LF, CR and CR LF directly after one another: a CR may take only an LF right behind it
  // into its own break.
  QTest::newRow("breaks only") << QByteArray("\r\n\n\r\r\n") << true;
  QTest::newRow("long lines") << QByteArray("0123456789abcdefghij\nklmnopqrstuvwxyz0123456789") << true;
  // CR at the end of one eight-byte word, LF at the start of the next.
  QTest::newRow("cr lf across words") << QByteArray("abcdefg\r\nhijklmn\r\r\nxyz\r") << true;
  // The length is given because the bytes contain NUL, at which a plain C string would end. The
  // literal is split so that the "ef" is not read as part of the hex escape. Both special bytes
  // are below 0x80 and so count as ASCII.
  QTest::newRow("nul and del") << QByteArray("ab\0cd\x7F" "efgh\n\0", 12) << true;
  // Eleven bytes: one full word of eight and a remainder of three, which holds the break.
  QTest::newRow("short tail") << QByteArray("12345678\n12") << true;
  QTest::newRow("high byte in a word") << QByteArray("abc\xC4" "defgh\n") << false;
  // 0x80 is the lowest byte that is not ASCII; here it stands at index 9, past the last full word
  // of eight.
  QTest::newRow("high byte in the tail") << QByteArray("abcdefgh\n\x80") << false;
  // The mark's three bytes are all above 0x7F, so the text is refused although its only letter is
  // ASCII.
  QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBFx") << false;
}

// Plain ASCII bytes give the lines their text gives, also when they come in
// pieces of any size; other bytes give nothing.
void CodeEditorTest::asciiBytesSplitAsText() {
  QFETCH(QByteArray, bytes);
  QFETCH(bool, ascii);
  // Latin-1 turns each byte into one character, so this works for every row; the result is
  // compared only for the ASCII ones.
  const QStringList expected = SplitTextLines(QString::fromLatin1(bytes));
  const std::optional<TTextLines> whole = TTextLines::FromAscii(bytes);
  QCOMPARE(whole.has_value(), ascii);
  if (ascii)
    QCOMPARE(whole->ToStringList(), expected);
  // The sizes run from single bytes, which part every CR from its LF, to 9, one more than a word
  // of eight, so pieces begin at every position within a word.
  for (qsizetype piece = 1; piece <= 9; ++piece) {
    TTextLines::TAsciiSplitter splitter(bytes.size() / 2);  // a guess that falls short
    // Feed() takes the start of the whole buffer and a range in it, not a pointer to the piece.
    // Eleven bytes in pieces of 4 give 0 to 4, 4 to 8 and 8 to 11. Empty input feeds nothing, and
    // Finish() must still give a result.
    for (qsizetype from = 0; from < bytes.size(); from += piece)
      splitter.Feed(bytes.constData(), from, std::min(bytes.size(), from + piece));
    const std::optional<TTextLines> lines = splitter.Finish(bytes);
    QCOMPARE(lines.has_value(), ascii);
    if (ascii)
      QCOMPARE(lines->ToStringList(), expected);
  }
}

// Lines taken from texts that are gone from the caller's hands still read
// right, also in a copy, and lines of a second text next to the first.
void CodeEditorTest::linesReferToTextsTheyKeep() {
  // Both views are declared outside the block so that they outlive the two texts, which are
  // destroyed at its end.
  TCodeEdit a, b;
  {
    const TTextLines ascii = *TTextLines::FromAscii(QByteArray("one\r\nTwo\n"));
    const TTextLines utf16(QString::fromUtf8("drei\rvier €"));
    a.Lines().Add(ascii, 1);
    a.Lines().Add(utf16, 1);
    a.Lines().Add(ascii, 0);
    // Replaces "one", the line just added from the first text, so the view now mixes lines from
    // two texts with one given as a string.
    a.Lines().Put(2, "eins");
    b.Lines().Assign(a.Lines());
  }
  const QStringList expected{"Two", QString::fromUtf8("vier €"), "eins"};
  QCOMPARE(a.Lines().ToStringList(), expected);
  // Clearing the source must not take the texts away from the copy.
  a.Lines().Clear();
  QCOMPARE(b.Lines().ToStringList(), expected);
  QCOMPARE(b.Lines().Text(), expected.join("\r\n"));
  b.SelectAll();
  QCOMPARE(b.GetSelText(), expected.join("\r\n"));
  // "vier €" counts as 6, because lengths are in UTF-16 units and the euro sign is one of them,
  // though it takes three bytes in UTF-8.
  QCOMPARE(b.Lines().GetLineObj(2).TextOffset, 3 + 2 + 6 + 2);
}

void CodeEditorTest::editKeysJournalAndFollowCaret_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<QStringList>("expected");  // the first lines afterwards
  QTest::addColumn<QPoint>("caret");
  QTest::addColumn<int>("kind");
  QTest::addColumn<QString>("journalText");
  QTest::addColumn<bool>("viewFollows");
  QTest::addColumn<QPoint>("caretAfterDown");
  // The caret stands at (2, 1), come down from column 5 of the line above.
  QTest::newRow("typing") << int(Qt::Key_Q) << QStringList{"abcdef", "abq", "xyz", "abcdef"}
                          << QPoint(3, 1) << 0 << "q" << true << QPoint(3, 2);
  QTest::newRow("enter") << int(Qt::Key_Return) << QStringList{"abcdef", "ab", "", "xyz"}
                         << QPoint(0, 2) << 3 << "\r\n" << true << QPoint(0, 3);
  QTest::newRow("backspace") << int(Qt::Key_Backspace) << QStringList{"abcdef", "a", "xyz", "abcdef"}
                             << QPoint(1, 1) << 1 << "b" << true << QPoint(1, 2);
  // Delete leaves the caret where it is: the wanted column and the view stay.
  QTest::newRow("delete") << int(Qt::Key_Delete) << QStringList{"abcdef", "abxyz", "abcdef", "line"}
                          << QPoint(2, 1) << 1 << "\r\n" << false << QPoint(5, 2);
}

void CodeEditorTest::editKeysJournalAndFollowCaret() {
  QFETCH(int, key);
  QFETCH(QStringList, expected);
  QFETCH(QPoint, caret);
  QFETCH(int, kind);
  QFETCH(QString, journalText);
  QFETCH(bool, viewFollows);
  QFETCH(QPoint, caretAfterDown);
  TCodeEdit edit;
  edit.resize(400, 200);
  QStringList lines{"abcdef", "ab", "xyz", "abcdef"};
  for (int i = 0; i < 100; ++i)
    lines << "line";
  edit.Lines().Assign(lines);
  edit.SetCaretPos(QPoint(5, 0));
  // "ab" has only two characters, so the caret is clipped to column 2 while the view still
  // remembers column 5 as the wanted one.
  QTest::keyClick(&edit, Qt::Key_Down);
  QCOMPARE(edit.CaretPos(), QPoint(2, 1));
  // The offset is 6 + 2 for the first line and its break plus 2 within "ab", 10 in all.
  const int before = edit.CaretOffset();
  edit.ScrollToLine(50);
  QTest::keyClick(&edit, Qt::Key(key));
  QCOMPARE(edit.Lines().ToStringList().mid(0, 4), expected);
  QCOMPARE(edit.CaretPos(), caret);
  QCOMPARE(edit.SelLength(), 0);
  // One key press makes one entry, and filling the view has left none before it.
  QCOMPARE(edit.Undo().Count(), 1);
  const TUndo::TUndoItem &item = edit.Undo().Item(0);
  QCOMPARE(item.Kind, kind);
  QCOMPARE(item.Text, journalText);
  QCOMPARE(item.CaretBefore, before);
  QCOMPARE(item.SelStartBefore, before);
  QCOMPARE(item.SelEndBefore, before);
  // The entry stores caret and selection as offsets, not points, and with nothing selected all
  // three agree. After typing they are 11, after Enter 12, after Backspace 9 and after Delete
  // still 10.
  QCOMPARE(item.CaretAfter, edit.CaretOffset());
  QCOMPARE(item.SelStartAfter, edit.CaretOffset());
  QCOMPARE(item.SelEndAfter, edit.CaretOffset());
  QCOMPARE(edit.TopLine(), viewFollows ? caret.y() : 50);
  QTest::keyClick(&edit, Qt::Key_Down);
  QCOMPARE(edit.CaretPos(), caretAfterDown);
}

void CodeEditorTest::readOnlyOnlyCopies() {
  TCodeEdit edit;
  edit.resize(400, 200);
  edit.SetReadOnly(true);
  // Read-only bars the editing keys, not the program: the lines can still be assigned.
  edit.Lines().Assign(QStringList{"abc", "def"});
  edit.SetCaretPos(QPoint(1, 0));
  QTest::keyClicks(&edit, "xy");
  QTest::keyClick(&edit, Qt::Key_Return);
  QTest::keyClick(&edit, Qt::Key_Delete);
  QTest::keyClick(&edit, Qt::Key_Backspace);
  // Gives Ctrl+V something to paste, so the unchanged lines show that the paste was refused.
  QApplication::clipboard()->setText("pasted");
  QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(edit.Lines().ToStringList(), (QStringList{"abc", "def"}));
  edit.SetSelLength(4);
  // Cutting still copies the selection, replacing "pasted" on the clipboard, but leaves the lines
  // alone. The four units from column 1 are b, c, CR and LF.
  QTest::keyClick(&edit, Qt::Key_X, Qt::ControlModifier);
  QCOMPARE(QApplication::clipboard()->text(), QString("bc\r\n"));
  QCOMPARE(edit.Lines().ToStringList(), (QStringList{"abc", "def"}));
  QCOMPARE(edit.Undo().Count(), 0);
}

void CodeEditorTest::journalKeepsTheNewestHundred() {
  TCodeEdit edit;
  edit.resize(400, 200);
  // Each key press makes its own entry; were they merged, the journal would not fill up.
  for (int i = 0; i < 105; ++i)
    QTest::keyClick(&edit, Qt::Key_A);
  QCOMPARE(edit.Undo().Count(), TUndo::Capacity);
  QCOMPARE(edit.Undo().Index(), TUndo::Capacity - 1);
  QCOMPARE(edit.Undo().Item(99).CaretAfter, 105);
  // The five oldest of the 105 entries have dropped out, so the first one left is the sixth key
  // press, with the caret at 6 after it.
  QCOMPARE(edit.Undo().Item(0).CaretAfter, 6);
  // The entries hold offsets into the old text, so assigning new lines empties the journal.
  edit.Lines().Assign(QStringList{"x"});
  QCOMPARE(edit.Undo().Count(), 0);
}

void CodeEditorTest::droppedFileGoesToHandler() {
  TCodeEdit edit;
  edit.resize(400, 200);
  QString got;
  // The handler reports through its last argument whether it took the file, and the drop event is
  // accepted accordingly.
  edit.OnDropFiles = [&](TCodeEdit *, const QString &file, bool &accepted) {
    got = file;
    accepted = true;
  };
  QMimeData mime;
  // Of several files only the first is handed on, as a local path and not as a URL. The events
  // keep a plain pointer to this object, so it must outlive them.
  mime.setUrls({QUrl::fromLocalFile("/tmp/one.txt"), QUrl::fromLocalFile("/tmp/two.txt")});
  QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, {});
  // In a Qt scroll area drag and drop events arrive at the viewport, which passes them on to the
  // view's handlers.
  QApplication::sendEvent(edit.viewport(), &enter);
  QVERIFY(enter.isAccepted());
  QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, {});
  QApplication::sendEvent(edit.viewport(), &drop);
  QCOMPARE(got, QString("/tmp/one.txt"));
  QVERIFY(drop.isAccepted());
}

void CodeEditorTest::dragsAreAnsweredByTheirHandlers_data() {
  QTest::addColumn<bool>("enter");  // else a move over the view
  QTest::addColumn<bool>("file");   // else a drag from one of the program's lists
  QTest::addColumn<bool>("listAccepts");
  QTest::addColumn<bool>("accepted");
  for (const bool enter : {true, false}) {
    const QByteArray name = enter ? "enter: " : "move: ";
    // A file is accepted although the list handler would refuse, which shows that the two kinds of
    // drag are decided separately.
    QTest::newRow(name + "file") << enter << true << false << true;
    QTest::newRow(name + "list item taken") << enter << false << true << true;
    QTest::newRow(name + "list item refused") << enter << false << false << false;
  }
}

void CodeEditorTest::dragsAreAnsweredByTheirHandlers() {
  QFETCH(bool, enter);
  QFETCH(bool, file);
  QFETCH(bool, listAccepts);
  QFETCH(bool, accepted);
  TDragProbe edit;
  edit.resize(400, 200);
  // The handler is set but does nothing, not even to its accepted flag, so accepting a file drag
  // cannot depend on its answer.
  edit.OnDropFiles = [](TCodeEdit *, const QString &, bool &) {};
  int asked = 0;
  edit.OnDragOver = [&](TCodeEdit *, QDropEvent *) {
    ++asked;
    return listAccepts;
  };
  QMimeData mime;
  if (file)
    mime.setUrls({QUrl::fromLocalFile("/tmp/one.txt")});
  else
    mime.setText("item");
  // Handed to the handlers directly: Qt delivers moves only while a real drag runs.
  QDragEnterEvent enterEvent(QPoint(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QDragMoveEvent moveEvent(QPoint(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  // QDragEnterEvent derives from QDragMoveEvent, so one reference serves both cases in the checks.
  QDragMoveEvent &event = enter ? enterEvent : moveEvent;
  // Starts from the opposite of the expected answer, so a handler that leaves the event untouched
  // fails the test.
  event.setAccepted(!accepted);
  if (enter)
    edit.dragEnterEvent(&enterEvent);
  else
    edit.dragMoveEvent(&moveEvent);
  QCOMPARE(event.isAccepted(), accepted);
  // A file drag must not reach the list handler at all, and a list drag must ask it exactly once.
  QCOMPARE(asked, file ? 0 : 1);
}

// Supplies main() with a QApplication, which the widgets and the clipboard need. The moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(CodeEditorTest)
#include "CodeEditor_test.moc"
