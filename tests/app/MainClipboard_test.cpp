// Tests of the clipboard history: the list, status panel 6, the paste items, its commands and drops.
#include "DocumentTestSupport.h"

#include "app/uMain.h"
#include "documents/uChild.h"
#include "editor/SrcEdit.h"
#include "platform/ui/ModalRunner.h"
#include "services/uPaths.h"

#include <QAction>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class MainClipboardTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init();
  void cleanup();
  void copiedTextIsListedAndShown_data();
  void copiedTextIsListedAndShown();
  void repeatInOtherCaseKeepsOneEntry();
  void secretTextIsNeitherListedNorShown();
  void imageEmptiesPanelAndPasteFollowsCodeSheet();
  void insertGivesFullTextAtCaret();
  void copyBackByItemAndByCtrlC();
  void clearCommandsTouchOnlyTheirSide();
  void selectionAddedByCommandAndByEditorDrop();
  void dropFromElsewhereIsRefused();
  void leftChainTakesNoMoreChanges();

private:
  QStringList ListTexts(const TformMain &main) const {
    QStringList texts;
    for (int i = 0; i < main.listBoxClipboard->count(); ++i)
      texts << main.listBoxClipboard->item(i)->text();
    return texts;
  }
  static void Copy(const QString &text) { QGuiApplication::clipboard()->setText(text); }

  std::unique_ptr<QTemporaryDir> FDir;
  QList<TModalRequest> FRequests;
  QList<TModalReply> FReplies;
};

void MainClipboardTest::init() {
  FDir = std::make_unique<QTemporaryDir>();
  QVERIFY(PrepareUserData(FDir->filePath("Halvetra - Morvanti")));
  FRequests.clear();
  FReplies.clear();
  AnswerInTurn(FRequests, FReplies);
  QGuiApplication::clipboard()->clear();
}

void MainClipboardTest::cleanup() { ForgetDocuments(); }

void MainClipboardTest::copiedTextIsListedAndShown_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("shown");
  const QString seventy = QString(69, 'x') + 'y';
  QTest::newRow("70 characters: whole") << seventy << seventy;
  QTest::newRow("71 characters: 67 and dots") << seventy + 'z' << QString(67, 'x') + "...";
  QTest::newRow("breaks and tabs become blanks") << "a\r\nb\tc\nd\re" << "a  b c d e";
  QTest::newRow("one ampersand stays one") << "a&b" << "a&b";
}

void MainClipboardTest::copiedTextIsListedAndShown() {
  QFETCH(QString, text);
  QFETCH(QString, shown);
  TformMain main;
  Copy(text);
  QCOMPARE(ListTexts(main), QStringList{shown});
  QCOMPARE(main.FClipboardTexts, QStringList{text});
  QCOMPARE(main.StatusPanel(6)->text(), shown);
  // Panel 6 is a plain label: what it paints is the text itself.
  QCOMPARE(main.StatusPanel(6)->textFormat() == Qt::RichText, false);
}

void MainClipboardTest::repeatInOtherCaseKeepsOneEntry() {
  TformMain main;
  Copy("Hallo Welt");
  Copy("zweiter");
  Copy("Hallo Welt");
  Copy("HALLO WELT");
  QCOMPARE(main.FClipboardTexts, (QStringList{"zweiter", "Hallo Welt"}));
  QCOMPARE(ListTexts(main), (QStringList{"zweiter", "Hallo Welt"}));
  QCOMPARE(main.StatusPanel(6)->text(), QString("HALLO WELT"));
}

void MainClipboardTest::secretTextIsNeitherListedNorShown() {
  TformMain main;
  Copy("visible");
  auto *data = new QMimeData;
  data->setText("hunter2");
  data->setData("x-kde-passwordManagerHint", "secret");
  QGuiApplication::clipboard()->setMimeData(data);
  QCOMPARE(main.FClipboardTexts, QStringList{"visible"});
  QVERIFY(main.StatusPanel(6)->text().isEmpty());
  main.buttonClipboard->click();
  QCOMPARE(main.FClipboardTexts, QStringList{"visible"});
}

void MainClipboardTest::imageEmptiesPanelAndPasteFollowsCodeSheet() {
  TformMain main;
  main.show();
  Copy("text");
  QVERIFY(!main.menuEditPaste->isEnabled());
  TformChild *child = OpenWrittenFile(main, FDir->filePath("a.html"), "<p>");
  QVERIFY(child);
  QImage image(4, 4, QImage::Format_RGB32);
  image.fill(Qt::red);
  QGuiApplication::clipboard()->setImage(image);
  QVERIFY(main.StatusPanel(6)->text().isEmpty());
  QCOMPARE(main.FClipboardTexts, QStringList{"text"});
  QVERIFY(main.menuEditPaste->isEnabled());
  QVERIFY(main.barEditPaste->isEnabled());
  child->advTabSet->setCurrentIndex(1);
  main.DoShowClipboard();
  QVERIFY(!main.menuEditPaste->isEnabled());
  QVERIFY(!main.popupPaste->isEnabled());
}

