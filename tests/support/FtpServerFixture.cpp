// A real FTP server (pyftpdlib) on 127.0.0.1 for the tests, with its own temporary root.
#include "support/FtpServerFixture.h"

#include <QElapsedTimer>

TFtpServerFixture::TFtpServerFixture(double idleTimeout, const QString &passiveAddress, const QString &noEnter) {
  if (!FRoot.isValid()) {
    FError = QStringLiteral("no temporary folder");
    return;
  }
  // Debian's python3 holds python3-pyftpdlib, whatever python3 the PATH finds first.
  FProcess.setProgram(QStringLiteral("/usr/bin/python3"));
  QStringList arguments{QStringLiteral(HV_FTP_SERVER_SCRIPT), QStringLiteral("--root"),
                        FRoot.path(), QStringLiteral("--timeout"), QString::number(idleTimeout)};
  if (!passiveAddress.isEmpty())
    arguments << QStringLiteral("--passive-address") << passiveAddress;
  if (!noEnter.isEmpty())
    arguments << QStringLiteral("--no-enter") << FRoot.filePath(noEnter);
  FProcess.setArguments(arguments);
  FProcess.setProcessChannelMode(QProcess::SeparateChannels);
  FProcess.start();
  if (!FProcess.waitForStarted(5000)) {
    FError = FProcess.errorString();
    return;
  }
  QByteArray output;
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < 10000) {
    if (FProcess.waitForReadyRead(100))
      output += FProcess.readAllStandardOutput();
    const qsizetype eol = output.indexOf('\n');
    if (eol >= 0 && output.startsWith("PORT ")) {
      FPort = output.mid(5, eol - 5).trimmed().toInt();
      return;
    }
    if (FProcess.state() == QProcess::NotRunning)
      break;
  }
  FError = QStringLiteral("server did not start: ") +
           QString::fromLocal8Bit(FProcess.readAllStandardError());
}

TFtpServerFixture::~TFtpServerFixture() { Stop(); }

void TFtpServerFixture::Stop() {
  if (FProcess.state() != QProcess::NotRunning) {
    FProcess.terminate();
    if (!FProcess.waitForFinished(3000)) {
      FProcess.kill();
      FProcess.waitForFinished(3000);
    }
  }
}
