// Named controls the workspace's panels and pages share.
#include "workspace/WorkspaceControls.h"

#include "services/hvNamed.h"

#include <QMenu>
#include <QTreeWidget>

#include <algorithm>

// Creates the menus and tree widgets with object names and display settings already in place, so
// callers add only the entries.
QMenu *SubMenu(QWidget *parent, const char *name, const QString &caption) {
  auto *menu = new QMenu(caption, parent);
  menu->setObjectName(QLatin1String(name));
  // The action is a separate object from the menu, so it needs its own name: "menuFile" gives
  // "menuFileItem".
  menu->menuAction()->setObjectName(QLatin1String(name) + QStringLiteral("Item"));
  return menu;
}

QTreeWidget *ListView(QWidget *parent, const char *name, const QStringList &columns) {
  auto *view = Named<QTreeWidget>(parent, name);
  view->setRootIsDecorated(false);
  // An empty `columns` still gives one column: max(1, 0) = 1.
  view->setColumnCount(int(std::max<qsizetype>(1, columns.size())));
  view->setHeaderLabels(columns);
  view->setUniformRowHeights(true);
  return view;
}

QTreeWidget *TreeView(QWidget *parent, const char *name) {
  auto *view = Named<QTreeWidget>(parent, name);
  view->setHeaderHidden(true);
  view->setUniformRowHeights(true);
  return view;
}
