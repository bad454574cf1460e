// Tests of the error report: errors caught in event handlers, the warning and report windows, and sending.
#include "DocumentTestSupport.h"

#include "app/uErrorReport.h"
#include "app/uMain.h"
#include "app/uReport.h"
#include "platform/net/NetLibrary.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/TextHelpers.h"
#include "services/uPaths.h"
#include "support/MainWindowFixture.h"

#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <functional>
#include <memory>
#include <stdexcept>
#include <thread>

// Thrown by the tests as an error outside the standard exception classes.
struct NotStandard {
  int Code = 0;
};

namespace {

// A receiver whose event handler runs what the test gives it.
class TThrower : public QObject {
public:
  std::function<void()> Work;
  // Work runs inside the delivery of the event, so what it throws leaves event() and reaches the
  // application's dispatch, as a fault in a real handler does. With Work empty the event goes to
  // QObject alone.
  bool event(QEvent *event) override {
    if (event->type() == QEvent::User && Work)
      Work();
    return QObject::event(event);
  }
};

// sendEvent delivers before it returns and takes no ownership, so the event may live on the stack,
// and the callers can check results on the next line.
void SendUserEvent(QObject *receiver) {
  QEvent event(QEvent::User);
  QCoreApplication::sendEvent(receiver, &event);
}

// A report server on loopback: records each post's path and decoded "data"
// field and answers with the next scripted reply. "<refuse>" closes the
// connection without an answer, "<silent>" never answers.
class TReportServer : public QObject {
public:
  struct TPost {
    QString Path, ContentType, Data;
  };
  // Taken from the front, one for each post; once the list is empty every further post is answered
  // "ok".
  QList<QByteArray> Replies;
  QList<TPost> Posts;

  TReportServer() {
    // No port is named, so the system picks a free one; Url() reads it back.
    FServer.listen(QHostAddress::LocalHost);
    connect(&FServer, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket *socket = FServer.nextPendingConnection()) {
        // Owned by this object from here on and not deleted before it goes, so a socket pointer
        // used as a key in FBuffers cannot turn up again for another connection.
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Read(socket); });
      }
    });
  }
  QString Url() const { return QStringLiteral("http://127.0.0.1:%1/").arg(FServer.serverPort()); }

private:
  void Read(QTcpSocket *socket) {
    // A request may arrive in several pieces. Each call adds its piece and returns until the blank
    // line after the head, and then the whole body, are there.
    QByteArray &buffer = FBuffers[socket];
    buffer += socket->readAll();
    const int end = buffer.indexOf("\r\n\r\n");
    if (end < 0)
      return;
    const QList<QByteArray> head = buffer.left(end).split('\n');
    int length = 0;
    QString contentType;
    for (const QByteArray &line : head) {
      // Lower case serves to match the header names; the content type itself is cut from the
      // original line and keeps its case. trimmed() also drops the '\r' that splitting at '\n'
      // leaves.
      const QByteArray lower = line.trimmed().toLower();
      if (lower.startsWith("content-length:"))
        length = lower.mid(15).trimmed().toInt();
      else if (lower.startsWith("content-type:"))
        contentType = QString::fromLatin1(line.trimmed().mid(13).trimmed());
    }
    // The 4 is the length of the blank-line separator. Without a Content-Length header the length
    // stays 0 and the body counts as empty.
    if (buffer.size() < end + 4 + length)
      return;
    const QByteArray body = buffer.mid(end + 4, length);
    TPost post;
    // The first line reads like "POST /report.php HTTP/1.1", so the second word is the path.
    post.Path = QString::fromLatin1(head.value(0).split(' ').value(1));
    post.ContentType = contentType;
    // '+' must become a blank before the percent signs are decoded, or a real plus sent as "%2B"
    // would turn into a blank too. Just one layer of encoding is removed.
    if (body.startsWith("data="))
      post.Data = QUrl::fromPercentEncoding(body.mid(5).replace('+', ' '));
    // Recorded before the reply is chosen, so refused and unanswered posts are counted as well.
    Posts << post;
    const QByteArray reply = FRefusing ? QByteArray("<refuse>") : Replies.isEmpty() ? QByteArray("ok") : Replies.takeFirst();
    // A refusing server stays so: the client may try a closed request once more.
    if (reply == "<refuse>") {
      FRefusing = true;
      socket->abort();
      return;
    }
    if (reply == "<silent>")
      return;
    // One request per connection: the buffer is not emptied after a post, so a second request on
    // the same socket would be read as the first one again.
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\nContent-Length: " +
                  QByteArray::number(reply.size()) + "\r\n\r\n" + reply);
    // Closes only after the bytes still waiting have been written.
    socket->disconnectFromHost();
  }

  QTcpServer FServer;
  // Bytes received so far, for each connection.
  QHash<QTcpSocket *, QByteArray> FBuffers;
  bool FRefusing = false;
};

