// Tests of the image viewer: folder stepping, questions, zoom, effects, saving, printing, clipboard.
#include "documents/DocumentTestSupport.h"
#include "app/uMain.h"
#include "platform/ini/MemIniFile.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "platform/shell/ImageLists.h"
#include "services/widgets/hvScrollBox.h"
#include "services/uSettingsIni.h"
#include "tools/CustomRuler.h"
#include "tools/uImageOptions.h"
#include "tools/uImageViewer.h"
#include "tools/uUnknownType.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QImageReader>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>

using TEffect = std::function<void(TformImageViewer &)>;
using TOptionsSetter = std::function<void(TformImageOptions &)>;
// Needed so that std::function values can be stored in the data columns and fetched again with
// QFETCH.
Q_DECLARE_METATYPE(TEffect)
Q_DECLARE_METATYPE(TOptionsSetter)

class ImageViewerTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // Qt Test calls init() and cleanup() around every data row, not just once per test. The `_data`
  // slots run before init(), so they must not use FDir or the other members it prepares.
  void init();
  void cleanup();
  void namedControls();
  void nextAndPreviousWrapAndSkipOtherFiles();
  void brokenFileGivesANewImage();
  void zoomWrapsBothWays();
  void effectResult_data();
  void effectResult();
  void cancelledOptionsChangeNothing();
  void resizeKeepsTheProportion();
  void enterConfirmsTheOptions_data();
  void enterConfirmsTheOptions();
  void saveAs_data();
  void saveAs();
  void gifSavedUnderAllFilesReadsBackExactly();
  void failedSaveIsReported();
  void printRect_data();
  void printRect();
  void printsCentredOnLowResolutionPdf();
  void bigPictureAtEightHundredPercent();
  void clipboardRoundTrip();
  void rulersFollowThePicture();
  void mouseShowsPositionAndColour();
  void geometryKeptInSettings();
  void lockedFileKeepsThePicture();
  void wheelStepsAndZooms_data();
  void wheelStepsAndZooms();
  void dragPansTheZoomedPicture();
  void hostServices();
  void mainWindowHandsPicturesOverAndAsksForUnknownTypes();

private:
  // `adapt` may replace or add host callbacks before the viewer is built; without it the viewer
  // gets the plain defaults.
  std::unique_ptr<TformImageViewer> MakeViewer(const std::function<void(TImageViewerHost &)> &adapt = {});
  QString WritePicture(const QString &name, const QImage &image, const char *format);

  std::unique_ptr<QTemporaryDir> FDir;
  // Stands in for the settings file. A viewer writes its geometry here when it is destroyed, so
  // this must outlive every viewer.
  TMemIniFile FSettings;
  // The texts of the message boxes raised so far, so that a test can check both the wording and
  // the number.
  QStringList FMessages;
  // Counts calls of the AskUnknownType callback that MakeViewer() installs, which refuses each
  // time.
  int FUnknownAsks = 0;
  // Fills in the options dialog before it is accepted. While it is empty, the dialog is cancelled.
  TOptionsSetter FOptions;
  // Answers the requests that are neither a message box nor the options dialog, such as file and
  // print dialogs. While it is empty, they are cancelled.
  std::function<std::optional<TModalReply>(const TModalRequest &)> FFileAnswer;
};

namespace {

// A 3 × 2 picture with six different colours.
QImage SixColours() {
  // With six different colours in an oblong picture, a swapped axis, row or column cannot pass
  // unnoticed.
  QImage image(3, 2, QImage::Format_RGB32);
  const QRgb colours[6] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255),
                           qRgb(10, 20, 30), qRgb(200, 100, 50), qRgb(255, 255, 255)};
  for (int i = 0; i < 6; ++i)
    image.setPixel(i % 3, i / 3, colours[i]);
  return image;
}

// Sets the alpha byte to opaque, so pictures whose formats treat alpha differently can be compared
// by colour alone.
QList<QRgb> Pixels(const QImage &image) {
  QList<QRgb> pixels;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      pixels << (image.pixel(x, y) | 0xff000000u);
  return pixels;
}

// The resident memory of this process, taken from the VmRSS line that Linux provides: "VmRSS:
// 5120 kB" gives 5120. Where the file cannot be opened the result is 0, so a difference of two
// calls is 0 as well.
qint64 ResidentKb() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly))
    return 0;
  for (const QByteArray &line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:"))
      return line.mid(6).trimmed().split(' ').first().toLongLong();
  return 0;
}

}  // namespace

// Gives each run an empty folder, empty settings and no prepared answers, so nothing carries over
// from the test before.
void ImageViewerTest::init() {
  FDir = std::make_unique<QTemporaryDir>();
  FSettings.Clear();
  FMessages.clear();
  FUnknownAsks = 0;
  FOptions = nullptr;
  FFileAnswer = nullptr;
  // Modal dialogs would block the test waiting for a user, so this function answers them. The
  // order matters: message boxes are noted and confirmed first, then the options dialog is
  // handled, and the rest goes to FFileAnswer.
  SetModalAnswerer([this](const TModalRequest &request) -> std::optional<TModalReply> {
    if (request.Kind == TModalRequest::MessageBox) {
      FMessages << request.Text;
      return TModalReply{mrOk};
    }
    if (auto *options = qobject_cast<TformImageOptions *>(request.Dialog)) {
      if (!FOptions)
        return TModalReply{QDialog::Rejected};
      // The setter works on the live dialog before the reply is returned, so the viewer reads the
      // changed values after the acceptance.
      FOptions(*options);
      return TModalReply{QDialog::Accepted};
    }
    if (FFileAnswer)
      return FFileAnswer(request);
    return TModalReply{mrCancel};
  });
}

// Deletes a viewer that is still registered, as one made by the main window may be. For viewers
// owned by a test the pointer is already null and the delete does nothing. The answerer captures
// `this`, so it must not stay installed.
void ImageViewerTest::cleanup() {
  delete formImageViewer;
  SetModalAnswerer(nullptr);
}

std::unique_ptr<TformImageViewer> ImageViewerTest::MakeViewer(const std::function<void(TImageViewerHost &)> &adapt) {
  TImageViewerHost host;
  // The position in this list is the FilterIndex of the save tests, counted from 1: 1 all
  // pictures, 2 all files, 3 GIF, 4 JPEG, 5 PNG, 6 bitmap. Reordering it breaks their rows.
  host.ImageDialogFilter = QStringLiteral(
      "Alle Bild-Dateien|*.bmp;*.gif;*.jpg;*.jpeg;*.png|Alle Dateien|*|GIF|*.gif|JPEG|*.jpg;*.jpeg|PNG|*.png|Bitmap|*.bmp");
  host.AlertUnknownType = [] { return true; };
  // Returning false refuses the unknown type, so the viewer must leave its picture alone.
  host.AskUnknownType = [this](const QString &) {
    ++FUnknownAsks;
    return false;
  };
  // Runs after the defaults are set, so a test can override any of them.
  if (adapt)
    adapt(host);
  return std::make_unique<TformImageViewer>(FSettings, host);
}

