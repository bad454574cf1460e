// Editing commands and undo/redo of the editor control, driven through its command pipeline.
#include "editor/SrcEdit.h"
#include "SrcEditTestHighlighter.h"

#include <QtTest>

namespace {

// eoScrollPastEol lets the caret stand behind the line end, which several rows below start from or
// expect. Tests that need one undo step per command use that flag alone.
constexpr TSrcEditorOptions BaseOptions = eoScrollPastEol | eoGroupUndo;

struct TNamedCommand {
  const char *Name;
  TSrcEditorCommand Command;
};

// Names are matched exactly, case included. RunScript does not stop at a match, so a name listed
// twice would run both of its commands.
const TNamedCommand NamedCommands[] = {
    {"Left", ecLeft},           {"Right", ecRight},           {"Up", ecUp},
    {"Down", ecDown},           {"SelLeft", ecSelLeft},       {"SelRight", ecSelRight},
    {"DelWord", ecDeleteWord},  {"DelLastWord", ecDeleteLastWord}, {"DelBOL", ecDeleteBOL},
    {"DelEOL", ecDeleteEOL},    {"DelLine", ecDeleteLine},    {"InsLine", ecInsertLine},
    {"Del", ecDeleteChar},      {"ShiftTab", ecShiftTab},     {"Indent", ecBlockIndent},
    {"Unindent", ecBlockUnindent}, {"Upper", ecUpperCase},    {"Lower", ecLowerCase},
    {"Toggle", ecToggleCase},   {"Title", ecTitleCase},       {"UpperB", ecUpperCaseBlock},
    {"LowerB", ecLowerCaseBlock}, {"ToggleB", ecToggleCaseBlock}, {"Undo", ecUndo},
    {"Redo", ecRedo},
};

// A key script: plain characters are typed; "\n" is Enter, "\b" Backspace, "\t" Tab;
// "{Name}" runs a named command and "{Ins}" toggles overwrite mode.
void RunScript(TCustomSrcEdit &edit, const QString &script) {
  for (int i = 0; i < script.size(); ++i) {
    const QChar c = script[i];
    if (c == u'{') {
      // A brace opens a name and cannot be typed by a script. For "{Ins}X", `close` is 4 and the
      // name is the three characters from index 1; setting i to 4 lets the loop go on with the X.
      const int close = int(script.indexOf(u'}', i));
      const QString name = script.mid(i + 1, close - i - 1);
      i = close;
      if (name == QLatin1String("Ins")) {
        // Overwrite mode is switched directly on the editor and not by a command, hence its own
        // branch before the table lookup.
        edit.SetInsertMode(!edit.InsertMode());
        continue;
      }
      bool found = false;
      for (const TNamedCommand &nc : NamedCommands)
        if (name == QLatin1String(nc.Name)) {
          edit.CommandProcessor(nc.Command, QChar(), nullptr);
          found = true;
        }
      // An unknown name fails the test and leaves this function, so the rest of the script does
      // not run. The calling test still continues after it.
      QVERIFY2(found, qPrintable(name));
    } else if (c == u'\n') {
      edit.CommandProcessor(ecLineBreak, QChar(), nullptr);
    } else if (c == u'\b') {
      edit.CommandProcessor(ecDeleteLastChar, QChar(), nullptr);
    } else if (c == u'\t') {
      edit.CommandProcessor(ecTab, QChar(), nullptr);
    } else {
      edit.CommandProcessor(ecChar, c, nullptr);
    }
  }
}

// The char comes first and the line second, as in BufferCoord and ParsePos. Comparing positions as
// strings makes a failure message show both numbers.
QString Pos(const TBufferCoord &p) { return QStringLiteral("%1,%2").arg(p.Char).arg(p.Line); }

TBufferCoord ParsePos(const QString &s) {
  const QStringList parts = s.split(u',');
  return BufferCoord(parts[0].toInt(), parts[1].toInt());
}

// The order matters. Undo is cleared after the text is set, so that loading leaves nothing to
// undo, and the modified flag is reset last to make the loaded text the saved state. Tests rely on
// both: undoing everything must lead back to this text, unmodified.
void Prepare(TCustomSrcEdit &edit, const QString &text, TSrcEditorOptions options, int tabWidth) {
  edit.SetOptions(options);
  edit.SetTabWidth(tabWidth);
  edit.Lines()->SetText(text);
  edit.ClearUndo();
  edit.SetModified(false);
}

// The columns an editing table starts with: the text, and caret and selection on it.
void AddStartColumns() {
  // The rows of a table list their values in the order in which the columns are added. These four
  // therefore come first in both tables that use them, before the columns the table adds itself.
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("caret");
  QTest::addColumn<QString>("anchor"); // empty: no selection
  QTest::addColumn<int>("selMode");
}

// The caret at `caret`; with an anchor, the selection from it to the caret in that mode.
void PlaceCaret(TCustomSrcEdit &edit, TSrcSelectionMode mode, const QString &caret, const QString &anchor) {
  // The mode is set before the selection, so that the selection is made in it. The caret is also
  // the end of the selection; an anchor behind it gives a backward selection.
  edit.SetSelectionMode(mode);
  if (anchor.isEmpty())
    edit.SetCaretXY(ParsePos(caret));
  else
    edit.SetCaretAndSelection(ParsePos(caret), ParsePos(anchor), ParsePos(caret));
}

} // namespace

class SrcEditEditingTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void editingSession_data();
  void editingSession();
  void typingIsGroupedWithGroupUndo();
  void typingUngroupedNeedsOneUndoPerCharacter();
  void groupBreakSplitsTypingRuns();
  void blockIndentsUndoSeparately();
  void undoAndRedoPlaceCaretAndSelection_data();
  void undoAndRedoPlaceCaretAndSelection();
  void pasteBracketUndoesAsOne();
  void typingOverSelectionUndoesAsOne();
  void modifiedFollowsSavedMark();
  void newEditClearsRedoButRedoKeepsIt();
  void highlighterChangeUndoesAndRedoes();
  void sharedBufferSharesUndoHistory();
  void readOnlyIgnoresEditing();
  void insertedTextKeepsNul();
  void keyEventsReachTheCommands();
  void imeStringOverwritesAndUndoes();
};

void SrcEditEditingTest::editingSession_data() {
  AddStartColumns();
  QTest::addColumn<uint>("options");
  QTest::addColumn<int>("tabWidth");
  QTest::addColumn<QString>("script");
  QTest::addColumn<QString>("expected");
  QTest::addColumn<QString>("expectedCaret");
  QTest::addColumn<QString>("expectedAnchor"); // empty: selection collapsed on the caret

  // The options column is declared as uint, and Qt Test checks the type of each value against its
  // column. That is why the rows cast their flags.
  const uint ai = BaseOptions | eoAutoIndent;
  QTest::newRow("typing") << "" << "1,1" << "" << 0 << uint(BaseOptions) << 8 << "abc" << "abc" << "4,1" << "";
  QTest::newRow("typing and enter") << "xy" << "2,1" << "" << 0 << uint(BaseOptions) << 8 << "ab\ncd"
                                    << "xab\r\ncdy" << "3,2" << "";
  // The indentation is measured in columns and written anew: four blanks at tab width 4 become one
  // tab. The caret counts characters, so it is at char 2 here but at 5 when spaces are written.
  QTest::newRow("enter keeps indent as tab") << "    foobar" << "8,1" << "" << 0 << ai << 4 << "\n"
                                             << "    foo\r\n\tbar" << "2,2" << "";
  QTest::newRow("enter keeps indent as spaces") << "    foobar" << "8,1" << "" << 0 << (ai | eoTabsToSpaces) << 4
                                                << "\n" << "    foo\r\n    bar" << "5,2" << "";
  QTest::newRow("enter without auto indent") << "    foobar" << "8,1" << "" << 0 << uint(BaseOptions) << 4 << "\n"
                                             << "    foo\r\nbar" << "1,2" << "";
  // The new line stays empty, yet the caret goes to char 5 to match the indentation of the line
  // above. It stands behind the line end until something is typed.
  QTest::newRow("enter on empty line writes no blanks") << "    x\r\n\r\nz" << "1,2" << "" << 0 << ai << 4 << "\n"
                                                        << "    x\r\n\r\n\r\nz" << "5,3" << "";
  QTest::newRow("enter at line start") << "ab\r\ncd" << "1,2" << "" << 0 << uint(BaseOptions) << 8 << "\n"
                                       << "ab\r\n\r\ncd" << "1,3" << "";
  // The line is split as with Enter, but the caret stays at the end of the first part.
  QTest::newRow("insert line keeps caret") << "abcd" << "3,1" << "" << 0 << uint(BaseOptions) << 8 << "{InsLine}"
                                           << "ab\r\ncd" << "3,1" << "";
  QTest::newRow("overwrite inside line") << "abc" << "2,1" << "" << 0 << uint(BaseOptions) << 8 << "{Ins}X"
                                         << "aXc" << "3,1" << "";
  QTest::newRow("overwrite at line end appends") << "abc" << "4,1" << "" << 0 << uint(BaseOptions) << 8 << "{Ins}X"
                                                 << "abcX" << "5,1" << "";
  // The eight blanks shrink to the four of the line above. The previous tab stop would not give
  // this: at tab width 8 it is the line start.
  QTest::newRow("backspace smart tab delete") << "    a\r\n        b" << "9,2" << "" << 0
                                              << (ai | eoSmartTabDelete) << 8 << "\b" << "    a\r\n    b" << "5,2"
                                              << "";
  // Without the smart flag the line above, with its two blanks, does not count. Eight blanks go
  // back to the stop at four.
  QTest::newRow("backspace to previous tab stop") << "  a\r\n        b" << "9,2" << "" << 0 << ai << 4 << "\b"
                                                  << "  a\r\n    b" << "5,2" << "";
  QTest::newRow("backspace one char") << "abc" << "3,1" << "" << 0 << ai << 4 << "\b\b" << "c" << "1,1" << "";
  // A trimmed line loses the tabs before the caret; the caret keeps the column the removed character had.
  const uint trim = BaseOptions | eoTrimTrailingSpaces;
  QTest::newRow("backspace after tab trims, caret stays") << "\ta" << "3,1" << "" << 0 << trim << 4 << "\b" << ""
                                                          << "5,1" << "";
  // At tab width 4 the tabs end at columns 4 and 8, so y stands at column 9. Deleting it leaves
  // only tabs behind x, which are trimmed, and the caret keeps 9 although the line is now one
  // character long.
  QTest::newRow("backspace after two tabs trims") << "x\t\ty" << "5,1" << "" << 0 << trim << 4 << "\b" << "x"
                                                  << "9,1" << "";
  QTest::newRow("backspace after partial tab trims") << "ab\tc" << "5,1" << "" << 0 << trim << 4 << "\b" << "ab"
                                                     << "5,1" << "";
  // The letter a protects the tab before it from trimming. The caret then simply moves back one
  // character, from 4 to 3.
  QTest::newRow("backspace with tabs, nothing trimmed") << "\tab" << "4,1" << "" << 0 << trim << 4 << "\b"
                                                        << "\ta" << "3,1" << "";
  QTest::newRow("backspace joins lines") << "ab\r\ncd" << "1,2" << "" << 0 << uint(BaseOptions) << 8 << "\b"
                                         << "abcd" << "3,1" << "";
  QTest::newRow("backspace deletes selection") << "abcdef" << "5,1" << "2,1" << 0 << uint(BaseOptions) << 8 << "\b"
                                               << "aef" << "2,1" << "";
  QTest::newRow("delete char") << "abc" << "1,1" << "" << 0 << uint(BaseOptions) << 8 << "{Del}" << "bc" << "1,1"
                               << "";
  QTest::newRow("delete joins lines") << "ab\r\ncd" << "3,1" << "" << 0 << uint(BaseOptions) << 8 << "{Del}"
                                      << "abcd" << "3,1" << "";
  // The caret is two places behind "ab", so two spaces fill the gap before the next line is joined
  // on. Without them "cd" would land left of the caret.
  QTest::newRow("delete past line end pads") << "ab\r\ncd" << "5,1" << "" << 0 << uint(BaseOptions) << 8 << "{Del}"
                                             << "ab  cd" << "5,1" << "";
  QTest::newRow("delete word") << "foo bar" << "1,1" << "" << 0 << uint(BaseOptions) << 8 << "{DelWord}" << "bar"
                               << "1,1" << "";
  QTest::newRow("delete to line end") << "foo bar" << "4,1" << "" << 0 << uint(BaseOptions) << 8 << "{DelEOL}"
                                      << "foo" << "4,1" << "";
  QTest::newRow("delete to line start") << "foo bar" << "5,1" << "" << 0 << uint(BaseOptions) << 8 << "{DelBOL}"
                                        << "bar" << "1,1" << "";
  QTest::newRow("delete middle line") << "a\r\nb\r\nc" << "1,2" << "" << 0 << uint(BaseOptions) << 8
                                      << "{DelLine}" << "a\r\nc" << "1,2" << "";
  // A text keeps its last line: deleting it leaves the line break and an empty line, unlike a line
  // in the middle, which disappears with its break.
  QTest::newRow("delete last line empties it") << "a\r\nb" << "1,2" << "" << 0 << uint(BaseOptions) << 8
                                               << "{DelLine}" << "a\r\n" << "1,2" << "";
  QTest::newRow("line selection with last line keeps empty line")
      << "a\r\nb\r\nc" << "1,3" << "1,2" << int(smLine) << uint(BaseOptions) << 8 << "{Del}" << "a\r\n" << "1,2"
      << "";
  // The rectangle covers char 2 of both lines, so b and e go. The typed character is inserted in
  // the first line only.
  QTest::newRow("column selection typed over") << "abc\r\ndef" << "3,2" << "2,1" << int(smColumn)
                                               << uint(BaseOptions) << 8 << "X" << "aXc\r\ndf" << "3,1" << "";
  QTest::newRow("tab as spaces to stop") << "ab" << "3,1" << "" << 0 << (BaseOptions | eoTabsToSpaces) << 4 << "\t"
                                         << "ab  " << "5,1" << "";
  QTest::newRow("tab character") << "ab" << "3,1" << "" << 0 << uint(BaseOptions) << 4 << "\t" << "ab\t" << "4,1"
                                 << "";
  // "bar" starts at char 8 in the line above, so the tab fills with seven spaces. Plain stops at
  // width 4 would have given four.
  QTest::newRow("smart tab to word above") << "foo    bar\r\nx" << "1,2" << "" << 0
                                           << (BaseOptions | eoSmartTabs | eoTabsToSpaces) << 4 << "\t"
                                           << "foo    bar\r\n       x" << "8,2" << "";
  QTest::newRow("shift tab to previous stop") << "        x" << "9,1" << "" << 0 << uint(BaseOptions) << 4
                                              << "{ShiftTab}" << "    x" << "5,1" << "";
  // The previous stop is the line start, but only blanks may be removed on the way. The one blank
  // goes and "ab" stops it.
  QTest::newRow("shift tab keeps text") << "ab x" << "4,1" << "" << 0 << uint(BaseOptions) << 4 << "{ShiftTab}"
                                        << "abx" << "3,1" << "";
  QTest::newRow("block indent end at line start") << "a\r\nb\r\nc\r\nd\r\ne" << "1,5" << "1,2" << 0
                                                  << (BaseOptions | eoTabsToSpaces) << 2 << "{Indent}"
                                                  << "a\r\n  b\r\n  c\r\n  d\r\ne" << "1,5" << "3,2";
  QTest::newRow("tab indents a multi-line selection") << "a\r\nb" << "2,2" << "1,1" << 0
                                                      << (BaseOptions | eoTabIndent) << 8 << "\t"
                                                      << "\ta\r\n\tb" << "3,2" << "2,1";
  // Up to one level of 4 columns is taken from each line: a tab, three blanks where there are no
  // more, or two blanks with the tab that fills the level. The line without indentation is left as
  // it is.
  QTest::newRow("block unindent") << "\ta\r\n   b\r\n  \tc\r\nd" << "2,4" << "1,1" << 0 << uint(BaseOptions) << 4
                                  << "{Unindent}" << "a\r\nb\r\nc\r\nd" << "2,4" << "1,1";
  QTest::newRow("title case word") << "x hELLO y" << "5,1" << "" << 0 << uint(BaseOptions) << 8 << "{Title}"
                                   << "x Hello y" << "5,1" << "";
  // The full upper case of ß is "SS", two characters. It is left alone so that the line keeps its
  // length and positions in it stay right.
  QTest::newRow("upper case keeps length") << "straße" << "2,1" << "" << 0 << uint(BaseOptions) << 8 << "{Upper}"
                                           << QString::fromUtf8("STRAßE") << "2,1" << "";
  QTest::newRow("toggle case of selection") << "aBc dE" << "7,1" << "1,1" << 0 << uint(BaseOptions) << 8
                                            << "{ToggleB}" << "AbC De" << "7,1" << "1,1";
  // With no selection the command works on the character at the caret and steps over it. The
  // second call therefore changes the b instead of turning the A back.
  QTest::newRow("toggle case block without selection") << "ab" << "1,1" << "" << 0 << uint(BaseOptions) << 8
                                                       << "{ToggleB}{ToggleB}" << "AB" << "3,1" << "";
  // After three times Left the caret is behind the w of "wrld". The o makes "wo" before it, DelEOL
  // cuts "rld", Backspace removes the o, and "ide!" completes "wide!". Two blanks and eleven
  // characters put the caret at 14.
  QTest::newRow("mixed session") << "<p>\r\n</p>" << "4,1" << "" << 0 << (ai | eoTabsToSpaces) << 2
                                 << "\n\tHello wrld{Left}{Left}{Left}o{DelEOL}\bide!"
                                 << "<p>\r\n  Hello wide!\r\n</p>" << "14,2" << "";
}

