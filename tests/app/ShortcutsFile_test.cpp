// Tests of the shortcuts file: what loading it gives the actions, and that the shipped files are what saving writes.
#include "DocumentTestSupport.h"

#include "app/uMain.h"
#include "settings/ShortcutsController.h"
#include "platform/text/ProgramFiles.h"
#include "services/uPaths.h"
#include "support/MainWindowFixture.h"

#include <QAction>
#include <QFile>
#include <QtTest>

// Writes small shortcut files into a prepared folder, has a real main window load them, and reads
// key code and tag back from the actions, found by object name. The data rows all feed one load
// test. The last test goes the other way and compares the bytes of a saved file with the shipped
// ones. The fixture prepares the folders before each test, so the window is made inside the test,
// after that.
class ShortcutsFileTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init();
  void cleanup();
  void loadedFileSetsKeysAndTags_data();
  void loadedFileSetsKeysAndTags();
  void emptyFileKeepsTheBuiltInKeys();
  void shippedFilesAreWhatSavingWrites();

private:
  static QByteArray Bytes(const QString &fileName) {
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  TMainWindowFixture FFixture;
};

void ShortcutsFileTest::init() {
  QVERIFY(FFixture.Prepare());
}

void ShortcutsFileTest::cleanup() { FFixture.Release(); }

void ShortcutsFileTest::loadedFileSetsKeysAndTags_data() {
  QTest::addColumn<QStringList>("lines");
  QTest::addColumn<QString>("action");
  QTest::addColumn<int>("shortCut");
  QTest::addColumn<int>("tag");
  // A line is name=code~tag, and either part may be absent: 16467 alone gives tag 0, ~3 alone
  // gives code 0.
  QTest::newRow("ctrl code") << QStringList{"actionSaveFile=16467"} << "actionSaveFile" << 16467 << 0;
  QTest::newRow("tag only") << QStringList{"actionProgram0=~3"} << "actionProgram0" << 0 << 3;
  // The file is the full list: one that names only actionOpenFile leaves actionSaveFile without a
  // key.
  QTest::newRow("not listed is cleared") << QStringList{"actionOpenFile=16463"} << "actionSaveFile" << 0 << 0;
  QTest::newRow("bad value") << QStringList{"actionSaveFile=x", "actionOpenFile=16463"} << "actionSaveFile" << 0
                             << 0;
  QTest::newRow("bad value spares the others")
      << QStringList{"actionSaveFile=x", "actionOpenFile=16463"} << "actionOpenFile" << 16463 << 0;
  QTest::newRow("bad value keeps the tag") << QStringList{"actionProgram1=x~4"} << "actionProgram1" << 0 << 4;
}

void ShortcutsFileTest::loadedFileSetsKeysAndTags() {
  QFETCH(QStringList, lines);
  QFETCH(QString, action);
  QFETCH(int, shortCut);
  QFETCH(int, tag);
  TformMain main;
  const QString file = FFixture.FilePath("shortcuts.dat");
  QVERIFY(WriteProgramLines(file, lines));
  QVERIFY(main.Shortcuts().ReadShortcutsFile(file));
  QAction *item = main.findChild<QAction *>(action);
  QVERIFY(item);
  QCOMPARE(TformMain::ActionShortCut(item), shortCut);
  QCOMPARE(TformMain::ActionTag(item), tag);
  // The code must also reach Qt's own shortcut, where 16467 is Ctrl+S.
  if (action == "actionSaveFile" && shortCut)
    QCOMPARE(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
  if (!shortCut)
    QVERIFY(item->shortcut().isEmpty());
}

void ShortcutsFileTest::emptyFileKeepsTheBuiltInKeys() {
  TformMain main;
  const QString file = FFixture.FilePath("shortcuts.dat");
  QVERIFY(WriteProgramLines(file, {}));
  // A file without lines counts as not loaded, so nothing is cleared and the save action keeps
  // 16467.
  QVERIFY(!main.Shortcuts().ReadShortcutsFile(file));
  QCOMPARE(TformMain::ActionShortCut(main.actionSaveFile), 16467);
}

void ShortcutsFileTest::shippedFilesAreWhatSavingWrites() {
  const QString originals = ProgramDir() + "originals/data/";
  // Checked first, because Bytes returns an empty array for a missing file, and two missing files
  // would compare equal.
  QVERIFY(QFileInfo::exists(originals + "shortcuts.dat"));
  // The user's copy came from the originals; loading and saving it changes no byte.
  TformMain main;
  QString failures;
  main.Shortcuts().SaveShortcuts(failures);
  QVERIFY(failures.isEmpty());
  const QByteArray written = Bytes(UserDataPath("data/shortcuts.dat"));
  QCOMPARE(written, Bytes(originals + "shortcuts.dat"));
  QCOMPARE(written, Bytes(originals + "shortcuts_original.dat"));
}

QTEST_MAIN(ShortcutsFileTest)
#include "ShortcutsFile_test.moc"
