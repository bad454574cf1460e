// The colour pickers of the colour page and the colour chooser: sliders, the HSL ring, the hexagon and the grid.
#pragma once

#include "platform/ui/ColorCodec.h"

#include <QSlider>
#include <QWidget>

// Hue 0..359, saturation and value 0..255: the scale every picker and field uses.
struct THsv {
  int H = 0, S = 0, V = 0;
};
THsv ColorToHsv(TColor color);
TColor HsvToColor(int hue, int saturation, int value);
TColor RgbColor(int red, int green, int blue);
inline int ColorRed(TColor color) { return color & 0xFF; }
inline int ColorGreen(TColor color) { return (color >> 8) & 0xFF; }
inline int ColorBlue(TColor color) { return (color >> 16) & 0xFF; }
// Every component moved to the nearest of 0, 51, 102, 153, 204, 255.
TColor WebSafeColor(TColor color);
// All 24 bits inverted.
inline TColor ComplementColor(TColor color) { return (color ^ 0xFFFFFF) & 0xFFFFFF; }

// A slider over one component of a colour; the other components are kept from the last colour set.
class ThvColorSlider : public QSlider {
  Q_OBJECT
public:
  enum TKind { ckRed, ckGreen, ckBlue, ckHue, ckSaturation, ckValue };
  explicit ThvColorSlider(TKind kind, QWidget *parent = nullptr);

  TKind Kind() const { return FKind; }
  TColor SelectedColor() const;
  // A colour the slider already hands out changes nothing, so a chosen hue stays put.
  void SetSelectedColor(TColor color);
  int Hue() const { return FKind == ckHue ? value() : FHsv.H; }
  int Saturation() const { return FKind == ckSaturation ? value() : FHsv.S; }
  int Value() const { return FKind == ckValue ? value() : FHsv.V; }
  void SetWebSafe(bool on);
  bool WebSafe() const { return FWebSafe; }

Q_SIGNALS:
  void ColorChanged();

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  TColor ColorAt(int position) const;
  TKind FKind;
  TColor FColor = 0;
  THsv FHsv;
  bool FWebSafe = false;
};

// A hue ring around a saturation/lightness square.
class ThvHSLRing : public QWidget {
  Q_OBJECT
public:
  explicit ThvHSLRing(QWidget *parent = nullptr);
  TColor SelectedColor() const;
  void SetSelectedColor(TColor color);
  int Hue() const { return FHue; }
  QSize sizeHint() const override { return {140, 140}; }
  // Where the square sits inside the ring.
  QRect SquareRect() const;

Q_SIGNALS:
  void ColorChanged();

protected:
  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;

private:
  void PickAt(const QPoint &point, bool start);
  int FHue = 0, FSaturation = 0, FLightness = 0;  // 0..359, 0..255, 0..255
  bool FDraggingRing = false;
};

// A honeycomb of colours; a click picks a cell.
class ThvHexaColorPicker : public QWidget {
  Q_OBJECT
public:
  explicit ThvHexaColorPicker(QWidget *parent = nullptr);
  TColor SelectedColor() const { return FColor; }
  void SetSelectedColor(TColor color);
  QSize sizeHint() const override { return {180, 170}; }
  // The cells as centre and colour, laid out for the current size.
  struct TCell {
    QPointF Centre;
    TColor Color;
  };
  QList<TCell> Cells() const;

Q_SIGNALS:
  void ColorChanged();

protected:
  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;

private:
  double CellRadius() const;
  TColor FColor = 0;
};

// The 16 basic colours in a 4 × 4 grid.
class ThvColorGrid : public QWidget {
  Q_OBJECT
public:
  explicit ThvColorGrid(QWidget *parent = nullptr);
  TColor SelectedColor() const { return FColor; }
  static TColor GridColor(int index);
  QRect CellRect(int index) const;
  QSize sizeHint() const override { return {120, 120}; }

Q_SIGNALS:
  void Clicked();

protected:
  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;

private:
  TColor FColor = 0;
};
