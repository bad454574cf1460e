// FTP transfers: one file each way with the overwrite question, whole folders, progress, abort and the run's report.
#include "workspace/FtpController.h"

#include "platform/ftp/FtpClient.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/FrameHost.h"
#include "services/FileHelpers.h"
#include "services/uMainLists.h"
#include "workspace/ExplorerController.h"
#include "workspace/FtpEntry.h"
#include "workspace/FtpPaths.h"
#include "workspace/FtpSound.h"
#include "workspace/ShellCtrls.h"
#include "workspace/uExplorerOverwrite.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>
#include <QProgressBar>
#include <QTreeWidget>

namespace {

// The progress bar counts in steps of this many, so files past 2 GB fit its int range.
constexpr int kProgressSteps = 10000;

// Entries are plain copies taken before the work begins, because entering a remote folder fills
// the FTP list with other rows while the run still needs the old names.
struct TWorkEntry {
  QString Name; // remote name, or local full path
  bool Folder = false;
};

// The rows of the FTP list in their shown order.
QList<TWorkEntry> ListRemoteFolderEntries(const QTreeWidget *list) {
  QList<TWorkEntry> entries;
  for (int i = 0; i < list->topLevelItemCount(); ++i) {
    const auto *row = static_cast<const TFtpListRow *>(list->topLevelItem(i));
    entries << TWorkEntry{row->Entry.Name, row->IsFolder()};
  }
  return entries;
}

// A local folder's files and folders, hidden ones included. Linked folders are
// left out: following them could lead outside the folder or round in a circle.
QList<TWorkEntry> ListLocalFolderEntries(const QString &folder) {
  QList<TWorkEntry> entries;
  const QFileInfoList infos =
      QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  for (const QFileInfo &info : infos) {
    if (info.isDir() && info.isSymLink())
      continue;
    // Entries that are neither, such as a link whose target is gone, are dropped. Paths are
    // absolute because the upload works without a current local folder.
    if (info.isDir() || info.isFile())
      entries << TWorkEntry{info.absoluteFilePath(), info.isDir()};
  }
  return entries;
}

// The file transfers turn these into their own result: Send goes on to the transfer, Skip returns
// true so the loop takes the next file, Stop returns false and ends the whole run.
enum class TOverwrite { Send, Skip, Stop };

// The overwrite question's answer: Yes sends, Yes to all also sends the following files, No skips, Cancel stops the run.
TOverwrite OverwriteDecision(int answer, bool &yesToAll) {
  switch (answer) {
  case mrYesToAll:
    // The download and upload commands keep this flag as a local and hand it down through all
    // folders, so the answer lasts for one run, unlike the FFtpOverwrite setting.
    yesToAll = true;
    return TOverwrite::Send;
  case mrYes:
    return TOverwrite::Send;
  case mrNo:
    return TOverwrite::Skip;
  // Cancel lands here together with every code not named above, so an unexpected answer stops the
  // run instead of overwriting a file.
  default:
    return TOverwrite::Stop;
  }
}

// A name in a remote folder as one path ("/www" and "a.png" give "/www/a.png").
QString RemotePath(const QString &folder, const QString &name) {
  // The root already ends in a slash: "/" and "a.png" give "/a.png", not "//a.png".
  return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// Local time lets the two dates in the overwrite question be compared directly.
QString DateText(const QDateTime &date) { return QLocale().toString(date.toLocalTime(), QLocale::ShortFormat); }

// Drops between the FTP list and the left pane: a drop marks the point and runs the transfer command.
// Filters sit on the lists' viewports, so they see the drags before a list's own handling.
class TFtpDrops : public QObject {
public:
  // `only`: drags from other sources are refused too, so the list never moves its own rows.
  TFtpDrops(TFtpController &ftp, TExplorerController &explorer, QWidget *viewport, std::function<bool(const QObject *)> accepts,
            std::function<void()> run, bool only)
      : QObject(viewport), FFtp(ftp), FExplorer(explorer), FAccepts(std::move(accepts)), FRun(std::move(run)), FOnly(only) {}
  bool eventFilter(QObject *, QEvent *event) override {
    // Qt derives the drag-enter and drag-move events from QDropEvent, so the one cast below fits
    // all three types let through here.
    if (event->type() != QEvent::DragEnter && event->type() != QEvent::DragMove && event->type() != QEvent::Drop)
      return false;
    auto *drop = static_cast<QDropEvent *>(event);
    const bool accepted = FAccepts(drop->source());
    // With FOnly false, as for the left pane, a drag from elsewhere goes on to the list's own
    // handling. With FOnly true, as for the FTP list, it falls into the refusal below.
    if (!accepted && !FOnly)
      return false;
    // Returning true after ignore() keeps the event from the list, which might otherwise accept
    // it. Wanted drags are refused too while a listing or transfer is under way.
    if (!accepted || FFtp.FFtpListBusy || FFtp.FFtpTransferBusy) {
      drop->ignore();
      return true;
    }
    // Copy is forced because a Qt item view may remove the dragged rows from the source after a
    // move.
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (event->type() == QEvent::Drop) {
      // These must be set before FRun is called: the transfer commands take no position and read
      // FDropPending and FDropPoint instead. The point is in viewport coordinates, as indexAt and
      // itemAt expect.
      FExplorer.FDropPending = true;
      FExplorer.FDropPoint = drop->position().toPoint();
      FExplorer.FDropModifiers = drop->modifiers();
      FRun();
    }
    return true;
  }

private:
  // The filter is a child of the viewport and is deleted with it, so both controllers must live at
  // least as long as their lists.
  TFtpController &FFtp;
  TExplorerController &FExplorer;
  std::function<bool(const QObject *)> FAccepts;
  std::function<void()> FRun;
  bool FOnly;
};

}  // namespace

// Call this once: a second call would add another pair of event filters and further connections,
// and one drop or click could then start its command twice.
void TFtpController::ConnectFtpTransfers(QAction *quickUpload) {
  // The work mode is dropped, as uploads and downloads share the same progress handling.
  idFTP->OnWorkBegin = [this](TFtpWorkMode, qint64 maximum) { idFTPWorkBegin(maximum); };
  idFTP->OnWork = [this](TFtpWorkMode, qint64 count) { idFTPWork(count); };
  idFTP->OnWorkEnd = [this](TFtpWorkMode) { idFTPWorkEnd(); };
  FExplorer.barExplorerMiddleAbort->setVisible(false);
  connect(FExplorer.barExplorerMiddleAbort, &QAction::triggered, this, &TFtpController::ExplorerFTPAbort);
  FExplorer.listViewExplorerFTP->setDragDropMode(QAbstractItemView::DragDrop);
  QWidget *ftpView = FExplorer.listViewExplorerFTP->viewport();
  ftpView->installEventFilter(new TFtpDrops(
      *this, FExplorer, ftpView,
      [this](const QObject *source) {
        return source == FExplorer.listViewExplorerLeft || source == FExplorer.listViewExplorerOpenedFiles;
      },
      [this] { FExplorer.ExplorerUpload(); }, true));
  QWidget *leftView = FExplorer.listViewExplorerLeft->viewport();
  // Passing barExplorerMiddleDown as the sender marks a dragged folder as one to fetch;
  // ExplorerFTPDownload would enter it for any other sender.
  leftView->installEventFilter(new TFtpDrops(
      *this, FExplorer, leftView, [this](const QObject *source) { return source == FExplorer.listViewExplorerFTP; },
      [this] { FExplorer.ExplorerDownload(FExplorer.barExplorerMiddleDown); }, false));
  // With the list itself as sender, a folder is entered and a file is opened after its download.
  connect(FExplorer.listViewExplorerFTP, &QTreeWidget::itemDoubleClicked, this,
          [this] { FExplorer.ExplorerDownload(FExplorer.listViewExplorerFTP); });
  connect(quickUpload, &QAction::triggered, this, &TFtpController::QuickFTPUpload);
}

// Both file transfers ask this first, so a cancelled run ends before the next file. The flag is
// cleared before the message, so the user is told once and a later run is not stopped by it.
bool TFtpController::FtpRunCancelled() {
  if (!FFtpCancelRun)
    return false;
  FFtpCancelRun = false;
  ShowMessageBox(FFrame.FrameWindow(), FFrame.GetString(QStringLiteral("AbortFTP"), QStringLiteral("Die Übertragung wurde abgebrochen")),
                 FFrame.GetString(QStringLiteral("TitleInformation"), QStringLiteral("Information")),
                 MB_OK | MB_ICONINFORMATION);
  return true;
}

void TFtpController::SetFtpFileLabels(const QString &name, int index, int count) {
  FExplorer.barExplorerRightBottomLabelFileNumber->setText(QStringLiteral("(%1/%2)").arg(index).arg(count));
  FExplorer.barExplorerRightBottomLabelFile->setText(name);
}

// Automatic mode decides by the file name, otherwise the fixed setting counts. Call it after the
// size query, which switches the client to binary.
void TFtpController::ApplyFtpTransferType(const QString &fileName) {
  const bool binary = FExplorer.FFtpTransferAuto ? IsBinaryTransferFile(fileName) : FExplorer.FFtpTransferBinary;
  idFTP->SetTransferType(binary ? TFtpTransferType::Binary : TFtpTransferType::Ascii);
}

// The line is logged at once and also kept for the report at the end. "a.png" with the reason "No
// space" gives "a.png: No space"; an empty name leaves the reason alone.
void TFtpController::AddFtpRunFailure(const QString &name, const QString &reason) {
  const QString line = name.isEmpty() ? reason : name + QStringLiteral(": ") + reason;
  FFtpRunFailures << line;
  AddFtpLogRow(line, -1);
}

void TFtpController::ReportFtpRunFailures() {
  const QString title = FFrame.GetString(QStringLiteral("TitleWarning"), QStringLiteral("Warnung"));
  if (!FFtpRunSkipped.isEmpty())
    ShowMessageBox(FFrame.FrameWindow(),
                   FFrame.GetString(QStringLiteral("FTPNamesSkipped"),
                             QStringLiteral("Diese Namen des FTP-Servers taugen nicht als lokale Dateinamen und "
                                            "wurden übersprungen:$line_break$%s"))
                       .replace(QLatin1String("%s"), FFtpRunSkipped.join(QLatin1Char('\n'))),
                   title, MB_OK | MB_ICONWARNING);
  if (!FFtpRunFailures.isEmpty())
    ShowMessageBox(FFrame.FrameWindow(),
                   FFrame.GetString(QStringLiteral("FTPTransferFailures"),
                             QStringLiteral("Diese Dateien wurden nicht übertragen:$line_break$%s"))
                       .replace(QLatin1String("%s"), FFtpRunFailures.join(QLatin1Char('\n'))),
                   title, MB_OK | MB_ICONWARNING);
  // Both lists are emptied after showing, so the next report names only what went wrong since this
  // one.
  FFtpRunSkipped.clear();
  FFtpRunFailures.clear();
}

int TFtpController::AskFtpOverwrite(const QString &name, qint64 localSize, const QDateTime &localDate, qint64 remoteSize,
                               const QDateTime &remoteDate) {
  if (!formExplorerOverwrite)
    formExplorerOverwrite = new TformExplorerOverwrite(FFrame.FrameWindow());
  TformExplorerOverwrite *form = formExplorerOverwrite;
  // The form is built once and reused, so the box is set from the setting each time; otherwise it
  // would keep its last state.
  form->checkBoxShow->setChecked(!FFtpOverwrite);
  QString text = FFrame.GetString(QStringLiteral("FileExists"),
                           QStringLiteral("Die Datei '%s' existiert bereits, möchten Sie sie überschreiben?"
                                          "$line_break$$line_break$Lokale Datei$line_break$Größe: %s$line_break$"
                                          "Geändert am: %s$line_break$$line_break$FTP-Datei$line_break$Größe: %s"
                                          "$line_break$Geändert am: %s"));
  // Each value goes into the first "%s" found, so a translated text must keep this order: name,
  // local size and date, remote size and date. A text with fewer placeholders drops the last
  // values.
  for (const QString &value :
       {name, FtpSizeText(localSize), DateText(localDate), FtpSizeText(remoteSize), DateText(remoteDate)}) {
    const int at = text.indexOf(QLatin1String("%s"));
    if (at >= 0)
      text.replace(at, 2, value);
  }
  form->labelConfirm->setText(text);
  const int answer = ExecModal(form);
  // A ticked box turns the question off for later files whichever button closed the form. With
  // FFtpOverwrite false, existing files are overwritten without asking.
  if (form->checkBoxShow->isChecked())
    FFtpOverwrite = false;
  return answer;
}

// False ends the whole run; true only means go on, not success, as skipped and failed files return
// it too. The name is looked up in the server's current folder, so the caller must have entered
// that first.
bool TFtpController::FtpDownloadFile(const QString &remoteName, const QString &localFolder, bool openAfter, int count,
                                int index, bool &yesToAll) {
  if (FtpRunCancelled())
    return false;
  SetFtpFileLabels(remoteName, index, count);
  // The name comes from the server. One like ".." or with a slash could lead outside localFolder,
  // so it is noted as skipped and never joined to the path.
  if (!IsSafeLocalName(remoteName)) {
    FFtpRunSkipped << remoteName;
    AddFtpLogRow(remoteName, -1);
    return true;
  }
  const QString local = QDir(localFolder).filePath(remoteName);
  try {
    // Many servers refuse a size query in ASCII mode or count differently there, so it is made in
    // binary; ApplyFtpTransferType then sets the type for the file itself.
    idFTP->SetTransferType(TFtpTransferType::Binary);
    QDateTime remoteDate = idFTP->FileDate(remoteName);
    // A negative size counts as 0. idFTPWorkBegin falls back to this value when the client gives
    // no maximum, and with 0 the bar stays at its start.
    FFtpTransferSize = std::max<qint64>(0, idFTP->Size(remoteName));
    ApplyFtpTransferType(remoteName);
    const QFileInfo localInfo(local);
    if (localInfo.exists() && !yesToAll && FFtpOverwrite) {
      const TOverwrite decision = OverwriteDecision(AskFtpOverwrite(remoteName, localInfo.size(), localInfo.lastModified(), FFtpTransferSize, remoteDate), yesToAll);
      if (decision != TOverwrite::Send)
        return decision == TOverwrite::Skip;
    }
    idFTP->Get(remoteName, local, true);
    // Checked after Get because an abort may be clicked too late to stop the transfer; the file is
    // then complete but is not opened.
    if (openAfter && !FFtpCancelOpen)
      FFrame.OpenListedFile(local);
  } catch (const EFtpError &error) {
    // An abort is no failure to report. FFtpCancelRun is still set, so the next file's
    // FtpRunCancelled shows the message and ends the run.
    if (error.Kind() != EFtpError::Aborted)
      AddFtpRunFailure(remoteName, error.Message());
    // The failure is noted first, then a lost connection leaves all folder levels at once, as the
    // remaining files would fail too. Other errors cost this file alone.
    if (error.IsConnectionError())
      throw;
  }
  return true;
}

bool TFtpController::FtpUploadFile(const QString &localPath, bool &yesToAll, int index, int count) {
  if (FtpRunCancelled())
    return false;
  const QFileInfo localInfo(localPath);
  const QString name = localInfo.fileName();
  SetFtpFileLabels(name, index, count);
  try {
    QDateTime remoteDate = QDateTime::currentDateTime();
    // Date and size can only be asked for a file that exists, so a new name skips both queries and
    // the question.
    const bool exists = FtpListHasName(name);
    if (exists) {
      idFTP->SetTransferType(TFtpTransferType::Binary);
      remoteDate = idFTP->FileDate(name);
      FFtpTransferSize = std::max<qint64>(0, idFTP->Size(name));
    }
    ApplyFtpTransferType(localPath);
    if (exists && !yesToAll && FFtpOverwrite) {
      const TOverwrite decision = OverwriteDecision(AskFtpOverwrite(name, localInfo.size(), localInfo.lastModified(), FFtpTransferSize, remoteDate), yesToAll);
      if (decision != TOverwrite::Send)
        return decision == TOverwrite::Skip;
    }
    idFTP->Put(localPath, name, false);
  } catch (const EFtpError &error) {
    // The client removes a cut-off copy; one it could not remove is named, an aborted upload included.
    if (!error.PartialRemoteFile().isEmpty())
      AddFtpRunFailure(name, error.Message() + QStringLiteral(" - ") +
                                 FFrame.GetString(QStringLiteral("FTPPartialFileLeft"),
                                           QStringLiteral("Auf dem Server ist eine unvollständige Datei "
                                                          "geblieben: %s"))
                                     .replace(QLatin1String("%s"), RemotePath(FFtpCurrentDir, error.PartialRemoteFile())));
    else if (error.Kind() != EFtpError::Aborted)
      AddFtpRunFailure(name, error.Message());
    if (error.IsConnectionError())
      throw;
  }
  return true;
}

// Goes depth first: make the local folder, enter the remote one, fetch its entries, go back up.
// remoteName is relative to the server's current folder, so the caller must be in its parent.
bool TFtpController::FtpDownloadFolderRecursive(const QString &localParent, const QString &remoteName, bool &yesToAll) {
  if (!IsSafeLocalName(remoteName)) {
    FFtpRunSkipped << remoteName;
    AddFtpLogRow(remoteName, -1);
    return true;
  }
  const QString target = QDir(localParent).filePath(remoteName);
  // An existing local folder is reused, and its files then meet the overwrite question one by one.
  if (!QFileInfo(target).isDir() && !QDir().mkpath(target)) {
    AddFtpRunFailure(remoteName, FFrame.GetString(QStringLiteral("FTPFolderNotCreated"),
                                           QStringLiteral("Der lokale Ordner kann nicht erstellt werden")));
    return true;
  }
  FExplorer.listViewExplorerLeft->SetRoot(target);
  // A folder that cannot be entered is left out; the list would still show the folder above.
  if (!DoExplorerFTPChangeDir(remoteName))
    return true;
  // The names are copied before the loop, since each subfolder entered below refills the list.
  const QList<TWorkEntry> entries = ListRemoteFolderEntries(FExplorer.listViewExplorerFTP);
  for (int i = 0; i < entries.size(); ++i) {
    const bool done = entries[i].Folder
                          ? FtpDownloadFolderRecursive(target, entries[i].Name, yesToAll)
                          : FtpDownloadFile(entries[i].Name, target, false, int(entries.size()), i + 1, yesToAll);
    if (!done)
      return false;
  }
  // Both sides return to the parent, where the caller's loop expects to find its next name.
  FExplorer.listViewExplorerLeft->SetRoot(localParent);
  DoExplorerFTPChangeDir(QStringLiteral(".."));
  return true;
}

// Only the last part of localFolder becomes the remote name: "/home/site/img" makes or enters
// "img". The path must not end in a slash, which would leave that name empty.
bool TFtpController::FtpUploadFolderRecursive(const QString &, const QString &localFolder, bool &yesToAll) {
  const QString name = QFileInfo(localFolder).fileName();
  if (!FtpListHasName(name)) {
    try {
      idFTP->MakeDir(name);
    } catch (const EFtpError &error) {
      // A refusal may just mean that the folder is already there, so the folder change below
      // decides whether to go on. Other kinds of error end the run.
      if (error.Kind() != EFtpError::Reply)
        throw;
    }
  }
  // Files of a folder that cannot be entered would land in the folder above.
  if (!DoExplorerFTPChangeDir(name))
    return true;
  const QList<TWorkEntry> entries = ListLocalFolderEntries(localFolder);
  for (int i = 0; i < entries.size(); ++i) {
    const bool done = entries[i].Folder ? FtpUploadFolderRecursive(localFolder, entries[i].Name, yesToAll)
                                        : FtpUploadFile(entries[i].Name, yesToAll, i + 1, int(entries.size()));
    if (!done)
      return false;
  }
  // Without this step the next sibling would be created inside this folder.
  DoExplorerFTPChangeDir(QStringLiteral(".."));
  return true;
}

// Works in three stages: a folder may simply be entered, otherwise the local target is settled,
// then the selected rows are fetched in one FTP command.
void TFtpController::ExplorerFTPDownload(QObject *sender) {
  if (FFtpListBusy)
    return;
  // The flag is taken and cleared before the other checks, so a drop turned down below cannot set
  // the target of a later click.
  const bool dropped = FExplorer.FDropPending;
  FExplorer.FDropPending = false;
  const auto *current = static_cast<const TFtpListRow *>(FExplorer.listViewExplorerFTP->currentItem());
  // A row can stay current after it has been deselected, so both are required.
  if (FFtpTransferBusy || !current || !current->isSelected())
    return;
  if (current->IsFolder() && sender != FExplorer.barExplorerMiddleDown) {
    if (EnsureFtpConnected()) {
      FExplorer.listViewExplorerFTP->setEnabled(false);
      FExplorer.barExplorerMiddleAbort->setVisible(true);
      // The name is captured by value because the row may be gone once the list shows the new
      // folder.
      RunFtpCommand([this, name = current->Entry.Name] { DoExplorerFTPChangeDir(name); });
    }
    EndFtpRun();
    return;
  }
  if (FExplorer.listViewExplorerLeft->isHidden())
    return;
  // Every way out after this point goes through EndFtpRun, the failed target check included.
  FExplorer.listViewExplorerFTP->setEnabled(false);
  FExplorer.barExplorerMiddleAbort->setVisible(true);
  bool yesToAll = false;
  QString target;
  if (dropped) {
    const QModelIndex index = FExplorer.listViewExplorerLeft->indexAt(FExplorer.FDropPoint);
    const TShellFolder *row = index.isValid() ? FExplorer.listViewExplorerLeft->GetFolder(index.row()) : nullptr;
    if (row && row->IsFolderEntry())
      target = row->PathName();
  }
  // A drop on a file row or on empty space lands here, as does a click: the pane's own folder is
  // the target. A virtual folder has no path to write to and leaves the target empty.
  if (target.isEmpty() && FExplorer.listViewExplorerLeft->RootFolder() && !FExplorer.listViewExplorerLeft->RootFolder()->IsVirtual())
    target = FExplorer.listViewExplorerLeft->RootFolder()->PathName();
  if (target.isEmpty() || !QFileInfo(target).isDir()) {
    ShowMessageBox(FFrame.FrameWindow(),
                   FFrame.GetString(QStringLiteral("DownloadError"),
                             QStringLiteral("In das Verzeichnis '%s' kann nicht heruntergeladen werden!$line_break$"
                                            "Bitte wählen Sie im Datei-Explorer ein anderes Verzeichnis."))
                       .replace(QLatin1String("%s"), target),
                   FFrame.GetString(QStringLiteral("TitleWarning"), QStringLiteral("Warnung")), MB_OK | MB_ICONWARNING);
    EndFtpRun();
    return;
  }
  const bool openAfter = sender == FExplorer.listViewExplorerFTP || sender == popupExplorerFTPOpen;
  QList<TWorkEntry> entries;
  for (int i = 0; i < FExplorer.listViewExplorerFTP->topLevelItemCount(); ++i) {
    const auto *row = static_cast<const TFtpListRow *>(FExplorer.listViewExplorerFTP->topLevelItem(i));
    if (row->isSelected())
      entries << TWorkEntry{row->Entry.Name, row->IsFolder()};
  }
  // The lambda refers to this method's locals, so RunFtpCommand must finish it before returning.
  if (EnsureFtpConnected())
    RunFtpCommand([&] {
      for (int i = 0; i < entries.size(); ++i) {
        const bool done =
            entries[i].Folder
                ? FtpDownloadFolderRecursive(target, entries[i].Name, yesToAll)
                : FtpDownloadFile(entries[i].Name, target, openAfter, int(entries.size()), i + 1, yesToAll);
        // This leaves only the lambda: a stopped run gets no sound and no reload, but EndFtpRun
        // still follows.
        if (!done)
          return;
      }
      if (FFtpSounds)
        PlayFtpSound(QStringLiteral("ready.wav"));
      FExplorer.listViewExplorerLeft->ReloadFolder();
    });
  EndFtpRun();
}

void TFtpController::ExplorerFTPUpload() {
  if (FFtpListBusy)
    return;
  const bool dropped = FExplorer.FDropPending;
  FExplorer.FDropPending = false;
  FExplorer.listViewExplorerFTP->setEnabled(false);
  FExplorer.barExplorerMiddleAbort->setVisible(true);
  bool yesToAll = false;
  // A drop onto a folder row of the FTP list puts the files into that folder.
  const auto openDropFolder = [this, dropped] {
    if (!dropped)
      return;
    const auto *row = static_cast<const TFtpListRow *>(FExplorer.listViewExplorerFTP->itemAt(FExplorer.FDropPoint));
    if (row && row->IsFolder())
      DoExplorerFTPChangeDir(row->Entry.Name);
  };
  const auto finish = [this] {
    DoExplorerFTPChangeDir(FtpServerFolder());
    if (FFtpSounds)
      PlayFtpSound(QStringLiteral("ready.wav"));
  };
  // A selection in the visible left pane comes first; otherwise the current row of the opened
  // files is sent, if that list is visible.
  if (!FExplorer.listViewExplorerLeft->isHidden() && FExplorer.listViewExplorerLeft->SelectedIndex() >= 0) {
    const TShellFolder *root = FExplorer.listViewExplorerLeft->RootFolder();
    const QString base = root && !root->IsVirtual() ? root->PathName() : QString();
    QList<TWorkEntry> entries;
    for (int row : FExplorer.listViewExplorerLeft->SelectedRows())
      if (const TShellFolder *item = FExplorer.listViewExplorerLeft->GetFolder(row); item && !item->IsVirtual())
        entries << TWorkEntry{item->PathName(), item->IsFolderEntry()};
    if (EnsureFtpConnected())
      RunFtpCommand([&] {
        openDropFolder();
        for (int i = 0; i < entries.size(); ++i) {
          const bool done = entries[i].Folder ? FtpUploadFolderRecursive(base, entries[i].Name, yesToAll)
                                              : FtpUploadFile(entries[i].Name, yesToAll, i + 1, int(entries.size()));
          if (!done)
            return;
        }
        finish();
      });
  } else if (!FExplorer.listViewExplorerOpenedFiles->isHidden()) {
    QTreeWidgetItem *row = FExplorer.listViewExplorerOpenedFiles->currentItem();
    const int index = row ? FExplorer.listViewExplorerOpenedFiles->indexOfTopLevelItem(row) : -1;
    // Rows and OpenedFileList are matched by position, so an index outside the list gives an empty
    // path and nothing is sent.
    const QString path = index >= 0 && index < OpenedFileList.size() ? OpenedFileList[index] : QString();
    // An untitled document has no file on disk to send.
    if (!path.isEmpty() && !FFrame.UntitledDocument(path) && QFileInfo(path).isFile() && EnsureFtpConnected())
      RunFtpCommand([&] {
        openDropFolder();
        if (FtpUploadFile(path, yesToAll, 1, 1))
          finish();
      });
  }
  EndFtpRun();
}

// FFtpCancelRun is left alone here: an abort clicked between two files must still end the run,
// while the other two flags concern one transfer.
void TFtpController::idFTPWorkBegin(qint64 maximum) {
  FFtpTransferBusy = true;
  FFtpAbortTransfer = false;
  FFtpCancelOpen = false;
  FFtpTransferStart = QDateTime::currentDateTime();
  FFtpSpeed = 0;
  FFtpProgressMaximum = maximum > 0 ? maximum : FFtpTransferSize;
  FExplorer.barExplorerRightBottomProgressbar->setRange(0, kProgressSteps);
  FExplorer.barExplorerRightBottomProgressbar->setValue(0);
}

void TFtpController::idFTPWork(qint64 count) {
  const double seconds = FFtpTransferStart.msecsTo(QDateTime::currentDateTime()) / 1000.0;
  // 2,048,000 bytes after 4 seconds give 2000 / 4 = 500 KB/s. Without elapsed time the old speed
  // stays, which avoids dividing by zero.
  if (seconds > 0)
    FFtpSpeed = double(count) / 1024.0 / seconds;
  FExplorer.barExplorerRightBottomLabelDuration->setText(FtpRemainingText(FFtpProgressMaximum, count, FFtpSpeed));
  FExplorer.barExplorerRightBottomLabelSpeed->setText(FtpSpeedText(FFtpSpeed));
  // The click only sets a flag; the client is told here, at its next progress report.
  if (FFtpAbortTransfer) {
    FFtpAbortTransfer = false;
    idFTP->Abort();
  }
  // 1,500,000 of 3,000,000 bytes give step 5000 of 10000. A count above the maximum leaves the bar
  // where it is.
  if (FFtpProgressMaximum > 0 && count <= FFtpProgressMaximum)
    FExplorer.barExplorerRightBottomProgressbar->setValue(int(count * kProgressSteps / FFtpProgressMaximum));
}

void TFtpController::idFTPWorkEnd() {
  // Cleared so that the next transfer cannot take over this file's size as its maximum.
  FFtpTransferSize = 0;
  FFtpTransferBusy = false;
  FExplorer.barExplorerRightBottomProgressbar->setValue(0);
  FFtpSpeed = 0;
}

// Three flags, as each is used up at its own point: the running transfer, the rest of the run, and
// opening the finished file.
void TFtpController::ExplorerFTPAbort() {
  FFtpAbortTransfer = true;
  FFtpCancelRun = true;
  FFtpCancelOpen = true;
}
