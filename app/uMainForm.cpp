// The main window's form: side pages, panels, the explorer, the document area and the status bar.
#include "app/uMain.h"
#include "app/uMainBuilder.h"
#include "app/DocumentSwitcher.h"
#include "app/OpenedFilesBar.h"
#include "app/ProgramsController.h"
#include "app/SidePanels.h"
#include "app/QuickMenuTray.h"
#include "app/uMainAutomation.h"

#include "app/uMainPanels.h"
#include "codeassist/CodeBrowserController.h"
#include "codeassist/CodeSnippetsController.h"
#include "codeassist/FunctionsController.h"
#include "codeassist/LookupController.h"
#include "codeassist/uCodeTemplate.h"
#include "codeassist/uOptionsCode.h"
#include "codeassist/uPHPInspector.h"
#include "documents/BookmarksController.h"
#include "documents/EditCommandsController.h"
#include "documents/InsertController.h"
#include "documents/ExportController.h"
#include "documents/UndoListsController.h"
#include "documents/ClipboardController.h"
#include "platform/highlighters/SrcGeneralHighlighter.h"
#include "platform/highlighters/SrcIniHighlighter.h"
#include "platform/highlighters/SrcSqlHighlighter.h"
#include "platform/highlighters/SrcWebHighlighter.h"
#include "platform/highlighters/SrcXmlHighlighter.h"
#include "platform/ui/VirtualKeys.h"
#include "services/hvCommandAction.h"
#include "services/hvMultiLanguage.h"
#include "services/hvMultiLanguageSync.h"
#include "services/uErrorHelp.h"
#include "services/VMDetection.h"
#include "settings/PrintController.h"
#include "settings/ShortcutsController.h"
#include "tools/PluginsController.h"
#include "tools/ToolsController.h"
#include "workspace/ShellCtrls.h"
#include "services/widgets/hvImageListView.h"
#include "services/hvNamed.h"
#include "services/widgets/hvColorListBox.h"
#include "services/widgets/NamedControls.h"
#include "webtools/hvColorPickers.h"
#include "webtools/hvInspectorBar.h"
#include "webtools/SearchController.h"
#include "webtools/WebInsertController.h"
#include "webtools/BrowserPreviewController.h"
#include "webtools/ChecksController.h"
#include "webtools/ColorController.h"
#include "webtools/ColorPageController.h"
#include "webtools/TagInspectorController.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDockWidget>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPrinter>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeView>
#include <QTreeWidget>

// Builds the main window, routes its events and takes it apart again. The constructor makes the
// host object first, because the controllers reach the form through it, then the actions, menus
// and popups, then the panels whose pages the controllers fill, and connects commands once their
// targets exist. Side pages begin in a hidden tab control and move to a visible panel later. While
// the window runs, event and eventFilter pass hints, status bar clicks and new document windows on
// to the form. The destructor removes event hooks and documents before the form's members go.
TformMain *formMain = nullptr;

