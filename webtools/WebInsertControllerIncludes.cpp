// The include-marker commands: inserting date and file markers, updating the markers of chosen pages.
#include "webtools/WebInsertController.h"

#include "documents/uChild.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/FrameHost.h"
#include "services/hvMultiLanguage.h"
#include "webtools/uIncludes.h"
#include "workspace/ShellCtrls.h"
#include "workspace/uProjectInfo.h"

#include <QAction>
#include <algorithm>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>

namespace {

// Where the file marker's open dialog starts.
QString IncludeDialogFolder(const TFrameHost &host, const TformChild &child) {
  // An open project decides alone: its includes folder if that exists, else its files folder. The
  // document's own folder counts only without a project.
  if (ProjectInfo.Open)
    return QFileInfo(ProjectInfo.IncludesDir).isDir() && !ProjectInfo.IncludesDir.isEmpty() ? ProjectInfo.IncludesDir
                                                                                           : ProjectInfo.FilesDir;
  // An untitled document has no folder, and a saved one's may have been removed since; both cases
  // fall back to the explorer's folder.
  const QString documentFolder = child.Untitled() ? QString() : QFileInfo(child.FileName()).absolutePath();
  return !documentFolder.isEmpty() && QFileInfo(documentFolder).isDir() ? documentFolder : host.ExplorerFolder();
}

}  // namespace

// The one source of time for the date dialog, the inserted marker and the marker update; replacing
// the function changes all three.
std::function<QDateTime()> IncludeClock = [] { return QDateTime::currentDateTime(); };

void TWebInsertController::DoIncludesDate() {
  if (!FHost.CommandDocument())
    return;
  TformIncludesDateFormat dialog(FHost.FrameWindow(), IncludeClock);
  if (ExecModal(&dialog) != 1)
    return;
  // The clock is read again after the dialog closes, so the marker carries the time of insertion,
  // not that of opening the dialog.
  FHost.InsertIntoDocument(DateMarker(dialog.Format(), IncludeClock(), QLocale()), 0, false);
}

void TWebInsertController::DoIncludesFile() {
  auto *child = dynamic_cast<TformChild *>(FHost.CommandDocument());
  if (!child)
    return;
  int filterIndex = FHost.FileFilterIndex();
  const QString fileName = AskOpenFileName(FHost.FrameWindow(), QStringLiteral("Öffnen"),
                                           IncludeDialogFolder(FHost, *child), FHost.OpenDialogFilter(), &filterIndex);
  // Stored before the test for cancelling, so a filter chosen in a cancelled dialog is kept too.
  FHost.SetFileFilterIndex(filterIndex);
  if (fileName.isEmpty())
    return;
  // Tells an unreadable file from an empty one: both may give an empty text, but an empty file
  // still gets its marker.
  bool read = false;
  const QString text = IncludedFileText(fileName, &read);
  if (!read) {
    FHost.InformAboutFile(
        QStringLiteral("FileInUse"),
        QStringLiteral("Datei '%s' wird im Moment exklusiv von einem anderen Programm benutzt.$line_break$Sie kann "
                       "deshalb nicht geöffnet werden!"),
        fileName);
    return;
  }
  // The path depends on where the page lies; an untitled page passes an empty name and leaves the
  // choice to the project's folders.
  const QString path = IncludeMarkerPath(child->Untitled() ? QString() : child->FileName(), fileName,
                                         ProjectInfo.Open, ProjectInfo.FilesDir, ProjectInfo.IncludesDir);
  FHost.InsertIntoDocument(FileMarker(path, text), 0, false);
}

void TWebInsertController::DoProjectIncludes() {
  if (!ProjectInfo.Open)
    return;
  UpdateIncludeFiles(CollectIncludeFiles(ProjectInfo.FilesDir, ProjectInfo.FilesDir));
}

void TWebInsertController::ExplorerIncludes(TShellListView *list) {
  const TShellFolder *folder = list->RootFolder();
  // A virtual folder of the shell has no directory on disk to collect pages from.
  if (!folder || folder->IsVirtual())
    return;
  UpdateIncludeFiles(CollectFolderIncludeFiles(folder->PathName()));
}

