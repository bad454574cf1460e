// Tests of document file encodings: detection, strict loading, saving back byte for byte.
#include "DocumentTestSupport.h"

#include "editor/DocumentEncoding.h"

#include "platform/text/ProgramFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Splits each UTF-16 code unit into two bytes, so a surrogate, paired or lone, passes through
// unchanged. U+20AC gives AC 20 in little-endian order and 20 AC in big-endian.
QByteArray Utf16Bytes(const QString &text, bool littleEndian) {
  QByteArray out;
  for (QChar c : text) {
    const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
    out += littleEndian ? lo : hi;
    out += littleEndian ? hi : lo;
  }
  return out;
}

// Text in the file's encoding, mark included, built without the code under test.
QByteArray EncodeExpected(const QString &text, TDocumentFileType type) {
  // ANSI has no case here and would come back as an empty array, so callers send that type to
  // EncodeWindows1252Expected instead.
  switch (type) {
  case dftUtf8: return text.toUtf8();
  case dftUtf8Bom: return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
  case dftUtf16LE: return QByteArray("\xFF\xFE") + Utf16Bytes(text, true);
  case dftUtf16BE: return QByteArray("\xFE\xFF") + Utf16Bytes(text, false);
  default: return {};
  }
}

// The few Windows-1252 characters the ANSI cases use: Latin-1, the euro sign and
// the undefined bytes, which stand for the control characters of their number.
QByteArray EncodeWindows1252Expected(const QString &text, bool *ok) {
  // A character outside the supported set clears ok and is skipped, while the loop goes on. The
  // result is usable only when ok is still true at the end.
  QByteArray out;
  *ok = true;
  for (QChar c : text) {
    // The euro sign is the one character here whose byte differs from its code point: U+20AC
    // becomes 0x80. The others keep their number as their byte.
    if (c.unicode() == 0x20AC)
      out += char(0x80);
    else if (c.unicode() < 0x100 && (c.unicode() < 0x80 || c.unicode() > 0x9F || c.unicode() == 0x81 ||
                                      c.unicode() == 0x9D))
      out += char(c.unicode());
    else
      *ok = false;
  }
  return out;
}

// The index is the number that FileFormat() returns: 0 for CRLF, 1 for LF, 2 for CR. Reordering
// the entries would make the round-trip rows expect the wrong format.
const char *const Breaks[] = {"\r\n", "\n", "\r"};

}  // namespace

// Qt Test runs each slot once per row of the _data slot that shares its name. The cases share no
// members: each builds its own lines, tail and temporary folder, and the write fault hook is the
// one global state that init() has to reset.
class DocumentEncodingTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // Runs before every test and every data row. failedSaveKeepsOldFile installs a hook that
  // captures a local variable by reference, so a hook left in place would be called after that
  // variable is gone.
  void init() { SetAtomicWriteFault(nullptr); }

  void detectsKind_data();
  void detectsKind();
  void detectsKindOfFile();
  void utf8FarIntoTheFileLoadsAsUtf8_data();
  void utf8FarIntoTheFileLoadsAsUtf8();
  void roundTripsEveryEncodingAndBreakStyle_data();
  void roundTripsEveryEncodingAndBreakStyle();
  void roundTripsAllAnsiBytes_data();
  void roundTripsAllAnsiBytes();
  void keepsBytesThatAreNotTextOfTheDetectedEncoding_data();
  void keepsBytesThatAreNotTextOfTheDetectedEncoding();
  void keepsByteOrderMarkInsideUtf8Text_data();
  void keepsByteOrderMarkInsideUtf8Text();
  void textTheEncodingCannotHoldIsAskedFor_data();
  void textTheEncodingCannotHoldIsAskedFor();
  void loneSurrogateInUtf8IsAskedFor();
  void failedSaveKeepsOldFile_data();
  void failedSaveKeepsOldFile();
  void saveKeepsPermissions();
  void unicodeFileAsTextDropsFinalBreak();
  void textOfBytesEqualsLoadedLines_data();
  void textOfBytesEqualsLoadedLines();
  void modifiedTimeOfMissingFileIsNow();
};

