// Tests of the web highlighters: HTML with PHP, CSS, JavaScript and Smarty on one engine.
#include "platform/highlighters/SrcWebHighlighter.h"

#include <QRandomGenerator>
#include <QtTest>

// Lets the mode travel through QVariant, which the data tables need; it has to stand outside any
// namespace and before the first addColumn or QFETCH of the type.
Q_DECLARE_METATYPE(TSrcWebMode)

namespace {

// Empty parts are kept, so blank lines count and a text ending in a line break yields one more,
// empty line.
QStringList Lines(const QString &text) { return text.split(u'\n'); }

// Scans a document line by line and answers the end range of each line.
QList<TSrcRange> EndRanges(const TSrcCustomHighlighter &h, const QStringList &lines) {
  QList<TSrcRange> ranges;
  TSrcRange r = h.InitialRange();
  // Each line's end range is the start range of the next, so ranges[i] holds the state after line
  // i.
  for (const QString &l : lines) ranges << (r = h.ScanLineRange(l, r));
  return ranges;
}

// The rescan of the editor after a change of line `changed`: from that line
// on until a line's end range equals the stored one. Answers the lines scanned.
int Rescan(const TSrcCustomHighlighter &h, const QStringList &lines, QList<TSrcRange> &stored, int changed) {
  TSrcRange r = changed == 0 ? h.InitialRange() : stored[changed - 1];
  int scanned = 0;
  for (int i = changed; i < lines.size(); ++i) {
    r = h.ScanLineRange(lines[i], r);
    ++scanned;
    // Equal end ranges mean that the following lines start as before, so their stored ranges still
    // hold. The line where they meet has been counted already, so an unchanged state gives 1; if
    // they never meet, the loop runs to the last line.
    if (r == stored[i]) break;
    stored[i] = r;
  }
  return scanned;
}

// Answers an empty string when the tokens cover the line without gap or overlap, else the first
// problem found. An empty line passes only with an empty list.
QString CheckTokens(QStringView line, const TSrcTokenList &tokens) {
  int pos = 0;
  for (const TSrcToken &t : tokens) {
    if (t.Start != pos) return QString("gap at %1").arg(pos);
    if (t.Length < 1) return QString("empty token at %1").arg(pos);
    if (!t.Attribute) return QString("token without attribute at %1").arg(pos);
    pos = t.End();
  }
  return pos == line.size() ? QString() : QString("tokens end at %1 of %2").arg(pos).arg(line.size());
}

// Every line's tokens as "[text]kind", lines parted by " / ".
QString TokenDump(TSrcWebMode mode, const QString &document) {
  TSrcWebEngine engine;
  TSrcWebHighlighter h(mode, &engine);
  QStringList lines;
  TSrcRange r = h.InitialRange();
  for (const QString &line : Lines(document)) {
    TSrcTokenList tokens;
    const TSrcRange end = h.ScanLine(line, r, tokens);
    // The scan that skips the tokens must reach the same end range as the one that lists them,
    // since stored ranges and token lists are used together. A mismatch is answered in place of
    // the dump, so the comparison in the caller fails and shows the line.
    if (h.ScanLineRange(line, r) != end) return "ranges differ in: " + line;
    const QString problem = CheckTokens(line, tokens);
    if (!problem.isEmpty()) return problem + " in: " + line;
    QStringList dump;
    // Blanks are tokens too and appear as "[ ]" with the kind of their language, such as 0 in
    // markup, 28 in CSS and 41 in PHP.
    for (const TSrcToken &t : tokens) dump << QString("[%1]%2").arg(line.mid(t.Start, t.Length)).arg(t.Kind);
    lines << dump.join(u' ');
    r = end;
  }
  return lines.join(" / ");
}

}  // namespace

// Qt Test runs the private slots in the order declared, with initTestCase before them, and feeds a
// test the rows of the slot of the same name plus "_data". The tests build their own engines, so
// settings and attribute changes do not pass from one to the next; the word lists under Data() are
// shared.
class WebHighlighterTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase();
  void tokenAt_data();
  void tokenAt();
  void scanRuns_data();
  void scanRuns();
  void cssCheckFindsUnknownNames();
  void versions_data();
  void versions();
  void tokensCoverEveryLine_data();
  void tokensCoverEveryLine();
  void rangesArePureValues();
  void heredocNamesAreInterned();
  void inactiveLanguagesAreDimmed();
  void attributeChangeReachesEveryInstance();
  void smartyDelimiters();
  void rescanStopsWhereRangeConverges();
  void standardThemeNamesEveryAttribute();
};

void WebHighlighterTest::initTestCase() {
  // The folder is set before the lists are asked for. Rows on undefined tags and properties rest
  // on these lists; if one fails to load, Qt Test runs no other test of the class.
  TSrcWebEngine::SetDataFolder(HV_TEST_SOURCE_DIR "/originals/data/");
  QVERIFY(TSrcWebEngine::Data().TagsLoaded);
  QVERIFY(TSrcWebEngine::Data().CssLoaded);
  QVERIFY(TSrcWebEngine::Data().PhpLoaded);
}

