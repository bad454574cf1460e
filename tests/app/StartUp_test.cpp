// Tests of the program start: the data folder, the settings store, the main window's geometry and later starts.
#include "app/OneInstance.h"
#include "app/uMain.h"
#include "app/uProgram.h"
#include "platform/shell/ShellOpen.h"
#include "platform/text/ProgramFiles.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/uMainLists.h"
#include "services/uPaths.h"
#include "services/uSettingsIni.h"
#include "settings/uHelpOwn.h"
#include "support/ProgramFolders.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QScopeGuard>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QUrlQuery>
#include <QtTest>

// Follows a start from an empty disk to a running window: copying the shipped files to the user's
// folder, reading and saving settings, taking file names from a later start and clearing what an
// interrupted write leaves. Tests call the start functions in this process against a fresh
// temporary folder, and two of them also launch the real program. The folders, the modal answerer,
// the write fault and the list of opened files are process-wide, so init and cleanup reset them
// between tests. A test that needs shipped data calls CopyOriginalsToDataFolder before it makes
// its window.
class StartUpTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init();
  void cleanup();
  void firstRunCopiesOriginalsOnce();
  void brokenCopyIsRetried();
  void copiedTreeKeepsBytesAndPermissions_data();
  void copiedTreeKeepsBytesAndPermissions();
  void lostFirstRunCopyIsMadeAgain_data();
  void lostFirstRunCopyIsMadeAgain();
  void settingSurvivesRestart();
  void unwritableSettingsAreReported();
  void missingSizeSectionOpensMaximised();
  void programStartsAndMakesDataFolder();
  void secondStartWhileStartingOpensItsFile();
  void handedOverNamesOpenOrAreReported();
  void handOverBringsWindowBack_data();
  void handOverBringsWindowBack();
  void aboutShowsItsBoxModally();
  void helpCommandsReachTheirPages();
  void staleWriteTemporariesAreRemoved_data();
  void staleWriteTemporariesAreRemoved();
  void leftoverOfAnInterruptedWriteIsRemoved();

private:
  QString WriteFile(const QString &name) {
    const QString path = FDir->filePath(name);
    WriteProgramLines(path, {"<?php echo 1; ?>"});
    return path;
  }

  std::unique_ptr<QTemporaryDir> FDir;
  // Texts of the modal requests answered since init. An empty list at the end of a test means that
  // nothing was asked or reported.
  QStringList FMessages;
};

void StartUpTest::init() {
  FDir = std::make_unique<QTemporaryDir>();
  SetProgramDir(HV_TEST_PROGRAM_DIR);
  // Only the path is set. The folder itself is not made, because a first run has to find it
  // missing.
  SetUserDataDir(FDir->filePath("data/Halvetra - Morvanti"));
  FMessages.clear();
  SetModalAnswerer([this](const TModalRequest &request) -> std::optional<TModalReply> {
    FMessages << request.Text;
    return TModalReply{mrOk};
  });
}

void StartUpTest::cleanup() {
  // The answerer writes to this object, and a write fault left in place would make writes of later
  // tests fail.
  SetModalAnswerer(nullptr);
  SetAtomicWriteFault(nullptr);
  OpenedFileList.clear();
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
  // A failed copy must leave no user folder behind. A half-made one could pass for a finished
  // first run, and the second call, with the right program folder, would then have nothing to do.
  SetProgramDir(FDir->filePath("no-program-here"));
  QString error;
  QVERIFY(!CopyOriginalsToDataFolder(&error));
  QVERIFY(!error.isEmpty());
  QVERIFY(!QFileInfo::exists(UserDataDir()));
  SetProgramDir(HV_TEST_PROGRAM_DIR);
  QVERIFY(CopyOriginalsToDataFolder());
  QVERIFY(QFileInfo(UserDataPath("data")).isDir());
}

