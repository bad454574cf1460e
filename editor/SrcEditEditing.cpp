// Text editing: the selection replacement, its primitives and the editing commands.
#include "editor/SrcEdit.h"

#include <algorithm>

namespace {

// Text taken out of the editor carries this break on every platform. SplitTextLines reads it back
// along with the other two forms.
constexpr QLatin1StringView CrLf{"\r\n"};

// CR LF, a lone CR and a lone LF each end a line. NUL characters are text like any
// other: cutting at the first one would silently drop what follows it.
QStringList SplitTextLines(const QString &text) {
  QStringList parts;
  int start = 0;
  const int n = int(text.size());
  for (int i = 0; i < n; ++i) {
    const QChar c = text[i];
    if (c == u'\r' || c == u'\n') {
      parts.append(text.mid(start, i - start));
      if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
        ++i;
      start = i + 1;
    }
  }
  // What follows the last break is added even when empty, so the list has one part more than there
  // are breaks and is never empty. The insert primitives count on that when they use parts[0] and
  // parts.last().
  parts.append(text.mid(start));
  return parts;
}

bool IsBlank(QChar c) { return c == u' ' || c == u'\t'; }

bool HasNonBlank(QStringView s) {
  return std::any_of(s.begin(), s.end(), [](QChar c) { return !IsBlank(c); });
}

// Case mapping per code point, kept only where the mapped form has the same length,
// so a converted selection covers exactly the characters it replaced.
enum class TCaseKind { Upper, Lower, Toggle, Title };

QString MapCase(const QString &text, TCaseKind kind) {
  QString result = text;
  bool first = true;
  for (int i = 0; i < result.size();) {
    char32_t cp = result[i].unicode();
    int width = 1;
    // An unpaired surrogate is treated as a single unit, so the loop never reads past the end.
    if (QChar::isHighSurrogate(cp) && i + 1 < result.size() && result[i + 1].isLowSurrogate()) {
      cp = QChar::surrogateToUcs4(result[i], result[i + 1]);
      width = 2;
    }
    char32_t mapped = cp;
    switch (kind) {
    case TCaseKind::Upper: mapped = QChar::toUpper(cp); break;
    case TCaseKind::Lower: mapped = QChar::toLower(cp); break;
    case TCaseKind::Toggle: mapped = QChar::toUpper(cp) == cp ? QChar::toLower(cp) : QChar::toUpper(cp); break;
    // Only the first code point of the whole text is raised, so the title case is meant for a text
    // of one word, which is what DoCaseChange selects for it.
    case TCaseKind::Title: mapped = first ? QChar::toUpper(cp) : QChar::toLower(cp); break;
    }
    first = false;
    // A mapping that would need a different number of UTF-16 units is dropped and the character
    // stays as it was. Otherwise writing it back would shift all later indexes.
    if (QChar::requiresSurrogates(mapped) == (width == 2)) {
      if (width == 2) {
        result[i] = QChar(QChar::highSurrogate(mapped));
        result[i + 1] = QChar(QChar::lowSurrogate(mapped));
      } else {
        result[i] = QChar(char16_t(mapped));
      }
    }
    i += width;
  }
  return result;
}

} // namespace

// ---- primitives ----

// Normal: begin..end with CR LF between lines. Line: whole lines, each followed by
// CR LF. Column: the columns of each line, CR LF between them (a break after the last
// piece would add a line when the text is put back as a column).
QString TCustomSrcEdit::CollectText(TSrcSelectionMode mode, TBufferCoord b, TBufferCoord e) const {
  // Either end may be given first. The swap orders by position, which in column mode still leaves
  // the left and right edges to be sorted below.
  if (e < b)
    std::swap(b, e);
  QString s;
  switch (mode) {
  case smNormal:
    if (b.Line == e.Line)
      return FLines->Get(b.Line - 1).mid(b.Char - 1, e.Char - b.Char);
    s = FLines->Get(b.Line - 1).mid(b.Char - 1);
    for (int i = b.Line; i < e.Line - 1; ++i)
      s += CrLf + FLines->Get(i);
    s += CrLf + FLines->Get(e.Line - 1).left(e.Char - 1);
    return s;
  case smLine:
    for (int i = b.Line; i <= e.Line && i <= FLines->Count(); ++i)
      s += FLines->Get(i - 1) + CrLf;
    return s;
  case smColumn: {
    const int lo = std::min(b.Char, e.Char), hi = std::max(b.Char, e.Char);
    for (int i = b.Line; i <= e.Line && i <= FLines->Count(); ++i) {
      if (i > b.Line)
        s += CrLf;
      // A line too short to reach the block gives an empty piece, not a missing one, so the number
      // of pieces still matches the number of lines.
      s += FLines->Get(i - 1).mid(lo - 1, hi - lo);
    }
    return s;
  }
  }
  return s;
}

void TCustomSrcEdit::SetSelectionRaw(TBufferCoord anchor, TBufferCoord end, TSrcSelectionMode mode) {
  // The area is invalidated twice because the old block must lose its highlight and the new one
  // must gain it. The anchor may lie after the end; the order is kept as given, and the caret
  // isn't moved.
  if (SelAvail())
    InvalidateSelection();
  FActiveSelectionMode = mode;
  FBlockBegin = anchor;
  FBlockEnd = end;
  if (SelAvail())
    InvalidateSelection();
  StatusChanged(scSelection);
}

// The caret may stand in virtual space whatever eoScrollPastEol says: undo, column
// inserts and indentation put it where the text was.
void TCustomSrcEdit::SetCaretUnclamped(TBufferCoord value) {
  const TSrcEditorOptions saved = FOptions;
  // The option is switched on just for the inner call and put back at once, so tests of
  // eoScrollPastEol elsewhere see the real setting.
  FOptions |= eoScrollPastEol;
  InternalSetCaretXY(value);
  FOptions = saved;
}

