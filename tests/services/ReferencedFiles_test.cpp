// Tests of copying a document's referenced files into the folder it was saved to.
#include "services/uReferencedFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Each test gets a fresh temporary tree from init: a document with its files in site, some files
// outside it, and a folder copy that stands for the place the document was saved to.
// CopyReferencedFiles receives the references, the old and new document paths and an optional
// question about replacing. The tests then compare its Copied, Skipped and Failed lists with what
// Read finds on disk.
class ReferencedFilesTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init();
  void copiesFilesInsideTheDocumentsFolder();
  void referencesLeadingOutsideAreSkippedAndNamed_data();
  void referencesLeadingOutsideAreSkippedAndNamed();
  void existingTargetIsReplacedOnlyWhenAllowed();
  void unwritableTargetIsReportedAndTheRestCopied();

private:
  void Write(const QString &relative, const QByteArray &bytes);
  QByteArray Read(const QString &relative) const;
  std::unique_ptr<QTemporaryDir> FDir;
  QString FOld, FNew;
};

// Assigning the new directory deletes the previous one, so no file survives into the next test or
// data row. The name site2 begins like site, which catches a check that merely compares the start
// of the paths. The new page.html is deliberately not written, so a test can see whether the
// copying creates it.
void ReferencedFilesTest::init() {
  FDir = std::make_unique<QTemporaryDir>();
  FOld = FDir->filePath("site/page.html");
  FNew = FDir->filePath("copy/page.html");
  Write("site/page.html", "<img src=img/a.png>");
  Write("site/img/a.png", "A");
  Write("site/css/s.css", "S");
  Write("site/b.js", "B");
  Write("secret.txt", "X");
  Write("site2/c.css", "C");
  QDir().mkpath(FDir->filePath("copy"));
}

void ReferencedFilesTest::Write(const QString &relative, const QByteArray &bytes) {
  QDir().mkpath(QFileInfo(FDir->filePath(relative)).absolutePath());
  QFile file(FDir->filePath(relative));
  // A failure here leaves only Write; the test goes on and fails at its later checks.
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

QByteArray ReferencedFilesTest::Read(const QString &relative) const {
  QFile file(FDir->filePath(relative));
  // The marker keeps a missing file apart from an empty one, which would also read as no bytes.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void ReferencedFilesTest::copiesFilesInsideTheDocumentsFolder() {
  // Seven references give three copies: "./b.js" and "img/../b.js" mean the same file and count
  // once, while the missing file, the document and the folder img appear in none of the lists.
  const TReferencedFilesCopy copy = CopyReferencedFiles(
      {"img/a.png", "css\\s.css", "./b.js", "img/../b.js", "missing.png", "page.html", "img"}, FOld, FNew, nullptr);
  QCOMPARE(Read("copy/img/a.png"), QByteArray("A"));
  QCOMPARE(Read("copy/css/s.css"), QByteArray("S"));
  QCOMPARE(Read("copy/b.js"), QByteArray("B"));
  QCOMPARE(copy.Copied.size(), 3);
  QVERIFY(copy.Skipped.isEmpty());
  QVERIFY(copy.Failed.isEmpty());
  // The document itself is not copied over the one just saved.
  QVERIFY(!QFile::exists(FDir->filePath("copy/page.html")));
}

void ReferencedFilesTest::referencesLeadingOutsideAreSkippedAndNamed_data() {
  QTest::addColumn<QString>("reference");
  QTest::newRow("parent") << "../secret.txt";
  QTest::newRow("parent, backslashes") << "..\\secret.txt";
  QTest::newRow("through a subfolder") << "img/../../secret.txt";
  QTest::newRow("absolute") << "";  // filled in below: needs the temporary folder
  QTest::newRow("sibling sharing the name's start") << "../site2/c.css";
}

void ReferencedFilesTest::referencesLeadingOutsideAreSkippedAndNamed() {
  QFETCH(QString, reference);
  // The data function runs before init, when FDir is still null. The file chosen lies inside the
  // document's folder, so it is the absolute form alone that gets it skipped.
  if (reference.isEmpty())
    reference = FDir->filePath("site/b.js");
  // The reference is passed twice but must be named once, and the good file between the two is
  // still copied.
  const TReferencedFilesCopy copy = CopyReferencedFiles({reference, "img/a.png", reference}, FOld, FNew, nullptr);
  QCOMPARE(copy.Skipped, QStringList{reference});
  QCOMPARE(copy.Copied, QStringList{FDir->filePath("copy/img/a.png")});
  QVERIFY(!QFile::exists(FDir->filePath("secret.txt.copy")));
  QDir copyDir(FDir->filePath("copy"));
  QCOMPARE(copyDir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"img"});
}

void ReferencedFilesTest::existingTargetIsReplacedOnlyWhenAllowed() {
  Write("copy/img/a.png", "old");
  QStringList asked;
  CopyReferencedFiles({"img/a.png"}, FOld, FNew, [&asked](const QString &target) {
    // The question gets the full target path, not the reference as written in the document.
    asked << target;
    return false;
  });
  QCOMPARE(asked, QStringList{FDir->filePath("copy/img/a.png")});
  QCOMPARE(Read("copy/img/a.png"), QByteArray("old"));
  CopyReferencedFiles({"img/a.png"}, FOld, FNew, [](const QString &) { return true; });
  QCOMPARE(Read("copy/img/a.png"), QByteArray("A"));
}

void ReferencedFilesTest::unwritableTargetIsReportedAndTheRestCopied() {
  // A file where the target's folder would go.
  Write("copy/css", "in the way");
  const TReferencedFilesCopy copy = CopyReferencedFiles({"css/s.css", "b.js"}, FOld, FNew, nullptr);
  // The folder css can't be created over a file of that name. Failed lists the target path, and
  // the loop continues with the next reference.
  QCOMPARE(copy.Failed, QStringList{FDir->filePath("copy/css/s.css")});
  QCOMPARE(Read("copy/b.js"), QByteArray("B"));
}

QTEST_GUILESS_MAIN(ReferencedFilesTest)
#include "ReferencedFiles_test.moc"
