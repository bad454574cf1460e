// The command processor: keys to commands, the command pipeline and the caret commands.
#include "editor/SrcEdit.h"

#include <QKeyEvent>

#include <algorithm>

namespace {

// What a word scan needs to know of one UTF-16 unit. Units above 255 that are not
// surrogates count as identifier characters; a surrogate pair is the one
// "wide" character that the scans step over as a unit.
struct TWordClasses {
  TSrcCharSet Ident;
  TSrcCharSet White;

  bool IsIdent(QChar c) const { return c.unicode() < 256 ? Ident.Contains(c) : !c.isSurrogate(); }
  bool IsWhite(QChar c) const { return White.Contains(c); }
  static bool IsBlank(QChar c) { return c == u' ' || c == u'\t'; }
  bool IsDelimiter(QChar c) const { return White.Contains(c) && !IsBlank(c); }
  static bool IsWide(QChar c) { return c.isHighSurrogate(); }
};

// The sets are built anew for each word function call, so a change of FHighlighter shows at the
// next word command without any cache to reset.
TWordClasses WordClassesOf(const TCustomSrcEdit &edit) {
  TWordClasses w;
  edit.GetWordBreakChars(w.Ident, w.White);
  return w;
}

// First index >= from (0-based) whose unit matches, or -1.
template <typename Pred>
int ScanForward(const QString &s, int from, Pred pred) {
  // A negative start is raised to 0, and a start at or beyond the end runs no step and gives -1,
  // so callers may pass p + 2 or b + 1 without checking the length.
  for (int i = std::max(0, from); i < s.size(); ++i)
    if (pred(s[i]))
      return i;
  return -1;
}

// Last index < before (0-based) whose unit matches, or -1.
template <typename Pred>
int ScanBackward(const QString &s, int before, Pred pred) {
  // The unit at `before` itself is not tested. Callers pass a caret position less one, which makes
  // the unit just left of the caret the first one looked at.
  for (int i = std::min(before, int(s.size())) - 1; i >= 0; --i)
    if (pred(s[i]))
      return i;
  return -1;
}

// The index of a target before `current` replaces it; -1 means none yet.
void TakeEarlier(int &current, int candidate) {
  if (candidate >= 0 && (current < 0 || candidate < current))
    current = candidate;
}

} // namespace

// ---- the pipeline ----

void TCustomSrcEdit::CommandProcessor(TSrcEditorCommand command, QChar aChar, TSrcCommandData *data) {
  DoOnProcessCommand(command, aChar, data);
  if (command != ecNone) {
    NotifyHookedCommandHandlers(false, command, aChar, data);
    // Commands outside 1..1000 skip the built-in handling, but the hooks on both sides still see
    // them.
    if (command >= 1 && command <= 1000)
      ExecuteCommand(command, aChar, data);
    // ExecuteCommand takes the command by value, so this second test can differ from the first
    // only if the earlier notification rewrote the command to ecNone.
    if (command != ecNone)
      NotifyHookedCommandHandlers(true, command, aChar, data);
  }
  DoOnCommandProcessed(command, aChar, data);
}

