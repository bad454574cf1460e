// The image-map editor's data: regions, their geometry, and reading and writing maps in a document's text.
#pragma once

#include <QList>
#include <QPainterPath>
#include <QPoint>
#include <QRect>
#include <QString>

// One area. Href, alt, shape and coordinates are kept apart, so any href (even "/~user/") survives;
// the entry text is derived from them.
struct TImageMapRegion {
  QString Href, Alt;
  // 'R', 'C' or 'P'; null for a shape this editor does not know.
  QChar Letter;
  // The shape name as read, written back for an unknown shape.
  QString ShapeText;
  // The coordinates, each followed by ",": for a circle its bounding square; for an unknown
  // shape or coordinates that are not integers, the text as read.
  QString Coords;

  // href "~" alt "~" letter "," coordinates.
  QString Entry() const;
  // The shape name written into the map: the letter's, else the one read.
  QString ShapeName() const;
  // A region to draw and select: a known shape with integer coordinates.
  bool Drawable() const;
};

QChar ShapeLetter(const QString &shapeName);
QString ShapeNameOf(QChar letter);

// Each value followed by ",".
QString JoinCoordinates(const QList<int> &values);
// Rectangle and circle: left, top, right, bottom (the three-value square widened to four); false otherwise.
bool RegionBox(const TImageMapRegion &region, QRect &box);

// Pieces between "," as integers; an empty piece ends the list. False with `error`
// ("Invalid coordinates (%s)") when a piece is no integer.
bool ParseCoordinates(const QString &text, QList<int> &values, QString *error = nullptr);
// The points of a coordinate list taken in pairs.
QList<QPoint> CoordinatePoints(const QList<int> &values);
// (0, 0, 0, 0) for no points; else minimum and maximum x and y as left, top, right, bottom.
QRect BoundingBox(const QList<QPoint> &points);
// Each coordinate moves toward the centre by |v − c| × f (away for negative f), rounded half to even.
QList<QPoint> ScalePoints(const QList<QPoint> &points, const QPoint &centre, double f);
// Scaled about the middle of the bounding box (halves toward zero).
QList<QPoint> ScalePointsAboutMiddle(const QList<QPoint> &points, double f);
// The area a region covers: rectangle, ellipse in the bounding square, or winding polygon; the
// three-coordinate form (x, y, w) of R and C is the square from (x, y) to (w, y + w − x). Empty when not drawable.
QPainterPath RegionPath(const TImageMapRegion &region);

// A named map found in a document: its content between start tag and "</map>", and the
// 0-based offset and length of the whole match in the text with CR LF line breaks.
struct TMapContent {
  QString Name;
  QString Text;
  int Start = 0;
  int Length = 0;
};
// The document's named maps, the last one first.
QList<TMapContent> ReadDocumentMaps(const QString &text);
// "imagemap_" and the first number 1 to 99 no map has as its name; "imagemap" when all are taken.
QString ProposeMapName(const QList<TMapContent> &maps);
// The areas of a map's content, the document's last area first (so its first ends on top).
QList<TImageMapRegion> ReadMapAreas(const QString &mapText);
// The map element: start tag, one indented area line per region in list order, "</map>" without a break.
QString WriteImageMap(const QString &name, const QList<TImageMapRegion> &regions, const QString &indent);
