// Tests of the main window's colour page: the document's colour list, the fields and pickers, and its commands.
#include "../documents/DocumentTestSupport.h"

#include "app/uMain.h"
#include "documents/uChild.h"
#include "editor/SrcEdit.h"
#include "platform/ui/ModalRunner.h"
#include "services/widgets/hvColorListBox.h"
#include "services/ColorHelpers.h"
#include "webtools/ColorPageController.h"
#include "webtools/SearchController.h"
#include "webtools/hvColorPickers.h"
#include "webtools/uColor.h"
#include "support/MainWindowFixture.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Drives the colour page inside a main window and checks it against the open document and the
// search page. Each test opens a written file with the list tab in view and then works the fields,
// sliders, list rows or commands. Data runs both ways: the document's text fills the list, and a
// page colour or list item goes back into the editor or the search fields. FPageColor holds the
// page's current colour, and several tests set it beforehand so that a later change can be traced
// to the step under test.
class ColorPageTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void init();
  void cleanup();
  void listsDocumentColours();
  void tabsShowTheirGroups();
  void fields_data();
  void fields();
  void hueFromPickerShown();
  void insertButtonAndDoubleClick();
  void searchAndReplaceListItem();
  void popupStates();
  void colourFromImageViewer();

private:
  // A main window with a document holding `text`, the colour page in view on the tab "Liste".
  TformChild *Open(TformMain &main, const QByteArray &text);
  QStringList ListItems(const TformMain &main) const;
  TMainWindowFixture FFixture;
};

void ColorPageTest::init() {
  QVERIFY(FFixture.Prepare());
}

// Windows a test left open are deleted before the fixture is released. The modal answerer is
// removed so that the next test does not call a lambda whose captured locals are gone.
void ColorPageTest::cleanup() {
  delete formColor.data();
  delete formColorDialog.data();
  FFixture.Release();
  SetModalAnswerer(nullptr);
}

// The list tab is chosen before the file is opened because a refresh leaves the list alone while
// another tab is in front. Tests read the list straight after this call.
TformChild *ColorPageTest::Open(TformMain &main, const QByteArray &text) {
  main.show();
  main.ColorPage().SetActiveTab(0);
  main.Host().ShowPageInView(main.pageColor);
  return OpenWrittenFile(main, FFixture.FilePath("a.html"), text);
}

QStringList ColorPageTest::ListItems(const TformMain &main) const {
  QStringList items;
  for (int i = 0; i < main.ColorPage().listBoxColorList->count(); ++i)
    items << main.ColorPage().listBoxColorList->item(i)->text();
  return items;
}

void ColorPageTest::listsDocumentColours() {
  TformMain &main = FFixture.Main();
  QVERIFY(Open(main, "<p style=\"color:#FFF\">#fff &#169;</p>\r\n<b>#ffffff #12345</b>"));
  // Five hash marks give three items: #fff repeats #FFF in another case, #12345 has five digits,
  // and the reference &#169; counts as #169. The list is sorted, whereas document order would
  // begin with #FFF.
  QCOMPARE(ListItems(main), (QStringList{"#169", "#FFF", "#ffffff"}));
  QCOMPARE(main.ColorPage().listBoxColorList->currentRow(), 0);
  // Dragged onto a document, an item is its text as written.
  std::unique_ptr<QMimeData> dragged(
      main.ColorPage().listBoxColorList->model()->mimeData({main.ColorPage().listBoxColorList->model()->index(2, 0)}));
  QCOMPARE(dragged->text(), QStringLiteral("#ffffff"));
  // Another tab leaves the list as it is; F5 fills it again.
  main.ColorPage().listBoxColorList->clear();
  main.ColorPage().advTabSetColor->setCurrentIndex(1);
  main.RefreshColorList();
  QCOMPARE(main.ColorPage().listBoxColorList->count(), 0);
  main.ColorPage().advTabSetColor->setCurrentIndex(0);
  // Emptied once more after the tab change, so the three items counted below can come only from
  // F5.
  main.ColorPage().listBoxColorList->clear();
  QTest::keyClick(main.ColorPage().listBoxColorList, Qt::Key_F5);
  QCOMPARE(main.ColorPage().listBoxColorList->count(), 3);
}

void ColorPageTest::tabsShowTheirGroups() {
  TformMain &main = FFixture.Main();
  QVERIFY(Open(main, ""));
  // Open leaves tab 0 in front, so beginning with 1 and ending with 0 makes each step a real
  // change. A widget counts as visible only when its parents are shown too, which is why the page
  // must be in view.
  for (int tab : {1, 2, 0}) {
    main.ColorPage().advTabSetColor->setCurrentIndex(tab);
    QCOMPARE(main.ColorPage().groupBoxColorList->isVisible(), tab == 0);
    QCOMPARE(main.ColorPage().groupBoxColorRGB->isVisible(), tab == 1);
    QCOMPARE(main.ColorPage().groupBoxColorHSV->isVisible(), tab == 2);
  }
}

