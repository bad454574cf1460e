// Tests of the image-map editor: drawing with the mouse, selecting, sizing, painting, keys, pictures and writing maps.
#include "../documents/DocumentTestSupport.h"

#include "app/uMain.h"
#include "documents/uChild.h"
#include "editor/SrcEdit.h"
#include "platform/ini/MemIniFile.h"
#include "platform/ui/ModalRunner.h"
#include "services/widgets/hvScrollBox.h"
#include "tools/CustomRuler.h"
#include "webtools/uImageMap.h"
#include "support/MainWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The one colour of the test pictures. Inverted it is (55, 155, 205), the value expected under the
// highlight of a selected area.
const QRgb kPictureColour = qRgb(200, 100, 50);

// A document held by the test in place of the main window's.
struct TFakeDocument {
  QString Text;
  // Holds the text of the last insertion. Empty after OK means the editor wrote nothing.
  QString Inserted;
  // -1 stands for "nothing was selected", which tells a map inserted at the caret from one that
  // replaces a selection.
  int SelStart = -1, SelLength = -1;
  // Read afresh at each HasDocument call, so a test can take the document away while the dialog
  // exists.
  bool Open = true;

  // The callbacks hold a pointer to this object, so it must stay where it is and outlive the
  // dialog that gets the host. A test may still change the returned host before passing it on, as
  // loadingPictures and writingMaps do.
  TImageMapHost Host() {
    TImageMapHost host;
    host.UseTab = true;
    host.HasDocument = [this] { return Open; };
    host.DocumentText = [this] { return Text; };
    host.SelectInDocument = [this](int start, int length) {
      SelStart = start;
      SelLength = length;
    };
    host.InsertText = [this](const QString &text) { Inserted = text; };
    host.AlertUnknownType = [] { return true; };
    return host;
  }
};

// Text that is not a number counts as 0, so a mistyped script step goes to the edge of the picture
// instead of failing.
QPoint PointOf(const QString &x, const QString &y) { return QPoint(x.toInt(), y.toInt()); }

// Runs a mouse script on the drawing area: "p x y" press, "m x y" move, "r x y" release, "c x y" click,
// "d x y" the double click's own events (double click and release), separated by ";".
void RunMouse(TformImageMap &dialog, const QString &script) {
  // Lives for one call only. A drag split over two scripts can end with "r" in the second, but an
  // "m" there would be sent without a pressed button.
  bool held = false;
  for (const QString &step : script.split(u';', Qt::SkipEmptyParts)) {
    // A step needs its letter and two numbers with single blanks between them; trimming removes
    // the blank after the ";".
    const QStringList part = step.trimmed().split(u' ');
    const QPoint at = PointOf(part[1], part[2]);
    const QString what = part[0];
    if (what == u"p") {
      QTest::mousePress(dialog.paintBox, Qt::LeftButton, {}, at);
      held = true;
    } else if (what == u"m") {
      // A move has no button of its own, so the held one goes into the button state, from which a
      // drag can be told from plain hovering. The event is sent directly and has been handled when
      // sendEvent returns.
      QMouseEvent move(QEvent::MouseMove, at, dialog.paintBox->mapToGlobal(at), Qt::NoButton,
                       held ? Qt::LeftButton : Qt::NoButton, QApplication::keyboardModifiers());
      QApplication::sendEvent(dialog.paintBox, &move);
    } else if (what == u"r") {
      QTest::mouseRelease(dialog.paintBox, Qt::LeftButton, {}, at);
      held = false;
    } else if (what == u"c") {
      // The move comes first because the editor ignores a press that follows a dialog until the
      // mouse has moved. "p" sends no such move, so a script can test that rule too.
      QMouseEvent move(QEvent::MouseMove, at, dialog.paintBox->mapToGlobal(at), Qt::NoButton, Qt::NoButton, {});
      QApplication::sendEvent(dialog.paintBox, &move);
      QTest::mouseClick(dialog.paintBox, Qt::LeftButton, {}, at);
    } else if (what == u"d") {
      // The first click of the pair is not sent here. Scripts write it as "p" and "r" at the same
      // point before the "d".
      QTest::mouseDClick(dialog.paintBox, Qt::LeftButton, {}, at);
      QTest::mouseRelease(dialog.paintBox, Qt::LeftButton, {}, at);
    }
  }
}

// An entry's parts; the href may hold "~" itself, so the parts are split from the end.
TImageMapRegion Region(const QString &entry) {
  // For "/~user/~~P,10,10,40,10,40,40," the last "~" stands before the P and the one before it
  // ends the href, which leaves "/~user/" and an empty alt. An alt in these entries must therefore
  // not hold a "~".
  const qsizetype last = entry.lastIndexOf(u'~');
  const qsizetype second = entry.lastIndexOf(u'~', last - 1);
  const QString shape = entry.mid(last + 1);
  TImageMapRegion region;
  region.Href = entry.left(second);
  region.Alt = entry.mid(second + 1, last - second - 1);
  // A shape part that starts with a comma has no letter, and the region gets a null one. Its
  // coordinates then start after one character instead of two: ",0,0,40,40," gives "0,0,40,40,".
  // The part must not be empty, since its first character is read here.
  region.Letter = shape.at(0) == u',' ? QChar() : shape.at(0);
  region.Coords = shape.mid(region.Letter.isNull() ? 1 : 2);
  return region;
}