void DocumentEncodingTest::detectsKind_data() {
  QTest::addColumn<QByteArray>("bytes");
  // The numbers are the values of TDocumentFileType: 0 ANSI, 1 UTF-8, 2 UTF-8 with mark, 3 UTF-16
  // LE, 4 UTF-16 BE. Plain ASCII counts as 0, since nothing in it speaks for UTF-8.
  QTest::addColumn<int>("kind");
  const QByteArray ascii16k(16384, 'a');
  QTest::newRow("empty") << QByteArray() << 0;
  QTest::newRow("one byte") << QByteArray("\xFF") << 0;
  QTest::newRow("ascii") << QByteArray("<?php echo 1; ?>\r\n") << 0;
  QTest::newRow("utf-8 mark") << QByteArray("\xEF\xBB\xBFx") << 2;
  QTest::newRow("utf-8 mark only") << QByteArray("\xEF\xBB\xBF") << 2;
  QTest::newRow("two bytes then ascii") << QByteArray("a\xC3\xA4 b") << 1;
  // C3 announces exactly one continuation byte, so the second A4 spoils the sequence. Detection
  // therefore has to look at the byte after a complete sequence too.
  QTest::newRow("one continuation too many") << QByteArray("a\xC3\xA4\xA4 b") << 0;
  QTest::newRow("three bytes") << QByteArray("\xE2\x82\xAC") << 1;
  // After E0 the second byte must be A0 or higher. E0 80 80 would spell U+0000 in three bytes, a
  // longer form than UTF-8 allows.
  QTest::newRow("E0 overlong") << QByteArray("\xE0\x80\x80") << 0;
  QTest::newRow("E0 valid") << QByteArray("\xE0\xA4\x85") << 1;
  // ED A0 80 would decode to U+D800, a surrogate, which UTF-8 excludes. ED 9F BF in the next row
  // is U+D7FF, the last code point before that range.
  QTest::newRow("ED surrogate") << QByteArray("\xED\xA0\x80") << 0;
  QTest::newRow("ED valid") << QByteArray("\xED\x9F\xBF") << 1;
  QTest::newRow("F0 four bytes") << QByteArray("\xF0\x9D\x84\x9E") << 1;
  QTest::newRow("F0 overlong") << QByteArray("\xF0\x80\x80\x80") << 0;
  // F4 90 80 80 would be U+110000, one past the last code point. F4 is a legal lead byte only with
  // a second byte up to 8F.
  QTest::newRow("F4 beyond U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << 0;
  QTest::newRow("F1 needs three") << QByteArray("\xF1\x80\x80\x80") << 1;
  QTest::newRow("C0 never") << QByteArray("\xC0\x80") << 0;
  QTest::newRow("F5 never") << QByteArray("\xF5\x80\x80\x80") << 0;
  // The stray FF later on does not change the detected kind. It does matter to loading, which
  // needs the whole file to be valid, so detectsKind accepts ANSI as the loaded type here.
  QTest::newRow("first sequence decides") << QByteArray("\xC3\xA4 \xFF") << 1;
  // The first non-ASCII sequence decides wherever it lies, not only in the first 16 KB.
  QTest::newRow("non-ascii at 16384") << ascii16k + QByteArray("\xC3\xA4") << 1;
  // The lead byte C3 lies at offset 16383 and its continuation at 16384, so a scan that stopped or
  // restarted at 16384 would see two broken halves.
  QTest::newRow("sequence across 16384") << ascii16k.left(16383) + QByteArray("\xC3\xA4") << 1;
  QTest::newRow("three bytes across 16384") << ascii16k.left(16383) + QByteArray("\xE0\xA4\x85") << 1;
  QTest::newRow("latin-1 past 16384") << ascii16k + ascii16k + QByteArray("\xE4 x") << 0;
  // E2 needs two continuation bytes and the data ends after one, so the unfinished sequence counts
  // as ANSI.
  QTest::newRow("cut by the end past 16384") << ascii16k + QByteArray("\xE2\x82") << 0;
  QTest::newRow("ascii past 16384") << ascii16k + ascii16k << 0;
  // The length is given because the data holds a NUL. Without it QByteArray would stop there and
  // drop the last byte.
  QTest::newRow("utf-16 le mark") << QByteArray("\xFF\xFEx\0", 4) << 3;
  QTest::newRow("utf-16 le mark only") << QByteArray("\xFF\xFE") << 3;
  QTest::newRow("utf-16 be mark") << QByteArray("\xFE\xFF\0x", 4) << 4;
  QTest::newRow("utf-16 without mark") << QByteArray("x\0y\0", 4) << 0;
  QTest::newRow("latin-1") << QByteArray("Gr\xFC\xDF") << 0;
}

void DocumentEncodingTest::detectsKind() {
  QFETCH(QByteArray, bytes);
  QFETCH(int, kind);
  QCOMPARE(int(DetectEncodingKind(bytes)), kind);
  TSrcEditStringList lines;
  QByteArray tail;
  // The type that loading returns can differ from the detected kind, so the bytes are rebuilt from
  // the returned type. The tail carries an odd last byte of UTF-16, which belongs to no line, and
  // must be handed back for an exact result.
  const TDocumentFileType loaded = LoadDocumentBytes(lines, bytes, tail);
  // Loading keeps the detected kind only when the whole file is text of it.
  if (kind != 0)
    QVERIFY(loaded == kind || loaded == dftAnsi);
  QCOMPARE(DocumentFileBytes(lines, loaded, nullptr, tail), bytes);
}

void DocumentEncodingTest::detectsKindOfFile() {
  QTemporaryDir dir;
  const QString name = dir.filePath("le.txt");
  QVERIFY(WriteBytes(name, QByteArray("\xFF\xFEx\0", 4)));
  QCOMPARE(int(GetFileEncodingKind(name)), int(dftUtf16LE));
  // A missing file is reported by an exception, not as ANSI, so a caller can tell it from an empty
  // file.
  QVERIFY_THROWS_EXCEPTION(EDocumentFileError, GetFileEncodingKind(dir.filePath("missing.txt")));
}

// The offsets put a sequence on either side of 64 KB and 1 MB. A reader working in pieces must
// carry a half-read sequence over to the next piece.
void DocumentEncodingTest::utf8FarIntoTheFileLoadsAsUtf8_data() {
  QTest::addColumn<qsizetype>("at");        // where the first non-ASCII sequence starts
  QTest::addColumn<QByteArray>("sequence");
  QTest::addColumn<QByteArray>("later");    // bytes at the end of the file
  QTest::addColumn<int>("detected");
  QTest::addColumn<int>("loaded");
  const QByteArray umlaut("\xC3\xA4"), euro("\xE2\x82\xAC"), clef("\xF0\x9D\x84\x9E");
  QTest::newRow("licence text: umlaut at 20 KB") << qsizetype(20000) << umlaut << QByteArray(" end\n") << 1 << 1;
  QTest::newRow("umlaut across the first 64 KB") << qsizetype(64 * 1024 - 1) << umlaut << QByteArray("\n") << 1 << 1;
  // The sequence starts at 65533, so three of its bytes lie before the 64 KB boundary and the last
  // one right on it.
  QTest::newRow("four bytes across the first 64 KB") << qsizetype(64 * 1024 - 3) << clef << QByteArray() << 1 << 1;
  QTest::newRow("umlaut across the first MB") << qsizetype(1024 * 1024 - 1) << umlaut << QByteArray("\n") << 1 << 1;
  // E2 and 82 end the first megabyte and AC starts the second. The next row splits a four-byte
  // sequence after its first byte instead.
  QTest::newRow("euro across the first MB") << qsizetype(1024 * 1024 - 2) << euro << QByteArray("\n") << 1 << 1;
  QTest::newRow("four bytes across the first MB") << qsizetype(1024 * 1024 - 1) << clef << QByteArray() << 1 << 1;
  QTest::newRow("umlaut at 3 MB") << qsizetype(3 * 1024 * 1024 + 5) << umlaut << QByteArray("x") << 1 << 1;
  // The one row where the two results differ: detection stops at the valid umlaut, while loading
  // reaches the E4 near the end and falls back to ANSI for the whole file.
  QTest::newRow("valid first, Latin-1 later") << qsizetype(20000) << umlaut << QByteArray("\xE4\n") << 1 << 0;
  // The lone E4 comes first and settles the matter. The valid C3 A4 at the end cannot turn the
  // file back into UTF-8.
  QTest::newRow("Latin-1 at 20 KB") << qsizetype(20000) << QByteArray("\xE4") << QByteArray("\xC3\xA4") << 0 << 0;
  QTest::newRow("one continuation too many") << qsizetype(1024 * 1024 - 1) << QByteArray("\xC3\xA4\xA4")
                                             << QByteArray() << 0 << 0;
}

// A file that is UTF-8 throughout loads as UTF-8 however late its first non-ASCII byte comes; any
// file that is not loads as ANSI; either way saving gives back its bytes.
void DocumentEncodingTest::utf8FarIntoTheFileLoadsAsUtf8() {
  QFETCH(qsizetype, at);
  QFETCH(QByteArray, sequence);
  QFETCH(QByteArray, later);
  QFETCH(int, detected);
  QFETCH(int, loaded);
  QByteArray bytes;
  bytes.reserve(at + 64);
  while (bytes.size() < at)
    bytes += "/* a line of plain ASCII, as a CSS framework or a licence starts */\n";
  // The loop overshoots by part of a line. Cutting back puts the sequence at exactly the wanted
  // offset, and as the filler is ASCII the cut cannot split a character.
  bytes.truncate(at);
  bytes += sequence + "tail" + later;
  QCOMPARE(int(DetectEncodingKind(bytes)), detected);
  QTemporaryDir dir;
  const QString name = dir.filePath("big.css");
  QVERIFY(WriteBytes(name, bytes));
  QCOMPARE(int(GetFileEncodingKind(name)), detected);
  TSrcEditStringList lines;
  TDocumentFileType type = dftAnsi;
  QByteArray tail;
  QVERIFY(LoadDocumentFile(lines, name, type, tail));
  QCOMPARE(int(type), loaded);
  // Loaded as ANSI, every byte of the sequence would become a character of its own, so this text
  // comparison holds for UTF-8 only.
  if (loaded == dftUtf8)
    QVERIFY(lines.Text().contains(QString::fromUtf8(sequence + "tail")));
  QCOMPARE(DocumentFileBytes(lines, type, nullptr, tail), bytes);
}

void DocumentEncodingTest::roundTripsEveryEncodingAndBreakStyle_data() {
  QTest::addColumn<int>("type");
  QTest::addColumn<int>("format");
  QTest::addColumn<bool>("finalBreak");
  QTest::addColumn<QString>("text");
  // U+010D and U+0D0A put 0x0D and 0x0A bytes inside UTF-16 code units.
  const QStringList wide = {QStringLiteral("<p>Gr\u00FC\u00DFe \u20AC \u010D\u0D0A</p>"), QStringLiteral("\u0D0A\u010D"),
                            QString(), QStringLiteral("\t\U0001D11E \u00E4")};
  // Windows-1252 can hold all of these characters, U+0081 and U+009D through its undefined bytes.
  // Both lists have four lines with an empty third one, since the test counts on four lines
  // whatever the type.
  const QStringList ansi = {QStringLiteral("<p>Gr\u00FC\u00DFe \u20AC \u0081\u009D</p>"), QStringLiteral("x"),
                            QString(), QStringLiteral("\t\u00E4 \u00FF")};
  const char *typeNames[] = {"ansi", "utf-8", "utf-8 bom", "utf-16 le", "utf-16 be"};
  const char *formatNames[] = {"crlf", "lf", "cr"};
  // Five types, three break styles and two endings make 30 rows. The type number also picks the
  // name, so typeNames must stay in the order of the type values.
  for (int type = 0; type <= 4; ++type)
    for (int format = 0; format <= 2; ++format)
      for (bool finalBreak : {false, true}) {
        const QStringList &lines = type == 0 ? ansi : wide;
        QString text = lines.join(QLatin1String(Breaks[format]));
        if (finalBreak)
          text += QLatin1String(Breaks[format]);
        QTest::addRow("%s %s%s", typeNames[type], formatNames[format], finalBreak ? " final break" : "")
            << type << format << finalBreak << text;
      }
}

void DocumentEncodingTest::roundTripsEveryEncodingAndBreakStyle() {
  QFETCH(int, type);
  QFETCH(int, format);
  QFETCH(bool, finalBreak);
  QFETCH(QString, text);
  QByteArray bytes;
  if (type == dftAnsi) {
    bool ok = false;
    bytes = EncodeWindows1252Expected(text, &ok);
    QVERIFY(ok);
  } else {
    bytes = EncodeExpected(text, TDocumentFileType(type));
  }
  QTemporaryDir dir;
  const QString name = dir.filePath("doc.txt");
  QVERIFY(WriteBytes(name, bytes));

  TSrcEditStringList lines;
  // The type 99 and the tail "x" are values no successful load here should leave behind. They show
  // that loading sets both outputs, clearing the tail when there is no odd byte.
  TDocumentFileType loaded = 99;
  QByteArray tail("x");
  QVERIFY(LoadDocumentFile(lines, name, loaded, tail));
  QVERIFY(tail.isEmpty());
  QCOMPARE(int(loaded), type);
  QCOMPARE(int(lines.FileFormat()), format);
  // A final break opens one more, empty line: four lines joined by three breaks count as 4, and a
  // fourth break at the end makes 5. Saving relies on that empty line to write the last break
  // again.
  QCOMPARE(lines.Count(), 4 + (finalBreak ? 1 : 0));
  // Text() joins the lines with CRLF whatever the file used. The file's own break style is kept
  // only in FileFormat().
  QCOMPARE(lines.Text(), text.split(QLatin1String(Breaks[format])).join(QLatin1String("\r\n")));

  const QString copy = dir.filePath("copy.txt");
  QString error;
  // With no callback a save that would lose characters is cancelled, so Saved also shows that the
  // encoding held everything. The new name makes sure the bytes compared come from this save.
  QCOMPARE(SaveDocumentFile(lines, copy, loaded, nullptr, &error), TDocumentSaveResult::Saved);
  QCOMPARE(ReadBytes(copy), bytes);
}

void DocumentEncodingTest::roundTripsAllAnsiBytes_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<int>("format");
  QByteArray body;
  // CR and LF are left out so that the break added in each row is the only style in the data. The
  // first byte above ASCII is 0x80, which cannot start a UTF-8 sequence, so the data is taken as
  // ANSI.
  for (int b = 0; b < 256; ++b)
    if (b != '\r' && b != '\n')
      body += char(b);
  QTest::newRow("crlf") << body + "\r\n" + body << 0;
  QTest::newRow("lf") << body + "\n" + body + "\n" << 1;
  QTest::newRow("cr") << body + "\r" + body << 2;
  // LF stays at its place in the sequence and becomes the only break, splitting the data into
  // bytes 0 to 9 and 11 to 255.
  QByteArray withLf;
  for (int b = 0; b < 256; ++b)
    if (b != '\r')
      withLf += char(b);
  QTest::newRow("every byte but cr") << withLf << 1;
}

