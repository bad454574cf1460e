// Tests of the Windows-1252 codec, the program-file reader and the line-list record codec.
#include "platform/text/LineRecord.h"
#include "platform/text/ProgramFiles.h"
#include "platform/text/Windows1252.h"

#include <QTemporaryDir>
#include <QProcess>
#include <QScopeGuard>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>

// The codec and record tests are pure conversions, while the write tests use a temporary folder of
// their own. Two tests change settings outside their own objects, the write fault and the limit on
// file size, and have to set them back for whatever runs after them.
class TextCodecsTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void everyByteRoundTrips();
  void knownCharacters_data();
  void knownCharacters();
  void unencodableCharacterIsReported();
  void programTextFallsBackToAnsi_data();
  void programTextFallsBackToAnsi();
  void splitLines_data();
  void splitLines();
  void record_data();
  void record();
  void recordFieldRoundTrip_data();
  void recordFieldRoundTrip();
  void recordFieldsWrittenBeforeReadTheSame_data();
  void recordFieldsWrittenBeforeReadTheSame();
  void recordBool_data();
  void recordBool();
  void atomicWriteFaultKeepsOldFile();
  void atomicWriteKeepsModeAndLink();
  void failedWriteGivesSystemReason_data();
  void failedWriteGivesSystemReason();
};

void TextCodecsTest::everyByteRoundTrips() {
  // All 256 values are used, NUL and the codes without an assigned character among them, so any
  // file can be read and written back without losing a byte.
  QByteArray all;
  for (int b = 0; b < 256; ++b)
    all += char(b);
  const QString text = DecodeWindows1252(all);
  QCOMPARE(text.size(), 256);
  // Starts as false, so the encoder has to report success itself.
  bool ok = false;
  QCOMPARE(EncodeWindows1252(text, &ok), all);
  QVERIFY(ok);
  QVERIFY(CanEncodeWindows1252(text));
}

// Each row is checked in both directions. The five codes without a character map to the same
// number in Unicode, which is what lets them survive a round trip.
void TextCodecsTest::knownCharacters_data() {
  QTest::addColumn<int>("byte");
  QTest::addColumn<int>("unicode");
  QTest::newRow("euro") << 0x80 << 0x20AC;
  QTest::newRow("undefined 81 kept") << 0x81 << 0x81;
  QTest::newRow("undefined 8D kept") << 0x8D << 0x8D;
  QTest::newRow("undefined 8F kept") << 0x8F << 0x8F;
  QTest::newRow("undefined 90 kept") << 0x90 << 0x90;
  QTest::newRow("undefined 9D kept") << 0x9D << 0x9D;
  QTest::newRow("left quote") << 0x93 << 0x201C;
  QTest::newRow("Y diaeresis") << 0x9F << 0x178;
  QTest::newRow("a umlaut") << 0xE4 << 0xE4;
  QTest::newRow("nbsp") << 0xA0 << 0xA0;
  // Byte 0 is a proper result of the reverse lookup and must not be taken for "no such character".
  QTest::newRow("NUL") << 0x00 << 0x00;
}

void TextCodecsTest::knownCharacters() {
  QFETCH(int, byte);
  QFETCH(int, unicode);
  QCOMPARE(int(DecodeWindows1252(QByteArray(1, char(byte)))[0].unicode()), unicode);
  QCOMPARE(Windows1252Byte(char16_t(unicode)), byte);
}

void TextCodecsTest::unencodableCharacterIsReported() {
  // Starts as true, so the encoder has to clear it. The character that does not fit becomes "?",
  // and the letters around it are still written.
  bool ok = true;
  QCOMPARE(EncodeWindows1252(u"a\u0101b", &ok), QByteArray("a?b"));
  QVERIFY(!ok);
  QVERIFY(!CanEncodeWindows1252(u"\u4E2D"));
}

