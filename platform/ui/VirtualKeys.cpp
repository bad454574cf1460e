// Qt keys <-> Windows virtual-key codes, and the shortcut numbers stored files use.
#include "platform/ui/VirtualKeys.h"

#include <QKeyEvent>

namespace {

// Translates between three key encodings: a Qt key with modifiers, a Windows virtual key with
// TShiftState bits, and the packed 16-bit shortcut number. ShortCutFromQt goes one way and
// KeySequenceFromShortCut the other, both built from the smaller conversions here, which keep no
// state. A key of 0 means "no counterpart" and is passed along to the end of either chain. The way
// there and back can change a key: several Qt keys share one virtual key, and number-pad keys come
// back as plain ones.
struct TKeyPair {
  int Qt;
  int Vk;
};

// One row per Qt key. Where several Qt keys share a virtual key (the two symbols of
// one key cap), the first row is the one a virtual key turns back into. The
// punctuation keys follow the US layout; the German letters sit where a German
// keyboard puts them.
constexpr TKeyPair kKeys[] = {
    {Qt::Key_Backspace, vk::Back},      {Qt::Key_Tab, vk::Tab},
    {Qt::Key_Backtab, vk::Tab},         {Qt::Key_Return, vk::Return},
    {Qt::Key_Enter, vk::Return},        {Qt::Key_Shift, vk::Shift},
    {Qt::Key_Control, vk::Control},     {Qt::Key_Alt, vk::Menu},
    {Qt::Key_Pause, vk::Pause},         {Qt::Key_CapsLock, vk::Capital},
    {Qt::Key_Escape, vk::Escape},       {Qt::Key_Space, vk::Space},
    {Qt::Key_PageUp, vk::Prior},        {Qt::Key_PageDown, vk::Next},
    {Qt::Key_End, vk::End},             {Qt::Key_Home, vk::Home},
    {Qt::Key_Left, vk::Left},           {Qt::Key_Up, vk::Up},
    {Qt::Key_Right, vk::Right},         {Qt::Key_Down, vk::Down},
    {Qt::Key_Print, vk::Snapshot},      {Qt::Key_Insert, vk::Insert},
    {Qt::Key_Delete, vk::Delete},       {Qt::Key_Help, vk::Help},
    {Qt::Key_Meta, vk::LWin},           {Qt::Key_Menu, vk::Apps},
    {Qt::Key_NumLock, vk::NumLock},     {Qt::Key_ScrollLock, vk::Scroll},
    {Qt::Key_Semicolon, vk::Oem1},      {Qt::Key_Colon, vk::Oem1},
    {Qt::Key_Udiaeresis, vk::Oem1},     {Qt::Key_Equal, vk::OemPlus},
    {Qt::Key_Plus, vk::OemPlus},        {Qt::Key_Comma, vk::OemComma},
    {Qt::Key_Minus, vk::OemMinus},      {Qt::Key_Underscore, vk::OemMinus},
    {Qt::Key_Period, vk::OemPeriod},    {Qt::Key_Greater, vk::OemPeriod},
    {Qt::Key_Slash, vk::Oem2},          {Qt::Key_Question, vk::Oem2},
    {Qt::Key_NumberSign, vk::Oem2},     {Qt::Key_QuoteLeft, vk::Oem3},
    {Qt::Key_AsciiTilde, vk::Oem3},     {Qt::Key_Odiaeresis, vk::Oem3},
    {Qt::Key_BracketLeft, vk::Oem4},    {Qt::Key_BraceLeft, vk::Oem4},
    {Qt::Key_ssharp, vk::Oem4},         {Qt::Key_Backslash, vk::Oem5},
    {Qt::Key_Bar, vk::Oem5},            {Qt::Key_AsciiCircum, vk::Oem5},
    {Qt::Key_BracketRight, vk::Oem6},   {Qt::Key_BraceRight, vk::Oem6},
    {Qt::Key_Apostrophe, vk::Oem7},     {Qt::Key_QuoteDbl, vk::Oem7},
    {Qt::Key_Adiaeresis, vk::Oem7},     {Qt::Key_Less, vk::Oem102},
    {Qt::Key_Asterisk, vk::Multiply},
};

}  // namespace

int VirtualKeyFromQtKey(int qtKey, Qt::KeyboardModifiers modifiers) {
  // The number pad comes first because its keys carry the same Qt codes as the main block; only
  // KeypadModifier tells them apart. Pad 7 gives 0x60 + 7 = 0x67, while the digit row's 7 gives
  // 0x37. Pad keys not listed here, such as Enter, fall through to the table.
  if (modifiers & Qt::KeypadModifier) {
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
      return vk::Numpad0 + (qtKey - Qt::Key_0);
    switch (qtKey) {
    case Qt::Key_Asterisk: return vk::Multiply;
    case Qt::Key_Plus: return vk::Add;
    case Qt::Key_Minus: return vk::Subtract;
    // The pad's decimal key types a point or a comma depending on the layout; both are the same
    // virtual key.
    case Qt::Key_Period:
    case Qt::Key_Comma: return vk::Decimal;
    case Qt::Key_Slash: return vk::Divide;
    default: break;
    }
  }
  if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
    return qtKey; // Qt uses the ASCII codes here, as the virtual keys do
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
    return vk::F1 + (qtKey - Qt::Key_F1);
  for (const TKeyPair &k : kKeys)
    if (k.Qt == qtKey)
      return k.Vk;
  return 0;
}