void DocumentEncodingTest::roundTripsAllAnsiBytes() {
  QFETCH(QByteArray, bytes);
  QFETCH(int, format);
  TSrcEditStringList lines;
  QByteArray tail;
  QCOMPARE(int(LoadDocumentBytes(lines, bytes, tail)), int(dftAnsi));
  QCOMPARE(int(lines.FileFormat()), format);
  // Byte 0x80 must become the euro sign. Decoding as Latin-1 would give U+0080 and could still
  // save the same bytes, so the round trip alone would not notice.
  QVERIFY(lines.Text().contains(QChar(0x20AC)));
  QCOMPARE(DocumentFileBytes(lines, dftAnsi), bytes);
}

void DocumentEncodingTest::keepsBytesThatAreNotTextOfTheDetectedEncoding_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<int>("type");
  // A null string means that the row checks type and bytes but not the text.
  QTest::addColumn<QString>("text");
  QByteArray late(20000, 'a');
  late.prepend("\xC3\xA4\n");
  late += "\xFC\n";
  QTest::newRow("utf-8 broken after the window") << late << 0 << QString();
  // E2 82 lacks its third byte, so the whole file turns ANSI, the valid first line included: C3 A4
  // shows as two characters, and 82 becomes U+201A.
  QTest::newRow("utf-8 broken inside the window") << QByteArray("\xC3\xA4 ok\n\xE2\x82 cut\n") << 0
                                                  << QStringLiteral("\u00C3\u00A4 ok\r\n\u00E2\u201A cut\r\n");
  QTest::newRow("utf-8 sequence cut at the end") << QByteArray("\xC3\xA4\n\xC3") << 0 << QString();
  QTest::newRow("utf-8 encoded surrogate later") << QByteArray("\xC3\xA4\n\xED\xA0\x80\n") << 0 << QString();
  // Once the file falls back to ANSI its mark is no longer a mark. The three bytes become ordinary
  // characters at the start of the text, which is how they get saved again.
  QTest::newRow("utf-8 mark then latin-1") << QByteArray("\xEF\xBB\xBFGr\xFC\xDF\r\n") << 0
                                           << QStringLiteral("\u00EF\u00BB\u00BFGr\u00FC\u00DF\r\n");
  // An odd length does not make UTF-16 fall back to ANSI. After the mark come three whole code
  // units, x, CR and LF, and the ninth byte, y, goes to the tail without showing in the text.
  QTest::newRow("utf-16 le odd length") << QByteArray("\xFF\xFEx\0\r\0\n\0y", 9) << 3
                                        << QStringLiteral("x\r\n");
  QTest::newRow("utf-16 be odd length") << QByteArray("\xFE\xFF\0x\0\nz", 7) << 4 << QStringLiteral("x\r\n");
  QTest::newRow("utf-16 le mark and one byte") << QByteArray("\xFF\xFEz", 3) << 3 << QString();
  // Files are read a megabyte at a time: the bad line comes long after the first pieces.
  QByteArray longUtf8;
  // The literal is split after \x9F because the e that follows is a hex digit and would be read as
  // part of the escape.
  while (longUtf8.size() < 3 * 1024 * 1024)
    longUtf8 += "<p>Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC</p>\r\n";
  QTest::newRow("utf-8 broken pieces later") << longUtf8 + "\xFC\r\n" + longUtf8.left(100) << 0 << QString();
  QTest::newRow("long utf-8 mark then broken") << "\xEF\xBB\xBF" + longUtf8 + "\xE2\x82" << 0 << QString();
  QByteArray longUtf16("\xFF\xFE");
  while (longUtf16.size() < 3 * 1024 * 1024)
    longUtf16 += QByteArray("<\0p\0>\0\xAC\x20\r\0\n\0", 12);
  // The mark and the 12-byte groups make an even length, so the added D8 is the odd byte that must
  // end up in the tail.
  QTest::newRow("long utf-16 le odd length") << longUtf16 + "\xD8" << 3 << QString();
}

