// Tests of the PHP interpreter run against the real interpreter.
#include "services/ProcessRunner.h"
#include "codeassist/uPHPInspector.h"
#include "services/uPaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Also the target of the links that the PATH tests create, so those programs can really be run.
const char *const Php = "/usr/bin/php";

// Matches the temporary copies by the start of their name. An empty list after a run shows that
// the copy was removed.
QStringList LeftoverTempFiles(const QString &folder) {
  return QDir(folder).entryList({"halvetra_morvanti_*"}, QDir::Files);
}

// The write is tried only if the file opened, and a short write counts as failure. The file is
// closed on return, so another process can read it at once.
bool WriteFile(const QString &name, const QByteArray &bytes) {
  QFile f(name);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// PATH set for one test, the old value back afterwards.
struct TSearchPath {
  // The old value is saved before the body overwrites it. As the destructor restores it, a check
  // that fails and leaves the test early cannot pass a changed PATH on to the next test.
  explicit TSearchPath(const QString &value) : Saved(qgetenv("PATH")) { qputenv("PATH", value.toLocal8Bit()); }
  ~TSearchPath() { qputenv("PATH", Saved); }
  QByteArray Saved;
};

}  // namespace

// The folders are made once and shared by the tests, so files such as inc.php stay until FDir is
// destroyed. This is why a test that looks for leftovers searches only for the names of temporary
// copies.
class PHPCheckSyntaxTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase();
  void init();
  void cleanFilePasses_data();
  void cleanFilePasses();
  void parseErrorReportsItsLine_data();
  void parseErrorReportsItsLine();
  void pageRunsBesideTheDocument();
  void untitledRunsInUserDataFolder_data();
  void untitledRunsInUserDataFolder();
  void optionsReachTheInterpreter();
  void configFileOnlyWhenItExists_data();
  void configFileOnlyWhenItExists();
  void copyIsWrittenInDocumentEncoding_data();
  void copyIsWrittenInDocumentEncoding();
  void failedRunOutput_data();
  void failedRunOutput();
  void missingInterpreterIsReported_data();
  void missingInterpreterIsReported();
  void interpreterThatCannotStart();
  void noTemporaryFile();
  void busyRunnerDoesNotRun();
  void interpreterIsLookedUpOnPath_data();
  void interpreterIsLookedUpOnPath();
  void emptySettingRunsThePhpOnPath();

private:
  QTemporaryDir FDir;
  QString FDocFolder;
  QString FDataFolder;
};

// A failure here keeps Qt Test from running the tests at all. The data folder's name contains
// blanks, so the runs there also cover a path that needs careful passing to the interpreter.
void PHPCheckSyntaxTest::initTestCase() {
  QVERIFY(QFileInfo(Php).isExecutable());
  FDocFolder = FDir.filePath("site");
  FDataFolder = FDir.filePath("data/Halvetra - Morvanti");
  QVERIFY(QDir().mkpath(FDocFolder));
  QVERIFY(QDir().mkpath(FDataFolder));
}

// Runs before every test and every data row, which undoes the folder change made by
// noTemporaryFile.
void PHPCheckSyntaxTest::init() { SetUserDataDir(FDataFolder); }

// Mode 0 only checks the syntax, mode 1 runs the page and yields what it prints.
void PHPCheckSyntaxTest::cleanFilePasses_data() {
  QTest::addColumn<int>("mode");
  QTest::addColumn<QString>("output");
  QTest::newRow("syntax check") << 0 << "No syntax errors detected in ";
  QTest::newRow("page run") << 1 << "<p>Hello</p>";
}

void PHPCheckSyntaxTest::cleanFilePasses() {
  QFETCH(int, mode);
  QFETCH(QString, output);
  TPHPSource source("<p><?php echo 'Hello'; ?></p>\n");
  source.PhpExecutable = Php;
  // A line from an earlier run must be gone after the check, even when the new run reports
  // nothing.
  source.ErrorLines << "stale";
  QVERIFY(source.CheckSyntax(mode, FDocFolder + "/index.php"));
  QCOMPARE(source.LastRunStatus(), TPHPSource::rsRan);
  QVERIFY(source.ErrorLines.isEmpty());
  // The line break that ends the output must not count as a second, empty line.
  QCOMPARE(source.RunOutput.size(), 1);
  // Only the start is compared because the syntax message goes on with the name of the temporary
  // copy.
  QVERIFY2(source.RunOutput.first().startsWith(output), qPrintable(source.RunOutput.join('\n')));
  QVERIFY(LeftoverTempFiles(FDocFolder).isEmpty());
}

