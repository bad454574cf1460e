// Tests of the outline view: the rows it shows while nodes fold and unfold, the user's folding by mouse and
// keys, and a long outline filled and shown without one long stop of the event loop.
#include "codeassist/uCodeItem.h"
#include "codeassist/uOutlineView.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

// The rows the view shows, each as its caption.
QStringList Rows(const TOutlineView &view) {
  // Only rows on show are read, so a node below a folded ancestor is missing here although it is
  // still in the tree.
  QStringList rows;
  for (int row = 0; row < view.RowCount(); ++row)
    rows << view.RowNode(row)->text();
  return rows;
}

// Walks the tree instead of the rows, so it also finds a node that is folded away. The first match
// in tree order wins, and a caption that no node has gives nullptr.
TOutlineNode *Find(const TOutlineView &view, const QString &caption) {
  for (TOutlineNode *node = view.topLevelItem(0); node; node = NextNode(node))
    if (node->text() == caption)
      return node;
  return nullptr;
}

// a.html with a (b (c), d) and e below it; everything unfolded.
void MakeTree(TOutlineView &view) {
  // The constructor hangs a node below the parent it is given, so the order of these lines is the
  // order of the siblings: a before e, b before d.
  auto *root = new TOutlineNode(view.invisibleRootItem(), QStringLiteral("a.html"));
  auto *a = new TOutlineNode(root, QStringLiteral("a"));
  new TOutlineNode(new TOutlineNode(a, QStringLiteral("b")), QStringLiteral("c"));
  new TOutlineNode(a, QStringLiteral("d"));
  new TOutlineNode(root, QStringLiteral("e"));
  // Comes last because it has to reach the nodes made above.
  view.expandAll();
}

}  // namespace

class OutlineViewTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void rowsFollowTheFolding_data();
  void rowsFollowTheFolding();
  void addedNodesShowAsAFullRefreshShowsThem_data();
  void addedNodesShowAsAFullRefreshShowsThem();
  void treeOrderAfterMovesAndRemovals();
  void mouseAndKeysFold();
  void selectingAFoldedNodeUnfoldsItsAncestors();
  void longOutlineFillsInShortSteps();
};

void OutlineViewTest::rowsFollowTheFolding_data() {
  QTest::addColumn<QStringList>("steps");  // "+x" unfolds x, "-x" folds it
  QTest::addColumn<QStringList>("rows");
  QTest::newRow("all unfolded") << QStringList{} << QStringList{"a.html", "a", "b", "c", "d", "e"};
  QTest::newRow("fold a middle node") << QStringList{"-b"} << QStringList{"a.html", "a", "b", "d", "e"};
  QTest::newRow("fold a branch") << QStringList{"-a"} << QStringList{"a.html", "a", "e"};
  // A node unfolds with the folding its descendants had.
  QTest::newRow("inner folding kept")
      << QStringList{"-b", "-a", "+a"} << QStringList{"a.html", "a", "b", "d", "e"};
  QTest::newRow("inner unfolding kept")
      << QStringList{"-a", "+a"} << QStringList{"a.html", "a", "b", "c", "d", "e"};
  // While a is folded, b has no row, so "-b" changes only the state b keeps. "+a" then brings b
  // back without c.
  QTest::newRow("folded below a folded node")
      << QStringList{"-a", "-b", "+a"} << QStringList{"a.html", "a", "b", "d", "e"};
  QTest::newRow("fold the top") << QStringList{"-a.html"} << QStringList{"a.html"};
  QTest::newRow("a leaf changes nothing") << QStringList{"-c", "+e"} << QStringList{"a.html", "a", "b", "c", "d", "e"};
}

void OutlineViewTest::rowsFollowTheFolding() {
  QFETCH(QStringList, steps);
  TOutlineView view;
  MakeTree(view);
  QSignalSpy expanded(&view, &TOutlineView::itemExpanded);
  QSignalSpy collapsed(&view, &TOutlineView::itemCollapsed);
  // Counts the steps that really change a node. For "-a", "-b", "+a" that is 3: two collapsed
  // signals and one expanded signal. A step asking for the state a node already has must emit
  // nothing.
  int changes = 0;
  for (const QString &step : std::as_const(steps)) {
    TOutlineNode *node = Find(view, step.mid(1));
    QVERIFY(node);
    const bool unfold = step.startsWith(u'+');
    // The old state has to be read before setExpanded overwrites it.
    changes += node->isExpanded() != unfold ? 1 : 0;
    node->setExpanded(unfold);
    QCOMPARE(node->isExpanded(), unfold);
  }
  QTEST(Rows(view), "rows");
  QCOMPARE(int(expanded.size() + collapsed.size()), changes);
  // Shown anew from the tree, the rows are the same.
  const QStringList rows = Rows(view);
  view.NodesChanged();
  QCOMPARE(Rows(view), rows);
}

void OutlineViewTest::addedNodesShowAsAFullRefreshShowsThem_data() {
  QTest::addColumn<QString>("parent");
  QTest::addColumn<bool>("unfolded");
  // The three rows put new nodes at the end of the list, between c and d, and below a node whose
  // children have no rows.
  QTest::newRow("below the last row") << "e" << true;
  QTest::newRow("below a middle row") << "c" << true;
  QTest::newRow("below a folded node") << "d" << false;
}

