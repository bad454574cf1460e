// Tests of the typing aids' text rules: tag scans, replacements, entities and brace blocks.
#include "documents/TextCommands.h"
#include "documents/TypingAids.h"

#include <QtTest>

// Checks the decisions taken while someone types: which tag is still open, whether a closing
// bracket should bring an end tag, which entity or replacement a character gets, and how a brace
// block is indented. The functions take the text or character and return the answer, and an empty
// string stands for no tag or no entity.
class TypingAidsTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void innermostOpenTag_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tag");
    QTest::newRow("inner element") << "<ul><li>a" << "li";
    QTest::newRow("inner closed") << "<ul><li>a</li>" << "ul";
    // Neither br nor the self-closed img waits for an end tag, so p remains the innermost.
    QTest::newRow("void and self-closed skipped") << "<p><br><img src=\"x\" />" << "p";
    QTest::newRow("all closed") << "<p>a</p>" << "";
    // The end tag differs in case, so it does not close P.
    QTest::newRow("names compared exactly") << "<P>a</p>" << "P";
    QTest::newRow("attributes cut") << "<div class=\"a b\">" << "div";
  }
  void innermostOpenTag() {
    QFETCH(QString, text);
    QFETCH(QString, tag);
    QCOMPARE(InnermostOpenTag(text), tag);
  }

  void tagClosedByGreater_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("fromList");
    QTest::addColumn<QString>("tag");
    QTest::newRow("start tag") << "x<div class=\"a\"" << false << "div";
    QTest::newRow("closing tag") << "</div" << false << "";
    // The last tag already ended before the x, so this bracket is ordinary text.
    QTest::newRow("after a tag's end") << "<b>x" << false << "";
    // A tag from the list arrives with its bracket, so here the final bracket does not rule it
    // out.
    QTest::newRow("chosen from the list") << "<span>" << true << "span";
  }
  void tagClosedByGreater() {
    QFETCH(QString, text);
    QFETCH(bool, fromList);
    QFETCH(QString, tag);
    QCOMPARE(TagClosedByGreater(text, fromList), tag);
  }

  void entitiesOnlyForTheNamedLetters_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("entity");
    QTest::newRow("A grave") << 192 << "&Agrave;";
    QTest::newRow("y acute") << 253 << "&yacute;";
    QTest::newRow("sharp s") << 223 << "&szlig;";
    // A letter in the same code range can still be without an entity here.
    QTest::newRow("AE ligature") << 198 << "";
    QTest::newRow("times") << 215 << "";
    QTest::newRow("y diaeresis") << 255 << "";
    QTest::newRow("letter a") << 97 << "";
  }
  void entitiesOnlyForTheNamedLetters() {
    QFETCH(int, code);
    QFETCH(QString, entity);
    QCOMPARE(CharToHtmlEntity(QChar(code)), entity);
  }

  void lastEnabledReplacementWins() {
    // The third entry for a is disabled and skipped, so the second wins. b has only a disabled
    // entry and finds nothing.
    const QList<TReplacement> list = {{"a", "1", true}, {"a", "2", true}, {"a", "3", false}, {"b", "4", false}};
    QString r;
    QVERIFY(LookupReplacement(list, u'a', r));
    QCOMPARE(r, QStringLiteral("2"));
    QVERIFY(!LookupReplacement(list, u'b', r));
  }

  void braceBlock_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("spaces");
    QTest::addColumn<QString>("block");
    QTest::newRow("blanks") << 3 << true << "{\r\n      |\r\n  }";
    // Column 11 means an indent of 10: two tabs of 4 and two blanks. The inner line adds one tab
    // to it.
    QTest::newRow("tabs and blanks") << 11 << false << "{\r\n\t\t  \t|\r\n\t\t  }";
    QTest::newRow("less than a tab") << 3 << false << "{\r\n  \t|\r\n  }";
  }
  void braceBlock() {
    QFETCH(int, column);
    QFETCH(bool, spaces);
    QFETCH(QString, block);
    int caret = 0;
    QString text = BraceBlock(column, spaces, 4, caret);
    // The caret counts from 1 while insert counts from 0. In the first row the bar goes to index
    // 9, so the caret is 10.
    QCOMPARE(text.insert(caret - 1, u'|'), block);
  }
};

QTEST_MAIN(TypingAidsTest)
#include "TypingAids_test.moc"
