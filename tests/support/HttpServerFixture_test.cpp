// The tests' HTTP server answers files, 404s and echoes as the tests that use it expect.
#include "support/HttpServerFixture.h"

#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QtTest>

// Starts the HTTP fixture and sends it real requests for a file, a missing page, an echo and,
// after Stop(), a page that can no longer be fetched. Each request blocks in Wait() until its
// reply ends.
class HttpServerFixtureTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void servesFilesEchoesAndRefuses();
};

namespace {
// Turns an asynchronous reply into a blocking one. After ten seconds it returns the reply
// unfinished, and the caller's status check then fails instead of the test hanging.
QNetworkReply *Wait(QNetworkReply *reply) {
  QEventLoop loop;
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  QTimer::singleShot(10000, &loop, &QEventLoop::quit);
  // A reply that is already finished sends no further signal, so entering the loop would wait for
  // the timeout.
  if (!reply->isFinished())
    loop.exec();
  return reply;
}
}  // namespace

void HttpServerFixtureTest::servesFilesEchoesAndRefuses() {
  THttpServerFixture server;
  QVERIFY2(server.IsRunning(), qPrintable(server.Error()));
  QFile page(server.RootPath("page.html"));
  QVERIFY(page.open(QIODevice::WriteOnly));
  page.write("<p>Hallo</p>");
  page.close();

  QNetworkAccessManager manager;
  std::unique_ptr<QNetworkReply> file(Wait(manager.get(QNetworkRequest(QUrl(server.BaseUrl() + "page.html")))));
  QCOMPARE(file->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
  QCOMPARE(file->readAll(), QByteArray("<p>Hallo</p>"));

  std::unique_ptr<QNetworkReply> missing(Wait(manager.get(QNetworkRequest(QUrl(server.BaseUrl() + "none.html")))));
  QCOMPARE(missing->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 404);

  QNetworkRequest post(QUrl(server.BaseUrl() + "echo/form.php?old=1"));
  post.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
  // The space in the body is sent raw, so the echo shows whether bytes come back unchanged.
  std::unique_ptr<QNetworkReply> echo(Wait(manager.post(post, QByteArray("a=1&b=x y"))));
  const QByteArray text = echo->readAll();
  QVERIFY2(text.contains("method: POST\n"), text.constData());
  QVERIFY2(text.contains("path: /echo/form.php?old=1\n"), text.constData());
  QVERIFY2(text.contains("content-type: application/x-www-form-urlencoded\n"), text.constData());
  QVERIFY2(text.contains("body: a=1&b=x y\n"), text.constData());

  // Taken before Stop(), which sets the port to 0 and would spoil the address.
  const QString base = server.BaseUrl();
  server.Stop();
  std::unique_ptr<QNetworkReply> refused(Wait(manager.get(QNetworkRequest(QUrl(base + "page.html")))));
  QVERIFY(refused->error() != QNetworkReply::NoError);
}

// Network classes need an event loop but no windows.
QTEST_GUILESS_MAIN(HttpServerFixtureTest)
#include "HttpServerFixture_test.moc"
