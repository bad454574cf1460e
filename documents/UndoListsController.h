// The drop-down lists under Undo and Redo: several actions taken back or redone at once.
#pragma once

#include <QObject>

class QAction;
class QMenu;
class TDocumentHost;

// The undo and redo lists of the Edit menu and toolbar on the active document's active view: a
// row undoes (redoes) everything down to it. The main window makes one with its list commands.
class TUndoListsController : public QObject {
  Q_OBJECT
public:
  // The items whose submenus list the undo and the redo steps.
  struct TListItems {
    QAction *MenuUndo = nullptr, *BarUndo = nullptr, *MenuRedo = nullptr, *BarRedo = nullptr;
  };
  TUndoListsController(TDocumentHost &host, const TListItems &items, QObject *parent);

  void DoUndoPopup();
  void DoRedoPopup();
  // `calls` is the number of Undo (Redo) calls.
  void DoUndoByList(int calls);
  void DoRedoByList(int calls);

private:
  void FillUndoList(QMenu *list, bool redo);
  void ReplayByList(bool redo, int calls);

  TDocumentHost &FHost;
  TListItems FItems;
  bool FReplayingByList = false;
};
