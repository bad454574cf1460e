// The main window as the frame of its options and printing: their controllers and what they ask of it.
#include "app/uMain.h"
#include "app/uMainBuilder.h"
#include "codeassist/CodeBrowserController.h"
#include "codeassist/CodeSnippetsController.h"
#include "codeassist/uOutlineView.h"

#include "documents/uChild.h"
#include "app/uMainChildren.h"
#include "platform/completion/SrcAutoComplete.h"
#include "platform/completion/SrcCompletionProposal.h"
#include "platform/highlighters/SrcWebHighlighter.h"
#include "settings/PrintController.h"
#include "settings/PrintLists.h"
#include "settings/ShortcutsController.h"

#include <QAction>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTreeWidget>

namespace {

// Every node in tree order with its level, folded branches included.
void CollectNodes(const TOutlineView *tree, QList<TPrintListNode> &nodes) {
  // An empty tree has no item 0, so the loop ends at once and the list stays as it was.
  for (const TOutlineNode *node = tree->topLevelItem(0); node; node = NextNode(node))
    nodes.append({TreeLevel(node), node->text()});
}

}  // namespace

// Both controllers are made before the connections, which need their pointers; the actions, menus
// and the HTML highlighter must exist by then. Printing the code browser goes to the frame instead
// of the print controller, because the frame has to gather the tree's nodes first.
void TformMainBuilder::CreateSettingsControllers(TformMain &m) {
  m.FPrint = std::make_unique<TPrintController>(m.Host(), m.srcHtml.get(), m.imageList);
  m.FShortcuts = std::make_unique<TShortcutsController>(m.Host(), m.actionList, m.menuExtras, m.menuExtrasScripts);
  QObject::connect(m.actionPrint, &QAction::triggered, m.FPrint.get(), &TPrintController::DoPrint);
  QObject::connect(m.actionPrintSetup, &QAction::triggered, m.FPrint.get(), &TPrintController::DoPrintSetup);
  QObject::connect(m.actionPrintPreview, &QAction::triggered, m.FPrint.get(), &TPrintController::DoPrintPreview);
  QObject::connect(m.popupCodeBrowserPrint, &QAction::triggered, &m, &TformMain::PrintCodeBrowser);
  QObject::connect(m.actionOptionsShortcuts, &QAction::triggered, m.FShortcuts.get(),
                   &TShortcutsController::DoOpenShortcuts);
}

// Dereferenced unchecked, so CreateSettingsControllers must have run first; the same holds for
// Shortcuts().
TPrintController &TformMain::Print() { return *FPrint; }

TShortcutsController &TformMain::Shortcuts() { return *FShortcuts; }

TformChild *TMainHost::TakeActiveDocumentWindow() { return TakeActiveChild(FMain); }

bool TMainHost::PrintList(const QStringList &lines, const QString &title) {
  return FMain.Print().PrintList(lines, title);
}

void TformMain::PrintCodeBrowser() {
  TformChild *child = TakeActiveChild(*this);
  if (!child)
    return;
  // The tree is brought up to date before its nodes are read, so the print matches the document's
  // present text.
  RefreshCodeBrowser(child);
  // Just the file name goes into the title: without a translation, a document at
  // /www/shop/index.php gives "Code-Browser: index.php".
  const QString title = GetString(QStringLiteral("PrintCodeBrowser"), QStringLiteral("Code-Browser")) +
                        QStringLiteral(": ") + QFileInfo(child->FileName()).fileName();
  QList<TPrintListNode> nodes;
  CollectNodes(CodeBrowser().treeViewCodeBrowser, nodes);
  // The nodes are already copied, so folding the tree changes what is on screen but not what is
  // printed.
  CodeBrowser().treeViewCodeBrowser->collapseAll();
  Host().PrintList(CodeBrowserPrintLines(title, nodes), title);
}

void TMainHost::ApplyCompletionShortCuts() {
  // The auto-complete is one object shared by the frame, so it is set once, outside the loop over
  // the windows.
  if (FMain.Snippets().srcAutoComplete)
    FMain.Snippets().srcAutoComplete->ShortCut = TShortCut(TformMain::ActionShortCut(FMain.actionEditorAutoComplete));
  // Without a window area there are no documents to update yet.
  if (!FMain.mdiArea)
    return;
  // Each document has its own completion objects, so a changed shortcut must be handed to the
  // windows that are already open. Windows that hold something other than a TformChild are passed
  // over.
  for (QMdiSubWindow *window : FMain.mdiArea->subWindowList())
    if (auto *child = qobject_cast<TformChild *>(window->widget())) {
      if (child->srcCompleteCode)
        child->srcCompleteCode->ShortCut = TShortCut(TformMain::ActionShortCut(FMain.actionEditorCodeCompletion));
      if (child->srcCompleteParams)
        child->srcCompleteParams->ShortCut = TShortCut(TformMain::ActionShortCut(FMain.actionEditorParameters));
    }
}
