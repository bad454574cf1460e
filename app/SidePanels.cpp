// The main window's docking panels and side pages: placement toggles, page drag, relayout and shared list handlers.
#include "app/SidePanels.h"

#include "app/uMain.h"

#include "app/DocumentSwitcher.h"
#include "app/OpenedFilesBar.h"
#include "app/uMainPanels.h"
#include "codeassist/CodeBrowserController.h"
#include "codeassist/FunctionsController.h"
#include "codeassist/uOutlineView.h"
#include "documents/ClipboardController.h"
#include "documents/uChild.h"
#include "app/uMainChildren.h"
#include "services/widgets/hvColorListBox.h"
#include "services/TextHelpers.h"
#include "services/hvMultiLanguage.h"
#include "webtools/ChecksController.h"
#include "webtools/ColorPageController.h"
#include "webtools/TagInspectorController.h"
#include "workspace/ShellCtrls.h"
#include "webtools/SearchController.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QDockWidget>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolTip>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

// Marks a drag as a side page. The data is the page's tag as a decimal number, but the receivers
// test only for the format and take the page itself from the control in FPageDragSource.
const char kSidePageMime[] = "application/x-halvetra-sidepage";

// The page control that holds a page, or null.
QTabWidget *ControlOf(QWidget *page, std::initializer_list<QTabWidget *> controls) {
  // Looks only through the controls it is given. DoDockChanged() leaves the hidden control out, so
  // a hidden page gives null there, while ToggleSidePage() passes all three.
  for (QTabWidget *control : controls)
    if (control->indexOf(page) >= 0)
      return control;
  return nullptr;
}

void MovePage(QWidget *page, QTabWidget *from, QTabWidget *to) {
  // The page must be in the source control. Its caption belongs to the tab and is lost with it, so
  // it is read first. removeTab() does not delete the page, and addTab() puts it last in the
  // target and makes it that control's child.
  const int index = from->indexOf(page);
  const QString caption = from->tabText(index);
  from->removeTab(index);
  to->addTab(page, caption);
}

// A page without the property counts as tag 0, since an invalid QVariant converts to 0.
int PageTag(const QWidget *page) { return page->property("Tag").toInt(); }

// Rows of a tree in its flat order (parents before their children, collapsed
// branches included), the order the filter fields step through.
QList<QTreeWidgetItem *> FlatItems(QTreeWidget *tree) {
  QList<QTreeWidgetItem *> items;
  for (QTreeWidgetItemIterator it(tree); *it; ++it)
    items << *it;
  return items;
}

// The entry `step` away from `current` or further on whose caption holds `text` (letter case
// ignored), stopping at the list's end; -1 for none.
int SteppedEntry(const QStringList &captions, int current, int step, const QString &text) {
  // Example: with alpha, beta, Alphabet, starting at 0 with step 1 and the text alpha, index 1
  // fails and index 2 is returned. An empty text is contained in every caption, so the search then
  // moves by one entry. The step must not be 0, or a caption without a match would be tested
  // forever.
  for (int i = current + step; i >= 0 && i < captions.size(); i += step)
    if (captions[i].contains(text, Qt::CaseInsensitive))
      return i;
  return -1;
}

}  // namespace

// One class serves two filters: with application set it watches the whole program for keys and the
// document switcher, otherwise the panels, tabs, lists and fields it is installed on. The flag
// also decides which instance keeps the held keys.
TMainPanelEvents::TMainPanelEvents(TformMain *main, bool application)
    : QObject(main), FMain(main), FApplication(application) {}

// Keys count as held from their press to their release. A modifier also
// counts from any key press that carries it, so one pressed before the
// program had the keyboard is known too.
void TMainPanelEvents::TrackKeys(QEvent *event) {
  switch (event->type()) {
  case QEvent::KeyPress:
  case QEvent::ShortcutOverride: {  // a key that runs a shortcut arrives only as this
    auto *key = static_cast<QKeyEvent *>(event);
    // FHeldKeys keeps a key once however often it is added, so the override and the press that may
    // follow it do no harm together.
    FHeldKeys.insert(key->key());
    if (key->modifiers() & Qt::ControlModifier)
      FHeldKeys.insert(Qt::Key_Control);
    if (key->modifiers() & Qt::ShiftModifier)
      FHeldKeys.insert(Qt::Key_Shift);
    if (key->modifiers() & Qt::AltModifier)
      FHeldKeys.insert(Qt::Key_Alt);
    break;
  }
  case QEvent::KeyRelease:
    // A key held down repeats as pairs of release and press. Taking those releases as real would
    // make the key seem let go while the finger is still on it.
    if (!static_cast<QKeyEvent *>(event)->isAutoRepeat())
      FHeldKeys.remove(static_cast<QKeyEvent *>(event)->key());
    break;
  case QEvent::ApplicationDeactivate:
    // Releases while another program is active never reach us.
    FHeldKeys.clear();
    break;
  default:
    break;
  }
}

bool TMainPanelEvents::KeyHeld(int key) const { return FHeldKeys.contains(key); }

