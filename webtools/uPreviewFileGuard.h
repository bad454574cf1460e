// Which local files a page in the browser preview may load: only those under its own folder and the open project's.
#pragma once

#include <QString>
#include <QStringList>
#include <QWebEngineUrlRequestInterceptor>
#include <functional>

// The path with its links resolved as far as it exists (the rest cleaned and kept), so a link
// inside a folder that points out of it counts as where it points.
QString RealLocalPath(const QString &path);
// True when `path` lies inside one of `folders`, both taken as their real paths.
bool LocalFileInsideFolders(const QString &path, const QStringList &folders);

// Installed on the preview's own profile. The page the program or the user opens (typed, back,
// forward, reload) sets the page's folder; every other local request, from the page's scripts,
// links, frames and resources alike, must lie under that folder or the project's, or it is
// blocked. Web addresses pass untouched.
class TPreviewFileGuard : public QWebEngineUrlRequestInterceptor {
public:
  // `projectFolder` gives the open project's folder, empty without one; it may be empty itself.
  explicit TPreviewFileGuard(std::function<QString()> projectFolder, QObject *parent = nullptr);

  void interceptRequest(QWebEngineUrlRequestInfo &info) override;
  QString PageFolder() const { return FPageFolder; }

private:
  std::function<QString()> FProjectFolder;
  // Set and read on the GUI thread: a profile's interceptor is asked there.
  QString FPageFolder;
};