void WebHighlighterTest::tokenAt_data() {
  QTest::addColumn<TSrcWebMode>("mode");
  QTest::addColumn<QString>("document");
  QTest::addColumn<int>("line");
  QTest::addColumn<int>("column");  // 1-based, as the editor's buffer positions
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("style");
  QTest::addColumn<int>("kind");
  QTest::addColumn<int>("language");
  const auto H = TSrcWebMode::Html;
  // Language bits as plain int, since a value streamed into a row must have exactly the type of
  // its column. Inside embedded PHP the bits of both languages are set, as in css | php.
  const int ml = wlMarkup, css = wlCss, es = wlEs, php = wlPhp;

  const QString page =
      "<p class=\"x\">Hi &amp; <blink2>x</blink2></p>\n"  // 1
      "<style type=\"text/css\">\n"                       // 2
      "body #id .cls:hover { colr: red; color: bleu; }\n" // 3
      "h1 { margin: 10px <?php echo $m ?>; }\n"           // 4
      "</style>\n"                                         // 5
      "<script>\n"                                         // 6
      "var s = 'a'; /* one\n"                              // 7
      "two */ if (/x+/.test(s)) n = 2 / 3;\n"              // 8
      "</script>\n"                                        // 9
      "<!-- a\n"                                           // 10
      "b --><?xml version=\"1.0\"?>";                      // 11
  QTest::newRow("tag name") << H << page << 1 << 2 << "p" << "ML: Tag name" << 6 << ml;
  QTest::newRow("tag bracket") << H << page << 1 << 1 << "<" << "ML: Tag" << 5 << ml;
  QTest::newRow("attribute") << H << page << 1 << 4 << "class" << "ML: Attribute name" << 8 << ml;
  QTest::newRow("quoted value") << H << page << 1 << 10 << "\"x\"" << "ML: Quoted value" << 11 << ml;
  // The "&" is at column 17 and the row points at the "a" behind it: a column inside a token has
  // to find the whole token.
  QTest::newRow("entity") << H << page << 1 << 18 << "&amp;" << "ML: Entity" << 2 << ml;
  QTest::newRow("undefined tag") << H << page << 1 << 25 << "blink2" << "ML: Undefined tag name" << 7 << ml;
  QTest::newRow("css selector") << H << page << 3 << 1 << "body" << "Css: Selector" << 14 << css;
  QTest::newRow("css id") << H << page << 3 << 6 << "#id" << "Css: Id selector" << 16 << css;
  QTest::newRow("css class") << H << page << 3 << 10 << ".cls" << "Css: Class selector" << 17 << css;
  QTest::newRow("css unknown property") << H << page << 3 << 23 << "colr" << "Css: Undefined property" << 21 << css;
  QTest::newRow("css value") << H << page << 3 << 29 << "red" << "Css: Value" << 22 << css;
  QTest::newRow("css property") << H << page << 3 << 34 << "color" << "Css: Property" << 20 << css;
  QTest::newRow("css unknown value") << H << page << 3 << 41 << "bleu" << "Css: Undefined value" << 23 << css;
  QTest::newRow("css number") << H << page << 4 << 14 << "10px" << "Css: Number value" << 24 << css;
  QTest::newRow("php marker in css") << H << page << 4 << 19 << "<?php" << "Special: Php marker" << 54 << (css | php);
  QTest::newRow("php variable in css") << H << page << 4 << 31 << "m" << "Php: Variable" << 47 << (css | php);
  // The PHP block stands in the middle of a declaration; after its end marker the CSS state has to
  // resume where it was, so the ";" is still a symbol of that declaration.
  QTest::newRow("css after php") << H << page << 4 << 35 << ";" << "Css: Symbol" << 26 << css;
  QTest::newRow("style end tag") << H << page << 5 << 3 << "style" << "ML: Tag name" << 6 << ml;
  QTest::newRow("js keyword") << H << page << 7 << 1 << "var" << "Es: Keyword" << 32 << es;
  QTest::newRow("js string") << H << page << 7 << 9 << "'a'" << "Es: String" << 34 << es;
  QTest::newRow("js comment continues") << H << page << 8 << 1 << "two */" << "Es: Comment" << 30 << es;
  // The slash follows an opening bracket, where an operand is expected, so it starts a regular
  // expression; the slash of the division row follows the number 2 and is an operator.
  QTest::newRow("js regexp") << H << page << 8 << 12 << "/x+/" << "Es: RegExp" << 36 << es;
  QTest::newRow("js bracket") << H << page << 8 << 11 << "(" << "Es: Symbol" << 33 << es;
  QTest::newRow("js division") << H << page << 8 << 32 << "/" << "Es: Symbol" << 33 << es;
  QTest::newRow("ml comment continues") << H << page << 11 << 1 << "b -->" << "ML: Comment" << 3 << ml;
  // Inside a style attribute the tokens are CSS, but the caret is still in the tag's markup.
  QTest::newRow("css in style attribute") << H << QString("<p style=\"color:red\">") << 1 << 11 << "color"
                                          << "Css: Property" << 20 << ml;
  QTest::newRow("xml declaration is markup") << H << page << 11 << 6 << "<?" << "ML: Tag" << 5 << ml;

  const QString php1 =
      "<?php\n"                                        // 1
      "/**\n"                                          // 2
      " * Documented.\n"                               // 3
      " */\n"                                          // 4
      "function f($a) { // note\n"                     // 5
      "  $t = <<<EOT\n"                                // 6
      "Hi $a {$b['x']}\n"                              // 7
      "EOT;\n"                                         // 8
      "  echo strlen(\"n=$a\\n\") . 'it\\'s' . $o->run(); # c ?>\n"  // 9
      "<b>$not</b>";                                   // 10
  QTest::newRow("doc comment") << H << php1 << 3 << 2 << " * Documented." << "Php: DocComment" << 43 << (ml | php);
  QTest::newRow("keyword") << H << php1 << 5 << 1 << "function" << "Php: Keyword" << 45 << (ml | php);
  QTest::newRow("identifier") << H << php1 << 5 << 10 << "f" << "Php: Identifier" << 44 << (ml | php);
  QTest::newRow("variable prefix") << H << php1 << 5 << 12 << "$" << "Special: Php Variable prefix" << 55 << (ml | php);
  QTest::newRow("variable") << H << php1 << 5 << 13 << "a" << "Php: Variable" << 47 << (ml | php);
  QTest::newRow("line comment") << H << php1 << 5 << 18 << "// note" << "Php: Comment" << 42 << (ml | php);
  QTest::newRow("php bracket") << H << php1 << 5 << 16 << "{" << "Php: Symbol" << 49 << (ml | php);
  QTest::newRow("heredoc start") << H << php1 << 6 << 8 << "<<<EOT" << "Php: String" << 50 << (ml | php);
  QTest::newRow("heredoc text") << H << php1 << 7 << 1 << "Hi " << "Php: String" << 50 << (ml | php);
  // In code the "$" and the name are two tokens of kinds 55 and 47; inside a heredoc or a double
  // quoted string the variable is one token, "$" included.
  QTest::newRow("heredoc variable") << H << php1 << 7 << 4 << "$a" << "Php: String special" << 51 << (ml | php);
  QTest::newRow("heredoc braces") << H << php1 << 7 << 8 << "{$b['x']}" << "Php: String special" << 51 << (ml | php);
  QTest::newRow("heredoc end") << H << php1 << 8 << 1 << "EOT" << "Php: String" << 50 << (ml | php);
  QTest::newRow("code after heredoc") << H << php1 << 8 << 4 << ";" << "Php: Symbol" << 49 << (ml | php);
  QTest::newRow("function") << H << php1 << 9 << 8 << "strlen" << "Php: Function" << 46 << (ml | php);
  QTest::newRow("escape") << H << php1 << 9 << 20 << "\\n" << "Php: String special" << 51 << (ml | php);
  QTest::newRow("single quoted") << H << php1 << 9 << 27 << "'it\\'s'" << "Php: String" << 50 << (ml | php);
  QTest::newRow("method") << H << php1 << 9 << 41 << "run" << "Php: Method" << 52 << (ml | php);
  // A one-line comment ends before the PHP end marker too. The blank in front of the marker still
  // belongs to it, hence four characters.
  QTest::newRow("hash comment ends at marker") << H << php1 << 9 << 49 << "# c " << "Php: Comment" << 42 << (ml | php);
  QTest::newRow("end marker") << H << php1 << 9 << 53 << "?>" << "Special: Php marker" << 54 << (ml | php);
  QTest::newRow("markup after php") << H << php1 << 10 << 2 << "b" << "ML: Tag name" << 6 << ml;
  QTest::newRow("dollar in markup is text") << H << php1 << 10 << 4 << "$not" << "ML: Text" << 1 << ml;

  const QString php2 = "<?php $s = 'a\nb'; $n = <<<'RAW'\n$x\nRAW;\n";
  QTest::newRow("string over lines") << H << php2 << 2 << 1 << "b'" << "Php: String" << 50 << (ml | php);
  QTest::newRow("nowdoc has no variables") << H << php2 << 3 << 1 << "$x" << "Php: String" << 50 << (ml | php);
  QTest::newRow("nowdoc end") << H << php2 << 4 << 1 << "RAW" << "Php: String" << 50 << (ml | php);

  QTest::newRow("php mode starts in php") << TSrcWebMode::Php << "$a = 1;" << 1 << 2 << "a" << "Php: Variable" << 47 << (ml | php);

  const QString css1 = "@media print {\n  foo, a:link { colr: 1px; x }\n}\n/* c\nd */ p { }";
  const auto C = TSrcWebMode::Css;
  QTest::newRow("at rule") << C << css1 << 1 << 1 << "@media" << "Css: Rule" << 19 << css;
  // The brace after @media opens a list of rules and not of declarations, so foo is checked as a
  // selector; the brace behind a:link then opens declarations.
  QTest::newRow("unknown selector") << C << css1 << 2 << 3 << "foo" << "Css: Undefined selector" << 15 << css;
  QTest::newRow("pseudo class") << C << css1 << 2 << 9 << ":link" << "Css: Special" << 18 << css;
  QTest::newRow("unknown property alone") << C << css1 << 2 << 17 << "colr" << "Css: Undefined property" << 21 << css;
  QTest::newRow("missing colon is an error") << C << css1 << 2 << 28 << "x" << "Css: Undefined property" << 21 << css;
  QTest::newRow("rule after media") << C << css1 << 5 << 6 << "p" << "Css: Selector" << 14 << css;
  QTest::newRow("css comment") << C << css1 << 5 << 1 << "d */" << "Css: Comment" << 13 << css;
  QTest::newRow("css brace") << C << css1 << 1 << 14 << "{" << "Css: Symbol" << 26 << css;
  QTest::newRow("stray character") << C << "p { ~ }" << 1 << 5 << "~" << "Css: Error" << 27 << css;

  const auto E = TSrcWebMode::Es;
  QTest::newRow("js alone: no end tag") << E << "x = '</script>';" << 1 << 5 << "'</script>'" << "Es: String" << 34 << es;
  QTest::newRow("js comment over lines") << E << "/* a\nb */ x" << 2 << 1 << "b */" << "Es: Comment" << 30 << es;

  const QString tpl = "{* note *}<b>{$user.name|escape}</b>\n{if $x}y{/if} { x }";
  const auto S = TSrcWebMode::Smarty;
  QTest::newRow("smarty comment") << S << tpl << 1 << 1 << "{* note *}" << "Php: Comment" << 42 << (ml | php);
  QTest::newRow("smarty open") << S << tpl << 1 << 14 << "{" << "Special: Php marker" << 54 << (ml | php);
  QTest::newRow("smarty variable") << S << tpl << 1 << 16 << "user" << "Php: Variable" << 47 << (ml | php);
  QTest::newRow("smarty close") << S << tpl << 1 << 32 << "}" << "Special: Php marker" << 54 << (ml | php);
  QTest::newRow("smarty keyword") << S << tpl << 2 << 2 << "if" << "Php: Keyword" << 45 << (ml | php);
  // A blank after the brace keeps it from opening a Smarty tag, so the whole stretch is one text
  // token.
  QTest::newRow("brace with blank is text") << S << tpl << 2 << 15 << "{ x }" << "ML: Text" << 1 << ml;
  const QString literal = "{literal}<style>\np {color:red}\n</style>{/literal}{$x}";
  QTest::newRow("literal keyword") << S << literal << 1 << 2 << "literal" << "Php: Keyword" << 45 << (ml | php);
  // The "{" here is directly followed by a letter and would open a tag elsewhere; after {literal}
  // it is left to the CSS, until {/literal}.
  QTest::newRow("braces inside literal") << S << literal << 2 << 4 << "color" << "Css: Property" << 20 << css;
  QTest::newRow("literal end") << S << literal << 3 << 11 << "/literal" << "Php: Keyword" << 45 << (ml | php);
  QTest::newRow("tags after literal") << S << literal << 3 << 21 << "x" << "Php: Variable" << 47 << (ml | php);
}