void TCustomSrcEdit::DeleteSelectionPrimitive() {
  // This removes the text without an undo step; DeleteSelectionWithUndo must collect the text
  // before calling it. On return the block is empty at the caret.
  const TBufferCoord b = BlockBegin(), e = BlockEnd();
  switch (FActiveSelectionMode) {
  case smNormal: {
    const QString first = FLines->Get(b.Line - 1);
    // The joined line is built before any line is deleted, since the last line of the block is
    // gone afterwards.
    QString joined = first.left(b.Char - 1) + FLines->Get(e.Line - 1).mid(e.Char - 1);
    // Trimming happens only when both options are on, and it can take blanks that stood before the
    // selection as well. DoDeleteLastChar checks for that.
    if ((FOptions & eoScrollPastEol) && (FOptions & eoTrimTrailingSpaces)) {
      int n = int(joined.size());
      while (n > 0 && IsBlank(joined[n - 1]))
        --n;
      joined.truncate(n);
    }
    if (e.Line > b.Line)
      FLines->DeleteLines(b.Line, e.Line - b.Line);
    FLines->Put(b.Line - 1, joined);
    if (e.Line > b.Line)
      DoLinesDeleted(b.Line + 1, e.Line - b.Line);
    SetCaretUnclamped(b);
    break;
  }
  case smLine:
    if (e.Line >= FLines->Count()) {
      FLines->Put(FLines->Count() - 1, QString());
      if (e.Line > b.Line)
        FLines->DeleteLines(b.Line - 1, e.Line - b.Line);
      DoLinesDeleted(b.Line, e.Line - b.Line);
    } else {
      FLines->DeleteLines(b.Line - 1, e.Line - b.Line + 1);
      DoLinesDeleted(b.Line, e.Line - b.Line + 1);
    }
    SetCaretUnclamped(BufferCoord(1, b.Line));
    break;
  case smColumn: {
    const int lo = std::min(b.Char, e.Char), hi = std::max(b.Char, e.Char);
    for (int i = b.Line; i <= e.Line && i <= FLines->Count(); ++i) {
      QString s = FLines->Get(i - 1);
      // A line that ends before the left edge of the block has nothing to remove.
      if (s.size() < lo)
        continue;
      s.remove(lo - 1, hi - lo);
      FLines->Put(i - 1, s);
    }
    // The block's top line: a column block put in its place starts where it started.
    SetCaretUnclamped(BufferCoord(lo, b.Line));
    break;
  }
  }
  FBlockBegin = FBlockEnd = CaretXY();
}

void TCustomSrcEdit::InsertNormalPrimitive(const QStringList &parts) {
  const int y = FCaretY, x = FCaretX;
  const QString line = FLines->Get(y - 1);
  QString left = line.left(x - 1);
  if (x - 1 > line.size()) {
    // Virtual space before the caret has to become real text. In a line with other text, or with
    // eoTabsToSpaces, it is filled with spaces; a blank line gets fresh indentation up to the same
    // display column, which may use tabs.
    if ((FOptions & eoTabsToSpaces) || HasNonBlank(line))
      left = line.leftJustified(x - 1, u' ');
    else
      left = GetLeftSpacing(DisplayX() - 1, true);
  }
  const QString right = line.mid(x - 1);
  const int n = int(parts.size());
  if (n == 1) {
    FLines->Put(y - 1, left + parts[0] + right);
    // The new column comes from the size of `left` and not from x, because tabs may have made the
    // padding shorter than the virtual space it replaces.
    SetCaretUnclamped(BufferCoord(int(left.size() + parts[0].size()) + 1, y));
    return;
  }
  FLines->Put(y - 1, left + parts[0]);
  FLines->InsertLines(y, n - 1);
  for (int i = 1; i < n; ++i)
    FLines->Put(y - 1 + i, i == n - 1 ? parts[i] + right : parts[i]);
  // At column 1 the old line moves down as a whole, so the new lines are reported at its own
  // number; otherwise they begin below it.
  DoLinesInserted(x > 1 ? y + 1 : y, n - 1);
  SetCaretUnclamped(BufferCoord(int(parts.last().size()) + 1, y + n - 1));
}

void TCustomSrcEdit::InsertColumnPrimitive(const QStringList &parts, bool addToUndo) {
  const int x = FCaretX;
  int y = FCaretY;
  for (const QString &part : parts) {
    if (y > FLines->Count()) {
      const int last = FLines->Count();
      // The line added at the end gets its own step, a break after the last character of the old
      // last line, so undo can take the line away again.
      if (addToUndo && last > 0) {
        const TBufferCoord eol = BufferCoord(FLines->LineLength(last - 1) + 1, last);
        FUndoList->AddChange(urLineBreak, eol, eol, QString(), smNormal);
      }
      FLines->Add(QString());
      DoLinesInserted(y, 1);
    }
    if (!part.isEmpty()) {
      QString s = FLines->Get(y - 1);
      const int from = std::min(x, int(s.size()) + 1);
      int at = x;
      // If the column falls between the halves of a surrogate pair, the insertion moves behind the
      // pair.
      if (at - 1 < s.size() && at > 1 && s[at - 1].isLowSurrogate() && s[at - 2].isHighSurrogate())
        ++at;
      if (s.size() < at - 1)
        s = s.leftJustified(at - 1, u' ');
      s.insert(at - 1, part);
      FLines->Put(y - 1, s);
      // The padding is part of the step, so undo gives the line back as it was.
      if (addToUndo)
        FUndoList->AddChange(urInsert, BufferCoord(std::min(from, at), y),
                             BufferCoord(at + int(part.size()), y), QString(), smColumn);
    }
    ++y;
  }
  // The caret ends behind the last piece on its line. An empty piece moves it down too, although
  // its line is left untouched.
  SetCaretUnclamped(BufferCoord(x + int(parts.last().size()), y - 1));
}

// Whole lines go in above the caret line. They are always inserted, also in
// overwrite mode: overwritten lines would be lost to undo.
void TCustomSrcEdit::InsertLinePrimitive(QStringList parts) {
  // Text ending in a break leaves an empty last part that is not a line: "a" and "b", each with
  // its break, insert two lines and not three. A single empty part stays and inserts an empty
  // line.
  if (parts.size() > 1 && parts.last().isEmpty())
    parts.removeLast();
  const int y = FCaretY;
  for (int i = 0; i < parts.size(); ++i)
    FLines->Insert(y - 1 + i, parts[i]);
  DoLinesInserted(y, int(parts.size()));
  SetCaretUnclamped(BufferCoord(1, y + int(parts.size())));
}

// The common path for replacing the selection by text. addToUndo reaches just the column
// insertion, which records a step for each line it changes; for the other modes the caller has to
// record the step.
void TCustomSrcEdit::SetSelTextPrimitive(TSrcSelectionMode mode, const QString &value, bool addToUndo) {
  BeginUpdate();
  FLines->BeginUpdate();
  // The primitives read the caret line at once, so an empty list first gets a line to work on.
  if (FLines->Count() == 0 && !value.isEmpty())
    FLines->Add(QString());
  if (SelAvail())
    DeleteSelectionPrimitive();
  if (!value.isEmpty()) {
    const QStringList parts = SplitTextLines(value);
    switch (mode) {
    case smNormal: InsertNormalPrimitive(parts); break;
    case smLine: InsertLinePrimitive(parts); break;
    case smColumn: InsertColumnPrimitive(parts, addToUndo); break;
    }
    EnsureCursorPosVisible();
  }
  if (FCaretY < 1)
    SetCaretUnclamped(BufferCoord(FCaretX, 1));
  // The block collapses to the end of the inserted text. SetSelText relies on this when it uses
  // BlockEnd() as the end of its insertion step.
  FBlockBegin = FBlockEnd = CaretXY();
  FLines->EndUpdate();
  EndUpdate();
}

