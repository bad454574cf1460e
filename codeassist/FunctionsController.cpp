// The functions page: loading the PHP and JavaScript references and replacements, search, insert, copy.
#include "codeassist/FunctionsController.h"

#include "codeassist/LookupController.h"
#include "codeassist/uFunctionLists.h"
#include "editor/SrcEdit.h"
#include "platform/text/ProgramFiles.h"
#include "services/FrameHost.h"
#include "services/hvNamed.h"
#include "services/uMainDocument.h"
#include "services/uMainLists.h"
#include "services/uPaths.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTreeWidget>

namespace {

// Unfolds the node itself and then goes down through its children; a node without children ends
// the recursion.
void ExpandWithDescendants(QTreeWidgetItem *item) {
  item->setExpanded(true);
  for (int i = 0; i < item->childCount(); ++i)
    ExpandWithDescendants(item->child(i));
}

// A missing or unreadable list file is an empty list, as at start-up.
QStringList FunctionDataLines(const QString &name) {
  QStringList lines;
  ReadProgramLines(UserDataPath(QStringLiteral("data/") + name), lines);
  return lines;
}

// Rows of the alphabetic list: written 2 pixels in, underlined when they hold the search
// text; such a row is red unless selected, and in the highlight-text colour when selected
// while the list has no focus.
class TFunctionsListDelegate : public QStyledItemDelegate {
public:
  // Keeps the search field and not its text, so a repaint is enough to show the marks for a
  // changed text.
  TFunctionsListDelegate(QListWidget *list, QLineEdit *search) : QStyledItemDelegate(list), FList(list), FSearch(search) {}

  // Draws the row completely by itself, without the base class, so the background has to be filled
  // first and for unselected rows too.
  void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette &palette = option.palette;
    painter->fillRect(option.rect, selected ? palette.color(QPalette::Highlight) : palette.color(QPalette::Base));
    const QString text = index.data().toString();
    const bool marked = FunctionItemMarked(text, FSearch->text());
    QFont font = option.font;
    font.setUnderline(marked);
    // The selection decides the basic colour, and a match then changes an unselected row to red.
    // On a selected row the underline alone shows the match, since red could be hard to read on
    // the highlight.
    QColor color = selected ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::Text);
    if (marked && !selected)
      color = Qt::red;
    else if (marked && selected && !FList->hasFocus())
      color = palette.color(QPalette::HighlightedText);
    // The painter is shared by the rows; without save and restore the underline and the red pen
    // would carry over to what is drawn next.
    painter->save();
    painter->setFont(font);
    painter->setPen(color);
    // Moving just the left edge by 2 shifts the text while the filled background keeps the full
    // width.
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

