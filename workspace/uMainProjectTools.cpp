// The main window's side of the project's notes, to-do and colour windows: opening them and closing them with the project.
#include "workspace/uMainProject.h"

#include "app/uMain.h"
#include "webtools/uColorTable.h"
#include "workspace/uNotice.h"
#include "workspace/uProjectInfo.h"
#include "workspace/uTodo.h"

#include <QAction>

namespace {

TProjectToolHost ToolHost(TformMain &main, const QString &suffix) {
  TformMain *window = &main;
  TProjectToolHost host;
  host.MainWindow = window;
  host.ProjectName = ProjectInfo.Name;
  host.SideFile = ProjectSideFile(ProjectInfo, suffix);
  host.FilesDir = ProjectInfo.FilesDir;
  host.ExplorerFolder = [window] { return window->LastExplorerFolder(); };
  host.PrintList = [window](const QStringList &lines, const QString &title) { return window->PrintList(lines, title); };
  return host;
}

}  // namespace

void TformMain::DoOpenNotice() {
  if (!ProjectInfo.Open)
    return;
  if (!formNotice)
    formNotice = new TformNotice(ToolHost(*this, QStringLiteral("_notice.dat")), this);
  formNotice->show();
  formNotice->raise();
}

void TformMain::DoOpenToDo() {
  if (!ProjectInfo.Open)
    return;
  if (!formTodo)
    formTodo = new TformTodo(ToolHost(*this, QStringLiteral("_todo.dat")), this);
  formTodo->show();
  formTodo->raise();
}

void ProjectToolsClosed(TformMain &) {
  // Closing destroys them, and they write their side files as they go.
  delete formNotice;
  delete formTodo;
  // The colour table stores its list when it closes, into the file of the
  // project it was opened for: it goes now, while that file still belongs
  // to an open project, and never writes it after the project is gone.
  if (TformColorTable *table = formColorTable) {
    table->close();
    delete table;
  }
}

void ConnectProjectTools(TformMain &main) {
  QObject::connect(main.actionProjectNotice, &QAction::triggered, &main, &TformMain::DoOpenNotice);
  QObject::connect(main.actionProjectTodo, &QAction::triggered, &main, &TformMain::DoOpenToDo);
}