// Replaces from..to (normal mode) and answers the old text; no undo step.
QString TCustomSrcEdit::ReplaceRangePrimitive(TBufferCoord from, TBufferCoord to, const QString &text) {
  if (to < from)
    std::swap(from, to);
  const QString old = CollectText(smNormal, from, to);
  const TSrcSelectionMode mode = FActiveSelectionMode;
  // The caret has to be set as well as the block: when both ends are equal nothing is deleted, and
  // the text goes in wherever the caret stands.
  SetCaretUnclamped(from);
  // Normal mode is forced so that exactly the given range goes, whatever mode the user has chosen.
  // The mode is put back afterwards.
  FActiveSelectionMode = smNormal;
  FBlockBegin = from;
  FBlockEnd = to;
  SetSelTextPrimitive(smNormal, text, false);
  FActiveSelectionMode = mode;
  return old;
}

// The selection goes with one step. A line-mode selection is recorded as the exact
// normal range it removed (including the kept empty last line), so undo puts back
// the same bytes.
void TCustomSrcEdit::DeleteSelectionWithUndo(TSrcUndoReason reason) {
  TBufferCoord b = BlockBegin(), e = BlockEnd();
  TSrcSelectionMode mode = FActiveSelectionMode;
  QString text;
  if (mode == smLine) {
    mode = smNormal;
    b = BufferCoord(1, b.Line);
    e = e.Line < FLines->Count() ? BufferCoord(1, e.Line + 1)
                                 : BufferCoord(FLines->LineLength(FLines->Count() - 1) + 1, FLines->Count());
  }
  text = CollectText(mode, b, e);
  DeleteSelectionPrimitive();
  FUndoList->AddChange(reason, b, e, text, mode);
}

// Virtual space before the caret becomes real spaces, recorded as an insertion.
void TCustomSrcEdit::PadCaretLineWithUndo() {
  if (FLines->Count() == 0)
    FLines->Add(QString());
  const int len = FLines->LineLength(FCaretY - 1);
  if (FCaretX - 1 <= len)
    return;
  const TBufferCoord caret = CaretXY();
  // With 3 characters in the line and the caret at column 8, the line grows to 7 and the step
  // covers columns 4 to 8. The caret itself doesn't move.
  FLines->Put(FCaretY - 1, FLines->Get(FCaretY - 1).leftJustified(FCaretX - 1, u' '));
  FUndoList->AddChange(urInsert, BufferCoord(len + 1, FCaretY), caret, QString(), smNormal);
}

// ---- selection replacement ----

void TCustomSrcEdit::SetSelText(const QString &value) {
  // Deletion and insertion are separate steps, and this block makes them one for the user. Callers
  // such as DoCaseChange put further steps around it with a block of their own.
  BeginUndoBlock();
  BeginUpdate();
  const bool hadSelection = SelAvail();
  if (!hadSelection) {
    // Without a selection the chosen mode decides how the text goes in; with one, the mode of that
    // selection does.
    FActiveSelectionMode = FSelectionMode;
    FBlockBegin = FBlockEnd = CaretXY();
  } else {
    // Both ends are read before either field is written, because putting them in order depends on
    // both fields.
    const TBufferCoord b = BlockBegin(), e = BlockEnd();
    FBlockBegin = b;
    FBlockEnd = e;
  }
  if (hadSelection)
    DeleteSelectionWithUndo(urDelete);
  TBufferCoord start = CaretXY();
  const TSrcSelectionMode mode = FActiveSelectionMode;
  if (mode == smLine)
    start.Char = 1;
  else if (mode == smNormal && start.Line <= FLines->Count())
    start.Char = std::min(start.Char, FLines->LineLength(start.Line - 1) + 1); // padding belongs to the step
  SetSelTextPrimitive(mode, value, true);
  // An empty value is a pure deletion and needs no insertion step. Column mode has recorded its
  // steps line by line already.
  if (!value.isEmpty() && mode != smColumn)
    FUndoList->AddChange(urInsert, start, BlockEnd(), QString(), smNormal);
  EndUpdate();
  EndUndoBlock();
}

void TCustomSrcEdit::ClearSelection() {
  if (SelAvail())
    SetSelText(QString());
}

void TCustomSrcEdit::InsertBlock(const TBufferCoord &blockBegin, const TBufferCoord &blockEnd, const QString &text,
                                 bool addToUndo) {
  BeginUpdate();
  SetCaretUnclamped(blockBegin);
  FActiveSelectionMode = smColumn;
  FBlockBegin = blockBegin;
  // Both edges get the same column, so the block has no width and the primitive has no characters
  // to remove before it inserts.
  FBlockEnd = BufferCoord(blockBegin.Char, blockEnd.Line);
  SetSelTextPrimitive(smColumn, text, addToUndo);
  StatusChanged(scSelection);
  EndUpdate();
}

int TCustomSrcEdit::LeftSpaces(const QString &line, bool expandTabs) const {
  // Without eoAutoIndent the answer is 0 for any line. The backspace code uses this function too,
  // so it then removes single characters even within indentation.
  if (!(FOptions & eoAutoIndent))
    return 0;
  int n = 0;
  for (QChar c : line) {
    if (c.unicode() > 32)
      break;
    n += (expandTabs && c == u'\t') ? FTabWidth : 1;
  }
  return n;
}

QString TCustomSrcEdit::GetLeftSpacing(int charCount, bool wantTabs) const {
  if (!wantTabs || (FOptions & eoTabsToSpaces) || charCount < FTabWidth)
    return QString(charCount, u' ');
  // Ten columns at a tab width of 4 give two tabs and two spaces.
  return QString(charCount / FTabWidth, u'\t') + QString(charCount % FTabWidth, u' ');
}

// ---- line break ----

