// Tests of the main window's side pages: placement across a restart, hiding, page drag, panels and shared list handlers.
#include "app/SidePanels.h"
#include "app/uMain.h"
#include "codeassist/CodeBrowserController.h"
#include "codeassist/FunctionsController.h"
#include "platform/ini/MemIniFile.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/uPaths.h"
#include "services/uSettingsIni.h"
#include "webtools/ChecksController.h"
#include "webtools/SearchController.h"
#include "workspace/ShellCtrls.h"
#include "support/MainWindowFixture.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QDockWidget>
#include <QHelpEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTabBar>
#include <QToolTip>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

// Drives a real main window to check how its side pages are placed, hidden, dragged and stored,
// and how the filter fields and list tips behave. Page places travel through the PageControl
// section of config.dat: a window reads it when constructed and writes it in FormClose, so tests
// either fill the file first or close one window and make a second. Tests that aim at tabs or rows
// show the window and wait for it, since they take their points from laid-out widgets. Each test
// starts with an empty user folder and an answerer that says OK to modal questions.
class SidePanelsTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init();
  void cleanup();
  void missingSectionGivesHomePlaces();
  void pagesKeepPanelAndIndexAcrossRestart();
  void hiddenPageIsListedUncheckedAndShowsAtHome();
  void storedPlaceOfAPage_data();
  void storedPlaceOfAPage();
  void lastPageOfAControlIsNeverHidden();
  void pageDragBetweenPanels();
  void changeWindowStatsRestoresVisiblePanels_data();
  void changeWindowStatsRestoresVisiblePanels();
  void bottomDockHidesCodeBrowserFilter();
  void checkPageMadeAtTheBottomSetsItsButtonsInAColumn();
  void filterFieldSteps_data();
  void filterFieldSteps();
  void filterFieldStepsThroughTreeInFlatOrder();
  void enterInFilterFieldActivatesAndEmpties();
  void enterIsSwallowedInSearchCombo();
  void listInfoTip_data();
  void listInfoTip();
  void shellListTipOutsideReportView();
  void rightClickSelectsTreeItem();
  void tipEventShowsOnListsOnly();

private:
  static QStringList Captions(const QTabWidget *control);
  TMainWindowFixture FFixture;
};

void SidePanelsTest::init() {
  QVERIFY(FFixture.Prepare(TMainWindowFixture::TUserFolder::Empty));
  // Made here because some tests write data/config.dat before a window exists.
  QDir().mkpath(UserDataPath(QStringLiteral("data")));
  // Stands in for the user: a modal box without an answer would block the run.
  SetModalAnswerer([](const TModalRequest &) -> std::optional<TModalReply> { return TModalReply{mrOk}; });
}

void SidePanelsTest::cleanup() { FFixture.Release(); }

QStringList SidePanelsTest::Captions(const QTabWidget *control) {
  QStringList captions;
  for (int i = 0; i < control->count(); ++i)
    captions << control->tabText(i);
  return captions;
}

// With no PageControl section stored, the nine pages take their built-in places, three in the
// infos control and six in features, in the order listed.
void SidePanelsTest::missingSectionGivesHomePlaces() {
  TformMain main;
  QCOMPARE(Captions(main.pageControlInfos),
           QStringList({QStringLiteral("Check"), QStringLiteral("Code-Browser"), QStringLiteral("Projekt")}));
  QCOMPARE(Captions(main.pageControlFeature),
           QStringList({QStringLiteral("Code"), QStringLiteral("Suchen"), QStringLiteral("Funktionen"),
                        QStringLiteral("Zwischenablage"), QStringLiteral("Inspektor"), QStringLiteral("Farbe")}));
  QCOMPARE(main.pageControlHidden->count(), 0);
}

