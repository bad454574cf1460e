// The main window's side of the project browser: the window, its scans and the jump to a symbol.
#include "workspace/uMainProject.h"

#include "app/uMain.h"
#include "documents/uChild.h"
#include "documents/uChildOpen.h"
#include "editor/SrcEdit.h"
#include "workspace/ShellCtrls.h"
#include "workspace/uProjectBrowser.h"
#include "workspace/uProjectBrowserThread.h"
#include "workspace/uProjectInfo.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

// Finds the scan owner among the main window's direct children and creates it there on first use,
// so every caller here works with the same one. The callback tests formProjectBrowser because
// results are of use only while a browser window exists to take them.
TProjectBrowserScans *Scans(TformMain &main) {
  if (auto *scans = main.findChild<TProjectBrowserScans *>(QString(), Qt::FindDirectChildrenOnly))
    return scans;
  return new TProjectBrowserScans(&main, [](const TProjectBrowserResults &results) {
    if (formProjectBrowser)
      formProjectBrowser->FillBrowser(results);
  });
}

// Prefers a window that already shows the file and opens a new one only when there is none; if
// opening fails, the jump ends without touching any editor.
void JumpToSymbol(TformMain &main, const QString &fileName, int position) {
  QMdiSubWindow *found = nullptr;
  const QList<QMdiSubWindow *> windows = main.mdiArea->subWindowList();
  // Walks the list from its end, so of several windows on the same file the one created last wins.
  for (auto it = windows.crbegin(); it != windows.crend() && !found; ++it) {
    auto *document = dynamic_cast<TMainDocument *>((*it)->widget());
    if (document && TformMain::SameFileName(document->DocumentFileName(), fileName))
      found = *it;
  }
  if (found)
    main.ActivateDocumentWindow(found);
  else if (!main.CreateMDIChild(fileName))
    return;
  TformChild *child = TakeActiveChild(main);
  // Activating or opening may still leave another document in front, or one whose code panel is
  // hidden. The position belongs to this file's text alone, so it is set only after both are
  // checked.
  if (!child || !TformMain::SameFileName(child->FileName(), fileName) || !child->panelCode ||
      child->panelCode->isHidden())
    return;
  if (TCustomSrcEdit *editor = child->GetActiveEditor()) {
    editor->SetSelStart(position);
    editor->EnsureCursorPosVisibleEx(true);
  }
}

// Bundles what the browser needs from the main window. The callbacks read ProjectInfo and the
// active explorer list when they are called, so a browser kept across projects sees the current
// values.
TProjectBrowserHost BrowserHost(TformMain &main) {
  TformMain *window = &main;
  TProjectBrowserHost host;
  host.MainWindow = window;
  host.KindWords = {main.FClassText, main.FInterfaceText, main.FFunctionText, main.FConstantText, main.FVariableText};
  host.Restart = [window] { window->RestartProjectBrowserThread(); };
  host.Jump = [window](const QString &fileName, int position) { JumpToSymbol(*window, fileName, position); };
  host.PrintList = [window](const QStringList &lines, const QString &title) { return window->PrintList(lines, title); };
  host.ExplorerFolder = [window] {
    return window->Explorer().FActiveExplorerList ? window->Explorer().FActiveExplorerList->Root() : QString();
  };
  // Gives an empty string while no project is open, not the folder still held in ProjectInfo.
  host.FilesDir = [] { return ProjectInfo.Open ? ProjectInfo.FilesDir : QString(); };
  host.ProjectName = [] { return ProjectInfo.Name; };
  host.OpenDialogFilter = main.FOpenDialogFilter;
  host.AllFilesFilter = main.FAllFilesFilter;
  return host;
}

TformProjectBrowser *CreateBrowser(TformMain &main) {
  if (!formProjectBrowser) {
    // A tool window of the main window: it stays on top of it and goes with it.
    formProjectBrowser = new TformProjectBrowser(BrowserHost(main), &main);
  }
  return formProjectBrowser;
}

}  // namespace

void TformMain::DoOpenProjectBrowser() {
  if (!ProjectInfo.Open)
    return;
  CreateBrowser(*this)->show();
  formProjectBrowser->raise();
}

void TformMain::RestartProjectBrowserThread() {
  Scans(*this)->Restart(ProjectInfo.Files, ProjectInfo.FilesDir);
}

// The window is created first, still hidden, because the scan callback drops results that find no
// window.
void ProjectBrowserLoaded(TformMain &main) {
  CreateBrowser(main);
  main.RestartProjectBrowserThread();
}

void ProjectBrowserClosed(TformMain &main) {
  // The closed project's symbols are not wanted any more, whether the window goes or stays hidden.
  Scans(main)->Abandon();
  // A visible window is deleted. A hidden one stays, and CreateBrowser hands it out again for the
  // next project.
  if (formProjectBrowser && formProjectBrowser->isVisible())
    delete formProjectBrowser;
}

void ConnectProjectBrowser(TformMain &main) {
  TformMain *window = &main;
  QObject::connect(main.actionProjectBrowser, &QAction::triggered, window, &TformMain::DoOpenProjectBrowser);
  // Creates the scan owner now, so later calls merely look it up.
  Scans(main);
}

void ProjectBrowserShutDown(TformMain &main) {
  delete formProjectBrowser;
  // No scan may outlive the parser's shared patterns.
  Scans(main)->Abandon();
  // Closing a project only abandons its scans; the blocking wait is kept for exit.
  Scans(main)->WaitForAll();
}
