// The MySQL window's result grid: a model over the fetched rows and the view that paints it as a string grid.
#include "tools/SqlResultGrid.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>
#include <climits>

namespace {

constexpr int kHeaderTextTop = 4;
// Kept free on the left and right of a data cell's text. WidenForText adds 10 pixels to a measured
// text, which leaves room for both sides.
constexpr int kCellPadding = 2;
constexpr QLatin1StringView kNullText{"NULL"};

// The fixed row and column: bold, centred, button face, the marked one in the highlight colours.
class TSqlGridHeader : public QHeaderView {
public:
  TSqlGridHeader(Qt::Orientation orientation, TSqlResultGrid *grid) : QHeaderView(orientation, grid), FGrid(grid) {}

protected:
  void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override {
    const bool horizontal = orientation() == Qt::Horizontal;
    // Grid coordinates count the fixed column and row as 0, so section 0 is cell 1; marks, widths
    // and Cell() use these coordinates.
    const int cell = logicalIndex + 1;
    const bool marked = horizontal ? FGrid->MarkedCol() == cell : FGrid->MarkedRow() == cell;
    const QString text = horizontal ? model()->headerData(logicalIndex, Qt::Horizontal).toString() : QString();
    painter->save();
    QFont bold = font();
    bold.setBold(true);
    painter->setFont(bold);
    painter->fillRect(rect, palette().color(marked ? QPalette::Highlight : QPalette::Button));
    painter->setPen(palette().color(QPalette::Mid));
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    painter->setPen(palette().color(marked ? QPalette::HighlightedText : QPalette::ButtonText));
    painter->drawText(rect.adjusted(0, kHeaderTextTop, 0, 0), Qt::AlignHCenter | Qt::AlignTop, text);
    painter->restore();
    if (horizontal && !text.isEmpty())
      FGrid->WidenForText(cell, QFontMetrics(bold).horizontalAdvance(text), true);
  }

private:
  TSqlResultGrid *FGrid;
};

// Data cells: window text on window, whatever is selected; wide texts widen their column.
class TSqlGridDelegate : public QStyledItemDelegate {
public:
  explicit TSqlGridDelegate(TSqlResultGrid *grid) : QStyledItemDelegate(grid), FGrid(grid) {}

  void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
    // The selection state in `option` is not consulted, so the current cell looks like its
    // neighbours. The text comes through the model's display role, which already turns NULL into
    // the word.
    const QString text = index.data().toString();
    // NULL reads "NULL" like the text 'NULL'; greyed and slanted it is told apart.
    const bool null = FGrid->Model()->IsNull(index.column() + 1, index.row() + 1);
    QFont font = option.font;
    font.setItalic(null);
    painter->save();
    painter->fillRect(option.rect, option.palette.color(QPalette::Base));
    painter->setPen(option.palette.color(null ? QPalette::PlaceholderText : QPalette::Text));
    painter->setFont(font);
    painter->drawText(option.rect.adjusted(kCellPadding, 0, -kCellPadding, 0), Qt::AlignLeft | Qt::AlignVCenter,
                      text);
    painter->restore();
    // Widths are measured while painting, so a long text in a row not yet scrolled into view
    // widens its column when it appears.
    if (!text.isEmpty())
      FGrid->WidenForText(index.column() + 1, QFontMetrics(font).horizontalAdvance(text), false);
  }

private:
  TSqlResultGrid *FGrid;
};

}  // namespace

void TSqlResultModel::Clear(int colCount, int rowCount) {
  beginResetModel();
  FNames.clear();
  FFields = 0;
  FRows = 0;
  FText.clear();
  // FStarts holds one offset more than there are cells, so an empty store still has the single
  // entry 0.
  FStarts.assign(1, 0);
  FNulls.clear();
  FOrder.clear();
  // Two is the least: the fixed column plus one data column, so the view shows a blank cell even
  // without a result. The same holds for rows.
  FColCount = std::max(colCount, 2);
  FRowCount = std::max(rowCount, 2);
  endResetModel();
}

// Opens a model reset that stays open until EndResult, so the view does not read a half-loaded
// result. AppendRow belongs between the two calls, and a load that stops early still needs
// EndResult.
void TSqlResultModel::BeginResult(const QStringList &names, qsizetype rowHint) {
  beginResetModel();
  FNames = names;
  FFields = int(names.size());
  FRows = 0;
  FText.clear();
  // The order left by an earlier sort holds row numbers of the old result and must not outlive it.
  FOrder.clear();
  FStarts.assign(1, 0);
  // One offset per cell and one in front: 3 rows of 4 fields reserve 13. The hint may be too
  // small, as the vectors grow, but must not be negative, since the cast would make it huge.
  FStarts.reserve(size_t(rowHint) * size_t(FFields) + 1);
  FNulls.clear();
  FNulls.reserve(size_t(rowHint) * size_t(FFields));
}

