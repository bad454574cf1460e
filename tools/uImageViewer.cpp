// TformImageViewer: creation, loading, zooming, stepping through the folder, mouse and keys.
#include "tools/uImageViewer.h"

#include "platform/ini/MemIniFile.h"
#include "platform/shell/ImageLists.h"
#include "platform/ui/ColorCodec.h"
#include "platform/ui/MessageBox.h"
#include "services/VMDetection.h"
#include "services/hvMultiLanguage.h"
#include "services/widgets/hvScrollBox.h"
#include "services/ColorHelpers.h"
#include "services/FileHelpers.h"
#include "services/WindowHelpers.h"
#include "services/uSettingsIni.h"
#include "tools/CustomRuler.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <cmath>

// Holds one picture in memory and shows it at one of six zoom steps. A file, a given bitmap or a
// blank page is put into FullPicture, then ShowFullPicture hands its address to the picture
// control and goes back to 100 %. Zooming changes the size of the control and leaves FullPicture
// alone; the control picks the pixels it needs when it paints. Tool bar, keys and wheel lead to
// the same few methods, DoBackNext for the folder and ApplyZoomIndex for the zoom. The controls
// and panel texts must exist before the first picture is shown, which fixes the order in the
// constructor.
TformImageViewer *formImageViewer = nullptr;

namespace {

// The section under which the window's geometry is stored and from which it is restored; both
// calls must name the same one.
constexpr QLatin1StringView kSection{"ImageViewer"};

}  // namespace

// Only what follows the last dot counts, in either case: "a.b.PNG" gives "png" and passes, a name
// without a dot gives an empty suffix and fails.
bool IsImageFileName(const QString &FileName) {
  static const QStringList images = {"png", "jpg", "jpeg", "gif", "bmp"};
  return images.contains(QFileInfo(FileName).suffix().toLower());
}

