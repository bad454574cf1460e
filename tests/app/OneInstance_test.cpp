// Tests of the single-instance guard and the hand-over of a later start's arguments.
#include "app/OneInstance.h"
#include "app/uMain.h"
#include "support/ProgramFolders.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// Exercises the single-instance guard at three levels: the byte format of the argument block, the
// messages on the local socket, and complete later starts of the real program. The test process
// plays the running instance with its own TOneInstance, while later starts are child processes or
// hand-written socket peers. initTestCase must run first, because it points this process and
// FEnvironment at the same private folders, and the children find the running instance through
// them. A socket message is a kind and a data size, each four bytes little-endian, followed by the
// data; the reply is one four-byte little-endian number.
class OneInstanceTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase();
  void argumentBlock_data();
  void argumentBlock();
  void secondStartHandsOverSplitPath();
  void secondStartWithoutArguments();
  void secondStartHandsOverFullNames_data();
  void secondStartHandsOverFullNames();
  void identifierDecides_data();
  void identifierDecides();
  void otherIdIsNotARunningInstance();
  void laterStartIsRefusedByOtherIdentifier();
  void receivedBeforeHandlerWait();
  void heldLockEndsStartQuietly();
  void socketIsOwnersAloneAndGoesWithInstance();
  void socketOfEndedRunIsRemoved();
  void messageInPiecesIsAnswered_data();
  void messageInPiecesIsAnswered();
  void oversizedMessageEndsConnection();
  void collectJoinsPieces_data();
  void collectJoinsPieces();

private:
  // Filled once in initTestCase and given to each started program, so that it looks for a running
  // instance in the same runtime folder as this process.
  QProcessEnvironment FEnvironment;
  // Starts the program with these arguments in that folder while `first`
  // runs; returns what `first` received (empty when nothing came).
  QStringList SecondStart(TOneInstance &first, const QStringList &args, const QString &folder = QString());
  // Root of the private program folders, and the working folder of later starts that name no
  // other. It is removed with the test object.
  QTemporaryDir FDir;
};

void OneInstanceTest::initTestCase() {
  QVERIFY(FDir.isValid());
  FEnvironment = OwnProgramFolders(FDir.path());
  // The guard finds its socket through the runtime folder, so this test's
  // instances never meet another test's.
  for (const char *name : {"XDG_RUNTIME_DIR", "XDG_DATA_HOME"})
    qputenv(name, FEnvironment.value(name).toLocal8Bit());
  // Proves that the redirection took effect. Otherwise the instances made here could meet one that
  // belongs to the user's own session.
  QCOMPARE(TOneInstance::RuntimeFolder(), QDir(FEnvironment.value("XDG_RUNTIME_DIR")).absolutePath());
}

void OneInstanceTest::argumentBlock_data() {
  QTest::addColumn<QByteArray>("block");
  QTest::addColumn<QStringList>("args");
  const QByteArray three = TOneInstance::BuildArgumentBlock("/bin/hm", {"a b", "c"});
  QTest::newRow("round trip") << three << QStringList{"/bin/hm", "a b", "c"};
  // The explicit length of 9 is needed because the bytes contain zeros. The count 1, little-endian
  // in the first four bytes, ends the list after "p", although "x" follows.
  QTest::newRow("count caps texts") << QByteArray("\x01\0\0\0p\0x\0\0", 9) << QStringList{"p"};
  // Two zero bytes in a row are an empty text, not the end of the list, as long as the count of 3
  // is not yet reached.
  QTest::newRow("empty text inside count") << QByteArray("\x03\0\0\0p\0\0x\0\0", 10) << QStringList{"p", "", "x"};
  QTest::newRow("empty argument") << TOneInstance::BuildArgumentBlock("p", {"", "b.php"}) << QStringList{"p", "", "b.php"};
  // A text decoder that drops a leading byte order mark would change the file name, so the mark
  // has to survive building and parsing.
  QTest::newRow("leading byte order mark")
      << TOneInstance::BuildArgumentBlock("p", {QString(QChar(0xFEFF)) + "a.php"})
      << QStringList{"p", QString(QChar(0xFEFF)) + "a.php"};
  // The count promises three texts but the bytes end inside the second. The unterminated rest "xy"
  // is kept and no third text is made up.
  QTest::newRow("cut block") << QByteArray("\x03\0\0\0p\0xy", 8) << QStringList{"p", "xy"};
  // Two bytes cannot hold the four-byte count, so the result is an empty list.
  QTest::newRow("short header") << QByteArray("\x03\0", 2) << QStringList{};
  // The count reads as 4294967295 while the data holds one text. The end of the data must limit
  // the list, not the count.
  QTest::newRow("huge count") << QByteArray("\xFF\xFF\xFF\xFFp\0", 6) << QStringList{"p"};
  QTest::newRow("umlaut") << TOneInstance::BuildArgumentBlock("p", {"Grüße"}) << QStringList{"p", "Grüße"};
}

