// File names in strings under the caret and the reference lookups' addresses.
#include "codeassist/uCodeLinks.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class CodeLinksTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void fileNameInLine_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("at"); // the caret stands on the first occurrence of this text
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("expected"); // empty: no file name
    // The name of the highlighter style under the caret decides which words before the quote
    // count: attributes for markup, include and require for PHP, url for style sheets.
    const QString ml = QStringLiteral("ML: Quoted value"), php = QStringLiteral("Php: String"),
                  css = QStringLiteral("Css: String value");
    QTest::newRow("first attribute of a tag") << "<img src=\"a.png\">" << "a.png" << ml << "a.png";
    // Only the word directly before this value counts, so the class attribute further left must
    // not interfere. The caret is inside the name, yet the whole "sub/b.html" is returned.
    QTest::newRow("attribute behind another value") << "<a class=\"x\" href='sub/b.html'>" << "b.html" << ml << "sub/b.html";
    QTest::newRow("blanks around the equals sign") << "<a href = \"c.htm\">" << "c.htm" << ml << "c.htm";
    QTest::newRow("background") << "<td BACKGROUND=\"bg.gif\">" << "bg.gif" << ml << "bg.gif";
    QTest::newRow("include behind the PHP tag") << "<?php include 'x.php';" << "x.php" << php << "x.php";
    QTest::newRow("include at the line start") << "include 'lib/db.php';" << "db" << php << "lib/db.php";
    QTest::newRow("require_once with a bracket") << "require_once(\"y.inc.php\");" << "inc" << php << "y.inc.php";
    // A variable in the name is returned as written and not resolved.
    QTest::newRow("special string style") << "include \"$d/z.php\";" << "z.php" << "Php: String special" << "$d/z.php";
    QTest::newRow("url in a style sheet") << "body { background: url(\"a.png\"); }" << "a.png" << css << "a.png";
    QTest::newRow("plain PHP string") << "$s = 'notes.txt';" << "notes" << php << "";
    // The attribute would fit a markup value, but under a PHP style it does not count.
    QTest::newRow("wrong keyword for the style") << "<img src=\"a.png\">" << "a.png" << php << "";
    QTest::newRow("url needs its style") << "url(\"a.png\")" << "a.png" << ml << "";
    QTest::newRow("no dot") << "<a href=\"readme\">" << "readme" << ml << "";
    // A name starting with "//" points to a host, not to a file beside the document.
    QTest::newRow("protocol-relative") << "<img src=\"//cdn.x/a.png\">" << "cdn" << ml << "";
    QTest::newRow("query") << "<a href=\"p.php?x=1\">" << "p.php" << ml << "";
    QTest::newRow("other style") << "<img src=\"a.png\">" << "a.png" << "ML: Tag name" << "";
    // With the quote at the very start there is no word to look at, and the search to the left
    // must stop there.
    QTest::newRow("nothing before the quote") << "\"a.png\"" << "a.png" << ml << "";
  }
  void fileNameInLine() {
    QFETCH(QString, line);
    QFETCH(QString, at);
    QFETCH(QString, style);
    QFETCH(QString, expected);
    QString name;
    // The caret column counts from 1, hence the + 1. In the first row "a.png" starts at index 10,
    // so the caret is at column 11.
    const bool found = FileNameInLine(line, int(line.indexOf(at)) + 1, style, name);
    QCOMPARE(found, !expected.isEmpty());
    if (found)
      QCOMPARE(name, expected);
  }

  void absoluteAgainstTheDocument() {
    // The name is joined to the document's folder, not to the document, and "lib/.." cancels out:
    // "/w/site/lib/../db.php" becomes "/w/site/db.php".
    QCOMPARE(AbsoluteAgainstDocument("lib/../db.php", "/w/site/page.php", false), QStringLiteral("/w/site/db.php"));
    // The last argument marks a document that has no file yet. It has no folder to start from, so
    // a relative name gives an empty result, while an absolute one still works.
    QCOMPARE(AbsoluteAgainstDocument("db.php", "Unbenannt1", true), QString());
    QCOMPARE(AbsoluteAgainstDocument("/etc/x.php", "Unbenannt1", true), QStringLiteral("/etc/x.php"));
  }

  void referenceCategory_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("found, any case") << "StrLen" << "strings";
    // The name is cut at the bracket, so a whole signature can be looked up.
    QTest::newRow("up to the bracket") << "strlen(string $s)" << "strings";
    QTest::newRow("nearest category above") << "abs" << "math";
    QTest::newRow("not listed") << "nothing" << "";
    // A category line is a heading and must not be found as a name, even on an exact match.
    QTest::newRow("category line itself") << "~math" << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("above the first category") << "orphan" << "";
  }
  void referenceCategory() {
    QFETCH(QString, name);
    QFETCH(QString, expected);
    // The category is the nearest line above the match that starts with "~": "abs" passes no other
    // heading before "~math". "orphan" has none above it and gives an empty result.
    const QStringList index{"orphan", "~strings", "strlen", "substr", "~math", "abs"};
    QCOMPARE(ReferenceCategory(index, name), expected);
  }

  void lookupAddresses_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("expected");
    QTest::newRow("PHP manual") << PhpManualAddress("strlen") << PhpManualRoot + "strlen";
    QTest::newRow("SelfPHP") << SelfPhpAddress("strlen", "strings", QString())
                             << SelfPhpRoot + "funktionsreferenz/strings/strlen.php";
    // The category is part of the page's path, so without one no address can be formed.
    QTest::newRow("SelfPHP without category") << SelfPhpAddress("strlen", QString(), QString()) << QString();
    QTest::newRow("HTML element") << HtmlElementAddress("img", QString()) << SelfHtmlRoot + "html/referenz/elemente.htm#img";
    // The page describes all sides together, so the side is taken out of the anchor, at the end or
    // behind another part: "border-width-left" becomes "border_width".
    QTest::newRow("side of border") << CssPropertyAddress("border-top", "rahmen", QString())
                                    << SelfHtmlRoot + "css/eigenschaften/rahmen.htm#border";
    QTest::newRow("side of border width") << CssPropertyAddress("border-width-left", "rahmen", QString())
                                          << SelfHtmlRoot + "css/eigenschaften/rahmen.htm#border_width";
    QTest::newRow("scrollbar colour") << CssPropertyAddress("scrollbar-face-color", "x", QString())
                                      << SelfHtmlRoot + "css/eigenschaften/x.htm#scrollbar";
    QTest::newRow("dashes become underscores") << CssPropertyAddress("font-size", "schrift", QString())
                                               << SelfHtmlRoot + "css/eigenschaften/schrift.htm#font_size";
    QTest::newRow("CSS without category") << CssPropertyAddress("font-size", QString(), QString()) << QString();
    // An unencoded "#" would begin a second fragment, so it becomes "%23" and the blank "%20".
    QTest::newRow("names are encoded") << HtmlElementAddress("a b#c", QString())
                                       << SelfHtmlRoot + "html/referenz/elemente.htm#a%20b%23c";
  }
  void lookupAddresses() {
    QFETCH(QString, address);
    QFETCH(QString, expected);
    QCOMPARE(address, expected);
  }

  void localCopiesOpenAsFileAddresses() {
    QTemporaryDir dir;
    // The blank in the folder name makes sure that local paths are encoded when they become
    // addresses.
    const QString root = dir.filePath("self html") + u'/';
    QVERIFY(QDir().mkpath(root + "css/eigenschaften") && QDir().mkpath(root + "html/referenz") &&
            QDir().mkpath(root + "funktionsreferenz/strings"));
    for (const QString &file : {QStringLiteral("css/eigenschaften/schrift.htm"),
                                QStringLiteral("html/referenz/elemente.htm"),
                                QStringLiteral("funktionsreferenz/strings/strlen.html")}) {
      // Opening for writing is enough to create the file; it stays empty, since only its existence
      // matters to the lookup.
      QFile f(root + file);
      QVERIFY(f.open(QIODevice::WriteOnly));
    }
    const QString base = QUrl::fromLocalFile(root).toString(QUrl::FullyEncoded);
    QCOMPARE(CssPropertyAddress("font-size", "schrift", root), base + "css/eigenschaften/schrift.htm#font_size");
    QCOMPARE(HtmlElementAddress("img", root), base + "html/referenz/elemente.htm#img");
    // The local page ends in ".html", whereas the address on the site ends in ".php".
    QCOMPARE(SelfPhpAddress("strlen", "strings", root), base + "funktionsreferenz/strings/strlen.html");
    // A page missing from the local copy comes from the site.
    QCOMPARE(CssPropertyAddress("color", "farben", root), SelfHtmlRoot + "css/eigenschaften/farben.htm#color");
    // A setting of blanks only counts as no local folder. Any other gets a closing slash, because
    // page paths are appended to it directly.
    QCOMPARE(ReferenceFolder("  "), QString());
    QCOMPARE(ReferenceFolder(dir.path()), dir.path() + u'/');
  }
};

// Only strings, addresses and files are handled, so an application object without a GUI is enough
// and no display is needed.
QTEST_GUILESS_MAIN(CodeLinksTest)
#include "uCodeLinks_test.moc"
