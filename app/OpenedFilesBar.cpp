// The open documents three times over: the tab strip, the opened-files list and OpenedFileList; the Window menu.
#include "app/OpenedFilesBar.h"

#include "app/QuickMenuTray.h"
#include "app/uMain.h"
#include "codeassist/CodeBrowserController.h"
#include "codeassist/uOutlineView.h"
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

namespace {

// Opening, closing, renaming or moving a document changes the name list, the modified flags, the
// tabs, the rows and the icons at one shared index, so an index found in one is good for the
// others. Tab signals are blocked while these lists are briefly out of step. Mouse events on the
// tab strip go through FilesEvent to the press, drag and drop handlers. A press also stores the
// file under it in the main window's FPopupFileName, which the Filebar commands then work on.
// ConnectCommands ties the menus and signals to these methods.
const char kFileTabMime[] = "application/x-halvetra-filetab";

// Without a slash lastIndexOf gives -1, so mid starts at 0 and the whole name is returned:
// "/www/index.html" becomes "index.html", while "index.html" stays as it is.
QString FileNamePart(const QString &fileName) { return fileName.mid(fileName.lastIndexOf(QLatin1Char('/')) + 1); }

// The document icons by highlighter, in the order of FileIconIndex, then the user's own highlighting.
QList<QIcon> MakeFileIcons() {
  // The icons are packed in the order Indexes gives them. Callers address them by position in the
  // result, so the first eight positions must match the numbers 0 to 7 that FileIconIndex returns.
  const TImageList list(TImageListKind::FileIcons, kImageSizeSmall);
  QList<QIcon> icons;
  for (int index : list.Indexes())
    icons << list.Icon(index);
  return icons;
}

}  // namespace

TOpenedFilesBar::TOpenedFilesBar(TformMain &main) : QObject(&main), FMain(main) {}

int TOpenedFilesBar::FileIconIndex(const QString &highlighterName) {
  // The position in this table decides the icon: "srccss" stands at 1 and gives 2, and 0 is left
  // for an empty or unknown name. Entries must be lower case, because the name is lowered before
  // the comparison. A new entry also needs a higher loop limit and an icon at the matching
  // position.
  static const char *const kNames[] = {"srchtml", "srccss", "srcjavascript", "srcsmarty", "srcsql", "srcxml", "srcini"};
  const QString name = highlighterName.toLower();
  for (int i = 0; i < 7; ++i)
    if (name == QLatin1String(kNames[i]))
      return i + 1;
  return 0;
}

// Names are compared through SameFileName, not with ==. The result is the index into all the
// parallel lists, or -1 when the file is not open, which callers check before using it.
int TOpenedFilesBar::OpenedFileIndex(const QString &fileName) const {
  for (int i = 0; i < OpenedFileList.size(); ++i)
    if (SameFileName(OpenedFileList[i], fileName))
      return i;
  return -1;
}

bool TOpenedFilesBar::OpenedFileModified(int index) const {
  // An index outside the flag list, including the -1 of a failed search, counts as unmodified.
  return index >= 0 && index < FOpenedFileModified.size() && FOpenedFileModified[index];
}

namespace {

// The mark goes only into the texts of tabs and rows. OpenedFileList keeps the bare name, so look
// files up there and not by a displayed text.
QString Mark(bool modified) { return modified ? QStringLiteral(" *") : QString(); }

}  // namespace

void TOpenedFilesBar::AddToOpenedFiles(const QString &fileName) {
  {
    // Adding the first tab and selecting the new one both emit currentChanged. Unblocked, that
    // would run FilebarChangeWindow before the name is in OpenedFileList.
    const QSignalBlocker blocker(FMain.tabControlFiles);
    const int tab = FMain.tabControlFiles->addTab(FileNamePart(fileName));
    FMain.tabControlFiles->setCurrentIndex(tab);
  }
  // Passing the tree as parent appends the row at the end, the same position the tab, the name and
  // the flag get.
  auto *row = new QTreeWidgetItem(FMain.Explorer().listViewExplorerOpenedFiles, QStringList{fileName});
  FMain.Explorer().listViewExplorerOpenedFiles->setCurrentItem(row);
  FMain.Explorer().listViewExplorerOpenedFiles->scrollToItem(row);
  OpenedFileList << fileName;
  FOpenedFileModified << false;
  // Comes after all the lists have grown, because it walks OpenedFileList and fills the row and
  // tab at each index.
  DoPublishOpenedFilesIcons();
  FMain.barFiles->show();
  // The switching keys must reach us before the document area's own filter.
  if (FMain.FApplicationEvents) {
    // Qt calls the filter installed last first, so taking this one out and putting it back moves
    // it ahead of filters added since.
    qApp->removeEventFilter(FMain.FApplicationEvents);
    qApp->installEventFilter(FMain.FApplicationEvents);
  }
}

