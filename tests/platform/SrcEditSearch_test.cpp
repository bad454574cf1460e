// Tests of the plain and the regular-expression search engines.
#include "editor/DocumentEncoding.h"
#include "platform/search/SrcEditRegexSearch.h"
#include "platform/search/SrcEditSearch.h"

#include <QtTest>

#include <algorithm>

#include <thread>
#include <vector>

namespace {

// Hits as "position:length" (1-based), comma-separated, for compact tables.
QString Hits(const TSrcEditSearchCustom &engine) {
  // The strings keep the engine's own order, so a comparison also checks that hits come in
  // ascending position. No hits give an empty string, which the data rows use to say that nothing
  // is found.
  QStringList hits;
  for (int i = 0; i < engine.ResultCount(); ++i)
    hits << QStringLiteral("%1:%2").arg(engine.Result(i)).arg(engine.Length(i));
  return hits.join(u',');
}

// Replaces every hit of the last search with the engine's replacement, from the last hit back.
QString ReplaceAll(const TSrcEditSearchCustom &engine, QString text, const QString &replacement) {
  // Positions refer to the text as it was searched, so working backwards keeps the earlier ones
  // valid. In "a=1 b=22" the hit 5:4 is replaced before 1:3; the other way round, a replacement of
  // another length would shift the second hit. The text passed in must be the one last searched,
  // and the engine must not search again in between.
  for (int i = engine.ResultCount() - 1; i >= 0; --i)
    text.replace(engine.Result(i) - 1, engine.Length(i), engine.Replace(i, replacement));
  return text;
}

}  // namespace

// Qt Test runs each private slot as a test and feeds a slot from the rows of its "_data" partner.
// Every test builds its own engines, so no hits, options or errors carry over from one to the
// next.
class SrcEditSearchTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void plainFindAll_data();
  void plainFindAll();
  void plainReplacementStaysAsTyped();
  void regexFindAndReplace_data();
  void regexFindAndReplace();
  void regexGroupOutsideFoundText();
  void regexPatternError_data();
  void regexPatternError();
  void regexMatchLimitIsReportedNotPartial();
  void findFirstStopsAtFirstHit();
  void newSearchDropsOldHits();
  void resultOutsideHitsIsZero();
  void optionsRecompileCase();
  void bytesWithoutHitAreTold_data();
  void bytesWithoutHitAreTold();
  void instancePerThread();
};

