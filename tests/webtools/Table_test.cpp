// Tests of the table dialog and the table builder, against fixture tables.
#include "../documents/DocumentTestSupport.h"

#include "app/uMain.h"
#include "documents/uChild.h"
#include "editor/SrcEdit.h"
#include "platform/ui/ModalRunner.h"
#include "webtools/uTable.h"
#include "support/MainWindowFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>

namespace {

// Gives an empty string when the fixture cannot be opened, which builtTable() turns into a failure
// before it compares. The file is read without text mode, so its line ends count in the
// comparison.
QString ExpectedTable(const QString &name) {
  QFile file(QStringLiteral(HV_TEST_FIXTURES "/table/") + name + QStringLiteral(".expected"));
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The row comes before the column, and the table takes ownership of the new item. The cell must
// already exist, so the tests set the row and column counts first.
void SetCell(TformTable &dialog, int row, int column, const QString &text) {
  dialog.stringGrid->setItem(row, column, new QTableWidgetItem(text));
}

}  // namespace

// Checks the dialog alone for its grid, its enabled fields and the text built from it, and the
// inserting command through a main window. For the built text, a test sets the dialog's widgets,
// reads them back with Choices() and hands the result to BuildTable().
class TableTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void cleanup();
  void builtTable_data();
  void builtTable();
  void gridFollowsCountsAndDragging();
  void checkBoxesEnableTheirFields();
  void commandInsertsIndentedTable_data();
  void commandInsertsIndentedTable();
};

// Runs after each data row as well, so no document or modal answerer is carried into the next one.
void TableTest::cleanup() {
  ForgetDocuments();
  SetModalAnswerer(nullptr);
}

// The name picks both the branch of builtTable() that fills the dialog and the fixture to compare
// with. "initial" matches no branch and so tests the dialog as it opens.
void TableTest::builtTable_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<bool>("useTab");
  QTest::newRow("initial") << "initial" << true;
  QTest::newRow("sections, header cells and foot") << "sections" << false;
  QTest::newRow("foot without sections, text unescaped") << "foot" << true;
  QTest::newRow("aligned with dragged widths") << "aligned" << true;
  QTest::newRow("one row with sections") << "onerow" << true;
}

void TableTest::builtTable() {
  QFETCH(QString, name);
  QFETCH(bool, useTab);
  TformTable dialog(nullptr);
  if (name == "sections") {
    dialog.editCols->setValue(2);
    for (QCheckBox *off : {dialog.checkBoxBorder, dialog.checkBoxCellpadding, dialog.checkBoxCellspacing})
      off->setChecked(false);
    for (QCheckBox *on : {dialog.checkBoxTH, dialog.checkBoxHeadBody, dialog.checkBoxFoot})
      on->setChecked(true);
    const char *texts[] = {"h1", "h2", "a", "b", "c", "d"};
    // The row count is still the initial 3, so two columns give six cells, filled row by row: i =
    // 3 puts "b" into row 1, column 1.
    for (int i = 0; i < 6; ++i)
      SetCell(dialog, i / 2, i % 2, texts[i]);
  } else if (name == "foot") {
    dialog.editCols->setValue(1);
    dialog.editRows->setValue(2);
    dialog.checkBoxCellpadding->setChecked(false);
    dialog.checkBoxCellspacing->setChecked(false);
    dialog.checkBoxFoot->setChecked(true);
    SetCell(dialog, 0, 0, "x");
    SetCell(dialog, 1, 0, "&lt;<b>");
  } else if (name == "aligned") {
    dialog.editCols->setValue(2);
    dialog.editRows->setValue(1);
    dialog.editBorder->setValue(3);
    dialog.checkBoxCells->setChecked(true);
    dialog.radioButtonCenter->setChecked(true);
    dialog.checkBoxCellsVert->setChecked(true);
    dialog.checkBoxColumnWidth->setChecked(true);
    dialog.stringGrid->horizontalHeader()->resizeSection(1, 60);
  } else if (name == "onerow") {
    dialog.editRows->setValue(1);
    dialog.editCols->setValue(1);
    dialog.checkBoxHeadBody->setChecked(true);
    SetCell(dialog, 0, 0, "only");
  }
  const QString expected = ExpectedTable(name);
  QVERIFY(!expected.isEmpty());
  QCOMPARE(BuildTable(dialog.Choices(), useTab, 2), expected);
}

