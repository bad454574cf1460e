// Questions about the text: tokens and attributes at a place, brackets, words, and position conversions.
#include "editor/SrcEdit.h"

#include "editor/SrcEditCaches.h"
#include "editor/SrcEditHighlighter.h"

#include <QCursor>

#include <algorithm>

// Answers questions about places in the text and converts between 1-based buffer coordinates,
// display coordinates and a flat character index. The line list is 0-based, so most lookups
// subtract one from the line. Token and bracket queries rescan a line from the highlighter state
// this first method supplies, which is the state stored at the end of the line before; states not
// yet known are computed and stored on the way, so a query can write to the line list. Mouse and
// word queries build on the coordinate conversions, while selection length works through the
// character index. Resetting the text and storing a line are handled here too.
TSrcRange TCustomSrcEdit::LineStartRange(int index) {
  if (!FHighlighter || index <= 0)
    return FHighlighter ? FHighlighter->InitialRange() : 0;
  index = std::min(index, FLines->Count());
  if (FLines->Ranges(index - 1) == SrcRangeUnknown) {
    // Lines never scanned (a highlighter attached to a buffer filled elsewhere):
    // scan from the last known range up to here, once.
    int first = index - 1;
    while (first > 0 && FLines->Ranges(first - 1) == SrcRangeUnknown)
      --first;
    TSrcRange range = first == 0 ? FHighlighter->InitialRange() : FLines->Ranges(first - 1);
    QString buffer;
    for (int i = first; i < index; ++i) {
      range = FHighlighter->ScanLineRange(FLines->LineView(i, buffer), range);
      FLines->SetRanges(i, range);
      ++FScannedLines;
    }
  }
  return FLines->Ranges(index - 1);
}

bool TCustomSrcEdit::GetHighlighterAttriAtRowCol(const TBufferCoord &pos, QString &token,
                                                 TSrcHighlighterAttributes *&attri) {
  int kind = 0, start = 0;
  return GetHighlighterAttriAtRowColEx(pos, token, kind, start, attri);
}

// On failure token is empty and attri is null, but tokenType and start keep the caller's values,
// so test the result before using them. A position just past the last character already counts as
// failure.
bool TCustomSrcEdit::GetHighlighterAttriAtRowColEx(const TBufferCoord &pos, QString &token, int &tokenType,
                                                   int &start, TSrcHighlighterAttributes *&attri) {
  token.clear();
  attri = nullptr;
  if (!FHighlighter || pos.Line < 1 || pos.Line > FLines->Count())
    return false;
  const QString line = FLines->Get(pos.Line - 1);
  if (pos.Char < 1 || pos.Char > line.size())
    return false;
  TSrcToken t;
  if (!FHighlighter->TokenAt(line, LineStartRange(pos.Line - 1), pos.Char - 1, t))
    return false;
  token = line.mid(t.Start, t.Length);
  tokenType = t.Kind;
  start = t.Start + 1;
  attri = t.Attribute;
  return true;
}

TBufferCoord TCustomSrcEdit::GetMatchingBracket() { return GetMatchingBracketEx(CaretXY()); }

// Only the bracket and its partner count, and only outside strings and comments.
TBufferCoord TCustomSrcEdit::GetMatchingBracketEx(const TBufferCoord &aStart) {
  // Openers sit at even indexes with their closer right after, so the parity of the index gives
  // the search direction and the neighbour gives the partner.
  static const QChar pairs[8] = {u'(', u')', u'[', u']', u'{', u'}', u'<', u'>'};
  const QChar c = GetCharAt(aStart);
  int which = -1;
  // GetCharAt answers a null character for a place outside the text; that matches no pair and ends
  // in the (0, 0) result that means no match.
  for (int i = 0; i < 8; ++i)
    if (!c.isNull() && pairs[i] == c)
      which = i;
  if (which < 0)
    return BufferCoord(0, 0);
  const QChar same = pairs[which];
  const bool forward = (which % 2) == 0;
  const QChar partner = pairs[forward ? which + 1 : which - 1];
  TSrcHighlighterAttributes *stringAttr = FHighlighter ? FHighlighter->GetDefaultAttribute(SRC_ATTR_STRING) : nullptr;
  TSrcHighlighterAttributes *commentAttr =
      FHighlighter ? FHighlighter->GetDefaultAttribute(SRC_ATTR_COMMENT) : nullptr;
  int depth = 1;
  TSrcTokenList tokens;
  // Tokens are ordered by start, so the one before the first that starts after index is the only
  // one that can cover it. Without a highlighter, or without both attributes, no bracket is
  // ignored.
  auto ignored = [&](int index) {
    if (!FHighlighter || (!stringAttr && !commentAttr))
      return false;
    auto it = std::upper_bound(tokens.begin(), tokens.end(), index,
                               [](int i, const TSrcToken &t) { return i < t.Start; });
    if (it == tokens.begin())
      return false;
    --it;
    return index < it->End() && it->Attribute && (it->Attribute == stringAttr || it->Attribute == commentAttr);
  };
  const int lineCount = FLines->Count();
  int lineNo = aStart.Line;
  // A 0-based index one step beyond the starting bracket, which depth already counts as 1. Going
  // backwards from column 1 gives -1, so the inner loop is skipped and the search moves to the
  // previous line.
  int from = aStart.Char - 1 + (forward ? 1 : -1);
  while (lineNo >= 1 && lineNo <= lineCount) {
    const QString line = FLines->Get(lineNo - 1);
    // INT32_MAX stands for the end of a line whose length is known only once it has been fetched.
    if (!forward && from == INT32_MAX)
      from = int(line.size()) - 1;
    bool scanned = false;
    for (int i = from; forward ? i < line.size() : i >= 0; i += forward ? 1 : -1) {
      const QChar ch = line[i];
      if (ch != same && ch != partner)
        continue;
      // Only a line that holds a candidate bracket is tokenized, and at most once, which keeps
      // long searches cheap.
      if (FHighlighter && !scanned) {
        tokens.clear();
        FHighlighter->ScanLine(line, LineStartRange(lineNo - 1), tokens);
        scanned = true;
      }
      if (ignored(i))
        continue;
      // For "(a(b))" from column 1, the inner opener raises depth to 2, the first closer lowers it
      // to 1 and the second to 0, giving column 6.
      if (ch == same) {
        ++depth;
      } else if (--depth == 0) {
        return BufferCoord(i + 1, lineNo);
      }
    }
    lineNo += forward ? 1 : -1;
    from = forward ? 0 : INT32_MAX;
  }
  return BufferCoord(0, 0);
}

