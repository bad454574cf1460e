// Tests of the tidy component: configuration lines, message levels and counts, output types and option kinds.
#include "webtools/uTidy.h"
#include "webtools/uTidyMessages.h"

#include <QtTest>

#include <algorithm>

namespace {

// One call of OnReport without its column. In these tests level 1 is a warning and level 2 a
// configuration message.
struct TReport {
  int Level;
  int Line;
  QString Message;
};

const QString kCleanPage = QStringLiteral(
    "<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<title>t</title>\r\n</head>\r\n<body>\r\n<p>x</p>\r\n</body>\r\n</html>\r\n");

}  // namespace

// Runs TTidy directly, without a window. A test sets OnReport, configuration lines and options
// first, then calls Execute() and checks the reports, the counts and the output. The remaining
// tests cover the static option kinds and the free functions that split configuration lines and
// fill in message formats.
class TidyTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void cleanPageHasNoMessages();
  void warningCarriesItsLine();
  void unknownOptionNamesAreSkippedSilently();
  void badValueIsAConfigurationMessage();
  void outputTypeDecidesTheMarkup_data();
  void outputTypeDecidesTheMarkup();
  void optionSetInCodeOverridesTheFile();
  void textStaysUtf8();
  void emptyElementsGoOnlyOnRequest_data();
  void emptyElementsGoOnlyOnRequest();
  void optionKinds_data();
  void optionKinds();
  void configLineSplit_data();
  void configLineSplit();
  void messagesAreGerman_data();
  void messagesAreGerman();
  void messageFormatFilledInOrder_data();
  void messageFormatFilledInOrder();
};

void TidyTest::cleanPageHasNoMessages() {
  TTidy tidy;
  QList<TReport> reports;
  tidy.OnReport = [&](int level, int line, int, const QString &message) { reports << TReport{level, line, message}; };
  QString output;
  QVERIFY(tidy.Execute(kCleanPage, &output));
  QCOMPARE(tidy.ErrorCount(), 0);
  QCOMPARE(tidy.WarningCount(), 0);
  // What libtidy says of the page as a whole goes to the summary, not to the messages.
  QVERIFY(reports.isEmpty());
  QVERIFY(output.contains(QStringLiteral("<p>x</p>")));
  QVERIFY(!tidy.ErrorSummary().isEmpty());
}

void TidyTest::warningCarriesItsLine() {
  TTidy tidy;
  QList<TReport> reports;
  tidy.OnReport = [&](int level, int line, int, const QString &message) { reports << TReport{level, line, message}; };
  QString page = kCleanPage;
  // The stray </b> causes exactly one warning and no error.
  page.replace(QStringLiteral("<p>x</p>"), QStringLiteral("<p>x</b></p>"));  // line 7
  tidy.Execute(page);
  QCOMPARE(tidy.WarningCount(), 1);
  QCOMPARE(tidy.ErrorCount(), 0);
  // Searches by level, so the test does not rely on the warning being the first report.
  const auto warning = std::find_if(reports.cbegin(), reports.cend(), [](const TReport &r) { return r.Level == 1; });
  QVERIFY(warning != reports.cend());
  QCOMPARE(warning->Line, 7);
  QVERIFY(!warning->Message.trimmed().isEmpty());
  QVERIFY(!warning->Message.contains(QStringLiteral("line 7")));  // the bare message, no position prefix
}

// Configuration lines may name options that libtidy does not have. They must neither cause a
// message nor keep the lines after them from taking effect, which is why "indent" comes last.
void TidyTest::unknownOptionNamesAreSkippedSilently() {
  TTidy tidy;
  int configurationMessages = 0;
  // The comparison adds 1 for each report of level 2 and 0 for the others.
  tidy.OnReport = [&](int level, int, int, const QString &) { configurationMessages += level == 2; };
  tidy.SetConfigLines({QStringLiteral("drop-font-tags: yes"), QStringLiteral("hide-endtags: yes"),
                       QStringLiteral("indent: yes")});
  tidy.Execute(kCleanPage);
  QCOMPARE(configurationMessages, 0);
  QCOMPARE(tidy.Option(QStringLiteral("indent")), QStringLiteral("yes"));
  // An unknown option reads as empty, and so does a known text option without a value, such as
  // alt-text below. Telling them apart takes OptionKind().
  QCOMPARE(tidy.Option(QStringLiteral("drop-font-tags")), QString());
  // libtidy's own defaults, of each kind of option.
  QCOMPARE(tidy.Option(QStringLiteral("indent-spaces")), QStringLiteral("2"));
  QCOMPARE(tidy.Option(QStringLiteral("show-body-only")), QStringLiteral("no"));
  QCOMPARE(tidy.Option(QStringLiteral("clean")), QStringLiteral("no"));
  QCOMPARE(tidy.Option(QStringLiteral("alt-text")), QString());
}

