// Tests of the project browser's scan: the files it reads, the symbols it lists and which scan delivers.
#include "codeassist/uPHPInspector.h"
#include "workspace/uProjectBrowserThread.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Creates missing parent folders, so tests can name nested paths directly. The file is flushed and
// closed when it goes out of scope, before any scan starts.
void Write(const QString &path, const QByteArray &bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// Flattens each result to its kind number and text, such as "0 Shop (Base) [Countable]". The kinds
// seen here are 0 class, 1 interface, 2 function or method, 3 constant and 4 variable.
QStringList Texts(const TProjectBrowserResults &results) {
  QStringList texts;
  for (const TProjectBrowserResult &result : results)
    texts << QString::number(result.Entry.Kind) + QLatin1Char(' ') + result.Text;
  return texts;
}

}  // namespace

// Writes small PHP trees into a temporary folder, scans them on a background thread through
// TProjectBrowserScans and compares the delivered symbols. Most content tests go through
// ScanOnce(), which starts one scan and runs the event loop until its results arrive. The tests
// about replacing and abandoning scans use ScanHook with semaphores instead, to hold a scan at a
// known point and make the timing repeatable. The hook is static, so cleanup() resets it after
// each test.
class ProjectBrowserThreadTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init();
  void cleanup();
  void symbolsInTableOrder();
  void modernFilesWithoutClosingTagListEveryClassAndFunction();
  void walkSkipsImagesDotEntriesAndLinkedFolders();
  void extraFileInsideWorkingFolderIsParsedTwice();
  void positionCountsUmlautsAsOneCharacter();
  void onlyTheNewestScanDelivers();
  void abandonedScanDeliversNothing();
  void destructionWaitsForRunningScan();
  void emptyProjectDeliversEmptyList();

private:
  QString Path(const QString &name) const { return FDir->filePath(name); }
  // Runs scans over the fixture's working folder and collects what gets delivered.
  TProjectBrowserResults ScanOnce(const QStringList &extraFiles, const QString &filesDir);
  std::unique_ptr<QTemporaryDir> FDir;
};

void ProjectBrowserThreadTest::init() { FDir = std::make_unique<QTemporaryDir>(); }

// The hooks capture locals of the test by reference and would dangle in the next one.
void ProjectBrowserThreadTest::cleanup() { TProjectBrowserThread::ScanHook = nullptr; }

TProjectBrowserResults ProjectBrowserThreadTest::ScanOnce(const QStringList &extraFiles, const QString &filesDir) {
  // Declared before the scans object, so both outlive it and the callback's references stay valid
  // until it is destroyed.
  int deliveries = 0;
  TProjectBrowserResults delivered;
  TProjectBrowserScans scans(nullptr, [&](const TProjectBrowserResults &results) {
    ++deliveries;
    delivered = results;
  });
  scans.Restart(extraFiles, filesDir);
  // The macro contains a plain return for the failure case, which would not compile in a function
  // with a result. The lambda absorbs it; after a timeout the test is marked failed and an empty
  // list is returned.
  [&] { QTRY_COMPARE_WITH_TIMEOUT(deliveries, 1, 10000); }();
  return delivered;
}

