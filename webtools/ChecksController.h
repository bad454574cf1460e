// The check page: the files, HTML, PHP and CSS checks of the active document, and the optimisers.
#pragma once

#include "webtools/JsHTMLParser.h"
#include "services/OptimizerSettings.h"
#include "webtools/uTidy.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>

class QCheckBox;
class QMenu;
class QPushButton;
class QSize;
class QTabBar;
class QTabWidget;
class QTreeWidget;
class QWidget;
class TFrameHost;
class TMainDocument;
class TformChild;

// Runs the four checks of the check page for the active document (by command,
// and on a refresh while the page shows) and the HTML, PHP and CSS optimisers
// with their settings; the frame makes it with the page.
class TChecksController : public QObject {
  Q_OBJECT
public:
  // The page stays empty until MakePage.
  TChecksController(TFrameHost &host, QWidget *page, QObject *parent = nullptr);
  ~TChecksController() override;

  // The handlers of the frame's commands (found by their object names).
  void ConnectCheckCommands();
  // Makes the tab set, the refresh switch and the four panels with their buttons and lists on the
  // check page, when it first shows or a check first runs; once made, it does nothing.
  void MakePage();
  bool PageMade() const { return advTabSetCheck != nullptr; }
  // The state of the page's controls, kept while the page is not made and handed to it when it is.
  bool RefreshCheck() const;
  void SetRefreshCheck(bool refresh);
  int ActiveTab() const;
  // Selects a tab (0 to 3) without the handlers of a user's choice; other indexes are ignored.
  void SelectTabQuietly(int tab);
  // The buttons and lists are enabled while a document is open; lists are emptied when none is.
  void EnableControls(bool enabled);
  void ShowTopStyleButton(bool visible);
  QTreeWidget *CheckList(int tab) const;
  void ShowCheckPanel(int tab);
  // The document a check runs for (the given one, else the active one), made CurrentChild and set to
  // remember the check's tab, with the tab's list and panel shown; null when there is none or while
  // the side-panel lock is set.
  TformChild *BeginCheckRun(TMainDocument *document, int tab);
  bool BeginCheckCommand(int tab);
  void DoExecuteCheckHTML();
  void DoChangeCheck(int index);
  bool CheckPageShowing() const;
  // A page control shows another page: the check page's first show refreshes it.
  void CheckPageControlChange(QTabWidget *control);
  // The check of the tab the document remembers, when the page shows and refreshes automatically.
  void RefreshCheckPage(TMainDocument *document = nullptr);
  void RerunCheckOf(QObject *list);
  void ListViewColumnClick(QTreeWidget *list, int column);
  void SortCheckList(QTreeWidget *list);
  void RunHtmlCheck(TMainDocument *document = nullptr);
  void tidyHtmlReport(int level, int line, int column, const QString &message);
  void DoCheckReport();
  // A message list's row: its line in the active document.
  void DoGotoPlace(QObject *sender);
  void ClearCheckLists();
  void LoadTidyConfiguration();
  // PHP and CSS checks (ChecksControllerPhpCss.cpp); an explicit run is the user's command or F5.
  void DoExecuteCheckPHP();
  void DoExecuteCheckCSS();
  void RunPhpCheck(TMainDocument *document = nullptr, bool explicitRun = false);
  void RunCssCheck(TMainDocument *document = nullptr, bool explicitRun = false);
  void DoCancelCheck();
  // The optimisers and their settings dialogs (ChecksControllerOptimize.cpp).
  void ReadTidyOutputMode();
  bool ReadTidyIndent() const;
  void DoOptimizeHTML();
  void DoCheckHTMLOptimizeOptions();
  void DoOptimizePHP();
  void DoOptimizeCSS();
  void DoCheckPHPOptimizeOptions();
  void DoCheckCSSOptimizeOptions();
  bool RunOptimizer(const QString &program, const QStringList &switchesBeforeFile, const QStringList &switchesAfterFile,
                    bool tabsToSpaces);
  // The files check (ChecksControllerFiles.cpp): Tag 1 of the view items shows details, Tag 2 tiles.
  void DoExecuteCheckFiles(int tag = 0);
  void RunFilesCheck(QObject *sender);
  void DoCheckFilesOpen();
  void DoCheckFilesAssociateChange();
  void popupFilesCheckViewPopup();

  // What the pieces of the checks ask of the frame.
  TFrameHost &Host() const { return FHost; }
  QString GetString(const QString &key, const QString &defaultText) const;

Q_SIGNALS:
  // The page's controls are made, not yet translated or connected: the frame hooks them up.
  void ControlsMade(QWidget *page);
  void TopStyleClicked();

public:

  std::unique_ptr<TTidy> tidyHtml = std::make_unique<TTidy>(), tidyProgram = std::make_unique<TTidy>();
  int FCheckSortColumn = 0;
  bool FCheckSortDescending = false, FCheckTabSyncing = false, FCheckPageShown = false;
  QString FOptimizeTempFile;
  bool FFilesCheckDetails = false;
  int FTidyOutputMode = 0;  // 0 automatic, 1 HTML, 2 XHTML, 3 XML
  // The optimisers' settings and the phpCodeBeautifier program in force: read at start-up; the
  // optimisers' option dialogs change the switches, the main window hands a new program over.
  TOptimizerSettings FOptimizerSettings;

  QWidget *pageCheck = nullptr;
  QTabBar *advTabSetCheck = nullptr;
  QCheckBox *checkBoxCheck = nullptr;
  QWidget *panelCheckFiles = nullptr, *panelCheckHTML = nullptr, *panelCheckPHP = nullptr, *panelCheckCSS = nullptr;
  QTreeWidget *listViewFiles = nullptr, *listViewHTML = nullptr, *listViewPHP = nullptr, *listViewCSS = nullptr;
  QPushButton *buttonCheckFiles = nullptr, *buttonCheckHTML = nullptr, *buttonCheckHTMLOptions = nullptr,
              *buttonCheckHTMLOptimize = nullptr, *buttonCheckHTMLReport = nullptr, *buttonCheckPHP = nullptr,
              *buttonCheckPHPOptimize = nullptr, *buttonCheckPHPOptions = nullptr, *buttonCheckPHPAbort = nullptr,
              *buttonCheckCSS = nullptr, *buttonCheckCSSOptions = nullptr, *buttonCheckCSSTopStyle = nullptr,
              *buttonCheckCSSOptimize = nullptr;
  QMenu *popupFilesCheckView = nullptr;

private:
  void ConnectPage();
  void ConnectFilesCheck();
  void ApplyTexts();
  TFrameHost &FHost;
  bool FRefreshCheck = true, FControlsEnabled = true, FTopStyleShown = true;
  int FActiveTab = 0;
  // The files check reads the document's links, pictures and frames through it.
  THTMLParser FHtmlParser;
};

// Adds a row for one reference of the document, or counts it again; empty references, in-page anchors and
// bare folders are left out, a query part is cut off.
void AddFilesCheckEntry(QTreeWidget *list, QString reference, const QString &kind, const QString &documentFileName,
                        bool details, const QSize &thumbnailSize);
// The file name of an include statement's argument: the first quoted text, else the argument as it is.
QString PhpIncludeReference(const QString &expression);