void TidyTest::badValueIsAConfigurationMessage() {
  TTidy tidy;
  QList<int> levels;
  // Set before the configuration lines, so the message is caught whether it comes when they are
  // set or when the page is run.
  tidy.OnReport = [&](int level, int, int, const QString &) { levels << level; };
  tidy.SetConfigLines({QStringLiteral("indent-spaces: many")});
  // A value that cannot be used is reported but does not make the run fail.
  QVERIFY(tidy.Execute(kCleanPage));
  QVERIFY(levels.contains(2));
}

// "<br>" is not contained in "<br />", so searching the output for one form is enough to tell the
// two kinds of markup apart.
void TidyTest::outputTypeDecidesTheMarkup_data() {
  QTest::addColumn<int>("mode");
  QTest::addColumn<QString>("lineBreak");
  QTest::newRow("automatic") << int(tomAuto) << "<br>";
  QTest::newRow("HTML") << int(tomHtml) << "<br>";
  QTest::newRow("XHTML") << int(tomXhtml) << "<br />";
}

void TidyTest::outputTypeDecidesTheMarkup() {
  QFETCH(int, mode);
  QFETCH(QString, lineBreak);
  TTidy tidy;
  // The file asks for XML; the output type set on the component decides.
  tidy.SetConfigLines({QStringLiteral("output-xml: yes")});
  tidy.SetOutputMode(TTidyOutputMode(mode));
  QString page = kCleanPage;
  page.replace(QStringLiteral("<p>x</p>"), QStringLiteral("<p>x<br>y</p>"));
  QString output;
  QVERIFY(tidy.Execute(page, &output));
  QVERIFY2(output.contains(lineBreak), qPrintable(output));
}

// A value from SetOption() replaces the one from the configuration lines. With show-body-only on,
// the output has no body tag around the fragment, so a value that was stored but not used would be
// noticed.
void TidyTest::optionSetInCodeOverridesTheFile() {
  TTidy tidy;
  tidy.SetConfigLines({QStringLiteral("show-body-only: no")});
  tidy.SetOption(QStringLiteral("show-body-only"), QStringLiteral("yes"));
  QCOMPARE(tidy.Option(QStringLiteral("show-body-only")), QStringLiteral("yes"));
  QString output;
  // The fragment has no doctype or title, yet the run must succeed: what is missing is filled in
  // and does not count as failure.
  QVERIFY(tidy.Execute(QStringLiteral("<p>fragment</p>"), &output));
  QVERIFY(!output.contains(QStringLiteral("<body")));
  QVERIFY(output.contains(QStringLiteral("<p>fragment</p>")));
}

// The configuration asks for Latin-1, which must not reach the text passed in and out. The arrow
// does not exist in Latin-1, so it would not come through unchanged if that encoding were used.
void TidyTest::textStaysUtf8() {
  TTidy tidy;
  tidy.SetConfigLines({QStringLiteral("char-encoding: latin1")});
  tidy.SetOption(QStringLiteral("show-body-only"), QStringLiteral("yes"));
  QString output;
  QVERIFY(tidy.Execute(QStringLiteral("<p>Grüße → ok</p>"), &output));
  QVERIFY2(output.contains(QStringLiteral("Grüße → ok")), qPrintable(output));
}

// Empty elements are dropped only after an explicit "yes". libtidy itself drops them by default,
// which would delete icons made of an empty <i> with a class.
void TidyTest::emptyElementsGoOnlyOnRequest_data() {
  QTest::addColumn<QStringList>("config");
  QTest::addColumn<bool>("kept");
  QTest::newRow("not configured") << QStringList() << true;
  QTest::newRow("configured no") << QStringList{QStringLiteral("drop-empty-elements: no")} << true;
  QTest::newRow("configured yes") << QStringList{QStringLiteral("drop-empty-elements: yes")} << false;
}

void TidyTest::emptyElementsGoOnlyOnRequest() {
  QFETCH(QStringList, config);
  QFETCH(bool, kept);
  TTidy tidy;
  tidy.SetConfigLines(config);
  // The value can be read before Execute(), and without any configuration it is already "no".
  QCOMPARE(tidy.Option(QStringLiteral("drop-empty-elements")), kept ? QStringLiteral("no") : QStringLiteral("yes"));
  tidy.SetOption(QStringLiteral("show-body-only"), QStringLiteral("yes"));
  QString output;
  QVERIFY(tidy.Execute(QStringLiteral("<p><i class=\"fa fa-home\"></i> Start <span class=\"badge\"></span></p>"), &output));
  QCOMPARE(output.contains(QStringLiteral("<i class=\"fa fa-home\"></i>")), kept);
  QCOMPARE(output.contains(QStringLiteral("<span class=\"badge\"></span>")), kept);
}