void WebHighlighterTest::tokenAt() {
  QFETCH(TSrcWebMode, mode);
  QFETCH(QString, document);
  QFETCH(int, line);
  QFETCH(int, column);
  QFETCH(QString, text);
  QFETCH(QString, style);
  QFETCH(int, kind);
  QFETCH(int, language);
  TSrcWebEngine engine;
  engine.SetHtmlVersion(whvHtml5);
  TSrcWebHighlighter h(mode, &engine, "srcTest");
  TSrcScannedLines lines(h, Lines(document));
  // Rows count lines and columns from 1. LineText, LineStartRange and TokenAt count from 0, hence
  // the - 1, while LanguageAt and AttributeAt take the 1-based position unchanged.
  const QString lineText = lines.LineText(line - 1);
  TSrcToken token;
  QVERIFY(h.TokenAt(lineText, lines.LineStartRange(line - 1), column - 1, token));
  QCOMPARE(lineText.mid(token.Start, token.Length), text);
  QCOMPARE(token.Attribute->Name(), style);
  QCOMPARE(token.Kind, kind);
  QCOMPARE(int(token.Language), language);
  QCOMPARE(int(h.LanguageAt(lines, {column, line})), language);
  QCOMPARE(h.AttributeAt(lines, {column, line})->Name(), style);
}

