// Tests of the MySQL window against a private MariaDB server, on real widgets offscreen.
#include "platform/crypto/SavedPassword.h"
#include "platform/ini/MemIniFile.h"
#include "platform/text/LineRecord.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "platform/completion/SrcCompletionProposal.h"
#include "services/uMainLists.h"
#include "editor/SrcEdit.h"
#include "support/MariadbServerFixture.h"
#include "tools/MysqlLibrary.h"
#include "tools/SqlResultGrid.h"
#include "tools/uSql.h"
#include "tools/uSqlData.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

// Drives the MySQL window through its real widgets against a server started for the run, then
// checks the grid, the protocol list, the tree and the data on the server. initTestCase starts and
// fills the server and loads the client library once; init rebuilds the account list before each
// test, and Connect picks an account by its position there. Modal dialogs are answered by a
// callback, so a test does not block on them. The server's tables are not refilled between tests,
// so a test that writes to one empties it first.
class SqlTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase();
  void init();
  void cleanup();
  void connectsWithSavedPasswordAndFillsTree_data();
  void connectsWithSavedPasswordAndFillsTree();
  void blankHostConnectsAsLocalhost();
  void noDatabaseSelectsNone();
  void failedConnectStaysDisconnected();
  void silentListenerFailsWithinTimeout();
  void missingLibraryCallsNothing();
  void doubleClickOpensOddTableName();
  void gridShowsResults_data();
  void gridShowsResults();
  void umlautsRoundTrip();
  void nullEmptyAndBinaryValuesStayApart();
  void multiLineStatementIsOneProtocolRow();
  void headerClickReordersSingleSelect();
  void headerClickKeepsLiteralSemicolon();
  void headerClickNeverRerunsOtherStatements();
  void editorAndHistoryRunStatements();
  void completionOffersSqlWordsInBold();
  void closingWhileConnectedAsks_data();
  void closingWhileConnectedAsks();
  void lostServerShowsTheWindowDisconnected();
  // Last: it unbinds the library the other tests use.
  void openingTheWindowBindsTheLibrary();

private:
  // The window connected with account `index` of the list below; the dialog is answered with OK.
  std::unique_ptr<TformSql> Connect(int index, bool listAll = false, TMysqlLibrary *library = nullptr);
  // Returns the text of the second column of each protocol row, oldest statement first as the list
  // holds them.
  QStringList Protocol(const TformSql &window) const;
  // Columns count as in the result model, where 0 is the fixed column and 1 the first column of
  // the result.
  void ClickHeader(TformSql &window, int col);
  static QString Line(const QStringList &fields) { return fields.join(kRecordSeparator); }

  std::unique_ptr<TMariadbServerFixture> FServer;
  // Kept in memory and cleared by init, so the choice one test's dialog stores does not preset the
  // next one's.
  TMemIniFile FSettings;
};

// Qt Test runs this before the other slots and skips them if a check here fails, so no test has to
// ask whether the server is up.
void SqlTest::initTestCase() {
  FServer = std::make_unique<TMariadbServerFixture>();
  QVERIFY2(FServer->IsRunning(), qPrintable(FServer->Error()));
  // The rows of items go in as 3, 1, 2, so a sort by id or name visibly moves them. Table lonely
  // stays empty, and other holds exactly one table, which the tree tests count.
  QVERIFY2(FServer->Execute(QStringLiteral(
               "CREATE DATABASE shop CHARACTER SET utf8mb4; CREATE DATABASE other;"
               "CREATE TABLE shop.items (id INT, name VARCHAR(40), note VARCHAR(40));"
               "INSERT INTO shop.items VALUES (3, 'cherry', NULL), (1, 'apple', 'red'), (2, 'banana', 'long');"
               "CREATE TABLE shop.`odd ``name` (v INT); INSERT INTO shop.`odd ``name` VALUES (42);"
               "CREATE TABLE shop.lonely (only_one INT);"
               "CREATE TABLE shop.texts (t VARCHAR(40)) CHARACTER SET utf8mb4;"
               "CREATE TABLE shop.copies (id INT);"
               "CREATE TABLE shop.vals (id INT, v BLOB);"
               "INSERT INTO shop.vals VALUES (1, NULL), (2, ''), (3, 'NULL'), (4, X'610062000063');"
               "CREATE TABLE other.far (x INT);")),
           qPrintable(FServer->Error()));
  // The client library reads "localhost" as its socket and takes the socket's path from
  // here once, when it first initialises: only the blank-host account goes through it.
  qputenv("MYSQL_UNIX_PORT", FServer->Socket().toLocal8Bit());
  QCOMPARE(MysqlLibrary().Load(), int(TMysqlLibrary::StatusLoaded));
  // The member is static, so the limit holds for windows made later in the run;
  // silentListenerFailsWithinTimeout waits it out.
  TformSql::ConnectTimeout = 2;
}

