// Tests of the FTP client against a real pyftpdlib server on loopback.
#include "platform/ftp/FtpClient.h"
#include "platform/net/NetLibrary.h"
#include "support/FtpServerFixture.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>
#include <sys/resource.h>

// Drives the FTP client through whole sessions with a real server and compares what arrives on
// each side, what the events report and which kind of error is thrown. One server runs for all
// tests, while each test gets a fresh, configured but unconnected client and a fresh local folder.
// Tests therefore set handlers and options first and call Connect() themselves. cleanup() empties
// the server's root so that no test sees another's files. Tests that need a special or dying
// server start their own.
class FtpClientTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase();
  void cleanupTestCase();
  void init();
  void cleanup();

  void loginRetriesAfterWrongPassword();
  void logNeverShowsPassword();
  void listing_data();
  void listing();
  void pwdUnquotesFolderNames();
  void binaryTransferIsByteExact_data();
  void binaryTransferIsByteExact();
  void asciiTransferUsesLocalLineBreaks_data();
  void asciiTransferUsesLocalLineBreaks();
  void sizeAndModifiedTimeInUtc();
  void remoteCommands();
  void lineBreaksInArgumentsAreRefused();
  void noopDuringListingIsRefused();
  void passiveModeIgnoresAnnouncedAddress();
  void abortedDownloadLeavesLocalFileUntouched();
  void abortedUploadKeepsSession();
  void uploadCutByLostConnectionNamesPartialFile();
  void failedDownloadLeavesLocalFileUntouched();
  void serverTimeoutReadsAsNotConnected();
  void noopKeepsIdleSessionAlive();
  void peerCloseReadsAsNotConnected();
  void multiLineReplyIsReadWhole();
  void silentServerTimesOut();
  void refusedConnectIsSocketError();
  void downloadCutShortLeavesLocalFileUntouched();
  void missingNetworkLibraryIsReported_data();
  void missingNetworkLibraryIsReported();

private:
  void Configure(TFtpClient &client, const TFtpServerFixture &server);
  // Reports failure through its result, so that the calling test can stop itself with QVERIFY.
  static bool WriteBytes(const QString &path, const QByteArray &bytes);
  static QByteArray ReadBytes(const QString &path);

  // Shared by all tests and never stopped by one of them, since the later ones still need it.
  std::unique_ptr<TFtpServerFixture> FServer;
  std::unique_ptr<TFtpClient> FClient;
  std::unique_ptr<QTemporaryDir> FLocal;
};

// When this check fails, Qt Test runs none of the tests, which spares a row of misleading
// connection errors.
void FtpClientTest::initTestCase() {
  FServer = std::make_unique<TFtpServerFixture>();
  QVERIFY2(FServer->IsRunning(), qPrintable(FServer->Error()));
}

void FtpClientTest::cleanupTestCase() { FServer.reset(); }

void FtpClientTest::init() {
  FLocal = std::make_unique<QTemporaryDir>();
  FClient = std::make_unique<TFtpClient>();
  Configure(*FClient, *FServer);
}

void FtpClientTest::cleanup() {
  if (FClient) {
    // The tests' event handlers capture their locals.
    FClient->OnStatus = nullptr;
    // Every handler a test may set has to be cleared here. A test that stops at a failed check
    // never gets to clear its own.
    FClient->OnAfterClientLogin = nullptr;
    FClient->OnDisconnected = nullptr;
    FClient->OnWorkBegin = nullptr;
    FClient->OnWork = nullptr;
    FClient->OnWorkEnd = nullptr;
    FClient->OnReceived = nullptr;
    FClient->OnSent = nullptr;
    FClient->OnIdle = nullptr;
    // Comes after the handlers are cleared, so events raised while disconnecting reach no dead
    // variables.
    FClient->Disconnect();
  }
  FClient.reset();
  FLocal.reset();
  // Each test leaves an empty server root behind.
  QDir root(FServer->Root());
  // Hidden entries are listed too, otherwise a file whose name starts with a dot would survive
  // into the next test.
  for (const QFileInfo &info : root.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
    if (info.isDir())
      QDir(info.filePath()).removeRecursively();
    else
      QFile::remove(info.filePath());
  }
}

