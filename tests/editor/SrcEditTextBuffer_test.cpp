// Tests of the line buffer: loading and saving, events, tabs, the longest line, big edits.
#include "editor/SrcEditTextBuffer.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <functional>

// Lets the data tables carry an encoding as a column value, for addColumn and QFETCH.
Q_DECLARE_METATYPE(TSrcTextEncoding)

class SrcEditTextBufferTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // QtTest runs these slots one by one, and a slot ending in _data fills the rows for the slot of
  // the same name. The tests share no members: each builds its own lists. Only the arena's byte
  // count outlives a list, so the tests that use it compare with a value taken at their start.
  void byteOrderMarkInsideTextIsKept();
  void roundTripKeepsBytes_data();
  void roundTripKeepsBytes();
  void loadSplitsLinesAndDetectsFormat_data();
  void loadSplitsLinesAndDetectsFormat();
  void mixedBreaksSaveAsCrLf();
  void encodingsRoundTrip_data();
  void encodingsRoundTrip();
  void ansiSaveReportsLoss();
  void invalidBytesAreReported();
  void utf8DecodingMatchesQt_data();
  void utf8DecodingMatchesQt();
  void tabsAndHighBytesStayInTheirLines();
  void pieceBoundariesDoNotShowInTheLines_data();
  void pieceBoundariesDoNotShowInTheLines();
  void strictLoadLeavesBufferWhenTextIsNotExact();
  void setTextKeepsFormatAndNul();
  void textJoinsWithCrLf();
  void textJoinsEveryStoredForm_data();
  void textJoinsEveryStoredForm();
  void getOutsideGivesEmpty();
  void badIndexRaises();
  void eventsComeInOrder();
  void deleteLinesCutsRunAndFiresAfterUpdate();
  void putKeepsObjectAndRange();
  void exchangeSwapsWholeRecords();
  void tabExpansion_data();
  void tabExpansion();
  void longestLineFollowsEdits();
  void capacityBelowCountRaises();
  void randomEditsMatchPlainList();
  void saveToFileIsAtomic();
  void largeLoadEditsLikeSmallOne();
  void untouchedLinesAnswerLikeLookedAtOnes_data();
  void untouchedLinesAnswerLikeLookedAtOnes();
  void arenaHandsOutPiecesMadeReadyAhead();
  void loadedTextHoldsAboutItsBytes_data();
  void loadedTextHoldsAboutItsBytes();
  void replaceInLineMatchesPut_data();
  void replaceInLineMatchesPut();
};

void SrcEditTextBufferTest::roundTripKeepsBytes_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<int>("format");
  QTest::newRow("crlf") << QByteArray("a\r\nbb\r\n\r\nccc") << 0;
  QTest::newRow("crlf final break") << QByteArray("a\r\nb\r\n") << 0;
  QTest::newRow("lf") << QByteArray("a\nbb\n\nccc") << 1;
  QTest::newRow("lf final break") << QByteArray("x\n") << 1;
  QTest::newRow("cr") << QByteArray("a\rbb\r\rccc\r") << 2;
  // Text without a break gets format 0, the value that CR LF text gets as well.
  QTest::newRow("no break") << QByteArray("single line") << 0;
  QTest::newRow("empty") << QByteArray() << 0;
  QTest::newRow("only break") << QByteArray("\n") << 1;
  // The length 9 takes in the literal's own closing NUL, so the last line is two NULs. Without a
  // length the array would end at the first NUL, after "a".
  QTest::newRow("nul kept") << QByteArray("a\0b\nc\0\n\0", 9) << 1;
  // The high bytes include 81 and 9D, which Windows-1252 leaves without a character; they must
  // still come back as the same bytes.
  QTest::newRow("ansi high bytes") << QByteArray("caf\xe9 \x80 \x81\x9d\xff\r\n\x93q\x94") << 0;
  QTest::newRow("tabs") << QByteArray("\ta\tb\n\t\n") << 1;
}

// Every file with one break style comes back byte for byte, final break and NULs included.
void SrcEditTextBufferTest::roundTripKeepsBytes() {
  QFETCH(QByteArray, bytes);
  QFETCH(int, format);
  TSrcEditStringList list;
  list.LoadFromBytes(bytes);
  QCOMPARE(int(list.FileFormat()), format);
  // Starts as the opposite of what is expected, so a save that never writes the flag fails the
  // check.
  bool lossless = false;
  QCOMPARE(list.SaveToBytes(TSrcTextEncoding::Ansi, &lossless), bytes);
  QVERIFY(lossless);
  // Saving to a stream with no encoding given must produce the same bytes as the explicit Ansi
  // save.
  QBuffer dev;
  dev.open(QIODevice::WriteOnly);
  QVERIFY(list.SaveToStream(dev));
  QCOMPARE(dev.data(), bytes);
}

void SrcEditTextBufferTest::loadSplitsLinesAndDetectsFormat_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QStringList>("lines");
  QTest::addColumn<int>("format");
  QTest::newRow("empty") << QByteArray() << QStringList() << 0;
  // A final break opens one more, empty line: one break gives two lines. Saving relies on this to
  // write the final break again.
  QTest::newRow("a crlf") << QByteArray("a\r\n") << QStringList{"a", ""} << 0;
  QTest::newRow("mixed") << QByteArray("a\rb\n") << QStringList{"a", "b", ""} << 0;
  // Only CR followed by LF is a pair. In the order LF, CR each is a break of its own, which leaves
  // an empty line between them, and two styles in one text give format 0.
  QTest::newRow("lf cr is two breaks") << QByteArray("a\n\rb") << QStringList{"a", "", "b"} << 0;
  QTest::newRow("cr only") << QByteArray("a\rb") << QStringList{"a", "b"} << 2;
  QTest::newRow("lf only") << QByteArray("a\nb") << QStringList{"a", "b"} << 1;
}

void SrcEditTextBufferTest::loadSplitsLinesAndDetectsFormat() {
  QFETCH(QByteArray, bytes);
  QFETCH(QStringList, lines);
  QFETCH(int, format);
  TSrcEditStringList list;
  // A format no load has set: a row that expects 0 or 1 fails if loading leaves the old value in
  // place, and the empty row shows that even a load without text resets it.
  list.SetFileFormat(2);
  list.LoadFromBytes(bytes);
  QCOMPARE(list.ToStringList(), lines);
  QCOMPARE(int(list.FileFormat()), format);
}

void SrcEditTextBufferTest::mixedBreaksSaveAsCrLf() {
  TSrcEditStringList list;
  list.LoadFromBytes("a\rb\nc\r\nd\n");
  QCOMPARE(int(list.FileFormat()), 0);
  // Five lines are joined by four breaks, all CR LF, whichever break stood there in the loaded
  // bytes. Mixed text is thus the case where saving does not give the source back.
  QCOMPARE(list.SaveToBytes(), QByteArray("a\r\nb\r\nc\r\nd\r\n"));
}