  // Changes a copy of the style option and leaves the drawing to the base class, so branches,
  // focus frame and row layout stay those of the style.
  void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
    QStyleOptionViewItem marked = option;
    const bool selected = option.state & QStyle::State_Selected;
    if (FunctionItemMarked(index.data().toString(), FSearch->text())) {
      marked.font.setUnderline(true);
      // Red goes into the Text role, which the style uses for unselected rows; a selected row is
      // written in HighlightedText and would not show it.
      if (!selected)
        marked.palette.setColor(QPalette::Text, Qt::red);
    }
    // Both colours are swapped together so that text and background keep their contrast.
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

// The page is built first and the popup stays empty until Connect. The lookup controller is held
// by reference and must outlive this object.
TFunctionsController::TFunctionsController(TFrameHost &host, TLookupController &lookups)
    : QObject(host.FrameWindow()), FHost(host), FLookups(lookups) {
  CreatePage();
  popupFunctions = new QMenu(host.FrameWindow());
  popupFunctions->setObjectName(QStringLiteral("popupFunctions"));
}

// Functions page (tag 3).
void TFunctionsController::CreatePage() {
  // Makes a named tab bar with its captions. The first tab added becomes the current one, and that
  // change reaches no handler of this class, as Connect runs later.
  const auto tabSet = [](QWidget *parent, const char *name, const QStringList &tabs) {
    auto *bar = Named<QTabBar>(parent, name);
    for (const QString &tab : tabs)
      bar->addTab(tab);
    return bar;
  };
  // Made without a parent, so it does not belong to this object; the widget that takes the page in
  // becomes its owner.
  pageFunctions = new QWidget;
  pageFunctions->setObjectName(QStringLiteral("pageFunctions"));
  pageFunctions->setProperty("Tag", 3);
  auto *layout = new QVBoxLayout(pageFunctions);
  layout->setContentsMargins(2, 2, 2, 2);
  pageFunctions->setProperty("HelpKeyword", QStringLiteral("editor_functions"));
  pageFunctions->setWindowTitle(QStringLiteral("Funktionen"));
  advTabSetFunctionsType =
      tabSet(pageFunctions, "advTabSetFunctionsType", {QStringLiteral("PHP"), QStringLiteral("Javascript")});
  layout->addWidget(advTabSetFunctionsType);
  editFunctions = Named<QLineEdit>(pageFunctions, "editFunctions");
  layout->addWidget(editFunctions);
  buttonCheckFunction = Named<QPushButton>(pageFunctions, "buttonCheckFunction");
  buttonCheckFunction->setText(QStringLiteral("Funktion prüfen"));
  layout->addWidget(buttonCheckFunction);
  advTabSetFunctions =
      tabSet(pageFunctions, "advTabSetFunctions", {QStringLiteral("Gruppiert"), QStringLiteral("Alphabetisch")});
  layout->addWidget(advTabSetFunctions);
  treeViewFunctions = Named<QTreeWidget>(pageFunctions, "treeViewFunctions");
  treeViewFunctions->setHeaderHidden(true);
  treeViewFunctions->setUniformRowHeights(true);
  layout->addWidget(treeViewFunctions);
  listBoxFunctions = Named<QListWidget>(pageFunctions, "listBoxFunctions");
  layout->addWidget(listBoxFunctions);
  // Matches the current tab 0, the grouped tree. Which of the two views is hidden later tells
  // SelectedFunction and GotoFunction where to look.
  listBoxFunctions->hide();
}

void TFunctionsController::DoCreateReplacementsList() {
  Replacements = ParseReplacements(FunctionDataLines(QStringLiteral("replacements.dat")));
}

// Reads the file anew and replaces the PHP names and items whatever the flag says. The flag
// decides whether the page's two views are refilled as well, which should happen only while the
// PHP tab is current.
void TFunctionsController::DoCreateFunctionsList(bool fillControls) {
  const QStringList lines = FunctionDataLines(QStringLiteral("functions.dat"));
  QStringList sorted;
  BuildPhpFunctionLists(lines, sorted, PhpFunctionNames, PhpFunctionItems);
  if (fillControls)
    FillFunctionControls(lines, sorted);
}

// The JavaScript counterpart: the entries are replaced in any case, the views just on request.
// Both languages share the same list and tree, so the last one filled is the one shown.
void TFunctionsController::DoCreateJavascriptFunctionsList(bool fillControls) {
  const QStringList lines = FunctionDataLines(QStringLiteral("javascript.dat"));
  QStringList sorted;
  JavascriptEntries = BuildJavascriptEntries(lines, sorted);
  if (fillControls)
    FillFunctionControls(lines, sorted);
}

// Loads the names of both languages at once, as they are kept apart from the page's rows.
void TFunctionsController::LoadFunctionLists() {
  DoCreateFunctionsList(false);
  DoCreateJavascriptFunctionsList(false);
  // Thousands of rows that a hidden page does not need: listed when the page is first shown.
  FControlsPending = true;
  // The first Show of the page reaches eventFilter, which reads the current language's file again
  // and fills the views.
  pageFunctions->installEventFilter(this);
}

// Replaces the rows of both views: the sorted names go into the flat list, the categories with
// their functions into the tree. A category becomes a top-level node and its functions become
// children, the difference by which SelectedFunction tells them apart.
void TFunctionsController::FillFunctionControls(const QStringList &fileLines, const QStringList &sorted) {
  // Cleared by whichever call fills the views first, for instance a change of language before the
  // first show, so that Show does not repeat the work.
  FControlsPending = false;
  listBoxFunctions->clear();
  listBoxFunctions->addItems(sorted);
  treeViewFunctions->clear();
  // Built apart and handed over at once: the tree then takes in thousands of rows in one step.
  QList<QTreeWidgetItem *> nodes;
  for (const TFunctionCategory &category : FunctionCategories(fileLines)) {
    auto *node = new QTreeWidgetItem(QStringList{category.Caption});
    QList<QTreeWidgetItem *> functions;
    functions.reserve(category.Functions.size());
    for (const QString &function : category.Functions)
      functions << new QTreeWidgetItem(QStringList{function});
    // The children are attached while the node is still outside the tree, so the view is not told
    // about them one by one.
    node->addChildren(functions);
    nodes << node;
  }
  // From here the tree owns the nodes and deletes them at the next clear.
  treeViewFunctions->addTopLevelItems(nodes);
}

// The lookup entries of the selected function: the manual for any, SelfPHP for one with a category.
void TFunctionsController::EnableFunctionLookups() {
  // Reads the view noted in FFunctionsPopupFromTree, so callers must set that flag before they
  // come here.
  const QString entry = SelectedFunction(FFunctionsPopupFromTree);
  // The lookups are for PHP alone and need an open document; on the JavaScript tab both entries
  // are grey.
  const bool php = FHost.ActiveDocument() && advTabSetFunctionsType->currentIndex() == 0;
  popupFunctionsFunctionPHP->setEnabled(php && !entry.isEmpty());
  popupFunctionsFunctionSelfPHP->setEnabled(php && !FLookups.GetPhpFunctionCategory(entry).isEmpty());
}

// Gives the page its behaviour and fills the popup. It adds connections and entries to those
// present, so it must run once.
void TFunctionsController::Connect(QAction *searchCommand) {
  listBoxFunctions->setItemDelegate(new TFunctionsListDelegate(listBoxFunctions, editFunctions));
  treeViewFunctions->setItemDelegate(new TFunctionsTreeDelegate(treeViewFunctions, editFunctions));
  editFunctions->setToolTip(QStringLiteral("Nach einer PHP-Funktion suchen"));
  buttonCheckFunction->setToolTip(QStringLiteral("Gewählte Funktion nachschlagen"));
  // Tree and list get the same treatment; the lambda keeps `view` by value to know later which one
  // was clicked.
  for (QAbstractItemView *view : {static_cast<QAbstractItemView *>(treeViewFunctions),
                                  static_cast<QAbstractItemView *>(listBoxFunctions)}) {
    view->setDragEnabled(true);
    // Rows can be dragged out, but nothing can be dropped in or rearranged.
    view->setDragDropMode(QAbstractItemView::DragOnly);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    // Leads the key presses of both views to FunctionsKeyDown for the copy key.
    view->installEventFilter(this);
    connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint &at) {
      // Set before popupFunctionsPopup, which reads it to enable the entries. It also stays set
      // afterwards, so a chosen entry works on the view the menu was opened from.
      FFunctionsPopupFromTree = view == treeViewFunctions;
      popupFunctionsPopup();
      popupFunctions->popup(view->viewport()->mapToGlobal(at));
    });
  }
  connect(editFunctions, &QLineEdit::textChanged, this, &TFunctionsController::GotoFunction);
  connect(treeViewFunctions, &QTreeWidget::itemActivated, this, [this] { InsertFunction(true); });
  connect(listBoxFunctions, &QListWidget::itemActivated, this, [this] { InsertFunction(false); });
  // Removes whatever connects this signal to the frame window, so that window does not react to
  // the tab change alongside DoChangeFunctions.
  disconnect(advTabSetFunctions, &QTabBar::currentChanged, FHost.FrameWindow(), nullptr);
  connect(advTabSetFunctions, &QTabBar::currentChanged, this, &TFunctionsController::DoChangeFunctions);
  connect(advTabSetFunctionsType, &QTabBar::currentChanged, this, &TFunctionsController::advTabSetFunctionsTypeChange);
  popupFunctionsFunction = popupFunctions->addMenu(QStringLiteral("Funktion nachschlagen"));
  popupFunctionsFunction->setObjectName(QStringLiteral("popupFunctionsFunction"));
  popupFunctionsFunctionPHP = popupFunctionsFunction->addAction(QStringLiteral("PHP - Homepage"));
  popupFunctionsFunctionPHP->setObjectName(QStringLiteral("popupFunctionsFunctionPHP"));
  popupFunctionsFunctionSelfPHP = popupFunctionsFunction->addAction(QStringLiteral("SelfPHP"));
  popupFunctionsFunctionSelfPHP->setObjectName(QStringLiteral("popupFunctionsFunctionSelfPHP"));
  popupFunctionsCopy = popupFunctions->addAction(QStringLiteral("Text in die Zwischenablage"));
  popupFunctionsCopy->setObjectName(QStringLiteral("popupFunctionsCopy"));
  connect(popupFunctionsCopy, &QAction::triggered, this, [this] { InsertFunctionIntoClipboard(FFunctionsPopupFromTree); });
  connect(searchCommand, &QAction::triggered, this, &TFunctionsController::actionSearchFunctionsExecute);
  // The submenu can open later than its parent menu, so its entries are enabled afresh at that
  // moment.
  connect(popupFunctionsFunction, &QMenu::aboutToShow, this, [this] { EnableFunctionLookups(); });
  // Both entries look the selected function up, without what follows its name.
  auto checkFunction = [this](bool manual) {
    const QString entry = SelectedFunction(FFunctionsPopupFromTree);
    // Besides an empty selection, texts starting with "~" are turned away.
    if (!FHost.ActiveDocument() || entry.isEmpty() || entry.startsWith(u'~'))
      return;
    // "strlen(string s)" becomes "strlen". Without a bracket indexOf gives -1, and left(-1)
    // returns the whole text.
    const QString name = entry.left(entry.indexOf(u'('));
    if (manual)
      FLookups.LookupPhpManual(name);
    else
      FLookups.LookupPhpReference(name);
  };
  connect(popupFunctionsFunctionPHP, &QAction::triggered, this, [checkFunction] { checkFunction(true); });
  connect(popupFunctionsFunctionSelfPHP, &QAction::triggered, this, [checkFunction] { checkFunction(false); });
  // The button opens the lookup submenu by itself, without the context menu around it, so the
  // source view has to be noted here: the tree unless it is hidden.
  connect(buttonCheckFunction, &QPushButton::clicked, this, [this] {
    FFunctionsPopupFromTree = !treeViewFunctions->isHidden();
    EnableFunctionLookups();
    popupFunctionsFunction->popup(buttonCheckFunction->mapToGlobal(buttonCheckFunction->rect().bottomRight()));
  });
}