// An editor over a fake document, with its picture loaded and its areas added.
struct TEditor {
  // The order of the members matters. The dialog is built last, from the settings and the
  // document's callbacks, and destroyed first, while the settings it stores its size in still
  // exist.
  TMemIniFile Ini;
  TFakeDocument Document;
  TformImageMap Dialog;

  // An empty picture name leaves the editor without a picture. The entries are added in the order
  // given, so the first has index 0 and the last lies on top.
  explicit TEditor(const QString &picture, const QStringList &entries = {}) : Dialog(Ini, Document.Host()) {
    if (!picture.isEmpty())
      Dialog.LoadPicture(picture);
    for (const QString &entry : entries)
      Dialog.Regions.Add(Region(entry));
  }
};

}  // namespace

// Most tests drive a real editor dialog over a fake document: RunMouse or key events go in, and
// the region entries, rendered pixels or inserted text are compared. Input and message boxes would
// block a test, so AnswerInputs replies to them and keeps each request in FRequests for checking.
// documentMapsReplaced instead starts the editor from the main window and compares the text of an
// open file.
class ImageMapTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void initTestCase();
  void cleanup();
  void drawing_data();
  void drawing();
  void sizeFields_data();
  void sizeFields();
  void dragMovesTheSelectedArea_data();
  void dragMovesTheSelectedArea();
  void stackingDeletingAndPopup();
  void keysWhileDrawing();
  void selectedAreaRendersInverted();
  void rulersCountFromThePicture();
  void loadingPictures_data();
  void loadingPictures();
  void writingMaps_data();
  void writingMaps();
  void okWithoutRegionsWritesNothing();
  void geometryIsKept();
  void documentMapsReplaced_data();
  void documentMapsReplaced();

private:
  // Removed with all its files when the test object is destroyed.
  QTemporaryDir FDir;
  QString FPicture;
  // The boxes asked for in the current row, in order. It fills once AnswerInputs has been called.
  QList<TModalRequest> FRequests;
  // The answer every input box gets.
  QString FInputAnswer = QStringLiteral("a.html");
  void AnswerInputs();
};

// Runs once before the other tests. One flat colour makes each pixel's expected value known, and
// PNG keeps it exactly.
void ImageMapTest::initTestCase() {
  QImage picture(200, 150, QImage::Format_RGB32);
  picture.fill(kPictureColour);
  FPicture = FDir.filePath("p.png");
  QVERIFY(picture.save(FPicture));
}

// Qt Test calls this after each data row as well, so a row's answer and its requests do not reach
// the next one.
void ImageMapTest::cleanup() {
  // An answerer may hold references to variables of the test that set it, as in
  // documentMapsReplaced, so it must not outlive that test.
  SetModalAnswerer(nullptr);
  FRequests.clear();
  FInputAnswer = QStringLiteral("a.html");
  ForgetDocuments();
}

// The answer is read when a box asks, not when this is called, so FInputAnswer may also change
// afterwards. Each request is recorded before the reply, which lets a test count the questions.
void ImageMapTest::AnswerInputs() {
  SetModalAnswerer([this](const TModalRequest &request) -> std::optional<TModalReply> {
    FRequests << request;
    TModalReply reply;
    reply.Result = 1;
    reply.Value = FInputAnswer;
    return reply;
  });
}

// "tool" is the button's Tag: 1 rectangle, 2 circle, 3 polygon, 4 select. "existing" is an area
// present before the mouse script, and "link" is what the input box answers. The right and bottom
// edges lie one past the last pixel: dragging from (10,10) to (5,20) covers x 5 to 10 and y 10 to
// 20 and gives 5,10,11,21. The circle's drag of 20 across and 5 down gives a square of 21 by 21. A
// refused link leaves the new area in place with an empty href.
void ImageMapTest::drawing_data() {
  QTest::addColumn<int>("tool");
  QTest::addColumn<QString>("existing");
  QTest::addColumn<QString>("mouse");
  QTest::addColumn<QString>("link");
  QTest::addColumn<QStringList>("entries");
  QTest::addColumn<int>("linkQuestions");
  QTest::newRow("rectangle dragged up and left") << 1 << "" << "p 10 10; m 5 20; r 5 20" << "a.html"
                                                 << QStringList{"a.html~~R,5,10,11,21,"} << 1;
  QTest::newRow("circle height follows the x distance") << 2 << "" << "p 10 10; m 30 15; r 30 15" << "c.html"
                                                        << QStringList{"c.html~~C,10,10,31,31,"} << 1;
  QTest::newRow("polygon ended by a double click holds its last point twice")
      << 3 << "" << "c 10 10; c 50 10; c 50 50; m 10 50; p 10 50; r 10 50; d 10 50" << "p.html"
      << QStringList{"p.html~~P,10,10,50,10,50,50,10,50,10,50,"} << 1;
  QTest::newRow("a link holding ~ is not taken") << 1 << "" << "p 10 10; m 20 20; r 20 20" << "a~b"
                                                 << QStringList{"~~R,10,10,21,21,"} << 1;
  QTest::newRow("double click on the selected area asks its link once")
      << 4 << "old~~R,0,0,40,40," << "m 5 5; p 5 5; r 5 5; d 5 5" << "new.html"
      << QStringList{"new.html~~R,0,0,40,40,"} << 1;
  QTest::newRow("unknown shapes are not hit") << 4 << "d~~,0,0,40,40," << "c 5 5" << "x"
                                              << QStringList{"d~~,0,0,40,40,"} << 0;
}