void TCustomSrcEdit::FindMatchingBracket() {
  const TBufferCoord p = GetMatchingBracket();
  if (p.Char > 0 && p.Line > 0)
    SetCaretXY(p);
}

QString TCustomSrcEdit::GetWordAtRowCol(const TBufferCoord &pos) {
  if (pos.Line < 1 || pos.Line > FLines->Count())
    return QString();
  const TBufferCoord start = WordStartEx(pos);
  const TBufferCoord end = WordEndEx(pos);
  // The word search may end on another line or find nothing; both give an empty string. The end
  // column is exclusive.
  if (start.Line != pos.Line || end.Line != pos.Line || start.Char >= end.Char)
    return QString();
  return FLines->Get(pos.Line - 1).mid(start.Char - 1, end.Char - start.Char);
}

QChar TCustomSrcEdit::GetCharAt(const TBufferCoord &pos) const {
  if (pos.Line < 1 || pos.Line > FLines->Count())
    return QChar();
  const QString line = FLines->Get(pos.Line - 1);
  if (pos.Char < 1 || pos.Char > line.size())
    return QChar();
  return line[pos.Char - 1];
}

bool TCustomSrcEdit::GetPositionOfMouse(TBufferCoord &pos) {
  const QPoint p = viewport()->mapFromGlobal(QCursor::pos());
  if (!viewport()->rect().contains(p))
    return false;
  pos = DisplayToBufferPos(PixelsToRowColumn(p.x(), p.y()));
  return true;
}

QString TCustomSrcEdit::GetWordAtMouse() {
  TBufferCoord pos;
  return GetPositionOfMouse(pos) ? GetWordAtRowCol(pos) : QString();
}

// Positions past the line end count one column each, so a caret there still converts. With tab
// width 4, character 3 of "a\tb" is column 5: the a takes column 1 and the tab fills 2 to 4. Word
// wrap is applied last, to the expanded column.
TDisplayCoord TCustomSrcEdit::BufferToDisplayPos(const TBufferCoord &p) const {
  int column = p.Char;
  if (p.Line >= 1 && p.Line <= FLines->Count()) {
    const QString line = FLines->Get(p.Line - 1);
    const int tabWidth = FLines->TabWidth();
    int col = 1;
    const int upto = p.Char - 1;
    for (int i = 0; i < upto; ++i) {
      if (i < line.size() && line[i] == u'\t' && tabWidth > 1)
        col += tabWidth - (col - 1) % tabWidth;
      else
        ++col;
    }
    column = col;
  }
  if (FWordWrap)
    return FWordWrap->BufferToDisplayPos(BufferCoord(column, p.Line));
  return DisplayCoord(column, p.Line);
}

