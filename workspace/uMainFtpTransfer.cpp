// FTP transfers: one file each way with the overwrite question, whole folders, progress, abort and the run's report.
#include "app/uMain.h"
#include "documents/uChild.h"
#include "documents/uChildOpen.h"
#include "platform/ftp/FtpClient.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/uHelpFunctions.h"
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
#include <QProgressBar>
#include <QTreeWidget>

namespace {

// The progress bar counts in steps of this many, so files past 2 GB fit its int range.
constexpr int kProgressSteps = 10000;

// Work lists of these entries are copied out of the widgets before a run starts, because entering
// a folder during the run shows other rows in the same list.
struct TWorkEntry {
  QString Name; // remote name, or local full path
  bool Folder = false;
};

// The rows of the FTP list in their shown order.
QList<TWorkEntry> ListRemoteFolderEntries(const QTreeWidget *list) {
  QList<TWorkEntry> entries;
  for (int i = 0; i < list->topLevelItemCount(); ++i) {
    // The cast is unchecked, so the FTP list may hold no rows of another type than TFtpListRow.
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
    // QFileInfo looks through links, so a link to a folder reports both isDir and isSymLink. A
    // link to a file passes this test and is sent as a normal file.
    if (info.isDir() && info.isSymLink())
      continue;
    // QDir::System also lists pipes, sockets and broken links. They are neither folder nor file
    // and are dropped here.
    if (info.isDir() || info.isFile())
      entries << TWorkEntry{info.absoluteFilePath(), info.isDir()};
  }
  return entries;
}

// Send transfers the file, Skip goes on with the next one, and Stop ends the run, including the
// folders above the current one.
enum class TOverwrite { Send, Skip, Stop };

// The overwrite question's answer: Yes sends, Yes to all also sends the following files, No skips, Cancel stops the run.
TOverwrite OverwriteDecision(int answer, bool &yesToAll) {
  // yesToAll is only ever set here, never cleared. The callers pass one variable through the whole
  // run, so a single "Yes to all" also covers files in deeper folders.
  switch (answer) {
  case mrYesToAll:
    yesToAll = true;
    return TOverwrite::Send;
  case mrYes:
    return TOverwrite::Send;
  case mrNo:
    return TOverwrite::Skip;
  // Anything that is not one of the three answers above counts as Cancel, so an unexpected result
  // can't overwrite a file.
  default:
    return TOverwrite::Stop;
  }
}

// A name in a remote folder as one path ("/www" and "a.png" give "/www/a.png").
QString RemotePath(const QString &folder, const QString &name) {
  // The root folder already ends in a slash: "/" and "a.png" give "/a.png", not "//a.png".
  return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// Both dates in the overwrite question pass through here, so the server's date and the local one
// are shown in the same time zone.
QString DateText(const QDateTime &date) { return QLocale().toString(date.toLocalTime(), QLocale::ShortFormat); }

// Drops between the FTP list and the left pane: a drop marks the point and runs the transfer command.
// Filters sit on the lists' viewports, so they see the drags before a list's own handling.
class TFtpDrops : public QObject {
public:
  // `only`: drags from other sources are refused too, so the list never moves its own rows.
  TFtpDrops(TformMain &main, QWidget *viewport, std::function<bool(const QObject *)> accepts,
            std::function<void()> run, bool only)
      : QObject(viewport), FMain(main), FAccepts(std::move(accepts)), FRun(std::move(run)), FOnly(only) {}
  // Returning true keeps the event from the list, and returning false leaves it to the list's own
  // drag handling. The viewport is the filter's parent, so the filter is destroyed along with it.
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() != QEvent::DragEnter && event->type() != QEvent::DragMove && event->type() != QEvent::Drop)
      return false;
    auto *drop = static_cast<QDropEvent *>(event);
    const bool accepted = FAccepts(drop->source());
    // With FOnly unset, drags from foreign sources go on to the list, which keeps its normal drops
    // working.
    if (!accepted && !FOnly)
      return false;
    // While a listing or transfer runs, even a suitable drop is refused, since its command would
    // run into the one still working.
    if (!accepted || FMain.FFtpListBusy || FMain.FFtpTransferBusy) {
      drop->ignore();
      return true;
    }
    // The action is forced to copy so that the drag's source doesn't take the drop for a move and
    // remove its own rows.
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (event->type() == QEvent::Drop) {
      // The drop's details must be stored before FRun, because the transfer commands read them
      // from the explorer. The position is in viewport coordinates, which is what itemAt and
      // indexAt expect there.
      FMain.Explorer().FDropPending = true;
      FMain.Explorer().FDropPoint = drop->position().toPoint();
      FMain.Explorer().FDropModifiers = drop->modifiers();
      FRun();
    }
    return true;
  }

private:
  TformMain &FMain;
  std::function<bool(const QObject *)> FAccepts;
  std::function<void()> FRun;
  bool FOnly;
};

}  // namespace