// The order of the steps is part of the contract: the steps hand over raw pointers and references
// that earlier ones have set. CreatePanels, for example, connects actionInfos and passes
// popupCodeBrowser on, so CreateActions and CreatePopups must run before it, and the explorer can
// build its panel only once panelExplorer exists. Moving a call up can pass on a pointer that is
// not set yet without any compile error.
TformMain::TformMain(QWidget *parent) : QMainWindow(parent) {
  FHost = std::make_unique<TMainHost>(*this);
  setObjectName(QStringLiteral("formMain"));
  SetFrameHost(FHost.get());
  setWindowTitle(QStringLiteral("Halvetra - Morvanti"));
  setAcceptDrops(true);
  setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks);
  multiLanguageSync = new ThvMultiLanguageSync(this);
  multiLanguage = new ThvMultiLanguage(this, multiLanguageSync);
  multiLanguage->setObjectName(QStringLiteral("multiLanguage"));
  // The services below the main window reach it only through these two hooks.
  SetDialogMainWindow(this);
  // The opener is stored outside the window and may be called after it is gone. The QPointer turns
  // null when the form is destroyed, so a late help request does nothing instead of reaching a
  // dead object.
  SetHelpTopicOpener([window = QPointer<TformMain>(this)](const QString &topic) {
    if (window)
      window->ShowHelpTopic(topic);
  });
  // The FTP and project controllers take the explorer by reference, so it has to be made before
  // both. CreatePanels later calls FProjects->CreatePage, which is why these controllers exist
  // before any panel does.
  FExplorer = std::make_unique<TExplorerController>(Host());
  FFtp = std::make_unique<TFtpController>(Host(), *FExplorer);
  FProjects = std::make_unique<TProjectController>(Host(), *FExplorer);
  FOpenedFiles = new TOpenedFilesBar(*this);
  FSidePanels = new TSidePanels(*this);
  FPrograms = new TProgramsController(*this);
  FSwitcher = new TDocumentSwitcher(*this);
  FQuickMenu = new TQuickMenuTray(*this);
  TformMainBuilder::CreateActions(*this);
  TformMainBuilder::CreateMenus(*this);
  TformMainBuilder::CreateToolbars(*this);
  TformMainBuilder::CreatePopups(*this);
  TformMainBuilder::CreatePanels(*this);
  FExplorer->CreatePanel(panelExplorer);
  TformMainBuilder::ApplyCommandIcons(*this);
  TformMainBuilder::CreateStatusBar(*this);
  TformMainBuilder::CreateHighlighters(*this);
  TformMainBuilder::CreateToolControllers(*this);
  TformMainBuilder::CreateSettingsControllers(*this);
  FormCreate();
  FSidePanels->SetupPanelHandlers();
  TformMainBuilder::ConnectDocumentCommands(*this);
  // These two need what CreatePanels has set: the snippets controller for inserting, the document
  // area and FLookups for the edit commands. Both controllers get the form as their parent.
  FInsert = new TInsertController(Host(), Host(), Snippets(), this);
  FEditCommands = new TEditCommandsController(Host(), Host(), *mdiArea, *FLookups, this);
  TformMainBuilder::EnableViewDropSources(*this);
  connect(mdiArea, &QMdiArea::subWindowActivated, this, &TformMain::DocumentActivated);
  connect(menuOptions, &QMenu::aboutToShow, this, &TformMain::menuOptionsBarsPopup);
  // The clipboard belongs to the application and reports changes made by other programs too.
  // Passing the form as context object ends the connection when the form is destroyed.
  connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] { Host().UpdatePasteCommands(); });
  Snippets().Connect(actionSearchCode, actionOptionsCode, actionCodeLib);
  // WebInsert() and Colors() serve as arguments further down, for the colour page and the tag
  // inspector, so both controllers must be made before those connect calls.
  FWebInsert = std::make_unique<TWebInsertController>(Host());
  FColors = std::make_unique<TColorController>(Host());
  ColorPage().ConnectColorPage(Colors(), Search());
  // A page can get its controls long after this constructor has run. The signal tells the side
  // panels when that has happened; the inspector, checks and clipboard controllers are wired in
  // the same way.
  connect(&ColorPage(), &TColorPageController::ControlsMade, FSidePanels, &TSidePanels::SidePageMade);
  // Both visible panels can hold any side page, so each is watched. The lambda captures the tab
  // control, because currentChanged only carries an index and the handler needs to know which
  // panel changed.
  for (QTabWidget *control : {pageControlInfos, pageControlFeature})
    connect(control, &QTabWidget::currentChanged, this, [this, control] { ColorPage().ColorPageControlChange(control); });
  TagInspector().ConnectInspector(Colors(), WebInsert());
  connect(&TagInspector(), &TTagInspectorController::ControlsMade, FSidePanels, &TSidePanels::SidePageMade);
  FBookmarks = new TBookmarksController(
      Host(),
      {{actionBookmarksSet_0, actionBookmarksSet_1, actionBookmarksSet_2, actionBookmarksSet_3, actionBookmarksSet_4,
        actionBookmarksSet_5, actionBookmarksSet_6, actionBookmarksSet_7, actionBookmarksSet_8, actionBookmarksSet_9},
       {actionBookmarksGoto_0, actionBookmarksGoto_1, actionBookmarksGoto_2, actionBookmarksGoto_3, actionBookmarksGoto_4,
        actionBookmarksGoto_5, actionBookmarksGoto_6, actionBookmarksGoto_7, actionBookmarksGoto_8, actionBookmarksGoto_9},
       barOptionsBookmarksSet,
       barOptionsBookmarksGoto,
       barOptionsBookmarksDeleteAll,
       popupBookmarks},
      this);
  FExport = new TExportController(Host(), Host(), actionExport, this);
  FUndoLists = new TUndoListsController(Host(), {menuEditUndoList, barEditUndoList, menuEditRedoList, barEditRedoList}, this);
  FExplorer->ConnectExplorerCommands();
  FFtp->ConnectFtpSession(actionFTP, actionExplorerFTPCopyDomain);
  connect(popupFilesFTP, &QAction::triggered, FOpenedFiles, &TOpenedFilesBar::FilesFTPUpload);
  Search().ConnectSearchCommands();
  FPrograms->ConnectProgramCommands();
  FClipboard->ConnectCommands({popupClipboard, popupClipboardCopy, popupClipboardRefresh, popupClipboardList,
                               popupClipboardClear, actionAddToClipboardList});
  connect(FClipboard, &TClipboardController::ControlsMade, FSidePanels, &TSidePanels::SidePageMade);
  TformMainBuilder::ConnectRibbonCommands(*this);
  Checks().ConnectCheckCommands();
  connect(&Checks(), &TChecksController::ControlsMade, FSidePanels, &TSidePanels::SidePageMade);
  for (QTabWidget *control : {pageControlInfos, pageControlFeature})
    connect(control, &QTabWidget::currentChanged, this, [this, control] { Checks().CheckPageControlChange(control); });
  TformMainBuilder::ConnectRulerCommands(*this);
  CodeBrowser().ConnectCodeBrowser();
  for (QTabWidget *control : {pageControlInfos, pageControlFeature})
    connect(control, &QTabWidget::currentChanged, this,
            [this, control] { CodeBrowser().CodeBrowserPageControlChange(control); });
  Functions().Connect(actionSearchFunctions);
  Lookups().ConnectEditorPopup(popupFunction, popupTag, popupCSSProperty, popupDeclaration, popupFileOpen);
  connect(buttonCheckTag, &QPushButton::clicked, FLookups, &TLookupController::CheckTag);
  FBrowserPreview = std::make_unique<TBrowserPreviewController>(Host());
  TformMainBuilder::ConnectErrorReport(*this);
  FQuickMenu->ConnectCommands();
  Projects().ConnectProjectCommands(
      {menuProject, menuProjectLatest, menuProjectFileAdd, menuProjectClose, menuProjectDelete, menuProjectBackup,
       menuProjectOptions, menuProjectBrowser, menuProjectColor, menuProjectTodo, menuProjectNotice,
       menuProjectIncludes, actionProjectNew, actionProjectOpen, actionProjectClose, actionProjectDelete,
       actionProjectOptions, actionProjectBrowser, actionProjectColorTable, actionProjectTodo, actionProjectNotice,
       actionProjectBackup});
  TformMainBuilder::ConnectOptionsListCommands(*this);
  // The signal also reports the inactive, hidden and suspended states; the form reacts only when
  // the program becomes active.
  connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
    if (state == Qt::ApplicationActive)
      ApplicationActivate();
  });
  // A page the settings show at start is made now; the others when they first show.
  FSidePanels->MakeShownPages();
  // Qt calls slots in the order of their connection, so on a tab change the colour, check and code
  // browser handlers above run before the newly shown page is made.
  for (QTabWidget *control : {pageControlInfos, pageControlFeature})
    connect(control, &QTabWidget::currentChanged, FSidePanels, &TSidePanels::MakeShownPages);
  // Every handler is connected by now: what has none stays disabled.
  DisableCommandsWithoutWork(findChildren<QAction *>());
  // No document is open yet: the form starts in the empty state.
  ActivateButtons(false, false);
}

