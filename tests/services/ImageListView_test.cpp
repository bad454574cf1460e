// Tests of the thumbnail view: which pictures appear, their captions, and the work events.
#include "services/widgets/hvImageListView.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>

// Checks the thumbnail list against a small temporary folder that is filled once and then shared
// by the test functions. A test builds its own view, sets path and picture types, calls Refresh
// and reads back captions, item count or recorded callbacks. The expected lists and the total of 5
// in the work events depend on the exact set of files in that folder, so adding a picture there
// changes several tests.
class ImageListViewTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase();
  void sizeText_data();
  void sizeText();
  void typesDecideWhatShows_data();
  void typesDecideWhatShows();
  void captionAndSelection();
  void missingPathKeepsItems();
  void workEventsAndStop();
  void pathAndThumbnailSize();

private:
  QStringList Captions(const ThvImageListView &view) const;
  QTemporaryDir FDir;
  // Same folder as FDir.path() but ending in "/", so file names can be appended directly.
  QString FPath;
};

void ImageListViewTest::initTestCase() {
  QVERIFY(FDir.isValid());
  FPath = FDir.path() + QStringLiteral("/");
  QImage wide(120, 40, QImage::Format_RGB32);
  wide.fill(Qt::red);
  QVERIFY(wide.save(FPath + QStringLiteral("a_wide.png")));
  // Naming the format makes the content PNG whatever the writer makes of the upper-case suffix;
  // the file tests that suffixes match regardless of case.
  QVERIFY(wide.save(FPath + QStringLiteral("b_caps.PNG"), "png"));
  QVERIFY(wide.save(FPath + QStringLiteral("c_photo.jpg")));
  QVERIFY(wide.save(FPath + QStringLiteral("d_old.bmp")));
  QVERIFY(wide.save(FPath + QStringLiteral(".hidden.png")));
  // Picture suffix without picture content: it is counted as work but must never become an item.
  QFile bad(FPath + QStringLiteral("c_bad.png"));
  QVERIFY(bad.open(QIODevice::WriteOnly));
  bad.write("not a picture at all");
  bad.close();
  QFile text(FPath + QStringLiteral("e_notes.txt"));
  QVERIFY(text.open(QIODevice::WriteOnly));
}

// Keeps the part of each caption before the first line break, which is the file name, in the order
// of the view.
QStringList ImageListViewTest::Captions(const ThvImageListView &view) const {
  QStringList names;
  for (int i = 0; i < view.count(); ++i)
    names << view.item(i)->text().section(QLatin1Char('\n'), 0, 0);
  return names;
}

void ImageListViewTest::sizeText_data() {
  QTest::addColumn<qint64>("size");
  QTest::addColumn<qint64>("kb");
  QTest::newRow("empty") << qint64(0) << qint64(1);
  QTest::newRow("1023 bytes") << qint64(1023) << qint64(1);
  // Whole kilobytes plus one: 1023 / 1024 + 1 = 1, while 1024 / 1024 + 1 = 2.
  QTest::newRow("1024 bytes") << qint64(1024) << qint64(2);
  QTest::newRow("2048 bytes") << qint64(2048) << qint64(3);
  // 5 GiB is beyond 32 bits; the leading qint64 keeps the multiplication itself in 64 bits.
  // Expected is 5242881.
  QTest::newRow("large") << qint64(5) * 1024 * 1024 * 1024 << qint64(5) * 1024 * 1024 + 1;
}

void ImageListViewTest::sizeText() {
  QFETCH(qint64, size);
  QFETCH(qint64, kb);
  // The number is grouped by the default locale, so the expected text is built with that locale
  // too.
  QCOMPARE(ThvImageListView::SizeText(size), QLocale().toString(kb) + QStringLiteral(" KB"));
}

void ImageListViewTest::typesDecideWhatShows_data() {
  QTest::addColumn<int>("types");
  QTest::addColumn<QStringList>("shown");
  QTest::newRow("all (damaged and hidden left out)")
      << int(hvItAll) << QStringList{"a_wide.png", "b_caps.PNG", "c_photo.jpg", "d_old.bmp"};
  QTest::newRow("no PNG") << int(hvItBMP | hvItJPG | hvItGIF) << QStringList{"c_photo.jpg", "d_old.bmp"};
  QTest::newRow("PNG only") << int(hvItPNG) << QStringList{"a_wide.png", "b_caps.PNG"};
}

