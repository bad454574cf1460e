// Typing aids in a document window: closing tags, pairs, entities, replacements, brace blocks, indents, comment stars, column typing.
#include "documents/uChild.h"

#include "platform/completion/SrcCompletionProposal.h"
#include "platform/highlighters/SrcWebHighlighter.h"
#include "services/uMainLists.h"
#include "services/uPaths.h"
#include "services/uSettingsIni.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Each data row runs through the same path: settings are written, a session builds a shown window
// that picks them up, SetText places text and caret, Type sends real key events, and the resulting
// text is compared with its caret mark. The settings must be in place before the session is built.
// Settings, Replacements and HtmlTagSnippets are globals, so they need resetting between cases.
class ChildTypingTest : public QObject {
  Q_OBJECT

  QTemporaryDir FDir;
  // One engine serves the sessions of all cases; it outlives each session, whose highlighter keeps
  // working on it.
  TSrcWebEngine FEngine;

  // A shown document window with the HTML highlighter, blanks for tabs and a tab width of 2.
  struct TSession {
    // Declared before Child, so it is destroyed after the window that points to it.
    TSrcWebHighlighter Lighter;
    TformChild Child;
    explicit TSession(TSrcWebEngine &engine) : Lighter(TSrcWebMode::Html, &engine) {
      Child.srcEdit->SetHighlighter(&Lighter);
      Child.srcEdit->SetTabWidth(2);
      Child.srcEdit->SetOptions(Child.srcEdit->Options() | eoTabsToSpaces | eoAutoIndent);
      // With a zero interval the lists can open during the short wait that Type makes after each
      // key, instead of after the usual typing delay.
      Child.srcCompleteCode->TimerInterval = 0;
      Child.srcCompleteCloseTag->TimerInterval = 0;
      Child.show();
      Child.srcEdit->setFocus();
    }
    // Runs before the members are destroyed, so the view lets go of the highlighter while both
    // still exist.
    ~TSession() { Child.srcEdit->SetHighlighter(nullptr); }
  };

  // "|" marks the caret; "[" and "]" (when given) the corners of a column block.
  static void SetText(TformChild &child, QString text) {
    auto coord = [](const QString &s, int at) {
      const int lineStart = int(s.lastIndexOf(u'\n', at - 1)) + 1;
      return BufferCoord(at - lineStart + 1, int(s.left(at).count(u'\n')) + 1);
    };
    const int blockStart = int(text.indexOf(u'['));
    if (blockStart >= 0) {
      text.remove(blockStart, 1);
      const int blockEnd = int(text.indexOf(u']'));
      text.remove(blockEnd, 1);
      // The view gets Windows line breaks while the offsets come from the "\n" text; columns and
      // lines are the same in both, so no correction is needed.
      child.srcEdit->SetText(QString(text).replace(QStringLiteral("\n"), QStringLiteral("\r\n")));
      child.srcEdit->SetSelectionMode(smColumn);
      child.srcEdit->SetCaretAndSelection(coord(text, blockEnd), coord(text, blockStart), coord(text, blockEnd));
      return;
    }
    // Text without a "[" must contain a "|", as there is no fallback position for the caret.
    const int caret = int(text.indexOf(u'|'));
    text.remove(caret, 1);
    child.srcEdit->SetText(QString(text).replace(QStringLiteral("\n"), QStringLiteral("\r\n")));
    child.srcEdit->SetCaretXY(coord(text, caret));
  }

  static QString TextWithCaret(TformChild &child) {
    // SelStart counts in the text with "\r\n", so the mark goes in before the breaks are
    // shortened; afterwards the offset would be one too far for each line above the caret.
    QString text = child.srcEdit->Text();
    return text.insert(child.srcEdit->SelStart(), u'|').replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  }

  // QTest types ASCII only; other letters come as the key events a keyboard layout sends.
  static void TypeLetter(QWidget *view, QChar c) {
    // The key code is 0, so the letter reaches the view only through the text of the event.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(view, &press);
    QApplication::sendEvent(view, &release);
  }

