// The project browser's window, its scans and the jump to a symbol; the project's notes, to-do and colour windows,
// opened on request and closed with the project.
#include "workspace/ProjectController.h"

#include "documents/uChild.h"
#include "editor/SrcEdit.h"
#include "services/FrameHost.h"
#include "services/FileHelpers.h"
#include "workspace/ExplorerController.h"
#include "workspace/ShellCtrls.h"
#include "workspace/uNotice.h"
#include "workspace/uProjectBrowser.h"
#include "workspace/uProjectBrowserThread.h"
#include "workspace/uProjectInfo.h"
#include "workspace/uTodo.h"

#include <QAction>
#include <QMainWindow>

TProjectBrowserScans *TProjectController::Scans() {
  if (!FScans)
    FScans = new TProjectBrowserScans(this, [](const TProjectBrowserResults &results) {
      if (formProjectBrowser)
        formProjectBrowser->FillBrowser(results);
    });
  return FScans;
}

void TProjectController::JumpToSymbol(const QString &fileName, int position) {
  if (!FFrame.ActivateDocument(fileName) && !FFrame.OpenFile(fileName))
    return;
  TformChild *child = FFrame.TakeActiveDocumentWindow();
  if (!child || !SameFileName(child->FileName(), fileName) || !child->panelCode || child->panelCode->isHidden())
    return;
  if (TCustomSrcEdit *editor = child->GetActiveEditor()) {
    editor->SetSelStart(position);
    editor->EnsureCursorPosVisibleEx(true);
  }
}

namespace {

TProjectBrowserHost BrowserHost(TProjectController &projects, TFrameHost &frame, TExplorerController &explorer) {
  TProjectBrowserHost host;
  host.MainWindow = frame.FrameWindow();
  host.KindWords = frame.SymbolKindWords();
  host.Restart = [&projects] { projects.RestartProjectBrowserThread(); };
  host.Jump = [&projects](const QString &fileName, int position) { projects.JumpToSymbol(fileName, position); };
  host.PrintList = [&frame](const QStringList &lines, const QString &title) {
    return frame.PrintFileList(lines, title);
  };
  host.ExplorerFolder = [&explorer] {
    return explorer.FActiveExplorerList ? explorer.FActiveExplorerList->Root() : QString();
  };
  host.FilesDir = [] { return ProjectInfo.Open ? ProjectInfo.FilesDir : QString(); };
  host.ProjectName = [] { return ProjectInfo.Name; };
  host.OpenDialogFilter = frame.OpenDialogFilter();
  host.AllFilesFilter = frame.AllFilesFilter();
  return host;
}

TformProjectBrowser *CreateBrowser(TProjectController &projects, TFrameHost &frame, TExplorerController &explorer) {
  if (!formProjectBrowser) {
    // A tool window of the main window: it stays on top of it and goes with it.
    formProjectBrowser = new TformProjectBrowser(BrowserHost(projects, frame, explorer), frame.FrameWindow());
  }
  return formProjectBrowser;
}

TProjectToolHost ToolHost(TFrameHost &frame, const QString &suffix) {
  TProjectToolHost host;
  host.MainWindow = frame.FrameWindow();
  host.ProjectName = ProjectInfo.Name;
  host.SideFile = ProjectSideFile(ProjectInfo, suffix);
  host.FilesDir = ProjectInfo.FilesDir;
  host.ExplorerFolder = [&frame] { return frame.ExplorerFolder(); };
  host.PrintList = [&frame](const QStringList &lines, const QString &title) {
    return frame.PrintFileList(lines, title);
  };
  return host;
}

}  // namespace

void TProjectController::DoOpenProjectBrowser() {
  if (!ProjectInfo.Open)
    return;
  CreateBrowser(*this, FFrame, FExplorer)->show();
  formProjectBrowser->raise();
}

void TProjectController::RestartProjectBrowserThread() { Scans()->Restart(ProjectInfo.Files, ProjectInfo.FilesDir); }

void TProjectController::ProjectBrowserLoaded() {
  CreateBrowser(*this, FFrame, FExplorer);
  RestartProjectBrowserThread();
}

void TProjectController::ProjectBrowserClosed() {
  // The closed project's symbols are not wanted any more, whether the window goes or stays hidden.
  Scans()->Abandon();
  if (formProjectBrowser && formProjectBrowser->isVisible())
    delete formProjectBrowser;
}

void TProjectController::ConnectProjectBrowser() {
  connect(FMenu.actionProjectBrowser, &QAction::triggered, this, &TProjectController::DoOpenProjectBrowser);
  Scans();
}

void TProjectController::ProjectBrowserShutDown() {
  delete formProjectBrowser;
  // No scan may outlive the parser's shared patterns.
  Scans()->Abandon();
  Scans()->WaitForAll();
}

void TProjectController::DoOpenNotice() {
  if (!ProjectInfo.Open)
    return;
  if (!formNotice)
    formNotice = new TformNotice(ToolHost(FFrame, QStringLiteral("_notice.dat")), FFrame.FrameWindow());
  formNotice->show();
  formNotice->raise();
}

void TProjectController::DoOpenToDo() {
  if (!ProjectInfo.Open)
    return;
  if (!formTodo)
    formTodo = new TformTodo(ToolHost(FFrame, QStringLiteral("_todo.dat")), FFrame.FrameWindow());
  formTodo->show();
  formTodo->raise();
}

void TProjectController::ProjectToolsClosed() {
  // Closing destroys them, and they write their side files as they go.
  delete formNotice;
  delete formTodo;
  // The colour table stores its list when it closes, into the file of the
  // project it was opened for: it goes now, while that file still belongs
  // to an open project, and never writes it after the project is gone.
  FFrame.CloseColorTable();
}

void TProjectController::ConnectProjectTools() {
  connect(FMenu.actionProjectNotice, &QAction::triggered, this, &TProjectController::DoOpenNotice);
  connect(FMenu.actionProjectTodo, &QAction::triggered, this, &TProjectController::DoOpenToDo);
}