// The paths are absolute because DoBackNext looks for the current file by its absolute path in
// this list.
QStringList ListImageFiles(const QString &Folder) {
  QFileInfoList entries =
      QDir(Folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
  // The order Windows lists a folder in: names without regard to case.
  std::sort(entries.begin(), entries.end(), [](const QFileInfo &a, const QFileInfo &b) {
    const int order = a.fileName().compare(b.fileName(), Qt::CaseInsensitive);
    // Names that differ only in case compare equal above; the case-sensitive comparison then
    // decides, so "A.png" and "a.png" get a fixed order and do not depend on how the folder was
    // read.
    return order != 0 ? order < 0 : a.fileName() < b.fileName();
  });
  QStringList files;
  for (const QFileInfo &entry : entries)
    if (IsImageFileName(entry.fileName()))
      files << entry.absoluteFilePath();
  return files;
}

TImageControl::TImageControl(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("imageViewer"));
  // Without tracking, moves would arrive only while a button is held, and the status panels could
  // not follow the mouse.
  setMouseTracking(true);
  // Allowed because paintEvent fills the whole exposed rectangle itself; a paint that left pixels
  // out would show leftovers there.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

// Keeps the pointer, not a copy: the picture must not be null and must outlive its display.
// Whoever changes the picture's size has to call this again, since the control's size is worked
// out here.
void TImageControl::ShowPicture(const QImage *picture, double factor) {
  FPicture = picture;
  // Rounds to the nearest whole number, halves to the even one: 3 pixels at 50 % are 1.5 and
  // become 2, 5 pixels are 2.5 and become 2 as well.
  const int width = int(std::nearbyint(picture->width() * factor));
  const int height = int(std::nearbyint(picture->height() * factor));
  // A picture 2 pixels wide at 20 % rounds to 0; the lower bound of 1 keeps the control visible
  // and the divisions by width() and height() valid.
  setFixedSize(qMax(width, 1), qMax(height, 1));
  // A new picture of the same size causes no resize, so the repaint has to be asked for.
  update();
}

// Points outside the control and a missing picture give white, so callers may pass a mouse
// position that has left the picture.
QRgb TImageControl::ZoomedPixel(int x, int y) const {
  if (!FPicture || FPicture->isNull() || x < 0 || y < 0 || x >= width() || y >= height())
    return qRgb(255, 255, 255);
  // Multiplies before dividing, in 64 bits so that large pictures do not overflow. For 100 pixels
  // shown 200 wide, x = 199 gives 199 * 100 / 200 = 99, the last column; as x stays below width(),
  // the result stays inside the picture.
  return FPicture->pixel(int(qint64(x) * FPicture->width() / width()), int(qint64(y) * FPicture->height() / height()));
}

// Uses the same index formula as ZoomedPixel, so the colour read under the mouse is the one
// painted; change both together. The result has the size of the clipped rectangle, which can be
// smaller than `rect`.
QImage TImageControl::ZoomedPart(const QRect &rect) const {
  const QRect part = rect & QRect(0, 0, width(), height());
  QImage image(part.size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  if (!FPicture || FPicture->isNull() || part.isEmpty())
    return image;
  // The viewer keeps its picture in one of these two; anything else is converted here.
  const bool direct =
      FPicture->format() == QImage::Format_RGB32 || FPicture->format() == QImage::Format_ARGB32_Premultiplied;
  // For the two direct formats this shares the pixels with FPicture and copies nothing. Both hold
  // 32 bits a pixel, and Format_RGB32 keeps its top byte at 0xff, so its values can be written
  // unchanged into the premultiplied image as opaque pixels.
  const QImage source = direct ? *FPicture : FPicture->convertToFormat(QImage::Format_ARGB32_Premultiplied);
  // The source column of each target column is the same in every row, so it is worked out once and
  // the inner loop below only looks it up.
  std::vector<int> columns(size_t(part.width()));
  for (int x = 0; x < part.width(); ++x)
    columns[size_t(x)] = int(qint64(part.x() + x) * source.width() / width());
  for (int y = 0; y < part.height(); ++y) {
    const auto *from = reinterpret_cast<const QRgb *>(
        source.constScanLine(int(qint64(part.y() + y) * source.height() / height())));
    auto *to = reinterpret_cast<QRgb *>(image.scanLine(y));
    for (int x = 0; x < part.width(); ++x)
      to[x] = from[columns[size_t(x)]];
  }
  return image;
}

void TImageControl::paintEvent(QPaintEvent *event) {
  QPainter painter(this);
  const QRect exposed = event->rect();
  painter.fillRect(exposed, Qt::white);
  if (!FPicture)
    return;
  // The exposed rectangle lies inside the control, so clipping takes nothing off its top left and
  // the part can be drawn at that corner.
  QImage part = ZoomedPart(exposed);
  // A transparent picture shows on white.
  painter.drawImage(exposed.topLeft(), part);
}

// The three mouse handlers call the window's callback first, if one is set, and then pass the
// event to the base class.
void TImageControl::mousePressEvent(QMouseEvent *event) {
  if (OnMouseDown)
    OnMouseDown(event);
  QWidget::mousePressEvent(event);
}

void TImageControl::mouseMoveEvent(QMouseEvent *event) {
  if (OnMouseMove)
    OnMouseMove(event);
  QWidget::mouseMoveEvent(event);
}

void TImageControl::mouseReleaseEvent(QMouseEvent *event) {
  if (OnMouseUp)
    OnMouseUp(event);
  QWidget::mouseReleaseEvent(event);
}

// Keeps a reference to Settings, which must outlive the window because the destructor still writes
// to it; Host is copied.
TformImageViewer::TformImageViewer(TMemIniFile &Settings, const TImageViewerHost &Host, QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowStaysOnTopHint), FSettings(Settings), FHost(Host) {
  setObjectName(QStringLiteral("formImageViewer"));
  setWindowTitle(QStringLiteral("Bildbetrachter"));
  setWindowIcon(TImageList(TImageListKind::Main, kImageSizeSmall).Icon(MainImage::ImageViewer));
  setProperty("HelpKeyword", QStringLiteral("imageviewer"));
  CloseOnEscape(this);
  // Set here and not by the caller: OpenImageViewer relies on the constructor to register the
  // instance.
  formImageViewer = this;
  FPrinter = new QPrinter(QPrinter::HighResolution);
  BuildControls();
  multiLanguage = new ThvMultiLanguage(this);
  multiLanguage->Loaded();
  // Read after Loaded(), so a title changed by the translation is the one kept, and before
  // DoNewImage, which sets the title from it.
  BaseCaption = windowTitle();
  // Needs the finished controls and panels, because it ends in ShowFullPicture. From here on
  // FullPicture is never null at the first paint.
  DoNewImage();
  RestoreWindowGeometry(FSettings, this, kSection, 650, 450, FHost.MainWindow);
}

TformImageViewer::~TformImageViewer() {
  StoreWindowGeometry(FSettings, this, kSection);
  // Clears the global pointer only if it still means this window; OpenImageViewer then makes a new
  // one on its next call.
  if (formImageViewer == this)
    formImageViewer = nullptr;
  // The dialog works on FPrinter, so it has to go before the printer does.
  delete dlgPrint;
  delete FPrinter;
}

// Falls back to the default text while multiLanguage is not yet made; line break marks are
// expanded in either case.
QString TformImageViewer::GetString(const QString &key, const QString &defaultText) const {
  return ExpandLineBreaks(multiLanguage ? multiLanguage->GetString(key, defaultText) : defaultText);
}

void TformImageViewer::BuildControls() {
  BuildToolBar();
  auto *central = new QWidget(this);
  auto *grid = new QGridLayout(central);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);
  scrollBox = new ThvScrollBox(central);
  scrollBox->setObjectName(QStringLiteral("scrollBox"));
  scrollBox->setAlignment(Qt::AlignCenter);
  // The picture control must keep the size ShowPicture gives it; a resizable widget would be
  // stretched to the scroll box and the zoom lost.
  scrollBox->setWidgetResizable(false);
  scrollBox->setFocusPolicy(Qt::NoFocus);
  imageViewer = new TImageControl;
  imageViewer->setContextMenuPolicy(Qt::CustomContextMenu);
  scrollBox->setWidget(imageViewer);
  PlacePictureRulers(central, grid, scrollBox, graphicRulerTop, graphicRulerLeft);
  graphicRulerTop->SetScroll(-22);
  graphicRulerLeft->SetScroll(2);
  setCentralWidget(central);
  // Connected only after the rulers have been placed, since UpdateRulers uses both; the same holds
  // for the event filters below.
  scrollBox->OnScroll = [this](QObject *, int, int) { UpdateRulers(); };
  // Three objects are watched for different reasons: the control for its moves and size changes,
  // the scroll box for arrow keys, its viewport for the wheel.
  imageViewer->installEventFilter(this);
  scrollBox->installEventFilter(this);
  scrollBox->viewport()->installEventFilter(this);
  imageViewer->OnMouseDown = [this](QMouseEvent *e) { ImageMouseDown(e); };
  imageViewer->OnMouseMove = [this](QMouseEvent *e) { ImageMouseMove(e); };
  imageViewer->OnMouseUp = [this](QMouseEvent *e) { ImageMouseUp(e); };

  popupImageViewer = new QMenu(this);
  popupImageViewer->setObjectName(QStringLiteral("popupImageViewer"));
  popupImageViewerColor = popupImageViewer->addAction(QStringLiteral("Farbe des Pixels übernehmen"));
  popupImageViewerColor->setObjectName(QStringLiteral("popupImageViewerColor"));
  popupImageViewerColor->setEnabled(bool(FHost.ShowColorOnColorPage));
  connect(imageViewer, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
    // Remembered because the mouse has moved on to the menu by the time the command runs.
    FPopupPoint = at;
    popupImageViewer->popup(imageViewer->mapToGlobal(at));
  });
  connect(popupImageViewerColor, &QAction::triggered, this, [this] {
    // The control may have changed its size since the click, so the point is checked again before
    // its colour is passed on.
    if (FHost.ShowColorOnColorPage && QRect(QPoint(0, 0), imageViewer->size()).contains(FPopupPoint))
      FHost.ShowColorOnColorPage(QColor(imageViewer->ZoomedPixel(FPopupPoint.x(), FPopupPoint.y())));
  });

  barStatus = new QStatusBar(this);
  barStatus->setObjectName(QStringLiteral("barStatus"));
  setStatusBar(barStatus);
  // Three widths make four panels: 0 stretches for the file, then 80 for the size, 70 for the
  // position and 70 for the colour.
  FPanels = AddStatusPanels(barStatus, {80, 70, 70});
  // SetPanel writes by index and does not extend the list, so each panel needs its entry before
  // the first text is shown.
  for (qsizetype i = 0; i < FPanels.size(); ++i)
    FPanelTexts << QString();

}

