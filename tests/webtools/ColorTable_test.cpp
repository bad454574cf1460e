// Tests of the project colour table: adding, editing, deleting, saving on every close, and its command.
#include "../documents/DocumentTestSupport.h"

#include "app/uMain.h"
#include "documents/uChild.h"
#include "editor/SrcEdit.h"
#include "platform/text/ProgramFiles.h"
#include "platform/ui/ModalRunner.h"
#include "services/widgets/hvColorListBox.h"
#include "webtools/ColorController.h"
#include "webtools/uColor.h"
#include "webtools/uColorTable.h"
#include "workspace/uProjectInfo.h"
#include "support/MainWindowFixture.h"

#include <QAction>
#include <QPushButton>
#include <QtTest>

// Drives a colour table window over a real file in the fixture folder and checks both its list and
// the bytes it leaves on disk. Table() writes the starting lines and builds the window with a host
// whose callbacks take colours from FAnswers and record in FAsked and FInserted, so no dialog or
// editor is needed. The window hangs on the global guarded pointer formColorTable, which the tests
// watch to see when a closed table is gone. The last test goes through the main window and
// ProjectInfo instead.
class ColorTableTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void init();
  void cleanup();
  void addAndEdit_data();
  void addAndEdit();
  void everyCloseSaves_data();
  void everyCloseSaves();
  void deleteAsksFirst();
  void failedWriteWarnsAndKeepsFile();
  void commandOpensProjectTable();

private:
  // A table window over `lines` in the file colors.dat; colour dialog answers come from FAnswers.
  TformColorTable *Table(const QStringList &lines);
  TMainWindowFixture FFixture;
  QStringList FAnswers;
  // Holds the start colour of each question: the entry being edited, or an empty string for an
  // add.
  QStringList FAsked;
  QStringList FInserted;
};

void ColorTableTest::init() {
  QVERIFY(FFixture.Prepare());
  FAnswers.clear();
  FAsked.clear();
  FInserted.clear();
}

void ColorTableTest::cleanup() {
  // A closed table has already cleared the guarded pointer, and deleting null does nothing; a
  // table that a failed check left open is removed here.
  delete formColorTable.data();
  // The fault and ProjectInfo are global, so one left set would reach into the next test.
  SetAtomicWriteFault(nullptr);
  FFixture.Release();
  ProjectInfo = TProjectInfo();
}

// Returns null when the starting file cannot be written, hence the check after each call. With no
// lines it writes nothing, so the table starts without a file.
TformColorTable *ColorTableTest::Table(const QStringList &lines) {
  const QString file = FFixture.FilePath("colors.dat");
  if (!lines.isEmpty() && !WriteProgramLines(file, lines))
    return nullptr;
  TColorTableHost host;
  host.AskColor = [this](const QString &start, QString &hex) {
    FAsked << start;
    // An empty answer list acts as a cancelled colour dialog.
    if (FAnswers.isEmpty())
      return false;
    hex = FAnswers.takeFirst();
    return true;
  };
  host.InsertText = [this](const QString &text) { FInserted << text; };
  formColorTable = new TformColorTable(file, host, nullptr);
  return formColorTable;
}

void ColorTableTest::addAndEdit_data() {
  QTest::addColumn<bool>("edit");
  QTest::addColumn<QString>("answer");
  QTest::addColumn<QStringList>("expected");
  // The order ignores case: "#abcdef" comes before "#FF0000" because a sorts before f, while a
  // plain character comparison would put the capital F first.
  QTest::newRow("add sorts in") << false << "#00FF00" << QStringList{"#00FF00", "#abcdef", "#FF0000"};
  // A colour that differs only in case counts as listed; the old spelling stays and no second
  // entry appears.
  QTest::newRow("add listed in other case") << false << "#ABCDEF" << QStringList{"#abcdef", "#FF0000"};
  QTest::newRow("edit to new") << true << "#000001" << QStringList{"#000001", "#FF0000"};
  // Changing "#abcdef" into a colour another row already holds leaves both rows as they were.
  QTest::newRow("edit to listed") << true << "#ff0000" << QStringList{"#abcdef", "#FF0000"};
}

void ColorTableTest::addAndEdit() {
  QFETCH(bool, edit);
  QFETCH(QString, answer);
  QFETCH(QStringList, expected);
  TformColorTable *table = Table({"#FF0000", "#abcdef"});
  QVERIFY(table);
  QCOMPARE(table->Colors(), (QStringList{"#abcdef", "#FF0000"}));
  FAnswers << answer;
  if (edit) {
    table->listBoxColor->setCurrentRow(0);
    table->DoEdit();
    QCOMPARE(FAsked, QStringList{"#abcdef"});
  } else {
    table->buttonAdd->click();
    QCOMPARE(FAsked, QStringList{QString()});
  }
  QCOMPARE(table->Colors(), expected);
}

void ColorTableTest::everyCloseSaves_data() {
  QTest::addColumn<QString>("how");
  QTest::addColumn<QStringList>("loaded");
  QTest::addColumn<QStringList>("added");
  QTest::addColumn<QByteArray>("file");
  QTest::newRow("cancel after adding") << "cancel" << QStringList{"#111"} << QStringList{"#000"} << QByteArray("#000\r\n#111\r\n");
  // Nothing is added here, so the sorted file shows that loaded lines are put in order too.
  QTest::newRow("OK sorts loaded lines") << "ok" << QStringList{"#fff", "#AAA", "#bbb"} << QStringList{}
                                         << QByteArray("#AAA\r\n#bbb\r\n#fff\r\n");
  // Table() writes no file for an empty list, so the empty file found afterwards must come from
  // closing.
  QTest::newRow("close box, empty table") << "close" << QStringList{} << QStringList{} << QByteArray();
  QTest::newRow("escape") << "escape" << QStringList{"#123"} << QStringList{} << QByteArray("#123\r\n");
}

