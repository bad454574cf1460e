// The main window's functions page: loading the PHP and JavaScript references and replacements, search, insert, copy.
#include "app/uMain.h"

#include "codeassist/uFunctionLists.h"
#include "documents/uChild.h"
#include "documents/uChildOpen.h"
#include "platform/text/ProgramFiles.h"
#include "services/uMainLists.h"
#include "services/uPaths.h"

#include <QApplication>
#include <QClipboard>
#include <QDockWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

// Opens the item and then, by recursion, all levels below it; a leaf has no children and ends the
// recursion. The item is dereferenced at once, so it must not be null; GotoFunction tests the
// parent before passing it.
void ExpandWithDescendants(QTreeWidgetItem *item) {
  item->setExpanded(true);
  for (int i = 0; i < item->childCount(); ++i)
    ExpandWithDescendants(item->child(i));
}

// A missing or unreadable list file is an empty list, as at start-up.
QStringList FunctionDataLines(const QString &name) {
  QStringList lines;
  // The name is appended to the data folder, so functions.dat is read as data/functions.dat below
  // the user data path. The code options dialog loads its PHP and JavaScript pages from the same
  // paths, so a reload here picks up what is stored there.
  ReadProgramLines(UserDataPath(QStringLiteral("data/") + name), lines);
  return lines;
}

// Rows of the alphabetic list: written 2 pixels in, underlined when they hold the search
// text; such a row is red unless selected, and in the highlight-text colour when selected
// while the list has no focus.
class TFunctionsListDelegate : public QStyledItemDelegate {
public:
  // The list is the delegate's parent and so deletes it; setItemDelegate itself takes no
  // ownership. The search field is only borrowed and has to live as long as the list is painted.
  TFunctionsListDelegate(QListWidget *list, QLineEdit *search) : QStyledItemDelegate(list), FList(list), FSearch(search) {}

  // Draws the whole row itself and does not call the base class, so icons, check boxes or a focus
  // frame would not appear. The search text is read anew for each row painted, which is why
  // GotoFunction repaints the viewport after a change of the text.
  void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette &palette = option.palette;
    // The background comes first, because nothing else clears the row and the text is drawn over
    // it.
    painter->fillRect(option.rect, selected ? palette.color(QPalette::Highlight) : palette.color(QPalette::Base));
    const QString text = index.data().toString();
    const bool marked = FunctionItemMarked(text, FSearch->text());
    QFont font = option.font;
    font.setUnderline(marked);
    QColor color = selected ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::Text);
    if (marked && !selected)
      color = Qt::red;
    else if (marked && selected && !FList->hasFocus())
      color = palette.color(QPalette::HighlightedText);
    // The view uses one painter for many rows. Without save and restore, the underlined font and
    // the red pen of one row would carry over to the next.
    painter->save();
    painter->setFont(font);
    painter->setPen(color);
    painter->drawText(option.rect.adjusted(2, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
    painter->restore();
  }

private:
  QListWidget *FList;
  QLineEdit *FSearch;
};

// Nodes of the grouped tree, marked like the code browser's: underlined when they hold the
// search text, red unless selected; a selected node of an unfocused tree takes the button colours.
class TFunctionsTreeDelegate : public QStyledItemDelegate {
public:
  TFunctionsTreeDelegate(QTreeWidget *tree, QLineEdit *search) : QStyledItemDelegate(tree), FTree(tree), FSearch(search) {}

  void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
    // The option is const, so the marks go into a copy. The base class then draws from that copy
    // and keeps the usual branch indent, icon and focus handling, unlike the list's delegate,
    // which paints by hand.
    QStyleOptionViewItem marked = option;
    const bool selected = option.state & QStyle::State_Selected;
    if (FunctionItemMarked(index.data().toString(), FSearch->text())) {
      marked.font.setUnderline(true);
      // An unselected node is written in the Text colour and a selected one in HighlightedText.
      // Changing Text alone would therefore not show on a selected node, which keeps just the
      // underline.
      if (!selected)
        marked.palette.setColor(QPalette::Text, Qt::red);
    }
    // This test is independent of the search mark: a selected node without focus changes its
    // colours whether or not it holds the search text.
    if (selected && !FTree->hasFocus()) {
      marked.palette.setColor(QPalette::Highlight, option.palette.color(QPalette::Button));
      marked.palette.setColor(QPalette::HighlightedText, option.palette.color(QPalette::ButtonText));
    }
    QStyledItemDelegate::paint(painter, marked, index);
  }