void OneInstanceTest::argumentBlock() {
  QFETCH(QByteArray, block);
  QFETCH(QStringList, args);
  QCOMPARE(TOneInstance::ParseArgumentBlock(block), args);
}

// `first` must already have become the running instance. A failed start, a time-out and an exit
// code other than 0 also give an empty list, so a caller that finds entries knows that the later
// start ended normally.
QStringList OneInstanceTest::SecondStart(TOneInstance &first, const QStringList &args, const QString &folder) {
  QStringList received;
  first.OnGetParams = [&](QObject *, const QStringList &got) { received = got; };
  QProcess second;
  second.setProcessEnvironment(FEnvironment);
  second.setWorkingDirectory(folder.isEmpty() ? FDir.path() : folder);
  second.start(HV_TEST_PROGRAM_DIR "halvetra_morvanti", args);
  if (!second.waitForStarted())
    return {};
  // The later start ends once it has handed over; the delivery follows queued.
  const bool ended = QTest::qWaitFor([&] { return second.state() == QProcess::NotRunning; }, 30000);
  // Both waits run the event loop, which lets `first`, living in this same process, go on working
  // while the other program runs.
  const bool delivered = QTest::qWaitFor([&] { return !received.isEmpty(); }, 10000);
  first.OnGetParams = nullptr;
  return ended && delivered && second.exitCode() == 0 ? received : QStringList{};
}

void OneInstanceTest::secondStartHandsOverSplitPath() {
  const QString file = FDir.filePath("my page.html");
  QFile f(file);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.close();

  TOneInstance first;
  first.SetId(kInstanceId);
  QVERIFY(first.IsFirstInstance({}));
  // The real program, started again with the path split at its blank.
  const QStringList received = SecondStart(first, {FDir.filePath("my"), "page.html"});
  // Program name plus one file: the pieces "my" and "page.html" are already joined when the
  // handler gets them. Unjoined they would make three entries.
  QCOMPARE(received.size(), 2);
  QVERIFY(received[0].endsWith("halvetra_morvanti"));
  QCOMPARE(TformMain::CollectCommandLineFiles(received), QStringList{file});
}

void OneInstanceTest::secondStartWithoutArguments() {
  TOneInstance first;
  first.SetId(kInstanceId);
  QVERIFY(first.IsFirstInstance({}));
  const QStringList received = SecondStart(first, {});
  // The list holds the program name even when there are no arguments, and CollectCommandLineFiles
  // does not count that entry as a file.
  QCOMPARE(received.size(), 1);
  QVERIFY(TformMain::CollectCommandLineFiles(received).isEmpty());
}

void OneInstanceTest::secondStartHandsOverFullNames_data() {
  QTest::addColumn<QStringList>("args");
  QTest::addColumn<QStringList>("names");  // below the folder the later start runs in
  QTest::newRow("relative name") << QStringList{"page.php"} << QStringList{"page.php"};
  // The empty argument is dropped on the way, so one name is expected and not two.
  QTest::newRow("empty argument first") << QStringList{"", "page.php"} << QStringList{"page.php"};
  // A name is made complete and handed over even when no such file exists. The test creates only
  // page.php and bom.php.
  QTest::newRow("name of no file") << QStringList{"nothing.php", "page.php"} << QStringList{"nothing.php", "page.php"};
  QTest::newRow("byte order mark in name") << QStringList{QString(QChar(0xFEFF)) + "bom.php"}
                                           << QStringList{QString(QChar(0xFEFF)) + "bom.php"};
}

