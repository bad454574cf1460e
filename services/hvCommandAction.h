// A command of the main window's menus and toolbars that knows whether anything does its work.
#pragma once

#include <QAction>
#include <QList>
#include <QPointer>

// Menu and toolbar items run the main window's commands; a command whose
// work is not built yet has no handler, and neither has an item running it.
class TCommandAction : public QAction {
public:
  using QAction::QAction;

  // The command this item runs when triggered.
  void SetRuns(QAction *runs) { FRuns = runs; }
  QAction *Runs() const { return FRuns; }
  // Triggering it does something: a handler of its own, the command it runs has one,
  // or it opens a submenu with entries.
  bool HasWork() const;

private:
  QPointer<QAction> FRuns;
};

// Commands among `actions` that have no work are disabled and stay disabled,
// whatever the command state sets later: an enabled command always acts.
// Call it once every handler is connected; other kinds of action are left alone.
void DisableCommandsWithoutWork(const QList<QAction *> &actions);

class QMenu;
// A submenu whose entries are made each time it opens: an item opening it has work while it is empty.
void MarkFilledWhenShown(QMenu *menu);
