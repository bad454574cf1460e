// Tests of the code browser's HTML parser and outline writer.
#include "codeassist/uCodeItem.h"
#include "codeassist/uHTMLParser.h"

#include <QTest>

namespace {

// Outline lines as "level kind text", the level being the count of leading tabs.
QStringList Outline(const QString &html) {
  TCodeItems lines;
  BuildHtmlOutline(html, lines);
  QStringList shown;
  for (const TCodeItem &line : lines) {
    // The outline encodes depth as leading tabs; turning them into a number keeps the expected
    // lines readable. The size check ends the loop on a text made of tabs alone.
    int tabs = 0;
    while (tabs < line.Text.size() && line.Text.at(tabs) == u'\t')
      ++tabs;
    // The text goes in last, so a percent sequence inside the HTML is not taken for a placeholder
    // by a later arg().
    shown << QStringLiteral("%1 %2 %3").arg(tabs).arg(line.Data).arg(line.Text.mid(tabs));
  }
  return shown;
}

}  // namespace

// Checks the parser at three depths: the finished outline through Outline(), the element tree of
// THTMLDocument, and the helpers for normalizing text and splitting attributes. The table-driven
// slots take their rows from the _data slot of the same name.
class HTMLParserTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void outline_data();
  void outline();
  void normalize_data();
  void normalize();
  void commentAndDoctypeKeepTheirText();
  void attributeSplitsAtFirstEquals_data();
  void attributeSplitsAtFirstEquals();
  void deepNestingStaysOnTheStack();
  void unclosedTagWithoutGreaterThanEnds();
  void stopEndsTheOutlineEarly();
};

// The second number of an expected line is the kind: 1 for a tag, 2 for text, 3 for an attribute.
// Top-level elements start at level 2, and attributes come before the text of their element.
void HTMLParserTest::outline_data() {
  QTest::addColumn<QString>("html");
  QTest::addColumn<QStringList>("expected");
  QTest::newRow("nested list") << "<ul><li>a</li></ul>" << QStringList{"2 1 ul", "3 1 li", "4 2 a"};
  QTest::newRow("quoted value with blank, bare word is no attribute")
      << R"(<input class="x y" checked>)" << QStringList{"2 1 input", "3 3 class=x y"};
  QTest::newRow("blanks around equals")
      << R"(<a href = "x.html" >t</a>)" << QStringList{"2 1 a", "3 3 href=x.html", "3 2 t"};
  QTest::newRow("last unquoted value without blank is not taken")
      << "<td width=5 align=left>x</td>" << QStringList{"2 1 td", "3 3 width=5", "3 2 x"};
  QTest::newRow("comment without blanks") << "<!--note-->" << QStringList{"2 1 !--", "3 2 note"};
  QTest::newRow("comment across line break") << "<!--\r\nnote\r\n-->"
                                             << QStringList{"2 1 !--", "3 2 note"};
  QTest::newRow("doctype") << "<!DOCTYPE html><html></html>"
                           << QStringList{"2 1 !DOCTYPE", "3 2 html", "2 1 html"};
  // Both "br" and "/body" begin like b or its end tag, so names must match as a whole. The
  // unclosed b keeps no content: br becomes its sibling, and y counts as the text of body.
  QTest::newRow("b is closed neither by br nor by /body")
      << "<body><b>x<br>y</body>"
      << QStringList{"2 1 body", "3 2 y", "3 1 b", "3 1 br"};
  // An element's text is what follows its last tag; its own line comes before its children.
  QTest::newRow("b closed by its own tag") << "<b>x<br>y</b>" << QStringList{"2 1 b", "3 2 y", "3 1 br"};
  // The first </div> belongs to the inner div. If it closed the outer one, b would no longer be
  // the outer element's text.
  QTest::newRow("same name nested") << "<div><div>a</div>b</div>"
                                    << QStringList{"2 1 div", "3 2 b", "3 1 div", "4 2 a"};
  // The < in a<b starts no tag here. CR, LF and tab become one blank each, hence three blanks
  // before x(); and two after it.
  QTest::newRow("script keeps its raw text")
      << "<script>if (a<b) {\r\n\tx();\r\n}</script><p>z</p>"
      << QStringList{"2 1 script", "3 2 if (a<b) {   x();  }", "2 1 p", "3 2 z"};
  // With no end tag there is no raw text to keep, so the <div> inside the string literal is listed
  // as a tag.
  QTest::newRow("unclosed script ends the outline")
      << "<p>z</p><script>var s = '<div>';" << QStringList{"2 1 p", "3 2 z", "2 1 script", "2 1 div"};
  QTest::newRow("processing instruction has no attributes")
      << R"(<?xml version="1.0"?><r/>)" << QStringList{"2 1 ?xml", "2 1 r/"};
  QTest::newRow("blanks after < and before >") << "< p >x< /p >" << QStringList{"2 1 p", "3 2 x"};
  QTest::newRow("tag names ignore case") << "<UL><li>a</LI></ul>" << QStringList{"2 1 UL", "3 1 li", "4 2 a"};
}

