// A command of the main window's menus and toolbars that knows whether anything does its work.
#include "services/hvCommandAction.h"

#include "platform/ui/VirtualKeys.h"
#include "services/TextHelpers.h"

#include <QActionGroup>
#include <QMenu>
#include <QToolBar>

namespace {

const char *const kFilledWhenShown = "FilledWhenShown";

}  // namespace

void MarkFilledWhenShown(QMenu *menu) { menu->setProperty(kFilledWhenShown, true); }

bool TCommandAction::HasWork() const {
  if (FRuns) {
    auto *runs = dynamic_cast<const TCommandAction *>(FRuns.data());
    return !runs || runs->HasWork();
  }
  // An item that opens a submenu does its work through the submenu's entries, those it holds
  // or those it makes when it opens.
  if (const QMenu *submenu = menu<QMenu *>()) {
    if (submenu->property(kFilledWhenShown).toBool())
      return true;
    for (const QAction *entry : submenu->actions())
      if (!entry->isSeparator())
        return true;
  }
  // Each menu and toolbar showing the command, and its group, listen to it
  // too; only a listener beyond those does its work.
  int shownBy = actionGroup() ? 1 : 0;
  for (QObject *object : associatedObjects())
    if (qobject_cast<QMenu *>(object) || qobject_cast<QToolBar *>(object))
      ++shownBy;
  return receivers(SIGNAL(triggered(bool))) > shownBy;
}

void DisableCommandsWithoutWork(const QList<QAction *> &actions) {
  for (QAction *action : actions) {
    auto *command = dynamic_cast<TCommandAction *>(action);
    if (!command || command->HasWork())
      continue;
    command->setEnabled(false);
    QObject::connect(command, &QAction::changed, command, [command] {
      if (command->isEnabled())
        command->setEnabled(false);
    });
  }
}

int CommandTag(const QAction *action) { return action->property("Tag").toInt(); }

void SetCommandTag(QAction *action, int tag) { action->setProperty("Tag", tag); }

QString CommandCategory(const QAction *action) { return action->property("Category").toString(); }

int CommandShortCut(const QAction *action) { return action->property("ShortCut").toInt(); }

void SetCommandShortCut(QAction *action, int shortCut) {
  action->setProperty("ShortCut", shortCut);
  action->setShortcut(KeySequenceFromShortCut(TShortCut(shortCut)));
}

QAction *NamedMenuItem(QMenu *menu, const char *name, const QString &caption) {
  auto *item = new TCommandAction(caption, menu);
  item->setObjectName(QLatin1String(name));
  item->setStatusTip(HintOfCaption(caption));
  menu->addAction(item);
  return item;
}