void PHPCheckSyntaxTest::parseErrorReportsItsLine_data() {
  QTest::addColumn<int>("mode");
  QTest::newRow("syntax check") << 0;
  QTest::newRow("page run") << 1;
}

void PHPCheckSyntaxTest::parseErrorReportsItsLine() {
  QFETCH(int, mode);
  const QString text = "<html>\r\n<body>\r\n<?php\r\n$a = 1;\r\n$b = 2;\r\necho $a\r\n$c = 3;\r\n?>\r\n</body>\r\n";
  TPHPSource source(text);
  source.PhpExecutable = Php;
  QVERIFY(!source.CheckSyntax(mode, FDocFolder + "/page.php"));
  QCOMPARE(source.LastRunStatus(), TPHPSource::rsRan);
  // After a failed run the text belongs in ErrorLines, and RunOutput stays empty.
  QVERIFY(source.RunOutput.isEmpty());
  // Other lines may accompany the message, but the parse error itself must appear once.
  const QStringList errors = source.ErrorLines.filter("Parse error");
  QCOMPARE(errors.size(), 1);
  QVERIFY2(errors.first().contains("on line 7"), qPrintable(errors.first()));
  QVERIFY(LeftoverTempFiles(FDocFolder).isEmpty());
}

// The copy sits beside the document, so relative includes resolve, and is removed afterwards.
void PHPCheckSyntaxTest::pageRunsBesideTheDocument() {
  QVERIFY(WriteFile(FDocFolder + "/inc.php", "<?php function greet() { return 'from include'; }\n"));
  // The page prints three parts: the included function's result, the name of the running file and
  // the working folder. The relative include works only if the copy runs in the document's folder.
  TPHPSource source("<?php include 'inc.php'; echo greet(), '|', basename(__FILE__), '|', getcwd(); ?>");
  source.PhpExecutable = Php;
  QVERIFY(source.CheckSyntax(1, FDocFolder + "/index.php"));
  QCOMPARE(source.RunOutput.size(), 1);
  const QStringList parts = source.RunOutput.first().split('|');
  QCOMPARE(parts.size(), 3);
  QCOMPARE(parts[0], QString("from include"));
  // The copy ends in .htm although the document is a .php file.
  QVERIFY2(QRegularExpression("^halvetra_morvanti_\\d+\\.htm$").match(parts[1]).hasMatch(), qPrintable(parts[1]));
  // Compared as canonical paths, since the temporary folder may be reached through a symbolic link
  // while getcwd gives the resolved path.
  QCOMPARE(QFileInfo(parts[2]).canonicalFilePath(), QFileInfo(FDocFolder).canonicalFilePath());
  QVERIFY(LeftoverTempFiles(FDocFolder).isEmpty());
}

// None of the three names has a folder that exists, so each copy has to go to the user data
// folder.
void PHPCheckSyntaxTest::untitledRunsInUserDataFolder_data() {
  QTest::addColumn<QString>("fileName");
  QTest::newRow("empty name") << "";
  QTest::newRow("untitled name") << "Unbenannt [1]";
  QTest::newRow("folder gone") << "/nonexistent/folder/page.php";
}

void PHPCheckSyntaxTest::untitledRunsInUserDataFolder() {
  QFETCH(QString, fileName);
  // __DIR__ is the folder of the file being run, so the page itself tells where its copy was put.
  TPHPSource source("<?php echo __DIR__; ?>");
  source.PhpExecutable = Php;
  QVERIFY(source.CheckSyntax(1, fileName));
  QCOMPARE(source.RunOutput.size(), 1);
  QCOMPARE(QFileInfo(source.RunOutput.first()).canonicalFilePath(), QFileInfo(FDataFolder).canonicalFilePath());
  QVERIFY(LeftoverTempFiles(FDataFolder).isEmpty());
}