bool TMainPanelEvents::eventFilter(QObject *watched, QEvent *event) {
  // The keys are brought up to date before the switcher sees the event, so a question to KeyHeld()
  // from there already counts this key.
  if (FApplication) {
    TrackKeys(event);
    return FMain->Switcher().ApplicationMessage(watched, event);
  }
  TformMain &m = *FMain;
  // A panel hiding with the keyboard focus inside hands the focus on to the next widget of the
  // focus chain, which may be a document behind the active one and would come to the front: the
  // focus goes back to the active document first.
  if (event->type() == QEvent::Hide &&
      (watched == m.panelInfos || watched == m.panelFeature || watched == m.panelExplorer)) {
    // The focus moves only if it lies inside the hiding panel and there is an active window to
    // receive it. isAncestorOf() is false for a null focus widget, so a program without focus
    // needs no test of its own.
    QMdiSubWindow *active = m.mdiArea ? m.mdiArea->activeSubWindow() : nullptr;
    if (!active || !active->widget() || !static_cast<QWidget *>(watched)->isAncestorOf(QApplication::focusWidget()))
      return false;
    // A window that is no text document has no editor to focus, so its own widget gets the focus.
    // The event is passed on in either case, as the panel still has to hide.
    if (TformChild *child = ActiveChild(m))
      child->GetActiveEditor()->setFocus();
    else
      active->widget()->setFocus();
    return false;
  }
  // Both the control and its tab bar are watched, because a page may be dropped on the page area
  // as well as on the tabs. The method needs to know which of them sent the event, as their
  // coordinates differ.
  for (QTabWidget *control : {m.pageControlInfos, m.pageControlFeature})
    if (watched == control || watched == control->tabBar())
      return PageControlEvent(control, watched, event);
  if (watched == m.tabControlFiles)
    return FilesEvent(event);
  if (watched == m.barFiles) {
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
      m.OpenedFiles().barFilesMouseDown(static_cast<QMouseEvent *>(event)->button(),
                          event->type() == QEvent::MouseButtonDblClick);
    return false;
  }
  if (event->type() == QEvent::KeyPress) {
    auto *key = static_cast<QKeyEvent *>(event);
    // EditKeyDown() gets the first try at the three filter fields. Keys it leaves alone, and keys
    // from the search boxes, go on to HandleKeyPress().
    if (auto *edit = qobject_cast<QLineEdit *>(watched);
        edit && (edit == m.CodeBrowser().editCodeBrowser || edit == m.editCode || edit == m.Functions().editFunctions) &&
        m.SidePanels().EditKeyDown(edit, key->key()))
      return true;
    return m.SidePanels().HandleKeyPress(watched, key);
  }
  // The lists are watched through their viewports, so the list itself is the parent of the watched
  // widget. The event's position is then in viewport coordinates, which is what itemAt() expects.
  auto *view = qobject_cast<QWidget *>(watched);
  QWidget *owner = view ? view->parentWidget() : nullptr;
  if (event->type() == QEvent::MouseButtonPress) {
    auto *mouse = static_cast<QMouseEvent *>(event);
    if (auto *tree = qobject_cast<QTreeWidget *>(owner))
      m.SidePanels().DoTreeViewMouseDown(tree, mouse->button(), mouse->position().toPoint());
    else if (auto *list = qobject_cast<QListWidget *>(owner))
      m.SidePanels().ListBoxMouseDown(list, mouse->button(), mouse->position().toPoint());
    // The press goes on to the list as well, which still does its own selecting and activating.
    return false;
  }
  if (event->type() == QEvent::ToolTip) {
    // Only lists marked by WatchInfoTipLists() or by their own page have these tips; the others
    // keep what Qt shows. For a marked list the event ends here even when the tip is empty, so the
    // view does not add its own tip.
    auto *tree = qobject_cast<QTreeWidget *>(owner);
    if (!tree || !tree->property("ListViewInfoTip").toBool())
      return false;
    auto *help = static_cast<QHelpEvent *>(event);
    const QString tip = m.SidePanels().ListViewInfoTip(tree, tree->itemAt(help->pos()));
    if (tip.isEmpty())
      QToolTip::hideText();
    else
      QToolTip::showText(help->globalPos(), tip, view);
    return true;
  }
  return false;
}

