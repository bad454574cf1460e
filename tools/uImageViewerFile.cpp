// TformImageViewer: opening, saving (GIF through giflib) and printing.
#include "tools/uImageViewer.h"

#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"

#include <QApplication>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <cmath>
#include <gif_lib.h>

namespace {

// Opening, saving and printing all work on the viewer's current picture. Saving picks the format
// from the chosen filter or the typed extension, writes through a QSaveFile and then loads the
// result. GIF goes through WriteGif, which reduces the picture to a colour table and lets giflib
// write to the device through WriteToDevice; the other formats use QImageWriter. Printing scales
// the picture by the ratio of printer to screen resolution, and PrintRect fits and centres it on
// the page.
int WriteToDevice(GifFileType *gif, const GifByteType *data, int length) {
  // UserData is the pointer WriteGif gave to EGifOpen. It went in as a QIODevice pointer and must
  // be cast back to exactly that type.
  auto *device = static_cast<QIODevice *>(gif->UserData);
  // giflib compares this count with the length it asked for, so a short write or -1 makes its call
  // fail.
  return int(device->write(reinterpret_cast<const char *>(data), length));
}

}  // namespace

bool WriteGif(const QImage &image, QIODevice &device) {
  // Flattening comes first because the colour map built below holds no alpha.
  const QImage indexed = OpaqueImage(image).convertToFormat(QImage::Format_Indexed8);
  if (indexed.isNull())
    return false;
  const QList<QRgb> table = indexed.colorTable();
  int bits = 1;
  // giflib accepts only powers of two as map sizes: 5 colours give 3 bits and 8 entries, 256
  // colours give 8 bits.
  while ((1 << bits) < table.size())
    ++bits;
  int error = 0;
  GifFileType *gif = EGifOpen(&device, WriteToDevice, &error);
  if (!gif)
    return false;
  ColorMapObject *map = GifMakeMapObject(1 << bits, nullptr);
  bool ok = map != nullptr;
  if (ok) {
    for (int i = 0; i < map->ColorCount; ++i) {
      // Entries past the end of the table are filled with black; no pixel refers to them.
      const QRgb colour = i < table.size() ? table[i] : 0;
      map->Colors[i] = GifColorType{GifByteType(qRed(colour)), GifByteType(qGreen(colour)), GifByteType(qBlue(colour))};
    }
    // The order is fixed by the format: screen, image, then the lines. The image gets no map of
    // its own and uses the screen's.
    ok = EGifPutScreenDesc(gif, indexed.width(), indexed.height(), bits, 0, map) == GIF_OK &&
         EGifPutImageDesc(gif, 0, 0, indexed.width(), indexed.height(), false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < indexed.height(); ++y)
      ok = EGifPutLine(gif, const_cast<GifPixelType *>(indexed.constScanLine(y)), indexed.width()) == GIF_OK;
    // giflib keeps its own copy of the map, so this one is freed after success and failure alike.
    GifFreeMapObject(map);
  }
  // The close stands before ok so that it runs, and frees gif, even after an earlier failure. It
  // also writes the end of the file, so its own result counts.
  return EGifCloseFile(gif, &error) == GIF_OK && ok;
}

void TformImageViewer::DoOpenImage() {
  // The host is asked only while no folder is set, and its callback may be unset.
  if (FOpenFolder.isEmpty())
    FOpenFolder = FHost.StartFolder ? FHost.StartFolder() : QString();
  const QString fileName =
      AskOpenFileName(this, GetString(QStringLiteral("OpenFile"), QStringLiteral("Öffnen")), FOpenFolder,
                      FHost.ImageDialogFilter);
  if (fileName.isEmpty())
    return;
  LoadImageFile(fileName);
}

