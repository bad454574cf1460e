// Tests of the program's own small controls: colour list, scroll box, viewer, edits, tabs, tree, fonts.
#include "services/widgets/hvColorListBox.h"
#include "services/widgets/hvFontComboBox.h"
#include "services/widgets/hvRichEdit.h"
#include "services/widgets/hvRightEdit.h"
#include "services/widgets/hvRightMaskEdit.h"
#include "services/widgets/hvScrollBox.h"
#include "services/widgets/hvTabControl.h"
#include "services/widgets/hvVirtualStringTree.h"

#include <QFontDatabase>
#include <QPainter>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QtTest>

// Each test builds one control on the stack, drives it with simulated input or direct calls and
// checks what a user would notice: grabbed pixels, bar positions, text, icons or item data.
// Controls reach their owner through handler members such as OnScroll or OnTextDrawing, and the
// tests fill these with lambdas that record their arguments in local lists. No state passes from
// one test to the next, so the order of the slots doesn't matter.
class OwnComponentsTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void colorListFrames_data();
  void colorListFrames();
  void colorListItemColor();
  void scrollBoxReportsBothPositions();
  void viewOnlyRichEdit();
  void richEditWithoutViewOnlyEdits();
  void rightAlignedEdits();
  void tabImagesReapplied();
  void treeTextDrawingHandler();
  void fontComboDrawsFacesAndLoads();
};

// The rows pin the border between dark and light. A colour counts as light as soon as one channel
// exceeds 192: #00C100 has green at 193 and gets a black frame, while #C0C0C0 with 192 in each
// channel is still dark and gets white when selected. Selection changes the frame of dark colours
// only.
void OwnComponentsTest::colorListFrames_data() {
  QTest::addColumn<QString>("color");
  QTest::addColumn<bool>("selected");
  QTest::addColumn<QColor>("frame");
  QTest::newRow("dark, selected: white") << "#000080" << true << QColor(Qt::white);
  QTest::newRow("dark, not selected: its own") << "#000080" << false << QColor(0, 0, 128);
  QTest::newRow("light, selected: black") << "#FFFF00" << true << QColor(Qt::black);
  QTest::newRow("light, not selected: black") << "#FFFF00" << false << QColor(Qt::black);
  QTest::newRow("one channel above 192") << "#00C100" << false << QColor(Qt::black);
  QTest::newRow("192 is still dark") << "#C0C0C0" << true << QColor(Qt::white);
}

void OwnComponentsTest::colorListFrames() {
  QFETCH(QString, color);
  QFETCH(bool, selected);
  QFETCH(QColor, frame);
  ThvColorListBox list;
  list.resize(200, 100);
  list.addItem(color);
  list.addItem(QStringLiteral("#123456"));
  // The second item is there to take the selection away from row 0 when the row under test must be
  // unselected.
  list.setCurrentRow(selected ? 0 : 1);
  list.show();
  QVERIFY(QTest::qWaitForWindowExposed(&list));
  // The viewport is grabbed, not the whole list, because visualItemRect answers in viewport
  // coordinates; the list's own border would shift the sampled points.
  const QImage image = list.viewport()->grab().toImage();
  const QRect swatch = ThvColorListBox::SwatchRect(list.visualItemRect(list.item(0)));
  QVERIFY(swatch.width() > swatch.height());
  // Two opposite corners must lie on the frame and the centre inside it. QRect::bottomRight is the
  // last pixel within the rectangle, so it needs no correction by one.
  QCOMPARE(image.pixelColor(swatch.topLeft()), frame);
  QCOMPARE(image.pixelColor(swatch.bottomRight()), frame);
  QCOMPARE(image.pixelColor(swatch.center()), QColor(color));
}

void OwnComponentsTest::colorListItemColor() {
  ThvColorListBox list;
  list.addItems({QStringLiteral("#abc"), QStringLiteral("#AABBCC"), QStringLiteral("red")});
  // Three-digit colours double each digit, so #abc equals #AABBCC.
  QCOMPARE(list.GetItemColor(0), list.GetItemColor(1));
  // TColor keeps red in the lowest byte and blue in the highest: AA, BB, CC becomes 0xCCBBAA.
  QCOMPARE(list.GetItemColor(0), TColor(0xCCBBAA));
  // Text that isn't a hex colour gives black, even a colour name Qt would know, and so does index
  // 7 in a list of three.
  QCOMPARE(list.GetItemColor(2), clBlack);
  QCOMPARE(list.GetItemColor(7), clBlack);
}

void OwnComponentsTest::scrollBoxReportsBothPositions() {
  ThvScrollBox box;
  box.resize(100, 100);
  auto *inner = new QWidget;
  // The content is larger than the box in both directions. Without a range on both bars, setValue
  // would be clamped to 0 and nothing would be reported.
  inner->resize(500, 500);
  box.setWidget(inner);
  box.show();
  QList<QPair<int, int>> reports;
  box.OnScroll = [&](QObject *sender, int v, int h) {
    // A failing QCOMPARE returns from the lambda only; the test itself runs on with that report
    // absent from the list.
    QCOMPARE(sender, &box);
    reports << qMakePair(v, h);
  };
  box.verticalScrollBar()->setValue(30);
  box.horizontalScrollBar()->setValue(12);
  // Each movement of either bar reports both positions, vertical first: the second report repeats
  // the 30 that didn't change.
  QCOMPARE(reports, (QList<QPair<int, int>>{{30, 0}, {30, 12}}));
}