void SqlTest::init() {
  FSettings.Clear();
  const QString port = QString::number(FServer->Port());
  const QString saved = EncodeSavedPassword(FServer->Password());
  // Tests name these accounts by position, 0 to 3. The names start with a to d, so alphabetical
  // order and list order agree; a new account should keep that.
  DatabaseAccounts = {
      Line({"a shop", FServer->Host(), FServer->User(), port, "shop", "-1", saved}),
      Line({"b blank host", "", FServer->User(), port, "shop", "-1", saved}),
      Line({"c no database", FServer->Host(), FServer->User(), port, "", "-1", saved}),
      Line({"d wrong password", FServer->Host(), FServer->User(), port, "shop", "-1", EncodeSavedPassword("falsch")}),
  };
}

// Runs even when a failed check left the test early, so a callback that refers to a test's local
// variables is not kept past that test.
void SqlTest::cleanup() { SetModalAnswerer(nullptr); }

// The program does not bind the client library when it starts; the MySQL window's command does,
// once, and the window then connects through it.
void SqlTest::openingTheWindowBindsTheLibrary() {
  // Undoes the load of initTestCase, so that the status checked after opening the window can only
  // come from the opening command. The check stands before the connect, which shows that
  // connecting is not what binds the library.
  MysqlLibrary().Unload();
  QCOMPARE(MysqlLibrary().Status(), int(TMysqlLibrary::StatusNotLoaded));
  std::unique_ptr<TformSql> window(DoOpenSQL(FSettings, TSqlHost()));
  QVERIFY(window);
  QCOMPARE(MysqlLibrary().Status(), int(TMysqlLibrary::StatusLoaded));
  // Closing must not delete the window, because the unique_ptr deletes it too.
  window->setAttribute(Qt::WA_DeleteOnClose, false);
  // Answers the account dialog alone; for another dialog the cast gives null and the callback
  // returns no reply. It stays set until cleanup.
  SetModalAnswerer([](const TModalRequest &request) -> std::optional<TModalReply> {
    auto *dialog = qobject_cast<TformSqlData *>(request.Dialog);
    if (!dialog)
      return std::nullopt;
    dialog->listViewDatabases->setCurrentItem(dialog->listViewDatabases->topLevelItem(0));
    return TModalReply{mrOk};
  });
  window->barSqlConnect->trigger();
  QTRY_VERIFY_WITH_TIMEOUT(window->IsConnected(), 10000);
}

// Goes the user's way: it triggers the connect command and lets the callback tick the box, pick
// the row and press OK. The window is returned whether or not the connection came about, so
// callers check IsConnected themselves. Without a library argument the shared one is used.
std::unique_ptr<TformSql> SqlTest::Connect(int index, bool listAll, TMysqlLibrary *library) {
  auto window = std::make_unique<TformSql>(FSettings, TSqlHost(), library ? *library : MysqlLibrary());
  window->setAttribute(Qt::WA_DeleteOnClose, false);
  window->show();
  SetModalAnswerer([index, listAll](const TModalRequest &request) -> std::optional<TModalReply> {
    auto *dialog = qobject_cast<TformSqlData *>(request.Dialog);
    if (!dialog)
      return std::nullopt;
    dialog->checkBoxList->setChecked(listAll);
    dialog->listViewDatabases->setCurrentItem(dialog->listViewDatabases->topLevelItem(index));
    return TModalReply{mrOk};
  });
  window->barSqlConnect->trigger();
  // trigger runs the command before it returns, so the dialog is already answered here. Taking the
  // callback away keeps it from answering a dialog the test opens later.
  SetModalAnswerer(nullptr);
  return window;
}

