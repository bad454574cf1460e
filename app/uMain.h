// The main window: owner of the settings store, the shared lists and every command.
#pragma once

#include "app/MainHost.h"
#include "app/MruList.h"
#include "app/uMainCommands.h"
#include "app/uMainControls.h"
#include "documents/uHighlighterExtensions.h"
#include "platform/print/SrcEditPrint.h"
#include "platform/shell/ImageLists.h"
#include "services/HighlightingSettings.h"
#include "services/PreviewSettings.h"
#include "services/ReplaceSettings.h"
#include "services/StyleSettings.h"
#include "services/TraySettings.h"
#include "services/uMainDocument.h"
#include "services/uMainLists.h"
#include "services/uTopStyle.h"
#include "webtools/JsHTMLParser.h"
#include "webtools/uTidy.h"
#include "workspace/ExplorerController.h"
#include "workspace/FtpController.h"
#include "workspace/ProjectController.h"

#include <QDateTime>
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class TBrowserPreviewController;
class TFunctionsController;
class TLookupController;
class TCodeSnippetsController;
struct THtmlSkeletonTarget;
struct TImageViewerHost;
class TWebInsertController;
class TTagInspectorController;
class TPluginsController;
class TScriptAutomation;
class TToolsController;
class QAction;
class QLabel;
class QMdiArea;
class QSystemTrayIcon;
class QToolBar;
class QMdiSubWindow;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class TDocumentSwitcher;
class TOpenedFilesBar;
class TProgramsController;
class TSidePanels;
class TQuickMenuTray;
class TformReport;
class TformReportReport;
struct TCaughtError;
class TColorController;
class TColorPageController;
class TChecksController;
class TClipboardController;
class TCodeBrowserController;
class TMainPanelEvents;
class TformChild;
class TRulerController;
class TBookmarksController;
class TExportController;
class TEditCommandsController;
class TDocumentCommandsController;
class TInsertController;
class TUndoListsController;
class TSearchController;
class TPHPSource;
struct TOptionsMainFields;
enum class TOptionsApply;
class TPrintController;
class TShortcutsController;
class TSrcGeneralHighlighter;
class TSrcIniHighlighter;
class TSrcSqlHighlighter;
class TSrcWebEngine;
class TSrcWebHighlighter;
class TSrcXmlHighlighter;
class ThvMultiLanguage;
class ThvMultiLanguageSync;

// The main window. Its controls carry the names the language files and the
// shortcuts file key on, as members and as object names. The bodies are spread
// over uMain*.cpp by role: form (controls), actions (commands, menus,
// toolbars), create (start-up), close (shut-down), command state, services.
class TformMain : public QMainWindow, public TMainCommands, public TMainControls {
  Q_OBJECT
public:
  explicit TformMain(QWidget *parent = nullptr);
  ~TformMain() override;
  // What the features and the document windows ask of the window (app/MainHost.h): made first,
  // so that everything made later can take it, and gone after every other member.
  TMainHost &Host() const { return *FHost; }
  std::unique_ptr<TMainHost> FHost;

  // The start-up: settings store, lists, components; advances the loading bar.
  void FormCreate();
  // Writes every list and the main window's settings; false when the user
  // cancelled the closing of a document (then only the reopen list is written).
  bool FormClose();
  // Writes the settings file and frees what the window owns.
  void FormDestroy();
  // The first show (later shows do nothing): the command-line files (args
  // starts with the program path), the documents of the last session, the
  // start assistant when no file came from the command line, the quick menu
  // when no document is open.
  void FormShow(const QStringList &args);
  // The file names a command line gives (args starts with the program path),
  // made full against the current folder. Pieces of a path that the shell
  // split at blanks are joined, quotes and blanks trimmed, until they name an
  // existing file; pieces that never do are kept as names of their own, each
  // naming no file. Serves the first start and the hand-over of later ones.
  static QStringList CollectCommandLineFiles(const QStringList &args);
  void ShowStartAssistant(bool firstStartPages);
  // The program's arguments, handed to FormShow on the first show.
  QStringList FCommandLine;
  // How often the start assistant and the quick menu were asked for.
  int FAssistantShowCount = 0, FQuickMenuShowCount = 0;

  // One start-up step: the loading window's text and bar width (none when the
  // text is empty) and the work done.
  struct TCreateStep {
    const char *LoadingText;
    int BarWidth;
    void (*Call)(TformMain &);
  };
  static const std::vector<TCreateStep> &CreateSteps();
  friend class TformMainStartUp;
  // The host side and the form's builder reach the window's own parts (app/MainHost.h, app/uMainBuilder.h).
  friend class TMainHost;
  friend class TformMainBuilder;

