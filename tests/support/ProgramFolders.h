// The data and runtime folders of their own that a test gives the program it starts.
#pragma once

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QString>

// Makes `xdg-data` and `run` below `folder` and returns the environment that
// points a started program there, on the offscreen screen. The runtime folder,
// where the single-instance guard finds the running instances, is for the owner
// alone: any other Qt takes for unsafe and replaces by the one folder all
// processes of the user share, where the programs of parallel tests would hand
// their files to each other.
inline QProcessEnvironment OwnProgramFolders(const QString &folder) {
  const QDir dir(folder);
  dir.mkpath(QStringLiteral("xdg-data"));
  dir.mkpath(QStringLiteral("run"));
  QFile::setPermissions(dir.filePath(QStringLiteral("run")),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("xdg-data")));
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("run")));
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  return env;
}