void TextCodecsTest::programTextFallsBackToAnsi_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QString>("text");
  // The literal is split before the "e", because a hex escape would otherwise take it in as
  // another digit.
  QTest::newRow("utf-8") << QByteArray("Gr\xC3\xBC\xC3\x9F" "e") << QString("Grüße");
  QTest::newRow("utf-8 with bom") << QByteArray("\xEF\xBB\xBFx") << QString("x");
  // 0xFC cannot occur in UTF-8, so the whole text is read as Windows-1252 and not just that byte.
  QTest::newRow("ansi") << QByteArray("Gr\xFC\xDF" "e") << QString("Grüße");
  QTest::newRow("ansi euro") << QByteArray("\x80") << QString(QChar(0x20AC));
  // A lead byte without its second byte is enough to make the text ANSI; 0xC3 then reads as "Ã".
  QTest::newRow("cut-off sequence is ansi") << QByteArray("a\xC3") << QString("aÃ");
  // Big texts are decoded into memory of their own: the same text comes out.
  const QByteArray big = QByteArray("Gr\xC3\xBC\xC3\x9F" "e \xF0\x9F\x98\x80\n").repeated(400000);
  QTest::newRow("big utf-8") << big << QString::fromUtf8(big);
  // The single 0xFF behind about 5 MB of valid UTF-8 turns the whole text to ANSI, so the decision
  // cannot rest on its beginning.
  QTest::newRow("big ansi") << big + "\xFF" << DecodeWindows1252(big + "\xFF");
}

void TextCodecsTest::programTextFallsBackToAnsi() {
  QFETCH(QByteArray, bytes);
  QFETCH(QString, text);
  QCOMPARE(DecodeProgramText(bytes), text);
}

// A break ends a line and does not open a new one: "a\r\nb\r\n" has two lines, a lone break has
// one empty line and an empty text has none.
void TextCodecsTest::splitLines_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QStringList>("lines");
  QTest::newRow("crlf") << "a\r\nb\r\n" << QStringList{"a", "b"};
  QTest::newRow("lf no final") << "a\nb" << QStringList{"a", "b"};
  QTest::newRow("cr") << "a\rb\r" << QStringList{"a", "b"};
  QTest::newRow("empty lines kept") << "a\r\n\r\nb" << QStringList{"a", "", "b"};
  QTest::newRow("empty") << "" << QStringList{};
  QTest::newRow("lone break") << "\n" << QStringList{""};
}

void TextCodecsTest::splitLines() {
  QFETCH(QString, text);
  QFETCH(QStringList, lines);
  QCOMPARE(SplitTextLines(text), lines);
}

void TextCodecsTest::record_data() {
  QTest::addColumn<QStringList>("fields");
  QTest::addColumn<QString>("line");
  QTest::newRow("plain") << QStringList{"a", "b", "c"} << "a$~separator~$b$~separator~$c";
  QTest::newRow("line breaks") << QStringList{"x\r\ny", "z"} << "x$line_break$y$~separator~$z";
  // Three empty fields are still told apart by their two separators, so the number of fields
  // survives.
  QTest::newRow("empty fields") << QStringList{"", "", ""} << "$~separator~$$~separator~$";
  // The text "$nil$" is not the absent value: it is written escaped.
  QTest::newRow("text $nil$") << QStringList{"a", "$nil$"} << "a$~separator~$$~dollar~nil$";
  QTest::newRow("one field") << QStringList{"only"} << "only";
}

void TextCodecsTest::record() {
  QFETCH(QStringList, fields);
  QFETCH(QString, line);
  QCOMPARE(JoinRecord(fields), line);
  QCOMPARE(SplitRecord(line), fields);
  // A lone LF and a lone CR are written with the same marker as CR LF, so the kind of break is not
  // kept.
  QCOMPARE(JoinRecord({"a\nb\rc"}), QString("a$line_break$b$line_break$c"));
  // Only the bare, unescaped marker reads as the absent value, and it has to stay recognizable
  // after the line is split.
  QVERIFY(IsRecordNil(SplitRecord("a$~separator~$$nil$").last()));
}

