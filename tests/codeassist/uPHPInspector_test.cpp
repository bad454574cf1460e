// Tests of the PHP source model: patterns, member entities, comment scanner, classes and documents.
#include "codeassist/uPHPInspector.h"

#include <QElapsedTimer>
#include <QLocale>
#include <QRandomGenerator>
#include <QtTest>

#include <thread>
#include <vector>

namespace {

// "name|type|default|&" per parameter, joined by ";".
QString DescribeParameters(const TPHPMethod &m) {
  // The trailing "!" is a consistency mark, added when HasDefault and DefaultValue disagree: a
  // flag without a text, or a text without a flag. No expected value in the tests contains it, so
  // a mismatch fails a comparison even when all four fields are right.
  QStringList out;
  for (int i = 0; i < m.GetParameterCount(); ++i) {
    const TPHPMethodParameter *p = m.GetParameter(i);
    // The four strings go into one arg() call, which fills all places in a single pass. Chained
    // calls would look for place markers again in text already inserted, so a default value with a
    // percent sign and a digit could be garbled.
    out << QStringLiteral("%1|%2|%3|%4")
               .arg(p->Name, p->TypeHint, p->DefaultValue, p->ByReference ? "&" : "")
               .append(p->HasDefault != p->DefaultValue.isEmpty() ? "" : "!");
  }
  return out.join(';');
}

// Keeps the order of the list, so a comparison with it also checks how the model sorted the
// methods. Declarations() sorts the names itself and can't show that.
QStringList Names(const QList<std::shared_ptr<TPHPMethod>> &methods) {
  QStringList out;
  for (const auto &m : methods)
    out << m->Name;
  return out;
}

// "start+length" per item, with "L" for line comments, joined by ";".
QString CommentItem(int start, int length, bool isLine) {
  return QStringLiteral("%1+%2%3").arg(start).arg(length).arg(isLine ? "L" : "");
}

// Lists the items in the order the scanner stored them. Only what has been scanned so far is
// counted, so callers that want the whole text call ScanAll() first.
QString DescribeComments(const TPHPComments &comments) {
  QStringList out;
  for (int i = 0; i < comments.GetCount(); ++i) {
    const TPHPComment &c = comments.GetItem(i);
    out << CommentItem(c.Start, c.Length, c.IsLineComment);
  }
  return out.join(';');
}

// A document model as the main window holds it: a final open block counts as PHP.
std::unique_ptr<TPHPSource> Model(const QString &text) {
  // The flag is set before SetText() because that call already fills the lists: tests read Methods
  // and Classes straight afterwards. Setting it later would leave a text without a final "?>"
  // parsed under the other rule.
  auto source = std::make_unique<TPHPSource>();
  source->RequireCloseTag = false;
  source->SetText(text);
  return source;
}

}  // namespace

// Qt Test runs the private slots in the order declared here. A slot with a partner ending in _data
// runs once for each row that partner adds, and the partner itself is not run as a test. A new
// test has to be declared here as well as defined, or it is never called.
class PHPInspectorTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase();
  void everyPatternCompiles();
  void parameters_data();
  void parameters();
  void functionHeader_data();
  void functionHeader();
  void classMembers();
  void classMethodModifiers_data();
  void classMethodModifiers();
  void methodWithoutBodyTakesNextBlock();
  void includes_data();
  void includes();
  void defineConstants();
  void commentsAndStrings_data();
  void commentsAndStrings();
  void lineCommentEndsBeforeLineFeed();
  void scannerFindsWhatThePatternFinds();
  void unterminatedOpeningsScanInLinearTime_data();
  void unterminatedOpeningsScanInLinearTime();
  void noPhpTagGivesNothing();
  void closeTagRequirement_data();
  void closeTagRequirement();
  void closeTagInsideStringDoesNotEndBlock();
  void maskingKeepsDocumentOffsets();
  void blockStartingInsideExtendedBlockKeepsOffsets();
  void classInCommentIsNotListed();
  void variables();
  void functionsAroundClassesHaveDocumentOffsets();
  void interfaces();
  void declarationsFoundInCodeOnly_data();
  void declarationsFoundInCodeOnly();
  void lastAbstractMethodHasNoBody();
  void closeTagInStringOfPureFileKeepsTheRest();
  void entityAt_data();
  void entityAt();
  void listsSortNaturally();
  void largeDeeplyNestedClass();
  void entitiesOutliveReparse();
  void setTextWithSameTextKeepsEntities();
  void modelsInSeveralThreads();
};

// Qt Test calls this before the first test function. Sorting depends on the collation of the
// default locale, so fixing it here makes the expected orders the same on every machine, whatever
// its system language.
void PHPInspectorTest::initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

void PHPInspectorTest::everyPatternCompiles() {
  // Walks the pattern enumeration from 0 up to ppCount, which therefore has to stay its last value
  // and the values have to stay contiguous. A pattern added before it is covered without a change
  // here. On failure the message gives the number of the pattern, the error and its offset.
  for (int i = 0; i < ppCount; ++i) {
    const TRegex &re = PhpPattern(TPHPPattern(i));
    QVERIFY2(re.IsValid(), qPrintable(QStringLiteral("pattern %1: %2 at %3").arg(i).arg(re.ErrorText()).arg(re.ErrorOffset())));
  }
}

void PHPInspectorTest::parameters_data() {
  // Columns have to be added before the first row, and QFETCH later finds them by these names, so
  // name and type must match on both sides. The expected text has the form that
  // DescribeParameters() builds.
  QTest::addColumn<QString>("list");
  QTest::addColumn<QString>("expected");
  QTest::newRow("type, default, reference") << "array $a = 5, &$b" << "$a|array|5|;$b|||&";
  // The default is cut at the comma inside the parentheses, which leaves "array(1". The rest,
  // "2)", has no "$" and so yields no second parameter.
  QTest::newRow("default ends at first comma") << "$a = array(1,2)" << "$a||array(1|";
  QTest::newRow("quoted default") << "$s = \"x\", $t" << "$s||\"x\"|;$t|||";
  // The reference sign is reported apart from the type and the name: "Bar &$y" gives type Bar,
  // name $y and the flag. Parameter names keep their "$", unlike the names of variables in classes
  // and documents.
  QTest::newRow("class type hint") << "Foo $x, Bar &$y = null" << "$x|Foo||;$y|Bar|null|&";
  QTest::newRow("empty list") << "" << "";
  // Only $b is expected: a name followed by a blank and then a comma is not taken as a parameter.
  // With the blank gone, as in the first row, both are found.
  QTest::newRow("blank before the comma drops the parameter") << "$a , $b" << "$b|||";
}

void PHPInspectorTest::parameters() {
  QFETCH(QString, list);
  QFETCH(QString, expected);
  // The method is built without an owner and with an empty text, so only ParseParameters() fills
  // it. The position 100 is a base that can't be confused with an offset in the list: a parameter
  // at index 3 has to report 103.
  TPHPMethod m(nullptr, QString(), 100);
  m.ParseParameters(list);
  QCOMPARE(DescribeParameters(m), expected);
  // A parameter's position is its method's plus its offset in the list.
  for (int i = 0; i < m.GetParameterCount(); ++i) {
    const TPHPMethodParameter *p = m.GetParameter(i);
    QCOMPARE(list.mid(p->Position - 100, p->Text.size()), p->Text);
  }
}

