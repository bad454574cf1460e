// The control's events and program hooks: firing rules, command hooks, focus redirection, mark upkeep.
#include "editor/SrcEdit.h"

#include <QPainter>

#include <algorithm>

// Connects the edit control to outside code: it passes commands, painting, replace prompts and
// status changes to event handlers, and keeps line marks in step with text edits. Hooked command
// handlers sit in a list that is created on first registration and walked as a copy on each
// notification. Handlers receive much of their data by reference, so what they write into a
// command, character, colour or action flows back to the caller. Focus requests go to the most
// recently added control that still exists, or else to the editor itself.
const QString &SrcEditClipboardFormat() {
  // Qt's form for a named clipboard format: the name travels unchanged.
  static const QString format = QStringLiteral("application/x-qt-windows-mime;value=\"SrcEdit Control Block Type\"");
  return format;
}

void TCustomSrcEdit::RegisterCommandHandler(const void *handlerId, THookedCommandEvent handler, void *handlerData) {
  if (!handler)
    return;
  if (!FHookedCommandHandlers)
    FHookedCommandHandlers = std::make_unique<std::vector<THookedCommandHandlerEntry>>();
  // The id is the key: registering the same id again keeps the first handler and its data and
  // drops the new ones.
  for (const THookedCommandHandlerEntry &e : *FHookedCommandHandlers)
    if (e.HandlerId == handlerId)
      return;
  FHookedCommandHandlers->push_back({handlerId, std::move(handler), handlerData});
}

void TCustomSrcEdit::UnregisterCommandHandler(const void *handlerId) {
  if (!FHookedCommandHandlers)
    return;
  auto &list = *FHookedCommandHandlers;
  list.erase(std::remove_if(list.begin(), list.end(),
                            [handlerId](const THookedCommandHandlerEntry &e) { return e.HandlerId == handlerId; }),
             list.end());
}

// One Handled flag for all: once a hook handles the command it is gone for the rest.
void TCustomSrcEdit::NotifyHookedCommandHandlers(bool afterProcessing, TSrcEditorCommand &command, QChar &aChar,
                                                 TSrcCommandData *data) {
  if (!FHookedCommandHandlers || FHookedCommandHandlers->empty())
    return;
  bool handled = false;
  // Iterating over a copy lets a hook register or unregister handlers during the call without
  // invalidating the loop. A hook removed midway is still called in this round.
  const std::vector<THookedCommandHandlerEntry> entries = *FHookedCommandHandlers;
  for (const THookedCommandHandlerEntry &e : entries) {
    const bool handledBefore = handled;
    e.Event(this, afterProcessing, handled, command, aChar, data, e.Data);
    handled = handled || handledBefore; // a later hook cannot take a verdict back
  }
  // The command is cleared only after the loop, so hooks that come after the one that handled it
  // still run and see the flag set.
  if (handled)
    command = ecNone;
}

void TCustomSrcEdit::AddFocusControl(QWidget *control) {
  if (control)
    FFocusList.emplace_back(control);
}

void TCustomSrcEdit::RemoveFocusControl(QWidget *control) {
  // Removes every entry for this control, even if it was added twice, and clears out entries whose
  // widget has been destroyed.
  FFocusList.erase(std::remove_if(FFocusList.begin(), FFocusList.end(),
                                  [control](const QPointer<QWidget> &w) { return w.isNull() || w == control; }),
                   FFocusList.end());
}

void TCustomSrcEdit::SetFocus() {
  // Only dead entries at the back are dropped, since the last one added takes the focus.
  while (!FFocusList.empty() && FFocusList.back().isNull())
    FFocusList.pop_back();
  if (!FFocusList.empty())
    FFocusList.back()->setFocus(Qt::OtherFocusReason);
  else
    setFocus(Qt::OtherFocusReason);
}

void TCustomSrcEdit::LoadFromFile(const QString &fileName) {
  if (OnLoadFromFile)
    OnLoadFromFile(this, fileName);
}

