// The main window's form: side pages, panels, the explorer, the document area and the status bar.
#include "app/uMain.h"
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

TformMain *formMain = nullptr;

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
  SetHelpTopicOpener([window = QPointer<TformMain>(this)](const QString &topic) {
    if (window)
      window->ShowHelpTopic(topic);
  });
  FExplorer = std::make_unique<TExplorerController>(Host());
  FFtp = std::make_unique<TFtpController>(Host(), *FExplorer);
  FProjects = std::make_unique<TProjectController>(Host(), *FExplorer);
  FOpenedFiles = new TOpenedFilesBar(*this);
  FSidePanels = new TSidePanels(*this);
  FPrograms = new TProgramsController(*this);
  FSwitcher = new TDocumentSwitcher(*this);
  FQuickMenu = new TQuickMenuTray(*this);
  CreateActions();
  CreateMenus();
  CreateToolbars();
  CreatePopups();
  CreatePanels();
  FExplorer->CreatePanel(panelExplorer);
  ApplyCommandIcons();
  CreateStatusBar();
  CreateHighlighters();
  CreateToolControllers();
  CreateSettingsControllers();
  FormCreate();
  FSidePanels->SetupPanelHandlers();
  ConnectDocumentCommands();
  FInsert = new TInsertController(Host(), Host(), Snippets(), this);
  FEditCommands = new TEditCommandsController(Host(), Host(), *mdiArea, *FLookups, this);
  EnableViewDropSources();
  connect(mdiArea, &QMdiArea::subWindowActivated, this, &TformMain::DocumentActivated);
  connect(menuOptions, &QMenu::aboutToShow, this, &TformMain::menuOptionsBarsPopup);
  connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] { Host().UpdatePasteCommands(); });
  Snippets().Connect(actionSearchCode, actionOptionsCode, actionCodeLib);
  FWebInsert = std::make_unique<TWebInsertController>(Host());
  FColors = std::make_unique<TColorController>(Host());
  ColorPage().ConnectColorPage(Colors(), Search());
  for (QTabWidget *control : {pageControlInfos, pageControlFeature})
    connect(control, &QTabWidget::currentChanged, this, [this, control] { ColorPage().ColorPageControlChange(control); });
  TagInspector().ConnectInspector(Colors(), WebInsert());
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
  ConnectRibbonCommands();
  Checks().ConnectCheckCommands();
  for (QTabWidget *control : {pageControlInfos, pageControlFeature})
    connect(control, &QTabWidget::currentChanged, this, [this, control] { Checks().CheckPageControlChange(control); });
  ConnectRulerCommands();
  CodeBrowser().ConnectCodeBrowser();
  for (QTabWidget *control : {pageControlInfos, pageControlFeature})
    connect(control, &QTabWidget::currentChanged, this,
            [this, control] { CodeBrowser().CodeBrowserPageControlChange(control); });
  Functions().Connect(actionSearchFunctions);
  Lookups().ConnectEditorPopup(popupFunction, popupTag, popupCSSProperty, popupDeclaration, popupFileOpen);
  connect(buttonCheckTag, &QPushButton::clicked, FLookups, &TLookupController::CheckTag);
  FBrowserPreview = std::make_unique<TBrowserPreviewController>(Host());
  ConnectErrorReport();
  FQuickMenu->ConnectCommands();
  Projects().ConnectProjectCommands(
      {menuProject, menuProjectLatest, menuProjectFileAdd, menuProjectClose, menuProjectDelete, menuProjectBackup,
       menuProjectOptions, menuProjectBrowser, menuProjectColor, menuProjectTodo, menuProjectNotice,
       menuProjectIncludes, actionProjectNew, actionProjectOpen, actionProjectClose, actionProjectDelete,
       actionProjectOptions, actionProjectBrowser, actionProjectColorTable, actionProjectTodo, actionProjectNotice,
       actionProjectBackup});
  ConnectOptionsListCommands();
  connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
    if (state == Qt::ApplicationActive)
      ApplicationActivate();
  });
  // Every handler is connected by now: what has none stays disabled.
  DisableCommandsWithoutWork(findChildren<QAction *>());
  // No document is open yet: the form starts in the empty state.
  ActivateButtons(false, false);
}

