// The program block: single instance, global paths, loading window, main window, message loop.
#include "app/uProgram.h"

#include "app/OneInstance.h"
#include "app/uErrorReport.h"
#include "app/uLoading.h"
#include "app/uMain.h"
#include "platform/ui/ToolbarTheme.h"
#include "services/WindowHelpers.h"
#include "services/uPaths.h"
#include "services/VMDetection.h"

#include <QApplication>
#include <unistd.h>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QStringDecoder>
#include <memory>
#include <thread>

namespace {

// The arguments as given: QCoreApplication::arguments() drops a leading U+FEFF
// of each, which belongs to a file name like any other character.
QStringList ProgramArguments(int argc, char **argv) {
  QStringList out;
  for (int i = 0; i < argc; ++i) {
    QStringDecoder decode(QStringConverter::System, QStringConverter::Flag::ConvertInitialBom);
    out << QString(decode(argv[i]));
  }
  return out;
}

}  // namespace

int ProgramMainBlock(int argc, char **argv) {
  // The browser engine refuses to start its sandbox as root; it must be told
  // before the application object exists.
  if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  // The context the browser engine shares is made when its library is loaded
  // (app/uWebLibrary.cpp), not here: made at start it loads the OpenGL driver.
  // The application object takes its own options out of argc and argv.
  THvApplication app(argc, argv);
  // Before the first window: installed later, the style would repolish every widget.
  InstallToolbarThemeStyle();
  InstallTerminateHandler();
  QApplication::setApplicationName(QStringLiteral("Halvetra - Morvanti"));
  QApplication::setApplicationVersion(ProgramVersion());
  return RunProgramBlock(QApplication::applicationDirPath(), ProgramArguments(argc, argv));
}

int RunProgramBlock(const QString &programDir, const QStringList &arguments) {
  auto instance = std::make_unique<TOneInstance>();
  instance->SetId(kInstanceId);
  instance->SetAutoActivateApp(false);
  // The running instance may have another current folder: hand over full
  // names, the pieces of split paths joined as this start sees them.
  if (!instance->IsFirstInstance(TformMain::CollectCommandLineFiles(arguments)))
    return 0;

  SetProgramDir(programDir);
  SetUserDataDir(DefaultUserDataDir());
  if (!QFileInfo(UserDataDir()).isDir()) {
    QString error;
    if (!CopyOriginalsToDataFolder(&error))
      qWarning("The data folder could not be created: %s", qPrintable(error));
  } else {
    CompleteFirstRunCopy();
  }
  QDir().mkpath(UserDataPath(QStringLiteral("data")));
  RemoveStaleWriteTemporaries();

  VirtualMachineKind5 = IsVirtualMachineKind5();

  int result = 0;
  {
    // The font database (fontconfig's set-up and the list of every font) is filled on a thread
    // while the loading window is made, which waits for the accessibility bus most of that time;
    // its first text waited for the filling after the window was shown.
    std::jthread fonts([] { QFontDatabase::families(); });
    auto loading = std::make_unique<TformLoading>();
    formLoading = loading.get();
    fonts.join();
    ShowLoadingWindow(loading.get());
    LoadingStep(QStringLiteral("Initialize application..."), 22);

    auto main = std::make_unique<TformMain>();
    formMain = main.get();
    LoadingStep(QStringLiteral("Create forms..."), 418);
    LoadingStep(QStringLiteral("Nearly finished..."), 440);
    loading->hide();
    formLoading = nullptr;
    loading.reset();

    main->FCommandLine = arguments;
    main->show();
    ForceForeground(main.get());
    instance->OnGetParams = [&main](QObject *sender, const QStringList &args) {
      main->HandleSecondInstance(sender, args);
    };
    // Later starts that came while this one was starting have waited for the handler.
    QMetaObject::invokeMethod(instance.get(), &TOneInstance::DoGetParams, Qt::QueuedConnection);
    result = QApplication::exec();
    instance->OnGetParams = nullptr;
    main->FormClose();
    main->FormDestroy();
  }
  return result;
}