// Members (the highlighters above all) go before QWidget deletes the children,
// and the event hooks would see that half-destroyed window: everything that
// calls back into it goes first, in this order, while it is still whole.
TformMain::~TformMain() {
  // The application-wide filter sees the events of every object, including those sent while
  // windows are being deleted below, so it is the first thing to go.
  if (FApplicationEvents)
    qApp->removeEventFilter(FApplicationEvents);
  delete FApplicationEvents;
  FApplicationEvents = nullptr;
  delete FPanelEvents;
  FPanelEvents = nullptr;
  // The labels live until the loop over the children below. Without this, their events would still
  // arrive in eventFilter, which reads FStatusPanels and barStatus.
  for (QLabel *panel : std::as_const(FStatusPanels))
    panel->removeEventFilter(this);
  // Closed documents wait for their deferred deletion; they hold highlighters too.
  if (mdiArea) {
    // findChildren looks through the whole tree below the area, so it also finds windows that
    // subWindowList may no longer report. Deleting one window can take another with it; the
    // QPointer copies then turn null, and deleting null does nothing. A plain pointer list would
    // risk a double delete.
    const auto windows = mdiArea->findChildren<QMdiSubWindow *>();
    for (const QPointer<QMdiSubWindow> &window : QList<QPointer<QMdiSubWindow>>(windows.begin(), windows.end()))
      delete window;
  }
  // FormDestroy may have run already when the window was closed; the flag keeps it from running
  // twice. It comes after the documents are deleted and before the remaining widgets, so it can
  // still use the panels.
  if (!FDestroyed)
    FormDestroy();
  // Only direct children are listed, since each deletes its own descendants. The QPointer copies
  // again cover a child that disappears along with an earlier one.
  const auto children = findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
  for (const QPointer<QWidget> &child : QList<QPointer<QWidget>>(children.begin(), children.end()))
    delete child;
  // The global is cleared only if it points to this form, so destroying a second instance leaves
  // the pointer to the first intact.
  if (formMain == this)
    formMain = nullptr;
}