void StartUpTest::copiedTreeKeepsBytesAndPermissions_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<int>("permissionBits");
  // Qt reports the owner and the current user as separate flags, so the expected set needs both
  // for the comparison to match.
  const QFileDevice::Permissions plain = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                         QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther;
  QByteArray large;
  // The values repeat every 251 bytes, and 251 is prime, so the pattern does not line up with
  // buffer sizes that are powers of two. A block that is lost, doubled or swapped therefore
  // changes the content.
  for (int i = 0; i < 200000; ++i)
    large += char(i * 7 % 251);
  QTest::newRow("empty file") << "empty.dat" << QByteArray() << int(plain);
  // The length is given because a C string would end at the NUL: a, NUL, b, CR, LF and c make 6
  // bytes.
  QTest::newRow("bytes with NUL and CR LF") << "data/x.dat" << QByteArray("a\0b\r\nc", 6) << int(plain);
  QTest::newRow("larger than one read") << "deep/er/large.bin" << large << int(plain);
  QTest::newRow("executable") << "plugins/run.sh" << QByteArray("#!/bin/sh\n")
                              << int(plain | QFileDevice::ExeOwner | QFileDevice::ExeUser | QFileDevice::ExeGroup);
}

// The copy of the shipped files, and of a highlighter set, keeps every byte and the permissions.
void StartUpTest::copiedTreeKeepsBytesAndPermissions() {
  QFETCH(QString, name);
  QFETCH(QByteArray, bytes);
  QFETCH(int, permissionBits);
  const QFileDevice::Permissions permissions(permissionBits);
  const QString from = FDir->filePath("from");
  QVERIFY(QDir().mkpath(QFileInfo(from + '/' + name).path()));
  QFile file(from + '/' + name);
  QVERIFY(file.open(QIODevice::WriteOnly));
  QCOMPARE(file.write(bytes), qint64(bytes.size()));
  file.close();
  // Set explicitly, so the source's permissions do not depend on the umask of the test run.
  QVERIFY(file.setPermissions(permissions));
  // A copy that walked over files alone would miss a folder without any.
  QVERIFY(QDir().mkpath(from + "/empty folder"));

  const QString to = FDir->filePath("to");
  QVERIFY(CopyFolderTree(from, to));
  QFile copy(to + '/' + name);
  QVERIFY(copy.open(QIODevice::ReadOnly));
  QCOMPARE(copy.readAll(), bytes);
  QCOMPARE(copy.permissions(), permissions);
  QVERIFY(QFileInfo(to + "/empty folder").isDir());

  // A copy never writes over what stands in its way.
  QString error;
  // The second copy meets the files of the first. It has to fail, and its error has to name the
  // file that was in the way.
  QVERIFY(!CopyFolderTree(from, to, &error));
  QVERIFY2(error.contains(name), qPrintable(error));
  // The earlier readAll left the position at the end of the file.
  QVERIFY(copy.seek(0));
  QCOMPARE(copy.readAll(), bytes);
}

void StartUpTest::lostFirstRunCopyIsMadeAgain_data() {
  QTest::addColumn<bool>("markerLeft");
  QTest::newRow("the copy may not have reached the disk") << true;
  QTest::newRow("the copy reached the disk") << false;
}

// The first run does not wait for its copy to reach the disk; a later start checks the copy
// only while the marker of a copy not known to be on the disk is there.
void StartUpTest::lostFirstRunCopyIsMadeAgain() {
  QFETCH(bool, markerLeft);
  const QString marker = UserDataPath(".first-run-copy-unsynced");
  QVERIFY(CopyOriginalsToDataFolder());
  // The marker goes away some time after the copy call has returned. Waiting for that keeps the
  // first run from deleting the marker that the test puts back further down.
  QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(marker), 30000);
  const QString emptied = UserDataPath("data/html_tags.dat");
  const QString removed = UserDataPath("highlighters/standard/sql.dat");
  const QString kept = UserDataPath("data/config.dat");
  QVERIFY(WriteProgramLines(kept, {"[Other]", "Language=en"}));
  // One file is emptied and one deleted, the two kinds of damage that a later start has to
  // recognise.
  QFile file(emptied);
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.close();
  QVERIFY(QFile::remove(removed));
  if (markerLeft)
    QVERIFY(QFile(marker).open(QIODevice::WriteOnly));

  CompleteFirstRunCopy();
  // A file that cannot be opened gives the word missing and an empty one an empty array, so the
  // two kinds of damage stay distinguishable.
  const auto bytes = [](const QString &path) {
    QFile read(path);
    return read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray("missing");
  };
  const QString originals = QStringLiteral(HV_TEST_PROGRAM_DIR "originals/");
  // With the marker both files come back with the bytes of the originals. Without it the first
  // stays empty and the second stays gone, since a user may have wanted that.
  QCOMPARE(bytes(emptied), markerLeft ? bytes(originals + "data/html_tags.dat") : QByteArray());
  QCOMPARE(bytes(removed), markerLeft ? bytes(originals + "highlighters/standard/sql.dat") : QByteArray("missing"));
  // What is there and not empty is the user's.
  QStringList lines;
  QVERIFY(ReadProgramLines(kept, lines));
  QCOMPARE(lines, (QStringList{"[Other]", "Language=en"}));
  QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(marker), 30000);
}

