// Tests of the program start: the data folder, the settings store and the main window's geometry.
#include "app/uMain.h"
#include "app/uPaths.h"
#include "app/uSettingsIni.h"
#include "platform/text/ProgramFiles.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class StartUpTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init();
  void cleanup();
  void firstRunCopiesOriginalsOnce();
  void brokenCopyIsRetried();
  void settingSurvivesRestart();
  void unwritableSettingsAreReported();
  void missingSizeSectionOpensMaximised();
  void programStartsAndMakesDataFolder();

private:
  std::unique_ptr<QTemporaryDir> FDir;
  QStringList FMessages;
};

void StartUpTest::init() {
  FDir = std::make_unique<QTemporaryDir>();
  SetProgramDir(HV_TEST_PROGRAM_DIR);
  SetUserDataDir(FDir->filePath("data/Halvetra - Morvanti"));
  FMessages.clear();
  SetModalAnswerer([this](const TModalRequest &request) -> std::optional<TModalReply> {
    FMessages << request.Text;
    return TModalReply{mrOk};
  });
}

void StartUpTest::cleanup() {
  SetModalAnswerer(nullptr);
  SetAtomicWriteFault(nullptr);
}

void StartUpTest::firstRunCopiesOriginalsOnce() {
  QVERIFY(!QFileInfo::exists(UserDataDir()));
  QVERIFY(CopyOriginalsToDataFolder());
  for (const char *folder : {"data", "templates", "highlighters", "plugins/inactive", "tmp"})
    QVERIFY2(QFileInfo(UserDataPath(folder)).isDir(), folder);
  // Nothing of the temporary copy stays beside the data folder.
  QCOMPARE(QDir(FDir->filePath("data")).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
           QStringList{"Halvetra - Morvanti"});
}

void StartUpTest::brokenCopyIsRetried() {
  SetProgramDir(FDir->filePath("no-program-here"));
  QString error;
  QVERIFY(!CopyOriginalsToDataFolder(&error));
  QVERIFY(!error.isEmpty());
  QVERIFY(!QFileInfo::exists(UserDataDir()));
  SetProgramDir(HV_TEST_PROGRAM_DIR);
  QVERIFY(CopyOriginalsToDataFolder());
  QVERIFY(QFileInfo(UserDataPath("data")).isDir());
}

void StartUpTest::settingSurvivesRestart() {
  QVERIFY(CopyOriginalsToDataFolder());
  {
    TformMain main;
    SettingsIni->WriteString("Other", "Language", "en");
    main.FormClose();
  }
  QVERIFY(QFileInfo::exists(UserDataPath("data\\config.dat")));
  TformMain again;
  QCOMPARE(SettingsIni->ReadString("other", "language", "de"), QString("en"));
  QVERIFY(FMessages.isEmpty());
}

void StartUpTest::unwritableSettingsAreReported() {
  QVERIFY(CopyOriginalsToDataFolder());
  const QString config = UserDataPath("data/config.dat");
  QVERIFY(WriteProgramLines(config, {"[Other]", "Language=de"}));
  SetAtomicWriteFault([](const QString &name) { return name.endsWith("config.dat"); });
  {
    TformMain main;
    SettingsIni->WriteString("Other", "Language", "en");
    main.FormClose();
  }
  QCOMPARE(FMessages.size(), 1);
  QVERIFY(FMessages[0].contains("config.dat"));
  QStringList lines;
  QVERIFY(ReadProgramLines(config, lines));
  QCOMPARE(lines, (QStringList{"[Other]", "Language=de"}));
}

void StartUpTest::missingSizeSectionOpensMaximised() {
  QVERIFY(CopyOriginalsToDataFolder());
  TformMain main;
  QVERIFY(main.windowState() & Qt::WindowMaximized);
  main.setWindowState(Qt::WindowNoState);
  main.setGeometry(10, 20, 700, 500);
  main.FormClose();
  QCOMPARE(SettingsIni->ReadInteger("Size", "State", -1), 0);
  QCOMPARE(SettingsIni->ReadInteger("Size", "Width", -1), 700);
}

void StartUpTest::programStartsAndMakesDataFolder() {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  QDir(FDir->path()).mkpath("xdg-data");
  QDir(FDir->path()).mkpath("run");
  env.insert("XDG_DATA_HOME", FDir->filePath("xdg-data"));
  env.insert("XDG_RUNTIME_DIR", FDir->filePath("run"));
  env.insert("QT_QPA_PLATFORM", "offscreen");
  QProcess program;
  program.setProcessEnvironment(env);
  program.start(HV_TEST_PROGRAM_DIR "halvetra_morvanti", {});
  QVERIFY(program.waitForStarted());
  const QString data = FDir->filePath("xdg-data/Halvetra - Morvanti/data");
  QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(data).isDir(), 10000);
  // Still running: the main window is up and waits for the user.
  QVERIFY(!program.waitForFinished(500));
  program.terminate();
  program.waitForFinished(5000);
}

QTEST_MAIN(StartUpTest)
#include "StartUp_test.moc"