void TOpenedFilesBar::RemoveFromOpenedFiles(const QString &fileName) {
  // The index is looked up once, before anything shrinks, and serves every removal below. An
  // unknown file skips the removals, but the clean-up after them still runs.
  const int index = OpenedFileIndex(fileName);
  if (index >= 0) {
    OpenedFileList.removeAt(index);
    if (index < FOpenedFileModified.size())
      FOpenedFileModified.removeAt(index);
    // takeTopLevelItem hands the row over to the caller, so it has to be deleted here. A missing
    // row gives null, which delete accepts.
    delete FMain.Explorer().listViewExplorerOpenedFiles->takeTopLevelItem(index);
    // Removing the current tab makes QTabBar select a neighbour and emit currentChanged, which
    // would bring another document to the front in the middle of a removal.
    const QSignalBlocker blocker(FMain.tabControlFiles);
    FMain.tabControlFiles->removeTab(index);
    if (index < imageListOpenedFiles.size())
      imageListOpenedFiles.removeAt(index);
  }
  if (FMain.tabControlFiles->count() == 0)
    FMain.barFiles->hide();
  if (FMain.Search().FSearchDeleteResults)
    FMain.Search().RemoveSearchResultsOf(fileName);
  // The check lists and the code browser are emptied whichever file was closed, not only when it
  // was the one they showed.
  FMain.Checks().ClearCheckLists();
  FMain.CodeBrowser().treeViewCodeBrowser->clear();
  // With the last document gone the editing buttons go off and the quick menu returns.
  // DoPublishOpenedFilesIcons is the counterpart that hides it once a document is open.
  if (OpenedFileList.isEmpty()) {
    FMain.ActivateButtons(false, false);
    FMain.FLastActivatedFile.clear();
    FMain.QuickMenu().ShowQuickMenu();
  }
}

void TOpenedFilesBar::RenameOpenedFile(const QString &oldName, const QString &newName) {
  const int index = OpenedFileIndex(oldName);
  if (index < 0)
    return;
  // The list gets the new name first, because the icon refresh at the end finds each window
  // through it. The index and the modified flag stay the same, so the mark is carried over to the
  // new texts.
  OpenedFileList[index] = newName;
  FMain.tabControlFiles->setTabText(index, FileNamePart(newName) + Mark(OpenedFileModified(index)));
  FMain.Explorer().listViewExplorerOpenedFiles->topLevelItem(index)->setText(0, newName + Mark(OpenedFileModified(index)));
  DoPublishOpenedFilesIcons();
}

void TOpenedFilesBar::SetOpenedFileModified(const QString &fileName, bool modified) {
  const int index = OpenedFileIndex(fileName);
  if (index < 0)
    return;
  // Fills the flags up to the length of the name list, so that the index found above can be
  // written.
  while (FOpenedFileModified.size() < OpenedFileList.size())
    FOpenedFileModified << false;
  FOpenedFileModified[index] = modified;
  FMain.tabControlFiles->setTabText(index, FileNamePart(OpenedFileList[index]) + Mark(modified));
  if (QTreeWidgetItem *row = FMain.Explorer().listViewExplorerOpenedFiles->topLevelItem(index))
    row->setText(0, OpenedFileList[index] + Mark(modified));
}

void TOpenedFilesBar::DoPublishOpenedFilesIcons() {
  // The document icons are built on first use and kept. The list of icons per open document is
  // rebuilt from nothing on each call, so calling this again is harmless.
  if (imageListFileIcons.isEmpty())
    imageListFileIcons = MakeFileIcons();
  imageListOpenedFiles.clear();
  // The quick menu offers first steps only while no document is open.
  if (FMain.QuickMenu().formQuickMenu && !OpenedFileList.isEmpty())
    FMain.QuickMenu().formQuickMenu->hide();
  for (int i = 0; i < OpenedFileList.size(); ++i) {
    // A name without a window, or a window whose widget is not a TMainDocument, gets icon 0.
    // Skipping it instead would shift imageListOpenedFiles against the other lists.
    QMdiSubWindow *window = FMain.DocumentWindow(OpenedFileList[i]);
    auto *document = window ? dynamic_cast<TMainDocument *>(window->widget()) : nullptr;
    const int icon = FileIconIndex(document ? document->HighlighterName() : QString());
    imageListOpenedFiles << imageListFileIcons[icon];
    if (QTreeWidgetItem *row = FMain.Explorer().listViewExplorerOpenedFiles->topLevelItem(i)) {
      row->setIcon(0, imageListFileIcons[icon]);
      // The icon number is stored beside the icon, here in the row and below in the tab, so it can
      // be read back without comparing icons.
      row->setData(0, Qt::UserRole, icon);
    }
    if (i < FMain.tabControlFiles->count()) {
      FMain.tabControlFiles->setTabIcon(i, imageListFileIcons[icon]);
      FMain.tabControlFiles->setTabData(i, icon);
    }
    if (window)
      window->setWindowIcon(imageListFileIcons[icon]);
  }
}

