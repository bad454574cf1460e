// Starting a test server script that prints "PORT <n>" once it listens, and stopping it.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// Runs Debian's python3 with the arguments and waits (at most 10 s) for the
// port line; the port, or 0 with `error` set.
int StartServerProcess(QProcess &process, const QStringList &arguments, QString &error);
void StopServerProcess(QProcess &process);
