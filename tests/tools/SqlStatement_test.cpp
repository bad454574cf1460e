// Tests of the SQL the MySQL window composes: quoted names and re-ordered SELECTs.
#include "tools/SqlStatement.h"

#include <QtTest>

// Checks three text functions row by row, with neither server nor window: one puts a name in
// backquotes, one tells whether a text is exactly one SELECT, and one gives a SELECT a new ORDER
// BY for a column. A slot ending in _data fills a table, and Qt Test runs the slot of the same
// name once for each row. The names and types fetched there must match the declared columns,
// because they are looked up at run time.
class SqlStatementTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void quotesIdentifiers_data();
  void quotesIdentifiers();
  void recognisesSingleSelect_data();
  void recognisesSingleSelect();
  void ordersSelect_data();
  void ordersSelect();
};

void SqlStatementTest::quotesIdentifiers_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("quoted");
  QTest::newRow("plain") << "items" << "`items`";
  QTest::newRow("blank") << "my table" << "`my table`";
  // Inner backquotes are doubled one by one and a single one goes on each end, so the one after a
  // becomes two and the two after b become four.
  QTest::newRow("backquotes doubled") << "a`b``c" << "`a``b````c`";
  QTest::newRow("injection stays a name") << "x`; DROP TABLE t; --" << "`x``; DROP TABLE t; --`";
}

void SqlStatementTest::quotesIdentifiers() {
  QFETCH(QString, name);
  QFETCH(QString, quoted);
  QCOMPARE(QuoteSqlIdentifier(name), quoted);
}

void SqlStatementTest::recognisesSingleSelect_data() {
  QTest::addColumn<QString>("statement");
  QTest::addColumn<bool>("single");
  QTest::newRow("plain") << "SELECT * FROM t" << true;
  QTest::newRow("lower case, trailing semicolons") << "select 1;; ;" << true;
  QTest::newRow("after blanks and comments") << "  /* c */ -- x\n# y\n\tSELECT 1" << true;
  QTest::newRow("semicolon in a string") << "SELECT ';' AS x" << true;
  QTest::newRow("semicolon in a name and a comment") << "SELECT `a;b` /* ; */ FROM t" << true;
  QTest::newRow("insert select") << "INSERT INTO t SELECT * FROM u" << false;
  QTest::newRow("second statement") << "SELECT 1; DELETE FROM t" << false;
  QTest::newRow("show") << "SHOW TABLES" << false;
  QTest::newRow("word that starts like select") << "SELECTED" << false;
  QTest::newRow("empty") << "" << false;
  QTest::newRow("dashes without blank are no comment") << "SELECT 1--1" << true;
}

void SqlStatementTest::recognisesSingleSelect() {
  QFETCH(QString, statement);
  QFETCH(bool, single);
  QCOMPARE(IsSingleSelect(statement), single);
}

void SqlStatementTest::ordersSelect_data() {
  QTest::addColumn<QString>("statement");
  QTest::addColumn<QString>("column");
  QTest::addColumn<QString>("ordered");
  QTest::newRow("no order clause") << "SELECT * FROM t;" << "name" << "SELECT * FROM t ORDER BY `name` ASC;";
  QTest::newRow("ascending turns") << "SELECT * FROM t ORDER BY `name` ASC;" << "name"
                                   << "SELECT * FROM t ORDER BY `name` DESC;";
  QTest::newRow("descending turns") << "SELECT * FROM t order by name desc" << "name"
                                    << "SELECT * FROM t ORDER BY `name` ASC;";
  // The old clause's direction decides the new one even when it sorts by other columns: a, b
  // without a direction means ascending, so c comes out descending and both old columns go.
  QTest::newRow("no direction counts as ascending") << "SELECT * FROM t ORDER BY a, b" << "c"
                                                    << "SELECT * FROM t ORDER BY `c` DESC;";
  QTest::newRow("literal semicolon kept") << "SELECT ';' AS x;" << "x" << "SELECT ';' AS x ORDER BY `x` ASC;";
  QTest::newRow("limit stays behind") << "SELECT * FROM t LIMIT 5;" << "id"
                                      << "SELECT * FROM t ORDER BY `id` ASC LIMIT 5;";
  // MySQL wants LIMIT behind ORDER BY, so the clause is exchanged in front of it. The closing
  // semicolon is added even where the input had none.
  QTest::newRow("limit after order") << "SELECT * FROM t ORDER BY id LIMIT 2, 5" << "id"
                                     << "SELECT * FROM t ORDER BY `id` DESC LIMIT 2, 5;";
  QTest::newRow("order in a subquery is not the statement's")
      << "SELECT * FROM (SELECT * FROM t ORDER BY a LIMIT 3) AS s" << "a"
      << "SELECT * FROM (SELECT * FROM t ORDER BY a LIMIT 3) AS s ORDER BY `a` ASC;";
  QTest::newRow("order in a string or comment") << "SELECT 'order by x' AS o /* ORDER BY y */ FROM t" << "o"
                                                << "SELECT 'order by x' AS o /* ORDER BY y */ FROM t ORDER BY `o` ASC;";
  // The line comment and its line break are dropped from the result, while the block comment in
  // the row above is kept.
  QTest::newRow("trailing line comment does not swallow the clause") << "SELECT * FROM t -- all\n" << "id"
                                                                      << "SELECT * FROM t ORDER BY `id` ASC;";
  QTest::newRow("column with a backquote") << "SELECT 1 AS `a``b`" << "a`b" << "SELECT 1 AS `a``b` ORDER BY `a``b` ASC;";
}

void SqlStatementTest::ordersSelect() {
  QFETCH(QString, statement);
  QFETCH(QString, column);
  QFETCH(QString, ordered);
  QCOMPARE(OrderedSelect(statement, column), ordered);
}

// The functions handle strings alone, so the generated main creates no application object.
QTEST_APPLESS_MAIN(SqlStatementTest)
#include "SqlStatement_test.moc"
