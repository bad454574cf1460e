// Tests of the comma text of lists.
#include "platform/text/CommaText.h"

#include <QtTest>

// Checks, row by row, that a list joins into one comma-separated text in which only entries that
// need it are quoted. The data method fills the table and Qt Test runs the check once per row.
class CommaTextTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void quotesOnlyWhatNeedsIt_data();
  void quotesOnlyWhatNeedsIt();
};

void CommaTextTest::quotesOnlyWhatNeedsIt_data() {
  QTest::addColumn<QStringList>("entries");
  QTest::addColumn<QString>("expected");
  QTest::newRow("none") << QStringList() << QString();
  QTest::newRow("plain") << QStringList{"/a/b.txt", "c"} << QStringLiteral("/a/b.txt,c");
  QTest::newRow("blank") << QStringList{"/my files/a.txt", "b"} << QStringLiteral("\"/my files/a.txt\",b");
  QTest::newRow("comma") << QStringList{"a,b"} << QStringLiteral("\"a,b\"");
  // Inner quotes are doubled and the entry is wrapped: say "hi" becomes "say ""hi""".
  QTest::newRow("quote doubled") << QStringList{"say \"hi\""} << QStringLiteral("\"say \"\"hi\"\"\"");
  // The tab stays as it is inside the quotes, and x remains bare.
  QTest::newRow("control") << QStringList{"a\tb", "x"} << QStringLiteral("\"a\tb\",x");
  QTest::newRow("umlaut stays bare") << QStringList{"/ä/ö.php"} << QStringLiteral("/ä/ö.php");
  // An empty entry adds nothing before its comma.
  QTest::newRow("empty entry") << QStringList{"", "a"} << QStringLiteral(",a");
}

void CommaTextTest::quotesOnlyWhatNeedsIt() {
  QFETCH(QStringList, entries);
  QFETCH(QString, expected);
  QCOMPARE(CommaText(entries), expected);
}

QTEST_GUILESS_MAIN(CommaTextTest)
#include "CommaText_test.moc"