void OwnComponentsTest::viewOnlyRichEdit() {
  ThvRichEdit edit;
  edit.resize(200, 80);
  QStringList lines;
  for (int i = 0; i < 200; ++i)
    lines << QStringLiteral("line %1 with some more text to make it wider than the view").arg(i);
  // Wrapped lines would fit the width and leave the horizontal bar without a range, so the check
  // of Key_Right needs this.
  edit.setLineWrapMode(QTextEdit::NoWrap);
  edit.setPlainText(lines.join(QLatin1Char('\n')));
  edit.SetViewOnly(true);
  edit.show();
  QVERIFY(QTest::qWaitForWindowExposed(&edit));
  QList<int> keys;
  edit.OnKeyDown = [&](QKeyEvent *event) { keys << event->key(); };
  QScrollBar *v = edit.verticalScrollBar(), *h = edit.horizontalScrollBar();

  // The order of keys matters: End reaches the maximum, Home returns to 0, and only from there is
  // PageDown exactly one page step and the following Down one single step more.
  QTest::keyClick(&edit, Qt::Key_End);
  QCOMPARE(v->value(), v->maximum());
  QTest::keyClick(&edit, Qt::Key_Home);
  QCOMPARE(v->value(), 0);
  QTest::keyClick(&edit, Qt::Key_PageDown);
  QCOMPARE(v->value(), v->pageStep());
  QTest::keyClick(&edit, Qt::Key_Down);
  QCOMPARE(v->value(), v->pageStep() + v->singleStep());
  QTest::keyClick(&edit, Qt::Key_Right);
  QCOMPARE(h->value(), h->singleStep());
  // The handler hears the keys in view-only mode too, including those that the control turns into
  // scrolling.
  QCOMPARE(keys, (QList<int>{Qt::Key_End, Qt::Key_Home, Qt::Key_PageDown, Qt::Key_Down, Qt::Key_Right}));
  QCOMPARE(edit.textCursor().position(), 0);  // no caret moved
  QCOMPARE(edit.cursorWidth(), 0);

  const QString before = edit.toPlainText();
  QTest::keyClicks(&edit, QStringLiteral("xyz"));
  QTest::keyClick(&edit, Qt::Key_Delete);
  QCOMPARE(edit.toPlainText(), before);
  // Dragging with the mouse selects nothing.
  QTest::mousePress(edit.viewport(), Qt::LeftButton, {}, QPoint(5, 5));
  QTest::mouseMove(edit.viewport(), QPoint(150, 40));
  QTest::mouseRelease(edit.viewport(), Qt::LeftButton, {}, QPoint(150, 40));
  QVERIFY(!edit.textCursor().hasSelection());
}

void OwnComponentsTest::richEditWithoutViewOnlyEdits() {
  ThvRichEdit edit;
  edit.show();
  QTest::keyClicks(&edit, QStringLiteral("abc"));
  QTest::keyClick(&edit, Qt::Key_Left);
  QCOMPARE(edit.toPlainText(), QStringLiteral("abc"));
  // Typing leaves the caret at 3 and Left moves it to 2; in view-only mode the same kind of key
  // would scroll and leave the caret alone.
  QCOMPARE(edit.textCursor().position(), 2);
  // Switching on sets the caret width to 0, so switching off has to bring back a visible caret as
  // well as editing.
  edit.SetViewOnly(true);
  edit.SetViewOnly(false);
  QVERIFY(edit.cursorWidth() > 0);
  QVERIFY(!edit.isReadOnly());
}

void OwnComponentsTest::rightAlignedEdits() {
  ThvRightEdit edit;
  // The alignment is tested as a bit because the value can carry a vertical flag besides
  // AlignRight.
  QVERIFY(edit.alignment() & Qt::AlignRight);
  ThvRightMaskEdit mask;
  mask.setInputMask(QStringLiteral("999"));
  QVERIFY(mask.alignment() & Qt::AlignRight);
  // The mask takes digits only, so the letter is dropped, and text() leaves out the unfilled third
  // place.
  QTest::keyClicks(&mask, QStringLiteral("4a2"));
  QCOMPARE(mask.text(), QStringLiteral("42"));
}