void TformMain::ConnectFtpTransfers() {
  // The client reports progress through these three callbacks. The transfer direction is ignored,
  // as uploads and downloads share one progress bar.
  idFTP->OnWorkBegin = [this](TFtpWorkMode, qint64 maximum) { idFTPWorkBegin(maximum); };
  idFTP->OnWork = [this](TFtpWorkMode, qint64 count) { idFTPWork(count); };
  idFTP->OnWorkEnd = [this](TFtpWorkMode) { idFTPWorkEnd(); };
  Explorer().barExplorerMiddleAbort->setVisible(false);
  connect(Explorer().barExplorerMiddleAbort, &QAction::triggered, this, &TformMain::ExplorerFTPAbort);
  Explorer().listViewExplorerFTP->setDragDropMode(QAbstractItemView::DragDrop);
  QWidget *ftpView = Explorer().listViewExplorerFTP->viewport();
  // The final true makes this filter refuse everything except drags from the left pane and the
  // opened files list.
  ftpView->installEventFilter(new TFtpDrops(
      *this, ftpView,
      [this](const QObject *source) {
        return source == Explorer().listViewExplorerLeft || source == Explorer().listViewExplorerOpenedFiles;
      },
      [this] { Explorer().ExplorerUpload(); }, true));
  QWidget *leftView = Explorer().listViewExplorerLeft->viewport();
  // Here the final argument is false, so drags that don't come from the FTP list still reach the
  // left pane. The download is started with the middle button's action as sender, because
  // ExplorerFTPDownload opens a folder for other senders instead of downloading it.
  leftView->installEventFilter(new TFtpDrops(
      *this, leftView, [this](const QObject *source) { return source == Explorer().listViewExplorerFTP; },
      [this] { Explorer().ExplorerDownload(Explorer().barExplorerMiddleDown); }, false));
  connect(Explorer().listViewExplorerFTP, &QTreeWidget::itemDoubleClicked, this,
          [this] { Explorer().ExplorerDownload(Explorer().listViewExplorerFTP); });
  connect(actionFTP, &QAction::triggered, this, &TformMain::QuickFTPUpload);
  connect(popupFilesFTP, &QAction::triggered, this, &TformMain::FilesFTPUpload);
}

// Consumes the cancel request: the message appears once and the flag is cleared, so the next run
// starts without it. The caller that gets true must return false to end the run, as a second call
// would no longer see the request.
bool TformMain::FtpRunCancelled() {
  if (!FFtpCancelRun)
    return false;
  FFtpCancelRun = false;
  ShowMessageBox(this, GetString(QStringLiteral("AbortFTP"), QStringLiteral("Die Übertragung wurde abgebrochen")),
                 GetString(QStringLiteral("TitleInformation"), QStringLiteral("Information")),
                 MB_OK | MB_ICONINFORMATION);
  return true;
}

void TformMain::SetFtpFileLabels(const QString &name, int index, int count) {
  // The index counts from 1, so the third of twelve entries shows "(3/12)".
  Explorer().barExplorerRightBottomLabelFileNumber->setText(QStringLiteral("(%1/%2)").arg(index).arg(count));
  Explorer().barExplorerRightBottomLabelFile->setText(name);
}