private:
  QTreeWidget *FTree;
  QLineEdit *FSearch;
};

} // namespace

// The parsed result replaces the old one as a whole, so a second call reloads the list instead of
// adding to it.
void TformMain::DoCreateReplacementsList() { Replacements = ParseReplacements(FunctionDataLines(QStringLiteral("replacements.dat"))); }

// Reads the PHP function file again and rebuilds the lookup data in any case. The visible rows are
// filled on request only, because PHP and JavaScript share one list box and one tree: filling them
// while the other language is shown would replace its rows.
void TformMain::DoCreateFunctionsList(bool fillControls) {
  const QStringList lines = FunctionDataLines(QStringLiteral("functions.dat"));
  QStringList sorted;
  BuildPhpFunctionLists(lines, sorted, PhpFunctionNames, PhpFunctionItems);
  if (fillControls)
    FillFunctionControls(lines, sorted);
}

// The JavaScript counterpart of DoCreateFunctionsList. JavascriptEntries is refreshed even when
// the controls are left alone, so the data stays current while the PHP tab is in front.
void TformMain::DoCreateJavascriptFunctionsList(bool fillControls) {
  const QStringList lines = FunctionDataLines(QStringLiteral("javascript.dat"));
  QStringList sorted;
  JavascriptEntries = BuildJavascriptEntries(lines, sorted);
  if (fillControls)
    FillFunctionControls(lines, sorted);
}

// Fills both views from one file: the list takes the sorted names, the tree takes the categories
// found in the unsorted lines. Both are cleared first, so a refill leaves no old rows behind.
void TformMain::FillFunctionControls(const QStringList &fileLines, const QStringList &sorted) {
  listBoxFunctions->clear();
  listBoxFunctions->addItems(sorted);
  treeViewFunctions->clear();
  for (const TFunctionCategory &category : FunctionCategories(fileLines)) {
    // The constructor hangs the node into the tree, which then owns it. Categories are top-level
    // nodes and functions their children; SelectedFunction relies on these two levels to tell a
    // function from a category caption.
    auto *node = new QTreeWidgetItem(treeViewFunctions, {category.Caption});
    for (const QString &function : category.Functions)
      new QTreeWidgetItem(node, {function});
  }
}

// The lookup entries of the selected function: the manual for any, SelfPHP for one with a category.
static void EnableFunctionLookups(TformMain &main) {
  // The view to ask comes from FFunctionsPopupFromTree, so the caller must have set that flag
  // before.
  const QString entry = main.SelectedFunction(main.FFunctionsPopupFromTree);
  // Tab 0 is PHP. On the JavaScript tab, or without an active document, both entries are switched
  // off whatever is selected.
  const bool php = main.ActiveDocument() && main.advTabSetFunctionsType->currentIndex() == 0;
  main.popupFunctionsFunctionPHP->setEnabled(php && !entry.isEmpty());
  main.popupFunctionsFunctionSelfPHP->setEnabled(php && !main.GetPhpFunctionCategory(entry).isEmpty());
}

