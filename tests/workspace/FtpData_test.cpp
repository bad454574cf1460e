// Tests of the FTP account dialog on its real widgets, offscreen.
#include "platform/crypto/SavedPassword.h"
#include "platform/ini/MemIniFile.h"
#include "platform/text/LineRecord.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "workspace/uFtpData.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

// Drives the FTP account dialog through its real widgets and compares the result with account
// lines. The dialog works on FAccounts, its own sorted copy of the global FtpAccountList; edits go
// into that copy when a field loses the focus or DoAcceptChanges() runs, and OK hands it back to
// the global list. init() refills the global list and clears the settings before each row.
// Questions and messages reach an answerer that a test installs and cleanup() removes. The tests
// of focus need the dialog shown and active, which Open() sees to.
class FtpDataTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init();
  void cleanup();
  void listShowsAccountsInLineOrder();
  void fieldsStartDisabled();
  void choosingRowFillsFields();
  void leavingFieldStoresAccount();
  void acceptNeedsHostAndUser();
  void emptyTitleTakesHost();
  void letterCaseChangeIsKept();
  void anotherRowsLineChangesNothing();
  void addingTwiceLeavesOnePlaceholder();
  void deleteAsksFirst_data();
  void deleteAsksFirst();
  void untickingSaveDropsPassword();
  void storedServerIndexSelectsRow_data();
  void storedServerIndexSelectsRow();
  void okHandsListBackAndCancelDoesNot();
  void doubleClickSelectsServer();
  void localFolderChooserAddsSeparator();
  void unstorableTextKeepsDialogOpen_data();
  void unstorableTextKeepsDialogOpen();
  void leavingUnstorableFieldTellsOnce();

private:
  std::unique_ptr<TformFtpData> Open();
  // Answers every message box with OK and keeps its texts.
  void CollectMessages(QStringList &texts);
  static QString Line(const QStringList &fields) { return fields.join(kRecordSeparator); }
  TMemIniFile FSettings;
};

// The accounts are deliberately out of order, so the tests can tell the dialog's sorted rows from
// the order of the global list. Cleared settings mean that "Server" is read as its default.
void FtpDataTest::init() {
  FSettings.Clear();
  FtpAccountList = {
      Line({"zeta", "z.example.com", "zoe", "0", "-1", "", "", "", EncodeSavedPassword("zpass")}),
      Line({"Alpha", "a.example.com$2121", "anna", "-1", "-1", "/www", "/home/a/site/",
            "https://a.example.com", EncodeSavedPassword("geheim")}),
      Line({"mid", "m.example.com", "max", "0", "0", "", "", "", ""}),
  };
}

// The answerers capture local variables of their test by reference, so none may stay installed
// once the test has returned.
void FtpDataTest::cleanup() { SetModalAnswerer(nullptr); }

// Focus events reach a widget only in the active window, so the window is activated by hand;
// without that, leaving a field would not store its text.
std::unique_ptr<TformFtpData> FtpDataTest::Open() {
  auto dialog = std::make_unique<TformFtpData>(nullptr, &FSettings);
  dialog->show();
  QApplication::setActiveWindow(dialog.get());
  return dialog;
}

void FtpDataTest::CollectMessages(QStringList &texts) {
  SetModalAnswerer([&texts](const TModalRequest &request) -> std::optional<TModalReply> {
    // An empty reply declines the request, so questions other than message boxes are not answered
    // by this helper.
    if (request.Kind != TModalRequest::MessageBox)
      return std::nullopt;
    texts << request.Text;
    return TModalReply{mrOk};
  });
}

void FtpDataTest::listShowsAccountsInLineOrder() {
  // With -1 no row is selected, so the list is checked without the effects of a selection.
  FSettings.WriteInteger("Explorer", "Server", -1);
  auto dialog = Open();
  QTreeWidget *list = dialog->findChild<QTreeWidget *>("listViewServers");
  QVERIFY(list);
  QCOMPARE(list->topLevelItemCount(), 3);
  QStringList captions, hosts;
  for (int i = 0; i < 3; ++i) {
    captions += list->topLevelItem(i)->text(0);
    hosts += list->topLevelItem(i)->text(1);
  }
  QCOMPARE(captions, (QStringList{"Alpha", "mid", "zeta"}));
  QCOMPARE(hosts, (QStringList{"a.example.com", "m.example.com", "z.example.com"}));
  // FAccounts follows the rows: row 0 is "Alpha", which stands second in the global list. The
  // tests below rely on this when they use a row number as an index into FAccounts.
  QCOMPARE(dialog->FAccounts[0], FtpAccountList[1]);
}

