// Tests of the single-instance guard and the hand-over of a later start's arguments.
#include "app/OneInstance.h"
#include "app/uMain.h"

#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

class OneInstanceTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase();
  void argumentBlock_data();
  void argumentBlock();
  void secondStartHandsOverSplitPath();
  void secondStartWithoutArguments();
  void otherIdIsNotARunningInstance();
  void heldLockEndsStartQuietly();
  void collectJoinsPieces_data();
  void collectJoinsPieces();

private:
  QProcessEnvironment Environment() const;
  QTemporaryDir FDir;
};

void OneInstanceTest::initTestCase() {
  QVERIFY(FDir.isValid());
  QDir(FDir.path()).mkpath("run");
  QFile::setPermissions(FDir.filePath("run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  QDir(FDir.path()).mkpath("data");
  // The guard finds its socket through the runtime folder, so this test's
  // instances never meet another test's.
  qputenv("XDG_RUNTIME_DIR", FDir.filePath("run").toLocal8Bit());
  qputenv("XDG_DATA_HOME", FDir.filePath("data").toLocal8Bit());
}

QProcessEnvironment OneInstanceTest::Environment() const {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_RUNTIME_DIR", FDir.filePath("run"));
  env.insert("XDG_DATA_HOME", FDir.filePath("data"));
  env.insert("QT_QPA_PLATFORM", "offscreen");
  return env;
}

void OneInstanceTest::argumentBlock_data() {
  QTest::addColumn<QByteArray>("block");
  QTest::addColumn<QStringList>("args");
  const QByteArray three = TOneInstance::BuildArgumentBlock("/bin/hm", {"a b", "c"});
  QTest::newRow("round trip") << three << QStringList{"/bin/hm", "a b", "c"};
  QTest::newRow("count caps texts") << QByteArray("\x01\0\0\0p\0x\0\0", 9) << QStringList{"p"};
  QTest::newRow("double nul stops") << QByteArray("\x05\0\0\0p\0\0x\0\0", 10) << QStringList{"p"};
  QTest::newRow("cut block") << QByteArray("\x03\0\0\0p\0xy", 8) << QStringList{"p", "xy"};
  QTest::newRow("short header") << QByteArray("\x03\0", 2) << QStringList{};
  QTest::newRow("huge count") << QByteArray("\xFF\xFF\xFF\xFFp\0", 6) << QStringList{"p"};
  QTest::newRow("umlaut") << TOneInstance::BuildArgumentBlock("p", {"Grüße"}) << QStringList{"p", "Grüße"};
}

void OneInstanceTest::argumentBlock() {
  QFETCH(QByteArray, block);
  QFETCH(QStringList, args);
  QCOMPARE(TOneInstance::ParseArgumentBlock(block), args);
}

void OneInstanceTest::secondStartHandsOverSplitPath() {
  const QString file = FDir.filePath("my page.html");
  QFile f(file);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.close();

  TOneInstance first;
  first.SetId(kInstanceId);
  QVERIFY(first.IsFirstInstance({}));
  QStringList received;
  int calls = 0;
  first.OnGetParams = [&](QObject *, const QStringList &args) {
    received = args;
    ++calls;
  };

  // The real program, started again with the path split at its blank.
  QProcess second;
  second.setProcessEnvironment(Environment());
  second.start(HV_TEST_PROGRAM_DIR "halvetra_morvanti", {FDir.filePath("my"), "page.html"});
  QVERIFY(second.waitForStarted());
  QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 10000);
  QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 10000);
  QCOMPARE(second.exitCode(), 0);
  QCOMPARE(received.size(), 3);
  QVERIFY(received[0].endsWith("halvetra_morvanti"));
  QCOMPARE(TformMain::CollectHandedOverFiles(received), QStringList{file});
}

void OneInstanceTest::secondStartWithoutArguments() {
  TOneInstance first;
  first.SetId(kInstanceId);
  QVERIFY(first.IsFirstInstance({}));
  QStringList received{"unset"};
  first.OnGetParams = [&](QObject *, const QStringList &args) { received = args; };
  QProcess second;
  second.setProcessEnvironment(Environment());
  second.start(HV_TEST_PROGRAM_DIR "halvetra_morvanti", {});
  QTRY_COMPARE_WITH_TIMEOUT(received.size(), 1, 10000);
  QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 10000);
  QCOMPARE(second.exitCode(), 0);
  QVERIFY(TformMain::CollectHandedOverFiles(received).isEmpty());
}

void OneInstanceTest::otherIdIsNotARunningInstance() {
  TOneInstance first;
  first.SetId("Another product");
  QVERIFY(first.IsFirstInstance({}));
  bool called = false;
  first.OnGetParams = [&](QObject *, const QStringList &) { called = true; };
  TOneInstance second;
  second.SetId("Halvetra test id");
  QVERIFY(second.IsFirstInstance({}));
  QTest::qWait(50);
  QVERIFY(!called);
}

void OneInstanceTest::heldLockEndsStartQuietly() {
  TOneInstance probe;
  probe.SetId("Locked id");
  QLockFile held(probe.LockFileName());
  QVERIFY(held.lock());
  probe.WaitForLockMs = 100;
  QVERIFY(!probe.IsFirstInstance({"x"}));
}

void OneInstanceTest::collectJoinsPieces_data() {
  QTest::addColumn<QStringList>("pieces");
  QTest::addColumn<QStringList>("files");
  QTest::newRow("whole names") << QStringList{"a.txt", "b c.txt"} << QStringList{"a.txt", "b c.txt"};
  QTest::newRow("split at blank") << QStringList{"b", "c.txt"} << QStringList{"b c.txt"};
  QTest::newRow("quoted pieces") << QStringList{"\"b", "c.txt\""} << QStringList{"b c.txt"};
  QTest::newRow("never a file") << QStringList{"nope", "nada"} << QStringList{};
  QTest::newRow("junk before a file") << QStringList{"junk", "a.txt"} << QStringList{"a.txt"};
}

void OneInstanceTest::collectJoinsPieces() {
  QFETCH(QStringList, pieces);
  QFETCH(QStringList, files);
  QTemporaryDir dir;
  for (const char *name : {"a.txt", "b c.txt"}) {
    QFile f(dir.filePath(name));
    QVERIFY(f.open(QIODevice::WriteOnly));
  }
  const QString cwd = QDir::currentPath();
  QDir::setCurrent(dir.path());
  const QStringList got = TformMain::CollectHandedOverFiles(QStringList{"/prog"} + pieces);
  QDir::setCurrent(cwd);
  QCOMPARE(got, files);
}

QTEST_MAIN(OneInstanceTest)
#include "OneInstance_test.moc"