// Comments, strings and quoted values: where each run ends, on its own line, on
// the next line, at an embedded opener or at the block's end tag.
void WebHighlighterTest::scanRuns_data() {
  QTest::addColumn<TSrcWebMode>("mode");
  QTest::addColumn<QString>("document");
  QTest::addColumn<QString>("tokens");
  const auto H = TSrcWebMode::Html;
  const auto C = TSrcWebMode::Css;
  const auto E = TSrcWebMode::Es;
  const auto P = TSrcWebMode::Php;
  // The embedded PHP cuts the comment into tokens of the same kind 3; after the PHP the range
  // still knows about the open comment and carries it on to the next line.
  QTest::newRow("markup comment") << H << "<!-- a <?php 1 ?> b\nc --> d"
      << "[<!-- a ]3 [<?php]54 [ ]41 [1]48 [ ]41 [?>]54 [ b]3 / [c -->]3 [ ]0 [d]1";
  QTest::newRow("markup quoted values") << H << "<a href=\"x<?php echo 1 ?>y\" title='t\nu' b=\"</p>\">"
      << "[<]5 [a]6 [ ]0 [href]8 [=]10 [\"x]11 [<?php]54 [ ]41 [echo]45 [ ]41 [1]48 [ ]41 [?>]54 [y\"]11 [ ]0 [title]8 [=]10 ['t]11 / [u']11 [ ]0 [b]9 [=]10 [\"]11 [</p>\"]11 [>]5";
  // Attribute names of known tags are checked; declarations, end tags and custom elements are not.
  QTest::newRow("attribute names") << H << "<p class=\"a\" klass=b DATA-x=1 data-x aria-label=y onclick=z>"
      << "[<]5 [p]6 [ ]0 [class]8 [=]10 [\"a\"]11 [ ]0 [klass]9 [=]10 [b]12 [ ]0 [DATA-x]9 [=]10 [1]12 [ ]0 [data-x]8 [ ]0 [aria-label]8 [=]10 [y]12 [ ]0 [onclick]8 [=]10 [z]12 [>]5";
  QTest::newRow("attribute names unchecked") << H << "<!DOCTYPE html PUBLIC \"x\"><my-el foo=1></p bar>"
      << "[<!]5 [DOCTYPE]6 [ ]0 [html]8 [ ]0 [PUBLIC]8 [ ]0 [\"x\"]11 [>]5 [<]5 [my-el]7 [ ]0 [foo]8 [=]10 [1]12 [>]5 [</]5 [p]6 [ ]0 [bar]8 [>]5";
  // The range has to carry that the open tag is a known one, or foo at the start of a line would
  // pass unchecked as kind 8 instead of 9.
  QTest::newRow("attribute names over lines") << H << "<img\nsrc=x\nfoo=y><b\nfoo>"
      << "[<]5 [img]6 / [src]8 [=]10 [x]12 / [foo]9 [=]10 [y]12 [>]5 [<]5 [b]6 / [foo]9 [>]5";
  // A style attribute's value holds CSS declarations; the quotes around them stay markup.
  QTest::newRow("style attribute") << H << "<p style=\"color: red; margin:0 /* c */\" id=x>"
      << "[<]5 [p]6 [ ]0 [style]8 [=]10 [\"]11 [color]20 [:]26 [ ]28 [red]22 [;]26 [ ]28 [margin]20 [:]26 [0]24 [ ]28 [/* c */]13 [\"]11 [ ]0 [id]8 [=]10 [x]12 [>]5";
  // STYLE in capitals is an undefined name here, kind 9, but its value is CSS all the same. The
  // value is closed by the single quote, so the double quotes around A B make a CSS string inside
  // it.
  QTest::newRow("style attribute over lines") << H << "<div STYLE='font-family: \"A B\";\n background:url(a.png); colr:bleu'>"
      << "[<]5 [div]6 [ ]0 [STYLE]9 [=]10 [']11 [font-family]20 [:]26 [ ]28 [\"A B\"]25 [;]26 / [ ]28 [background]20 [:]26 [url]22 [(]26 [a.png]25 [)]26 [;]26 [ ]28 [colr]21 [:]26 [bleu]23 [']11 [>]5";
  // The attribute's quote is stronger than an open CSS string, url( or comment: the value ends
  // there and the tag's markup resumes.
  QTest::newRow("style value ends at its quote") << H << "<p style=\"content: 'a\" title=t><q style=\"background:url(b\" id=x><i style=\"/* c\">"
      << "[<]5 [p]6 [ ]0 [style]8 [=]10 [\"]11 [content]20 [:]26 [ ]28 ['a]25 [\"]11 [ ]0 [title]8 [=]10 [t]12 [>]5 [<]5 [q]6 [ ]0 [style]8 [=]10 [\"]11 [background]20 [:]26 [url]22 [(]26 [b]25 [\"]11 [ ]0 [id]8 [=]10 [x]12 [>]5 [<]5 [i]6 [ ]0 [style]8 [=]10 [\"]11 [/* c]13 [\"]11 [>]5";
  // What PHP prints is not known to the scanner, so the px behind it stands alone and counts as an
  // undefined value, 23, though "10px" in one piece is a number, 24.
  QTest::newRow("style value with php") << H << "<p style=\"width:<?php echo $w ?>px\">"
      << "[<]5 [p]6 [ ]0 [style]8 [=]10 [\"]11 [width]20 [:]26 [<?php]54 [ ]41 [echo]45 [ ]41 [$]55 [w]47 [ ]41 [?>]54 [px]23 [\"]11 [>]5";
  QTest::newRow("css comments") << H << "<style>/* a */ p\n/* b <?php $x ?> c\nd */ q</style>"
      << "[<]5 [style]6 [>]5 [/* a */]13 [ ]28 [p]14 / [/* b ]13 [<?php]54 [ ]41 [$]55 [x]47 [ ]41 [?>]54 [ c]13 / [d */]13 [ ]28 [q]14 [</]5 [style]6 [>]5";
  QTest::newRow("css comment at end tag") << H << "<style>/* a </style><p>"
      << "[<]5 [style]6 [>]5 [/* a ]13 [</]5 [style]6 [>]5 [<]5 [p]6 [>]5";
  // A backslash keeps the quote after it from ending the string, so the first value is one token.
  // A string left open goes on in the next line, unlike a quoted string in JavaScript.
  QTest::newRow("css strings") << H << "<style>p { content: \"a\\\"b\" 'c\nd' \"e<?php 1 ?>f\" }"
      << "[<]5 [style]6 [>]5 [p]14 [ ]28 [{]26 [ ]28 [content]20 [:]26 [ ]28 [\"a\\\"b\"]25 [ ]28 ['c]25 / [d']25 [ ]28 [\"e]25 [<?php]54 [ ]41 [1]48 [ ]41 [?>]54 [f\"]25 [ ]28 [}]26";
  QTest::newRow("css string at end tag") << H << "<style>p { content: \"a</style>b"
      << "[<]5 [style]6 [>]5 [p]14 [ ]28 [{]26 [ ]28 [content]20 [:]26 [ ]28 [\"a]25 [</]5 [style]6 [>]5 [b]1";
  QTest::newRow("css url") << H << "<style>@import url( a.css );\np { background: url(b.png) URL(\"c\") }"
      << "[<]5 [style]6 [>]5 [@import]19 [ ]28 [url]22 [(]26 [ ]28 [a.css ]25 [)]26 [;]26 / [p]14 [ ]28 [{]26 [ ]28 [background]20 [:]26 [ ]28 [url]22 [(]26 [b.png]25 [)]26 [ ]28 [URL]22 [(]26 [\"c\"]25 [)]26 [ ]28 [}]26";
  QTest::newRow("css line ending in a backslash") << C << "p\\\n#\\\np { a\\\np { a: b\\\n@x \\"
      << "[p]14 [\\]27 / [#]27 [\\]27 / [p]14 [ ]28 [{]26 [ ]28 [a]21 [\\]27 / [p]21 [ ]28 [{]27 [ ]28 [a]21 [:]26 [ ]28 [b]23 [\\]27 / [@]27 [x]23 [ ]28 [\\]27";
  QTest::newRow("js comments") << H << "<script>/* a <?php 1 ?> b\nc */ x /* y */</script>"
      << "[<]5 [script]6 [>]5 [/* a ]30 [<?php]54 [ ]41 [1]48 [ ]41 [?>]54 [ b]30 / [c */]30 [ ]29 [x]31 [ ]29 [/* y */]30 [</]5 [script]6 [>]5";
  QTest::newRow("js comment at end tag") << H << "<script>/* a </script><p>"
      << "[<]5 [script]6 [>]5 [/* a ]30 [</]5 [script]6 [>]5 [<]5 [p]6 [>]5";
  // The template string spans lines by itself. A double quoted string ends with its line, so next
  // is an identifier, unless the line ends in a backslash: then the string goes on in the line
  // below.
  QTest::newRow("js strings") << E << "x = \"a\\\"b\" + 'c' + `t\nu` + \"open\nnext \"on\\\nx\""
      << "[x]31 [ ]29 [=]33 [ ]29 [\"a\\\"b\"]34 [ ]29 [+]33 [ ]29 ['c']34 [ ]29 [+]33 [ ]29 [`t]34 / [u`]34 [ ]29 [+]33 [ ]29 [\"open]34 / [next]31 [ ]29 [\"on\\]34 / [x\"]34";
  QTest::newRow("js string at php") << H << "<script>'c<?php 1 ?>d'</script>"
      << "[<]5 [script]6 [>]5 ['c]34 [<?php]54 [ ]41 [1]48 [ ]41 [?>]54 [d']34 [</]5 [script]6 [>]5";
  QTest::newRow("php block comments") << P << "/* </style> <b>\n */ /** d\n*/ $x /**/"
      << "[/* </style> <b>]42 / [ */]42 [ ]41 [/** d]43 / [*/]43 [ ]41 [$]55 [x]47 [ ]41 [/**/]42";
  QTest::newRow("php single quoted") << P << "'a\\'b' 'c\n d' ?>"
      << "['a\\'b']50 [ ]41 ['c]50 / [ d']50 [ ]41 [?>]54";
  // Double quoted text and backticks are cut at variables, braced expressions and escapes, 51. The
  // closing quote is a token apart from the text before it, as in [ c]50 ["]50.
  QTest::newRow("php double quoted") << P << "\"a$b c\" `ls {$d}` \"e\n f\" \"g\\n\""
      << "[\"a]50 [$b]51 [ c]50 [\"]50 [ ]41 [`ls ]50 [{$d}]51 [`]50 [ ]41 [\"e]50 / [ f]50 [\"]50 [ ]41 [\"g]50 [\\n]51 [\"]50";
}