QStringList SqlTest::Protocol(const TformSql &window) const {
  QStringList rows;
  for (int i = 0; i < window.listViewProtocol->topLevelItemCount(); ++i)
    rows << window.listViewProtocol->topLevelItem(i)->text(1);
  return rows;
}

// Header sections leave out the fixed column, so model column 2 is section 1. The click lands in
// the middle of the section: one starting at 100 and 60 wide is hit at 130, away from the edges
// where a press would start resizing. The position is relative to the viewport, so scrolling is
// already counted in.
void SqlTest::ClickHeader(TformSql &window, int col) {
  QHeaderView *header = window.stringGrid->horizontalHeader();
  const int x = header->sectionViewportPosition(col - 1) + header->sectionSize(col - 1) / 2;
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
}

void SqlTest::connectsWithSavedPasswordAndFillsTree_data() {
  QTest::addColumn<bool>("listAll");
  QTest::newRow("chosen database only") << false;
  QTest::newRow("every database") << true;
}

void SqlTest::connectsWithSavedPasswordAndFillsTree() {
  QFETCH(bool, listAll);
  auto window = Connect(0, listAll);
  QVERIFY(window->IsConnected());
  QVERIFY(!window->barSqlConnect->isEnabled());
  QVERIFY(window->barSqlDisconnect->isEnabled() && window->buttonSql->isEnabled());
  const QStringList protocol = Protocol(*window);
  QVERIFY(protocol.contains(QStringLiteral("Verbindung zu '127.0.0.1' an '%1' hergestellt").arg(FServer->Port())));
  QVERIFY(protocol.contains("USE shop;"));
  // The password shows nowhere, neither decoded nor as stored.
  for (const QString &row : protocol)
    QVERIFY(!row.contains(FServer->Password()));
  // The default is the opposite of the expected value, so a setting that was not written fails the
  // check instead of passing by chance.
  QCOMPARE(FSettings.ReadBool("Database", "List", !listAll), listAll);
  QCOMPARE(FSettings.ReadInteger("Database", "Database", -1), 0);

  // The account's database is the current item once the window has connected, so no search is
  // needed.
  QTreeWidgetItem *shop = window->treeViewSQL->currentItem();
  QVERIFY(shop);
  QCOMPARE(shop->text(0), QStringLiteral("shop"));
  QStringList tables;
  for (int i = 0; i < shop->childCount(); ++i)
    tables << shop->child(i)->text(0);
  QVERIFY(tables.contains("items") && tables.contains("odd `name"));
  const auto other = window->treeViewSQL->findItems("other", Qt::MatchExactly);
  QCOMPARE(other.size(), 1);
  // Database other holds one table, so the count is 1 when every database is listed and 0 when
  // only the chosen one is.
  QCOMPARE(other[0]->childCount(), listAll ? 1 : 0);

  // F5 fills the tree again the same way.
  QTest::keyClick(window->treeViewSQL, Qt::Key_F5);
  QCOMPARE(window->treeViewSQL->findItems("other", Qt::MatchExactly).value(0)->childCount(), listAll ? 1 : 0);

  window->barSqlDisconnect->trigger();
  QVERIFY(!window->IsConnected());
  QCOMPARE(window->treeViewSQL->topLevelItemCount(), 0);
  // An emptied grid still counts two columns and two rows: the fixed column and the header row,
  // each with one blank column or row beside it.
  QCOMPARE(window->stringGrid->Model()->ColCount(), 2);
  QCOMPARE(window->stringGrid->Model()->RowCount(), 2);
  QVERIFY(window->barSqlConnect->isEnabled() && !window->buttonSql->isEnabled());
}

void SqlTest::blankHostConnectsAsLocalhost() {
  auto window = Connect(1);
  QCOMPARE(window->ConnHost, QStringLiteral("localhost"));
  QVERIFY2(window->IsConnected(), qPrintable(Protocol(*window).join('\n')));
  // Asks the server itself which database is selected, which shows that the account's database
  // took effect and not merely that the login worked.
  window->RunQuery("SELECT DATABASE();");
  QCOMPARE(window->stringGrid->Model()->Cell(1, 1), QStringLiteral("shop"));
}

