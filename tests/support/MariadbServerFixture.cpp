// A private MariaDB server on 127.0.0.1 for the MySQL tests, in its own data folder.
#include "support/MariadbServerFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <csignal>
#include <sys/types.h>

namespace {

// The kernel picks a port nobody listens on; it is free again once the probe closes.
int FreeLoopbackPort() {
  // Port 0 asks the kernel for a free one. The probe stops listening when it goes out of scope,
  // and 0 is returned if it could not listen.
  QTcpServer probe;
  if (!probe.listen(QHostAddress::LocalHost, 0))
    return 0;
  return probe.serverPort();
}

// Signal 0 delivers nothing and just tests whether the process can be signalled. The check for a
// positive pid matters, because kill() takes 0 and negative numbers as process groups.
bool Alive(qint64 pid) { return pid > 0 && ::kill(pid_t(pid), 0) == 0; }

// A missing file reads as empty text, which the callers' number conversions turn into 0.
QString ReadText(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
}

void WriteText(const QString &path, const QString &text) {
  QFile file(path);
  if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    file.write(text.toUtf8());
}

}  // namespace

TMariadbServerFixture::TMariadbServerFixture() {
  const QString shared = qEnvironmentVariable("HV_MARIADB_DIR");
  // StartServer() writes the port file last, so its presence means the shared server was ready
  // with its account. FOwned stays false on this path, and the destructor leaves that server
  // running.
  if (!shared.isEmpty() && QFileInfo::exists(shared + QStringLiteral("/port"))) {
    FFolder = shared;
    FPort = ReadText(shared + QStringLiteral("/port")).toInt();
    return;
  }
  if (!FTemp.isValid()) {
    FError = QStringLiteral("no temporary folder");
    return;
  }
  FFolder = FTemp.path();
  FOwned = true;
  FPort = StartServer(FFolder, FError);
}

TMariadbServerFixture::~TMariadbServerFixture() {
  if (FOwned)
    StopServer(FFolder);
}

int TMariadbServerFixture::StartServer(const QString &folder, QString &error) {
  // A server a broken run left behind goes first, with its folder.
  StopServer(folder);
  // StopServer() has just removed the folder, so it is made anew.
  QDir().mkpath(folder);
  const QString data = folder + QStringLiteral("/data");
  QProcess install;
  install.start(QStringLiteral("mariadb-install-db"),
                {QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + data, QStringLiteral("--user=root"),
                 QStringLiteral("--auth-root-authentication-method=normal"), QStringLiteral("--skip-test-db")});
  // A missing program ends here too, since waitForFinished() returns false when the process never
  // started.
  if (!install.waitForFinished(120000) || install.exitStatus() != QProcess::NormalExit || install.exitCode() != 0) {
    error = QStringLiteral("mariadb-install-db failed: ") + QString::fromLocal8Bit(install.readAllStandardError());
    return 0;
  }
  const int port = FreeLoopbackPort();
  // Detached, so a ctest setup step can end while its server serves the tests after it.
  QProcess server;
  server.setProgram(QStringLiteral("mariadbd"));
  server.setArguments({QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + data,
                       QStringLiteral("--user=root"), QStringLiteral("--bind-address=127.0.0.1"),
                       QStringLiteral("--port=") + QString::number(port), QStringLiteral("--socket=") + SocketIn(folder),
                       QStringLiteral("--pid-file=") + folder + QStringLiteral("/mysqld.pid"),
                       QStringLiteral("--skip-name-resolve"), QStringLiteral("--skip-log-bin"),
                       QStringLiteral("--innodb-buffer-pool-size=16M"),
                       QStringLiteral("--character-set-server=utf8mb4")});
  const QString log = folder + QStringLiteral("/server.log");
  server.setStandardOutputFile(log);
  server.setStandardErrorFile(log, QIODevice::Append);
  qint64 pid = 0;
  if (!server.startDetached(&pid)) {
    error = QStringLiteral("mariadbd did not start");
    return 0;
  }
  // Written before the wait, because StopServer() finds the process through this file when the
  // start fails.
  WriteText(folder + QStringLiteral("/server.pid"), QString::number(pid));
  QElapsedTimer timer;
  timer.start();
  bool listening = false;
  // Ends when the server answers, after 60 seconds, or as soon as the process dies, so a bad start
  // does not cost the full minute.
  while (!listening && timer.elapsed() < 60000 && Alive(pid)) {
    QTcpSocket probe;
    probe.connectToHost(QHostAddress::LocalHost, quint16(port));
    // Both ways in must be open: the client below uses the socket file, the tests use the TCP
    // port.
    listening = QFileInfo::exists(SocketIn(folder)) && probe.waitForConnected(200);
    if (!listening)
      QThread::msleep(100);
  }
  if (!listening) {
    // The log has to be read before StopServer() deletes it with the folder.
    error = QStringLiteral("mariadbd did not start: ") + ReadText(log).right(2000);
    StopServer(folder);
    return 0;
  }
  const QString account = QStringLiteral("'%1'@'%2' IDENTIFIED BY '%3'");
  if (!RunClient(SocketIn(folder),
                 QStringLiteral("CREATE USER %1; CREATE USER %2; GRANT ALL ON *.* TO '%3'@'127.0.0.1';"
                                " GRANT ALL ON *.* TO '%3'@'localhost';")
                     .arg(account.arg(User(), QStringLiteral("127.0.0.1"), Password()),
                          account.arg(User(), QStringLiteral("localhost"), Password()), User()),
                 nullptr, error)) {
    StopServer(folder);
    return 0;
  }
  WriteText(folder + QStringLiteral("/port"), QString::number(port));
  return port;
}