// Wires up the functions page and builds its popup menu. It is meant to run once: a second call
// would add the menu entries again, and its lambda connections would fire twice.
void TformMain::ConnectFunctionsPage() {
  listBoxFunctions->setItemDelegate(new TFunctionsListDelegate(listBoxFunctions, editFunctions));
  treeViewFunctions->setItemDelegate(new TFunctionsTreeDelegate(treeViewFunctions, editFunctions));
  editFunctions->setToolTip(QStringLiteral("Nach einer PHP-Funktion suchen"));
  buttonCheckFunction->setToolTip(QStringLiteral("Gewählte Funktion nachschlagen"));
  for (QAbstractItemView *view : {static_cast<QAbstractItemView *>(treeViewFunctions),
                                  static_cast<QAbstractItemView *>(listBoxFunctions)}) {
    view->setDragEnabled(true);
    // Functions can be dragged out of both views, but nothing can be dropped into them, so their
    // rows and order stay as loaded.
    view->setDragDropMode(QAbstractItemView::DragOnly);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    // Events of both views pass through this window's event filter first; FunctionsKeyDown tells
    // the views apart by the watched object.
    view->installEventFilter(this);
    connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint &at) {
      // The flag has to be set before popupFunctionsPopup, which reads it to enable the entries.
      // It also stays set for the menu actions, which run later and need to know which view was
      // clicked.
      FFunctionsPopupFromTree = view == treeViewFunctions;
      popupFunctionsPopup();
      // Item views report the point in viewport coordinates. Mapping it from the view itself would
      // misplace the menu by the frame and any header.
      popupFunctions->popup(view->viewport()->mapToGlobal(at));
    });
  }
  connect(editFunctions, &QLineEdit::textChanged, this, &TformMain::GotoFunction);
  connect(treeViewFunctions, &QTreeWidget::itemActivated, this, [this] { InsertFunction(true); });
  connect(listBoxFunctions, &QListWidget::itemActivated, this, [this] { InsertFunction(false); });
  // Removes whatever this window had connected to the tab signal before. It must stand ahead of
  // the next connect, which it would otherwise undo as well.
  disconnect(advTabSetFunctions, &QTabBar::currentChanged, this, nullptr);
  connect(advTabSetFunctions, &QTabBar::currentChanged, this, &TformMain::DoChangeFunctions);
  connect(advTabSetFunctionsType, &QTabBar::currentChanged, this, &TformMain::advTabSetFunctionsTypeChange);
  popupFunctionsFunction = popupFunctions->addMenu(QStringLiteral("Funktion nachschlagen"));
  popupFunctionsFunction->setObjectName(QStringLiteral("popupFunctionsFunction"));
  popupFunctionsFunctionPHP = popupFunctionsFunction->addAction(QStringLiteral("PHP - Homepage"));
  popupFunctionsFunctionPHP->setObjectName(QStringLiteral("popupFunctionsFunctionPHP"));
  popupFunctionsFunctionSelfPHP = popupFunctionsFunction->addAction(QStringLiteral("SelfPHP"));
  popupFunctionsFunctionSelfPHP->setObjectName(QStringLiteral("popupFunctionsFunctionSelfPHP"));
  popupFunctionsCopy = popupFunctions->addAction(QStringLiteral("Text in die Zwischenablage"));
  popupFunctionsCopy->setObjectName(QStringLiteral("popupFunctionsCopy"));
  connect(popupFunctionsCopy, &QAction::triggered, this, [this] { InsertFunctionIntoClipboard(FFunctionsPopupFromTree); });
  connect(actionSearchFunctions, &QAction::triggered, this, &TformMain::actionSearchFunctionsExecute);
  // The entries are checked again whenever the submenu opens, since the selection, the document or
  // the language tab can have changed since the last time.
  connect(popupFunctionsFunction, &QMenu::aboutToShow, this, [this] { EnableFunctionLookups(*this); });
  // Both entries look the selected function up, without what follows its name.
  auto checkFunction = [this](bool manual) {
    const QString entry = SelectedFunction(FFunctionsPopupFromTree);
    // Entries starting with a tilde are not looked up, nor is anything without an active document,
    // even if the action is still triggered.
    if (!ActiveDocument() || entry.isEmpty() || entry.startsWith(u'~'))
      return;
    // Cuts at the first bracket: in "strlen(string)" it stands at index 6, so "strlen" is left.
    // Without a bracket indexOf gives -1, and left(-1) returns the whole entry.
    const QString name = entry.left(entry.indexOf(u'('));
    if (manual)
      LookupPhpManual(name);
    else
      LookupPhpReference(name);
  };
  // The helper is captured by value, because the local variable is gone once this method returns
  // while the connection lives on.
  connect(popupFunctionsFunctionPHP, &QAction::triggered, this, [checkFunction] { checkFunction(true); });
  connect(popupFunctionsFunctionSelfPHP, &QAction::triggered, this, [checkFunction] { checkFunction(false); });
  connect(buttonCheckFunction, &QPushButton::clicked, this, [this] {
    // The button belongs to neither view, so it takes the one the tab has left showing. isHidden
    // asks whether the tree itself was hidden, and does not change when the whole page is out of
    // sight.
    FFunctionsPopupFromTree = !treeViewFunctions->isHidden();
    EnableFunctionLookups(*this);
    popupFunctionsFunction->popup(buttonCheckFunction->mapToGlobal(buttonCheckFunction->rect().bottomRight()));
  });
}

