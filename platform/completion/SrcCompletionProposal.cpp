// The completion component: attaching to editors, keys, opening, filtering and committing.
#include "platform/completion/SrcCompletionProposal.h"

#include "editor/SrcEdit.h"
#include "platform/completion/SrcCompletionForm.h"

#include <QFontMetrics>
#include <QTimer>

#include <algorithm>

namespace {

// Runs one completion popup for a set of attached editors, one of them current. Handlers hooked
// into each editor lead to ActivateCompletion, which records where the word starts, and on to
// Open, which lets OnExecute supply the items before the form is shown. While a code list is open
// the editor carries out the key first, then FollowInput reads the word again and refilters.
// FVisible maps rows to item indexes, and FPosition is a row in it. Commit replaces the word from
// its recorded start, and Close clears rows and position.
bool IsModifierKey(int key) { return key == vk::Shift || key == vk::Control || key == vk::Menu; }

} // namespace

TSrcCompletionProposal::TSrcCompletionProposal(QObject *parent) : QObject(parent) {
  FTimer = new QTimer(this);
  FTimer->setSingleShot(true);
  connect(FTimer, &QTimer::timeout, this, &TSrcCompletionProposal::TriggerTimerExpired);
}

// The form has no parent widget to free it, so it is deleted here. The handlers left in the
// editors are then removed one by one.
TSrcCompletionProposal::~TSrcCompletionProposal() {
  delete FForm;
  FForm = nullptr;
  for (TCustomSrcEdit *editor : std::vector<TCustomSrcEdit *>(FEditors))
    Detach(editor);
}

void TSrcCompletionProposal::SetFont(const QFont &font) {
  FFont = font;
  if (FForm)
    FForm->Relayout();
}

// ---- editors ----

TCustomSrcEdit *TSrcCompletionProposal::Editor() const { return FEditor; }

void TSrcCompletionProposal::SetEditor(TCustomSrcEdit *editor) {
  if (editor)
    AddEditor(editor);
  // Closing comes before the switch, so an OnClose handler still finds the old editor as the
  // current one.
  if (FEditor != editor && Active())
    Close();
  FEditor = editor;
}

// An editor already in the list is skipped, so its handlers are hooked only once.
void TSrcCompletionProposal::AddEditor(TCustomSrcEdit *editor) {
  if (!editor || std::find(FEditors.begin(), FEditors.end(), editor) != FEditors.end())
    return;
  FEditors.push_back(editor);
  Attach(editor);
}

bool TSrcCompletionProposal::RemoveEditor(TCustomSrcEdit *editor) {
  const auto it = std::find(FEditors.begin(), FEditors.end(), editor);
  if (it == FEditors.end())
    return false;
  if (editor == FEditor) {
    if (Active())
      Close();
    FEditor = nullptr;
  }
  FEditors.erase(it);
  Detach(editor);
  return true;
}

void TSrcCompletionProposal::Attach(TCustomSrcEdit *editor) {
  // The editor owns the stored handlers, so they test a guarded pointer before calling back.
  QPointer<TSrcCompletionProposal> self(this);
  editor->KbdHandler()->AddKeyDownHandler(this, [self, editor](void *, int &key, TShiftState shift) {
    if (self)
      self->EditorKeyDown(editor, key, shift);
  });
  editor->KbdHandler()->AddKeyPressHandler(this, [self, editor](void *, QChar &key) {
    if (self)
      self->EditorKeyPress(editor, key);
  });
  // A hooked handler, not an event: the owners assign the view's events and would drop ours.
  editor->RegisterCommandHandler(this, [self](TCustomSrcEdit *sender, bool afterProcessing, bool &,
                                              TSrcEditorCommand &, QChar &, TSrcCommandData *, void *) {
    // Only the call after processing counts, when the caret already stands at its new place.
    if (self && afterProcessing)
      self->EditorCaretMoved(sender);
  });
  // A view that goes away is forgotten without touching it (its members are gone by then).
  connect(editor, &QObject::destroyed, this, [this, editor] {
    const auto it = std::find(FEditors.begin(), FEditors.end(), editor);
    if (it != FEditors.end())
      FEditors.erase(it);
    // FEditor is a guarded pointer, so null here means that the current view is gone or none was
    // set.
    if (FEditors.empty() || FEditor.isNull())
      Close();
  });
}

