// The code snippets: the numbered insert slots, the Code tree and menu, inserting and copying a snippet, special characters, typed templates, the code library and the code options.
#include "codeassist/CodeSnippetsController.h"

#include "codeassist/FunctionsController.h"
#include "codeassist/uCodeLib.h"
#include "codeassist/uCodeTemplate.h"
#include "codeassist/uCodeTree.h"
#include "codeassist/uOptionsCode.h"
#include "codeassist/uReplaceVars.h"
#include "codeassist/uSearchMarkDelegate.h"
#include "editor/SrcEdit.h"
#include "platform/completion/SrcAutoComplete.h"
#include "platform/text/LineRecord.h"
#include "platform/ui/ModalRunner.h"
#include "services/FrameHost.h"
#include "services/uMainDocument.h"
#include "services/uMainLists.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QTabBar>
#include <QTreeWidget>

namespace {

// The Slot field: the text after the record's last "$".
int SnippetSlot(const QString &record) {
  bool ok = false;
  // Without a "$" lastIndexOf gives -1, so the whole record is parsed. A record ending in "$3$12"
  // gives 12, and one whose last field is empty or not a number gives -1.
  const int slot = record.mid(record.lastIndexOf(u'$') + 1).toInt(&ok);
  return ok ? slot : -1;
}

// A menu caption shows a description on one line, its "&" as a letter and not as a shortcut mark.
QString SnippetMenuCaption(QString description) {
  // Line breaks go without a space in their place, so "a\r\nb" reads "ab". "Q&A" becomes "Q&&A",
  // which a menu draws as "Q&A".
  description.remove(u'\r').remove(u'\n');
  return description.replace(u'&', QStringLiteral("&&"));
}

// The code options dialog's view of the program: the snippets, the special characters and the function lists.
class TMainOptionsCodeHost : public TOptionsCodeHost {
public:
  // Keeps references and pointers without owning them; OpenOptionsCode makes this object on its
  // stack for the one run of the dialog.
  TMainOptionsCodeHost(TCodeSnippetsController &snippets, TFunctionsController &functions, QTreeWidget *tree,
                       QTreeWidget *specialChars)
      : FSnippets(snippets), FFunctions(functions), FTree(tree), FSpecialChars(specialChars) {}

  QStringList AutoCompleteList() const override { return FSnippets.FAutoCompleteList; }

  // The hook may be unset, and calling an empty std::function throws, so the dialog then gets an
  // empty list.
  QList<TCodeShortCut> InsertCommands() const override {
    return FSnippets.InsertCommands ? FSnippets.InsertCommands() : QList<TCodeShortCut>();
  }

  QStringList SpecialCharCaptions() const override {
    const QTreeWidgetItem *header = FSpecialChars->headerItem();
    return {header->text(1), header->text(2)};
  }

  // While the list is hidden this just marks it as pending, and the rows are made when it next
  // shows.
  void ApplySpecialChars() override { FSnippets.FillSpecialCharsList(); }

  // The rebuild deletes the tree's nodes and the current node with them, so the first category is
  // made current again. The insert slots are not touched here; IndexSnippets refreshes those.
  void ApplySnippets(const QStringList &autoCompleteList) override {
    FSnippets.FAutoCompleteList = autoCompleteList;
    FSnippets.BuildCodeSnippetMenu();
    QTreeWidget *tree = FTree;
    tree->collapseAll();
    if (QTreeWidgetItem *first = tree->topLevelItem(0)) {
      tree->setCurrentItem(first);
      tree->scrollToItem(first, QAbstractItemView::PositionAtTop);
    }
  }

  // Both data files are read again because the name lists of both languages must follow them, but
  // the page's controls show one language at a time. With tab 0 (PHP) the first call gets true and
  // fills the controls, while the second renews the JavaScript entries alone.
  void ApplyFunctionLists() override {
    FFunctions.listBoxFunctions->clear();
    FFunctions.treeViewFunctions->clear();
    const int tab = FFunctions.advTabSetFunctionsType->currentIndex();
    FFunctions.DoCreateFunctionsList(tab == 0);
    FFunctions.DoCreateJavascriptFunctionsList(tab == 1);
  }

  void IndexSnippets() override { FSnippets.IndexCodeSnippets(); }

private:
  TCodeSnippetsController &FSnippets;
  TFunctionsController &FFunctions;
  QTreeWidget *FTree, *FSpecialChars;
};

}  // namespace

