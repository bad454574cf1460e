// Tests of the print engine: the margins record, pages printed to PDF and read back, and painted pages.
#include "platform/print/SrcEditPrint.h"

#include "editor/SrcEdit.h"
#include "platform/highlighters/SrcWebHighlighter.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <cstring>
#include <limits>

// QtTest runs initTestCase once and then each slot. A test builds its own engine, so settings do
// not leak from one to the next. Results are checked at three depths: the raw bytes of the margins
// record, the text that pdftotext reads back from a printed PDF, and the pixels of a page painted
// to an image.
class SrcEditPrintTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // A failed check in here makes QtTest skip all the other tests.
  void initTestCase();
  void defaultRecordEqualsTheShippedFile();
  void recordRoundTrips();
  void badRecordsAreRefused_data();
  void badRecordsAreRefused();
  void pdfCarriesHeaderPlaceholdersAndLineNumbers();
  void longLinesWrapWithoutNumbersOnContinuationRows();
  void copiesRepeatThePages();
  void pageStartsFromTheStoredRange();
  void highlightOffPaintsBlack();
  void marginsWithoutRoomGiveNoPages();
  void lineNumbersChangeThePageCount();
  void tabsPrintAsBlanksToTheTabStops_data();
  void tabsPrintAsBlanksToTheTabStops();

private:
  // Prints to a new PDF and returns its text. A refused print gives a null string and leaves
  // `pages` untouched.
  QString PdfText(TSrcEditPrint &engine, int first, int last, int copies, int *pages = nullptr);
  // Shared by all tests and deleted with the test object, so PDFs that must not overwrite each
  // other need distinct names.
  QTemporaryDir FDir;
};

namespace {

// Hour and minute are single digits on purpose: 9:05 has to print as 09:05. Day 17 cannot be
// mistaken for a month.
const QDateTime kClock(QDate(2026, 12, 17), QTime(9, 5, 7));

// Fixes everything that would otherwise vary by machine or moment: the fonts, which decide wraps
// and page counts, and the clock behind $date$ and $time$. Call it before adding header items,
// since the tests copy DefaultFont from here. The pixel size keeps the header font independent of
// screen resolution.
void PinEngine(TSrcEditPrint &engine) {
  engine.SetFont(PrintFont(QStringLiteral("DejaVu Sans Mono"), 10));
  engine.Header().DefaultFont = QFont(QStringLiteral("DejaVu Sans"));
  engine.Header().DefaultFont.setPixelSize(13);
  engine.Clock = [] { return kClock; };
}

// Counts from 1, so that the text "line7" stands beside the printed number 7.
QStringList NumberedLines(int count, const QString &prefix = QStringLiteral("line")) {
  QStringList lines;
  for (int i = 1; i <= count; ++i)
    lines << prefix + QString::number(i);
  return lines;
}

// Only exact matches count. The blended pixels at the edges of smoothed glyphs are left out, so
// the result is less than the inked area.
int ColouredPixels(const QImage &image, QRgb colour) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) == colour)
        ++count;
  return count;
}

// Black, white and grey have equal channels and are not counted; pure red (255, 0, 0) is. The
// tolerance of 8 ignores small rounding differences between channels.
int NonGreyPixels(const QImage &image) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (std::abs(c.red() - c.green()) > 8 || std::abs(c.green() - c.blue()) > 8)
        ++count;
    }
  return count;
}

// The column in the middle of a line's text, as pdftotext lays it out.
double TextCentre(const QString &line) {
  // Four blanks and "abcd" give 4 + 2 = 6. A blank or absent line gives -100, which is too far
  // from a real column to pass the closeness check by accident.
  const qsizetype start = line.indexOf(QRegularExpression(QStringLiteral("\\S")));
  return start < 0 ? -100 : start + line.trimmed().size() / 2.0;
}

// Draws one page at one pixel per unit of PageSize(). The grey ground shows up as neither red nor
// coloured, so areas the engine leaves unpainted add nothing to the pixel counts.
QImage Paint(TSrcEditPrint &engine, int page) {
  const QSizeF size = engine.PageSize();
  QImage image(size.toSize(), QImage::Format_RGB32);
  image.fill(Qt::gray);
  QPainter painter(&image);
  engine.RenderPage(painter, page);
  return image;
}

