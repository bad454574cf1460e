// Tests of the HTML scanner: where each kind of reference lands, attribute values, comments and the title.
#include "webtools/JsHTMLParser.h"

#include <QtTest>

namespace {

// The parser takes a list of lines, so the page is split here. It is passed in by the caller, so a
// test can attach handlers first or scan several pages with one parser.
void Scan(THTMLParser &parser, const QString &page) {
  parser.SetHTML(page.split(QLatin1Char('\n')));
  parser.Execute();
}

// Names of every list that holds `entry`, so a table row states all the places a reference goes.
QStringList ListsHolding(const TParsed &p, const QString &entry) {
  // The order of this table is the order of the names returned, and the expected lists in the rows
  // have to follow it, because string lists are compared in order. A list that is not entered here
  // goes unnoticed in every row.
  const std::pair<const char *, const QStringList *> lists[] = {
      {"Hyperlinks", &p.Hyperlinks}, {"Images", &p.Images},         {"EMails", &p.EMails},
      {"HTTPlinks", &p.HTTPlinks},   {"FTPlinks", &p.FTPlinks},     {"Locallinks", &p.Locallinks},
      {"FramePages", &p.FramePages}, {"Comments", &p.Comments},     {"HTML.Local", &p.HTML.Local},
      {"HTML.Remote", &p.HTML.Remote}, {"Image.Local", &p.Image.Local}, {"Image.Remote", &p.Image.Remote},
      {"Media.Local", &p.Media.Local}, {"Java.Local", &p.Java.Local}, {"ActiveX.Local", &p.ActiveX.Local},
      {"ASP.Local", &p.ASP.Local},   {"PHP.Local", &p.PHP.Local},   {"PHP.Remote", &p.PHP.Remote},
      {"PERL.Local", &p.PERL.Local}};
  QStringList names;
  for (const auto &[name, list] : lists)
    if (list->contains(entry)) names << QString::fromLatin1(name);
  return names;
}

}  // namespace

// Each test builds its own parser, so nothing is shared between them. Most feed one short page
// through Scan and then compare the lists, or what the handlers have collected; the tests with
// several pages show what one parser keeps from scan to scan.
class JsHTMLParserTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void anchorLandsInItsLists_data();
  void anchorLandsInItsLists();
  void tagReferencesLandInTheirLists_data();
  void tagReferencesLandInTheirLists();
  void attributeValues_data();
  void attributeValues();
  void singleQuotedImageIsFoundWithoutQuotes();
  void commentsKeepTheirInnerBlank();
  void tagOverTwoLinesArrivesAsOneText();
  void titleKeepsTextAfterTheLastInnerTag();
  void unclosedTitleDoesNotSwallowTheNextPage();
  void listsAreEmptiedButTitleAndPairsCarryOver();
  void metaKeywordMatchesOnlyTheSingularName();
  void eventsFire();
};

