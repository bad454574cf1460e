// Tests of drops into a document's views: the panels they are taken from, the reference each file becomes at the caret, files from the desktop.
#include "DocumentTestSupport.h"
#include "app/uMain.h"
#include "codeassist/FunctionsController.h"
#include "documents/DropText.h"
#include "documents/TextCommands.h"
#include "documents/uChild.h"
#include "platform/text/ProgramFiles.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/widgets/hvColorListBox.h"
#include "services/uMainLists.h"
#include "services/uPaths.h"
#include "webtools/ColorPageController.h"
#include "webtools/uFileReference.h"
#include "workspace/ShellCtrls.h"
#include "support/MainWindowFixture.h"

#include <QDir>
#include <QDropEvent>
#include <QStatusBar>
#include <QFile>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QUrl>
#include <QtTest>

#include <memory>

class ChildDropTest : public QObject {
  Q_OBJECT

  TMainWindowFixture FFixture;

  QString Site(const QString &name) const { return FFixture.FilePath("site/" + name); }

  // A shown main window with `text` ("|" marks the caret) open as site/`name` and active.
  TformChild *Open(TformMain &main, const QString &name, const QString &text) {
    return OpenTextWithCaret(main, Site(name), text);
  }
  // The explorer list shows the site with `names` selected.
  static void SelectInExplorer(TShellListView *list, const QString &folder, const QStringList &names) {
    list->SetRoot(folder);
    list->clearSelection();
    for (int row = 0; row < list->ItemCount(); ++row)
      if (names.contains(QFileInfo(list->GetFolder(row)->PathName()).fileName()))
        list->selectionModel()->select(list->model()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  // Drags from `dragging` over the place of the view's caret and drops there (the caret first
  // sent elsewhere, as the drag moves it); false when the view refused it.
  static bool DragAndDrop(TformChild &child, QObject *dragging) {
    TCustomSrcEdit *view = child.GetActiveEditor();
    const TBufferCoord target = view->CaretXY();
    view->SetCaretXY({1, 1});
    // Measured after the move: a narrow view scrolls back with the caret.
    const QPoint at = view->RowColumnToPixels(view->BufferToDisplayPos(target)) + QPoint(1, 1);
    QObject *source = DropSourceOf(dragging);
    if (!child.srcEditDragOver(view, source, at.x(), at.y()))
      return false;
    child.srcEditDragDrop(source);
    return true;
  }
  QString Expected(const QString &document, const QStringList &files, int mode) const {
    QStringList references;
    for (const QString &file : files)
      references << BuildDroppedFileReference(Site(document), Site(file), mode, TFileReferenceContext());
    int cursorPos = 0;
    return JoinDroppedReferences(references, cursorPos);
  }

private Q_SLOTS:
  void init() {
    QVERIFY(FFixture.Prepare());
    SetModalAnswerer([](const TModalRequest &) -> std::optional<TModalReply> { return TModalReply{mrOk}; });
    QVERIFY(QDir().mkpath(Site("img")));
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(Site("img/pic.png")));
    QImage other(4, 4, QImage::Format_RGB32);
    other.fill(Qt::blue);
    QVERIFY(other.save(Site("img/two.png")));
  }
  void cleanup() {
    SetCtrlKeyQuery(nullptr);
    FFixture.Release();
  }

  // The reference a picture from the explorer becomes goes by what the caret stands in.
  void explorerFileBecomesReferenceAtCaret_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ctrl");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("part");
    QTest::newRow("html") << "a.html" << "<body>|</body>" << false << 0 << "<img";
    QTest::newRow("css rule") << "a.css" << "p { | }" << false << 3 << "background-image";
    QTest::newRow("css rule, ctrl") << "a.css" << "p { | }" << true << 2 << "img/pic.png";
    QTest::newRow("php code") << "a.php" << "<?php | ?>" << false << 1 << "include";
    QTest::newRow("php string") << "a.php" << "<?php $a = \"x|\"; ?>" << false << 0 << "<img";
    QTest::newRow("plain text") << "a.txt" << "see |here" << false << 2 << "img/pic.png";
  }
  void explorerFileBecomesReferenceAtCaret() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(bool, ctrl);
    QFETCH(int, mode);
    QFETCH(QString, part);
    TformMain &main = FFixture.Main();
    TformChild *child = Open(main, name, text);
    QVERIFY(child);
    const QString before = child->srcEdit->Lines()->Text();
    SelectInExplorer(main.Explorer().listViewExplorerLeft, Site("img"), {"pic.png"});
    SetCtrlKeyQuery([ctrl] { return ctrl; });
    QVERIFY(DragAndDrop(*child, main.Explorer().listViewExplorerLeft->viewport()));
    const QString expected = Expected(name, {"img/pic.png"}, mode);
    QVERIFY2(expected.contains(part), qPrintable(expected));
    QString inserted = text;
    inserted.replace("|", expected);
    QCOMPARE(child->srcEdit->Lines()->Text(), inserted);
    QVERIFY(before != inserted);
  }

  void twoFilesBecomeTwoLines() {
    TformMain &main = FFixture.Main();
    TformChild *child = Open(main, "a.html", "<body>|</body>");
    QVERIFY(child);
    SelectInExplorer(main.Explorer().listViewExplorerRight, Site("img"), {"pic.png", "two.png"});
    QVERIFY(DragAndDrop(*child, main.Explorer().listViewExplorerRight));
    const QString expected = Expected("a.html", {"img/pic.png", "img/two.png"}, 0);
    QCOMPARE(expected.count("<img"), 2);
    QCOMPARE(child->srcEdit->Lines()->Count(), 2);
    QCOMPARE(child->srcEdit->Lines()->Text(), "<body>" + expected + "</body>");
  }

  // Only a function node is taken from the function tree; a category node is refused.
  void functionTreeGivesOnlyFunctions() {
    TformMain &main = FFixture.Main();
    TformChild *child = Open(main, "a.php", "<?php | ?>");
    QVERIFY(child);
    main.Functions().treeViewFunctions->clear();
    auto *category = new QTreeWidgetItem(main.Functions().treeViewFunctions, {"Strings"});
    auto *function = new QTreeWidgetItem(category, {"strtoupper"});
    main.Functions().treeViewFunctions->setCurrentItem(category);
    QVERIFY(!DragAndDrop(*child, main.Functions().treeViewFunctions->viewport()));
    QCOMPARE(child->srcEdit->Lines()->Text(), QString("<?php  ?>"));
    main.Functions().treeViewFunctions->setCurrentItem(function);
    QVERIFY(DragAndDrop(*child, main.Functions().treeViewFunctions->viewport()));
    QVERIFY2(child->srcEdit->Lines()->Text().contains("strtoupper"), qPrintable(child->srcEdit->Lines()->Text()));
  }

  void panelTextGoesInAtCaret() {
    TformMain &main = FFixture.Main();
    TformChild *child = Open(main, "a.css", "p { color: | }");
    QVERIFY(child);
    main.ColorPage().MakePage();
    main.ColorPage().listBoxColorList->clear();
    main.ColorPage().listBoxColorList->addItem("#A0B0C0");
    main.ColorPage().listBoxColorList->setCurrentRow(0);
    QVERIFY(DragAndDrop(*child, main.ColorPage().listBoxColorList));
    QCOMPARE(child->srcEdit->Lines()->Text(), QString("p { color: #A0B0C0 }"));
  }

  // Panels that are not listed, and nothing at all, are refused; a read-only view takes nothing.
  void otherSourcesAreRefused() {
    TformMain &main = FFixture.Main();
    TformChild *child = Open(main, "a.html", "<body>|</body>");
    QVERIFY(child);
    QVERIFY(!DragAndDrop(*child, main.Explorer().listViewExplorerFTP));
    QVERIFY(!DragAndDrop(*child, main.statusBar()));
    SelectInExplorer(main.Explorer().listViewExplorerLeft, Site("img"), {"pic.png"});
    child->srcEdit->SetReadOnly(true);
    QVERIFY(!DragAndDrop(*child, main.Explorer().listViewExplorerLeft));
    QCOMPARE(child->srcEdit->Lines()->Text(), QString("<body></body>"));
  }

  // A file manager's drop carries only URLs and no source in this program: the document window
  // leaves it to the view, whose file drop makes each existing file a reference at the drop
  // point, in the view it was dropped on. (Qt delivers no synthetic drag events, so the view's
  // own step is taken by its DropFiles.)
  void desktopFilesGoWhereDropped() {
    TformMain &main = FFixture.Main();
    TformChild *child = Open(main, "a.html", "<p>one</p>\n<p>two</p>|");
    QVERIFY(child);
    child->SetExtraViewShown(true);
    QCoreApplication::processEvents();
    TCustomSrcEdit *view = child->srcEditExtra;
    const QPoint at = view->RowColumnToPixels(view->BufferToDisplayPos({4, 1})) + QPoint(1, 1);
    QMimeData data;
    const QStringList files = {Site("img/pic.png"), Site("missing.png")};
    data.setUrls({QUrl::fromLocalFile(files[0]), QUrl::fromLocalFile(files[1])});
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QVERIFY(!static_cast<QObject *>(child)->eventFilter(view->viewport(), &drop));
    view->DropFiles(at.x(), at.y(), files);
    QCOMPARE(child->GetActiveEditor(), view);
    QCOMPARE(child->srcEdit->Lines()->Get(0), "<p>" + Expected("a.html", {"img/pic.png"}, 0) + "one</p>");
  }
};

QTEST_MAIN(ChildDropTest)
#include "ChildDrop_test.moc"
