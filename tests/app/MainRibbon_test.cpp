// Tests of the menu styles: the ribbon view, the toolbar layout across starts, the toolbar items of data/buttons.dat and their reset.
#include "DocumentTestSupport.h"

#include "app/uMain.h"
#include "documents/ClipboardController.h"
#include "documents/uFilesMore.h"
#include "platform/ini/MemIniFile.h"
#include "platform/text/ProgramFiles.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/uPaths.h"
#include "services/uSettingsIni.h"
#include "services/uSettingsTable.h"
#include "settings/uHelpOwn.h"
#include "support/MainWindowFixture.h"
#include "webtools/ColorPageController.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <memory>

// Starts main windows over settings files prepared beforehand and checks what comes out of menu
// style, toolbar layout, toolbar items, theme, recent files and help topics. Data travels through
// files: a test writes config.dat, buttons.dat, style.dat or programs.dat first, because the
// window reads them while it is being built. Tests of a single start use the window held by the
// fixture. Tests that look at what a close saves, or at several starts, build local windows in
// inner blocks and call FormClose there, so that the following check or start sees the written
// files.
class MainRibbonTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase();
  void init();
  void cleanup();
  void buttonsFile_data();
  void buttonsFile();
  void buttonsFileIgnoredInRibbonStyle();
  void savedButtonsListFiveToolbarsInOrder();
  void resetShowsItemsAndBringsPluginsBack();
  void ribbonStyleMovesSevenToolbarsIntoPages();
  void ribbonPageFromSettings_data();
  void ribbonPageFromSettings();
  void unknownMenuStyleIsClassic();
  void styleChangeSkipsLayoutOnceAndMovedBarSurvives();
  void storedToolbarsShowAndAreKept_data();
  void storedToolbarsShowAndAreKept();
  void themeByName_data();
  void themeByName();
  void clearingRecentFilesEmptiesTheMenu();
  void helpTopicOfPlace_data();
  void helpTopicOfPlace();

private:
  void WriteSettings(const QList<std::pair<QString, QString>> &styleKeys);
  // Besides the window and the data folder it carries the modal dialogue: Replies holds answers
  // prepared before the call that asks, and Requests holds what was asked, for checks afterwards.
  TMainWindowFixture FFixture;
};

void MainRibbonTest::initTestCase() {
  // Caption widths are measured: one font on every machine.
  QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
}

// A failure here makes Qt Test skip the test function, so no test runs on a folder that was not
// prepared.
void MainRibbonTest::init() {
  QVERIFY(FFixture.Prepare());
}

void MainRibbonTest::cleanup() { FFixture.Release(); }

// Loads the stored file before it changes the given Style keys, so other keys stay as they are;
// styleChangeSkipsLayoutOnceAndMovedBarSurvives needs that to keep MenuStyleChanged=1 while it
// sets MenuStyle back. A failed QVERIFY leaves just this helper: the test is marked as failed but
// its body goes on.
void MainRibbonTest::WriteSettings(const QList<std::pair<QString, QString>> &styleKeys) {
  TMemIniFile ini(UserDataPath("data/config.dat"));
  for (const auto &[key, value] : styleKeys)
    ini.WriteString("Style", key, value);
  QVERIFY(ini.UpdateFile());
}