// The later start runs in a folder of its own, different from that of `first`. A relative name
// would lose its meaning on the way, so the receiver must get full paths: "page.php" arrives as
// the folder's path plus "page.php".
void OneInstanceTest::secondStartHandsOverFullNames() {
  QFETCH(QStringList, args);
  QFETCH(QStringList, names);
  QTemporaryDir folder;
  for (const QString &name : {QString("page.php"), QString(QChar(0xFEFF)) + "bom.php"}) {
    QFile f(folder.filePath(name));
    QVERIFY(f.open(QIODevice::WriteOnly));
  }
  TOneInstance first;
  first.SetId(kInstanceId);
  QVERIFY(first.IsFirstInstance({}));
  const QStringList received = SecondStart(first, args, folder.path());
  QVERIFY(!received.isEmpty());
  QStringList expected;
  for (const QString &name : names)
    expected << folder.filePath(name);
  // The first entry is the program name, so the comparison starts at the second.
  QCOMPARE(received.mid(1), expected);
}

void OneInstanceTest::identifierDecides_data() {
  QTest::addColumn<QByteArray>("id");
  QTest::addColumn<bool>("allow");
  QTest::addColumn<int>("answer");
  // Answer 2 means that the peer has found its running instance, 0 that it has not.
  QTest::newRow("same id") << QByteArray("Another product") << false << 2;
  QTest::newRow("other id") << QByteArray("Halvetra test id") << false << 0;
  // The identifier is compared with regard to case, and the next row shows that it must match as a
  // whole.
  QTest::newRow("other case") << QByteArray("another product") << false << 0;
  QTest::newRow("prefix") << QByteArray("Another") << false << 0;
  // The identifiers are equal here, yet the answer is 0, because OnAllow sets its value to true
  // and so permits a second instance.
  QTest::newRow("second instance allowed") << QByteArray("Another product") << true << 0;
}

void OneInstanceTest::identifierDecides() {
  QFETCH(QByteArray, id);
  QFETCH(bool, allow);
  QFETCH(int, answer);
  TOneInstance first;
  first.SetId("Another product");
  first.OnAllow = [allow](QObject *, bool &value) { value = allow; };
  QVERIFY(first.IsFirstInstance({}));

  // A peer speaking the hand-over itself: its process check passes (it names
  // another process), so the identifier comparison is what answers.
  QLocalSocket peer;
  peer.connectToServer(first.ServerName());
  QVERIFY(peer.waitForConnected(1000));
  // Sends one message and waits for its four-byte reply. When none comes within five seconds it
  // returns -1, which equals no expected answer and therefore fails the comparison.
  const auto ask = [&peer](uint32_t kind, const QByteArray &data) {
    QByteArray message(8, '\0');
    qToLittleEndian<uint32_t>(kind, message.data());
    qToLittleEndian<uint32_t>(uint32_t(data.size()), message.data() + 4);
    peer.write(message + data);
    peer.flush();
    if (!QTest::qWaitFor([&peer] { return peer.bytesAvailable() >= 4; }, 5000))
      return -1;
    return int(qFromLittleEndian<uint32_t>(peer.read(4).constData()));
  };
  // Any process number but this process's own will do, so one is added to it.
  QByteArray pid(4, '\0');
  qToLittleEndian<uint32_t>(uint32_t(QCoreApplication::applicationPid() + 1), pid.data());
  QCOMPARE(ask(0, pid), 2);
  // The identifier travels as a fixed field of 256 bytes: a length byte, the text, then zeros.
  // "Another" gives 7 in byte 0 and its letters in bytes 1 to 7. Replacing as many bytes as are
  // put in keeps the size at 256.
  QByteArray shortString(256, '\0');
  shortString[0] = char(id.size());
  shortString.replace(1, id.size(), id);
  QCOMPARE(ask(1, shortString), answer);
}