// Each row gives the hits in the notation of Hits(), counted in UTF-16 units. The same expectation
// serves FindAll, FindFirst and, where the row is plain ASCII, the search over bytes.
void SrcEditSearchTest::plainFindAll_data() {
  QTest::addColumn<QString>("pattern");
  QTest::addColumn<QString>("text");
  QTest::addColumn<unsigned>("options");
  QTest::addColumn<QString>("hits");
  // With no option set the case is ignored, so "none" is the folding search and not a neutral
  // setting.
  const unsigned none = 0, mc = ssoMatchCase, ww = ssoWholeWord;
  QTest::newRow("ignore case") << "thing" << "Thing thing THING" << none << "1:5,7:5,13:5";
  QTest::newRow("match case") << "thing" << "Thing thing THING" << mc << "7:5";
  // The search goes on behind a hit: "aa" is found at 1 and 3, and the fifth "a" has no partner
  // left.
  QTest::newRow("no overlaps") << "aa" << "aaaaa" << none << "1:2,3:2";
  QTest::newRow("not found") << "xyz" << "abc" << none << "";
  QTest::newRow("empty pattern") << "" << "abc" << none << "";
  QTest::newRow("empty text") << "a" << "" << none << "";
  QTest::newRow("umlaut folds") << "ÄRGER" << "ärger Ärger" << none << "1:5,7:5";
  QTest::newRow("umlaut match case") << "ÄRGER" << "ärger Ärger ÄRGER" << mc << "13:5";
  QTest::newRow("greek folds") << "ΩΜΕΓΑ" << "ωμεγα" << none << "1:5";
  QTest::newRow("cyrillic folds") << "мир" << "МИР" << none << "1:3";
  // Both letters are surrogate pairs, so folding has to work on whole code points. The hit starts
  // behind the "a" and is two units long.
  QTest::newRow("folds beyond the BMP") << "𐐨" << "a𐐀" << none << "2:2";
  QTest::newRow("whole word at line start and end") << "foo" << "foo bar foo" << ww << "1:3,9:3";
  // Letters, digits and the underscore all count as parts of a word, on either side of the
  // pattern.
  QTest::newRow("whole word inside words") << "foo" << "foobar barfoo foo_x x_foo 1foo" << ww << "";
  // "foo" at 1 has a letter behind it and "foo" at 4 has one before it. Both are turned down, and
  // the search must still go on to reach 8.
  QTest::newRow("whole word skips to later hit") << "foo" << "foofoo foo" << ww << "8:3";
  // The "B" at 1 is followed by "ä", which has to count as a letter; an ASCII-only test would
  // report 1:1 as well.
  QTest::newRow("whole word before umlaut") << "B" << "Bär B" << ww << "5:1";
  QTest::newRow("whole word after umlaut") << "r" << "Bär r" << ww << "5:1";
  QTest::newRow("whole word umlaut pattern") << "über" << "Über überall über." << ww << "1:4,14:4";
  QTest::newRow("whole word with punctuation") << "a" << "(a) a.a a-b" << ww << "2:1,5:1,7:1,9:1";
  QTest::newRow("whole word digits are word") << "1" << "a1 1 12" << ww << "4:1";
  // The combining accent belongs to the word, so the first "e" does not stand alone. It takes up
  // position 2, which puts the second "e" at 4.
  QTest::newRow("whole word combining mark") << "e" << "e\u0301 e" << ww << "4:1";
  // The pattern begins and ends with characters that are no part of a word, so the letters next to
  // it do not spoil the hit.
  QTest::newRow("whole word non-word edges") << "<b>" << "a<b>c" << ww << "2:3";
  QTest::newRow("whole word line breaks") << "foo" << "foo\r\nfoo" << ww << "1:3,6:3";
  // CR and LF each take a position: the first hit covers b, CR, LF and c at 2 to 5, and the second
  // starts at 9.
  QTest::newRow("line break counts two") << "b\r\nc" << "ab\r\ncd\r\nb\r\nc" << none << "2:4,9:4";
  QTest::newRow("surrogate pair") << "😀" << "a😀b😀" << none << "2:2,5:2";
  // Half a surrogate pair takes one position and must not swallow the character behind it, so "b"
  // is at 3.
  QTest::newRow("lone surrogate in text") << "b" << QStringView(u"a\xD800" u"b").toString() << none << "3:1";
}

void SrcEditSearchTest::plainFindAll() {
  QFETCH(QString, pattern);
  QFETCH(QString, text);
  QFETCH(unsigned, options);
  QFETCH(QString, hits);
  TSrcEditSearch engine;
  engine.SetOptions(options);
  engine.SetPattern(pattern);
  QCOMPARE(engine.Pattern(), pattern);
  QCOMPARE(engine.Options(), options);
  const int count = engine.FindAll(text);
  // FindAll returns the number of hits it has stored, so the caller may use either value.
  QCOMPARE(count, engine.ResultCount());
  QCOMPARE(Hits(engine), hits);
  // This has to come after the check of the hits, because FindFirst replaces the stored list with
  // one hit at most.
  QCOMPARE(engine.FindFirst(text), !hits.isEmpty());
  QVERIFY(!engine.Failed());
  // Searched as the bytes of a file: found the same in ASCII alone, else left to the text.
  const QByteArray bytes = text.toUtf8();
  // An empty string passes this test, as all_of holds for an empty range. That is why the pattern
  // is tested for being empty on its own below.
  const auto ascii = [](QStringView s) {
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c.unicode() < 0x80; });
  };
  // The byte search gives an answer only for a pattern that is not empty, is pure ASCII and holds
  // no line break. For any other pattern it has to decline, whatever the bytes are.
  const bool decides = !pattern.isEmpty() && ascii(pattern) && !pattern.contains(u'\r') && !pattern.contains(u'\n');
  if (ascii(text) && decides) {
    // In ASCII one character is one byte, so count and positions must equal those of the text
    // search.
    QCOMPARE(engine.FindAllInAscii(bytes), count);
    QCOMPARE(Hits(engine), hits);
  } else if (!decides || !ascii(QString::fromLatin1(bytes))) {
    // Here -1 means "not decided", as opposed to 0 for "searched and not found". A caller has to
    // tell them apart and search the decoded text on -1. The hits of the FindFirst above must be
    // gone too.
    QCOMPARE(engine.FindAllInAscii(bytes), -1);
    QCOMPARE(engine.ResultCount(), 0);
  }
}

