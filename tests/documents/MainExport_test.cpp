// Tests of the export command: the file name of each filter, overwriting, the dialog's folders, the title, and a target that cannot be written.
#include "DocumentTestSupport.h"

#include "app/uMain.h"
#include "documents/InsertController.h"
#include "app/uMainChildren.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "workspace/uProjectInfo.h"
#include "support/MainWindowFixture.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Runs the export command on an open document and checks what it asked and what it wrote. A test
// queues its answers in FFixture.Replies before triggering the command, because the dialogs are
// answered while the trigger is still running; afterwards FFixture.Requests holds the questions in
// the order they came, the save dialog first and a message box second. The folder test installs
// its own answerer instead, since it has to work inside the dialog while that is open. The files
// left on disk decide the outcome, by name and by their first bytes.
class MainExportTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void init();
  void cleanup();
  void filterGivesTheExtension_data();
  void filterGivesTheExtension();
  void extendedNameAsksBeforeOverwriting_data();
  void extendedNameAsksBeforeOverwriting();
  void dialogOffersFavouriteAndProjectFolders();
  void untitledDocumentTitle();
  void folderInPlaceOfTheTargetFails();

private:
  TMainWindowFixture FFixture;
};

void MainExportTest::init() {
  QVERIFY(FFixture.Prepare());
}

void MainExportTest::cleanup() { FFixture.Release(); }

void MainExportTest::filterGivesTheExtension_data() {
  QTest::addColumn<QString>("chosen");
  // Filters count from 1: 1 is HTML, 2 is RTF, and 3 lies past the two the dialog is given.
  QTest::addColumn<int>("filter");
  QTest::addColumn<QString>("written");  // empty: nothing
  QTest::newRow("HTML without extension") << "seite" << 1 << "seite.html";
  QTest::newRow("RTF without extension") << "seite" << 2 << "seite.rtf";
  // An extension that was typed wins over the filter, even one that does not belong to it; the
  // content still follows the filter.
  QTest::newRow("RTF keeps a given extension") << "seite.doc" << 2 << "seite.doc";
  QTest::newRow("HTML keeps .html") << "seite.html" << 1 << "seite.html";
  QTest::newRow("another filter writes nothing") << "seite" << 3 << "";
}

void MainExportTest::filterGivesTheExtension() {
  QFETCH(QString, chosen);
  QFETCH(int, filter);
  QFETCH(QString, written);
  TformMain &main = FFixture.Main();
  QVERIFY(OpenWrittenFile(main, FFixture.FilePath("page.php"), "<p>Grüße</p>\r\n<?php echo $a; ?>\r\n"));
  // A folder of its own, so that its listing holds the export's output and not page.php.
  const QString out = FFixture.FilePath("out");
  QVERIFY(QDir().mkpath(out));
  // A reply to the save dialog carries the button, the chosen paths and the number of the filter.
  FFixture.Replies << TModalReply{mrOk, {QDir(out).filePath(chosen)}, filter};
  main.actionExport->trigger();
  // The target does not exist yet, so no question about overwriting follows the dialog.
  QCOMPARE(FFixture.Requests.size(), 1);
  QCOMPARE(FFixture.Requests[0].Kind, TModalRequest::SaveFile);
  // The proposed name is fixed and does not come from the open document.
  QCOMPARE(FFixture.Requests[0].FileName, QStringLiteral("unbenannt"));
  QCOMPARE(FFixture.Requests[0].Filter, QStringLiteral("HTML|*.htm;*.html;*.xhtml;*.shtml;*.tpl|RTF|*.rtf"));
  const QStringList files = QDir(out).entryList(QDir::Files);
  // Comparing the whole listing catches a file under a wrong name as well as a second file.
  QCOMPARE(files, written.isEmpty() ? QStringList() : QStringList{written});
  if (written.isEmpty())
    return;
  const QByteArray bytes = ReadBytes(QDir(out).filePath(written));
  // The first bytes tell the formats apart. For seite.doc they show that RTF was written under the
  // foreign extension.
  QVERIFY(bytes.startsWith(filter == 1 ? "<?xml" : "{\\rtf1"));
  QVERIFY(bytes.contains("Halvetra - Morvanti: page.php"));
}

