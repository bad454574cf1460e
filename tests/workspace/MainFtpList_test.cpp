// Tests of the FTP list against a real server: listing, order, folder history and the remote commands.
#include "FtpSite.h"
#include "workspace/FtpEntry.h"
#include "workspace/uRights.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QFileInfo>
#include <QTreeWidget>

// Drives a complete main window against an FTP server whose root is a local folder, then compares
// the rows shown, the files on disk and the questions recorded along the way. Tests place files
// straight on the disk through RootPath, and Connect logs in and leaves the first listing in the
// pane. Files written after that appear only once the client lists again. Qt Test runs init and
// cleanup around each data row, so rows share no server or recorded questions. A reply has to be
// queued before the action that asks for it.
class MainFtpListTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase();
  void init();
  void cleanup();
  void sizeText_data();
  void sizeText();
  void emptyFolderMeansRoot_data();
  void emptyFolderMeansRoot();
  void listingHidesDotsAndLinksAndOrdersNaturally();
  void refusedFolderWarnsAndStays();
  void historyKeepsLastTen();
  void upAndKeys();
  void newFolder_data();
  void newFolder();
  void rename_data();
  void rename();
  void returnEndingRenameDownloadsNothing();
  void chmodSendsDigits();
  void deleteFilesAndFoldersRecursively();
  void recursiveDeleteStopsWhereFolderCannotBeEntered();
  void refusalIsWarnedAndListRefreshed();
  void popupFollowsSelectionAndConnection();
  void copyToClipboard_data();
  void copyToClipboard();

private:
  void Connect(TformMain &main, const QString &startFolder = QString());
  TExplorerSite FSite;
  // Requests holds the questions in the order they were asked, Replies the answers waiting to be
  // given. Tests check counts and indexes, so an extra question from an action makes them fail.
  TRecordedQuestions FQuestions;
  // Held by pointer so that a test can replace the server init started with one that has other
  // settings.
  std::unique_ptr<TFtpServerFixture> FServer;
};

// The expected size text 5.242.881 KB has German thousands dots, so the result must not depend on
// the locale of the machine.
void MainFtpListTest::initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

// When the last check here fails, Qt Test skips the test function, so no test runs against a
// server that did not start.
void MainFtpListTest::init() {
  FSite.Make();
  FQuestions = TRecordedQuestions();
  FQuestions.Install();
  // A player that does nothing keeps the connect sound silent.
  SetFtpSoundPlayer([](const QString &) {});
  FServer = std::make_unique<TFtpServerFixture>();
  QVERIFY2(FServer->IsRunning(), qPrintable(FServer->Error()));
}

// The window is a local of the test function and already destroyed here, so the client is gone
// before the server is.
void MainFtpListTest::cleanup() {
  FSite.Release();
  SetFtpSoundPlayer(nullptr);
  FServer.reset();
}

// Without a start folder the session begins in the root, which the tests see as "/".
void MainFtpListTest::Connect(TformMain &main, const QString &startFolder) {
  AimAtServer(main, *FServer, startFolder);
  QVERIFY(main.Ftp().ConnectFtp());
}

// The text is whole kilobytes plus one: 1023 / 1024 + 1 gives 1, and 1024 / 1024 + 1 gives 2. An
// empty file therefore shows 1 KB, not 0.
void MainFtpListTest::sizeText_data() {
  QTest::addColumn<qint64>("size");
  QTest::addColumn<QString>("text");
  QTest::newRow("empty") << qint64(0) << "1 KB";
  QTest::newRow("1023") << qint64(1023) << "1 KB";
  QTest::newRow("1024") << qint64(1024) << "2 KB";
  // This is 5,242,880 KB plus one. The first factor is a qint64, so the whole product is computed
  // in 64 bits; int factors would overflow.
  QTest::newRow("beyond 32 bits") << qint64(5) * 1024 * 1024 * 1024 << "5.242.881 KB";
}

void MainFtpListTest::sizeText() {
  QFETCH(qint64, size);
  QFETCH(QString, text);
  QCOMPARE(FtpSizeText(size), text);
}