void PHPInspectorTest::functionHeader_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("name");
  QTest::addColumn<bool>("reference");
  QTest::addColumn<QString>("parameters");
  QTest::addColumn<QString>("body");
  QTest::newRow("plain") << "function f($a, $b = 2) { return $a; }" << "f" << false << "$a|||;$b||2|"
                         << "{ return $a; }";
  // The list stops at the first ")", the one belonging to g(), so the text parsed as parameters is
  // "$a = g(" and $b is lost. The body is still found, since the search for it goes on to the next
  // brace.
  QTest::newRow("list ends at first parenthesis") << "function f($a = g(), $b) { }" << "f" << false << "$a||g(|"
                                                  << "{ }";
  // The "&" before the name sets ReturnsReference and is not part of the name. The nested braces
  // check that the body runs to the brace that matches the first one, not to the first closing
  // brace.
  QTest::newRow("by reference") << "function &getRef(&$x)\n{\n  if ($x) { $x++; }\n}" << "getRef" << true
                                << "$x|||&" << "{\n  if ($x) { $x++; }\n}";
}

void PHPInspectorTest::functionHeader() {
  QFETCH(QString, text);
  QFETCH(QString, name);
  QFETCH(bool, reference);
  QFETCH(QString, parameters);
  QFETCH(QString, body);
  // The header is created as if it stood at offset 40 of a document. Any position computed from
  // the local text without adding that base is 40 too small and fails below.
  const auto m = TPHPMethod::Create(nullptr, text, 40);
  QCOMPARE(m->Name, name);
  QCOMPARE(m->ReturnsReference, reference);
  QCOMPARE(DescribeParameters(*m), parameters);
  QCOMPARE(m->Body, body);
  // BodyStart is the document offset of the opening brace and BodyEnd lies one past the closing
  // one. In the first row the brace is at index 23 and the body has 14 characters, so the two are
  // 63 and 77.
  QCOMPARE(m->BodyStart, 40 + int(text.indexOf('{')));
  QCOMPARE(m->BodyEnd, m->BodyStart + int(body.size()));
  // A function without a visibility word counts as public, which is 0. The class tests below use 1
  // for private and 2 for protected.
  QCOMPARE(m->Visibility, 0);
}

void PHPInspectorTest::classMembers() {
  const QString text =
      "<?php\n"
      "class Shop extends Base implements Countable {\n"
      "  var $x;\n"
      "  private static $y = 5;\n"
      "  protected $name = 'shop';\n"
      "  // public $hidden = 1;\n"
      "  const A = 'x';\n"
      "  const B = 12;\n"
      "  public function count() { return 0; }\n"
      "}\n";
  // The text has no "?>", so it yields a class only because Model() lets an open block run to the
  // end of the document.
  auto model = Model(text);
  TPHPSource &source = *model;
  QCOMPARE(source.GetClassCount(), 1);
  const TPHPClass *c = source.GetClass(0);
  QCOMPARE(c->Name, QString("Shop"));
  QCOMPARE(c->Extends, QString("Base"));
  QCOMPARE(c->Implements, QString("Countable"));
  QVERIFY(!c->IsAbstract);
  QCOMPARE(c->Position, int(text.indexOf("class")));
  QCOMPARE(c->Owner, &source);

  // Sorted by source text: "private ..." < "protected ..." < "var ...".
  QCOMPARE(c->GetVariableCount(), 3);
  // Source order is $x, $y, $name, but the index follows the sorted text of the declarations, so
  // $y comes first and $x last. The commented-out $hidden must not appear, which the count of 3
  // checks.
  const TPHPVariable *y = c->GetVariable(0);
  QCOMPARE(y->Name, QString("y"));
  QCOMPARE(y->Visibility, 1);
  QVERIFY(y->IsStatic);
  QCOMPARE(y->Value, QString("5"));
  QCOMPARE(y->Position, int(text.indexOf("private")));
  const TPHPVariable *name = c->GetVariable(1);
  QCOMPARE(name->Visibility, 2);
  // The value of a property keeps its quotes, while the value of a class constant loses them:
  // 'shop' stays quoted here, and the constant A, written 'x', gives a bare x below.
  QCOMPARE(name->Value, QString("'shop'"));
  const TPHPVariable *x = c->GetVariable(2);
  QCOMPARE(x->Name, QString("x"));
  QCOMPARE(x->Visibility, 0);
  QVERIFY(!x->IsStatic);
  // A property without an initializer has an empty value; there is no separate flag for it in this
  // check.
  QCOMPARE(x->Value, QString());

  QCOMPARE(c->GetConstantCount(), 2);
  QCOMPARE(c->GetConstant(0)->Name, QString("A"));
  QCOMPARE(c->GetConstant(0)->Value, QString("x"));
  QCOMPARE(c->GetConstant(1)->Name, QString("B"));
  QCOMPARE(c->GetConstant(1)->Value, QString("12"));
  QCOMPARE(c->GetConstant(1)->Position, int(text.indexOf("const B")));

  QCOMPARE(c->GetMethodCount(), 1);
  const TPHPMethod *m = c->GetMethod(0);
  QCOMPARE(m->Name, QString("count"));
  // Position is that of the first modifier, not of the word "function", so the range of a method
  // covers its whole declaration.
  QCOMPARE(m->Position, int(text.indexOf("public function")));
  QCOMPARE(m->BodyStart, int(text.indexOf("{ return 0;")));
  // The header ends at the closing parenthesis. The blank before the brace belongs neither to the
  // header nor to the body.
  QCOMPARE(m->Header, QString("public function count()"));
}

void PHPInspectorTest::classMethodModifiers_data() {
  QTest::addColumn<QString>("declaration");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("flags");  // abstract, final, static, reference, visibility
  QTest::newRow("plain") << "function a() {}" << "a" << "----0";
  QTest::newRow("private") << "private function b($x) {}" << "b" << "----1";
  QTest::newRow("protected static") << "protected static function c() {}" << "c" << "--S-2";
  QTest::newRow("final public") << "final public function d() {}" << "d" << "-F--0";
  // The abstract method has no block of its own, so a second method with one follows it. That one
  // sorts after e, so index 0 is still the method under test; it is also the reason why the test
  // asks for at least one method instead of exactly one.
  QTest::newRow("abstract protected reference") << "abstract protected function &e(); function z() {}" << "e"
                                                << "A--R2";
  QTest::newRow("static without visibility") << "static function f() {}" << "f" << "--S-0";
}

