// The image-map editor's editing operations: the region list and the areas that drawing, moving and resizing give.
#pragma once

#include "webtools/uImageMapModel.h"

#include <functional>

// The regions of the map being edited, in stacking order (the last lies on top). OnChange fires once
// per change; Put fires it only when the entry text differs, so an unchanged size field stays quiet.
class TImageMapRegions {
public:
  int Count() const { return int(FItems.size()); }
  const TImageMapRegion &At(int index) const { return FItems[index]; }
  const QList<TImageMapRegion> &Items() const { return FItems; }
  bool ValidIndex(int index) const { return index >= 0 && index < Count(); }

  void Add(const TImageMapRegion &region);
  void Put(int index, const TImageMapRegion &region);
  void Delete(int index);
  // Takes the entry out and puts it back at `to` (0 the bottom, Count() - 1 the top).
  void Move(int from, int to);
  void Assign(const QList<TImageMapRegion> &regions);
  void Clear();
  // The topmost drawable region that holds the point; -1 when none does.
  int HitTest(const QPoint &point) const;

  std::function<void()> OnChange;

private:
  void Changed();
  QList<TImageMapRegion> FItems;
};

// The rectangle dragged from start to current: the smaller corner and the larger one plus 1.
TImageMapRegion DrawnRectangle(const QPoint &start, const QPoint &current);
// The circle's square: its height follows the dragged x distance.
TImageMapRegion DrawnCircle(const QPoint &start, const QPoint &current);
TImageMapRegion DrawnPolygon(const QList<QPoint> &points);
// The end point a circle's rubber band and square use: y follows the x distance.
QPoint CircleEndPoint(const QPoint &start, const QPoint &current);

// The points of a drawable polygon; empty otherwise.
QList<QPoint> RegionPoints(const TImageMapRegion &region);

TImageMapRegion MovedRegion(const TImageMapRegion &region, int dx, int dy);
// The circle with its top-left corner kept and the given radius.
TImageMapRegion CircleWithRadius(const TImageMapRegion &region, int radius);
// The rectangle with its top-left corner kept and the given size.
TImageMapRegion RectangleWithSize(const TImageMapRegion &region, int width, int height);
// The polygon `refPoints` scaled about the middle of their box: +s percent moves each point s percent
// of its distance further out, −s in; −100 or less puts every point on the middle.
TImageMapRegion ScaledPolygon(const TImageMapRegion &region, const QList<QPoint> &refPoints, int scale);
// round(ref × changed ÷ refChanged), halves to even; the other side of a proportional resize.
int ProportionalSide(int ref, int changed, int refChanged);

// The label drawn on an area: the href, cut to 7 characters and "..." when longer than 10.
QString RegionLabel(const QString &href);
// The regions menu's text: href " (" shape name ")".
QString RegionMenuText(const TImageMapRegion &region);
