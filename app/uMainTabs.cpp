// The open documents three times over: the tab strip, the opened-files list and OpenedFileList; the Window menu.
#include "app/uMain.h"
#include "app/QuickMenuTray.h"
#include "codeassist/CodeBrowserController.h"
#include "documents/uChild.h"
#include "app/uMainChildren.h"

#include "app/uMainPanels.h"
#include "app/uQuickMenu.h"
#include "platform/ini/MemIniFile.h"
#include "platform/ui/MessageBox.h"
#include "services/FileHelpers.h"
#include "services/uSettingsIni.h"
#include "services/uSettingsTable.h"
#include "webtools/ChecksController.h"
#include "webtools/SearchController.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QIcon>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QSplitter>
#include <QTabBar>
#include <QToolBar>
#include <QTreeWidget>

// Invariant: entry i of OpenedFileList, FOpenedFileModified[i], tab i of
// tabControlFiles, row i of listViewExplorerOpenedFiles and
// imageListOpenedFiles[i] all describe the same document. Every change of
// one goes through the functions below, which change all of them.

namespace {

// Marks a drag that began on the tab strip. FilesEvent checks this format together with the drag's
// source, so files or text dragged in from elsewhere are not taken for a tab. The tab number
// stored under it is not read on drop: FilesDragDrop takes the current tab as the source.
const char kFileTabMime[] = "application/x-halvetra-filetab";

// A name without a slash comes back whole, because lastIndexOf gives -1 and the cut then starts at
// 0: "/home/a/index.html" becomes "index.html", "index.html" stays as it is.
QString FileNamePart(const QString &fileName) { return fileName.mid(fileName.lastIndexOf(QLatin1Char('/')) + 1); }

// The document icons by highlighter, in the order of FileIconIndex, then the user's own highlighting.
QList<QIcon> MakeFileIcons() {
  const TImageList list(TImageListKind::FileIcons, kImageSizeSmall);
  QList<QIcon> icons;
  for (int index : list.Indexes())
    icons << list.Icon(index);
  return icons;
}

}  // namespace

// File names compare exactly: Linux file names are case-sensitive.
bool TformMain::SameFileName(const QString &a, const QString &b) { return ::SameFileName(a, b); }

// Position in kNames plus one, ignoring case: "srchtml" gives 1, "srcini" gives 7. Any other name,
// the empty one included, gives 0. DoPublishOpenedFilesIcons uses the result directly as an index
// into imageListFileIcons, so a new name here needs its icon at the same position there, and the
// loop bound has to grow with the table.
int TformMain::FileIconIndex(const QString &highlighterName) {
  static const char *const kNames[] = {"srchtml", "srccss", "srcjavascript", "srcsmarty", "srcsql", "srcxml", "srcini"};
  const QString name = highlighterName.toLower();
  for (int i = 0; i < 7; ++i)
    if (name == QLatin1String(kNames[i]))
      return i + 1;
  return 0;
}

// Gives -1 for a name that is not listed; callers test for that before they index the parallel
// lists. The names compared are the plain ones, without the " *" that tab and row may show.
int TformMain::OpenedFileIndex(const QString &fileName) const {
  for (int i = 0; i < OpenedFileList.size(); ++i)
    if (SameFileName(OpenedFileList[i], fileName))
      return i;
  return -1;
}

// Searches by name, since the document area keeps its windows in an order of its own that need not
// follow OpenedFileList. Windows whose widget is no TMainDocument are passed over, and null means
// that no window shows this file.
QMdiSubWindow *TformMain::DocumentWindow(const QString &fileName) const {
  if (!mdiArea)
    return nullptr;
  for (QMdiSubWindow *window : mdiArea->subWindowList()) {
    auto *document = dynamic_cast<TMainDocument *>(window->widget());
    if (document && SameFileName(document->DocumentFileName(), fileName))
      return window;
  }
  return nullptr;
}

// Accepts null, so callers can pass the result of DocumentWindow on without a test. The focus goes
// to the document widget itself, so that typing lands there after a click on a tab or in a menu.
void TformMain::ActivateDocumentWindow(QMdiSubWindow *window) {
  if (!window)
    return;
  mdiArea->setActiveSubWindow(window);
  window->raise();
  if (window->widget())
    window->widget()->setFocus();
}

// An index outside the flags counts as unmodified. The flag list may be shorter than
// OpenedFileList; the functions that write to it fill it up first.
bool TformMain::OpenedFileModified(int index) const {
  return index >= 0 && index < FOpenedFileModified.size() && FOpenedFileModified[index];
}

namespace {

// The mark belongs to the visible texts of tab and row only. It must not get into OpenedFileList,
// where it would break every lookup by name.
QString Mark(bool modified) { return modified ? QStringLiteral(" *") : QString(); }

}  // namespace

