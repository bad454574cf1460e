// Tests of the shell folder list on real folders, offscreen.
#include "workspace/ShellChangeNotifier.h"
#include "workspace/ShellCtrls.h"
#include "platform/ui/ModalRunner.h"

#include <QLabel>

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Drives the shell list against real files in a temporary folder and compares what it shows,
// selects and reports. The usual path is to create files with Touch, call ChangeRoot to list them,
// act through a key press or a setter, and read the rows back with Captions or the recorded
// callbacks. Files must exist before ChangeRoot, because without automatic refresh the list shows
// the state at its last read. Callbacks store into locals of the test, so the test can also prove
// that one did not fire. Touch empties an existing file, so the content given is the whole
// content.
void Touch(const QString &path, const QByteArray &content = QByteArray()) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(content);
}

// The names come back in row order, so comparing them checks the sorting and the filtering at
// once.
QStringList Captions(const TShellListView &list) {
  QStringList names;
  for (int row = 0; row < list.ItemCount(); ++row)
    names << list.GetFolder(row)->ItemCaption();
  return names;
}

// The key goes straight to the list widget, so neither a visible window nor the focus is needed.
// It does not reach an open cell editor, which is why the editing test sends its key to the editor
// instead.
void Press(TShellListView &list, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QTest::keyClick(&list, static_cast<Qt::Key>(key), modifiers);
}

}  // namespace

class ShellCtrlsTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init();
  void startsOnComputerFolder();
  void listsFoldersFirstAndArchivesAsFiles();
  void enterOpensFileOrFolder();
  void listsNamesInNaturalOrderIgnoringCase();
  void hiddenFilesFollowObjectTypes();
  void listMadeForAStartFolderListsOnlyThatFolder();
  void detailsAreRawTexts();
  void columnsCompareByKind_data();
  void columnsCompareByKind();
  void sameRootTextDoesNothingButChangeRootRereads();
  void invalidRootKeepsFolderAndText_data();
  void invalidRootKeepsFolderAndText();
  void storedColumnWidth_data();
  void storedColumnWidth();
  void reloadKeepsSelectedIndex();
  void reloadKeepsChosenItems_data();
  void reloadKeepsChosenItems();
  void backspaceGoesUpUntilComputerFolder();
  void backspaceWhileEditingStaysInFolder();
  void renameFiresOnlyForText_data();
  void renameFiresOnlyForText();
  void ownerSortReplacesDefault();
  void altEnterShowsProperties();

private:
  std::unique_ptr<QTemporaryDir> FDir;
  QString Path(const QString &name) const { return FDir->filePath(name); }
};

void ShellCtrlsTest::init() {
  // Runs before each test and each data row. The folder starts empty, and the previous one is
  // deleted together with its QTemporaryDir.
  FDir = std::make_unique<QTemporaryDir>();
  QVERIFY(FDir->isValid());
}