void MainClipboardTest::insertGivesFullTextAtCaret() {
  TformMain main;
  main.show();
  TformChild *child = OpenWrittenFile(main, FDir->filePath("a.txt"), "X");
  QVERIFY(child);
  const QString text = "a\r\n\tb" + QString(80, 'c');
  Copy(text);
  main.listBoxClipboard->setCurrentRow(0);
  Q_EMIT main.listBoxClipboard->itemDoubleClicked(main.listBoxClipboard->item(0));
  QCOMPARE(child->srcEdit->Text(), text + "X");
  // With the notes sheet shown nothing is inserted.
  child->advTabSet->setCurrentIndex(1);
  main.InsertFromClipboard();
  QCOMPARE(child->srcEdit->Text(), text + "X");
}

void MainClipboardTest::copyBackByItemAndByCtrlC() {
  TformMain main;
  main.show();
  const QString longText = QString(90, 'L');
  Copy(longText);
  Copy("second");
  main.popupClipboardPopup();
  QVERIFY(!main.popupClipboardCopy->isEnabled());
  main.listBoxClipboard->setCurrentRow(1);
  main.popupClipboardPopup();
  QVERIFY(main.popupClipboardCopy->isEnabled());
  main.popupClipboardCopy->trigger();
  QCOMPARE(QGuiApplication::clipboard()->text(), longText);
  QCOMPARE(main.FClipboardTexts.size(), 2);
  main.listBoxClipboard->setCurrentRow(0);
  main.listBoxClipboard->setFocus();
  QTest::keyClick(main.listBoxClipboard, Qt::Key_C, Qt::ControlModifier);
  QCOMPARE(QGuiApplication::clipboard()->text(), QString("second"));
  QCOMPARE(main.StatusPanel(6)->text(), QString("second"));
}

void MainClipboardTest::clearCommandsTouchOnlyTheirSide() {
  TformMain main;
  Copy("one");
  main.buttonClipboardClear->click();
  QVERIFY(QGuiApplication::clipboard()->text().isEmpty());
  QVERIFY(main.StatusPanel(6)->text().isEmpty());
  QCOMPARE(main.FClipboardTexts, QStringList{"one"});
  Copy("two");
  main.popupClipboardList->trigger();
  QVERIFY(main.FClipboardTexts.isEmpty());
  QCOMPARE(main.listBoxClipboard->count(), 0);
  QCOMPARE(QGuiApplication::clipboard()->text(), QString("two"));
}

void MainClipboardTest::selectionAddedByCommandAndByEditorDrop() {
  TformMain main;
  main.show();
  TformChild *child = OpenWrittenFile(main, FDir->filePath("a.txt"), "abc def");
  QVERIFY(child);
  TCustomSrcEdit *view = child->GetActiveEditor();
  view->SetSelStart(0);
  view->SetSelEnd(3);
  main.actionAddToClipboardList->trigger();
  QCOMPARE(main.FClipboardTexts, QStringList{"abc"});
  QVERIFY(QGuiApplication::clipboard()->text().isEmpty());
  QVERIFY(main.StatusPanel(6)->text().isEmpty());
  QVERIFY(main.ClipboardDragOver(view));
  view->SetSelStart(4);
  view->SetSelEnd(7);
  main.ClipboardDragDrop(view);
  QCOMPARE(main.FClipboardTexts, (QStringList{"def", "abc"}));
}

void MainClipboardTest::dropFromElsewhereIsRefused() {
  TformMain main;
  main.show();
  QLineEdit other;
  QVERIFY(!main.ClipboardDragOver(&other));
  QVERIFY(!main.ClipboardDragOver(nullptr));
  // A drop with no editor behind it, as from another program.
  QMimeData data;
  data.setText("from outside");
  QWidget *target = main.listBoxClipboard->viewport();
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &enter);
  QVERIFY(!enter.isAccepted());
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &drop);
  QVERIFY(!drop.isAccepted());
  QVERIFY(main.FClipboardTexts.isEmpty());
}

void MainClipboardTest::leftChainTakesNoMoreChanges() {
  TformMain main;
  QCOMPARE(main.FNextClipboardViewer, 0);
  main.LeaveClipboardChain();
  QCOMPARE(main.FNextClipboardViewer, -1);
  Copy("after");
  QVERIFY(main.FClipboardTexts.isEmpty());
  main.JoinClipboardChain();
  main.JoinClipboardChain();
  Copy("again");
  QCOMPARE(main.FClipboardTexts, QStringList{"again"});
}

QTEST_MAIN(MainClipboardTest)
#include "MainClipboard_test.moc"
