// Tests of the database account list and its dialog on real widgets, offscreen.
#include "platform/crypto/SavedPassword.h"
#include "platform/ini/MemIniFile.h"
#include "platform/text/LineRecord.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "tools/uSqlData.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

// The tests share the global DatabaseAccounts and one settings object, which init() rebuilds
// before each test and each data row. The order of the tests therefore does not matter.
class SqlDataTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init();
  void cleanup();
  void lineRoundTrips_data();
  void lineRoundTrips();
  void openingSortsAndSelectsStoredRow();
  void editsMoveToSortedPlace();
  void letterCaseAgainstOtherLines_data();
  void letterCaseAgainstOtherLines();
  void addingTwiceAddsOne();
  void deleteAsksFirst_data();
  void deleteAsksFirst();
  void unstorableFieldKeepsDialogOpen();
  void okHandsBackListAndStoresChoice();

private:
  std::unique_ptr<TformSqlData> Open();
  // Field order is title, host, user, port, database, save flag, password. An empty last field
  // leaves the separator at the end of the line.
  static QString Line(const QStringList &fields) { return fields.join(kRecordSeparator); }
  // Settings kept in memory. Dialogs get a pointer to it, so a test can plant values before
  // opening one and read back what it stored.
  TMemIniFile FSettings;
};

void SqlDataTest::init() {
  FSettings.Clear();
  // Deliberately unsorted: the dialog shows Alpha, mid, zeta as rows 0, 1 and 2, so a row number
  // differs from the position here. The save flag is "-1" for on and "0" for off.
  DatabaseAccounts = {
      Line({"zeta", "z.example.com", "zoe", "3307", "shop", "-1", EncodeSavedPassword("zpass")}),
      Line({"Alpha", "127.0.0.1", "anna", "3306", "", "0", ""}),
      Line({"mid", "m.example.com", "max", "3306", "", "-1", EncodeSavedPassword("geheim")}),
  };
}

// Answerers capture locals of the test by reference. Qt Test calls this after a failed check too,
// so none outlives its test.
void SqlDataTest::cleanup() { SetModalAnswerer(nullptr); }

std::unique_ptr<TformSqlData> SqlDataTest::Open() {
  auto dialog = std::make_unique<TformSqlData>(nullptr, &FSettings);
  dialog->show();
  // Focus events go to the active window only, and the tests that store a field by leaving it
  // depend on them.
  QApplication::setActiveWindow(dialog.get());
  return dialog;
}

void SqlDataTest::lineRoundTrips_data() {
  QTest::addColumn<QString>("line");
  QTest::addColumn<QString>("password");
  const QString s = kRecordSeparator;
  // Without a saved password the line still ends with the separator after the sixth field.
  QTest::newRow("unsaved password") << "db" + s + "h" + s + "u" + s + "3306" + s + s + "0" + s << "";
  // Ports 1 and 65535, here and in the next row, are the ends of the usable range. The password
  // holds punctuation to show that encoding brings it back unchanged.
  QTest::newRow("saved password") << "db" + s + "h" + s + "u" + s + "1" + s + "x" + s + "-1" + s +
                                         EncodeSavedPassword("pa$~s")
                                  << "pa$~s";
  // An empty password adds nothing after the last separator, so the flag alone tells this line
  // from an unsaved one.
  QTest::newRow("saved, empty") << "db" + s + "h" + s + "u" + s + "65535" + s + s + "-1" + s << "";
}

void SqlDataTest::lineRoundTrips() {
  QFETCH(QString, line);
  QFETCH(QString, password);
  const TDatabaseAccount account = ParseDatabaseAccountLine(line);
  // Parsing and building must give back the identical line, because lines are compared as text
  // when the dialog looks for duplicates.
  QCOMPARE(BuildDatabaseAccountLine(account), line);
  QVERIFY(line.endsWith(kRecordSeparator) == account.PasswordField.isEmpty());
  // PasswordField keeps the encoded form and is decoded separately, so the comparison with the
  // plain password needs this step.
  if (!account.PasswordField.isEmpty())
    QCOMPARE(DecodeSavedPassword(account.PasswordField), password);
}

