// SoftenBitmap: averages each byte with its four neighbours while it writes.
#include "tools/uImageOther.h"

void SoftenBitmap(QImage &bitmap) {
  if (bitmap.format() != QImage::Format_RGB32)
    bitmap = bitmap.convertToFormat(QImage::Format_RGB32);
  const int width = bitmap.width(), height = bitmap.height();
  if (width < 2)
    return;
  const int bytes = width * 4;
  // The left neighbour and the row above already hold new values, the right
  // neighbour and the row below old ones: the picture changes while it is read.
  for (int y = 0; y < height; ++y) {
    uchar *line = bitmap.scanLine(y);
    const uchar *up = y > 0 ? bitmap.constScanLine(y - 1) : line;
    const uchar *down = y < height - 1 ? bitmap.constScanLine(y + 1) : line;
    for (int k = 0; k < bytes; ++k) {
      const int s = line[k];
      int total;
      if (k < 4)
        total = 2 * s + line[k + 4];
      else if (k >= bytes - 4)
        total = line[k - 4] + 2 * s;
      else
        total = s + line[k - 4] + line[k + 4];
      line[k] = uchar((total + up[k] + down[k]) / 5);
    }
  }
}