void DocumentEncodingTest::keepsBytesThatAreNotTextOfTheDetectedEncoding() {
  QFETCH(QByteArray, bytes);
  QFETCH(int, type);
  QFETCH(QString, text);
  TSrcEditStringList lines;
  QByteArray tail;
  QCOMPARE(int(LoadDocumentBytes(lines, bytes, tail)), type);
  // isNull and not isEmpty, so that a row could still ask for an empty text.
  if (!text.isNull())
    QCOMPARE(lines.Text(), text);
  QCOMPARE(DocumentFileBytes(lines, TDocumentFileType(type), nullptr, tail), bytes);
  // Written through a file as well: the odd byte is not lost on the way.
  QTemporaryDir dir;
  // A copy, because SaveDocumentFile takes the type by reference and can change it.
  TDocumentFileType saved = TDocumentFileType(type);
  QCOMPARE(SaveDocumentFile(lines, dir.filePath("f"), saved, nullptr, nullptr, tail), TDocumentSaveResult::Saved);
  QCOMPARE(ReadBytes(dir.filePath("f")), bytes);
}

void DocumentEncodingTest::keepsByteOrderMarkInsideUtf8Text_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<int>("type");
  QTest::addColumn<int>("line");
  QTest::addColumn<QString>("text");
  QTest::newRow("with mark, every line") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFone\n\xEF\xBB\xBFtwo \xC3\xA4\n")
                                         << int(dftUtf8Bom) << 1 << QStringLiteral("\uFEFFtwo \u00E4");
  // Here the character is the first non-ASCII sequence in the file. It makes the file UTF-8, but
  // as it is not at the very start it does not count as a mark.
  QTest::newRow("without mark, second line") << QByteArray("one\r\n\xEF\xBB\xBFtwo") << int(dftUtf8) << 1
                                             << QStringLiteral("\uFEFFtwo");
  QTest::newRow("a line of only the character") << QByteArray("\xC3\xA4\n\xEF\xBB\xBF") << int(dftUtf8) << 1
                                                << QStringLiteral("\uFEFF");
}

