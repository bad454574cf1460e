// The image-map editor's data: regions, their geometry, and reading and writing maps in a document's text.
#include "webtools/uImageMapModel.h"

#include "platform/regex/Regex.h"
#include "webtools/uTagInspector.h"

#include <QPolygon>

#include <cmath>

namespace {

// The text up to and including the first ">".
QString UpToFirstClose(const QString &text) {
  // Without a ">" indexOf gives -1 and the whole text is returned, so a tag that is cut short can
  // still be read.
  const qsizetype close = text.indexOf(u'>');
  return close < 0 ? text : text.left(close + 1);
}

// An attribute of a tag text; the closing ">" is no part of an unquoted last value.
QString TagAttribute(const QString &tag, const QString &name) {
  return ReadTagAttribute(tag.endsWith(u'>') ? tag.chopped(1) : tag, name);
}

// Left, top, right, bottom of an R or C entry: four values, or the square of the three-value form.
bool SquareOrRect(const QList<int> &v, QRect &box) {
  if (v.size() == 4) {
    // Both corners are given as points, so right() and bottom() return v[2] and v[3] exactly;
    // width() would count one more than their difference.
    box = QRect(QPoint(v[0], v[1]), QPoint(v[2], v[3]));
    return true;
  }
  if (v.size() == 3) {
    // The third value is the right edge, not a width: 10,20,50 gives right 50 and bottom 20 + 50 -
    // 10 = 60.
    box = QRect(QPoint(v[0], v[1]), QPoint(v[2], v[1] + v[2] - v[0]));
    return true;
  }
  return false;
}

// Only the double quote is replaced, since it would end the attribute value early; every other
// character passes as it is.
QString QuoteEscaped(QString text) { return text.replace(u'"', QStringLiteral("&quot;")); }

}  // namespace

// The comma after the last value does no harm on reading back: ParseCoordinates stops at the empty
// piece behind it, so "1,2," gives 1 and 2 again.
QString JoinCoordinates(const QList<int> &values) {
  QString text;
  for (int value : values)
    text += QString::number(value) + QLatin1Char(',');
  return text;
}

// The letter is tested first, so a polygon with four values is never taken for a rectangle. On
// false the box keeps what the caller put in it.
bool RegionBox(const TImageMapRegion &region, QRect &box) {
  QList<int> values;
  return (region.Letter == u'R' || region.Letter == u'C') && ParseCoordinates(region.Coords, values) &&
         SquareOrRect(values, box);
}

QChar ShapeLetter(const QString &shapeName) {
  const QString name = shapeName.toLower();
  if (name == u"rect")
    return u'R';
  if (name == u"circle")
    return u'C';
  if (name == u"poly")
    return u'P';
  return {};
}

// A null letter has the code 0 and ends in the default branch, giving an empty name.
QString ShapeNameOf(QChar letter) {
  switch (letter.toUpper().unicode()) {
  case u'R': return QStringLiteral("rect");
  case u'C': return QStringLiteral("circle");
  case u'P': return QStringLiteral("poly");
  default: return {};
  }
}

QString TImageMapRegion::Entry() const {
  // A null letter must become an empty string here: a QString made from a null QChar would hold
  // one U+0000 character.
  return Href + u'~' + Alt + u'~' + (Letter.isNull() ? QString() : QString(Letter)) + u',' + Coords;
}

QString TImageMapRegion::ShapeName() const { return Letter.isNull() ? ShapeText : ShapeNameOf(Letter); }

bool TImageMapRegion::Drawable() const {
  QList<int> values;
  if (Letter.isNull() || !ParseCoordinates(Coords, values))
    return false;
  QRect box;
  // One point is enough for a polygon, while R and C need exactly three or four values; a
  // rectangle with five is not drawable.
  return Letter == u'P' ? values.size() >= 2 : SquareOrRect(values, box);
}