// The six web highlighters differ by mode and name but share one engine through a raw pointer. The
// engine must therefore be made first and must outlive them. The SQL, XML, INI and general
// highlighters do not use it.
void TformMainBuilder::CreateHighlighters(TformMain &m) {
  m.srcWebEngine = std::make_unique<TSrcWebEngine>();
  m.srcHtml = std::make_unique<TSrcWebHighlighter>(TSrcWebMode::Html, m.srcWebEngine.get(), QStringLiteral("srcHtml"));
  m.srcHtmlExtra =
      std::make_unique<TSrcWebHighlighter>(TSrcWebMode::Html, m.srcWebEngine.get(), QStringLiteral("srcHtmlExtra"));
  m.srcPhp = std::make_unique<TSrcWebHighlighter>(TSrcWebMode::Php, m.srcWebEngine.get(), QStringLiteral("srcPhp"));
  m.srcCss = std::make_unique<TSrcWebHighlighter>(TSrcWebMode::Css, m.srcWebEngine.get(), QStringLiteral("srcCss"));
  m.srcJavascript =
      std::make_unique<TSrcWebHighlighter>(TSrcWebMode::Es, m.srcWebEngine.get(), QStringLiteral("srcJavascript"));
  m.srcSmarty =
      std::make_unique<TSrcWebHighlighter>(TSrcWebMode::Smarty, m.srcWebEngine.get(), QStringLiteral("srcSmarty"));
  m.srcSql = std::make_unique<TSrcSqlHighlighter>();
  m.srcXml = std::make_unique<TSrcXmlHighlighter>();
  m.srcIni = std::make_unique<TSrcIniHighlighter>();
  m.srcGeneral = std::make_unique<TSrcGeneralHighlighter>();
}

QString TformMain::GetString(const QString &key, const QString &defaultText) const {
  return multiLanguage->GetString(key, defaultText);
}

