// Tests of the search results: hit context, the bold part, the model and one drawn row.
#include "webtools/uSearchResult.h"

#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QTreeView>
#include <QtTest>

class SearchResultTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void contextAroundHit_data();
  void contextAroundHit();
  void modelListsFilesAndHits();
  void updateSendsOneReset();
  void removeFileComparesExactly();
  void rowDrawsMatchBold();
};

void SearchResultTest::contextAroundHit_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("offset");
  QTest::addColumn<int>("length");
  QTest::addColumn<QString>("context");
  QTest::addColumn<int>("boldStart");
  const QString alphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJ");
  // The context starts up to six characters before the hit and runs for the hit's length plus 20,
  // as far as the text reaches. Here that is 3 + 20 = 23 characters from the start.
  QTest::newRow("hit at the start") << alphabet << 0 << 3 << alphabet.left(23) << 0;
  // Offset 10 less six gives 4, so the 23 characters start there and the bold part begins at 6.
  QTest::newRow("offset 10 length 3") << alphabet << 10 << 3 << alphabet.mid(4, 23) << 6;
  QTest::newRow("fewer than six before") << alphabet << 4 << 2 << alphabet.left(22) << 4;
  // The context would run to 27, but the text ends at 13, which leaves nine characters.
  QTest::newRow("clipped at the end") << QStringLiteral("0123456789xyz") << 10 << 3 << QStringLiteral("456789xyz") << 6;
  // CR and LF each become one blank, so the context keeps its length and the bold part still fits.
  QTest::newRow("hit across a break") << QStringLiteral("one\r\ntwo") << 2 << 4 << QStringLiteral("one  two") << 2;
  QTest::newRow("tab shown as blank") << QStringLiteral("a\tb") << 2 << 1 << QStringLiteral("a b") << 2;
}

void SearchResultTest::contextAroundHit() {
  QFETCH(QString, text);
  QFETCH(int, offset);
  QFETCH(int, length);
  QFETCH(QString, context);
  QFETCH(int, boldStart);
  QCOMPARE(SearchContext(text, offset, length), context);
  TSearchResult result;
  result.Offset = offset;
  result.Length = length;
  result.FoundText = text.mid(offset, length);
  // The split sees only the hit and the size of the context, not the text, so it has to arrive at
  // the same start as SearchContext().
  const TContextSplit split = SearchContextSplit(result, int(context.size()));
  QCOMPARE(split.Start, boldStart);
  QCOMPARE(split.Length, length);
  // FoundText keeps the raw break while the context has blanks, so a copy is converted before
  // comparing.
  QCOMPARE(context.mid(split.Start, split.Length), QString(result.FoundText).replace(u'\r', u' ').replace(u'\n', u' '));
}

void SearchResultTest::modelListsFilesAndHits() {
  TSearchResultsModel model;
  const int file = model.AddFile(QStringLiteral("/tmp/site/index.html"));
  model.AddResult(file, {3, 5, 40, 2, QStringLiteral("ab")}, QStringLiteral("xx ab yy"));
  QCOMPARE(model.rowCount(), 1);
  QCOMPARE(model.columnCount(), 2);
  const QModelIndex fileIndex = model.FileIndex(0);
  QCOMPARE(model.data(fileIndex).toString(), QStringLiteral("index.html"));
  QCOMPARE(model.data(model.index(0, 1)).toString(), QString());
  QCOMPARE(model.rowCount(fileIndex), 1);
  const QModelIndex hit = model.ResultIndex(0, 0);
  QCOMPARE(model.data(hit).toString(), QStringLiteral("3"));
  QCOMPARE(model.data(hit.siblingAtColumn(1)).toString(), QStringLiteral("xx ab yy"));
  QCOMPARE(model.parent(hit), fileIndex);
  QCOMPARE(model.rowCount(hit), 0);
  // Start at -1, so that the zeros checked below must have been written by HitOf().
  int f = -1, h = -1;
  QVERIFY(model.HitOf(hit, f, h));
  QCOMPARE(f, 0);
  QCOMPARE(h, 0);
  // A file row is no hit, although it has a row number of its own.
  QVERIFY(!model.HitOf(fileIndex, f, h));
}

