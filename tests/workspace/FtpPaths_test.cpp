// Tests of the FTP explorer's texts and paths: web addresses, safe local names, the quick upload's folder, progress.
#include "workspace/FtpPaths.h"

#include <QLocale>
#include <QtTest>

// Drives the FTP text functions with tables: a _data slot lists rows of inputs and the expected
// result, and the slot of the same name fetches one row, calls the function and compares. The rows
// share no state except the default locale, set once before them. Folders and addresses are plain
// text here, so no server, window or real file is needed.
class FtpPathsTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // QtTest runs this before the test slots. The speed rows expect a decimal comma, as in "001,00",
  // so the locale must not be left to the machine.
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
  void fileUrl_data();
  void fileUrl();
  void safeLocalName_data();
  void safeLocalName();
  void quickUploadFolder_data();
  void quickUploadFolder();
  void progressTexts_data();
  void progressTexts();
};

void FtpPathsTest::fileUrl_data() {
  QTest::addColumn<QString>("domain");
  QTest::addColumn<QString>("currentDir");
  QTest::addColumn<QString>("startFolder");
  QTest::addColumn<QString>("url");
  // "/www/img" without the start folder "/www" leaves "/img", and the slash that ends the domain
  // must not be doubled. The next row has neither that slash nor the same case and must give the
  // same address.
  QTest::newRow("start folder taken out") << "http://x.de/" << "/www/img" << "/www" << "http://x.de/img/a.png";
  QTest::newRow("start folder in other case") << "http://x.de" << "/WWW/img" << "/www" << "http://x.de/img/a.png";
  QTest::newRow("no start folder") << "http://x.de" << "/www/img" << "" << "http://x.de/www/img/a.png";
  QTest::newRow("at the start folder") << "http://x.de/" << "/www" << "/www" << "http://x.de/a.png";
  QTest::newRow("root") << "http://x.de" << "/" << "" << "http://x.de/a.png";
}

void FtpPathsTest::fileUrl() {
  QFETCH(QString, domain);
  QFETCH(QString, currentDir);
  QFETCH(QString, startFolder);
  QFETCH(QString, url);
  QCOMPARE(FtpFileUrl(domain, currentDir, startFolder, "a.png"), url);
}

void FtpPathsTest::safeLocalName_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<bool>("safe");
  QTest::newRow("plain") << "index.html" << true;
  QTest::newRow("dot file") << ".htaccess" << true;
  // Only the whole name ".." is refused; two dots inside a name do no harm.
  QTest::newRow("dots in name") << "a..b" << true;
  QTest::newRow("empty") << "" << false;
  QTest::newRow("dot") << "." << false;
  QTest::newRow("dot dot") << ".." << false;
  QTest::newRow("parent path") << "../escape" << false;
  QTest::newRow("sub path") << "a/b" << false;
  QTest::newRow("absolute") << "/etc/passwd" << false;
}

void FtpPathsTest::safeLocalName() {
  QFETCH(QString, name);
  QFETCH(bool, safe);
  QCOMPARE(IsSafeLocalName(name), safe);
}

void FtpPathsTest::quickUploadFolder_data() {
  QTest::addColumn<QString>("localDir");
  QTest::addColumn<QString>("startFolder");
  QTest::addColumn<QString>("document");
  QTest::addColumn<QString>("remote");
  // The parent of the local folder, "/web", is what gets cut off: "/web/site/news/a.html" leaves
  // "site/news/", so the local folder's own name stays in the remote path. With a start folder the
  // result begins with two slashes.
  QTest::newRow("sub folder") << "/web/site" << "/www" << "/web/site/news/a.html" << "//www/site/news/";
  QTest::newRow("top of the local folder") << "/web/site" << "/www" << "/web/site/index.html" << "//www/site/";
  QTest::newRow("no start folder") << "/web/site" << "" << "/web/site/news/a.html" << "/site/news/";
  // A sibling folder still lies below "/web" and is accepted; a document outside that parent gives
  // an empty text.
  QTest::newRow("beside the local folder") << "/web/site" << "/www" << "/web/other/b.html" << "//www/other/";
  QTest::newRow("outside the parent") << "/web/site" << "/www" << "/home/x/a.html" << "";
  QTest::newRow("no local folder") << "" << "/www" << "/web/site/a.html" << "";
  // Blanks count as no folder.
  QTest::newRow("blank local folder") << "  " << "/www" << "/web/site/a.html" << "";
}

void FtpPathsTest::quickUploadFolder() {
  QFETCH(QString, localDir);
  QFETCH(QString, startFolder);
  QFETCH(QString, document);
  QFETCH(QString, remote);
  QCOMPARE(QuickUploadFolder(localDir, startFolder, document), remote);
}

void FtpPathsTest::progressTexts_data() {
  QTest::addColumn<qint64>("maximum");
  QTest::addColumn<qint64>("count");
  QTest::addColumn<double>("speed");
  QTest::addColumn<QString>("remaining");
  QTest::addColumn<QString>("speedText");
  // Speed 0 must give a time of zero, not a division by zero.
  QTest::newRow("speed 0") << qint64(5000) << qint64(0) << 0.0 << "00:00:00" << "000,00 KB/s";
  // 3725 KB at 1 KB/s take 3725 seconds: 1 hour, 2 minutes and 5 seconds.
  QTest::newRow("an hour and more") << qint64(3725) * 1024 << qint64(0) << 1.0 << "01:02:05" << "001,00 KB/s";
  // The 1024 KB left at 1234.5 KB/s take about 0.83 seconds; the fraction is dropped, not rounded
  // up. The speed has no thousands separator.
  QTest::newRow("fast") << qint64(2048) * 1024 << qint64(1024) * 1024 << 1234.5 << "00:00:00" << "1234,50 KB/s";
  QTest::newRow("fraction of a second") << qint64(10240) << qint64(0) << 2.5 << "00:00:04" << "002,50 KB/s";
}

void FtpPathsTest::progressTexts() {
  QFETCH(qint64, maximum);
  QFETCH(qint64, count);
  QFETCH(double, speed);
  QFETCH(QString, remaining);
  QFETCH(QString, speedText);
  QCOMPARE(FtpRemainingText(maximum, count, speed), remaining);
  QCOMPARE(FtpSpeedText(speed), speedText);
}

QTEST_GUILESS_MAIN(FtpPathsTest)
#include "FtpPaths_test.moc"
