// A real FTP server (pyftpdlib) on 127.0.0.1 for the tests, with its own temporary root.
#include "support/FtpServerFixture.h"

#include "support/ServerProcess.h"

// Turns the constructor's options into command-line arguments for the server script and starts it
// on the temporary root. Options left at their defaults add no argument. A failure leaves its
// reason in FError, and a port of 0 means not running.
TFtpServerFixture::TFtpServerFixture(double idleTimeout, const QString &passiveAddress, const QString &noEnter,
                                     int throttle, bool craftedNames) {
  if (!FRoot.isValid()) {
    FError = QStringLiteral("no temporary folder");
    return;
  }
  QStringList arguments{QStringLiteral(HV_FTP_SERVER_SCRIPT), QStringLiteral("--root"),
                        FRoot.path(), QStringLiteral("--timeout"), QString::number(idleTimeout)};
  if (!passiveAddress.isEmpty())
    arguments << QStringLiteral("--passive-address") << passiveAddress;
  // The script gets the full path below the root, not the relative name.
  if (!noEnter.isEmpty())
    arguments << QStringLiteral("--no-enter") << FRoot.filePath(noEnter);
  if (throttle > 0)
    arguments << QStringLiteral("--throttle") << QString::number(throttle);
  if (craftedNames)
    arguments << QStringLiteral("--crafted-names");
  FPort = StartServerProcess(FProcess, arguments, FError);
}

TFtpServerFixture::~TFtpServerFixture() { Stop(); }

void TFtpServerFixture::Stop() { StopServerProcess(FProcess); }