void ProjectBrowserThreadTest::symbolsInTableOrder() {
  Write(Path(QStringLiteral("web/a.php")),
        "<?php\r\n"
        "class Shop extends Base implements Countable {\r\n"
        "  const LIMIT = 3;\r\n"
        "  protected $items;\r\n"
        "  public static $count = 0;\r\n"
        "  private function hidden() {}\r\n"
        "  final public static function &make($a) { return $a; }\r\n"
        "  abstract protected function guard();\r\n"
        "  public function count() { return 0; }\r\n"
        "}\r\n"
        "interface Store extends Countable {\r\n"
        "  const KIND = 1;\r\n"
        "  public function load($id);\r\n"
        "}\r\n"
        "function helper($x = \"a\") { return $x; }\r\n"
        "define('VERSION', '1.0');\r\n"
        "$total = 1;\r\n"
        "$total = 2;\r\n"
        "?>\r\n"
        "<?php function unclosed() {}\r\n");
  // Each class or interface is followed by its constants and then its other members; after them
  // come free functions, defined constants and variables. In class methods the modifiers move
  // behind the signature: "final public static function &make($a)" becomes "function &make($a)
  // (Public) [final] [static] [ref]". Interface methods keep their leading "public".
  const QStringList expected{
      "0 Shop (Base) [Countable]",
      "3 Shop->LIMIT",
      // Members come in the model's order: by their source text.
      "2 Shop->function &make($a) (Public) [final] [static] [ref]",
      "2 Shop->function count() (Public)",
      "4 Shop->$count [static]",
      "2 Shop->function hidden() (Private)",
      "2 Shop->function guard() (Protected) [abstract]",
      "4 Shop->$items",
      "1 Store (Countable)",
      "3 Store->KIND",
      "2 Store->public function load($id) (Public)",
      "2 function helper($x = \"a\")",
      // The last block runs to the end of the file, as in almost every PHP file today.
      "2 function unclosed()",
      "3 VERSION",
      // The model's variables of the document, by name, each once.
      "4 $a",
      "4 $count",
      "4 $id",
      "4 $items",
      "4 $total",
      "4 $x",
  };
  const TProjectBrowserResults results = ScanOnce({}, Path(QStringLiteral("web/")));
  QCOMPARE(Texts(results), expected);
  for (const TProjectBrowserResult &result : results)
    QCOMPARE(result.Entry.FileName, Path(QStringLiteral("web/a.php")));
}

