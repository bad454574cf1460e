// Tests of the command pipeline and its hooks, chords, Home/End, line jump, word moves, paging, wheel and bookmarks.
#include "SrcEditWidgetFixture.h"

#include <QInputMethodEvent>
#include <QLabel>
#include <QScrollBar>

namespace {

QString NumberedLines(int count) {
  QStringList lines;
  for (int i = 1; i <= count; ++i)
    lines << QStringLiteral("line %1").arg(i);
  return lines.join(u'\n');
}

// The default options with one flag masked out. Tests add or mask single flags on top of this set,
// so two runs differ by just the flag under test.
const TSrcEditorOptions kPlain = SRCEDIT_DEFAULT_OPTIONS & ~eoScrollPastEol;

} // namespace

// Qt Test runs the private slots as tests, except those ending in `_data`: such a slot fills the
// table for the test of the same name, which then runs once per row. A renamed test therefore
// needs its `_data` slot renamed too.
class SrcEditCommandsTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void processCommandCanCancel();
  void hooksChangeOrSwallow();
  void typedCharactersAreCharCommands();
  void userCommandsSkipExecute();
  void chordRunsBoundCommand();
  void homeToggles();
  void endToggles();
  void lineJumpKeepsLinesInSight();
  void lineJumpZeroMovesOneLine();
  void lineJumpUp();
  void pageKeysScrollByWindow_data();
  void pageKeysScrollByWindow();
  void wheelScrollsThreeRowsPerNotch();
  void scrollBarsAreNotScaled();
  void scrollHintShowsTopLine();
  void wordMoves_data();
  void wordMoves();
  void bookmarkKeyTogglesAndMoves();
  void focusChangesAreCommands();
  void imeCommitIsOneCommand();
  void editorTopBottomAndPageTop();
  void commentBlockDoesNothing();
  void commandTakesOnlyItsOwnData_data();
  void commandTakesOnlyItsOwnData();
};

// The hook receives the command by reference, so writing ecNone into it cancels the command before
// it is executed. End is not touched by the hook and still moves the caret behind the third
// character, to 4.
void SrcEditCommandsTest::processCommandCanCancel() {
  TSrcEditWidgetFixture f("abc");
  QList<int> processed;
  f->OnProcessCommand = [](TCustomSrcEdit *, TSrcEditorCommand &cmd, QChar &, void *) {
    if (cmd == ecRight)
      cmd = ecNone;
  };
  f->OnCommandProcessed = [&](TCustomSrcEdit *, TSrcEditorCommand &cmd, QChar &, void *) { processed << cmd; };
  f.Keys("Right");
  QCOMPARE(f->CaretX(), 1);
  // The second hook runs for a cancelled command as well, and it sees the replaced value, not the
  // ecRight that the key produced.
  QCOMPARE(processed, QList<int>{ecNone});
  f.Keys("End");
  QCOMPARE(f->CaretX(), 4);
}

// A registered handler is called before and after a command. A command changed in the first call
// is the one executed and the one reported in the second call; setting `handled` drops the
// command, and then there is no second call.
void SrcEditCommandsTest::hooksChangeOrSwallow() {
  TSrcEditWidgetFixture f("abcdef");
  f->SetCaretXY(BufferCoord(3, 1));
  QList<QPair<bool, int>> seen;
  // The address of `marker` does two jobs: it identifies the registration when the handler is
  // removed, and it is the data pointer handed back on each call. Its value is not read.
  int marker = 0;
  f->RegisterCommandHandler(&marker,
                            [&](TCustomSrcEdit *, bool after, bool &handled, TSrcEditorCommand &cmd, QChar &, void *,
                                void *data) {
                              // On failure QCOMPARE returns from the lambda, not from the test.
                              // The test is still recorded as failed, but its body runs on.
                              QCOMPARE(data, static_cast<void *>(&marker));
                              seen << qMakePair(after, int(cmd));
                              if (!after && cmd == ecRight)
                                cmd = ecLeft;
                              if (!after && cmd == ecLineEnd)
                                handled = true;
                            },
                            &marker);
  f.Keys("Right");
  // Right became Left before it was executed, so the caret goes from 3 to 2 and not to 4.
  QCOMPARE(f->CaretX(), 2);
  QCOMPARE(seen, (QList<QPair<bool, int>>{{false, ecRight}, {true, ecLeft}}));
  seen.clear();
  f.Keys("End");
  QCOMPARE(f->CaretX(), 2);
  QCOMPARE(seen, (QList<QPair<bool, int>>{{false, ecLineEnd}}));
  // Removal goes by the same address that was registered. End works again afterwards and reaches
  // 7, behind the six characters.
  f->UnregisterCommandHandler(&marker);
  f.Keys("End");
  QCOMPARE(f->CaretX(), 7);
}

