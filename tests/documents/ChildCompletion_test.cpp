// The document window's completion components: settings, attaching to the views, focus, key state, closing tags.
#include "documents/uChild.h"

#include "platform/completion/SrcCompletionProposal.h"
#include "services/uPaths.h"
#include "services/uSettingsIni.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

// Checks the window's four completion components without running a full typing session. The
// settings are written first and the window is created afterwards, because the tests expect it to
// take them over while it is built. Later checks follow the state through focus changes, key
// events and the closing of the list.
class ChildCompletionTest : public QObject {
  Q_OBJECT

  QTemporaryDir FDir;

private Q_SLOTS:
  void initTestCase() {
    QVERIFY(FDir.isValid());
    SetUserDataDir(FDir.filePath("userdata"));
    QVERIFY(QDir().mkpath(FDir.filePath("userdata/data")));
  }
  // Each test starts with empty settings in memory, so what a test does not write itself falls
  // back to the defaults.
  void init() { SettingsIni = new TMemIniFile(); }
  void cleanup() {
    delete SettingsIni;
    SettingsIni = nullptr;
  }

  void componentsTakeTheirSettingsAndFont() {
    SettingsIni->WriteString("Font", "Name", "DejaVu Sans Mono");
    SettingsIni->WriteString("Font", "Size", "13");
    SettingsIni->WriteBool("Other", "CloseCodeCompletionWhenEmpty", false);
    TformChild child;
    const TSrcCompletionProposal *code = child.srcCompleteCode;
    QCOMPARE(int(code->Kind), int(ctCode));
    QCOMPARE(code->TriggerChars, QStringLiteral("<$&> ."));
    QCOMPARE(code->EndOfTokenChr, QStringLiteral("()]=;'\":@"));
    QCOMPARE(code->Title, QStringLiteral("Code-Completion"));
    QCOMPARE(code->NbLinesInWindow, 10);
    QCOMPARE(code->Width, 350);
    QVERIFY(!code->CloseWhenEmpty);
    QCOMPARE(int(child.srcCompleteParams->Kind), int(ctParams));
    QCOMPARE(child.srcCompleteParams->TriggerChars, QStringLiteral("(,"));
    QCOMPARE(child.srcCompleteCloseTag->NbLinesInWindow, 3);
    // The setting switched off above applies to the code list alone; the closing tag list still
    // closes when it is empty.
    QVERIFY(child.srcCompleteCloseTag->CloseWhenEmpty);
    QVERIFY(child.srcCompleteCloseTag->Font().bold());
    QCOMPARE(int(child.srcCompleteTemp->Kind), int(ctHint));
    for (const TSrcCompletionProposal *proposal :
         {child.srcCompleteCode, child.srcCompleteParams, child.srcCompleteCloseTag, child.srcCompleteTemp}) {
      QCOMPARE(proposal->Font().family(), QStringLiteral("DejaVu Sans Mono"));
      QCOMPARE(proposal->Font().pointSize(), 13);
    }
  }

  void listsServeBothViewsWhenSwitchedOn_data() {
    QTest::addColumn<bool>("completion");
    QTest::addColumn<bool>("parameters");
    QTest::newRow("both on") << true << true;
    QTest::newRow("completion off") << false << true;
    QTest::newRow("parameters off") << true << false;
  }
  void listsServeBothViewsWhenSwitchedOn() {
    QFETCH(bool, completion);
    QFETCH(bool, parameters);
    SettingsIni->WriteBool("Other", "Completion", completion);
    SettingsIni->WriteBool("Other", "Parameters", parameters);
    TformChild child;
    // Two editors stand for the window's two views, srcEdit and srcEditExtra. A switched-off list
    // is attached to neither.
    QCOMPARE(child.srcCompleteCode->EditorsCount(), completion ? 2 : 0);
    QCOMPARE(child.srcCompleteCloseTag->EditorsCount(), completion ? 2 : 0);
    QCOMPARE(child.srcCompleteParams->EditorsCount(), parameters ? 2 : 0);
    // This component depends on neither setting and is attached in each row.
    QCOMPARE(child.srcCompleteTemp->Editor(), static_cast<TCustomSrcEdit *>(child.srcEdit));
    // The focused view becomes the lists' editor; switched-off lists stay without one.
    child.show();
    // The second view has to be visible before it can take the focus.
    child.SetExtraViewShown(true);
    child.srcEditExtra->setFocus();
    // Focus arrives through the event loop, so the check is repeated until the window has noticed
    // it.
    QTRY_COMPARE(child.GetActiveEditor(), static_cast<TCustomSrcEdit *>(child.srcEditExtra));
    QCOMPARE(child.srcCompleteCode->Editor(),
             completion ? static_cast<TCustomSrcEdit *>(child.srcEditExtra) : nullptr);
    QCOMPARE(child.srcCompleteParams->Editor(),
             parameters ? static_cast<TCustomSrcEdit *>(child.srcEditExtra) : nullptr);
    QCOMPARE(child.srcCompleteTemp->Editor(), static_cast<TCustomSrcEdit *>(child.srcEditExtra));
    // Changing the focus only selects another editor and must not register the view a second time.
    QCOMPARE(child.srcCompleteCode->EditorsCount(), completion ? 2 : 0);
  }

