// The frame both help windows share: a window on top with its fixed tool bar of browser buttons.
#pragma once

#include "platform/ini/MemIniFile.h"
#include "services/hvNamed.h"
#include "services/uSettingsIni.h"

#include <QAction>
#include <QIcon>
#include <QMainWindow>
#include <QToolBar>

// Caption "Hilfe", on top, freed when closed (also on Escape), at least 300 x 150; answers the
// window's tool bar "barBrowser", fixed at the top.
inline QToolBar *SetUpHelpWindow(QMainWindow *window, const char *name) {
  window->setObjectName(QLatin1String(name));
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setWindowTitle(QStringLiteral("Hilfe"));
  window->setWindowIcon(QIcon::fromTheme(QStringLiteral("help-browser")));
  window->setMinimumSize(300, 150);
  CloseOnEscape(window);
  auto *bar = Named<QToolBar>(window, "barBrowser");
  bar->setMovable(false);
  bar->setFloatable(false);
  window->addToolBar(Qt::TopToolBarArea, bar);
  return bar;
}

// A button of that tool bar; the hint is its tool tip.
inline QAction *AddHelpBarButton(QToolBar *bar, const char *name, const char *icon, const QString &hint) {
  QAction *action = bar->addAction(QIcon::fromTheme(QLatin1String(icon)), hint);
  action->setObjectName(QLatin1String(name));
  action->setToolTip(hint);
  return action;
}

// Size from the window's section, 650 x 450 by default; without a stored
// position the window is centred on `centreOn`.
inline void RestoreHelpWindowGeometry(TMemIniFile &ini, QMainWindow *window, const QString &section,
                                      QWidget *centreOn) {
  RestoreWindowGeometry(ini, window, section, 650, 450, centreOn);
  if (centreOn && !ini.ReadBool(section, QStringLiteral("SetPos"), false)) {
    QRect frame = window->frameGeometry();
    frame.moveCenter(centreOn->frameGeometry().center());
    window->move(frame.topLeft());
  }
}
