// The Code page of the main window: slots of the numbered insert commands, the snippet tree and menu, inserting and copying a snippet, special characters.
#include "app/uMain.h"
#include "codeassist/uCodeTemplate.h"
#include "codeassist/uReplaceVars.h"
#include "codeassist/uSearchMarkDelegate.h"
#include "documents/uChild.h"
#include "documents/uChildOpen.h"
#include "editor/SrcEdit.h"
#include "platform/completion/SrcAutoComplete.h"
#include "platform/text/LineRecord.h"
#include "services/uMainLists.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTabBar>
#include <QTreeWidget>

namespace {

// The Slot field: the text after the record's last "$".
int SnippetSlot(const QString &record) {
  bool ok = false;
  // Without a "$" lastIndexOf gives -1, so the whole record is parsed; text that is not a number,
  // or an empty field after a final "$", gives -1.
  const int slot = record.mid(record.lastIndexOf(u'$') + 1).toInt(&ok);
  return ok ? slot : -1;
}

// A menu caption shows a description on one line, its "&" as a letter and not as a shortcut mark.
QString SnippetMenuCaption(QString description) {
  // Line breaks go without a space in their place, so "a\r\nb" becomes "ab"; "R&D" becomes "R&&D".
  description.remove(u'\r').remove(u'\n');
  return description.replace(u'&', QStringLiteral("&&"));
}

} // namespace

// The table holds copies of the records, so it has to be built again after each change of
// CodeSnippets. Emptying it first drops slots that no snippet names any more.
void TformMain::IndexCodeSnippets() {
  FCodeSnippetSlots.fill(QString());
  for (const QString &line : CodeSnippets) {
    if (line.startsWith(QLatin1Char('~')))
      continue;
    const int slot = SnippetSlot(line);
    // The first snippet in the file keeps a slot that several name.
    if (slot >= 0 && slot < 50 && FCodeSnippetSlots[size_t(slot)].isEmpty())
      FCodeSnippetSlots[size_t(slot)] = line;
  }
}

// Tree and menu are built side by side, and both keep a snippet's index in CodeSnippets instead of
// its text. Inserting, removing or moving a record therefore calls for a new build, or nodes and
// actions would point at other snippets.
void TformMain::BuildCodeSnippetMenu() {
  treeViewCode->clear();
  menuEditInsertCode->clear();
  QTreeWidgetItem *category = nullptr;
  QMenu *categoryMenu = nullptr;
  for (int i = 0; i < CodeSnippets.size(); ++i) {
    const QString &line = CodeSnippets[i];
    if (line.startsWith(QLatin1Char('~'))) {
      category = new QTreeWidgetItem(treeViewCode, {line.mid(1)});
      category->setData(0, Qt::UserRole, i);
      categoryMenu = menuEditInsertCode->addMenu(line.mid(1));
      continue;
    }
    const QStringList fields = line.split(kRecordSeparator);
    // A snippet needs a category above it, at least three fields and a true third field to be
    // listed. One left out here can still hold a slot, because IndexCodeSnippets looks at none of
    // this.
    if (!category || fields.size() < 3 || !ReadRecordBool(fields[2]))
      continue;
    auto *snippet = new QTreeWidgetItem(category, {fields[0]});
    snippet->setData(0, Qt::UserRole, i);
    QAction *item = categoryMenu->addAction(SnippetMenuCaption(fields[0]));
    item->setData(i);
    connect(item, &QAction::triggered, this, [this, i] { InsertCode(i); });
  }
}

TCodeTemplateHooks TformMain::CodeTemplateHooks(TCustomSrcEdit *view) {
  TCodeTemplateHooks hooks;
  hooks.AskVariables = [this](const QStringList &names, const QString &preview, QStringList &values) {
    return AskTemplateVariables(this, names, preview, values);
  };
  if (CompletionColorDialog)
    hooks.AskColor = [](QString &colour) { return CompletionColorDialog(colour); };
  if (CompletionLinkDialog)
    hooks.AskLink = [](QString &link) {
      // The dialog reports cancelling as the text "$cancel$", which becomes false here; link is
      // overwritten in either case.
      link = CompletionLinkDialog();
      return link != QLatin1String("$cancel$");
    };
  // The selection is read when the hook is called, not when it is made. QPointer turns null if the
  // view is destroyed in between, and the text is then empty.
  QPointer<TCustomSrcEdit> selectionView(view);
  hooks.SelectedText = [selectionView] { return selectionView ? selectionView->SelText() : QString(); };
  return hooks;
}

// The snippet of the Code tree's selected node, or -1 when a category or nothing is selected.
int TformMain::SelectedCodeSnippet() const {
  const QTreeWidgetItem *node = treeViewCode->currentItem();
  if (!node || !node->parent())
    return -1;
  return node->data(0, Qt::UserRole).toInt();
}

// The parameter is an index into CodeSnippets, not a line of the document. The range check also
// catches the -1 of SelectedCodeSnippet, so activating a category inserts nothing.
void TformMain::InsertCode(int line) {
  TformChild *child = TakeActiveChild(*this);
  if (!child || line < 0 || line >= CodeSnippets.size())
    return;
  const TCodeTemplateResult expanded =
      ExpandCodeTemplate(SnippetCode(CodeSnippets[line]), TCodeTemplateMode::Insert, CodeTemplateHooks(child->GetActiveEditor()));
  if (!expanded.Cancelled)
    InsertText(expanded.Text, expanded.CursorPos, false);
}

