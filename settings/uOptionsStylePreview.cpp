// A small sample window that shows the toolbar theme chosen in the options dialog.
#include "settings/uOptionsStylePreview.h"

#include "services/hvNamed.h"

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

// Builds a tool window full of sample widgets: a toolbar with a menu button, a plain action, a
// combo box and an icon action, a left dock with three buttons, and a status bar. The constructor
// sets the global pointer as its last step and the destructor clears it, so code that tests the
// pointer finds a window whose widgets all exist.
TformOptionsStylePreview *formOptionsStylePreview = nullptr;

TformOptionsStylePreview::TformOptionsStylePreview(QWidget *parent) : QMainWindow(parent, Qt::Tool) {
  setObjectName(QStringLiteral("TformOptionsStylePreview"));
  setWindowTitle(QStringLiteral("Aussehens-Vorschau"));
  setAttribute(Qt::WA_DeleteOnClose);
  resize(320, 200);
  const QString test = QStringLiteral("Test");

  barTest = Named<QToolBar>(this, "barTest");
  barTest->setWindowTitle(test);
  auto *subMenu = new QMenu(test, barTest);
  subMenu->addAction(test);
  QAction *subMenuItem = barTest->addAction(test);
  subMenuItem->setMenu(subMenu);
  // The toolbar makes the button for an action itself, so it has to be fetched back from the
  // toolbar. InstantPopup lets a click anywhere on the button open the menu.
  if (auto *button = qobject_cast<QToolButton *>(barTest->widgetForAction(subMenuItem)))
    button->setPopupMode(QToolButton::InstantPopup);
  barTest->addSeparator();
  barTest->addAction(test);
  barTest->addSeparator();
  auto *combo = new QComboBox(barTest);
  combo->addItem(test);
  barTest->addWidget(combo);
  QPixmap swatch(16, 16);
  swatch.fill(Qt::red);
  barTest->addAction(QIcon(swatch), test);
  addToolBar(barTest);

  dockTest = Named<QDockWidget>(this, "dockTest");
  dockTest->setWindowTitle(test);
  auto *panel = new QWidget(dockTest);
  auto *panelLayout = new QVBoxLayout(panel);
  for (int i = 0; i < 3; ++i)
    panelLayout->addWidget(new QPushButton(test, panel));
  panelLayout->addStretch();
  dockTest->setWidget(panel);
  addDockWidget(Qt::LeftDockWidgetArea, dockTest);

  statusBarTest = Named<QStatusBar>(this, "statusBarTest");
  statusBarTest->showMessage(test);
  setStatusBar(statusBarTest);
  formOptionsStylePreview = this;
}

TformOptionsStylePreview::~TformOptionsStylePreview() {
  // The comparison keeps a window that is destroyed late from clearing the pointer of a newer one.
  if (formOptionsStylePreview == this)
    formOptionsStylePreview = nullptr;
}
