// Template expansion: reading the template list and typing a template into an editor.
#include "platform/completion/SrcAutoComplete.h"

#include "editor/SrcEditWidgetFixture.h"

#include <QtTest>

// Loads a small template list and expands its entries in a real editor, by shortcut or by a direct
// Execute call. The list must be set before an expansion, and the shortcut works only while an
// editor is attached. Checked are the resulting text, the caret, the undo step and the handler
// that can change the text first.
class SrcAutoCompleteTest : public QObject {
  Q_OBJECT

  static QStringList List() {
    // A bare line names an entry, "|" starts its description and "=" a line of its text. Within
    // the text "|" marks the caret. The "=stray" line belongs to no entry, and "empty" has no
    // text.
    return {QStringLiteral("if"), QStringLiteral("|if block"), QStringLiteral("=if (|) {"), QStringLiteral("=}"),
            QString(), QStringLiteral("=stray"), QStringLiteral("echo"), QStringLiteral("=echo \"|\";"),
            QStringLiteral("empty"), QStringLiteral("br"), QStringLiteral("=<br />")};
  }

private Q_SLOTS:
  void readsTemplateList() {
    TSrcAutoComplete complete;
    complete.SetAutoCompleteList(List());
    QCOMPARE(complete.CompletionNames(), QStringList({"if", "echo", "empty", "br"}));
    // Text lines are joined with CR LF, with no break after the last one.
    QCOMPARE(complete.TemplateText(0), QStringLiteral("if (|) {\r\n}"));
    QCOMPARE(complete.TemplateText(2), QString());
    QCOMPARE(complete.TemplateIndex(QStringLiteral("ECHO")), 1);
    QCOMPARE(complete.TemplateIndex(QStringLiteral("stray")), -1);
    QCOMPARE(complete.AutoCompleteList(), List());
  }

  void expandsWithIndentAndCaret_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("tabsToSpaces");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caretX");
    QTest::addColumn<int>("caretY");
    // The indent of six columns comes back on the second line as a tab and two blanks. The caret
    // stands after six blanks and "if (", ten characters, so in column 11.
    QTest::newRow("tabs and blanks") << "      IF" << false << "      if () {\r\n\t  }" << 11 << 1;
    QTest::newRow("blanks only") << "      if" << true << "      if () {\r\n      }" << 11
                                 << 1;
    QTest::newRow("after end-of-token character") << "x(echo" << false << "x(echo \"\";" << 9 << 1;
    // Without a mark the caret goes behind the text: six characters, column 7.
    QTest::newRow("no caret mark") << "br" << false << "<br />" << 7 << 1;
  }
  void expandsWithIndentAndCaret() {
    QFETCH(QString, line);
    QFETCH(bool, tabsToSpaces);
    QFETCH(QString, text);
    QFETCH(int, caretX);
    QFETCH(int, caretY);
    TSrcEditWidgetFixture f(line, tabsToSpaces ? SRCEDIT_DEFAULT_OPTIONS | eoTabsToSpaces
                                                         : SRCEDIT_DEFAULT_OPTIONS & ~eoTabsToSpaces);
    TSrcAutoComplete complete;
    complete.SetAutoCompleteList(List());
    complete.ShortCut = TShortCut(scCtrl | scAlt | vk::Space);
    bool expandingSeen = false;
    // Expanding() has to be true while the editor reports the change, and false again once the
    // expansion is over.
    f->OnChange.Add(this, [&](TCustomSrcEdit *) { expandingSeen = expandingSeen || complete.Expanding(); });
    complete.SetEditor(f.Edit.get());
    // Columns count from 1, so length + 1 is the place behind the last character.
    f->SetCaretXY(BufferCoord(int(f->LineText().size()) + 1, 1));
    QTest::keyClick(f.Edit.get(), Qt::Key_Space, Qt::ControlModifier | Qt::AltModifier);
    QCOMPARE(f->Text(), text);
    QCOMPARE(f->CaretXY(), BufferCoord(caretX, caretY));
    QVERIFY(expandingSeen);
    QVERIFY(!complete.Expanding());
    // A single undo brings back the typed name, so removing it and inserting the template form one
    // step.
    f->Undo();
    QCOMPARE(f->Text(), line);
  }

  void beforeInsertMayChangeTheText() {
    TSrcEditWidgetFixture f(QStringLiteral("echo"));
    TSrcAutoComplete complete;
    complete.SetAutoCompleteList(List());
    QString tokenSeen;
    complete.OnBeforeInsert = [&](TSrcAutoComplete *, QString &value, const QString &token) {
      tokenSeen = token;
      value = token; // as a cancelled expansion does
    };
    f->SetCaretXY(BufferCoord(5, 1));
    // The expansion still counts as done, though the handler put the token back in place of the
    // template.
    QVERIFY(complete.Execute(f.Edit.get()));
    QCOMPARE(tokenSeen, QStringLiteral("echo"));
    QCOMPARE(f->Text(), QStringLiteral("echo"));
  }

  void unknownNameChangesNothing() {
    TSrcEditWidgetFixture f(QStringLiteral("stray"));
    TSrcAutoComplete complete;
    complete.SetAutoCompleteList(List());
    f->SetCaretXY(BufferCoord(6, 1));
    QVERIFY(!complete.Execute(f.Edit.get()));
    QCOMPARE(f->Text(), QStringLiteral("stray"));
    // A failed lookup must not leave an empty undo step behind either.
    QVERIFY(!f->CanUndo());
  }

  void detachedEditorIgnoresShortcut() {
    TSrcEditWidgetFixture f(QStringLiteral("br"));
    TSrcAutoComplete complete;
    complete.SetAutoCompleteList(List());
    complete.ShortCut = TShortCut(scCtrl | scAlt | vk::Space);
    complete.SetEditor(f.Edit.get());
    complete.SetEditor(nullptr);
    f->SetCaretXY(BufferCoord(int(f->LineText().size()) + 1, 1));
    QTest::keyClick(f.Edit.get(), Qt::Key_Space, Qt::ControlModifier | Qt::AltModifier);
    // Only the missing expansion is checked, not what the editor itself does with the key.
    QVERIFY(!f->Text().contains(QStringLiteral("<br")));
  }
};

QTEST_MAIN(SrcAutoCompleteTest)
#include "SrcAutoComplete_test.moc"
