// Tests of the main window's FTP account command, from the options menu to the file and back.
#include "app/uMain.h"
#include "platform/crypto/SavedPassword.h"
#include "platform/ini/MemIniFile.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/uPaths.h"
#include "services/uSettingsIni.h"
#include "workspace/FtpAccounts.h"
#include "workspace/uFtpData.h"
#include "support/MainWindowFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTreeWidget>
#include <QtTest>

#include <functional>

// Drives the FTP account command through a complete TformMain, with an answerer playing the user
// whenever a dialog or message box opens. The test edits one account in a first window and
// destroys that window. It then empties the global FtpAccountList and builds a second one, so what
// the second dialog shows must come from what the first run stored. The answerer only records what
// it sees in locals and members, and the checks run after the trigger has returned.
class MainFtpTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init();
  void cleanup();
  void optionsCommandEditsAccountsThatOutliveRestart();

private:
  // Answers the account dialog with `work` (which closes it) and every message box with OK.
  void AnswerDialog(std::function<void(TformFtpData &)> work);
  TMainWindowFixture FFixture;
  QStringList FMessages;
  int FDialogs = 0;
};

void MainFtpTest::init() {
  QVERIFY(FFixture.Prepare());
  FMessages.clear();
  FDialogs = 0;
}

void MainFtpTest::cleanup() { FFixture.Release(); }

void MainFtpTest::AnswerDialog(std::function<void(TformFtpData &)> work) {
  // FormShow runs before work, so work reads the fields as the dialog presents them. The reply is
  // built last because the result is known only once work has closed the dialog.
  SetModalAnswerer([this, work](const TModalRequest &request) -> std::optional<TModalReply> {
    if (auto *dialog = qobject_cast<TformFtpData *>(request.Dialog)) {
      ++FDialogs;
      dialog->FormShow();
      work(*dialog);
      return TModalReply{dialog->result()};
    }
    FMessages << request.Text;
    return TModalReply{mrOk};
  });
}

void MainFtpTest::optionsCommandEditsAccountsThatOutliveRestart() {
  {
    TformMain main;
    QVERIFY(FtpAccountList.isEmpty());
    // 7 differs from the 0 that shownMinutes starts with, so finding 7 there proves that the
    // dialog took the window's value.
    main.Ftp().FFtpNoopMinutes = 7;
    int shownMinutes = 0;
    AnswerDialog([&](TformFtpData &dialog) {
      shownMinutes = dialog.editNoop->value();
      dialog.AddServer();
      dialog.editTitle->setText("Meine Seite");
      dialog.editHost->setText("ftp.example.org");
      dialog.editPort->setValue(2121);
      dialog.editUser->setText("ich");
      dialog.editPassword->setText("geheim");
      dialog.editNoop->setValue(9);
      dialog.checkBoxSounds->setChecked(false);
      dialog.buttonOkClick();
    });
    main.actionOptionsFtp->trigger();
    QCOMPARE(FDialogs, 1);
    QCOMPARE(shownMinutes, 7);
    QCOMPARE(FtpAccountList.size(), 1);
    const TFtpAccount account = ParseFtpAccountLine(FtpAccountList[0]);
    QCOMPARE(account.Title, QString("Meine Seite"));
    QCOMPARE(account.Host, QString("ftp.example.org"));
    QCOMPARE(account.Port, 2121);
    // The account line holds the password in encoded form, so it is decoded before the comparison.
    QCOMPARE(DecodeSavedPassword(account.PasswordField), QString("geheim"));
    QCOMPARE(main.Ftp().FFtpNoopMinutes, 9);
    QVERIFY(!main.Ftp().FFtpSounds);
    // The sole account has index 0. With -1 as the default, a missing entry can't pass for it.
    QCOMPARE(SettingsIni->ReadInteger("Explorer", "Server", -1), 0);
    QVERIFY(main.FormClose());
  }
  // Checked after the block so that a box raised while the window closes is counted too.
  QVERIFY2(FMessages.isEmpty(), qPrintable(FMessages.join('|')));
  // The list is global and outlives the window. Left filled, it would hide a failure to load the
  // accounts again.
  FtpAccountList.clear();
  {
    TformMain main;
    QCOMPARE(main.Ftp().FFtpNoopMinutes, 9);
    QStringList rows;
    QString password;
    AnswerDialog([&](TformFtpData &dialog) {
      for (int i = 0; i < dialog.listViewServers->topLevelItemCount(); ++i)
        rows << dialog.listViewServers->topLevelItem(i)->text(0) + "|" +
                    dialog.listViewServers->topLevelItem(i)->text(1);
      password = dialog.editPassword->text();
      // The 50 and the added row must both vanish with Cancel: the checks below still expect 9
      // minutes and one account.
      dialog.editNoop->setValue(50);
      dialog.AddServer();
      dialog.done(mrCancel);
    });
    main.actionOptionsFtp->trigger();
    QCOMPARE(rows, QStringList{"Meine Seite|ftp.example.org"});
    QCOMPARE(password, QString("geheim"));
    // Cancel keeps the list and the options.
    QCOMPARE(FtpAccountList.size(), 1);
    QCOMPARE(main.Ftp().FFtpNoopMinutes, 9);
    QVERIFY(main.FormClose());
  }
}

QTEST_MAIN(MainFtpTest)
#include "MainFtp_test.moc"
