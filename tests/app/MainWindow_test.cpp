// Tests of the main window: its form, the start-up and shut-down of its files, and the command state.
#include "app/uMain.h"
#include "documents/ClipboardController.h"
#include "codeassist/CodeBrowserController.h"
#include "settings/PrintController.h"
#include "codeassist/CodeSnippetsController.h"
#include "documents/uChild.h"
#include "platform/crypto/SavedPassword.h"
#include "platform/highlighters/SrcSqlHighlighter.h"
#include "platform/highlighters/SrcWebHighlighter.h"
#include "platform/ini/MemIniFile.h"
#include "platform/text/ProgramFiles.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/hvCommandAction.h"
#include "services/uMainLists.h"
#include "services/uPaths.h"
#include "services/uSettingsIni.h"
#include "services/uSettingsTable.h"
#include "support/SanitizedBounds.h"
#include "tools/uDiff.h"
#include "tools/uSqlData.h"
#include "webtools/ChecksController.h"
#include "webtools/ColorPageController.h"
#include "webtools/SearchController.h"
#include "webtools/TagInspectorController.h"
#include "webtools/hvInspectorBar.h"
#include "workspace/FtpAccounts.h"
#include "workspace/ShellCtrls.h"
#include "support/MainWindowFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QLabel>
#include <QGroupBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QtTest>

// A document window as far as the main window looks at it.
class TDocumentStandIn : public QWidget, public TMainDocument {
public:
  // The state is kept in public fields, which tests set directly. The window does not hear of such
  // a change, so commandState calls ActivateButtons after it.
  QString FileName = QStringLiteral("/tmp/standin.html");
  bool Notes = false, Modified = false, ReadOnly = false, Insert = true, RefuseClose = false;
  QString DocumentFileName() const override { return FileName; }
  bool NotesShown() const override { return Notes; }
  bool EditorModified() const override { return Modified; }
  bool EditorReadOnly() const override { return ReadOnly; }
  bool InsertMode() const override { return Insert; }
  void SetInsertMode(bool insert) override { Insert = insert; }

protected:
  // An ignored event makes close() return false, the same answer that a document gives when its
  // user cancels. RefuseClose thereby stands for a cancelled save question without any dialogue.
  void closeEvent(QCloseEvent *event) override {
    if (RefuseClose)
      event->ignore();
    else
      event->accept();
  }
};

// Covers a whole life of the window: the start reads the data folder, ActivateButtons derives the
// command state, FormClose writes the files, and destruction frees the parts. Each test begins
// with an empty user folder. It copies the shipped files into it or writes a few lines of its own,
// and must do so before the window is built. The global lists that a start fills belong to the
// process, so they show the contents of the latest start.
class MainWindowTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init();
  void cleanup();
  void formHasEveryCommandInShortcutOrder();
  void emptyDataFolderStartsGermanAndMaximised();
  void loadingWindowAdvancesInStartOrder();
  void startLoadsEveryShippedList();
  void missingOrUnreadableListFileGivesEmptyList();
  void startThenCloseLeavesFilesByteIdentical();
  void closeReportsEveryFailedFileInOneMessage();
  void cancelledDocumentCloseWritesNothing();
  void searchHistoryKeepsTwentyNonEmptyEntries();
  void settingsTableDefaults_data();
  void settingsTableDefaults();
  void emptySettingsGiveTableDefaults();
  void savedPasswordKeyReadAtStart_data();
  void savedPasswordKeyReadAtStart();
  void commandState_data();
  void commandState();
  void closeAllNeedsTwoDocuments();
  void pluginItemsOfExtrasFollowState();
  void reopenListNamesExistingFilesAndActiveOne();
  void searchScopeIsRemembered();
  void hintPanel_data();
  void hintPanel();
  void commandHintsReadAsCaptions();
  void insertPanelClickTogglesMode();
  void shortcutsFile_data();
  void shortcutsFile();
  void shortcutsWrittenAsRead();
  void languageFileNamesExistInForm();
  void highlighterSettingsApplied_data();
  void sidePagesFollowTheirStoredPlace();
  void sidePagesKeepTheirSettingsUntilMade_data();
  void sidePagesKeepTheirSettingsUntilMade();
  void sidePagesMadeLaterAreTranslated();
  void highlighterSettingsApplied();
  void storedLanguageTranslatesBeforeShow_data();
  void storedLanguageTranslatesBeforeShow();
  void destructionFreesViewsBeforeHighlighters_data();
  void destructionFreesViewsBeforeHighlighters();
  void closingTheWindowEndsTheProgram();

private:
  TDocumentStandIn *AddDocument(TformMain &main);
  QMap<QString, QByteArray> DataFiles() const;
  TMainWindowFixture FFixture;
  // Texts of the message boxes shown in the current test, in order; init empties it and its
  // answerer fills it.
  QStringList FMessages;
};

void MainWindowTest::init() {
  QVERIFY(FFixture.Prepare(TMainWindowFixture::TUserFolder::Empty));
  FMessages.clear();
  // Each box is answered with OK and its text noted, so tests can count messages and nothing waits
  // for a user.
  SetModalAnswerer([this](const TModalRequest &request) -> std::optional<TModalReply> {
    FMessages << request.Text;
    return TModalReply{mrOk};
  });
}

// The write fault and the cipher key are global. Left in place, they would make files fail or
// passwords decode differently in the following tests.
void MainWindowTest::cleanup() {
  SetAtomicWriteFault(nullptr);
  SetPasswordCipherKey(QString());
  FFixture.Release();
}

// The MDI area takes ownership through the sub-window, so the returned pointer is for setting
// state and is valid until that document closes.
TDocumentStandIn *MainWindowTest::AddDocument(TformMain &main) {
  auto *document = new TDocumentStandIn;
  QMdiSubWindow *window = main.mdiArea->addSubWindow(document);
  window->show();
  main.mdiArea->setActiveSubWindow(window);
  return document;
}

// Takes a snapshot of the user folder, with subfolders, as relative path to content. Two snapshots
// can so be compared byte by byte before and after a run.
QMap<QString, QByteArray> MainWindowTest::DataFiles() const {
  QMap<QString, QByteArray> files;
  QDirIterator it(UserDataDir(), QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    QFile file(it.next());
    if (file.open(QIODevice::ReadOnly))
      files.insert(QDir(UserDataDir()).relativeFilePath(file.fileName()), file.readAll());
  }
  return files;
}

