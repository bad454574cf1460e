// A private MariaDB server on 127.0.0.1 for the MySQL tests, in its own data folder.
#pragma once

#include <QString>
#include <QTemporaryDir>

// The server of a ctest run when HV_MARIADB_DIR names the folder its setup
// step started it in; else one of its own in a temporary folder, created with
// mariadb-install-db, started on a free port and a socket in that folder,
// with the test account added, and stopped by the destructor.
class TMariadbServerFixture {
public:
  TMariadbServerFixture();
  ~TMariadbServerFixture();

  bool IsRunning() const { return FPort > 0; }
  QString Error() const { return FError; }
  QString Host() const { return QStringLiteral("127.0.0.1"); }
  int Port() const { return FPort; }
  QString Socket() const { return SocketIn(FFolder); }
  static QString User() { return QStringLiteral("tester"); }
  static QString Password() { return QStringLiteral("geheim"); }
  // Runs SQL as root through the server's socket with the mariadb client;
  // false with Error() set when the client fails.
  bool Execute(const QString &sql);
  // The tab-separated rows the client prints for a query run as root (no header).
  QString Query(const QString &sql);

  // Starts a server in `folder` (emptied first) and leaves it running: its
  // port, or 0 with `error` set.
  static int StartServer(const QString &folder, QString &error);
  // Stops the server started in `folder` and removes the folder.
  static void StopServer(const QString &folder);

private:
  static QString SocketIn(const QString &folder) { return folder + QStringLiteral("/mysqld.sock"); }
  static bool RunClient(const QString &socket, const QString &sql, QString *output, QString &error);

  QTemporaryDir FTemp;
  QString FFolder;
  bool FOwned = false;
  int FPort = 0;
  QString FError;
};