void WebHighlighterTest::scanRuns() {
  QFETCH(TSrcWebMode, mode);
  QFETCH(QString, document);
  QFETCH(QString, tokens);
  QCOMPARE(TokenDump(mode, document), tokens);
}

// What the CSS check does: the cursor interface over every line.
void WebHighlighterTest::cssCheckFindsUnknownNames() {
  TSrcWebEngine engine;
  TSrcWebHighlighter h(TSrcWebMode::Html, &engine, "srcHtml");
  const QStringList doc = Lines("<style>\nblah p { colr: x; color: redd; }\ndiv { color: red; ^ }\n</style>\n<p>colr</p>");
  QStringList found;
  // The cursor carries the range from line to line by itself, so the reset must come first and the
  // lines must be set in document order.
  h.ResetRange();
  for (int n = 0; n < doc.size(); ++n) {
    h.SetLine(doc[n], n + 1);
    for (; !h.GetEol(); h.Next()) {
      const int k = h.GetTokenKind();
      if (k == wtkCssUndefinedSelector || k == wtkCssUndefinedProperty || k == wtkCssUndefinedValue || k == wtkCssError)
        found << QString("%1:%2:%3").arg(n + 1).arg(k).arg(h.GetToken());
    }
  }
  // Entries are line, kind and text. The x is an undefined value although its property is already
  // undefined, and colr on the last line is markup text, so it is not listed.
  QCOMPARE(found, (QStringList{"2:15:blah", "2:21:colr", "2:23:x", "2:23:redd", "3:27:^"}));
}

