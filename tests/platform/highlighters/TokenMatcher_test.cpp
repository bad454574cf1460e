// Tests of the token and tag matchers of the web highlighters.
#include "platform/highlighters/SrcTokenMatcher.h"
#include "platform/highlighters/SrcWebHighlighter.h"

#include <QtTest>

namespace {

// The bracket and tag pairs the document windows hand to the token matcher.
const std::vector<TSrcTokenPair> &Pairs() {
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
  void tokenMatcher_data();
  void tokenMatcher();
  void tagMatcher_data();
  void tagMatcher();
};

void TokenMatcherTest::tokenMatcher_data() {
  QTest::addColumn<QString>("document");
  QTest::addColumn<QString>("caret");  // "char,line"
  QTest::addColumn<int>("result");
  QTest::addColumn<QString>("open");   // "text@char,line"
  QTest::addColumn<QString>("close");
  const QString php = "<?php\nif (f($a) && (b)) {\n  x[1];\n}\n?>";
  QTest::newRow("on opening bracket") << php << "4,2" << 2 << "(@4,2" << ")@17,2";
  QTest::newRow("after closing bracket") << php << "18,2" << -2 << "(@4,2" << ")@17,2";
  QTest::newRow("nested bracket") << php << "14,2" << 2 << "(@14,2" << ")@16,2";
  QTest::newRow("brace over lines") << php << "19,2" << 2 << "{@19,2" << "}@1,4";
  QTest::newRow("brace backwards") << php << "1,4" << -2 << "{@19,2" << "}@1,4";
  QTest::newRow("square bracket") << php << "4,3" << 2 << "[@4,3" << "]@6,3";
  QTest::newRow("no partner") << "<?php f(a;\n$b = 1;" << "8,1" << 1 << "(@8,1" << "@";
  QTest::newRow("closing without partner") << "<?php a);" << "8,1" << -1 << "@" << ")@8,1";
  QTest::newRow("brackets in strings do not count") << "<?php f(\"(\", a);" << "8,1" << 2 << "(@8,1" << ")@15,1";
  QTest::newRow("plain text") << "<p>a (b)</p>" << "6,1" << 0 << "@" << "@";
  QTest::newRow("javascript") << "<script>f([1]);</script>" << "10,1" << 2 << "(@10,1" << ")@14,1";
  QTest::newRow("css") << "<style>\np {\n  color: red;\n}\n</style>" << "3,2" << 2 << "{@3,2" << "}@1,4";
  QTest::newRow("tag brackets") << "<a href=\"x\">y</a>" << "1,1" << 2 << "<@1,1" << ">@12,1";
  QTest::newRow("tag over lines") << "<a\n href=\"x\"\n>" << "1,3" << -2 << "<@1,1" << ">@1,3";
  QTest::newRow("empty element") << "<br/>" << "1,1" << 2 << "<@1,1" << "/>@4,1";
  QTest::newRow("end tag") << "<p>x</p>" << "5,1" << 2 << "</@5,1" << ">@8,1";
  QTest::newRow("declaration") << "<!DOCTYPE html>" << "1,1" << 2 << "<!@1,1" << ">@15,1";
  QTest::newRow("cdata") << "<![CDATA[ x ]]>" << "1,1" << 2 << "<![CDATA[@1,1" << "]]>@13,1";
  QTest::newRow("processing instruction") << "<?xml version=\"1.0\"?>" << "1,1" << 2 << "<?@1,1" << "?>@20,1";
}

void TokenMatcherTest::tokenMatcher() {
  QFETCH(QString, document);
  QFETCH(QString, caret);
  QFETCH(int, result);
  QFETCH(QString, open);
  QFETCH(QString, close);
  TSrcWebEngine engine;
  TSrcWebHighlighter h(TSrcWebMode::Html, &engine);
  TSrcScannedLines lines(h, document.split(u'\n'));
  const QStringList c = caret.split(u',');
  TSrcTokenMatched m;
  QCOMPARE(SrcGetMatchingToken(h, lines, {c[0].toInt(), c[1].toInt()}, Pairs(), m), result);
  if (result == 0) return;
  QCOMPARE(m.OpenToken + "@" + (m.OpenToken.isEmpty() ? QString() : Where(m.OpenTokenPos)), open);
  QCOMPARE(m.CloseToken + "@" + (m.CloseToken.isEmpty() ? QString() : Where(m.CloseTokenPos)), close);
}

void TokenMatcherTest::tagMatcher_data() {
  QTest::addColumn<QString>("document");
  QTest::addColumn<QString>("caret");
  QTest::addColumn<int>("result");
  QTest::addColumn<QString>("open");
  QTest::addColumn<QString>("close");
  const QString nested = "<div>\n<div>a</div>\n</div>";
  QTest::newRow("outer start tag") << nested << "2,1" << 2 << "<div@1,1" << "</div@1,3";
  QTest::newRow("inner start tag") << nested << "1,2" << 2 << "<div@1,2" << "</div@7,2";
  QTest::newRow("outer end tag") << nested << "3,3" << -2 << "<div@1,1" << "</div@1,3";
  QTest::newRow("inner end tag") << nested << "8,2" << -2 << "<div@1,2" << "</div@7,2";
  QTest::newRow("no end tag") << "<p>text\n<b>x</b>" << "2,1" << 1 << "<p@1,1" << "@";
  QTest::newRow("end tag alone") << "x</p>" << "3,1" << -1 << "@" << "</p@2,1";
  QTest::newRow("empty element") << "<br>\n</br>" << "2,1" << 1 << "<br@1,1" << "@";
  QTest::newRow("self-closing tag") << "<div/>\n</div>" << "2,1" << 1 << "<div@1,1" << "@";
  QTest::newRow("self-closing tags inside") << "<div><div/></div>" << "2,1" << 2 << "<div@1,1" << "</div@12,1";
  QTest::newRow("names compared whole") << "<b><body></body></b>" << "2,1" << 2 << "<b@1,1" << "</b@17,1";
  QTest::newRow("case does not matter") << "<DIV></div>" << "2,1" << 2 << "<DIV@1,1" << "</div@6,1";
  QTest::newRow("text is no tag") << "<p>text</p>" << "5,1" << 0 << "@" << "@";
  QTest::newRow("tags in php strings") << "<?php echo \"<div>\"; ?>" << "14,1" << 0 << "@" << "@";
  QTest::newRow("php between tags") << "<ul><?php if ($a) { ?>\n<li>x</li><?php } ?></ul>" << "2,1" << 2 << "<ul@1,1" << "</ul@21,2";
}

void TokenMatcherTest::tagMatcher() {
  QFETCH(QString, document);
  QFETCH(QString, caret);
  QFETCH(int, result);
  QFETCH(QString, open);
  QFETCH(QString, close);
  TSrcWebEngine engine;
  TSrcWebHighlighter h(TSrcWebMode::Html, &engine);
  TSrcScannedLines lines(h, document.split(u'\n'));
  const QStringList c = caret.split(u',');
  TSrcTokenMatched m;
  QCOMPARE(SrcGetMatchingTag(h, lines, {c[0].toInt(), c[1].toInt()}, m), result);
  if (result == 0) return;
  QCOMPARE(m.OpenToken + "@" + (m.OpenToken.isEmpty() ? QString() : Where(m.OpenTokenPos)), open);
  QCOMPARE(m.CloseToken + "@" + (m.CloseToken.isEmpty() ? QString() : Where(m.CloseTokenPos)), close);
}

QTEST_GUILESS_MAIN(TokenMatcherTest)
#include "TokenMatcher_test.moc"
