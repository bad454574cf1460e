// Tests of the script control: case-blind members, global names, errors with their lines, languages, runs.
#include "tools/ScriptControl.h"

#include <QTemporaryDir>
#include <QtTest>

#include <optional>

// A host object as scripts see one: a text, a flag, a method, a failing member and a sibling object.
class TFixtureObject : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString text READ text WRITE setText)
  Q_PROPERTY(bool flag READ flag)
  Q_PROPERTY(QString second READ second)
  Q_PROPERTY(QObject *sibling READ sibling)
  Q_PROPERTY(QString broken READ broken)

public:
  QString text() const { return FText; }
  void setText(const QString &value) { FText = value; }
  bool flag() const { return true; }
  QString second() const { return QStringLiteral("member"); }
  QObject *sibling() const { return Sibling; }
  Q_INVOKABLE int twice(int value) const { return 2 * value; }
  // Raises an error from host code. The rows that expect "fixture failed" need it to surface as a
  // script error on the line that made the call.
  Q_INVOKABLE void fail() { ThrowScriptError(QStringLiteral("fixture failed")); }
  // Goes through fail(), so a failing property read carries the same text as a failing method call
  // and the rows can compare the two.
  QString broken() {
    fail();
    return QString();
  }
  // A second run asked for from inside a running script.
  Q_INVOKABLE void nested() {
    // Both calls come while the outer script is still on the stack. The outer run must keep its
    // global names and finish, so neither call may disturb it.
    Control->Reset();
    NestedRan = Control->ExecuteStatement(QStringLiteral("text = 'inner';"));
  }

  QString FText;
  // Null until set. TRun points it at the object registered as "second", so a script reaches one
  // object by two routes.
  QObject *Sibling = nullptr;
  TScriptControl *Control = nullptr;
  // Stays empty until nested() has been called, which separates "the inner run was refused"
  // (false) from "nested() never ran".
  std::optional<bool> NestedRan;
};

// Qt Test calls the slots in declaration order within one process, and a slot ending in _data
// fills the table for the test of the same name. New tests that run a script therefore belong
// below the first slot.
class ScriptControlTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // Runs before the engine's library is loaded into this process: once loaded, it stays.
  void unloadableLibraryRunsNothing();
  void membersAndNames_data();
  void membersAndNames();
  void errorsCarryTheirLine_data();
  void errorsCarryTheirLine();
  void onlyJScriptRuns();
  void resetDropsThePreviousRun();
  void noSecondRunWhileOneRuns();
  void endlessRunsStopEveryTime_data();
  void endlessRunsStopEveryTime();
};

namespace {

// A control in JScript with the objects "fixture" (members global) and "second".
struct TRun {
  TScriptControl Control;
  TFixtureObject Fixture, Second;
  // Counts the calls of OnError. A test that installs its own handler replaces the counting one,
  // and this then stays 0.
  int Errors = 0;

  TRun() {
    Fixture.Sibling = &Second;
    Fixture.Control = &Control;
    Control.SetLanguage(QStringLiteral("JScript"));
    // The handler holds the address of this TRun, as Fixture.Control holds that of its control, so
    // a run has to stay where it was built.
    Control.OnError = [this] { ++Errors; };
    Control.AddObject(QStringLiteral("fixture"), &Fixture, true);
    // Without the global flag, its members are reached only through the object. A bare "text"
    // therefore means the fixture's text and never this one's.
    Control.AddObject(QStringLiteral("second"), &Second, false);
  }
};

}  // namespace

// Tries two unusable library folders and then the default one with the same control, to show that
// a failed load is not remembered.
void ScriptControlTest::unloadableLibraryRunsNothing() {
  QTemporaryDir folder;
  SetScriptLibraryFolder(folder.path());
  // Adding the objects loads nothing either.
  TRun run;
  // What stands in the folder under the library's name: nothing, or a file that is no library.
  for (const QByteArray &library : {QByteArray(), QByteArray("no library\n")}) {
    if (!library.isEmpty()) {
      // The file object ends with this block, which flushes and closes the file before LoadEngine
      // looks at it.
      QFile file(folder.filePath("libhalvetra_script.so"));
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(library);
    }
    QString why;
    QVERIFY(!run.Control.LoadEngine(&why));
    QVERIFY2(why.contains("halvetra_script"), qPrintable(why));
    // False means that no run took place. A script that starts and then fails still gives true, as
    // errorsCarryTheirLine shows.
    QVERIFY(!run.Control.ExecuteStatement(QStringLiteral("text = 'ran';")));
    QVERIFY(!run.Control.Running());
    QCOMPARE(run.Fixture.FText, QString());
  }
  // Once the library can be loaded, the same control runs scripts.
  SetScriptLibraryFolder(QString());
  run.Control.AddObject(QStringLiteral("fixture"), &run.Fixture, true);
  QVERIFY(run.Control.ExecuteStatement(QStringLiteral("text = 'ran';")));
  QCOMPARE(run.Fixture.FText, QStringLiteral("ran"));
  // The count spans the whole test, so this also shows that the two failed loads did not call
  // OnError.
  QCOMPARE(run.Errors, 0);
}