// The plain engine takes both sides literally: the parentheses in the pattern are characters to
// find, and group references in the replacement come back unchanged.
void SrcEditSearchTest::plainReplacementStaysAsTyped() {
  TSrcEditSearch engine;
  engine.SetPattern("(a)");
  QCOMPARE(engine.FindAll("x(a)y"), 1);
  QCOMPARE(engine.Replace(0, R"($1 \1 $0 $$)"), QString(R"($1 \1 $0 $$)"));
}

// A row checks hits and replaced text together, so a wrong group shows up even where the positions
// are right.
void SrcEditSearchTest::regexFindAndReplace_data() {
  QTest::addColumn<QString>("pattern");
  QTest::addColumn<QString>("text");
  QTest::addColumn<unsigned>("options");
  QTest::addColumn<QString>("hits");
  QTest::addColumn<QString>("replacement");
  QTest::addColumn<QString>("replaced");
  const unsigned none = 0, mc = ssoMatchCase, ww = ssoWholeWord;
  // Groups and replacement syntax.
  QTest::newRow("dollar groups") << R"((\w+)=(\d+))" << "a=1 b=22" << none << "1:3,5:4" << "$2=$1" << "1=a 22=b";
  // The backslash form of a group reference gives the same result as the dollar form in the row
  // before.
  QTest::newRow("backslash groups") << R"((\w+)=(\d+))" << "a=1 b=22" << none << "1:3,5:4" << R"(\2:\1)" << "1:a 22:b";
  QTest::newRow("whole hit") << "b+" << "abbc" << none << "2:2" << R"([$0|\0|$&])" << "a[bb|bb|bb]c";
  // The braces end the group number, so the second 1 is plain text: group 1 is "a", which gives
  // "a1".
  QTest::newRow("braced group") << "(a)" << "a" << none << "1:1" << "${1}1" << "a1";
  // The pattern has ten groups, so "$10" is read as group 10, the "j".
  QTest::newRow("two-digit group") << "(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)" << "abcdefghij" << none << "1:10" << "$10" << "j";
  // With only one group in the pattern the same "$10" is group 1 followed by a plain "0". The
  // number of groups decides how many digits are taken.
  QTest::newRow("one digit and a digit") << "(a)" << "a" << none << "1:1" << "$10" << "a0";
  QTest::newRow("missing group is empty") << "(a)" << "a" << none << "1:1" << "<$5\\7>" << "<>";
  // The first hit sets only group 1 and the second only group 2. The group left out gives empty
  // text, not the value from the hit before.
  QTest::newRow("unset group is empty") << "(a)|(b)" << "ab" << none << "1:1,2:1" << "[$1|$2]" << "[a|][|b]";
  // "$$" and "\$" give a dollar and "\\" a backslash, and the digit after them is then plain text.
  // "\t", "$x" and a dollar at the end have no meaning here and stay as typed.
  QTest::newRow("escapes") << "a" << "a" << none << "1:1" << R"($$1 \$1 \\1 \t $x $)" << R"($1 $1 \1 \t $x $)";
  // A break written in the pattern may be matched across two lines, and the group returns it as CR
  // LF.
  QTest::newRow("group keeps line break") << "(b\r\nc)" << "ab\r\ncd" << none << "2:4" << "[$1]" << "a[b\r\nc]d";
  // Anchors per line: on one line and on lines joined by CR LF, where a line break counts two.
  QTest::newRow("caret on a line") << "^" << "abc" << none << "1:0" << "> " << "> abc";
  QTest::newRow("dollar on a line") << "$" << "abc" << none << "4:0" << ";" << "abc;";
  QTest::newRow("leading blanks") << R"(^\s+)" << "  \tx" << none << "1:3" << "" << "x";
  QTest::newRow("caret per line") << "^" << "a\r\nb\r\nc" << none << "1:0,4:0,7:0" << "> " << "> a\r\n> b\r\n> c";
  QTest::newRow("dollar per line") << "$" << "a\r\nb\r\nc" << none << "2:0,5:0,8:0" << ";" << "a;\r\nb;\r\nc;";
  // Two breaks make three lines, the last one empty, so "$" holds at 1, 3 and 5 but not between a
  // CR and its LF.
  QTest::newRow("dollar on empty lines") << "$" << "\r\n\r\n" << none << "1:0,3:0,5:0" << ";" << ";\r\n;\r\n;";
  QTest::newRow("dot stops at line break") << ".+" << "ab\r\ncd" << none << "1:2,5:2" << "<$0>" << "<ab>\r\n<cd>";
  // The dot must leave out the CR too: in "bx" the hit is 4:2, and a length of 3 would eat half of
  // the line break.
  QTest::newRow("whole line") << "^b.*$" << "a\r\nbx\r\nb" << none << "4:2,8:1" << "-" << "a\r\n-\r\n-";
  QTest::newRow("lone LF lines") << "^." << "a\nb" << none << "1:1,3:1" << "X" << "X\nX";
  // The break is given here as the escapes \r\n instead of real characters, and the hit still
  // reaches over it.
  QTest::newRow("line break in pattern") << R"(a\r\nb)" << "xa\r\nby" << none << "2:4" << "-" << "x-y";
  // Each line is matched on its own, as grep does; nothing reaches over a break into the next line.
  QTest::newRow("blanks that end lines") << R"(\s+$)" << "a  \r\nb\r\n   \r\nc " << none << "2:2,9:3,15:1" << ""
                                         << "a\r\nb\r\n\r\nc";
  // The empty line at 4 and the line with one blank at 6 are separate hits. Matched over the whole
  // text, "\s*" could take the breaks between them and merge both into one.
  QTest::newRow("blank lines one by one") << R"(^\s*$)" << "a\r\n\r\n \r\nb" << none << "4:0,6:1" << "-"
                                          << "a\r\n-\r\n-\r\nb";
  QTest::newRow("blank run stops at the break") << R"(a\s*)" << "a \r\n b" << none << "1:2" << "x" << "x\r\n b";
  // LF, CR and CR LF all end a line. A line holding just "b" fits both alternatives but counts
  // once, and in "ab" only the "b" at 9 fits.
  QTest::newRow("lines of every break") << "^b|b$" << "b\nb\rb\r\nab" << none << "1:1,3:1,5:1,9:1" << "x"
                                        << "x\nx\rx\r\nax";
  // A negated class would accept CR and LF as well, so it is the matching line by line that ends
  // this hit at 2.
  QTest::newRow("negated class stays in its line") << "a[^x]*" << "ab\r\ncd" << none << "1:2" << "-" << "-\r\ncd";
  // The optional "\r" finds nothing to take, since the line ends before its CR. The hit is one
  // character long and the break survives the replacement.
  QTest::newRow("dollar never between CR and LF") << R"(x\r?$)" << "x\r\nax" << none << "1:1,5:1" << "y"
                                                  << "y\r\nay";
  // The pattern means a backslash and the letter n, as the text has them at 2 and 3. It must not
  // be mistaken for a pattern with a line break in it.
  QTest::newRow("escaped backslash n is no break") << R"(\\n$)" << "a\\n\r\nb" << none << "2:2" << "" << "a\r\nb";
  // Look-arounds and word boundaries see the text around the hit.
  QTest::newRow("look-ahead") << "foo(?=bar)" << "foobar foobaz" << none << "1:3" << "X" << "Xbar foobaz";
  QTest::newRow("negative look-ahead") << "foo(?!bar)" << "foobar foobaz" << none << "8:3" << "X" << "foobar Xbaz";
  QTest::newRow("look-behind") << "(?<=a)b" << "ab b cb" << none << "2:1" << "X" << "aX b cb";
  QTest::newRow("negative look-behind") << "(?<!a)b" << "ab b" << none << "4:1" << "X" << "ab X";
  QTest::newRow("word boundary") << R"(\bis\b)" << "this is" << none << "6:2" << "IS" << "this IS";
  // The caret inside a look-behind holds at the start of each line, so the second line gives a hit
  // at 6 too.
  QTest::newRow("anchored look-behind") << "(?<=^a)b" << "ab\r\nab" << none << "2:1,6:1" << "X" << "aX\r\naX";
  // Empty hits advance, and a longer hit at the same place still counts.
  QTest::newRow("star") << "x*" << "axb" << none << "1:0,2:1,3:0,4:0" << "-" << "-a--b-";
  // An empty text is still searched by the regular expression and can give an empty hit, unlike
  // with the plain engine.
  QTest::newRow("star on empty text") << "x*" << "" << none << "1:0" << "-" << "-";
  // The empty first line gives 1:0, and the next try is at 3, behind the whole break; a hit at 2
  // would put the replacement between CR and LF.
  QTest::newRow("optional across CR LF") << "a?" << "\r\na" << none << "1:0,3:1,4:0" << "-" << "-\r\n--";
  // At 2 the empty alternative wins first. The engine then tries the same place again for a hit
  // that is not empty and finds "b", so both 2:0 and 2:1 are listed.
  QTest::newRow("empty alternative") << "|b" << "ab" << none << "1:0,2:0,2:1,3:0" << "-" << "-a---";
  QTest::newRow("surrogate pair is one character") << "." << "😀a" << none << "1:2,3:1" << "[$0]" << "[😀][a]";
  // A dot does not match half a surrogate pair, so the "b" at 2 and the one at 4 fail and only
  // "bc" at 6 fits.
  QTest::newRow("lone surrogate in text") << "b." << QStringView(u"ab\xD800" u"b\xDC00" u"bc").toString() << none << "6:2" << "-" << QStringView(u"ab\xD800" u"b\xDC00" u"-").toString();
  // No empty hit may fall between the two units of the pair, or the replacement would tear the
  // character apart.
  QTest::newRow("empty hits around surrogate") << "x*" << "😀" << none << "1:0,3:0" << "-" << "-😀-";
  // Options: case folds letters beyond ASCII; whole word does not apply; \w stays ASCII.
  QTest::newRow("ignore case") << "thing" << "Thing THING" << none << "1:5,7:5" << "x" << "x x";
  QTest::newRow("match case") << "thing" << "Thing thing" << mc << "7:5" << "x" << "Thing x";
  QTest::newRow("umlaut folds") << "ä+" << "ÄäA" << none << "1:2" << "ae" << "aeA";
  QTest::newRow("umlaut match case") << "ä+" << "ÄäA" << mc << "2:1" << "ae" << "ÄaeA";
  QTest::newRow("folds beyond the BMP") << "𐐨+" << "a𐐀𐐨" << none << "2:4" << "x" << "ax";
  // Folding applies to the range in a class as well: the capitals match, the Latin letters behind
  // them do not.
  QTest::newRow("greek class folds") << "[α-ω]+" << "ΑΒΓ abc" << none << "1:3" << "x" << "x abc";
  // An option inside the pattern overrides the match-case option of the engine.
  QTest::newRow("inline case option") << "(?i)ABC" << "abc" << mc << "1:3" << "x" << "x";
  QTest::newRow("whole word ignored") << "foo" << "foobar" << ww << "1:3" << "x" << "xbar";
  QTest::newRow("ascii word class") << R"(\w+)" << "Bär" << none << "1:1,3:1" << "x" << "xäx";
  // An empty pattern finds nothing at all, although as an expression it could match at every
  // position.
  QTest::newRow("empty pattern") << "" << "abc" << none << "" << "x" << "abc";
}