void TformMain::AddToOpenedFiles(const QString &fileName) {
  {
    // Adding and selecting a tab emits currentChanged, which is connected to FilebarChangeWindow.
    // It would run here before OpenedFileList holds the new name.
    const QSignalBlocker blocker(tabControlFiles);
    const int tab = tabControlFiles->addTab(FileNamePart(fileName));
    tabControlFiles->setCurrentIndex(tab);
  }
  auto *row = new QTreeWidgetItem(Explorer().listViewExplorerOpenedFiles, QStringList{fileName});
  Explorer().listViewExplorerOpenedFiles->setCurrentItem(row);
  Explorer().listViewExplorerOpenedFiles->scrollToItem(row);
  OpenedFileList << fileName;
  FOpenedFileModified << false;
  // Comes after the name is appended, because it walks OpenedFileList; earlier, the new tab and
  // row would get no icon.
  DoPublishOpenedFilesIcons();
  barFiles->show();
  // The switching keys must reach us before the document area's own filter.
  if (FApplicationEvents) {
    // Qt asks the filter installed last first. Taking ours out and installing it again puts it
    // ahead of filters added to the application in the meantime.
    qApp->removeEventFilter(FApplicationEvents);
    qApp->installEventFilter(FApplicationEvents);
  }
}

// Takes the document out of the parallel lists, then refreshes what depended on it. The part after
// the first block runs even when the name was not listed: the check lists and the code browser are
// cleared either way.
void TformMain::RemoveFromOpenedFiles(const QString &fileName) {
  const int index = OpenedFileIndex(fileName);
  if (index >= 0) {
    OpenedFileList.removeAt(index);
    if (index < FOpenedFileModified.size())
      FOpenedFileModified.removeAt(index);
    // takeTopLevelItem hands the row over to the caller, so it has to be deleted here.
    delete Explorer().listViewExplorerOpenedFiles->takeTopLevelItem(index);
    // Removing the current tab makes QTabBar select a neighbour. Unblocked, that would reach
    // FilebarChangeWindow, which would activate the neighbour's window and set
    // FIgnoreNextTabMouseDown, so that the user's next press on a tab would be swallowed.
    const QSignalBlocker blocker(tabControlFiles);
    tabControlFiles->removeTab(index);
    if (index < imageListOpenedFiles.size())
      imageListOpenedFiles.removeAt(index);
  }
  if (tabControlFiles->count() == 0)
    barFiles->hide();
  if (Search().FSearchDeleteResults)
    Search().RemoveSearchResultsOf(fileName);
  Checks().ClearCheckLists();
  CodeBrowser().treeViewCodeBrowser->clear();
  // With the last document gone, the buttons are switched off, the remembered file is forgotten
  // and the quick menu returns. DoPublishOpenedFilesIcons hides that menu again once a document is
  // listed.
  if (OpenedFileList.isEmpty()) {
    ActivateButtons(false, false);
    FLastActivatedFile.clear();
    QuickMenu().ShowQuickMenu();
  }
}

// The document keeps its position, so the other lists need no reordering; its modified mark is
// carried over to the new texts. An unknown old name changes nothing.
void TformMain::RenameOpenedFile(const QString &oldName, const QString &newName) {
  const int index = OpenedFileIndex(oldName);
  if (index < 0)
    return;
  OpenedFileList[index] = newName;
  tabControlFiles->setTabText(index, FileNamePart(newName) + Mark(OpenedFileModified(index)));
  Explorer().listViewExplorerOpenedFiles->topLevelItem(index)->setText(0, newName + Mark(OpenedFileModified(index)));
  DoPublishOpenedFilesIcons();
}

// The tab shows the bare file name and the row the full path, both with the mark: "index.html *"
// and "/home/a/index.html *". Calling it again with the same value only writes the same texts.
void TformMain::SetOpenedFileModified(const QString &fileName, bool modified) {
  const int index = OpenedFileIndex(fileName);
  if (index < 0)
    return;
  // Fills missing flags with false, so that the assignment below stays within the list.
  while (FOpenedFileModified.size() < OpenedFileList.size())
    FOpenedFileModified << false;
  FOpenedFileModified[index] = modified;
  tabControlFiles->setTabText(index, FileNamePart(OpenedFileList[index]) + Mark(modified));
  if (QTreeWidgetItem *row = Explorer().listViewExplorerOpenedFiles->topLevelItem(index))
    row->setText(0, OpenedFileList[index] + Mark(modified));
}