// `format` decides what is written whatever the name says, so "c.txt" can hold PNG data. With a
// null `format`, Qt goes by the extension.
QString ImageViewerTest::WritePicture(const QString &name, const QImage &image, const char *format) {
  const QString path = FDir->filePath(name);
  image.save(path, format);
  return path;
}

// The language files and the tests find the controls by these names.
void ImageViewerTest::namedControls() {
  // A renamed control would compile without complaint and only fail where it is looked up by its
  // text name, hence the plain list of strings.
  auto viewer = MakeViewer();
  QCOMPARE(viewer->windowTitle(), QStringLiteral("Bildbetrachter"));
  QVERIFY(viewer->windowFlags() & Qt::WindowStaysOnTopHint);
  QCOMPARE(viewer->windowIcon().name(),
           TImageList(TImageListKind::Main, kImageSizeSmall).IconName(MainImage::ImageViewer));
  for (const char *name :
       {"scrollBox", "imageViewer", "popupImageViewer", "popupImageViewerColor", "barViewer", "barViewerNew",
        "barViewerOpen", "barViewerSave", "barViewerCopy", "barViewerPaste", "barViewerPrint", "barViewerBack",
        "barViewerNext", "barViewerZoomSmaller", "barViewerZoom", "barViewerZoomGreater", "barViewerOptions",
        "barViewerOptionsEffects", "barViewerOptionsSize", "graphicRulerTop", "graphicRulerLeft", "barStatus"})
    QVERIFY2(viewer->findChild<QObject *>(QLatin1String(name)), name);
  // The other tests rely on these positions: index 0 is 20 %, 1 is 50 %, 2 is 100 % and 5 is 800
  // %.
  QCOMPARE(viewer->barViewerZoom->count(), 6);
  QCOMPARE(viewer->barViewerZoom->itemText(5), QStringLiteral("800%"));
  QCOMPARE(viewer->barViewerOptionsEffects->actions().size(), 9);
  QCOMPARE(viewer->barViewerCopy->shortcut(), QKeySequence(QStringLiteral("Ctrl+C")));
  QCOMPARE(viewer->barViewerPaste->shortcut(), QKeySequence(QStringLiteral("Ctrl+V")));
  QCOMPARE(viewer->barViewerNext->property("Tag").toInt(), 1);
  QVERIFY(!viewer->graphicRulerTop->Framed() && !viewer->graphicRulerLeft->Framed());
  QCOMPARE(viewer->graphicRulerLeft->Direction(), rdVertical);
  // The dialog is built directly, without a viewer, so its names and limits are checked as they
  // are before any effect sets it up.
  TformImageOptions options;
  for (const char *name : {"groupBoxSize", "editWidth", "editHeight", "checkBoxProp", "groupBoxBlur", "trackBarBlur",
                           "groupBoxLight", "trackBarLight", "groupBoxContrast", "trackBarContrast"})
    QVERIFY2(options.findChild<QObject *>(QLatin1String(name)), name);
  QCOMPARE(options.trackBarBlur->maximum(), 10);
  QCOMPARE(options.trackBarLight->minimum(), -100);
  QCOMPARE(options.editWidth->maximum(), 100000);
}

void ImageViewerTest::nextAndPreviousWrapAndSkipOtherFiles() {
  const QString a = WritePicture("a.png", SixColours(), "PNG");
  // The capitals test two things: the extension must count as a picture, and the name must sort
  // between "a" and "d", where a case-sensitive order would put it first. Each file has its own
  // size, so the panel text tells which one was loaded.
  const QString b = WritePicture("B.PNG", SixColours().scaled(6, 4), "PNG");
  // Holds real PNG data under a text extension: the folder list goes by the name, so stepping has
  // to pass it over.
  WritePicture("c.txt", SixColours(), "PNG");
  const QString d = WritePicture("d.bmp", SixColours().scaled(9, 6), "BMP");
  auto viewer = MakeViewer();
  QCOMPARE(ListImageFiles(FDir->path()), (QStringList{a, b, d}));
  viewer->LoadImageFile(a);
  QCOMPARE(viewer->CurrentFile, a);
  QCOMPARE(viewer->windowTitle(), QStringLiteral("Bildbetrachter - [a.png]"));
  QCOMPARE(viewer->PanelText(0), a);
  QCOMPARE(viewer->PanelText(1), QStringLiteral("3x2"));
  viewer->DoBackNext(true);
  QCOMPARE(viewer->CurrentFile, b);
  QCOMPARE(viewer->PanelText(1), QStringLiteral("6x4"));
  // The arrow key, the toolbar action and DoBackNext() must all step through the same list.
  QTest::keyClick(viewer.get(), Qt::Key_Right);
  QCOMPARE(viewer->CurrentFile, d);
  // From the last file the step goes round to the first, and the Left key below goes back round to
  // the last.
  viewer->barViewerNext->trigger();
  QCOMPARE(viewer->CurrentFile, a);
  QTest::keyClick(viewer.get(), Qt::Key_Left);
  QCOMPARE(viewer->CurrentFile, d);
  viewer->barViewerBack->trigger();
  QCOMPARE(viewer->CurrentFile, b);
  // Stepping only reaches files of known types, so the question must not have come up so far.
  QCOMPARE(FUnknownAsks, 0);
  // A picture handed in has no folder to step through.
  viewer->ShowBitmap(SixColours());
  // With no current file there is no place in a folder to step from, so the call must do nothing.
  viewer->DoBackNext(true);
  QVERIFY(viewer->CurrentFile.isEmpty());
  // An unknown extension asks; cancelled, nothing changes.
  viewer->LoadImageFile(a);
  // MakeViewer() answers the question with false, so "a.png" stays the current file.
  viewer->LoadImageFile(FDir->filePath("c.txt"));
  QCOMPARE(FUnknownAsks, 1);
  QCOMPARE(viewer->CurrentFile, a);
}