void MainWindowTest::formHasEveryCommandInShortcutOrder() {
  TformMain main;
  // The number is a fixed part of the form: a command added or removed needs this figure changed,
  // here, below and in missingOrUnreadableListFileGivesEmptyList.
  QCOMPARE(main.actionList.size(), 243);
  QSet<QString> names;
  for (QAction *action : main.actionList) {
    QVERIFY2(action->objectName().startsWith("action"), qPrintable(action->objectName()));
    QVERIFY2(!action->text().isEmpty(), qPrintable(action->objectName()));
    names.insert(action->objectName());
    // The search by name must return this very object, which shows that no earlier object in the
    // tree has the same name.
    QCOMPARE(main.findChild<QAction *>(action->objectName()), action);
  }
  QCOMPARE(names.size(), 243);
  QSet<int> shortCuts;
  for (QAction *action : main.actionList) {
    const int shortCut = TformMain::ActionShortCut(action);
    // 0 means no key and may repeat; any other value may occur once.
    QVERIFY2(!shortCut || !shortCuts.contains(shortCut), qPrintable(action->objectName()));
    // The number and the key sequence of Qt are two views of one key and must be empty together.
    QCOMPARE(action->shortcut().isEmpty(), shortCut == 0);
    shortCuts.insert(shortCut);
  }
  QCOMPARE(main.actionList.first()->objectName(), QString("actionNewFile"));
  QCOMPARE(main.actionList.last()->objectName(), QString("actionExplorerFTPCopyDomain"));
  QCOMPARE(main.actionSaveFile->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
  // The number is the key code 0x20 plus two modifier bits, 49184 in total. The shortcut file uses
  // the same form.
  QCOMPARE(TformMain::ActionShortCut(main.actionEditorAutoComplete), 0x4000 + 0x8000 + 0x20);
  QCOMPARE(TformMain::ActionCategory(main.actionProgram3), QString("program"));
  QCOMPARE(TformMain::ActionCategory(main.actionInsert12), QString("insert"));
  QCOMPARE(main.actionInsert12->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_Return));
  // Named controls of other kinds are found by name as well.
  for (const char *name : {"menuFileSave", "barToolSave", "barEditLine", "pageSearch", "panelExplorer",
                           "listViewSpecialChars", "radioButtonDir", "popupFilesFTP", "barStatus", "tabControlFiles"})
    QVERIFY2(main.findChild<QObject *>(name), name);
}

// Without any file the window has to come up complete: German captions, built-in settings and
// empty lists.
void MainWindowTest::emptyDataFolderStartsGermanAndMaximised() {
  TformMain main;
  main.show();
  QStringList titles;
  for (QAction *menu : main.menuMain->actions())
    titles << menu->text();
  QCOMPARE(titles, (QStringList{"&Datei", "&Bearbeiten", "&Projekt", "E&xtras", "&Optionen", "&Fenster", "&Hilfe"}));
  QVERIFY(main.windowState() & Qt::WindowMaximized);
  QCOMPARE(main.Explorer().FFavoritesMarker, QString("Favoriten"));
  QCOMPARE(main.Explorer().barExplorerLeftDrivesComboBox->itemText(0), QString("Favoriten"));
  // isHidden asks for the widget's own flag, so the result does not depend on whether the page
  // around it is in front.
  QVERIFY(!main.Explorer().listViewExplorerLeft->isHidden());
  QVERIFY(!main.Explorer().listViewExplorerFTP->isHidden());
  QVERIFY(main.Explorer().listViewExplorerRight->isHidden());
  QCOMPARE(main.FStyle.Theme, QString("Office XP"));
  QCOMPARE(main.barOptionsHighlighter->count(), 9);
  QCOMPARE(main.barOptionsHighlighter->currentText(), QString("Kein Highlighting"));
  // Nine entries have the indexes 0 to 8, so this is the last one.
  QCOMPARE(main.barOptionsHighlighter->itemText(8), QString("Eigenes Highlighting"));
  QVERIFY(SqlWords.isEmpty());
  // Nothing is open: the document commands are off.
  QVERIFY(!main.menuFileSave->isVisible());
  QVERIFY(!main.menuEdit->menuAction()->isVisible());
  QVERIFY(main.Search().radioButtonDir->isChecked());
  // The folder button is checked because there is no document, yet the remembered scope stays at
  // 1. searchScopeIsRemembered follows the same rule through several changes.
  QCOMPARE(main.Search().FSearchScope, 1);
}

// Reads the table of start steps without starting a window. Steps with no text are passed over;
// the others must each widen the bar, so it cannot stand still or run back.
void MainWindowTest::loadingWindowAdvancesInStartOrder() {
  QStringList shown;
  int lastWidth = 0;
  for (const TformMain::TCreateStep &step : TformMain::CreateSteps()) {
    if (!step.LoadingText)
      continue;
    QVERIFY2(step.BarWidth > lastWidth, step.LoadingText);
    lastWidth = step.BarWidth;
    shown << QString::fromLatin1(step.LoadingText);
  }
  // The order is part of the check, and "Load settings..." is expected twice, so a set would not
  // do.
  QCOMPARE(shown, (QStringList{"Load settings...", "Load data...", "Load settings...", "Load optimize options...",
                               "Load plugins and scripts...", "Activate scripting engine...", "Load TopStyle support...",
                               "Create button-list...", "Load shortcuts...", "Load replacements-list...",
                               "Load functions-list...", "Load websites...", "Load programs...", "Load FTP-servers...",
                               "Load database-servers...", "Initialize clipboard-viewer...", "Create file-list..."}));
  QCOMPARE(lastWidth, 396);
}

void MainWindowTest::startLoadsEveryShippedList() {
  QVERIFY(CopyOriginalsToDataFolder());
  QElapsedTimer timer;
  timer.start();
  TformMain main;
  QVERIFY2(timer.elapsed() < TimeBound(1000), "the start must stay quick");
  // Goes through the addresses of the global lists, which avoids copying them and checks the same
  // objects that the program uses.
  for (const QStringList *list : {&SqlWords, &CodeSnippets, &ExternalPrograms, &LocalFolderList, &CssProperties,
                                  &CssAttributeNames, &HtmlParamTags, &HtmlAttributeNames, &HtmlTagSnippets,
                                  &TagHelpTexts, &PhpReferenceIndex, &HtmlReferenceIndex, &SpecialChars,
                                  &PhpFunctionItems})
    QVERIFY(!list->isEmpty());
  QVERIFY(!Replacements.isEmpty());
  QVERIFY(!JavascriptEntries.isEmpty());
  QVERIFY(!main.Search().FSearchExtensions.isEmpty());
  QVERIFY(!main.Snippets().FAutoCompleteList.isEmpty());
  // Key-value lists are cut at the first "~" and stay parallel.
  QCOMPARE(HtmlParamLists.size(), HtmlParamTags.size());
  // The index found in one list is used in the other, so it is checked first: -1 would reach
  // outside the second list.
  const int a = HtmlParamTags.indexOf("a");
  QVERIFY(a >= 0);
  QVERIFY(HtmlParamLists[a].split(' ').contains("href"));
  // The two CSS lists are parallel in the same way: the position of "display" in the names gives
  // its values.
  QCOMPARE(CssAttributeValues.size(), CssAttributeNames.size());
  QVERIFY(CssAttributeValues[CssAttributeNames.indexOf("display")].split(' ').contains("flex"));
  QCOMPARE(HtmlTagItems.size(), HtmlTagSnippets.size());
  // The first column is the tag name in bold, here "a", the text up to the blank. In the second
  // column $cursor$ becomes a bold "|" that shows where the cursor will land.
  QCOMPARE(HtmlTagItem("<a href=\"$cursor$\"></a>"),
           QString("\\style{+B}a\\style{-B}\\column{}<a href=\"\\style{+B}|\\style{-B}\"></a>"));
  // With no blank the name runs up to ">", so the first column keeps $cursor$ as written, and the
  // second still gets the bar.
  QCOMPARE(HtmlTagItem("<br$cursor$>"), QString("\\style{+B}br$cursor$\\style{-B}\\column{}<br\\style{+B}|\\style{-B}>"));
  // Special characters: code, HTML text, character, as the list shows them.
  main.show();
  // The page and its second tab have to be in front before the list can count as visible.
  main.Host().ShowPageInView(main.pageCode);
  main.advTabSetCode->setCurrentIndex(1);
  QVERIFY(main.listViewSpecialChars->isVisible());
  QCOMPARE(main.listViewSpecialChars->topLevelItemCount(), SpecialChars.size());
  // Row 38 is the ampersand: its code in column 0, "&amp;" in column 1 and "&" in column 2.
  // value(0) gives null when nothing is found, which the next line catches.
  const QTreeWidgetItem *amp = main.listViewSpecialChars->findItems("38", Qt::MatchExactly).value(0);
  QVERIFY(amp);
  QCOMPARE(amp->text(1), QString("&amp;"));
  QCOMPARE(amp->text(2), QString("&"));
  QVERIFY(PhpFunctionNames.contains("str_replace"));
  QVERIFY(main.treeViewCode->topLevelItemCount() > 0);
  QVERIFY(main.Print().srcEditPrint->Margins() == TSrcEditPrintMargins());
}