void OwnComponentsTest::tabImagesReapplied() {
  ThvTabControl tabs;
  tabs.addTab(QStringLiteral("a.php"));
  tabs.addTab(QStringLiteral("b.css"));
  tabs.addTab(QStringLiteral("c.txt"));
  QPixmap red(16, 16), blue(16, 16);
  red.fill(Qt::red);
  blue.fill(Qt::blue);
  tabs.Images = {QIcon(red), QIcon(blue)};
  QList<int> indexes{1, 0, 5};
  // The handler maps a tab to a position in Images: tab 0 asks for 1 and turns blue, tab 1 asks
  // for 0 and turns red. It captures the list by reference, so the later assignment to indexes
  // changes its answers without installing it again.
  tabs.OnGetImageIndex = [&](int tab) { return indexes[tab]; };
  tabs.UpdateTabImages();
  QCOMPARE(tabs.tabIcon(0).pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::blue));
  QCOMPARE(tabs.tabIcon(1).pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));
  QVERIFY(tabs.tabIcon(2).isNull());  // an index past the images: none
  indexes = {0, -1, 0};
  // A repeated update must also remove icons: tab 1 was red and now answers -1, which has to clear
  // it.
  tabs.UpdateTabImages();
  QCOMPARE(tabs.tabIcon(0).pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));
  QVERIFY(tabs.tabIcon(1).isNull());
}

void OwnComponentsTest::treeTextDrawingHandler() {
  QStandardItemModel model;
  model.appendRow(new QStandardItem(QStringLiteral("own")));
  model.appendRow(new QStandardItem(QStringLiteral("standard")));
  ThvVirtualStringTree tree;
  tree.setModel(&model);
  tree.resize(200, 100);
  QStringList drawn;
  tree.OnTextDrawing = [&](TVTPaintInfo &info, const QString &text, const QRect &rect, int format) {
    drawn << text;
    // The handler takes over the drawing of the text entirely. A row it wants in the usual look
    // has to be passed on to DefaultTextDrawing, or its text would stay blank.
    if (text == QLatin1String("own"))
      info.Canvas->fillRect(rect, Qt::magenta);
    else
      tree.DefaultTextDrawing(info, text, rect, format);
  };
  // grab() paints before it returns, so the handler has filled the list of drawn texts by the next
  // line, without the tree being shown.
  const QImage image = tree.viewport()->grab().toImage();
  QVERIFY(drawn.contains(QStringLiteral("own")));
  QVERIFY(drawn.contains(QStringLiteral("standard")));
  const QRect own = tree.visualRect(model.index(0, 0));
  const QRect standard = tree.visualRect(model.index(1, 0));
  bool magenta = false, other = false;
  for (int x = own.left(); x < own.right(); ++x)
    magenta |= image.pixelColor(x, own.center().y()) == QColor(Qt::magenta);
  // The top right pixel of the row serves as background; one differing pixel on the middle line is
  // enough to prove that text was drawn.
  for (int x = standard.left(); x < standard.right(); ++x)
    other |= image.pixelColor(x, standard.center().y()) != image.pixelColor(standard.right() - 1, standard.top());
  QVERIFY(magenta);
  QVERIFY(other);  // the standard text left ink

  drawn.clear();
  tree.OnTextDrawing = nullptr;
  tree.viewport()->grab();
  QVERIFY(drawn.isEmpty());
}

void OwnComponentsTest::fontComboDrawsFacesAndLoads() {
  ThvFontComboBox loaded;
  QVERIFY(loaded.AutoLoad());
  // QCOMPARE needs the same type on both sides, hence the cast of size().
  QCOMPARE(loaded.count(), int(QFontDatabase::families().size()));
  ThvFontComboBox empty(nullptr, false);
  QCOMPARE(empty.count(), 0);
  empty.addItems({QStringLiteral("DejaVu Sans Mono"), QStringLiteral("DejaVu Serif")});
  empty.ApplyItemFaces();
  // QFont::family() returns the requested name, so this holds even where the font isn't installed.
  QCOMPARE(empty.itemData(1, Qt::FontRole).value<QFont>().family(), QStringLiteral("DejaVu Serif"));

  // The owner can measure and draw the items itself.
  QList<int> measured, drawn;
  empty.OnMeasureItem = [&](ThvFontComboBox *, int index, int &height) {
    measured << index;
    height = 40;
  };
  empty.OnDrawItem = [&](ThvFontComboBox *, int index, QPainter *painter, const QRect &rect, bool) {
    drawn << index;
    painter->fillRect(rect, Qt::green);
  };
  // The delegate is called directly, so measuring and drawing are tested without opening the
  // popup. Row 1 is measured and row 0 drawn, which shows that each handler gets the index it was
  // called for.
  auto *delegate = empty.itemDelegate();
  QStyleOptionViewItem option;
  option.rect = QRect(0, 0, 100, 40);
  QCOMPARE(delegate->sizeHint(option, empty.model()->index(1, 0)).height(), 40);
  QImage image(100, 40, QImage::Format_RGB32);
  QPainter painter(&image);
  delegate->paint(&painter, option, empty.model()->index(0, 0));
  painter.end();
  QCOMPARE(measured, QList<int>{1});
  QCOMPARE(drawn, QList<int>{0});
  QCOMPARE(image.pixelColor(50, 20), QColor(Qt::green));
}

QTEST_MAIN(OwnComponentsTest)
#include "OwnComponents_test.moc"
