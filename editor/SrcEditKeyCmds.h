// Editor commands, their names, the keystroke table and the key-handler chains.
#pragma once

#include "platform/ui/VirtualKeys.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

using TSrcEditorCommand = uint16_t;

constexpr TSrcEditorCommand ecNone = 0;
constexpr TSrcEditorCommand ecLeft = 1, ecRight = 2, ecUp = 3, ecDown = 4, ecWordLeft = 5, ecWordRight = 6,
                            ecLineStart = 7, ecLineEnd = 8, ecPageUp = 9, ecPageDown = 10, ecPageLeft = 11,
                            ecPageRight = 12, ecPageTop = 13, ecPageBottom = 14, ecEditorTop = 15,
                            ecEditorBottom = 16, ecGotoXY = 17;
constexpr TSrcEditorCommand ecSelection = 100; // a move + 100 extends the selection
constexpr TSrcEditorCommand ecSelLeft = 101, ecSelRight = 102, ecSelUp = 103, ecSelDown = 104,
                            ecSelWordLeft = 105, ecSelWordRight = 106, ecSelLineStart = 107, ecSelLineEnd = 108,
                            ecSelPageUp = 109, ecSelPageDown = 110, ecSelPageLeft = 111, ecSelPageRight = 112,
                            ecSelPageTop = 113, ecSelPageBottom = 114, ecSelEditorTop = 115,
                            ecSelEditorBottom = 116, ecSelGotoXY = 117;
constexpr TSrcEditorCommand ecSelWord = 198, ecSelectAll = 199, ecCopy = 201;
constexpr TSrcEditorCommand ecScrollUp = 211, ecScrollDown = 212, ecScrollLeft = 213, ecScrollRight = 214;
constexpr TSrcEditorCommand ecInsertMode = 221, ecOverwriteMode = 222, ecToggleMode = 223;
constexpr TSrcEditorCommand ecNormalSelect = 231, ecColumnSelect = 232, ecLineSelect = 233;
constexpr TSrcEditorCommand ecMatchBracket = 250, ecCommentBlock = 251;
constexpr TSrcEditorCommand ecGotoMarker0 = 301, ecGotoMarker9 = 310, ecSetMarker0 = 351, ecSetMarker9 = 360;
constexpr TSrcEditorCommand ecGotFocus = 480, ecLostFocus = 481;
constexpr TSrcEditorCommand ecContextHelp = 490;
constexpr TSrcEditorCommand ecDeleteLastChar = 501, ecDeleteChar = 502, ecDeleteWord = 503,
                            ecDeleteLastWord = 504, ecDeleteBOL = 505, ecDeleteEOL = 506, ecDeleteLine = 507,
                            ecClearAll = 508, ecLineBreak = 509, ecInsertLine = 510, ecChar = 511;
constexpr TSrcEditorCommand ecImeStr = 550;
constexpr TSrcEditorCommand ecUndo = 601, ecRedo = 602, ecCut = 603, ecPaste = 604;
constexpr TSrcEditorCommand ecBlockIndent = 610, ecBlockUnindent = 611, ecTab = 612, ecShiftTab = 613;
constexpr TSrcEditorCommand ecUpperCase = 620, ecLowerCase = 621, ecToggleCase = 622, ecTitleCase = 623;
constexpr TSrcEditorCommand ecUpperCaseBlock = 625, ecLowerCaseBlock = 626, ecToggleCaseBlock = 627;
constexpr TSrcEditorCommand ecString = 630, ecAutoCompletion = 650, ecUserFirst = 1001;

struct TSrcEditorCommandName {
  TSrcEditorCommand Command;
  const char *Name;
};
// The 101 named commands, in the order forms and the shortcut editor list them.
const std::vector<TSrcEditorCommandName> &EditorCommandNames();
// The name of a command; a number without a name gives its decimal text.
QString EditorCommandToIdent(TSrcEditorCommand command);
// False for a name that is neither a command name nor a decimal number.
bool IdentToEditorCommand(const QString &ident, TSrcEditorCommand &command);

// A binding that would duplicate another of the same table.
class ESrcKeyError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class TSrcEditKeyStrokes;

// One binding: a shortcut, or a chord of two, to a command.
class TSrcEditKeyStroke {
public:
  explicit TSrcEditKeyStroke(TSrcEditKeyStrokes *collection = nullptr) : FCollection(collection) {}