// In automatic mode the file name decides between binary and ASCII, otherwise the user's setting
// does. Call it right before the transfer, after any size query, since those switch the client to
// binary.
void TformMain::ApplyFtpTransferType(const QString &fileName) {
  const bool binary = Explorer().FFtpTransferAuto ? IsBinaryTransferFile(fileName) : Explorer().FFtpTransferBinary;
  idFTP->SetTransferType(binary ? TFtpTransferType::Binary : TFtpTransferType::Ascii);
}

void TformMain::AddFtpRunFailure(const QString &name, const QString &reason) {
  // With an empty name only the reason is listed, for failures that belong to no single file.
  const QString line = name.isEmpty() ? reason : name + QStringLiteral(": ") + reason;
  FFtpRunFailures << line;
  AddFtpLogRow(line, -1);
}

// Refused names and failed files are shown in separate messages, each only if there is something
// to tell. Both lists are then emptied so that the next report doesn't repeat them.
void TformMain::ReportFtpRunFailures() {
  const QString title = GetString(QStringLiteral("TitleWarning"), QStringLiteral("Warnung"));
  if (!FFtpRunSkipped.isEmpty())
    ShowMessageBox(this,
                   GetString(QStringLiteral("FTPNamesSkipped"),
                             QStringLiteral("Diese Namen des FTP-Servers taugen nicht als lokale Dateinamen und "
                                            "wurden übersprungen:$line_break$%s"))
                       .replace(QLatin1String("%s"), FFtpRunSkipped.join(QLatin1Char('\n'))),
                   title, MB_OK | MB_ICONWARNING);
  if (!FFtpRunFailures.isEmpty())
    ShowMessageBox(this,
                   GetString(QStringLiteral("FTPTransferFailures"),
                             QStringLiteral("Diese Dateien wurden nicht übertragen:$line_break$%s"))
                       .replace(QLatin1String("%s"), FFtpRunFailures.join(QLatin1Char('\n'))),
                   title, MB_OK | MB_ICONWARNING);
  FFtpRunSkipped.clear();
  FFtpRunFailures.clear();
}

// Returns the raw dialog result, which OverwriteDecision translates. The form is created on first
// use and kept, so its checkbox has to be set again for each question.
int TformMain::AskFtpOverwrite(const QString &name, qint64 localSize, const QDateTime &localDate, qint64 remoteSize,
                               const QDateTime &remoteDate) {
  if (!formExplorerOverwrite)
    formExplorerOverwrite = new TformExplorerOverwrite(this);
  TformExplorerOverwrite *form = formExplorerOverwrite;
  form->checkBoxShow->setChecked(!FFtpOverwrite);
  QString text = GetString(QStringLiteral("FileExists"),
                           QStringLiteral("Die Datei '%s' existiert bereits, möchten Sie sie überschreiben?"
                                          "$line_break$$line_break$Lokale Datei$line_break$Größe: %s$line_break$"
                                          "Geändert am: %s$line_break$$line_break$FTP-Datei$line_break$Größe: %s"
                                          "$line_break$Geändert am: %s"));
  // Each value replaces the first "%s" still left, so a translated text must keep the order name,
  // local size, local date, remote size, remote date. A text with fewer placeholders just drops
  // the last values.
  for (const QString &value :
       {name, FtpSizeText(localSize), DateText(localDate), FtpSizeText(remoteSize), DateText(remoteDate)}) {
    const int at = text.indexOf(QLatin1String("%s"));
    if (at >= 0)
      text.replace(at, 2, value);
  }
  form->labelConfirm->setText(text);
  const int answer = ExecModal(form);
  // The checkbox counts whichever button was pressed. Unlike yesToAll, which is a local of one
  // run, this member keeps its value after the run ends.
  if (form->checkBoxShow->isChecked())
    FFtpOverwrite = false;
  return answer;
}

