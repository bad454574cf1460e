// Tests of the image lists: every number the program asks for is a theme icon in both sizes; file icons by mime type.
#include "platform/shell/ImageLists.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// Checks that the image lists, the file icons and the theme icons give the pictures the program
// relies on. The number arrays below are the reference: each number must lead to a visible icon in
// both sizes, and the lists must hold no others. File icons are checked by name, for paths that
// mostly do not exist. The theme tests use Qt's own QIcon::fromTheme as the yardstick for
// ThemeIcon. The last one builds a small theme with an icon cache and switches the process to it,
// so it has to restore the theme settings afterwards.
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
  void nullAsTheThemeSaysWithItsIconCache_data();
  void nullAsTheThemeSaysWithItsIconCache();
};

namespace {

// The numbers the program asks of each list.
const int kMainAsked[] = {7, 18, 22, 23, 44, 78, 81, 84, 87, 104, 119, 120, 122, 134};
// Also the source for the tests of table content and of distinct names, so a new file icon number
// has to be added here.
const int kFileIconsAsked[] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
const int kSrcEditAsked[] = {10, 11};

// Counts pixels that are not fully transparent; a faint one counts as much as a solid one.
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
    // The kind travels as an int and is cast back in the test, so the enum needs no metatype
    // declaration.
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
  // A picture of the right size can still be blank. More pixels than one edge is long must show,
  // for example more than 16 of the 256 in a 16 by 16 icon.
  QVERIFY2(OpaquePixels(pixmap) > size, qPrintable(name));
}

void ImageListsTest::tableHoldsOnlyAskedNumbers() {
  // Comparing lists compares the order too, so the arrays above must keep the order in which
  // Indexes() returns the numbers.
  QList<int> main(std::begin(kMainAsked), std::end(kMainAsked));
  QCOMPARE(TImageList(TImageListKind::Main, kImageSizeSmall).Indexes(), main);
  QList<int> files(std::begin(kFileIconsAsked), std::end(kFileIconsAsked));
  QCOMPARE(TImageList(TImageListKind::FileIcons, kImageSizeSmall).Indexes(), files);
  QList<int> marks(std::begin(kSrcEditAsked), std::end(kSrcEditAsked));
  QCOMPARE(TImageList(TImageListKind::SrcEdit, kImageSizeSmall).Indexes(), marks);
}

void ImageListsTest::unknownNumberGivesNoIcon() {
  const TImageList list(TImageListKind::Main, kImageSizeSmall);
  // Takes both sides of the range and the gaps: 8 lies between the used 7 and 18, and 135 follows
  // the last number, 134.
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
  // The set drops duplicates, so its size matches the array only if no two numbers share an icon
  // name.
  QCOMPARE(names.size(), int(std::size(kFileIconsAsked)));
}

void ImageListsTest::fileIconFollowsMimeType_data() {
  QTest::addColumn<QString>("fileName");
  QTest::addColumn<QString>("icon");
  // No file exists under this path, so the type can come only from the name.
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
  // The name alone proves little, as a theme may lack it; a picture must come out in any case.
  QVERIFY(!FileIcon(fileName).pixmap(kImageSizeSmall).isNull());
}

void ImageListsTest::folderGetsFolderIcon() {
  QTemporaryDir dir;
  QCOMPARE(FileIconName(dir.path()), QStringLiteral("folder"));
  // An existing file whose name says nothing goes by its name, not by its content.
  QFile file(dir.filePath(QStringLiteral("notes.css")));
  QVERIFY(file.open(QIODevice::WriteOnly));
  // PHP content under a .css name sets the two sources against each other, and the name has to
  // win.
  file.write("<?php echo 1; ?>");
  file.close();
  QCOMPARE(FileIconName(file.fileName()), QStringLiteral("text-css"));
  // A program file without an extension is an executable by its content.
  QCOMPARE(FileIconName(QStringLiteral("/bin/sh")), QStringLiteral("application-x-executable"));
}

void ImageListsTest::themeIconIsTheThemesPicture_data() {
  QTest::addColumn<QString>("name");
  QTest::newRow("a picture of the theme") << "document-open";
  // For a missing name both icons are null, and the comparisons of sizes and pixels must hold for
  // that case as well.
  QTest::newRow("a name the theme lacks") << "no-such-picture-anywhere";
}

// A theme icon looks for its files only when first used, and then is what the theme gives.
void ImageListsTest::themeIconIsTheThemesPicture() {
  QFETCH(QString, name);
  UseIconTheme();
  const QIcon theme = QIcon::fromTheme(name);
  const QIcon ours = ThemeIcon(name);
  // Copied before the first use, so the copy is taken while the icon has not yet looked for its
  // files.
  const QIcon copy = ours;
  QCOMPARE(ours.isNull(), theme.isNull());
  QCOMPARE(copy.name(), theme.name());
  QCOMPARE(ours.availableSizes(), theme.availableSizes());
  for (const int size : {16, 22, 32}) {
    QCOMPARE(ours.actualSize(QSize(size, size)), theme.actualSize(QSize(size, size)));
    QCOMPARE(ours.pixmap(size).toImage(), theme.pixmap(size).toImage());
    // The disabled look is asked of the copy, which checks a second mode and the copy at the same
    // time.
    QCOMPARE(copy.pixmap(size, QIcon::Disabled).toImage(), theme.pixmap(size, QIcon::Disabled).toImage());
    QImage painted(size, size, QImage::Format_ARGB32_Premultiplied), expected = painted;
    // A new QImage has undefined content; without the fill, pixels the icon leaves alone could
    // differ by chance.
    painted.fill(Qt::transparent);
    expected.fill(Qt::transparent);
    QPainter onPainted(&painted), onExpected(&expected);
    ours.paint(&onPainted, painted.rect());
    theme.paint(&onExpected, expected.rect());
    // Both painters end here because the comparison reads the images before the painters'
    // destructors would run.
    onPainted.end();
    onExpected.end();
    QCOMPARE(painted, expected);
  }
}

