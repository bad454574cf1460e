// The main window's side of the code library: opening the window and following its new snippets.
#include "app/uMain.h"

#include "app/uMainPanels.h"
#include "codeassist/uCodeLib.h"

#include <QAction>
#include <QTreeWidget>

void TformMain::ConnectCodeLib() { connect(actionCodeLib, &QAction::triggered, this, &TformMain::DoOpenCodeLib); }

TCodeLibHost TformMain::CodeLibHost() {
  TCodeLibHost host;
  host.MainWindow = this;
  host.InsertText = [this](const QString &text) { InsertText(text, 0, false); };
  host.SnippetCategories = [this] {
    QStringList categories;
    for (int i = 0; i < treeViewCode->topLevelItemCount(); ++i)
      categories << treeViewCode->topLevelItem(i)->text(0);
    return categories;
  };
  host.SnippetsChanged = [this] { CodeSnippetsChanged(); };
  return host;
}

void TformMain::CodeSnippetsChanged() {
  IndexCodeSnippets();
  BuildCodeSnippetMenu();
  treeViewCode->collapseAll();
  if (QTreeWidgetItem *first = treeViewCode->topLevelItem(0)) {
    treeViewCode->setCurrentItem(first);
    treeViewCode->scrollToItem(first);
  }
}

void TformMain::DoOpenCodeLib() {
  // An open library only comes to the front: loading again would drop its unsaved rows.
  if (!formCodeLib) {
    formCodeLib = new TformCodeLib(CodeLibHost(), this);
    formCodeLib->listView->setProperty("ListViewInfoTip", true);
    formCodeLib->listView->viewport()->installEventFilter(FPanelEvents);
  }
  formCodeLib->show();
  formCodeLib->raise();
  formCodeLib->activateWindow();
}
