// Tests of the in-memory INI file.
#include "platform/ini/MemIniFile.h"
#include "platform/text/ProgramFiles.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

// Checks TMemIniFile from two sides: line lists set and read in memory, and files in temporary
// folders that one object writes with UpdateFile and a second one loads. The second object matters
// because it sees only what reached the disk, so text that reads back differently shows up as a
// changed value or as an extra key or section. Each test builds its own objects and folder, so the
// tests share no state and can run in any order.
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
  void writeRefusesTextTheFileCannotHold_data();
  void writeRefusesTextTheFileCannotHold();
  void blanksAtEndsOfValuesAndSectionsSurvive();
  void randomTextNeverAddsSectionsOrKeys();
};

void MemIniFileTest::sectionsAndKeysIgnoreCase() {
  TMemIniFile ini;
  ini.SetStrings({"[Other]", "Language=en"});
  QCOMPARE(ini.ReadString("other", "LANGUAGE", "de"), QString("en"));
  ini.WriteString("OTHER", "language", "fr");
  // The write above found the existing entry despite its different case and replaced only the
  // value. The spelling that came first, "Language", stays, and no second key appears.
  QCOMPARE(ini.ReadSectionValues("Other"), QStringList{"Language=fr"});
  QVERIFY(ini.SectionExists("oThEr"));
  QCOMPARE(ini.ReadString("Missing", "Language", "de"), QString("de"));
}

void MemIniFileTest::orderIsKeptOnWrite() {
  TMemIniFile ini;
  ini.SetStrings({"[B]", "z=1", "a=2", "[A]", "k=v"});
  // A new section goes behind the existing ones, and a new key behind the last key of its section.
  // Nothing is sorted, so z stays before a.
  ini.WriteString("C", "new", "x");
  ini.WriteString("B", "m", "3");
  QCOMPARE(ini.ReadSections(), (QStringList{"B", "A", "C"}));
  QCOMPARE(ini.ReadSection("B"), (QStringList{"z", "a", "m"}));
  ini.EraseSection("A");
  ini.DeleteKey("B", "a");
  // An empty line closes each section, the last one included. Erasing A takes its closing line
  // along, so only one empty line stands between B and C.
  QCOMPARE(ini.GetStrings(), (QStringList{"[B]", "z=1", "m=3", "", "[C]", "new=x", ""}));
}

void MemIniFileTest::readBool_data() {
  QTest::addColumn<QString>("value");
  QTest::addColumn<bool>("def");
  QTest::addColumn<bool>("expected");
  // Where a number decides the result, the default is its opposite, so a reader that merely
  // returned the default would fail these rows.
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
  // Only the first "=" separates key from value. Quotes, later "=" signs, semicolons and
  // backslashes belong to the value and come back unchanged.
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
  // The file is UTF-8 without a byte order mark, with CR LF line ends and sections in the order
  // they were first written. The literal is split before the "e" because a hex escape takes in
  // every hex digit that follows, and would read \x9Fe as one number.
  QCOMPARE(first, QByteArray("[Other]\r\nL\xC3\xA4ng=Gr\xC3\xBC\xC3\x9F" "e\r\n\r\n[Size]\r\nWidth=640\r\n\r\n"));
  TMemIniFile again(file);
  QCOMPARE(again.ReadString("other", "läng", ""), QString("Grüße"));
  // Loading and saving without a change must not add empty lines or alter the encoding, or the
  // file would drift with each save.
  QVERIFY(again.UpdateFile());
  QVERIFY(f.open(QIODevice::ReadOnly));
  QCOMPARE(f.readAll(), first);
}

void MemIniFileTest::failedWriteKeepsOldFile() {
  // Root may write anywhere, so the write is made to fail by a folder standing
  // where the file must go.
  QTemporaryDir dir;
  const QString file = dir.filePath("blocked.dat");
  // mkpath makes a folder with the file's own name, so no file can be put in its place.
  QVERIFY(QDir().mkpath(file));
  TMemIniFile ini(file);
  ini.WriteString("A", "b", "c");
  QString error;
  QVERIFY(!ini.UpdateFile(&error));
  QVERIFY(!error.isEmpty());
  QVERIFY(QFileInfo(file).isDir());
}

// No widgets are used, so a core application without a GUI is enough. The moc file is included
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(MemIniFileTest)
#include "MemIniFile_test.moc"

void MemIniFileTest::writeRefusesTextTheFileCannotHold_data() {
  QTest::addColumn<QString>("section");
  QTest::addColumn<QString>("key");
  QTest::addColumn<QString>("value");
  QTest::addColumn<bool>("stored");
  // Written as it stands, this value would fill three lines: "MRU1=x", a header "[Other]" and a
  // PHPExecutable entry that the next load would take as real.
  QTest::newRow("value with LF adds a section") << "LatestFiles" << "MRU1" << "x\n[Other]\nPHPExecutable=/bin/sh" << false;
  QTest::newRow("value with CR") << "LatestFiles" << "MRU1" << "x\r[Other]" << false;
  QTest::newRow("value with NUL") << "LatestFiles" << "MRU1" << QString("a") + QChar(0) + "b" << false;
  QTest::newRow("section with LF") << "a]\n[Other" << "k" << "v" << false;
  QTest::newRow("key with CR LF") << "Other" << "k\r\nPHPExecutable" << "v" << false;
  // The line would read "PHPExecutable=/bin/sh;x=v", and splitting it at the first "=" gives the
  // key PHPExecutable instead of the one passed in.
  QTest::newRow("key with =") << "Other" << "PHPExecutable=/bin/sh;x" << "v" << false;
  // Key and value together would give the line "[Evil=x]", which has the form of a section header.
  QTest::newRow("key starting with [") << "Other" << "[Evil" << "x]" << false;
  // Blanks around a key are dropped on loading, so " k " would come back as "k". Values keep
  // theirs, which is why the row with blanks in the value is stored.
  QTest::newRow("key with blanks at its ends") << "Other" << " k " << "v" << false;
  QTest::newRow("value with brackets and =") << "Other" << "k" << "[a]=b" << true;
  QTest::newRow("value with blanks at its ends") << "LatestFiles" << "MRU1" << " notes.txt " << true;
  // Only the outermost brackets of a header line count, so "[a]b[c]" comes back as the section
  // "a]b[c".
  QTest::newRow("section with brackets") << "a]b[c" << "k" << "v" << true;
  QTest::newRow("line separator in a value") << "Other" << "k" << QString("a") + QChar(0x2028) + "b" << true;
}

