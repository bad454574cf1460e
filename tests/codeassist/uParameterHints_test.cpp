// The parameter hint's lookup: the call around the caret, the bold parameter and the hint's lines.
#include "codeassist/uParameterHints.h"

#include <QtTest>

namespace {

// Markup that ends a coloured, bold stretch. The list entries and the expected hint lines below
// both append it, so the two must change together.
const QString After = QStringLiteral("\\style{-B}\\color{clWindowText}");

// Builds the expected title line of a hint. The closing quote comes before the reset markup here,
// while in the expected file lines it comes after it. The items are compared as exact strings, so
// this order matters.
QString NameLine(const QString &color, const QString &name) {
  return "\"\\color{" + color + "}\\style{+B}" + name + ":\"" + After;
}

// Inside single quotes, as the highlighter would mark a PHP string.
bool InQuotes(const QString &line, int column) {
  // Columns are 1-based, so column - 1 characters lie before the column, and an odd number of
  // quotes among them means inside. In "f('x,y', " the comma at column 5 has one quote before it
  // and is text. The comma at column 8 has two and separates parameters.
  return line.left(column - 1).count(u'\'') % 2 == 1;
}

// Stands for the result of a finished include scan, with one function and one class method. The
// folder name contains brackets of its own, so the path can't be taken as the text up to the first
// closing bracket.
TIncludeCompletionLists Includes() {
  TIncludeCompletionLists lists;
  lists.FunctionItems << "\\style{+B}\\color{clMaroon}libFn" + After +
                             " a, [b] \\color{clGray}\\style{+B}(/w/x (old)/lib.php)" + After;
  lists.FunctionNames << TIncludeFunctionName{QStringLiteral("libFn"), 7, QStringLiteral("/w/x (old)/lib.php")};
  // The visibility behind \column{} belongs to the completion list only. The expected hint for
  // this method has just "sql," and "args".
  lists.ClassEntries << TIncludeClassEntry{
      QStringLiteral("Database"),
      TPhpClassEntry{QStringLiteral("query"),
                     "\\style{+B}\\color{clRed}query" + After + " sql, args\\column{}Public \\color{clGray}(/w/db.php)",
                     QStringLiteral("query()"), 2, 40, QStringLiteral("/w/db.php")}};
  return lists;
}

} // namespace