  void keyStateLivesFromPressToRelease() {
    TformChild child;
    child.show();
    QTest::keyPress(child.srcEdit, Qt::Key_A);
    QCOMPARE(child.LastTypedChar, QChar(u'a'));
    // The key code is that of the key, 'A', while the typed character is a small 'a'. Both are
    // cleared on release.
    QCOMPARE(int(child.LastKeyDown), int('A'));
    QTest::keyRelease(child.srcEdit, Qt::Key_A);
    QVERIFY(child.LastTypedChar.isNull());
    QCOMPARE(int(child.LastKeyDown), 0);
    QCOMPARE(child.LastModifierTick, qint64(0));
    // Sent to the second view to show that it feeds the same key state as the first.
    QTest::keyPress(child.srcEditExtra, Qt::Key_Control, Qt::ControlModifier);
    QVERIFY(child.LastModifierTick > 0);
    // The state is set by hand here, so that the check shows the close handler clearing it without
    // any key release.
    child.LastTypedChar = u'x';
    child.LastKeyDown = 5;
    child.srcCompleteCode->NoNextKey = true;
    child.srcCompleteCodeClose();
    QVERIFY(child.LastTypedChar.isNull());
    QCOMPARE(int(child.LastKeyDown), 0);
    QVERIFY(!child.srcCompleteCode->NoNextKey);
  }

  // The tag at the caret is still open. The text on both sides decides whether a closing tag
  // further on belongs to it or to another tag.
  void closingTagNeededUnlessTheTextBalancesIt_data() {
    QTest::addColumn<QString>("text"); // "|" marks the caret
    QTest::addColumn<QString>("tag");
    QTest::addColumn<bool>("needed");
    QTest::newRow("nothing around") << "<div|" << "div" << true;
    QTest::newRow("closed after") << "<div|\r\n</div>" << "div" << false;
    // The one "</div>" can close only one of the two open tags, so another is needed.
    QTest::newRow("nested in an open one") << "<div><div|</div>" << "div" << true;
    QTest::newRow("other tags do not count") << "<p|</div>" << "p" << true;
    QTest::newRow("closed in upper case") << "<td|</TD>" << "td" << false;
    // The first pair is complete in itself, attributes included, so the last "</div>" is free for
    // the tag at the caret.
    QTest::newRow("tag with attributes before") << "<div class=\"a\">x</div><div|</div>" << "div" << false;
  }
  void closingTagNeededUnlessTheTextBalancesIt() {
    QFETCH(QString, text);
    QFETCH(QString, tag);
    QFETCH(bool, needed);
    TformChild child;
    const int caret = int(text.indexOf(u'|'));
    text.remove(caret, 1);
    child.srcEdit->SetText(text);
    // The mark is taken out first, so its offset is the caret's position. The row's own "\r\n"
    // counts as two characters in it.
    child.srcEdit->SetCaretXY(child.srcEdit->CharIndexToRowCol(caret));
    QCOMPARE(child.NeedsClosingTag(tag), needed);
  }
};

QTEST_MAIN(ChildCompletionTest)
#include "ChildCompletion_test.moc"
