// Tests of the list editors of the Options menu: favourites, websites and programs.
#include "platform/text/ProgramFiles.h"
#include "platform/ui/ModalRunner.h"
#include "settings/uOptionsFavorites.h"
#include "settings/uOptionsPrograms.h"
#include "settings/uOptionsWebsites.h"
#include "support/ListTexts.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Stands between the fields of a stored program line. Four fields take three separators, and empty
// fields keep theirs.
const QString kSep = QStringLiteral("$~separator~$");

// The order of the fields is fixed: name, path, parameters, working folder.
QString Line(const QString &name, const QString &path, const QString &parameters, const QString &folder) {
  return QStringList{name, path, parameters, folder}.join(kSep);
}
}  // namespace

// Each test works in a temporary folder of its own. Dialogs are answered from FReplies and
// recorded in FRequests, while FApplied collects the lists the program editor hands back through
// its host, so a test can tell a saved change from a rejected one.
class OptionsListsTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init();
  void cleanup();
  void addedProgramWithoutTypingIsStoredWithThreeSeparators();
  void chosenProgramFileNamesOnlyAnUntypedEntry_data();
  void chosenProgramFileNamesOnlyAnUntypedEntry();
  void clearedNameTakesTheProgramFileName();
  void leavingAnEditTakesTheEntryOver();
  void threeFieldLineLoadsEmptyFolderAndSavesFour();
  void sameNamesStayNextToEachOther();
  void deleteAsksAndCancelKeeps_data();
  void deleteAsksAndCancelKeeps();
  void placeholderReplacesTheSelection();
  void failedProgramsWriteKeepsEditorOpen();
  void websitesAreSavedSortedAndMenuRebuilt();
  void missingWebsitesFileIsReportedAndOpensEmpty();
  void favouritesAppearSortedInBothBoxes();

private:
  QString File(const QString &name) const { return FDir->filePath(name); }
  // The Apply function captures this test object and keeps every list it receives. An empty
  // FApplied therefore means the editor never reported a change.
  TOptionsProgramsHost Host() {
    TOptionsProgramsHost host;
    host.FileName = File("programs.dat");
    host.ApplicationsFilter = "Anwendungen|*|Alle Dateien|*";
    host.Apply = [this](const QStringList &programs) { FApplied << programs; };
    return host;
  }

  std::unique_ptr<QTemporaryDir> FDir;
  QList<TModalRequest> FRequests;
  QList<TModalReply> FReplies;
  QList<QStringList> FApplied;
};

void OptionsListsTest::init() {
  // Replacing the pointer deletes the folder of the previous test, so no file is carried over.
  FDir = std::make_unique<QTemporaryDir>();
  FRequests.clear();
  FReplies.clear();
  FApplied.clear();
  // The request is answered at once, inside the call that asks. Replies must therefore be queued
  // before that call; without one, a default reply is returned.
  SetModalAnswerer([this](const TModalRequest &request) -> std::optional<TModalReply> {
    FRequests << request;
    return FReplies.isEmpty() ? TModalReply{} : FReplies.takeFirst();
  });
}

void OptionsListsTest::cleanup() {
  SetModalAnswerer(nullptr);
  // failedProgramsWriteKeepsEditorOpen makes writes fail through this hook. Clearing it here, even
  // after a failed test, keeps the fault from spreading to the tests that follow.
  SetAtomicWriteFault(nullptr);
}

void OptionsListsTest::addedProgramWithoutTypingIsStoredWithThreeSeparators() {
  TformOptionsPrograms form({}, Host());
  form.buttonProgramsAdd->click();
  QCOMPARE(form.FProgramIndex, 0);
  QVERIFY(form.editProgramsName->isEnabled());
  form.buttonOk->click();
  // A new entry already has a name, so it is stored even if nothing was typed. Its three empty
  // fields leave just the separators.
  const QStringList expected{"Neues Programm" + kSep + kSep + kSep};
  QStringList lines;
  QVERIFY(ReadProgramLines(File("programs.dat"), lines));
  QCOMPARE(lines, expected);
  QCOMPARE(FApplied, QList<QStringList>{expected});
  QCOMPARE(form.result(), 1);
}

