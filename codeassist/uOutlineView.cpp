// A read-only tree shown as the list of its unfolded rows.
#include "codeassist/uOutlineView.h"

#include <QAbstractListModel>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <QTimer>

#include <algorithm>

// The unfolded nodes of the view's tree as rows of a list.
class TOutlineRows : public QAbstractListModel {
public:
  using QAbstractListModel::QAbstractListModel;
  // Borrowed pointers: the tree owns the nodes, so a node must leave this list before it is freed.
  // Changes go through Reset, Insert and Remove, which tell the view.
  std::vector<TOutlineNode *> Rows;

  int rowCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : int(Rows.size()); }
  QVariant data(const QModelIndex &index, int role) const override {
    if (!index.isValid() || index.row() >= int(Rows.size()))
      return QVariant();
    const TOutlineNode *node = Rows[size_t(index.row())];
    if (role == Qt::DisplayRole)
      return node->text();
    if (role == Qt::DecorationRole && !node->icon().isNull())
      return node->icon();
    return QVariant();
  }
  Qt::ItemFlags flags(const QModelIndex &index) const override {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
  }

  void Reset(std::vector<TOutlineNode *> rows) {
    beginResetModel();
    Rows = std::move(rows);
    endResetModel();
  }
  void Insert(int at, const std::vector<TOutlineNode *> &rows) {
    if (rows.empty())
      return;
    // Both ends are included: two nodes inserted at 3 are announced as rows 3 to 4.
    beginInsertRows(QModelIndex(), at, at + int(rows.size()) - 1);
    Rows.insert(Rows.begin() + at, rows.begin(), rows.end());
    endInsertRows();
  }
  void Remove(int at, int count) {
    if (count <= 0)
      return;
    beginRemoveRows(QModelIndex(), at, at + count - 1);
    Rows.erase(Rows.begin() + at, Rows.begin() + at + count);
    endRemoveRows();
  }
};

namespace {

// The rows of the unfolded nodes below `node` (the node itself not included), in tree order.
void AppendShownBelow(const TOutlineNode *node, std::vector<TOutlineNode *> &rows) {
  // parent() is null for the invisible root and for top-level nodes alike, so this test stops only
  // at folded nodes deeper down. SetExpanded calls here while the node is marked unfolded.
  if (!node->isExpanded() && node->parent())
    return;
  // An explicit stack: outlines nest as deep as the document does.
  std::vector<std::pair<const TOutlineNode *, int>> stack{{node, 0}};
  while (!stack.empty()) {
    // References into the stack's last entry: next++ advances the stored position, and neither
    // name may be used after the push_back below, which can move the entries. With A holding B
    // (unfolded, child C) and D, a walk from A gives B, C, D.
    auto &[parent, next] = stack.back();
    if (next >= parent->childCount()) {
      stack.pop_back();
      continue;
    }
    TOutlineNode *child = parent->child(next++);
    rows.push_back(child);
    if (child->isExpanded() && child->childCount() > 0)
      stack.push_back({child, 0});
  }
}

}  // namespace

TOutlineNode::TOutlineNode(TOutlineNode *parent, const QString &text, int data)
    : FText(text), FData(data), FParent(parent) {
  if (parent) {
    // Taken before the append, so the first child gets 0. No row appears by this alone: the view
    // learns of new nodes through NodesChanged or ShowAddedBelow.
    FIndex = parent->childCount();
    parent->FChildren.push_back(this);
  }
}

TOutlineNode::~TOutlineNode() {
  // Unlinks the node only if the parent still lists it. The later siblings move up: freeing child
  // 1 of four turns 2 and 3 into 1 and 2.
  if (FParent && FParent->child(FIndex) == this) {
    auto &siblings = FParent->FChildren;
    siblings.erase(siblings.begin() + FIndex);
    for (size_t i = size_t(FIndex); i < siblings.size(); ++i)
      siblings[i]->FIndex = int(i);
  }
  // Freed without recursion: outlines nest as deep as the document does.
  std::vector<TOutlineNode *> stack = std::move(FChildren);
  FChildren.clear();
  while (!stack.empty()) {
    TOutlineNode *node = stack.back();
    stack.pop_back();
    stack.insert(stack.end(), node->FChildren.begin(), node->FChildren.end());
    // Emptied before the delete, and the parent link cut, so that the nested destructor neither
    // walks the children again nor reaches for a parent that is already freed.
    node->FChildren.clear();
    node->FParent = nullptr;
    delete node;
  }
}

const QString &TOutlineNode::text(int) const { return FText; }

// Hides the view's root: a top-level node answers nullptr just as a detached one does. Code that
// has to reach the root follows FParent instead.
TOutlineNode *TOutlineNode::parent() const { return FParent && !FParent->FView ? FParent : nullptr; }

