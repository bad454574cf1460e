// Tests of the fixed-cell text drawer and its shared font records.
#include "editor/SrcTextDrawer.h"

#include <QPainter>
#include <QtTest>

// Exercises the text drawer by painting into small images and reading back pixels, cell widths and
// counters. Drawers built on the same base font lead to one record in the font manager, and the
// tests follow that record from creation through sharing to its removal with the last drawer. The
// manager is reached through one shared instance, so record counts are compared with a count taken
// at the start. Text is put out between BeginDrawing and EndDrawing on a painter that must outlive
// that pair.
class SrcTextDrawerTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void sameFontSharesOneRecord();
  void nilFontRaises();
  void distanceArrayGrowsBy64();
  void charactersLandInTheirCells();
  void releaseWithHandlesHeldIsRefused();
};

namespace {

QFont Mono() {
  QFont f(QStringLiteral("DejaVu Sans Mono"));
  f.setPixelSize(14);
  return f;
}

// Leftmost and rightmost dark pixel column of an image, -1 when none.
QPair<int, int> InkColumns(const QImage &img) {
  int left = -1, right = -1;
  for (int x = 0; x < img.width(); ++x)
    for (int y = 0; y < img.height(); ++y)
      if (qGray(img.pixel(x, y)) < 128) {
        // Columns are visited left to right, so the first hit fixes left while right is
        // overwritten by later hits.
        if (left < 0)
          left = x;
        right = x;
        // One dark pixel settles the column; this leaves only the inner loop.
        break;
      }
  return {left, right};
}

}  // namespace

void SrcTextDrawerTest::sameFontSharesOneRecord() {
  TheFontsInfoManager &manager = TheFontsInfoManager::Instance();
  const int before = manager.RecordCount();
  const QFont font = Mono();
  // Held by pointer so the test decides when each drawer lets go of the record.
  auto a = std::make_unique<TheTextDrawer>(0, &font);
  QFont italic = font;
  italic.setItalic(true); // the same base font
  auto b = std::make_unique<TheTextDrawer>(0, &italic);
  QCOMPARE(manager.RecordCount(), before + 1);
  QCOMPARE(a->FontStock().FontsInfo(), b->FontStock().FontsInfo());
  const int width = b->CharWidth();
  a.reset();
  // The second drawer still uses the record, so it must survive the first one's end.
  QCOMPARE(manager.RecordCount(), before + 1);
  b->SetStyle(fsBold);
  QCOMPARE(b->CharWidth(), width);
  QImage img(100, 20, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  b->BeginDrawing(&p);
  b->ExtTextOut(0, 0, 0, QRect(), QStringLiteral("Hi"));
  b->EndDrawing();
  p.end();
  QVERIFY(InkColumns(img).first >= 0);
  b.reset();
  QCOMPARE(manager.RecordCount(), before);
}

void SrcTextDrawerTest::nilFontRaises() {
  QVERIFY_THROWS_EXCEPTION(EheFontStockException, TheFontStock(nullptr));
  const QFont font = Mono();
  TheTextDrawer d(0, &font);
  // The message is compared too, which a check of the exception type alone would not cover.
  try {
    d.SetBaseFont(nullptr);
    QFAIL("no error");
  } catch (const EheTextDrawerException &e) {
    QCOMPARE(QString(e.what()), QString("SetBaseFont: 'Value' must be specified."));
  }
}

void SrcTextDrawerTest::distanceArrayGrowsBy64() {
  const QFont font = Mono();
  TheTextDrawer d(0, &font);
  // Left unfilled because only the array length is checked, not the pixels.
  QImage img(10, 10, QImage::Format_RGB32);
  QPainter p(&img);
  d.BeginDrawing(&p);
  d.ExtTextOut(0, 0, 0, QRect(), QString(100, u'x'));
  d.EndDrawing();
  // 100 characters need two steps of 64, hence 128.
  QCOMPARE(d.DistanceArrayLength(), 128);
}

// A proportional font still puts each character into its own cell.
void SrcTextDrawerTest::charactersLandInTheirCells() {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(16);
  TheTextDrawer d(0, &font);
  const int cw = d.CharWidth();
  QVERIFY(cw > 0);
  QImage img(cw * 8, d.CharHeight(), QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  d.BeginDrawing(&p);
  d.SetForeColor(clBlack);
  d.ExtTextOut(0, 0, 0, QRect(), QStringLiteral("iiii   l"));
  d.EndDrawing();
  p.end();
  // In "iiii   l" the l has index 7, so its cell starts at cw * 7; the blanks at 4 to 6 start at
  // cw * 4.
  const QPair<int, int> ink = InkColumns(img.copy(cw * 7, 0, cw, img.height()));
  QVERIFY(ink.first >= 0); // the l sits in the eighth cell
  const QPair<int, int> gap = InkColumns(img.copy(cw * 4, 0, cw * 3, img.height()));
  QCOMPARE(gap.first, -1); // the blanks' cells stay empty
  d.SetCharExtra(3);
  QCOMPARE(d.CharWidth(), cw + 3);
}

void SrcTextDrawerTest::releaseWithHandlesHeldIsRefused() {
  const QFont font = Mono();
  TheTextDrawer d(0, &font);
  TheFontsInfoManager &manager = TheFontsInfoManager::Instance();
  TheSharedFontsInfo *info = d.FontStock().FontsInfo();
  // The drawer still holds font handles here, so the manager must throw and keep the record, which
  // the following lines go on using.
  QVERIFY_THROWS_EXCEPTION(std::logic_error, manager.ReleaseFontsInfo(info));
  d.ReleaseTemporaryResources();
  QVERIFY(!info->Fonts[0].Handle);
  QImage img(10, 10, QImage::Format_RGB32);
  QPainter p(&img);
  d.BeginDrawing(&p); // takes the handles again
  QVERIFY(info->Fonts[0].Handle);
  d.EndDrawing();
}

QTEST_MAIN(SrcTextDrawerTest)
#include "SrcTextDrawer_test.moc"