// Handles the page's first show and the copy key of the two views. The Show event is passed on,
// while a handled key ends here.
bool TFunctionsController::eventFilter(QObject *watched, QEvent *event) {
  // The flag is cleared by the filling itself, so later shows of the page keep the rows and the
  // selection.
  if (watched == pageFunctions && event->type() == QEvent::Show && FControlsPending) {
    if (advTabSetFunctionsType->currentIndex() == 0)
      DoCreateFunctionsList(true);
    else
      DoCreateJavascriptFunctionsList(true);
  }
  if (event->type() == QEvent::KeyPress && FunctionsKeyDown(watched, static_cast<QKeyEvent *>(event)))
    return true;
  return QObject::eventFilter(watched, event);
}

// The tree's Ctrl+C (no other modifier) copies like the popup entry.
bool TFunctionsController::FunctionsKeyDown(QObject *watched, QKeyEvent *event) {
  // Other watched objects, such as the page, have their keys left alone.
  if (watched != treeViewFunctions && watched != listBoxFunctions)
    return false;
  if (event->key() != Qt::Key_C || event->modifiers() != Qt::ControlModifier)
    return false;
  // Copies from the view that got the key, not from the one noted for the popup.
  InsertFunctionIntoClipboard(watched == treeViewFunctions);
  return true;
}

