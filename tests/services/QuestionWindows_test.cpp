// Tests of the question windows and the delete protocol, answered the way a user would.
#include "services/VMDetection.h"
#include "platform/ini/MemIniFile.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/uDeleteEntry.h"
#include "services/uErrorHelp.h"
#include "services/WindowHelpers.h"
#include "services/uIsOpened.h"
#include "services/uSettingsIni.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

// The question functions are tested without a real modal loop: an answerer installed with
// SetModalAnswerer receives the request, may inspect or change the dialog, and returns the result
// code that the asking function then acts on. Other tests build a form directly, press its buttons
// or keys and read the code from the finished signal. Answerer, help opener, main window and the
// parenting flag are global, so cleanup resets them after each test. The form pointers such as
// formDeleteEntry must be null again once a question is over.
class QuestionWindowsTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void cleanup();
  void deleteEntry_data();
  void deleteEntry();
  void deleteEntryUsesProgramSettings();
  void deleteEntryWindowTexts();
  void isOpenedButtons_data();
  void isOpenedButtons();
  void askFileAlreadyOpen_data();
  void askFileAlreadyOpen();
  void askFileAlreadyOpenWhileShowing();
  void showErrorWithHelp_data();
  void showErrorWithHelp();
  void errorHelpReturnMeansOk();
  void windowsParentedUnderFlag();
};

// Runs after each test and each data row, also after a failed check. The installed lambdas refer
// to locals of the test that has just ended, so leaving one in place would let a later question
// use dead variables.
void QuestionWindowsTest::cleanup() {
  SetModalAnswerer(nullptr);
  SetHelpTopicOpener(nullptr);
  VirtualMachineKind5 = false;
  SetDialogMainWindow(nullptr);
}

// Only mrYes deletes; cancel and any other way of closing keep the entry. The tick is stored
// whatever the answer: after a ticked cancel this entry stays, but the stored 0 makes the next
// call delete without asking. In the switched-off row the answer is never used, since no question
// appears.
void QuestionWindowsTest::deleteEntry_data() {
  QTest::addColumn<QString>("stored");  // Other/DeleteEntry, empty: not stored
  QTest::addColumn<int>("answer");
  QTest::addColumn<bool>("tick");
  QTest::addColumn<bool>("asked");
  QTest::addColumn<bool>("deleted");
  QTest::addColumn<bool>("askLater");
  QTest::newRow("default asks, OK deletes") << "" << int(mrYes) << false << true << true << true;
  QTest::newRow("cancel keeps") << "1" << int(mrCancel) << false << true << false << true;
  QTest::newRow("cancel ticked: keep, ask no more") << "1" << int(mrCancel) << true << true << false << false;
  QTest::newRow("OK ticked: delete, ask no more") << "" << int(mrYes) << true << true << true << false;
  QTest::newRow("switched off: delete at once") << "0" << int(mrCancel) << false << false << true << false;
  QTest::newRow("window closed otherwise keeps") << "1" << int(mrNone) << false << true << false << true;
}

void QuestionWindowsTest::deleteEntry() {
  QFETCH(QString, stored);
  QFETCH(int, answer);
  QFETCH(bool, tick);
  QFETCH(bool, asked);
  QFETCH(bool, deleted);
  QFETCH(bool, askLater);
  TMemIniFile settings;
  // An empty column leaves the key out altogether, which tests the default instead of a stored
  // empty text.
  if (!stored.isEmpty())
    settings.WriteString(QStringLiteral("Other"), QStringLiteral("DeleteEntry"), stored);
  int questions = 0;
  SetModalAnswerer([&](const TModalRequest &request) -> std::optional<TModalReply> {
    if (request.DialogClass != QLatin1String("TformDeleteEntry"))
      return std::nullopt;
    ++questions;
    // The box is ticked before the reply is returned, as a user ticks it before pressing a button.
    if (tick)
      request.Dialog->findChild<QCheckBox *>(QStringLiteral("checkBoxShow"))->setChecked(true);
    return TModalReply{answer};
  });
  QCOMPARE(AskDeleteEntry(settings), deleted);
  QCOMPARE(questions, asked ? 1 : 0);
  // Reading with default true treats an absent key like a stored 1, so the check holds whether or
  // not the function wrote anything.
  QCOMPARE(settings.ReadBool(QStringLiteral("Other"), QStringLiteral("DeleteEntry"), true), askLater);
  QCOMPARE(formDeleteEntry, nullptr);  // freed after each use
}

void QuestionWindowsTest::deleteEntryUsesProgramSettings() {
  TMemIniFile settings;
  // The overload without an argument works on this global pointer. It refers to a local here and
  // is set back to null before that local goes.
  SettingsIni = &settings;
  SetModalAnswerer([&](const TModalRequest &request) -> std::optional<TModalReply> {
    request.Dialog->findChild<QCheckBox *>(QStringLiteral("checkBoxShow"))->setChecked(true);
    return TModalReply{mrCancel};
  });
  QVERIFY(!AskDeleteEntry());
  QCOMPARE(settings.ReadString(QStringLiteral("Other"), QStringLiteral("DeleteEntry"), QString()),
           QStringLiteral("0"));
  // The answerer still says cancel, so true can only mean that the question was skipped and the
  // entry deleted at once.
  QVERIFY(AskDeleteEntry());  // no longer asked
  SettingsIni = nullptr;
}

