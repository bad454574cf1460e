// Tests of TStringDivider, the splitter at one- and many-character delimiters.
#include "services/csExplode.h"

#include <QRandomGenerator>
#include <QtTest>

// Explode cuts a text at a delimiter and puts the parts in the caller's list, keeping empty ones.
// A table covers the borders, a second test reuses one divider with changing delimiters, and a
// third compares thousands of random cases with QString::split.
class StringDividerTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void explode_data();
  void explode();
  void sameDividerAcrossDelimiters();
  void agreesWithPlainSplitting();
};

void StringDividerTest::explode_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("delimiter");
  QTest::addColumn<QStringList>("parts");
  const QString sep = QStringLiteral("$~separator~$");
  QTest::newRow("record ending with separator")
      << "name" + sep + "value" + sep << sep << QStringList{"name", "value", ""};
  QTest::newRow("no delimiter") << "plain text" << sep << QStringList{"plain text"};
  QTest::newRow("empty text, long delimiter") << "" << sep << QStringList{""};
  QTest::newRow("empty text, one character") << "" << "." << QStringList{""};
  QTest::newRow("version numbers") << "1.22.333" << "." << QStringList{"1", "22", "333"};
  QTest::newRow("dot at both ends") << ".a." << "." << QStringList{"", "a", ""};
  QTest::newRow("delimiter at start") << sep + "x" << sep << QStringList{"", "x"};
  QTest::newRow("delimiters side by side") << "a" + sep + sep + "b" << sep << QStringList{"a", "", "b"};
  QTest::newRow("only the delimiter") << sep << sep << QStringList{"", ""};
  QTest::newRow("text shorter than delimiter") << "$~" << sep << QStringList{"$~"};
  // The first a starts a match that fails at the second a. The search must go on from that second
  // a, or the match at position 1 would be lost.
  QTest::newRow("two characters at the end") << "aab" << "ab" << QStringList{"a", ""};
  // A match uses up its characters: the one at 0 takes two of the three, and the rest is too short
  // for another.
  QTest::newRow("overlapping candidates") << "aaa" << "aa" << QStringList{"", "a"};
  QTest::newRow("first and last match, middle differs") << "a$~sepXrator~$b" << sep
                                                        << QStringList{"a$~sepXrator~$b"};
  // U+0178 has the low byte 0x78, the code of x. Comparing only low bytes would wrongly split at
  // that character followed by #.
  QTest::newRow("characters beyond one byte")
      << QStringLiteral("x\u0178#y\u0178x#z") << "x#" << QStringList{QStringLiteral("x\u0178#y\u0178"), "z"};
  QTest::newRow("line break marker")
      << "one$line_break$two" << "$line_break$" << QStringList{"one", "two"};
}

void StringDividerTest::explode() {
  QFETCH(QString, text);
  QFETCH(QString, delimiter);
  QFETCH(QStringList, parts);
  TStringDivider divider;
  // The old entry must vanish, as Explode replaces the list's content and doesn't append.
  QStringList list{QStringLiteral("left over")};
  divider.Explode(text, delimiter, list);
  QCOMPARE(list, parts);
}

// Whatever the divider keeps about one delimiter must not affect the next, also when the length
// drops from two characters to one and rises again.
void StringDividerTest::sameDividerAcrossDelimiters() {
  TStringDivider divider;
  QStringList list;
  divider.Explode(QStringLiteral("a--b::c"), QStringLiteral("--"), list);
  QCOMPARE(list, QStringList({"a", "b::c"}));
  divider.Explode(QStringLiteral("a--b::c"), QStringLiteral("::"), list);
  QCOMPARE(list, QStringList({"a--b", "c"}));
  divider.Explode(QStringLiteral("a--b::c"), QStringLiteral("-"), list);
  QCOMPARE(list, QStringList({"a", "", "b::c"}));
  divider.Explode(QStringLiteral("x::y"), QStringLiteral("::"), list);
  QCOMPARE(list, QStringList({"x", "y"}));
}

// Leftmost, non-overlapping, every part kept: the same as QString::split.
void StringDividerTest::agreesWithPlainSplitting() {
  // The fixed seed produces the same cases in each run, so a failure can be repeated.
  QRandomGenerator random(4711);
  TStringDivider divider;
  // With only four characters, full and partial matches come up often; a larger alphabet would
  // rarely produce a delimiter at all.
  const QString alphabet = QStringLiteral("ab$~");
  for (int round = 0; round < 3000; ++round) {
    QString text, delimiter;
    // Texts have 0 to 23 characters and delimiters 2 to 4, since bounded() excludes its limit.
    // One-character delimiters are covered by the table alone and by the reuse test.
    const int n = int(random.bounded(24)), m = 2 + int(random.bounded(3));
    for (int i = 0; i < n; ++i)
      text += alphabet[int(random.bounded(alphabet.size()))];
    for (int i = 0; i < m; ++i)
      delimiter += alphabet[int(random.bounded(alphabet.size()))];
    QStringList list;
    divider.Explode(text, delimiter, list);
    QCOMPARE(list, text.split(delimiter, Qt::KeepEmptyParts));
  }
}

QTEST_APPLESS_MAIN(StringDividerTest)
#include "StringDivider_test.moc"