void SrcEditEditingTest::editingSession() {
  QFETCH(QString, text);
  QFETCH(QString, caret);
  QFETCH(QString, anchor);
  QFETCH(int, selMode);
  QFETCH(uint, options);
  QFETCH(int, tabWidth);
  QFETCH(QString, script);
  QFETCH(QString, expected);
  QFETCH(QString, expectedCaret);
  QFETCH(QString, expectedAnchor);

  text = QString::fromUtf8(text.toUtf8());
  TSrcEdit edit;
  Prepare(edit, text, options, tabWidth);
  // The text is read back from the editor instead of taken from the row, so that the undo check
  // compares two texts in the form the editor returns.
  const QString original = edit.Lines()->Text();
  PlaceCaret(edit, TSrcSelectionMode(selMode), caret, anchor);

  RunScript(edit, script);
  QCOMPARE(edit.Lines()->Text(), expected);
  QCOMPARE(Pos(edit.CaretXY()), expectedCaret);
  // An empty expectedAnchor means that no selection is left: the anchor must then be where the
  // caret is.
  QCOMPARE(Pos(edit.SelectionAnchor()), expectedAnchor.isEmpty() ? expectedCaret : expectedAnchor);
  QCOMPARE(Pos(edit.SelectionEnd()), expectedCaret);
  QVERIFY(edit.Modified() || expected == original);

  // The counter ends the loops if undo or redo never runs out of steps. It is not reset in
  // between, hence the higher limit for redo.
  int guard = 0;
  while (edit.CanUndo() && ++guard < 200)
    edit.Undo();
  QCOMPARE(edit.Lines()->Text(), original);
  // With every step undone the editor is back at the state Prepare marked as saved, so the
  // modified flag must clear by itself.
  QVERIFY(!edit.Modified());
  while (edit.CanRedo() && ++guard < 400)
    edit.Redo();
  QCOMPARE(edit.Lines()->Text(), expected);
}