// The layout built here has Funktionen first in infos, Farbe first in features and Inspektor
// hidden. The inner block ends the first window's life before the file is read and the second
// window is made, so the second one can know the layout only from config.dat.
void SidePanelsTest::pagesKeepPanelAndIndexAcrossRestart() {
  QStringList infos, features;
  {
    TformMain main;
    main.resize(900, 700);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    // Functions to the front of Informationen, Inspektor hidden, Farbe first in Features.
    main.pageControlFeature->setCurrentWidget(main.Functions().pageFunctions);
    // The first argument is the control dropped on, the second the one dragged from. The page that
    // moves is the active one of the source, which is why setCurrentWidget comes first; the point
    // picks the tab whose place it takes.
    main.SidePanels().DoPageControlDragDrop(main.pageControlInfos, main.pageControlFeature,
                               main.pageControlInfos->tabBar()->tabRect(0).center());
    // Page 4 is the Inspektor; the same number forms the key Page_4 read below.
    main.SidePanels().ToggleSidePage(4);
    main.pageControlFeature->setCurrentWidget(main.pageColor);
    main.SidePanels().DoPageControlDragDrop(main.pageControlFeature, main.pageControlFeature,
                               main.pageControlFeature->tabBar()->tabRect(0).center());
    infos = Captions(main.pageControlInfos);
    features = Captions(main.pageControlFeature);
    QCOMPARE(infos.first(), QStringLiteral("Funktionen"));
    QCOMPARE(features.first(), QStringLiteral("Farbe"));
    QVERIFY(!features.contains(QStringLiteral("Inspektor")));
    QVERIFY(main.FormClose());
  }
  const TMemIniFile stored(UserDataPath(QStringLiteral("data/config.dat")));
  QCOMPARE(stored.ReadString(QStringLiteral("PageControl"), QStringLiteral("Page_4"), QString()),
           QStringLiteral("hidden"));
  QCOMPARE(stored.ReadString(QStringLiteral("PageControl"), QStringLiteral("Page_3"), QString()),
           QStringLiteral("infos"));
  // A hidden page has no position worth keeping, so it is stored without an index.
  QVERIFY(!stored.ValueExists(QStringLiteral("PageControl"), QStringLiteral("PageIndex_4")));
  TformMain again;
  // Whole caption lists are compared, so the order of the pages counts as well as their panel.
  QCOMPARE(Captions(again.pageControlInfos), infos);
  QCOMPARE(Captions(again.pageControlFeature), features);
  QCOMPARE(again.pageControlHidden->count(), 1);
}

void SidePanelsTest::hiddenPageIsListedUncheckedAndShowsAtHome() {
  {
    // Written before the window exists, because the stored places are read while it is
    // constructed.
    TMemIniFile ini(UserDataPath(QStringLiteral("data/config.dat")));
    ini.WriteString(QStringLiteral("PageControl"), QStringLiteral("Page_4"), QStringLiteral("hidden"));
    QVERIFY(ini.UpdateFile());
  }
  TformMain main;
  QCOMPARE(main.pageControlHidden->indexOf(main.pageInspector), 0);
  // The signal imitates the opening of the menu, so no popup has to be shown.
  Q_EMIT main.SidePanels().menuOptionsFeaturePages->aboutToShow();
  QAction *inspector = nullptr;
  for (QAction *item : main.SidePanels().menuOptionsFeaturePages->actions())
    if (item->text() == QLatin1String("Inspektor"))
      inspector = item;
  QVERIFY(inspector);
  QVERIFY(!inspector->isChecked());
  for (QAction *item : main.SidePanels().menuOptionsInfosPages->actions())
    QVERIFY(item->text() != QLatin1String("Inspektor"));
  // Shown again it goes home to Features, wherever it was before.
  inspector->trigger();
  QVERIFY(main.pageControlFeature->indexOf(main.pageInspector) >= 0);
  Q_EMIT main.SidePanels().menuOptionsInfosPages->aboutToShow();
  // These are the three home pages of the infos control; all are showing, so all are checked.
  QCOMPARE(main.SidePanels().menuOptionsInfosPages->actions().size(), 3);
  for (QAction *item : main.SidePanels().menuOptionsInfosPages->actions())
    QVERIFY(item->isChecked());
}

void SidePanelsTest::storedPlaceOfAPage_data() {
  QTest::addColumn<QString>("stored");
  QTest::addColumn<QString>("control");
  QTest::newRow("infos") << "infos" << "pageControlInfos";
  QTest::newRow("features") << "features" << "pageControlFeature";
  QTest::newRow("hidden") << "hidden" << "pageControlHidden";
  // Nothing stored means the home panel, while a word that is not known leaves the page hidden.
  // The match is exact, so Infos with a capital ends in pageControlHidden just as elsewhere does.
  QTest::newRow("empty goes home") << "" << "pageControlFeature";
  QTest::newRow("unknown stays hidden") << "elsewhere" << "pageControlHidden";
  QTest::newRow("other letter case is unknown") << "Infos" << "pageControlHidden";
}