// Splits or opens a line at the caret and answers where the break went and the text
// it moved to the new line (what undo appends back). No undo step here.
TBufferCoord TCustomSrcEdit::LineBreakPrimitive(bool moveCaret, QString &movedText) {
  if (FLines->Count() == 0)
    FLines->Add(QString());
  const int y = FCaretY, x = FCaretX;
  const TBufferCoord caret = CaretXY();
  const QString line = FLines->Get(y - 1);
  movedText.clear();
  if (line.isEmpty()) {
    int indent = 0;
    // The indentation comes from the nearest line above that isn't empty. It is not written into
    // the text: the caret is placed in virtual space, and typing makes it real.
    if (FOptions & eoAutoIndent)
      for (int i = y - 1; i >= 0; --i) {
        const QString above = FLines->Get(i);
        if (!above.isEmpty()) {
          indent = LeftSpaces(above, true);
          break;
        }
      }
    FLines->Insert(y - 1, QString());
    DoLinesInserted(y, 1);
    if (moveCaret)
      SetCaretUnclamped(BufferCoord(indent + 1, y + 1));
  } else if (x > line.size() + 1) {
    // The caret stands beyond the text, so the line isn't split. The new line gets a copy of the
    // leading blanks, but only if the caret goes there.
    const int count = LeftSpaces(line, false);
    FLines->Insert(y, moveCaret ? line.left(count) : QString());
    DoLinesInserted(y + 1, 1);
    if (moveCaret)
      SetCaretUnclamped(BufferCoord(count + 1, y + 1));
  } else if (x == 1) {
    // At column 1 an empty line goes in above, which leaves the old line untouched and adds no
    // indentation to it.
    movedText = line;
    FLines->Insert(y - 1, QString());
    DoLinesInserted(y, 1);
    if (moveCaret)
      SetCaretUnclamped(BufferCoord(1, y + 1));
  } else {
    const QString before = line.left(x - 1);
    movedText = line.mid(x - 1);
    // For two blanks and "foo bar" broken after "foo", with automatic indentation and a tab width
    // of 4, the new line starts with two blanks and the caret stands at column 3. movedText leaves
    // the added indentation out, since it wasn't in the old line.
    const QString indent = GetLeftSpacing(LeftSpaces(before, true), true);
    ProperSetLine(y - 1, before);
    FLines->Insert(y, indent + movedText);
    DoLinesInserted(y + 1, 1);
    if (moveCaret)
      SetCaretUnclamped(BufferCoord(int(indent.size()) + 1, y + 1));
  }
  FBlockBegin = FBlockEnd = CaretXY();
  return caret;
}

void TCustomSrcEdit::DoLineBreak(bool moveCaret) {
  BeginUndoBlock();
  BeginUpdate();
  if (SelAvail())
    DeleteSelectionWithUndo(urDelete);
  QString moved;
  // The primitive answers the caret from before the break, and that is the place the undo step
  // needs, as the caret has moved on by then.
  const TBufferCoord at = LineBreakPrimitive(moveCaret, moved);
  FUndoList->AddChange(urLineBreak, at, at, moved, smNormal);
  EnsureCursorPosVisible();
  FLastCaretX = DisplayX();
  EndUpdate();
  EndUndoBlock();
}

// ---- typing ----

void TCustomSrcEdit::DoTypeChar(QChar aChar) {
  // Tab, Enter and Backspace characters get through keyPressEvent but end here; their effect comes
  // from the key commands.
  if (aChar.unicode() < 32 || aChar.unicode() == 127)
    return;
  DoOnPaintTransient(ttBefore);
  BeginUpdate();
  if (!FInsertMode && !SelAvail() && FCaretX <= FLines->LineLength(FCaretY - 1)) {
    int n = 1;
    const QString line = LineText();
    if (line[FCaretX - 1].isHighSurrogate() && FCaretX < line.size() && line[FCaretX].isLowSurrogate())
      n = 2;
    // Overwriting selects the character under the caret and lets SetSelText replace it, so the
    // lost character is recorded like any deleted selection. At the line end nothing is selected
    // and the character is inserted.
    FActiveSelectionMode = smNormal;
    FBlockBegin = CaretXY();
    FBlockEnd = BufferCoord(FCaretX + n, FCaretY);
  }
  SetSelText(QString(aChar));
  EndUpdate();
  DoOnPaintTransient(ttAfter);
}

void TCustomSrcEdit::DoImeStr(const QString &text) {
  if (text.isEmpty())
    return;
  if (SelAvail()) {
    SetSelText(text);
    InvalidateGutter();
    return;
  }
  BeginUndoBlock();
  BeginUpdate();
  // Padding first makes the start a real text position, so the steps recorded below refer to
  // characters that exist.
  PadCaretLineWithUndo();
  const TBufferCoord start = CaretXY();
  TBufferCoord to = start;
  if (!FInsertMode) {
    const QString line = LineText();
    // As many units are overwritten as come in, but not past the line end: three units at column 4
    // of a five-character line replace two. The next test adds one if the range would end inside a
    // surrogate pair.
    int n = std::min(int(text.size()), int(line.size()) - (start.Char - 1));
    if (n > 0 && start.Char - 1 + n < line.size() && line[start.Char - 2 + n].isHighSurrogate())
      ++n;
    to.Char += std::max(0, n);
  }
  // Overwritten characters are a deletion of their own, so redo overwrites them again.
  const QString removed = ReplaceRangePrimitive(start, to, text);
  if (!removed.isEmpty())
    FUndoList->AddChange(urSilentDeleteAfterCursor, start, to, removed, smNormal);
  FUndoList->AddChange(urInsert, start, CaretXY(), QString(), smNormal);
  // If the caret has left the window on the right, the view moves by up to 25 columns, or by less
  // in a narrow window, so it never skips a full width.
  if (FCharsInWindow > 0 && DisplayX() >= FLeftChar + FCharsInWindow)
    SetLeftChar(FLeftChar + std::min(25, FCharsInWindow - 1));
  EndUpdate();
  EndUndoBlock();
}

// ---- deleting ----

// Trimming took the blanks at the end of `before` (the caret line's text before the caret): the
// caret stays in the column where `before` ended, now in virtual space, whatever tabs were lost.
void TCustomSrcEdit::KeepColumnAfterTrim(QStringView before) {
  const QString now = LineText();
  const int column = TSrcEditStringList::ExpandedColumns(before, FTabWidth);
  const int nowColumns = TSrcEditStringList::ExpandedColumns(now, FTabWidth);
  // With "foo" left of "foo" and two blanks, the sum is 3 + 5 - 3 + 1, so the caret stays at
  // column 6. A lost tab counts with its full width, which turns into that many virtual columns.
  SetCaretUnclamped(BufferCoord(int(now.size()) + column - nowColumns + 1, FCaretY));
  FBlockBegin = FBlockEnd = CaretXY();
}