void SrcEditTextBufferTest::encodingsRoundTrip_data() {
  QTest::addColumn<TSrcTextEncoding>("encoding");
  QTest::addColumn<QString>("text");
  const QString text = QString::fromUtf8("plain\nUmlaut \xc3\xa4\xc3\xb6\xc3\xbc\n\xe2\x82\xac and \xf0\x9f\x98\x80\n\ttab\n");
  QTest::newRow("utf8") << TSrcTextEncoding::Utf8 << text;
  QTest::newRow("utf16le") << TSrcTextEncoding::Utf16LE << text;
  QTest::newRow("utf16be") << TSrcTextEncoding::Utf16BE << text;
  QTest::newRow("utf8 cr") << TSrcTextEncoding::Utf8 << QString::fromUtf8("\xc3\xa4\r\xe2\x82\xac\r");
  // Only empty lines: the buffer holds no text bytes at all.
  QTest::newRow("utf8 empty lines") << TSrcTextEncoding::Utf8 << QStringLiteral("\n\n\n");
  // UTF-16 lines are scanned eight units at a time: a tab, a character above 255
  // or a break at each place of such a run.
  const QString runs = QString::fromUtf8("01\t3456789abcdef tab in the first run\r\n"
                                         "0123456789a\tbcdef tab in the second\r\n"
                                         "\xe2\x82\xac" "123456789abcdef wide first\r\n"
                                         "0123456789abcdefghijklmn\xe2\x82\xac wide last\r\n"
                                         "0123456789abcd\xc3\xa4 latin-1 only\r\n"
                                         "01234567\r\n0123456\r\n\r\n");
  // Counted from the start of its line, the tab is at 2 in the first line and at 11 in the second,
  // the euro sign at 0 and then at 24. The last lines put breaks after eight and after seven
  // characters, and one directly behind another.
  QTest::newRow("utf16le runs") << TSrcTextEncoding::Utf16LE << runs;
  QTest::newRow("utf16be runs") << TSrcTextEncoding::Utf16BE << runs;
}

// Breaks are found in decoded text; lines come back as the same characters and bytes.
void SrcEditTextBufferTest::encodingsRoundTrip() {
  QFETCH(TSrcTextEncoding, encoding);
  QFETCH(QString, text);
  QByteArray bytes;
  if (encoding == TSrcTextEncoding::Utf8) {
    bytes = text.toUtf8();
  } else {
    // The expected bytes are built one code unit at a time, without a Qt encoder. A character
    // above U+FFFF is two units here, so each half of the pair gets its own two bytes in the
    // chosen order.
    for (QChar c : text) {
      const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
      bytes += encoding == TSrcTextEncoding::Utf16LE ? QByteArray{&lo, 1} + QByteArray{&hi, 1}
                                                      : QByteArray{&hi, 1} + QByteArray{&lo, 1};
    }
  }
  TSrcEditStringList list;
  list.LoadFromBytes(bytes, encoding);
  QString expectedText = text;
  QCOMPARE(list.SaveToText(), expectedText);
  QCOMPARE(list.SaveToBytes(encoding), bytes);
  // The pair must come first in the pattern: with the single CR tried before it, each CR LF would
  // count as two breaks and add an empty line.
  const QStringList lines = text.split(QRegularExpression("\r\n|\r|\n"));
  QCOMPARE(list.ToStringList(), lines);
  for (int i = 0; i < lines.size(); ++i)
    QCOMPARE(list.ExpandedLineLength(i), TSrcEditStringList::ExpandedColumns(lines[i], list.TabWidth()));
}

void SrcEditTextBufferTest::ansiSaveReportsLoss() {
  TSrcEditStringList list;
  // The three lines hold a euro sign, a Greek alpha and U+0080. Windows-1252 has the euro sign at
  // byte 80, so that line can be saved; alpha has no byte there, and U+0080 has none either
  // because its number is taken by the euro sign. Both become a question mark.
  list.LoadFromText(QString::fromUtf8("ok \xe2\x82\xac\n\xce\xb1 alpha\n\xc2\x80"));
  QVERIFY(!list.CanEncode(TSrcTextEncoding::Ansi));
  bool lossless = true;
  QCOMPARE(list.SaveToBytes(TSrcTextEncoding::Ansi, &lossless), QByteArray("ok \x80\n? alpha\n?"));
  QVERIFY(!lossless);
  list.Put(1, u"beta");
  list.Put(2, u"\u00e9");
  QVERIFY(list.CanEncode(TSrcTextEncoding::Ansi));
}

void SrcEditTextBufferTest::invalidBytesAreReported() {
  TSrcEditStringList list;
  QVERIFY(list.LoadFromBytes("ok \xc3\xa4\n", TSrcTextEncoding::Utf8));
  // C3 announces one continuation byte, but an opening bracket follows. The load answers false and
  // yet replaces the lines, as the count of 2 shows: the text and the empty line after its break.
  QVERIFY(!list.LoadFromBytes("bad \xc3(\n", TSrcTextEncoding::Utf8));
  QCOMPARE(list.Count(), 2);
  // Three bytes cannot be whole UTF-16 units, so the last one makes the load inexact.
  QVERIFY(!list.LoadFromBytes(QByteArray("a\0b", 3), TSrcTextEncoding::Utf16LE));
  // Read as Ansi these two bytes are ordinary letters, not a byte order mark, and the load is
  // exact.
  QVERIFY(list.LoadFromBytes(QByteArray("\xff\xfe", 2), TSrcTextEncoding::Ansi));
  // Half a surrogate pair can sit in a QString but has no valid UTF-8 form, so the save must
  // report a loss.
  list.LoadFromText(QString(QChar(0xD800)) + "x");
  bool lossless = true;
  list.SaveToBytes(TSrcTextEncoding::Utf8, &lossless);
  QVERIFY(!lossless);
}

void SrcEditTextBufferTest::utf8DecodingMatchesQt_data() {
  QTest::addColumn<QByteArray>("line");
  // Sixteen ASCII bytes before and after a sequence put it behind a stretch that can be handled
  // many bytes at once, and a further such stretch behind it.
  const QByteArray run16("0123456789abcdef");
  // The literal is split because a hex escape takes every hex digit that follows: "\xA4b" in one
  // piece would be read as a single, too large number.
  QTest::newRow("two bytes") << QByteArray("a\xC3\xA4" "b");
  QTest::newRow("three bytes above 255") << QByteArray("5 \xE2\x82\xAC");
  QTest::newRow("four bytes") << QByteArray("x\xF0\x9F\x98\x80y");
  QTest::newRow("highest code point") << QByteArray("\xF4\x8F\xBF\xBF");
  // U+FFFE, U+FFFF and U+FDD0 are non-characters, yet their UTF-8 is well formed, so they must
  // decode without an error.
  QTest::newRow("non-characters") << QByteArray("\xEF\xBF\xBE\xEF\xBF\xBF\xEF\xB7\x90");
  QTest::newRow("mark at line start") << QByteArray("\xEF\xBB\xBFx");
  QTest::newRow("latin-1 range only") << QByteArray("Gr\xC3\xBC\xC3\x9F\xC2\x80");
  QTest::newRow("invalid after 16 ascii") << run16 + QByteArray("\xC3(") + run16;
  QTest::newRow("valid after 16 ascii") << run16 + QByteArray("\xC3\xA4") + run16;
  QTest::newRow("overlong two") << QByteArray("\xC0\x80");
  QTest::newRow("overlong three") << QByteArray("\xE0\x80\x80");
  QTest::newRow("overlong four") << QByteArray("\xF0\x80\x80\x80");
  QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80");
  QTest::newRow("above U+10FFFF") << QByteArray("\xF4\x90\x80\x80");
  QTest::newRow("F5") << QByteArray("\xF5\x80\x80\x80");
  QTest::newRow("stray continuation") << QByteArray("a\x80" "b");
  QTest::newRow("cut by the line end") << QByteArray("ab\xE2\x82");
  QTest::newRow("cut by ascii") << QByteArray("\xF0\x9F\x98x");
  QTest::newRow("two-byte lead at the line end") << QByteArray("ab\xC3");
  // The first C3 is cut off by the second, which starts a valid letter of its own. Skipping two
  // bytes for the bad lead would lose that letter.
  QTest::newRow("two-byte lead before a lead") << QByteArray("\xC3\xC3\xA4");
  QTest::newRow("latin-1 range then above 255") << QByteArray("\xC3\xA4\xE2\x82\xAC");
}

