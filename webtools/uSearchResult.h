// The search results tree: the file and hit objects, the model over them and the delegate drawing a hit's match bold.
#pragma once

#include <QAbstractItemModel>
#include <QStyledItemDelegate>
#include <QString>

#include <memory>
#include <vector>

// A file node's object: the file whose hits the node's children list.
struct TSearchFile {
  QString FileName;
};

// A hit node's object, positions as the searched text counted them (a line break counts two).
struct TSearchResult {
  qint32 Line = 0;    // 1-based
  qint32 Column = 0;  // 1-based character column
  qint32 Offset = 0;  // 0-based offset in the searched text
  qint32 Length = 0;
  QString FoundText;
};

// The context shown beside a hit: six characters before it (fewer at the start of the text)
// and the hit with up to twenty characters after it; line breaks and tabs shown as blanks, so
// each character keeps its place.
QString SearchContext(QStringView text, int offset, int length);
// Where a hit's bold part starts in its context, and how long it is.
struct TContextSplit {
  int Start = 0;
  int Length = 0;
};
TContextSplit SearchContextSplit(const TSearchResult &result, int contextLength);

// The results: top-level file nodes, each with its hits. Adding between BeginUpdate and
// EndUpdate sends no signal per node, so a find of many hits pays one reset.
class TSearchResultsModel : public QAbstractItemModel {
  Q_OBJECT
public:
  explicit TSearchResultsModel(QObject *parent = nullptr);
  ~TSearchResultsModel() override;

  void BeginUpdate();
  void EndUpdate();
  bool Updating() const { return FUpdateCount > 0; }
  void Clear();

  // Adds a file node at the end and answers its index among the files.
  int AddFile(const QString &fileName);
  void AddResult(int file, const TSearchResult &result, const QString &context);
  // Removes the first file node of that file (file names compare exactly); false when none.
  bool RemoveFile(const QString &fileName);

  int FileCount() const { return int(FFiles.size()); }
  int ResultCount(int file) const;
  const TSearchFile &File(int file) const;
  const TSearchResult &Result(int file, int hit) const;
  QString Context(int file, int hit) const;
  // The file row of a file name (compared exactly); -1 when none.
  int IndexOfFile(const QString &fileName) const;

  // Model indexes of file rows and hit rows, column 0.
  QModelIndex FileIndex(int file) const;
  QModelIndex ResultIndex(int file, int hit) const;
  // For a hit row: its file and hit numbers; false for a file row or an invalid index.
  bool HitOf(const QModelIndex &index, int &file, int &hit) const;

  QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
  QModelIndex parent(const QModelIndex &child) const override;
  int rowCount(const QModelIndex &parent = {}) const override;
  int columnCount(const QModelIndex &parent = {}) const override;
  QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
  struct THitNode {
    QString Caption;
    TSearchResult Item;
  };
  struct TFileNode {
    QString Caption;
    TSearchFile Item;
    std::vector<THitNode> Hits;
  };
  std::vector<std::unique_ptr<TFileNode>> FFiles;
  int FUpdateCount = 0;
};

// Draws column 1 of a hit row with the matched part bold; everything else as usual.
class TSearchResultsDelegate : public QStyledItemDelegate {
  Q_OBJECT
public:
  explicit TSearchResultsDelegate(TSearchResultsModel *model, QObject *parent = nullptr);
  void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
  TSearchResultsModel *FModel;
};