void SrcEditCommandsTest::typedCharactersAreCharCommands() {
  TSrcEditWidgetFixture f("");
  QString typed;
  f->OnProcessCommand = [&](TCustomSrcEdit *, TSrcEditorCommand &cmd, QChar &ch, void *) {
    if (cmd == ecChar)
      typed += ch;
  };
  // keyClicks sends one key press per character, capitals included, so the hook must see three
  // ecChar commands carrying 'a', 'B' and '1'.
  QTest::keyClicks(f.Edit.get(), QStringLiteral("aB1"));
  // A key bound to a command types nothing.
  f.Keys("C-A");
  QCOMPARE(typed, QStringLiteral("aB1"));
}

// Commands from ecUserFirst upwards go to the user hook instead of the ordinary one. They have no
// built-in effect, so the caret stays at its start.
void SrcEditCommandsTest::userCommandsSkipExecute() {
  TSrcEditWidgetFixture f("abc");
  int user = 0, plain = 0;
  f->OnProcessUserCommand = [&](TCustomSrcEdit *, TSrcEditorCommand &, QChar &, void *) { ++user; };
  f->OnProcessCommand = [&](TCustomSrcEdit *, TSrcEditorCommand &, QChar &, void *) { ++plain; };
  f->CommandProcessor(ecUserFirst + 5, QChar(), nullptr);
  QCOMPARE(user, 1);
  QCOMPARE(plain, 0);
  QCOMPARE(f->CaretXY(), BufferCoord(1, 1));
}

void SrcEditCommandsTest::chordRunsBoundCommand() {
  TSrcEditWidgetFixture f("one\ntwo\nthree");
  // The binding has two halves, a key with its modifiers and then a second key with its own:
  // Ctrl+K first, then B with no modifier.
  f->Keystrokes()->AddKey(ecEditorBottom, 'K', ssCtrl, 'B', 0);
  QList<int> commands;
  f->OnProcessCommand = [&](TCustomSrcEdit *, TSrcEditorCommand &cmd, QChar &, void *) { commands << cmd; };
  f.Keys("C-K");
  // The first half of a chord must be held back silently. Not even an ecNone or a typed character
  // may reach the hook before the second key arrives.
  QVERIFY(commands.isEmpty());
  QCOMPARE(f->CaretXY(), BufferCoord(1, 1));
  f.Keys("B");
  QCOMPARE(commands, QList<int>{ecEditorBottom});
  QCOMPARE(f->CaretXY(), BufferCoord(6, 3));
  // B alone, not after Ctrl+K, types a character.
  commands.clear();
  f.Keys("B");
  QCOMPARE(commands, QList<int>{ecChar});
}