void ShellCtrlsTest::startsOnComputerFolder() {
  TShellListView list;
  QCOMPARE(list.Root(), kMyComputerRoot);
  QVERIFY(list.RootFolder()->IsVirtual());
  QVERIFY(!list.RootFolder()->IsFolderEntry());
  QVERIFY(list.ItemCount() >= 1);
  QCOMPARE(list.GetFolder(0)->PathName(), QStringLiteral("/"));
  // The computer folder has the name column alone, while a real folder shows four columns. Code
  // that touches the size, type or date column must not expect it here.
  QCOMPARE(list.model()->columnCount(), 1);
  QCOMPARE(list.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Name"));
  // No folder to watch, so no watcher even with refresh on.
  list.SetAutoRefresh(true);
  QVERIFY(!list.Watcher());
}

void ShellCtrlsTest::listsFoldersFirstAndArchivesAsFiles() {
  QVERIFY(QDir(FDir->path()).mkdir(QStringLiteral("zzz")));
  Touch(Path(QStringLiteral("a.zip")), "PK\x03\x04");
  Touch(Path(QStringLiteral("b.txt")));
  TShellListView list;
  list.ChangeRoot(FDir->path());
  // The folder zzz comes first although its name sorts last, so the kind is compared before the
  // name. The archive counts as a file, both for its place and for IsFolderEntry.
  QCOMPARE(Captions(list), (QStringList{"zzz", "a.zip", "b.txt"}));
  QVERIFY(list.GetFolder(0)->IsFolderEntry());
  QVERIFY(!list.GetFolder(1)->IsFolderEntry());
  QCOMPARE(list.model()->columnCount(), 4);
  // Row 3 is one past the last of three rows and must give null instead of failing.
  QVERIFY(!list.GetFolder(3));
}

void ShellCtrlsTest::enterOpensFileOrFolder() {
  QVERIFY(QDir(FDir->path()).mkdir(QStringLiteral("sub")));
  Touch(Path(QStringLiteral("a.zip")));
  TShellListView list;
  list.ChangeRoot(FDir->path());
  QStringList opened, folders;
  list.OnOpenFile = [&](const QString &name) { opened << name; };
  list.OnChangeFolder = [&](const QString &name) { folders << name; };
  // Folders come first, so row 0 is sub and row 1 is a.zip.
  list.SelectIndex(1);
  Press(list, Qt::Key_Return);
  QCOMPARE(opened, QStringList{Path(QStringLiteral("a.zip"))});
  QCOMPARE(list.RootFolder()->PathName(), FDir->path());
  list.SelectIndex(0);
  Press(list, Qt::Key_Return);
  QCOMPARE(folders, QStringList{Path(QStringLiteral("sub"))});
  QCOMPARE(list.RootFolder()->PathName(), Path(QStringLiteral("sub")));
  // Entering the folder must not also report it as an opened file, so the count stays at 1.
  QCOMPARE(opened.size(), 1);
}

void ShellCtrlsTest::listsNamesInNaturalOrderIgnoringCase() {
  for (const char *name : {"file10.txt", "File2.txt", "file1.txt", "B.txt", "a.txt"})
    Touch(Path(QLatin1String(name)));
  TShellListView list;
  list.ChangeRoot(FDir->path());
  // A plain comparison by character code would give B.txt, File2.txt, a.txt, file1.txt,
  // file10.txt. Here case is ignored and digit runs count as numbers, so 2 comes before 10.
  QCOMPARE(Captions(list), (QStringList{"a.txt", "B.txt", "file1.txt", "File2.txt", "file10.txt"}));
}

void ShellCtrlsTest::hiddenFilesFollowObjectTypes() {
  Touch(Path(QStringLiteral(".hidden")));
  Touch(Path(QStringLiteral("shown")));
  TShellListView list;
  list.ChangeRoot(FDir->path());
  QCOMPARE(Captions(list), (QStringList{".hidden", "shown"}));
  // The new mask lacks the flag for hidden entries, which the default has. The setter lists the
  // folder again by itself, as no ChangeRoot follows.
  list.SetObjectTypes(otFolders | otNonFolders);
  QCOMPARE(Captions(list), QStringList{"shown"});
}

void ShellCtrlsTest::listMadeForAStartFolderListsOnlyThatFolder() {
  Touch(Path(QStringLiteral(".hidden")));
  Touch(Path(QStringLiteral("shown")));
  // With false as second argument the list starts without reading the computer folder, so it stays
  // empty until ChangeRoot.
  TShellListView list(nullptr, false);
  list.SetObjectTypes(otFolders | otNonFolders);
  list.SetSorted(false);
  QCOMPARE(list.ItemCount(), 0);
  // What was set before the folder counts for its listing.
  list.ChangeRoot(FDir->path());
  QCOMPARE(Captions(list), QStringList{"shown"});
  QCOMPARE(list.model()->columnCount(), 4);
}

void ShellCtrlsTest::detailsAreRawTexts() {
  QVERIFY(QDir(FDir->path()).mkdir(QStringLiteral("dir.d")));
  Touch(Path(QStringLiteral("page.html")), QByteArray(1234, 'x'));
  Touch(Path(QStringLiteral("README")));
  TShellListView list;
  list.ChangeRoot(FDir->path());
  const auto text = [&](int row, int column) { return list.model()->index(row, column).data().toString(); };
  QCOMPARE(Captions(list), (QStringList{"dir.d", "page.html", "README"}));
  // Column 1 is the size, and -1 marks a folder. The type in column 2 stays empty for dir.d
  // although the name has a dot, because only files get an extension there.
  QCOMPARE(text(0, 1), QStringLiteral("-1"));
  QCOMPARE(text(0, 2), QString());
  QCOMPARE(text(1, 1), QStringLiteral("1234"));
  QCOMPARE(text(1, 2), QStringLiteral(".html"));
  // The expected text is built from the file's own time stamp, so the test depends on neither the
  // clock nor the time zone.
  QCOMPARE(text(1, 3), QFileInfo(Path(QStringLiteral("page.html"))).lastModified().toString(
                           QStringLiteral("dd.MM.yyyy hh:mm:ss")));
  QCOMPARE(text(2, 2), QString());
  // This item was made straight from a path and not by a list. Asking it for a detail must throw
  // instead of returning an empty text.
  TShellFolder fresh(Path(QStringLiteral("README")));
  QVERIFY_THROWS_EXCEPTION(EInvalidPath, fresh.ColumnDetail(1));
}

// The content sets the size by its length, and the age is in seconds before now, so the larger age
// is the older file. Expected is the sign for A against B.
void ShellCtrlsTest::columnsCompareByKind_data() {
  QTest::addColumn<QByteArray>("contentA");
  QTest::addColumn<QByteArray>("contentB");
  QTest::addColumn<int>("ageA");
  QTest::addColumn<int>("ageB");
  QTest::addColumn<int>("column");
  QTest::addColumn<int>("expected");
  // Names "a9" and "a10": a text compare would put a10 first.
  QTest::newRow("name natural") << QByteArray() << QByteArray() << 0 << 0 << 0 << -1;
  // As texts, "9" would come after "10". As numbers 9 is less than 10, hence -1.
  QTest::newRow("size as number") << QByteArray(9, 'x') << QByteArray(10, 'x') << 0 << 0 << 1 << -1;
  QTest::newRow("size larger") << QByteArray(100, 'x') << QByteArray(10, 'x') << 0 << 0 << 1 << 1;
  QTest::newRow("date older first") << QByteArray() << QByteArray() << 100 << 5 << 3 << -1;
  // Both files get the same time, so the name decides, and a9 comes before a10 in natural order.
  QTest::newRow("same date falls back to name") << QByteArray() << QByteArray() << 5 << 5 << 3 << -1;
}

void ShellCtrlsTest::columnsCompareByKind() {
  QFETCH(QByteArray, contentA);
  QFETCH(QByteArray, contentB);
  QFETCH(int, ageA);
  QFETCH(int, ageB);
  QFETCH(int, column);
  QFETCH(int, expected);
  const QString a = Path(QStringLiteral("a9")), b = Path(QStringLiteral("a10"));
  Touch(a, contentA);
  Touch(b, contentB);
  // The clock is read once for both files. Two readings could differ by milliseconds, and the row
  // with equal ages would no longer reach the fallback to the name.
  const QDateTime now = QDateTime::currentDateTime();
  for (const auto &[path, age] : {std::pair{a, ageA}, std::pair{b, ageB}}) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // This has to follow the Touch calls, since writing content sets the modification time anew.
    QVERIFY(file.setFileTime(now.addSecs(-age), QFileDevice::FileModificationTime));
  }
  const TShellFolder itemA(a), itemB(b);
  QCOMPARE(CompareShellItems(itemA, itemB, column), expected);
  // Swapping the items must flip the sign. A sort built on this comparison needs that to give a
  // stable, well-defined order.
  QCOMPARE(CompareShellItems(itemB, itemA, column), -expected);
}

