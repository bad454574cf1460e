// ChangeContrast through a table of the 256 byte values.
#include "tools/uImageContrast.h"

#include <algorithm>
#include <cmath>

void ChangeContrast(QImage &Bitmap, int Value) {
  if (Bitmap.format() != QImage::Format_RGB32)
    Bitmap = Bitmap.convertToFormat(QImage::Format_RGB32);
  // Single precision, as the factor is held; the file is built without fused
  // multiply-add so the table is the same everywhere.
  const float factor = float(Value) / 100.0f + 1.0f;
  uchar table[256];
  for (int i = 0; i < 256; ++i)
    table[i] = uchar(std::clamp(int(std::nearbyint(float(i - 128) * factor)) + 128, 0, 255));
  for (int y = 0; y < Bitmap.height(); ++y) {
    uchar *line = Bitmap.scanLine(y);
    for (int x = 0; x < Bitmap.width(); ++x)
      for (int c = 0; c < 3; ++c)
        line[x * 4 + c] = table[line[x * 4 + c]];
  }
}