void MainFtpListTest::emptyFolderMeansRoot_data() {
  QTest::addColumn<QString>("folder");
  QTest::newRow("empty") << "";
  QTest::newRow("blank") << " ";
}

// Starts in /sub, because from the root a change that did nothing would look like a change to the
// root.
void MainFtpListTest::emptyFolderMeansRoot() {
  QFETCH(QString, folder);
  WriteWithFolder(FServer->RootPath("top.txt"), "x");
  WriteWithFolder(FServer->RootPath("sub/inner.txt"), "x");
  TformMain main;
  Connect(main, "/sub");
  QCOMPARE(FtpCaptions(main.Explorer().listViewExplorerFTP), QStringList{"inner.txt"});
  QVERIFY(main.Ftp().DoExplorerFTPChangeDir(folder));
  QCOMPARE(main.Ftp().FFtpCurrentDir, QStringLiteral("/"));
  QCOMPARE(FtpCaptions(main.Explorer().listViewExplorerFTP), QStringList({"sub", "top.txt"}));
}

// Folders come before files, and digits in a name compare as numbers: dir2 precedes dir10 and
// file2.txt precedes file10.txt, where plain text order would put the 10 first. The symbolic link
// exists on the disk but must be missing from the rows.
void MainFtpListTest::listingHidesDotsAndLinksAndOrdersNaturally() {
  for (const char *name : {"file10.txt", "file2.txt", "b.php"})
    WriteWithFolder(FServer->RootPath(name), QByteArray(1500, 'x'));
  for (const char *name : {"dir10", "dir2"})
    QVERIFY(QDir().mkpath(FServer->RootPath(name)));
  QVERIFY(QFile::link(FServer->RootPath("b.php"), FServer->RootPath("link.php")));
  TformMain main;
  main.show();
  Connect(main);
  QCOMPARE(FtpCaptions(main.Explorer().listViewExplorerFTP),
           QStringList({"dir2", "dir10", "b.php", "file2.txt", "file10.txt"}));
  // Row 2 is b.php, after the two folders. Its 1500 bytes give 1500 / 1024 + 1 = 2 KB, while a
  // folder has an icon but an empty size.
  const QTreeWidgetItem *file = main.Explorer().listViewExplorerFTP->topLevelItem(2);
  QCOMPARE(file->text(1), QStringLiteral("2 KB"));
  QVERIFY(!file->icon(0).isNull());
  QVERIFY(!main.Explorer().listViewExplorerFTP->topLevelItem(0)->icon(0).isNull());
  QVERIFY(main.Explorer().listViewExplorerFTP->topLevelItem(0)->text(1).isEmpty());
  // A click on the name column reverses: files first in reverse natural order, folders last.
  main.Explorer().FFtpSortColumn = 0;
  // With column and direction both set, the click meets a list already sorted ascending by name
  // and has to turn it round.
  main.Explorer().FFtpSortDescending = 0;
  main.Ftp().listViewExplorerFTPColumnClick(0);
  QCOMPARE(FtpCaptions(main.Explorer().listViewExplorerFTP),
           QStringList({"file10.txt", "file2.txt", "b.php", "dir10", "dir2"}));
}

void MainFtpListTest::refusedFolderWarnsAndStays() {
  WriteWithFolder(FServer->RootPath("a.txt"), "x");
  TformMain main;
  Connect(main);
  QVERIFY(!main.Ftp().DoExplorerFTPChangeDir("/missing"));
  QCOMPARE(FQuestions.Requests.size(), 1);
  QVERIFY(FQuestions.Requests[0].Text.startsWith("Der Verzeichniswechsel ist fehlgeschlagen!"));
  QCOMPARE(main.Ftp().FFtpCurrentDir, QStringLiteral("/"));
  QCOMPARE(FtpCaptions(main.Explorer().listViewExplorerFTP), QStringList{"a.txt"});
  // The busy flag has to be released on the failing path as well.
  QVERIFY(!main.Ftp().FFtpListBusy);
}

