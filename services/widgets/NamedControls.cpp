// Named controls the panels and pages share: submenus, item views, tab sets and buttons.
#include "services/widgets/NamedControls.h"

#include "services/hvNamed.h"

#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTreeWidget>

#include <algorithm>

// Builds controls under a given parent and object name, so other code can find them by name; a
// submenu's action gets the name plus "Item", "File" giving "FileItem".
QMenu *SubMenu(QWidget *parent, const char *name, const QString &caption) {
  auto *menu = new QMenu(caption, parent);
  menu->setObjectName(QLatin1String(name));
  menu->menuAction()->setObjectName(QLatin1String(name) + QStringLiteral("Item"));
  return menu;
}

QTreeWidget *ListView(QWidget *parent, const char *name, const QStringList &columns) {
  auto *view = Named<QTreeWidget>(parent, name);
  view->setRootIsDecorated(false);
  // An empty column list still gets one column, so rows have somewhere to show their text.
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

QTabBar *TabSet(QWidget *parent, const char *name, const QStringList &tabs) {
  auto *bar = Named<QTabBar>(parent, name);
  for (const QString &tab : tabs)
    bar->addTab(tab);
  return bar;
}

QPushButton *Button(QWidget *parent, const char *name, const QString &caption) {
  auto *button = Named<QPushButton>(parent, name);
  button->setText(caption);
  return button;
}

// Qt leaves a child hidden when it is added to a visible parent, so such children are shown here.
// Children already shown or hidden explicitly are skipped, which keeps a deliberate hide intact.
void ShowControlsMadeLate(QWidget *page) {
  if (!page->isVisible())
    return;
  for (QWidget *child : page->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
    if (!child->testAttribute(Qt::WA_WState_ExplicitShowHide))
      child->show();
}