void SrcEditCommandsTest::homeToggles() {
  TSrcEditWidgetFixture f("    word here", kPlain | eoEnhanceHomeKey);
  // Four blanks put the first letter at char 5. From 9, Home goes to 5, then to 1, and from 1 back
  // to 5; without the flag it goes straight to 1.
  f->SetCaretXY(BufferCoord(9, 1));
  f.Keys("Home");
  QCOMPARE(f->CaretX(), 5);
  f.Keys("Home");
  QCOMPARE(f->CaretX(), 1);
  f.Keys("Home");
  QCOMPARE(f->CaretX(), 5);
  f->SetOptions(kPlain & ~eoEnhanceHomeKey);
  f->SetCaretXY(BufferCoord(9, 1));
  f.Keys("Home");
  QCOMPARE(f->CaretX(), 1);
  // Shift+Home selects back to the indentation.
  f->SetOptions(kPlain | eoEnhanceHomeKey);
  f->SetCaretXY(BufferCoord(9, 1));
  f.Keys("S-Home");
  QCOMPARE(f->SelText(), QStringLiteral("word"));
}

void SrcEditCommandsTest::endToggles() {
  TSrcEditWidgetFixture f("word   ", kPlain | eoEnhanceEndKey);
  // The word ends at char 5 and the three blanks after it at char 8. End prefers the end of the
  // word and goes to the line end when it is already there; without the flag it goes straight to
  // 8.
  f.Keys("End");
  QCOMPARE(f->CaretX(), 5);
  f.Keys("End");
  QCOMPARE(f->CaretX(), 8);
  f.Keys("End");
  QCOMPARE(f->CaretX(), 5);
  f->SetOptions(kPlain & ~eoEnhanceEndKey);
  f->SetCaretXY(BufferCoord(1, 1));
  f.Keys("End");
  QCOMPARE(f->CaretX(), 8);
}

void SrcEditCommandsTest::lineJumpKeepsLinesInSight() {
  TSrcEditWidgetFixture f(NumberedLines(100));
  f->SetLineJump(2);
  const int rows = f->LinesInWindow();
  QVERIFY(rows > 4);
  QVERIFY(rows < 30);
  f->SetCaretXY(BufferCoord(1, 30));
  f->SetTopLine(30 - rows + 1); // line 30 is the last visible row
  f.Keys("Down");
  QCOMPARE(f->CaretY(), 31);
  QCOMPARE(f->TopLine() + rows - 1, 33);
  f->SetCaretXY(BufferCoord(1, 98));
  f->SetTopLine(98 - rows + 1);
  f.Keys("Down");
  QCOMPARE(f->CaretY(), 99);
  QCOMPARE(f->TopLine() + rows - 1, 99);
}

void SrcEditCommandsTest::lineJumpZeroMovesOneLine() {
  TSrcEditWidgetFixture f(NumberedLines(100));
  f->SetLineJump(0);
  const int rows = f->LinesInWindow();
  f->SetCaretXY(BufferCoord(1, 30));
  f->SetTopLine(30 - rows + 1);
  f.Keys("Down");
  QCOMPARE(f->CaretY(), 31);
  QCOMPARE(f->TopLine() + rows - 1, 31);
  f.Keys("Up");
  QCOMPARE(f->CaretY(), 30);
}

// The mirror image of the downward jump: leaving the window at the top, from 50 to 49, puts the
// top line two further up, at 47.
void SrcEditCommandsTest::lineJumpUp() {
  TSrcEditWidgetFixture f(NumberedLines(100));
  f->SetLineJump(2);
  f->SetCaretXY(BufferCoord(1, 50));
  f->SetTopLine(50);
  f.Keys("Up");
  QCOMPARE(f->CaretY(), 49);
  QCOMPARE(f->TopLine(), 47);
  // Near the top it is a plain move.
  f->SetCaretXY(BufferCoord(1, 3));
  f.Keys("Up");
  QCOMPARE(f->CaretY(), 2);
  // Shift+Down with a jump selects one line.
  f->SetCaretXY(BufferCoord(1, 20));
  f.Keys("S-Down");
  QCOMPARE(f->SelText(), QStringLiteral("line 20\r\n"));
}

