// Tests of the HTML and RTF exporters on a PHP page, read back as XML and through unrtf.
#include "platform/export/SrcExporter.h"

#include "editor/SrcEditTextBuffer.h"

#include "platform/highlighters/SrcWebHighlighter.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <memory>

// Exports a short PHP page as HTML and RTF and checks the output by reading it back. HTML goes
// through an XML stream reader, RTF through the external unrtf program, so both the markup and the
// surviving text are tested. The usual order is to set the highlighter and title, export the
// lines, then take the bytes from Data or write them with SaveToFile. ExportToFile does both in
// one call and is compared with the in-memory export. Slots ending in _data supply the rows for
// the slot of the same name.
class SrcExporterTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // Qt Test runs this slot before the tests, so the data folder is set before the first engine is
  // created.
  void initTestCase() { TSrcWebEngine::SetDataFolder(HV_TEST_SOURCE_DIR "/originals/data/"); }
  void escapeRtf_data();
  void escapeRtf();
  void cssClassNames_data();
  void cssClassNames();
  void htmlIsWellFormedAndKeepsTheText();
  void htmlClassesCarryTheHighlighterColours();
  void tabsExpandWithTheTabWidth();
  void rtfReadsBackThroughUnrtf();
  void saveFailureLeavesNoFile();
  void exportToFileWritesTheSameBytes_data();
  void exportToFileWritesTheSameBytes();
  void exportToFileFailureKeepsTheOldFile();
};

namespace {

// The lines mix what each format must escape: & < > and quotes for XML, braces and backslash for
// RTF, and letters inside and outside Latin-1. They also switch from HTML to PHP and back.
const QStringList kPage = {
    QStringLiteral("<html><body class=\"x\">"),
    QStringLiteral("<?php $name = \"a & b < c > d, größer\"; echo $name; ?>"),
    QStringLiteral("<p>Grüße {aus} \\ Жуков</p>"),
    QStringLiteral("</body></html>"),
};

// The text of the page's <pre> block and the class of the span holding `needle`.
struct TReadBack {
  // NeedleClass stays empty both when the needle is not found and when it stands outside a span.
  QString Text, Style, NeedleClass;
  bool Ok = false;
};

// The needle must equal a whole run of characters between tags, not a part of one, and the last
// match wins. Callers that need just the text pass a null needle.
TReadBack ReadHtml(const QByteArray &data, const QString &needle) {
  TReadBack back;
  QXmlStreamReader xml(data);
  bool inPre = false;
  QString spanClass;
  while (!xml.atEnd()) {
    xml.readNext();
    // Reading the style text also consumes its end tag, so the end-element branch below does not
    // see it.
    if (xml.isStartElement()) {
      if (xml.name() == QStringLiteral("pre"))
        inPre = true;
      else if (xml.name() == QStringLiteral("style"))
        back.Style = xml.readElementText();
      else if (xml.name() == QStringLiteral("span"))
        spanClass = xml.attributes().value(QStringLiteral("class")).toString();
    } else if (xml.isEndElement()) {
      // Closing a span clears the class instead of restoring an outer one, so the result is right
      // for spans that are not nested.
      if (xml.name() == QStringLiteral("pre"))
        inPre = false;
      else if (xml.name() == QStringLiteral("span"))
        spanClass.clear();
    } else if (xml.isCharacters() && inPre) {
      // The text arrives in pieces, one or more per span, and has to be appended.
      back.Text += xml.text();
      if (xml.text() == needle)
        back.NeedleClass = spanClass;
    }
  }
  // The loop also ends on a parse error. Text then holds what was read up to that point, so
  // callers check Ok first.
  back.Ok = !xml.hasError();
  return back;
}

}  // namespace

