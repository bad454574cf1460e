// Tests of the text rules behind the document commands: conversions, comment markers, numbering, image tags, colour codes, inserted files.
#include "documents/TextCommands.h"

#include <QtTest>

// Checks pure text functions by exact comparison: the selected or typed text goes in, and the text
// to be put into the document or a parsed value comes out. Apart from the umlaut test, cases are
// rows of a table, run one by one, and keep no state between them. Results that are columns of
// numbers or file content use CRLF line breaks, whatever the input had.
class TextCommandsTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void conversionsRoundTrip_data();
  void conversionsRoundTrip();
  void umlautsLeaveAmpersandsAlone();
  void unwrapComment_data();
  void unwrapComment();
  void numberColumn_data();
  void numberColumn();
  void imageTag_data();
  void imageTag();
  void colorCode_data();
  void colorCode();
  void fileTextEndsInOneBreak_data();
  void fileTextEndsInOneBreak();
};

void TextCommandsTest::conversionsRoundTrip_data() {
  QTest::addColumn<int>("forth");
  QTest::addColumn<int>("back");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("converted");
  // The two numbers select a conversion and its reverse: 0 escapes the quotes, 1 takes the
  // backslashes away.
  QTest::newRow("quotes escaped") << 0 << 1 << "a \"b\" c" << "a \\\"b\\\" c";
  QTest::newRow("angle brackets") << 4 << 5 << "<p>x</p>" << "&lt;p&gt;x&lt;/p&gt;";
  QTest::newRow("double to single") << 2 << 3 << "say \"hi\"" << "say 'hi'";
}

void TextCommandsTest::conversionsRoundTrip() {
  QFETCH(int, forth);
  QFETCH(int, back);
  QFETCH(QString, text);
  QFETCH(QString, converted);
  QCOMPARE(EscapeSelText(text, forth), converted);
  // The reverse is run on the expected text, not on the result above, so the two directions are
  // checked independently.
  QCOMPARE(EscapeSelText(converted, back), text);
}

void TextCommandsTest::umlautsLeaveAmpersandsAlone() {
  // Contains an entity and a lone ampersand on purpose. Escaping ampersands as well would turn the
  // existing entity into visible text.
  const QString letters = QStringLiteral("Ä ö ß Ý ý ø &auml; & x");
  const QString entities = QStringLiteral("&Auml; &ouml; &szlig; &Yacute; &yacute; &oslash; &auml; & x");
  QCOMPARE(ConvertUmlauts(letters, true), entities);
  QCOMPARE(ConvertUmlauts(QStringLiteral("&auml;"), true), QStringLiteral("&auml;"));
  // Not a full reversal: the entity that stood in the original text becomes a letter too.
  QCOMPARE(ConvertUmlauts(entities, false), QStringLiteral("Ä ö ß Ý ý ø ä & x"));
  // Entities are matched as written.
  QCOMPARE(ConvertUmlauts(QStringLiteral("&AUML;"), false), QStringLiteral("&AUML;"));
}

void TextCommandsTest::unwrapComment_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("open");
  QTest::addColumn<QString>("close");
  QTest::addColumn<bool>("wrapped");
  QTest::addColumn<QString>("content");
  QTest::newRow("blanks inside") << "/* abc */" << "/*" << "*/" << true << "abc";
  QTest::newRow("no blanks") << "/*abc*/" << "/*" << "*/" << true << "abc";
  // Line breaks and tabs next to the markers are stripped like blanks.
  QTest::newRow("line breaks") << "<!--\r\n\tabc\r\n-->" << "<!--" << "-->" << true << "abc";
  // Blanks alone leave an empty content, but it still counts as wrapped.
  QTest::newRow("empty comment") << "/*  */" << "/*" << "*/" << true << "";
  // Starts with the opening and ends with the closing marker, but both use the same asterisk.
  // Three characters cannot hold two markers of two.
  QTest::newRow("markers overlap") << "/*/" << "/*" << "*/" << false << "";
  QTest::newRow("open only") << "/* abc" << "/*" << "*/" << false << "";
}

void TextCommandsTest::unwrapComment() {
  QFETCH(QString, text);
  QFETCH(QString, open);
  QFETCH(QString, close);
  QFETCH(bool, wrapped);
  QFETCH(QString, content);
  QString result;
  QCOMPARE(UnwrapComment(text, open, close, result), wrapped);
  // The content is compared only for a wrapped text; after a failure its value is left open.
  if (wrapped)
    QCOMPARE(result, content);
}

