// Tests that commands without a handler stay disabled whatever enables them.
#include "services/hvCommandAction.h"

#include <QMenu>
#include <QToolBar>
#include <QtTest>

// Checks that DisableCommandsWithoutWork turns off each TCommandAction that has nothing to run,
// and that such a command stays off when something enables it later. One test covers work that
// comes from a triggered connection or from SetRuns, the other covers work that comes from a
// submenu. The actions belong to a local QObject, so they are freed when the test returns.
class CommandActionTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void commandsWithoutWorkStayDisabled();
  void itemWithSubmenuEntriesHasWork();
};

void CommandActionTest::commandsWithoutWorkStayDisabled() {
  QObject owner;
  auto *built = new TCommandAction(QStringLiteral("Built"), &owner);
  auto *unbuilt = new TCommandAction(QStringLiteral("Unbuilt"), &owner);
  auto *builtItem = new TCommandAction(QStringLiteral("Built item"), &owner);
  auto *unbuiltItem = new TCommandAction(QStringLiteral("Unbuilt item"), &owner);
  auto *plain = new QAction(QStringLiteral("Plain"), &owner);
  int runs = 0;
  QObject::connect(built, &QAction::triggered, &owner, [&] { ++runs; });
  // Menus and toolbars that show a command listen to it without doing its work.
  QMenu menu;
  QToolBar bar;
  for (QAction *action : {built, unbuilt}) {
    menu.addAction(action);
    bar.addAction(action);
  }
  // An item borrows its work from the command it runs: builtItem stays enabled through built,
  // unbuiltItem is disabled through unbuilt.
  builtItem->SetRuns(built);
  unbuiltItem->SetRuns(unbuilt);

  DisableCommandsWithoutWork({built, unbuilt, builtItem, unbuiltItem, plain});
  QVERIFY(built->isEnabled());
  QVERIFY(builtItem->isEnabled());
  QVERIFY(plain->isEnabled());
  QVERIFY(!unbuilt->isEnabled());
  QVERIFY(!unbuiltItem->isEnabled());
  // The command state switches everything on: the commands without work ignore it.
  for (QAction *action : {built, unbuilt, builtItem, unbuiltItem}) {
    // Switching off first makes setEnabled(true) a real change, because Qt ignores a call that
    // repeats the current setting.
    action->setEnabled(false);
    action->setEnabled(true);
  }
  QVERIFY(built->isEnabled() && builtItem->isEnabled());
  QVERIFY(!unbuilt->isEnabled() && !unbuiltItem->isEnabled());
  built->trigger();
  unbuilt->trigger();
  QCOMPARE(runs, 1);
}

void CommandActionTest::itemWithSubmenuEntriesHasWork() {
  QObject owner;
  auto *withEntries = new TCommandAction(QStringLiteral("Setzen"), &owner);
  auto *onlySeparator = new TCommandAction(QStringLiteral("Leer"), &owner);
  auto *filledWhenShown = new TCommandAction(QStringLiteral("Liste"), &owner);
  QMenu entries, separator, filled;
  // This menu is still empty when it is checked, so only the mark makes it count as work.
  MarkFilledWhenShown(&filled);
  filledWhenShown->setMenu(&filled);
  entries.addAction(QStringLiteral("1. Lesezeichen"));
  separator.addSeparator();
  withEntries->setMenu(&entries);
  onlySeparator->setMenu(&separator);
  QMenu shownIn;
  shownIn.addActions({withEntries, onlySeparator, filledWhenShown});
  DisableCommandsWithoutWork({withEntries, onlySeparator, filledWhenShown});
  QVERIFY(withEntries->isEnabled());
  QVERIFY(filledWhenShown->isEnabled());
  QVERIFY(!onlySeparator->isEnabled());
}

QTEST_MAIN(CommandActionTest)
#include "CommandAction_test.moc"