void FtpDataTest::fieldsStartDisabled() {
  FSettings.WriteInteger("Explorer", "Server", -1);
  auto dialog = Open();
  for (const char *name : {"editTitle", "editHost", "editPort", "editUser", "editPassword",
                           "checkBoxSave", "checkBoxPassive", "editFolder", "editLocalDir",
                           "editDomain", "buttonDelete", "buttonLocalDir"}) {
    QWidget *w = dialog->findChild<QWidget *>(name);
    QVERIFY2(w, name);
    QVERIFY2(!w->isEnabled(), name);
  }
  // Even without an account the fields hold the values of a new one: port 21 and a saved password.
  QCOMPARE(dialog->editPort->value(), 21);
  QVERIFY(dialog->checkBoxSave->isChecked());
  QCOMPARE(dialog->SelectedIndex(), -1);
}

void FtpDataTest::choosingRowFillsFields() {
  auto dialog = Open();
  // "Server" defaults to 0: the first row is selected on show.
  QCOMPARE(dialog->SelectedIndex(), 0);
  QCOMPARE(dialog->editTitle->text(), QString("Alpha"));
  QCOMPARE(dialog->editHost->text(), QString("a.example.com"));
  QCOMPARE(dialog->editPort->value(), 2121);
  QCOMPARE(dialog->editUser->text(), QString("anna"));
  QCOMPARE(dialog->editPassword->text(), QString("geheim"));
  QVERIFY(dialog->editPassword->isEnabled());
  QVERIFY(dialog->checkBoxPassive->isChecked());
  QCOMPARE(dialog->editFolder->text(), QString("/www"));
  QCOMPARE(dialog->editLocalDir->text(), QString("/home/a/site/"));
  QCOMPARE(dialog->editDomain->text(), QString("https://a.example.com"));

  // Changing to an account without a saved password must empty the field, or the password of
  // "Alpha" would stay visible and could be stored with "mid".
  dialog->listViewServers->setCurrentItem(dialog->listViewServers->topLevelItem(1));
  QCOMPARE(dialog->editTitle->text(), QString("mid"));
  QCOMPARE(dialog->editPort->value(), 21);
  QVERIFY(!dialog->checkBoxSave->isChecked());
  QVERIFY(!dialog->editPassword->isEnabled());
  QCOMPARE(dialog->editPassword->text(), QString());
}

void FtpDataTest::leavingFieldStoresAccount() {
  auto dialog = Open();
  dialog->editUser->setFocus();
  dialog->editUser->setText("anna2");
  dialog->editPassword->setText("neu!");
  // No explicit call stores the change here: moving the focus is enough.
  dialog->editTitle->setFocus(); // the user field loses the focus
  const QString expected = Line({"Alpha", "a.example.com$2121", "anna2", "-1", "-1", "/www",
                                 "/home/a/site/", "https://a.example.com",
                                 EncodeSavedPassword("neu!")});
  QCOMPARE(dialog->FAccounts[0], expected);
  // The password must be in the line in its encoded form and not as typed.
  QVERIFY(!dialog->FAccounts[0].contains("neu!"));
  QCOMPARE(dialog->FAccounts.size(), 3);
  QCOMPARE(dialog->SelectedIndex(), 0);

  // A new title moves the row to its sorted place and keeps it selected.
  dialog->editTitle->setText("nu");
  dialog->DoAcceptChanges();
  // The rows are now "mid", "nu", "zeta", so the renamed account moves from row 0 to row 1.
  QCOMPARE(dialog->listViewServers->topLevelItem(1)->text(0), QString("nu"));
  QCOMPARE(dialog->SelectedIndex(), 1);
  QVERIFY(dialog->FAccounts[1].startsWith("nu" + kRecordSeparator));
  // The old line has to disappear, otherwise renaming would leave a copy of the account behind.
  QVERIFY(dialog->FAccounts.join("|").indexOf("Alpha") < 0);
}

