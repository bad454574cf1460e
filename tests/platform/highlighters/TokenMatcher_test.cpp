// Tests of the token and tag matchers of the web highlighters.
#include "platform/highlighters/SrcTokenMatcher.h"
#include "platform/highlighters/SrcWebHighlighter.h"

#include <QtTest>

namespace {

// The bracket and tag pairs the document windows hand to the token matcher.
const std::vector<TSrcTokenPair> &Pairs() {
  // The third field is the token kind a bracket must have: 5 is tag markup, while 26, 33 and 49
  // are the symbols of CSS, JavaScript and PHP, so a bracket in a string or in plain text belongs
  // to no pair. An opener may be listed twice with different ends, as "<" with ">" and "/>". The
  // static list is built on the first call, so the reference stays valid.
  static const std::vector<TSrcTokenPair> pairs{
      {"(", ")", 26},  {"{", "}", 26},  {"[", "]", 26},  {"(", ")", 33},  {"{", "}", 33},
      {"[", "]", 33},  {"(", ")", 49},  {"[", "]", 49},  {"{", "}", 49},  {"<", ">", 5},
      {"<", "/>", 5},  {"</", ">", 5},  {"<!", ">", 5},  {"<![cdata[", "]]>", 5}, {"<?", "?>", 5}};
  return pairs;
}

QString Where(const TBufferCoord &c) { return QString("%1,%2").arg(c.Char).arg(c.Line); }

}  // namespace

class TokenMatcherTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase() { TSrcWebEngine::SetDataFolder(HV_TEST_SOURCE_DIR "/originals/data/"); }
  void matching_data();
  void matching();
};