// The frame window is the parent, so Qt destroys the controller with it. The popup exists from
// here on but stays empty until Connect adds its entries.
TCodeSnippetsController::TCodeSnippetsController(TFrameHost &host, TFunctionsController &functions,
                                                 const TCodePageControls &controls)
    : QObject(host.FrameWindow()), FHost(host), FFunctions(functions), FControls(controls) {
  popupCodeOptions = new QMenu(host.FrameWindow());
  popupCodeOptions->setObjectName(QStringLiteral("popupCodeOptions"));
}

// Adds menu entries and connections to what is already there, so a second call would double the
// entries and run the handlers twice.
void TCodeSnippetsController::Connect(QAction *searchCode, QAction *optionsCode, QAction *codeLib) {
  // An activated category gives -1, which InsertCode turns away, so double-clicking a category
  // inserts nothing.
  connect(FControls.treeViewCode, &QTreeWidget::itemActivated, this, [this] { InsertCode(SelectedCodeSnippet()); });
  popupCodeOptionsClipboard = popupCodeOptions->addAction(QStringLiteral("Text in die Zwischenablage"));
  popupCodeOptionsClipboard->setObjectName(QStringLiteral("popupCodeOptionsClipboard"));
  connect(popupCodeOptionsClipboard, &QAction::triggered, this, &TCodeSnippetsController::InsertCodeIntoClipboard);
  FControls.treeViewCode->setContextMenuPolicy(Qt::CustomContextMenu);
  // A scrolling view reports this position in the coordinates of its viewport, so the viewport and
  // not the tree must map it to the screen.
  connect(FControls.treeViewCode, &QWidget::customContextMenuRequested, this,
          [this](const QPoint &at) { popupCodeOptions->popup(FControls.treeViewCode->viewport()->mapToGlobal(at)); });
  // Brings the tree's key presses to eventFilter, where Ctrl+C is caught.
  FControls.treeViewCode->installEventFilter(this);
  connect(FControls.listViewSpecialChars, &QTreeWidget::itemDoubleClicked, this,
          &TCodeSnippetsController::InsertSpecialChar);
  FControls.treeViewCode->setItemDelegate(new TSearchMarkDelegate(FControls.treeViewCode, FControls.editCode));
  connect(FControls.editCode, &QLineEdit::textChanged, this, &TCodeSnippetsController::GotoCode);
  connect(FControls.advTabSetCode, &QTabBar::currentChanged, this, &TCodeSnippetsController::DoChangeCode);
  connect(searchCode, &QAction::triggered, this, &TCodeSnippetsController::actionSearchCodeExecute);
  srcAutoComplete = new TSrcAutoComplete(FHost.FrameWindow());
  srcAutoComplete->setObjectName(QStringLiteral("srcAutoComplete"));
  // The template text is changed in place through `value`; what it holds on return is what gets
  // inserted.
  srcAutoComplete->OnBeforeInsert = [this](TSrcAutoComplete *sender, QString &value, const QString &token) {
    AutoCompleteBeforeInsert(sender, value, token);
  };
  connect(optionsCode, &QAction::triggered, this, &TCodeSnippetsController::DoOpenOptionsCode);
  // These stand before the clipboard copy.
  QAction *before = popupCodeOptions->actions().value(0);
  // Inserting in front of the same fixed entry keeps the order of the calls: category, code, edit,
  // and then the clipboard copy.
  const auto item = [this, before](const char *name, const QString &text) {
    auto *action = new QAction(text, popupCodeOptions);
    action->setObjectName(QLatin1String(name));
    popupCodeOptions->insertAction(before, action);
    return action;
  };
  popupCodeOptionsNewCategory = item("popupCodeOptionsNewCategory", QStringLiteral("Kategorie hinzufügen"));
  popupCodeOptionsNewCode = item("popupCodeOptionsNewCode", QStringLiteral("Code hinzufügen"));
  popupCodeOptionsEdit = item("popupCodeOptionsEdit", QStringLiteral("Bearbeiten"));
  connect(popupCodeOptionsNewCategory, &QAction::triggered, this, &TCodeSnippetsController::DoNewCodeCategory);
  connect(popupCodeOptionsNewCode, &QAction::triggered, this, &TCodeSnippetsController::DoNewCodeCode);
  connect(popupCodeOptionsEdit, &QAction::triggered, this, &TCodeSnippetsController::DoEditCode);
  connect(codeLib, &QAction::triggered, this, &TCodeSnippetsController::DoOpenCodeLib);
}