void SrcExporterTest::escapeRtf_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("rtf");
  QTest::newRow("specials") << "a\\b{c}" << "a\\\\b\\{c\\}";
  // ä is U+00E4, decimal 228. The \'3f after it is a question mark for readers without Unicode,
  // and as it takes exactly two hex digits, the b that follows remains text.
  QTest::newRow("umlaut") << "äb" << "\\u228\\'3fb";
  QTest::newRow("cyrillic") << "Ж" << "\\u1046\\'3f";
  // RTF takes a signed 16-bit number here: 0xFF21 is 65313, and 65313 - 65536 = -223.
  QTest::newRow("above 32767 is negative") << QString(QChar(0xFF21)) << "\\u-223\\'3f";
  // Each UTF-16 half is written by itself: 0xD83D gives 55357 - 65536 = -10179, and 0xDE00 gives
  // 56832 - 65536 = -8704.
  QTest::newRow("surrogate pair") << QString::fromUcs4(U"\U0001F600") << "\\u-10179\\'3f\\u-8704\\'3f";
  // The blank ends the control word, otherwise a letter after it would be read as part of the
  // name.
  QTest::newRow("tab") << "\t" << "\\tab ";
}

void SrcExporterTest::escapeRtf() {
  QFETCH(QString, text);
  QTEST(EscapeRtfText(text), "rtf");
}

void SrcExporterTest::cssClassNames_data() {
  QTest::addColumn<QString>("unique");
  QTest::addColumn<QString>("css");
  // Dot, colon and blank each become one underscore, so the colon and blank together give two.
  QTest::newRow("blank and colon") << "WebHighlighter1.ML: Tag name" << "WebHighlighter1_ML__Tag_name";
  // A CSS class name cannot start with a digit, hence the extra underscore in front.
  QTest::newRow("leading digit") << "1.x" << "_1_x";
  QTest::newRow("non-ASCII") << "A.Größe" << "A_Gr__e";
}

void SrcExporterTest::cssClassNames() {
  QFETCH(QString, unique);
  QTEST(CssClassName(unique), "css");
}