void HTMLParserTest::outline() {
  QFETCH(QString, html);
  QFETCH(QStringList, expected);
  QCOMPARE(Outline(html), expected);
}

void HTMLParserTest::normalize_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("expected");
  QTest::newRow("blanks after <") << "<   a>" << "<a>";
  QTest::newRow("blanks before >") << "<a   >" << "<a>";
  QTest::newRow("comment gets one blank inside each marker") << "<!--x-->" << "<!-- x -->";
  QTest::newRow("many blanks inside markers shrink") << "<!--    x    -->" << "<!-- x -->";
  // CR and LF count as blanks and shrink to a single one.
  QTest::newRow("line break after opening marker") << "<!--\r\nx-->" << "<!-- x -->";
}

void HTMLParserTest::normalize() {
  QFETCH(QString, text);
  QFETCH(QString, expected);
  QCOMPARE(THTMLDocument::Normalize(text), expected);
}

// Looks at the elements themselves, before any outline is written. What follows the doctype name
// is kept as text, not as an attribute, and the name keeps its spelling.
void HTMLParserTest::commentAndDoctypeKeepTheirText() {
  const THTMLDocument document(QStringLiteral("<!--note--><!doctype html>"));
  QCOMPARE(document.Elements.size(), size_t(2));
  QCOMPARE(document.Elements[0]->Name, QStringLiteral("!--"));
  QCOMPARE(document.Elements[0]->Text.trimmed(), QStringLiteral("note"));
  QCOMPARE(document.Elements[1]->Name, QStringLiteral("!doctype"));
  QCOMPARE(document.Elements[1]->Text, QStringLiteral("html"));
}

// In the first row the second equals sign stays in the value. Without an equals sign both parts
// are empty, which fits the outline row where a bare word gives no attribute.
void HTMLParserTest::attributeSplitsAtFirstEquals_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("value");
  QTest::newRow("quoted") << R"( a = "b=c" )" << "a" << "b=c";
  QTest::newRow("quotes inside removed") << R"(a="x"y")" << "a" << "xy";
  QTest::newRow("no equals") << "checked" << "" << "";
}

void HTMLParserTest::attributeSplitsAtFirstEquals() {
  QFETCH(QString, text);
  const THTMLElementAttribute attribute(text);
  QTEST(attribute.Name, "name");
  QTEST(attribute.Value, "value");
}

void HTMLParserTest::deepNestingStaysOnTheStack() {
  QString html;
  for (int i = 0; i < 5000; ++i)
    html += QStringLiteral("<div>");
  html += QStringLiteral("x");
  for (int i = 0; i < 5000; ++i)
    html += QStringLiteral("</div>");
  TCodeItems lines;
  BuildHtmlOutline(html, lines);
  // One line for each of the MaxDepth nested elements plus one text line. That last line holds the
  // remaining <div> tags unparsed, so the input's depth does not set the depth of the parsing.
  QCOMPARE(lines.size(), THTMLDocument::MaxDepth + 1);
  QCOMPARE(lines.last().Data, int(ciText));
  QVERIFY(lines.last().Text.trimmed().startsWith(QStringLiteral("<div><div>")));
}

void HTMLParserTest::unclosedTagWithoutGreaterThanEnds() {
  // <b has no > of its own; the next one belongs to </ul>. The parser must still come to an end,
  // and neither b nor the text a gets a line.
  QCOMPARE(Outline(QStringLiteral("<ul><li>a <b</ul>")), (QStringList{"2 1 ul", "3 1 li"}));
}

void HTMLParserTest::stopEndsTheOutlineEarly() {
  // The flag is set before the call, so not even the first p may be written. Being atomic, it can
  // also be set from another thread while the outline is being built.
  std::atomic_bool stop{true};
  TCodeItems lines;
  BuildHtmlOutline(QStringLiteral("<p>a</p><p>b</p>"), lines, &stop);
  QVERIFY(lines.isEmpty());
}

QTEST_GUILESS_MAIN(HTMLParserTest)
#include "uHTMLParser_test.moc"
