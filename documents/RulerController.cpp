// The overview rulers' popup menu: whole document or the selected lines, and a fresh paint.
#include "documents/RulerController.h"

#include "documents/DocumentHost.h"
#include "documents/uChild.h"
#include "services/hvCommandAction.h"

#include <QMenu>

// Builds the rulers' popup menu and passes each click to the document that is active at that
// moment. The menu's aboutToShow signal runs the handler that works out the enabled and checked
// states, so nothing has to update the items when the selection or the active document changes. No
// document is kept between calls: each handler asks through FHost again and does nothing when it
// gets none. The range in use is held by the document as RulerWholeDocument, which is only read
// here.
TRulerController::TRulerController(TDocumentHost &host, QWidget *menuParent) : QObject(menuParent), FHost(host) {
  popupPaintBox = new QMenu(menuParent);
  popupPaintBox->setObjectName(QStringLiteral("popupPaintBox"));
  popupPaintBoxRefresh = NamedMenuItem(popupPaintBox, "popupPaintBoxRefresh", QStringLiteral("Aktualisieren"));
  popupPaintBoxAll = NamedMenuItem(popupPaintBox, "popupPaintBoxAll", QStringLiteral("Komplette Datei"));
  popupPaintBoxAll->setStatusTip(QStringLiteral("Komplette Datei in der Übersicht anzeigen"));
  popupPaintBoxSelected = NamedMenuItem(popupPaintBox, "popupPaintBoxSelected", QStringLiteral("Markierten Abschnitt"));
  popupPaintBoxSelected->setStatusTip(QStringLiteral("Nur den markierten Abschnitt in der Übersicht anzeigen"));
  // Qt flips the mark of a checkable item on a click; popupPaintBoxPopup sets both marks again
  // before the menu next shows.
  for (QAction *item : {popupPaintBoxAll, popupPaintBoxSelected})
    item->setCheckable(true);
  connect(popupPaintBox, &QMenu::aboutToShow, this, &TRulerController::popupPaintBoxPopup);
  connect(popupPaintBoxRefresh, &QAction::triggered, this, &TRulerController::popupPaintBoxRefreshClick);
  connect(popupPaintBoxAll, &QAction::triggered, this, &TRulerController::popupPaintBoxAllClick);
  connect(popupPaintBoxSelected, &QAction::triggered, this, &TRulerController::popupPaintBoxSelectedClick);
}

void TRulerController::popupPaintBoxPopup() {
  const TformChild *child = FHost.ActiveDocumentWindow();
  popupPaintBoxAll->setEnabled(child && !child->RulerWholeDocument);
  // The child test must come first, as the editor is reached through it. In range mode this item
  // is disabled, so the menu takes a new selection only after a return to the whole document.
  popupPaintBoxSelected->setEnabled(child && child->RulerWholeDocument && child->GetActiveEditor()->SelAvail());
  // The items carry check marks: they show the range in use, not the last click.
  popupPaintBoxAll->setChecked(!child || child->RulerWholeDocument);
  popupPaintBoxSelected->setChecked(child && !child->RulerWholeDocument);
}

void TRulerController::popupPaintBoxRefreshClick() {
  if (TformChild *child = TakeActiveDocumentWindow(FHost))
    child->PaintRulers();
}

void TRulerController::popupPaintBoxAllClick() {
  if (TformChild *child = TakeActiveDocumentWindow(FHost))
    child->ShowRulerWholeDocument();
}

void TRulerController::popupPaintBoxSelectedClick() {
  if (TformChild *child = TakeActiveDocumentWindow(FHost))
    child->ShowRulerSelection();
}
