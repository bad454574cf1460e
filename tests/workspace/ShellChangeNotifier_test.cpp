// Tests of the folder watcher, alone and behind a shell list with refresh on.
#include "workspace/ShellChangeNotifier.h"
#include "workspace/ShellCtrls.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Checks the folder watcher on a real temporary directory, first alone and then as the trigger for
// re-reads in a shell list. A test sets the watcher up with a counter as callback, lets Apply make
// one change on disk and then runs the event loop, through Settle or a QTRY macro, before it
// compares the counter. The watcher has to be in place before the change, because it reports what
// happens from then on. Touch opens in append mode, so the same helper can create a file or add to
// one without emptying it.
void Touch(const QString &path, const QByteArray &content = QByteArray()) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Append));
  file.write(content);
}

// Lets queued inotify reads arrive.
void Settle() {
  // Five rounds of 40 ms give about 200 ms, long enough for an unwanted second call to be counted
  // as well. Flushing the deferred deletes makes sure that an object released with deleteLater is
  // gone when this returns.
  for (int i = 0; i < 5; ++i) {
    QTest::qWait(40);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

}  // namespace

class ShellChangeNotifierTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init();
  void reportsNameChangesOnly_data();
  void reportsNameChangesOnly();
  void filtersByKindOfName();
  void releasedInsideOwnEventNeverCallsAgain();
  void missingFolderIsNotWatched();
  void listRereadsOnceAndKeepsSelection_data();
  void listRereadsOnceAndKeepsSelection();
  void listIgnoresWritesAndSubFolders_data();
  void listIgnoresWritesAndSubFolders();

private:
  std::unique_ptr<QTemporaryDir> FDir;
  QString Path(const QString &name) const { return FDir->filePath(name); }
};

void ShellChangeNotifierTest::init() {
  // QtTest runs init before each data row too, so a row never sees the changes of the one before.
  // Assigning the new pointer destroys the old QTemporaryDir, which removes its folder.
  FDir = std::make_unique<QTemporaryDir>();
  QVERIFY(FDir->isValid());
  Touch(Path(QStringLiteral("a.txt")));
  Touch(Path(QStringLiteral("b.txt")));
  QVERIFY(QDir(FDir->path()).mkdir(QStringLiteral("sub")));
}

// The data tables carry these values as int, and the tests cast them back before calling Apply.
enum TChange { CreateFile, DeleteFile, RenameFile, MoveOut, CreateFolder, WriteFile, ChangeInSubFolder, TouchTime };

// A QVERIFY that fails in here marks the test as failed but returns only from this helper, so the
// calling test still runs on.
void Apply(TChange change, const QString &dir) {
  const auto path = [&](const char *name) { return dir + QLatin1Char('/') + QLatin1String(name); };
  switch (change) {
  case CreateFile: Touch(path("new.txt")); break;
  case DeleteFile: QVERIFY(QFile::remove(path("b.txt"))); break;
  case RenameFile: QVERIFY(QFile::rename(path("b.txt"), path("c.txt"))); break;
  // The name leaves the watched folder and turns up one level below it. Only the first half
  // counts, so one call is expected.
  case MoveOut: QVERIFY(QFile::rename(path("b.txt"), path("sub/b.txt"))); break;
  case CreateFolder: QVERIFY(QDir(dir).mkdir(QStringLiteral("folder"))); break;
  case WriteFile: Touch(path("a.txt"), "more"); break;
  case ChangeInSubFolder: Touch(path("sub/inner.txt")); break;
  case TouchTime: {
    QFile file(path("a.txt"));
    // ReadWrite leaves the content as it is, and setFileTime needs an open file. Only the time
    // stamp changes.
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
    break;
  }
  }
}

void ShellChangeNotifierTest::reportsNameChangesOnly_data() {
  QTest::addColumn<int>("change");
  QTest::addColumn<bool>("reported");
  QTest::newRow("create") << int(CreateFile) << true;
  QTest::newRow("delete") << int(DeleteFile) << true;
  QTest::newRow("rename") << int(RenameFile) << true;
  QTest::newRow("move into sub-folder") << int(MoveOut) << true;
  QTest::newRow("new folder") << int(CreateFolder) << true;
  QTest::newRow("write") << int(WriteFile) << false;
  QTest::newRow("modification time") << int(TouchTime) << false;
  QTest::newRow("inside sub-folder") << int(ChangeInSubFolder) << false;
}

void ShellChangeNotifierTest::reportsNameChangesOnly() {
  QFETCH(int, change);
  QFETCH(bool, reported);
  TShellChangeNotifier notifier;
  notifier.SetWatchSubTree(false);
  notifier.SetRoot(FDir->path());
  int calls = 0;
  notifier.SetOnChange([&] { ++calls; });
  QVERIFY(notifier.IsWatching());
  Apply(TChange(change), FDir->path());
  Settle();
  // A rename reaches inotify as two events, moved-from and moved-to, so the count of 1 also proves
  // that they are merged into one call.
  QCOMPARE(calls, reported ? 1 : 0);
}