  // "\n" is Enter, "\b" Backspace, "\x1" the Left arrow; a list opened by a key gets its event loop pass.
  static void Type(TformChild &child, const QString &keys) {
    for (QChar c : keys) {
      if (c == u'\n')
        QTest::keyClick(child.srcEdit, Qt::Key_Return);
      else if (c == u'\b')
        QTest::keyClick(child.srcEdit, Qt::Key_Backspace);
      else if (c == u'\x1')
        QTest::keyClick(child.srcEdit, Qt::Key_Left);
      else if (c.unicode() < 128)
        QTest::keyClicks(child.srcEdit, QString(c));
      else
        TypeLetter(child.srcEdit, c);
      // Waiting after each key, not once at the end, lets a list that opens on one key receive the
      // next one.
      QTest::qWait(2);
    }
  }

private Q_SLOTS:
  void initTestCase() {
    QVERIFY(FDir.isValid());
    // User data goes to the temporary folder, so the cases neither read nor change the real
    // profile.
    SetUserDataDir(FDir.filePath("userdata"));
    QVERIFY(QDir().mkpath(FDir.filePath("userdata/data")));
  }
  // QTest calls this before each data row as well, so a setting or replacement from one row cannot
  // reach the next.
  void init() {
    SettingsIni = new TMemIniFile();
    // The code list stays shut unless a case wants it, so typed "<" stays a plain character.
    SettingsIni->WriteBool("Other", "Completion", false);
    Replacements.clear();
  }
  void cleanup() {
    Replacements.clear();
    delete SettingsIni;
    SettingsIni = nullptr;
  }