void TableTest::gridFollowsCountsAndDragging() {
  TformTable dialog(nullptr);
  QCOMPARE(dialog.stringGrid->columnCount(), 5);
  QCOMPARE(dialog.stringGrid->rowCount(), 3);
  dialog.editCols->setValue(3);
  dialog.editRows->setValue(2);
  QCOMPARE(dialog.stringGrid->columnCount(), 3);
  QCOMPARE(dialog.stringGrid->rowCount(), 2);
  SetCell(dialog, 0, 0, "a");
  SetCell(dialog, 0, 2, "c");
  SetCell(dialog, 1, 0, "d");
  dialog.stringGrid->horizontalHeader()->resizeSection(2, 40);
  // Column c dragged to the front, the second row dragged above the first.
  dialog.stringGrid->horizontalHeader()->moveSection(2, 0);
  dialog.stringGrid->verticalHeader()->moveSection(1, 0);
  // Choices() follows the order on screen, not the logical indexes. The columns now stand as 2, 0,
  // 1 and the rows as 1, 0, so the first row reads (1,2), (1,0), (1,1), which is "", "d", "".
  // Cells without an item count as empty text, and the width of 40 moves along with its column.
  const TTableChoices choices = dialog.Choices();
  QCOMPARE(choices.Rows, (QList<QStringList>{{"", "d", ""}, {"c", "a", ""}}));
  QCOMPARE(choices.ColumnWidths, (QList<int>{40, 100, 100}));
  dialog.editBorder->setValue(4);
  QCOMPARE(dialog.GridLineWidth(), 4);
  dialog.editBorder->setValue(0);
  // A border of 0 leaves the grid lines at the width they had before.
  QCOMPARE(dialog.GridLineWidth(), 4);
}

void TableTest::checkBoxesEnableTheirFields() {
  TformTable dialog(nullptr);
  QVERIFY(dialog.editBorder->isEnabled());
  QVERIFY(!dialog.radioButtonCenter->isEnabled());
  QVERIFY(!dialog.radioButtonBottom->isEnabled());
  dialog.checkBoxBorder->setChecked(false);
  dialog.checkBoxCells->setChecked(true);
  QVERIFY(!dialog.editBorder->isEnabled());
  QVERIFY(dialog.radioButtonCenter->isEnabled());
  // Checking checkBoxCells does not enable the bottom button, so horizontal and vertical alignment
  // are switched separately.
  QVERIFY(!dialog.radioButtonBottom->isEnabled());
  QCOMPARE(dialog.stringGrid->horizontalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
  dialog.checkBoxColumnWidth->setChecked(true);
  QCOMPARE(dialog.stringGrid->horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);
  QCOMPARE(dialog.stringGrid->horizontalHeaderItem(0)->text(), QStringLiteral("100"));
}

// A result of 1 accepts the dialog and 2 cancels it. The expected line is the second one of the
// document, indented by a tab or, with a tab width of 3, by three blanks.
void TableTest::commandInsertsIndentedTable_data() {
  QTest::addColumn<bool>("tabsToSpaces");
  QTest::addColumn<int>("result");
  QTest::addColumn<QString>("rowLine");
  QTest::newRow("tab") << false << 1 << "\t<tr>";
  QTest::newRow("blanks of the tab width") << true << 1 << "   <tr>";
  QTest::newRow("cancelled inserts nothing") << false << 2 << "";
}

void TableTest::commandInsertsIndentedTable() {
  QFETCH(bool, tabsToSpaces);
  QFETCH(int, result);
  QFETCH(QString, rowLine);
  TMainWindowFixture fixture;
  QVERIFY(fixture.Prepare());
  TformMain &main = fixture.Main();
  main.show();
  TformChild *child = OpenWrittenFile(main, fixture.FilePath("a.html"), "");
  QVERIFY(child);
  TCustomSrcEdit *view = child->GetActiveEditor();
  view->SetOptions(tabsToSpaces ? view->Options() | eoTabsToSpaces : view->Options() & ~TSrcEditorOptions(eoTabsToSpaces));
  view->SetTabWidth(3);
  // Must be set before the action is triggered, since it answers in place of a user.
  SetModalAnswerer([result](const TModalRequest &) { return TModalReply{result}; });
  // Triggering a disabled action does nothing, so this separates a disabled command from one that
  // fails to insert.
  QVERIFY(main.actionExtrasTable->isEnabled());
  main.actionExtrasTable->trigger();
  QCOMPARE(view->Lines()->Get(0), result == 1 ? QStringLiteral("<table border=\"1\" cellpadding=\"1\" cellspacing=\"1\" summary=\"\">") : QString());
  // After a cancel there may be no second line to read, so the count is checked first and an empty
  // string stands in.
  QCOMPARE(view->Lines()->Count() > 1 ? view->Lines()->Get(1) : QString(), rowLine);
}

QTEST_MAIN(TableTest)
#include "Table_test.moc"
