// The main window: documents handed over by a later start, the About box and the exit command.
#include "app/uMain.h"

#include "app/OneInstance.h"
#include "app/QuickMenuTray.h"
#include "app/uMainChildren.h"
#include "platform/ui/ModalRunner.h"
#include "services/WindowHelpers.h"
#include "services/uSettingsIni.h"
#include "settings/uAbout.h"

#include <QSystemTrayIcon>

void TformMain::HandleSecondInstance(QObject *sender, const QStringList &args) {
  if (FTray.MinimizeToSysTray && coolTrayIcon && coolTrayIcon->isVisible()) {
    // Back from the tray: window and task-bar entry show again, the icon goes.
    QuickMenu().ShowFromTray();
    ForceForeground(this);
  } else {
    // Off while the window comes back, so that restoring it cannot send it to the tray.
    const bool toTray = FTray.MinimizeToSysTray;
    FTray.MinimizeToSysTray = false;
    TOneInstance::RestoreWindow(this);
    if (auto *instance = qobject_cast<TOneInstance *>(sender))
      instance->ActivateApplication();
    else
      ForceForeground(this);
    FTray.MinimizeToSysTray = toTray;
  }

  const QStringList names = CollectCommandLineFiles(args);
  Host().SetPanelUpdateLock(true);
  for (const QString &name : names)
    if (!OpenOrAskAlreadyOpen(*this, name, true))
      break;
  Host().SetPanelUpdateLock(false);
}

void TformMain::DoOpenAbout() {
  TformAbout form(*SettingsIni, this);
  ExecModal(&form);
}

void TformMain::CloseApp() {
  if (!FDestroyed)
    close();
}
