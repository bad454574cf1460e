// The completion component on a bare editor: opening, filtering, committing, undo and attaching.
#include "platform/completion/SrcCompletionProposal.h"

#include "editor/SrcEditWidgetFixture.h"

#include <QApplication>
#include <QtTest>

// Drives the completion list as a user does, with keys sent to the editor and never to the popup,
// and checks the line, the visible entries and the event handlers. Setup wires a list to an editor
// with a default OnExecute; many tests replace handlers after it and before opening. The usual
// path is OnExecute to fill the list, typing to filter it, OnValidate and OnCodeCompletion on a
// choice, then the insertion. The last tests use the same component as a parameter hint and as a
// tooltip without an editor.
class SrcCompletionProposalTest : public QObject {
  Q_OBJECT

  // A list over "foo", "foobar", "bar" whose insert texts are the plain words.
  static void FillWords(TSrcCompletionProposal &list) {
    // ItemList holds the markup to show and InsertList the text to insert. They run in parallel:
    // the same index means the same entry.
    list.ItemList = {QStringLiteral("\\style{+B}foo\\style{-B}"), QStringLiteral("\\style{+B}foobar\\style{-B}"),
                     QStringLiteral("\\style{+B}bar\\style{-B}")};
    list.InsertList = {QStringLiteral("foo"), QStringLiteral("foobar"), QStringLiteral("bar")};
  }

  static void Setup(TSrcCompletionProposal &list, TSrcEditWidgetFixture &f) {
    list.EndOfTokenChr = QStringLiteral("();=");
    list.TriggerChars = QStringLiteral(".");
    list.ShortCut = TShortCut(scCtrl | vk::Space);
    // Runs at each opening, so the entries are made fresh and a test can replace this handler
    // until then.
    list.OnExecute = [](TSrcCompletionType, TSrcCompletionProposal *sender, QString &, int &, int &, bool &) {
      FillWords(*sender);
    };
    list.SetEditor(f.Edit.get());
  }

  static void OpenAtEnd(TSrcEditWidgetFixture &f) {
    f->SetCaretXY(BufferCoord(int(f->LineText().size()) + 1, 1));
    QTest::keyClick(f.Edit.get(), Qt::Key_Space, Qt::ControlModifier);
  }

