// Tests of the code browser's result lines: selector candidates, their selection, outline placement, include names.
#include "codeassist/uCodeItem.h"
#include "codeassist/uOutlineView.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <optional>
#include <QTest>

namespace {

// The subtree under `node` as "level:caption:data" in tree order.
void Flatten(const TOutlineNode *node, QStringList &out) {
  // Walks depth first, writing each child before its own subtree, so two trees compare equal only
  // if captions, data, levels and sibling order agree. The starting node itself is left out.
  for (int i = 0; i < node->childCount(); ++i) {
    const TOutlineNode *child = node->child(i);
    out << QStringLiteral("%1:%2:%3").arg(TreeLevel(child)).arg(child->text(0)).arg(child->Data());
    Flatten(child, out);
  }
}

}  // namespace

class CodeItemTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void placeOutlineLines_data();
  void placeOutlineLines();
  void slicedFillEndsWithTheSameTree_data();
  void slicedFillEndsWithTheSameTree();
  void droppedFillLeavesTheTree();
  void cssCandidatesProbeTheMarkedCharacter();
  void selectorsOnceEachSortedIgnoringCase();
  void selectorCheckRunsInSteps();
  void stoppedSearchGivesNothing();
  void includeFileName_data();
  void includeFileName();
  void nodeMarked_data();
  void nodeMarked();
};

void CodeItemTest::placeOutlineLines_data() {
  QTest::addColumn<QStringList>("lines");
  QTest::addColumn<QStringList>("expected");
  // The category sits at level 1, so a line with two tabs becomes its direct child at level 2.
  // After "a" at level 4, the two tabs of "p" lead back to the category, making "p" a sibling of
  // "ul".
  QTest::newRow("child, grandchild, back up")
      << QStringList{"\t\tul", "\t\t\tli", "\t\t\t\ta", "\t\tp"}
      << QStringList{"2:ul:1", "3:li:1", "4:a:1", "2:p:1"};
  // "x" asks for level 4 while the last placed node, "ul", is at level 2, so it has no parent at
  // level 3 and is dropped. "li" must still find "ul" as its parent afterwards.
  QTest::newRow("line two levels deeper is skipped")
      << QStringList{"\t\tul", "\t\t\t\tx", "\t\t\tli"} << QStringList{"2:ul:1", "3:li:1"};
  QTest::newRow("blanks count like tabs") << QStringList{"\t\ta", "   b"} << QStringList{"2:a:1", "3:b:1"};
  // "e" at level 3 has to climb from "d" at level 5 to "a" at level 2, not just one step up.
  QTest::newRow("up several levels")
      << QStringList{"\t\ta", "\t\t\tb", "\t\t\t\tc", "\t\t\t\t\td", "\t\t\te"}
      << QStringList{"2:a:1", "3:b:1", "4:c:1", "5:d:1", "3:e:1"};
}

void CodeItemTest::placeOutlineLines() {
  QFETCH(QStringList, lines);
  TOutlineView tree;
  // Parents are passed to the constructors, so the tree on the stack owns the nodes and nothing is
  // deleted by hand. The file's node is level 0 and the category level 1, which the tab counts in
  // the rows rely on.
  auto *root = new TOutlineNode(tree.invisibleRootItem(), QStringLiteral("a.html"));
  auto *category = new TOutlineNode(root, QStringLiteral("HTML"));
  TCodeItems items;
  for (const QString &line : lines)
    items.append({line, 1});
  PlaceOutlineLines(category, items);
  QStringList placed;
  Flatten(category, placed);
  QTEST(placed, "expected");
}