void ShellCtrlsTest::sameRootTextDoesNothingButChangeRootRereads() {
  TShellListView list;
  list.ChangeRoot(FDir->path());
  QCOMPARE(list.ItemCount(), 0);
  Touch(Path(QStringLiteral("new.txt")));
  // The text equals the current root, so SetRoot returns without reading and the new file stays
  // unseen. ChangeRoot with the same path reads regardless and finds it, which makes it the call
  // to use when the disk may have changed.
  list.SetRoot(FDir->path());
  QCOMPARE(list.ItemCount(), 0);
  list.ChangeRoot(FDir->path());
  QCOMPARE(list.ItemCount(), 1);
}

void ShellCtrlsTest::invalidRootKeepsFolderAndText_data() {
  QTest::addColumn<QString>("root");
  QTest::newRow("missing path") << QStringLiteral("missing");
  QTest::newRow("a file") << QStringLiteral("file.txt");
  QTest::newRow("empty") << QString();
  QTest::newRow("root name without a folder here") << QStringLiteral("rfPrinters");
}

void ShellCtrlsTest::invalidRootKeepsFolderAndText() {
  QFETCH(QString, root);
  Touch(Path(QStringLiteral("file.txt")));
  TShellListView list;
  list.ChangeRoot(FDir->path());
  // Only the two names of entries get the folder put in front. The empty text and the root name
  // must reach SetRoot as they are.
  const QString text = root.isEmpty() || root.startsWith(QLatin1String("rf")) ? root : Path(root);
  try {
    list.SetRoot(text);
    // QFAIL records the failure and returns from the test, so the checks below run only after the
    // expected exception.
    QFAIL("no error");
  } catch (const EInvalidPath &error) {
    QCOMPARE(error.Message, QStringLiteral("Fehler beim Festlegen des Pfades: \"%1\"").arg(text));
  }
  // A refused root leaves everything as it was: the root text, the folder object and the rows.
  QCOMPARE(list.Root(), FDir->path());
  QCOMPARE(list.RootFolder()->PathName(), FDir->path());
  QCOMPARE(Captions(list), QStringList{"file.txt"});
}

