// Building the main window's form: controls, commands, menus, toolbars, pages and their wiring.
#pragma once

#include <functional>
#include <utility>
#include <vector>

class QTabBar;
class TformMain;

// The steps the main window's constructor takes to build its form, each on the window it is
// given; a friend of the window, so what it builds stays the window's own. The bodies stand by
// role: uMainActions.cpp (commands, menus, toolbars, popups), uMainForm.cpp (panels, pages,
// status bar, highlighters), uMainIcons.cpp, and beside the feature each connects.
class TformMainBuilder {
public:
  // Building the form (uMainForm.cpp, uMainActions.cpp).
  static void CreateActions(TformMain &m);
  static void CreateMenus(TformMain &m);
  // One per menu of the menu bar, in its order (uMainActions.cpp).
  static void CreateMenuFile(TformMain &m);
  static void CreateMenuEdit(TformMain &m);
  static void CreateMenuProject(TformMain &m);
  static void CreateMenuExtras(TformMain &m);
  static void CreateMenuOptions(TformMain &m);
  static void CreateMenuWindow(TformMain &m);
  static void CreateMenuHelp(TformMain &m);
  static void CreateToolbars(TformMain &m);
  // Gives every command and named item that has no icon yet the one of the icon table (uMainIcons.cpp).
  static void ApplyCommandIcons(TformMain &m);
  static void CreatePopups(TformMain &m);
  static void CreatePanels(TformMain &m);
  // The ribbon pages and the side pages, one each (uMainForm.cpp).
  static void CreateRibbonPages(TformMain &m);
  static void CreatePageCheck(TformMain &m);
  static void CreatePageClipboard(TformMain &m);
  static void CreatePageCodeBrowser(TformMain &m);
  static void CreatePageFunctions(TformMain &m);
  static void CreatePageInspector(TformMain &m);
  static void CreatePageSearch(TformMain &m);
  static void CreatePageCode(TformMain &m);
  static void CreatePageColor(TformMain &m);
  static void CreateStatusBar(TformMain &m);
  static void CreateHighlighters(TformMain &m);
  // The plug-ins and the tool windows' controllers (uMainFrameTools.cpp).
  static void CreateToolControllers(TformMain &m);
  // The printing and the shortcuts' controllers (uMainFrameSettings.cpp).
  static void CreateSettingsControllers(TformMain &m);

  // Document commands: new, save, save as, save all, reload, highlighter,
  // line-break style and encoding of the active document (uMainDocuments.cpp).
  static void ConnectDocumentCommands(TformMain &m);
  // The panels' lists and trees become drag sources for the document views (uMainViewDrops.cpp).
  static void EnableViewDropSources(TformMain &m);
  // The commands of the ribbon view (uMainRibbon.cpp) and of the overview rulers' menu (uMainRuler.cpp).
  static void ConnectRibbonCommands(TformMain &m);
  static void ConnectRulerCommands(TformMain &m);
  // Takes the uncaught errors; the two error-report windows are made for the first (uMainErrorReport.cpp).
  static void ConnectErrorReport(TformMain &m);
  // The list editors of the Options menu (uMainOptionsLists.cpp).
  static void ConnectOptionsListCommands(TformMain &m);
  // The side pages' tab sets whose chosen tab is stored, with their [Other] keys: read at
  // start-up (uMainCreate.cpp), written at closing. A page made on first show keeps its tab
  // until then.
  struct TStoredTabSet {
    const char *Key;
    std::function<int()> Current;
    std::function<void(int)> Select;  // an index outside the tab set selects nothing
  };
  static std::vector<TStoredTabSet> StoredTabSets(TformMain &m);
};
