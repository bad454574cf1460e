// The search results tree's objects, model and hit drawing.
#include "webtools/uSearchResult.h"

#include <QApplication>
#include <QPainter>

#include <algorithm>

// Cuts the text shown around a search hit, keeps the hits in a two-level tree model and paints the
// matched part bold. Files are the top rows and own their hits; a hit's index carries its file's
// row, so parent lookups need no pointers. The delegate asks the model which hit a row is, then
// splits the context by the same six-character lead that the cutting used, so the two must change
// together.
QString SearchContext(QStringView text, int offset, int length) {
  const int start = std::max(0, offset - 6);
  // The inner max keeps the upper bound at zero or more, which std::clamp needs. Offset 10 and
  // length 4 give start 4 and count 24: six characters before the hit, the hit and fourteen after
  // it.
  const int count = std::clamp(length + 20, 0, std::max(0, int(text.size()) - start));
  QString context = text.mid(start, count).toString();
  for (QChar &c : context)
    if (c == u'\r' || c == u'\n' || c == u'\t')
      c = u' ';
  return context;
}

TContextSplit SearchContextSplit(const TSearchResult &result, int contextLength) {
  // Near the start of the text the lead is shorter: offset 3 gives start 3. Both values are held
  // to the context's length, so the three parts cut from them stay within it.
  const int start = std::min(result.Offset < 6 ? result.Offset : 6, contextLength);
  return {start, std::clamp(int(result.FoundText.size()), 0, contextLength - start)};
}

TSearchResultsModel::TSearchResultsModel(QObject *parent) : QAbstractItemModel(parent) {}

TSearchResultsModel::~TSearchResultsModel() = default;

void TSearchResultsModel::BeginUpdate() {
  // Calls nest; the outermost pair alone opens and closes the reset.
  if (FUpdateCount++ == 0)
    beginResetModel();
}

void TSearchResultsModel::EndUpdate() {
  // The count is tested before it is lowered, so an EndUpdate without its BeginUpdate does
  // nothing.
  if (FUpdateCount > 0 && --FUpdateCount == 0)
    endResetModel();
}

void TSearchResultsModel::Clear() {
  if (FFiles.empty())
    return;
  // Inside an update the reset is already open, and a second one must not be started.
  if (!Updating())
    beginResetModel();
  FFiles.clear();
  if (!Updating())
    endResetModel();
}

int TSearchResultsModel::AddFile(const QString &fileName) {
  // The new row's number is taken before the insert because beginInsertRows must announce it while
  // the list is still unchanged.
  const int row = int(FFiles.size());
  if (!Updating())
    beginInsertRows({}, row, row);
  auto node = std::make_unique<TFileNode>();
  // Without a slash lastIndexOf gives -1, so mid(0) keeps the whole name.
  node->Caption = fileName.mid(fileName.lastIndexOf(u'/') + 1);
  node->Item.FileName = fileName;
  FFiles.push_back(std::move(node));
  if (!Updating())
    endInsertRows();
  return row;
}

void TSearchResultsModel::AddResult(int file, const TSearchResult &result, const QString &context) {
  // A file number out of range throws here, before a signal is sent.
  TFileNode &node = *FFiles.at(size_t(file));
  const int row = int(node.Hits.size());
  if (!Updating())
    beginInsertRows(FileIndex(file), row, row);
  node.Hits.push_back({context, result});
  if (!Updating())
    endInsertRows();
}

bool TSearchResultsModel::RemoveFile(const QString &fileName) {
  const int row = IndexOfFile(fileName);
  if (row < 0)
    return false;
  if (!Updating())
    beginRemoveRows({}, row, row);
  // Erasing the node frees its hits too, and the files after it move up one row.
  FFiles.erase(FFiles.begin() + row);
  if (!Updating())
    endRemoveRows();
  return true;
}

int TSearchResultsModel::ResultCount(int file) const { return int(FFiles.at(size_t(file))->Hits.size()); }

const TSearchFile &TSearchResultsModel::File(int file) const { return FFiles.at(size_t(file))->Item; }

const TSearchResult &TSearchResultsModel::Result(int file, int hit) const {
  return FFiles.at(size_t(file))->Hits.at(size_t(hit)).Item;
}

QString TSearchResultsModel::Context(int file, int hit) const {
  return FFiles.at(size_t(file))->Hits.at(size_t(hit)).Caption;
}

int TSearchResultsModel::IndexOfFile(const QString &fileName) const {
  for (size_t i = 0; i < FFiles.size(); ++i)
    if (FFiles[i]->Item.FileName == fileName)
      return int(i);
  return -1;
}

