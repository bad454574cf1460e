// Tests of the FTP explorer's session against a real server: connecting, password questions, reconnect, keep-alive and log.
#include "FtpSite.h"
#include "workspace/uFtpData.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QCheckBox>
#include <QSpinBox>
#include <QTimer>
#include <QTreeWidget>

// Follows the FTP pane through the life of a connection and checks that buttons, folder box,
// keep-alive timer, sounds and protocol rows change with it. A test that needs a server declares
// it before the window, so C++ destroys the window, and the client with it, first. AimAtServer
// enters the account and ConnectFtp logs in and lists; the test then ends, breaks or disturbs the
// session. Dialogs are answered from queued replies or by a modal answerer, and the recorded
// requests show what was asked and how often.
class MainFtpSessionTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase();
  void init();
  void cleanup();
  void connectFromDialogListsStartFolderAndPlaysChime();
  void wrongSavedPassword_data();
  void wrongSavedPassword();
  void connectingWithoutHostOpensDialog();
  void refusedConnectionIsReported();
  void logShowsEachPasswordCharacterAsStar();
  void logCutsReceivedDataIntoRows();
  void disconnectResetsPane();
  void serverTimeoutAsksToReconnect_data();
  void serverTimeoutAsksToReconnect();
  void keepAliveTickDuringListingKeepsTimer();
  void failedKeepAliveStopsTimer();
  void changeToLocalFolder_data();
  void changeToLocalFolder();

private:
  TExplorerSite FSite;
  TRecordedQuestions FQuestions;
  // Collects the names of the sounds played, so a test can tell a successful connect from a failed
  // one.
  TSoundLog FSounds;
};

void MainFtpSessionTest::initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

void MainFtpSessionTest::init() {
  FSite.Make();
  FQuestions = TRecordedQuestions();
  FQuestions.Install();
  FSounds.Install();
}

void MainFtpSessionTest::cleanup() {
  FSite.Release();
  SetFtpSoundPlayer(nullptr);
}

// Goes the whole way a user goes: the connect button opens the account dialog, and its OK leads to
// login, first listing and running timer.
void MainFtpSessionTest::connectFromDialogListsStartFolderAndPlaysChime() {
  TFtpServerFixture server;
  QVERIFY2(server.IsRunning(), qPrintable(server.Error()));
  WriteWithFolder(server.RootPath("www/index.html"), "<p>");
  QVERIFY(QDir().mkpath(server.RootPath("www/img")));
  TformMain main;
  main.Explorer().DoChangeExplorerViewMode(main.Explorer().barExplorerRightFTP);
  // Fills in the dialog in place of a user. The server entry is added before its fields are set,
  // and buttonOkClick decides the result that is passed back.
  SetModalAnswerer([&](const TModalRequest &request) -> std::optional<TModalReply> {
    auto *dialog = qobject_cast<TformFtpData *>(request.Dialog);
    if (!dialog)
      return TModalReply{1};
    dialog->FormShow();
    dialog->AddServer();
    dialog->editTitle->setText("Test");
    // Host and domain carry blanks and the folder a trailing slash on purpose. The blanks must be
    // trimmed and /www/ must become /www, while the slash at the end of the domain stays.
    dialog->editHost->setText(" " + server.Host() + " ");
    dialog->editPort->setValue(server.Port());
    dialog->editUser->setText(server.User());
    dialog->editPassword->setText(server.Password());
    dialog->checkBoxPassive->setChecked(true);
    dialog->editFolder->setText("/www/");
    dialog->editDomain->setText(" http://example.org/ ");
    dialog->checkBoxChangeToLocalDir->setChecked(false);
    dialog->buttonOkClick();
    return TModalReply{dialog->result()};
  });
  main.Explorer().barExplorerRightDrivesButtonConnect->trigger();
  QVERIFY(main.Ftp().IsFtpConnected());
  QCOMPARE(main.Ftp().FFtpStartFolder, QStringLiteral("/www"));
  QCOMPARE(main.Ftp().FFtpDomain, QStringLiteral("http://example.org/"));
  QCOMPARE(main.Ftp().FFtpCurrentDir, QStringLiteral("/www"));
  QCOMPARE(FtpCaptions(main.Explorer().listViewExplorerFTP), QStringList({"img", "index.html"}));
  QCOMPARE(FSounds.Played(), QStringList{"connected.wav"});
  QVERIFY(main.Explorer().listViewExplorerFTP->isEnabled());
  QVERIFY(!main.Explorer().barExplorerRightDrivesButtonConnect->isEnabled());
  QVERIFY(main.Explorer().barExplorerRightDrivesButtonDisconnect->isEnabled());
  QVERIFY(main.Ftp().timerFtpNoop->isActive());
  // The setting is in minutes and the timer counts milliseconds, hence the factor 60000.
  QCOMPARE(main.Ftp().timerFtpNoop->interval(), main.Ftp().FFtpNoopMinutes * 60000);
}

