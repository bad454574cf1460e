// Tests of the code snippets in the main window: slots, the Code tree and menu, inserting and copying a snippet.
#include "DocumentTestSupport.h"

#include "app/uMain.h"
#include "documents/DocumentHost.h"
#include "documents/uChild.h"
#include "platform/ui/ModalRunner.h"
#include "services/uMainLists.h"

#include <QAction>
#include <QClipboard>
#include <QMenu>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

QString Snippet(const QString &description, const QString &code, bool visible = true, int slot = -1) {
  return QStringList{description, code, visible ? "-1" : "0", QString::number(slot)}.join("$~separator~$");
}

} // namespace

class MainCodeSnippetsTest : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> FDir;

  TformChild *Open(TformMain &main) {
    main.show();
    TformChild *child = OpenWrittenFile(main, FDir->filePath("a.txt"), "");
    QCoreApplication::processEvents();
    return child;
  }

private Q_SLOTS:
  void init() {
    FDir = std::make_unique<QTemporaryDir>();
    QVERIFY(PrepareUserData(FDir->filePath("Halvetra - Morvanti")));
    SetModalAnswerer([](const TModalRequest &) -> std::optional<TModalReply> { return TModalReply{2}; });
  }
  void cleanup() {
    ForgetDocuments();
    CompletionColorDialog = nullptr;
  }

  void firstSnippetWinsASlot() {
    TformMain main;
    CodeSnippets = {"~Cat", Snippet("a", "A", true, 3), Snippet("b", "B", true, 3), Snippet("c", "C", true, 50),
                    Snippet("d", "D", true, 4) + "x"};
    main.IndexCodeSnippets();
    QCOMPARE(main.FCodeSnippetSlots[3], CodeSnippets[1]);
    QVERIFY(main.FCodeSnippetSlots[4].isEmpty());
    QVERIFY(std::all_of(main.FCodeSnippetSlots.begin() + 5, main.FCodeSnippetSlots.end(),
                        [](const QString &slot) { return slot.isEmpty(); }));
  }

  void treeAndMenuShowVisibleSnippets() {
    TformMain main;
    TformChild *child = Open(main);
    QVERIFY(child);
    CodeSnippets = {"~Empty", "~Cat", Snippet("Tom & Jerry", "<b>$cursor$</b>"), Snippet("hidden", "H", false)};
    main.BuildCodeSnippetMenu();
    QCOMPARE(main.treeViewCode->topLevelItemCount(), 2);
    QCOMPARE(main.treeViewCode->topLevelItem(0)->childCount(), 0);
    QCOMPARE(main.treeViewCode->topLevelItem(1)->childCount(), 1);
    QCOMPARE(main.treeViewCode->topLevelItem(1)->child(0)->text(0), QStringLiteral("Tom & Jerry"));
    const QList<QAction *> menus = main.menuEditInsertCode->actions();
    QCOMPARE(menus.size(), 2);
    QVERIFY(menus[0]->menu()->actions().isEmpty());
    const QList<QAction *> items = menus[1]->menu()->actions();
    QCOMPARE(items.size(), 1);
    QCOMPARE(items[0]->text(), QStringLiteral("Tom && Jerry"));
    items[0]->trigger();
    TCustomSrcEdit *view = child->GetActiveEditor();
    QCOMPARE(view->LineText(), QStringLiteral("<b></b>"));
    QCOMPARE(view->CaretX(), 4);
    // The tree inserts its selected snippet, never a category.
    main.treeViewCode->setCurrentItem(main.treeViewCode->topLevelItem(1));
    Q_EMIT main.treeViewCode->itemActivated(main.treeViewCode->currentItem(), 0);
    QCOMPARE(view->LineText(), QStringLiteral("<b></b>"));
    main.treeViewCode->setCurrentItem(main.treeViewCode->topLevelItem(1)->child(0));
    Q_EMIT main.treeViewCode->itemActivated(main.treeViewCode->currentItem(), 0);
    QCOMPARE(view->LineText(), QStringLiteral("<b><b></b></b>"));
  }

  void ctrlCCopiesTheExpandedSnippet() {
    TformMain main;
    QVERIFY(Open(main));
    CodeSnippets = {"~Cat", Snippet("s", "a$cursor$b$line_break$c")};
    main.BuildCodeSnippetMenu();
    main.treeViewCode->setCurrentItem(main.treeViewCode->topLevelItem(0)->child(0));
    QTest::keyClick(main.treeViewCode, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("ab\r\nc"));
  }

  void specialCharacterInsertsItsEntity() {
    TformMain main;
    TformChild *child = Open(main);
    QVERIFY(child);
    main.listViewSpecialChars->clear();
    auto *row = new QTreeWidgetItem(main.listViewSpecialChars, {"169", "&copy;", "\u00a9"});
    main.listViewSpecialChars->setCurrentItem(row);
    Q_EMIT main.listViewSpecialChars->itemDoubleClicked(row, 0);
    QCOMPARE(child->GetActiveEditor()->LineText(), QStringLiteral("&copy;"));
  }

  void colourCancelledAfterVariablesInsertsNothing() {
    TformMain main;
    TformChild *child = Open(main);
    QVERIFY(child);
    int asked = 0;
    SetModalAnswerer([&asked](const TModalRequest &request) -> std::optional<TModalReply> {
      auto *rows = request.Dialog ? request.Dialog->findChild<QTableWidget *>("inspectorBar") : nullptr;
      if (!rows)
        return TModalReply{2};
      ++asked;
      rows->item(0, 1)->setText(QStringLiteral("v"));
      return TModalReply{1};
    });
    CompletionColorDialog = [](QString &) { return false; };
    CodeSnippets = {"~Cat", Snippet("s", "$var:x$ $color$")};
    main.InsertCode(1);
    QCOMPARE(asked, 1);
    QCOMPARE(child->GetActiveEditor()->Text(), QString());
    CompletionColorDialog = [](QString &colour) {
      colour = QStringLiteral("#00FF00");
      return true;
    };
    main.InsertCode(1);
    QCOMPARE(child->GetActiveEditor()->Text(), QStringLiteral("v #00FF00"));
  }
};

QTEST_MAIN(MainCodeSnippetsTest)
#include "uMainCodeSnippets_test.moc"