bool ParseCoordinates(const QString &text, QList<int> &values, QString *error) {
  // The list is emptied first and again on failure, so a caller never sees values from an earlier
  // call or half a list. Empty text succeeds with no values, so callers that need a certain number
  // must check the size.
  values.clear();
  for (const QString &piece : text.split(u',')) {
    if (piece.isEmpty())
      break;
    bool ok = false;
    // Blanks around a number are accepted, but a piece of blanks only is not empty and fails: "1,
    // 2" parses, "1, ,2" does not.
    const int value = piece.trimmed().toInt(&ok);
    if (!ok) {
      if (error)
        *error = QStringLiteral("Invalid coordinates (%1)").arg(piece);
      values.clear();
      return false;
    }
    values << value;
  }
  return true;
}

QList<QPoint> CoordinatePoints(const QList<int> &values) {
  QList<QPoint> points;
  // An odd last value has no partner and is dropped: five values give two points.
  for (qsizetype i = 0; i + 1 < values.size(); i += 2)
    points << QPoint(values[i], values[i + 1]);
  return points;
}

QRect BoundingBox(const QList<QPoint> &points) {
  // Built from two points because a default QRect has -1 as right and bottom, not 0.
  if (points.isEmpty())
    return QRect(QPoint(0, 0), QPoint(0, 0));
  int left = points[0].x(), top = points[0].y(), right = left, bottom = top;
  for (const QPoint &p : points) {
    left = std::min(left, p.x());
    right = std::max(right, p.x());
    top = std::min(top, p.y());
    bottom = std::max(bottom, p.y());
  }
  return QRect(QPoint(left, top), QPoint(right, bottom));
}

// With f = 0.5 and centre 20, 9 becomes 14.5 and then 14, while 11 becomes 15.5 and then 16. An f
// of 0 changes nothing, 1 puts every point on the centre, and -1 doubles the distance from it.
QList<QPoint> ScalePoints(const QList<QPoint> &points, const QPoint &centre, double f) {
  // nearbyint rounds halves to even in the default rounding mode.
  const auto scale = [f](int v, int c) { return int(std::nearbyint(v + (c - v) * f)); };
  QList<QPoint> scaled;
  for (const QPoint &p : points)
    scaled << QPoint(scale(p.x(), centre.x()), scale(p.y(), centre.y()));
  return scaled;
}

QList<QPoint> ScalePointsAboutMiddle(const QList<QPoint> &points, double f) {
  const QRect box = BoundingBox(points);
  // Integer division drops the half: edges 3 and 8 have their middle at 5.
  return ScalePoints(points, QPoint((box.left() + box.right()) / 2, (box.top() + box.bottom()) / 2), f);
}

QPainterPath RegionPath(const TImageMapRegion &region) {
  QPainterPath path;
  QList<int> values;
  if (!region.Drawable() || !ParseCoordinates(region.Coords, values))
    return path;
  if (region.Letter == u'P') {
    // With the winding rule a polygon that crosses itself in one direction stays filled where it
    // overlaps; the default odd-even rule would leave a hole there.
    path.setFillRule(Qt::WindingFill);
    path.addPolygon(QPolygonF(QPolygon(CoordinatePoints(values))));
    path.closeSubpath();
    return path;
  }
  QRect box;
  RegionBox(region, box);
  // The size is the difference of the edges: left 10 and right 50 give 40, where box.width() would
  // give 41.
  const QRectF area(box.left(), box.top(), box.right() - box.left(), box.bottom() - box.top());
  if (region.Letter == u'C')
    path.addEllipse(area);
  else
    path.addRect(area);
  return path;
}