// Returns false only if the run must end, by an abort or by Cancel in the question. A skipped or
// failed file returns true, so the remaining files still get their turn.
bool TformMain::FtpDownloadFile(const QString &remoteName, const QString &localFolder, bool openAfter, int count,
                                int index, bool &yesToAll) {
  if (FtpRunCancelled())
    return false;
  SetFtpFileLabels(remoteName, index, count);
  // The name comes from the server and becomes part of a local path, so it is checked before that
  // path is built. A refused name is noted for the report and the run goes on.
  if (!IsSafeLocalName(remoteName)) {
    FFtpRunSkipped << remoteName;
    AddFtpLogRow(remoteName, -1);
    return true;
  }
  const QString local = QDir(localFolder).filePath(remoteName);
  try {
    // A server's size answer depends on the transfer type, and some refuse it in ASCII mode. So
    // the queries run in binary, and the file's real type is set only afterwards.
    idFTP->SetTransferType(TFtpTransferType::Binary);
    QDateTime remoteDate = idFTP->FileDate(remoteName);
    // A negative size becomes 0. The value feeds the overwrite question and stands in as the
    // progress maximum if the client reports none.
    FFtpTransferSize = std::max<qint64>(0, idFTP->Size(remoteName));
    ApplyFtpTransferType(remoteName);
    const QFileInfo localInfo(local);
    if (localInfo.exists() && !yesToAll && FFtpOverwrite) {
      const TOverwrite decision = OverwriteDecision(AskFtpOverwrite(remoteName, localInfo.size(), localInfo.lastModified(), FFtpTransferSize, remoteDate), yesToAll);
      // Skip gives true and the run continues, Stop gives false and ends it.
      if (decision != TOverwrite::Send)
        return decision == TOverwrite::Skip;
    }
    idFTP->Get(remoteName, local, true);
    // Starting a transfer clears FFtpCancelOpen and an abort sets it again, so a file whose
    // download was aborted is not opened.
    if (openAfter && !FFtpCancelOpen)
      OpenOrActivateFile(local);
  } catch (const EFtpError &error) {
    // An abort is the user's own wish and is not listed as a failure. FFtpCancelRun is still set
    // then, and the next file's FtpRunCancelled ends the run.
    if (error.Kind() != EFtpError::Aborted)
      AddFtpRunFailure(remoteName, error.Message());
    // With the connection gone the remaining files would fail too, so the error is passed on to
    // end the run. It has been recorded above by then.
    if (error.IsConnectionError())
      throw;
  }
  return true;
}

// The file goes into the current remote folder under its bare name, so the caller must have
// entered the right folder first. The return value means the same as in FtpDownloadFile.
bool TformMain::FtpUploadFile(const QString &localPath, bool &yesToAll, int index, int count) {
  if (FtpRunCancelled())
    return false;
  const QFileInfo localInfo(localPath);
  const QString name = localInfo.fileName();
  SetFtpFileLabels(name, index, count);
  try {
    // Only a starting value: the question is asked just for existing files, and for those the
    // server's date replaces it.
    QDateTime remoteDate = QDateTime::currentDateTime();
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
                                 GetString(QStringLiteral("FTPPartialFileLeft"),
                                           QStringLiteral("Auf dem Server ist eine unvollständige Datei "
                                                          "geblieben: %s"))
                                     .replace(QLatin1String("%s"), RemotePath(FFtpCurrentDir, error.PartialRemoteFile())));
    else if (error.Kind() != EFtpError::Aborted)
      AddFtpRunFailure(name, error.Message());
    // As with downloads, a lost connection ends the run, while other errors cost only this one
    // file.
    if (error.IsConnectionError())
      throw;
  }
  return true;
}