// The paths posted to, a repeated attempt counted once.
QStringList PostedPaths(const QList<TReportServer::TPost> &posts) {
  // Only neighbours are folded: version, report, report gives version, report, while version,
  // report, version would keep all three.
  QStringList paths;
  for (const TReportServer::TPost &post : posts)
    if (paths.isEmpty() || paths.last() != post.Path)
      paths << post.Path;
  return paths;
}

}  // namespace

class ErrorReportTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // Qt Test runs init before and cleanup after each test function, and again for each data row.
  void init();
  void cleanup();
  void errorInEventHandlerIsShown_data();
  void errorInEventHandlerIsShown();
  void errorWhileReportShowsGoesNoFurther();
  void errorAfterWindowIsGoneIsNotShown();
  void sendFollowsServerReplies_data();
  void sendFollowsServerReplies();
  void sendWithoutNetworkLibrarySaysWhy();
  void sentReportIsEncodedWithMarker();
  void untouchedCommentSendsNoComment();
  void saveWritesReportAndReportsFailure();
  void uncaughtOffTheGuiThreadGoesToStderrAndAborts();

private:
  TMainWindowFixture FFixture;
};

void ErrorReportTest::init() {
  QVERIFY(FFixture.Prepare());
}

void ErrorReportTest::cleanup() { FFixture.Release(); }

// The kind picks what the handler throws: 0 a runtime_error, 1 an out_of_range, 2 a NotStandard.
// The last has no what(), so its message names neither type nor text and the type shows in the
// caption alone.
void ErrorReportTest::errorInEventHandlerIsShown_data() {
  QTest::addColumn<int>("kind");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QString>("message");
  QTest::newRow("standard") << 0 << "Warnung: std::runtime_error"
                            << "Ein Fehler vom Typ 'std::runtime_error' ist aufgetreten: boom";
  QTest::newRow("derived, named by its dynamic type")
      << 1 << "Warnung: std::out_of_range" << "Ein Fehler vom Typ 'std::out_of_range' ist aufgetreten: far";
  QTest::newRow("outside the standard classes") << 2 << "Warnung: NotStandard" << "Ein Fehler ist aufgetreten";
}

