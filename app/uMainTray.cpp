// The main window's tray icon: minimising into it and coming back.
#include "app/uMain.h"

#include <QSystemTrayIcon>
#include <QTimer>

void TformMain::coolTrayIconMinimizeToTray() {
  // Only with a tray: a hidden window without an icon could not be brought back.
  if (!FMinimizeToSysTray || !coolTrayIcon || !FTrayAvailable || !FTrayAvailable())
    return;
  coolTrayIcon->show();
  // Hiding stands for taking the window off the task bar; it waits until the
  // state change that asked for it is through.
  QTimer::singleShot(0, this, [this] {
    if (coolTrayIcon->isVisible() && isMinimized())
      hide();
  });
}

void TformMain::popupSysTrayShowClick() { ShowFromTray(); }

void TformMain::ShowFromTray() {
  const bool toTray = FMinimizeToSysTray;
  // Off while the window comes back, so that restoring it cannot send it to the tray.
  FMinimizeToSysTray = false;
  setWindowState(windowState() & ~Qt::WindowMinimized);
  show();
  raise();
  activateWindow();
  FMinimizeToSysTray = toTray;
  if (coolTrayIcon)
    coolTrayIcon->hide();
}