void TOpenedFilesBar::FilebarChangeWindow(int index) {
  // QTabBar reports -1 when no tab is left, and without an active document there is nothing to
  // switch from; both end here.
  if (!FMain.Host().ActiveDocument() || index < 0 || index >= OpenedFileList.size())
    return;
  if (QMdiSubWindow *window = FMain.DocumentWindow(OpenedFileList[index])) {
    FMain.ActivateDocumentWindow(window);
    // FilesEvent changes the tab and then calls FilesMouseDown for the same press. The flag makes
    // that call stop early, so the press that switches tabs neither closes a document nor starts a
    // drag.
    FIgnoreNextTabMouseDown = true;
  }
}

void TOpenedFilesBar::FilesMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, bool doubleClick,
                               const QPoint &point) {
  FFilesDragging = false;
  const int index = FMain.tabControlFiles->tabAt(point);
  // Set before any button is looked at, because FilebarClose finds its document through this name.
  // A right press stores it too, which is how the popup menu knows its file. A press beside the
  // tabs leaves the earlier name.
  if (index >= 0 && index < OpenedFileList.size())
    FMain.FPopupFileName = OpenedFileList[index];
  if (button == Qt::LeftButton) {
    // Used up by one press. In a double click on a background tab the first press switches and
    // clears the flag, so the second one reaches the closing branch below.
    if (FIgnoreNextTabMouseDown) {
      FIgnoreNextTabMouseDown = false;
      return;
    }
    if ((modifiers & Qt::ControlModifier) || doubleClick) {
      if (index >= 0)
        FilebarClose();
      return;
    }
    // Only arms the drag. FilesEvent starts it once the mouse has moved the platform's drag
    // distance away from this point.
    FFilesDragging = true;
    FFilesPressPoint = point;
  } else if (button == Qt::MiddleButton && index >= 0) {
    FilebarClose();
  }
}

bool TOpenedFilesBar::FilesDragOver(const QPoint &point) const {
  const int index = FMain.tabControlFiles->tabAt(point);
  return index >= 0 && index != FMain.tabControlFiles->currentIndex();
}

void TOpenedFilesBar::FilesDragDrop(const QPoint &point) {
  const int target = FMain.tabControlFiles->tabAt(point);
  // The dragged tab is taken to be the current one, so nothing may change the current tab between
  // the start of the drag and the drop.
  const int source = FMain.tabControlFiles->currentIndex();
  if (target < 0 || source < 0 || target == source)
    return;
  MoveOpenedFile(source, target);
}

// The target is the position after the move. With A B C D, moving 0 to 2 gives B C A D: the name
// list moves in one step, and the tab and row are taken out at 0 and put back at 2, which gives
// the same order.
void TOpenedFilesBar::MoveOpenedFile(int from, int to) {
  if (from < 0 || to < 0 || from >= OpenedFileList.size() || to >= OpenedFileList.size() || from == to)
    return;
  while (FOpenedFileModified.size() < OpenedFileList.size())
    FOpenedFileModified << false;
  // Removing, inserting and selecting would each emit currentChanged and activate documents while
  // the tabs and the names disagree.
  const QSignalBlocker blocker(FMain.tabControlFiles);
  FMain.Explorer().listViewExplorerOpenedFiles->setUpdatesEnabled(false);
  FMain.tabControlFiles->setUpdatesEnabled(false);
  OpenedFileList.move(from, to);
  FOpenedFileModified.move(from, to);
  // Read at the target index, since the name and its flag have already moved there.
  const QString fileName = OpenedFileList[to];
  const bool modified = FOpenedFileModified[to];
  delete FMain.Explorer().listViewExplorerOpenedFiles->takeTopLevelItem(from);
  FMain.tabControlFiles->removeTab(from);
  // Made without a parent, because a parent would append it at the end. insertTopLevelItem then
  // places it and the tree owns it.
  auto *row = new QTreeWidgetItem(QStringList{fileName + Mark(modified)});
  FMain.Explorer().listViewExplorerOpenedFiles->insertTopLevelItem(to, row);
  FMain.tabControlFiles->insertTab(to, FileNamePart(fileName) + Mark(modified));
  // The moved document stays the active one.
  FMain.tabControlFiles->setCurrentIndex(to);
  FMain.Explorer().listViewExplorerOpenedFiles->setCurrentItem(row);
  FMain.tabControlFiles->setUpdatesEnabled(true);
  FMain.Explorer().listViewExplorerOpenedFiles->setUpdatesEnabled(true);
  // The tab and row were made anew and carry no icon or icon number yet, and imageListOpenedFiles
  // still has the old order.
  DoPublishOpenedFilesIcons();
}

void TOpenedFilesBar::tabControlFilesMouseMove(const QPoint &point) {
  const int index = FMain.tabControlFiles->tabAt(point);
  // The tab shows only the last part of the name, so the tooltip gives the full one. It is emptied
  // when the mouse is beside the tabs.
  FMain.tabControlFiles->setToolTip(index >= 0 && index < OpenedFileList.size() ? OpenedFileList[index] : QString());
}