void ShellCtrlsTest::storedColumnWidth_data() {
  QTest::addColumn<int>("stored");
  QTest::addColumn<bool>("used");
  QTest::newRow("zero") << 0 << false;
  // The -1 is no width but a sign that the test works the value out itself, since the default
  // width is known only once a list exists.
  QTest::newRow("one quarter") << -1 << false;
  QTest::newRow("wide") << 400 << true;
}

void ShellCtrlsTest::storedColumnWidth() {
  QFETCH(int, stored);
  QFETCH(bool, used);
  TShellListView list;
  list.ChangeRoot(FDir->path());
  const int defaultWidth = list.DefaultColumnWidth(1);
  // The lower bound keeps the quarter width apart from the zero row: the smallest allowed default,
  // 9, still gives 9 / 4 = 2.
  QVERIFY(defaultWidth > 8);
  if (stored < 0)
    stored = defaultWidth / 4;
  // With this flag set, the next ChangeRoot takes the widths from ColumnWidths instead of
  // overwriting them with the current ones. It holds for that one change and is false again
  // afterwards.
  list.KeepColumnWidths = true;
  list.ColumnWidths = QStringList{QStringLiteral("Size=%1").arg(stored)};
  list.ChangeRoot(FDir->path());
  // A stored width of 0 or a quarter of the default counts as unusable and gives way to the
  // default, while 400 is taken as it is.
  QCOMPARE(list.header()->sectionSize(1), used ? stored : defaultWidth);
  QVERIFY(!list.KeepColumnWidths);
  // The next folder change remembers the widths as they stand.
  list.ChangeRoot(FDir->path());
  QVERIFY(list.ColumnWidths.contains(QStringLiteral("Size=%1").arg(list.header()->sectionSize(1))));
}

void ShellCtrlsTest::reloadKeepsSelectedIndex() {
  for (const char *name : {"a", "b", "c"})
    Touch(Path(QLatin1String(name)));
  TShellListView list;
  list.ChangeRoot(FDir->path());
  // A re-read shows the same folder: it is no change of folder (the explorer's
  // history would lose an entry at every refresh).
  QStringList folders;
  list.OnChangeFolder = [&](const QString &name) { folders << name; };
  list.SelectIndex(2);
  Press(list, Qt::Key_F5);
  QCOMPARE(list.SelectedIndex(), 2);
  QVERIFY(QFile::remove(Path(QStringLiteral("c"))));
  // The selected file is gone, and so is its row 2 now that only two rows remain. The selection
  // becomes empty instead of sliding to b.
  list.ReloadFolder();
  QCOMPARE(list.ItemCount(), 2);
  QCOMPARE(list.SelectedIndex(), -1);
  QVERIFY(folders.isEmpty());
}