void SrcEditEditingTest::typingIsGroupedWithGroupUndo() {
  TSrcEdit edit;
  Prepare(edit, "x", BaseOptions, 8);
  RunScript(edit, "abc");
  // Grouping does not merge the entries: the list still holds three, one per character. It is Undo
  // that takes the whole run in one call.
  QCOMPARE(edit.UndoList()->ItemCount(), 3);
  edit.Undo();
  QCOMPARE(edit.Lines()->Text(), QStringLiteral("x"));
  QVERIFY(!edit.CanUndo());
  edit.Redo();
  QCOMPARE(edit.Lines()->Text(), QStringLiteral("abcx"));
  QCOMPARE(Pos(edit.CaretXY()), QStringLiteral("4,1"));
}

void SrcEditEditingTest::typingUngroupedNeedsOneUndoPerCharacter() {
  TSrcEdit edit;
  Prepare(edit, "", eoScrollPastEol, 8);
  RunScript(edit, "abc");
  edit.Undo();
  QCOMPARE(edit.Lines()->Text(), QStringLiteral("ab"));
  edit.Undo();
  QCOMPARE(edit.Lines()->Text(), QStringLiteral("a"));
  // Inside one undo block the three are one action.
  edit.Undo();
  // The Undo before this removed the last "a", so the block starts on an empty text and a single
  // Undo must empty it again, even without eoGroupUndo.
  edit.BeginUndoBlock();
  RunScript(edit, "xyz");
  edit.EndUndoBlock();
  edit.Undo();
  QCOMPARE(edit.Lines()->Text(), QString());
}

