// The main window's start-up: the steps of FormCreate, each advancing the loading window.
#include "app/uMain.h"
#include "app/uMainBuilder.h"
#include "codeassist/CodeBrowserController.h"
#include "codeassist/CodeSnippetsController.h"
#include "codeassist/FunctionsController.h"
#include "codeassist/uCodeTree.h"
#include "services/widgets/hvImageListView.h"
#include "settings/PrintController.h"
#include "settings/ShortcutsController.h"
#include "tools/PluginsController.h"
#include "tools/ToolsController.h"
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
  // The result of ReadProgramLines is not looked at: a failed read and an empty file both come
  // back as whatever stands in lines, so no caller can tell the two apart.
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

// Declared ahead because StepGeometry calls it further up than its body, which stands in the
// second unnamed namespace. Both blocks are the same namespace of this source file, so the
// declaration and the body have to keep the same signature.
void RestoreMainWindowGeometry(TformMain &m);

}  // namespace

// The steps of FormCreate, in the order of CreateSteps(); a friend of the
// main window, so the steps reach its private members.
class TformMainStartUp {
public:
  static void StepComponents(TformMain &m);
  static void StepSettingsStore(TformMain &m);
  static void StepPlaceSidePages(TformMain &m);
  static void StepLoadListFiles(TformMain &m);
  static void StepLanguage(TformMain &m);
  static void StepPhpSource(TformMain &m);
  static void StepReadOptions(TformMain &m);
  static void StepTidyAndSql(TformMain &m);
  static void StepReadSearch(TformMain &m);
  static void StepExplorerViewModes(TformMain &m);
  static void StepPanelsAndThumbnails(TformMain &m);
  static void StepStyleAndTheme(TformMain &m);
  static void StepRecentFiles(TformMain &m);
  static void StepProjects(TformMain &m);
  static void StepGeometry(TformMain &m);
  static void StepEditorOptions(TformMain &m);
  static void StepDocumentTabs(TformMain &m);
  static void StepBrowser(TformMain &m);
  static void StepActivePages(TformMain &m);
  static void StepCodeBrowser(TformMain &m);
  static void StepSplitLists(TformMain &m);
  static void StepHighlighters(TformMain &m);
  static void StepTranslateTexts(TformMain &m);
  static void StepFavorites(TformMain &m);
  static void StepPrinter(TformMain &m);
  static void StepGutterAndCompletion(TformMain &m);
  static void StepOptimizeOptions(TformMain &m);
  static void StepPluginsList(TformMain &m);
  static void StepScriptEngine(TformMain &m);
  static void StepDatabaseAccounts(TformMain &m);
  static void StepShortcuts(TformMain &m);
  static void StepReplacementsList(TformMain &m);
  static void StepFunctionsList(TformMain &m);
  static void StepClipboard(TformMain &m);
  static void StepExplorerSettings(TformMain &m);
};

// The table is built on the first call and kept for the life of the program. An entry holds the
// text for the loading window, the bar width and the function to run. An entry with a null text
// runs under the text and width of the entry before it: StepReadOptions still runs under "Load
// settings..." at 88, and StepOptimizeOptions moves the bar to 110. The given widths grow by 22
// each time, from 44 to 396.
const std::vector<TformMain::TCreateStep> &TformMain::CreateSteps() {
  // The order carries dependencies. StepSettingsStore opens SettingsIni, which most later steps
  // read. StepLoadListFiles fills the lists that StepSplitLists takes apart. StepLanguage picks
  // the language before StepTranslateTexts asks for texts, and StepTranslateTexts sets the marker
  // that StepFavorites inserts. The password key is set before the FTP and database accounts are
  // loaded. A new step goes after all the steps whose results it uses.
  static const std::vector<TCreateStep> steps = {
      {"Load settings...", 44, &TformMainStartUp::StepComponents},
      {nullptr, 0, &TformMainStartUp::StepSettingsStore},
      {"Load data...", 66, &TformMainStartUp::StepPlaceSidePages},
      {nullptr, 0, &TformMainStartUp::StepLoadListFiles},
      {"Load settings...", 88, &TformMainStartUp::StepLanguage},
      {nullptr, 0, &TformMainStartUp::StepPhpSource},
      {nullptr, 0, &TformMainStartUp::StepReadOptions},
      {nullptr, 0, &TformMainStartUp::StepTidyAndSql},
      {nullptr, 0, &TformMainStartUp::StepReadSearch},
      {nullptr, 0, &TformMainStartUp::StepExplorerViewModes},
      {nullptr, 0, &TformMainStartUp::StepPanelsAndThumbnails},
      {nullptr, 0, &TformMainStartUp::StepStyleAndTheme},
      {nullptr, 0, &TformMainStartUp::StepRecentFiles},
      {nullptr, 0, &TformMainStartUp::StepProjects},
      {nullptr, 0, &TformMainStartUp::StepGeometry},
      {nullptr, 0, &TformMainStartUp::StepEditorOptions},
      {nullptr, 0, &TformMainStartUp::StepDocumentTabs},
      {nullptr, 0, &TformMainStartUp::StepBrowser},
      {nullptr, 0, &TformMainStartUp::StepActivePages},
      {nullptr, 0, &TformMainStartUp::StepCodeBrowser},
      {nullptr, 0, &TformMainStartUp::StepSplitLists},
      {nullptr, 0, &TformMainStartUp::StepHighlighters},
      {nullptr, 0, &TformMainStartUp::StepTranslateTexts},
      {nullptr, 0, &TformMainStartUp::StepFavorites},
      {nullptr, 0, &TformMainStartUp::StepPrinter},
      {nullptr, 0, &TformMainStartUp::StepGutterAndCompletion},
      {"Load optimize options...", 110, &TformMainStartUp::StepOptimizeOptions},
      {"Load plugins and scripts...", 132, &TformMainStartUp::StepPluginsList},
      {"Activate scripting engine...", 154, &TformMainStartUp::StepScriptEngine},
      {"Load TopStyle support...", 176, [](TformMain &m) { m.InitTopStyleSupport(); }},
      {"Create button-list...", 198, [](TformMain &m) { m.ApplyToolbarButtons(); }},
      {"Load shortcuts...", 220, &TformMainStartUp::StepShortcuts},
      {"Load replacements-list...", 242, &TformMainStartUp::StepReplacementsList},
      {"Load functions-list...", 264, &TformMainStartUp::StepFunctionsList},
      {"Load websites...", 286, [](TformMain &m) { m.DoCreateWebsitesList(); }},
      {"Load programs...", 308, [](TformMain &m) { m.DoCreateProgramsList(); }},
      {"Load FTP-servers...", 330, [](TformMain &m) { m.LoadFtpAccounts(); }},
      {"Load database-servers...", 352, &TformMainStartUp::StepDatabaseAccounts},
      {"Initialize clipboard-viewer...", 374, &TformMainStartUp::StepClipboard},
      {"Create file-list...", 396, &TformMainStartUp::StepExplorerSettings},
  };
  return steps;
}