// Overwrites eight bytes with a little-endian double. The record is taken by value, so the
// caller's good record stays intact for the next row. The offset plus 8 must stay within the
// record: the highest one used, 73, ends at 81 of 82.
QByteArray WithDouble(QByteArray record, int offset, double value) {
  quint64 bits;
  std::memcpy(&bits, &value, 8);
  qToLittleEndian(bits, record.data() + offset);
  return record;
}

}  // namespace

void SrcEditPrintTest::initTestCase() {
  QVERIFY(FDir.isValid());
  TSrcWebEngine::SetDataFolder(HV_TEST_SOURCE_DIR "/originals/data/");
  // The expected dates and times, such as 17.12.26 and 09:05, are the German short forms, so the
  // system's own locale must not decide.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

QString SrcEditPrintTest::PdfText(TSrcEditPrint &engine, int first, int last, int copies, int *pages) {
  // Numbers the files out1.pdf, out2.pdf and so on across all tests, so one call cannot read
  // another's output.
  static int serial = 0;
  const QString pdf = FDir.filePath(QStringLiteral("out%1.pdf").arg(++serial));
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdf);
  printer.setPageSize(QPageSize(QPageSize::A4));
  if (!engine.Print(printer, first, last, copies))
    return QString();
  QProcess text;
  // With -layout the words keep their place on the page, so left and right header items come out
  // on one text line and a line number precedes its text. The final "-" sends the text to standard
  // output.
  text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  text.waitForFinished();
  if (pages) {
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    info.waitForFinished();
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(info.readAllStandardOutput()));
    *pages = m.hasMatch() ? m.captured(1).toInt() : -1;
  }
  return QString::fromUtf8(text.readAllStandardOutput());
}

void SrcEditPrintTest::defaultRecordEqualsTheShippedFile() {
  QFile shipped(HV_TEST_SOURCE_DIR "/originals/data/margins.dat");
  QVERIFY(shipped.open(QIODevice::ReadOnly));
  // Compared byte for byte: a changed default, field order or field width breaks this.
  QCOMPARE(TSrcEditPrintMargins().SaveToRecord(), shipped.readAll());
}

void SrcEditPrintTest::recordRoundTrips() {
  TSrcEditPrintMargins margins;
  margins.UnitSystem = TSrcEditPrintMargins::Inches;
  // 12.5 and 3.25 are exact in binary, so the comparison after loading needs no tolerance. The
  // zero footer shows that zero is accepted, where the refusal test has -1 rejected.
  margins.Left = 12.5;
  margins.Footer = 0;
  margins.Gutter = 3.25;
  margins.MirrorMargins = true;
  const QByteArray record = margins.SaveToRecord();
  QCOMPARE(record.size(), 82);
  const auto loaded = TSrcEditPrintMargins::LoadFromRecord(record);
  QVERIFY(loaded.has_value());
  QVERIFY(*loaded == margins);
}

void SrcEditPrintTest::badRecordsAreRefused_data() {
  QTest::addColumn<QByteArray>("record");
  // Each row but the empty and garbage ones spoils a single thing in this valid record, so a
  // refusal can be traced to it. Byte 0 is the unit, and the offsets used for doubles are 1 + 8n:
  // 9, 17 and 73.
  const QByteArray good = TSrcEditPrintMargins().SaveToRecord();
  QByteArray unit = good;
  unit[0] = 4;
  QTest::newRow("empty") << QByteArray();
  // Just one byte too few, the smallest shortfall.
  QTest::newRow("short") << good.left(81);
  QTest::newRow("unit above 3") << unit;
  QTest::newRow("negative margin") << WithDouble(good, 9, -1);
  // NaN compares false with everything, so a test for "below zero" alone would let it through. The
  // same holds for infinity in the next row.
  QTest::newRow("not a number") << WithDouble(good, 17, std::numeric_limits<double>::quiet_NaN());
  QTest::newRow("infinite") << WithDouble(good, 73, std::numeric_limits<double>::infinity());
  // Fails twice over: the unit byte is above 3, and eight 0xFF bytes read as a double are NaN.
  QTest::newRow("garbage") << QByteArray(82, '\xff');
}

void SrcEditPrintTest::badRecordsAreRefused() {
  QFETCH(QByteArray, record);
  QVERIFY(!TSrcEditPrintMargins::LoadFromRecord(record).has_value());
}