void FtpDataTest::acceptNeedsHostAndUser() {
  auto dialog = Open();
  const QStringList before = dialog->FAccounts;
  // Blanks alone count as empty. The user is changed as well, so that a partly stored edit would
  // show up in the comparison.
  dialog->editHost->setText("   ");
  dialog->editUser->setText("changed");
  dialog->DoAcceptChanges();
  QCOMPARE(dialog->FAccounts, before);
  dialog->editHost->setText("a.example.com");
  dialog->editUser->setText(" ");
  dialog->DoAcceptChanges();
  QCOMPARE(dialog->FAccounts, before);
}

void FtpDataTest::emptyTitleTakesHost() {
  auto dialog = Open();
  dialog->editTitle->setText("  ");
  dialog->DoAcceptChanges();
  // The host is written back into the title field too, so the widget and the stored line agree.
  QCOMPARE(dialog->editTitle->text(), QString("a.example.com"));
  // The new title may sort to another row, so the line is looked for in the whole list.
  QVERIFY(dialog->FAccounts.contains(Line({"a.example.com", "a.example.com$2121", "anna", "-1",
                                           "-1", "/www", "/home/a/site/", "https://a.example.com",
                                           EncodeSavedPassword("geheim")})));
}

void FtpDataTest::letterCaseChangeIsKept() {
  auto dialog = Open();
  // Nothing but the letter case differs; a comparison that ignored case would take the line as
  // unchanged and lose the edit.
  dialog->editUser->setText("ANNA");
  dialog->DoAcceptChanges();
  QCOMPARE(ParseFtpAccountLine(dialog->FAccounts[dialog->SelectedIndex()]).User, QString("ANNA"));
}

void FtpDataTest::anotherRowsLineChangesNothing() {
  auto dialog = Open();
  const QStringList before = dialog->FAccounts;
  // The fields of "Alpha" made into exactly the account "mid": the same account is not listed twice.
  dialog->editTitle->setText("mid");
  dialog->editHost->setText("m.example.com");
  dialog->editPort->setValue(21);
  dialog->editUser->setText("max");
  dialog->checkBoxPassive->setChecked(false);
  dialog->checkBoxSave->setChecked(false);
  dialog->editFolder->clear();
  dialog->editLocalDir->clear();
  dialog->editDomain->clear();
  // The result is true although nothing is stored: a duplicate is no error the user must correct,
  // so OK could still close the dialog. "Alpha" keeps its old line.
  QVERIFY(dialog->DoAcceptChanges());
  QCOMPARE(dialog->FAccounts, before);
}

void FtpDataTest::addingTwiceLeavesOnePlaceholder() {
  auto dialog = Open();
  QTest::mouseClick(dialog->buttonAdd, Qt::LeftButton);
  dialog->listViewServers->setFocus();
  // The second attempt uses the Insert key, so both ways to add a server are covered.
  QTest::keyClick(dialog->listViewServers, Qt::Key_Insert);
  // Written out in full to pin the form of a new account: passive mode off, password saving on,
  // and empty folders, domain and password.
  const QString placeholder = "Server$~separator~$Host$~separator~$User$~separator~$0$~separator~$-1"
                              "$~separator~$$~separator~$$~separator~$$~separator~$";
  QCOMPARE(dialog->FAccounts.count(placeholder), 1);
  // Three accounts plus one placeholder. The second attempt finds the existing line and selects it
  // instead of adding a twin.
  QCOMPARE(dialog->FAccounts.size(), 4);
  // The placeholder is sorted in like other accounts, so its row is looked up and not assumed to
  // be the last.
  const int row = dialog->FAccounts.indexOf(placeholder);
  QCOMPARE(dialog->SelectedIndex(), row);
  QCOMPARE(dialog->listViewServers->topLevelItem(row)->text(0), QString("Server"));
  QCOMPARE(dialog->listViewServers->topLevelItem(row)->text(1), QString("Host"));
  QCOMPARE(dialog->editHost->text(), QString("Host"));
  QVERIFY(dialog->editHost->isEnabled());
}