// Eleven folders go into a list of ten: /d1 drops out at the front, /d2 moves to index 0, and the
// newest, /d11, stands at index 9 and in the edit field.
void MainFtpListTest::historyKeepsLastTen() {
  TformMain main;
  Connect(main);
  for (int i = 1; i <= 11; ++i) {
    QVERIFY(QDir().mkpath(FServer->RootPath(QStringLiteral("d%1").arg(i))));
    QVERIFY(main.Ftp().DoExplorerFTPChangeDir(QStringLiteral("/d%1").arg(i)));
  }
  QComboBox *box = main.Explorer().barExplorerRightDrivesFTPComboBox;
  QCOMPARE(box->count(), 10);
  QCOMPARE(box->itemText(0), QStringLiteral("/d2"));
  QCOMPARE(box->itemText(9), QStringLiteral("/d11"));
  QCOMPARE(box->currentText(), QStringLiteral("/d11"));
  box->setEditText("/d5");
  // The key goes to the line edit inside the editable box, where a user would type the path.
  QTest::keyClick(box->lineEdit(), Qt::Key_Return);
  QCOMPARE(main.Ftp().FFtpCurrentDir, QStringLiteral("/d5"));
}

void MainFtpListTest::upAndKeys() {
  WriteWithFolder(FServer->RootPath("www/site/a.txt"), "x");
  WriteWithFolder(FServer->RootPath("www/site/b.txt"), "x");
  TformMain main;
  Connect(main, "/www/site");
  // The button and then Backspace each climb one level: /www/site, /www, root.
  main.Explorer().barExplorerRightDrivesUp->trigger();
  QCOMPARE(main.Ftp().FFtpCurrentDir, QStringLiteral("/www"));
  QTest::keyClick(main.Explorer().listViewExplorerFTP, Qt::Key_Backspace);
  QCOMPARE(main.Ftp().FFtpCurrentDir, QStringLiteral("/"));
  QVERIFY(main.Ftp().DoExplorerFTPChangeDir("/www/site"));
  QTest::keyClick(main.Explorer().listViewExplorerFTP, Qt::Key_A, Qt::ControlModifier);
  QCOMPARE(main.Ftp().SelectedFtpEntries(), QStringList({"a.txt", "b.txt"}));
  // Written behind the client's back, so the third row can come only from F5 asking the server
  // again.
  WriteWithFolder(FServer->RootPath("www/site/c.txt"), "x");
  QTest::keyClick(main.Explorer().listViewExplorerFTP, Qt::Key_F5);
  QCOMPARE(main.Explorer().listViewExplorerFTP->topLevelItemCount(), 3);
}

void MainFtpListTest::newFolder_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<bool>("refused");
  QTest::newRow("new") << "neu" << false;
  QTest::newRow("existing") << "da" << true;
}

// A new name costs one question; a taken one brings a second message. In both rows the folder
// exists afterwards, on the disk and in the list.
void MainFtpListTest::newFolder() {
  QFETCH(QString, name);
  QFETCH(bool, refused);
  QVERIFY(QDir().mkpath(FServer->RootPath("da")));
  TformMain main;
  Connect(main);
  // The last value is the text typed into the name question.
  FQuestions.Replies << TModalReply{1, {}, 1, name};
  main.Explorer().ExplorerRightNewFolder();
  QCOMPARE(FQuestions.Requests.size(), refused ? 2 : 1);
  if (refused)
    QCOMPARE(FQuestions.Requests[1].Text, QStringLiteral("Es existiert bereits ein Ordner mit dem Namen 'da'"));
  QVERIFY(QFileInfo(FServer->RootPath(name)).isDir());
  QVERIFY(FtpCaptions(main.Explorer().listViewExplorerFTP).contains(name));
}

void MainFtpListTest::rename_data() {
  QTest::addColumn<QString>("newName");
  QTest::addColumn<QStringList>("expected");
  QTest::addColumn<int>("warnings");
  QTest::newRow("other name") << "b.txt" << QStringList({"b.txt", "other.txt"}) << 0;
  // A change of case alone is a real rename and must not be reported as a taken name.
  QTest::newRow("only the case") << "A.txt" << QStringList({"A.txt", "other.txt"}) << 0;
  QTest::newRow("taken") << "other.txt" << QStringList({"a.txt", "other.txt"}) << 1;
  // A blank name is dropped without a message, and the row shows its old text again.
  QTest::newRow("blank") << "  " << QStringList({"a.txt", "other.txt"}) << 0;
}