bool TMainPanelEvents::PageControlEvent(QTabWidget *control, QObject *watched, QEvent *event) {
  QTabBar *bar = control->tabBar();
  // The tab tests need a point in the tab bar's own coordinates. An event of the bar has it
  // already; one of the control is mapped down to the bar and may lie outside the tabs, where
  // tabAt() gives -1.
  const auto barPoint = [&](const QPointF &position, QObject *from) {
    return from == bar ? position.toPoint() : bar->mapFrom(control, position.toPoint());
  };
  switch (event->type()) {
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonDblClick: {
    auto *mouse = static_cast<QMouseEvent *>(event);
    if (watched != bar)
      return false;
    const QPoint point = mouse->position().toPoint();
    // The same condition stands in DoPageControlMouseDown(), which does the toggling. The two must
    // stay alike: here it decides that the event is swallowed, so that the tab bar does not also
    // act on a tab that has just moved away.
    const bool toggles = mouse->button() == Qt::MiddleButton ||
                         (mouse->button() == Qt::LeftButton &&
                          ((mouse->modifiers() & Qt::ControlModifier) || event->type() == QEvent::MouseButtonDblClick));
    FMain->SidePanels().DoPageControlMouseDown(control, mouse->button(), mouse->modifiers(),
                                  event->type() == QEvent::MouseButtonDblClick, point);
    // A plain left press only arms a drag and still reaches the tab bar, which can select the tab.
    // A press with another button or one that toggles disarms it.
    FPagePressControl = mouse->button() == Qt::LeftButton && !toggles ? control : nullptr;
    FPagePressPoint = point;
    return toggles;
  }
  case QEvent::MouseMove: {
    auto *mouse = static_cast<QMouseEvent *>(event);
    // The drag begins once the pointer is at least the system's drag distance from the press,
    // counted as horizontal plus vertical movement. Smaller movements stay a click.
    if (watched != bar || FPagePressControl != control || !(mouse->buttons() & Qt::LeftButton) ||
        (mouse->position().toPoint() - FPagePressPoint).manhattanLength() < QApplication::startDragDistance())
      return false;
    // Cleared before anything else, so one press tries to start a drag at most once, even if the
    // start is refused or the button's release goes to the drag.
    FPagePressControl = nullptr;
    if (!FMain->SidePanels().DoPageControlStartDrag(control, FPagePressPoint))
      return false;
    auto *drag = new QDrag(bar);
    auto *data = new QMimeData;
    data->setData(QLatin1String(kSidePageMime), QByteArray::number(PageTag(control->currentWidget())));
    drag->setMimeData(data);
    // exec() returns only after the drop or the cancel, and the drag events arrive while it runs.
    // The source is therefore set before it and cleared after it; outside that time it is null and
    // page data from elsewhere is not accepted.
    FPageDragSource = control;
    drag->exec(Qt::MoveAction);
    FPageDragSource = nullptr;
    return true;
  }
  case QEvent::MouseButtonRelease:
    FPagePressControl = nullptr;
    return false;
  case QEvent::DragEnter:
  case QEvent::DragMove: {
    // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both events. Answering the
    // enter event matters, as a widget that refuses it gets no moves and no drop.
    auto *drag = static_cast<QDragMoveEvent *>(event);
    if (!FPageDragSource || !drag->mimeData()->hasFormat(QLatin1String(kSidePageMime)))
      return false;
    if (FMain->SidePanels().DoPageControlDragOver(control, FPageDragSource, barPoint(drag->position(), watched)))
      drag->acceptProposedAction();
    else
      drag->ignore();
    return true;
  }
  case QEvent::Drop: {
    auto *drop = static_cast<QDropEvent *>(event);
    if (!FPageDragSource || !drop->mimeData()->hasFormat(QLatin1String(kSidePageMime)))
      return false;
    // The page is moved while the source's exec() is still waiting, so FPageDragSource is still
    // set here.
    FMain->SidePanels().DoPageControlDragDrop(control, FPageDragSource, barPoint(drop->position(), watched));
    drop->acceptProposedAction();
    return true;
  }
  default:
    return false;
  }
}

TSidePanels::TSidePanels(TformMain &main) : QObject(&main), FMain(main) {}

QList<QWidget *> TSidePanels::SidePages() const {
  // This order is also the order of the entries in the two submenus.
  return {FMain.pageCheck, FMain.pageCodeBrowser, FMain.Projects().pageProject, FMain.pageCode, FMain.pageSearch, FMain.Functions().pageFunctions, FMain.pageClipboard, FMain.pageInspector,
          FMain.pageColor};
}

QTabWidget *TSidePanels::HomePageControl(int tag, QTabWidget *infos, QTabWidget *feature) {
  // Tags 0, 2 and 5 belong to the first control and all other numbers to the second, so tag 2 goes
  // to infos and tag 3 to feature.
  return tag == 0 || tag == 2 || tag == 5 ? infos : feature;
}

void TSidePanels::ToggleSidePage(int tag) {
  for (QWidget *page : SidePages()) {
    if (PageTag(page) != tag)
      continue;
    // A page that is in none of the three controls is passed over.
    QTabWidget *control = ControlOf(page, {FMain.pageControlInfos, FMain.pageControlFeature, FMain.pageControlHidden});
    if (!control)
      continue;
    // A hidden page returns to its home control, not to where it was last: a page with tag 2 that
    // was dragged to the features and then hidden comes back among the infos. A tag outside 0 to 9
    // leaves the page hidden.
    if (control == FMain.pageControlHidden) {
      if (tag >= 0 && tag <= 9)
        MovePage(page, control, HomePageControl(tag, FMain.pageControlInfos, FMain.pageControlFeature));
    } else if (control->count() > 1) {
      // The last page of a page control is never hidden.
      MovePage(page, control, FMain.pageControlHidden);
    }
  }
}

