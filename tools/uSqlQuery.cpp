// The MySQL window's statements: running them into the grid, sorting by a header and the session protocol.
#include "tools/uSql.h"

#include "editor/SrcEdit.h"
#include "tools/MysqlLibrary.h"
#include "tools/SqlResultGrid.h"
#include "tools/SqlStatement.h"

#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QStatusBar>
#include <QTime>
#include <QTreeWidget>

// Runs statements on the open MySQL connection, shows their rows in the grid and logs statement
// and error in the protocol list. The SQL button and the combo box both lead to RunQuery, which
// keeps the text in LastQuery. A click on a column header looks at LastQuery to decide between
// running it again with an order and sorting the rows already in the grid.
void TformSql::RunQuery(const QString &Statement) {
  if (!Connection)
    return;
  const QByteArray sql = Statement.toUtf8();
  FLibrary.mysql_real_query(Connection, sql.constData(), static_cast<unsigned long>(sql.size()));
  MYSQL_RES *result = FLibrary.mysql_store_result(Connection);
  MarkedRow = 1;
  MarkedCol = 1;
  // There is no result set after a statement such as UPDATE or after an error. The grid then keeps
  // its earlier rows and only the marks go back to the first cell.
  if (result) {
    const unsigned fields = FLibrary.mysql_num_fields(result);
    QStringList names;
    for (unsigned i = 0; i < fields; ++i) {
      const MYSQL_FIELD *field = FLibrary.mysql_fetch_field_direct(result, i);
      names << QString::fromUtf8(field && field->name ? field->name : "");
    }
    TSqlResultModel *model = stringGrid->Model();
    model->BeginResult(names, qsizetype(FLibrary.mysql_num_rows(result)));
    while (MYSQL_ROW row = FLibrary.mysql_fetch_row(result))
      model->AppendRow(row, FLibrary.mysql_fetch_lengths(result));
    model->EndResult();
    stringGrid->ResetColumnWidths();
    FLibrary.mysql_free_result(result);
    FGridSortCol = 0;
  }
  stringGrid->SetMarks(MarkedRow, MarkedCol);
  LastQuery = Statement;
  AddProtocolEntry(Statement, ErrorText());
  ConnectionLost();
}

void TformSql::stringGridHeaderClick(int col) {
  if (!LastQuery.toUpper().contains(QStringLiteral("SELECT")))
    return;
  const QString column = stringGrid->Model()->Cell(col, 0);
  if (column.isEmpty())
    return;
  // Only a lone SELECT goes to the server again; anything else that merely contains
  // SELECT (INSERT ... SELECT) must never run twice, so its rows are sorted here.
  if (IsSingleSelect(LastQuery)) {
    // RunQuery stores the ordered statement as LastQuery, so the next header click passes a text
    // that already has an order to OrderedSelect.
    RunQuery(OrderedSelect(LastQuery, column));
    return;
  }
  // A repeated click reverses the direction and another column starts ascending. After a fresh
  // result, clicks on columns 2, 2 and 3 sort ascending, descending and ascending.
  FGridSortAscending = FGridSortCol == col ? !FGridSortAscending : true;
  FGridSortCol = col;
  stringGrid->Model()->SortRows(col, FGridSortAscending);
}

// Statement and message get separate rows, each with its own time. The status bar shows the text
// added last, so an error replaces the statement there.
void TformSql::AddProtocolEntry(const QString &Statement, const QString &Message) {
  const auto add = [this](const QString &text) {
    auto *item = new QTreeWidgetItem(listViewProtocol,
                                     {QLocale::system().toString(QTime::currentTime(), QLocale::LongFormat), text});
    listViewProtocol->setCurrentItem(item);
    listViewProtocol->scrollToItem(item);
    barStatus->showMessage(text);
  };
  if (!Statement.isEmpty()) {
    QString line = Statement;
    line.remove(QStringLiteral("\r\n"));
    // Text typed on this system breaks lines with LF alone.
    line.remove(u'\n');
    line.remove(u'\r');
    add(line);
  }
  if (!Message.isEmpty())
    add(Message);
}

void TformSql::buttonSqlClick() {
  if (!Connection)
    return;
  RunQuery(srcEditSQL->Text());
  srcEditSQL->SetText(QString());
}

void TformSql::barSqlComboBoxEnter() {
  if (!Connection)
    return;
  const QString statement = barSqlComboBox->currentText();
  RunQuery(statement);
  // Compared with case, so statements that differ only in upper and lower case are kept as
  // separate entries, while an exact repeat is not added.
  if (barSqlComboBox->findText(statement, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
    barSqlComboBox->addItem(statement);
  barSqlComboBox->clearEditText();
}