void OptionsListsTest::chosenProgramFileNamesOnlyAnUntypedEntry_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("expected");
  QTest::newRow("new entry") << QString() << "gimp-2.10";
  // A name made of blanks counts as no name and is replaced like that of a new entry.
  QTest::newRow("blank name") << "  " << "gimp-2.10";
  QTest::newRow("typed name kept") << "Bilder" << "Bilder";
}

void OptionsListsTest::chosenProgramFileNamesOnlyAnUntypedEntry() {
  QFETCH(QString, typed);
  QFETCH(QString, expected);
  TformOptionsPrograms form({}, Host());
  form.DoProgramsAdd();
  // A null string means that nothing is typed at all. The blank name is not null and does go
  // through the edit.
  if (!typed.isNull())
    form.editProgramsName->setText(typed);
  TModalReply chosen;
  chosen.Result = 1;
  // Only the last suffix is dropped for the name: "gimp-2.10.bin" becomes "gimp-2.10", although a
  // dot remains in it.
  chosen.Files = {"/usr/bin/gimp-2.10.bin"};
  FReplies << chosen;
  form.DoProgramsOpenDlg();
  QCOMPARE(FRequests.size(), 1);
  QCOMPARE(FRequests[0].Filter, QString("Anwendungen|*|Alle Dateien|*"));
  QCOMPARE(FRequests[0].FilterIndex, 1);
  QCOMPARE(form.editProgramsPath->text(), QString("/usr/bin/gimp-2.10.bin"));
  QCOMPARE(form.editProgramsName->text(), expected);
}

void OptionsListsTest::clearedNameTakesTheProgramFileName() {
  TformOptionsPrograms form({Line("Zeichnen", "/opt/draw/inkscape.AppImage", "", "")}, Host());
  form.listBoxPrograms->setCurrentRow(0);
  form.editProgramsName->clear();
  // Taking the entry over with an empty name falls back on the file name of the path. The stored
  // line, the list and the edit must then agree on it.
  form.DoProgramsOk();
  QCOMPARE(form.FPrograms, QStringList{Line("inkscape", "/opt/draw/inkscape.AppImage", "", "")});
  QCOMPARE(ListTexts(form.listBoxPrograms), QStringList{"inkscape"});
  QCOMPARE(form.editProgramsName->text(), QString("inkscape"));
}

void OptionsListsTest::leavingAnEditTakesTheEntryOver() {
  TformOptionsPrograms form({Line("b", "/b", "", ""), Line("c", "/c", "", "")}, Host());
  form.show();
  // Moving the focus between edits works only in an active window, and leaving the edit is what
  // takes the entry over here.
  QVERIFY(QTest::qWaitForWindowActive(&form));
  form.listBoxPrograms->setCurrentRow(1);
  form.editProgramsName->setFocus();
  // Renaming "c" to "a" changes its place in the order from row 1 to row 0, so the index has to
  // move with the entry. A stale index would make the next edit hit "b".
  form.editProgramsName->setText("a");
  form.editProgramsPath->setFocus();
  // The renamed entry moved to its sorted place and stays chosen.
  QCOMPARE(ListTexts(form.listBoxPrograms), (QStringList{"a", "b"}));
  QCOMPARE(form.listBoxPrograms->currentRow(), 0);
  QCOMPARE(form.FProgramIndex, 0);
  QCOMPARE(form.FPrograms.first(), Line("a", "/c", "", ""));
}

