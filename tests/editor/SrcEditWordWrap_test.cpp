// Tests of the word-wrap row map: the wrapping rule, conversions and incremental updates.
#include "editor/SrcEditWordWrap.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

// An editor stand-in: a buffer, a width, and identifier characters as without a highlighter.
class TWrapSource : public ISrcWordWrapSource {
public:
  TSrcEditStringList Lines;
  int Width = 10;
  TSrcEditStringList &WrapLines() override { return Lines; }
  int WrapCharsInWindow() override { return Width; }
  // Blanks and tabs lie below '!' and so count as break characters, while runs of 'x' or 'q' offer
  // no place to break and can be cut just at the width.
  bool IsWrapIdentChar(QChar c) override { return c.unicode() >= '!' && c.unicode() <= 255; }
};

// Starts at the line's first row and collects lengths until the row belongs to another line. The
// row count is tested first, so RowToLine is not asked about a row past the end of the map.
QList<int> RowsOf(const TSrcWordWrapPlugin &wrap, int line) {
  QList<int> rows;
  const int first = wrap.LineToRow(line);
  for (int r = first; r <= wrap.RowCount() && wrap.RowToLine(r) == line; ++r)
    rows << wrap.GetRowLength(r);
  return rows;
}

}  // namespace

class SrcEditWordWrapTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void wrapsByRule_data();
  void wrapsByRule();
  void rowsNeverExceed255();
  void conversionsRoundTrip();
  void outsideTheMapIsArithmetic();
  void rowOutsideRaises();
  void zeroWidthMapsNothing();
  void incrementalMatchesFullRebuild();
  void nullOwnerRaises();
};

void SrcEditWordWrapTest::wrapsByRule_data() {
  QTest::addColumn<QString>("line");
  QTest::addColumn<int>("width");
  QTest::addColumn<QList<int>>("rows");
  // The 14 characters split into "aaaa bbbb" (9) and " cccc" (5): the blank in column 10 starts
  // the second row.
  QTest::newRow("blank too near start") << "aaaa bbbb cccc" << 10 << QList<int>{9, 5};
  QTest::newRow("no break char") << QString(25, 'x') << 10 << QList<int>{10, 10, 5};
  QTest::newRow("empty") << "" << 10 << QList<int>{0};
  QTest::newRow("fits") << "0123456789" << 10 << QList<int>{10};
  QTest::newRow("tab counts its columns") << "\tab" << 4 << QList<int>{4, 2};
  // The emoji takes two UTF-16 units, in places 10 and 11. A cut at width 10 would part them, so
  // the row ends at 9 and the pair moves down with "yy": 2 + 2 = 4.
  QTest::newRow("pair not cut") << QString(9, 'x') + QString::fromUtf8("\xf0\x9f\x98\x80") + "yy" << 10
                                 << QList<int>{9, 4};
}

void SrcEditWordWrapTest::wrapsByRule() {
  QFETCH(QString, line);
  QFETCH(int, width);
  QFETCH(QList<int>, rows);
  TWrapSource source;
  source.Width = width;
  source.Lines.SetTabWidth(4);
  source.Lines.Add(line);
  TSrcWordWrapPlugin wrap(&source);
  QCOMPARE(RowsOf(wrap, 1), rows);
  QCOMPARE(wrap.RowCount(), int(rows.size()));
}

void SrcEditWordWrapTest::rowsNeverExceed255() {
  TWrapSource source;
  source.Width = 300;
  source.Lines.Add(QString(600, 'q'));
  TSrcWordWrapPlugin wrap(&source);
  QCOMPARE(wrap.MaxRowLength(), 255);
  // The width of 300 is capped at 255, so 600 characters give 255 + 255 + 90.
  QCOMPARE(RowsOf(wrap, 1), (QList<int>{255, 255, 90}));
}

// Every character of a wrapped line, and the position after its end, comes back.
void SrcEditWordWrapTest::conversionsRoundTrip() {
  TWrapSource source;
  source.Width = 12;
  source.Lines.Add(u"short");
  source.Lines.Add(u"the quick brown fox jumps over the lazy dog again and again");
  source.Lines.Add(u"");
  TSrcWordWrapPlugin wrap(&source);
  for (int line = 1; line <= 3; ++line) {
    for (int ch = 1; ch <= source.Lines.LineLength(line - 1) + 1; ++ch) {
      const TDisplayCoord d = wrap.BufferToDisplayPos({ch, line});
      QCOMPARE(wrap.RowToLine(d.Row), line);
      QCOMPARE(wrap.DisplayToBufferPos(d), (TBufferCoord{ch, line}));
    }
  }
  QCOMPARE(wrap.BufferToDisplayPos({1, 2}), (TDisplayCoord{1, 2}));
  // A column past a middle row's end is held at that row's end + 1.
  const int row = wrap.LineToRow(2);
  QCOMPARE(wrap.DisplayToBufferPos({40, row}), (TBufferCoord{wrap.GetRowLength(row) + 1, 2}));
}

