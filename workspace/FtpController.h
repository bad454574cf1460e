// The FTP side of the explorer panel: the session with an account, the remote list and its commands, the
// transfers and the quick upload.
#pragma once

#include "platform/shell/ImageLists.h"
#include "workspace/FtpAccounts.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class EFtpError;
class QAction;
class QKeyEvent;
class QMenu;
class QTimer;
class TExplorerController;
class TFrameHost;
class TFtpClient;
class TFtpListRow;
struct TFtpListItem;

// Owns the FTP client and its keep-alive, fills the explorer panel's FTP list,
// log and transfer labels, and runs the list's commands, its popup and the
// transfers between the server and the local lists. The list and its bars
// belong to the explorer panel; this controller drives them.
class TFtpController : public QObject {
  Q_OBJECT
public:
  TFtpController(TFrameHost &frame, TExplorerController &explorer, QObject *parent = nullptr);
  ~TFtpController() override;

  // The list's popup menu (parented to the frame window), made with the frame's popups.
  void CreatePopups();
  // The client, the panel's connect buttons, the list's commands and popup,
  // the transfers; `quickUpload` and `copyDomain` are the frame's commands
  // "FTP Quick-Upload" and the copy of the remote address.
  void ConnectFtpSession(QAction *quickUpload, QAction *copyDomain);
  // Ends a call that is still waiting and stops the keep-alive (the frame's shut-down).
  void CloseFtpSession();
  bool IsFtpConnected() const;

