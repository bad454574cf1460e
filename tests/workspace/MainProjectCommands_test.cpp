// Tests of the project tree's commands: popup, add and remove, delete, move, rename, new folder, copy and keys.
#include "app/uMain.h"
#include "platform/text/ProgramFiles.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/uMainLists.h"
#include "services/uPaths.h"
#include "workspace/ShellCtrls.h"
#include "workspace/ProjectController.h"
#include "workspace/uProjectInfo.h"
#include "workspace/uProjectTree.h"
#include "support/MainWindowFixture.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QTreeWidget>
#include <QtTest>

#include <cstring>
#include <memory>

// Runs the project tree's commands on a small project written to the fixture's folder. A command
// can change the disk, ProjectInfo.Files, its copy in p/Site_files.dat and the tree, and the tests
// check which of these follow and which stay. LoadSite comes first because Select looks nodes up
// in the loaded tree. Answer has to be set before a command that asks something, since its replies
// are handed out in the order of the questions.
class MainProjectCommandsTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init();
  void cleanup();
  void popupFollowsTheSelection_data();
  void popupFollowsTheSelection();
  void addActiveDocument_data();
  void addActiveDocument();
  void removeKeepsFileDeleteKeepsEntry();
  void deleteRebuildsOnceWithoutTheWatcher();
  void moveDropsVanishedExtraFiles();
  void renameFollowsTheCaption_data();
  void renameFollowsTheCaption();
  void newFolderGoesIntoSelectedFolder();
  void copyGivesTheReference();
  void projectFolderItemsMoveTheExplorer();

private:
  QString Path(const QString &name) const { return FFixture.FilePath(name); }
  // A project "Site" in p/ with web/ (index.php, sub/) and the extra file out/extra.css.
  void LoadSite(TformMain &main);
  QTreeWidgetItem *Node(const TformMain &main, const QString &caption) const;
  void Select(TformMain &main, const QStringList &captions);
  // Answers questions in turn and records their texts.
  void Answer(QList<TModalReply> replies);
  TMainWindowFixture FFixture;
  QStringList FAsked;
};

void MainProjectCommandsTest::init() {
  QVERIFY(FFixture.Prepare());
  qputenv("XDG_DATA_HOME", Path(QStringLiteral("xdg")).toUtf8());
  FAsked.clear();
  ProjectInfo = TProjectInfo();
}

void MainProjectCommandsTest::cleanup() {
  FFixture.Release();
  ProjectInfo = TProjectInfo();
}

// Site_files.dat is written before the load, which reads the extra files from it. The result is
// three top-level nodes: sub and index.php from the working folder, and extra.css. A failed
// QVERIFY here leaves only this helper, not the test that called it.
void MainProjectCommandsTest::LoadSite(TformMain &main) {
  QVERIFY(QDir().mkpath(Path(QStringLiteral("p/web/sub"))));
  QVERIFY(QDir().mkpath(Path(QStringLiteral("out"))));
  QVERIFY(WriteProgramLines(Path(QStringLiteral("p/web/index.php")), {"<?php"}));
  QVERIFY(WriteProgramLines(Path(QStringLiteral("p/web/sub/a.css")), {"p {}"}));
  QVERIFY(WriteProgramLines(Path(QStringLiteral("out/extra.css")), {"b {}"}));
  QVERIFY(WriteProgramLines(Path(QStringLiteral("p/Site_files.dat")), {Path(QStringLiteral("out/extra.css"))}));
  const QString file = Path(QStringLiteral("p/Site.hvp"));
  // Folders in the project file are relative to its own folder, so web/ means p/web. Images points
  // to a different folder than Files so that the explorer test can tell the two apart.
  QVERIFY(WriteProgramLines(file, {"[Options]", "Name=Site", "[Dir]", "Files=web/", "Images=web/sub/"}));
  main.Projects().DoLoadProject(file);
  QVERIFY(ProjectInfo.Open);
  QCOMPARE(main.Projects().treeViewProject->topLevelItemCount(), 3);
}