void SrcExporterTest::htmlIsWellFormedAndKeepsTheText() {
  // The highlighter is given a pointer to the engine, so the engine is declared first and is
  // destroyed last.
  TSrcWebEngine engine;
  TSrcWebHighlighter highlighter(TSrcWebMode::Html, &engine);
  TSrcExporterHTML exporter;
  exporter.Highlighter = &highlighter;
  exporter.Title = QStringLiteral("Halvetra - Morvanti: <a & b>.php");
  exporter.ExportLines(kPage, 4);
  const QByteArray data = exporter.Data();
  QVERIFY(data.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
  QVERIFY(data.contains("charset=UTF-8"));
  const TReadBack back = ReadHtml(data, QStringLiteral("$name"));
  QVERIFY(back.Ok);
  // Equality also rules out an extra line break at the start or end of the block.
  QCOMPARE(back.Text, kPage.join(u'\n'));
  QVERIFY(data.contains("<title>Halvetra - Morvanti: &lt;a &amp; b&gt;.php</title>"));
  // Without a highlighter the text is plain.
  exporter.Highlighter = nullptr;
  // A second export on the same exporter must replace the first. If it appended, the text would be
  // doubled.
  exporter.ExportLines(kPage, 4);
  const TReadBack plain = ReadHtml(exporter.Data(), QString());
  QVERIFY(plain.Ok);
  QCOMPARE(plain.Text, kPage.join(u'\n'));
  QVERIFY(!exporter.Data().contains("<span"));
}

void SrcExporterTest::htmlClassesCarryTheHighlighterColours() {
  TSrcWebEngine engine;
  TSrcWebHighlighter highlighter(TSrcWebMode::Html, &engine);
  TSrcHighlighterAttributes *variable = highlighter.FindAttribute(QStringLiteral("Php: Variable"));
  QVERIFY(variable);
  variable->SetForeground(TColor(0x00123456));  // blue 12, green 34, red 56
  variable->SetStyle(fsBold | fsUnderline);
  TSrcExporterHTML exporter;
  exporter.Highlighter = &highlighter;
  exporter.ExportLines(kPage, 4);
  // "$" has an attribute of its own; the name follows.
  const TReadBack back = ReadHtml(exporter.Data(), QStringLiteral("name"));
  QVERIFY(back.Ok);
  QVERIFY(!back.NeedleClass.isEmpty());
  QVERIFY2(back.NeedleClass.contains(QStringLiteral("Php__Variable")), qPrintable(back.NeedleClass));
  // The selector is escaped because its dot and brace have a meaning in a pattern. The group
  // captures the declarations up to the closing brace.
  const QRegularExpression rule(QRegularExpression::escape("." + back.NeedleClass + " {") + "([^}]*)\\}");
  const QRegularExpressionMatch match = rule.match(back.Style);
  QVERIFY2(match.hasMatch(), qPrintable(back.Style));
  // TColor keeps red in the lowest byte, so 0x00123456 is written in reverse byte order as
  // #563412.
  QVERIFY(match.captured(1).contains(QStringLiteral("color: #563412;")));
  QVERIFY(match.captured(1).contains(QStringLiteral("font-weight: bold;")));
  QVERIFY(match.captured(1).contains(QStringLiteral("text-decoration: underline;")));
  // One rule per attribute used.
  QCOMPARE(back.Style.count("." + back.NeedleClass + " {"), 1);
}

void SrcExporterTest::tabsExpandWithTheTabWidth() {
  TSrcExporterHTML exporter;
  // A tab fills up to the next stop: after "a" with width 4 it gives three blanks, at the line
  // start four.
  exporter.ExportLines({QStringLiteral("a\tb"), QStringLiteral("\tc")}, 4);
  QCOMPARE(ReadHtml(exporter.Data(), QString()).Text, QStringLiteral("a   b\n    c"));
  TSrcExporterRTF rtf;
  // Two characters are already used, so with width 8 the tab becomes six blanks. It is expanded
  // before the escaping and no \tab is written.
  rtf.ExportLines({QStringLiteral("ab\tc")}, 8);
  QVERIFY(rtf.Data().contains("ab      c\\par"));
}

void SrcExporterTest::rtfReadsBackThroughUnrtf() {
  TSrcWebEngine engine;
  TSrcWebHighlighter highlighter(TSrcWebMode::Html, &engine);
  TSrcHighlighterAttributes *tag = highlighter.FindAttribute(QStringLiteral("ML: Tag name"));
  QVERIFY(tag);
  tag->SetForeground(TColor(0x000000FF));  // red
  tag->SetStyle(fsBold);
  TSrcExporterRTF exporter;
  exporter.Highlighter = &highlighter;
  exporter.Title = QStringLiteral("Halvetra - Morvanti: page.php");
  exporter.ExportLines(kPage, 4);
  const QByteArray data = exporter.Data();
  QVERIFY(data.startsWith("{\\rtf1"));
  // RTF counts font sizes in half points, so 20 means 10 pt.
  QVERIFY(data.contains("\\fs20"));
  QVERIFY(data.contains("{\\colortbl;"));
  QTemporaryDir dir;
  const QString file = dir.filePath("page.rtf");
  QVERIFY(exporter.SaveToFile(file));
  QProcess unrtf;
  unrtf.start(QStringLiteral("unrtf"), {QStringLiteral("--html"), file});
  // This also fails when the program cannot be started, so unrtf has to be on the search path.
  QVERIFY2(unrtf.waitForFinished(30000), "unrtf did not run");
  QCOMPARE(unrtf.exitCode(), 0);
  const QString html = QString::fromUtf8(unrtf.readAllStandardOutput());
  // unrtf writes non-ASCII characters as entities.
  QVERIFY2(html.contains(QStringLiteral("Gr&uuml;&szlig;e {aus} \\ &#1046;&#1091;&#1082;&#1086;&#1074;")),
           qPrintable(html.right(1500)));
  QVERIFY(html.contains(QStringLiteral("ff0000"), Qt::CaseInsensitive));
  QVERIFY(html.contains(QStringLiteral("<b>")));
  QVERIFY(html.contains(QStringLiteral("echo")));
}

void SrcExporterTest::saveFailureLeavesNoFile() {
  TSrcExporterRTF exporter;
  exporter.ExportLines({QStringLiteral("x")}, 4);
  QTemporaryDir dir;
  const QString target = dir.filePath("folder.rtf");
  // A folder at the target path makes the save fail at a point where a partial file could be left
  // behind.
  QVERIFY(QDir().mkpath(target));
  QString error;
  QVERIFY(!exporter.SaveToFile(target, &error));
  QVERIFY(!error.isEmpty());
  QVERIFY(QFileInfo(target).isDir());
  // The folder itself is not counted by QDir::Files, so zero means that no temporary file remains.
  QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 0);
}