QModelIndex TSearchResultsModel::FileIndex(int file) const { return index(file, 0); }

QModelIndex TSearchResultsModel::ResultIndex(int file, int hit) const { return index(hit, 0, FileIndex(file)); }

bool TSearchResultsModel::HitOf(const QModelIndex &index, int &file, int &hit) const {
  if (!index.isValid() || index.model() != this || index.internalId() == 0)
    return false;
  // The outputs are written before the range check, so they count only when the answer is true.
  file = int(index.internalId()) - 1;
  hit = index.row();
  return file < FileCount() && hit < ResultCount(file);
}

// A hit row's internal id is its file row + 1; file rows carry 0.
QModelIndex TSearchResultsModel::index(int row, int column, const QModelIndex &parent) const {
  if (row < 0 || column < 0 || column > 1)
    return {};
  if (!parent.isValid())
    return row < FileCount() ? createIndex(row, column, quintptr(0)) : QModelIndex();
  // A hit row has no children, which keeps the tree two levels deep.
  if (parent.internalId() != 0 || parent.row() >= FileCount() || row >= ResultCount(parent.row()))
    return {};
  // The third hit of the first file gets row 2 and id 1.
  return createIndex(row, column, quintptr(parent.row() + 1));
}

QModelIndex TSearchResultsModel::parent(const QModelIndex &child) const {
  if (!child.isValid() || child.internalId() == 0)
    return {};
  // Undoes the + 1 from index(): id 1 leads back to file row 0.
  return createIndex(int(child.internalId()) - 1, 0, quintptr(0));
}

int TSearchResultsModel::rowCount(const QModelIndex &parent) const {
  if (!parent.isValid())
    return FileCount();
  // By Qt's convention children hang on column 0 alone.
  if (parent.internalId() != 0 || parent.column() != 0 || parent.row() >= FileCount())
    return 0;
  return ResultCount(parent.row());
}

int TSearchResultsModel::columnCount(const QModelIndex &) const { return 2; }

QVariant TSearchResultsModel::data(const QModelIndex &index, int role) const {
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
    return {};
  if (index.internalId() == 0) {
    if (index.row() >= FileCount())
      return {};
    const TFileNode &node = *FFiles[size_t(index.row())];
    if (role == Qt::ToolTipRole)
      return node.Item.FileName;
    return index.column() == 0 ? node.Caption : QString();
  }
  int file = 0, hit = 0;
  // HitOf also guards the direct vector access below; hit rows have no tooltip.
  if (!HitOf(index, file, hit) || role != Qt::DisplayRole)
    return {};
  const THitNode &node = FFiles[size_t(file)]->Hits[size_t(hit)];
  return index.column() == 0 ? QString::number(node.Item.Line) : node.Caption;
}

TSearchResultsDelegate::TSearchResultsDelegate(TSearchResultsModel *model, QObject *parent)
    : QStyledItemDelegate(parent), FModel(model) {}

void TSearchResultsDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const {
  int file = 0, hit = 0;
  if (index.column() != 1 || !FModel->HitOf(index, file, hit)) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  QStyleOptionViewItem opt = option;
  initStyleOption(&opt, index);
  const QString context = opt.text;
  // With the text emptied, the style draws the background and selection, and the text is painted
  // over them afterwards.
  opt.text.clear();
  const QWidget *widget = option.widget;
  QStyle *style = widget ? widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
  const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget).adjusted(2, 0, -2, 0);
  const TContextSplit split = SearchContextSplit(FModel->Result(file, hit), int(context.size()));
  // These are views into `context`, which must outlive them.
  const QStringView parts[] = {QStringView(context).left(split.Start), QStringView(context).mid(split.Start, split.Length),
                               QStringView(context).mid(split.Start + split.Length)};
  painter->save();
  painter->setPen(opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
  QFont bold = opt.font;
  bold.setBold(true);
  int x = textRect.left();
  for (int i = 0; i < 3 && x < textRect.right(); ++i) {
    const QFont &font = i == 1 ? bold : opt.font;
    painter->setFont(font);
    const QString part = parts[i].toString();
    // Each part is measured in its own font, since bold text usually has other widths and the next
    // part starts where this one ends.
    const int width = QFontMetrics(font).horizontalAdvance(part);
    painter->drawText(QRect(x, textRect.top(), textRect.right() - x, textRect.height()),
                      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, part);
    x += width;
  }
  painter->restore();
}