void SidePanelsTest::storedPlaceOfAPage() {
  QFETCH(QString, stored);
  QFETCH(QString, control);
  {
    TMemIniFile ini(UserDataPath(QStringLiteral("data/config.dat")));
    ini.WriteString(QStringLiteral("PageControl"), QStringLiteral("Page_4"), stored);
    QVERIFY(ini.UpdateFile());
  }
  TformMain main;
  // A QTabWidget keeps its pages in an inner stacked widget, so the page's parent is that stack
  // and its grandparent is the tab control.
  QCOMPARE(main.pageInspector->parentWidget()->parentWidget()->objectName(), control);
}

void SidePanelsTest::lastPageOfAControlIsNeverHidden() {
  TformMain main;
  main.resize(900, 700);
  main.show();
  QVERIFY(QTest::qWaitForWindowExposed(&main));
  // Hiding pages 0 and 5 takes Check and Projekt out of the infos control. That leaves the
  // Code-Browser, page 2, whose own toggle is then refused.
  main.SidePanels().ToggleSidePage(0);
  main.SidePanels().ToggleSidePage(5);
  QCOMPARE(main.pageControlInfos->count(), 1);
  main.SidePanels().ToggleSidePage(2);
  QCOMPARE(main.pageControlInfos->count(), 1);
  QCOMPARE(main.pageControlInfos->widget(0), main.pageCodeBrowser);
  // A middle click on the only tab changes nothing; on a tab of a fuller control it hides.
  QTabBar *bar = main.pageControlInfos->tabBar();
  QTest::mouseClick(bar, Qt::MiddleButton, {}, bar->tabRect(0).center());
  QCOMPARE(main.pageControlInfos->count(), 1);
  QTabBar *features = main.pageControlFeature->tabBar();
  const int before = main.pageControlFeature->count();
  QTest::mouseClick(features, Qt::MiddleButton, {}, features->tabRect(1).center());
  QCOMPARE(main.pageControlFeature->count(), before - 1);
  // Ctrl with a left click hides the tab under the mouse, as the middle click does.
  QTest::mouseClick(features, Qt::LeftButton, Qt::ControlModifier, features->tabRect(0).center());
  QCOMPARE(main.pageControlFeature->count(), before - 2);
  // Two pages went by ToggleSidePage and two by clicks on feature tabs; the refused attempts added
  // none.
  QCOMPARE(main.pageControlHidden->count(), 4);
}

void SidePanelsTest::pageDragBetweenPanels() {
  TformMain main;
  main.resize(900, 700);
  main.show();
  QVERIFY(QTest::qWaitForWindowExposed(&main));
  QTabWidget *infos = main.pageControlInfos, *features = main.pageControlFeature;
  // A drag starts only on the active tab.
  infos->setCurrentIndex(1);
  QVERIFY(main.SidePanels().DoPageControlStartDrag(infos, infos->tabBar()->tabRect(1).center()));
  QVERIFY(!main.SidePanels().DoPageControlStartDrag(infos, infos->tabBar()->tabRect(0).center()));
  // Dropping on the dragged tab itself is refused. Another tab of the same control is accepted,
  // and so is another control even at a point that lies on no tab, such as (-5, -5).
  QVERIFY(!main.SidePanels().DoPageControlDragOver(infos, infos, infos->tabBar()->tabRect(1).center()));
  QVERIFY(main.SidePanels().DoPageControlDragOver(infos, infos, infos->tabBar()->tabRect(2).center()));
  QVERIFY(main.SidePanels().DoPageControlDragOver(features, infos, QPoint(-5, -5)));
  // Reorder inside one control.
  main.SidePanels().DoPageControlDragDrop(infos, infos, infos->tabBar()->tabRect(2).center());
  QCOMPARE(Captions(infos), QStringList({QStringLiteral("Check"), QStringLiteral("Projekt"),
                                         QStringLiteral("Code-Browser")}));
  // Across: the active page moves and takes the place under the drop point.
  features->setCurrentWidget(main.pageSearch);
  main.SidePanels().DoPageControlDragDrop(infos, features, infos->tabBar()->tabRect(1).center());
  // The infos control held Check, Projekt, Code-Browser; the drop on tab 1 makes it Check, Suchen,
  // Projekt, Code-Browser.
  QCOMPARE(infos->indexOf(main.pageSearch), 1);
  QCOMPARE(infos->currentWidget(), main.pageSearch);
  QCOMPARE(features->indexOf(main.pageSearch), -1);
  // The only page of a control stays.
  while (infos->count() > 1)
    main.SidePanels().ToggleSidePage(infos->widget(0)->property("Tag").toInt());
  // The loop hid the first page each time, passing its Tag as the page number. Check, Suchen and
  // Projekt are gone, and the Code-Browser is left to be dragged in vain.
  QWidget *last = infos->widget(0);
  main.SidePanels().DoPageControlDragDrop(features, infos, features->tabBar()->tabRect(0).center());
  QCOMPARE(infos->count(), 1);
  QCOMPARE(infos->widget(0), last);
}

