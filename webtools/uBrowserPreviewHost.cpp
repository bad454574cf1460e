// What the browser preview window asks of the main window, and the hook through which the preview command reaches it.
#include "webtools/uBrowserPreviewHost.h"

TBrowserPreviewWindow *formBrowserPreview = nullptr;

namespace {
TBrowserPreviewMaker &Maker() {
  static TBrowserPreviewMaker maker;
  return maker;
}
}  // namespace

void SetBrowserPreviewMaker(TBrowserPreviewMaker maker) { Maker() = std::move(maker); }

bool BrowserPreviewAvailable() { return bool(Maker()); }

TBrowserPreviewWindow *MakeBrowserPreview(TMemIniFile &settings, const TBrowserPreviewHost &host) {
  // A copy: the maker may install another one while it runs.
  if (const TBrowserPreviewMaker maker = Maker(); !formBrowserPreview && maker)
    maker(settings, host);
  return formBrowserPreview;
}