// Walks the table once from top to bottom. The loading window is advanced before the step is
// called, so the text names the work that is about to begin, not the work just done.
void TformMain::FormCreate() {
  for (const TCreateStep &step : CreateSteps()) {
    // Without this test a silent step would pass an empty text and a width of 0, and the bar would
    // jump back between two visible steps.
    if (step.LoadingText)
      LoadingStep(QString::fromLatin1(step.LoadingText), step.BarWidth);
    step.Call(*this);
  }
}

// Puts the run-time state at its fixed starting values. SettingsIni is created only in the next
// step, so a value that comes from the settings must not be read here.
void TformMainStartUp::StepComponents(TformMain &m) {
  m.TagInspector().EnableRows(false);
  // Set directly: the lock's event round would lay out and polish the window being built, all of
  // which is done again when it shows; with no document yet there is nothing to refresh.
  m.FPanelUpdateLock = false;
  m.FUntitledCount = 0;
  m.FShowCount = 0;
  m.Search().FSearchScope = 1;
  m.FDestroyed = false;
  m.FLastActivatedFile.clear();
  // The active list is a pointer to one of the explorer's own lists. It starts on the left one, so
  // it already has a target before the view modes are restored in StepExplorerViewModes.
  m.Explorer().FActiveExplorerList = m.Explorer().listViewExplorerLeft;
  m.FCloseNoToAll = m.FCloseYesToAll = m.FCloseStop = false;
  m.FCloseContinue = true;
  ProcessRunState().FProcessAbort = false;
  ProcessRunState().FProcessRunning = false;
  m.ColorPage().UpdateColorControls();
}

void TformMainStartUp::StepSettingsStore(TformMain &m) {
  // The old object is released first, so a repeated run does not leak it; delete accepts a null
  // pointer. Pointers or references taken from the earlier object are dead after this line, which
  // is why the steps fetch *SettingsIni anew instead of keeping it.
  delete SettingsIni;
  SettingsIni = new TMemIniFile(UserDataPath(QStringLiteral("data/config.dat")));
  // The key of the saved FTP and database passwords, before either list is read.
  SetPasswordCipherKey(ReadSettingText(*SettingsIni, QStringLiteral("Security"), QStringLiteral("PasswordCipherKey")));
}

void TformMainStartUp::StepPlaceSidePages(TformMain &m) { m.PlaceSidePages(); }

// Fills the lists with the raw lines of the data files. Nothing is taken apart here: splitting the
// name and value lists and building the tag items is left to StepSplitLists.
void TformMainStartUp::StepLoadListFiles(TformMain &m) {
  ClearSharedLists();
  struct TListFile {
    const char *File;
    QStringList *List;
  };
  // Pairs a file name with the address of the list it fills, so a further list file needs one more
  // row and no other code. Most targets are shared lists; the last two belong to the search and
  // snippets controllers, which therefore must exist by now.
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
      {"search_extensions.dat", &m.Search().FSearchExtensions},
      {"auto_complete.dat", &m.Snippets().FAutoCompleteList},
  };
  // Each list is replaced as a whole, not appended to. A file that has gone missing thus leaves an
  // empty list and not the lines of an earlier load.
  for (const TListFile &file : files)
    *file.List = ReadListFile(QLatin1String(file.File));
  // Read once for both explorer sides. The entries go in without the favorites marker, which has
  // no translated text yet; StepFavorites later puts it at position 0 and moves them down by one,
  // so three favorites at 0 to 2 end up at 1 to 3.
  const QStringList favorites = ReadListFile(QStringLiteral("favorites.dat"));
  m.Explorer().barExplorerLeftDrivesComboBox->clear();
  m.Explorer().barExplorerLeftDrivesComboBox->addItems(favorites);
  m.Explorer().barExplorerRightDrivesComboBox->clear();
  m.Explorer().barExplorerRightDrivesComboBox->addItems(favorites);
  m.Search().comboBoxSearch->clear();
  m.Search().comboBoxSearch->addItems(ReadListFile(QStringLiteral("texts_search.dat")));
  m.Search().comboBoxReplace->clear();
  m.Search().comboBoxReplace->addItems(ReadListFile(QStringLiteral("texts_replace.dat")));
}

// A language other than German translates the form before it is first shown.
void TformMainStartUp::StepLanguage(TformMain &m) {
  // The folder has to be known before SetLanguage is called below. The name is appended without a
  // separator, so ProgramDir() has to end with one.
  m.multiLanguageSync->SetIniFilesPath(ProgramDir() + QStringLiteral("languages/"));
  m.FLanguage = ReadSettingText(*SettingsIni, kOther, QStringLiteral("Language"));
  // The forms carry German texts already, so "de" needs no translation. The comparison is exact
  // and case-sensitive: any other value, an empty one included, goes on to SetLanguage.
  if (m.FLanguage != QLatin1String("de"))
    m.multiLanguageSync->SetLanguage(m.FLanguage);
}

void TformMainStartUp::StepPhpSource(TformMain &m) {
  // The window owns the object through the unique_ptr. Running the step again destroys the earlier
  // one, so a raw pointer to it must not be kept across a restart of these steps.
  m.FPhpSource = std::make_unique<TPHPSource>();
  // The executable and the configuration path go through ExpandPathFromProgramDir before they are
  // kept, whereas the help folders read in StepReadOptions are taken over exactly as stored.
  m.FPhpSource->PhpExecutable =
      ExpandPathFromProgramDir(ReadSettingText(*SettingsIni, kOther, QStringLiteral("PHPExecutable")));
  m.FPhpSource->PhpIni = ExpandPathFromProgramDir(ReadSettingText(*SettingsIni, kOther, QStringLiteral("PHPConfig")));
  UseProgramPhpBlocks(*m.FPhpSource);
}

