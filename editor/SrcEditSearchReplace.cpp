// Search and replace inside the control through its exchangeable search engine.
#include "editor/SrcEdit.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <optional>

// One hit of a line as the search found it: 1-based position in the line before any of
// the line's replacements, its length and the text that replaces it.
struct TCustomSrcEdit::TReplaceHit {
  int Pos = 0;
  int Len = 0;
  QString Text;
};

// The hits of one line within the scope.
struct TCustomSrcEdit::TReplaceLine {
  int Line = 0;
  QString Text; // the line as it was searched
  std::vector<TReplaceHit> Hits;
};

// One run of SearchReplace. Hit by hit it selects, scrolls, asks and replaces through the
// selection. An unprompted forward replace-all instead changes each line once and records
// each hit's undo steps, and leaves the rest of what a hit does (caret, selection, scroll
// position, highlighter scan, repaint) to the run's last hit, which goes the first way:
// those steps set absolute places, so doing them once gives the same end state. The status
// changes the skipped steps would have reported are worked out and reported with them.
class TCustomSrcEdit::TReplaceRun {
public:
  TReplaceRun(TCustomSrcEdit &edit, const QString &search, const QString &replace, TSrcSearchOptions options)
      : E(edit), FSearch(search), FReplace(replace), FOptions(options) {}

  int Run();

private:
  bool InScope(int line, int pos, int len) const;
  bool HandleHit(int line, int pos, int len, const std::function<QString()> &replacement);
  std::optional<TReplaceLine> FindHitLine(int from);
  bool CanBatch() const;
  bool LineFits(const TReplaceLine &hitLine, int count) const;
  bool BatchLines();
  void StoreLine(const TReplaceLine &hitLine, int count);
  void EndBatch();
  void SelectHit(int line, int pos, int len);
  bool PutHasTab(const QString &text) const;
  bool PutHasBreak(const QString &text) const;
  void Lock();
  void Finish();

  TCustomSrcEdit &E;
  const QString &FSearch;
  const QString &FReplace;
  TSrcSearchOptions FOptions;
  bool FBackwards = false;
  bool FSelectedOnly = false;
  bool FReplaceAll = false;
  bool FPrompt = false;
  TBufferCoord FStart, FEnd;
  TSrcSelectionMode FScopeMode = smNormal;
  int FResult = 0;
  bool FPaintLocked = false;
  bool FBlockOpen = false;
  int FReplaceLen = 0; // the length of the last replacement made in this run
  int FOffset = 0;     // how far the replacements made so far moved the later hits of the line
  bool FStop = false;

  // The batch: lines changed but not yet told, and what the skipped steps would have done.
  bool FBatchOpen = false;
  std::vector<int> FChanged; // 0-based, ascending
  TViewTrace FTrace;
  // The hits of a run mostly share their texts: each is tested and copied once.
  mutable QString FTestedPut;
  mutable bool FTestedTab = false;
  mutable bool FTestedBreak = false;
  QString FLastFound;
  std::vector<TSrcLineEdit> FEdits; // one line's, kept so that a line costs no allocation
};

bool TCustomSrcEdit::TReplaceRun::PutHasTab(const QString &text) const {
  PutHasBreak(text);
  return FTestedTab;
}

bool TCustomSrcEdit::TReplaceRun::PutHasBreak(const QString &text) const {
  if (!(text == FTestedPut)) {
    FTestedPut = text;
    FTestedTab = text.contains(u'\t');
    FTestedBreak = text.contains(u'\r') || text.contains(u'\n');
  }
  return FTestedBreak;
}

bool TCustomSrcEdit::TReplaceRun::InScope(int line, int pos, int len) const {
  if (FSelectedOnly && FScopeMode == smLine)
    return true;
  if (FSelectedOnly && FScopeMode == smColumn)
    return (FStart.Char <= pos && pos + len <= FEnd.Char) || FStart.Char == FEnd.Char;
  return !(line == FStart.Line && pos < FStart.Char) && !(line == FEnd.Line && pos + len > FEnd.Char);
}

void TCustomSrcEdit::TReplaceRun::Lock() {
  if (!FPaintLocked) {
    E.BeginUpdate();
    FPaintLocked = true;
  }
}

void TCustomSrcEdit::TReplaceRun::Finish() {
  EndBatch();
  if (FPaintLocked) {
    FPaintLocked = false;
    E.EndUpdate();
  }
  if (FBlockOpen) {
    FBlockOpen = false;
    E.EndUndoBlock();
  }
}