void TOpenedFilesBar::barFilesMouseDown(Qt::MouseButton button, bool doubleClick) {
  if ((button == Qt::LeftButton && doubleClick) || button == Qt::MiddleButton) {
    FMain.NewUntitledChild();
  }
}

void TOpenedFilesBar::popupFilesPopup(QWidget *source, const QPoint &point) {
  // Only the list needs a lookup here: for the tab strip, FilesMouseDown stored the name on the
  // press. The row number serves as index into OpenedFileList because the two run parallel.
  if (source == FMain.Explorer().listViewExplorerOpenedFiles) {
    QTreeWidgetItem *current = FMain.Explorer().listViewExplorerOpenedFiles->currentItem();
    const int index = current ? FMain.Explorer().listViewExplorerOpenedFiles->indexOfTopLevelItem(current) : -1;
    if (FMain.Explorer().listViewExplorerOpenedFiles->itemAt(point) && current && current->isSelected() && index >= 0 &&
        index < OpenedFileList.size())
      FMain.FPopupFileName = OpenedFileList[index];
  }
  QMdiSubWindow *window = FMain.DocumentWindow(FMain.FPopupFileName);
  if (!window)
    return;
  FMain.mdiArea->setActiveSubWindow(window);
  auto *document = dynamic_cast<TMainDocument *>(window->widget());
  FMain.popupFilesName->setText(FileNamePart(FMain.FPopupFileName));
  FMain.popupFilesSave->setEnabled(document && document->EditorModified());
  const bool exists = QFileInfo::exists(FMain.FPopupFileName);
  FMain.popupFilesProperties->setVisible(exists);
  FMain.popupFilesReload->setVisible(exists);
  // The upload entry appears only while a connection is open and no transfer is running.
  const bool ftp = !FMain.Ftp().FFtpTransferBusy && FMain.Ftp().IsFtpConnected();
  FMain.popupFilesFTP->setVisible(ftp);
  FMain.popupFilesFTP->setEnabled(ftp);
  const bool several = FMain.DocumentCount() > 1;
  FMain.popupFilesCloseOthers->setVisible(several);
  FMain.popupFilesCloseAll->setVisible(several);
}

namespace {

template <typename Action>
void ForPopupWindows(TformMain &main, Action action) {
  // subWindowList returns a copy, so an action may close its window without disturbing the loop.
  // Each matching window is made active before the action runs on it.
  for (QMdiSubWindow *window : main.mdiArea->subWindowList()) {
    auto *document = dynamic_cast<TMainDocument *>(window->widget());
    if (!document || !SameFileName(document->DocumentFileName(), main.FPopupFileName))
      continue;
    main.mdiArea->setActiveSubWindow(window);
    action(window);
  }
}

}  // namespace

void TOpenedFilesBar::FilebarClose() {
  // Closing another document than the active one leaves the active one active.
  QPointer<QMdiSubWindow> active = FMain.mdiArea->activeSubWindow();
  QMdiSubWindow *closed = nullptr;
  ForPopupWindows(FMain, [&closed](QMdiSubWindow *window) {
    // close returns false when the window refuses, for instance because the user cancelled. The
    // refusing document was activated by the loop and then stays in front.
    if (window->close())
      closed = window;
  });
  // The QPointer turns null if the active window was itself destroyed by the close. The list is
  // checked as well, so only a window still in the area is brought back.
  if (active && closed && active != closed && FMain.mdiArea->subWindowList().contains(active.data()))
    FMain.ActivateDocumentWindow(active);
}

void TOpenedFilesBar::FilebarMax() {
  ForPopupWindows(FMain, [](QMdiSubWindow *window) { window->showMaximized(); });
}

void TOpenedFilesBar::FilebarMin() {
  ForPopupWindows(FMain, [](QMdiSubWindow *window) { window->showMinimized(); });
}

void TOpenedFilesBar::FilebarNormal() {
  ForPopupWindows(FMain, [](QMdiSubWindow *window) { window->showNormal(); });
}

void TOpenedFilesBar::FilebarSave() {
  ForPopupWindows(FMain, [this](QMdiSubWindow *window) {
    FMain.ActivateDocumentWindow(window);
    // A widget that is not a TformChild is brought to the front but not saved.
    if (auto *child = qobject_cast<TformChild *>(window->widget())) {
      CurrentChild = child;
      FMain.SaveCurrentDocument();
    }
  });
}

void TOpenedFilesBar::FilebarSaveUnder() {
  ForPopupWindows(FMain, [this](QMdiSubWindow *window) {
    FMain.ActivateDocumentWindow(window);
    // The action is triggered without a file name, so the window has to be activated first.
    // Reloading works the same way.
    FMain.actionSaveFileUnder->trigger();
  });
}