// Finds nodes at any depth, but only those that already exist: a folder's children appear once it
// has been expanded. Gives null when nothing matches, and the first node when several share the
// caption.
QTreeWidgetItem *MainProjectCommandsTest::Node(const TformMain &main, const QString &caption) const {
  const QList<QTreeWidgetItem *> found =
      main.Projects().treeViewProject->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
  return found.value(0);
}

// Clears the current item as well as the selection, so an empty list of captions really leaves no
// node chosen. The Select flag adds each node to the selection instead of replacing it, and the
// last caption becomes the current item.
void MainProjectCommandsTest::Select(TformMain &main, const QStringList &captions) {
  main.Projects().treeViewProject->clearSelection();
  main.Projects().treeViewProject->setCurrentItem(nullptr);
  for (const QString &caption : captions) {
    QTreeWidgetItem *node = Node(main, caption);
    QVERIFY2(node, qPrintable(caption));
    main.Projects().treeViewProject->setCurrentItem(node, 0, QItemSelectionModel::Select);
  }
}

// The lambda is mutable because it uses up its own copy of the replies. Questions beyond the last
// reply get a default TModalReply. FAsked starts afresh with each call, so its size counts the
// questions since the latest Answer.
void MainProjectCommandsTest::Answer(QList<TModalReply> replies) {
  FAsked.clear();
  SetModalAnswerer([this, replies](const TModalRequest &request) mutable -> std::optional<TModalReply> {
    FAsked << request.Text;
    return replies.isEmpty() ? TModalReply() : replies.takeFirst();
  });
}

namespace {

// A failed read is not reported to the caller, so a test that expects no lines does not also prove
// that the file exists.
QStringList Lines(const QString &fileName) {
  QStringList lines;
  ReadProgramLines(fileName, lines);
  return lines;
}

// Puts the value into both Value and Files, so one helper can answer a prompt for a name as well
// as the choice of a folder.
TModalReply Reply(int result, const QString &value = QString()) {
  TModalReply reply;
  reply.Result = result;
  reply.Value = value;
  if (!value.isEmpty())
    reply.Files << value;
  return reply;
}

}  // namespace

void MainProjectCommandsTest::popupFollowsTheSelection_data() {
  QTest::addColumn<QString>("selected");
  QTest::addColumn<QStringList>("shown");
  // These four items go with any selected node. The rows differ in the rest: opening and copying
  // need a file, and popupProjectFileDelete needs an extra file.
  const QStringList nodeItems{"popupProjectDelete", "popupProjectRename", "popupProjectMove", "popupProjectProperties"};
  QTest::newRow("no node") << "" << QStringList{"popupProjectRefresh", "popupProjectNewFolder"};
  QTest::newRow("folder") << "sub"
                          << QStringList{"popupProjectRefresh", "popupProjectExecute", "popupProjectNewFolder"} +
                                 nodeItems;
  QTest::newRow("file") << "index.php"
                        << QStringList{"popupProjectRefresh", "popupProjectOpen", "popupProjectExecute",
                                       "popupProjectCopy"} +
                               nodeItems;
  QTest::newRow("extra file") << "extra.css"
                              << QStringList{"popupProjectRefresh", "popupProjectOpen", "popupProjectExecute",
                                             "popupProjectCopy", "popupProjectFileDelete"} +
                                     nodeItems;
}

