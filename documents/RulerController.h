// The overview rulers' popup menu: whole document or the selected lines, and a fresh paint.
#pragma once

#include <QObject>

class QAction;
class QMenu;
class QWidget;
class TDocumentHost;

// The menu every document's overview rulers show; it works on the active document. The main
// window makes one and hands the menu to the documents.
class TRulerController : public QObject {
  Q_OBJECT
public:
  // The menu is a child of `menuParent` (the main window).
  TRulerController(TDocumentHost &host, QWidget *menuParent);

  // The items show the range in use and offer the other one.
  void popupPaintBoxPopup();
  void popupPaintBoxRefreshClick();
  void popupPaintBoxAllClick();
  void popupPaintBoxSelectedClick();

  QMenu *popupPaintBox = nullptr;
  QAction *popupPaintBoxRefresh = nullptr, *popupPaintBoxAll = nullptr, *popupPaintBoxSelected = nullptr;

private:
  TDocumentHost &FHost;
};