void ImageViewerTest::brokenFileGivesANewImage() {
  auto viewer = MakeViewer();
  viewer->LoadImageFile(WritePicture("good.png", SixColours(), "PNG"));
  const QString broken = FDir->filePath("broken.png");
  // The file can be opened and has a picture's extension, but its content cannot be decoded. That
  // is a different case from a file that cannot be opened, where the old picture stays.
  QVERIFY(WriteBytes(broken, "not a picture at all"));
  viewer->LoadImageFile(broken);
  QCOMPARE(FMessages.size(), 1);
  QVERIFY(FMessages[0].contains(QStringLiteral("'broken.png' konnte nicht als Bild")));
  QVERIFY(viewer->CurrentFile.isEmpty());
  // The good picture is replaced by a blank white one of 200 x 200, the same size a fresh viewer
  // has. The current file is cleared, so the caption returns to its basic text.
  QCOMPARE(viewer->FullPicture.size(), QSize(200, 200));
  QCOMPARE(viewer->FullPicture.pixel(199, 199), qRgb(255, 255, 255));
  QCOMPARE(viewer->PanelText(1), QStringLiteral("200x200"));
  QCOMPARE(viewer->windowTitle(), viewer->BaseCaption);
}

void ImageViewerTest::zoomWrapsBothWays() {
  auto viewer = MakeViewer();
  // A new viewer starts at 100 %, where the control is exactly as large as the picture.
  QCOMPARE(viewer->ZoomIndex, 2);
  QCOMPARE(viewer->imageViewer->size(), QSize(200, 200));
  // From index 2 the zoom goes up to 5 and then round to 0, and the combo box must follow each
  // step.
  for (int expected : {3, 4, 5, 0}) {
    viewer->DoZoomGreater();
    QCOMPARE(viewer->ZoomIndex, expected);
    QCOMPARE(viewer->barViewerZoom->currentIndex(), expected);
  }
  // Index 0 is 20 %, and 200 * 0.2 = 40.
  QCOMPARE(viewer->imageViewer->size(), QSize(40, 40));
  viewer->DoZoomSmaller();
  QCOMPARE(viewer->ZoomIndex, 5);
  QCOMPARE(viewer->imageViewer->size(), QSize(1600, 1600));
  // The panel gives the size of the picture itself, not the 1600 x 1600 on the screen.
  QCOMPARE(viewer->PanelText(1), QStringLiteral("200x200"));
  // Up zooms in and Down zooms out, and both wrap: 5 goes to 0 and back to 5.
  QTest::keyClick(viewer.get(), Qt::Key_Up);
  QCOMPARE(viewer->ZoomIndex, 0);
  QTest::keyClick(viewer.get(), Qt::Key_Down);
  QCOMPARE(viewer->ZoomIndex, 5);
  // Puts the combo box on 50 % and then calls SelectZoom(), which must take the zoom over from the
  // box.
  viewer->barViewerZoom->setCurrentIndex(1);
  viewer->SelectZoom();
  QCOMPARE(viewer->ZoomIndex, 1);
  QCOMPARE(viewer->imageViewer->size(), QSize(100, 100));
}

void ImageViewerTest::effectResult_data() {
  QTest::addColumn<TEffect>("effect");
  QTest::addColumn<TOptionsSetter>("options");
  QTest::addColumn<QImage>("expected");
  const QImage source = SixColours();
  // Rotated clockwise: the first row is the first column read from the bottom up.
  QImage rotated(2, 3, QImage::Format_RGB32);
  // Column 0 of the result is the bottom row of the source and column 1 the top row, which is why
  // the source row is 1 - c.
  for (int c = 0; c < 2; ++c)
    for (int r = 0; r < 3; ++r)
      rotated.setPixel(c, r, source.pixel(r, 1 - c));
  // Checks the hand-made expectation itself: the lower left pixel must move to the upper left, and
  // the upper left one to the upper right.
  QCOMPARE(rotated.pixel(0, 0), qRgb(10, 20, 30));
  QCOMPARE(rotated.pixel(1, 0), qRgb(255, 0, 0));
  // The empty setter fits effects that need no options. If such an effect did open the options
  // dialog, it would be cancelled and the comparison would fail.
  QTest::newRow("rotate") << TEffect([](TformImageViewer &v) { v.DoRotate(); }) << TOptionsSetter() << rotated;
  QImage brighter(3, 2, QImage::Format_RGB32);
  // The slider value 50 adds 120 to each channel and stops at 255: 10, 20, 30 becomes 130, 140,
  // 150, and 200, 100, 50 becomes 255, 220, 170.
  const QRgb light[6] = {qRgb(255, 120, 120), qRgb(120, 255, 120), qRgb(120, 120, 255),
                         qRgb(130, 140, 150), qRgb(255, 220, 170), qRgb(255, 255, 255)};
  for (int i = 0; i < 6; ++i)
    brighter.setPixel(i % 3, i / 3, light[i]);
  QTest::newRow("brightness 50")
      << TEffect([](TformImageViewer &v) { v.DoBrightness(); })
      << TOptionsSetter([](TformImageOptions &o) {
           // Brightness and contrast are shown together, but only the group of the chosen effect
           // can be used. The size group is hidden.
           QVERIFY(o.groupBoxLight->isVisibleTo(&o) && o.groupBoxLight->isEnabled());
           QVERIFY(o.groupBoxContrast->isVisibleTo(&o) && !o.groupBoxContrast->isEnabled());
           QVERIFY(!o.groupBoxSize->isVisibleTo(&o));
           o.trackBarLight->setValue(50);
         })
      << brighter;
  // Grey from the real channels: red 76, green 150, blue 27.
  QImage grey(3, 2, QImage::Format_RGB32);
  // The weights 77, 151 and 28 add up to 256, so white stays 255. The division drops the fraction:
  // 200, 100, 50 gives 31900 / 256 = 124.
  const int greys[6] = {76, 150, 27, (77 * 10 + 151 * 20 + 28 * 30) / 256, (77 * 200 + 151 * 100 + 28 * 50) / 256,
                        255};
  for (int i = 0; i < 6; ++i)
    grey.setPixel(i % 3, i / 3, qRgb(greys[i], greys[i], greys[i]));
  QTest::newRow("gray") << TEffect([](TformImageViewer &v) { v.DoGray(); }) << TOptionsSetter() << grey;
  // invertPixels() leaves alpha as it is by default, so only the colour channels are turned over.
  QImage inverted = source;
  inverted.invertPixels();
  QTest::newRow("invert") << TEffect([](TformImageViewer &v) { v.DoInvert(); }) << TOptionsSetter() << inverted;
  // The arguments of mirrored() are horizontal, then vertical. DoMirror(true) must therefore swap
  // left and right, and false top and bottom.
  QTest::newRow("mirror horizontally") << TEffect([](TformImageViewer &v) { v.DoMirror(true); }) << TOptionsSetter()
                                       << source.mirrored(true, false);
  QTest::newRow("mirror vertically") << TEffect([](TformImageViewer &v) { v.DoMirror(false); }) << TOptionsSetter()
                                     << source.mirrored(false, true);
  QImage flat(3, 2, QImage::Format_RGB32);
  flat.fill(qRgb(128, 128, 128));
  QTest::newRow("contrast -100") << TEffect([](TformImageViewer &v) { v.DoContrast(); })
                                 << TOptionsSetter([](TformImageOptions &o) { o.trackBarContrast->setValue(-100); })
                                 << flat;
  // Plain white is used because scaling the six colours could blend them; here only the new size
  // matters.
  QImage wide(6, 2, QImage::Format_RGB32);
  wide.fill(Qt::white);
  QTest::newRow("resize") << TEffect([](TformImageViewer &v) {
    // Replaces the picture that effectResult() has put in. A new QImage has undefined pixels, so
    // it is filled before the resize.
    v.ShowBitmap(QImage(3, 2, QImage::Format_RGB32));
    v.FullPicture.fill(Qt::white);
    v.DoResize();
  }) << TOptionsSetter([](TformImageOptions &o) {
    // The proportion has to be switched off first, otherwise a width of 6 would also raise the
    // height from 2 to 4.
    o.checkBoxProp->setChecked(false);
    o.editWidth->setValue(6);
  }) << wide;
}

