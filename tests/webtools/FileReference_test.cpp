// Tests of the markup that refers to a file from a document, inside and outside a project.
#include "webtools/uFileReference.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

// Checks the text built for a reference from one file to another, comparing whole strings row by
// row. initTestCase lays out a small site folder, with a neighbour folder outside it, once for the
// whole run; the tests only read it. BuildFileReference is tried by kind and
// BuildDroppedFileReference by mode, each with a context that says whether a project is open and
// which include keyword to use. Rows for missing, unreadable and broken files fix what is left out
// when a size or title cannot be had.
class FileReferenceTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void initTestCase();
  void referencePath_data();
  void referencePath();
  void copyKinds_data();
  void copyKinds();
  void droppedModes_data();
  void droppedModes();
  void includeKeyword_data();
  void includeKeyword();

private:
  QString Site(const QString &name) const { return FDir.filePath("site/" + name); }
  // The root for paths inside a project is the site folder, given with its closing slash.
  TFileReferenceContext Project() const {
    TFileReferenceContext context;
    context.ProjectOpen = true;
    context.ProjectFilesDir = FDir.filePath("site/");
    return context;
  }
  QTemporaryDir FDir;
};

void FileReferenceTest::initTestCase() {
  QVERIFY(QDir(FDir.path()).mkpath("site/pages"));
  QVERIFY(QDir(FDir.path()).mkpath("site/img"));
  QVERIFY(QDir(FDir.path()).mkpath("other"));
  QImage picture(3, 2, QImage::Format_RGB32);
  picture.fill(Qt::blue);
  // Qt normally has no GIF writer, so the second save puts PNG data under the .gif name. The rows
  // still expect a size of 3 by 2, so the picture must be recognised by its content and not by its
  // ending.
  QVERIFY(picture.save(Site("img/logo.gif"), "GIF") || picture.save(Site("img/logo.gif"), "PNG"));
  QVERIFY(picture.save(Site("img/q\"x.png")));
  const auto write = [](const QString &path, const QByteArray &bytes) {
    QFile file(path);
    // A short write counts as a failure too, so no test runs on a cut-off file.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
  };
  // The line break and blanks around the title are there for the row that expects it trimmed.
  QVERIFY(write(Site("page.html"), "<html><head><title>\n  Start page </title></head></html>\n"));
  QVERIFY(write(Site("plain.html"), "<p>no title</p>"));
  QVERIFY(write(Site("broken.png"), "no picture"));
  // Mixes LF and CR LF so that the contents row can show both turned into CR LF.
  QVERIFY(write(Site("text.txt"), "a\nb\r\nc\n"));
  QVERIFY(write(FDir.filePath("other/lib.js"), "x"));
  // A folder stands for a file that cannot be read.
  QVERIFY(QDir(FDir.path()).mkpath("site/locked.png"));
}

void FileReferenceTest::referencePath_data() {
  QTest::addColumn<QString>("document");
  QTest::addColumn<QString>("file");
  QTest::addColumn<bool>("project");
  QTest::addColumn<QString>("path");
  QTest::newRow("relative to the document") << "site/pages/a.htm" << "site/img/logo.gif" << false << "../img/logo.gif";
  QTest::newRow("inside a project: from its root") << "site/pages/a.htm" << "site/img/logo.gif" << true
                                                    << "img/logo.gif";
  // With a project open the folder of the document does not matter: the path still starts at the
  // project root.
  QTest::newRow("project, document elsewhere") << "other/a.htm" << "site/img/logo.gif" << true << "img/logo.gif";
  // A file outside the project has no path from its root, so the path climbs from the document:
  // two levels up from site/pages, then into other.
  QTest::newRow("project, file outside it") << "site/pages/a.htm" << "other/lib.js" << true << "../../other/lib.js";
  // Being under the project folder is not enough. The file must exist, otherwise the path is built
  // from the document as it is without a project.
  QTest::newRow("project, missing file stays relative") << "site/pages/a.htm" << "site/img/none.gif" << true
                                                         << "../img/none.gif";
  QTest::newRow("no document: the name") << "" << "site/img/logo.gif" << false << "logo.gif";
}

void FileReferenceTest::referencePath() {
  QFETCH(QString, document);
  QFETCH(QString, file);
  QFETCH(bool, project);
  QFETCH(QString, path);
  // An empty name must stay empty to mean no document; passing it through filePath would yield the
  // temporary folder.
  const QString documentFile = document.isEmpty() ? QString() : FDir.filePath(document);
  QCOMPARE(BuildFileReference(documentFile, FDir.filePath(file), 0, project ? Project() : TFileReferenceContext()),
           path);
}

