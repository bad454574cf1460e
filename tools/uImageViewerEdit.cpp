// TformImageViewer: the effects, the resize and the clipboard.
#include "tools/uImageViewer.h"

#include "platform/ui/ModalRunner.h"
#include "tools/uImageBlur.h"
#include "tools/uImageContrast.h"
#include "tools/uImageLight.h"
#include "tools/uImageOptions.h"
#include "tools/uImageOther.h"

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QPainter>
#include <QSlider>
#include <QSpinBox>
#include <cmath>

// Most changes to the picture take one path: Edit makes an opaque RGB32 copy of FullPicture, lets
// an effect change it, stores it back and calls RefreshImage. Handlers with settings first run a
// modal TformImageOptions and leave the picture alone unless it is accepted. OpaqueImage paints
// transparent pictures over white, so an effect also ends the transparency. The clipboard handlers
// use FullPicture directly, and pasting flattens what it takes in.
QImage OpaqueImage(const QImage &picture) {
  if (!picture.hasAlphaChannel())
    return picture.convertToFormat(QImage::Format_RGB32);
  QImage opaque(picture.size(), QImage::Format_RGB32);
  // A new QImage starts with undefined pixels, so this fill must come before the drawing.
  opaque.fill(Qt::white);
  QPainter painter(&opaque);
  painter.drawImage(0, 0, picture);
  return opaque;
}

// The effect may cast scan lines to QRgb, as RGB32 holds four bytes a pixel. It may also assign an
// image of another size, as rotating and resizing do.
void TformImageViewer::Edit(const std::function<void(QImage &)> &effect) {
  QImage bitmap = OpaqueImage(FullPicture);
  effect(bitmap);
  FullPicture = bitmap;
  RefreshImage();
}

void TformImageViewer::DoInvert() {
  Edit([](QImage &bitmap) { bitmap.invertPixels(QImage::InvertRgb); });
}

void TformImageViewer::DoGray() {
  Edit([](QImage &bitmap) {
    for (int y = 0; y < bitmap.height(); ++y) {
      auto *line = reinterpret_cast<QRgb *>(bitmap.scanLine(y));
      for (int x = 0; x < bitmap.width(); ++x) {
        // The weights add up to 256, so white stays 255 and no result leaves the byte range. Pure
        // red gives 77 * 255 / 256 = 76.
        const int g = (77 * qRed(line[x]) + 151 * qGreen(line[x]) + 28 * qBlue(line[x])) / 256;
        line[x] = qRgb(g, g, g);
      }
    }
  });
}

void TformImageViewer::DoMirror(bool horizontally) {
  // Exactly one of the two flags is set: false flips top to bottom.
  Edit([horizontally](QImage &bitmap) { bitmap = bitmap.mirrored(horizontally, !horizontally); });
}

// Clockwise: the result's pixel (column c, row r) is the source's (r, height - 1 - c).
void TformImageViewer::DoRotate() {
  Edit([](QImage &bitmap) {
    // The sides change places, so a second image is needed: a source 3 wide and 2 high gives one 2
    // wide and 3 high, whose top left pixel comes from source row 2 - 1 - 0 = 1, column 0.
    QImage turned(bitmap.height(), bitmap.width(), QImage::Format_RGB32);
    for (int r = 0; r < turned.height(); ++r) {
      auto *line = reinterpret_cast<QRgb *>(turned.scanLine(r));
      for (int c = 0; c < turned.width(); ++c)
        line[c] = reinterpret_cast<const QRgb *>(bitmap.constScanLine(bitmap.height() - 1 - c))[r];
    }
    bitmap = turned;
  });
}

void TformImageViewer::DoBlur() {
  TformImageOptions options(this);
  options.ShowBoxes({options.groupBoxBlur});
  if (ExecModal(&options) != QDialog::Accepted)
    return;
  const int radius = options.trackBarBlur->value();
  Edit([radius](QImage &bitmap) { BlurBitmap(bitmap, float(radius)); });
}

void TformImageViewer::DoSoften() {
  Edit([](QImage &bitmap) { SoftenBitmap(bitmap); });
}

void TformImageViewer::DoBrightness() {
  TformImageOptions options(this);
  options.ShowBoxes({options.groupBoxLight, options.groupBoxContrast});
  // The contrast box is shown but locked; only the light slider is read below.
  options.groupBoxContrast->setEnabled(false);
  if (ExecModal(&options) != QDialog::Accepted)
    return;
  // The slider counts in hundredths of 240: 50 becomes 120, and 1 becomes 2.4, rounded to 2.
  const int value = int(std::nearbyint(options.trackBarLight->value() / 100.0 * 240.0));
  Edit([value](QImage &bitmap) { ChangeBrightness(bitmap, bitmap, value); });
}

void TformImageViewer::DoContrast() {
  TformImageOptions options(this);
  options.ShowBoxes({options.groupBoxContrast});
  if (ExecModal(&options) != QDialog::Accepted)
    return;
  const int value = options.trackBarContrast->value();
  Edit([value](QImage &bitmap) { ChangeContrast(bitmap, value); });
}

void TformImageViewer::DoResize() {
  TformImageOptions options(this);
  options.ShowBoxes({options.groupBoxSize});
  options.StartWidth = FullPicture.width();
  options.StartHeight = FullPicture.height();
  options.editWidth->setValue(FullPicture.width());
  options.editHeight->setValue(FullPicture.height());
  if (ExecModal(&options) != QDialog::Accepted)
    return;
  const QSize size(options.editWidth->value(), options.editHeight->value());
  Edit([size](QImage &bitmap) {
    // The result has exactly the entered size, even if that distorts the picture. Smooth scaling
    // may return another pixel format, hence the conversion back.
    bitmap = bitmap.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                 .convertToFormat(QImage::Format_RGB32);
  });
}

// FullPicture goes out unflattened, so a picture that still has transparency keeps it.
void TformImageViewer::DoCopy() {
  if (QClipboard *clipboard = QApplication::clipboard())
    clipboard->setImage(FullPicture);
}

void TformImageViewer::DoPaste() {
  QClipboard *clipboard = QApplication::clipboard();
  // A missing clipboard gives a null image and so takes the same exit as one without a picture.
  const QImage picture = clipboard ? clipboard->image() : QImage();
  // Without a picture on the clipboard the shown one stays.
  if (picture.isNull())
    return;
  FullPicture = OpaqueImage(picture);
  RefreshImage();
}