void SrcEditPrintTest::pdfCarriesHeaderPlaceholdersAndLineNumbers() {
  TSrcEditPrint engine;
  PinEngine(engine);
  const QFont font = engine.Header().DefaultFont;
  engine.Header().Add(QStringLiteral("$pagenum$/$pagecount$"), font, TSrcEditPrintHFItem::Left, 1);
  engine.Header().Add(QStringLiteral("$date$ - $time$"), font, TSrcEditPrintHFItem::Right, 1);
  engine.Header().Add(QStringLiteral("/home/x/.../index.html"), font, TSrcEditPrintHFItem::Center, 2);
  engine.Footer().Add(QStringLiteral("[$title$]"), font, TSrcEditPrintHFItem::Right, 1);
  engine.SetTitle(QStringLiteral("Liste"));
  engine.SetLines(NumberedLines(150));
  // 150 lines on 3 pages means that between 50 and 74 lines fit on one.
  QCOMPARE(engine.PageCount(), 3);
  int pages = 0;
  const QString text = PdfText(engine, 1, 3, 1, &pages);
  QCOMPARE(pages, 3);
  const QStringList lines = text.split(QLatin1Char('\n'));
  const int first = int(lines.indexOf(QRegularExpression(QStringLiteral("^\\s*1/3\\s+17\\.12\\.26 - 09:05\\s*$"))));
  QVERIFY2(first >= 0, qPrintable(text.left(400)));
  // Centred: the path's middle lies under the middle of header line 1.
  QVERIFY2(std::abs(TextCentre(lines.value(first + 1)) - TextCentre(lines[first])) <= 6,
           qPrintable(lines[first] + "\n" + lines.value(first + 1)));
  // The newline after "line1" keeps "line10" and "line100" from matching.
  QVERIFY(text.contains(QRegularExpression(QStringLiteral("(^|\\n)\\s*1\\s+line1\\n"))));
  // pdftotext puts a form feed between pages, and \s accepts it ahead of the page 2 header.
  QVERIFY(text.contains(QRegularExpression(QStringLiteral("\\n\\s*2/3\\s+17\\.12\\.26"))));
  QVERIFY(text.contains(QStringLiteral("[Liste]")));
  // A remaining dollar sign would mean a placeholder was not replaced.
  QVERIFY(!text.contains(QLatin1Char('$')));
}

void SrcEditPrintTest::longLinesWrapWithoutNumbersOnContinuationRows() {
  TSrcEditPrint engine;
  PinEngine(engine);
  // 180 characters are too many for one row. The line holds no digits, so a digit on a
  // continuation row could only be a line number. The two halves use different letters so that
  // lost or repeated characters show in the counts below.
  const QString longLine = QString(90, QLatin1Char('a')) + QString(90, QLatin1Char('b'));
  engine.SetLines({QStringLiteral("short"), longLine, QStringLiteral("after")});
  const QString text = PdfText(engine, 1, 1, 1);
  // Empty parts are dropped so that index second + 1 is the next printed row.
  const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  const int second = int(lines.indexOf(QRegularExpression(QStringLiteral("^\\s*2\\s+a+"))));
  QVERIFY2(second >= 0, qPrintable(text));
  // The continuation row carries no number; the next line is number 3.
  QVERIFY2(!lines[second + 1].contains(QRegularExpression(QStringLiteral("\\d"))), qPrintable(lines[second + 1]));
  QVERIFY(lines[second + 1].contains(QLatin1Char('b')) || lines[second + 1].contains(QLatin1Char('a')));
  QVERIFY(text.contains(QRegularExpression(QStringLiteral("\\n\\s*3\\s+after"))));
  QCOMPARE(text.count(QLatin1Char('a')) - 1, 90);  // "after" holds one more
  // The other two lines hold no "b", so this count needs no correction.
  QCOMPARE(text.count(QLatin1Char('b')), 90);
}

void SrcEditPrintTest::copiesRepeatThePages() {
  TSrcEditPrint engine;
  PinEngine(engine);
  engine.SetLines(NumberedLines(200));
  QCOMPARE(engine.PageCount(), 4);
  int pages = 0;
  // Pages 2 and 3 twice make 4 pages, which is also the length of the whole document. The page
  // count alone would therefore not show that the range was kept; the absence of "line1" from page
  // 1 does.
  const QString text = PdfText(engine, 2, 3, 2, &pages);
  QCOMPARE(pages, 4);
  QVERIFY(!text.contains(QRegularExpression(QStringLiteral("\\bline1\\n"))));
}