void TformImageViewer::BuildToolBar() {
  barViewer = addToolBar(QStringLiteral("barViewer"));
  barViewer->setObjectName(QStringLiteral("barViewer"));
  barViewer->setMovable(false);
  // Makes an action, stores it in the given member and connects it to a method without parameters.
  // An empty key sequence means no shortcut.
  auto button = [this](QAction *&member, const char *name, const QString &hint, const QKeySequence &key,
                       void (TformImageViewer::*run)()) {
    member = barViewer->addAction(hint);
    member->setObjectName(QLatin1String(name));
    member->setToolTip(hint);
    if (!key.isEmpty()) {
      member->setShortcut(key);
      member->setShortcutContext(Qt::WindowShortcut);
    }
    connect(member, &QAction::triggered, this, run);
  };
  button(barViewerNew, "barViewerNew", QStringLiteral("Neue Datei"), {}, &TformImageViewer::DoNewImage);
  button(barViewerOpen, "barViewerOpen", QStringLiteral("Datei öffnen"), {}, &TformImageViewer::DoOpenImage);
  button(barViewerSave, "barViewerSave", QStringLiteral("Datei speichern"), {}, &TformImageViewer::DoSaveImage);
  barViewer->addSeparator();
  button(barViewerCopy, "barViewerCopy", QStringLiteral("Kopieren"), QKeySequence(Qt::CTRL | Qt::Key_C),
         &TformImageViewer::DoCopy);
  button(barViewerPaste, "barViewerPaste", QStringLiteral("Einfügen"), QKeySequence(Qt::CTRL | Qt::Key_V),
         &TformImageViewer::DoPaste);
  barViewer->addSeparator();
  button(barViewerPrint, "barViewerPrint", QStringLiteral("Drucken"), {}, &TformImageViewer::DoPrint);
  barViewer->addSeparator();
  barViewerBack = barViewer->addAction(QStringLiteral("Voriges Bild im Ordner öffnen"));
  barViewerBack->setObjectName(QStringLiteral("barViewerBack"));
  barViewerBack->setProperty("Tag", 0);
  barViewerNext = barViewer->addAction(QStringLiteral("Nächstes Bild im Ordner öffnen"));
  barViewerNext->setObjectName(QStringLiteral("barViewerNext"));
  barViewerNext->setProperty("Tag", 1);
  // DoBackNext needs a direction, which the helper above cannot pass, so these two are connected
  // by hand and carry it in "Tag": 0 back, 1 next.
  for (QAction *step : {barViewerBack, barViewerNext})
    connect(step, &QAction::triggered, this, [this, step] { DoBackNext(step->property("Tag").toInt() == 1); });
  barViewer->addSeparator();
  button(barViewerZoomSmaller, "barViewerZoomSmaller", QStringLiteral("Vorige Zoomstufe"), {},
         &TformImageViewer::DoZoomSmaller);
  barViewerZoom = new QComboBox(barViewer);
  barViewerZoom->setObjectName(QStringLiteral("barViewerZoom"));
  // The entries must match ZoomFactors in number and order, because the index chosen here is used
  // directly as the index there.
  barViewerZoom->addItems({"20%", "50%", "100%", "200%", "400%", "800%"});
  barViewerZoom->setCurrentIndex(2);
  barViewer->addWidget(barViewerZoom);
  // activated comes only from a choice by the user. ShowFullPicture and ApplyZoomIndex can
  // therefore set the index in code without starting another zoom.
  connect(barViewerZoom, &QComboBox::activated, this, [this] { SelectZoom(); });
  button(barViewerZoomGreater, "barViewerZoomGreater", QStringLiteral("Nächste Zoomstufe"), {},
         &TformImageViewer::DoZoomGreater);
  barViewer->addSeparator();

  auto *options = new QMenu(this);
  barViewerOptionsEffects = options->addMenu(QStringLiteral("Effekte"));
  barViewerOptionsEffects->setObjectName(QStringLiteral("barViewerOptionsEffects"));
  const struct {
    const char *Name;
    const char *Caption;
    std::function<void()> Run;
  } effects[] = {
      {"barViewerOptionsEffectsBlur", "Verwischen", [this] { DoBlur(); }},
      {"barViewerOptionsEffectsSoften", "Weichzeichnen", [this] { DoSoften(); }},
      {"barViewerOptionsEffectsInvert", "Invertieren", [this] { DoInvert(); }},
      {"barViewerOptionsEffectsGray", "Graustufen", [this] { DoGray(); }},
      {"barViewerOptionsEffectsLight", "Helligkeit ändern", [this] { DoBrightness(); }},
      {"barViewerOptionsEffectsContrast", "Kontrast ändern", [this] { DoContrast(); }},
      {"barViewerOptionsEffectsMirrorH", "Horizontal spiegeln", [this] { DoMirror(true); }},
      {"barViewerOptionsEffectsMirrorV", "Vertikal spiegeln", [this] { DoMirror(false); }},
      {"barViewerOptionsEffectsRotate", "90°-Drehung", [this] { DoRotate(); }},
  };
  for (const auto &effect : effects) {
    QAction *item = barViewerOptionsEffects->addAction(QString::fromUtf8(effect.Caption));
    item->setObjectName(QLatin1String(effect.Name));
    // The connection keeps its own copy of the function, so the local table may end with this
    // method.
    connect(item, &QAction::triggered, this, effect.Run);
  }
  barViewerOptionsSize = options->addAction(QStringLiteral("Größe ändern"));
  barViewerOptionsSize->setObjectName(QStringLiteral("barViewerOptionsSize"));
  connect(barViewerOptionsSize, &QAction::triggered, this, &TformImageViewer::DoResize);
  barViewerOptions = new QToolButton(barViewer);
  barViewerOptions->setObjectName(QStringLiteral("barViewerOptions"));
  barViewerOptions->setText(QStringLiteral("Optionen"));
  barViewerOptions->setMenu(options);
  barViewerOptions->setPopupMode(QToolButton::InstantPopup);
  barViewer->addWidget(barViewerOptions);
}

