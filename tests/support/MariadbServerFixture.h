// A private MariaDB server on 127.0.0.1 for the MySQL tests, in its own temporary data folder.
#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// Creates a data folder with mariadb-install-db, starts mariadbd on a free
// port and a socket in that folder, and adds the test account; the destructor
// stops the server and removes the folder.
class TMariadbServerFixture {
public:
  TMariadbServerFixture();
  ~TMariadbServerFixture();

  bool IsRunning() const { return FPort > 0; }
  QString Error() const { return FError; }
  QString Host() const { return QStringLiteral("127.0.0.1"); }
  int Port() const { return FPort; }
  QString Socket() const { return FDir.filePath(QStringLiteral("mysqld.sock")); }
  QString User() const { return QStringLiteral("tester"); }
  QString Password() const { return QStringLiteral("geheim"); }
  // Runs SQL as root through the server's socket with the mariadb client;
  // false with Error() set when the client fails.
  bool Execute(const QString &sql);
  // The tab-separated rows the client prints for a query run as root (no header).
  QString Query(const QString &sql);

private:
  bool RunClient(const QString &sql, QString *output);

  QTemporaryDir FDir;
  QProcess FServer;
  int FPort = 0;
  QString FError;
};
