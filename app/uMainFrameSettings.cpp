// The main window as the frame of its options and printing: their controllers and what they ask of it.
#include "app/uMain.h"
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
  for (const TOutlineNode *node = tree->topLevelItem(0); node; node = NextNode(node))
    nodes.append({TreeLevel(node), node->text()});
}

}  // namespace

void TformMain::CreateSettingsControllers() {
  FPrint = std::make_unique<TPrintController>(*this, srcHtml.get(), imageList);
  FShortcuts = std::make_unique<TShortcutsController>(*this, actionList, menuExtras, menuExtrasScripts);
  connect(actionPrint, &QAction::triggered, FPrint.get(), &TPrintController::DoPrint);
  connect(actionPrintSetup, &QAction::triggered, FPrint.get(), &TPrintController::DoPrintSetup);
  connect(actionPrintPreview, &QAction::triggered, FPrint.get(), &TPrintController::DoPrintPreview);
  connect(popupCodeBrowserPrint, &QAction::triggered, this, &TformMain::PrintCodeBrowser);
  connect(actionOptionsShortcuts, &QAction::triggered, FShortcuts.get(), &TShortcutsController::DoOpenShortcuts);
}

TPrintController &TformMain::Print() { return *FPrint; }

TShortcutsController &TformMain::Shortcuts() { return *FShortcuts; }

TformChild *TformMain::TakeActiveDocumentWindow() { return TakeActiveChild(*this); }

bool TformMain::PrintList(const QStringList &lines, const QString &title) { return Print().PrintList(lines, title); }

void TformMain::PrintCodeBrowser() {
  TformChild *child = TakeActiveChild(*this);
  if (!child)
    return;
  RefreshCodeBrowser(child);
  const QString title = GetString(QStringLiteral("PrintCodeBrowser"), QStringLiteral("Code-Browser")) +
                        QStringLiteral(": ") + QFileInfo(child->FileName()).fileName();
  QList<TPrintListNode> nodes;
  CollectNodes(CodeBrowser().treeViewCodeBrowser, nodes);
  CodeBrowser().treeViewCodeBrowser->collapseAll();
  PrintList(CodeBrowserPrintLines(title, nodes), title);
}

void TformMain::ApplyCompletionShortCuts() {
  if (Snippets().srcAutoComplete)
    Snippets().srcAutoComplete->ShortCut = TShortCut(ActionShortCut(actionEditorAutoComplete));
  if (!mdiArea)
    return;
  for (QMdiSubWindow *window : mdiArea->subWindowList())
    if (auto *child = qobject_cast<TformChild *>(window->widget())) {
      if (child->srcCompleteCode)
        child->srcCompleteCode->ShortCut = TShortCut(ActionShortCut(actionEditorCodeCompletion));
      if (child->srcCompleteParams)
        child->srcCompleteParams->ShortCut = TShortCut(ActionShortCut(actionEditorParameters));
    }
}