void ErrorReportTest::errorInEventHandlerIsShown() {
  QFETCH(int, kind);
  QFETCH(QString, caption);
  QFETCH(QString, message);
  TformMain &main = FFixture.Main();
  QString shownCaption, shownMessage, shownReport;
  // The windows are read while the request is being answered, that is, while the warning is up.
  // The callback holds references to locals of this function, so it must not be called after the
  // function ends.
  SetModalAnswerer([&](const TModalRequest &request) -> std::optional<TModalReply> {
    FFixture.Requests << request;
    if (request.Dialog == main.formReport) {
      shownCaption = main.formReport->windowTitle();
      shownMessage = main.formReport->labelMessage->text();
      shownReport = main.formReportReport->richEditReport->toPlainText();
    }
    return TModalReply{1};
  });
  TThrower thrower;
  thrower.Work = [kind] {
    if (kind == 0)
      throw std::runtime_error("boom");
    if (kind == 1)
      throw std::out_of_range("far");
    throw NotStandard{7};
  };
  SendUserEvent(&thrower);
  // Getting here at all shows that the exception was caught during delivery; otherwise it would
  // have left SendUserEvent.
  QCOMPARE(FFixture.Requests.size(), 1);
  QCOMPARE(shownCaption, caption);
  QCOMPARE(shownMessage, message);
  const QStringList lines = shownReport.split('\n');
  QVERIFY(lines.size() > 3);
  QCOMPARE(lines[0], message);
  QCOMPARE(lines[1], QString());
  // "Warnung: " is cut off, so for "Warnung: NotStandard" the report must contain "NotStandard".
  QVERIFY(shownReport.contains(caption.mid(QStringLiteral("Warnung: ").size())));
  // The program goes on: the next event reaches its handler.
  bool reached = false;
  thrower.Work = [&reached] { reached = true; };
  SendUserEvent(&thrower);
  QVERIFY(reached);
}

void ErrorReportTest::errorWhileReportShowsGoesNoFurther() {
  FFixture.Main();  // the window whose error report catches the fault
  TThrower thrower;
  thrower.Work = [] { throw std::runtime_error("again"); };
  // The answerer raises a second error while the first is being shown. If that one opened a
  // warning too, the answerer would be called again from within itself and the count would pass 1.
  SetModalAnswerer([&](const TModalRequest &request) -> std::optional<TModalReply> {
    FFixture.Requests << request;
    // A fault while the warning is up, as in its painting.
    SendUserEvent(&thrower);
    return TModalReply{1};
  });
  SendUserEvent(&thrower);
  QCOMPARE(FFixture.Requests.size(), 1);
  // The mark must be cleared once the warning closes.
  QVERIFY(!IsReportingError());
}

void ErrorReportTest::errorAfterWindowIsGoneIsNotShown() {
  { TformMain main; }
  TThrower thrower;
  thrower.Work = [] { throw std::runtime_error("late"); };
  SendUserEvent(&thrower);
  QVERIFY(FFixture.Requests.isEmpty());
  // The second case: the window object still exists, but FormDestroy has already run, and the
  // error must stay unshown just the same.
  TformMain closing;
  closing.FormDestroy();
  SendUserEvent(&thrower);
  QVERIFY(FFixture.Requests.isEmpty());
}

void ErrorReportTest::sendFollowsServerReplies_data() {
  QTest::addColumn<QByteArrayList>("replies");
  QTest::addColumn<QStringList>("paths");
  QTest::addColumn<QString>("shown");
  QTest::addColumn<bool>("sendEnabled");
  // A full send is two posts in this order: the version check, then the report, which goes out
  // only if the first answer accepts the version.
  const QStringList both{"/report_version.php", "/report.php"};
  const QStringList first{"/report_version.php"};
  const QString ok = "Der Fehler-Report wurde erfolgreich gesendet.";
  const QString failed = "Beim Senden des Fehler-Reports ist ein Fehler aufgetreten.";
  const QString old = "Der Fehler-Report wurde nicht akzeptiert, da sie nicht die aktuellste Version "
                      "benutzen!\r\n\r\nBitte aktualisieren Sie das Programm.";
  QTest::newRow("accepted, blanks around ok") << QByteArrayList{" ok\r\n", "ok"} << both << ok << false;
  // The button stays disabled after "old", and Sent() is expected to be true although no report
  // was posted: trying again with the same version is not offered.
  QTest::newRow("old version: report not sent") << QByteArrayList{"old"} << first << old << false;
  QTest::newRow("second post refused") << QByteArrayList{"ok", "<refuse>"} << both << failed << true;
  QTest::newRow("second post answered otherwise") << QByteArrayList{"ok", "error"} << both << failed << true;
  QTest::newRow("first post refused") << QByteArrayList{"<refuse>"} << first << failed << true;
  QTest::newRow("no answer in time") << QByteArrayList{"<silent>"} << first << failed << true;
}

