// The functions page's lists and text rules over small tables.
#include "codeassist/uFunctionLists.h"

#include <QtTest>

// Feeds small hand-written tables to the list builders and text rules of the functions page and
// compares the complete results. The builders take raw lines in which a leading ~ marks a heading,
// and give back sorted lists, typed entries or a category tree; the text rules turn one chosen
// entry into what is inserted, copied, looked up or marked. The slots share no state, so each can
// run alone, and a slot with a _data partner runs once per row.
class FunctionListsTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void phpFunctionLists() {
    QStringList sorted, names, items;
    // Headings and the empty line leave no entry, so six lines give three. The outputs run
    // parallel: index 2 is strlen in sorted, names and items alike.
    BuildPhpFunctionLists({"~Strings", "strlen(string str)", "~Arrays", "Array_pop(array &a)", "", "count"}, sorted,
                          names, items);
    QCOMPARE(sorted, QStringList({"Array_pop(array &a)", "count", "strlen(string str)"}));
    QCOMPARE(names, QStringList({"Array_pop", "count", "strlen"}));
    QCOMPARE(items[2], QStringLiteral("\\style{+B}strlen\\style{-B} string str"));
    // Without parentheses there are no parameters to show, yet the blank after the closing style
    // mark stays.
    QCOMPARE(items[1], QStringLiteral("\\style{+B}count\\style{-B} "));
  }

  // The kind follows from the form of the line: parentheses give 0, a trailing dot gives 2,
  // neither gives 1.
  void javascriptEntryKinds_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("display");
    QTest::newRow("function") << "Math.abs(x)" << "Math.abs" << 0 << "\\style{+B}Math.abs\\style{-B} x";
    QTest::newRow("object") << "document." << "document." << 2 << "document.";
    QTest::newRow("property") << "length" << "length" << 1 << "length";
  }
  void javascriptEntryKinds() {
    QFETCH(QString, line);
    QFETCH(QString, name);
    QFETCH(int, kind);
    QFETCH(QString, display);
    QStringList sorted;
    const QList<TJavascriptEntry> entries = BuildJavascriptEntries({"~Global", line}, sorted);
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries[0].Name, name);
    QCOMPARE(entries[0].Kind, kind);
    QCOMPARE(entries[0].Display, display);
  }

  void replacementsSkipBadLinesAndGoOn() {
    // -1 enables and 0 disables. "yes" is no number and the third line has only two fields, so
    // both are dropped. The last line is cut at its first two separators; the third one stays in
    // Text.
    const QList<TReplacement> list = ParseReplacements(
        {QStringLiteral("ä$~separator~$-1$~separator~$&auml;"), QStringLiteral("x$~separator~$yes$~separator~$bad"),
         QStringLiteral("only one$~separator~$-1"), QStringLiteral("ö$~separator~$0$~separator~$&ouml;$~separator~$")});
    QCOMPARE(list.size(), 2);
    QCOMPARE(list[0].Character, QStringLiteral("ä"));
    QCOMPARE(list[0].Text, QStringLiteral("&auml;"));
    QVERIFY(list[0].Enabled);
    QCOMPARE(list[1].Character, QStringLiteral("ö"));
    QCOMPARE(list[1].Text, QStringLiteral("&ouml;$~separator~$"));
    QVERIFY(!list[1].Enabled);
  }

  void categoriesLeaveOutLinesBeforeTheFirstHeading() {
    const QList<TFunctionCategory> tree = FunctionCategories({"orphan()", "~A", "a()", "~B", "b()", "c()"});
    QCOMPARE(tree.size(), 2);
    QCOMPARE(tree[0].Caption, QStringLiteral("A"));
    QCOMPARE(tree[0].Functions, QStringList{"a()"});
    QCOMPARE(tree[1].Functions, QStringList({"b()", "c()"}));
  }

  // The character behind the caret decides the suffix, while the cursor does not depend on it: it
  // is the inserted name's length plus 2, for strlen 6 + 2 = 8.
  void insertedText_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("text"); // the view's text, "|" where the selection ends
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<int>("cursor");
    QTest::newRow("end of text") << "strlen(string str)" << "x|" << "strlen();" << 8;
    QTest::newRow("empty text") << "strlen(string str)" << "|" << "strlen();" << 8;
    QTest::newRow("before )") << "strlen(string str)" << "x|)" << "strlen()" << 8;
    QTest::newRow("before (") << "strlen(string str)" << "x|(" << "strlen" << 8;
    QTest::newRow("before identifier") << "strlen(string str)" << "x|abc" << "strlen(" << 8;
    QTest::newRow("before blank") << "strlen(string str)" << "x| " << "strlen();" << 8;
    // "Math." is dropped, so the cursor is 3 + 2 = 5; "document." in the next row stays, which
    // gives 14 + 2 = 16.
    QTest::newRow("object method") << "Math.abs(x)" << "|" << "abs();" << 5;
    QTest::newRow("lower-case object kept") << "document.write(text)" << "|" << "document.write();" << 16;
    QTest::newRow("no parentheses") << "length" << "|" << "length" << 0;
  }
  void insertedText() {
    QFETCH(QString, entry);
    QFETCH(QString, text);
    QFETCH(QString, inserted);
    QFETCH(int, cursor);
    // For "x|)" caret is 1; once the marker is gone the text is "x)" and index 1 holds the
    // character behind the caret.
    const int caret = int(text.indexOf(u'|'));
    text.remove(caret, 1);
    const QString suffix = FunctionInsertSuffix(text, caret, [](QChar c) { return c.isLetterOrNumber() || c == u'_'; });
    // No row expects -1, so a call that leaves offset untouched fails even in the row that expects
    // 0.
    int offset = -1;
    QCOMPARE(FunctionInsertText(entry, suffix, offset), inserted);
    QCOMPARE(offset, cursor);
  }

  void clipboardAndLookupTexts() {
    QCOMPARE(FunctionClipboardText(QStringLiteral("strlen(string str)")), QStringLiteral("strlen();"));
    QCOMPARE(FunctionClipboardText(QStringLiteral("length")), QStringLiteral("length"));
    QCOMPARE(FunctionLookupName(QStringLiteral("str_replace(mixed a, mixed b)")), QStringLiteral("str_replace"));
    QVERIFY(FunctionItemMarked(QStringLiteral("str_replace(a)"), QStringLiteral("REPL")));
    QVERIFY(!FunctionItemMarked(QStringLiteral("strlen(a)"), QStringLiteral("repl")));
    // An empty string is contained in any text, so marking nothing here needs a rule of its own.
    QVERIFY(!FunctionItemMarked(QStringLiteral("strlen(a)"), QString()));
  }
};

QTEST_MAIN(FunctionListsTest)
#include "uFunctionLists_test.moc"
