// The bookmark commands on the active document: set, go to, delete all, and their menus.
#include "documents/BookmarksController.h"

#include "documents/DocumentHost.h"
#include "documents/uChild.h"

#include <QAction>
#include <QMenu>

// Sets, visits and clears ten numbered bookmarks in the active document, from commands and from
// two submenus built here. The commands fetch the active child anew and write to both its views,
// while srcEdit alone is asked which bookmarks exist. The submenus keep no truth of their own:
// barOptionsBookmarksPopup reads the marks from the document just before either opens.
TBookmarksController::TBookmarksController(TDocumentHost &host, const TCommands &commands, QWidget *menuParent)
    : QObject(menuParent), FHost(host) {
  auto *setMenu = new QMenu(menuParent);
  auto *gotoMenu = new QMenu(menuParent);
  // These pointers are used at once, so the caller fills TCommands before constructing.
  commands.BarSet->setMenu(setMenu);
  commands.BarGoto->setMenu(gotoMenu);
  // Bookmark 0 is the tenth in the menus.
  for (int i = 1; i <= 10; ++i) {
    // For i = 10, n is 0: the caption reads "10. Lesezeichen", while the object name ends in 0 and
    // the array slot is 0.
    const int n = i % 10;
    const QString caption = QString::number(i) + QStringLiteral(". Lesezeichen");
    QAction *setItem = setMenu->addAction(caption);
    setItem->setObjectName(QStringLiteral("barOptionsBookmarksSet_") + QString::number(n));
    QAction *gotoItem = gotoMenu->addAction(caption);
    gotoItem->setObjectName(QStringLiteral("barOptionsBookmarksGoto_") + QString::number(n));
    // A click toggles the check mark by itself; the popup handler corrects it before the menu
    // shows again.
    for (QAction *item : {setItem, gotoItem})
      item->setCheckable(true);
    FSetItems[size_t(n)] = setItem;
    FGotoItems[size_t(n)] = gotoItem;
    connect(setItem, &QAction::triggered, this, [this, n] { DoBookmarksSet(n); });
    connect(gotoItem, &QAction::triggered, this, [this, n] { DoBookmarksGoto(n); });
    connect(commands.Sets[size_t(n)], &QAction::triggered, this, [this, n] { DoBookmarksSet(n); });
    connect(commands.Gotos[size_t(n)], &QAction::triggered, this, [this, n] { DoBookmarksGoto(n); });
  }
  for (QMenu *menu : {setMenu, gotoMenu})
    connect(menu, &QMenu::aboutToShow, this, &TBookmarksController::barOptionsBookmarksPopup);
  // The editor popup offers the same bookmark menus.
  commands.Popup->addActions({commands.BarSet, commands.BarGoto, commands.BarDeleteAll});
  connect(commands.BarDeleteAll, &QAction::triggered, this, &TBookmarksController::DoBookmarksDeleteAll);
}

void TBookmarksController::DoBookmarksSet(int bookmark) {
  TformChild *child = TakeActiveDocumentWindow(FHost);
  if (!child)
    return;
  // The two views may have different carets, so the view in use supplies the position for both.
  TCustomSrcEdit *view = child->GetActiveEditor();
  TCustomSrcEdit *views[] = {child->srcEdit, child->srcEditExtra};
  int x = 0, y = 0;
  if (child->srcEdit->GetBookMark(bookmark, x, y)) {
    for (TCustomSrcEdit *each : views)
      each->ClearBookMark(bookmark);
    if (y == view->CaretY())
      return;
  }
  const TBufferCoord caret = view->CaretXY();
  for (TCustomSrcEdit *each : views)
    each->SetBookMark(bookmark, caret.Char, caret.Line);
}

void TBookmarksController::DoBookmarksGoto(int bookmark) {
  if (TformChild *child = TakeActiveDocumentWindow(FHost))
    for (TCustomSrcEdit *each : {static_cast<TCustomSrcEdit *>(child->srcEdit), static_cast<TCustomSrcEdit *>(child->srcEditExtra)})
      each->GotoBookMark(bookmark);
}

void TBookmarksController::DoBookmarksDeleteAll() {
  TformChild *child = TakeActiveDocumentWindow(FHost);
  if (!child)
    return;
  for (int n = 0; n < 10; ++n)
    if (child->srcEdit->IsBookmark(n)) {
      child->srcEdit->ClearBookMark(n);
      child->srcEditExtra->ClearBookMark(n);
    }
}

void TBookmarksController::barOptionsBookmarksPopup() {
  // Without a document every item is unchecked and the go-to items are disabled. Set items stay
  // enabled, since setting needs no existing bookmark.
  const TformChild *child = FHost.ActiveDocumentWindow();
  for (int n = 0; n < 10; ++n) {
    const bool set = child && child->srcEdit->IsBookmark(n);
    FSetItems[size_t(n)]->setChecked(set);
    FGotoItems[size_t(n)]->setChecked(set);
    FGotoItems[size_t(n)]->setEnabled(set);
  }
}
