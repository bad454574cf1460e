// The main window's start-up: the steps of FormCreate, each advancing the loading window.
#include "app/uMain.h"
#include "codeassist/CodeBrowserController.h"
#include "codeassist/CodeSnippetsController.h"
#include "codeassist/FunctionsController.h"
#include "codeassist/uCodeTree.h"
#include "services/widgets/hvImageListView.h"
#include "settings/PrintController.h"
#include "settings/ShortcutsController.h"
#include "tools/PluginsController.h"
#include "webtools/ChecksController.h"
#include "webtools/ColorPageController.h"
#include "workspace/ShellCtrls.h"

#include "app/uLoading.h"
#include "codeassist/uPHPInspector.h"
#include "documents/ClipboardController.h"
#include "documents/uChild.h"
#include "platform/crypto/SavedPassword.h"
#include "platform/highlighters/SrcGeneralHighlighter.h"
#include "platform/highlighters/SrcIniHighlighter.h"
#include "platform/highlighters/SrcSqlHighlighter.h"
#include "platform/highlighters/SrcWebHighlighter.h"
#include "platform/highlighters/SrcXmlHighlighter.h"
#include "platform/text/LineRecord.h"
#include "platform/text/ProgramFiles.h"
#include "services/hvMultiLanguage.h"
#include "services/hvMultiLanguageSync.h"
#include "services/FileHelpers.h"
#include "services/ProcessRunner.h"
#include "services/UndoReasonTexts.h"
#include "services/uPaths.h"
#include "services/uSettingsIni.h"
#include "services/uSettingsTable.h"
#include "settings/uOptions.h"
#include "webtools/SearchController.h"
#include "webtools/TagInspectorController.h"
#include "webtools/hvInspectorBar.h"
#include "webtools/uFileReference.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QScreen>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>

namespace {

// A list file of data/: its lines, or none when it is missing or unreadable
// (the start goes on with an empty list).
QStringList ReadListFile(const QString &name) {
  QStringList lines;
  ReadProgramLines(UserDataPath(QStringLiteral("data/") + name), lines);
  return lines;
}

// Paths inside stored files may use either separator.
QString StoredPath(const QString &path) { return QString(path).replace(QLatin1Char('\\'), QLatin1Char('/')); }

void SetVisibleEnabled(QAction *action, bool visible, bool enabled) {
  action->setVisible(visible);
  action->setEnabled(enabled);
}

}  // namespace

const std::vector<TformMain::TCreateStep> &TformMain::CreateSteps() {
  static const std::vector<TCreateStep> steps = {
      {"Load settings...", 44, &TformMain::StepComponents},
      {nullptr, 0, &TformMain::StepSettingsStore},
      {"Load data...", 66, &TformMain::StepPlaceSidePages},
      {nullptr, 0, &TformMain::StepLoadListFiles},
      {"Load settings...", 88, &TformMain::StepLanguage},
      {nullptr, 0, &TformMain::StepPhpSource},
      {nullptr, 0, &TformMain::StepReadOptions},
      {nullptr, 0, &TformMain::StepTidyAndSql},
      {nullptr, 0, &TformMain::StepReadSearch},
      {nullptr, 0, &TformMain::StepExplorerViewModes},
      {nullptr, 0, &TformMain::StepPanelsAndThumbnails},
      {nullptr, 0, &TformMain::StepStyleAndTheme},
      {nullptr, 0, &TformMain::StepRecentFiles},
      {nullptr, 0, &TformMain::StepProjects},
      {nullptr, 0, &TformMain::StepGeometry},
      {nullptr, 0, &TformMain::StepEditorOptions},
      {nullptr, 0, &TformMain::StepDocumentTabs},
      {nullptr, 0, &TformMain::StepBrowser},
      {nullptr, 0, &TformMain::StepActivePages},
      {nullptr, 0, &TformMain::StepCodeBrowser},
      {nullptr, 0, &TformMain::StepSplitLists},
      {nullptr, 0, &TformMain::StepHighlighters},
      {nullptr, 0, &TformMain::StepTranslateTexts},
      {nullptr, 0, &TformMain::StepFavorites},
      {nullptr, 0, &TformMain::StepPrinter},
      {nullptr, 0, &TformMain::StepGutterAndCompletion},
      {"Load optimize options...", 110, &TformMain::StepOptimizeOptions},
      {"Load plugins and scripts...", 132, &TformMain::StepPluginsList},
      {"Activate scripting engine...", 154, &TformMain::StepScriptEngine},
      {"Load TopStyle support...", 176, &TformMain::InitTopStyleSupport},
      {"Create button-list...", 198, &TformMain::ApplyToolbarButtons},
      {"Load shortcuts...", 220, &TformMain::StepShortcuts},
      {"Load replacements-list...", 242, &TformMain::StepReplacementsList},
      {"Load functions-list...", 264, &TformMain::StepFunctionsList},
      {"Load websites...", 286, &TformMain::DoCreateWebsitesList},
      {"Load programs...", 308, &TformMain::DoCreateProgramsList},
      {"Load FTP-servers...", 330, &TformMain::LoadFtpAccounts},
      {"Load database-servers...", 352, &TformMain::StepDatabaseAccounts},
      {"Initialize clipboard-viewer...", 374, &TformMain::StepClipboard},
      {"Create file-list...", 396, &TformMain::StepExplorerSettings},
  };
  return steps;
}