// Gives the lines of buttons.dat with the names expected to be hidden and shown after the start. A
// name may be listed although the file does not mention it, which is how side effects are checked.
void MainRibbonTest::buttonsFile_data() {
  QTest::addColumn<QStringList>("lines");
  QTest::addColumn<QStringList>("hidden");
  QTest::addColumn<QStringList>("shown");
  QTest::newRow("a hidden button leaves its menu item")
      << QStringList{"barToolPrint=0"} << QStringList{"barToolPrint"}
      << QStringList{"menuFilePrint", "barToolPrintPreview", "barEditCut"};
  // One line hides two things: barEditLine is an input field and not an action, so it has no line
  // of its own and takes the state of barEditGotoLine.
  QTest::newRow("line field follows Gehe zu")
      << QStringList{"barEditGotoLine=0"} << QStringList{"barEditGotoLine", "barEditLine"} << QStringList{};
  // Words count as Booleans whatever their case. A blank value is no error and no "off" either:
  // barToolSave stays shown.
  QTest::newRow("words and blanks") << QStringList{"barToolNew=False", "barToolOpen=TRUE", "barToolSave="}
                                    << QStringList{"barToolNew"} << QStringList{"barToolOpen", "barToolSave"};
  // barToolNew is hidden before the pass reaches "ja". barToolPrint=0 then has no effect, as it
  // belongs to the same toolbar, while barEditCut sits on another toolbar and is still hidden.
  QTest::newRow("not a Boolean ends that toolbar's pass")
      << QStringList{"barToolNew=0", "barToolSave=ja", "barToolPrint=0", "barEditCut=0"}
      << QStringList{"barToolNew", "barEditCut"} << QStringList{"barToolSave", "barToolPrint"};
  // The file loses against the [Browser] settings here. IE is on by default, so its 0 does not
  // hide the item; MOZ is off by default, so its -1 does not show it. Word wrap has no such
  // setting and obeys its line.
  QTest::newRow("preview items follow their settings")
      << QStringList{"barOptionsBrowserPreviewIE=0", "barOptionsBrowserPreviewMOZ=-1", "barOptionsWordWrap=0"}
      << QStringList{"barOptionsWordWrap", "barOptionsBrowserPreviewMOZ"} << QStringList{"barOptionsBrowserPreviewIE"};
}

// The file has to be written before FFixture.Main() is called, since the window applies it at its
// start.
void MainRibbonTest::buttonsFile() {
  QFETCH(QStringList, lines);
  QFETCH(QStringList, hidden);
  QFETCH(QStringList, shown);
  QVERIFY(WriteProgramLines(UserDataPath("data/buttons.dat"), lines));
  TformMain &main = FFixture.Main();
  main.show();
  // With a document open the File menu shows its items.
  QVERIFY(OpenWrittenFile(main, FFixture.FilePath("a.html"), "<p>"));
  for (const QString &name : hidden) {
    // A hidden name can be an action or a plain widget such as barEditLine. The widget is looked
    // up when no action has that name, so one of the two pointers is used below.
    auto *item = main.findChild<QAction *>(name);
    QWidget *field = item ? nullptr : main.findChild<QWidget *>(name);
    // Stops at an unknown name, which would otherwise lead to a null pointer in the next check.
    QVERIFY2(item || field, qPrintable(name));
    QVERIFY2(item ? !item->isVisible() : !field->isVisible(), qPrintable(name));
  }
  for (const QString &name : shown) {
    auto *item = main.findChild<QAction *>(name);
    QVERIFY2(item, qPrintable(name));
    QVERIFY2(item->isVisible(), qPrintable(name));
  }
}

// Uses its own window, so that it can be closed and the file looked at afterwards: in the ribbon
// style buttons.dat is neither applied at the start nor rewritten at the close.
void MainRibbonTest::buttonsFileIgnoredInRibbonStyle() {
  QVERIFY(WriteProgramLines(UserDataPath("data/buttons.dat"), {"barToolPrint=0"}));
  WriteSettings({{"MenuStyle", "1"}});
  {
    TformMain main;
    QVERIFY(main.barToolPrint->isVisible());
    QVERIFY(main.FormClose());
  }
  QStringList lines;
  ReadProgramLines(UserDataPath("data/buttons.dat"), lines);
  // The single line written above must still be the whole content; a list saved by the close would
  // have many more lines.
  QCOMPARE(lines, QStringList{"barToolPrint=0"});
}

// Calls the save directly, without closing the window, and reads the written file back.
void MainRibbonTest::savedButtonsListFiveToolbarsInOrder() {
  TformMain &main = FFixture.Main();
  main.barToolPrint->setVisible(false);
  QString failures;
  main.SaveToolbarButtons(failures);
  QVERIFY(failures.isEmpty());
  QStringList lines;
  ReadProgramLines(UserDataPath("data/buttons.dat"), lines);
  QStringList bars;
  // Reduces the lines to the sequence of their toolbars. A prefix is added when it differs from
  // the last one, so barToolNew, barToolSave, barOptionsWordWrap give barTool, barOptions. A
  // toolbar whose lines were split into two places would appear twice and fail the comparison.
  for (const QString &line : lines)
    for (const QString bar : {"barTool", "barOptions", "barExtras", "barInsert", "barEdit"})
      if (line.startsWith(bar) && (bars.isEmpty() || bars.last() != bar))
        bars << bar;
  QCOMPARE(bars, (QStringList{"barTool", "barOptions", "barExtras", "barInsert", "barEdit"}));
  // True is stored as -1 and false as 0, the form that the reset test expects as well.
  QVERIFY(lines.contains("barToolPrint=0"));
  QVERIFY(lines.contains("barToolNew=-1"));
  QVERIFY(lines.contains("barInsertCode=-1"));  // a submenu item
  // The line field follows barEditGotoLine and the highlighter box is no button, so neither may
  // get a line that a later start would have to interpret.
  QVERIFY(!lines.join(' ').contains("barEditLine"));
  QVERIFY(!lines.join(' ').contains("Highlighter"));
}