void TSidePanels::DoCheckPages(QAction *item) { ToggleSidePage(item->data().toInt()); }

void TSidePanels::DoChangeInfosStat(QObject *sender) {
  // A call from the panel itself changes nothing. isHidden() is asked because isVisible() would
  // also be false while the main window is not shown, and the toggle would then go the wrong way.
  if (sender != FMain.panelInfos)
    FMain.panelInfos->setVisible(FMain.panelInfos->isHidden());
}

void TSidePanels::DoChangeFeatureStat(QObject *sender) {
  if (sender != FMain.panelFeature)
    FMain.panelFeature->setVisible(FMain.panelFeature->isHidden());
}

void TSidePanels::DoChangeExplorerStat(QObject *sender) {
  if (sender != FMain.panelExplorer)
    FMain.panelExplorer->setVisible(FMain.panelExplorer->isHidden());
}

void TSidePanels::DoChangeWindowStats() {
  // With all three hidden, the panels remembered from the last call come back; with at least one
  // shown, the state is stored and all are hidden. For example, infos and explorer shown with
  // feature hidden: the first call hides both, the second brings back just these two.
  if (FMain.panelFeature->isHidden() && FMain.panelInfos->isHidden() && FMain.panelExplorer->isHidden()) {
    if (FMain.FExplorerWasVisible || FMain.FAllPanelsHiddenAtStart)
      FMain.panelExplorer->show();
    if (FMain.FFeatureWasVisible || FMain.FAllPanelsHiddenAtStart)
      FMain.panelFeature->show();
    if (FMain.FInfosWasVisible || FMain.FAllPanelsHiddenAtStart)
      FMain.panelInfos->show();
    // The flag brings back all panels when they were hidden from the start and there is no
    // remembered state. Afterwards the stored values decide.
    FMain.FAllPanelsHiddenAtStart = false;
    return;
  }
  // The three states are stored before the first hide(), which would otherwise change what is
  // being remembered.
  FMain.FInfosWasVisible = !FMain.panelInfos->isHidden();
  FMain.FFeatureWasVisible = !FMain.panelFeature->isHidden();
  FMain.FExplorerWasVisible = !FMain.panelExplorer->isHidden();
  FMain.panelExplorer->hide();
  FMain.panelFeature->hide();
  FMain.panelInfos->hide();
}

// Both submenus are built together: a page listed in one must vanish from the other.
void TSidePanels::menuOptionsInfosPopup() {
  // clear() deletes the old actions that belong to the menus alone, and their connections go with
  // them, so opening the menus repeatedly does not pile up handlers.
  menuOptionsInfosPages->clear();
  menuOptionsFeaturePages->clear();
  for (QWidget *page : SidePages()) {
    const int tag = PageTag(page);
    const bool hidden = FMain.pageControlHidden->indexOf(page) >= 0;
    QMenu *menu = nullptr;
    QTabWidget *control = nullptr;
    // A visible page is listed under the control it is in now, even if it was dragged there; a
    // hidden one under its home control, where ToggleSidePage() would put it back. The caption
    // must still come from the control that really holds the page.
    if (FMain.pageControlInfos->indexOf(page) >= 0 ||
        (hidden && HomePageControl(tag, FMain.pageControlInfos, FMain.pageControlFeature) == FMain.pageControlInfos))
      menu = menuOptionsInfosPages, control = hidden ? FMain.pageControlHidden : FMain.pageControlInfos;
    else
      menu = menuOptionsFeaturePages, control = hidden ? FMain.pageControlHidden : FMain.pageControlFeature;
    const QString caption = control->tabText(control->indexOf(page));
    QAction *item = menu->addAction(caption);
    item->setStatusTip(HintOfCaption(caption));
    item->setCheckable(true);
    item->setChecked(!hidden);
    // DoCheckPages() gets back to the page through this tag. The check mark only shows the state;
    // the toggling goes by where the page is at that moment.
    item->setData(tag);
    connect(item, &QAction::triggered, this, [this, item] { DoCheckPages(item); });
  }
}

void TSidePanels::menuOptionsFeaturePopup() { menuOptionsInfosPopup(); }

void TformMain::menuOptionsBarsPopup() {
  const std::pair<QAction *, QDockWidget *> items[] = {
      {menuOptionsExplorer, panelExplorer}, {menuOptionsFeature, panelFeature}, {menuOptionsInfos, panelInfos}};
  // Panels can be closed without these items, so the marks are taken from the panels each time
  // rather than kept up to date.
  for (const auto &[item, panel] : items) {
    item->setCheckable(true);
    item->setChecked(!panel->isHidden());
  }
}

