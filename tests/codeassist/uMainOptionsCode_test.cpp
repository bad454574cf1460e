// Tests of the main window's code options commands: what opens the dialog, where it starts, and what OK changes in the window.
#include "DocumentTestSupport.h"

#include "app/uMain.h"
#include "codeassist/CodeSnippetsController.h"
#include "codeassist/uOptionsCode.h"
#include "documents/uChild.h"
#include "platform/ui/ModalRunner.h"
#include "services/uMainLists.h"
#include "support/MainWindowFixture.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

// Builds one stored snippet line of four fields: description, code, a fixed "-1" and the slot.
// SnippetLine("s1", "1") gives s1$~separator~$1$~separator~$-1$~separator~$-1, where the last -1
// means that no slot is taken.
QString SnippetLine(const QString &description, const QString &code, int slot = -1) {
  return QStringList{description, code, "-1", QString::number(slot)}.join("$~separator~$");
}

// Answers the code options dialog with `work`, other questions with cancel.
void AnswerOptionsCode(const std::function<int(TformOptionsCode &)> &work) {
  // The answerer keeps its own copy of work, because it is called long after this function has
  // returned. Whatever work captures by reference must still live when the command is triggered.
  SetModalAnswerer([work](const TModalRequest &request) -> std::optional<TModalReply> {
    if (auto *form = qobject_cast<TformOptionsCode *>(request.Dialog))
      return TModalReply{work(*form)};
    return TModalReply{2};
  });
}

}  // namespace

// Runs the commands against a real main window, with the dialog replaced by a callback. A test
// fills CodeSnippets, rebuilds the menu and tree from it, and installs its callback through
// AnswerOptionsCode before it triggers the action. The callback works on the live form and returns
// the dialog's result, 1 for OK and 2 for cancel. Afterwards the test looks at what the window
// shows.
class MainOptionsCodeTest : public QObject {
  Q_OBJECT

  TMainWindowFixture FFixture;

private Q_SLOTS:
  void init() {
    QVERIFY(FFixture.Prepare());
  }
  void cleanup() { FFixture.Release(); }

  void popupStartsOnTheSelectedNode_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("selectedLine");
    QTest::addColumn<int>("node");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("nodes");
    // Line 0 stands before the first category; the dialog keeps it but shows no node for it.
    QTest::newRow("edit a snippet") << "popupCodeOptionsEdit" << 3 << 2 << "s2" << 3;
    QTest::newRow("edit a category") << "popupCodeOptionsEdit" << 1 << 0 << "A" << 3;
    QTest::newRow("new code after the category's last") << "popupCodeOptionsNewCode" << 2 << 3 << "Neuer Code" << 4;
    QTest::newRow("new category before the selected one") << "popupCodeOptionsNewCategory" << 3 << 0
                                                           << "Neue Kategorie" << 4;
  }
  void popupStartsOnTheSelectedNode() {
    QFETCH(QString, command);
    QFETCH(int, selectedLine);
    TformMain &main = FFixture.Main();
    CodeSnippets = {SnippetLine("orphan", "o"), "~A", SnippetLine("s1", "1"), SnippetLine("s2", "2")};
    main.Snippets().BuildCodeSnippetMenu();
    // Each tree item carries its index in CodeSnippets under Qt::UserRole, so the row's line
    // number finds the item whatever its depth.
    for (QTreeWidgetItemIterator it(main.treeViewCode); *it; ++it)
      if ((*it)->data(0, Qt::UserRole).toInt() == selectedLine)
        main.treeViewCode->setCurrentItem(*it);
    // The dialog reports -1 when nothing is selected, so a remaining -2 shows that it never
    // opened.
    int node = -2, nodes = 0;
    QString text;
    // The form is read inside the callback, while it is open. Returning 2 cancels, so the entry
    // added by a "new" command is not kept.
    AnswerOptionsCode([&](TformOptionsCode &form) {
      node = form.SelectedCodeNode();
      nodes = form.CodeTree().Count();
      text = form.editCode->text();
      return 2;
    });
    main.findChild<QAction *>(command)->trigger();
    QTEST(node, "node");
    QTEST(text, "text");
    QTEST(nodes, "nodes");
  }

  void popupOrderAndNothingSelected() {
    TformMain &main = FFixture.Main();
    QStringList names;
    for (const QAction *action : main.Snippets().popupCodeOptions->actions())
      names << action->objectName();
    QCOMPARE(names, (QStringList{"popupCodeOptionsNewCategory", "popupCodeOptionsNewCode", "popupCodeOptionsEdit",
                                 "popupCodeOptionsClipboard"}));
    // With an empty tree there is nothing to edit, so the popup's edit command must not open the
    // dialog. The general options command needs no selection and still opens it.
    main.treeViewCode->clear();
    bool shown = false;
    AnswerOptionsCode([&](TformOptionsCode &) {
      shown = true;
      return 2;
    });
    main.Snippets().popupCodeOptionsEdit->trigger();
    QVERIFY(!shown);
    QVERIFY(main.actionOptionsCode->isEnabled());
    main.actionOptionsCode->trigger();
    QVERIFY(shown);
  }

  void okRebuildsTheWindowAndTheSlotTakesTheSnippet() {
    TformMain &main = FFixture.Main();
    main.show();
    TformChild *child = OpenWrittenFile(main, FFixture.FilePath("a.txt"), "");
    QVERIFY(child);
    CodeSnippets = {"~A", SnippetLine("s1", "eins"), "~B", SnippetLine("s2", "zwei")};
    main.Snippets().BuildCodeSnippetMenu();
    main.Snippets().IndexCodeSnippets();
    AnswerOptionsCode([](TformOptionsCode &form) {
      // There is no line before the first category here, so node and line numbers agree and node 3
      // is s2.
      form.SelectCodeNode(3, true);
      form.checkBoxCode->click();
      // Looks the slot up by its data, since the row in the box need not equal the slot number.
      form.comboBoxCode->setCurrentIndex(form.comboBoxCode->findData(3));
      form.editCode->setText("zwei neu");
      // Moves off the edited snippet before OK. The window later selects the same node, category
      // A, and leaves B closed.
      form.SelectCodeNode(0, true);
      form.OkChanges();
      return form.result();
    });
    main.actionOptionsCode->trigger();
    QCOMPARE(main.Snippets().FCodeSnippetSlots[3], SnippetLine("zwei neu", "zwei", 3));
    QCOMPARE(main.treeViewCode->topLevelItem(1)->child(0)->text(0), QString("zwei neu"));
    QCOMPARE(main.treeViewCode->currentItem(), main.treeViewCode->topLevelItem(0));
    QVERIFY(!main.treeViewCode->topLevelItem(1)->isExpanded());
    const QList<QAction *> menus = main.menuEditInsertCode->actions();
    const auto category = std::find_if(menus.begin(), menus.end(), [](const QAction *a) { return a->text() == "B"; });
    // Stops the test before the iterator is dereferenced if category B has no menu.
    QVERIFY(category != menus.end() && (*category)->menu());
    QCOMPARE((*category)->menu()->actions().value(0)->text(), QString("zwei neu"));
    // The action for slot 3 must insert the code "zwei", not the new description "zwei neu". The
    // file starts empty, so the editor then holds exactly that text.
    main.actionInsert3->trigger();
    QCOMPARE(child->GetActiveEditor()->Text(), QString("zwei"));
  }
};

QTEST_MAIN(MainOptionsCodeTest)
#include "uMainOptionsCode_test.moc"