void SqlDataTest::openingSortsAndSelectsStoredRow() {
  // The stored number counts rows in sorted order: 2 selects zeta, although zeta is first in
  // DatabaseAccounts.
  FSettings.WriteInteger("Database", "Database", 2);
  auto dialog = Open();
  QCOMPARE(dialog->listViewDatabases->topLevelItemCount(), 3);
  QCOMPARE(dialog->listViewDatabases->topLevelItem(0)->text(0), QString("Alpha"));
  QCOMPARE(dialog->listViewDatabases->topLevelItem(0)->text(1), QString("127.0.0.1"));
  QCOMPARE(dialog->SelectedIndex(), 2);
  QCOMPARE(dialog->editTitle->text(), QString("zeta"));
  QCOMPARE(dialog->editPort->value(), 3307);
  QCOMPARE(dialog->editDatabase->text(), QString("shop"));
  QCOMPARE(dialog->editPassword->text(), QString("zpass"));
  QVERIFY(dialog->checkBoxSave->isChecked());
  QVERIFY(dialog->buttonDelete->isEnabled());

  // Nothing stored to select: the fields stay empty and disabled.
  FSettings.WriteInteger("Database", "Database", 7);
  auto none = Open();
  QCOMPARE(none->SelectedIndex(), -1);
  QVERIFY(!none->editHost->isEnabled() && !none->buttonDelete->isEnabled());
  // With no row selected the port still shows 3306, since a number field has no empty state to
  // fall back on.
  QCOMPARE(none->editPort->value(), 3306);
}

void SqlDataTest::editsMoveToSortedPlace() {
  auto dialog = Open();
  dialog->listViewDatabases->setCurrentItem(dialog->listViewDatabases->topLevelItem(0));
  dialog->editTitle->setFocus();
  dialog->editTitle->setText("omega");
  dialog->editHost->setFocus();  // leaving the title stores it
  // Renaming Alpha gives the order mid, omega, zeta, so the row moves from 0 to 1 and the
  // selection has to move with it.
  QCOMPARE(dialog->listViewDatabases->topLevelItem(1)->text(0), QString("omega"));
  QCOMPARE(dialog->SelectedIndex(), 1);
  // FAccounts runs parallel to the rows, so the same index must find the line. The added separator
  // makes the whole title match and not just its beginning.
  QVERIFY(dialog->FAccounts[1].startsWith("omega" + kRecordSeparator));
  QCOMPARE(dialog->FAccounts.size(), 3);
  // A blank title takes the host; blank host or user stores nothing.
  dialog->editTitle->clear();
  // The title becomes 127.0.0.1. Digits sort before letters, which takes the row back to the top.
  QVERIFY(dialog->DoAcceptChanges());
  QCOMPARE(dialog->listViewDatabases->topLevelItem(0)->text(0), QString("127.0.0.1"));
  const QStringList before = dialog->FAccounts;
  dialog->editUser->setText("  ");
  // True here does not mean that something was stored: a blank user is passed over without
  // blocking the dialog, and the old line stays.
  QVERIFY(dialog->DoAcceptChanges());
  QCOMPARE(dialog->FAccounts, before);
}

void SqlDataTest::letterCaseAgainstOtherLines_data() {
  QTest::addColumn<QString>("user");
  QTest::addColumn<QString>("title");
  QTest::addColumn<bool>("likeMid");  // host and saved password of "mid"
  QTest::addColumn<bool>("replaced");
  // User and database names are case-sensitive on the server: a case-only edit is a real edit.
  QTest::newRow("own line, other case") << "Anna" << "Alpha" << false << true;
  // A line that differs from another only in letter case is another account.
  QTest::newRow("another line, other case") << "MAX" << "MID" << true << true;
  // The very line of another row: the same account is not listed twice.
  QTest::newRow("another line, exactly") << "max" << "mid" << true << false;
}

