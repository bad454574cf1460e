// Tests of the open and save dialogs with the extra folder panel.
#include "services/widgets/hvOpenDialog.h"
#include "app/uMain.h"
#include "documents/uHighlighterExtensions.h"
#include "platform/ini/MemIniFile.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/widgets/hvSaveDialog.h"
#include "services/uPaths.h"
#include "support/FileListTexts.h"
#include "support/MainWindowFixture.h"
#include "tools/uDiffReport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTemporaryDir>
#include <QtTest>

class FileDialogsTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase();
  void cleanup();
  void answeredByTest_data();
  void answeredByTest();
  void folderListChangesFolder();
  void saveDialogWordWrapBox();
  void listsFollowTheProgramsLanguage_data();
  void listsFollowTheProgramsLanguage();
  void programFiltersListFolderFiles_data();
  void programFiltersListFolderFiles();

private:
  // Lives as long as the test object, so the folders are made once and removed at the end of the
  // run.
  QTemporaryDir FDir;
};

void FileDialogsTest::initTestCase() {
  QVERIFY(FDir.isValid());
  QVERIFY(QDir().mkpath(FDir.filePath(QStringLiteral("one"))));
  QVERIFY(QDir().mkpath(FDir.filePath(QStringLiteral("two"))));
  QFile file(FDir.filePath(QStringLiteral("two/page.html")));
  QVERIFY(file.open(QIODevice::WriteOnly));
  QVERIFY(QDir().mkpath(FDir.filePath(QStringLiteral("list/sub"))));
  // One name for each kind of filter under test. Makefile has no extension and f.xyz an unknown
  // one, so both show up only under a filter for all files.
  for (const char *name : {"a.html", "b.php", "c.css", "d.png", "e.txt", "f.xyz", "g.smt", "Makefile"}) {
    QFile listed(FDir.filePath(QStringLiteral("list/") + QLatin1String(name)));
    QVERIFY(listed.open(QIODevice::WriteOnly));
  }
}

namespace {

// The files (not folders) the dialog's list shows for its folder, sorted; waits
// until the list has loaded them or `expected` shows up.
QStringList ListedFiles(QFileDialog *dialog, const QStringList &expected) {
  auto *model = dialog->findChild<QFileSystemModel *>();
  // The text stands in for a file name, so a dialog without a file model fails the comparison with
  // a readable message instead of crashing.
  if (!model)
    return {QStringLiteral("no file list")};
  QStringList names;
  QElapsedTimer timer;
  timer.start();
  do {
    // QFileSystemModel reads folders in a background thread and adds the rows through the event
    // loop, so the wait has to process events; a plain sleep would never see them.
    QTest::qWait(20);
    names.clear();
    const QModelIndex root = model->index(dialog->directory().absolutePath());
    for (int row = 0; row < model->rowCount(root); ++row) {
      const QModelIndex item = model->index(row, 0, root);
      if (!model->isDir(item))
        names << model->fileName(item);
    }
    // The sort is by character code, so expected lists must be in that order too: "Makefile" comes
    // before "a.html" because capitals sort first.
    names.sort();
  } while (names != expected && timer.elapsed() < 5000);
  // After five seconds without a match the last list is returned, so the caller's comparison shows
  // what was really listed.
  return names;
}

}  // namespace

// The answerers capture local variables of the test by reference. Removing them after each test
// keeps a later dialog from calling into variables that are gone.
void FileDialogsTest::cleanup() { SetModalAnswerer(nullptr); }

void FileDialogsTest::answeredByTest_data() {
  QTest::addColumn<bool>("save");
  QTest::addColumn<bool>("multi");
  QTest::addColumn<int>("result");
  QTest::addColumn<int>("kind");
  QTest::addColumn<bool>("chosen");
  QTest::newRow("open") << false << false << int(mrOk) << int(TModalRequest::OpenFile) << true;
  QTest::newRow("open several") << false << true << int(mrOk) << int(TModalRequest::OpenFiles) << true;
  // The reply still carries a file here; a cancelled dialog must leave Files empty in spite of it.
  QTest::newRow("open cancelled") << false << false << int(mrCancel) << int(TModalRequest::OpenFile) << false;
  QTest::newRow("save") << true << false << int(mrOk) << int(TModalRequest::SaveFile) << true;
}