void TMariadbServerFixture::StopServer(const QString &folder) {
  const qint64 pid = ReadText(folder + QStringLiteral("/server.pid")).toLongLong();
  // Without a pid file the pid is 0, no signal is sent and just the folder is removed.
  if (Alive(pid)) {
    // The server writes its tables back before it ends.
    ::kill(pid_t(pid), SIGTERM);
    QElapsedTimer timer;
    timer.start();
    // Waits up to 15 seconds for an orderly end; a server still alive then is killed, so that its
    // folder can go.
    while (Alive(pid) && timer.elapsed() < 15000)
      QThread::msleep(50);
    if (Alive(pid))
      ::kill(pid_t(pid), SIGKILL);
  }
  QDir(folder).removeRecursively();
}

bool TMariadbServerFixture::Execute(const QString &sql) { return RunClient(Socket(), sql, nullptr, FError); }

// A failed query gives an empty text, like one without rows; Error() tells them apart if it was
// empty before.
QString TMariadbServerFixture::Query(const QString &sql) {
  QString output;
  RunClient(Socket(), sql, &output, FError);
  return output;
}

bool TMariadbServerFixture::RunClient(const QString &socket, const QString &sql, QString *output, QString &error) {
  QProcess client;
  client.start(QStringLiteral("mariadb"),
               {QStringLiteral("--no-defaults"), QStringLiteral("--socket=") + socket, QStringLiteral("--user=root"),
                QStringLiteral("--batch"), QStringLiteral("--skip-column-names"),
                QStringLiteral("--default-character-set=utf8mb4")});
  client.write(sql.toUtf8());
  // The client reads its SQL from standard input and ends at end of file, so without closing the
  // channel it would wait until the timeout.
  client.closeWriteChannel();
  if (!client.waitForFinished(30000) || client.exitStatus() != QProcess::NormalExit || client.exitCode() != 0) {
    error = QStringLiteral("mariadb client failed: ") + QString::fromUtf8(client.readAllStandardError());
    return false;
  }
  if (output)
    *output = QString::fromUtf8(client.readAllStandardOutput());
  return true;
}
