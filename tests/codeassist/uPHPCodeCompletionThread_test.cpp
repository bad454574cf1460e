// The include-file scan on temporary folders: what it reads, in which order, and the entries it builds.
#include "codeassist/uPHPCodeCompletionThread.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Creates missing folders on the way, so tests can name any path below FDir. The file is not
// opened in text mode, so an LF stays an LF on disk.
void Write(const QString &path, const QByteArray &bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// Runs a scan of `text` as the document `fileName` on this thread; the last delivery and their count.
struct TScanRun {
  // Each delivery replaces the one before, so after a scan this holds the complete lists.
  TIncludeCompletionLists Last;
  int Deliveries = 0;
  QStringList Visited;
};

TScanRun Scan(const QString &fileName, const QString &text, bool untitled = false) {
  TScanRun run;
  TPHPCodeCompletionThread thread(fileName, untitled, text, QStringLiteral("Konstante"),
                                  [&run](const TIncludeCompletionLists &lists) {
                                    run.Last = lists;
                                    ++run.Deliveries;
                                  });
  // Called directly, so the scan and its deliveries are over when it returns. That is why the
  // callback may hold a reference to the local result.
  thread.Execute();
  run.Visited = thread.Visited();
  return run;
}

QStringList FunctionNames(const TIncludeCompletionLists &lists) {
  QStringList names;
  // Keeps the order of the lists and any duplicates, so the tests can check both.
  for (const TIncludeFunctionName &f : lists.FunctionNames)
    names << f.Name;
  return names;
}

} // namespace

class PHPCodeCompletionThreadTest : public QObject {
  Q_OBJECT

  QTemporaryDir FDir;

private Q_SLOTS:
  void resolvesAgainstTheDocumentFolder_data() {
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("expected");
    QTest::newRow("single quotes") << " 'lib/db.php'" << "/w/site" << "/w/site/lib/db.php";
    QTest::newRow("double quotes") << "\"../x.php\"" << "/w/site" << "/w/x.php";
    // The single-quoted part is taken even though a double-quoted one comes first.
    QTest::newRow("single before double") << "\"a\" . 'b.php'" << "/w" << "/w/b.php";
    QTest::newRow("trimmed") << "' c.php '" << "/w" << "/w/c.php";
    // Without quotes the expression is not evaluated. The joined name normally matches no file,
    // and the scan then passes over it.
    QTest::newRow("unquoted joined as written") << "$file" << "/w" << "/w/$file";
    QTest::newRow("absolute") << "'/etc/x.php'" << "/w" << "/etc/x.php";
    // An empty folder stands for an untitled document. Only an absolute name resolves there, and
    // it is still tidied: /w/./x.php becomes /w/x.php.
    QTest::newRow("untitled: relative resolves nowhere") << "'x.php'" << "" << "";
    QTest::newRow("untitled: absolute") << "'/w/./x.php'" << "" << "/w/x.php";
    // Must not resolve to the folder /w itself.
    QTest::newRow("empty name") << "''" << "/w" << "";
  }
  void resolvesAgainstTheDocumentFolder() {
    QFETCH(QString, expression);
    QFETCH(QString, folder);
    QFETCH(QString, expected);
    QCOMPARE(ResolveIncludeName(expression, folder), expected);
  }

  void offersFunctionsOfNestedIncludes() {
    const QString dir = FDir.filePath("nested");
    Write(dir + "/lib.php", "<?php\ninclude 'base.php';\nfunction libFn($a, $b = 1) {}\n");
    Write(dir + "/base.php", "<?php\nfunction baseFn($x) {}\n");
    const TScanRun run = Scan(dir + "/page.php", "<?php\ninclude 'lib.php';\n");
    QCOMPARE(FunctionNames(run.Last), (QStringList{"baseFn", "libFn"}));
    // The lookup ignores case, as PHP does for function names. The index also fits FunctionItems,
    // which runs parallel to the names.
    const int lib = run.Last.IndexOfFunction(QStringLiteral("LIBFN"));
    QCOMPARE(lib, 1);
    // Parameters lose their dollar sign, and the optional $b = 1 appears as [b] without its
    // default.
    QCOMPARE(run.Last.FunctionItems[lib],
             "\\style{+B}\\color{clMaroon}libFn\\style{-B}\\color{clWindowText} a, [b] \\color{clGray}\\style{+B}(" +
                 dir + "/lib.php)\\style{-B}\\color{clWindowText}");
    QCOMPARE(run.Last.FunctionNames[0].FileName, dir + "/base.php");
    QCOMPARE(run.Last.FunctionNames[lib].FileName, dir + "/lib.php");
    // One hand-over after each nested step (base.php's, lib.php's) and one at the end.
    QCOMPARE(run.Deliveries, 3);
  }

  void mutualIncludesAreReadOnce() {
    const QString dir = FDir.filePath("mutual");
    Write(dir + "/a.php", "<?php\ninclude 'b.php';\nfunction fa() {}\n");
    // b.php includes both files that lead to it. The scan ends because each file is noted in
    // Visited when it is read, the document itself included, so page.php is not read again as an
    // include.
    Write(dir + "/b.php", "<?php\ninclude 'a.php';\ninclude 'page.php';\nfunction fb() {}\n");
    const TScanRun run = Scan(dir + "/page.php", "<?php\ninclude 'a.php';\ninclude 'b.php';\n");
    QCOMPARE(FunctionNames(run.Last), (QStringList{"fa", "fb"}));
    QCOMPARE(run.Visited, (QStringList{dir + "/page.php", dir + "/a.php", dir + "/b.php"}));
  }