void WebHighlighterTest::versions_data() {
  QTest::addColumn<int>("html");
  QTest::addColumn<bool>("xml");
  QTest::addColumn<int>("phpVersion");
  QTest::addColumn<int>("cssVersion");
  QTest::addColumn<QString>("document");
  QTest::addColumn<int>("column");
  QTest::addColumn<int>("kind");
  QTest::newRow("font in strict") << int(whvHtml401Strict) << false << 1 << 1 << "<font>" << 2 << 7;
  QTest::newRow("font in transitional") << int(whvHtml401Transitional) << false << 1 << 1 << "<font>" << 2 << 6;
  QTest::newRow("frameset only in frameset") << int(whvXhtml10Strict) << false << 1 << 1 << "<frameset>" << 2 << 7;
  QTest::newRow("frameset in frameset") << int(whvXhtml10Frameset) << false << 1 << 1 << "<frameset>" << 2 << 6;
  QTest::newRow("article in html 4") << int(whvHtml401Transitional) << false << 1 << 1 << "<article>" << 2 << 7;
  QTest::newRow("article in html 5") << int(whvHtml5) << false << 1 << 1 << "<article>" << 2 << 6;
  QTest::newRow("upper case in html") << int(whvHtml401Strict) << false << 1 << 1 << "<DIV>" << 2 << 6;
  // XHTML compares names with their case, so DIV is undefined; the next row gets the same effect
  // in HTML 5 through the XML switch.
  QTest::newRow("upper case in xhtml") << int(whvXhtml10Strict) << false << 1 << 1 << "<DIV>" << 2 << 7;
  QTest::newRow("upper case in html 5 xml mode") << int(whvHtml5) << true << 1 << 1 << "<DIV>" << 2 << 7;
  QTest::newRow("custom element in html 5") << int(whvHtml5) << false << 1 << 1 << "<my-card>" << 2 << 6;
  // PHP versions are passed by index, 0 for PHP 4 and 1 for PHP 5: public is an identifier, 44, in
  // the former and a keyword, 45, in the latter.
  QTest::newRow("public in php 4") << 0 << false << 0 << 1 << "<?php public" << 7 << 44;
  QTest::newRow("public in php 5") << 0 << false << 1 << 1 << "<?php public" << 7 << 45;
  QTest::newRow("position in css 1") << 0 << false << 1 << 0 << "<style>p{position:absolute" << 10 << 21;
  QTest::newRow("position in css 2.1") << 0 << false << 1 << 1 << "<style>p{position:absolute" << 10 << 20;
}

void WebHighlighterTest::versions() {
  QFETCH(int, html);
  QFETCH(bool, xml);
  QFETCH(int, phpVersion);
  QFETCH(int, cssVersion);
  QFETCH(QString, document);
  QFETCH(int, column);
  QFETCH(int, kind);
  TSrcWebEngine engine;
  engine.SetHtmlVersion(html);
  engine.SetXmlMode(xml);
  engine.SetPhpVersion(phpVersion);
  engine.SetCssVersion(cssVersion);
  TSrcWebHighlighter h(TSrcWebMode::Html, &engine);
  TSrcToken token;
  QVERIFY(h.TokenAt(document, h.InitialRange(), column - 1, token));
  QCOMPARE(token.Kind, kind);
}

