// Tests of the shared lists' shaping routines: cutting key~value lines.
#include "services/uMainLists.h"

#include <QtTest>

// Feeds lists of lines to SplitKeyValueList, which works in place: the first list goes in as whole
// lines and comes out as keys, the second receives the values at the same indexes. The table
// covers the edge cases of the cut, and a separate test covers lists that share their data.
class MainListsTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void splitKeyValueList_data();
  void splitKeyValueList();
  void splitKeyValueListLeavesSharedCopyAlone();
};

void MainListsTest::splitKeyValueList_data() {
  QTest::addColumn<QStringList>("lines");
  QTest::addColumn<QStringList>("keys");
  QTest::addColumn<QStringList>("values");
  QTest::newRow("empty list") << QStringList{} << QStringList{} << QStringList{};
  QTest::newRow("tag and attributes")
      << QStringList{"a~href target name", "img~src alt"} << QStringList{"a", "img"}
      << QStringList{"href target name", "src alt"};
  QTest::newRow("no tilde keeps the line, empty value")
      << QStringList{"br", "hr~"} << QStringList{"br", "hr"} << QStringList{"", ""};
  QTest::newRow("empty line") << QStringList{""} << QStringList{""} << QStringList{""};
  QTest::newRow("cut at the first tilde only")
      << QStringList{"x~a~b~"} << QStringList{"x"} << QStringList{"a~b~"};
  QTest::newRow("tilde first") << QStringList{"~only value"} << QStringList{""} << QStringList{"only value"};
  QTest::newRow("lone tilde") << QStringList{"~"} << QStringList{""} << QStringList{""};
  // The cut must count in QString units, not bytes: the tilde of the first line is at index 5, and
  // the emoji of the second takes two units.
  QTest::newRow("characters beyond one byte")
      << QStringList{QStringLiteral("\u00e4rger~\u00fc \u20ac"), QStringLiteral("\U0001F600~x")}
      << QStringList{QStringLiteral("\u00e4rger"), QStringLiteral("\U0001F600")}
      << QStringList{QStringLiteral("\u00fc \u20ac"), "x"};
}

void MainListsTest::splitKeyValueList() {
  QFETCH(QStringList, lines);
  QFETCH(QStringList, keys);
  QFETCH(QStringList, values);
  QStringList left = lines;
  // Filled beforehand to show that old entries are replaced, not appended to; even an empty input
  // must leave it empty.
  QStringList right{QStringLiteral("left over"), QStringLiteral("from before")};
  SplitKeyValueList(left, right);
  QCOMPARE(left, keys);
  QCOMPARE(right, values);
}

// The lines may share their text with another list (a copy kept by the caller): that copy
// keeps the whole lines.
void MainListsTest::splitKeyValueListLeavesSharedCopyAlone() {
  const QStringList original{QStringLiteral("a~href"), QStringLiteral("b")};
  // Copying a QStringList only shares its data, so a cut that wrote without detaching would
  // shorten the strings of original as well.
  QStringList keys = original;
  QStringList values;
  SplitKeyValueList(keys, values);
  QCOMPARE(original, QStringList({"a~href", "b"}));
  QCOMPARE(keys, QStringList({"a", "b"}));
  QCOMPARE(values, QStringList({"href", ""}));
}

QTEST_APPLESS_MAIN(MainListsTest)
#include "MainLists_test.moc"