void TCustomSrcEdit::ExecuteCommand(TSrcEditorCommand command, QChar aChar, TSrcCommandData *data) {
  // Every case must leave the switch with break and not with return, because EndUpdate at the
  // bottom has to match this call.
  BeginUpdate();
  // Null both when no data came and when the data holds another type. ecGotoXY then does nothing,
  // while the bookmark commands fall back on the caret.
  const TBufferCoord *position = data ? std::get_if<TBufferCoord>(data) : nullptr;
  // This relies on the selecting commands lying together from ecSelLeft to ecSelGotoXY. A new
  // selecting command outside that range would move the caret without extending the selection.
  const bool sel = command >= ecSelLeft && command <= ecSelGotoXY;
  switch (command) {
  case ecLeft:
  case ecSelLeft:
    MoveCaretHorz(-1, sel);
    break;
  case ecRight:
  case ecSelRight:
    MoveCaretHorz(1, sel);
    break;
  case ecUp:
  case ecSelUp:
  case ecDown:
  case ecSelDown:
    DoLineJump(command == ecDown || command == ecSelDown, sel);
    viewport()->update();
    break;
  case ecWordLeft:
  case ecSelWordLeft:
    MoveCaretAndSelection(CaretXY(), PrevWordPos(), sel);
    break;
  case ecWordRight:
  case ecSelWordRight:
    MoveCaretAndSelection(CaretXY(), NextWordPos(), sel);
    break;
  case ecLineStart:
  case ecSelLineStart:
    DoHomeKey(sel);
    break;
  case ecLineEnd:
  case ecSelLineEnd:
    DoEndKey(sel);
    break;
  case ecPageUp:
  case ecSelPageUp:
  case ecPageDown:
  case ecSelPageDown: {
    // With 25 lines in the window, the half-page option gives 12, and eoScrollByOneLess then makes
    // it 11. The sign is turned for the upward commands afterwards, so both options shorten the
    // way in either direction.
    int count = (FOptions & eoHalfPageScroll) ? FLinesInWindow >> 1 : FLinesInWindow;
    if (FOptions & eoScrollByOneLess)
      --count;
    if (command == ecPageUp || command == ecSelPageUp)
      count = -count;
    // View and caret travel the same number of rows, so the caret keeps its place in the window
    // unless an end of the text stops one of them.
    SetTopLine(FTopLine + count);
    MoveCaretVert(count, sel);
    viewport()->update();
    break;
  }
  case ecPageLeft:
  case ecSelPageLeft:
    MoveCaretHorz(-FCharsInWindow, sel);
    break;
  case ecPageRight:
  case ecSelPageRight:
    MoveCaretHorz(FCharsInWindow, sel);
    break;
  case ecPageTop:
  case ecSelPageTop:
  case ecPageBottom:
  case ecSelPageBottom: {
    TDisplayCoord p = DisplayXY();
    p.Row = (command == ecPageTop || command == ecSelPageTop) ? FTopLine : FTopLine + FLinesInWindow - 1;
    // The outer max has the last word: with no display lines the min gives 0, and the row still
    // becomes 1.
    p.Row = std::max(1, std::min(p.Row, DisplayLineCount()));
    MoveCaretAndSelection(CaretXY(), DisplayToBufferPos(p), sel);
    viewport()->update();
    break;
  }
  case ecEditorTop:
  case ecSelEditorTop:
    MoveCaretAndSelection(CaretXY(), BufferCoord(1, 1), sel);
    viewport()->update();
    break;
  case ecEditorBottom:
  case ecSelEditorBottom: {
    const int n = FLines->Count();
    // An empty list has no last line whose length could be asked for, so it gets its own answer.
    // Otherwise the caret goes one past the last character.
    MoveCaretAndSelection(CaretXY(), n == 0 ? BufferCoord(1, 1) : BufferCoord(FLines->LineLength(n - 1) + 1, n),
                          sel);
    viewport()->update();
    break;
  }
  case ecGotoXY:
  case ecSelGotoXY:
    if (position) {
      MoveCaretAndSelection(CaretXY(), *position, sel);
      viewport()->update();
    }
    break;
  case ecSelWord:
    SetSelWord();
    break;
  case ecSelectAll:
    SelectAll();
    break;
  case ecCopy:
    CopyToClipboard();
    break;
  case ecScrollUp:
  case ecScrollDown:
    SetTopLine(FTopLine + (command == ecScrollUp ? -1 : 1));
    viewport()->update();
    break;
  case ecScrollLeft:
  case ecScrollRight:
    SetLeftChar(FLeftChar + (command == ecScrollLeft ? -1 : 1));
    viewport()->update();
    break;
  case ecInsertMode:
    SetInsertMode(true);
    break;
  case ecOverwriteMode:
    SetInsertMode(false);
    break;
  case ecToggleMode:
    SetInsertMode(!FInsertMode);
    break;
  case ecNormalSelect:
    SetSelectionMode(smNormal);
    break;
  case ecColumnSelect:
    SetSelectionMode(smColumn);
    break;
  case ecLineSelect:
    SetSelectionMode(smLine);
    break;
  case ecMatchBracket:
    FindMatchingBracket();
    break;
  case ecContextHelp:
    if (OnContextHelp)
      OnContextHelp(this, WordAtCursor());
    break;
  case ecUndo:
    // Undo, redo, cut and paste test ReadOnly here because they don't pass through
    // ExecuteEditCommand, which has the test for the other editing commands.
    if (!ReadOnly())
      Undo();
    break;
  case ecRedo:
    if (!ReadOnly())
      Redo();
    break;
  case ecCut:
    if (!ReadOnly() && SelAvail())
      CutToClipboard();
    break;
  case ecPaste:
    if (!ReadOnly())
      PasteFromClipboard();
    break;
  default:
    if (command >= ecGotoMarker0 && command <= ecGotoMarker9) {
      if (FBookMarkOpt->EnableKeys())
        GotoBookMark(command - ecGotoMarker0);
    } else if (command >= ecSetMarker0 && command <= ecSetMarker9) {
      // A position sent along with the command wins over the caret, so a caller can toggle a
      // bookmark on a line without moving there.
      if (FBookMarkOpt->EnableKeys())
        ToggleBookMarkAt(command - ecSetMarker0, position ? *position : CaretXY());
    } else if ((command >= ecDeleteLastChar && command <= ecImeStr) ||
               (command >= ecBlockIndent && command <= ecToggleCaseBlock)) {
      ExecuteEditCommand(command, aChar, data);
    }
    break;
  }
  EndUpdate();
}