void MainFtpListTest::rename() {
  QFETCH(QString, newName);
  QFETCH(QStringList, expected);
  QFETCH(int, warnings);
  WriteWithFolder(FServer->RootPath("a.txt"), "x");
  WriteWithFolder(FServer->RootPath("other.txt"), "x");
  TformMain main;
  Connect(main);
  // Changing the text of row 0, a.txt, acts like an edit finished in place: the rename goes to the
  // server, or the old name comes back.
  main.Explorer().listViewExplorerFTP->topLevelItem(0)->setText(0, newName);
  QCOMPARE(FQuestions.Requests.size(), warnings);
  QCOMPARE(FtpCaptions(main.Explorer().listViewExplorerFTP), expected);
  // The disk is compared too, since the list alone could show a name the server never received.
  QCOMPARE(QDir(FServer->Root()).entryList(QDir::Files, QDir::Name), expected);
}

// The Return that confirms the inline editor must not also reach the list as a command to fetch
// the entry.
void MainFtpListTest::returnEndingRenameDownloadsNothing() {
  WriteWithFolder(FServer->RootPath("a.txt"), "x");
  TformMain main;
  Connect(main);
  // The left pane is pointed at the folder checked below, where a download would land.
  main.Explorer().listViewExplorerLeft->ChangeRoot(FSite.Folder(QString()));
  main.Explorer().listViewExplorerFTP->setCurrentItem(main.Explorer().listViewExplorerFTP->topLevelItem(0));
  main.Ftp().ExplorerFTPRename();
  auto *editor = main.Explorer().listViewExplorerFTP->findChild<QLineEdit *>();
  QVERIFY(editor);
  editor->setText(QStringLiteral("b.txt"));
  QTest::keyClick(editor, Qt::Key_Return);
  // Qt's item delegate commits on Return through a queued call, so the new name appears only after
  // the event loop has run.
  QTRY_COMPARE(FtpCaptions(main.Explorer().listViewExplorerFTP), QStringList({"b.txt"}));
  QVERIFY(!QFileInfo::exists(FSite.Folder("a.txt")));
  QVERIFY(!QFileInfo::exists(FSite.Folder("b.txt")));
  QVERIFY(FQuestions.Requests.isEmpty());
}

