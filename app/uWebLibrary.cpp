// The windows that embed the browser engine, loaded from their library on first use.
#include "app/uWebLibrary.h"

#include "platform/ui/MessageBox.h"
#include "services/FrameHost.h"
#include "settings/uHelpHost.h"
#include "webtools/uBrowserPreviewHost.h"

#include <QDir>
#include <QGuiApplication>
#include <QLibrary>
#include <QMainWindow>
#include <QOpenGLContext>

// Qt's hook for the OpenGL context that every later context shares with, which the browser
// engine renders through; Qt makes it at start only when told to before the application exists.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);

namespace {

struct TWebLibraryState {
  QString Folder;
  bool Loaded = false;
};

TWebLibraryState &State() {
  static TWebLibraryState state;
  return state;
}

// A text in the program's language when the owner is the main window.
QString Text(QWidget *owner, const char *key, const char *defaultText) {
  const QString fallback = QString::fromUtf8(defaultText);
  TFrameHost *frame = FrameHost();
  return frame && owner && owner == frame->FrameWindow() ? frame->GetString(QLatin1String(key), fallback) : fallback;
}

// The shared context, made as Qt makes it when told at start, but now that the engine is about
// to be loaded: made at start it would load the OpenGL driver for nothing. The engine needs the
// context object even where OpenGL cannot be had; it then draws in software.
void ProvideSharedGLContext() {
  if (QOpenGLContext::globalShareContext() || !QGuiApplication::instance())
    return;
  auto *context = new QOpenGLContext(QGuiApplication::instance());
  context->setFormat(QSurfaceFormat::defaultFormat());
  context->create();
  qt_gl_set_global_share_context(context);
}

// Loads the library and lets it install its makers; on failure tells the user why.
bool LoadWebLibrary(QWidget *owner) {
  TWebLibraryState &state = State();
  if (state.Loaded)
    return true;
  const QString folder = state.Folder.isEmpty() ? QCoreApplication::applicationDirPath() : state.Folder;
  ProvideSharedGLContext();
  QLibrary library(QDir(folder).filePath(QStringLiteral("halvetra_web")));
  // Its windows and makers live in it for the rest of the run, and hooks it leaves in the
  // lower libraries are destroyed at exit after Qt's own clean-up: it is never unloaded.
  library.setLoadHints(QLibrary::PreventUnloadHint);
  QString error;
  if (!library.load()) {
    error = library.errorString();
  } else if (auto entry = reinterpret_cast<void (*)()>(library.resolve(kWebLibraryEntry))) {
    entry();
    state.Loaded = true;
    return true;
  } else {
    error = library.errorString();
    library.unload();
  }
  ShowMessageBox(owner,
                 Text(owner, "WebLibraryMissing", "Die Browser-Komponente konnte nicht geladen werden, "
                                                  "Vorschau und Hilfe-Seiten stehen nicht zur Verfügung.") +
                     QStringLiteral("\r\n\r\n") + error,
                 Text(owner, "TitleError", "Fehler"), MB_OK | MB_ICONERROR);
  return false;
}

}  // namespace

bool WebWindowsLoaded() { return State().Loaded; }

void InstallWebWindowsOnDemand(const QString &folder) {
  State().Folder = folder;
  if (State().Loaded)
    return;
  SetHelpSitesOpener([](const QString &address, const THelpHost &host) {
    if (LoadWebLibrary(host.MainWindow))
      OpenHelpSites(address, host);
  });
  SetBrowserPreviewMaker([](TMemIniFile &settings, const TBrowserPreviewHost &host) -> TBrowserPreviewWindow * {
    return LoadWebLibrary(host.MainWindow) ? MakeBrowserPreview(settings, host) : nullptr;
  });
}