// Keeps the whole text beside the label, since panel 0 may show a shortened path; resizeEvent
// shortens it anew from this copy.
void TformImageViewer::SetPanel(int panel, const QString &text) {
  FPanelTexts[panel] = text;
  ShowStatusPanel(FPanels[panel], panel, text);
}

QList<QLabel *> AddStatusPanels(QStatusBar *bar, const QList<int> &widths) {
  QList<QLabel *> panels;
  // Runs one past the last width, because panel 0 has none of its own: panel i takes widths[i -
  // 1].
  for (qsizetype i = 0; i <= widths.size(); ++i) {
    auto *panel = new QLabel(bar);
    panel->setObjectName(QStringLiteral("barStatusPanel%1").arg(i));
    if (i == 0) {
      panel->setMinimumWidth(20);
      bar->addWidget(panel, 1);
    } else {
      panel->setFixedWidth(widths[i - 1]);
      bar->addPermanentWidget(panel);
    }
    panels << panel;
  }
  return panels;
}

void ShowStatusPanel(QLabel *label, int panel, const QString &text) {
  // Leaves 4 pixels of room and never shortens to less than 20, which also covers a label that has
  // not been laid out yet.
  label->setText(panel == 0 ? ShortenPath(text, label->font(), qMax(label->width() - 4, 20)) : text);
}