void MainProjectCommandsTest::popupFollowsTheSelection() {
  QFETCH(QString, selected);
  QFETCH(QStringList, shown);
  TformMain main;
  LoadSite(main);
  Select(main, selected.isEmpty() ? QStringList() : QStringList{selected});
  // The handler is called directly, since it decides what is visible and no menu is opened on
  // screen.
  main.Projects().popupProjectPopup();
  QStringList visible;
  for (QAction *item : main.Projects().popupProject->actions())
    if (item->isVisible() && !item->isSeparator()) {
      // The entry of a submenu is known by the name of its QMenu, not by that of the action which
      // opens it.
      const QString name = item->menu() ? item->menu()->objectName() : item->objectName();
      // The programs submenu has its own rule, tested with the programs.
      if (name != QLatin1String("popupProjectOpenPrograms"))
        visible << name;
    }
  // Both lists are sorted because the test is about which items show, not about their order.
  visible.sort();
  shown.sort();
  QCOMPARE(visible, shown);
  // What is shown must also be usable. Submenu entries are left out of this check.
  for (QAction *item : main.Projects().popupProject->actions())
    if (item->isVisible() && !item->menu())
      QVERIFY2(item->isEnabled(), qPrintable(item->objectName()));
}

void MainProjectCommandsTest::addActiveDocument_data() {
  QTest::addColumn<QString>("document");
  QTest::addColumn<bool>("added");
  QTest::newRow("outside the working folder") << "out/new.css" << true;
  QTest::newRow("inside the working folder") << "p/web/index.php" << false;
  QTest::newRow("already listed") << "out/extra.css" << false;
  // A sibling folder whose name starts like the working folder is still outside.
  QTest::newRow("sibling with the same prefix") << "p/web2/x.css" << true;
}

void MainProjectCommandsTest::addActiveDocument() {
  QFETCH(QString, document);
  QFETCH(bool, added);
  TformMain main;
  LoadSite(main);
  // p/web2 is not part of LoadSite's project, so it is created here. Files that already exist keep
  // their content.
  QVERIFY(QDir().mkpath(QFileInfo(Path(document)).path()));
  if (!QFileInfo::exists(Path(document)))
    QVERIFY(WriteProgramLines(Path(document), {"i {}"}));
  QVERIFY(main.CreateMDIChild(Path(document)));
  main.Projects().menuProjectPopup();
  QCOMPARE(main.menuProjectFileAdd->isVisible(), added);
  const QStringList before = ProjectInfo.Files;
  // Triggered in the hidden cases too, where the list, its file and the tree must stay as they
  // were.
  main.menuProjectFileAdd->trigger();
  const QStringList expected = added ? before + QStringList{Path(document)} : before;
  QCOMPARE(ProjectInfo.Files, expected);
  QCOMPARE(Lines(Path(QStringLiteral("p/Site_files.dat"))), expected);
  // An added document becomes a fourth top-level node beside the three from LoadSite.
  QCOMPARE(main.Projects().treeViewProject->topLevelItemCount(), added ? 4 : 3);
}

// The two commands are opposites. popupProjectFileDelete takes the entry out of the project and
// leaves the file on disk, while popupProjectDelete removes the file and leaves the entry and its
// node.
void MainProjectCommandsTest::removeKeepsFileDeleteKeepsEntry() {
  TformMain main;
  LoadSite(main);
  const QString extra = Path(QStringLiteral("out/extra.css"));
  Select(main, {"extra.css"});
  main.Projects().popupProjectFileDelete->trigger();
  QVERIFY(ProjectInfo.Files.isEmpty());
  QVERIFY(Lines(Path(QStringLiteral("p/Site_files.dat"))).isEmpty());
  QVERIFY(QFileInfo::exists(extra));
  QVERIFY(!Node(main, QStringLiteral("extra.css")));

  main.Projects().DoLoadProject(Path(QStringLiteral("p/Site.hvp")));
  // The first half emptied the list, so the extra file is put back by hand. DoReadProjectFiles
  // then has to bring its node back before Select can find it.
  ProjectInfo.Files = {extra};
  main.Projects().DoReadProjectFiles();
  Select(main, {"extra.css"});
  Answer({Reply(mrYes)});
  main.Projects().popupProjectDelete->trigger();
  QCOMPARE(FAsked.size(), 1);
  QVERIFY(!QFileInfo::exists(extra));
  QCOMPARE(ProjectInfo.Files, QStringList{extra});
  QVERIFY(Node(main, QStringLiteral("extra.css")));
}