void TSidePanels::DoPageControlMouseDown(QTabWidget *control, Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                                       bool doubleClick, const QPoint &point) {
  if (button == Qt::MiddleButton ||
      (button == Qt::LeftButton && ((modifiers & Qt::ControlModifier) || doubleClick))) {
    // PageControlEvent() sends every press on the tabs here, so the buttons are sorted out first.
    // Beside the tabs tabAt() gives -1 and nothing is toggled.
    const int index = control->tabBar()->tabAt(point);
    if (index >= 0)
      ToggleSidePage(PageTag(control->widget(index)));
  }
}

bool TSidePanels::DoPageControlStartDrag(QTabWidget *source, const QPoint &point) const {
  // Only the front page can be dragged, because the drag data and the drop both take the source's
  // current page.
  const int index = source->tabBar()->tabAt(point);
  return index >= 0 && index == source->currentIndex();
}

bool TSidePanels::DoPageControlDragOver(QTabWidget *target, QTabWidget *source, const QPoint &point) const {
  // Any place in the other control will do. Within the same control, the page's own tab is
  // refused, as the drop would change nothing.
  if (target != source)
    return true;
  return target->tabBar()->tabAt(point) != target->currentIndex();
}

void TSidePanels::DoPageControlDragDrop(QTabWidget *target, QTabWidget *source, const QPoint &point) {
  // The place is the tab the user saw under the drop point.
  const int index = target->tabBar()->tabAt(point);
  if (target != source) {
    // A control must keep at least one page, as in ToggleSidePage(). The drag over the other
    // control is still shown as allowed; the drop then moves nothing.
    if (source->count() < 2)
      return;
    QWidget *page = source->currentWidget();
    // With tabs A B C in the target and a drop on B, the index is 1. MovePage() puts the page last
    // at 3, and making it current lets the step below move it from 3 to 1, giving A P B C. Within
    // one control the dragged page is current already.
    MovePage(page, source, target);
    target->setCurrentWidget(page);
  }
  // A drop beside the tabs keeps the page where it is.
  if (index >= 0 && index != target->currentIndex())
    target->tabBar()->moveTab(target->currentIndex(), index);
}