// Marks on deleted lines go (a bookmark among them is no longer set); marks below move up.
void TCustomSrcEdit::DoLinesDeleted(int firstLine, int count) {
  if (count > 0) {
    for (int i = FMarkList->Count() - 1; i >= 0; --i) {
      TSrcEditMark *mark = FMarkList->Items(i);
      if (mark->Line() >= firstLine && mark->Line() <= firstLine + count - 1) {
        // Empty the bookmark slot before the mark leaves the list, so no slot keeps pointing at
        // it.
        for (TSrcEditMark *&slot : FBookMarks)
          if (slot == mark)
            slot = nullptr;
        FMarkList->Delete(i);
      }
    }
    for (int i = 0; i < FMarkList->Count(); ++i) {
      TSrcEditMark *mark = FMarkList->Items(i);
      if (mark->Line() >= firstLine + count)
        mark->SetLine(mark->Line() - count);
    }
  }
  GutterChanged();
  OnLinesChanged(this);
}

void TCustomSrcEdit::DoLinesInserted(int firstLine, int count) {
  for (int i = 0; i < FMarkList->Count(); ++i) {
    TSrcEditMark *mark = FMarkList->Items(i);
    // A mark on the insertion line itself moves too: inserting 2 lines at 5 takes a mark from 5 to
    // 7, while one on 4 stays.
    if (mark->Line() >= firstLine)
      mark->SetLine(mark->Line() + count);
  }
  OnLinesChanged(this);
}

void TCustomSrcEdit::DoChange() { OnChange(this); }

void TCustomSrcEdit::DoOnClearBookmark(TSrcEditMark *&mark) { OnClearBookmark(this, mark); }

void TCustomSrcEdit::DoOnCommandProcessed(TSrcEditorCommand command, QChar aChar, TSrcCommandData *data) {
  OnCommandProcessed(this, command, aChar, data);
}

void TCustomSrcEdit::DoOnPaint(QPainter *painter) {
  if (!OnPaint)
    return;
  if (painter) {
    painter->setFont(FFont);
    painter->setBrush(ColorToQColor(FColor));
  }
  OnPaint(this, painter);
}

// Nested before/after pairs fire once, for the outermost pair.
void TCustomSrcEdit::DoOnPaintTransientEx(TTransientType transientType, bool lock) {
  bool fire;
  // With lock, two nested pairs take the counter 0, 1, 2, 1, 0, and only the first before and the
  // last after fire. Without lock the counter is just read, so such a call stays silent inside a
  // locked pair.
  if (lock) {
    if (transientType == ttBefore) {
      fire = FPaintTransientLock == 0;
      ++FPaintTransientLock;
    } else {
      // Clamped at zero so that an unmatched after call cannot drive the counter negative and
      // silence later pairs.
      FPaintTransientLock = std::max(0, FPaintTransientLock - 1);
      fire = FPaintTransientLock == 0;
    }
  } else {
    fire = FPaintTransientLock == 0;
  }
  if (!fire || !OnPaintTransient)
    return;
  if (FCurrentPainter) {
    FCurrentPainter->setFont(FFont);
    FCurrentPainter->setBrush(ColorToQColor(FColor));
  }
  OnPaintTransient(this, FCurrentPainter, transientType);
}

void TCustomSrcEdit::DoOnPaintTransient(TTransientType transientType) { DoOnPaintTransientEx(transientType, false); }

void TCustomSrcEdit::DoOnPlaceBookmark(TSrcEditMark *&mark) { OnPlaceBookmark(this, mark); }

void TCustomSrcEdit::DoOnProcessCommand(TSrcEditorCommand &command, QChar &aChar, TSrcCommandData *data) {
  // Command 1000 itself still goes to OnProcessCommand; user commands begin at 1001.
  if (command > 1000) {
    if (OnProcessUserCommand)
      OnProcessUserCommand(this, command, aChar, data);
  } else if (OnProcessCommand) {
    OnProcessCommand(this, command, aChar, data);
  }
}

TSrcReplaceAction TCustomSrcEdit::DoOnReplaceText(const QString &aSearch, const QString &aReplace, int line,
                                                  int column) {
  // Cancel is the answer unless the handler chooses another action.
  TSrcReplaceAction action = raCancel;
  OnReplaceText(this, aSearch, aReplace, line, column, action);
  return action;
}

bool TCustomSrcEdit::DoOnSpecialLineColors(int line, TColor &foreground, TColor &background) {
  bool special = false;
  if (OnSpecialLineColors)
    OnSpecialLineColors(this, line, special, foreground, background);
  return special;
}

void TCustomSrcEdit::DoOnStatusChange(TSrcStatusChanges changes) {
  if (!OnStatusChange)
    return;
  // Reset before the call, so that changes recorded while the handler runs are not wiped
  // afterwards.
  FStatusChanges = 0;
  OnStatusChange(this, changes);
}