void TCustomSrcEdit::DoDeleteLastChar() {
  DoOnPaintTransient(ttBefore);
  BeginUpdate();
  if (SelAvail()) {
    DeleteSelectionWithUndo(FBlockEnd < FBlockBegin ? urDeleteAfterCursor : urDelete);
  } else if (FLines->Count() > 0) {
    const int y = FCaretY, x = FCaretX;
    const QString line = LineText();
    const int len = int(line.size());
    // In virtual space there is no character to delete, so only the caret moves and no undo step
    // is made.
    if (x > len + 1) {
      int newX = x - 1;
      if (FOptions & eoSmartTabDelete) {
        if (len > 0) {
          newX = len + 1;
        } else {
          newX = 1;
          for (int i = y - 2; i >= 0; --i) {
            const QString above = FLines->Get(i);
            const int lead = (FOptions & eoTrimTrailingSpaces) ? LeftSpaces(above, true) : LeftSpaces(above, false);
            // On an empty line the caret goes to the nearest smaller indentation: at column 9, a
            // line above indented by 8 is passed over and one indented by 4 gives column 5.
            if (HasNonBlank(above) && lead < x - 1) {
              newX = lead + 1;
              break;
            }
          }
        }
      }
      SetCaretUnclamped(BufferCoord(newX, y));
      FBlockBegin = FBlockEnd = CaretXY();
    } else if (x == 1) {
      if (y > 1) {
        const QString prev = FLines->Get(y - 2);
        // Joining with the line above is recorded as the removal of one line break, from the end
        // of that line to column 1 of this one. At the very start of the text nothing happens.
        const TBufferCoord joinAt = BufferCoord(int(prev.size()) + 1, y - 1);
        ReplaceRangePrimitive(joinAt, BufferCoord(1, y), QString());
        FUndoList->AddChange(urSilentDelete, joinAt, BufferCoord(1, y), CrLf, smNormal);
      }
    } else {
      int newX = x - 1;
      const int lead = LeftSpaces(line, false);
      // Backspace removes a whole indentation step only when the caret stands exactly behind the
      // leading blanks. Within them, or after text, it takes one character.
      if (lead > 0 && x - 1 == lead && IsBlank(line[x - 2])) {
        const int cols = TSrcEditStringList::ExpandedColumns(QStringView(line).left(x - 1), FTabWidth);
        int target = 0;
        if (FOptions & eoSmartTabDelete) {
          for (int i = y - 2; i >= 0; --i) {
            const QString above = FLines->Get(i);
            if (!HasNonBlank(above))
              continue;
            const int aboveCols = TSrcEditStringList::ExpandedColumns(
                QStringView(above).left(LeftSpaces(above, false)), FTabWidth);
            if (aboveCols < cols) {
              target = aboveCols;
              break;
            }
          }
        } else {
          // With a tab width of 4, both 8 and 6 columns go back to 4. Subtracting 1 first makes a
          // caret already on a stop go to the one before.
          target = FTabWidth > 0 ? ((cols - 1) / FTabWidth) * FTabWidth : cols - 1;
        }
        newX = x;
        // The target is a display column while the line holds characters, so the width is measured
        // again after each step to the left. At least one character goes, even if it is a tab
        // wider than needed.
        while (newX > 1) {
          --newX;
          if (TSrcEditStringList::ExpandedColumns(QStringView(line).left(newX - 1), FTabWidth) <= target)
            break;
        }
      } else if (x >= 3 && line[x - 2].isLowSurrogate() && line[x - 3].isHighSurrogate()) {
        newX = x - 2;
      }
      TBufferCoord from = BufferCoord(newX, y);
      const TBufferCoord to = BufferCoord(x, y);
      QString removed = ReplaceRangePrimitive(from, to, QString());
      // Trimming took blanks before the caret with it: they belong to the step, so undo gives them back.
      const int kept = int(LineText().size());
      if (kept < newX - 1) {
        // With trimming on, deleting x from "foo", two blanks and x leaves just "foo". The step
        // then covers columns 4 to 7 with both blanks and the x, and the caret is kept at column
        // 6.
        removed = line.mid(kept, x - 1 - kept);
        from = BufferCoord(kept + 1, y);
        KeepColumnAfterTrim(QStringView(line).left(newX - 1));
      }
      FUndoList->AddChange(urSilentDelete, from, to, removed, smNormal);
    }
  }
  EnsureCursorPosVisible();
  EndUpdate();
  DoOnPaintTransient(ttAfter);
}

void TCustomSrcEdit::DoDeleteChar() {
  DoOnPaintTransient(ttBefore);
  BeginUndoBlock();
  BeginUpdate();
  if (SelAvail()) {
    DeleteSelectionWithUndo(FBlockEnd < FBlockBegin ? urDeleteAfterCursor : urDelete);
  } else if (FLines->Count() > 0) {
    FLastCaretX = DisplayX();
    const QString line = LineText();
    const int y = FCaretY, x = FCaretX;
    if (x <= line.size()) {
      int n = 1;
      if (line[x - 1].isHighSurrogate() && x < line.size() && line[x].isLowSurrogate())
        n = 2;
      const TBufferCoord to = BufferCoord(x + n, y);
      const QString removed = ReplaceRangePrimitive(CaretXY(), to, QString());
      FUndoList->AddChange(urSilentDeleteAfterCursor, BufferCoord(x, y), to, removed, smNormal);
    } else if (y < FLines->Count()) {
      // Beyond the line end the gap is filled first, so the next line is joined at the caret's
      // column and not at the end of the text. The undo block ties the padding and the join
      // together.
      PadCaretLineWithUndo();
      const TBufferCoord caret = CaretXY();
      ReplaceRangePrimitive(caret, BufferCoord(1, y + 1), QString());
      FUndoList->AddChange(urSilentDeleteAfterCursor, caret, BufferCoord(1, y + 1), CrLf, smNormal);
    }
  }
  EndUpdate();
  EndUndoBlock();
  DoOnPaintTransient(ttAfter);
}

void TCustomSrcEdit::DoDeleteWordOrEol(TSrcEditorCommand command) {
  if (FLines->Count() == 0)
    return;
  const TBufferCoord caret = CaretXY();
  const int len = FLines->LineLength(caret.Line - 1);
  TBufferCoord target;
  if (command == ecDeleteEOL) {
    target = BufferCoord(len + 1, caret.Line);
  } else {
    target = WordEnd();
    // WordEnd made no headway: the caret is on a white character or beyond the text. Past the end
    // the line break goes, on punctuation or a tab one character goes, and on a space the loop
    // below does the work.
    if (target < caret || (target == caret && caret.Line < FLines->Count())) {
      if (caret.Char > len) {
        if (caret.Line < FLines->Count())
          target = BufferCoord(1, caret.Line + 1);
      } else if (FLines->Get(caret.Line - 1)[caret.Char - 1] != u' ') {
        target = BufferCoord(caret.Char + 1, caret.Line);
      } else {
        target = caret;
      }
    }
    const QString tline = FLines->Get(target.Line - 1);
    // Spaces after the word go with it: in "foo", two spaces and "bar", column 1 leads to 6. If
    // the target is the next line, its leading spaces are taken in the same way.
    while (target.Char <= tline.size() && tline[target.Char - 1] == u' ')
      ++target.Char;
  }
  if (target == caret || target < caret)
    return;
  if (target.Line == caret.Line && target.Char > len + 1)
    return;
  BeginUndoBlock();
  BeginUpdate();
  // The caret may be in virtual space when the next line is pulled up. The padding must come
  // before the replacement, and the undo block joins the two steps.
  PadCaretLineWithUndo();
  const QString removed = ReplaceRangePrimitive(caret, target, QString());
  FUndoList->AddChange(urSilentDeleteAfterCursor, caret, target, removed, smNormal);
  SetCaretUnclamped(caret);
  FBlockBegin = FBlockEnd = caret;
  EndUpdate();
  EndUndoBlock();
}

