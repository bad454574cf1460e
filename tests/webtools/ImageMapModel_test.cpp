// Tests of the image-map data: coordinates and geometry, reading a document's maps and writing a map.
#include "webtools/uImageMapEditing.h"
#include "webtools/uImageMapModel.h"

#include <QtTest>

// Checks the image-map functions with plain text and points going in and lists, paths or written
// text coming out. Each function whose name ends in _data fills the table for the test of the same
// name, which Qt Test runs once per row. Together they follow a region on its way: maps are found
// in a document, their areas become regions, a region becomes a path, and the list becomes map
// text again. The tests share no state, so their order does not matter.
class ImageMapModelTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void parseCoordinates_data();
  void parseCoordinates();
  void scaling_data();
  void scaling();
  void regionPaths_data();
  void regionPaths();
  void documentMaps_data();
  void documentMaps();
  void mapNameProposal();
  void areasRoundTrip_data();
  void areasRoundTrip();
  void documentAreasReversed();
  void regionListChangesOnlyWhenTheTextDoes();
  void labels_data();
  void labels();
};

// An empty piece ends the reading without being an error, so "1,,3" yields the 1 and drops the 3.
// A piece that is not an integer fails the whole text: "1,2.5" leaves the list empty although the
// 1 was fine, and the message names the piece.
void ImageMapModelTest::parseCoordinates_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("ok");
  QTest::addColumn<QList<int>>("values");
  QTest::addColumn<QString>("error");
  QTest::newRow("trailing comma") << "1,2,3," << true << QList<int>{1, 2, 3} << "";
  QTest::newRow("empty piece ends") << "1,,3" << true << QList<int>{1} << "";
  QTest::newRow("negative") << "-4,5" << true << QList<int>{-4, 5} << "";
  QTest::newRow("not an integer") << "1,2.5" << false << QList<int>{} << "Invalid coordinates (2.5)";
}

void ImageMapModelTest::parseCoordinates() {
  QFETCH(QString, text);
  QFETCH(bool, ok);
  QFETCH(QList<int>, values);
  QFETCH(QString, error);
  // Both start empty, so the comparisons also show that a failure leaves no values and a success
  // no message.
  QList<int> parsed;
  QString message;
  QCOMPARE(ParseCoordinates(text, parsed, &message), ok);
  QCOMPARE(parsed, values);
  QCOMPARE(message, error);
}

// Both rows land on halves. Scaling (3,5) by 0.5 gives 1.5 and 2.5, and both become 2. In the
// second row the middle is (1,2) and -0.5 puts each point half its distance further out: y goes
// from 0 to -1 and from 4 to 5, while x would be -0.5 and 2.5 and becomes 0 and 2.
void ImageMapModelTest::scaling_data() {
  QTest::addColumn<QList<QPoint>>("points");
  QTest::addColumn<double>("f");
  QTest::addColumn<QList<QPoint>>("scaled");
  QTest::newRow("halves go to even") << QList<QPoint>{{0, 0}, {3, 5}, {-3, 0}} << 0.5
                                     << QList<QPoint>{{0, 0}, {2, 2}, {-2, 0}};
  QTest::newRow("negative grows") << QList<QPoint>{{0, 0}, {2, 4}} << -0.5 << QList<QPoint>{{0, -1}, {2, 5}};
}

void ImageMapModelTest::scaling() {
  QFETCH(QList<QPoint>, points);
  QFETCH(double, f);
  QFETCH(QList<QPoint>, scaled);
  // The row's name picks the function, about a given point here and about the points' own middle
  // otherwise, so renaming the row changes what it tests.
  if (QTest::currentDataTag() == QByteArray("halves go to even"))
    QCOMPARE(ScalePoints(points, QPoint(0, 0), f), scaled);
  else
    QCOMPARE(ScalePointsAboutMiddle(points, f), scaled);
  // A QRect made from two corners includes both, so no points give a rectangle of one pixel at the
  // origin, not a null one.
  QCOMPARE(BoundingBox({}), QRect(QPoint(0, 0), QPoint(0, 0)));
  QCOMPARE(BoundingBox({{5, 1}, {2, 7}}), QRect(QPoint(2, 1), QPoint(5, 7)));
}