// Mirrors one remote folder: create it locally, enter it on the server, work through its entries,
// then step back up on both sides. It expects the FTP list to show the folder that contains
// remoteName, and leaves it there again when all entries are done.
bool TformMain::FtpDownloadFolderRecursive(const QString &localParent, const QString &remoteName, bool &yesToAll) {
  if (!IsSafeLocalName(remoteName)) {
    FFtpRunSkipped << remoteName;
    AddFtpLogRow(remoteName, -1);
    return true;
  }
  const QString target = QDir(localParent).filePath(remoteName);
  // An existing local folder is reused, so its contents merge with the download. If a file of that
  // name is in the way, mkpath fails and the folder is reported and left out.
  if (!QFileInfo(target).isDir() && !QDir().mkpath(target)) {
    AddFtpRunFailure(remoteName, GetString(QStringLiteral("FTPFolderNotCreated"),
                                           QStringLiteral("Der lokale Ordner kann nicht erstellt werden")));
    return true;
  }
  Explorer().listViewExplorerLeft->SetRoot(target);
  // A folder that cannot be entered is left out; the list would still show the folder above.
  if (!DoExplorerFTPChangeDir(remoteName))
    return true;
  // The copy is essential, as each subfolder fills the same list widget with its own rows while
  // this loop is still running.
  const QList<TWorkEntry> entries = ListRemoteFolderEntries(Explorer().listViewExplorerFTP);
  for (int i = 0; i < entries.size(); ++i) {
    // The counter restarts in each folder and includes subfolders: the second of five entries
    // shows "(2/5)". Files inside folders are never opened after the download.
    const bool done = entries[i].Folder
                          ? FtpDownloadFolderRecursive(target, entries[i].Name, yesToAll)
                          : FtpDownloadFile(entries[i].Name, target, false, int(entries.size()), i + 1, yesToAll);
    // A stopped run returns at once through all levels, without the steps back up below.
    if (!done)
      return false;
  }
  Explorer().listViewExplorerLeft->SetRoot(localParent);
  DoExplorerFTPChangeDir(QStringLiteral(".."));
  return true;
}

bool TformMain::FtpUploadFolderRecursive(const QString &, const QString &localFolder, bool &yesToAll) {
  // fileName gives the last part of the path, "img" for "/home/x/site/img". The path must not end
  // in a slash, or the name would be empty.
  const QString name = QFileInfo(localFolder).fileName();
  if (!FtpListHasName(name)) {
    try {
      idFTP->MakeDir(name);
    } catch (const EFtpError &error) {
      // A refusal by the server is tolerated, since the folder may exist without being in the
      // list. Whether it can be used shows when it is entered below. Other errors end the run.
      if (error.Kind() != EFtpError::Reply)
        throw;
    }
  }
  // Files of a folder that cannot be entered would land in the folder above.
  if (!DoExplorerFTPChangeDir(name))
    return true;
  const QList<TWorkEntry> entries = ListLocalFolderEntries(localFolder);
  for (int i = 0; i < entries.size(); ++i) {
    // Local entries carry full paths, so they can be handed on as they are, and the remote name is
    // taken from each path.
    const bool done = entries[i].Folder ? FtpUploadFolderRecursive(localFolder, entries[i].Name, yesToAll)
                                        : FtpUploadFile(entries[i].Name, yesToAll, i + 1, int(entries.size()));
    if (!done)
      return false;
  }
  // Goes back to the parent so that the caller's next entry lands beside this folder and not
  // inside it.
  DoExplorerFTPChangeDir(QStringLiteral(".."));
  return true;
}