void TCustomSrcEdit::TReplaceRun::SelectHit(int line, int pos, int len) {
  E.SetBlockBegin(BufferCoord(pos, line));
  E.SetCaretXYEx(false, BufferCoord(1, line));
  E.EnsureCursorPosVisibleEx(true);
  E.SetBlockEnd(BufferCoord(pos + len, line));
  E.InternalSetCaretXY(BufferCoord(FBackwards ? pos : pos + len, line));
}

// One hit the way a user sees it: selected, scrolled to, asked about, replaced through
// the selection. True when the run stops here.
bool TCustomSrcEdit::TReplaceRun::HandleHit(int line, int pos, int len,
                                            const std::function<QString()> &replacement) {
  ++FResult;
  SelectHit(line, pos, len);
  if (!(FOptions & ssoReplace) && !FReplaceAll)
    return true;

  TSrcReplaceAction action = raReplace;
  if (FPrompt && E.OnReplaceText) {
    action = E.DoOnReplaceText(FSearch, FReplace, line, pos);
    if (action == raCancel)
      return true;
  }

  if (action != raSkip) {
    if (action == raReplaceAll) {
      // The rest of the run goes without questions, as one undo step.
      if (!FReplaceAll || FPrompt)
        Lock();
      FReplaceAll = true;
      FPrompt = false;
      if (!FBlockOpen) {
        E.BeginUndoBlock();
        FBlockOpen = true;
      }
    }
    bool abort = false;
    E.OnReplaceCount(&E, abort);
    if (abort)
      return true;
    E.SetSelText(replacement());
    FReplaceLen = E.FCaretX - pos;
  }

  if (!FBackwards) {
    E.InternalSetCaretXY(BufferCoord(pos + FReplaceLen, line));
    if (action != raSkip && FReplaceLen != len) {
      const int delta = FReplaceLen - len;
      FOffset += delta;
      if (E.FActiveSelectionMode != smColumn && E.FCaretY == FEnd.Line) {
        FEnd.Char += delta;
        E.SetBlockEnd(FEnd);
      }
    }
  }
  return !FReplaceAll;
}

// The next line from `from` on (forwards) with a hit in scope, its replacements taken
// while the engine still holds that line's search.
std::optional<TCustomSrcEdit::TReplaceLine> TCustomSrcEdit::TReplaceRun::FindHitLine(int from) {
  TSrcEditSearchCustom &engine = *E.FSearchEngine;
  for (int line = from; line >= FStart.Line && line <= FEnd.Line && line <= E.FLines->Count(); ++line) {
    TReplaceLine hitLine;
    hitLine.Text = E.FLines->Get(line - 1);
    const int hitCount = engine.FindAll(hitLine.Text);
    for (int k = 0; k < hitCount; ++k) {
      const int pos = engine.Result(k);
      const int len = engine.Length(k);
      // Replacements before a hit move it and the end of the scope alike on the end line,
      // so the test on the unmoved values gives the same answer.
      if (InScope(line, pos, len))
      {
        if (hitLine.Hits.empty())
          hitLine.Hits.reserve(size_t(hitCount));
        hitLine.Hits.push_back({pos, len, engine.Replace(k, FReplace)});
      }
    }
    if (!hitLine.Hits.empty()) {
      hitLine.Line = line;
      return hitLine;
    }
  }
  return std::nullopt;
}

// Whether the run's hits can be replaced line by line. A line break put in moves the lines
// looked up ahead, column scopes measure moved hits against unmoved columns, and word wrap
// makes a hit's effect depend on more than its line.
bool TCustomSrcEdit::TReplaceRun::CanBatch() const {
  const TSrcEditorOptions o = E.FOptions;
  return FReplaceAll && !FPrompt && !FBackwards && !FReplace.contains(u'\r') && !FReplace.contains(u'\n') &&
         !E.FWordWrap && E.FSelectionMode == smNormal && !(FSelectedOnly && FScopeMode == smColumn) &&
         !(o & eoNoSelection);
}