void SrcEditEditingTest::groupBreakSplitsTypingRuns() {
  TSrcEdit edit;
  Prepare(edit, "", BaseOptions, 8);
  RunScript(edit, "ab");
  // Without this break the four characters would be one run and the first Undo would remove them
  // together. Redo stops at the break too, going forward in the same two steps.
  edit.UndoList()->AddGroupBreak();
  RunScript(edit, "cd");
  edit.Undo();
  QCOMPARE(edit.Lines()->Text(), QStringLiteral("ab"));
  edit.Undo();
  QCOMPARE(edit.Lines()->Text(), QString());
  edit.Redo();
  QCOMPARE(edit.Lines()->Text(), QStringLiteral("ab"));
  edit.Redo();
  QCOMPARE(edit.Lines()->Text(), QStringLiteral("abcd"));
  // A caret move between two runs breaks the group as well.
  Prepare(edit, "", BaseOptions, 8);
  // Left and Right cancel out, so "cd" continues exactly where "ab" ended. What splits the run is
  // the move, not a different position.
  RunScript(edit, "ab{Left}{Right}cd");
  edit.Undo();
  QCOMPARE(edit.Lines()->Text(), QStringLiteral("ab"));
  // Enter between two runs is a different reason: three undos.
  Prepare(edit, "", BaseOptions, 8);
  RunScript(edit, "ab\ncd");
  edit.Undo();
  QCOMPARE(edit.Lines()->Text(), QStringLiteral("ab\r\n"));
  edit.Undo();
  QCOMPARE(edit.Lines()->Text(), QStringLiteral("ab"));
  edit.Undo();
  QCOMPARE(edit.Lines()->Text(), QString());
}

// Repeated typing joins into one undo step, but two equal block indents must not, even with
// eoGroupUndo on and the same lines selected: each Undo takes back two spaces per line.
void SrcEditEditingTest::blockIndentsUndoSeparately() {
  TSrcEdit edit;
  Prepare(edit, "a\r\nb\r\nc", BaseOptions | eoTabsToSpaces, 2);
  edit.SetCaretAndSelection(BufferCoord(2, 3), BufferCoord(1, 1), BufferCoord(2, 3));
  RunScript(edit, "{Indent}{Indent}");
  QCOMPARE(edit.Lines()->Text(), QStringLiteral("    a\r\n    b\r\n    c"));
  edit.Undo();
  QCOMPARE(edit.Lines()->Text(), QStringLiteral("  a\r\n  b\r\n  c"));
  edit.Undo();
  QCOMPARE(edit.Lines()->Text(), QStringLiteral("a\r\nb\r\nc"));
  // The old selection is back.
  QCOMPARE(Pos(edit.BlockBegin()), QStringLiteral("1,1"));
  QCOMPARE(Pos(edit.BlockEnd()), QStringLiteral("2,3"));
}