// The tree's Ctrl+C (no other modifier) copies like the popup entry.
bool TformMain::FunctionsKeyDown(QObject *watched, QKeyEvent *event) {
  // Both views are accepted here. For other watched objects the result is false, so their own
  // handling of Ctrl+C is not touched.
  if (watched != treeViewFunctions && watched != listBoxFunctions)
    return false;
  if (event->key() != Qt::Key_C || event->modifiers() != Qt::ControlModifier)
    return false;
  // The view that received the key decides the source, not FFunctionsPopupFromTree, which may
  // still name the view of the last popup.
  InsertFunctionIntoClipboard(watched == treeViewFunctions);
  return true;
}

// Gives the selected entry as written in the view, or an empty string, which callers take as
// nothing to do. An item can be current without being selected, so both are tested. In the tree a
// node without a parent is a category and counts as no function.
QString TformMain::SelectedFunction(bool fromTree) const {
  if (fromTree) {
    const QTreeWidgetItem *node = treeViewFunctions->currentItem();
    return node && node->isSelected() && node->parent() ? node->text(0) : QString();
  }
  const QListWidgetItem *item = listBoxFunctions->currentItem();
  return item && item->isSelected() ? item->text() : QString();
}

// Asks the view that the tab currently shows; the tree wins unless it has been hidden.
QString TformMain::SelectedFunction() const { return SelectedFunction(!treeViewFunctions->isHidden()); }

// Runs on each change of the search field and moves to the first entry that contains the text,
// ignoring case. Only the view in front is moved. An empty text goes to the first entry, and a
// text without a hit leaves the current entry as it is.
void TformMain::GotoFunction() {
  const QString text = editFunctions->text();
  if (!treeViewFunctions->isHidden()) {
    QTreeWidgetItem *found = nullptr;
    // The iterator visits a parent before its children, and categories are searched too. With
    // "str", a category "Strings" is thus found before a function "strlen" inside it.
    for (QTreeWidgetItemIterator it(treeViewFunctions); *it && !found; ++it)
      if (text.isEmpty() || (*it)->text(0).contains(text, Qt::CaseInsensitive))
        found = *it;
    if (found) {
      // A hit on a function opens its whole category, so its neighbours can be seen too; a hit on
      // a category has no parent and opens nothing.
      if (QTreeWidgetItem *parent = found->parent())
        ExpandWithDescendants(parent);
      treeViewFunctions->setCurrentItem(found);
      treeViewFunctions->scrollToItem(found);
    }
    // Repaints even without a hit: the underlines depend on the search text, and a change of it
    // does not by itself make the view redraw.
    treeViewFunctions->viewport()->update();
    return;
  }
  for (int i = 0; i < listBoxFunctions->count(); ++i)
    if (text.isEmpty() || listBoxFunctions->item(i)->text().contains(text, Qt::CaseInsensitive)) {
      listBoxFunctions->setCurrentRow(i);
      break;
    }
  listBoxFunctions->viewport()->update();
}

void TformMain::InsertFunction(bool fromTree) {
  TformChild *child = TakeActiveChild(*this);
  if (!child)
    return;
  TCustomSrcEdit *view = child->GetActiveEditor();
  // The suffix depends on the text behind the selection: with a start of 10 and a length of 3,
  // position 13 is passed. The editor supplies its own test for identifier characters, so the
  // decision follows the rules of that editor.
  const QString suffix = FunctionInsertSuffix(view->Text(), view->SelStart() + view->SelLength(),
                                              [view](QChar c) { return view->IsIdentChar(c); });
  const QString entry = SelectedFunction(fromTree);
  if (entry.isEmpty())
    return;
  int cursor = 0;
  // This stays a separate step before InsertText because it receives the cursor variable too.
  // Within one call C++ would not fix whether the cursor is read before or after the text is
  // built.
  const QString text = FunctionInsertText(entry, suffix, cursor);
  InsertText(text, cursor, false);
}

