// Benchmark: the image viewer's filters on a 12-megapixel picture, in megapixels per second.
#include "tools/uImageBlur.h"
#include "tools/uImageContrast.h"
#include "tools/uImageLight.h"
#include "tools/uImageOther.h"

#include <QImage>
#include <benchmark/benchmark.h>
#include <functional>

namespace {

// 4000 × 3000 pixels of varied colour, made once.
const QImage &Picture() {
  static const QImage picture = [] {
    QImage image(4000, 3000, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
      auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
      // Pixel x = 300, y = 2, for example, gets red 2102 % 256 = 54, green 302 % 256 = 46 and blue
      // 600 % 256 = 88.
      for (int x = 0; x < image.width(); ++x)
        line[x] = qRgb((x * 7 + y) % 256, (x ^ y) % 256, (x * y) % 256);
    }
    return image;
  }();
  return picture;
}

void RunFilter(benchmark::State &state, const std::function<void(QImage &)> &filter) {
  for (auto _ : state) {
    state.PauseTiming();
    // The filters change the image in place, so each iteration needs a fresh deep copy of the
    // shared picture; it is made while the timing is paused.
    QImage image = Picture().copy();
    state.ResumeTiming();
    filter(image);
    benchmark::DoNotOptimize(image.constBits());
  }
  // The picture has 12 megapixels; 10 iterations in 2 s give 120 / 2 = 60 MP/s. kIsRate only
  // divides by the time, so the iterations are multiplied in here.
  const double megapixels = Picture().width() * double(Picture().height()) / 1e6;
  state.counters["MP/s"] = benchmark::Counter(megapixels * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Blur(benchmark::State &state) {
  const float radius = float(state.range(0));
  RunFilter(state, [radius](QImage &image) { BlurBitmap(image, radius); });
}
// Radius 1, 10 and 20: the time grows with the radius in a straight line.
BENCHMARK(BM_Blur)->Arg(1)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);

void BM_Soften(benchmark::State &state) {
  RunFilter(state, [](QImage &image) { SoftenBitmap(image); });
}
BENCHMARK(BM_Soften)->Unit(benchmark::kMillisecond);

void BM_Brightness(benchmark::State &state) {
  // The same image is passed for both image parameters, so the filter reads and writes one buffer.
  RunFilter(state, [](QImage &image) { ChangeBrightness(image, image, 120); });
}
BENCHMARK(BM_Brightness)->Unit(benchmark::kMillisecond);

void BM_Contrast(benchmark::State &state) {
  RunFilter(state, [](QImage &image) { ChangeContrast(image, 50); });
}
BENCHMARK(BM_Contrast)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