// The rows hold texts that look like the format's own marks. A multi-line field gives every break
// back as CR LF, a one-line field as a space.
void TextCodecsTest::recordFieldRoundTrip_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("multiLine");  // what a multi-line field reads back
  QTest::addColumn<QString>("oneLine");    // what a one-line field reads back
  QTest::newRow("separator at the end") << "end$~separator~" << "end$~separator~" << "end$~separator~";
  QTest::newRow("separator inside") << "a$~separator~$b" << "a$~separator~$b" << "a$~separator~$b";
  // The "$" that ends the separator before the field would spell another separator together with
  // this text, so the start of a field needs escaping too.
  QTest::newRow("separator tail at the start") << "~separator~$x" << "~separator~$x" << "~separator~$x";
  QTest::newRow("line-break marker") << "$line_break$" << "$line_break$" << "$line_break$";
  // Unescaped this would be written as "$line_break$line_break$x", and a reader would find the
  // marker one word too early.
  QTest::newRow("marker ended by a break") << "$line_break\r\nx" << "$line_break\r\nx" << "$line_break x";
  // The marker written for the break ends in "$" and would form a separator with the text behind
  // it. In a one-line field the break turns into a space and this cannot arise.
  QTest::newRow("separator tail after a break") << "a\r\n~separator~$b" << "a\r\n~separator~$b"
                                                << "a ~separator~$b";
  QTest::newRow("separator tail after a break, at the end") << "a\n~separator~" << "a\r\n~separator~"
                                                            << "a ~separator~";
  // The names of the escapes must survive as text as well, or decoding would turn them into a
  // dollar and a tilde.
  QTest::newRow("escapes as text") << "$~dollar~$~tilde~" << "$~dollar~$~tilde~" << "$~dollar~$~tilde~";
  QTest::newRow("nil") << "$nil$" << "$nil$" << "$nil$";
  QTest::newRow("CR") << "a\rb" << "a\r\nb" << "a b";
  QTest::newRow("LF") << "a\nb" << "a\r\nb" << "a b";
  QTest::newRow("CR LF") << "a\r\nb" << "a\r\nb" << "a b";
  QTest::newRow("empty") << "" << "" << "";
  QTest::newRow("true") << "-1" << "-1" << "-1";
  QTest::newRow("false") << "0" << "0" << "0";
  QTest::newRow("dollars") << "$a = $b$;" << "$a = $b$;" << "$a = $b$;";
}

// Between two fields, at the start and at the end of a line, a text comes back as it went in
// and the line keeps its number of separators, counted as a reader finds them.
void TextCodecsTest::recordFieldRoundTrip() {
  QFETCH(QString, text);
  QFETCH(QString, multiLine);
  QFETCH(QString, oneLine);
  const QString s = kRecordSeparator;
  for (const QString &field : {EncodeRecordField(text), EncodeRecordValue(text)}) {
    // A record is one line of a file, so no encoded field may contain a real line break.
    QVERIFY2(!field.contains(u'\r') && !field.contains(u'\n'), qPrintable(field));
    // The neighbours "$" and "$~" are beginnings of a separator. They show whether a field can
    // complete one by accident at either edge; exactly the three written here may be found.
    const QString line = "$" + s + field + s + "$~" + s + field;
    QCOMPARE(RecordSeparatorCount(line), 3);
    QCOMPARE(line.split(s), (QStringList{"$", field, "$~", field}));
  }
  const QStringList multi = (EncodeRecordField(text) + kRecordSeparator + "x").split(kRecordSeparator);
  QCOMPARE(multi.size(), 2);
  QCOMPARE(DecodeRecordField(multi[0]), multiLine);
  const QStringList one = (EncodeRecordValue(text) + kRecordSeparator + "x").split(kRecordSeparator);
  QCOMPARE(one.size(), 2);
  QCOMPARE(DecodeRecordValue(one[0]), oneLine);
  // JoinRecord uses the multi-line form, so the breaks come back as CR LF here too.
  QCOMPARE(SplitRecord(JoinRecord({text, text})), (QStringList{multiLine, multiLine}));
  // The text "$nil$" is a value someone typed and must not come back as a missing one.
  QVERIFY(!IsRecordNil(EncodeRecordField(text)) && !IsRecordNil(EncodeRecordValue(text)));
}

