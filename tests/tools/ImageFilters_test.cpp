// Tests of the image filters on tiny pictures worked out by hand.
#include "tools/uImageBlur.h"
#include "tools/uImageContrast.h"
#include "tools/uImageLight.h"
#include "tools/uImageOther.h"

#include <QtTest>
#include <functional>

using TRow = QList<QRgb>;
using TFilter = std::function<void(QImage &)>;
// Qt Test carries data columns in a QVariant, and a std::function has to be declared as a metatype
// for that. TRow needs no such line, since Qt registers a QList of a known type by itself.
Q_DECLARE_METATYPE(TFilter)

class ImageFiltersTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // Qt Test pairs each slot with the `_data` slot of the same name: the `_data` slot runs first
  // and the test then runs once per row.
  void kernelSize_data();
  void kernelSize();
  void filterResult_data();
  void filterResult();
  void uniformPictureStaysAsItIs_data();
  void uniformPictureStaysAsItIs();
  void brightnessIntoAnotherPicture();
};

namespace {

// A picture from rows of pixels, or one row when `width` is the row's length.
QImage Picture(const TRow &pixels, int width) {
  // The height is the pixel count divided by `width`, so the count must be a multiple of it: 4
  // pixels at width 2 give 2 x 2.
  QImage image(width, int(pixels.size()) / width, QImage::Format_RGB32);
  for (int i = 0; i < pixels.size(); ++i)
    image.setPixel(i % width, i / width, pixels[i]);
  return image;
}

QRgb Grey(int v) { return qRgb(v, v, v); }

// Reads in the order in which Picture() writes, row by row, and drops the alpha byte so that only
// the colours are compared.
TRow Pixels(const QImage &image) {
  TRow pixels;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      pixels << (image.pixel(x, y) & 0xffffff);
  return pixels;
}

// Clears the alpha byte that qRgb() sets to 0xff, to match Pixels(): 0xff141e28 becomes 0x141e28.
TRow Opaque(TRow pixels) {
  for (QRgb &p : pixels)
    p &= 0xffffff;
  return pixels;
}

}  // namespace

// `n` is the number of weights on either side of the middle one. A fractional radius goes up to
// the next whole number, so 2.5 gives 3 and 0.2 gives 1.
void ImageFiltersTest::kernelSize_data() {
  QTest::addColumn<float>("radius");
  QTest::addColumn<int>("n");
  QTest::newRow("1") << 1.0f << 1;
  QTest::newRow("2") << 2.0f << 2;
  QTest::newRow("2.5") << 2.5f << 3;
  QTest::newRow("0.2") << 0.2f << 1;
  QTest::newRow("99") << 99.0f << 99;
}

void ImageFiltersTest::kernelSize() {
  QFETCH(float, radius);
  QFETCH(int, n);
  const std::vector<float> weights = BuildBlurKernel(radius);
  QCOMPARE(int(weights.size()), 2 * n + 1);
  float sum = 0;
  for (int i = 0; i < int(weights.size()); ++i) {
    sum += weights[i];
    // Each weight must equal its mirror image, or the blur would shift the picture to one side.
    QCOMPARE(weights[i], weights[weights.size() - 1 - i]);
  }
  // The sum must be 1 to keep the brightness. The tolerance allows for rounding over as many as
  // 199 added floats.
  QVERIFY(qAbs(sum - 1.0f) < 1e-5f);
}