void CodeItemTest::slicedFillEndsWithTheSameTree_data() {
  QTest::addColumn<TCodeItems>("lines");
  QTest::addColumn<int>("minimumSlices");
  QTest::addColumn<bool>("allBelow");
  // The 300 blocks leave their "li" elements open and nest several levels, giving an outline long
  // enough to need more than one slice.
  QString page = QStringLiteral("<html><body>");
  for (int i = 0; i < 300; ++i)
    page += QStringLiteral("<div id=\"d%1\"><p>Text <b>%1</b><ul><li>x<li>y</ul></div>").arg(i);
  TCodeItems outline;
  BuildHtmlOutline(page + QStringLiteral("</body></html>"), outline);
  // The row demands at least one slice for every full 256 lines, so a fill that places a long
  // outline in one turn fails. An outline of 1800 lines, for example, would have to report 7
  // slices or more.
  QTest::newRow("outline of a page") << outline << int(outline.size() / 256) << true;
  // A line with fewer tabs than the category's level lands beside the category, under the file's node.
  QTest::newRow("line above the category")
      << TCodeItems{{"\t\ta", 1}, {"\t\t\tb", 2}, {"\tc", 3}, {"\t\td", 4}, {"\t\t\te", 5}} << 1 << false;
}

// The fill yields to the event loop between slices and ends with the tree that one placement builds; it
// names the placed nodes in tree order when all went below the category.
void CodeItemTest::slicedFillEndsWithTheSameTree() {
  QFETCH(TCodeItems, lines);
  QFETCH(int, minimumSlices);
  QFETCH(bool, allBelow);
  // Both trees start alike, with a filled sibling in front of the category, so the later
  // comparison of the whole trees also shows damage outside it. The category must stay the last
  // node, because the NextNode walk below runs on to the end of the tree.
  const auto makeTree = [](TOutlineView &tree) {
    auto *root = new TOutlineNode(tree.invisibleRootItem(), QStringLiteral("a.html"));
    new TOutlineNode(new TOutlineNode(root, QStringLiteral("Kommentare")), QStringLiteral("note"));
    return new TOutlineNode(root, QStringLiteral("HTML"));
  };
  TOutlineView placedTree, filledTree;
  PlaceOutlineLines(makeTree(placedTree), lines);
  TOutlineNode *category = makeTree(filledTree);
  TOutlineNode *finished = nullptr;
  bool done = false;
  int slices = 0;
  // Stays empty when the fill passes a null list, which is how it reports that some line landed
  // outside the category.
  std::optional<std::vector<TOutlineNode *>> placedNodes;
  // Declared before the fill is created because the finishing callback reads it through a
  // reference to ask for the slice count. As a QPointer it also turns null when the fill is
  // deleted.
  QPointer<TOutlineFill> fill;
  fill = new TOutlineFill(
      TreeLevel(category), lines, [category] { return category; },
      [&](TOutlineNode *filled, const std::vector<TOutlineNode *> *placed) {
        finished = filled;
        slices = fill->Slices();
        if (placed)
          placedNodes = *placed;
        done = true;
      },
      0);
  // Nothing may be placed from inside the constructor; the lines arrive only once the event loop
  // runs.
  QCOMPARE(category->childCount(), 0);
  QTRY_VERIFY(done);
  QVERIFY2(slices >= minimumSlices, qPrintable(QString::number(slices)));
  QCOMPARE(finished, category);
  QStringList placed, filled;
  Flatten(placedTree.invisibleRootItem(), placed);
  Flatten(filledTree.invisibleRootItem(), filled);
  QCOMPARE(filled, placed);
  QCOMPARE(placedNodes.has_value(), allBelow);
  if (placedNodes) {
    std::vector<TOutlineNode *> inTreeOrder;
    // The category is the last node under the only root, so everything NextNode gives after it was
    // placed by the fill. This holds only if no line landed beside the category, hence the check
    // on placedNodes first.
    for (TOutlineNode *node = NextNode(category); node; node = NextNode(node))
      inTreeOrder.push_back(node);
    QVERIFY(*placedNodes == inTreeOrder);
    QVERIFY(std::all_of(inTreeOrder.begin(), inTreeOrder.end(), [](const TOutlineNode *node) { return node->isExpanded(); }));
  }
  // The fill has no parent and the test never deletes it, so it has to delete itself after calling
  // back.
  QTRY_VERIFY(fill.isNull());
}