// Lines are decoded without Qt's decoder where they are valid: the characters and
// the verdict stay the ones Qt's strict decoder gives.
void SrcEditTextBufferTest::utf8DecodingMatchesQt() {
  QFETCH(QByteArray, line);
  // Stateless makes an incomplete sequence at the end an error instead of keeping it for a later
  // call. ConvertInitialBom keeps a leading mark as a character; Qt would drop it otherwise, and
  // the row with a mark at the line start would differ.
  QStringDecoder reference(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
  const QString expected = reference(line);
  TSrcEditStringList list;
  // The same bytes come once before a break and once at the end of the data, so a sequence cut
  // short is met in both places and must give the same characters in both lines.
  const bool exact = list.LoadFromBytes(line + "\n" + line, TSrcTextEncoding::Utf8);
  // The error flag belongs to the decoding done above, so it can only be read after the reference
  // has run.
  QCOMPARE(exact, !reference.hasError());
  QCOMPARE(list.ToStringList(), (QStringList{expected, expected}));
}

// A tab or a character above 127 counts for its own line only, wherever the break between
// the lines falls among the bytes scanned together.
void SrcEditTextBufferTest::tabsAndHighBytesStayInTheirLines() {
  // The plain run grows from 0 to 39 bytes, which moves each break by one place per turn.
  for (int k = 0; k < 40; ++k) {
    const QByteArray plain(k, 'x');
    const QByteArray bytes = plain + "\n\t\xC3\xA4\n" + plain + "\r\n\xC3\xA4" + plain + "\t";
    TSrcEditStringList list;
    QVERIFY(list.LoadFromBytes(bytes, TSrcTextEncoding::Utf8));
    QCOMPARE(list.Count(), 4);
    // The last line has k + 1 characters before its tab, which then fills up to the next multiple
    // of 8. For k = 7 that is 8 / 8 * 8 + 8 = 16; for k = 0 it is 8, and the second line wins with
    // its tab and one letter, 9 columns.
    QCOMPARE(list.LongestLineLength(), std::max(9, (k + 1) / 8 * 8 + 8));
    QCOMPARE(list.ExpandedLineLength(0), k);
    QCOMPARE(list.ExpandedLineLength(1), 9);
    QCOMPARE(list.ExpandedLineLength(2), k);
    QCOMPARE(list.ExpandedLineLength(3), (k + 1) / 8 * 8 + 8);
    QCOMPARE(list.Get(1), QStringLiteral("\t\u00e4"));
    list.SetFileFormat(dffWindows);
    QByteArray crlf = bytes;
    // The pairs are first reduced to LF and then all LFs widened. Widening alone would turn a CR
    // LF already there into CR CR LF.
    crlf.replace("\r\n", "\n").replace("\n", "\r\n");
    QCOMPARE(list.SaveToBytes(TSrcTextEncoding::Utf8), crlf);
  }
}

void SrcEditTextBufferTest::pieceBoundariesDoNotShowInTheLines_data() {
  QTest::addColumn<TSrcTextEncoding>("encoding");
  QTest::addColumn<QByteArray>("bytes");
  // Devices are read a megabyte at a time; `at` puts `tail` across that boundary.
  constexpr int piece = 1024 * 1024;
  // Fills whole lines until fewer than 81 bytes are missing, then pads with x so that tail starts
  // exactly at offset `at`. A filler line with CR LF has 28 bytes, so 53 to 80 places remain for
  // the padding and its count cannot become negative.
  auto across = [](int at, const QByteArray &tail, const QByteArray &lineBreak = "\r\n") {
    QByteArray bytes;
    while (bytes.size() < at - 80)
      bytes += "<p>some text of a line</p>" + lineBreak;
    bytes += QByteArray(at - bytes.size(), 'x');
    return bytes + tail + lineBreak + "last";
  };
  // CR is the last byte of the first piece and LF the first byte of the second. They must count as
  // one break; taken apart they would add an empty line.
  QTest::newRow("cr lf across") << TSrcTextEncoding::Ansi << across(piece - 1, "\r\nnext");
  // Here the CR at the end of the piece is a whole break, but only the next piece can tell. All
  // the other breaks are CR too, so a wrong guess would also show in the format.
  QTest::newRow("lone cr at the end") << TSrcTextEncoding::Ansi << across(piece - 1, "\rnext", "\r");
  QTest::newRow("utf-8 sequence across") << TSrcTextEncoding::Utf8 << across(piece - 1, "\xE2\x82\xAC");
  // The lead byte ends one piece and the bytes that make it invalid start the next, so the verdict
  // must survive the change of pieces.
  QTest::newRow("invalid utf-8 across") << TSrcTextEncoding::Utf8 << across(piece - 1, "\xE2\x82(");
  // The first line is read over more than three pieces before its break comes, and its only letter
  // above 127 is at the very end. The second line is a megabyte of tabs without a final break.
  QTest::newRow("line longer than pieces") << TSrcTextEncoding::Utf8
                                           << QByteArray(3 * piece, 'a') + "\xC3\xA4\n" + QByteArray(piece, '\t');
  QByteArray utf16;
  // Lines take 14 or 16 bytes, and every third one ends in LF alone, so the format is that of
  // mixed breaks. The loop stops once the text reaches past the first piece.
  for (int i = 0; utf16.size() < piece + 64; ++i)
    utf16 += QByteArray("l\0i\0n\0e\0 \0\xAC\x20", 12) + (i % 3 ? QByteArray("\r\0\n\0", 4) : QByteArray("\n\0", 2));
  QTest::newRow("utf-16 le over pieces") << TSrcTextEncoding::Utf16LE << utf16;
  // The extra byte is half a unit, which makes the load inexact only at the very end of the
  // device.
  QTest::newRow("utf-16 le odd length") << TSrcTextEncoding::Utf16LE << utf16 + "z";
  // Writing a zero after every letter turns the run into UTF-16 LE. It ends two bytes before the
  // boundary, so the CR unit fills the first piece to its last byte and the LF unit opens the
  // second.
  QByteArray crAtEnd = QByteArray(piece - 2, 'a');
  for (int i = 0; i < piece - 2; i += 2)
    crAtEnd[i + 1] = 0;
  QTest::newRow("utf-16 cr lf across") << TSrcTextEncoding::Utf16LE << crAtEnd + QByteArray("\r\0\n\0b\0", 6);
}

// A device read in pieces gives the lines, style and verdict of the whole bytes.
void SrcEditTextBufferTest::pieceBoundariesDoNotShowInTheLines() {
  QFETCH(TSrcTextEncoding, encoding);
  QFETCH(QByteArray, bytes);
  TSrcEditStringList whole;
  const bool wholeExact = whole.LoadFromBytes(bytes, encoding);
  QBuffer device(&bytes);
  QVERIFY(device.open(QIODevice::ReadOnly));
  TSrcEditStringList pieces;
  // Set to the wrong answer beforehand, so the comparison below fails if the load never writes it.
  bool exact = !wholeExact;
  // The return value tells whether the device could be read; whether the text was valid comes back
  // in exact. The rows with invalid text therefore still need true here.
  QVERIFY(pieces.LoadFromDevice(device, encoding, false, &exact));
  QCOMPARE(exact, wholeExact);
  QCOMPARE(int(pieces.FileFormat()), int(whole.FileFormat()));
  QCOMPARE(pieces.Count(), whole.Count());
  QVERIFY(pieces.ToStringList() == whole.ToStringList());
  QCOMPARE(pieces.SaveToBytes(encoding), whole.SaveToBytes(encoding));
}

// Giving up half-way (a bad line after a megabyte of good ones) keeps the old lines.
void SrcEditTextBufferTest::strictLoadLeavesBufferWhenTextIsNotExact() {
  TSrcEditStringList list;
  list.LoadFromBytes("old\nlines");
  QByteArray bytes;
  while (bytes.size() < 2 * 1024 * 1024)
    bytes += "gr\xC3\xBC\xC3\x9F\r\n";
  bytes += "bad \xC3(\r\n";
  QBuffer device(&bytes);
  QVERIFY(device.open(QIODevice::ReadOnly));
  bool exact = true;
  // With the third argument true, inexact text leaves the list alone. The call still returns true
  // because reading worked, so a caller has to look at exact to learn that nothing was loaded.
  QVERIFY(list.LoadFromDevice(device, TSrcTextEncoding::Utf8, true, &exact));
  QVERIFY(!exact);
  QCOMPARE(list.ToStringList(), (QStringList{"old", "lines"}));
  // The rejected text has CR LF breaks, so format 1 shows that the old format stays along with the
  // old lines.
  QCOMPARE(int(list.FileFormat()), 1);
  QByteArray odd("a\0b");
  QBuffer oddDevice(&odd);
  QVERIFY(oddDevice.open(QIODevice::ReadOnly));
  QVERIFY(list.LoadFromDevice(oddDevice, TSrcTextEncoding::Utf16LE, true, &exact));
  QVERIFY(!exact);
  QCOMPARE(list.Count(), 2);
  bytes.truncate(bytes.indexOf("bad"));
  // The strict load above has moved the device forward. Read again from the start and without the
  // bad line, the text is exact and this time replaces the old lines and their format.
  QVERIFY(device.seek(0));
  QVERIFY(list.LoadFromDevice(device, TSrcTextEncoding::Utf8, true, &exact));
  QVERIFY(exact);
  QCOMPARE(list.Get(0), QStringLiteral("gr\u00FC\u00DF"));
  QCOMPARE(int(list.FileFormat()), 0);
}

void SrcEditTextBufferTest::setTextKeepsFormatAndNul() {
  TSrcEditStringList list;
  list.SetFileFormat(1);
  // Unlike a load, SetText opens no empty line after a final break: these 7 characters make two
  // lines, where LoadFromBytes would give three. The CR LF inside does not change the format set
  // before either.
  list.SetText(QStringView(u"a\0b\r\nc\n", 7));
  QCOMPARE(list.Count(), 2);
  QCOMPARE(list.Get(0), QStringView(u"a\0b", 3).toString());
  QCOMPARE(int(list.FileFormat()), 1);
  // A single break is one empty line, while empty text is no line at all. The two must stay apart,
  // as the counts 1 and 0 show.
  list.SetText(u"\n");
  QCOMPARE(list.ToStringList(), QStringList{""});
  list.SetText(u"");
  QCOMPARE(list.Count(), 0);
}

void SrcEditTextBufferTest::textJoinsWithCrLf() {
  TSrcEditStringList list;
  list.LoadFromBytes("a\nb\n");
  // Text() joins with CR LF whatever the format is; SaveToText uses the list's own format, here
  // LF. Both end in a break because the loaded text ends in an empty line.
  QCOMPARE(list.Text(), QString("a\r\nb\r\n"));
  QCOMPARE(list.SaveToText(), QString("a\nb\n"));
}

void SrcEditTextBufferTest::textJoinsEveryStoredForm_data() {
  QTest::addColumn<QStringList>("lines");
  QTest::newRow("none") << QStringList{};
  QTest::newRow("one empty line") << QStringList{""};
  QTest::newRow("empty lines between") << QStringList{"", "a", "", "", "b", ""};
  QTest::newRow("latin-1 above 127") << QStringList{"caf\u00e9", "\u00ff\u0080x"};
  QTest::newRow("wide lines beside narrow ones")
      << QStringList{"ascii", "\u20ac uro", "\U0001F600 pair", "", "\u00e9"};
  QTest::newRow("long line before short ones") << QStringList{QString(5000, u'x'), "ab", QString(300, u'\u20ac'), "c"};
  QStringList many;
  for (int i = 0; i < 200000; ++i)
    many << (i % 7 == 0 ? QString() : i % 5 == 0 ? QStringLiteral("w\u20ac%1").arg(i) : QStringLiteral("line %1").arg(i));
  QTest::newRow("many blocks") << many;
}

// One CR LF between lines, nothing after the last, whatever form each line is stored in; a line's view
// through one reused buffer shows just that line, whatever the line before it left in the buffer.
void SrcEditTextBufferTest::textJoinsEveryStoredForm() {
  QFETCH(QStringList, lines);
  TSrcEditStringList list;
  list.AddStrings(lines);
  QCOMPARE(list.Count(), int(lines.size()));
  QCOMPARE(list.Text(), lines.join(QStringLiteral("\r\n")));
  QString buffer;
  for (int i = 0; i < list.Count(); ++i)
    QCOMPARE(list.LineView(i, buffer), QStringView(lines[i]));
  // Going backwards gives each line the other neighbour as its predecessor in the buffer. In the
  // row with 5000 characters first, "ab" follows the long line on the way up and the wide one on
  // the way down.
  for (int i = list.Count() - 1; i >= 0; --i)
    QCOMPARE(list.LineView(i, buffer), QStringView(lines[i]));
  // An index equal to the count gives an empty view and must not show what the last line left in
  // the buffer.
  QVERIFY(list.LineView(list.Count(), buffer).isEmpty());
}

// Reading outside the list is allowed and gives an empty or zero answer. A range read there is 0,
// not SrcRangeUnknown, which a newly inserted line gets.
void SrcEditTextBufferTest::getOutsideGivesEmpty() {
  TSrcEditStringList list;
  list.Add(u"x");
  QCOMPARE(list.Get(1), QString());
  QCOMPARE(list.Get(-1), QString());
  QCOMPARE(list.GetObject(5), nullptr);
  QCOMPARE(list.Ranges(5), TSrcRange(0));
  QCOMPARE(list.ExpandedLineLength(3), 0);
}

void SrcEditTextBufferTest::badIndexRaises() {
  TSrcEditStringList list;
  list.Add(u"x");
  // Caught by hand because the message matters too: it must name the index that was asked for.
  try {
    list.Delete(1);
    QFAIL("no error");
  } catch (const ESrcEditStringList &e) {
    QCOMPARE(QString::fromStdString(e.what()), QString("Invalid stringlist index 1"));
  }
  QVERIFY_THROWS_EXCEPTION(ESrcEditStringList, list.Insert(2, u"y"));
  // Put has one index more than the lines: at the count it appends, as the end of this test shows,
  // and only beyond that it raises. With one line, index 1 is allowed and 2 is not.
  QVERIFY_THROWS_EXCEPTION(ESrcEditStringList, list.Put(2, u"y"));
  QVERIFY_THROWS_EXCEPTION(ESrcEditStringList, list.Exchange(0, 1));
  QVERIFY_THROWS_EXCEPTION(ESrcEditStringList, list.SetRanges(1, 0));
  QVERIFY_THROWS_EXCEPTION(ESrcEditStringList, list.InsertLines(3, 1));
  list.Put(1, u"appended");
  QCOMPARE(list.Count(), 2);
}

void SrcEditTextBufferTest::eventsComeInOrder() {
  TSrcEditStringList list;
  QStringList log;
  list.OnChanging = [&](TSrcEditStringList *) { log << "changing"; };
  list.OnChange = [&](TSrcEditStringList *) { log << "change"; };
  list.OnCleared = [&](TSrcEditStringList *) { log << "cleared"; };
  list.OnInserted = [&](TSrcEditStringList *, int i, int n) { log << QString("inserted %1 %2").arg(i).arg(n); };
  list.OnDeleted = [&](TSrcEditStringList *, int i, int n) { log << QString("deleted %1 %2").arg(i).arg(n); };
  list.OnPut = [&](TSrcEditStringList *, int i, int n) { log << QString("put %1 %2").arg(i).arg(n); };
  list.Add(u"a");
  list.Insert(0, u"b");
  list.Put(1, u"c");
  list.Delete(0);
  list.AddStrings(QStringList{"x", "y"});
  list.InsertLines(1, 2);
  list.Clear();
  // Each edit logs changing, its own event and change, in that order. Several lines added by one
  // call are told in one event: after the delete one line is left, so both AddStrings and
  // InsertLines report index 1 and count 2.
  QCOMPARE(log, (QStringList{"changing", "inserted 0 1", "change", "changing", "inserted 0 1", "change",
                             "changing", "put 1 1", "change", "changing", "deleted 0 1", "change",
                             "changing", "inserted 1 2", "change", "changing", "inserted 1 2", "change",
                             "changing", "cleared", "change"}));
  log.clear();
  // Within an update the load brings no pair of its own: the whole block logs one changing and one
  // change. The list was empty, so no cleared or deleted event comes before the three inserted
  // lines.
  list.BeginUpdate();
  list.LoadFromBytes("1\n2\n3");
  list.EndUpdate();
  QCOMPARE(log, (QStringList{"changing", "inserted 0 3", "change"}));
}

void SrcEditTextBufferTest::deleteLinesCutsRunAndFiresAfterUpdate() {
  TSrcEditStringList list;
  list.LoadFromBytes("0\n1\n2\n3");
  QStringList log;
  list.OnChange = [&](TSrcEditStringList *s) { log << QString("change %1").arg(s->Count()); };
  list.OnDeleted = [&](TSrcEditStringList *s, int i, int n) { log << QString("deleted %1 %2 %3").arg(i).arg(n).arg(s->Count()); };
  // The run is cut to the lines that exist: of the 10 asked for from index 2 only 2 are there, and
  // the event reports 2. Here change comes before deleted, the reverse of Delete, so both handlers
  // already see the shorter list.
  list.DeleteLines(2, 10);
  QCOMPARE(log, (QStringList{"change 2", "deleted 2 2 2"}));
  QCOMPARE(list.ToStringList(), (QStringList{"0", "1"}));
  // A count of zero is allowed and leaves the lines as they are.
  list.DeleteLines(0, 0);
  QCOMPARE(list.Count(), 2);
}

void SrcEditTextBufferTest::putKeepsObjectAndRange() {
  TSrcEditStringList list;
  int marker = 0;
  list.Add(u"abc");
  list.PutObject(0, &marker);
  list.SetRanges(0, 42);
  // The euro sign does not fit in one byte a character as the old text did, so object and range
  // must survive even a change in how the text is stored.
  list.Put(0, u"\u20ac wide now");
  QCOMPARE(list.GetObject(0), static_cast<void *>(&marker));
  QCOMPARE(list.Ranges(0), TSrcRange(42));
  QCOMPARE(list.Get(0), QStringView(u"\u20ac wide now").toString());
  // The line that had the object and the range moves to index 1. The new one must start with
  // neither, rather than take over what belonged to that place.
  list.Insert(0, u"new");
  QCOMPARE(list.GetObject(0), nullptr);
  QCOMPARE(list.Ranges(0), SrcRangeUnknown);
}

void SrcEditTextBufferTest::exchangeSwapsWholeRecords() {
  TSrcEditStringList list;
  int a = 0, b = 0;
  list.AddObject(u"short", &a);
  list.Add(u"middle");
  list.AddObject(u"a much longer \u20ac line", &b);
  list.SetRanges(0, 7);
  // Texts of different length, one with a euro sign, trade places, and each object and the range 7
  // must travel with its text. The line between them stays untouched.
  list.Exchange(0, 2);
  QCOMPARE(list.ToStringList(), (QStringList{QStringView(u"a much longer \u20ac line").toString(), "middle", "short"}));
  QCOMPARE(list.GetObject(0), static_cast<void *>(&b));
  QCOMPARE(list.GetObject(2), static_cast<void *>(&a));
  QCOMPARE(list.Ranges(2), TSrcRange(7));
}

void SrcEditTextBufferTest::tabExpansion_data() {
  QTest::addColumn<QString>("line");
  QTest::addColumn<int>("tabWidth");
  QTest::addColumn<QString>("expanded");
  // A tab is filled up with tab characters, one for each column it covers: after "a" at width 4
  // these are 3, so the expanded text has 5 characters. At width 1 a tab turns into a space
  // instead.
  QTest::newRow("width 4") << "a\tb" << 4 << "a\t\t\tb";
  QTest::newRow("width 1") << "a\tb" << 1 << "a b";
  QTest::newRow("leading tab") << "\tx" << 8 << QString(8, '\t') + "x";
  // A tab that begins exactly at a stop still moves on by a full width, so 4 columns become 8.
  QTest::newRow("tab at stop") << "abcd\t" << 4 << "abcd\t\t\t\t";
  QTest::newRow("no tab") << "plain" << 4 << "plain";
  QTest::newRow("empty") << "" << 4 << "";
}

void SrcEditTextBufferTest::tabExpansion() {
  QFETCH(QString, line);
  QFETCH(int, tabWidth);
  QFETCH(QString, expanded);
  TSrcEditStringList list;
  list.Add(line);
  // The same line behind a euro sign holds a character above 255, so the length is also checked
  // for wide text. It starts one column later, which changes what each tab covers.
  list.Add(QChar(0x20AC) + line);
  // The width changes after the lines are in, so lengths for the old width must not be used any
  // more.
  list.SetTabWidth(tabWidth);
  QCOMPARE(list.ExpandedLine(0), expanded);
  QCOMPARE(list.ExpandedLineLength(0), int(expanded.size()));
  QCOMPARE(list.ExpandedLineLength(1), TSrcEditStringList::ExpandedColumns(QChar(0x20AC) + line, tabWidth));
}

// The cache never answers a stale maximum, while a change rescans no more than its block.
void SrcEditTextBufferTest::longestLineFollowsEdits() {
  TSrcEditStringList list;
  QCOMPARE(list.LongestLineLength(), 0);
  QStringList lines;
  // Lengths run from 0 to 49 over and over, so 49 is the answer once the single line of 300 has
  // gone.
  for (int i = 0; i < 5000; ++i)
    lines << QString(i % 50, 'x');
  lines[3000] = QString(300, 'y');
  list.AddStrings(lines);
  QCOMPARE(list.LongestLineLength(), 300);
  // Shortening the longest line is the hard case: the new maximum cannot be had from the old one
  // and the new text alone, other lines must be looked at.
  list.Put(3000, u"short");
  QCOMPARE(list.LongestLineLength(), 49);
  list.Put(10, QString(70, 'z'));
  QCOMPARE(list.LongestLineLength(), 70);
  list.Insert(4000, QString("\t\tq"));
  QCOMPARE(list.LongestLineLength(), 70);
  list.SetTabWidth(40);
  QCOMPARE(list.LongestLineLength(), 81);
  list.Delete(4000);
  QCOMPARE(list.LongestLineLength(), 70);
  list.Clear();
  QCOMPARE(list.LongestLineLength(), 0);
}

void SrcEditTextBufferTest::capacityBelowCountRaises() {
  TSrcEditStringList list;
  list.AddStrings(QStringList{"a", "b", "c"});
  QCOMPARE(list.Capacity(), 16);
  // A capacity below the count would cut lines off, so it raises and leaves the old value.
  QVERIFY_THROWS_EXCEPTION(EListError, list.SetCapacity(2));
  QCOMPARE(list.Capacity(), 16);
  list.InsertLines(0, 2);
  // Two more lines make five, and the capacity reported is then exactly that count, below the 16
  // from before.
  QCOMPARE(list.Capacity(), 5);
}

// Many inserts, deletes and replacements across block boundaries against a plain list.
void SrcEditTextBufferTest::randomEditsMatchPlainList() {
  // The fixed seed gives the same edits in every run, so a failure can be repeated.
  QRandomGenerator rng(1234);
  TSrcEditStringList list;
  QStringList model;
  QByteArray bytes;
  for (int i = 0; i < 20000; ++i)
    bytes += QByteArray::number(i) + QByteArray(int(rng.bounded(60)), 'k') + '\n';
  list.LoadFromBytes(bytes);
  model = QString::fromLatin1(bytes).split('\n');
  QCOMPARE(list.Count(), int(model.size()));
  for (int step = 0; step < 6000; ++step) {
    const int op = int(rng.bounded(5));
    // The index may equal the count. Insert then appends, while a delete or replacement drawn
    // there fails its condition and falls through to the last branch, which inserts empty lines.
    const int at = int(rng.bounded(model.size() + 1));
    // Up to 199 characters, either Latin or Chinese, so narrow and wide text meet in the same
    // places and lines change from one to the other.
    const QString text = QString(int(rng.bounded(200)), QChar(rng.bounded(2) ? u'a' : u'\u4e2d'));
    if (op == 0) {
      list.Insert(at, text);
      model.insert(at, text);
    } else if (op == 1 && at < model.size()) {
      list.Delete(at);
      model.removeAt(at);
    } else if (op == 2 && at < model.size()) {
      list.Put(at, text);
      model[at] = text;
    } else if (op == 3) {
      // Every hundredth step may delete up to 2999 lines, a run far longer than the usual limit of
      // 39.
      const int n = int(rng.bounded(step % 100 == 0 ? 3000 : 40));
      list.DeleteLines(at, n);
      // DeleteLines cuts the count itself, the model gets it cut by hand: the two have to agree
      // for runs that reach past the end.
      model.remove(at, std::min<qsizetype>(n, model.size() - at));
    } else {
      const int n = int(rng.bounded(300));
      list.InsertLines(at, n);
      model.insert(at, n, QString());
    }
    if (step % 500 == 0) {
      // No text here holds a tab, so a line's length in characters is also its length in columns.
      qsizetype longest = 0;
      for (const QString &line : model)
        longest = std::max(longest, line.size());
      QCOMPARE(list.LongestLineLength(), int(longest));
      // The edit may have left `at` outside the lines. QStringList::value then gives an empty
      // string, as Get does.
      QCOMPARE(list.Get(at), model.value(at));
    }
  }
  QCOMPARE(list.Count(), int(model.size()));
  QCOMPARE(list.ToStringList(), model);
  QCOMPARE(list.SaveToText(), model.join(u'\n'));
}

// The old file stays when the save cannot complete: a folder sits where the file goes.
void SrcEditTextBufferTest::saveToFileIsAtomic() {
  QTemporaryDir dir;
  const QString name = dir.filePath("doc.txt");
  TSrcEditStringList list;
  list.LoadFromBytes("first\nsecond\n");
  QString error;
  QVERIFY(list.SaveToFile(name, TSrcTextEncoding::Ansi, &error));
  TSrcEditStringList back;
  QVERIFY(back.LoadFromFile(name));
  QCOMPARE(back.SaveToBytes(), QByteArray("first\nsecond\n"));
  // A folder of that name cannot be replaced by a file, so the save must fail and say why.
  QVERIFY(QDir(dir.path()).mkdir("folder.txt"));
  QVERIFY(!list.SaveToFile(dir.filePath("folder.txt"), TSrcTextEncoding::Ansi, &error));
  QVERIFY(!error.isEmpty());
  QVERIFY(!back.LoadFromFile(dir.filePath("missing.txt"), TSrcTextEncoding::Ansi, &error));
  // The failed load leaves the three lines from before: two with text and the empty one after the
  // final break.
  QCOMPARE(back.Count(), 3);
}

void SrcEditTextBufferTest::byteOrderMarkInsideTextIsKept() {
  TSrcEditStringList lines;
  // EF BB BF at the start of the second line is text, the character U+FEFF. It must stay in the
  // line and not be dropped like a mark at the start of a file.
  const QByteArray bytes("a\r\n\xEF\xBB\xBF" "b\r\n");
  QVERIFY(lines.LoadFromBytes(bytes, TSrcTextEncoding::Utf8));
  QCOMPARE(lines.Get(1), QString(QChar(0xFEFF)) + QLatin1Char('b'));
}

// A load large enough to take its text from an arena: blocks sized to their lines, then
// edited (grown, split, emptied) like any others, and the arena given back with them.
void SrcEditTextBufferTest::largeLoadEditsLikeSmallOne() {
  QStringList mirror;
  QByteArray bytes;
  for (int i = 0; i < 200000; ++i) {
    mirror << QStringLiteral("line %1 ").arg(i) + QString(80, QChar(u'a' + i % 26));
    bytes += mirror.last().toLatin1() + '\n';
  }
  mirror << QString();
  // The count covers all arenas, so the test measures against its value beforehand. The inner
  // scope ends the list's life before the last check, which expects the count to be back at this
  // number.
  const size_t heldBefore = TSrcTextArena::HeldBytes();
  {
    TSrcEditStringList list;
    list.LoadFromBytes(bytes, TSrcTextEncoding::Utf8);
    // The text, with one byte per line beside it, comes from the arena; a line's record
    // is made only once its block is looked at, so the load holds little beyond its bytes.
    QVERIFY(TSrcTextArena::HeldBytes() >= heldBefore + size_t(bytes.size()));
    const size_t loaded = list.MemoryUsed();
    // The limit is 5 percent above the size of the text, which leaves no room for a full record
    // for each of the 200001 lines.
    QVERIFY(loaded < size_t(bytes.size()) * 21 / 20);
    // Reading lines, forwards and backwards, leaves them as loaded.
    for (int i = 149000; i < 151000; ++i)
      QCOMPARE(list.Get(i), mirror[i]);
    for (int i = 151000; i-- > 149000;)
      QCOMPARE(list.LineLength(i), int(mirror[i].size()));
    QCOMPARE(list.MemoryUsed(), loaded);
    // A question about a line's tabs gives its block its records.
    QCOMPARE(list.ExpandedLine(150000), mirror[150000]);
    QVERIFY(list.MemoryUsed() > loaded);
    // Asking about one line may cost the records of its block only. Records made for the whole
    // list would exceed these 16 KB by far.
    QVERIFY(list.MemoryUsed() < loaded + 16 * 1024);
    QCOMPARE(list.Count(), mirror.size());

    list.Put(1000, QString(40000, u'p')); // grows its block past the split limit
    mirror[1000] = QString(40000, u'p');
    // List and mirror must be edited in the same order, as the indexes shift: after this insert
    // the long line put at 1000 is at 1001, and index 7 below means the line loaded as number 6.
    list.Insert(5, QStringLiteral("inserted"));
    mirror.insert(5, QStringLiteral("inserted"));
    list.DeleteLines(100000, 3000);
    mirror.remove(100000, 3000);
    // The arrow is above 255, so the line no longer fits in the one byte a character it was loaded
    // with.
    list.ReplaceInLine(7, {{0, 4, QStringLiteral("\u2192")}});
    mirror[7].replace(0, 4, QStringLiteral("\u2192"));
    list.Exchange(2, 150000);
    mirror.swapItemsAt(2, 150000);
    QCOMPARE(list.ToStringList(), mirror);
    QCOMPARE(list.SaveToBytes(TSrcTextEncoding::Utf8), mirror.join(u'\n').toUtf8());
  }
  QCOMPARE(TSrcTextArena::HeldBytes(), heldBefore);
}

void SrcEditTextBufferTest::untouchedLinesAnswerLikeLookedAtOnes_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<int>("encoding");
  const auto lines = [](int count, const std::function<QByteArray(int)> &line, const QByteArray &br) {
    QByteArray out;
    for (int i = 0; i < count; ++i)
      out += line(i) + br;
    return out;
  };
  const int ansi = int(TSrcTextEncoding::Ansi);
  const int utf8 = int(TSrcTextEncoding::Utf8);
  QTest::newRow("ascii lf") << lines(1500, [](int i) { return QByteArray(i % 97, char('a' + i % 26)); }, "\n")
                            << ansi;
  QTest::newRow("tabs crlf, no final break")
      << lines(1500, [](int i) { return QByteArray(i % 7, '\t') + QByteArray::number(i) + (i % 5 ? "\tx" : ""); },
               "\r\n")
             .chopped(2)
      << ansi;
  // Bytes 80..9F are characters above 255 in Windows-1252: their blocks are stored wide.
  QTest::newRow("ansi high bytes, cr")
      << lines(1500,
               [](int i) {
                 // Five of the 1500 lines, 7, 307, 607, 907 and 1207, have characters above 255;
                 // the others have letters below 256 and a tab.
                 return QByteArray(i % 300 == 7 ? "\x80 euro \x93q\x94" : "caf\xe9 \xff\t") + QByteArray::number(i);
               },
               "\r")
      << ansi;
  // Letters above 127 in lines long enough to be widened many characters at a time.
  QTest::newRow("ansi long latin-1 lines")
      << lines(1500,
               [](int i) {
                 // The phrase has 21 characters and is repeated one to five times, so lines have
                 // 21 to 105 characters before their number.
                 return QByteArray("\xe4\xf6\xfc\xdf \xe9\xe8 caf\xe9 na\xefve \xff\xa0").repeated(1 + i % 5) +
                        QByteArray::number(i);
               },
               "\n")
      << ansi;
  QTest::newRow("utf-8 umlauts and a wide line")
      << lines(1500,
               [](int i) {
                 return (i % 400 == 3 ? QByteArray("\xe4\xb8\xad ") : QByteArray("Gr\xc3\xbc\xc3\x9f" "e ")) +
                        QByteArray::number(i);
               },
               "\n")
      << utf8;
  QTest::newRow("empty lines") << lines(1500, [](int i) { return i % 3 ? QByteArray() : QByteArray("x"); }, "\r\n")
                               << utf8;
}