// Serves two widgets: the special characters' list, whose first show after a change fills it, and
// the Code tree, whose copy key is taken. The Show event is passed on, so the list still handles
// it itself.
bool TCodeSnippetsController::eventFilter(QObject *watched, QEvent *event) {
  // Qt marks a widget visible before it sends Show, so the visibility test in FillSpecialCharsList
  // now succeeds and clears the pending flag.
  if (watched == FControls.listViewSpecialChars && event->type() == QEvent::Show && FSpecialCharsPending)
    FillSpecialCharsList();
  if (event->type() == QEvent::KeyPress && CodeTreeKeyDown(watched, static_cast<QKeyEvent *>(event)))
    return true;
  return QObject::eventFilter(watched, event);
}

void TCodeSnippetsController::FillSpecialCharsList() {
  QTreeWidget *list = FControls.listViewSpecialChars;
  // isVisible is also false when a parent is hidden, so the rows wait while the whole page is out
  // of sight. Repeated calls in that state cost nothing but the flag.
  FSpecialCharsPending = !list->isVisible();
  if (FSpecialCharsPending) {
    list->installEventFilter(this);  // installed once however often this runs
    return;
  }
  // The rows are replaced as a whole from SpecialChars, so the current row is lost.
  list->clear();
  list->addTopLevelItems(SpecialCharRows(SpecialChars));
}

// Must run again after CodeSnippets changes, because the slots hold copies of the lines and not
// indexes.
void TCodeSnippetsController::IndexCodeSnippets() {
  // Empties the slots first: a removed snippet would otherwise keep its slot, and the test for an
  // empty slot below would shut out the new one.
  FCodeSnippetSlots.fill(QString());
  for (const QString &line : CodeSnippets) {
    // A line starting with "~" is a category heading and has no slot.
    if (line.startsWith(QLatin1Char('~')))
      continue;
    // Slots run from 0 to 49. A result of -1 or a number such as 50 leaves the snippet without a
    // slot, though it can still stand in the tree and menu.
    const int slot = SnippetSlot(line);
    // The first snippet in the file keeps a slot that several name.
    if (slot >= 0 && slot < 50 && FCodeSnippetSlots[size_t(slot)].isEmpty())
      FCodeSnippetSlots[size_t(slot)] = line;
  }
}

// Makes tree and menu in one pass, so both show the same snippets in the same order. It has to
// follow a change to CodeSnippets, since nodes and menu entries keep line indexes that would
// otherwise point at other snippets.
void TCodeSnippetsController::BuildCodeSnippetMenu() {
  FControls.treeViewCode->clear();
  FControls.menuEditInsertCode->clear();
  QTreeWidgetItem *category = nullptr;
  QMenu *categoryMenu = nullptr;
  for (int i = 0; i < CodeSnippets.size(); ++i) {
    const QString &line = CodeSnippets[i];
    if (line.startsWith(QLatin1Char('~'))) {
      category = new QTreeWidgetItem(FControls.treeViewCode, {line.mid(1)});
      category->setData(0, Qt::UserRole, i);
      categoryMenu = FControls.menuEditInsertCode->addMenu(line.mid(1));
      continue;
    }
    const QStringList fields = line.split(kRecordSeparator);
    // Left out are snippets before the first category, which have no node to hang under, lines
    // with fewer than three fields, and those whose third field reads as false. The size is tested
    // before fields[2] is read.
    if (!category || fields.size() < 3 || !ReadRecordBool(fields[2]))
      continue;
    auto *snippet = new QTreeWidgetItem(category, {fields[0]});
    snippet->setData(0, Qt::UserRole, i);
    QAction *item = categoryMenu->addAction(SnippetMenuCaption(fields[0]));
    item->setData(i);
    // Captures the index by value, as the loop variable is gone when the entry is chosen.
    connect(item, &QAction::triggered, this, [this, i] { InsertCode(i); });
  }
}