void WebHighlighterTest::tokensCoverEveryLine_data() {
  QTest::addColumn<TSrcWebMode>("mode");
  QTest::addColumn<QString>("document");
  for (TSrcWebMode m : {TSrcWebMode::Html, TSrcWebMode::Php, TSrcWebMode::Css, TSrcWebMode::Es, TSrcWebMode::Smarty}) {
    TSrcWebEngine engine;
    QTest::addRow("sample %d", int(m)) << m << TSrcWebHighlighter(m, &engine).GetSampleSource();
  }
  // Random text made of the characters the scanners react to.
  const QString alphabet = QStringLiteral("<>?!-/\\*{}[]()\"'`$#;:=&.,@%|~ \tphpscriptstyleEOT<<<\n09abz\u00e4\u20ac");
  // A fixed seed gives the same documents on every run, so a failing row can be repeated by its
  // name.
  QRandomGenerator rng(20240607);
  for (int round = 0; round < 40; ++round) {
    QString doc;
    for (int i = 0; i < 400; ++i) doc += alphabet.at(int(rng.bounded(alphabet.size())));
    // Rounds go through the five modes in turn, which needs their values to be 0 to 4.
    const TSrcWebMode m = TSrcWebMode(round % 5);
    // The plain text is stored in its row first, because replace changes doc itself. Turning
    // chance pairs such as "ph" into openers makes the text enter PHP, scripts, styles and
    // heredocs far more often than chance would; the "EO" opener also adds a line break, so that
    // heredoc text can follow.
    QTest::addRow("random %d", round) << m << doc;
    QTest::addRow("random %d with tags", round)
        << m << doc.replace("ph", "<?php ").replace("sc", "<script>").replace("st", "<style>").replace("EO", "<<<EOT\n");
  }
}

// Every token advances, tokens are contiguous and cover the line, whatever the text.
void WebHighlighterTest::tokensCoverEveryLine() {
  QFETCH(TSrcWebMode, mode);
  QFETCH(QString, document);
  TSrcWebEngine engine;
  TSrcWebHighlighter h(mode, &engine);
  h.SetSmartyDelimiters("{", "}");
  TSrcRange r = h.InitialRange();
  for (const QString &line : Lines(document)) {
    TSrcTokenList tokens;
    const TSrcRange end = h.ScanLine(line, r, tokens);
    const QString problem = CheckTokens(line, tokens);
    if (!problem.isEmpty()) QFAIL(qPrintable(problem + " in: " + line));
    QCOMPARE(h.ScanLineRange(line, r), end);
    r = end;
  }
}

// The end range depends only on the line and its start range.
void WebHighlighterTest::rangesArePureValues() {
  TSrcWebEngine engine;
  // Two instances share one engine, so scan state kept in the engine instead of the range would
  // show up as a difference.
  TSrcWebHighlighter a(TSrcWebMode::Html, &engine), b(TSrcWebMode::Html, &engine);
  const QStringList doc = Lines(a.GetSampleSource() + TSrcWebHighlighter(TSrcWebMode::Php, &engine).GetSampleSource());
  const QList<TSrcRange> first = EndRanges(a, doc);
  // Scanning other text in between changes nothing.
  TSrcTokenList junk;
  b.ScanLine(u"<?php /* open <style> \"", b.InitialRange(), junk);
  QCOMPARE(EndRanges(b, doc), first);
  QCOMPARE(EndRanges(a, doc), first);
}

void WebHighlighterTest::heredocNamesAreInterned() {
  TSrcWebEngine engine;
  TSrcWebHighlighter h(TSrcWebMode::Php, &engine);
  // The end name has to be part of what the range tells, which is compared by value: equal names
  // give equal ranges, also with double quotes around the name, and different names differ.
  // Otherwise the line that ends the heredoc could not be told from its start range alone.
  const TSrcRange a1 = h.ScanLineRange(u"$a = <<<ONE", h.InitialRange());
  const TSrcRange b = h.ScanLineRange(u"$b = <<<TWO", h.InitialRange());
  const TSrcRange a2 = h.ScanLineRange(u"$c = <<<\"ONE\"", h.InitialRange());
  QCOMPARE(a1, a2);
  QVERIFY(a1 != b);
  // Only the own name ends the heredoc.
  QVERIFY(h.ScanLineRange(u"TWO;", a1) == a1);
  // The end name may be indented. After it the state is that of the start, while ONEMORE merely
  // begins with the name and ends nothing.
  QCOMPARE(h.ScanLineRange(u"  ONE;", a1), h.InitialRange());
  QVERIFY(h.ScanLineRange(u"ONEMORE", a1) == a1);
}

void WebHighlighterTest::inactiveLanguagesAreDimmed() {
  TSrcWebEngine engine;
  TSrcWebHighlighter h(TSrcWebMode::Html, &engine, "srcHtml");
  int repaints = 0;
  h.HookAttrChangeEvent(this, [&](void *sender) {
    // A null sender asks for a repaint only: the look changed, not the ranges. A changed attribute
    // sends itself, and an instance that needs a rescan sends its own address, as the tests below
    // show.
    QCOMPARE(sender, nullptr);
    ++repaints;
  });
  const QString line = "<b><?php $x ?></b>";
  auto styles = [&] {
    TSrcTokenList tokens;
    h.ScanLine(line, h.InitialRange(), tokens);
    QStringList s;
    for (const TSrcToken &t : tokens) s << t.Attribute->Name();
    return s;
  };
  const QStringList normal = styles();
  h.SetActiveLanguage(wlPhp | wlMarkup);
  QCOMPARE(repaints, 0);  // the switch is off
  QCOMPARE(styles(), normal);
  h.SetActiveHighlighterSwitch(true);
  QCOMPARE(repaints, 1);
  const QStringList dimmed = styles();
  // The language is compared as a whole, not bit by bit: plain markup is dimmed although its bit
  // is set in wlPhp | wlMarkup. The line gives 12 tokens; 0 to 2 are the b tag, 3 is the PHP
  // marker, 5 the "$" and 6 the x.
  QCOMPARE(dimmed.first(), QString("Special: Inactive"));
  QCOMPARE(dimmed.at(3), QString("Special: Php marker"));
  QCOMPARE(dimmed.at(6), QString("Php: Variable"));
  QCOMPARE(dimmed.last(), QString("Special: Inactive"));
  h.SetActiveLanguage(wlMarkup);
  QCOMPARE(repaints, 2);
  QCOMPARE(styles().first(), normal.first());
  QCOMPARE(styles().at(6), QString("Special: Inactive"));
  // The other instance on the same engine keeps its own language and switch.
  TSrcWebHighlighter extra(TSrcWebMode::Html, &engine, "srcHtmlExtra");
  TSrcTokenList tokens;
  extra.ScanLine(line, extra.InitialRange(), tokens);
  QCOMPARE(tokens.front().Attribute->Name(), normal.first());
}