// Runs one effect on the six colours and compares the picture, the zoom, the size of the control
// and the panel text.
void ImageViewerTest::effectResult() {
  QFETCH(TEffect, effect);
  QFETCH(TOptionsSetter, options);
  QFETCH(QImage, expected);
  auto viewer = MakeViewer();
  viewer->ShowBitmap(SixColours());
  // Leaves 100 % on purpose, so that the check for index 2 below proves that the edit itself reset
  // the zoom.
  viewer->DoZoomGreater();
  // Must be set before the effect runs, since the dialog opens and is answered inside that call.
  FOptions = options;
  effect(*viewer);
  QCOMPARE(viewer->FullPicture.size(), expected.size());
  QCOMPARE(Pixels(viewer->FullPicture), Pixels(expected));
  // Every edit shows the result at 100 %.
  QCOMPARE(viewer->ZoomIndex, 2);
  QCOMPARE(viewer->imageViewer->size(), expected.size());
  QCOMPARE(viewer->PanelText(1), QStringLiteral("%1x%2").arg(expected.width()).arg(expected.height()));
}

void ImageViewerTest::cancelledOptionsChangeNothing() {
  auto viewer = MakeViewer();
  viewer->ShowBitmap(SixColours());
  // FOptions is empty here, so the options dialog of each of these effects is cancelled and no
  // pixel may change.
  for (auto run : {&TformImageViewer::DoBlur, &TformImageViewer::DoBrightness, &TformImageViewer::DoContrast,
                   &TformImageViewer::DoResize})
    (viewer.get()->*run)();
  QCOMPARE(Pixels(viewer->FullPicture), Pixels(SixColours()));
}

void ImageViewerTest::resizeKeepsTheProportion() {
  auto viewer = MakeViewer();
  // The pixels are left undefined, since only the size is checked.
  viewer->ShowBitmap(QImage(400, 300, QImage::Format_RGB32));
  // These checks run while the dialog is open, because the two boxes adjust each other as soon as
  // a value is set.
  FOptions = [](TformImageOptions &o) {
    QVERIFY(o.checkBoxProp->isChecked());
    QCOMPARE(o.editWidth->value(), 400);
    o.editWidth->setValue(200);
    QCOMPARE(o.editHeight->value(), 150);
    // The ratio 4 : 3 works in this direction too: 31 * 400 / 300 = 41.33, which becomes 41.
    o.editHeight->setValue(31);
    QCOMPARE(o.editWidth->value(), 41);
  };
  viewer->DoResize();
  // The last pair in the boxes counts, not the 200 x 150 set in between.
  QCOMPARE(viewer->FullPicture.size(), QSize(41, 31));
}

// One row for each slider and number box, because each of them sees the Return key before the
// dialog does.
void ImageViewerTest::enterConfirmsTheOptions_data() {
  QTest::addColumn<QString>("control");
  for (const char *name : {"trackBarBlur", "trackBarLight", "trackBarContrast", "editWidth", "editHeight"})
    QTest::newRow(name) << QString::fromLatin1(name);
}

void ImageViewerTest::enterConfirmsTheOptions() {
  QFETCH(QString, control);
  TformImageOptions options;
  // The dialog is shown without being run modally, so the test can send the key itself and read
  // the result afterwards.
  options.show();
  QWidget *widget = options.findChild<QWidget *>(control);
  QVERIFY(widget);
  widget->setFocus();
  QTest::keyClick(widget, Qt::Key_Return);
  // The result is Accepted only if the key got through from the control to the dialog's
  // confirmation.
  QCOMPARE(options.result(), int(QDialog::Accepted));
}

// `filter` is the position in the host's filter list, counted from 1. Between them the rows cover
// where the format comes from: the chosen filter, the typed extension, or bitmap when neither
// names one.
void ImageViewerTest::saveAs_data() {
  QTest::addColumn<QString>("loaded");
  QTest::addColumn<int>("filter");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("written");
  QTest::addColumn<QByteArray>("format");
  // The filter supplies both the missing extension and the format, although the loaded picture was
  // a bitmap.
  QTest::newRow("png filter, no extension") << "p.bmp" << 5 << "pic" << "pic.png" << QByteArray("png");
  QTest::newRow("gif filter, no extension") << "p.png" << 3 << "pic" << "pic.gif" << QByteArray("gif");
  // The filter decides the format even against the typed extension: "pic.bmp" keeps its name but
  // holds JPEG data.
  QTest::newRow("jpeg filter keeps a name") << "p.png" << 4 << "pic.bmp" << "pic.bmp" << QByteArray("jpeg");
  QTest::newRow("all pictures, by extension") << "p.png" << 1 << "pic.jpeg" << "pic.jpeg" << QByteArray("jpeg");
  // The extension is recognised in capitals too, and the name is written just as typed.
  QTest::newRow("all files, .PNG") << "p.bmp" << 2 << "pic.PNG" << "pic.PNG" << QByteArray("png");
  // Nothing here names a format, and the JPEG origin of the picture does not count: it is written
  // as a bitmap and gets ".bmp".
  QTest::newRow("jpeg as x becomes bitmap") << "p.jpg" << 2 << "x" << "x.bmp" << QByteArray("bmp");
  // An extension that is already there stays, even an unknown one; only the data follows the
  // bitmap filter.
  QTest::newRow("jpeg as x.dat is bitmap data") << "p.jpg" << 6 << "x.dat" << "x.dat" << QByteArray("bmp");
}

