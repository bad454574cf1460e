// SoftenBitmap: the image viewer's "Weichzeichnen", a five-point average.
#pragma once

#include <QImage>

// Softens in place, top to bottom and left to right, each of the four bytes
// of a pixel on its own; the picture becomes Format_RGB32. A picture one
// pixel wide has no left and right neighbours and stays as it is.
void SoftenBitmap(QImage &bitmap);