void TformMain::FormCreate() {
  for (const TCreateStep &step : CreateSteps()) {
    if (step.LoadingText)
      LoadingStep(QString::fromLatin1(step.LoadingText), step.BarWidth);
    (this->*step.Call)();
  }
}

void TformMain::StepComponents() {
  TagInspector().inspectorBar->setEnabled(false);
  SetPanelUpdateLock(false);
  FUntitledCount = 0;
  FShowCount = 0;
  Search().FSearchScope = 1;
  FDestroyed = false;
  FLastActivatedFile.clear();
  Explorer().FActiveExplorerList = Explorer().listViewExplorerLeft;
  FCloseNoToAll = FCloseYesToAll = FCloseStop = false;
  FCloseContinue = true;
  ProcessRunState().FProcessAbort = false;
  ProcessRunState().FProcessRunning = false;
  ColorPage().UpdateColorControls();
}

void TformMain::StepSettingsStore() {
  delete SettingsIni;
  SettingsIni = new TMemIniFile(UserDataPath(QStringLiteral("data/config.dat")));
  // The key of the saved FTP and database passwords, before either list is read.
  SetPasswordCipherKey(ReadSettingText(*SettingsIni, QStringLiteral("Security"), QStringLiteral("PasswordCipherKey")));
}

void TformMain::StepPlaceSidePages() { PlaceSidePages(); }

void TformMain::StepLoadListFiles() {
  ClearSharedLists();
  struct TListFile {
    const char *File;
    QStringList *List;
  };
  const TListFile files[] = {
      {"sql.dat", &SqlWords},
      {"code.dat", &CodeSnippets},
      {"cursorpos.dat", &CursorPositions},
      {"programs.dat", &ExternalPrograms},
      {"locals.dat", &LocalFolderList},
      {"css.dat", &CssProperties},
      {"css_attributes.dat", &CssAttributeNames},
      {"html_params.dat", &HtmlParamTags},
      {"html_attributes.dat", &HtmlAttributeNames},
      {"html_tags.dat", &HtmlTagSnippets},
      {"tags_help.dat", &TagHelpTexts},
      {"selfphp.dat", &PhpReferenceIndex},
      {"selfhtml.dat", &HtmlReferenceIndex},
      {"special_chars.dat", &SpecialChars},
      {"search_extensions.dat", &Search().FSearchExtensions},
      {"auto_complete.dat", &Snippets().FAutoCompleteList},
  };
  for (const TListFile &file : files)
    *file.List = ReadListFile(QLatin1String(file.File));
  const QStringList favorites = ReadListFile(QStringLiteral("favorites.dat"));
  Explorer().barExplorerLeftDrivesComboBox->clear();
  Explorer().barExplorerLeftDrivesComboBox->addItems(favorites);
  Explorer().barExplorerRightDrivesComboBox->clear();
  Explorer().barExplorerRightDrivesComboBox->addItems(favorites);
  Search().comboBoxSearch->clear();
  Search().comboBoxSearch->addItems(ReadListFile(QStringLiteral("texts_search.dat")));
  Search().comboBoxReplace->clear();
  Search().comboBoxReplace->addItems(ReadListFile(QStringLiteral("texts_replace.dat")));
}

// A language other than German translates the form before it is first shown.
void TformMain::StepLanguage() {
  multiLanguageSync->SetIniFilesPath(ProgramDir() + QStringLiteral("languages/"));
  FLanguage = ReadSettingText(*SettingsIni, kOther, QStringLiteral("Language"));
  if (FLanguage != QLatin1String("de"))
    multiLanguageSync->SetLanguage(FLanguage);
}

void TformMain::StepPhpSource() {
  FPhpInterpreter = ExpandPathFromProgramDir(ReadSettingText(*SettingsIni, kOther, QStringLiteral("PHPExecutable")));
  FPhpConfig = ExpandPathFromProgramDir(ReadSettingText(*SettingsIni, kOther, QStringLiteral("PHPConfig")));
  FPhpSource = std::make_unique<TPHPSource>();
  FPhpSource->PhpExecutable = FPhpInterpreter;
  FPhpSource->PhpIni = FPhpConfig;
  UseProgramPhpBlocks(*FPhpSource);
}

void TformMain::StepReadOptions() {
  const TMemIniFile &ini = *SettingsIni;
  GeckoRuntimeDir = ReadSettingText(ini, kOther, QStringLiteral("FireFoxPath"));
  if (!GeckoRuntimeDir.isEmpty() && !GeckoRuntimeDir.endsWith(QLatin1Char('/')) &&
      !GeckoRuntimeDir.endsWith(QLatin1Char('\\')))
    GeckoRuntimeDir += QLatin1Char('/');
  FSelfHtmlDir = ReadSettingText(ini, kOther, QStringLiteral("SelfHTMLDir"));
  FSelfPhpDir = ReadSettingText(ini, kOther, QStringLiteral("SelfPHPDir"));
  FShowQuickMenu = ReadSettingBool(ini, kOther, QStringLiteral("QuickMenu"));
  FFilterIndex = ReadSettingInt(ini, kOther, QStringLiteral("FilterIndex"));
  FMinimizeToSysTray = ReadSettingBool(ini, kOther, QStringLiteral("MinimizeToSysTray"));
}