void SidePanelsTest::changeWindowStatsRestoresVisiblePanels_data() {
  QTest::addColumn<bool>("infos");
  QTest::addColumn<bool>("feature");
  QTest::addColumn<bool>("explorer");
  QTest::newRow("all") << true << true << true;
  QTest::newRow("infos only") << true << false << false;
  QTest::newRow("feature and explorer") << false << true << true;
}

void SidePanelsTest::changeWindowStatsRestoresVisiblePanels() {
  QFETCH(bool, infos);
  QFETCH(bool, feature);
  QFETCH(bool, explorer);
  TformMain main;
  main.show();
  main.panelInfos->setVisible(infos);
  main.panelFeature->setVisible(feature);
  main.panelExplorer->setVisible(explorer);
  // The first trigger hides all three panels and remembers which were showing; the second brings
  // back just those. In the row with infos only, feature and explorer stay hidden.
  main.actionChangeWindowStats->trigger();
  QVERIFY(main.panelInfos->isHidden() && main.panelFeature->isHidden() && main.panelExplorer->isHidden());
  main.actionChangeWindowStats->trigger();
  // isHidden tells whether the panel itself was hidden. isVisible would also depend on the state
  // of its parent window.
  QCOMPARE(!main.panelInfos->isHidden(), infos);
  QCOMPARE(!main.panelFeature->isHidden(), feature);
  QCOMPARE(!main.panelExplorer->isHidden(), explorer);
}

void SidePanelsTest::bottomDockHidesCodeBrowserFilter() {
  TformMain main;
  main.show();
  QVERIFY(!main.CodeBrowser().editCodeBrowser->isHidden());
  main.addDockWidget(Qt::BottomDockWidgetArea, main.panelInfos);
  // The reaction to a new dock area may come through the event loop, so the check is repeated
  // until it holds or times out.
  QTRY_VERIFY(main.CodeBrowser().editCodeBrowser->isHidden());
  main.addDockWidget(Qt::LeftDockWidgetArea, main.panelInfos);
  QTRY_VERIFY(!main.CodeBrowser().editCodeBrowser->isHidden());
}

// The check page shows first in a panel docked at the bottom: it is laid out for that place.
void SidePanelsTest::checkPageMadeAtTheBottomSetsItsButtonsInAColumn() {
  TformMain main;
  main.show();
  main.addDockWidget(Qt::BottomDockWidgetArea, main.panelInfos);
  // The vanished filter field shows that the window has taken note of the bottom place. The check
  // page must not be made before that, because its layout is chosen for the place the panel has at
  // that time.
  QTRY_VERIFY(main.CodeBrowser().editCodeBrowser->isHidden());
  // Were the page made already, the test would look at a layout from before the move.
  QVERIFY(!main.Checks().PageMade());
  main.pageControlInfos->setCurrentWidget(main.pageCheck);
  auto *layout = qobject_cast<QBoxLayout *>(main.Checks().panelCheckHTML->layout());
  QVERIFY(layout);
  QCOMPARE(layout->direction(), QBoxLayout::LeftToRight);
  // The outer layout runs across, and its first item is the nested layout whose parts must run
  // downwards.
  auto *row = qobject_cast<QBoxLayout *>(layout->itemAt(0)->layout());
  QVERIFY(row);
  QCOMPARE(row->direction(), QBoxLayout::TopToBottom);
}