void ErrorReportTest::sendFollowsServerReplies() {
  QFETCH(QByteArrayList, replies);
  QFETCH(QStringList, paths);
  QFETCH(QString, shown);
  QFETCH(bool, sendEnabled);
  TReportServer server;
  server.Replies = replies;
  TformReportReport report;
  report.ServerUrl = server.Url();
  // Short, so that the "<silent>" row ends by the client's own time limit, well within the 10
  // seconds waited below.
  report.TransferTimeoutMs = 500;
  report.richEditReport->setPlainText("Ein Fehler ist aufgetreten\n\nline");
  bool finished = false;
  report.OnSendFinished = [&finished] { finished = true; };
  report.buttonSend->click();
  // The click returns before any answer: the server lives in this same thread and can reply only
  // when the event loop runs. Until then the button is disabled against a second send.
  QVERIFY(!report.buttonSend->isEnabled());
  // Runs the event loop while it waits, which lets both client and server proceed.
  QTRY_VERIFY_WITH_TIMEOUT(finished, 10000);
  QCOMPARE(PostedPaths(server.Posts), paths);
  QCOMPARE(server.Posts[0].Data, ProgramVersion());
  QCOMPARE(server.Posts[0].ContentType, QString("application/x-www-form-urlencoded"));
  QCOMPARE(FFixture.Requests.size(), 1);
  QCOMPARE(FFixture.Requests[0].Kind, TModalRequest::MessageBox);
  QCOMPARE(FFixture.Requests[0].Text, shown);
  QCOMPARE(FFixture.Requests[0].Caption, QString("Information"));
  QCOMPARE(report.buttonSend->isEnabled(), sendEnabled);
  QCOMPARE(report.Sent(), !sendEnabled);
}

void ErrorReportTest::sendWithoutNetworkLibrarySaysWhy() {
  TReportServer server;
  TformReportReport report;
  report.ServerUrl = server.Url();
  bool finished = false;
  report.OnSendFinished = [&finished] { finished = true; };
  SetNetLibraryFolder(QDir::temp().filePath("no-such-folder-of-libraries"));
  report.buttonSend->click();
  // Set back before the first check, since a failing check returns at once and would leave the
  // wrong folder to later tests. It also means that the load has to fail within the click itself.
  SetNetLibraryFolder(QString());
  QTRY_VERIFY_WITH_TIMEOUT(finished, 10000);
  QVERIFY(server.Posts.isEmpty());
  QCOMPARE(FFixture.Requests.size(), 1);
  const QString shown = FFixture.Requests[0].Text;
  QVERIFY2(shown.startsWith("Beim Senden des Fehler-Reports ist ein Fehler aufgetreten.\r\n\r\n"
                            "Die Netzwerk-Komponente konnte nicht geladen werden: "),
           qPrintable(shown));
  // Nothing was sent, so the user may try again.
  QVERIFY(report.buttonSend->isEnabled());
}

void ErrorReportTest::sentReportIsEncodedWithMarker() {
  TReportServer server;
  TformReportReport report;
  report.ServerUrl = server.Url();
  // Chosen for the characters that encoding changes: blank, '&', line break and '+'.
  report.richEditReport->setPlainText("a & b\nc+d");
  report.richEditOwnReport->setPlainText(QString::fromUtf8("Grüße"));
  bool finished = false;
  report.OnSendFinished = [&finished] { finished = true; };
  report.DoSend();
  QTRY_VERIFY_WITH_TIMEOUT(finished, 10000);
  // No replies are scripted, so both posts are answered "ok".
  QCOMPARE(server.Posts.size(), 2);
  const QString data = server.Posts[1].Data;
  // The server has already removed the form encoding, and the text is still encoded: the report is
  // encoded once by itself and again as a form field. The marker follows the encoded text.
  QCOMPARE(data, UrlEncode(report.BuildReportText()) + "$line_break$");
  QVERIFY(data.startsWith("a+%26+b%0D%0Ac%2Bd%0D%0A"));
  QVERIFY(data.endsWith("$line_break$"));
}