// A line with two separators has no working folder. It loads with that field empty and is written
// back in the full form with three.
void OptionsListsTest::threeFieldLineLoadsEmptyFolderAndSavesFour() {
  TformOptionsPrograms form({"Alt" + kSep + "/bin/alt" + kSep + "-x $filename$"}, Host());
  form.listBoxPrograms->setCurrentRow(0);
  QCOMPARE(form.editProgramsPath->text(), QString("/bin/alt"));
  QCOMPARE(form.editProgramsParameters->text(), QString("-x $filename$"));
  QCOMPARE(form.editWorkingDirectory->text(), QString());
  form.OkChanges();
  QStringList lines;
  QVERIFY(ReadProgramLines(File("programs.dat"), lines));
  QCOMPARE(lines, QStringList{Line("Alt", "/bin/alt", "-x $filename$", "")});
}

void OptionsListsTest::sameNamesStayNextToEachOther() {
  TformOptionsPrograms form({Line("Zed", "/z", "", ""), Line("edit", "/e1", "", ""), Line("Beta", "/b", "", ""),
                             Line("Edit", "/e2", "", "")},
                            Host());
  // Sorting ignores case, so "edit" and "Edit" come between "Beta" and "Zed", and the two keep the
  // order they were given in.
  QCOMPARE(ListTexts(form.listBoxPrograms), (QStringList{"Beta", "edit", "Edit", "Zed"}));
  form.DoProgramsAdd();
  form.editProgramsName->setText("edit");
  form.DoProgramsOk();
  QCOMPARE(ListTexts(form.listBoxPrograms), (QStringList{"Beta", "edit", "edit", "Edit", "Zed"}));
  QCOMPARE(form.FPrograms.size(), 5);
  // The empty path shows that the new entry is still the chosen one, and not its namesake with the
  // path "/e1".
  QCOMPARE(form.editProgramsName->text(), QString("edit"));
  QCOMPARE(form.editProgramsPath->text(), QString());
}

void OptionsListsTest::deleteAsksAndCancelKeeps_data() {
  QTest::addColumn<int>("answer");
  QTest::addColumn<QStringList>("names");
  // Answer 6 confirms the deletion and 2 cancels it.
  QTest::newRow("confirmed") << 6 << QStringList{"b"};
  QTest::newRow("cancelled") << 2 << QStringList{"a", "b"};
}

void OptionsListsTest::deleteAsksAndCancelKeeps() {
  QFETCH(int, answer);
  QFETCH(QStringList, names);
  TformOptionsPrograms form({Line("a", "/a", "", ""), Line("b", "/b", "", "")}, Host());
  form.listBoxPrograms->setCurrentRow(0);
  TModalReply reply;
  reply.Result = answer;
  FReplies << reply;
  QTest::keyClick(form.listBoxPrograms, Qt::Key_Delete);
  QCOMPARE(FRequests.size(), 1);
  QCOMPARE(ListTexts(form.listBoxPrograms), names);
  QCOMPARE(form.FPrograms.size(), names.size());
  // What is chosen afterwards is the first entry either way.
  QCOMPARE(form.FProgramIndex, 0);
  // After a confirmed deletion "b" has moved up to index 0 and the edits must show it; after a
  // cancelled one they still show "a".
  QCOMPARE(form.editProgramsName->text(), names.first());
}

void OptionsListsTest::placeholderReplacesTheSelection() {
  TformOptionsPrograms form({Line("a", "/a", "--open X --new", "")}, Host());
  form.listBoxPrograms->setCurrentRow(0);
  // Position 7 is the "X" in "--open X --new". The nine characters of "$webname$" replace it,
  // which leaves the cursor behind them at 7 + 9 = 16.
  form.editProgramsParameters->setSelection(7, 1);
  form.buttonWebname->click();
  QCOMPARE(form.editProgramsParameters->text(), QString("--open $webname$ --new"));
  QCOMPARE(form.editProgramsParameters->cursorPosition(), 16);
}

