// The drop-down lists under Undo and Redo: several actions taken back or redone at once.
#include "documents/UndoListsController.h"

#include "documents/DocumentHost.h"
#include "documents/uChild.h"
#include "services/hvCommandAction.h"
#include "services/UndoReasonTexts.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QPointer>
#include <QWidget>

namespace {

// The rows of one list: each names the action one Undo (Redo) takes back and
// carries, as its data, how many calls reach down to it. Actions that change
// nothing get no row; their call goes with the row below.
QList<std::pair<QString, int>> ActionRows(const QList<TSrcUndoReason> &actions) {
  QList<std::pair<QString, int>> rows;
  int calls = 0;
  for (TSrcUndoReason reason : actions) {
    ++calls;
    if (reason == urNothing || reason == urGroupBreak)
      continue;
    rows.append({GetUndoReasonText(int(reason)), calls});
  }
  // Numbers are padded to the widest one, so they stay right-aligned.
  const int width = int(QString::number(rows.size()).length());
  for (int i = 0; i < rows.size(); ++i)
    rows[i].first = QString::number(i + 1).rightJustified(width, u' ') + QStringLiteral("  ") + rows[i].first;
  return rows;
}

} // namespace

TUndoListsController::TUndoListsController(TDocumentHost &host, const TListItems &items, QObject *parent)
    : QObject(parent), FHost(host), FItems(items) {
  auto *menuParent = qobject_cast<QWidget *>(parent);
  for (QAction *item : {FItems.MenuUndo, FItems.BarUndo}) {
    item->setMenu(new QMenu(menuParent));
    MarkFilledWhenShown(item->menu());
    connect(item->menu(), &QMenu::aboutToShow, this, &TUndoListsController::DoUndoPopup);
  }
  for (QAction *item : {FItems.MenuRedo, FItems.BarRedo}) {
    item->setMenu(new QMenu(menuParent));
    MarkFilledWhenShown(item->menu());
    connect(item->menu(), &QMenu::aboutToShow, this, &TUndoListsController::DoRedoPopup);
  }
}

void TUndoListsController::FillUndoList(QMenu *list, bool redo) {
  list->clear();
  TformChild *child = TakeActiveDocumentWindow(FHost);
  if (!child)
    return;
  for (const auto &[text, calls] : ActionRows(child->GetActiveEditor()->UndoActions(redo))) {
    QAction *row = list->addAction(text);
    connect(row, &QAction::triggered, this, [this, redo, calls = calls] { ReplayByList(redo, calls); });
  }
}

void TUndoListsController::DoUndoPopup() {
  for (QAction *item : {FItems.MenuUndo, FItems.BarUndo})
    FillUndoList(item->menu(), false);
}

void TUndoListsController::DoRedoPopup() {
  for (QAction *item : {FItems.MenuRedo, FItems.BarRedo})
    FillUndoList(item->menu(), true);
}

void TUndoListsController::ReplayByList(bool redo, int calls) {
  if (FReplayingByList)
    return;
  QPointer<TformChild> child = TakeActiveDocumentWindow(FHost);
  if (!child)
    return;
  FReplayingByList = true;
  // Events run between the steps, so the document may close meanwhile.
  for (int i = 0; i < calls && child; ++i) {
    redo ? child->srcEdit->Redo() : child->srcEdit->Undo();
    QCoreApplication::processEvents();
  }
  FReplayingByList = false;
  FHost.UpdateUndoCommands();
}

void TUndoListsController::DoUndoByList(int calls) { ReplayByList(false, calls); }

void TUndoListsController::DoRedoByList(int calls) { ReplayByList(true, calls); }