// Lines fresh from a load answer saving, encoding checks, the longest line, a tab width
// change and deleting whole runs of them as they do once they have been looked at.
void SrcEditTextBufferTest::untouchedLinesAnswerLikeLookedAtOnes() {
  QFETCH(QByteArray, bytes);
  QFETCH(int, encoding);
  const auto enc = TSrcTextEncoding(encoding);
  TSrcEditStringList fresh;
  TSrcEditStringList seen;
  fresh.LoadFromBytes(bytes, enc);
  seen.LoadFromBytes(bytes, enc);
  // Every line of this list is read once before any comparison starts.
  for (int i = 0; i < seen.Count(); ++i)
    seen.Get(i);
  // The whole text and the reads through a reused buffer agree with reading line by line.
  QStringList lines;
  QString buffer;
  for (int i = 0; i < fresh.Count(); ++i) {
    lines << fresh.Get(i);
    QCOMPARE(fresh.LineView(i, buffer).toString(), lines.last());
  }
  QCOMPARE(fresh.Text(), lines.join(QStringLiteral("\r\n")));
  bool freshLossless = false;
  bool seenLossless = false;
  // Each row uses a single break style, so saving in the encoding of the load must give exactly
  // the loaded bytes.
  QCOMPARE(fresh.SaveToBytes(enc, &freshLossless), bytes);
  QCOMPARE(seen.SaveToBytes(enc, &seenLossless), bytes);
  QCOMPARE(freshLossless, seenLossless);
  QCOMPARE(fresh.SaveToBytes(TSrcTextEncoding::Utf8), seen.SaveToBytes(TSrcTextEncoding::Utf8));
  QCOMPARE(fresh.CanEncode(TSrcTextEncoding::Ansi), seen.CanEncode(TSrcTextEncoding::Ansi));
  QCOMPARE(fresh.LongestLineLength(), seen.LongestLineLength());
  fresh.SetTabWidth(3);
  seen.SetTabWidth(3);
  QCOMPARE(fresh.LongestLineLength(), seen.LongestLineLength());

  // A third list loses whole runs before any of its lines has been read. Of 1501 lines the first
  // 700 and the last 600 go, 201 stay, and "end" is added behind them. The expected lines are cut
  // from the other list in the same way.
  TSrcEditStringList cut;
  cut.LoadFromBytes(bytes, enc);
  cut.DeleteLines(0, 700);
  cut.DeleteLines(cut.Count() - 600, 600);
  cut.Add(QStringLiteral("end"));
  QStringList rest = seen.ToStringList().mid(700);
  rest = rest.mid(0, rest.size() - 600);
  rest << QStringLiteral("end");
  QCOMPARE(cut.ToStringList(), rest);

  // Read backwards and by jumps, then given ranges and objects that an edit keeps.
  for (int i = fresh.Count(); i-- > 0;)
    QCOMPARE(fresh.Get(i), seen.Get(i));
  // Steps of 389 lines, wrapped at the count, jump to and fro through the list instead of reading
  // neighbours in turn.
  for (int k = 0; k < 300; ++k)
    QCOMPARE(fresh.LineLength(k * 389 % fresh.Count()), seen.LineLength(k * 389 % fresh.Count()));
  for (int i = 0; i < fresh.Count(); i += 3)
    fresh.SetRanges(i, TSrcRange(i + 1));
  fresh.PutObject(600, &fresh);
  fresh.Put(601, QStringLiteral("changed"));
  fresh.Insert(2, QStringLiteral("inserted"));
  seen.Put(601, QStringLiteral("changed"));
  seen.Insert(2, QStringLiteral("inserted"));
  QCOMPARE(fresh.Ranges(0), TSrcRange(1));
  QCOMPARE(fresh.Ranges(4), TSrcRange(4));
  QCOMPARE(fresh.Ranges(1201), TSrcRange(1201));
  QCOMPARE(fresh.GetObject(601), static_cast<void *>(&fresh));
  QCOMPARE(fresh.ToStringList(), seen.ToStringList());
  for (int i = 0; i < fresh.Count(); i += 97)
    QCOMPARE(fresh.ExpandedLineLength(i), seen.ExpandedLineLength(i));
}