void PHPInspectorTest::classMethodModifiers() {
  QFETCH(QString, declaration);
  QFETCH(QString, name);
  QFETCH(QString, flags);
  const QString text = "class K {\n  " + declaration + "\n}";
  // Parses a class on its own, with no owner and at position 0, so these rows depend on neither
  // PHP tags nor the search for classes in a document.
  const auto k = TPHPClass::Create(nullptr, text, 0);
  QVERIFY(k->GetMethodCount() >= 1);
  // GetMethod() hands out the base type, and the modifiers abstract, final and static are read
  // from the derived one. A static_cast checks nothing at run time: it holds only because the
  // methods of a TPHPClass are of this type. Methods of an interface have another one.
  const auto *m = static_cast<const TPHPClassMethod *>(k->GetMethod(0));
  QCOMPARE(m->Name, name);
  // One character per flag in a fixed place, then the number of the visibility. An abstract,
  // protected method returning a reference gives "A--R2", a plain one "----0".
  const QString got = QString(m->IsAbstract ? "A" : "-") + (m->IsFinal ? "F" : "-") + (m->IsStatic ? "S" : "-") +
                      (m->ReturnsReference ? "R" : "-") + QString::number(m->Visibility);
  QCOMPARE(got, flags);
}

void PHPInspectorTest::methodWithoutBodyTakesNextBlock() {
  const QString text = "abstract class Shape {\n"
                       "  abstract public function area();\n"
                       "  public function name() { return 'shape'; }\n"
                       "}";
  auto model = Model("<?php\n" + text);
  TPHPSource &source = *model;
  QCOMPARE(source.GetClassCount(), 1);
  const TPHPClass *c = source.GetClass(0);
  QVERIFY(c->IsAbstract);
  QCOMPARE(c->GetMethodCount(), 2);
  const auto *area = static_cast<const TPHPClassMethod *>(c->GetMethod(0));
  const auto *name = static_cast<const TPHPClassMethod *>(c->GetMethod(1));
  QCOMPARE(area->Name, QString("area"));
  QVERIFY(area->IsAbstract);
  // With no block of its own, area gets the next one in the class, that of name(). Both methods
  // then report the same BodyStart.
  QCOMPARE(area->Body, QString("{ return 'shape'; }"));
  QCOMPARE(area->BodyStart, name->BodyStart);
  // Text is the header joined directly to the body, without the semicolon and the lines between
  // them. It is therefore not a copy of a stretch of the document, and its size can't be added to
  // Position to find the end of the method.
  QCOMPARE(area->Text, QString("abstract public function area(){ return 'shape'; }"));
}

void PHPInspectorTest::includes_data() {
  QTest::addColumn<QString>("code");
  QTest::addColumn<QString>("expected");  // "keyword|kind|expression" joined by ";"
  // The kinds are 0 for include, 1 for include_once, 2 for require and 3 for require_once. The
  // expression starts directly after the keyword, so parentheses, or the blank before a quote, are
  // part of it; the semicolon is not.
  QTest::newRow("require_once") << "require_once('a.php');" << "require_once|3|('a.php')";
  QTest::newRow("include") << "include 'b.php';" << "include|0| 'b.php'";
  QTest::newRow("include_once") << "include_once(\"c.php\");" << "include_once|1|(\"c.php\")";
  // Without a semicolon the expression ends with the line, and the carriage return is left out as
  // well as the line feed. The assignment on the next line must not be drawn in.
  QTest::newRow("require to line end") << "require 'd.php'\r\n$x = 1;" << "require|2| 'd.php'";
  // A question mark ends the expression too, which leaves " $debug " with the blanks on both
  // sides. Neither of the two file names is reported.
  QTest::newRow("ends at question mark") << "include $debug ? 'x' : 'y';" << "include|0| $debug ";
  // This row and the next three check the character before the keyword: after a dollar sign, a
  // letter, an underscore or a character beyond ASCII the word is the tail of a longer name and no
  // include.
  QTest::newRow("after dollar") << "$require = 1;" << "";
  QTest::newRow("after letter") << "myinclude('x');" << "";
  QTest::newRow("after underscore") << "_include('x');" << "";
  // The two bytes are UTF-8 for one letter, so the model sees a single character before the
  // keyword. A check for ASCII letters alone would take this for an include.
  QTest::newRow("after high character") << QString::fromUtf8("\xc3\xa4include('x');") << "";
  QTest::newRow("after blank") << "if (1) include('e.php');" << "include|0|('e.php')";
  QTest::newRow("in string") << "$s = \"include('f.php');\";" << "";
}

void PHPInspectorTest::includes() {
  QFETCH(QString, code);
  QFETCH(QString, expected);
  const QString text = "<?php\n" + code + "\n?>";
  auto model = Model(text);
  TPHPSource &source = *model;
  QStringList got;
  for (int i = 0; i < source.GetIncludeCount(); ++i) {
    const TPHPIncludeFile *inc = source.GetInclude(i);
    got << QStringLiteral("%1|%2|%3").arg(inc->Keyword).arg(inc->Kind).arg(inc->FileExpression);
    // The search starts at 6, the length of "<?php" plus the line feed, which is where the code of
    // the row begins. It finds the first occurrence of the keyword, so a row that expects a result
    // must not hold the same word earlier.
    QCOMPARE(inc->Position, int(text.indexOf(inc->Keyword, 6)));
  }
  QCOMPARE(got.join(';'), expected);
}

void PHPInspectorTest::defineConstants() {
  const QString text = "<?php\ndefine('MAX', 10);\ndefine('FOO', 'bar');\n// define('NO', 1);\n?>";
  auto model = Model(text);
  TPHPSource &source = *model;
  QCOMPARE(source.GetConstantCount(), 2);
  // Sorted by name, so FOO is at index 0 although MAX comes first in the text. The define in the
  // line comment is not counted.
  const TPHPDefineConstant *foo = source.GetDefineConstant(0);
  QCOMPARE(foo->Name, QString("FOO"));
  QCOMPARE(foo->Value, QString("bar"));
  QCOMPARE(foo->Position, int(text.indexOf("define('FOO'")));
  QCOMPARE(source.GetDefineConstant(1)->Name, QString("MAX"));
  // An unquoted value keeps the blank after the comma.
  QCOMPARE(source.GetDefineConstant(1)->Value, QString(" 10"));
}

void PHPInspectorTest::commentsAndStrings_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("items");  // "start+length" with "L" for line comments
  // The quoted string has 7 characters, yet the expected length is 8: for strings, block comments
  // and heredocs the stored length is one more than the characters covered. Line comments have
  // their plain length, as in "2+3L" for "# b". Code that uses Start and Length has to allow for
  // this difference.
  QTest::newRow("single-quoted with blanks") << "x = 'a b c';" << "4+8";
  QTest::newRow("escaped quote") << R"(x = "a\"b"; y)" << "4+7";
  QTest::newRow("block comment") << "a /* b * c */ d" << "2+12";
  QTest::newRow("hash comment") << "a # b\nc" << "2+3L";
  // A line comment stops before the line feed but keeps the carriage return: two slashes, a blank,
  // the letter and the return make 5.
  QTest::newRow("slash comment keeps carriage return") << "a // b\r\nc" << "2+5L";
  // Whichever item opens first wins. The apostrophe in the comment opens no string, so the string
  // on the next line is still found at 8; the next row shows the reverse, a comment marker inside
  // a string.
  QTest::newRow("quote inside comment") << "// it's\n'x'" << "0+7L;8+4";
  QTest::newRow("comment marker inside string") << "'/* no' /* yes */" << "0+8;8+10";
  // An opening quote that is never closed gives no item at all. An unclosed heredoc is treated
  // differently: it runs to the end of the text.
  QTest::newRow("unterminated string") << "a 'b" << "";
  // The heredoc covers 15 characters, from "<<<" through the closing name and without the
  // semicolon, which is stored as 16. If its text were scanned as code, the apostrophe in "It's"
  // would pair with the one before y and the real string would be lost.
  QTest::newRow("heredoc hides an apostrophe") << "x = <<<EOT\nIt's\nEOT;\n'y'" << "4+16;21+4";
  // The closing name may be indented, and the indentation counts as part of the item: 14
  // characters up to and including the name, stored as 15.
  QTest::newRow("nowdoc with indented end") << "<<<'A'\n  x\n  A;" << "0+15";
  QTest::newRow("quoted heredoc name, CR LF") << "<<<\"B\"\r\nB" << "0+10";
  // The line "AB" begins with the closing name but goes on with a letter, so the heredoc ends only
  // at the "A" in the third line: 9 characters, stored as 10.
  QTest::newRow("name inside a longer word does not end it") << "<<<A\nAB\nA" << "0+10";
  QTest::newRow("unclosed heredoc runs to the end") << "<<<B\nx'y" << "0+9";
  QTest::newRow("<<< not ending its line is no heredoc") << "a <<<B c 'x'" << "9+4";
}

