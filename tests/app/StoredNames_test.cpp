// Tests that names from outside (file names, typed text) cannot change the structure of the files they are stored in.
#include "app/uMain.h"
#include "documents/DocumentSideData.h"
#include "platform/ini/MemIniFile.h"
#include "platform/text/ProgramFiles.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/uMainLists.h"
#include "services/uPaths.h"
#include "services/uSettingsIni.h"
#include "services/uSettingsTable.h"
#include "support/MainWindowFixture.h"

#include <QRandomGenerator>
#include <QtTest>

// Names holding line breaks, NULs, blanks or brackets are stored through the program's own
// writers, then the file is read back and compared. The rule checked is that a name which passes
// FitsOneLine returns unchanged, while any other is left out whole and its neighbours stay. A
// table runs single names through four writers, random names go through the recent files list, and
// the last test takes the path through closing the main window.
class StoredNamesTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init();
  void cleanup();
  void storedNameAddsNoSectionKeyOrRecord_data();
  void storedNameAddsNoSectionKeyOrRecord();
  void randomNamesNeverAddRecentFileKeys();
  void shutDownStoresNoRecordsFromHostileNames();

private:
  TMainWindowFixture FFixture;
};

namespace {

// Written raw after "MRU1=", this one value would become three lines: "MRU1=x", the header
// "[Other]" and a PHPExecutable entry.
const QString kInjected = QStringLiteral("x\r\n[Other]\r\nPHPExecutable=evil.sh");

// A settings file that already names the interpreter.
TMemIniFile SeededSettings(const QString &fileName) {
  TMemIniFile ini(fileName);
  ini.WriteString("Other", "PHPExecutable", "/usr/bin/php");
  return ini;
}

}  // namespace

void StoredNamesTest::init() {
  QVERIFY(FFixture.Prepare(TMainWindowFixture::TUserFolder::Empty));
  // Answers each dialog with mrOk at once, so no test waits for a user.
  SetModalAnswerer([](const TModalRequest &) -> std::optional<TModalReply> { return TModalReply{mrOk}; });
}

void StoredNamesTest::cleanup() {
  FFixture.Release();
  ClearSharedLists();
}

void StoredNamesTest::storedNameAddsNoSectionKeyOrRecord_data() {
  QTest::addColumn<QString>("writer");
  QTest::addColumn<QString>("name");
  QTest::addColumn<bool>("storable");
  const QStringList writers = {"recent files", "settings text", "bookmarks", "caret positions"};
  const std::pair<const char *, QString> names[] = {
      {"CR LF and a section", kInjected},
      {"LF only", QStringLiteral("x\n[Other]\nPHPExecutable=evil.sh")},
      {"CR only", QStringLiteral("x\rPHPExecutable=evil.sh")},
      {"NUL", QStringLiteral("a") + QChar(0) + QStringLiteral("b")},
      {"blanks at the ends", QStringLiteral(" notes.txt ")},
      {"brackets and equals", QStringLiteral("[Other]=x.txt")}};
  // Four writers times six names give 24 rows. The expectation comes from FitsOneLine, so a row
  // checks that the writer agrees with that rule.
  for (const QString &writer : writers)
    for (const auto &[label, name] : names)
      QTest::addRow("%s, %s", qPrintable(writer), label) << writer << name << FitsOneLine(name);
}

void StoredNamesTest::storedNameAddsNoSectionKeyOrRecord() {
  QFETCH(QString, writer);
  QFETCH(QString, name);
  QFETCH(bool, storable);
  const QString file = FFixture.FilePath("store.dat");
  if (writer == "recent files") {
    TMemIniFile ini = SeededSettings(file);
    TMruList list;
    list.Add(name);
    QCOMPARE(list.Items.size(), storable ? 1 : 0);
    // Assigned directly to get past Add, so SaveToIni has to drop the name by itself and still
    // keep the entry after it.
    list.Items = {name, "/b.txt"};
    list.SaveToIni(ini, "LatestFiles");
    QVERIFY(ini.UpdateFile());
    TMruList loaded;
    loaded.LoadFromIni(TMemIniFile(file), "LatestFiles");
    QCOMPARE(loaded.Items, storable ? (QStringList{name, "/b.txt"}) : QStringList{"/b.txt"});
  } else if (writer == "settings text") {
    TMemIniFile ini = SeededSettings(file);
    QCOMPARE(WriteSettingText(ini, "Other", "ReOpenActiveFile", name), storable);
    QVERIFY(ini.UpdateFile());
    const TMemIniFile reloaded(file);
    // A refused name leaves the key absent, so the default "none" comes back.
    QCOMPARE(reloaded.ReadString("Other", "ReOpenActiveFile", "none"), storable ? name : QString("none"));
  } else if (writer == "bookmarks") {
    QVERIFY(SeededSettings(file).UpdateFile());
    TDocumentBookmarks bookmarks;
    bookmarks[3] = {1, 2};
    // Reports success even when the name is not storable; only reading back shows the difference.
    QVERIFY(WriteDocumentBookmarks(file, name, bookmarks));
    QCOMPARE(ReadDocumentBookmarks(file, name)[3].Y, storable ? 2 : -1);
    // The seeded "Other" counts as one section and a stored name adds exactly one more.
    QCOMPARE(TMemIniFile(file).ReadSections().size(), storable ? 2 : 1);
  } else {
    QStringList positions{"/b.txt=1~1"};
    RememberCaretPosition(positions, name, 4, 5);
    QVERIFY(WriteProgramLines(file, positions));
    QStringList lines;
    QVERIFY(ReadProgramLines(file, lines));
    QCOMPARE(lines.size(), storable ? 2 : 1);
    int line = 0;
    QCOMPARE(FindCaretLine(lines, name, line), storable);
    // This store holds plain records and was never seeded, so the section checks below do not
    // apply.
    return;
  }
  const TMemIniFile reloaded(file);
  QCOMPARE(reloaded.ReadSection("Other").contains("PHPExecutable"), true);
  QCOMPARE(reloaded.ReadString("Other", "PHPExecutable", ""), QString("/usr/bin/php"));
}