void FtpDataTest::deleteAsksFirst_data() {
  QTest::addColumn<int>("answer");
  QTest::addColumn<int>("rowsLeft");
  QTest::newRow("cancel keeps the row") << int(mrCancel) << 3;
  QTest::newRow("yes deletes it") << int(mrYes) << 2;
}

void FtpDataTest::deleteAsksFirst() {
  QFETCH(int, answer);
  QFETCH(int, rowsLeft);
  int asked = 0;
  SetModalAnswerer([&](const TModalRequest &request) -> std::optional<TModalReply> {
    // Other dialogs are left unanswered, so `asked` counts the delete question alone.
    if (request.DialogClass != "TformDeleteEntry")
      return std::nullopt;
    ++asked;
    return TModalReply{answer};
  });
  auto dialog = Open();
  dialog->listViewServers->setFocus();
  QTest::keyClick(dialog->listViewServers, Qt::Key_Delete);
  QCOMPARE(asked, 1);
  QCOMPARE(dialog->FAccounts.size(), rowsLeft);
  // Both the lines and the visible rows are counted, because they must stay in step for row
  // numbers to work as indexes.
  QCOMPARE(dialog->listViewServers->topLevelItemCount(), rowsLeft);
  if (rowsLeft == 2) {
    QVERIFY(!dialog->FAccounts.join("|").contains("Alpha"));
    // The first remaining row is selected again.
    QCOMPARE(dialog->SelectedIndex(), 0);
    // After "Alpha" is gone, "mid" moves up to row 0 and its data must be in the fields.
    QCOMPARE(dialog->editTitle->text(), QString("mid"));
  }
}

void FtpDataTest::untickingSaveDropsPassword() {
  auto dialog = Open();
  QTest::mouseClick(dialog->checkBoxSave, Qt::LeftButton);
  QVERIFY(!dialog->checkBoxSave->isChecked());
  QVERIFY(!dialog->editPassword->isEnabled());
  // The password is dropped as soon as the box is unticked, before the change is stored.
  QCOMPARE(dialog->editPassword->text(), QString());
  dialog->DoAcceptChanges();
  const QString line = dialog->FAccounts[dialog->SelectedIndex()];
  // A line that ends with the separator has an empty last field, so the old password is no longer
  // in it.
  QVERIFY(line.endsWith("https://a.example.com" + kRecordSeparator));
  QTest::mouseClick(dialog->checkBoxSave, Qt::LeftButton);
  QVERIFY(dialog->editPassword->isEnabled());
}

void FtpDataTest::storedServerIndexSelectsRow_data() {
  QTest::addColumn<int>("stored");
  QTest::addColumn<int>("selected");
  QTest::newRow("second row") << 1 << 1;
  QTest::newRow("last row") << 2 << 2;
  // Rows count from 0, so with three accounts 3 is the first index past the end. It gives no
  // selection rather than the last row.
  QTest::newRow("equal to the row count") << 3 << -1;
  QTest::newRow("beyond") << 7 << -1;
  QTest::newRow("none stored as -1") << -1 << -1;
}

void FtpDataTest::storedServerIndexSelectsRow() {
  QFETCH(int, stored);
  QFETCH(int, selected);
  FSettings.WriteInteger("Explorer", "Server", stored);
  auto dialog = Open();
  QCOMPARE(dialog->SelectedIndex(), selected);
}

