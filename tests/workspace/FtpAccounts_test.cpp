// Tests of the FTP account list: line format, old lines, the file and the options.
#include "services/uPaths.h"
#include "platform/crypto/SavedPassword.h"
#include "platform/ini/MemIniFile.h"
#include "platform/text/LineRecord.h"
#include "workspace/FtpAccounts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Checks how FTP accounts are kept as text: one line per account, its fields joined by a
// separator, and the lines held in the global FtpAccountList. Single lines are parsed, built and
// upgraded from tables, then whole lists go through a real file below a temporary user data
// folder. That folder must be set before loading, since load and save find data/ftp.dat through
// it. The options are tested apart from the list, in an ini object in memory.
class FtpAccountsTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void parsesLine_data();
  void parsesLine();
  void buildsLine_data();
  void buildsLine();
  void storableFields_data();
  void storableFields();
  void upgradesOldLines_data();
  void upgradesOldLines();
  void loadMissingFileGivesEmptyList();
  void loadUpgradesAndSaveWritesPrivateFile();
  void failedSaveReportsError();
  void optionsDefaultsAndRoundTrip();
};

namespace {
// Joins the fields as they are, without the escaping that real lines get, so the tables can spell
// out the stored form directly.
QString Line(const QStringList &fields) { return fields.join(kRecordSeparator); }
} // namespace

void FtpAccountsTest::parsesLine_data() {
  QTest::addColumn<QString>("line");
  QTest::addColumn<QString>("host");
  QTest::addColumn<int>("port");
  QTest::addColumn<bool>("passive");
  QTest::addColumn<QString>("domain");
  QTest::addColumn<QString>("password");
  // The order is title, host, user, passive, save password, start folder, local folder, domain,
  // password. Flags are written as -1 for true and 0 for false. Port 21 is the default and is left
  // out of the host field.
  QTest::newRow("port 21 not written")
      << Line({"Site", "ftp.example.com", "anna", "-1", "-1", "/www", "/home/anna/site/",
               "https://example.com", EncodeSavedPassword("geheim")})
      << "ftp.example.com" << 21 << true << "https://example.com" << "geheim";
  // A port other than 21 follows the host after a dollar sign: "host.local$2121" must come apart
  // into host and port 2121.
  QTest::newRow("port 2121 after the dollar")
      << Line({"Other", "host.local$2121", "bob", "0", "0", "", "", "", ""})
      << "host.local" << 2121 << false << "" << "";
}

void FtpAccountsTest::parsesLine() {
  QFETCH(QString, line);
  QFETCH(QString, host);
  QFETCH(int, port);
  QFETCH(bool, passive);
  QFETCH(QString, domain);
  QFETCH(QString, password);
  const TFtpAccount account = ParseFtpAccountLine(line);
  QCOMPARE(account.Host, host);
  QCOMPARE(account.Port, port);
  QCOMPARE(account.Passive, passive);
  QCOMPARE(account.Domain, domain);
  QCOMPARE(DecodeSavedPassword(account.PasswordField), password);
  // Building the parsed account again must give the very same line; a difference would rewrite
  // users' files on each save.
  QCOMPARE(BuildFtpAccountLine(account), line);
  QString caption, rowHost;
  // The row for the list view is taken straight from the line, and its host comes without the
  // "$2121" part.
  FtpAccountRow(line, caption, rowHost);
  QCOMPARE(caption, account.Title);
  QCOMPARE(rowHost, host);
}

void FtpAccountsTest::buildsLine_data() {
  QTest::addColumn<int>("port");
  QTest::addColumn<bool>("save");
  QTest::addColumn<QString>("line");
  // The encoded password is written out instead of computed, so a change of the encoding, which
  // would make saved passwords unreadable, fails here.
  QTest::newRow("port 21, saved password")
      << 21 << true << Line({"T", "h", "u", "0", "-1", "f", "l", "d", "397BC4FAD0D2"});
  QTest::newRow("port 2121") << 2121 << true
                             << Line({"T", "h$2121", "u", "0", "-1", "f", "l", "d", "397BC4FAD0D2"});
  // With saving switched off the password field is empty even though the account still carries an
  // encoded password. The separator before it stays, so the field count does not change.
  QTest::newRow("no saved password ends with the separator")
      << 21 << false << Line({"T", "h", "u", "0", "0", "f", "l", "d", ""});
}

