// BlurBitmap: the image viewer's "Verwischen", a separable triangular blur.
#pragma once

#include <QImage>
#include <vector>

// The normalised weights w[-n .. n] (stored from index 0) for a radius
// already limited to 1 .. 99.
std::vector<float> BuildBlurKernel(float radius);
// Blurs in place with clamped edges; the picture becomes Format_RGB32.
// A radius of 0 or less counts as 1, one above 99 as 99.
void BlurBitmap(QImage &bitmap, float radius);