void TextCodecsTest::recordFieldsWrittenBeforeReadTheSame_data() {
  QTest::addColumn<QString>("field");
  QTest::addColumn<QString>("multiLine");
  QTest::addColumn<QString>("oneLine");
  QTest::newRow("plain") << "Schleife" << "Schleife" << "Schleife";
  // Only the multi-line reader turns the marker into a break. In a one-line field it is ordinary
  // text and stays.
  QTest::newRow("line breaks") << "a$line_break$b$line_break$" << "a\r\nb\r\n" << "a$line_break$b$line_break$";
  // The marker is directly followed by the "$" of "$y". The reader must take just the marker and
  // leave that dollar in the code.
  QTest::newRow("PHP code") << "echo $x;$line_break$$y = '~';" << "echo $x;\r\n$y = '~';"
                            << "echo $x;$line_break$$y = '~';";
  QTest::newRow("home folder") << "~/www/" << "~/www/" << "~/www/";
  QTest::newRow("host and port") << "ftp.example.com$2121" << "ftp.example.com$2121" << "ftp.example.com$2121";
  QTest::newRow("nil") << "$nil$" << "$nil$" << "$nil$";
}

// What the files held before escapes existed reads as it did, and such a text is written again
// as it stands.
void TextCodecsTest::recordFieldsWrittenBeforeReadTheSame() {
  QFETCH(QString, field);
  QFETCH(QString, multiLine);
  QFETCH(QString, oneLine);
  QCOMPARE(DecodeRecordField(field), multiLine);
  QCOMPARE(DecodeRecordValue(field), oneLine);
  // The nil row is left out because the text "$nil$" is written escaped and so cannot equal the
  // stored field.
  if (!IsRecordNil(field)) {
    QCOMPARE(EncodeRecordField(multiLine), field);
    QCOMPARE(EncodeRecordValue(oneLine), field);
  }
}

// True is written as -1, but 1 is accepted as well. Text that is no number reads as false.
void TextCodecsTest::recordBool_data() {
  QTest::addColumn<QString>("field");
  QTest::addColumn<bool>("value");
  QTest::newRow("-1") << "-1" << true;
  QTest::newRow("0") << "0" << false;
  QTest::newRow("1") << "1" << true;
  QTest::newRow("garbage default") << "x" << false;
}

void TextCodecsTest::recordBool() {
  QFETCH(QString, field);
  QFETCH(bool, value);
  QCOMPARE(ReadRecordBool(field), value);
  QCOMPARE(RecordBool(true), QString("-1"));
  QCOMPARE(RecordBool(false), QString("0"));
}

void TextCodecsTest::atomicWriteFaultKeepsOldFile() {
  QTemporaryDir dir;
  const QString file = dir.filePath("list.dat");
  QVERIFY(WriteProgramLines(file, {"old"}));
  // Makes writes to this name fail, so the error path runs without a real disk fault.
  SetAtomicWriteFault([](const QString &name) { return name.endsWith("list.dat"); });
  QString error;
  QVERIFY(!WriteProgramLines(file, {"new"}, &error));
  // Cleared before going on, so that later writes work again.
  SetAtomicWriteFault(nullptr);
  QVERIFY(error.contains("list.dat"));
  QStringList lines;
  QVERIFY(ReadProgramLines(file, lines));
  QCOMPARE(lines, QStringList{"old"});
  // Hidden files are listed too, so that a temporary file left behind by the failed write would
  // show up.
  QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"list.dat"});
}