// A list that cannot be read is no reason to stop: it stays empty and the start goes on with the
// next one.
void MainWindowTest::missingOrUnreadableListFileGivesEmptyList() {
  QVERIFY(CopyOriginalsToDataFolder());
  QVERIFY(QFile::remove(UserDataPath("data/sql.dat")));
  // The file has to go first, as a folder cannot be made under a name that is taken.
  QVERIFY(QFile::remove(UserDataPath("data/css.dat")));
  QVERIFY(QDir().mkpath(UserDataPath("data/css.dat")));  // a folder where the file should be
  QVERIFY(QFile::remove(UserDataPath("data/tidy.dat")));
  QVERIFY(QFile::remove(UserDataPath("data/margins.dat")));
  TformMain main;
  QVERIFY(SqlWords.isEmpty());
  QVERIFY(CssProperties.isEmpty());
  QVERIFY(!HtmlTagSnippets.isEmpty());  // the later lists still load
  QCOMPARE(main.Checks().FTidyOutputMode, 0);
  // With margins.dat gone, the margins equal those of a newly made object.
  QVERIFY(main.Print().srcEditPrint->Margins() == TSrcEditPrintMargins());
  QCOMPARE(main.actionList.size(), 243);
}

// Runs start and close twice. The first close may add files such as config.dat but must leave the
// shipped ones alone; the second must neither add nor change anything.
void MainWindowTest::startThenCloseLeavesFilesByteIdentical() {
  QVERIFY(CopyOriginalsToDataFolder());
  const QMap<QString, QByteArray> shipped = DataFiles();
  {
    // The inner block destroys the window before the folder is read, so a write during destruction
    // would be noticed too.
    TformMain main;
    QVERIFY(main.FormClose());
  }
  QVERIFY(FMessages.isEmpty());
  QMap<QString, QByteArray> first = DataFiles();
  QVERIFY(first.contains("data/config.dat"));
  // Looks up the shipped names alone, so files added by the close do not count as a difference.
  for (auto it = shipped.cbegin(); it != shipped.cend(); ++it)
    QVERIFY2(first.value(it.key()) == it.value(), qPrintable(it.key()));
  {
    TformMain main;
    QVERIFY(main.FormClose());
  }
  const QMap<QString, QByteArray> second = DataFiles();
  // Comparing the names first catches files that appear or vanish in the second run; the loop then
  // compares contents.
  QCOMPARE(second.keys(), first.keys());
  for (auto it = first.cbegin(); it != first.cend(); ++it)
    QVERIFY2(second.value(it.key()) == it.value(), qPrintable(it.key()));
}

void MainWindowTest::closeReportsEveryFailedFileInOneMessage() {
  QVERIFY(CopyOriginalsToDataFolder());
  // Returning true makes the write of that file fail. Two names are chosen to show that their
  // failures end up in one message.
  SetAtomicWriteFault([](const QString &name) {
    return name.endsWith("texts_search.dat") || name.endsWith("shortcuts.dat");
  });
  {
    TformMain main;
    // Gives the replace history something to store, so that a successful write can be recognised
    // below.
    main.Search().comboBoxReplace->addItem("neu");
    // FormClose still returns true: files that fail are reported but do not keep the window open.
    QVERIFY(main.FormClose());
  }
  QCOMPARE(FMessages.size(), 1);
  QVERIFY(FMessages[0].contains("texts_search.dat"));
  QVERIFY(FMessages[0].contains("shortcuts.dat"));
  QVERIFY(FMessages[0].startsWith("Es ist ein Fehler beim Schließen aufgetreten"));
  // The other files and the settings were still written.
  QStringList lines;
  QVERIFY(ReadProgramLines(UserDataPath("data/texts_replace.dat"), lines));
  QCOMPARE(lines, QStringList{"neu"});
  QVERIFY(QFileInfo::exists(UserDataPath("data/config.dat")));
}

// Documents are asked to close before anything is saved, so a refusal leaves the folder as it was.
void MainWindowTest::cancelledDocumentCloseWritesNothing() {
  QVERIFY(CopyOriginalsToDataFolder());
  TformMain main;
  main.show();
  TDocumentStandIn *first = AddDocument(main);
  TDocumentStandIn *second = AddDocument(main);
  AddDocument(main);
  second->RefuseClose = true;
  main.Search().comboBoxReplace->addItem("neu");
  QVERIFY(!main.FormClose());
  QVERIFY(!main.FCloseContinue);
  // The last document closed, the refusing one and the first stay open.
  QCOMPARE(main.DocumentCount(), 2);
  QVERIFY(first->isVisible());
  QStringList lines;
  QVERIFY(ReadProgramLines(UserDataPath("data/texts_replace.dat"), lines));
  // The shipped file is still empty: "neu" was added to the box above but not written.
  QVERIFY(lines.isEmpty());
  QVERIFY(!QFileInfo::exists(UserDataPath("data/config.dat")));
  // Once the document gives way, the same window can be closed; the cancelled attempt must not
  // block the next one.
  second->RefuseClose = false;
  QVERIFY(main.FormClose());
}

// Adds 25 entries, of which number 3 is empty. The limit of twenty counts entries of the box
// before empty ones are dropped, so 0 to 19 less the empty one give 19 lines.
void MainWindowTest::searchHistoryKeepsTwentyNonEmptyEntries() {
  QVERIFY(CopyOriginalsToDataFolder());
  {
    TformMain main;
    for (int i = 0; i < 25; ++i)
      main.Search().comboBoxSearch->addItem(i == 3 ? QString() : QString("text%1").arg(i));
    QVERIFY(main.FormClose());
  }
  QStringList lines;
  QVERIFY(ReadProgramLines(UserDataPath("data/texts_search.dat"), lines));
  QCOMPARE(lines.size(), 19);  // entries 0 to 19 without the empty one
  QCOMPARE(lines.first(), QString("text0"));
  QCOMPARE(lines.last(), QString("text19"));
  QVERIFY(!lines.contains(QString()));
}

