// TformColor: the colour chooser with palette, hexagon, ring, sliders and the screen pipette.
#pragma once

#include "platform/ui/ColorCodec.h"

#include <QDialog>
#include <QImage>
#include <QPointer>
#include <functional>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QTabWidget;
class ThvColorGrid;
class ThvColorSlider;
class ThvHSLRing;
class ThvHexaColorPicker;
class TformColorPipette;

// What the chooser needs from the main window.
struct TColorChooserHost {
  QWidget *MainWindow = nullptr;
  // OK in the modeless chooser: the hex text into the active document.
  std::function<void(const QString &hex, bool replaceCode)> InsertColor;
  // "Suchen": the hex text into the search page's field.
  std::function<void(const QString &hex)> SearchColor;
  // The project colour table's window while it exists; the pipette hides it with the others.
  std::function<QWidget *()> ColorTableWindow;
  // The colour the chooser had when it was last closed.
  std::function<void(TColor)> KeepLastColor;
};

// Screen pixels of an area in global coordinates; tests and Wayland-less setups replace it.
using TScreenReader = std::function<QImage(const QRect &area)>;
void SetScreenReader(TScreenReader reader);
QImage ReadScreen(const QRect &area);
// Fills a colour preview panel with `color`.
void SetPanelColor(QWidget *panel, TColor color);

// Modeless as `formColor` (OK inserts), modal as `formColorDialog` (callers read editHex).
class TformColor : public QDialog {
  Q_OBJECT
public:
  TformColor(bool modal, const TColorChooserHost &host, QWidget *parent);
  ~TformColor() override;

  void SetColor(TColor color);
  TColor Color() const { return FColor; }
  void RefreshControls();
  bool Picking() const { return FPicking; }
  bool IsModalDialog() const { return FModal; }

  // The pipette, split by mouse phase so the pipette window can forward to them.
  void buttonPipetteMouseDown();
  void buttonPipetteMouseMove(const QPoint &globalPos);
  void buttonPipetteMouseUp();

  QFrame *panelPreview, *panelPreviewInvert;
  QLineEdit *editHex, *editHexInvert;
  QLineEdit *editR, *editG, *editB, *editH, *editS, *editV;
  ThvColorSlider *trackBarR, *trackBarG, *trackBarB, *trackBarH, *trackBarS, *trackBarV;
  QTabWidget *pageControl;
  ThvColorGrid *colorGrid;
  QPushButton *buttonMore;
  ThvHexaColorPicker *hexaColor;
  ThvHSLRing *hslColor;
  QLabel *imgZoom;
  QSlider *trackBarZoom;
  QPushButton *buttonPipette;
  QCheckBox *checkBoxWebSafe, *checkBoxColorReplace, *checkBoxHide, *checkBoxClose;
  QPushButton *buttonOk, *buttonCancel, *buttonSearch, *buttonChange, *buttonClipboard;
  QPointer<TformColorPipette> formColorPipette;

protected:
  void closeEvent(QCloseEvent *event) override;
  void done(int result) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void TakeColor(TColor color);
  void SliderChanged(ThvColorSlider *slider);
  void FieldChanged(QLineEdit *edit);
  void editHexChange();
  void buttonMoreClick();
  void buttonOkClick();
  void buttonSearchClick();
  // The magnifier picture of the screen around a point.
  QImage ZoomPicture(const QPoint &globalPos) const;
  void ShowZoom();
  // Writes the settings and hands the colour back, once.
  void Finish();

  TColorChooserHost FHost;
  bool FModal;
  TColor FColor = 0;
  bool FUpdating = false, FHexTyped = false, FPicking = false, FFinished = false, FMainHidden = false;
  TColor FPickedColor = 0;
  int FZoomFactor = 2;
  QImage FZoomBitmap;
};

// The small window that shows the pipette's colour and magnifier while the others are hidden.
class TformColorPipette : public QWidget {
  Q_OBJECT
public:
  explicit TformColorPipette(QWidget *parent = nullptr);
  QFrame *panelPreview;
  QLineEdit *editHex;
  QLabel *imgZoom;
  QPushButton *buttonPipette;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
};

extern QPointer<TformColor> formColor;
extern QPointer<TformColor> formColorDialog;
// The chooser window to use for a mouse event of the pipette window: the modeless one when it exists.
TformColor *PipetteTarget();
