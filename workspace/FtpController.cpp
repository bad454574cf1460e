// The FTP explorer's session: connecting an account, connection checks with the reconnect question, keep-alive and log;
// the account command and the FTP options.
#include "workspace/FtpController.h"

#include "platform/ftp/FtpClient.h"
#include "platform/ftp/FtpText.h"
#include "platform/ui/MessageBox.h"
#include "services/FrameHost.h"
#include "services/WindowHelpers.h"
#include "services/uSettingsIni.h"
#include "workspace/ExplorerController.h"
#include "workspace/FtpAccounts.h"
#include "workspace/FtpSound.h"
#include "workspace/ShellCtrls.h"
#include "workspace/uFtpData.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>
#include <QMenu>
#include <QTime>
#include <QTimer>
#include <QTreeWidget>

namespace {

// One trailing "/" or "\" removed, as the account's folders are kept.
QString WithoutTrailingSeparator(QString folder) {
  // Only one separator goes: "/www/" becomes "/www". A lone "/" becomes empty, which
  // idFTPAfterClientLogin treats as no start folder, asking the server for its current one.
  folder = folder.trimmed();
  if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
    folder.chop(1);
  return folder;
}

// Whether `folder` is `base` or lies below it, on cleaned paths.
bool FolderAtOrBelow(const QString &folder, const QString &base) {
  if (folder.isEmpty() || base.trimmed().isEmpty())
    return false;
  // Both sides are cleaned the same way, so backslashes, doubled slashes and ".." parts don't make
  // equal folders look different.
  const QString cleanFolder = QDir::cleanPath(QDir::fromNativeSeparators(folder));
  QString cleanBase = QDir::cleanPath(QDir::fromNativeSeparators(base));
  if (cleanFolder == cleanBase)
    return true;
  // The closing slash keeps the match to whole folder names: "D:/webold" is not below "D:/web",
  // but "D:/web/img" is. A root such as "D:/" already ends with one and gets no second.
  if (!cleanBase.endsWith(QLatin1Char('/')))
    cleanBase += QLatin1Char('/');
  return cleanFolder.startsWith(cleanBase);
}

}  // namespace

TFtpController::TFtpController(TFrameHost &frame, TExplorerController &explorer, QObject *parent)
    : QObject(parent), FFrame(frame), FExplorer(explorer) {
  setObjectName(QStringLiteral("ftpController"));
}

TFtpController::~TFtpController() = default;

void TFtpController::CreatePopups() {
  popupExplorerFTP = new QMenu(FFrame.FrameWindow());
  popupExplorerFTP->setObjectName(QStringLiteral("popupExplorerFTP"));
}

// Creates the client and the timer first, as the connections below and SetFtpConnectedState at the
// end use them. That last call puts the controls into their disconnected state.
void TFtpController::ConnectFtpSession(QAction *quickUpload, QAction *copyDomain) {
  idFTP = std::make_shared<TFtpClient>();
  timerFtpNoop = new QTimer(FFrame.FrameWindow());
  timerFtpNoop->setObjectName(QStringLiteral("timerFtpNoop"));
  connect(timerFtpNoop, &QTimer::timeout, this, &TFtpController::timerFtpNoopTimer);
  // While a call blocks, events keep flowing; the busy flags keep commands out of the running call.
  idFTP->OnIdle = [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 20); };
  idFTP->OnStatus = [this](TFtpStatus, const QString &text) { idFTPStatus(text); };
  idFTP->OnDisconnected = [this] { idFTPDisconnected(); };
  idFTP->OnAfterClientLogin = [this] { idFTPAfterClientLogin(); };
  idFTP->OnReceived = [this](const QString &data) { PutToDebugLog(QStringLiteral("<"), data); };
  idFTP->OnSent = [this](const QString &data) { PutToDebugLog(QStringLiteral(">"), data); };
  connect(FExplorer.barExplorerRightDrivesButtonConnect, &QAction::triggered, this, &TFtpController::DoExplorerConnect);
  connect(FExplorer.barExplorerRightDrivesButtonDisconnect, &QAction::triggered, this,
          &TFtpController::DoExplorerDisconnectFromFTP);
  // A typed folder is listed only when the server accepts it, so the box never adds it itself.
  FExplorer.barExplorerRightDrivesFTPComboBox->setEditable(true);
  FExplorer.barExplorerRightDrivesFTPComboBox->setInsertPolicy(QComboBox::NoInsert);
  ConnectFtpListCommands();
  CreateFtpListPopup(copyDomain);
  ConnectFtpTransfers(quickUpload);
  SetFtpConnectedState(false);
}