void OutlineViewTest::addedNodesShowAsAFullRefreshShowsThem() {
  QFETCH(QString, parent);
  QFETCH(bool, unfolded);
  TOutlineView view;
  MakeTree(view);
  TOutlineNode *node = Find(view, parent);
  // Set before the children exist, so ShowAddedBelow alone has to decide from this state whether
  // the new nodes get rows.
  node->SetUnfolded(unfolded);
  auto *x = new TOutlineNode(node, QStringLiteral("x"));
  x->SetUnfolded(true);
  auto *y = new TOutlineNode(x, QStringLiteral("y"));
  auto *z = new TOutlineNode(node, QStringLiteral("z"));
  // The nodes are passed in tree order, y right after its parent x. Below c the rows become
  // a.html, a, b, c, x, y, z, d, e; below the folded d they stay as they were.
  view.ShowAddedBelow(node, {x, y, z});
  const QStringList shown = Rows(view);
  // x is unfolded in each case, so y shows exactly when the node above x is unfolded.
  QCOMPARE(shown.contains(QStringLiteral("y")), unfolded);
  view.NodesChanged();
  QCOMPARE(shown, Rows(view));
}

// Nodes moved between parents or freed leave the tree order and the child indexes right.
void OutlineViewTest::treeOrderAfterMovesAndRemovals() {
  TOutlineNode top(nullptr, QStringLiteral("top"));
  TOutlineNode other(nullptr, QStringLiteral("other"));
  for (const char *caption : {"a", "b", "c"})
    new TOutlineNode(&top, QLatin1String(caption));
  new TOutlineNode(new TOutlineNode(&other, QStringLiteral("d")), QStringLiteral("e"));
  new TOutlineNode(&other, QStringLiteral("f"));
  // Counts only the direct children d and f; e moves along below d.
  QCOMPARE(top.TakeChildrenFrom(other), 2);
  QCOMPARE(other.childCount(), 0);
  // Deleting a child must also take it out of its parent's list. The indexes then close up: a 0, c
  // 1, d 2, f 3.
  delete top.child(1);
  QStringList order;
  for (const TOutlineNode *node = &top; node; node = NextNode(node))
    order << node->text();
  QCOMPARE(order, (QStringList{"top", "a", "c", "d", "e", "f"}));
  for (int i = 0; i < top.childCount(); ++i) {
    QCOMPARE(top.indexOfChild(top.child(i)), i);
    QCOMPARE(top.child(i)->parent(), &top);
  }
  // A node that now belongs to another parent must not be found through its former one.
  QCOMPARE(other.indexOfChild(top.child(0)), -1);
}

// The branch mark and a double-click fold and unfold; a double-click is reported first. Left and Right fold,
// unfold and step to the parent and the first child.
void OutlineViewTest::mouseAndKeysFold() {
  TOutlineView view;
  view.resize(300, 300);
  MakeTree(view);
  view.show();
  // The row rectangles and the clicks below need a window that is really on screen.
  QVERIFY(QTest::qWaitForWindowExposed(&view));
  TOutlineNode *a = Find(view, QStringLiteral("a"));
  const QRect rect = view.visualRect(view.model()->index(view.RowOf(a), 0));
  // The branch mark is drawn left of the row's rectangle, so there must be indentation to click
  // into.
  QVERIFY(rect.left() > 0);

  TOutlineNode *current = view.currentItem();
  // Makes the later comparison meaningful: a click on the mark of a must not make a the current
  // node.
  QVERIFY(current != a);
  // Four pixels left of the rectangle lies on the branch mark and not on the caption.
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(rect.left() - 4, rect.center().y()));
  QVERIFY(!a->isExpanded());
  QCOMPARE(Rows(view), (QStringList{"a.html", "a", "e"}));
  QCOMPARE(view.currentItem(), current);
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(rect.left() - 4, rect.center().y()));
  QVERIFY(a->isExpanded());

  QList<TOutlineNode *> reported;
  QList<bool> expandedWhenReported;
  // The state is noted inside the signal. It is still true there, which shows that the report
  // comes before the fold.
  connect(&view, &TOutlineView::itemDoubleClicked, this, [&](TOutlineNode *node) {
    reported << node;
    expandedWhenReported << node->isExpanded();
  });
  QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, rect.center());
  QCOMPARE(reported, QList<TOutlineNode *>{a});
  QCOMPARE(expandedWhenReported, QList<bool>{true});
  QVERIFY(!a->isExpanded());

  view.setFocus();
  view.setCurrentItem(a);
  // The double-click left a folded, so the first Right unfolds it and the second steps to b. The
  // first Left folds b, since b has the child c, and the second goes up to a. Down reaches b again
  // because a is still unfolded.
  QTest::keyClick(&view, Qt::Key_Right);
  QVERIFY(a->isExpanded());
  QTest::keyClick(&view, Qt::Key_Right);
  QCOMPARE(view.currentItem()->text(), QStringLiteral("b"));
  QTest::keyClick(&view, Qt::Key_Left);
  QVERIFY(!view.currentItem()->isExpanded());
  QTest::keyClick(&view, Qt::Key_Left);
  QCOMPARE(view.currentItem(), a);
  QTest::keyClick(&view, Qt::Key_Down);
  QCOMPARE(view.currentItem()->text(), QStringLiteral("b"));
}