// Gives an empty string when nothing usable is selected, which the callers take as "do nothing".
QString TFunctionsController::SelectedFunction(bool fromTree) const {
  if (fromTree) {
    const QTreeWidgetItem *node = treeViewFunctions->currentItem();
    // The current node can remain after its selection was removed, so both are tested. A node
    // without a parent is a category and not a function.
    return node && node->isSelected() && node->parent() ? node->text(0) : QString();
  }
  const QListWidgetItem *item = listBoxFunctions->currentItem();
  return item && item->isSelected() ? item->text() : QString();
}

// isHidden tells whether the tree itself was hidden by the tab change. isVisible would also be
// false while the whole page is covered, and would then pick the list by mistake.
QString TFunctionsController::SelectedFunction() const { return SelectedFunction(!treeViewFunctions->isHidden()); }

// Searches the view that shows and makes the first match current. An empty text matches at once,
// so clearing the field returns to the first row; without a match the position stays.
void TFunctionsController::GotoFunction() {
  const QString text = editFunctions->text();
  if (!treeViewFunctions->isHidden()) {
    QTreeWidgetItem *found = nullptr;
    // Goes through the tree from top to bottom with categories before their functions, so a
    // category caption holding the text is found ahead of its functions.
    for (QTreeWidgetItemIterator it(treeViewFunctions); *it && !found; ++it)
      if (text.isEmpty() || (*it)->text(0).contains(text, Qt::CaseInsensitive))
        found = *it;
    if (found) {
      // Unfolds the category of a found function so the row can be scrolled to; a found category
      // has no parent and stays as it is.
      if (QTreeWidgetItem *parent = found->parent())
        ExpandWithDescendants(parent);
      treeViewFunctions->setCurrentItem(found);
      treeViewFunctions->scrollToItem(found);
    }
    treeViewFunctions->viewport()->update();
    return;
  }
  for (int i = 0; i < listBoxFunctions->count(); ++i)
    if (text.isEmpty() || listBoxFunctions->item(i)->text().contains(text, Qt::CaseInsensitive)) {
      listBoxFunctions->setCurrentRow(i);
      break;
    }
  // The delegate underlines by the current search text, so the rows need painting even if the
  // current one did not change.
  listBoxFunctions->viewport()->update();
}