// Options after the file name would reach the script instead; a quoted error_reporting value
// would switch error reporting off. E_ALL | E_STRICT is 32767, Debian's default is lower.
void PHPCheckSyntaxTest::optionsReachTheInterpreter() {
  TPHPSource source("<?php echo error_reporting(), '|', ini_get('display_errors'), '|', count($argv); ?>");
  source.PhpExecutable = Php;
  QVERIFY(source.CheckSyntax(1, FDocFolder + "/opt.php"));
  // The last 1 is the script name alone in $argv: no option slipped through to the script. The
  // middle 1 is display_errors switched on.
  QCOMPARE(source.RunOutput, QStringList{"32767|1|1"});
}

void PHPCheckSyntaxTest::configFileOnlyWhenItExists_data() {
  QTest::addColumn<QString>("ini");
  QTest::addColumn<QString>("expected");
  // The blanks must be trimmed before the file is looked for. precision=3 in that file turns 1/3
  // into 0.333, while the usual 14 digits show that it was not used.
  QTest::newRow("existing, with blanks around") << " " + FDir.filePath("php.ini") + " " << "0.333";
  QTest::newRow("missing") << FDir.filePath("missing.ini") << "0.33333333333333";
  QTest::newRow("empty") << "" << "0.33333333333333";
}

void PHPCheckSyntaxTest::configFileOnlyWhenItExists() {
  QFETCH(QString, ini);
  QFETCH(QString, expected);
  // Written for every row, so only the setting differs between them. A missing file must leave the
  // run on its defaults and not make it fail.
  QVERIFY(WriteFile(FDir.filePath("php.ini"), "precision=3\n"));
  TPHPSource source("<?php echo 1/3; ?>");
  source.PhpExecutable = Php;
  source.PhpIni = ini;
  QVERIFY(source.CheckSyntax(1, FDocFolder + "/ini.php"));
  QCOMPARE(source.RunOutput, QStringList{expected});
}

void PHPCheckSyntaxTest::copyIsWrittenInDocumentEncoding_data() {
  QTest::addColumn<int>("fileType");
  QTest::addColumn<QString>("expected");
  // The umlaut is the single byte e4 in ANSI and the pair c3 a4 in UTF-8. The text below has bare
  // LF breaks, so 0d0a also shows that the copy is written with CR LF.
  QTest::newRow("ANSI") << 0 << "e4|0d0a";
  QTest::newRow("UTF-8") << 1 << "c3a4|0d0a";
  QTest::newRow("UTF-8 with BOM") << 2 << "c3a4|0d0a";
}

// The script reads its own copy back: the umlaut's bytes and the line break after the first line.
void PHPCheckSyntaxTest::copyIsWrittenInDocumentEncoding() {
  QFETCH(int, fileType);
  QFETCH(QString, expected);
  TPHPSource source(QString::fromUtf8("<?php $s = 'ä';\n"
                                      "$raw = file_get_contents(__FILE__);\n"
                                      "echo bin2hex($s), '|', bin2hex(substr($raw, strpos($raw, ';') + 1, 2)); ?>"));
  source.PhpExecutable = Php;
  QVERIFY(source.CheckSyntax(1, FDocFolder + "/enc.php", fileType));
  // A byte order mark stands before the opening tag, so PHP prints it ahead of the result.
  // Comparing only the last 9 characters leaves it out.
  QCOMPARE(source.RunOutput.join('\n').right(expected.size()), expected);
}

// What the interpreter printed before a non-zero exit code decides, with "<br>" lines ignored.
void PHPCheckSyntaxTest::failedRunOutput_data() {
  QTest::addColumn<QString>("printed");
  QTest::addColumn<bool>("result");
  QTest::addColumn<QStringList>("errorLines");
  // The doubled backslash puts \n into the PHP string, so PHP and not C++ makes the line break.
  QTest::newRow("nothing") << "" << true << QStringList();
  QTest::newRow("only line-break tags") << "<br />\\n <br>\\n" << true << QStringList();
  // The phrase is recognised in any case. The line is kept in ErrorLines although the check
  // passes.
  QTest::newRow("one no-errors line") << "<br>\\nno SYNTAX errors detected in x.php\\n" << true
                                      << QStringList{"no SYNTAX errors detected in x.php"};
  QTest::newRow("one error line") << "<br />\\nParse error: bad in x on line 3\\n<br />\\n" << false
                                  << QStringList{"Parse error: bad in x on line 3"};
  // The no-errors phrase counts only when it is the single line left; with a second line the
  // result is false.
  QTest::newRow("several lines") << "No syntax errors detected in x\\nmore\\n" << false
                                 << QStringList{"No syntax errors detected in x", "more"};
}