void FtpAccountsTest::buildsLine() {
  QFETCH(int, port);
  QFETCH(bool, save);
  QFETCH(QString, line);
  TFtpAccount account;
  account.Title = "T";
  account.Host = "h";
  account.Port = port;
  account.User = "u";
  account.Passive = false;
  account.SavePassword = save;
  account.StartFolder = "f";
  account.LocalDir = "l";
  account.Domain = "d";
  account.PasswordField = EncodeSavedPassword("secret");
  QCOMPARE(BuildFtpAccountLine(account), line);
  // Nine fields need eight separators; the upgrade of old lines tells the two forms apart by this
  // count.
  QCOMPARE(line.count(kRecordSeparator), 8);
}

void FtpAccountsTest::storableFields_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("storable");
  QTest::newRow("plain") << "ftp.example.com" << true;
  QTest::newRow("dollars and tildes") << "$~sepa~$ $line$" << true;
  // The line escapes the markers, so only a real line break has no place in a one-line field.
  QTest::newRow("separator") << "a$~separator~$b" << true;
  QTest::newRow("line-break marker") << "a$line_break$b" << true;
  // In a file with one account per line a real break would split the account in two.
  QTest::newRow("line feed") << "a\nb" << false;
  QTest::newRow("carriage return") << "a\rb" << false;
}

void FtpAccountsTest::storableFields() {
  QFETCH(QString, text);
  QFETCH(bool, storable);
  QCOMPARE(IsStorableRecordField(text), storable);
}

void FtpAccountsTest::upgradesOldLines_data() {
  QTest::addColumn<QString>("line");
  QTest::addColumn<QString>("upgraded");
  // Old lines have eight fields, with the password right after the local folder. The upgrade puts
  // an empty domain between them, so the password moves from the eighth to the ninth place.
  QTest::newRow("seven separators")
      << Line({"T", "h", "u", "-1", "-1", "/www", "C:\\web\\", "397BC4FAD0D2"})
      << Line({"T", "h", "u", "-1", "-1", "/www", "C:\\web\\", "", "397BC4FAD0D2"});
  QTest::newRow("seven, no password")
      << Line({"T", "h", "u", "-1", "0", "", "", ""}) << Line({"T", "h", "u", "-1", "0", "", "", "", ""});
  // Read from left to right the line has seven separators; counted overlapping, a user that
  // begins with "~separator~$" would make eight and keep the password in the Domain field.
  QTest::newRow("seven, a field overlapping the separator")
      << Line({"T", "h", "~separator~$u", "-1", "-1", "", "", "397BC4FAD0D2"})
      << Line({"T", "h", "~separator~$u", "-1", "-1", "", "", "", "397BC4FAD0D2"});
  // Nine fields are the current form, so a second upgrade must leave the line alone and not insert
  // another domain.
  QTest::newRow("current form stays")
      << Line({"T", "h", "u", "-1", "-1", "", "", "d", "AB"})
      << Line({"T", "h", "u", "-1", "-1", "", "", "d", "AB"});
}

void FtpAccountsTest::upgradesOldLines() {
  QFETCH(QString, line);
  QFETCH(QString, upgraded);
  QString changed = line;
  // The return value says whether the line was changed, which is the case exactly when the two
  // table columns differ.
  QCOMPARE(UpgradeFtpAccountLine(changed), line != upgraded);
  QCOMPARE(changed, upgraded);
}

