// Tests of the Unix and DOS/IIS listing parsers on real listing lines.
#include "platform/ftp/FtpListParser.h"

#include <QtTest>

// Checks the parsing of single FTP listing lines, in Unix and DOS form, and of a whole listing. Qt
// Test runs a _data slot first and then its partner once per row, so a new line format needs just
// a new row. The declaration here lets the item type serve as a column of such a table. The parser
// gets kNow instead of the clock, so the rows whose date has no year depend on that fixed moment.
Q_DECLARE_METATYPE(TFtpListItem::TItemType)

class FtpListParserTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void parsesLine_data();
  void parsesLine();
  void refusesNonEntries_data();
  void refusesNonEntries();
  void listingDropsTotalLines();
};

namespace {
// Fixed "now" so dates without a year are stable: 10 March 2024.
const QDateTime kNow(QDate(2024, 3, 10), QTime(12, 0));
} // namespace

void FtpListParserTest::parsesLine_data() {
  QTest::addColumn<QString>("line");
  QTest::addColumn<QString>("name");
  QTest::addColumn<TFtpListItem::TItemType>("type");
  QTest::addColumn<qint64>("size");
  QTest::addColumn<QDateTime>("date");
  QTest::addColumn<bool>("unix");
  QTest::addColumn<QString>("owner");
  QTest::addColumn<QString>("group");
  QTest::addColumn<QString>("perms"); // owner|group|other

  using T = TFtpListItem;
  QTest::newRow("unix file with time, this year")
      << "-rw-r--r--   1 www-data www-data     1234 Feb 28 09:05 index.html"
      << "index.html" << T::File << qint64(1234) << QDateTime(QDate(2024, 2, 28), QTime(9, 5))
      << true << "www-data" << "www-data" << "rw-|r--|r--";
  // 24 December 2024 would lie after kNow, 10 March 2024, so the year becomes 2023.
  QTest::newRow("unix time in the future means last year")
      << "-rw-r--r--   1 ftp ftp     10 Dec 24 18:00 xmas.txt"
      << "xmas.txt" << T::File << qint64(10) << QDateTime(QDate(2023, 12, 24), QTime(18, 0))
      << true << "ftp" << "ftp" << "rw-|r--|r--";
  // A year in the place of the time leaves the time at midnight, and the 4096 of a folder is
  // reported as 0.
  QTest::newRow("unix folder with year")
      << "drwxr-x---   5 owner group     4096 Jan  3  2019 old stuff"
      << "old stuff" << T::Folder << qint64(0) << QDateTime(QDate(2019, 1, 3), QTime(0, 0))
      << true << "owner" << "group" << "rwx|r-x|---";
  // One blank after the time is the separator; the second already belongs to the name, so the rest
  // must not be trimmed.
  QTest::newRow("name with blanks inside and at both ends")
      << "-rw-r--r--   1 u g  5 Mar  1 10:00  two  blanks "
      << " two  blanks " << T::File << qint64(5) << QDateTime(QDate(2024, 3, 1), QTime(10, 0))
      << true << "u" << "g" << "rw-|r--|r--";
  // The name ends before the arrow, and the 11, the length of the target's name, is not reported
  // as a size.
  QTest::newRow("symbolic link")
      << "lrwxrwxrwx   1 root root        11 Mar  5 08:00 www -> public_html"
      << "www" << T::Link << qint64(0) << QDateTime(QDate(2024, 3, 5), QTime(8, 0))
      << true << "root" << "root" << "rwx|rwx|rwx";
  // 5000000000 is above the unsigned 32-bit limit of 4294967295, so the size has to be read as 64
  // bits.
  QTest::newRow("pyftpdlib style, beyond 2 GB")
      << "-rw-r--r--   1 tester   tester   5000000000 Mar 09 23:59 big.iso"
      << "big.iso" << T::File << qint64(5000000000LL)
      << QDateTime(QDate(2024, 3, 9), QTime(23, 59)) << true << "tester" << "tester"
      << "rw-|r--|r--";
  // With one word between link count and size, that word is the owner and the group stays empty.
  QTest::newRow("no group column, numeric owner")
      << "-rw-r--r--  1 1001  42 Jan 10  2020 data.bin"
      << "data.bin" << T::File << qint64(42) << QDateTime(QDate(2020, 1, 10), QTime(0, 0))
      << true << "1001" << "" << "rw-|r--|r--";
  QTest::newRow("size -1 means unknown")
      << "-rw-r--r--   1 u g  -1 Mar  1 10:00 proc.txt"
      << "proc.txt" << T::File << qint64(0) << QDateTime(QDate(2024, 3, 1), QTime(10, 0))
      << true << "u" << "g" << "rw-|r--|r--";
  // Two numbers stand where other lines have one size, and the date must still be found behind
  // them.
  QTest::newRow("device with major, minor")
      << "crw-rw-rw-   1 root     root       1,   3 Jan  1  2020 null"
      << "null" << T::Other << qint64(0) << QDateTime(QDate(2020, 1, 1), QTime(0, 0))
      << true << "root" << "root" << "rw-|rw-|rw-";
  // The plus sign is no part of the permissions, yet Attributes keeps it: parsesLine compares the
  // whole first word.
  QTest::newRow("acl marker after the mode")
      << "-rw-r--r--+  1 anna staff  77 Mar  2 07:30 notes.txt"
      << "notes.txt" << T::File << qint64(77) << QDateTime(QDate(2024, 3, 2), QTime(7, 30))
      << true << "anna" << "staff" << "rw-|r--|r--";
  QTest::newRow("umlaut name")
      << QString::fromUtf8("-rw-r--r--   1 u g  3 Mar  1 10:00 Größe.txt")
      << QString::fromUtf8("Größe.txt") << T::File << qint64(3)
      << QDateTime(QDate(2024, 3, 1), QTime(10, 0)) << true << "u" << "g" << "rw-|r--|r--";
  // The month comes first, year 19 is read as 2019, and 03:31PM becomes 15:31.
  QTest::newRow("dos folder, two-digit year, PM")
      << "02-13-19  03:31PM       <DIR>          aspnet_client"
      << "aspnet_client" << T::Folder << qint64(0) << QDateTime(QDate(2019, 2, 13), QTime(15, 31))
      << false << "" << "" << "||";
  // 12 AM is hour 0, so 12:07AM gives 00:07.
  QTest::newRow("dos file with blanks, AM twelve")
      << "11-05-21  12:07AM                 1536 My Document.doc"
      << "My Document.doc" << T::File << qint64(1536)
      << QDateTime(QDate(2021, 11, 5), QTime(0, 7)) << false << "" << "" << "||";
  QTest::newRow("iis four-digit year, 24 hours")
      << "2023-07-01  18:45                 9 readme.txt"
      << "readme.txt" << T::File << qint64(9) << QDateTime(QDate(2023, 7, 1), QTime(18, 45))
      << false << "" << "" << "||";
}

