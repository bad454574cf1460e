// Tests of the colour pickers, the colour codes in text and the colour chooser window with its pipette.
#include "../documents/DocumentTestSupport.h"

#include "app/uMain.h"
#include "documents/DocumentHost.h"
#include "documents/uChild.h"
#include "editor/SrcEdit.h"
#include "platform/ini/MemIniFile.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/uSettingsIni.h"
#include "services/uSettingsTable.h"
#include "webtools/ColorController.h"
#include "webtools/hvColorPickers.h"
#include "webtools/uColor.h"
#include "webtools/uColorTools.h"
#include "support/MainWindowFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

// Tests the colour tools from the bottom up: first the plain functions and the slider, then a
// chooser window built on its own, then the chooser opened from a main window that holds a written
// page. Data rows supply the inputs for many of the tests. The chooser and dialog pointers, the
// screen reader and the modal answerer are shared between tests, so init prepares the fixture and
// cleanup resets them. Tests with a main window open a page first and then start the chooser, the
// dialog or the pipette.
class ColorChooserTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void init();
  void cleanup();
  void webSafeSlider_data();
  void webSafeSlider();
  void hsvConversion_data();
  void hsvConversion();
  void sliderKeepsItsHue();
  void documentColors_data();
  void documentColors();
  void colorCodeAtCaret_data();
  void colorCodeAtCaret();
  void complementAndSwap();
  void fieldLimits_data();
  void fieldLimits();
  void hexFieldTyping();
  void okInsertsIntoDocument_data();
  void okInsertsIntoDocument();
  void newChooserStartsWithLastColour();
  void modalDialogAnswersCompletion();
  void modalDialogRunningItsOwnLoop();
  void pipettePicksScreenPixel_data();
  void pipettePicksScreenPixel();

private:
  TformChild *OpenPage(TformMain &main, const QByteArray &text);
  TMainWindowFixture FFixture;
};

// A failed check here makes Qt Test skip the test function, so no test runs without a prepared
// fixture.
void ColorChooserTest::init() {
  QVERIFY(FFixture.Prepare());
}

// A failed check returns from a test at once, so whatever it left open or installed is undone
// here. The windows are deleted before the fixture is released, and deleting an empty pointer does
// nothing. The screen reader has to go because the pipette test's lambda refers to a list local to
// that test.
void ColorChooserTest::cleanup() {
  delete formColor.data();
  delete formColorDialog.data();
  SetScreenReader(nullptr);
  FFixture.Release();
  SetModalAnswerer(nullptr);
}

TformChild *ColorChooserTest::OpenPage(TformMain &main, const QByteArray &text) {
  main.show();
  return OpenWrittenFile(main, FFixture.FilePath("a.html"), text);
}

// Web-safe channels are multiples of 51, so the tipping points are 25.5 between 0 and 51, and
// 127.5 between 102 and 153. The rows sit right beside them: 25 falls to 0, 26 rises to 51 and 128
// rises to 153.
void ColorChooserTest::webSafeSlider_data() {
  QTest::addColumn<int>("red");
  QTest::addColumn<int>("expected");
  QTest::newRow("25 goes down to 0") << 25 << 0;
  QTest::newRow("26 goes up to 51") << 26 << 51;
  QTest::newRow("128 to 153") << 128 << 153;
  QTest::newRow("255 stays") << 255 << 255;
}

void ColorChooserTest::webSafeSlider() {
  QFETCH(int, red);
  QFETCH(int, expected);
  // Snapping works on the whole colour, not just on the channel a slider shows: the blue slider
  // must round red too, and the green of 30 becomes 51 with both kinds.
  for (auto kind : {ThvColorSlider::ckRed, ThvColorSlider::ckBlue}) {
    ThvColorSlider slider(kind);
    slider.SetWebSafe(true);
    slider.SetSelectedColor(RgbColor(red, 30, 0));
    QCOMPARE(ColorRed(slider.SelectedColor()), expected);
    QCOMPARE(ColorGreen(slider.SelectedColor()), 51);
  }
}