// The last column counts the messages after the password question: none when the new answer works,
// one when it is refused too.
void MainFtpSessionTest::wrongSavedPassword_data() {
  QTest::addColumn<QString>("answer");
  QTest::addColumn<bool>("connected");
  QTest::addColumn<int>("messages");
  QTest::newRow("right answer") << "geheim" << true << 0;
  QTest::newRow("wrong again") << "falsch" << false << 1;
}

// A refused login asks once, naming the host; a second refusal is told, and nothing is asked a third time.
void MainFtpSessionTest::wrongSavedPassword() {
  QFETCH(QString, answer);
  QFETCH(bool, connected);
  QFETCH(int, messages);
  TFtpServerFixture server;
  QVERIFY2(server.IsRunning(), qPrintable(server.Error()));
  TformMain main;
  AimAtServer(main, server);
  // Set after AimAtServer, which has just entered the right password; the first login is therefore
  // refused.
  main.Ftp().idFTP->Password = "verkehrt";
  FQuestions.Replies << TModalReply{1, {}, 1, answer};
  QCOMPARE(main.Ftp().ConnectFtp(), connected);
  QCOMPARE(main.Ftp().IsFtpConnected(), connected);
  // One password question plus the expected messages. A third attempt would raise this count.
  QCOMPARE(FQuestions.Requests.size(), 1 + messages);
  QCOMPARE(FQuestions.Requests[0].Kind, TModalRequest::Input);
  QVERIFY(FQuestions.Requests[0].Text.contains("'127.0.0.1'"));
  if (messages)
    QCOMPARE(FQuestions.Requests[1].Text, QStringLiteral("Die Verbindung zu '127.0.0.1' ist fehlgeschlagen"));
  // The sound belongs to a successful login only, and the connect button stays usable after a
  // failed one.
  QCOMPARE(FSounds.Played().size(), connected ? 1 : 0);
  QCOMPARE(main.Explorer().barExplorerRightDrivesButtonConnect->isEnabled(), !connected);
}

// Without a host there is nothing to connect to, so the account dialog comes first. Cancelling it
// with 2 ends the attempt, and no failure message follows.
void MainFtpSessionTest::connectingWithoutHostOpensDialog() {
  TformMain main;
  FQuestions.Replies << TModalReply{2};
  QVERIFY(!main.Ftp().ConnectFtp());
  QCOMPARE(FQuestions.Requests.size(), 1);
  QCOMPARE(FQuestions.Requests[0].Kind, TModalRequest::ModalDialog);
  QVERIFY2(FQuestions.Requests[0].DialogClass.contains("FtpData"), qPrintable(FQuestions.Requests[0].DialogClass));
}

void MainFtpSessionTest::refusedConnectionIsReported() {
  TFtpServerFixture server;
  QVERIFY2(server.IsRunning(), qPrintable(server.Error()));
  TformMain main;
  AimAtServer(main, server);
  // Stopped after its address was handed to the window, so the account is complete but nothing
  // answers. The single text below also shows that no password is asked for when the server cannot
  // be reached.
  server.Stop();
  QVERIFY(!main.Ftp().ConnectFtp());
  QCOMPARE(FQuestions.Texts(), QStringList{"Die Verbindung zu '127.0.0.1' ist fehlgeschlagen"});
}

void MainFtpSessionTest::logShowsEachPasswordCharacterAsStar() {
  TFtpServerFixture server;
  QVERIFY2(server.IsRunning(), qPrintable(server.Error()));
  TformMain main;
  AimAtServer(main, server);
  QVERIFY(main.Ftp().ConnectFtp());
  QStringList log;
  for (int i = 0; i < main.Explorer().listViewExplorerProtocol->topLevelItemCount(); ++i)
    log << main.Explorer().listViewExplorerProtocol->topLevelItem(i)->text(1);
  // Six stars stand for a password of six characters. The whole row is compared, so the note after
  // the stars has to survive the masking.
  QVERIFY2(log.contains("PASS ****** (sent in plaintext)"), qPrintable(log.join('\n')));
  QVERIFY(!log.join('\n').contains(server.Password()));
}

