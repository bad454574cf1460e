// Tests of the explorer's file operations on real folders: copy, move, rename, delete to the trash.
#include "platform/shell/FileOperation.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>

namespace {

// Creates missing parent folders and replaces existing content. A failed QVERIFY returns from this
// helper alone: the test is marked as failed, but the caller runs on.
void Write(const QString &path, const QByteArray &content) {
  QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(content);
}

}  // namespace

// Runs one table of file operations against a small folder tree that init() builds anew for each
// row. operations() sets up the scripted answers and the simulated fault, executes the operation,
// then compares result, error count and the files on disk. cleanup() takes back the process-wide
// settings, also after a row that failed halfway.
class FileOperationTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init();
  void cleanup();
  void operations_data();
  void operations();

private:
  QString Path(const QString &relative) const;
  std::unique_ptr<QTemporaryDir> FDir;
  // The value of XDG_DATA_HOME before init() changed it, for cleanup() to put back.
  QByteArray FOldDataHome;
};

// "trash/..." lies in the data folder's trash, everything else in the work folder.
QString FileOperationTest::Path(const QString &relative) const {
  // mid(5) cuts off the word "trash" and keeps the slash: "trash/a.txt" becomes
  // "data/Trash/files/a.txt".
  if (relative.startsWith(QLatin1String("trash")))
    return FDir->filePath(QStringLiteral("data/Trash/files") + relative.mid(5));
  return FDir->filePath(QStringLiteral("work/") + relative);
}

void FileOperationTest::init() {
  FDir = std::make_unique<QTemporaryDir>();
  FOldDataHome = qgetenv("XDG_DATA_HOME");
  // The home trash lies below XDG_DATA_HOME, so deleted files land in the temporary folder, where
  // the rows can look for them.
  qputenv("XDG_DATA_HOME", QFile::encodeName(FDir->filePath(QStringLiteral("data"))));
  Write(Path("src/a.txt"), "A");
  Write(Path("src/b.txt"), "B");
  Write(Path("src/dir/inner.txt"), "I");
  // A link back up: following it while copying would never end.
  QVERIFY(QFile::link(QStringLiteral(".."), Path("src/dir/up")));
  // Shares its name with src/a.txt but not its content, so a row can tell whether a conflict
  // overwrote it.
  Write(Path("dst/a.txt"), "OLD");
  QVERIFY(QDir().mkpath(Path("dst/sub")));
}

void FileOperationTest::cleanup() {
  qputenv("XDG_DATA_HOME", FOldDataHome);
  // The answerer refers to local variables of operations(), which are gone by now.
  SetModalAnswerer(nullptr);
  // RenameCall is static and may still hold a fault handler from the row. The plain system call
  // goes back in, with paths in the encoding of the file system.
  TFileOperation::RenameCall = [](const QString &from, const QString &to) {
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData());
  };
}

// The failure operations() stages before it runs the operation. The two CrossDevice values replace
// the rename call; TrashBlocked puts a file where a folder is needed.
enum TFault { NoFault, CrossDevice, CrossDeviceCopyFails, TrashBlocked };

