// The main window's code options commands: the Options menu entry and the Code page's popup open the code options dialog.
#include "app/uMain.h"

#include "codeassist/uOptionsCode.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/VirtualKeys.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QTabBar>
#include <QTreeWidget>

namespace {

// The code options dialog's view of the main window.
class TMainOptionsCodeHost : public TOptionsCodeHost {
public:
  // Only a reference is kept, so the window must outlive the host. OpenOptionsCode ensures this by
  // creating the host on its own stack.
  explicit TMainOptionsCodeHost(TformMain &main) : FMainWindow(main) {}

  // The dialog receives the list by value and works on that; changes come back through
  // ApplySnippets.
  QStringList AutoCompleteList() const override { return FMainWindow.FAutoCompleteList; }

  // Collects the actions of the "insert" category with shortcut, caption and tag. Actions without
  // a shortcut are included with an empty text; the dialog's FormCreate decides whether they are
  // offered.
  QList<TCodeShortCut> InsertCommands() const override {
    QList<TCodeShortCut> commands;
    for (const QAction *action : FMainWindow.actionList) {
      if (TformMain::ActionCategory(action) != QLatin1String("insert"))
        continue;
      const int shortCut = TformMain::ActionShortCut(action);
      // A value of 0 means no shortcut and must give an empty string, because FormCreate tests for
      // that. The native form writes the keys as the platform's menus do.
      commands.append({shortCut ? KeySequenceFromShortCut(TShortCut(shortCut)).toString(QKeySequence::NativeText)
                                : QString(),
                       action->text(), TformMain::ActionTag(action)});
    }
    return commands;
  }

  // Hands over the captions of columns 1 and 2. FormCreate writes them to the same columns of its
  // own list, so the order matters: the first entry belongs to column 1.
  QStringList SpecialCharCaptions() const override {
    const QTreeWidgetItem *header = FMainWindow.listViewSpecialChars->headerItem();
    return {header->text(1), header->text(2)};
  }

  void ApplySpecialChars() override { FMainWindow.FillSpecialCharsList(); }

  // Takes over the edited auto-complete list before the snippet menu is built again. The code tree
  // is then folded, with its first node current and at the top; an empty tree has no such node and
  // is skipped.
  void ApplySnippets(const QStringList &autoCompleteList) override {
    FMainWindow.FAutoCompleteList = autoCompleteList;
    FMainWindow.BuildCodeSnippetMenu();
    QTreeWidget *tree = FMainWindow.treeViewCode;
    tree->collapseAll();
    if (QTreeWidgetItem *first = tree->topLevelItem(0)) {
      tree->setCurrentItem(first);
      tree->scrollToItem(first, QAbstractItemView::PositionAtTop);
    }
  }

  // Both function files are read again, whichever tab is in front. Only the call for the current
  // tab may fill the views: with tab 0 the calls get true and false. If both got true, the
  // JavaScript rows would replace the PHP ones.
  void ApplyFunctionLists() override {
    FMainWindow.listBoxFunctions->clear();
    FMainWindow.treeViewFunctions->clear();
    const int tab = FMainWindow.advTabSetFunctionsType->currentIndex();
    FMainWindow.DoCreateFunctionsList(tab == 0);
    FMainWindow.DoCreateJavascriptFunctionsList(tab == 1);
  }

  void IndexSnippets() override { FMainWindow.IndexCodeSnippets(); }

private:
  TformMain &FMainWindow;
};

}  // namespace

void TformMain::ConnectOptionsCode() {
  connect(actionOptionsCode, &QAction::triggered, this, &TformMain::DoOpenOptionsCode);
  // These stand before the clipboard copy, whichever is connected first.
  QAction *before = popupCodeOptions->actions().value(0);
  // Each entry is inserted before the same anchor, so the three keep the order in which they are
  // made: new category, new code, edit. If the menu was empty the anchor is null, and insertAction
  // then appends.
  const auto item = [this, before](const char *name, const QString &text) {
    auto *action = new QAction(text, popupCodeOptions);
    action->setObjectName(QLatin1String(name));
    popupCodeOptions->insertAction(before, action);
    return action;
  };
  popupCodeOptionsNewCategory = item("popupCodeOptionsNewCategory", QStringLiteral("Kategorie hinzufügen"));
  popupCodeOptionsNewCode = item("popupCodeOptionsNewCode", QStringLiteral("Code hinzufügen"));
  popupCodeOptionsEdit = item("popupCodeOptionsEdit", QStringLiteral("Bearbeiten"));
  connect(popupCodeOptionsNewCategory, &QAction::triggered, this, &TformMain::DoNewCodeCategory);
  connect(popupCodeOptionsNewCode, &QAction::triggered, this, &TformMain::DoNewCodeCode);
  connect(popupCodeOptionsEdit, &QAction::triggered, this, &TformMain::DoEditCode);
}

// The plain start skips the selection step in OpenOptionsCode, so it works without a current node
// in the code tree.
void TformMain::DoOpenOptionsCode() { OpenOptionsCode(TOptionsCodeStart::Plain); }

void TformMain::DoEditCode() { OpenOptionsCode(TOptionsCodeStart::Edit); }

void TformMain::DoNewCodeCategory() { OpenOptionsCode(TOptionsCodeStart::NewCategory); }

void TformMain::DoNewCodeCode() { OpenOptionsCode(TOptionsCodeStart::NewCode); }

// Runs the dialog modally, after selecting or adding an entry if the start asks for it. The host
// is declared before the form that refers to it, so it is destroyed after the form.
void TformMain::OpenOptionsCode(TOptionsCodeStart start) {
  TMainOptionsCodeHost host(*this);
  TformOptionsCode form(host, this);
  // Loads the dialog's copies. It has to come before SelectCodeNode, which would find no nodes in
  // an empty tree.
  form.FormCreate();
  if (start != TOptionsCodeStart::Plain) {
    const QTreeWidgetItem *node = treeViewCode->currentItem();
    // Editing and adding need a node to start from; without one the dialog is not opened at all.
    if (!node)
      return;
    // The dialog's nodes follow code.dat line for line; a snippet names its line, so does its category.
    const QTreeWidgetItem *category = node->parent() ? node->parent() : node;
    const int line = (start == TOptionsCodeStart::Edit ? node : category)->data(0, Qt::UserRole).toInt();
    form.SelectCodeNode(form.CodeNodeOfLine(line), start == TOptionsCodeStart::Edit);
    // The new entry is added after the selection has been made, so the add command starts from the
    // chosen category.
    if (start == TOptionsCodeStart::NewCategory)
      form.DoAddCodeCategory();
    else if (start == TOptionsCodeStart::NewCode)
      form.DoAddCode();
  }
  ExecModal(&form);
}
