// Tests of the print forms on their own: margins fields, the placeholder palette and its drop, the preview's steps, the code-browser text.
#include "platform/print/SrcEditPrint.h"
#include "platform/print/SrcEditPrintPreview.h"
#include "settings/PrintLists.h"
#include "settings/uMargins.h"
#include "settings/uPrintOptions.h"
#include "settings/uPrintOptionsHelp.h"
#include "settings/uPrintPreview.h"
#include "platform/ini/MemIniFile.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QLineEdit>
#include <QMimeData>
#include <QWheelEvent>
#include <QtTest>

// The print forms are tested one at a time, mostly by setting their fields and calling their
// methods or sending them events directly. Margin tests pass values from the stored millimetres to
// centimetre texts and back. Placeholder tests follow a drag from the palette to a field of the
// options dialog. Preview tests share a fixture that fills a print engine with just enough lines
// for the wanted number of pages, then step through pages and zoom levels by wheel or action.
class PrintDialogsTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void marginsShowWithACommaInEveryLocale_data();
  void marginsShowWithACommaInEveryLocale();
  void marginTexts_data();
  void marginTexts();
  void clampedMarginKeepsItsValueUntilEdited();
  void badFieldIsNamedAndNothingStored();
  void paletteDragStartsOnlyOutsideTheField_data();
  void paletteDragStartsOnlyOutsideTheField();
  void droppedPlaceholderGoesToTheCaret();
  void droppedPlaceholderReplacesTheSelection();
  void closingTheOptionsClosesThePalette();
  void previewOpensMaximisedAndStoresItsState();
  void codeBrowserLinesIndentThreeBlanksPerLevel();
  void onePageDisablesThePageControls();
  void wheelStepsPagesWithinTheEnabledButtons();
  void ctrlWheelStepsTheZoom();
  void zoomStepsWrap_data();
  void zoomStepsWrap();
};

namespace {

// Returns "zeile 1" up to "zeile count", so a count of 0 gives an empty list.
QStringList Lines(int count) {
  QStringList lines;
  for (int i = 1; i <= count; ++i)
    lines << QStringLiteral("zeile %1").arg(i);
  return lines;
}

// Sends one wheel event straight to the page area and returns once it is handled. A delta of 120
// is one notch away from the user. The event carries no modifiers; tests set Ctrl through the
// preview's KeyboardState instead.
void Wheel(TformPrintPreview &preview, int delta) {
  QWheelEvent event(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(preview.editPrint->viewport(), &event);
}

// A preview over `pages` pages of a plain list, shown on page 1.
struct TPreviewFixture {
  // The font comes first because the rows per page depend on it. The engine must hold its final
  // lines before the preview gets it and is shown.
  explicit TPreviewFixture(int pages) {
    engine.SetFont(PrintFont(QStringLiteral("DejaVu Sans Mono"), 10));
    engine.SetLines(Lines(1));
    const int perPage = engine.PageCount() == 1 ? RowsPerPage() : 1;
    // Fills all pages but the last and puts one line on that. With 40 rows per page, 5 pages need
    // 40 * 4 + 1 = 161 lines, and 1 page needs a single line.
    engine.SetLines(Lines(perPage * (pages - 1) + 1));
    preview.editPrint->SetSrcEditPrint(&engine);
    preview.FormShow(QStringLiteral("/tmp/a.html"));
  }
  // Adds lines until a second page appears: if n + 1 lines need two pages, n fit on one. The
  // engine is left with the overlong list, so the caller has to set its lines again.
  int RowsPerPage() {
    int n = 1;
    while (true) {
      engine.SetLines(Lines(n + 1));
      if (engine.PageCount() > 1)
        return n;
      ++n;
    }
  }
  // Declared before the preview, which holds a pointer to it: members are destroyed in reverse
  // order, so the engine outlives the preview.
  TSrcEditPrint engine;
  TformPrintPreview preview;
};

}  // namespace

// German writes a decimal comma by itself, the C locale a point, so the second row shows that the
// comma does not come from the locale.
void PrintDialogsTest::marginsShowWithACommaInEveryLocale_data() {
  QTest::addColumn<QLocale>("locale");
  QTest::newRow("de") << QLocale(QLocale::German, QLocale::Germany);
  QTest::newRow("C") << QLocale::c();
}

void PrintDialogsTest::marginsShowWithACommaInEveryLocale() {
  QFETCH(QLocale, locale);
  QLocale::setDefault(locale);
  TformMargins dialog;
  dialog.ShowMargins(TSrcEditPrintMargins());
  // Margins are kept in millimetres and shown in centimetres: 25.0 becomes "2,50", and on the way
  // back "1,75" becomes 17.5.
  QCOMPARE(dialog.editLeft->text(), QStringLiteral("2,50"));
  QCOMPARE(dialog.editHFInternalMargin->text(), QStringLiteral("0,05"));
  dialog.editRight->setText(QStringLiteral("1,75"));
  TSrcEditPrintMargins margins;
  QVERIFY(dialog.StoreMargins(margins));
  QCOMPARE(margins.Right, 17.5);
  QCOMPARE(margins.Left, 25.0);
  // The default locale belongs to the whole process, so later tests would otherwise run with the
  // one set here.
  QLocale::setDefault(QLocale::c());
}

void PrintDialogsTest::marginTexts_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<double>("millimetres");  // negative: refused
  QTest::newRow("comma") << "1,25" << 12.5;
  QTest::newRow("zero") << "0,00" << 0.0;
  QTest::newRow("largest") << "9,99" << 99.9;
  QTest::newRow("letters") << "a,bc" << -1.0;
  QTest::newRow("empty") << "" << -1.0;
  QTest::newRow("negative") << "-1,00" << -1.0;
}

