// The program's entry point.
#include "app/uProgram.h"
#include "services/uSettingsIni.h"
#include "settings/uHelp.h"
#include "webtools/uBrowserPreview.h"

int main(int argc, char **argv) {
  // The help sites window embeds the browser engine, which only the program links.
  InstallHelpSitesWindow();
  SetBrowserPreviewMaker([](TMemIniFile &settings, const TBrowserPreviewHost &host) -> TBrowserPreviewWindow * {
    return new TformBrowserPreview(settings, host);
  });
  return ProgramMainBlock(argc, argv);
}