void TOpenedFilesBar::FilebarReload() {
  ForPopupWindows(FMain, [this](QMdiSubWindow *window) {
    FMain.ActivateDocumentWindow(window);
    FMain.actionRefresh->trigger();
  });
}

void TOpenedFilesBar::FilebarProperties() {
  // Size and date come from the file on disk, so a document without a file there shows nothing.
  const QFileInfo info(FMain.FPopupFileName);
  if (!FMain.Host().ActiveDocument() || !info.exists())
    return;
  const QLocale locale;
  // The translated texts carry %s where the value goes, and replace fills it in. Numbers and dates
  // follow the user's locale: 12345 bytes reads "12.345" in a German one.
  ShowMessageBox(&FMain,
                 info.absoluteFilePath() + QStringLiteral("\r\n\r\n") +
                     FMain.GetString(QStringLiteral("PropertiesSize"), QStringLiteral("Größe: %s Bytes"))
                         .replace(QStringLiteral("%s"), locale.toString(info.size())) +
                     QStringLiteral("\r\n") +
                     FMain.GetString(QStringLiteral("PropertiesModified"), QStringLiteral("Geändert am: %s"))
                         .replace(QStringLiteral("%s"), locale.toString(info.lastModified(), QLocale::ShortFormat)),
                 FMain.GetString(QStringLiteral("PropertiesTitle"), QStringLiteral("Eigenschaften")),
                 MB_OK | MB_ICONINFORMATION);
}

void TOpenedFilesBar::DoCloseFile() {
  // activeSubWindow is null while a window outside the document area is active. currentSubWindow
  // still names the document then.
  if (QMdiSubWindow *window = FMain.mdiArea->activeSubWindow() ? FMain.mdiArea->activeSubWindow() : FMain.mdiArea->currentSubWindow())
    window->close();
}

void TOpenedFilesBar::DoCloseAll() {
  if (!FMain.Host().ActiveDocument())
    return;
  FMain.Host().SetPanelUpdateLock(true);
  // Runs from the end, so an entry that disappears when its window closes does not shift those
  // still to come. The range check inside covers a close that shortens the list by more than one.
  // A document that refuses to close is passed over.
  for (int i = int(OpenedFileList.size()) - 1; i >= 0; --i) {
    if (i >= OpenedFileList.size())
      break;
    if (QMdiSubWindow *window = FMain.DocumentWindow(OpenedFileList[i])) {
      FMain.ActivateDocumentWindow(window);
      window->close();
    }
  }
  // Cleared without the refresh: nothing is left to refresh for.
  FMain.FPanelUpdateLock = false;
}

void TOpenedFilesBar::DoCloseOthers(QObject *sender) {
  TMainDocument *active = FMain.Host().ActiveDocument();
  if (!active)
    return;
  // From the tab popup the document that was clicked is kept, from any other caller the active
  // one.
  const QString kept = sender == FMain.popupFilesCloseOthers ? FMain.FPopupFileName : active->DocumentFileName();
  for (int i = int(OpenedFileList.size()) - 1; i >= 0; --i) {
    if (i >= OpenedFileList.size())
      break;
    if (OpenedFileList[i] == kept)
      continue;
    if (QMdiSubWindow *window = FMain.DocumentWindow(OpenedFileList[i])) {
      FMain.ActivateDocumentWindow(window);
      window->close();
    }
  }
}

void TOpenedFilesBar::DoCascade() { FMain.mdiArea->cascadeSubWindows(); }

namespace {

// Tiles the document windows in one column (horizontal: one above the other)
// or one row (vertical: side by side).
void TileWindows(QMdiArea *area, bool vertical) {
  QList<QMdiSubWindow *> windows;
  for (QMdiSubWindow *window : area->subWindowList())
    if (!window->isHidden() && !window->isMinimized())
      windows << window;
  if (windows.isEmpty())
    return;
  const QRect space = area->viewport()->rect();
  const int n = int(windows.size());
  for (int i = 0; i < n; ++i) {
    QMdiSubWindow *window = windows[i];
    if (window->isMaximized())
      window->showNormal();
    if (vertical) {
      // Both borders are computed from the whole width, so rounding leaves no gap. For 1000 pixels
      // and three windows the borders are 0, 333, 666 and 1000, giving widths of 333, 333 and 334.
      const int left = space.width() * i / n, right = space.width() * (i + 1) / n;
      window->setGeometry(left, 0, right - left, space.height());
    } else {
      const int top = space.height() * i / n, bottom = space.height() * (i + 1) / n;
      window->setGeometry(0, top, space.width(), bottom - top);
    }
  }
}

QSplitter *SplitterOf(QWidget *document) {
  // Found by object name, so renaming the splitter in the document form would make the split
  // commands do nothing. The extra panel below is found the same way.
  return document ? document->findChild<QSplitter *>(QStringLiteral("splitterExtra")) : nullptr;
}

QWidget *ExtraPanelOf(QWidget *document) {
  return document ? document->findChild<QWidget *>(QStringLiteral("panelSrcEditExtra")) : nullptr;
}

bool SplitOpen(QSplitter *splitter) {
  const QList<int> sizes = splitter->sizes();
  // The split counts as open when the second pane is larger than one pixel. A closed one has size
  // 0, as DoWindowTile sets it.
  return sizes.size() >= 2 && sizes[1] > 1;
}

}  // namespace