void SqlDataTest::letterCaseAgainstOtherLines() {
  QFETCH(QString, user);
  QFETCH(QString, title);
  QFETCH(bool, likeMid);
  QFETCH(bool, replaced);
  auto dialog = Open();
  dialog->listViewDatabases->setCurrentItem(dialog->listViewDatabases->topLevelItem(0));
  // Port and empty database already agree between Alpha and mid. Taking over host and password
  // leaves user and title as the only possible differences.
  if (likeMid) {
    dialog->editHost->setText("m.example.com");
    dialog->checkBoxSave->setChecked(true);
    dialog->editPassword->setText("geheim");
  }
  dialog->editUser->setText(user);
  dialog->editTitle->setText(title);
  const QStringList before = dialog->FAccounts;
  // True in all three rows, even when the edit is dropped as a duplicate, so the list itself has
  // to be checked.
  QVERIFY(dialog->DoAcceptChanges());
  if (replaced) {
    QCOMPARE(dialog->FAccounts.size(), 3);
    // Separators on both sides match the complete user field, and the search respects case, so
    // "Anna" does not count as "anna".
    QVERIFY(dialog->FAccounts.join(u'\n').contains(kRecordSeparator + user + kRecordSeparator));
    QVERIFY(!dialog->FAccounts.join(u'\n').contains(kRecordSeparator + "anna" + kRecordSeparator));
  } else {
    QCOMPARE(dialog->FAccounts, before);
  }
}

void SqlDataTest::addingTwiceAddsOne() {
  auto dialog = Open();
  dialog->AddDatabase();
  dialog->listViewDatabases->setFocus();
  // The second request meets the untouched entry from the first. It must select that one again
  // instead of listing an equal line, so three accounts become four and not five.
  QTest::keyClick(dialog->listViewDatabases, Qt::Key_Insert);
  QCOMPARE(dialog->FAccounts.size(), 4);
  // The new entry sorts between Alpha and mid, so its row is asked for instead of assuming the end
  // of the list.
  const int index = dialog->SelectedIndex();
  QCOMPARE(dialog->listViewDatabases->topLevelItem(index)->text(0), QString("Database"));
  QCOMPARE(dialog->listViewDatabases->topLevelItem(index)->text(1), QString("Host"));
  QCOMPARE(dialog->editUser->text(), QString("User"));
  QCOMPARE(dialog->editPort->value(), 3306);
  QVERIFY(dialog->checkBoxSave->isChecked());
}

void SqlDataTest::deleteAsksFirst_data() {
  QTest::addColumn<int>("answer");
  QTest::addColumn<int>("rowsLeft");
  // The first number is the reply given to the question, the second the rows left of three: 6
  // deletes the entry and 2 keeps it.
  QTest::newRow("ok") << 6 << 2;
  QTest::newRow("cancel") << 2 << 3;
}

void SqlDataTest::deleteAsksFirst() {
  QFETCH(int, answer);
  QFETCH(int, rowsLeft);
  int asked = 0;
  SetModalAnswerer([&](const TModalRequest &request) -> std::optional<TModalReply> {
    // An empty reply declines the request, so a question from some other dialog is not counted
    // here.
    if (request.DialogClass != "TformDeleteEntry")
      return std::nullopt;
    ++asked;
    return TModalReply{answer};
  });
  auto dialog = Open();
  dialog->listViewDatabases->setCurrentItem(dialog->listViewDatabases->topLevelItem(1));
  dialog->listViewDatabases->setFocus();
  QTest::keyClick(dialog->listViewDatabases, Qt::Key_Delete);
  // The question must come exactly once, whichever way it is answered.
  QCOMPARE(asked, 1);
  QCOMPARE(dialog->FAccounts.size(), rowsLeft);
  QCOMPARE(dialog->listViewDatabases->topLevelItemCount(), rowsLeft);
  if (rowsLeft == 2) {
    QVERIFY(!dialog->FAccounts.join("|").contains("mid"));
    // With row 1 gone the selection goes to the row above it, and the edit fields must already
    // show that account.
    QCOMPARE(dialog->SelectedIndex(), 0);
    QCOMPARE(dialog->editTitle->text(), QString("Alpha"));
  }
}

