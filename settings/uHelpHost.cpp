// What the help sites window asks of the main window, and the hook through which the main window opens it.
#include "settings/uHelpHost.h"

namespace {
THelpSitesOpener &Opener() {
  static THelpSitesOpener opener;
  return opener;
}
std::function<void()> &Closer() {
  static std::function<void()> closer;
  return closer;
}
}  // namespace

void SetHelpSitesOpener(THelpSitesOpener opener) { Opener() = std::move(opener); }

bool HelpSitesAvailable() { return bool(Opener()); }

void OpenHelpSites(const QString &address, const THelpHost &host) {
  // A copy: the opener may install another one while it runs.
  if (const THelpSitesOpener opener = Opener())
    opener(address, host);
}

void SetHelpSitesCloser(std::function<void()> closer) { Closer() = std::move(closer); }

void CloseHelpSites() {
  if (Closer())
    Closer()();
}