void PHPInspectorTest::commentsAndStrings() {
  QFETCH(QString, text);
  QFETCH(QString, items);
  TPHPComments comments;
  comments.SetText(text);
  comments.ScanAll();
  QCOMPARE(DescribeComments(comments), items);
}

void PHPInspectorTest::lineCommentEndsBeforeLineFeed() {
  const QString text = "a // note\nb = 'str';";
  TPHPComments comments;
  comments.SetText(text);
  const int lineFeed = int(text.indexOf('\n'));
  // Lazy: asking about the start scans no further than the comment there.
  QVERIFY(comments.IsPositionInside(3));
  QCOMPARE(comments.GetCount(), 1);
  // At the line feed the two questions differ on purpose: a range that starts there still counts
  // as inside the line comment, while the position itself does not. Callers can't replace one by
  // the other.
  QVERIFY(comments.IsRangeInside(lineFeed, 1));
  QVERIFY(!comments.IsPositionInside(lineFeed));
  QVERIFY(!comments.IsPositionInside(lineFeed + 1));
  QVERIFY(comments.IsRangeInside(4, 100));  // starts in a line comment: inside whatever its length
  const int str = int(text.indexOf('\''));
  // The string starts at 14 and its closing quote is at 18. A range of 3 from 15 stays within the
  // quotes; one of 10 leaves the string, and unlike in a line comment the length then matters.
  QVERIFY(comments.IsRangeInside(str + 1, 3));
  QVERIFY(!comments.IsRangeInside(str + 1, 10));
  QVERIFY(comments.IsPositionInside(str + 4));
  QVERIFY(!comments.IsPositionInside(str + 5));  // the string ends at its closing quote
  // The stored length of a string is one too long for its characters, so the end of this range,
  // 20, equals Start plus Length. It is still outside, because it reaches past the closing quote.
  QVERIFY(!comments.IsRangeInside(str + 1, 5));
  QVERIFY(!comments.IsPositionInside(str + 7));
  QVERIFY(!comments.IsRangeInside(0, 1));
}

// The scanner must find exactly the items that the comment-and-string pattern finds when it is
// matched again from each item's end, on texts dense in quotes, escapes and comment markers.
void PHPInspectorTest::scannerFindsWhatThePatternFinds() {
  // Ten characters that can open, close, escape or end an item, plus two plain letters, so that
  // short texts collide often. There is no "<" among them: heredocs don't arise here and are
  // covered only by the rows of commentsAndStrings.
  const QString alphabet = QStringLiteral("\"'\\/*#\n\rab");
  // The fixed seed gives the same 4000 texts in each run, so a failure can be repeated.
  QRandomGenerator random(20261217);
  const TRegex &pattern = PhpPattern(ppCommentsAndStrings);
  for (int round = 0; round < 4000; ++round) {
    QString text;
    // Sizes run from 0 to 59, so empty texts are tested as well.
    const int size = int(random.bounded(60));
    for (int i = 0; i < size; ++i)
      text += alphabet[int(random.bounded(alphabet.size()))];
    QStringList expected;
    // The next search starts one character beyond the end of the match, so the character directly
    // after an item can't open another one. The scanner has to skip it in the same way, or the two
    // lists drift apart from there on.
    for (TRegexMatch m = pattern.Match(text, 0); m.Matched();
         m = pattern.Match(text, m.Start() + m.Length() + 1)) {
      // Group 3 holds the opening of a line comment. Such items are stored with the length of the
      // match, all others with one more, the convention that the rows of commentsAndStrings write
      // out.
      const bool isLine = m.Text(3) == "//" || m.Text(3) == "#";
      expected << CommentItem(m.Start(), isLine ? m.Length() : m.Length() + 1, isLine);
    }
    TPHPComments comments;
    comments.SetText(text);
    comments.ScanAll();
    const QString got = DescribeComments(comments);
    // Percent encoding makes line feeds, returns and quotes visible in the message, so the text
    // that failed can be copied from the log.
    QVERIFY2(got == expected.join(';'), qPrintable(QString::fromLatin1(text.toUtf8().toPercentEncoding()) +
                                                   ": " + got + " instead of " + expected.join(';')));
  }
}

void PHPInspectorTest::unterminatedOpeningsScanInLinearTime_data() {
  QTest::addColumn<QString>("start");
  QTest::addColumn<QString>("repeated");
  QTest::newRow("block comments") << "" << "/* x\n";
  // Each escaped quote opens a string of its own for a search that starts there.
  QTest::newRow("double-quoted string of escaped quotes") << "\"" << "\\\"";
  QTest::newRow("single-quoted string of escaped quotes") << "'" << "\\'";
}

// 200,000 openings that never close: a scan that looks for the end again from every opening takes
// minutes here, a linear one milliseconds.
void PHPInspectorTest::unterminatedOpeningsScanInLinearTime() {
  QFETCH(QString, start);
  QFETCH(QString, repeated);
  const QString text = start + repeated.repeated(200000);
  QElapsedTimer timer;
  timer.start();
  TPHPComments comments;
  comments.SetText(text);
  // About a thousand rising positions in the longest text, each answered by the lazy scan. This
  // checks that the scanner also remembers between calls that an end was not found; a search
  // repeated for each question would be slow even if a single scan is not.
  for (int position = 0; position < text.size(); position += 997)
    QVERIFY(!comments.IsPositionInside(position));
  comments.ScanAll();
  // None of the openings is ever closed, so no item may result, neither from the questions nor
  // from the full scan.
  QCOMPARE(comments.GetCount(), 0);
  // The limit is wide on purpose: it separates milliseconds from minutes and leaves room for a
  // slow or busy machine.
  QVERIFY2(timer.elapsed() < 5000, qPrintable(QStringLiteral("%1 ms").arg(timer.elapsed())));
}

