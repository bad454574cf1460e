// The functions page: the PHP and JavaScript function lists, their search, insertion, copy and lookups.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QAction;
class QKeyEvent;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QTabBar;
class QTreeWidget;
class QWidget;
class TFrameHost;
class TLookupController;

// Owns the functions page (side page tag 3), its popup and the lists it loads: the PHP functions,
// the JavaScript entries and the replacements. The frame places the page and calls Connect once
// the start-up has filled the lists and restored the tab sets.
class TFunctionsController : public QObject {
public:
  TFunctionsController(TFrameHost &host, TLookupController &lookups);

  void Connect(QAction *searchCommand);

  void DoCreateReplacementsList();
  // The lists from data/functions.dat and data/javascript.dat; `fillControls` shows them on the page.
  void DoCreateFunctionsList(bool fillControls);
  void DoCreateJavascriptFunctionsList(bool fillControls);
  // Both lists for the start: the page shows the chosen one when it is first shown.
  void LoadFunctionLists();
  void FillFunctionControls(const QStringList &fileLines, const QStringList &sorted);
  // The selected function of the tree (a function node, not a category) or of the list; empty for none.
  QString SelectedFunction(bool fromTree) const;
  // The same of the view shown.
  QString SelectedFunction() const;
  void GotoFunction();
  void InsertFunction(bool fromTree);
  void InsertFunctionIntoClipboard(bool fromTree);
  void DoChangeFunctions(int tab);
  void advTabSetFunctionsTypeChange(int tab);
  void popupFunctionsPopup();
  void actionSearchFunctionsExecute();
  // The Ctrl+C of the tree and the list.
  bool FunctionsKeyDown(QObject *watched, QKeyEvent *event);

  QWidget *pageFunctions = nullptr;
  QTabBar *advTabSetFunctionsType = nullptr, *advTabSetFunctions = nullptr;
  QLineEdit *editFunctions = nullptr;
  QPushButton *buttonCheckFunction = nullptr;
  QTreeWidget *treeViewFunctions = nullptr;
  QListWidget *listBoxFunctions = nullptr;
  QMenu *popupFunctions = nullptr, *popupFunctionsFunction = nullptr;
  QAction *popupFunctionsFunctionPHP = nullptr, *popupFunctionsFunctionSelfPHP = nullptr, *popupFunctionsCopy = nullptr;
  // Whether the popup was opened on the tree (else on the list).
  bool FFunctionsPopupFromTree = false;
  // Whether the page waits for its first show to list the chosen functions.
  bool FControlsPending = false;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void CreatePage();
  void EnableFunctionLookups();

  TFrameHost &FHost;
  TLookupController &FLookups;
};
