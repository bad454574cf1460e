// Search and replace inside the control through its exchangeable search engine.
#include "editor/SrcEdit.h"

#include <algorithm>

// Finds (and replaces) the pattern line by line within the scope the options give and
// answers the number of hits met in range, skipped and cancelled ones included.
int TCustomSrcEdit::SearchReplace(const QString &aSearch, const QString &aReplace, TSrcSearchOptions aOptions) {
  if (!FSearchEngine)
    throw ESrcEditError("No search engine has been assigned");
  if (aSearch.isEmpty())
    return 0;

  if (!SelAvail())
    aOptions &= ~TSrcSearchOptions(ssoSelectedOnly);
  const bool backwards = aOptions & ssoBackwards;
  const bool selectedOnly = aOptions & ssoSelectedOnly;
  const bool replace = aOptions & ssoReplace;
  bool replaceAll = aOptions & ssoReplaceAll;
  bool prompt = aOptions & ssoPrompt;

  // The scope: the selection, or the whole text from or up to the caret.
  TBufferCoord start, end;
  const TSrcSelectionMode scopeMode = FActiveSelectionMode;
  if (selectedOnly) {
    start = BlockBegin();
    end = BlockEnd();
    if (scopeMode == smLine) {
      start.Char = 1;
      end.Char = FLines->LineLength(end.Line - 1) + 1;
    } else if (scopeMode == smColumn && end.Char < start.Char) {
      std::swap(start.Char, end.Char);
    }
  } else {
    const int count = FLines->Count();
    start = BufferCoord(1, 1);
    end = BufferCoord(count > 0 ? FLines->LineLength(count - 1) + 1 : 1, count);
    if (!(aOptions & ssoEntireScope)) {
      if (backwards)
        end = CaretXY();
      else
        start = CaretXY();
    }
  }
  int currentLine = backwards ? end.Line : start.Line;

  FSearchEngine->SetOptions(aOptions);
  FSearchEngine->SetPattern(aSearch);

  int result = 0;
  bool paintLocked = false;
  bool blockOpen = false;
  DoOnPaintTransient(ttBefore);
  if (replaceAll && !prompt) {
    BeginUpdate();
    paintLocked = true;
    BeginUndoBlock();
    blockOpen = true;
  }
  auto finish = [&] {
    if (paintLocked) {
      paintLocked = false;
      EndUpdate();
    }
    if (blockOpen) {
      blockOpen = false;
      EndUndoBlock();
    }
  };

  try {
    int replaceLen = 0; // the length of the last replacement made in this run
    bool stop = false;
    while (!stop && currentLine >= start.Line && currentLine <= end.Line && currentLine <= FLines->Count()) {
      const int hitCount = FSearchEngine->FindAll(FLines->Get(currentLine - 1));
      int offset = 0; // how far the replacements made so far moved the later hits of the line
      for (int k = 0; k < hitCount && !stop; ++k) {
        const int index = backwards ? hitCount - 1 - k : k;
        const int pos = FSearchEngine->Result(index) + offset;
        const int len = FSearchEngine->Length(index);

        bool inScope;
        if (selectedOnly && scopeMode == smLine)
          inScope = true;
        else if (selectedOnly && scopeMode == smColumn)
          inScope = (start.Char <= pos && pos + len <= end.Char) || start.Char == end.Char;
        else
          inScope = !(currentLine == start.Line && pos < start.Char) &&
                    !(currentLine == end.Line && pos + len > end.Char);
        if (!inScope)
          continue;

        ++result;
        SetBlockBegin(BufferCoord(pos, currentLine));
        SetCaretXYEx(false, BufferCoord(1, currentLine));
        EnsureCursorPosVisibleEx(true);
        SetBlockEnd(BufferCoord(pos + len, currentLine));
        InternalSetCaretXY(BufferCoord(backwards ? pos : pos + len, currentLine));

        if (!replace && !replaceAll) {
          stop = true;
          break;
        }

        TSrcReplaceAction action = raReplace;
        if (prompt && OnReplaceText) {
          action = DoOnReplaceText(aSearch, aReplace, currentLine, pos);
          if (action == raCancel) {
            stop = true;
            break;
          }
        }

        if (action != raSkip) {
          if (action == raReplaceAll) {
            // The rest of the run goes without questions, as one undo step.
            if ((!replaceAll || prompt) && !paintLocked) {
              BeginUpdate();
              paintLocked = true;
            }
            replaceAll = true;
            prompt = false;
            if (!blockOpen) {
              BeginUndoBlock();
              blockOpen = true;
            }
          }
          bool abort = false;
          OnReplaceCount(this, abort);
          if (abort) {
            stop = true;
            break;
          }
          SetSelText(FSearchEngine->Replace(index, aReplace));
          replaceLen = FCaretX - pos;
        }

        if (!backwards) {
          InternalSetCaretXY(BufferCoord(pos + replaceLen, currentLine));
          if (action != raSkip && replaceLen != len) {
            const int delta = replaceLen - len;
            offset += delta;
            if (FActiveSelectionMode != smColumn && FCaretY == end.Line) {
              end.Char += delta;
              SetBlockEnd(end);
            }
          }
        }

        if (!replaceAll)
          stop = true;
      }
      currentLine += backwards ? -1 : 1;
    }
  } catch (...) {
    finish();
    DoOnPaintTransient(ttAfter);
    throw;
  }
  finish();
  DoOnPaintTransient(ttAfter);
  return result;
}