void JsHTMLParserTest::anchorLandsInItsLists_data() {
  QTest::addColumn<QString>("href");
  QTest::addColumn<QString>("entry");
  QTest::addColumn<QStringList>("lists");
  const auto row = [](const char *name, const char *href, const char *entry, const QStringList &lists) {
    QTest::newRow(name) << QString::fromUtf8(href) << QString::fromUtf8(entry) << lists;
  };
  row("local page", "sub/page.html", "sub/page.html", {"Hyperlinks", "Locallinks", "HTML.Local"});
  row("capitals keep spelling", "SUB/PAGE.HTM", "SUB/PAGE.HTM", {"Hyperlinks", "Locallinks", "HTML.Local"});
  row("remote page", "http://example.org/a.htm", "http://example.org/a.htm",
      {"Hyperlinks", "HTTPlinks", "HTML.Remote"});
  row("remote in capitals", "HTTP://EXAMPLE.ORG/A.HTM", "HTTP://EXAMPLE.ORG/A.HTM",
      {"Hyperlinks", "HTTPlinks", "HTML.Remote"});
  // An https address is kept out of both Locallinks and HTTPlinks, yet its page goes to the local
  // side of the HTML pair. Code that reads HTML.Local has to expect full addresses there.
  row("secure page is neither local nor http", "https://example.org/a.html", "https://example.org/a.html",
      {"Hyperlinks", "HTML.Local"});
  row("in-page anchor is local", "#top", "#top", {"Hyperlinks", "Locallinks"});
  // The entry looked for is the bare address, so only EMails is named. The full text with its
  // prefix is still in Hyperlinks, which the test checks separately.
  row("mail address loses its prefix", "mailto:me@example.org", "me@example.org", {"EMails"});
  row("ftp", "ftp://example.org/file.zip", "ftp://example.org/file.zip", {"Hyperlinks", "FTPlinks"});
  row("image", "pics/a.JPEG", "pics/a.JPEG", {"Hyperlinks", "Locallinks", "Image.Local"});
  row("media", "clip.mp3", "clip.mp3", {"Hyperlinks", "Locallinks", "Media.Local"});
  row("script", "lib.js", "lib.js", {"Hyperlinks", "Locallinks", "Java.Local"});
  row("cab", "x.cab", "x.cab", {"Hyperlinks", "Locallinks", "ActiveX.Local"});
  row("asp", "x.asp", "x.asp", {"Hyperlinks", "Locallinks", "ASP.Local"});
  // The extension is read before the question mark. Searching the whole text for the last dot
  // would find "c" and miss the PHP list.
  row("php with query", "x.php3?a=b.c", "x.php3?a=b.c", {"Hyperlinks", "Locallinks", "PHP.Local"});
  row("remote php", "http://h/x.php", "http://h/x.php", {"Hyperlinks", "HTTPlinks", "PHP.Remote"});
  row("cgi", "bin/x.cgi", "bin/x.cgi", {"Hyperlinks", "Locallinks", "PERL.Local"});
  row("folder has no pair", "docs/v1", "docs/v1", {"Hyperlinks", "Locallinks"});
  row("unknown extension", "a.txt", "a.txt", {"Hyperlinks", "Locallinks"});
}

void JsHTMLParserTest::anchorLandsInItsLists() {
  QFETCH(QString, href);
  QFETCH(QString, entry);
  QFETCH(QStringList, lists);
  THTMLParser parser;
  // Another attribute comes before href, so the value has to be found by name and not by position.
  Scan(parser, QStringLiteral("<p><a class=\"x\" href=\"%1\">go</a></p>").arg(href));
  QCOMPARE(ListsHolding(parser.Parsed(), entry), lists);
  // Holds for every row, mail addresses included: the reference is entered once, exactly as
  // written in the page.
  QCOMPARE(parser.Parsed().Hyperlinks, QStringList{href});
}

void JsHTMLParserTest::tagReferencesLandInTheirLists_data() {
  QTest::addColumn<QString>("page");
  QTest::addColumn<QString>("entry");
  QTest::addColumn<QStringList>("lists");
  // An img tag fills Images alone. The Image pair is filled by links that point to a picture, as
  // the anchor rows show.
  QTest::newRow("image") << "<img src=\"a.png\" alt=\"A\">" << "a.png" << QStringList{"Images"};
  QTest::newRow("bare image value") << "<IMG border=0 src=a.gif>" << "a.gif" << QStringList{"Images"};
  QTest::newRow("frame") << "<frame name=\"f\" src=\"left.htm\">" << "left.htm" << QStringList{"FramePages"};
  // The tag name has to match as a whole; finding "frame" inside it is not enough, and the
  // reference lands in none of the lists.
  QTest::newRow("iframe is no frame") << "<iframe src=\"left.htm\">" << "left.htm" << QStringList{};
  // A stylesheet goes to Locallinks without a look at its address, even when that is remote.
  QTest::newRow("remote stylesheet is local")
      << "<link rel=\"stylesheet\" href=\"http://cdn.example.org/s.css\">" << "http://cdn.example.org/s.css"
      << QStringList{"Locallinks"};
}