void TformMain::StepTidyAndSql() {
  Checks().LoadTidyConfiguration();
  srcSql->SetDialect(TSrcSqlDialect::All);
}

void TformMain::StepReadSearch() {
  const TMemIniFile &ini = *SettingsIni;
  const QString search = QStringLiteral("Search");
  Search().FSearchAllFiles = ReadSettingBool(ini, search, QStringLiteral("AllFiles"));
  Search().FSearchSubDirs = ReadSettingBool(ini, search, QStringLiteral("SubDirs"));
  Search().FSearchCursor = ReadSettingBool(ini, search, QStringLiteral("Cursor"));
  Search().FSearchMatchCase = ReadSettingBool(ini, search, QStringLiteral("MatchCase"));
  Search().FSearchWholeWords = ReadSettingBool(ini, search, QStringLiteral("WholeWords"));
  Search().FSearchRegularExpression = ReadSettingBool(ini, search, QStringLiteral("RegularExpression"));
  Search().FSearchSilentReplace = ReadSettingBool(ini, search, QStringLiteral("SilentReplace"));
  Search().FSearchSilentSearch = ReadSettingBool(ini, search, QStringLiteral("SilentSearch"));
  Search().FSearchDeleteResults = ReadSettingBool(ini, search, QStringLiteral("DeleteResults"));
  Search().FSearchAgain = ReadSettingBool(ini, search, QStringLiteral("SearchAgain"));
}

void TformMain::StepExplorerViewModes() {
  const QString left = ReadSettingText(*SettingsIni, QStringLiteral("Explorer"), QStringLiteral("ViewModeLeft"));
  const QString right = ReadSettingText(*SettingsIni, QStringLiteral("Explorer"), QStringLiteral("ViewModeRight"));
  TExplorerController &explorer = Explorer();
  explorer.DoChangeExplorerViewMode(left == QLatin1String("Explorer")      ? explorer.barExplorerLeftExplorer
                                    : left == QLatin1String("OpenedFiles") ? explorer.barExplorerLeftOpenedFiles
                                                                           : explorer.barExplorerLeftThumbnails);
  explorer.DoChangeExplorerViewMode(right == QLatin1String("Explorer") ? explorer.barExplorerRightExplorer
                                    : right == QLatin1String("FTP")    ? explorer.barExplorerRightFTP
                                                                       : explorer.barExplorerRightProtocol);
}

void TformMain::StepPanelsAndThumbnails() {
  Checks().checkBoxCheck->setChecked(ReadSettingBool(*SettingsIni, kOther, QStringLiteral("RefreshCheck")));
  CodeBrowser().checkBoxCodeBrowser->setChecked(ReadSettingBool(*SettingsIni, kOther, QStringLiteral("RefreshCodeBrowser")));
  const bool bothShellLists = !Explorer().listViewExplorerLeft->isHidden() && !Explorer().listViewExplorerRight->isHidden();
  Explorer().barExplorerMiddleDown->setEnabled(bothShellLists);
  Explorer().barExplorerMiddleUp->setEnabled(bothShellLists);
  FThumbnailHeight = ReadSettingInt(*SettingsIni, QStringLiteral("Thumbnails"), QStringLiteral("Height"));
  FThumbnailWidth = ReadSettingInt(*SettingsIni, QStringLiteral("Thumbnails"), QStringLiteral("Width"));
  Explorer().listViewExplorerThumbnails->SetImgWidth(FThumbnailWidth);
  Explorer().listViewExplorerThumbnails->SetImgHeight(FThumbnailHeight);
}

void TformMain::StepStyleAndTheme() {
  FMenuStyle = MenuStyleOf(ReadSettingInt(*SettingsIni, QStringLiteral("Style"), QStringLiteral("MenuStyle")));
  if (!ReadSettingBool(*SettingsIni, QStringLiteral("Style"), QStringLiteral("MenuStyleChanged")))
    LoadToolbarLayout();
  FTheme = ReadSettingText(*SettingsIni, QStringLiteral("Style"), QStringLiteral("Theme"));
  ApplyTheme(FTheme);
}

void TformMain::StepRecentFiles() {
  tbxMRUList.ShowPaths = true;
  tbxMRUList.LoadFromIni(*SettingsIni, QStringLiteral("LatestFiles"));
  tbxMRUListProject.ShowPaths = false;
  tbxMRUListProject.LoadFromIni(*SettingsIni, QStringLiteral("LatestProjects"));
  RebuildRecentMenus();
}