void FileOperationTest::operations_data() {
  QTest::addColumn<int>("operation");
  QTest::addColumn<QStringList>("sources");
  QTest::addColumn<QString>("destination");
  // Replies to the questions, in the order they are asked. Every one must be used up, so the list
  // also fixes how many questions a row expects.
  QTest::addColumn<QList<int>>("answers");
  QTest::addColumn<int>("fault");
  QTest::addColumn<bool>("success");
  // "path=content" must hold that text, "path@" must be a link, "!path" must not exist.
  QTest::addColumn<QStringList>("expected");
  // Counts the error boxes shown and also the entries in Errors(); both must match.
  QTest::addColumn<int>("errors");

  const int copy = int(TFileOperationKind::Copy), move = int(TFileOperationKind::Move),
            rename = int(TFileOperationKind::Rename), remove = int(TFileOperationKind::Delete);
  const QStringList a{"src/a.txt"}, ab{"src/a.txt", "src/b.txt"}, dir{"src/dir"};
  QTest::newRow("copy a file") << copy << a << "dst/sub" << QList<int>{} << int(NoFault) << true
                               << QStringList{"dst/sub/a.txt=A", "src/a.txt=A"} << 0;
  QTest::newRow("move a file") << move << a << "dst/sub" << QList<int>{} << int(NoFault) << true
                               << QStringList{"dst/sub/a.txt=A", "!src/a.txt"} << 0;
  QTest::newRow("copy a folder keeps links as links")
      << copy << dir << "dst/sub" << QList<int>{} << int(NoFault) << true
      << QStringList{"dst/sub/dir/inner.txt=I", "dst/sub/dir/up@"} << 0;
  // The destination would lie inside the source, so the copy would feed on itself. It is refused
  // before the destination folder is created.
  QTest::newRow("folder into itself") << copy << dir << "src/dir/deeper" << QList<int>{} << int(NoFault) << false
                                      << QStringList{"!src/dir/deeper", "src/dir/inner.txt=I"} << 1;
  QTest::newRow("folder moved into its own sub-folder")
      << move << dir << "src/dir" << QList<int>{} << int(NoFault) << false
      << QStringList{"src/dir/inner.txt=I", "!src/dir/dir"} << 1;
  QTest::newRow("copy onto itself") << copy << a << "src" << QList<int>{} << int(NoFault) << false
                                    << QStringList{"src/a.txt=A"} << 1;
  // A "no" makes Execute() return false without counting as an error.
  QTest::newRow("conflict answered no") << copy << a << "dst" << QList<int>{mrNo} << int(NoFault) << false
                                        << QStringList{"dst/a.txt=OLD"} << 0;
  QTest::newRow("conflict answered yes") << copy << a << "dst" << QList<int>{mrYes} << int(NoFault) << true
                                         << QStringList{"dst/a.txt=A"} << 0;
  // b.txt has no conflict, yet it is not copied: cancel ends the whole operation, not just the
  // file in question.
  QTest::newRow("conflict cancelled stops") << copy << ab << "dst" << QList<int>{mrCancel} << int(NoFault) << false
                                            << QStringList{"dst/a.txt=OLD", "!dst/b.txt"} << 0;
  QTest::newRow("yes to all asks once") << move << QStringList{"src/a.txt", "src/b.txt"} << "dst"
                                        << QList<int>{mrYesToAll} << int(NoFault) << true
                                        << QStringList{"dst/a.txt=A", "dst/b.txt=B", "!src/a.txt"} << 0;
  QTest::newRow("rename") << rename << a << "c.txt" << QList<int>{} << int(NoFault) << true
                          << QStringList{"src/c.txt=A", "!src/a.txt"} << 0;
  // Unlike a copy, a rename asks nothing about an existing target; it reports an error.
  QTest::newRow("rename onto an existing name keeps both")
      << rename << a << "b.txt" << QList<int>{} << int(NoFault) << false << QStringList{"src/a.txt=A", "src/b.txt=B"}
      << 1;
  // A new name must stay a plain name in the same folder. Starting in src, "../a.txt" would land
  // in the work folder and "dir/a.txt" in src/dir, the two places checked for absence.
  for (const char *name : {"../a.txt", "dir/a.txt", ".", "..", ""})
    QTest::addRow("rename to \"%s\" refused", name)
        << rename << a << QString::fromLatin1(name) << QList<int>{} << int(NoFault) << false
        << QStringList{"src/a.txt=A", "!a.txt", "!src/dir/a.txt"} << 1;
  QTest::newRow("move across file systems") << move << dir << "dst/sub" << QList<int>{} << int(CrossDevice) << true
                                            << QStringList{"dst/sub/dir/inner.txt=I", "dst/sub/dir/up@", "!src/dir"}
                                            << 0;
  // The source may go only after a complete copy, so the link and the file must both still be
  // there.
  QTest::newRow("failed copy across file systems keeps the source")
      << move << dir << "dst/sub" << QList<int>{} << int(CrossDeviceCopyFails) << false
      << QStringList{"src/dir/inner.txt=I", "src/dir/up@"} << 1;
  QTest::newRow("delete to the trash") << remove << a << "" << QList<int>{mrYes} << int(NoFault) << true
                                       << QStringList{"trash/a.txt=A", "!src/a.txt"} << 0;
  QTest::newRow("delete answered no") << remove << a << "" << QList<int>{mrNo} << int(NoFault) << false
                                      << QStringList{"src/a.txt=A"} << 0;
  // One question covers both files, but each failure is reported on its own, hence one answer and
  // two errors. Neither file may be deleted for good instead.
  QTest::newRow("trash that cannot take the file") << remove << ab << "" << QList<int>{mrYes} << int(TrashBlocked)
                                                   << false << QStringList{"src/a.txt=A", "src/b.txt=B"} << 2;
}