void ColorTableTest::everyCloseSaves() {
  QFETCH(QString, how);
  QFETCH(QStringList, loaded);
  QFETCH(QStringList, added);
  QFETCH(QByteArray, file);
  TformColorTable *table = Table(loaded);
  QVERIFY(table);
  table->show();
  // Each DoAdd takes one answer from the front, so there must be as many answers as calls.
  FAnswers = added;
  for (int i = 0; i < added.size(); ++i)
    table->DoAdd();
  if (how == "cancel")
    table->buttonCancel->click();
  else if (how == "ok")
    table->buttonOk->click();
  else if (how == "escape")
    QTest::keyClick(table, Qt::Key_Escape);
  else
    table->close();
  // The window may go only once events are processed, so this waits for the guarded pointer to
  // turn null before reading the file.
  QTRY_VERIFY(!formColorTable);
  QVERIFY(QFileInfo::exists(FFixture.FilePath("colors.dat")));
  QCOMPARE(ReadBytes(FFixture.FilePath("colors.dat")), file);
  QCOMPARE(FInserted, how == "ok" ? QStringList{} : QStringList{});
}

void ColorTableTest::deleteAsksFirst() {
  TformColorTable *table = Table({"#111", "#222", "#333"});
  QVERIFY(table);
  QVERIFY(!table->buttonDelete->isEnabled());
  table->listBoxColor->setCurrentRow(1);
  QVERIFY(table->buttonDelete->isEnabled() && table->buttonInsert->isEnabled());
  table->buttonInsert->click();
  QCOMPARE(FInserted, QStringList{"#222"});
  // Reply 2 keeps the three entries and reply 6 deletes the selected one; both clicks ask, which
  // gives the two requests counted at the end.
  FFixture.Replies << TModalReply{2};
  table->buttonDelete->click();
  QCOMPARE(table->Colors().size(), 3);
  FFixture.Replies << TModalReply{6};
  table->buttonDelete->click();
  QCOMPARE(table->Colors(), (QStringList{"#111", "#333"}));
  // After row 1 of three is deleted the selection moves to the row above it.
  QCOMPARE(table->listBoxColor->currentRow(), 0);
  QCOMPARE(FFixture.Requests.size(), 2);
}

void ColorTableTest::failedWriteWarnsAndKeepsFile() {
  TformColorTable *table = Table({"#111"});
  QVERIFY(table);
  FAnswers << "#222";
  table->DoAdd();
  // Set only now, after Table() has written the starting file; returning true for each path makes
  // the save on close fail.
  SetAtomicWriteFault([](const QString &) { return true; });
  table->close();
  QTRY_VERIFY(!formColorTable);
  QCOMPARE(FFixture.Requests.size(), 1);
  QCOMPARE(FFixture.Requests[0].Kind, TModalRequest::MessageBox);
  QVERIFY(FFixture.Requests[0].Text.startsWith(QStringLiteral("Es konnten nicht alle Dateien")));
  // The old content survives whole, although the list already held "#222".
  QCOMPARE(ReadBytes(FFixture.FilePath("colors.dat")), QByteArray("#111\r\n"));
}

void ColorTableTest::commandOpensProjectTable() {
  TformMain main;
  main.show();
  QVERIFY(!main.actionProjectColorTable->isEnabled());
  // Without an open project the command opens nothing, even when it is called past its disabled
  // action.
  main.Colors().DoOpenColorTable();
  QVERIFY(!formColorTable);
  QVERIFY(WriteProgramLines(FFixture.FilePath("site_colors.dat"), {"#00f"}));
  ProjectInfo.Open = true;
  ProjectInfo.ProjectDir = FFixture.Path() + QLatin1Char('/');
  ProjectInfo.Name = QStringLiteral("site");
  main.Colors().DoOpenColorTable();
  QVERIFY(formColorTable);
  QCOMPARE(formColorTable->Colors(), QStringList{"#00f"});
  // The modal colour dialog answers the table's add.
  SetModalAnswerer([](const TModalRequest &request) -> std::optional<TModalReply> {
    // The cast gives null for other dialogs, which are then answered with 2 and so cannot pass for
    // a chosen colour.
    auto *dialog = qobject_cast<TformColor *>(request.Dialog);
    if (!dialog)
      return TModalReply{2};
    dialog->SetColor(clRed);
    return TModalReply{1};
  });
  formColorTable->DoAdd();
  TformColorTable *first = formColorTable;
  // The command again only raises the window; its unsaved entry stays.
  main.Colors().DoOpenColorTable();
  QCOMPARE(formColorTable.data(), first);
  QCOMPARE(formColorTable->Colors(), (QStringList{"#00f", "#FF0000"}));
  // Another project opened meanwhile: the table still goes to its own file.
  ProjectInfo.Name = QStringLiteral("other");
  formColorTable->close();
  QTRY_VERIFY(!formColorTable);
  QCOMPARE(ReadBytes(FFixture.FilePath("site_colors.dat")), QByteArray("#00f\r\n#FF0000\r\n"));
  QVERIFY(!QFileInfo::exists(FFixture.FilePath("other_colors.dat")));
}

QTEST_MAIN(ColorTableTest)
#include "ColorTable_test.moc"