void WebHighlighterTest::attributeChangeReachesEveryInstance() {
  TSrcWebEngine engine;
  TSrcWebHighlighter html(TSrcWebMode::Html, &engine, "srcHtml"), extra(TSrcWebMode::Html, &engine, "srcHtmlExtra"),
      css(TSrcWebMode::Css, &engine, "srcCss");
  QList<void *> seen;
  for (TSrcWebHighlighter *h : {&html, &extra, &css}) h->HookAttrChangeEvent(this, [&](void *s) { seen << s; });
  TSrcHighlighterAttributes *comment = html.FindAttribute("ML: Comment");
  QVERIFY(comment);
  // The attributes belong to the engine: both instances find the same object by name, so one
  // change of colour has to be reported through each of them.
  QCOMPARE(extra.FindAttribute("ML: Comment"), comment);
  comment->SetForeground(clRed);
  QCOMPARE(seen, (QList<void *>{comment, comment, comment}));
  seen.clear();
  engine.SetHtmlVersion(whvHtml401Strict);  // scanning changed: each instance asks for a rescan
  QCOMPARE(seen, (QList<void *>{&html, &extra, &css}));
}

void WebHighlighterTest::smartyDelimiters() {
  TSrcWebEngine engine;
  TSrcWebHighlighter h(TSrcWebMode::Smarty, &engine, "srcSmarty");
  int rescans = 0;
  // Counts only events sent by the instance itself, which ask for a rescan, since ranges found
  // with the old delimiters may not hold under new ones.
  h.HookAttrChangeEvent(this, [&](void *s) { rescans += s == &h; });
  h.SetSmartyDelimiters("{{", "}}");
  QCOMPARE(rescans, 1);
  h.SetSmartyDelimiters("{", "");  // an end that does not start with "}" gets one
  QCOMPARE(h.SmartyBegin(), QString("{"));
  QCOMPARE(h.SmartyEnd(), QString("}"));
  h.SetSmartyDelimiters("{%", "%}");
  QCOMPARE(h.SmartyBegin(), QString("{%"));
  QCOMPARE(h.SmartyEnd(), QString("}%}"));
  h.SetSmartyDelimiters("{{", "}}");
  TSrcToken t;
  // Columns count from 0 here: 3 is the "$" behind the single brace, which under "{{" is plain
  // text, and 10 is the y inside the double ones.
  QVERIFY(h.TokenAt(u"a {$x} {{$y}}", h.InitialRange(), 3, t));
  QCOMPARE(t.Kind, int(wtkMlText));
  QVERIFY(h.TokenAt(u"a {$x} {{$y}}", h.InitialRange(), 10, t));
  QCOMPARE(t.Kind, int(wtkPhpVariable));
}

// A change that keeps the line's end range rescans that line only; one that
// opens a comment rescans until the range meets the stored one again.
void WebHighlighterTest::rescanStopsWhereRangeConverges() {
  TSrcWebEngine engine;
  TSrcWebHighlighter h(TSrcWebMode::Html, &engine);
  QStringList doc;
  for (int i = 0; i < 2000; ++i) doc << (i == 1500 ? "<p>end --> of it</p>" : QString("<p class=\"c%1\">line %1</p>").arg(i));
  QList<TSrcRange> stored = EndRanges(h, doc);

  doc[100] = "<div>changed</div>";
  QCOMPARE(Rescan(h, doc, stored, 100), 1);

  doc[100] = "<!-- <div>";
  QCOMPARE(Rescan(h, doc, stored, 100), 1500 - 100 + 1);
  QCOMPARE(stored, EndRanges(h, doc));

  doc[100] = "<div>";
  QCOMPARE(Rescan(h, doc, stored, 100), 1500 - 100 + 1);
  QCOMPARE(stored, EndRanges(h, doc));
}

void WebHighlighterTest::standardThemeNamesEveryAttribute() {
  const QString theme = HV_TEST_SOURCE_DIR "/originals/highlighters/standard/";
  TSrcWebEngine engine;
  TSrcWebHighlighter h(TSrcWebMode::Html, &engine, "srcHtml");
  for (const QString &file : {theme + "html_php_css_js.dat", theme + "originals/html_php_css_js.dat"}) {
    QVERIFY2(h.LoadFromFile(file), qPrintable(file));
  }
  for (const char *name : {"ML: Tag name", "ML: Undefined tag name", "ML: Quoted value", "ML: Comment", "Css: Selector",
                           "Css: Property", "Css: Error", "Css: String value", "Php: String", "Php: String special",
                           "Php: Variable", "Php: Keyword", "Php: Function", "Php: Identifier", "Php: Method",
                           "Php: Comment", "Php: DocComment", "Es: Comment", "Special: Php marker",
                           "Special: Php Variable prefix", "Css: Comment", "Css: Undefined selector", "Css: Id selector",
                           "Css: Class selector", "Css: Number value"})
    QVERIFY2(h.FindAttribute(QString::fromLatin1(name)), name);
  // These two are reached by index and not by name, so the index has to match the place of the
  // attribute.
  QCOMPARE(engine.SpecialAttribute(wsaPhpVariablePrefix)->Name(), QString("Special: Php Variable prefix"));
  QCOMPARE(engine.SpecialAttribute(wsaPhpMarker)->Name(), QString("Special: Php marker"));
}

QTEST_GUILESS_MAIN(WebHighlighterTest)
#include "WebHighlighter_test.moc"
