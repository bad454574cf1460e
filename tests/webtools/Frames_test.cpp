// Tests of the frameset wizard and its builder, against fixture framesets.
#include "../documents/DocumentTestSupport.h"

#include "app/uMain.h"
#include "documents/uChild.h"
#include "editor/SrcEdit.h"
#include "platform/ui/ModalRunner.h"
#include "webtools/uFrames.h"
#include "support/MainWindowFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

namespace {

// Compares framesets from the wizard dialog and from the plain builder with stored texts and with
// a few structural rules. Most tests set the controls of a TformFrames directly and catch its
// output in a callback; one runs the whole way from the menu action to the lines of an open
// document. The stored texts are read here, and a file that cannot be opened gives an empty
// string, so callers must check for that before comparing.
QString ExpectedFrameset(const QString &name) {
  QFile file(QStringLiteral(HV_TEST_FIXTURES "/frames/") + name + QStringLiteral(".expected"));
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

class FramesTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void cleanup();
  void builtFrameset_data();
  void builtFrameset();
  void everyLayoutClosesItsFramesets();
  void layoutSetsLabelsSizesAndFieldC_data();
  void layoutSetsLabelsSizesAndFieldC();
  void doubleClickInsertsAtOnce();
  void cancelInsertsNothing();
};

void FramesTest::cleanup() {
  // Needed after doubleClickInsertsAtOnce, which opens a document and installs an answerer; the
  // other tests leave nothing global behind.
  ForgetDocuments();
  SetModalAnswerer(nullptr);
}

void FramesTest::builtFrameset_data() {
  QTest::addColumn<QString>("name");
  QTest::newRow("initial state") << "layout0-initial";
  QTest::newRow("layout 6 example") << "layout6-example";
  QTest::newRow("layout 8 initial sizes") << "layout8-sizes";
  QTest::newRow("layout 7 pixels, borders, options off") << "layout7-pixels-borders";
}

void FramesTest::builtFrameset() {
  QFETCH(QString, name);
  QString inserted;
  // The callback writes into a local by reference, so that string is declared first and outlives
  // the dialog.
  TformFrames dialog(nullptr, [&inserted](const QString &text) { inserted = text; });
  if (name == "layout6-example") {
    // The layout is chosen before the rest because a change of layout sets the size fields.
    dialog.listViewFrames->setCurrentRow(6);
    dialog.editA->setText("top");
    dialog.editB->setText("left");
    dialog.editC->setText("right");
    for (QCheckBox *box : {dialog.checkBoxAutoA, dialog.checkBoxAutoB, dialog.checkBoxAutoC})
      box->setChecked(false);
    // Touches frame A only, so the expected text covers frames with and without the option side by
    // side.
    dialog.checkBoxScrollbarA->setChecked(false);
  } else if (name == "layout8-sizes") {
    // The size fields are left alone: with the "*" boxes off, the sizes that layout 8 brings along
    // are what gets written.
    dialog.listViewFrames->setCurrentRow(8);
    dialog.editA->setText("a");
    dialog.editB->setText("b");
    dialog.editC->setText("c");
    for (QCheckBox *box : {dialog.checkBoxAutoA, dialog.checkBoxAutoB, dialog.checkBoxAutoC})
      box->setChecked(false);
  } else if (name == "layout7-pixels-borders") {
    dialog.listViewFrames->setCurrentRow(7);
    dialog.editA->setText("a");
    dialog.editB->setText("b");
    dialog.editC->setText("c");
    // Only frame A gives up its "*", so the result mixes a fixed size with automatic ones.
    dialog.checkBoxAutoA->setChecked(false);
    dialog.checkBoxPercent->setChecked(false);
    dialog.checkBoxBorders->setChecked(true);
    dialog.checkBoxResizeB->setChecked(false);
    dialog.checkBoxResizeC->setChecked(false);
    dialog.checkBoxScrollbarC->setChecked(false);
  }
  dialog.buttonOk->click();
  const QString expected = ExpectedFrameset(name);
  // A fixture that failed to open would otherwise match a dialog that inserted nothing.
  QVERIFY(!expected.isEmpty());
  QCOMPARE(inserted, expected);
  QCOMPARE(dialog.result(), 1);
}

void FramesTest::everyLayoutClosesItsFramesets() {
  for (int layout = 0; layout < FrameLayoutCount; ++layout) {
    TFrameChoices choices;
    choices.Layout = layout;
    const QString text = BuildFrameset(choices);
    QCOMPARE(text.count("<frameset"), text.count("</frameset>"));
    // The blank after "<frame" keeps "<frameset" out of the count. Layouts 0 to 3 have two frames,
    // the later ones three.
    QCOMPARE(text.count("<frame "), layout < 4 ? 2 : 3);
    QVERIFY(text.endsWith("\r\n</frameset>"));
  }
  TFrameChoices outside;
  // The count is one past the last valid layout, the nearest value that must give an empty text.
  outside.Layout = FrameLayoutCount;
  QCOMPARE(BuildFrameset(outside), QString());
}

void FramesTest::layoutSetsLabelsSizesAndFieldC_data() {
  QTest::addColumn<int>("layout");
  QTest::addColumn<QStringList>("labels");
  QTest::addColumn<QList<int>>("sizes");
  QTest::addColumn<bool>("fieldC");
  // A layout with two frames lists two sizes, so the third size field is not compared; its label
  // falls back to "Frame:" and field C is off.
  QTest::newRow("0") << 0 << QStringList{"Frame links:", "Frame rechts:", "Frame:"} << QList<int>{30, 70} << false;
  QTest::newRow("3") << 3 << QStringList{"Frame oben:", "Frame unten:", "Frame:"} << QList<int>{70, 30} << false;
  QTest::newRow("4") << 4 << QStringList{"Frame oben:", "Frame mittig:", "Frame unten:"} << QList<int>{10, 80, 10}
                     << true;
  // The first size belongs to the upper row and the other two share the row below, so only 30 and
  // 70 add up to 100. In layouts 4 and 9 the three sizes share one direction: 10 + 80 + 10.
  QTest::newRow("7") << 7 << QStringList{"Frame oben:", "Frame links:", "Frame rechts:"} << QList<int>{30, 30, 70}
                     << true;
  QTest::newRow("9") << 9 << QStringList{"Frame links:", "Frame mittig:", "Frame rechts:"}
                     << QList<int>{10, 80, 10} << true;
}

void FramesTest::layoutSetsLabelsSizesAndFieldC() {
  QFETCH(int, layout);
  QFETCH(QStringList, labels);
  QFETCH(QList<int>, sizes);
  QFETCH(bool, fieldC);
  TformFrames dialog(nullptr, {});
  // Row 0 is current from the start, and setting the same row again sends no change signal. The
  // case for layout 0 therefore checks the state the constructor leaves.
  QCOMPARE(dialog.listViewFrames->currentRow(), 0);
  dialog.listViewFrames->setCurrentRow(layout);
  const char *names[] = {"labelA", "labelB", "labelC"};
  QSpinBox *fields[] = {dialog.editSizeA, dialog.editSizeB, dialog.editSizeC};
  for (int f = 0; f < 3; ++f) {
    // Labels are found by object name; renaming one makes findChild return null and this line
    // crash.
    QCOMPARE(dialog.findChild<QLabel *>(names[f])->text(), labels[f]);
    if (f < sizes.size())
      QCOMPARE(fields[f]->value(), sizes[f]);
  }
  QCOMPARE(dialog.editC->isEnabled(), fieldC);
  QCOMPARE(dialog.checkBoxAutoC->isEnabled(), fieldC);
  // The size field follows its "*" box, and stays off while frame C is off.
  QVERIFY(!dialog.editSizeA->isEnabled());
  dialog.checkBoxAutoA->setChecked(false);
  dialog.checkBoxAutoC->setChecked(false);
  QVERIFY(dialog.editSizeA->isEnabled());
  QCOMPARE(dialog.editSizeC->isEnabled(), fieldC);
}

void FramesTest::doubleClickInsertsAtOnce() {
  TMainWindowFixture fixture;
  QVERIFY(fixture.Prepare());
  TformMain &main = fixture.Main();
  main.show();
  // The action needs an open document, which also receives the inserted text.
  TformChild *child = OpenWrittenFile(main, fixture.FilePath("a.html"), "");
  QVERIFY(child);
  QVERIFY(main.actionExtrasFrame->isEnabled());
  SetModalAnswerer([](const TModalRequest &request) -> std::optional<TModalReply> {
    auto *dialog = qobject_cast<TformFrames *>(request.Dialog);
    // The name has to be set before the signal, because the double click inserts at once and ends
    // the dialog.
    dialog->editA->setText("x");
    dialog->listViewFrames->setCurrentRow(2);
    Q_EMIT dialog->listViewFrames->itemDoubleClicked(dialog->listViewFrames->item(2));
    // Hands back the result the double click gave the dialog, so the caller sees what a user's
    // double click would produce.
    return TModalReply{dialog->result()};
  });
  main.actionExtrasFrame->trigger();
  // The untouched "*" boxes give "*, *", and borders that are off by default give the three zeros.
  QCOMPARE(child->GetActiveEditor()->Lines()->Get(0),
           QStringLiteral("<frameset rows=\"*, *\" border=\"0\" frameborder=\"0\" framespacing=\"0\">"));
  // The typed name changes only the name attribute; the src stays the one of the layout.
  QCOMPARE(child->GetActiveEditor()->Lines()->Get(1), QStringLiteral("  <frame name=\"x\" src=\"top.html\" />"));
}

void FramesTest::cancelInsertsNothing() {
  bool inserted = false;
  TformFrames dialog(nullptr, [&inserted](const QString &) { inserted = true; });
  dialog.buttonCancel->click();
  QVERIFY(!inserted);
  QCOMPARE(dialog.result(), 2);
}

QTEST_MAIN(FramesTest)
#include "Frames_test.moc"
