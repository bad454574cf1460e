// Tests of the snippet list the code options dialog edits: reading and writing code.dat, adding, deleting, dragging, auto-complete entries.
#include "codeassist/uCodeTree.h"

#include <QtTest>

namespace {

// Checks the edits made to a two-level list of categories and snippets that is stored as plain
// text lines. A test loads lines into a tree, performs one operation by node index, and compares a
// short text form of the whole tree together with the index the operation returns. That index is
// the node to select afterwards, so it has to fit the tree after the change, not before it.
// Further tests cover the separate auto-complete list, where an entry is found by its description,
// and the row arithmetic of a move.
const QString kSep = QStringLiteral("$~separator~$");

QString Snippet(const QString &description, const QString &code = QStringLiteral("x"), bool visible = true,
                int slot = -1) {
  // A stored line has four fields in this order, with visibility written as -1 or 0 and slot -1
  // meaning that none is assigned.
  return QStringList{description, code, visible ? "-1" : "0", QString::number(slot)}.join(kSep);
}

// The tree in a short form: "~A" for a category, the description for a snippet.
QString Shape(const TCodeTree &tree) {
  QStringList parts;
  for (int i = 0; i < tree.Count(); ++i)
    parts << (tree.IsCategory(i) ? "~" : "") + tree.Node(i).Text;
  return parts.join(' ');
}

// The operations below count on these indexes: ~A 0, a1 1, a2 2, ~B 3, b1 4, ~C 5.
TCodeTree Sample() {
  TCodeTree tree;
  tree.Load({"~A", Snippet("a1"), Snippet("a2"), "~B", Snippet("b1"), "~C"});
  return tree;
}

}  // namespace

class CodeTreeTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void readsFieldsAndWritesThemBack() {
    // In the file a line break inside the code is the word $line_break$, in the tree it is a real
    // CR LF. Lines must turn it back for the round trip to match.
    const QStringList lines{"~HTML", Snippet("Link", "<a>$line_break$</a>", false, 7), Snippet("Bild", "<img>", true, -1)};
    TCodeTree tree;
    tree.Load(lines);
    QCOMPARE(tree.Count(), 3);
    const TCode &link = tree.Node(1).Data;
    QCOMPARE(link.Code, QString("<a>\r\n</a>"));
    QCOMPARE(link.Slot, 7);
    QVERIFY(!link.Visible);
    QVERIFY(tree.Node(2).Data.Visible);
    QCOMPARE(tree.Lines(), lines);
  }

  void linesBeforeTheFirstCategoryStayAtTheHead() {
    const QStringList lines{Snippet("orphan", "o", true, 3), "~A", Snippet("a1")};
    TCodeTree tree;
    tree.Load(lines);
    QCOMPARE(Shape(tree), QString("~A a1"));
    // A line ahead of the first category has no node, so it maps to -1 and the nodes are counted
    // from the line after it.
    QCOMPARE(tree.NodeOfLine(0), -1);
    QCOMPARE(tree.NodeOfLine(1), 0);
    QCOMPARE(tree.NodeOfLine(2), 1);
    // The new category becomes node 0, yet in the written lines it comes after the orphan, which
    // keeps its place at the very top.
    tree.AddCategory(0, "New");
    QCOMPARE(tree.Lines(), (QStringList{Snippet("orphan", "o", true, 3), "~New", "~A", Snippet("a1")}));
  }

  void addDeleteAndDrop_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<QString>("shape");
    QTest::addColumn<int>("selected");
    // For the add and delete rows first is the selected node and second is ignored. For drop they
    // are the dragged node and its target.
    QTest::newRow("code before a snippet") << "addCode" << 2 << 0 << "~A a1 N a2 ~B b1 ~C" << 2;
    // Selecting a category appends to it: A holds nodes 1 and 2, so the new snippet becomes node 3
    // and B moves down.
    QTest::newRow("code last into a category") << "addCode" << 0 << 0 << "~A a1 a2 N ~B b1 ~C" << 3;
    QTest::newRow("code into an empty category") << "addCode" << 5 << 0 << "~A a1 a2 ~B b1 ~C N" << 6;
    // A snippet needs a category to live in, so with no selection the tree stays as it was and -1
    // comes back. A category can still be added, at the end.
    QTest::newRow("code with nothing selected") << "addCode" << -1 << 0 << "~A a1 a2 ~B b1 ~C" << -1;
    QTest::newRow("category with nothing selected") << "addCategory" << -1 << 0 << "~A a1 a2 ~B b1 ~C ~N" << 6;
    // Node 4 is b1, whose category is node 3. The new category takes index 3 and pushes ~B with
    // its snippet down.
    QTest::newRow("category before a snippet's category") << "addCategory" << 4 << 0 << "~A a1 a2 ~N ~B b1 ~C" << 3;
    QTest::newRow("category before a category") << "addCategory" << 3 << 0 << "~A a1 a2 ~N ~B b1 ~C" << 3;
    QTest::newRow("delete a snippet") << "delete" << 2 << 0 << "~A a1 ~B b1 ~C" << 0;
    QTest::newRow("delete a category with its snippets") << "delete" << 0 << 0 << "~B b1 ~C" << 0;
    QTest::newRow("delete the only category") << "delete" << 5 << 0 << "~A a1 a2 ~B b1" << 0;
    // The target b1 is node 4, but taking a1 out first moves it up to 3, which is where a1 lands.
    QTest::newRow("snippet before a later snippet") << "drop" << 1 << 4 << "~A a2 ~B a1 b1 ~C" << 3;
    QTest::newRow("snippet before an earlier snippet") << "drop" << 4 << 1 << "~A b1 a1 a2 ~B ~C" << 1;
    QTest::newRow("snippet onto a later category") << "drop" << 1 << 5 << "~A a2 ~B b1 ~C a1" << 5;
    // A drop onto a category inserts directly behind it, so a2 goes ahead of a1. Adding code to a
    // category appends instead.
    QTest::newRow("snippet onto its own category") << "drop" << 2 << 0 << "~A a2 a1 ~B b1 ~C" << 1;
    QTest::newRow("category before an earlier one") << "drop" << 3 << 0 << "~B b1 ~A a1 a2 ~C" << 0;
    // A category moves with its snippets. Taking out the three nodes of A shifts the target from 5
    // to 2, the new index of ~A.
    QTest::newRow("category before a later one") << "drop" << 0 << 5 << "~B b1 ~A a1 a2 ~C" << 2;
    // A refused drop leaves the order alone and returns the dragged node's own index, so the
    // selection stays on it.
    QTest::newRow("category onto a snippet is refused") << "drop" << 3 << 1 << "~A a1 a2 ~B b1 ~C" << 3;
    QTest::newRow("onto itself is refused") << "drop" << 1 << 1 << "~A a1 a2 ~B b1 ~C" << 1;
  }
  void addDeleteAndDrop() {
    QFETCH(QString, operation);
    QFETCH(int, first);
    QFETCH(int, second);
    TCodeTree tree = Sample();
    // No row expects -2, so a result that was never assigned cannot pass for the -1 of a refused
    // operation.
    int selected = -2;
    if (operation == "addCode")
      selected = tree.AddCode(first, "N");
    else if (operation == "addCategory")
      selected = tree.AddCategory(first, "N");
    else if (operation == "delete")
      selected = tree.Delete(first);
    else
      selected = tree.Drop(first, second);
    QTEST(Shape(tree), "shape");
    QTEST(selected, "selected");
  }

  void movedNodesKeepTheirDataAndExpansion() {
    TCodeTree tree = Sample();
    tree.Node(0).Expanded = true;
    tree.Node(2).Data.Slot = 9;
    // Moving A before C turns index 0 into 2 and index 2 into 4. The checks below look there for
    // the expansion and the slot.
    tree.Drop(0, 5);
    QCOMPARE(Shape(tree), QString("~B b1 ~A a1 a2 ~C"));
    QVERIFY(tree.Node(2).Expanded);
    QCOMPARE(tree.Node(4).Data.Slot, 9);
  }

  void newCodeIsVisibleWithoutSlotAndOpensItsCategory() {
    TCodeTree tree = Sample();
    const int added = tree.AddCode(3, "Neuer Code");
    // The text passed as the description also becomes the first code of the new snippet.
    QCOMPARE(tree.Node(added).Data.Code, QString("Neuer Code"));
    QCOMPARE(tree.Node(added).Data.Slot, -1);
    QVERIFY(tree.Node(added).Data.Visible);
    QVERIFY(tree.Node(3).Expanded);
  }

  void unstorableSnippets_data() {
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("storable");
    QTest::newRow("plain") << "Link" << "<a>" << true;
    QTest::newRow("tilde inside") << "a~b" << "<a>" << true;
    // A leading tilde marks a category line, so such a snippet would be read back as a category.
    // Further inside the text the tilde does no harm.
    QTest::newRow("tilde first") << "~Link" << "<a>" << false;
    // A separator within a field would split the line in the wrong place on reading, and the same
    // holds for the code.
    QTest::newRow("separator in description") << "a$~separator~$b" << "<a>" << false;
    QTest::newRow("separator in code") << "Link" << "a$~separator~$b" << false;
  }
  void unstorableSnippets() {
    QFETCH(QString, description);
    QFETCH(QString, code);
    TCodeTree tree = Sample();
    tree.Node(4).Text = description;
    tree.Node(4).Data.Code = code;
    QTEST(tree.FirstUnstorable() < 0, "storable");
    // A negative result means that everything can be stored. Otherwise it is the index of the
    // first offending node, here the changed b1.
    if (tree.FirstUnstorable() >= 0)
      QCOMPARE(tree.FirstUnstorable(), 4);
  }

  void storeAutoCompleteEntry_data() {
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QString>("previous");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("expected");
    // An entry is a name line, a description line starting with a bar, and one line starting with
    // an equals sign for each line of code.
    const QStringList other{"php", "|PHP", "=<?php", "", "x"};
    QTest::newRow("new entry appended") << other << "Link" << "Link" << "lnk" << "<a>\r\n</a>"
                                        << (other + QStringList{"lnk", "|Link", "=<a>", "=</a>"});
    // The entry is looked up by the previous description, so a rename changes it in place and the
    // blank line behind it stays.
    QTest::newRow("renamed keeps the entry") << QStringList{"lnk", "|Link", "=<a>", "", "php", "|PHP", "=<?php"}
                                             << "Link" << "Anker" << "lnk" << "<a>"
                                             << QStringList{"lnk", "|Anker", "=<a>", "", "php", "|PHP", "=<?php"};
    // Two code lines give way to one, so the entry shrinks and the php entry must move up
    // undamaged.
    QTest::newRow("text and name rewritten") << QStringList{"lnk", "|Link", "=<a>", "=</a>", "php", "|PHP", "=<?php"}
                                             << "Link" << "Link" << "a" << "<b>"
                                             << QStringList{"a", "|Link", "=<b>", "php", "|PHP", "=<?php"};
    // An empty name removes the entry's name, description and code lines, but neither the blank
    // line after it nor the z.
    QTest::newRow("unchecked removes the name too") << QStringList{"php", "|PHP", "=<?php", "lnk", "|Link", "=<a>", "", "z"}
                                                    << "Link" << "Link" << "" << "<a>"
                                                    << QStringList{"php", "|PHP", "=<?php", "", "z"};
    QTest::newRow("blank name counts as none") << QStringList{"lnk", "|Link", "=<a>"} << "Link" << "Link" << "  " << "<a>"
                                               << QStringList{};
    QTest::newRow("no entry, none wanted") << other << "Link" << "Link" << "" << "<a>" << other;
    // The description is the first line, so no name line precedes it and one has to be inserted
    // instead of overwritten.
    QTest::newRow("entry at the very top gets a name") << QStringList{"|Link", "=<a>", "php"} << "Link" << "Link" << "l"
                                                       << "<a>" << QStringList{"l", "|Link", "=<a>", "php"};
  }
  void storeAutoCompleteEntry() {
    QFETCH(QStringList, list);
    QFETCH(QString, previous);
    QFETCH(QString, description);
    QFETCH(QString, name);
    QFETCH(QString, code);
    StoreAutoCompleteEntry(list, previous, description, name, code);
    QTEST(list, "expected");
  }

  void snippetsWithOneDescriptionShareTheEntry() {
    const QStringList list{"lnk", "|Link", "=<a>"};
    QCOMPARE(AutoCompleteName(list, "Link"), QString("lnk"));
    // An unknown description gives an empty name, which StoreAutoCompleteEntry in turn treats as
    // no entry wanted.
    QCOMPARE(AutoCompleteName(list, "Bild"), QString());
  }

  void moveRowBefore_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("landed");
    // The target index counts the row being moved. Once row 0 is gone, row 3 is row 2, and that is
    // where it lands.
    QTest::newRow("before a later row") << 0 << 3 << 2;
    QTest::newRow("before an earlier row") << 3 << 1 << 1;
    // A target of -1 means behind the last row, which is index 4 of 5.
    QTest::newRow("to the end") << 1 << -1 << 4;
  }
  void moveRowBefore() {
    QFETCH(int, from);
    QFETCH(int, to);
    QTEST(MoveRowBefore(5, from, to), "landed");
  }
};

QTEST_MAIN(CodeTreeTest)
#include "uCodeTree_test.moc"
