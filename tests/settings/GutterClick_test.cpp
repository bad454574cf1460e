// Tests of the gutter click actions dialog.
#include "platform/ui/ModalRunner.h"
#include "settings/uGutterClick.h"

#include <QComboBox>
#include <QtTest>

// Runs the dialog for the gutter click actions with an installed answerer in the user's place: it
// notes what the right box shows, changes the middle one and replies with OK or Cancel. The
// actions returned are then compared with the row. The declaration here lets TGutterClickActions
// travel in a QVariant, which the test table needs.
Q_DECLARE_METATYPE(TGutterClickActions)

class GutterClickTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // The answerer refers to local variables of the test, so it must not stay installed after that
  // test returns.
  void cleanup() { SetModalAnswerer(nullptr); }
  void answerDecidesWhatComesBack_data();
  void answerDecidesWhatComesBack();
  void colourEntriesWithOneTextDifferByIcon();
};

void GutterClickTest::answerDecidesWhatComesBack_data() {
  QTest::addColumn<int>("answer");
  QTest::addColumn<int>("newMiddle");
  QTest::addColumn<int>("shownRight");
  QTest::addColumn<TGutterClickActions>("expected");
  // The right button at -1 shows no entry and OK keeps it; the same action twice is allowed.
  QTest::newRow("ok keeps -1") << 1 << 3 << -1 << TGutterClickActions{6, 3, -1};
  QTest::newRow("ok with same action twice") << 1 << 6 << -1 << TGutterClickActions{6, 6, -1};
  // The middle box is changed to 3 here too, but Cancel has to give back the 14 passed in.
  QTest::newRow("cancel keeps all") << 2 << 3 << -1 << TGutterClickActions{6, 14, -1};
}

void GutterClickTest::answerDecidesWhatComesBack() {
  QFETCH(int, answer);
  QFETCH(int, newMiddle);
  QFETCH(int, shownRight);
  QFETCH(TGutterClickActions, expected);
  // A combo box without a choice reports -1, so -2 shows that the answerer was never called.
  int seenRight = -2;
  SetModalAnswerer([&](const TModalRequest &request) -> std::optional<TModalReply> {
    auto *form = qobject_cast<TformGutterClick *>(request.Dialog);
    seenRight = form->comboBoxRight->currentIndex();
    form->comboBoxMiddle->setCurrentIndex(newMiddle);
    return TModalReply{answer};
  });
  QCOMPARE(DoChangeGutterClickActions({6, 14, -1}, nullptr), expected);
  QCOMPARE(seenRight, shownRight);
}

void GutterClickTest::colourEntriesWithOneTextDifferByIcon() {
  TformGutterClick form;
  QCOMPARE(form.comboBoxLeft->count(), 15);
  // Entries 6 and 7 read the same, so their icons are compared as drawn pixels.
  QCOMPARE(form.comboBoxLeft->itemText(6), form.comboBoxLeft->itemText(7));
  QVERIFY(form.comboBoxLeft->itemIcon(6).pixmap(16).toImage() != form.comboBoxLeft->itemIcon(7).pixmap(16).toImage());
  QCOMPARE(form.comboBoxRight->itemText(0), QString("Keine Aktion"));
}

QTEST_MAIN(GutterClickTest)
#include "GutterClick_test.moc"