void QuestionWindowsTest::deleteEntryWindowTexts() {
  TformDeleteEntry form;
  // The constructor itself enters the form in the global pointer, even when the form is built
  // outside AskDeleteEntry.
  QCOMPARE(formDeleteEntry, &form);
  QCOMPARE(form.windowTitle(), QStringLiteral("Bestätigung"));
  QCOMPARE(form.labelCaption->text(),
           QStringLiteral("Sie sind im Begriff diesen Eintrag zu löschen!\nDer Eintrag geht damit "
                          "unwiderruflich verloren!\n\nSoll der Eintrag tatsächlich gelöscht werden?"));
  QVERIFY(form.buttonOk->isDefault());
  QSignalSpy finished(&form, &QDialog::finished);
  form.show();
  QTest::keyClick(&form, Qt::Key_Escape);
  QCOMPARE(finished.size(), 1);
  // Escape ends this window with 2, not with the 0 of QDialog::Rejected, so callers can't compare
  // against Qt's own codes.
  QCOMPARE(finished[0][0].toInt(), 2);
}

// The first column holds object names: the test finds the buttons by them, so renaming a button in
// the form means changing the row too.
void QuestionWindowsTest::isOpenedButtons_data() {
  QTest::addColumn<QString>("button");
  QTest::addColumn<int>("result");
  QTest::newRow("to front") << "buttonForeground" << int(mrOk);
  QTest::newRow("untitled") << "buttonUnnamed" << int(mrYes);
  QTest::newRow("reload") << "buttonRefresh" << int(mrYesToAll);
  QTest::newRow("cancel") << "buttonCancel" << int(mrCancel);
}

void QuestionWindowsTest::isOpenedButtons() {
  QFETCH(QString, button);
  QFETCH(int, result);
  TformIsOpened form;
  // Return therefore picks the untitled copy unless the focus is on another button.
  QVERIFY(form.buttonUnnamed->isDefault());
  QSignalSpy finished(&form, &QDialog::finished);
  form.show();
  QTest::mouseClick(form.findChild<QPushButton *>(button), Qt::LeftButton);
  QCOMPARE(finished.size(), 1);
  QCOMPARE(finished[0][0].toInt(), result);
}

void QuestionWindowsTest::askFileAlreadyOpen_data() {
  QTest::addColumn<int>("answer");
  QTest::newRow("to front") << int(mrOk);
  QTest::newRow("untitled") << int(mrYes);
  QTest::newRow("reload") << int(mrYesToAll);
  QTest::newRow("cancel") << int(mrCancel);
}

void QuestionWindowsTest::askFileAlreadyOpen() {
  QFETCH(int, answer);
  // The path has 82 characters, too many for the label, so the shortening must show. It has to
  // happen in the middle: the start of the path and the file name both stay readable around the
  // ellipsis U+2026.
  const QString longName = QStringLiteral("/home/user/projects/") + QString(40, QLatin1Char('x')) +
                           QStringLiteral("/public_html/index.php");
  QString shown;
  int labelWidth = 0;
  SetModalAnswerer([&](const TModalRequest &request) -> std::optional<TModalReply> {
    if (request.DialogClass != QLatin1String("TformIsOpened"))
      return std::nullopt;
    auto *label = request.Dialog->findChild<QLabel *>(QStringLiteral("labelFilename"));
    // Text and width are taken while the question is open, because the window no longer exists
    // when AskFileAlreadyOpen returns. The width uses the label's own font, as another font would
    // give another number.
    shown = label->text();
    labelWidth = QFontMetrics(label->font()).horizontalAdvance(shown);
    return TModalReply{answer};
  });
  QCOMPARE(AskFileAlreadyOpen(longName), answer);
  QVERIFY(shown.startsWith(QStringLiteral("/home")));
  QVERIFY(shown.endsWith(QStringLiteral("index.php")));
  QVERIFY(shown.contains(QChar(0x2026)));
  QVERIFY(labelWidth <= 230);
  QCOMPARE(formIsOpened, nullptr);
}

// A second question while the first one shows answers 7 at once; the
// message window likewise returns without a second window.
void QuestionWindowsTest::askFileAlreadyOpenWhileShowing() {
  // The start value -1 can't be mistaken for an answer, so a nested call that never ran would be
  // noticed.
  int nested = -1, questions = 0;
  SetModalAnswerer([&](const TModalRequest &request) -> std::optional<TModalReply> {
    ++questions;
    // The answerer stands in for the modal loop, so the window is shown by hand here; the nested
    // call must find the first one visible.
    request.Dialog->show();
    if (request.DialogClass == QLatin1String("TformIsOpened"))
      nested = AskFileAlreadyOpen(QStringLiteral("/tmp/other.txt"));
    else
      ShowErrorWithHelp(QStringLiteral("second"), QStringLiteral("x"));
    return TModalReply{mrOk};
  });
  QCOMPARE(AskFileAlreadyOpen(QStringLiteral("/tmp/a.txt")), 1);
  QCOMPARE(nested, 7);
  // Still one question: the nested call returned 7 without reaching the answerer. The error window
  // below adds exactly one more for the same reason.
  QCOMPARE(questions, 1);
  ShowErrorWithHelp(QStringLiteral("first"), QStringLiteral("y"));
  QCOMPARE(questions, 2);
  QCOMPARE(formIsOpened, nullptr);
  QCOMPARE(formErrorHelp, nullptr);
}