void TOpenedFilesBar::DoTileA() { TileWindows(FMain.mdiArea, false); }
void TOpenedFilesBar::DoTileB() { TileWindows(FMain.mdiArea, true); }

void TOpenedFilesBar::DoMaxAll() {
  for (QMdiSubWindow *window : FMain.mdiArea->subWindowList())
    window->showMaximized();
}

void TOpenedFilesBar::DoMinAll() {
  // Minimising the active window activates the next one, which the area would maximise
  // again when the windows were maximised: not while all of them go down.
  const bool keep = FMain.mdiArea->testOption(QMdiArea::DontMaximizeSubWindowOnActivation);
  FMain.mdiArea->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, true);
  for (QMdiSubWindow *window : FMain.mdiArea->subWindowList())
    window->showMinimized();
  FMain.mdiArea->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, keep);
}

void TOpenedFilesBar::menuWindowPopup() {
  QMdiSubWindow *active = FMain.mdiArea->activeSubWindow() ? FMain.mdiArea->activeSubWindow() : FMain.mdiArea->currentSubWindow();
  if (FMain.Host().ActiveDocument() && active) {
    QSplitter *splitter = SplitterOf(active->widget());
    FMain.menuWindowTile->setCheckable(true);
    FMain.menuWindowTile->setChecked(splitter && SplitOpen(splitter));
  }
  // The list of document windows follows the last separator.
  const QList<QAction *> items = FMain.menuWindow->actions();
  // If the separator is not in the menu, indexOf gives -1 and first becomes 0, and the loop then
  // deletes nothing. Deleting an action also takes it out of the menu, while items is a copy and
  // keeps its length.
  const int first = int(items.indexOf(FMain.menuWindowsMDI)) + 1;
  for (int i = first; first > 0 && i < items.size(); ++i)
    delete items[i];
  FMain.menuWindowsMDI->setVisible(!OpenedFileList.isEmpty());
  for (int i = 0; i < OpenedFileList.size(); ++i) {
    QMdiSubWindow *window = FMain.DocumentWindow(OpenedFileList[i]);
    if (!window)
      continue;
    // The number is filled in before the name, so a percent sign in a file name is not taken for a
    // placeholder. The ampersand makes the first digit the access key.
    QAction *item = FMain.menuWindow->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(OpenedFileList[i]));
    item->setCheckable(true);
    item->setChecked(window == active);
    const QString fileName = OpenedFileList[i];
    // The entry keeps the name and looks up the window when chosen, so it depends neither on the
    // index nor on a window pointer staying valid.
    connect(item, &QAction::triggered, this, [this, fileName] { FMain.ActivateDocumentWindow(FMain.DocumentWindow(fileName)); });
  }
}

void TOpenedFilesBar::DoWindowTile() {
  QMdiSubWindow *active = FMain.mdiArea->activeSubWindow() ? FMain.mdiArea->activeSubWindow() : FMain.mdiArea->currentSubWindow();
  if (!FMain.Host().ActiveDocument() || !active)
    return;
  QWidget *document = active->widget();
  QSplitter *splitter = SplitterOf(document);
  if (!splitter || !ExtraPanelOf(document))
    return;
  const bool vertical = ReadSettingBool(*SettingsIni, QStringLiteral("Other"), QStringLiteral("SplitVertical"));
  if (!SplitOpen(splitter)) {
    // Qt names the orientation after the way the panes are laid out, so a vertical dividing line
    // needs Qt::Horizontal. It is set only on opening; closing leaves it alone.
    splitter->setOrientation(vertical ? Qt::Horizontal : Qt::Vertical);
    const int whole = vertical ? document->width() : document->height();
    // The second pane gets the rounded-down half: 801 pixels become 401 and 400, which add up to
    // the whole.
    splitter->setSizes({whole - whole / 2, whole / 2});
  } else {
    const int whole = vertical ? splitter->width() : splitter->height();
    splitter->setSizes({whole, 0});
  }
  splitter->update();
}

void TOpenedFilesBar::DoWindowTileMode() {
  const bool vertical = !ReadSettingBool(*SettingsIni, QStringLiteral("Other"), QStringLiteral("SplitVertical"));
  // Stored before the check for an active document, so the choice also counts when nothing is
  // open.
  WriteSettingBool(*SettingsIni, QStringLiteral("Other"), QStringLiteral("SplitVertical"), vertical);
  FMain.menuWindowTileMode->setChecked(vertical);
  if (!FMain.Host().ActiveDocument())
    return;
  for (QMdiSubWindow *window : FMain.mdiArea->subWindowList()) {
    QSplitter *splitter = SplitterOf(window->widget());
    if (!splitter)
      continue;
    const int whole = vertical ? window->widget()->width() : window->widget()->height();
    splitter->setOrientation(vertical ? Qt::Horizontal : Qt::Vertical);
    // Turning the direction closes the split in every document. DoWindowTile opens it again in the
    // new direction.
    splitter->setSizes({whole, 0});
    // Where the split view opens next time.
    splitter->setProperty("RestoreSize", whole / 2);
  }
}