// Rebuilds the icons of the whole list instead of a single entry, which lets callers add, rename
// or move a document without touching imageListOpenedFiles. Names, tabs and rows must already be
// in their final order when it runs.
void TformMain::DoPublishOpenedFilesIcons() {
  // The icons are loaded on first use and kept for later calls.
  if (imageListFileIcons.isEmpty())
    imageListFileIcons = MakeFileIcons();
  imageListOpenedFiles.clear();
  // The quick menu offers first steps only while no document is open.
  if (QuickMenu().formQuickMenu && !OpenedFileList.isEmpty())
    QuickMenu().formQuickMenu->hide();
  for (int i = 0; i < OpenedFileList.size(); ++i) {
    QMdiSubWindow *window = DocumentWindow(OpenedFileList[i]);
    // A listed name without a document window gets an empty highlighter name and with it icon 0,
    // so imageListOpenedFiles still receives an entry and the positions stay aligned.
    auto *document = window ? dynamic_cast<TMainDocument *>(window->widget()) : nullptr;
    const int icon = FileIconIndex(document ? document->HighlighterName() : QString());
    imageListOpenedFiles << imageListFileIcons[icon];
    if (QTreeWidgetItem *row = Explorer().listViewExplorerOpenedFiles->topLevelItem(i)) {
      row->setIcon(0, imageListFileIcons[icon]);
      row->setData(0, Qt::UserRole, icon);
    }
    if (i < tabControlFiles->count()) {
      tabControlFiles->setTabIcon(i, imageListFileIcons[icon]);
      tabControlFiles->setTabData(i, icon);
    }
    if (window)
      window->setWindowIcon(imageListFileIcons[icon]);
  }
}

// Runs on currentChanged of the tab strip, which reports -1 when no tab is left; the range check
// covers that. Code that changes tabs without wanting to activate a window has to block the
// signals of tabControlFiles.
void TformMain::FilebarChangeWindow(int index) {
  if (!ActiveDocument() || index < 0 || index >= OpenedFileList.size())
    return;
  if (QMdiSubWindow *window = DocumentWindow(OpenedFileList[index])) {
    ActivateDocumentWindow(window);
    // The tab change came from a press that FilesMouseDown is about to receive as well. The flag
    // makes it drop that press, so a click on another tab activates it and does not also start a
    // drag.
    FIgnoreNextTabMouseDown = true;
  }
}

// Decides what a press on the tab strip does. A plain left press arms a drag, Ctrl+click and
// double click close the tab, and so does the middle button. A right press only records the name
// for the context menu.
void TformMain::FilesMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, bool doubleClick,
                               const QPoint &point) {
  FFilesDragging = false;
  // The name is stored before the button is looked at, because FilebarClose and the popup commands
  // find their document through FPopupFileName. A press beside the tabs leaves the former name in
  // place, hence the tests of index before FilebarClose.
  const int index = tabControlFiles->tabAt(point);
  if (index >= 0 && index < OpenedFileList.size())
    FPopupFileName = OpenedFileList[index];
  if (button == Qt::LeftButton) {
    // Set by FilebarChangeWindow during this same press. It is used up here, so the next press,
    // now on the current tab, can start a drag.
    if (FIgnoreNextTabMouseDown) {
      FIgnoreNextTabMouseDown = false;
      return;
    }
    if ((modifiers & Qt::ControlModifier) || doubleClick) {
      if (index >= 0)
        FilebarClose();
      return;
    }
    // Only armed: FilesEvent starts the drag once the pointer has moved far enough from this
    // point.
    FFilesDragging = true;
    FFilesPressPoint = point;
  } else if (button == Qt::MiddleButton && index >= 0) {
    FilebarClose();
  }
}

// The dragged tab is the current one, so dropping on it would move nothing and is not offered as a
// target.
bool TformMain::FilesDragOver(const QPoint &point) const {
  const int index = tabControlFiles->tabAt(point);
  return index >= 0 && index != tabControlFiles->currentIndex();
}

void TformMain::FilesDragDrop(const QPoint &point) {
  const int target = tabControlFiles->tabAt(point);
  // The current tab is the dragged one, as a press on another tab makes that tab current before a
  // drag can begin.
  const int source = tabControlFiles->currentIndex();
  if (target < 0 || source < 0 || target == source)
    return;
  MoveOpenedFile(source, target);
}

// Moves a document so that it ends up at position `to`, counted after its removal. From 0 to 2, a
// b c d becomes b c a d: the name list does this in one move, while row and tab are removed at 0
// and inserted at 2 of the remaining b c d, with the same result.
void TformMain::MoveOpenedFile(int from, int to) {
  if (from < 0 || to < 0 || from >= OpenedFileList.size() || to >= OpenedFileList.size() || from == to)
    return;
  while (FOpenedFileModified.size() < OpenedFileList.size())
    FOpenedFileModified << false;
  // Removing and selecting tabs below must not activate other windows through FilebarChangeWindow
  // on the way.
  const QSignalBlocker blocker(tabControlFiles);
  Explorer().listViewExplorerOpenedFiles->setUpdatesEnabled(false);
  tabControlFiles->setUpdatesEnabled(false);
  OpenedFileList.move(from, to);
  FOpenedFileModified.move(from, to);
  // Read at the new position, as both lists have already been moved.
  const QString fileName = OpenedFileList[to];
  const bool modified = FOpenedFileModified[to];
  delete Explorer().listViewExplorerOpenedFiles->takeTopLevelItem(from);
  tabControlFiles->removeTab(from);
  auto *row = new QTreeWidgetItem(QStringList{fileName + Mark(modified)});
  Explorer().listViewExplorerOpenedFiles->insertTopLevelItem(to, row);
  tabControlFiles->insertTab(to, FileNamePart(fileName) + Mark(modified));
  // The moved document stays the active one.
  tabControlFiles->setCurrentIndex(to);
  Explorer().listViewExplorerOpenedFiles->setCurrentItem(row);
  tabControlFiles->setUpdatesEnabled(true);
  Explorer().listViewExplorerOpenedFiles->setUpdatesEnabled(true);
  // The row and tab just inserted have no icon yet, and imageListOpenedFiles still has the old
  // order; this call sets both right.
  DoPublishOpenedFilesIcons();
}