// Added alone means a new file, removed alone a deleted one, and both together a rename from
// removed to added. The files at the start are b, c and d, in rows 0 to 2.
void ShellCtrlsTest::reloadKeepsChosenItems_data() {
  QTest::addColumn<QStringList>("select");
  QTest::addColumn<QString>("added");
  QTest::addColumn<QString>("removed");
  QTest::addColumn<QStringList>("expected");
  // A folder made while the move's folder picker is open comes first and
  // shifts every row: a refresh must not hand the move another file.
  QTest::newRow("entry added above") << QStringList{"c"} << "a" << "" << QStringList{"c"};
  QTest::newRow("several, entry added above") << QStringList{"c", "d"} << "a" << "" << QStringList{"c", "d"};
  QTest::newRow("entry removed above") << QStringList{"d"} << "" << "b" << QStringList{"d"};
  // Row 0 now holds c. It must not be chosen in place of the missing b, since d is still there to
  // carry the selection.
  QTest::newRow("one of several gone") << QStringList{"b", "d"} << "" << "b" << QStringList{"d"};
  // After c becomes e the rows are b, d, e. No chosen name is left, so the selection falls back to
  // its old row 1, which now holds d.
  QTest::newRow("renamed stays on its row") << QStringList{"c"} << "e" << "c" << QStringList{"d"};
}

