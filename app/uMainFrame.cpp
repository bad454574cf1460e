// The main window as the frame of its features: what they ask of it.
#include "app/uMain.h"

#include <QAction>

QMainWindow *TformMain::FrameWindow() { return this; }

bool TformMain::OpenFile(const QString &fileName) { return CreateMDIChild(fileName); }

void TformMain::RegisterAction(QAction *action) {
  if (!action || actionList.contains(action))
    return;
  actionList << action;
  addAction(action);
}
