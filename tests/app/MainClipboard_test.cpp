// Tests of the clipboard history: the list, status panel 6, the paste items, its commands and drops.
#include "DocumentTestSupport.h"

#include "app/uMain.h"
#include "documents/ClipboardController.h"
#include "documents/uChild.h"
#include "editor/SrcEdit.h"
#include "platform/ui/ModalRunner.h"
#include "services/uPaths.h"
#include "support/MainWindowFixture.h"

#include <QAction>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

// Follows text from the system clipboard into the history, status panel 6 and the list on the
// clipboard page. A copy changes the history and the panel at once, while the list is filled when
// its page is made, by showing it or by MakePage(). The history keeps the full text, newest first,
// and the panel and list show a shortened form on one line. Pasting and copying back must
// therefore go through the history and not through the row's text. The fixture supplies a main
// window, and init() empties the clipboard, which all tests share.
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
  // Reads the rows from the widget and not from the history, so that a test can compare the two.
  // Callers make the page first.
  QStringList ListTexts(const TformMain &main) const {
    QStringList texts;
    for (int i = 0; i < main.Clipboard().listBoxClipboard->count(); ++i)
      texts << main.Clipboard().listBoxClipboard->item(i)->text();
    return texts;
  }
  static void Copy(const QString &text) { QGuiApplication::clipboard()->setText(text); }

  TMainWindowFixture FFixture;
};

void MainClipboardTest::init() {
  QVERIFY(FFixture.Prepare());
  // The clipboard belongs to the whole application and outlives a test, so text left by the
  // previous one would otherwise still be there.
  QGuiApplication::clipboard()->clear();
}

void MainClipboardTest::cleanup() { FFixture.Release(); }

void MainClipboardTest::copiedTextIsListedAndShown_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("shown");
  // The closing y makes a lost last character visible. 70 characters are shown whole; with z added
  // there are 71, and the shown text becomes 67 characters and three dots, 70 again.
  const QString seventy = QString(69, 'x') + 'y';
  QTest::newRow("70 characters: whole") << seventy << seventy;
  QTest::newRow("71 characters: 67 and dots") << seventy + 'z' << QString(67, 'x') + "...";
  // Every break or tab character gives one blank of its own, so the pair \r\n turns into two
  // blanks and the single \t, \n and \r into one.
  QTest::newRow("breaks and tabs become blanks") << "a\r\nb\tc\nd\re" << "a  b c d e";
  QTest::newRow("one ampersand stays one") << "a&b" << "a&b";
}

void MainClipboardTest::copiedTextIsListedAndShown() {
  QFETCH(QString, text);
  QFETCH(QString, shown);
  TformMain &main = FFixture.Main();
  // The history is kept while the page has not shown; made, the page lists it.
  Copy(text);
  QVERIFY(!main.Clipboard().PageMade());
  // The history holds the text as copied, with its breaks and full length; the shortening applies
  // to what is shown.
  QCOMPARE(main.Clipboard().FClipboardTexts, QStringList{text});
  QCOMPARE(main.StatusPanel(6)->text(), shown);
  // Panel 6 is a plain label: what it paints is the text itself.
  QCOMPARE(main.StatusPanel(6)->textFormat() == Qt::RichText, false);
  main.show();
  main.pageControlFeature->setCurrentWidget(main.pageClipboard);
  QVERIFY(main.Clipboard().PageMade());
  QCOMPARE(ListTexts(main), QStringList{shown});
  QVERIFY(main.Clipboard().listBoxClipboard->isVisible());
}

void MainClipboardTest::repeatInOtherCaseKeepsOneEntry() {
  TformMain &main = FFixture.Main();
  main.Clipboard().MakePage();
  Copy("Hallo Welt");
  Copy("zweiter");
  Copy("Hallo Welt");
  Copy("HALLO WELT");
  // After two copies the order is "zweiter", "Hallo Welt". The third copy repeats an entry and
  // does not move it to the top, and the fourth differs from it in case alone and is not added.
  // The panel still follows the latest copy, capitals included.
  QCOMPARE(main.Clipboard().FClipboardTexts, (QStringList{"zweiter", "Hallo Welt"}));
  QCOMPARE(ListTexts(main), (QStringList{"zweiter", "Hallo Welt"}));
  QCOMPARE(main.StatusPanel(6)->text(), QString("HALLO WELT"));
}