void OneInstanceTest::otherIdIsNotARunningInstance() {
  TOneInstance first;
  first.SetId("Another product");
  QVERIFY(first.IsFirstInstance({}));
  bool called = false;
  first.OnGetParams = [&](QObject *, const QStringList &) { called = true; };
  TOneInstance second;
  second.SetId("Halvetra test id");
  // The second guard also counts as first, although another instance is running, because their
  // identifiers differ.
  QVERIFY(second.IsFirstInstance({}));
  // Deliveries come through the event loop, so a wrong one needs this time to show up before the
  // check.
  QTest::qWait(50);
  QVERIFY(!called);
}

void OneInstanceTest::laterStartIsRefusedByOtherIdentifier() {
  // An instance of another product, played by hand: it says yes to the
  // process check, records the identifier and refuses it.
  TOneInstance other;
  // This object never becomes an instance; it only supplies the socket name on which the hand-made
  // server listens.
  other.SetId("Another product");
  QLocalServer server;
  QVERIFY(server.listen(other.ServerName()));
  QByteArray identifier;
  bool handedOver = false;
  connect(&server, &QLocalServer::newConnection, [&] {
    QLocalSocket *peer = server.nextPendingConnection();
    // The pointer is captured by value because it is a local of the outer handler, which has
    // returned by the time data arrives. The other captures live as long as the test function.
    connect(peer, &QLocalSocket::readyRead, [&, peer] {
      // One signal may bring several messages or only part of one. The head is therefore peeked
      // at, and nothing is taken out until the whole message is there; the next signal then starts
      // again at the same head.
      while (peer->bytesAvailable() >= 8) {
        const QByteArray head = peer->peek(8);
        const uint32_t kind = qFromLittleEndian<uint32_t>(head.constData());
        const uint32_t size = qFromLittleEndian<uint32_t>(head.constData() + 4);
        if (peer->bytesAvailable() < 8 + qint64(size))
          return;
        const QByteArray data = peer->read(8 + size).mid(8);
        if (kind == 1)
          identifier = data.mid(1, uchar(data[0]));
        // Kind 2 carries the arguments and must not follow a refusal. The flag stays set once such
        // a message has come.
        handedOver |= kind == 2;
        QByteArray answer(4, '\0');
        // Only the process check gets a yes. The identifier, kind 1, gets 0, which is the refusal
        // under test.
        qToLittleEndian<uint32_t>(kind == 0 ? 2 : 0, answer.data());
        peer->write(answer);
      }
    });
  });
  QProcess program;
  program.setProcessEnvironment(FEnvironment);
  program.start(HV_TEST_PROGRAM_DIR "halvetra_morvanti", {});
  QVERIFY(program.waitForStarted());
  QTRY_COMPARE_WITH_TIMEOUT(identifier, QString(kInstanceId).toUtf8(), 30000);
  // Refused, the program runs as an instance of its own.
  QVERIFY(!program.waitForFinished(1500));
  QVERIFY(!handedOver);
  // Running as its own instance, the program would not end by itself, so it is killed and waited
  // for before its QProcess goes away.
  program.kill();
  program.waitForFinished(5000);
}

void OneInstanceTest::receivedBeforeHandlerWait() {
  TOneInstance first;
  first.SetId(kInstanceId);
  QVERIFY(first.IsFirstInstance({}));
  // Two later starts before the program has a handler: both are kept, in order.
  for (const char *name : {"one.php", "two.php"}) {
    QProcess second;
    second.setProcessEnvironment(FEnvironment);
    second.setWorkingDirectory(FDir.path());
    second.start(HV_TEST_PROGRAM_DIR "halvetra_morvanti", {name});
    QVERIFY(second.waitForStarted());
    // Waiting for each start to end before the next begins fixes the order in which the two lists
    // arrive.
    QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 30000);
    QCOMPARE(second.exitCode(), 0);
  }
  QTest::qWait(50);
  QStringList names;
  // Names are appended without the program name of each list, so the comparison checks the order
  // as well as the contents.
  first.OnGetParams = [&](QObject *, const QStringList &args) { names << args.mid(1); };
  first.DoGetParams();
  QCOMPARE(names, (QStringList{FDir.filePath("one.php"), FDir.filePath("two.php")}));
}

