// Tests of the template highlighter: how placeholders split into tokens and which kind each gets.
#include "platform/highlighters/SrcHvVarsHighlighter.h"

#include <QtTest>

// Feeds single lines to the template highlighter and compares the tokens with a compact text form,
// then checks the keyword lists and the identifier characters. The token test sets both keyword
// lists before scanning, because the kind of a placeholder depends on them.
class HvVarsHighlighterTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void tokens_data();
  void tokens();
  void keyWordsAreUpperCasedAndSorted();
  void identifierCharsSetWordBreaks();
};

void HvVarsHighlighterTest::tokens_data() {
  QTest::addColumn<QString>("line");
  // Each token as "text:kind", joined by "|".
  QTest::addColumn<QString>("expected");
  // Kinds are 0 for a variable, 1 for the edited variable, 2 for the second list and 3 for the
  // rest, plain text included.
  QTest::newRow("variable") << "a$var:x$b" << "a:3|$var:x$:0|b:3";
  // Keywords match in any case, while the var prefix of other variables must be lower case. So
  // $VAR:Name$ gets kind 1, but $VAR:y$ in the next row gets 3.
  QTest::newRow("edited variable, any case") << "$VAR:Name$" << "$VAR:Name$:1";
  QTest::newRow("upper-case var is no variable") << "$VAR:y$" << "$VAR:y$:3";
  QTest::newRow("second list") << "[$Cursor$]" << "[:3|$Cursor$:2|]:3";
  QTest::newRow("blank inside a name") << "$var:my name$!" << "$var:my name$:0|!:3";
  QTest::newRow("closing dollar ends the token") << "$var:a$$var:b$" << "$var:a$:0|$var:b$:0";
  // Without a closing dollar the token ends at the first character that cannot belong to it, here
  // the minus sign.
  QTest::newRow("unclosed runs over token characters") << "$var:ab-c" << "$var:ab:0|-:3|c:3";
  QTest::newRow("lone dollar") << "$-" << "$:3|-:3";
  QTest::newRow("dollar right after dollar") << "$$" << "$$:3";
  QTest::newRow("other characters one by one") << "\u00e4<" << "\u00e4:3|<:3";
}

void HvVarsHighlighterTest::tokens() {
  QFETCH(QString, line);
  QFETCH(QString, expected);
  TSrcHvVarsSrc highlighter;
  highlighter.SetKeyWords({"$var:name$"});
  highlighter.SetKeyWordsEx1({"$seltext$", "$cursor$"});
  TSrcTokenList tokens;
  // The returned range is 0 in every row, even after an unclosed placeholder, so nothing carries
  // over to the next line.
  QCOMPARE(highlighter.ScanLine(line, 0, tokens), TSrcRange(0));
  QStringList parts;
  for (const TSrcToken &token : tokens) {
    parts << line.mid(token.Start, token.Length) + ":" + QString::number(token.Kind);
    // Indexed by token kind, so the order must follow the kind numbers 0 to 3.
    const TSrcHighlighterAttributes *attributes[] = {highlighter.IdentifierAttri(), highlighter.KeyAttri(),
                                                     highlighter.KeyEx1Attri(), highlighter.SymbolAttri()};
    QCOMPARE(token.Attribute, attributes[token.Kind]);
  }
  // The texts in each row add up to the whole line, so a skipped character would show as well.
  QCOMPARE(parts.join("|"), expected);
}

void HvVarsHighlighterTest::keyWordsAreUpperCasedAndSorted() {
  TSrcHvVarsSrc highlighter;
  int changes = 0;
  highlighter.HookAttrChangeEvent(this, [&changes](void *) { ++changes; });
  // Two words set in one call must give one change notice.
  highlighter.SetKeyWords({"$var:b$", "$var:A$"});
  QCOMPARE(highlighter.KeyWords(), (QStringList{"$VAR:A$", "$VAR:B$"}));
  QVERIFY(highlighter.IsKeyword("$Var:a$"));
  // The views repaint when the edited variable changes.
  QCOMPARE(changes, 1);
  QCOMPARE(highlighter.KeyAttri()->Style(), TFontStyles(fsBold));
  QCOMPARE(highlighter.KeyEx1Attri()->Style(), TFontStyles(fsBold));
  QCOMPARE(highlighter.IdentifierAttri()->Name(), QStringLiteral("Identifier"));
  QCOMPARE(highlighter.GetDefaultAttribute(SRC_ATTR_KEYWORD), highlighter.KeyAttri());
}

void HvVarsHighlighterTest::identifierCharsSetWordBreaks() {
  TSrcHvVarsSrc highlighter;
  QVERIFY(highlighter.IsIdentChar(u'$'));
  QVERIFY(!highlighter.IsWordBreakChar(u'$'));
  // The new set replaces the default one. The dollar sign drops out of it and so becomes a word
  // break.
  highlighter.SetIdentifierChars("abc");
  QCOMPARE(highlighter.IdentifierChars(), QStringLiteral("abc"));
  QVERIFY(highlighter.IsWordBreakChar(u'$'));
  QVERIFY(!highlighter.IsWordBreakChar(u'a'));
}

QTEST_GUILESS_MAIN(HvVarsHighlighterTest)
#include "HvVarsHighlighter_test.moc"