// U+FEFF inside the text is a character like any other: it loads, and saves
// back without a question about characters the encoding cannot hold.
void DocumentEncodingTest::keepsByteOrderMarkInsideUtf8Text() {
  QFETCH(QByteArray, bytes);
  QFETCH(int, type);
  QFETCH(int, line);
  QFETCH(QString, text);
  TSrcEditStringList lines;
  QByteArray tail;
  QCOMPARE(int(LoadDocumentBytes(lines, bytes, tail)), type);
  QCOMPARE(lines.Get(line), text);
  QCOMPARE(DocumentFileBytes(lines, TDocumentFileType(type)), bytes);
  QTemporaryDir dir;
  const QString name = dir.filePath("bom.txt");
  TDocumentFileType saved = TDocumentFileType(type);
  int asked = 0;
  // The answer is Cancel, so an unwanted question would fail the save as well as raise the
  // counter.
  const auto ask = [&](const QString &, TDocumentFileType) {
    ++asked;
    return TEncodingLossAnswer::Cancel;
  };
  QCOMPARE(SaveDocumentFile(lines, name, saved, ask), TDocumentSaveResult::Saved);
  QCOMPARE(asked, 0);
  QCOMPARE(ReadBytes(name), bytes);
  QCOMPARE(int(saved), type);
}

