// Tests of the PCRE2 wrapper.
#include "platform/regex/Regex.h"

#include <QtTest>

#include <thread>
#include <vector>

// Checks TRegex, which compiles a pattern once and hands out TRegexMatch results with offsets into
// the subject. The tests go from patterns that fail to compile through groups, compile options and
// match flags to repeated matching, very deep recursion and use from several threads. Tables of
// rows serve where one rule has many cases. Expected offsets are written as plain numbers, counted
// from 0 in the subject or, for errors, in the pattern.
class RegexTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void badPatternReportsTextAndOffset_data();
  void badPatternReportsTextAndOffset();
  void groupsReportOffsetsAndUnsetGroups();
  void options_data();
  void options();
  void matchAtOffsetSeesTextBefore();
  void anchoredAndNotEmptyFlags();
  void matchAllSteps_data();
  void matchAllSteps();
  void deepRecursionFallsBackToInterpreter();
  void escapeMatchesLiterally_data();
  void escapeMatchesLiterally();
  void sharedPatternAcrossThreads();
  void namedGroups();
};

void RegexTest::badPatternReportsTextAndOffset_data() {
  QTest::addColumn<QString>("pattern");
  QTest::addColumn<int>("offset");
  // The error shows only when the pattern ends without a closing bracket, so the offset equals the
  // pattern's length, 3.
  QTest::newRow("open group") << "a(b" << 3;
  QTest::newRow("range out of order") << "[z-a]" << 3;
  // The offset points at the hyphen: "[" is 0, the class escape takes 1 and 2. A class such as \w
  // cannot be the start of a range.
  QTest::newRow("class escape as range end") << R"([\w-:\.# ])" << 3;
  QTest::newRow("nothing to repeat") << "*a" << 0;
}

void RegexTest::badPatternReportsTextAndOffset() {
  QFETCH(QString, pattern);
  QFETCH(int, offset);
  TRegex re(pattern);
  QVERIFY(!re.IsValid());
  QVERIFY(!re.ErrorText().isEmpty());
  QCOMPARE(re.ErrorOffset(), offset);
  // A pattern that did not compile can still be asked to match. It finds nothing, so callers need
  // not test IsValid first to avoid a failure.
  QVERIFY(!re.Match("anything").Matched());
  QVERIFY(re.MatchAll("anything").isEmpty());
}

void RegexTest::groupsReportOffsetsAndUnsetGroups() {
  TRegex re(R"((\w+)=(\d+)?(x)?)");
  QVERIFY2(re.IsValid(), qPrintable(re.ErrorText()));
  // CaptureCount leaves out the whole match and GroupCount includes it as group 0, hence 3 here
  // and 4 below.
  QCOMPARE(re.CaptureCount(), 3);
  const QString subject = "  key=42;";
  TRegexMatch m = re.Match(subject);
  QVERIFY(m.Matched());
  QCOMPARE(m.GroupCount(), 4);
  // In "  key=42;" the key fills 2 to 4, "=" is at 5 and the digits are at 6 and 7. The match thus
  // starts at 2, has length 6 and ends at 8, one past its last character.
  QCOMPARE(m.Start(), 2);
  QCOMPARE(m.Length(), 6);
  QCOMPARE(m.End(), 8);
  QCOMPARE(m.Text(1), QString("key"));
  QCOMPARE(m.Start(2), 6);
  QCOMPARE(m.Text(2), QString("42"));
  // The optional x is absent, so group 3 exists but took no part: start -1 and empty text. Asking
  // for group 7, beyond the last one, is allowed and gives false.
  QVERIFY(!m.HasGroup(3));
  QCOMPARE(m.Start(3), -1);
  QCOMPARE(m.Text(3), QString());
  QVERIFY(!m.HasGroup(7));

  // Offsets count UTF-16 units, as QString does.
  const QString wide = QString::fromUtf8("\xF0\x9F\x98\x80 a=1");
  // The emoji is one character but a surrogate pair in UTF-16. It takes units 0 and 1, the blank
  // takes 2, and the match starts at 3.
  m = re.Match(wide);
  QCOMPARE(m.Start(), 3);
  QCOMPARE(wide.mid(m.Start(), m.Length()), QString("a=1"));

  // The match keeps its own copy of the subject.
  QString changing = "z=9";
  m = re.Match(changing);
  changing = "changed";
  QCOMPARE(m.Text(), QString("z=9"));
}