// Shows the full path, which tells apart tabs with equal file names. Beside the tabs the text is
// emptied, so the last path does not linger.
void TformMain::tabControlFilesMouseMove(const QPoint &point) {
  const int index = tabControlFiles->tabAt(point);
  tabControlFiles->setToolTip(index >= 0 && index < OpenedFileList.size() ? OpenedFileList[index] : QString());
}

// A double click with the left button or a single middle click opens a new untitled document; a
// single left click does nothing.
void TformMain::barFilesMouseDown(Qt::MouseButton button, bool doubleClick) {
  if ((button == Qt::LeftButton && doubleClick) || button == Qt::MiddleButton) {
    NewUntitledChild();
  }
}

// Prepares the context menu shared by tab strip and opened-files list. For the tabs,
// FPopupFileName was already set by the right press in FilesMouseDown; for the list it is taken
// here from the selected row, provided the pointer is over a row.
void TformMain::popupFilesPopup(QWidget *source, const QPoint &point) {
  if (source == Explorer().listViewExplorerOpenedFiles) {
    QTreeWidgetItem *current = Explorer().listViewExplorerOpenedFiles->currentItem();
    const int index = current ? Explorer().listViewExplorerOpenedFiles->indexOfTopLevelItem(current) : -1;
    if (Explorer().listViewExplorerOpenedFiles->itemAt(point) && current && current->isSelected() && index >= 0 &&
        index < OpenedFileList.size())
      FPopupFileName = OpenedFileList[index];
  }
  QMdiSubWindow *window = DocumentWindow(FPopupFileName);
  if (!window)
    return;
  mdiArea->setActiveSubWindow(window);
  auto *document = dynamic_cast<TMainDocument *>(window->widget());
  popupFilesName->setText(FileNamePart(FPopupFileName));
  popupFilesSave->setEnabled(document && document->EditorModified());
  // A document without a file on disk has nothing to reload and no properties to show, so both
  // items disappear.
  const bool exists = QFileInfo::exists(FPopupFileName);
  popupFilesProperties->setVisible(exists);
  popupFilesReload->setVisible(exists);
  // Upload is offered only while connected and with no transfer running.
  const bool ftp = !Ftp().FFtpTransferBusy && Ftp().IsFtpConnected();
  popupFilesFTP->setVisible(ftp);
  popupFilesFTP->setEnabled(ftp);
  const bool several = DocumentCount() > 1;
  popupFilesCloseOthers->setVisible(several);
  popupFilesCloseAll->setVisible(several);
}

namespace {

// Runs an action on the document windows of FPopupFileName, activating each before its action. The
// loop goes over a copy of the window list, so an action that closes its window does not disturb
// the iteration.
template <typename Action>
void ForPopupWindows(TformMain &main, Action action) {
  for (QMdiSubWindow *window : main.mdiArea->subWindowList()) {
    auto *document = dynamic_cast<TMainDocument *>(window->widget());
    if (!document || !TformMain::SameFileName(document->DocumentFileName(), main.FPopupFileName))
      continue;
    main.mdiArea->setActiveSubWindow(window);
    action(window);
  }
}

}  // namespace

void TformMain::FilebarClose() {
  // Closing another document than the active one leaves the active one active.
  QPointer<QMdiSubWindow> active = mdiArea->activeSubWindow();
  QMdiSubWindow *closed = nullptr;
  ForPopupWindows(*this, [&closed](QMdiSubWindow *window) {
    // close() returns false when the document refuses, for instance after a cancelled question.
    // `closed` then stays null and the refusing document is left in front instead of the formerly
    // active one.
    if (window->close())
      closed = window;
  });
  if (active && closed && active != closed && mdiArea->subWindowList().contains(active.data()))
    ActivateDocumentWindow(active);
}

void TformMain::FilebarMax() {
  ForPopupWindows(*this, [](QMdiSubWindow *window) { window->showMaximized(); });
}

void TformMain::FilebarMin() {
  ForPopupWindows(*this, [](QMdiSubWindow *window) { window->showMinimized(); });
}

void TformMain::FilebarNormal() {
  ForPopupWindows(*this, [](QMdiSubWindow *window) { window->showNormal(); });
}

// Widgets that are no TformChild are activated but not saved. CurrentChild is set first, since
// SaveCurrentDocument takes no argument that would name the document.
void TformMain::FilebarSave() {
  ForPopupWindows(*this, [this](QMdiSubWindow *window) {
    ActivateDocumentWindow(window);
    if (auto *child = qobject_cast<TformChild *>(window->widget())) {
      CurrentChild = child;
      SaveCurrentDocument();
    }
  });
}

