// Tests of loading, closing and deleting a project in the main window.
#include "app/uMain.h"
#include "platform/text/ProgramFiles.h"
#include "webtools/BrowserPreviewController.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/uMainLists.h"
#include "services/uPaths.h"
#include "services/uSettingsIni.h"
#include "platform/ini/MemIniFile.h"
#include "tools/uDiff.h"
#include "tools/uFileView.h"
#include "webtools/uBrowserPreviewCommand.h"
#include "webtools/SearchController.h"
#include "webtools/uSearchFolder.h"
#include "workspace/uEditProject.h"
#include "workspace/ProjectController.h"
#include "workspace/uProjectInfo.h"
#include "support/MainWindowFixture.h"

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiSubWindow>
#include <QTreeWidget>
#include <QtTest>

// Takes projects through loading, closing, renaming and deletion in a complete main window. The
// state under test is spread over the global ProjectInfo, the open documents in OpenedFileList,
// the window's recent and project lists, and the side files next to the .hvp file. WriteProject
// makes the file and Answer lines up replies to the message boxes. Both come before the command
// they serve, and the number of recorded questions is often part of the result.
class MainProjectTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init();
  void cleanup();
  void loadFillsRecordListsAndPage();
  void missingProjectLeavesTheLists();
  void nameThatIsNoComponentIsRefused();
  void closeAsksOnceForProjectDocuments_data();
  void closeAsksOnceForProjectDocuments();
  void deleteTrashesProjectFiles_data();
  void deleteTrashesProjectFiles();
  void deleteNeverTrashesHomeFolder();
  void searchAndPreviewSeeTheOpenProject();
  void dragsFromTheTreeOpenTheSelectedFile();
  void optionsRenameAndExclude_data();
  void optionsRenameAndExclude();

private:
  QString Path(const QString &name) const { return FFixture.FilePath(name); }
  QString WriteProject(const QString &name, const QStringList &lines);
  // Answers every message box with the next answer and records its text.
  void Answer(QList<int> answers);
  TMainWindowFixture FFixture;
  QStringList FAsked;
};

// The name given here is only the file's name. The project's own name comes from the Name= line,
// and the two may differ. p/web is created in any case, so it is there for projects that use it as
// working folder.
QString MainProjectTest::WriteProject(const QString &name, const QStringList &lines) {
  const QString file = Path(QStringLiteral("p/") + name + QStringLiteral(".hvp"));
  [&] { QVERIFY(QDir().mkpath(Path(QStringLiteral("p/web")))); }();
  [&] { QVERIFY(WriteProgramLines(file, lines)); }();
  return file;
}

// Dialogs other than message boxes get no answer from here. Once the answers run out, the reply is
// Cancel. FAsked is not cleared, so its size keeps growing over several calls within one test.
void MainProjectTest::Answer(QList<int> answers) {
  SetModalAnswerer([this, answers](const TModalRequest &request) mutable -> std::optional<TModalReply> {
    if (request.Kind != TModalRequest::MessageBox)
      return std::nullopt;
    FAsked << request.Text;
    TModalReply reply;
    reply.Result = answers.isEmpty() ? mrCancel : answers.takeFirst();
    return reply;
  });
}

void MainProjectTest::init() {
  QVERIFY(FFixture.Prepare());
  // Keeps data that is stored by the XDG rules, such as the trash, inside the fixture's folder.
  qputenv("XDG_DATA_HOME", Path(QStringLiteral("xdg")).toUtf8());
  FAsked.clear();
  ProjectInfo = TProjectInfo();
}

void MainProjectTest::cleanup() {
  FFixture.Release();
  ProjectInfo = TProjectInfo();
}