void TformMain::StepProjects() {
  Projects().listViewProjects->clear();
  for (const QString &line : ReadListFile(QStringLiteral("projects.dat"))) {
    if (line.trimmed().isEmpty())
      continue;
    const QFileInfo file(StoredPath(line));
    auto *item = new QTreeWidgetItem(Projects().listViewProjects);
    item->setText(0, file.completeBaseName());
    QString folder = file.path();
    if (!folder.endsWith(QLatin1Char('/')))
      folder += QLatin1Char('/');
    item->setText(1, folder);
    item->setData(0, Qt::UserRole, int(MainImage::Generic));  // image index of a project
    item->setIcon(0, imageList.Icon(MainImage::Generic));
  }
}

void TformMain::StepGeometry() {
  RestoreMainWindowGeometry();
  const QString style = QStringLiteral("Style");
  Explorer().FSplitterExplorerMaximized = ReadSettingBool(*SettingsIni, style, QStringLiteral("SplitterExplorer_State"));
  Explorer().FSplitterExplorerSize = ReadSettingInt(*SettingsIni, style, QStringLiteral("SplitterExplorer_Size"));
  Explorer().FSplitterExplorerRestore = ReadSettingInt(*SettingsIni, style, QStringLiteral("SplitterExplorer"));
  if (!Explorer().FSplitterExplorerMaximized)
    Explorer().panelExplorerRight->resize(Explorer().FSplitterExplorerSize, Explorer().panelExplorerRight->height());
}

// The stored place, on the screen it lies on (else the primary one), moved
// and cut so that the window lies wholly on that screen's free area.
void TformMain::RestoreMainWindowGeometry() {
  const QString size = QStringLiteral("Size");
  const bool positionStored = SettingsStored(*SettingsIni, size, {QStringLiteral("Left"), QStringLiteral("Top")});
  const QRect stored(positionStored ? ReadSettingInt(*SettingsIni, size, QStringLiteral("Left")) : 0,
                     positionStored ? ReadSettingInt(*SettingsIni, size, QStringLiteral("Top")) : 0,
                     ReadSettingInt(*SettingsIni, size, QStringLiteral("Width")),
                     ReadSettingInt(*SettingsIni, size, QStringLiteral("Height")));
  const QScreen *screen = positionStored ? QGuiApplication::screenAt(stored.center()) : nullptr;
  if (!screen)
    screen = QGuiApplication::primaryScreen();
  const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  setGeometry(PlaceWindowRect(stored, positionStored, available));
  switch (ReadSettingInt(*SettingsIni, size, QStringLiteral("State"))) {
  case 0: setWindowState(Qt::WindowNoState); break;
  case 2: setWindowState(Qt::WindowMinimized); break;
  default: setWindowState(Qt::WindowMaximized); break;
  }
}

void TformMain::StepEditorOptions() {
  const TMemIniFile &ini = *SettingsIni;
  actionWordWrap->setChecked(ReadSettingBool(ini, kOther, QStringLiteral("WordWrap")));
  barOptionsWordWrap->setChecked(actionWordWrap->isChecked());
  actionSelection->setChecked(ReadSettingBool(ini, kOther, QStringLiteral("Selection")));
  barOptionsSelection->setChecked(actionSelection->isChecked());
  actionSelectionDirect->setChecked(ReadSettingBool(ini, kOther, QStringLiteral("SelectionDirect")));
  barOptionsSelectionDirect->setChecked(actionSelectionDirect->isChecked());

  LoadReplaceSwitches();
  menuWindowTileMode->setChecked(ReadSettingBool(ini, kOther, QStringLiteral("SplitVertical")));
}

void TformMain::StepDocumentTabs() {
  barFiles->hide();
  FFileListMultiLine = ReadSettingBool(*SettingsIni, kOther, QStringLiteral("FileListMultiLine"));
  FFileListStyle = ReadSettingInt(*SettingsIni, kOther, QStringLiteral("FileListStyle"));
  tabControlFiles->setDocumentMode(FFileListStyle != 1);
}

void TformMain::StepBrowser() {
  const QString browser = QStringLiteral("Browser");
  FPreviewIE = ReadSettingBool(*SettingsIni, browser, QStringLiteral("IE"));
  FPreviewMOZ = ReadSettingBool(*SettingsIni, browser, QStringLiteral("MOZ"));
  FSavePreview = ReadSettingInt(*SettingsIni, browser, QStringLiteral("SavePreview"));
  menuFileBrowserPreviewIE->setVisible(FPreviewIE);
  barOptionsBrowserPreviewIE->setVisible(FPreviewIE);
  menuFileBrowserPreviewMOZ->setVisible(FPreviewMOZ);
  barOptionsBrowserPreviewMOZ->setVisible(FPreviewMOZ);
}