  static QStringList Plain(const TSrcCompletionProposal &list) {
    QStringList shown;
    // Visible() gives indexes into the two lists, not row numbers: with "b" typed it holds just 2.
    for (int index : list.Visible())
      shown.append(list.InsertList[index]);
    return shown;
  }

private Q_SLOTS:
  void filtersByPrefixIgnoringCase_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("nothing typed") << "" << QStringList{"foo", "foobar", "bar"};
    QTest::newRow("prefix") << "fo" << QStringList{"foo", "foobar"};
    QTest::newRow("other case") << "FOOB" << QStringList{"foobar"};
    // The list stays open with no rows, since CloseWhenEmpty is not set here.
    QTest::newRow("no match") << "x" << QStringList{};
  }
  void filtersByPrefixIgnoringCase() {
    QFETCH(QString, typed);
    QFETCH(QStringList, shown);
    // The blank ends the word before, so the input is just the typed part.
    TSrcEditWidgetFixture f(QStringLiteral("a ") + typed);
    TSrcCompletionProposal list;
    Setup(list, f);
    OpenAtEnd(f);
    QVERIFY(list.Active());
    QCOMPARE(list.CurrentString(), typed);
    QCOMPARE(Plain(list), shown);
  }

  void typingNarrowsAndBackspaceWidens() {
    TSrcEditWidgetFixture f(QStringLiteral("x "));
    TSrcCompletionProposal list;
    Setup(list, f);
    OpenAtEnd(f);
    QTest::keyClicks(f.Edit.get(), QStringLiteral("foob"));
    QCOMPARE(f->LineText(), QStringLiteral("x foob"));
    QCOMPARE(Plain(list), QStringList{"foobar"});
    QTest::keyClick(f.Edit.get(), Qt::Key_Backspace);
    QCOMPARE(Plain(list), QStringList({"foo", "foobar"}));
    // Back past the start of the word closes the list.
    for (int i = 0; i < 3; ++i)
      QTest::keyClick(f.Edit.get(), Qt::Key_Backspace);
    // "foo" has been deleted and the line is "x ". The caret stands at the start of the word,
    // which is still inside it.
    QVERIFY(list.Active());
    // This one removes the blank before the word and so leaves it.
    QTest::keyClick(f.Edit.get(), Qt::Key_Backspace);
    QCOMPARE(f->LineText(), QStringLiteral("x"));
    QVERIFY(!list.Active());
  }

  void commitsAndTypesEndCharacter_data() {
    QTest::addColumn<QString>("keys"); // typed after opening; "\n" is Enter, "\t" Tab
    QTest::addColumn<QString>("accepted");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("endTokens");
    QTest::newRow("enter") << "fo\n" << "" << "x foo" << "#0";
    // The three characters after "fo" stand for the Down key, which moves from "foo" to "foobar".
    QTest::newRow("tab takes the selected row") << "fo\x1b[B\t" << "" << "x foobar" << "#0";
    // An accepted end character takes the entry and is then typed behind it.
    QTest::newRow("accepted end character") << "fo(" << "(" << "x foo(" << "(";
    // A refused one closes the list without a choice and is typed behind the word as it stands.
    QTest::newRow("refused end character") << "fo;" << "(" << "x fo;" << ";";
  }
  void commitsAndTypesEndCharacter() {
    QFETCH(QString, keys);
    QFETCH(QString, accepted);
    QFETCH(QString, line);
    QFETCH(QString, endTokens);
    TSrcEditWidgetFixture f(QStringLiteral("x "));
    TSrcCompletionProposal list;
    Setup(list, f);
    QStringList seen;
    list.OnValidate = [&](TSrcCompletionProposal *, QChar endToken, bool &accept) {
      // Enter and Tab carry no end character and arrive as a null QChar, noted here as #0.
      seen.append(endToken.isNull() ? QStringLiteral("#0") : QString(endToken));
      accept = endToken.isNull() || accepted.contains(endToken);
    };
    OpenAtEnd(f);
    for (int i = 0; i < keys.size(); ++i) {
      if (keys.mid(i, 3) == QLatin1String("\x1b[B")) {
        QTest::keyClick(f.Edit.get(), Qt::Key_Down);
        // The loop adds the third step, so the whole three-character sequence is used up.
        i += 2;
      } else if (keys[i] == u'\n') {
        QTest::keyClick(f.Edit.get(), Qt::Key_Return);
      } else if (keys[i] == u'\t') {
        QTest::keyClick(f.Edit.get(), Qt::Key_Tab);
      } else {
        QTest::keyClicks(f.Edit.get(), QString(keys[i]));
      }
    }
    QCOMPARE(f->LineText(), line);
    QCOMPARE(seen.join(u' '), endTokens);
    QVERIFY(!list.Active());
  }

  void swallowedEndCharacterIsNotTyped() {
    TSrcEditWidgetFixture f(QStringLiteral("x "));
    TSrcCompletionProposal list;
    Setup(list, f);
    list.OnCodeCompletion = [](TSrcCompletionProposal *sender, QString &value, TShiftState, int, QChar endToken) {
      if (endToken == u'(') {
        // The flag keeps the "(" from being typed as well; with it the line would end in
        // "foo();(".
        sender->NoNextKey = true;
        value += QStringLiteral("();");
      }
    };
    OpenAtEnd(f);
    QTest::keyClicks(f.Edit.get(), QStringLiteral("fo("));
    QCOMPARE(f->LineText(), QStringLiteral("x foo();"));
  }

  // The owner's close handler resets the flag (as the document windows do); the end
  // character stays swallowed all the same.
  void swallowedEndCharacterSurvivesTheCloseHandler() {
    TSrcEditWidgetFixture f(QStringLiteral("x "));
    TSrcCompletionProposal list;
    Setup(list, f);
    list.OnCodeCompletion = [](TSrcCompletionProposal *sender, QString &, TShiftState, int, QChar) {
      sender->NoNextKey = true;
    };
    // Closing is part of a choice, so the component has to take note of the flag before this
    // handler clears it. If it looked only afterwards, the line would end in "foo=".
    list.OnClose = [](TSrcCompletionProposal *sender) { sender->NoNextKey = false; };
    OpenAtEnd(f);
    QTest::keyClicks(f.Edit.get(), QStringLiteral("fo="));
    QCOMPARE(f->LineText(), QStringLiteral("x foo"));
  }

  // Ctrl+Space types no blank, so the key after it is typed as usual (also one the view
  // has no key code for).
  void keyAfterCtrlShortcutIsTyped() {
    TSrcEditWidgetFixture f(QStringLiteral("x fo"));
    TSrcCompletionProposal list;
    Setup(list, f);
    OpenAtEnd(f);
    QVERIFY(list.Active());
    // The "(" takes "foo" and must appear behind it. A key dropped after the shortcut would leave
    // the line without it.
    QTest::keyClicks(f.Edit.get(), QStringLiteral("("));
    QCOMPARE(f->LineText(), QStringLiteral("x foo("));
  }

  // An entry that only opens a dialog inserts nothing itself; it still shows for an empty input.
  void entryWithoutInsertTextShowsForEmptyInput() {
    TSrcEditWidgetFixture f(QStringLiteral("x "));
    TSrcCompletionProposal list;
    Setup(list, f);
    list.OnExecute = [](TSrcCompletionType, TSrcCompletionProposal *sender, QString &, int &, int &, bool &) {
      sender->ItemList = {QStringLiteral("\\style{+B}Link einfügen\\style{-B}")};
      // The empty insert text must not count as a mismatch: the entry stays visible and is the
      // selected one.
      sender->InsertList = {QString()};
    };
    OpenAtEnd(f);
    QCOMPARE(list.Visible(), QList<int>{0});
    QCOMPARE(list.Position(), 0);
  }

  void eventsGetItemListIndexAndValue() {
    TSrcEditWidgetFixture f(QStringLiteral("x "));
    TSrcCompletionProposal list;
    Setup(list, f);
    // Starting at -1 shows that the handlers really ran, since 0 would be a valid index.
    int codeIndex = -1, afterIndex = -1;
    QString afterValue;
    list.OnCodeCompletion = [&](TSrcCompletionProposal *, QString &value, TShiftState, int index, QChar) {
      codeIndex = index;
      // The value is passed by reference: what the handler leaves there is inserted, and
      // OnAfterCodeCompletion sees the same changed text.
      value = value.toUpper();
    };
    list.OnAfterCodeCompletion = [&](TSrcCompletionProposal *, const QString &value, TShiftState, int index,
                                     QChar) {
      afterIndex = index;
      afterValue = value;
    };
    OpenAtEnd(f);
    QTest::keyClicks(f.Edit.get(), QStringLiteral("b"));
    QTest::keyClick(f.Edit.get(), Qt::Key_Return);
    QCOMPARE(codeIndex, 2); // the third entry, though the only row shown
    QCOMPARE(afterIndex, 2);
    QCOMPARE(afterValue, QStringLiteral("BAR"));
    QCOMPARE(f->LineText(), QStringLiteral("x BAR"));
  }

  void choiceReplacesFromWordStartAndUndoesInOneStep_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<bool>("toWordEnd");
    QTest::addColumn<QString>("line");
    // The word runs back over everything but blank, tab and end characters.
    QTest::newRow("after blank") << "a fo" << 5 << false << "a foo";
    QTest::newRow("after end character") << "a=fo" << 5 << false << "a=foo";
    QTest::newRow("after tab") << "a\tfo" << 5 << false << "a\tfoo";
    // The caret stands between "fo" and "xyz". Only the part before it is replaced, so "foo" is
    // followed by the untouched "xyz".
    QTest::newRow("word behind caret kept") << "a foxyz" << 5 << false << "a fooxyz";
    // With the flag set the replaced range reaches to the end of the word, and "xyz" goes as well.
    QTest::newRow("to the word end") << "a foxyz" << 5 << true << "a foo";
  }
  void choiceReplacesFromWordStartAndUndoesInOneStep() {
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(bool, toWordEnd);
    QFETCH(QString, line);
    TSrcEditWidgetFixture f(text);
    TSrcCompletionProposal list;
    Setup(list, f);
    list.OnExecute = [&](TSrcCompletionType, TSrcCompletionProposal *sender, QString &, int &, int &, bool &) {
      FillWords(*sender);
      // Set while the list opens, so the choice made later already finds it.
      sender->ReplaceToWordEnd = toWordEnd;
    };
    f->SetCaretXY(BufferCoord(caret, 1));
    QVERIFY(list.ActivateCompletion());
    QCOMPARE(list.CurrentString(), QStringLiteral("fo"));
    QTest::keyClick(f.Edit.get(), Qt::Key_Return);
    QCOMPARE(f->LineText(), line);
    // The rows all have two characters before the word, so the caret behind "foo" is in column 6,
    // even where "xyz" follows.
    QCOMPARE(f->CaretX(), 6);
    // Removing the typed part and inserting the choice must be one step; otherwise the first undo
    // would show a line in between.
    f->Undo();
    QCOMPARE(f->LineText(), text);
    f->Redo();
    QCOMPARE(f->LineText(), line);
  }

  void executeMayCutLeadingPartOfInput() {
    TSrcEditWidgetFixture f(QStringLiteral("x <fo"));
    TSrcCompletionProposal list;
    Setup(list, f);
    list.OnExecute = [](TSrcCompletionType, TSrcCompletionProposal *sender, QString &input, int &, int &, bool &) {
      FillWords(*sender);
      // Cutting the input changes what is filtered, not what is replaced: the range in the line
      // still begins at "<". That is why the completion handler has to add it again.
      input = input.mid(1); // the "<" is the caller's to put back
    };
    list.OnCodeCompletion = [](TSrcCompletionProposal *, QString &value, TShiftState, int, QChar) {
      value = QStringLiteral("<") + value;
    };
    OpenAtEnd(f);
    QCOMPARE(list.CurrentString(), QStringLiteral("fo"));
    // The cut must hold for later keys too. If "<" came back into the input, "<foob" would match
    // no entry.
    QTest::keyClicks(f.Edit.get(), QStringLiteral("ob"));
    QCOMPARE(Plain(list), QStringList{"foobar"});
    QTest::keyClick(f.Edit.get(), Qt::Key_Return);
    QCOMPARE(f->LineText(), QStringLiteral("x <foobar"));
  }

  void refusedExecuteOpensNothing() {
    TSrcEditWidgetFixture f(QStringLiteral("x fo"));
    TSrcCompletionProposal list;
    Setup(list, f);
    list.OnExecute = [](TSrcCompletionType, TSrcCompletionProposal *sender, QString &, int &, int &,
                        bool &canExecute) {
      FillWords(*sender);
      // Filling the list is not enough to open it; the refusal wins.
      canExecute = false;
    };
    OpenAtEnd(f);
    QVERIFY(!list.Active());
  }

  void keyPressEventRunsAfterTheViewAndBeforeEmptyClose() {
    TSrcEditWidgetFixture f(QStringLiteral("x "));
    TSrcCompletionProposal list;
    Setup(list, f);
    list.CloseWhenEmpty = true;
    QStringList calls;
    list.OnKeyPress = [&](TSrcCompletionProposal *sender, QChar &key, bool listEmpty, const QString &current) {
      // Records the key, whether the list is empty, the input, the line and whether the list is
      // open, in that order.
      calls.append(QStringLiteral("%1|%2|%3|%4|%5")
                       .arg(key)
                       .arg(listEmpty)
                       .arg(current)
                       .arg(f->LineText())
                       .arg(sender->Active()));
    };
    OpenAtEnd(f);
    QTest::keyClicks(f.Edit.get(), QStringLiteral("fz"));
    // The line already holds the key when the handler runs. For "z" the list is empty but still
    // open, and it closes only after the handler has returned.
    QCOMPARE(calls, QStringList({"f|0|f|x f|1", "z|1|fz|x fz|1"}));
    QVERIFY(!list.Active());
  }

  void triggerCharacterOpensAfterItIsTyped() {
    TSrcEditWidgetFixture f(QStringLiteral("x"));
    TSrcCompletionProposal list;
    Setup(list, f);
    QString inputSeen;
    list.OnExecute = [&](TSrcCompletionType, TSrcCompletionProposal *sender, QString &input, int &, int &, bool &) {
      inputSeen = input;
      FillWords(*sender);
    };
    f->SetCaretXY(BufferCoord(2, 1));
    QTest::keyClicks(f.Edit.get(), QStringLiteral("."));
    // Waits with a running event loop, because the list need not be open yet when the key call
    // returns.
    QTRY_VERIFY(list.Active());
    // The dot is a trigger but not an end character here, so it belongs to the word along with the
    // "x".
    QCOMPARE(inputSeen, QStringLiteral("x."));
  }

  void popupNeverTakesTheFocus() {
    TSrcEditWidgetFixture f(QStringLiteral("x fo"));
    TSrcCompletionProposal list;
    Setup(list, f);
    f->setFocus();
    OpenAtEnd(f);
    QVERIFY(list.Active());
    // Lets pending window events run first, so a popup that took the focus late would be noticed
    // too.
    QCoreApplication::processEvents();
    QCOMPARE(list.Form()->focusPolicy(), Qt::NoFocus);
    QVERIFY(list.Form()->testAttribute(Qt::WA_ShowWithoutActivating));
    QVERIFY(QApplication::focusWidget() != list.Form());
    QTest::keyClick(f.Edit.get(), Qt::Key_Escape);
    QVERIFY(!list.Active());
    QCOMPARE(f->LineText(), QStringLiteral("x fo"));
  }

  void editorAttachedOnceAfterDetachAndAttach() {
    TSrcEditWidgetFixture f(QStringLiteral("x"));
    TSrcEditWidgetFixture g(QStringLiteral("f"));
    TSrcCompletionProposal list;
    Setup(list, f);
    int executions = 0;
    list.OnExecute = [&](TSrcCompletionType, TSrcCompletionProposal *sender, QString &, int &, int &, bool &) {
      ++executions;
      FillWords(*sender);
    };
    // Setup has attached this editor already; adding it again must not count twice.
    list.AddEditor(f.Edit.get());
    list.AddEditor(g.Edit.get());
    list.AddEditor(g.Edit.get());
    QCOMPARE(list.EditorsCount(), 2);
    QVERIFY(list.RemoveEditor(g.Edit.get()));
    QVERIFY(!list.RemoveEditor(g.Edit.get()));
    // Attached again after being detached. A connection left over from the first time would make
    // one shortcut run OnExecute twice, which the count below would show.
    list.AddEditor(g.Edit.get());
    QCOMPARE(list.EditorsCount(), 2);
    // Keys in another attached view make it the current editor, and open once.
    g->SetCaretXY(BufferCoord(2, 1));
    QTest::keyClick(g.Edit.get(), Qt::Key_Space, Qt::ControlModifier);
    QCOMPARE(executions, 1);
    QCOMPARE(list.Editor(), g.Edit.get());
    QTest::keyClick(g.Edit.get(), Qt::Key_Return);
    QCOMPARE(g->LineText(), QStringLiteral("foo"));
    // A detached view no longer reaches the list.
    QVERIFY(list.RemoveEditor(f.Edit.get()));
    QTest::keyClick(f.Edit.get(), Qt::Key_Space, Qt::ControlModifier);
    QCOMPARE(executions, 1);
  }

  void destroyedEditorIsForgotten() {
    // Declared outside the block so that it outlives the editor, which is destroyed while the list
    // is open.
    TSrcCompletionProposal list;
    {
      TSrcEditWidgetFixture f(QStringLiteral("x fo"));
      Setup(list, f);
      OpenAtEnd(f);
      QVERIFY(list.Active());
    }
    QCOMPARE(list.EditorsCount(), 0);
    QVERIFY(!list.Active());
    // With no editor left, opening has to fail quietly and return false.
    QVERIFY(!list.ActivateCompletion());
  }

  void parameterHintBoldsCurrentIndexAndFollowsCaret() {
    TSrcEditWidgetFixture f(QStringLiteral("f(a, b"));
    TSrcCompletionProposal hint;
    hint.Kind = ctParams;
    hint.EndOfTokenChr = QStringLiteral(")");
    int executions = 0;
    hint.OnExecute = [&](TSrcCompletionType kind, TSrcCompletionProposal *sender, QString &, int &, int &,
                         bool &canExecute) {
      QCOMPARE(kind, ctParams);
      ++executions;
      // Each item is one hint line made of quoted parts, one part per parameter; the comma inside
      // the quotes is shown as text.
      sender->ItemList = {QStringLiteral("\"f:\""), QStringLiteral("\"x,\",\"y\"")};
      // The commas before the caret give the parameter. In column 5 the text before it is "f(a,",
      // one comma, so index 1 and "y" is bold; in column 1 there is none, so index 0.
      sender->CurrentIndex = int(f->LineText().left(f->CaretX() - 1).count(u','));
      canExecute = f->LineText().contains(u'(');
    };
    hint.SetEditor(f.Edit.get());
    f->SetCaretXY(BufferCoord(5, 1));
    QVERIFY(hint.ActivateCompletion());
    QCOMPARE(hint.ParamLines(), QStringList({"f:", "x, \\style{+B}y\\style{-B}"}));
    QVERIFY(hint.Form()->width() > 0);
    QTest::keyClick(f.Edit.get(), Qt::Key_Home);
    // The caret move makes the hint ask again, perhaps only after the event loop has run, so this
    // waits for the second call.
    QTRY_COMPARE(executions, 2);
    QCOMPARE(hint.ParamLines()[1], QStringLiteral("\\style{+B}x,\\style{-B} y"));
    // An end character closes the hint.
    f->SetCaretXY(BufferCoord(7, 1));
    // ")" as a US keyboard sends it: Shift and the digit key.
    QKeyEvent paren(QEvent::KeyPress, Qt::Key_0, Qt::ShiftModifier, QStringLiteral(")"));
    QApplication::sendEvent(f.Edit.get(), &paren);
    // The closing character is typed into the line as usual, besides ending the hint.
    QCOMPARE(f->LineText(), QStringLiteral("f(a, b)"));
    QVERIFY(!hint.Active());
  }

  void tooltipShowsAtPointAndMeasuresItems() {
    TSrcCompletionProposal tip;
    tip.Kind = ctHint;
    tip.SetFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    tip.ItemList = {QStringLiteral("\\style{+B}Zeile 3\\style{-B}"), QStringLiteral("kurz")};
    tip.OnMeasureItem = [](TSrcCompletionProposal *, int index, int &width) {
      // Only the second item is given a width; the first keeps the one passed in. The form must be
      // wide enough for the widest, so at least 500.
      if (index == 1)
        width = 500;
    };
    // Opens at the given point with an empty input and without an editor ever being attached.
    QVERIFY(tip.Execute(QString(), 40, 50));
    QVERIFY(tip.Active());
    QCOMPARE(tip.Form()->pos(), QPoint(40, 50));
    QVERIFY(tip.Form()->width() >= 500);
    tip.CancelCompletion();
    QVERIFY(!tip.Active());
  }
};

QTEST_MAIN(SrcCompletionProposalTest)
#include "SrcCompletionProposal_test.moc"