void SrcEditEditingTest::undoAndRedoPlaceCaretAndSelection_data() {
  AddStartColumns();
  QTest::addColumn<QString>("script");
  QTest::addColumn<QString>("afterUndo"); // caret, selection anchor, selection end
  QTest::addColumn<QString>("afterRedo");
  // All lines are three letters long, so a position can be checked by eye. Positions after a redo
  // are given in the changed text.
  const QString lines = QStringLiteral("abc\r\ndef\r\nghi");
  // Undo restores the selection made before the command. Redo gives the selection as moved by the
  // indent, both ends two chars further right.
  QTest::newRow("block indent") << lines << "2,3" << "1,1" << int(smNormal) << "{Indent}" << "2,3 1,1 2,3"
                                << "4,3 3,1 4,3";
  QTest::newRow("column block indent") << lines << "3,3" << "2,1" << int(smColumn) << "{Indent}" << "3,3 2,1 3,3"
                                       << "5,3 4,1 5,3";
  // Here undo does not put the caret back where it was: it goes to the start of the selection,
  // 3,1, while anchor and end are restored.
  QTest::newRow("block unindent") << "  abc\r\n  def" << "4,2" << "3,1" << int(smNormal) << "{Unindent}"
                                  << "3,1 3,1 4,2" << "1,1 1,1 2,2";
  // Changing case drops the selection on redo and leaves the caret at its end, wherever the caret
  // was before. The backward row below gives the same result for that reason.
  QTest::newRow("upper case of a selection") << lines << "2,2" << "2,1" << int(smNormal) << "{UpperB}"
                                             << "2,2 2,1 2,2" << "2,2 2,2 2,2";
  QTest::newRow("upper case of a backward selection") << lines << "2,1" << "2,2" << int(smNormal) << "{UpperB}"
                                                      << "2,1 2,2 2,1" << "2,2 2,2 2,2";
  // Without a selection the command takes the whole word, "def", so redo puts the caret behind it,
  // at char 4.
  QTest::newRow("upper case of the word at the caret") << lines << "2,2" << "" << int(smNormal) << "{Upper}"
                                                       << "2,2 2,2 2,2" << "4,2 4,2 4,2";
  QTest::newRow("toggle case of a column") << lines << "3,3" << "2,1" << int(smColumn) << "{ToggleB}"
                                           << "3,3 2,1 3,3" << "3,3 3,3 3,3";
  // Deleting forwards (the Delete key) redoes with the caret at the step's end; backwards
  // (Backspace, a selection) at its start; typing at the end of what was typed.
  QTest::newRow("delete key") << lines << "2,1" << "" << int(smNormal) << "{Del}" << "2,1 2,1 2,1" << "3,1 3,1 3,1";
  QTest::newRow("delete key twice") << lines << "1,2" << "" << int(smNormal) << "{Del}{Del}" << "1,2 1,2 1,2"
                                    << "2,2 2,2 2,2";
  // The deleted piece is the line break, whose end is the start of the next line. Redo therefore
  // puts the caret at 1,2.
  QTest::newRow("delete key joining lines") << lines << "4,1" << "" << int(smNormal) << "{Del}" << "4,1 4,1 4,1"
                                            << "1,2 1,2 1,2";
  QTest::newRow("backspace") << lines << "3,1" << "" << int(smNormal) << "\b" << "3,1 3,1 3,1" << "2,1 2,1 2,1";
  QTest::newRow("backspace twice") << lines << "4,2" << "" << int(smNormal) << "\b\b" << "4,2 4,2 4,2"
                                   << "2,2 2,2 2,2";
  QTest::newRow("backspace joining lines") << lines << "1,2" << "" << int(smNormal) << "\b" << "1,2 1,2 1,2"
                                           << "4,1 4,1 4,1";
  QTest::newRow("delete a selection") << lines << "3,2" << "1,2" << int(smNormal) << "{Del}" << "3,2 1,2 3,2"
                                      << "1,2 1,2 1,2";
  QTest::newRow("typing") << lines << "2,3" << "" << int(smNormal) << "xy" << "2,3 2,3 2,3" << "4,3 4,3 4,3";
}

// One undo takes the action back whole, caret and selection included; one redo does it again.
void SrcEditEditingTest::undoAndRedoPlaceCaretAndSelection() {
  QFETCH(QString, text);
  QFETCH(QString, caret);
  QFETCH(QString, anchor);
  QFETCH(int, selMode);
  QFETCH(QString, script);
  QFETCH(QString, afterUndo);
  QFETCH(QString, afterRedo);
  TSrcEdit edit;
  Prepare(edit, text, BaseOptions | eoTabsToSpaces, 2);
  PlaceCaret(edit, TSrcSelectionMode(selMode), caret, anchor);
  RunScript(edit, script);
  const QString changed = edit.Lines()->Text();
  // Guards the table itself: a script that changed nothing would make the undo and redo checks
  // below meaningless.
  QVERIFY(changed != text);
  // Reads the editor anew on each call and joins caret, anchor and selection end, in the order
  // used by the afterUndo and afterRedo columns.
  const auto placed = [&edit] {
    return Pos(edit.CaretXY()) + u' ' + Pos(edit.SelectionAnchor()) + u' ' + Pos(edit.SelectionEnd());
  };
  edit.Undo();
  QCOMPARE(edit.Lines()->Text(), text);
  QVERIFY(!edit.CanUndo());
  QCOMPARE(placed(), afterUndo);
  edit.Redo();
  QCOMPARE(edit.Lines()->Text(), changed);
  QVERIFY(!edit.CanRedo());
  QCOMPARE(placed(), afterRedo);
}

