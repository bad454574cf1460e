// Tests of the project tree: what it shows, in which order, lazily, and what the watcher brings in.
#include "workspace/uProjectInfo.h"
#include "workspace/uProjectTree.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

// Creates an empty file along with its missing parent folders. QVERIFY returns from this helper
// alone: after a failure the test is marked as failed, but its next lines still run.
void Touch(const QString &path) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
}

QStringList Captions(const QTreeWidget &tree) {
  QStringList captions;
  for (int i = 0; i < tree.topLevelItemCount(); ++i)
    captions << tree.topLevelItem(i)->text(0);
  return captions;
}

// Lists just the nodes already read; a folder that was not yet expanded gives an empty list even
// if it has files on disk.
QStringList Children(const QTreeWidgetItem *node) {
  QStringList captions;
  for (int i = 0; i < node->childCount(); ++i)
    captions << node->child(i)->text(0);
  return captions;
}

}  // namespace

// Each test lays out files below "p/", adjusts FInfo if needed, calls RebuildProjectTree and reads
// the result from the plain QTreeWidget. Folders below the top level are filled on expansion, so a
// test has to expand a node before it looks at its children.
class ProjectTreeTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init();
  void cleanup();
  void showsFoldersFirstWithoutProgramFiles();
  void excludedFolderHiddenWhateverItsCase();
  void naturalOrderWithExtraFiles();
  void expandingReadsTheFolderAnew();
  void rebuildKeepsExpandedFolders();
  void watcherShowsFileCreatedFromOutside();
  void watcherOffMeansNoRebuild();

private:
  QString Path(const QString &name) const { return FDir->filePath(name); }
  std::unique_ptr<QTemporaryDir> FDir;
  // Tests change this record after the tree was built and expect the next rebuild to follow, so
  // the tree has to work on this very object.
  TProjectInfo FInfo;
  std::unique_ptr<QTreeWidget> FTreeWidget;
  // Not deleted here; cleanup resets the widget and merely clears this pointer.
  TProjectTree *FTree = nullptr;
};

void ProjectTreeTest::init() {
  FDir = std::make_unique<QTemporaryDir>();
  // The test object is shared by all tests, so excluded folders and extra files of the previous
  // one must go.
  FInfo = TProjectInfo();
  FInfo.Open = true;
  FInfo.Name = QStringLiteral("Site");
  // Project and files folder are the same, which places the project file and its .dat files right
  // in the folder the tree shows.
  FInfo.ProjectDir = FInfo.FilesDir = Path(QStringLiteral("p/"));
  QVERIFY(QDir().mkpath(FInfo.FilesDir));
  FTreeWidget = std::make_unique<QTreeWidget>();
  FTree = new TProjectTree(FTreeWidget.get(), FInfo, QIcon());
}

void ProjectTreeTest::cleanup() {
  FTreeWidget.reset();
  FTree = nullptr;
}