void TformMainStartUp::StepReadOptions(TformMain &m) {
  const TMemIniFile &ini = *SettingsIni;
  m.GeckoRuntimeDir = ReadSettingText(ini, kOther, QStringLiteral("FireFoxPath"));
  // After this the folder is either empty or ends with a separator, so a file name can be appended
  // directly. Both separators count: "gecko" becomes "gecko/", while "gecko\" stays as it is. The
  // empty value is left alone, since a lone "/" would mean the root folder.
  if (!m.GeckoRuntimeDir.isEmpty() && !m.GeckoRuntimeDir.endsWith(QLatin1Char('/')) &&
      !m.GeckoRuntimeDir.endsWith(QLatin1Char('\\')))
    m.GeckoRuntimeDir += QLatin1Char('/');
  m.Host().FSelfHtmlDir = ReadSettingText(ini, kOther, QStringLiteral("SelfHTMLDir"));
  m.Host().FSelfPhpDir = ReadSettingText(ini, kOther, QStringLiteral("SelfPHPDir"));
  m.FTray.ShowQuickMenu = ReadSettingBool(ini, kOther, QStringLiteral("QuickMenu"));
  m.FFilterIndex = ReadSettingInt(ini, kOther, QStringLiteral("FilterIndex"));
  m.FTray.MinimizeToSysTray = ReadSettingBool(ini, kOther, QStringLiteral("MinimizeToSysTray"));
}

void TformMainStartUp::StepTidyAndSql(TformMain &m) {
  m.Checks().LoadTidyConfiguration();
  m.srcSql->SetDialect(TSrcSqlDialect::All);
}

// Only the fields of the search controller are filled here; its input boxes got their entries in
// StepLoadListFiles. No scope is read among these switches, so FSearchScope keeps the 1 set in
// StepComponents.
void TformMainStartUp::StepReadSearch(TformMain &m) {
  const TMemIniFile &ini = *SettingsIni;
  const QString search = QStringLiteral("Search");
  m.Search().FSearchAllFiles = ReadSettingBool(ini, search, QStringLiteral("AllFiles"));
  m.Search().FSearchSubDirs = ReadSettingBool(ini, search, QStringLiteral("SubDirs"));
  m.Search().FSearchCursor = ReadSettingBool(ini, search, QStringLiteral("Cursor"));
  m.Search().FSearchMatchCase = ReadSettingBool(ini, search, QStringLiteral("MatchCase"));
  m.Search().FSearchWholeWords = ReadSettingBool(ini, search, QStringLiteral("WholeWords"));
  m.Search().FSearchRegularExpression = ReadSettingBool(ini, search, QStringLiteral("RegularExpression"));
  m.Search().FSearchSilentReplace = ReadSettingBool(ini, search, QStringLiteral("SilentReplace"));
  m.Search().FSearchSilentSearch = ReadSettingBool(ini, search, QStringLiteral("SilentSearch"));
  m.Search().FSearchDeleteResults = ReadSettingBool(ini, search, QStringLiteral("DeleteResults"));
  m.Search().FSearchAgain = ReadSettingBool(ini, search, QStringLiteral("SearchAgain"));
}

void TformMainStartUp::StepExplorerViewModes(TformMain &m) {
  const QString left = ReadSettingText(*SettingsIni, QStringLiteral("Explorer"), QStringLiteral("ViewModeLeft"));
  const QString right = ReadSettingText(*SettingsIni, QStringLiteral("Explorer"), QStringLiteral("ViewModeRight"));
  TExplorerController &explorer = m.Explorer();
  // The stored text is matched exactly, and whatever is not recognised falls to the last choice of
  // that side: thumbnails on the left, the protocol on the right. The two sides know different
  // names, so "FTP" is valid on the right but gives thumbnails on the left.
  explorer.DoChangeExplorerViewMode(left == QLatin1String("Explorer")      ? explorer.barExplorerLeftExplorer
                                    : left == QLatin1String("OpenedFiles") ? explorer.barExplorerLeftOpenedFiles
                                                                           : explorer.barExplorerLeftThumbnails);
  explorer.DoChangeExplorerViewMode(right == QLatin1String("Explorer") ? explorer.barExplorerRightExplorer
                                    : right == QLatin1String("FTP")    ? explorer.barExplorerRightFTP
                                                                       : explorer.barExplorerRightProtocol);
}

void TformMainStartUp::StepPanelsAndThumbnails(TformMain &m) {
  m.Checks().SetRefreshCheck(ReadSettingBool(*SettingsIni, kOther, QStringLiteral("RefreshCheck")));
  m.CodeBrowser().checkBoxCodeBrowser->setChecked(
      ReadSettingBool(*SettingsIni, kOther, QStringLiteral("RefreshCodeBrowser")));
  // Asks isHidden() and not isVisible(), because the main window is not shown yet and isVisible()
  // would be false for every child. isHidden() tells whether the list itself was hidden. The two
  // buttons between the lists are usable only while both lists are there.
  const bool bothShellLists =
      !m.Explorer().listViewExplorerLeft->isHidden() && !m.Explorer().listViewExplorerRight->isHidden();
  m.Explorer().barExplorerMiddleDown->setEnabled(bothShellLists);
  m.Explorer().barExplorerMiddleUp->setEnabled(bothShellLists);
  m.Explorer().listViewExplorerThumbnails->SetImgWidth(
      ReadSettingInt(*SettingsIni, QStringLiteral("Thumbnails"), QStringLiteral("Width")));
  m.Explorer().listViewExplorerThumbnails->SetImgHeight(
      ReadSettingInt(*SettingsIni, QStringLiteral("Thumbnails"), QStringLiteral("Height")));
}

void TformMainStartUp::StepStyleAndTheme(TformMain &m) {
  // The stored number is turned into a menu style by MenuStyleOf and not cast, so the mapping of
  // numbers to styles stays in that one place.
  m.FStyle.MenuStyle = m.MenuStyleOf(ReadSettingInt(*SettingsIni, QStringLiteral("Style"), QStringLiteral("MenuStyle")));
  // The toolbar layout is loaded only while the MenuStyleChanged flag is off. With the flag set,
  // this step leaves the toolbars as they stand and goes straight on to the theme.
  if (!ReadSettingBool(*SettingsIni, QStringLiteral("Style"), QStringLiteral("MenuStyleChanged")))
    m.LoadToolbarLayout();
  m.FStyle.Theme = ReadSettingText(*SettingsIni, QStringLiteral("Style"), QStringLiteral("Theme"));
  m.ApplyTheme(m.FStyle.Theme);
}