void ColorChooserTest::hsvConversion_data() {
  QTest::addColumn<int>("color");
  QTest::addColumn<int>("h");
  QTest::addColumn<int>("s");
  QTest::addColumn<int>("v");
  QTest::newRow("red") << int(clRed) << 0 << 255 << 255;
  QTest::newRow("blue") << int(clBlue) << 240 << 255 << 255;
  QTest::newRow("grey has no hue") << int(clGray) << 0 << 0 << 128;
  // Hue is in degrees, while saturation and value run to 255. Here blue 153 is the maximum and red
  // 51 the minimum: V = 153, S = 255 * 102 / 153 = 170, H = 240 + 60 * (51 - 102) / 102 = 210.
  QTest::newRow("#336699") << int(RgbColor(0x33, 0x66, 0x99)) << 210 << 170 << 153;
}

void ColorChooserTest::hsvConversion() {
  QFETCH(int, color);
  QFETCH(int, h);
  QFETCH(int, s);
  QFETCH(int, v);
  const THsv hsv = ColorToHsv(color);
  QCOMPARE(hsv.H, h);
  QCOMPARE(hsv.S, s);
  QCOMPARE(hsv.V, v);
  QCOMPARE(HsvToColor(h, s, v), color);
}

// Colour to HSV and back is lossy; a hue chosen on the slider must survive its own colour coming back.
void ColorChooserTest::sliderKeepsItsHue() {
  ThvColorSlider hue(ThvColorSlider::ckHue);
  hue.SetSelectedColor(RgbColor(40, 20, 30));
  hue.setValue(300);
  hue.SetSelectedColor(hue.SelectedColor());
  QCOMPARE(hue.Hue(), 300);
  // A colour without a hue must not reset the slider: grey converts to hue 0, yet the chosen 300
  // has to outlast both black and grey.
  hue.SetSelectedColor(clBlack);
  hue.SetSelectedColor(clGray);
  QCOMPARE(hue.Hue(), 300);
}

void ColorChooserTest::documentColors_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QStringList>("colors");
  // Duplicates are found without regard to case and the first spelling wins, so #fff is dropped
  // after #FFF. Short and long forms are compared as text, which keeps #ffffff beside #FFF
  // although both mean white.
  QTest::newRow("first seen of a case pair, no five digits")
      << "a{color:#FFF} b{color:#fff}\r\n#ffffff #12345" << QStringList{"#FFF", "#ffffff"};
  // The decimal reference is taken because 169 reads as three hex digits. In &#x41; the x ends the
  // run before it has a digit.
  QTest::newRow("character reference") << "&#169; and &#x41;" << QStringList{"#169"};
  QTest::newRow("longer runs are no colours") << "#1234567 #abcdefa #abc" << QStringList{"#abc"};
  QTest::newRow("none") << "no colours" << QStringList{};
}

void ColorChooserTest::documentColors() {
  QFETCH(QString, text);
  QFETCH(QStringList, colors);
  QCOMPARE(DocumentColors(text), colors);
  QStringList sorted;
  for (const QString &color : DocumentColors(text))
    AddSortedColor(sorted, color);
  // AddSortedColor answers -1 for a colour the list already holds, again ignoring case: with #abc
  // listed, #ABC is refused.
  if (!colors.isEmpty())
    QCOMPARE(AddSortedColor(sorted, colors[0].toUpper()), -1);
}

void ColorChooserTest::colorCodeAtCaret_data() {
  QTest::addColumn<QString>("line");
  QTest::addColumn<int>("column");
  QTest::addColumn<int>("start");
  QTest::addColumn<int>("length");
  // Columns and starts count from 0. The hash is at index 7, so caret 9 lies between the a and the
  // 0, and the answer is start 7 with length 4, hash included.
  QTest::newRow("inside short code") << "color: #a0b;" << 9 << 7 << 4;
  QTest::newRow("before the hash") << "color: #a0b;" << 7 << 7 << 4;
  QTest::newRow("after the code") << "x #A0B0C0" << 9 << 2 << 7;
  QTest::newRow("five digits") << "#12345" << 2 << -1 << 0;
  QTest::newRow("part of a longer word") << "a#abc" << 3 << -1 << 0;
  QTest::newRow("no hash") << "abc" << 1 << -1 << 0;
}

void ColorChooserTest::colorCodeAtCaret() {
  QFETCH(QString, line);
  QFETCH(int, column);
  QFETCH(int, start);
  QFETCH(int, length);
  const TColorWord word = ColorCodeAtCaret(line, column);
  QCOMPARE(word.Start, start);
  // A start of -1 means that no code was found, so the length is not compared.
  if (start >= 0)
    QCOMPARE(word.Length, length);
}