void PHPCheckSyntaxTest::failedRunOutput() {
  QFETCH(QString, printed);
  QFETCH(bool, result);
  QFETCH(QStringList, errorLines);
  // The exit code 3 makes the run a failed one whatever was printed.
  TPHPSource source("<?php echo \"" + printed + "\"; exit(3); ?>");
  source.PhpExecutable = Php;
  QCOMPARE(source.CheckSyntax(1, FDocFolder + "/exit.php"), result);
  QCOMPARE(source.LastRunStatus(), TPHPSource::rsRan);
  QCOMPARE(source.ErrorLines, errorLines);
  QVERIFY(source.RunOutput.isEmpty());
}

void PHPCheckSyntaxTest::missingInterpreterIsReported_data() {
  QTest::addColumn<QString>("executable");
  QTest::newRow("not set") << "";
  QTest::newRow("missing file") << "/nonexistent/php";
  // A folder can carry execute permission too, so the lookup must also ask for a file.
  QTest::newRow("a folder") << "/usr/bin";
}

void PHPCheckSyntaxTest::missingInterpreterIsReported() {
  QFETCH(QString, executable);
  // An empty setting looks on PATH, which holds no interpreter here.
  const TSearchPath path(FDir.filePath("data"));
  TPHPSource source("<?php echo 'x' ?>");
  source.PhpExecutable = executable;
  // True here means only that no error was found. The caller learns from LastRunStatus that
  // nothing was run.
  QVERIFY(source.CheckSyntax(0, FDocFolder + "/x.php"));
  QCOMPARE(source.LastRunStatus(), TPHPSource::rsNoInterpreter);
  QVERIFY(source.RunOutput.isEmpty());
  QVERIFY(source.ErrorLines.isEmpty());
  QVERIFY(LeftoverTempFiles(FDocFolder).isEmpty());
}

// A file without execute permission cannot be started, not even by root.
void PHPCheckSyntaxTest::interpreterThatCannotStart() {
  const QString fake = FDir.filePath("not-a-program");
  QVERIFY(WriteFile(fake, "plain text\n"));
  // The file exists, so it passes the lookup and fails only at the start. That is why the status
  // is rsStartFailed and not rsNoInterpreter.
  QFile(fake).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  TPHPSource source("<?php echo 'x' ?>");
  source.PhpExecutable = fake;
  QVERIFY(source.CheckSyntax(1, FDocFolder + "/x.php"));
  QCOMPARE(source.LastRunStatus(), TPHPSource::rsStartFailed);
  QVERIFY(!source.LastRunError().isEmpty());
  QVERIFY(source.ErrorLines.isEmpty());
  QVERIFY(LeftoverTempFiles(FDocFolder).isEmpty());
}

// The user data folder lies below a file, so no temporary copy can be made there.
void PHPCheckSyntaxTest::noTemporaryFile() {
  const QString file = FDir.filePath("a-file");
  QVERIFY(WriteFile(file, "x"));
  SetUserDataDir(file + "/data");
  TPHPSource source("<?php echo 'x' ?>");
  source.PhpExecutable = Php;
  // The empty document name sends the copy to the user data folder, which cannot be created below
  // a regular file.
  QVERIFY(source.CheckSyntax(1, QString()));
  QCOMPARE(source.LastRunStatus(), TPHPSource::rsNoTempFile);
}

void PHPCheckSyntaxTest::busyRunnerDoesNotRun() {
  // The text is broken on purpose: a true result without error lines proves that the interpreter
  // never saw it.
  TPHPSource source("<?php syntax error here ?>");
  source.PhpExecutable = Php;
  ProcessRunState().FProcessRunning = true;
  // The result is kept and the flag reset before any check, because a failing QVERIFY leaves the
  // function and would let the later tests find the runner busy.
  const bool result = source.CheckSyntax(0, FDocFolder + "/busy.php");
  ProcessRunState().FProcessRunning = false;
  QVERIFY(result);
  QCOMPARE(source.LastRunStatus(), TPHPSource::rsBusy);
  QVERIFY(source.ErrorLines.isEmpty());
  QVERIFY(LeftoverTempFiles(FDocFolder).isEmpty());
}