void ImageViewerTest::saveAs() {
  QFETCH(QString, loaded);
  QFETCH(int, filter);
  QFETCH(QString, typed);
  QFETCH(QString, written);
  QFETCH(QByteArray, format);
  // Only "jpg" is given its format by name. For the others the null format lets Qt choose by the
  // extension.
  const QString source =
      WritePicture(loaded, SixColours(), QFileInfo(loaded).suffix() == QLatin1String("jpg") ? "JPEG" : nullptr);
  auto viewer = MakeViewer();
  viewer->LoadImageFile(source);
  QCOMPARE(viewer->CurrentFile, source);
  QString startName;
  FFileAnswer = [&](const TModalRequest &request) -> std::optional<TModalReply> {
    if (request.Kind != TModalRequest::SaveFile)
      return TModalReply{mrCancel};
    // Keeps the name the dialog was opened with, which must be the file that is loaded.
    startName = request.FileName;
    TModalReply reply{mrOk};
    reply.Files = {FDir->filePath(typed)};
    reply.FilterIndex = filter;
    return reply;
  };
  viewer->DoSaveImage();
  QCOMPARE(startName, source);
  const QString path = FDir->filePath(written);
  QVERIFY(QFileInfo::exists(path));
  // The format is the one found in the file's data, as the "pic.bmp" row shows, where "jpeg" is
  // expected.
  QCOMPARE(QImageReader(path).format(), format);
  // The saved file is shown; a name of unknown type asks first (here: cancelled).
  QCOMPARE(viewer->CurrentFile, IsImageFileName(path) ? path : source);
  QVERIFY(FMessages.isEmpty());
}

void ImageViewerTest::gifSavedUnderAllFilesReadsBackExactly() {
  auto viewer = MakeViewer();
  QImage picture(40, 30, QImage::Format_RGB32);
  // Builds 8 reds, 8 greens and 4 blues, so 8 * 8 * 4 = 256 colours, the most one GIF palette can
  // hold. An exact copy therefore needs every palette entry, with no colour merged or dithered.
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x)
      picture.setPixel(x, y, qRgb(x % 8 * 32 + 3, y % 8 * 32 + 1, x / 8 % 4 * 64 + 7));
  QSet<QRgb> colours;
  for (QRgb pixel : Pixels(picture))
    colours.insert(pixel);
  // Guards the test itself: with fewer colours it would no longer fill the palette.
  QCOMPARE(colours.size(), 256);
  viewer->ShowBitmap(picture);
  FFileAnswer = [&](const TModalRequest &) -> std::optional<TModalReply> {
    TModalReply reply{mrOk};
    reply.Files = {FDir->filePath("anim.gif")};
    // This filter stands for all files, so the ".gif" in the name alone has to select the format.
    reply.FilterIndex = 2;
    return reply;
  };
  viewer->DoSaveImage();
  QImageReader reader(FDir->filePath("anim.gif"));
  QCOMPARE(reader.format(), QByteArray("gif"));
  const QImage back = reader.read();
  QCOMPARE(back.size(), picture.size());
  QCOMPARE(Pixels(back), Pixels(picture));
}

void ImageViewerTest::failedSaveIsReported() {
  auto viewer = MakeViewer();
  viewer->ShowBitmap(SixColours());
  // A folder where the file would go.
  QVERIFY(QDir(FDir->path()).mkdir(QStringLiteral("taken.png")));
  // The answer names the folder made above, so the viewer cannot create its file there and must
  // report it.
  FFileAnswer = [&](const TModalRequest &) -> std::optional<TModalReply> {
    TModalReply reply{mrOk};
    reply.Files = {FDir->filePath("taken.png")};
    reply.FilterIndex = 5;
    return reply;
  };
  viewer->DoSaveImage();
  QCOMPARE(FMessages.size(), 1);
  QVERIFY(FMessages[0].contains(QStringLiteral("konnte nicht gespeichert werden")));
  // The failed save must leave the shown picture as it was.
  QCOMPARE(viewer->FullPicture.size(), QSize(3, 2));
}

// The size in printer dots is pixels * printer dpi / 96, reduced in proportion if the page is
// smaller, and centred. Half the size is taken to each side of the middle of the page.
void ImageViewerTest::printRect_data() {
  QTest::addColumn<QSize>("picture");
  QTest::addColumn<double>("printerDpi");
  QTest::addColumn<QSize>("page");
  QTest::addColumn<QRect>("rect");
  // 100 * 600 / 96 = 625 dots wide, so 312 to each side; 50 pixels give 312 dots, so 156 to each
  // side. A QRect made from two points includes both, which makes the width 625 again.
  QTest::newRow("600 dpi") << QSize(100, 50) << 600.0 << QSize(5000, 7000)
                           << QRect(QPoint(2500 - 312, 3500 - 156), QPoint(2500 + 312, 3500 + 156));
  // Fewer dots than the screen: three quarters of the size, not nothing.
  QTest::newRow("72 dpi") << QSize(200, 100) << 72.0 << QSize(595, 842)
                          << QRect(QPoint(297 - 75, 421 - 37), QPoint(297 + 75, 421 + 37));
  // At equal resolutions 1000 pixels need 1000 dots, but the page has 500. Both sides are halved,
  // so the height is 50, or 25 to each side.
  QTest::newRow("too wide") << QSize(1000, 100) << 96.0 << QSize(500, 800)
                            << QRect(QPoint(0, 400 - 25), QPoint(500, 400 + 25));
  // The height limits here: 800 / 1000 reduces the width of 100 to 80, or 40 to each side.
  QTest::newRow("too tall") << QSize(100, 1000) << 96.0 << QSize(500, 800)
                            << QRect(QPoint(250 - 40, 0), QPoint(250 + 40, 800));
}

void ImageViewerTest::printRect() {
  QFETCH(QSize, picture);
  QFETCH(double, printerDpi);
  QFETCH(QSize, page);
  QFETCH(QRect, rect);
  // The printer's resolution comes first, then the screen's, each as a horizontal and vertical
  // value.
  QCOMPARE(PrintRect(picture, printerDpi, printerDpi, 96, 96, page), rect);
}