void SrcEditSearchTest::regexFindAndReplace() {
  QFETCH(QString, pattern);
  QFETCH(QString, text);
  QFETCH(unsigned, options);
  QFETCH(QString, hits);
  QFETCH(QString, replacement);
  QFETCH(QString, replaced);
  TSrcEditRegexSearch engine;
  engine.SetOptions(options);
  engine.SetPattern(pattern);
  // Stops here with the engine's own message if a row's pattern does not compile; otherwise the
  // row would just look like one without hits.
  QVERIFY2(!engine.Failed(), qPrintable(engine.ErrorText()));
  const int count = engine.FindAll(text);
  QCOMPARE(count, engine.ResultCount());
  QCOMPARE(Hits(engine), hits);
  // The replacement reads the groups kept by FindAll, so it must run before the FindFirst below
  // replaces the hits.
  QCOMPARE(ReplaceAll(engine, text, replacement), replaced);
  QCOMPARE(engine.FindFirst(text), !hits.isEmpty());
}

// The group lies in a look-behind, outside the found text: matching the found text "b" again
// could not fill it in.
void SrcEditSearchTest::regexGroupOutsideFoundText() {
  TSrcEditRegexSearch engine;
  engine.SetPattern(R"((?<=(\w)=)\d)");
  // Each hit is only the digit; the letter before the "=" is in the look-behind and so is not part
  // of the hit's length.
  QCOMPARE(engine.FindAll("a=1, b=2"), 2);
  QCOMPARE(engine.Replace(0, "$1$0"), QString("a1"));
  QCOMPARE(engine.Replace(1, "$1$0"), QString("b2"));
  // The second digit is replaced first, and both groups still come from the search itself: "1"
  // becomes "a" and "2" becomes "b".
  QCOMPARE(ReplaceAll(engine, "a=1, b=2", R"(\1)"), QString("a=a, b=b"));
}

