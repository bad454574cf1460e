// A real HTTP server (Python's http.server) on 127.0.0.1 for the tests.
#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// Serves the files of a folder (its own temporary one unless given) on a free
// port; paths starting with "/echo" answer with a plain-text page naming the
// request's method, path with query, content type and body; a missing file
// gives 404. The destructor stops the server.
class THttpServerFixture {
public:
  explicit THttpServerFixture(const QString &root = QString());
  ~THttpServerFixture();
  void Stop();

  bool IsRunning() const { return FPort > 0; }
  QString Error() const { return FError; }
  int Port() const { return FPort; }
  // "http://127.0.0.1:<port>/"
  QString BaseUrl() const;
  // The folder served, without a trailing "/".
  QString Root() const { return FRootPath; }
  QString RootPath(const QString &relative) const { return FRootPath + QLatin1Char('/') + relative; }

private:
  QTemporaryDir FOwnRoot;
  QString FRootPath;
  QProcess FProcess;
  int FPort = 0;
  QString FError;
};