void TFtpController::CloseFtpSession() {
  // Ends a call that is still waiting; the client itself goes with the window, after that call returned.
  if (idFTP) {
    // The callback is removed before disconnecting, so that closing the connection no longer
    // reaches SetFtpConnectedState and the explorer's widgets during shut-down.
    idFTP->OnDisconnected = nullptr;
    idFTP->Disconnect();
  }
  if (timerFtpNoop)
    timerFtpNoop->stop();
}

void TFtpController::DoExplorerConnect() { ConnectWithDialog(); }

bool TFtpController::ConnectWithDialog() {
  FFtpListUpdateLock = false;
  FFtpListBusy = false;
  // The dialog works on a copy of the options; cancelling it leaves the fields as they were.
  TFtpOptions options = FtpOptions();
  TFtpAccount account;
  QString password;
  if (!ShowFtpDataDialog(FFrame.FrameWindow(), SettingsIni, options, &account, &password))
    return false;
  SetFtpOptions(options);
  idFTP->Host = account.Host.trimmed();
  idFTP->Port = account.Port;
  idFTP->Username = account.User;
  // Only an account that doesn't save its password asks for it here. Cancelling ends the attempt
  // before anything connects, but the options confirmed in the dialog stay in force.
  if (!account.SavePassword &&
      !PasswordQuery(FFrame.GetString(QStringLiteral("FTPPasswordCaption"), QStringLiteral("FTP-Passwort")),
                     FFrame.GetString(QStringLiteral("FTPPasswordPrompt"),
                               QStringLiteral("Das Passwort für den FTP-Server lautet:")),
                     password))
    return false;
  idFTP->Password = password;
  idFTP->Passive = account.Passive;
  FFtpLocalDir = WithoutTrailingSeparator(account.LocalDir);
  FFtpStartFolder = WithoutTrailingSeparator(account.StartFolder);
  FFtpDomain = account.Domain.trimmed();
  // idFTPAfterClientLogin opens this folder once the login is through. It is set here and not in
  // ConnectFtp, so a reconnect returns to the folder that was current instead of the start folder.
  FFtpCurrentDir = FFtpStartFolder;
  return ConnectFtp();
}

// Drops the present connection first. Without a host it hands over to ConnectWithDialog, which
// calls back here once an account is chosen; an account with an empty host brings the dialog up
// again until one is given or it is cancelled.
bool TFtpController::ConnectFtp() {
  idFTP->Disconnect();
  if (idFTP->Host.trimmed().isEmpty())
    return ConnectWithDialog();
  const auto notConnected = [this] {
    ShowMessageBox(FFrame.FrameWindow(),
                   FFrame.GetString(QStringLiteral("FTPNotConnected"), QStringLiteral("Die Verbindung zu '%s' ist fehlgeschlagen"))
                       .replace(QLatin1String("%s"), idFTP->Host),
                   FFrame.GetString(QStringLiteral("TitleInformation"), QStringLiteral("Information")),
                   MB_OK | MB_ICONINFORMATION);
  };
  // A login refused with reply 530 gets one more try with a newly typed password; if that fails
  // too, for whatever reason, only the message appears. Cancelling the password question shows no
  // further message. Errors of other kinds go straight to the message.
  try {
    idFTP->Connect();
  } catch (const EFtpError &error) {
    // A refused login is told by its code; the server's wording differs from one server to the next.
    if (error.Kind() == EFtpError::Reply && error.ReplyCode() == 530) {
      QString password;
      if (PasswordQuery(FFrame.GetString(QStringLiteral("FTPPasswordCaption"), QStringLiteral("FTP-Passwort")),
                        FFrame.GetString(QStringLiteral("FTPPasswordByErrorPrompt"),
                                  QStringLiteral("Die Verbindung zu '%s' ist fehlgeschlagen weil der Login nicht "
                                                 "korrekt war.$line_break$Das Passwort für den FTP-Server lautet:"))
                            .replace(QLatin1String("%s"), idFTP->Host),
                        password)) {
        // The new password is set on the client only, so later reconnects use it, while the stored
        // account line is not changed here.
        idFTP->Password = password;
        try {
          idFTP->Connect();
        } catch (const EFtpError &) {
          notConnected();
        }
      }
    } else {
      notConnected();
    }
  }
  // The failed and cancelled paths above don't return by themselves; they all arrive here, and the
  // connection state decides the result.
  if (!IsFtpConnected())
    return false;
  if (FFtpSounds)
    PlayFtpSound(QStringLiteral("connected.wav"));
  // The left list moves to the account's local folder only if that exists and the list isn't
  // already in it or below. With "D:/web" as local folder, a list showing "D:/web/img" stays
  // there. A virtual folder counts as being elsewhere.
  const TShellFolder *left = FExplorer.listViewExplorerLeft->RootFolder();
  const QString leftFolder = left && !left->IsVirtual() ? left->PathName() : QString();
  if (FFtpChangeToLocalDir && !FFtpLocalDir.isEmpty() && QFileInfo(FFtpLocalDir).isDir() &&
      (leftFolder.isEmpty() || !FolderAtOrBelow(leftFolder, FFtpLocalDir)))
    FExplorer.listViewExplorerLeft->SetRoot(FFtpLocalDir);
  SetFtpConnectedState(true);
  return true;
}