void FileReferenceTest::copyKinds_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<int>("kind");
  QTest::addColumn<QString>("text");
  // The last line gets its CR LF as well, so three lines give three line ends.
  QTest::newRow("contents joined with CR LF") << "text.txt" << 1 << "a\r\nb\r\nc\r\n";
  QTest::newRow("contents of a missing file") << "none.txt" << 1 << "";
  QTest::newRow("link with trimmed title") << "page.html" << 2 << "<a href=\"page.html\">Start page</a>";
  QTest::newRow("link without title") << "plain.html" << 2 << "<a href=\"plain.html\"></a>";
  QTest::newRow("link to a missing page") << "none.html" << 2 << "<a href=\"none.html\"></a>";
  QTest::newRow("img with size") << "img/logo.gif" << 3 << "<img src=\"img/logo.gif\" width=\"3\" height=\"2\" alt=\"\" />";
  QTest::newRow("img of a missing picture") << "img/none.gif" << 3 << "<img src=\"img/none.gif\" alt=\"\" />";
  // An existing but unreadable entry gives the same tag as a missing one: no width or height
  // rather than zeros.
  QTest::newRow("img of an unreadable file") << "locked.png" << 3 << "<img src=\"locked.png\" alt=\"\" />";
  // Inside the src attribute a bare quote would end the value early, so it is written as %22. The
  // plain path of kind 0 has no such surroundings and keeps the quote.
  QTest::newRow("quote in a name stays inside") << "img/q\"x.png" << 3
                                               << "<img src=\"img/q%22x.png\" width=\"3\" height=\"2\" alt=\"\" />";
  QTest::newRow("name keeps its quote") << "img/q\"x.png" << 0 << "img/q\"x.png";
  QTest::newRow("stylesheet") << "s.css" << 4 << "<link rel=\"stylesheet\" href=\"s.css\" type=\"text/css\" />";
  QTest::newRow("script") << "s.js" << 5
                          << "<script language=\"javascript\" type=\"text/javascript\" src=\"s.js\"></script>";
  QTest::newRow("include") << "lib.php" << 6 << "include(\"lib.php\");";
}

void FileReferenceTest::copyKinds() {
  QFETCH(QString, file);
  QFETCH(int, kind);
  QFETCH(QString, text);
  // The document lies directly in the site folder and the context has no project, so each expected
  // path is simply the name below that folder.
  QCOMPARE(BuildFileReference(Site("a.html"), Site(file), kind, {}), text);
}

void FileReferenceTest::droppedModes_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<int>("mode");
  QTest::addColumn<QString>("text");
  // $cursor$ marks where the caret goes after the drop: behind finished markup, or inside the part
  // still to be typed, such as an alt text.
  QTest::newRow("css") << "s.css" << 0 << "<link rel=\"stylesheet\" href=\"s.css\" type=\"text/css\" />$cursor$";
  QTest::newRow("js") << "s.js" << 0
                      << "<script language=\"javascript\" type=\"text/javascript\" src=\"s.js\"></script>$cursor$";
  QTest::newRow("picture with size") << "img/logo.gif" << 0
                                     << "<img src=\"img/logo.gif\" width=\"3\" height=\"2\" alt=\"$cursor$\" />";
  // This file can be read but holds no picture: the size is missing, yet the caret mark stays. The
  // next row cannot be read at all and loses the mark too.
  QTest::newRow("picture that does not load") << "broken.png" << 0 << "<img src=\"broken.png\" alt=\"$cursor$\" />";
  QTest::newRow("picture not readable") << "locked.png" << 0 << "<img src=\"locked.png\" alt=\"\" />";
  QTest::newRow("page with title") << "page.html" << 0 << "<a href=\"page.html\">Start page$cursor$</a>";
  QTest::newRow("page without title") << "plain.html" << 0 << "<a href=\"plain.html\">$cursor$</a>";
  // A missing page yields the bare link without a caret mark, unlike a readable page that merely
  // has no title.
  QTest::newRow("missing page") << "none.html" << 0 << "<a href=\"none.html\"></a>";
  QTest::newRow("include") << "lib.php" << 1 << "include(\"lib.php\");$cursor$";
  QTest::newRow("background block") << "img/logo.gif" << 3
                                    << "background-image: url(img/logo.gif);\r\nwidth: 3px;\r\nheight: 2px;$cursor$";
  // Without a loaded picture the block shrinks to the url line, with neither size nor caret mark.
  QTest::newRow("background of a broken picture") << "broken.png" << 3 << "background-image: url(broken.png);";
  // The background mode applies to pictures only; for other files the plain path is inserted.
  QTest::newRow("background mode, no picture") << "page.html" << 3 << "page.html";
  QTest::newRow("path mode") << "img/logo.gif" << 2 << "img/logo.gif";
}

void FileReferenceTest::droppedModes() {
  QFETCH(QString, file);
  QFETCH(int, mode);
  QFETCH(QString, text);
  QCOMPARE(BuildDroppedFileReference(Site("a.html"), Site(file), mode, {}), text);
}

void FileReferenceTest::includeKeyword_data() {
  QTest::addColumn<int>("setting");
  QTest::addColumn<QString>("call");
  QTest::newRow("0") << 0 << "include(\"x.php\");";
  QTest::newRow("1") << 1 << "include_once(\"x.php\");";
  QTest::newRow("2") << 2 << "require(\"x.php\");";
  QTest::newRow("3") << 3 << "require_once(\"x.php\");";
  // A setting outside 0 to 3, such as 9 from a damaged settings file, falls back to the plain
  // include.
  QTest::newRow("out of range") << 9 << "include(\"x.php\");";
}

void FileReferenceTest::includeKeyword() {
  QFETCH(int, setting);
  QFETCH(QString, call);
  TFileReferenceContext context;
  context.IncludeKeyword = IncludeKeywordOf(setting);
  // With no document the path shrinks to the file name, so "/x.php" appears as "x.php" in the
  // call.
  QCOMPARE(BuildFileReference(QString(), "/x.php", 6, context), call);
}

QTEST_MAIN(FileReferenceTest)
#include "FileReference_test.moc"