void TformMainStartUp::StepRecentFiles(TformMain &m) {
  // ShowPaths differs between the two lists: projects appear by their bare name, files with their
  // path. It is set before RebuildRecentMenus, which looks at the project list's switch when it
  // writes the menu texts.
  m.tbxMRUList.ShowPaths = true;
  m.tbxMRUList.LoadFromIni(*SettingsIni, QStringLiteral("LatestFiles"));
  m.tbxMRUListProject.ShowPaths = false;
  m.tbxMRUListProject.LoadFromIni(*SettingsIni, QStringLiteral("LatestProjects"));
  // Called once both lists are loaded, because it rebuilds both menus in one go. It also asks
  // GetString for the text of the clear entry, so the language has to be set by then.
  m.RebuildRecentMenus();
}

void TformMainStartUp::StepProjects(TformMain &m) {
  // Deletes the items of an earlier run; without it a repeated load would list the projects twice.
  m.Projects().listViewProjects->clear();
  for (const QString &line : ReadListFile(QStringLiteral("projects.dat"))) {
    // Leaves out blank lines, such as one at the end of the file, which would otherwise show up as
    // a project without a name.
    if (line.trimmed().isEmpty())
      continue;
    // Separators are unified first, because QFileInfo does not take a backslash as a separator on
    // every platform. The line "work\my.site.prj" gives the name "my.site" in column 0, as
    // completeBaseName() drops only the last suffix, and the folder "work/" in column 1. The
    // suffix itself is not kept in the item.
    const QFileInfo file(StoredPath(line));
    // Passing the list as parent appends the item and hands its ownership to the list, so it is
    // not deleted here.
    auto *item = new QTreeWidgetItem(m.Projects().listViewProjects);
    item->setText(0, file.completeBaseName());
    QString folder = file.path();
    // path() returns the folder without a trailing slash except for the root, which is "/"
    // already; the test keeps that from becoming "//".
    if (!folder.endsWith(QLatin1Char('/')))
      folder += QLatin1Char('/');
    item->setText(1, folder);
    item->setData(0, Qt::UserRole, int(MainImage::Generic));  // image index of a project
    item->setIcon(0, m.imageList.Icon(MainImage::Generic));
  }
}

void TformMainStartUp::StepGeometry(TformMain &m) {
  RestoreMainWindowGeometry(m);
  const QString style = QStringLiteral("Style");
  m.Explorer().FSplitterExplorerMaximized =
      ReadSettingBool(*SettingsIni, style, QStringLiteral("SplitterExplorer_State"));
  m.Explorer().FSplitterExplorerSize = ReadSettingInt(*SettingsIni, style, QStringLiteral("SplitterExplorer_Size"));
  m.Explorer().FSplitterExplorerRestore = ReadSettingInt(*SettingsIni, style, QStringLiteral("SplitterExplorer"));
  // The width of the right panel is set only if the splitter was not stored as maximized. Its
  // height is passed back unchanged, since resize() takes both. The three stored values are kept
  // in the explorer's fields in either case.
  if (!m.Explorer().FSplitterExplorerMaximized)
    m.Explorer().panelExplorerRight->resize(m.Explorer().FSplitterExplorerSize,
                                            m.Explorer().panelExplorerRight->height());
}

namespace {

// The stored place, on the screen it lies on (else the primary one), moved
// and cut so that the window lies wholly on that screen's free area.
void RestoreMainWindowGeometry(TformMain &m) {
  const QString size = QStringLiteral("Size");
  // Left and Top are judged together, because a single coordinate would not give a position. When
  // they are not stored, the zeros put into the rectangle only fill its place, and the flag handed
  // to PlaceWindowRect says so.
  const bool positionStored = SettingsStored(*SettingsIni, size, {QStringLiteral("Left"), QStringLiteral("Top")});
  const QRect stored(positionStored ? ReadSettingInt(*SettingsIni, size, QStringLiteral("Left")) : 0,
                     positionStored ? ReadSettingInt(*SettingsIni, size, QStringLiteral("Top")) : 0,
                     ReadSettingInt(*SettingsIni, size, QStringLiteral("Width")),
                     ReadSettingInt(*SettingsIni, size, QStringLiteral("Height")));
  // The centre decides which screen counts. A window stored at Left 2000 with Width 800 has its
  // centre at x 2399; if the second monitor is gone, no screen contains that point, screenAt()
  // returns null and the primary screen is taken.
  const QScreen *screen = positionStored ? QGuiApplication::screenAt(stored.center()) : nullptr;
  if (!screen)
    screen = QGuiApplication::primaryScreen();
  // The available geometry leaves out areas such as the taskbar. The fixed 1024 by 768 rectangle
  // is used only if the platform reports no screen at all.
  const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  // The geometry is set before the window state, so that a window starting maximized or minimized
  // has this rectangle to return to when it is restored.
  m.setGeometry(PlaceWindowRect(stored, positionStored, available));
  // Only 0 and 2 are matched by number; every other value, 1 included, opens the window maximized.
  switch (ReadSettingInt(*SettingsIni, size, QStringLiteral("State"))) {
  case 0: m.setWindowState(Qt::WindowNoState); break;
  case 2: m.setWindowState(Qt::WindowMinimized); break;
  default: m.setWindowState(Qt::WindowMaximized); break;
  }
}

}  // namespace

void TformMainStartUp::StepEditorOptions(TformMain &m) {
  const TMemIniFile &ini = *SettingsIni;
  // The action takes the stored value, and the toolbar switch is then set from the action and not
  // from the settings, so the two cannot start out differently. setChecked() emits toggled but not
  // triggered, so slots bound to triggered do not run during the start. The two pairs below follow
  // the same pattern.
  m.actionWordWrap->setChecked(ReadSettingBool(ini, kOther, QStringLiteral("WordWrap")));
  m.barOptionsWordWrap->setChecked(m.actionWordWrap->isChecked());
  m.actionSelection->setChecked(ReadSettingBool(ini, kOther, QStringLiteral("Selection")));
  m.barOptionsSelection->setChecked(m.actionSelection->isChecked());
  m.actionSelectionDirect->setChecked(ReadSettingBool(ini, kOther, QStringLiteral("SelectionDirect")));
  m.barOptionsSelectionDirect->setChecked(m.actionSelectionDirect->isChecked());

  m.LoadReplaceSwitches();
  m.menuWindowTileMode->setChecked(ReadSettingBool(ini, kOther, QStringLiteral("SplitVertical")));
}