void OutlineViewTest::selectingAFoldedNodeUnfoldsItsAncestors() {
  TOutlineView view;
  MakeTree(view);
  view.collapseAll();
  QCOMPARE(Rows(view), QStringList{"a.html"});
  // c has no row at this point; Find gets it from the tree.
  TOutlineNode *c = Find(view, QStringLiteral("c"));
  view.setCurrentItem(c);
  QCOMPARE(view.currentItem(), c);
  // Unfolding a.html, a and b for the sake of c brings back d and e too, as their parents are
  // among these.
  QCOMPARE(Rows(view), (QStringList{"a.html", "a", "b", "c", "d", "e"}));
}

// A long outline is placed, moved in, unfolded and laid out in many turns of the event loop, none of
// which takes a large part of the whole fill, and emptying the tree again is as short.
void OutlineViewTest::longOutlineFillsInShortSteps() {
  TCodeItems lines;
  // Each pass adds 11 lines and the size is tested only between passes, so the loop ends after
  // 36364 passes with 400004 lines.
  for (int i = 0; lines.size() < 400000; ++i) {
    lines.append({QStringLiteral("\t\tdiv"), ciElement});
    lines.append({QStringLiteral("\t\t\tclass=block"), ciAttribute});
    lines.append({QStringLiteral("\t\t\th2"), ciElement});
    lines.append({QStringLiteral("\t\t\t\tBlock %1").arg(i), ciText});
    lines.append({QStringLiteral("\t\t\tul"), ciElement});
    for (int j = 0; j < 3; ++j) {
      lines.append({QStringLiteral("\t\t\t\tli"), ciElement});
      lines.append({QStringLiteral("\t\t\t\t\titem"), ciText});
    }
  }
  // Preemption on a busy machine can stretch one step; the best of three runs counts.
  double bestShare = 1;
  int turnsOfBest = 0;
  // Further runs happen only while no run has come below the limit.
  for (int run = 0; run < 3 && bestShare >= 0.25; ++run) {
    TOutlineView view;
    view.resize(300, 400);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    auto *root = new TOutlineNode(view.invisibleRootItem(), QStringLiteral("a.html"));
    auto *category = new TOutlineNode(root, QStringLiteral("HTML"));
    // The category must be unfolded before the fill, or the new lines would get no rows and the
    // row count below would fail.
    view.expandAll();
    QCoreApplication::processEvents();

    QElapsedTimer gap, total;
    qint64 longest = 0;
    int turns = 0;
    QTimer ticks;
    // A timer of zero fires once per turn of the event loop, so the time between two ticks is how
    // long one step held the loop.
    connect(&ticks, &QTimer::timeout, this, [&] {
      longest = std::max(longest, gap.restart());
      ++turns;
    });
    bool done = false;
    gap.start();
    total.start();
    ticks.start(0);
    // The fill works from the event loop and reports through the second lambda, so the test has to
    // wait for the flag set there.
    new TOutlineFill(1, lines, [category] { return category; },
                     [&](TOutlineNode *filled, const std::vector<TOutlineNode *> *placed) {
                       QVERIFY(filled && placed);
                       view.ShowAddedBelow(filled, *placed);
                       done = true;
                     },
                     15, &view);
    QTRY_VERIFY_WITH_TIMEOUT(done, 60000);
    // The 2 are the rows of a.html and HTML, which makes 400006 rows.
    QCOMPARE(view.RowCount(), int(lines.size()) + 2);
    const QModelIndex last = view.model()->index(view.RowCount() - 1, 0);
    // Layout goes on after the fill has reported. The last row gets a valid rectangle only when
    // layout has reached it.
    QTRY_VERIFY_WITH_TIMEOUT(view.visualRect(last).isValid(), 60000);
    view.scrollTo(last);
    QCoreApplication::processEvents();
    view.clear();
    QCOMPARE(view.RowCount(), 0);
    // Gives work that clear leaves for later turns the time to run while the ticks still measure
    // it.
    QTest::qWait(50);
    ticks.stop();
    // The stretch since the last tick would otherwise go uncounted.
    longest = std::max(longest, gap.elapsed());
    // The wait above keeps the total at 50 ms or more, so the division is sound. A longest step of
    // 30 ms in 600 ms gives 0.05.
    const double share = double(longest) / double(total.elapsed());
    qInfo("run %d: longest step %lld ms of %lld ms, %d turns", run, longest, total.elapsed(), turns);
    if (share < bestShare) {
      bestShare = share;
      turnsOfBest = turns;
    }
  }
  QVERIFY2(bestShare < 0.25, qPrintable(QString::number(bestShare)));
  QVERIFY(turnsOfBest >= 10);
}

QTEST_MAIN(OutlineViewTest)
#include "uOutlineView_test.moc"
