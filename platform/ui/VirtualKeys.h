// Qt keys <-> Windows virtual-key codes, and the shortcut numbers stored files use.
#pragma once

#include <Qt>
#include <QKeySequence>

#include <cstdint>

class QKeyEvent;

// Keys held with another key: the bits the keystroke tables and handlers pass.
using TShiftState = uint8_t;
constexpr TShiftState ssShift = 1;
constexpr TShiftState ssAlt = 2;
constexpr TShiftState ssCtrl = 4;

// A shortcut number: virtual key + $2000 Shift + $4000 Ctrl + $8000 Alt, as
// shortcuts.dat and the keystroke tables store it (32776 is Alt+Backspace).
using TShortCut = uint16_t;
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;

namespace vk {
constexpr int Back = 0x08, Tab = 0x09, Return = 0x0D, Shift = 0x10, Control = 0x11, Menu = 0x12,
              Pause = 0x13, Capital = 0x14, Escape = 0x1B, Space = 0x20, Prior = 0x21, Next = 0x22,
              End = 0x23, Home = 0x24, Left = 0x25, Up = 0x26, Right = 0x27, Down = 0x28,
              Snapshot = 0x2C, Insert = 0x2D, Delete = 0x2E, Help = 0x2F, LWin = 0x5B, Apps = 0x5D,
              Numpad0 = 0x60, Multiply = 0x6A, Add = 0x6B, Subtract = 0x6D, Decimal = 0x6E,
              Divide = 0x6F, F1 = 0x70, F24 = 0x87, NumLock = 0x90, Scroll = 0x91, Oem1 = 0xBA,
              OemPlus = 0xBB, OemComma = 0xBC, OemMinus = 0xBD, OemPeriod = 0xBE, Oem2 = 0xBF,
              Oem3 = 0xC0, Oem4 = 0xDB, Oem5 = 0xDC, Oem6 = 0xDD, Oem7 = 0xDE, Oem102 = 0xE2;
}  // namespace vk

// The virtual key of a key press. Under X11, Shift with a digit-row key
// arrives as the symbol it types ("!" for Shift+1 on a US layout, "§" for
// Shift+3 on a German one); the key's X11 key code (10 to 19 for 1 to 0)
// gives the digit back whatever the layout.
int VirtualKeyFromKeyEvent(const QKeyEvent &event);
// The virtual key of a Qt key (with KeypadModifier the number-pad keys), 0 for none.
// Letters and digits are their upper-case ASCII codes.
int VirtualKeyFromQtKey(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// The Qt key of a virtual key, 0 for none (number-pad keys give the plain key).
int QtKeyFromVirtualKey(int virtualKey);

TShiftState ShiftStateFromQt(Qt::KeyboardModifiers modifiers);
Qt::KeyboardModifiers QtModifiersFromShiftState(TShiftState shift);

TShortCut ShortCut(int virtualKey, TShiftState shift);
void ShortCutToKey(TShortCut shortCut, int &virtualKey, TShiftState &shift);
// The shortcut of a key press, 0 for keys without a virtual key.
TShortCut ShortCutFromQt(int qtKey, Qt::KeyboardModifiers modifiers);
// For menus and actions: the same key as a Qt key sequence (empty for 0).
QKeySequence KeySequenceFromShortCut(TShortCut shortCut);