void JsHTMLParserTest::tagReferencesLandInTheirLists() {
  QFETCH(QString, page);
  QFETCH(QString, entry);
  QFETCH(QStringList, lists);
  THTMLParser parser;
  Scan(parser, page);
  QCOMPARE(ListsHolding(parser.Parsed(), entry), lists);
}

// The tag texts have the form the scanner hands to its tag handler: the opening bracket is gone
// and the closing one is still there. That is why bare and unclosed values have to stop at the
// bracket.
void JsHTMLParserTest::attributeValues_data() {
  QTest::addColumn<QString>("tag");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("value");
  QTest::newRow("double quotes") << "img src=\"a b.png\">" << "src" << "a b.png";
  QTest::newRow("single quotes") << "img src='a b.png'>" << "SRC" << "a b.png";
  // A value ends at the kind of quote that opened it, so the other kind can occur inside.
  QTest::newRow("apostrophe inside double quotes") << "img alt=\"it's\" src=\"x\">" << "alt" << "it's";
  QTest::newRow("bare value ends at blank") << "img src=a.png alt=x>" << "src" << "a.png";
  QTest::newRow("bare value ends at bracket") << "img src=a.png>" << "src" << "a.png";
  QTest::newRow("missing closing quote") << "img src=\"a.png>" << "src" << "a.png";
  QTest::newRow("absent attribute") << "img alt=\"x\">" << "src" << "";
  // An attribute without a value gives the same empty text as an absent one, so callers cannot
  // tell the two apart by the result.
  QTest::newRow("attribute without value") << "input checked>" << "checked" << "";
}

void JsHTMLParserTest::attributeValues() {
  QFETCH(QString, tag);
  QFETCH(QString, name);
  QFETCH(QString, value);
  QCOMPARE(THTMLParser::ExtractAttribute(tag, name), value);
}

void JsHTMLParserTest::singleQuotedImageIsFoundWithoutQuotes() {
  THTMLParser parser;
  Scan(parser, QStringLiteral("<body><img src='a.png'><a href='p.html'>p</a></body>"));
  QCOMPARE(parser.Parsed().Images, QStringList{QStringLiteral("a.png")});
  QCOMPARE(parser.Parsed().Locallinks, QStringList{QStringLiteral("p.html")});
  // The pair depends on the extension, so a quote left at the end of the value would keep the page
  // out of this list.
  QCOMPARE(parser.Parsed().HTML.Local, QStringList{QStringLiteral("p.html")});
}

void JsHTMLParserTest::commentsKeepTheirInnerBlank() {
  THTMLParser parser;
  Scan(parser, QStringLiteral("<!-- menu --><!--tight--><p>x</p>"));
  // Only a comment opened with a blank is one; callers trim the blank before the end.
  QCOMPARE(parser.Parsed().Comments, QStringList{QStringLiteral("menu ")});
}

void JsHTMLParserTest::tagOverTwoLinesArrivesAsOneText() {
  THTMLParser parser;
  QStringList tags;
  parser.OnFoundTag = [&](THTMLParser *, const QString &tag) { tags << tag; };
  // Lines are joined with nothing between them, and the empty one adds nothing. The blank before
  // src comes from the third line; without it the tag name and the attribute would run together.
  parser.SetHTML({QStringLiteral("<img"), QString(), QStringLiteral(" src=\"a.png\">")});
  parser.Execute();
  QCOMPARE(tags, QStringList{QStringLiteral("img src=\"a.png\">")});
  QCOMPARE(parser.Parsed().Images, QStringList{QStringLiteral("a.png")});
}

void JsHTMLParserTest::titleKeepsTextAfterTheLastInnerTag() {
  THTMLParser parser;
  QStringList texts;
  parser.OnFoundText = [&](THTMLParser *, const QString &text) { texts << text; };
  Scan(parser, QStringLiteral("<html><title>My <b>own</b> page</title><p>body</p>tail"));
  // Every tag inside the title starts its text afresh, so "My " and "own" are lost and the part
  // after the closing b tag remains.
  QCOMPARE(parser.Parsed().Title, QStringLiteral(" page"));
  // Title text is not reported as text, nor is text after the last tag.
  QCOMPARE(texts, QStringList{QStringLiteral("body")});
}

