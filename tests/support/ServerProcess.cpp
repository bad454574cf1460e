// Starting a test server script that prints "PORT <n>" once it listens, and stopping it.
#include "support/ServerProcess.h"

#include <QElapsedTimer>

int StartServerProcess(QProcess &process, const QStringList &arguments, QString &error) {
  // Debian's python3 holds the server modules, whatever python3 the PATH finds first.
  process.setProgram(QStringLiteral("/usr/bin/python3"));
  process.setArguments(arguments);
  process.setProcessChannelMode(QProcess::SeparateChannels);
  process.start();
  if (!process.waitForStarted(5000)) {
    error = process.errorString();
    return 0;
  }
  QByteArray output;
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < 10000) {
    if (process.waitForReadyRead(100))
      output += process.readAllStandardOutput();
    const qsizetype eol = output.indexOf('\n');
    if (eol >= 0 && output.startsWith("PORT "))
      return output.mid(5, eol - 5).trimmed().toInt();
    if (process.state() == QProcess::NotRunning)
      break;
  }
  error = QStringLiteral("server did not start: ") + QString::fromLocal8Bit(process.readAllStandardError());
  return 0;
}

void StopServerProcess(QProcess &process) {
  if (process.state() == QProcess::NotRunning)
    return;
  process.terminate();
  if (!process.waitForFinished(3000)) {
    process.kill();
    process.waitForFinished(3000);
  }
}