void TformMainStartUp::StepDocumentTabs(TformMain &m) {
  m.barFiles->hide();
  m.FFileListMultiLine = ReadSettingBool(*SettingsIni, kOther, QStringLiteral("FileListMultiLine"));
  m.FFileListStyle = ReadSettingInt(*SettingsIni, kOther, QStringLiteral("FileListStyle"));
  // Only style 1 gets tabs with a full frame; every other number, such as 0 or 2, turns document
  // mode on.
  m.tabControlFiles->setDocumentMode(m.FFileListStyle != 1);
}

void TformMainStartUp::StepBrowser(TformMain &m) {
  const QString browser = QStringLiteral("Browser");
  m.FPreview.IE = ReadSettingBool(*SettingsIni, browser, QStringLiteral("IE"));
  m.FPreview.MOZ = ReadSettingBool(*SettingsIni, browser, QStringLiteral("MOZ"));
  m.FPreview.SavePreview = ReadSettingInt(*SettingsIni, browser, QStringLiteral("SavePreview"));
  // The menu entry and the toolbar entry of a browser follow the same flag, so a preview switched
  // off in the settings disappears in both places.
  m.menuFileBrowserPreviewIE->setVisible(m.FPreview.IE);
  m.barOptionsBrowserPreviewIE->setVisible(m.FPreview.IE);
  m.menuFileBrowserPreviewMOZ->setVisible(m.FPreview.MOZ);
  m.barOptionsBrowserPreviewMOZ->setVisible(m.FPreview.MOZ);
}

void TformMainStartUp::StepActivePages(TformMain &m) {
  const TMemIniFile &ini = *SettingsIni;
  // An index outside the page control selects nothing and is written back as read.
  m.FActivePageRead = ReadSettingInt(ini, kOther, QStringLiteral("ActivePage"));
  m.FActivePageInfosRead = ReadSettingInt(ini, kOther, QStringLiteral("ActivePageInfos"));
  // The index is checked against the pages present now. With four pages, 0 to 3 are selected,
  // while a stored 7 leaves the current page as it is but stays in FActivePageRead.
  if (m.FActivePageRead >= 0 && m.FActivePageRead < m.pageControlFeature->count())
    m.pageControlFeature->setCurrentIndex(m.FActivePageRead);
  if (m.FActivePageInfosRead >= 0 && m.FActivePageInfosRead < m.pageControlInfos->count())
    m.pageControlInfos->setCurrentIndex(m.FActivePageInfosRead);
  // Uses the key and the setter of each entry from StoredTabSets, so a tab set added to that table
  // is restored without a change here.
  for (const TformMainBuilder::TStoredTabSet &tabSet : TformMainBuilder::StoredTabSets(m))
    tabSet.Select(ReadSettingInt(ini, kOther, QLatin1String(tabSet.Key)));
  // Looks in both page controls, because a side page may sit in either of them. It must run after
  // the stored pages are selected above, as it reports the page that is current at the moment of
  // the call.
  const auto isActive = [&m](QWidget *page) {
    for (QTabWidget *control : {m.pageControlFeature, m.pageControlInfos})
      if (control->currentWidget() == page)
        return true;
    return false;
  };
  m.FProjectPageActive = isActive(m.Projects().pageProject);
  m.FCodeBrowserPageActive = isActive(m.pageCodeBrowser);
  m.FCheckPageActive = isActive(m.pageCheck);
  m.FAlertUnknownType = ReadSettingBool(ini, kOther, QStringLiteral("AlertUnknownType"));
  m.FEditorSettings = TEditorSettings::Read(ini);
}

void TformMainStartUp::StepCodeBrowser(TformMain &m) {
  // The ten states are stored under State_0 to State_9, so the array needs at least ten elements,
  // and its positions are part of the settings format: reordering them would give users the states
  // of other nodes.
  for (int i = 0; i < 10; ++i)
    m.CodeBrowser().FCodeBrowserExpanded[i] =
        ReadSettingBool(*SettingsIni, QStringLiteral("Codebrowser"), QStringLiteral("State_%1").arg(i));
  // Stands before the early return below, so the snippet menu is built even when the code tree has
  // no nodes.
  m.Snippets().BuildCodeSnippetMenu();

  const int count = m.treeViewCode->topLevelItemCount();
  // Everything below needs at least one node; nodes.first() must not be called on an empty list.
  if (count == 0)
    return;
  // Numbers parents and children in one sequence, whether or not they are expanded. With two top
  // nodes of three and two children, the first is 0 and its children 1 to 3, the second is 4 and
  // its children 5 and 6. Deeper levels are not collected and so have no number.
  QList<QTreeWidgetItem *> nodes;  // every node in tree order: the absolute node numbers
  for (int i = 0; i < count; ++i) {
    QTreeWidgetItem *top = m.treeViewCode->topLevelItem(i);
    nodes << top;
    for (int j = 0; j < top->childCount(); ++j)
      nodes << top->child(j);
  }
  const QString section = QStringLiteral("TreeCode");
  // Two ways of counting meet in this section. Node_ keys count the top nodes alone, while TopItem
  // and Selected use the absolute numbers: in the example above the second top node is Node_1 but
  // has the absolute number 4.
  if (SettingsIni->SectionExists(section)) {
    for (int i = 0; i < count; ++i)
      m.treeViewCode->topLevelItem(i)->setExpanded(
          ReadSettingBool(*SettingsIni, section, QStringLiteral("Node_%1").arg(i)));
    // The expanded states are set first, since they decide which rows exist and so where the tree
    // can be scrolled to. The number may come from a longer tree of an earlier run, so it is
    // checked; one outside the range is ignored.
    const int top = ReadSettingInt(*SettingsIni, section, QStringLiteral("TopItem"));
    if (top >= 0 && top < nodes.size())
      m.treeViewCode->scrollToItem(nodes[top], QAbstractItemView::PositionAtTop);
    const int selected = ReadSettingInt(*SettingsIni, section, QStringLiteral("Selected"));
    if (selected >= 0 && selected < nodes.size())
      m.treeViewCode->setCurrentItem(nodes[selected]);
  } else {
    // With no stored state the tree starts closed, with its first node at the top and selected.
    m.treeViewCode->collapseAll();
    m.treeViewCode->scrollToItem(nodes.first(), QAbstractItemView::PositionAtTop);
    m.treeViewCode->setCurrentItem(nodes.first());
  }
}

