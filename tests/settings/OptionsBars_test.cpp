// Tests of the toolbar editor as the Options menu opens it, and of the style preview window.
#include "DocumentTestSupport.h"

#include "app/uMain.h"
#include "platform/ui/ModalRunner.h"
#include "settings/uOptionsBars.h"
#include "settings/uOptionsStylePreview.h"
#include "support/MainWindowFixture.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolBar>
#include <QtTest>

namespace {
// A widget in a toolbar is shown or hidden through the action the toolbar made for it, so the
// tests need that action, not the line box. Null if the box is not in the toolbar.
QAction *LineField(TformMain &main) {
  for (QAction *item : main.barEdit->actions())
    if (main.barEdit->widgetForAction(item) == main.barEditLine)
      return item;
  return nullptr;
}

// Compares the whole text. -1 means no such row and must not be passed to Check(), which uses the
// item without a test.
int RowOf(const QListWidget *list, const QString &text) {
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->text() == text)
      return i;
  return -1;
}

void Check(QListWidget *list, int row, bool checked) {
  list->item(row)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}
}  // namespace

// RunEditor() opens the toolbar editor through the main window's own command and presses OK or
// cancel after a script has changed check marks. Tests then look at the toolbars and their actions
// to see what was taken over. Tests of the form's layout build it directly on a TOptionsBarsHost,
// without a main window. List row and button list share their index: row 0 belongs to
// listBoxButtons[0].
class OptionsBarsTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init();
  void cleanup();
  void rowsShowTheToolbarsAndTheirItems();
  void hiddenToolbarKeepsItsButtons();
  void gotoLineTakesTheLineBoxAlong();
  void previewItemsAreLeftAlone();
  void cancelChangesNothing();
  void rowsWithoutButtonListShowTheirNote_data();
  void rowsWithoutButtonListShowTheirNote();
  void missingToolbarKeepsItsDefaultRow();
  void stylePreviewFreesItselfOnClose();

private:
  // Opens the editor through its command; `script` runs while it is shown,
  // then "&OK" (accept) or "&Abbrechen" is pressed.
  void RunEditor(TformMain &main, bool accept, const std::function<void(TformOptionsBars &)> &script) {
    // Shows that the command really opened the editor; otherwise the script's checks would be
    // skipped unnoticed.
    bool ran = false;
    SetModalAnswerer([&](const TModalRequest &request) -> std::optional<TModalReply> {
      auto *form = qobject_cast<TformOptionsBars *>(request.Dialog);
      if (!form)
        return TModalReply{};
      ran = true;
      script(*form);
      (accept ? form->buttonOk : form->buttonCancel)->click();
      // The click has already set the form's result, so the command gets the same answer as from a
      // real button press.
      return TModalReply{form->result()};
    });
    main.actionOptionsBars->trigger();
    // The handler above refers to locals of this call, so it is replaced before they go.
    SetModalAnswerer([](const TModalRequest &) { return TModalReply{}; });
    QVERIFY(ran);
  }

  TMainWindowFixture FFixture;
};

void OptionsBarsTest::init() {
  QVERIFY(FFixture.Prepare());
}

void OptionsBarsTest::cleanup() { FFixture.Release(); }

void OptionsBarsTest::rowsShowTheToolbarsAndTheirItems() {
  TformMain main;
  // Hidden before the editor opens, so that row 3 has to appear without a check mark.
  main.barExtras->hide();
  RunEditor(main, false, [&](TformOptionsBars &form) {
    QCOMPARE(form.listBoxBars->count(), 8);
    QCOMPARE(form.listBoxBars->item(1)->text(), main.barEdit->windowTitle());
    QCOMPARE(form.listBoxBars->item(3)->checkState(), Qt::Unchecked);
    QCOMPARE(form.listBoxBars->item(0)->checkState(), Qt::Checked);
    const QList<QAction *> items = TformMain::ToolbarButtonItems(main.barTool);
    QCOMPARE(form.listBoxButtons[0]->count(), items.size());
    QCOMPARE(form.listBoxButtons[0]->item(0)->text(), items[0]->text());
    // Combo boxes and line boxes have no row.
    QCOMPARE(RowOf(form.listBoxButtons[1], main.barEditGotoLine->text()) >= 0, true);
    QCOMPARE(form.listBoxButtons[1]->count(), TformMain::ToolbarButtonItems(main.barEdit).size());
  });
}

void OptionsBarsTest::hiddenToolbarKeepsItsButtons() {
  TformMain main;
  QAction *second = TformMain::ToolbarButtonItems(main.barTool).value(1);
  QVERIFY(second);
  // One button is off before the toolbar is hidden, so the test can tell kept states from states
  // that were all reset.
  second->setVisible(false);
  RunEditor(main, true, [&](TformOptionsBars &form) {
    QCOMPARE(form.listBoxButtons[0]->item(1)->checkState(), Qt::Unchecked);
    Check(form.listBoxBars, 0, false);
  });
  // The main window is never shown here, so isVisible() would be false for any toolbar; isHidden()
  // reads the toolbar's own setting.
  QVERIFY(main.barTool->isHidden());
  QVERIFY(!second->isVisible());
  // Hiding the toolbar leaves its buttons' own states alone: the first stays on and the second
  // off, now and after the toolbar comes back.
  QVERIFY(TformMain::ToolbarButtonItems(main.barTool).value(0)->isVisible());
  RunEditor(main, true, [&](TformOptionsBars &form) {
    Check(form.listBoxBars, 0, true);
  });
  QVERIFY(!main.barTool->isHidden());
  QVERIFY(!second->isVisible());
  QVERIFY(TformMain::ToolbarButtonItems(main.barTool).value(0)->isVisible());
}