// Error offsets count from 0, unlike hit positions: "*a" fails at 0. An open group is noticed only
// at the end of the pattern, so "a(b" gives 3, its length.
void SrcEditSearchTest::regexPatternError_data() {
  QTest::addColumn<QString>("pattern");
  QTest::addColumn<int>("offset");
  QTest::newRow("open group") << "a(b" << 3;
  QTest::newRow("range out of order") << "[z-a]" << 3;
  QTest::newRow("nothing to repeat") << "*a" << 0;
  QTest::newRow("unknown group") << R"((a)\2)" << 4;
}

void SrcEditSearchTest::regexPatternError() {
  QFETCH(QString, pattern);
  QFETCH(int, offset);
  TSrcEditRegexSearch engine;
  engine.SetPattern(pattern);
  QVERIFY(engine.Failed());
  QVERIFY(!engine.ErrorText().isEmpty());
  QCOMPARE(engine.ErrorOffset(), offset);
  // The text holds the first three patterns literally, so falling back to a plain search would
  // give hits here.
  QCOMPARE(engine.FindAll("a(b [z-a] *a"), 0);
  QVERIFY(!engine.FindFirst("a(b [z-a] *a"));
  // A failed pattern stays failed through further searches until a new pattern is set.
  QVERIFY(engine.Failed());
  // Without a hit "$0" is empty and only the plain part of the replacement is left.
  QCOMPARE(engine.Replace(0, "$0x"), QString("x"));

  // A good pattern clears the error completely, with the offset going back to -1 because 0 is a
  // real place in a pattern.
  engine.SetPattern("a");
  QVERIFY(!engine.Failed());
  QCOMPARE(engine.ErrorOffset(), -1);
  QCOMPARE(engine.FindAll("aa"), 2);
}