void ColorChooserTest::complementAndSwap() {
  TformColor chooser(true, {}, nullptr);
  chooser.SetColor(RgbColor(0x33, 0x66, 0x99));
  // The complement takes each channel from 255: 0x33 gives 0xCC, 0x66 gives 0x99 and 0x99 gives
  // 0x66. Doing it twice leads back to the first colour, so the swap must end with #336699 in the
  // second field.
  QCOMPARE(chooser.editHexInvert->text(), QStringLiteral("#CC9966"));
  chooser.buttonChange->click();
  QCOMPARE(chooser.editHex->text(), QStringLiteral("#CC9966"));
  QCOMPARE(chooser.editHexInvert->text(), QStringLiteral("#336699"));
}

void ColorChooserTest::fieldLimits_data() {
  QTest::addColumn<QString>("field");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("hex");
  QTest::addColumn<QString>("hue");
  QTest::newRow("hue 360 is over the limit") << "editH" << "360" << "#FF0000" << "360";
  QTest::newRow("hue 300") << "editH" << "300" << "#FF00FF" << "300";
  // With 25 preset and the 6 typed, neither 25 nor 256 reaches the colour, which stays red with
  // hue 0. In the next row 255 is accepted, and full green joins red to give #FFFF00 with hue 60.
  QTest::newRow("green 256 is over the limit") << "editG" << "256" << "#FF0000" << "0";
  QTest::newRow("green 255") << "editG" << "255" << "#FFFF00" << "60";
  QTest::newRow("value 0 keeps the hue") << "editV" << "0" << "#000000" << "0";
}

void ColorChooserTest::fieldLimits() {
  QFETCH(QString, field);
  QFETCH(QString, typed);
  QFETCH(QString, hex);
  QFETCH(QString, hue);
  TformColor chooser(true, {}, nullptr);
  chooser.SetColor(clRed);
  auto *edit = chooser.findChild<QLineEdit *>(field);
  QVERIFY(edit);
  // The field's change comes from the last key typed.
  edit->setText(typed.chopped(1));
  // The cursor has to be at the end with nothing selected, so that the key adds to the preset
  // text: 30 and then 0 makes 300.
  edit->end(false);
  QTest::keyClicks(edit, typed.right(1));
  QCOMPARE(chooser.editHex->text(), hex);
  QCOMPARE(chooser.editH->text(), hue);
}

void ColorChooserTest::hexFieldTyping() {
  TformColor chooser(true, {}, nullptr);
  chooser.editHex->clear();
  // The g is refused on entry and the digits around it close up to ff0000. A code without a hash
  // counts, and the field keeps the typed form while the colour and the red field follow.
  QTest::keyClicks(chooser.editHex, QStringLiteral("ff00g00"));
  QCOMPARE(chooser.editHex->text(), QStringLiteral("ff0000"));
  QCOMPARE(chooser.Color(), clRed);
  QCOMPARE(chooser.editR->text(), QStringLiteral("255"));
}

void ColorChooserTest::okInsertsIntoDocument_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<int>("caret");
  QTest::addColumn<int>("selectionEnd");
  QTest::addColumn<bool>("replace");
  QTest::addColumn<QString>("result");
  // Buffer columns count from 1, so caret 6 is between the a and the 0 of #a0b. With replace on,
  // the whole code gives way. With it off, the new code goes in at the caret and splits the old
  // one. A selectionEnd of 0 stands for no selection.
  QTest::newRow("replaces the code at the caret") << QByteArray("a: #a0b;") << 6 << 0 << true << "a: #FF0000;";
  QTest::newRow("replace off inserts beside the code")
      << QByteArray("a: #a0b;") << 6 << 0 << false << "a: #a#FF00000b;";
  // Columns 3 to 7 enclose the word "text", the end column being the one after its last letter.
  // Replace also decides how a selection is treated: on wraps it in a span, off overwrites it with
  // the bare code.
  QTest::newRow("wraps a selection") << QByteArray("x text y") << 3 << 7 << true
                                     << "x <span style=\"color: #FF0000;\">text</span> y";
  QTest::newRow("replace off does not wrap") << QByteArray("x text y") << 3 << 7 << false << "x #FF0000 y";
}

