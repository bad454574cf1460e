// Tests of the three built plug-in libraries: their exports, repeated runs in one process, and runs through the host.
#include "documents/DocumentTestSupport.h"
#include "app/uMain.h"
#include "tools/PluginsController.h"
#include "documents/uChild.h"
#include "editor/SrcEdit.h"
#include "platform/ui/ModalRunner.h"
#include "plugins/plugin_api.h"
#include "services/uPaths.h"
#include "support/MainWindowFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLibrary>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

const QStringList kLibraries{QStringLiteral("brimcell"), QStringLiteral("ostrevin"), QStringLiteral("pallomere")};

// The file name has no "lib" prefix; the directory is fixed when the test is built.
QString LibraryPath(const QString &name) { return QStringLiteral(HV_PLUGIN_DIR "/") + name + QStringLiteral(".so"); }

// Answers the next modal dialog of a library: OK where it has one, else its close box.
void AnswerDialog(bool ok) {
  // Has to be called before the start, which blocks in the dialog's own loop, where this timer
  // then fires.
  QTimer::singleShot(0, [ok] {
    QWidget *dialog = QApplication::activeModalWidget();
    if (!dialog)
      return;
    // Found by object name, since the form classes live inside the libraries. Without such a
    // button even an OK answer falls back to closing.
    auto *button = dialog->findChild<QPushButton *>(QStringLiteral("Button1"));
    if (ok && button)
      button->click();
    else
      dialog->close();
  });
}

// One run of a library loaded for it alone, as the host does.
struct TRun {
  bool Loaded = false;
  // The defaults of the type and null fields are values the tests reject, so a run that stops
  // early does not look like an empty result.
  int32_t TypeBeforeStart = -1;
  bool ResultNull = true;
  QByteArray Result;
  int32_t Type = -1;
};

// Loads the library, resolves its exports, makes one start and unloads it again. Loaded also
// becomes false when an export is missing or the interface version is not 1.
TRun RunLibrary(const QString &name, QWidget *host, bool ok, const QByteArray &text = QByteArray()) {
  TRun run;
  QLibrary library(LibraryPath(name));
  run.Loaded = library.load();
  if (!run.Loaded)
    return run;
  const auto version = reinterpret_cast<TPluginInterfaceVersion>(library.resolve(kPluginInterfaceVersionName));
  const auto setHandle = reinterpret_cast<TPluginSetHandle>(library.resolve(kPluginSetHandleName));
  const auto start = reinterpret_cast<TPluginStart>(library.resolve(kPluginStartName));
  const auto type = reinterpret_cast<TPluginRueckgabetyp>(library.resolve(kPluginRueckgabetypName));
  // The pointers are tested first, so version() is called only when it was found.
  if (!version || !setHandle || !start || !type || version() != 1) {
    run.Loaded = false;
    return run;
  }
  run.TypeBeforeStart = type();
  if (host && !setHandle(host))
    return run;
  AnswerDialog(ok);
  const char *result = start(text.constData(), 0, 0);
  run.ResultNull = result == nullptr;
  // The text belongs to the library, so it is copied before unload() can take its memory away.
  run.Result = QByteArray(result ? result : "");
  run.Type = type();
  library.unload();
  return run;
}

bool AnyDialogLeft() {
  // allWidgets() also lists hidden widgets, so a dialog that was closed but not deleted is found
  // as well.
  for (QWidget *widget : QApplication::allWidgets()) {
    if (qobject_cast<QDialog *>(widget))
      return true;
  }
  return false;
}

}  // namespace

class PluginLibrariesTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void builtWithDescriptionAndFourExports_data();
  void builtWithDescriptionAndFourExports();
  void runsRepeatedlyAndAfterTheOthers();
  void closeBoxGivesNothing_data();
  void closeBoxGivesNothing();
  void runThroughTheHost_data();
  void runThroughTheHost();
};

void PluginLibrariesTest::builtWithDescriptionAndFourExports_data() {
  QTest::addColumn<QString>("name");
  for (const QString &name : kLibraries)
    QTest::newRow(qPrintable(name)) << name;
}

