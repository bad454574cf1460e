// The main window's side of the mouse hints and drops of the document views: names at a position, gutter-mark messages, panel items and files.
#include "app/uMain.h"
#include "app/uMainBuilder.h"

#include "codeassist/CodeSnippetsController.h"
#include "codeassist/FunctionsController.h"
#include "codeassist/LookupController.h"
#include "documents/ClipboardController.h"
#include "documents/InsertController.h"
#include "documents/uChild.h"
#include "services/widgets/hvColorListBox.h"
#include "services/widgets/hvImageListView.h"
#include "webtools/ColorPageController.h"
#include "webtools/uSearchResult.h"
#include "workspace/ShellCtrls.h"
#include "webtools/SearchController.h"

#include <QFileInfo>
#include <QListWidget>
#include <QTreeWidget>

bool TMainHost::FileReferenceAt(const TBufferCoord &pos) {
  QString name;
  return FMain.Lookups().GetFileNameAtPos(name, pos, false);
}

bool TMainHost::PhpIdentifierAt(const TBufferCoord &pos) { return FMain.Lookups().IsPhpIdentifierAtPos(pos); }

// The hits of the file's node on the line, their context with the match marked as the results
// tree draws it.
QList<TGutterMessage> TMainHost::GutterMessages(int markSource, const QString &fileName, int line) const {
  QList<TGutterMessage> messages;
  if (markSource == rsSearch) {
    const int file = FMain.Search().searchResults ? FMain.Search().searchResults->IndexOfFile(fileName) : -1;
    for (int hit = 0; file >= 0 && hit < FMain.Search().searchResults->ResultCount(file); ++hit) {
      const TSearchResult &result = FMain.Search().searchResults->Result(file, hit);
      if (result.Line != line)
        continue;
      const QString context = FMain.Search().searchResults->Context(file, hit);
      const TContextSplit split = SearchContextSplit(result, int(context.size()));
      messages.append({context, split.Start, split.Length});
    }
  }
  return messages;
}

void TMainHost::InsertPanelItem(QObject *source) {
  if (source == FMain.Functions().treeViewFunctions || source == FMain.Functions().listBoxFunctions) {
    FMain.Functions().InsertFunction(source == FMain.Functions().treeViewFunctions);
  } else if (source == FMain.treeViewCode) {
    FMain.Snippets().InsertCode(FMain.Snippets().SelectedCodeSnippet());
  } else if (source == FMain.listViewSpecialChars) {
    FMain.Snippets().InsertSpecialChar();
  } else if (source == FMain.Clipboard().listBoxClipboard) {
    FMain.Clipboard().InsertFromClipboard();
  } else if (source == FMain.ColorPage().listBoxColorList) {
    if (const QListWidgetItem *item = FMain.ColorPage().listBoxColorList->currentItem())
      FMain.Insert().InsertText(item->text(), 0, false);
  }
}

QStringList TMainHost::PanelFiles(QObject *source) {
  QStringList files;
  if (source == FMain.Explorer().listViewExplorerLeft || source == FMain.Explorer().listViewExplorerRight) {
    FMain.Explorer().CollectSelectedShellFiles(static_cast<TShellListView *>(source), files);
  } else if (source == FMain.Explorer().listViewExplorerThumbnails) {
    files << FMain.Explorer().listViewExplorerThumbnails->GetSelectedFileName();
  } else if (source == FMain.Projects().treeViewProject) {
    files << FMain.Projects().SelectedProjectFile();
  }
  files.removeIf([](const QString &file) { return file.isEmpty() || !QFileInfo(file).isFile(); });
  return files;
}

// Each panel a document takes drops from starts drags of its items; the document tells them
// apart by the panel, so the data the drag carries does not matter. The lists of pages made on
// their first show (clipboard, colours) are made dragging.
void TformMainBuilder::EnableViewDropSources(TformMain &m) {
  for (QAbstractItemView *panel : std::initializer_list<QAbstractItemView *>{
           m.treeViewCode, m.Functions().treeViewFunctions, m.Functions().listBoxFunctions,
           m.Explorer().listViewExplorerLeft, m.Explorer().listViewExplorerRight,
           m.Explorer().listViewExplorerThumbnails, m.Projects().treeViewProject, m.listViewSpecialChars})
    if (panel)
      panel->setDragEnabled(true);
}
