// Printing the file list of the folder an explorer list shows.
#include "workspace/ExplorerController.h"

#include "services/FrameHost.h"
#include "workspace/ShellCtrls.h"

namespace {

// The heading, a rule, an empty line, then the rows in the list's order, folders in angle brackets.
QStringList ExplorerFileListLines(const QString &heading, const TShellListView &list) {
  QStringList lines{heading + QStringLiteral(": ") + list.Root(), QString(30, QLatin1Char('=')), QString()};
  for (int row = 0; row < list.ItemCount(); ++row) {
    const TShellFolder *item = list.GetFolder(row);
    lines << (item->IsFolderEntry() ? QLatin1Char('<') + item->ItemCaption() + QLatin1Char('>') : item->ItemCaption());
  }
  return lines;
}

}  // namespace

void TExplorerController::ExplorerPrint(TShellListView *list) {
  const QStringList lines =
      ExplorerFileListLines(FFrame.GetString(QStringLiteral("PrintExplorer"), QStringLiteral("Dateiliste des Ordners")), *list);
  FFrame.PrintFileList(lines, lines.first());
}
