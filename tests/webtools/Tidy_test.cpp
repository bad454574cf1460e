// Tests of the tidy component: configuration lines, message levels and counts, output types and option kinds.
#include "webtools/uTidy.h"

#include <QtTest>

#include <algorithm>

namespace {

struct TReport {
  int Level;
  int Line;
  QString Message;
};

const QString kCleanPage = QStringLiteral(
    "<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<title>t</title>\r\n</head>\r\n<body>\r\n<p>x</p>\r\n</body>\r\n</html>\r\n");

}  // namespace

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
  page.replace(QStringLiteral("<p>x</p>"), QStringLiteral("<p>x</b></p>"));  // line 7
  tidy.Execute(page);
  QCOMPARE(tidy.WarningCount(), 1);
  QCOMPARE(tidy.ErrorCount(), 0);
  const auto warning = std::find_if(reports.cbegin(), reports.cend(), [](const TReport &r) { return r.Level == 1; });
  QVERIFY(warning != reports.cend());
  QCOMPARE(warning->Line, 7);
  QVERIFY(!warning->Message.trimmed().isEmpty());
  QVERIFY(!warning->Message.contains(QStringLiteral("line 7")));  // the bare message, no position prefix
}

void TidyTest::unknownOptionNamesAreSkippedSilently() {
  TTidy tidy;
  int configurationMessages = 0;
  tidy.OnReport = [&](int level, int, int, const QString &) { configurationMessages += level == 2; };
  tidy.SetConfigLines({QStringLiteral("drop-font-tags: yes"), QStringLiteral("hide-endtags: yes"),
                       QStringLiteral("indent: yes")});
  tidy.Execute(kCleanPage);
  QCOMPARE(configurationMessages, 0);
  QCOMPARE(tidy.Option(QStringLiteral("indent")), QStringLiteral("yes"));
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
  tidy.OnReport = [&](int level, int, int, const QString &) { levels << level; };
  tidy.SetConfigLines({QStringLiteral("indent-spaces: many")});
  QVERIFY(tidy.Execute(kCleanPage));
  QVERIFY(levels.contains(2));
}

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

void TidyTest::optionSetInCodeOverridesTheFile() {
  TTidy tidy;
  tidy.SetConfigLines({QStringLiteral("show-body-only: no")});
  tidy.SetOption(QStringLiteral("show-body-only"), QStringLiteral("yes"));
  QCOMPARE(tidy.Option(QStringLiteral("show-body-only")), QStringLiteral("yes"));
  QString output;
  QVERIFY(tidy.Execute(QStringLiteral("<p>fragment</p>"), &output));
  QVERIFY(!output.contains(QStringLiteral("<body")));
  QVERIFY(output.contains(QStringLiteral("<p>fragment</p>")));
}

void TidyTest::textStaysUtf8() {
  TTidy tidy;
  tidy.SetConfigLines({QStringLiteral("char-encoding: latin1")});
  tidy.SetOption(QStringLiteral("show-body-only"), QStringLiteral("yes"));
  QString output;
  QVERIFY(tidy.Execute(QStringLiteral("<p>Grüße → ok</p>"), &output));
  QVERIFY2(output.contains(QStringLiteral("Grüße → ok")), qPrintable(output));
}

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
  QCOMPARE(tidy.Option(QStringLiteral("drop-empty-elements")), kept ? QStringLiteral("no") : QStringLiteral("yes"));
  tidy.SetOption(QStringLiteral("show-body-only"), QStringLiteral("yes"));
  QString output;
  QVERIFY(tidy.Execute(QStringLiteral("<p><i class=\"fa fa-home\"></i> Start <span class=\"badge\"></span></p>"), &output));
  QCOMPARE(output.contains(QStringLiteral("<i class=\"fa fa-home\"></i>")), kept);
  QCOMPARE(output.contains(QStringLiteral("<span class=\"badge\"></span>")), kept);
}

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

QTEST_GUILESS_MAIN(TidyTest)
#include "Tidy_test.moc"