void FtpClientTest::Configure(TFtpClient &client, const TFtpServerFixture &server) {
  client.Host = server.Host();
  client.Port = server.Port();
  client.Username = server.User();
  client.Password = server.Password();
  client.ReadTimeout = 5000;
  client.ConnectTimeout = 5000;
}

bool FtpClientTest::WriteBytes(const QString &path, const QByteArray &bytes) {
  QFile file(path);
  // A short write counts as a failure just like a file that cannot be opened.
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray FtpClientTest::ReadBytes(const QString &path) {
  QFile file(path);
  // The marker keeps an unreadable file apart from an empty one, so a comparison with empty
  // content still fails.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void FtpClientTest::loginRetriesAfterWrongPassword() {
  int logins = 0;
  FClient->OnAfterClientLogin = [&] { ++logins; };
  FClient->Password = "wrong";
  try {
    FClient->Connect();
    QFAIL("a wrong password was accepted");
  } catch (const EFtpError &e) {
    QCOMPARE(e.Kind(), EFtpError::Reply);
    // 530 is the FTP reply for "not logged in".
    QCOMPARE(e.ReplyCode(), 530);
  }
  QVERIFY(!FClient->Connected());
  // The login event must stay silent for a refused login. It then counts exactly one for the
  // second attempt on the same client object.
  QCOMPARE(logins, 0);
  FClient->Password = FServer->Password();
  FClient->Connect();
  QVERIFY(FClient->Connected());
  QCOMPARE(logins, 1);
  QCOMPARE(FClient->Pwd(), QString("/"));
}

void FtpClientTest::logNeverShowsPassword() {
  QStringList log;
  // The "> " and "< " prefixes separate the two directions, so the checks below can demand that a
  // line was sent and not merely received.
  FClient->OnSent = [&](const QString &data) { log += "> " + data; };
  FClient->OnReceived = [&](const QString &data) { log += "< " + data; };
  FClient->OnStatus = [&](TFtpStatus, const QString &text) { log += text; };
  FClient->Connect();
  FClient->Noop();
  FClient->Disconnect();
  const QString all = log.join("\n");
  QVERIFY2(!all.contains(FServer->Password()), qPrintable(all));
  // The PASS command still shows up in the log, with a fixed text in place of its argument.
  // Without this check, a log lacking the line altogether would pass as well.
  QVERIFY(all.contains("> PASS ****** (sent in plaintext)\r\n"));
  QVERIFY(all.contains("< 230 "));
  QVERIFY(all.contains("> NOOP\r\n"));
}

void FtpClientTest::listing_data() {
  // With PASV the client opens the data connection, with PORT the server connects back, so both
  // directions of setup are covered.
  QTest::addColumn<bool>("passive");
  QTest::newRow("PASV") << true;
  QTest::newRow("PORT") << false;
}

void FtpClientTest::listing() {
  QFETCH(bool, passive);
  QVERIFY(QDir(FServer->Root()).mkdir("sub folder"));
  QVERIFY(WriteBytes(FServer->RootPath("a.txt"), "12345"));
  QVERIFY(WriteBytes(FServer->RootPath(QString::fromUtf8("Größe.txt")), "x"));
  // Blanks at the start, in the middle and at the end must all survive the parsing of a listing
  // line.
  QVERIFY(WriteBytes(FServer->RootPath(" two  blanks "), ""));
  FClient->Passive = passive;
  FClient->Connect();
  const QList<TFtpListItem> items = FClient->ListItems("-a");
  QMap<QString, TFtpListItem> byName;
  for (const TFtpListItem &item : items)
    byName.insert(item.Name, item);
  // QMap sorts by character code: blank, "G", "a", "s". The comparison is exact, so entries for
  // "." or ".." would fail it even though "-a" asks for hidden names.
  QCOMPARE(byName.keys(), (QStringList{" two  blanks ", QString::fromUtf8("Größe.txt"), "a.txt",
                                       "sub folder"}));
  QCOMPARE(byName["a.txt"].Size, qint64(5));
  QCOMPARE(byName["a.txt"].ItemType, TFtpListItem::File);
  QCOMPARE(byName["sub folder"].ItemType, TFtpListItem::Folder);
  QVERIFY(byName["a.txt"].IsUnixEntry);

  // The umlaut name goes back to the server as the same name.
  const QString local = FLocal->filePath("g.txt");
  FClient->Get(QString::fromUtf8("Größe.txt"), local);
  QCOMPARE(ReadBytes(local), QByteArray("x"));
  FClient->ChangeDir("sub folder");
  QCOMPARE(FClient->Pwd(), QString("/sub folder"));
  // An empty folder gives an empty list and no error.
  QVERIFY(FClient->List().isEmpty());
}

void FtpClientTest::pwdUnquotesFolderNames() {
  QVERIFY(QDir(FServer->Root()).mkdir("say \"hi\""));
  FClient->Connect();
  FClient->ChangeDir("say \"hi\"");
  // In the reply to PWD the path stands in quotes and inner quotes are doubled: "/say ""hi""" has
  // to be read as /say "hi".
  QCOMPARE(FClient->Pwd(), QString("/say \"hi\""));
}

void FtpClientTest::binaryTransferIsByteExact_data() {
  QTest::addColumn<bool>("passive");
  QTest::newRow("PASV") << true;
  QTest::newRow("PORT") << false;
}

void FtpClientTest::binaryTransferIsByteExact() {
  QFETCH(bool, passive);
  // 716803 bytes, an odd size that leaves a partly filled block at the end for the usual
  // power-of-two buffers.
  QByteArray bytes(700 * 1024 + 3, Qt::Uninitialized);
  // The fixed seed gives the same bytes in every run, so a failure can be repeated.
  QRandomGenerator rng(42);
  for (char &c : bytes)
    c = char(rng.bounded(256));
  // Overwrites four bytes with four, leaving the size alone. These line break patterns would be
  // altered if the transfer treated the data as text.
  bytes.replace(100, 4, "\r\n\n\r");
  const QString source = FLocal->filePath("source.bin");
  QVERIFY(WriteBytes(source, bytes));

  qint64 begun = -1, last = 0;
  int ends = 0;
  QList<TFtpWorkMode> modes;  // of every begin, work and end event, the repeats of work left out
  FClient->OnWorkBegin = [&](TFtpWorkMode mode, qint64 max) {
    begun = max;
    modes << mode;
  };
  FClient->OnWork = [&](TFtpWorkMode mode, qint64 count) {
    QVERIFY(count >= last);
    last = count;
    // Each transfer adds three entries. A size of 1 or 4 means that just the begin event is in, so
    // the first work event is recorded; at 2 or 5 the repeats are skipped.
    if (modes.size() % 3 == 1)
      modes << mode;
  };
  FClient->OnWorkEnd = [&](TFtpWorkMode mode) {
    ++ends;
    modes << mode;
  };
  FClient->Passive = passive;
  FClient->Connect();
  FClient->SetTransferType(TFtpTransferType::Binary);
  FClient->Put(source, "copy.bin");
  QCOMPARE(begun, qint64(bytes.size()));
  QCOMPARE(last, qint64(bytes.size()));
  QCOMPARE(ends, 1);
  QCOMPARE(ReadBytes(FServer->RootPath("copy.bin")), bytes);

  // The download counts from zero again, and OnWork insists that the count never falls.
  last = 0;
  const QString back = FLocal->filePath("back.bin");
  FClient->Get("copy.bin", back);
  QCOMPARE(last, qint64(bytes.size()));
  QCOMPARE(ends, 2);
  QCOMPARE(ReadBytes(back), bytes);
  // A listing is no transfer the progress display hears of.
  FClient->List();
  QCOMPARE(ends, 2);
  using M = TFtpWorkMode;
  // An upload reports Write and a download Read, each in the order begin, work, end.
  QCOMPARE(modes, (QList<TFtpWorkMode>{M::Write, M::Write, M::Write, M::Read, M::Read, M::Read}));
  QCOMPARE(FClient->Size("copy.bin"), qint64(bytes.size()));
}

// ASCII goes out with CR LF on the wire and arrives in the local form, LF; other bytes pass unchanged.
void FtpClientTest::asciiTransferUsesLocalLineBreaks_data() {
  QTest::addColumn<QByteArray>("local");   // the file here, uploaded
  QTest::addColumn<QByteArray>("server");  // what the (Unix) server keeps, then downloaded
  QTest::addColumn<QByteArray>("back");    // what the download writes here
  QTest::newRow("LF text") << QByteArray("a\nb\n\nc\n") << QByteArray("a\nb\n\nc\n") << QByteArray("a\nb\n\nc\n");
  // An existing CR LF must not be sent as CR CR LF. The file comes back with LF alone, so here the
  // download differs from the local original.
  QTest::newRow("CR LF text") << QByteArray("<p>\r\nline two\nlast") << QByteArray("<p>\nline two\nlast")
                              << QByteArray("<p>\nline two\nlast");
  // A CR without LF is no line break and passes in both directions.
  QTest::newRow("lone CR stays") << QByteArray("x\ry\rz") << QByteArray("x\ry\rz") << QByteArray("x\ry\rz");
  // The 100000 lines make 1088890 bytes, far more than one read delivers.
  QByteArray lines;
  for (int i = 0; i < 100000; ++i)
    lines += "line " + QByteArray::number(i) + '\n';
  // Many chunks: a CR LF split between two reads still becomes one LF.
  QTest::newRow("1 MB of lines") << lines << lines << lines;
}

void FtpClientTest::asciiTransferUsesLocalLineBreaks() {
  QFETCH(QByteArray, local);
  QFETCH(QByteArray, server);
  QFETCH(QByteArray, back);
  const QString source = FLocal->filePath("page.html");
  QVERIFY(WriteBytes(source, local));
  FClient->Connect();
  FClient->SetTransferType(TFtpTransferType::Ascii);
  FClient->Put(source, "page.html");
  QCOMPARE(ReadBytes(FServer->RootPath("page.html")), server);
  // A second name keeps the downloaded copy apart from the uploaded source.
  const QString target = FLocal->filePath("back.html");
  FClient->Get("page.html", target);
  QCOMPARE(ReadBytes(target), back);
}

void FtpClientTest::sizeAndModifiedTimeInUtc() {
  const QString path = FServer->RootPath("dated.txt");
  QVERIFY(WriteBytes(path, "1234567"));
  // Late evening in UTC: read as local time two hours ahead, it would already be 1 July, 00:15:07.
  const QDateTime stamp(QDate(2021, 6, 30), QTime(22, 15, 7), Qt::UTC);
  {
    // The block closes the file before the server is asked about it.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(stamp, QFileDevice::FileModificationTime));
  }
  FClient->Connect();
  // In ASCII mode SIZE may count converted line breaks, so binary comes first to get the bytes on
  // disk.
  FClient->SetTransferType(TFtpTransferType::Binary);
  QCOMPARE(FClient->Size("dated.txt"), qint64(7));
  const QDateTime remote = FClient->FileDate("dated.txt");
  QCOMPARE(remote, stamp);
  // Comparing two QDateTime values compares moments, whatever their zone, so the UTC form needs a
  // check of its own.
  QCOMPARE(remote.timeSpec(), Qt::UTC);
  // Asking about a missing file gives -1 or an invalid date instead of an exception, and the
  // session stays open.
  QCOMPARE(FClient->Size("missing.txt"), qint64(-1));
  QVERIFY(!FClient->FileDate("missing.txt").isValid());
  QVERIFY(FClient->Connected());
}

void FtpClientTest::remoteCommands() {
  QVERIFY(WriteBytes(FServer->RootPath("f.txt"), "data"));
  FClient->Connect();
  FClient->MakeDir("neu");
  QVERIFY(QFileInfo(FServer->RootPath("neu")).isDir());
  FClient->Rename("f.txt", "neu/g.txt");
  QVERIFY(QFile::exists(FServer->RootPath("neu/g.txt")));
  QVERIFY(!QFile::exists(FServer->RootPath("f.txt")));

  // Quote() passes the command on as written and returns the reply. Mode 640 means read and write
  // for the owner and read for the group, as compared below.
  const TFtpReply chmod = FClient->Quote("site chmod 640 neu/g.txt");
  QCOMPARE(chmod.Code, 200);
  // permissions() also sets the bits for the current user, which depend on who runs the test. The
  // mask leaves owner, group and others.
  const QFileDevice::Permissions modeBits =
      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
      QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
      QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
  QCOMPARE(QFileInfo(FServer->RootPath("neu/g.txt")).permissions() & modeBits,
           QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);

  try {
    FClient->RemoveDir("neu");
    QFAIL("a folder that is not empty was removed");
  } catch (const EFtpError &e) {
    QCOMPARE(e.Kind(), EFtpError::Reply);
    QCOMPARE(e.ReplyCode(), 550);
  }
  FClient->ChangeDir("neu");
  // The folder has to be emptied and left before it can be removed.
  FClient->Delete("g.txt");
  FClient->ChangeDir("..");
  FClient->RemoveDir("neu");
  QVERIFY(!QFile::exists(FServer->RootPath("neu")));

  try {
    FClient->ChangeDir("nowhere");
    QFAIL("a missing folder was entered");
  } catch (const EFtpError &e) {
    QCOMPARE(e.Kind(), EFtpError::Reply);
    QCOMPARE(e.ReplyCode(), 550);
  }
  // The refused change must leave the working folder where it was.
  QCOMPARE(FClient->Pwd(), QString("/"));
}

void FtpClientTest::lineBreaksInArgumentsAreRefused() {
  QVERIFY(WriteBytes(FServer->RootPath("keep.txt"), "k"));
  QStringList sent;
  FClient->OnSent = [&](const QString &data) { sent += data; };
  FClient->Connect();
  // Drops the commands of the login, so that whatever is in the list afterwards came from the
  // refused calls.
  sent.clear();
  // A line break ends an FTP command, so the first name would reach the server as two commands,
  // the second deleting keep.txt. The zero character is joined in separately because a string
  // literal would end there.
  const QStringList bad{"x\r\nDELE keep.txt", "x\nDELE keep.txt", QString("x") + QChar(0) + "y"};
  for (const QString &name : bad) {
    try {
      FClient->Delete(name);
      QFAIL("an argument with a line break was sent");
    } catch (const EFtpError &e) {
      QCOMPARE(e.Kind(), EFtpError::InvalidArgument);
    }
  }
  try {
    // A rename takes two commands. The second name must be checked before the first is sent, or
    // the empty list below would not hold.
    FClient->Rename("keep.txt", "y\r\nDELE keep.txt");
    QFAIL("an argument with a line break was sent");
  } catch (const EFtpError &e) {
    QCOMPARE(e.Kind(), EFtpError::InvalidArgument);
  }
  QVERIFY(sent.isEmpty());
  QVERIFY(QFile::exists(FServer->RootPath("keep.txt")));
  FClient->Noop();
}

void FtpClientTest::noopDuringListingIsRefused() {
  // Enough entries to keep the listing busy while OnIdle fires.
  for (int i = 0; i < 200; ++i)
    QVERIFY(WriteBytes(FServer->RootPath(QString("file%1.txt").arg(i)), "x"));
  FClient->Connect();
  int refused = 0, tries = 0;
  QStringList sent;
  FClient->OnSent = [&](const QString &data) { sent += data; };
  FClient->OnIdle = [&] {
    // The keep-alive timer firing while the listing runs.
    ++tries;
    try {
      FClient->Noop();
    } catch (const EFtpError &e) {
      // Other errors are swallowed but not counted, so they show up as refused being smaller than
      // tries.
      if (e.Kind() == EFtpError::Busy)
        ++refused;
    }
  };
  const QList<TFtpListItem> items = FClient->ListItems("-a");
  // Keeps the closing Noop() from running the handler, whose own Noop() would come in between.
  FClient->OnIdle = nullptr;
  QCOMPARE(items.size(), 200);
  // Without a single try the next comparison would hold as 0 == 0 and prove nothing.
  QVERIFY(tries > 0);
  QCOMPARE(refused, tries);
  QVERIFY(!sent.join(QString()).contains("NOOP"));
  FClient->Noop();
  QVERIFY(FClient->Connected());
}

void FtpClientTest::abortedDownloadLeavesLocalFileUntouched() {
  QVERIFY(WriteBytes(FServer->RootPath("big.bin"), QByteArray(4 * 1024 * 1024, 'b')));
  const QString local = FLocal->filePath("big.bin");
  QVERIFY(WriteBytes(local, "old content"));
  FClient->Connect();
  bool ended = false;
  // Abort() is called from inside the running Get(), at its first progress event. With 4 MB to
  // fetch, the transfer is still far from its end then.
  FClient->OnWork = [&](TFtpWorkMode, qint64) { FClient->Abort(); };
  FClient->OnWorkEnd = [&](TFtpWorkMode) { ended = true; };
  try {
    FClient->Get("big.bin", local);
    QFAIL("the download was not aborted");
  } catch (const EFtpError &e) {
    QCOMPARE(e.Kind(), EFtpError::Aborted);
  }
  // The end event comes after an abort too, so a progress display can close.
  QVERIFY(ended);
  QCOMPARE(ReadBytes(local), QByteArray("old content"));
  // No temporary file of the broken download may remain beside the old one.
  QCOMPARE(QDir(FLocal->path()).entryList(QDir::Files), QStringList{"big.bin"});
  // The session goes on after the abort.
  FClient->OnWork = nullptr;
  QVERIFY(FClient->Connected());
  QCOMPARE(FClient->Pwd(), QString("/"));
  FClient->Get("big.bin", local);
  QCOMPARE(QFileInfo(local).size(), qint64(4 * 1024 * 1024));
}

void FtpClientTest::passiveModeIgnoresAnnouncedAddress() {
  // The server announces an address of the documentation range; the data
  // connection still goes to the host of the session.
  TFtpServerFixture lying(300, "192.0.2.7");
  QVERIFY2(lying.IsRunning(), qPrintable(lying.Error()));
  QVERIFY(WriteBytes(lying.RootPath("a.txt"), "abc"));
  TFtpClient client;
  Configure(client, lying);
  QStringList received;
  client.OnReceived = [&](const QString &data) { received += data; };
  client.Connect();
  QCOMPARE(client.List().size(), 1);
  // The passive reply writes the address with commas. Finding it proves that the server did
  // announce the wrong address and that the listing succeeded in spite of it.
  QVERIFY(received.join(QString()).contains("192,0,2,7"));
}

void FtpClientTest::abortedUploadKeepsSession() {
  const QString source = FLocal->filePath("big.bin");
  QVERIFY(WriteBytes(source, QByteArray(4 * 1024 * 1024, 'u')));
  FClient->Connect();
  FClient->OnWork = [&](TFtpWorkMode, qint64) { FClient->Abort(); };
  try {
    FClient->Put(source, "big.bin");
    QFAIL("the upload was not aborted");
  } catch (const EFtpError &e) {
    QCOMPARE(e.Kind(), EFtpError::Aborted);
  }
  FClient->OnWork = nullptr;
  // The cut-off copy is gone from the server.
  QVERIFY(!QFileInfo::exists(FServer->RootPath("big.bin")));
  // Replies still due from the aborted transfer must have been read by now, or Pwd() would take
  // one of them for its own.
  QCOMPARE(FClient->Pwd(), QString("/"));
  FClient->Put(source, "big.bin");
  QCOMPARE(QFileInfo(FServer->RootPath("big.bin")).size(), qint64(4 * 1024 * 1024));
}

// The server goes away during an upload: nothing can delete the cut-off copy, so the error names it.
// A STOR the server refuses made no file, so none is named.
void FtpClientTest::uploadCutByLostConnectionNamesPartialFile() {
  TFtpServerFixture slow(300, QString(), QString(), 16 * 1024);
  QVERIFY2(slow.IsRunning(), qPrintable(slow.Error()));
  const QString source = FLocal->filePath("big.bin");
  QVERIFY(WriteBytes(source, QByteArray(1024 * 1024, 'u')));
  TFtpClient client;
  Configure(client, slow);
  client.Connect();
  try {
    client.Put(source, "no-such-folder/big.bin");
    QFAIL("a file went into a missing folder");
  } catch (const EFtpError &e) {
    QCOMPARE(e.Kind(), EFtpError::Reply);
    QVERIFY(e.PartialRemoteFile().isEmpty());
  }
  // Set after the refused upload, so the server stops only once data of the second one is flowing.
  client.OnWork = [&](TFtpWorkMode, qint64) { slow.Stop(); };
  try {
    client.Put(source, "big.bin");
    QFAIL("the upload survived the server");
  } catch (const EFtpError &e) {
    QVERIFY(e.IsConnectionError());
    QCOMPARE(e.PartialRemoteFile(), QString("big.bin"));
  }
  client.OnWork = nullptr;
  // Less than the full size on disk confirms that the named file really is a cut-off copy.
  QVERIFY(QFileInfo(slow.RootPath("big.bin")).size() < 1024 * 1024);
}

// A download the disk cannot take (here: a file-size limit) fails and leaves
// the old local file as it was, never a cut-off copy in its place.
void FtpClientTest::downloadCutShortLeavesLocalFileUntouched() {
  QVERIFY(WriteBytes(FServer->RootPath("large.bin"), QByteArray(1024 * 1024, 'l')));
  const QString local = FLocal->filePath("large.bin");
  QVERIFY(WriteBytes(local, "mine"));
  FClient->Connect();
  // A write beyond the size limit raises SIGXFSZ, which ends the process by default. Ignored, it
  // lets the write fail with an error the client can report.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  const rlimit saved = limit;
  limit.rlim_cur = 1024 * 1024 - 100;  // only the last bytes find no room
  setrlimit(RLIMIT_FSIZE, &limit);
  // The result is only noted here. A QFAIL inside the block would return with limit and signal
  // handler still changed for the tests that follow.
  bool failed = false;
  try {
    FClient->Get("large.bin", local);
  } catch (const EFtpError &e) {
    failed = e.Kind() == EFtpError::LocalFile;
  }
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  QVERIFY(failed);
  QCOMPARE(ReadBytes(local), QByteArray("mine"));
  QCOMPARE(QDir(FLocal->path()).entryList(QDir::Files), QStringList{"large.bin"});
  QCOMPARE(FClient->Pwd(), QString("/"));
}

void FtpClientTest::failedDownloadLeavesLocalFileUntouched() {
  const QString local = FLocal->filePath("kept.txt");
  QVERIFY(WriteBytes(local, "mine"));
  FClient->Connect();
  try {
    FClient->Get("missing.txt", local);
    QFAIL("a missing file was downloaded");
  } catch (const EFtpError &e) {
    QCOMPARE(e.Kind(), EFtpError::Reply);
    QCOMPARE(e.ReplyCode(), 550);
  }
  QVERIFY(WriteBytes(FServer->RootPath("there.txt"), "theirs"));
  try {
    // The last argument forbids overwriting, so the existing local file is an error on this side,
    // not a reply of the server.
    FClient->Get("there.txt", local, false);
    QFAIL("an existing file was overwritten");
  } catch (const EFtpError &e) {
    QCOMPARE(e.Kind(), EFtpError::LocalFile);
  }
  QCOMPARE(ReadBytes(local), QByteArray("mine"));
  QCOMPARE(QDir(FLocal->path()).entryList(QDir::Files), QStringList{"kept.txt"});
}

void FtpClientTest::serverTimeoutReadsAsNotConnected() {
  TFtpServerFixture shortServer(0.5);
  QVERIFY2(shortServer.IsRunning(), qPrintable(shortServer.Error()));
  TFtpClient client;
  Configure(client, shortServer);
  int disconnects = 0;
  client.OnDisconnected = [&] { ++disconnects; };
  client.Connect();
  QVERIFY(client.Connected());
  // The client sends nothing for 1200 ms, well over the 0.5 given to the server, which hangs up
  // meanwhile.
  QTest::qWait(1200);
  QVERIFY(!client.Connected());
  // The loss is announced exactly once, however it was noticed.
  QCOMPARE(disconnects, 1);
  try {
    client.Noop();
    QFAIL("a command ran without a connection");
  } catch (const EFtpError &e) {
    QVERIFY(e.IsConnectionError());
  }
  // The same client object can start a new session after a lost one.
  client.Connect();
  QVERIFY(client.Connected());
}

void FtpClientTest::noopKeepsIdleSessionAlive() {
  TFtpServerFixture shortServer(0.6);
  QVERIFY2(shortServer.IsRunning(), qPrintable(shortServer.Error()));
  TFtpClient client;
  Configure(client, shortServer);
  client.Connect();
  // Five waits of 300 ms make 1500 ms, more than twice the server's 0.6, but no single gap reaches
  // it.
  for (int i = 0; i < 5; ++i) {
    QTest::qWait(300);
    client.Noop();
  }
  QVERIFY(client.Connected());
  QCOMPARE(client.Pwd(), QString("/"));
}

void FtpClientTest::peerCloseReadsAsNotConnected() {
  // A server of its own, because the shared one has to outlive this test.
  TFtpServerFixture doomed;
  QVERIFY2(doomed.IsRunning(), qPrintable(doomed.Error()));
  TFtpClient client;
  Configure(client, doomed);
  client.Connect();
  QVERIFY(client.Connected());
  doomed.Stop();
  // The close arrives at some moment after Stop(), so the state is polled for up to three seconds.
  QTRY_VERIFY_WITH_TIMEOUT(!client.Connected(), 3000);
}

void FtpClientTest::multiLineReplyIsReadWhole() {
  FClient->Connect();
  const TFtpReply help = FClient->Quote("HELP");
  QCOMPARE(help.Code, 214);
  QVERIFY(help.Lines.size() > 2);
  // In a multi-line reply the code is followed by a hyphen on the first line and by a blank on the
  // last.
  QVERIFY(help.Lines.first().startsWith("214-"));
  QVERIFY(help.Lines.last().startsWith("214 "));
  // The next command gets its own reply, not the rest of the help text.
  QCOMPARE(FClient->Pwd(), QString("/"));
}

void FtpClientTest::silentServerTimesOut() {
  // The system completes connections to a listening socket by itself, so connecting works, but no
  // greeting ever comes and the read has to time out.
  QTcpServer silent;
  QVERIFY(silent.listen(QHostAddress::LocalHost));
  TFtpClient client;
  client.Host = "127.0.0.1";
  client.Port = silent.serverPort();
  client.ReadTimeout = 300;
  QElapsedTimer timer;
  timer.start();
  try {
    client.Connect();
    QFAIL("a server without greeting was accepted");
  } catch (const EFtpError &e) {
    QCOMPARE(e.Kind(), EFtpError::Timeout);
    QVERIFY(e.IsConnectionError());
  }
  // Ten times the read timeout leaves room for a slow machine and still catches a client that
  // ignores the setting.
  QVERIFY(timer.elapsed() < 3000);
  QVERIFY(!client.Connected());
}

void FtpClientTest::refusedConnectIsSocketError() {
  quint16 port = 0;
  {
    // Borrows a free port and gives it back at the end of the block, so nothing listens there when
    // the client tries.
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    port = probe.serverPort();
  }
  TFtpClient client;
  client.Host = "127.0.0.1";
  client.Port = port;
  try {
    client.Connect();
    QFAIL("a closed port was connected");
  } catch (const EFtpError &e) {
    QCOMPARE(e.Kind(), EFtpError::Socket);
  }
  QVERIFY(!client.Connected());
}

void FtpClientTest::missingNetworkLibraryIsReported_data() {
  // What stands in the folder under the library's name.
  QTest::addColumn<QByteArray>("content");
  // Empty content stands for no file at all; the test then writes nothing into the folder.
  QTest::newRow("no library") << QByteArray();
  QTest::newRow("not a library") << QByteArray("no library\n");
}

void FtpClientTest::missingNetworkLibraryIsReported() {
  QFETCH(QByteArray, content);
  const QString folder = FLocal->filePath("program");
  QVERIFY(QDir().mkpath(folder));
  if (!content.isEmpty())
    QVERIFY(WriteBytes(folder + "/libhalvetra_net.so", content));
  // The setting outlives this client, so it is put back both before the QFAIL below and after the
  // loop.
  SetNetLibraryFolder(folder);
  TFtpClient client;
  Configure(client, *FServer);
  // What asks about the session answers without it.
  QVERIFY(!client.Connected());
  QVERIFY(!client.Busy());
  client.Abort();
  client.Disconnect();
  // No reply has been read yet, which shows as code 0.
  QCOMPARE(client.LastReply().Code, 0);
  // Connecting and every command say why they cannot work, as a failed connection does.
  const std::function<void()> calls[] = {[&] { client.Connect(); }, [&] { client.List(); },
                                         [&] { client.Put(FLocal->filePath("x"), "x"); }};
  for (const auto &call : calls) {
    try {
      call();
      SetNetLibraryFolder(QString());
      QFAIL("a command ran without the network library");
    } catch (const EFtpError &e) {
      QCOMPARE(e.Kind(), EFtpError::Socket);
      QVERIFY(e.IsConnectionError());
      // The fixed opening is followed by the reason, which differs between the two rows and is
      // left unchecked.
      QVERIFY2(e.Message().startsWith("Die Netzwerk-Komponente konnte nicht geladen werden: "), qPrintable(e.Message()));
    }
  }
  SetNetLibraryFolder(QString());
  // Once the library is there, the same client connects.
  client.Connect();
  QVERIFY(client.Connected());
}

QTEST_MAIN(FtpClientTest)
#include "FtpClient_test.moc"