void TSrcCompletionProposal::Detach(TCustomSrcEdit *editor) {
  editor->KbdHandler()->RemoveKeyDownHandler(this);
  editor->KbdHandler()->RemoveKeyPressHandler(this);
  editor->UnregisterCommandHandler(this);
  disconnect(editor, &QObject::destroyed, this, nullptr);
}

// ---- keys ----

void TSrcCompletionProposal::EditorKeyDown(TCustomSrcEdit *editor, int &key, TShiftState shift) {
  // Cleared on every key down, so a swallow that met no character does not reach a later key.
  FSwallowChar = false;
  if (ShortCut != 0 && ::ShortCut(key, shift) == ShortCut) {
    key = 0;
    // The shortcut's own character (the blank of Ctrl+Alt+Space) is not typed. Ctrl without
    // Alt types none, so nothing is left to swallow: the next key's character must stay.
    FSwallowChar = !(shift & ssCtrl) || (shift & ssAlt);
    ActivateCompletion(editor);
    return;
  }
  // Pressing Shift, Ctrl or Alt alone must not close the list, since it may begin a typed capital
  // or a shortcut.
  if (!Active() || editor != FEditor || IsModifierKey(key))
    return;
  if (key == vk::Escape) {
    key = 0;
    Close();
    return;
  }
  if (Kind != ctCode)
    return;
  const int rows = int(FVisible.size());
  // A page keeps one row of overlap: 8 lines move by 7.
  const int page = std::max(1, NbLinesInWindow - 1);
  switch (key) {
  case vk::Up: SetPosition(std::max(0, FPosition - 1)); key = 0; return;
  // With no rows this gives min(-1, 0) = -1, which SetPosition accepts as no selection.
  case vk::Down: SetPosition(std::min(rows - 1, FPosition + 1)); key = 0; return;
  case vk::Prior: SetPosition(std::max(0, FPosition - page)); key = 0; return;
  case vk::Next: SetPosition(std::min(rows - 1, FPosition + page)); key = 0; return;
  case vk::Return:
  case vk::Tab:
    // When the key may not complete or no row is selected, the popup closes and the key is left
    // set for the editor.
    if ((key == vk::Return ? CompleteWithEnter : CompleteWithTab) && FPosition >= 0) {
      key = 0;
      CommitSelected(shift);
    } else {
      Close();
    }
    return;
  case vk::Back:
  case vk::Left:
  case vk::Right: {
    // The caret moves within the word: the view does the move, the list follows the input.
    const TSrcEditorCommand command = editor->TranslateKeyCode(key, shift);
    // The command was translated before this, as it needs the original key. Clearing the key keeps
    // the move from being done twice.
    key = 0;
    editor->CommandProcessor(command, QChar(), nullptr);
    if (FollowInput() && CloseWhenEmpty && FVisible.isEmpty())
      Close();
    return;
  }
  default:
    // Character keys go on to the key-press step; keys the view runs as commands close.
    if (editor->TranslateKeyCode(key, shift) != ecNone)
      Close();
  }
}

void TSrcCompletionProposal::EditorKeyPress(TCustomSrcEdit *editor, QChar &key) {
  if (FSwallowChar) {
    FSwallowChar = false;
    key = QChar();
    return;
  }
  // Control characters such as Backspace (8) and Return (13) are dealt with on key down.
  if (key.unicode() < 32)
    return;
  if (Active() && editor == FEditor && Kind == ctCode) {
    // An end character accepts the selected row unless OnValidate refuses. On accept the key is
    // cleared and Commit types it after the inserted text; on refusal it stays set and goes to the
    // editor.
    if (CompleteOnEndChar && EndOfTokenChr.contains(key)) {
      bool accept = FPosition >= 0;
      if (accept && OnValidate)
        OnValidate(this, key, accept);
      if (accept) {
        const QChar endToken = key;
        key = QChar();
        Commit(FPosition, endToken, 0);
      } else {
        Close();
      }
      return;
    }
    QChar typed = key;
    key = QChar();
    // The editor types the character now, because FollowInput reads the word back from the line.
    editor->CommandProcessor(ecChar, typed, nullptr);
    if (!FollowInput())
      return;
    if (OnKeyPress)
      OnKeyPress(this, typed, FVisible.isEmpty(), FCurrentString);
    // OnKeyPress may have closed the popup, so its state is tested again.
    if (Active() && CloseWhenEmpty && FVisible.isEmpty())
      Close();
    return;
  }
  if (Active() && editor == FEditor && Kind == ctParams && EndOfTokenChr.contains(key)) {
    Close();
    return;
  }
  if (Kind != ctHint && TriggerChars.contains(key)) {
    FTimerEditor = editor;
    // Starting a running timer restarts it, so several trigger characters in quick succession open
    // the popup once, after the last.
    FTimer->start(std::max(0, TimerInterval));
  }
}