void ImageFiltersTest::filterResult_data() {
  QTest::addColumn<TRow>("source");
  QTest::addColumn<int>("width");
  QTest::addColumn<TFilter>("filter");
  QTest::addColumn<TRow>("expected");
  // Radius 0 counts as 1: weights 1/4, 1/2, 1/4 with the edge pixel repeated;
  // red's 127.5 in the middle goes to the even 128.
  QTest::newRow("blur radius 0") << TRow{qRgb(255, 40, 0), qRgb(0, 40, 100), qRgb(255, 40, 200)} << 3
                                 << TFilter([](QImage &i) { BlurBitmap(i, 0); })
                                 << TRow{qRgb(191, 40, 25), qRgb(128, 40, 100), qRgb(191, 40, 175)};
  // Width 1 stacks the pixels, so only the vertical pass can change them: the middle is 200 / 4 =
  // 50, the bottom 200 * 3 / 4 = 150.
  QTest::newRow("blur down a column") << TRow{Grey(0), Grey(0), Grey(200)} << 1
                                      << TFilter([](QImage &i) { BlurBitmap(i, 1); })
                                      << TRow{Grey(0), Grey(50), Grey(150)};
  // The left pixel: (2s + right + 2s) div 5 with the right one still old;
  // the right pixel then sees the new left one.
  QTest::newRow("soften 2x1") << TRow{qRgb(100, 0, 255), qRgb(200, 10, 0)} << 2
                              << TFilter([](QImage &i) { SoftenBitmap(i); })
                              << TRow{qRgb(120, 2, 204), qRgb(184, 8, 40)};
  // A missing neighbour is replaced by the pixel itself: (4*0 + 50) / 5 = 10, then (10 + 3*50 +
  // 100) / 5 = 52, then (52 + 4*100) / 5 = 90.
  QTest::newRow("soften 3x1") << TRow{Grey(0), Grey(50), Grey(100)} << 3
                              << TFilter([](QImage &i) { SoftenBitmap(i); })
                              << TRow{Grey(10), Grey(52), Grey(90)};
  // The row above already holds its new values.
  QTest::newRow("soften 2x2") << TRow{Grey(0), Grey(100), Grey(200), Grey(40)} << 2
                              << TFilter([](QImage &i) { SoftenBitmap(i); })
                              << TRow{Grey(60), Grey(80), Grey(140), Grey(68)};
  // A single column comes back untouched; averaging with the pixel below would have made the first
  // one 50.
  QTest::newRow("soften one pixel wide") << TRow{Grey(0), Grey(250), Grey(10)} << 1
                                         << TFilter([](QImage &i) { SoftenBitmap(i); })
                                         << TRow{Grey(0), Grey(250), Grey(10)};
  // The same image is both destination and source here, so the filter must also work in place.
  QTest::newRow("brightness 0") << TRow{qRgb(0, 128, 255)} << 1
                                << TFilter([](QImage &i) { ChangeBrightness(i, i, 0); }) << TRow{qRgb(0, 128, 255)};
  // Both sides of the lower limit: 239 and 240 end at 0, while 255 keeps 15.
  QTest::newRow("brightness -240") << TRow{qRgb(239, 240, 255), qRgb(10, 100, 0)} << 2
                                   << TFilter([](QImage &i) { ChangeBrightness(i, i, -240); })
                                   << TRow{qRgb(0, 0, 15), qRgb(0, 0, 0)};
  // Both sides of the upper limit: 135 reaches 255 exactly, 136 would be 256 and is held at 255.
  QTest::newRow("brightness +120") << TRow{qRgb(0, 135, 136), qRgb(200, 1, 255)} << 2
                                   << TFilter([](QImage &i) { ChangeBrightness(i, i, 120); })
                                   << TRow{qRgb(120, 255, 255), qRgb(255, 121, 255)};
  // The factor is 0 here, so every channel falls onto the middle value 128.
  QTest::newRow("contrast -100") << TRow{qRgb(0, 77, 255)} << 1
                                 << TFilter([](QImage &i) { ChangeContrast(i, -100); }) << TRow{Grey(128)};
  // f = 1.5: 129 gives 1.5 and 131 gives 4.5, both taken to the even neighbour.
  QTest::newRow("contrast +50") << TRow{qRgb(0, 200, 129), qRgb(131, 128, 255)} << 2
                                << TFilter([](QImage &i) { ChangeContrast(i, 50); })
                                << TRow{qRgb(0, 236, 130), qRgb(132, 128, 255)};
  QTest::newRow("contrast 0") << TRow{qRgb(3, 128, 254)} << 1 << TFilter([](QImage &i) { ChangeContrast(i, 0); })
                              << TRow{qRgb(3, 128, 254)};
}

void ImageFiltersTest::filterResult() {
  QFETCH(TRow, source);
  QFETCH(int, width);
  QFETCH(TFilter, filter);
  QFETCH(TRow, expected);
  QImage image = Picture(source, width);
  filter(image);
  QCOMPARE(image.format(), QImage::Format_RGB32);
  QCOMPARE(image.size(), QSize(width, int(source.size()) / width));
  QCOMPARE(Pixels(image), Opaque(expected));
}

// Averaging equal pixels, or changing by 0, must give back the same colour, so a rounding loss or
// a wrong weight sum shows at once.
void ImageFiltersTest::uniformPictureStaysAsItIs_data() {
  QTest::addColumn<TFilter>("filter");
  QTest::newRow("blur 1") << TFilter([](QImage &i) { BlurBitmap(i, 1); });
  QTest::newRow("blur 2.5") << TFilter([](QImage &i) { BlurBitmap(i, 2.5f); });
  QTest::newRow("blur 10") << TFilter([](QImage &i) { BlurBitmap(i, 10); });
  QTest::newRow("soften") << TFilter([](QImage &i) { SoftenBitmap(i); });
  QTest::newRow("brightness 0") << TFilter([](QImage &i) { ChangeBrightness(i, i, 0); });
  QTest::newRow("contrast 0") << TFilter([](QImage &i) { ChangeContrast(i, 0); });
}

void ImageFiltersTest::uniformPictureStaysAsItIs() {
  QFETCH(TFilter, filter);
  for (QRgb colour : {qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(17, 131, 254)}) {
    // The input is deliberately not RGB32: the filters must convert it, even when the amount is 0.
    // At 7 x 5 it is also smaller than the 21 weights of radius 10, so the blur reaches past both
    // edges.
    QImage image(7, 5, QImage::Format_RGB888);
    image.fill(colour);
    filter(image);
    QCOMPARE(image.format(), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        QCOMPARE(image.pixel(x, y), colour);
  }
}

void ImageFiltersTest::brightnessIntoAnotherPicture() {
  const QImage source = Picture({qRgb(10, 20, 30), qRgb(250, 0, 5)}, 2);
  // The destination starts as a null image, so ChangeBrightness() has to give it a size and format
  // itself.
  QImage dest;
  ChangeBrightness(dest, source, 10);
  QCOMPARE(Pixels(dest), Opaque({qRgb(20, 30, 40), qRgb(255, 10, 15)}));
  // QImage shares its data between copies, so a write to `dest` must not show up in `source`.
  QCOMPARE(source.pixel(0, 0), qRgb(10, 20, 30));
}

// The class with Q_OBJECT is defined in this .cpp, so its moc output has to be included after it.
QTEST_MAIN(ImageFiltersTest)
#include "ImageFilters_test.moc"