void TformMainStartUp::StepSplitLists(TformMain &m) {
  // The first list of each pair holds the lines read by StepLoadListFiles, and the second receives
  // the split-off part. The two are meant to be used side by side, so code that changes one has to
  // keep the other in step.
  SplitKeyValueList(HtmlParamTags, HtmlParamLists);
  SplitKeyValueList(HtmlAttributeNames, HtmlAttributeValues);
  SplitKeyValueList(CssAttributeNames, CssAttributeValues);
  RebuildHtmlTagItems();
  m.Snippets().FillSpecialCharsList();
}

void TformMainStartUp::StepHighlighters(TformMain &m) {
  m.Snippets().IndexCodeSnippets();
  m.LoadHighlighterExtensions();

  // Punctuation breaks words everywhere; "#" and "$" only where they cannot
  // start a name of the language.
  TSrcCharSet punctuation = TSrcCharSet::FromChars(u"!\":;=?");
  // The ranges follow the character codes: ' to / covers '()*+,-./ and [ to ^ covers [\]^, while {
  // to } covers {|}. The second range stops just before the underscore, which this set therefore
  // does not turn into a word break.
  punctuation.AddRange(u'\'', u'/');
  punctuation.AddRange(u'[', u'^');
  punctuation.AddRange(u'{', u'}');
  // The characters are added to the highlighter's own set and do not replace it, so the breaks a
  // language defines itself stay in force. This group gets both "#" and "$".
  for (TSrcCustomHighlighter *highlighter : std::initializer_list<TSrcCustomHighlighter *>{
           m.srcGeneral.get(), m.srcXml.get(), m.srcSql.get(), m.srcIni.get(), m.srcJavascript.get()})
    highlighter->SetWordBreakChars(highlighter->WordBreakChars() + punctuation + TSrcCharSet::FromChars(u"#$"));
  // "$" is left out because it begins a variable here: "$total" is not split at its first
  // character, while "#" does separate words.
  for (TSrcCustomHighlighter *highlighter : {m.srcSmarty.get(), m.srcPhp.get()})
    highlighter->SetWordBreakChars(highlighter->WordBreakChars() + punctuation + TSrcCharSet::FromChars(u"#"));
  // The reverse case: "#" is left out, so a colour such as "#ff0000" or an id selector stays in
  // one piece, while "$" separates words.
  for (TSrcCustomHighlighter *highlighter : {m.srcCss.get(), m.srcHtml.get()})
    highlighter->SetWordBreakChars(highlighter->WordBreakChars() + punctuation + TSrcCharSet::FromChars(u"$"));

  const TMemIniFile &ini = *SettingsIni;
  m.ApplyHighlighterTheme(ReadSettingText(ini, kOther, QStringLiteral("HighlighterTheme")));
  // Comes after the theme, so that applying the theme does not overwrite what is loaded here.
  m.LoadOwnHighlighting();

  m.FHighlighting.HideInactive = ReadSettingBool(ini, kOther, QStringLiteral("HideInactiveHighlighting"));
  // Both HTML highlighters get the same value; setting only one would make inactive parts look
  // different depending on which of them is in use.
  m.srcHtml->SetActiveHighlighterSwitch(m.FHighlighting.HideInactive);
  m.srcHtmlExtra->SetActiveHighlighterSwitch(m.FHighlighting.HideInactive);
  m.ApplyHighlighterVersions(ReadSettingInt(ini, kOther, QStringLiteral("HighlightingVersionHtml")),
                           ReadSettingInt(ini, kOther, QStringLiteral("HighlightingVersionPhp")),
                           ReadSettingInt(ini, kOther, QStringLiteral("HighlightingVersionCss")));
  // PairHighlight is shared and not a member of the window, so these four values apply to
  // everything that reads it.
  PairHighlight.Mode = ReadSettingInt(ini, kOther, QStringLiteral("HighlightingStartEnd"));
  PairHighlight.CompleteTags = ReadSettingBool(ini, kOther, QStringLiteral("HighlightingCompleteTags"));
  PairHighlight.Foreground = ReadSettingColor(ini, kOther, QStringLiteral("HighlightingStartEndForeground"));
  PairHighlight.Background = ReadSettingColor(ini, kOther, QStringLiteral("HighlightingStartEndBackground"));
}