void ImageViewerTest::printsCentredOnLowResolutionPdf() {
  auto viewer = MakeViewer();
  QImage picture(200, 100, QImage::Format_RGB32);
  // One strong colour on a white page lets the edges be found by looking at single pixels.
  picture.fill(qRgb(255, 0, 0));
  viewer->ShowBitmap(picture);
  const QString pdf = FDir->filePath("print.pdf");
  FFileAnswer = [&](const TModalRequest &request) -> std::optional<TModalReply> {
    // The printer is set up while the dialog is being answered, as a user would do it, so
    // DoPrint() finds these settings when the dialog returns.
    auto *dialog = qobject_cast<QPrintDialog *>(request.Dialog);
    if (!dialog)
      return TModalReply{mrCancel};
    QPrinter *printer = dialog->printer();
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(pdf);
    printer->setResolution(72);
    printer->setFullPage(true);
    printer->setPageSize(QPageSize(QPageSize::A4));
    return TModalReply{QDialog::Accepted};
  };
  viewer->DoPrint();
  QVERIFY(QFileInfo::exists(pdf));
  QProcess render;
  // The page is rendered at 72 dpi, the resolution it was printed with, so one pixel of the image
  // is one printer dot. The tool pdftoppm must be installed, or the wait below fails.
  render.start(QStringLiteral("pdftoppm"), {"-r", "72", "-png", "-singlefile", pdf, FDir->filePath("page")});
  QVERIFY(render.waitForFinished(30000));
  QImage page(FDir->filePath("page.png"));
  QVERIFY(!page.isNull());
  // Uses the viewer's own screen resolution and the paper settings its printer kept from the
  // dialog, so the expectation does not depend on the machine's dpi.
  const QRect expected = PrintRect(picture.size(), 72, 72, viewer->logicalDpiX(), viewer->logicalDpiY(),
                                   viewer->Printer()->pageLayout().paintRectPixels(72).size());
  // An almost empty rectangle would make the pixel checks below meaningless.
  QVERIFY(expected.width() > 10);
  // Limits instead of exact values, because rendering may change the colour slightly.
  auto red = [&](int x, int y) { return qRed(page.pixel(x, y)) > 200 && qGreen(page.pixel(x, y)) < 60; };
  QVERIFY(red(expected.center().x(), expected.center().y()));
  // Looks 2 pixels inside and 3 pixels outside the edges, so a rounding difference of a pixel does
  // not fail the test.
  QVERIFY(red(expected.left() + 2, expected.top() + 2));
  QVERIFY(red(expected.right() - 2, expected.bottom() - 2));
  QVERIFY(!red(expected.left() - 3, expected.center().y()));
  QVERIFY(!red(expected.right() + 3, expected.center().y()));
  QVERIFY(!red(expected.center().x(), expected.top() - 3));
  // Halving whole numbers can shift the middle by one pixel.
  QVERIFY(qAbs(expected.center().x() - page.width() / 2) <= 1);
  QVERIFY(qAbs(expected.center().y() - page.height() / 2) <= 1);
}

void ImageViewerTest::bigPictureAtEightHundredPercent() {
  // At 800 % this would be 32000 x 24000 pixels, about 3 GB at 4 bytes each. The test makes sure
  // that no such scaled copy is built.
  QImage picture(4000, 3000, QImage::Format_RGB32);
  for (int y = 0; y < 3000; ++y) {
    // Writes straight into the rows, since setPixel() would be slow for 12 million pixels.
    auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
    // Red and green repeat every 256 pixels, and blue changes with the block, so a wrong offset
    // gives a different colour.
    for (int x = 0; x < 4000; ++x)
      line[x] = qRgb(x % 256, y % 256, (x / 256 + y / 256) % 256);
  }
  auto viewer = MakeViewer();
  viewer->resize(800, 600);
  viewer->show();
  viewer->ShowBitmap(picture);
  QCoreApplication::processEvents();
  // Measured once the picture is loaded and shown, so the original does not count towards the
  // growth.
  const qint64 before = ResidentKb();
  // Three steps from index 2 lead to index 5, which is 800 %.
  for (int i = 0; i < 3; ++i)
    viewer->DoZoomGreater();
  viewer->SetScrollPositions(16000, 12000);
  // Paints at once, so the memory that painting takes is included in the measurement below.
  viewer->repaint();
  QCoreApplication::processEvents();
  QCOMPARE(viewer->imageViewer->size(), QSize(32000, 24000));
  // ResidentKb() counts in kB, so the limit is 200 MB. The second argument prints the actual
  // growth if the check fails.
  QVERIFY2(ResidentKb() - before < 200 * 1024, qPrintable(QString::number(ResidentKb() - before)));
  // Eight screen pixels show one picture pixel: 7 still belongs to pixel 0, 8 to pixel 1, and
  // 31999 / 8 gives 3999, the last column.
  for (const QPoint &at : {QPoint(0, 0), QPoint(7, 7), QPoint(8, 8), QPoint(16003, 12009), QPoint(31999, 23999)})
    QCOMPARE(viewer->imageViewer->ZoomedPixel(at.x(), at.y()), picture.pixel(at.x() / 8, at.y() / 8));
  // The part starts at 16000 / 8 = 2000 and 12000 / 8 = 1500, so its 16 x 16 pixels cover a block
  // of 2 x 2 picture pixels.
  const QImage part = viewer->imageViewer->ZoomedPart(QRect(16000, 12000, 16, 16));
  QCOMPARE(part.pixel(0, 0), picture.pixel(2000, 1500));
  QCOMPARE(part.pixel(7, 7), picture.pixel(2000, 1500));
  QCOMPARE(part.pixel(8, 15), picture.pixel(2001, 1501));
}

void ImageViewerTest::clipboardRoundTrip() {
  auto viewer = MakeViewer();
  viewer->ShowBitmap(SixColours());
  viewer->DoCopy();
  // Puts a blank picture in between, so the six colours can only come back from the clipboard.
  viewer->DoNewImage();
  viewer->DoPaste();
  QCOMPARE(Pixels(viewer->FullPicture), Pixels(SixColours()));
  // Nothing to paste: the picture stays.
  QApplication::clipboard()->setText(QStringLiteral("text"));
  // The clipboard now holds text and no image, so the paste must leave the picture alone.
  viewer->DoPaste();
  QCOMPARE(Pixels(viewer->FullPicture), Pixels(SixColours()));
}

