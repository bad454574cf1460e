// Typing sessions in a document window: which code list opens, what a choice inserts and where the caret goes.
#include "documents/DocumentHost.h"
#include "documents/uChild.h"

#include "platform/completion/SrcCompletionProposal.h"
#include "platform/highlighters/SrcIniHighlighter.h"
#include "platform/highlighters/SrcWebHighlighter.h"
#include "platform/highlighters/SrcXmlHighlighter.h"
#include "services/uMainLists.h"
#include "services/uPaths.h"
#include "services/uSettingsIni.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Each test builds a TSession with one highlighter, places text and caret with SetText, sends keys
// with Type and compares the result, mostly as text with the caret marked by "|". The shared lists
// and the two dialog callbacks are filled anew in init(), so the entries offered and the dialogs'
// answers are fixed. Settings have to be written before the session is created.
class ChildCompletionInsertTest : public QObject {
  Q_OBJECT

  QTemporaryDir FDir;
  // Shared by the web highlighters of all tests. As a member it outlives every session that uses
  // it.
  TSrcWebEngine FEngine;
  int FHints = 0;

  // An unknown kind gives the INI highlighter, so a misspelt name in a data row does not fail by
  // itself.
  static std::unique_ptr<TSrcCustomHighlighter> MakeHighlighter(TSrcWebEngine &engine, const QString &kind) {
    if (kind == QLatin1String("html"))
      return std::make_unique<TSrcWebHighlighter>(TSrcWebMode::Html, &engine);
    if (kind == QLatin1String("css"))
      return std::make_unique<TSrcWebHighlighter>(TSrcWebMode::Css, &engine);
    if (kind == QLatin1String("xml"))
      return std::make_unique<TSrcXmlHighlighter>();
    return std::make_unique<TSrcIniHighlighter>();
  }

  // A shown document window whose first view has the focus and the highlighter of `kind`.
  struct TSession {
    // Declared before Child, so it is built first and destroyed last.
    std::unique_ptr<TSrcCustomHighlighter> Lighter;
    TformChild Child;
    TSession(TSrcWebEngine &engine, const QString &kind) : Lighter(MakeHighlighter(engine, kind)) {
      Child.srcEdit->SetHighlighter(Lighter.get());
      // A trigger character's list opens on the next event loop pass, not after a wall-clock wait.
      Child.srcCompleteCode->TimerInterval = 0;
      Child.show();
      // The window must be shown first, as a hidden view cannot take the focus.
      Child.srcEdit->setFocus();
    }
    // Takes the highlighter off the view while both still exist, before the members are destroyed.
    ~TSession() { Child.srcEdit->SetHighlighter(nullptr); }
  };

  // Puts `text` ("|" marks the caret) into the window's first view.
  static void SetText(TformChild &child, QString text) {
    // The text must contain a "|", since the offset found here is used unchecked.
    const int caret = int(text.indexOf(u'|'));
    text.remove(caret, 1);
    // Start of the caret's line, from which the column is counted from 1. For "ab\nc|" the caret
    // offset is 4 and the line starts at 3, giving column 2. On the first line lastIndexOf gives
    // -1 and the start is 0.
    const int lineStart = int(text.lastIndexOf(u'\n', caret - 1)) + 1;
    child.srcEdit->SetText(text.replace(QStringLiteral("\n"), QStringLiteral("\r\n")));
    child.srcEdit->SetCaretXY(BufferCoord(caret - lineStart + 1, int(text.left(caret).count(u'\n')) + 1));
  }

  static QString TextWithCaret(TformChild &child) {
    // The mark goes in before the line ends are shortened, because SelStart() counts in the text
    // with "\r\n". The other way round it would be off by one for each line above the caret.
    QString text = child.srcEdit->Text();
    return text.insert(child.srcEdit->SelStart(), u'|').replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  }

