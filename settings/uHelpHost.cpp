// What the help sites window asks of the main window, and the hook through which the main window opens it.
#include "settings/uHelpHost.h"

namespace {
THelpSitesOpener &Opener() {
  static THelpSitesOpener opener;
  return opener;
}
}  // namespace

void SetHelpSitesOpener(THelpSitesOpener opener) { Opener() = std::move(opener); }

bool HelpSitesAvailable() { return bool(Opener()); }

void OpenHelpSites(const QString &address, const THelpHost &host) {
  if (Opener())
    Opener()(address, host);
}
