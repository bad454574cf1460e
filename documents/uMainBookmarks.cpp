// The main window's bookmark commands and the gutter-click actions on the active document.
#include "app/uMain.h"
#include "documents/uChild.h"
#include "documents/uChildOpen.h"
#include "documents/uGutterClickInfo.h"
#include "documents/uLineTypes.h"
#include "platform/ui/ModalRunner.h"

#include <QAction>
#include <QMenu>

// Runs the bookmark commands on both views of the active document, so that srcEdit and
// srcEditExtra carry the same bookmarks and srcEdit alone can be asked which ones exist.
// ConnectBookmarkCommands builds the menus and gives their items the object names by which
// barOptionsBookmarksPopup finds them again to refresh the marks. GutterClick translates a mouse
// button into its configured action code and carries that out on the clicked document.
void TformMain::DoBookmarksSet(int bookmark) {
  TformChild *child = TakeActiveChild(*this);
  if (!child)
    return;
  TCustomSrcEdit *view = child->GetActiveEditor();
  TCustomSrcEdit *views[] = {child->srcEdit, child->srcEditExtra};
  int x = 0, y = 0;
  if (child->srcEdit->GetBookMark(bookmark, x, y)) {
    for (TCustomSrcEdit *each : views)
      each->ClearBookMark(bookmark);
    // Set on the caret line a second time, it works as a switch.
    if (y == view->CaretY())
      return;
  }
  // The position comes from the view in use, and both views get the same one.
  const TBufferCoord caret = view->CaretXY();
  for (TCustomSrcEdit *each : views)
    each->SetBookMark(bookmark, caret.Char, caret.Line);
}

void TformMain::DoBookmarksGoto(int bookmark) {
  if (TformChild *child = TakeActiveChild(*this))
    for (TCustomSrcEdit *each : {static_cast<TCustomSrcEdit *>(child->srcEdit), static_cast<TCustomSrcEdit *>(child->srcEditExtra)})
      each->GotoBookMark(bookmark);
}

void TformMain::DoBookmarksDeleteAll() {
  TformChild *child = TakeActiveChild(*this);
  if (!child)
    return;
  // Asking srcEdit is enough, because DoBookmarksSet sets and clears a bookmark in both views
  // together.
  for (int n = 0; n < 10; ++n)
    if (child->srcEdit->IsBookmark(n)) {
      child->srcEdit->ClearBookMark(n);
      child->srcEditExtra->ClearBookMark(n);
    }
}

// Item n of the Set and Go-to submenus carries its check mark while the
// document has bookmark n; a go-to item without its bookmark is disabled.
void TformMain::barOptionsBookmarksPopup() {
  // Without an active document the child is null, so the marks of all ten bookmarks go and the
  // go-to items are disabled.
  TformChild *child = ActiveChild(*this);
  for (int n = 0; n < 10; ++n) {
    const bool set = child && child->srcEdit->IsBookmark(n);
    // The items belong to the submenus, not directly to this window; findChild reaches them
    // because it searches through all levels.
    if (auto *item = findChild<QAction *>(QStringLiteral("barOptionsBookmarksSet_") + QString::number(n)))
      item->setChecked(set);
    if (auto *item = findChild<QAction *>(QStringLiteral("barOptionsBookmarksGoto_") + QString::number(n))) {
      item->setChecked(set);
      item->setEnabled(set);
    }
  }
}