// Brackets (the token matcher) and tags (the tag matcher) from a caret position.
void TokenMatcherTest::matching_data() {
  QTest::addColumn<bool>("tags");
  QTest::addColumn<QString>("document");
  QTest::addColumn<QString>("caret");  // "char,line"
  // The sign tells where the caret is, positive on the opening and negative on the closing token;
  // 2 means that both ends were found, 1 that the partner is missing, 0 that the caret is on no
  // token of a pair.
  QTest::addColumn<int>("result");
  QTest::addColumn<QString>("open");   // "text@char,line"
  QTest::addColumn<QString>("close");
  const QString php = "<?php\nif (f($a) && (b)) {\n  x[1];\n}\n?>";
  QTest::newRow("token: on opening bracket") << false << php << "4,2" << 2 << "(@4,2" << ")@17,2";
  // The bracket is at char 17 and the caret at 18 is on the blank after it, so the token left of
  // the caret has to be tried as well.
  QTest::newRow("token: after closing bracket") << false << php << "18,2" << -2 << "(@4,2" << ")@17,2";
  QTest::newRow("token: nested bracket") << false << php << "14,2" << 2 << "(@14,2" << ")@16,2";
  QTest::newRow("token: brace over lines") << false << php << "19,2" << 2 << "{@19,2" << "}@1,4";
  QTest::newRow("token: brace backwards") << false << php << "1,4" << -2 << "{@19,2" << "}@1,4";
  QTest::newRow("token: square bracket") << false << php << "4,3" << 2 << "[@4,3" << "]@6,3";
  QTest::newRow("token: no partner") << false << "<?php f(a;\n$b = 1;" << "8,1" << 1 << "(@8,1" << "@";
  QTest::newRow("token: closing without partner") << false << "<?php a);" << "8,1" << -1 << "@" << ")@8,1";
  QTest::newRow("token: brackets in strings do not count") << false << "<?php f(\"(\", a);" << "8,1" << 2 << "(@8,1" << ")@15,1";
  QTest::newRow("token: plain text") << false << "<p>a (b)</p>" << "6,1" << 0 << "@" << "@";
  QTest::newRow("token: javascript") << false << "<script>f([1]);</script>" << "10,1" << 2 << "(@10,1" << ")@14,1";
  QTest::newRow("token: css") << false << "<style>\np {\n  color: red;\n}\n</style>" << "3,2" << 2 << "{@3,2" << "}@1,4";
  QTest::newRow("token: tag brackets") << false << "<a href=\"x\">y</a>" << "1,1" << 2 << "<@1,1" << ">@12,1";
  QTest::newRow("token: tag over lines") << false << "<a\n href=\"x\"\n>" << "1,3" << -2 << "<@1,1" << ">@1,3";
  QTest::newRow("token: empty element") << false << "<br/>" << "1,1" << 2 << "<@1,1" << "/>@4,1";
  QTest::newRow("token: end tag") << false << "<p>x</p>" << "5,1" << 2 << "</@5,1" << ">@8,1";
  QTest::newRow("token: declaration") << false << "<!DOCTYPE html>" << "1,1" << 2 << "<!@1,1" << ">@15,1";
  // The table spells this opener in lower case, so the lookup must ignore case while the token
  // reported keeps the document's spelling.
  QTest::newRow("token: cdata") << false << "<![CDATA[ x ]]>" << "1,1" << 2 << "<![CDATA[@1,1" << "]]>@13,1";
  QTest::newRow("token: processing instruction") << false << "<?xml version=\"1.0\"?>" << "1,1" << 2 << "<?@1,1" << "?>@20,1";

  const QString nested = "<div>\n<div>a</div>\n</div>";
  QTest::newRow("tag: outer start tag") << true << nested << "2,1" << 2 << "<div@1,1" << "</div@1,3";
  QTest::newRow("tag: inner start tag") << true << nested << "1,2" << 2 << "<div@1,2" << "</div@7,2";
  QTest::newRow("tag: outer end tag") << true << nested << "3,3" << -2 << "<div@1,1" << "</div@1,3";
  QTest::newRow("tag: inner end tag") << true << nested << "8,2" << -2 << "<div@1,2" << "</div@7,2";
  QTest::newRow("tag: no end tag") << true << "<p>text\n<b>x</b>" << "2,1" << 1 << "<p@1,1" << "@";
  QTest::newRow("tag: end tag alone") << true << "x</p>" << "3,1" << -1 << "@" << "</p@2,1";
  // A br element has no content, so the end tag on the next line is not its partner.
  QTest::newRow("tag: empty element") << true << "<br>\n</br>" << "2,1" << 1 << "<br@1,1" << "@";
  QTest::newRow("tag: self-closing tag") << true << "<div/>\n</div>" << "2,1" << 1 << "<div@1,1" << "@";
  QTest::newRow("tag: self-closing tags inside") << true << "<div><div/></div>" << "2,1" << 2 << "<div@1,1" << "</div@12,1";
  QTest::newRow("tag: names compared whole") << true << "<b><body></body></b>" << "2,1" << 2 << "<b@1,1" << "</b@17,1";
  QTest::newRow("tag: case does not matter") << true << "<DIV></div>" << "2,1" << 2 << "<DIV@1,1" << "</div@6,1";
  QTest::newRow("tag: text is no tag") << true << "<p>text</p>" << "5,1" << 0 << "@" << "@";
  QTest::newRow("tag: tags in php strings") << true << "<?php echo \"<div>\"; ?>" << "14,1" << 0 << "@" << "@";
  QTest::newRow("tag: php between tags") << true << "<ul><?php if ($a) { ?>\n<li>x</li><?php } ?></ul>" << "2,1" << 2 << "<ul@1,1" << "</ul@21,2";
}

void TokenMatcherTest::matching() {
  QFETCH(bool, tags);
  QFETCH(QString, document);
  QFETCH(QString, caret);
  QFETCH(int, result);
  QFETCH(QString, open);
  QFETCH(QString, close);
  // Declared before the highlighter that points to it, so it is destroyed after it; a new one for
  // each row keeps the rows independent.
  TSrcWebEngine engine;
  TSrcWebHighlighter h(TSrcWebMode::Html, &engine);
  TSrcScannedLines lines(h, document.split(u'\n'));
  const QStringList c = caret.split(u',');
  const TBufferCoord at{c[0].toInt(), c[1].toInt()};
  TSrcTokenMatched m;
  QCOMPARE(tags ? SrcGetMatchingTag(h, lines, at, m) : SrcGetMatchingToken(h, lines, at, Pairs(), m), result);
  if (result == 0) return;
  // An empty token means that this end was not found; its position is then left out and the text
  // is just "@", which the rows expect for a missing partner.
  QCOMPARE(m.OpenToken + "@" + (m.OpenToken.isEmpty() ? QString() : Where(m.OpenTokenPos)), open);
  QCOMPARE(m.CloseToken + "@" + (m.CloseToken.isEmpty() ? QString() : Where(m.CloseTokenPos)), close);
}

QTEST_GUILESS_MAIN(TokenMatcherTest)
#include "TokenMatcher_test.moc"
