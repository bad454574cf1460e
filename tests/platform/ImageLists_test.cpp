// Tests of the image lists: every number the program asks for is a theme icon in both sizes; file icons by mime type.
#include "platform/shell/ImageLists.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

class ImageListsTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void everyAskedNumberIsAThemeIcon_data();
  void everyAskedNumberIsAThemeIcon();
  void tableHoldsOnlyAskedNumbers();
  void unknownNumberGivesNoIcon();
  void switchGlyphsDifferByState();
  void fileIconFollowsMimeType_data();
  void fileIconFollowsMimeType();
  void folderGetsFolderIcon();
  void themeIconIsTheThemesPicture_data();
  void themeIconIsTheThemesPicture();
};

namespace {

// The numbers the program asks of each list.
const int kMainAsked[] = {7, 18, 22, 23, 44, 78, 81, 84, 87, 104, 119, 120, 122, 134};
const int kFileIconsAsked[] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
const int kSrcEditAsked[] = {10, 11};

int OpaquePixels(const QPixmap &pixmap) {
  const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      count += qAlpha(image.pixel(x, y)) > 0;
  return count;
}

}  // namespace

void ImageListsTest::everyAskedNumberIsAThemeIcon_data() {
  QTest::addColumn<int>("kind");
  QTest::addColumn<int>("index");
  QTest::addColumn<int>("size");
  for (int size : {kImageSizeSmall, kImageSizeBig}) {
    for (int index : kMainAsked)
      QTest::addRow("main %d at %d", index, size) << int(TImageListKind::Main) << index << size;
    for (int index : kFileIconsAsked)
      QTest::addRow("file icon %d at %d", index, size) << int(TImageListKind::FileIcons) << index << size;
    for (int index : kSrcEditAsked)
      QTest::addRow("gutter mark %d at %d", index, size) << int(TImageListKind::SrcEdit) << index << size;
  }
}

void ImageListsTest::everyAskedNumberIsAThemeIcon() {
  QFETCH(int, kind);
  QFETCH(int, index);
  QFETCH(int, size);
  const TImageList list(TImageListKind(kind), size);
  const QString name = list.IconName(index);
  QVERIFY(!name.isEmpty());
  UseIconTheme();
  QVERIFY2(QIcon::hasThemeIcon(name), qPrintable(name));
  const QPixmap pixmap = list.Pixmap(index);
  QCOMPARE(pixmap.size(), QSize(size, size));
  QVERIFY2(OpaquePixels(pixmap) > size, qPrintable(name));
}

void ImageListsTest::tableHoldsOnlyAskedNumbers() {
  QList<int> main(std::begin(kMainAsked), std::end(kMainAsked));
  QCOMPARE(TImageList(TImageListKind::Main, kImageSizeSmall).Indexes(), main);
  QList<int> files(std::begin(kFileIconsAsked), std::end(kFileIconsAsked));
  QCOMPARE(TImageList(TImageListKind::FileIcons, kImageSizeSmall).Indexes(), files);
  QList<int> marks(std::begin(kSrcEditAsked), std::end(kSrcEditAsked));
  QCOMPARE(TImageList(TImageListKind::SrcEdit, kImageSizeSmall).Indexes(), marks);
}

void ImageListsTest::unknownNumberGivesNoIcon() {
  const TImageList list(TImageListKind::Main, kImageSizeSmall);
  for (int index : {-1, 0, 8, 135})
    QVERIFY(list.Icon(index).isNull());
  QVERIFY(TImageList(TImageListKind::FileIcons, kImageSizeSmall).Icon(9).isNull());
}

// Each document kind has its own icon, and a switch that is off must not look on.
void ImageListsTest::switchGlyphsDifferByState() {
  const TImageList list(TImageListKind::Main, kImageSizeSmall);
  QVERIFY(list.IconName(MainImage::CompletionOn) != list.IconName(MainImage::CompletionOff));
  QVERIFY(list.IconName(MainImage::ParametersOn) != list.IconName(MainImage::ParametersOff));
  QVERIFY(list.IconName(MainImage::CompletionOff) != list.IconName(MainImage::ParametersOff));
  const TImageList files(TImageListKind::FileIcons, kImageSizeSmall);
  QSet<QString> names;
  for (int index : kFileIconsAsked)
    names.insert(files.IconName(index));
  QCOMPARE(names.size(), int(std::size(kFileIconsAsked)));
}

void ImageListsTest::fileIconFollowsMimeType_data() {
  QTest::addColumn<QString>("fileName");
  QTest::addColumn<QString>("icon");
  QTest::newRow("html") << "/nowhere/index.html" << "text-html";
  QTest::newRow("php") << "/nowhere/index.php" << "application-x-php";
  QTest::newRow("css") << "/nowhere/style.css" << "text-css";
  QTest::newRow("png") << "/nowhere/logo.png" << "image-png";
  // A name the mime database does not know still gets a picture.
  QTest::newRow("unknown") << "/nowhere/data.zzqqx" << "application-octet-stream";
}

void ImageListsTest::fileIconFollowsMimeType() {
  QFETCH(QString, fileName);
  QFETCH(QString, icon);
  QCOMPARE(FileIconName(fileName), icon);
  QVERIFY(!FileIcon(fileName).pixmap(kImageSizeSmall).isNull());
}

void ImageListsTest::folderGetsFolderIcon() {
  QTemporaryDir dir;
  QCOMPARE(FileIconName(dir.path()), QStringLiteral("folder"));
  // An existing file whose name says nothing goes by its name, not by its content.
  QFile file(dir.filePath(QStringLiteral("notes.css")));
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write("<?php echo 1; ?>");
  file.close();
  QCOMPARE(FileIconName(file.fileName()), QStringLiteral("text-css"));
  // A program file without an extension is an executable by its content.
  QCOMPARE(FileIconName(QStringLiteral("/bin/sh")), QStringLiteral("application-x-executable"));
}

void ImageListsTest::themeIconIsTheThemesPicture_data() {
  QTest::addColumn<QString>("name");
  QTest::newRow("a picture of the theme") << "document-open";
  QTest::newRow("a name the theme lacks") << "no-such-picture-anywhere";
}

// A theme icon looks for its files only when first used, and then is what the theme gives.
void ImageListsTest::themeIconIsTheThemesPicture() {
  QFETCH(QString, name);
  UseIconTheme();
  const QIcon theme = QIcon::fromTheme(name);
  const QIcon ours = ThemeIcon(name);
  const QIcon copy = ours;
  QCOMPARE(ours.isNull(), theme.isNull());
  QCOMPARE(copy.name(), theme.name());
  QCOMPARE(ours.availableSizes(), theme.availableSizes());
  for (const int size : {16, 22, 32}) {
    QCOMPARE(ours.actualSize(QSize(size, size)), theme.actualSize(QSize(size, size)));
    QCOMPARE(ours.pixmap(size).toImage(), theme.pixmap(size).toImage());
    QCOMPARE(copy.pixmap(size, QIcon::Disabled).toImage(), theme.pixmap(size, QIcon::Disabled).toImage());
    QImage painted(size, size, QImage::Format_ARGB32_Premultiplied), expected = painted;
    painted.fill(Qt::transparent);
    expected.fill(Qt::transparent);
    QPainter onPainted(&painted), onExpected(&expected);
    ours.paint(&onPainted, painted.rect());
    theme.paint(&onExpected, expected.rect());
    onPainted.end();
    onExpected.end();
    QCOMPARE(painted, expected);
  }
}

QTEST_MAIN(ImageListsTest)
#include "ImageLists_test.moc"