// An index without a panel gives an empty text here, whereas PanelColor needs a valid one.
QString TformImageViewer::PanelText(int panel) const { return FPanelTexts.value(panel); }

QColor TformImageViewer::PanelColor(int panel) const {
  return FPanels[panel]->palette().color(QPalette::WindowText);
}

int TformImageViewer::HorzPosition() const { return scrollBox->horizontalScrollBar()->value(); }
int TformImageViewer::VertPosition() const { return scrollBox->verticalScrollBar()->value(); }

void TformImageViewer::SetScrollPositions(int horz, int vert) {
  scrollBox->horizontalScrollBar()->setValue(horz);
  scrollBox->verticalScrollBar()->setValue(vert);
}

void TformImageViewer::UpdateRulers() { AlignPictureRulers(graphicRulerTop, graphicRulerLeft, imageViewer); }

// Expects a FullPicture that is not null. The scroll positions and rulers come last, after the
// control has its new size.
void TformImageViewer::ShowFullPicture() {
  // Other formats are converted once here, so that ZoomedPart can read the rows directly and need
  // not convert the picture at each paint.
  if (FullPicture.format() != QImage::Format_RGB32 && FullPicture.format() != QImage::Format_ARGB32_Premultiplied)
    FullPicture = FullPicture.convertToFormat(FullPicture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                            : QImage::Format_RGB32);
  imageViewer->ShowPicture(&FullPicture, 1.0);
  SetPanel(1, QStringLiteral("%1x%2").arg(FullPicture.width()).arg(FullPicture.height()));
  barViewerZoom->setCurrentIndex(2);
  // Index 2 is the factor 1.0 handed to ShowPicture above. Both indices are set, so the next zoom
  // step counts from 100 %.
  ZoomIndex = NewZoomIndex = 2;
  SetScrollPositions(0, 0);
  UpdateRulers();
}

