// Tests of the user's programs and websites: entries, arguments of a run, real starts, addresses.
#include "services/uExternalPrograms.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Tests the path of a user program from its stored line to its start: ParseExternalProgram splits
// the line, ExternalProgramArguments fills the placeholders, and StartExternalProgram runs the
// result. Website lines are checked separately, once as a menu-ready caption and once as the
// address to open. The pure text functions use data tables, while the start tests run real
// processes in temporary folders.
class ExternalProgramsTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void entryFields_data();
  void entryFields();
  void arguments_data();
  void arguments();
  void startedProgramGetsEachArgumentWhole();
  void programThatCannotStartIsReported();
  void websiteCaption_data();
  void websiteCaption();
  void websiteAddress_data();
  void websiteAddress();
};

void ExternalProgramsTest::entryFields_data() {
  QTest::addColumn<QString>("line");
  QTest::addColumn<QStringList>("fields");
  const QString s = QStringLiteral("$~separator~$");
  QTest::newRow("four") << "Tidy" + s + "/usr/bin/tidy" + s + "-q $filename$" + s + "/srv"
                        << QStringList{"Tidy", "/usr/bin/tidy", "-q $filename$", "/srv"};
  // A line with three fields is still valid; the missing folder comes back as an empty string. The
  // same holds for a line with only a name.
  QTest::newRow("three: no folder") << "Tidy" + s + "/usr/bin/tidy" + s + "-q"
                                    << QStringList{"Tidy", "/usr/bin/tidy", "-q", ""};
  QTest::newRow("new entry") << "Neues Programm" + s + s + s << QStringList{"Neues Programm", "", "", ""};
  QTest::newRow("name only") << "Tidy" << QStringList{"Tidy", "", "", ""};
}

void ExternalProgramsTest::entryFields() {
  QFETCH(QString, line);
  QFETCH(QStringList, fields);
  const TExternalProgram entry = ParseExternalProgram(line);
  QCOMPARE((QStringList{entry.Name, entry.Program, entry.Parameters, entry.Folder}), fields);
}

void ExternalProgramsTest::arguments_data() {
  QTest::addColumn<QString>("parameters");
  QTest::addColumn<QString>("fileName");
  QTest::addColumn<QString>("webName");
  QTest::addColumn<QStringList>("expected");
  QTest::newRow("no parameters") << "" << "/a b.html" << "" << QStringList{};
  // Parameters and values differ here: empty parameters give no argument at all, but a placeholder
  // with an empty value still gives one empty argument.
  QTest::newRow("no document: one empty argument") << "$filename$" << "" << "" << QStringList{""};
  QTest::newRow("quoted placeholder, no document") << "\"$filename$\"" << "" << "" << QStringList{""};
  // The parameters are split at blanks before the file name is filled in, otherwise "/srv/my
  // page.html" would arrive as two arguments.
  QTest::newRow("blanks stay one argument") << "-f $filename$" << "/srv/my page.html" << ""
                                            << QStringList{"-f", "/srv/my page.html"};
  QTest::newRow("quote, dollar, backtick") << "$filename$" << "/x/a\"b $HOME `id`.html" << ""
                                           << QStringList{"/x/a\"b $HOME `id`.html"};
  QTest::newRow("inside an argument") << "--file=$filename$" << "/a b" << "" << QStringList{"--file=/a b"};
  QTest::newRow("both, every occurrence") << "$webname$ $filename$ $filename$" << "/srv/www/a.php"
                                          << "http://localhost/a.php"
                                          << QStringList{"http://localhost/a.php", "/srv/www/a.php", "/srv/www/a.php"};
  // Filling is a single pass. The file name itself contains $webname$, and a second pass over the
  // result would put W into the path.
  QTest::newRow("a value is not filled again") << "$filename$" << "/a/$webname$.html" << "W"
                                               << QStringList{"/a/$webname$.html"};
  QTest::newRow("grouping quotes") << "-t \"two words\" $filename$" << "/f" << ""
                                   << QStringList{"-t", "two words", "/f"};
}

void ExternalProgramsTest::arguments() {
  QFETCH(QString, parameters);
  QFETCH(QString, fileName);
  QFETCH(QString, webName);
  QFETCH(QStringList, expected);
  QCOMPARE(ExternalProgramArguments(parameters, fileName, webName), expected);
}