// The replaced file keeps its permissions, and a link stays a link to the new text.
void TextCodecsTest::atomicWriteKeepsModeAndLink() {
  QTemporaryDir dir;
  const QString file = dir.filePath("ftp.dat");
  const QString link = dir.filePath("link.dat");
  QVERIFY(WriteFileAtomic(file, "old", nullptr, QFile::ReadOwner | QFile::WriteOwner));
  QVERIFY(QFile::link(file, link));
  // Written through the link and without giving permissions, so both the target and its mode have
  // to be taken from what exists.
  QVERIFY(WriteFileAtomic(link, "new"));
  // The mask leaves out the bits for the current user, which Qt reports in addition to those of
  // owner, group and others.
  QCOMPARE(QFileInfo(file).permissions() & 0x7077, QFile::ReadOwner | QFile::WriteOwner);
  // Renaming the new file onto the link's own path would have put a plain file in its place and
  // left the target with the old text.
  QVERIFY(QFileInfo(link).isSymLink());
  QFile written(file);
  QVERIFY(written.open(QIODevice::ReadOnly));
  QCOMPARE(written.readAll(), QByteArray("new"));
  QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList({"ftp.dat", "link.dat"}));
}

void TextCodecsTest::failedWriteGivesSystemReason_data() {
  QTest::addColumn<bool>("fullDisk");
  QTest::addColumn<int>("diskKb");
  QTest::addColumn<int>("oldSize");
  QTest::addColumn<int>("newSize");
  // 1 MiB is far above the 64 KB limit that the test sets for this row, so the write stops
  // part-way.
  QTest::newRow("file size limit") << false << 0 << 3 << (1 << 20);
  QTest::newRow("full filesystem") << true << 64 << 3 << (1 << 20);
  // The new text would nearly fit: a buffered write lost its tail silently.
  QTest::newRow("old file takes the room") << true << 128 << 70000 << 70010;
}

// A write that stops part-way reports why the system stopped it, and the old
// file stays as it was.
void TextCodecsTest::failedWriteGivesSystemReason() {
  QFETCH(bool, fullDisk);
  QFETCH(int, diskKb);
  QFETCH(int, oldSize);
  QFETCH(int, newSize);
  QTemporaryDir dir;
  const QString folder = dir.filePath("mnt");
  QVERIFY(QDir().mkpath(folder));
  // Mounting needs rights that a normal user often lacks. The row is then skipped, not failed.
  if (fullDisk &&
      QProcess::execute("mount", {"-t", "tmpfs", "-o", QString("size=%1k").arg(diskKb), "tmpfs", folder}) != 0)
    QSKIP("no tmpfs can be mounted here; the file size limit row covers the same path");
  // Runs on every way out, a failed check included. It is declared after the folder object, so the
  // unmount comes before the folder is deleted, and files opened further down are closed by then.
  const auto unmount = qScopeGuard([&] {
    if (fullDisk)
      QProcess::execute("umount", {folder});
  });
  const QString file = folder + "/config.dat";
  const QByteArray old(oldSize, 'o');
  // The old file must exist before the limit is set. It also takes up room: with 128 KB, or 131072
  // bytes, 70000 old and 70010 new bytes do not fit together, though either would fit alone.
  QVERIFY(WriteFileAtomic(file, old));
  const QByteArray big(newSize, 'x');
  QString error;
  bool written = false;
  if (fullDisk) {
    written = WriteFileAtomic(file, big, &error);
  } else {
    // By default this signal ends the process. Once it is ignored, the write fails with EFBIG
    // instead, which is the error to be reported.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit is lowered below, and the hard one is kept, so an ordinary process may
    // raise it again afterwards.
    const rlimit saved = limit;
    limit.rlim_cur = 64 * 1024;
    setrlimit(RLIMIT_FSIZE, &limit);
    written = WriteFileAtomic(file, big, &error);
    // Limit and signal handler are restored before any check, since a failing QVERIFY leaves the
    // function at once and later tests would inherit them.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
  }
  QVERIFY(!written);
  const QString reason = QString::fromLocal8Bit(std::strerror(fullDisk ? ENOSPC : EFBIG));
  // The system's reason has to stand at the end of the message, so a general "could not write" is
  // not enough.
  QVERIFY2(error.endsWith(": " + reason), qPrintable(error));
  QFile kept(file);
  QVERIFY(kept.open(QIODevice::ReadOnly));
  // The full content is compared, since a file cut short or partly overwritten would still open.
  QCOMPARE(kept.readAll(), old);
}

QTEST_GUILESS_MAIN(TextCodecsTest)
#include "TextCodecs_test.moc"