// `picture` is left untouched when the file is skipped and is null when it could not be read; only
// Read promises a usable one.
TPictureFileRead ReadPictureFile(QWidget *owner, const TPictureWindowHost &host, const QString &FileName,
                                 const std::function<QString(const QString &key, const QString &defaultText)> &getString,
                                 QImage &picture) {
  // Without AlertUnknownType, or when it returns false, an unknown type is simply tried. If it
  // returns true, the file goes on only when AskUnknownType exists and returns true.
  if (!IsImageFileName(FileName) && host.AlertUnknownType && host.AlertUnknownType() &&
      !(host.AskUnknownType && host.AskUnknownType(FileName)))
    return TPictureFileRead::Skipped;
  if (IsFileLockedForReading(FileName)) {
    ShowMessageBox(owner,
                   getString(QStringLiteral("FileInUse"),
                             QStringLiteral("Datei '%s' wird im Moment exklusiv von einem anderen Programm "
                                            "benutzt.$line_break$Sie kann deshalb nicht geöffnet werden!"))
                       .replace(QStringLiteral("%s"), FileName),
                   getString(QStringLiteral("TitleInformation"), QStringLiteral("Information")),
                   MB_OK | MB_ICONINFORMATION);
    return TPictureFileRead::Skipped;
  }
  QImageReader reader(FileName);
  // Goes by the content, so a PNG named ".jpg" still opens, as does a picture whose unknown
  // extension was accepted above.
  reader.setDecideFormatFromContent(true);
  picture = reader.read();
  if (!picture.isNull())
    return TPictureFileRead::Read;
  ShowMessageBox(owner,
                 getString(QStringLiteral("ImageError"),
                           QStringLiteral("Die Datei '%s' konnte nicht als Bild geöffnet werden!"))
                     .replace(QStringLiteral("%s"), QFileInfo(FileName).fileName()),
                 getString(QStringLiteral("TitleWarning"), QStringLiteral("Warnung")), MB_OK | MB_ICONWARNING);
  return TPictureFileRead::NotAPicture;
}

void TformImageViewer::LoadImageFile(const QString &FileName) {
  QImage picture;
  const TPictureFileRead read = ReadPictureFile(
      this, FHost, FileName,
      [this](const QString &key, const QString &defaultText) { return GetString(key, defaultText); }, picture);
  // A file that is no picture leaves a blank page, while a skipped one leaves the old picture,
  // title and CurrentFile in place. FileName can be a reference to CurrentFile, as in showEvent,
  // and DoNewImage empties that; it must not be used after this call.
  if (read == TPictureFileRead::NotAPicture)
    DoNewImage();
  if (read != TPictureFileRead::Read)
    return;
  const QString name = QFileInfo(FileName).fileName();
  CurrentFile = FileName;
  SetPanel(0, FileName);
  setWindowTitle(BaseCaption + QStringLiteral(" - [") + name + QLatin1Char(']'));
  FullPicture = picture;
  ShowFullPicture();
}

void TformImageViewer::ShowBitmap(const QImage &Bitmap) {
  if (Bitmap.isNull()) {
    DoNewImage();
    return;
  }
  CurrentFile.clear();
  SetPanel(0, QString());
  setWindowTitle(BaseCaption);
  // A deep copy, so later changes to the caller's pixels do not reach the viewer.
  FullPicture = Bitmap.copy();
  ShowFullPicture();
}

// With CurrentFile empty, DoBackNext does nothing and showEvent reloads nothing.
void TformImageViewer::DoNewImage() {
  CurrentFile.clear();
  SetPanel(0, QString());
  setWindowTitle(BaseCaption);
  FullPicture = QImage(200, 200, QImage::Format_RGB32);
  FullPicture.fill(Qt::white);
  ShowFullPicture();
}

void TformImageViewer::RefreshImage() {
  if (FullPicture.isNull()) {
    DoNewImage();
    return;
  }
  ShowFullPicture();
}