void TFtpController::idFTPAfterClientLogin() {
  if (!FFtpCurrentDir.isEmpty()) {
    DoExplorerFTPChangeDir(FFtpCurrentDir);
    return;
  }
  QString folder;
  // A failing Pwd is caught so that it doesn't leave the login callback; the folder change is then
  // called with an empty name.
  try {
    folder = idFTP->Pwd();
  } catch (const EFtpError &) {
  }
  DoExplorerFTPChangeDir(folder);
}

void TFtpController::DoExplorerDisconnectFromFTP() {
  // IsFtpConnected answers true while the transfer flag is set, so the flag has to be cleared for
  // the session to count as closed.
  FFtpTransferBusy = false;
  FFtpTransferSize = 0;
  idFTP->Disconnect();
  // Called directly as well, so the controls are reset even if the client doesn't report the
  // disconnect; if it did, the same state is simply set again.
  idFTPDisconnected();
}

void TFtpController::idFTPDisconnected() { SetFtpConnectedState(false); }

// The one place that matches the controls and the keep-alive timer to the connection. It can be
// called repeatedly with the same value, which the disconnect paths rely on.
void TFtpController::SetFtpConnectedState(bool connected) {
  const bool ftpShown = !FExplorer.listViewExplorerFTP->isHidden();
  FExplorer.listViewExplorerFTP->setEnabled(connected);
  if (!connected)
    ClearFtpList();
  FExplorer.barExplorerRightDrivesButtonConnect->setEnabled(!connected);
  FExplorer.barExplorerRightDrivesButtonDisconnect->setEnabled(connected);
  FExplorer.barExplorerRightDrivesFTPComboBox->setEnabled(connected);
  if (!connected) {
    // The box is editable, so removing the selection isn't enough: a typed folder has to be
    // cleared separately.
    FExplorer.barExplorerRightDrivesFTPComboBox->setCurrentIndex(-1);
    FExplorer.barExplorerRightDrivesFTPComboBox->setEditText(QString());
  }
  // The middle bar and the up item serve the local lists too; they follow the FTP state only while it shows.
  if (ftpShown) {
    FExplorer.barExplorerRightDrivesUp->setEnabled(connected);
    // Down needs the left list showing, while up is also allowed when the opened files show in its
    // place.
    FExplorer.barExplorerMiddleDown->setEnabled(connected && !FExplorer.listViewExplorerLeft->isHidden());
    FExplorer.barExplorerMiddleUp->setEnabled(connected &&
                                    (!FExplorer.listViewExplorerOpenedFiles->isHidden() || !FExplorer.listViewExplorerLeft->isHidden()));
  }
  // Minutes become milliseconds, so 3 gives 180000. Zero or a negative value is raised to one
  // minute, as a timer with interval 0 would fire without pause.
  if (connected && FFtpNoop)
    timerFtpNoop->start(std::max(1, FFtpNoopMinutes) * 60000);
  else
    timerFtpNoop->stop();
}

// During a transfer the answer is yes without asking the client. The null test covers calls made
// before ConnectFtpSession has created it.
bool TFtpController::IsFtpConnected() const {
  if (FFtpTransferBusy)
    return true;
  return idFTP && idFTP->Connected();
}