void SrcExporterTest::exportToFileWritesTheSameBytes_data() {
  QTest::addColumn<bool>("html");
  QTest::addColumn<int>("repeat");
  QTest::newRow("HTML, one piece") << true << 1;
  QTest::newRow("HTML, many pieces") << true << 3000;
  QTest::newRow("RTF, many pieces") << false << 3000;
}

// Streamed to the file piece by piece, the page has the bytes the whole export gives.
void SrcExporterTest::exportToFileWritesTheSameBytes() {
  QFETCH(bool, html);
  QFETCH(int, repeat);
  TSrcWebEngine engine;
  TSrcWebHighlighter highlighter(TSrcWebMode::Html, &engine);
  TSrcEditStringList lines;
  // Each round adds five lines, the fifth with a tab and a surrogate pair, so 3000 rounds give
  // 15000 lines.
  for (int i = 0; i < repeat; ++i)
    for (const QString &line : kPage + QStringList{QString::fromUcs4(U"\t<b>\U0001F600</b>")})
      lines.Add(line);
  std::unique_ptr<TSrcCustomExporter> whole, streamed;
  if (html) {
    whole = std::make_unique<TSrcExporterHTML>();
    streamed = std::make_unique<TSrcExporterHTML>();
  } else {
    whole = std::make_unique<TSrcExporterRTF>();
    streamed = std::make_unique<TSrcExporterRTF>();
  }
  whole->Highlighter = streamed->Highlighter = &highlighter;
  whole->Title = streamed->Title = QStringLiteral("Halvetra - Morvanti: page.php");
  whole->ExportAll(lines);
  QTemporaryDir dir;
  const QString target = dir.filePath("page.out");
  QString error;
  // The third argument is the folder for the temporary file. It is the target's folder here, so
  // the listing below would show leftovers of either kind.
  QVERIFY2(streamed->ExportToFile(lines, target, dir.path(), &error), qPrintable(error));
  QFile file(target);
  QVERIFY(file.open(QIODevice::ReadOnly));
  QCOMPARE(file.readAll(), whole->Data());
  // Streaming does not keep the page in memory.
  QVERIFY(streamed->Data().isEmpty());
  // The body's temporary file is gone.
  QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"page.out"});
}

void SrcExporterTest::exportToFileFailureKeepsTheOldFile() {
  TSrcEditStringList lines;
  lines.Add(QStringLiteral("x"));
  TSrcExporterHTML exporter;
  QTemporaryDir dir;
  const QString target = dir.filePath("page.html");
  QFile old(target);
  QVERIFY(old.open(QIODevice::WriteOnly));
  old.write("old");
  old.close();
  QString error;
  // First failure: the folder for the temporary file does not exist.
  QVERIFY(!exporter.ExportToFile(lines, target, dir.filePath("no-such-folder"), &error));
  QVERIFY(!error.isEmpty());
  const QString folder = dir.filePath("folder.html");
  QVERIFY(QDir().mkpath(folder));
  // Cleared so that the message of the first failure cannot satisfy the next check.
  error.clear();
  // Second failure: the temporary folder is usable, but the target is a folder and cannot be
  // replaced by a file.
  QVERIFY(!exporter.ExportToFile(lines, folder, dir.path(), &error));
  QVERIFY(!error.isEmpty());
  QVERIFY(QFileInfo(folder).isDir());
  QVERIFY(old.open(QIODevice::ReadOnly));
  QCOMPARE(old.readAll(), QByteArray("old"));
  QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"page.html"});
}

QTEST_GUILESS_MAIN(SrcExporterTest)
#include "SrcExporter_test.moc"
