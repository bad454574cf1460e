// The image-map editor's editing operations: the region list and the areas that drawing, moving and resizing give.
#include "webtools/uImageMapEditing.h"

#include <cmath>

namespace {

// Keeps the stacked list of areas and computes new areas from drag points and size values. The
// geometry functions leave their argument alone and return a changed copy, which takes effect once
// it is stored with Add or Put. Coordinates live as text in Coords, so a change means parsing,
// calculating and joining them again here, with the link and other fields carried over. Moving and
// resizing return an area unchanged when its shape does not fit.
TImageMapRegion WithCoordinates(const TImageMapRegion &region, QChar letter, const QList<int> &values) {
  TImageMapRegion changed = region;
  changed.Letter = letter;
  changed.Coords = JoinCoordinates(values);
  return changed;
}

TImageMapRegion WithPoints(const TImageMapRegion &region, const QList<QPoint> &points) {
  QList<int> values;
  for (const QPoint &p : points)
    values << p.x() << p.y();
  return WithCoordinates(region, u'P', values);
}

// Sorting the corners makes the drag direction irrelevant, and the added 1 includes the pixel
// under the pointer: from 30,10 to 10,25 gives 10,10,31,26. A click without movement gives a box
// of side 1.
TImageMapRegion BoxRegion(QChar letter, const QPoint &start, const QPoint &current) {
  TImageMapRegion region;
  return WithCoordinates(region, letter,
                         {std::min(start.x(), current.x()), std::min(start.y(), current.y()),
                          std::max(start.x(), current.x()) + 1, std::max(start.y(), current.y()) + 1});
}

}  // namespace

void TImageMapRegions::Changed() {
  if (OnChange)
    OnChange();
}

void TImageMapRegions::Add(const TImageMapRegion &region) {
  FItems << region;
  Changed();
}

void TImageMapRegions::Put(int index, const TImageMapRegion &region) {
  if (!ValidIndex(index))
    return;
  // Compared before the overwrite, as the old entry is gone afterwards. The region is stored even
  // when the texts match.
  const bool differs = FItems[index].Entry() != region.Entry();
  FItems[index] = region;
  if (differs)
    Changed();
}

void TImageMapRegions::Delete(int index) {
  if (!ValidIndex(index))
    return;
  FItems.removeAt(index);
  Changed();
}

void TImageMapRegions::Move(int from, int to) {
  if (!ValidIndex(from) || !ValidIndex(to))
    return;
  // The entries between shift by one: moving 0 to 2 in A, B, C gives B, C, A, with A now on top.
  FItems.move(from, to);
  Changed();
}

void TImageMapRegions::Assign(const QList<TImageMapRegion> &regions) {
  FItems = regions;
  Changed();
}

void TImageMapRegions::Clear() {
  FItems.clear();
  Changed();
}

// Searches from the end because the last area lies on top. Adding 0.5 tests the middle of the
// pixel rather than its corner, which could fall exactly on an outline.
int TImageMapRegions::HitTest(const QPoint &point) const {
  for (int i = Count() - 1; i >= 0; --i)
    if (RegionPath(FItems[i]).contains(QPointF(point) + QPointF(0.5, 0.5)))
      return i;
  return -1;
}

// The pointer's y is ignored: from 10,10 to 40,90 the end is 40,40. Dragging left also goes up by
// the same distance.
QPoint CircleEndPoint(const QPoint &start, const QPoint &current) {
  return QPoint(current.x(), start.y() + current.x() - start.x());
}

TImageMapRegion DrawnRectangle(const QPoint &start, const QPoint &current) {
  return BoxRegion(u'R', start, current);
}

TImageMapRegion DrawnCircle(const QPoint &start, const QPoint &current) {
  return BoxRegion(u'C', start, CircleEndPoint(start, current));
}

TImageMapRegion DrawnPolygon(const QList<QPoint> &points) { return WithPoints(TImageMapRegion(), points); }

QList<QPoint> RegionPoints(const TImageMapRegion &region) {
  QList<int> values;
  if (region.Letter != u'P' || !region.Drawable() || !ParseCoordinates(region.Coords, values))
    return {};
  return CoordinatePoints(values);
}

// Circles and rectangles shift both corners of their box, polygons each point. Nothing is clipped
// here, so coordinates may become negative or leave the picture.
TImageMapRegion MovedRegion(const TImageMapRegion &region, int dx, int dy) {
  QRect box;
  if (RegionBox(region, box))
    return WithCoordinates(region, region.Letter,
                           {box.left() + dx, box.top() + dy, box.right() + dx, box.bottom() + dy});
  if (region.Letter != u'P' || !region.Drawable())
    return region;
  QList<QPoint> points = RegionPoints(region);
  for (QPoint &p : points)
    p += QPoint(dx, dy);
  return WithPoints(region, points);
}

// As the corner stays, the centre moves: a box starting at 10,10 with radius 20 becomes
// 10,10,50,50.
TImageMapRegion CircleWithRadius(const TImageMapRegion &region, int radius) {
  QRect box;
  if (region.Letter != u'C' || !RegionBox(region, box))
    return region;
  return WithCoordinates(region, u'C', {box.left(), box.top(), box.left() + 2 * radius, box.top() + 2 * radius});
}

TImageMapRegion RectangleWithSize(const TImageMapRegion &region, int width, int height) {
  QRect box;
  if (region.Letter != u'R' || !RegionBox(region, box))
    return region;
  return WithCoordinates(region, u'R', {box.left(), box.top(), box.left() + width, box.top() + height});
}

// Works from refPoints, not the region's present points, so repeated changes neither add up nor
// collect rounding errors, and a polygon shrunk to its middle can grow again.
TImageMapRegion ScaledPolygon(const TImageMapRegion &region, const QList<QPoint> &refPoints, int scale) {
  if (region.Letter != u'P' || refPoints.isEmpty())
    return region;
  // Past −100 the points would cross the middle; the fraction stops at 1.
  return WithPoints(region, ScalePointsAboutMiddle(refPoints, std::min(1.0, -scale / 100.0)));
}

// A reference of zero or less cannot be divided by and leaves ref as it is. With ref 50 and the
// other side going from 100 to 150 the result is 75; multiplying as double avoids integer
// overflow.
int ProportionalSide(int ref, int changed, int refChanged) {
  if (refChanged <= 0)
    return ref;
  return int(std::nearbyint(double(ref) * changed / refChanged));
}

// The result has at most 10 characters: "index.html" stays whole, "contact.html" becomes
// "contact...".
QString RegionLabel(const QString &href) {
  return href.length() > 10 ? href.left(7) + QStringLiteral("...") : href;
}

QString RegionMenuText(const TImageMapRegion &region) {
  return region.Href + QStringLiteral(" (") + region.ShapeName() + u')';
}