// Thousands of hits cost one reset while the tree update is open, and the view sees them all.
void SearchResultTest::updateSendsOneReset() {
  TSearchResultsModel model;
  QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
  QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
  model.BeginUpdate();
  // Clearing inside the update is covered by the same single reset.
  model.Clear();
  const int file = model.AddFile(QStringLiteral("/a.txt"));
  for (int i = 0; i < 5000; ++i)
    model.AddResult(file, {i + 1, 1, i * 3, 1, QStringLiteral("x")}, QStringLiteral("x"));
  model.EndUpdate();
  QCOMPARE(inserts.count(), 0);
  QCOMPARE(resets.count(), 1);
  QCOMPARE(model.ResultCount(0), 5000);
  // Once the update is closed, a new file is announced by its own insert again.
  model.AddFile(QStringLiteral("/b.txt"));
  QCOMPARE(inserts.count(), 1);
}

void SearchResultTest::removeFileComparesExactly() {
  TSearchResultsModel model;
  // Two names that differ only in case are two files; removing one must leave the other.
  model.AddFile(QStringLiteral("/site/A.html"));
  model.AddFile(QStringLiteral("/site/a.html"));
  QVERIFY(!model.RemoveFile(QStringLiteral("/site/b.html")));
  QVERIFY(model.RemoveFile(QStringLiteral("/site/a.html")));
  QCOMPARE(model.FileCount(), 1);
  QCOMPARE(model.File(0).FileName, QStringLiteral("/site/A.html"));
}

// The matched part is drawn bold and nothing before it: a row whose hit has six letters carries
// more ink than the same row with an empty hit, and the six letters before it carry the same.
void SearchResultTest::rowDrawsMatchBold() {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(16);
  const QString text(40, u'W');
  // Draws one row and returns the image of its context cell. Only FoundText changes with `length`;
  // the context is the same 26 letters both times, so a difference in ink comes from the bold
  // part.
  const auto render = [&](int length) {
    TSearchResultsModel model;
    QTreeView view;
    view.setModel(&model);
    view.setItemDelegate(new TSearchResultsDelegate(&model, &view));
    view.setFont(font);
    view.resize(700, 120);
    const int file = model.AddFile(QStringLiteral("/f.txt"));
    model.AddResult(file, {1, 11, 10, 6, text.mid(10, length)}, SearchContext(text, 10, 6));
    // The hit is a child of the file row and has no visible rectangle until that row is expanded.
    view.expandAll();
    view.header()->resizeSection(0, 40);
    view.show();
    // QVERIFY cannot be used in a lambda that returns a value, so a null image reports the failure
    // and is checked after the calls.
    if (!QTest::qWaitForWindowExposed(&view))
      return QImage();
    return view.viewport()->grab(view.visualRect(model.ResultIndex(0, 0).siblingAtColumn(1))).toImage();
  };
  // Counts the dark pixels in the first `width` columns of the image.
  const auto ink = [](const QImage &image, int width) {
    int dark = 0;
    for (int x = 0; x < std::min(width, image.width()); ++x)
      for (int y = 0; y < image.height(); ++y)
        dark += qGray(image.pixel(x, y)) < 128;
    return dark;
  };
  const QImage bold = render(6), plain = render(0);
  QVERIFY(!bold.isNull() && !plain.isNull());
  // The hit starts at 10 and the context at 4, so six letters in normal weight come before the
  // bold ones.
  const int before = QFontMetrics(font).horizontalAdvance(QString(6, u'W'));
  // Makes sure there is something drawn, as the comparison below would also hold for two blank
  // areas.
  QVERIFY(ink(plain, before) > 0);
  QCOMPARE(ink(bold, before), ink(plain, before));
  QVERIFY2(ink(bold, bold.width()) > ink(plain, plain.width()) + 20,
           qPrintable(QStringLiteral("%1 vs %2").arg(ink(bold, bold.width())).arg(ink(plain, plain.width()))));
}

QTEST_MAIN(SearchResultTest)
#include "SearchResult_test.moc"