// Pressing a bookmark key on the bookmark's own line removes it; elsewhere it moves.
void TCustomSrcEdit::ToggleBookMarkAt(int bookmark, const TBufferCoord &pos) {
  int x = 0, y = 0;
  if (GetBookMark(bookmark, x, y)) {
    ClearBookMark(bookmark);
    if (y != pos.Line)
      SetBookMark(bookmark, pos.Char, pos.Line);
  } else {
    SetBookMark(bookmark, pos.Char, pos.Line);
  }
}

// With a line jump J the caret moves one line, but the view first travels J lines
// further, so J lines beyond the caret stay in sight. The tests use buffer lines
// while the moves count display rows.
void TCustomSrcEdit::DoLineJump(bool down, bool selection) {
  const int j = FLineJump;
  if (j < 1) {
    MoveCaretVert(down ? 1 : -1, selection);
    return;
  }
  if (!down) {
    if (j < FCaretY - 1) {
      MoveCaretVert(-(j + 1), selection);
      MoveCaretVert(j, selection);
    } else {
      MoveCaretVert(-1, selection);
    }
  } else {
    if (FCaretY < FLines->Count() - j) {
      MoveCaretVert(j + 1, selection);
      MoveCaretVert(-j, selection);
    } else {
      MoveCaretVert(1, selection);
    }
  }
}

// ---- keys ----

TSrcEditorCommand TCustomSrcEdit::TranslateKeyCode(int code, TShiftState shift) {
  // A pending first stroke is tried together with this key. If the pair has no entry, the key is
  // looked up by itself, so a broken-off sequence doesn't swallow it.
  int i = FLastKey != 0 ? FKeystrokes->FindKeycode2(FLastKey, FLastShiftState, code, shift) : -1;
  if (i < 0)
    i = FKeystrokes->FindKeycode(code, shift);
  const TSrcEditorCommand result = i >= 0 ? FKeystrokes->Items(i).Command() : ecNone;
  // A key in this range without a command is kept as a possible first stroke, whether or not a
  // two-stroke entry begins with it. A key that gave a command, or lies outside the range, ends
  // the pending sequence.
  if (result == ecNone && code >= 30 && code <= 145) {
    FLastKey = code;
    FLastShiftState = shift;
  } else {
    FLastKey = 0;
    FLastShiftState = 0;
  }
  return result;
}