// The inverse order: word wrap is undone first, then tabs. A column inside a tab gives the tab
// itself, so column 4 of "a\tb" at tab width 4 is character 2.
TBufferCoord TCustomSrcEdit::DisplayToBufferPos(const TDisplayCoord &p) const {
  TBufferCoord bc = FWordWrap ? FWordWrap->DisplayToBufferPos(p) : BufferCoord(p.Column, p.Row);
  if (bc.Line < 1 || bc.Line > FLines->Count())
    return bc;
  const QString line = FLines->Get(bc.Line - 1);
  const int tabWidth = FLines->TabWidth();
  const int column = bc.Char;
  int col = 1; // column where the character i+1 starts
  int i = 0;
  // The smallest character count whose columns reach the column.
  while (true) {
    int next;
    if (i < line.size() && line[i] == u'\t' && tabWidth > 1)
      next = col + tabWidth - (col - 1) % tabWidth;
    else
      next = col + 1;
    if (next > column)
      break;
    col = next;
    ++i;
  }
  // A column that falls on the second half of a surrogate pair moves past it, so the position
  // never splits a character.
  int ch = i + 1;
  if (ch - 1 < line.size() && ch >= 2 && line[ch - 1].isLowSurrogate() && line[ch - 2].isHighSurrogate())
    ++ch;
  return BufferCoord(ch, bc.Line);
}

void TCustomSrcEdit::UpdateCharIndexMap() const {
  if (!FCharIndexMap)
    FCharIndexMap = std::make_unique<TSrcCharIndexMap>(*FLines);
}

int TCustomSrcEdit::RowColToCharIndex(const TBufferCoord &rowCol) const {
  UpdateCharIndexMap();
  const int64_t before = FCharIndexMap->CharsBefore(std::max(0, rowCol.Line - 1));
  // Summed in 64 bits and clamped, so a huge text saturates instead of wrapping around.
  return int(std::clamp<int64_t>(before + rowCol.Char - 1, INT32_MIN, INT32_MAX));
}

TBufferCoord TCustomSrcEdit::CharIndexToRowCol(int index) const {
  UpdateCharIndexMap();
  int64_t before = 0;
  const int line = FCharIndexMap->LineOfIndex(std::max(0, index), before);
  // An index beyond the text becomes the first column of the line after the last.
  if (line >= FLines->Count())
    return BufferCoord(1, FLines->Count() + 1);
  return BufferCoord(int(index - before) + 1, line + 1);
}

int TCustomSrcEdit::SelLength() const {
  if (!SelAvail())
    return 0;
  return RowColToCharIndex(BlockEnd()) - RowColToCharIndex(BlockBegin());
}

// A negative length reaching before the text is clamped to its start.
void TCustomSrcEdit::SetSelLength(int value) {
  const TBufferCoord begin = BlockBegin();
  const int start = RowColToCharIndex(begin);
  // Growing forwards leaves the caret at the far end; a negative length selects the text before
  // the old start and puts the caret at the new one.
  if (value >= 0) {
    const TBufferCoord end = CharIndexToRowCol(start + value);
    SetCaretAndSelection(end, begin, end);
  } else {
    const TBufferCoord from = CharIndexToRowCol(std::max(0, start + value));
    SetCaretAndSelection(from, from, begin);
  }
}

TSrcEditStringList *TCustomSrcEdit::GetUncollapsedLines() const {
  // The copy is not kept here, so the caller has to delete it.
  auto *copy = new TSrcEditStringList();
  copy->SetTabWidth(FLines->TabWidth());
  copy->SetFileFormat(FLines->FileFormat());
  copy->Assign(*FLines);
  return copy;
}

void TCustomSrcEdit::ClearAll() {
  FLines->Clear();
  while (FMarkList->Count() > 0)
    FMarkList->Delete(FMarkList->Count() - 1);
  FBookMarks.fill(nullptr);
  // Cleared after the text, so that no step recorded for the old content remains to be undone.
  FUndoList->Clear();
  FRedoList->Clear();
  SetModified(false);
}

void TCustomSrcEdit::ProperSetLine(int lineIndex, const QString &lineText) {
  if (FOptions & eoTrimTrailingSpaces) {
    // A line of nothing but spaces and tabs is stored empty.
    int n = int(lineText.size());
    while (n > 0 && (lineText[n - 1] == u' ' || lineText[n - 1] == u'\t'))
      --n;
    FLines->Put(lineIndex, QStringView(lineText).left(n));
  } else {
    FLines->Put(lineIndex, lineText);
  }
}

TSrcCharSet TCustomSrcEdit::GetIdentChars() const {
  if (FHighlighter)
    return FHighlighter->GetIdentChars();
  TSrcCharSet s;
  // Without a highlighter everything from '!' to 255 belongs to a word, punctuation included, so
  // spaces and control characters separate words.
  s.AddRange(u'!', 255);
  return s;
}

bool TCustomSrcEdit::IsIdentChar(QChar c) const {
  TSrcCharSet ident, white;
  GetWordBreakChars(ident, white);
  // Characters above 255 count as part of a word whatever the set holds.
  return ident.Contains(c) || c.unicode() > 255;
}

bool TCustomSrcEdit::IsWhiteChar(QChar c) const {
  TSrcCharSet ident, white;
  GetWordBreakChars(ident, white);
  return white.Contains(c);
}

bool TCustomSrcEdit::IsWordBreakChar(QChar c) const {
  return FHighlighter ? FHighlighter->IsWordBreakChar(c) : !IsIdentChar(c);
}
