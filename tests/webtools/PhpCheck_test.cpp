// Tests of reading the PHP interpreter's output into check rows, on lines PHP 8.2 really prints.
#include "webtools/uPhpCheck.h"

#include <QtTest>

// Each data row feeds lines of interpreter output to ParsePhpCheckOutput and lists the rows
// expected from them, so a new case needs just a new row.
class PhpCheckTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void rowsOfOutput_data();
  void rowsOfOutput();
};

void PhpCheckTest::rowsOfOutput_data() {
  QTest::addColumn<QStringList>("output");
  QTest::addColumn<QStringList>("rows");  // "line|kind|message"
  // The path holds a blank, yet path and line number are both cut from the message.
  QTest::newRow("parse error") << QStringList{"", "Parse error: syntax error, unexpected token \"{\" in /tmp/a b/x.htm on line 7"}
                               << QStringList{"7|Parse error|syntax error, unexpected token \"{\""};
  QTest::newRow("syntax check adds a closing line") << QStringList{"Parse error: syntax error, unexpected end of file in x.htm on line 3", "Errors parsing x.htm"}
                                                  << QStringList{"3|Parse error|syntax error, unexpected end of file"};
  // The message ends at the last " in " before the path, so the variable's name and the first " in
  // " stay in it.
  QTest::newRow("message holding in") << QStringList{"Warning: Undefined variable $in in /tmp/x.htm on line 2"}
                                      << QStringList{"2|Warning|Undefined variable $in"};
  // Here the line follows the path after a colon. The trace and the closing "thrown in" line,
  // though it names a place, add no second row.
  QTest::newRow("uncaught with trace") << QStringList{"", "Fatal error: Uncaught RuntimeException: boom: in here in /tmp/x.htm:2",
                                                      "Stack trace:", "#0 /tmp/x.htm(3): f()", "#1 {main}",
                                                      "  thrown in /tmp/x.htm on line 2"}
                                       << QStringList{"2|Fatal error|Uncaught RuntimeException: boom: in here"};
  // Tags are removed and the double blank after the colon is trimmed.
  QTest::newRow("html errors") << QStringList{"<br />", "<b>Warning</b>:  Division by zero in <b>/tmp/x.htm</b> on line <b>4</b><br />"}
                               << QStringList{"4|Warning|Division by zero"};
  // An error naming this function gives no row, although its form matches the uncaught error
  // above.
  QTest::newRow("marker dropped") << QStringList{"1", "Fatal error: Uncaught Error: Call to undefined function halvetra_morvanti_raise_error_function() in /tmp/x.htm:9",
                                                 "Stack trace:", "#0 {main}", "  thrown in /tmp/x.htm on line 9"}
                                  << QStringList{};
  // The kind ends at the first colon, so the one after f() stays in the message.
  QTest::newRow("page output and warning") << QStringList{"<p>Hello</p>", "Deprecated: f(): Optional parameter $a declared before required parameter $b in /tmp/x.htm on line 5"}
                                           << QStringList{"5|Deprecated|f(): Optional parameter $a declared before required parameter $b"};
  // Without a numeric line there is no place, and so no row.
  QTest::newRow("no place") << QStringList{"Fatal error: out of memory", "on line x"} << QStringList{};
}

void PhpCheckTest::rowsOfOutput() {
  QFETCH(QStringList, output);
  QFETCH(QStringList, rows);
  QStringList actual;
  for (const TPhpCheckRow &row : ParsePhpCheckOutput(output))
    actual << QStringLiteral("%1|%2|%3").arg(row.Line).arg(row.Kind, row.Message);
  QCOMPARE(actual, rows);
}

// Parsing needs no widgets, so a QCoreApplication is enough and the test runs without a display.
QTEST_GUILESS_MAIN(PhpCheckTest)
#include "PhpCheck_test.moc"
