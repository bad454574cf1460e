// Tests of the FTP transfers and the quick upload against a real server: files and folders both ways, the
// overwrite question, abort, crafted names and the quick upload's folder mapping.
#include "FtpSite.h"
#include "workspace/uExplorerOverwrite.h"

#include <QAction>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QDirIterator>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTreeWidget>

namespace {

// A file that cannot be opened reads as "<missing>", so comparing it with the expected bytes fails
// with a telling value and is not mistaken for an empty file.
QByteArray ReadBytes(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Replaces the selection with the rows whose first column is in names. A name without a row is
// skipped silently, so a misspelt one shows up only later, as a file that did not travel.
void SelectFtpRows(QTreeWidget *list, const QStringList &names) {
  list->clearSelection();
  for (int i = 0; i < list->topLevelItemCount(); ++i) {
    QTreeWidgetItem *row = list->topLevelItem(i);
    if (names.contains(row->text(0))) {
      row->setSelected(true);
      // The Select flag adds the current row to the selection; without it, making a second match
      // current could drop the first one. The last match ends up as the current row, which the key
      // tests act on.
      list->setCurrentItem(row, 0, QItemSelectionModel::Select);
    }
  }
}

// The counterpart for the local list, which is model based: row numbers must mean the same to
// GetFolder and to the model. The Rows flag selects the whole row although only column 0 is
// addressed.
void SelectLocalRows(TShellListView *list, const QStringList &names) {
  list->clearSelection();
  for (int row = 0; row < list->ItemCount(); ++row)
    if (names.contains(list->GetFolder(row)->ItemCaption()))
      list->selectionModel()->select(list->model()->index(row, 0),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// Bytes like a PNG image's: the signature with its CR LF and lone LF, then every byte value in a fixed
// pseudo-random order, CR LF pairs, lone CRs and lone LFs among them.
QByteArray PngLikeBytes() {
  // The length is given because the literal holds NUL bytes: 8 bytes of signature, 4 of chunk
  // length, 4 of chunk name make 16. Without it the array would end at the first NUL.
  QByteArray bytes("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
  // The fixed seed gives the same bytes in each run, so a failing hash can be reproduced.
  QRandomGenerator random(58);
  while (bytes.size() < 200000) {
    bytes.append(char(random.bounded(256)));
    // Six bytes go in whenever the size reaches a multiple of 997: a CR LF pair, a lone LF, a lone
    // CR and another pair. The random bytes alone would hold few such pairs. The last insertion is
    // at 199400, so the loop stops at exactly 200000 bytes.
    if (bytes.size() % 997 == 0)
      bytes.append("\r\n\n\r\r\n");
  }
  return bytes;
}

// Hex keeps a failed comparison short and readable where the raw contents would be 200000 bytes of
// binary.
QByteArray Sha256(const QByteArray &bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex(); }

// The files of a folder, below it, as "relative/path".
QStringList FilesBelow(const QString &folder) {
  QStringList files;
  // Hidden is needed for names such as ".hidden". Links to folders are not followed, as
  // FollowSymlinks is not set. Folders themselves are not listed, so an empty folder goes
  // unnoticed by the checks built on this function.
  QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext())
    files << QDir(folder).relativeFilePath(it.next());
  // The iterator promises no order, so sorting makes the result comparable with a literal list.
  // The order goes by character code: "dir/.hidden" comes before "dir/inner/z.txt", and that
  // before "dir/y.txt".
  files.sort();
  return files;
}

}  // namespace

// Each test, and each data row of one, gets its own local folder, question log and running server
// from init(). A test prepares files on one side, connects a form, triggers the same actions or
// keys a user would, and then checks the files on the other side, the recorded messages and the
// state the form is left in.
class MainFtpTransferTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase();
  void init();
  void cleanup();
  void downloadFilesAndFolders();
  void uploadFilesAndFolders();
  void chimesDoNotHoldUpTheUpload();
  void transferTypeByMode_data();
  void transferTypeByMode();
  void transferArrivesByteForByte_data();
  void transferArrivesByteForByte();
  void abortedFolderUploadLeavesNoPartialFile();
  void overwriteQuestion_data();
  void overwriteQuestion();
  void abortInSecondFileStopsTheRun();
  void craftedNamesCreateNothingOutsideTarget();
  void failedFileIsListedAndRunGoesOn();
  void uploadIntoFolderThatCannotBeEntered();
  void enterOpensFolderAndOpensFile();
  void dropsGoIntoFolderUnderPoint();
  void uploadFromOpenedFiles_data();
  void uploadFromOpenedFiles();
  void quickUpload_data();
  void quickUpload();
  void quickUploadWhileBusyDoesNothing();
  void quickUploadLosingConnectionAsksToReconnect();

private:
  void Connect(TformMain &main, const QString &startFolder = QString());
  // With an empty name this is the local folder itself with its trailing slash, which has to be
  // chopped off before comparing with a PathName().
  QString Local(const QString &name) const { return FSite.Path(QStringLiteral("local/") + name); }
  TExplorerSite FSite;
  TRecordedQuestions FQuestions;
  TSoundLog FSounds;
  // Held by pointer so that a test can swap in a server with other settings; that has to happen
  // before Connect(), which aims the form at the current one.
  std::unique_ptr<TFtpServerFixture> FServer;
};

// Pins number formatting to German, so texts with sizes do not depend on the settings of the
// machine running the tests.
void MainFtpTransferTest::initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

// Runs before each test function and each of its data rows. If a check in here fails, Qt Test
// skips the test itself, so no test runs without a server.
void MainFtpTransferTest::init() {
  FSite.Make();
  QVERIFY(QDir().mkpath(Local(QString())));
  // A new object drops the requests and queued replies of the test before; otherwise the counts of
  // Requests would include old messages.
  FQuestions = TRecordedQuestions();
  FQuestions.Install();
  FSounds.Install();
  FServer = std::make_unique<TFtpServerFixture>();
  QVERIFY2(FServer->IsRunning(), qPrintable(FServer->Error()));
}

// Also runs after a failed check has returned early from a test, so tests need no clean-up of
// their own. Their local TformMain is destroyed by then, which means the form goes before the
// server does.
void MainFtpTransferTest::cleanup() {
  FSite.Release();
  SetFtpSoundPlayer(nullptr);
  FServer.reset();
}

// Aims the form at the server, shows the local test folder on the left and connects, in that
// order. A failed QVERIFY in here returns only from this function: the test is marked as failed,
// but its remaining lines still run.
void MainFtpTransferTest::Connect(TformMain &main, const QString &startFolder) {
  AimAtServer(main, *FServer, startFolder);
  main.Explorer().listViewExplorerLeft->SetRoot(Local(QString()));
  QVERIFY(main.Ftp().ConnectFtp());
}

void MainFtpTransferTest::downloadFilesAndFolders() {
  WriteWithFolder(FServer->RootPath("a.txt"), "a");
  // Not selected below, so it must be absent locally: the selection decides, not the listing.
  WriteWithFolder(FServer->RootPath("skip.txt"), "s");
  WriteWithFolder(FServer->RootPath("tree/b.txt"), "b");
  WriteWithFolder(FServer->RootPath("tree/.hidden"), "h");
  WriteWithFolder(FServer->RootPath("tree/deep/c.png"), QByteArray("\x89PNG\r\n", 6));
  TformMain main;
  Connect(main);
  SelectFtpRows(main.Explorer().listViewExplorerFTP, {"a.txt", "tree"});
  main.Explorer().barExplorerMiddleDown->trigger();
  QCOMPARE(FilesBelow(Local(QString())), QStringList({"a.txt", "tree/.hidden", "tree/b.txt", "tree/deep/c.png"}));
  // The CR LF must survive without a mode being chosen. A text transfer would turn these 6 bytes
  // into 5.
  QCOMPARE(ReadBytes(Local("tree/deep/c.png")), QByteArray("\x89PNG\r\n", 6));
  // Fetching "tree" covers nested folders, yet the remote folder shown afterwards has to be the
  // one the run started in.
  QCOMPARE(main.Ftp().FFtpCurrentDir, QStringLiteral("/"));
  QCOMPARE(main.Explorer().listViewExplorerLeft->RootFolder()->PathName(), Local(QString()).chopped(1));
  // One ready sound for the whole run of four files, not one per file.
  QCOMPARE(FSounds.Played(), QStringList({"connected.wav", "ready.wav"}));
  QVERIFY(FQuestions.Requests.isEmpty());
  QVERIFY(main.Explorer().listViewExplorerFTP->isEnabled());
  QVERIFY(!main.Explorer().barExplorerMiddleAbort->isVisible());
}

void MainFtpTransferTest::uploadFilesAndFolders() {
  WriteWithFolder(Local("x.txt"), "x");
  WriteWithFolder(Local("dir/.hidden"), "h");
  WriteWithFolder(Local("dir/y.txt"), "y");
  WriteWithFolder(Local("dir/inner/z.txt"), "z");
  WriteWithFolder(FSite.Path("elsewhere/secret.txt"), "s");
  // A link inside the uploaded folder that leads out of it. Following it would add
  // "dir/linked/secret.txt" to the server, which the exact file list below rules out.
  QVERIFY(QFile::link(FSite.Path("elsewhere"), Local("dir/linked")));
  QVERIFY(QDir().mkpath(FServer->RootPath("www")));
  TformMain main;
  Connect(main, "/www");
  SelectLocalRows(main.Explorer().listViewExplorerLeft, {"x.txt", "dir"});
  main.Explorer().barExplorerMiddleUp->trigger();
  QCOMPARE(FilesBelow(FServer->RootPath("www")),
           QStringList({"dir/.hidden", "dir/inner/z.txt", "dir/y.txt", "x.txt"}));
  QCOMPARE(main.Ftp().FFtpCurrentDir, QStringLiteral("/www"));
  // The remote list must already show the new entries, so the upload has to refresh it.
  QCOMPARE(FtpCaptions(main.Explorer().listViewExplorerFTP), QStringList({"dir", "x.txt"}));
  QVERIFY(FSounds.Played().contains("ready.wav"));
}

// The connect and ready chimes play while the upload goes on: the first byte leaves at once.
void MainFtpTransferTest::chimesDoNotHoldUpTheUpload() {
  constexpr int kChimeMs = 1500;
  // Installs the sound log a second time, replacing the setting from init() with a chime length of
  // 1500 ms.
  FSounds.Install(kChimeMs);
  WriteWithFolder(Local("page.html"), QByteArray(256 * 1024, 'p'));
  TformMain main;
  AimAtServer(main, *FServer);
  main.Explorer().listViewExplorerLeft->SetRoot(Local(QString()));
  QElapsedTimer clock;
  // Stays at -1 if no work ever begins, which the check below treats as a failure.
  qint64 firstByte = -1;
  const auto begin = main.Ftp().idFTP->OnWorkBegin;
  // The form's own handler is wrapped, not replaced, so its progress display goes on working. Each
  // start of work overwrites firstByte, so the value checked is that of the last start.
  main.Ftp().idFTP->OnWorkBegin = [&](TFtpWorkMode mode, qint64 maximum) {
    firstByte = clock.elapsed();
    begin(mode, maximum);
  };
  // Started before connecting so that the connect chime counts too. This is why the test does the
  // steps of Connect() itself: hook and clock must be in place first.
  clock.start();
  QVERIFY(main.Ftp().ConnectFtp());
  SelectLocalRows(main.Explorer().listViewExplorerLeft, {"page.html"});
  main.Explorer().barExplorerMiddleUp->trigger();
  const qint64 finished = clock.elapsed();
  QCOMPARE(ReadBytes(FServer->RootPath("page.html")), QByteArray(256 * 1024, 'p'));
  QVERIFY2(firstByte >= 0 && firstByte < 500, qPrintable(QString::number(firstByte)));
  // The whole run has to end before even one chime of 1500 ms would; waiting for either sound
  // would break this limit. The message prints the measured milliseconds.
  QVERIFY2(finished < kChimeMs, qPrintable(QString::number(finished)));
  QCOMPARE(FSounds.Played(), QStringList({"connected.wav", "ready.wav"}));
}

// ASCII downloads arrive with the local LF line breaks, binary ones byte for byte.
void MainFtpTransferTest::transferTypeByMode_data() {
  QTest::addColumn<QString>("mode");
  QTest::addColumn<QString>("name");
  QTest::addColumn<bool>("ascii");
  // The extension must be matched regardless of case, or this file would arrive with its CR LF.
  QTest::newRow("automatic, PHP in capitals") << "barExplorerMiddleModeAuto" << "PAGE.PHP" << true;
  QTest::newRow("automatic, PNG") << "barExplorerMiddleModeAuto" << "pic.png" << false;
  // Without an extension there is nothing to show that a file is text, so automatic mode leaves
  // its bytes alone.
  QTest::newRow("automatic, no extension") << "barExplorerMiddleModeAuto" << "noext" << false;
  // A mode chosen by hand wins over the extension, here and in the next row.
  QTest::newRow("ASCII, PNG") << "barExplorerMiddleModeAscii" << "pic.png" << true;
  QTest::newRow("binary, PHP") << "barExplorerMiddleModeBinary" << "page.php" << false;
}

void MainFtpTransferTest::transferTypeByMode() {
  QFETCH(QString, mode);
  QFETCH(QString, name);
  QFETCH(bool, ascii);
  // One CR LF and one lone LF: an ASCII download shortens the 5 bytes to "a\nb\n", 4 bytes, and
  // leaves the lone LF as it is.
  WriteWithFolder(FServer->RootPath(name), "a\r\nb\n");
  TformMain main;
  Connect(main);
  // The mode column holds object names of actions. Renaming an action makes findChild return null
  // and the test crash, with no compile error beforehand.
  main.findChild<QAction *>(mode)->trigger();
  SelectFtpRows(main.Explorer().listViewExplorerFTP, {name});
  main.Explorer().barExplorerMiddleDown->trigger();
  QCOMPARE(ReadBytes(Local(name)), QByteArray(ascii ? "a\nb\n" : "a\r\nb\n"));
}

// What arrives, by hash, for each way a file travels: the mode a new user gets (empty) or the one chosen,
// and the file's name and bytes where it starts. The server keeps text in its own form, LF.
void MainFtpTransferTest::transferArrivesByteForByte_data() {
  QTest::addColumn<QString>("mode");
  QTest::addColumn<QString>("route");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QByteArray>("sent");
  QTest::addColumn<QByteArray>("arrives");
  const QByteArray png = PngLikeBytes();
  QByteArray pngAscii = png;
  // The expected result of sending an image as text: each CR LF loses its CR, while lone CRs and
  // LFs stay. The six inserted bytes CR LF LF CR CR LF thus become four, LF LF CR LF. The copy
  // detaches on this change, so png keeps its bytes.
  pngAscii.replace("\r\n", "\n");
  const QByteArray text("<?php\necho 1;\n?>\n");
  const QByteArray crLfText("<p>a</p>\r\n<p>b</p>\r\n");
  const QByteArray lfText("<p>a</p>\n<p>b</p>\n");
  const QString ascii = "barExplorerMiddleModeAscii", binary = "barExplorerMiddleModeBinary";
  QTest::newRow("new user, image, upload") << "" << "upload" << "pic.png" << png << png;
  QTest::newRow("new user, image, folder upload") << "" << "folder upload" << "pic.png" << png << png;
  QTest::newRow("new user, image, download") << "" << "download" << "pic.png" << png << png;
  // CR LF text under a name without extension: unchanged bytes prove that it went as binary.
  QTest::newRow("new user, no extension, upload") << "" << "upload" << "LICENSE" << crLfText << crLfText;
  QTest::newRow("new user, text, upload") << "" << "upload" << "index.php" << text << text;
  QTest::newRow("new user, CR LF text, upload") << "" << "upload" << "page.html" << crLfText << lfText;
  QTest::newRow("new user, text, folder upload") << "" << "folder upload" << "index.php" << text << text;
  QTest::newRow("new user, text, download") << "" << "download" << "index.php" << text << text;
  QTest::newRow("new user, CR LF text, download") << "" << "download" << "page.html" << crLfText << lfText;
  QTest::newRow("new user, text, quick upload") << "" << "quick upload" << "page.html" << lfText << lfText;
  // Automatic mode sends this extension as binary, so the CR LF stays; the row with ASCII chosen
  // sends the same file and gets LF.
  QTest::newRow("new user, template, quick upload") << "" << "quick upload" << "page.tpl" << crLfText << crLfText;
  QTest::newRow("ASCII chosen, image, upload") << ascii << "upload" << "pic.png" << png << pngAscii;
  QTest::newRow("ASCII chosen, image, download") << ascii << "download" << "pic.png" << png << pngAscii;
  QTest::newRow("ASCII chosen, template, quick upload") << ascii << "quick upload" << "page.tpl" << crLfText
                                                         << lfText;
  QTest::newRow("binary chosen, CR LF text, upload") << binary << "upload" << "page.html" << crLfText << crLfText;
  QTest::newRow("binary chosen, CR LF text, folder upload") << binary << "folder upload" << "page.html" << crLfText
                                                             << crLfText;
  QTest::newRow("binary chosen, CR LF text, download") << binary << "download" << "page.html" << crLfText
                                                        << crLfText;
  QTest::newRow("binary chosen, text, quick upload") << binary << "quick upload" << "page.html" << crLfText
                                                      << crLfText;
}

void MainFtpTransferTest::transferArrivesByteForByte() {
  QFETCH(QString, mode);
  QFETCH(QString, route);
  QFETCH(QString, name);
  QFETCH(QByteArray, sent);
  QFETCH(QByteArray, arrives);
  const bool download = route == QLatin1String("download");
  const bool folder = route == QLatin1String("folder upload");
  // The path is the same on both sides, because the form connects to the server's root. A folder
  // upload selects "dir", and the file travels inside it.
  const QString relative = folder ? QStringLiteral("dir/") + name : name;
  WriteWithFolder(download ? FServer->RootPath(relative) : Local(relative), sent);
  TformMain main;
  Connect(main);
  // An empty mode triggers nothing, so the row tests the setting the program starts with.
  if (!mode.isEmpty())
    main.findChild<QAction *>(mode)->trigger();
  if (download) {
    SelectFtpRows(main.Explorer().listViewExplorerFTP, {name});
    main.Explorer().barExplorerMiddleDown->trigger();
  } else if (route == QLatin1String("quick upload")) {
    // The quick upload works on the open document, not on a selected row, so the file has to be
    // opened first.
    QVERIFY(main.CreateMDIChild(Local(name)));
    main.actionFTP->trigger();
  } else {
    SelectLocalRows(main.Explorer().listViewExplorerLeft, {folder ? QStringLiteral("dir") : name});
    main.Explorer().barExplorerMiddleUp->trigger();
  }
  const QByteArray received = ReadBytes(download ? Local(relative) : FServer->RootPath(relative));
  // Compared before the hash because a difference in size tells more: a shortfall in a binary
  // transfer hints at converted line breaks, and 9 bytes mean "<missing>".
  QCOMPARE(received.size(), arrives.size());
  QCOMPARE(Sha256(received), Sha256(arrives));
  // Only reports of files not transferred are looked for; other messages would not fail this
  // check.
  QCOMPARE(FQuestions.Texts().filter("nicht übertragen"), QStringList());
}

// An upload aborted inside a folder leaves no cut-off copy on the server, and the run ends.
void MainFtpTransferTest::abortedFolderUploadLeavesNoPartialFile() {
  // The new server is constructed before the assignment destroys the one from init(), so for a
  // moment both exist.
  FServer = std::make_unique<TFtpServerFixture>(300, QString(), QString(), 64 * 1024);
  QVERIFY2(FServer->IsRunning(), qPrintable(FServer->Error()));
  // Large enough for progress to be reported while the file is still under way; the small b.bin
  // after it shows whether the run goes on.
  WriteWithFolder(Local("dir/a.bin"), QByteArray(1024 * 1024, 'a'));
  WriteWithFolder(Local("dir/b.bin"), "b");
  TformMain main;
  Connect(main);
  auto onWork = main.Ftp().idFTP->OnWork;
  // Calls the form's handler first, then aborts at each progress report, so the first one already
  // stops a.bin part way.
  main.Ftp().idFTP->OnWork = [&](TFtpWorkMode mode, qint64 count) {
    onWork(mode, count);
    main.Explorer().barExplorerMiddleAbort->trigger();
  };
  SelectLocalRows(main.Explorer().listViewExplorerLeft, {"dir"});
  main.Explorer().barExplorerMiddleUp->trigger();
  // Empty means neither a cut-off a.bin nor a b.bin. As only files are listed, the folder "dir"
  // itself may remain on the server.
  QCOMPARE(FilesBelow(FServer->Root()), QStringList());
  QCOMPARE(FQuestions.Texts(), QStringList{"Die Übertragung wurde abgebrochen"});
  QVERIFY(main.Ftp().IsFtpConnected());
}

// Files met in this order: tree/sub/f2.txt, tree/f1.txt, z.txt; every one exists locally.
void MainFtpTransferTest::overwriteQuestion_data() {
  // The codes that the answers stand for, as the row names show: 6 yes, 7 no, 10 yes to all, 2
  // cancel.
  QTest::addColumn<QList<int>>("answers");
  QTest::addColumn<bool>("tickShow");
  QTest::addColumn<QByteArray>("written"); // per file: n new, o old
  QTest::addColumn<int>("questions");
  QTest::newRow("yes to all covers sub-folders and later entries") << QList<int>{10} << false << QByteArray("nnn") << 1;
  // The tick ends the asking, not the overwriting: the no protects f2.txt alone, and the two later
  // files are replaced without a question.
  QTest::newRow("no with ask no more") << QList<int>{7} << true << QByteArray("onn") << 1;
  QTest::newRow("yes no yes") << QList<int>{6, 7, 6} << false << QByteArray("non") << 3;
  // Cancel keeps the file asked about and also those not reached yet, hence three old files after
  // one question.
  QTest::newRow("cancel ends the run") << QList<int>{2} << false << QByteArray("ooo") << 1;
}

void MainFtpTransferTest::overwriteQuestion() {
  QFETCH(QList<int>, answers);
  QFETCH(bool, tickShow);
  QFETCH(QByteArray, written);
  QFETCH(int, questions);
  const QStringList files = {"tree/sub/f2.txt", "tree/f1.txt", "z.txt"};
  for (const QString &file : files) {
    WriteWithFolder(FServer->RootPath(file), "new");
    WriteWithFolder(Local(file), "old");
  }
  TformMain main;
  Connect(main);
  QStringList texts;
  // Only the overwrite dialog uses up an answer; other dialogs get 1 and are not counted. When the
  // answers run out it is cancelled, so a surplus question ends the run and then shows up in the
  // count.
  SetModalAnswerer([&](const TModalRequest &request) -> std::optional<TModalReply> {
    auto *form = qobject_cast<TformExplorerOverwrite *>(request.Dialog);
    if (!form)
      return TModalReply{1};
    texts << form->labelConfirm->text();
    form->checkBoxShow->setChecked(tickShow);
    return TModalReply{answers.isEmpty() ? 2 : answers.takeFirst()};
  });
  SelectFtpRows(main.Explorer().listViewExplorerFTP, {"tree", "z.txt"});
  // Ctrl+Left on the remote list has to start the same download as the toolbar action.
  QTest::keyClick(main.Explorer().listViewExplorerFTP, Qt::Key_Left, Qt::ControlModifier);
  // Must come before texts[0] is read, since the list would be empty if no question had been
  // asked.
  QCOMPARE(texts.size(), questions);
  QVERIFY(texts[0].startsWith("Die Datei 'f2.txt' existiert bereits"));
  // Both versions are 3 bytes long, so sizes are rounded up to a full KB and not down to 0.
  QVERIFY(texts[0].contains("Größe: 1 KB"));
  for (int i = 0; i < files.size(); ++i)
    QCOMPARE(ReadBytes(Local(files[i])), QByteArray(written[i] == 'n' ? "new" : "old"));
  // The flag means "ask before overwriting": a ticked box must leave it false, an unticked one
  // true.
  QCOMPARE(main.Ftp().FFtpOverwrite, !tickShow);
}

void MainFtpTransferTest::abortInSecondFileStopsTheRun() {
  FServer = std::make_unique<TFtpServerFixture>(300, QString(), QString(), 64 * 1024);
  QVERIFY2(FServer->IsRunning(), qPrintable(FServer->Error()));
  // Only 2.bin is large, so there is time to abort in the middle of it; the others have 100 bytes.
  for (int i = 1; i <= 5; ++i)
    WriteWithFolder(FServer->RootPath(QStringLiteral("%1.bin").arg(i)), QByteArray(i == 2 ? 1024 * 1024 : 100, 'n'));
  WriteWithFolder(Local("2.bin"), "old");
  TformMain main;
  Connect(main);
  // Switches the overwrite question off; otherwise the local 2.bin would bring up a dialog and add
  // to the recorded texts.
  main.Ftp().FFtpOverwrite = false;
  auto onWork = main.Ftp().idFTP->OnWork;
  main.Ftp().idFTP->OnWork = [&](TFtpWorkMode mode, qint64 count) {
    onWork(mode, count);
    // The label names the file in transfer, so 1.bin is let through and the abort falls into the
    // second file.
    if (main.Explorer().barExplorerRightBottomLabelFile->text() == QLatin1String("2.bin"))
      main.Explorer().barExplorerMiddleAbort->trigger();
  };
  SelectFtpRows(main.Explorer().listViewExplorerFTP, FtpCaptions(main.Explorer().listViewExplorerFTP));
  main.Explorer().barExplorerMiddleDown->trigger();
  // An aborted download must leave the existing local file with its old contents, neither cut off
  // nor deleted.
  QCOMPARE(ReadBytes(Local("2.bin")), QByteArray("old"));
  // Hidden files are included so that a leftover partial file under a dotted name would be
  // noticed. The missing 3.bin to 5.bin show that the abort ended the run, not just one file.
  QCOMPARE(QDir(Local(QString())).entryList(QDir::Files | QDir::Hidden), QStringList({"1.bin", "2.bin"}));
  QCOMPARE(FQuestions.Texts(), QStringList{"Die Übertragung wurde abgebrochen"});
  QVERIFY(main.Explorer().barExplorerRightBottomLabelFile->text().isEmpty());
  QVERIFY(main.Explorer().barExplorerRightBottomLabelSpeed->text().isEmpty());
  // Both flags have to be reset, as a later transfer on the same form would otherwise find itself
  // cancelled or busy.
  QVERIFY(!main.Ftp().FFtpCancelRun);
  QVERIFY(!main.Ftp().FFtpTransferBusy);
  QVERIFY(main.Ftp().IsFtpConnected());
}

void MainFtpTransferTest::craftedNamesCreateNothingOutsideTarget() {
  FServer = std::make_unique<TFtpServerFixture>(300, QString(), QString(), 0, true);
  QVERIFY2(FServer->IsRunning(), qPrintable(FServer->Error()));
  WriteWithFolder(FServer->RootPath("ok.txt"), "ok");
  QVERIFY(QDir().mkpath(Local("target")));
  TformMain main;
  Connect(main);
  // The target lies one level below the test's local folder, so whatever "../up" or "../escape"
  // might create would land where the checks can see it.
  main.Explorer().listViewExplorerLeft->SetRoot(Local("target"));
  // Makes sure the odd names really are in the list; if they were dropped earlier, nothing would
  // be selected and the test would prove nothing.
  QCOMPARE(FtpCaptions(main.Explorer().listViewExplorerFTP), QStringList({"../up", "../escape", "a/b", "ok.txt"}));
  SelectFtpRows(main.Explorer().listViewExplorerFTP, FtpCaptions(main.Explorer().listViewExplorerFTP));
  main.Explorer().barExplorerMiddleDown->trigger();
  QCOMPARE(FilesBelow(Local(QString())), QStringList{"target/ok.txt"});
  // FilesBelow() reports files only, so this second look finds a folder created beside the target.
  QCOMPARE(QDir(Local(QString())).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"target"});
  // One message for the three refused names together, and none for ok.txt.
  QCOMPARE(FQuestions.Requests.size(), 1);
  const QString report = FQuestions.Requests[0].Text;
  for (const char *name : {"../up", "../escape", "a/b"})
    QVERIFY2(report.contains(QLatin1String(name)), qPrintable(report));
}

// The server lost b.txt after the listing: the others arrive, and one message at the end names it.
void MainFtpTransferTest::failedFileIsListedAndRunGoesOn() {
  for (const char *name : {"a.txt", "b.txt", "c.txt"})
    WriteWithFolder(FServer->RootPath(name), name);
  TformMain main;
  Connect(main);
  // Connect() has already filled the list, so the row for b.txt remains and can be selected
  // although the file is gone.
  QVERIFY(QFile::remove(FServer->RootPath("b.txt")));
  SelectFtpRows(main.Explorer().listViewExplorerFTP, FtpCaptions(main.Explorer().listViewExplorerFTP));
  main.Explorer().barExplorerMiddleDown->trigger();
  QCOMPARE(FilesBelow(Local(QString())), QStringList({"a.txt", "c.txt"}));
  QCOMPARE(FQuestions.Requests.size(), 1);
  QVERIFY(FQuestions.Requests[0].Text.startsWith("Diese Dateien wurden nicht übertragen:"));
  // The name is followed by a colon and the reason. That c.txt arrived shows the run went past the
  // failure.
  QVERIFY(FQuestions.Requests[0].Text.contains("b.txt: "));
  // Emptied after the report, so that the next run does not name b.txt again.
  QVERIFY(main.Ftp().FFtpRunFailures.isEmpty());
}

// Files of a folder that cannot be entered are not written into the folder above it.
void MainFtpTransferTest::uploadIntoFolderThatCannotBeEntered() {
  FServer = std::make_unique<TFtpServerFixture>(300, QString(), QStringLiteral("locked"));
  QVERIFY2(FServer->IsRunning(), qPrintable(FServer->Error()));
  WriteWithFolder(Local("locked/f.txt"), "f");
  WriteWithFolder(Local("after.txt"), "a");
  TformMain main;
  Connect(main);
  SelectLocalRows(main.Explorer().listViewExplorerLeft, {"locked", "after.txt"});
  main.Explorer().ExplorerUpload();
  QVERIFY(FQuestions.Texts().join('\n').contains("Der Verzeichniswechsel ist fehlgeschlagen!"));
  // This is where the file would land if the upload went on after the failed change of folder.
  QVERIFY(!QFileInfo::exists(FServer->RootPath("f.txt")));
  QVERIFY(!QFileInfo::exists(FServer->RootPath("locked/f.txt")));
  // The run skips only the folder that failed; an entry selected beside it still arrives.
  QVERIFY(QFileInfo::exists(FServer->RootPath("after.txt")));
  QCOMPARE(main.Ftp().FFtpCurrentDir, QStringLiteral("/"));
}

void MainFtpTransferTest::enterOpensFolderAndOpensFile() {
  WriteWithFolder(FServer->RootPath("www/page.html"), "<p>x</p>");
  TformMain main;
  Connect(main);
  SelectFtpRows(main.Explorer().listViewExplorerFTP, {"www"});
  QTest::keyClick(main.Explorer().listViewExplorerFTP, Qt::Key_Return);
  QCOMPARE(main.Ftp().FFtpCurrentDir, QStringLiteral("/www"));
  // Return on a folder must only enter it, not download it.
  QVERIFY(FilesBelow(Local(QString())).isEmpty());
  SelectFtpRows(main.Explorer().listViewExplorerFTP, {"page.html"});
  QTest::keyClick(main.Explorer().listViewExplorerFTP, Qt::Key_Return);
  QCOMPARE(ReadBytes(Local("page.html")), QByteArray("<p>x</p>"));
  // Return on a file does two things: it downloads to the local folder shown, and the local copy
  // is then opened.
  QCOMPARE(OpenedFileList, QStringList{Local("page.html")});
}

// What a drop hands the transfer commands: the mark and the point, here of a folder row.
void MainFtpTransferTest::dropsGoIntoFolderUnderPoint() {
  WriteWithFolder(Local("up.txt"), "u");
  QVERIFY(QDir().mkpath(Local("into")));
  QVERIFY(QDir().mkpath(FServer->RootPath("www")));
  WriteWithFolder(FServer->RootPath("down.txt"), "d");
  TformMain main;
  // The points below come from the rectangles of rows, which need a form that is shown and laid
  // out.
  main.show();
  Connect(main);
  SelectLocalRows(main.Explorer().listViewExplorerLeft, {"up.txt"});
  main.Explorer().FDropPending = true;
  // The point is the middle of the first remote row, which has to be "www" and not "down.txt"; the
  // check for "www/up.txt" depends on it.
  main.Explorer().FDropPoint = main.Explorer().listViewExplorerFTP->visualItemRect(main.Explorer().listViewExplorerFTP->topLevelItem(0)).center();
  main.Explorer().ExplorerUpload();
  QVERIFY(QFileInfo::exists(FServer->RootPath("www/up.txt")));
  // The upload uses up the mark. If it stayed set, the next command from a button would be taken
  // for a drop at the old point.
  QVERIFY(!main.Explorer().FDropPending);
  // Back to the root and a fresh listing, so that there is a row for down.txt to select.
  QVERIFY(main.Ftp().DoExplorerFTPChangeDir("/"));
  SelectFtpRows(main.Explorer().listViewExplorerFTP, {"down.txt"});
  // Searched by caption, so the test does not depend on how the local list is sorted; -1 means the
  // folder is not shown.
  int intoRow = -1;
  for (int row = 0; row < main.Explorer().listViewExplorerLeft->ItemCount(); ++row)
    if (main.Explorer().listViewExplorerLeft->GetFolder(row)->ItemCaption() == QLatin1String("into"))
      intoRow = row;
  QVERIFY(intoRow >= 0);
  main.Explorer().FDropPending = true;
  main.Explorer().FDropPoint = main.Explorer().listViewExplorerLeft->visualRect(main.Explorer().listViewExplorerLeft->model()->index(intoRow, 0)).center();
  main.Explorer().ExplorerDownload(main.Explorer().barExplorerMiddleDown);
  QCOMPARE(ReadBytes(Local("into/down.txt")), QByteArray("d"));
}

void MainFtpTransferTest::uploadFromOpenedFiles_data() {
  QTest::addColumn<bool>("untitled");
  QTest::newRow("saved document") << false;
  QTest::newRow("untitled document") << true;
}

void MainFtpTransferTest::uploadFromOpenedFiles() {
  QFETCH(bool, untitled);
  WriteWithFolder(Local("doc.html"), "<p>on disk</p>");
  TformMain main;
  Connect(main);
  // The untitled document has no file behind it, so there is nothing to upload. The doc.html on
  // disk must then stay where it is, and no message appears.
  QVERIFY(untitled ? main.NewUntitledChild() != nullptr : main.CreateMDIChild(Local("doc.html")));
  main.Explorer().barExplorerLeftOpenedFiles->trigger();
  main.Explorer().listViewExplorerOpenedFiles->setCurrentItem(main.Explorer().listViewExplorerOpenedFiles->topLevelItem(0));
  main.Explorer().barExplorerMiddleUp->trigger();
  QCOMPARE(FilesBelow(FServer->Root()), untitled ? QStringList() : QStringList{"doc.html"});
  QVERIFY(FQuestions.Requests.isEmpty());
}

void MainFtpTransferTest::quickUpload_data() {
  QTest::addColumn<QString>("localDir");  // below the local folder of the test
  QTest::addColumn<QString>("shown");     // the remote folder shown before
  QTest::addColumn<QString>("document");  // below the local folder of the test
  QTest::addColumn<QString>("uploaded");  // below the server's root; empty: nothing
  QTest::addColumn<int>("warnings");
  // The parent of the local folder stands for the start folder: "web" maps to "/www", so
  // "web/site/news/a.html" leaves "site/news/a.html", which goes to "www/site/news/a.html".
  QTest::newRow("mapped sub-folder") << "web/site" << "/www" << "web/site/news/a.html" << "www/site/news/a.html" << 0;
  // The remote folder shown is "/other", but the mapping takes precedence over it.
  QTest::newRow("mapped top") << "web/site" << "/other" << "web/site/index.html" << "www/site/index.html" << 0;
  // Without a local folder there is no mapping: the bare file name goes into the folder shown. The
  // next row ends the same way because x.html is not below "web".
  QTest::newRow("no local folder") << "" << "/other" << "web/site/index.html" << "other/index.html" << 0;
  QTest::newRow("outside the parent") << "web/site" << "/other" << "x.html" << "other/x.html" << 0;
  // The mapped folder does not exist on the server. The file is then not sent to the shown folder
  // instead; a single warning is all that happens.
  QTest::newRow("mapped folder missing") << "web/site" << "/other" << "web/site/gone/a.html" << "" << 1;
}

void MainFtpTransferTest::quickUpload() {
  QFETCH(QString, localDir);
  QFETCH(QString, shown);
  QFETCH(QString, document);
  QFETCH(QString, uploaded);
  QFETCH(int, warnings);
  QVERIFY(QDir().mkpath(FServer->RootPath("www/site/news")));
  QVERIFY(QDir().mkpath(FServer->RootPath("other")));
  WriteWithFolder(Local(document), "<p>doc</p>");
  TformMain main;
  Connect(main, shown);
  // Local() of an empty name would give the test folder, not an empty setting, hence the
  // distinction.
  main.Ftp().FFtpLocalDir = localDir.isEmpty() ? QString() : Local(localDir);
  // Set only after connecting, so the form shows the folder from the row while the mapping starts
  // from "/www".
  main.Ftp().FFtpStartFolder = "/www";
  QVERIFY(main.CreateMDIChild(Local(document)));
  main.actionFTP->trigger();
  QCOMPARE(FQuestions.Requests.size(), warnings);
  if (uploaded.isEmpty())
    QCOMPARE(FilesBelow(FServer->Root()), QStringList());
  else
    QCOMPARE(FilesBelow(FServer->Root()), QStringList{uploaded});
  // Wherever the document went, the user must find the remote list in the same folder as before.
  QCOMPARE(main.Ftp().FFtpCurrentDir, shown);
  QVERIFY(main.Explorer().listViewExplorerFTP->isEnabled());
}

void MainFtpTransferTest::quickUploadWhileBusyDoesNothing() {
  WriteWithFolder(Local("a.html"), "a");
  TformMain main;
  Connect(main);
  QVERIFY(main.CreateMDIChild(Local("a.html")));
  // Set by hand to act as a listing in progress; the action must return without uploading or
  // queuing anything.
  main.Ftp().FFtpListBusy = true;
  main.actionFTP->trigger();
  main.Ftp().FFtpListBusy = false;
  QVERIFY(!QFileInfo::exists(FServer->RootPath("a.html")));
  // The same action with the flag cleared does upload, which proves that the flag alone held back
  // the first attempt.
  main.actionFTP->trigger();
  QVERIFY(QFileInfo::exists(FServer->RootPath("a.html")));
}

// The server goes away during the upload: the reconnect question, the cut-off copy named, the upload not repeated.
void MainFtpTransferTest::quickUploadLosingConnectionAsksToReconnect() {
  FServer = std::make_unique<TFtpServerFixture>(300, QString(), QString(), 16 * 1024);
  QVERIFY2(FServer->IsRunning(), qPrintable(FServer->Error()));
  WriteWithFolder(Local("big.html"), QByteArray(1024 * 1024, 'b'));
  TformMain main;
  Connect(main);
  QVERIFY(main.CreateMDIChild(Local("big.html")));
  auto onWork = main.Ftp().idFTP->OnWork;
  // The first progress report passes through the form's handler and then takes the server down, in
  // the middle of the 1 MB file.
  main.Ftp().idFTP->OnWork = [&](TFtpWorkMode mode, qint64 count) {
    onWork(mode, count);
    FServer->Stop();
  };
  // Queued before the upload starts, as the question comes up while the action is running: 7
  // answers no to reconnecting.
  FQuestions.Replies << TModalReply{7};
  main.actionFTP->trigger();
  // The cut-off copy cannot be deleted without the server, so the report names it.
  QCOMPARE(FQuestions.Requests.size(), 2);
  QVERIFY(FQuestions.Requests[0].Text.startsWith("Die Verbindung mit dem FTP-Server wurde unterbrochen"));
  QVERIFY2(FQuestions.Requests[1].Text.contains("Auf dem Server ist eine unvollständige Datei geblieben: /big.html"),
           qPrintable(FQuestions.Requests[1].Text));
  // After the no, the form must count as disconnected and no longer busy, so that the user can
  // connect again.
  QVERIFY(!main.Ftp().IsFtpConnected());
  QVERIFY(!main.Ftp().FFtpTransferBusy);
}

// Supplies main() with the application object that the widgets need. The moc file included after
// it belongs to the test class, which is declared in this source file and not in a header.
QTEST_MAIN(MainFtpTransferTest)
#include "MainFtpTransfer_test.moc"