void MainProjectTest::loadFillsRecordListsAndPage() {
  const QString file = WriteProject(QStringLiteral("Site"), {"[Options]", "Name=A&B", "[Dir]", "Files=web\\", "Images=..\\pics\\"});
  // The name comes from the file, not from its file name.
  QVERIFY(QFile::rename(file, Path(QStringLiteral("p/A&B.hvp"))));
  TformMain main;
  // The load resolves relative folders, but it must do so without leaving the process in another
  // directory.
  const QString before = QDir::currentPath();
  main.Projects().DoLoadProject(Path(QStringLiteral("p/A&B.hvp")));
  QCOMPARE(QDir::currentPath(), before);
  QVERIFY(ProjectInfo.Open);
  QCOMPARE(ProjectInfo.FilesDir, Path(QStringLiteral("p/web/")));
  QCOMPARE(ProjectInfo.ImagesDir, Path(QStringLiteral("pics/")));
  // Loading creates each side file that is missing, named after the project.
  for (QLatin1StringView suffix : kProjectSideSuffixes)
    QVERIFY(QFileInfo::exists(Path(QStringLiteral("p/A&B") + suffix)));
  // A single & in a label marks a shortcut letter, so it is doubled to be shown as itself.
  QCOMPARE(main.Projects().ProjectCaption()->text(), QStringLiteral("A&&B"));
  QCOMPARE(main.tbxMRUListProject.Items.value(0), Path(QStringLiteral("p/A&B.hvp")));
  QCOMPARE(main.Projects().listViewProjects->topLevelItemCount(), 1);
  QCOMPARE(main.Projects().listViewProjects->topLevelItem(0)->text(1), Path(QStringLiteral("p/")));
  // The tree and the list of projects take turns: the tree shows while a project is open, the list
  // while none is.
  QVERIFY(!main.Projects().treeViewProject->isHidden());
  QVERIFY(main.Projects().listViewProjects->isHidden());
  QVERIFY(main.actionProjectClose->isEnabled());
  main.actionProjectClose->trigger();
  QVERIFY(!ProjectInfo.Open);
  QVERIFY(ProjectInfo.FilesDir.isEmpty());
  QVERIFY(main.Projects().ProjectCaption()->text().isEmpty());
  QVERIFY(main.Projects().treeViewProject->isHidden());
  QVERIFY(!main.Projects().listViewProjects->isHidden());
  QVERIFY(!main.actionProjectClose->isEnabled());
  // Loading again does not add a second row.
  main.Projects().DoLoadProject(Path(QStringLiteral("p/A&B.hvp")));
  QCOMPARE(main.Projects().listViewProjects->topLevelItemCount(), 1);
}

void MainProjectTest::missingProjectLeavesTheLists() {
  TformMain main;
  const QString gone = Path(QStringLiteral("p/Gone.hvp"));
  main.tbxMRUListProject.Add(gone);
  // The row holds the name and the folder, from which the command has to form p/Gone.hvp.
  auto *row = new QTreeWidgetItem(main.Projects().listViewProjects, {QStringLiteral("Gone"), Path(QStringLiteral("p/"))});
  new QTreeWidgetItem(main.Projects().listViewProjects, {QStringLiteral("Other"), Path(QStringLiteral("p/"))});
  main.Projects().listViewProjects->setCurrentItem(row);
  Answer({mrOk});
  main.Projects().DoOpenProjectByListView();
  QCOMPARE(FAsked.size(), 1);
  QVERIFY(FAsked[0].contains(gone));
  QVERIFY(main.tbxMRUListProject.Items.isEmpty());
  QCOMPARE(main.Projects().listViewProjects->topLevelItemCount(), 1);
  // Other.hvp doesn't exist either, but only the project that was asked for loses its row.
  QCOMPARE(main.Projects().listViewProjects->topLevelItem(0)->text(0), QStringLiteral("Other"));
  QVERIFY(!ProjectInfo.Open);
}

// Side files are named after the project, so "../x" would put them one level above p/. The load
// has to stop before it writes anything, which is why both p/ and the folder above it are listed.
void MainProjectTest::nameThatIsNoComponentIsRefused() {
  const QString file = WriteProject(QStringLiteral("Site"), {"[Options]", "Name=../x"});
  TformMain main;
  Answer({mrOk});
  main.Projects().DoLoadProject(file);
  QCOMPARE(FAsked.size(), 1);
  QVERIFY(!ProjectInfo.Open);
  QCOMPARE(QDir(Path(QStringLiteral("p"))).entryList(QDir::Files), QStringList{"Site.hvp"});
  QCOMPARE(QDir(FFixture.Path()).entryList(QDir::Files), QStringList());
  QVERIFY(main.tbxMRUListProject.Items.isEmpty());
}