void SrcEditEditingTest::pasteBracketUndoesAsOne() {
  TSrcEdit edit;
  // Group undo is left off on purpose, so that the paste bracket alone must hold the changes
  // together.
  Prepare(edit, "old", eoScrollPastEol, 8);
  edit.SetCaretAndSelection(BufferCoord(4, 1), BufferCoord(1, 1), BufferCoord(4, 1));
  // The begin and end entries carry no text of their own. They must enclose the changes, so this
  // one is added before the first of them and its partner after the last.
  edit.UndoList()->AddChange(urPasteBegin, edit.CaretXY(), edit.CaretXY(), QString(), smNormal);
  edit.SetSelText(QStringLiteral("new"));
  // The first call replaced the selected "old" and left nothing selected, so this text is added
  // behind "new" as a second change.
  edit.SetSelText(QStringLiteral("\r\nmore"));
  edit.UndoList()->AddChange(urPasteEnd, edit.CaretXY(), edit.CaretXY(), QString(), smNormal);
  QCOMPARE(edit.Lines()->Text(), QStringLiteral("new\r\nmore"));
  edit.Undo();
  QCOMPARE(edit.Lines()->Text(), QStringLiteral("old"));
  QVERIFY(!edit.CanUndo());
  QCOMPARE(edit.SelText(), QStringLiteral("old"));
  edit.Redo();
  QCOMPARE(edit.Lines()->Text(), QStringLiteral("new\r\nmore"));
  QVERIFY(!edit.CanRedo());
}

void SrcEditEditingTest::typingOverSelectionUndoesAsOne() {
  TSrcEdit edit;
  Prepare(edit, "one two", BaseOptions, 8);
  edit.SetCaretAndSelection(BufferCoord(8, 1), BufferCoord(5, 1), BufferCoord(8, 1));
  RunScript(edit, "X");
  QCOMPARE(edit.Lines()->Text(), QStringLiteral("one X"));
  edit.Undo();
  QCOMPARE(edit.Lines()->Text(), QStringLiteral("one two"));
  // The step has two parts, deleting the selection and inserting the X. Undoing both in one go
  // also brings the selection back.
  QCOMPARE(edit.SelText(), QStringLiteral("two"));
  QVERIFY(!edit.Modified());
}

void SrcEditEditingTest::modifiedFollowsSavedMark() {
  TSrcEdit edit;
  Prepare(edit, "", BaseOptions, 8);
  RunScript(edit, "ab");
  edit.SetModified(false); // saved
  RunScript(edit, "\ncd");
  QVERIFY(edit.Modified());
  // The first Undo takes "cd" and the second the line break, as Enter does not join a typing run.
  // That is the state marked as saved, so the flag clears; one step further in either direction
  // sets it again.
  edit.Undo();
  edit.Undo();
  QCOMPARE(edit.Lines()->Text(), QStringLiteral("ab"));
  QVERIFY(!edit.Modified());
  edit.Undo();
  QVERIFY(edit.Modified());
  edit.Redo();
  QVERIFY(!edit.Modified());
  edit.Redo();
  QVERIFY(edit.Modified());
  // Marked modified by program: no undo state is the saved one any more.
  edit.SetModified(true);
  // These two undos pass through "ab", the state saved before, and end at the empty text. The flag
  // has to stay set in both.
  edit.Undo();
  edit.Undo();
  QVERIFY(edit.Modified());
}

void SrcEditEditingTest::newEditClearsRedoButRedoKeepsIt() {
  TSrcEdit edit;
  Prepare(edit, "", eoScrollPastEol, 8);
  RunScript(edit, "abc");
  edit.Undo();
  edit.Undo();
  QCOMPARE(edit.RedoList()->ItemCount(), 2);
  // Redoing is an edit too, but it must not empty the redo list as typing does, or the remaining
  // step would be lost.
  edit.Redo();
  QCOMPARE(edit.RedoList()->ItemCount(), 1);
  RunScript(edit, "x");
  QCOMPARE(edit.RedoList()->ItemCount(), 0);
  // One redo brought back the b, and typing the x dropped the redo of c.
  QCOMPARE(edit.Lines()->Text(), QStringLiteral("abx"));
}

void SrcEditEditingTest::highlighterChangeUndoesAndRedoes() {
  // The highlighters are declared before the editor and so destroyed after it; the editor keeps a
  // pointer to the one in use.
  TSrcTestHighlighter html, php;
  TSrcEdit edit;
  Prepare(edit, "text", BaseOptions, 8);
  html.SetName(QStringLiteral("srcHtml"));
  php.SetName(QStringLiteral("srcPhp"));
  edit.SetHighlighter(&html);
  QStringList heard;
  edit.OnHighlighterChange = [&](TCustomSrcEdit *sender, const QString &name) {
    heard << name;
    // The editor only reports the name on undo and redo. This handler must find the highlighter
    // and set it, otherwise the old one stays in use.
    sender->SetHighlighter(name == QLatin1String("srcHtml") ? &html : name == QLatin1String("srcPhp") ? &php : nullptr);
  };
  // The document window's switch: the step names the highlighter before it.
  edit.UndoList()->AddChange(urHighlighterChange, edit.CaretXY(), edit.CaretXY(), html.Name(), smNormal);
  // The break closes the step, so that edits made later cannot join the highlighter change.
  edit.UndoList()->AddGroupBreak();
  edit.SetHighlighter(&php);
  QVERIFY(edit.Modified());
  edit.Undo();
  QCOMPARE(heard, QStringList{"srcHtml"});
  QCOMPARE(edit.Highlighter(), &html);
  QVERIFY(!edit.Modified());
  edit.Redo();
  // The test gave the undo list only the name "srcHtml". For the redo the editor has to supply the
  // name of the highlighter that was replaced by the undo.
  QCOMPARE(heard, (QStringList{"srcHtml", "srcPhp"}));
  QCOMPARE(edit.Highlighter(), &php);
  edit.SetHighlighter(nullptr);
}