void SrcEditSearchTest::regexMatchLimitIsReportedNotPartial() {
  TSrcEditRegexSearch engine;
  engine.SetPattern("(a|aa)+$");
  // The first line matches at once. On the second, the 60 letters can be split into "a" and "aa"
  // in a vast number of ways, and each fails at the "!", so the matcher hits its limit.
  const QString text = "aaaa\r\n" + QString(60, u'a') + "!";
  // The hit already found in "aaaa" is dropped as well. A partial list would look like a complete
  // result, and only Failed() tells this 0 from a search without hits.
  QCOMPARE(engine.FindAll(text), 0);
  QVERIFY(engine.Failed());
  QVERIFY(!engine.ErrorText().isEmpty());
  // The next search starts clean.
  QCOMPARE(engine.FindAll("aaaa"), 1);
  QVERIFY(!engine.Failed());
}

void SrcEditSearchTest::findFirstStopsAtFirstHit() {
  TSrcEditSearch plain;
  plain.SetPattern("b");
  QVERIFY(plain.FindFirst("abcb"));
  QCOMPARE(Hits(plain), QString("2:1"));
  // A search that finds nothing also clears the hit left by the one before.
  QVERIFY(!plain.FindFirst("xyz"));
  QCOMPARE(plain.ResultCount(), 0);

  TSrcEditRegexSearch regex;
  regex.SetPattern("(b)");
  QVERIFY(regex.FindFirst("abcb"));
  QCOMPARE(Hits(regex), QString("2:1"));
  // FindFirst keeps the groups too, so a single replacement needs no FindAll.
  QCOMPARE(regex.Replace(0, "<$1>"), QString("<b>"));
}