void ColorPageTest::fields_data() {
  QTest::addColumn<QString>("field");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("hex");
  QTest::newRow("hex without hash, field keeps the text") << "editHex" << "ff0000" << "#FF0000";
  QTest::newRow("invalid hex gives black") << "editHex" << "ff00" << "#000000";
  // Rows start from lime, so full blue gives #00FFFF. For 256 the field is preset to 25 and the 6
  // is typed. Neither number reaches the colour, which stays #00FF00.
  QTest::newRow("blue 255") << "editB" << "255" << "#00FFFF";
  QTest::newRow("blue 256 is over the limit") << "editB" << "256" << "#00FF00";
  // The page accepts 360 and treats it like hue 0, turning lime into red. The chooser window
  // counts 360 as over its limit, so the two fields cannot share one range.
  QTest::newRow("the page takes hue 360") << "editH" << "360" << "#FF0000";
  QTest::newRow("hue 361 is over the limit") << "editH" << "361" << "#00FF00";
  // Lime has hue 120 and full saturation. Lowering only the value to 128 leaves green at 128,
  // which is 0x80.
  QTest::newRow("value 128") << "editV" << "128" << "#008000";
}

void ColorPageTest::fields() {
  QFETCH(QString, field);
  QFETCH(QString, typed);
  QFETCH(QString, hex);
  TformMain &main = FFixture.Main();
  QVERIFY(Open(main, ""));
  main.ColorPage().advTabSetColor->setCurrentIndex(field == "editH" || field == "editV" ? 2 : 1);
  main.ColorPage().ShowColorOnColorPage(clLime);
  auto *edit = main.pageColor->findChild<QLineEdit *>(field);
  QVERIFY(edit);
  // Only the last character arrives as a key press. The text before it is set from code and must
  // not change the page colour by itself.
  edit->setText(typed.chopped(1));
  edit->end(false);
  QTest::keyClicks(edit, typed.right(1));
  QCOMPARE(ColorToHtmlColor(main.ColorPage().FPageColor), hex);
  // The hex field is not rewritten while someone types in it, so ff0000 stays without its hash.
  // Typing in another field does rewrite it, in upper case with the hash.
  if (field == "editHex")
    QCOMPARE(main.ColorPage().editHex->text(), typed);
  else
    QCOMPARE(main.ColorPage().editHex->text(), hex);
}

void ColorPageTest::hueFromPickerShown() {
  TformMain &main = FFixture.Main();
  QVERIFY(Open(main, ""));
  main.ColorPage().ShowColorOnColorPage(RgbColor(200, 50, 50));
  // Field, slider and page colour must agree afterwards. Working the hue out again from a rounded
  // RGB colour could shift it, so exactly 300 is expected.
  main.ColorPage().trackBarH->setValue(300);
  QCOMPARE(main.ColorPage().editH->text(), QStringLiteral("300"));
  QCOMPARE(main.ColorPage().trackBarH->Hue(), 300);
  QCOMPARE(main.ColorPage().FPageColor, main.ColorPage().trackBarH->SelectedColor());
  // Letters outside the hex digits are not taken.
  main.ColorPage().editHex->clear();
  QTest::keyClicks(main.ColorPage().editHex, QStringLiteral("#zz1"));
  QCOMPARE(main.ColorPage().editHex->text(), QStringLiteral("#1"));
}

void ColorPageTest::insertButtonAndDoubleClick() {
  TformMain &main = FFixture.Main();
  TformChild *child = Open(main, "a {color: #a0b;}\r\ntext");
  QVERIFY(child);
  TCustomSrcEdit *view = child->GetActiveEditor();
  // Column 14 lies between the 0 and the b of #a0b, so the button has to find the code around the
  // caret and replace all four characters.
  view->SetCaretXY(BufferCoord(14, 1));
  main.ColorPage().ShowColorOnColorPage(clRed);
  main.ColorPage().buttonColorInsert->click();
  QCOMPARE(view->Lines()->Get(0), QStringLiteral("a {color: #FF0000;}"));
  view->SetCaretAndSelection(BufferCoord(5, 2), BufferCoord(1, 2), BufferCoord(5, 2));
  main.RefreshColorList();
  QCOMPARE(ListItems(main), QStringList{"#FF0000"});
  // Blue is set first, so the red found afterwards can only come from the list item.
  main.ColorPage().ShowColorOnColorPage(clBlue);
  // A double click takes the item as the page colour and also inserts it. Since "text" is selected
  // in the second line, the insertion becomes a span around that word.
  Q_EMIT main.ColorPage().listBoxColorList->itemDoubleClicked(main.ColorPage().listBoxColorList->item(0));
  QCOMPARE(main.ColorPage().FPageColor, clRed);
  QCOMPARE(view->Lines()->Get(1), QStringLiteral("<span style=\"color: #FF0000;\">text</span>"));
}