  // Every text of the main window's code passes here (key, German default).
  QString GetString(const QString &key, const QString &defaultText) const;

  // A later start's command line (the first argument is that start's program
  // path): the window comes back, from the tray too, and the names open; a
  // name that names no file is reported.
  void HandleSecondInstance(QObject *sender, const QStringList &args);

  // Opens a file as a document; the document windows fill this in. Every
  // name is a file name: a name that looks untitled is no exception.
  bool CreateMDIChild(const QString &fileName);
  // A new empty untitled document with the next untitled number and the
  // highlighter of [Other] HighlighterNew; it is untitled by its flag and
  // never touches a file, whatever files carry its name.
  TformChild *NewUntitledChild();
  // The last steps of every new document: not modified, side pages
  // refreshed, shown active, maximised when it is the only one.
  void ShowNewDocument(TformChild *child);

  // Documents: the document area and how many there are.
  QMdiArea *mdiArea = nullptr;
  int DocumentCount() const;

  // Command state: the editor state (true, false), the notes state (false,
  // true) and the empty state (false, false).
  void ActivateButtons(bool editorShown, bool fileCommandsOn);
  // The status bar's panels 0 to 6 and what happens on a click into them.
  QLabel *StatusPanel(int index) const;
  void ShowHint(const QString &hint);
  void barStatusMouseDown(const QPoint &point);

  // The shortcut of an action in the shortcuts file's encoding (virtual key +
  // 0x2000 Shift + 0x4000 Ctrl + 0x8000 Alt; 0 none), its category and binding.
  static int ActionShortCut(const QAction *action);
  static void SetActionShortCut(QAction *action, int shortCut);
  static QString ActionCategory(const QAction *action);
  static int ActionTag(const QAction *action);
  static void SetActionTag(QAction *action, int tag);

  void DoOpenAbout();
  void CloseApp();

  // Services of the neighbouring subsystems that start-up and shut-down call.
  // Each becomes real when its subsystem is built (uMainServices.cpp).
  void LoadHighlighterExtensions();
  void LoadOwnHighlighting();
  // Highlighter themes and versions (uMainHighlighterOptions.cpp):
  // start-up and the options save both load a theme through here.
  void ApplyHighlighterTheme(const QString &theme);
  void ApplyHighlighterVersions(int html, int php, int css);
  // Printing and the shortcuts (uMainFrameSettings.cpp).
  TPrintController &Print();
  TShortcutsController &Shortcuts();
  void PrintCodeBrowser();
  // The list editors of the Options menu (uMainOptionsLists.cpp).
  void DoOpenOptionsFavorites();
  int DoOpenOptionsWebsites();
  void DoOpenOptionsPrograms();
  // The twelve typing-replacement switches in [Replace] key order, and their
  // save: fields and settings store alike (uMainOptionsReplace.cpp).
  std::array<bool, 12> ReplaceSwitches() const;
  void LoadReplaceSwitches();
  void StoreReplaceSwitches(const std::array<bool, 12> &switches);
  // The toolbar editor (uMainOptionsBars.cpp).
  void DoOpenOptionsBars();
  // The options dialog, opened on a page, and what its save hands back (uMainOptions.cpp).
  void DoOpenOptions(int page = 0);
  TOptionsMainFields OptionsMainFields() const;
  void ApplyOptions(TOptionsApply part, const TOptionsMainFields &fields);
  // The plug-ins and scripts and the tool windows (uMainFrameTools.cpp).
  TPluginsController &Plugins();
  TToolsController &Tools();
  void InitTopStyleSupport();
  void ApplyToolbarButtons();
  void SaveToolbarButtons(QString &failures);
  void LoadToolbarLayout();
  void SaveToolbarLayout();
  // The functions page and the lookups of the name at the caret (codeassist/), made with the page.
  TFunctionsController &Functions() const { return *FFunctions; }
  TLookupController &Lookups() const { return *FLookups; }
  // The snippets, templates, code library and code options (codeassist/), made with the Code page.
  TCodeSnippetsController &Snippets() const { return *FSnippets; }
  // Children of the window: they go with it.
  TFunctionsController *FFunctions = nullptr;
  TLookupController *FLookups = nullptr;
  TCodeSnippetsController *FSnippets = nullptr;
  void DoCreateWebsitesList();
  void DoCreateProgramsList();
  void LoadFtpAccounts();
  void LeaveClipboardChain();
  // The menu styles and the toolbars' layout and items (uMainRibbon.cpp).
  // The ribbon view moves the seven main toolbars into the ribbon pages.
  void ApplyRibbonStyle();
  // The stored MenuStyle as the style it selects: 1 the ribbon, anything else classic.
  static int MenuStyleOf(int stored);
  // The items of a toolbar that data/buttons.dat lists: named plain and submenu items.
  static QList<QAction *> ToolbarButtonItems(QToolBar *bar);
  // Every item shown again, the plug-ins of plugins/inactive back in plugins/.
  void ResetToolbarButtons();
  void RestoreInactivePlugins();
  // The toolbar theme by its stored name; FThemeShown is the theme in use.
  void ApplyTheme(const QString &theme);
  QString FThemeShown;
  void menuOptionsPopup();
  QWidget *dockRibbons = nullptr;
  // Toolbars and lists at the small or the big image size; the ribbon style uses the big one.
  void ApplyImageSize(bool big);
  // The theme icon name of a command or named item; empty when it has none.
  static QString CommandIconName(const QString &objectName);
  void PlaceSidePages();
  void StoreSidePages();
  void CheckIfOpenDocsSaved();
  void ShowHelpTopic(const QString &topic);
  void DoOpenHelp();
  // F1: the help keyword of the focused control or of the nearest window above it.
  void ApplicationHelp();
  void DoUpdateCheck();
  void DoOpenWebsiteMorvanti();