void TCustomSrcEdit::KeyDown(int &key, TShiftState shift) {
  // The handler chain goes first and takes a key by setting it to 0. In that case neither the
  // pending stroke nor the ignore flag is touched.
  FKbdHandler->ExecuteKeyDown(this, key, shift);
  if (key == 0)
    return;
  const TSrcEditorCommand cmd = TranslateKeyCode(key, shift);
  if (cmd != ecNone) {
    key = 0;
    // The same key press may still deliver a character, and KeyPress must drop it, or a command
    // key would also type. The zeroed key tells keyPressEvent that the press was used.
    FStateFlags |= sfIgnoreNextChar;
    CommandProcessor(cmd, QChar(), nullptr);
  } else {
    // A command key that typed no character leaves the flag set. Clearing it here keeps that
    // leftover from swallowing the character of this key.
    FStateFlags &= ~sfIgnoreNextChar;
  }
}

void TCustomSrcEdit::KeyPress(QChar &key) {
  // Counted characters are dropped before the ignore flag is looked at, so the flag stays as it is
  // for a later one.
  if (FImeCount > 0) {
    --FImeCount;
    return;
  }
  if (FStateFlags & sfIgnoreNextChar) {
    FStateFlags &= ~sfIgnoreNextChar;
    return;
  }
  // Handlers get the character by reference and can replace it, or take it by making it null. What
  // is left becomes an ecChar command.
  FKbdHandler->ExecuteKeyPress(this, key);
  if (key.isNull())
    return;
  CommandProcessor(ecChar, key, nullptr);
}

void TCustomSrcEdit::KeyUp(int &key, TShiftState shift) {
  (void)key;
  (void)shift;
}

// A Qt key event is a key-down followed by the characters it typed. Control
// characters other than Tab, Enter and Backspace never become typed characters.
void TCustomSrcEdit::keyPressEvent(QKeyEvent *event) {
  int key = VirtualKeyFromKeyEvent(*event);
  // KeyDown zeroes `key` when it is taken, so the original value is needed to tell a taken key
  // from one that had no code at all.
  const int pressed = key;
  if (key != 0)
    KeyDown(key, ShiftStateFromQt(event->modifiers()));
  bool used = pressed != 0 && key == 0;
  // Ctrl without Alt types nothing (Ctrl+Alt is AltGr on some layouts).
  const Qt::KeyboardModifiers mods = event->modifiers();
  const bool controlKey = (mods & Qt::ControlModifier) && !(mods & Qt::AltModifier);
  const QString text = controlKey ? QString() : event->text();
  for (QChar c : text) {
    if (c.unicode() < 32 && c != u'\t' && c != u'\r' && c != u'\b')
      continue;
    if (c.unicode() == 127)
      continue;
    QChar ch = c;
    // KeyPress may change its argument, hence the copy. A surrogate pair arrives as two calls, one
    // for each unit.
    KeyPress(ch);
    used = true;
  }
  if (used)
    event->accept();
  else
    event->ignore();
}

void TCustomSrcEdit::keyReleaseEvent(QKeyEvent *event) {
  int key = VirtualKeyFromKeyEvent(*event);
  KeyUp(key, ShiftStateFromQt(event->modifiers()));
}

// ---- Home, End and word positions ----