// Lays out the centre with the file tabs above the document area, adds the three docks and then
// makes the side pages. The order of the page calls matters where one controller needs another:
// CreatePageCode dereferences FFunctions, so CreatePageFunctions has to come first. The final loop
// reads all the page pointers and thus must stay last.
void TformMainBuilder::CreatePanels(TformMain &m) {
  auto *central = new QWidget(&m);
  central->setObjectName(QStringLiteral("panelMain"));
  auto *centralLayout = new QVBoxLayout(central);
  centralLayout->setContentsMargins(0, 0, 0, 0);
  centralLayout->setSpacing(0);
  m.barFiles = new QToolBar(QStringLiteral("Dateiliste"), central);
  m.barFiles->setObjectName(QStringLiteral("barFiles"));
  m.tabControlFiles = TabSet(m.barFiles, "tabControlFiles", {});
  m.tabControlFiles->setDocumentMode(true);
  m.tabControlFiles->setExpanding(false);
  m.barFiles->addWidget(m.tabControlFiles);
  centralLayout->addWidget(m.barFiles);
  m.mdiArea = new QMdiArea(central);
  m.mdiArea->setObjectName(QStringLiteral("mdiArea"));
  // Document windows become children of the area's viewport, not of the area itself. Only a filter
  // on the viewport sees the ChildPolished events that eventFilter waits for.
  m.mdiArea->viewport()->installEventFilter(&m);
  centralLayout->addWidget(m.mdiArea, 1);
  m.setCentralWidget(central);

  const auto dock = [&m](const char *name, const QString &caption, Qt::DockWidgetArea area) {
    auto *panel = new QDockWidget(caption, &m);
    panel->setObjectName(QLatin1String(name));
    m.addDockWidget(area, panel);
    return panel;
  };
  m.panelInfos = dock("panelInfos", QStringLiteral("Informationen"), Qt::LeftDockWidgetArea);
  m.panelFeature = dock("panelFeature", QStringLiteral("Features"), Qt::RightDockWidgetArea);
  m.panelExplorer = dock("panelExplorer", QStringLiteral("Explorer"), Qt::BottomDockWidgetArea);
  // F1 inside a panel or page shows its help topic.
  m.panelExplorer->setProperty("HelpKeyword", QStringLiteral("file_explorer"));
  // The panel commands show and hide their panel and follow it when it is closed.
  const std::pair<QAction *, QDockWidget *> toggles[] = {
      {m.actionInfos, m.panelInfos}, {m.actionFeature, m.panelFeature}, {m.actionExplorer, m.panelExplorer}};
  for (const auto &[action, panel] : toggles) {
    // The docks start out visible, so the actions start checked. The connection below uses
    // triggered rather than toggled: setChecked does not emit triggered, and the two directions
    // cannot set each other off in a loop.
    action->setChecked(true);
    QObject::connect(action, &QAction::triggered, panel, &QDockWidget::setVisible);
    // The signal also reports false when a dock is merely tabbed behind another one. isHidden
    // stays false in that case, so the action remains checked; only a dock that was really closed
    // or hidden unchecks it.
    QObject::connect(panel, &QDockWidget::visibilityChanged, action,
                     [action = action, panel = panel] { action->setChecked(!panel->isHidden()); });
  }
  m.pageControlInfos = Named<QTabWidget>(m.panelInfos, "pageControlInfos");
  m.panelInfos->setWidget(m.pageControlInfos);
  m.pageControlFeature = Named<QTabWidget>(m.panelFeature, "pageControlFeature");
  m.panelFeature->setWidget(m.pageControlFeature);
  // Holds the side pages that are in neither visible panel. Being in this control is what marks a
  // page as not placed, and the host's side page methods test for exactly that with indexOf.
  m.pageControlHidden = Named<QTabWidget>(&m, "pageControlHidden");
  m.pageControlHidden->hide();
  CreateRibbonPages(m);
  CreatePageCheck(m);
  CreatePageClipboard(m);
  CreatePageCodeBrowser(m);
  CreatePageFunctions(m);
  CreatePageInspector(m);
  m.FProjects->CreatePage();
  CreatePageSearch(m);
  CreatePageCode(m);
  CreatePageColor(m);

  // The component order of the pages; PlaceSidePages puts them in place.
  for (QWidget *page : {m.pageCheck, m.pageCodeBrowser, m.Projects().pageProject, m.pageCode, m.pageSearch,
                        m.Functions().pageFunctions, m.pageClipboard, m.pageInspector, m.pageColor})
    m.pageControlHidden->addTab(page, page->windowTitle());
}

// The ribbon view hosts the ribbon pages in a bar of its own; hidden in the classic style.
void TformMainBuilder::CreateRibbonPages(TformMain &m) {
  m.barRibbons = new QToolBar(QStringLiteral("Ribbons"), &m);
  m.barRibbons->setObjectName(QStringLiteral("barRibbons"));
  m.barRibbons->setMovable(false);
  m.addToolBar(Qt::TopToolBarArea, m.barRibbons);
  m.panelRibbons = Named<QWidget>(m.barRibbons, "panelRibbons");
  new QVBoxLayout(m.panelRibbons);
  m.panelRibbons->layout()->setContentsMargins(0, 0, 0, 0);
  m.barRibbons->addWidget(m.panelRibbons);
  m.barRibbons->hide();
  m.pageControlRibbons = Named<QTabWidget>(m.panelRibbons, "pageControlRibbons");
  m.panelRibbons->layout()->addWidget(m.pageControlRibbons);
  // The table holds the addresses of the form's page members, so the loop can set them. For i = 0
  // it makes a page named pageRibbons1, stores it in m.pageRibbons1 and gives it the caption
  // "Start". Table, captions and the loop bound of 7 must stay in step.
  QWidget **ribbons[] = {&m.pageRibbons1, &m.pageRibbons2, &m.pageRibbons3, &m.pageRibbons4,
                         &m.pageRibbons5, &m.pageRibbons6, &m.pageRibbons7};
  const char *const captions[] = {"Start", "Bearbeiten", "Optionen", "Extras", "Code", "Programme", "Plugins"};
  for (int i = 0; i < 7; ++i) {
    const QByteArray name = "pageRibbons" + QByteArray::number(i + 1);
    *ribbons[i] = NamedPage(name.constData(), -1);
    (*ribbons[i])->setWindowTitle(QString::fromUtf8(captions[i]));
    m.pageControlRibbons->addTab(*ribbons[i], (*ribbons[i])->windowTitle());
  }
}