// Lists section, key and default as the table must hold them. A default changed in the table has
// to be changed here as well, because stored settings fall back to it.
void MainWindowTest::settingsTableDefaults_data() {
  QTest::addColumn<QString>("section");
  QTest::addColumn<QString>("key");
  QTest::addColumn<QString>("value");
  const char *rows[][3] = {
      {"Other", "Language", "de"},           {"Other", "QuickMenu", "1"},
      {"Other", "FilterIndex", "1"},         {"Other", "MinimizeToSysTray", "0"},
      {"Search", "SubDirs", "1"},            {"Search", "AllFiles", "0"},
      {"Replace", "UmlsComments", "0"},      {"Replace", "Specials2Linebreak", "0"},
      {"Replace", "Umls", "1"},              {"Browser", "IE", "1"},
      {"Browser", "MOZ", "0"},               {"Browser", "SavePreview", "0"},
      {"Other", "HighlightingStartEnd", "2"}, {"Other", "HighlightingStartEndForeground", "clRed"},
      {"Other", "HighlightingStartEndBackground", "clAqua"}, {"Printer", "HeaderAA", "$pagenum$/$pagecount$"},
      {"Printer", "HeaderAC", "$date$ - $time$"}, {"Printer", "HeaderBB", "$filepath$"},
      {"Printer", "FooterBC", ""},           {"Other", "GutterMouseRight", "-1"},
      {"Other", "CompletePhpFunctionsAuto", "0"}, {"Other", "AutoCompletionHints", "0"},
      {"Other", "InsertFileLinks", "0"},     {"Explorer", "ViewModeLeft", "Explorer"},
      {"Explorer", "ViewModeRight", "FTP"},  {"Thumbnails", "Width", "64"},
      {"Style", "Theme", "Office XP"},       {"Style", "SplitterExplorer_Size", "300"},
      {"Other", "ActivePage", "6"},          {"Other", "ActivePageInfos", "1"},
      {"Other", "ActivePageColor", "1"},     {"Codebrowser", "State_9", "1"},
      {"PHPOptimizeOptions", "AlignPos", "50"}, {"PHPOptimizeOptions", "Option22", "0"},
      {"CSSOptimizeOptions", "Compression", "2"}, {"Other", "HighlightingVersionHtml", "6"},
      {"Other", "HighlighterTheme", "standard"}, {"Explorer", "FtpNoopTimer", "3"},
      {"Explorer", "TransferType", "auto"}, {"PageControl", "Page_0", "infos"},
      {"PageControl", "Page_6", "features"}, {"Font", "Name", "Courier New"},
      {"Font", "Size", "10"},                {"Tabs", "Use", "1"},
      {"Tabs", "Size", "4"},                 {"Other", "RightEdgePos", "70"},
      {"Other", "ActiveLineColor", "$00DFDFDF"}, {"Other", "GroupUndo", "1"},
      {"Other", "Format", "0"},              {"Other", "FileChange", "1"},
      {"Other", "HighlighterNew", "0"},      {"HtmlAssistent", "Doctype", "6"},
      {"HtmlAssistent", "Css", "style.css"}, {"TreeCode", "Node_12", "1"},
      {"Security", "PasswordCipherKey", "Kq7vMx2LpR9tWz4HbN6cYf3JdG8"}};
  // The row is named after section and key, such as "Other/Language", so a failure names the
  // setting.
  for (const auto &row : rows)
    QTest::addRow("%s/%s", row[0], row[1]) << row[0] << row[1] << QString::fromUtf8(row[2]);
}

void MainWindowTest::settingsTableDefaults() {
  QFETCH(QString, section);
  QFETCH(QString, key);
  QFETCH(QString, value);
  // Section and key are passed in a different case from the table, which shows that the lookup
  // ignores case.
  const TSettingDef *def = FindSetting(section.toLower(), key.toUpper());
  QVERIFY(def);
  QCOMPARE(QString::fromUtf8(def->Default), value);
}

// Follows the defaults of the table into the objects that use them, first with no file and then
// with stored values.
void MainWindowTest::emptySettingsGiveTableDefaults() {
  TformMain main;
  QCOMPARE(main.Search().FSearchSubDirs, true);
  QCOMPARE(main.FReplace.UmlsComments, false);
  QCOMPARE(PairHighlight.Foreground, int(clRed));
  QCOMPARE(PairHighlight.Background, int(clAqua));
  // The text at index 0 comes from the HeaderAA setting of the [Printer] section.
  QCOMPARE(main.Print().FPrintSettings.Texts[0], QString("$pagenum$/$pagecount$"));
  QCOMPARE(main.FGutterMouseRight, -1);
  QCOMPARE(main.Host().CompletionSettings().IncludeKeyword(), QString("include"));
  QCOMPARE(main.Checks().FOptimizerSettings.CssCompression, 2);
  QVERIFY(main.Checks().RefreshCheck());
  QVERIFY(main.actionSelectionDirect->isChecked());
  // A stored value wins; InsertFileLinks outside 0-3 gives "include".
  QVERIFY(QDir().mkpath(UserDataPath("data")));
  QVERIFY(WriteProgramLines(UserDataPath("data/config.dat"),
                            {"[Other]", "InsertFileLinks=7", "HighlightingStartEndForeground=$00DFDFDF", "[Search]",
                             "SubDirs=0"}));
  // The first window still exists. The settings checked through the new window are its own, while
  // PairHighlight is global and now shows what this start read.
  TformMain again;
  // InsertFileLinks=7 lies outside 0 to 3 and gives the same word as the default 0.
  QCOMPARE(again.Host().CompletionSettings().IncludeKeyword(), QString("include"));
  // The stored colour is hexadecimal text with a "$" in front: $00DFDFDF becomes 0xDFDFDF.
  QCOMPARE(PairHighlight.Foreground, 0xDFDFDF);
  QCOMPARE(again.Search().FSearchSubDirs, false);
}

// Both rows hold the same password, saved under different keys, so the field can be decoded only
// if the start has put the right key in force.
void MainWindowTest::savedPasswordKeyReadAtStart_data() {
  QTest::addColumn<QStringList>("config");
  QTest::addColumn<QString>("field");  // "secret" saved under the key in force
  QTest::newRow("key set in config.dat") << QStringList{"[Security]", "PasswordCipherKey=other key"}
                                         << "7DEF4D8B3344";
  QTest::newRow("no setting: the built-in key") << QStringList{} << "397BC4FAD0D2";
}

void MainWindowTest::savedPasswordKeyReadAtStart() {
  QFETCH(QStringList, config);
  QFETCH(QString, field);
  // A key left behind by an earlier start must not decide this one.
  SetPasswordCipherKey("stale key");
  QVERIFY(QDir().mkpath(UserDataPath("data")));
  QVERIFY(WriteProgramLines(UserDataPath("data/config.dat"), config));
  const QString separator = "$~separator~$";
  // The password is the last of nine fields here and the last of seven in database.dat. The empty
  // strings between are needed to keep it in its place.
  QVERIFY(WriteProgramLines(UserDataPath("data/ftp.dat"),
                            {QStringList{"Site", "h", "u", "0", "-1", "", "", "", field}.join(separator)}));
  QVERIFY(WriteProgramLines(UserDataPath("data/database.dat"),
                            {QStringList{"Db", "h", "u", "3306", "", "-1", field}.join(separator)}));
  TformMain main;
  // value(0) returns an empty string when no account was loaded, so the test fails in the
  // comparison and not by an index out of range. The start must have set the key before this
  // decodes.
  QCOMPARE(DecodeSavedPassword(ParseFtpAccountLine(FtpAccountList.value(0)).PasswordField), QString("secret"));
  QCOMPARE(DecodeSavedPassword(ParseDatabaseAccountLine(DatabaseAccounts.value(0)).PasswordField),
           QString("secret"));
}