void ImageViewerTest::rulersFollowThePicture() {
  auto viewer = MakeViewer();
  viewer->resize(600, 500);
  viewer->show();
  QCoreApplication::processEvents();
  // Value 0 of each ruler sits where the picture's first column and row are.
  auto check = [&] {
    // All positions are converted to the viewer's coordinates, because the rulers and the picture
    // have different parents or offsets.
    const QPoint picture = viewer->imageViewer->mapTo(viewer.get(), QPoint(0, 0));
    // A ruler's start minus its Scroll() is the place of value 0. Scroll() is negative when the
    // picture begins further in than the ruler.
    QCOMPARE(viewer->graphicRulerTop->mapTo(viewer.get(), QPoint(0, 0)).x() - viewer->graphicRulerTop->Scroll(),
             picture.x());
    QCOMPARE(viewer->graphicRulerLeft->mapTo(viewer.get(), QPoint(0, 0)).y() - viewer->graphicRulerLeft->Scroll(),
             picture.y());
  };
  check();
  QVERIFY(viewer->graphicRulerTop->Scroll() < -50);  // the small picture is centred
  // Two steps lead to 400 %, which makes the picture 800 x 800. That is larger than the window, so
  // there is something to scroll.
  viewer->DoZoomGreater();
  viewer->DoZoomGreater();
  QCoreApplication::processEvents();
  // Only the change is compared, since the offset at position 0 depends on the layout.
  const int scroll = viewer->graphicRulerTop->Scroll();
  viewer->SetScrollPositions(100, 50);
  QCOMPARE(viewer->graphicRulerTop->Scroll(), scroll + 100);
  check();
  // Zooming in doubles the positions.
  viewer->DoZoomGreater();
  // Going from 400 % to 800 % takes 100, 50 to 200, 100, so the same part of the picture stays in
  // view. Zooming out halves the values again.
  QCOMPARE(viewer->HorzPosition(), 200);
  QCOMPARE(viewer->VertPosition(), 100);
  viewer->DoZoomSmaller();
  QCOMPARE(viewer->HorzPosition(), 100);
  check();
}

void ImageViewerTest::mouseShowsPositionAndColour() {
  auto viewer = MakeViewer();
  viewer->show();
  QImage picture(50, 50, QImage::Format_RGB32);
  // A single colour makes the colour check independent of which picture pixel lies under the
  // mouse.
  picture.fill(qRgb(0x12, 0x34, 0x56));
  viewer->ShowBitmap(picture);
  viewer->DoZoomGreater();
  QCoreApplication::processEvents();
  QTest::mouseMove(viewer->imageViewer, QPoint(5, 7));
  // The position is given in the enlarged control's own coordinates: the mouse at 5, 7 reads "5 :
  // 7" although the zoom has been raised.
  QCOMPARE(viewer->PanelText(2), QStringLiteral("5 : 7"));
  QCOMPARE(viewer->PanelText(3), QStringLiteral("#123456"));
  // The panel shows the colour itself as well as its hex text.
  QCOMPARE(viewer->PanelColor(3), QColor(0x12, 0x34, 0x56));
}

void ImageViewerTest::geometryKeptInSettings() {
  // The size is stored before the viewer is made, because the viewer takes it over while it is
  // being built.
  FSettings.WriteInteger("ImageViewer", "Width", 512);
  FSettings.WriteInteger("ImageViewer", "Height", 384);
  {
    auto viewer = MakeViewer();
    QCOMPARE(viewer->size(), QSize(512, 384));
    // The closing brace destroys the viewer, and that is when it writes the new size to the
    // settings.
    viewer->resize(520, 390);
  }
  QCOMPARE(FSettings.ReadInteger("ImageViewer", "Width", 0), 520);
  // The default of -1 tells a state stored as 0 from a missing entry.
  QCOMPARE(FSettings.ReadInteger("ImageViewer", "State", -1), 0);
  QVERIFY(FSettings.ReadBool("ImageViewer", "SetPos", false));
  // The destroyed viewer must also clear the global pointer, which cleanup() would otherwise
  // delete a second time.
  QVERIFY(!formImageViewer);
}

void ImageViewerTest::lockedFileKeepsThePicture() {
  const QString good = WritePicture("good.png", SixColours(), "PNG");
  // A folder cannot be opened for reading, as a file another program locks.
  QVERIFY(QDir(FDir->path()).mkdir(QStringLiteral("locked.png")));
  auto viewer = MakeViewer();
  viewer->LoadImageFile(good);
  viewer->LoadImageFile(FDir->filePath("locked.png"));
  // The message names the whole path, whereas a file that cannot be decoded is named without its
  // folder.
  QCOMPARE(FMessages.size(), 1);
  QVERIFY(FMessages[0].contains(FDir->filePath("locked.png") + QStringLiteral("' wird im Moment exklusiv")));
  // Unlike a file that cannot be decoded, this one leaves both the current file and its picture in
  // place.
  QCOMPARE(viewer->CurrentFile, good);
  QCOMPARE(viewer->FullPicture.size(), QSize(3, 2));
}

// 120 is one notch of a usual mouse wheel, negative towards the user. Without Ctrl the file
// changes and the zoom stays; with Ctrl it is the other way round. Going back from "a.png" wraps
// to "c.png".
void ImageViewerTest::wheelStepsAndZooms_data() {
  QTest::addColumn<int>("delta");
  QTest::addColumn<bool>("ctrl");
  QTest::addColumn<int>("zoomIndex");
  QTest::addColumn<QString>("file");
  QTest::newRow("down: next") << -120 << false << 2 << "b.png";
  QTest::newRow("up: previous") << 120 << false << 2 << "c.png";
  QTest::newRow("ctrl down: zoom out") << -120 << true << 1 << "a.png";
  QTest::newRow("ctrl up: zoom in") << 120 << true << 3 << "a.png";
}

void ImageViewerTest::wheelStepsAndZooms() {
  QFETCH(int, delta);
  QFETCH(bool, ctrl);
  QFETCH(int, zoomIndex);
  QFETCH(QString, file);
  for (const char *name : {"a.png", "b.png", "c.png"})
    WritePicture(QLatin1String(name), SixColours(), "PNG");
  auto viewer = MakeViewer();
  viewer->LoadImageFile(FDir->filePath("a.png"));
  QWidget *viewport = viewer->scrollBox->viewport();
  // The event is built by hand to set the direction and the Ctrl key, and goes to the viewport,
  // where a scroll area receives its wheel events.
  QWheelEvent wheel(QPointF(5, 5), viewport->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta), Qt::NoButton,
                    ctrl ? Qt::ControlModifier : Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(viewport, &wheel);
  QCOMPARE(viewer->ZoomIndex, zoomIndex);
  QCOMPARE(viewer->CurrentFile, FDir->filePath(file));
}