// A document must be active even though none is changed, since the hooks take the selected text
// from its editor.
void TformMain::InsertCodeIntoClipboard() {
  TformChild *child = TakeActiveChild(*this);
  const int line = SelectedCodeSnippet();
  if (!child || line < 0 || line >= CodeSnippets.size())
    return;
  const TCodeTemplateResult expanded =
      ExpandCodeTemplate(SnippetCode(CodeSnippets[line]), TCodeTemplateMode::Clipboard, CodeTemplateHooks(child->GetActiveEditor()));
  if (!expanded.Cancelled)
    QApplication::clipboard()->setText(expanded.Text);
}

// Run this once, before AttachAutoComplete, which uses srcAutoComplete. A second run would add
// another menu entry and connect the slots twice, so one activation would insert the snippet two
// times.
void TformMain::ConnectCodeSnippets() {
  connect(treeViewCode, &QTreeWidget::itemActivated, this, [this] { InsertCode(SelectedCodeSnippet()); });
  popupCodeOptionsClipboard = popupCodeOptions->addAction(QStringLiteral("Text in die Zwischenablage"));
  popupCodeOptionsClipboard->setObjectName(QStringLiteral("popupCodeOptionsClipboard"));
  connect(popupCodeOptionsClipboard, &QAction::triggered, this, &TformMain::InsertCodeIntoClipboard);
  treeViewCode->setContextMenuPolicy(Qt::CustomContextMenu);
  // The tree is a scroll area, so the position arrives in viewport coordinates and must be mapped
  // from the viewport.
  connect(treeViewCode, &QWidget::customContextMenuRequested, this,
          [this](const QPoint &at) { popupCodeOptions->popup(treeViewCode->viewport()->mapToGlobal(at)); });
  treeViewCode->installEventFilter(this);
  connect(listViewSpecialChars, &QTreeWidget::itemDoubleClicked, this, &TformMain::InsertSpecialChar);
  treeViewCode->setItemDelegate(new TSearchMarkDelegate(treeViewCode, editCode));
  connect(editCode, &QLineEdit::textChanged, this, &TformMain::GotoCode);
  connect(advTabSetCode, &QTabBar::currentChanged, this, &TformMain::DoChangeCode);
  connect(actionSearchCode, &QAction::triggered, this, &TformMain::actionSearchCodeExecute);
  srcAutoComplete = new TSrcAutoComplete(this);
  srcAutoComplete->setObjectName(QStringLiteral("srcAutoComplete"));
  srcAutoComplete->OnBeforeInsert = [this](TSrcAutoComplete *sender, QString &value, const QString &token) {
    AutoCompleteBeforeInsert(sender, value, token);
  };
}

void TformMain::GotoCode() {
  if (QTreeWidgetItem *found = FirstMarkedNode(treeViewCode, editCode->text())) {
    treeViewCode->setCurrentItem(found);
    // A snippet in a collapsed category has to be unfolded before the scroll; a match on a
    // category itself has no parent to expand.
    if (found->parent())
      found->parent()->setExpanded(true);
    treeViewCode->scrollToItem(found);
  }
  treeViewCode->viewport()->update();
}

void TformMain::DoChangeCode(int index) {
  panelCodeA->setVisible(index == 0);
  listViewSpecialChars->setVisible(index != 0);
}

// The page and tab 0 are selected before the focus moves; a change of tab runs DoChangeCode, which
// shows panelCodeA.
void TformMain::actionSearchCodeExecute() {
  ShowPageInView(pageCode);
  advTabSetCode->setCurrentIndex(0);
  if (editCode->isEnabled())
    editCode->setFocus();
}

void TformMain::AttachAutoComplete(TCustomSrcEdit *view) {
  // The options and the shortcut editor may have changed the list or the key since the last focus.
  srcAutoComplete->ShortCut = TShortCut(ActionShortCut(actionEditorAutoComplete));
  if (srcAutoComplete->AutoCompleteList() != FAutoCompleteList)
    srcAutoComplete->SetAutoCompleteList(FAutoCompleteList);
  srcAutoComplete->SetEditor(FAutoCompletion ? view : nullptr);
}

void TformMain::AutoCompleteBeforeInsert(TSrcAutoComplete *sender, QString &value, const QString &token) {
  const TCodeTemplateResult expanded =
      ExpandCodeTemplate(value, TCodeTemplateMode::AutoComplete, CodeTemplateHooks(sender->Editor()));
  // Replaced by itself, the typed name stays as it was.
  value = expanded.Cancelled ? token : expanded.Text;
}

void TformMain::InsertSpecialChar() {
  if (const QTreeWidgetItem *row = listViewSpecialChars->currentItem())
    InsertText(row->text(1), 0, false);
}

// The modifiers must be exactly Ctrl, so Ctrl+Shift+C is passed on. Ctrl+C counts as handled even
// when no snippet is selected and nothing is copied.
bool TformMain::CodeTreeKeyDown(QObject *watched, const QKeyEvent *event) {
  if (watched != treeViewCode || event->key() != Qt::Key_C || event->modifiers() != Qt::ControlModifier)
    return false;
  InsertCodeIntoClipboard();
  return true;
}