void OneInstanceTest::heldLockEndsStartQuietly() {
  TOneInstance probe;
  probe.SetId("Locked id");
  // A second lock object on the guard's own lock file stands for another start that is still busy
  // with its check.
  QLockFile held(probe.LockFileName());
  QVERIFY(held.lock());
  // Has to be set before IsFirstInstance, which then gives up after 100 ms. Its result is false,
  // so the caller does not carry on as the first instance.
  probe.WaitForLockMs = 100;
  QVERIFY(!probe.IsFirstInstance({"x"}));
}

void OneInstanceTest::collectJoinsPieces_data() {
  QTest::addColumn<QStringList>("pieces");
  QTest::addColumn<QStringList>("files");
  QTest::newRow("whole names") << QStringList{"a.txt", "b c.txt"} << QStringList{"a.txt", "b c.txt"};
  // Neither "b" nor "c.txt" exists alone, but joined with a blank they name an existing file.
  QTest::newRow("split at blank") << QStringList{"b", "c.txt"} << QStringList{"b c.txt"};
  QTest::newRow("quoted pieces") << QStringList{"\"b", "c.txt\""} << QStringList{"b c.txt"};
  // No joining leads to a file, so the pieces stay separate names instead of becoming one.
  QTest::newRow("never a file") << QStringList{"nope", "nada"} << QStringList{"nope", "nada"};
  // "junk a.txt" does not exist, so "junk" stays by itself and must not swallow the real file
  // after it.
  QTest::newRow("junk before a file") << QStringList{"junk", "a.txt"} << QStringList{"junk", "a.txt"};
  QTest::newRow("quoted whole name") << QStringList{"\"b c.txt\""} << QStringList{"b c.txt"};
  QTest::newRow("empty argument") << QStringList{"", "a.txt"} << QStringList{"a.txt"};
}

void OneInstanceTest::collectJoinsPieces() {
  QFETCH(QStringList, pieces);
  QFETCH(QStringList, files);
  QTemporaryDir dir;
  for (const char *name : {"a.txt", "b c.txt"}) {
    QFile f(dir.filePath(name));
    QVERIFY(f.open(QIODevice::WriteOnly));
  }
  // The current folder belongs to the whole process. It is put back before the comparison, because
  // a failing QCOMPARE leaves the function at once.
  const QString cwd = QDir::currentPath();
  QDir::setCurrent(dir.path());
  // The first entry stands for the program name, which is skipped.
  const QStringList got = TformMain::CollectCommandLineFiles(QStringList{"/prog"} + pieces);
  QDir::setCurrent(cwd);
  QStringList expected;
  for (const QString &name : files)
    expected << dir.filePath(name);
  QCOMPARE(got, expected);
}

void OneInstanceTest::socketIsOwnersAloneAndGoesWithInstance() {
  // The name can be asked for without an instance, so the path is still at hand after the instance
  // below is gone.
  const QByteArray path = QFile::encodeName(TOneInstance::ServerName());
  {
    TOneInstance first;
    first.SetId("Another product");
    QVERIFY(first.IsFirstInstance({}));
    struct stat info {};
    QCOMPARE(::stat(path.constData(), &info), 0);
    QVERIFY(S_ISSOCK(info.st_mode));
    // The mask keeps the rights of group and others, all of which must be unset. Mode 0700 passes;
    // 0660 leaves 0060 and fails.
    QCOMPARE(info.st_mode & 0077, 0u);
  }
  // The instance ended with the block above, and its socket file must have gone with it.
  QVERIFY(!QFileInfo::exists(QString::fromLocal8Bit(path)));
}