  void skipsMissingFilesAndUnquotedExpressions() {
    const QString dir = FDir.filePath("skip");
    Write(dir + "/real.php", "<?php function real() {}\n");
    // $f resolves to a file called $f, which does not exist, and gone.php is missing too. Neither
    // may end the scan before real.php, which must then be found once.
    const TScanRun run =
        Scan(dir + "/page.php", "<?php\n$f = 'real.php';\ninclude $f;\ninclude 'gone.php';\nrequire_once 'real.php';\n");
    QCOMPARE(FunctionNames(run.Last), QStringList{"real"});
    // The process's folder means nothing: an untitled document's relative include reads nothing.
    QVERIFY(QDir::setCurrent(dir));
    // The current folder now holds real.php, so resolving against it would wrongly find the
    // function.
    QCOMPARE(Scan(QStringLiteral("Unbenannt1"), "<?php include 'real.php';", true).Last.FunctionNames.size(), 0);
    QCOMPARE(FunctionNames(Scan(QStringLiteral("Unbenannt1"), "<?php include '" + dir + "/real.php';", true).Last),
             QStringList{"real"});
  }

  void sortsNamesWithTheirItems() {
    const QString dir = FDir.filePath("sorted");
    // The file has zeta before alpha, so sorting must swap them, and each display item has to move
    // with its name.
    Write(dir + "/inner.php", "<?php\nfunction zeta($z) {}\nfunction alpha($a) {}\n");
    Write(dir + "/outer.php", "<?php\ninclude 'inner.php';\n");
    const TScanRun run = Scan(dir + "/page.php", "<?php include 'outer.php';");
    QCOMPARE(FunctionNames(run.Last), (QStringList{"alpha", "zeta"}));
    QVERIFY(run.Last.FunctionItems[0].contains("alpha\\style{-B}\\color{clWindowText} a "));
    QVERIFY(run.Last.FunctionItems[1].contains("zeta\\style{-B}\\color{clWindowText} z "));
  }

  void classEntriesKeepTheirFileAndPositions() {
    // The parentheses in the folder name matter because the display text puts the path in
    // parentheses as well; the file name must still come out whole.
    const QString dir = FDir.filePath("x (old)");
    // LF breaks on disk: positions count the CR LF the editor joins lines with.
    const QByteArray db = "<?php\nclass Database {\n  public $link;\n  const MAX = 3;\n"
                          "  protected function query($sql, $args = []) {}\n}\n";
    Write(dir + "/db.php", db);
    Write(dir + "/inner.php", "<?php class Inner { private function hidden() {} }\n");
    Write(dir + "/outer.php", "<?php include 'inner.php';\n");
    const TScanRun run = Scan(dir + "/page.php", "<?php\ninclude 'db.php';\ninclude 'outer.php';\n");
    // The class itself is stored under the key $class$, beside its members, and its Display is the
    // plain path.
    const TPhpClassEntry *cls = run.Last.FindClassEntry(QStringLiteral("Database"), QStringLiteral("$class$"));
    QVERIFY(cls);
    QCOMPARE(cls->Display, dir + "/db.php");
    QCOMPARE(cls->Kind, 3);
    // With CR LF the method starts at offset 62, with the LF on disk at 58: one more for each of
    // the four breaks before it.
    const QString crlf = QString::fromUtf8(db).replace("\n", "\r\n");
    const TPhpClassEntry *query = run.Last.FindClassEntry(QStringLiteral("Database"), QStringLiteral("QUERY"));
    QVERIFY(query);
    QCOMPARE(query->Position, int(crlf.indexOf("protected function query")));
    QCOMPARE(query->FileName, dir + "/db.php");
    // The inserted text has empty parentheses; the parameters appear only in the display.
    QCOMPARE(query->InsertText, QStringLiteral("query()"));
    QCOMPARE(query->Display, "\\style{+B}\\color{clRed}query\\style{-B}\\color{clWindowText} sql, args\\column{}Protected"
                             " \\color{clGray}\\style{+B}(" + dir + "/db.php)\\style{-B}\\color{clWindowText}");
    const TPhpClassEntry *max = run.Last.FindClassEntry(QStringLiteral("Database"), QStringLiteral("MAX"));
    QVERIFY(max);
    // The label for constants is the word that Scan hands to the constructor.
    QVERIFY(max->Display.contains("\\column{}Konstante \\color{clGray}"));
    QVERIFY(run.Last.FindClassEntry(QStringLiteral("Database"), QStringLiteral("link")));
    // A class of a nested include serves the lists only: no key, no file part, no class entry.
    QList<TPhpClassEntry> inner;
    // The entry has an empty key, so it cannot be looked up by name and the whole list is
    // searched.
    for (const TIncludeClassEntry &item : run.Last.ClassEntries)
      if (item.ClassName == QLatin1String("Inner"))
        inner << item.Entry;
    QCOMPARE(inner.size(), 1);
    QCOMPARE(inner[0].Key, QString());
    QCOMPARE(inner[0].Display,
             QStringLiteral("\\style{+B}\\color{clRed}hidden\\style{-B}\\color{clWindowText} \\column{}Private"));
  }

  void stoppedScanDeliversNothing() {
    const QString dir = FDir.filePath("stop");
    Write(dir + "/a.php", "<?php function a() {}\n");
    int deliveries = 0;
    TPHPCodeCompletionThread thread(dir + "/page.php", false, "<?php include 'a.php';", QString(),
                                    [&deliveries](const TIncludeCompletionLists &) { ++deliveries; });
    // Stopped before it starts, so the outcome does not depend on timing. Even the delivery at the
    // end of a scan must not happen.
    thread.Stop();
    thread.Execute();
    QCOMPARE(deliveries, 0);
  }
};

QTEST_GUILESS_MAIN(PHPCodeCompletionThreadTest)
#include "uPHPCodeCompletionThread_test.moc"