void ImageMapTest::drawing() {
  QFETCH(int, tool);
  QFETCH(QString, existing);
  QFETCH(QString, mouse);
  QFETCH(QString, link);
  QFETCH(QStringList, entries);
  QFETCH(int, linkQuestions);
  TEditor editor(FPicture, existing.isEmpty() ? QStringList() : QStringList{existing});
  TformImageMap &dialog = editor.Dialog;
  FInputAnswer = link;
  AnswerInputs();
  // The tool is chosen through its toolbar action, found by the Tag, so the test also covers the
  // way from the button to the dialog's Tool.
  for (QAction *button : {dialog.barSelect, dialog.barRect, dialog.barCircle, dialog.barPoly})
    if (button->property("Tag").toInt() == tool)
      button->trigger();
  QCOMPARE(dialog.Tool, tool);
  RunMouse(dialog, mouse);
  QStringList found;
  for (const TImageMapRegion &region : dialog.Regions.Items())
    found << region.Entry();
  QCOMPARE(found, entries);
  QCOMPARE(FRequests.size(), linkQuestions);
  if (linkQuestions > 0) {
    QCOMPARE(FRequests[0].Kind, TModalRequest::Input);
    QCOMPARE(FRequests[0].Caption, QStringLiteral("Link ändern"));
    QCOMPARE(FRequests[0].Text, QStringLiteral("Link:"));
  }
  // A new area is selected and the select tool takes over.
  QCOMPARE(dialog.Tool, int(TformImageMap::ToolSelect));
  QVERIFY(dialog.barSelect->isChecked());
  // The rows that ask for a link end with their single area selected. The row without a question
  // clicks on an area that cannot be hit, so nothing is selected.
  QCOMPARE(dialog.SelectedRegion, linkQuestions > 0 ? 0 : -1);
  QVERIFY(!dialog.Drawing);
  // Presses are taken again once the double click's own has passed.
  QVERIFY(dialog.AcceptPress);
  // Each region has its menu item, even one that cannot be drawn.
  QCOMPARE(dialog.menuRegionsList->actions().size(), entries.size());
}

// With proportional sizing the other side is worked out from the size at selection, 40 by 20 here:
// width 80 gives height 40, and 43 gives 21.5, which becomes 22. After 80, 43 and 41 the height is
// 20.5, rounded to 20; going on from each previous size would have ended at 21. The polygon's
// middle is (20,20), so scale 100 takes a distance of 10 to 20 and -50 takes it to 5, while
// anything below -100 stops at 0.
void ImageMapTest::sizeFields_data() {
  QTest::addColumn<QString>("entry");
  QTest::addColumn<bool>("proportional");
  QTest::addColumn<QString>("field");
  QTest::addColumn<QList<int>>("values");
  QTest::addColumn<QString>("coords");
  QTest::addColumn<QStringList>("shown");
  const QStringList rectFields{"editSizeControlWidth", "editSizeControlHeight", "checkBoxProp"};
  QTest::newRow("width drags the height along") << "~~R,10,10,50,30," << true << "editSizeControlWidth"
                                                << QList<int>{80} << "10,10,90,50," << rectFields;
  QTest::newRow("repeated changes start from the size at selection")
      << "~~R,10,10,50,30," << true << "editSizeControlWidth" << QList<int>{80, 43, 41} << "10,10,51,30,"
      << rectFields;
  QTest::newRow("half rounds to even upward") << "~~R,10,10,50,30," << true << "editSizeControlWidth"
                                              << QList<int>{43} << "10,10,53,32," << rectFields;
  QTest::newRow("height drags the width along") << "~~R,10,10,50,30," << true << "editSizeControlHeight"
                                                << QList<int>{10} << "10,10,30,20," << rectFields;
  QTest::newRow("not proportional") << "~~R,10,10,50,30," << false << "editSizeControlWidth" << QList<int>{80}
                                    << "10,10,90,30," << rectFields;
  QTest::newRow("circle radius keeps the corner") << "~~C,10,10,30,30," << true << "editSizeControlRadius"
                                                  << QList<int>{5} << "10,10,20,20,"
                                                  << QStringList{"editSizeControlRadius"};
  QTest::newRow("scale 100 doubles the distance to the middle")
      << "~~P,10,10,30,10,30,30," << true << "editSizeControlScale" << QList<int>{100} << "0,0,40,0,40,40,"
      << QStringList{"editSizeControlScale"};
  QTest::newRow("scale -50 halves it") << "~~P,10,10,30,10,30,30," << true << "editSizeControlScale"
                                       << QList<int>{20, -50} << "15,15,25,15,25,25,"
                                       << QStringList{"editSizeControlScale"};
  QTest::newRow("scale past -100 stays on the middle")
      << "~~P,10,10,30,10,30,30," << true << "editSizeControlScale" << QList<int>{-300} << "20,20,20,20,20,20,"
      << QStringList{"editSizeControlScale"};
}