// Copies nothing if there is no active child, although the clipboard itself needs none. An empty
// selection leaves the clipboard contents alone instead of clearing them.
void TformMain::InsertFunctionIntoClipboard(bool fromTree) {
  if (!TakeActiveChild(*this))
    return;
  const QString entry = SelectedFunction(fromTree);
  if (!entry.isEmpty())
    QApplication::clipboard()->setText(FunctionClipboardText(entry));
}

// Switches between the grouped tree, tab 0, and the alphabetic list, tab 1, and carries the
// selected function over. Both selections are read at the start; the one of the view being left
// then decides where the other goes.
void TformMain::DoChangeFunctions(int tab) {
  const QString selected = SelectedFunction(true);
  const QListWidgetItem *listItem = listBoxFunctions->currentItem();
  const QString listSelected = listItem && listItem->isSelected() ? listItem->text() : QString();
  treeViewFunctions->setVisible(tab == 0);
  listBoxFunctions->setVisible(tab == 1);
  if (tab == 1) {
    // Row 0 is the fallback when the tree has no function selected or the list does not hold it.
    // If the name stands in row 7, the search stops there and row 7 becomes current.
    int row = 0;
    for (int i = 0; i < listBoxFunctions->count(); ++i)
      if (!selected.isEmpty() && listBoxFunctions->item(i)->text().compare(selected, Qt::CaseInsensitive) == 0) {
        row = i;
        break;
      }
    // An empty list has no row to make current.
    if (listBoxFunctions->count() > 0)
      listBoxFunctions->setCurrentRow(row);
    return;
  }
  // The way back compares exactly, including case. Without a match the tree keeps its current
  // node; there is no fallback to the first one as in the list.
  for (QTreeWidgetItemIterator it(treeViewFunctions); *it; ++it)
    if ((*it)->text(0) == listSelected) {
      treeViewFunctions->setCurrentItem(*it);
      treeViewFunctions->scrollToItem(*it);
      break;
    }
}

// Changes the language of the page. Both views are emptied first and then filled from the file of
// the chosen tab, so they never mix PHP with JavaScript entries.
void TformMain::advTabSetFunctionsTypeChange(int tab) {
  listBoxFunctions->clear();
  treeViewFunctions->clear();
  buttonCheckFunction->setEnabled(tab == 0 && ActiveDocument());
  // isEnabled also takes the parents into account, so the button disappears on a disabled page as
  // well as on the JavaScript tab or without a document.
  buttonCheckFunction->setVisible(buttonCheckFunction->isEnabled());
  if (tab == 0)
    DoCreateFunctionsList(true);
  else
    DoCreateJavascriptFunctionsList(true);
}

// Prepares the popup just before it is shown and expects FFunctionsPopupFromTree to name the
// clicked view. Copying needs a selected function only, while the lookup submenu also needs a
// document and the PHP tab.
void TformMain::popupFunctionsPopup() {
  const bool selected = !SelectedFunction(FFunctionsPopupFromTree).isEmpty();
  EnableFunctionLookups(*this);
  popupFunctionsFunction->setEnabled(selected && ActiveDocument() && advTabSetFunctionsType->currentIndex() == 0);
  popupFunctionsCopy->setEnabled(selected);
}

void TformMain::actionSearchFunctionsExecute() {
  // If the page is among the hidden ones, it is toggled first. The parents are looked up only
  // after that, because moving a page to another tab widget changes them.
  if (pageControlHidden->indexOf(pageFunctions) >= 0)
    ToggleSidePage(3);
  // A tab widget keeps its pages in an inner stack, so it is the page's grandparent. With no
  // parent, or a grandparent of another type, the cast gives null and the panel is left alone.
  auto *control = qobject_cast<QTabWidget *>(pageFunctions->parentWidget() ? pageFunctions->parentWidget()->parentWidget()
                                                                           : nullptr);
  if (control) {
    if (QWidget *panel = control->parentWidget())
      panel->setVisible(true);
    control->setCurrentWidget(pageFunctions);
  }
  if (editFunctions->isEnabled())
    editFunctions->setFocus();
}