void MemIniFileTest::writeRefusesTextTheFileCannotHold() {
  QFETCH(QString, section);
  QFETCH(QString, key);
  QFETCH(QString, value);
  QFETCH(bool, stored);
  QTemporaryDir dir;
  TMemIniFile ini(dir.filePath("config.dat"));
  // This entry is the one the refused rows would override or double. It must survive every row
  // unchanged.
  ini.WriteString("Other", "PHPExecutable", "/usr/bin/php");
  QCOMPARE(ini.WriteString(section, key, value), stored);
  QVERIFY(ini.UpdateFile());
  const TMemIniFile reloaded(dir.filePath("config.dat"));
  QCOMPARE(reloaded.ReadString("Other", "PHPExecutable", ""), QString("/usr/bin/php"));
  // A stored row adds one key to Other or one section beside it, never both. For "[a]=b" in Other
  // that makes 2 keys and 1 section. A refused row leaves 1 and 1, so a refusal must not leave an
  // empty section behind either.
  QCOMPARE(reloaded.ReadSection("Other").size(), stored && section == "Other" ? 2 : 1);
  QCOMPARE(reloaded.ReadSections().size(), stored && section != "Other" ? 2 : 1);
  if (stored)
    QCOMPARE(reloaded.ReadString(section, key, "missing"), value);
}

void MemIniFileTest::blanksAtEndsOfValuesAndSectionsSurvive() {
  QTemporaryDir dir;
  TMemIniFile ini(dir.filePath("bookmarks.dat"));
  ini.WriteString(" /tmp/a b.txt ", "Bookmark_0_X", "1");
  ini.WriteString("LatestFiles", "MRU1", "notes.txt ");
  ini.WriteString("LatestFiles", "MRU2", "  lead.txt");
  QVERIFY(ini.UpdateFile());
  const TMemIniFile reloaded(dir.filePath("bookmarks.dat"));
  QCOMPARE(reloaded.ReadSections(), (QStringList{" /tmp/a b.txt ", "LatestFiles"}));
  QCOMPARE(reloaded.ReadString("LatestFiles", "MRU1", ""), QString("notes.txt "));
  QCOMPARE(reloaded.ReadString("LatestFiles", "MRU2", ""), QString("  lead.txt"));
  // Blanks around the key and before "=" stay insignificant.
  TMemIniFile parsed;
  // Blanks outside the brackets are dropped, unlike those inside them, which belong to the
  // section's name.
  parsed.SetStrings({"  [Other]  ", "  Language  =de"});
  QCOMPARE(parsed.ReadString("Other", "Language", ""), QString("de"));
}

// Any text handed to the writer either is refused or comes back exactly; none
// can add a section or a key of its own.
void MemIniFileTest::randomTextNeverAddsSectionsOrKeys() {
  // The characters are those with a meaning in the file format, plus some that other readers may
  // take for line ends, blanks or a byte order mark. The two plain letters make equal names
  // likely, so overwriting gets tested too.
  const QString alphabet = QString("ab=[] ;\t\r\n#") + QChar(0) + QChar(0x2028) + QChar(0x85) + QChar(0xE4) +
                           QChar(0xFEFF);
  // A fixed seed gives the same texts on each run of a build, so a failure can be repeated.
  QRandomGenerator random(20261217);
  const auto text = [&] {
    QString out;
    // Lengths run from 0 to 5, so empty sections, keys and values occur as well.
    for (int n = int(random.bounded(6)); n > 0; --n)
      out += alphabet[int(random.bounded(int(alphabet.size())))];
    return out;
  };
  QTemporaryDir dir;
  for (int round = 0; round < 200; ++round) {
    TMemIniFile ini(dir.filePath("fuzz.dat"));
    // The constructor loads the file left by the round before, so the object is emptied first.
    ini.Clear();
    for (int i = 0; i < 20; ++i)
      ini.WriteString(text(), text(), text());
    QVERIFY(ini.UpdateFile());
    const TMemIniFile reloaded(dir.filePath("fuzz.dat"));
    // The results of WriteString are not looked at. A refused text must be missing from both
    // objects and an accepted one present in both, so comparing memory with the reloaded file
    // covers the two cases.
    QCOMPARE(reloaded.ReadSections(), ini.ReadSections());
    for (const QString &section : ini.ReadSections())
      QCOMPARE(reloaded.ReadSectionValues(section), ini.ReadSectionValues(section));
  }
}
