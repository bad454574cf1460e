// The explorer's copies and moves between its two local lists (the FTP list's transfers branch off), moving into a chosen folder, starting files, and the right list's own commands.
#include "workspace/ExplorerController.h"

#include "services/FrameHost.h"
#include "platform/shell/FileOperation.h"
#include "platform/shell/ShellOpen.h"
#include "platform/ui/MessageBox.h"
#include "services/widgets/hvImageListView.h"
#include "services/uBrowseForFolder.h"
#include "services/VMDetection.h"
#include "workspace/ShellCtrls.h"

#include <QAction>
#include <QMainWindow>
#include <QGuiApplication>
#include <QTreeWidget>
#include <QUrl>

namespace {

// The folder a local copy or move goes to: a folder row under the drop, else the shown folder.
QString TargetFolder(const TShellListView *target, bool dropped, const QPoint &dropPoint) {
  // A row counts only when it is a folder entry, so a drop on a file, or on the empty space below
  // the rows, falls through to the folder the list shows.
  if (dropped) {
    const QModelIndex index = target->indexAt(dropPoint);
    const TShellFolder *row = index.isValid() ? target->GetFolder(index.row()) : nullptr;
    if (row && row->IsFolderEntry())
      return row->PathName();
  }
  // A list without a root folder, or one showing a virtual folder, gives an empty string.
  // CopyBetweenLists takes that as having no destination and stops.
  const TShellFolder *folder = target->RootFolder();
  return folder && !folder->IsVirtual() ? folder->PathName() : QString();
}

}  // namespace

// The local branch of the transfer commands; the FTP branch belongs to the transfers.
static bool CopyBetweenLists(TExplorerController &explorer, TShellListView *source, TShellListView *target, bool dropped,
                             const QPoint &dropPoint, Qt::KeyboardModifiers modifiers) {
  // Control makes this a copy; without it the files are moved, for a button press as well as for a
  // drop.
  TFileOperation operation;
  operation.Operation = modifiers & Qt::ControlModifier ? TFileOperationKind::Copy : TFileOperationKind::Move;
  operation.Destination = TargetFolder(target, dropped, dropPoint);
  explorer.CollectSelectedShellFiles(source, operation.Sources);
  // Both ends are checked before anything runs, so a virtual target or an empty selection leaves
  // the files and both lists untouched.
  if (operation.Destination.isEmpty() || operation.Sources.isEmpty())
    return false;
  explorer.RunFileOperation(operation);
  // The left list is either the source or the target, so it is reloaded in both directions.
  explorer.listViewExplorerLeft->ReloadFolder();
  // The right list follows through its watcher, which runs once the window was shown.
  if (!explorer.listViewExplorerRight->AutoRefresh())
    explorer.listViewExplorerRight->ReloadFolder();
  return true;
}

// The FTP branch needs the FTP list showing, the thumbnails hidden and no transfer running. In any
// other state the command goes on to the local checks, which end it while the right list is
// hidden.
void TExplorerController::ExplorerUpload() {
  if (!listViewExplorerFTP->isHidden() && listViewExplorerThumbnails->isHidden() && !FFrame.FtpTransferBusy()) {
    FFrame.FtpUpload();
    return;
  }
  // The drop mark is taken and cleared before the checks below. If a refused drop left it set, the
  // next button press would be treated as a drop, with an old position and old keys.
  const bool dropped = FDropPending;
  FDropPending = false;
  // A drop uses the keys stored with it, as they may have been released by now; a command asks the
  // keyboard directly.
  const Qt::KeyboardModifiers modifiers = dropped ? FDropModifiers : QGuiApplication::queryKeyboardModifiers();
  if (FFrame.FtpListBusy() || listViewExplorerRight->isHidden() || !listViewExplorerOpenedFiles->isHidden() ||
      !listViewExplorerThumbnails->isHidden() || listViewExplorerLeft->SelectedIndex() < 0)
    return;
  CopyBetweenLists(*this, listViewExplorerLeft, listViewExplorerRight, dropped, FDropPoint, modifiers);
}

