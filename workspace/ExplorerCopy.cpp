// The explorer's file references to the clipboard: the shell lists' submenu, the thumbnails' items and the five copy commands.
#include "workspace/ExplorerCopy.h"

#include "services/FrameHost.h"
#include "services/widgets/hvImageListView.h"
#include "workspace/ExplorerController.h"
#include "workspace/ShellCtrls.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMainWindow>
#include <QMenu>
#include <QTreeWidget>

namespace {

// The kinds the thumbnail view copies: the reference path, a link and an img tag.
bool ThumbnailKind(int kind) { return kind == 0 || kind == 2 || kind == 3; }

// The list, or a part of it such as its viewport, holds the keyboard focus.
bool Focused(const QWidget *list) {
  const QWidget *focus = QApplication::focusWidget();
  return focus && (focus == list || list->isAncestorOf(focus));
}

}  // namespace

void ExplorerCopy(TExplorerController &explorer, TShellListView *list, int tag) {
  const TShellFolder *selected = list ? list->SelectedFolder() : nullptr;
  if (!selected || selected->IsFolderEntry() || selected->IsVirtual() || tag < 0 || tag > 6)
    return;
  explorer.Frame().CopyFileReference(selected->PathName(), tag);
}

void ExplorerThumbnailCopy(TExplorerController &explorer, int tag) {
  const QString fileName = explorer.listViewExplorerThumbnails->GetSelectedFileName();
  if (!fileName.isEmpty() && ThumbnailKind(tag))
    explorer.Frame().CopyFileReference(fileName, tag);
}

void actionExplorerCopyExecute(TExplorerController &explorer, int kind) {
  if (Focused(explorer.listViewExplorerLeft))
    ExplorerCopy(explorer, explorer.listViewExplorerLeft, kind);
  else if (Focused(explorer.listViewExplorerRight))
    ExplorerCopy(explorer, explorer.listViewExplorerRight, kind);
  else if (Focused(explorer.listViewExplorerThumbnails))
    ExplorerThumbnailCopy(explorer, kind);
  else if (Focused(explorer.listViewExplorerFTP) && kind != 1)
    // A remote file's contents are not at hand.
    explorer.Frame().FtpCopyReference(kind);
}

QMenu *ExplorerCopyMenu(const TExplorerController &explorer) {
  return explorer.popupExplorer->findChild<QMenu *>(QStringLiteral("popupExplorerClipboard"));
}

QMenu *ThumbnailsCopyMenu(const TExplorerController &explorer) {
  return explorer.popupThumbnails->findChild<QMenu *>(QStringLiteral("popupThumbnailsCopy"));
}

void ConnectExplorerCopy(TExplorerController &explorer) {
  TExplorerController *window = &explorer;
  // The shell lists' items act on the list the popup was opened on.
  for (QAction *item : ExplorerCopyMenu(explorer)->actions())
    QObject::connect(item, &QAction::triggered, window, [window, item] {
      if (window->FPopupExplorerList)
        ExplorerCopy(*window, window->FPopupExplorerList, item->property("Tag").toInt());
    });
  for (QAction *item : ThumbnailsCopyMenu(explorer)->actions())
    QObject::connect(item, &QAction::triggered, window,
                     [window, item] { ExplorerThumbnailCopy(*window, item->property("Tag").toInt()); });
  // The five commands stand in the frame's command table; they are found by their names.
  const std::pair<const char *, int> commands[] = {{"actionExplorerCopyFilename", 0},
                                                   {"actionExplorerCopyFilecontent", 1},
                                                   {"actionExplorerCopyLink", 2},
                                                   {"actionExplorerCopyImagetag", 3},
                                                   {"actionExplorerCopyCSS", 4}};
  for (const auto &[name, kind] : commands)
    QObject::connect(explorer.Frame().FrameWindow()->findChild<QAction *>(QLatin1String(name)), &QAction::triggered, window,
                     [window, kind = kind] { actionExplorerCopyExecute(*window, kind); });
}
