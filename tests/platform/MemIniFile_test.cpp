// Tests of the in-memory INI file.
#include "platform/ini/MemIniFile.h"
#include "platform/text/ProgramFiles.h"

#include <QTemporaryDir>
#include <QtTest>

class MemIniFileTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void sectionsAndKeysIgnoreCase();
  void orderIsKeptOnWrite();
  void readBool_data();
  void readBool();
  void valuesAreNotUnescaped();
  void writeRoundTripIsByteIdentical();
  void failedWriteKeepsOldFile();
};

void MemIniFileTest::sectionsAndKeysIgnoreCase() {
  TMemIniFile ini;
  ini.SetStrings({"[Other]", "Language=en"});
  QCOMPARE(ini.ReadString("other", "LANGUAGE", "de"), QString("en"));
  ini.WriteString("OTHER", "language", "fr");
  QCOMPARE(ini.ReadSectionValues("Other"), QStringList{"Language=fr"});
  QVERIFY(ini.SectionExists("oThEr"));
  QCOMPARE(ini.ReadString("Missing", "Language", "de"), QString("de"));
}

void MemIniFileTest::orderIsKeptOnWrite() {
  TMemIniFile ini;
  ini.SetStrings({"[B]", "z=1", "a=2", "[A]", "k=v"});
  ini.WriteString("C", "new", "x");
  ini.WriteString("B", "m", "3");
  QCOMPARE(ini.ReadSections(), (QStringList{"B", "A", "C"}));
  QCOMPARE(ini.ReadSection("B"), (QStringList{"z", "a", "m"}));
  ini.EraseSection("A");
  ini.DeleteKey("B", "a");
  QCOMPARE(ini.GetStrings(), (QStringList{"[B]", "z=1", "m=3", "", "[C]", "new=x", ""}));
}

void MemIniFileTest::readBool_data() {
  QTest::addColumn<QString>("value");
  QTest::addColumn<bool>("def");
  QTest::addColumn<bool>("expected");
  QTest::newRow("one") << "1" << false << true;
  QTest::newRow("zero") << "0" << true << false;
  QTest::newRow("minus one") << "-1" << false << true;
  QTest::newRow("other number") << "7" << false << true;
  QTest::newRow("text keeps default") << "yes" << false << false;
  QTest::newRow("empty keeps default") << "" << true << true;
}

void MemIniFileTest::readBool() {
  QFETCH(QString, value);
  QFETCH(bool, def);
  QFETCH(bool, expected);
  TMemIniFile ini;
  ini.SetStrings({"[S]", "K=" + value});
  QCOMPARE(ini.ReadBool("S", "K", def), expected);
}

void MemIniFileTest::valuesAreNotUnescaped() {
  TMemIniFile ini;
  ini.SetStrings({"[S]", "K=\"quoted\" a=b;c", "Path=C:\\x\\y"});
  QCOMPARE(ini.ReadString("S", "K", ""), QString("\"quoted\" a=b;c"));
  QCOMPARE(ini.ReadString("S", "Path", ""), QString("C:\\x\\y"));
}

void MemIniFileTest::writeRoundTripIsByteIdentical() {
  QTemporaryDir dir;
  const QString file = dir.filePath("config.dat");
  {
    TMemIniFile ini(file);
    ini.WriteString("Other", "Läng", "Grüße");
    ini.WriteInteger("Size", "Width", 640);
    QVERIFY(ini.UpdateFile());
  }
  QFile f(file);
  QVERIFY(f.open(QIODevice::ReadOnly));
  const QByteArray first = f.readAll();
  f.close();
  QCOMPARE(first, QByteArray("[Other]\r\nL\xC3\xA4ng=Gr\xC3\xBC\xC3\x9F" "e\r\n\r\n[Size]\r\nWidth=640\r\n\r\n"));
  TMemIniFile again(file);
  QCOMPARE(again.ReadString("other", "läng", ""), QString("Grüße"));
  QVERIFY(again.UpdateFile());
  QVERIFY(f.open(QIODevice::ReadOnly));
  QCOMPARE(f.readAll(), first);
}

void MemIniFileTest::failedWriteKeepsOldFile() {
  // Root may write anywhere, so the write is made to fail by a folder standing
  // where the file must go.
  QTemporaryDir dir;
  const QString file = dir.filePath("blocked.dat");
  QVERIFY(QDir().mkpath(file));
  TMemIniFile ini(file);
  ini.WriteString("A", "b", "c");
  QString error;
  QVERIFY(!ini.UpdateFile(&error));
  QVERIFY(!error.isEmpty());
  QVERIFY(QFileInfo(file).isDir());
}

QTEST_GUILESS_MAIN(MemIniFileTest)
#include "MemIniFile_test.moc"