// Inserts the selected function at the cursor of the active document; without a view or with a
// category selected nothing is inserted.
void TFunctionsController::InsertFunction(bool fromTree) {
  TMainDocument *document = FHost.TakeActiveDocument();
  TCustomSrcEdit *view = document ? document->ActiveView() : nullptr;
  if (!view)
    return;
  // The suffix depends on the text behind the selection, as the insertion replaces the selection:
  // a start of 10 and a length of 5 look from position 15. The view itself says which characters
  // belong to a name.
  const QString suffix = FunctionInsertSuffix(view->Text(), view->SelStart() + view->SelLength(),
                                              [view](QChar c) { return view->IsIdentChar(c); });
  const QString entry = SelectedFunction(fromTree);
  if (entry.isEmpty())
    return;
  int cursor = 0;
  // Fills `cursor` as well, which the document needs to place the cursor in the inserted text.
  const QString text = FunctionInsertText(entry, suffix, cursor);
  FHost.InsertIntoDocument(text, cursor);
}

// Copies only while a document is open, and leaves the clipboard as it was when no function is
// selected.
void TFunctionsController::InsertFunctionIntoClipboard(bool fromTree) {
  if (!FHost.TakeActiveDocument())
    return;
  const QString entry = SelectedFunction(fromTree);
  if (!entry.isEmpty())
    QApplication::clipboard()->setText(FunctionClipboardText(entry));
}

// Switches between the grouped and the alphabetic view and carries the selected function over.
// Both selections are read before the views are shown or hidden.
void TFunctionsController::DoChangeFunctions(int tab) {
  const QString selected = SelectedFunction(true);
  const QListWidgetItem *listItem = listBoxFunctions->currentItem();
  const QString listSelected = listItem && listItem->isSelected() ? listItem->text() : QString();
  treeViewFunctions->setVisible(tab == 0);
  listBoxFunctions->setVisible(tab == 1);
  if (tab == 1) {
    // Row 0 is the fallback when the tree had no function selected or the list does not hold it.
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
  // Takes the first node with exactly this text, so a function listed in several categories is
  // shown in the topmost one.
  for (QTreeWidgetItemIterator it(treeViewFunctions); *it; ++it)
    if ((*it)->text(0) == listSelected) {
      treeViewFunctions->setCurrentItem(*it);
      treeViewFunctions->scrollToItem(*it);
      break;
    }
}

// Changes the language of the page. Both views are emptied at once and then refilled from that
// language's file, so selections are not kept.
void TFunctionsController::advTabSetFunctionsTypeChange(int tab) {
  listBoxFunctions->clear();
  treeViewFunctions->clear();
  buttonCheckFunction->setEnabled(tab == 0 && FHost.ActiveDocument());
  // Visibility follows the state read back from the widget, so the button also disappears when a
  // disabled parent disables it.
  buttonCheckFunction->setVisible(buttonCheckFunction->isEnabled());
  if (tab == 0)
    DoCreateFunctionsList(true);
  else
    DoCreateJavascriptFunctionsList(true);
}

// Prepares the context menu for the view noted in FFunctionsPopupFromTree. Copying needs a
// selection; the lookup submenu also needs a document and the PHP tab.
void TFunctionsController::popupFunctionsPopup() {
  const bool selected = !SelectedFunction(FFunctionsPopupFromTree).isEmpty();
  EnableFunctionLookups();
  popupFunctionsFunction->setEnabled(selected && FHost.ActiveDocument() && advTabSetFunctionsType->currentIndex() == 0);
  popupFunctionsCopy->setEnabled(selected);
}

void TFunctionsController::actionSearchFunctionsExecute() {
  // Showing the page can set off the delayed filling of the lists; the search field gets the focus
  // after that.
  FHost.ShowSidePage(pageFunctions);
  if (editFunctions->isEnabled())
    editFunctions->setFocus();
}