void ImageMapTest::sizeFields() {
  QFETCH(QString, entry);
  QFETCH(bool, proportional);
  QFETCH(QString, field);
  QFETCH(QList<int>, values);
  QFETCH(QString, coords);
  QFETCH(QStringList, shown);
  TEditor editor(FPicture, {entry});
  TformImageMap &dialog = editor.Dialog;
  const QStringList all{"editSizeControlWidth", "editSizeControlHeight", "checkBoxProp", "editSizeControlRadius",
                        "editSizeControlScale"};
  for (const QString &name : all)
    QVERIFY2(dialog.findChild<QWidget *>(name)->isHidden(), qPrintable(name));
  // (25,15) lies inside the rectangle, the circle and the triangle of the table, so one click
  // serves all rows.
  RunMouse(dialog, QStringLiteral("c 25 15"));
  QCOMPARE(dialog.SelectedRegion, 0);
  // The dialog is never shown here, so isVisible would be false for all fields. isHidden tells
  // whether a field itself was hidden.
  for (const QString &name : all)
    QCOMPARE(!dialog.findChild<QWidget *>(name)->isHidden(), shown.contains(name));
  dialog.checkBoxProp->setChecked(proportional);
  auto *spin = dialog.findChild<QSpinBox *>(field);
  spin->setFocus();
  // Each value that differs from the one before triggers its own resize, so a list with several
  // values tests a series of changes.
  for (int value : values)
    spin->setValue(value);
  QCOMPARE(dialog.Regions.At(0).Coords, coords);
  // The highlight follows the area.
  QCOMPARE(dialog.SelectedRgn, RegionPath(dialog.Regions.At(0)));
  // Without a document the fields change nothing.
  editor.Document.Open = false;
  // A spin box reports nothing when it is set to the value it has, so a different one is chosen.
  // Otherwise the check below would pass without testing anything.
  spin->setValue(spin->value() == 1 ? 2 : 1);
  QCOMPARE(dialog.Regions.At(0).Coords, coords);
}

// The drag runs from (35,20) to (40,27), so each point moves by 5 and 7. For "10,10,40," the 40 is
// the right edge of a square with sides of 30, which moves to 15,17,45,47 and is then written with
// all four values.
void ImageMapTest::dragMovesTheSelectedArea_data() {
  QTest::addColumn<QString>("entry");
  QTest::addColumn<QString>("moved");
  // A pixel the moved area covers and the area in its old place does not.
  QTest::addColumn<QPoint>("probe");
  QTest::newRow("rectangle") << "h~a~R,10,10,50,30," << "h~a~R,15,17,55,37," << QPoint(52, 35);
  QTest::newRow("three values become the square's four") << "h~~C,10,10,40," << "h~~C,15,17,45,47,"
                                                          << QPoint(30, 45);
  QTest::newRow("polygon") << "/~user/~~P,10,10,40,10,40,40," << "/~user/~~P,15,17,45,17,45,47," << QPoint(44, 44);
}

void ImageMapTest::dragMovesTheSelectedArea() {
  QFETCH(QString, entry);
  QFETCH(QString, moved);
  QFETCH(QPoint, probe);
  TEditor editor(FPicture, {entry});
  TformImageMap &dialog = editor.Dialog;
  QCOMPARE(dialog.Regions.At(0).Entry(), entry);
  // The press both selects the area and starts the drag. Two moves of (3,4) and (2,3) show that
  // the steps add up to the whole way.
  RunMouse(dialog, QStringLiteral("m 35 20; p 35 20; m 38 24; m 40 27"));
  QVERIFY(dialog.Drawing);
  // While dragged, the inverted highlight moves along.
  const QImage dragging = dialog.RenderBuffer();
  // The picture's own colour inverted, so the highlight covers the probe before the button is
  // released.
  QCOMPARE(dragging.pixel(probe), qRgb(55, 155, 205));
  RunMouse(dialog, QStringLiteral("r 40 27"));
  QCOMPARE(dialog.Regions.At(0).Entry(), moved);
  QCOMPARE(dialog.SelectedRgn, RegionPath(dialog.Regions.At(0)));
  // The picture shows the area where it now is, as an editor that read it there would.
  TEditor fresh(FPicture, {moved});
  // The fresh editor needs the same selection, or the two images would differ by the highlight.
  // The probe lies inside the moved area, so clicking it selects that one.
  RunMouse(fresh.Dialog, QStringLiteral("c %1 %2").arg(probe.x()).arg(probe.y()));
  QCOMPARE(fresh.Dialog.SelectedRegion, 0);
  // Comparing the whole image also shows that no trace of the area is left in its old place.
  QCOMPARE(dialog.RenderBuffer(), fresh.Dialog.RenderBuffer());
}