  // The clipboard history and its page's list (documents/ClipboardController.h), made with the page.
  TClipboardController &Clipboard() const { return *FClipboard; }
  TClipboardController *FClipboard = nullptr;

  // The user's programs and websites, the outside CSS editor, addresses loaded as documents
  // and the special file actions (app/ProgramsController.h).
  TProgramsController &Programs() const { return *FPrograms; }
  TProgramsController *FPrograms = nullptr;
  // The help sites window; a non-empty address is opened in it.
  void DoOpenHelps(const QString &address = QString());
  // The browser preview (webtools/BrowserPreviewController.h).
  TBrowserPreviewController &BrowserPreview() { return *FBrowserPreview; }
  std::unique_ptr<TBrowserPreviewController> FBrowserPreview;
  // Shows an uncaught error in the report windows; false when they cannot
  // show it (not made yet, or the window is going).
  bool DoExcept(const TCaughtError &error);
  TformReport *formReport = nullptr;
  TformReportReport *formReportReport = nullptr;
  // The quick menu and the tray icon (app/QuickMenuTray.h).
  TQuickMenuTray &QuickMenu() const { return *FQuickMenu; }
  TQuickMenuTray *FQuickMenu = nullptr;

  // Side-page refreshes for a document (the active one when none is given);
  // each returns at once while FPanelUpdateLock is set.
  void RefreshCodeBrowser(TMainDocument *document = nullptr);
  void RefreshCheckPage(TMainDocument *document = nullptr);
  void RefreshColorList(TMainDocument *document = nullptr);
  // A check list's row or the code browser's node: its place in the active document.
  void DoGotoPlace(QObject *sender);
  // The check page: the four checks, their lists and the tidy components, and the optimisers (webtools/ChecksController.h).
  TChecksController &Checks() const { return *FChecks; }
  std::unique_ptr<TChecksController> FChecks;
  // The code browser page (codeassist/CodeBrowserController.h).
  TCodeBrowserController &CodeBrowser() const { return *FCodeBrowser; }
  std::unique_ptr<TCodeBrowserController> FCodeBrowser;
  // Files, FTP and projects.
  // The explorer panel (workspace/ExplorerController.cpp).
  TExplorerController &Explorer() const { return *FExplorer; }
  std::unique_ptr<TExplorerController> FExplorer;
  // The FTP side of the panel (workspace/FtpController.cpp).
  TFtpController &Ftp() const { return *FFtp; }
  std::unique_ptr<TFtpController> FFtp;
  // The projects: the project page, its tree, the project commands and tool windows (workspace/ProjectController.cpp).
  TProjectController &Projects() const { return *FProjects; }
  std::unique_ptr<TProjectController> FProjects;
  // The recent-file menus from tbxMRUList and tbxMRUListProject.
  void RebuildRecentMenus();
  // Adds a file to the recent-files list and its menu.
  void LatestFiles(const QString &fileName);
  // Datei → Exportieren: the active document as an HTML page or an RTF document.
  TExportController &Export();
  // Text insertion, the insert commands and new documents from templates
  // (documents/InsertController.h).
  TInsertController &Insert();
  // Where the HTML skeleton dialog puts its page.
  THtmlSkeletonTarget HtmlSkeletonTarget();
  // The file comparison window, fed with the open documents.
  void DoOpenFileDiff();
  // What the image viewer asks of this window.
  TImageViewerHost ImageViewerHost();
  // The open command: the open dialog with the document filters, several files at once.
  void OpenFilesWithDialog();
  // A name chosen in the recent-files menu: opened, or the already-open question when a document has it.
  void DoOpenLatestFile(const QString &fileName);
  // Files dropped from the desktop, in order; a missing open file or a
  // question already showing skips the rest.
  void WMDropFiles(const QStringList &fileNames);
  // Items dragged from the explorer lists or the project tree.
  bool FormDragOver(QObject *source) const;
  void FormDragDrop(QObject *source);
  // The folder of the local explorer list used last (home when it shows none).
  QString LastExplorerFolder() const;
  void NewFile();
  void SaveFile();
  // Saves CurrentChild in place, modified or not (the tab strip's Save, the preview).
  void SaveCurrentDocument();
  bool SaveDocumentInPlace(TformChild *document);
  bool SaveDocumentAs(TformChild *document = nullptr);
  void SaveAllFiles();
  void ReloadActiveDocument();
  void ApplicationActivate();  // offers open files changed on disk for reload
  // Highlighter, line-break style, encoding, undo and redo of the active document
  // (documents/DocumentCommandsController.h).
  TDocumentCommandsController &DocumentCommands();

