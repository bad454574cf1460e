// Tests of the project's notes, to-do and colour windows in the main window: opening, closing with the project, printing.
#include "app/uMain.h"
#include "documents/NoticeBoard.h"
#include "platform/text/ProgramFiles.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/widgets/hvColorListBox.h"
#include "services/uPaths.h"
#include "webtools/ColorController.h"
#include "webtools/uColorTable.h"
#include "workspace/ProjectController.h"
#include "workspace/uNotice.h"
#include "workspace/uProjectInfo.h"
#include "workspace/uTodo.h"
#include "support/MainWindowFixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QtTest>

namespace {

// Gives an empty string for a missing file as well as for an empty one. The file is read without
// text translation, so the \r\n line ends stay visible to the comparisons.
QString ReadText(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

TTodoRow TodoRow(const QString &description, const QString &version, bool done, const QString &type,
                 const QString &text) {
  TTodoRow row;
  // The description ends with a line break like text from a multi-line field. The side file shows
  // it as $line_break$.
  row.Entry.Description = description + QStringLiteral("\r\n");
  row.Version = version;
  row.Priority = QStringLiteral("1");
  row.Done = done;
  row.Entry.ChangelogType = type;
  row.Entry.ChangelogText = text;
  return row;
}

}  // namespace

// Covers the windows for notes, to-do list and colours, each reached through a global pointer that
// must be null again once the project or the main window is gone. Rows and notes are added
// straight to the open windows and reach their side files when these go, so the tests close first
// and read the files afterwards. Printing is checked by sending it to a PDF and reading the text
// back.
class MainProjectToolsTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init();
  void cleanup();
  void windowsOpenOnlyWithAProjectAndCloseWithIt();
  void colourTableGoesWithItsProject_data();
  void colourTableGoesWithItsProject();
  void quittingWritesTheSideFiles();
  void printsReadBack_data();
  void printsReadBack();

private:
  QString Path(const QString &name) const { return FFixture.FilePath(name); }
  QString WriteSite();
  QString PdfText() const;
  TMainWindowFixture FFixture;
};

void MainProjectToolsTest::init() {
  QVERIFY(FFixture.Prepare());
  qputenv("XDG_DATA_HOME", Path(QStringLiteral("xdg")).toUtf8());
  ProjectInfo = TProjectInfo();
  SetModalAnswerer([this](const TModalRequest &request) -> std::optional<TModalReply> {
    // The printer is redirected before the dialog is accepted, so printing goes to out.pdf and
    // needs no real printer. The fixed page size keeps the layout independent of the system's
    // default.
    if (auto *dialog = qobject_cast<QPrintDialog *>(request.Dialog)) {
      dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
      dialog->printer()->setOutputFileName(Path(QStringLiteral("out.pdf")));
      dialog->printer()->setPageSize(QPageSize(QPageSize::A4));
    }
    // Other questions get OK as well. That is neither Yes nor No, which matters when deleting a
    // project.
    return TModalReply{mrOk};
  });
}

void MainProjectToolsTest::cleanup() {
  FFixture.Release();
  ProjectInfo = TProjectInfo();
}

QString MainProjectToolsTest::WriteSite() {
  QDir().mkpath(Path(QStringLiteral("p/web")));
  const QString file = Path(QStringLiteral("p/Site.hvp"));
  // The void lambda is needed because QVERIFY returns without a value. The path is returned even
  // if the writing failed.
  [&] { QVERIFY(WriteProgramLines(file, {"[Options]", "Name=Site", "[Dir]", "Files=web/"})); }();
  return file;
}

// Runs pdftotext, where the closing "-" sends the text to standard output. If the tool is not
// installed the result is empty, and the print test then fails at its first expected line.
QString MainProjectToolsTest::PdfText() const {
  QProcess text;
  text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), Path(QStringLiteral("out.pdf")),
                                           QStringLiteral("-")});
  text.waitForFinished();
  return QString::fromUtf8(text.readAllStandardOutput());
}