void PrintDialogsTest::marginTexts() {
  QFETCH(QString, text);
  QFETCH(double, millimetres);
  const std::optional<double> value = MarginFromText(text);
  QCOMPARE(value.has_value(), millimetres >= 0);
  // qFuzzyCompare is of no use when one value is zero, so zero is compared exactly.
  if (value)
    QVERIFY(qFuzzyCompare(*value, millimetres) || (millimetres == 0 && *value == 0));
}

void PrintDialogsTest::clampedMarginKeepsItsValueUntilEdited() {
  TSrcEditPrintMargins stored;
  stored.Left = 120;
  stored.Top = 120;
  TformMargins dialog;
  dialog.ShowMargins(stored);
  // 120 mm would be 12,00 cm, but the field shows at most 9,99.
  QCOMPARE(dialog.editLeft->text(), QStringLiteral("9,99"));
  dialog.editTop->setText(QStringLiteral("3,00"));
  TSrcEditPrintMargins margins = stored;
  QVERIFY(dialog.StoreMargins(margins));
  // Left was not edited, so its stored 120 survives; taking the shown text would have cut it to
  // 99.9. The edited Top becomes 30.
  QCOMPARE(margins.Left, 120.0);
  QCOMPARE(margins.Top, 30.0);
  QCOMPARE(margins.UnitSystem, uint8_t(TSrcEditPrintMargins::Centimeters));
}

void PrintDialogsTest::badFieldIsNamedAndNothingStored() {
  TformMargins dialog;
  dialog.ShowMargins(TSrcEditPrintMargins());
  // A valid entry in front of the bad one: Left staying at 25.0 instead of 10.0 shows that nothing
  // is written until every field has been accepted.
  dialog.editLeft->setText(QStringLiteral("1,00"));
  dialog.editFooter->setText(QStringLiteral("2,"));
  TSrcEditPrintMargins margins;
  // Differs from the centimetres a successful store leaves behind, so a changed unit would show up
  // as well.
  margins.UnitSystem = TSrcEditPrintMargins::Inches;
  QString bad;
  QVERIFY(!dialog.StoreMargins(margins, &bad));
  QCOMPARE(bad, QStringLiteral("Footer"));
  QCOMPARE(margins.Left, 25.0);
  QCOMPARE(margins.UnitSystem, uint8_t(TSrcEditPrintMargins::Inches));
}

void PrintDialogsTest::paletteDragStartsOnlyOutsideTheField_data() {
  QTest::addColumn<QPoint>("moveTo");
  QTest::addColumn<bool>("dragged");
  QTest::newRow("inside") << QPoint(5, 5) << false;
  // The press is at (5, 5); a y of -20 lies above the field's upper edge.
  QTest::newRow("outside") << QPoint(5, -20) << true;
}

