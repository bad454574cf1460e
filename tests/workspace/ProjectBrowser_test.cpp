// Tests of the project browser window: kind and file filters, search keys, sorting, jump and the outputs.
#include "platform/ui/ModalRunner.h"
#include "workspace/uProjectBrowser.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

// Drives a real project browser window over a small temporary folder tree and checks its two
// lists, the jumps, the clipboard, the exported file and the printed lines. QtTest runs init
// before each test and each data row, so every run starts from a new window holding the same seven
// rows. The window reaches its surroundings through the callbacks in the host record, which write
// into members here or read from them. The tests act through the window's own widgets, keys and
// menu actions, then compare captions in display order. Cleanup takes the window down before the
// next init replaces the folder.
class ProjectBrowserTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init();
  void cleanup();
  void fillSplitsRowsByKindBoxes();
  void tickingAKindBringsBackRowsTheFileFilterHid();
  void folderFilterKeepsSubFoldersOnly_data();
  void folderFilterKeepsSubFoldersOnly();
  void filterTextNamingNothingChangesNothing();
  void sortFlipsOnEveryHeaderClick();
  void searchKeysStepAndJump();
  void exportsEqualTheFixtures_data();
  void exportsEqualTheFixtures();
  void onlyEmphasizedWithEmptySearchTakesAll();
  void exportStartsInsideTheWorkingFolder_data();
  void exportStartsInsideTheWorkingFolder();
  void printListsEveryVisibleRow();
  void closeOnlyHides();

private:
  // Puts the name below the temporary folder and keeps a trailing slash as given, which the folder
  // tests depend on: "web/" and "web" give different texts.
  QString Path(const QString &name) const { return FDir->filePath(name); }
  QStringList Captions(const QTreeWidget *list) const;
  // Declared before the window, so that at destruction the window goes first and the folder its
  // rows point into goes last.
  std::unique_ptr<QTemporaryDir> FDir;
  std::unique_ptr<TformProjectBrowser> FWindow;
  // File and position of each jump, in the order the window asked for them.
  QList<std::pair<QString, int>> FJumps;
  // Title first, then the printed lines, so line n of the print-out is at index n + 1 when
  // counting from 0.
  QStringList FPrinted;
  // Read by the host callback at the moment of the call, so a test may change it after the window
  // exists.
  QString FExplorerFolder;
};

namespace {

// The index is the kind number given to Row: 2 shows as "Funktion", 4 as "Variable".
const QStringList kKindWords{"Klasse", "Interface", "Funktion", "Konstante", "Variable"};

// The position is what a jump to the row hands back; rows that are not jumped to can leave it at
// 0.
TProjectBrowserResult Row(const QString &text, int kind, const QString &file, int position = 0) {
  return {text, {kind, file, position}};
}

}  // namespace

void ProjectBrowserTest::init() {
  FDir = std::make_unique<QTemporaryDir>();
  QVERIFY(QDir().mkpath(Path(QStringLiteral("web/lib"))));
  QVERIFY(QDir().mkpath(Path(QStringLiteral("web2"))));
  // Empty files are enough, as the rows are handed over ready made. They must exist, though,
  // because a filter text that names nothing on disk leaves the list as it is.
  for (const char *name : {"web/a.php", "web/lib/b.php", "web2/c.php"}) {
    QFile file(Path(QLatin1String(name)));
    QVERIFY(file.open(QIODevice::WriteOnly));
  }
  // QtTest runs all tests on one object, so records of an earlier test would still be here.
  FJumps.clear();
  FPrinted.clear();
  FExplorerFolder = Path(QStringLiteral("web/lib"));
  TProjectBrowserHost host;
  host.KindWords = kKindWords;
  host.Jump = [this](const QString &file, int position) { FJumps << std::make_pair(file, position); };
  host.PrintList = [this](const QStringList &lines, const QString &title) {
    FPrinted = QStringList{title} + lines;
    return true;
  };
  host.ExplorerFolder = [this] { return FExplorerFolder; };
  // The trailing slash comes back unchanged when the export falls back to this folder.
  host.FilesDir = [this] { return Path(QStringLiteral("web/")); };
  host.ProjectName = [] { return QStringLiteral("Site"); };
  FWindow = std::make_unique<TformProjectBrowser>(host, nullptr);
  const QString a = Path(QStringLiteral("web/a.php")), b = Path(QStringLiteral("web/lib/b.php")),
                c = Path(QStringLiteral("web2/c.php"));
  // Deliberately unsorted, with item10 ahead of item2, so that the expected order can only come
  // from the window's sorting. With the variables box off, six rows go to the main list and $total
  // to the other.
  FWindow->FillBrowser({Row("Shop", 0, a, 6), Row("Shop->function item10()", 2, a, 40),
                        Row("Shop->function item2()", 2, a, 30), Row("Store", 1, b, 5), Row("LIMIT", 3, b, 9),
                        Row("$total", 4, c, 12), Row("Helper()", 2, c, 20)});
}