// Pieces made ready ahead are handed out in turn; one too small for a request is given
// back, as is the one still ahead when the load closes; nothing is taken after that.
void SrcEditTextBufferTest::arenaHandsOutPiecesMadeReadyAhead() {
  constexpr size_t MB = size_t(1) << 20;
  const size_t heldBefore = TSrcTextArena::HeldBytes();
  {
    TSrcTextArena arena(200 * MB);
    std::vector<std::pair<char *, size_t>> taken;
    // The four requests add up to 183 MB, the lower limit checked below. The third is larger than
    // the two before it together.
    for (const size_t size : {40 * MB, 40 * MB, 100 * MB, 3 * MB}) {
      char *p = arena.Take(size);
      QVERIFY(p);
      // Both the first and the last byte must belong to the arena.
      QVERIFY(arena.Owns(p) && arena.Owns(p + size - 1));
      // Each piece is filled to its end with its own number, 1 to 4. If a later piece overlapped
      // an earlier one, or memory were given back too soon, the numbers read after closing would
      // differ.
      std::memset(p, int(taken.size()) + 1, size);
      taken.emplace_back(p, size);
    }
    arena.Close();
    // Closing ends the handing out, even for 16 bytes, but the pieces already taken stay valid
    // until the arena itself is destroyed.
    QVERIFY(!arena.Take(16));
    for (size_t i = 0; i < taken.size(); ++i) {
      const auto [p, size] = taken[i];
      QCOMPARE(int(p[0]), int(i) + 1);
      QCOMPARE(int(p[size - 1]), int(i) + 1);
      // For every pair, one piece must end at or before the start of the other.
      for (size_t j = 0; j < taken.size(); ++j)
        QVERIFY(j == i || p + size <= taken[j].first || taken[j].first + taken[j].second <= p);
    }
    // The pieces in use count, the one left ahead does not.
    QVERIFY(TSrcTextArena::HeldBytes() - heldBefore >= 183 * MB);
    QVERIFY(TSrcTextArena::HeldBytes() - heldBefore <= 300 * MB);
  }
  QCOMPARE(TSrcTextArena::HeldBytes(), heldBefore);
}

