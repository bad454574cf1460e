// The main window's controls: menu bar, status bar, docked panels, page controls, side pages,
// tab sets and the side pages' lists and buttons, by the names the language files key on.
#pragma once

class QCheckBox;
class QDockWidget;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QStatusBar;
class QTabBar;
class QTabWidget;
class QTreeWidget;
class QWidget;

// The frame holds these as its own members (it derives from this struct, as from its commands),
// so the controls are reached as main.pageCheck; the frame creates them.
struct TMainControls {
  QMenuBar *menuMain = nullptr;
  QStatusBar *barStatus = nullptr;
  // The panel holding the ribbon pages.
  QWidget *panelRibbons = nullptr;
  QLineEdit *editCode = nullptr;
  // The three dockable panels and the frames inside them.
  QDockWidget *panelFeature = nullptr, *panelInfos = nullptr, *panelExplorer = nullptr;
  // Page controls and their pages.
  QTabWidget *pageControlFeature = nullptr, *pageControlInfos = nullptr, *pageControlHidden = nullptr, *pageControlRibbons = nullptr;
  QWidget *pageCheck = nullptr, *pageCodeBrowser = nullptr, *pageCode = nullptr;
  QWidget *panelCodeA = nullptr;
  QWidget *pageSearch = nullptr, *pageClipboard = nullptr, *pageInspector = nullptr;
  QWidget *pageColor = nullptr, *pageRibbons1 = nullptr, *pageRibbons2 = nullptr, *pageRibbons3 = nullptr;
  QWidget *pageRibbons4 = nullptr, *pageRibbons5 = nullptr, *pageRibbons6 = nullptr, *pageRibbons7 = nullptr;
  // Tab sets.
  QTabBar *tabControlFiles = nullptr, *advTabSetCode = nullptr;
  // Lists and trees of the side pages and the explorer.
  QTreeWidget *listViewSpecialChars = nullptr;
  QTreeWidget *treeViewCode = nullptr;
  QCheckBox *checkBoxRegularExpressionCode = nullptr;
  QPushButton *buttonCheckTag = nullptr, *buttonFile = nullptr;
  QPushButton *buttonImage = nullptr, *buttonColor = nullptr, *buttonCommentA = nullptr, *buttonCommentB = nullptr;
  QPushButton *buttonCommentC = nullptr, *buttonSelText = nullptr;
};
