// The main window's side of the quick menu: showing, toggling and keeping it centred.
#include "app/uMain.h"

#include "app/uQuickMenu.h"
#include "services/uMainLists.h"

#include <QAction>
#include <QResizeEvent>
#include <QSystemTrayIcon>

// Creates the quick menu and the tray connections, then shows the menu centred over the main
// window and keeps it there. Until ConnectQuickMenuAndTray has run, formQuickMenu is null and the
// other methods leave the menu alone. The action toggles it through ShowQuickMenu, while
// WindowFrameEvent follows the window's moves and resizes.
void TformMain::ConnectQuickMenuAndTray() {
  formQuickMenu = new TformQuickMenu(this);
  connect(actionQuickMenu, &QAction::triggered, this, &TformMain::actionQuickMenuExecute);
  FTrayAvailable = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };
  connect(popupSysTrayShow, &QAction::triggered, this, &TformMain::popupSysTrayShowClick);
  connect(coolTrayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
    if (reason == QSystemTrayIcon::DoubleClick)
      popupSysTrayShowClick();
  });
}

void TformMain::CenterQuickMenu() {
  if (!formQuickMenu)
    return;
  const QRect main = frameGeometry();
  const QSize size = formQuickMenu->frameGeometry().size();
  // A window at left 100, 800 wide, with a menu 300 wide gives 100 + 400 - 150 = 350.
  formQuickMenu->move(main.left() + main.width() / 2 - size.width() / 2,
                      main.top() + main.height() / 2 - size.height() / 2);
}

void TformMain::ShowQuickMenu() {
  // Counts the calls, including those that return below without showing anything.
  ++FQuickMenuShowCount;
  if (!FShowQuickMenu || !formQuickMenu || FDestroyed)
    return;
  const QSize size = formQuickMenu->frameGeometry().size();
  // The menu must be strictly smaller than the window in both directions.
  if (!(size.width() < frameGeometry().width() && size.height() < frameGeometry().height()))
    return;
  CenterQuickMenu();
  formQuickMenu->show();
  formQuickMenu->raise();
  formQuickMenu->activateWindow();
  formQuickMenu->setFocus();
}

void TformMain::actionQuickMenuExecute() {
  if (!FShowQuickMenu || !formQuickMenu)
    return;
  if (formQuickMenu->isVisible())
    formQuickMenu->hide();
  else
    ShowQuickMenu();
}

void TformMain::WindowFrameEvent(QEvent *event) {
  if (!formQuickMenu || FDestroyed)
    return;
  switch (event->type()) {
    case QEvent::Resize: {
      const QSize size = formQuickMenu->frameGeometry().size();
      const QSize main = frameGeometry().size();
      if (formQuickMenu->isVisible()) {
        // An already visible menu may be exactly as large as the window.
        if (main.width() < size.width() || main.height() < size.height())
          formQuickMenu->hide();
        else
          CenterQuickMenu();
      } else if (FShowQuickMenu && OpenedFileList.isEmpty() && main.width() > size.width() &&
                 main.height() > size.height()) {
        // Positions the hidden menu without showing it.
        CenterQuickMenu();
      }
      break;
    }
    case QEvent::Move:
      if (formQuickMenu->isVisible())
        CenterQuickMenu();
      break;
    case QEvent::WindowStateChange:
      if (isMinimized())
        coolTrayIconMinimizeToTray();
      break;
    default:
      break;
  }
}