void RegexTest::options_data() {
  QTest::addColumn<QString>("pattern");
  QTest::addColumn<uint>("options");
  QTest::addColumn<QString>("subject");
  QTest::addColumn<QString>("expected");  // the whole match; "-" for none
  QTest::newRow("case-sensitive by default") << "abc" << uint(roNone) << "xABC" << "-";
  QTest::newRow("caseless") << "abc" << uint(roCaseless) << "xABC" << "ABC";
  QTest::newRow("caseless beyond ASCII needs unicode") << QString::fromUtf8("ä") << uint(roCaseless)
                                                       << QString::fromUtf8("Ä") << "-";
  QTest::newRow("unicode caseless") << QString::fromUtf8("ä") << uint(roCaseless | roUnicode)
                                    << QString::fromUtf8("Ä") << QString::fromUtf8("Ä");
  // Line feed is the only newline. A carriage return is an ordinary character, which the dot
  // matches and before which "$" does not, even in multiline mode.
  QTest::newRow("dot stops at line feed") << "a.b" << uint(roNone) << "a\nb" << "-";
  QTest::newRow("dot passes carriage return") << "a.b" << uint(roNone) << "a\rb" << "a\rb";
  QTest::newRow("dotall") << "a.b" << uint(roDotAll) << "a\nb" << "a\nb";
  QTest::newRow("dollar only at end") << "x$" << uint(roNone) << "x\ny" << "-";
  QTest::newRow("multiline dollar at line feed") << "x$" << uint(roMultiline) << "x\ny" << "x";
  QTest::newRow("carriage return is no newline") << "x$" << uint(roMultiline) << "x\r\ny" << "-";
  QTest::newRow("multiline caret") << "^y" << uint(roMultiline) << "x\ny" << "y";
  QTest::newRow("extended ignores blanks") << "a b # note" << uint(roExtended) << "ab" << "ab";
  QTest::newRow("greedy by default") << "a.*b" << uint(roNone) << "aXbXb" << "aXbXb";
  QTest::newRow("ungreedy") << "a.*b" << uint(roUngreedy) << "aXbXb" << "aXb";
  // The option swaps the two meanings: a plain "*" takes as little as it can, and "*?" as much as
  // it can.
  QTest::newRow("ungreedy question mark is greedy") << "a.*?b" << uint(roUngreedy) << "aXbXb" << "aXbXb";
  // The umlaut is no word character, with or without roUnicode, so the match starts behind it.
  QTest::newRow("word is ASCII") << R"(\w+)" << uint(roNone) << QString::fromUtf8("äbc") << "bc";
  QTest::newRow("word stays ASCII with unicode") << R"(\w+)" << uint(roUnicode) << QString::fromUtf8("äbc") << "bc";
}

void RegexTest::options() {
  QFETCH(QString, pattern);
  QFETCH(uint, options);
  QFETCH(QString, subject);
  QFETCH(QString, expected);
  TRegex re(pattern, options);
  QVERIFY2(re.IsValid(), qPrintable(re.ErrorText()));
  const TRegexMatch m = re.Match(subject);
  QCOMPARE(m.Matched() ? m.Text() : QString("-"), expected);
}

void RegexTest::matchAtOffsetSeesTextBefore() {
  TRegex re(R"((?<!\$)\bname)");
  const QString subject = "$name name";
  // The search starts at the n behind "$", but the lookbehind still sees the "$" at 0 and rejects
  // that place. The next name is at 6. Passing only the rest of the text would wrongly match at
  // once.
  const TRegexMatch m = re.Match(subject, 1);
  QCOMPARE(m.Start(), 6);
  QVERIFY(!re.Match(subject, 7).Matched());
  // x* can match nothing at all, so only the range check can make these fail. Valid offsets run
  // from 0 to the length itself, where an empty match is still possible.
  QVERIFY(!TRegex("x*").Match("abc", 4).Matched());
  QVERIFY(!TRegex("x*").Match("abc", -1).Matched());
  const TRegexMatch atEnd = TRegex("x*").Match("abc", 3);
  QVERIFY(atEnd.Matched());
  QCOMPARE(atEnd.Start(), 3);
  QCOMPARE(atEnd.Length(), 0);
}

void RegexTest::anchoredAndNotEmptyFlags() {
  TRegex word(R"(\w+)");
  QVERIFY(!word.Match("  ab", 0, rmAnchored).Matched());
  // Anchoring ties the match to the given offset, not to the start of the subject.
  QCOMPARE(word.Match("  ab", 2, rmAnchored).Text(), QString("ab"));
  TRegex maybe("a*");
  QCOMPARE(maybe.Match("baa", 0).Length(), 0);
  // rmNotEmpty refuses empty matches everywhere, while rmNotEmptyAtStart refuses them only at the
  // starting offset. Both move on from the b at 0 to "aa" at 1.
  QCOMPARE(maybe.Match("baa", 0, rmNotEmpty).Text(), QString("aa"));
  QCOMPARE(maybe.Match("baa", 0, rmNotEmptyAtStart).Start(), 1);
}