// Members (the highlighters above all) go before QWidget deletes the children,
// and the event hooks would see that half-destroyed window: everything that
// calls back into it goes first, in this order, while it is still whole.
TformMain::~TformMain() {
  if (FApplicationEvents)
    qApp->removeEventFilter(FApplicationEvents);
  delete FApplicationEvents;
  FApplicationEvents = nullptr;
  delete FPanelEvents;
  FPanelEvents = nullptr;
  for (QLabel *panel : std::as_const(FStatusPanels))
    panel->removeEventFilter(this);
  // Closed documents wait for their deferred deletion; they hold highlighters too.
  if (mdiArea) {
    const auto windows = mdiArea->findChildren<QMdiSubWindow *>();
    for (const QPointer<QMdiSubWindow> &window : QList<QPointer<QMdiSubWindow>>(windows.begin(), windows.end()))
      delete window;
  }
  if (!FDestroyed)
    FormDestroy();
  const auto children = findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
  for (const QPointer<QWidget> &child : QList<QPointer<QWidget>>(children.begin(), children.end()))
    delete child;
  if (formMain == this)
    formMain = nullptr;
}

void TformMain::CreateHighlighters() {
  srcWebEngine = std::make_unique<TSrcWebEngine>();
  srcHtml = std::make_unique<TSrcWebHighlighter>(TSrcWebMode::Html, srcWebEngine.get(), QStringLiteral("srcHtml"));
  srcHtmlExtra =
      std::make_unique<TSrcWebHighlighter>(TSrcWebMode::Html, srcWebEngine.get(), QStringLiteral("srcHtmlExtra"));
  srcPhp = std::make_unique<TSrcWebHighlighter>(TSrcWebMode::Php, srcWebEngine.get(), QStringLiteral("srcPhp"));
  srcCss = std::make_unique<TSrcWebHighlighter>(TSrcWebMode::Css, srcWebEngine.get(), QStringLiteral("srcCss"));
  srcJavascript =
      std::make_unique<TSrcWebHighlighter>(TSrcWebMode::Es, srcWebEngine.get(), QStringLiteral("srcJavascript"));
  srcSmarty = std::make_unique<TSrcWebHighlighter>(TSrcWebMode::Smarty, srcWebEngine.get(), QStringLiteral("srcSmarty"));
  srcSql = std::make_unique<TSrcSqlHighlighter>();
  srcXml = std::make_unique<TSrcXmlHighlighter>();
  srcIni = std::make_unique<TSrcIniHighlighter>();
  srcGeneral = std::make_unique<TSrcGeneralHighlighter>();
}

QString TformMain::GetString(const QString &key, const QString &defaultText) const {
  return multiLanguage->GetString(key, defaultText);
}