// Whether the first `count` hits of a line can be replaced in one store: no empty hit, no
// line break put in, no trailing blanks that deleting a hit would trim, and no tab where the
// scroll width follows the line's length.
bool TCustomSrcEdit::TReplaceRun::LineFits(const TReplaceLine &hitLine, int count) const {
  const TSrcEditorOptions o = E.FOptions;
  const bool trims = (o & eoScrollPastEol) && (o & eoTrimTrailingSpaces);
  const QString &text = hitLine.Text;
  if ((o & eoAutoSizeMaxScrollWidth) && text.contains(u'\t'))
    return false;
  // Without scrolling past the line end the left column's limit follows the longest line as
  // it changes hit by hit; a line that never reaches the window's width never scrolls.
  const int window = E.FCharsInWindow;
  const bool boundWidth = !(E.FOptions & eoScrollPastEol) && window > 0;
  int width = boundWidth ? E.FLines->ExpandedLineLength(hitLine.Line - 1) : 0;
  int offset = 0;
  for (int k = 0; k < count; ++k) {
    const TReplaceHit &hit = hitLine.Hits[size_t(k)];
    if (hit.Len == 0 || PutHasBreak(hit.Text))
      return false;
    if ((o & eoAutoSizeMaxScrollWidth) && PutHasTab(hit.Text))
      return false;
    if (trims) {
      const int from = hit.Pos - 1;
      const int to = from + hit.Len;
      const bool last = k + 1 >= int(hitLine.Hits.size());
      const int restEnd = last ? int(text.size()) : hitLine.Hits[size_t(k) + 1].Pos - 1;
      const bool adjacent = k > 0 && hitLine.Hits[size_t(k) - 1].Pos - 1 + hitLine.Hits[size_t(k) - 1].Len == from;
      if (!TViewTrace::KeepsLineEnd(text, to, restEnd, last, adjacent || from == 0 ? QChar() : text[from - 1]))
        return false;
    }
    offset += int(hit.Text.size()) - hit.Len;
    width += int(hit.Text.size()) + E.FLines->TabWidth();
  }
  return !boundWidth || width < window;
}

// Display columns as BufferToDisplayPos counts them: a tab reaches the next stop, all else is one.
int TCustomSrcEdit::TViewTrace::Advance(int column, QStringView text, int tabWidth) {
  if (tabWidth <= 1 || !text.contains(u'\t'))
    return column + int(text.size());
  for (QChar c : text)
    column += (c == u'\t' && tabWidth > 1) ? tabWidth - (column - 1) % tabWidth : 1;
  return column;
}

void TCustomSrcEdit::TViewTrace::Start(const TCustomSrcEdit &edit) {
  Changes = 0;
  CaretY = edit.FCaretY;
  Top = edit.FTopLine;
  Left = edit.FLeftChar;
  MaxWidth = edit.FMaxScrollWidth;
}

void TCustomSrcEdit::TViewTrace::Widen(const TCustomSrcEdit &edit, int length) {
  if (edit.FOptions & eoAutoSizeMaxScrollWidth)
    MaxWidth = std::max(MaxWidth, length);
}

bool TCustomSrcEdit::TViewTrace::KeepsLineEnd(QStringView line, int to, int restEnd, bool atLineEnd, QChar before) {
  const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
  for (int i = to; i < restEnd; ++i)
    if (!blank(line[i]))
      return true;
  return to == restEnd && atLineEnd && !before.isNull() && !blank(before);
}

void TCustomSrcEdit::TViewTrace::FollowColumn(const TCustomSrcEdit &edit, int column) {
  int left = Left;
  const int window = edit.FCharsInWindow;
  if (column < left)
    left = column;
  else if (window > 0 && column >= left + window)
    left = column - window + 1;
  // Batched runs scroll past line ends, or stay within the window where they do not.
  const bool pastEol = edit.FOptions & eoScrollPastEol;
  const bool autoSize = edit.FOptions & eoAutoSizeMaxScrollWidth;
  const int maximum = !pastEol ? left : autoSize ? INT_MAX - window : MaxWidth - window + 1;
  left = std::max(1, std::min(left, maximum));
  if (left != Left) {
    Changes |= scLeftChar;
    if (pastEol && autoSize && int64_t(left) + window > MaxWidth)
      MaxWidth = left + window;
  }
  Left = left;
}

void TCustomSrcEdit::TViewTrace::Center(const TCustomSrcEdit &edit, int line) {
  Changes |= scCaretX | scSelection;
  if (line != CaretY)
    Changes |= scCaretY;
  CaretY = line;
  const int rows = edit.DisplayLineCount();
  const int maximum = (edit.FOptions & eoScrollPastEof) ? rows : rows - edit.FLinesInWindow + 1;
  const int top = std::max(1, std::min(line - (edit.FLinesInWindow - 1) / 2, maximum));
  if (top != Top)
    Changes |= scTopLine;
  Top = top;
  if (Left != 1)
    Changes |= scLeftChar;
  Left = 1;
}