void JsHTMLParserTest::unclosedTitleDoesNotSwallowTheNextPage() {
  THTMLParser parser;
  // The page ends while the title is still open. The next scan has to start outside a title, or
  // its link would be taken for title content and not be listed.
  Scan(parser, QStringLiteral("<title>Broken <a href=\"lost.html\">"));
  Scan(parser, QStringLiteral("<p><a href=\"found.html\">x</a></p>"));
  QCOMPARE(parser.Parsed().Locallinks, QStringList{QStringLiteral("found.html")});
  Scan(parser, QStringLiteral("<title>Fresh</title>"));
  QCOMPARE(parser.Parsed().Title, QStringLiteral("Fresh"));
}

// A parser used for several pages mixes two kinds of results: the plain lists describe the last
// page, while title, description and the local and remote pairs may still stem from earlier ones.
// Callers who need results for a single page have to take a new parser.
void JsHTMLParserTest::listsAreEmptiedButTitleAndPairsCarryOver() {
  THTMLParser parser;
  Scan(parser, QStringLiteral("<title>One</title><meta name=\"description\" content=\"D\"><a href=\"a.htm\">a</a>"));
  Scan(parser, QStringLiteral("<p><img src=\"b.png\"></p>"));
  const TParsed &p = parser.Parsed();
  QCOMPARE(p.Title, QStringLiteral("One"));
  QCOMPARE(p.Description, QStringLiteral("D"));
  // Left from the first page, although the plain lists below no longer have the link.
  QCOMPARE(p.HTML.Local, QStringList{QStringLiteral("a.htm")});
  QVERIFY(p.Hyperlinks.isEmpty());
  QVERIFY(p.Locallinks.isEmpty());
  QCOMPARE(p.Images, QStringList{QStringLiteral("b.png")});
}

void JsHTMLParserTest::metaKeywordMatchesOnlyTheSingularName() {
  THTMLParser parser;
  Scan(parser, QStringLiteral("<meta name=\"keywords\" content=\"many\"><meta name=\"Keyword\" content=\"one\">"));
  QCOMPARE(parser.Parsed().Keyword, QStringLiteral("one"));
}

void JsHTMLParserTest::eventsFire() {
  THTMLParser parser;
  QStringList tags, comments, links;
  int parsingCalls = 0, lastLine = 0, total = 0;
  parser.OnFoundTag = [&](THTMLParser *, const QString &t) { tags << t; };
  parser.OnFoundComment = [&](THTMLParser *, const QString &t) { comments << t; };
  parser.OnFoundHyperlink = [&](THTMLParser *, const QString &t) { links << t; };
  parser.OnParsing = [&](THTMLParser *, int line, int lines) {
    ++parsingCalls;
    lastLine = line;
    total = lines;
  };
  parser.SetHTML({QStringLiteral("<!-- c --><a href=\"https://x.org\">"), QStringLiteral("</a>")});
  parser.Execute();
  // The comment is not reported as a tag, but the closing tag is, with its slash in front.
  QCOMPARE(tags, (QStringList{QStringLiteral("a href=\"https://x.org\">"), QStringLiteral("/a>")}));
  QCOMPARE(comments, QStringList{QStringLiteral("c ")});
  QCOMPARE(links, QStringList{QStringLiteral("https://x.org")});
  // The progress handler runs once for each character of the page. Line breaks are not counted,
  // which is why the lines are joined with nothing between them here.
  QCOMPARE(parsingCalls, int(parser.HTML().join(QString()).size()));
  // Lines are counted from 1, so the last call reports the same number as the total.
  QCOMPARE(lastLine, 2);
  QCOMPARE(total, 2);
}

// The parser uses no widgets, so the test runs without a GUI application and needs no display.
QTEST_GUILESS_MAIN(JsHTMLParserTest)
#include "JsHTMLParser_test.moc"