void TCustomSrcEdit::DoHomeKey(bool selection) {
  const TBufferCoord caret = CaretXY();
  int target = 1;
  const QString line = LineText();
  const TDisplayCoord here = DisplayXY();
  // In a wrapped line the jump to the first non-blank belongs to the first display row. On later
  // rows Home goes to the start of the row.
  const bool firstRow = !FWordWrap || here.Row == LineToRow(FCaretY);
  if ((FOptions & eoEnhanceHomeKey) && firstRow) {
    int limit = int(line.size());
    if (FWordWrap && FWordWrap->RowCount() >= here.Row)
      limit = std::min(limit, FWordWrap->GetRowLength(here.Row));
    int first = 0;
    while (first < limit && TWordClasses::IsBlank(line[first]))
      ++first;
    const int firstNonBlank = first < limit ? first + 1 : 1;
    // For four blanks and then text, the first non-blank is column 5. From 8 the caret goes to 5,
    // from 5 or 3 to 1, and from 1 to 5, so repeated presses switch between the two places.
    if (caret.Char > 1 && caret.Char <= firstNonBlank)
      target = 1;
    else
      target = firstNonBlank;
  }
  TBufferCoord to = BufferCoord(target, FCaretY);
  if (FWordWrap) {
    // Only the column of the target is kept and applied to the row the caret is in. Should that
    // lead into another buffer line, the plain target is used.
    const int column = BufferToDisplayPos(to).Column;
    to = DisplayToBufferPos(DisplayCoord(column, here.Row));
    if (to.Line != FCaretY)
      to = BufferCoord(target, FCaretY);
  }
  MoveCaretAndSelection(caret, to, selection);
}

void TCustomSrcEdit::DoEndKey(bool selection) {
  const TBufferCoord caret = CaretXY();
  const QString line = LineText();
  const int length = int(line.size());
  const TDisplayCoord here = DisplayXY();
  // The row before the one where the next buffer line starts is the last row of this line.
  const int lastRow = FWordWrap ? LineToRow(FCaretY + 1) - 1 : here.Row;
  const bool enhanced = (FOptions & eoEnhanceEndKey) && (!FWordWrap || here.Row >= lastRow);
  int target = length + 1;
  if (enhanced) {
    int last = length;
    while (last > 0 && TWordClasses::IsBlank(line[last - 1]))
      --last;
    int afterNonBlank = last + 1;
    if (FWordWrap) {
      const int rowStart = DisplayToBufferPos(DisplayCoord(1, here.Row)).Char;
      afterNonBlank = std::max(afterNonBlank, rowStart);
    }
    // For "foo" and two blanks, the place after the text is column 4 and the line end is 6. From 4
    // the caret goes to 6, from elsewhere to 4.
    target = caret.Char == afterNonBlank ? length + 1 : afterNonBlank;
  }
  TBufferCoord to = BufferCoord(target, FCaretY);
  bool atRowEnd = false;
  if (FWordWrap) {
    int column = enhanced ? BufferToDisplayPos(to).Column : FWordWrap->GetRowLength(here.Row) + 1;
    // The target may lie on another row of the wrapped line. End must stay in the caret's row, so
    // the end of that row replaces it.
    if (enhanced && BufferToDisplayPos(to).Row != here.Row)
      column = FWordWrap->GetRowLength(here.Row) + 1;
    column = std::min(column, FCharsInWindow + 1);
    to = DisplayToBufferPos(DisplayCoord(column, here.Row));
    // The place after a wrapped row's last character is the same buffer position as the start of
    // the next row, so it maps to the next row. FCaretAtEOL below records that the end of the
    // upper row is meant.
    atRowEnd = BufferToDisplayPos(to).Row != here.Row;
  }
  MoveCaretAndSelection(caret, to, selection);
  if (atRowEnd) {
    FCaretAtEOL = true;
    FStateFlags |= sfCaretChanged;
    UpdateCaret();
  }
}