void ErrorReportTest::untouchedCommentSendsNoComment() {
  TformReportReport report;
  report.richEditReport->setPlainText("msg\n\ncrash");
  const QString version = ProgramVersion();
  // Without a comment three line breaks stand between "report:" and "version:". A comment adds its
  // text and one more break, as the second comparison shows. Each '\n' of the editor becomes
  // "\r\n".
  QCOMPARE(report.BuildReportText(), "msg\r\n\r\ncrash\r\n\r\n\r\nreport:\r\n\r\n\r\nversion:\r\n" + version);
  // The hint is a placeholder, which is not part of the editor's plain text and so cannot slip
  // into the report.
  QVERIFY(!report.richEditOwnReport->placeholderText().isEmpty());
  report.richEditOwnReport->setPlainText("while saving");
  QCOMPARE(report.BuildReportText(),
           "msg\r\n\r\ncrash\r\n\r\n\r\nreport:\r\nwhile saving\r\n\r\n\r\nversion:\r\n" + version);
}

void ErrorReportTest::saveWritesReportAndReportsFailure() {
  TformReportReport report;
  report.richEditReport->setPlainText("crash");
  const QString good = FFixture.FilePath("report.txt");
  FFixture.Replies << TModalReply{1, {good}};
  report.buttonSave->click();
  // Compared as bytes, so a changed line ending or encoding in the file would show.
  QCOMPARE(ReadBytes(good), report.BuildReportText().toUtf8());
  QCOMPARE(FFixture.Requests.size(), 1);
  QCOMPARE(FFixture.Requests[0].Filter, QString("Text|*.txt|Alle Dateien|*"));

  // A folder where the file would go: the write fails and says so.
  const QString blocked = FFixture.FilePath("blocked");
  QVERIFY(QDir().mkpath(blocked));
  FFixture.Replies << TModalReply{1, {blocked}};
  report.buttonSave->click();
  // One request from the first save, then the file dialog and the error message of the second: 1 +
  // 2 = 3, with the message at index 2.
  QCOMPARE(FFixture.Requests.size(), 3);
  QCOMPARE(FFixture.Requests[2].Kind, TModalRequest::MessageBox);
  QVERIFY(FFixture.Requests[2].Text.contains(blocked));
}

// The abort would end the test program too, so the program starts itself as a child process; the
// environment variable makes main() take the throwing branch there.
void ErrorReportTest::uncaughtOffTheGuiThreadGoesToStderrAndAborts() {
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("HV_THROW_IN_THREAD", "1");
  process.setProcessEnvironment(environment);
  process.start(QCoreApplication::applicationFilePath(), {});
  QVERIFY(process.waitForFinished(30000));
  // CrashExit tells an abort from the ordinary return of main().
  QCOMPARE(process.exitStatus(), QProcess::CrashExit);
  const QString error = QString::fromUtf8(process.readAllStandardError());
  QVERIFY2(error.contains("std::runtime_error") && error.contains("thread boom"), qPrintable(error));
  QVERIFY(error.contains("thread            : other"));
}

int main(int argc, char **argv) {
  THvApplication app(argc, argv);
  if (qEnvironmentVariableIsSet("HV_THROW_IN_THREAD")) {
    InstallTerminateHandler();
    // An exception that leaves a thread's function calls std::terminate, so the handler has to be
    // installed first. join() does not come back then; the return after it is reached only if the
    // program was not ended, and the parent would see a normal exit.
    std::thread([] { throw std::runtime_error("thread boom"); }).join();
    return 0;
  }
  ErrorReportTest test;
  QTEST_SET_MAIN_SOURCE_PATH
  return QTest::qExec(&test, argc, argv);
}

#include "ErrorReport_test.moc"