void FileDialogsTest::answeredByTest() {
  QFETCH(bool, save);
  QFETCH(bool, multi);
  QFETCH(int, result);
  QFETCH(int, kind);
  QFETCH(bool, chosen);
  TModalRequest asked;
  const QStringList files{FDir.filePath(QStringLiteral("two/page.html"))};
  // Every request gets a reply, so Execute never reaches a real dialog and only the translation
  // between dialog fields and request is tested.
  SetModalAnswerer([&](const TModalRequest &request) -> std::optional<TModalReply> {
    asked = request;
    return TModalReply{result, files, 2};
  });
  ThvSaveDialog saveDialog;
  ThvOpenDialog openDialog;
  // The save dialog is used through a reference to the open dialog's type, so the same checks
  // cover both, and Execute must still ask the kind of question that fits the real object.
  ThvOpenDialog &dialog = save ? saveDialog : openDialog;
  dialog.Title = QStringLiteral("Öffnen");
  dialog.InitialDir = FDir.path();
  dialog.Filter = QStringLiteral("HTML|*.html;*.htm|Alle Dateien|*.*");
  dialog.AllowMultiSelect = multi;
  QCOMPARE(dialog.Execute(), chosen);
  QCOMPARE(int(asked.Kind), kind);
  QCOMPARE(asked.Caption, QStringLiteral("Öffnen"));
  QCOMPARE(asked.Directory, FDir.path());
  // FilterIndex was not set, so the request shows the default, 1; the index counts from 1. The
  // reply then answers 2, which an accepted dialog takes over below.
  QCOMPARE(asked.FilterIndex, 1);
  QCOMPARE(dialog.Files, chosen ? files : QStringList());
  if (chosen) {
    QCOMPARE(dialog.FileName, files.first());
    QCOMPARE(dialog.FilterIndex, 2);
  }
}

// The real dialog runs when the test does not answer the file question itself.
void FileDialogsTest::folderListChangesFolder() {
  const QString one = FDir.filePath(QStringLiteral("one")), two = FDir.filePath(QStringLiteral("two"));
  QString before, after;
  int offered = 0;
  SetModalAnswerer([&](const TModalRequest &request) -> std::optional<TModalReply> {
    // Declining the file question is what makes the real dialog run. It comes back as a
    // ModalDialog request with Dialog set, and only that one is answered.
    if (request.Kind != TModalRequest::ModalDialog)
      return std::nullopt;
    auto *dialog = qobject_cast<QFileDialog *>(request.Dialog);
    auto *panel = dialog->findChild<QWidget *>(QStringLiteral("ExtraPanel"));
    auto *folders = panel->findChild<QComboBox *>(QStringLiteral("comboBoxFolders"));
    before = dialog->directory().absolutePath();
    offered = folders->count();
    folders->setCurrentIndex(1);
    // QComboBox emits activated only for a choice made by the user. setCurrentIndex alone does
    // not, so the signal is sent by hand to trigger the folder change.
    Q_EMIT folders->activated(1);
    after = dialog->directory().absolutePath();
    // The file is selected after the folder has changed, and its path is absolute, so the result
    // does not depend on the folder shown.
    dialog->selectFile(two + QStringLiteral("/page.html"));
    return TModalReply{mrOk};
  });
  ThvOpenDialog dialog;
  dialog.InitialDir = one;
  dialog.Filter = QStringLiteral("HTML|*.html|Alle Dateien|*.*");
  dialog.FilterIndex = 2;
  dialog.Folders = {one, two};
  QVERIFY(dialog.Execute());
  QCOMPARE(offered, 2);
  QCOMPARE(before, one);
  QCOMPARE(after, two);
  QCOMPARE(dialog.Files, QStringList{two + QStringLiteral("/page.html")});
  // The index goes through the real dialog and back: the second filter entry was preset, nobody
  // changed it, so 2 must return.
  QCOMPARE(dialog.FilterIndex, 2);
}