void SrcEditCommandsTest::pageKeysScrollByWindow_data() {
  QTest::addColumn<uint>("extra");
  QTest::addColumn<int>("less");   // rows taken off the window height
  QTest::addColumn<bool>("half");
  QTest::newRow("whole page") << 0u << 0 << false;
  QTest::newRow("one less") << uint(eoScrollByOneLess) << 1 << false;
  QTest::newRow("half page") << uint(eoHalfPageScroll) << 0 << true;
}

void SrcEditCommandsTest::pageKeysScrollByWindow() {
  QFETCH(uint, extra);
  QFETCH(int, less);
  QFETCH(bool, half);
  TSrcEditWidgetFixture f(NumberedLines(500), kPlain | extra);
  const int rows = f->LinesInWindow();
  // With 20 rows the three cases give steps of 20, 19 and 10. The division drops a remainder, so
  // 21 rows give a half page of 10.
  const int step = (half ? rows / 2 : rows) - less;
  f->SetCaretXY(BufferCoord(3, 5));
  f.Keys("PgDn");
  QCOMPARE(f->TopLine(), 1 + step);
  // Caret and top line move by the same step, so the caret keeps its row in the window as well as
  // its char.
  QCOMPARE(f->CaretXY(), BufferCoord(3, 5 + step));
  f.Keys("PgDn");
  QCOMPARE(f->TopLine(), 1 + 2 * step);
  f.Keys("PgUp");
  QCOMPARE(f->TopLine(), 1 + step);
  QCOMPARE(f->CaretY(), 5 + step);
  f.Keys("S-PgUp");
  QCOMPARE(f->CaretY(), 5);
  QVERIFY(f->SelAvail());
}