// The action carries no document name, so the window has to be the active one before it is
// triggered. FilebarReload relies on the same order.
void TformMain::FilebarSaveUnder() {
  ForPopupWindows(*this, [this](QMdiSubWindow *window) {
    ActivateDocumentWindow(window);
    actionSaveFileUnder->trigger();
  });
}

void TformMain::FilebarReload() {
  ForPopupWindows(*this, [this](QMdiSubWindow *window) {
    ActivateDocumentWindow(window);
    actionRefresh->trigger();
  });
}

// Size and time come from the file on disk, so unsaved changes do not show in them. The number
// replaces the "%s" of the translated text; the German texts are the fallbacks handed to
// GetString.
void TformMain::FilebarProperties() {
  const QFileInfo info(FPopupFileName);
  if (!ActiveDocument() || !info.exists())
    return;
  const QLocale locale;
  ShowMessageBox(this,
                 info.absoluteFilePath() + QStringLiteral("\r\n\r\n") +
                     GetString(QStringLiteral("PropertiesSize"), QStringLiteral("Größe: %s Bytes"))
                         .replace(QStringLiteral("%s"), locale.toString(info.size())) +
                     QStringLiteral("\r\n") +
                     GetString(QStringLiteral("PropertiesModified"), QStringLiteral("Geändert am: %s"))
                         .replace(QStringLiteral("%s"), locale.toString(info.lastModified(), QLocale::ShortFormat)),
                 GetString(QStringLiteral("PropertiesTitle"), QStringLiteral("Eigenschaften")),
                 MB_OK | MB_ICONINFORMATION);
}

// activeSubWindow is null while the document area has no active window, for instance when the
// program is in the background; currentSubWindow still names the one in use.
void TformMain::DoCloseFile() {
  if (QMdiSubWindow *window = mdiArea->activeSubWindow() ? mdiArea->activeSubWindow() : mdiArea->currentSubWindow())
    window->close();
}

void TformMain::DoCloseAll() {
  if (!ActiveDocument())
    return;
  SetPanelUpdateLock(true);
  // From last to first, so that removing entry i leaves the positions still to come unchanged. The
  // size is tested again in each round, because closing a window can shorten the list by more than
  // one entry.
  for (int i = int(OpenedFileList.size()) - 1; i >= 0; --i) {
    if (i >= OpenedFileList.size())
      break;
    if (QMdiSubWindow *window = DocumentWindow(OpenedFileList[i])) {
      ActivateDocumentWindow(window);
      window->close();
    }
  }
  // Cleared without the refresh: nothing is left to refresh for.
  FPanelUpdateLock = false;
}

void TformMain::DoCloseOthers(QObject *sender) {
  TMainDocument *active = ActiveDocument();
  if (!active)
    return;
  // Fixed before the loop, as activating the windows to be closed changes which document is
  // active. Called from the tab's context menu it keeps the document clicked on, otherwise the
  // active one: of a b c with b kept, c is closed first and then a.
  const QString kept = sender == popupFilesCloseOthers ? FPopupFileName : active->DocumentFileName();
  for (int i = int(OpenedFileList.size()) - 1; i >= 0; --i) {
    if (i >= OpenedFileList.size())
      break;
    if (OpenedFileList[i] == kept)
      continue;
    if (QMdiSubWindow *window = DocumentWindow(OpenedFileList[i])) {
      ActivateDocumentWindow(window);
      window->close();
    }
  }
}

void TformMain::DoCascade() { mdiArea->cascadeSubWindows(); }

namespace {

// Tiles the document windows in one column (horizontal: one above the other)
// or one row (vertical: side by side).
void TileWindows(QMdiArea *area, bool vertical) {
  QList<QMdiSubWindow *> windows;
  // Hidden and minimised windows take no share of the space.
  for (QMdiSubWindow *window : area->subWindowList())
    if (!window->isHidden() && !window->isMinimized())
      windows << window;
  if (windows.isEmpty())
    return;
  const QRect space = area->viewport()->rect();
  const int n = int(windows.size());
  for (int i = 0; i < n; ++i) {
    QMdiSubWindow *window = windows[i];
    // A maximised window has to return to its normal state first, or it would go on filling the
    // area instead of taking its tile.
    if (window->isMaximized())
      window->showNormal();
    if (vertical) {
      // Both edges are computed from the full width, so neighbours meet exactly and the rounding
      // is spread: 1000 pixels for 3 windows give the edges 0, 333, 666 and 1000, with no strip
      // left over at the right.
      const int left = space.width() * i / n, right = space.width() * (i + 1) / n;
      window->setGeometry(left, 0, right - left, space.height());
    } else {
      const int top = space.height() * i / n, bottom = space.height() * (i + 1) / n;
      window->setGeometry(0, top, space.width(), bottom - top);
    }
  }
}

// Finds the splitter by its object name. The result is null for a null document and for a document
// type without a split view, and callers have to test it.
QSplitter *SplitterOf(QWidget *document) {
  return document ? document->findChild<QSplitter *>(QStringLiteral("splitterExtra")) : nullptr;
}

QWidget *ExtraPanelOf(QWidget *document) {
  return document ? document->findChild<QWidget *>(QStringLiteral("panelSrcEditExtra")) : nullptr;
}

// The split view has no flag of its own: it counts as open when its second part is larger than one
// pixel. Closing it therefore means setting that size to 0.
bool SplitOpen(QSplitter *splitter) {
  const QList<int> sizes = splitter->sizes();
  return sizes.size() >= 2 && sizes[1] > 1;
}

}  // namespace