TOutlineNode *TOutlineNode::child(int index) const {
  return index >= 0 && index < childCount() ? FChildren[size_t(index)] : nullptr;
}

int TOutlineNode::indexOfChild(const TOutlineNode *node) const {
  return node && node->FParent == this && child(node->FIndex) == node ? node->FIndex : -1;
}

void TOutlineNode::setExpanded(bool expanded) {
  const TOutlineNode *top = this;
  while (top->FParent)
    top = top->FParent;
  if (top->FView)
    top->FView->SetExpanded(this, expanded);
  else
    FExpanded = expanded;
}

int TOutlineNode::TakeChildrenFrom(TOutlineNode &from) {
  const int count = from.childCount();
  TakeChildrenFrom(from, 0);
  return count;
}

void TOutlineNode::TakeChildrenFrom(TOutlineNode &from, int first) {
  if (first >= from.childCount())
    return;
  // A node with three children that takes two gives them the indexes 3 and 4. `from` must be
  // another node, since the append would disturb the list being walked, and `first` must not be
  // negative. Rows of a view are not updated.
  for (auto it = from.FChildren.begin() + first; it != from.FChildren.end(); ++it) {
    (*it)->FParent = this;
    (*it)->FIndex = childCount();
    FChildren.push_back(*it);
  }
  from.FChildren.erase(from.FChildren.begin() + first, from.FChildren.end());
}

namespace {

// Nodes of detached branches still to be freed, a node's children after it.
std::vector<TOutlineNode *> &Garbage() {
  static std::vector<TOutlineNode *> garbage;
  return garbage;
}
bool FreeingScheduled = false;

// Frees for about 10 ms, then goes on from the event loop; what is left when the application ends is freed then.
void FreeSlice() {
  QElapsedTimer clock;
  clock.start();
  std::vector<TOutlineNode *> &garbage = Garbage();
  int freed = 0;
  while (!garbage.empty()) {
    TOutlineNode *node = garbage.back();
    garbage.pop_back();
    TOutlineNode::DetachChildren(*node, garbage);
    delete node;
    // The clock is read once per 1024 nodes, so a branch of 1000 nodes is freed in one go. Without
    // an application object there is no event loop to go on from, and the loop runs to the end.
    if (++freed % 1024 == 0 && clock.elapsed() >= 10 && QCoreApplication::instance()) {
      if (!FreeingScheduled) {
        FreeingScheduled = true;
        QTimer::singleShot(0, QCoreApplication::instance(), [] {
          // Reset before the slice runs, so that it can schedule the next one.
          FreeingScheduled = false;
          FreeSlice();
        });
      }
      return;
    }
  }
}

void FreeAllNodes() {
  std::vector<TOutlineNode *> &garbage = Garbage();
  while (!garbage.empty()) {
    TOutlineNode *node = garbage.back();
    garbage.pop_back();
    TOutlineNode::DetachChildren(*node, garbage);
    delete node;
  }
}

}  // namespace

void TOutlineNode::DetachChildren(TOutlineNode &node, std::vector<TOutlineNode *> &into) {
  for (TOutlineNode *child : node.FChildren)
    child->FParent = nullptr;
  into.insert(into.end(), node.FChildren.begin(), node.FChildren.end());
  node.FChildren.clear();
}

void FreeNodesLater(TOutlineNode *detached) {
  if (!detached)
    return;
  static const bool registered = [] {
    qAddPostRoutine(FreeAllNodes);
    return true;
  }();
  Q_UNUSED(registered);
  // The pile owns the branch from here on. Unless a slice is due, freeing starts inside this call,
  // so the caller must not touch the node afterwards.
  Garbage().push_back(detached);
  // While a slice is due, the branch waits for it: a tree emptied twice in one step frees only one slice.
  if (!FreeingScheduled)
    FreeSlice();
}

TOutlineNode *NextNode(const TOutlineNode *node) {
  if (!node->FChildren.empty())
    return node->FChildren.front();
  // Climbs until a later sibling turns up. With A holding B (child C) and D, the step from C finds
  // none beside it, climbs to B and returns D.
  for (; node->FParent; node = node->FParent)
    if (TOutlineNode *next = node->FParent->child(node->FIndex + 1))
      return next;
  return nullptr;
}

int TreeLevel(const TOutlineNode *node) {
  int level = 0;
  for (const TOutlineNode *parent = node->parent(); parent; parent = parent->parent())
    ++level;
  return level;
}

TOutlineView::TOutlineView(QWidget *parent)
    : QListView(parent), FRoot(new TOutlineNode), FRows(new TOutlineRows(this)) {
  FRoot->FView = this;
  FRoot->FExpanded = true;
  setModel(FRows);
  setUniformItemSizes(true);
  // The rows are laid out from the event loop in batches, so that a long tree never holds up the window.
  setLayoutMode(QListView::Batched);
  setBatchSize(8192);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
}

