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

// The binding number an item of a command carries (its "Tag": a listing index,
// or a listing index plus 1 for a numbered command) and the command's category
// in the shortcuts file ("program", "plugin", "script", ...).
int CommandTag(const QAction *action);
void SetCommandTag(QAction *action, int tag);
QString CommandCategory(const QAction *action);
// A command's shortcut in the shortcuts file's encoding (virtual key + 0x2000
// Shift + 0x4000 Ctrl + 0x8000 Alt; 0 none); setting it sets the key too.
int CommandShortCut(const QAction *action);
void SetCommandShortCut(QAction *action, int shortCut);

class QMenu;
// A submenu whose entries are made each time it opens: an item opening it has work while it is empty.
void MarkFilledWhenShown(QMenu *menu);
// A named item at the end of a popup menu: its caption, and the caption's hint as status tip.
QAction *NamedMenuItem(QMenu *menu, const char *name, const QString &caption);
