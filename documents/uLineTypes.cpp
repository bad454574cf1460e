// Per-line marker colours kept in the object slot of a line of the line buffer.
#include "documents/uLineTypes.h"

#include <cstdint>

// Packs a line's two bytes into a pointer-sized number and back, Reserved in bits 8 to 15 and
// Color in bits 0 to 7, so that the line's object slot holds the data itself and nothing is
// allocated.
TLineType TLineType::FromObject(const void *object) {
  const auto bits = reinterpret_cast<uintptr_t>(object);
  TLineType type;
  type.Reserved = uint8_t(bits >> 8);
  type.Color = uint8_t(bits);
  return type;
}

void *TLineType::ToObject() const {
  return reinterpret_cast<void *>((uintptr_t(Reserved) << 8) | uintptr_t(Color));
}

void SetLineColor(TSrcEditStringList &lines, int line, uint8_t color) {
  if (line < 0 || line >= lines.Count())
    return;
  // The old slot is read first so that Reserved survives a change of colour.
  TLineType type = TLineType::FromObject(lines.GetObject(line));
  type.Color = color;
  lines.PutObject(line, type.ToObject());
}

uint8_t GetLineColor(const TSrcEditStringList &lines, int line) {
  if (line < 0 || line >= lines.Count())
    return 0;
  return TLineType::FromObject(lines.GetObject(line)).Color;
}