void ProjectBrowserTest::cleanup() {
  FWindow.reset();
  // The answerer is set globally and outlives the test that installed it; left in place, it would
  // answer the dialogs of the next one.
  SetModalAnswerer(nullptr);
}

QStringList ProjectBrowserTest::Captions(const QTreeWidget *list) const {
  QStringList captions;
  for (int i = 0; i < list->topLevelItemCount(); ++i)
    captions << list->topLevelItem(i)->text(0);
  return captions;
}

void ProjectBrowserTest::fillSplitsRowsByKindBoxes() {
  // Numbers inside captions compare by value: item2 comes before item10, although as plain text
  // "1" sorts before "2".
  QCOMPARE(Captions(FWindow->listViewMain), (QStringList{"Helper()", "LIMIT", "Shop", "Shop->function item2()",
                                                         "Shop->function item10()", "Store"}));
  // The variables box starts unticked, and a row whose kind is off waits in the second list
  // instead of being dropped.
  QCOMPARE(Captions(FWindow->listViewTemp), QStringList{"$total"});
  QCOMPARE(FWindow->listViewMain->topLevelItem(0)->text(1), QStringLiteral("Funktion"));
  FWindow->checkBoxVariables->setChecked(true);
  QVERIFY(FWindow->listViewTemp->topLevelItemCount() == 0);
  // The popup item mirrors the box when its menu opens, and drives it.
  Q_EMIT FWindow->popupProjectBrowserFilter->aboutToShow();
  QVERIFY(FWindow->popupProjectBrowserKinds[0]->isChecked());
  FWindow->popupProjectBrowserKinds[0]->trigger();
  QVERIFY(!FWindow->checkBoxClasses->isChecked());
  QVERIFY(!Captions(FWindow->listViewMain).contains(QStringLiteral("Shop")));
  // Rows only move between the lists. Here "Shop" is the one row of its kind and sits in the
  // second list, the other six in the main one: 1 + 6 = 7.
  QCOMPARE(FWindow->listViewMain->topLevelItemCount() + FWindow->listViewTemp->topLevelItemCount(), 7);
}

// Ticking a kind box goes by kind alone. The file filter leaves the three rows of a.php; switching
// methods off and on then also returns Helper() from c.php, while the file filter is still
// selected.
void ProjectBrowserTest::tickingAKindBringsBackRowsTheFileFilterHid() {
  FWindow->radioButtonFile->setChecked(true);
  QVERIFY(FWindow->editFileDirectory->isEnabled());
  FWindow->editFileDirectory->setText(Path(QStringLiteral("web/a.php")));
  QCOMPARE(Captions(FWindow->listViewMain),
           (QStringList{"Shop", "Shop->function item2()", "Shop->function item10()"}));
  FWindow->checkBoxMethods->setChecked(false);
  FWindow->checkBoxMethods->setChecked(true);
  QVERIFY(Captions(FWindow->listViewMain).contains(QStringLiteral("Helper()")));
  FWindow->radioButtonAll->setChecked(true);
  QVERIFY(!FWindow->editFileDirectory->isEnabled());
  // Six and not seven: choosing all files lifts the path filter, but $total stays out through its
  // kind box.
  QCOMPARE(FWindow->listViewMain->topLevelItemCount(), 6);
}

// c.php holds both $total and Helper(), yet the "web2" row expects Helper() alone, since the kind
// boxes still apply under a folder filter.
void ProjectBrowserTest::folderFilterKeepsSubFoldersOnly_data() {
  QTest::addColumn<QString>("folder");
  QTest::addColumn<QStringList>("shown");
  QTest::newRow("working folder with its sub-folder")
      << "web/" << QStringList{"LIMIT", "Shop", "Shop->function item2()", "Shop->function item10()", "Store"};
  QTest::newRow("sub-folder only") << "web/lib/" << QStringList{"LIMIT", "Store"};
  // "web" is a prefix of "web2" as text, not as a folder.
  QTest::newRow("sibling with the same start") << "web2" << QStringList{"Helper()"};
}

void ProjectBrowserTest::folderFilterKeepsSubFoldersOnly() {
  QFETCH(QString, folder);
  QFETCH(QStringList, shown);
  // The mode has to be chosen before the text, because the same edit field serves the file and the
  // folder filter.
  FWindow->radioButtonDirectory->setChecked(true);
  FWindow->editFileDirectory->setText(Path(folder));
  QCOMPARE(Captions(FWindow->listViewMain), shown);
}