void DocumentEncodingTest::textTheEncodingCannotHoldIsAskedFor_data() {
  QTest::addColumn<int>("answer");
  QTest::addColumn<int>("result");
  QTest::addColumn<QByteArray>("written");
  QTest::addColumn<int>("typeAfter");
  // The text is a euro sign, a space and U+4E2D. ANSI can hold the first two, so Replace keeps the
  // euro as 0x80 and turns only the last into a question mark. Saving as UTF-8 keeps all three,
  // writes no mark and changes the caller's type.
  QTest::newRow("keep utf-8") << int(TEncodingLossAnswer::SaveAsUtf8) << int(TDocumentSaveResult::Saved)
                              << QByteArray("\xE2\x82\xAC \xE4\xB8\xAD") << int(dftUtf8);
  QTest::newRow("replace") << int(TEncodingLossAnswer::Replace) << int(TDocumentSaveResult::Saved)
                           << QByteArray("\x80 ?") << int(dftAnsi);
  QTest::newRow("cancel") << int(TEncodingLossAnswer::Cancel) << int(TDocumentSaveResult::Cancelled)
                          << QByteArray("old") << int(dftAnsi);
}

void DocumentEncodingTest::textTheEncodingCannotHoldIsAskedFor() {
  QFETCH(int, answer);
  QFETCH(int, result);
  QFETCH(QByteArray, written);
  QFETCH(int, typeAfter);
  QTemporaryDir dir;
  const QString name = dir.filePath("doc.txt");
  QVERIFY(WriteBytes(name, "old"));
  TSrcEditStringList lines;
  lines.Add(QStringLiteral("\u20AC \u4E2D"));
  TDocumentFileType type = dftAnsi;
  int asked = 0;
  const auto ask = [&](const QString &fileName, TDocumentFileType askedType) {
    ++asked;
    // QCOMPARE leaves the enclosing function with a bare return when it fails, which a lambda that
    // returns an answer cannot compile. The inner lambda returns nothing and gives it a place to
    // return from.
    [&] {
      QCOMPARE(fileName, name);
      QCOMPARE(int(askedType), int(dftAnsi));
    }();
    return TEncodingLossAnswer(answer);
  };
  QCOMPARE(int(SaveDocumentFile(lines, name, type, ask)), result);
  // One question covers the whole save, however many characters do not fit.
  QCOMPARE(asked, 1);
  QCOMPARE(ReadBytes(name), written);
  QCOMPARE(int(type), typeAfter);

  // Without anyone to ask nothing is written.
  type = dftAnsi;
  // Two of the rows have just overwritten the file, so the old content is put back before checking
  // that it survives.
  QVERIFY(WriteBytes(name, "old"));
  QCOMPARE(SaveDocumentFile(lines, name, type, nullptr), TDocumentSaveResult::Cancelled);
  QCOMPARE(ReadBytes(name), QByteArray("old"));
}