void FileDialogsTest::saveDialogWordWrapBox() {
  QString caption;
  // Starts as true so that the later check for false also proves that the answerer ran and read
  // the box.
  bool tickedBefore = true;
  SetModalAnswerer([&](const TModalRequest &request) -> std::optional<TModalReply> {
    if (request.Kind != TModalRequest::ModalDialog)
      return std::nullopt;
    auto *dialog = qobject_cast<QFileDialog *>(request.Dialog);
    auto *wrap = dialog->findChild<QCheckBox *>(QStringLiteral("checkBoxWordWrap"));
    caption = wrap->text();
    tickedBefore = wrap->isChecked();
    wrap->setChecked(true);
    dialog->selectFile(FDir.filePath(QStringLiteral("one/new.html")));
    return TModalReply{mrOk};
  });
  ThvSaveDialog dialog;
  dialog.InitialDir = FDir.filePath(QStringLiteral("one"));
  dialog.WordWrapCaption = QStringLiteral("Zeilenumbruch");
  QVERIFY(dialog.Execute());
  QCOMPARE(caption, QStringLiteral("Zeilenumbruch"));
  QVERIFY(!tickedBefore);
  // The tick set inside the dialog has to reach the WordWrap field once the dialog is accepted.
  QVERIFY(dialog.WordWrap);
  QCOMPARE(dialog.FileName, FDir.filePath(QStringLiteral("one/new.html")));
}

void FileDialogsTest::listsFollowTheProgramsLanguage_data() {
  QTest::addColumn<bool>("save");
  QTest::newRow("open") << false;
  QTest::newRow("save") << true;
}

// Sizes and dates are written in the program's language, not in the system's.
void FileDialogsTest::listsFollowTheProgramsLanguage() {
  QFETCH(bool, save);
  // The program's locale is made different from the system's on purpose; with equal locales a
  // dialog that used the wrong one would still pass.
  const QLocale program = UseProgramLocaleOtherThanSystem();
  // The default locale is global to the process. The guard restores it even when a failed check
  // leaves the test early.
  const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::system()); });
  const QString folder = FDir.filePath(QStringLiteral("sizes"));
  QVERIFY(WriteFileListFolder(folder));
  QStringList file, subFolder;
  SetModalAnswerer([&](const TModalRequest &request) -> std::optional<TModalReply> {
    if (request.Kind != TModalRequest::ModalDialog)
      return std::nullopt;
    auto *dialog = qobject_cast<QFileDialog *>(request.Dialog);
    file = ShownSizeAndDate(*dialog, QStringLiteral("data.html"));
    subFolder = ShownSizeAndDate(*dialog, QStringLiteral("sub"));
    // The texts are read while the dialog is open, so cancelling is enough and Execute returns
    // false.
    return TModalReply{mrCancel};
  });
  ThvSaveDialog saveDialog;
  ThvOpenDialog openDialog;
  ThvOpenDialog &dialog = save ? saveDialog : openDialog;
  dialog.InitialDir = folder;
  dialog.Filter = QStringLiteral("HTML|*.html|Alle Dateien|*.*");
  QVERIFY(!dialog.Execute());
  QCOMPARE(file, SizeAndDateIn(program, folder + QStringLiteral("/data.html")));
  QCOMPARE(subFolder, SizeAndDateIn(program, folder + QStringLiteral("/sub")));
}