void MainRibbonTest::resetShowsItemsAndBringsPluginsBack() {
  const QString plugins = UserDataPath("plugins/");
  // Without the shipped plug-ins, so the folder holds only what this test puts there.
  for (const QString &name : QDir(plugins).entryList(QDir::Files))
    QVERIFY(QFile::remove(plugins + name));
  QDir().mkpath(plugins + "inactive");
  // Tidy.* and Count.JS are to move up, the latter with a capital extension to show that case does
  // not matter. notes.txt and Old.dll are to stay. Same.vb exists in both folders and causes the
  // question. Every file contains its own relative name, so the two Same.vb copies can be told
  // apart later.
  for (const char *name : {"inactive/Tidy.so", "inactive/Tidy.dat", "inactive/Tidy.ico", "inactive/Count.JS",
                           "inactive/notes.txt", "inactive/Old.dll", "inactive/Same.vb", "Same.vb"})
    QVERIFY(WriteBytes(plugins + name, name));
  QVERIFY(WriteProgramLines(UserDataPath("data/buttons.dat"), {"barToolPrint=0", "barEditGotoLine=0"}));
  TformMain &main = FFixture.Main();
  main.show();
  QVERIFY(!main.barToolPrint->isVisible());
  QVERIFY(!main.barEditLine->isVisible());
  // Hidden by hand, so that the check after the reset shows that the reset itself brings the bar
  // back.
  main.barPlugins->hide();
  // The answer must be in place before the reset, because the question comes up inside that call.
  FFixture.Replies = {TModalReply{mrNo}};
  main.ResetToolbarButtons();
  QVERIFY(main.barToolPrint->isVisible());
  // The field is polled while events run, unlike the button above, which has to be visible as soon
  // as the reset returns.
  QTRY_VERIFY(main.barEditLine->isVisible());
  QVERIFY(main.barPlugins->isVisible());
  QStringList lines;
  ReadProgramLines(UserDataPath("data/buttons.dat"), lines);
  // The reset rewrites the two lines that were there, in their order, with 0 turned into -1; it
  // does not add lines for the other buttons.
  QCOMPARE(lines, (QStringList{"barToolPrint=-1", "barEditGotoLine=-1"}));
  QCOMPARE(QDir(plugins).entryList(QDir::Files, QDir::Name),
           (QStringList{"Count.JS", "Same.vb", "Tidy.dat", "Tidy.ico", "Tidy.so"}));
  // The sort by name is case-sensitive, so capitals come first and notes.txt stands last. Same.vb
  // is still here because the answer was No.
  QCOMPARE(QDir(plugins + "inactive").entryList(QDir::Files, QDir::Name),
           (QStringList{"Old.dll", "Same.vb", "notes.txt"}));
  // The one file in the way was asked about, and kept.
  QCOMPARE(FFixture.Requests.size(), 1);
  QVERIFY(FFixture.Requests[0].Text.contains("Same.vb"));
  // The kept file holds "Same.vb"; had it been overwritten, it would hold "inactive/Same.vb".
  QCOMPARE(ReadBytes(plugins + "Same.vb"), QByteArray("Same.vb"));
}