void FileOperationTest::operations() {
  QFETCH(int, operation);
  QFETCH(QStringList, sources);
  QFETCH(QString, destination);
  QFETCH(QList<int>, answers);
  QFETCH(int, fault);
  QFETCH(bool, success);
  QFETCH(QStringList, expected);
  QFETCH(int, errors);

  int reported = 0;
  SetModalAnswerer([&](const TModalRequest &request) -> std::optional<TModalReply> {
    // The mask leaves the icon part of the flags, so an error box is recognised whatever its
    // buttons. It is acknowledged without using up an answer.
    if (request.Kind == TModalRequest::MessageBox && (request.Flags & 0xF0) == MB_ICONERROR) {
      ++reported;
      return TModalReply{mrOk};
    }
    if (answers.isEmpty())
      return TModalReply{mrCancel};  // an unexpected question fails the row through its result
    return TModalReply{answers.takeFirst()};
  });
  // Built from FDir directly, because Path("trash") would already point to the files folder inside
  // it.
  if (fault == TrashBlocked)
    Write(FDir->filePath(QStringLiteral("data/Trash")), "a file where the trash folder goes");
  if (fault == CrossDevice || fault == CrossDeviceCopyFails)
    TFileOperation::RenameCall = [&](const QString &from, const QString &to) {
      // The source must still be whole when the operation falls back to copying.
      if (!QFileInfo::exists(from + QStringLiteral("/inner.txt")))
        return 0;
      // A folder standing where inner.txt has to go makes the copy of that file fail, whatever
      // target the operation chose.
      if (fault == CrossDeviceCopyFails)
        QDir().mkpath(to + QStringLiteral("/inner.txt"));
      // This is how rename(2) reports that source and target lie on different file systems.
      errno = EXDEV;
      return -1;
    };

  TFileOperation op;
  op.Operation = static_cast<TFileOperationKind>(operation);
  for (const QString &source : sources)
    op.Sources << Path(source);
  // A rename takes the bare new name, so it is passed on without being turned into a path.
  op.Destination = operation == int(TFileOperationKind::Rename) ? destination : Path(destination);
  QCOMPARE(op.Execute(), success);
  // An answer left over means that an expected question was never asked.
  QVERIFY(answers.isEmpty());
  QCOMPARE(reported, errors);
  QCOMPARE(op.Errors().size(), errors);
  for (const QString &check : expected) {
    if (check.startsWith(QLatin1Char('!'))) {
      // exists() follows links and is false for a dangling one, so a leftover link needs the check
      // of its own.
      QVERIFY2(!QFileInfo(Path(check.mid(1))).isSymLink() && !QFileInfo::exists(Path(check.mid(1))), qPrintable(check));
    } else if (check.endsWith(QLatin1Char('@'))) {
      QVERIFY2(QFileInfo(Path(check.chopped(1))).isSymLink(), qPrintable(check));
    } else {
      QFile file(Path(check.section(QLatin1Char('='), 0, 0)));
      QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(check));
      QCOMPARE(file.readAll(), check.section(QLatin1Char('='), 1).toUtf8());
    }
  }
}

QTEST_MAIN(FileOperationTest)
#include "FileOperation_test.moc"
