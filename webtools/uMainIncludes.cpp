// The main window's include-marker commands: inserting date and file markers, updating the markers of chosen pages.
#include "app/uMain.h"
#include "documents/uChild.h"
#include "documents/uChildOpen.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/hvMultiLanguage.h"
#include "services/uHelpFunctions.h"
#include "webtools/uIncludes.h"
#include "workspace/ShellCtrls.h"
#include "workspace/uProjectInfo.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

// Inserts date and file markers into the active document and rewrites the include markers of
// chosen files on disk. The two insert commands need an active document, ask through a dialog and
// hand the finished marker to InsertText. The project and explorer commands only collect
// candidates. Both pass them to UpdateIncludeFiles, which lets the user check files, warns when a
// checked one is open, updates them one by one and then refreshes the open ones. Times come from
// IncludeClock throughout.
bool IsOpenDocument(const TformMain &main, const QString &fileName) { return FindChild(main, fileName) != nullptr; }

// Where the file marker's open dialog starts.
QString IncludeDialogFolder(const TformMain &main, const TformChild &child) {
  // With a project open the document's folder is not consulted: the choice is the includes folder
  // if it exists, otherwise FilesDir, which is returned without a check.
  if (ProjectInfo.Open)
    return QFileInfo(ProjectInfo.IncludesDir).isDir() && !ProjectInfo.IncludesDir.isEmpty() ? ProjectInfo.IncludesDir
                                                                                           : ProjectInfo.FilesDir;
  // An untitled document has no folder on disk, so it ends at the last explorer folder, as does a
  // document whose folder no longer exists.
  const QString documentFolder = child.Untitled() ? QString() : QFileInfo(child.FileName()).absolutePath();
  return !documentFolder.isEmpty() && QFileInfo(documentFolder).isDir() ? documentFolder : main.LastExplorerFolder();
}

}  // namespace

// Source of the current time for the date dialog, the date marker and the update run. It is an
// assignable global, so a fixed time can be put in its place.
std::function<QDateTime()> IncludeClock = [] { return QDateTime::currentDateTime(); };

void TformMain::DoIncludesDate() {
  if (!TakeActiveChild(*this))
    return;
  TformIncludesDateFormat dialog(this, IncludeClock);
  if (ExecModal(&dialog) != 1)
    return;
  // The clock is read again after the dialog closes, so the marker carries the moment of
  // confirming, not that of opening.
  InsertText(DateMarker(dialog.Format(), IncludeClock(), QLocale()), 0, false);
}

void TformMain::DoIncludesFile() {
  TformChild *child = TakeActiveChild(*this);
  if (!child)
    return;
  int filterIndex = FFilterIndex;
  const QString fileName =
      AskOpenFileName(this, QStringLiteral("Öffnen"), IncludeDialogFolder(*this, *child), FOpenDialogFilter, &filterIndex);
  // Stored before the test for an empty name, so a filter switched in the dialog is kept even when
  // the user cancels.
  FFilterIndex = filterIndex;
  if (fileName.isEmpty())
    return;
  // Tells a failed read from an empty file: both can give an empty text, but only the failure ends
  // the command.
  bool read = false;
  const QString text = IncludedFileText(fileName, &read);
  if (!read) {
    Inform(*this, QStringLiteral("FileInUse"),
           QStringLiteral("Datei '%s' wird im Moment exklusiv von einem anderen Programm benutzt.$line_break$Sie kann "
                          "deshalb nicht geöffnet werden!"),
           fileName);
    return;
  }
  const QString path = IncludeMarkerPath(child->Untitled() ? QString() : child->FileName(), fileName,
                                         ProjectInfo.Open, ProjectInfo.FilesDir, ProjectInfo.IncludesDir);
  InsertText(FileMarker(path, text), 0, false);
}

void TformMain::DoProjectIncludes() {
  if (!ProjectInfo.Open)
    return;
  UpdateIncludeFiles(CollectIncludeFiles(ProjectInfo.FilesDir, ProjectInfo.FilesDir));
}