void PluginLibrariesTest::builtWithDescriptionAndFourExports() {
  QFETCH(QString, name);
  QVERIFY(QFileInfo::exists(LibraryPath(name)));
  // A prefixed copy would mean that the build used the default naming for shared libraries.
  QVERIFY(!QFileInfo::exists(QStringLiteral(HV_PLUGIN_DIR "/lib") + name + QStringLiteral(".so")));
  QFile description(QStringLiteral(HV_PLUGIN_DIR "/") + name + QStringLiteral(".dat"));
  QVERIFY(description.open(QIODevice::ReadOnly));
  const QByteArray dat = description.readAll();
  // The description needs CR LF line ends, and in both language sections the name must follow the
  // heading directly.
  for (const char *part : {"[de]\r\nName=", "[en]\r\nName=", "Hint="})
    QVERIFY2(dat.contains(part), part);
  QProcess nm;
  // Lists just the dynamic symbols that the library itself defines, so imported ones do not count.
  nm.start(QStringLiteral("nm"), {QStringLiteral("-D"), QStringLiteral("--defined-only"), LibraryPath(name)});
  QVERIFY(nm.waitForFinished());
  QCOMPARE(nm.exitCode(), 0);
  QStringList symbols;
  for (const QByteArray &line : nm.readAllStandardOutput().split('\n')) {
    const QList<QByteArray> fields = line.simplified().split(' ');
    // A defined symbol prints as address, kind and name. The empty piece behind the last line
    // break has one field and is skipped.
    if (fields.size() == 3)
      symbols << QString::fromLatin1(fields[2]);
  }
  symbols.sort();
  // Compares the whole list, so an additional export fails just as a missing one does.
  QCOMPARE(symbols, (QStringList{"pluginInterfaceVersion", "pluginRueckgabetyp", "pluginSetHandle", "pluginStart"}));
}

void PluginLibrariesTest::runsRepeatedlyAndAfterTheOthers() {
  QWidget host;
  // Each library is loaded three times in a row, and the second round repeats this after the other
  // two have run, which makes 18 runs. State that one library leaves in the process would show up
  // in a later one.
  for (int round = 0; round < 2; ++round) {
    for (const QString &name : kLibraries) {
      for (int i = 0; i < 3; ++i) {
        const QString label = QStringLiteral("%1 round %2 run %3").arg(name).arg(round).arg(i);
        // The first run of each goes without a handle: its dialog is unowned.
        const TRun run = RunLibrary(name, i == 0 ? nullptr : &host, true, "<?php class A {} ?>");
        QVERIFY2(run.Loaded, qPrintable(label));
        // Checked on the first load only: the system need not drop a library from memory on
        // unload, so a later run may still see the previous type.
        if (round == 0 && i == 0)
          QVERIFY2(run.TypeBeforeStart == 0, qPrintable(label));
        QVERIFY2(!run.ResultNull, qPrintable(label));
        // This library only shows something, so even OK hands back type 0 and no text.
        if (name == QStringLiteral("brimcell")) {
          QVERIFY2(run.Type == 0 && run.Result.isEmpty(), qPrintable(label));
        } else if (name == QStringLiteral("ostrevin")) {
          QVERIFY2(run.Type == 1, qPrintable(label));
          QVERIFY2(run.Result.startsWith("/*\r\nClasses:\r\n    [7] A\r\n"), run.Result.constData());
        } else {
          QVERIFY2(run.Type == 1, qPrintable(label));
          QVERIFY2(run.Result.startsWith("<meta http-equiv=\"content-type\""), run.Result.constData());
        }
        // The dialog is gone before the start returns.
        QVERIFY2(!AnyDialogLeft(), qPrintable(label));
      }
    }
  }
}

// Uses the same rows, one for each library.
void PluginLibrariesTest::closeBoxGivesNothing_data() { builtWithDescriptionAndFourExports_data(); }

