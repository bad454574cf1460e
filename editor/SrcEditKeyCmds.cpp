// Editor commands, their names, the default keystroke table and the key-handler chains.
#include "editor/SrcEditKeyCmds.h"

#include <algorithm>

// Maps keystrokes to editor commands and passes keys through chains of handlers. The name table
// converts commands to text and back. A keystroke table holds strokes of one or two keys, refuses
// a key pair that is already bound when a binding is added or edited, and is searched from the
// front. It can be filled with defaults, compared with another table and changed by the resulting
// differences. Separately, the handler chains offer a key to the newest handler first and stop
// once one has cleared it.
const std::vector<TSrcEditorCommandName> &EditorCommandNames() {
  static const std::vector<TSrcEditorCommandName> names = {
      {ecNone, "ecNone"}, {ecLeft, "ecLeft"}, {ecRight, "ecRight"}, {ecUp, "ecUp"}, {ecDown, "ecDown"},
      {ecWordLeft, "ecWordLeft"}, {ecWordRight, "ecWordRight"}, {ecLineStart, "ecLineStart"},
      {ecLineEnd, "ecLineEnd"}, {ecPageUp, "ecPageUp"}, {ecPageDown, "ecPageDown"},
      {ecPageLeft, "ecPageLeft"}, {ecPageRight, "ecPageRight"}, {ecPageTop, "ecPageTop"},
      {ecPageBottom, "ecPageBottom"}, {ecEditorTop, "ecEditorTop"}, {ecEditorBottom, "ecEditorBottom"},
      {ecGotoXY, "ecGotoXY"}, {ecSelLeft, "ecSelLeft"}, {ecSelRight, "ecSelRight"}, {ecSelUp, "ecSelUp"},
      {ecSelDown, "ecSelDown"}, {ecSelWordLeft, "ecSelWordLeft"}, {ecSelWordRight, "ecSelWordRight"},
      {ecSelLineStart, "ecSelLineStart"}, {ecSelLineEnd, "ecSelLineEnd"}, {ecSelPageUp, "ecSelPageUp"},
      {ecSelPageDown, "ecSelPageDown"}, {ecSelPageLeft, "ecSelPageLeft"}, {ecSelPageRight, "ecSelPageRight"},
      {ecSelPageTop, "ecSelPageTop"}, {ecSelPageBottom, "ecSelPageBottom"},
      {ecSelEditorTop, "ecSelEditorTop"}, {ecSelEditorBottom, "ecSelEditorBottom"},
      {ecSelGotoXY, "ecSelGotoXY"}, {ecSelWord, "ecSelWord"}, {ecSelectAll, "ecSelectAll"},
      {ecMatchBracket, "ecMatchBracket"}, {ecCommentBlock, "ecCommentBlock"},
      {301, "ecGotoMarker0"}, {302, "ecGotoMarker1"}, {303, "ecGotoMarker2"}, {304, "ecGotoMarker3"},
      {305, "ecGotoMarker4"}, {306, "ecGotoMarker5"}, {307, "ecGotoMarker6"}, {308, "ecGotoMarker7"},
      {309, "ecGotoMarker8"}, {310, "ecGotoMarker9"}, {351, "ecSetMarker0"}, {352, "ecSetMarker1"},
      {353, "ecSetMarker2"}, {354, "ecSetMarker3"}, {355, "ecSetMarker4"}, {356, "ecSetMarker5"},
      {357, "ecSetMarker6"}, {358, "ecSetMarker7"}, {359, "ecSetMarker8"}, {360, "ecSetMarker9"},
      {ecDeleteLastChar, "ecDeleteLastChar"}, {ecDeleteChar, "ecDeleteChar"},
      {ecDeleteWord, "ecDeleteWord"}, {ecDeleteLastWord, "ecDeleteLastWord"},
      {ecDeleteBOL, "ecDeleteBOL"}, {ecDeleteEOL, "ecDeleteEOL"}, {ecDeleteLine, "ecDeleteLine"},
      {ecClearAll, "ecClearAll"}, {ecLineBreak, "ecLineBreak"}, {ecInsertLine, "ecInsertLine"},
      {ecChar, "ecChar"}, {ecImeStr, "ecImeStr"}, {ecUndo, "ecUndo"}, {ecRedo, "ecRedo"},
      {ecCut, "ecCut"}, {ecCopy, "ecCopy"}, {ecPaste, "ecPaste"}, {ecScrollUp, "ecScrollUp"},
      {ecScrollDown, "ecScrollDown"}, {ecScrollLeft, "ecScrollLeft"}, {ecScrollRight, "ecScrollRight"},
      {ecInsertMode, "ecInsertMode"}, {ecOverwriteMode, "ecOverwriteMode"},
      {ecToggleMode, "ecToggleMode"}, {ecNormalSelect, "ecNormalSelect"},
      {ecColumnSelect, "ecColumnSelect"}, {ecLineSelect, "ecLineSelect"},
      {ecBlockIndent, "ecBlockIndent"}, {ecBlockUnindent, "ecBlockUnindent"}, {ecTab, "ecTab"},
      {ecShiftTab, "ecShiftTab"}, {ecUpperCase, "ecUpperCase"}, {ecLowerCase, "ecLowerCase"},
      {ecToggleCase, "ecToggleCase"}, {ecTitleCase, "ecTitleCase"},
      {ecUpperCaseBlock, "ecUpperCaseBlock"}, {ecLowerCaseBlock, "ecLowerCaseBlock"},
      {ecToggleCaseBlock, "ecToggleCaseBlock"}, {ecString, "ecString"},
      {ecAutoCompletion, "ecAutoCompletion"}, {ecUserFirst, "ecUserFirst"},
      {ecContextHelp, "ecContextHelp"},
  };
  return names;
}