void PHPInspectorTest::noPhpTagGivesNothing() {
  // Everything in this text would be found inside PHP tags. Outside them it is masked, so the
  // lists stay empty and a position in the middle of the word "class" finds no entity.
  auto model = Model("<html>class A { function f() {} } $x include('a.php');</html>");
  TPHPSource &source = *model;
  QCOMPARE(source.GetClassCount(), 0);
  QCOMPARE(source.GetMethodCount(), 0);
  QCOMPARE(source.GetIncludeCount(), 0);
  QCOMPARE(source.GetGlobalVariableCount(), 0);
  QCOMPARE(source.EntityAt(10), nullptr);
}

void PHPInspectorTest::closeTagRequirement_data() {
  QTest::addColumn<bool>("requireCloseTag");
  QTest::addColumn<QString>("variables");
  QTest::newRow("required") << true << "a";
  QTest::newRow("open block runs to the end") << false << "a,b";
}

void PHPInspectorTest::closeTagRequirement() {
  QFETCH(bool, requireCloseTag);
  QFETCH(QString, variables);
  // Built directly and not through Model(), which always clears the flag that this test varies.
  TPHPSource source;
  source.RequireCloseTag = requireCloseTag;
  // The first block is closed, the second is not. With a close tag required the second is ignored
  // and only $a is found; otherwise it runs to the end and gives $b as well.
  source.SetText("<p><?php $a = 1; ?></p><?php $b = 2;\n");
  QStringList got;
  for (int i = 0; i < source.GetGlobalVariableCount(); ++i)
    got << source.GetGlobalVariable(i)->Name;
  QCOMPARE(got.join(','), variables);
}

void PHPInspectorTest::closeTagInsideStringDoesNotEndBlock() {
  const QString text = "<?php $s = \"?>\"; $t = 1; ?>\n<p>$html</p>\n<?php $u = 2; ?>";
  auto model = Model(text);
  TPHPSource &source = *model;
  QStringList got;
  for (int i = 0; i < source.GetGlobalVariableCount(); ++i)
    got << source.GetGlobalVariable(i)->Name;
  // Finding t proves that the block went on after the "?>" in the string, and the missing html
  // proves that it did end at the real one. The u shows that the search for blocks resumes
  // correctly afterwards.
  QCOMPARE(got.join(','), QString("s,t,u"));
  // Text outside the blocks is replaced by blanks and not cut out, so an offset in the masked text
  // is the same offset in the document. Everything that reports a position relies on this.
  QCOMPARE(source.MaskedText().size(), text.size());
  QCOMPARE(source.MaskedText().indexOf("$html"), -1);
}

void PHPInspectorTest::maskingKeepsDocumentOffsets() {
  // The second block opens with the short tag "<?", which counts like the long one. The line
  // breaks of two characters would reveal any counting by lines or with converted line ends.
  const QString text = "<html>\r\n<?php $a = 1; ?>\r\n<b>$no</b>\r\n<? function f($p) { return $p; } ?>\r\n</html>";
  auto model = Model(text);
  TPHPSource &source = *model;
  const QString &masked = source.MaskedText();
  // Each character is either kept in place or a blank. A shift by a single character would put a
  // wrong character somewhere and fail here.
  for (int i = 0; i < masked.size(); ++i)
    QVERIFY(masked[i] == ' ' || masked[i] == text[i]);
  QCOMPARE(source.GetMethodCount(), 1);
  QCOMPARE(source.GetMethod(0)->Position, int(text.indexOf("function")));
  QCOMPARE(source.GetGlobalVariableCount(), 2);
  const TPHPVariableList *p = source.GetGlobalVariable(1);
  QCOMPARE(p->Name, QString("p"));
  // Variables inside functions are listed with those of the document: $p occurs once in the
  // parameter list and once in the body, and both occurrences are gathered under one name in
  // source order.
  QCOMPARE(p->GetCount(), 2);
  QCOMPARE(p->GetOccurrence(0)->Position, int(text.indexOf("$p")));
  QCOMPARE(p->GetOccurrence(1)->Position, int(text.lastIndexOf("$p")));
}

// A "?>" in a string extends the block to the next real "?>"; a "<?" after that string then opens
// a block that starts inside the extended one. Offsets must still be document offsets.
void PHPInspectorTest::blockStartingInsideExtendedBlockKeepsOffsets() {
  const QString text = "<?php $a = \"?>\"; <?php $b = 1; ?> <p></p> <?php $c = 2; ?>";
  auto model = Model(text);
  TPHPSource &source = *model;
  const QString &masked = source.MaskedText();
  // Only an upper bound, since the masked text may be shorter than the document. What it does
  // contain has to stand at its document offset, which the loop checks.
  QVERIFY(masked.size() <= text.size());
  for (int i = 0; i < masked.size(); ++i)
    QVERIFY2(masked[i] == ' ' || masked[i] == text[i], qPrintable(QString::number(i)));
  QCOMPARE(source.GetGlobalVariableCount(), 3);
  for (int i = 0; i < 3; ++i) {
    // The first occurrence of each of the three variables is compared with the document itself. A
    // block that was copied twice or moved would leave the names right but the positions wrong.
    const TPHPSimpleVariable *v = source.GetGlobalVariable(i)->GetOccurrence(0);
    QCOMPARE(text.mid(v->Position, v->Text.size()), v->Text);
  }
}

void PHPInspectorTest::classInCommentIsNotListed() {
  const QString text = "<?php\n/* class Hidden { } */\n// class Line { }\n$s = 'class Str { }';\nclass Shown { }\n";
  auto model = Model(text);
  TPHPSource &source = *model;
  QCOMPARE(source.GetClassCount(), 1);
  QCOMPARE(source.GetClass(0)->Name, QString("Shown"));
  // The lookup compares case, so "shown" is not found, and -1 means that there is no such class.
  QCOMPARE(source.IndexOfClass("Shown"), 0);
  QCOMPARE(source.IndexOfClass("shown"), -1);
  QCOMPARE(source.IndexOfClass("Hidden"), -1);
}

void PHPInspectorTest::variables() {
  // Superglobals such as $_GET and $GLOBALS are left out, but only as whole names: $_SERVERS is an
  // ordinary variable and stays. $this is listed too, while names in comments and single-quoted
  // strings are not.
  const QString text = "<?php\n$n = $_GET['n'] + $_POST['m'];\n$GLOBALS['x'] = $_SESSION;\n"
                       "echo $n; $n++;\nclass C { function f() { return $this->v; } }\n"
                       "// $commented\n$str = '$inString'; $_SERVERS = 1;\n";
  auto model = Model(text);
  TPHPSource &source = *model;
  QStringList names;
  for (int i = 0; i < source.GetGlobalVariableCount(); ++i)
    names << source.GetGlobalVariable(i)->Name;
  QCOMPARE(names.join(','), QString("_SERVERS,n,str,this"));
  const TPHPVariableList *n = source.GetGlobalVariable(1);
  // The three occurrences are the assignment, the echo and the increment. Each is an object of its
  // own with its position, and its text keeps the "$" that the name of the list lacks.
  QCOMPARE(n->GetCount(), 3);
  QCOMPARE(n->GetOccurrence(0)->Position, int(text.indexOf("$n")));
  QCOMPARE(n->GetOccurrence(2)->Position, int(text.lastIndexOf("$n")));
  QCOMPARE(n->GetOccurrence(1)->Text, QString("$n"));
  QCOMPARE(n->GetOccurrence(1)->Owner, &source);
}