// Every filter the program builds for its file dialogs, each entry chosen by
// its 1-based index, shows the files of a folder that it names.
void FileDialogsTest::programFiltersListFolderFiles_data() {
  QTest::addColumn<QString>("filter");
  QTest::addColumn<int>("index");
  QTest::addColumn<QStringList>("files");
  TMemIniFile map;
  // The second smarty extension, smt, is an extra mask: the g.smt rows below pass only if the
  // filters take over the whole list and not just its first entry.
  map.SetStrings({"[Extensions]", "srchtml=html;htm", "srcphp=php", "srccss=css", "srcsmarty=tpl;smt"});
  const THighlighterExtensions filters =
      ReadHighlighterExtensions(map, [](const QString &, const QString &text) { return text; });
  const QStringList all{"Makefile", "a.html", "b.php", "c.css", "d.png", "e.txt", "f.xyz", "g.smt"};
  // The index is 1-based, and the expected files are sorted as ListedFiles sorts them. The
  // compatible entry leaves out the image, the unknown extension and the file without one.
  QTest::newRow("documents: compatible") << filters.FilterDocuments << 1
                                         << QStringList{"a.html", "b.php", "c.css", "e.txt", "g.smt"};
  QTest::newRow("documents: all") << filters.FilterDocuments << 2 << all;
  QTest::newRow("documents: text") << filters.FilterDocuments << 4 << QStringList{"e.txt"};
  QTest::newRow("documents: html") << filters.FilterDocuments << 5 << QStringList{"a.html"};
  QTest::newRow("documents: smarty with extra mask") << filters.FilterDocuments << 9 << QStringList{"g.smt"};
  QTest::newRow("documents: images") << filters.FilterDocuments << 13 << QStringList{"d.png"};
  QTest::newRow("images") << filters.FilterImages << 1 << QStringList{"d.png"};
  QTest::newRow("images: png") << filters.FilterImages << 6 << QStringList{"d.png"};
  QTest::newRow("applications: all") << filters.FilterApplications << 2 << all;
  QTest::newRow("html") << filters.FilterHtml << 1 << QStringList{"a.html"};
  QTest::newRow("all") << filters.FilterAll << 1 << all;

  // The main window and the comparison report; every question they ask is answered.
  QString reportFilter;
  TMainWindowFixture fixture;
  QVERIFY(fixture.Prepare(TMainWindowFixture::TUserFolder::Empty));
  // Other questions are answered with OK so that nothing blocks the run. The save question of the
  // report is cancelled after its filter has been noted, so no report is written.
  SetModalAnswerer([&](const TModalRequest &request) -> std::optional<TModalReply> {
    if (request.Kind == TModalRequest::SaveFile)
      reportFilter = request.Filter;
    return TModalReply{request.Kind == TModalRequest::SaveFile ? int(mrCancel) : int(mrOk)};
  });
  {
    TformMain &main = fixture.Main();
    // Unlike the first row, g.smt is not expected: these filters come from the fixture's settings
    // and not from the map above.
    QTest::newRow("main: documents") << main.FOpenDialogFilter << 1
                                     << QStringList{"a.html", "b.php", "c.css", "e.txt"};
    QTest::newRow("main: all files") << main.FAllFilesFilter << 1 << all;
    QTest::newRow("main: applications") << main.FApplicationsFilter << 2 << all;
    QTest::newRow("main: images") << main.FImageDialogFilter << 1 << QStringList{"d.png"};
    TformDiffReport report;
    report.buttonSaveClick();
  }
  // The block has ended, so the report form is already destroyed when the fixture releases the
  // main window. The filter texts were copied into the test rows and outlive both.
  fixture.Release();
  QTest::newRow("comparison report: text") << reportFilter << 1 << QStringList{"e.txt"};
  QTest::newRow("comparison report: all") << reportFilter << 2 << all;
}

void FileDialogsTest::programFiltersListFolderFiles() {
  QFETCH(QString, filter);
  QFETCH(int, index);
  QFETCH(QStringList, files);
  QStringList listed;
  ThvOpenDialog dialog;
  dialog.InitialDir = FDir.filePath(QStringLiteral("list"));
  dialog.Filter = filter;
  dialog.FilterIndex = index;
  SetModalAnswerer([&](const TModalRequest &request) -> std::optional<TModalReply> {
    if (request.Kind != TModalRequest::ModalDialog)
      return std::nullopt;
    // The list is read inside the answerer because the file model exists only while the dialog
    // does. Passing the expected files lets the wait end as soon as they appear.
    listed = ListedFiles(qobject_cast<QFileDialog *>(request.Dialog), files);
    return TModalReply{mrCancel};
  });
  QVERIFY(!dialog.Execute());
  QCOMPARE(listed, files);
}

QTEST_MAIN(FileDialogsTest)
#include "FileDialogs_test.moc"
