// A private MariaDB server on 127.0.0.1 for the MySQL tests, in its own temporary data folder.
#include "support/MariadbServerFixture.h"

#include "support/ServerProcess.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>

namespace {
// The kernel picks a port nobody listens on; it is free again once the probe closes.
int FreeLoopbackPort() {
  QTcpServer probe;
  if (!probe.listen(QHostAddress::LocalHost, 0))
    return 0;
  return probe.serverPort();
}
}  // namespace

TMariadbServerFixture::TMariadbServerFixture() {
  if (!FDir.isValid()) {
    FError = QStringLiteral("no temporary folder");
    return;
  }
  const QString data = FDir.filePath(QStringLiteral("data"));
  QProcess install;
  install.start(QStringLiteral("mariadb-install-db"),
                {QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + data, QStringLiteral("--user=root"),
                 QStringLiteral("--auth-root-authentication-method=normal"), QStringLiteral("--skip-test-db")});
  if (!install.waitForFinished(120000) || install.exitStatus() != QProcess::NormalExit || install.exitCode() != 0) {
    FError = QStringLiteral("mariadb-install-db failed: ") + QString::fromLocal8Bit(install.readAllStandardError());
    return;
  }
  const int port = FreeLoopbackPort();
  FServer.setProcessChannelMode(QProcess::MergedChannels);
  FServer.setStandardOutputFile(FDir.filePath(QStringLiteral("server.log")));
  FServer.start(QStringLiteral("mariadbd"),
                {QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + data, QStringLiteral("--user=root"),
                 QStringLiteral("--bind-address=127.0.0.1"), QStringLiteral("--port=") + QString::number(port),
                 QStringLiteral("--socket=") + Socket(),
                 QStringLiteral("--pid-file=") + FDir.filePath(QStringLiteral("mysqld.pid")),
                 QStringLiteral("--skip-name-resolve"), QStringLiteral("--skip-log-bin"),
                 QStringLiteral("--innodb-buffer-pool-size=16M"), QStringLiteral("--character-set-server=utf8mb4")});
  if (!FServer.waitForStarted(10000)) {
    FError = FServer.errorString();
    return;
  }
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < 60000 && FServer.state() == QProcess::Running) {
    QTcpSocket probe;
    probe.connectToHost(QHostAddress::LocalHost, quint16(port));
    if (QFileInfo::exists(Socket()) && probe.waitForConnected(200)) {
      FPort = port;
      break;
    }
    FServer.waitForFinished(200);
  }
  if (FPort == 0) {
    FError = QStringLiteral("mariadbd did not start; see ") + FDir.filePath(QStringLiteral("server.log"));
    FDir.setAutoRemove(false);
    return;
  }
  const QString account = QStringLiteral("'%1'@'%2' IDENTIFIED BY '%3'");
  if (!Execute(QStringLiteral("CREATE USER %1; CREATE USER %2; GRANT ALL ON *.* TO '%3'@'127.0.0.1';"
                              " GRANT ALL ON *.* TO '%3'@'localhost';")
                   .arg(account.arg(User(), QStringLiteral("127.0.0.1"), Password()),
                        account.arg(User(), QStringLiteral("localhost"), Password()), User())))
    FPort = 0;
}

// The server writes its tables back before it ends: that takes longer than a script server.
TMariadbServerFixture::~TMariadbServerFixture() { StopServerProcess(FServer, 15000); }

bool TMariadbServerFixture::Execute(const QString &sql) { return RunClient(sql, nullptr); }

QString TMariadbServerFixture::Query(const QString &sql) {
  QString output;
  RunClient(sql, &output);
  return output;
}

bool TMariadbServerFixture::RunClient(const QString &sql, QString *output) {
  QProcess client;
  client.start(QStringLiteral("mariadb"),
               {QStringLiteral("--no-defaults"), QStringLiteral("--socket=") + Socket(), QStringLiteral("--user=root"),
                QStringLiteral("--batch"), QStringLiteral("--skip-column-names"),
                QStringLiteral("--default-character-set=utf8mb4")});
  client.write(sql.toUtf8());
  client.closeWriteChannel();
  if (!client.waitForFinished(30000) || client.exitStatus() != QProcess::NormalExit || client.exitCode() != 0) {
    FError = QStringLiteral("mariadb client failed: ") + QString::fromUtf8(client.readAllStandardError());
    return false;
  }
  if (output)
    *output = QString::fromUtf8(client.readAllStandardOutput());
  return true;
}