void PrintDialogsTest::paletteDragStartsOnlyOutsideTheField() {
  QFETCH(QPoint, moveTo);
  QFETCH(bool, dragged);
  TformPrintOptionsHelp palette;
  palette.show();
  QLineEdit *started = nullptr;
  // Replaces the real drag, so the test only records which field would have started one.
  palette.StartDrag = [&](QLineEdit *field) { started = field; };
  QTest::mousePress(palette.editDate, Qt::LeftButton, {}, QPoint(5, 5));
  // A move event names no button of its own; the held left button is passed in the button state,
  // which marks the move as part of a drag.
  QMouseEvent move(QEvent::MouseMove, QPointF(moveTo), palette.editDate->mapToGlobal(QPointF(moveTo)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(palette.editDate, &move);
  QCOMPARE(started, dragged ? palette.editDate : nullptr);
}

void PrintDialogsTest::droppedPlaceholderGoesToTheCaret() {
  TformPrintOptions options;
  options.show();
  QLineEdit *edit = options.editFooterAB;
  // Two blanks, so that position 6 lies between them and the dropped text ends up with one on each
  // side.
  edit->setText(QStringLiteral("Seite  von"));
  QMimeData data;
  data.setData(TformPrintOptionsHelp::MimeType(), QByteArray("$pagenum$"));
  QPoint place(0, edit->height() / 2);
  // Searches for a pixel that maps to position 6, as the text width depends on the font; the
  // compare after the loop confirms that one was found.
  while (place.x() < edit->width() && edit->cursorPositionAt(place) != 6)
    place.rx() += 1;
  QCOMPARE(edit->cursorPositionAt(place), 6);
  // Starts the caret elsewhere, so only the drag move can bring it to the pointer.
  edit->setCursorPosition(0);
  // The events go straight to the dialog's filter: without a drag in progress
  // the application hands drop events to no one.
  QObject &filter = options;
  QDragMoveEvent over(place, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QVERIFY(filter.eventFilter(edit, &over));
  QVERIFY(over.isAccepted());
  QCOMPARE(edit->cursorPosition(), edit->cursorPositionAt(place));
  QDropEvent drop(QPointF(place), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QVERIFY(filter.eventFilter(edit, &drop));
  // One copy only: the filter reports the drop as handled, so the field must not insert the text a
  // second time.
  QCOMPARE(edit->text().count(QStringLiteral("$pagenum$")), 1);
  QCOMPARE(edit->text(), QStringLiteral("Seite $pagenum$ von"));
}

void PrintDialogsTest::droppedPlaceholderReplacesTheSelection() {
  TformPrintOptions options;
  QLineEdit *edit = options.editHeaderBB;
  edit->setText(QStringLiteral("Pfad: alt"));
  // Selects "alt", the three characters from position 6.
  edit->setSelection(6, 3);
  QMimeData data;
  data.setData(TformPrintOptionsHelp::MimeType(), QByteArray("$filepath$"));
  // Dropped at the left edge, away from the selection: the selected text is still what gets
  // replaced, not the place under the pointer.
  QDropEvent drop(QPointF(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QObject &filter = options;
  QVERIFY(filter.eventFilter(edit, &drop));
  QCOMPARE(edit->text(), QStringLiteral("Pfad: $filepath$"));
}

void PrintDialogsTest::closingTheOptionsClosesThePalette() {
  TformPrintOptions options;
  options.show();
  options.DoHelp();
  // The guarded pointer turns null when the palette is destroyed, which the last check relies on.
  QPointer<TformPrintOptionsHelp> palette = options.HelpWindow();
  QVERIFY(palette && palette->isVisible());
  options.DoHelp();
  QCOMPARE(options.HelpWindow(), palette.data());  // one palette while it exists
  options.buttonCancel->click();
  // Waits with the event loop running, since the palette may be deleted later than the click.
  // Hiding it would not be enough.
  QTRY_VERIFY(!palette);
}

void PrintDialogsTest::previewOpensMaximisedAndStoresItsState() {
  TMemIniFile settings;
  TformPrintPreview preview;
  preview.FormCreate(settings, nullptr);
  QVERIFY(preview.windowState() & Qt::WindowMaximized);
  // Entry 5 is the whole-page zoom, as the Ctrl+wheel test shows.
  QCOMPARE(preview.barPrintPreviewZoom->currentIndex(), 5);
  preview.FormDestroy(settings);
  // The default -1 makes a missing entry fail. The position flag below is read with false as its
  // default, so there a missing entry passes as well.
  QCOMPARE(settings.ReadInteger(QStringLiteral("PrintPreview"), QStringLiteral("State"), -1), 1);
  QVERIFY(!settings.ReadBool(QStringLiteral("PrintPreview"), QStringLiteral("SetPos"), false));
}

void PrintDialogsTest::codeBrowserLinesIndentThreeBlanksPerLevel() {
  const QStringList lines =
      CodeBrowserPrintLines(QStringLiteral("Code-Browser: a.php"),
                            {{0, QStringLiteral("class Shop")}, {1, QStringLiteral("addItem()")},
                             {1, QStringLiteral("total()")}, {2, QStringLiteral("$sum")}});
  // The title comes first, then a rule of 30 equals signs and an empty line. Level 0 starts at the
  // margin, and level 2 is indented by 2 * 3 = 6 blanks.
  const QStringList expected = {QStringLiteral("Code-Browser: a.php"), QString(30, QLatin1Char('=')), QString(),
                                QStringLiteral("class Shop"), QStringLiteral("   addItem()"),
                                QStringLiteral("   total()"), QStringLiteral("      $sum")};
  QCOMPARE(lines, expected);
}

void PrintDialogsTest::onePageDisablesThePageControls() {
  TPreviewFixture f(1);
  // Confirms that the fixture really made a single page before the disabled controls are checked.
  QCOMPARE(f.preview.editPrint->PageCount(), 1);
  QVERIFY(!f.preview.barPrintPreviewPage->isEnabled());
  QVERIFY(!f.preview.barPrintPreviewPagePrevious->isEnabled());
  QVERIFY(!f.preview.barPrintPreviewPageNext->isEnabled());
}

void PrintDialogsTest::wheelStepsPagesWithinTheEnabledButtons() {
  TPreviewFixture f(5);
  // Fixed to no modifiers, so a Ctrl key held on the test machine cannot turn paging into zooming.
  f.preview.KeyboardState = [] { return Qt::KeyboardModifiers(); };
  QCOMPARE(f.preview.barPrintPreviewPage->count(), 5);
  // On page 1 there is no previous page, so the notch has no effect.
  Wheel(f.preview, 120);
  QCOMPARE(f.preview.editPrint->PageNumber(), 1);
  f.preview.barPrintPreviewPage->setCurrentIndex(2);
  // Setting the index in code does not emit activated, which Qt keeps for a choice by the user, so
  // the test emits it. Index 2 stands for page 3.
  Q_EMIT f.preview.barPrintPreviewPage->activated(2);
  QCOMPARE(f.preview.editPrint->PageNumber(), 3);
  Wheel(f.preview, 120);
  QCOMPARE(f.preview.editPrint->PageNumber(), 2);
  QCOMPARE(f.preview.barPrintPreviewPage->currentIndex(), 1);
  Wheel(f.preview, -120);
  Wheel(f.preview, -120);
  QCOMPARE(f.preview.editPrint->PageNumber(), 4);
  // The first notch goes from page 4 to 5; the second finds the next button disabled and stays
  // there.
  Wheel(f.preview, -120);
  Wheel(f.preview, -120);
  QCOMPARE(f.preview.editPrint->PageNumber(), 5);
  QVERIFY(!f.preview.barPrintPreviewPageNext->isEnabled());
  QVERIFY(f.preview.barPrintPreviewPagePrevious->isEnabled());
}

void PrintDialogsTest::ctrlWheelStepsTheZoom() {
  TPreviewFixture f(3);
  f.preview.KeyboardState = [] { return Qt::KeyboardModifiers(Qt::ControlModifier); };
  // The zoom starts at entry 5, so one notch forward wraps to entry 0, which is 20 %. The notch
  // back wraps to the whole page again.
  Wheel(f.preview, 120);
  QCOMPARE(f.preview.barPrintPreviewZoom->currentIndex(), 0);
  QCOMPARE(f.preview.editPrint->ScaleMode(), TSrcEditPrintPreview::ScaleByPercent);
  QCOMPARE(f.preview.editPrint->ScalePercent(), 20);
  Wheel(f.preview, -120);
  QCOMPARE(f.preview.barPrintPreviewZoom->currentIndex(), 5);
  QCOMPARE(f.preview.editPrint->ScaleMode(), TSrcEditPrintPreview::ScaleWholePage);
  // Without Ctrl the backward notch would have moved to page 2, so page 1 shows that zooming does
  // not turn pages as well.
  QCOMPARE(f.preview.editPrint->PageNumber(), 1);
}

// The list has entries 0 to 5 and wraps at both ends: one step on from 5 gives 0, one step back
// from 0 gives 5. The last row covers a plain step in the middle.
void PrintDialogsTest::zoomStepsWrap_data() {
  QTest::addColumn<int>("from");
  QTest::addColumn<int>("step");
  QTest::addColumn<int>("to");
  QTest::newRow("whole page, next") << 5 << 1 << 0;
  QTest::newRow("20 %, previous") << 0 << -1 << 5;
  QTest::newRow("100 %, next") << 2 << 1 << 3;
}

void PrintDialogsTest::zoomStepsWrap() {
  QFETCH(int, from);
  QFETCH(int, step);
  QFETCH(int, to);
  TPreviewFixture f(1);
  // The actions step from whatever entry the box shows, so setting the index is enough as a
  // starting point; the sign of the step picks the action.
  f.preview.barPrintPreviewZoom->setCurrentIndex(from);
  (step > 0 ? f.preview.barPrintPreviewZoomGreater : f.preview.barPrintPreviewZoomSmaller)->trigger();
  QCOMPARE(f.preview.barPrintPreviewZoom->currentIndex(), to);
}

QTEST_MAIN(PrintDialogsTest)
#include "PrintDialogs_test.moc"