void TCustomSrcEdit::DoDeleteLastWordOrBol(TSrcEditorCommand command) {
  if (FLines->Count() == 0)
    return;
  TBufferCoord caret = CaretXY();
  // Virtual space holds nothing to delete, so the range ends at the real line end. At column 1
  // PrevWordPos answers the end of the line above, and the word command then joins the two lines.
  caret.Char = std::min(caret.Char, FLines->LineLength(caret.Line - 1) + 1);
  TBufferCoord target = command == ecDeleteBOL ? BufferCoord(1, caret.Line) : PrevWordPos();
  if (!(target < caret)) {
    // There is nothing to remove, but a caret in virtual space still comes back to the line end,
    // without an undo step.
    if (!(CaretXY() == caret)) {
      SetCaretUnclamped(caret);
      FBlockBegin = FBlockEnd = caret;
    }
    return;
  }
  BeginUpdate();
  const QString removed = ReplaceRangePrimitive(target, caret, QString());
  FUndoList->AddChange(urSilentDelete, target, caret, removed, smNormal);
  SetCaretUnclamped(target);
  FBlockBegin = FBlockEnd = target;
  EndUpdate();
}

void TCustomSrcEdit::DoDeleteLine() {
  const int n = FLines->Count();
  if (n == 0 || (FCaretY == n && FLines->LineLength(n - 1) == 0))
    return;
  BeginUpdate();
  const int y = FCaretY;
  const QString text = FLines->Get(y - 1);
  // The last line is emptied and not removed, so its step holds no line break and no deleted line
  // is reported. Other lines go as a whole, and their step runs to column 1 of the next line.
  if (y == n) {
    FLines->Put(y - 1, QString());
    FUndoList->AddChange(urSilentDeleteAfterCursor, BufferCoord(1, y), BufferCoord(int(text.size()) + 1, y), text,
                         smNormal);
  } else {
    FLines->Delete(y - 1);
    FUndoList->AddChange(urSilentDeleteAfterCursor, BufferCoord(1, y), BufferCoord(1, y + 1), text + CrLf,
                         smNormal);
    DoLinesDeleted(y, 1);
  }
  SetCaretUnclamped(BufferCoord(1, y));
  FBlockBegin = FBlockEnd = CaretXY();
  EndUpdate();
}

// ---- tabs and indentation ----

void TCustomSrcEdit::DoBlockIndent() {
  if (!SelAvail())
    return;
  const TSrcSelectionMode mode = FActiveSelectionMode;
  const TBufferCoord b = BlockBegin(), e = BlockEnd();
  const int endLine = (e.Char == 1 && e.Line > b.Line) ? e.Line - 1 : e.Line;
  const QString indent = (FOptions & eoTabsToSpaces) ? QString(FTabWidth, u' ') : QStringLiteral("\t");
  const int len = int(indent.size());
  const int col = mode == smColumn ? std::min(b.Char, e.Char) : 1;
  QStringList pieces;
  for (int i = b.Line; i <= endLine; ++i)
    pieces.append(indent);
  // The new block and caret are worked out before InsertBlock, which overwrites both. An end at
  // column 1 stays there, because its line gets no indentation.
  const TBufferCoord nb = BufferCoord(b.Char + len, b.Line);
  const TBufferCoord ne = BufferCoord(e.Char > 1 ? e.Char + len : e.Char, e.Line);
  const int caretX = e.Char == 1 ? 1 : FCaretX + len;
  const int caretY = FCaretY;
  BeginUndoBlock();
  BeginUpdate();
  // The old selection first: undoing the block ends with it selected again.
  FUndoList->AddChange(urIndent, b, e, QString(), mode);
  // One piece for each line, joined by breaks, goes in as a column without width, so every line
  // gets the same indentation at `col`.
  InsertBlock(BufferCoord(col, b.Line), BufferCoord(col, endLine), pieces.join(CrLf), true);
  FUndoList->AddChange(urIndent, nb, ne, QString(), mode);
  SetCaretUnclamped(BufferCoord(caretX, caretY));
  SetSelectionRaw(nb, ne, mode);
  EndUpdate();
  EndUndoBlock();
}

void TCustomSrcEdit::DoBlockUnindent() {
  if (!SelAvail())
    return;
  const TSrcSelectionMode mode = FActiveSelectionMode;
  const TBufferCoord b = BlockBegin(), e = BlockEnd();
  const int endLine = (e.Char == 1 && e.Line > b.Line) ? e.Line - 1 : e.Line;
  const int col = mode == smColumn ? std::min(b.Char, e.Char) : 1;
  QStringList pieces;
  bool any = false;
  for (int i = b.Line; i <= endLine; ++i) {
    const QString s = FLines->Get(i - 1);
    int p = col - 1, n = 0;
    // A leading tab counts as one whole step. Otherwise up to FTabWidth spaces go, plus a tab that
    // follows fewer than that: at width 4, two spaces and a tab remove three characters, and six
    // spaces lose four.
    if (p < s.size() && s[p] == u'\t') {
      n = 1;
    } else {
      while (n < FTabWidth && p + n < s.size() && s[p + n] == u' ')
        ++n;
      if (n < FTabWidth && p + n < s.size() && s[p + n] == u'\t')
        ++n;
    }
    // Empty pieces are kept so that the index of a piece is the line's distance from the start of
    // the block. The undo text and the caret shift depend on it.
    pieces.append(s.mid(p, n));
    any = any || n > 0;
  }
  if (!any)
    return;
  BeginUndoBlock();
  BeginUpdate();
  for (int i = 0; i < pieces.size(); ++i)
    if (!pieces[i].isEmpty()) {
      QString s = FLines->Get(b.Line - 1 + i);
      s.remove(col - 1, pieces[i].size());
      FLines->Put(b.Line - 1 + i, s);
    }
  FUndoList->AddChange(urUnindent, b, e, pieces.join(CrLf), mode);
  if (mode != smColumn) {
    const int caretIndex = FCaretY - b.Line;
    int x = FCaretX;
    if (x > 1 && caretIndex >= 0 && caretIndex < pieces.size())
      x = std::max(1, x - int(pieces[caretIndex].size()));
    const TBufferCoord nb = BufferCoord(std::max(1, b.Char - int(pieces.first().size())), b.Line);
    TBufferCoord ne = e;
    // The end line has no piece when the selection stops at its column 1, and then its column
    // stays as it is.
    if (e.Line - b.Line < pieces.size())
      ne.Char = std::max(1, e.Char - int(pieces[e.Line - b.Line].size()));
    SetCaretUnclamped(BufferCoord(x, FCaretY));
    // The new ends are put back in the direction the user selected in, so a block selected
    // backwards stays that way.
    SetSelectionRaw(FBlockEnd < FBlockBegin ? ne : nb, FBlockEnd < FBlockBegin ? nb : ne, mode);
  } else {
    SetSelectionRaw(FBlockBegin, FBlockEnd, mode);
  }
  EndUpdate();
  EndUndoBlock();
}