void SrcEditWordWrapTest::outsideTheMapIsArithmetic() {
  TWrapSource source;
  source.Lines.Add(QString(25, 'x'));
  TSrcWordWrapPlugin wrap(&source);
  QCOMPARE(wrap.RowCount(), 3);
  QCOMPARE(wrap.BufferToDisplayPos({4, 3}), (TDisplayCoord{4, 5}));
  QCOMPARE(wrap.DisplayToBufferPos({4, 5}), (TBufferCoord{4, 3}));
}

void SrcEditWordWrapTest::rowOutsideRaises() {
  TWrapSource source;
  source.Lines.Add(u"x");
  TSrcWordWrapPlugin wrap(&source);
  QVERIFY_THROWS_EXCEPTION(EListError, wrap.GetRowLength(2));
  QVERIFY_THROWS_EXCEPTION(EListError, wrap.GetRowLength(0));
}

void SrcEditWordWrapTest::zeroWidthMapsNothing() {
  TWrapSource source;
  source.Width = 0;
  source.Lines.Add(u"abc");
  TSrcWordWrapPlugin wrap(&source);
  QCOMPARE(wrap.RowCount(), 0);
  source.Lines.Add(u"more");
  // With no width there are no rows to add or remove, so the update calls answer 0. The map comes
  // alive once DisplayChanged wraps the buffer again at the new width, where both lines fit in one
  // row each.
  QCOMPARE(wrap.LinesInserted(1, 1), 0);
  QCOMPARE(wrap.LinesPut(0, 1), 0);
  QCOMPARE(wrap.LinesDeleted(0, 1), 0);
  source.Width = 5;
  wrap.DisplayChanged();
  QCOMPARE(wrap.RowCount(), 2);
}

// Random edits kept in step line by line give the same map as wrapping from scratch.
void SrcEditWordWrapTest::incrementalMatchesFullRebuild() {
  // The fixed seed makes a failing run repeatable.
  QRandomGenerator rng(77);
  TWrapSource source;
  source.Width = 16;
  QStringList start;
  for (int i = 0; i < 6000; ++i)
    start << QString(int(rng.bounded(50)), 'w').replace(7, 1, " ");
  source.Lines.AddStrings(start);
  TSrcWordWrapPlugin wrap(&source);
  for (int step = 0; step < 3000; ++step) {
    const int op = int(rng.bounded(3));
    const int count = source.Lines.Count();
    const int at = int(rng.bounded(count + 1));
    const QString text = QString(int(rng.bounded(70)), 'v').replace(5, 1, " ");
    if (op == 0) {
      // Mostly 1 to 3 lines, but up to 3000 on each hundredth step, so that large shifts of the
      // map are tried as well as small ones.
      const int n = 1 + int(rng.bounded(step % 100 == 0 ? 3000 : 3));
      source.Lines.InsertLines(at, n);
      // The new lines get their text before the map is told, because the map reads the buffer when
      // it is notified. Telling it earlier would wrap the empty lines.
      for (int k = 0; k < n; ++k)
        source.Lines.Put(at + k, text);
      // Even an empty line takes a row, so n lines add at least n rows.
      QVERIFY(wrap.LinesInserted(at, n) >= n);
    } else if (op == 1 && at < count) {
      // The count is held to the lines left after the start, so the buffer and the map are given
      // the same existing range.
      const int n = std::min(1 + int(rng.bounded(step % 50 == 0 ? 2500 : 3)), count - at);
      source.Lines.DeleteLines(at, n);
      wrap.LinesDeleted(at, n);
    } else if (at < count) {
      source.Lines.Put(at, text);
      wrap.LinesPut(at, 1);
    }
  }
  // Wraps the final buffer in one go and serves as the reference for the map that was patched step
  // by step.
  TSrcWordWrapPlugin fresh(&source);
  QCOMPARE(wrap.RowCount(), fresh.RowCount());
  QCOMPARE(wrap.LineCount(), source.Lines.Count());
  for (int r = 1; r <= fresh.RowCount(); ++r) {
    QCOMPARE(wrap.GetRowLength(r), fresh.GetRowLength(r));
    QCOMPARE(wrap.RowToLine(r), fresh.RowToLine(r));
  }
  for (int line = 1; line <= source.Lines.Count(); ++line)
    QCOMPARE(wrap.LineToRow(line), fresh.LineToRow(line));
}

void SrcEditWordWrapTest::nullOwnerRaises() {
  QVERIFY_THROWS_EXCEPTION(std::invalid_argument, TSrcWordWrapPlugin(nullptr));
}

QTEST_GUILESS_MAIN(SrcEditWordWrapTest)
#include "SrcEditWordWrap_test.moc"
