// TGraphicRuler: a pixel (or inch, centimetre, pica) ruler that follows a scrolled picture.
#pragma once

#include <QColor>
#include <QFrame>
#include <functional>

class QGridLayout;

enum TDivType { dvPixels, dvInches, dvCentimeters, dvPicas };
enum TRulerDir { rdVertical, rdHorizontal };

// A horizontal or vertical ruler with ticks and numbers; the image viewer and
// the image-map editor put one above and one left of their picture and move
// only Scroll when the picture scrolls.
class TGraphicRuler : public QFrame {
  Q_OBJECT
public:
  using TNotifyEvent = std::function<void(TGraphicRuler *sender)>;

  explicit TGraphicRuler(QWidget *parent = nullptr);

  TDivType Divisions() const { return FDivisions; }
  void SetDivisions(TDivType value);
  QColor BackColor() const { return FBackColor; }
  void SetBackColor(const QColor &value);
  QColor RulerColor() const { return FRulerColor; }
  void SetRulerColor(const QColor &value);
  bool Framed() const { return FFramed; }
  void SetFramed(bool value);
  bool MarkerOnTop() const { return FMarkerOnTop; }
  void SetMarkerOnTop(bool value);
  TRulerDir Direction() const { return FDirection; }
  void SetDirection(TRulerDir value);
  float Scale() const { return FScale; }
  // A scale of 0 or less is refused: painting divides by it.
  void SetScale(float value);
  int Scroll() const { return FScroll; }
  // Only invalidates: scrolling a picture moves it many times per paint.
  void SetScroll(int value);

  // Where value v lies at the scale, the scale counted in hundredths.
  qint64 Pos(qint64 v) const;

  TNotifyEvent OnBeginChange;
  TNotifyEvent OnChanged;
  TNotifyEvent OnStopChanged;

  QSize sizeHint() const override { return QSize(100, 26); }

protected:
  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;

private:
  void DrawRuler(QPainter &painter, int width, int height);
  void Tick(QPainter &painter, qint64 at, int from, int end);
  // The number drawn for ruler value `value`.
  void Label(QPainter &painter, qint64 number, qint64 value);

  TDivType FDivisions = dvPixels;
  QColor FBackColor = Qt::white;
  QColor FRulerColor = Qt::black;
  bool FFramed = true;
  bool FMarkerOnTop = true;
  TRulerDir FDirection = rdHorizontal;
  float FScale = 1.0f;
  int FScroll = 0;
  bool FMouseHeld = false;
};

// A picture's rulers in `grid`: a blank corner, graphicRulerTop above and graphicRulerLeft beside `scrollBox`.
void PlacePictureRulers(QWidget *parent, QGridLayout *grid, QWidget *scrollBox, TGraphicRuler *&top,
                        TGraphicRuler *&left);
// Shifts both rulers so that 0 stands at the picture's first pixel, wherever layout and scrolling put it.
void AlignPictureRulers(TGraphicRuler *top, TGraphicRuler *left, const QWidget *picture);
