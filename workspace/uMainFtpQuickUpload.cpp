// The FTP quick upload: the active document saved and put into the remote folder that matches its local folder.
#include "app/uMain.h"
#include "documents/uChild.h"
#include "documents/uChildOpen.h"
#include "platform/ftp/FtpClient.h"
#include "workspace/FtpPaths.h"
#include "workspace/FtpSound.h"

#include <QFileInfo>
#include <QMdiSubWindow>
#include <QTreeWidget>

void TformMain::QuickFTPUpload() {
  if (FFtpListBusy || FFtpTransferBusy)
    return;
  TformChild *child = ActiveChild(*this);
  if (!child)
    return;
  CurrentChild = child;
  if (!EnsureFtpConnected())
    return;
  SaveFile();
  const QString path = child->FileName();
  if (child->Untitled() || !QFileInfo(path).isFile())
    return;
  bool yesToAll = false;
  Explorer().listViewExplorerFTP->setEnabled(false);
  Explorer().barExplorerMiddleAbort->setVisible(true);
  try {
    QString savedDir;
    const QString remote = QuickUploadFolder(FFtpLocalDir, FFtpStartFolder, path);
    bool upload = true;
    if (!remote.isEmpty()) {
      savedDir = FtpServerFolder();
      // The folder is sent as built; a refusal has shown its warning and nothing goes up.
      upload = DoExplorerFTPChangeDir(remote);
    }
    if (upload && FtpUploadFile(path, yesToAll, 1, 1)) {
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
      DoExplorerDisconnectFromFTP();
      AskFtpReconnect();
    } else if (error.Kind() == EFtpError::Reply) {
      ShowFtpRefusal(error);
    }
  }
  EndFtpRun();
}

void TformMain::FilesFTPUpload() {
  QMdiSubWindow *window = DocumentWindow(FPopupFileName);
  if (!window)
    return;
  ActivateDocumentWindow(window);
  if (QWidget *document = window->widget())
    document->setFocus();
  QuickFTPUpload();
}