void ColorChooserTest::okInsertsIntoDocument() {
  QFETCH(QByteArray, text);
  QFETCH(int, caret);
  QFETCH(int, selectionEnd);
  QFETCH(bool, replace);
  QFETCH(QString, result);
  TformMain &main = FFixture.Main();
  TformChild *child = OpenPage(main, text);
  QVERIFY(child);
  TCustomSrcEdit *view = child->GetActiveEditor();
  if (selectionEnd)
    view->SetCaretAndSelection(BufferCoord(selectionEnd, 1), BufferCoord(caret, 1), BufferCoord(selectionEnd, 1));
  else
    view->SetCaretXY(BufferCoord(caret, 1));
  main.actionInsertColor->trigger();
  QVERIFY(formColor);
  formColor->SetColor(clRed);
  formColor->checkBoxColorReplace->setChecked(replace);
  formColor->checkBoxClose->setChecked(false);
  // The chooser has the focus when its OK is clicked.
  QApplication::setActiveWindow(formColor);
  // OK must reach the document's editor although the main window is not active, so that state is
  // confirmed before the click.
  QVERIFY(!main.isActiveWindow());
  formColor->buttonOk->click();
  QCOMPARE(view->Lines()->Get(0), result);
  // With the close box off, OK inserts and leaves the chooser open. With it on, the chooser goes
  // away, which may take some event processing, hence the waiting check at the end.
  QVERIFY(formColor);
  formColor->checkBoxClose->setChecked(true);
  formColor->buttonOk->click();
  QTRY_VERIFY(!formColor);
}

void ColorChooserTest::newChooserStartsWithLastColour() {
  TformMain &main = FFixture.Main();
  QVERIFY(OpenPage(main, "x"));
  TMemIniFile settings(FFixture.FilePath("config.dat"));
  TMemIniFile *const own = SettingsIni;
  SettingsIni = &settings;
  // A failed check leaves the function early, so a guard puts the old settings pointer back. It is
  // declared after settings and therefore runs before that object is destroyed, which keeps
  // SettingsIni from pointing to a dead object.
  const auto restore = qScopeGuard([own] { SettingsIni = own; });
  main.Colors().OpenColorChooser();
  QVERIFY(formColor);
  QCOMPARE(formColor->editHex->text(), QStringLiteral("#000000"));
  formColor->SetColor(RgbColor(0x12, 0x34, 0x56));
  formColor->checkBoxWebSafe->setChecked(true);
  // Cancel still has to store the web-safe choice and the position flag, and the colour must carry
  // over to the next chooser.
  formColor->buttonCancel->click();
  QTRY_VERIFY(!formColor);
  QVERIFY(ReadSettingBool(settings, "Other", "ColorWebSafe"));
  QVERIFY(ReadSettingBool(settings, "Color", "SetPos"));
  // The window manager gives the main window the focus back.
  QApplication::setActiveWindow(&main);
  main.Colors().OpenColorChooser();
  QVERIFY(formColor);
  QCOMPARE(formColor->editHex->text(), QStringLiteral("#123456"));
  QVERIFY(formColor->checkBoxWebSafe->isChecked());
  // The hex field keeps the exact colour while the slider snaps it: 0x12 is 18 and goes to 0, 0x34
  // is 52 and goes to 51, 0x56 is 86 and goes to 102.
  QCOMPARE(formColor->trackBarR->SelectedColor(), RgbColor(0, 51, 102));
}

void ColorChooserTest::modalDialogAnswersCompletion() {
  TformMain &main = FFixture.Main();
  QVERIFY(OpenPage(main, "x"));
  QVERIFY(CompletionColorDialog);
  QStringList classes;
  // The answerer plays the user: it fills in the dialog, and its reply decides the result of the
  // call, 1 for accepted and 2 for declined. The recorded classes show that exactly one dialog was
  // requested.
  SetModalAnswerer([&](const TModalRequest &request) -> std::optional<TModalReply> {
    classes << request.DialogClass;
    auto *dialog = qobject_cast<TformColor *>(request.Dialog);
    if (!dialog)
      return TModalReply{2};
    dialog->editHex->setText(QStringLiteral("#0A0B0C"));
    return TModalReply{1};
  });
  QString colour;
  QVERIFY(CompletionColorDialog(colour));
  QCOMPARE(colour, QStringLiteral("#0A0B0C"));
  QCOMPARE(classes, QStringList{"formColorDialog"});
  QTRY_VERIFY(!formColorDialog);
  SetModalAnswerer([](const TModalRequest &) -> std::optional<TModalReply> { return TModalReply{2}; });
  QVERIFY(!CompletionColorDialog(colour));
}