void DocumentEncodingTest::loneSurrogateInUtf8IsAskedFor() {
  TSrcEditStringList lines;
  QByteArray tail;
  // The last code unit is D800 without its partner. UTF-16 stores code units as they are, so it
  // loads and saves unchanged.
  QCOMPARE(int(LoadDocumentBytes(lines, QByteArray("\xFF\xFE" "a\0\x00\xD8", 6), tail)), int(dftUtf16LE));
  QCOMPARE(DocumentFileBytes(lines, dftUtf16LE), QByteArray("\xFF\xFE" "a\0\x00\xD8", 6));
  QTemporaryDir dir;
  // The same lines are now to be saved as UTF-8, which has no form for a lone surrogate. Even this
  // Unicode encoding can therefore lead to the question.
  TDocumentFileType type = dftUtf8;
  int asked = 0;
  const auto ask = [&](const QString &, TDocumentFileType) {
    ++asked;
    return TEncodingLossAnswer::Cancel;
  };
  QCOMPARE(SaveDocumentFile(lines, dir.filePath("s.txt"), type, ask), TDocumentSaveResult::Cancelled);
  QCOMPARE(asked, 1);
  // A cancelled save must not leave an empty or partial file where there was none before.
  QVERIFY(!QFile::exists(dir.filePath("s.txt")));
}

void DocumentEncodingTest::failedSaveKeepsOldFile_data() {
  QTest::addColumn<bool>("folderInTheWay");
  QTest::newRow("write fault") << false;
  QTest::newRow("folder where the file goes") << true;
}

void DocumentEncodingTest::failedSaveKeepsOldFile() {
  QFETCH(bool, folderInTheWay);
  QTemporaryDir dir;
  const QString name = dir.filePath("doc.txt");
  if (folderInTheWay) {
    QVERIFY(QDir(dir.path()).mkdir("doc.txt"));
  } else {
    QVERIFY(WriteBytes(name, "old text"));
    // The hook makes writing fail for this one path. It stays installed after the test ends, until
    // init() clears it.
    SetAtomicWriteFault([&](const QString &fileName) { return fileName == name; });
  }
  TSrcEditStringList lines;
  lines.Add(QStringLiteral("new text"));
  TDocumentFileType type = dftUtf16LE;
  QString error;
  // The text is plain ASCII and fits the encoding, so the missing callback plays no part and the
  // result is Failed, not Cancelled.
  QCOMPARE(SaveDocumentFile(lines, name, type, nullptr, &error), TDocumentSaveResult::Failed);
  QVERIFY(!error.isEmpty());
  if (!folderInTheWay)
    QCOMPARE(ReadBytes(name), QByteArray("old text"));
  // Counts files only, hidden ones included, so a temporary file left by the failed save would
  // show. The old document is the one file expected; in the other row doc.txt is a folder and the
  // count is 0.
  QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), folderInTheWay ? 0 : 1);
}

void DocumentEncodingTest::saveKeepsPermissions() {
  QTemporaryDir dir;
  const QString name = dir.filePath("doc.sh");
  QVERIFY(WriteBytes(name, "old"));
  // The execute bit is the telling one: a save that put a newly created file in place of the old
  // one would lose it unless the permissions were carried over.
  const auto perms = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser | QFile::WriteUser |
                     QFile::ExeUser | QFile::ReadGroup;
  QVERIFY(QFile::setPermissions(name, perms));
  TSrcEditStringList lines;
  lines.Add(QStringLiteral("new"));
  TDocumentFileType type = dftAnsi;
  QCOMPARE(SaveDocumentFile(lines, name, type, nullptr), TDocumentSaveResult::Saved);
  QCOMPARE(ReadBytes(name), QByteArray("new"));
  // The mask drops Qt's owner bits and compares those for user, group and others, here 0x740.
  QCOMPARE(QFile::permissions(name) & 0x0FFF, perms & 0x0FFF);
}

void DocumentEncodingTest::unicodeFileAsTextDropsFinalBreak() {
  QTemporaryDir dir;
  const QString name = dir.filePath("u.txt");
  QVERIFY(WriteBytes(name, QByteArray("\xFE\xFF\0a\0\n\x01\x0D\0\n", 10)));
  // The inner LF becomes CRLF and the final one disappears. U+010D is stored as 01 0D, and its low
  // byte must not be taken for a carriage return.
  QCOMPARE(LoadUnicodeFileAsText(name), QStringLiteral("a\r\n\u010D"));
  QVERIFY_THROWS_EXCEPTION(EDocumentFileError, LoadUnicodeFileAsText(dir.filePath("missing")));
}