// The file starts as 764. Clearing owner execute and group write leaves 644: 7 - 1 = 6 for the
// owner, 6 - 2 = 4 for the group, and 4 unchanged for others.
void MainFtpListTest::chmodSendsDigits() {
  WriteWithFolder(FServer->RootPath("page.php"), "x");
  QVERIFY(QFile::setPermissions(FServer->RootPath("page.php"), QFile::ReadOwner | QFile::WriteOwner |
                                                                   QFile::ExeOwner | QFile::ReadGroup |
                                                                   QFile::WriteGroup | QFile::ReadOther));
  TformMain main;
  Connect(main);
  main.Explorer().listViewExplorerFTP->setCurrentItem(main.Explorer().listViewExplorerFTP->topLevelItem(0));
  QString title;
  bool ownerExecute = false;
  // Plays the user while the dialog is open: copies out what it shows, clears two boxes and
  // accepts.
  SetModalAnswerer([&](const TModalRequest &request) -> std::optional<TModalReply> {
    auto *form = qobject_cast<TformRights *>(request.Dialog);
    if (!form)
      return TModalReply{1};
    title = form->groupBox->title();
    ownerExecute = form->checkBoxOwnerExecute->isChecked();
    form->checkBoxOwnerExecute->setChecked(false);
    form->checkBoxGroupWrite->setChecked(false);
    return TModalReply{1};
  });
  main.Ftp().ExplorerFTPRights();
  QCOMPARE(title, QStringLiteral("Zugriffsrechte: page.php"));
  QVERIFY(ownerExecute);
  // The mask keeps the owner, group and other digits. Qt also reports the rights of the current
  // user, in the 0x0700 digit, which would upset the comparison.
  QCOMPARE(QFileInfo(FServer->RootPath("page.php")).permissions() & QFile::Permissions(0x7077),
           QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
}

void MainFtpListTest::deleteFilesAndFoldersRecursively() {
  WriteWithFolder(FServer->RootPath("keep.txt"), "x");
  WriteWithFolder(FServer->RootPath("gone.txt"), "x");
  WriteWithFolder(FServer->RootPath("tree/a.txt"), "x");
  WriteWithFolder(FServer->RootPath("tree/deep/b.txt"), "x");
  TformMain main;
  Connect(main);
  // Selects the folder and gone.txt together; a single question covers the whole selection.
  for (int i = 0; i < main.Explorer().listViewExplorerFTP->topLevelItemCount(); ++i) {
    QTreeWidgetItem *row = main.Explorer().listViewExplorerFTP->topLevelItem(i);
    row->setSelected(row->text(0) != QLatin1String("keep.txt"));
  }
  QTest::keyClick(main.Explorer().listViewExplorerFTP, Qt::Key_Delete);
  QCOMPARE(FQuestions.Requests.size(), 1);
  // An FTP folder normally has to be empty before it can be removed, so the deletion must work
  // outwards from tree/deep/b.txt.
  QCOMPARE(QDir(FServer->Root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"keep.txt"});
  QCOMPARE(FtpCaptions(main.Explorer().listViewExplorerFTP), QStringList{"keep.txt"});
  QVERIFY(main.Explorer().listViewExplorerFTP->isEnabled());
}

// A folder that cannot be entered: nothing is deleted in the folder above it, and nothing inside it.
void MainFtpListTest::recursiveDeleteStopsWhereFolderCannotBeEntered() {
  // The third argument names the folder this server refuses to enter. Files have to be written
  // after this line, since RootPath now belongs to the new server.
  FServer = std::make_unique<TFtpServerFixture>(300, QString(), QStringLiteral("locked"));
  QVERIFY2(FServer->IsRunning(), qPrintable(FServer->Error()));
  WriteWithFolder(FServer->RootPath("stay.txt"), "x");
  WriteWithFolder(FServer->RootPath("locked/b.txt"), "x");
  TformMain main;
  Connect(main);
  QCOMPARE(FtpCaptions(main.Explorer().listViewExplorerFTP), QStringList({"locked", "stay.txt"}));
  main.Explorer().listViewExplorerFTP->topLevelItem(0)->setSelected(true);
  main.Explorer().ExplorerRightDelete();
  QVERIFY(FQuestions.Texts().join('\n').contains("Der Verzeichniswechsel ist fehlgeschlagen!"));
  QVERIFY(QFileInfo::exists(FServer->RootPath("stay.txt")));
  QVERIFY(QFileInfo::exists(FServer->RootPath("locked/b.txt")));
  QCOMPARE(main.Ftp().FFtpCurrentDir, QStringLiteral("/"));
}

// The server refuses to delete a file that went away meanwhile: a warning with its reply, and the list is current again.
void MainFtpListTest::refusalIsWarnedAndListRefreshed() {
  WriteWithFolder(FServer->RootPath("a.txt"), "x");
  WriteWithFolder(FServer->RootPath("b.txt"), "x");
  TformMain main;
  Connect(main);
  // Removed on the disk only: row 0 still shows a.txt, so the client sends a delete for a file
  // that is gone.
  QVERIFY(QFile::remove(FServer->RootPath("a.txt")));
  main.Explorer().listViewExplorerFTP->topLevelItem(0)->setSelected(true);
  main.Explorer().ExplorerRightDelete();
  // Request 0 is the question before deleting, request 1 the warning.
  QCOMPARE(FQuestions.Requests.size(), 2);
  QVERIFY(FQuestions.Requests[1].Text.startsWith("Der FTP-Server hat den Befehl abgelehnt:"));
  // The fixed opening is 40 characters long, so a length above 45 shows that more text follows it.
  QVERIFY(FQuestions.Requests[1].Text.size() > 45);
  QCOMPARE(FtpCaptions(main.Explorer().listViewExplorerFTP), QStringList{"b.txt"});
  // A refused command must not be treated as a lost connection.
  QVERIFY(main.Ftp().IsFtpConnected());
}

void MainFtpListTest::popupFollowsSelectionAndConnection() {
  WriteWithFolder(FServer->RootPath("a.txt"), "x");
  QVERIFY(QDir().mkpath(FServer->RootPath("dir")));
  TformMain main;
  Connect(main);
  // Runs the handler that prepares the menu, then collects the visible entries in menu order. An
  // entry with a submenu is listed under the submenu's name.
  const auto shown = [&main] {
    main.Ftp().popupExplorerFTPPopup();
    QStringList names;
    for (QAction *item : main.Ftp().popupExplorerFTP->actions())
      if (item->isVisible() && !item->isSeparator())
        names << (item->menu() ? item->menu()->objectName() : item->objectName());
    return names;
  };
  QCOMPARE(shown(), QStringList({"popupExplorerFTPRefresh", "popupExplorerFTPNewFolder"}));
  // Row 1 is the file and row 0 the folder; Open is offered for the file only.
  main.Explorer().listViewExplorerFTP->setCurrentItem(main.Explorer().listViewExplorerFTP->topLevelItem(1));
  QCOMPARE(shown(), QStringList({"popupExplorerFTPOpen", "popupExplorerFTPDown", "popupExplorerFTPCopy",
                                 "popupExplorerFTPDelete", "popupExplorerFTPRename", "popupExplorerFTPRights"}));
  main.Explorer().listViewExplorerFTP->setCurrentItem(main.Explorer().listViewExplorerFTP->topLevelItem(0));
  QVERIFY(!shown().contains("popupExplorerFTPOpen"));
  main.Ftp().DoExplorerDisconnectFromFTP();
  // Answers no to a question the menu may raise while disconnected.
  FQuestions.Replies << TModalReply{7};
  QCOMPARE(shown(), QStringList());
}

void MainFtpListTest::copyToClipboard_data() {
  QTest::addColumn<int>("tag");
  QTest::addColumn<QString>("domain");
  QTest::addColumn<QString>("text");
  QTest::newRow("name") << 0 << "" << "a.png";
  // The address is the domain plus the path below the start folder: /www/img/a.png without /www/
  // gives img/a.png. Without a domain only the name is copied.
  QTest::newRow("address") << 7 << "http://x.de/" << "http://x.de/img/a.png";
  QTest::newRow("address without domain") << 7 << "" << "a.png";
  QTest::newRow("link") << 2 << "" << "<a href=\"a.png\"></a>";
  QTest::newRow("image tag") << 3 << "" << "<img src=\"a.png\" alt=\"\" />";
  QTest::newRow("stylesheet") << 4 << "" << "<link rel=\"stylesheet\" href=\"a.png\" type=\"text/css\" />";
  QTest::newRow("script")
      << 5 << "" << "<script language=\"javascript\" type=\"text/javascript\" src=\"a.png\"></script>";
  QTest::newRow("include") << 6 << "" << "include(\"a.png\");";
}

// An open document elsewhere does not make the remote name a local path.
void MainFtpListTest::copyToClipboard() {
  QFETCH(int, tag);
  QFETCH(QString, domain);
  QFETCH(QString, text);
  WriteWithFolder(FServer->RootPath("www/img/a.png"), "x");
  TformMain main;
  Connect(main, "/www/img");
  // Set after Connect, which logs in at /www/img. The start folder has to be the parent for img/
  // to become part of the address.
  main.Ftp().FFtpStartFolder = "/www";
  main.Ftp().FFtpDomain = domain;
  QVERIFY(main.CreateMDIChild(FSite.Folder("index.html")));
  main.Explorer().listViewExplorerFTP->setCurrentItem(main.Explorer().listViewExplorerFTP->topLevelItem(0));
  // Clears what the previous row copied, so that a copy that does nothing cannot pass.
  QGuiApplication::clipboard()->clear();
  main.Ftp().ExplorerFTPCopy(tag);
  QCOMPARE(QGuiApplication::clipboard()->text(), text);
  main.Ftp().popupExplorerFTPCopyPopup();
  QCOMPARE(main.Ftp().popupExplorerFTPCopyDomain->isVisible(), !domain.isEmpty());
}

QTEST_MAIN(MainFtpListTest)
#include "MainFtpList_test.moc"