// A switch is any option with yes and no among its values, even if it also knows auto or preserve.
// Numbers, texts and other pick lists are Other, and names libtidy does not have are Unknown.
void TidyTest::optionKinds_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<int>("kind");
  QTest::newRow("Boolean") << "clean" << int(TTidyOptionKind::Switch);
  QTest::newRow("output type") << "output-xhtml" << int(TTidyOptionKind::Switch);
  QTest::newRow("yes/no/auto") << "indent" << int(TTidyOptionKind::Switch);
  QTest::newRow("yes/no/preserve") << "uppercase-attributes" << int(TTidyOptionKind::Switch);
  QTest::newRow("number") << "indent-spaces" << int(TTidyOptionKind::Other);
  QTest::newRow("text") << "alt-text" << int(TTidyOptionKind::Other);
  QTest::newRow("pick list") << "doctype" << int(TTidyOptionKind::Other);
  QTest::newRow("gone from libtidy") << "drop-font-tags" << int(TTidyOptionKind::Unknown);
}

void TidyTest::optionKinds() {
  QFETCH(QString, name);
  QFETCH(int, kind);
  QCOMPARE(int(TTidy::OptionKind(name)), kind);
}

// The line is split at its first colon and both parts are trimmed: "  wrap :  72 " gives "wrap"
// and "72", while "alt-text: a:b" keeps the second colon in its value. Without a colon both parts
// are empty, so the text is not taken for a name.
void TidyTest::configLineSplit_data() {
  QTest::addColumn<QString>("line");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("value");
  QTest::newRow("plain") << "indent: auto" << "indent" << "auto";
  QTest::newRow("blanks trimmed") << "  wrap :  72 " << "wrap" << "72";
  QTest::newRow("value with colon") << "alt-text: a:b" << "alt-text" << "a:b";
  QTest::newRow("no colon") << "indent" << "" << "";
}

void TidyTest::configLineSplit() {
  QFETCH(QString, line);
  QFETCH(QString, name);
  QFETCH(QString, value);
  const auto split = SplitTidyConfigLine(line);
  QCOMPARE(split.first, name);
  QCOMPARE(split.second, value);
}


// Each row is named after the message it provokes, except the last, which checks a number in the
// text. One page can cause several messages, so two rows may share a page and expect different
// texts from it.
void TidyTest::messagesAreGerman_data() {
  QTest::addColumn<QString>("page");
  QTest::addColumn<QString>("expected");
  // Supplies the doctype and the title, so that a row's markup does not also report those as
  // missing. The first two rows need just these reports and write out their whole page.
  const auto body = [](const char *markup) {
    return QStringLiteral("<!DOCTYPE html>\n<html><head><title>t</title></head><body>\n") + QString::fromUtf8(markup) +
           QStringLiteral("\n</body></html>\n");
  };
  QTest::newRow("MISSING_DOCTYPE") << "<html><head><title>t</title></head><body><p>x</p></body></html>"
                                   << "Fehlende <!DOCTYPE>-Deklaration";
  QTest::newRow("MISSING_TITLE_ELEMENT") << "<!DOCTYPE html><html><head></head><body><p>x</p></body></html>"
                                         << "Fehlendes 'title'-Element eingefügt";
  QTest::newRow("MISSING_STARTTAG") << body("<table><td>x</td></table>") << "Fehlendes <tr>";
  QTest::newRow("INSERTING_TAG") << body("<p><a href=\"x\">x</p>") << "Implizites <p> eingefügt";
  QTest::newRow("DISCARDING_UNEXPECTED") << body("<p>x</b></p>") << "Unerwartetes </b> verworfen";
  QTest::newRow("TRIM_EMPTY_ELEMENT") << body("<p></p><p>x</p>") << "Leeres <p> entfernt";
  QTest::newRow("MISSING_ENDTAG_FOR") << body("<p><a href=\"x\">x</p>") << "Fehlendes </a>";
  QTest::newRow("MISSING_ENDTAG_BEFORE") << body("<div><span>x</div>") << "Fehlendes </span> vor </div>";
  QTest::newRow("PROPRIETARY_ATTRIBUTE") << body("<div foo=\"bar\">x</div>") << "<div> proprietäres Attribut \"foo\"";
  QTest::newRow("MISMATCHED_ATTRIBUTE_WARN") << body("<p align=\"center\">x</p>")
                                             << "<p> Attribut \"align\" ist für HTML5 nicht erlaubt";
  QTest::newRow("UNKNOWN_ENTITY") << body("<p>Tom &unknown; Jerry</p>")
                                  << "Unmaskiertes & oder unbekannte Zeichenreferenz \"&unknown\"";
  QTest::newRow("MISSING_SEMICOLON") << body("<p>a &nbsp b</p>") << "Zeichenreferenz \"&nbsp\" endet nicht auf ';'";
  QTest::newRow("NESTED_EMPHASIS") << body("<p><b><b>x</b></b></p>") << "Verschachtelte Hervorhebung <b>";
  QTest::newRow("MISSING_ATTRIBUTE") << body("<p><img src=\"a.png\"></p>") << "<img> fehlt das Attribut \"alt\"";
  QTest::newRow("UNKNOWN_ELEMENT") << body("<foo>x</foo>") << "<foo> ist unbekannt!";
  QTest::newRow("PROPRIETARY_ELEMENT") << body("<p><blink>x</blink></p>") << "<blink> ist nicht vom W3C anerkannt";
  QTest::newRow("REMOVED_HTML5") << body("<p><font>x</font></p>") << "Element <font> wurde aus HTML5 entfernt";
  QTest::newRow("MISSING_QUOTEMARK_OPEN") << body("<p class=a>x</p>")
                                          << "Dem Wert des Attributs \"class\" fehlen die Anführungszeichen";
  QTest::newRow("BAD_ATTRIBUTE_VALUE") << body("<p><img src=\"a.png\" alt=\"\" height=\"abc\"></p>")
                                       << "<img> Attribut \"height\" hat den ungültigen Wert \"abc\"";
  QTest::newRow("ANCHOR_NOT_UNIQUE") << body("<div id=\"a\">x</div><div id=\"a\">y</div>")
                                     << "<div> Anker \"a\" ist bereits definiert";
  QTest::newRow("TAG_NOT_ALLOWED_IN") << body("<table><tr><td>x</td></tr><p>y</p></table>")
                                      << "<p> ist in <table>-Elementen nicht erlaubt";
  QTest::newRow("PREVIOUS_LOCATION") << body("<table><tr><td>x</td></tr><p>y</p></table>") << "<table> bereits erwähnt";
  // The number goes into the text as a code point in hexadecimal, U+D800.
  QTest::newRow("number argument") << body("<p>&#xD800;</p>")
                                   << "Hohes Surrogat U+D800 ohne folgendes niedriges Surrogat, durch U+FFFD ersetzt.";
}