void PHPCheckSyntaxTest::interpreterIsLookedUpOnPath_data() {
  QTest::addColumn<QString>("configured");  // relative to the test folder
  QTest::addColumn<QStringList>("first");   // programs in the first PATH folder
  QTest::addColumn<QStringList>("second");  // in the second
  QTest::addColumn<QString>("found");       // relative to the test folder, empty for none
  QTest::addColumn<QStringList>("named");   // what the message of a failed search names
  QTest::newRow("php in a later folder") << "" << QStringList{} << QStringList{"php"} << "second/php" << QStringList{};
  // The plain name wins even though the versioned program is in an earlier folder.
  QTest::newRow("php before a versioned one")
      << "" << QStringList{"php8.2"} << QStringList{"php"} << "second/php" << QStringList{};
  // The part after the dot compares as a number: 10 is above 9, while as text "8.10" would sort
  // before "8.9".
  QTest::newRow("highest version") << "" << QStringList{"php8.9", "php8.10", "php8.2-cgi"} << QStringList{}
                                   << "first/php8.10" << QStringList{};
  QTest::newRow("bare php8") << "" << QStringList{} << QStringList{"php8"} << "second/php8" << QStringList{};
  // None of these names is acceptable, and the message must then name the setting and what was
  // searched for.
  QTest::newRow("none there") << "" << QStringList{"php7.4", "phpize", "php-cgi"} << QStringList{} << ""
                              << QStringList{"PHPExecutable", "leer", "PATH", "php, php8*"};
  QTest::newRow("setting wins") << "own/php" << QStringList{"php"} << QStringList{} << "own/php" << QStringList{};
  // A configured path that does not exist ends the search, although PATH holds a php. The message
  // names that path.
  QTest::newRow("missing setting is not replaced")
      << "own/missing" << QStringList{"php"} << QStringList{} << "" << QStringList{"PHPExecutable", "own/missing"};
}

void PHPCheckSyntaxTest::interpreterIsLookedUpOnPath() {
  QFETCH(QString, configured);
  QFETCH(QStringList, first);
  QFETCH(QStringList, second);
  QFETCH(QString, found);
  QFETCH(QStringList, named);
  // A fresh folder for each row, so links made for one row cannot be found in the next.
  QTemporaryDir dir;
  const QString base = dir.path() + u'/';
  for (const char *folder : {"first", "second", "own"})
    QVERIFY(QDir().mkpath(base + folder));
  for (const QString &name : first)
    QVERIFY(QFile::link(Php, base + "first/" + name));
  for (const QString &name : second)
    QVERIFY(QFile::link(Php, base + "second/" + name));
  QVERIFY(QFile::link(Php, base + "own/php"));
  // The relative entry and the empty one between the two colons must not stop the search from
  // reaching the second folder.
  const TSearchPath path("relative:" + base + "first::" + base + "second");

  // An empty setting has to stay empty; with the prefix it would become the test folder and no
  // PATH search would follow.
  const TPhpInterpreter interpreter = FindPhpInterpreter(configured.isEmpty() ? QString() : base + configured);
  // The expected path is that of the link, not of the program it points to.
  QCOMPARE(interpreter.Path, found.isEmpty() ? QString() : base + found);
  for (const QString &word : named)
    QVERIFY2(interpreter.Tried.contains(word), qPrintable(interpreter.Tried));
}

// The fault users met: /usr/bin/php installed, nothing configured, and the check found no PHP.
void PHPCheckSyntaxTest::emptySettingRunsThePhpOnPath() {
  // A fixed PATH makes the result independent of the environment the tests are started from.
  const TSearchPath path("/usr/local/bin:/usr/bin:/bin");
  TPHPSource source("<p><?php echo 'Hello'; ?></p>\n");
  QVERIFY(source.CheckSyntax(1, FDocFolder + "/index.php"));
  QCOMPARE(source.LastRunStatus(), TPHPSource::rsRan);
  // value(0) gives an empty string when there is no output, so the check fails with a message and
  // no index goes out of range.
  QVERIFY2(source.RunOutput.value(0).startsWith(QStringLiteral("<p>Hello</p>")), qPrintable(source.RunOutput.join('\n')));
}

QTEST_GUILESS_MAIN(PHPCheckSyntaxTest)
#include "uPHPCheckSyntax_test.moc"
