// Tests of HTTP requests through the network library, against a real HTTP server on loopback.
#include "platform/net/HttpRequest.h"
#include "platform/net/NetLibrary.h"
#include "support/HttpServerFixture.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <optional>

// Sends requests through the network library to a server on loopback and checks the reply, the
// late report of a missing library, and the silence after the context object is gone. Run is the
// shared path: it starts a request and turns the event loop until the callback has stored an
// answer. The server and the temporary folder are shared by the tests. A test that points the
// library folder elsewhere must set it back, since that setting outlives the test.
class HttpRequestTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase();
  void answers_data();
  void answers();
  void missingLibraryIsReportedLater();
  void endOfContextCancels_data();
  void endOfContextCancels();

private:
  // Runs `request` with a context of its own and waits for its answer; empty when none came.
  std::optional<THttpReply> Run(const THttpRequest &request, bool *calledAtOnce = nullptr);

  std::unique_ptr<THttpServerFixture> FServer;
  // Serves as the parent of "nowhere", a folder that is not created, so no library can be found
  // there.
  QTemporaryDir FDir;
};

void HttpRequestTest::initTestCase() {
  QVERIFY(FDir.isValid());
  FServer = std::make_unique<THttpServerFixture>();
  QVERIFY2(FServer->IsRunning(), qPrintable(FServer->Error()));
  QFile page(FServer->RootPath("page.txt"));
  QVERIFY(page.open(QIODevice::WriteOnly));
  page.write("Seite\n");
}

std::optional<THttpReply> HttpRequestTest::Run(const THttpRequest &request, bool *calledAtOnce) {
  QObject context;
  std::optional<THttpReply> answer;
  // The callback writes to a local variable, so it must not run after Run returns; the end of the
  // context on return ensures that.
  StartHttpRequest(request, &context, [&answer](const THttpReply &reply) { answer = reply; });
  if (calledAtOnce)
    *calledAtOnce = answer.has_value();
  // The wait is longer than the 10000 ms that answers() allows a request, so a timeout can still
  // arrive as a reply.
  return QTest::qWaitFor([&answer] { return answer.has_value(); }, 15000) ? answer : std::nullopt;
}

void HttpRequestTest::answers_data() {
  QTest::addColumn<QString>("path");  // below the server; empty: a port nobody listens on
  QTest::addColumn<bool>("post");
  QTest::addColumn<bool>("ok");
  QTest::addColumn<int>("status");
  QTest::addColumn<QByteArrayList>("bodyHolds");
  QTest::newRow("get a file") << "page.txt" << false << true << 200 << QByteArrayList{"Seite\n"};
  QTest::newRow("missing file") << "nothing.txt" << false << false << 404 << QByteArrayList{};
  QTest::newRow("post") << "echo/report.php" << true << true << 200
                        << QByteArrayList{"POST", "/echo/report.php", "application/x-www-form-urlencoded",
                                          "data=a%20b"};
  QTest::newRow("no server") << QString() << false << false << 0 << QByteArrayList{};
}

void HttpRequestTest::answers() {
  QFETCH(QString, path);
  QFETCH(bool, post);
  QFETCH(bool, ok);
  QFETCH(int, status);
  QFETCH(QByteArrayList, bodyHolds);
  THttpRequest request;
  if (path.isEmpty()) {
    // Listening for a moment yields a free port number; at the end of this block the server
    // closes, and the request meets a port without a listener.
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    request.Url = QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(closed.serverPort()));
  } else {
    // The path is appended as it is, so the base URL has to end with a slash.
    request.Url = QUrl(FServer->BaseUrl() + path);
  }
  request.Post = post;
  if (post) {
    request.ContentType = "application/x-www-form-urlencoded";
    request.Body = "data=a%20b";
  }
  request.TimeoutMs = 10000;
  const std::optional<THttpReply> reply = Run(request);
  QVERIFY(reply);
  QCOMPARE(reply->Ok, ok);
  QCOMPARE(reply->Status, status);
  QVERIFY(!reply->NoLibrary);
  // Error is empty exactly when Ok is true, so a 404 carries an error text as well as its status.
  QCOMPARE(reply->Error.isEmpty(), ok);
  if (!ok)
    QVERIFY(reply->Body.isEmpty());
  for (const QByteArray &part : bodyHolds)
    QVERIFY2(reply->Body.contains(part), reply->Body.constData());
}

void HttpRequestTest::missingLibraryIsReportedLater() {
  SetNetLibraryFolder(FDir.filePath("nowhere"));
  THttpRequest request;
  request.Url = QUrl(FServer->BaseUrl() + "page.txt");
  // Starts as true so that the check below fails unless Run really sets it to false.
  bool calledAtOnce = true;
  const std::optional<THttpReply> reply = Run(request, &calledAtOnce);
  // Set back before the checks, because a failing QVERIFY leaves the function at once.
  SetNetLibraryFolder(QString());
  // Never from inside the call: a caller waiting in its own loop must see the answer.
  QVERIFY(!calledAtOnce);
  QVERIFY(reply);
  QVERIFY(!reply->Ok);
  QVERIFY(reply->NoLibrary);
  QVERIFY2(reply->Error.startsWith("Die Netzwerk-Komponente konnte nicht geladen werden: "), qPrintable(reply->Error));
}

void HttpRequestTest::endOfContextCancels_data() {
  QTest::addColumn<bool>("library");
  QTest::newRow("running request") << true;
  QTest::newRow("request without library") << false;
}

void HttpRequestTest::endOfContextCancels() {
  QFETCH(bool, library);
  // A server that takes the connection and never answers.
  QTcpServer silent;
  QVERIFY(silent.listen(QHostAddress::LocalHost));
  if (!library)
    SetNetLibraryFolder(FDir.filePath("nowhere"));
  // Declared outside the block because a wrongly late callback would still write to it after the
  // context is gone.
  bool called = false;
  {
    QObject context;
    THttpRequest request;
    request.Url = QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(silent.serverPort()));
    StartHttpRequest(request, &context, [&called](const THttpReply &) { called = true; });
    // Waits until the connection has arrived, so that the context ends in the middle of a request;
    // without the library it ends while the report is still due.
    if (library)
      QVERIFY(QTest::qWaitFor([&silent] { return silent.hasPendingConnections(); }, 5000));
  }
  SetNetLibraryFolder(QString());
  // Turns the event loop, without which a callback still queued could not show itself.
  QTest::qWait(100);
  QVERIFY(!called);
}

QTEST_MAIN(HttpRequestTest)
#include "HttpRequest_test.moc"