void MainProjectToolsTest::windowsOpenOnlyWithAProjectAndCloseWithIt() {
  const QString file = WriteSite();
  TformMain main;
  // Their menu items, and the include update's, go with the project: none of them does anything without one.
  const QList<QAction *> items{main.menuProjectNotice, main.menuProjectTodo, main.menuProjectIncludes};
  // True only if all items agree on both properties: one that is hidden but still enabled fails
  // the check for false.
  const auto itemsShown = [&items](bool shown) {
    for (QAction *item : items)
      if (item->isVisible() != shown || item->isEnabled() != shown)
        return false;
    return true;
  };
  QVERIFY(!main.actionProjectNotice->isEnabled());
  QVERIFY(!main.actionProjectTodo->isEnabled());
  QVERIFY(itemsShown(false));
  // Called directly, past the disabled actions, to show that the methods themselves open nothing
  // without a project.
  main.Projects().DoOpenNotice();
  main.Projects().DoOpenToDo();
  QVERIFY(!formNotice && !formTodo);
  main.Projects().DoLoadProject(file);
  QVERIFY(main.actionProjectNotice->isEnabled());
  QVERIFY(main.actionProjectTodo->isEnabled());
  QVERIFY(itemsShown(true));
  main.actionProjectNotice->trigger();
  main.actionProjectTodo->trigger();
  QVERIFY(formNotice && formNotice->isVisible());
  QVERIFY(formTodo && formTodo->isVisible());
  formNotice->panelNoticeNotes->AddNote(20, 20, 0, 1, QStringLiteral("Notiz"), QStringLiteral("h"));
  formTodo->AddRow(TodoRow(QStringLiteral("Aufgabe"), QStringLiteral("1.0"), false, QStringLiteral("$nil$"), {}));
  // The project goes; each window writes its side file as it goes with it.
  main.Projects().DoCloseProject();
  QVERIFY(!formNotice && !formTodo);
  QVERIFY(!main.actionProjectNotice->isEnabled());
  QVERIFY(itemsShown(false));
  // The values stand in the order of the AddNote call, except that the last two change places: 20,
  // 20, 0, 1, then h before Notiz.
  QCOMPARE(ReadText(Path(QStringLiteral("p/Site_notice.dat"))),
           QStringLiteral("20$~separator~$20$~separator~$0$~separator~$1$~separator~$h$~separator~$Notiz\r\n"));
  // Two fields stay empty between the description and the version 1.0. The priority 1 and a 0 for
  // the unfinished task end the line.
  QCOMPARE(ReadText(Path(QStringLiteral("p/Site_todo.dat"))),
           QStringLiteral("Aufgabe$line_break$$~separator~$$~separator~$$~separator~$1.0$~separator~$1$~separator~$0\r\n"));
}

void MainProjectToolsTest::colourTableGoesWithItsProject_data() {
  QTest::addColumn<bool>("deleted");
  QTest::newRow("project closed") << false;
  QTest::newRow("project deleted") << true;
}

void MainProjectToolsTest::colourTableGoesWithItsProject() {
  QFETCH(bool, deleted);
  const QString file = WriteSite();
  const QString colours = Path(QStringLiteral("p/Site_colors.dat"));
  TformMain main;
  main.Projects().DoLoadProject(file);
  main.actionProjectColorTable->trigger();
  QVERIFY(formColorTable && formColorTable->isVisible());
  // The colour exists only in the window at first, so finding it in the file proves that closing
  // wrote it.
  formColorTable->listBoxColor->addItem(QStringLiteral("#FF0000"));
  // Every question is answered OK: the deletion keeps the working folder.
  if (deleted)
    main.Projects().DoDeleteProject();
  else
    main.Projects().DoCloseProject();
  QVERIFY(!formColorTable);
  // The pointer is cleared before a window deleted with deleteLater is really destroyed.
  // Delivering the pending deletions now makes sure that a late write, which could bring a deleted
  // table back, happens before the file is checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
  // A deleted project's table stays deleted; a closed one's holds what was added.
  QCOMPARE(QFileInfo::exists(colours), !deleted);
  if (!deleted)
    QCOMPARE(ReadText(colours), QStringLiteral("#FF0000\r\n"));
  QVERIFY(QFileInfo(Path(QStringLiteral("p/web"))).isDir());
}

