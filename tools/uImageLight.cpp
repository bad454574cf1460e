// ChangeBrightness through a table of the 256 byte values.
#include "tools/uImageLight.h"

#include <algorithm>
#include <cstdlib>

// Looks each channel up in a table, so clamping is worked out once per byte value: Value 20 turns
// 250 into 255, -20 turns 10 into 0.
void ChangeBrightness(QImage &Dest, const QImage &Source, int Value) {
  uchar table[256];
  for (int i = 0; i < 256; ++i)
    table[i] = uchar(Value < 1 ? std::max(0, i - std::abs(Value)) : std::min(255, i + Value));
  // Keeps the unshifted pixels readable when Dest is Source, since scanLine detaches Dest.
  const QImage source = Source.convertToFormat(QImage::Format_RGB32);
  if (&Dest != &Source || Dest.format() != QImage::Format_RGB32)
    Dest = source;
  for (int y = 0; y < Dest.height(); ++y) {
    const uchar *from = source.constScanLine(y);
    uchar *to = Dest.scanLine(y);
    for (int x = 0; x < Dest.width(); ++x)
      for (int c = 0; c < 3; ++c)
        to[x * 4 + c] = table[from[x * 4 + c]];
  }
}
