// The bookmark commands on the active document: set, go to, delete all, and their menus.
#pragma once

#include <QObject>

#include <array>

class QAction;
class QMenu;
class QWidget;
class TDocumentHost;

// Bookmarks 0 to 9 of the active document, set and gone to through the main window's commands,
// the options toolbar's submenus and the editor popup. The main window makes one.
class TBookmarksController : public QObject {
  Q_OBJECT
public:
  // The main window's commands the bookmarks run on.
  struct TCommands {
    std::array<QAction *, 10> Sets{}, Gotos{};  // actionBookmarksSet_n, actionBookmarksGoto_n
    QAction *BarSet = nullptr, *BarGoto = nullptr, *BarDeleteAll = nullptr;
    QMenu *Popup = nullptr;  // the editor popup's bookmark submenu
  };
  // The submenus are children of `menuParent` (the main window).
  TBookmarksController(TDocumentHost &host, const TCommands &commands, QWidget *menuParent);

  // Set on the caret line a second time, a bookmark works as a switch.
  void DoBookmarksSet(int bookmark);
  void DoBookmarksGoto(int bookmark);
  void DoBookmarksDeleteAll();
  // Item n of the Set and Go-to submenus carries its check mark while the
  // document has bookmark n; a go-to item without its bookmark is disabled.
  void barOptionsBookmarksPopup();

private:
  TDocumentHost &FHost;
  std::array<QAction *, 10> FSetItems{}, FGotoItems{};
};