void TSrcCompletionProposal::TriggerTimerExpired() {
  // The editor may have been destroyed or removed during the wait; the pointer covers the first
  // case and the list search the second.
  if (FTimerEditor && std::find(FEditors.begin(), FEditors.end(), FTimerEditor.data()) != FEditors.end())
    ActivateCompletion(FTimerEditor);
}

// A parameter hint follows the caret: the handler decides again whether and what it shows.
void TSrcCompletionProposal::EditorCaretMoved(TCustomSrcEdit *editor) {
  // FReExecuting is set while OnExecute runs, so caret moves made by that handler do not queue
  // another activation.
  if (Kind != ctParams || !Active() || editor != FEditor || FReExecuting)
    return;
  QPointer<TSrcCompletionProposal> self(this);
  QPointer<TCustomSrcEdit> view(editor);
  // The zero delay lets the current command finish first. By then the popup may be closed or
  // another editor current, hence the second check.
  QTimer::singleShot(0, this, [self, view] {
    if (self && view && self->Active() && view == self->FEditor)
      self->ActivateCompletion(view);
  });
}

// ---- opening ----

QString TSrcCompletionProposal::TextBeforeCaret(TCustomSrcEdit *editor, int &wordStartChar) const {
  // CaretX counts from 1, string positions from 0. With "." in EndOfTokenChr, "foo.ba" and CaretX
  // 7 give caret 6 and start 4, so the word is "ba" and wordStartChar 5.
  const QString line = editor->LineText();
  const int caret = std::min(editor->CaretX() - 1, int(line.size()));
  int start = caret;
  while (start > 0) {
    const QChar c = line[start - 1];
    if (c == u' ' || c == u'\t' || EndOfTokenChr.contains(c))
      break;
    --start;
  }
  wordStartChar = start + 1;
  return line.mid(start, caret - start);
}

bool TSrcCompletionProposal::ActivateCompletion(TCustomSrcEdit *editor) {
  if (!editor)
    return false;
  SetEditor(editor);
  int wordStart = 1;
  const QString input = TextBeforeCaret(editor, wordStart);
  FWordStartLine = editor->CaretY();
  FWordStartChar = wordStart;
  return Open(editor, input, nullptr);
}

bool TSrcCompletionProposal::ActivateCompletion() { return ActivateCompletion(FEditor); }

// The caret itself becomes the word start, so a later commit leaves the text before it alone,
// whatever currentInput holds.
bool TSrcCompletionProposal::Execute(const QString &currentInput, int x, int y) {
  if (FEditor) {
    FWordStartLine = FEditor->CaretY();
    FWordStartChar = FEditor->CaretX();
  }
  const QPoint at(x, y);
  return Open(FEditor, currentInput, &at);
}

bool TSrcCompletionProposal::Open(TCustomSrcEdit *editor, QString input, const QPoint *screenPoint) {
  const bool wasActive = Active();
  // Kept to see how much OnExecute cuts off. A word "@foo" at column 5 handed back as "foo" gives
  // FFilterStartChar 5 + 4 - 3 = 6, while Commit still replaces from 5.
  const int originalLength = int(input.size());
  int x = 0, y = 0;
  if (editor && !screenPoint) {
    const TDisplayCoord at = editor->BufferToDisplayPos(BufferCoord(FWordStartChar, FWordStartLine));
    const QPoint p = editor->viewport()->mapToGlobal(editor->RowColumnToPixels(at));
    x = p.x();
    // The popup opens below the line and under the start of the word, not under the caret.
    y = p.y() + editor->LineHeight();
  } else if (screenPoint) {
    x = screenPoint->x();
    y = screenPoint->y();
  }
  // Without a handler there is nothing to list; a tooltip shows the items it was given.
  bool canExecute = Kind == ctHint || bool(OnExecute);
  FReExecuting = true;
  if (OnExecute)
    OnExecute(Kind, this, input, x, y, canExecute);
  FReExecuting = false;
  PreviousToken = input;
  if (!canExecute || (Kind == ctParams && ItemList.isEmpty())) {
    if (wasActive || Active())
      Close();
    return false;
  }
  // What OnExecute cut from the front stays in the text but no longer filters.
  FFilterStartChar = FWordStartChar + std::max(0, originalLength - int(input.size()));
  FCurrentString = input;
  if (!FForm)
    FForm = new TSrcCompletionForm(this);
  if (Kind == ctCode) {
    // Filtering comes before showing, so a list with no match is never put on screen when
    // CloseWhenEmpty is set.
    Refilter();
    if (CloseWhenEmpty && FVisible.isEmpty()) {
      Close();
      return false;
    }
  }
  FForm->ShowAt(QPoint(x, y));
  return true;
}

