// Named controls the panels and pages share: submenus, item views, tab sets and buttons.
#pragma once

#include <QString>
#include <QStringList>

class QMenu;
class QPushButton;
class QTabBar;
class QTreeWidget;
class QWidget;

// A submenu named `name`, its menu item "<name>Item".
QMenu *SubMenu(QWidget *parent, const char *name, const QString &caption);
// A flat list with a header of `columns`.
QTreeWidget *ListView(QWidget *parent, const char *name, const QStringList &columns);
// A tree without a header.
QTreeWidget *TreeView(QWidget *parent, const char *name);
// A tab set with `tabs`.
QTabBar *TabSet(QWidget *parent, const char *name, const QStringList &tabs);
// A push button with `caption`.
QPushButton *Button(QWidget *parent, const char *name, const QString &caption);
// The controls just made on a page that shows already show now, not after the next event round.
void ShowControlsMadeLate(QWidget *page);