void TformMain::GutterClick(TformChild &child, TCustomSrcEdit *view, Qt::MouseButton button, int x, int y) {
  CurrentChild = &child;
  const int code = button == Qt::LeftButton     ? FGutterMouseLeft
                   : button == Qt::MiddleButton ? FGutterMouseMiddle
                   : button == Qt::RightButton  ? FGutterMouseRight
                                                : 0;
  // The actions work on the caret line of the active editor; view, x and y serve only to place the
  // popup menu. The caret therefore has to be on the wanted line before this is called.
  TCustomSrcEdit *active = child.GetActiveEditor();
  const int line = active->CaretY();
  switch (code) {
  case -1:
    // Only the right button brings up the introduction; -1 on another button does nothing.
    if (button != Qt::RightButton)
      return;
    {
      TformGutterClickInfo info(this);
      // Either button ends the introduction; the value is stored at shut-down.
      const int result = ExecModal(&info);
      // After either button the right click has code 0 and does nothing until another action is
      // set. Closing the window with Escape gives 0 as result and keeps the -1, so the next right
      // click shows the introduction again.
      if (result == 1 || result == TformGutterClickInfo::OptionsResult)
        FGutterMouseRight = 0;
      if (result == TformGutterClickInfo::OptionsResult)
        DoOpenOptions(1);
    }
    return;
  case 1:
    if (view && view->PopupMenu())
      view->PopupMenu()->popup(view->viewport()->mapToGlobal(QPoint(x, y)));
    return;
  case 2:
    InsertCommentA();
    return;
  case 3:
  case 4:
    // The selection starts where Home stops, so the indent can stay outside the comment.
    active->SetCaretXY(BufferCoord(1, line));
    active->CommandProcessor(ecLineEnd, QChar(), nullptr);
    active->CommandProcessor(ecLineStart, QChar(), nullptr);
    {
      // Caret lines and columns count from 1, the lines of the buffer from 0. The end column lies
      // behind the last character: a line of 12 characters ends at column 13.
      const int end = int(active->Lines()->Get(line - 1).length()) + 1;
      active->SetCaretAndSelection(BufferCoord(end, line), active->CaretXY(), BufferCoord(end, line));
    }
    code == 3 ? InsertCommentB() : InsertCommentC();
    return;
  case 5:
    active->CommandProcessor(ecDeleteLine, QChar(), nullptr);
    return;
  default:
    break;
  }
  // Codes 6 to 10 hand 0 to 4 straight to DoColorLines. Codes 11 to 14 depend on the line: 12 acts
  // like 7 on a line without colour, and like 10 on a line that has one.
  if (code >= 6 && code <= 14) {
    active->SetCaretXY(BufferCoord(1, line));
    if (code <= 10)
      DoColorLines(code - 6);
    else
      DoColorLines(GetLineColor(*active->Lines(), line - 1) == 0 ? code - 11 : 4);
  }
}

// The actions and the three bar items must exist before this runs, and it may run only once: with
// a Set action connected twice, one trigger would set the bookmark and clear it again at once.
void TformMain::ConnectBookmarkCommands() {
  // Ordered by bookmark number, so that sets[n] and gotos[n] fit; index 0 belongs to the menu
  // entry with caption 10.
  const QAction *sets[] = {actionBookmarksSet_0, actionBookmarksSet_1, actionBookmarksSet_2, actionBookmarksSet_3,
                           actionBookmarksSet_4, actionBookmarksSet_5, actionBookmarksSet_6, actionBookmarksSet_7,
                           actionBookmarksSet_8, actionBookmarksSet_9};
  const QAction *gotos[] = {actionBookmarksGoto_0, actionBookmarksGoto_1, actionBookmarksGoto_2, actionBookmarksGoto_3,
                            actionBookmarksGoto_4, actionBookmarksGoto_5, actionBookmarksGoto_6, actionBookmarksGoto_7,
                            actionBookmarksGoto_8, actionBookmarksGoto_9};
  auto *setMenu = new QMenu(this);
  auto *gotoMenu = new QMenu(this);
  barOptionsBookmarksSet->setMenu(setMenu);
  barOptionsBookmarksGoto->setMenu(gotoMenu);
  // Bookmark 0 is the tenth in the menus.
  for (int i = 1; i <= 10; ++i) {
    const int n = i % 10;
    const QString caption = QString::number(i) + QStringLiteral(". Lesezeichen");
    QAction *setItem = setMenu->addAction(caption);
    setItem->setObjectName(QStringLiteral("barOptionsBookmarksSet_") + QString::number(n));
    QAction *gotoItem = gotoMenu->addAction(caption);
    gotoItem->setObjectName(QStringLiteral("barOptionsBookmarksGoto_") + QString::number(n));
    for (QAction *item : {setItem, gotoItem})
      item->setCheckable(true);
    connect(setItem, &QAction::triggered, this, [this, n] { DoBookmarksSet(n); });
    connect(gotoItem, &QAction::triggered, this, [this, n] { DoBookmarksGoto(n); });
    connect(sets[n], &QAction::triggered, this, [this, n] { DoBookmarksSet(n); });
    connect(gotos[n], &QAction::triggered, this, [this, n] { DoBookmarksGoto(n); });
  }
  // A checkable item flips its own mark when it is triggered, so the marks are worked out anew
  // from the document each time one of the menus opens.
  for (QMenu *menu : {setMenu, gotoMenu})
    connect(menu, &QMenu::aboutToShow, this, &TformMain::barOptionsBookmarksPopup);
  // The editor popup offers the same bookmark menus.
  popupBookmarks->addActions({barOptionsBookmarksSet, barOptionsBookmarksGoto, barOptionsBookmarksDeleteAll});
  connect(barOptionsBookmarksDeleteAll, &QAction::triggered, this, &TformMain::DoBookmarksDeleteAll);
}