QString TSrcCompletionProposal::InsertTextOf(int index) const {
  // An insert list shorter than the item list yields a null text for the remaining items.
  if (UseInsertList)
    return index < InsertList.size() ? InsertList[index] : QString();
  return index < ItemList.size() ? SrcMarkupPlainText(ItemList[index]) : QString();
}

bool TSrcCompletionProposal::ReadInput() {
  // Leaving the line or moving left of the filter start means the caret is out of the word.
  if (!FEditor || FEditor->CaretY() != FWordStartLine || FEditor->CaretX() < FFilterStartChar)
    return false;
  const QString line = FEditor->LineText();
  const int caret = std::min(FEditor->CaretX() - 1, int(line.size()));
  // Only the part up to the caret filters: filter start 6 and caret 8 read 3 characters from
  // position 5.
  FCurrentString = line.mid(FFilterStartChar - 1, caret - (FFilterStartChar - 1));
  return true;
}

// The view changed the text or moved the caret: the list follows, or closes when the caret
// left the word. False when it is closed.
bool TSrcCompletionProposal::FollowInput() {
  if (!Active())
    return false;
  if (!ReadInput()) {
    Close();
    return false;
  }
  Refilter();
  return true;
}

void TSrcCompletionProposal::Refilter() {
  // Remembers the item, not the row, because rows shift when the filter changes.
  const int previous = FPosition >= 0 && FPosition < FVisible.size() ? FVisible[FPosition] : -1;
  FVisible.clear();
  int firstMatch = -1;
  for (int i = 0; i < ItemList.size(); ++i) {
    // A null insert text (an entry that only opens a dialog) still matches an empty input.
    const bool matches = FCurrentString.isEmpty() || InsertTextOf(i).startsWith(FCurrentString, Qt::CaseInsensitive);
    // Without LimitToMatchedText all items stay listed and the input only moves the selection to
    // the first match.
    if (matches || !LimitToMatchedText)
      FVisible.append(i);
    if (matches && firstMatch < 0)
      firstMatch = int(FVisible.size()) - 1;
  }
  // The first row is the default. The earlier item is kept only in a limited list with empty
  // input; once something is typed, the selection returns to the top match.
  int position = FVisible.isEmpty() ? -1 : 0;
  if (!LimitToMatchedText && firstMatch >= 0)
    position = firstMatch;
  else if (LimitToMatchedText && previous >= 0 && FCurrentString.isEmpty() && FVisible.contains(previous))
    position = int(FVisible.indexOf(previous));
  FPosition = position;
  if (FForm)
    FForm->Relayout();
}

void TSrcCompletionProposal::SetPosition(int row) {
  // -1 is allowed and means no selection; other rows outside the list are ignored.
  if (row < -1 || row >= FVisible.size())
    return;
  FPosition = row;
  if (FForm)
    FForm->EnsureVisible(row);
}

// ---- committing and closing ----

bool TSrcCompletionProposal::CommitSelected(TShiftState shift) {
  if (!Active() || Kind != ctCode || FPosition < 0)
    return false;
  bool accept = true;
  if (OnValidate)
    OnValidate(this, QChar(), accept);
  if (!accept) {
    Close();
    return false;
  }
  Commit(FPosition, QChar(), shift);
  return true;
}