// A fill whose tree has changed (no target at the end) or that is destroyed on the way moves nothing.
void CodeItemTest::droppedFillLeavesTheTree() {
  TOutlineView tree;
  auto *category = new TOutlineNode(new TOutlineNode(tree.invisibleRootItem(), QStringLiteral("a.html")), QStringLiteral("HTML"));
  TCodeItems lines;
  // With a time limit of 0 ms, 2000 lines are meant to outlast one round of events, so the second
  // fill below is destroyed halfway.
  for (int i = 0; i < 2000; ++i)
    lines.append({QStringLiteral("\t\tp%1").arg(i), ciElement});
  bool done = false;
  // Starts as a non-null value, so the null found later must have come from the callback.
  TOutlineNode *finished = category;
  // The target function is what tells the fill where to put its nodes at the end. Null stands for
  // a category that is gone, and the callback must still run, with null, so that the caller learns
  // of it.
  new TOutlineFill(1, lines, [] { return nullptr; }, [&](TOutlineNode *filled, const std::vector<TOutlineNode *> *) {
    finished = filled;
    done = true;
  }, 0);
  QTRY_VERIFY(done);
  QCOMPARE(finished, nullptr);
  QCOMPARE(category->childCount(), 0);
  done = false;
  auto *destroyed = new TOutlineFill(1, lines, [category] { return category; }, [&](TOutlineNode *, const std::vector<TOutlineNode *> *) { done = true; }, 0);
  // One round lets the fill start working before it is deleted. The wait afterwards gives a
  // leftover timer or queued call the chance to fire, which would set done.
  QCoreApplication::processEvents();
  delete destroyed;
  QTest::qWait(20);
  QVERIFY(!done);
  QCOMPARE(category->childCount(), 0);
}

void CodeItemTest::cssCandidatesProbeTheMarkedCharacter() {
  const QList<TCssCandidate> found = FindCssCandidates(QStringLiteral("p {}\r\n#main {}\r\n#\r\n\r\n  .b {}"));
  QCOMPARE(found.size(), 4);
  QCOMPARE(found[0].Text, QStringLiteral("p"));
  // Position counts from 1 and Probe from 0, so both values name the same character here.
  QCOMPARE(found[0].Position, 1);
  QCOMPARE(found[0].Probe, 0);
  QCOMPARE(found[1].Text, QStringLiteral("#main"));
  QCOMPARE(found[1].Position, 7);
  QCOMPARE(found[1].Probe, 7);  // the character after "#"
  // Each probe's line and column, a line break counting two characters: a probe on the break after a
  // lone "#" is that line's, one past its end.
  QList<QList<int>> places;
  for (const TCssCandidate &candidate : found)
    places << QList<int>{candidate.Probe, candidate.Line, candidate.Column};
  QCOMPARE(places, (QList<QList<int>>{{0, 1, 1}, {7, 2, 2}, {17, 3, 2}, {22, 5, 2}}));
}

void CodeItemTest::selectorsOnceEachSortedIgnoringCase() {
  // ".box" and ".BOX" differ only in case, so the first spelling and its position 1 survive.
  // "color" is the candidate with probe 29, which the test function rejects. The rest sort by
  // character code: "#", ".", then letters.
  const QList<TCssCandidate> candidates = {{".box", 1, 1}, {"#main", 10, 10}, {".BOX", 20, 20},
                                           {"color", 30, 29}, {"a", 40, 39}};
  const TCodeItems selected =
      SelectCssSelectors(candidates, [](const TCssCandidate &candidate) { return candidate.Probe != 29; });
  QCOMPARE(selected, (TCodeItems{{"#main", 10}, {".box", 1}, {"a", 40}}));
}