void TextCommandsTest::numberColumn_data() {
  QTest::addColumn<qint64>("start");
  QTest::addColumn<qint64>("step");
  QTest::addColumn<int>("count");
  QTest::addColumn<bool>("zeros");
  QTest::addColumn<QStringList>("numbers");
  // The width comes from the longest number, here the two digits of 10, and shorter ones are
  // padded in front.
  QTest::newRow("zeros") << qint64(1) << qint64(1) << 10 << true
                         << QStringList{"01", "02", "03", "04", "05", "06", "07", "08", "09", "10"};
  QTest::newRow("blanks") << qint64(1) << qint64(1) << 10 << false
                          << QStringList{" 1", " 2", " 3", " 4", " 5", " 6", " 7", " 8", " 9", "10"};
  // The third number, 3 * 2147483647 = 6442450941, no longer fits 32 bits, so start, step and sum
  // need 64.
  QTest::newRow("largest start") << qint64(2147483647) << qint64(2147483647) << 3 << false
                                 << QStringList{"2147483647", "4294967294", "6442450941"};
}

void TextCommandsTest::numberColumn() {
  QFETCH(qint64, start);
  QFETCH(qint64, step);
  QFETCH(int, count);
  QFETCH(bool, zeros);
  QFETCH(QStringList, numbers);
  // The last number is followed by a line break as well.
  QCOMPARE(NumberColumn(start, step, count, zeros), numbers.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

void TextCommandsTest::imageTag_data() {
  QTest::addColumn<QString>("src");
  QTest::addColumn<QString>("alt");
  QTest::addColumn<int>("width");
  QTest::addColumn<QString>("style");
  QTest::addColumn<QString>("tag");
  // An alt text of blanks and a width of 0 leave their attributes out.
  QTest::newRow("src alone") << "a.gif" << "  " << 0 << "" << "<img src=\"a.gif\" />";
  // The alt text is trimmed, and its quote is escaped because it would end the attribute.
  QTest::newRow("quote in alt") << "a.gif" << " 5\" disk " << 0 << ""
                                << "<img src=\"a.gif\" alt=\"5&quot; disk\" />";
  // The source goes in unchanged: escaping would turn the entity into a double one and break the
  // PHP tag.
  QTest::newRow("entity and php stay") << "<?php echo 'x&amp;'; ?>" << "" << 10 << ""
                                       << "<img src=\"<?php echo 'x&amp;'; ?>\" width=\"10\" />";
  QTest::newRow("style without leading blank") << "a.gif" << "" << 0 << " border: 1px;"
                                               << "<img src=\"a.gif\" style=\"border: 1px;\" />";
}

void TextCommandsTest::imageTag() {
  QFETCH(QString, src);
  QFETCH(QString, alt);
  QFETCH(int, width);
  QFETCH(QString, style);
  QFETCH(QString, tag);
  // Fields not set here keep their defaults, which must add nothing to the tag.
  TImageTagValues values;
  values.Src = src;
  values.Alt = alt;
  values.Width = width;
  values.Style = style;
  QCOMPARE(ImageTag(values), tag);
}

void TextCommandsTest::colorCode_data() {
  QTest::addColumn<QString>("word");
  QTest::addColumn<bool>("valid");
  QTest::addColumn<QColor>("color");
  QTest::newRow("six digits") << "#FFcc00" << true << QColor(255, 204, 0);
  // Each digit is repeated: f80 becomes ff8800, which is 255, 136, 0.
  QTest::newRow("three digits doubled") << "#f80" << true << QColor(255, 136, 0);
  QTest::newRow("not hex") << "#FFCC0G" << false << QColor();
  QTest::newRow("no hash") << "FFCC00" << false << QColor();
  // With the hash, three or six digits are accepted; a length in between is refused.
  QTest::newRow("five digits") << "#FFCC0" << false << QColor();
}

void TextCommandsTest::colorCode() {
  QFETCH(QString, word);
  QFETCH(bool, valid);
  QFETCH(QColor, color);
  QColor parsed;
  QCOMPARE(ParseColorCode(word, parsed), valid);
  if (valid)
    QCOMPARE(parsed, color);
}

void TextCommandsTest::fileTextEndsInOneBreak_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("inserted");
  QTest::newRow("no final break") << "a\r\nb" << "a\r\nb\r\n";
  // A break that is already there must not be doubled.
  QTest::newRow("final break") << "a\r\nb\r\n" << "a\r\nb\r\n";
  QTest::newRow("Unix breaks") << "a\nb\n" << "a\r\nb\r\n";
  // A lone carriage return counts as a full line break.
  QTest::newRow("Mac breaks") << "a\rb" << "a\r\nb\r\n";
  // An empty file inserts nothing, not even the closing break.
  QTest::newRow("empty") << "" << "";
}

void TextCommandsTest::fileTextEndsInOneBreak() {
  QFETCH(QString, text);
  QFETCH(QString, inserted);
  QCOMPARE(InsertableFileText(text), inserted);
}

// Needs no GUI application: QColor is used as a plain value, and no window is opened.
QTEST_GUILESS_MAIN(TextCommandsTest)
#include "TextCommands_test.moc"