void TformMain::ExplorerIncludes(TShellListView *list) {
  const TShellFolder *folder = list->RootFolder();
  // A virtual shell folder has no directory on disk whose files could be collected.
  if (!folder || folder->IsVirtual())
    return;
  UpdateIncludeFiles(CollectFolderIncludeFiles(folder->PathName()));
}

void TformMain::UpdateIncludeFiles(const std::vector<TIncludeCandidate> &candidates) {
  TformIncludes dialog(this);
  dialog.Fill(candidates);
  if (ExecModal(&dialog) != 1)
    return;
  // One open file among the checked ones is enough for the warning, and it comes before the first
  // write, so cancelling leaves every file as it was. With nothing checked there is no warning and
  // the loops below do nothing.
  const QStringList files = dialog.CheckedFiles();
  if (std::any_of(files.begin(), files.end(), [this](const QString &file) { return IsOpenDocument(*this, file); }) &&
      ShowMessageBox(this,
                     ExpandLineBreaks(GetString(
                         QStringLiteral("IncludesAlreadyOpened"),
                         QStringLiteral("Einige der Dateien welche Includes einbinden sind bereits geöffnet.$line_break$"
                                        "Wenn Sie fortfahren, werden die Dateien überschrieben und anschließend in der "
                                        "Ansicht aktualisiert.$line_break$$line_break$Evtl. Änderungen seit der letzten "
                                        "Speicherung gehen dabei verloren!"))),
                     GetString(QStringLiteral("TitleWarning"), QStringLiteral("Warnung")),
                     MB_OKCANCEL | MB_ICONWARNING) != mrOk)
    return;
  TIncludeUpdateContext context;
  context.IncludesDir = ProjectInfo.Open ? ProjectInfo.IncludesDir : QString();
  // Read once for the whole run, so all files are updated with the same time.
  context.Now = IncludeClock();
  context.FileErrorText = GetString(QStringLiteral("IncludesFileError"), context.FileErrorText);
  context.TypeErrorText = GetString(QStringLiteral("IncludesIncTypeError"), context.TypeErrorText);
  const QString saveError =
      GetString(QStringLiteral("FileSaveError"), QStringLiteral("Die Datei '%s' konnte nicht gespeichert werden."));
  QStringList errors;
  QStringList updated;
  for (const QString &file : files) {
    // A fresh list per file, put in front of the earlier ones: if the first file reports a1 and a2
    // and the second b1, the message reads b1, a1, a2.
    QStringList fileErrors;
    if (UpdateIncludeFile(file, context, fileErrors, saveError))
      updated << file;
    // The newest errors come first, a page's own in the order of its markers.
    errors = fileErrors + errors;
  }
  // Refreshing waits until all files are written. A file for which UpdateIncludeFile returned
  // false is left out, so its open view is not touched.
  for (const QString &file : updated)
    if (IsOpenDocument(*this, file))
      HandleAlreadyOpenAnswer(*this, file, 10);
  if (!errors.isEmpty())
    ShowMessageBox(this, errors.join(QStringLiteral("\r\n")),
                   GetString(QStringLiteral("TitleWarning"), QStringLiteral("Warnung")), MB_OK | MB_ICONWARNING);
}

void TformMain::ConnectIncludeCommands() {
  connect(actionInsertIncludesDate, &QAction::triggered, this, &TformMain::DoIncludesDate);
  connect(actionInsertIncludesFile, &QAction::triggered, this, &TformMain::DoIncludesFile);
  connect(actionProjectIncludes, &QAction::triggered, this, &TformMain::DoProjectIncludes);
  // The list view is looked up when the action fires, not when it is connected.
  connect(Explorer().barExplorerLeftSpecialsIncludes, &QAction::triggered, this, [this] { ExplorerIncludes(Explorer().listViewExplorerLeft); });
  connect(Explorer().barExplorerRightSpecialsIncludes, &QAction::triggered, this,
          [this] { ExplorerIncludes(Explorer().listViewExplorerRight); });
}
