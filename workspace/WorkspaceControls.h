// Named controls the workspace's panels and pages share: submenus and the two kinds of item views.
#pragma once

#include <QString>
#include <QStringList>

class QMenu;
class QTreeWidget;
class QWidget;

// A submenu named `name`, its menu item "<name>Item".
QMenu *SubMenu(QWidget *parent, const char *name, const QString &caption);
// A flat list with a header of `columns`.
QTreeWidget *ListView(QWidget *parent, const char *name, const QStringList &columns);
// A tree without a header.
QTreeWidget *TreeView(QWidget *parent, const char *name);