void TformMain::CreatePanels() {
  auto *central = new QWidget(this);
  central->setObjectName(QStringLiteral("panelMain"));
  auto *centralLayout = new QVBoxLayout(central);
  centralLayout->setContentsMargins(0, 0, 0, 0);
  centralLayout->setSpacing(0);
  barFiles = new QToolBar(QStringLiteral("Dateiliste"), central);
  barFiles->setObjectName(QStringLiteral("barFiles"));
  tabControlFiles = TabSet(barFiles, "tabControlFiles", {});
  tabControlFiles->setDocumentMode(true);
  tabControlFiles->setExpanding(false);
  barFiles->addWidget(tabControlFiles);
  centralLayout->addWidget(barFiles);
  mdiArea = new QMdiArea(central);
  mdiArea->setObjectName(QStringLiteral("mdiArea"));
  mdiArea->viewport()->installEventFilter(this);
  centralLayout->addWidget(mdiArea, 1);
  setCentralWidget(central);

  const auto dock = [this](const char *name, const QString &caption, Qt::DockWidgetArea area) {
    auto *panel = new QDockWidget(caption, this);
    panel->setObjectName(QLatin1String(name));
    addDockWidget(area, panel);
    return panel;
  };
  panelInfos = dock("panelInfos", QStringLiteral("Informationen"), Qt::LeftDockWidgetArea);
  panelFeature = dock("panelFeature", QStringLiteral("Features"), Qt::RightDockWidgetArea);
  panelExplorer = dock("panelExplorer", QStringLiteral("Explorer"), Qt::BottomDockWidgetArea);
  // F1 inside a panel or page shows its help topic.
  panelExplorer->setProperty("HelpKeyword", QStringLiteral("file_explorer"));
  // The panel commands show and hide their panel and follow it when it is closed.
  const std::pair<QAction *, QDockWidget *> toggles[] = {
      {actionInfos, panelInfos}, {actionFeature, panelFeature}, {actionExplorer, panelExplorer}};
  for (const auto &[action, panel] : toggles) {
    action->setChecked(true);
    connect(action, &QAction::triggered, panel, &QDockWidget::setVisible);
    connect(panel, &QDockWidget::visibilityChanged, action, [action = action, panel = panel] {
      action->setChecked(!panel->isHidden());
    });
  }
  pageControlInfos = Named<QTabWidget>(panelInfos, "pageControlInfos");
  panelInfos->setWidget(pageControlInfos);
  pageControlFeature = Named<QTabWidget>(panelFeature, "pageControlFeature");
  panelFeature->setWidget(pageControlFeature);
  pageControlHidden = Named<QTabWidget>(this, "pageControlHidden");
  pageControlHidden->hide();
  CreateRibbonPages();
  CreatePageCheck();
  CreatePageClipboard();
  CreatePageCodeBrowser();
  CreatePageFunctions();
  CreatePageInspector();
  FProjects->CreatePage();
  CreatePageSearch();
  CreatePageCode();
  CreatePageColor();

  // The component order of the pages; PlaceSidePages puts them in place.
  for (QWidget *page : {pageCheck, pageCodeBrowser, Projects().pageProject, pageCode, pageSearch, Functions().pageFunctions, pageClipboard,
                        pageInspector, pageColor})
    pageControlHidden->addTab(page, page->windowTitle());
}

// The ribbon view hosts the ribbon pages in a bar of its own; hidden in the classic style.
void TformMain::CreateRibbonPages() {
  barRibbons = new QToolBar(QStringLiteral("Ribbons"), this);
  barRibbons->setObjectName(QStringLiteral("barRibbons"));
  barRibbons->setMovable(false);
  addToolBar(Qt::TopToolBarArea, barRibbons);
  panelRibbons = Named<QWidget>(barRibbons, "panelRibbons");
  new QVBoxLayout(panelRibbons);
  panelRibbons->layout()->setContentsMargins(0, 0, 0, 0);
  barRibbons->addWidget(panelRibbons);
  barRibbons->hide();
  pageControlRibbons = Named<QTabWidget>(panelRibbons, "pageControlRibbons");
  panelRibbons->layout()->addWidget(pageControlRibbons);
  QWidget **ribbons[] = {&pageRibbons1, &pageRibbons2, &pageRibbons3, &pageRibbons4,
                         &pageRibbons5, &pageRibbons6, &pageRibbons7};
  const char *const captions[] = {"Start", "Bearbeiten", "Optionen", "Extras", "Code", "Programme", "Plugins"};
  for (int i = 0; i < 7; ++i) {
    const QByteArray name = "pageRibbons" + QByteArray::number(i + 1);
    *ribbons[i] = NamedPage(name.constData(), -1);
    (*ribbons[i])->setWindowTitle(QString::fromUtf8(captions[i]));
    pageControlRibbons->addTab(*ribbons[i], (*ribbons[i])->windowTitle());
  }
}