void SidePanelsTest::filterFieldSteps_data() {
  QTest::addColumn<int>("selected");
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("expected");
  // Entries: 0 array_map, 1 strlen, 2 Array_Keys, 3 explode, 4 in_array, 5 trim
  QTest::newRow("up finds nearest earlier, any case") << 4 << "ARRAY" << int(Qt::Key_Up) << 2;
  // From 0 the search passes strlen and stops at Array_Keys, index 2, although in_array at 4
  // contains the text too. The row before goes from 4 past explode to the same entry, and ARRAY
  // finds it because letter case is ignored.
  QTest::newRow("down finds next") << 0 << "array" << int(Qt::Key_Down) << 2;
  // A step at either end of the list stays there and does not wrap round.
  QTest::newRow("up at first stays") << 0 << "" << int(Qt::Key_Up) << 0;
  QTest::newRow("down at last stays") << 5 << "" << int(Qt::Key_Down) << 5;
  QTest::newRow("no match keeps selection") << 1 << "zzz" << int(Qt::Key_Down) << 1;
  // Without a selected entry there is no place to step from, and Down does not pick the first
  // entry instead.
  QTest::newRow("nothing selected") << -1 << "" << int(Qt::Key_Down) << -1;
}

void SidePanelsTest::filterFieldSteps() {
  QFETCH(int, selected);
  QFETCH(QString, text);
  QFETCH(int, key);
  QFETCH(int, expected);
  TformMain main;
  main.Functions().advTabSetFunctions->setCurrentIndex(1);  // the alphabetical list
  main.Functions().listBoxFunctions->clear();
  main.Functions().listBoxFunctions->addItems({"array_map", "strlen", "Array_Keys", "explode", "in_array", "trim"});
  // The text first: typing it selects its first match, the row chosen here then stands.
  main.Functions().editFunctions->setText(text);
  main.Functions().listBoxFunctions->setCurrentRow(selected);
  if (selected < 0)
    main.Functions().listBoxFunctions->clearSelection();
  // The key goes to the edit field, which has to turn it into a step in the list and keep its own
  // text.
  QTest::keyClick(main.Functions().editFunctions, Qt::Key(key));
  // A list can have a current row that is not selected, so a row counts only when both hold.
  // Otherwise the result is -1, which is what the case without a selection expects.
  QCOMPARE(main.Functions().listBoxFunctions->currentItem() && main.Functions().listBoxFunctions->currentItem()->isSelected()
               ? main.Functions().listBoxFunctions->currentRow()
               : -1,
           expected);
  QCOMPARE(main.Functions().editFunctions->text(), text);
}

void SidePanelsTest::filterFieldStepsThroughTreeInFlatOrder() {
  TformMain main;
  main.treeViewCode->clear();
  // Read from top to bottom the nodes are HTML, Tabelle, PHP, for-Schleife, Tabelle ausgeben.
  // Stepping follows this order across levels, not just among siblings.
  auto *html = new QTreeWidgetItem(main.treeViewCode, {QStringLiteral("HTML")});
  new QTreeWidgetItem(html, {QStringLiteral("Tabelle")});
  auto *php = new QTreeWidgetItem(main.treeViewCode, {QStringLiteral("PHP")});
  auto *loop = new QTreeWidgetItem(php, {QStringLiteral("for-Schleife")});
  auto *table = new QTreeWidgetItem(php, {QStringLiteral("Tabelle ausgeben")});
  // The text first: typing it selects its first match, the node chosen here then stands.
  main.editCode->setText(QStringLiteral("tabelle"));
  main.treeViewCode->setCurrentItem(html);
  QTest::keyClick(main.editCode, Qt::Key_Down);
  QCOMPARE(main.treeViewCode->currentItem()->text(0), QStringLiteral("Tabelle"));
  php->setExpanded(false);
  // From Tabelle this step passes PHP and for-Schleife, which do not contain the text.
  QTest::keyClick(main.editCode, Qt::Key_Down);
  QCOMPARE(main.treeViewCode->currentItem(), table);  // inside a collapsed branch too
  main.editCode->setText(QStringLiteral("SCHLEIFE"));
  // Typing SCHLEIFE already selects the loop node, so without this move the last check would hold
  // even if Up did nothing. The match lies inside for-Schleife, so it is not bound to the start of
  // a caption.
  main.treeViewCode->setCurrentItem(table);
  QTest::keyClick(main.editCode, Qt::Key_Up);
  QCOMPARE(main.treeViewCode->currentItem(), loop);
}