void MainProjectCommandsTest::deleteRebuildsOnceWithoutTheWatcher() {
  TformMain main;
  LoadSite(main);
  TProjectTree *tree = main.Projects().ProjectTreeOf();
  QVERIFY(tree->Watching());
  // Without this, a.css would have no node yet and Select would fail.
  Node(main, QStringLiteral("sub"))->setExpanded(true);
  // A folder and a file inside it: the folder takes the file along.
  Select(main, {"sub", "a.css"});
  // Taken after the expansion and the selection, so that only the deletion is measured.
  const int rebuilds = tree->RebuildCount();
  Answer({Reply(mrYes)});
  QTest::keyClick(main.Projects().treeViewProject, Qt::Key_Delete);
  QCOMPARE(FAsked.size(), 1);
  // Two nodes are selected, but a.css lies inside sub, so the question speaks of one item.
  QVERIFY(FAsked[0].contains(QLatin1String("1")));
  QVERIFY(!QFileInfo::exists(Path(QStringLiteral("p/web/sub"))));
  QVERIFY(!Node(main, QStringLiteral("sub")));
  // The deletion changes a watched folder. The pause gives a late notice time to cause a second
  // rebuild, which the exact count below would then reveal.
  QTest::qWait(300);
  QCOMPARE(tree->RebuildCount(), rebuilds + 1);
  // Watching must be on again afterwards, or later changes on disk would go unnoticed.
  QVERIFY(tree->Watching());
}

void MainProjectCommandsTest::moveDropsVanishedExtraFiles() {
  TformMain main;
  LoadSite(main);
  QVERIFY(QDir().mkpath(Path(QStringLiteral("target"))));
  Select(main, {"extra.css", "index.php"});
  // The first reply names the target folder, the second confirms the question that follows it.
  Answer({Reply(mrOk, Path(QStringLiteral("target"))), Reply(mrOk)});
  main.Projects().popupProjectMove->trigger();
  QCOMPARE(FAsked.size(), 2);
  QVERIFY(QFileInfo::exists(Path(QStringLiteral("target/extra.css"))));
  QVERIFY(QFileInfo::exists(Path(QStringLiteral("target/index.php"))));
  // The extra file's old path no longer exists, so its entry goes. It is not replaced by the new
  // path under target.
  QVERIFY(ProjectInfo.Files.isEmpty());
  QVERIFY(Lines(Path(QStringLiteral("p/Site_files.dat"))).isEmpty());
  QVERIFY(!Node(main, QStringLiteral("index.php")));
}

void MainProjectCommandsTest::renameFollowsTheCaption_data() {
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QString>("shown");
  QTest::addColumn<QString>("onDisk");
  QTest::newRow("renamed") << "start.php" << "start.php" << "p/web/start.php";
  QTest::newRow("blank keeps the old caption") << "  " << "index.php" << "p/web/index.php";
  // "sub" is the folder beside index.php, so the name is already taken in p/web.
  QTest::newRow("existing name keeps the old caption") << "sub" << "index.php" << "p/web/index.php";
}

void MainProjectCommandsTest::renameFollowsTheCaption() {
  QFETCH(QString, caption);
  QFETCH(QString, shown);
  QFETCH(QString, onDisk);
  TformMain main;
  LoadSite(main);
  // No replies are prepared, so a box raised by a refused rename gets the default reply.
  Answer({});
  Select(main, {"index.php"});
  QTest::keyClick(main.Projects().treeViewProject, Qt::Key_F2);
  QTreeWidgetItem *node = Node(main, QStringLiteral("index.php"));
  // Stands in for typing into the caption and raises the tree's change signal as an edit would.
  node->setText(0, caption);
  // Lets work that was queued by the change run before the tree is read. The node is looked up
  // again afterwards instead of using the old pointer, which a rebuild would leave dangling.
  QTest::qWait(50);
  QVERIFY(Node(main, shown));
  QVERIFY(QFileInfo::exists(Path(onDisk)));
  // The path kept with the node must match the disk as well, since a caption alone could look
  // right while commands still used the old path.
  QCOMPARE(ProjectFileOf(Node(main, shown))->Path, Path(onDisk));
}