  // Edit, line and selection commands on the active document's active view, the editor popup
  // and the word-wrap switch (documents/EditCommandsController.h).
  TEditCommandsController &EditCommands();

  // The web insertion dialogs and the include markers (webtools/WebInsertController.h).
  TWebInsertController &WebInsert() { return *FWebInsert; }
  std::unique_ptr<TWebInsertController> FWebInsert;
  // The colour chooser and the colour table (webtools/ColorController.h).
  TColorController &Colors() { return *FColors; }
  std::unique_ptr<TColorController> FColors;
  // The colour page (webtools/ColorPageController.h).
  TColorPageController &ColorPage() const { return *FColorPage; }
  std::unique_ptr<TColorPageController> FColorPage;
  // The page is the current one of a side page control that is shown.
  bool PageShowing(QWidget *page) const;
  // The tag inspector (webtools/TagInspectorController.h).
  TTagInspectorController &TagInspector() { return *FTagInspector; }
  std::unique_ptr<TTagInspectorController> FTagInspector;
  // Bookmarks (uMainBookmarks.cpp).
  TBookmarksController &Bookmarks();
  // The undo and redo lists (uMainUndoLists.cpp): a row undoes (redoes)
  // everything down to it; `calls` is the number of Undo (Redo) calls.
  TUndoListsController &UndoLists();
  // A document window became the active one.
  void DocumentActivated(QMdiSubWindow *window);
  // The overview rulers' menu: whole document or the selected lines, and a fresh paint.
  TRulerController &Ruler();
  // The panel items of the Optionen menu carry a check mark while their panel shows.
  void menuOptionsBarsPopup();

  // The search page: options, histories, find, replace and the results tree (webtools/SearchController.h).
  TSearchController &Search() const { return *FSearch; }
  std::unique_ptr<TSearchController> FSearch;

  // Fields set by FormCreate (start values in the start-up table).
  bool FDestroyed = false;
  bool FPanelUpdateLock = false;
  int FUntitledCount = 0;
  int FShowCount = 0;
  QString FLastActivatedFile;
  bool FCloseNoToAll = false, FCloseYesToAll = false, FCloseStop = false, FCloseContinue = true;
  bool FEditorCommandsEnabled = false;
  bool FAllPanelsHiddenAtStart = false;
  bool FProjectPageActive = false, FCodeBrowserPageActive = false, FCheckPageActive = false;
  QString FLanguage;

  // Option flags mirrored from config.dat (named after their keys).
  int FFilterIndex = 1;
  // The quick-menu and tray options in force.
  TTraySettings FTray;
  // The tray icon the window can be minimised into; hidden while the window shows.
  QSystemTrayIcon *coolTrayIcon = nullptr;
  // The typing-replacement switches in force (section Replace).
  TReplaceSettings FReplace;
  // The browser-preview options in force (section Browser).
  TPreviewSettings FPreview;
  bool FAlertUnknownType = true;
  // The editor settings in force: read at start-up, replaced by the options dialog's.
  TEditorSettings FEditorSettings;
  int FGutterMouseLeft = 0, FGutterMouseMiddle = 0, FGutterMouseRight = -1;
  // The completion settings in force: read at start-up, replaced by the options dialog's.
  TCompletionSettings FCompletionSettings;
  // The menu style and the theme in force.
  TStyleSettings FStyle;
  // The highlighting options in force.
  THighlightingSettings FHighlighting;
  // [Other] FireFoxPath: the folder of the Gecko runtime.
  QString GeckoRuntimeDir;
  // The main window's PHP source model (interpreter and configuration from the settings).
  std::unique_ptr<TPHPSource> FPhpSource;
  QString FPopupFileName;
  bool FInfosWasVisible = false, FFeatureWasVisible = false, FExplorerWasVisible = false;
  bool FTopStyleAvailable = false;
  // File-dialog filters built at start-up.
  QString FAllFilesFilter, FApplicationsFilter, FImageDialogFilter, FOpenDialogFilter, FHtmlDialogFilter;
  bool FFileListMultiLine = false;
  int FFileListStyle = 0;
  int FActivePageRead = 6, FActivePageInfosRead = 1;