void TformMain::StepActivePages() {
  const TMemIniFile &ini = *SettingsIni;
  // An index outside the page control selects nothing and is written back as read.
  FActivePageRead = ReadSettingInt(ini, kOther, QStringLiteral("ActivePage"));
  FActivePageInfosRead = ReadSettingInt(ini, kOther, QStringLiteral("ActivePageInfos"));
  if (FActivePageRead >= 0 && FActivePageRead < pageControlFeature->count())
    pageControlFeature->setCurrentIndex(FActivePageRead);
  if (FActivePageInfosRead >= 0 && FActivePageInfosRead < pageControlInfos->count())
    pageControlInfos->setCurrentIndex(FActivePageInfosRead);
  const std::pair<QTabBar *, const char *> tabs[] = {
      {CodeBrowser().advTabSetCodeBrowser, "ActivePageCodeBrowser"}, {Functions().advTabSetFunctionsType, "ActivePageFunctionsType"},
      {Checks().advTabSetCheck, "ActivePageCheck"},             {advTabSetCode, "ActivePageCode"},
      {Functions().advTabSetFunctions, "ActivePageFunctions"},     {ColorPage().advTabSetColor, "ActivePageColor"}};
  for (const auto &[tabSet, key] : tabs) {
    const int index = ReadSettingInt(ini, kOther, QLatin1String(key));
    if (index >= 0 && index < tabSet->count())
      tabSet->setCurrentIndex(index);
  }
  const auto isActive = [this](QWidget *page) {
    for (QTabWidget *control : {pageControlFeature, pageControlInfos})
      if (control->currentWidget() == page)
        return true;
    return false;
  };
  FProjectPageActive = isActive(Projects().pageProject);
  FCodeBrowserPageActive = isActive(pageCodeBrowser);
  FCheckPageActive = isActive(pageCheck);
  FAlertUnknownType = ReadSettingBool(ini, kOther, QStringLiteral("AlertUnknownType"));
  FEditorSettings = TEditorSettings::Read(ini);
}

void TformMain::StepCodeBrowser() {
  for (int i = 0; i < 10; ++i)
    CodeBrowser().FCodeBrowserExpanded[i] = ReadSettingBool(*SettingsIni, QStringLiteral("Codebrowser"), QStringLiteral("State_%1").arg(i));
  Snippets().BuildCodeSnippetMenu();

  const int count = treeViewCode->topLevelItemCount();
  if (count == 0)
    return;
  QList<QTreeWidgetItem *> nodes;  // every node in tree order: the absolute node numbers
  for (int i = 0; i < count; ++i) {
    QTreeWidgetItem *top = treeViewCode->topLevelItem(i);
    nodes << top;
    for (int j = 0; j < top->childCount(); ++j)
      nodes << top->child(j);
  }
  const QString section = QStringLiteral("TreeCode");
  if (SettingsIni->SectionExists(section)) {
    for (int i = 0; i < count; ++i)
      treeViewCode->topLevelItem(i)->setExpanded(ReadSettingBool(*SettingsIni, section, QStringLiteral("Node_%1").arg(i)));
    const int top = ReadSettingInt(*SettingsIni, section, QStringLiteral("TopItem"));
    if (top >= 0 && top < nodes.size())
      treeViewCode->scrollToItem(nodes[top], QAbstractItemView::PositionAtTop);
    const int selected = ReadSettingInt(*SettingsIni, section, QStringLiteral("Selected"));
    if (selected >= 0 && selected < nodes.size())
      treeViewCode->setCurrentItem(nodes[selected]);
  } else {
    treeViewCode->collapseAll();
    treeViewCode->scrollToItem(nodes.first(), QAbstractItemView::PositionAtTop);
    treeViewCode->setCurrentItem(nodes.first());
  }
}

void TformMain::StepSplitLists() {
  SplitKeyValueList(HtmlParamTags, HtmlParamLists);
  SplitKeyValueList(HtmlAttributeNames, HtmlAttributeValues);
  SplitKeyValueList(CssAttributeNames, CssAttributeValues);
  RebuildHtmlTagItems();
  Snippets().FillSpecialCharsList();
}

void TformMain::StepHighlighters() {
  Snippets().IndexCodeSnippets();
  LoadHighlighterExtensions();

  // Punctuation breaks words everywhere; "#" and "$" only where they cannot
  // start a name of the language.
  TSrcCharSet punctuation = TSrcCharSet::FromChars(u"!\":;=?");
  punctuation.AddRange(u'\'', u'/');
  punctuation.AddRange(u'[', u'^');
  punctuation.AddRange(u'{', u'}');
  for (TSrcCustomHighlighter *highlighter : std::initializer_list<TSrcCustomHighlighter *>{
           srcGeneral.get(), srcXml.get(), srcSql.get(), srcIni.get(), srcJavascript.get()})
    highlighter->SetWordBreakChars(highlighter->WordBreakChars() + punctuation + TSrcCharSet::FromChars(u"#$"));
  for (TSrcCustomHighlighter *highlighter : {srcSmarty.get(), srcPhp.get()})
    highlighter->SetWordBreakChars(highlighter->WordBreakChars() + punctuation + TSrcCharSet::FromChars(u"#"));
  for (TSrcCustomHighlighter *highlighter : {srcCss.get(), srcHtml.get()})
    highlighter->SetWordBreakChars(highlighter->WordBreakChars() + punctuation + TSrcCharSet::FromChars(u"$"));

  const TMemIniFile &ini = *SettingsIni;
  ApplyHighlighterTheme(ReadSettingText(ini, kOther, QStringLiteral("HighlighterTheme")));
  LoadOwnHighlighting();

  FHideInactiveHighlighting = ReadSettingBool(ini, kOther, QStringLiteral("HideInactiveHighlighting"));
  srcHtml->SetActiveHighlighterSwitch(FHideInactiveHighlighting);
  srcHtmlExtra->SetActiveHighlighterSwitch(FHideInactiveHighlighting);
  ApplyHighlighterVersions(ReadSettingInt(ini, kOther, QStringLiteral("HighlightingVersionHtml")),
                           ReadSettingInt(ini, kOther, QStringLiteral("HighlightingVersionPhp")),
                           ReadSettingInt(ini, kOther, QStringLiteral("HighlightingVersionCss")));
  PairHighlight.Mode = ReadSettingInt(ini, kOther, QStringLiteral("HighlightingStartEnd"));
  PairHighlight.CompleteTags = ReadSettingBool(ini, kOther, QStringLiteral("HighlightingCompleteTags"));
  PairHighlight.Foreground = ReadSettingColor(ini, kOther, QStringLiteral("HighlightingStartEndForeground"));
  PairHighlight.Background = ReadSettingColor(ini, kOther, QStringLiteral("HighlightingStartEndBackground"));
}