  // Types `keys`: "^" is Ctrl+Space, "\n" is Enter; a trigger character's list opens after its
  // timer, so each key waits for the events it caused.
  static void Type(TformChild &child, const QString &keys) {
    // "^" and "\n" are taken as commands, so a row cannot type a literal "^".
    for (QChar c : keys) {
      if (c == u'^')
        QTest::keyClick(child.srcEdit, Qt::Key_Space, Qt::ControlModifier);
      else if (c == u'\n')
        QTest::keyClick(child.srcEdit, Qt::Key_Return);
      else
        QTest::keyClicks(child.srcEdit, QString(c));
      // With TimerInterval at 0 this short wait is enough for the list to open before the next key
      // is sent.
      QTest::qWait(5);
    }
  }

private Q_SLOTS:
  void initTestCase() {
    QVERIFY(FDir.isValid());
    // Must come before the first window is made, so that user data is looked for in the temporary
    // folder.
    SetUserDataDir(FDir.filePath("userdata"));
    QVERIFY(QDir().mkpath(FDir.filePath("userdata/data")));
  }
  void init() {
    SettingsIni = new TMemIniFile();
    SettingsIni->WriteBool("Other", "CloseCodeCompletionWhenEmpty", false);
    // $cursor$ marks where the caret ends up: "<p>$cursor$</p>" becomes "<p>|</p>".
    HtmlTagSnippets = {"<abbr title=\"$cursor$\"></abbr>", "<br>$cursor$", "<p>$cursor$</p>"};
    HtmlTagItems.clear();
    // The display items must have the same order and number as the snippets, so they are built
    // from them.
    for (const QString &snippet : HtmlTagSnippets)
      HtmlTagItems.append(HtmlTagItem(snippet));
    // HtmlParamTags and HtmlParamLists belong together by index: "a" offers "href" and "title".
    HtmlParamTags = {"a"};
    HtmlParamLists = {"href title"};
    CssProperties = {"background", "color"};
    // while_each begins with the keyword while, so the keyword rows can check that typing "while"
    // and a bracket does not turn into the function.
    PhpFunctionNames = {"strlen", "while_each"};
    PhpFunctionItems = {"\\style{+B}strlen\\style{-B} string", "\\style{+B}while_each\\style{-B}"};
    FHints = 0;
    // Replaces the colour dialog: returning true accepts the colour, and no window waits for
    // input.
    CompletionColorDialog = [](QString &colour) {
      colour = QStringLiteral("#FF0000");
      return true;
    };
    CompletionLinkDialog = [] { return QStringLiteral("page.html"); };
  }
  // Undoes what init() set globally. SettingsIni is cleared after the delete so that nothing is
  // left pointing at freed settings.
  void cleanup() {
    CompletionColorDialog = nullptr;
    CompletionLinkDialog = nullptr;
    ClearSharedLists();
    delete SettingsIni;
    SettingsIni = nullptr;
  }