void SidePanelsTest::enterInFilterFieldActivatesAndEmpties() {
  TformMain main;
  main.treeViewCode->clear();
  auto *snippet = new QTreeWidgetItem(main.treeViewCode, {QStringLiteral("Tabelle")});
  main.treeViewCode->setCurrentItem(snippet);
  // Both spies are in place before the key is sent. The tree must report one activation, and the
  // field must emit no returnPressed, because Enter is taken before the line edit handles it.
  QSignalSpy activated(main.treeViewCode, &QTreeWidget::itemActivated);
  QSignalSpy returned(main.editCode, &QLineEdit::returnPressed);
  main.editCode->setText(QStringLiteral("tab"));
  QTest::keyClick(main.editCode, Qt::Key_Return);
  QCOMPARE(activated.size(), 1);
  QCOMPARE(activated[0][0].value<QTreeWidgetItem *>(), snippet);
  QVERIFY(main.editCode->text().isEmpty());
  QCOMPARE(returned.size(), 0);
}

void SidePanelsTest::enterIsSwallowedInSearchCombo() {
  TformMain main;
  main.Search().comboBoxSearch->clear();
  main.Search().comboBoxSearch->setEditText(QStringLiteral("needle"));
  // Enter starts the find, whose folder question is cancelled here.
  QStringList asked;
  // Notes the class of each dialog that asks and cancels it, so the find goes no further than its
  // folder question.
  SetModalAnswerer([&asked](const TModalRequest &request) -> std::optional<TModalReply> {
    asked << request.DialogClass;
    return TModalReply{mrCancel};
  });
  QTest::keyClick(main.Search().comboBoxSearch->lineEdit(), Qt::Key_Return);
  // Taken out before asked goes out of scope: the window was declared earlier and is destroyed
  // after it.
  SetModalAnswerer(nullptr);
  QCOMPARE(asked, QStringList{"formSearchFolder"});
  // The find puts the text on top of the history once; the combo box adds no entry of its own.
  QCOMPARE(main.Search().comboBoxSearch->count(), 1);
  QCOMPARE(main.Search().comboBoxSearch->currentText(), QStringLiteral("needle"));
}

void SidePanelsTest::listInfoTip_data() {
  QTest::addColumn<QString>("list");
  QTest::addColumn<QStringList>("texts");
  QTest::addColumn<QString>("tip");
  // The tip has one line per column, header caption and text, joined by CR LF. The text goes in as
  // it stands, without escaping the angle brackets.
  QTest::newRow("all columns") << "listViewHTML" << QStringList{"12", "Fehler", "<p> ohne Ende"}
                               << "Zeile: 12\r\nTyp: Fehler\r\nMeldung: <p> ohne Ende";
  // A column that holds only spaces drops out together with its caption, in the first place as
  // well as in a later one.
  QTest::newRow("blank caption") << "listViewHTML" << QStringList{" ", "Warnung", "x"}
                                 << "Typ: Warnung\r\nMeldung: x";
  QTest::newRow("blank sub-item skipped") << "listViewHTML" << QStringList{"3", "  ", "y"} << "Zeile: 3\r\nMeldung: y";
  // In report view the FTP list gives no tip, although its row has text.
  QTest::newRow("FTP list in report view") << "listViewExplorerFTP" << QStringList{"index.html", "12"} << "";
}

void SidePanelsTest::listInfoTip() {
  QFETCH(QString, list);
  QFETCH(QStringList, texts);
  QFETCH(QString, tip);
  TformMain main;
  // The check page is made on demand, and its lists do not exist for findChild before that.
  main.Checks().MakePage();
  auto *view = main.findChild<QTreeWidget *>(list);
  QVERIFY(view);
  auto *item = new QTreeWidgetItem(view, texts);
  QCOMPARE(main.SidePanels().ListViewInfoTip(view, item), tip);
  QCOMPARE(main.SidePanels().ListViewInfoTip(view, nullptr), QString());
}