void ShellCtrlsTest::reloadKeepsChosenItems() {
  QFETCH(QStringList, select);
  QFETCH(QString, added);
  QFETCH(QString, removed);
  QFETCH(QStringList, expected);
  for (const char *name : {"b", "c", "d"})
    Touch(Path(QLatin1String(name)));
  TShellListView list;
  list.ChangeRoot(FDir->path());
  for (int row = 0; row < list.ItemCount(); ++row)
    if (select.contains(list.GetFolder(row)->ItemCaption()))
      list.selectionModel()->select(list.model()->index(row, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
  if (!added.isEmpty() && removed.isEmpty())
    Touch(Path(added));
  else if (!added.isEmpty())
    QVERIFY(QFile::rename(Path(removed), Path(added)));
  else
    QVERIFY(QFile::remove(Path(removed)));
  list.ReloadFolder();
  QStringList chosen;
  for (int row : list.SelectedRows())
    chosen << list.GetFolder(row)->ItemCaption();
  QCOMPARE(chosen, expected);
}

void ShellCtrlsTest::backspaceGoesUpUntilComputerFolder() {
  QVERIFY(QDir(FDir->path()).mkdir(QStringLiteral("sub")));
  int beeps = 0;
  // Beep is static and so shared by the lists of the whole program. The old function is put back
  // at the end, because the one set here refers to a local counter.
  const auto oldBeep = TShellListView::Beep;
  TShellListView::Beep = [&] { ++beeps; };
  TShellListView list;
  list.ChangeRoot(Path(QStringLiteral("sub")));
  Press(list, Qt::Key_Backspace);
  QCOMPARE(list.RootFolder()->PathName(), FDir->path());
  // Going up from "/" leads to the virtual computer folder and is a normal step, so no beep has
  // sounded yet.
  list.ChangeRoot(QStringLiteral("/"));
  Press(list, Qt::Key_Backspace);
  QVERIFY(list.RootFolder()->IsVirtual());
  QCOMPARE(beeps, 0);
  // The computer folder has nothing above it, so this press beeps and leaves the list where it is.
  Press(list, Qt::Key_Backspace);
  QVERIFY(list.RootFolder()->IsVirtual());
  QCOMPARE(beeps, 1);
  TShellListView::Beep = oldBeep;
}

void ShellCtrlsTest::backspaceWhileEditingStaysInFolder() {
  Touch(Path(QStringLiteral("name.txt")));
  TShellListView list;
  list.show();
  list.ChangeRoot(FDir->path());
  list.SelectIndex(0);
  list.edit(list.model()->index(0, 0));
  auto *editor = list.findChild<QLineEdit *>();
  QVERIFY(editor);
  // Moves the cursor behind the last character and drops any selection, so that Backspace removes
  // just the final "t" and not a selected part of the name.
  editor->end(false);
  QTest::keyClick(editor, Qt::Key_Backspace);
  QCOMPARE(editor->text(), QStringLiteral("name.tx"));
  QCOMPARE(list.RootFolder()->PathName(), FDir->path());
}

void ShellCtrlsTest::renameFiresOnlyForText_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("fires");
  QTest::newRow("new name") << QStringLiteral("other.txt") << true;
  QTest::newRow("blanks only") << QStringLiteral("   ") << false;
  QTest::newRow("empty") << QString() << false;
}

void ShellCtrlsTest::renameFiresOnlyForText() {
  QFETCH(QString, text);
  QFETCH(bool, fires);
  Touch(Path(QStringLiteral("name.txt")));
  TShellListView list;
  list.ChangeRoot(FDir->path());
  QList<std::pair<int, QString>> calls;
  list.OnRenameItem = [&](int row, QString &newName) { calls.append({row, newName}); };
  // Writes to the model the way a cell editor does when it commits. Blank or empty text must not
  // reach the callback, which would otherwise have to refuse it as a file name.
  list.model()->setData(list.model()->index(0, 0), text, Qt::EditRole);
  QCOMPARE(calls.size(), fires ? 1 : 0);
  // Guards the access below, since first() on an empty list is not allowed.
  if (fires)
    QCOMPARE(calls.first().second, text);
  // The row shows the real name until the folder is re-read.
  QCOMPARE(list.model()->index(0, 0).data().toString(), QStringLiteral("name.txt"));
}

void ShellCtrlsTest::ownerSortReplacesDefault() {
  QVERIFY(QDir(FDir->path()).mkdir(QStringLiteral("a")));
  Touch(Path(QStringLiteral("b")));
  TShellListView list;
  // Set before ChangeRoot, so it already applies to the first listing. The default order is a, b,
  // and the negated comparison turns it into b, a.
  list.OnSort = [](TShellListView *sender) {
    sender->SortItems([](const TShellFolder &x, const TShellFolder &y) { return -DefaultFolderCompare(x, y); });
  };
  list.ChangeRoot(FDir->path());
  QCOMPARE(Captions(list), (QStringList{"b", "a"}));
}

void ShellCtrlsTest::altEnterShowsProperties() {
  Touch(Path(QStringLiteral("page.html")), QByteArray(1234, 'x'));
  TShellListView list;
  list.ChangeRoot(FDir->path());
  QStringList opened;
  list.OnOpenFile = [&](const QString &name) { opened << name; };
  QString size, name;
  // Answers in place of the user. The labels have to be read in here, while the dialog exists, and
  // their texts are copied into locals for the checks afterwards.
  SetModalAnswerer([&](const TModalRequest &request) -> std::optional<TModalReply> {
    size = request.Dialog->findChild<QLabel *>(QStringLiteral("labelSize"))->text();
    name = request.Dialog->findChild<QLabel *>(QStringLiteral("labelName"))->text();
    return TModalReply{0};
  });
  list.SelectIndex(0);
  Press(list, Qt::Key_Return, Qt::AltModifier);
  // The answerer refers to locals of this test, so it must be gone before they are.
  SetModalAnswerer(nullptr);
  QCOMPARE(name, QStringLiteral("page.html"));
  // The expected number goes through QLocale as well, so the check holds with any digit grouping
  // of the machine.
  QVERIFY2(size.contains(QLocale().toString(1234) + QStringLiteral(" Bytes")), qPrintable(size));
  QVERIFY(opened.isEmpty());
}

QTEST_MAIN(ShellCtrlsTest)
#include "ShellCtrls_test.moc"