void SrcEditSearchTest::newSearchDropsOldHits() {
  TSrcEditRegexSearch engine;
  engine.SetPattern("(x)");
  QCOMPARE(engine.FindAll("xx"), 2);
  QCOMPARE(engine.FindAll("ax"), 1);
  QCOMPARE(Hits(engine), QString("2:1"));
  // The earlier search had a second hit with "x" in its group. After the new one, index 1 is out
  // of range and must give empty text, not the old group.
  QCOMPARE(engine.Replace(1, "$1"), QString());
  engine.SetPattern("y");
  // Setting a pattern drops the hits even before anything is searched, since they belong to the
  // old pattern.
  QCOMPARE(engine.ResultCount(), 0);
}

void SrcEditSearchTest::resultOutsideHitsIsZero() {
  TSrcEditSearch engine;
  engine.SetPattern("a");
  QCOMPARE(engine.FindAll("a"), 1);
  // Positions start at 1, so 0 cannot be mistaken for a hit. A length of 0 is no such sign, as
  // expressions can give empty hits.
  QCOMPARE(engine.Result(-1), 0);
  QCOMPARE(engine.Result(1), 0);
  QCOMPARE(engine.Length(1), 0);
  QCOMPARE(engine.Result(0), 1);
}

// Options may come before or after the pattern; the expression follows both.
void SrcEditSearchTest::optionsRecompileCase() {
  TSrcEditRegexSearch engine;
  engine.SetPattern("abc");
  QCOMPARE(engine.FindAll("ABC abc"), 2);
  // The pattern is not set again, so SetOptions itself has to apply the new case rule to it.
  // Adding ssoReplace makes no difference to the hits.
  engine.SetOptions(ssoMatchCase | ssoReplace);
  QCOMPARE(engine.FindAll("ABC abc"), 1);
  // These options replace the old ones instead of adding to them: match case is off again and both
  // words are found.
  engine.SetOptions(ssoWholeWord);
  QCOMPARE(engine.FindAll("ABC abc"), 2);
}