void SrcEditPrintTest::pageStartsFromTheStoredRange() {
  TSrcWebEngine web;
  TSrcWebHighlighter html(TSrcWebMode::Html, &web);
  TSrcToken token;
  // Tokenising a comment's opening is the way to reach the highlighter's comment attribute.
  // Recolouring it must come before painting, as the page is then searched for pure red.
  QVERIFY(html.TokenAt(u"<!-- x", html.InitialRange(), 0, token) && token.Attribute);
  token.Attribute->SetForeground(clRed);
  token.Attribute->SetBackground(clNone);
  TSrcEdit edit;
  edit.SetHighlighter(&html);
  edit.SetLines(QStringList{QStringLiteral("<!--")} + NumberedLines(150, QStringLiteral("inside")) +
                QStringList{QStringLiteral("-->")});
  TSrcEditPrint engine;
  PinEngine(engine);
  engine.SetSrcEdit(&edit);
  QVERIFY(engine.PageCount() >= 3);
  // Page 3 lies wholly inside the comment that line 1 opened.
  QVERIFY(ColouredPixels(Paint(engine, 3), qRgb(255, 0, 0)) > 200);
}

void SrcEditPrintTest::highlightOffPaintsBlack() {
  TSrcWebEngine web;
  TSrcWebHighlighter html(TSrcWebMode::Html, &web);
  TSrcEdit edit;
  edit.SetHighlighter(&html);
  edit.SetLines({QStringLiteral("<p class=\"a\">text</p> <!-- note -->"), QStringLiteral("<?php echo 'x'; ?>")});
  TSrcEditPrint engine;
  PinEngine(engine);
  engine.SetSrcEdit(&edit);
  // Shows that this text does paint in colour; without it, the zero below would prove nothing.
  QVERIFY(NonGreyPixels(Paint(engine, 1)) > 50);
  engine.SetHighlight(false);
  // Black glyphs on white blend to greys with equal channels, so exactly zero can be asked for.
  QCOMPARE(NonGreyPixels(Paint(engine, 1)), 0);
}

void SrcEditPrintTest::marginsWithoutRoomGiveNoPages() {
  TSrcEditPrint engine;
  PinEngine(engine);
  engine.SetLines(NumberedLines(5));
  TSrcEditPrintMargins margins;
  // 150 + 150 = 300 is more than the 297 mm height of an A4 sheet, so no row of text fits.
  margins.Top = 150;
  margins.Bottom = 150;
  engine.SetMargins(margins);
  QVERIFY(!engine.HasRoom());
  QCOMPARE(engine.PageCount(), 0);
  // Asking for page 1 when there are no pages must make Print() refuse, not write an empty file.
  QVERIFY(PdfText(engine, 1, 1, 1).isNull());
}

void SrcEditPrintTest::lineNumbersChangeThePageCount() {
  TSrcEditPrint engine;
  PinEngine(engine);
  // Lines exactly as wide as the text area without numbers wrap once numbers take room.
  engine.SetLineNumbers(false);
  // The side margins of 25 and 15 mm are converted to pixels at 96 per inch: 40 * 96 / 25.4 is
  // about 151. The cast rounds down, so the line still fits. Measuring "M" serves for the printed
  // "w" because the font is monospaced.
  const int columns = int((engine.PageSize().width() - (25 + 15) * 96 / 25.4) /
                          QFontMetricsF(engine.Font()).horizontalAdvance(QLatin1Char('M')));
  // One page holds these 50 rows. With numbers on, each line breaks into two rows, and the 100
  // rows need a second page.
  engine.SetLines(QStringList(50, QString(columns, QLatin1Char('w'))));
  QCOMPARE(engine.PageCount(), 1);
  engine.SetLineNumbers(true);
  QCOMPARE(engine.PageCount(), 2);
}