  void typingAids_data() {
    // An empty string means the defaults. In "before" a "|" or a column block sets the start;
    // "after" carries a "|" in caret rows but plain text in block rows, where the position of the
    // caret is not compared.
    QTest::addColumn<QString>("settings"); // "Section/Key=value;..." on top of the defaults
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("after");
    QTest::newRow("start tag closed behind the caret") << "" << "<div class=\"x\"|" << ">" << "<div class=\"x\">|</div>";
    // The element name stands on an earlier line than the typed ">", so looking at the caret line
    // alone would not find it.
    QTest::newRow("start tag over two lines")
        << "" << "<p>a</p>\n<div\n  id=\"x\"|" << ">" << "<p>a</p>\n<div\n  id=\"x\">|</div>";
    QTest::newRow("void element") << "" << "<br|" << ">" << "<br>|";
    QTest::newRow("tag ending in a slash") << "" << "<img src=\"a\" /|" << ">" << "<img src=\"a\" />|";
    // The "</div>" below has no start tag yet and is taken as the partner of the new one, so no
    // second closing tag is added.
    QTest::newRow("unmatched closing tag below") << "" << "<div|\n</div>" << ">" << "<div>|\n</div>";
    QTest::newRow("closing tags off") << "Other/CompleteEndTagsAdd=0" << "<div|" << ">" << "<div>|";
    QTest::newRow("closing tag in a PHP string") << "" << "<?php echo '<b|'; ?>" << ">" << "<?php echo '<b>|</b>'; ?>";
    // In PHP code outside a string "<" and ">" are operators, so "<c>" is not treated as a tag;
    // inside the quotes of the row before, it is.
    QTest::newRow("no closing tag in PHP code") << "" << "<?php $a = $b <c|" << ">" << "<?php $a = $b <c>|";
    QTest::newRow("brackets paired") << "" << "|" << "(x[y" << "(x[y|])";
    QTest::newRow("quotes paired") << "" << "|" << "'\"" << "'\"|\"'";
    // "(" leaves "(|)", x goes in between, and the typed ")" steps over the one already there
    // instead of giving "(x))".
    QTest::newRow("bracket typed over") << "" << "|" << "(x)" << "(x)|";
    QTest::newRow("pairs off") << "Replace/Specials0=0;Replace/Specials3=0" << "|" << "('" << "('|";
    // The closing brace repeats the line's indent of 2 blanks, and the caret line gets one tab
    // width more, 4 blanks.
    QTest::newRow("brace block") << "" << "  a|" << "{" << "  a{\n    |\n  }";
    QTest::newRow("brace block waits for Enter")
        << "Replace/Specials2Linebreak=1" << "|" << "{\n" << "{\n  |\n}";
    // With the line break option the block is due only if Enter follows the brace directly. A
    // letter in between, or a caret move as in the next row, drops it, and Enter is then a plain
    // line break.
    QTest::newRow("brace without Enter stays single") << "Replace/Specials2Linebreak=1" << "|" << "{x\n" << "{x\n|";
    QTest::newRow("brace then the caret moved") << "Replace/Specials2Linebreak=1" << "a|" << "{\x1\n" << "a\n|{";
    QTest::newRow("umlaut in HTML text") << "" << "<p>|" << "\u00e4\u00df" << "<p>&auml;&szlig;|";
    QTest::newRow("umlaut in a PHP string") << "" << "<?php echo '|';" << "\u00e4" << "<?php echo '&auml;|';";
    QTest::newRow("umlaut in PHP code") << "" << "<?php |" << "\u00e4" << "<?php \u00e4|";
    QTest::newRow("umlaut in a comment") << "" << "<!-- |" << "\u00e4" << "<!-- \u00e4|";
    QTest::newRow("umlaut in a comment when asked") << "Replace/UmlsComments=1" << "<!-- |" << "\u00e4" << "<!-- &auml;|";
    // This letter stays as typed although the umlaut replacement is on, so the conversion does not
    // cover all letters beyond ASCII.
    QTest::newRow("letter without a named entity") << "" << "<p>|" << "\u00e6" << "<p>\u00e6|";
    QTest::newRow("umlauts off") << "Replace/Umls=0" << "<p>|" << "\u00e4" << "<p>\u00e4|";
    // The extra step lasts for one statement: after "b;" the next Enter goes back to the indent of
    // the "if".
    QTest::newRow("statement header indents") << "" << "<?php\nif ($a)|" << "\nb;\n" << "<?php\nif ($a)\n  b;\n|";
    // Enter after the header has already indented by 2; the brace typed there moves back to column
    // 1 before the block is opened from it.
    QTest::newRow("brace takes the step back")
        << "" << "<?php\nif ($a)|" << "\n{" << "<?php\nif ($a)\n{\n  |\n}";
    QTest::newRow("no indent after a plain call") << "" << "<?php\nfoo($a)|" << "\n" << "<?php\nfoo($a)\n|";
    QTest::newRow("indent off") << "Replace/AutomaticIndent=0" << "<?php\nif ($a)|" << "\n" << "<?php\nif ($a)\n|";
    QTest::newRow("comment opened on the caret line") << "" << "<?php\n/* a|" << "\n" << "<?php\n/* a\n * |";
    QTest::newRow("comment continued") << "" << "<?php\n/* a\n * b|" << "\n" << "<?php\n/* a\n * b\n * |";
    QTest::newRow("closed comment") << "" << "<?php\n/* a */|" << "\n" << "<?php\n/* a */\n|";
    QTest::newRow("comment star off") << "Replace/CommentsStar=0" << "<?php\n/* a|" << "\n" << "<?php\n/* a\n|";
    // The block covers column 2 on three lines, and the bracket pair goes around the selected part
    // of each line, so "b" becomes "(b)" and the text is kept.
    QTest::newRow("direct writing wraps each part")
        << "Other/SelectionDirect=1" << "a[bc\nabc\nab]c" << "(" << "a(b)c\na(b)c\na(b)c";
    QTest::newRow("direct writing puts the entity in front")
        << "Other/SelectionDirect=1" << "a[bc\nab]c" << "\u00fc" << "a&uuml;bc\na&uuml;bc";
    // Both corners lie in column 2, so the block has no width and acts as one caret over two
    // lines; x is inserted on each without replacing anything.
    QTest::newRow("direct writing into a caret over two lines")
        << "Other/SelectionDirect=1" << "a[bc\na]bc" << "x" << "axbc\naxbc";
    QTest::newRow("column block overwritten")
        << "Other/SelectionDirect=0" << "a[bc\nab]c" << "x" << "axc\naxc";
    QTest::newRow("Backspace before the block on every line")
        << "Other/SelectionDirect=1" << "ab[c\nab]c" << "\b" << "ac\nac";
  }
  void typingAids() {
    QFETCH(QString, settings);
    QFETCH(QString, before);
    QFETCH(QString, keys);
    QFETCH(QString, after);
    // "Other/SelectionDirect=1" splits into section "Other", key "SelectionDirect" and value "1".
    // This has to happen before the session below, since the window takes its settings when it is
    // built.
    for (const QString &setting : settings.split(u';', Qt::SkipEmptyParts)) {
      const QString key = setting.section(u'=', 0, 0);
      SettingsIni->WriteString(key.section(u'/', 0, 0), key.section(u'/', 1), setting.section(u'=', 1));
    }
    TSession session(FEngine);
    SetText(session.Child, before);
    Type(session.Child, keys);
    if (before.contains(u'[')) {
      const QString text = session.Child.srcEdit->Text();
      QCOMPARE(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), after);
      // The block must still span the lines after the key, so that further typing goes on in all
      // of them. Even a block without width passes, as its corners are on different lines.
      QVERIFY(session.Child.srcEdit->BlockBegin() != session.Child.srcEdit->BlockEnd());
    } else {
      QCOMPARE(TextWithCaret(session.Child), after);
    }
  }

  void replacementListWins() {
    // The user's own list comes before the built-in entities: the umlaut becomes "ae", neither
    // "&auml;" nor the "a:" of the second entry, whose flag is false. A plain ASCII character such
    // as "%" can be replaced as well.
    Replacements = {{QStringLiteral("\u00e4"), QStringLiteral("ae"), true},
                    {QStringLiteral("\u00e4"), QStringLiteral("a:"), false},
                    {QStringLiteral("%"), QStringLiteral("&#37;"), true}};
    TSession session(FEngine);
    SetText(session.Child, "<p>|");
    Type(session.Child, "\u00e4%");
    QCOMPARE(TextWithCaret(session.Child), QStringLiteral("<p>ae&#37;|"));
  }

  // "</" offers the innermost open element; a ">" that ends the tag list closes the tag too.
  void closingTagsFromTheLists() {
    // Overrides the value from init, because here the lists themselves are under test. It must
    // precede the session.
    SettingsIni->WriteBool("Other", "Completion", true);
    HtmlTagSnippets = {"<div>$cursor$</div>"};
    TSession session(FEngine);
    TformChild &child = session.Child;
    SetText(child, "<ul><li>a|");
    Type(child, "</");
    QVERIFY(child.srcCompleteCloseTag->Active());
    QCOMPARE(child.srcCompleteCloseTag->ItemList, QStringList{"</li>"});
    Type(child, "\n");
    QCOMPARE(TextWithCaret(child), QStringLiteral("<ul><li>a</li>|"));
    // "</" opens the list with "</ul>", the element still open once the "li" is closed. The ">"
    // accepts the entry and is not inserted a second time.
    Type(child, "</>");
    QCOMPARE(TextWithCaret(child), QStringLiteral("<ul><li>a</li></ul>|"));
    SetText(child, "<ul><li>a</li></ul>|");
    // "span" is not among the snippets, so the typed name stays, and its ">" both ends the list
    // and adds the closing tag.
    Type(child, "<span>");
    QCOMPARE(TextWithCaret(child), QStringLiteral("<ul><li>a</li></ul><span>|</span>"));
    HtmlTagSnippets.clear();
  }
};

QTEST_MAIN(ChildTypingTest)
#include "ChildTyping_test.moc"