void TformMain::StepTranslateTexts() {
  const QString line = GetString(QStringLiteral("ListView_Line"), QStringLiteral("Zeile"));
  const QString type = GetString(QStringLiteral("ListView_Type"), QStringLiteral("Typ"));
  const QString message = GetString(QStringLiteral("ListView_Message"), QStringLiteral("Meldung"));
  Checks().listViewHTML->setHeaderLabels({line, type, message});
  Checks().listViewPHP->setHeaderLabels({line, type, message});
  Checks().listViewFiles->setHeaderLabels({GetString(QStringLiteral("ListView_File"), QStringLiteral("Datei")), type,
                                  GetString(QStringLiteral("ListView_Count"), QStringLiteral("Anzahl"))});
  Explorer().listViewExplorerProtocol->setHeaderLabels(
      {GetString(QStringLiteral("ListViewProtocol_Time"), QStringLiteral("Uhrzeit")),
       GetString(QStringLiteral("ListViewProtocol_Message"), QStringLiteral("Nachricht"))});
  listViewSpecialChars->headerItem()->setText(1, GetString(QStringLiteral("ListViewSpecialChars_HTML"), QStringLiteral("HTML")));
  listViewSpecialChars->headerItem()->setText(2, GetString(QStringLiteral("ListViewSpecialChars_Char"), QStringLiteral("Zeichen")));
  const auto tabs = [this](QTabBar *bar, const QList<std::pair<const char *, const char *>> &texts) {
    for (int i = 0; i < texts.size() && i < bar->count(); ++i)
      bar->setTabText(i, GetString(QLatin1String(texts[i].first), QString::fromUtf8(texts[i].second)));
  };
  tabs(advTabSetCode, {{"TabCode_Code", "Code"}, {"TabCode_SpecialChars", "Sonderzeichen"}});
  tabs(Functions().advTabSetFunctions, {{"FunctionsViewModeGrouped", "Gruppiert"}, {"FunctionsViewModeAlpha", "Alphabetisch"}});
  tabs(ColorPage().advTabSetColor, {{"ColorsList", "Liste"}, {"ColorsRGB", "RGB"}, {"ColorsHSV", "HSV"}});
  tabs(Checks().advTabSetCheck, {{"CheckFiles", "Dateien"}, {"CheckHTML", "HTML"}, {"CheckPHP", "PHP"}, {"CheckCSS", "CSS"}});
  tabs(CodeBrowser().advTabSetCodeBrowser, {{"CodeBrowserHTML", "HTML"}, {"CodeBrowserPHP", "PHP"}, {"CodeBrowserCSS", "CSS"}});
  Projects().listViewProjects->setHeaderLabels({GetString(QStringLiteral("ListView_Name"), QStringLiteral("Name")),
                                     GetString(QStringLiteral("ListView_Path"), QStringLiteral("Pfad"))});
  const std::pair<const char *, const char *> ftpColumns[] = {
      {"ListViewExplorerFTP_Name", "Name"},          {"ListViewExplorerFTP_Size", "Größe"},
      {"ListViewExplorerFTP_Type", "Typ"},           {"ListViewExplorerFTP_Changes", "Geändert am"},
      {"ListViewExplorerFTP_Groupname", "Gruppenname"}, {"ListViewExplorerFTP_Ownername", "Besitzer"},
      {"ListViewExplorerFTP_Attributs", "Attribute"}};
  for (int i = 0; i < 7; ++i)
    Explorer().listViewExplorerFTP->headerItem()->setText(i, GetString(QLatin1String(ftpColumns[i].first),
                                                            QString::fromUtf8(ftpColumns[i].second)));
  panelFeature->setWindowTitle(GetString(QStringLiteral("PanelFeature"), QStringLiteral("Features")));
  panelExplorer->setWindowTitle(GetString(QStringLiteral("PanelExplorer"), QStringLiteral("Explorer")));
  panelInfos->setWindowTitle(GetString(QStringLiteral("PanelInfos"), QStringLiteral("Informationen")));
  const QString noHighlighting = GetString(QStringLiteral("NoHighlighting"), QStringLiteral("Kein Highlighting"));
  if (barOptionsHighlighter->count() == 0)
    barOptionsHighlighter->addItem(noHighlighting);
  else
    barOptionsHighlighter->setItemText(0, noHighlighting);
  barOptionsHighlighter->setCurrentIndex(0);

  QStringList undoTexts;
  for (int i = 0; i < UndoReasonTextKeys().size(); ++i)
    undoTexts << GetString(UndoReasonTextKeys()[i], UndoReasonTextDefaults().value(i));
  SetUndoReasonTexts(undoTexts);
  FDeleteOriginalCaption = GetString(QStringLiteral("DeleteOriginal"), QStringLiteral("Ursprüngliche Datei löschen?"));
  FReportTexts = {GetString(QStringLiteral("WarningTitleNormal"), QStringLiteral("Warnung")),
                  GetString(QStringLiteral("WarningTitleExt"), QStringLiteral("Warnung: %s")),
                  GetString(QStringLiteral("WarningDescriptionNormal"), QStringLiteral("Ein Fehler ist aufgetreten")),
                  GetString(QStringLiteral("WarningDescriptionExt"),
                            QStringLiteral("Ein Fehler vom Typ '%s' ist aufgetreten: %s"))};
  const std::pair<const char *, const char *> treeTexts[] = {
      {"TreeViewCode_Html", "HTML"},
      {"TreeViewCode_FunctionsWithoutClasses", "Methoden ohne Klassenbezug"},
      {"TreeViewCode_Interfaces", "Interfaces"},
      {"TreeViewCode_Variables", "Variablen"},
      {"TreeViewCode_Constants", "Konstanten"},
      {"TreeViewCode_Classes", "Klassen"},
      {"TreeViewCode_Includes", "Include-Dateien"},
      {"TreeViewCode_Css", "Definitionen"},
      {"TreeViewCode_Comments", "Kommentare"}};
  CodeBrowser().FTreeViewCodeTexts.clear();
  for (const auto &[key, text] : treeTexts)
    CodeBrowser().FTreeViewCodeTexts << GetString(QLatin1String(key), QString::fromUtf8(text));
  FFunctionText = GetString(QStringLiteral("Function"), QStringLiteral("Methode"));
  FConstantText = GetString(QStringLiteral("Constant"), QStringLiteral("Konstante"));
  FVariableText = GetString(QStringLiteral("Variable"), QStringLiteral("Variable"));
  FClassText = GetString(QStringLiteral("Class"), QStringLiteral("Klasse"));
  FInterfaceText = GetString(QStringLiteral("Interface"), QStringLiteral("Interface"));
  const std::pair<const char *, const char *> hintTexts[] = {
      {"InsertColor", "Farbe einfügen"},
      {"InsertLink", "Link einfügen"},
      {"Line", "Zeile"},
      {"EmphasizedLine", "Hervorgehobene Zeile"},
      {"Selection", "Markierung"},
      {"VisibleLines", "Sichtbare Zeilen"},
      {"ActiveLine", "Aktive Zeile"},
      {"Bookmark", "Lesezeichen"},
      {"InfoColor", "STRG+Linke Maustaste um den Farb-Dialog zu öffnen"},
      {"InfoFile", "STRG+Linke Maustaste um die Datei zu öffnen"},
      {"InfoDeclaration", "STRG+Linke Maustaste drücken um zur Deklaration zu gehen"}};
  FEditorHintTexts.clear();
  for (const auto &[key, text] : hintTexts)
    FEditorHintTexts << GetString(QLatin1String(key), QString::fromUtf8(text));
  FStatusChange = GetString(QStringLiteral("Change"), QStringLiteral("Geändert"));
  FStatusSel = GetString(QStringLiteral("Sel"), QStringLiteral("Markierte Zeilen: %d"));
  FStatusInsert = GetString(QStringLiteral("Insert"), QStringLiteral("Einfügen"));
  FStatusReadOnly = GetString(QStringLiteral("ReadOnly"), QStringLiteral("Schreibgeschützt"));
  FStatusOverwrite = GetString(QStringLiteral("Overwrite"), QStringLiteral("Überschreiben"));
  FAllFilesFilter = GetString(QStringLiteral("AllFiles"), QStringLiteral("Alle Dateien")) + QStringLiteral("|*");
  FApplicationsFilter = GetString(QStringLiteral("Applications"), QStringLiteral("Anwendungen")) +
                        QStringLiteral("|*|") + FAllFilesFilter;
  FImageDialogFilter = GetString(QStringLiteral("AllImages"), QStringLiteral("Alle Bild-Dateien")) +
                       QStringLiteral("|*.bmp;*.gif;*.jpg;*.jpeg;*.png|") + FAllFilesFilter +
                       QStringLiteral("|GIF|*.gif|JPEG|*.jpg;*.jpeg|PNG|*.png|Bitmap|*.bmp");
  Explorer().FFavoritesMarker = GetString(QStringLiteral("Favorites"), QStringLiteral("Favoriten"));
}