void SidePanelsTest::shellListTipOutsideReportView() {
  QTemporaryDir dir;
  QFile file(dir.filePath(QStringLiteral("a.txt")));
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.close();
  TformMain main;
  TShellListView *list = main.Explorer().listViewExplorerLeft;
  // The folder holds the one file a.txt, so index 0 is its row and index 1 lies past the end.
  list->ChangeRoot(dir.path());
  // There is no tip in the style the list starts with; the same row has one as soon as the style
  // is vsList.
  QCOMPARE(main.SidePanels().ShellListInfoTip(list, 0), QString());
  list->SetViewStyle(TViewStyle::vsList);
  QCOMPARE(main.SidePanels().ShellListInfoTip(list, 0), QStringLiteral("Name: a.txt"));
  QCOMPARE(main.SidePanels().ShellListInfoTip(list, 1), QString());
}

void SidePanelsTest::rightClickSelectsTreeItem() {
  TformMain main;
  main.resize(900, 700);
  main.show();
  QVERIFY(QTest::qWaitForWindowExposed(&main));
  main.pageControlInfos->setCurrentWidget(main.Projects().pageProject);
  main.Projects().treeViewProject->clear();
  auto *first = new QTreeWidgetItem(main.Projects().treeViewProject, {QStringLiteral("index.php")});
  auto *second = new QTreeWidgetItem(main.Projects().treeViewProject, {QStringLiteral("style.css")});
  main.Projects().treeViewProject->setCurrentItem(first);
  // Only a press is sent, so the node must become current on the press, not on the release.
  // visualItemRect gives viewport coordinates, which is why the viewport receives the event.
  QTest::mousePress(main.Projects().treeViewProject->viewport(), Qt::RightButton, {},
                    main.Projects().treeViewProject->visualItemRect(second).center());
  QCOMPARE(main.Projects().treeViewProject->currentItem(), second);
}

void SidePanelsTest::tipEventShowsOnListsOnly() {
  TformMain main;
  main.resize(900, 700);
  main.show();
  QVERIFY(QTest::qWaitForWindowExposed(&main));
  main.pageControlInfos->setCurrentWidget(main.pageCheck);
  main.Checks().advTabSetCheck->setCurrentIndex(1);
  auto *row = new QTreeWidgetItem(main.Checks().listViewHTML, {QStringLiteral("7"), QStringLiteral("Fehler"), QStringLiteral("x")});
  const QPoint point = main.Checks().listViewHTML->visualItemRect(row).center();
  // The event carries the point in the viewport and its screen position. Sending it directly
  // spares the wait for the hover delay.
  QHelpEvent tip(QEvent::ToolTip, point, main.Checks().listViewHTML->viewport()->mapToGlobal(point));
  QVERIFY(QApplication::sendEvent(main.Checks().listViewHTML->viewport(), &tip));
  QCOMPARE(QToolTip::text(), QStringLiteral("Zeile: 7\r\nTyp: Fehler\r\nMeldung: x"));
  // QToolTip hides after a short delay, and a tip still showing would spoil the last check.
  QToolTip::hideText();
  QTRY_VERIFY(!QToolTip::isVisible());
  // A side tree keeps Qt's own tips.
  main.pageControlFeature->setCurrentWidget(main.pageCode);
  main.treeViewCode->clear();
  auto *item = new QTreeWidgetItem(main.treeViewCode, {QStringLiteral("HTML")});
  const QPoint treePoint = main.treeViewCode->visualItemRect(item).center();
  QHelpEvent treeTip(QEvent::ToolTip, treePoint, main.treeViewCode->viewport()->mapToGlobal(treePoint));
  // The result is not checked here: what counts is that no tip comes up for a node that has no tip
  // text of its own.
  QApplication::sendEvent(main.treeViewCode->viewport(), &treeTip);
  QVERIFY(!QToolTip::isVisible());
}

QTEST_MAIN(SidePanelsTest)
#include "SidePanels_test.moc"