void SqlTest::noDatabaseSelectsNone() {
  auto window = Connect(2);
  QVERIFY(window->IsConnected());
  QVERIFY(!window->treeViewSQL->currentItem());
  // This is the statement an empty database name would give if it were put into USE unchecked.
  QVERIFY(!Protocol(*window).contains("USE ;"));
  window->RunQuery("SELECT DATABASE() AS d;");
  // Cell takes the column first and then the row; row 0 holds the header, so the values start at
  // row 1.
  QCOMPARE(window->stringGrid->Model()->Cell(1, 0), QStringLiteral("d"));
  QVERIFY(window->stringGrid->Model()->IsNull(1, 1));
}

void SqlTest::failedConnectStaysDisconnected() {
  auto window = Connect(3);
  QVERIFY(!window->IsConnected());
  QVERIFY(window->barSqlConnect->isEnabled());
  QVERIFY(!window->buttonSql->isEnabled() && !window->srcEditSQL->isEnabled());
  const QString last = Protocol(*window).last();
  // The window's own German text comes first and the server's reason follows, so the row must hold
  // both.
  QVERIFY2(last.startsWith("Verbindung nicht hergestellt: ") && last.contains("Access denied"), qPrintable(last));
  QVERIFY(!last.contains("falsch"));
  QCOMPARE(window->treeViewSQL->topLevelItemCount(), 0);
  // Nothing is sent without a connection.
  window->RunQuery("SELECT 1;");
  QCOMPARE(window->LastQuery, QString());
}

void SqlTest::silentListenerFailsWithinTimeout() {
  // The kernel completes the handshake, but nobody ever sends the server greeting.
  QTcpServer silent;
  // Port 0 lets the system choose a free port, which is then written into the account.
  QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
  // Changes the list for this test alone, since init builds it anew before the next one.
  DatabaseAccounts[0] = Line({"a shop", "127.0.0.1", "tester", QString::number(silent.serverPort()), "", "0", ""});
  QElapsedTimer timer;
  timer.start();
  auto window = Connect(0);
  // The bound is kept wide, so a slow machine passes while a connect that hangs without a limit
  // does not.
  QVERIFY2(timer.elapsed() < 15000, qPrintable(QString::number(timer.elapsed())));
  QVERIFY(!window->IsConnected());
  QVERIFY(Protocol(*window).last().startsWith("Verbindung nicht hergestellt: "));
}

void SqlTest::missingLibraryCallsNothing() {
  // An instance of its own, so the failed load leaves the shared library bound for the tests that
  // follow.
  TMysqlLibrary missing;
  QCOMPARE(missing.Load("/nonexistent/libmariadb-none.so.3"), int(TMysqlLibrary::StatusMissing));
  auto window = Connect(0, false, &missing);
  QVERIFY(!window->IsConnected());
  const QString last = Protocol(*window).last();
  QVERIFY2(last.startsWith("Initialisierung fehlgeschlagen") && last.contains("libmariadb-none.so.3"), qPrintable(last));
}

void SqlTest::doubleClickOpensOddTableName() {
  auto window = Connect(0);
  QTreeWidgetItem *shop = window->treeViewSQL->findItems("shop", Qt::MatchExactly).value(0);
  QVERIFY(shop);
  QTreeWidgetItem *odd = nullptr;
  for (int i = 0; i < shop->childCount(); ++i)
    if (shop->child(i)->text(0) == "odd `name")
      odd = shop->child(i);
  QVERIFY(odd);
  QTreeWidget *tree = window->treeViewSQL;
  // The clicks go to viewport positions, so the item has to be scrolled into view first.
  tree->scrollToItem(odd);
  // A double click counts on the item pressed first, as a real one is.
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(odd).center());
  QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(odd).center());
  // The single backquote in the name appears doubled inside the quotes; without that the name
  // would end too early.
  QCOMPARE(window->LastQuery, QStringLiteral("SELECT * FROM `odd ``name`;"));
  QCOMPARE(window->stringGrid->Model()->Cell(1, 0), QStringLiteral("v"));
  QCOMPARE(window->stringGrid->Model()->Cell(1, 1), QStringLiteral("42"));

  // A database without listed tables gets them on its double click.
  QTreeWidgetItem *other = tree->findItems("other", Qt::MatchExactly).value(0);
  // The window was connected without listing every database, so other starts with no children and
  // the double click has to fetch them.
  QCOMPARE(other->childCount(), 0);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(other).center());
  QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(other).center());
  QCOMPARE(other->childCount(), 1);
  QVERIFY(other->isExpanded());
  QVERIFY(Protocol(*window).contains("USE other;"));
}

