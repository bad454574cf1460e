// Which local files a page in the browser preview may load: only those under its own folder and the open project's.
#include "webtools/uPreviewFileGuard.h"

#include "webtools/uBrowserPreviewCommand.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

// Decides whether a local file may load in the preview. An opened page fixes the folder that later
// local requests are measured against, so the interceptor depends on seeing that page's request
// first. Paths and folders are both resolved through their links before they are compared, with
// missing tail parts put back onto the deepest existing ancestor.
QString RealLocalPath(const QString &path) {
  QString head = QDir::cleanPath(QDir::fromNativeSeparators(path));
  QString tail;
  while (!head.isEmpty()) {
    const QString real = QFileInfo(head).canonicalFilePath();
    if (!real.isEmpty())
      return QDir::cleanPath(real + tail);
    const qsizetype slash = head.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
      break;
    tail.prepend(head.mid(slash));
    // The root keeps its slash, since an empty head would end the loop before the root itself is
    // tried.
    head.truncate(slash == 0 ? 1 : slash);
  }
  return QDir::cleanPath(QDir::fromNativeSeparators(path));
}

bool LocalFileInsideFolders(const QString &path, const QStringList &folders) {
  const QString real = RealLocalPath(path);
  for (const QString &folder : folders)
    if (!folder.trimmed().isEmpty() && PathInsideFolder(real, RealLocalPath(folder)))
      return true;
  return false;
}

TPreviewFileGuard::TPreviewFileGuard(std::function<QString()> projectFolder, QObject *parent)
    : QWebEngineUrlRequestInterceptor(parent), FProjectFolder(std::move(projectFolder)) {}

void TPreviewFileGuard::interceptRequest(QWebEngineUrlRequestInfo &info) {
  const QUrl url = info.requestUrl();
  const QWebEngineUrlRequestInfo::NavigationType how = info.navigationType();
  // A clicked link or a script's navigation is not counted as opened, so a page cannot move its
  // own folder.
  const bool opened = info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame &&
                      (how == QWebEngineUrlRequestInfo::NavigationTypeTyped ||
                       how == QWebEngineUrlRequestInfo::NavigationTypeBackForward ||
                       how == QWebEngineUrlRequestInfo::NavigationTypeReload);
  if (opened) {
    // A web page has no local folder of its own.
    const QString real = url.isLocalFile() ? RealLocalPath(url.toLocalFile()) : QString();
    // For /site/a.html the folder is /site, a directory stands for itself, and a web page leaves
    // it empty, which the folder check skips.
    FPageFolder = real.isEmpty() || QFileInfo(real).isDir() ? real : QFileInfo(real).absolutePath();
    return;
  }
  if (!url.isLocalFile())
    return;
  QStringList folders{FPageFolder};
  if (FProjectFolder)
    folders << FProjectFolder();
  info.block(!LocalFileInsideFolders(url.toLocalFile(), folders));
}