// Files as written today: namespaces, attributes, typed members, no closing "?>". The scan lists
// what PHP's own tokenizer finds in them.
void ProjectBrowserThreadTest::modernFilesWithoutClosingTagListEveryClassAndFunction() {
  // HV_TEST_FIXTURES must be a string literal, since it is joined with the path at compile time.
  const QString folder = QStringLiteral(HV_TEST_FIXTURES "/projectbrowser/modern/");
  QStringList listed;
  for (const TProjectBrowserResult &result : ScanOnce({}, folder)) {
    const QString &text = result.Text;
    // Only classes, interfaces and functions are kept, the three kinds the PHP script below
    // prints.
    if (result.Entry.Kind == 0 || result.Entry.Kind == 1) {
      // Cuts at the first space, so "Shop (Base) [Countable]" would leave "Shop".
      listed << (result.Entry.Kind == 0 ? QStringLiteral("class ") : QStringLiteral("interface ")) +
                    text.section(u' ', 0, 0);
    } else if (result.Entry.Kind == 2) {
      // 9 is the length of "function ". The name runs from there to the opening bracket:
      // "Shop->function count() (Public)" gives "count", without class or visibility.
      const qsizetype name = text.indexOf(QLatin1String("function ")) + 9;
      listed << QStringLiteral("function ") + text.mid(name, text.indexOf(u'(', name) - name).trimmed();
    }
  }
  // Sorting removes the influence of scan order. Duplicates stay, so two classes that both have
  // balance() must give two entries.
  listed.sort();
  const QStringList expected{
      "class BaseLedger", "class MemoryLedger", "class Money", "function __construct", "function add",
      "function balance", "function balance", "function cents", "function count", "function format_money",
      "function jsonSerialize", "function of", "function post", "function post", "function store", "function store",
      "function sum", "function total", "interface Ledger",
  };
  // Comes before the interpreter is looked for, so this list is checked even where PHP is absent
  // and the rest is skipped.
  QCOMPARE(listed, expected);

  // PHP's tokenizer over the same files: named classes, interfaces and functions (methods included).
  if (!QFileInfo(QStringLiteral("/usr/bin/php")).isExecutable())
    QSKIP("no PHP interpreter to compare with");
  // Drops whitespace and comments, then accepts a keyword only if a plain name follows directly.
  // Closures and anonymous classes therefore don't count, nor does the "class" in "Foo::class".
  const QString script = QStringLiteral(R"(
$files = new RecursiveIteratorIterator(new RecursiveDirectoryIterator($argv[1], FilesystemIterator::SKIP_DOTS));
foreach ($files as $file) {
  $tokens = array_values(array_filter(token_get_all(file_get_contents($file)),
    fn ($t) => !is_array($t) || !in_array($t[0], [T_WHITESPACE, T_COMMENT, T_DOC_COMMENT])));
  foreach ($tokens as $i => $t) {
    $next = $tokens[$i + 1] ?? null;
    if (!is_array($t) || !is_array($next) || $next[0] !== T_STRING) continue;
    if ($t[0] === T_CLASS) echo "class ", $next[1], "\n";
    elseif ($t[0] === T_INTERFACE) echo "interface ", $next[1], "\n";
    elseif ($t[0] === T_FUNCTION) echo "function ", $next[1], "\n";
  }
})");
  QProcess php;
  // The "--" ends PHP's own options, so the folder arrives in the script as $argv[1].
  php.start(QStringLiteral("/usr/bin/php"), {QStringLiteral("-r"), script, QStringLiteral("--"), folder});
  QVERIFY(php.waitForFinished(60000));
  QCOMPARE(php.exitCode(), 0);
  // The output ends with a line break, which would otherwise add an empty entry.
  QStringList tokenized = QString::fromUtf8(php.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
  tokenized.sort();
  QCOMPARE(listed, tokenized);
}

void ProjectBrowserThreadTest::walkSkipsImagesDotEntriesAndLinkedFolders() {
  // Empty files are enough, because the walk is judged by names alone. Image endings are matched
  // without regard to case, so "Logo.PNG" and "a.Jpg" go, while "a.jpe", "a.svg" and "noext" stay.
  for (const char *name : {"Logo.PNG", "a.Jpg", "b.gif", "c.jpeg", "d.bmp", "a.jpe", "a.svg", "noext", ".hidden",
                           ".git/config", "sub/deep.php", "outside/x.php"})
    Write(Path(QStringLiteral("site/") + QLatin1String(name)), "");
  // If the link were followed, x.php would show up a second time below "linked".
  QVERIFY(QFile::link(Path(QStringLiteral("site/outside")), Path(QStringLiteral("site/linked"))));
  QStringList files;
  std::atomic_bool stop{false};
  CollectProjectBrowserFiles(Path(QStringLiteral("site/")), files, stop);
  for (QString &file : files)
    file = QDir(Path(QStringLiteral("site"))).relativeFilePath(file);
  files.sort();
  QCOMPARE(files, (QStringList{"a.jpe", "a.svg", "noext", "outside/x.php", "sub/deep.php"}));
  // A stop flag that is already set makes the walk return without collecting anything.
  stop = true;
  files.clear();
  CollectProjectBrowserFiles(Path(QStringLiteral("site/")), files, stop);
  QVERIFY(files.isEmpty());
}

void ProjectBrowserThreadTest::extraFileInsideWorkingFolderIsParsedTwice() {
  Write(Path(QStringLiteral("web/f.php")), "<?php function one() {} ?>");
  Write(Path(QStringLiteral("extra.php")), "<?php function two() {} ?>");
  // f.php is named as an extra file and also found by the walk, so its function is listed twice.
  // Extra files come first, in the order given, and the missing gone.php is passed over.
  const TProjectBrowserResults results = ScanOnce(
      {Path(QStringLiteral("extra.php")), Path(QStringLiteral("web/f.php")), Path(QStringLiteral("gone.php"))},
      Path(QStringLiteral("web/")));
  QCOMPARE(Texts(results), (QStringList{"2 function two()", "2 function one()", "2 function one()"}));
}

void ProjectBrowserThreadTest::positionCountsUmlautsAsOneCharacter() {
  // Written with LF, but positions count in the CR LF document. The lines before the class take 7,
  // 17 and 13 characters with their breaks, so "class Masse" starts at 37. Counting UTF-8 bytes
  // would give 43 because of the six two-byte letters, and counting LF alone would give 34.
  const QByteArray text = QStringLiteral("<?php\n// Größe ändern\n$s = \"äöü\";\nclass Masse {}\n?>\n").toUtf8();
  Write(Path(QStringLiteral("web/u.php")), text);
  const TProjectBrowserResults results = ScanOnce({}, Path(QStringLiteral("web/")));
  QVERIFY(!results.isEmpty());
  // Classes are listed before variables, so Masse precedes $s.
  QCOMPARE(results[0].Text, QStringLiteral("Masse"));
  // The caret index of the loaded document, whose lines are joined with CR LF.
  const QString document = QString::fromUtf8(text).replace(QLatin1String("\n"), QLatin1String("\r\n"));
  QCOMPARE(results[0].Entry.Position, int(document.indexOf(QLatin1String("class Masse"))));
  // The text that positions refer to has to match the loaded document exactly, line breaks
  // included.
  QCOMPARE(ProjectBrowserFileText(Path(QStringLiteral("web/u.php"))), document);
}

void ProjectBrowserThreadTest::onlyTheNewestScanDelivers() {
  Write(Path(QStringLiteral("one/a.php")), "<?php function first() {} ?>");
  Write(Path(QStringLiteral("two/b.php")), "<?php function second() {} ?>");
  // "entered" tells the test that a scan has reached the hook, and "release" lets that scan go on.
  // They are declared before the scans object so that they outlive its threads.
  QSemaphore entered, release;
  // Atomic because the hook runs on the scan threads, and two of them can be active at once.
  std::atomic_int scansStarted{0};
  TProjectBrowserThread::ScanHook = [&] {
    // Only the first scan is held, until the second has replaced it.
    if (scansStarted.fetch_add(1) == 0) {
      entered.release();
      release.acquire();
    }
  };
  QList<TProjectBrowserResults> deliveries;
  TProjectBrowserScans scans(nullptr, [&](const TProjectBrowserResults &results) { deliveries << results; });
  scans.Restart({}, Path(QStringLiteral("one/")));
  // Makes sure the first scan is really running and held before it gets replaced.
  QVERIFY(entered.tryAcquire(1, 10000));
  TProjectBrowserThread *first = scans.Current();
  scans.Restart({}, Path(QStringLiteral("two/")));
  QVERIFY(scans.Current() != first);
  // The second scan delivers while the first is still blocked, so a restart doesn't wait for the
  // scan it replaces.
  QTRY_COMPARE_WITH_TIMEOUT(deliveries.size(), 1, 10000);
  // Must precede WaitForAll(), which would otherwise wait for a scan that is itself waiting for
  // this semaphore.
  release.release();
  scans.WaitForAll();
  // Runs the event loop a little longer, so a late delivery from the first scan would be noticed
  // by the count below.
  QTest::qWait(100);
  QCOMPARE(deliveries.size(), 1);
  QCOMPARE(Texts(deliveries[0]), QStringList{"2 function second()"});
  // The end handler forgot the scan that delivered.
  QTRY_VERIFY(!scans.Current());
}

void ProjectBrowserThreadTest::abandonedScanDeliversNothing() {
  Write(Path(QStringLiteral("web/a.php")), "<?php function f() {} ?>");
  QSemaphore entered, release;
  TProjectBrowserThread::ScanHook = [&] {
    entered.release();
    release.acquire();
  };
  int deliveries = 0;
  TProjectBrowserScans scans(nullptr, [&](const TProjectBrowserResults &) { ++deliveries; });
  scans.Restart({}, Path(QStringLiteral("web/")));
  QVERIFY(entered.tryAcquire(1, 10000));
  // Called while the scan is held in the hook, so it hits a scan in progress rather than one that
  // has finished or not begun.
  scans.Abandon();
  release.release();
  scans.WaitForAll();
  // Nothing signals that a delivery did not happen, so the event loop gets some time in which a
  // stray one could arrive.
  QTest::qWait(100);
  QCOMPARE(deliveries, 0);
}

void ProjectBrowserThreadTest::destructionWaitsForRunningScan() {
  // Enough files that the scan is likely to be still at work when the block below ends.
  for (int i = 0; i < 200; ++i)
    Write(Path(QStringLiteral("web/f%1.php").arg(i)), "<?php class C { function m() {} } ?>");
  QPointer<TProjectBrowserThread> running;
  {
    TProjectBrowserScans scans(nullptr, [](const TProjectBrowserResults &) {});
    scans.Restart({}, Path(QStringLiteral("web/")));
    running = scans.Current();
  }
  // The QPointer turns null when the thread object is destroyed, so by the end of the block the
  // scan has been waited for and removed.
  QVERIFY(!running);
}

void ProjectBrowserThreadTest::emptyProjectDeliversEmptyList() {
  QVERIFY(QDir().mkpath(Path(QStringLiteral("empty"))));
  // An empty list alone could also mean a timeout; ScanOnce() rules that out by requiring one
  // delivery.
  QVERIFY(ScanOnce({}, Path(QStringLiteral("empty/"))).isEmpty());
}

QTEST_MAIN(ProjectBrowserThreadTest)
#include "ProjectBrowserThread_test.moc"