void TCustomSrcEdit::DoTabKey() {
  const QString caretLine = LineText();
  if ((FOptions & eoTabIndent) && SelAvail() && FActiveSelectionMode != smColumn) {
    const TBufferCoord b = BlockBegin(), e = BlockEnd();
    if (b.Line != e.Line) {
      DoBlockIndent();
      return;
    }
    if (b.Char == 1 && e.Char > caretLine.size()) {
      DoBlockIndent();
      const TBufferCoord nb = BlockBegin(), ne = BlockEnd();
      // DoBlockIndent has moved the start of the block behind the new indentation. It goes back to
      // column 1, so the whole line stays selected and another Tab indents it again.
      SetSelectionRaw(BufferCoord(1, nb.Line), ne, FActiveSelectionMode);
      return;
    }
  }
  int smartWidth = 0;
  if (FOptions & eoSmartTabs) {
    const int dc = DisplayX(); // display column of the caret, from 1
    for (int i = FCaretY - 2; i >= 0; --i) {
      const QString above = FLines->ExpandedLine(i);
      if (above.size() < dc)
        continue;
      // The target is the next word start in the nearest line above that reaches this column. With
      // "foo", two blanks and "bar" above and the caret at column 1, the width is 5.
      int p = dc - 1;
      while (p < above.size() && !IsBlank(above[p]))
        ++p;
      while (p < above.size() && IsBlank(above[p]))
        ++p;
      smartWidth = p - (dc - 1);
      break;
    }
  }
  BeginUndoBlock();
  BeginUpdate();
  if (SelAvail())
    DeleteSelectionWithUndo(urDelete);
  if (FLines->Count() == 0)
    FLines->Add(QString());
  const QString line = LineText();
  const int col0 = DisplayX() - 1; // columns before the caret
  // At a tab width of 4, five columns before the caret need 3 more, and four need a full 4.
  const int toStop = FTabWidth > 0 ? FTabWidth - col0 % FTabWidth : 1;
  QString insert;
  if (FOptions & eoTabsToSpaces) {
    insert = QString(smartWidth > 0 ? smartWidth : toStop, u' ');
  } else if ((FOptions & eoTrimTrailingSpaces) && FCaretX > line.size()) {
    const int cols = smartWidth > 0 ? smartWidth : toStop;
    // Blanks at the line end would be subject to trimming, so only the caret moves into virtual
    // space, with no change of text and no insertion step.
    SetCaretUnclamped(BufferCoord(FCaretX + cols, FCaretY));
    FBlockBegin = FBlockEnd = CaretXY();
  } else if ((FOptions & eoSmartTabs) && smartWidth > 0) {
    if (HasNonBlank(QStringView(line).left(FCaretX - 1))) {
      insert = QStringLiteral("\t");
    } else {
      const int target = col0 + smartWidth;
      // Within the indentation the gap is filled with tabs as long as they fit, then with spaces.
      // From column 2 to 9 at a width of 4, tabs lead to 4 and 8 and one space leads to 9.
      for (int c = col0; c < target;) {
        const int next = FTabWidth > 1 ? (c / FTabWidth + 1) * FTabWidth : c + 1;
        if (FTabWidth > 1 && next <= target) {
          insert += u'\t';
          c = next;
        } else {
          insert += u' ';
          ++c;
        }
      }
    }
  } else {
    insert = QStringLiteral("\t");
  }
  if (!insert.isEmpty()) {
    TBufferCoord start = CaretXY();
    // If the caret was in virtual space, the step starts at the old line end, so the padding is
    // undone with the tab.
    start.Char = std::min(start.Char, int(line.size()) + 1);
    const TSrcSelectionMode mode = FActiveSelectionMode;
    FActiveSelectionMode = smNormal;
    SetSelTextPrimitive(smNormal, insert, true);
    FActiveSelectionMode = mode;
    // SetSelTextPrimitive records nothing in normal mode, so the step is added here. Normal mode
    // was forced around the call so that a column or line setting doesn't change how the tab goes
    // in.
    FUndoList->AddChange(urInsert, start, CaretXY(), QString(), smNormal);
  }
  EnsureCursorPosVisible();
  EndUpdate();
  EndUndoBlock();
}

