// The drop-down lists under Undo and Redo: several actions taken back or redone at once.
#include "app/uMain.h"
#include "documents/uChild.h"
#include "documents/uChildOpen.h"
#include "services/hvCommandAction.h"
#include "services/uHelpFunctions.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QPointer>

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

void TformMain::FillUndoList(QMenu *list, bool redo) {
  list->clear();
  TformChild *child = TakeActiveChild(*this);
  if (!child)
    return;
  for (const auto &[text, calls] : ActionRows(child->GetActiveEditor()->UndoActions(redo))) {
    QAction *row = list->addAction(text);
    connect(row, &QAction::triggered, this, [this, redo, calls = calls] { ReplayByList(redo, calls); });
  }
}

void TformMain::DoUndoPopup() {
  for (QAction *item : {menuEditUndoList, barEditUndoList})
    FillUndoList(item->menu(), false);
}

void TformMain::DoRedoPopup() {
  for (QAction *item : {menuEditRedoList, barEditRedoList})
    FillUndoList(item->menu(), true);
}

void TformMain::ReplayByList(bool redo, int calls) {
  if (FReplayingByList)
    return;
  QPointer<TformChild> child = TakeActiveChild(*this);
  if (!child)
    return;
  FReplayingByList = true;
  // Events run between the steps, so the document may close meanwhile.
  for (int i = 0; i < calls && child; ++i) {
    redo ? child->srcEdit->Redo() : child->srcEdit->Undo();
    QCoreApplication::processEvents();
  }
  FReplayingByList = false;
  UpdateUndoCommands();
}

void TformMain::DoUndoByList(int calls) { ReplayByList(false, calls); }

void TformMain::DoRedoByList(int calls) { ReplayByList(true, calls); }

void TformMain::ConnectUndoLists() {
  for (QAction *item : {menuEditUndoList, barEditUndoList}) {
    item->setMenu(new QMenu(this));
    MarkFilledWhenShown(item->menu());
    connect(item->menu(), &QMenu::aboutToShow, this, &TformMain::DoUndoPopup);
  }
  for (QAction *item : {menuEditRedoList, barEditRedoList}) {
    item->setMenu(new QMenu(this));
    MarkFilledWhenShown(item->menu());
    connect(item->menu(), &QMenu::aboutToShow, this, &TformMain::DoRedoPopup);
  }
  connect(actionAdditionalUndo, &QAction::triggered, this, &TformMain::DoUndo);
  connect(actionAdditionalRedo, &QAction::triggered, this, &TformMain::DoRedo);
}
