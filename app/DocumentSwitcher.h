// Next and previous document in tab order, Ctrl+Tab and Ctrl+F6, and the labels of the quick information window.
#pragma once

#include <QObject>

class QEvent;
class TformMain;
class TformQuickInformation;

// Steps through the open documents in the order of the tab strip; the quick information window
// shows the neighbours while the keys are held. The main window makes one and hands it every
// event of the program first.
class TDocumentSwitcher : public QObject {
  Q_OBJECT
public:
  explicit TDocumentSwitcher(TformMain &main);

  // The Window menu's items record their step for the switcher; the commands step directly and
  // get Ctrl+PageDown and Ctrl+PageUp as second shortcuts.
  void ConnectCommands();
  void DoWindowNext(bool fromMenu = false);
  void DoWindowPrevious(bool fromMenu = false);
  void DoSetWindowNext();
  void DoSetWindowPrevious();
  void ActivateNextDocument();
  void ActivatePreviousDocument();
  void UpdateQuickSwitchLabels(int index);
  // Ctrl+Tab and Ctrl+F6 in the main window or the switcher; true when taken.
  bool ApplicationMessage(QObject *watched, QEvent *event);
  // Made on first use; it stays from then to the end of the run.
  TformQuickInformation *QuickInformation() const;

private:
  void WindowStep(bool next, bool fromMenu);

  TformMain &FMain;
};