void MainProjectTest::closeAsksOnceForProjectDocuments_data() {
  QTest::addColumn<int>("answer");
  QTest::addColumn<QStringList>("stillOpen");
  QTest::newRow("no keeps all") << int(mrNo) << QStringList{"p/web/a.css", "p/web/b.css", "other.css"};
  QTest::newRow("yes closes the project's") << int(mrYes) << QStringList{"other.css"};
}

void MainProjectTest::closeAsksOnceForProjectDocuments() {
  QFETCH(int, answer);
  QFETCH(QStringList, stillOpen);
  const QString file = WriteProject(QStringLiteral("Site"), {"[Options]", "Name=Site", "[Dir]", "Files=web/"});
  TformMain main;
  main.Projects().DoLoadProject(file);
  // Two documents lie in the working folder and one outside it. Only the first two belong to the
  // project.
  for (const char *name : {"p/web/a.css", "p/web/b.css", "other.css"}) {
    QVERIFY(WriteProgramLines(Path(name), {"p {}"}));
    QVERIFY(main.CreateMDIChild(Path(name)));
  }
  Answer({answer});
  main.Projects().DoCloseProject();
  // One question covers both project documents.
  QCOMPARE(FAsked.size(), 1);
  QStringList expected;
  for (const QString &name : stillOpen)
    expected << Path(name);
  // The documents that remain keep the order in which they were opened.
  QCOMPARE(OpenedFileList, expected);
  // A close through the options' reload does not ask, and the next close asks again.
  main.Projects().DoLoadProject(file);
  // Holds for this one close. Loading the project again below makes the next close ask.
  ProjectInfo.AskCloseFiles = false;
  main.Projects().DoCloseProject();
  QCOMPARE(FAsked.size(), 1);
  main.Projects().DoLoadProject(file);
  main.Projects().DoCloseProject();
  // After No the documents are still open, so there is something to ask about again. After Yes
  // they were closed the first time, and the count stays at 1.
  QCOMPARE(FAsked.size(), answer == mrNo ? 2 : 1);
}

void MainProjectTest::deleteTrashesProjectFiles_data() {
  QTest::addColumn<int>("second");
  QTest::addColumn<bool>("filesGone");
  QTest::newRow("project files only") << int(mrNo) << false;
  QTest::newRow("with the working folder") << int(mrYes) << true;
}

void MainProjectTest::deleteTrashesProjectFiles() {
  QFETCH(int, second);
  QFETCH(bool, filesGone);
  const QString file = WriteProject(QStringLiteral("Site"), {"[Options]", "Name=Site", "[Dir]", "Files=web/"});
  QVERIFY(WriteProgramLines(Path(QStringLiteral("p/web/index.php")), {"<?php"}));
  // Lies next to the project file and has the same ending as the side files, but doesn't belong to
  // the project, so it has to survive.
  QVERIFY(WriteProgramLines(Path(QStringLiteral("p/other.dat")), {"x"}));
  TformMain main;
  main.Projects().DoLoadProject(file);
  // The first answer confirms the deletion, the second decides about the working folder.
  Answer({mrOk, second});
  main.actionProjectDelete->trigger();
  QCOMPARE(FAsked.size(), 2);
  QVERIFY(!ProjectInfo.Open);
  // Only files are listed, so it makes no difference here whether p/web itself is still there.
  QCOMPARE(QDir(Path(QStringLiteral("p"))).entryList(QDir::Files), QStringList{"other.dat"});
  QCOMPARE(!QFileInfo::exists(Path(QStringLiteral("p/web/index.php"))), filesGone);
}