void StartUpTest::settingSurvivesRestart() {
  QVERIFY(CopyOriginalsToDataFolder());
  {
    TformMain main;
    SettingsIni->WriteString("Other", "Language", "en");
    main.FormClose();
  }
  // The backslash is deliberate: UserDataPath has to accept it as a separator too.
  QVERIFY(QFileInfo::exists(UserDataPath("data\\config.dat")));
  TformMain again;
  // Section and key were written as Other and Language, so names must match without regard to
  // letter case. The default de differs from the stored en, so a lost setting would show.
  QCOMPARE(SettingsIni->ReadString("other", "language", "de"), QString("en"));
  QVERIFY(FMessages.isEmpty());
}

void StartUpTest::unwritableSettingsAreReported() {
  QVERIFY(CopyOriginalsToDataFolder());
  const QString config = UserDataPath("data/config.dat");
  QVERIFY(WriteProgramLines(config, {"[Other]", "Language=de"}));
  // Makes the write of config.dat fail and leaves writes of other files alone.
  SetAtomicWriteFault([](const QString &name) { return name.endsWith("config.dat"); });
  {
    TformMain main;
    SettingsIni->WriteString("Other", "Language", "en");
    main.FormClose();
  }
  // The failed save gives exactly one message, and the file keeps its old content, Language=de,
  // instead of ending up empty or half written.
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
  // The window leaves the maximised state before it gets its size, so that State 0 and Width 700
  // are what FormClose stores. The default -1 would betray a value that was never written.
  main.setWindowState(Qt::WindowNoState);
  main.setGeometry(10, 20, 700, 500);
  main.FormClose();
  QCOMPARE(SettingsIni->ReadInteger("Size", "State", -1), 0);
  QCOMPARE(SettingsIni->ReadInteger("Size", "Width", -1), 700);
}

void StartUpTest::programStartsAndMakesDataFolder() {
  QProcess program;
  // The child process gets folders of its own below the temporary one, so its data folder appears
  // where the test looks for it.
  program.setProcessEnvironment(OwnProgramFolders(FDir->path()));
  program.start(HV_TEST_PROGRAM_DIR "halvetra_morvanti", {});
  QVERIFY(program.waitForStarted());
  const QString data = FDir->filePath("xdg-data/Halvetra - Morvanti/data");
  QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(data).isDir(), 60000);
  // Still running: the main window is up and waits for the user.
  QVERIFY(!program.waitForFinished(500));
  // terminate only asks the program to close, and the wait is bounded, so a program that does not
  // answer cannot hang the run; QProcess kills it when destroyed.
  program.terminate();
  program.waitForFinished(5000);
}