TOutlineView::~TOutlineView() {
  FRows->Reset({});
  FRoot->FView = nullptr;
  delete FRoot;
}

void TOutlineView::clear() {
  // The rows and the root's list are emptied before a node is freed, since FreeNodesLater may free
  // a branch right away.
  FRows->Reset({});
  std::vector<TOutlineNode *> nodes = std::move(FRoot->FChildren);
  FRoot->FChildren.clear();
  for (TOutlineNode *node : nodes) {
    node->FParent = nullptr;
    FreeNodesLater(node);
  }
}

void TOutlineView::NodesChanged() {
  // Read before the reset, which drops the current index. Setting it again also unfolds the folded
  // ancestors of that node.
  TOutlineNode *current = currentItem();
  std::vector<TOutlineNode *> rows;
  AppendShownBelow(FRoot, rows);
  FRows->Reset(std::move(rows));
  if (current)
    setCurrentItem(current);
}

void TOutlineView::ShowAddedBelow(TOutlineNode *parent, const std::vector<TOutlineNode *> &nodes) {
  // The node filled last is often the last row.
  const int row = RowCount() > 0 && RowNode(RowCount() - 1) == parent ? RowCount() - 1 : RowOf(parent);
  // A parent that is folded or is not a row shows nothing. That holds for the invisible root as
  // well, so new top-level nodes need NodesChanged.
  if (row >= 0 && parent->isExpanded())
    FRows->Insert(row + 1, nodes);
}

void TOutlineView::SetExpanded(TOutlineNode *node, bool expanded) {
  if (!node || node == FRoot || node->FExpanded == expanded)
    return;
  const int row = RowOf(node);
  if (row >= 0 && !expanded) {
    // Collected while the node still counts as unfolded, to learn how many rows to take away: a
    // node at row 4 with three rows below it loses rows 5 to 7. The nodes below keep their own
    // state, so unfolding brings the same rows back.
    std::vector<TOutlineNode *> below;
    AppendShownBelow(node, below);
    node->FExpanded = false;
    FRows->Remove(row + 1, int(below.size()));
  } else {
    // Marked first, so that the walk below finds an unfolded node. A node that is no row changes
    // its flag and is reported all the same.
    node->FExpanded = expanded;
    if (row >= 0) {
      std::vector<TOutlineNode *> below;
      AppendShownBelow(node, below);
      FRows->Insert(row + 1, below);
    }
  }
  viewport()->update();
  if (expanded)
    Q_EMIT itemExpanded(node);
  else
    Q_EMIT itemCollapsed(node);
}

void TOutlineView::SetExpandedAll(TOutlineNode *node, bool expanded) {
  if (!node)
    return;
  std::vector<TOutlineNode *> stack{node};
  while (!stack.empty()) {
    TOutlineNode *next = stack.back();
    stack.pop_back();
    next->FExpanded = expanded;
    stack.insert(stack.end(), next->FChildren.begin(), next->FChildren.end());
  }
  FRoot->FExpanded = true;
  NodesChanged();
}

void TOutlineView::expandAll() { SetExpandedAll(FRoot, true); }

void TOutlineView::collapseAll() { SetExpandedAll(FRoot, false); }

TOutlineNode *TOutlineView::currentItem() const { return NodeOf(currentIndex()); }

void TOutlineView::ShowNode(TOutlineNode *node) {
  std::vector<TOutlineNode *> ancestors;
  for (TOutlineNode *parent = node ? node->parent() : nullptr; parent; parent = parent->parent())
    ancestors.push_back(parent);
  for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it)
    SetExpanded(*it, true);
}

void TOutlineView::setCurrentItem(TOutlineNode *node) {
  ShowNode(node);
  const int row = RowOf(node);
  if (row >= 0)
    setCurrentIndex(FRows->index(row));
}

void TOutlineView::scrollToItem(TOutlineNode *node) {
  ShowNode(node);
  const int row = RowOf(node);
  if (row >= 0)
    scrollTo(FRows->index(row));
}

TOutlineNode *TOutlineView::itemAt(const QPoint &point) const { return NodeOf(indexAt(point)); }

TOutlineNode *TOutlineView::NodeOf(const QModelIndex &index) const {
  return index.isValid() && index.model() == FRows ? RowNode(index.row()) : nullptr;
}

int TOutlineView::RowCount() const { return int(FRows->Rows.size()); }

TOutlineNode *TOutlineView::RowNode(int row) const {
  return row >= 0 && row < RowCount() ? FRows->Rows[size_t(row)] : nullptr;
}

int TOutlineView::RowOf(const TOutlineNode *node) const {
  if (!node)
    return -1;
  const auto at = std::find(FRows->Rows.begin(), FRows->Rows.end(), node);
  return at == FRows->Rows.end() ? -1 : int(at - FRows->Rows.begin());
}