// Check page (tag 0).
void TformMain::CreatePageCheck() {
  pageCheck = NamedPage("pageCheck", 0);
  pageCheck->setWindowTitle(QStringLiteral("Check"));
  FChecks = std::make_unique<TChecksController>(Host(), pageCheck);
}

// Clipboard page (tag 1).
void TformMain::CreatePageClipboard() {
  pageClipboard = NamedPage("pageClipboard", 1);
  pageClipboard->setWindowTitle(QStringLiteral("Zwischenablage"));
  FClipboard = new TClipboardController(Host(), Host(), pageClipboard, this);
}

// Code browser page (tag 2).
void TformMain::CreatePageCodeBrowser() {
  pageCodeBrowser = NamedPage("pageCodeBrowser", 2);
  pageCodeBrowser->setProperty("HelpKeyword", QStringLiteral("codebrowser"));
  pageCodeBrowser->setWindowTitle(QStringLiteral("Code-Browser"));
  FCodeBrowser = std::make_unique<TCodeBrowserController>(Host(), pageCodeBrowser, popupCodeBrowser, popupCodeBrowserOpen);
}

// Functions page (tag 3): its controller builds it; the lookups it offers come first.
void TformMain::CreatePageFunctions() {
  FLookups = new TLookupController(Host());
  FFunctions = new TFunctionsController(Host(), *FLookups);
}

// Inspector page (tag 4).
void TformMain::CreatePageInspector() {
  pageInspector = NamedPage("pageInspector", 4);
  pageInspector->setWindowTitle(QStringLiteral("Inspektor"));
  FTagInspector = std::make_unique<TTagInspectorController>(Host(), pageInspector);
  buttonCheckTag = Button(pageInspector, "buttonCheckTag", QStringLiteral("Tag prüfen"));
  AddToPage(pageInspector, buttonCheckTag);
}

// Search page (tag 6).
void TformMain::CreatePageSearch() {
  pageSearch = NamedPage("pageSearch", 6);
  pageSearch->setWindowTitle(QStringLiteral("Suchen"));
  FSearch = std::make_unique<TSearchController>(Host(), pageSearch);
}

