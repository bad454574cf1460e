// The tag scans: partners by whole name and depth, PHP brackets masked, where a tag ends.
#include "documents/TagPairs.h"

#include <QStringList>
#include <QtTest>

// Checks the scans that find the tag before a caret, its partner and its closing bracket, working
// on lines fetched through a callback. The partner test chains them: the tag found before the
// caret supplies the name, kind and position for the partner search. A default TTextPos means
// nothing was found. Registering the type lets test data columns hold it.
Q_DECLARE_METATYPE(TTextPos)

class TagPairsTest : public QObject {
  Q_OBJECT

  static TLineSource Source(const QStringList &lines) {
    // Captures the list by value, so the source stays valid after a temporary list passed in is
    // gone.
    return [lines](int i) { return lines.at(i); };
  }

private Q_SLOTS:
  void partnerCountsWholeNamesByDepth_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("caretLine");  // the caret line, cut at the caret
    QTest::addColumn<int>("caretIndex");
    QTest::addColumn<TTextPos>("partner");
    QTest::newRow("nested equal tags") << QStringList{"<div><div>x</div>", "</div>"} << 0 << 4 << TTextPos{1, 2};
    QTest::newRow("end tag backwards") << QStringList{"<div><div>x</div>", "</div>"} << 1 << 5 << TTextPos{0, 1};
    QTest::newRow("b never pairs with body") << QStringList{"<b><body>x</body></b>"} << 0 << 2 << TTextPos{0, 19};
    QTest::newRow("b never pairs with br") << QStringList{"<b>a<br>c</br>"} << 0 << 2 << TTextPos{};
    QTest::newRow("name at the line end") << QStringList{"<div", " class=\"a\">x</div>"} << 0 << 4 << TTextPos{1, 14};
    QTest::newRow("no partner") << QStringList{"<div>text"} << 0 << 4 << TTextPos{};
  }
  void partnerCountsWholeNamesByDepth() {
    QFETCH(QStringList, lines);
    QFETCH(int, caretLine);
    QFETCH(int, caretIndex);
    QFETCH(TTextPos, partner);
    TTagBeforePoint tag;
    // The caret line is handed over already cut, so text behind the caret cannot count as the tag
    // before it.
    QVERIFY(FindTagBeforePoint(Source(lines), caretLine, lines.at(caretLine).left(caretIndex), false, tag));
    QCOMPARE(FindTagPartner(int(lines.size()), Source(lines), tag.Name, tag.EndTag, tag.Lt, false), partner);
  }

  void tagBeforePointReadsNameAndKind() {
    const QStringList lines{"<a href=\"x\"", "  title=\"y\">", "</a>"};
    TTagBeforePoint tag;
    QVERIFY(FindTagBeforePoint(Source(lines), 1, lines.at(1).left(5), false, tag));
    QCOMPARE(tag.Name, QStringLiteral("a"));
    QVERIFY(!tag.EndTag);
    QCOMPARE(tag.Lt, (TTextPos{0, 0}));
    QVERIFY(FindTagBeforePoint(Source(lines), 2, QStringLiteral("</a"), false, tag));
    QVERIFY(tag.EndTag);
    QCOMPARE(tag.Name, QStringLiteral("a"));
    QVERIFY(!FindTagBeforePoint(Source({"text"}), 0, QStringLiteral("te"), false, tag));
  }

  void phpBracketsAreNoTagBrackets() {
    const QStringList lines{"<b><?php if ($a<1) echo 2; ?>x</b>"};
    TTagBeforePoint tag;
    QVERIFY(FindTagBeforePoint(Source(lines), 0, MaskPhpBrackets(lines.at(0)).left(29), true, tag));
    QCOMPARE(tag.Name, QStringLiteral("1)"));  // the "<" of "$a<1" is still one
    // Unmasked, the nearest bracket would be that of the PHP opening. Masking swaps characters one
    // for one, so column numbers still fit.
    QVERIFY(FindTagBeforePoint(Source(lines), 0, MaskPhpBrackets(lines.at(0)).left(9), true, tag));
    QCOMPARE(tag.Name, QStringLiteral("b"));
    QCOMPARE(MaskPhpBrackets(QStringLiteral("<?php ?>")), QStringLiteral("\x12?php ?\x12"));
  }

  void tagEndsAtItsOwnBracket_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<TTextPos>("end");
    QTest::newRow("one line") << QStringList{"<b class=\"x\">y"} << TTextPos{0, 13};
    QTest::newRow("over lines") << QStringList{"<b", "class=\"x\"", ">y"} << TTextPos{2, 1};
    // The end is the column after the bracket. The one at 23 closes the PHP part, so the tag ends
    // at 25 and the result is 26.
    QTest::newRow("php end inside a value") << QStringList{"<a href=\"<?php echo 1 ?>\">"} << TTextPos{0, 26};
    QTest::newRow("no bracket") << QStringList{"<b class", "x"} << TTextPos{};
  }
  void tagEndsAtItsOwnBracket() {
    QFETCH(QStringList, lines);
    QFETCH(TTextPos, end);
    QCOMPARE(FindTagEnd(int(lines.size()), Source(lines), TTextPos{0, 0}), end);
  }
};

QTEST_GUILESS_MAIN(TagPairsTest)
#include "TagPairs_test.moc"