void SrcEditPrintTest::tabsPrintAsBlanksToTheTabStops_data() {
  QTest::addColumn<QString>("line");
  QTest::addColumn<int>("tabWidth");
  QTest::addColumn<QString>("expanded");
  QTest::newRow("between words") << "a\tb\tc" << 8 << "a       b       c";
  // With stops every 4 columns, "ab" ends at 2 and "c" starts at 4. The next TAB goes from 5 to 8
  // and the one after it from 8 to 12, where "d" starts.
  QTest::newRow("tab width 4") << "ab\tc\t\td" << 4 << "ab  c       d";
  QTest::newRow("leading tab") << "\tx = 1;" << 8 << "        x = 1;";
  QTest::newRow("inside a comment") << "<!-- x\ty -->" << 8 << "<!-- x  y -->";
  // "<?php $s = 'p" takes 13 columns, so the TAB fills 3 blanks up to column 16. It sits in the
  // middle of a string token, not between tokens.
  QTest::newRow("inside a string") << "<?php $s = 'p\tq'; ?>" << 8 << "<?php $s = 'p   q'; ?>";
}

// A TAB inside a token prints blanks up to the next tab stop and the rest of the line after them,
// on paper and in the preview alike.
void SrcEditPrintTest::tabsPrintAsBlanksToTheTabStops() {
  QFETCH(QString, line);
  QFETCH(int, tabWidth);
  QFETCH(QString, expanded);
  TSrcWebEngine web;
  TSrcWebHighlighter html(TSrcWebMode::Html, &web);
  TSrcEdit edit, spaced;
  edit.SetHighlighter(&html);
  spaced.SetHighlighter(&html);
  // The tested text is the second line, so its printed number "2" can mark the row in the PDF.
  edit.SetLines({QStringLiteral("first"), line});
  spaced.SetLines({QStringLiteral("first"), expanded});
  TSrcEditPrint engine;
  PinEngine(engine);
  engine.SetTabWidth(tabWidth);
  engine.SetSrcEdit(&edit);

  // The words of line 2 as printed, with where each begins on the paper.
  const QString pdf = FDir.filePath(QStringLiteral("tabs.pdf"));
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdf);
  printer.setPageSize(QPageSize(QPageSize::A4));
  QVERIFY(engine.Print(printer, 1, 1));
  QProcess boxes;
  // With -bbox, pdftotext lists each word with its coordinates, which tells exact positions where
  // -layout would only approximate them with blanks.
  boxes.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
  QVERIFY(boxes.waitForFinished());
  const QString listing = QString::fromUtf8(boxes.readAllStandardOutput());
  const QRegularExpression wordPattern(
      QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\"[^>]*>([^<]*)</word>"));
  QList<double> xs;
  QStringList words;
  // Negative until the line number "2" has been found.
  double lineY = -1;
  for (auto it = wordPattern.globalMatch(listing); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    const double y = m.captured(2).toDouble();
    if (lineY < 0 && m.captured(3) == QLatin1String("2")) {
      lineY = y;
    } else if (lineY >= 0 && std::abs(y - lineY) < 1) {
      xs << m.captured(1).toDouble();
      // The listing is markup, so "<!--" arrives as "&lt;!--" and has to be turned back before
      // comparing.
      words << m.captured(3).replace(QStringLiteral("&lt;"), QStringLiteral("<")).replace(QStringLiteral("&gt;"), QStringLiteral(">")).replace(QStringLiteral("&apos;"), QStringLiteral("'"));
    }
  }
  // Every word is there, and each starts in its column of the expanded line.
  QList<int> columns;
  QStringList expectedWords;
  for (auto it = QRegularExpression(QStringLiteral("\\S+")).globalMatch(expanded); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    columns << int(m.capturedStart());
    expectedWords << m.captured();
  }
  // Must come before the loop: equal lists guarantee that xs has an entry for every column index.
  QCOMPARE(words, expectedWords);
  if (columns.size() > 1) {
    // Derives the width of one column from the outer words, so no font size is needed. With words
    // at 0, 8 and 16, the middle one must lie 8 cells from the first, within half a cell. The
    // outer two fit by construction; the words between them are the ones tested.
    const double cell = (xs.last() - xs.first()) / (columns.last() - columns.first());
    for (int i = 0; i < columns.size(); ++i)
      QVERIFY2(std::abs(xs[i] - xs.first() - (columns[i] - columns.first()) * cell) < cell / 2, qPrintable(words[i]));
  }

  // The preview paints the line exactly as the same line written with blanks.
  const QImage withTabs = Paint(engine, 1);
  // The same engine is used again with only the text source swapped, so any differing pixel comes
  // from the tabs.
  engine.SetSrcEdit(&spaced);
  QVERIFY(withTabs == Paint(engine, 1));
}

QTEST_MAIN(SrcEditPrintTest)
#include "SrcEditPrint_test.moc"