// Packs a row's bytes behind those already stored and notes where each field ends. The fields
// "ab", NULL, "c" as first row give the text "abc", the offsets 0, 2, 2, 3 and the null flags 0,
// 1, 0. Both arrays must hold FFields entries.
void TSqlResultModel::AppendRow(const char *const *values, const unsigned long *lengths) {
  for (int f = 0; f < FFields; ++f) {
    const char *value = values[f];
    if (value)
      FText.append(value, qsizetype(lengths[f]));
    // Pushed for NULL too, or the offsets of all later cells would shift. NULL and an empty text
    // have equal offsets; the flag tells them apart.
    FStarts.push_back(FText.size());
    FNulls.push_back(value == nullptr);
  }
  ++FRows;
}

void TSqlResultModel::EndResult() {
  FColCount = std::max(FFields + 1, 2);
  // An empty result gives 1, raised to 2, and shows one blank row. The upper bound keeps the count
  // within int.
  FRowCount = int(std::clamp<qsizetype>(FRows + 1, 2, INT_MAX - 1));
  endResetModel();
}

// Cells lie row by row: with 3 fields, row 1 and field 2 is cell 5, its bytes running from
// FStarts[5] up to FStarts[6]. Nothing is range-checked here; Cell, IsNull and SortRows check the
// column and row first.
QString TSqlResultModel::Value(qsizetype fetchedRow, int field) const {
  const size_t cell = size_t(fetchedRow) * size_t(FFields) + size_t(field);
  const qint64 start = FStarts[cell];
  return QString::fromUtf8(FText.constData() + start, qsizetype(FStarts[cell + 1] - start));
}

bool TSqlResultModel::NullValue(qsizetype fetchedRow, int field) const {
  return FNulls[size_t(fetchedRow) * size_t(FFields) + size_t(field)];
}

QString TSqlResultModel::Cell(int col, int row) const {
  // The fixed column and the padding column of a result without fields are blank.
  if (col <= 0 || col > FFields)
    return QString();
  if (row == 0)
    return FNames[col - 1];
  if (row > FRows)
    return QString();
  const qsizetype fetched = FetchedRow(row);
  return NullValue(fetched, col - 1) ? kNullText : Value(fetched, col - 1);
}

bool TSqlResultModel::IsNull(int col, int row) const {
  return col > 0 && col <= FFields && row > 0 && row <= FRows && NullValue(FetchedRow(row), col - 1);
}

// Sorts the row numbers in FOrder and leaves the stored bytes where they are. As the sort is
// stable and starts from the present order, sorting by column 2 and then by column 1 leaves rows
// equal in column 1 ordered by column 2.
void TSqlResultModel::SortRows(int col, bool ascending) {
  if (col <= 0 || col > FFields || FRows < 2)
    return;
  Q_EMIT layoutAboutToBeChanged();
  if (FOrder.empty()) {
    FOrder.resize(size_t(FRows));
    for (qsizetype r = 0; r < FRows; ++r)
      FOrder[size_t(r)] = r;
  }
  // Keys are decoded once: comparing would decode each value many times.
  const size_t count = static_cast<size_t>(FRows);
  // Indexed by fetched row number, not by shown position, so the comparison can use the entries of
  // FOrder directly.
  std::vector<QString> keys(count);
  std::vector<double> numbers(count);
  std::vector<bool> nulls(count);
  bool allNumbers = true;
  for (qsizetype r = 0; r < FRows; ++r) {
    nulls[size_t(r)] = NullValue(r, col - 1);
    if (nulls[size_t(r)])
      continue;
    keys[size_t(r)] = Value(r, col - 1);
    bool ok = false;
    numbers[size_t(r)] = keys[size_t(r)].toDouble(&ok);
    // One value that is no number, even an empty text, makes the whole column compare as text: 9
    // comes before 10 among numbers, but "10" before "9" once "x" is present. NULLs were skipped
    // above and do not count.
    allNumbers = allNumbers && ok;
  }
  // NULL sorts below every value, as the server orders it.
  std::stable_sort(FOrder.begin(), FOrder.end(), [&](qsizetype a, qsizetype b) {
    int order = 0;
    if (nulls[size_t(a)] || nulls[size_t(b)])
      order = int(nulls[size_t(b)]) - int(nulls[size_t(a)]);
    else if (allNumbers)
      order = numbers[size_t(a)] < numbers[size_t(b)] ? -1 : (numbers[size_t(a)] > numbers[size_t(b)] ? 1 : 0);
    else
      order = keys[size_t(a)].compare(keys[size_t(b)], Qt::CaseInsensitive);
    // Equal values give false in both directions, so ties keep their order when descending too;
    // NULLs then come last.
    return ascending ? order < 0 : order > 0;
  });
  Q_EMIT layoutChanged();
}

