// The program block: single instance, global paths, loading window, main window, message loop.
#include "app/uProgram.h"

#include "app/OneInstance.h"
#include "app/VMDetection.h"
#include "app/uHelpFunctions.h"
#include "app/uLoading.h"
#include "app/uMain.h"
#include "app/uPaths.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <memory>

int ProgramMainBlock(int argc, char **argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Halvetra - Morvanti"));
  QApplication::setApplicationVersion(ProgramVersion());

  auto instance = std::make_unique<TOneInstance>();
  instance->SetId(kInstanceId);
  instance->SetAutoActivateApp(false);
  if (!instance->IsFirstInstance(QApplication::arguments().mid(1)))
    return 0;

  SetProgramDir(QApplication::applicationDirPath());
  SetUserDataDir(DefaultUserDataDir());
  if (!QFileInfo(UserDataDir()).isDir()) {
    QString error;
    if (!CopyOriginalsToDataFolder(&error))
      qWarning("The data folder could not be created: %s", qPrintable(error));
  }
  QDir().mkpath(UserDataPath(QStringLiteral("data")));
  RemoveStaleWriteTemporaries();

  VirtualMachineKind5 = IsVirtualMachineKind5();

  int result = 0;
  {
    auto loading = std::make_unique<TformLoading>();
    formLoading = loading.get();
    loading->show();
    loading->repaint();
    QCoreApplication::processEvents();
    LoadingStep(QStringLiteral("Initialize application..."), 22);

    auto main = std::make_unique<TformMain>();
    formMain = main.get();
    LoadingStep(QStringLiteral("Create forms..."), 418);
    LoadingStep(QStringLiteral("Nearly finished..."), 440);
    loading->hide();
    formLoading = nullptr;
    loading.reset();

    main->FCommandLine = QApplication::arguments();
    main->show();
    ForceForeground(main.get());
    instance->OnGetParams = [&main](QObject *sender, const QStringList &args) {
      main->HandleSecondInstance(sender, args);
    };
    result = app.exec();
    instance->OnGetParams = nullptr;
    main->FormClose();
    main->FormDestroy();
  }
  return result;
}
