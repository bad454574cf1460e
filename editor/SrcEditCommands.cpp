// The command processor: keys to commands, the command pipeline and the caret commands.
#include "editor/SrcEdit.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

void TCustomSrcEdit::CommandProcessor(TSrcEditorCommand command, QChar aChar, void *data) {
  DoOnProcessCommand(command, aChar, data);
  if (command != ecNone) {
    NotifyHookedCommandHandlers(false, command, aChar, data);
    if (command >= 1 && command <= 1000)
      ExecuteCommand(command, aChar, data);
    if (command != ecNone)
      NotifyHookedCommandHandlers(true, command, aChar, data);
  }
  DoOnCommandProcessed(command, aChar, data);
}

void TCustomSrcEdit::ExecuteCommand(TSrcEditorCommand command, QChar aChar, void *data) {
  BeginUpdate();
  switch (command) {
  case ecLeft: case ecSelLeft: MoveCaretHorz(-1, command == ecSelLeft); break;
  case ecRight: case ecSelRight: MoveCaretHorz(1, command == ecSelRight); break;
  case ecUp: case ecSelUp: MoveCaretVert(-1, command == ecSelUp); break;
  case ecDown: case ecSelDown: MoveCaretVert(1, command == ecSelDown); break;
  case ecSelectAll: SelectAll(); break;
  default: ExecuteEditCommand(command, aChar, data); break;
  }
  EndUpdate();
}

TSrcEditorCommand TCustomSrcEdit::TranslateKeyCode(int code, TShiftState shift) {
  int i = FKeystrokes->FindKeycode2(FLastKey, FLastShiftState, code, shift);
  if (i < 0)
    i = FKeystrokes->FindKeycode(code, shift);
  const TSrcEditorCommand result = i >= 0 ? FKeystrokes->Items(i).Command() : ecNone;
  if (result == ecNone && code >= 30 && code <= 145) {
    FLastKey = code;
    FLastShiftState = shift;
  } else {
    FLastKey = 0;
    FLastShiftState = 0;
  }
  return result;
}

TBufferCoord TCustomSrcEdit::NextWordPos() { return NextWordPosEx(CaretXY()); }
TBufferCoord TCustomSrcEdit::NextWordPosEx(const TBufferCoord &xy) { return xy; }
TBufferCoord TCustomSrcEdit::WordStart() { return WordStartEx(CaretXY()); }
TBufferCoord TCustomSrcEdit::WordStartEx(const TBufferCoord &xy) {
  if (xy.Line < 1 || xy.Line > FLines->Count())
    return xy;
  const QString line = FLines->Get(xy.Line - 1);
  int c = std::min(xy.Char, int(line.size()) + 1);
  while (c > 1 && !IsWhiteChar(line[c - 2]))
    --c;
  return BufferCoord(c, xy.Line);
}
TBufferCoord TCustomSrcEdit::WordEnd() { return WordEndEx(CaretXY()); }
TBufferCoord TCustomSrcEdit::WordEndEx(const TBufferCoord &xy) {
  if (xy.Line < 1 || xy.Line > FLines->Count())
    return xy;
  const QString line = FLines->Get(xy.Line - 1);
  int c = std::max(1, xy.Char);
  while (c <= line.size() && !IsWhiteChar(line[c - 1]))
    ++c;
  return BufferCoord(c, xy.Line);
}
TBufferCoord TCustomSrcEdit::PrevWordPos() { return PrevWordPosEx(CaretXY()); }
TBufferCoord TCustomSrcEdit::PrevWordPosEx(const TBufferCoord &xy) { return xy; }

void TCustomSrcEdit::GetWordBreakChars(TSrcCharSet &identChars, TSrcCharSet &whiteChars) const {
  identChars = GetIdentChars();
  whiteChars = identChars.Complement();
}

void TCustomSrcEdit::DoHomeKey(bool selection) { MoveCaretAndSelection(CaretXY(), BufferCoord(1, FCaretY), selection); }

void TCustomSrcEdit::DoEndKey(bool selection) {
  MoveCaretAndSelection(CaretXY(), BufferCoord(FLines->LineLength(FCaretY - 1) + 1, FCaretY), selection);
}

void TCustomSrcEdit::KeyDown(int &key, TShiftState shift) {
  FKbdHandler->ExecuteKeyDown(this, key, shift);
  if (key == 0)
    return;
  const TSrcEditorCommand cmd = TranslateKeyCode(key, shift);
  if (cmd != ecNone) {
    key = 0;
    FStateFlags |= sfIgnoreNextChar;
    CommandProcessor(cmd, QChar(), nullptr);
  } else {
    FStateFlags &= ~sfIgnoreNextChar;
  }
}

void TCustomSrcEdit::KeyPress(QChar &key) {
  if (FImeCount > 0) {
    --FImeCount;
    return;
  }
  if (FStateFlags & sfIgnoreNextChar) {
    FStateFlags &= ~sfIgnoreNextChar;
    return;
  }
  FKbdHandler->ExecuteKeyPress(this, key);
  if (key.isNull())
    return;
  CommandProcessor(ecChar, key, nullptr);
}

void TCustomSrcEdit::KeyUp(int &key, TShiftState shift) {
  (void)key;
  (void)shift;
}

void TCustomSrcEdit::keyPressEvent(QKeyEvent *event) {
  int key = VirtualKeyFromQtKey(event->key(), event->modifiers());
  KeyDown(key, ShiftStateFromQt(event->modifiers()));
  const QString text = event->text();
  for (QChar c : text) {
    if (c.unicode() < 32 && c != u'\t' && c != u'\r' && c != u'\b')
      continue;
    QChar ch = c;
    KeyPress(ch);
  }
  event->accept();
}

void TCustomSrcEdit::keyReleaseEvent(QKeyEvent *event) {
  int key = VirtualKeyFromQtKey(event->key(), event->modifiers());
  KeyUp(key, ShiftStateFromQt(event->modifiers()));
}

void TCustomSrcEdit::inputMethodEvent(QInputMethodEvent *event) {
  if (!event->commitString().isEmpty())
    WMImeComposition(event->commitString());
  event->accept();
}

QVariant TCustomSrcEdit::inputMethodQuery(Qt::InputMethodQuery query) const {
  if (query == Qt::ImCursorRectangle)
    return FCaretRect;
  if (query == Qt::ImFont)
    return FFont;
  return QAbstractScrollArea::inputMethodQuery(query);
}

void TCustomSrcEdit::WMImeComposition(const QString &text) {
  QString s = text;
  CommandProcessor(ecImeStr, QChar(), &s);
}