// Bundles what a template may ask of the program while it expands: values for its variables, the
// frame's dialogs and the text selected in the view.
TCodeTemplateHooks TCodeSnippetsController::CodeTemplateHooks(TCustomSrcEdit *view) {
  TCodeTemplateHooks hooks;
  hooks.AskVariables = [this](const QStringList &names, const QString &preview, QStringList &values) {
    return AskTemplateVariables(FHost.FrameWindow(), names, preview, values);
  };
  if (AddDialogHooks)
    AddDialogHooks(hooks);
  // Expanding can open dialogs, during which the view might be closed. The guarded pointer then
  // turns null and the selection reads as empty instead of reaching into a deleted view.
  QPointer<TCustomSrcEdit> selectionView(view);
  // Set after AddDialogHooks has run, so this selection source wins over one set there.
  hooks.SelectedText = [selectionView] { return selectionView ? selectionView->SelText() : QString(); };
  return hooks;
}

// The snippet of the Code tree's selected node, or -1 when a category or nothing is selected.
int TCodeSnippetsController::SelectedCodeSnippet() const {
  const QTreeWidgetItem *node = FControls.treeViewCode->currentItem();
  // Top-level nodes are categories; their stored index names a heading line, which must not be
  // expanded as a snippet.
  if (!node || !node->parent())
    return -1;
  return node->data(0, Qt::UserRole).toInt();
}

// Does nothing without an active view or with an index outside CodeSnippets, which covers the -1
// for a category.
void TCodeSnippetsController::InsertCode(int line) {
  TMainDocument *document = FHost.TakeActiveDocument();
  if (!document || !document->ActiveView() || line < 0 || line >= CodeSnippets.size())
    return;
  // The text is inserted after the expansion is complete, so a cancelled question leaves the
  // document unchanged.
  const TCodeTemplateResult expanded =
      ExpandCodeTemplate(SnippetCode(CodeSnippets[line]), TCodeTemplateMode::Insert,
                         CodeTemplateHooks(document->ActiveView()));
  if (!expanded.Cancelled)
    FHost.InsertIntoDocument(expanded.Text, expanded.CursorPos);
}

// Needs an open document although it writes to the clipboard, because the template's hooks read
// the selection from its view.
void TCodeSnippetsController::InsertCodeIntoClipboard() {
  TMainDocument *document = FHost.TakeActiveDocument();
  const int line = SelectedCodeSnippet();
  if (!document || !document->ActiveView() || line < 0 || line >= CodeSnippets.size())
    return;
  const TCodeTemplateResult expanded =
      ExpandCodeTemplate(SnippetCode(CodeSnippets[line]), TCodeTemplateMode::Clipboard,
                         CodeTemplateHooks(document->ActiveView()));
  if (!expanded.Cancelled)
    QApplication::clipboard()->setText(expanded.Text);
}

// Runs at each change of the search text. Without a match the current node stays.
void TCodeSnippetsController::GotoCode() {
  if (QTreeWidgetItem *found = FirstMarkedNode(FControls.treeViewCode, FControls.editCode->text())) {
    FControls.treeViewCode->setCurrentItem(found);
    // The category is unfolded before scrolling, since a node in a folded branch has no place to
    // scroll to.
    if (found->parent())
      found->parent()->setExpanded(true);
    FControls.treeViewCode->scrollToItem(found);
  }
  // Repainted even without a match: the delegate was given the search field, and marks of the
  // previous text must go.
  FControls.treeViewCode->viewport()->update();
}

// Tab 0 shows the panel, other tabs the special characters. Showing that list can set off its
// delayed filling through eventFilter.
void TCodeSnippetsController::DoChangeCode(int index) {
  FControls.panelCodeA->setVisible(index == 0);
  FControls.listViewSpecialChars->setVisible(index != 0);
}

// Page and tab are brought up before the focus moves, so that the search field can take the
// keyboard. Switching to tab 0 runs DoChangeCode if another tab was current.
void TCodeSnippetsController::actionSearchCodeExecute() {
  FHost.ShowPageInView(FControls.pageCode);
  FControls.advTabSetCode->setCurrentIndex(0);
  if (FControls.editCode->isEnabled())
    FControls.editCode->setFocus();
}

void TCodeSnippetsController::AutoCompleteBeforeInsert(TSrcAutoComplete *sender, QString &value, const QString &token) {
  // The hooks get the editor that is completing, not the frame's active view, so a selection is
  // read from where the name was typed.
  const TCodeTemplateResult expanded =
      ExpandCodeTemplate(value, TCodeTemplateMode::AutoComplete, CodeTemplateHooks(sender->Editor()));
  // Replaced by itself, the typed name stays as it was.
  value = expanded.Cancelled ? token : expanded.Text;
}