// A higher index lies further up. The regions menu runs the other way round, with the top area
// first.
void ImageMapTest::stackingDeletingAndPopup() {
  TEditor editor(FPicture, {"low~~R,0,0,50,50,", "high~~R,25,25,75,75,"});
  TformImageMap &dialog = editor.Dialog;
  dialog.show();
  QStringList menu;
  for (QAction *item : dialog.menuRegionsList->actions())
    menu << item->text();
  QCOMPARE(menu, (QStringList{"high (rect)", "low (rect)"}));
  // No area selected: a right click shows no menu.
  Q_EMIT dialog.paintBox->customContextMenuRequested(QPoint(30, 30));
  QVERIFY(!dialog.popupPaintBox->isVisible());
  // The overlap belongs to the top area.
  RunMouse(dialog, QStringLiteral("c 30 30"));
  QCOMPARE(dialog.SelectedRegion, 1);
  QVERIFY(dialog.menuRegionsList->actions().at(0)->isChecked());
  Q_EMIT dialog.paintBox->customContextMenuRequested(QPoint(30, 30));
  QVERIFY(dialog.popupPaintBox->isVisible());
  dialog.popupPaintBox->hide();
  // The area goes to index 0 and the selection moves with it, so the next command still works on
  // the same area.
  dialog.popupToBack->trigger();
  QCOMPARE(dialog.Regions.At(0).Href, QStringLiteral("high"));
  QCOMPARE(dialog.SelectedRegion, 0);
  // The same point now hits "low", which has come to lie above "high".
  RunMouse(dialog, QStringLiteral("c 30 30"));
  QCOMPARE(dialog.SelectedRegion, 1);
  // "low" is already on top, so the order stays as it is.
  dialog.popupToFront->trigger();
  QCOMPARE(dialog.Regions.At(1).Href, QStringLiteral("low"));
  // Delete with the drawing area focused removes the selected area.
  QTest::keyClick(dialog.scrollBox, Qt::Key_Delete);
  QCOMPARE(dialog.Regions.Count(), 1);
  QCOMPARE(dialog.Regions.At(0).Href, QStringLiteral("high"));
  // The selection is cleared and does not pass to the area that takes over the freed index.
  QCOMPARE(dialog.SelectedRegion, -1);
  // Choosing from the regions menu selects and asks the link; so does the alternative text command.
  FInputAnswer = QStringLiteral("say \"hi\"");
  AnswerInputs();
  dialog.menuRegionsList->actions().at(0)->trigger();
  QCOMPARE(dialog.SelectedRegion, 0);
  dialog.popupChangeAlt->trigger();
  // One question for the link from the menu and one for the alternative text. Both got the same
  // answer.
  QCOMPARE(FRequests.size(), 2);
  QCOMPARE(FRequests[1].Caption, QStringLiteral("Alternativen Text ändern"));
  QCOMPARE(dialog.Regions.At(0).Alt, QStringLiteral("say \"hi\""));
  // The press right after a dialog, before any move, is not taken.
  RunMouse(dialog, QStringLiteral("p 200 200; r 200 200"));
  QCOMPARE(dialog.SelectedRegion, 0);
  // "c" moves the mouse before it presses, so this press counts. It hits the last pixel of the
  // picture, away from the area, and ends the selection.
  RunMouse(dialog, QStringLiteral("c 199 149"));
  QCOMPARE(dialog.SelectedRegion, -1);
  QVERIFY(dialog.editSizeControlRadius->isHidden());
}