  // FTP session: connecting an account, connection checks, keep-alive and log.
  void DoExplorerConnect();
  bool ConnectWithDialog();
  bool ConnectFtp();
  void idFTPAfterClientLogin();
  void DoExplorerDisconnectFromFTP();
  void idFTPDisconnected();
  void SetFtpConnectedState(bool connected);
  bool EnsureFtpConnected();
  bool AskFtpReconnect();
  void timerFtpNoopTimer();
  void PutToDebugLog(const QString &direction, const QString &data);
  void idFTPStatus(const QString &text);
  void AddFtpLogRow(const QString &text, int image);
  std::shared_ptr<TFtpClient> idFTP;
  QTimer *timerFtpNoop = nullptr;
  QString FFtpLocalDir, FFtpStartFolder, FFtpDomain, FFtpCurrentDir;
  bool FFtpListUpdateLock = false;
  qint64 FFtpTransferSize = 0;
  bool FFtpListBusy = false;
  // FTP list: listing a remote folder, folder history, sorting, refresh.
  bool DoExplorerFTPChangeDir(QString folder);
  void AddToFtpFolderHistory(const QString &folder);
  void FillFtpList(const QList<TFtpListItem> &items);
  void ClearFtpList();
  void SortFtpList();
  void listViewExplorerFTPColumnClick(int column);
  void ExplorerFTPRefresh();
  // The folder the server reports for PWD; empty when it does not answer.
  QString FtpServerFolder();
  void ShowFtpRefusal(const EFtpError &error);
  bool FtpCommandsFree() const;
  // Runs an FTP command; a server refusal is shown as a warning, a lost connection ends it quietly.
  void RunFtpCommand(const std::function<void()> &command);
  // FTP list commands.
  void ConnectFtpListCommands();
  bool FtpListReady();
  // Runs a change on the server, tells a refusal as a warning, and lists the folder again either way.
  void ChangeFtpFolder(const std::function<void()> &change);
  void ExplorerFTPUp();
  void ExplorerFTPChangeDirComboBoxClick(int index);
  void ExplorerFTPChangeDirComboBoxAcceptText();
  bool FtpListHasName(const QString &name) const;
  void ExplorerFTPNewFolder();
  void ExplorerFTPRename();
  void ExplorerFTPEdited(TFtpListRow *row);
  QStringList SelectedFtpEntries() const;
  void EndFtpRun();
  void ExplorerFTPDelete();
  bool FtpDeleteFolderRecursive(const QString &remoteName);
  void ExplorerFTPRights();
  bool ExplorerFTPKeyDown(QKeyEvent *event);
  bool FFtpCancelRun = false;
  // FTP list popup and its copies to the clipboard.
  void CreateFtpListPopup(QAction *copyDomain);
  void popupExplorerFTPPopup();
  void popupExplorerFTPCopyPopup();
  void ExplorerFTPCopy(int tag);
  void actionExplorerFTPCopyDomainExecute();
  QMenu *popupExplorerFTP = nullptr;
  QAction *popupExplorerFTPRefresh = nullptr, *popupExplorerFTPOpen = nullptr, *popupExplorerFTPDown = nullptr,
          *popupExplorerFTPDelete = nullptr, *popupExplorerFTPRename = nullptr, *popupExplorerFTPRights = nullptr,
          *popupExplorerFTPNewFolder = nullptr;
  QMenu *popupExplorerFTPCopy = nullptr;
  QAction *popupExplorerFTPCopyFilename = nullptr, *popupExplorerFTPCopyDomain = nullptr,
          *popupExplorerFTPCopyLink = nullptr, *popupExplorerFTPCopyImagetag = nullptr,
          *popupExplorerFTPCopyCSS = nullptr, *popupExplorerFTPCopyJavascript = nullptr,
          *popupExplorerFTPCopyIncludeRequire = nullptr;
  // FTP transfers: one file or a folder each way, progress and abort.
  void ConnectFtpTransfers(QAction *quickUpload);
  bool FtpDownloadFile(const QString &remoteName, const QString &localFolder, bool openAfter, int count, int index,
                       bool &yesToAll);
  bool FtpUploadFile(const QString &localPath, bool &yesToAll, int index, int count);
  bool FtpDownloadFolderRecursive(const QString &localParent, const QString &remoteName, bool &yesToAll);
  bool FtpUploadFolderRecursive(const QString &localParent, const QString &localFolder, bool &yesToAll);
  // Yes, No, Yes to all or Cancel for an existing file; applies its box to FFtpOverwrite.
  int AskFtpOverwrite(const QString &name, qint64 localSize, const QDateTime &localDate, qint64 remoteSize,
                      const QDateTime &remoteDate);
  bool FtpRunCancelled();
  void SetFtpFileLabels(const QString &name, int index, int count);
  void ApplyFtpTransferType(const QString &fileName);
  // A run's file that failed: logged now, listed when the run ends.
  void AddFtpRunFailure(const QString &name, const QString &reason);
  void ReportFtpRunFailures();
  void ExplorerFTPDownload(QObject *sender);
  void ExplorerFTPUpload();
  void idFTPWorkBegin(qint64 maximum);
  void idFTPWork(qint64 count);
  void idFTPWorkEnd();
  void ExplorerFTPAbort();
  QDateTime FFtpTransferStart;
  double FFtpSpeed = 0;
  bool FFtpAbortTransfer = false, FFtpCancelOpen = false;
  QStringList FFtpRunFailures, FFtpRunSkipped;
  qint64 FFtpProgressMaximum = 0;
  bool FFtpTransferBusy = false;
  // FTP quick upload of the active document.
  void QuickFTPUpload();
  // Optionen → FTP-Server: the account dialog as an editor of the list; no connection is made.
  void DoOpenFtpData();
  // The FTP options as the fields FFtpSounds ... FFtpNoopMinutes hold them (section Explorer).
  TFtpOptions FtpOptions() const;
  void SetFtpOptions(const TFtpOptions &options);
  bool FFtpSounds = true, FFtpOverwrite = true, FFtpChangeToLocalDir = true, FFtpNoop = true;
  int FFtpNoopMinutes = 3;

private:
  TFrameHost &FFrame;
  TExplorerController &FExplorer;
  // The pictures of the log's rows and of the list's rows without a theme icon.
  TImageList FImages{TImageListKind::Main, kImageSizeSmall};
};