void OneInstanceTest::socketOfEndedRunIsRemoved() {
  // A socket file of a run that ended without closing it: bound, never listened on.
  QString stale = TOneInstance::ServerName();
  // Exchanges this process's number in the name for 999999999, which is above the highest process
  // number Linux gives out, so no running process can own the file.
  stale.replace(QString::number(QCoreApplication::applicationPid()) + ".sock", "999999999.sock");
  const int descriptor = ::socket(AF_UNIX, SOCK_STREAM, 0);
  QVERIFY(descriptor >= 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const QByteArray name = QFile::encodeName(stale);
  memcpy(address.sun_path, name.constData(), size_t(name.size()));
  QCOMPARE(::bind(descriptor, reinterpret_cast<const sockaddr *>(&address), sizeof(address)), 0);
  ::close(descriptor);
  // Closing the descriptor leaves the file in place. Checking this first makes sure that its
  // absence at the end is the work of IsFirstInstance.
  QVERIFY(QFileInfo::exists(stale));
  TOneInstance first;
  first.SetId("Another product");
  QVERIFY(first.IsFirstInstance({}));
  QVERIFY(!QFileInfo::exists(stale));
}

namespace {

// Makes `first` the running instance of another product and connects `peer` to it.
bool RunAndConnect(TOneInstance &first, QLocalSocket &peer) {
  first.SetId("Another product");
  // On false the peer was never connected, or did not connect within a second; the callers check
  // the result before they go on.
  if (!first.IsFirstInstance({}))
    return false;
  peer.connectToServer(first.ServerName());
  return peer.waitForConnected(1000);
}

}  // namespace

void OneInstanceTest::messageInPiecesIsAnswered_data() {
  QTest::addColumn<int>("pieceSize");
  // The message is 12 bytes long: 8 of head and 4 of data.
  QTest::newRow("whole") << 12;
  QTest::newRow("byte by byte") << 1;
  // Pieces of 5, 5 and 2 bytes: the first cut falls inside the size field, the second inside the
  // data.
  QTest::newRow("head cut") << 5;
}

void OneInstanceTest::messageInPiecesIsAnswered() {
  QFETCH(int, pieceSize);
  TOneInstance first;
  QLocalSocket peer;
  QVERIFY(RunAndConnect(first, peer));
  // The process check of another process: kind 0, four bytes.
  QByteArray message(12, '\0');
  // The kind at offset 0 stays 0 from the filling. The size 4 goes to offset 4 and the process
  // number to offset 8.
  qToLittleEndian<uint32_t>(4, message.data() + 4);
  qToLittleEndian<uint32_t>(uint32_t(QCoreApplication::applicationPid() + 1), message.data() + 8);
  // With pieces of 5 bytes, `at` is 0, 5 and 10. Only the last satisfies 10 + 5 >= 12, so only
  // then may an answer be there.
  for (qsizetype at = 0; at < message.size(); at += pieceSize) {
    peer.write(message.mid(at, pieceSize));
    peer.flush();
    // Gives the instance time to read this piece by itself; sent without a pause, the pieces could
    // arrive as one.
    QTest::qWait(20);
    // Nothing is answered before the message is whole.
    QCOMPARE(peer.bytesAvailable() > 0, at + pieceSize >= message.size());
  }
  QTRY_COMPARE_WITH_TIMEOUT(peer.bytesAvailable(), qint64(4), 5000);
  QCOMPARE(qFromLittleEndian<uint32_t>(peer.read(4).constData()), 2u);
}

void OneInstanceTest::oversizedMessageEndsConnection() {
  TOneInstance first;
  QLocalSocket peer;
  QVERIFY(RunAndConnect(first, peer));
  QByteArray head(8, '\0');
  qToLittleEndian<uint32_t>(2, head.data());
  // Announces 67108864 bytes of arguments and sends none of them, so the instance has to decide
  // from the head alone.
  qToLittleEndian<uint32_t>(64u << 20, head.data() + 4);
  peer.write(head);
  peer.flush();
  QTRY_COMPARE_WITH_TIMEOUT(peer.state(), QLocalSocket::UnconnectedState, 5000);
  // The connection ends without any answer to the message.
  QCOMPARE(peer.bytesAvailable(), qint64(0));
  // The instance still answers the next start.
  QLocalSocket next;
  next.connectToServer(first.ServerName());
  QVERIFY(next.waitForConnected(1000));
}

QTEST_MAIN(OneInstanceTest)
#include "OneInstance_test.moc"