void SqlTest::gridShowsResults_data() {
  QTest::addColumn<QString>("statement");
  QTest::addColumn<int>("colCount");
  QTest::addColumn<int>("rowCount");
  QTest::addColumn<QStringList>("header");
  QTest::addColumn<QStringList>("firstRow");
  QTest::addColumn<int>("widened");  // a column that painting widens past the default
  // Counts include the fixed column and the header row. A result without rows still gets one blank
  // row, hence 2 and 2 here, while three rows of one column give 2 and 4. A widened value of 0
  // skips the width check.
  QTest::newRow("one column, no rows") << "SELECT * FROM lonely;" << 2 << 2 << QStringList{"only_one"}
                                       << QStringList{""} << 1;
  QTest::newRow("NULL shows as NULL") << "SELECT id, name, note FROM items WHERE id = 3;" << 4 << 2
                                      << QStringList{"id", "name", "note"} << QStringList{"3", "cherry", "NULL"} << 2;
  QTest::newRow("all rows") << "SELECT id FROM items ORDER BY id;" << 2 << 4 << QStringList{"id"}
                            << QStringList{"1"} << 0;
}

void SqlTest::gridShowsResults() {
  QFETCH(QString, statement);
  QFETCH(int, colCount);
  QFETCH(int, rowCount);
  QFETCH(QStringList, header);
  QFETCH(QStringList, firstRow);
  QFETCH(int, widened);
  auto window = Connect(0);
  // Fills five columns first, so columns or cells left over from the earlier result would show in
  // the counts and texts checked below.
  window->RunQuery("SELECT 1 AS a, 2 AS b, 3 AS c, 4 AS d, 5 AS e;");
  window->RunQuery(statement);
  const TSqlResultModel *model = window->stringGrid->Model();
  QCOMPARE(model->ColCount(), colCount);
  QCOMPARE(model->RowCount(), rowCount);
  for (int c = 0; c < header.size(); ++c) {
    QCOMPARE(model->Cell(c + 1, 0), header[c]);
    QCOMPARE(model->Cell(c + 1, 1), firstRow[c]);
  }
  QCOMPARE(window->MarkedRow, 1);
  QCOMPARE(window->MarkedCol, 1);
  // Selecting a cell moves both marks to it.
  const QModelIndex last = window->stringGrid->model()->index(0, colCount - 2);
  QTest::mouseClick(window->stringGrid->viewport(), Qt::LeftButton, {},
                    window->stringGrid->visualRect(last).center());
  QCOMPARE(window->MarkedCol, colCount - 1);
  QCOMPARE(window->stringGrid->MarkedCol(), colCount - 1);
  if (widened > 0)
    QTRY_VERIFY(window->stringGrid->ColWidth(widened) > TSqlResultGrid::DefaultColWidth);
}

void SqlTest::umlautsRoundTrip() {
  auto window = Connect(0);
  // Holds characters of two, three and four bytes in UTF-8: ü, € and the emoji. The last one needs
  // utf8mb4 on the connection as well as in the table.
  const QString text = QStringLiteral("Grüße, Straße € 😀");
  window->RunQuery("DELETE FROM texts;");
  window->RunQuery("INSERT INTO texts VALUES ('" + text + "');");
  window->RunQuery("SELECT t FROM texts;");
  QCOMPARE(window->stringGrid->Model()->Cell(1, 1), text);
  // Reads the text back past the window. A wrong encoding used both for writing and for reading
  // would cancel out in the grid but shows here.
  QCOMPARE(FServer->Query("SELECT t FROM shop.texts").trimmed(), text);
}