// One row per kind of document with the two arguments of ActivateButtons, followed by the expected
// state of the commands.
void MainWindowTest::commandState_data() {
  QTest::addColumn<int>("documentKind");  // 0 none, 1 unmodified, 2 modified, 3 read-only, 4 notes
  QTest::addColumn<bool>("editorShown");
  QTest::addColumn<bool>("fileCommandsOn");
  QTest::addColumn<bool>("saveEnabled");
  QTest::addColumn<bool>("saveShown");
  QTest::addColumn<bool>("saveAllEnabled");
  QTest::addColumn<bool>("editShown");
  QTest::addColumn<bool>("printShown");
  // Without a document even the save command is hidden, and not merely disabled as for an
  // unmodified one.
  QTest::addRow("no document") << 0 << false << false << false << false << false << false << false;
  QTest::addRow("unmodified") << 1 << true << false << false << true << true << true << true;
  QTest::addRow("modified") << 2 << true << false << true << true << true << true << true;
  // Read-only alone gives nothing to save, since this document is not marked as modified.
  QTest::addRow("read-only") << 3 << true << false << false << true << true << true << true;
  // Notes have no editor, so the edit and print commands disappear. Saving is enabled although
  // Modified is false.
  QTest::addRow("notes") << 4 << false << true << true << true << true << false << false;
}

// Sets up the document, calls ActivateButtons by hand and compares menus, toolbar and side pages
// with the row.
void MainWindowTest::commandState() {
  QFETCH(int, documentKind);
  QFETCH(bool, editorShown);
  QFETCH(bool, fileCommandsOn);
  TformMain main;
  main.show();
  if (documentKind > 0) {
    TDocumentStandIn *document = AddDocument(main);
    document->Modified = documentKind == 2;
    document->ReadOnly = documentKind == 3;
    document->Notes = documentKind == 4;
  }
  // Called after the flags of the document are set, because it reads them at this moment.
  main.ActivateButtons(editorShown, fileCommandsOn);
  QCOMPARE(main.FEditorCommandsEnabled, editorShown);
  QTEST(main.menuFileSave->isEnabled(), "saveEnabled");
  // The toolbar button must agree with the menu item, so both are compared with the same column.
  QTEST(main.barToolSave->isEnabled(), "saveEnabled");
  QTEST(main.menuFileSave->isVisible(), "saveShown");
  QTEST(main.menuFileSaveAll->isEnabled(), "saveAllEnabled");
  // "Save under" shares the column of "save all": it is shown exactly in the rows where that
  // command is enabled.
  QTEST(main.menuFileSaveUnder->isVisible(), "saveAllEnabled");
  QTEST(main.menuEdit->menuAction()->isVisible(), "editShown");
  QTEST(main.menuFilePrint->isVisible(), "printShown");
  QTEST(main.menuFileExport->isVisible(), "printShown");
  // The window menu needs one of the two flags, so it is also there for notes.
  QCOMPARE(main.menuWindow->menuAction()->isVisible(), editorShown || fileCommandsOn);
  QCOMPARE(main.barEditLine->text(), QString("1"));
  QCOMPARE(main.barEditLine->isEnabled(), editorShown);
  // The pages made after the state change show it.
  main.Checks().MakePage();
  main.TagInspector().MakePage();
  QCOMPARE(main.Checks().buttonCheckHTML->isEnabled(), editorShown);
  QCOMPARE(main.TagInspector().inspectorBar->isEnabled(), editorShown);
  QCOMPARE(main.Search().radioButtonAct->isEnabled(), editorShown);
  // With no editor the search falls back to the folder; with one, another scope is chosen.
  QCOMPARE(main.Search().radioButtonDir->isChecked(), !editorShown);
  // The state rule applies once the preview is built; until then it stays off.
  QCOMPARE(main.actionBrowserPreviewIE->isEnabled(),
           editorShown && static_cast<TCommandAction *>(main.actionBrowserPreviewIE)->HasWork());
  QCOMPARE(main.actionBrowserPreviewMOZ->isEnabled(), false);  // [Browser] MOZ is off
  if (!editorShown) {
    QCOMPARE(main.barEditCut->isEnabled(), false);
    // The inspector shows an empty tag as its caption when there is no editor to take one from.
    QCOMPARE(main.TagInspector().inspectorBar->PanelCaption(), QString("<>"));
  }
}

// Both commands make sense from the second document on. The state is worked out again through
// ActivateButtons after each document.
void MainWindowTest::closeAllNeedsTwoDocuments() {
  TformMain main;
  main.show();
  AddDocument(main);
  main.ActivateButtons(true, false);
  QVERIFY(!main.menuFileCloseAll->isVisible());
  QVERIFY(!main.menuFileCloseOthers->isVisible());
  AddDocument(main);
  main.ActivateButtons(true, false);
  QVERIFY(main.menuFileCloseAll->isVisible());
  QVERIFY(main.menuFileCloseOthers->isVisible());
}

// Entries that plug-ins add between the fixed ones have to follow the editor state, although the
// form does not know them by name.
void MainWindowTest::pluginItemsOfExtrasFollowState() {
  TformMain main;
  main.show();
  // Taken before the insertion, so that index 10 still means the eleventh fixed entry.
  const QList<QAction *> fixed = main.menuExtras->actions();
  auto *pluginA = new QAction("Plugin A", main.menuExtras);
  auto *pluginB = new QAction("Plugin B", main.menuExtras);
  // Both go in front of the same entry, so A ends up before B and the ten entries above keep their
  // places.
  main.menuExtras->insertAction(fixed[10], pluginA);
  main.menuExtras->insertAction(fixed[10], pluginB);
  auto *barItem = main.barPlugins->addAction("Plugin A");
  main.ActivateButtons(false, false);
  for (QAction *item : {pluginA, pluginB, barItem})
    QVERIFY(!item->isEnabled());
  // In the menu a plug-in entry disappears without an editor; for the entry on the toolbar just
  // the disabling is checked.
  QVERIFY(!pluginA->isVisible());
  // The first ten and the last four items stay as they are.
  QVERIFY(main.menuExtrasImageViewer->isVisible());
  QVERIFY(main.menuExtrasPrograms->menuAction()->isVisible());
  // The scripts submenu is one of the fixed entries that depend on the editor as well, so it comes
  // back further down.
  QVERIFY(!main.menuExtrasScripts->menuAction()->isVisible());
  main.ActivateButtons(true, false);
  for (QAction *item : {pluginA, pluginB, barItem})
    QVERIFY(item->isEnabled());
  QVERIFY(pluginB->isVisible());
  QVERIFY(main.menuExtrasScripts->menuAction()->isVisible());
}

void MainWindowTest::reopenListNamesExistingFilesAndActiveOne() {
  QVERIFY(CopyOriginalsToDataFolder());
  QVERIFY(WriteProgramLines(UserDataPath("data/config.dat"), {"[Other]", "ReOpenFiles=1"}));
  const QString existing = FFixture.FilePath("seite.html");
  QVERIFY(WriteProgramLines(existing, {"<p>"}));
  {
    TformMain main;
    main.show();
    AddDocument(main)->FileName = existing;
    // weg.html is not created on disk, so the close has to drop it from the list while the
    // existing file remains.
    OpenedFileList = QStringList{existing, FFixture.FilePath("weg.html")};
    QVERIFY(main.FormClose());
  }
  QStringList lines;
  QVERIFY(ReadProgramLines(UserDataPath("data/reopen.dat"), lines));
  QCOMPARE(lines, QStringList{existing});
  const TMemIniFile config(UserDataPath("data/config.dat"));
  // The active file is stored apart from the list, in config.dat, and comes from the document that
  // is active at the close.
  QCOMPARE(config.ReadString("Other", "ReOpenActiveFile", ""), existing);
}

