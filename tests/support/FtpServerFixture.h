// A real FTP server (pyftpdlib) on 127.0.0.1 for the tests, with its own temporary root.
#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// Starts the server on a free port; the destructor stops it and removes the root.
class TFtpServerFixture {
public:
  // `idleTimeout`: seconds the server keeps an idle session (it then sends 421).
  // `passiveAddress`: the address PASV replies announce (empty: the real one).
  // `noEnter`: a folder below the root (it need not exist yet) that the server refuses to enter.
  // `throttle`: bytes per second of every transfer (0: no limit).
  // `craftedNames`: listings add ".", "..", a link and names with "/" in them.
  explicit TFtpServerFixture(double idleTimeout = 300, const QString &passiveAddress = QString(),
                             const QString &noEnter = QString(), int throttle = 0, bool craftedNames = false);
  ~TFtpServerFixture();
  // Kills the server at once: its sessions close without a word.
  void Stop();

  bool IsRunning() const { return FPort > 0; }
  QString Error() const { return FError; }
  int Port() const { return FPort; }
  QString Host() const { return QStringLiteral("127.0.0.1"); }
  QString User() const { return QStringLiteral("tester"); }
  QString Password() const { return QStringLiteral("geheim"); }
  // The server's root folder on disk, without a trailing "/".
  QString Root() const { return FRoot.path(); }
  QString RootPath(const QString &relative) const { return FRoot.filePath(relative); }

private:
  QTemporaryDir FRoot;
  QProcess FProcess;
  int FPort = 0;
  QString FError;
};