void ColorPageTest::searchAndReplaceListItem() {
  TformMain &main = FFixture.Main();
  QVERIFY(Open(main, "b {color: #fff;} i {color: #ffffff;}"));
  QCOMPARE(ListItems(main), (QStringList{"#fff", "#ffffff"}));
  main.ColorPage().listBoxColorList->setCurrentRow(0);
  // The search page is first put into another state, so the command has to change it: #fff is
  // searched in its six-digit form, the old replacement is emptied and the other radio button is
  // chosen.
  main.Search().radioButtonOpen->setChecked(true);
  main.Search().comboBoxReplace->setCurrentText(QStringLiteral("old"));
  main.ColorPage().DoColorListSearchColor();
  QCOMPARE(main.Search().comboBoxSearch->currentText(), QStringLiteral("#FFFFFF"));
  QCOMPARE(main.Search().comboBoxReplace->currentText(), QString());
  QVERIFY(main.Search().radioButtonAct->isChecked());

  // Replacing asks the colour dialog, starting from the page's colour.
  main.ColorPage().ShowColorOnColorPage(clRed);
  main.ColorPage().listBoxColorList->setCurrentRow(1);
  QString shown;
  // The colour dialog is set to blue and accepted with 1, while other requests get 6. Its first
  // text is kept, because it must show the page's red and not the white of the selected row.
  SetModalAnswerer([&](const TModalRequest &request) -> std::optional<TModalReply> {
    if (auto *dialog = qobject_cast<TformColor *>(request.Dialog)) {
      shown = dialog->editHex->text();
      dialog->SetColor(clBlue);
      return TModalReply{1};
    }
    return TModalReply{6};
  });
  main.ColorPage().DoColorListReplaceColor();
  QCOMPARE(shown, QStringLiteral("#FF0000"));
  QCOMPARE(main.Search().comboBoxSearch->currentText(), QStringLiteral("#FFFFFF"));
  QCOMPARE(main.Search().comboBoxReplace->currentText(), QStringLiteral("#0000FF"));
}

void ColorPageTest::popupStates() {
  TformMain &main = FFixture.Main();
  QVERIFY(Open(main, "#abc"));
  const auto item = [&](const char *name) { return main.ColorPage().popupColorList->findChild<QAction *>(name); };
  QVERIFY(item("popupColorListRefresh") && item("popupColorListSearch"));
  // The enabled states are worked out when the menu is about to show. Sending the signal alone
  // updates them without opening the menu, and it is sent again once the list is empty.
  Q_EMIT main.ColorPage().popupColorList->aboutToShow();
  QVERIFY(item("popupColorListSearch")->isEnabled());
  QVERIFY(item("popupColorListRefresh")->isEnabled());
  main.ColorPage().listBoxColorList->clear();
  Q_EMIT main.ColorPage().popupColorList->aboutToShow();
  for (const char *name : {"popupColorListClipboard", "popupColorListSearch", "popupColorListReplace"})
    QVERIFY(!item(name)->isEnabled());
}

void ColorPageTest::colourFromImageViewer() {
  TformMain &main = FFixture.Main();
  QVERIFY(Open(main, ""));
  // Another page is brought forward first, to show that setting a colour also brings the colour
  // page into view.
  main.Host().ShowPageInView(main.pageSearch);
  main.ColorPage().ShowColorOnColorPage(RgbColor(0x12, 0x34, 0x56));
  QVERIFY(main.PageShowing(main.pageColor));
  QCOMPARE(main.ColorPage().editHex->text(), QStringLiteral("#123456"));
  QCOMPARE(main.ColorPage().editR->text(), QStringLiteral("18"));
  // The preview is judged by what it paints. The centre pixel is read, so a border would not
  // affect the result.
  const QImage preview = main.ColorPage().panelPreview->grab().toImage();
  QCOMPARE(preview.pixelColor(preview.rect().center()), QColor(0x12, 0x34, 0x56));
}

QTEST_MAIN(ColorPageTest)
#include "ColorPage_test.moc"