QList<TMapContent> ReadDocumentMaps(const QString &text) {
  // The lazy middle part stops at the nearest "</map>", so two maps in one document do not merge,
  // and roDotAll lets a map span several lines.
  static const TRegex pattern(QStringLiteral("(<map)(.*?)(</map>)"), roCaseless | roDotAll);
  const QList<TRegexMatch> matches = pattern.MatchAll(text);
  QList<TMapContent> maps;
  for (qsizetype i = matches.size() - 1; i >= 0; --i) {
    const QString whole = matches[i].Text();
    const QString startTag = UpToFirstClose(whole);
    const QString name = TagAttribute(startTag, QStringLiteral("name"));
    if (name.isEmpty())
      continue;
    const int contentStart = int(startTag.length());
    // The 6 is the length of "</map>", with which each match ends. For <map name="a">xy</map> that
    // is 22 - 14 - 6 = 2 characters, "xy".
    maps.append({name, whole.mid(contentStart, whole.length() - contentStart - 6), matches[i].Start(),
                 matches[i].Length()});
  }
  return maps;
}

QString ProposeMapName(const QList<TMapContent> &maps) {
  for (int number = 1; number <= 99; ++number) {
    const QString name = QStringLiteral("imagemap_%1").arg(number);
    // Names are compared with case, so a map called "Imagemap_1" leaves "imagemap_1" free.
    if (std::none_of(maps.begin(), maps.end(), [&](const TMapContent &map) { return map.Name == name; }))
      return name;
  }
  return QStringLiteral("imagemap");
}

QList<TImageMapRegion> ReadMapAreas(const QString &mapText) {
  static const TRegex pattern(QStringLiteral("(<area)(.*?)(>)"), roCaseless | roDotAll);
  const QList<TRegexMatch> matches = pattern.MatchAll(mapText);
  QList<TImageMapRegion> regions;
  for (qsizetype i = matches.size() - 1; i >= 0; --i) {
    const QString tag = UpToFirstClose(matches[i].Text());
    TImageMapRegion region;
    region.ShapeText = TagAttribute(tag, QStringLiteral("shape"));
    region.Letter = ShapeLetter(region.ShapeText);
    region.Href = TagAttribute(tag, QStringLiteral("href"));
    region.Alt = TagAttribute(tag, QStringLiteral("alt"));
    const QString coords = TagAttribute(tag, QStringLiteral("coords"));
    QList<int> values;
    if (region.Letter == u'C' && ParseCoordinates(coords, values) && values.size() == 3) {
      const int cx = values[0], cy = values[1], r = values[2];
      // The document gives a circle as centre and radius, the editor keeps its bounding square:
      // 50,40,10 becomes 40,30,60,50.
      region.Coords = JoinCoordinates({cx - r, cy - r, cx + r, cy + r});
    } else {
      // The added comma brings the text into the form JoinCoordinates writes. A missing coords
      // attribute becomes ",", which parses to no values, so the area is kept but not drawable.
      region.Coords = coords + u',';
    }
    regions << region;
  }
  return regions;
}

QString WriteImageMap(const QString &name, const QList<TImageMapRegion> &regions, const QString &indent) {
  QString text = QStringLiteral("<map name=\"%1\">\r\n").arg(name);
  for (const TImageMapRegion &region : regions) {
    // Takes off the one comma ReadMapAreas added, so coordinates it could not parse go back as
    // they were read.
    QString coords = region.Coords.endsWith(u',') ? region.Coords.chopped(1) : region.Coords;
    QRect box;
    if (region.Letter == u'C' && RegionBox(region, box)) {
      // The way back from square to centre and radius: 40,30,60,50 becomes 50,40,10. An odd side
      // loses its half, so 40 to 61 also has its centre at 50.
      const int cx = (box.left() + box.right()) / 2, cy = (box.top() + box.bottom()) / 2;
      coords = QStringLiteral("%1,%2,%3,").arg(cx).arg(cy).arg(cy - box.top());
    }
    // All four values go into one arg call, which fills the places in a single pass; in chained
    // calls an href holding "%20" could itself be taken for a place to fill.
    text += indent + QStringLiteral("<area shape=\"%1\" coords=\"%2\" href=\"%3\" alt=\"%4\" />\r\n")
                         .arg(QuoteEscaped(region.ShapeName()), coords, QuoteEscaped(region.Href),
                              QuoteEscaped(region.Alt));
  }
  return text + QStringLiteral("</map>");
}
