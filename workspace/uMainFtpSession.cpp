// The FTP explorer's session: connecting an account, connection checks with the reconnect question, keep-alive and log.
#include "app/uMain.h"
#include "platform/ftp/FtpClient.h"
#include "platform/ftp/FtpText.h"
#include "platform/ui/MessageBox.h"
#include "services/uHelpFunctions.h"
#include "services/uSettingsIni.h"
#include "webtools/uBrowserPreviewCommand.h"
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
#include <QTime>
#include <QTimer>
#include <QTreeWidget>

namespace {

// One trailing "/" or "\" removed, as the account's folders are kept.
QString WithoutTrailingSeparator(QString folder) {
  // Blanks go first, so that a separator in front of them is found. A single one is cut: "/www/"
  // becomes "/www", "/www//" becomes "/www/", and "/" becomes empty.
  folder = folder.trimmed();
  if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
    folder.chop(1);
  return folder;
}

// Whether `folder` is `base` or lies below it, on cleaned paths.
bool FolderAtOrBelow(const QString &folder, const QString &base) {
  // Both sides are brought to one spelling, so "C:\web\" and "C:/web" compare equal.
  // PathInsideFolder() then decides about folders further down.
  const QString cleanFolder = QDir::cleanPath(QDir::fromNativeSeparators(folder));
  return cleanFolder == QDir::cleanPath(QDir::fromNativeSeparators(base)) || PathInsideFolder(cleanFolder, base);
}

}  // namespace

// Sets up the client, its callbacks, the keep-alive timer and the FTP list's commands; no
// connection is made yet. The client comes first, since the callbacks are stored in it.
void TformMain::ConnectFtpSession() {
  idFTP = std::make_shared<TFtpClient>();
  timerFtpNoop = new QTimer(this);
  timerFtpNoop->setObjectName(QStringLiteral("timerFtpNoop"));
  connect(timerFtpNoop, &QTimer::timeout, this, &TformMain::timerFtpNoopTimer);
  // While a call blocks, events keep flowing; the busy flags keep commands out of the running call.
  idFTP->OnIdle = [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 20); };
  idFTP->OnStatus = [this](TFtpStatus, const QString &text) { idFTPStatus(text); };
  idFTP->OnDisconnected = [this] { idFTPDisconnected(); };
  // Runs from within Connect(), so the first folder is opened before ConnectFtp() goes on.
  idFTP->OnAfterClientLogin = [this] { idFTPAfterClientLogin(); };
  idFTP->OnReceived = [this](const QString &data) { PutToDebugLog(QStringLiteral("<"), data); };
  idFTP->OnSent = [this](const QString &data) { PutToDebugLog(QStringLiteral(">"), data); };
  connect(Explorer().barExplorerRightDrivesButtonConnect, &QAction::triggered, this, &TformMain::DoExplorerConnect);
  connect(Explorer().barExplorerRightDrivesButtonDisconnect, &QAction::triggered, this,
          &TformMain::DoExplorerDisconnectFromFTP);
  // A typed folder is listed only when the server accepts it, so the box never adds it itself.
  Explorer().barExplorerRightDrivesFTPComboBox->setEditable(true);
  Explorer().barExplorerRightDrivesFTPComboBox->setInsertPolicy(QComboBox::NoInsert);
  ConnectFtpListCommands();
  CreateFtpListPopup();
  ConnectFtpTransfers();
  // Puts the controls into the disconnected state. It stops timerFtpNoop, so the timer must exist
  // by now.
  SetFtpConnectedState(false);
}

void TformMain::CloseFtpSession() {
  // Ends a call that is still waiting; the client itself goes with the window, after that call returned.
  if (idFTP) {
    // The handler is removed before the disconnect; otherwise it would still change the explorer's
    // controls while the window is closing.
    idFTP->OnDisconnected = nullptr;
    idFTP->Disconnect();
  }
  if (timerFtpNoop)
    timerFtpNoop->stop();
}

void TformMain::DoExplorerConnect() { ConnectWithDialog(); }

// Takes over the account chosen in the dialog and connects it. A cancelled dialog leaves the
// client's account and the folders as they were.
bool TformMain::ConnectWithDialog() {
  // A listing flag left over from an earlier session would block the commands of the new one.
  FFtpListUpdateLock = false;
  FFtpListBusy = false;
  TFtpOptions options = FtpOptions();
  TFtpAccount account;
  QString password;
  if (!ShowFtpDataDialog(this, SettingsIni, options, &account, &password))
    return false;
  SetFtpOptions(options);
  idFTP->Host = account.Host.trimmed();
  idFTP->Port = account.Port;
  idFTP->Username = account.User;
  // An account without a stored password asks for it at each connect through the dialog;
  // cancelling the question means no connection.
  if (!account.SavePassword &&
      !PasswordQuery(GetString(QStringLiteral("FTPPasswordCaption"), QStringLiteral("FTP-Passwort")),
                     GetString(QStringLiteral("FTPPasswordPrompt"),
                               QStringLiteral("Das Passwort für den FTP-Server lautet:")),
                     password))
    return false;
  idFTP->Password = password;
  idFTP->Passive = account.Passive;
  FFtpLocalDir = WithoutTrailingSeparator(account.LocalDir);
  FFtpStartFolder = WithoutTrailingSeparator(account.StartFolder);
  FFtpDomain = account.Domain.trimmed();
  // Set before ConnectFtp(), because the login handler opens this folder while the connection is
  // being made.
  FFtpCurrentDir = FFtpStartFolder;
  return ConnectFtp();
}

