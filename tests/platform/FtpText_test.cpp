// Tests of the FTP protocol texts: PWD quoting, MDTM, PASV, log masking, local names.
#include "platform/ftp/FtpText.h"

#include <QtTest>

// Checks the helpers that turn FTP replies into values and prepare text for the log, the wire and
// the local disk. Most slots are tables of input and expected result, including the value that
// stands for failure: an empty path, an invalid time or port -1. The helpers are called directly
// with literal texts, so no server is needed and the slots do not depend on each other.
class FtpTextTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void quotedPath_data();
  void quotedPath();
  void modifiedTime_data();
  void modifiedTime();
  void passivePort_data();
  void passivePort();
  void logMasksPassword_data();
  void logMasksPassword();
  void logLinesSplitAtCr();
  void wireEncoding();
  void localNames_data();
  void localNames();
};

void FtpTextTest::quotedPath_data() {
  QTest::addColumn<QString>("reply");
  QTest::addColumn<QString>("path");
  QTest::newRow("plain") << "\"/www\" is the current directory." << "/www";
  // Inside the quoted path a doubled quote stands for one quote and does not end the path.
  QTest::newRow("doubled quotes") << "\"/a \"\"b\"\" c\" is current" << "/a \"b\" c";
  QTest::newRow("blank at the end kept") << "\"/dir \" ok" << "/dir ";
  QTest::newRow("no quotes") << "PWD not understood" << "";
  // Without a closing quote the path may be cut off, so the result is empty rather than "/www is
  // current".
  QTest::newRow("unterminated") << "\"/www is current" << "";
}

void FtpTextTest::quotedPath() {
  QFETCH(QString, reply);
  QFETCH(QString, path);
  QCOMPARE(ParseFtpQuotedPath(reply), path);
}

void FtpTextTest::modifiedTime_data() {
  QTest::addColumn<QString>("reply");
  QTest::addColumn<QDateTime>("time");
  QTest::newRow("seconds") << "20240131235958" << QDateTime(QDate(2024, 1, 31), QTime(23, 59, 58), Qt::UTC);
  // The digits after the point are a decimal fraction: .25 is 250 ms, not 25.
  QTest::newRow("fraction") << "20240131235958.25"
                            << QDateTime(QDate(2024, 1, 31), QTime(23, 59, 58, 250), Qt::UTC);
  QTest::newRow("no time") << "File not found" << QDateTime();
  QTest::newRow("impossible date") << "20241345000000" << QDateTime();
}

void FtpTextTest::modifiedTime() {
  QFETCH(QString, reply);
  QFETCH(QDateTime, time);
  const QDateTime parsed = ParseFtpModifiedTime(reply);
  QCOMPARE(parsed, time);
  // Comparing two QDateTime values compares the moment, not the time zone, so UTC is checked on
  // its own.
  if (time.isValid())
    QCOMPARE(parsed.timeSpec(), Qt::UTC);
}

void FtpTextTest::passivePort_data() {
  QTest::addColumn<QString>("reply");
  QTest::addColumn<int>("port");
  // The last two numbers are the high and low byte of the port: 195 * 256 + 80 = 50000.
  QTest::newRow("usual") << "Entering passive mode (127,0,0,1,195,80)." << 195 * 256 + 80;
  QTest::newRow("no brackets") << "Entering Passive Mode 10,0,0,5,4,1" << 1025;
  // 300 does not fit a byte; calculated anyway it would give 76801, beyond the highest port,
  // 65535.
  QTest::newRow("byte out of range") << "(127,0,0,1,300,1)" << -1;
  QTest::newRow("none") << "Passive mode refused" << -1;
}

void FtpTextTest::passivePort() {
  QFETCH(QString, reply);
  QFETCH(int, port);
  QCOMPARE(ParseFtpPassivePort(reply), port);
}