void TformMain::StepFavorites() {
  Explorer().barExplorerLeftDrivesComboBox->insertItem(0, Explorer().FFavoritesMarker);
  Explorer().barExplorerRightDrivesComboBox->insertItem(0, Explorer().FFavoritesMarker);
  Explorer().barExplorerLeftDrivesComboBox->setCurrentIndex(0);
  Explorer().barExplorerRightDrivesComboBox->setCurrentIndex(0);
}

void TformMain::StepPrinter() {
  TPrintController &print = Print();
  print.LoadPrintMargins();
  print.FPrintSettings = TPrintSettings::Read(*SettingsIni);
}

void TformMain::StepGutterAndCompletion() {
  const TMemIniFile &ini = *SettingsIni;
  FGutterMouseLeft = ReadSettingInt(ini, kOther, QStringLiteral("GutterMouseLeft"));
  FGutterMouseMiddle = ReadSettingInt(ini, kOther, QStringLiteral("GutterMouseMiddle"));
  FGutterMouseRight = ReadSettingInt(ini, kOther, QStringLiteral("GutterMouseRight"));
  FCompletionSettings = TCompletionSettings::Read(ini);
  FAllPanelsHiddenAtStart = panelFeature->isHidden() && panelInfos->isHidden() && panelExplorer->isHidden();
}