void OptionsBarsTest::gotoLineTakesTheLineBoxAlong() {
  TformMain main;
  QAction *field = LineField(main);
  QVERIFY(field);
  RunEditor(main, true, [&](TformOptionsBars &form) {
    // Only the button has a row; the line box beside it has to follow that check mark.
    Check(form.listBoxButtons[1], RowOf(form.listBoxButtons[1], main.barEditGotoLine->text()), false);
  });
  QVERIFY(!main.barEditGotoLine->isVisible());
  QVERIFY(!field->isVisible());
  // The menu's command is a separate action and stays.
  QVERIFY(main.actionGotoLine->isVisible());
  RunEditor(main, true, [&](TformOptionsBars &form) {
    Check(form.listBoxButtons[1], RowOf(form.listBoxButtons[1], main.barEditGotoLine->text()), true);
  });
  QVERIFY(main.barEditGotoLine->isVisible());
  QVERIFY(field->isVisible());
}

void OptionsBarsTest::previewItemsAreLeftAlone() {
  TformMain main;
  // One preview button off and one on, so that a change in either direction would be noticed.
  main.barOptionsBrowserPreviewIE->setVisible(false);
  main.barOptionsBrowserPreviewMOZ->setVisible(true);
  RunEditor(main, true, [&](TformOptionsBars &form) {
    // The two preview buttons get no row, hence two fewer than the toolbar has.
    QCOMPARE(form.listBoxButtons[2]->count(), TformMain::ToolbarButtonItems(main.barOptions).size() - 2);
    for (int i = 0; i < form.listBoxButtons[2]->count(); ++i)
      Check(form.listBoxButtons[2], i, true);
  });
  QVERIFY(!main.barOptionsBrowserPreviewIE->isVisible());
  QVERIFY(main.barOptionsBrowserPreviewMOZ->isVisible());
}

void OptionsBarsTest::cancelChangesNothing() {
  TformMain main;
  RunEditor(main, false, [&](TformOptionsBars &form) {
    Check(form.listBoxBars, 4, false);
    // Unchecks every button in every list, so that anything taken over despite the cancel shows up
    // below.
    for (QListWidget *list : form.listBoxButtons)
      for (int i = 0; i < list->count(); ++i)
        Check(list, i, false);
  });
  QVERIFY(!main.barInsert->isHidden());
  for (QToolBar *bar : {main.barTool, main.barEdit, main.barExtras, main.barInsert})
    for (QAction *item : TformMain::ToolbarButtonItems(bar))
      QVERIFY2(item->isVisible(), qPrintable(item->objectName()));
}

void OptionsBarsTest::rowsWithoutButtonListShowTheirNote_data() {
  QTest::addColumn<int>("row");
  QTest::addColumn<QString>("note");  // a part of the note; empty for a button list
  QTest::newRow("Bearbeiten") << 1 << "";
  QTest::newRow("Programme") << 5 << "'Optionen | Programme'";
  QTest::newRow("Plugins") << 6 << "'Optionen | Plugins & Scripts'";
}

void OptionsBarsTest::rowsWithoutButtonListShowTheirNote() {
  QFETCH(int, row);
  QFETCH(QString, note);
  TOptionsBarsHost host;
  TformOptionsBars form(host);
  // Child widgets count as visible only when their window is shown.
  form.show();
  form.listBoxBars->setCurrentRow(row);
  QCOMPARE(form.labelText->isVisible(), !note.isEmpty());
  QCOMPARE(form.labelButtons->isVisible(), note.isEmpty());
  // Rows 5 and 6 lie past the last button list, so for them every list is hidden and the note
  // takes their place.
  for (int i = 0; i < int(form.listBoxButtons.size()); ++i)
    QCOMPARE(form.listBoxButtons[size_t(i)]->isVisible(), i == row);
  if (!note.isEmpty())
    QVERIFY2(form.labelText->text().contains(note), qPrintable(form.labelText->text()));
}

void OptionsBarsTest::missingToolbarKeepsItsDefaultRow() {
  // The toolbars are declared before the form and so outlive it.
  QToolBar tool, programs;
  tool.setWindowTitle("Werkzeuge");
  programs.setWindowTitle("Meine Programme");
  tool.addAction("Eins")->setObjectName("one");
  TOptionsBarsHost host;
  // Only places 0 and 5 get a toolbar. Row 1 has none and keeps its built-in caption "Bearbeiten".
  host.Bars[0] = &tool;
  host.Bars[5] = &programs;
  host.Items = &TformMain::ToolbarButtonItems;
  TformOptionsBars form(host);
  QCOMPARE(form.listBoxBars->item(0)->text(), QString("Werkzeuge"));
  QCOMPARE(form.listBoxBars->item(1)->text(), QString("Bearbeiten"));
  QCOMPARE(form.listBoxBars->item(5)->text(), QString("Meine Programme"));
  QCOMPARE(form.listBoxButtons[0]->count(), 1);
  // OK has to cope with the empty places as well and still end with result 1.
  form.buttonOk->click();
  QCOMPARE(form.result(), 1);
}

void OptionsBarsTest::stylePreviewFreesItselfOnClose() {
  // Never deleted here: the window frees itself when it is closed.
  auto *preview = new TformOptionsStylePreview;
  QCOMPARE(formOptionsStylePreview, preview);
  QSignalSpy destroyed(preview, &QObject::destroyed);
  preview->show();
  preview->close();
  // The deletion is only queued by close(), and no event loop runs in this test, so the queued
  // deletes are carried out by hand.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCOMPARE(destroyed.count(), 1);
  // The global must not keep pointing at the freed window.
  QCOMPARE(formOptionsStylePreview, nullptr);
}

QTEST_MAIN(OptionsBarsTest)
#include "OptionsBars_test.moc"