void MainProjectTest::deleteNeverTrashesHomeFolder() {
  const QByteArray home = qgetenv("HOME");
  QVERIFY(QDir().mkpath(Path(QStringLiteral("home"))));
  // QDir::homePath() follows HOME, so the folder at stake is one made for this test and not the
  // user's own.
  qputenv("HOME", Path(QStringLiteral("home")).toUtf8());
  // Puts HOME back however the test ends, since a failed QVERIFY returns early.
  const auto restore = qScopeGuard([&home] { qputenv("HOME", home); });
  // The path is absolute and has no closing slash. Loading must take it as it is and add only the
  // slash.
  const QString file = WriteProject(QStringLiteral("Site"), {"[Options]", "Name=Site", "[Dir]", "Files=" + QDir::homePath()});
  const QString marker = QDir::homePath() + QStringLiteral("/.halvetra-project-test-marker");
  QVERIFY(WriteProgramLines(marker, {"x"}));
  TformMain main;
  main.Projects().DoLoadProject(file);
  QCOMPARE(ProjectInfo.FilesDir, QDir::homePath() + QLatin1Char('/'));
  Answer({mrOk, mrYes, mrOk});
  main.Projects().DoDeleteProject();
  QCOMPARE(FAsked.size(), 3);  // both questions and the refusal
  QVERIFY(QFileInfo::exists(marker));
  QVERIFY(QDir(QDir::homePath()).exists());
  // The refusal covers the home folder only; the project file itself is still deleted.
  QVERIFY(!QFileInfo::exists(file));
}

void MainProjectTest::searchAndPreviewSeeTheOpenProject() {
  const QString file = WriteProject(QStringLiteral("Site"), {"[Options]", "Name=Site", "UseStartFile=1",
                                                             "StartFile=web/index.php", "[Dir]", "Files=web/"});
  // Written before the load, which takes the extra files from it.
  QVERIFY(WriteProgramLines(Path(QStringLiteral("p/Site_files.dat")), {Path(QStringLiteral("extra.php"))}));
  TformMain main;
  QVERIFY(!main.BrowserPreview().PreviewProject().Open);
  main.Projects().DoLoadProject(file);
  const TPreviewProject preview = main.BrowserPreview().PreviewProject();
  QVERIFY(preview.Open);
  QVERIFY(preview.UseStartFile);
  // The start file is relative to the project file's folder p/, not to the working folder, so web/
  // appears once in the result.
  QCOMPARE(preview.StartFile, Path(QStringLiteral("p/web/index.php")));
  QCOMPARE(preview.FilesDir, Path(QStringLiteral("p/web/")));
  QCOMPARE(preview.Files, QStringList{Path(QStringLiteral("extra.php"))});
  main.Search().SearchFolder()->findChild<QPushButton *>(QStringLiteral("buttonSetProject"))->click();
  QCOMPARE(main.Search().SearchFolder()->findChild<QComboBox *>(QStringLiteral("comboBox"))->currentText(),
           Path(QStringLiteral("p/web/")));
  QCOMPARE(main.Search().SearchFolder()->ProjectFilesChosen(true, {}), QStringList{Path(QStringLiteral("extra.php"))});
  main.Projects().DoCloseProject();
  // The preview is asked again, since the copy taken above still describes the project as open.
  QVERIFY(!main.BrowserPreview().PreviewProject().Open);
}

void MainProjectTest::dragsFromTheTreeOpenTheSelectedFile() {
  const QString file = WriteProject(QStringLiteral("Site"), {"[Options]", "Name=Site", "[Dir]", "Files=web/"});
  const QString page = Path(QStringLiteral("p/web/a.css"));
  QVERIFY(WriteProgramLines(page, {"p {}"}));
  TformMain main;
  main.Projects().DoLoadProject(file);
  auto *folder = new QTreeWidgetItem(main.Projects().treeViewProject, {QStringLiteral("web")});
  // The first flag is false for the folder and true for the file below. With the folder current,
  // there is no selected project file to open.
  SetProjectFile(folder, {Path(QStringLiteral("p/web")), false, false});
  auto *node = new QTreeWidgetItem(main.Projects().treeViewProject, {QStringLiteral("a.css")});
  SetProjectFile(node, {page, true, false});
  main.Projects().treeViewProject->setCurrentItem(folder);
  QVERIFY(main.Projects().SelectedProjectFile().isEmpty());
  main.Projects().treeViewProject->setCurrentItem(node);
  main.FormDragDrop(main.Projects().treeViewProject);
  QCOMPARE(OpenedFileList, QStringList{page});
  TMemIniFile settings(UserDataPath(QStringLiteral("data/config.dat")));
  TMemIniFile *const own = SettingsIni;
  // The diff window needs settings to work with, so the test lends it its own. The guard is
  // declared after the settings object and therefore runs before that is destroyed, so the global
  // never points to a dead object.
  SettingsIni = &settings;
  const auto restore = qScopeGuard([own] { SettingsIni = own; });
  main.actionFileDiff->trigger();
  QVERIFY(formDiff);
  QCOMPARE(formDiff->Frame()->DraggedFileName(main.Projects().treeViewProject), page);
  // Deleted by hand while the borrowed settings are still in place.
  delete formDiff;
}