void SrcEditEditingTest::sharedBufferSharesUndoHistory() {
  TSrcEdit first, second;
  Prepare(first, "base", BaseOptions, 8);
  // Prepare is not used here because it would load a text. This editor takes over the buffer of
  // the first one, and its options are set separately.
  second.SetOptions(BaseOptions);
  second.SetLinesPointer(&first);
  second.SetCaretXY(BufferCoord(5, 1));
  RunScript(second, "!");
  QCOMPARE(first.Lines()->Text(), QStringLiteral("base!"));
  QVERIFY(first.Modified());
  QVERIFY(first.CanUndo());
  // The edit came through the second editor and is undone through the first. Text, modified flag
  // and redo step must then show in the second as well.
  first.Undo();
  QCOMPARE(second.Lines()->Text(), QStringLiteral("base"));
  QVERIFY(!second.Modified());
  QVERIFY(second.CanRedo());
  second.Redo();
  QCOMPARE(first.Lines()->Text(), QStringLiteral("base!"));
  second.RemoveLinesPointer();
}

void SrcEditEditingTest::readOnlyIgnoresEditing() {
  TSrcEdit edit;
  Prepare(edit, "abc", BaseOptions, 8);
  // Typed while editing is still allowed, so that there is a step which Undo could take back.
  // Read-only has to block that too: the x stays, and CanUndo reports false.
  RunScript(edit, "x");
  edit.SetReadOnly(true);
  RunScript(edit, "y\n\b{Del}{DelLine}{Upper}\t");
  edit.Undo();
  QCOMPARE(edit.Lines()->Text(), QStringLiteral("xabc"));
  QVERIFY(!edit.CanUndo());
}

void SrcEditEditingTest::insertedTextKeepsNul() {
  TSrcEdit edit;
  Prepare(edit, "[]", BaseOptions, 8);
  edit.SetCaretXY(BufferCoord(2, 1));
  // The NUL stands before more text and a line break, so code that treats the string as
  // zero-terminated would lose "b", the break and "c".
  const QString withNul = QStringLiteral("a") + QChar(0) + QStringLiteral("b\r\nc");
  edit.SetSelText(withNul);
  QCOMPARE(edit.Lines()->Text(), QStringLiteral("[") + withNul + QStringLiteral("]"));
  edit.Undo();
  QCOMPARE(edit.Lines()->Text(), QStringLiteral("[]"));
}

void SrcEditEditingTest::keyEventsReachTheCommands() {
  TSrcEdit edit;
  // Auto indent is on, but "ab" has no indentation to copy, so the second line starts at its first
  // char.
  Prepare(edit, "", BaseOptions | eoAutoIndent, 8);
  QTest::keyClicks(&edit, QStringLiteral("ab"));
  QTest::keyClick(&edit, Qt::Key_Return);
  QTest::keyClicks(&edit, QStringLiteral("cd"));
  QTest::keyClick(&edit, Qt::Key_Backspace);
  QCOMPARE(edit.Lines()->Text(), QStringLiteral("ab\r\nc"));
}

void SrcEditEditingTest::imeStringOverwritesAndUndoes() {
  TSrcEdit edit;
  Prepare(edit, "abcdef", BaseOptions, 8);
  edit.SetCaretXY(BufferCoord(2, 1));
  // In overwrite mode the whole string replaces as many characters as it has: "XY" takes the place
  // of "bc", and the caret ends behind it at char 4.
  edit.SetInsertMode(false);
  TSrcCommandData ime = QStringLiteral("XY");
  edit.CommandProcessor(ecImeStr, QChar(), &ime);
  QCOMPARE(edit.Lines()->Text(), QStringLiteral("aXYdef"));
  QCOMPARE(Pos(edit.CaretXY()), QStringLiteral("4,1"));
  edit.Undo();
  QCOMPARE(edit.Lines()->Text(), QStringLiteral("abcdef"));
  edit.Redo();
  QCOMPARE(edit.Lines()->Text(), QStringLiteral("aXYdef"));
  // Past the line end the gap becomes spaces, and undo takes them back too.
  edit.SetInsertMode(true);
  edit.SetCaretXY(BufferCoord(9, 1));
  // Keeps this insertion apart from the one before. Without the break, the Undo below could take
  // back both and not stop at "aXYdef".
  edit.UndoList()->AddGroupBreak();
  edit.CommandProcessor(ecImeStr, QChar(), &ime);
  // The line is six characters long and the caret at 9, so chars 7 and 8 are filled with spaces
  // before the string is inserted.
  QCOMPARE(edit.Lines()->Text(), QStringLiteral("aXYdef  XY"));
  edit.Undo();
  QCOMPARE(edit.Lines()->Text(), QStringLiteral("aXYdef"));
}

QTEST_MAIN(SrcEditEditingTest)
#include "SrcEditEditing_test.moc"