void FtpListParserTest::parsesLine() {
  QFETCH(QString, line);
  QFETCH(QString, name);
  QFETCH(TFtpListItem::TItemType, type);
  QFETCH(qint64, size);
  QFETCH(QDateTime, date);
  QFETCH(bool, unix);
  QFETCH(QString, owner);
  QFETCH(QString, group);
  QFETCH(QString, perms);
  TFtpListItem item;
  QVERIFY(ParseFtpListLine(line, item, kNow));
  QCOMPARE(item.Name, name);
  QCOMPARE(item.ItemType, type);
  QCOMPARE(item.Size, size);
  QCOMPARE(item.ModifiedDate, date);
  QCOMPARE(item.IsUnixEntry, unix);
  QCOMPARE(item.OwnerName, owner);
  QCOMPARE(item.GroupName, group);
  // Joined with bars so that one column checks three fields; a DOS entry leaves all three empty,
  // which gives "||".
  QCOMPARE(item.OwnerPermissions + u'|' + item.GroupPermissions + u'|' + item.OtherPermissions,
           perms);
  if (unix)
    QCOMPARE(item.Attributes, line.section(u' ', 0, 0));
}

void FtpListParserTest::refusesNonEntries_data() {
  QTest::addColumn<QString>("line");
  QTest::newRow("total") << "total 48";
  QTest::newRow("empty") << "";
  QTest::newRow("prose") << "Permission denied";
  // A valid mode at the start is not enough: the line ends before date and name.
  QTest::newRow("mode without date") << "drwxr-xr-x 2 u g 4096";
  QTest::newRow("dos without name") << "02-13-19  03:31PM       <DIR>";
}

void FtpListParserTest::refusesNonEntries() {
  QFETCH(QString, line);
  TFtpListItem item;
  QVERIFY(!ParseFtpListLine(line, item, kNow));
}

void FtpListParserTest::listingDropsTotalLines() {
  // Only the total line goes; "." and ".." stay in the result, so callers have to expect them.
  const QList<TFtpListItem> items = ParseFtpListing(
      {"total 8", "drwxr-xr-x 2 u g 4096 Mar  1 10:00 .", "drwxr-xr-x 2 u g 4096 Mar  1 10:00 ..",
       "-rw-r--r-- 1 u g 12 Mar  1 10:00 a.txt"},
      kNow);
  QCOMPARE(items.size(), 3);
  QCOMPARE(items[0].Name, QString("."));
  QCOMPARE(items[2].Name, QString("a.txt"));
}

QTEST_APPLESS_MAIN(FtpListParserTest)
#include "FtpListParser_test.moc"
