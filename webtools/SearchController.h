// The search page: its boxes and scopes, the search options, find, replace and the results tree.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QTreeView;
class QWidget;
class TFrameHost;
class TMainDocument;
class TSearchResultsModel;
class TSrcEditSearchCustom;
class TformChild;
class TformFindProcess;
class TformReplaceProcess;
class TformSearchAgain;
class TformSearchFolder;
class TformSearchReplace;

// Finds and replaces in the selection, the active document, the open documents
// and folders, and lists the hits on the search page; the frame makes it with
// the page, and its commands, the colour tools and the scripts run it.
class TSearchController : public QObject {
  Q_OBJECT
public:
  // Makes the boxes, scopes, buttons and the results tree on the search page, and the tree's popup.
  TSearchController(TFrameHost &host, QWidget *page, QObject *parent = nullptr);

  // The engines, the progress windows, the search folder window and the
  // handlers of the page and of the frame's commands (found by their object names).
  void ConnectSearchCommands();
  // The frame's command state: with a document the document scopes are on and
  // the scope chosen before comes back; without one only folders are searched.
  void EnableDocumentScopes(bool enabled);
  void ShowSearchPage();
  // The search page shown with `text` to find and nothing to replace, its box focused.
  void SearchFor(const QString &text);
  void DoSearch();
  void DoReplace();
  void DoInsertSearch();
  void DoInsertReplace();
  void DoSearchMultiline();
  void EnterSearch(int key);
  void DoOpenSearchOptions();
  // Find (SearchControllerFind.cpp).
  void DoFindAndShow();
  void RunFindAndShow();
  void DoGotoFoundPlace();
  // Goes to hit `hit` of file node `file`, opening the file when needed; false when it did not get there.
  bool GotoSearchHit(int file, int hit);
  void StepSearchHit(bool next);
  void DoSearchNext();
  void DoSearchPrevious();
  void DoSearchResultsCollapse(int tag);
  void DoSearchResultsClear();
  void popupSearchPopup();
  // Drops the file node of a closing document (RemoveFromOpenedFiles, under DeleteResults).
  void RemoveSearchResultsOf(const QString &fileName);
  // The replace command (SearchControllerReplace.cpp) and its counters, reset by each run.
  void DoFindAndReplace();
  void EnterReplace(int key);
  // The engine the switches choose, with their options and the pattern of a box text.
  TSrcEditSearchCustom *PrepareSearchEngine(const QString &boxText);
  // The search folder window, its history loaded, made when first needed (SearchControllerFolder.cpp).
  TformSearchFolder *SearchFolder();
  // The folder history of the search-folder window; null while that window
  // does not exist (then its file is left as it is).
  QStringList *SearchFolderHistory();
  // The progress windows of finding and replacing, made when first needed.
  TformFindProcess *FindProcess();
  TformReplaceProcess *ReplaceProcess();

  // What the pieces of the commands ask of the frame.
  TFrameHost &Host() const { return FHost; }
  QString GetString(const QString &key, const QString &defaultText) const;
  // The active document window, which becomes the current one of the command; none without one.
  TformChild *TakeActiveChild();
  // The active document window; none without one.
  TformChild *ActiveChild() const;
  // The open document window of a file; none when it is not open.
  TformChild *FindChild(const QString &fileName) const;

  int FReplaceCount = 0, FReplacePumpCount = 0;
  bool FReplaceAborted = false, FReplaceAllFiles = false;
  int FSearchScope = 1;
  QString FSearchText, FReplaceText;
  // The switches of [Search] and the extensions a folder search takes.
  bool FSearchAllFiles = false, FSearchSubDirs = true, FSearchCursor = false, FSearchMatchCase = false,
       FSearchWholeWords = false, FSearchRegularExpression = false, FSearchSilentReplace = false,
       FSearchSilentSearch = false, FSearchDeleteResults = false, FSearchAgain = false;
  QStringList FSearchExtensions;

  // The windows above while they are made; none before.
  TformReplaceProcess *formReplaceProcess = nullptr;
  TformSearchReplace *formSearchReplace = nullptr;
  TSearchResultsModel *searchResults = nullptr;
  TSrcEditSearchCustom *srcEditSearch = nullptr, *srcEditSearchRegEx = nullptr;
  TformFindProcess *formFindProcess = nullptr;
  TformSearchAgain *formSearchAgain = nullptr;
  TformSearchFolder *formSearchFolder = nullptr;
  QWidget *pageSearch = nullptr;
  QComboBox *comboBoxSearch = nullptr, *comboBoxReplace = nullptr;
  QRadioButton *radioButtonSel = nullptr, *radioButtonAct = nullptr, *radioButtonOpen = nullptr, *radioButtonDir = nullptr;
  QLabel *labelSearchResult = nullptr;
  QTreeView *treeViewSearchResults = nullptr;
  QPushButton *buttonSearch = nullptr, *buttonReplace = nullptr, *buttonInsertSearch = nullptr,
              *buttonInsertReplace = nullptr, *buttonSearchMultiline = nullptr, *buttonSearchOptions = nullptr;
  QMenu *popupSearch = nullptr;
  QAction *popupSearchCollapse = nullptr, *popupSearchUncollapse = nullptr, *popupSearchDeleteResults = nullptr;
  QAction *popupSearchResultsA = nullptr, *popupSearchResultsB = nullptr;

private:
  TFrameHost &FHost;
};