// The outside points are near misses. (3,3) lies in the circle's square but about 24 from its
// centre, beyond the radius of 20. In "10,10,30," the third value is the right edge, so the square
// ends at 30 downwards too; read as a side length it would reach 40 and take in (25,35).
void ImageMapModelTest::regionPaths_data() {
  QTest::addColumn<QChar>("letter");
  QTest::addColumn<QString>("coords");
  QTest::addColumn<QPoint>("inside");
  QTest::addColumn<QPoint>("outside");
  QTest::newRow("rect") << QChar('R') << "10,10,50,30," << QPoint(45, 25) << QPoint(55, 25);
  QTest::newRow("circle misses the square's corner") << QChar('C') << "0,0,40,40," << QPoint(20, 20) << QPoint(3, 3);
  QTest::newRow("three-value square") << QChar('R') << "10,10,30," << QPoint(25, 25) << QPoint(25, 35);
  // A pentagram: with winding fill its centre is inside.
  QTest::newRow("winding polygon") << QChar('P') << "50,0,79,90,2,35,97,35,21,90," << QPoint(50, 45)
                                   << QPoint(5, 80);
}

void ImageMapModelTest::regionPaths() {
  QFETCH(QChar, letter);
  QFETCH(QString, coords);
  QFETCH(QPoint, inside);
  QFETCH(QPoint, outside);
  TImageMapRegion region;
  region.Letter = letter;
  region.Coords = coords;
  const QPainterPath path = RegionPath(region);
  QVERIFY(path.contains(QPointF(inside)));
  QVERIFY(!path.contains(QPointF(outside)));
}

// Maps come last first, and one without a name is left out. Its text still counts for the offsets:
// 20 characters for a, 2 for the line break and 16 for the nameless map put b at 38. Were </MAP>
// not taken as an end, a would run on to the next end tag and swallow b.
void ImageMapModelTest::documentMaps_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QStringList>("names");
  QTest::addColumn<QList<int>>("starts");
  QTest::newRow("two named, one without a name")
      << "<map name=\"a\"></map>\r\n<map id=x></map><MAP name=b><area></map>" << QStringList{"b", "a"}
      << QList<int>{38, 0};
  QTest::newRow("upper-case end keeps the next map") << "<MAP name=\"a\"><area></MAP>\r\n<map name=\"b\"></map>"
                                                     << QStringList{"b", "a"} << QList<int>{28, 0};
  QTest::newRow("none") << "<p>no map</p>" << QStringList{} << QList<int>{};
}

void ImageMapModelTest::documentMaps() {
  QFETCH(QString, text);
  QFETCH(QStringList, names);
  QFETCH(QList<int>, starts);
  const QList<TMapContent> maps = ReadDocumentMaps(text);
  QStringList found;
  QList<int> offsets;
  for (const TMapContent &map : maps) {
    found << map.Name;
    offsets << map.Start;
    // Start and Length span the whole element with its end tag, while Text is a part of that span.
    QVERIFY(text.mid(map.Start, map.Length).endsWith(QStringLiteral("</map>"), Qt::CaseInsensitive));
    QVERIFY(text.mid(map.Start, map.Length).contains(map.Text));
  }
  QCOMPARE(found, names);
  QCOMPARE(offsets, starts);
}

// The number goes up past the names in use; with 1 to 99 all taken, the bare name comes back.
void ImageMapModelTest::mapNameProposal() {
  QList<TMapContent> maps;
  QCOMPARE(ProposeMapName(maps), QStringLiteral("imagemap_1"));
  maps.append({QStringLiteral("imagemap_1"), {}, 0, 0});
  QCOMPARE(ProposeMapName(maps), QStringLiteral("imagemap_2"));
  for (int i = 2; i <= 99; ++i)
    maps.append({QStringLiteral("imagemap_%1").arg(i), {}, 0, 0});
  QCOMPARE(ProposeMapName(maps), QStringLiteral("imagemap"));
}

// A circle's centre and radius become the square around it, 50,50,20 turning into 30,30,70,70, and
// go back on writing. An area with the default shape, or with coordinates that are not integers,
// cannot be drawn but is still written out with the shape and coordinates it had, so editing a map
// does not lose it.
void ImageMapModelTest::areasRoundTrip_data() {
  QTest::addColumn<QString>("area");
  QTest::addColumn<QString>("entry");
  QTest::addColumn<bool>("drawable");
  QTest::addColumn<QString>("written");
  QTest::newRow("circle") << "<area shape=\"circle\" coords=\"50,50,20\" href=\"a.html\" alt=\"A\">"
                          << "a.html~A~C,30,30,70,70," << true
                          << "<area shape=\"circle\" coords=\"50,50,20,\" href=\"a.html\" alt=\"A\" />";
  QTest::newRow("rect keeps its digits") << "<AREA alt=B href=b.html coords=\"1024,768,2048,1536\" shape=RECT>"
                                         << "b.html~B~R,1024,768,2048,1536," << true
                                         << "<area shape=\"rect\" coords=\"1024,768,2048,1536\" href=\"b.html\" alt=\"B\" />";
  QTest::newRow("tilde in href") << "<area shape=\"poly\" coords=\"1,2,3,4,5,6\" href=\"/~user/\" alt=\"\">"
                                 << "/~user/~~P,1,2,3,4,5,6," << true
                                 << "<area shape=\"poly\" coords=\"1,2,3,4,5,6\" href=\"/~user/\" alt=\"\" />";
  QTest::newRow("default shape kept") << "<area shape=\"default\" href=\"d.html\" alt=\"D\">"
                                      << "d.html~D~,," << false
                                      << "<area shape=\"default\" coords=\"\" href=\"d.html\" alt=\"D\" />";
  QTest::newRow("coordinates not integers kept") << "<area shape=\"circle\" coords=\"10%,20%,5\" href=\"x\" alt=\"y\">"
                                                 << "x~y~C,10%,20%,5," << false
                                                 << "<area shape=\"circle\" coords=\"10%,20%,5\" href=\"x\" alt=\"y\" />";
}