void ImageMapTest::keysWhileDrawing() {
  TEditor editor(FPicture);
  TformImageMap &dialog = editor.Dialog;
  dialog.show();
  // The window has to be on screen before the key events are sent and its visibility is checked.
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  dialog.barRect->trigger();
  RunMouse(dialog, QStringLiteral("p 10 10; m 30 30"));
  QVERIFY(dialog.Drawing);
  // While an area is being drawn, Escape drops the drawing and leaves the dialog open.
  QTest::keyClick(dialog.scrollBox, Qt::Key_Escape);
  QVERIFY(dialog.isVisible());
  QVERIFY(!dialog.Drawing);
  // The button was still down when Escape came. Its release must not add the cancelled rectangle.
  RunMouse(dialog, QStringLiteral("r 30 30"));
  QCOMPARE(dialog.Regions.Count(), 0);

  dialog.barPoly->trigger();
  RunMouse(dialog, QStringLiteral("c 10 10; c 50 10"));
  QCOMPARE(dialog.PolygonPoints.size(), 2);
  // Takes back the last point and goes on drawing. Removing the only point left ends the drawing,
  // and the dialog stays open.
  QTest::keyClick(dialog.scrollBox, Qt::Key_Backspace);
  QCOMPARE(dialog.PolygonPoints.size(), 1);
  QVERIFY(dialog.Drawing);
  QTest::keyClick(dialog.scrollBox, Qt::Key_Backspace);
  QVERIFY(!dialog.Drawing);
  QVERIFY(dialog.PolygonPoints.isEmpty());
  QVERIFY(dialog.isVisible());

  // Not drawing, Escape closes the editor as cancelled.
  QTest::keyClick(dialog.scrollBox, Qt::Key_Escape);
  QVERIFY(!dialog.isVisible());
  QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

// Renders the same area unselected and selected and compares the two pixel by pixel. The
// unselected image is taken first and serves as the reference for the inversion.
void ImageMapTest::selectedAreaRendersInverted() {
  TEditor editor(FPicture);
  TformImageMap &dialog = editor.Dialog;
  // An area the editor cannot draw leaves the picture as it is.
  dialog.Regions.Add(Region("d~~,0,0,200,150,"));
  QImage plain = dialog.RenderBuffer();
  QCOMPARE(plain.size(), QSize(200, 150));
  for (const QPoint &p : {QPoint(0, 0), QPoint(100, 75), QPoint(199, 149)})
    QCOMPARE(plain.pixel(p), kPictureColour);

  // Covers x 20 to 59 and y 30 to 89, as the right and bottom values are no longer part of it. The
  // loops below run over the same 40 by 60 pixels.
  dialog.Regions.Add(Region("~~R,20,30,60,90,"));
  const QImage unselected = dialog.RenderBuffer();
  // The area's pattern changes the picture inside it only.
  int patterned = 0;
  for (int y = 30; y < 90; ++y)
    for (int x = 20; x < 60; ++x)
      patterned += unselected.pixel(x, y) != kPictureColour;
  QVERIFY(patterned > 0);
  // Only the cross's lines: the picture shows between them.
  QVERIFY2(patterned < 40 * 60 / 2, qPrintable(QString::number(patterned)));
  QCOMPARE(unselected.pixel(100, 100), kPictureColour);
  RunMouse(dialog, QStringLiteral("c 40 60"));
  // The area that cannot be drawn keeps index 0, although the click passes through it.
  QCOMPARE(dialog.SelectedRegion, 1);
  // grab goes through the widget's own painting. Both images need the same format, or the
  // comparison would fail whatever their pixels.
  const QImage selected = dialog.paintBox->grab().toImage().convertToFormat(QImage::Format_RGB32);
  QCOMPARE(selected, dialog.RenderBuffer());
  // A paint of a part gives the same pixels as the whole.
  QCOMPARE(dialog.RenderBuffer(QRect(15, 25, 50, 40)), selected.copy(15, 25, 50, 40));
  for (int y = 30; y < 90; ++y)
    for (int x = 20; x < 60; ++x)
      QCOMPARE(selected.pixel(x, y) & 0xffffff, ~unselected.pixel(x, y) & 0xffffff);
  QCOMPARE(selected.pixel(100, 100), kPictureColour);
  // The first column left of the area, where a highlight one pixel too wide would show.
  QCOMPARE(selected.pixel(19, 60), unselected.pixel(19, 60));
}

void ImageMapTest::rulersCountFromThePicture() {
  TEditor editor({});
  TformImageMap &dialog = editor.Dialog;
  // Larger than the dialog in both directions, so that there is something to scroll.
  QImage large(1000, 800, QImage::Format_RGB32);
  large.fill(kPictureColour);
  const QString file = FDir.filePath("large.png");
  QVERIFY(large.save(file));
  dialog.resize(400, 300);
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  dialog.LoadPicture(file);
  // Lets the layout and the scroll range settle before they are read.
  QCoreApplication::processEvents();
  // With a smaller range the scroll bar would cut 30 down, and the second pass would test less
  // than it seems to.
  QVERIFY(dialog.scrollBox->horizontalScrollBar()->maximum() >= 30);
  for (int scroll : {0, 30}) {
    dialog.scrollBox->horizontalScrollBar()->setValue(scroll);
    dialog.scrollBox->verticalScrollBar()->setValue(scroll);
    QCoreApplication::processEvents();
    // The picture's top left corner in the dialog's coordinates. It moves left and up when
    // scrolled, and the zero of both rulers has to move with it.
    const QPoint picture = dialog.paintBox->mapTo(&dialog, QPoint(0, 0));
    // A ruler draws value v at its pixel v - Scroll.
    QCOMPARE(dialog.graphicRulerTop->mapTo(&dialog, QPoint(-dialog.graphicRulerTop->Scroll(), 0)).x(), picture.x());
    QCOMPARE(dialog.graphicRulerLeft->mapTo(&dialog, QPoint(0, -dialog.graphicRulerLeft->Scroll())).y(),
             picture.y());
  }
}

// Empty "bytes" stand for a copy of the good picture. "unknownTypeAnswer" is -1 where no question
// may come, 0 for a refusal and 1 for consent. A refusal ends the loading without a message, while
// a known file type with unreadable content brings one.
void ImageMapTest::loadingPictures_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<int>("unknownTypeAnswer");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QString>("size");
  QTest::addColumn<int>("messages");
  QTest::newRow("picture") << "p.png" << QByteArray() << -1 << "Imagemap erstellen - [p.png]" << "200x150" << 0;
  QTest::newRow("unknown type confirmed") << "p.xyz" << QByteArray() << 1 << "Imagemap erstellen - [p.xyz]"
                                          << "200x150" << 0;
  QTest::newRow("unknown type cancelled") << "q.xyz" << QByteArray() << 0 << "Imagemap erstellen" << "" << 0;
  QTest::newRow("no picture") << "bad.png" << QByteArray("not a picture") << -1 << "Imagemap erstellen" << ""
                              << 1;
}

