// TformColor: the colour chooser with palette, hexagon, ring, sliders and the screen pipette.
#include "webtools/uColor.h"

#include "platform/ui/ModalRunner.h"
#include "services/hvMultiLanguage.h"
#include "services/hvNamed.h"
#include "services/ColorHelpers.h"
#include "services/WindowHelpers.h"
#include "services/uSettingsIni.h"
#include "services/uSettingsTable.h"
#include "webtools/hvColorPickers.h"
#include "webtools/uColorTools.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QColorDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

// Keeps one colour in FColor and shows it in previews, text fields, sliders, hexagon and ring. A
// change in one control goes to TakeColor, which stores the colour and calls RefreshControls to
// set the others; FUpdating marks that phase so their change signals start no second round. The
// pipette is a drag in three steps, down, move and up, driven by event filters on the chooser's
// own button or on the button of a small separate window. Both closeEvent and done go through
// Finish, which stores the settings and hands the colour back once.
QPointer<TformColor> formColor;
// A QPointer turns null when its window is deleted, so PipetteTarget can test both without a
// dangling pointer.
QPointer<TformColor> formColorDialog;

namespace {

constexpr QSize kZoomSize(97, 97);

// The centre of the area decides which screen is read; a point outside them all falls back to the
// primary one. Without any screen the result is a null image, which the callers turn into black.
QImage GrabScreen(const QRect &area) {
  QScreen *screen = QGuiApplication::screenAt(area.center());
  if (!screen)
    screen = QGuiApplication::primaryScreen();
  if (!screen)
    return {};
  return screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
}

// A function-local static is built on first use, so the reader does not depend on the order of
// static initialisation.
TScreenReader &ScreenReader() {
  static TScreenReader reader = GrabScreen;
  return reader;
}

// Draws the not-xor cross through the centre and the black frame over a magnifier picture.
void DrawZoomMarks(QImage &image) {
  QPainter painter(&image);
  // With a black pen this mode inverts the pixels below: 0x00 becomes 0xFF and the reverse, so the
  // cross shows on dark and on light pictures.
  painter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
  painter.setPen(Qt::black);
  // For the 97 pixel picture the centre is (97 - 1) / 2 = 48 and the half length 97 / 4 = 24, so
  // the cross runs from 24 to 72.
  const int cx = (image.width() - 1) / 2, cy = (image.height() - 1) / 2;
  const int half = image.width() / 4, halfH = image.height() / 4;
  painter.drawLine(cx - half, cy, cx + half, cy);
  painter.drawLine(cx, cy - halfH, cx, cy + halfH);
  // Back to normal painting, or the frame would be inverted pixels instead of plain black.
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter.setPen(Qt::black);
  // A one pixel outline covers one column and row more than the given size, so 96 reaches the last
  // pixel of 97.
  painter.drawRect(0, 0, image.width() - 1, image.height() - 1);
}

QLineEdit *HexEdit(QWidget *parent, const char *name) {
  auto *edit = Named<QLineEdit>(parent, name);
  // Room for "#" and six hex digits.
  edit->setMaxLength(7);
  return edit;
}

}  // namespace

void SetPanelColor(QWidget *panel, TColor color) {
  QPalette colours = panel->palette();
  colours.setColor(QPalette::Window, ColorToQColor(color));
  panel->setPalette(colours);
  // A child widget does not paint its Window colour by itself; without this the palette change
  // would stay invisible.
  panel->setAutoFillBackground(true);
  panel->setProperty("Color", int(color));
}

// An empty reader brings GrabScreen back, so the stored function is never empty and ReadScreen can
// call it without a test.
void SetScreenReader(TScreenReader reader) { ScreenReader() = reader ? std::move(reader) : GrabScreen; }

QImage ReadScreen(const QRect &area) { return ScreenReader()(area); }

TformColor *PipetteTarget() { return formColor ? formColor.data() : formColorDialog.data(); }