void StoredNamesTest::randomNamesNeverAddRecentFileKeys() {
  const QString alphabet = QString("a/=[] .\r\n") + QChar(0);
  // The fixed seed gives the same names on every run, so a failing round can be repeated.
  QRandomGenerator random(1217);
  const QString file = FFixture.FilePath("config.dat");
  for (int round = 0; round < 300; ++round) {
    // From the second round on, the file still holds the previous list, so the comparisons below
    // also show that saving leaves no old entries behind.
    TMemIniFile ini = SeededSettings(file);
    TMruList list;
    for (int i = 0; i < 12; ++i) {
      QString name;
      for (int n = 1 + int(random.bounded(8)); n > 0; --n)
        name += alphabet[int(random.bounded(int(alphabet.size())))];
      list.Items << name;
    }
    list.SaveToIni(ini, "LatestFiles");
    QVERIFY(ini.UpdateFile());
    const TMemIniFile reloaded(file);
    QCOMPARE(reloaded.ReadSections(), (QStringList{"Other", "LatestFiles"}));
    QCOMPARE(reloaded.ReadSection("Other"), QStringList{"PHPExecutable"});
    TMruList loaded;
    loaded.LoadFromIni(reloaded, "LatestFiles");
    QStringList expected;
    // A dropped name uses up no place: with a limit of 2, the names bad, A, B, C would give A, B.
    for (const QString &name : list.Items)
      if (FitsOneLine(name) && expected.size() < list.MaxItems)
        expected << name;
    QCOMPARE(loaded.Items, expected);
  }
}

void StoredNamesTest::shutDownStoresNoRecordsFromHostileNames() {
  QVERIFY(QDir().mkpath(UserDataPath("data")));
  QVERIFY(WriteProgramLines(UserDataPath("data/config.dat"), {"[Other]", "ReOpenFiles=1"}));
  // The name has no slash, so Linux accepts it and the file really exists; its absence from the
  // lists cannot come from a missing file.
  const QString hostile = FFixture.FilePath(kInjected);
  const QString plain = FFixture.FilePath("plain.html");
  QVERIFY(WriteProgramLines(hostile, {"<p>"}));
  QVERIFY(WriteProgramLines(plain, {"<p>"}));
  {
    TformMain main;
    // Set after construction and directly, so FormClose meets the raw name in all three lists.
    OpenedFileList = QStringList{hostile, plain};
    CursorPositions = QStringList{hostile + "=1~1", plain + "=1~1"};
    main.tbxMRUList.Items = {hostile, plain};
    QVERIFY(main.FormClose());
    main.FormDestroy();
  }
  QStringList reopen, positions;
  QVERIFY(ReadProgramLines(UserDataPath("data/reopen.dat"), reopen));
  QCOMPARE(reopen, QStringList{plain});
  QVERIFY(ReadProgramLines(UserDataPath("data/cursorpos.dat"), positions));
  QCOMPARE(positions, QStringList{plain + "=1~1"});
  const TMemIniFile config(UserDataPath("data/config.dat"));
  QVERIFY(!config.ValueExists("Other", "PHPExecutable"));
  // The plain file stood second but gets MRU1, because numbers count stored entries only.
  QCOMPARE(config.ReadSectionValues("LatestFiles"), QStringList{"MRU1=" + plain});
}

QTEST_MAIN(StoredNamesTest)
#include "StoredNames_test.moc"