void StartUpTest::secondStartWhileStartingOpensItsFile() {
  const QProcessEnvironment env = OwnProgramFolders(FDir->path());
  // The first program runs inside this process, so it gets its folders through the process's own
  // environment, while the later one receives the same values by setProcessEnvironment. The guard
  // puts the old values back even when a failed check returns early.
  const QByteArray oldData = qgetenv("XDG_DATA_HOME"), oldRuntime = qgetenv("XDG_RUNTIME_DIR");
  const auto restore = qScopeGuard([&] {
    // qgetenv gives a null array for a variable that was not set. Such a variable is removed
    // again, which is not the same as setting it to an empty value.
    for (const auto &[name, value] : {std::pair{"XDG_DATA_HOME", oldData}, std::pair{"XDG_RUNTIME_DIR", oldRuntime}})
      value.isNull() ? qunsetenv(name) : qputenv(name, value);
  });
  for (const char *name : {"XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
    qputenv(name, env.value(name).toLocal8Bit());
  // The starting program and the later one meet in this folder, and no other program does.
  QCOMPARE(TOneInstance::RuntimeFolder(), QDir(env.value("XDG_RUNTIME_DIR")).absolutePath());
  const QString file = WriteFile("page.php");

  // Whether two starts meet well depends on timing, so it is tried three times, each round with
  // new objects and an emptied file list.
  for (int run = 0; run < 3; ++run) {
    const QString where = QString("run %1").arg(run);
    QProcess second;
    second.setProcessEnvironment(env);
    bool handled = false, handedOverWhileStarting = false, opened = false;
    // The first event the starting program handles starts the later one and
    // waits until it has handed over and ended: no delay at all between them.
    // A program block that ends before it handles any event takes the timer
    // with this round's object.
    QObject round;
    QTimer::singleShot(0, &round, [&] {
      handled = true;
      second.start(HV_TEST_PROGRAM_DIR "halvetra_morvanti", {file});
      // The later program has to start, end within 30 seconds and return 0, all before the window
      // of the starting one is visible. qWaitFor handles events meanwhile, so the starting program
      // can take the file name while this lambda waits.
      handedOverWhileStarting = second.waitForStarted() &&
                                QTest::qWaitFor([&] { return second.state() == QProcess::NotRunning; }, 30000) &&
                                second.exitStatus() == QProcess::NormalExit && second.exitCode() == 0 &&
                                !(formMain && formMain->isVisible());
    });
    QElapsedTimer shown;
    QTimer watch;
    // Looks every 20 ms and ends the program once its window is visible and the file is open. If
    // the file never opens, it quits 10 seconds after the window came up, so the round ends in a
    // failed check and not in a hang.
    connect(&watch, &QTimer::timeout, &round, [&] {
      opened = OpenedFileList.contains(file);
      if (!formMain || !formMain->isVisible())
        return;
      if (!shown.isValid())
        shown.start();
      if (opened || shown.elapsed() > 10000)
        QCoreApplication::quit();
    });
    watch.start(20);
    // Runs the program's start and its event loop in this thread and returns only when that ends,
    // so both timers must be set up before it.
    RunProgramBlock(HV_TEST_PROGRAM_DIR, {"halvetra_morvanti"});
    watch.stop();
    QVERIFY2(handled, qPrintable(where + ": the program block took itself for a later start"));
    QVERIFY2(handedOverWhileStarting, qPrintable(where + ": " + QString::fromLocal8Bit(second.readAllStandardError())));
    QVERIFY2(opened, qPrintable(where));
    // A name left in the list would make the next round take its file for opened at once.
    OpenedFileList.clear();
  }
}

void StartUpTest::handedOverNamesOpenOrAreReported() {
  QVERIFY(CopyOriginalsToDataFolder());
  const QString page = WriteFile("page.php");
  const QString gone = FDir->filePath("gone.php");
  TformMain main;
  // The first entry is the later program's own path and is neither opened nor reported. A missing
  // file does not stop the rest: gone is reported, and page, which follows it, still opens.
  main.HandleSecondInstance(nullptr, {"/other/halvetra_morvanti", gone, page});
  QCOMPARE(OpenedFileList, QStringList{page});
  QCOMPARE(FMessages, QStringList{"Datei '" + gone + "' konnte nicht gefunden werden"});
}

void StartUpTest::handOverBringsWindowBack_data() {
  QTest::addColumn<bool>("inTray");
  QTest::addColumn<bool>("minimizeToTray");
  QTest::addColumn<bool>("maximised");
  QTest::newRow("from the tray") << true << true << false;
  QTest::newRow("minimised, tray setting on") << false << true << false;
  QTest::newRow("minimised") << false << false << false;
  QTest::newRow("minimised from maximised") << false << false << true;
  QTest::newRow("from the tray to maximised") << true << true << true;
}

void StartUpTest::handOverBringsWindowBack() {
  QFETCH(bool, inTray);
  QFETCH(bool, minimizeToTray);
  QFETCH(bool, maximised);
  QVERIFY(CopyOriginalsToDataFolder());
  TformMain main;
  auto *tray = main.findChild<QSystemTrayIcon *>("coolTrayIcon");
  QVERIFY(tray);
  QCOMPARE(tray->toolTip(), QString("Halvetra - Morvanti"));
  // Set directly and compared again at the end, because bringing the window back must not change
  // the user's setting.
  main.FTray.MinimizeToSysTray = minimizeToTray;
  // The state given here is the one the window has to return to. Minimising adds its own flag and
  // keeps the maximised one.
  main.setWindowState(maximised ? Qt::WindowMaximized : Qt::WindowNoState);
  main.showMinimized();
  if (inTray) {
    // The tray case is put together by hand, a hidden window with a visible icon, so it does not
    // depend on how the window reacts to being minimised.
    main.hide();
    tray->show();
  }
  // The list has a program path and no file name, so the window comes back and the icon goes, but
  // nothing is opened.
  main.HandleSecondInstance(nullptr, {"/other/halvetra_morvanti"});
  QVERIFY(main.isVisible());
  QVERIFY(!main.isMinimized());
  QCOMPARE(main.isMaximized(), maximised);
  QVERIFY(!tray->isVisible());
  QCOMPARE(main.FTray.MinimizeToSysTray, minimizeToTray);
  QVERIFY(OpenedFileList.isEmpty());
}

void StartUpTest::aboutShowsItsBoxModally() {
  QVERIFY(CopyOriginalsToDataFolder());
  TformMain main;
  QString shown, version;
  // Replaces the answerer from init so that the dialog can be looked at while it is up. A request
  // may come without a dialog, hence the null test before the version field is searched.
  SetModalAnswerer([&](const TModalRequest &request) -> std::optional<TModalReply> {
    shown = request.DialogClass;
    if (auto *edit = request.Dialog ? request.Dialog->findChild<QLineEdit *>("editVersion") : nullptr)
      version = edit->text();
    return TModalReply{mrOk};
  });
  auto *about = main.findChild<QAction *>("menuHelpAbout");
  QVERIFY(about && about->isEnabled());
  about->trigger();
  QCOMPARE(shown, QStringLiteral("TformAbout"));
  QCOMPARE(version, ProgramVersion());
}

// The update check and the product's site open in the desktop's browser; the
// help command shows the overview in the own viewer.
void StartUpTest::helpCommandsReachTheirPages() {
  QVERIFY(CopyOriginalsToDataFolder());
  TformMain main;
  QList<QUrl> opened;
  // Records the address and returns true as if it had been opened, so no browser starts.
  SetShellOpener([&](const QUrl &url) {
    opened << url;
    return true;
  });
  main.findChild<QAction *>("menuHelpUpdate")->trigger();
  main.findChild<QAction *>("menuHelpWebsitesMorvanti")->trigger();
  SetShellOpener(nullptr);
  QCOMPARE(opened.size(), 2);
  QCOMPARE(QUrlQuery(opened[0]).queryItemValue(QStringLiteral("version")), ProgramVersion());
  QCOMPARE(QUrlQuery(opened[0]).queryItemValue(QStringLiteral("language")), QStringLiteral("de"));
  QCOMPARE(opened[1], QUrl(QStringLiteral("https://www.morvanti.example/")));

  main.findChild<QAction *>("menuHelpFile")->trigger();
  // The help command has to have made the viewer; the same global is looked at again after F1.
  QVERIFY(formHelpOwn);
  QCOMPARE(formHelpOwn->Browser->source().toLocalFile(), ProgramDir() + QStringLiteral("help/de/index.html"));

  // F1 in a tool window shows the topic its keyword names.
  main.show();
  QWidget tool;
  tool.setProperty("HelpKeyword", QStringLiteral("plugins"));
  // The line edit has no keyword of its own, so the search must go up to its window, where plugins
  // leads to plugins.html.
  auto *edit = new QLineEdit(&tool);
  tool.show();
  tool.activateWindow();
  // The edit can take the keyboard focus only in an active window, so the key waits for that.
  QVERIFY(QTest::qWaitForWindowActive(&tool));
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_F1);
  QCOMPARE(formHelpOwn->Browser->source().toLocalFile(), ProgramDir() + QStringLiteral("help/de/plugins.html"));
  // Deleted by hand, so the viewer does not stay open past this test.
  delete formHelpOwn;
  QVERIFY(FMessages.isEmpty());
}

void StartUpTest::staleWriteTemporariesAreRemoved_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<bool>("removed");
  // A temporary's name is a dot, the target's name, .hvsave- and six letters or digits, and it
  // lies in data, templates or a highlighter set. In .config.dat.hvsave-AbCd12 the target is
  // config.dat and the tail AbCd12.
  QTest::newRow("settings temporary") << "data/.config.dat.hvsave-AbCd12" << true;
  QTest::newRow("list temporary") << "data/.reopen.dat.hvsave-qWeRtY" << true;
  QTest::newRow("colour set temporary") << "highlighters/standard/.html.dat.hvsave-XyZ9ab" << true;
  QTest::newRow("template temporary") << "templates/.PHP.dat.hvsave-K3m9Qz" << true;
  // Each row from here on misses some part of that pattern: the tag, the leading dot, the target's
  // name, a tail of exactly six letters or digits, or the right folder. A looser match could
  // delete a copy the user made.
  QTest::newRow("the settings file") << "data/config.dat" << false;
  QTest::newRow("a user's backup") << "data/config.dat.backup" << false;
  QTest::newRow("a user's Backup") << "data/config.dat.Backup" << false;
  QTest::newRow("a user's old copy") << "data/config.dat.old123" << false;
  QTest::newRow("six letters and digits") << "data/config.dat.AbCd12" << false;
  QTest::newRow("another extension") << "data/notes.txt.AbCd12" << false;
  QTest::newRow("seven characters") << "data/config.dat.AbCd123" << false;
  QTest::newRow("tag without the leading dot") << "data/config.dat.hvsave-AbCd12" << false;
  QTest::newRow("tag with five characters") << "data/.config.dat.hvsave-AbCd1" << false;
  QTest::newRow("tag with seven characters") << "data/.config.dat.hvsave-AbCd123" << false;
  QTest::newRow("tag with a sign") << "data/.config.dat.hvsave-AbCd1~" << false;
  QTest::newRow("tag without a name") << "data/.hvsave-AbCd12" << false;
  QTest::newRow("outside our folders") << "plugins/.tool.dat.hvsave-AbCd12" << false;
  QTest::newRow("the data folder itself") << ".config.dat.hvsave-AbCd12" << false;
}