void TCustomSrcEdit::GetWordBreakChars(TSrcCharSet &identChars, TSrcCharSet &whiteChars) const {
  TSrcCharSet wordBreak;
  if (FHighlighter) {
    identChars = FHighlighter->GetIdentChars();
    wordBreak = FHighlighter->WordBreakChars();
  } else {
    static const TSrcCharSet defaultIdent = [] {
      TSrcCharSet s;
      s.AddChars(u"#$_");
      s.AddRange(u'0', u'9');
      s.AddRange(u'A', u'Z');
      s.AddRange(u'a', u'z');
      // These three ranges take the Latin-1 letters and step over the multiplication sign at 215
      // and the division sign at 247.
      s.AddRange(192, 214);
      s.AddRange(216, 246);
      s.AddRange(248, 255);
      return s;
    }();
    static const TSrcCharSet defaultBreak = [] {
      TSrcCharSet s;
      s.AddChars(u"!\":;=?{|}");
      s.AddRange(u'\'', u'/');
      s.AddRange(u'[', u'^');
      return s;
    }();
    identChars = defaultIdent;
    wordBreak = defaultBreak;
  }
  // Break characters win over identifier characters. White is then everything that is left,
  // punctuation included, so the two sets can't overlap.
  for (int i = 0; i < 4; ++i)
    identChars.Bits[i] &= ~wordBreak.Bits[i];
  whiteChars = identChars.Complement();
  // NUL is taken out of the white set, so it doesn't end a word.
  whiteChars.Remove(0);
}

TBufferCoord TCustomSrcEdit::WordStart() { return WordStartEx(CaretXY()); }

TBufferCoord TCustomSrcEdit::WordStartEx(const TBufferCoord &xy) {
  if (xy.Line < 1 || xy.Line > FLines->Count())
    return xy;
  const TWordClasses w = WordClassesOf(*this);
  const QString line = FLines->Get(xy.Line - 1);
  int c = std::max(1, std::min(xy.Char, int(line.size()) + 1));
  // The character left of the caret decides. In "foo bar" at column 6 the scan finds the blank at
  // index 3 and answers 5. Without a white character it gives -1, and + 2 turns that into column
  // 1.
  if (c > 1 && !w.IsWhite(line[c - 2]))
    c = ScanBackward(line, c - 1, [&](QChar ch) { return w.IsWhite(ch); }) + 2;
  return BufferCoord(c, xy.Line);
}

TBufferCoord TCustomSrcEdit::WordEnd() { return WordEndEx(CaretXY()); }

TBufferCoord TCustomSrcEdit::WordEndEx(const TBufferCoord &xy) {
  if (xy.Line < 1 || xy.Line > FLines->Count())
    return xy;
  const TWordClasses w = WordClassesOf(*this);
  const QString line = FLines->Get(xy.Line - 1);
  // On a white character the answer is the position itself, and beyond the line end it is the line
  // end, which then lies before the given position. DoDeleteWordOrEol handles both cases.
  const int i = ScanForward(line, std::max(1, xy.Char) - 1, [&](QChar ch) { return w.IsWhite(ch); });
  return BufferCoord(i >= 0 ? i + 1 : int(line.size()) + 1, xy.Line);
}

TBufferCoord TCustomSrcEdit::NextWordPos() { return NextWordPosEx(CaretXY()); }

