// Tests of the mouse hints' texts: the gutter hint of a line and the colour codes under the mouse.
#include "documents/MouseHints.h"
#include "platform/completion/SrcCompletionMarkup.h"

#include <QtTest>

// Calls GutterHintItems and ColorCodeAt with fixed input and compares the rows, positions and
// digits they return. Message rows are also run through SrcMarkupPlainText, so both the markup and
// the text left after reading it are covered. Qt Test runs a slot once per row of the slot with
// the same name plus _data, where such a slot exists.
class MouseHintsTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void gutterHintListsLineBookmarksAndMessages();
  void messagesShowLiterally_data();
  void messagesShowLiterally();
  void searchHitKeepsItsBoldPart();
  void colorCodeIsAWholeWord_data();
  void colorCodeIsAWholeWord();
};

void MouseHintsTest::gutterHintListsLineBookmarksAndMessages() {
  const QStringList items = GutterHintItems(12, {0, 3}, "Lesezeichen", {{"Fehler: tag <p> nicht geschlossen"}});
  // The order is fixed: bold heading, one row per bookmark number, the messages, then a row of 14
  // blanks. Each bookmark and message row ends in one added blank.
  QCOMPARE(items, (QStringList{"\\style{+B}Line: 12 \\style{-B}", "Lesezeichen: 0 ", "Lesezeichen: 3 ",
                               "Fehler: tag <p> nicht geschlossen ", QString(14, u' ')}));
}

// What the hint window draws of a message row is the message itself, whatever it holds.
void MouseHintsTest::messagesShowLiterally_data() {
  QTest::addColumn<QString>("message");
  QTest::newRow("backslash") << "C:\\temp\\new.css nicht gefunden";
  QTest::newRow("formatting command") << "\\style{+B}kein Befehl";
  QTest::newRow("markup") << "<b> & </b>";
  QTest::newRow("trailing backslash") << "Pfad endet auf \\";
}

void MouseHintsTest::messagesShowLiterally() {
  QFETCH(QString, message);
  const QStringList items = GutterHintItems(1, {}, "Lesezeichen", {{message}});
  // With no bookmarks the message directly follows the heading, hence index 1.
  QCOMPARE(SrcMarkupPlainText(items[1]), message + u' ');
}

void MouseHintsTest::searchHitKeepsItsBoldPart() {
  // The context "  foo(\$x) bar" with the match "(\$x)" at 5: blanks trimmed, the bold part moves along.
  const QStringList items = GutterHintItems(4, {}, "Lesezeichen", {{"  foo(\\$x) bar ", 5, 5}});
  // Trimming two leading blanks moves the match from 5 to 3, right behind "foo", and its length
  // stays 5. The backslash inside the match is doubled so that it is not read as a command.
  QCOMPARE(items[1], QString("foo\\style{+B}(\\\\$x)\\style{-B} bar "));
  QCOMPARE(SrcMarkupPlainText(items[1]), QString("foo(\\$x) bar "));
}

void MouseHintsTest::colorCodeIsAWholeWord_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("index");
  QTest::addColumn<bool>("found");
  QTest::addColumn<int>("start");
  QTest::addColumn<QString>("hex");
  QTest::newRow("six digits, on the hash") << "color: #a0B1c2;" << 7 << true << 7 << "a0B1c2";
  QTest::newRow("six digits, on the last") << "color: #a0B1c2;" << 13 << true << 7 << "a0B1c2";
  QTest::newRow("three digits doubled") << "x=#fff" << 4 << true << 2 << "ffffff";
  // Index 14 is the semicolon, one past the last digit at 13.
  QTest::newRow("behind the word") << "color: #a0B1c2;" << 14 << false << 0 << "";
  QTest::newRow("four digits") << "#abcd" << 1 << false << 0 << "";
  QTest::newRow("not hexadecimal") << "#ggg" << 1 << false << 0 << "";
  QTest::newRow("longer word") << "#fffx" << 1 << false << 0 << "";
  QTest::newRow("hash inside a word") << "a#fff" << 2 << false << 0 << "";
  QTest::newRow("outside the text") << "#fff" << 4 << false << 0 << "";
}

void MouseHintsTest::colorCodeIsAWholeWord() {
  QFETCH(QString, text);
  QFETCH(int, index);
  QFETCH(bool, found);
  QFETCH(int, start);
  QFETCH(QString, hex);
  int at = -1;
  QString digits;
  QCOMPARE(ColorCodeAt(text, index, at, digits), found);
  // Rows without a hit hold placeholders for start and hex, so only the return value counts there.
  if (found) {
    QCOMPARE(at, start);
    QCOMPARE(digits, hex);
  }
}

QTEST_MAIN(MouseHintsTest)
#include "MouseHints_test.moc"