void SrcEditCommandsTest::wheelScrollsThreeRowsPerNotch() {
  TSrcEditWidgetFixture f(NumberedLines(500));
  int scrolls = 0;
  f->OnScroll = [&](TCustomSrcEdit *, TScrollBarKind kind) {
    QCOMPARE(int(kind), int(sbVertical));
    ++scrolls;
  };
  // The fourth argument, the angle delta, carries the turn, with 120 units to a notch; the pixel
  // delta stays empty. sendEvent delivers the event before it returns, so the top line can be
  // checked at once.
  auto wheel = [&](int delta, Qt::KeyboardModifiers mods = {}) {
    const QPointF pos(50, 50);
    QWheelEvent e(pos, f->viewport()->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, mods,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(f->viewport(), &e);
  };
  wheel(-120);
  QCOMPARE(f->TopLine(), 4);
  // Half a notch scrolls nothing but is remembered. The next half completes it, and the view moves
  // three rows, from 4 to 7.
  wheel(-60);
  QCOMPARE(f->TopLine(), 4);
  wheel(-60);
  QCOMPARE(f->TopLine(), 7);
  wheel(240);
  QCOMPARE(f->TopLine(), 1);
  wheel(-120, Qt::ControlModifier);
  QCOMPARE(f->TopLine(), 1 + f->LinesInWindow());
  // Five wheel events were sent and four of them moved the view, so the half notch that moved
  // nothing is counted here as well.
  QCOMPARE(scrolls, 5);
  // The caret stays where it was.
  QCOMPARE(f->CaretXY(), BufferCoord(1, 1));
}

void SrcEditCommandsTest::scrollBarsAreNotScaled() {
  TSrcEditWidgetFixture f(NumberedLines(40000));
  // Scroll positions are line numbers, passed on as they are. 39000 is above 32767, so a position
  // squeezed into a signed 16-bit number would not survive.
  f->WMVScroll(SB_THUMBTRACK, 39000);
  QCOMPARE(f->TopLine(), 39000);
  f->WMVScroll(SB_ENDSCROLL);
  QCOMPARE(f->verticalScrollBar()->value(), 39000);
  QVERIFY(f->verticalScrollBar()->maximum() >= 40000 - f->LinesInWindow() + 1);
  f->WMVScroll(SB_PAGEUP);
  // With 20 rows, a page up from 39000 gives 38980 and the line down after it 38981, which is
  // 39001 - 20.
  QCOMPARE(f->TopLine(), 39000 - f->LinesInWindow());
  f->WMVScroll(SB_LINEDOWN);
  QCOMPARE(f->TopLine(), 39001 - f->LinesInWindow());
  f->WMVScroll(SB_TOP);
  QCOMPARE(f->TopLine(), 1);
}

void SrcEditCommandsTest::scrollHintShowsTopLine() {
  TSrcEditWidgetFixture f(NumberedLines(300), SRCEDIT_DEFAULT_OPTIONS | eoShowScrollHint);
  f->WMVScroll(SB_THUMBTRACK, 120);
  QLabel *hint = nullptr;
  // The hint is a window of its own and not a child of the editor, so it has to be looked up among
  // the top-level widgets by its object name.
  for (QWidget *w : QApplication::topLevelWidgets())
    if (w->objectName() == QStringLiteral("ScrollHint"))
      hint = qobject_cast<QLabel *>(w);
  QVERIFY(hint);
  QVERIFY(hint->isVisible());
  QCOMPARE(hint->text(), QStringLiteral("Top Line: 120"));
  f->SetScrollHintFormat(shfTopToBottom);
  f->WMVScroll(SB_THUMBTRACK, 130);
  // The same label must be updated in place, because the pointer found above is used again. The
  // second number is the top line plus the row count: 20 rows give "130 - 150".
  QCOMPARE(hint->text(), QStringLiteral("130 - %1").arg(130 + f->LinesInWindow()));
  f->WMVScroll(SB_ENDSCROLL);
  QVERIFY(!hint->isVisible());
}

// Without a highlighter "$" and "#" belong to words and "." separates them.
void SrcEditCommandsTest::wordMoves_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("keys");
  QTest::addColumn<QPoint>("start");
  QTest::addColumn<QList<int>>("stops"); // caret chars after each key
  // The chars are $ 1, a to c 2 to 4, the dot 5, def 6 to 8, the blank 9, # 10 and x 11. The stops
  // are the end of "$abc", behind the dot, the end of "def", the start of "#x" and the line end at
  // 12.
  QTest::newRow("right over words") << "$abc.def #x" << "C-Right C-Right C-Right C-Right C-Right" << QPoint(1, 1)
                                    << QList<int>{5, 6, 9, 10, 12};
  QTest::newRow("right to a delimiter after a blank")
      << "ab ;cd" << "C-Right C-Right C-Right" << QPoint(1, 1) << QList<int>{3, 4, 5};
  QTest::newRow("left over words") << "$abc.def #x" << "C-Left C-Left C-Left C-Left" << QPoint(12, 1)
                                   << QList<int>{10, 9, 6, 5};
  // Char 6 is inside "bar", so the first key goes to the start of that word. The next goes to the
  // end of "foo" and the last to its start.
  QTest::newRow("left to word start") << "foo bar" << "C-Left C-Left C-Left" << QPoint(6, 1)
                                      << QList<int>{5, 4, 1};
  // Each emoji takes two QChars, here 3-4 and 5-6, with a blank at 7 and b at 8. The first stop is
  // between the two pairs and not inside one; the second passes the other pair and the blank.
  QTest::newRow("surrogate pairs are words of their own")
      << QStringLiteral("a \U0001F600\U0001F600 b") << "C-Right C-Right C-Right" << QPoint(3, 1)
      << QList<int>{5, 8, 9};
}

void SrcEditCommandsTest::wordMoves() {
  QFETCH(QString, text);
  QFETCH(QString, keys);
  QFETCH(QPoint, start);
  QFETCH(QList<int>, stops);
  TSrcEditWidgetFixture f(text);
  f->SetCaretXY(BufferCoord(start.x(), start.y()));
  QList<int> actual;
  for (const QString &k : keys.split(u' ')) {
    f.Keys(k);
    actual << f->CaretX();
  }
  QCOMPARE(actual, stops);
}