void SqlTest::nullEmptyAndBinaryValuesStayApart() {
  auto window = Connect(0);
  window->RunQuery("SELECT v FROM vals ORDER BY id;");
  const TSqlResultModel *model = window->stringGrid->Model();
  // Four rows of vals and the header row.
  QCOMPARE(model->RowCount(), 5);
  // NULL reads as the mysql client prints it, an empty text stays empty, the text 'NULL' is text.
  QCOMPARE(model->Cell(1, 1), QStringLiteral("NULL"));
  QVERIFY(model->IsNull(1, 1));
  QCOMPARE(model->Cell(1, 2), QString());
  QVERIFY(!model->IsNull(1, 2));
  QCOMPARE(model->Cell(1, 3), QStringLiteral("NULL"));
  QVERIFY(!model->IsNull(1, 3));
  // A value holds every byte the server sent, NUL bytes included.
  QCOMPARE(model->Cell(1, 4), QString::fromUtf8("a\0b\0\0c", 6));
  // On screen the NULL cell is told from the text 'NULL' in the same column.
  TSqlResultGrid *grid = window->stringGrid;
  grid->resizeColumnToContents(0);
  // Compares painted pixels, as both cells hold the same text. Rows count from 0 here, so 0 is the
  // NULL and 2 is the text 'NULL'.
  const auto cellImage = [grid](int row) {
    const QModelIndex index = grid->model()->index(row, 0);
    return grid->viewport()->grab(grid->visualRect(index)).toImage();
  };
  QVERIFY(cellImage(0) != cellImage(2));
  // Sorted in the grid, NULL comes first as the server orders it, before the empty text.
  window->stringGrid->Model()->SortRows(1, true);
  QVERIFY(model->IsNull(1, 1));
  QCOMPARE(model->Cell(1, 2), QString());
}

void SqlTest::multiLineStatementIsOneProtocolRow() {
  auto window = Connect(0);
  // The count before the statement is also the index of the row it adds, which is used below to
  // find that row.
  const int before = window->listViewProtocol->topLevelItemCount();
  window->RunQuery("SELECT id\r\nFROM items\nWHERE id = 1;");
  QCOMPARE(window->listViewProtocol->topLevelItemCount(), before + 1);
  // Line breaks are taken out with nothing put in their place, so id and FROM run together. This
  // is the text on show, in the list and in the status bar.
  QCOMPARE(Protocol(*window).last(), QStringLiteral("SELECT idFROM itemsWHERE id = 1;"));
  QCOMPARE(window->listViewProtocol->currentItem(), window->listViewProtocol->topLevelItem(before));
  QCOMPARE(window->barStatus->currentMessage(), Protocol(*window).last());
  // A statement the server refuses leaves the server's message as the last row.
  window->RunQuery("SELEC nonsense;");
  QVERIFY(Protocol(*window).last().contains("SQL syntax"));
}

