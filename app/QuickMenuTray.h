// The quick menu floating over the empty main window, and the tray icon the window can be minimised into.
#pragma once

#include <QObject>

#include <functional>

class QEvent;
class TformMain;
class TformQuickMenu;

// Keeps the quick menu centred over the main window and sends the minimised window to the tray
// when the options ask for it. The main window makes one and hands it its frame events.
class TQuickMenuTray : public QObject {
  Q_OBJECT
public:
  explicit TQuickMenuTray(TformMain &main);

  // Connects the quick menu's command and the tray's.
  void ConnectCommands();
  // The quick menu, made when first needed: most starts open a document or the assistant first.
  TformQuickMenu *QuickMenuForm();
  void ShowQuickMenu();
  void actionQuickMenuExecute();
  void CenterQuickMenu();
  // Resizes, moves and minimising of the main window, for the quick menu and the tray.
  void WindowFrameEvent(QEvent *event);
  void coolTrayIconMinimizeToTray();
  void popupSysTrayShowClick();
  void ShowFromTray();

  // Whether the desktop offers a tray; a hidden window without an icon could not come back.
  std::function<bool()> FTrayAvailable;
  // None until QuickMenuForm() made it.
  TformQuickMenu *formQuickMenu = nullptr;

private:
  TformMain &FMain;
};
