// The main window as the frame of its features: what they ask of it.
#include "app/uMain.h"

#include <QAction>

QMainWindow *TMainHost::FrameWindow() { return &FMain; }

bool TMainHost::OpenFile(const QString &fileName) { return FMain.CreateMDIChild(fileName); }

void TMainHost::RegisterAction(QAction *action) {
  if (!action || FMain.actionList.contains(action))
    return;
  FMain.actionList << action;
  FMain.addAction(action);
}