// The order matters: all controls are created first, then the settings are loaded, the signals
// connected, and RefreshControls fills everything from FColor. Only the modeless chooser stays on
// top.
TformColor::TformColor(bool modal, const TColorChooserHost &host, QWidget *parent)
    : QDialog(parent, modal ? Qt::Dialog : Qt::Window | Qt::WindowStaysOnTopHint), FHost(host), FModal(modal) {
  setObjectName(QStringLiteral("formColor"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Farben"));
  setProperty("HelpKeyword", QStringLiteral("colors"));
  auto *layout = new QGridLayout(this);

  panelPreview = Named<QFrame>(this, "panelPreview");
  panelPreview->setMinimumSize(80, 40);
  auto *preview = new QVBoxLayout(panelPreview);
  editHex = HexEdit(panelPreview, "editHex");
  preview->addWidget(editHex);
  auto *invertGroup = new QGroupBox(QStringLiteral("Komplementär-Farbe"), this);
  auto *invertLayout = new QVBoxLayout(invertGroup);
  panelPreviewInvert = Named<QFrame>(invertGroup, "panelPreviewInvert");
  panelPreviewInvert->setMinimumSize(80, 30);
  auto *invertInner = new QVBoxLayout(panelPreviewInvert);
  editHexInvert = HexEdit(panelPreviewInvert, "editHexInvert");
  editHexInvert->setReadOnly(true);
  invertInner->addWidget(editHexInvert);
  invertLayout->addWidget(panelPreviewInvert);
  layout->addWidget(panelPreview, 0, 0);
  layout->addWidget(invertGroup, 1, 0);

  // Takes the addresses of the member pointers because it creates the widgets and assigns them.
  // Labels, sliders and edits are walked in step, so the three lists need the same length and
  // order.
  const auto sliderGroup = [this](const QString &caption, const QStringList &labels,
                                  std::initializer_list<std::pair<ThvColorSlider **, const char *>> sliders,
                                  std::initializer_list<std::pair<QLineEdit **, const char *>> edits) {
    auto *group = new QGroupBox(caption, this);
    auto *grid = new QGridLayout(group);
    int row = 0;
    auto edit = edits.begin();
    for (const auto &[slider, name] : sliders) {
      // The ninth character of the object name selects the kind: "trackBarH" gives 'H', which is
      // index 3. Renaming a slider or reordering TKind therefore breaks the mapping.
      const auto kind = ThvColorSlider::TKind(QByteArray("RGBHSV").indexOf(name[8]));
      *slider = Named(new ThvColorSlider(kind, group), name);
      *edit->first = Named<QLineEdit>(group, edit->second);
      (*edit->first)->setMaximumWidth(44);
      grid->addWidget(new QLabel(labels[row], group), row, 0);
      grid->addWidget(*edit->first, row, 1);
      grid->addWidget(*slider, row, 2);
      ++row;
      ++edit;
    }
    return group;
  };
  layout->addWidget(sliderGroup(QStringLiteral("RGB"), {QStringLiteral("Rot:"), QStringLiteral("Grün:"), QStringLiteral("Blau:")},
                                {{&trackBarR, "trackBarR"}, {&trackBarG, "trackBarG"}, {&trackBarB, "trackBarB"}},
                                {{&editR, "editR"}, {&editG, "editG"}, {&editB, "editB"}}),
                    2, 0);
  layout->addWidget(sliderGroup(QStringLiteral("HSV"),
                                {QStringLiteral("Farbton:"), QStringLiteral("Sättigung:"), QStringLiteral("Grauwert:")},
                                {{&trackBarH, "trackBarH"}, {&trackBarS, "trackBarS"}, {&trackBarV, "trackBarV"}},
                                {{&editH, "editH"}, {&editS, "editS"}, {&editV, "editV"}}),
                    3, 0);

  pageControl = Named<QTabWidget>(this, "pageControl");
  auto *palette = new QWidget;
  auto *paletteLayout = new QVBoxLayout(palette);
  colorGrid = Named<ThvColorGrid>(palette, "colorGrid");
  buttonMore = Named<QPushButton>(palette, "buttonMore");
  buttonMore->setText(QStringLiteral("Farbwahl-Dialog"));
  paletteLayout->addWidget(colorGrid);
  paletteLayout->addWidget(buttonMore);
  pageControl->addTab(palette, QStringLiteral("Palette"));
  hexaColor = Named<ThvHexaColorPicker>(pageControl, "hexaColor");
  pageControl->addTab(hexaColor, QStringLiteral("Hex"));
  hslColor = Named<ThvHSLRing>(pageControl, "hslColor");
  pageControl->addTab(hslColor, QStringLiteral("HSL-Ring"));
  layout->addWidget(pageControl, 0, 1, 2, 1);

  auto *pipetteGroup = new QGroupBox(QStringLiteral("Pipette && Einstellungen"), this);
  auto *pipetteLayout = new QGridLayout(pipetteGroup);
  imgZoom = Named<QLabel>(pipetteGroup, "imgZoom");
  imgZoom->setFixedSize(kZoomSize);
  trackBarZoom = Named<QSlider>(pipetteGroup, "trackBarZoom");
  trackBarZoom->setOrientation(Qt::Vertical);
  trackBarZoom->setRange(2, 6);
  buttonPipette = Named<QPushButton>(pipetteGroup, "buttonPipette");
  buttonPipette->setText(QStringLiteral("Pipette"));
  const auto check = [pipetteGroup](const char *name, const QString &caption) {
    auto *box = Named<QCheckBox>(pipetteGroup, name);
    box->setText(caption);
    return box;
  };
  checkBoxWebSafe = check("checkBoxWebSafe", QStringLiteral("Websichere Farben"));
  checkBoxColorReplace = check("checkBoxColorReplace", QStringLiteral("Farben ersetzen"));
  checkBoxHide = check("checkBoxHide", QStringLiteral("Ausblenden bei Pipette"));
  checkBoxClose = check("checkBoxClose", QStringLiteral("Dialog schließen"));
  pipetteLayout->addWidget(imgZoom, 0, 0, 4, 1);
  pipetteLayout->addWidget(new QLabel(QStringLiteral("Zoom:"), pipetteGroup), 0, 1);
  pipetteLayout->addWidget(trackBarZoom, 1, 1, 3, 1);
  pipetteLayout->addWidget(buttonPipette, 4, 0);
  int row = 0;
  for (QCheckBox *box : {checkBoxWebSafe, checkBoxColorReplace, checkBoxHide, checkBoxClose})
    pipetteLayout->addWidget(box, row++, 2);
  layout->addWidget(pipetteGroup, 2, 1, 2, 1);

  auto *buttons = new QHBoxLayout;
  const auto button = [this, buttons](const char *name, const QString &caption) {
    auto *b = Named<QPushButton>(this, name);
    b->setText(caption);
    // QDialog lets Enter press an auto-default button; this keeps these buttons from being
    // triggered while the user types in a field.
    b->setAutoDefault(false);
    buttons->addWidget(b);
    return b;
  };
  buttonOk = button("buttonOk", QStringLiteral("&OK"));
  buttonCancel = button("buttonCancel", QStringLiteral("&Abbrechen"));
  buttonSearch = button("buttonSearch", QStringLiteral("&Suchen"));
  buttonChange = button("buttonChange", QStringLiteral("<->"));
  buttonChange->setToolTip(QStringLiteral("Farben vertauschen"));
  buttonClipboard = button("buttonClipboard", QStringLiteral("&Zwischenabl."));
  layout->addLayout(buttons, 4, 0, 1, 2);

  const TMemIniFile &settings = CurrentSettings();
  checkBoxWebSafe->setChecked(ReadSettingBool(settings, QStringLiteral("Other"), QStringLiteral("ColorWebSafe")));
  checkBoxColorReplace->setChecked(ReadSettingBool(settings, QStringLiteral("Other"), QStringLiteral("ColorReplace")));
  checkBoxHide->setChecked(ReadSettingBool(settings, QStringLiteral("Other"), QStringLiteral("ColorHide")));
  checkBoxClose->setChecked(ReadSettingBool(settings, QStringLiteral("Other"), QStringLiteral("ColorClose")));
  // Finish sets SetPos together with the position, so until the first save the window system
  // places the window.
  if (ReadSettingBool(settings, QStringLiteral("Color"), QStringLiteral("SetPos"))) {
    QRect rect(ReadSettingInt(settings, QStringLiteral("Color"), QStringLiteral("Left")),
               ReadSettingInt(settings, QStringLiteral("Color"), QStringLiteral("Top")), sizeHint().width(),
               sizeHint().height());
    // The stored position may belong to a monitor that is gone; the chooser then goes to the
    // middle of the main window.
    if (!RectOnAnyMonitor(rect) && FHost.MainWindow)
      rect.moveCenter(FHost.MainWindow->geometry().center());
    move(rect.topLeft());
  }

  for (ThvColorSlider *slider : {trackBarR, trackBarG, trackBarB, trackBarH, trackBarS, trackBarV}) {
    slider->SetWebSafe(checkBoxWebSafe->isChecked());
    connect(slider, &ThvColorSlider::ColorChanged, this, [this, slider] { SliderChanged(slider); });
  }
  // textEdited fires for typing only, not for setText, so the values RefreshControls writes do not
  // come back here.
  for (QLineEdit *edit : {editR, editG, editB, editH, editS, editV})
    connect(edit, &QLineEdit::textEdited, this, [this, edit] { FieldChanged(edit); });
  // Ignores a ColorChanged raised while RefreshControls is setting the ring itself; the hexagon
  // below does the same.
  connect(hslColor, &ThvHSLRing::ColorChanged, this, [this] {
    if (!FUpdating)
      TakeColor(hslColor->SelectedColor());
  });
  connect(hexaColor, &ThvHexaColorPicker::ColorChanged, this, [this] {
    if (!FUpdating)
      TakeColor(hexaColor->SelectedColor());
  });
  // Needs no FUpdating test, since RefreshControls does not touch the grid.
  connect(colorGrid, &ThvColorGrid::Clicked, this, [this] { TakeColor(colorGrid->SelectedColor()); });
  connect(editHex, &QLineEdit::textEdited, this, &TformColor::editHexChange);
  editHex->installEventFilter(this);
  connect(buttonMore, &QPushButton::clicked, this, &TformColor::buttonMoreClick);
  connect(checkBoxWebSafe, &QCheckBox::clicked, this, [this] {
    for (ThvColorSlider *slider : {trackBarR, trackBarG, trackBarB, trackBarH, trackBarS, trackBarV})
      slider->SetWebSafe(checkBoxWebSafe->isChecked());
  });
  // The complement becomes the colour, and RefreshControls then computes a new complement from it.
  connect(buttonChange, &QPushButton::clicked, this,
          [this] { TakeColor(HtmlColorToColor(editHexInvert->text())); });
  connect(buttonClipboard, &QPushButton::clicked, this,
          [this] { QGuiApplication::clipboard()->setText(editHex->text()); });
  connect(buttonSearch, &QPushButton::clicked, this, &TformColor::buttonSearchClick);
  connect(buttonOk, &QPushButton::clicked, this, &TformColor::buttonOkClick);
  connect(buttonCancel, &QPushButton::clicked, this, [this] {
    if (FModal)
      reject();
    else
      close();
  });
  // The pipette needs press, drag and release separately, which the clicked signal does not give.
  buttonPipette->installEventFilter(this);
  RefreshControls();
  (new ThvMultiLanguage(this))->Loaded();
}

// The pipette window is created without a parent, so Qt would not delete it with the chooser. If
// it is already gone, the QPointer is null and delete does nothing.
TformColor::~TformColor() { delete formColorPipette; }

void TformColor::SetColor(TColor color) {
  // Drops the top byte and keeps the three channel bytes: 0x01FF0000 becomes 0x00FF0000.
  FColor = color & 0xFFFFFF;
  RefreshControls();
}

void TformColor::TakeColor(TColor color) {
  FColor = color & 0xFFFFFF;
  RefreshControls();
}

void TformColor::RefreshControls() {
  // Stays set until all controls have the new colour, so the handlers for sliders, hexagon and
  // ring ignore signals raised in between.
  FUpdating = true;
  SetPanelColor(panelPreview, FColor);
  SetPanelColor(panelPreviewInvert, ComplementColor(FColor));
  editHexInvert->setText(ColorToHtmlColor(ComplementColor(FColor)));
  // While the user types in the hex field its text is left alone; rewriting it would replace a
  // half-typed code and move the cursor. The flag holds for one refresh only.
  if (!FHexTyped)
    editHex->setText(ColorToHtmlColor(FColor));
  FHexTyped = false;
  editR->setText(QString::number(ColorRed(FColor)));
  editG->setText(QString::number(ColorGreen(FColor)));
  editB->setText(QString::number(ColorBlue(FColor)));
  // The sliders come before the HSV fields, because those fields show the numbers the sliders
  // derive from the colour.
  for (ThvColorSlider *slider : {trackBarR, trackBarG, trackBarB, trackBarH, trackBarS, trackBarV})
    slider->SetSelectedColor(FColor);
  editH->setText(QString::number(trackBarH->Hue()));
  editS->setText(QString::number(trackBarS->Saturation()));
  editV->setText(QString::number(trackBarV->Value()));
  hexaColor->SetSelectedColor(FColor);
  hslColor->SetSelectedColor(FColor);
  FUpdating = false;
}

void TformColor::SliderChanged(ThvColorSlider *slider) {
  if (!FUpdating)
    TakeColor(slider->SelectedColor());
}

void TformColor::FieldChanged(QLineEdit *edit) {
  // Hue is checked against 360, the other fields against 256. A negative result means the text
  // gives no usable value and the colour stays as it is.
  const int value = ColorFieldValue(edit->text(), edit == editH ? 360 : 256);
  if (FUpdating || value < 0)
    return;
  if (edit == editR || edit == editG || edit == editB) {
    const int shift = edit == editR ? 0 : edit == editG ? 8 : 16;
    // Clears one channel and puts the new value in its place. With FColor 0x000010 and 255 typed
    // for green, the shift is 8, the mask leaves 0x000010, and 0xFF00 is added to give 0x00FF10.
    TakeColor((FColor & ~(0xFF << shift)) | (value << shift));
    return;
  }
  ThvColorSlider *slider = edit == editH ? trackBarH : edit == editS ? trackBarS : trackBarV;
  // The slider turns its new value into a colour. FUpdating holds back the slider's own signal
  // meanwhile, so the colour is taken once, by the call below.
  FUpdating = true;
  slider->setValue(value);
  FUpdating = false;
  TakeColor(slider->SelectedColor());
}

void TformColor::editHexChange() {
  if (FUpdating)
    return;
  // Must be set before TakeColor, whose refresh reads and clears it.
  FHexTyped = true;
  TakeColor(HtmlColorToColor(HexFieldCode(editHex->text())));
}

bool TformColor::eventFilter(QObject *watched, QEvent *event) {
  if (watched == editHex && event->type() == QEvent::KeyPress) {
    // Returning true swallows the key, so a refused character never reaches the field.
    return HexFieldRefuses(*static_cast<QKeyEvent *>(event));
  }
  if (watched == buttonPipette) {
    const auto mouse = [event] { return static_cast<QMouseEvent *>(event); };
    switch (event->type()) {
    case QEvent::MouseButtonPress:
      if (mouse()->button() == Qt::LeftButton) {
        // Starts the drag; swallowing the press keeps the button from handling it as a normal
        // click.
        buttonPipetteMouseDown();
        return true;
      }
      break;
    case QEvent::MouseMove:
      // Movement without a running pick is left to the button. When the chooser is hidden, the
      // pipette window's filter makes the same calls instead.
      if (FPicking) {
        buttonPipetteMouseMove(mouse()->globalPosition().toPoint());
        return true;
      }
      break;
    case QEvent::MouseButtonRelease:
      if (FPicking) {
        buttonPipetteMouseUp();
        return true;
      }
      break;
    default: break;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TformColor::buttonMoreClick() {
  QColorDialog dialog(ColorToQColor(FColor), this);
  dialog.setObjectName(QStringLiteral("QColorDialog"));
  if (ExecModal(&dialog) == QDialog::Accepted)
    TakeColor(QColorToColor(dialog.currentColor()));
}

void TformColor::buttonOkClick() {
  if (FModal) {
    accept();
    return;
  }
  // Hands over the field's text as it stands, not a code rebuilt from FColor. The window stays
  // open unless checkBoxClose is set.
  if (FHost.InsertColor)
    FHost.InsertColor(editHex->text(), checkBoxColorReplace->isChecked());
  if (checkBoxClose->isChecked())
    close();
}

void TformColor::buttonSearchClick() {
  if (FHost.SearchColor)
    FHost.SearchColor(editHex->text());
  if (FModal)
    reject();
  else
    close();
}

void TformColor::buttonPipetteMouseDown() {
  buttonPipette->setEnabled(false);
  QApplication::setOverrideCursor(Qt::PointingHandCursor);
  // The factor is fixed for the whole drag; at 2 or more it also keeps ZoomPicture from dividing
  // by zero.
  FZoomFactor = std::clamp(trackBarZoom->value(), 2, 6);
  // Remembered at the press, so the release restores exactly what was hidden, whatever the box
  // says by then.
  FMainHidden = checkBoxHide->isChecked();
  if (!FMainHidden) {
    buttonPipette->grabMouse();
  } else {
    if (FHost.MainWindow)
      FHost.MainWindow->hide();
    if (QWidget *table = FHost.ColorTableWindow ? FHost.ColorTableWindow() : nullptr)
      table->hide();
    hide();
    // The release only hides the pipette window, so one from an earlier pick may still exist.
    delete formColorPipette;
    formColorPipette = new TformColorPipette;
    // Places the window inside the chooser's old right edge: an edge at 848 and a hint width of
    // 200 give x = 848 - 48 - 200 = 600.
    formColorPipette->move(geometry().right() - 48 - formColorPipette->sizeHint().width(), geometry().top());
    formColorPipette->show();
    // Only a visible widget can grab the mouse. The chooser is hidden now, so the button of the
    // window just shown has to do it.
    formColorPipette->buttonPipette->grabMouse();
  }
  // Set last, so mouse events arriving during the preparation are not taken as part of the pick.
  FPicking = true;
}

QImage TformColor::ZoomPicture(const QPoint &globalPos) const {
  // The larger the factor, the smaller the area read: factor 2 reads 97 / 2 = 48 pixels a side,
  // factor 6 reads 16.
  const QSize area(std::max(1, kZoomSize.width() / FZoomFactor), std::max(1, kZoomSize.height() / FZoomFactor));
  // Puts the pointer near the middle of the area: for 48 pixels it starts (48 - 1) / 2 = 23 to the
  // left and above.
  const QRect source(globalPos - QPoint((area.width() - 1) / 2, (area.height() - 1) / 2), area);
  QImage picture = ReadScreen(source).convertToFormat(QImage::Format_RGB32);
  // When the screen cannot be read, a black picture matches the black that buttonPipetteMouseMove
  // picks in that case.
  if (picture.isNull()) {
    picture = QImage(area, QImage::Format_RGB32);
    picture.fill(Qt::black);
  }
  // Fast scaling does not blend neighbours, so single screen pixels stay visible as blocks of
  // their true colour.
  QImage zoomed = picture.scaled(kZoomSize, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  DrawZoomMarks(zoomed);
  return zoomed;
}

void TformColor::buttonPipetteMouseMove(const QPoint &globalPos) {
  if (!FPicking)
    return;
  // Reads the one pixel under the pointer separately, since the magnifier picture is scaled and
  // has marks drawn over it.
  const QImage pixel = ReadScreen(QRect(globalPos, QSize(1, 1)));
  FPickedColor = pixel.isNull() ? clBlack : QColorToColor(pixel.pixelColor(0, 0));
  // Comes before ShowZoom, which prints and paints FColor in the pipette window.
  TakeColor(FPickedColor);
  FZoomBitmap = ZoomPicture(globalPos);
  ShowZoom();
}

void TformColor::ShowZoom() {
  // The pipette window can be closed and deleted during the drag; the picture then goes to the
  // chooser's own label.
  if (FMainHidden && formColorPipette) {
    formColorPipette->imgZoom->setPixmap(QPixmap::fromImage(FZoomBitmap));
    formColorPipette->editHex->setText(ColorToHtmlColor(FColor));
    SetPanelColor(formColorPipette->panelPreview, FColor);
  } else {
    imgZoom->setPixmap(QPixmap::fromImage(FZoomBitmap));
  }
}

// Reached from both event filters and from closeEvent. The FPicking test lets one call per pick
// through, so the override cursor set at the press is removed exactly once.
void TformColor::buttonPipetteMouseUp() {
  if (!FPicking)
    return;
  FPicking = false;
  buttonPipette->setEnabled(true);
  QApplication::restoreOverrideCursor();
  // The grab may be held by either pipette button, so Qt is asked which widget has it.
  if (QWidget *grabber = QWidget::mouseGrabber())
    grabber->releaseMouse();
  TakeColor(FPickedColor);
  if (FMainHidden) {
    if (FHost.MainWindow)
      FHost.MainWindow->show();
    if (QWidget *table = FHost.ColorTableWindow ? FHost.ColorTableWindow() : nullptr)
      table->show();
    show();
    // Hidden rather than deleted, because this can run inside the event filter of that very
    // window.
    if (formColorPipette)
      formColorPipette->hide();
  }
  // With the chooser hidden, ShowZoom drew only in the pipette window, so the last picture is
  // copied here.
  imgZoom->setPixmap(QPixmap::fromImage(FZoomBitmap));
}

// One closing can come here twice: closeEvent calls it, and QDialog::closeEvent then rejects a
// visible dialog, which calls done. Without an ini file the settings are skipped, but the host
// still gets the colour.
void TformColor::Finish() {
  if (FFinished)
    return;
  FFinished = true;
  if (SettingsIni) {
    WriteSettingBool(*SettingsIni, QStringLiteral("Other"), QStringLiteral("ColorWebSafe"), checkBoxWebSafe->isChecked());
    WriteSettingBool(*SettingsIni, QStringLiteral("Other"), QStringLiteral("ColorReplace"),
                     checkBoxColorReplace->isChecked());
    WriteSettingBool(*SettingsIni, QStringLiteral("Other"), QStringLiteral("ColorHide"), checkBoxHide->isChecked());
    WriteSettingBool(*SettingsIni, QStringLiteral("Other"), QStringLiteral("ColorClose"), checkBoxClose->isChecked());
    WriteSettingInt(*SettingsIni, QStringLiteral("Color"), QStringLiteral("Left"), x());
    WriteSettingInt(*SettingsIni, QStringLiteral("Color"), QStringLiteral("Top"), y());
    WriteSettingBool(*SettingsIni, QStringLiteral("Color"), QStringLiteral("SetPos"), true);
  }
  if (FHost.KeepLastColor)
    FHost.KeepLastColor(FColor);
}

void TformColor::closeEvent(QCloseEvent *event) {
  // Ends a running pick first, so the cursor, the mouse grab and the hidden windows are restored
  // before the chooser goes.
  if (FPicking)
    buttonPipetteMouseUp();
  Finish();
  QDialog::closeEvent(event);
}

// accept() and reject() arrive here rather than in closeEvent, so the settings have to be stored
// here too.
void TformColor::done(int result) {
  Finish();
  QDialog::done(result);
}

// --- TformColorPipette

TformColorPipette::TformColorPipette(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::Tool) {
  setObjectName(QStringLiteral("formColorPipette"));
  // Deletion on close clears the chooser's QPointer, which its pipette methods test before use.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Pipette"));
  auto *layout = new QGridLayout(this);
  panelPreview = Named<QFrame>(this, "panelPreview");
  panelPreview->setMinimumSize(40, 24);
  editHex = HexEdit(this, "editHex");
  editHex->setReadOnly(true);
  imgZoom = Named<QLabel>(this, "imgZoom");
  imgZoom->setFixedSize(kZoomSize);
  buttonPipette = Named<QPushButton>(this, "buttonPipette");
  buttonPipette->setText(QStringLiteral("Pipette"));
  layout->addWidget(panelPreview, 0, 0);
  layout->addWidget(editHex, 1, 0);
  layout->addWidget(buttonPipette, 2, 0);
  layout->addWidget(imgZoom, 0, 1, 3, 1);
  buttonPipette->installEventFilter(this);
}

bool TformColorPipette::eventFilter(QObject *watched, QEvent *event) {
  if (watched == buttonPipette) {
    // Looked up for each event, as this window keeps no pointer to its chooser, which may be gone.
    TformColor *target = PipetteTarget();
    // Outside a pick the events go on to the button as usual.
    if (target && target->Picking()) {
      if (event->type() == QEvent::MouseMove) {
        target->buttonPipetteMouseMove(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
        return true;
      }
      if (event->type() == QEvent::MouseButtonRelease) {
        target->buttonPipetteMouseUp();
        return true;
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}