// Losing the editor forces the folder button but must not forget the choice made before. The
// scopes met here are 1 for the active document, 0 for the selection and 3 for the folder.
void MainWindowTest::searchScopeIsRemembered() {
  TformMain main;
  main.show();
  AddDocument(main);
  main.ActivateButtons(true, false);
  QVERIFY(main.Search().radioButtonAct->isChecked());  // scope 1 at start
  main.Search().radioButtonSel->setChecked(true);
  main.ActivateButtons(false, false);
  QVERIFY(main.Search().radioButtonDir->isChecked());
  // The folder button is checked, but the remembered scope is the selection, 0, and the next line
  // that turns the editor on brings it back.
  QCOMPARE(main.Search().FSearchScope, 0);
  main.ActivateButtons(true, false);
  QVERIFY(main.Search().radioButtonSel->isChecked());
  // Leaving the empty state from there keeps the folder scope.
  main.ActivateButtons(false, true);
  // This change starts from a state in which the folder button was already the one checked, so 3
  // is remembered and survives the return of the editor.
  main.ActivateButtons(false, false);
  QCOMPARE(main.Search().FSearchScope, 3);
  main.ActivateButtons(true, false);
  QVERIFY(main.Search().radioButtonDir->isChecked());
}

void MainWindowTest::hintPanel_data() {
  QTest::addColumn<QString>("hint");
  QTest::addColumn<QString>("shown");
  // The colon at the end is cut off; the rest stays as it is.
  QTest::addRow("colour at the end") << "Datei öffnen:" << "Datei öffnen";
  // The panel is a Qt label, which shows "&" as written.
  QTest::addRow("ampersand as written") << "Suchen & Ersetzen" << "Suchen & Ersetzen";
  // Both characters of the line break go and no blank takes their place, so the two words run
  // together.
  QTest::addRow("line breaks dropped") << "Zeile eins\r\nZeile zwei" << "Zeile einsZeile zwei";
  QTest::addRow("empty") << "" << "";
  // Cutting the colon leaves nothing, which must show as an empty panel and not as the colon.
  QTest::addRow("only a colon") << ":" << "";
}

void MainWindowTest::hintPanel() {
  QFETCH(QString, hint);
  QFETCH(QString, shown);
  TformMain main;
  // Old text goes in first, so that an empty hint has to overwrite it and an idle ShowHint would
  // be noticed.
  main.Host().SetStatusText(0, "alt");
  main.ShowHint(hint);
  QCOMPARE(main.StatusPanel(0)->text(), shown);
}

// A command whose caption holds "&&" hints with one "&", in its tool tip and in the status bar.
void MainWindowTest::commandHintsReadAsCaptions() {
  TformMain main;
  QAction *amp = main.actionSelTextReplaceAmp;
  // In a caption "&&" stands for one ampersand, since a single one marks the access key. Tool tips
  // know no such mark, so both pairs have to shrink.
  QCOMPARE(amp->text(), QString("&& in &&amp; umwandeln"));
  QCOMPARE(amp->toolTip(), QString("& in &amp; umwandeln"));
  // Sends the event that Qt produces when the mouse is over a command, with the status text of the
  // action itself.
  QStatusTipEvent tip(amp->statusTip());
  QCoreApplication::sendEvent(&main, &tip);
  QCOMPARE(main.StatusPanel(0)->text(), QString("& in &amp; umwandeln"));
}

void MainWindowTest::insertPanelClickTogglesMode() {
  TformMain main;
  main.resize(1000, 600);
  main.show();
  // Clicks need a window that is on screen and laid out, otherwise the panels have no proper place
  // yet.
  QVERIFY(QTest::qWaitForWindowExposed(&main));
  QLabel *panel = main.StatusPanel(4);
  QTest::mouseClick(panel, Qt::LeftButton);  // no document: nothing happens
  TDocumentStandIn *document = AddDocument(main);
  QTest::mouseClick(panel, Qt::LeftButton);
  // One click turns the mode of the document and the text of the panel together; the next click
  // turns the mode back.
  QVERIFY(!document->Insert);
  QCOMPARE(panel->text(), QString("Überschreiben"));
  QTest::mouseClick(panel, Qt::LeftButton);
  QVERIFY(document->Insert);
  // The command behind the line panel needs an editor, because a disabled action does not emit
  // triggered.
  main.ActivateButtons(true, false);
  QSignalSpy gotoLine(main.actionGotoLine, &QAction::triggered);
  QTest::mouseClick(main.StatusPanel(1), Qt::LeftButton);
  QCOMPARE(gotoLine.size(), 1);
}

// A line reads name=shortcut~tag, where either number may be missing. Each row names one command
// and the two numbers it has after the start.
void MainWindowTest::shortcutsFile_data() {
  QTest::addColumn<QStringList>("lines");
  QTest::addColumn<QString>("action");
  QTest::addColumn<int>("shortCut");
  QTest::addColumn<int>("tag");
  // Nothing stands before the "~", so the shortcut is 0 and the tag is 3.
  QTest::addRow("binding without shortcut") << QStringList{"actionProgram0=~3"} << "actionProgram0" << 0 << 3;
  // 16467 is 16384 for Ctrl plus 83, the code of S.
  QTest::addRow("ctrl+s") << QStringList{"actionSaveFile=16467"} << "actionSaveFile" << 16467 << 0;
  QTest::addRow("name without regard to case") << QStringList{"ACTIONSAVEFILE=16468"} << "actionSaveFile" << 16468 << 0;
  QTest::addRow("first line wins") << QStringList{"actionSaveFile=1", "actionSaveFile=2"} << "actionSaveFile" << 1 << 0;
  // A file with entries replaces the built-in keys as a whole: a command that it does not mention
  // ends up with 0.
  QTest::addRow("others lose theirs") << QStringList{"actionSaveFile=16467"} << "actionOpenFile" << 0 << 0;
  QTest::addRow("unknown name ignored") << QStringList{"actionNothing=5", "actionOpenFile=16463"} << "actionOpenFile"
                                        << 16463 << 0;
  // With no entry at all the built-in keys stay, here 16463, which is 16384 for Ctrl plus 79 for
  // O.
  QTest::addRow("empty file keeps built-ins") << QStringList{} << "actionOpenFile" << 16463 << 0;
}

void MainWindowTest::shortcutsFile() {
  QFETCH(QStringList, lines);
  QFETCH(QString, action);
  QFETCH(int, shortCut);
  QFETCH(int, tag);
  QVERIFY(QDir().mkpath(UserDataPath("data")));
  QVERIFY(WriteProgramLines(UserDataPath("data/shortcuts.dat"), lines));
  TformMain main;
  auto *command = main.findChild<QAction *>(action);
  QVERIFY(command);
  QCOMPARE(TformMain::ActionShortCut(command), shortCut);
  QCOMPARE(TformMain::ActionTag(command), tag);
}

// The close writes the entries in the order of the file and adds none for other commands. A tag of
// 0 is left out, so "16433~0" comes back as "16433".
void MainWindowTest::shortcutsWrittenAsRead() {
  QVERIFY(QDir().mkpath(UserDataPath("data")));
  QVERIFY(WriteProgramLines(UserDataPath("data/shortcuts.dat"),
                            {"actionSaveFile=16467", "actionProgram0=~3", "actionPlugin2=16433~0"}));
  {
    TformMain main;
    QVERIFY(main.FormClose());
  }
  QStringList lines;
  QVERIFY(ReadProgramLines(UserDataPath("data/shortcuts.dat"), lines));
  QCOMPARE(lines, (QStringList{"actionSaveFile=16467", "actionProgram0=~3", "actionPlugin2=16433"}));
}