void ProjectTreeTest::showsFoldersFirstWithoutProgramFiles() {
  // "other.DAT" is no side file of "Site" and ends in capitals, so hiding goes by the ending,
  // regardless of case.
  for (const char *name : {"p/Site.hvp", "p/Site_files.dat", "p/Site_todo.dat", "p/other.DAT", "p/index.php",
                           "p/css/a.css"})
    Touch(Path(name));
  QVERIFY(QDir().mkpath(Path(QStringLiteral("p/empty"))));
  FTree->RebuildProjectTree();
  QCOMPARE(Captions(*FTreeWidget), (QStringList{"css", "empty", "index.php"}));
  // "css" shows an arrow although none of its children are read, because it holds something on
  // disk; "empty" shows none.
  QCOMPARE(FTreeWidget->topLevelItem(0)->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
  QCOMPARE(FTreeWidget->topLevelItem(1)->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicatorWhenChildless);
  QCOMPARE(FTreeWidget->topLevelItem(0)->childCount(), 0);  // read on expansion only
}

void ProjectTreeTest::excludedFolderHiddenWhateverItsCase() {
  Touch(Path(QStringLiteral("p/Old/a.html")));
  Touch(Path(QStringLiteral("p/new/b.html")));
  // Stored in lower case, as the side file gives it back, while the folder on disk is "Old"; a
  // comparison with case would leave it visible.
  FInfo.ExcludedSubDirs = {Path(QStringLiteral("p/old/")).toLower()};
  FTree->RebuildProjectTree();
  QCOMPARE(Captions(*FTreeWidget), QStringList{"new"});
}

void ProjectTreeTest::naturalOrderWithExtraFiles() {
  for (const char *name : {"p/file10.html", "p/file2.html", "p/zeta/x.html"})
    Touch(Path(name));
  FInfo.Files = {Path(QStringLiteral("outside/file3.html")), Path(QStringLiteral("outside/missing.php"))};
  // Creates just the first extra file. "missing.php" stays absent from disk and must still be
  // listed.
  Touch(FInfo.Files[0]);
  FTree->RebuildProjectTree();
  // Extra files are sorted in among the folder's own: file3 from outside stands between file2 and
  // file10, numbers compared by value.
  QCOMPARE(Captions(*FTreeWidget), (QStringList{"zeta", "file2.html", "file3.html", "file10.html", "missing.php"}));
  const std::optional<TProjectFile> extra = ProjectFileOf(FTreeWidget->topLevelItem(2));
  QVERIFY(extra && extra->IsExtraFile && extra->IsFile);
}

void ProjectTreeTest::expandingReadsTheFolderAnew() {
  Touch(Path(QStringLiteral("p/sub/a.html")));
  FTree->RebuildProjectTree();
  QTreeWidgetItem *sub = FTreeWidget->topLevelItem(0);
  sub->setExpanded(true);
  QCOMPARE(Children(sub), QStringList{"a.html"});
  // Added while the folder is open and with watching never switched on, so it can appear only
  // through the second expansion.
  Touch(Path(QStringLiteral("p/sub/b.html")));
  sub->setExpanded(false);
  sub->setExpanded(true);
  QCOMPARE(Children(sub), (QStringList{"a.html", "b.html"}));
}

void ProjectTreeTest::rebuildKeepsExpandedFolders() {
  Touch(Path(QStringLiteral("p/a/b/c.html")));
  FTree->RebuildProjectTree();
  FTreeWidget->topLevelItem(0)->setExpanded(true);
  // The inner folder has no node until the outer one is expanded, so the order of these two lines
  // matters.
  FTreeWidget->topLevelItem(0)->child(0)->setExpanded(true);
  FTree->RebuildProjectTree();
  // Fetched again, as a rebuild may replace the nodes and leave older pointers dangling.
  QTreeWidgetItem *a = FTreeWidget->topLevelItem(0);
  QVERIFY(a->isExpanded());
  QVERIFY(a->child(0)->isExpanded());
  QCOMPARE(Children(a->child(0)), QStringList{"c.html"});
}

void ProjectTreeTest::watcherShowsFileCreatedFromOutside() {
  Touch(Path(QStringLiteral("p/sub/a.html")));
  FTree->RebuildProjectTree();
  FTreeWidget->topLevelItem(0)->setExpanded(true);
  FTree->SetWatching(true);
  Touch(Path(QStringLiteral("p/sub/new.html")));
  // Change notices arrive through the event loop, so the check is repeated until it holds or times
  // out. The node is looked up anew on each try, since a rebuild may have replaced it.
  QTRY_COMPARE(Children(FTreeWidget->topLevelItem(0)), (QStringList{"a.html", "new.html"}));
  Touch(Path(QStringLiteral("p/top.html")));
  QTRY_COMPARE(Captions(*FTreeWidget), (QStringList{"sub", "top.html"}));
  // The rebuild caused by the new top-level file must not collapse what the user had open.
  QVERIFY(FTreeWidget->topLevelItem(0)->isExpanded());
}

void ProjectTreeTest::watcherOffMeansNoRebuild() {
  FTree->RebuildProjectTree();
  FTree->SetWatching(true);
  FTree->SetWatching(false);
  // Taken after switching on and off, so that only rebuilds caused by the new file would count.
  const int before = FTree->RebuildCount();
  Touch(Path(QStringLiteral("p/quiet.html")));
  // Keeps the event loop running, giving a late notice the chance to arrive and be noticed.
  QTest::qWait(200);
  QCOMPARE(FTree->RebuildCount(), before);
  // The one rebuild saw an empty folder, so the tree must still be empty although quiet.html is
  // now on disk.
  QCOMPARE(FTreeWidget->topLevelItemCount(), 0);
}

QTEST_MAIN(ProjectTreeTest)
#include "ProjectTree_test.moc"