// Check page (tag 0).
void TformMainBuilder::CreatePageCheck(TformMain &m) {
  m.pageCheck = NamedPage("pageCheck", 0);
  m.pageCheck->setWindowTitle(QStringLiteral("Check"));
  m.FChecks = std::make_unique<TChecksController>(m.Host(), m.pageCheck);
}

// Clipboard page (tag 1).
void TformMainBuilder::CreatePageClipboard(TformMain &m) {
  m.pageClipboard = NamedPage("pageClipboard", 1);
  m.pageClipboard->setWindowTitle(QStringLiteral("Zwischenablage"));
  m.FClipboard = new TClipboardController(m.Host(), m.Host(), m.pageClipboard, &m);
}

// Code browser page (tag 2).
void TformMainBuilder::CreatePageCodeBrowser(TformMain &m) {
  m.pageCodeBrowser = NamedPage("pageCodeBrowser", 2);
  m.pageCodeBrowser->setProperty("HelpKeyword", QStringLiteral("codebrowser"));
  m.pageCodeBrowser->setWindowTitle(QStringLiteral("Code-Browser"));
  m.FCodeBrowser =
      std::make_unique<TCodeBrowserController>(m.Host(), m.pageCodeBrowser, m.popupCodeBrowser, m.popupCodeBrowserOpen);
}

// Functions page (tag 3): its controller builds it; the lookups it offers come first.
void TformMainBuilder::CreatePageFunctions(TformMain &m) {
  // The functions controller takes the lookups by reference. FLookups is also used by the edit
  // commands and by the check button of the inspector page, so it is more than a helper of this
  // page.
  m.FLookups = new TLookupController(m.Host());
  m.FFunctions = new TFunctionsController(m.Host(), *m.FLookups);
}

// Inspector page (tag 4).
void TformMainBuilder::CreatePageInspector(TformMain &m) {
  m.pageInspector = NamedPage("pageInspector", 4);
  m.pageInspector->setWindowTitle(QStringLiteral("Inspektor"));
  m.FTagInspector = std::make_unique<TTagInspectorController>(m.Host(), m.pageInspector);
  m.buttonCheckTag = Button(m.pageInspector, "buttonCheckTag", QStringLiteral("Tag prüfen"));
  AddToPage(m.pageInspector, m.buttonCheckTag);
}

// Search page (tag 6).
void TformMainBuilder::CreatePageSearch(TformMain &m) {
  m.pageSearch = NamedPage("pageSearch", 6);
  m.pageSearch->setWindowTitle(QStringLiteral("Suchen"));
  m.FSearch = std::make_unique<TSearchController>(m.Host(), m.pageSearch);
}