void FtpTextTest::logMasksPassword_data() {
  QTest::addColumn<QString>("line");
  QTest::addColumn<QString>("shown");
  QTest::newRow("upper case") << "PASS geheim" << "PASS ****** (sent in plaintext)";
  QTest::newRow("lower case") << "pass geheim" << "PASS ****** (sent in plaintext)";
  // One star per character after the command word, blanks included: "a b" gives three.
  QTest::newRow("mixed case, blanks counted") << "PaSs a b" << "PASS *** (sent in plaintext)";
  QTest::newRow("command word only") << "PASS" << "PASS";
  QTest::newRow("other command") << "USER tester" << "USER tester";
  QTest::newRow("word starting with pass") << "PASSIVE x" << "PASSIVE x";
  // Masking twice must change nothing; otherwise the 26 characters after PASS would become 26
  // stars with a second note behind them.
  QTest::newRow("already masked") << "PASS ****** (sent in plaintext)"
                                  << "PASS ****** (sent in plaintext)";
}

void FtpTextTest::logMasksPassword() {
  QFETCH(QString, line);
  QFETCH(QString, shown);
  QCOMPARE(MaskFtpLogLine(line), shown);
}

void FtpTextTest::logLinesSplitAtCr() {
  QCOMPARE(FtpLogLines("230-Welcome\r\n230 Logged in.\r\n"),
           (QStringList{"230-Welcome", "230 Logged in."}));
  // A CR alone ends a line too, while CR LF together is one break and leaves no empty line
  // between.
  QCOMPARE(FtpLogLines("a\rb\r\nc"), (QStringList{"a", "b", "c"}));
  QCOMPARE(FtpLogLines("PASS x1\r\n"), QStringList{"PASS ** (sent in plaintext)"});
}

void FtpTextTest::wireEncoding() {
  const QString name = QString::fromUtf8("Größe.txt");
  // The literal is split because "e" is a hex digit and would be read as part of \x9f.
  QCOMPARE(EncodeFtpText(name), QByteArray("Gr\xc3\xb6\xc3\x9f" "e.txt"));
  QCOMPARE(DecodeFtpText(EncodeFtpText(name)), name);
  // A server that sends its ANSI code page is read as Windows-1252.
  QCOMPARE(DecodeFtpText(QByteArray("Gr\xf6\xdf" "e.txt")), name);
  // CR LF ends a command on the control connection, so this argument would arrive as two commands.
  QVERIFY(!IsSafeFtpArgument("a\r\nDELE b"));
  QVERIFY(!IsSafeFtpArgument(QString("a") + QChar(0) + "b"));
  QVERIFY(!IsSafeFtpArgument("a\nb"));
  QVERIFY(IsSafeFtpArgument(" a b "));
}

void FtpTextTest::localNames_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<bool>("safe");
  QTest::newRow("plain") << "index.html" << true;
  QTest::newRow("blanks") << " a b " << true;
  // Two dots are refused as the whole name, not as the beginning of a longer one.
  QTest::newRow("dots inside") << "..hidden" << true;
  QTest::newRow("parent") << ".." << false;
  QTest::newRow("current") << "." << false;
  QTest::newRow("parent path") << "../x" << false;
  QTest::newRow("sub path") << "a/b" << false;
  QTest::newRow("absolute") << "/etc/passwd" << false;
  QTest::newRow("backslash") << "..\\x" << false;
  QTest::newRow("empty") << "" << false;
}

void FtpTextTest::localNames() {
  QFETCH(QString, name);
  QFETCH(bool, safe);
  QCOMPARE(IsSafeLocalFtpName(name), safe);
  // The preset text shows that a refused name leaves the caller's path unchanged.
  QString path = "untouched";
  QCOMPARE(FtpLocalPath("/tmp/target", name, path), safe);
  QCOMPARE(path, safe ? "/tmp/target/" + name : QString("untouched"));
}

QTEST_APPLESS_MAIN(FtpTextTest)
#include "FtpText_test.moc"