void ImageMapTest::loadingPictures() {
  QFETCH(QString, name);
  QFETCH(QByteArray, bytes);
  QFETCH(int, unknownTypeAnswer);
  QFETCH(QString, caption);
  QFETCH(QString, size);
  QFETCH(int, messages);
  const QString file = FDir.filePath(name);
  // p.png is the shared picture itself and must not be removed. Other names are deleted first
  // because QFile::copy does not overwrite an existing file.
  if (name != u"p.png") {
    QFile::remove(file);
    if (bytes.isEmpty())
      QVERIFY(QFile::copy(FPicture, file));
    else
      QVERIFY(WriteBytes(file, bytes));
  }
  TMemIniFile ini;
  TFakeDocument document;
  TImageMapHost host = document.Host();
  int asked = 0;
  // Set before the dialog is built from the host. Counting the calls also shows that a known type
  // raises no question.
  host.AskUnknownType = [&](const QString &) {
    ++asked;
    return unknownTypeAnswer == 1;
  };
  TformImageMap dialog(ini, host);
  dialog.Regions.Add(Region("~~R,1,1,5,5,"));
  // Message boxes reach the same answerer as input boxes, so the error text ends up in FRequests.
  AnswerInputs();
  dialog.LoadPicture(file);
  QCOMPARE(asked, unknownTypeAnswer >= 0 ? 1 : 0);
  QCOMPARE(dialog.windowTitle(), caption);
  QCOMPARE(dialog.PanelText(1), size);
  QCOMPARE(dialog.PictureFile, size.isEmpty() ? QString() : file);
  QCOMPARE(dialog.paintBox->size(), size.isEmpty() ? QSize(0, 0) : QSize(200, 150));
  QCOMPARE(int(FRequests.size()), messages);
  if (messages)
    QCOMPARE(FRequests[0].Text, QStringLiteral("Die Datei 'bad.png' konnte nicht als Bild geöffnet werden!"));
  // The regions stay whatever the picture.
  QCOMPARE(dialog.Regions.Count(), 1);
}

// The fake document is empty, so the proposed name is imagemap_1 in both rows. The square
// 30,30,70,70 goes back to centre 50,50 and radius 20.
void ImageMapTest::writingMaps_data() {
  QTest::addColumn<QString>("entry");
  QTest::addColumn<bool>("useTab");
  QTest::addColumn<QString>("written");
  QTest::newRow("alt holding a quote") << "a.html~say \"hi\"~R,1,2,3,4," << true
                                       << "<map name=\"imagemap_1\">\r\n\t<area shape=\"rect\" coords=\"1,2,3,4\" "
                                          "href=\"a.html\" alt=\"say &quot;hi&quot;\" />\r\n</map>";
  QTest::newRow("circle back to centre and radius, blanks") << "/~user/~~C,30,30,70,70," << false
                                                            << "<map name=\"imagemap_1\">\r\n   <area shape=\"circle\" "
                                                               "coords=\"50,50,20,\" href=\"/~user/\" alt=\"\" />\r\n</map>";
}

