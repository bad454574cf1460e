// A read-only tree shown as the list of its unfolded rows: a tree of hundreds of thousands of nodes is
// shown, unfolded and emptied in steps that never hold up the window.
#pragma once

#include <QIcon>
#include <QListView>
#include <QString>

#include <vector>

class TOutlineRows;
class TOutlineView;

// A node: caption, number and icon, its children and whether it is unfolded. A node is owned by its
// parent; the top-level nodes belong to the view's invisible root. Nodes are added under a parent
// and removed with the whole tree (TOutlineView::clear) or with a parent that is not in a view.
class TOutlineNode {
public:
  // Appended as the last child of `parent` (none: a detached node that owns its own branch).
  explicit TOutlineNode(TOutlineNode *parent = nullptr, const QString &text = QString(), int data = 0);
  ~TOutlineNode();
  TOutlineNode(const TOutlineNode &) = delete;
  TOutlineNode &operator=(const TOutlineNode &) = delete;

  const QString &text(int column = 0) const;
  int Data() const { return FData; }
  const QIcon &icon() const { return FIcon; }
  void setIcon(const QIcon &icon) { FIcon = icon; }

  TOutlineNode *parent() const;
  int childCount() const { return int(FChildren.size()); }
  TOutlineNode *child(int index) const;
  int indexOfChild(const TOutlineNode *node) const;

  bool isExpanded() const { return FExpanded; }
  // Unfolds or folds the node as the user does (the view shows it and reports the change).
  void setExpanded(bool expanded);

  // Marks the node unfolded or folded without showing it: for nodes not yet shown, or before NodesChanged.
  void SetUnfolded(bool expanded) { FExpanded = expanded; }

  // Moves the children of `from` behind this node's own; returns how many moved.
  int TakeChildrenFrom(TOutlineNode &from);
  // Moves the children of `from` from index `first` on behind this node's own.
  void TakeChildrenFrom(TOutlineNode &from, int first);

  // Hands the children of `node` to `into`, detached from it.
  static void DetachChildren(TOutlineNode &node, std::vector<TOutlineNode *> &into);

private:
  friend class TOutlineView;
  friend TOutlineNode *NextNode(const TOutlineNode *node);
  QString FText;
  QIcon FIcon;
  int FData = 0;
  bool FExpanded = false;
  TOutlineNode *FParent = nullptr;
  int FIndex = 0;  // among the parent's children
  std::vector<TOutlineNode *> FChildren;
  TOutlineView *FView = nullptr;  // set on the view's invisible root only
};

// Frees a detached node (one without a parent) with its branch from the event loop, a slice at a time.
void FreeNodesLater(TOutlineNode *detached);

// The next node in tree order (a node before its children), nullptr after the last.
TOutlineNode *NextNode(const TOutlineNode *node);
// The level of a node: 0 for a top-level node of a view or the top of a detached branch.
int TreeLevel(const TOutlineNode *node);

// Shows the nodes of a tree as rows, each indented by its level, with a branch mark that folds and
// unfolds it; double-click folds or unfolds and reports the node, Left and Right fold and unfold.
class TOutlineView : public QListView {
  Q_OBJECT
public:
  explicit TOutlineView(QWidget *parent = nullptr);
  ~TOutlineView() override;

  TOutlineNode *invisibleRootItem() const { return FRoot; }
  int topLevelItemCount() const { return FRoot->childCount(); }
  TOutlineNode *topLevelItem(int index) const { return FRoot->child(index); }
  // Empties the tree; a large tree is freed from the event loop, a slice at a time.
  void clear();
  // Shows the rows anew after nodes were added below unfolded nodes; keeps the current node.
  void NodesChanged();
  // Shows `nodes`, just added below `parent`, which had no children before: they are its descendants in
  // tree order, all unfolded. Costs what the new rows cost, not what the tree holds.
  void ShowAddedBelow(TOutlineNode *parent, const std::vector<TOutlineNode *> &nodes);

  void SetExpanded(TOutlineNode *node, bool expanded);
  // The node and all below it, without reports; the rows are shown anew once.
  void SetExpandedAll(TOutlineNode *node, bool expanded);
  void expandAll();
  void collapseAll();

  TOutlineNode *currentItem() const;
  // Both unfold the node's folded ancestors first, so that it is a row.
  void setCurrentItem(TOutlineNode *node);
  void scrollToItem(TOutlineNode *node);
  TOutlineNode *itemAt(const QPoint &point) const;
  TOutlineNode *NodeOf(const QModelIndex &index) const;

  // The rows shown, in order (the unfolded part of the tree).
  int RowCount() const;
  TOutlineNode *RowNode(int row) const;
  int RowOf(const TOutlineNode *node) const;

  QRect visualRect(const QModelIndex &index) const override;

Q_SIGNALS:
  void itemExpanded(TOutlineNode *node);
  void itemCollapsed(TOutlineNode *node);
  void itemDoubleClicked(TOutlineNode *node, int column);

protected:
  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;

private:
  int Indentation() const;
  void ShowNode(TOutlineNode *node);
  // The row whose branch mark lies under `point`, -1 for none.
  int BranchRowAt(const QPoint &point) const;

  TOutlineNode *FRoot;
  TOutlineRows *FRows;
};
