// Tests of the main window's local explorer panel on real folders.
#include "app/uMain.h"
#include "platform/ini/MemIniFile.h"
#include "platform/text/ProgramFiles.h"
#include "services/uMainLists.h"
#include "services/uPaths.h"
#include "services/uSettingsIni.h"
#include "services/uSettingsTable.h"
#include "workspace/ShellCtrls.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

namespace {

void Touch(const QString &path) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
}

QStringList Captions(const TShellListView *list) {
  QStringList names;
  for (int row = 0; row < list->ItemCount(); ++row)
    names << list->GetFolder(row)->ItemCaption();
  return names;
}

QStringList Items(const QComboBox *box) {
  QStringList items;
  for (int i = 0; i < box->count(); ++i)
    items << box->itemText(i);
  return items;
}

}  // namespace

class MainExplorerTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init();
  void cleanup();
  void startFolders_data();
  void startFolders();
  void storedWidthsAndStyle();
  void historyKeepsTenEntries();
  void columnClicksTurnSortOver();
  void pathBoxInput_data();
  void pathBoxInput();
  void dropFromEitherListOpensSelectedFiles_data();
  void dropFromEitherListOpensSelectedFiles();
  void firstShowWatchesBothFolders();

private:
  void WriteConfig(const QStringList &lines);
  std::unique_ptr<QTemporaryDir> FDir;
  QString Folder(const QString &name) const { return FDir->filePath(QStringLiteral("site/") + name); }
};

void MainExplorerTest::init() {
  FDir = std::make_unique<QTemporaryDir>();
  SetProgramDir(HV_TEST_PROGRAM_DIR);
  SetUserDataDir(FDir->filePath("Halvetra - Morvanti"));
  QVERIFY(CopyOriginalsToDataFolder());
  QVERIFY(QDir().mkpath(Folder(QStringLiteral("css"))));
  QVERIFY(QDir().mkpath(Folder(QStringLiteral("img"))));
  Touch(Folder(QStringLiteral("index.html")));
  Touch(Folder(QStringLiteral("about.html")));
}

void MainExplorerTest::cleanup() { OpenedFileList.clear(); }

void MainExplorerTest::WriteConfig(const QStringList &lines) {
  QVERIFY(QDir().mkpath(UserDataPath("data")));
  QVERIFY(WriteProgramLines(UserDataPath("data/config.dat"), lines));
}

void MainExplorerTest::startFolders_data() {
  QTest::addColumn<QString>("stored");
  QTest::addColumn<bool>("shown");
  QTest::newRow("folder") << "site" << true;
  QTest::newRow("with a backslash at the end") << "site\\" << true;
  QTest::newRow("missing folder") << "gone" << false;
  QTest::newRow("empty") << "" << false;
}

void MainExplorerTest::startFolders() {
  QFETCH(QString, stored);
  QFETCH(bool, shown);
  const QString path = stored.isEmpty() ? stored : FDir->filePath(stored);
  WriteConfig({"[Explorer]", "PathLeft=" + path, "PathRight=" + path});
  TformMain main;
  for (TShellListView *list : {main.listViewExplorerLeft, main.listViewExplorerRight}) {
    if (shown)
      QCOMPARE(list->RootFolder()->PathName(), FDir->filePath("site"));
    else
      QVERIFY(list->RootFolder()->IsVirtual());
  }
  QCOMPARE(main.barExplorerLeftDrivesComboBox->currentText(), main.listViewExplorerLeft->RootFolder()->PathName());
  // The start folders do not enter the history.
  QCOMPARE(main.barExplorerLeftDrivesComboBox->findText(FDir->filePath("site")), -1);
  QCOMPARE(main.FActiveExplorerList, main.listViewExplorerLeft);
}

void MainExplorerTest::storedWidthsAndStyle() {
  WriteConfig({"[Explorer]", "PathLeft=" + FDir->filePath("site"), "Style=7", "[ExplorerLeftWidths]", "Größe=333",
               "Typ=1"});
  TformMain main;
  TShellListView *list = main.listViewExplorerLeft;
  QCOMPARE(list->header()->sectionSize(1), 333);
  QCOMPARE(list->header()->sectionSize(2), list->DefaultColumnWidth(2));
  QCOMPARE(list->ViewStyle(), TViewStyle::vsReport);
  QCOMPARE(ReadSettingInt(*SettingsIni, "Explorer", "Style"), 3);
}

void MainExplorerTest::historyKeepsTenEntries() {
  TformMain main;
  QComboBox *box = main.barExplorerLeftDrivesComboBox;
  box->clear();
  QStringList history;
  for (int i = 0; i < 10; ++i)
    history << QStringLiteral("/old/%1").arg(i);
  box->addItems(history);
  box->addItem(main.FFavoritesMarker);
  box->addItem(QStringLiteral("/fav"));
  main.listViewExplorerLeft->ChangeRoot(Folder(QStringLiteral("css")));
  const QStringList tail{Folder("css"), main.FFavoritesMarker, "/fav"};
  QCOMPARE(Items(box), history.mid(1) + tail);
  QCOMPARE(box->currentText(), Folder(QStringLiteral("css")));
  // A folder already in the history adds nothing but still drops the oldest.
  main.listViewExplorerLeft->ChangeRoot(Folder(QStringLiteral("css")));
  QCOMPARE(Items(box), history.mid(2) + tail);
  QCOMPARE(main.FPathLeft, Folder(QStringLiteral("css")));
}