void ImageMapTest::writingMaps() {
  QFETCH(QString, entry);
  QFETCH(bool, useTab);
  QFETCH(QString, written);
  TMemIniFile ini;
  TFakeDocument document;
  TImageMapHost host = document.Host();
  // The indent is one tab, or TabWidth blanks when UseTab is off, which gives three in the second
  // row.
  host.UseTab = useTab;
  host.TabWidth = 3;
  TformImageMap dialog(ini, host);
  dialog.Regions.Add(Region(entry));
  dialog.buttonOK->click();
  QCOMPARE(document.Inserted, written);
  // A new map goes to the caret: nothing is selected first.
  QCOMPARE(document.SelStart, -1);
  QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

void ImageMapTest::okWithoutRegionsWritesNothing() {
  TEditor editor({});
  TformImageMap &dialog = editor.Dialog;
  TFakeDocument &document = editor.Document;
  dialog.buttonOK->click();
  QVERIFY(document.Inserted.isEmpty());
  // OK with an empty list closes the dialog as if it had been cancelled.
  QCOMPARE(dialog.result(), int(QDialog::Rejected));
  // Nor does OK once the document is gone.
  TformImageMap again(editor.Ini, document.Host());
  again.Regions.Add(Region("~~R,1,2,3,4,"));
  // The document goes away after the dialog was built, so the editor has to ask for it again at
  // the click.
  document.Open = false;
  again.buttonOK->click();
  QVERIFY(document.Inserted.isEmpty());
}

// The inner block ends the first dialog, which is what puts its size into the settings. The second
// dialog reads them back.
void ImageMapTest::geometryIsKept() {
  TMemIniFile ini;
  TFakeDocument document;
  {
    TformImageMap dialog(ini, document.Host());
    // The size used when the settings hold none.
    QCOMPARE(dialog.size(), QSize(650, 450));
    dialog.resize(500, 400);
  }
  QCOMPARE(ini.ReadInteger("ImageMap", "Width", 0), 500);
  QCOMPARE(ini.ReadInteger("ImageMap", "Height", 0), 400);
  QVERIFY(ini.ReadBool("ImageMap", "SetPos", false));
  TformImageMap dialog(ini, document.Host());
  QCOMPARE(dialog.size(), QSize(500, 400));
}

// "map" is the item chosen from the menu and "proposal" the name offered before that. The areas
// come back in reverse order and with the missing attributes added, while the text around the
// chosen map stays as it was. In the second row imagemap_1 is in use, so imagemap_2 is proposed,
// and the nameless map is neither offered nor changed.
void ImageMapTest::documentMapsReplaced_data() {
  QTest::addColumn<QStringList>("lines");
  QTest::addColumn<QString>("map");
  QTest::addColumn<QStringList>("menu");
  QTest::addColumn<QString>("proposal");
  QTest::addColumn<QStringList>("result");
  QTest::newRow("tilde href, default shape and quoted alt come back")
      << QStringList{"<p>x</p>", "<img src=\"a.png\" usemap=\"#m\">", "<map name=\"m\">",
                     "<area shape=\"rect\" coords=\"1,2,3,4\" href=\"/~user/\" alt=\"say &quot;hi&quot;\">",
                     "<area shape=\"default\" href=\"all.html\">", "</map><p>end</p>"}
      << "m" << QStringList{"m"} << "imagemap_1"
      << QStringList{"<p>x</p>", "<img src=\"a.png\" usemap=\"#m\">", "<map name=\"m\">",
                     "\t<area shape=\"default\" coords=\"\" href=\"all.html\" alt=\"\" />",
                     "\t<area shape=\"rect\" coords=\"1,2,3,4\" href=\"/~user/\" alt=\"say &quot;hi&quot;\" />",
                     "</map><p>end</p>"};
  QTest::newRow("an upper-case end keeps the next map")
      << QStringList{"<MAP name=\"imagemap_1\"><area shape=\"rect\" coords=\"0,0,5,5\" href=\"x\"></MAP>",
                     "<map name=\"b\"><area shape=\"circle\" coords=\"50,50,20\" href=\"c\"></map>", "<map></map>"}
      << "imagemap_1" << QStringList{"b", "imagemap_1"} << "imagemap_2"
      << QStringList{"<map name=\"imagemap_1\">", "\t<area shape=\"rect\" coords=\"0,0,5,5\" href=\"x\" alt=\"\" />",
                     "</map>", "<map name=\"b\"><area shape=\"circle\" coords=\"50,50,20\" href=\"c\"></map>",
                     "<map></map>"};
  QTest::newRow("a circle goes back to centre and radius")
      << QStringList{"<map name=\"a\"></map>", "<map name=\"b\"><area shape=\"circle\" coords=\"50,50,20\" href=\"c\" "
                                               "alt=\"C\"><area shape=rect coords=\"7,8,9,10\"></map> after"}
      << "b" << QStringList{"b", "a"} << "imagemap_1"
      << QStringList{"<map name=\"a\"></map>", "<map name=\"b\">",
                     "\t<area shape=\"rect\" coords=\"7,8,9,10\" href=\"\" alt=\"\" />",
                     "\t<area shape=\"circle\" coords=\"50,50,20,\" href=\"c\" alt=\"C\" />", "</map> after"};
}

void ImageMapTest::documentMapsReplaced() {
  QFETCH(QStringList, lines);
  QFETCH(QString, map);
  QFETCH(QStringList, menu);
  QFETCH(QString, proposal);
  QFETCH(QStringList, result);
  TMainWindowFixture fixture;
  QVERIFY(fixture.Prepare());
  TformMain &main = fixture.Main();
  main.show();
  TformChild *child = OpenWrittenFile(main, fixture.FilePath("a.html"), lines.join("\r\n").toUtf8());
  QVERIFY(child);
  QVERIFY(main.actionExtrasImageMap->isEnabled());
  TCustomSrcEdit *view = child->GetActiveEditor();
  // With this option on, the editor could turn tabs into blanks, and the expected lines begin with
  // a tab.
  view->SetOptions(view->Options() & ~TSrcEditorOptions(eoTabsToSpaces));
  QStringList offered;
  QString proposed;
  // Runs while the editor is open as a modal dialog and plays the user: it reads the proposal,
  // chooses the map and presses OK. Any other dialog is answered with 2.
  SetModalAnswerer([&](const TModalRequest &request) -> std::optional<TModalReply> {
    auto *dialog = qobject_cast<TformImageMap *>(request.Dialog);
    if (!dialog)
      return TModalReply{2};
    // Read before a map is chosen, because choosing one brings in that map's name.
    proposed = dialog->editName->text();
    const QList<QAction *> items = dialog->menuMapsList->actions();
    for (QAction *item : items)
      offered << item->text();
    for (QAction *item : items)
      if (item->text() == map)
        item->trigger();
    dialog->buttonOK->click();
    return TModalReply{dialog->result()};
  });
  // The dialog is finished when this returns, so the captured lists are filled for the checks
  // below.
  main.actionExtrasImageMap->trigger();
  QCOMPARE(offered, menu);
  QCOMPARE(proposed, proposal);
  QCOMPARE(view->Text(), result.join("\r\n"));
}

QTEST_MAIN(ImageMapTest)
#include "ImageMap_test.moc"