void MainExportTest::extendedNameAsksBeforeOverwriting_data() {
  QTest::addColumn<QString>("chosen");
  QTest::addColumn<int>("filter");
  QTest::addColumn<QString>("existing");
  // The column is an int so that 0 can stand beside the two button codes, and the test can use it
  // as a condition.
  QTest::addColumn<int>("answer");  // 0: no question is expected
  QTest::newRow("HTML, yes replaces") << "out" << 1 << "out.html" << int(mrYes);
  QTest::newRow("HTML, no keeps the file") << "out" << 1 << "out.html" << int(mrNo);
  QTest::newRow("RTF, no keeps the file") << "out" << 2 << "out.rtf" << int(mrNo);
  // The dialog asked about a name that already had its extension.
  QTest::newRow("a full name is not asked twice") << "out.html" << 1 << "out.html" << 0;
}

// The extension put on after the dialog closed makes another file's name; the
// dialog never asked about that one, so the command does.
void MainExportTest::extendedNameAsksBeforeOverwriting() {
  QFETCH(QString, chosen);
  QFETCH(int, filter);
  QFETCH(QString, existing);
  QFETCH(int, answer);
  TformMain &main = FFixture.Main();
  QVERIFY(OpenWrittenFile(main, FFixture.FilePath("page.php"), "<p>x</p>\r\n"));
  const QString target = FFixture.FilePath(existing);
  // Known content in the way of the export; whether it survives shows if the target was replaced.
  QVERIFY(WriteBytes(target, "user's page"));
  FFixture.Replies << TModalReply{mrOk, {FFixture.FilePath(chosen)}, filter};
  // The second reply is queued only where a question is due, so the number of requests must be 2
  // with an answer and 1 without.
  if (answer)
    FFixture.Replies << TModalReply{answer};
  main.actionExport->trigger();
  QCOMPARE(FFixture.Requests.size(), answer ? 2 : 1);
  if (answer) {
    QCOMPARE(FFixture.Requests[1].Kind, TModalRequest::MessageBox);
    // The question has to name the file really at risk: for the chosen "out" that is the path
    // ending in out.html or out.rtf.
    QVERIFY2(FFixture.Requests[1].Text.contains(target), qPrintable(FFixture.Requests[1].Text));
  }
  // The old content survives exactly when the answer is No. With Yes, and with 0 where nothing is
  // asked, both sides are false and the file has been replaced.
  QCOMPARE(ReadBytes(target) == "user's page", answer == int(mrNo));
  // No file named plain "out" may appear beside the extended one.
  QCOMPARE(QDir(FFixture.Path()).entryList({QStringLiteral("out*")}, QDir::Files), QStringList{existing});
}

