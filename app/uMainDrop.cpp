// Files dropped onto the main window: from the desktop, or dragged from the explorer lists and the project tree.
#include "app/uMain.h"
#include "app/uMainChildren.h"
#include "platform/shell/DroppedFiles.h"
#include "workspace/ShellCtrls.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QTreeWidget>

#include <algorithm>

// Accepts two kinds of drags and opens their files one after another until one answer is false.
// The sender decides the path: the explorer lists and the project tree are asked for their
// selection, while other drags have to carry file names in their data. Both paths hold the panel
// update lock for the whole batch and release it after an early end too.
bool TformMain::FormDragOver(QObject *source) const {
  return source && (source == Explorer().listViewExplorerLeft || source == Explorer().listViewExplorerRight || source == Projects().treeViewProject);
}

void TformMain::WMDropFiles(const QStringList &fileNames) {
  Host().SetPanelUpdateLock(true);
  for (const QString &fileName : fileNames)
    if (!OpenOrAskAlreadyOpen(*this, fileName, true))
      break;
  Host().SetPanelUpdateLock(false);
}

void TformMain::FormDragDrop(QObject *source) {
  QStringList names;
  if (source == Explorer().listViewExplorerLeft || source == Explorer().listViewExplorerRight) {
    Explorer().CollectSelectedShellFiles(static_cast<TShellListView *>(source), names);
    // Selected folders are removed here, so they never reach the opening loop.
    names.erase(std::remove_if(names.begin(), names.end(), [](const QString &name) { return QFileInfo(name).isDir(); }),
                names.end());
  } else if (source == Projects().treeViewProject) {
    const QString file = Projects().SelectedProjectFile();
    if (!file.isEmpty())
      names << file;
  }
  Host().SetPanelUpdateLock(true);
  for (const QString &name : names)
    if (!OpenOrAskAlreadyOpen(*this, name, true, true))
      break;
  Host().SetPanelUpdateLock(false);
}

// Entering is judged like moving, since Qt sends no move events after a refused enter.
void TformMain::dragEnterEvent(QDragEnterEvent *event) { dragMoveEvent(event); }

void TformMain::dragMoveEvent(QDragMoveEvent *event) {
  if (FormDragOver(event->source()) || !DroppedFiles(event->mimeData()).isEmpty())
    event->acceptProposedAction();
  else
    event->ignore();
}

void TformMain::dropEvent(QDropEvent *event) {
  // The sender is checked first, so a drag from the own lists goes by their selection even if it
  // also carries file names.
  if (FormDragOver(event->source())) {
    event->acceptProposedAction();
    FormDragDrop(event->source());
    return;
  }
  const QStringList files = DroppedFiles(event->mimeData());
  if (files.isEmpty()) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
  WMDropFiles(files);
}