void ProjectBrowserTest::filterTextNamingNothingChangesNothing() {
  FWindow->radioButtonFile->setChecked(true);
  // This path exists but is a folder, which does not count as a file in file mode; the second path
  // does not exist at all. Both leave the six rows standing.
  FWindow->editFileDirectory->setText(Path(QStringLiteral("web/lib")));
  QCOMPARE(FWindow->listViewMain->topLevelItemCount(), 6);
  FWindow->editFileDirectory->setText(Path(QStringLiteral("web/none.php")));
  QCOMPARE(FWindow->listViewMain->topLevelItemCount(), 6);
}

void ProjectBrowserTest::sortFlipsOnEveryHeaderClick() {
  // The list is ascending after filling, so the first click already turns it to descending and
  // brings "Store" to the top.
  FWindow->SortBy(0);
  QCOMPARE(Captions(FWindow->listViewMain).first(), QStringLiteral("Store"));
  FWindow->SortBy(0);
  QCOMPARE(Captions(FWindow->listViewMain).first(), QStringLiteral("Helper()"));
  // Another column flips the direction as well: descending by kind word.
  FWindow->SortBy(1);
  QVERIFY(FWindow->SortDescending);
  // "Konstante" leads because "Ko" sorts after "Kl" of "Klasse". "Variable" would come even
  // higher, but its only row is in the other list.
  QCOMPARE(FWindow->listViewMain->topLevelItem(0)->text(1), QStringLiteral("Konstante"));
}

void ProjectBrowserTest::searchKeysStepAndJump() {
  // Case is ignored. The rows are Helper(), LIMIT, Shop, item2, item10, Store, so the first hit is
  // index 2 and two steps down reach item10 at index 4.
  FWindow->editSearch->setText(QStringLiteral("shop"));
  QCOMPARE(FWindow->listViewMain->currentItem()->text(0), QStringLiteral("Shop"));
  QVERIFY(FWindow->Emphasized(FWindow->listViewMain->currentItem()));
  QVERIFY(!FWindow->Emphasized(FWindow->listViewMain->topLevelItem(0)));
  QTest::keyClick(FWindow->editSearch, Qt::Key_Down);
  QTest::keyClick(FWindow->editSearch, Qt::Key_Down);
  QCOMPARE(FWindow->listViewMain->currentItem()->text(0), QStringLiteral("Shop->function item10()"));
  // No match further down: the selection stays.
  QTest::keyClick(FWindow->editSearch, Qt::Key_Down);
  QCOMPARE(FWindow->listViewMain->currentItem()->text(0), QStringLiteral("Shop->function item10()"));
  QTest::keyClick(FWindow->editSearch, Qt::Key_Up);
  QCOMPARE(FWindow->listViewMain->currentItem()->text(0), QStringLiteral("Shop->function item2()"));
  // The arrow keys move the selection in the list without touching the search text.
  QCOMPARE(FWindow->editSearch->text(), QStringLiteral("shop"));
  // A search that matches nothing keeps the row, and Enter jumps there and empties the search.
  FWindow->editSearch->setText(QStringLiteral("zzz"));
  QTest::keyClick(FWindow->editSearch, Qt::Key_Return);
  // 30 is the position given to item2 in init, the row selected by the last step up, which shows
  // that the failed search did not move the selection.
  QCOMPARE(FJumps, (QList<std::pair<QString, int>>{{Path(QStringLiteral("web/a.php")), 30}}));
  QVERIFY(FWindow->editSearch->text().isEmpty());
  FWindow->checkBoxRegularExpression->setChecked(true);
  FWindow->editSearch->setText(QStringLiteral("^St"));
  // The anchor matters: "^St" fits "Store" but none of the "Shop" rows.
  QCOMPARE(FWindow->listViewMain->currentItem()->text(0), QStringLiteral("Store"));
}

void ProjectBrowserTest::exportsEqualTheFixtures_data() {
  QTest::addColumn<int>("format");
  QTest::addColumn<QString>("fixture");
  // The format travels as an int and is cast back in the test. The fixture name serves twice, as
  // the name of the written file and, with ".expected" added, as that of the file to compare with.
  QTest::newRow("text") << int(TListExportFormat::Text) << "export.txt";
  QTest::newRow("csv") << int(TListExportFormat::Csv) << "export.csv";
  QTest::newRow("html") << int(TListExportFormat::Html) << "export.html";
}