// With a folder selected, the new one is created inside it. With no selection it goes into the
// working folder p/web.
void MainProjectCommandsTest::newFolderGoesIntoSelectedFolder() {
  TformMain main;
  LoadSite(main);
  Select(main, {"sub"});
  Answer({Reply(mrOk, QStringLiteral("neu"))});
  main.Projects().popupProjectNewFolder->trigger();
  QVERIFY(QFileInfo(Path(QStringLiteral("p/web/sub/neu"))).isDir());
  Select(main, {});
  // Three replies serve two commands: the name, the same name again, and OK for the error that the
  // second attempt raises.
  Answer({Reply(mrOk, QStringLiteral("oben")), Reply(mrOk, QStringLiteral("oben")), Reply(mrOk)});
  main.Projects().popupProjectNewFolder->trigger();
  QVERIFY(QFileInfo(Path(QStringLiteral("p/web/oben"))).isDir());
  // A second folder of that name fails with the system's text.
  main.Projects().popupProjectNewFolder->trigger();
  QCOMPARE(FAsked.size(), 3);
  QCOMPARE(FAsked.last(), QString::fromLocal8Bit(std::strerror(EEXIST)));
}

void MainProjectCommandsTest::copyGivesTheReference() {
  TformMain main;
  LoadSite(main);
  // The open page lies in p/web, which is also the working folder. Seen from there, the style
  // sheet is sub/a.css.
  QVERIFY(main.CreateMDIChild(Path(QStringLiteral("p/web/index.php"))));
  // Confirms that a folder's children get their nodes only when it is expanded.
  QVERIFY(!Node(main, QStringLiteral("a.css")));
  Node(main, QStringLiteral("sub"))->setExpanded(true);
  Select(main, {"a.css"});
  main.Projects().popupProjectCopyFilename->trigger();
  QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("sub/a.css"));
  main.Projects().popupProjectCopyFilecontent->trigger();
  // Compares only the start, so a line end after the text does not matter.
  QVERIFY(QGuiApplication::clipboard()->text().startsWith(QLatin1String("p {}")));
}

void MainProjectCommandsTest::projectFolderItemsMoveTheExplorer() {
  TformMain main;
  LoadSite(main);
  // The folder items act on the explorer list that is active, so the left one is made active
  // first.
  main.Explorer().FActiveExplorerList = main.Explorer().listViewExplorerLeft;
  main.Explorer().barExplorerLeftDrivesPathImages->trigger();
  // cleanPath drops a closing slash, which Path() does not give.
  QCOMPARE(QDir::cleanPath(main.Explorer().listViewExplorerLeft->Root()), Path(QStringLiteral("p/web/sub")));
  main.Explorer().barExplorerLeftDrivesPathFiles->trigger();
  QCOMPARE(QDir::cleanPath(main.Explorer().listViewExplorerLeft->Root()), Path(QStringLiteral("p/web")));
  // A folder that does not exist leaves the list where it is.
  ProjectInfo.CssDir = Path(QStringLiteral("p/gone/"));
  main.Explorer().barExplorerLeftDrivesPathCss->trigger();
  QCOMPARE(QDir::cleanPath(main.Explorer().listViewExplorerLeft->Root()), Path(QStringLiteral("p/web")));
}

QTEST_MAIN(MainProjectCommandsTest)
#include "MainProjectCommands_test.moc"