void SrcEditTextBufferTest::loadedTextHoldsAboutItsBytes_data() {
  QTest::addColumn<int>("megabytes10"); // the size in tenths of a megabyte
  QTest::addColumn<bool>("wide");
  QTest::addColumn<bool>("fromDevice");
  QTest::newRow("4.5 MB") << 45 << false << false;
  QTest::newRow("6 MB from a file") << 60 << false << true;
  QTest::newRow("16.5 MB") << 165 << false << false;
  QTest::newRow("65 MB from a file, past one piece") << 650 << false << true;
  // Stored in two bytes a character, the text outgrows what its bytes let expect.
  QTest::newRow("6 MB of Greek lines from a file") << 60 << true << true;
}

// From a few megabytes on the text comes from an arena of its own, whose pages come to
// what the text takes rather than to whole huge pages or pieces.
void SrcEditTextBufferTest::loadedTextHoldsAboutItsBytes() {
  QFETCH(int, megabytes10);
  QFETCH(bool, wide);
  QFETCH(bool, fromDevice);
  const qsizetype size = qsizetype(megabytes10) * 1024 * 1024 / 10;
  QByteArray bytes;
  // The loop below can pass the wanted size by at most one line, which stays under 100 bytes even
  // with the Greek tail, so the reserved space is enough.
  bytes.reserve(size + 200);
  const QByteArray tail = wide ? QStringLiteral(" \u03b1\u03b2\u03b3\u03b4 \u03b5\u03b6\u03b7\u03b8").toUtf8() : "";
  for (int i = 0; bytes.size() < size; ++i)
    bytes += "  <item id=\"" + QByteArray::number(i) + "\">" + QByteArray(20 + i % 40, char('a' + i % 26)) + tail + '\n';
  const size_t heldBefore = TSrcTextArena::HeldBytes();
  {
    TSrcEditStringList list;
    if (fromDevice) {
      QBuffer buffer(&bytes);
      QVERIFY(buffer.open(QIODevice::ReadOnly));
      QVERIFY(list.LoadFromStream(buffer, TSrcTextEncoding::Utf8));
    } else {
      QVERIFY(list.LoadFromBytes(bytes, TSrcTextEncoding::Utf8));
    }
    const size_t held = TSrcTextArena::HeldBytes() - heldBefore;
    // At least 95 percent of the text must be held by the arena, which shows that the load took
    // its memory there. The upper limit compares with what the list says it uses, so space held
    // but not used may be about 1 percent.
    QVERIFY2(held >= size_t(bytes.size()) * 19 / 20, qPrintable(QString::number(held)));
    QVERIFY2(double(held) <= double(list.MemoryUsed()) * 1.01,
             qPrintable(QStringLiteral("%1 held for %2 used").arg(held).arg(list.MemoryUsed())));
    QCOMPARE(list.SaveToBytes(TSrcTextEncoding::Utf8), bytes);
  }
  QCOMPARE(TSrcTextArena::HeldBytes(), heldBefore);
}