void TformMain::ExplorerFTPDownload(QObject *sender) {
  if (FFtpListBusy)
    return;
  // The drop mark is read and cleared together, so a later click on the button isn't mistaken for
  // a drop at the old point.
  const bool dropped = Explorer().FDropPending;
  Explorer().FDropPending = false;
  const auto *current = static_cast<const TFtpListRow *>(Explorer().listViewExplorerFTP->currentItem());
  if (FFtpTransferBusy || !current || !current->isSelected())
    return;
  // For a folder, the sender decides: the middle download button, also used for drops, fetches the
  // folder with its contents, while other senders only open it in the FTP list.
  if (current->IsFolder() && sender != Explorer().barExplorerMiddleDown) {
    if (EnsureFtpConnected()) {
      Explorer().listViewExplorerFTP->setEnabled(false);
      Explorer().barExplorerMiddleAbort->setVisible(true);
      // The name is copied into the lambda because changing the folder replaces the rows, and
      // current may then point to a deleted one.
      RunFtpCommand([this, name = current->Entry.Name] { DoExplorerFTPChangeDir(name); });
    }
    EndFtpRun();
    return;
  }
  if (Explorer().listViewExplorerLeft->isHidden())
    return;
  Explorer().listViewExplorerFTP->setEnabled(false);
  Explorer().barExplorerMiddleAbort->setVisible(true);
  bool yesToAll = false;
  QString target;
  if (dropped) {
    // A drop on a folder row downloads into that folder. On a file row or on empty space target
    // stays empty, and the pane's own folder is used below.
    const QModelIndex index = Explorer().listViewExplorerLeft->indexAt(Explorer().FDropPoint);
    const TShellFolder *row = index.isValid() ? Explorer().listViewExplorerLeft->GetFolder(index.row()) : nullptr;
    if (row && row->IsFolderEntry())
      target = row->PathName();
  }
  if (target.isEmpty() && Explorer().listViewExplorerLeft->RootFolder() && !Explorer().listViewExplorerLeft->RootFolder()->IsVirtual())
    target = Explorer().listViewExplorerLeft->RootFolder()->PathName();
  // This also catches an empty target, as when the pane shows a virtual folder, which has no path
  // to write to.
  if (target.isEmpty() || !QFileInfo(target).isDir()) {
    ShowMessageBox(this,
                   GetString(QStringLiteral("DownloadError"),
                             QStringLiteral("In das Verzeichnis '%s' kann nicht heruntergeladen werden!$line_break$"
                                            "Bitte wählen Sie im Datei-Explorer ein anderes Verzeichnis."))
                       .replace(QLatin1String("%s"), target),
                   GetString(QStringLiteral("TitleWarning"), QStringLiteral("Warnung")), MB_OK | MB_ICONWARNING);
    EndFtpRun();
    return;
  }
  // Only a double click or the popup's open command opens the files afterwards. Button and drop
  // downloads just store them.
  const bool openAfter = sender == Explorer().listViewExplorerFTP || sender == popupExplorerFTPOpen;
  QList<TWorkEntry> entries;
  // The selection is collected before the run, because downloading a folder changes the rows of
  // this list.
  for (int i = 0; i < Explorer().listViewExplorerFTP->topLevelItemCount(); ++i) {
    const auto *row = static_cast<const TFtpListRow *>(Explorer().listViewExplorerFTP->topLevelItem(i));
    if (row->isSelected())
      entries << TWorkEntry{row->Entry.Name, row->IsFolder()};
  }
  if (EnsureFtpConnected())
    RunFtpCommand([&] {
      for (int i = 0; i < entries.size(); ++i) {
        const bool done =
            entries[i].Folder
                ? FtpDownloadFolderRecursive(target, entries[i].Name, yesToAll)
                : FtpDownloadFile(entries[i].Name, target, openAfter, int(entries.size()), i + 1, yesToAll);
        // Leaves only the lambda, skipping the sound and the reload. EndFtpRun below still
        // follows.
        if (!done)
          return;
      }
      if (FFtpSounds)
        PlayFtpSound(QStringLiteral("ready.wav"));
      Explorer().listViewExplorerLeft->ReloadFolder();
    });
  EndFtpRun();
}

void TformMain::ExplorerFTPUpload() {
  if (FFtpListBusy)
    return;
  const bool dropped = Explorer().FDropPending;
  Explorer().FDropPending = false;
  Explorer().listViewExplorerFTP->setEnabled(false);
  Explorer().barExplorerMiddleAbort->setVisible(true);
  bool yesToAll = false;
  // A drop onto a folder row of the FTP list puts the files into that folder.
  const auto openDropFolder = [this, dropped] {
    if (!dropped)
      return;
    // Must run before anything else changes the remote folder, as the drop point refers to the
    // rows shown when the drop happened.
    const auto *row = static_cast<const TFtpListRow *>(Explorer().listViewExplorerFTP->itemAt(Explorer().FDropPoint));
    if (row && row->IsFolder())
      DoExplorerFTPChangeDir(row->Entry.Name);
  };
  // Reached only after a run that went through to its end; a stopped one returns before it.
  const auto finish = [this] {
    DoExplorerFTPChangeDir(FtpServerFolder());
    if (FFtpSounds)
      PlayFtpSound(QStringLiteral("ready.wav"));
  };
  if (!Explorer().listViewExplorerLeft->isHidden() && Explorer().listViewExplorerLeft->SelectedIndex() >= 0) {
    const TShellFolder *root = Explorer().listViewExplorerLeft->RootFolder();
    const QString base = root && !root->IsVirtual() ? root->PathName() : QString();
    QList<TWorkEntry> entries;
    // Virtual items have no file on disk and are left out. The paths are copied first, so the run
    // doesn't depend on the pane's selection.
    for (int row : Explorer().listViewExplorerLeft->SelectedRows())
      if (const TShellFolder *item = Explorer().listViewExplorerLeft->GetFolder(row); item && !item->IsVirtual())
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
  } else if (!Explorer().listViewExplorerOpenedFiles->isHidden()) {
    QTreeWidgetItem *row = Explorer().listViewExplorerOpenedFiles->currentItem();
    // The rows of the opened files list must keep the order of OpenedFileList, as the row number
    // is used as its index. With no current row, -1 leads to an empty path and nothing is sent.
    const int index = row ? Explorer().listViewExplorerOpenedFiles->indexOfTopLevelItem(row) : -1;
    const QString path = index >= 0 && index < OpenedFileList.size() ? OpenedFileList[index] : QString();
    const TformChild *child = path.isEmpty() ? nullptr : FindChild(*this, path);
    // An untitled document has no file on disk to send.
    if (!path.isEmpty() && !(child && child->Untitled()) && QFileInfo(path).isFile() && EnsureFtpConnected())
      RunFtpCommand([&] {
        openDropFolder();
        if (FtpUploadFile(path, yesToAll, 1, 1))
          finish();
      });
  }
  EndFtpRun();
}