// Expects Factor to belong to NewZoomIndex, which ApplyZoomIndex sets beforehand. The old index is
// kept first, as the step count below is the difference of the two.
void TformImageViewer::ZoomImage(double Factor) {
  const int old = ZoomIndex;
  ZoomIndex = NewZoomIndex;
  const double width = std::nearbyint(FullPicture.width() * Factor);
  const double height = std::nearbyint(FullPicture.height() * Factor);
  // A Qt widget can be at most 16777215 pixels wide or high. At 800 % a width of 2097151 still
  // fits with 16777208, while 2097152 gives 16777216 and the view returns to 100 %.
  if (FullPicture.isNull() || width > QWIDGETSIZE_MAX || height > QWIDGETSIZE_MAX) {
    RefreshImage();
    return;
  }
  // Read before ShowPicture, because a smaller control shortens the scroll range and would cut the
  // old positions off.
  int horz = HorzPosition(), vert = VertPosition();
  imageViewer->ShowPicture(&FullPicture, Factor);
  SetPanel(1, QStringLiteral("%1x%2").arg(FullPicture.width()).arg(FullPicture.height()));
  // The number of steps moved: one step up, d = 1, turns position 30 into 60, one step down, d =
  // -1, turns 60 into 30. Choosing the current step again gives d = 0 and scrolls to the top left.
  // The divisor is never zero, as d is negative there.
  const int d = ZoomIndex - old;
  if (d >= 0) {
    horz *= 2 * d;
    vert *= 2 * d;
  } else {
    horz /= -2 * d;
    vert /= -2 * d;
  }
  SetScrollPositions(horz, vert);
  UpdateRulers();
}

// The index must lie in 0 to 5, as it is not checked before ZoomFactors is read; the three callers
// below see to that.
void TformImageViewer::ApplyZoomIndex(int index) {
  NewZoomIndex = index;
  barViewerZoom->setCurrentIndex(index);
  ZoomImage(ZoomFactors[index]);
}

// Wraps around: from 800 % the next step is 20 %, and DoZoomSmaller goes from 20 % to 800 %.
void TformImageViewer::DoZoomGreater() { ApplyZoomIndex(ZoomIndex >= 5 ? 0 : ZoomIndex + 1); }

void TformImageViewer::DoZoomSmaller() { ApplyZoomIndex(ZoomIndex <= 0 ? 5 : ZoomIndex - 1); }

// The bound turns the -1 of a box without a selection into step 0.
void TformImageViewer::SelectZoom() { ApplyZoomIndex(qBound(0, barViewerZoom->currentIndex(), 5)); }

void TformImageViewer::DoBackNext(bool next) {
  if (CurrentFile.trimmed().isEmpty())
    return;
  const QFileInfo current(CurrentFile);
  const QStringList files = ListImageFiles(current.absolutePath());
  if (files.isEmpty())
    return;
  // The index is -1 if the file has gone from the folder or its extension is not in the list. Next
  // then gives 0, the first file, and back gives -2, which wraps to the last. With three files,
  // next from index 2 gives 3 and wraps to 0.
  const int i = int(files.indexOf(current.absoluteFilePath()));
  int j;
  if (next)
    j = i + 1 >= files.size() ? 0 : i + 1;
  else
    j = i - 1 < 0 ? int(files.size()) - 1 : i - 1;
  LoadImageFile(files[j]);
}

void TformImageViewer::showEvent(QShowEvent *event) {
  QMainWindow::showEvent(event);
  // Showing the window again reads the file anew, so changes made on disk meanwhile appear; the
  // zoom returns to 100 % with it.
  if (!CurrentFile.trimmed().isEmpty())
    LoadImageFile(CurrentFile);
  if (FHost.HideQuickMenu)
    FHost.HideQuickMenu();
}

void TformImageViewer::closeEvent(QCloseEvent *event) {
  QMainWindow::closeEvent(event);
  // The quick menu comes back only if the host can tell about documents and reports none; without
  // HasDocuments it stays as it is.
  if (FHost.HasDocuments && !FHost.HasDocuments() && FHost.ShowQuickMenu)
    FHost.ShowQuickMenu();
}

void TformImageViewer::resizeEvent(QResizeEvent *event) {
  QMainWindow::resizeEvent(event);
  // The width of panel 0 changes with the window, so its path is shortened afresh from the stored
  // text.
  SetPanel(0, FPanelTexts[0]);
  UpdateRulers();
}