// Both CR LF and a lone CR end a row, so the first call gives three rows and the second adds the
// fourth. Each row has text in its first column, including those cut from the same data.
void MainFtpSessionTest::logCutsReceivedDataIntoRows() {
  TformMain main;
  main.Explorer().listViewExplorerProtocol->clear();
  main.Ftp().PutToDebugLog("<", "250 first\r\n250 second\rlast");
  main.Ftp().PutToDebugLog(">", "PASS ******");
  QTreeWidget *log = main.Explorer().listViewExplorerProtocol;
  QCOMPARE(log->topLevelItemCount(), 4);
  const QStringList expected = {"250 first", "250 second", "last", "PASS ******"};
  for (int i = 0; i < 4; ++i) {
    QCOMPARE(log->topLevelItem(i)->text(1), expected[i]);
    QVERIFY(!log->topLevelItem(i)->text(0).isEmpty());
  }
  // The newest row becomes the current one, and the status label repeats its text.
  QCOMPARE(log->currentItem(), log->topLevelItem(3));
  QCOMPARE(main.Explorer().barExplorerRightBottomLabelStatus->text(), QStringLiteral("PASS ******"));
}

void MainFtpSessionTest::disconnectResetsPane() {
  TFtpServerFixture server;
  QVERIFY2(server.IsRunning(), qPrintable(server.Error()));
  WriteWithFolder(server.RootPath("a.txt"), "a");
  TformMain main;
  AimAtServer(main, server);
  QVERIFY(main.Ftp().ConnectFtp());
  QCOMPARE(main.Explorer().listViewExplorerFTP->topLevelItemCount(), 1);
  // Ending the session has to undo all that connecting set up: rows, folder box, buttons and
  // timer.
  main.Explorer().barExplorerRightDrivesButtonDisconnect->trigger();
  QVERIFY(!main.Ftp().IsFtpConnected());
  QCOMPARE(main.Explorer().listViewExplorerFTP->topLevelItemCount(), 0);
  QVERIFY(!main.Explorer().listViewExplorerFTP->isEnabled());
  QVERIFY(main.Explorer().barExplorerRightDrivesButtonConnect->isEnabled());
  QVERIFY(!main.Explorer().barExplorerRightDrivesButtonDisconnect->isEnabled());
  QVERIFY(!main.Explorer().barExplorerRightDrivesFTPComboBox->isEnabled());
  QVERIFY(main.Explorer().barExplorerRightDrivesFTPComboBox->currentText().isEmpty());
  QVERIFY(!main.Ftp().timerFtpNoop->isActive());
  // The account stays, so connecting again needs no dialog.
  QVERIFY(main.Ftp().ConnectFtp());
  QVERIFY(FQuestions.Requests.isEmpty());
}

void MainFtpSessionTest::serverTimeoutAsksToReconnect_data() {
  QTest::addColumn<int>("answer");
  QTest::newRow("yes relists") << 6;
  QTest::newRow("no stays disconnected") << 7;
}

void MainFtpSessionTest::serverTimeoutAsksToReconnect() {
  QFETCH(int, answer);
  // The argument is the idle time after which the server drops the client; the wait of 2000 ms
  // below outlasts it.
  TFtpServerFixture server(1);
  QVERIFY2(server.IsRunning(), qPrintable(server.Error()));
  TformMain main;
  AimAtServer(main, server);
  QVERIFY(main.Ftp().ConnectFtp());
  // Written after the first listing, so this row can appear only if the folder is listed again
  // over the new connection.
  WriteWithFolder(server.RootPath("later.txt"), "x");
  QTest::qWait(2000);
  FQuestions.Replies << TModalReply{answer};
  // The refresh is the command that runs into the dropped connection. It asks once: 6 connects and
  // lists again, 7 leaves the pane empty.
  main.Ftp().ExplorerFTPRefresh();
  QCOMPARE(FQuestions.Requests.size(), 1);
  QVERIFY(FQuestions.Requests[0].Text.startsWith("Die Verbindung mit dem FTP-Server wurde unterbrochen"));
  QCOMPARE(main.Ftp().IsFtpConnected(), answer == 6);
  QCOMPARE(FtpCaptions(main.Explorer().listViewExplorerFTP), answer == 6 ? QStringList{"later.txt"} : QStringList());
}

