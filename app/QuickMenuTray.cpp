// The quick menu floating over the empty main window, and the tray icon the window can be minimised into.
#include "app/QuickMenuTray.h"

#include "app/uMain.h"
#include "app/uQuickMenu.h"
#include "services/uMainLists.h"

#include <QAction>
#include <QResizeEvent>
#include <QSystemTrayIcon>
#include <QTimer>

TQuickMenuTray::TQuickMenuTray(TformMain &main) : QObject(&main), FMain(main) {}

void TQuickMenuTray::ConnectCommands() {
  connect(FMain.actionQuickMenu, &QAction::triggered, this, &TQuickMenuTray::actionQuickMenuExecute);
  FTrayAvailable = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };
  connect(FMain.popupSysTrayShow, &QAction::triggered, this, &TQuickMenuTray::popupSysTrayShowClick);
  connect(FMain.coolTrayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
    if (reason == QSystemTrayIcon::DoubleClick)
      popupSysTrayShowClick();
  });
}

TformQuickMenu *TQuickMenuTray::QuickMenuForm() {
  if (!formQuickMenu)
    formQuickMenu = new TformQuickMenu(&FMain);
  return formQuickMenu;
}

void TQuickMenuTray::CenterQuickMenu() {
  if (!formQuickMenu)
    return;
  const QRect main = FMain.frameGeometry();
  const QSize size = formQuickMenu->frameGeometry().size();
  formQuickMenu->move(main.left() + main.width() / 2 - size.width() / 2,
                      main.top() + main.height() / 2 - size.height() / 2);
}

void TQuickMenuTray::ShowQuickMenu() {
  ++FMain.FQuickMenuShowCount;
  if (!FMain.FTray.ShowQuickMenu || FMain.FDestroyed)
    return;
  const QSize size = QuickMenuForm()->frameGeometry().size();
  if (!(size.width() < FMain.frameGeometry().width() && size.height() < FMain.frameGeometry().height()))
    return;
  CenterQuickMenu();
  formQuickMenu->show();
  formQuickMenu->raise();
  formQuickMenu->activateWindow();
  formQuickMenu->setFocus();
}

void TQuickMenuTray::actionQuickMenuExecute() {
  if (!FMain.FTray.ShowQuickMenu)
    return;
  if (formQuickMenu && formQuickMenu->isVisible())
    formQuickMenu->hide();
  else
    ShowQuickMenu();
}

void TQuickMenuTray::WindowFrameEvent(QEvent *event) {
  if (FMain.FDestroyed)
    return;
  switch (event->type()) {
    case QEvent::Resize: {
      // A quick menu not made yet is centred when it is first shown.
      if (!formQuickMenu)
        break;
      const QSize size = formQuickMenu->frameGeometry().size();
      const QSize main = FMain.frameGeometry().size();
      if (formQuickMenu->isVisible()) {
        if (main.width() < size.width() || main.height() < size.height())
          formQuickMenu->hide();
        else
          CenterQuickMenu();
      } else if (FMain.FTray.ShowQuickMenu && OpenedFileList.isEmpty() && main.width() > size.width() &&
                 main.height() > size.height()) {
        CenterQuickMenu();
      }
      break;
    }
    case QEvent::Move:
      if (formQuickMenu && formQuickMenu->isVisible())
        CenterQuickMenu();
      break;
    case QEvent::WindowStateChange:
      if (FMain.isMinimized())
        coolTrayIconMinimizeToTray();
      break;
    default:
      break;
  }
}

void TQuickMenuTray::coolTrayIconMinimizeToTray() {
  // Only with a tray: a hidden window without an icon could not be brought back.
  if (!FMain.FTray.MinimizeToSysTray || !FMain.coolTrayIcon || !FTrayAvailable || !FTrayAvailable())
    return;
  FMain.coolTrayIcon->show();
  // Hiding stands for taking the window off the task bar; it waits until the
  // state change that asked for it is through.
  QTimer::singleShot(0, this, [this] {
    if (FMain.coolTrayIcon->isVisible() && FMain.isMinimized())
      FMain.hide();
  });
}

void TQuickMenuTray::popupSysTrayShowClick() { ShowFromTray(); }

void TQuickMenuTray::ShowFromTray() {
  const bool toTray = FMain.FTray.MinimizeToSysTray;
  // Off while the window comes back, so that restoring it cannot send it to the tray.
  FMain.FTray.MinimizeToSysTray = false;
  FMain.setWindowState(FMain.windowState() & ~Qt::WindowMinimized);
  FMain.show();
  FMain.raise();
  FMain.activateWindow();
  FMain.FTray.MinimizeToSysTray = toTray;
  if (FMain.coolTrayIcon)
    FMain.coolTrayIcon->hide();
}