void TformMain::DoTileA() { TileWindows(mdiArea, false); }
void TformMain::DoTileB() { TileWindows(mdiArea, true); }

void TformMain::DoMaxAll() {
  for (QMdiSubWindow *window : mdiArea->subWindowList())
    window->showMaximized();
}

void TformMain::DoMinAll() {
  // Minimising the active window activates the next one, which the area would maximise
  // again when the windows were maximised: not while all of them go down.
  const bool keep = mdiArea->testOption(QMdiArea::DontMaximizeSubWindowOnActivation);
  mdiArea->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, true);
  for (QMdiSubWindow *window : mdiArea->subWindowList())
    window->showMinimized();
  // Puts the option back to what it was before, not simply to false.
  mdiArea->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, keep);
}

// Brings the Window menu up to date just before it opens: the tick for the split view and the list
// of documents, which is thrown away and built anew in tab order.
void TformMain::menuWindowPopup() {
  QMdiSubWindow *active = mdiArea->activeSubWindow() ? mdiArea->activeSubWindow() : mdiArea->currentSubWindow();
  if (ActiveDocument() && active) {
    QSplitter *splitter = SplitterOf(active->widget());
    menuWindowTile->setCheckable(true);
    menuWindowTile->setChecked(splitter && SplitOpen(splitter));
  }
  // The list of document windows follows the last separator.
  const QList<QAction *> items = menuWindow->actions();
  // If the separator is not in the menu, indexOf gives -1 and first becomes 0; the loop condition
  // then stops at once, so that no regular item is deleted.
  const int first = int(items.indexOf(menuWindowsMDI)) + 1;
  for (int i = first; first > 0 && i < items.size(); ++i)
    delete items[i];
  menuWindowsMDI->setVisible(!OpenedFileList.isEmpty());
  for (int i = 0; i < OpenedFileList.size(); ++i) {
    QMdiSubWindow *window = DocumentWindow(OpenedFileList[i]);
    if (!window)
      continue;
    // The number serves as access key: "&1 /home/a/index.html". The name is filled in last, so a
    // "%1" inside a file name is not replaced.
    QAction *item = menuWindow->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(OpenedFileList[i]));
    item->setCheckable(true);
    item->setChecked(window == active);
    const QString fileName = OpenedFileList[i];
    // Keeps the name and not the window pointer. Should the document be gone when the item is
    // chosen, DocumentWindow gives null and nothing happens.
    connect(item, &QAction::triggered, this, [this, fileName] { ActivateDocumentWindow(DocumentWindow(fileName)); });
  }
}

// Opens the split view of the active document or closes it, depending on its present sizes.
// Documents without splitter or extra panel are left alone.
void TformMain::DoWindowTile() {
  QMdiSubWindow *active = mdiArea->activeSubWindow() ? mdiArea->activeSubWindow() : mdiArea->currentSubWindow();
  if (!ActiveDocument() || !active)
    return;
  QWidget *document = active->widget();
  QSplitter *splitter = SplitterOf(document);
  if (!splitter || !ExtraPanelOf(document))
    return;
  const bool vertical = ReadSettingBool(*SettingsIni, QStringLiteral("Other"), QStringLiteral("SplitVertical"));
  if (!SplitOpen(splitter)) {
    // Qt names the direction in which the parts follow one another: a vertical dividing line, with
    // the parts side by side, is Qt::Horizontal.
    splitter->setOrientation(vertical ? Qt::Horizontal : Qt::Vertical);
    const int whole = vertical ? document->width() : document->height();
    // The first part takes the odd pixel: 801 is split into 401 and 400.
    splitter->setSizes({whole - whole / 2, whole / 2});
  } else {
    const int whole = vertical ? splitter->width() : splitter->height();
    splitter->setSizes({whole, 0});
  }
  splitter->update();
}