// A command without a name is written as its decimal number, which IdentToEditorCommand can read
// back. For example, 304 gives "ecGotoMarker3".
QString EditorCommandToIdent(TSrcEditorCommand command) {
  for (const TSrcEditorCommandName &n : EditorCommandNames())
    if (n.Command == command)
      return QString::fromLatin1(n.Name);
  return QString::number(command);
}

// Names are tried first, ignoring case, then a decimal number. On failure the caller's command is
// left untouched.
bool IdentToEditorCommand(const QString &ident, TSrcEditorCommand &command) {
  for (const TSrcEditorCommandName &n : EditorCommandNames())
    if (ident.compare(QLatin1String(n.Name), Qt::CaseInsensitive) == 0) {
      command = n.Command;
      return true;
    }
  bool ok = false;
  const uint value = ident.toUInt(&ok);
  // The range is tested before the cast, so 65536 is refused instead of being cut down to some
  // other command.
  if (!ok || value > 0xFFFF)
    return false;
  command = TSrcEditorCommand(value);
  return true;
}

// ---------------------------------------------------------------------------

void TSrcEditKeyStroke::SetShortCut(TShortCut value) {
  // The new first key is checked together with the present second key, and the stroke itself is
  // left out so that setting its own value again is no clash. Zero skips the check, as does a
  // stroke without a collection. The throw comes before any field changes.
  if (value != 0 && FCollection && FCollection->HasPair(this, value, ShortCut2Value()))
    throw ESrcKeyError("Shortcut already exists");
  ShortCutToKey(value, FKey, FShift);
}

void TSrcEditKeyStroke::SetShortCut2(TShortCut value) {
  // Mirrors SetShortCut: here the first key stays and the second is new. When both are changed one
  // after the other, the pair in between must be free too.
  if (value != 0 && FCollection && FCollection->HasPair(this, ShortCutValue(), value))
    throw ESrcKeyError("Shortcut already exists");
  ShortCutToKey(value, FKey2, FShift2);
}

// Copies the binding without a duplicate check. FCollection is not copied, so the stroke stays
// with its own table.
void TSrcEditKeyStroke::Assign(const TSrcEditKeyStroke &source) {
  FCommand = source.FCommand;
  FKey = source.FKey;
  FShift = source.FShift;
  FKey2 = source.FKey2;
  FShift2 = source.FShift2;
}

// ---------------------------------------------------------------------------

bool TSrcEditKeyStrokes::HasPair(const TSrcEditKeyStroke *except, TShortCut sc1, TShortCut sc2) const {
  // The exception is recognised by address, not by content, so another stroke with equal keys
  // still counts as a clash.
  for (const auto &item : FItems)
    if (item.get() != except && item->ShortCutValue() == sc1 && item->ShortCut2Value() == sc2)
      return true;
  return false;
}

