// A real HTTP server (Python's http.server) on 127.0.0.1 for the tests.
#include "support/HttpServerFixture.h"

#include <QElapsedTimer>

THttpServerFixture::THttpServerFixture(const QString &root) : FRootPath(root.isEmpty() ? FOwnRoot.path() : root) {
  if (root.isEmpty() && !FOwnRoot.isValid()) {
    FError = QStringLiteral("no temporary folder");
    return;
  }
  FProcess.setProgram(QStringLiteral("/usr/bin/python3"));
  FProcess.setArguments({QStringLiteral(HV_HTTP_SERVER_SCRIPT), QStringLiteral("--root"), FRootPath});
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
  FError = QStringLiteral("server did not start: ") + QString::fromLocal8Bit(FProcess.readAllStandardError());
}

THttpServerFixture::~THttpServerFixture() { Stop(); }

QString THttpServerFixture::BaseUrl() const { return QStringLiteral("http://127.0.0.1:%1/").arg(FPort); }

void THttpServerFixture::Stop() {
  if (FProcess.state() != QProcess::NotRunning) {
    FProcess.terminate();
    if (!FProcess.waitForFinished(3000)) {
      FProcess.kill();
      FProcess.waitForFinished(3000);
    }
  }
  FPort = 0;
}