void ExternalProgramsTest::startedProgramGetsEachArgumentWhole() {
  QTemporaryDir dir;
  const QString out = dir.filePath("args.txt");
  const QString script = dir.filePath("record.sh");
  QFile file(script);
  QVERIFY(file.open(QIODevice::WriteOnly));
  // Written beside, then renamed, so the test never reads half a file.
  file.write(QStringLiteral("#!/bin/sh\npwd > '%1.tmp'\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done >> '%1.tmp'\n"
                            "mv '%1.tmp' '%1'\n")
                 .arg(out)
                 .toUtf8());
  // The script must be closed before it runs: its text has to be on disk, and Linux refuses to
  // execute a file that is still open for writing.
  file.close();
  QVERIFY(file.setPermissions(file.permissions() | QFile::ExeOwner));
  // Blanks, quotes, a variable, backticks and a semicolon: a shell between the program and its
  // arguments would change this name or split it.
  const QString name = QStringLiteral("/x/a \"b\" $HOME `id`;.html");
  QVERIFY(StartExternalProgram(script, ExternalProgramArguments("-o $filename$ $webname$", name, ""), dir.path()));
  // The start does not hand back the program's output, so the test polls up to ten seconds for the
  // renamed file.
  QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(out), 10000);
  QFile result(out);
  QVERIFY(result.open(QIODevice::ReadOnly));
  // The first line is the working folder, with symbolic links in the temporary path resolved. The
  // last argument, [], is $webname$ filled with an empty value; it must not vanish.
  QCOMPARE(QString::fromUtf8(result.readAll()),
           QDir(dir.path()).canonicalPath() + "\n[-o]\n[" + name + "]\n[]\n");
}

void ExternalProgramsTest::programThatCannotStartIsReported() {
  QTemporaryDir dir;
  QString error;
  QVERIFY(!StartExternalProgram(dir.filePath("missing"), {}, QString(), &error));
  QVERIFY(!error.isEmpty());
  error.clear();
  // The program name is not the one from the first case; here the missing working folder has to
  // make the start fail and fill the error text.
  QVERIFY(!StartExternalProgram("/bin/true", {}, dir.filePath("no-such-folder"), &error));
  QVERIFY(!error.isEmpty());
}

void ExternalProgramsTest::websiteCaption_data() {
  QTest::addColumn<QString>("line");
  QTest::addColumn<QString>("caption");
  QTest::newRow("http dropped") << "http://h.example/a" << "h.example/a";
  QTest::newRow("https kept") << "https://h.example" << "https://h.example";
  QTest::newRow("upper case scheme kept") << "HTTP://h" << "HTTP://h";
  // Qt reads a single ampersand in a menu text as a shortcut mark, so it is doubled to be shown as
  // one. The address keeps it single.
  QTest::newRow("ampersand doubled") << "http://h/?a=1&b=2" << "h/?a=1&&b=2";
  QTest::newRow("bare host") << "h" << "h";
}

void ExternalProgramsTest::websiteCaption() {
  QFETCH(QString, line);
  QFETCH(QString, caption);
  QCOMPARE(WebsiteCaption(line), caption);
}

void ExternalProgramsTest::websiteAddress_data() {
  QTest::addColumn<QString>("line");
  QTest::addColumn<QString>("address");
  QTest::newRow("bare host") << "h" << "http://h";
  QTest::newRow("http") << "http://h/x" << "http://h/x";
  QTest::newRow("https not doubled") << "https://h/x" << "https://h/x";
  QTest::newRow("ftp") << "ftp://h/x" << "ftp://h/x";
  QTest::newRow("mail") << "mailto:a@h.example" << "mailto:a@h.example";
  QTest::newRow("host with port") << "localhost:8080/a" << "http://localhost:8080/a";
  QTest::newRow("ampersand intact") << "h/?a=1&b=2" << "http://h/?a=1&b=2";
}

void ExternalProgramsTest::websiteAddress() {
  QFETCH(QString, line);
  QFETCH(QString, address);
  QCOMPARE(WebsiteAddress(line).toString(), address);
}

QTEST_GUILESS_MAIN(ExternalProgramsTest)
#include "ExternalPrograms_test.moc"
