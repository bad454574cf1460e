// The completion markup: what is a command, what is text, and how bold, colour and columns come out.
#include "platform/completion/SrcCompletionMarkup.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

// Checks the markup in three ways: as plain text, as a measured width and as drawn pixels. Style
// fixes font and colour so that the widths of one test can be compared, Render draws on a white
// image, and Ink counts the drawn pixels in a range of columns. No test depends on exact glyph
// shapes, only on more, less or no ink.
class SrcCompletionMarkupTest : public QObject {
  Q_OBJECT

  static TSrcMarkupStyle Style(QList<int> columns = {}) {
    TSrcMarkupStyle style;
    style.Font = QFont(QStringLiteral("DejaVu Sans"), 12);
    style.Color = Qt::black;
    style.ColumnWidths = columns;
    return style;
  }

  // Inked pixels (not white) in the given columns of the image.
  static int Ink(const QImage &image, int fromX, int toX, QRgb only = 0) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = fromX; x < toX && x < image.width(); ++x) {
        const QRgb p = image.pixel(x, y);
        // A nonzero "only" switches to counting red pixels; its value is not compared. Pure red
        // has a grey value of 87, below 128, so the plain count includes it too.
        if (only ? (qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80) : qGray(p) < 128)
          ++count;
      }
    return count;
  }

  static QImage Render(const QString &text, const TSrcMarkupStyle &style) {
    QImage image(300, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    SrcMarkupTextOut(painter, 0, 0, text, style);
    return image;
  }

private Q_SLOTS:
  void plainText_data() {
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("plain");
    QTest::newRow("bold") << "\\style{+B}strlen\\style{-B} string str" << "strlen string str";
    QTest::newRow("colour and column") << "\\color{clRed}a\\color{clWindowText}\\column{}b" << "ab";
    // The indent is a matter of layout and leaves no blanks in the plain text.
    QTest::newRow("indent") << "\\hspace{15}$a[" << "$a[";
    QTest::newRow("escaped backslash") << "C:\\\\dir" << "C:\\dir";
    // What is not a known command is ordinary text and comes back unchanged, backslash and braces
    // included.
    QTest::newRow("unknown command stays") << "\\n and \\x{1}" << "\\n and \\x{1}";
    QTest::newRow("unclosed command stays") << "a\\style{+B" << "a\\style{+B";
    QTest::newRow("trailing backslash") << "a\\" << "a\\";
  }
  void plainText() {
    QFETCH(QString, markup);
    QFETCH(QString, plain);
    QCOMPARE(SrcMarkupPlainText(markup), plain);
  }

  void columnsAndIndentPlaceText() {
    const TSrcMarkupStyle style = Style({100, 50});
    const int b = SrcMarkupTextWidth(QStringLiteral("b"), style);
    // The text before the command is narrower than its column, so "b" starts at 100; after a
    // second column command it starts at 100 + 50.
    QCOMPARE(SrcMarkupTextWidth(QStringLiteral("a\\column{}b"), style), 100 + b);
    QCOMPARE(SrcMarkupTextWidth(QStringLiteral("a\\column{}\\column{}b"), style), 150 + b);
    // A column beyond the defined ones leaves the text where it is.
    QCOMPARE(SrcMarkupTextWidth(QStringLiteral("\\column{}\\column{}\\column{}b"), style), 150 + b);
    QCOMPARE(SrcMarkupTextWidth(QStringLiteral("\\hspace{15}b"), Style()), 15 + b);
  }

  void boldIsWiderThanPlain() {
    const TSrcMarkupStyle style = Style();
    QVERIFY(SrcMarkupTextWidth(QStringLiteral("\\style{+B}WWWW\\style{-B}"), style) >
            SrcMarkupTextWidth(QStringLiteral("WWWW"), style));
  }

  void rendersBoldColourAndColumns() {
    const TSrcMarkupStyle style = Style({120});
    const QImage plain = Render(QStringLiteral("HHH\\column{}x"), style);
    const QImage bold = Render(QStringLiteral("\\style{+B}HHH\\style{-B}\\column{}x"), style);
    // Only the range before 100 is counted, which keeps the "x" in the second column out of the
    // comparison.
    QVERIFY(Ink(bold, 0, 100) > Ink(plain, 0, 100));
    // The second column starts at 120: nothing between the first text and it.
    QCOMPARE(Ink(bold, 60, 119), 0);
    QVERIFY(Ink(bold, 120, 140) > 0);
    const QImage red = Render(QStringLiteral("\\color{clRed}HHH\\color{clWindowText}x"), style);
    QVERIFY(Ink(red, 0, 60, qRgb(255, 0, 0)) > 0);
    TSrcMarkupStyle selected = style;
    // With this flag the colour command is still taken as a command, but the text keeps the colour
    // of the style.
    selected.IgnoreColors = true;
    QCOMPARE(Ink(Render(QStringLiteral("\\color{clRed}HHH"), selected), 0, 60, qRgb(255, 0, 0)), 0);
  }
};

QTEST_MAIN(SrcCompletionMarkupTest)
#include "SrcCompletionMarkup_test.moc"