// The dialog lists the favourite folders, then the project's folders other than its working folder.
void MainExportTest::dialogOffersFavouriteAndProjectFolders() {
  TformMain &main = FFixture.Main();
  QVERIFY(OpenWrittenFile(main, FFixture.FilePath("page.php"), "<p>x</p>\r\n"));
  QComboBox *drives = main.Explorer().barExplorerLeftDrivesComboBox;
  // The favourites are the entries that follow the marker in the drive box. The marker is added if
  // it is missing, and what stands behind it is cleared so that only the two folders of this test
  // remain.
  int marker = drives->findText(main.Explorer().FFavoritesMarker);
  if (marker < 0) {
    drives->addItem(main.Explorer().FFavoritesMarker);
    marker = drives->count() - 1;
  }
  // Each removal moves the next entry up, so the index stays the same.
  while (drives->count() > marker + 1)
    drives->removeItem(marker + 1);
  drives->addItems({FFixture.FilePath("fav one"), FFixture.FilePath("fav two")});
  const QString files = FFixture.FilePath("site") + QLatin1Char('/');
  ProjectInfo = TProjectInfo{};
  ProjectInfo.Open = true;
  ProjectInfo.FilesDir = files;
  ProjectInfo.ImagesDir = files + QStringLiteral("img/");
  // The style sheet folder equals the working folder and must not be offered; img/ and inc/ differ
  // from it and must.
  ProjectInfo.CssDir = files;
  ProjectInfo.IncludesDir = files + QStringLiteral("inc/");
  // ProjectInfo is global. The guard empties it even when a comparison below returns early, so the
  // next test starts without a project.
  const auto closeProject = qScopeGuard([] { ProjectInfo = TProjectInfo{}; });
  QStringList offered;
  QString suffixHtml, suffixRtf;
  // Runs while the command is being triggered and fills the locals above through references.
  // Requests of another kind get no answer from here.
  SetModalAnswerer([&](const TModalRequest &request) -> std::optional<TModalReply> {
    if (request.Kind != TModalRequest::ModalDialog)
      return std::nullopt;
    auto *dialog = qobject_cast<QFileDialog *>(request.Dialog);
    auto *folders = dialog->findChild<QComboBox *>(QStringLiteral("comboBoxFolders"));
    for (int i = 0; i < folders->count(); ++i)
      offered << folders->itemText(i);
    // Read before any filter is touched, so it shows what the dialog starts with.
    suffixHtml = dialog->defaultSuffix();
    // selectNameFilter() changes the filter without the signal that a user's choice sends, so the
    // signal is emitted by hand to let the suffix follow.
    dialog->selectNameFilter(dialog->nameFilters().value(1));
    Q_EMIT dialog->filterSelected(dialog->nameFilters().value(1));
    suffixRtf = dialog->defaultSuffix();
    dialog->selectNameFilter(dialog->nameFilters().value(0));
    Q_EMIT dialog->filterSelected(dialog->nameFilters().value(0));
    // Back on the first filter, a name without extension must come out as export.html.
    dialog->selectFile(FFixture.FilePath("export"));
    return TModalReply{mrOk};
  });
  main.actionExport->trigger();
  QCOMPARE(offered, QStringList({FFixture.FilePath("fav one"), FFixture.FilePath("fav two"), files + "img/", files + "inc/"}));
  QCOMPARE(suffixHtml, QStringLiteral("html"));
  QCOMPARE(suffixRtf, QStringLiteral("rtf"));
  QVERIFY(ReadBytes(FFixture.FilePath("export.html")).startsWith("<?xml"));
}

void MainExportTest::untitledDocumentTitle() {
  TformMain &main = FFixture.Main();
  main.Insert().NewPHPFile();
  TformChild *child = ActiveChild(main);
  QVERIFY(child);
  QVERIFY(child->Untitled());
  const QString target = FFixture.FilePath("neu.htm");
  FFixture.Replies << TModalReply{mrOk, {target}, 1};
  main.actionExport->trigger();
  // An untitled document has a name too, and the title takes its last part. The title is looked
  // for in UTF-8, as bytes of the written file.
  const QByteArray title = ("<title>Halvetra - Morvanti: " + QFileInfo(child->FileName()).fileName() + "</title>").toUtf8();
  QVERIFY2(ReadBytes(target).contains(title), title.constData());
}

void MainExportTest::folderInPlaceOfTheTargetFails() {
  TformMain &main = FFixture.Main();
  QVERIFY(OpenWrittenFile(main, FFixture.FilePath("page.php"), "<p>x</p>\r\n"));
  const QString target = FFixture.FilePath("ziel.rtf");
  // A folder that bears the target's name makes writing impossible without depending on access
  // rights.
  QVERIFY(QDir().mkpath(target));
  FFixture.Replies << TModalReply{mrOk, {target}, 2};
  main.actionExport->trigger();
  // The save dialog and then a message box that names the target; only the first has a reply
  // queued.
  QCOMPARE(FFixture.Requests.size(), 2);
  QCOMPARE(FFixture.Requests[1].Kind, TModalRequest::MessageBox);
  QVERIFY(FFixture.Requests[1].Text.contains(target));
  QVERIFY(QFileInfo(target).isDir());
  // The filter leaves folders out, so an empty list means that no partly written file stayed
  // behind under a similar name.
  QCOMPARE(QDir(FFixture.Path()).entryList({QStringLiteral("ziel*")}, QDir::Files), QStringList());
}

QTEST_MAIN(MainExportTest)
#include "MainExport_test.moc"