// The view's rows leave out the fixed row, which the header paints. A table's cells have no
// children, hence 0 for a valid parent.
int TSqlResultModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : FRowCount - 1; }

int TSqlResultModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : FColCount - 1; }

QVariant TSqlResultModel::data(const QModelIndex &index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid())
    return QVariant();
  return Cell(index.column() + 1, index.row() + 1);
}

QVariant TSqlResultModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole)
    return QVariant();
  return orientation == Qt::Horizontal ? Cell(section + 1, 0) : QString();
}

TSqlResultGrid::TSqlResultGrid(QWidget *parent) : QTableView(parent) {
  FModel = new TSqlResultModel(this);
  setHorizontalHeader(new TSqlGridHeader(Qt::Horizontal, this));
  setVerticalHeader(new TSqlGridHeader(Qt::Vertical, this));
  setModel(FModel);
  // The view does not own its delegate; the grid passed as parent deletes it.
  setItemDelegate(new TSqlGridDelegate(this));
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setCornerButtonEnabled(false);
  setWordWrap(false);
  QHeaderView *top = horizontalHeader();
  top->setMinimumSectionSize(4);
  top->setDefaultSectionSize(DefaultColWidth);
  top->setSectionResizeMode(QHeaderView::Interactive);
  top->setSectionsClickable(true);
  top->setFixedHeight(DefaultRowHeight);
  // The highlight comes from SetMarks, not from the selection.
  top->setHighlightSections(false);
  // A header click sorts; it must not also select the column.
  disconnect(top, &QHeaderView::sectionPressed, this, &QTableView::selectColumn);
  // Entering a section with the button down would select columns as well. This must follow
  // setHorizontalHeader, which makes these connections.
  disconnect(top, &QHeaderView::sectionEntered, this, nullptr);
  QHeaderView *left = verticalHeader();
  left->setMinimumSectionSize(4);
  left->setDefaultSectionSize(DefaultRowHeight);
  left->setSectionResizeMode(QHeaderView::Fixed);
  left->setFixedWidth(FixedColWidth);
  left->setSectionsClickable(false);
  left->setHighlightSections(false);
}

// Needed because automatic widening never narrows a column: without it the widths of a previous
// result would stay.
void TSqlResultGrid::ResetColumnWidths() {
  QHeaderView *top = horizontalHeader();
  for (int section = 0; section < top->count(); ++section)
    top->resizeSection(section, DefaultColWidth);
}

int TSqlResultGrid::ColWidth(int col) const { return horizontalHeader()->sectionSize(col - 1); }

// Takes grid coordinates, 1 being the first data row or column. Data cells do not show the marks,
// so repainting the headers is enough.
void TSqlResultGrid::SetMarks(int row, int col) {
  FMarkedRow = row;
  FMarkedCol = col;
  horizontalHeader()->viewport()->update();
  verticalHeader()->viewport()->update();
}

// Asks for a wider column, never a narrower one. With a MaxAutoWidth of 300 and a column of 64, a
// text of 90 asks for 100; a text of 400 asks for 300 in a data cell but 410 in the header, which
// is not capped. Once widened, the next paint asks for nothing, so painting and resizing do not
// chase each other.
void TSqlResultGrid::WidenForText(int col, int textWidth, bool header) {
  const int current = ColWidth(col);
  int wanted = current;
  if (header) {
    if (current < textWidth && current < MaxAutoWidth)
      wanted = textWidth + 10;
  } else if (textWidth > current) {
    wanted = textWidth < MaxAutoWidth ? textWidth + 10 : MaxAutoWidth;
  }
  if (wanted <= current)
    return;
  // Resizing lays the view out again: not from inside the paint that asked for it.
  QMetaObject::invokeMethod(
      this,
      [this, col, wanted] {
        // Cells painted in one pass may queue several requests for a column. Checking again lets
        // the widest win in whatever order they run: 140 followed by 120 stays 140.
        if (ColWidth(col) < wanted)
          horizontalHeader()->resizeSection(col - 1, wanted);
      },
      Qt::QueuedConnection);
}
