// The main window's docking panels and side pages: placement toggles, page drag, relayout and shared list handlers.
#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>

class QAction;
class QKeyEvent;
class QLineEdit;
class QListWidget;
class QMenu;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class TShellListView;
class TformMain;

// The three docking panels (Informationen, Features, Explorer) and the side pages in them, which
// are found by their "Tag" property. A page lives in the infos or the feature page control, or
// hidden in pageControlHidden. The main window makes one and hands it the panels' events.
class TSidePanels : public QObject {
  Q_OBJECT
public:
  explicit TSidePanels(TformMain &main);

  // The panels' and pages' event hooks, the Options menu's page lists, the tab strip and the
  // document switching.
  void SetupPanelHandlers();
  // The pages hidden at start are made when they first come to the front of the infos or the features.
  void MakeShownPages();
  // A page made on its first show: translated, its lists' tips and its layout for the panel's place.
  void SidePageMade(QWidget *page);
  QList<QWidget *> SidePages() const;  // in component order
  static QTabWidget *HomePageControl(int tag, QTabWidget *infos, QTabWidget *feature);
  void ToggleSidePage(int tag);
  void DoCheckPages(QAction *item);
  void DoChangeInfosStat(QObject *sender = nullptr);
  void DoChangeFeatureStat(QObject *sender = nullptr);
  void DoChangeExplorerStat(QObject *sender = nullptr);
  void DoChangeWindowStats();
  void menuOptionsInfosPopup();
  void menuOptionsFeaturePopup();
  QMenu *menuOptionsInfosPages = nullptr, *menuOptionsFeaturePages = nullptr;
  void DoPageControlMouseDown(QTabWidget *control, Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                              bool doubleClick, const QPoint &point);
  bool DoPageControlStartDrag(QTabWidget *source, const QPoint &point) const;
  bool DoPageControlDragOver(QTabWidget *target, QTabWidget *source, const QPoint &point) const;
  void DoPageControlDragDrop(QTabWidget *target, QTabWidget *source, const QPoint &point);
  void DoDockChanged();
  void DoTreeViewMouseDown(QTreeWidget *tree, Qt::MouseButton button, const QPoint &point);
  void ListBoxMouseDown(QListWidget *list, Qt::MouseButton button, const QPoint &point);
  QString ListViewInfoTip(QTreeWidget *list, QTreeWidgetItem *item) const;
  QString ShellListInfoTip(TShellListView *list, int row) const;
  // Enter, Up and Down in the filter fields of the side pages; true when consumed.
  bool EditKeyDown(QLineEdit *edit, int key);
  bool HandleKeyPress(QObject *sender, QKeyEvent *event);

private:
  // Rows of these lists show their columns as tips.
  void WatchInfoTipLists(std::initializer_list<QTreeWidget *> lists);
  TformMain &FMain;
};