// Fetches the texts that are set from code. GetString takes a key and the German wording, so this
// step has to follow StepLanguage. Many texts are only stored here, in fields of the window and
// its controllers, so a later change of language has to fill those fields again.
void TformMainStartUp::StepTranslateTexts(TformMain &m) {
  m.Explorer().listViewExplorerProtocol->setHeaderLabels(
      {m.GetString(QStringLiteral("ListViewProtocol_Time"), QStringLiteral("Uhrzeit")),
       m.GetString(QStringLiteral("ListViewProtocol_Message"), QStringLiteral("Nachricht"))});
  m.listViewSpecialChars->headerItem()->setText(
      1, m.GetString(QStringLiteral("ListViewSpecialChars_HTML"), QStringLiteral("HTML")));
  m.listViewSpecialChars->headerItem()->setText(
      2, m.GetString(QStringLiteral("ListViewSpecialChars_Char"), QStringLiteral("Zeichen")));
  // The pairs are matched to the tabs by position, so their order has to be that of the tabs. The
  // loop stops at the shorter of the two, so a bar with fewer tabs is not addressed beyond its
  // end. The German texts hold umlauts and are therefore read as UTF-8, while the keys are plain
  // Latin-1.
  const auto tabs = [&m](QTabBar *bar, const QList<std::pair<const char *, const char *>> &texts) {
    for (int i = 0; i < texts.size() && i < bar->count(); ++i)
      bar->setTabText(i, m.GetString(QLatin1String(texts[i].first), QString::fromUtf8(texts[i].second)));
  };
  tabs(m.advTabSetCode, {{"TabCode_Code", "Code"}, {"TabCode_SpecialChars", "Sonderzeichen"}});
  tabs(m.Functions().advTabSetFunctions,
       {{"FunctionsViewModeGrouped", "Gruppiert"}, {"FunctionsViewModeAlpha", "Alphabetisch"}});
  tabs(m.CodeBrowser().advTabSetCodeBrowser,
       {{"CodeBrowserHTML", "HTML"}, {"CodeBrowserPHP", "PHP"}, {"CodeBrowserCSS", "CSS"}});
  m.Projects().listViewProjects->setHeaderLabels({m.GetString(QStringLiteral("ListView_Name"), QStringLiteral("Name")),
                                     m.GetString(QStringLiteral("ListView_Path"), QStringLiteral("Pfad"))});
  const std::pair<const char *, const char *> ftpColumns[] = {
      {"ListViewExplorerFTP_Name", "Name"},          {"ListViewExplorerFTP_Size", "Größe"},
      {"ListViewExplorerFTP_Type", "Typ"},           {"ListViewExplorerFTP_Changes", "Geändert am"},
      {"ListViewExplorerFTP_Groupname", "Gruppenname"}, {"ListViewExplorerFTP_Ownername", "Besitzer"},
      {"ListViewExplorerFTP_Attributs", "Attribute"}};
  // The 7 is the number of rows in ftpColumns. Both have to change together when a column is
  // added, and the row order is the column order of the list.
  for (int i = 0; i < 7; ++i)
    m.Explorer().listViewExplorerFTP->headerItem()->setText(i, m.GetString(QLatin1String(ftpColumns[i].first),
                                                            QString::fromUtf8(ftpColumns[i].second)));
  m.panelFeature->setWindowTitle(m.GetString(QStringLiteral("PanelFeature"), QStringLiteral("Features")));
  m.panelExplorer->setWindowTitle(m.GetString(QStringLiteral("PanelExplorer"), QStringLiteral("Explorer")));
  m.panelInfos->setWindowTitle(m.GetString(QStringLiteral("PanelInfos"), QStringLiteral("Informationen")));
  const QString noHighlighting = m.GetString(QStringLiteral("NoHighlighting"), QStringLiteral("Kein Highlighting"));
  // Entry 0 is reserved for "no highlighting". If the box already has entries, only the text of
  // the first is changed, so the others keep their positions.
  if (m.barOptionsHighlighter->count() == 0)
    m.barOptionsHighlighter->addItem(noHighlighting);
  else
    m.barOptionsHighlighter->setItemText(0, noHighlighting);
  m.barOptionsHighlighter->setCurrentIndex(0);

  QStringList undoTexts;
  // Keys and default texts belong together by index. value(i) gives an empty string if there is no
  // default at that place, so a shorter list of defaults does not stop the start.
  for (int i = 0; i < UndoReasonTextKeys().size(); ++i)
    undoTexts << m.GetString(UndoReasonTextKeys()[i], UndoReasonTextDefaults().value(i));
  SetUndoReasonTexts(undoTexts);
  m.FDeleteOriginalCaption =
      m.GetString(QStringLiteral("DeleteOriginal"), QStringLiteral("Ursprüngliche Datei löschen?"));
  // The order is fixed: short title, title with a detail, short description, description with
  // details. A translation has to keep the %s marks, one in the long title and two in the long
  // description, where the error type comes before the message.
  m.FReportTexts = {m.GetString(QStringLiteral("WarningTitleNormal"), QStringLiteral("Warnung")),
                  m.GetString(QStringLiteral("WarningTitleExt"), QStringLiteral("Warnung: %s")),
                  m.GetString(QStringLiteral("WarningDescriptionNormal"), QStringLiteral("Ein Fehler ist aufgetreten")),
                  m.GetString(QStringLiteral("WarningDescriptionExt"),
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
  // Only the texts are kept, not their keys, so a reader can find a text by its position alone.
  // New entries belong at the end of treeTexts unless the code using the positions changes too.
  // Clearing first keeps a second run from adding the texts again behind the old ones.
  m.CodeBrowser().FTreeViewCodeTexts.clear();
  for (const auto &[key, text] : treeTexts)
    m.CodeBrowser().FTreeViewCodeTexts << m.GetString(QLatin1String(key), QString::fromUtf8(text));
  m.Host().FFunctionText = m.GetString(QStringLiteral("Function"), QStringLiteral("Methode"));
  m.Host().FConstantText = m.GetString(QStringLiteral("Constant"), QStringLiteral("Konstante"));
  m.Host().FVariableText = m.GetString(QStringLiteral("Variable"), QStringLiteral("Variable"));
  m.Host().FClassText = m.GetString(QStringLiteral("Class"), QStringLiteral("Klasse"));
  m.Host().FInterfaceText = m.GetString(QStringLiteral("Interface"), QStringLiteral("Interface"));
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
  // As with the tree texts, the position in hintTexts is all that identifies a hint afterwards:
  // "Zeile" is 2 and "Lesezeichen" is 7.
  m.FEditorHintTexts.clear();
  for (const auto &[key, text] : hintTexts)
    m.FEditorHintTexts << m.GetString(QLatin1String(key), QString::fromUtf8(text));
  m.FStatusChange = m.GetString(QStringLiteral("Change"), QStringLiteral("Geändert"));
  m.FStatusSel = m.GetString(QStringLiteral("Sel"), QStringLiteral("Markierte Zeilen: %d"));
  m.FStatusInsert = m.GetString(QStringLiteral("Insert"), QStringLiteral("Einfügen"));
  m.FStatusReadOnly = m.GetString(QStringLiteral("ReadOnly"), QStringLiteral("Schreibgeschützt"));
  m.FStatusOverwrite = m.GetString(QStringLiteral("Overwrite"), QStringLiteral("Überschreiben"));
  // Filters are written as name and pattern in turn, separated by "|". This one is built first
  // because the next two end in it or contain it: the applications filter becomes
  // "Anwendungen|*|Alle Dateien|*" in German. A translated name must not contain a "|", as it
  // would shift the pairs.
  m.FAllFilesFilter = m.GetString(QStringLiteral("AllFiles"), QStringLiteral("Alle Dateien")) + QStringLiteral("|*");
  m.FApplicationsFilter = m.GetString(QStringLiteral("Applications"), QStringLiteral("Anwendungen")) +
                        QStringLiteral("|*|") + m.FAllFilesFilter;
  m.FImageDialogFilter = m.GetString(QStringLiteral("AllImages"), QStringLiteral("Alle Bild-Dateien")) +
                       QStringLiteral("|*.bmp;*.gif;*.jpg;*.jpeg;*.png|") + m.FAllFilesFilter +
                       QStringLiteral("|GIF|*.gif|JPEG|*.jpg;*.jpeg|PNG|*.png|Bitmap|*.bmp");
  m.Explorer().FFavoritesMarker = m.GetString(QStringLiteral("Favorites"), QStringLiteral("Favoriten"));
}

void TformMainStartUp::StepFavorites(TformMain &m) {
  // Needs the marker from StepTranslateTexts and the favorites from StepLoadListFiles. The marker
  // is inserted and not set, so running this step alone a second time would add it twice.
  m.Explorer().barExplorerLeftDrivesComboBox->insertItem(0, m.Explorer().FFavoritesMarker);
  m.Explorer().barExplorerRightDrivesComboBox->insertItem(0, m.Explorer().FFavoritesMarker);
  m.Explorer().barExplorerLeftDrivesComboBox->setCurrentIndex(0);
  m.Explorer().barExplorerRightDrivesComboBox->setCurrentIndex(0);
}

void TformMainStartUp::StepPrinter(TformMain &m) {
  TPrintController &print = m.Print();
  print.LoadPrintMargins();
  print.FPrintSettings = TPrintSettings::Read(*SettingsIni);
}

void TformMainStartUp::StepGutterAndCompletion(TformMain &m) {
  const TMemIniFile &ini = *SettingsIni;
  m.FGutterMouseLeft = ReadSettingInt(ini, kOther, QStringLiteral("GutterMouseLeft"));
  m.FGutterMouseMiddle = ReadSettingInt(ini, kOther, QStringLiteral("GutterMouseMiddle"));
  m.FGutterMouseRight = ReadSettingInt(ini, kOther, QStringLiteral("GutterMouseRight"));
  m.FCompletionSettings = TCompletionSettings::Read(ini);
  // Read after StepStyleAndTheme, which may have loaded a toolbar layout. isHidden() is used
  // because the window is not on screen yet, so isVisible() would be false for all three panels
  // and the flag would be true on every start.
  m.FAllPanelsHiddenAtStart = m.panelFeature->isHidden() && m.panelInfos->isHidden() && m.panelExplorer->isHidden();
}

void TformMainStartUp::StepOptimizeOptions(TformMain &m) {
  m.Checks().FOptimizerSettings = TOptimizerSettings::Read(*SettingsIni);
}

void TformMainStartUp::StepPluginsList(TformMain &m) {
  m.Plugins().DoCreatePluginsList();
  // The script engine is started only in the next step, so the plugin and script entries begin
  // disabled and cannot be triggered before it runs.
  for (QAction *item : m.barPlugins->actions())
    item->setEnabled(false);
  for (QAction *item : m.barScripts->actions())
    item->setEnabled(false);
  const QList<QAction *> extras = m.menuExtras->actions();
  // Hides the middle of the menu, sparing the first ten entries and the last four. With 20
  // entries, 10 to 15 are hidden and 16 to 19 stay; with 15 only entry 10 is hidden. At 14 or
  // fewer there is no middle left. A fixed entry added at either end of this menu means changing
  // these numbers.
  if (extras.size() > 14)
    for (int i = 10; i <= extras.size() - 5; ++i)
      SetVisibleEnabled(extras[i], false, false);
}

void TformMainStartUp::StepScriptEngine(TformMain &m) { m.Plugins().StartScriptEngine(); }

void TformMainStartUp::StepDatabaseAccounts(TformMain &m) { m.Tools().LoadDatabaseAccounts(); }

void TformMainStartUp::StepShortcuts(TformMain &m) { m.Shortcuts().LoadShortcuts(); }

void TformMainStartUp::StepReplacementsList(TformMain &m) { m.Functions().DoCreateReplacementsList(); }

void TformMainStartUp::StepFunctionsList(TformMain &m) { m.Functions().LoadFunctionLists(); }

void TformMainStartUp::StepClipboard(TformMain &m) { m.Clipboard().JoinClipboardChain(); }

void TformMainStartUp::StepExplorerSettings(TformMain &m) {
  m.Explorer().LoadExplorerSettings();
  m.ApplyRibbonStyle();
}

void TformMain::RebuildRecentMenus() {
  // The file menu also has fixed entries, so only those marked with the "Recent" property are
  // deleted. actions() returns a copy of the list, so deleting an action, which also removes it
  // from the menu, does not disturb the loop.
  for (QAction *action : menuFileLatest->actions())
    if (action->property("Recent").toBool())
      delete action;
  // Taken after the deletion, so it is the first fixed entry. Inserting each file before it keeps
  // the order of the list: files A and B give A, B, then the fixed entries. In an empty menu it is
  // null, and insertAction() then appends.
  QAction *before = menuFileLatest->actions().value(0);
  for (const QString &file : tbxMRUList.Items) {
    auto *item = new QAction(file, menuFileLatest);
    item->setProperty("Recent", true);
    // The path is captured by value, because the loop reference ends with the loop and the list
    // may change before the entry is clicked.
    connect(item, &QAction::triggered, this, [this, file] { DoOpenLatestFile(file); });
    menuFileLatest->insertAction(before, item);
  }
  // Unlike the file menu, this one is filled entirely here, so it can be cleared as a whole,
  // separator and clear entry included.
  menuProjectLatest->clear();
  for (const QString &project : tbxMRUListProject.Items) {
    // The shown name may be shortened, "work/site.prj" to "site", but the action opens the full
    // path it captured. Two projects with the same base name therefore look alike in the menu and
    // still open the right file.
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

// Joins a settings key with a function that returns the current tab and one that selects a tab, so
// the reading and the writing side can share one list of keys. The functions hold pointers and
// references into the window, so the returned table must not outlive it.
std::vector<TformMainBuilder::TStoredTabSet> TformMainBuilder::StoredTabSets(TformMain &m) {
  // Builds the entry for a plain tab bar. Its setter ignores an index outside the bar, so a number
  // stored when there were more tabs leaves the current tab alone.
  const auto tabSet = [](const char *key, QTabBar *bar) {
    return TStoredTabSet{key, [bar] { return bar->currentIndex(); }, [bar](int index) {
                           if (index >= 0 && index < bar->count())
                             bar->setCurrentIndex(index);
                         }};
  };
  // The functions below capture these references. Such a capture refers to the controller itself
  // and not to the local name, so it still holds after this method has returned.
  TChecksController &checks = m.Checks();
  TColorPageController &colors = m.ColorPage();
  // The check and color pages are reached through their controllers and not through a tab bar.
  // Their index is handed on as read, so what happens with a number out of range is up to
  // SelectTabQuietly and SetActiveTab.
  return {tabSet("ActivePageCodeBrowser", m.CodeBrowser().advTabSetCodeBrowser),
          tabSet("ActivePageFunctionsType", m.Functions().advTabSetFunctionsType),
          {"ActivePageCheck", [&checks] { return checks.ActiveTab(); }, [&checks](int index) { checks.SelectTabQuietly(index); }},
          tabSet("ActivePageCode", m.advTabSetCode),
          tabSet("ActivePageFunctions", m.Functions().advTabSetFunctions),
          {"ActivePageColor", [&colors] { return colors.ActiveTab(); }, [&colors](int index) { colors.SetActiveTab(index); }}};
}