// Each case fills a TParameterHintInput by hand and passes it to FindParameterHint, so no editor
// or real scan is needed. The first table expects a hit with exact lines, the second expects
// nothing.
class ParameterHintsTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void identifierCharacters() {
    for (QChar c : std::initializer_list<QChar>{u'#', u'$', u'_', u'a', u'Z', u'7', QChar(0xC0), QChar(0xFF)})
      QVERIFY2(IsHintIdentifierChar(c), qPrintable(QString(c)));
    // These probe the edges of the accepted Latin-1 letters. 0xBF and 0x100 lie just outside 0xC0
    // to 0xFF, while 0xD7 and 0xF7 are the multiplication and division signs inside that range.
    for (QChar c : std::initializer_list<QChar>{u' ', u'-', u'(', QChar(0xD7), QChar(0xF7), QChar(0xBF), QChar(0x100)})
      QVERIFY2(!IsHintIdentifierChar(c), qPrintable(QString(c)));
  }

  void findsTheCallAndItsParameter_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("document");
    QTest::addColumn<int>("mode"); // 0 PHP, 1 JavaScript in HTML, 2 the JavaScript highlighter
    QTest::addColumn<int>("paramIndex");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<int>("scans"); // include scans the lookup started
    // The parameter with a default value is expected as "[b]", without its value. Each parameter
    // but the last keeps its comma.
    const QString fn = "<?php function f($a, $b = 1, $c) {}\n";
    const QStringList fItems{NameLine("clMaroon", "f"), "\"a,\",\"[b],\",\"c\""};
    QTest::newRow("third parameter after two commas") << "f(1, 2, " << fn << 0 << 2 << fItems << 0;
    QTest::newRow("comma in a string ignored") << "f('x,y', " << fn << 0 << 1 << fItems << 0;
    // The comma between 1 and 2 belongs to the closed call of g. Only the one behind it counts for
    // f, which gives index 1.
    QTest::newRow("nested complete call skipped") << "f(g(1, 2), " << fn << 0 << 1 << fItems << 0;
    QTest::newRow("blank before the bracket") << "$v = f (" << fn << 0 << 0 << fItems << 0;
    QTest::newRow("method of the document")
        << "$o->m(" << "<?php class K { function m($x) {} }" << 0 << 0
        << QStringList{NameLine("clRed", "m"), "\"x\""} << 0;
    // The document declares a strlen too, but the reference entry wins, as "string str" instead of
    // "own" shows. The call is matched without regard to case and shown in the reference's
    // spelling.
    QTest::newRow("reference function first")
        << "STRLEN(" << "<?php function strlen($own) {}" << 0 << 0
        << QStringList{NameLine("clRed", "strlen"), "\"string str\""} << 0;
    QTest::newRow("include function with its file")
        << "libfn(1, " << "<?php" << 0 << 1
        << QStringList{NameLine("clMaroon", "libFn"), "\"a,\",\"[b]\"",
                       "\"\\color{clGray}\\style{+B}/w/x (old)/lib.php" + After + "\""} << 1;
    // The class comes from the assignment in the document, which links $db to Database.
    QTest::newRow("method of an include class")
        << "$db->query(" << "<?php $db = new Database();" << 0 << 0
        << QStringList{NameLine("clRed", "Database->query"), "\"sql,\",\"args\"",
                       "\"\\color{clGray}\\style{+B}/w/db.php" + After + "\""} << 1;
    // The object "w" is unknown, so the method name alone decides, and both entries ending in open
    // are listed. The index stays 1 although document.open takes a single parameter.
    QTest::newRow("JavaScript: every object with the method")
        << "w.open(a, " << QString() << 1 << 1
        << QStringList{NameLine("clRed", "document.open"), "\"mime\"", NameLine("clRed", "window.open"),
                       "\"url,\",\"name\""} << 0;
  }
  void findsTheCallAndItsParameter() {
    QFETCH(QString, line);
    QFETCH(QString, document);
    QFETCH(int, mode);
    QFETCH(int, paramIndex);
    QFETCH(QStringList, items);
    QFETCH(int, scans);
    const TIncludeCompletionLists includes = Includes();
    int started = 0;
    TParameterHintInput in;
    in.Line = line;
    // One past the last character, so the caret stands at the end of the line.
    in.CaretX = int(line.size()) + 1;
    in.IsPhpStringAt = [&line](int column) { return InQuotes(line, column); };
    in.JavaScriptAtCaret = mode == 1;
    in.JavaScriptHighlighter = mode == 2;
    in.DocumentText = document;
    in.PhpFunctionNames = QStringList{"strlen"};
    in.PhpFunctionItems = QStringList{"\\style{+B}strlen\\style{-B} string str"};
    in.JavascriptNames = QStringList{"document.open", "Math.max", "window.open"};
    in.JavascriptDisplays =
        QStringList{"\\style{+B}open\\style{-B} mime", "\\style{+B}max\\style{-B} a", "\\style{+B}open\\style{-B} url, name"};
    // Only counts the requests. The lists are already filled, so the same lookup can find an
    // include entry right after asking for the scan.
    in.StartIncludeScan = [&started] { ++started; };
    in.Includes = &includes;
    const TParameterHint hint = FindParameterHint(in);
    QVERIFY(hint.Found);
    QCOMPARE(hint.ParamIndex, paramIndex);
    QCOMPARE(hint.Items, items);
    QCOMPARE(started, scans);
  }

  void findsNothing_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("caretX");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("completeForIncludes");
    QTest::newRow("the JavaScript highlighter itself") << "open(" << 6 << 2 << true;
    QTest::newRow("unknown function") << "nothing(" << 9 << 0 << true;
    // Column 2 lies between the name and the bracket, so the caret isn't yet inside the call.
    QTest::newRow("caret before the bracket") << "f(" << 2 << 0 << true;
    QTest::newRow("bracket at the line start") << "(1, " << 5 << 0 << true;
    QTest::newRow("include function with include completion off") << "libFn(" << 7 << 0 << false;
  }
  void findsNothing() {
    QFETCH(QString, line);
    QFETCH(int, caretX);
    QFETCH(int, mode);
    QFETCH(bool, completeForIncludes);
    const TIncludeCompletionLists includes = Includes();
    TParameterHintInput in;
    in.Line = line;
    in.CaretX = caretX;
    in.JavaScriptHighlighter = mode == 2;
    // Both f and open are declared here, so the rows using them fail because of the caret or the
    // highlighter, not because the name is unknown.
    in.DocumentText = QStringLiteral("<?php function f($a) {} function open($x) {}");
    in.JavascriptNames = QStringList{"window.open"};
    in.JavascriptDisplays = QStringList{"\\style{+B}open\\style{-B} url"};
    in.CompleteForIncludes = completeForIncludes;
    in.Includes = &includes;
    QVERIFY(!FindParameterHint(in).Found);
  }
};

// The lookup works on plain strings, so a core application without windows is enough.
QTEST_GUILESS_MAIN(ParameterHintsTest)
#include "uParameterHints_test.moc"