void OptionsListsTest::failedProgramsWriteKeepsEditorOpen() {
  QVERIFY(WriteProgramLines(File("programs.dat"), {Line("old", "/o", "", "")}));
  // Set only after the old file has been written, because from here on every write through the
  // hook fails.
  SetAtomicWriteFault([](const QString &) { return true; });
  TformOptionsPrograms form({Line("old", "/o", "", "")}, Host());
  form.DoProgramsAdd();
  form.buttonOk->click();
  QCOMPARE(FRequests.size(), 1);
  QCOMPARE(FRequests[0].Kind, TModalRequest::MessageBox);
  QVERIFY(FRequests[0].Text.contains("programs.dat"));
  // The new list must not be applied when it could not be stored. The form also keeps result 0, so
  // the user can try again without losing the entry.
  QVERIFY(FApplied.isEmpty());
  QCOMPARE(form.result(), 0);
  QStringList lines;
  QVERIFY(ReadProgramLines(File("programs.dat"), lines));
  QCOMPARE(lines, QStringList{Line("old", "/o", "", "")});
}

void OptionsListsTest::websitesAreSavedSortedAndMenuRebuilt() {
  QVERIFY(WriteProgramLines(File("websites.dat"), {"http://zeta.example", "alpha.example"}));
  int rebuilt = 0;
  TformOptionsWebsites form(File("websites.dat"), [&rebuilt] { ++rebuilt; });
  QCOMPARE(form.Lines(), (QStringList{"http://zeta.example", "alpha.example"}));
  // The line end after the last address must not turn into an empty entry.
  form.editor->setPlainText("https://Mid.example\nhttp://zeta.example\nalpha.example\n");
  form.buttonOk->click();
  // Whole lines are sorted, including the scheme. "http:" comes before "https", so zeta stands
  // ahead of Mid.
  const QStringList sorted{"alpha.example", "http://zeta.example", "https://Mid.example"};
  QStringList lines;
  QVERIFY(ReadProgramLines(File("websites.dat"), lines));
  QCOMPARE(lines, sorted);
  QCOMPARE(form.Lines(), sorted);
  QCOMPARE(rebuilt, 1);
  QCOMPARE(form.result(), 1);
}

// A file that cannot be read is reported while the form is being built, and the list then starts
// empty. Discarding the form must not create the file.
void OptionsListsTest::missingWebsitesFileIsReportedAndOpensEmpty() {
  TformOptionsWebsites form(File("websites.dat"), nullptr);
  QCOMPARE(FRequests.size(), 1);
  QVERIFY(FRequests[0].Text.contains("websites.dat"));
  QVERIFY(form.Lines().isEmpty());
  form.DeleteChanges();
  QVERIFY(!QFileInfo::exists(File("websites.dat")));
}

void OptionsListsTest::favouritesAppearSortedInBothBoxes() {
  QComboBox left, right;
  left.setEditable(true);
  // The entries after the heading "Favoriten" are the favourites; what stands before it is kept
  // when they are replaced.
  left.addItems({"/home/u/history", "Favoriten", "/srv/old"});
  right.addItems({"Favoriten", "/srv/old", "/other"});
  TformOptionsFavorites form(&left, &right, "Favoriten");
  // The favourites are read from the left box: "/other", which only the right one has, does not
  // show up.
  QCOMPARE(form.Lines(), QStringList{"/srv/old"});
  form.editor->setPlainText("/var/www\n/Data\n/home/u/b\n");
  form.buttonOk->click();
  QCOMPARE(form.Lines(), (QStringList{"/Data", "/home/u/b", "/var/www"}));
  const auto items = [](const QComboBox &box) {
    QStringList texts;
    for (int i = 0; i < box.count(); ++i)
      texts << box.itemText(i);
    return texts;
  };
  QCOMPARE(items(left), (QStringList{"/home/u/history", "Favoriten", "/Data", "/home/u/b", "/var/www"}));
  // The right box receives the same new list after its heading, so its extra entry "/other" is
  // gone.
  QCOMPARE(items(right), (QStringList{"Favoriten", "/Data", "/home/u/b", "/var/www"}));
}

QTEST_MAIN(OptionsListsTest)
#include "OptionsLists_test.moc"
