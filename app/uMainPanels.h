// The event hooks of the main window's side pages, document tabs and switching keys.
#pragma once

#include <QObject>
#include <QPoint>
#include <QSet>

class QTabWidget;
class QWidget;
class TformMain;

// Routes the mouse, key, tool-tip and drag events of the side pages, the
// tab strip and the whole application to the main window's handlers, so the
// controls stay plain Qt widgets.
class TMainPanelEvents : public QObject {
  Q_OBJECT
public:
  // An application filter (on qApp) tracks the keys and passes every event
  // to the document switcher's ApplicationMessage; a widget filter serves the controls.
  TMainPanelEvents(TformMain *main, bool application);
  bool eventFilter(QObject *watched, QEvent *event) override;

  // Whether a key (Qt::Key_*) is down now, from the key events the program saw.
  bool KeyHeld(int key) const;

private:
  bool PageControlEvent(QTabWidget *control, QObject *watched, QEvent *event);
  bool FilesEvent(QEvent *event);
  void TrackKeys(QEvent *event);

  TformMain *FMain;
  bool FApplication;
  QTabWidget *FPagePressControl = nullptr;
  QPoint FPagePressPoint;
  QTabWidget *FPageDragSource = nullptr;
  QSet<int> FHeldKeys;
};