void ScriptControlTest::membersAndNames_data() {
  QTest::addColumn<QString>("script");
  QTest::addColumn<QString>("text");
  QTest::newRow("member in another case") << "fixture.TEXT = 'a';" << "a";
  QTest::newRow("object name in another case") << "Fixture.Text = 'b';" << "b";
  QTest::newRow("member as a global name") << "text = 'c';" << "c";
  // The assignment creates a separate script variable "Text" instead of failing, so no error is
  // counted and the fixture's text stays empty.
  QTest::newRow("global names keep their spelling") << "Text = 'd';" << "";
  QTest::newRow("method as a global name") << "text = String(twice(4));" << "8";
  QTest::newRow("method in another case") << "text = String(fixture.TWICE(5));" << "10";
  QTest::newRow("booleans are booleans") << "text = typeof flag + ' ' + flag;" << "boolean true";
  // The fixture also has a member "second", a string. If it won over the object, the result would
  // be "string".
  QTest::newRow("object names win over members") << "text = typeof second;" << "object";
  // The write goes through the returned object and the read through the registered name. Only if
  // both are the same object does 'e' come back.
  QTest::newRow("returned objects find members in any case") << "sibling.TEXT = 'e'; text = second.text;" << "e";
  QTest::newRow("a global member read back") << "text = 'x'; text += 'y';" << "xy";
  QTest::newRow("member named by a string in another case") << "fixture['TeXt'] = 'f';" << "f";
  // The odd spelling is looked up when f() is called, so the lookup has to work inside a function
  // body as well as at the top level.
  QTest::newRow("object name in another case inside a function")
      << "function f() { FIXTURE.text = 'g'; }\r\nf();" << "g";
  QTest::newRow("member in another case of an object named in another case") << "SECOND.Text = 'h'; text = second.TEXT;"
                                                                              << "h";
}

void ScriptControlTest::membersAndNames() {
  QFETCH(QString, script);
  QFETCH(QString, text);
  // Each row gets a fresh control, so globals made by one script cannot help the next.
  TRun run;
  QVERIFY(run.Control.ExecuteStatement(script));
  QCOMPARE(run.Errors, 0);
  QCOMPARE(run.Fixture.FText, text);
}

void ScriptControlTest::errorsCarryTheirLine_data() {
  QTest::addColumn<QString>("script");
  QTest::addColumn<int>("line");
  QTest::addColumn<QString>("description");
  QTest::addColumn<QString>("text");
  // Lines count from 1. The script is refused as a whole, so even the valid first line leaves no
  // text behind.
  QTest::newRow("syntax error") << "text = 'never';\r\nvar = ;\r\n" << 2 << "SyntaxError" << "";
  QTest::newRow("run-time error") << "text = 'kept';\r\n\r\nmissing();\r\ntext = 'never';\r\n" << 3 << "ReferenceError"
                                  << "kept";
  QTest::newRow("failing member") << "text = 'kept';\r\nfail();\r\ntext = 'never';\r\n" << 2 << "fixture failed"
                                  << "kept";
  QTest::newRow("failing property read through the object")
      << "text = 'kept';\r\nvar x = fixture.Broken;\r\n" << 2 << "fixture failed" << "kept";
  QTest::newRow("failing property read as a global") << "\r\n\r\nvar x = broken;\r\n" << 3 << "fixture failed"
                                                      << "";
  // The expected line is 2, where fail() stands, and not 4, where f() is called.
  QTest::newRow("failing member inside a function")
      << "function f() {\r\n  fail();\r\n}\r\nf();\r\n" << 2 << "fixture failed" << "";
  // The thrown value is a bare string and not an Error object, yet it must still come with a line.
  QTest::newRow("thrown value") << "\r\nthrow 'plain';\r\n" << 2 << "plain" << "";
}

void ScriptControlTest::errorsCarryTheirLine() {
  QFETCH(QString, script);
  QFETCH(int, line);
  QFETCH(QString, description);
  QFETCH(QString, text);
  TRun run;
  // No script line is -1, so a handler that is never called fails the comparison below.
  int reportedLine = -1;
  QString reported;
  run.Control.OnError = [&] {
    reportedLine = run.Control.Error().Line();
    reported = run.Control.Error().Description();
    // Clearing from inside the handler must last: after the run the error's line reads 0.
    run.Control.Error().Clear();
  };
  QVERIFY(run.Control.ExecuteStatement(script));
  QCOMPARE(reportedLine, line);
  QVERIFY2(reported.contains(description), qPrintable(reported));
  QCOMPARE(run.Control.Error().Line(), 0);
  QCOMPARE(run.Fixture.FText, text);
}