void MainClipboardTest::secretTextIsNeitherListedNorShown() {
  TformMain &main = FFixture.Main();
  Copy("visible");
  auto *data = new QMimeData;
  data->setText("hunter2");
  // This format marks the text as a password manager's secret. The text itself is offered as
  // usual, so the mark alone has to keep it out.
  data->setData("x-kde-passwordManagerHint", "secret");
  // The clipboard takes ownership of the data object, so the test must not delete it.
  QGuiApplication::clipboard()->setMimeData(data);
  QCOMPARE(main.Clipboard().FClipboardTexts, QStringList{"visible"});
  QVERIFY(main.StatusPanel(6)->text().isEmpty());
  main.Clipboard().MakePage();
  // Pressing the button must not bring the secret in by another way than the change signal.
  main.Clipboard().buttonClipboard->click();
  QCOMPARE(main.Clipboard().FClipboardTexts, QStringList{"visible"});
}

void MainClipboardTest::imageEmptiesPanelAndPasteFollowsCodeSheet() {
  TformMain &main = FFixture.Main();
  main.show();
  Copy("text");
  // Text is on the clipboard but no document is open, so there is nothing to paste into.
  QVERIFY(!main.menuEditPaste->isEnabled());
  TformChild *child = OpenWrittenFile(main, FFixture.FilePath("a.html"), "<p>");
  QVERIFY(child);
  QImage image(4, 4, QImage::Format_RGB32);
  image.fill(Qt::red);
  QGuiApplication::clipboard()->setImage(image);
  QVERIFY(main.StatusPanel(6)->text().isEmpty());
  // The image replaces the text on the clipboard and empties the panel, but the history keeps its
  // earlier entry.
  QCOMPARE(main.Clipboard().FClipboardTexts, QStringList{"text"});
  QVERIFY(main.menuEditPaste->isEnabled());
  QVERIFY(main.barEditPaste->isEnabled());
  child->advTabSet->setCurrentIndex(1);
  // Called after the sheet change to bring the paste items up to date, since the clipboard itself
  // has not changed. Away from the code sheet they must be disabled.
  main.Clipboard().DoShowClipboard();
  QVERIFY(!main.menuEditPaste->isEnabled());
  QVERIFY(!main.popupPaste->isEnabled());
}

void MainClipboardTest::insertGivesFullTextAtCaret() {
  TformMain &main = FFixture.Main();
  main.show();
  TformChild *child = OpenWrittenFile(main, FFixture.FilePath("a.txt"), "X");
  QVERIFY(child);
  // 85 characters with a break and a tab, so the row shows a shortened form. Inserting the row's
  // text instead of the history entry would fail the comparison.
  const QString text = "a\r\n\tb" + QString(80, 'c');
  Copy(text);
  main.Clipboard().MakePage();
  main.Clipboard().listBoxClipboard->setCurrentRow(0);
  // The signal is emitted directly in place of a mouse double click. The caret stands at the start
  // of the file, so the text lands before the X.
  Q_EMIT main.Clipboard().listBoxClipboard->itemDoubleClicked(main.Clipboard().listBoxClipboard->item(0));
  QCOMPARE(child->srcEdit->Text(), text + "X");
  // With the notes sheet shown nothing is inserted.
  child->advTabSet->setCurrentIndex(1);
  main.Clipboard().InsertFromClipboard();
  QCOMPARE(child->srcEdit->Text(), text + "X");
}

void MainClipboardTest::copyBackByItemAndByCtrlC() {
  TformMain &main = FFixture.Main();
  main.show();
  const QString longText = QString(90, 'L');
  Copy(longText);
  Copy("second");
  // Brings the menu's items up to date as before it opens. Without a page, and later without a
  // selected row, there is nothing to copy.
  main.Clipboard().popupClipboardPopup();
  QVERIFY(!main.popupClipboardCopy->isEnabled());
  // Made after the copies, the list stands beside the history row for row.
  main.Clipboard().MakePage();
  main.Clipboard().popupClipboardPopup();
  QVERIFY(!main.popupClipboardCopy->isEnabled());
  // The newest entry is row 0, so row 1 is the long text. Its row is shortened, yet the clipboard
  // must get all 90 characters.
  main.Clipboard().listBoxClipboard->setCurrentRow(1);
  main.Clipboard().popupClipboardPopup();
  QVERIFY(main.popupClipboardCopy->isEnabled());
  main.popupClipboardCopy->trigger();
  QCOMPARE(QGuiApplication::clipboard()->text(), longText);
  // Copying back puts the text on the clipboard again, which counts as a repeat and adds no third
  // entry.
  QCOMPARE(main.Clipboard().FClipboardTexts.size(), 2);
  main.Clipboard().listBoxClipboard->setCurrentRow(0);
  main.Clipboard().listBoxClipboard->setFocus();
  QTest::keyClick(main.Clipboard().listBoxClipboard, Qt::Key_C, Qt::ControlModifier);
  QCOMPARE(QGuiApplication::clipboard()->text(), QString("second"));
  QCOMPARE(main.StatusPanel(6)->text(), QString("second"));
}