TBufferCoord TCustomSrcEdit::NextWordPosEx(const TBufferCoord &xy) {
  const int lineCount = FLines->Count();
  if (xy.Line < 1 || xy.Line > lineCount)
    return xy;
  const TWordClasses w = WordClassesOf(*this);
  const QString line = FLines->Get(xy.Line - 1);
  auto ident = [&](QChar c) { return w.IsIdent(c); };
  auto blank = [](QChar c) { return TWordClasses::IsBlank(c); };
  auto delim = [&](QChar c) { return w.IsDelimiter(c); };
  auto wide = [](QChar c) { return TWordClasses::IsWide(c); };
  // The next word, or a delimiter after a blank, or a wide character, whichever is first.
  auto target = [&](const QString &s, int from) {
    int t = ScanForward(s, from, ident);
    const int b = ScanForward(s, from, blank);
    // In "foo (x)" from the blank, the parenthesis is the target; in "foo(x)" from the
    // parenthesis, no blank comes first and the target is x.
    if (b >= 0)
      TakeEarlier(t, ScanForward(s, b + 1, delim));
    TakeEarlier(t, ScanForward(s, from, wide));
    return t;
  };
  if (xy.Char > line.size()) {
    if (xy.Line >= lineCount)
      return xy;
    const QString next = FLines->Get(xy.Line);
    // Only the directly following line is searched. If it holds no target, the caret stops at its
    // column 1 and doesn't run on to later lines.
    const int t = target(next, 0);
    return BufferCoord(t >= 0 ? t + 1 : 1, xy.Line + 1);
  }
  const int p = std::max(1, xy.Char) - 1;
  // From inside a word the first stop is its end, not the next word: in "foo bar" column 1 leads
  // to 4, and the next call from the blank leads to 5.
  if (line[p].unicode() < 256 && w.IsIdent(line[p])) {
    const int e = ScanForward(line, p + 1, [&](QChar c) { return w.IsWhite(c); });
    return BufferCoord(e >= 0 ? e + 1 : int(line.size()) + 1, xy.Line);
  }
  // Standing on a wide character, the search starts after it.
  const int t = target(line, TWordClasses::IsWide(line[p]) ? p + 2 : p);
  return BufferCoord(t >= 0 ? t + 1 : int(line.size()) + 1, xy.Line);
}

TBufferCoord TCustomSrcEdit::PrevWordPos() { return PrevWordPosEx(CaretXY()); }

TBufferCoord TCustomSrcEdit::PrevWordPosEx(const TBufferCoord &xy) {
  const int lineCount = FLines->Count();
  if (xy.Line < 1 || xy.Line > lineCount)
    return xy;
  const TWordClasses w = WordClassesOf(*this);
  const QString line = FLines->Get(xy.Line - 1);
  auto endOfPrevious = [&]() {
    return xy.Line == 1 ? BufferCoord(1, 1) : BufferCoord(FLines->LineLength(xy.Line - 2) + 1, xy.Line - 1);
  };
  const int c = std::max(1, std::min(xy.Char, int(line.size()) + 1));
  if (c == 1)
    return endOfPrevious();
  const QChar before = line[c - 2];
  if (before.unicode() < 256 && w.IsIdent(before)) {
    // Inside or right after a word the answer is its start: in "foo bar" column 7 gives 5. A scan
    // without a hit gives -1 and so column 1.
    const int s = ScanBackward(line, c - 1, [&](QChar ch) { return !(ch.unicode() < 256 && w.IsIdent(ch)); });
    return BufferCoord(s + 2, xy.Line);
  }
  // Candidates as caret positions: after an identifier character, after a delimiter
  // that precedes the last blank, before a wide character; the latest one wins.
  int target = 0;
  // In "x = y" at column 5 the identifier offers column 2 and the equals sign before the last
  // blank offers 4, so the caret stops at 4.
  const int i = ScanBackward(line, c - 1, [&](QChar ch) { return w.IsIdent(ch); });
  if (i >= 0)
    target = i + 2;
  const int b = ScanBackward(line, c - 1, [](QChar ch) { return TWordClasses::IsBlank(ch); });
  if (b >= 0) {
    const int d = ScanBackward(line, b, [&](QChar ch) { return w.IsDelimiter(ch); });
    if (d >= 0)
      target = std::max(target, d + 2);
  }
  const int wide = ScanBackward(line, c - 1, [](QChar ch) { return TWordClasses::IsWide(ch); });
  if (wide >= 0)
    target = std::max(target, wide + 1);
  // No candidate offers less than column 1, so 0 still means none was found and the caret leaves
  // for the end of the previous line.
  if (target == 0)
    return endOfPrevious();
  return BufferCoord(target, xy.Line);
}