// Code page (tag 7).
void TformMainBuilder::CreatePageCode(TformMain &m) {
  m.pageCode = NamedPage("pageCode", 7);
  m.pageCode->setWindowTitle(QStringLiteral("Code"));
  m.advTabSetCode = TabSet(m.pageCode, "advTabSetCode", {QStringLiteral("Code"), QStringLiteral("Sonderzeichen")});
  AddToPage(m.pageCode, m.advTabSetCode);
  // The snippet panel: what the tab "Code" shows, the special characters take its place.
  m.panelCodeA = Named<QWidget>(m.pageCode, "panelCodeA");
  auto *panelCodeALayout = new QVBoxLayout(m.panelCodeA);
  panelCodeALayout->setContentsMargins(0, 0, 0, 0);
  m.editCode = Named<QLineEdit>(m.panelCodeA, "editCode");
  m.editCode->setToolTip(QStringLiteral("Nach einem Code suchen"));
  AddToPage(m.panelCodeA, m.editCode);
  m.checkBoxRegularExpressionCode = Named<QCheckBox>(m.panelCodeA, "checkBoxRegularExpressionCode");
  m.checkBoxRegularExpressionCode->setText(QStringLiteral("Regulärer Ausdruck"));
  AddToPage(m.panelCodeA, m.checkBoxRegularExpressionCode);
  auto *codeButtons = new QHBoxLayout;
  m.buttonFile = Button(m.panelCodeA, "buttonFile", QStringLiteral("Datei"));
  m.buttonImage = Button(m.panelCodeA, "buttonImage", QStringLiteral("Bild"));
  m.buttonColor = Button(m.panelCodeA, "buttonColor", QStringLiteral("Farbe"));
  m.buttonCommentA = Button(m.panelCodeA, "buttonCommentA", QStringLiteral("//"));
  m.buttonCommentB = Button(m.panelCodeA, "buttonCommentB", QStringLiteral("/* */"));
  m.buttonCommentC = Button(m.panelCodeA, "buttonCommentC", QStringLiteral("<!-- -->"));
  m.buttonSelText = Button(m.panelCodeA, "buttonSelText", QStringLiteral("Markierter Text"));
  for (QPushButton *button : {m.buttonFile, m.buttonImage, m.buttonColor, m.buttonCommentA, m.buttonCommentB,
                              m.buttonCommentC, m.buttonSelText})
    codeButtons->addWidget(button);
  panelCodeALayout->addLayout(codeButtons);
  m.treeViewCode = TreeView(m.panelCodeA, "treeViewCode");
  AddToPage(m.panelCodeA, m.treeViewCode);
  AddToPage(m.pageCode, m.panelCodeA);
  m.listViewSpecialChars = ListView(m.pageCode, "listViewSpecialChars",
                                    {QStringLiteral("Code"), QStringLiteral("HTML"), QStringLiteral("Zeichen")});
  AddToPage(m.pageCode, m.listViewSpecialChars);
  // The panel and this list share the page. A layout gives a hidden widget no space, so switching
  // the tabs only takes swapping which of the two is visible.
  m.listViewSpecialChars->hide();
  // The widgets are handed over as plain pointers in one bundle, so each of them must have been
  // made above. The order inside the braces has to match the order of the fields.
  m.FSnippets = new TCodeSnippetsController(m.Host(), *m.FFunctions,
                                            {m.pageCode, m.advTabSetCode, m.panelCodeA, m.editCode, m.treeViewCode,
                                             m.listViewSpecialChars, m.menuEditInsertCode});
  // The list is built afresh on each call, so changed shortcuts and actions registered later show
  // up without any notification. The form is captured by reference, so the hook may only be called
  // while the form exists.
  m.FSnippets->InsertCommands = [&m] {
    QList<TCodeShortCut> commands;
    for (const QAction *action : m.actionList) {
      if (TformMain::ActionCategory(action) != QLatin1String("insert"))
        continue;
      // A value of 0 stands for no shortcut and gives an empty string; any other value is turned
      // into the platform's own spelling of the keys. The action's tag goes along as the last
      // field.
      const int shortCut = TformMain::ActionShortCut(action);
      commands.append(
          {shortCut ? KeySequenceFromShortCut(TShortCut(shortCut)).toString(QKeySequence::NativeText) : QString(),
           action->text(), TformMain::ActionTag(action)});
    }
    return commands;
  };
  // Both dialog functions are looked at when the hooks are filled in, not when this lambda is set,
  // so a dialog registered later still counts. If one is missing, its hook stays as the caller
  // passed it.
  m.FSnippets->AddDialogHooks = [](TCodeTemplateHooks &hooks) {
    if (CompletionColorDialog)
      hooks.AskColor = [](QString &colour) { return CompletionColorDialog(colour); };
    if (CompletionLinkDialog)
      hooks.AskLink = [](QString &link) {
        // The dialog reports cancelling through its text, which is turned into a result of false
        // here. The link has been overwritten by then and holds "$cancel$", so the caller must
        // check the result before using it.
        link = CompletionLinkDialog();
        return link != QLatin1String("$cancel$");
      };
  };
}

// Colour page (tag 8).
void TformMainBuilder::CreatePageColor(TformMain &m) {
  m.pageColor = NamedPage("pageColor", 8);
  m.pageColor->setProperty("HelpKeyword", QStringLiteral("colors"));
  m.pageColor->setWindowTitle(QStringLiteral("Farbe"));
  m.FColorPage = std::make_unique<TColorPageController>(m.Host(), m.pageColor);
}