// Here a visible FTP list is enough to take the FTP branch; unlike in ExplorerUpload, the
// thumbnails and a running transfer are not looked at.
void TExplorerController::ExplorerDownload(QObject *sender) {
  if (!listViewExplorerFTP->isHidden()) {
    FFrame.FtpDownload(sender);
    return;
  }
  const bool dropped = FDropPending;
  FDropPending = false;
  const Qt::KeyboardModifiers modifiers = dropped ? FDropModifiers : QGuiApplication::queryKeyboardModifiers();
  if (FFrame.FtpListBusy() || !listViewExplorerFTP->isHidden() || listViewExplorerLeft->isHidden() ||
      listViewExplorerRight->isHidden() || listViewExplorerRight->SelectedIndex() < 0)
    return;
  // Same call as in ExplorerUpload with the lists exchanged: the right one is the source, and
  // FDropPoint is looked up in the left one.
  CopyBetweenLists(*this, listViewExplorerRight, listViewExplorerLeft, dropped, FDropPoint, modifiers);
}

// Only chooses and confirms; nothing is moved here. Cancelling the folder dialog and declining the
// question both give an empty string, so ExplorerMove needs a single test.
QString TExplorerController::ChooseMoveDestination(const QString &startFolder) {
  QWidget *window = FFrame.FrameWindow();
  TFolderBrowser browser(window,
                         FFrame.GetString(QStringLiteral("MoveFilesCaption"),
                                          QStringLiteral("Verzeichnis auswählen, in das die ausgewählten Dateien "
                                                         "verschoben werden sollen:")),
                         startFolder, false, !VirtualMachineKind5);
  browser.OwnerRect = window->geometry();
  browser.SetCentered(true);
  if (!browser.Execute())
    return QString();
  if (ShowMessageBox(window,
                     FFrame.GetString(QStringLiteral("MoveFiles"),
                                      QStringLiteral("Möchten Sie die ausgewählten Dateien wirklich verschieben?")),
                     FFrame.GetString(QStringLiteral("TitleConfirmation"), QStringLiteral("Bestätigung")),
                     MB_OKCANCEL | MB_ICONQUESTION) != mrOk)
    return QString();
  return browser.ChosenFolder();
}

void TExplorerController::ExplorerMove(TShellListView *list) {
  if (list->SelectedIndex() < 0 || !list->RootFolder())
    return;
  const TShellFolder *folder = list->RootFolder();
  // A virtual folder has no path to start from, so the dialog gets an empty one. Otherwise a slash
  // is added: "D:/Bilder" is handed over as "D:/Bilder/".
  const QString destination =
      ChooseMoveDestination(folder->IsVirtual() ? QString() : folder->PathName() + QLatin1Char('/'));
  if (destination.isEmpty())
    return;
  TFileOperation operation;
  operation.Operation = TFileOperationKind::Move;
  operation.Destination = destination;
  // The selection is collected after both dialogs have closed, so what moves is what is selected
  // then; if that is nothing, the move ends without running.
  CollectSelectedShellFiles(list, operation.Sources);
  if (operation.Sources.isEmpty())
    return;
  RunFileOperation(operation);
  list->ReloadFolder();
}

// Opens the selected entry, or the shown folder itself when nothing is selected. Virtual entries
// are skipped, since the URL is built from a local path.
void TExplorerController::ExplorerExecute(TShellListView *list) {
  const TShellFolder *item = list->SelectedFolder() ? list->SelectedFolder() : list->RootFolder();
  if (item && !item->IsVirtual())
    ShellOpen(QUrl::fromLocalFile(item->PathName()));
}

// The right pane's delete, new-folder and up commands act on its local list
// while that shows, else on the FTP list.
void TExplorerController::ExplorerRightDelete() {
  // Tested ahead of both branches, so a busy FTP list also holds back deleting in the local list.
  if (FFrame.FtpListBusy())
    return;
  if (!listViewExplorerRight->isHidden())
    ExplorerDelete(listViewExplorerRight);
  else if (!listViewExplorerFTP->isHidden())
    FFrame.FtpDeleteSelection();
}

void TExplorerController::ExplorerRightNewFolder() {
  if (!listViewExplorerRight->isHidden())
    ExplorerNewFolder(listViewExplorerRight);
  else
    FFrame.FtpNewFolder();
}

void TExplorerController::ExplorerRightUp() {
  if (!listViewExplorerRight->isHidden())
    listViewExplorerRight->GoUp();
  else
    FFrame.FtpUp();
}
