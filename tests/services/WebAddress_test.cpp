// Mapping local file names to the addresses of a local web server.
#include "services/uWebAddress.h"

#include <QtTest>

// Checks how MapFileToWebAddress turns a local file name into a web address with a list of folder
// lines. A full line holds a folder and an address, both followed by the separator. On a match the
// address replaces the folder and the rest of the path is kept; an empty result means that no line
// fits.
class WebAddressTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void maps_data();
  void maps();
};

void WebAddressTest::maps_data() {
  QTest::addColumn<QStringList>("folders");
  QTest::addColumn<QString>("path");
  QTest::addColumn<QString>("address");
  const QString s = QStringLiteral("$~separator~$");
  const QStringList www{"/srv/www" + s + "http://localhost" + s};
  QTest::newRow("inside") << www << "/srv/www/shop/index.php" << "http://localhost/shop/index.php";
  // /srv/www2 starts with the text /srv/www, but a match has to end at a folder boundary.
  QTest::newRow("name only shares the start") << www << "/srv/www2/index.php" << "";
  QTest::newRow("folder in the middle") << QStringList{"/srv/web/" + s + "http://h/" + s}
                                        << "/x/srv/web/a.php" << "";
  QTest::newRow("trailing slashes on both") << QStringList{"/srv/web/" + s + "http://h/" + s}
                                            << "/srv/web/shop/index.php" << "http://h/shop/index.php";
  QTest::newRow("letter case counts") << www << "/SRV/www/a.php" << "";
  QTest::newRow("the folder itself") << www << "/srv/www" << "http://localhost";
  QTest::newRow("empty folder never matches") << QStringList{s + "http://any" + s} << "/srv/www/a.php" << "";
  QTest::newRow("line without address") << QStringList{"/srv/www"} << "/srv/www/a.php" << "";
  QTest::newRow("first match wins") << QStringList{"/srv" + s + "http://one" + s, "/srv/www" + s + "http://two" + s}
                                    << "/srv/www/a.php" << "http://one/www/a.php";
  QTest::newRow("later line when the first misses")
      << QStringList{"/other" + s + "http://one" + s, "/srv/www" + s + "http://two/" + s} << "/srv/www/a b.php"
      << "http://two/a b.php";
  QTest::newRow("root folder") << QStringList{"/" + s + "http://root" + s} << "/a/b.html" << "http://root/a/b.html";
  QTest::newRow("no file") << www << "" << "";
}

void WebAddressTest::maps() {
  QFETCH(QStringList, folders);
  QFETCH(QString, path);
  QFETCH(QString, address);
  QCOMPARE(MapFileToWebAddress(path, folders), address);
}

QTEST_GUILESS_MAIN(WebAddressTest)
#include "WebAddress_test.moc"