// Unlike HasPair, this compares the command too: the same keys with another command are a
// different binding.
bool TSrcEditKeyStrokes::HasBinding(const TSrcEditKeyStroke &k) const {
  for (const auto &item : FItems)
    if (item->ShortCutValue() == k.ShortCutValue() && item->ShortCut2Value() == k.ShortCut2Value() &&
        item->Command() == k.Command())
      return true;
  return false;
}

TSrcEditKeyStroke &TSrcEditKeyStrokes::Add() {
  // The stroke is told its table so that its setters can check for clashes. It lives on the heap,
  // so the returned reference survives growth of the vector and ends only when the stroke is
  // removed.
  FItems.push_back(std::make_unique<TSrcEditKeyStroke>(this));
  return *FItems.back();
}

TSrcEditKeyStroke &TSrcEditKeyStrokes::AddKey(TSrcEditorCommand command, int key, TShiftState shift, int key2,
                                              TShiftState shift2) {
  // The pair is checked whole, so a chord may start with a key bound alone.
  const TShortCut sc1 = ShortCut(key, shift);
  const TShortCut sc2 = ShortCut(key2, shift2);
  // Strokes with no keys at all are exempt, so several commands may be listed unbound. Checking
  // before Add leaves the table unchanged when this throws.
  if ((sc1 != 0 || sc2 != 0) && HasPair(nullptr, sc1, sc2))
    throw ESrcKeyError("Shortcut already exists");
  TSrcEditKeyStroke &item = Add();
  item.SetCommand(command);
  // The keys are written straight to the fields. Going through SetShortCut would check the first
  // key alone for a moment and refuse a chord whose first key is also bound by itself.
  ShortCutToKey(sc1, item.FKey, item.FShift);
  ShortCutToKey(sc2, item.FKey2, item.FShift2);
  return item;
}

void TSrcEditKeyStrokes::Delete(int index) {
  // An index out of range is ignored. After a removal, the indexes of later strokes drop by one.
  if (index >= 0 && index < Count())
    FItems.erase(FItems.begin() + index);
}

void TSrcEditKeyStrokes::Clear() {
  FItems.clear();
}

void TSrcEditKeyStrokes::Assign(const TSrcEditKeyStrokes &source) {
  // Without this test, Clear would empty the source before it is copied.
  if (&source == this)
    return;
  Clear();
  // The copies belong to this table and keep the source's order, which matters because the
  // searches return the first match.
  for (const auto &item : source.FItems)
    Add().Assign(*item);
}

int TSrcEditKeyStrokes::FindKeycode(int key, TShiftState shift) const {
  for (int i = 0; i < Count(); ++i) {
    const TSrcEditKeyStroke &k = *FItems[size_t(i)];
    // Strokes with a second key are skipped, so the first key of a chord is not mistaken for a
    // complete command. The shift state must match exactly.
    if (k.Key() == key && k.Shift() == shift && k.Key2() == 0)
      return i;
  }
  return -1;
}

// Matches both keys and both shift states. With a second key and shift of zero it finds a stroke
// of one key.
int TSrcEditKeyStrokes::FindKeycode2(int key1, TShiftState shift1, int key2, TShiftState shift2) const {
  for (int i = 0; i < Count(); ++i) {
    const TSrcEditKeyStroke &k = *FItems[size_t(i)];
    if (k.Key() == key1 && k.Shift() == shift1 && k.Key2() == key2 && k.Shift2() == shift2)
      return i;
  }
  return -1;
}

int TSrcEditKeyStrokes::FindShortcut2(TShortCut shortCut, TShortCut shortCut2) const {
  for (int i = 0; i < Count(); ++i)
    if (FItems[size_t(i)]->ShortCutValue() == shortCut && FItems[size_t(i)]->ShortCut2Value() == shortCut2)
      return i;
  return -1;
}

// Returns the earliest stroke of a command that has several. In the default table ecCopy gives
// Ctrl+Insert, which is added before Ctrl+C.
int TSrcEditKeyStrokes::FindCommand(TSrcEditorCommand command) const {
  for (int i = 0; i < Count(); ++i)
    if (FItems[size_t(i)]->Command() == command)
      return i;
  return -1;
}

