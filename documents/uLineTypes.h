// Per-line marker colours kept in the object slot of a line of the line buffer.
#pragma once

#include "editor/SrcEditTextBuffer.h"
#include "platform/ui/ColorCodec.h"

#include <cstdint>

// The four marker colours, pink, green, blue and yellow, as the line-colour menu names them.
inline constexpr TColor kLineMarkColors[4] = {0x00F3BDFD, 0x00BEFCC5, 0x00FDD6BD, 0x0093F7F4};

// The data of one line: Reserved (always 0 so far) and Color (0 none, 1 to 4 the
// four marker colours). It travels by value in the line's object slot, which is
// empty exactly while both bytes are 0: the buffer owns nothing it holds, so a
// heap object would be lost with every deleted line.
struct TLineType {
  uint8_t Reserved = 0;
  uint8_t Color = 0;

  static TLineType FromObject(const void *object);
  void *ToObject() const;
};

// Line counted from 0; a line outside the buffer is left alone. Colour 0 (with
// Reserved 0) empties the line's object slot.
void SetLineColor(TSrcEditStringList &lines, int line, uint8_t color);
// 0 for a line without colour and for a line outside the buffer.
uint8_t GetLineColor(const TSrcEditStringList &lines, int line);