void PHPInspectorTest::functionsAroundClassesHaveDocumentOffsets() {
  const QString text = "<?php\n"
                       "function before($a) { return 1; }\n"
                       "class A { function inA() { } }\n"
                       "function between() { }\n"
                       "class B { function inB() { } }\n"
                       "function after(&$z) { }\n"
                       "/* function commented() { } */\n";
  auto model = Model(text);
  TPHPSource &source = *model;
  // Methods of the classes must not appear among the functions of the document, and the commented
  // function not at all. The list is sorted by name, which here differs from source order.
  QCOMPARE(Names(source.Methods), (QStringList{"after", "before", "between"}));
  for (const auto &f : source.Methods) {
    // Taking the classes out of the search must not move what follows them. The functions between
    // and after stand behind one and two classes, so an offset lost there shows up in these
    // comparisons.
    QCOMPARE(f->Position, int(text.indexOf("function " + f->Name)));
    QCOMPARE(f->BodyStart, int(text.indexOf('{', f->Position)));
    QCOMPARE(text.mid(f->BodyStart, f->BodyEnd - f->BodyStart), f->Body);
    QCOMPARE(f->Owner, &source);
  }
  QCOMPARE(source.GetFunction(1)->GetParameter(0)->Name, QString("$a"));
  QCOMPARE(source.GetClass(0)->GetMethod(0)->Name, QString("inA"));
  QCOMPARE(source.GetClass(1)->GetMethod(0)->Position, int(text.indexOf("function inB")));
}

void PHPInspectorTest::interfaces() {
  const QString text = "<?php\n"
                       "interface Plain { }\n"
                       "interface Shape extends Base, Other {\n"
                       "  const SIDES = 0;\n"
                       "  public function zArea($unit);\n"
                       "  function &aName();\n"
                       "}\n";
  auto model = Model(text);
  TPHPSource &source = *model;
  QCOMPARE(source.GetInterfaceCount(), 2);
  const TPHPInterface *plain = source.GetInterface(0);
  // An interface without an extends clause has an empty Extends; a list of several keeps its
  // source form, comma and blank included.
  QCOMPARE(plain->Name, QString("Plain"));
  QCOMPARE(plain->Extends, QString());
  const TPHPInterface *shape = source.GetInterface(1);
  QCOMPARE(shape->Name, QString("Shape"));
  QCOMPARE(shape->Extends, QString("Base, Other"));
  QCOMPARE(shape->Position, int(text.indexOf("interface Shape")));
  // The interface's text is its source text, so members keep document offsets.
  QCOMPARE(shape->Text, text.mid(shape->Position, text.indexOf("}\n", shape->Position) + 1 - shape->Position));
  QCOMPARE(shape->GetConstantCount(), 1);
  QCOMPARE(shape->GetConstant(0)->Value, QString("0"));
  QCOMPARE(shape->GetMethodCount(), 2);
  // The methods of an interface stay in source order, so zArea precedes aName. In a class the
  // order can differ from the source: lastAbstractMethodHasNoBody expects area first although it
  // is written last.
  const TPHPInterfaceMethod *area = shape->GetMethod(0);
  QCOMPARE(area->Name, QString("zArea"));
  QCOMPARE(area->Position, int(text.indexOf("public function zArea")));
  // A method that ends with a semicolon has no body, and both offsets are -1. Code that cuts out
  // the body has to test for this first.
  QCOMPARE(area->BodyStart, -1);
  QCOMPARE(area->BodyEnd, -1);
  QCOMPARE(DescribeParameters(*area), QString("$unit|||"));
  QVERIFY(shape->GetMethod(1)->ReturnsReference);
  QCOMPARE(shape->GetMethod(1)->Visibility, 0);
  QCOMPARE(source.GetClassCount(), 0);
  // An interface method is never found by position: the interface itself is.
  QCOMPARE(source.EntityAt(area->Position + 3), static_cast<TPHPEntity *>(source.GetInterface(1)));
}

// Each row is one kind of ordinary PHP that the model once read wrongly.
void PHPInspectorTest::declarationsFoundInCodeOnly_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("expected");  // see Declarations()
  // Each row puts a brace where it must not count: in a string, in a comment at the end of a line
  // and in a comment before a method. One brace counted wrongly would end the class early or
  // never, and last would be missing.
  QTest::newRow("braces in strings and comments") << "class Parser {\n"
                                                    "  public function open($s) { return strpos($s, '{'); }\n"
                                                    "  public function close($s) { return \"}\" . $s; } // }\n"
                                                    "  /* { */ public function last() { }\n"
                                                    "}\n"
                                                  << "class Parser: close,last,open";
  // The tags inside the array strings neither end the block nor open one. The expected order is by
  // name, so After precedes Tags although it is written second.
  QTest::newRow("close tag in a string") << "class Tags {\n"
                                            "  private $map = ['<?php echo \"<?\"; ?>', '<%'];\n"
                                            "  public function first() { }\n"
                                            "}\n"
                                            "class After { public function second() { } }\n"
                                         << "class After: second | class Tags: first";
  // In the second line "function" touches the end of the comment. The stored length of a block
  // comment reaches one character too far, onto that "f", so a test with the raw length would take
  // the declaration for commented out.
  QTest::newRow("function right after its doc comment") << "/**\n * Helps.\n */\nfunction helper() { }\n"
                                                           "/* plain */function other() { }\n"
                                                        << "functions: helper,other";
  QTest::newRow("trait shown as a class") << "trait Greets {\n  public function hello() { }\n}\n"
                                          << "class Greets: hello";
  QTest::newRow("interface with a brace in its doc comment")
      << "interface Store {\n"
         "  /** See {@link Store::put()}. */\n"
         "  public function get($key);\n"
         "}\n"
         "function after() { }\n"
      << "interface Store: get | functions: after";
  // Here "class" appears as a variable, a property, a class name constant and the tail of a longer
  // name, and each time an identifier or a brace follows somewhere. None of them may be taken for
  // a declaration.
  QTest::newRow("the word class in code") << "function check($class, $items) {\n"
                                             "  if ($class instanceof Reference) { return $items->class; }\n"
                                             "  foreach ($items->class as $class) { }\n"
                                             "  return [Foo::class, $pg_class];\n"
                                             "}\n"
                                          << "functions: check";
  // The nowdoc holds a script function and a class, the heredoc an apostrophe and braces. If their
  // text were read as code, toggle and Fake would be listed, and the apostrophe could hide
  // later().
  QTest::newRow("heredoc and nowdoc text") << "class Page {\n"
                                              "  public function script() {\n"
                                              "    return <<<'EOHTML'\n"
                                              "<script>function toggle(id) { show(id); }</script>\n"
                                              "class Fake { }\n"
                                              "EOHTML;\n"
                                              "  }\n"
                                              "  public function text() {\n"
                                              "    return <<<TXT\n"
                                              "It's {$this->name} here\n"
                                              "  TXT;\n"
                                              "  }\n"
                                              "  public function later() { }\n"
                                              "}\n"
                                           << "class Page: later,script,text";
  // Anonymous classes, enums and closures are not listed, and their methods must not slip into the
  // enclosing class or among the functions: inner, alsoInner and label are all absent, while make
  // and real remain.
  QTest::newRow("anonymous classes") << "class Factory {\n"
                                        "  public function make() {\n"
                                        "    return new class { public function inner() { } };\n"
                                        "  }\n"
                                        "}\n"
                                        "$x = new class extends Base { public function alsoInner() { } };\n"
                                        "enum Suit: string { case A = 'a'; public function label() { } }\n"
                                        "function real() { $f = function () { }; }\n"
                                     << "class Factory: make | functions: real";
  // Declarations need not stand at the top level. The function inside the if and the class inside
  // the function are both found, and m belongs to Late, not to the functions.
  QTest::newRow("conditional function with a nested class")
      << "if (!function_exists('helper')) {\n"
         "  function helper() { if (true) { class Late { public function m() { } } } }\n"
         "}\n"
      << "class Late: m | functions: helper";
}