void MainClipboardTest::clearCommandsTouchOnlyTheirSide() {
  TformMain &main = FFixture.Main();
  main.Clipboard().MakePage();
  Copy("one");
  // This button empties the system clipboard and with it the panel, while the history stays. The
  // menu command further down does the reverse.
  main.Clipboard().buttonClipboardClear->click();
  QVERIFY(QGuiApplication::clipboard()->text().isEmpty());
  QVERIFY(main.StatusPanel(6)->text().isEmpty());
  QCOMPARE(main.Clipboard().FClipboardTexts, QStringList{"one"});
  Copy("two");
  main.popupClipboardList->trigger();
  QVERIFY(main.Clipboard().FClipboardTexts.isEmpty());
  QCOMPARE(main.Clipboard().listBoxClipboard->count(), 0);
  QCOMPARE(QGuiApplication::clipboard()->text(), QString("two"));
}

void MainClipboardTest::selectionAddedByCommandAndByEditorDrop() {
  TformMain &main = FFixture.Main();
  main.show();
  TformChild *child = OpenWrittenFile(main, FFixture.FilePath("a.txt"), "abc def");
  QVERIFY(child);
  TCustomSrcEdit *view = child->GetActiveEditor();
  view->SetSelStart(0);
  // The end position is exclusive: 0 to 3 selects "abc", and 4 to 7 below selects "def".
  view->SetSelEnd(3);
  main.actionAddToClipboardList->trigger();
  QCOMPARE(main.Clipboard().FClipboardTexts, QStringList{"abc"});
  // The selection goes straight into the history; the clipboard and the panel stay empty.
  QVERIFY(QGuiApplication::clipboard()->text().isEmpty());
  QVERIFY(main.StatusPanel(6)->text().isEmpty());
  QVERIFY(main.Clipboard().ClipboardDragOver(view));
  view->SetSelStart(4);
  view->SetSelEnd(7);
  main.Clipboard().ClipboardDragDrop(view);
  QCOMPARE(main.Clipboard().FClipboardTexts, (QStringList{"def", "abc"}));
}

void MainClipboardTest::dropFromElsewhereIsRefused() {
  TformMain &main = FFixture.Main();
  main.show();
  QLineEdit other;
  QVERIFY(!main.Clipboard().ClipboardDragOver(&other));
  QVERIFY(!main.Clipboard().ClipboardDragOver(nullptr));
  // A drop with no editor behind it, as from another program.
  QMimeData data;
  data.setText("from outside");
  main.Clipboard().MakePage();
  QWidget *target = main.Clipboard().listBoxClipboard->viewport();
  // The events are sent straight to the viewport, where a list widget receives its drops. They
  // carry text but come from no drag started in an editor.
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &enter);
  QVERIFY(!enter.isAccepted());
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &drop);
  QVERIFY(!drop.isAccepted());
  QVERIFY(main.Clipboard().FClipboardTexts.isEmpty());
}

void MainClipboardTest::leftChainTakesNoMoreChanges() {
  TformMain &main = FFixture.Main();
  // The field reads 0 while the window takes clipboard changes and -1 once it has left the chain.
  QCOMPARE(main.Clipboard().FNextClipboardViewer, 0);
  main.Clipboard().LeaveClipboardChain();
  QCOMPARE(main.Clipboard().FNextClipboardViewer, -1);
  Copy("after");
  QVERIFY(main.Clipboard().FClipboardTexts.isEmpty());
  main.Clipboard().JoinClipboardChain();
  main.Clipboard().JoinClipboardChain();
  Copy("again");
  // Joining again does not fetch the text copied in between, and after joining twice a copy still
  // gives one entry.
  QCOMPARE(main.Clipboard().FClipboardTexts, QStringList{"again"});
}

QTEST_MAIN(MainClipboardTest)
#include "MainClipboard_test.moc"