// Shift+Tab removes blanks only: text between the new position and the caret stays.
void TCustomSrcEdit::DoShiftTabKey() {
  if ((FOptions & eoTabIndent) && SelAvail()) {
    const TBufferCoord b = BlockBegin(), e = BlockEnd();
    if (b.Line != e.Line || (b.Char == 1 && e.Char > FLines->LineLength(e.Line - 1))) {
      DoBlockUnindent();
      return;
    }
  }
  if (FLines->Count() == 0)
    return;
  const QString line = LineText();
  const int x = FCaretX, y = FCaretY;
  int newX = x;
  if ((FOptions & eoSmartTabs) && x > 1) {
    for (int i = y - 2; i >= 0; --i) {
      const QString above = FLines->Get(i);
      if (above.size() < x - 1)
        continue;
      // The search starts at the character above the one left of the caret, skips spaces and then
      // a word. With "foo bar" above and the caret at column 8 it answers 5, the start of "bar".
      int p = x - 2;
      while (p >= 0 && above[p] == u' ')
        --p;
      while (p >= 0 && above[p] != u' ')
        --p;
      newX = std::max(1, p + 2);
      break;
    }
  }
  if (newX == x && x > 1) {
    const int col0 = DisplayX() - 1;
    // The previous stop in columns: at a width of 4, both 6 and 8 columns before the caret lead to
    // 4.
    const int stop = FTabWidth > 0 ? ((col0 - 1) / FTabWidth) * FTabWidth : col0 - 1;
    if (x > line.size() + 1) {
      newX = std::max(1, x - (col0 - stop));
    } else if (line[x - 2] == u'\t') {
      newX = x - 1;
    } else {
      newX = x;
      while (newX > 1 && line[newX - 2] == u' ' &&
             TSrcEditStringList::ExpandedColumns(QStringView(line).left(newX - 1), FTabWidth) > stop)
        --newX;
    }
  }
  if (newX >= x)
    return;
  const int realEnd = std::min(x, int(line.size()) + 1);
  int from = newX;
  // Each character of text found moves the start behind it, so what remains is just the run of
  // blanks before the caret. With text directly left of the caret nothing is left to remove.
  for (int i = newX; i < realEnd; ++i)
    if (!IsBlank(line[i - 1]))
      from = i + 1;
  BeginUpdate();
  if (from < realEnd) {
    const QString removed = ReplaceRangePrimitive(BufferCoord(from, y), BufferCoord(realEnd, y), QString());
    FUndoList->AddChange(urSilentDelete, BufferCoord(from, y), BufferCoord(realEnd, y), removed, smNormal);
  }
  // The caret moves if blanks were removed or if it stood in virtual space. Otherwise text blocked
  // the way and it stays at x.
  SetCaretUnclamped(BufferCoord(from < realEnd || x > realEnd ? std::max(from, newX) : x, y));
  FBlockBegin = FBlockEnd = CaretXY();
  EndUpdate();
}

// ---- case ----

void TCustomSrcEdit::DoCaseChange(TSrcEditorCommand command) {
  if (FLines->Count() == 0)
    return;
  // This relies on the block commands being numbered from ecUpperCaseBlock upwards, after the word
  // commands.
  const bool blockCommand = command >= ecUpperCaseBlock;
  const bool hadSelection = SelAvail();
  const TBufferCoord oldAnchor = FBlockBegin, oldEnd = FBlockEnd, oldCaret = CaretXY();
  const TSrcSelectionMode oldMode = FActiveSelectionMode;
  BeginUpdate();
  if (!blockCommand) {
    // If the caret touches no word, it steps back to the previous word stop and tries again, twice
    // at most. After "foo" and two blanks, the first step leads to column 4, and the second try
    // finds "foo".
    for (int attempt = 0; attempt < 3; ++attempt) {
      const TBufferCoord ws = WordStart(), we = WordEnd();
      if (ws < we) {
        SetSelectionRaw(ws, we, smNormal);
        break;
      }
      if (attempt < 2) {
        const TBufferCoord prev = PrevWordPos();
        if (prev == CaretXY())
          break;
        SetCaretUnclamped(prev);
      }
    }
  } else if (!hadSelection) {
    const int len = FLines->LineLength(FCaretY - 1);
    // Without a selection a block command works on the character under the caret. Beyond the last
    // one it moves to the next line and changes nothing, so repeated presses walk through the
    // text.
    if (FCaretX > len) {
      if (FCaretY < FLines->Count())
        SetCaretXY(BufferCoord(1, FCaretY + 1));
      EndUpdate();
      return;
    }
    SetSelectionRaw(CaretXY(), BufferCoord(FCaretX + 1, FCaretY), smNormal);
  }
  if (!SelAvail()) {
    SetCaretXY(oldCaret);
    EndUpdate();
    return;
  }
  const QString text = CollectText(FActiveSelectionMode, FBlockBegin, FBlockEnd);
  TCaseKind kind = TCaseKind::Toggle;
  switch (command) {
  case ecUpperCase: case ecUpperCaseBlock: kind = TCaseKind::Upper; break;
  case ecLowerCase: case ecLowerCaseBlock: kind = TCaseKind::Lower; break;
  case ecTitleCase: kind = TCaseKind::Title; break;
  default: break;
  }
  const QString converted = MapCase(text, kind);
  // The end is noted now because SetSelText collapses the block. It stays usable because MapCase
  // keeps the length.
  const TBufferCoord selEnd = BlockEnd();
  if (converted != text) {
    BeginUndoBlock();
    // The old selection and caret go into the group before the change. As undo works backwards,
    // they come last and restore what the user had, not the word selected here.
    FUndoList->AddChange(urSelection, hadSelection ? oldAnchor : oldCaret, hadSelection ? oldEnd : oldCaret,
                         QString(), oldMode);
    FUndoList->AddChange(urCaret, oldCaret, oldCaret, QString(), oldMode);
    SetSelText(converted);
    EndUndoBlock();
  }
  if (blockCommand && hadSelection) {
    // The lengths are unchanged, so the old ends still enclose the same characters and the user
    // can apply another case command to them.
    SetCaretUnclamped(oldCaret);
    SetSelectionRaw(oldAnchor, oldEnd, oldMode);
  } else if (blockCommand) {
    // The caret goes behind the converted character, ready for the next press.
    SetCaretXY(selEnd);
  } else {
    SetCaretXY(oldCaret);
  }
  EndUpdate();
}

// ---- dispatch ----

void TCustomSrcEdit::ExecuteEditCommand(TSrcEditorCommand command, QChar aChar, TSrcCommandData *data) {
  // The one test that guards the editing commands below; the Do... methods don't check ReadOnly
  // themselves.
  if (ReadOnly())
    return;
  switch (command) {
  case ecChar: DoTypeChar(aChar); break;
  case ecImeStr:
    // Without data, or with data of another type, the command does nothing.
    if (const QString *text = data ? std::get_if<QString>(data) : nullptr)
      DoImeStr(*text);
    break;
  case ecLineBreak: DoLineBreak(true); break;
  case ecInsertLine: DoLineBreak(false); break;
  case ecDeleteLastChar: DoDeleteLastChar(); break;
  case ecDeleteChar: DoDeleteChar(); break;
  case ecDeleteWord: case ecDeleteEOL: DoDeleteWordOrEol(command); break;
  case ecDeleteLastWord: case ecDeleteBOL: DoDeleteLastWordOrBol(command); break;
  case ecDeleteLine: DoDeleteLine(); break;
  case ecClearAll: ClearAll(); break;
  case ecTab: DoTabKey(); break;
  case ecShiftTab: DoShiftTabKey(); break;
  case ecBlockIndent: DoBlockIndent(); break;
  case ecBlockUnindent: DoBlockUnindent(); break;
  case ecUpperCase: case ecLowerCase: case ecToggleCase: case ecTitleCase:
  case ecUpperCaseBlock: case ecLowerCaseBlock: case ecToggleCaseBlock:
    DoCaseChange(command);
    break;
  case ecUndo: Undo(); break;
  case ecRedo: Redo(); break;
  default: break;
  }
}