void TOpenedFilesBar::menuFilePopup() {
  const bool several = FMain.DocumentCount() > 1;
  FMain.menuFileCloseOthers->setVisible(several);
  FMain.menuFileCloseAll->setVisible(several);
  FMain.menuFileLatest->menuAction()->setVisible(!FMain.tbxMRUList.Items.isEmpty());
  FMain.menuFileBrowserPreview->menuAction()->setVisible(FMain.DocumentCount() >= 1 && (FMain.FPreview.IE || FMain.FPreview.MOZ));
  // Reloading, opening under another name and saving with the linked files work on the
  // document's file: a document not saved yet has none to work on.
  if (FMain.FEditorCommandsEnabled && FMain.Host().ActiveDocument()) {
    TformChild *child = ActiveChild(FMain);
    // An untitled document, a file deleted meanwhile and a folder of that name all count as not on
    // disk, which hides and disables the three entries.
    const bool onDisk = child && !child->Untitled() && QFileInfo(child->FileName()).isFile();
    for (QAction *item : {FMain.menuFileOpenRefresh, FMain.menuFileOpenAnotherName, FMain.menuFileSaveInclusiveFiles}) {
      item->setVisible(onDisk);
      item->setEnabled(onDisk);
    }
  }
}

// The tab strip's own events: a press decides between activation, closing
// and the start of a reorder drag, so it is handled here and not by QTabBar.
bool TMainPanelEvents::FilesEvent(QEvent *event) {
  TformMain &m = *FMain;
  QTabBar *bar = m.tabControlFiles;
  switch (event->type()) {
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonDblClick: {
    auto *mouse = static_cast<QMouseEvent *>(event);
    const QPoint point = mouse->position().toPoint();
    const bool doubleClick = event->type() == QEvent::MouseButtonDblClick;
    const int index = bar->tabAt(point);
    // A press with Ctrl does not switch tabs, so closing a background document that way leaves the
    // active one in place.
    if (mouse->button() == Qt::LeftButton && !doubleClick && !(mouse->modifiers() & Qt::ControlModifier) &&
        index >= 0 && index != bar->currentIndex())
      bar->setCurrentIndex(index);  // FilebarChangeWindow runs first, as the press changed the tab
    m.OpenedFiles().FilesMouseDown(mouse->button(), mouse->modifiers(), doubleClick, point);
    // True keeps the event from QTabBar, which would otherwise act on the press as well. Only a
    // right press goes on to it.
    return mouse->button() != Qt::RightButton;
  }
  case QEvent::MouseMove: {
    auto *mouse = static_cast<QMouseEvent *>(event);
    const QPoint point = mouse->position().toPoint();
    m.OpenedFiles().tabControlFilesMouseMove(point);
    // False lets plain hovering and short movements reach the tab bar as usual.
    if (!m.OpenedFiles().FFilesDragging || !(mouse->buttons() & Qt::LeftButton) ||
        (point - m.OpenedFiles().FFilesPressPoint).manhattanLength() < QApplication::startDragDistance())
      return false;
    // Cleared before exec, which returns only when the drag has ended, so later mouse moves do not
    // start a second one.
    m.OpenedFiles().FFilesDragging = false;
    auto *drag = new QDrag(bar);
    auto *data = new QMimeData;
    data->setData(QLatin1String(kFileTabMime), QByteArray::number(bar->currentIndex()));
    drag->setMimeData(data);
    drag->exec(Qt::MoveAction);
    return true;
  }
  case QEvent::MouseButtonRelease:
    m.OpenedFiles().FFilesDragging = false;
    return false;
  case QEvent::DragEnter:
  case QEvent::DragMove: {
    auto *drag = static_cast<QDragMoveEvent *>(event);
    // source is null for a drag from another program, so only tabs dragged from this strip are
    // taken.
    const bool ours = drag->source() == bar && drag->mimeData()->hasFormat(QLatin1String(kFileTabMime));
    // Entering is accepted even over the dragged tab itself, because Qt sends no further moves or
    // drop to a widget that refused the enter. The moves after it decide tab by tab.
    if (ours && (event->type() == QEvent::DragEnter || m.OpenedFiles().FilesDragOver(drag->position().toPoint())))
      drag->acceptProposedAction();
    else
      drag->ignore();
    return true;
  }
  case QEvent::Drop: {
    auto *drop = static_cast<QDropEvent *>(event);
    if (drop->source() != bar || !drop->mimeData()->hasFormat(QLatin1String(kFileTabMime)))
      return false;
    m.OpenedFiles().FilesDragDrop(drop->position().toPoint());
    drop->acceptProposedAction();
    return true;
  }
  default:
    return false;
  }
}

