// The MySQL window's result grid: a model over the fetched rows and the view that paints it as a string grid.
#pragma once

#include <QAbstractTableModel>
#include <QByteArray>
#include <QStringList>
#include <QTableView>

#include <vector>

// The grid's cells in string-grid terms: ColCount and RowCount count the fixed
// column 0 and the fixed header row 0. Values are kept as one UTF-8 block with
// an offset per cell (no object per cell), so a million rows stay small; rows
// can be shown in another order without moving their text.
class TSqlResultModel : public QAbstractTableModel {
  Q_OBJECT
public:
  using QAbstractTableModel::QAbstractTableModel;

  // An empty grid of the given size (at least 2 × 2: one fixed and one data cell each way).
  void Clear(int colCount, int rowCount);
  // Starts a result of `names.size()` fields; `rowHint` reserves room.
  void BeginResult(const QStringList &names, qsizetype rowHint);
  // One row of BeginResult's fields with the byte length of each value (values
  // may hold NUL bytes); a null pointer is the value NULL.
  void AppendRow(const char *const *values, const unsigned long *lengths);
  // Sizes the grid to the result (2 × 2 at least) and shows it.
  void EndResult();

  int ColCount() const { return FColCount; }
  int RowCount() const { return FRowCount; }
  // The text of grid cell (col, row); row 0 holds the field names, column 0 nothing.
  // A NULL value reads "NULL", as the mysql client prints it; IsNull tells it from the text.
  QString Cell(int col, int row) const;
  bool IsNull(int col, int row) const;
  // Orders the fetched rows by the text of a grid column (1-based); numbers compare as numbers.
  void SortRows(int col, bool ascending);

  int rowCount(const QModelIndex &parent = QModelIndex()) const override;
  int columnCount(const QModelIndex &parent = QModelIndex()) const override;
  QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
  QString Value(qsizetype fetchedRow, int field) const;
  bool NullValue(qsizetype fetchedRow, int field) const;
  // The fetched row a grid row (1-based) shows.
  qsizetype FetchedRow(int row) const { return FOrder.empty() ? row - 1 : FOrder[size_t(row - 1)]; }

  int FColCount = 2;
  int FRowCount = 2;
  QStringList FNames;
  int FFields = 0;
  qsizetype FRows = 0;
  QByteArray FText;
  // FStarts[row * FFields + field] is where a value begins; one more entry ends the last.
  std::vector<qint64> FStarts{0};
  // One bit per value, set for NULL: an empty text and NULL must stay apart.
  std::vector<bool> FNulls;
  // Shown row -> fetched row; empty while the rows stand as fetched.
  std::vector<qsizetype> FOrder;
};

// The view: fixed header row and fixed column as the two headers, marks drawn
// in the highlight colours, columns that widen to what they paint.
class TSqlResultGrid : public QTableView {
  Q_OBJECT
public:
  explicit TSqlResultGrid(QWidget *parent = nullptr);

  TSqlResultModel *Model() const { return FModel; }
  // Sets every data column to the default width of 30 px.
  void ResetColumnWidths();
  // Grid-column widths (1-based, as the string grid counts).
  int ColWidth(int col) const;
  // The marked row of the fixed column and the marked header column; 0 = none.
  void SetMarks(int row, int col);
  int MarkedRow() const { return FMarkedRow; }
  int MarkedCol() const { return FMarkedCol; }
  // Widens a data column to hold text of `textWidth` px by the paint rules.
  void WidenForText(int col, int textWidth, bool header);

  static constexpr int DefaultColWidth = 30;
  static constexpr int DefaultRowHeight = 20;
  static constexpr int FixedColWidth = 20;
  static constexpr int MaxAutoWidth = 150;

private:
  TSqlResultModel *FModel = nullptr;
  int FMarkedRow = 0;
  int FMarkedCol = 0;
};
