// Tests of the code browser's result lines: selector candidates, their selection, outline placement, include names.
#include "codeassist/uCodeItem.h"

#include <QTest>
#include <QTreeWidget>

namespace {

// The subtree under `node` as "level:caption:data" in tree order.
void Flatten(const QTreeWidgetItem *node, QStringList &out) {
  for (int i = 0; i < node->childCount(); ++i) {
    const QTreeWidgetItem *child = node->child(i);
    out << QStringLiteral("%1:%2:%3").arg(TreeLevel(child)).arg(child->text(0)).arg(child->data(0, Qt::UserRole).toInt());
    Flatten(child, out);
  }
}

}  // namespace

class CodeItemTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void placeOutlineLines_data();
  void placeOutlineLines();
  void cssCandidatesProbeTheMarkedCharacter();
  void selectorsOnceEachSortedIgnoringCase();
  void stoppedSearchGivesNothing();
  void includeFileName_data();
  void includeFileName();
  void nodeMarked_data();
  void nodeMarked();
};

void CodeItemTest::placeOutlineLines_data() {
  QTest::addColumn<QStringList>("lines");
  QTest::addColumn<QStringList>("expected");
  QTest::newRow("child, grandchild, back up")
      << QStringList{"\t\tul", "\t\t\tli", "\t\t\t\ta", "\t\tp"}
      << QStringList{"2:ul:1", "3:li:1", "4:a:1", "2:p:1"};
  QTest::newRow("line two levels deeper is skipped")
      << QStringList{"\t\tul", "\t\t\t\tx", "\t\t\tli"} << QStringList{"2:ul:1", "3:li:1"};
  QTest::newRow("blanks count like tabs") << QStringList{"\t\ta", "   b"} << QStringList{"2:a:1", "3:b:1"};
  QTest::newRow("up several levels")
      << QStringList{"\t\ta", "\t\t\tb", "\t\t\t\tc", "\t\t\t\t\td", "\t\t\te"}
      << QStringList{"2:a:1", "3:b:1", "4:c:1", "5:d:1", "3:e:1"};
}

void CodeItemTest::placeOutlineLines() {
  QFETCH(QStringList, lines);
  QTreeWidget tree;
  auto *root = new QTreeWidgetItem(&tree, {QStringLiteral("a.html")});
  auto *category = new QTreeWidgetItem(root, {QStringLiteral("HTML")});
  TCodeItems items;
  for (const QString &line : lines)
    items.append({line, 1});
  PlaceOutlineLines(category, items);
  QStringList placed;
  Flatten(category, placed);
  QTEST(placed, "expected");
}

void CodeItemTest::cssCandidatesProbeTheMarkedCharacter() {
  const QList<TCssCandidate> found = FindCssCandidates(QStringLiteral("p {}\r\n#main {}"));
  QCOMPARE(found.size(), 2);
  QCOMPARE(found[0].Text, QStringLiteral("p"));
  QCOMPARE(found[0].Position, 1);
  QCOMPARE(found[0].Probe, 0);
  QCOMPARE(found[1].Text, QStringLiteral("#main"));
  QCOMPARE(found[1].Position, 7);
  QCOMPARE(found[1].Probe, 7);  // the character after "#"
}

void CodeItemTest::selectorsOnceEachSortedIgnoringCase() {
  const QList<TCssCandidate> candidates = {{".box", 1, 1}, {"#main", 10, 10}, {".BOX", 20, 20},
                                           {"color", 30, 29}, {"a", 40, 39}};
  const TCodeItems selected = SelectCssSelectors(candidates, [](int probe) { return probe != 29; });
  QCOMPARE(selected, (TCodeItems{{"#main", 10}, {".box", 1}, {"a", 40}}));
}

void CodeItemTest::stoppedSearchGivesNothing() {
  std::atomic_bool stop{true};
  QVERIFY(FindCssCandidates(QStringLiteral("a {} b {}"), &stop).isEmpty());
}

void CodeItemTest::includeFileName_data() {
  QTest::addColumn<QString>("expression");
  QTest::addColumn<QString>("expected");
  QTest::newRow("single quotes") << "'lib/a.php'" << "/site/lib/a.php";
  QTest::newRow("double quotes, blanks trimmed") << "\" b.php \"" << "/site/b.php";
  QTest::newRow("single before double") << "\"x\" . 'c.php'" << "/site/c.php";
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
  QTest::newRow("empty search marks nothing") << "body" << "" << false;
}

void CodeItemTest::nodeMarked() {
  QFETCH(QString, caption);
  QFETCH(QString, search);
  QTEST(CodeBrowserNodeMarked(caption, search), "marked");
}

QTEST_MAIN(CodeItemTest)
#include "uCodeItem_test.moc"