void MainExplorerTest::columnClicksTurnSortOver() {
  WriteConfig({"[Explorer]", "PathLeft=" + FDir->filePath("site")});
  TformMain main;
  TShellListView *list = main.listViewExplorerLeft;
  QCOMPARE(Captions(list), (QStringList{"css", "img", "about.html", "index.html"}));
  // The panel is hidden here, so the header's click signal stands for the mouse.
  Q_EMIT list->header()->sectionClicked(0);
  QCOMPARE(main.FLeftSortDescending, 1);
  // Descending: files first, each kind in reverse order.
  QCOMPARE(Captions(list), (QStringList{"index.html", "about.html", "img", "css"}));
  Q_EMIT list->header()->sectionClicked(0);
  QCOMPARE(Captions(list), (QStringList{"css", "img", "about.html", "index.html"}));
  main.listViewExplorerLeftColumnClick(1);
  QCOMPARE(main.FLeftSortColumn, 1);
  QCOMPARE(main.FLeftSortDescending, 1);
  // The list keeps the owner's order when it re-reads the folder.
  list->ReloadFolder();
  QCOMPARE(Captions(list).first(), QStringLiteral("index.html"));
}

void MainExplorerTest::pathBoxInput_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("shown");  // empty: the computer folder
  QTest::newRow("folder") << "site/img" << "site/img";
  QTest::newRow("a file") << "site/index.html" << "";
  QTest::newRow("missing") << "nowhere" << "";
}

void MainExplorerTest::pathBoxInput() {
  QFETCH(QString, text);
  QFETCH(QString, shown);
  WriteConfig({"[Explorer]", "PathLeft=" + FDir->filePath("site")});
  TformMain main;
  QComboBox *box = main.barExplorerLeftDrivesComboBox;
  box->setEditText(FDir->filePath(text));
  QTest::keyClick(box->lineEdit(), Qt::Key_Return);
  TShellFolder *folder = main.listViewExplorerLeft->RootFolder();
  if (shown.isEmpty())
    QVERIFY(folder->IsVirtual());
  else
    QCOMPARE(folder->PathName(), FDir->filePath(shown));
  // The marker text leaves the list where it is.
  box->setEditText(main.FFavoritesMarker);
  QTest::keyClick(box->lineEdit(), Qt::Key_Return);
  QCOMPARE(main.listViewExplorerLeft->RootFolder(), folder);
}

void MainExplorerTest::dropFromEitherListOpensSelectedFiles_data() {
  QTest::addColumn<bool>("right");
  QTest::newRow("left list") << false;
  QTest::newRow("right list") << true;
}

void MainExplorerTest::dropFromEitherListOpensSelectedFiles() {
  QFETCH(bool, right);
  WriteConfig({"[Explorer]", "PathLeft=" + FDir->filePath("site"), "PathRight=" + FDir->filePath("site")});
  TformMain main;
  TShellListView *list = right ? main.listViewExplorerRight : main.listViewExplorerLeft;
  // Rows: css, img, about.html, index.html; a folder among them is skipped.
  list->selectionModel()->select(list->model()->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  list->selectionModel()->select(list->model()->index(3, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  list->selectionModel()->select(list->model()->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  QStringList selected;
  main.CollectSelectedShellFiles(list, selected);
  QCOMPARE(selected, (QStringList{Folder("img"), Folder("about.html"), Folder("index.html")}));
  QCOMPARE(main.ExplorerDraggedFileName(list), Folder(QStringLiteral("about.html")));
  main.FormDragDrop(list);
  QCOMPARE(OpenedFileList, (QStringList{Folder("about.html"), Folder("index.html")}));
}

void MainExplorerTest::firstShowWatchesBothFolders() {
  WriteConfig({"[Explorer]", "PathLeft=" + FDir->filePath("site"), "PathRight=" + FDir->filePath("site")});
  TformMain main;
  QVERIFY(!main.listViewExplorerLeft->AutoRefresh());
  main.FormShow(QStringList());
  QVERIFY(main.listViewExplorerLeft->AutoRefresh());
  QVERIFY(main.listViewExplorerRight->AutoRefresh());
  Touch(Folder(QStringLiteral("new.html")));
  QTRY_COMPARE(main.listViewExplorerLeft->ItemCount(), 5);
  QTRY_COMPARE(main.listViewExplorerRight->ItemCount(), 5);
}

QTEST_MAIN(MainExplorerTest)
#include "MainExplorer_test.moc"