void ImageViewerTest::dragPansTheZoomedPicture() {
  auto viewer = MakeViewer();
  // The window is smaller than the 800 x 800 that the default picture reaches at 400 %, so both
  // directions can scroll.
  viewer->resize(400, 300);
  viewer->show();
  viewer->DoZoomGreater();
  viewer->DoZoomGreater();
  QCoreApplication::processEvents();
  viewer->SetScrollPositions(100, 100);
  TImageControl *image = viewer->imageViewer;
  const QPoint start(150, 150);
  // Screen positions: the picture itself moves under the mouse while it pans.
  const QPoint screen = image->mapToGlobal(start);
  // `by` is always counted from the point of the press, not from the last move. The local position
  // is worked out anew each time, because the picture has moved meanwhile.
  auto drag = [&](const QPoint &by) {
    QMouseEvent move(QEvent::MouseMove, QPointF(image->mapFromGlobal(screen + by)), QPointF(screen + by),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(image, &move);
  };
  QTest::mousePress(image, Qt::LeftButton, {}, start);
  QVERIFY(viewer->Panning);
  // Pulling the picture left and up raises the scroll positions: 100 + 30 = 130 and 100 + 20 =
  // 120.
  drag(QPoint(-30, -20));
  QCOMPARE(viewer->HorzPosition(), 130);
  QCOMPARE(viewer->VertPosition(), 120);
  // Dragging past the origin moves nothing on that axis.
  drag(QPoint(500, 5));
  // Across, 100 - 500 would be below 0, so 130 stays. Down, 100 - 5 = 95 is valid and is taken,
  // which shows that the axes are treated separately.
  QCOMPARE(viewer->HorzPosition(), 130);
  QCOMPARE(viewer->VertPosition(), 95);
  QTest::mouseRelease(image, Qt::LeftButton, {}, start);
  QVERIFY(!viewer->Panning);
}

void ImageViewerTest::hostServices() {
  int quickMenu = 0;
  QList<QColor> colours;
  {
    auto plain = MakeViewer();
    // MakeViewer() installs no colour callback by default, so the menu entry would have nowhere to
    // send a colour.
    QVERIFY(!plain->popupImageViewerColor->isEnabled());
  }
  // The callbacks hold references to the local counters, so these are declared before the viewer
  // and outlive it.
  auto viewer = MakeViewer([&](TImageViewerHost &host) {
    host.HasDocuments = [] { return false; };
    host.ShowQuickMenu = [&] { ++quickMenu; };
    host.ShowColorOnColorPage = [&](const QColor &colour) { colours << colour; };
    host.StartFolder = [this] { return FDir->path(); };
  });
  // The open dialog starts in the host's folder.
  QString folder;
  FFileAnswer = [&](const TModalRequest &request) -> std::optional<TModalReply> {
    // Notes the folder the dialog would open in and cancels, since no file is needed here.
    folder = request.Directory;
    return TModalReply{mrCancel};
  };
  viewer->DoOpenImage();
  QCOMPARE(folder, FDir->path());
  // The pixel under the popup goes to the colour page.
  QImage picture(10, 10, QImage::Format_RGB32);
  // Only the pixel at 3, 4 differs, so a wrong position would report 1, 2, 3 instead.
  picture.fill(qRgb(1, 2, 3));
  picture.setPixel(3, 4, qRgb(200, 100, 50));
  viewer->ShowBitmap(picture);
  viewer->show();
  QVERIFY(viewer->popupImageViewerColor->isEnabled());
  // Sends the signal of a right click directly. The viewer has to remember its position, because
  // the menu entry is triggered afterwards without one.
  Q_EMIT viewer->imageViewer->customContextMenuRequested(QPoint(3, 4));
  viewer->popupImageViewerColor->trigger();
  viewer->popupImageViewer->hide();
  QCOMPARE(colours, (QList<QColor>{QColor(200, 100, 50)}));
  // Closing only hides, and brings the quick menu back when no document is open.
  QVERIFY(viewer->close());
  QVERIFY(!viewer->isVisible());
  // HasDocuments returned false, so the quick menu must be asked for exactly once.
  QCOMPARE(quickMenu, 1);
  // The viewer was only hidden: it still exists and is still the registered one.
  QCOMPARE(formImageViewer, viewer.get());
}

void ImageViewerTest::mainWindowHandsPicturesOverAndAsksForUnknownTypes() {
  // Prepares the user data before TformMain is created.
  QVERIFY(PrepareUserData(FDir->filePath("Halvetra - Morvanti")));
  const QString png = WritePicture("shot.png", SixColours(), "PNG");
  // PNG data under an unknown extension, so it can be shown once the question has been answered
  // with yes to the image viewer.
  const QString odd = WritePicture("shot.xyz", SixColours(), "PNG");
  int asked = 0;
  FFileAnswer = [&](const TModalRequest &request) -> std::optional<TModalReply> {
    if (auto *question = qobject_cast<TformUnknownType *>(request.Dialog)) {
      ++asked;
      // The box is ticked both times, to show that it only counts when the question is not
      // cancelled.
      question->checkBoxShow->setChecked(true);
      // The first reply, 2, cancels the question; the second, 6, makes the viewer load the file.
      return TModalReply{asked == 1 ? 2 : 6};
    }
    return TModalReply{mrCancel};
  };
  {
    TformMain main;
    // The main window passes a picture to the viewer instead of opening a document, so
    // DocumentCount() stays 0, but the file still enters the recent list.
    QVERIFY(main.CreateMDIChild(png));
    QVERIFY(formImageViewer);
    QVERIFY(formImageViewer->isVisible());
    QCOMPARE(formImageViewer->CurrentFile, png);
    QCOMPARE(main.DocumentCount(), 0);
    QCOMPARE(main.tbxMRUList.Items.value(0), png);
    // Cancelled: nothing loads and the question stays on.
    formImageViewer->LoadImageFile(odd);
    QCOMPARE(asked, 1);
    QCOMPARE(formImageViewer->CurrentFile, png);
    // The ticked box must have had no effect, because the question was cancelled.
    QVERIFY(main.FAlertUnknownType);
    formImageViewer->LoadImageFile(odd);
    QCOMPARE(asked, 2);
    QCOMPARE(formImageViewer->CurrentFile, odd);
    QVERIFY(!main.FAlertUnknownType);
    // The choice must also reach the settings, not just the window's own field.
    QCOMPARE(SettingsIni->ReadString("Other", "AlertUnknownType", ""), QStringLiteral("0"));
    // The menu command shows the same window.
    formImageViewer->hide();
    // Keeps the pointer to prove that the menu command shows the hidden viewer again and makes no
    // second one.
    TformImageViewer *kept = formImageViewer;
    main.actionImageViewer->trigger();
    QCOMPARE(formImageViewer, kept);
    QVERIFY(kept->isVisible());
    main.close();
  }
  // Runs after the block has destroyed the main window.
  ForgetDocuments();
}

// As with any Q_OBJECT class defined in a .cpp, the moc output included below must follow the
// class.
QTEST_MAIN(ImageViewerTest)
#include "ImageViewer_test.moc"