void PluginLibrariesTest::closeBoxGivesNothing() {
  QFETCH(QString, name);
  const TRun run = RunLibrary(name, nullptr, false, "<?php function f() {} ?>");
  QVERIFY(run.Loaded);
  QVERIFY(!run.ResultNull);
  QCOMPARE(run.Result, QByteArray());
  QCOMPARE(run.Type, 0);
}

void PluginLibrariesTest::runThroughTheHost_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QString>("inserted");
  // The caret stands behind "äö */ " on the first line; the class moves down by the comment's lines.
  QTest::newRow("ostrevin") << "ostrevin" << QString::fromUtf8("PHP-Übersicht")
                            << "/*\r\nClasses:\r\n    [9] K\r\n      Public\r\n      Private\r\n      Protected\r\n*/";
  QTest::newRow("pallomere") << "pallomere" << "Meta-Tags"
                             << "<meta http-equiv=\"content-type\" content=\"text/html; charset=ISO-8859-1\" />\r\n"
                                "<meta http-equiv=\"content-language\" content=\"de\" />\r\n"
                                "<meta name=\"robots\" content=\"INDEX, FOLLOW\" />\r\n"
                                "<meta name=\"revisit-after\" content=\"2 days\" />\r\n"
                                "<meta name=\"generator\" content=\"Halvetra - Morvanti\" />";
  QTest::newRow("brimcell") << "brimcell" << "Hex-Betrachter" << "";
}

void PluginLibrariesTest::runThroughTheHost() {
  QFETCH(QString, name);
  QFETCH(QString, caption);
  QFETCH(QString, inserted);
  TMainWindowFixture fixture;
  QVERIFY(fixture.Prepare());
  // Gives the same reply to any question the host itself asks, so none can block the test. The
  // plug-in's dialog is answered separately by AnswerDialog.
  SetModalAnswerer([](const TModalRequest &) -> std::optional<TModalReply> { return TModalReply{7}; });
  const QString folder = UserDataPath(QStringLiteral("plugins/"));
  QVERIFY(QDir().mkpath(folder));
  for (const QString &library : kLibraries) {
    for (const QString &suffix : {QStringLiteral(".so"), QStringLiteral(".dat")}) {
      // QFile::copy does not overwrite, so an existing file has to go first.
      QFile::remove(folder + library + suffix);
      QVERIFY(QFile::copy(QStringLiteral(HV_PLUGIN_DIR "/") + library + suffix, folder + library + suffix));
    }
  }
  {
    TformMain &main = fixture.Main();
    const QByteArray text = "<?php /* \xc3\xa4\xc3\xb6 */ \n\nclass K {}\n?>";
    TformChild *child = OpenWrittenFile(main, fixture.FilePath(QStringLiteral("page.php")), text);
    QVERIFY(child);
    // Builds the plug-in list after the files were copied; the menu entry looked for below comes
    // from it.
    main.Plugins().DoCreatePluginsList();
    QAction *item = nullptr;
    for (QAction *action : main.menuExtras->actions()) {
      // Entries are matched by the caption shown to the user, not by the library's name.
      if (action->text() == caption)
        item = action;
    }
    QVERIFY2(item, qPrintable(caption));
    TCustomSrcEdit *editor = child->GetActiveEditor();
    const QString before = editor->Text();
    const int caret = int(before.indexOf(QStringLiteral("*/ ")) + 3);
    editor->SetSelStart(caret);
    editor->SetSelLength(0);
    // Queued first, as trigger() returns only after the plug-in's dialog has closed.
    AnswerDialog(true);
    item->trigger();
    QCOMPARE(editor->Text(), before.left(caret) + inserted + before.mid(caret));
    // A plug-in that returns nothing must not mark the document as changed.
    QCOMPARE(editor->Modified(), !inserted.isEmpty());
    if (!inserted.isEmpty()) {
      // A single undo has to take back the whole insertion.
      editor->Undo();
      QCOMPARE(editor->Text(), before);
    }
    // The window is closed while the fixture still holds it; Release() follows once the references
    // in this block are gone.
    main.close();
  }
  fixture.Release();
}

QTEST_MAIN(PluginLibrariesTest)
#include "PluginLibraries_test.moc"