void TCustomSrcEdit::TViewTrace::Follow(const TCustomSrcEdit &edit, int line, int column) {
  Changes |= scCaretX | scSelection;
  if (line != CaretY)
    Changes |= scCaretY;
  CaretY = line;
  FollowColumn(edit, column);
  const int lines = edit.FLinesInWindow;
  int top = Top;
  if (line < top)
    top = line;
  else if (line > top + std::max(1, lines) - 1)
    top = line - (lines - 1);
  const int rows = edit.DisplayLineCount();
  const int maximum = (edit.FOptions & eoScrollPastEof) ? rows : rows - lines + 1;
  top = std::max(1, std::min(top, maximum));
  if (top != Top)
    Changes |= scTopLine;
  Top = top;
}

void TCustomSrcEdit::TViewTrace::Apply(TCustomSrcEdit &edit) const {
  if (MaxWidth > edit.FMaxScrollWidth)
    edit.SetMaxScrollWidth(MaxWidth);
  edit.SetTopLine(Top);
  edit.SetLeftChar(Left);
  edit.StatusChanged(Changes);
}

// Replaces the first `count` hits of a line in one store and records their undo steps as
// the selection replacement records them.
void TCustomSrcEdit::TReplaceRun::StoreLine(const TReplaceLine &hitLine, int count) {
  if (count <= 0)
    return;
  if (!FBatchOpen) {
    FBatchOpen = true;
    FTrace.Start(E);
    E.FLines->BeginUpdate();
  }
  const int line = hitLine.Line;
  const QString &text = hitLine.Text;
  const int tabWidth = E.FLines->TabWidth();
  const bool tabs = text.contains(u'\t');
  auto advance = [tabWidth](int col, QStringView s) { return TViewTrace::Advance(col, s, tabWidth); };
  std::vector<TSrcLineEdit> &edits = FEdits;
  edits.clear();
  int col = 1;
  int from = 0;
  int length = int(text.size()); // lines with tabs are stored one hit at a time where this counts
  for (int k = 0; k < count; ++k) {
    const TReplaceHit &hit = hitLine.Hits[size_t(k)];
    const int pos = hit.Pos + FOffset;
    const QStringView found = QStringView(text).mid(hit.Pos - 1, hit.Len);
    if (QStringView(FLastFound) != found)
      FLastFound = found.toString();
    E.FUndoList->AddChange(urDelete, BufferCoord(pos, line), BufferCoord(pos + hit.Len, line), FLastFound,
                           smNormal);
    if (!hit.Text.isEmpty())
      E.FUndoList->AddChange(urInsert, BufferCoord(pos, line), BufferCoord(pos + int(hit.Text.size()), line),
                             QString(), smNormal);
    int startCol = pos;
    int oldEndCol = pos + hit.Len;
    int newEndCol = pos + int(hit.Text.size());
    if (tabs || PutHasTab(hit.Text)) {
      col = advance(col, QStringView(text).mid(from, hit.Pos - 1 - from));
      startCol = col;
      oldEndCol = advance(col, found);
      newEndCol = advance(col, hit.Text);
      col = newEndCol;
      from = hit.Pos - 1 + hit.Len;
    }
    // What selecting, centring and replacing the hit would have done to the view.
    FTrace.Center(E, line);
    FTrace.FollowColumn(E, oldEndCol);
    FTrace.FollowColumn(E, startCol);
    FTrace.FollowColumn(E, newEndCol);
    edits.push_back({hit.Pos - 1, hit.Len, hit.Text});
    length += int(hit.Text.size()) - hit.Len;
    FTrace.Widen(E, length);
    FReplaceLen = int(hit.Text.size());
    const int delta = FReplaceLen - hit.Len;
    FOffset += delta;
    if (delta != 0 && line == FEnd.Line)
      FEnd.Char += delta;
  }
  E.FLines->ReplaceInLine(line - 1, edits);
  FChanged.push_back(line - 1);
}

// Tells the changed lines, one notice per run of neighbouring lines, and reports the
// status the skipped steps would have.
void TCustomSrcEdit::TReplaceRun::EndBatch() {
  if (!FBatchOpen)
    return;
  FBatchOpen = false;
  E.FLines->NotifyPut(std::move(FChanged));
  FChanged.clear();
  if (FTrace.MaxWidth > E.FMaxScrollWidth)
    E.SetMaxScrollWidth(FTrace.MaxWidth);
  E.StatusChanged(FTrace.Changes);
  E.FLines->EndUpdate();
}