// Flips the direction and stores it even when no document is open, so DoWindowTile finds it later.
// Open documents are turned at once, and their split views are closed in doing so.
void TformMain::DoWindowTileMode() {
  const bool vertical = !ReadSettingBool(*SettingsIni, QStringLiteral("Other"), QStringLiteral("SplitVertical"));
  WriteSettingBool(*SettingsIni, QStringLiteral("Other"), QStringLiteral("SplitVertical"), vertical);
  menuWindowTileMode->setChecked(vertical);
  if (!ActiveDocument())
    return;
  for (QMdiSubWindow *window : mdiArea->subWindowList()) {
    QSplitter *splitter = SplitterOf(window->widget());
    if (!splitter)
      continue;
    const int whole = vertical ? window->widget()->width() : window->widget()->height();
    splitter->setOrientation(vertical ? Qt::Horizontal : Qt::Vertical);
    splitter->setSizes({whole, 0});
    // Where the split view opens next time.
    splitter->setProperty("RestoreSize", whole / 2);
  }
}

// Adjusts the File menu each time it is about to open, as the number of documents, the recent
// files and the state of the active document may have changed since.
void TformMain::menuFilePopup() {
  const bool several = DocumentCount() > 1;
  menuFileCloseOthers->setVisible(several);
  menuFileCloseAll->setVisible(several);
  menuFileLatest->menuAction()->setVisible(!tbxMRUList.Items.isEmpty());
  menuFileBrowserPreview->menuAction()->setVisible(DocumentCount() >= 1 && (FPreviewIE || FPreviewMOZ));
  // Reloading, opening under another name and saving with the linked files work on the
  // document's file: a document not saved yet has none to work on.
  if (FEditorCommandsEnabled && ActiveDocument()) {
    TformChild *child = ActiveChild(*this);
    // ActiveChild may give null, which hides the items just like an untitled document or one whose
    // file has been deleted.
    const bool onDisk = child && !child->Untitled() && QFileInfo(child->FileName()).isFile();
    for (QAction *item : {menuFileOpenRefresh, menuFileOpenAnotherName, menuFileSaveInclusiveFiles}) {
      item->setVisible(onDisk);
      item->setEnabled(onDisk);
    }
  }
}

// The tab strip's own events: a press decides between activation, closing
// and the start of a reorder drag, so it is handled here and not by QTabBar.
bool TMainPanelEvents::FilesEvent(QEvent *event) {
  // Returning true keeps the event from QTabBar, false lets it through. A press passes through
  // setCurrentIndex and FilebarChangeWindow first and FilesMouseDown second; the flag between
  // those two depends on this order.
  TformMain &m = *FMain;
  QTabBar *bar = m.tabControlFiles;
  switch (event->type()) {
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonDblClick: {
    auto *mouse = static_cast<QMouseEvent *>(event);
    const QPoint point = mouse->position().toPoint();
    const bool doubleClick = event->type() == QEvent::MouseButtonDblClick;
    const int index = bar->tabAt(point);
    // Ctrl+click and double click are left out, so that closing a tab does not bring its document
    // to the front through a tab change first.
    if (mouse->button() == Qt::LeftButton && !doubleClick && !(mouse->modifiers() & Qt::ControlModifier) &&
        index >= 0 && index != bar->currentIndex())
      bar->setCurrentIndex(index);  // FilebarChangeWindow runs first, as the press changed the tab
    m.FilesMouseDown(mouse->button(), mouse->modifiers(), doubleClick, point);
    return mouse->button() != Qt::RightButton;
  }
  case QEvent::MouseMove: {
    auto *mouse = static_cast<QMouseEvent *>(event);
    const QPoint point = mouse->position().toPoint();
    m.tabControlFilesMouseMove(point);
    // A few pixels of trembling during a click must not become a drag, so the distance from the
    // press has to reach the limit set by the system.
    if (!m.FFilesDragging || !(mouse->buttons() & Qt::LeftButton) ||
        (point - m.FFilesPressPoint).manhattanLength() < QApplication::startDragDistance())
      return false;
    // Cleared before exec, which returns only when the drag is over. The button release can go to
    // the drag instead of the tab strip, and a flag still set would let a later move start a
    // second drag.
    m.FFilesDragging = false;
    // The tab strip as source is what the DragEnter, DragMove and Drop cases compare with. The
    // drag object takes over the data given to it.
    auto *drag = new QDrag(bar);
    auto *data = new QMimeData;
    data->setData(QLatin1String(kFileTabMime), QByteArray::number(bar->currentIndex()));
    drag->setMimeData(data);
    drag->exec(Qt::MoveAction);
    return true;
  }
  case QEvent::MouseButtonRelease:
    m.FFilesDragging = false;
    return false;
  case QEvent::DragEnter:
  case QEvent::DragMove: {
    // The cast also holds for DragEnter, as QDragEnterEvent derives from QDragMoveEvent.
    auto *drag = static_cast<QDragMoveEvent *>(event);
    const bool ours = drag->source() == bar && drag->mimeData()->hasFormat(QLatin1String(kFileTabMime));
    // Entering is accepted even over the dragged tab itself, where FilesDragOver says no: a widget
    // that refuses the enter event gets no move events afterwards. The single moves then decide by
    // position.
    if (ours && (event->type() == QEvent::DragEnter || m.FilesDragOver(drag->position().toPoint())))
      drag->acceptProposedAction();
    else
      drag->ignore();
    return true;
  }
  case QEvent::Drop: {
    auto *drop = static_cast<QDropEvent *>(event);
    if (drop->source() != bar || !drop->mimeData()->hasFormat(QLatin1String(kFileTabMime)))
      return false;
    m.FilesDragDrop(drop->position().toPoint());
    drop->acceptProposedAction();
    return true;
  }
  default:
    return false;
  }
}