void TformImageViewer::DoSaveImage() {
  const QString start = QFileInfo::exists(CurrentFile) ? CurrentFile : QString();
  QString fileName = AskSaveFileName(this, GetString(QStringLiteral("SaveFile"), QStringLiteral("Speichern")), start,
                                     FHost.ImageDialogFilter, &FSaveFilterIndex);
  if (fileName.isEmpty())
    return;
  const QString extension = QFileInfo(fileName).suffix().toLower();
  const bool bare = extension.isEmpty();
  QByteArray format;
  // Filters 3 to 5 decide the format and add an extension only to a bare name. With another filter
  // the extension decides: "a.JPG" gives JPEG, "a.txt" gives BMP, and "a" becomes "a.bmp".
  switch (FSaveFilterIndex) {
  case 3: format = "GIF"; if (bare) fileName += QStringLiteral(".gif"); break;
  case 4: format = "JPEG"; if (bare) fileName += QStringLiteral(".jpg"); break;
  case 5: format = "PNG"; if (bare) fileName += QStringLiteral(".png"); break;
  default:
    if (extension == QLatin1String("png"))
      format = "PNG";
    else if (extension == QLatin1String("jpg") || extension == QLatin1String("jpeg"))
      format = "JPEG";
    else if (extension == QLatin1String("gif"))
      format = "GIF";
    else {
      // Bitmap data under any other name, never the loaded format's bytes
      // under a name that says something else.
      format = "BMP";
      if (bare)
        fileName += QStringLiteral(".bmp");
    }
  }
  QSaveFile file(fileName);
  bool ok = file.open(QIODevice::WriteOnly);
  if (ok) {
    if (format == "GIF") {
      ok = WriteGif(FullPicture, file);
    } else {
      QImageWriter writer(&file, format);
      // PNG can store transparency and gets the picture as it is; the others get it over white.
      ok = writer.write(format == "PNG" ? FullPicture : OpaqueImage(FullPicture));
    }
    // Until the commit the data lies in a temporary file. Without it that file is dropped and an
    // existing target keeps its content.
    ok = ok && file.commit();
  }
  if (!ok) {
    ShowMessageBox(this,
                   GetString(QStringLiteral("FileSaveError"), QStringLiteral("Die Datei '%s' konnte nicht gespeichert werden."))
                       .replace(QStringLiteral("%s"), fileName),
                   GetString(QStringLiteral("TitleWarning"), QStringLiteral("Warnung")), MB_OK | MB_ICONERROR);
    return;
  }
  LoadImageFile(fileName);
}

QRect PrintRect(const QSize &picture, double printerDpiX, double printerDpiY, double screenDpiX, double screenDpiY,
                const QSize &page) {
  // A real ratio: a printer with fewer dots per inch than the screen still prints.
  double w = printerDpiX / screenDpiX * picture.width();
  double h = printerDpiY / screenDpiY * picture.height();
  const double pw = page.width(), ph = page.height();
  // Shrinks to the page and keeps the proportions; a picture that fits is not enlarged. Limiting
  // the width can leave the height too large, hence the second test: 3000 x 4000 on a page of 2000
  // x 2500 first becomes 2000 x 2667, then 1875 x 2500.
  if (w > pw) {
    // The height must be computed before w is overwritten, as it needs the old width.
    h = std::nearbyint(h * pw / w);
    w = pw;
    if (h > ph) {
      w = std::nearbyint(w * ph / h);
      h = ph;
    }
  } else if (h > ph) {
    w = std::nearbyint(w * ph / h);
    h = ph;
    if (w > pw) {
      h = std::nearbyint(h * pw / w);
      w = pw;
    }
  }
  // QRect includes both corner points: a width of 101 gives 50 dots on each side of the centre
  // dot.
  const int halfW = int(std::nearbyint(w)) / 2, halfH = int(std::nearbyint(h)) / 2;
  const int cx = page.width() / 2, cy = page.height() / 2;
  return QRect(QPoint(cx - halfW, cy - halfH), QPoint(cx + halfW, cy + halfH));
}

void PrintBitmap(QPainter &Canvas, const QRect &Rect, const QImage &Bitmap) {
  // Without smoothing, enlarged pixels keep hard edges.
  Canvas.setRenderHint(QPainter::SmoothPixmapTransform, false);
  Canvas.drawImage(Rect, Bitmap);
}

void TformImageViewer::DoPrint() {
  // The dialog is made at the first print and reused, so it always works on the same FPrinter.
  if (!dlgPrint) {
    dlgPrint = new QPrintDialog(FPrinter, this);
    dlgPrint->setObjectName(QStringLiteral("dlgPrint"));
  }
  if (ExecModal(dlgPrint) != QDialog::Accepted)
    return;
  // Override cursors stack, so each must be restored once; no return may be added before the
  // restore below.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const QImage bitmap = OpaqueImage(FullPicture);
  FPrinter->setDocName(QFileInfo(CurrentFile).fileName());
  QPainter painter;
  if (painter.begin(FPrinter)) {
    // The printable area in printer dots, without the margins.
    const QSize page = FPrinter->pageLayout().paintRectPixels(FPrinter->resolution()).size();
    PrintBitmap(painter,
                PrintRect(bitmap.size(), FPrinter->logicalDpiX(), FPrinter->logicalDpiY(), logicalDpiX(),
                          logicalDpiY(), page),
                bitmap);
    painter.end();
  }
  QApplication::restoreOverrideCursor();
}