// To be called once, after the main window's widgets, menus and FPanelEvents exist. A second call
// would connect each command twice.
void TOpenedFilesBar::ConnectCommands() {
  TformMain &m = FMain;
  m.tabControlFiles->installEventFilter(m.FPanelEvents);
  m.tabControlFiles->setAcceptDrops(true);
  // Without tracking Qt sends moves only while a button is held, and the tooltip would not follow
  // the mouse.
  m.tabControlFiles->setMouseTracking(true);
  m.tabControlFiles->setContextMenuPolicy(Qt::CustomContextMenu);
  m.barFiles->installEventFilter(m.FPanelEvents);
  connect(m.tabControlFiles, &QTabBar::currentChanged, this, &TOpenedFilesBar::FilebarChangeWindow);
  connect(m.tabControlFiles, &QWidget::customContextMenuRequested, this, [this, &m](const QPoint &point) {
    // The popup's entries are set for the chosen file before the menu opens.
    popupFilesPopup(m.tabControlFiles, point);
    m.popupFiles->popup(m.tabControlFiles->mapToGlobal(point));
  });
  connect(m.Explorer().listViewExplorerOpenedFiles, &QWidget::customContextMenuRequested, this, [this, &m](const QPoint &point) {
    popupFilesPopup(m.Explorer().listViewExplorerOpenedFiles, point);
    // A scrolling view reports the point relative to its viewport, so that is what maps it to the
    // screen.
    m.popupFiles->popup(m.Explorer().listViewExplorerOpenedFiles->viewport()->mapToGlobal(point));
  });
  connect(m.popupFilesReload, &QAction::triggered, this, &TOpenedFilesBar::FilebarReload);
  connect(m.popupFilesSave, &QAction::triggered, this, &TOpenedFilesBar::FilebarSave);
  connect(m.popupFilesSaveAs, &QAction::triggered, this, &TOpenedFilesBar::FilebarSaveUnder);
  connect(m.popupFilesClose, &QAction::triggered, this, &TOpenedFilesBar::FilebarClose);
  // The action is passed along so that DoCloseOthers can tell the tab popup from the File menu.
  connect(m.popupFilesCloseOthers, &QAction::triggered, this, [this, &m] { DoCloseOthers(m.popupFilesCloseOthers); });
  connect(m.popupFilesNormal, &QAction::triggered, this, &TOpenedFilesBar::FilebarNormal);
  connect(m.popupFilesMaximize, &QAction::triggered, this, &TOpenedFilesBar::FilebarMax);
  connect(m.popupFilesMinimize, &QAction::triggered, this, &TOpenedFilesBar::FilebarMin);
  connect(m.popupFilesProperties, &QAction::triggered, this, &TOpenedFilesBar::FilebarProperties);
  connect(m.actionCloseFile, &QAction::triggered, this, &TOpenedFilesBar::DoCloseFile);
  connect(m.actionCloseAll, &QAction::triggered, this, &TOpenedFilesBar::DoCloseAll);
  connect(m.menuFileCloseOthers, &QAction::triggered, this, [this, &m] { DoCloseOthers(m.menuFileCloseOthers); });
  connect(m.menuFile, &QMenu::aboutToShow, this, &TOpenedFilesBar::menuFilePopup);
  connect(m.menuWindow, &QMenu::aboutToShow, this, &TOpenedFilesBar::menuWindowPopup);
  connect(m.actionWindowCascade, &QAction::triggered, this, &TOpenedFilesBar::DoCascade);
  connect(m.actionWindowTileA, &QAction::triggered, this, &TOpenedFilesBar::DoTileA);
  connect(m.actionWindowTileB, &QAction::triggered, this, &TOpenedFilesBar::DoTileB);
  connect(m.actionWindowMax, &QAction::triggered, this, &TOpenedFilesBar::DoMaxAll);
  connect(m.actionWindowMin, &QAction::triggered, this, &TOpenedFilesBar::DoMinAll);
  connect(m.actionWindowTile, &QAction::triggered, this, &TOpenedFilesBar::DoWindowTile);
  connect(m.menuWindowTileMode, &QAction::triggered, this, &TOpenedFilesBar::DoWindowTileMode);
}

void TOpenedFilesBar::FilesFTPUpload() {
  QMdiSubWindow *window = FMain.DocumentWindow(FMain.FPopupFileName);
  if (!window)
    return;
  // QuickFTPUpload gets no file name, so the popup's document is activated and given the focus
  // before the call.
  FMain.ActivateDocumentWindow(window);
  if (QWidget *document = window->widget())
    document->setFocus();
  FMain.Ftp().QuickFTPUpload();
}