void ShellChangeNotifierTest::filtersByKindOfName() {
  TShellChangeNotifier notifier;
  notifier.SetRoot(FDir->path());
  // The filter is set after the root, so it has to take effect on a folder that is already being
  // watched.
  notifier.SetNotifyFilters(nfDirNameChange);
  int calls = 0;
  notifier.SetOnChange([&] { ++calls; });
  Apply(CreateFile, FDir->path());
  Settle();
  QCOMPARE(calls, 0);
  Apply(CreateFolder, FDir->path());
  Settle();
  QCOMPARE(calls, 1);
}

void ShellChangeNotifierTest::releasedInsideOwnEventNeverCallsAgain() {
  // It lives on the heap because Release ends its life, and the QPointer turns null at that
  // moment, which the test checks after Settle.
  QPointer<TShellChangeNotifier> notifier = new TShellChangeNotifier;
  notifier->SetRoot(FDir->path());
  int calls = 0;
  notifier->SetOnChange([&] {
    ++calls;
    notifier->Release();
    QVERIFY(notifier);  // still there while its own event runs
  });
  Apply(CreateFile, FDir->path());
  QTRY_COMPARE(calls, 1);
  Settle();
  QVERIFY(notifier.isNull());
  Apply(DeleteFile, FDir->path());
  Settle();
  QCOMPARE(calls, 1);
}

void ShellChangeNotifierTest::missingFolderIsNotWatched() {
  TShellChangeNotifier notifier;
  notifier.SetRoot(Path(QStringLiteral("missing")));
  notifier.SetOnChange([] {});
  QVERIFY(!notifier.IsWatching());
  // An existing file is no folder either. The refused roots must not spoil the object, since the
  // valid root after them is watched.
  notifier.SetRoot(Path(QStringLiteral("a.txt")));
  QVERIFY(!notifier.IsWatching());
  notifier.SetRoot(FDir->path());
  QVERIFY(notifier.IsWatching());
}

void ShellChangeNotifierTest::listRereadsOnceAndKeepsSelection_data() {
  // The folder starts with three rows, sub, a.txt and b.txt, so creating gives 4, renaming leaves
  // 3 and deleting leaves 2.
  QTest::addColumn<int>("change");
  QTest::addColumn<int>("rows");
  QTest::newRow("create") << int(CreateFile) << 4;
  QTest::newRow("rename") << int(RenameFile) << 3;
  QTest::newRow("delete") << int(DeleteFile) << 2;
}

void ShellChangeNotifierTest::listRereadsOnceAndKeepsSelection() {
  QFETCH(int, change);
  QFETCH(int, rows);
  TShellListView list;
  list.ChangeRoot(FDir->path());
  list.SetAutoRefresh(true);
  QVERIFY(list.Watcher() && list.Watcher()->IsWatching());
  // A re-read lists the folder anew; it is no change of folder.
  int rereads = 0, folderChanges = 0;
  connect(list.model(), &QAbstractItemModel::modelReset, this, [&] { ++rereads; });
  list.OnChangeFolder = [&](const QString &) { ++folderChanges; };
  // Row 1 is a.txt, behind the folder sub. The names that come and go (b.txt, c.txt, new.txt) sort
  // after it, so the index stays right.
  list.SelectIndex(1);
  Apply(TChange(change), FDir->path());
  QTRY_COMPARE(rereads, 1);
  // The wait above ends at the first reset. Settling and comparing again catches a second one that
  // comes late.
  Settle();
  QCOMPARE(rereads, 1);
  QCOMPARE(list.ItemCount(), rows);
  QCOMPARE(list.SelectedIndex(), 1);
  // The renewed watcher sees the next change too.
  Touch(Path(QStringLiteral("later.txt")));
  QTRY_COMPARE(rereads, 2);
  QCOMPARE(folderChanges, 0);
}

void ShellChangeNotifierTest::listIgnoresWritesAndSubFolders_data() {
  QTest::addColumn<int>("change");
  QTest::newRow("write") << int(WriteFile);
  QTest::newRow("inside sub-folder") << int(ChangeInSubFolder);
}

void ShellChangeNotifierTest::listIgnoresWritesAndSubFolders() {
  QFETCH(int, change);
  TShellListView list;
  list.ChangeRoot(FDir->path());
  list.SetAutoRefresh(true);
  int rereads = 0;
  connect(list.model(), &QAbstractItemModel::modelReset, this, [&] { ++rereads; });
  Apply(TChange(change), FDir->path());
  // Nothing is expected to happen, so there is no condition to wait for, only a fixed time to let
  // pass.
  Settle();
  QCOMPARE(rereads, 0);
}

QTEST_MAIN(ShellChangeNotifierTest)
#include "ShellChangeNotifier_test.moc"