// Runs in three stages: the user ticks pages and confirms overwriting open ones, the ticked files
// are rewritten on disk, then open documents are reloaded. Cancelling either dialog ends it before
// any file is touched.
void TWebInsertController::UpdateIncludeFiles(const std::vector<TIncludeCandidate> &candidates) {
  QWidget *owner = FHost.FrameWindow();
  TformIncludes dialog(owner);
  dialog.Fill(candidates);
  if (ExecModal(&dialog) != 1)
    return;
  const QStringList files = dialog.CheckedFiles();
  // The warning appears only when at least one ticked file is open, as && skips the box otherwise.
  // Anything but OK abandons the whole run, including the files that are not open.
  if (std::any_of(files.begin(), files.end(), [this](const QString &file) { return FHost.DocumentOpen(file); }) &&
      ShowMessageBox(owner,
                     ExpandLineBreaks(FHost.GetString(
                         QStringLiteral("IncludesAlreadyOpened"),
                         QStringLiteral("Einige der Dateien welche Includes einbinden sind bereits geöffnet.$line_break$"
                                        "Wenn Sie fortfahren, werden die Dateien überschrieben und anschließend in der "
                                        "Ansicht aktualisiert.$line_break$$line_break$Evtl. Änderungen seit der letzten "
                                        "Speicherung gehen dabei verloren!"))),
                     FHost.GetString(QStringLiteral("TitleWarning"), QStringLiteral("Warnung")),
                     MB_OKCANCEL | MB_ICONWARNING) != mrOk)
    return;
  TIncludeUpdateContext context;
  context.IncludesDir = ProjectInfo.Open ? ProjectInfo.IncludesDir : QString();
  // Read once for the whole run, so all pages updated together get the same time, however long the
  // run takes.
  context.Now = IncludeClock();
  // The context's own text serves as the default for the lookup, so it has to be read before it is
  // overwritten.
  context.FileErrorText = FHost.GetString(QStringLiteral("IncludesFileError"), context.FileErrorText);
  context.TypeErrorText = FHost.GetString(QStringLiteral("IncludesIncTypeError"), context.TypeErrorText);
  const QString saveError =
      FHost.GetString(QStringLiteral("FileSaveError"), QStringLiteral("Die Datei '%s' konnte nicht gespeichert werden."));
  // Errors are gathered and shown in one box at the end, so a failing page does not stop the
  // others. If the first page reports a1 and a2 and the second b1, the box lists b1, a1, a2.
  QStringList errors;
  QStringList updated;
  for (const QString &file : files) {
    QStringList fileErrors;
    // A page's errors are kept whatever the result; only a page reported as updated is reloaded
    // later.
    if (UpdateIncludeFile(file, context, fileErrors, saveError))
      updated << file;
    // The newest errors come first, a page's own in the order of its markers.
    errors = fileErrors + errors;
  }
  // Reloading waits until all files are written. Whether a file is open is asked again here, and
  // pages that were not updated keep their editor text.
  for (const QString &file : updated)
    if (FHost.DocumentOpen(file))
      FHost.ReloadOpenDocument(file);
  if (!errors.isEmpty())
    ShowMessageBox(owner, errors.join(QStringLiteral("\r\n")),
                   FHost.GetString(QStringLiteral("TitleWarning"), QStringLiteral("Warnung")), MB_OK | MB_ICONWARNING);
}

// Runs from the constructor, so the frame's actions must already exist under these names.
void TWebInsertController::ConnectIncludeCommands() {
  QMainWindow *frame = FHost.FrameWindow();
  const auto command = [frame](const char *name) { return frame->findChild<QAction *>(QLatin1String(name)); };
  connect(command("actionInsertIncludesDate"), &QAction::triggered, this, &TWebInsertController::DoIncludesDate);
  connect(command("actionInsertIncludesFile"), &QAction::triggered, this, &TWebInsertController::DoIncludesFile);
  connect(command("actionProjectIncludes"), &QAction::triggered, this, &TWebInsertController::DoProjectIncludes);
  // The explorer lists by their names: the explorer panel owns them.
  for (const char *side : {"Left", "Right"}) {
    // "Left" gives the action barExplorerLeftSpecialsIncludes and the list listViewExplorerLeft.
    // The lambda keeps its own copy of the name, since it runs long after the loop.
    const QString name = QLatin1String(side);
    connect(frame->findChild<QAction *>(QStringLiteral("barExplorer%1SpecialsIncludes").arg(name)),
            &QAction::triggered, this, [this, frame, name] {
              // The list is looked up at each click, not when connecting, so it may be made later
              // than this controller; without one the click does nothing.
              if (auto *list = frame->findChild<TShellListView *>(QStringLiteral("listViewExplorer%1").arg(name)))
                ExplorerIncludes(list);
            });
  }
}