// The topic is opened by the caller after the window has closed, and only for mrNo; OK and cancel
// leave the list empty.
void QuestionWindowsTest::showErrorWithHelp_data() {
  QTest::addColumn<int>("answer");
  QTest::addColumn<QString>("keyword");
  QTest::addColumn<QStringList>("opened");
  QTest::newRow("help opens the topic") << int(mrNo) << "ftp_error" << QStringList{"ftp_error"};
  QTest::newRow("OK opens nothing") << int(mrOk) << "ftp_error" << QStringList();
  QTest::newRow("closed opens nothing") << int(mrCancel) << "ftp_error" << QStringList();
}

void QuestionWindowsTest::showErrorWithHelp() {
  QFETCH(int, answer);
  QFETCH(QString, keyword);
  QFETCH(QStringList, opened);
  QStringList topics;
  SetHelpTopicOpener([&](const QString &topic) { topics << topic; });
  QString message;
  SetModalAnswerer([&](const TModalRequest &request) -> std::optional<TModalReply> {
    if (request.DialogClass != QLatin1String("TformErrorHelp"))
      return std::nullopt;
    message = request.Dialog->findChild<QLabel *>(QStringLiteral("labelMessage"))->text();
    return TModalReply{answer};
  });
  ShowErrorWithHelp(QStringLiteral("Keine Verbindung\r\nzum Server"), keyword);
  // The carriage return is removed for the label, so a message with Windows line ends shows a
  // single line break.
  QCOMPARE(message, QStringLiteral("Keine Verbindung\nzum Server"));
  QCOMPARE(topics, opened);
  QCOMPARE(formErrorHelp, nullptr);

  TformErrorHelp form;
  // A form built on its own starts with this keyword; the run above shows that ShowErrorWithHelp
  // opens the keyword it was given instead.
  QCOMPARE(form.HelpKeyword, QStringLiteral("faq_error"));
  QCOMPARE(form.buttonHelp->toolTip(), QStringLiteral("Hilfe anzeigen"));
  QSignalSpy finished(&form, &QDialog::finished);
  form.show();
  QTest::mouseClick(form.buttonHelp, Qt::LeftButton);
  QCOMPARE(finished[0][0].toInt(), 7);
}

void QuestionWindowsTest::errorHelpReturnMeansOk() {
  TformErrorHelp form;
  QSignalSpy finished(&form, &QDialog::finished);
  form.show();
  // The help button is first in the focus order, where the window puts the focus.
  form.buttonHelp->setFocus();
  // A focused button in a QDialog normally takes Return for itself, which would open the help
  // here. The window has to turn the key into OK although the focus is on the help button.
  QTest::keyClick(form.buttonHelp, Qt::Key_Return);
  QCOMPARE(finished.size(), 1);
  QCOMPARE(finished[0][0].toInt(), int(mrOk));
}

void QuestionWindowsTest::windowsParentedUnderFlag() {
  QWidget main;
  SetDialogMainWindow(&main);
  QList<QWidget *> parents;
  SetModalAnswerer([&](const TModalRequest &request) -> std::optional<TModalReply> {
    // Only modal dialogs are recorded, so a request of another kind can't disturb the expected
    // three entries.
    if (request.Kind == TModalRequest::ModalDialog)
      parents << request.Dialog->parentWidget();
    return TModalReply{mrCancel};
  });
  TMemIniFile settings;
  AskDeleteEntry(settings);
  AskFileAlreadyOpen(QStringLiteral("/tmp/a.txt"));
  ShowErrorWithHelp(QStringLiteral("x"), QStringLiteral("y"));
  // The main window is already set at this point, yet without the flag the dialogs get no parent.
  QCOMPARE(parents, QList<QWidget *>({nullptr, nullptr, nullptr}));
  VirtualMachineKind5 = true;
  parents.clear();
  // This asks again because the earlier cancel came without a tick and left the setting on;
  // otherwise the list would have only two parents.
  AskDeleteEntry(settings);
  AskFileAlreadyOpen(QStringLiteral("/tmp/a.txt"));
  ShowErrorWithHelp(QStringLiteral("x"), QStringLiteral("y"));
  QCOMPARE(parents, QList<QWidget *>({&main, &main, &main}));
  QVERIFY(main.findChildren<QDialog *>().isEmpty());  // each was freed
}

QTEST_MAIN(QuestionWindowsTest)
#include "QuestionWindows_test.moc"