void ImageListViewTest::typesDecideWhatShows() {
  QFETCH(int, types);
  QFETCH(QStringList, shown);
  ThvImageListView view;
  view.SetPath(FDir.path());
  view.ImgTypes = types;
  view.Refresh();
  QCOMPARE(Captions(view), shown);
}

void ImageListViewTest::captionAndSelection() {
  ThvImageListView view;
  view.SetPath(FPath);
  view.ImgTypes = hvItPNG;
  view.Refresh();
  QCOMPARE(view.GetSelectedFileName(), QString());
  const QString caption = view.item(0)->text();
  // Only the start is compared; what follows the size is left open.
  QVERIFY2(caption.startsWith(QStringLiteral("a_wide.png\n120x40, 1 KB, ")), qPrintable(caption));
  QVERIFY(!view.item(0)->icon().isNull());
  // The picture is 120x40, so scaled to fit it would be about 64x21. The icon must still fill the
  // 64x64 square.
  QCOMPARE(view.item(0)->icon().actualSize(QSize(64, 64)), QSize(64, 64));
  view.item(1)->setSelected(true);
  QCOMPARE(view.GetSelectedFileName(), FPath + QStringLiteral("b_caps.PNG"));
}

void ImageListViewTest::missingPathKeepsItems() {
  ThvImageListView view;
  view.SetPath(FPath);
  view.Refresh();
  const int before = view.count();
  // Without this an empty view would pass the last comparison as 0 == 0.
  QVERIFY(before > 0);
  view.SetPath(FPath + QStringLiteral("gone"));
  view.Refresh();
  QCOMPARE(view.count(), before);
}

void ImageListViewTest::workEventsAndStop() {
  ThvImageListView view;
  view.SetPath(FPath);
  QStringList events;
  view.OnWorkBegin = [&](QObject *, int count) { events << QStringLiteral("begin %1").arg(count); };
  // Captured by reference, so the second run sees the new value; 0 matches no file, as numbering
  // starts at 1.
  int stopAt = 0;
  view.OnWork = [&](QObject *, int count, const QString &file, int nr, int percent, bool &goOn) {
    events << QStringLiteral("%1/%2 %3% %4").arg(nr).arg(count).arg(percent).arg(QFileInfo(file).fileName());
    if (nr == stopAt)
      goOn = false;
  };
  view.OnWorkEnd = [&](QObject *, int count) { events << QStringLiteral("end %1").arg(count); };
  view.Refresh();
  QCOMPARE(events, QStringList({"begin 5", "1/5 20% a_wide.png", "2/5 40% b_caps.PNG",
                                "3/5 60% c_bad.png", "4/5 80% c_photo.jpg", "5/5 100% d_old.bmp",
                                "end 5"}));
  events.clear();
  stopAt = 2;
  view.Refresh();
  // Stopping at file 2 suppresses the end event. The event comes before the item is added, so only
  // a_wide.png is left, and the items of the first run are gone.
  QCOMPARE(events, QStringList({"begin 5", "1/5 20% a_wide.png", "2/5 40% b_caps.PNG"}));
  QCOMPARE(view.count(), 1);
}

void ImageListViewTest::pathAndThumbnailSize() {
  ThvImageListView view;
  QCOMPARE(view.Path(), QStringLiteral("/"));
  QCOMPARE(view.iconSize(), QSize(64, 64));
  view.SetImgWidth(32);
  view.SetImgHeight(24);
  QCOMPARE(view.iconSize(), QSize(32, 24));
  view.SetPath(FDir.path());
  QVERIFY(view.Path().endsWith(QLatin1Char('/')));
  // Has to precede SetAutoload, whose refresh would otherwise use the default types and show 4
  // items.
  view.ImgTypes = hvItPNG;
  view.SetAutoload(true);  // refreshes once
  QCOMPARE(view.count(), 2);
}

QTEST_MAIN(ImageListViewTest)
#include "ImageListView_test.moc"
