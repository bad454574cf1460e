// The ctest setup and cleanup steps of the shared MariaDB server: "start <folder>" and "stop <folder>".
#include "support/MariadbServerFixture.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  const QStringList arguments = app.arguments();
  if (arguments.size() != 3 || (arguments[1] != "start" && arguments[1] != "stop")) {
    QTextStream(stderr) << "usage: hv_mariadb_server start|stop <folder>\n";
    return 2;
  }
  if (arguments[1] == "stop") {
    TMariadbServerFixture::StopServer(arguments[2]);
    return 0;
  }
  QString error;
  const int port = TMariadbServerFixture::StartServer(arguments[2], error);
  if (port == 0) {
    QTextStream(stderr) << error << "\n";
    return 1;
  }
  QTextStream(stdout) << "PORT " << port << "\n";
  return 0;
}