void FtpAccountsTest::loadMissingFileGivesEmptyList() {
  QTemporaryDir dir;
  SetUserDataDir(dir.path() + "/");
  // The leftover entry shows that loading replaces the global list even when there is no file to
  // read.
  FtpAccountList = QStringList{"stale"};
  TMemIniFile ini;
  TFtpOptions options;
  LoadFtpAccounts(ini, options);
  QVERIFY(FtpAccountList.isEmpty());
}

void FtpAccountsTest::loadUpgradesAndSaveWritesPrivateFile() {
  QTemporaryDir dir;
  SetUserDataDir(dir.path() + "/");
  QVERIFY(QDir(dir.path()).mkdir("data"));
  const QString old = Line({"Alt", "h", "u", "0", "-1", "", "", "397BC4FAD0D2"});
  const QString current = Line({"Neu", "h$2121", "u", "-1", "0", "", "", "d", ""});
  {
    QFile file(dir.filePath("data/ftp.dat"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // One old and one current line in the same file: the first must be upgraded and the second
    // kept unchanged.
    file.write((old + "\r\n" + current + "\r\n").toUtf8());
  }
  TMemIniFile ini;
  TFtpOptions options;
  LoadFtpAccounts(ini, options);
  QCOMPARE(FtpAccountList,
           (QStringList{Line({"Alt", "h", "u", "0", "-1", "", "", "", "397BC4FAD0D2"}), current}));

  QString error;
  QVERIFY2(SaveFtpAccounts(&error), qPrintable(error));
  QFile saved(dir.filePath("data/ftp.dat"));
  QVERIFY(saved.open(QIODevice::ReadOnly));
  // Saving writes the upgraded lines with CR LF between them and after the last one, the form in
  // which the file was read.
  QCOMPARE(saved.readAll(), (FtpAccountList.join("\r\n") + "\r\n").toUtf8());
  // Qt on Unix reports the current user's rights as well as the owner's, so the user bits are
  // masked out. What remains must be owner read and write alone: with saved passwords inside,
  // group and others get no access.
  QCOMPARE(saved.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
           QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void FtpAccountsTest::failedSaveReportsError() {
  QTemporaryDir dir;
  // A folder in place of the file makes the write fail, even as root.
  QVERIFY(QDir(dir.path()).mkpath("data/ftp.dat"));
  QString error;
  QVERIFY(!SaveFtpAccountLines(dir.filePath("data/ftp.dat"), {"new"}, &error));
  QVERIFY(!error.isEmpty());
  // The folder is still in place, so the failed write did not remove its target.
  QVERIFY(QFileInfo(dir.filePath("data/ftp.dat")).isDir());
}

void FtpAccountsTest::optionsDefaultsAndRoundTrip() {
  TMemIniFile ini;
  const TFtpOptions defaults = ReadFtpOptions(ini);
  // An empty ini gives the defaults: the four switches on and three minutes.
  QVERIFY(defaults.Sounds && defaults.Overwrite && defaults.ChangeToLocalDir && defaults.Noop);
  QCOMPARE(defaults.NoopMinutes, 3);
  TFtpOptions changed;
  changed.Sounds = false;
  changed.Noop = false;
  changed.NoopMinutes = 17;
  WriteFtpOptions(ini, changed);
  // The raw ini text is checked too, as a wrong key used for both writing and reading would pass
  // the round trip unseen.
  QCOMPARE(ini.ReadString("Explorer", "FtpSounds", ""), QString("0"));
  QCOMPARE(ini.ReadString("Explorer", "FtpNoopTimer", ""), QString("17"));
  const TFtpOptions read = ReadFtpOptions(ini);
  // The two switches left alone must come back as true, so a written false does not spill over to
  // its neighbours.
  QVERIFY(!read.Sounds && read.Overwrite && read.ChangeToLocalDir && !read.Noop);
  QCOMPARE(read.NoopMinutes, 17);
}

// No application object is created, as these tests use neither widgets nor an event loop.
QTEST_APPLESS_MAIN(FtpAccountsTest)
#include "FtpAccounts_test.moc"