// Test answers skip a dialog's own loop; this one runs it and presses OK from inside.
void ColorChooserTest::modalDialogRunningItsOwnLoop() {
  TformMain &main = FFixture.Main();
  QVERIFY(OpenPage(main, "x"));
  SetModalAnswerer([](const TModalRequest &request) -> std::optional<TModalReply> {
    // An empty reply lets the dialog run its own loop. Other requests are answered at once, so
    // they cannot hold up the test.
    if (request.Kind == TModalRequest::ModalDialog)
      return std::nullopt;
    return TModalReply{mrOk};
  });
  // AskColorDialog returns only after the dialog has ended, so the timer must be running before
  // the call. It polls every 10 ms until the active modal widget is the colour dialog, and stops
  // before the click so that OK is pressed once.
  QTimer timer;
  connect(&timer, &QTimer::timeout, &timer, [&timer] {
    if (auto *dialog = qobject_cast<TformColor *>(QApplication::activeModalWidget())) {
      timer.stop();
      dialog->editHex->setText(QStringLiteral("#0A0B0C"));
      dialog->buttonOk->click();
    }
  });
  timer.start(10);
  QString colour;
  QVERIFY(main.Colors().AskColorDialog(QStringLiteral("#FFFFFF"), colour));
  QCOMPARE(colour, QStringLiteral("#0A0B0C"));
  QTRY_VERIFY(!formColorDialog);
}

void ColorChooserTest::pipettePicksScreenPixel_data() {
  QTest::addColumn<bool>("hide");
  QTest::newRow("beside the main window") << false;
  QTest::newRow("main window hidden") << true;
}

void ColorChooserTest::pipettePicksScreenPixel() {
  QFETCH(bool, hide);
  TformMain &main = FFixture.Main();
  QVERIFY(OpenPage(main, "x"));
  QList<QRect> areas;
  // The fake screen is white except for a read one pixel wide at 300, 200. Finding #123456 later
  // proves that the colour came from that single pixel and not from the larger magnifier read.
  SetScreenReader([&](const QRect &area) {
    areas << area;
    QImage image(area.size(), QImage::Format_RGB32);
    image.fill(area.topLeft() == QPoint(300, 200) && area.width() == 1 ? QColor(0x12, 0x34, 0x56) : Qt::white);
    return image;
  });
  main.Colors().OpenColorChooser();
  formColor->checkBoxHide->setChecked(hide);
  formColor->trackBarZoom->setValue(4);
  QTest::mousePress(formColor->buttonPipette, Qt::LeftButton);
  QVERIFY(formColor->Picking());
  QVERIFY(!formColor->buttonPipette->isEnabled());
  QCOMPARE(main.isVisible(), !hide);
  // The small pipette window exists only while the main window is hidden, and it then shows the
  // colour under the cursor.
  QCOMPARE(bool(formColor->formColorPipette), hide);
  TformColor *target = PipetteTarget();
  QCOMPARE(target, formColor.data());
  target->buttonPipetteMouseMove(QPoint(300, 200));
  if (hide)
    QCOMPARE(formColor->formColorPipette->editHex->text(), QStringLiteral("#123456"));
  // The magnifier reads a quarter of its size around the cursor.
  QCOMPARE(areas.last().size(), QSize(24, 24));
  QVERIFY(areas.last().contains(QPoint(300, 200)));
  // Releasing the button ends the picking and must undo its side effects: the pipette button works
  // again, a hidden main window returns, and the last colour read stays in the chooser.
  target->buttonPipetteMouseUp();
  QVERIFY(!formColor->Picking());
  QVERIFY(formColor->buttonPipette->isEnabled());
  QVERIFY(main.isVisible());
  QVERIFY(formColor->isVisible());
  QCOMPARE(formColor->editHex->text(), QStringLiteral("#123456"));
}

QTEST_MAIN(ColorChooserTest)
#include "ColorChooser_test.moc"
