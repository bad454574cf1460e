// The tag scan before the caret and the end characters the code lists take.
#include "codeassist/uCompletionContext.h"

#include <QtTest>

// Checks the decisions a code list depends on while someone types in the editor. The tag scan
// joins the lines above with the text up to the caret and reports either that the tag list fits
// there or which tag, and perhaps which attribute value, is open. The other tests go through typed
// characters: which ones may end a completion in a given context, and what a bracket or semicolon
// does when the completion has already inserted it. Positions in a line count from 0.
class CompletionContextTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void tagScan_data() {
    QTest::addColumn<QString>("line"); // the caret line up to the caret
    QTest::addColumn<int>("variant");
    QTest::addColumn<bool>("tagList");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("attribute");
    const int markup = int(TTagScanVariant::Markup), php = int(TTagScanVariant::PhpString),
              other = int(TTagScanVariant::Other);
    QTest::newRow("no tag") << "plain text" << markup << true << "" << "";
    QTest::newRow("after a closed tag") << "<p>text" << markup << true << "" << "";
    // Inside an open tag tagList is false and the name is filled. The attribute stays empty until
    // the caret stands in a value.
    QTest::newRow("attribute names") << "<a " << markup << false << "a" << "";
    // The second quote closes the value, so the caret is back among attribute names and href is no
    // longer reported.
    QTest::newRow("after a quoted value") << "<a href=\"x\" " << markup << false << "a" << "";
    QTest::newRow("in a value") << "<a href=\"x" << markup << false << "a" << "href";
    QTest::newRow("in a single-quoted value") << "<img src='pic" << markup << false << "img" << "src";
    // In markup a name with no blank behind it may still be growing, so the tag list stays. The
    // Other variant already takes di as the tag, as the next row shows.
    QTest::newRow("name without blank in markup") << "<di" << markup << true << "" << "";
    QTest::newRow("name without blank elsewhere") << "<di" << other << false << "di" << "";
    QTest::newRow("closing tag") << "</a " << markup << true << "" << "";
    // The scanned text holds a backslash before the quote, as in a double-quoted PHP string. The
    // pair must open the value just as a bare quote does.
    QTest::newRow("escaped quote in PHP string") << "<a href=\\\"x" << php << false << "a" << "href";
    QTest::newRow("doctype in PHP string") << "<!doctype" << php << true << "" << "";
  }
  void tagScan() {
    QFETCH(QString, line);
    QFETCH(int, variant);
    QFETCH(bool, tagList);
    QFETCH(QString, name);
    QFETCH(QString, attribute);
    // The <html> line above is a closed tag, so it must not influence the rows in which the caret
    // line has no open tag.
    const TTagScan scan = ScanTagBeforeCaret(TextBeforeCaretForTags({"<html>"}, line), TTagScanVariant(variant));
    QCOMPARE(scan.TagList, tagList);
    QCOMPARE(scan.Name, name);
    QCOMPARE(scan.Attribute, attribute);
  }

  void tagScanSpansLines() {
    // The tag opens two lines above the caret. Its name must be found across the line breaks, and
    // the href value closed in between must not be taken for the open one.
    const TTagScan scan = ScanTagBeforeCaret(TextBeforeCaretForTags({"<a", "href=\"x\""}, "class=\"b"),
                                             TTagScanVariant::Markup);
    QVERIFY(!scan.TagList);
    QCOMPARE(scan.Name, QStringLiteral("a"));
    QCOMPARE(scan.Attribute, QStringLiteral("class"));
  }

  void endCharacters_data() {
    QTest::addColumn<int>("context");
    QTest::addColumn<QString>("accepted");
    const QString all = QStringLiteral("()]=;'\":@");
    QTest::newRow("tags") << 1 << ">";
    QTest::newRow("tags in PHP string") << 9 << ">";
    QTest::newRow("PHP functions") << 2 << "()";
    QTest::newRow("methods with ();") << 18 << "()";
    QTest::newRow("variables") << 3 << ";]";
    QTest::newRow("attribute names") << 4 << "=";
    QTest::newRow("CSS properties") << 6 << ";";
    QTest::newRow("entities") << 11 << ";";
    QTest::newRow("JavaScript takes any") << 22 << all;
  }
  void endCharacters() {
    QFETCH(int, context);
    QFETCH(QString, accepted);
    for (QChar c : QStringLiteral("()]=;'\":@>"))
      QCOMPARE(CompletionAcceptsEndChar(uint8_t(context), c), accepted.contains(c) || (context == 22));
    // A null character stands for no end character at all and is accepted in each of these
    // contexts.
    QVERIFY(CompletionAcceptsEndChar(uint8_t(context), QChar()));
  }

  // Typing on after a completed call: "|" marks the caret, "^" the "(" the completion inserted.
  void bracketsTypedAtACompletedCall_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("openTaken");
    QTest::addColumn<int>("result"); // 0 typed, 1 steps over, 2 swallowed
    // The completion already wrote the bracket, so typing it from habit must not double it. Once
    // openTaken is true, a further one is real input.
    QTest::newRow("function: ( behind the inserted one") << "summe^|);" << "(" << false << 2;
    QTest::newRow("function: second ( is typed") << "summe^|);" << "(" << true << 0;
    QTest::newRow("function: ( in front of the inserted one") << "summe|^);" << "(" << false << 1;
    QTest::newRow("function without parameters: ) steps over") << "now^|);" << ")" << false << 1;
    QTest::newRow("function with parameters: ) steps over") << "summe^$a, 2|);" << ")" << true << 1;
    QTest::newRow("method: ) steps over") << "$k->paint^'red'|);" << ")" << false << 1;
    // The ) at the caret belongs to summe, while max is still open. The typed one has to close
    // max, so it is inserted.
    QTest::newRow("nested call still open") << "summe^max(1|);" << ")" << true << 0;
    QTest::newRow("nested call closed") << "summe^max(1, 2)|);" << ")" << true << 1;
    // The bracket within the quotes is not counted, so no inner call is open and the typed ) steps
    // over the existing one.
    QTest::newRow("bracket inside a string") << "summe^'(a'|);" << ")" << true << 1;
    QTest::newRow("no ) at the caret") << "summe^1|" << ")" << true << 0;
    QTest::newRow("inserted ( deleted") << "summe|);" << "(" << false << 0;
    QTest::newRow("other characters") << "summe^|);" << "x" << false << 0;
    QTest::newRow("; inside the call is typed") << "summe^|);" << ";" << false << 0;
    QTest::newRow("; behind the closing ) steps over") << "summe^1)|;" << ";" << true << 1;
    // The character at the caret is the ) of summe, not a semicolon, so there is nothing to step
    // over.
    QTest::newRow("; behind a nested ) is typed") << "summe^max(1)|);" << ";" << true << 0;
    QTest::newRow("; with no ; at the caret") << "summe^1)|" << ";" << true << 0;
  }
  void bracketsTypedAtACompletedCall() {
    QFETCH(QString, line);
    QFETCH(QString, key);
    QFETCH(bool, openTaken);
    QFETCH(int, result);
    const int caret = int(line.indexOf(u'|'));
    // The bar is taken out before the ^ is looked up, so both positions refer to the line as the
    // editor would hold it.
    line.remove(caret, 1);
    int open = int(line.indexOf(u'^'));
    if (open >= 0)
      line[open] = u'(';
    else
      open = caret; // the inserted "(" was deleted: its column holds another character now
    QCOMPARE(int(CompletedCallBracketKey(key[0], line, caret, open, openTaken)), result);
  }
};

QTEST_MAIN(CompletionContextTest)
#include "uCompletionContext_test.moc"