// The first half cancels and the second confirms the same dialog, so the global list is tested in
// both directions.
void FtpDataTest::okHandsListBackAndCancelDoesNot() {
  const QStringList original = FtpAccountList;
  TFtpOptions options;
  SetModalAnswerer([&](const TModalRequest &request) -> std::optional<TModalReply> {
    auto *dialog = qobject_cast<TformFtpData *>(request.Dialog);
    if (!dialog)
      return std::nullopt;
    // The answerer stands in for the modal loop, so the step that fills the list on show is called
    // by hand.
    dialog->FormShow();
    dialog->AddServer();
    return TModalReply{mrCancel};
  });
  QVERIFY(!ShowFtpDataDialog(nullptr, &FSettings, options));
  // The added server went into the dialog's own copy, which Cancel throws away.
  QCOMPARE(FtpAccountList, original);

  bool soundsShown = false;
  QString dialogClass;
  SetModalAnswerer([&](const TModalRequest &request) -> std::optional<TModalReply> {
    auto *dialog = qobject_cast<TformFtpData *>(request.Dialog);
    if (!dialog)
      return std::nullopt;
    // Read before FormShow() runs: the options must already be in the widgets when the dialog is
    // handed over for display.
    soundsShown = dialog->checkBoxSounds->isChecked();
    dialogClass = request.DialogClass;
    dialog->FormShow();
    // Row 2 is "zeta" after sorting, though it is the first entry of the global list.
    dialog->listViewServers->setCurrentItem(dialog->listViewServers->topLevelItem(2));
    dialog->editUser->setText("zed");
    dialog->checkBoxSounds->setChecked(false);
    dialog->editNoop->setValue(9);
    QTest::mouseClick(dialog->buttonOk, Qt::LeftButton);
    // Passing on the result set by the click lets a refused OK fail the test, which a fixed mrOk
    // would hide.
    return TModalReply{dialog->result()};
  });
  TFtpAccount account;
  QString password;
  const bool shown = ShowFtpDataDialog(nullptr, &FSettings, options, &account, &password);
  QVERIFY(shown);
  QVERIFY(soundsShown);
  QCOMPARE(dialogClass, QString("formFtpData"));
  QVERIFY(!options.Sounds);
  QCOMPARE(options.NoopMinutes, 9);
  // The chosen row is remembered, so the next opening selects the same server.
  QCOMPARE(FSettings.ReadInteger("Explorer", "Server", 0), 2);
  QCOMPARE(account.Host, QString("z.example.com"));
  QCOMPARE(account.User, QString("zed"));
  // The caller gets the password decoded, while the account line keeps it encoded.
  QCOMPARE(password, QString("zpass"));
  QCOMPARE(FtpAccountList.size(), 3);
  // Global index 2 shows that the list comes back in the dialog's sorted order: "zeta" was at 0
  // before.
  QCOMPARE(FtpAccountList[2], Line({"zeta", "z.example.com", "zed", "0", "-1", "", "", "",
                                    EncodeSavedPassword("zpass")}));
}

void FtpDataTest::doubleClickSelectsServer() {
  auto dialog = Open();
  // The added account makes the final comparison meaningful: four lines prove that the double
  // click hands the list back as OK does.
  dialog->AddServer();
  QTreeWidgetItem *item = dialog->listViewServers->topLevelItem(2);
  dialog->listViewServers->setCurrentItem(item);
  const QRect rect = dialog->listViewServers->visualItemRect(item);
  // Qt's item views take a double click as one only on the item that was pressed before, so a
  // single click has to come first.
  QTest::mouseClick(dialog->listViewServers->viewport(), Qt::LeftButton, {}, rect.center());
  QTest::mouseDClick(dialog->listViewServers->viewport(), Qt::LeftButton, {}, rect.center());
  QCOMPARE(dialog->result(), int(mrOk));
  QCOMPARE(FtpAccountList, dialog->FAccounts);
  QCOMPARE(FtpAccountList.size(), 4);
}

void FtpDataTest::localFolderChooserAddsSeparator() {
  QString askedFrom;
  SetModalAnswerer([&](const TModalRequest &request) -> std::optional<TModalReply> {
    // Only the folder chooser is answered; its reply carries the path without a final slash, as a
    // chooser may return it.
    if (request.Kind != TModalRequest::Folder)
      return std::nullopt;
    askedFrom = request.Directory;
    TModalReply reply{mrOk};
    reply.Files = QStringList{"/srv/web/site"};
    return reply;
  });
  auto dialog = Open();
  dialog->editLocalDir->setText("/home/a/site");
  QTest::mouseClick(dialog->buttonLocalDir, Qt::LeftButton);
  // The typed folder gets its slash before the chooser opens with it, and the chosen one gets it
  // on the way back, so "/srv/web/site" ends as "/srv/web/site/".
  QCOMPARE(askedFrom, QString("/home/a/site/"));
  QCOMPARE(dialog->editLocalDir->text(), QString("/srv/web/site/"));
}