// Translations are matched to controls by object name, so an entry without a control would
// silently have no effect. The test finds such entries in both files.
void MainWindowTest::languageFileNamesExistInForm() {
  TformMain main;
  // A page made on its first show holds its controls from then on.
  main.Checks().MakePage();
  main.ColorPage().MakePage();
  main.Clipboard().MakePage();
  main.TagInspector().MakePage();
  for (const char *language : {"de", "en"}) {
    const TMemIniFile file(QString(HV_TEST_SOURCE_DIR "/languages/%1.lng").arg(language));
    const QStringList keys = file.ReadSection("TformMain");
    QVERIFY2(!keys.isEmpty(), language);
    for (QString key : keys) {
      // This entry is the caption of the window itself and has no control of that name.
      if (key == "Title")
        continue;
      // The suffix marks a hint for the same control, so its five characters are removed before
      // the search: actionSaveFile_Hint would look for actionSaveFile.
      if (key.endsWith("_Hint"))
        key.chop(5);
      QVERIFY2(main.findChild<QObject *>(key), qPrintable(QString("%1: %2").arg(language, key)));
    }
  }
}

void MainWindowTest::storedLanguageTranslatesBeforeShow_data() {
  QTest::addColumn<QString>("language");
  QTest::addColumn<QString>("fileMenu");
  QTest::addColumn<QString>("saveCommand");
  QTest::addColumn<QString>("marker");
  QTest::addRow("english") << "en" << "&File" << "&Save" << "Favourites";
  // There is no file for "xx", so the German captions of the form remain and the start does not
  // fail.
  QTest::addRow("missing file stays german") << "xx" << "&Datei" << "&Speichern" << "Favoriten";
}

void MainWindowTest::storedLanguageTranslatesBeforeShow() {
  QFETCH(QString, language);
  QVERIFY(QDir().mkpath(UserDataPath("data")));
  QVERIFY(WriteProgramLines(UserDataPath("data/config.dat"), {"[Other]", "Language=" + language}));
  // The window is deliberately not shown: the captions must be translated when the constructor
  // returns.
  TformMain main;
  QTEST(main.menuFile->title(), "fileMenu");
  QTEST(main.actionSaveFile->text(), "saveCommand");
  QTEST(main.Explorer().FFavoritesMarker, "marker");
}

// Page_n names the panel a page belongs to and PageIndex_n its place there. Page 6, the search,
// moves to the front of the info panel, and page 1, the clipboard, is hidden.
void MainWindowTest::sidePagesFollowTheirStoredPlace() {
  QVERIFY(QDir().mkpath(UserDataPath("data")));
  QVERIFY(WriteProgramLines(UserDataPath("data/config.dat"),
                            {"[PageControl]", "Page_6=infos", "PageIndex_6=0", "PageIndex_0=1", "PageIndex_2=2",
                             "PageIndex_5=3", "Page_1=hidden", "[Other]", "ActivePageInfos=0"}));
  {
    TformMain main;
    QCOMPARE(main.pageControlInfos->widget(0), main.pageSearch);
    QCOMPARE(main.pageControlInfos->widget(1), main.pageCheck);
    QCOMPARE(main.pageControlInfos->count(), 4);
    QCOMPARE(main.pageControlInfos->currentWidget(), main.pageSearch);
    QCOMPARE(main.pageControlHidden->indexOf(main.pageClipboard), 0);
    QCOMPARE(main.pageControlFeature->indexOf(main.pageClipboard), -1);
    // The stored active page 0 is now the search, so the check page must not count as active
    // although it stands in the same panel.
    QVERIFY(!main.FCheckPageActive);
    // Selects the check page at index 1, which the close has to store as ActivePageInfos=1.
    main.pageControlInfos->setCurrentWidget(main.pageCheck);
    QVERIFY(main.FormClose());
  }
  const TMemIniFile config(UserDataPath("data/config.dat"));
  QCOMPARE(config.ReadString("PageControl", "Page_1", ""), QString("hidden"));
  // Page_7 was not in the file that the start read, so this is the default that the close has
  // written out.
  QCOMPARE(config.ReadString("PageControl", "Page_7", ""), QString("features"));
  QCOMPARE(config.ReadInteger("PageControl", "PageIndex_0", -1), 1);
  QCOMPARE(config.ReadInteger("Other", "ActivePageInfos", -1), 1);
}

// The first list holds valid values. The second has the tab 9 and the tab -1, which both have to
// become 0, whether or not the page is ever made.
void MainWindowTest::sidePagesKeepTheirSettingsUntilMade_data() {
  QTest::addColumn<QStringList>("stored");
  QTest::addColumn<bool>("made");
  QTest::addColumn<bool>("refresh");
  QTest::addColumn<int>("checkTab");
  QTest::addColumn<int>("colorTab");
  const QStringList inside{"RefreshCheck=0", "ActivePageCheck=2", "ActivePageColor=2"};
  const QStringList outside{"RefreshCheck=1", "ActivePageCheck=9", "ActivePageColor=-1"};
  QTest::addRow("never made") << inside << false << false << 2 << 2;
  QTest::addRow("made later") << inside << true << false << 2 << 2;
  QTest::addRow("tabs outside their sets, never made") << outside << false << true << 0 << 0;
  QTest::addRow("tabs outside their sets, made later") << outside << true << true << 0 << 0;
}

// The check and colour pages are hidden at this start: what they store goes back as read, or as
// their controls show it once made.
void MainWindowTest::sidePagesKeepTheirSettingsUntilMade() {
  QFETCH(QStringList, stored);
  QFETCH(bool, made);
  QFETCH(bool, refresh);
  QFETCH(int, checkTab);
  QFETCH(int, colorTab);
  QVERIFY(QDir().mkpath(UserDataPath("data")));
  QVERIFY(WriteProgramLines(UserDataPath("data/config.dat"), QStringList{"[Other]"} + stored));
  {
    TformMain main;
    QVERIFY(!main.Checks().PageMade());
    // The pointers to the controls stay null until the page is made, so code that runs earlier has
    // to ask PageMade first.
    QVERIFY(main.Checks().listViewHTML == nullptr);
    QVERIFY(!main.ColorPage().PageMade());
    QVERIFY(main.ColorPage().listBoxColorList == nullptr);
    if (made) {
      main.show();
      // Bringing the page to the front makes it; MakePage is not called here, to cover that way
      // too.
      main.pageControlInfos->setCurrentWidget(main.pageCheck);
      QVERIFY(main.Checks().PageMade());
      QCOMPARE(main.Checks().checkBoxCheck->isChecked(), refresh);
      QCOMPARE(main.Checks().advTabSetCheck->currentIndex(), checkTab);
      // Four lists share the page, and the one that belongs to the current tab is visible. The
      // parent is checked because it is what gets shown and hidden.
      for (int i = 0; i < 4; ++i)
        QCOMPARE(main.Checks().CheckList(i)->parentWidget()->isVisible(), i == checkTab);
      QVERIFY(!main.Checks().buttonCheckHTML->isEnabled());  // no document is open
      main.pageControlFeature->setCurrentWidget(main.pageColor);
      QVERIFY(main.ColorPage().PageMade());
      QCOMPARE(main.ColorPage().advTabSetColor->currentIndex(), colorTab);
      // The group for HSV belongs to the tab with index 2, so it is visible in the rows with a
      // valid stored tab and hidden after the fallback to 0.
      QCOMPARE(main.ColorPage().groupBoxColorHSV->isVisible(), colorTab == 2);
      QVERIFY(!main.ColorPage().editHex->isEnabled());
    }
    QVERIFY(main.FormClose());
  }
  const TMemIniFile config(UserDataPath("data/config.dat"));
  // The fallback values cannot equal the expected ones: the opposite flag here and -2 for the tabs
  // below. A value that was not written fails.
  QCOMPARE(config.ReadBool("Other", "RefreshCheck", !refresh), refresh);
  QCOMPARE(config.ReadInteger("Other", "ActivePageCheck", -2), checkTab);
  QCOMPARE(config.ReadInteger("Other", "ActivePageColor", -2), colorTab);
}