// The column "may" is false only if the bytes certainly hold no hit. True means just that the text
// has to be decoded and searched.
void SrcEditSearchTest::bytesWithoutHitAreTold_data() {
  QTest::addColumn<QString>("pattern");
  QTest::addColumn<unsigned>("options");
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<bool>("may");
  // The length is no multiple of 16, so a pattern placed behind the filler starts in the middle of
  // a 16-byte block.
  const QByteArray filler(37, 'x');
  QTest::newRow("hit") << "needle" << unsigned(ssoMatchCase) << QByteArray("a needle b") << true;
  QTest::newRow("other case with match case") << "Needle" << unsigned(ssoMatchCase) << QByteArray("needle") << false;
  QTest::newRow("other case without") << "NEEDLE" << 0u << QByteArray("xneedlex") << true;
  QTest::newRow("miss without match case") << "needle" << 0u << QByteArray("noodle needl") << false;
  QTest::newRow("at the last place") << "needle" << 0u << filler + "neeDle" << true;
  QTest::newRow("cut short at the end") << "needle" << 0u << filler + "needl" << false;
  QTest::newRow("at the first place") << "needle" << unsigned(ssoMatchCase) << "needle" + filler << true;
  // The word takes bytes 13 to 18, counted from 0, and so lies on both sides of the boundary at
  // 16.
  QTest::newRow("across a 16-byte step") << "needle" << unsigned(ssoMatchCase) << filler.left(13) + "needle" + filler
                                         << true;
  QTest::newRow("longer than the bytes") << "needle" << 0u << QByteArray("need") << false;
  QTest::newRow("one character") << "q" << 0u << filler + "Q" << true;
  // "[" and "{" differ by 0x20, just as "A" and "a" do. Ignoring that bit for every character
  // would report a false hit; only letters may fold.
  QTest::newRow("bracket is no letter") << "[a]" << 0u << QByteArray("{A}") << false;
  QTest::newRow("at sign is no letter") << "`" << 0u << QByteArray("@") << false;
  QTest::newRow("bracket hit") << "[a]" << 0u << QByteArray("x[A]") << true;
  QTest::newRow("UTF-8 bytes with match case") << "a" << unsigned(ssoMatchCase) << QByteArray("\xc3\xa4") << false;
  QTest::newRow("ANSI bytes with match case") << "a" << unsigned(ssoMatchCase) << QByteArray("\xe4\xc4") << false;
  // U+212A folds to "k" but has no byte in common with it. When case is ignored, bytes beyond
  // ASCII therefore cannot rule out a "k".
  QTest::newRow("Kelvin sign folds to k") << "k" << 0u << QByteArray("\xe2\x84\xaa") << true;
  QTest::newRow("umlaut pattern") << QStringLiteral("\u00e4") << 0u << QByteArray("\xc3\x84") << true;
  // The bytes do not contain the pattern as written, but a pattern with a line break is left to
  // the search in the text.
  QTest::newRow("break in pattern") << "a\r\nb" << unsigned(ssoMatchCase) << QByteArray("a\nb") << true;
  // "foobar" has no hit as a whole word, yet the answer is true: the neighbours of a word are
  // judged only in the decoded text.
  QTest::newRow("whole word leaves it to the text") << "foo" << unsigned(ssoWholeWord) << QByteArray("foobar")
                                                    << true;
  QTest::newRow("empty pattern") << "" << 0u << QByteArray("abc") << false;
  QTest::newRow("no bytes") << "a" << 0u << QByteArray() << false;
}

// Bytes told to hold no hit never decode to a text with one.
void SrcEditSearchTest::bytesWithoutHitAreTold() {
  QFETCH(QString, pattern);
  QFETCH(unsigned, options);
  QFETCH(QByteArray, bytes);
  QFETCH(bool, may);
  TSrcEditSearch engine;
  engine.SetOptions(options);
  engine.SetPattern(pattern);
  QCOMPARE(engine.MayFindInBytes(bytes), may);
  // Checked in one direction only. A wrong false would lose hits, while a needless true costs no
  // more than a search that finds nothing.
  if (!may)
    QCOMPARE(engine.FindAll(DocumentTextOfBytes(bytes)), 0);
}

// Engines in different threads must not disturb each other. Each thread has its own two engines,
// and they share only the text, which none of them changes.
void SrcEditSearchTest::instancePerThread() {
  QString text;
  for (int i = 0; i < 2000; ++i)
    text += QStringLiteral("<item id=\"%1\">thing %1</item>\r\n").arg(i);
  // Both vectors get their full size up front, so every thread writes to an element of its own and
  // nothing is moved meanwhile.
  std::vector<int> plainCounts(4), regexCounts(4);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // The number t is copied because the loop changes it while the threads run. The rest is taken
    // by reference and stays alive until the join below.
    threads.emplace_back([&, t] {
      TSrcEditSearch plain;
      TSrcEditRegexSearch regex;
      plain.SetPattern("thing");
      // The raw string needs its own delimiter, since the pattern contains a closing parenthesis
      // followed by a quote.
      regex.SetPattern(R"x(id="(\d+)")x");
      for (int round = 0; round < 20; ++round) {
        plainCounts[t] = plain.FindAll(text);
        regexCounts[t] = regex.FindAll(text);
      }
    });
  }
  // The counts may be read only after all threads have ended.
  for (std::thread &thread : threads)
    thread.join();
  for (int t = 0; t < 4; ++t) {
    QCOMPARE(plainCounts[t], 2000);
    QCOMPARE(regexCounts[t], 2000);
  }
}

// Runs the slots with a QCoreApplication, so no display is needed. The moc file has to be included
// below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(SrcEditSearchTest)
#include "SrcEditSearch_test.moc"
