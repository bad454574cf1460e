// The FTP list's popup menu and its copies of a remote file's name, address or markup to the clipboard;
// the quick upload of the active document into the remote folder that matches its local folder.
#include "workspace/FtpController.h"

#include "documents/uChild.h"
#include "platform/ftp/FtpClient.h"
#include "services/FrameHost.h"
#include "services/hvCommandAction.h"
#include "workspace/ExplorerController.h"
#include "workspace/FtpEntry.h"
#include "workspace/FtpPaths.h"
#include "workspace/FtpSound.h"
#include "workspace/ShellCtrls.h"

#include <QAction>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenu>
#include <QTreeWidget>

// Builds the list's popup, copies references to the current file to the clipboard, and uploads the
// active document to its matching remote folder. The items are created once and reused;
// popupExplorerFTPPopup decides before each opening which of them show. The copies meet in
// ExplorerFTPCopy, where a tag selects the form of the text. QuickFTPUpload saves the document,
// changes the remote folder if needed, uploads, returns to the earlier folder and ends through
// EndFtpRun. Both the address copy and the upload depend on the session's folders and domain being
// set.
void TFtpController::CreateFtpListPopup(QAction *copyDomain) {
  QMenu *menu = popupExplorerFTP;
  popupExplorerFTPRefresh = NamedMenuItem(menu, "popupExplorerFTPRefresh", QStringLiteral("Aktualisieren"));
  popupExplorerFTPOpen = NamedMenuItem(menu, "popupExplorerFTPOpen", QStringLiteral("Datei öffnen"));
  popupExplorerFTPDown = NamedMenuItem(menu, "popupExplorerFTPDown", QStringLiteral("Herunterladen"));
  popupExplorerFTPCopy = new QMenu(QStringLiteral("In Zwischenablage kopieren"), menu);
  popupExplorerFTPCopy->setObjectName(QStringLiteral("popupExplorerFTPCopy"));
  menu->addMenu(popupExplorerFTPCopy);
  menu->addSeparator();
  popupExplorerFTPNewFolder = NamedMenuItem(menu, "popupExplorerFTPNewFolder", QStringLiteral("Neuer Ordner"));
  popupExplorerFTPDelete = NamedMenuItem(menu, "popupExplorerFTPDelete", QStringLiteral("Löschen"));
  popupExplorerFTPRename = NamedMenuItem(menu, "popupExplorerFTPRename", QStringLiteral("Umbenennen"));
  popupExplorerFTPRights = NamedMenuItem(menu, "popupExplorerFTPRights", QStringLiteral("Zugriffsrechte ändern"));
  // The tags are the kinds of the file reference; 7 is the web address.
  const struct {
    // A pointer to the controller's member lets the loop below store each new action in its own
    // field.
    QAction *TFtpController::*Item;
    const char *Name, *Caption;
    int Tag;
  } copies[] = {
      {&TFtpController::popupExplorerFTPCopyFilename, "popupExplorerFTPCopyFilename", "Dateiname kopieren", 0},
      {&TFtpController::popupExplorerFTPCopyDomain, "popupExplorerFTPCopyDomain", "Dateiname mit Domain kopieren", 7},
      {&TFtpController::popupExplorerFTPCopyLink, "popupExplorerFTPCopyLink", "Link kopieren", 2},
      {&TFtpController::popupExplorerFTPCopyImagetag, "popupExplorerFTPCopyImagetag", "Image-Tag kopieren", 3},
      {&TFtpController::popupExplorerFTPCopyCSS, "popupExplorerFTPCopyCSS", "CSS-Link kopieren", 4},
      {&TFtpController::popupExplorerFTPCopyJavascript, "popupExplorerFTPCopyJavascript", "Javascript-Tag kopieren", 5},
      {&TFtpController::popupExplorerFTPCopyIncludeRequire, "popupExplorerFTPCopyIncludeRequire",
       "Include-/Require-Befehl kopieren", 6}};
  for (const auto &copy : copies) {
    this->*copy.Item = NamedMenuItem(popupExplorerFTPCopy, copy.Name, QString::fromUtf8(copy.Caption));
    // The tag is copied into the handler, since the table is gone when the item is chosen.
    connect(this->*copy.Item, &QAction::triggered, this, [this, tag = copy.Tag] { ExplorerFTPCopy(tag); });
  }
  connect(popupExplorerFTPRefresh, &QAction::triggered, this, &TFtpController::ExplorerFTPRefresh);
  connect(popupExplorerFTPOpen, &QAction::triggered, this, [this] { FExplorer.ExplorerDownload(popupExplorerFTPOpen); });
  connect(popupExplorerFTPDown, &QAction::triggered, this, [this] { FExplorer.ExplorerDownload(popupExplorerFTPDown); });
  connect(popupExplorerFTPNewFolder, &QAction::triggered, this, [this] { FExplorer.ExplorerRightNewFolder(); });
  connect(popupExplorerFTPDelete, &QAction::triggered, this, [this] { FExplorer.ExplorerRightDelete(); });
  connect(popupExplorerFTPRename, &QAction::triggered, this, &TFtpController::ExplorerFTPRename);
  connect(popupExplorerFTPRights, &QAction::triggered, this, &TFtpController::ExplorerFTPRights);
  connect(copyDomain, &QAction::triggered, this, &TFtpController::actionExplorerFTPCopyDomainExecute);
  connect(popupExplorerFTPCopy, &QMenu::aboutToShow, this, &TFtpController::popupExplorerFTPCopyPopup);
  // With this policy the list emits customContextMenuRequested, which the next connection needs.
  FExplorer.listViewExplorerFTP->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(FExplorer.listViewExplorerFTP, &QWidget::customContextMenuRequested, this, [this](const QPoint &point) {
    // Visibility is settled first, so the menu opens at its final size.
    popupExplorerFTPPopup();
    // Item views give the point relative to the viewport, not to the whole widget with its header.
    popupExplorerFTP->popup(FExplorer.listViewExplorerFTP->viewport()->mapToGlobal(point));
  });
}

