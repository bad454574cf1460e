// BlurBitmap: kernel, horizontal pass into a float buffer, vertical pass back into the bytes.
#include "tools/uImageBlur.h"

#include <algorithm>
#include <cmath>

// Every sum here is single precision and in a fixed order, and the file is
// built without fused multiply-add, so each byte comes out the same everywhere.

std::vector<float> BuildBlurKernel(float radius) {
  const float t = radius + 1.0f;
  int n = int(std::trunc(t));
  if (float(n) == t)
    --n;
  std::vector<float> weights(2 * n + 1);
  float sum = 0.0f;
  for (int i = -n; i <= n; ++i) {
    weights[i + n] = t - float(std::abs(i));
    sum = sum + weights[i + n];
  }
  for (float &w : weights)
    w = w / sum;
  return weights;
}

void BlurBitmap(QImage &bitmap, float radius) {
  if (bitmap.format() != QImage::Format_RGB32)
    bitmap = bitmap.convertToFormat(QImage::Format_RGB32);
  if (bitmap.isNull())
    return;
  if (radius <= 0.0f)
    radius = 1.0f;
  else if (radius > 99.0f)
    radius = 99.0f;
  const std::vector<float> weights = BuildBlurKernel(radius);
  const int n = int(weights.size() / 2);
  const int width = bitmap.width(), height = bitmap.height();
  // Three channels per pixel, blue, green, red as the bytes lie.
  std::vector<float> buffer(size_t(width) * size_t(height) * 3);
  std::vector<float> row(size_t(width) * 3);
  for (int y = 0; y < height; ++y) {
    const uchar *line = bitmap.constScanLine(y);
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < 3; ++c)
        row[size_t(x) * 3 + c] = float(line[x * 4 + c]);
    float *out = buffer.data() + size_t(y) * size_t(width) * 3;
    for (int x = 0; x < width; ++x) {
      float sum0 = 0.0f, sum1 = 0.0f, sum2 = 0.0f;
      for (int i = -n; i <= n; ++i) {
        const size_t from = size_t(std::clamp(x + i, 0, width - 1)) * 3;
        const float w = weights[i + n];
        sum0 = sum0 + w * row[from];
        sum1 = sum1 + w * row[from + 1];
        sum2 = sum2 + w * row[from + 2];
      }
      out[size_t(x) * 3] = sum0;
      out[size_t(x) * 3 + 1] = sum1;
      out[size_t(x) * 3 + 2] = sum2;
    }
  }
  const size_t stride = size_t(width) * 3;
  std::vector<float> sums(stride);
  for (int y = 0; y < height; ++y) {
    std::fill(sums.begin(), sums.end(), 0.0f);
    for (int i = -n; i <= n; ++i) {
      const float *source = buffer.data() + size_t(std::clamp(y + i, 0, height - 1)) * stride;
      const float w = weights[i + n];
      for (size_t k = 0; k < stride; ++k)
        sums[k] = sums[k] + w * source[k];
    }
    uchar *line = bitmap.scanLine(y);
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < 3; ++c)
        line[x * 4 + c] = uchar(std::clamp(std::nearbyint(sums[size_t(x) * 3 + c]), 0.0f, 255.0f));
  }
}