void SrcEditCommandsTest::bookmarkKeyTogglesAndMoves() {
  TSrcEditWidgetFixture f("a\nb\nc\nd");
  f->SetCaretXY(BufferCoord(1, 2));
  f.Keys("CS-3");
  int x = 0, y = 0;
  QVERIFY(f->GetBookMark(3, x, y));
  QCOMPARE(y, 2);
  f.Keys("CS-3");
  QVERIFY(!f->IsBookmark(3));
  f.Keys("CS-3");
  f->SetCaretXY(BufferCoord(1, 4));
  f.Keys("CS-3");
  QVERIFY(f->GetBookMark(3, x, y));
  QCOMPARE(y, 4);
  f->SetCaretXY(BufferCoord(1, 1));
  f.Keys("C-3");
  QCOMPARE(f->CaretY(), 4);
  // With the keys switched off nothing happens.
  f->BookMarkOptions()->SetEnableKeys(false);
  f.Keys("CS-3");
  // The caret is on the bookmark's own line, where the key would remove it if it were still
  // active.
  QVERIFY(f->IsBookmark(3));
}

void SrcEditCommandsTest::focusChangesAreCommands() {
  TSrcEditWidgetFixture f("abc");
  QWidget other;
  other.setFocusPolicy(Qt::StrongFocus);
  other.show();
  QList<int> commands;
  f->OnProcessCommand = [&](TCustomSrcEdit *, TSrcEditorCommand &cmd, QChar &, void *) { commands << cmd; };
  other.activateWindow();
  other.setFocus();
  QApplication::processEvents();
  f->activateWindow();
  f->setFocus();
  QApplication::processEvents();
  // Window activation can arrive late, so this check is repeated until it holds or times out. The
  // order check below takes the last focus gain, because an earlier one may have been recorded
  // when the editor was first activated.
  QTRY_VERIFY(commands.contains(ecGotFocus));
  QVERIFY(commands.contains(ecLostFocus));
  QVERIFY(commands.indexOf(ecLostFocus) < commands.lastIndexOf(ecGotFocus));
}

void SrcEditCommandsTest::imeCommitIsOneCommand() {
  TSrcEditWidgetFixture f("");
  QStringList ime;
  QString typed;
  f->OnProcessCommand = [&](TCustomSrcEdit *, TSrcEditorCommand &cmd, QChar &ch, TSrcCommandData *data) {
    if (cmd == ecImeStr)
      ime << std::get<QString>(*data);
    if (cmd == ecChar)
      typed += ch;
  };
  QInputMethodEvent commit;
  commit.setCommitString(QStringLiteral("日本"));
  QApplication::sendEvent(f.Edit.get(), &commit);
  // Both characters arrive together as the QString in the command data. Had they also been sent as
  // ecChar, `typed` would hold more than "x" at the end.
  QCOMPARE(ime, QStringList{QStringLiteral("日本")});
  // The next key is typed normally: no presses are swallowed after a commit.
  QTest::keyClicks(f.Edit.get(), QStringLiteral("x"));
  QCOMPARE(typed, QStringLiteral("x"));
}

void SrcEditCommandsTest::editorTopBottomAndPageTop() {
  TSrcEditWidgetFixture f(NumberedLines(200));
  f.Keys("C-End");
  QCOMPARE(f->CaretXY(), BufferCoord(9, 200));
  QCOMPARE(f->TopLine(), 200 - f->LinesInWindow() + 1);
  f.Keys("C-PgUp");
  QCOMPARE(f->CaretY(), f->TopLine());
  f.Keys("SC-PgDn");
  QCOMPARE(f->CaretY(), 200);
  QCOMPARE(f->BlockBegin().Line, f->TopLine());
  f.Keys("C-Home");
  QCOMPARE(f->CaretXY(), BufferCoord(1, 1));
  QCOMPARE(f->TopLine(), 1);
  TSrcCommandData target = BufferCoord(3, 50);
  f->CommandProcessor(ecSelGotoXY, QChar(), &target);
  QCOMPARE(f->CaretXY(), BufferCoord(3, 50));
  // The selection starts where the caret stood before the command, at 1,1 after Ctrl+Home.
  QCOMPARE(f->BlockBegin(), BufferCoord(1, 1));
}

