// Tests of the placeholder expansion of code snippets and templates.
#include "codeassist/uCodeTemplate.h"

#include <QtTest>

// Checks how template text turns into finished text when the answers come from outside. A test
// fills a set of hooks with small functions that stand in for dialogs and the editor selection,
// passes them with the text and a mode to ExpandCodeTemplate, and compares the returned text,
// caret position and cancel flag. The data-driven tests take their rows from the function of the
// same name ending in _data. One separate test covers cutting the code field out of a stored
// snippet line.
class CodeTemplateTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void snippetFields();
  void expansion_data();
  void expansion();
  void variablesAskedOnceAcrossCase();
  void valueHoldingAPlaceholderIsTakenAsItStands();
  void missingAnswerCancels_data();
  void missingAnswerCancels();
};

void CodeTemplateTest::snippetFields() {
  // The code is the field between the first and second separator, so a single blank survives and
  // the 13 behind it is dropped.
  QCOMPARE(SnippetCode(QStringLiteral("space$~separator~$ $~separator~$13")), QStringLiteral(" "));
  // With no second separator the code runs to the end of the line, and $line_break$ is left
  // unexpanded at this stage.
  QCOMPARE(SnippetCode(QStringLiteral("d$~separator~$a$line_break$b")), QStringLiteral("a$line_break$b"));
  QCOMPARE(SnippetCode(QStringLiteral("no separator")), QString());
}

void CodeTemplateTest::expansion_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("mode");
  QTest::addColumn<QString>("expanded");
  QTest::addColumn<int>("cursorPos");
  // SEL<p> is six characters long and the expected position is 7, so positions count from 1 and 0
  // is free to mean no caret.
  QTest::newRow("caret taken after the other placeholders")
      << "$seltext$<p>$cursor$</p>$line_break$" << int(TCodeTemplateMode::Insert) << "SEL<p></p>\r\n" << 7;
  QTest::newRow("no caret") << "a$line_break$b" << int(TCodeTemplateMode::Insert) << "a\r\nb" << 0;
  QTest::newRow("clipboard drops the caret") << "a$cursor$b" << int(TCodeTemplateMode::Clipboard) << "ab" << 0;
  QTest::newRow("auto-complete marks the caret") << "a$cursor$b" << int(TCodeTemplateMode::AutoComplete) << "a|b" << 0;
  QTest::newRow("colour and link") << "$color$ $filename$" << int(TCodeTemplateMode::Insert) << "#FF0000 x.html" << 0;
  // The hook answers $seltext$ for v, and that answer is expanded in turn: [$var:v$] becomes
  // [$seltext$] and then [SEL].
  QTest::newRow("value resolved by later steps") << "[$var:v$]" << int(TCodeTemplateMode::Insert) << "[SEL]" << 0;
}

void CodeTemplateTest::expansion() {
  QFETCH(QString, text);
  QFETCH(int, mode);
  QFETCH(QString, expanded);
  QFETCH(int, cursorPos);
  TCodeTemplateHooks hooks;
  hooks.AskVariables = [](const QStringList &names, const QString &, QStringList &values) {
    // The answers are matched to the names by position, so the list needs as many entries as
    // names.
    values = QStringList(names.size(), QStringLiteral("$seltext$"));
    return true;
  };
  hooks.AskColor = [](QString &color) {
    color = QStringLiteral("#FF0000");
    return true;
  };
  hooks.AskLink = [](QString &link) {
    link = QStringLiteral("x.html");
    return true;
  };
  hooks.SelectedText = [] { return QStringLiteral("SEL"); };
  const TCodeTemplateResult result = ExpandCodeTemplate(text, TCodeTemplateMode(mode), hooks);
  QVERIFY(!result.Cancelled);
  QCOMPARE(result.Text, expanded);
  QCOMPARE(result.CursorPos, cursorPos);
}

void CodeTemplateTest::variablesAskedOnceAcrossCase() {
  QStringList asked;
  TCodeTemplateHooks hooks;
  hooks.AskVariables = [&asked](const QStringList &names, const QString &, QStringList &values) {
    asked = names;
    values = {QStringLiteral("a$line_break$b"), QStringLiteral("o")};
    return true;
  };
  const TCodeTemplateResult result =
      ExpandCodeTemplate(QStringLiteral("$var:Name$-$VAR:name$-$var:Other$"), TCodeTemplateMode::Insert, hooks);
  // Name and name count as one variable: it is asked for once, in the spelling met first, and its
  // answer fills both places.
  QCOMPARE(asked, (QStringList{"Name", "Other"}));
  QCOMPARE(result.Text, QStringLiteral("a\r\nb-a\r\nb-o"));
}

void CodeTemplateTest::valueHoldingAPlaceholderIsTakenAsItStands() {
  TCodeTemplateHooks hooks;
  hooks.AskVariables = [](const QStringList &, const QString &, QStringList &values) {
    // The answer for a looks like the placeholder of b. It must stay as text, or the result would
    // start with B instead of $var:b$.
    values = {QStringLiteral("$var:b$"), QStringLiteral("B")};
    return true;
  };
  const TCodeTemplateResult result =
      ExpandCodeTemplate(QStringLiteral("$var:a$ $var:b$ $var:unclosed"), TCodeTemplateMode::Insert, hooks);
  QCOMPARE(result.Text, QStringLiteral("$var:b$ B $var:unclosed"));
}

void CodeTemplateTest::missingAnswerCancels_data() {
  QTest::addColumn<QString>("text");
  QTest::newRow("variables") << "$var:x$";
  QTest::newRow("colour") << "$color$";
  QTest::newRow("link") << "$filename$";
}

void CodeTemplateTest::missingAnswerCancels() {
  QFETCH(QString, text);
  TCodeTemplateHooks hooks;
  // Only this hook is set. The colour and link rows reach hooks that were left unassigned, which
  // has to cancel just like an answer of false.
  hooks.AskVariables = [](const QStringList &, const QString &, QStringList &) { return false; };
  QVERIFY(ExpandCodeTemplate(text, TCodeTemplateMode::Insert, hooks).Cancelled);
}

QTEST_GUILESS_MAIN(CodeTemplateTest)
#include "uCodeTemplate_test.moc"