void SetupDocumentTabs(TformMain &m) {
  m.tabControlFiles->installEventFilter(m.FPanelEvents);
  m.tabControlFiles->setAcceptDrops(true);
  // Without tracking, moves arrive only while a button is held, and the tooltip would not follow
  // the pointer.
  m.tabControlFiles->setMouseTracking(true);
  m.tabControlFiles->setContextMenuPolicy(Qt::CustomContextMenu);
  m.barFiles->installEventFilter(m.FPanelEvents);
  QObject::connect(m.tabControlFiles, &QTabBar::currentChanged, &m, &TformMain::FilebarChangeWindow);
  // popupFilesPopup has to run before the menu is shown, since it sets the items' state and
  // activates the document they act on.
  QObject::connect(m.tabControlFiles, &QWidget::customContextMenuRequested, &m, [&m](const QPoint &point) {
    m.popupFilesPopup(m.tabControlFiles, point);
    m.popupFiles->popup(m.tabControlFiles->mapToGlobal(point));
  });
  QObject::connect(m.Explorer().listViewExplorerOpenedFiles, &QWidget::customContextMenuRequested, &m, [&m](const QPoint &point) {
    m.popupFilesPopup(m.Explorer().listViewExplorerOpenedFiles, point);
    // An item view reports the position relative to its viewport, so the viewport and not the list
    // itself converts it to screen coordinates.
    m.popupFiles->popup(m.Explorer().listViewExplorerOpenedFiles->viewport()->mapToGlobal(point));
  });
  QObject::connect(m.popupFilesReload, &QAction::triggered, &m, &TformMain::FilebarReload);
  QObject::connect(m.popupFilesSave, &QAction::triggered, &m, &TformMain::FilebarSave);
  QObject::connect(m.popupFilesSaveAs, &QAction::triggered, &m, &TformMain::FilebarSaveUnder);
  QObject::connect(m.popupFilesClose, &QAction::triggered, &m, &TformMain::FilebarClose);
  // The item is passed along because DoCloseOthers tells by it which document to keep; the File
  // menu's item below leads to the active one.
  QObject::connect(m.popupFilesCloseOthers, &QAction::triggered, &m, [&m] { m.DoCloseOthers(m.popupFilesCloseOthers); });
  QObject::connect(m.popupFilesNormal, &QAction::triggered, &m, &TformMain::FilebarNormal);
  QObject::connect(m.popupFilesMaximize, &QAction::triggered, &m, &TformMain::FilebarMax);
  QObject::connect(m.popupFilesMinimize, &QAction::triggered, &m, &TformMain::FilebarMin);
  QObject::connect(m.popupFilesProperties, &QAction::triggered, &m, &TformMain::FilebarProperties);
  QObject::connect(m.actionCloseFile, &QAction::triggered, &m, &TformMain::DoCloseFile);
  QObject::connect(m.actionCloseAll, &QAction::triggered, &m, &TformMain::DoCloseAll);
  QObject::connect(m.menuFileCloseOthers, &QAction::triggered, &m, [&m] { m.DoCloseOthers(m.menuFileCloseOthers); });
  QObject::connect(m.menuFile, &QMenu::aboutToShow, &m, &TformMain::menuFilePopup);
  QObject::connect(m.menuWindow, &QMenu::aboutToShow, &m, &TformMain::menuWindowPopup);
  QObject::connect(m.actionWindowCascade, &QAction::triggered, &m, &TformMain::DoCascade);
  QObject::connect(m.actionWindowTileA, &QAction::triggered, &m, &TformMain::DoTileA);
  QObject::connect(m.actionWindowTileB, &QAction::triggered, &m, &TformMain::DoTileB);
  QObject::connect(m.actionWindowMax, &QAction::triggered, &m, &TformMain::DoMaxAll);
  QObject::connect(m.actionWindowMin, &QAction::triggered, &m, &TformMain::DoMinAll);
  QObject::connect(m.actionWindowTile, &QAction::triggered, &m, &TformMain::DoWindowTile);
  QObject::connect(m.menuWindowTileMode, &QAction::triggered, &m, &TformMain::DoWindowTileMode);
}

// Activates the popup's document before the upload, as QuickFTPUpload is called without a file
// name. If the document has no window any more, nothing is uploaded.
void TformMain::FilesFTPUpload() {
  QMdiSubWindow *window = DocumentWindow(FPopupFileName);
  if (!window)
    return;
  ActivateDocumentWindow(window);
  if (QWidget *document = window->widget())
    document->setFocus();
  Ftp().QuickFTPUpload();
}