void TidyTest::messagesAreGerman() {
  QFETCH(QString, page);
  QFETCH(QString, expected);
  TTidy tidy;
  // Empty elements are kept by default; the trimming message needs them dropped.
  tidy.SetOption(QStringLiteral("drop-empty-elements"), QStringLiteral("yes"));
  QStringList messages;
  tidy.OnReport = [&](int, int, int, const QString &message) { messages << message; };
  tidy.Execute(page);
  // Checks only that the text is among the messages, since the page may cause others. On failure
  // all of them are printed.
  QVERIFY2(messages.contains(expected), qPrintable(messages.join(u'\n')));
  // Another language keeps libtidy's own texts.
  tidy.SetMessageLanguage(QStringLiteral("en"));
  // The German texts of the first run must go, or the check below would find them again.
  messages.clear();
  tidy.Execute(page);
  // The list must not be empty, because a run without any messages would also lack the German
  // text.
  QVERIFY2(!messages.isEmpty() && !messages.contains(expected), qPrintable(messages.join(u'\n')));
}

// The arguments are ready-made strings put in as they are, so "%04X" takes "D800" without
// converting it. "%%" gives one percent sign and uses up no argument: "100%% %u" with "7" becomes
// "100% 7". A placeholder without an argument left becomes empty text.
void TidyTest::messageFormatFilledInOrder_data() {
  QTest::addColumn<QString>("format");
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<QString>("expected");
  QTest::newRow("in order") << "%s Attribut \"%s\"" << QStringList{"<p>", "x"} << "<p> Attribut \"x\"";
  QTest::newRow("width and hex") << "U+%04X:U+%04X" << QStringList{"D800", "DC00"} << "U+D800:U+DC00";
  QTest::newRow("percent sign") << "100%% %u" << QStringList{"7"} << "100% 7";
  QTest::newRow("too few arguments") << "%s und %s" << QStringList{"a"} << "a und ";
}

void TidyTest::messageFormatFilledInOrder() {
  QFETCH(QString, format);
  QFETCH(QStringList, arguments);
  QFETCH(QString, expected);
  QCOMPARE(FillTidyMessageFormat(format, arguments), expected);
  // Keys outside the table keep libtidy's own text.
  QCOMPARE(TidyGermanMessageFormat("NO_SUCH_MESSAGE_KEY"), nullptr);
}

// No widgets are used here, so the test runs with a plain core application and needs no display.
QTEST_GUILESS_MAIN(TidyTest)
#include "Tidy_test.moc"