void RegexTest::matchAllSteps_data() {
  QTest::addColumn<QString>("pattern");
  QTest::addColumn<QString>("subject");
  QTest::addColumn<QString>("starts");
  QTest::newRow("plain hits") << "ab" << "abxabab" << "0,3,5";
  QTest::newRow("no overlap") << "aa" << "aaaa" << "0,2";
  // After an empty match the search must move forward by itself or it would never end. The end of
  // the text counts as a place too, so two characters give three matches.
  QTest::newRow("empty matches step on") << "x*" << "ab" << "0,1,2";
  // The hit "aa" ends at 2, where an empty match is still reported before the b, followed by
  // another at the end.
  QTest::newRow("empty after a hit") << "a*" << "aab" << "0,2,3";
  QTest::newRow("nothing") << "q" << "abc" << "";
}

void RegexTest::matchAllSteps() {
  QFETCH(QString, pattern);
  QFETCH(QString, subject);
  QFETCH(QString, starts);
  QStringList found;
  for (const TRegexMatch &m : TRegex(pattern).MatchAll(subject))
    found << QString::number(m.Start());
  QCOMPARE(found.join(','), starts);
}

// A balanced-brace pattern recursing thousands of levels deep overflows any JIT stack; the
// interpreter must still find the whole block instead of silently reporting no match.
void RegexTest::deepRecursionFallsBackToInterpreter() {
  const int depth = 20000;
  QString text = "class A ";
  text += QString(depth, '{');
  text += QString(160000, 'x');
  text += QString(depth, '}');
  text += " tail";
  // (?R) enters the whole pattern again for each nested brace, which gives the depth. The atomic
  // group takes the long run of x in one piece and never gives parts of it back.
  TRegex braces(R"(\{(((?>[^{}]+)|(?R))*)\})", roDotAll);
  QVERIFY(braces.IsValid());
  const TRegexMatch m = braces.Match(text);
  // An error code tells a match that was given up for lack of resources from a true miss.
  // Matched() alone would be false in both cases.
  QCOMPARE(m.ErrorCode(), 0);
  QVERIFY(m.Matched());
  QCOMPARE(m.Start(), 8);
  QCOMPARE(m.Length(), 2 * depth + 160000);
}

void RegexTest::escapeMatchesLiterally_data() {
  QTest::addColumn<QString>("text");
  QTest::newRow("specials") << R"(a.b*c+d?(e)[f]{g}|h^i$j\k/l#m -n)";
  // The NUL is appended as a QChar because a C string literal would end at it.
  QTest::newRow("controls") << QString("a\tb\nc\rd") + QChar(0) + "e";
  QTest::newRow("umlauts") << QString::fromUtf8("Größe ä");
  QTest::newRow("empty") << "";
}

void RegexTest::escapeMatchesLiterally() {
  QFETCH(QString, text);
  // In extended mode unescaped blanks and "#" in a pattern are skipped, so Escape must protect
  // them as well as the usual special characters.
  for (TRegexOptions options : {uint(roNone), uint(roExtended), uint(roExtended | roCaseless)}) {
    TRegex re(TRegex::Escape(text), options);
    QVERIFY2(re.IsValid(), qPrintable(re.ErrorText()));
    const QString subject = "<" + text + ">";
    // Starting at 1 skips the "<", and anchoring keeps the search from finding the text further
    // on. For the empty text this gives an empty match.
    const TRegexMatch m = re.Match(subject, 1, rmAnchored);
    QVERIFY(m.Matched());
    QCOMPARE(m.Text(), text);
  }
}

void RegexTest::sharedPatternAcrossThreads() {
  const TRegex shared(R"(\$(\w+))");
  QString subject;
  for (int i = 0; i < 2000; ++i)
    subject += QStringLiteral("$v%1 = {x}; ").arg(i);
  const int expected = int(shared.MatchAll(subject).size());
  QCOMPARE(expected, 2000);
  // Each thread adds only to its own element, and the vector is never resized while they run, so
  // no lock is needed.
  std::vector<int> counts(6, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < 6; ++t)
    threads.emplace_back([&, t] {
      // The copy is made inside the thread, so copying happens while others may be matching. Odd
      // threads then use the copy and even ones the shared object.
      TRegex copy = shared;
      for (int round = 0; round < 5; ++round)
        counts[t] += int((t % 2 ? copy : shared).MatchAll(subject).size());
    });
  // All threads must have ended before the counts are read. The comparisons stay in the test's own
  // thread, each expecting 5 rounds of 2000 hits.
  for (auto &th : threads)
    th.join();
  for (int c : counts)
    QCOMPARE(c, 5 * expected);
}

void RegexTest::namedGroups() {
  TRegex re(R"((?<key>\w+)=(?<value>\w+))");
  QCOMPARE(re.GroupNumber("key"), 1);
  QCOMPARE(re.GroupNumber("value"), 2);
  // An unknown name gives -1, since 0 would mean the whole match.
  QCOMPARE(re.GroupNumber("none"), -1);
}

QTEST_GUILESS_MAIN(RegexTest)
#include "Regex_test.moc"