void TFtpController::popupExplorerFTPPopup() {
  // Checked before the current row is read, because a listing made while connecting would replace
  // the rows.
  const bool connected = EnsureFtpConnected();
  const auto *row = static_cast<const TFtpListRow *>(FExplorer.listViewExplorerFTP->currentItem());
  // A row can stay current after its selection is gone. It then counts as no row, and the menu
  // offers Refresh and New Folder instead of the row's commands.
  if (row && !row->isSelected())
    row = nullptr;
  const bool selected = connected && row;
  const bool leftShown = !FExplorer.listViewExplorerLeft->isHidden();
  popupExplorerFTPRefresh->setVisible(connected && !row);
  popupExplorerFTPNewFolder->setVisible(connected && !row);
  // IsFolder() is reached only when selected is true, which implies that the row is not null.
  popupExplorerFTPOpen->setVisible(selected && leftShown && !row->IsFolder());
  popupExplorerFTPDown->setVisible(selected && leftShown);
  popupExplorerFTPCopy->menuAction()->setVisible(selected);
  for (QAction *item : {popupExplorerFTPDelete, popupExplorerFTPRename, popupExplorerFTPRights})
    item->setVisible(selected);
}

// Without a domain this copy would give the bare file name, just like the item above it.
void TFtpController::popupExplorerFTPCopyPopup() { popupExplorerFTPCopyDomain->setVisible(!FFtpDomain.isEmpty()); }

void TFtpController::ExplorerFTPCopy(int tag) {
  const auto *row = static_cast<const TFtpListRow *>(FExplorer.listViewExplorerFTP->currentItem());
  // References are made for files only; with a folder or no row the clipboard keeps its content.
  if (!row || row->IsFolder())
    return;
  const QString name = row->Entry.Name;
  QString text;
  if (tag == 7) {
    text = FFtpDomain.isEmpty() ? name : FtpFileUrl(FFtpDomain, FFtpCurrentDir, FFtpStartFolder, name);
  } else {
    // The other tags, 0 and 2 to 6, go to the frame unchanged, which builds the name, link or tag.
    text = FFrame.RemoteFileReference(name, tag);
  }
  QGuiApplication::clipboard()->setText(text);
}

void TFtpController::actionExplorerFTPCopyDomainExecute() {
  // The command belongs to the frame and can be triggered from elsewhere, so it acts only while
  // the list has the focus.
  if (FExplorer.listViewExplorerFTP->hasFocus())
    ExplorerFTPCopy(7);
}

void TFtpController::QuickFTPUpload() {
  if (FFtpListBusy || FFtpTransferBusy)
    return;
  TformChild *child = FFrame.TakeActiveDocumentWindow();
  if (!child)
    return;
  if (!EnsureFtpConnected())
    return;
  // The file is uploaded from disk, so the editor's state has to be written there first.
  FFrame.SaveActiveDocument();
  const QString path = child->FileName();
  // A document still untitled after saving has no file to send. Leaving here is simple, as the
  // list is not disabled yet.
  if (child->Untitled() || !QFileInfo(path).isFile())
    return;
  bool yesToAll = false;
  FExplorer.listViewExplorerFTP->setEnabled(false);
  FExplorer.barExplorerMiddleAbort->setVisible(true);
  try {
    QString savedDir;
    const QString remote = QuickUploadFolder(FFtpLocalDir, FFtpStartFolder, path);
    bool upload = true;
    // With an empty result the file goes to the folder the session is in, and no change is made.
    if (!remote.isEmpty()) {
      // Remembered before the change, so the list can return to the folder the user was viewing.
      savedDir = FtpServerFolder();
      // The folder is sent as built; a refusal has shown its warning and nothing goes up.
      upload = DoExplorerFTPChangeDir(remote);
    }
    if (upload && FtpUploadFile(path, yesToAll, 1, 1)) {
      // Lists in both cases: it goes back to the remembered folder, or lists the present one again
      // so the new file appears.
      DoExplorerFTPChangeDir(savedDir.isEmpty() ? FtpServerFolder() : savedDir);
      if (FFtpSounds)
        PlayFtpSound(QStringLiteral("ready.wav"));
    }
  } catch (const EFtpError &error) {
    if (error.IsConnectionError()) {
      // The reconnect question tells of the loss; the user repeats the upload once connected.
      // A cut-off copy left on the server is still named when the run ends.
      if (error.PartialRemoteFile().isEmpty())
        FFtpRunFailures.clear();
      // The session is reset before the question, so a reconnect starts from the disconnected
      // state.
      DoExplorerDisconnectFromFTP();
      AskFtpReconnect();
    } else if (error.Kind() == EFtpError::Reply) {
      ShowFtpRefusal(error);
    }
  }
  // Reached after success, refusal and lost connection alike, so the list is enabled again and the
  // abort button hidden.
  EndFtpRun();
}