void SqlDataTest::unstorableFieldKeepsDialogOpen() {
  QStringList messages;
  SetModalAnswerer([&messages](const TModalRequest &request) -> std::optional<TModalReply> {
    if (request.Kind != TModalRequest::MessageBox)
      return std::nullopt;
    // The text is kept so that the test can check which field the message names.
    messages << request.Text;
    return TModalReply{mrOk};
  });
  auto dialog = Open();
  dialog->listViewDatabases->setCurrentItem(dialog->listViewDatabases->topLevelItem(0));
  const QStringList before = dialog->FAccounts;
  dialog->editDatabase->setFocus();
  // An account is a single line of text, so a line break inside a field cannot be stored.
  dialog->editDatabase->setText("shop\nevil");
  QTest::mouseClick(dialog->buttonOk, Qt::LeftButton);
  // The click may take the focus from the field as well as press the button. Both can lead to a
  // check, yet only one message may appear.
  QCOMPARE(messages.size(), 1);
  QVERIFY(messages[0].contains("Datenbank (optional)"));
  // Needed beside the result below, because 0 is both the value of an unfinished dialog and that
  // of a rejected one.
  QVERIFY(dialog->isVisible());
  QCOMPARE(dialog->result(), 0);
  QCOMPARE(dialog->FAccounts, before);
}

// Runs the dialog twice through its entry function, with the answerer acting as the user. The
// first pass adds an account and cancels, which must leave the global list alone. The second edits
// zeta and accepts.
void SqlDataTest::okHandsBackListAndStoresChoice() {
  const QStringList original = DatabaseAccounts;
  SetModalAnswerer([](const TModalRequest &request) -> std::optional<TModalReply> {
    auto *dialog = qobject_cast<TformSqlData *>(request.Dialog);
    if (!dialog)
      return std::nullopt;
    // The new entry goes into the dialog's own list, FAccounts. Only accepting may copy that list
    // to DatabaseAccounts.
    dialog->AddDatabase();
    return TModalReply{mrCancel};
  });
  QVERIFY(!ShowSqlDataDialog(nullptr, &FSettings));
  QCOMPARE(DatabaseAccounts, original);

  // Starts as true, so the later check for false also proves that the answerer reached the dialog.
  bool listShown = true;
  SetModalAnswerer([&](const TModalRequest &request) -> std::optional<TModalReply> {
    auto *dialog = qobject_cast<TformSqlData *>(request.Dialog);
    if (!dialog)
      return std::nullopt;
    listShown = dialog->checkBoxList->isChecked();
    dialog->listViewDatabases->setCurrentItem(dialog->listViewDatabases->topLevelItem(2));
    // The field is not left after this edit, so the OK handler has to take over pending changes
    // itself.
    dialog->editDatabase->setText("lager");
    dialog->checkBoxList->setChecked(true);
    dialog->buttonOkClick();
    // Read after the OK handler has run, so the reply carries the handler's own verdict instead of
    // a fixed one.
    return TModalReply{dialog->result()};
  });
  TDatabaseAccount account;
  QString password;
  QVERIFY(ShowSqlDataDialog(nullptr, &FSettings, &account, &password));
  QVERIFY(!listShown);
  QCOMPARE(account.Title, QString("zeta"));
  QCOMPARE(account.Database, QString("lager"));
  QCOMPARE(password, QString("zpass"));
  // The list comes back in sorted order: zeta was at index 0 before and is now at 2.
  QVERIFY(DatabaseAccounts[2].contains(kRecordSeparator + "lager" + kRecordSeparator));
  QCOMPARE(FSettings.ReadString("Database", "List", ""), QString("1"));
  // This is the key that openingSortsAndSelectsStoredRow plants, so the next dialog opens on the
  // account chosen here.
  QCOMPARE(FSettings.ReadInteger("Database", "Database", -1), 2);
}

QTEST_MAIN(SqlDataTest)
#include "SqlData_test.moc"