void TformMain::idFTPWorkBegin(qint64 maximum) {
  FFtpTransferBusy = true;
  // Requests from before this transfer are dropped, but FFtpCancelRun stays untouched, so a run
  // cancelled between two files still stops.
  FFtpAbortTransfer = false;
  FFtpCancelOpen = false;
  FFtpTransferStart = QDateTime::currentDateTime();
  FFtpSpeed = 0;
  // If the client knows no total, the size asked from the server before the transfer is used. If
  // that is 0 too, the bar stays at its start.
  FFtpProgressMaximum = maximum > 0 ? maximum : FFtpTransferSize;
  Explorer().barExplorerRightBottomProgressbar->setRange(0, kProgressSteps);
  Explorer().barExplorerRightBottomProgressbar->setValue(0);
}

void TformMain::idFTPWork(qint64 count) {
  const double seconds = FFtpTransferStart.msecsTo(QDateTime::currentDateTime()) / 1000.0;
  // The first call can come within the same millisecond, and the check avoids dividing by zero.
  // The speed is in KB per second: 2097152 bytes in 4 seconds give 512.
  if (seconds > 0)
    FFtpSpeed = double(count) / 1024.0 / seconds;
  Explorer().barExplorerRightBottomLabelDuration->setText(FtpRemainingText(FFtpProgressMaximum, count, FFtpSpeed));
  Explorer().barExplorerRightBottomLabelSpeed->setText(FtpSpeedText(FFtpSpeed));
  // The abort button only sets a flag, and the transfer is broken off here, at the next progress
  // report.
  if (FFtpAbortTransfer) {
    FFtpAbortTransfer = false;
    idFTP->Abort();
  }
  // For 1500000000 of 3000000000 bytes the bar gets 5000 of its 10000 steps. The product is
  // computed in 64 bits, and counts beyond the maximum are ignored so the bar never leaves its
  // range.
  if (FFtpProgressMaximum > 0 && count <= FFtpProgressMaximum)
    Explorer().barExplorerRightBottomProgressbar->setValue(int(count * kProgressSteps / FFtpProgressMaximum));
}

void TformMain::idFTPWorkEnd() {
  // The size is cleared so that the next file can't inherit it as its progress maximum.
  // FFtpCancelOpen is left alone, because FtpDownloadFile reads it after this.
  FFtpTransferSize = 0;
  FFtpTransferBusy = false;
  Explorer().barExplorerRightBottomProgressbar->setValue(0);
  FFtpSpeed = 0;
}

// Each flag is used up elsewhere: the first breaks off the running file in idFTPWork, the second
// ends the run before its next file, and the third keeps the partly loaded file from being opened.
void TformMain::ExplorerFTPAbort() {
  FFtpAbortTransfer = true;
  FFtpCancelRun = true;
  FFtpCancelOpen = true;
}