// Makes seven labels that SetStatusText addresses by index. Panel 0 takes all the spare width,
// while 1 to 6 are permanent widgets on the right, which temporary status messages do not cover.
void TformMainBuilder::CreateStatusBar(TformMain &m) {
  m.barStatus = m.statusBar();
  m.barStatus->setObjectName(QStringLiteral("barStatus"));
  m.barStatus->setSizeGripEnabled(true);
  // Minimum widths in pixels by panel index: panel 1 gets at least 90 and panel 6 at least 200.
  // The first entry only keeps the indexes aligned, since panel 0 stretches instead.
  const int widths[] = {0, 90, 70, 90, 100, 70, 200};
  for (int i = 0; i < 7; ++i) {
    auto *panel = new QLabel(m.barStatus);
    panel->setObjectName(QStringLiteral("barStatusPanel%1").arg(i));
    panel->setFrameShape(QFrame::StyledPanel);
    // Clicks on a label do not reach the form by themselves; the filter lets eventFilter treat
    // them as clicks on the status bar.
    panel->installEventFilter(&m);
    if (i == 0)
      m.barStatus->addWidget(panel, 1);
    else {
      panel->setMinimumWidth(widths[i]);
      m.barStatus->addPermanentWidget(panel);
    }
    m.FStatusPanels << panel;
  }
}

// With the seven panels, 0 to 6 give a label, while -1 or 7 give null. SetStatusText relies on
// this and drops text for an unknown panel.
QLabel *TformMain::StatusPanel(int index) const {
  return index >= 0 && index < FStatusPanels.size() ? FStatusPanels[index] : nullptr;
}

void TMainHost::SetStatusText(int index, const QString &text) {
  if (QLabel *panel = FMain.StatusPanel(index))
    panel->setText(text);
}

bool TformMain::event(QEvent *event) {
  // Hints of menus and toolbars arrive as status tips; the first panel shows them.
  if (event->type() == QEvent::StatusTip) {
    // The event ends here on purpose. QMainWindow would otherwise show the tip as a temporary
    // message, which hides the first panel while it is up.
    ShowHint(static_cast<QStatusTipEvent *>(event)->tip());
    return true;
  }
  // The base class handles the event first, so the quick menu sees the window in its new state.
  // Events can also arrive during construction, before the quick menu exists, hence the check.
  const bool result = QMainWindow::event(event);
  if (FQuickMenu)
    FQuickMenu->WindowFrameEvent(event);
  return result;
}

bool TformMain::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::MouseButtonPress && FStatusPanels.contains(static_cast<QLabel *>(watched))) {
    auto *panel = static_cast<QLabel *>(watched);
    // The handler expects status bar coordinates, but the event carries the label's own. Going
    // through global coordinates converts them: a press at x = 5 in a label that starts at x = 300
    // of the bar arrives as 305. Returning false lets the label have its press as well.
    barStatusMouseDown(barStatus->mapFromGlobal(panel->mapToGlobal(static_cast<QMouseEvent *>(event)->position().toPoint())));
    return false;
  }
  // A document window's own menu binds Ctrl+W and Ctrl+F4 to closing it, which
  // would make the program's close command ambiguous: the commands own the keys.
  if (event->type() == QEvent::ChildPolished && mdiArea && watched == mdiArea->viewport())
    if (auto *window = qobject_cast<QMdiSubWindow *>(static_cast<QChildEvent *>(event)->child()))
      for (QAction *action : window->actions() + (window->systemMenu() ? window->systemMenu()->actions() : QList<QAction *>()))
        action->setShortcuts({});
  return QMainWindow::eventFilter(watched, event);
}

// Gives the document in front, or null if no window is open or its widget is not a TMainDocument.
// The cast has to be dynamic, since the area only knows plain widgets.
TMainDocument *TMainHost::ActiveDocument() const {
  QMdiSubWindow *window = FMain.mdiArea ? FMain.mdiArea->activeSubWindow() : nullptr;
  // The area reports no active window while the program itself is in the background. The current
  // window is then the one that was last active, so commands still find their document.
  if (!window && FMain.mdiArea && !FMain.mdiArea->subWindowList().isEmpty())
    window = FMain.mdiArea->currentSubWindow();
  return window ? dynamic_cast<TMainDocument *>(window->widget()) : nullptr;
}

int TformMain::DocumentCount() const { return mdiArea ? int(mdiArea->subWindowList().size()) : 0; }