  void choiceCompletesAndPlacesTheCaret_data() {
    QTest::addColumn<QString>("highlighter");
    QTest::addColumn<QString>("specials0");
    QTest::addColumn<QString>("before"); // "|" marks the caret
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("hints"); // parameter hints the completion asked for
    QTest::newRow("pair snippet: caret at its mark") << "html" << "1" << "|" << "<p\n" << "<p>|</p>" << 0;
    QTest::newRow("void element has no closing part") << "html" << "1" << "|" << "<br\n" << "<br>|" << 0;
    // The text after the caret already closes the tag, so the snippet's own "</p>" must not be
    // added a second time.
    QTest::newRow("closing tag already there") << "html" << "1" << "|</p>" << "<p\n" << "<p>|</p>" << 0;
    // ">" both accepts the entry and is part of it, so it must appear only once.
    QTest::newRow("tag by its end character") << "html" << "1" << "|" << "<br>" << "<br>|" << 0;
    // The space opens the attribute list and the first Enter takes href with its quotes. The list
    // with the link entry then opens by itself, and the second Enter takes it, which inserts
    // page.html before the closing quote.
    QTest::newRow("attribute with quotes, then the link")
        << "html" << "1" << "|" << "<a \n\n" << "<a href=\"page.html|\"" << 0;
    QTest::newRow("attribute by its end character") << "html" << "1" << "<a |" << "^hr=" << "<a href=\"|\"" << 0;
    // An equals sign already follows, so only the name is completed and no second ="" is added.
    QTest::newRow("attribute before an equals sign") << "html" << "1" << "<a |=\"x\"" << "^hr\n" << "<a href|=\"x\"" << 0;
    QTest::newRow("PHP function gets its call") << "html" << "1" << "<?php |" << "str^\n" << "<?php strlen(|);" << 1;
    // The bracket is already there: the caret moves behind it, and neither a bracket nor a
    // semicolon is added.
    QTest::newRow("PHP function before a bracket")
        << "html" << "1" << "<?php |(1);" << "str^\n" << "<?php strlen(|1);" << 1;
    // The completion has left "strlen(|);". The typed "(" and ")" must go over the existing
    // brackets instead of doubling them, which leaves the caret before the semicolon.
    QTest::newRow("PHP function, then its brackets typed on")
        << "html" << "1" << "<?php |" << "str^\n(1)" << "<?php strlen(1)|;" << 1;
    QTest::newRow("PHP function, brackets typed on without pairs")
        << "html" << "0" << "<?php |" << "str^\n(1)" << "<?php strlen(1)|;" << 1;
    QTest::newRow("document function with parameters, file without ?>")
        << "html" << "1" << "<?php function summe($a, $b) {} |" << "sum^\n(1,2)"
        << "<?php function summe($a, $b) {} summe(1,2)|;" << 1;
    QTest::newRow("document function without parameters")
        << "html" << "0" << "<?php function now() {} |" << "no^\n()" << "<?php function now() {} now()|;" << 1;
    QTest::newRow("PHP function, then the whole statement typed on")
        << "html" << "1" << "<?php |" << "str^\n(1);" << "<?php strlen(1);|" << 1;
    QTest::newRow("PHP function, a variable argument typed on")
        << "html" << "1" << "<?php $a = 1; |" << "str^\n($a);" << "<?php $a = 1; strlen($a);|" << 1;
    // Nothing is typed after "->", so the list is opened with an empty word and Enter takes the
    // class's only method.
    QTest::newRow("method, then its brackets typed on")
        << "html" << "1" << "<?php class K { function paint($c) {} }\n$k = new K();\n$k->|" << "^\n(1)"
        << "<?php class K { function paint($c) {} }\n$k = new K();\n$k->paint(1)|;" << 1;
    QTest::newRow("superglobal gets its brackets") << "html" << "1" << "<?php |" << "$_GET\n" << "<?php $_GET[|]" << 0;
    // The same keys as in the next row: with Specials0 at 0 the typed "(" stays alone, with 1 its
    // partner is added behind the caret.
    QTest::newRow("keyword stays as typed") << "html" << "0" << "<?php |" << "while^(" << "<?php while(|" << 0;
    QTest::newRow("keyword gets its brackets") << "html" << "1" << "<?php |" << "while^(" << "<?php while(|)" << 0;
    // The first Enter completes the property with its semicolon. The second takes the colour entry
    // of the list that follows, and the replaced dialog supplies #FF0000.
    QTest::newRow("CSS property, then a colour")
        << "css" << "1" << "p { |" << "col\n\n" << "p { color: #FF0000|;" << 0;
  }
  void choiceCompletesAndPlacesTheCaret() {
    QFETCH(QString, highlighter);
    QFETCH(QString, specials0);
    QFETCH(QString, before);
    QFETCH(QString, keys);
    QFETCH(QString, after);
    QFETCH(int, hints);
    SettingsIni->WriteString("Replace", "Specials0", specials0);
    TSession session(FEngine, highlighter);
    TformChild &child = session.Child;
    // Only the completion's own requests count, not the hint's trigger characters.
    child.srcCompleteParams->TriggerChars.clear();
    // Counts the request and refuses it through canExecute, so no hint window opens to take part
    // in the keys that follow.
    child.srcCompleteParams->OnExecute = [this](TSrcCompletionType, TSrcCompletionProposal *, QString &, int &,
                                                int &, bool &canExecute) {
      ++FHints;
      canExecute = false;
    };
    SetText(child, before);
    Type(child, keys);
    QCOMPARE(TextWithCaret(child), after);
    QCOMPARE(FHints, hints);
  }