void MainProjectTest::optionsRenameAndExclude_data() {
  QTest::addColumn<QString>("newName");
  QTest::newRow("renamed") << "Neu";
  QTest::newRow("same name renames nothing") << "Site";
}

void MainProjectTest::optionsRenameAndExclude() {
  QFETCH(QString, newName);
  const QString file = WriteProject(QStringLiteral("Site"), {"[Options]", "Name=Site", "[Dir]", "Files=web/"});
  QVERIFY(QDir().mkpath(Path(QStringLiteral("p/web/Old"))));
  QVERIFY(QDir().mkpath(Path(QStringLiteral("p/web/css"))));
  const QString page = Path(QStringLiteral("p/web/index.php"));
  QVERIFY(WriteProgramLines(page, {"<?php"}));
  TformMain main;
  main.Projects().DoLoadProject(file);
  // Gives the side file content that can be recognised. A rename has to carry it along, where
  // merely creating an empty file under the new name would lose it.
  QVERIFY(WriteProgramLines(Path(QStringLiteral("p/Site_todo.dat")), {"to do"}));
  QVERIFY(main.CreateMDIChild(page));
  QStringList asked;
  SetModalAnswerer([&asked, newName](const TModalRequest &request) -> std::optional<TModalReply> {
    auto *dialog = qobject_cast<TformEditProject *>(request.Dialog);
    // Whatever is not the options dialog is recorded and answered No. The check after the trigger
    // expects that nothing was.
    if (!dialog) {
      asked << request.Text;
      return TModalReply{mrNo};
    }
    dialog->editName->setText(newName);
    const QList<QListWidgetItem *> rows = dialog->listBox->findItems(QStringLiteral("Old"), Qt::MatchExactly);
    // Unchecking the row excludes the folder from the project.
    rows.value(0)->setCheckState(Qt::Unchecked);
    return TModalReply{1};
  });
  main.actionProjectOptions->trigger();
  QVERIFY(asked.isEmpty());  // the reload does not ask about the open page
  QCOMPARE(OpenedFileList, QStringList{page});
  QVERIFY(ProjectInfo.Open);
  QCOMPARE(ProjectInfo.Name, newName);
  QStringList expected{newName + ".hvp"};
  for (QLatin1StringView suffix : kProjectSideSuffixes)
    expected << newName + suffix;
  expected.sort();
  // The listing must match exactly, so after the change to "Neu" no file may still be called Site.
  QCOMPARE(QDir(Path(QStringLiteral("p"))).entryList(QDir::Files, QDir::Name), expected);
  QStringList todo;
  QVERIFY(ReadProgramLines(Path(QStringLiteral("p/")) + newName + "_todo.dat", todo));
  QCOMPARE(todo, QStringList{"to do"});
  QStringList excluded;
  QVERIFY(ReadProgramLines(Path(QStringLiteral("p/")) + newName + "_excludedsubdirs.dat", excluded));
  // Excluded folders are stored as full paths in lower case with a closing slash, so p/web/Old
  // ends in p/web/old/.
  QCOMPARE(excluded, QStringList{Path(QStringLiteral("p/web/old/")).toLower()});
  QStringList shown;
  for (int i = 0; i < main.Projects().treeViewProject->topLevelItemCount(); ++i)
    shown << main.Projects().treeViewProject->topLevelItem(i)->text(0);
  QCOMPARE(shown, (QStringList{"css", "index.php"}));
  // The renamed project replaces its old row; a second one would still point to a file that is
  // gone.
  QCOMPARE(main.Projects().listViewProjects->topLevelItemCount(), 1);
  QCOMPARE(main.Projects().listViewProjects->topLevelItem(0)->text(0), newName);
}

QTEST_MAIN(MainProjectTest)
#include "MainProject_test.moc"
