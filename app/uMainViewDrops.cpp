// The main window's side of the mouse hints and drops of the document views: names at a position, gutter-mark messages, panel items and files.
#include "app/uMain.h"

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

bool TformMain::FileReferenceAt(const TBufferCoord &pos) {
  QString name;
  return Lookups().GetFileNameAtPos(name, pos, false);
}

bool TformMain::PhpIdentifierAt(const TBufferCoord &pos) { return Lookups().IsPhpIdentifierAtPos(pos); }

// The hits of the file's node on the line, their context with the match marked as the results
// tree draws it.
QList<TGutterMessage> TformMain::GutterMessages(int markSource, const QString &fileName, int line) const {
  QList<TGutterMessage> messages;
  if (markSource == rsSearch) {
    const int file = Search().searchResults ? Search().searchResults->IndexOfFile(fileName) : -1;
    for (int hit = 0; file >= 0 && hit < Search().searchResults->ResultCount(file); ++hit) {
      const TSearchResult &result = Search().searchResults->Result(file, hit);
      if (result.Line != line)
        continue;
      const QString context = Search().searchResults->Context(file, hit);
      const TContextSplit split = SearchContextSplit(result, int(context.size()));
      messages.append({context, split.Start, split.Length});
    }
  }
  return messages;
}

void TformMain::InsertPanelItem(QObject *source) {
  if (source == Functions().treeViewFunctions || source == Functions().listBoxFunctions) {
    Functions().InsertFunction(source == Functions().treeViewFunctions);
  } else if (source == treeViewCode) {
    Snippets().InsertCode(Snippets().SelectedCodeSnippet());
  } else if (source == listViewSpecialChars) {
    Snippets().InsertSpecialChar();
  } else if (source == Clipboard().listBoxClipboard) {
    Clipboard().InsertFromClipboard();
  } else if (source == ColorPage().listBoxColorList) {
    if (const QListWidgetItem *item = ColorPage().listBoxColorList->currentItem())
      Insert().InsertText(item->text(), 0, false);
  }
}

QStringList TformMain::PanelFiles(QObject *source) {
  QStringList files;
  if (source == Explorer().listViewExplorerLeft || source == Explorer().listViewExplorerRight) {
    Explorer().CollectSelectedShellFiles(static_cast<TShellListView *>(source), files);
  } else if (source == Explorer().listViewExplorerThumbnails) {
    files << Explorer().listViewExplorerThumbnails->GetSelectedFileName();
  } else if (source == Projects().treeViewProject) {
    files << Projects().SelectedProjectFile();
  }
  files.removeIf([](const QString &file) { return file.isEmpty() || !QFileInfo(file).isFile(); });
  return files;
}

// Each panel a document takes drops from starts drags of its items; the document tells them
// apart by the panel, so the data the drag carries does not matter.
void TformMain::EnableViewDropSources() {
  for (QAbstractItemView *panel :
       std::initializer_list<QAbstractItemView *>{treeViewCode, Functions().treeViewFunctions, Functions().listBoxFunctions, Explorer().listViewExplorerLeft,
                                                  Explorer().listViewExplorerRight, Explorer().listViewExplorerThumbnails, Projects().treeViewProject,
                                                  Clipboard().listBoxClipboard, ColorPage().listBoxColorList, listViewSpecialChars})
    if (panel)
      panel->setDragEnabled(true);
}