// The rest of an unprompted forward replace-all. The line after each line with hits is
// looked up first: the last hit of the run is replaced the way a user sees it.
bool TCustomSrcEdit::TReplaceRun::BatchLines() {
  std::optional<TReplaceLine> next = FindHitLine(FStart.Line);
  while (next) {
    const TReplaceLine current = std::move(*next);
    next = FindHitLine(current.Line + 1);
    const int n = int(current.Hits.size());
    const int batched = next ? n : n - 1;
    FOffset = 0;
    int k = 0;
    if (LineFits(current, batched)) {
      for (; k < batched; ++k) {
        ++FResult;
        bool abort = false;
        E.OnReplaceCount(&E, abort);
        if (abort) {
          StoreLine(current, k);
          EndBatch();
          const TReplaceHit &hit = current.Hits[size_t(k)];
          SelectHit(current.Line, hit.Pos + FOffset, hit.Len);
          return true;
        }
      }
      StoreLine(current, batched);
    }
    if (k < n)
      EndBatch();
    for (; k < n; ++k) {
      const TReplaceHit &hit = current.Hits[size_t(k)];
      if (HandleHit(current.Line, hit.Pos + FOffset, hit.Len, [&hit] { return hit.Text; }))
        return true;
    }
  }
  return false;
}

int TCustomSrcEdit::TReplaceRun::Run() {
  if (!E.SelAvail())
    FOptions &= ~TSrcSearchOptions(ssoSelectedOnly);
  FBackwards = FOptions & ssoBackwards;
  FSelectedOnly = FOptions & ssoSelectedOnly;
  FReplaceAll = FOptions & ssoReplaceAll;
  FPrompt = FOptions & ssoPrompt;

  // The scope: the selection, or the whole text from or up to the caret.
  FScopeMode = E.FActiveSelectionMode;
  if (FSelectedOnly) {
    FStart = E.BlockBegin();
    FEnd = E.BlockEnd();
    if (FScopeMode == smLine) {
      FStart.Char = 1;
      FEnd.Char = E.FLines->LineLength(FEnd.Line - 1) + 1;
    } else if (FScopeMode == smColumn && FEnd.Char < FStart.Char) {
      std::swap(FStart.Char, FEnd.Char);
    }
  } else {
    const int count = E.FLines->Count();
    FStart = BufferCoord(1, 1);
    FEnd = BufferCoord(count > 0 ? E.FLines->LineLength(count - 1) + 1 : 1, count);
    if (!(FOptions & ssoEntireScope)) {
      if (FBackwards)
        FEnd = E.CaretXY();
      else
        FStart = E.CaretXY();
    }
  }
  int currentLine = FBackwards ? FEnd.Line : FStart.Line;

  TSrcEditSearchCustom &engine = *E.FSearchEngine;
  engine.SetOptions(FOptions);
  engine.SetPattern(FSearch);

  E.DoOnPaintTransient(ttBefore);
  if (FReplaceAll && !FPrompt) {
    Lock();
    E.BeginUndoBlock();
    FBlockOpen = true;
  }

  try {
    while (!FStop && currentLine >= FStart.Line && currentLine <= FEnd.Line && currentLine <= E.FLines->Count()) {
      if (CanBatch()) {
        FStart = BufferCoord(currentLine == FStart.Line ? FStart.Char : 1, currentLine);
        BatchLines();
        break;
      }
      const int hitCount = engine.FindAll(E.FLines->Get(currentLine - 1));
      FOffset = 0;
      for (int k = 0; k < hitCount && !FStop; ++k) {
        const int index = FBackwards ? hitCount - 1 - k : k;
        const int pos = engine.Result(index) + FOffset;
        const int len = engine.Length(index);
        if (!InScope(currentLine, pos, len))
          continue;
        FStop = HandleHit(currentLine, pos, len, [&engine, index, this] { return engine.Replace(index, FReplace); });
      }
      currentLine += FBackwards ? -1 : 1;
    }
  } catch (...) {
    Finish();
    E.DoOnPaintTransient(ttAfter);
    throw;
  }
  Finish();
  E.DoOnPaintTransient(ttAfter);
  return FResult;
}

// Finds (and replaces) the pattern line by line within the scope the options give and
// answers the number of hits met in range, skipped and cancelled ones included.
int TCustomSrcEdit::SearchReplace(const QString &aSearch, const QString &aReplace, TSrcSearchOptions aOptions) {
  if (!FSearchEngine)
    throw ESrcEditError("No search engine has been assigned");
  if (aSearch.isEmpty())
    return 0;
  TReplaceRun run(*this, aSearch, aReplace, aOptions);
  return run.Run();
}
