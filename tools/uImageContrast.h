// ChangeContrast: the image viewer's "Kontrast ändern".
#pragma once

#include <QImage>

// Stretches (Value > 0) or flattens (Value < 0) every colour channel around
// 128; Value -100 .. 100. The picture becomes Format_RGB32.
void ChangeContrast(QImage &Bitmap, int Value);