// Button rows stand in a column when their panel is docked at the bottom and in a row elsewhere.
void TSidePanels::DoDockChanged() {
  // Returns false and leaves docked alone when the page is hidden or its control is not directly
  // in a dock panel; the layout then stays as it is. A floating panel counts as not at the bottom.
  const auto dockedAtBottom = [this](QWidget *page, bool &docked) {
    QTabWidget *control = ControlOf(page, {FMain.pageControlInfos, FMain.pageControlFeature});
    auto *panel = control ? qobject_cast<QDockWidget *>(control->parentWidget()) : nullptr;
    if (!panel)
      return false;
    docked = !panel->isFloating() && FMain.dockWidgetArea(panel) == Qt::BottomDockWidgetArea;
    return true;
  };
  bool bottom = false;
  // The page's inner panels exist only once the page is made, so that is asked first;
  // SidePageMade() calls this method again when it is.
  if (FMain.Checks().PageMade() && dockedAtBottom(FMain.pageCheck, bottom))
    for (QWidget *panel : {FMain.Checks().panelCheckFiles, FMain.Checks().panelCheckHTML, FMain.Checks().panelCheckPHP, FMain.Checks().panelCheckCSS}) {
      auto *layout = qobject_cast<QBoxLayout *>(panel->layout());
      if (!layout)
        continue;
      // The outer layout and its first row run in opposite directions: at the bottom the parts
      // stand side by side and the row's items below each other, elsewhere the other way round. A
      // first item that is no layout is left as it is.
      layout->setDirection(bottom ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
      if (auto *row = qobject_cast<QBoxLayout *>(layout->itemAt(0) ? layout->itemAt(0)->layout() : nullptr))
        row->setDirection(bottom ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    }
  if (dockedAtBottom(FMain.Projects().pageProject, bottom))
    if (auto *layout = qobject_cast<QBoxLayout *>(FMain.Projects().panelProjectBottom->layout()))
      layout->setDirection(bottom ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
  if (dockedAtBottom(FMain.pageCodeBrowser, bottom)) {
    if (auto *layout = qobject_cast<QBoxLayout *>(FMain.CodeBrowser().panelCodeBrowser->layout()))
      layout->setDirection(bottom ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // The filter field is shown only where the panel is not at the bottom.
    FMain.CodeBrowser().editCodeBrowser->setVisible(!bottom);
  }
}

void TSidePanels::DoTreeViewMouseDown(QTreeWidget *tree, Qt::MouseButton button, const QPoint &point) {
  // A right click makes the row under the pointer current, so that a popup menu works on what was
  // clicked. Below the last row there is no item and the current one stays.
  if (button != Qt::RightButton)
    return;
  if (QTreeWidgetItem *item = tree->itemAt(point))
    tree->setCurrentItem(item);
}

void TSidePanels::ListBoxMouseDown(QListWidget *list, Qt::MouseButton button, const QPoint &point) {
  if (button != Qt::RightButton)
    return;
  if (QListWidgetItem *item = list->itemAt(point))
    list->setCurrentItem(item);
}

// Shell lists name the item outside the report view; the report shows it already.
static QString ShellItemTip(const QString &column0, const QString &name, bool report) {
  if (report)
    return QString();
  // Takes the part after the last slash: /home/notes.txt gives notes.txt. Without a slash
  // lastIndexOf() is -1 and mid(0) keeps the whole name; a name ending in a slash leaves an empty
  // part, and the full name is shown instead.
  const QString part = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
  return column0 + QStringLiteral(": ") + (part.isEmpty() ? name : part);
}

QString TSidePanels::ShellListInfoTip(TShellListView *list, int row) const {
  const TShellFolder *item = list->GetFolder(row);
  if (!item)
    return QString();
  return ShellItemTip(list->model()->headerData(0, Qt::Horizontal).toString(), item->PathName(),
                      list->ViewStyle() == TViewStyle::vsReport);
}

QString TSidePanels::ListViewInfoTip(QTreeWidget *list, QTreeWidgetItem *item) const {
  if (!item)
    return QString();
  // A list with a visible header shows the report view unless it says otherwise.
  const QVariant style = list->property("ViewStyle");
  // The property decides when it is set; the header's visibility is only the fallback.
  const bool report = style.isValid() ? style.toString() == QLatin1String("report") : !list->isHeaderHidden();
  const QString column0 = list->headerItem()->text(0);
  if (list->property("ShellList").toBool()) {
    // The path kept with the item is preferred to its shown text, which serves when no path was
    // stored.
    const QString name = item->data(0, Qt::UserRole).toString();
    return ShellItemTip(column0, name.isEmpty() ? item->text(0) : name, report);
  }
  if (list == FMain.Explorer().listViewExplorerFTP && report)
    return QString();
  QString tip;
  // The first column needs both a heading and a text, the later ones just a text. With the columns
  // Name, Size, Date and the texts a.txt, blank, today, the tip has two lines: Name: a.txt and
  // Date: today.
  if (!column0.trimmed().isEmpty() && !item->text(0).trimmed().isEmpty())
    tip = column0 + QStringLiteral(": ") + item->text(0);
  for (int column = 1; column < list->columnCount(); ++column) {
    if (item->text(column).trimmed().isEmpty())
      continue;
    if (!tip.isEmpty())
      tip += QStringLiteral("\r\n");
    tip += list->headerItem()->text(column) + QStringLiteral(": ") + item->text(column);
  }
  return tip;
}

bool TSidePanels::EditKeyDown(QLineEdit *edit, int key) {
  QTreeWidget *tree = nullptr;
  QListWidget *list = nullptr;
  // Finds the list that belongs to the field. The functions page shows either a tree or a flat
  // list, and the visible one is used. The code browser's field leaves both pointers null and is
  // handled on its own below; another field ends here with false.
  if (edit == FMain.Functions().editFunctions) {
    if (!FMain.Functions().treeViewFunctions->isHidden())
      tree = FMain.Functions().treeViewFunctions;
    else
      list = FMain.Functions().listBoxFunctions;
  } else if (edit == FMain.editCode) {
    tree = FMain.treeViewCode;
  } else if (edit != FMain.CodeBrowser().editCodeBrowser) {
    return false;
  }
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    // The pages insert or jump on activation of their entry.
    if (edit == FMain.CodeBrowser().editCodeBrowser)
      FMain.DoGotoPlace(FMain.CodeBrowser().treeViewCodeBrowser);
    else if (tree && tree->currentItem())
      Q_EMIT tree->itemActivated(tree->currentItem(), 0);
    else if (list && list->currentItem())
      Q_EMIT list->itemActivated(list->currentItem());
    // The field is emptied even if no entry was current, so the filter is reset after Enter in
    // every case.
    edit->clear();
    return true;
  }
  if (key != Qt::Key_Up && key != Qt::Key_Down)
    return false;
  const int step = key == Qt::Key_Up ? -1 : 1;
  const QString text = edit->text();
  if (edit == FMain.CodeBrowser().editCodeBrowser) {
    TOutlineView *outline = FMain.CodeBrowser().treeViewCodeBrowser;
    QList<TOutlineNode *> nodes;
    QStringList captions;
    // Walks the outline from its first node in the order of NextNode(), filling both lists in
    // step, so that an index found among the captions also names the node. An empty outline gives
    // two empty lists.
    for (TOutlineNode *node = outline->topLevelItem(0); node; node = NextNode(node)) {
      nodes << node;
      captions << node->text();
    }
    // A current entry that is not selected does not count as a starting point. It must be caught
    // here: SteppedEntry() with -1 and step 1 would start at entry 0 instead of doing nothing.
    const bool selected = outline->selectionModel()->isSelected(outline->currentIndex());
    const int current = selected ? int(nodes.indexOf(outline->currentItem())) : -1;
    const int found = current < 0 ? -1 : SteppedEntry(captions, current, step, text);
    if (found >= 0) {
      outline->setCurrentItem(nodes[found]);
      outline->scrollToItem(nodes[found]);
    }
  } else if (tree) {
    const QList<QTreeWidgetItem *> items = FlatItems(tree);
    // Same rule as for the outline: no selected entry, no step.
    const int current = tree->currentItem() && tree->currentItem()->isSelected() ? int(items.indexOf(tree->currentItem())) : -1;
    QStringList captions;
    for (const QTreeWidgetItem *item : items)
      captions << item->text(0);
    const int found = current < 0 ? -1 : SteppedEntry(captions, current, step, text);
    if (found >= 0) {
      tree->setCurrentItem(items[found]);
      tree->scrollToItem(items[found]);
    }
  } else {
    const int current = list->currentItem() && list->currentItem()->isSelected() ? list->currentRow() : -1;
    QStringList captions;
    for (int i = 0; i < list->count(); ++i)
      captions << list->item(i)->text();
    const int found = current < 0 ? -1 : SteppedEntry(captions, current, step, text);
    if (found >= 0) {
      list->setCurrentRow(found);
      list->scrollToItem(list->item(found));
    }
  }
  // The arrow key counts as used even when no further entry matches, so the field does not act on
  // it too.
  return true;
}

bool TSidePanels::HandleKeyPress(QObject *sender, QKeyEvent *event) {
  // Keys typed into an editable box arrive at its line edit, so both the box and the edit are
  // compared. The boxes are tested for null before their line edit is asked for.
  const bool field = sender == FMain.CodeBrowser().editCodeBrowser || sender == FMain.editCode || sender == FMain.Functions().editFunctions ||
                     sender == FMain.Search().comboBoxSearch || sender == FMain.Search().comboBoxReplace ||
                     (FMain.Search().comboBoxSearch && sender == FMain.Search().comboBoxSearch->lineEdit()) ||
                     (FMain.Search().comboBoxReplace && sender == FMain.Search().comboBoxReplace->lineEdit());
  if (!field || (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter))
    return false;
  // Enter in the search page's boxes starts find or replace.
  if (sender == FMain.Search().comboBoxSearch || (FMain.Search().comboBoxSearch && sender == FMain.Search().comboBoxSearch->lineEdit()))
    FMain.Search().EnterSearch(13);
  else if (sender == FMain.Search().comboBoxReplace || (FMain.Search().comboBoxReplace && sender == FMain.Search().comboBoxReplace->lineEdit()))
    FMain.Search().EnterReplace(13);
  // Enter is used up for the filter fields as well, though nothing is started for them here;
  // EditKeyDown() has normally dealt with it before.
  return true;
}

void TSidePanels::SetupPanelHandlers() {
  // Comes first because the calls below, WatchInfoTipLists() among them, install this object as
  // their filter.
  FMain.FPanelEvents = new TMainPanelEvents(&FMain, false);
  for (QDockWidget *panel : {FMain.panelInfos, FMain.panelFeature, FMain.panelExplorer})
    panel->installEventFilter(FMain.FPanelEvents);
  FMain.FApplicationEvents = new TMainPanelEvents(&FMain, true);
  // A filter on the application object sees the events of all its widgets before they do, which is
  // what tracking held keys needs.
  qApp->installEventFilter(FMain.FApplicationEvents);

  for (QTabWidget *control : {FMain.pageControlInfos, FMain.pageControlFeature}) {
    control->setAcceptDrops(true);
    control->installEventFilter(FMain.FPanelEvents);
    control->tabBar()->installEventFilter(FMain.FPanelEvents);
  }
  // The code browser's tree selects on a right click by itself.
  for (QTreeWidget *tree : {FMain.Projects().treeViewProject, FMain.treeViewCode, FMain.Functions().treeViewFunctions})
    tree->viewport()->installEventFilter(FMain.FPanelEvents);
  FMain.Functions().listBoxFunctions->viewport()->installEventFilter(FMain.FPanelEvents);
  WatchInfoTipLists({FMain.Projects().listViewProjects, FMain.listViewSpecialChars, FMain.Explorer().listViewExplorerOpenedFiles,
                     FMain.Explorer().listViewExplorerFTP, FMain.Explorer().listViewExplorerProtocol});
  for (TShellListView *list : {FMain.Explorer().listViewExplorerLeft, FMain.Explorer().listViewExplorerRight})
    list->OnInfoTip = [this, list](int row) { return ShellListInfoTip(list, row); };
  for (QWidget *field : {static_cast<QWidget *>(FMain.CodeBrowser().editCodeBrowser), static_cast<QWidget *>(FMain.editCode),
                         static_cast<QWidget *>(FMain.Functions().editFunctions), static_cast<QWidget *>(FMain.Search().comboBoxSearch),
                         static_cast<QWidget *>(FMain.Search().comboBoxReplace)})
    field->installEventFilter(FMain.FPanelEvents);
  // lineEdit() is null for a box that is not editable, so such a box is watched only itself.
  for (QComboBox *combo : {FMain.Search().comboBoxSearch, FMain.Search().comboBoxReplace})
    if (combo->lineEdit())
      combo->lineEdit()->installEventFilter(FMain.FPanelEvents);

  // The Informationen and Features items open the lists of their pages.
  menuOptionsInfosPages = new QMenu(&FMain);
  menuOptionsInfosPages->setObjectName(QStringLiteral("menuOptionsInfosPages"));
  menuOptionsFeaturePages = new QMenu(&FMain);
  menuOptionsFeaturePages->setObjectName(QStringLiteral("menuOptionsFeaturePages"));
  // The items used to trigger the panel actions directly. That link is cut before they get a
  // submenu, so that choosing them opens the page list and does not toggle the panel too.
  disconnect(FMain.menuOptionsInfos, &QAction::triggered, FMain.actionInfos, &QAction::trigger);
  disconnect(FMain.menuOptionsFeature, &QAction::triggered, FMain.actionFeature, &QAction::trigger);
  FMain.menuOptionsInfos->setMenu(menuOptionsInfosPages);
  FMain.menuOptionsFeature->setMenu(menuOptionsFeaturePages);
  connect(menuOptionsInfosPages, &QMenu::aboutToShow, this, &TSidePanels::menuOptionsInfosPopup);
  connect(menuOptionsFeaturePages, &QMenu::aboutToShow, this, &TSidePanels::menuOptionsFeaturePopup);
  connect(FMain.actionChangeWindowStats, &QAction::triggered, this, &TSidePanels::DoChangeWindowStats);
  // Two signals are needed: one reports a new docking side, the other the change between docked
  // and floating, and DoDockChanged() depends on both.
  for (QDockWidget *panel : {FMain.panelInfos, FMain.panelFeature}) {
    connect(panel, &QDockWidget::dockLocationChanged, this, &TSidePanels::DoDockChanged);
    connect(panel, &QDockWidget::topLevelChanged, this, &TSidePanels::DoDockChanged);
  }
  FMain.OpenedFiles().ConnectCommands();
  FMain.Switcher().ConnectCommands();
}

void TSidePanels::WatchInfoTipLists(std::initializer_list<QTreeWidget *> lists) {
  for (QTreeWidget *list : lists) {
    // Other lists with these tips (code library, to-do list) set the same property and filter.
    list->setProperty("ListViewInfoTip", true);
    // The filter is the object made in SetupPanelHandlers(), so no list can be watched before
    // that. The property alone has no effect without it.
    list->viewport()->installEventFilter(FMain.FPanelEvents);
  }
}

void TSidePanels::MakeShownPages() {
  for (QTabWidget *control : {FMain.pageControlInfos, FMain.pageControlFeature}) {
    // Only the front page of each control is made; pages behind it wait until they are needed.
    // Pages other than these four are not made on demand here.
    QWidget *page = control->currentWidget();
    if (page == FMain.pageCheck)
      FMain.Checks().MakePage();
    else if (page == FMain.pageColor)
      FMain.ColorPage().MakePage();
    else if (page == FMain.pageClipboard)
      FMain.Clipboard().MakePage();
    else if (page == FMain.pageInspector)
      FMain.TagInspector().MakePage();
  }
}

void TSidePanels::SidePageMade(QWidget *page) {
  // The page's widgets came after the program's texts were set up, so they are translated now.
  // After that the lists get their filters, which could not be installed before they existed.
  FMain.multiLanguage->TranslatePart(page);
  if (page == FMain.pageCheck) {
    const TChecksController &checks = FMain.Checks();
    WatchInfoTipLists({checks.listViewFiles, checks.listViewPHP, checks.listViewHTML, checks.listViewCSS});
  } else if (page == FMain.pageColor || page == FMain.pageClipboard) {
    // A right click selects the list's row.
    QListWidget *list = page == FMain.pageColor ? static_cast<QListWidget *>(FMain.ColorPage().listBoxColorList)
                                                : FMain.Clipboard().listBoxClipboard;
    list->viewport()->installEventFilter(FMain.FPanelEvents);
  }
  // Earlier docking changes passed over a page not yet made, so its button rows are arranged now.
  DoDockChanged();
}

bool TformMain::PageShowing(QWidget *page) const {
  for (QTabWidget *control : {pageControlInfos, pageControlFeature})
    if (control->currentWidget() == page)
      return control->parentWidget() && control->parentWidget()->isVisible();
  return false;
}

void TMainHost::ShowPageInView(QWidget *page) {
  // A hidden page is brought back first, so that the search for its control below finds where it
  // now is.
  if (FMain.pageControlHidden->indexOf(page) >= 0)
    FMain.SidePanels().ToggleSidePage(page->property("Tag").toInt());
  QTabWidget *control = FMain.pageControlInfos->indexOf(page) >= 0 ? FMain.pageControlInfos : FMain.pageControlFeature;
  // Goes up from the control to the nearest dock panel and shows that one, since selecting a tab
  // in a hidden panel would show the user nothing.
  for (QWidget *parent = control; parent; parent = parent->parentWidget())
    if (auto *dock = qobject_cast<QDockWidget *>(parent)) {
      dock->show();
      break;
    }
  control->setCurrentWidget(page);
}