void TCodeSnippetsController::InsertSpecialChar() {
  // Column 1 holds the text to insert; without a current row nothing happens.
  if (const QTreeWidgetItem *row = FControls.listViewSpecialChars->currentItem())
    FHost.InsertIntoDocument(row->text(1), 0);
}

bool TCodeSnippetsController::CodeTreeKeyDown(QObject *watched, const QKeyEvent *event) {
  // The modifiers must equal Ctrl exactly, so Ctrl+Shift+C passes through to the tree.
  if (watched != FControls.treeViewCode || event->key() != Qt::Key_C || event->modifiers() != Qt::ControlModifier)
    return false;
  InsertCodeIntoClipboard();
  // The key counts as handled even when nothing was copied, such as on a category.
  return true;
}

// The callbacks capture this controller, so it must outlive the window that holds them.
TCodeLibHost TCodeSnippetsController::CodeLibHost() {
  TCodeLibHost host;
  host.MainWindow = FHost.FrameWindow();
  host.InsertText = [this](const QString &text) { FHost.InsertIntoDocument(text, 0); };
  // Reads the captions from the tree at the time of the call, so categories added since the window
  // opened are included.
  host.SnippetCategories = [this] {
    QStringList categories;
    for (int i = 0; i < FControls.treeViewCode->topLevelItemCount(); ++i)
      categories << FControls.treeViewCode->topLevelItem(i)->text(0);
    return categories;
  };
  host.SnippetsChanged = [this] { CodeSnippetsChanged(); };
  return host;
}

// To be called once CodeSnippets has its new content: slots and tree are both derived from it and
// must be renewed together.
void TCodeSnippetsController::CodeSnippetsChanged() {
  IndexCodeSnippets();
  BuildCodeSnippetMenu();
  FControls.treeViewCode->collapseAll();
  if (QTreeWidgetItem *first = FControls.treeViewCode->topLevelItem(0)) {
    FControls.treeViewCode->setCurrentItem(first);
    FControls.treeViewCode->scrollToItem(first);
  }
}

void TCodeSnippetsController::DoOpenCodeLib() {
  // An open library only comes to the front: loading again would drop its unsaved rows.
  if (!formCodeLib) {
    formCodeLib = new TformCodeLib(CodeLibHost(), FHost.FrameWindow());
    FHost.ShowListInfoTips(formCodeLib->listView);
  }
  // show alone does not lift a window that is already visible but covered, hence raise and
  // activateWindow.
  formCodeLib->show();
  formCodeLib->raise();
  formCodeLib->activateWindow();
}

void TCodeSnippetsController::DoOpenOptionsCode() { OpenOptionsCode(TOptionsCodeStart::Plain); }

void TCodeSnippetsController::DoEditCode() { OpenOptionsCode(TOptionsCodeStart::Edit); }

void TCodeSnippetsController::DoNewCodeCategory() { OpenOptionsCode(TOptionsCodeStart::NewCategory); }

void TCodeSnippetsController::DoNewCodeCode() { OpenOptionsCode(TOptionsCodeStart::NewCode); }

// Prepares the dialog for the wanted start and then runs it modally. The host is declared before
// the form, so it is destroyed after it and stays valid for the form's whole life.
void TCodeSnippetsController::OpenOptionsCode(TOptionsCodeStart start) {
  TMainOptionsCodeHost host(*this, FFunctions, FControls.treeViewCode, FControls.listViewSpecialChars);
  TformOptionsCode form(host, FHost.FrameWindow());
  form.FormCreate();
  if (start != TOptionsCodeStart::Plain) {
    const QTreeWidgetItem *node = FControls.treeViewCode->currentItem();
    // Edit and the two additions need a node to start from; without one the dialog is not opened.
    if (!node)
      return;
    // The dialog's nodes follow code.dat line for line; a snippet names its line, so does its category.
    const QTreeWidgetItem *category = node->parent() ? node->parent() : node;
    const int line = (start == TOptionsCodeStart::Edit ? node : category)->data(0, Qt::UserRole).toInt();
    form.SelectCodeNode(form.CodeNodeOfLine(line), start == TOptionsCodeStart::Edit);
    // The new entry is added before the dialog runs, so it opens with the entry already there.
    if (start == TOptionsCodeStart::NewCategory)
      form.DoAddCodeCategory();
    else if (start == TOptionsCodeStart::NewCode)
      form.DoAddCode();
  }
  ExecModal(&form);
}