// Several replacements in one store give the line, its expanded length, the longest
// line and the saved bytes that putting the same text would, without an event until
// the changed lines are told.
void SrcEditTextBufferTest::replaceInLineMatchesPut_data() {
  QTest::addColumn<QString>("line");
  // The test splits this string at every semicolon and comma, so a replacement text can hold
  // neither.
  QTest::addColumn<QString>("edits"); // start,length,text;... (0-based, ascending)

  QTest::newRow("same length") << "a thing and a thing" << "2,5,thang;14,5,thang";
  QTest::newRow("longer and shorter") << "abcabcabc" << "0,3,xxxxx;3,3,;6,3,y";
  QTest::newRow("to wide") << "x = 1;" << "0,1,\u0167";
  // Once both arrows are gone, all the characters fit in one byte again; the line must then look
  // just like one put there as plain text.
  QTest::newRow("from wide to narrow") << "a \u2192 b \u2192 c" << "2,1,->;6,1,->";
  QTest::newRow("wide stays wide") << "\u2192 x \u2192" << "2,1,yy";
  QTest::newRow("latin-1 stays one byte") << "caf\u00e9 x" << "5,1,\u00fe\u00fe";
  QTest::newRow("tab removed") << "a\tb" << "1,1, ";
  // A length of 0 replaces nothing and inserts the tab between the letters. At width 4 the line
  // grows from 2 to 5 columns.
  QTest::newRow("tab added") << "ab" << "1,0,\t";
  QTest::newRow("whole line") << "abc" << "0,3,";
}