  // After a completion the list that fits the new place opens by itself.
  void nextListOpensAfterTheChoice_data() {
    QTest::addColumn<QString>("highlighter");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("firstEntry");
    QTest::addColumn<int>("context");
    QTest::newRow("link attribute offers the link dialog") << "html" << "|" << "<a \n" << "Link einfügen" << 24;
    QTest::newRow("CSS property offers its values") << "css" << "p { |" << "col\n" << "Farbe einfügen" << 8;
  }
  void nextListOpensAfterTheChoice() {
    QFETCH(QString, highlighter);
    QFETCH(QString, before);
    QFETCH(QString, keys);
    QFETCH(QString, firstEntry);
    QFETCH(int, context);
    TSession session(FEngine, highlighter);
    TformChild &child = session.Child;
    SetText(child, before);
    Type(child, keys);
    QVERIFY(child.srcCompleteCode->Active());
    QCOMPARE(int(child.CompletionContext), context);
    // value(0) gives an empty string for an empty list, so the check fails there instead of
    // reading out of range.
    QVERIFY(child.srcCompleteCode->ItemList.value(0).contains(firstEntry));
  }

  // Covers both ways of getting no value: the link callback returns the cancel mark, and the
  // colour callback is not set at all. In each case text and caret must stay as they were.
  void cancelledDialogInsertsNothing() {
    CompletionLinkDialog = [] { return QStringLiteral("$cancel$"); };
    CompletionColorDialog = nullptr;
    TSession session(FEngine, QStringLiteral("html"));
    TformChild &child = session.Child;
    SetText(child, "<a href=\"|\" color=\"\"");
    Type(child, "^\n");
    QCOMPARE(TextWithCaret(child), QStringLiteral("<a href=\"|\" color=\"\""));
    // Column 19 lies between the quotes of color="", as the text before its closing quote has 18
    // characters.
    child.srcEdit->SetCaretXY(BufferCoord(19, 1));
    Type(child, "^\n");
    QCOMPARE(TextWithCaret(child), QStringLiteral("<a href=\"\" color=\"|\""));
  }

  void phpListOpensWhileTypingOutsideStrings_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("opens");
    QTest::newRow("code") << "<?php |" << true;
    QTest::newRow("string") << "<?php echo 'x|';" << false;
    QTest::newRow("comment") << "<?php // x|" << false;
    QTest::newRow("markup") << "<p>|" << false;
  }
  void phpListOpensWhileTypingOutsideStrings() {
    QFETCH(QString, before);
    QFETCH(bool, opens);
    SettingsIni->WriteBool("Other", "CompletePhpFunctionsAuto", true);
    TSession session(FEngine, QStringLiteral("html"));
    TformChild &child = session.Child;
    SetText(child, before);
    // The same letter is typed in each row, so only the place of the caret decides whether the
    // list opens.
    Type(child, "s");
    QCOMPARE(child.srcCompleteCode->Active(), opens);
  }

  void iniAndXmlOpenNoList_data() {
    QTest::addColumn<QString>("highlighter");
    QTest::newRow("INI") << "ini";
    QTest::newRow("XML") << "xml";
  }
  void iniAndXmlOpenNoList() {
    QFETCH(QString, highlighter);
    TSession session(FEngine, highlighter);
    TformChild &child = session.Child;
    // Passes two trigger characters, "<" and the space, and ends with Ctrl+Space, so neither way
    // of opening the list may work.
    Type(child, "<a ^");
    QVERIFY(!child.srcCompleteCode->Active());
  }

  // Replacing "str" and adding the brackets and semicolon must form one undo step. A single Undo
  // brings back exactly what was typed by hand.
  void completionIsUndoneInOneStep() {
    TSession session(FEngine, QStringLiteral("html"));
    TformChild &child = session.Child;
    SetText(child, "<?php |");
    Type(child, "str^\n");
    QCOMPARE(child.srcEdit->Text(), QStringLiteral("<?php strlen();"));
    child.srcEdit->Undo();
    QCOMPARE(child.srcEdit->Text(), QStringLiteral("<?php str"));
  }
};

QTEST_MAIN(ChildCompletionInsertTest)
#include "ChildCompletionInsert_test.moc"