void SrcEditCommandsTest::commentBlockDoesNothing() {
  TSrcEditWidgetFixture f("abc\ndef");
  f->SetCaretAndSelection(BufferCoord(2, 2), BufferCoord(1, 1), BufferCoord(2, 2));
  const QString before = f->Lines()->Text();
  f->CommandProcessor(ecCommentBlock, QChar(), nullptr);
  QCOMPARE(f->Lines()->Text(), before);
  // The block reaches from 1,1 to 2,2: all of "abc", the line break and "d". The command must keep
  // the selection as well as the text.
  QCOMPARE(f->SelText(), QStringLiteral("abc\r\nd"));
}

QTEST_MAIN(SrcEditCommandsTest)
// Each command reads only the kind of data it is given for; a handler that
// changes the command leaves the data as it was, so the data may be of another
// kind, or missing, and is then ignored. `data` is "none", "pos" (3,2) or "text" "XY".
void SrcEditCommandsTest::commandTakesOnlyItsOwnData_data() {
  QTest::addColumn<int>("command");
  QTest::addColumn<QString>("data");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QPoint>("caret");
  QTest::addColumn<int>("bookmarkLine"); // of bookmark 3, 0 = none

  const QString orig = QStringLiteral("abcd\r\nefgh");
  const QPoint home(2, 1);
  QTest::newRow("goto with a position") << int(ecGotoXY) << "pos" << orig << QPoint(3, 2) << 0;
  QTest::newRow("goto with a text") << int(ecGotoXY) << "text" << orig << home << 0;
  QTest::newRow("goto with nothing") << int(ecSelGotoXY) << "none" << orig << home << 0;
  // The position supplies the line of the bookmark, here 2, while the caret stays. With a text
  // instead, the data is ignored and the bookmark goes to the caret line, 1.
  QTest::newRow("marker with a position") << int(ecSetMarker0 + 3) << "pos" << orig << home << 2;
  QTest::newRow("marker with a text") << int(ecSetMarker0 + 3) << "text" << orig << home << 1;
  QTest::newRow("ime with a text") << int(ecImeStr) << "text" << QStringLiteral("aXYbcd\r\nefgh")
                                   << QPoint(4, 1) << 0;
  QTest::newRow("ime with a position") << int(ecImeStr) << "pos" << orig << home << 0;
}

void SrcEditCommandsTest::commandTakesOnlyItsOwnData() {
  QFETCH(int, command);
  QFETCH(QString, data);
  QFETCH(QString, text);
  QFETCH(QPoint, caret);
  QFETCH(int, bookmarkLine);

  TSrcEditWidgetFixture f("abcd\nefgh");
  f->SetCaretXY(BufferCoord(2, 1));
  // For "none" this keeps its default value. The pointer is passed on in that case too, so the
  // command meets a value of the wrong kind rather than a null pointer.
  TSrcCommandData carried;
  if (data == u"pos")
    carried = BufferCoord(3, 2);
  else if (data == u"text")
    carried = QStringLiteral("XY");
  // The command arrives as ecChar and a handler turns it into the one under test.
  f->OnProcessCommand = [&](TCustomSrcEdit *, TSrcEditorCommand &cmd, QChar &, TSrcCommandData *) {
    if (cmd == ecChar)
      cmd = TSrcEditorCommand(command);
  };
  // The expected texts hold no 'z': once the command has been changed, the character it came with
  // must not be typed.
  f->CommandProcessor(ecChar, QChar(u'z'), &carried);
  QCOMPARE(f->Text(), text);
  QCOMPARE(QPoint(f->CaretX(), f->CaretY()), caret);
  int x = 0, y = 0;
  QCOMPARE(f->GetBookMark(3, x, y) ? y : 0, bookmarkLine);
}

#include "SrcEditCommands_test.moc"