// Checks the ribbon from the outside in: the dock in place of the menu, the pages, the bars in
// them, and then the size and caption of their buttons.
void MainRibbonTest::ribbonStyleMovesSevenToolbarsIntoPages() {
  WriteSettings({{"MenuStyle", "1"}});
  // One program with a name too wide for a ribbon button. It is needed for the check that captions
  // are shortened with dots, and the list must be there before the window starts.
  QVERIFY(WriteProgramLines(UserDataPath("data/programs.dat"),
                            {"Ein recht langer Name eines Programms$~separator~$/bin/true$~separator~$$~separator~$"}));
  TformMain &main = FFixture.Main();
  main.show();
  QCOMPARE(main.FStyle.MenuStyle, 1);
  QCOMPARE(main.menuWidget(), main.dockRibbons);
  QVERIFY(main.menuMain->isVisible());
  QCOMPARE(main.pageControlRibbons->count(), 7);
  QCOMPARE(main.pageControlRibbons->tabText(0), QString("Start"));
  QCOMPARE(main.pageControlRibbons->tabText(4), QString("Code"));
  // pages and bars are paired by index: bars[i] has to be a child of pages[i]. The order of both
  // arrays matters, for instance barEdit belongs to pageRibbons2.
  QWidget *pages[] = {main.pageRibbons1, main.pageRibbons2, main.pageRibbons3, main.pageRibbons4,
                      main.pageRibbons5, main.pageRibbons6, main.pageRibbons7};
  QToolBar *bars[] = {main.barTool, main.barEdit, main.barOptions, main.barExtras,
                      main.barInsert, main.barPrograms, main.barPlugins};
  int withShortCut = 0;
  for (int i = 0; i < 7; ++i) {
    QCOMPARE(bars[i]->parentWidget(), pages[i]);
    QVERIFY(!bars[i]->isMovable());
    QCOMPARE(bars[i]->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    // Captions are measured with the font of the bar they are drawn in, so the 125 pixel limit
    // below applies to what is shown.
    const QFontMetrics metrics(bars[i]->font());
    for (QAction *item : TformMain::ToolbarButtonItems(bars[i])) {
      // Hidden items are left out, as their buttons need not have been laid out.
      if (!item->isVisible())
        continue;
      QWidget *button = bars[i]->widgetForAction(item);
      QVERIFY2(button, qPrintable(item->objectName()));
      QVERIFY2(button->width() >= 125 && button->height() >= 50, qPrintable(item->objectName()));
      QVERIFY2(metrics.horizontalAdvance(item->iconText()) <= 125, qPrintable(item->iconText()));
      // A closing bracket is taken as the sign of a caption with its key, such as the one starting
      // with "Speichern (". The total is checked after the loop, because a caption may lack a key.
      if (item->iconText().endsWith(')'))
        ++withShortCut;
    }
  }
  QVERIFY(withShortCut > 5);
  // Program items, at start and when the list is built again, are ribbon items too.
  for (int pass = 0; pass < 2; ++pass) {
    // The second pass rebuilds the list, which replaces the actions, so the program item is
    // fetched anew in each pass.
    if (pass == 1)
      main.DoCreateProgramsList();
    QAction *program = main.barPrograms->actions().last();
    QCOMPARE(program->text(), QString("Ein recht langer Name eines Programms"));
    // A freshly made button gets its size when events are processed, hence the waiting check;
    // height and caption can be read directly after it.
    QTRY_VERIFY(main.barPrograms->widgetForAction(program)->width() >= 125);
    QVERIFY(main.barPrograms->widgetForAction(program)->height() >= 50);
    QVERIFY(QFontMetrics(main.barPrograms->font()).horizontalAdvance(program->iconText()) <= 125);
    // The shortening touches the icon text; text() was compared with the full name above.
    QVERIFY(program->iconText().endsWith("..."));
  }
  QVERIFY(main.barToolSave->iconText().startsWith("Speichern ("));
  // The outside CSS editor is missing; the classic bar of scripts stays in the window.
  QVERIFY(!main.barProgramsTopStyle->isVisible());
  QCOMPARE(main.toolBarArea(main.barScripts), Qt::TopToolBarArea);
  // The menu items keep their own captions.
  QCOMPARE(main.menuFileSave->text(), main.actionSaveFile->text());
  // The state of the options menu is worked out when it opens, so this is called by hand. The
  // toolbar submenu is off because the bars are fixed in their pages.
  main.menuOptionsPopup();
  QVERIFY(!main.menuOptionsBarsBars->menuAction()->isEnabled());
}

// Seven pages give the indexes 0 to 6. So 7 is the first value past the end, and it falls back to
// page 0 as -1 does.
void MainRibbonTest::ribbonPageFromSettings_data() {
  QTest::addColumn<QString>("stored");
  QTest::addColumn<int>("page");
  QTest::newRow("in range") << "3" << 3;
  QTest::newRow("past the last") << "7" << 0;
  QTest::newRow("negative") << "-1" << 0;
}

void MainRibbonTest::ribbonPageFromSettings() {
  QFETCH(QString, stored);
  QFETCH(int, page);
  WriteSettings({{"MenuStyle", "1"}, {"RibbonsIndex", stored}});
  TformMain &main = FFixture.Main();
  QCOMPARE(main.pageControlRibbons->currentIndex(), page);
}

// Style 5 does not exist and must behave as 0 in full: classic menu, bars in the window and their
// submenu enabled.
void MainRibbonTest::unknownMenuStyleIsClassic() {
  WriteSettings({{"MenuStyle", "5"}});
  {
    TformMain main;
    main.show();
    QCOMPARE(main.FStyle.MenuStyle, 0);
    QCOMPARE(main.menuWidget(), main.menuMain);
    QVERIFY(main.barRibbons->isHidden());
    QCOMPARE(main.toolBarArea(main.barTool), Qt::TopToolBarArea);
    main.menuOptionsPopup();
    QVERIFY(main.menuOptionsBarsBars->menuAction()->isEnabled());
    QVERIFY(main.FormClose());
  }
  // Not a change of style: the next start reads the layout.
  QCOMPARE(TMemIniFile(UserDataPath("data/config.dat")).ReadString("Style", "MenuStyleChanged", ""), QString("0"));
}

// Four starts in a row. The first stores a moved bar; the second finds it and changes the style;
// the third finds MenuStyleChanged=1 and uses the designed layout; the fourth reads the layout
// again.
void MainRibbonTest::styleChangeSkipsLayoutOnceAndMovedBarSurvives() {
  {
    TformMain main;
    main.addToolBar(Qt::BottomToolBarArea, main.barExtras);
    QVERIFY(main.FormClose());
  }
  {
    TformMain main;
    QCOMPARE(main.toolBarArea(main.barExtras), Qt::BottomToolBarArea);
    // The options change the style during the run.
    WriteSettingInt(*SettingsIni, "Style", "MenuStyle", 1);
    QVERIFY(main.FormClose());
  }
  QCOMPARE(TMemIniFile(UserDataPath("data/config.dat")).ReadString("Style", "MenuStyleChanged", ""), QString("1"));
  // Back to the classic style, so that toolbar areas can be compared. The file still has
  // MenuStyleChanged=1 from the close before, and that makes the next start skip the layout.
  WriteSettings({{"MenuStyle", "0"}});
  {
    TformMain main;
    // Skipped once: the designed layout.
    QCOMPARE(main.toolBarArea(main.barExtras), Qt::TopToolBarArea);
    main.addToolBar(Qt::LeftToolBarArea, main.barInsert);
    QVERIFY(main.FormClose());
  }
  // The flag is spent after one start. If it stayed 1, barInsert would not be found on the left
  // below.
  QCOMPARE(TMemIniFile(UserDataPath("data/config.dat")).ReadString("Style", "MenuStyleChanged", ""), QString("0"));
  {
    TformMain main;
    QCOMPARE(main.toolBarArea(main.barInsert), Qt::LeftToolBarArea);
  }
}

void MainRibbonTest::storedToolbarsShowAndAreKept_data() {
  QTest::addColumn<bool>("show");
  QTest::newRow("closed unshown") << false;
  QTest::newRow("closed after showing") << true;
}

// Shown and hidden bars come back as they were stored, whether or not the window was shown before
// it closed.
void MainRibbonTest::storedToolbarsShowAndAreKept() {
  QFETCH(bool, show);
  {
    // barOptions gets no entry on purpose: a bar without a stored state has to come up visible and
    // be saved as such.
    TMemIniFile layout(UserDataPath("data/style.dat"));
    layout.WriteBool("barTool", "Visible", true);
    layout.WriteBool("barEdit", "Visible", false);
    layout.WriteBool("barExtras", "Visible", true);
    layout.WriteInteger("barExtras", "Dock", int(Qt::BottomToolBarArea));
    QVERIFY(layout.UpdateFile());
  }
  {
    TformMain main;
    if (show) {
      main.show();
      QVERIFY(main.barTool->isVisible());
      QVERIFY(!main.barEdit->isVisible());
      QVERIFY(main.barOptions->isVisible());
      QVERIFY(main.barExtras->isVisible());
      QCOMPARE(main.toolBarArea(main.barExtras), Qt::BottomToolBarArea);
    }
    QVERIFY(main.FormClose());
  }
  const TMemIniFile stored(UserDataPath("data/style.dat"));
  // The default handed to each read is the opposite of what is expected, so a missing entry fails
  // instead of passing by accident.
  QCOMPARE(stored.ReadBool("barTool", "Visible", false), true);
  QCOMPARE(stored.ReadBool("barEdit", "Visible", true), false);
  QCOMPARE(stored.ReadBool("barOptions", "Visible", false), true);
  QCOMPARE(stored.ReadBool("barExtras", "Visible", false), true);
  QCOMPARE(stored.ReadInteger("barExtras", "Dock", 0), int(Qt::BottomToolBarArea));
}

// Separates the stored name from the theme in use: "Default XP" is shown as "Default".
void MainRibbonTest::themeByName_data() {
  QTest::addColumn<QString>("stored");
  QTest::addColumn<QString>("theme");
  QTest::addColumn<bool>("styled");
  QTest::newRow("default") << "Office XP" << "Office XP" << true;
  QTest::newRow("XP styles") << "Default XP" << "Default" << false;
  QTest::newRow("plain default") << "Default" << "Default" << false;
}

void MainRibbonTest::themeByName() {
  QFETCH(QString, stored);
  QFETCH(QString, theme);
  QFETCH(bool, styled);
  WriteSettings({{"Theme", stored}});
  TformMain &main = FFixture.Main();
  QCOMPARE(main.FThemeShown, theme);
  // Office XP draws the toolbars flat in light grey.
  const QImage bar = main.barTool->grab().toImage();
  // Compares the pixel in the bottom left corner, and then the outcome with the flag, so the plain
  // themes must not have this grey.
  QCOMPARE(bar.pixelColor(0, bar.height() - 1) == QColor(0xf6, 0xf6, 0xf6), styled);
  // The setting keeps the name as stored, "Default XP" for example, and not the name of the theme
  // that replaced it.
  QCOMPARE(main.FStyle.Theme, stored);
}

// The menu is filled when it is about to show, so the signal is sent by hand instead of opening
// the menu.
void MainRibbonTest::clearingRecentFilesEmptiesTheMenu() {
  TformMain &main = FFixture.Main();
  main.tbxMRUList.Items = {FFixture.FilePath("a.html"), FFixture.FilePath("b.css")};
  main.RebuildRecentMenus();
  Q_EMIT main.menuFileLatest->aboutToShow();
  QVERIFY(main.menuFileLatestFilesClear->isVisible());
  // Two files and two fixed entries make four. After the clearing two remain, since actions()
  // counts hidden entries too.
  QCOMPARE(main.menuFileLatest->actions().size(), 4);
  main.menuFileLatestFilesClear->trigger();
  QVERIFY(main.tbxMRUList.Items.isEmpty());
  Q_EMIT main.menuFileLatest->aboutToShow();
  QVERIFY(!main.menuFileLatestFilesClear->isVisible());
  QCOMPARE(main.menuFileLatest->actions().size(), 2);
}

void MainRibbonTest::helpTopicOfPlace_data() {
  QTest::addColumn<QString>("control");
  QTest::addColumn<QString>("topic");
  QTest::newRow("code browser") << "treeViewCodeBrowser" << "codebrowser";
  QTest::newRow("functions") << "listBoxFunctions" << "editor_functions";
  QTest::newRow("colour") << "editHex" << "colors";
  QTest::newRow("explorer") << "listViewExplorerLeft" << "file_explorer";
  QTest::newRow("a page without a topic") << "listBoxClipboard" << "";
}

// F1 asks for the topic of the nearest place that names one.
void MainRibbonTest::helpTopicOfPlace() {
  QFETCH(QString, control);
  QFETCH(QString, topic);
  TformMain &main = FFixture.Main();
  // The controls of these pages do not exist until the page is made; without the calls findChild
  // would return null for editHex and listBoxClipboard.
  main.ColorPage().MakePage();
  main.Clipboard().MakePage();
  auto *widget = main.findChild<QWidget *>(control);
  QVERIFY(widget);
  QCOMPARE(HelpTopicOfWidget(widget), topic);
  // A window of its own names its topic directly, with no need to look further up.
  TformFilesMore templates(&main);
  QCOMPARE(HelpTopicOfWidget(&templates), QString("templates"));
}

QTEST_MAIN(MainRibbonTest)
#include "MainRibbon_test.moc"
