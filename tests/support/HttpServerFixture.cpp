// A real HTTP server (Python's http.server) on 127.0.0.1 for the tests.
#include "support/HttpServerFixture.h"

#include "support/ServerProcess.h"

// Chooses the folder to serve, starts the server script on it and builds the base address from the
// port it reports. FOwnRoot must stay declared before FRootPath, which takes its path.
THttpServerFixture::THttpServerFixture(const QString &root) : FRootPath(root.isEmpty() ? FOwnRoot.path() : root) {
  if (root.isEmpty() && !FOwnRoot.isValid()) {
    FError = QStringLiteral("no temporary folder");
    return;
  }
  FPort = StartServerProcess(FProcess, {QStringLiteral(HV_HTTP_SERVER_SCRIPT), QStringLiteral("--root"), FRootPath},
                             FError);
}

THttpServerFixture::~THttpServerFixture() { Stop(); }

QString THttpServerFixture::BaseUrl() const { return QStringLiteral("http://127.0.0.1:%1/").arg(FPort); }

void THttpServerFixture::Stop() {
  StopServerProcess(FProcess);
  // Makes IsRunning() false after a stop.
  FPort = 0;
}