// The client refuses a NOOP while a listing runs; that tick is skipped and the keep-alive goes on.
void MainFtpSessionTest::keepAliveTickDuringListingKeepsTimer() {
  TFtpServerFixture server;
  QVERIFY2(server.IsRunning(), qPrintable(server.Error()));
  for (int i = 0; i < 50; ++i)
    WriteWithFolder(server.RootPath(QStringLiteral("f%1.txt").arg(i)), "x");
  TformMain main;
  AimAtServer(main, server);
  QVERIFY(main.Ftp().ConnectFtp());
  bool ticked = false;
  // The hook runs while data arrives, which puts the tick in the middle of the listing. The ticked
  // flag limits it to one tick, as data may arrive in several pieces.
  main.Ftp().idFTP->OnReceived = [&](const QString &) {
    if (!ticked && main.Ftp().idFTP->Busy()) {
      ticked = true;
      main.Ftp().FFtpListBusy = false;  // the client's own refusal must be enough
      main.Ftp().timerFtpNoopTimer();
      // Set back because the listing is still running when the hook returns.
      main.Ftp().FFtpListBusy = true;
    }
  };
  main.Ftp().ExplorerFTPRefresh();
  // Without this check the test would also pass if the hook had never met a busy client.
  QVERIFY(ticked);
  QVERIFY(main.Ftp().timerFtpNoop->isActive());
  // All 50 rows show that the tick did not disturb the listing.
  QCOMPARE(main.Explorer().listViewExplorerFTP->topLevelItemCount(), 50);
}

void MainFtpSessionTest::failedKeepAliveStopsTimer() {
  TFtpServerFixture server;
  QVERIFY2(server.IsRunning(), qPrintable(server.Error()));
  TformMain main;
  AimAtServer(main, server);
  QVERIFY(main.Ftp().ConnectFtp());
  main.Ftp().idFTP->OnDisconnected = nullptr;  // only the keep-alive itself may stop the timer here
  server.Stop();
  // Called directly instead of waiting for an interval of minutes.
  main.Ftp().timerFtpNoopTimer();
  QVERIFY(!main.Ftp().timerFtpNoop->isActive());
  // A failed keep-alive stays quiet; no question interrupts the user.
  QVERIFY(FQuestions.Requests.isEmpty());
}

// The left pane moves to the local folder unless it is already there or below it. The site2 row
// guards the comparison of paths: its text starts with that of site, yet it is a sibling, so a
// plain prefix test would wrongly leave the pane where it is.
void MainFtpSessionTest::changeToLocalFolder_data() {
  QTest::addColumn<QString>("left");  // relative to the temporary folder
  QTest::addColumn<bool>("moves");
  QTest::newRow("in the local folder") << "site" << false;
  QTest::newRow("below it") << "site/css" << false;
  QTest::newRow("a sibling starting with its name") << "site2" << true;
  QTest::newRow("elsewhere") << "other" << true;
}

void MainFtpSessionTest::changeToLocalFolder() {
  QFETCH(QString, left);
  QFETCH(bool, moves);
  TFtpServerFixture server;
  QVERIFY2(server.IsRunning(), qPrintable(server.Error()));
  QVERIFY(QDir().mkpath(FSite.Path("site2")));
  QVERIFY(QDir().mkpath(FSite.Path("other")));
  TformMain main;
  AimAtServer(main, server);
  main.Ftp().FFtpChangeToLocalDir = true;
  main.Ftp().FFtpLocalDir = FSite.Path("site");
  // Placed before connecting, because the connect is what may move the pane.
  main.Explorer().listViewExplorerLeft->SetRoot(FSite.Path(left));
  QVERIFY(main.Ftp().ConnectFtp());
  QCOMPARE(main.Explorer().listViewExplorerLeft->RootFolder()->PathName(), moves ? FSite.Path("site") : FSite.Path(left));
}

QTEST_MAIN(MainFtpSessionTest)
#include "MainFtpSession_test.moc"
