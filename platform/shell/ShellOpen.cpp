// The one way the program hands an address or a file to the desktop's default program.
#include "platform/shell/ShellOpen.h"

#include <QDesktopServices>

namespace {
std::function<bool(const QUrl &)> &Opener() {
  static std::function<bool(const QUrl &)> opener;
  return opener;
}
}  // namespace

bool ShellOpen(const QUrl &url) {
  if (Opener())
    return Opener()(url);
  return QDesktopServices::openUrl(url);
}

void SetShellOpener(std::function<bool(const QUrl &)> opener) { Opener() = std::move(opener); }

bool IsExternalLink(const QUrl &url) {
  const QString scheme = url.scheme().toLower();
  return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
                           scheme == QLatin1String("mailto"));
}

bool OpenExternalLink(const QUrl &url) { return IsExternalLink(url) && ShellOpen(url); }