void TSrcCompletionProposal::Commit(int row, QChar endToken, TShiftState shift) {
  // The handlers called below may type or commit themselves; FInCommit stops a second commit
  // inside the first.
  if (FInCommit || row < 0 || row >= FVisible.size() || !FEditor)
    return;
  FInCommit = true;
  // The view and item index are held locally, because the handlers may change FEditor and Close
  // clears FVisible.
  QPointer<TCustomSrcEdit> editor(FEditor);
  const int index = FVisible[row];
  QString value = InsertTextOf(index);
  NoNextKey = false;
  if (OnCodeCompletion)
    OnCodeCompletion(this, value, shift, index, endToken);
  if (editor) {
    TBufferCoord start = BufferCoord(FWordStartChar, FWordStartLine);
    TBufferCoord end = editor->CaretXY();
    // When the caret is no longer behind the word start, nothing before it is replaced and the
    // value goes in at the caret.
    if (end.Line != start.Line || end.Char < start.Char)
      start = end;
    if (ReplaceToWordEnd) {
      const QString line = editor->LineText();
      // Index end.Char - 1 is the character right of the caret, so in "foobar" with the caret at 4
      // the end moves to 7.
      while (end.Char - 1 < line.size() && editor->IsIdentChar(line[end.Char - 1]))
        ++end.Char;
    }
    TSrcEditUndoList *undo = editor->UndoList();
    editor->BeginUndoBlock();
    // The two textless entries enclose the replacement in the undo list, so they must stay
    // directly around it and inside the block.
    undo->AddChange(urCompletionBegin, start, end, QString(), smNormal);
    editor->SetCaretAndSelection(end, start, end);
    editor->SetSelText(value);
    undo->AddChange(urCompletionEnd, start, editor->CaretXY(), QString(), smNormal);
    editor->EndUndoBlock();
  }
  // The owner's close handler may reset the flag; what OnCodeCompletion decided stands.
  const bool skipEndToken = NoNextKey;
  Close();
  NoNextKey = skipEndToken;
  if (OnAfterCodeCompletion)
    OnAfterCodeCompletion(this, value, shift, index, endToken);
  // The end character follows the inserted text: "foo" committed with "(" gives "foo(". NoNextKey
  // is read again here, so OnAfterCodeCompletion can also hold it back.
  if (editor && !endToken.isNull() && !NoNextKey)
    editor->CommandProcessor(ecChar, endToken, nullptr);
  NoNextKey = false;
  FInCommit = false;
}

void TSrcCompletionProposal::CancelCompletion() {
  // A pending trigger would otherwise open the popup again after the cancel.
  FTimer->stop();
  if (Active())
    Close();
}

void TSrcCompletionProposal::Close() {
  // Taken before hiding, so OnClose runs only for a popup that was on screen. The handler already
  // finds no rows and no position.
  const bool wasShown = Active();
  if (FForm)
    FForm->hide();
  FVisible.clear();
  FPosition = -1;
  if (wasShown && OnClose)
    OnClose(this);
}

bool TSrcCompletionProposal::Active() const { return FForm && FForm->isVisible(); }

QWidget *TSrcCompletionProposal::Form() const { return FForm; }

// ---- drawing ----

TSrcMarkupStyle TSrcCompletionProposal::ItemStyle(bool selected) const {
  TSrcMarkupStyle style;
  style.Font = FFont;
  style.Color = ColorToQColor(selected ? ClSelectedText : FontColor);
  style.ColumnWidths = ColumnWidths();
  style.IgnoreColors = selected;
  return style;
}

// Widths are measured in bold, so a bold word still fits its column, with 4 pixels of space before
// the next.
QList<int> TSrcCompletionProposal::ColumnWidths() const {
  QFont bold = FFont;
  bold.setBold(true);
  const QFontMetrics metrics(bold);
  QList<int> widths;
  for (const TSrcProposalColumn &column : Columns)
    widths.append(metrics.horizontalAdvance(column.BiggestWord) + 4);
  return widths;
}

// Each item gives one line made of its quoted parts. For "a: Integer;" "b: string" and
// CurrentIndex 1, the line is a: Integer; followed by b: string in bold markup. An index outside
// the parts marks nothing.
QStringList TSrcCompletionProposal::ParamLines() const {
  QStringList lines;
  for (const QString &item : ItemList) {
    QStringList texts;
    int from = 0;
    while (true) {
      const int open = int(item.indexOf(u'"', from));
      if (open < 0)
        break;
      const int close = int(item.indexOf(u'"', open + 1));
      // A quote without a partner ends the item, and the parts found before it are kept.
      if (close < 0)
        break;
      texts.append(item.mid(open + 1, close - open - 1));
      from = close + 1;
    }
    for (int i = 0; i < texts.size(); ++i)
      if (i == CurrentIndex)
        texts[i] = QStringLiteral("\\style{+B}") + texts[i] + QStringLiteral("\\style{-B}");
    lines.append(texts.join(u' '));
  }
  return lines;
}