void TSrcEditKeyStrokes::ResetDefaults() {
  // The table must be empty first, since AddKey throws on a pair that is already there.
  Clear();
  const TShiftState none = 0, s = ssShift, c = ssCtrl, sc = ssShift | ssCtrl, a = ssAlt, sa = ssShift | ssAlt;
  struct TRow {
    int Key;
    TSrcEditorCommand Plain, Shifted, Ctrl, ShiftCtrl;
  };
  // The rows Up to End, each in the column order none, Shift, Ctrl, Shift+Ctrl.
  const TRow moves[] = {
      {vk::Up, ecUp, ecSelUp, ecScrollUp, ecNone},
      {vk::Down, ecDown, ecSelDown, ecScrollDown, ecNone},
      {vk::Left, ecLeft, ecSelLeft, ecWordLeft, ecSelWordLeft},
      {vk::Right, ecRight, ecSelRight, ecWordRight, ecSelWordRight},
      {vk::Next, ecPageDown, ecSelPageDown, ecPageBottom, ecSelPageBottom},
      {vk::Prior, ecPageUp, ecSelPageUp, ecPageTop, ecSelPageTop},
      {vk::Home, ecLineStart, ecSelLineStart, ecEditorTop, ecSelEditorTop},
      {vk::End, ecLineEnd, ecSelLineEnd, ecEditorBottom, ecSelEditorBottom},
  };
  for (const TRow &r : moves) {
    AddKey(r.Plain, r.Key, none);
    AddKey(r.Shifted, r.Key, s);
    AddKey(r.Ctrl, r.Key, c);
    // Up and Down have no command in this column, so Shift+Ctrl with them stays unbound. The eight
    // rows therefore add 30 strokes.
    if (r.ShiftCtrl != ecNone)
      AddKey(r.ShiftCtrl, r.Key, sc);
  }
  AddKey(ecToggleMode, vk::Insert, none);
  AddKey(ecPaste, vk::Insert, s);
  AddKey(ecCopy, vk::Insert, c);
  AddKey(ecDeleteChar, vk::Delete, none);
  AddKey(ecCut, vk::Delete, s);
  AddKey(ecDeleteLastChar, vk::Back, none);
  // Lookups compare the shift state exactly, so Shift+Backspace needs a stroke of its own to act
  // like Backspace.
  AddKey(ecDeleteLastChar, vk::Back, s);
  AddKey(ecDeleteLastWord, vk::Back, c);
  AddKey(ecUndo, vk::Back, a);
  AddKey(ecRedo, vk::Back, sa);
  AddKey(ecLineBreak, vk::Return, none);
  AddKey(ecLineBreak, vk::Return, s);
  AddKey(ecTab, vk::Tab, none);
  AddKey(ecShiftTab, vk::Tab, s);
  AddKey(ecContextHelp, vk::F1, none);
  AddKey(ecSelectAll, 'A', c);
  AddKey(ecCopy, 'C', c);
  AddKey(ecPaste, 'V', c);
  AddKey(ecCut, 'X', c);
  AddKey(ecBlockIndent, 'I', sc);
  AddKey(ecBlockUnindent, 'U', sc);
  AddKey(ecLineBreak, 'M', c);
  AddKey(ecInsertLine, 'N', c);
  AddKey(ecDeleteWord, 'T', c);
  AddKey(ecDeleteLine, 'Y', c);
  AddKey(ecDeleteEOL, 'Y', sc);
  AddKey(ecUndo, 'Z', c);
  AddKey(ecRedo, 'Z', sc);
  // Relies on the marker commands being numbered in a row: digit 3 with Ctrl gives 301 + 3 = 304,
  // and with Shift+Ctrl in the next loop 351 + 3 = 354.
  for (int d = 0; d <= 9; ++d)
    AddKey(TSrcEditorCommand(ecGotoMarker0 + d), '0' + d, c);
  for (int d = 0; d <= 9; ++d)
    AddKey(TSrcEditorCommand(ecSetMarker0 + d), '0' + d, sc);
  // Ctrl+N and Ctrl+C are already bound above; the added Shift makes these separate pairs.
  AddKey(ecNormalSelect, 'N', sc);
  AddKey(ecColumnSelect, 'C', sc);
  AddKey(ecLineSelect, 'L', sc);
  AddKey(ecMatchBracket, 'B', sc);
}