void ProjectBrowserTest::exportsEqualTheFixtures() {
  QFETCH(int, format);
  QFETCH(QString, fixture);
  // Characters that each format must treat with care: umlauts, a quote and a semicolon for CSV,
  // angle brackets for HTML, and a clef sign that takes two UTF-16 units.
  TProjectBrowserResults rows{Row("Größe", 0, "/site/ä.php"), Row("F($a = \"x;y\") → 𝄞 €", 2, "/site/<b>.php")};
  FWindow->FillBrowser(rows);
  const QString target = Path(QStringLiteral("out/") + fixture);
  QVERIFY(QDir().mkpath(Path(QStringLiteral("out"))));
  // Stands in for the user: a question is answered with the value it already offers, a save dialog
  // with the target path. The target is captured by value, as the answerer stays installed after
  // this function returns.
  SetModalAnswerer([target](const TModalRequest &request) -> std::optional<TModalReply> {
    TModalReply reply;
    reply.Result = 1;
    if (request.Kind == TModalRequest::Input)
      reply.Value = request.Value;
    if (request.Kind == TModalRequest::SaveFile)
      reply.Files << target;
    return reply;
  });
  FWindow->ExportAs(TListExportFormat(format));
  // The fixture folder is a macro holding a string literal, joined to the next literal by the
  // compiler.
  QFile written(target), expected(QStringLiteral(HV_TEST_FIXTURES "/projectbrowser/") + fixture + ".expected");
  QVERIFY(written.open(QIODevice::ReadOnly));
  QVERIFY(expected.open(QIODevice::ReadOnly));
  // Both files are opened without text mode, so encoding and line ends count byte for byte.
  QCOMPARE(written.readAll(), expected.readAll());
}

void ProjectBrowserTest::onlyEmphasizedWithEmptySearchTakesAll() {
  FWindow->popupProjectBrowserProjectBrowserOnlyEmphasized->setChecked(true);
  FWindow->CopyAs(TListExportFormat::Text);
  // A header and six rows make seven lines, hence six breaks; the last line has none after it.
  QCOMPARE(QApplication::clipboard()->text().count(QLatin1String("\r\n")), 6);
  FWindow->editSearch->setText(QStringLiteral("Sto"));
  FWindow->CopyAs(TListExportFormat::Text);
  QCOMPARE(QApplication::clipboard()->text(),
           QStringLiteral("Name\tTyp\tDatei\r\nStore\tInterface\t") + Path(QStringLiteral("web/lib/b.php")));
  // Cancelling the separator question copies nothing.
  QApplication::clipboard()->clear();
  SetModalAnswerer([](const TModalRequest &) -> std::optional<TModalReply> { return TModalReply(); });
  FWindow->CopyAs(TListExportFormat::Csv);
  QVERIFY(QApplication::clipboard()->text().isEmpty());
}

// "web2" begins with the same letters as the working folder "web" but lies outside it, so the
// dialog must start in the working folder instead.
void ProjectBrowserTest::exportStartsInsideTheWorkingFolder_data() {
  QTest::addColumn<QString>("explorer");
  QTest::addColumn<QString>("start");
  QTest::newRow("explorer inside") << "web/lib" << "web/lib";
  QTest::newRow("explorer outside") << "web2" << "web/";
}

void ProjectBrowserTest::exportStartsInsideTheWorkingFolder() {
  QFETCH(QString, explorer);
  QFETCH(QString, start);
  FExplorerFolder = Path(explorer);
  QCOMPARE(FWindow->ExportFolder(), Path(start));
}

void ProjectBrowserTest::printListsEveryVisibleRow() {
  // Takes "Shop" out of the list and leaves five rows, which shows that the print-out follows the
  // visible rows.
  FWindow->checkBoxClasses->setChecked(false);
  FWindow->popupProjectBrowserPrint->trigger();
  QCOMPARE(FPrinted.value(0), QStringLiteral("Projekt-Browser des Projektes: Site"));
  QCOMPARE(FPrinted.mid(1, 3), (QStringList{"Projekt: Site", "Projekt-Browser des Projektes", QString(30, '=')}));
  // The title and three heading lines, then four lines for each of the five rows: name, kind, file
  // and a blank one, 24 in all.
  QCOMPARE(FPrinted.size(), 4 + 5 * 4);
  QCOMPARE(FPrinted.mid(4, 4), (QStringList{"Name: Helper()", "Typ: Funktion",
                                            "Datei: " + Path(QStringLiteral("web2/c.php")), QString()}));
}

void ProjectBrowserTest::closeOnlyHides() {
  FWindow->show();
  // QWidget::close returns false when the close event is refused; the window hides itself instead
  // and keeps its rows.
  QVERIFY(!FWindow->close());
  QVERIFY(FWindow->isHidden());
  QCOMPARE(FWindow->listViewMain->topLevelItemCount(), 6);
}

// Creates a full QApplication, which the widgets and the clipboard need.
QTEST_MAIN(ProjectBrowserTest)
#include "ProjectBrowser_test.moc"