namespace {

// "class Name: methods" per class, then interfaces, then "functions: names"; names sorted.
QString Declarations(const TPHPSource &source) {
  QStringList out;
  // Takes the common base class, so the same lambda serves classes, interfaces and the source
  // itself, whose Methods are the functions of the document. The names are sorted here by plain
  // string order, independent of the locale and of the order in the model.
  auto members = [](const TPHPCustomClass &c) {
    QStringList names;
    for (const auto &m : c.Methods)
      names << m->Name;
    names.sort();
    return names.join(',');
  };
  for (const auto &c : source.Classes)
    out << "class " + c->Name + ": " + members(*c);
  for (const auto &i : source.Interfaces)
    out << "interface " + i->Name + ": " + members(*i);
  // Without functions the section is left out entirely, so a row expecting none simply doesn't
  // mention them.
  if (!source.Methods.isEmpty())
    out << "functions: " + members(source);
  return out.join(" | ");
}

}  // namespace

void PHPInspectorTest::declarationsFoundInCodeOnly() {
  QFETCH(QString, text);
  QFETCH(QString, expected);
  auto model = Model("<?php\n" + text);
  QCOMPARE(Declarations(*model), expected);
  // Whatever was found keeps its document offsets.
  const QString full = "<?php\n" + text;
  // Text is header plus body, so the difference of the sizes is the length of the header. Only
  // that part is compared with the document, because the blanks between header and body are
  // missing from Text. The text of a class is an exact copy and is compared whole below.
  for (const auto &f : model->Methods)
    QCOMPARE(full.mid(f->Position, f->Text.size() - f->Body.size()), f->Header);
  for (const auto &c : model->Classes)
    QCOMPARE(full.mid(c->Position, c->Text.size()), c->Text);
}

void PHPInspectorTest::lastAbstractMethodHasNoBody() {
  const QString text = "<?php\nabstract class Shape {\n"
                       "  public function name() { return 'shape'; }\n"
                       "  abstract protected function area(): float;\n"
                       "}\n";
  auto model = Model(text);
  QCOMPARE(Declarations(*model), QString("class Shape: area,name"));
  const TPHPClass *shape = model->GetClass(0);
  const auto *area = static_cast<const TPHPClassMethod *>(shape->GetMethod(0));
  QCOMPARE(area->Name, QString("area"));
  QVERIFY(area->IsAbstract);
  QCOMPARE(area->Visibility, 2);
  // There is no block after this method to take, unlike in methodWithoutBodyTakesNextBlock, so
  // body and offsets stay unset. The return type after the parenthesis must not disturb this.
  QCOMPARE(area->BodyStart, -1);
  QCOMPARE(area->BodyEnd, -1);
  QCOMPARE(area->Body, QString());
  QCOMPARE(area->Position, int(text.indexOf("abstract protected")));
  // Found by position: the class itself, not a method without a body.
  QCOMPARE(model->EntityAt(area->Position + 2), static_cast<TPHPEntity *>(model->GetClass(0)));
}

// A pure PHP file has no "?>" in code at all: one inside a string must not end it.
void PHPInspectorTest::closeTagInStringOfPureFileKeepsTheRest() {
  const QString text = "<?php\n$tags = ['<?php echo \"<?\"; ?>'];\nfunction later($b) { return $b; }\n";
  auto model = Model(text);
  // Nothing is masked at all: the block starts at offset 0 with its tag and runs to the end, and
  // the tags inside the string stay as they are.
  QCOMPARE(model->MaskedText(), text);
  QCOMPARE(Declarations(*model), QString("functions: later"));
}

void PHPInspectorTest::entityAt_data() {
  QTest::addColumn<QString>("marker");
  QTest::addColumn<int>("offset");
  QTest::addColumn<QString>("expected");
  // The innermost entity wins: this position lies in the class, too, but the method is expected.
  // The row with the comment in the class shows the other case, where no member covers the
  // position and the class itself is returned.
  QTest::newRow("method body") << "return $this" << 0 << "method:get";
  QTest::newRow("method header") << "public function get" << 2 << "method:get";
  QTest::newRow("property") << "private $items" << 3 << "variable:items";
  QTest::newRow("class constant") << "const MAX" << 1 << "constant:MAX";
  QTest::newRow("class outside members") << "// members" << 0 << "class:Cart";
  QTest::newRow("include") << "require_once" << 5 << "include:require_once";
  QTest::newRow("function body") << "return 42" << 0 << "function:helper";
  QTest::newRow("define") << "define(" << 2 << "define:LIMIT";
  QTest::newRow("plain code") << "echo" << 0 << "none";
  // With an empty marker the offset is the position itself. Positions beyond the end or before the
  // start have to give no entity instead of reading outside the text.
  QTest::newRow("beyond the text") << "" << 100000 << "none";
  QTest::newRow("before the text") << "" << -1 << "none";
}

void PHPInspectorTest::entityAt() {
  QFETCH(QString, marker);
  QFETCH(int, offset);
  QFETCH(QString, expected);
  const QString text = "<?php\n"
                       "require_once('lib.php');\n"
                       "define('LIMIT', 3);\n"
                       "function helper() { return 42; }\n"
                       "class Cart {\n"
                       "  // members\n"
                       "  const MAX = 9;\n"
                       "  private $items = array();\n"
                       "  public function get() { return $this->items; }\n"
                       "}\n"
                       "echo helper();\n";
  auto model = Model(text);
  TPHPSource &source = *model;
  const int position = marker.isEmpty() ? offset : int(text.indexOf(marker)) + offset;
  TPHPEntity *e = source.EntityAt(position);
  QString got = "none";
  // The order of these casts matters: TPHPClassMethod derives from TPHPMethod, so testing the base
  // first would report a method as a function. A dynamic_cast of a null pointer gives null, so a
  // missing entity falls through all of them and the result stays "none".
  if (auto *c = dynamic_cast<TPHPClass *>(e))
    got = "class:" + c->Name;
  else if (auto *m = dynamic_cast<TPHPClassMethod *>(e))
    got = "method:" + m->Name;
  else if (auto *f = dynamic_cast<TPHPMethod *>(e))
    got = "function:" + f->Name;
  else if (auto *v = dynamic_cast<TPHPVariable *>(e))
    got = "variable:" + v->Name;
  else if (auto *k = dynamic_cast<TPHPClassConstant *>(e))
    got = "constant:" + k->Name;
  else if (auto *d = dynamic_cast<TPHPDefineConstant *>(e))
    got = "define:" + d->Name;
  else if (auto *i = dynamic_cast<TPHPIncludeFile *>(e))
    got = "include:" + i->Keyword;
  else if (e)
    got = "other";
  QCOMPARE(got, expected);
}