// The style tests of a long candidate list run in steps from the event loop, which turns between them, and
// end with what the tests in one go give; a check destroyed on the way hands nothing.
void CodeItemTest::selectorCheckRunsInSteps() {
  QList<TCssCandidate> candidates;
  for (int i = 0; i < 5000; ++i)
    candidates.append({QStringLiteral("s%1").arg(i % 700), i * 4 + 1, i * 4, i + 1, 1});
  const TCssSelectorTest isSelector = [](const TCssCandidate &candidate) { return candidate.Line % 3 == 0; };
  std::optional<TCodeItems> checked;
  int turns = 0;
  // A timer of 0 ms fires once per turn of the event loop, so its count shows how often the check
  // gave control back.
  QTimer ticks;
  connect(&ticks, &QTimer::timeout, this, [&] { ++turns; });
  ticks.start(0);
  // A slice of 0 ms ends after every few candidates.
  QPointer<TCssSelectorCheck> check =
      new TCssSelectorCheck(candidates, isSelector, [&](TCodeItems selectors) { checked = std::move(selectors); }, 0);
  QVERIFY(!checked);
  QTRY_VERIFY(checked);
  QVERIFY(turns >= 10);
  QCOMPARE(*checked, SelectCssSelectors(candidates, isSelector));
  QCOMPARE(checked->size(), 700);
  QTRY_VERIFY(check.isNull());

  checked.reset();
  auto *destroyed = new TCssSelectorCheck(candidates, isSelector, [&](TCodeItems selectors) { checked = std::move(selectors); }, 0);
  QCoreApplication::processEvents();
  // Must hold before the delete: a finished check deletes itself, and deleting it again would be a
  // double delete.
  QVERIFY(!checked);
  delete destroyed;
  QTest::qWait(20);
  QVERIFY(!checked);
}

void CodeItemTest::stoppedSearchGivesNothing() {
  // The flag is set before the search begins, so even the candidates at the very start of the text
  // must not come back.
  std::atomic_bool stop{true};
  QVERIFY(FindCssCandidates(QStringLiteral("a {} b {}"), &stop).isEmpty());
}

void CodeItemTest::includeFileName_data() {
  QTest::addColumn<QString>("expression");
  QTest::addColumn<QString>("expected");
  QTest::newRow("single quotes") << "'lib/a.php'" << "/site/lib/a.php";
  QTest::newRow("double quotes, blanks trimmed") << "\" b.php \"" << "/site/b.php";
  // The single-quoted part wins although a double-quoted one stands before it.
  QTest::newRow("single before double") << "\"x\" . 'c.php'" << "/site/c.php";
  // The name is joined to the folder of "/site/index.php" and then cleaned: "/site/../d.php"
  // becomes "/d.php".
  QTest::newRow("parent folder") << "'../d.php'" << "/d.php";
  QTest::newRow("absolute") << "'/etc/e.php'" << "/etc/e.php";
  QTest::newRow("no quotes unchanged") << "$path . FILE" << "$path . FILE";
}

void CodeItemTest::includeFileName() {
  QFETCH(QString, expression);
  QTEST(IncludeFileName(expression, QStringLiteral("/site/index.php")), "expected");
}

void CodeItemTest::nodeMarked_data() {
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QString>("search");
  QTest::addColumn<bool>("marked");
  QTest::newRow("contains ignoring case") << "MyClass" << "class" << true;
  QTest::newRow("not contained") << "body" << "div" << false;
  // QString::contains is true for an empty text, so without a case of its own an empty search
  // would mark every node.
  QTest::newRow("empty search marks nothing") << "body" << "" << false;
}

void CodeItemTest::nodeMarked() {
  QFETCH(QString, caption);
  QFETCH(QString, search);
  QTEST(CodeBrowserNodeMarked(caption, search), "marked");
}

// The outline trees are widgets and need the application object this macro creates. The moc file
// is included because the class with Q_OBJECT is defined in this source file.
QTEST_MAIN(CodeItemTest)
#include "uCodeItem_test.moc"