void DocumentEncodingTest::textOfBytesEqualsLoadedLines_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::newRow("empty") << QByteArray();
  QTest::newRow("one break") << QByteArray("\r\n");
  QTest::newRow("final LF") << QByteArray("a\n");
  QTest::newRow("two final breaks") << QByteArray("a\n\n");
  QTest::newRow("no final break") << QByteArray("a\r\nb");
  QTest::newRow("CR only") << QByteArray("a\rb\r");
  // Only CR followed by LF is one break. In the opposite order each counts by itself, which gives
  // an empty line between a and b.
  QTest::newRow("LF CR is two breaks") << QByteArray("a\n\rb");
  QTest::newRow("mixed") << QByteArray("x \r\n\nb\r \r\n\r\ra\n  b  \r\nx");
  // The length of 8 takes in the NUL that closes the literal, so the last line consists of two NUL
  // characters.
  QTest::newRow("NUL and tab kept") << QByteArray("a\0b\tc\n\0", 8);
  QTest::newRow("long ASCII lines") << QByteArray("0123456789abcdefghijklmnopqrstuvwxyz\n").repeated(40);
  QTest::newRow("many empty lines") << QByteArray("\n").repeated(5000);
  QTest::newRow("many CR lines") << QByteArray("a\r").repeated(5000);
  QTest::newRow("UTF-8") << QByteArray("caf\xc3\xa9\nna\xc3\xafve \xf0\x9f\x98\x80 end\r\n");
  QTest::newRow("UTF-8 with mark") << QByteArray("\xef\xbb\xbf\xc3\xa4\n");
  QTest::newRow("mark only") << QByteArray("\xef\xbb\xbf");
  QTest::newRow("mark inside UTF-8") << QByteArray("\xc3\xa4\n\xef\xbb\xbfx");
  // A hundred valid lines come before C3 followed by a bracket, so text already decoded as UTF-8
  // has to be given up and the whole data read as ANSI.
  QTest::newRow("UTF-8 broken late") << QByteArray("\xc3\xa4 ok\n").repeated(100) + "\xc3(\n";
  QTest::newRow("surrogate bytes are no UTF-8") << QByteArray("\xc3\xa4\n\xed\xa0\x80\n");
  QTest::newRow("ANSI high bytes") << QByteArray("\x80\x81\x8d\x8f\x90\x9d\x9f\xa0\xe4\xff\r\n\xe4");
  // After the first CRLF comes a lone CR, a break of its own, so an empty line stands between a
  // and U+00E4.
  QTest::newRow("UTF-16 LE") << QByteArray("\xff\xfe" "a\0\r\0\n\0\r\0\xe4\0\n\0", 14);
  QTest::newRow("UTF-16 BE odd byte") << QByteArray("\xfe\xff\0a\0\n\x01\x0d\0\n!", 11);
  QTest::newRow("UTF-16 mark and odd byte only") << QByteArray("\xff\xfe!", 3);
  QTest::newRow("UTF-16 lone surrogate") << QByteArray("\xff\xfe\x00\xd8\n\0", 6);
}

// The text made straight from the bytes is the text of the lines a document load makes.
void DocumentEncodingTest::textOfBytesEqualsLoadedLines() {
  QFETCH(QByteArray, bytes);
  TSrcEditStringList lines;
  QByteArray oddTail;
  const TDocumentFileType loaded = LoadDocumentBytes(lines, bytes, oddTail);
  // DocumentTextOfBytes leaves out one final break, while loading keeps it as an empty last line.
  // Deleting that line makes the two comparable: "a\n\n" loads as three lines, and the two that
  // remain give "a\r\n".
  if (lines.Count() > 0 && lines.LineLength(lines.Count() - 1) == 0)
    lines.Delete(lines.Count() - 1);
  TDocumentFileType type = 99;
  QCOMPARE(DocumentTextOfBytes(bytes, &type), lines.Text());
  QCOMPARE(type, loaded);
}

void DocumentEncodingTest::modifiedTimeOfMissingFileIsNow() {
  const QDateTime before = QDateTime::currentDateTime();
  const QDateTime t = GetFileModifiedTime(QStringLiteral("/nonexistent/x.txt"));
  // A missing file gives the current time instead of an exception or an invalid date. The second
  // of slack on each side allows for clocks read at slightly different moments.
  QVERIFY(t >= before.addSecs(-1) && t <= QDateTime::currentDateTime().addSecs(1));
  QTemporaryDir dir;
  const QString name = dir.filePath("f.txt");
  QVERIFY(WriteBytes(name, "x"));
  // The time is a whole second, so it also compares equal on file systems that store no fractions.
  const QDateTime stamp(QDate(2020, 5, 4), QTime(3, 2, 1));
  QFile f(name);
  // setFileTime works only on an open file, and ReadWrite opens it without truncating.
  QVERIFY(f.open(QIODevice::ReadWrite));
  QVERIFY(f.setFileTime(stamp, QFileDevice::FileModificationTime));
  f.close();
  QCOMPARE(GetFileModifiedTime(name), stamp);
}

// Runs the tests with a core application only, so no display is needed. The moc include after it
// is required because the Q_OBJECT class is defined in a source file, not a header.
QTEST_GUILESS_MAIN(DocumentEncodingTest)
#include "DocumentEncoding_test.moc"