  // Texts translated at start-up.
  QString FDeleteOriginalCaption, FOwnHighlightingName;
  QString FStatusChange, FStatusSel, FStatusInsert, FStatusReadOnly, FStatusOverwrite;
  QStringList FReportTexts, FEditorHintTexts;

  // Lists the main window owns beside the shared ones.
  THighlighterExtensions HighlighterExtensions;
  TMruList tbxMRUList, tbxMRUListProject;

  // The highlighters: the web ones share one engine (declared first, so it
  // outlives them); srcHtml serves each document's first view, srcHtmlExtra its second.
  std::unique_ptr<TSrcWebEngine> srcWebEngine;
  std::unique_ptr<TSrcWebHighlighter> srcHtml, srcHtmlExtra, srcPhp, srcCss, srcJavascript, srcSmarty;
  std::unique_ptr<TSrcSqlHighlighter> srcSql;
  std::unique_ptr<TSrcXmlHighlighter> srcXml;
  std::unique_ptr<TSrcIniHighlighter> srcIni;
  std::unique_ptr<TSrcGeneralHighlighter> srcGeneral;

  // The program's loaded language and the main window's translator.
  ThvMultiLanguageSync *multiLanguageSync = nullptr;
  ThvMultiLanguage *multiLanguage = nullptr;

  // Side panels and pages, found by their "Tag" property (app/SidePanels.h).
  TSidePanels &SidePanels() const { return *FSidePanels; }
  TSidePanels *FSidePanels = nullptr;

  // Open documents: the tab strip, the opened-files list and OpenedFileList kept index-parallel,
  // the close commands and the Window menu (app/OpenedFilesBar.h).
  TOpenedFilesBar &OpenedFiles() const { return *FOpenedFiles; }
  TOpenedFilesBar *FOpenedFiles = nullptr;
  // The document window of a file; none when no document has it open.
  QMdiSubWindow *DocumentWindow(const QString &fileName) const;
  void ActivateDocumentWindow(QMdiSubWindow *window);
  TImageList imageList{TImageListKind::Main, kImageSizeSmall};
  TImageList imageListBig{TImageListKind::Main, kImageSizeBig};

  // Next and previous document and the quick information window (app/DocumentSwitcher.h).
  TDocumentSwitcher &Switcher() const { return *FSwitcher; }
  TDocumentSwitcher *FSwitcher = nullptr;
  TMainPanelEvents *FPanelEvents = nullptr, *FApplicationEvents = nullptr;

protected:
  void closeEvent(QCloseEvent *event) override;
  // Files from the desktop and items from the explorer lists and the project tree.
  void dragEnterEvent(QDragEnterEvent *event) override;
  void dragMoveEvent(QDragMoveEvent *event) override;
  void dropEvent(QDropEvent *event) override;
  // The first show's work (FormShow) starts once the window stands drawn on the screen.
  void setVisible(bool visible) override;
  bool event(QEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  TUndoListsController *FUndoLists = nullptr;
  TRulerController *FRuler = nullptr;
  TBookmarksController *FBookmarks = nullptr;
  TExportController *FExport = nullptr;
  TEditCommandsController *FEditCommands = nullptr;
  TDocumentCommandsController *FDocumentCommands = nullptr;
  TInsertController *FInsert = nullptr;
  // The plug-ins and the tool windows' controllers (uMainFrameTools.cpp).
  std::unique_ptr<TScriptAutomation> FScriptAutomation;
  std::unique_ptr<TPluginsController> FPlugins;
  std::unique_ptr<TToolsController> FTools;
  // The printing and the shortcuts' controllers (uMainFrameSettings.cpp).
  std::unique_ptr<TPrintController> FPrint;
  std::unique_ptr<TShortcutsController> FShortcuts;

  bool FClosed = false;
  QList<QLabel *> FStatusPanels;
};

extern TformMain *formMain;