void ImageListsTest::nullAsTheThemeSaysWithItsIconCache_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<bool>("null");
  QTest::newRow("an SVG picture") << "fixture-svg" << false;
  QTest::newRow("a PNG picture") << "fixture-png" << false;
  // The entry in the cache is not enough for an answer; the file itself has to be there.
  QTest::newRow("listed in the cache, file gone since") << "fixture-gone" << true;
  QTest::newRow("in a folder without a size") << "fixture-sizeless" << true;
  QTest::newRow("in a folder the theme does not describe") << "fixture-undescribed" << true;
  QTest::newRow("only an XPM picture") << "fixture-xpm" << true;
  // Qt shortens a missing name at its dashes, so fixture-svg-wide falls back to fixture-svg and is
  // not null.
  QTest::newRow("a longer name of a picture") << "fixture-svg-wide" << false;
  QTest::newRow("a name nowhere") << "no-such-picture-anywhere" << true;
}

// Toolbar layouts ask whether icons are null before anything is drawn; the answer read from the
// theme's icon cache is the one the theme gives.
void ImageListsTest::nullAsTheThemeSaysWithItsIconCache() {
  QFETCH(QString, name);
  QFETCH(bool, null);
  const QString cacheMaker = QStandardPaths::findExecutable(QStringLiteral("gtk-update-icon-cache"));
  if (cacheMaker.isEmpty())
    QSKIP("gtk-update-icon-cache is not installed");
  // Called before the theme settings are saved below, so what is restored at the end is the
  // program's own theme.
  UseIconTheme();
  QTemporaryDir root;
  const QDir theme(root.filePath(QStringLiteral("fixture")));
  // Creates the parent folder along with the file, so the theme's folders come into being through
  // the files put in them.
  const auto put = [&theme](const QString &fileName, const QByteArray &content) {
    QVERIFY(theme.mkpath(QFileInfo(fileName).path()));
    QFile file(theme.filePath(fileName));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
  };
  // "Size = 22" has blanks around the equals sign on purpose of the format, which allows both
  // spellings. The folder other/16 is not listed, which makes its picture the undescribed one.
  put(QStringLiteral("index.theme"),
      "[Icon Theme]\nName=Fixture\nDirectories=actions/16,actions/22,sizeless/16\n\n"
      "[actions/16]\nSize=16\nType=Fixed\n\n[actions/22]\nSize = 22\nType=Fixed\n\n[sizeless/16]\nSize=0\n");
  const QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\">"
                         "<rect width=\"16\" height=\"16\" fill=\"red\"/></svg>";
  QImage square(16, 16, QImage::Format_ARGB32);
  square.fill(Qt::blue);
  QByteArray png;
  QBuffer pngBuffer(&png);
  QVERIFY(square.save(&pngBuffer, "PNG"));
  put(QStringLiteral("actions/22/fixture-svg.svg"), svg);
  put(QStringLiteral("actions/16/fixture-png.png"), png);
  put(QStringLiteral("actions/16/fixture-gone.svg"), svg);
  put(QStringLiteral("sizeless/16/fixture-sizeless.svg"), svg);
  put(QStringLiteral("other/16/fixture-undescribed.svg"), svg);
  put(QStringLiteral("actions/16/fixture-xpm.xpm"), "/* XPM */");
  // Runs after the last file is written, so that the cache covers every picture.
  QCOMPARE(QProcess::execute(cacheMaker, {QStringLiteral("-q"), QStringLiteral("-f"), theme.path()}), 0);
  QVERIFY(QFile::exists(theme.filePath(QStringLiteral("icon-theme.cache"))));
  // Removed only now, so the cache still lists a picture that no longer exists.
  QVERIFY(QFile::remove(theme.filePath(QStringLiteral("actions/16/fixture-gone.svg"))));

  const QStringList searchPaths = QIcon::themeSearchPaths();
  const QString themeName = QIcon::themeName();
  // With the temporary folder as the only search path, the theme name "fixture" leads to the theme
  // built here.
  QIcon::setThemeSearchPaths({root.path()});
  QIcon::setThemeName(QStringLiteral("fixture"));
  // Both answers are taken while the fixture theme is active and are compared only after the
  // settings are back, since a failing QCOMPARE would skip the restoring.
  const bool ours = ThemeIcon(name).isNull();
  const bool qts = QIcon::fromTheme(name).isNull();
  QIcon::setThemeName(themeName);
  QIcon::setThemeSearchPaths(searchPaths);
  QCOMPARE(ours, qts);
  // The fixed expectation is checked as well, so the test also fails if both agree on an
  // unexpected answer.
  QCOMPARE(ours, null);
}

QTEST_MAIN(ImageListsTest)
#include "ImageLists_test.moc"