void SrcEditTextBufferTest::replaceInLineMatchesPut() {
  QFETCH(QString, line);
  QFETCH(QString, edits);

  std::vector<TSrcLineEdit> list;
  QString expected = line;
  int shift = 0;
  for (const QString &e : edits.split(u';')) {
    const QStringList f = e.split(u',');
    const TSrcLineEdit edit{f[0].toInt(), f[1].toInt(), f[2]};
    list.push_back(edit);
    // The edits count from the original line, while expected has already changed, so shift carries
    // the difference. In "longer and shorter" it is 2 after the first edit and -1 after the
    // second: the edits at 3 and 6 both land at 5 and the result is "xxxxxy".
    expected.replace(edit.Start + shift, edit.Length, edit.Text);
    shift += int(edit.Text.size()) - edit.Length;
  }
  // A long line first, so the longest-line cache must follow the change.
  const QStringList lines = {QString(40, u'w'), QStringLiteral("before"), line, QStringLiteral("after")};
  TSrcEditStringList batched, put;
  batched.Assign(lines);
  put.Assign(lines);
  batched.SetTabWidth(4);
  put.SetTabWidth(4);
  QCOMPARE(batched.LongestLineLength(), 40);
  put.Put(0, QStringLiteral("w"));
  batched.Put(0, QStringLiteral("w"));
  QList<QPoint> puts;
  int changes = 0;
  // The handlers are attached after the setup edits and so count only what follows. A QPoint
  // serves as the pair of index and count.
  batched.OnPut = [&](TSrcEditStringList *, int index, int count) { puts << QPoint(index, count); };
  batched.OnChange = [&](TSrcEditStringList *) { ++changes; };

  batched.ReplaceInLine(2, list);
  put.Put(2, expected);
  QVERIFY(puts.isEmpty());
  QCOMPARE(changes, 0);
  batched.NotifyPut({2});
  QCOMPARE(puts, QList<QPoint>{QPoint(2, 1)});

  QCOMPARE(batched.ToStringList(), put.ToStringList());
  QCOMPARE(batched.ExpandedLine(2), put.ExpandedLine(2));
  QCOMPARE(batched.ExpandedLineLength(2), put.ExpandedLineLength(2));
  QCOMPARE(batched.LongestLineLength(), put.LongestLineLength());
  QCOMPARE(batched.SaveToBytes(TSrcTextEncoding::Utf8), put.SaveToBytes(TSrcTextEncoding::Utf8));
}

// The program runs with a core application only, without a window system. The moc file is included
// below because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(SrcEditTextBufferTest)
#include "SrcEditTextBuffer_test.moc"