// The project is never closed here. Destroying the main window alone must take the three windows
// down and have them write their files.
void MainProjectToolsTest::quittingWritesTheSideFiles() {
  const QString file = WriteSite();
  {
    TformMain main;
    main.Projects().DoLoadProject(file);
    main.Projects().DoOpenNotice();
    main.Projects().DoOpenToDo();
    main.Colors().DoOpenColorTable();
    formNotice->panelNoticeNotes->AddNote(0, 0, 0, 0, QStringLiteral("bleibt"), QStringLiteral("h"));
    formTodo->AddRow(TodoRow(QStringLiteral("auch"), QString(), true, QStringLiteral("$nil$"), {}));
    formColorTable->listBoxColor->addItem(QStringLiteral("#00FF00"));
  }
  QVERIFY(!formNotice && !formTodo && !formColorTable);
  QCOMPARE(ReadText(Path(QStringLiteral("p/Site_colors.dat"))), QStringLiteral("#00FF00\r\n"));
  QVERIFY(ReadText(Path(QStringLiteral("p/Site_notice.dat"))).endsWith(QStringLiteral("bleibt\r\n")));
  // A finished task ends its line with -1, where an unfinished one has 0.
  QVERIFY(ReadText(Path(QStringLiteral("p/Site_todo.dat"))).endsWith(QStringLiteral("$~separator~$-1\r\n")));
}

void MainProjectToolsTest::printsReadBack_data() {
  QTest::addColumn<QString>("command");
  QTest::addColumn<QStringList>("lines");
  QTest::newRow("notes") << "notes" << QStringList{"Projekt: Site", "Notizen", "Größe prüfen"};
  // Both rows count in the heading, but only one belongs to version 1.10, hence 2 and then 1.
  QTest::newRow("to-do list by version")
      << "todo" << QStringList{"Projekt: Site", "Todo-Liste (2 Einträge)", "Version: 1.10 (1 Einträge)",
                               "Beschreibung: Menü bauen"};
  // Only the row with a change type is expected here. The other one has $nil$.
  QTest::newRow("changelog") << "changelog" << QStringList{"Changelog des Projektes", "[+] Hinzufügt",
                                                           "Version: 1.10 (1 Einträge)", "[+] Menü"};
}

void MainProjectToolsTest::printsReadBack() {
  QFETCH(QString, command);
  QFETCH(QStringList, lines);
  TformMain main;
  main.Projects().DoLoadProject(WriteSite());
  if (command == QLatin1String("notes")) {
    main.Projects().DoOpenNotice();
    formNotice->panelNoticeNotes->AddNote(0, 0, 0, 0, QStringLiteral("Größe prüfen"), QStringLiteral("h"));
    formNotice->barNoticePrint->trigger();
  } else {
    main.Projects().DoOpenToDo();
    formTodo->AddRow(TodoRow(QStringLiteral("Menü bauen"), QStringLiteral("1.10"), true,
                             QStringLiteral("[+] Hinzufügt"), QStringLiteral("Menü")));
    formTodo->AddRow(TodoRow(QStringLiteral("Alt"), QStringLiteral("1.9"), false, QStringLiteral("$nil$"), {}));
    // The rows were added directly, so the counters are brought up to date by hand before
    // printing.
    formTodo->UpdateCounters();
    (command == QLatin1String("todo") ? formTodo->popupTodoPrint[3] : formTodo->popupTodoChangelogPrint)->trigger();
  }
  const QString text = PdfText();
  // Each search starts where the previous line was found, so the lines must also come in this
  // order. It starts at the beginning of that match, not behind it, so two equal expected lines
  // would be satisfied by a single one in the text.
  qsizetype at = 0;
  for (const QString &line : lines) {
    at = text.indexOf(line, at);
    QVERIFY2(at >= 0, qPrintable(line + QStringLiteral(" missing in order from:\n") + text));
  }
}

QTEST_MAIN(MainProjectToolsTest)
#include "MainProjectTools_test.moc"