// A lost connection leads to the reconnect question, whether the client reports it by its answer,
// a connection error or an error reply. Other errors, such as a busy client, return false without
// asking.
bool TFtpController::EnsureFtpConnected() {
  try {
    if (idFTP->Connected())
      return true;
  } catch (const EFtpError &error) {
    if (!error.IsConnectionError() && error.Kind() != EFtpError::Reply)
      return false;
  }
  return AskFtpReconnect();
}

bool TFtpController::AskFtpReconnect() {
  if (idFTP->Host.trimmed().isEmpty())
    return ConnectFtp();
  if (ShowMessageBox(FFrame.FrameWindow(),
                     FFrame.GetString(QStringLiteral("FTPErrorTimeout"),
                               QStringLiteral("Die Verbindung mit dem FTP-Server wurde unterbrochen (evtl. Timeout)!"
                                              "$line_break$Soll versucht werden, die Verbindung wieder herzustellen?")),
                     FFrame.GetString(QStringLiteral("TitleWarning"), QStringLiteral("Warnung")),
                     MB_YESNO | MB_ICONWARNING) == mrYes) {
    idFTP->Disconnect();
    // The host, login and FFtpCurrentDir are still set, so a successful reconnect opens the same
    // folder again.
    return ConnectFtp();
  }
  // Declining clears the list and enables the connect button again.
  idFTPDisconnected();
  return false;
}

void TFtpController::timerFtpNoopTimer() {
  // A running call refuses the NOOP; that tick is skipped, the keep-alive goes on.
  if (FFtpTransferBusy || FFtpListBusy || idFTP->Busy())
    return;
  try {
    // A client that turns out to be busy keeps the timer running for the next tick. Any other
    // error stops it without a message; the loss comes up when EnsureFtpConnected is next called.
    idFTP->Noop();
  } catch (const EFtpError &error) {
    if (error.Kind() != EFtpError::Busy)
      timerFtpNoop->stop();
  }
}

// The row belongs to the protocol list it is created in. A negative image means no icon, as
// idFTPStatus uses it, and the newest text also appears in the status label.
void TFtpController::AddFtpLogRow(const QString &text, int image) {
  auto *row = new QTreeWidgetItem(FExplorer.listViewExplorerProtocol);
  row->setText(0, QLocale::system().toString(QTime::currentTime(), QLocale::ShortFormat));
  row->setText(1, text);
  if (image >= 0)
    row->setIcon(0, FImages.Icon(image));
  FExplorer.listViewExplorerProtocol->setCurrentItem(row);
  FExplorer.listViewExplorerProtocol->scrollToItem(row);
  FExplorer.barExplorerRightBottomLabelStatus->setText(text);
}

void TFtpController::PutToDebugLog(const QString &direction, const QString &data) {
  // The client hands sent lines with the password already masked; they are shown as they come.
  const int image = direction == QLatin1String("<") ? 2 : 36;
  // A reply of several lines becomes one row per line, all with the icon of their direction.
  for (const QString &line : FtpCutLogLines(data))
    AddFtpLogRow(line, image);
}

void TFtpController::idFTPStatus(const QString &text) { AddFtpLogRow(text, -1); }

TFtpOptions TFtpController::FtpOptions() const {
  TFtpOptions options;
  options.Sounds = FFtpSounds;
  options.Overwrite = FFtpOverwrite;
  options.ChangeToLocalDir = FFtpChangeToLocalDir;
  options.Noop = FFtpNoop;
  options.NoopMinutes = FFtpNoopMinutes;
  return options;
}

// Sets the fields only. A running keep-alive timer keeps its interval until SetFtpConnectedState
// reads the new values at the next connect.
void TFtpController::SetFtpOptions(const TFtpOptions &options) {
  FFtpSounds = options.Sounds;
  FFtpOverwrite = options.Overwrite;
  FFtpChangeToLocalDir = options.ChangeToLocalDir;
  FFtpNoop = options.Noop;
  FFtpNoopMinutes = options.NoopMinutes;
}

// No account or password is requested from the dialog here, so confirming it changes the options
// without touching the present connection.
void TFtpController::DoOpenFtpData() {
  TFtpOptions options = FtpOptions();
  // The dialog hands the list back and stores the selected row itself; the options come back here.
  if (ShowFtpDataDialog(FFrame.FrameWindow(), SettingsIni, options))
    SetFtpOptions(options);
}