void SqlTest::headerClickReordersSingleSelect() {
  auto window = Connect(0);
  window->RunQuery("SELECT id, name FROM items;");
  // Column 2 is name. The server runs the rewritten statement, so the order seen afterwards is the
  // server's.
  ClickHeader(*window, 2);
  QCOMPARE(window->LastQuery, QStringLiteral("SELECT id, name FROM items ORDER BY `name` ASC;"));
  const TSqlResultModel *model = window->stringGrid->Model();
  QCOMPARE(QStringList({model->Cell(2, 1), model->Cell(2, 2), model->Cell(2, 3)}),
           QStringList({"apple", "banana", "cherry"}));
  // The last statement now ends in ASC for this column, so the second click turns it to DESC. The
  // model pointer taken before is read again, as the grid keeps its model across queries.
  ClickHeader(*window, 2);
  QCOMPARE(window->LastQuery, QStringLiteral("SELECT id, name FROM items ORDER BY `name` DESC;"));
  QCOMPARE(model->Cell(2, 1), QStringLiteral("cherry"));
  // The fixed column takes no clicks.
  const QString last = window->LastQuery;
  QTest::mouseClick(window->stringGrid->verticalHeader()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
  QCOMPARE(window->LastQuery, last);
}

void SqlTest::headerClickKeepsLiteralSemicolon() {
  auto window = Connect(0);
  window->RunQuery("SELECT ';' AS x;");
  ClickHeader(*window, 1);
  QCOMPARE(window->LastQuery, QStringLiteral("SELECT ';' AS x ORDER BY `x` ASC;"));
  QCOMPARE(window->stringGrid->Model()->Cell(1, 1), QStringLiteral(";"));
}

void SqlTest::headerClickNeverRerunsOtherStatements() {
  auto window = Connect(0);
  // Empties the table so that the count below has one meaning: 3 if the INSERT ran once, 6 if the
  // header click had sent it again.
  window->RunQuery("DELETE FROM copies;");
  window->RunQuery("SELECT id, name FROM items;");
  // An INSERT brings no rows, so the grid still shows those of the SELECT before it, although
  // LastQuery is now the INSERT.
  window->RunQuery("INSERT INTO copies SELECT id FROM items;");
  ClickHeader(*window, 1);
  QCOMPARE(window->LastQuery, QStringLiteral("INSERT INTO copies SELECT id FROM items;"));
  QCOMPARE(FServer->Query("SELECT COUNT(*) FROM shop.copies").trimmed(), QStringLiteral("3"));
  // The rows on show are sorted where they stand instead.
  const TSqlResultModel *model = window->stringGrid->Model();
  QCOMPARE(QStringList({model->Cell(1, 1), model->Cell(1, 2), model->Cell(1, 3)}), QStringList({"1", "2", "3"}));
  // A second click on the same column turns the order here too, so 3 comes first.
  ClickHeader(*window, 1);
  QCOMPARE(model->Cell(1, 1), QStringLiteral("3"));

  window->RunQuery("SHOW TABLES;");
  const int rows = window->listViewProtocol->topLevelItemCount();
  ClickHeader(*window, 1);
  QCOMPARE(window->LastQuery, QStringLiteral("SHOW TABLES;"));
  // Each statement that is run adds a protocol row, so an unchanged count shows that the click
  // sent nothing.
  QCOMPARE(window->listViewProtocol->topLevelItemCount(), rows);
}

void SqlTest::editorAndHistoryRunStatements() {
  auto window = Connect(0);
  window->srcEditSQL->SetText("SELECT name FROM items WHERE id = 2;");
  window->srcEditSQL->setFocus();
  // Ctrl+Return runs the editor's text and empties the editor.
  QTest::keyClick(window->srcEditSQL, Qt::Key_Return, Qt::ControlModifier);
  QCOMPARE(window->stringGrid->Model()->Cell(1, 1), QStringLiteral("banana"));
  QCOMPARE(window->srcEditSQL->Text(), QString());

  // The box is its edit's focus proxy: a typed Enter reaches the box, not the edit.
  QLineEdit *edit = window->barSqlComboBox->lineEdit();
  QCOMPARE(edit->focusProxy(), window->barSqlComboBox);
  // Runs the same statement twice; the history must hold it once, and the edit must be empty again
  // after each run.
  for (int i = 0; i < 2; ++i) {
    edit->setText("SELECT name FROM items WHERE id = 1;");
    QTest::keyClick(window->barSqlComboBox, Qt::Key_Return);
  }
  QCOMPARE(window->stringGrid->Model()->Cell(1, 1), QStringLiteral("apple"));
  QCOMPARE(window->barSqlComboBox->count(), 1);
  QCOMPARE(edit->text(), QString());
}

void SqlTest::completionOffersSqlWordsInBold() {
  // The word list is shared by the whole program. The window reads it while it is built, so it can
  // be put back straight after Connect, before a failing check could leave the test and keep the
  // short list in place.
  const QStringList saved = SqlWords;
  SqlWords = {"SELECT", "SHOW"};
  auto window = Connect(0);
  SqlWords = saved;
  TSrcCompletionProposal *completion = window->srcCompletionSQL;
  // The two lists run in parallel: the entry shown carries the style marks, and the entry at the
  // same index is the bare word put into the text.
  QCOMPARE(completion->ItemList, QStringList({"\\style{+B}SELECT\\style{-B}", "\\style{+B}SHOW\\style{-B}"}));
  QCOMPARE(completion->InsertList, QStringList({"SELECT", "SHOW"}));
  window->activateWindow();
  window->srcEditSQL->setFocus();
  QTest::keyClick(window->srcEditSQL, Qt::Key_Space, Qt::ControlModifier);
  // The list may open a little after the key press, and Return sent too early would go to the
  // editor instead of choosing the first word.
  QTRY_VERIFY(completion->Active());
  QTest::keyClick(window->srcEditSQL, Qt::Key_Return);
  QCOMPARE(window->srcEditSQL->Text().trimmed(), QStringLiteral("SELECT"));
}

void SqlTest::closingWhileConnectedAsks_data() {
  QTest::addColumn<int>("answer");
  QTest::newRow("cancel keeps it") << int(mrCancel);
  QTest::newRow("ok disconnects") << int(mrOk);
}

void SqlTest::closingWhileConnectedAsks() {
  QFETCH(int, answer);
  auto window = Connect(0);
  QStringList asked;
  // Replies to whatever is asked and notes its text, so the checks below can tell how often the
  // window asked and what.
  SetModalAnswerer([&](const TModalRequest &request) -> std::optional<TModalReply> {
    asked << request.Text;
    return TModalReply{answer};
  });
  window->close();
  QCOMPARE(asked.size(), 1);
  QVERIFY(asked[0].startsWith("Möchten Sie den MySQL-Assistenten wirklich schließen?"));
  // Only OK lets the window close, and closing also ends the connection; with Cancel both stay as
  // they were.
  QCOMPARE(window->isVisible(), answer != mrOk);
  QCOMPARE(window->IsConnected(), answer != mrOk);
}

void SqlTest::lostServerShowsTheWindowDisconnected() {
  // A server of this test's own: stopping the shared one would pull it from under the other tests.
  QTemporaryDir folder;
  QString error;
  // A port above 0 means the server is running; otherwise error holds the reason.
  const int port = TMariadbServerFixture::StartServer(folder.path(), error);
  QVERIFY2(port > 0, qPrintable(error));
  DatabaseAccounts[0] = Line({"a own", "127.0.0.1", "tester", QString::number(port), "", "-1",
                              EncodeSavedPassword(TMariadbServerFixture::Password())});
  auto window = Connect(0);
  QVERIFY(window->IsConnected());
  // Puts two columns on show while the server still runs, so the checks after the loss can see
  // that they are gone.
  window->RunQuery("SELECT 1 AS a, 2 AS b;");
  QCOMPARE(window->stringGrid->Model()->Cell(2, 1), QStringLiteral("2"));
  QVERIFY(window->treeViewSQL->topLevelItemCount() > 0);

  TMariadbServerFixture::StopServer(folder.path());
  // The window is expected to find out through this statement: it fails, and the window switches
  // itself to the disconnected state.
  window->RunQuery("SELECT 3 AS c;");
  QVERIFY(!window->IsConnected());
  QVERIFY(window->barSqlConnect->isEnabled());
  QVERIFY(!window->barSqlDisconnect->isEnabled());
  QVERIFY(!window->buttonSql->isEnabled() && !window->barSqlComboBox->isEnabled());
  QCOMPARE(window->barStatus->currentMessage(), QStringLiteral("Verbindung zum MySQL-Server verloren"));
  QCOMPARE(Protocol(*window).last(), QStringLiteral("Verbindung zum MySQL-Server verloren"));
  // No old rows stand as if they were current.
  QCOMPARE(window->stringGrid->Model()->ColCount(), 2);
  QCOMPARE(window->stringGrid->Model()->Cell(1, 0), QString());
  QCOMPARE(window->treeViewSQL->topLevelItemCount(), 0);
  // Closing asks nothing: there is no connection left to end.
  SetModalAnswerer([](const TModalRequest &) -> std::optional<TModalReply> {
    // QVERIFY returns without a value and so does not compile in a lambda that returns a reply;
    // the failure is recorded directly. Cancel then also keeps the window open, which fails the
    // check on close.
    QTest::qFail("asked", __FILE__, __LINE__);
    return TModalReply{mrCancel};
  });
  QVERIFY(window->close());
}

// Widgets, key presses and the waiting checks need an application object and its event loop, which
// this main provides.
QTEST_MAIN(SqlTest)
#include "Sql_test.moc"