void TformMain::StepOptimizeOptions() {
  Checks().FOptimizerSettings = TOptimizerSettings::Read(*SettingsIni);
}

void TformMain::StepPluginsList() {
  Plugins().DoCreatePluginsList();
  for (QAction *item : barPlugins->actions())
    item->setEnabled(false);
  for (QAction *item : barScripts->actions())
    item->setEnabled(false);
  const QList<QAction *> extras = menuExtras->actions();
  if (extras.size() > 14)
    for (int i = 10; i <= extras.size() - 5; ++i)
      SetVisibleEnabled(extras[i], false, false);
}

void TformMain::StepShortcuts() { Shortcuts().LoadShortcuts(); }

void TformMain::StepReplacementsList() { Functions().DoCreateReplacementsList(); }

void TformMain::StepFunctionsList() {
  Functions().DoCreateFunctionsList(Functions().advTabSetFunctionsType->currentIndex() == 0);
  Functions().DoCreateJavascriptFunctionsList(Functions().advTabSetFunctionsType->currentIndex() == 1);
}

void TformMain::StepClipboard() { Clipboard().JoinClipboardChain(); }

void TformMain::StepExplorerSettings() {
  Explorer().LoadExplorerSettings();
  ApplyRibbonStyle();
}

void TMruList::LoadFromIni(const TMemIniFile &ini, const QString &section) {
  Items.clear();
  for (int i = 1; i <= MaxItems; ++i) {
    const QString item = ReadSettingText(ini, section, QStringLiteral("MRU%1").arg(i));
    if (!item.isEmpty())
      Items << item;
  }
}

// Rewrites the section in place, so a settings file keeps its order. A name
// the settings file cannot hold is left out and the numbers stay gapless.
void TMruList::SaveToIni(TMemIniFile &ini, const QString &section) const {
  int count = 0;
  for (const QString &item : Items)
    if (count < MaxItems && WriteSettingText(ini, section, QStringLiteral("MRU%1").arg(count + 1), item))
      ++count;
  for (const QString &key : ini.ReadSection(section)) {
    bool ok = false;
    const int number = key.mid(3).toInt(&ok);
    if (!key.startsWith(QLatin1String("MRU"), Qt::CaseInsensitive) || !ok || number > count)
      ini.DeleteKey(section, key);
  }
}

void TformMain::RebuildRecentMenus() {
  for (QAction *action : menuFileLatest->actions())
    if (action->property("Recent").toBool())
      delete action;
  QAction *before = menuFileLatest->actions().value(0);
  for (const QString &file : tbxMRUList.Items) {
    auto *item = new QAction(file, menuFileLatest);
    item->setProperty("Recent", true);
    connect(item, &QAction::triggered, this, [this, file] { DoOpenLatestFile(file); });
    menuFileLatest->insertAction(before, item);
  }
  menuProjectLatest->clear();
  for (const QString &project : tbxMRUListProject.Items) {
    QAction *item = menuProjectLatest->addAction(tbxMRUListProject.ShowPaths ? project : QFileInfo(project).completeBaseName());
    item->setProperty("Recent", true);
    connect(item, &QAction::triggered, this, [this, project] { Projects().DoOpenProjectByList(project); });
  }
  // "Liste leeren" only while the list has entries.
  if (!tbxMRUListProject.Items.isEmpty()) {
    menuProjectLatest->addSeparator();
    connect(menuProjectLatest->addAction(GetString(QStringLiteral("ClearList"), QStringLiteral("Liste leeren"))),
            &QAction::triggered, this, [this] { Projects().DoClearLatestProjects(); });
  }
}