  TSrcEditorCommand Command() const { return FCommand; }
  void SetCommand(TSrcEditorCommand value) { FCommand = value; }
  TShortCut ShortCutValue() const { return ShortCut(FKey, FShift); }
  TShortCut ShortCut2Value() const { return ShortCut(FKey2, FShift2); }
  // Both raise ESrcKeyError "Shortcut already exists" when another binding of the
  // table has the resulting pair.
  void SetShortCut(TShortCut value);
  void SetShortCut2(TShortCut value);
  int Key() const { return FKey; }
  TShiftState Shift() const { return FShift; }
  int Key2() const { return FKey2; }
  TShiftState Shift2() const { return FShift2; }
  void Assign(const TSrcEditKeyStroke &source);

private:
  friend class TSrcEditKeyStrokes;
  TSrcEditKeyStrokes *FCollection;
  TSrcEditorCommand FCommand = ecNone;
  int FKey = 0;
  TShiftState FShift = 0;
  int FKey2 = 0;
  TShiftState FShift2 = 0;
};

// The keystroke table of one editor. Lookups take the first match in table order.
class TSrcEditKeyStrokes {
public:
  explicit TSrcEditKeyStrokes(void *owner = nullptr) : FOwner(owner) {}
  TSrcEditKeyStrokes(const TSrcEditKeyStrokes &) = delete;
  TSrcEditKeyStrokes &operator=(const TSrcEditKeyStrokes &) = delete;

  void *GetOwner() const { return FOwner; }
  int Count() const { return int(FItems.size()); }
  TSrcEditKeyStroke &Items(int index) { return *FItems.at(size_t(index)); }
  const TSrcEditKeyStroke &Items(int index) const { return *FItems.at(size_t(index)); }
  TSrcEditKeyStroke &Add();
  TSrcEditKeyStroke &AddKey(TSrcEditorCommand command, int key, TShiftState shift, int key2 = 0,
                            TShiftState shift2 = 0);
  void Delete(int index);
  void Clear();
  void Assign(const TSrcEditKeyStrokes &source);
  int FindKeycode(int key, TShiftState shift) const;
  int FindKeycode2(int key1, TShiftState shift1, int key2, TShiftState shift2) const;
  int FindShortcut2(TShortCut shortCut, TShortCut shortCut2) const;
  int FindCommand(TSrcEditorCommand command) const;
  void ResetDefaults();

  // How a form stores its table: the bindings it adds to and removes from a
  // reference table (a binding is its pair of shortcuts with its command).
  static void Difference(const TSrcEditKeyStrokes &table, const TSrcEditKeyStrokes &reference,
                         TSrcEditKeyStrokes &added, TSrcEditKeyStrokes &removed);
  void ApplyAdded(const TSrcEditKeyStrokes &added);
  void ApplyRemoved(const TSrcEditKeyStrokes &removed);

private:
  friend class TSrcEditKeyStroke;
  bool HasPair(const TSrcEditKeyStroke *except, TShortCut sc1, TShortCut sc2) const;
  bool HasBinding(const TSrcEditKeyStroke &item) const;

  void *FOwner;
  std::vector<std::unique_ptr<TSrcEditKeyStroke>> FItems;
};

// The key chains through which pop-ups see keys before the editor does.
class TSrcEditKbdHandler {
public:
  using TKeyDownHandler = std::function<void(void *sender, int &key, TShiftState shift)>;
  using TKeyPressHandler = std::function<void(void *sender, QChar &key)>;

  // `id` names the handler for its removal (the object that added it).
  void AddKeyDownHandler(const void *id, TKeyDownHandler handler);
  void RemoveKeyDownHandler(const void *id);
  void AddKeyPressHandler(const void *id, TKeyPressHandler handler);
  void RemoveKeyPressHandler(const void *id);
  // Newest handler first; a handler that zeroes the key consumes it. A chain called
  // again while it runs returns at once.
  void ExecuteKeyDown(void *sender, int &key, TShiftState shift);
  void ExecuteKeyPress(void *sender, QChar &key);

private:
  std::vector<std::pair<const void *, TKeyDownHandler>> FKeyDown;
  std::vector<std::pair<const void *, TKeyPressHandler>> FKeyPress;
  bool FInKeyDown = false;
  bool FInKeyPress = false;
};