void ScriptControlTest::onlyJScriptRuns() {
  TRun run;
  run.Control.SetLanguage(QStringLiteral("VBScript"));
  QVERIFY(!run.Control.LanguageRuns());
  // The statement is valid JScript, so it would set the text if the control ignored the language
  // it was given.
  QVERIFY(!run.Control.ExecuteStatement(QStringLiteral("text = 'vb'")));
  QCOMPARE(run.Fixture.FText, QString());
  // The next run after a VBScript attempt works.
  run.Control.Reset();
  // Reset empties the language and drops the objects, so both are set again before the next run.
  QVERIFY(run.Control.Language().isEmpty());
  run.Control.SetLanguage(QStringLiteral("JScript"));
  run.Control.AddObject(QStringLiteral("fixture"), &run.Fixture, true);
  QVERIFY(run.Control.ExecuteStatement(QStringLiteral("text = 'js';")));
  QCOMPARE(run.Fixture.FText, QStringLiteral("js"));
}

void ScriptControlTest::resetDropsThePreviousRun() {
  TRun run;
  QVERIFY(run.Control.ExecuteStatement(QStringLiteral("var left = 'over';")));
  run.Control.Reset();
  run.Control.SetLanguage(QStringLiteral("JScript"));
  run.Control.AddObject(QStringLiteral("fixture"), &run.Fixture, true);
  // "left" is gone, giving "undefined". The fixture's string member "second" is no longer hidden,
  // giving "string".
  QVERIFY(run.Control.ExecuteStatement(QStringLiteral("text = typeof left + ' ' + typeof second;")));
  // Without the object "second" its same-named member is the global.
  QCOMPARE(run.Fixture.FText, QStringLiteral("undefined string"));
}

void ScriptControlTest::noSecondRunWhileOneRuns() {
  TRun run;
  // The text is read again after nested(). Had the inner script run, the result would be
  // "innerouter".
  QVERIFY(run.Control.ExecuteStatement(QStringLiteral("nested();\r\ntext = text + 'outer';")));
  QCOMPARE(run.Fixture.NestedRan, std::optional<bool>(false));
  QCOMPARE(run.Errors, 0);
  QCOMPARE(run.Fixture.FText, QStringLiteral("outer"));
  QVERIFY(!run.Control.Running());
}

void ScriptControlTest::endlessRunsStopEveryTime_data() {
  QTest::addColumn<QString>("script");
  QTest::newRow("counting") << "var n = 0;\r\nwhile (true) { n++; }";
  QTest::newRow("counting in a function") << "function step(x) { return x + 1; }\r\nvar k = 0;\r\nfor (;;) k = step(k);";
  // Each pass calls into the fixture, so a stop can arrive during a host call and not just between
  // script steps.
  QTest::newRow("writing a global member") << "var n = 0;\r\nfor (;;) { text = 'at ' + n++; }";
  QTest::newRow("writing a member in another case") << "for (var i = 0;; i++) Fixture.TEXT = String(i);";
  // Two characters are added per pass. At pass 2049 the length is 4098, above 4096, and the string
  // starts again, so memory stays bounded however late the stop comes.
  QTest::newRow("growing a string") << "var s = '';\r\nwhile (true) { s += 'ab'; if (s.length > 4096) s = ''; }";
}

// A stop can land anywhere in a run: at several moments, several times each, the engine stops the
// run, the control reports nothing and the next run works in the same engine.
void ScriptControlTest::endlessRunsStopEveryTime() {
  QFETCH(QString, script);
  TRun run;
  for (int i = 0; i < 12; ++i) {
    // The delays run from 20 ms to 163 ms in steps of 13. The timer must be armed first because
    // ExecuteStatement does not return until the script is stopped, and it can fire only if events
    // are handled during the run.
    QTimer::singleShot(20 + 13 * i, &run.Control, [&run] { run.Control.Interrupt(); });
    QVERIFY(run.Control.ExecuteStatement(script));
    QVERIFY(!run.Control.Running());
    // ExecuteStatement gives true for a stopped run too, so LastEnd is what tells Cancelled from
    // Finished.
    QCOMPARE(run.Control.LastEnd(), TScriptEnd::Cancelled);
    QCOMPARE(run.Errors, 0);
    // Runs without Reset or new AddObject calls: the language and the objects must survive the
    // stop. It also overwrites whatever text the loop left.
    QVERIFY(run.Control.ExecuteStatement(QStringLiteral("text = 'next ' + typeof fixture;")));
    QCOMPARE(run.Control.LastEnd(), TScriptEnd::Finished);
    QCOMPARE(run.Errors, 0);
    QCOMPARE(run.Fixture.FText, QStringLiteral("next object"));
  }
}

QTEST_MAIN(ScriptControlTest)
#include "ScriptControl_test.moc"