void ImageMapModelTest::areasRoundTrip() {
  QFETCH(QString, area);
  QFETCH(QString, entry);
  QFETCH(bool, drawable);
  QFETCH(QString, written);
  const QList<TImageMapRegion> regions = ReadMapAreas(area);
  QCOMPARE(regions.size(), 1);
  QCOMPARE(regions[0].Entry(), entry);
  QCOMPARE(regions[0].Drawable(), drawable);
  QCOMPARE(RegionPath(regions[0]).isEmpty(), !drawable);
  QCOMPARE(WriteImageMap(QStringLiteral("m"), regions, QStringLiteral("\t")),
           QStringLiteral("<map name=\"m\">\r\n\t") + written + QStringLiteral("\r\n</map>"));
}

// The region list holds the document's areas last first, and writing follows the list.
void ImageMapModelTest::documentAreasReversed() {
  const QList<TMapContent> maps =
      ReadDocumentMaps(QStringLiteral("<map name=\"m\">\r\n<area shape=\"rect\" coords=\"1,1,2,2\" href=\"one\">"
                                      "\r\n<area shape=\"rect\" coords=\"3,3,4,4\" href=\"two\"></map>"));
  QCOMPARE(maps.size(), 1);
  const QList<TImageMapRegion> regions = ReadMapAreas(maps[0].Text);
  QCOMPARE(regions.size(), 2);
  QCOMPARE(regions[0].Href, QStringLiteral("two"));
  // Only a quote is escaped.
  QList<TImageMapRegion> quoted = regions;
  quoted[0].Alt = QStringLiteral("say \"hi\" & <go>");
  QVERIFY(WriteImageMap(QStringLiteral("m"), quoted, QString()).contains(QStringLiteral("alt=\"say &quot;hi&quot; & <go>\"")));
  QCOMPARE(WriteImageMap(QStringLiteral("m"), regions, QStringLiteral("  ")),
           QStringLiteral("<map name=\"m\">\r\n  <area shape=\"rect\" coords=\"3,3,4,4\" href=\"two\" alt=\"\" />\r\n"
                          "  <area shape=\"rect\" coords=\"1,1,2,2\" href=\"one\" alt=\"\" />\r\n</map>"));
}

void ImageMapModelTest::regionListChangesOnlyWhenTheTextDoes() {
  TImageMapRegions regions;
  int changes = 0;
  regions.OnChange = [&changes] { ++changes; };
  regions.Add(DrawnRectangle(QPoint(1, 1), QPoint(4, 4)));
  QCOMPARE(changes, 1);
  // The list compares before it reports, so putting an equal region back leaves the count at 1.
  regions.Put(0, regions.At(0));
  QCOMPARE(changes, 1);
  // The top left corner stays and the size is added to it: 1 + 9 gives 10.
  regions.Put(0, RectangleWithSize(regions.At(0), 9, 9));
  QCOMPARE(changes, 2);
  QCOMPARE(regions.At(0).Coords, QStringLiteral("1,1,10,10,"));
  // Out of range changes nothing and fires nothing.
  regions.Put(3, regions.At(0));
  regions.Delete(-1);
  regions.Move(0, 5);
  QCOMPARE(changes, 2);
}

// The limit is ten characters: a longer link keeps its first seven and gains three dots.
void ImageMapModelTest::labels_data() {
  QTest::addColumn<QString>("href");
  QTest::addColumn<QString>("label");
  QTest::newRow("ten characters stay") << "abcdefghij" << "abcdefghij";
  QTest::newRow("eleven are cut") << "abcdefghijk" << "abcdefg...";
  QTest::newRow("empty") << "" << "";
}

void ImageMapModelTest::labels() {
  QFETCH(QString, href);
  QFETCH(QString, label);
  QCOMPARE(RegionLabel(href), label);
}

QTEST_MAIN(ImageMapModelTest)
#include "ImageMapModel_test.moc"