void FtpDataTest::unstorableTextKeepsDialogOpen_data() {
  QTest::addColumn<QString>("edit");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("told");  // a part of the message
  // The expected part is the field's label in quotes, so the message tells the user which field to
  // correct.
  QTest::newRow("carriage return in the user") << "editUser" << "an\rna" << "'Benutzer'";
  QTest::newRow("CR LF in the title") << "editTitle" << "A\r\nB" << "'Titel'";
  QTest::newRow("line feed in the start folder") << "editFolder" << "/www\n/x" << "'Start-Ordner (optional)'";
  // These letters do not exist in Windows-1252, so the password cannot be saved. The message
  // points to the option to save it, since not saving is a way out.
  QTest::newRow("password beyond Windows-1252") << "editPassword" << QString::fromUtf8("пароль")
                                               << "Passwort speichern";
}

// The account file has no room for these texts: OK tells the user, keeps the dialog open and the
// row as it was, and closes once the text is corrected.
void FtpDataTest::unstorableTextKeepsDialogOpen() {
  QFETCH(QString, edit);
  QFETCH(QString, text);
  QFETCH(QString, told);
  QStringList messages;
  CollectMessages(messages);
  const QStringList original = FtpAccountList;
  auto dialog = Open();
  const QStringList before = dialog->FAccounts;
  auto *field = dialog->findChild<QLineEdit *>(edit);
  QVERIFY(field);
  const QString good = field->text();
  field->setText(text);
  dialog->buttonOkClick();
  QCOMPARE(messages.size(), 1);
  QVERIFY2(messages[0].contains(told), qPrintable(messages[0]));
  // A result of 0 means that the dialog has not been finished, by OK or otherwise.
  QCOMPARE(dialog->result(), 0);
  QVERIFY(dialog->isVisible());
  QCOMPARE(dialog->FAccounts, before);
  QCOMPARE(FtpAccountList, original);
  // The focus returns to the refused field, so the user can correct it at once.
  QCOMPARE(QApplication::focusWidget(), field);

  // The added "2" makes the corrected text differ from the stored one, so the last check can see
  // that the change reached the global list.
  field->setText(good + "2");
  dialog->buttonOkClick();
  QCOMPARE(dialog->result(), int(mrOk));
  QCOMPARE(messages.size(), 1);
  QCOMPARE(FtpAccountList.size(), 3);
  QVERIFY(FtpAccountList != original);
}

// Each refusal is told once: leaving the field for another field tells, leaving it for OK waits for
// OK's own check, leaving it for Cancel says nothing.
void FtpDataTest::leavingUnstorableFieldTellsOnce() {
  QStringList messages;
  CollectMessages(messages);
  auto dialog = Open();
  const QStringList before = dialog->FAccounts;
  dialog->editUser->setFocus();
  dialog->editUser->setText("anna\n");
  dialog->buttonOk->setFocus();
  // No message yet: a message on the way to OK would be followed by a second one from OK itself.
  QCOMPARE(messages.size(), 0);
  dialog->buttonOkClick();
  QCOMPARE(messages.size(), 1);
  QCOMPARE(dialog->result(), 0);
  // OK puts the focus back into the field, which the next step needs in order to leave it once
  // more.
  QCOMPARE(QApplication::focusWidget(), dialog->editUser);
  dialog->editTitle->setFocus();
  // This time the focus goes to another field, where no later check would tell the user, so
  // leaving the field reports the text itself.
  QCOMPARE(messages.size(), 2);
  // None of the refusals has stored the broken user name.
  QCOMPARE(dialog->FAccounts, before);
  dialog->buttonCancel->setFocus();
  QCOMPARE(messages.size(), 2);
}

// Creates the application object that the widgets need before the tests run.
QTEST_MAIN(FtpDataTest)
#include "FtpData_test.moc"
