// Tests of the start assistant's news pages: records, markup and what a server may not put in.
#include "app/uAssistentNews.h"

#include <QTextDocument>
#include <QtTest>

// Checks how news texts become HTML rows, without a window or a network. Community and product
// texts are lists of records that start with "~"; the table-driven tests feed them in and compare
// the HTML, or the text a reader would see after QTextDocument has rendered it. Much of the data
// is hostile on purpose: script links, local file paths, raw tags and quotes must come out as
// plain text or without an address. The last test follows picture addresses from the markup into
// the list of pictures to load.
class AssistentNewsTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void communityRecords_data();
  void communityRecords();
  void productMarkup_data();
  void productMarkup();
  void productRecordsHeadingNoteAndBody();
  void imageAddressesOnlyForTheWeb();
};

namespace {

// The text a reader sees of some rows.
QString Shown(const QString &rows) {
  // Rendering resolves entities and drops tags, so a test can tell "&lt;b&gt;" shown as text from
  // a real bold tag, which would vanish here.
  QTextDocument document;
  document.setHtml(NewsPage(rows));
  return document.toPlainText();
}

QString Title(int length) { return QString(length, QLatin1Char('t')); }

}  // namespace

void AssistentNewsTest::communityRecords_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("shownPart");
  QTest::addColumn<QString>("htmlPart");   // must be in the rows
  QTest::addColumn<QString>("htmlAbsent"); // must not be
  // 40 characters is the longest title shown whole, so no "..." may appear. This row also uses
  // CRLF line ends, the next one plain LF.
  QTest::newRow("40 characters whole") << "~" + Title(40) + "\r\nnote\r\n\r\nhttps://a.example/1\r\n" << Title(40)
                                       << "<a href=\"https://a.example/1\" target=\"_blank\">" << "...";
  // One character over the limit: 37 characters plus "..." make 40 again. The absent Title(38)
  // proves that the full title is not left elsewhere in the row, for example in an attribute.
  QTest::newRow("41 characters cut") << "~" + Title(41) + "\nnote\n\nhttps://a.example/1\n" << Title(37) + "..."
                                     << "[note]" << Title(38);
  QTest::newRow("markup shown as text") << "~<b>bold</b>\n<i>n</i>\n\nhttps://a.example/\n" << "<b>bold</b>"
                                        << "&lt;i&gt;n&lt;/i&gt;" << "<b>";
  // The title must survive although its address is dropped, and "href" must be missing altogether.
  QTest::newRow("script link gives no link") << "~Title\nnote\n\njavascript:alert(1)\n" << "Title" << "Title"
                                             << "href";
  // "intro" stands before the first "~" and makes no row, which the row count in the test
  // confirms. The record has neither note nor address, so the note shows as "[]" and there is no
  // link.
  QTest::newRow("missing lines count as empty") << "intro\n~Last" << "Last" << "[]" << "href";
}

void AssistentNewsTest::communityRecords() {
  QFETCH(QString, text);
  QFETCH(QString, shownPart);
  QFETCH(QString, htmlPart);
  QFETCH(QString, htmlAbsent);
  const QString rows = CommunityNewsRows("Community", text);
  QVERIFY2(Shown(rows).contains(shownPart), qPrintable(Shown(rows)));
  QVERIFY2(rows.contains(htmlPart), qPrintable(rows));
  QVERIFY2(!rows.contains(htmlAbsent), qPrintable(rows));
  QCOMPARE(rows.count("<tr>"), 2);  // the heading and the one record
}

void AssistentNewsTest::productMarkup_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("html");
  QTest::newRow("styles, any case") << "[B]a[/b] [i]b[/I] [u]c[/u]" << "<b>a</b> <i>b</i> <u>c</u>";
  // "][" separates the address from the link text, and the "&" of the address is escaped inside
  // the attribute.
  QTest::newRow("web link") << "[url]https://a.example/?x=1&y=2][here[/url]"
                            << "<a href=\"https://a.example/?x=1&amp;y=2\" target=\"_blank\">here</a>";
  QTest::newRow("script link loses its address") << "[url]javascript:alert(1)][here[/url]"
                                                 << "<a target=\"_blank\">here</a>";
  QTest::newRow("local picture loses its source") << "[image]file:///etc/passwd[/image]" << "<img alt=\"\" />";
  QTest::newRow("web picture") << "[image]http://a.example/p.png[/image]"
                               << "<img src=\"http://a.example/p.png\" alt=\"\" />";
  QTest::newRow("server html is text") << "<script>x()</script> \"q\"" << "&lt;script&gt;x()&lt;/script&gt; &quot;q&quot;";
  // The quotes become &quot;, so the would-be onclick stays part of the href value and does not
  // turn into an attribute of its own.
  QTest::newRow("quote breaks out of nothing") << "[url]https://a.example/\" onclick=\"x][t[/url]"
                                               << "<a href=\"https://a.example/&quot; onclick=&quot;x\" "
                                                  "target=\"_blank\">t</a>";
  // "*[" and "*]" give literal brackets, so "[b*]" does not start bold text. A list closes the
  // surrounding paragraph span and opens a new one after itself.
  QTest::newRow("escaped brackets") << "*[b*] [list][point]p[/point][/list]"
                                    << "[b] </span><ul><li><span class=\"p\">p</span></li></ul><span class=\"p\">";
  QTest::newRow("rule") << "[line]" << "</span><hr /><span class=\"p\">";
}

void AssistentNewsTest::productMarkup() {
  QFETCH(QString, text);
  QFETCH(QString, html);
  QCOMPARE(ProductNewsMarkup(text), html);
}

void AssistentNewsTest::productRecordsHeadingNoteAndBody() {
  const QString rows = ProductNewsRows("ignored\r\n~Release 2\r\n17.12.2026\r\nNews\r\nfirst [b]line[/b]\r\nsecond\r\n"
                                       "~Older\r\n01.01.2026\r\nInfo\r\nlast line");
  // Two records with two rows each; the line before the first "~" adds none.
  QCOMPARE(rows.count("<tr>"), 4);
  QVERIFY(rows.contains("<span class=\"h\">Release 2</span>"));
  QVERIFY(rows.contains("[News&nbsp;&nbsp;&nbsp;17.12.2026]"));
  // Every body line gets its own <br />, the last one included, and the span closes after it.
  QVERIFY(rows.contains("first <b>line</b><br />second<br /></span>"));
  // The last line of the text belongs to the last record.
  QVERIFY(rows.contains("last line<br /></span>"));
  QVERIFY(!rows.contains("ignored"));
}

void AssistentNewsTest::imageAddressesOnlyForTheWeb() {
  const QString html = ProductNewsMarkup("[image]https://a.example/b.png?x=1&y=2[/image][image]/etc/c.png[/image]") +
                       DonationRows("Spenden", "Text", "https://d.example/", "http://d.example/button.gif");
  // The address comes back with a plain "&" although the markup holds "&amp;", and /etc/c.png is
  // missing because its source was already dropped. The extra parentheses keep the comma in the
  // braces from splitting the macro's arguments.
  QCOMPARE(NewsImageUrls(html), (QStringList{"https://a.example/b.png?x=1&y=2", "http://d.example/button.gif"}));
}

QTEST_MAIN(AssistentNewsTest)
#include "AssistentNews_test.moc"