// A kill during the close-time writes leaves the atomic write's temporaries;
// the next start removes those and nothing else.
void StartUpTest::staleWriteTemporariesAreRemoved() {
  QFETCH(QString, file);
  QFETCH(bool, removed);
  const QString path = UserDataPath(file);
  // No first-run copy is needed here; the row's folder is made on its own.
  QVERIFY(QDir().mkpath(QFileInfo(path).path()));
  QVERIFY(WriteProgramLines(path, {"x"}));
  RemoveStaleWriteTemporaries();
  QCOMPARE(QFileInfo::exists(path), !removed);
}

// What an interrupted write really leaves behind goes at the next start.
void StartUpTest::leftoverOfAnInterruptedWriteIsRemoved() {
  const QString config = UserDataPath(QStringLiteral("data/config.dat"));
  QVERIFY(QDir().mkpath(QFileInfo(config).path()));
  QVERIFY(WriteProgramLines(config, {"[Other]"}));
  QDir data(QFileInfo(config).path());
  QByteArray left;
  QString leftName;
  // The write stops as a kill would stop it: the temporary is kept aside
  // before the failed write takes it away.
  SetAtomicWriteFault([&](const QString &) {
    // Without QDir::Hidden the listing would leave out names that begin with a dot. Both name and
    // bytes are kept, because the temporary is gone once the write has failed.
    for (const QString &name : data.entryList({QStringLiteral(".config.dat*")}, QDir::Files | QDir::Hidden)) {
      leftName = name;
      QFile temporary(data.filePath(name));
      if (temporary.open(QIODevice::ReadOnly))
        left = temporary.readAll();
    }
    // Returning true makes the write fail at this point, so the call below returns false.
    return true;
  });
  QVERIFY(!WriteProgramLines(config, {"[Other]", "new=1"}));
  SetAtomicWriteFault(nullptr);
  QVERIFY(!leftName.isEmpty());
  // The bytes go back under the name that the real write chose. This ties the clean-up to the
  // names in use, where the rows of the test above rely on names typed in by hand.
  QFile leftover(data.filePath(leftName));
  QVERIFY(leftover.open(QIODevice::WriteOnly));
  leftover.write(left);
  leftover.close();
  QVERIFY(data.exists(leftName));
  RemoveStaleWriteTemporaries();
  QVERIFY(!data.exists(leftName));
  // The target lies beside its temporary and has to survive the clean-up.
  QVERIFY(data.exists(QStringLiteral("config.dat")));
}

QTEST_MAIN(StartUpTest)
#include "StartUp_test.moc"
