// The browser library's entry: the program calls it once it has loaded the library.
#include "app/uWebLibrary.h"
#include "settings/uHelp.h"
#include "webtools/uBrowserPreview.h"

extern "C" Q_DECL_EXPORT void hvInstallWebWindows() {
  InstallHelpSitesWindow();
  SetBrowserPreviewMaker([](TMemIniFile &settings, const TBrowserPreviewHost &host) -> TBrowserPreviewWindow * {
    return new TformBrowserPreview(settings, host);
  });
}