void TformImageViewer::keyPressEvent(QKeyEvent *event) {
  switch (event->key()) {
  case Qt::Key_Left: DoBackNext(false); break;
  case Qt::Key_Right: DoBackNext(true); break;
  case Qt::Key_Up: DoZoomGreater(); break;
  case Qt::Key_Down: DoZoomSmaller(); break;
  // Returns instead of breaking, so that other keys are not accepted here and the base class
  // decides about them.
  default: QMainWindow::keyPressEvent(event); return;
  }
  event->accept();
}

// Returning true keeps the event from the watched object: the scroll box would otherwise scroll on
// arrow keys and wheel. Move and Resize are only noticed and go on to the control.
bool TformImageViewer::eventFilter(QObject *watched, QEvent *event) {
  if (watched == imageViewer && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
    UpdateRulers();
  } else if (watched == scrollBox && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down) {
      keyPressEvent(static_cast<QKeyEvent *>(event));
      return true;
    }
  } else if (watched == scrollBox->viewport() && event->type() == QEvent::Wheel) {
    const auto *wheel = static_cast<QWheelEvent *>(event);
    const bool down = wheel->angleDelta().y() < 0;
    // A purely sideways wheel movement is swallowed; it has no direction for zoom or folder.
    if (wheel->angleDelta().y() == 0)
      return true;
    if (wheel->modifiers() & Qt::ControlModifier)
      down ? DoZoomSmaller() : DoZoomGreater();
    else
      DoBackNext(down);
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

void TformImageViewer::ShowPixelColour(const QPoint &at) {
  // The position counts zoomed pixels, not those of the file: at 200 % column 10 of the picture
  // shows as 20 or 21.
  SetPanel(2, QStringLiteral("%1 : %2").arg(at.x()).arg(at.y()));
  const QColor colour(imageViewer->ZoomedPixel(at.x(), at.y()));
  SetPanel(3, ColorToHtmlColor(QColorToColor(colour)));
  QPalette palette = FPanels[3]->palette();
  palette.setColor(QPalette::WindowText, colour);
  // The colour's code is written in the colour itself, on this label only.
  FPanels[3]->setPalette(palette);
}

void TformImageViewer::ImageMouseDown(QMouseEvent *event) {
  if (event->button() != Qt::LeftButton)
    return;
  Panning = true;
  PanStart.Horz = HorzPosition();
  PanStart.Vert = VertPosition();
  // Global coordinates, because scrolling moves the control under the mouse and a position
  // relative to it would shift with each step.
  PanStart.Mouse = event->globalPosition().toPoint();
}

void TformImageViewer::ImageMouseMove(QMouseEvent *event) {
  const QPoint global = event->globalPosition().toPoint();
  // During a drag the mouse can leave the window; the panels then keep their last position and
  // colour while the panning goes on.
  if (frameGeometry().contains(global))
    ShowPixelColour(event->position().toPoint());
  if (!Panning)
    return;
  // Counted from the start of the drag, so rounding or skipped moves do not add up. With a start
  // position of 30, dragging from 500 to 460 gives 30 + 500 - 460 = 70: the picture follows the
  // mouse to the left.
  const int horz = PanStart.Horz + PanStart.Mouse.x() - global.x();
  const int vert = PanStart.Vert + PanStart.Mouse.y() - global.y();
  QScrollBar *horzBar = scrollBox->horizontalScrollBar();
  QScrollBar *vertBar = scrollBox->verticalScrollBar();
  // The range is the whole picture's length, as the positions count it.
  if (horz > 0 && horz < horzBar->maximum() + horzBar->pageStep())
    horzBar->setValue(horz);
  if (vert > 0 && vert < vertBar->maximum() + vertBar->pageStep())
    vertBar->setValue(vert);
}

void TformImageViewer::ImageMouseUp(QMouseEvent *event) {
  // Releasing another button does not end a drag with the left one.
  if (event->button() == Qt::LeftButton)
    Panning = false;
}

// Settings and Host are taken over only when the window is made; later calls use nothing but
// Host.MainWindow and return the same window.
TformImageViewer *OpenImageViewer(TMemIniFile &Settings, const TImageViewerHost &Host) {
  // The result of new is not stored here, because the constructor sets formImageViewer itself.
  if (!formImageViewer)
    new TformImageViewer(Settings, Host);
  PrepareWindowParent(formImageViewer, Host.MainWindow, false);
  formImageViewer->show();
  formImageViewer->raise();
  return formImageViewer;
}