// Connects with the data already in the client, after the dialog as well as for a reconnect.
// Failures are told to the user here, and the callers get true or false instead of an exception.
bool TformMain::ConnectFtp() {
  idFTP->Disconnect();
  // Without a host the dialog is shown, and it calls this method again. The exchange ends when a
  // host is entered or the dialog is cancelled.
  if (idFTP->Host.trimmed().isEmpty())
    return ConnectWithDialog();
  const auto notConnected = [this] {
    ShowMessageBox(this,
                   GetString(QStringLiteral("FTPNotConnected"), QStringLiteral("Die Verbindung zu '%s' ist fehlgeschlagen"))
                       .replace(QLatin1String("%s"), idFTP->Host),
                   GetString(QStringLiteral("TitleInformation"), QStringLiteral("Information")),
                   MB_OK | MB_ICONINFORMATION);
  };
  try {
    idFTP->Connect();
  } catch (const EFtpError &error) {
    // A refused login is told by its code; the server's wording differs from one server to the next.
    if (error.Kind() == EFtpError::Reply && error.ReplyCode() == 530) {
      // After a refused login the password is asked for once more. A second failure ends with the
      // general message, while cancelling the question ends without one.
      QString password;
      if (PasswordQuery(GetString(QStringLiteral("FTPPasswordCaption"), QStringLiteral("FTP-Passwort")),
                        GetString(QStringLiteral("FTPPasswordByErrorPrompt"),
                                  QStringLiteral("Die Verbindung zu '%s' ist fehlgeschlagen weil der Login nicht "
                                                 "korrekt war.$line_break$Das Passwort für den FTP-Server lautet:"))
                            .replace(QLatin1String("%s"), idFTP->Host),
                        password)) {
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
  // The client's state decides, as the caught errors above all run on to this point.
  if (!IsFtpConnected())
    return false;
  if (FFtpSounds)
    PlayFtpSound(QStringLiteral("connected.wav"));
  // A virtual folder has no path to compare, so it counts as an empty one and gives way to the
  // account's local folder.
  const TShellFolder *left = Explorer().listViewExplorerLeft->RootFolder();
  const QString leftFolder = left && !left->IsVirtual() ? left->PathName() : QString();
  // The left list moves only if it stands outside the account's folder. With "C:/web" as local
  // folder, a list at "C:/web/img" stays and one at "C:/docs" changes to "C:/web".
  if (FFtpChangeToLocalDir && !FFtpLocalDir.isEmpty() && QFileInfo(FFtpLocalDir).isDir() &&
      (leftFolder.isEmpty() || !FolderAtOrBelow(leftFolder, FFtpLocalDir)))
    Explorer().listViewExplorerLeft->SetRoot(FFtpLocalDir);
  SetFtpConnectedState(true);
  return true;
}

// After the dialog the folder is the account's start folder. A plain reconnect leaves
// FFtpCurrentDir alone, so the user comes back to the folder it names.
void TformMain::idFTPAfterClientLogin() {
  if (!FFtpCurrentDir.isEmpty()) {
    DoExplorerFTPChangeDir(FFtpCurrentDir);
    return;
  }
  QString folder;
  try {
    // With no folder known the server is asked where the login landed. If that fails, the name
    // stays empty and is passed on like that.
    folder = idFTP->Pwd();
  } catch (const EFtpError &) {
  }
  DoExplorerFTPChangeDir(folder);
}

void TformMain::DoExplorerDisconnectFromFTP() {
  // Cleared first, because IsFtpConnected() answers true for as long as this flag is set.
  FFtpTransferBusy = false;
  FFtpTransferSize = 0;
  idFTP->Disconnect();
  // Called directly as well, so the controls change even if the client reports no disconnect. A
  // second run just sets the same state again.
  idFTPDisconnected();
}

void TformMain::idFTPDisconnected() { SetFtpConnectedState(false); }

// Brings the list, the folder box, the buttons and the keep-alive timer in line with the
// connection. Connecting, disconnecting and a lost connection all come through here.
void TformMain::SetFtpConnectedState(bool connected) {
  const bool ftpShown = !Explorer().listViewExplorerFTP->isHidden();
  Explorer().listViewExplorerFTP->setEnabled(connected);
  if (!connected)
    ClearFtpList();
  Explorer().barExplorerRightDrivesButtonConnect->setEnabled(!connected);
  Explorer().barExplorerRightDrivesButtonDisconnect->setEnabled(connected);
  Explorer().barExplorerRightDrivesFTPComboBox->setEnabled(connected);
  if (!connected) {
    // Clearing the index and then the text leaves no folder of the old session in the box.
    Explorer().barExplorerRightDrivesFTPComboBox->setCurrentIndex(-1);
    Explorer().barExplorerRightDrivesFTPComboBox->setEditText(QString());
  }
  // The middle bar and the up item serve the local lists too; they follow the FTP state only while it shows.
  if (ftpShown) {
    Explorer().barExplorerRightDrivesUp->setEnabled(connected);
    Explorer().barExplorerMiddleDown->setEnabled(connected && !Explorer().listViewExplorerLeft->isHidden());
    Explorer().barExplorerMiddleUp->setEnabled(connected &&
                                    (!Explorer().listViewExplorerOpenedFiles->isHidden() || !Explorer().listViewExplorerLeft->isHidden()));
  }
  // Values below one minute count as one: 0 gives 60000 ms, 5 gives 300000 ms. Without the option
  // a running timer is stopped.
  if (connected && FFtpNoop)
    timerFtpNoop->start(std::max(1, FFtpNoopMinutes) * 60000);
  else
    timerFtpNoop->stop();
}

// During a transfer the answer is true without asking the client.
bool TformMain::IsFtpConnected() const {
  if (FFtpTransferBusy)
    return true;
  return idFTP && idFTP->Connected();
}

// Returns true with a usable connection, possibly after a question and a new login. Callers must
// expect that dialogs have run and the list has been refilled, and should fetch rows afterwards.
bool TformMain::EnsureFtpConnected() {
  try {
    if (idFTP->Connected())
      return true;
  } catch (const EFtpError &error) {
    // Connection errors and server replies lead on to the reconnect question; other kinds give
    // false without one.
    if (!error.IsConnectionError() && error.Kind() != EFtpError::Reply)
      return false;
  }
  return AskFtpReconnect();
}

bool TformMain::AskFtpReconnect() {
  // With no host there was no connection to lose, so the question is skipped and ConnectFtp()
  // opens the account dialog.
  if (idFTP->Host.trimmed().isEmpty())
    return ConnectFtp();
  if (ShowMessageBox(this,
                     GetString(QStringLiteral("FTPErrorTimeout"),
                               QStringLiteral("Die Verbindung mit dem FTP-Server wurde unterbrochen (evtl. Timeout)!"
                                              "$line_break$Soll versucht werden, die Verbindung wieder herzustellen?")),
                     GetString(QStringLiteral("TitleWarning"), QStringLiteral("Warnung")),
                     MB_YESNO | MB_ICONWARNING) == mrYes) {
    idFTP->Disconnect();
    return ConnectFtp();
  }
  // After a No the controls must show the lost connection, since the client may not have reported
  // it.
  idFTPDisconnected();
  return false;
}

void TformMain::timerFtpNoopTimer() {
  // A running call refuses the NOOP; that tick is skipped, the keep-alive goes on.
  if (FFtpTransferBusy || FFtpListBusy || idFTP->Busy())
    return;
  try {
    idFTP->Noop();
  } catch (const EFtpError &error) {
    // After any other error the timer stops and the user is not disturbed; the next command
    // notices the loss through EnsureFtpConnected(). A new connection starts the timer again.
    if (error.Kind() != EFtpError::Busy)
      timerFtpNoop->stop();
  }
}

// A negative `image` leaves the row without an icon. Making the row current and scrolling to it
// keeps the newest entry in view.
void TformMain::AddFtpLogRow(const QString &text, int image) {
  auto *row = new QTreeWidgetItem(Explorer().listViewExplorerProtocol);
  row->setText(0, QLocale::system().toString(QTime::currentTime(), QLocale::ShortFormat));
  row->setText(1, text);
  if (image >= 0)
    row->setIcon(0, imageList.Icon(image));
  Explorer().listViewExplorerProtocol->setCurrentItem(row);
  Explorer().listViewExplorerProtocol->scrollToItem(row);
  Explorer().barExplorerRightBottomLabelStatus->setText(text);
}

void TformMain::PutToDebugLog(const QString &direction, const QString &data) {
  // The client hands sent lines with the password already masked; they are shown as they come.
  const int image = direction == QLatin1String("<") ? 2 : 36;
  // Data with several lines becomes one row per line. Each row also sets the status label, so the
  // last line remains there.
  for (const QString &line : FtpCutLogLines(data))
    AddFtpLogRow(line, image);
}

// Status texts have no direction, so they get no icon.
void TformMain::idFTPStatus(const QString &text) { AddFtpLogRow(text, -1); }