// Code page (tag 7).
void TformMain::CreatePageCode() {
  pageCode = NamedPage("pageCode", 7);
  pageCode->setWindowTitle(QStringLiteral("Code"));
  advTabSetCode = TabSet(pageCode, "advTabSetCode", {QStringLiteral("Code"), QStringLiteral("Sonderzeichen")});
  AddToPage(pageCode, advTabSetCode);
  // The snippet panel: what the tab "Code" shows, the special characters take its place.
  panelCodeA = Named<QWidget>(pageCode, "panelCodeA");
  auto *panelCodeALayout = new QVBoxLayout(panelCodeA);
  panelCodeALayout->setContentsMargins(0, 0, 0, 0);
  editCode = Named<QLineEdit>(panelCodeA, "editCode");
  editCode->setToolTip(QStringLiteral("Nach einem Code suchen"));
  AddToPage(panelCodeA, editCode);
  checkBoxRegularExpressionCode = Named<QCheckBox>(panelCodeA, "checkBoxRegularExpressionCode");
  checkBoxRegularExpressionCode->setText(QStringLiteral("Regulärer Ausdruck"));
  AddToPage(panelCodeA, checkBoxRegularExpressionCode);
  auto *codeButtons = new QHBoxLayout;
  buttonFile = Button(panelCodeA, "buttonFile", QStringLiteral("Datei"));
  buttonImage = Button(panelCodeA, "buttonImage", QStringLiteral("Bild"));
  buttonColor = Button(panelCodeA, "buttonColor", QStringLiteral("Farbe"));
  buttonCommentA = Button(panelCodeA, "buttonCommentA", QStringLiteral("//"));
  buttonCommentB = Button(panelCodeA, "buttonCommentB", QStringLiteral("/* */"));
  buttonCommentC = Button(panelCodeA, "buttonCommentC", QStringLiteral("<!-- -->"));
  buttonSelText = Button(panelCodeA, "buttonSelText", QStringLiteral("Markierter Text"));
  for (QPushButton *button : {buttonFile, buttonImage, buttonColor, buttonCommentA, buttonCommentB, buttonCommentC,
                              buttonSelText})
    codeButtons->addWidget(button);
  panelCodeALayout->addLayout(codeButtons);
  treeViewCode = TreeView(panelCodeA, "treeViewCode");
  AddToPage(panelCodeA, treeViewCode);
  AddToPage(pageCode, panelCodeA);
  listViewSpecialChars = ListView(pageCode, "listViewSpecialChars",
                                  {QStringLiteral("Code"), QStringLiteral("HTML"), QStringLiteral("Zeichen")});
  AddToPage(pageCode, listViewSpecialChars);
  listViewSpecialChars->hide();
  FSnippets = new TCodeSnippetsController(Host(), *FFunctions,
                                          {pageCode, advTabSetCode, panelCodeA, editCode, treeViewCode,
                                           listViewSpecialChars, menuEditInsertCode});
  FSnippets->InsertCommands = [this] {
    QList<TCodeShortCut> commands;
    for (const QAction *action : actionList) {
      if (ActionCategory(action) != QLatin1String("insert"))
        continue;
      const int shortCut = ActionShortCut(action);
      commands.append({shortCut ? KeySequenceFromShortCut(TShortCut(shortCut)).toString(QKeySequence::NativeText)
                                : QString(),
                       action->text(), ActionTag(action)});
    }
    return commands;
  };
  FSnippets->AddDialogHooks = [](TCodeTemplateHooks &hooks) {
    if (CompletionColorDialog)
      hooks.AskColor = [](QString &colour) { return CompletionColorDialog(colour); };
    if (CompletionLinkDialog)
      hooks.AskLink = [](QString &link) {
        link = CompletionLinkDialog();
        return link != QLatin1String("$cancel$");
      };
  };
}

// Colour page (tag 8).
void TformMain::CreatePageColor() {
  pageColor = NamedPage("pageColor", 8);
  pageColor->setProperty("HelpKeyword", QStringLiteral("colors"));
  pageColor->setWindowTitle(QStringLiteral("Farbe"));
  FColorPage = std::make_unique<TColorPageController>(Host(), pageColor);
}

void TformMain::CreateStatusBar() {
  barStatus = statusBar();
  barStatus->setObjectName(QStringLiteral("barStatus"));
  barStatus->setSizeGripEnabled(true);
  const int widths[] = {0, 90, 70, 90, 100, 70, 200};
  for (int i = 0; i < 7; ++i) {
    auto *panel = new QLabel(barStatus);
    panel->setObjectName(QStringLiteral("barStatusPanel%1").arg(i));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->installEventFilter(this);
    if (i == 0)
      barStatus->addWidget(panel, 1);
    else {
      panel->setMinimumWidth(widths[i]);
      barStatus->addPermanentWidget(panel);
    }
    FStatusPanels << panel;
  }
}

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
    ShowHint(static_cast<QStatusTipEvent *>(event)->tip());
    return true;
  }
  const bool result = QMainWindow::event(event);
  if (FQuickMenu)
    FQuickMenu->WindowFrameEvent(event);
  return result;
}

bool TformMain::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::MouseButtonPress && FStatusPanels.contains(static_cast<QLabel *>(watched))) {
    auto *panel = static_cast<QLabel *>(watched);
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

TMainDocument *TMainHost::ActiveDocument() const {
  QMdiSubWindow *window = FMain.mdiArea ? FMain.mdiArea->activeSubWindow() : nullptr;
  if (!window && FMain.mdiArea && !FMain.mdiArea->subWindowList().isEmpty())
    window = FMain.mdiArea->currentSubWindow();
  return window ? dynamic_cast<TMainDocument *>(window->widget()) : nullptr;
}

int TformMain::DocumentCount() const { return mdiArea ? int(mdiArea->subWindowList().size()) : 0; }