// Sorted naturally (digits by value) and by the pinned German collation, which puts "B" between
// "a" and "c" where a byte order would put it first.
void PHPInspectorTest::listsSortNaturally() {
  const QString text = "<?php\nfunction item10() {}\nfunction c() {}\nfunction item9() {}\nfunction B() {}\n"
                       "function item100() {}\nfunction a() {}\n$v10 = $v9 = $V1 = $v100 = 0;\n?>";
  auto model = Model(text);
  TPHPSource &source = *model;
  // Compared as text, item10 and item100 would come before item9, because "1" is smaller than "9".
  QCOMPARE(Names(source.Methods), (QStringList{"a", "B", "c", "item9", "item10", "item100"}));
  QStringList variables;
  for (int i = 0; i < source.GetGlobalVariableCount(); ++i)
    variables << source.GetGlobalVariable(i)->Name;
  QCOMPARE(variables, (QStringList{"V1", "v9", "v10", "v100"}));
  QVERIFY(PhpNaturalCompare("a2", "a10") < 0);
  QVERIFY(PhpNaturalCompare("a10", "a100") < 0);
  // Names that differ only in case have an order but are not equal, so they can't be taken for the
  // same name.
  QVERIFY(PhpNaturalCompare("A1", "a1") != 0);
  QVERIFY(PhpNaturalCompare("x99999999999", "x100") > 0);  // too large for 32 bits: compared as text
  // The digits 12 become C, their value in hexadecimal, padded with zeros and set between line
  // breaks. Padded like this, numbers compare by value even as text: 9 comes before A, which is
  // 10.
  QCOMPARE(PhpNaturalSortKey("ab12"), QString("ab\r\n000000000000C\r\n"));
}

// A class body of 200 KB with braces nested hundreds deep: a JIT-only matcher reports no block
// and the class vanishes.
void PHPInspectorTest::largeDeeplyNestedClass() {
  QString body;
  for (int m = 0; m < 40; ++m) {
    // Each method holds 300 nested blocks around 4000 letters, about 7000 characters; 40 of them
    // give some 280,000. Together with the method and the class the braces are 302 deep.
    body += QStringLiteral("  public function m%1($a) {\n").arg(m);
    for (int d = 0; d < 300; ++d)
      body += "if ($a) {";
    body += QString(4000, 'x');
    for (int d = 0; d < 300; ++d)
      body += "}";
    body += "\n  }\n";
  }
  const QString text = "<?php\nclass Big {\n" + body + "}\nfunction after() { }\n";
  QVERIFY(text.size() > 200000);
  auto model = Model(text);
  TPHPSource &source = *model;
  QCOMPARE(source.GetClassCount(), 1);
  const TPHPClass *big = source.GetClass(0);
  QCOMPARE(big->Name, QString("Big"));
  QCOMPARE(big->GetMethodCount(), 40);
  // Holds only with numbers ordered by value: in plain text order m9 would be at index 39 and m7,
  // used below, at 37.
  QCOMPARE(big->GetMethod(39)->Name, QString("m39"));
  QCOMPARE(Names(source.Methods), QStringList{"after"});
  // The first run of letters after the header of m7 lies inside all 300 of its blocks, so the
  // lookup has to find the method from its deepest point.
  const int deep = int(text.indexOf("xxxx", text.indexOf("function m7")));
  QCOMPARE(source.EntityAt(deep), static_cast<TPHPEntity *>(big->GetMethod(7)));
}

void PHPInspectorTest::entitiesOutliveReparse() {
  auto model = Model("<?php function keep($a) { } class K { public function m() { } } ?>");
  TPHPSource &source = *model;
  // Copies of the shared pointers keep the entities alive when SetText() drops them from its
  // lists. The parameters and methods they own stay readable as well, as the comparisons after the
  // reparse show.
  std::shared_ptr<TPHPMethod> function = source.Methods.at(0);
  std::shared_ptr<TPHPClass> cls = source.Classes.at(0);
  source.SetText("<?php ?>");
  QCOMPARE(source.GetMethodCount(), 0);
  QCOMPARE(function->Name, QString("keep"));
  QCOMPARE(function->GetParameter(0)->Name, QString("$a"));
  QCOMPARE(cls->GetMethod(0)->Name, QString("m"));
}

void PHPInspectorTest::setTextWithSameTextKeepsEntities() {
  const QString text = "<?php function f() { } ?>";
  auto model = Model(text);
  TPHPSource &source = *model;
  // A plain pointer, which keeps nothing alive. It may be compared after the first SetText()
  // because an equal text leaves the entities in place; after the changed text it is not used
  // again, since the entity may be gone.
  const TPHPMethod *before = source.GetMethod(0);
  source.SetText(QString(text));
  QCOMPARE(source.GetMethod(0), before);
  source.SetText(text + " ");
  QCOMPARE(source.GetMethodCount(), 1);
}

// Every thread has a model of its own; the compiled patterns are shared.
void PHPInspectorTest::modelsInSeveralThreads() {
  QString text = "<?php\n";
  for (int i = 0; i < 200; ++i)
    text += QStringLiteral("class C%1 { private $p%1 = '%1'; public function m%1($a) { return $a; } }\n"
                           "function f%1() { /* c */ return $v%1; }\n")
                .arg(i);
  text += "?>";
  // Built in this thread before the others start and then only read. The text ends with "?>", so
  // the constructor gives the same result whether or not a close tag is required.
  const TPHPSource reference(text);
  // One int per thread, so no two threads write to the same object. A vector of bool would pack
  // the results into shared bytes, and writing them in parallel would be a data race.
  std::vector<int> ok(6, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < 6; ++t)
    threads.emplace_back([&, t] {
      for (int round = 0; round < 3; ++round) {
        TPHPSource mine(text);
        // Adds 1 for a round in which all comparisons hold and 0 otherwise, so a thread without an
        // error ends at 3. The threads only count; the checks are made afterwards in the test's
        // own thread.
        ok[t] += mine.GetClassCount() == reference.GetClassCount() &&
                 mine.GetMethodCount() == reference.GetMethodCount() &&
                 mine.GetGlobalVariableCount() == reference.GetGlobalVariableCount() &&
                 mine.GetClass(7)->Name == reference.GetClass(7)->Name;
      }
    });
  // All threads are joined before the first check. A failing QCOMPARE returns from the function at
  // once, and destroying a thread that is still joinable would end the whole program.
  for (auto &th : threads)
    th.join();
  QCOMPARE(reference.GetClassCount(), 200);
  QCOMPARE(reference.GetMethodCount(), 200);
  for (int n : ok)
    QCOMPARE(n, 3);
}

// Supplies a main() with a core application and no user interface, so the tests run without a
// display. The moc file is included below it because the class with Q_OBJECT is defined in this
// source file and not in a header.
QTEST_GUILESS_MAIN(PHPInspectorTest)
#include "uPHPInspector_test.moc"