int VirtualKeyFromKeyEvent(const QKeyEvent &event) {
  const int key = event.key();
  const Qt::KeyboardModifiers modifiers = event.modifiers();
  const bool letterOrDigit = (key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z);
  const quint32 code = event.nativeScanCode();
  // Key code 12 gives '1' + 2 = '3'; code 19 needs its own case because 0 stands after 9 on the
  // keyboard but before 1 in ASCII. A key that already arrives as a letter or digit is taken at
  // its word, whatever its position.
  if ((modifiers & Qt::ShiftModifier) && !(modifiers & Qt::KeypadModifier) && !letterOrDigit && code >= 10 &&
      code <= 19)
    return code == 19 ? '0' : int('1' + (code - 10));
  return VirtualKeyFromQtKey(key, modifiers);
}

int QtKeyFromVirtualKey(int virtualKey) {
  if ((virtualKey >= '0' && virtualKey <= '9') || (virtualKey >= 'A' && virtualKey <= 'Z'))
    return virtualKey;
  if (virtualKey >= vk::Numpad0 && virtualKey <= vk::Numpad0 + 9)
    return Qt::Key_0 + (virtualKey - vk::Numpad0);
  if (virtualKey >= vk::F1 && virtualKey <= vk::F24)
    return Qt::Key_F1 + (virtualKey - vk::F1);
  // Multiply needs no case, as its table row already gives the asterisk. The pad origin is lost:
  // Add becomes Key_Plus, which without KeypadModifier converts to OemPlus, not back to Add.
  switch (virtualKey) {
  case vk::Add: return Qt::Key_Plus;
  case vk::Subtract: return Qt::Key_Minus;
  case vk::Decimal: return Qt::Key_Period;
  case vk::Divide: return Qt::Key_Slash;
  default: break;
  }
  // The first match wins, so the row order in kKeys matters: Tab gives Key_Tab rather than
  // Key_Backtab, and Oem1 the semicolon.
  for (const TKeyPair &k : kKeys)
    if (k.Vk == virtualKey)
      return k.Qt;
  return 0;
}

// Modifiers other than these three, such as Meta and Keypad, are dropped.
TShiftState ShiftStateFromQt(Qt::KeyboardModifiers modifiers) {
  TShiftState s = 0;
  if (modifiers & Qt::ShiftModifier)
    s |= ssShift;
  if (modifiers & Qt::ControlModifier)
    s |= ssCtrl;
  if (modifiers & Qt::AltModifier)
    s |= ssAlt;
  return s;
}

Qt::KeyboardModifiers QtModifiersFromShiftState(TShiftState shift) {
  Qt::KeyboardModifiers m;
  if (shift & ssShift)
    m |= Qt::ShiftModifier;
  if (shift & ssCtrl)
    m |= Qt::ControlModifier;
  if (shift & ssAlt)
    m |= Qt::AltModifier;
  return m;
}

TShortCut ShortCut(int virtualKey, TShiftState shift) {
  // The mask keeps a key from spilling into the flag bits. Ctrl+S is 0x53 + 0x4000 = 0x4053. The
  // flags are mapped one by one because Ctrl and Alt stand in opposite order in the two encodings,
  // so a plain bit shift would swap them.
  TShortCut sc = TShortCut(virtualKey & 0xFF);
  if (shift & ssShift)
    sc |= scShift;
  if (shift & ssCtrl)
    sc |= scCtrl;
  if (shift & ssAlt)
    sc |= scAlt;
  return sc;
}

void ShortCutToKey(TShortCut shortCut, int &virtualKey, TShiftState &shift) {
  virtualKey = shortCut & 0xFF;
  shift = 0;
  if (shortCut & scShift)
    shift |= ssShift;
  if (shortCut & scCtrl)
    shift |= ssCtrl;
  if (shortCut & scAlt)
    shift |= ssAlt;
}

TShortCut ShortCutFromQt(int qtKey, Qt::KeyboardModifiers modifiers) {
  const int key = VirtualKeyFromQtKey(qtKey, modifiers);
  // Without a virtual key the modifiers are dropped too, so the result is 0 rather than a number
  // made of flags alone.
  return key ? ShortCut(key, ShiftStateFromQt(modifiers)) : 0;
}

QKeySequence KeySequenceFromShortCut(TShortCut shortCut) {
  int key = 0;
  TShiftState shift = 0;
  ShortCutToKey(shortCut, key, shift);
  const int qtKey = QtKeyFromVirtualKey(key);
  // Covers the shortcut 0 as well, since no table row has virtual key 0.
  if (!qtKey)
    return QKeySequence();
  return QKeySequence(QKeyCombination(QtModifiersFromShiftState(shift), Qt::Key(qtKey)));
}