// A key bound to another command appears in both results. If Ctrl+Y changes from ecDeleteLine to
// ecRedo, the new binding goes to added and the old one to removed.
void TSrcEditKeyStrokes::Difference(const TSrcEditKeyStrokes &table, const TSrcEditKeyStrokes &reference,
                                    TSrcEditKeyStrokes &added, TSrcEditKeyStrokes &removed) {
  // Both results are emptied before the comparison, so neither may be the same object as table or
  // reference.
  added.Clear();
  removed.Clear();
  for (const auto &item : table.FItems)
    if (!reference.HasBinding(*item))
      added.Add().Assign(*item);
  for (const auto &item : reference.FItems)
    if (!table.HasBinding(*item))
      removed.Add().Assign(*item);
}

// AddKey throws if a pair is still bound, and the strokes added before that remain. When a
// difference rebinds keys, call ApplyRemoved first to free them.
void TSrcEditKeyStrokes::ApplyAdded(const TSrcEditKeyStrokes &added) {
  for (const auto &item : added.FItems)
    AddKey(item->Command(), item->Key(), item->Shift(), item->Key2(), item->Shift2());
}

void TSrcEditKeyStrokes::ApplyRemoved(const TSrcEditKeyStrokes &removed) {
  for (const auto &item : removed.FItems) {
    const int i = FindShortcut2(item->ShortCutValue(), item->ShortCut2Value());
    // The command must match as well, so a key that now serves another command keeps its binding.
    if (i >= 0 && FItems[size_t(i)]->Command() == item->Command())
      Delete(i);
  }
}

// ---------------------------------------------------------------------------

void TSrcEditKbdHandler::AddKeyDownHandler(const void *id, TKeyDownHandler handler) {
  FKeyDown.emplace_back(id, std::move(handler));
}

void TSrcEditKbdHandler::RemoveKeyDownHandler(const void *id) {
  // Searches from the newest end and removes one entry per call, so an id added twice has to be
  // removed twice.
  for (auto it = FKeyDown.rbegin(); it != FKeyDown.rend(); ++it)
    if (it->first == id) {
      // The base of a reverse iterator points one element further on, so it is advanced first to
      // reach the found entry. The return is needed because erasing invalidates the loop's
      // iterator.
      FKeyDown.erase(std::next(it).base());
      return;
    }
}

void TSrcEditKbdHandler::AddKeyPressHandler(const void *id, TKeyPressHandler handler) {
  FKeyPress.emplace_back(id, std::move(handler));
}

void TSrcEditKbdHandler::RemoveKeyPressHandler(const void *id) {
  for (auto it = FKeyPress.rbegin(); it != FKeyPress.rend(); ++it)
    if (it->first == id) {
      FKeyPress.erase(std::next(it).base());
      return;
    }
}

void TSrcEditKbdHandler::ExecuteKeyDown(void *sender, int &key, TShiftState shift) {
  // A call made from within a running handler does nothing and leaves the key as it is.
  if (FInKeyDown)
    return;
  FInKeyDown = true;
  // A copy: a handler may remove itself (a pop-up closing on its key).
  const auto handlers = FKeyDown;
  try {
    // The key is passed by reference: a handler consumes it by setting it to 0, which keeps it
    // from the older handlers.
    for (auto it = handlers.rbegin(); it != handlers.rend() && key != 0; ++it)
      it->second(sender, key, shift);
  } catch (...) {
    // The flag must be reset here too, or one exception would block all later key-down handling.
    FInKeyDown = false;
    throw;
  }
  FInKeyDown = false;
}

void TSrcEditKbdHandler::ExecuteKeyPress(void *sender, QChar &key) {
  // This flag is separate from the key-down one, so a key press can be handled while a key-down
  // handler is running.
  if (FInKeyPress)
    return;
  FInKeyPress = true;
  // The copy keeps the iterators valid when a handler adds or removes entries during the walk.
  const auto handlers = FKeyPress;
  try {
    // A null character marks the key as consumed, as 0 does for key-down.
    for (auto it = handlers.rbegin(); it != handlers.rend() && !key.isNull(); ++it)
      it->second(sender, key);
  } catch (...) {
    FInKeyPress = false;
    throw;
  }
  FInKeyPress = false;
}
