// The explorer's file references to the clipboard: the shell lists' submenu, the thumbnails' items and the five copy commands.
#include "workspace/uMainExplorerCopy.h"

#include "app/uMain.h"
#include "documents/uChild.h"
#include "documents/uChildOpen.h"
#include "services/hvImageListView.h"
#include "webtools/uFileReference.h"
#include "workspace/ShellCtrls.h"
#include "workspace/uProjectInfo.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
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

void CopyFileReference(TformMain &main, const QString &filePath, int kind) {
  const TformChild *child = ActiveChild(main);
  TFileReferenceContext context;
  context.ProjectOpen = ProjectInfo.Open;
  context.ProjectFiles = ProjectInfo.Files;
  context.ProjectFilesDir = ProjectInfo.FilesDir;
  context.IncludeKeyword = main.FIncludeKeyword;
  // An untitled document lies in no folder: its reference is made as without a document.
  const QString document = child && !child->Untitled() ? child->FileName() : QString();
  QGuiApplication::clipboard()->setText(BuildFileReference(document, filePath, kind, context));
}

void ExplorerCopy(TformMain &main, TShellListView *list, int tag) {
  const TShellFolder *selected = list ? list->SelectedFolder() : nullptr;
  if (!selected || selected->IsFolderEntry() || selected->IsVirtual() || tag < 0 || tag > 6)
    return;
  CopyFileReference(main, selected->PathName(), tag);
}

void ExplorerThumbnailCopy(TformMain &main, int tag) {
  const QString fileName = main.listViewExplorerThumbnails->GetSelectedFileName();
  if (!fileName.isEmpty() && ThumbnailKind(tag))
    CopyFileReference(main, fileName, tag);
}

void actionExplorerCopyExecute(TformMain &main, int kind) {
  if (Focused(main.listViewExplorerLeft))
    ExplorerCopy(main, main.listViewExplorerLeft, kind);
  else if (Focused(main.listViewExplorerRight))
    ExplorerCopy(main, main.listViewExplorerRight, kind);
  else if (Focused(main.listViewExplorerThumbnails))
    ExplorerThumbnailCopy(main, kind);
  else if (Focused(main.listViewExplorerFTP) && kind != 1)
    // A remote file's contents are not at hand.
    main.ExplorerFTPCopy(kind);
}

QMenu *ExplorerCopyMenu(const TformMain &main) {
  return main.popupExplorer->findChild<QMenu *>(QStringLiteral("popupExplorerClipboard"));
}

QMenu *ThumbnailsCopyMenu(const TformMain &main) {
  return main.popupThumbnails->findChild<QMenu *>(QStringLiteral("popupThumbnailsCopy"));
}

void ConnectExplorerCopy(TformMain &main) {
  TformMain *window = &main;
  // The shell lists' items act on the list the popup was opened on.
  for (QAction *item : ExplorerCopyMenu(main)->actions())
    QObject::connect(item, &QAction::triggered, window, [window, item] {
      if (window->FPopupExplorerList)
        ExplorerCopy(*window, window->FPopupExplorerList, TformMain::ActionTag(item));
    });
  for (QAction *item : ThumbnailsCopyMenu(main)->actions())
    QObject::connect(item, &QAction::triggered, window,
                     [window, item] { ExplorerThumbnailCopy(*window, TformMain::ActionTag(item)); });
  const std::pair<QAction *, int> commands[] = {{main.actionExplorerCopyFilename, 0},
                                                {main.actionExplorerCopyFilecontent, 1},
                                                {main.actionExplorerCopyLink, 2},
                                                {main.actionExplorerCopyImagetag, 3},
                                                {main.actionExplorerCopyCSS, 4}};
  for (const auto &[action, kind] : commands)
    QObject::connect(action, &QAction::triggered, window,
                     [window, kind = kind] { actionExplorerCopyExecute(*window, kind); });
}