// The translation at the start cannot reach controls that do not exist yet, so making the page has
// to apply the language itself. Texts, column heads and tabs are checked.
void MainWindowTest::sidePagesMadeLaterAreTranslated() {
  QVERIFY(QDir().mkpath(UserDataPath("data")));
  QVERIFY(WriteProgramLines(UserDataPath("data/config.dat"), {"[Other]", "Language=en"}));
  TformMain main;
  QVERIFY(!main.Checks().PageMade());
  QVERIFY(!main.ColorPage().PageMade());
  main.Checks().MakePage();
  QCOMPARE(main.Checks().checkBoxCheck->text(), QString("Refresh automatically"));
  QCOMPARE(main.Checks().buttonCheckHTML->text(), QString("Check HTML"));
  QCOMPARE(main.Checks().listViewHTML->headerItem()->text(0), QString("Line"));
  QCOMPARE(main.Checks().advTabSetCheck->tabText(0), QString("Files"));
  main.ColorPage().MakePage();
  QCOMPARE(main.ColorPage().buttonColorInsert->text(), QString("Insert"));
  QCOMPARE(main.ColorPage().advTabSetColor->tabText(0), QString("List"));
}

// Stored choice 4 is HTML 5 in XML form and has no version of its own: it becomes version 3 with
// XML mode on. Later choices therefore move down by one, 5 to 4, while 2 stays 2.
void MainWindowTest::highlighterSettingsApplied_data() {
  QTest::addColumn<int>("stored");
  QTest::addColumn<int>("htmlVersion");
  QTest::addColumn<bool>("xmlMode");
  QTest::addRow("html 5 as xml") << 4 << 3 << true;
  QTest::addRow("above it moves down") << 5 << 4 << false;
  QTest::addRow("below it stays") << 2 << 2 << false;
}

void MainWindowTest::highlighterSettingsApplied() {
  QFETCH(int, stored);
  QVERIFY(QDir().mkpath(UserDataPath("data")));
  QVERIFY(WriteProgramLines(UserDataPath("data/config.dat"),
                            {"[Other]", QString("HighlightingVersionHtml=%1").arg(stored), "HighlightingVersionPhp=0",
                             "HideInactiveHighlighting=1"}));
  TformMain main;
  QTEST(main.srcWebEngine->HtmlVersion(), "htmlVersion");
  QTEST(main.srcWebEngine->XmlMode(), "xmlMode");
  QCOMPARE(main.srcWebEngine->PhpVersion(), 0);
  // One setting drives the switch of both HTML highlighters, so they are checked together.
  QVERIFY(main.srcHtml->ActiveHighlighterSwitch());
  QVERIFY(main.srcHtmlExtra->ActiveHighlighterSwitch());
  QCOMPARE(main.srcSql->Dialect(), TSrcSqlDialect::All);
  // Punctuation breaks words; "$" only where it starts no name.
  QVERIFY(main.srcHtml->IsWordBreakChar(QLatin1Char('$')));
  QVERIFY(!main.srcPhp->IsWordBreakChar(QLatin1Char('$')));
  QVERIFY(main.srcPhp->IsWordBreakChar(QLatin1Char('#')));
  QVERIFY(!main.srcCss->IsWordBreakChar(QLatin1Char('#')));
  QVERIFY(main.srcSql->IsWordBreakChar(QLatin1Char('[')));
}

// Documents with highlighters, a focused side-panel field and the comparison
// window, then the window is deleted with no event loop in between: either after
// the program's own shut-down (the closed documents still wait for their deferred
// deletion) or at once. Under the sanitizers a hook that reaches the
// half-destroyed window, or a view that outlives its highlighter, is reported.
void MainWindowTest::destructionFreesViewsBeforeHighlighters_data() {
  QTest::addColumn<bool>("shutDownFirst");
  QTest::newRow("after the shut-down") << true;
  QTest::newRow("with documents open") << false;
}

// Builds the window on the heap, so that the test decides when it is deleted and can look at the
// global pointers afterwards.
void MainWindowTest::destructionFreesViewsBeforeHighlighters() {
  QFETCH(bool, shutDownFirst);
  QVERIFY(CopyOriginalsToDataFolder());
  QStringList files;
  // Five file types, so that views with different highlighters exist when the window is destroyed.
  for (const char *name : {"page.html", "code.php", "style.css", "query.sql", "data.xml"}) {
    files << FFixture.FilePath(QLatin1String(name));
    QVERIFY(WriteProgramLines(files.last(), {QStringLiteral("a")}));
  }
  auto *main = new TformMain;
  // The program keeps its main window in this global; the test sets it to see at the end that
  // destruction clears it.
  formMain = main;
  main->show();
  for (const QString &file : std::as_const(files))
    QVERIFY(main->CreateMDIChild(file));
  QCOMPARE(main->DocumentCount(), files.size());
  main->actionFileDiff->trigger();
  // A guarded pointer turns null when the comparison window is deleted, so it can be tested
  // afterwards without touching freed memory.
  const QPointer<TformDiff> diff(formDiff);
  QVERIFY(diff);
  // The comparison window has just opened, so the main window is brought back before its side
  // field gets the focus.
  main->activateWindow();
  main->CodeBrowser().editCodeBrowser->setFocus();
  QCoreApplication::processEvents();

  if (shutDownFirst) {
    // The order is that of the program: FormClose closes the documents and writes the files,
    // FormDestroy follows, and the deletion comes last.
    QVERIFY(main->FormClose());
    QCOMPARE(main->DocumentCount(), 0);
    main->FormDestroy();
    // Its place is kept in the settings written here, so it closes with them.
    QVERIFY(!diff);
  }
  // In the second row this is the whole shut-down, with documents and the comparison still open,
  // and it has to clear both globals as well.
  delete main;
  QVERIFY(!formMain);
  QVERIFY(!diff);
  QVERIFY(!formDiff);
}

// The program's loop ends with the main window, even while the comparison
// window is still open; the comparison closes with it, before the settings go.
void MainWindowTest::closingTheWindowEndsTheProgram() {
  QVERIFY(CopyOriginalsToDataFolder());
  TformMain main;
  main.show();
  main.actionFileDiff->trigger();
  const QPointer<TformDiff> diff(formDiff);
  QVERIFY(diff && diff->isVisible());
  // Keeps a loop that does not end from hanging the test: after 20 seconds it exits with 1, which
  // the comparison with 0 reports.
  QTimer stuck;
  stuck.setSingleShot(true);
  connect(&stuck, &QTimer::timeout, [] { QCoreApplication::exit(1); });
  stuck.start(20000);
  // Queued for the running loop, since exec blocks and a close before it would come too early to
  // end it.
  QTimer::singleShot(0, &main, [&main] { main.close(); });
  // 0 means that closing the window ended the loop; the timer would have given 1.
  QCOMPARE(QCoreApplication::exec(), 0);
  QVERIFY(!main.isVisible());
  QVERIFY(!diff);
}

QTEST_MAIN(MainWindowTest)
#include "MainWindow_test.moc"