int TOutlineView::Indentation() const { return style()->pixelMetric(QStyle::PM_TreeViewIndentation, nullptr, this); }

QRect TOutlineView::visualRect(const QModelIndex &index) const {
  QRect rect = QListView::visualRect(index);
  const TOutlineNode *node = NodeOf(index);
  // Moves only the left edge: at level 2 with an indentation of 20 it shifts by 40. BranchRowAt
  // and paintEvent place the marks by this edge.
  if (rect.isValid() && node)
    rect.setLeft(rect.left() + TreeLevel(node) * Indentation());
  return rect;
}

// Rows span the viewport's width, so the row at a height is found at the right edge.
int TOutlineView::BranchRowAt(const QPoint &point) const {
  const QModelIndex index = indexAt(QPoint(viewport()->width() - 1, point.y()));
  const TOutlineNode *node = NodeOf(index);
  if (!node || node->childCount() == 0 || TreeLevel(node) == 0)
    return -1;
  const QRect rect = visualRect(index);
  // The mark is the strip one indentation wide before the row: with a left edge of 40 and an
  // indentation of 20 it covers x from 20 to 39.
  return point.x() >= rect.left() - Indentation() && point.x() < rect.left() ? index.row() : -1;
}

void TOutlineView::paintEvent(QPaintEvent *event) {
  QListView::paintEvent(event);
  if (FRows->Rows.empty())
    return;
  QPainter painter(viewport());
  const int indentation = Indentation();
  const int top = indexAt(QPoint(viewport()->width() - 1, 0)).row();
  for (int row = std::max(top, 0); row < RowCount(); ++row) {
    const QRect rect = visualRect(FRows->index(row));
    // Ends at the first row below the viewport or at one not laid out yet, so painting costs the
    // visible rows and not the whole list.
    if (!rect.isValid() || rect.top() > viewport()->height())
      break;
    const TOutlineNode *node = FRows->Rows[size_t(row)];
    if (node->childCount() == 0 || TreeLevel(node) == 0)
      continue;
    QStyleOption option;
    option.initFrom(this);
    option.rect = QRect(rect.left() - indentation, rect.top(), indentation, rect.height());
    option.state = QStyle::State_Item | QStyle::State_Children;
    if (node->isExpanded())
      option.state |= QStyle::State_Open;
    style()->drawPrimitive(QStyle::PE_IndicatorBranch, &option, &painter, this);
  }
}

void TOutlineView::mousePressEvent(QMouseEvent *event) {
  if (event->button() == Qt::LeftButton) {
    // A press beside the marks gives row -1, for which RowNode returns nullptr. A press on a mark
    // ends here and does not select the row.
    if (TOutlineNode *node = RowNode(BranchRowAt(event->position().toPoint()))) {
      SetExpanded(node, !node->isExpanded());
      event->accept();
      return;
    }
  }
  QListView::mousePressEvent(event);
}

void TOutlineView::mouseDoubleClickEvent(QMouseEvent *event) {
  const QPoint point = event->position().toPoint();
  // The second of two quick clicks arrives as a double-click; passed on as a press, it toggles the
  // mark again.
  if (BranchRowAt(point) >= 0) {
    mousePressEvent(event);
    return;
  }
  TOutlineNode *node = itemAt(point);
  if (!node || event->button() != Qt::LeftButton)
    return;
  // As in a tree: the double-click is reported, then the node folds or unfolds.
  Q_EMIT doubleClicked(indexAt(point));
  Q_EMIT itemDoubleClicked(node, 0);
  // A slot may have emptied the tree. RowOf compares the address without reading the node, so it
  // comes first in the condition.
  if (RowOf(node) >= 0 && node->childCount() > 0)
    SetExpanded(node, !node->isExpanded());
}

void TOutlineView::keyPressEvent(QKeyEvent *event) {
  TOutlineNode *node = currentItem();
  if (node && event->modifiers() == Qt::NoModifier) {
    switch (event->key()) {
    case Qt::Key_Left:
      // Left folds first and goes to the parent on the next press; a folded top-level node stays
      // put.
      if (node->isExpanded() && node->childCount() > 0)
        SetExpanded(node, false);
      else if (node->parent())
        setCurrentItem(node->parent());
      return;
    case Qt::Key_Right:
      if (!node->isExpanded() && node->childCount() > 0)
        SetExpanded(node, true);
      else if (node->isExpanded() && node->childCount() > 0)
        setCurrentItem(node->child(0));
      return;
    case Qt::Key_Plus:
      SetExpanded(node, true);
      return;
    case Qt::Key_Minus:
      SetExpanded(node, false);
      return;
    default:
      break;
    }
  }
  QListView::keyPressEvent(event);
}
