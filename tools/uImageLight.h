// ChangeBrightness: the image viewer's "Helligkeit ändern".
#pragma once

#include <QImage>

// Dest := Source with every colour channel shifted by Value and clamped to
// 0 .. 255; Dest may be Source. Dest takes Source's size as Format_RGB32.
void ChangeBrightness(QImage &Dest, const QImage &Source, int Value);
