// Tests of the shared helper routines that compute something.
#include "services/ColorHelpers.h"
#include "services/FileHelpers.h"
#include "services/ProcessRunner.h"
#include "services/TextHelpers.h"
#include "services/UndoReasonTexts.h"
#include "services/uPaths.h"

#include <QTemporaryDir>
#include <QtTest>
#include <QElapsedTimer>
#include <QTimer>

// Tests the shared helpers, most of them plain functions that turn a text or number into another
// and are checked by data tables. The process tests run real shell commands through
// RunProcessCaptureOutput and watch the state behind ProcessRunState, which all runs share:
// FProcessRunning blocks a second run and FProcessAbort stops the current one. A test that sets
// the running flag must clear it again, or the runs after it would be refused.
class HelpFunctionsTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void urlEncode_data();
  void urlEncode();
  void contrastTextColor();
  void naturalCompare_data();
  void naturalCompare();
  void intToBase32();
  void compareVersions_data();
  void compareVersions();
  void htmlColors_data();
  void htmlColors();
  void trimQuotesAndBlanks();
  void stripDelimited_data();
  void stripDelimited();
  void escapeAmpersands();
  void hintOfCaption_data();
  void hintOfCaption();
  void charIndexToColLine_data();
  void charIndexToColLine();
  void findBackward_data();
  void findBackward();
  void countOccurrences();
  void isBinaryTransferFile_data();
  void isBinaryTransferFile();
  void splitSeparatedEntry_data();
  void splitSeparatedEntry();
  void undoReasonTexts();
  void textMatches_data();
  void textMatches();
  void expandPathFromProgramDir();
  void createTempFileNameIsExclusive();
  void titlePlaceholders_data();
  void titlePlaceholders();
  void runProcessCollectsLines();
  void runProcessRefusesSecondRun();
  void runProcessReportsStartFailure();
  void runProcessStandardOutputOnly();
  void runProcessHandsOverTheBytes();
  void runProcessReportsAbort();
};

void HelpFunctionsTest::urlEncode_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("expected");
  QTest::newRow("blank") << "a b" << "a+b";
  QTest::newRow("plus") << "a+b" << "a%2Bb";
  QTest::newRow("slash") << "a/b" << "a%2Fb";
  // The umlaut becomes one byte, E4, its Latin-1 code; UTF-8 would give the two bytes C3 A4. A
  // blank becomes a plus, so a real plus has to be escaped.
  QTest::newRow("umlaut") << "ä" << "%E4";
  QTest::newRow("letters digits") << "Az09" << "Az09";
  QTest::newRow("reserved") << "&:;<=>?\\" << "%26%3A%3B%3C%3D%3E%3F%5C";
  QTest::newRow("kept punctuation") << "!*()-._~" << "!*()-._~";
  QTest::newRow("control") << "\t" << "%09";
}

void HelpFunctionsTest::urlEncode() {
  QFETCH(QString, text);
  QFETCH(QString, expected);
  QCOMPARE(UrlEncode(text), expected);
}

void HelpFunctionsTest::contrastTextColor() {
  QCOMPARE(ContrastTextColor(clYellow), clBlack);
  QCOMPARE(ContrastTextColor(clBlue), clWhite);
  QCOMPARE(ContrastTextColor(clWhite), clBlack);
  QCOMPARE(ContrastTextColor(clBlack), clWhite);
}

void HelpFunctionsTest::naturalCompare_data() {
  QTest::addColumn<QString>("a");
  QTest::addColumn<QString>("b");
  QTest::addColumn<int>("expected");
  QTest::newRow("2 before 10") << "a2" << "a10" << -1;
  QTest::newRow("10 before 100") << "a10" << "a100" << -1;
  QTest::newRow("file9 before file10") << "file9" << "file10" << -1;
  QTest::newRow("equal") << "x1y" << "x1y" << 0;
  // How capitals and small letters sort depends on the system's locale, so the expected sign is
  // taken from Qt's own comparison.
  QTest::newRow("case counts") << "A1" << "a1" << (QString::localeAwareCompare("A", "a") < 0 ? -1 : 1);
}

void HelpFunctionsTest::naturalCompare() {
  QFETCH(QString, a);
  QFETCH(QString, b);
  QFETCH(int, expected);
  QCOMPARE(NaturalCompare(a, b), expected);
  // Swapping the arguments must flip the sign exactly, otherwise a sort that uses this comparison
  // could give an inconsistent order.
  QCOMPARE(NaturalCompare(b, a), -expected);
}

void HelpFunctionsTest::intToBase32() {
  QCOMPARE(IntToBase32(0, 3), QString("000"));
  // Width 0 still gives one digit, so zero never turns into an empty text.
  QCOMPARE(IntToBase32(0, 0), QString("0"));
  QCOMPARE(IntToBase32(31, 2), QString("0V"));
  // 32 is "10" in base 32. The sign of the width is ignored, so -4 pads to four digits: "0010".
  QCOMPARE(IntToBase32(32, -4), QString("0010"));
  // The sign of the number is dropped as well: 33 is 1 * 32 + 1, which gives "11".
  QCOMPARE(IntToBase32(-33, 1), QString("11"));
  // The digits are replaced by their zero-padded base-32 form, 10 being A, so that comparing keys
  // as text orders the numbers by value.
  QCOMPARE(NaturalSortKey("a10"), QString("a\r\n000000000000A\r\n"));
  // This number does not fit into 32 bits; its digits stay in the key as they were written.
  QCOMPARE(NaturalSortKey("x99999999999"), QString("x\r\n99999999999\r\n"));
}

void HelpFunctionsTest::compareVersions_data() {
  QTest::addColumn<QString>("a");
  QTest::addColumn<QString>("b");
  QTest::addColumn<int>("expected");
  // Missing parts count as zero, so 1.2 equals 1.2.0.
  QTest::newRow("padded equal") << "1.2" << "1.2.0" << 0;
  // As text 1.10 would come before 1.9; by number 10 is greater than 9.
  QTest::newRow("numeric not textual") << "1.10" << "1.9" << 1;
  QTest::newRow("smaller") << "1.2.3" << "1.3" << -1;
  // A part that is not a number switches to a text comparison, which ignores case, as the next row
  // shows.
  QTest::newRow("letters fall back to text") << "1.2a" << "1.2b" << -1;
  QTest::newRow("text ignores case") << "1.2A" << "1.2a" << 0;
  QTest::newRow("empty") << "" << "1" << -1;
}

void HelpFunctionsTest::compareVersions() {
  QFETCH(QString, a);
  QFETCH(QString, b);
  QFETCH(int, expected);
  QCOMPARE(CompareVersions(a, b), expected);
}

void HelpFunctionsTest::htmlColors_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("color");
  // The color value holds red in the lowest byte and blue in the highest, so #AABBCC is 0xCCBBAA.
  QTest::newRow("six digits") << "#AABBCC" << 0xCCBBAA;
  QTest::newRow("three digits double") << "#abc" << 0xCCBBAA;
  // Each digit is doubled first: F0A becomes FF 00 AA, and with the bytes reversed 0xAA00FF.
  QTest::newRow("F0A") << "#F0A" << 0xAA00FF;
  // Color names are not looked up. Like bad digits or a wrong length, they give 0, which is black.
  QTest::newRow("name is black") << "red" << 0;
  QTest::newRow("bad digits black") << "#GG0000" << 0;
  QTest::newRow("wrong length black") << "#ABCD" << 0;
}

void HelpFunctionsTest::htmlColors() {
  QFETCH(QString, text);
  QFETCH(int, color);
  QCOMPARE(HtmlColorToColor(text), color);
  QCOMPARE(ColorToHtmlColor(0x3366CC), QString("#CC6633"));
}

void HelpFunctionsTest::trimQuotesAndBlanks() {
  // Quotes, blanks, tabs and the exclamation mark are cut from both ends until another character
  // is met; the blank inside the path stays.
  QCOMPARE(TrimQuotesAndBlanks(" \"C:/a b.txt\"!\t"), QString("C:/a b.txt"));
  QCOMPARE(TrimQuotesAndBlanks("\"\" !"), QString());
  QCOMPARE(TrimQuotesAndBlanks("#x#"), QString("#x#"));
}

void HelpFunctionsTest::stripDelimited_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("expected");
  QTest::newRow("tags") << "a<b>c</b>d" << "acd";
  QTest::newRow("open without close") << "a<b" << "a<b";
  // A closing mark pairs with the nearest opening mark before it: only <c> is removed and the
  // first < stays as text.
  QTest::newRow("two opens") << "a<b<c>d" << "a<bd";
  QTest::newRow("close only") << "a>b" << "a>b";
  QTest::newRow("empty") << "" << "";
}

void HelpFunctionsTest::stripDelimited() {
  QFETCH(QString, text);
  QFETCH(QString, expected);
  QCOMPARE(StripDelimited(text, '<', '>'), expected);
}

void HelpFunctionsTest::hintOfCaption_data() {
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QString>("hint");
  QTest::newRow("accelerator dropped") << "Ö&ffnen" << "Öffnen";
  QTest::newRow("doubled ampersand read as one") << "Suchen && Ersetzen" << "Suchen & Ersetzen";
  // The text is read once from left to right: && becomes one ampersand and the following "amp;" is
  // plain text, while the single ampersand before "umwandeln" is dropped.
  QTest::newRow("both") << "&& in &&amp; &umwandeln" << "& in &amp; umwandeln";
  QTest::newRow("dots cut") << "Speichern &unter..." << "Speichern unter";
  QTest::newRow("trailing lone ampersand") << "A&" << "A";
  QTest::newRow("plain") << "Zeile duplizieren" << "Zeile duplizieren";
}

void HelpFunctionsTest::hintOfCaption() {
  QFETCH(QString, caption);
  QFETCH(QString, hint);
  QCOMPARE(HintOfCaption(caption), hint);
}

void HelpFunctionsTest::escapeAmpersands() {
  // With false, ampersands are doubled for display and line breaks are removed; true does the
  // reverse and turns a doubled ampersand into one.
  QCOMPARE(EscapeAmpersands("a&b\r\nc", false), QString("a&&bc"));
  QCOMPARE(EscapeAmpersands("a&&b", true), QString("a&b"));
}

void HelpFunctionsTest::charIndexToColLine_data() {
  QTest::addColumn<int>("offset");
  QTest::addColumn<int>("column");
  QTest::addColumn<int>("line");
  QTest::newRow("start") << 0 << 1 << 1;
  QTest::newRow("in first") << 2 << 3 << 1;
  QTest::newRow("on first break") << 3 << 4 << 1;
  QTest::newRow("after first break") << 5 << 1 << 2;
  // An offset behind the text lands at column 1 of the line after the last one.
  QTest::newRow("past end") << 100 << 1 << 3;
}

void HelpFunctionsTest::charIndexToColLine() {
  QFETCH(int, offset);
  QFETCH(int, column);
  QFETCH(int, line);
  int c = 0, l = 0;
  CharIndexToColLine({"abc", "de"}, offset, c, l);
  QCOMPARE(c, column);
  QCOMPARE(l, line);
}

void HelpFunctionsTest::findBackward_data() {
  QTest::addColumn<QString>("pattern");
  QTest::addColumn<QString>("buffer");
  QTest::addColumn<int>("position");
  QTest::addColumn<int>("expected");
  // Positions count from 1 and 0 means not found. The match has to end at or before the position:
  // "ab" covers 2 and 3 in "xab", so position 3 finds it and position 2 does not.
  QTest::newRow("ends at position") << "ab" << "xab" << 3 << 2;
  QTest::newRow("ends after position") << "ab" << "xab" << 2 << 0;
  QTest::newRow("last of two") << "ab" << "abab" << 4 << 3;
  // The second "ab" ends at 4, beyond position 3, so the first one is returned.
  QTest::newRow("earlier of two") << "ab" << "abab" << 3 << 1;
}

void HelpFunctionsTest::findBackward() {
  QFETCH(QString, pattern);
  QFETCH(QString, buffer);
  QFETCH(int, position);
  QFETCH(int, expected);
  QCOMPARE(FindBackward(pattern, buffer, position), expected);
}

void HelpFunctionsTest::countOccurrences() {
  // Overlapping matches count: "aa" starts at the first and at the second character of "aaa".
  QCOMPARE(CountOccurrences("aa", "aaa"), 2);
  // An empty pattern counts as 0 occurrences; it would otherwise match at every place.
  QCOMPARE(CountOccurrences("", "aaa"), 0);
  QCOMPARE(CountOccurrences("a", ""), 0);
  // The count stops at 65535, the largest 16-bit value, although there are 70000 matches.
  QCOMPARE(CountOccurrences("a", QString(70000, 'a')), 65535);
}

void HelpFunctionsTest::isBinaryTransferFile_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<bool>("binary");
  QTest::newRow("no extension") << "README" << true;
  QTest::newRow("upper-case html") << "INDEX.HTML" << false;
  QTest::newRow("php") << "/srv/a.php" << false;
  QTest::newRow("image") << "a.png" << true;
  // The dot belongs to the folder, not to the file, so the name has no extension and counts as
  // binary.
  QTest::newRow("dot folder") << "/x.y/readme" << true;
}

void HelpFunctionsTest::isBinaryTransferFile() {
  QFETCH(QString, name);
  QFETCH(bool, binary);
  QCOMPARE(IsBinaryTransferFile(name), binary);
}

void HelpFunctionsTest::splitSeparatedEntry_data() {
  QTest::addColumn<QString>("entry");
  QTest::addColumn<QString>("program");
  QTest::addColumn<QString>("parameters");
  QTest::addColumn<QString>("folder");
  const QString s = "$~separator~$";
  // The leading name is skipped and not handed back. Fields that are missing at the end come back
  // empty.
  QTest::newRow("three fields") << "Name" + s + "/usr/bin/gimp" + s + "-n $file$" << "/usr/bin/gimp" << "-n $file$" << "";
  QTest::newRow("four fields") << "N" + s + "p" + s + "a" + s + "/tmp" << "p" << "a" << "/tmp";
  QTest::newRow("two fields") << "N" + s + "p" << "p" << "" << "";
}

void HelpFunctionsTest::splitSeparatedEntry() {
  QFETCH(QString, entry);
  QFETCH(QString, program);
  QFETCH(QString, parameters);
  QFETCH(QString, folder);
  QString p, a, f;
  SplitSeparatedEntry(entry, p, a, f);
  QCOMPARE(p, program);
  QCOMPARE(a, parameters);
  QCOMPARE(f, folder);
}

void HelpFunctionsTest::undoReasonTexts() {
  QCOMPARE(GetUndoReasonText(5), QString("Zeilenumbruch"));
  // 26 | 0x80 is 154; a code with the top bit set still finds its text.
  QCOMPARE(GetUndoReasonText(26 | 0x80), QString("Highlighter-Wechsel"));
  QCOMPARE(GetUndoReasonText(13), QString("Einfügen aus Zwischenablage"));
  // A code without a text of its own gives the general word and not an empty string.
  QCOMPARE(GetUndoReasonText(11), QString("Unbekannt"));
}

void HelpFunctionsTest::textMatches_data() {
  QTest::addColumn<QString>("pattern");
  QTest::addColumn<bool>("regex");
  QTest::addColumn<bool>("expected");
  QTest::newRow("substring ignores case") << "HELLO" << false << true;
  QTest::newRow("substring missing") << "bye" << false << false;
  // The regular expression is searched within the text, which has two lines; $ matches at its end.
  // Unlike the plain search, it respects case.
  QTest::newRow("regex") << "w.r+ld$" << true << true;
  QTest::newRow("regex case counts") << "WORLD" << true << false;
  // A pattern that does not compile is reported as no match, so callers need no error handling for
  // it.
  QTest::newRow("bad pattern is no match") << "(unclosed" << true << false;
}

void HelpFunctionsTest::textMatches() {
  QFETCH(QString, pattern);
  QFETCH(bool, regex);
  QFETCH(bool, expected);
  QCOMPARE(TextMatches(pattern, "say\nhello world", regex), expected);
}

void HelpFunctionsTest::expandPathFromProgramDir() {
  // The program folder is global and stays set for the tests that run later.
  SetProgramDir("/opt/hm");
  const QString cwd = QDir::currentPath();
  QCOMPARE(ExpandPathFromProgramDir("php\\php.exe"), QString("/opt/hm/php/php.exe"));
  QCOMPARE(ExpandPathFromProgramDir("../x"), QString("/opt/x"));
  QCOMPARE(ExpandPathFromProgramDir("/usr/bin/php"), QString("/usr/bin/php"));
  // The path is worked out without changing the current folder, which the whole process shares.
  QCOMPARE(QDir::currentPath(), cwd);
}

void HelpFunctionsTest::createTempFileNameIsExclusive() {
  QTemporaryDir dir;
  const QString a = CreateTempFileName(dir.path(), "php");
  const QString b = CreateTempFileName(dir.path(), "php");
  QVERIFY(a.startsWith(dir.path() + "/halvetra_morvanti_"));
  QVERIFY(a.endsWith(".php"));
  // Both files exist already, so each call reserves its name by creating the file; the second call
  // with the same arguments has to find another one.
  QVERIFY(a != b);
  QVERIFY(QFileInfo::exists(a) && QFileInfo::exists(b));
  // Where no file can be created the result is empty, so callers must check it before use.
  QCOMPARE(CreateTempFileName(dir.filePath("missing"), "php"), QString());
}

void HelpFunctionsTest::runProcessCollectsLines() {
  QStringList lines;
  int exitCode = -5;
  // The short sleep separates the two streams so that the error text is read first. Both streams
  // end up in the same list, and the exit code of the script is passed on.
  QVERIFY(RunProcessCaptureOutput(QString(), "/bin/sh",
                                  {"-c", "printf 'err\\n' >&2; sleep 0.05; printf 'a\\r\\nb\\rc\\nd'; exit 3"}, lines,
                                  exitCode));
  QCOMPARE(exitCode, 3);
  QVERIFY(lines.contains("a") && lines.contains("b") && lines.contains("c") && lines.contains("err"));
  // The last line has no line break and must still be delivered when the process ends.
  QCOMPARE(lines.last(), QString("d"));
  // A CR LF pair is one break. Treating it as two would leave an empty line after "a".
  QVERIFY(!lines.contains(""));
  QVERIFY(!ProcessRunState().FProcessRunning);
}

void HelpFunctionsTest::runProcessRefusesSecondRun() {
  // Setting the flag by hand imitates a run in progress, for instance a second call made from an
  // event handler during the first.
  ProcessRunState().FProcessRunning = true;
  QStringList lines{"old"};
  int exitCode = 0;
  QVERIFY(!RunProcessCaptureOutput(QString(), "/bin/true", {}, lines, exitCode));
  // The refused call still clears the list, so old output cannot be taken for the new result.
  QVERIFY(lines.isEmpty());
  ProcessRunState().FProcessRunning = false;
}

void HelpFunctionsTest::runProcessReportsStartFailure() {
  QStringList lines;
  int exitCode = 0;
  QString error;
  QVERIFY(!RunProcessCaptureOutput(QString(), "/nonexistent/program", {}, lines, exitCode, &error));
  QVERIFY(!error.isEmpty());
  // A failed start has to release the running flag, otherwise the next call would be refused; the
  // echo run proves that it works.
  QVERIFY(!ProcessRunState().FProcessRunning);
  QVERIFY(RunProcessCaptureOutput(QString(), "/bin/echo", {"x y"}, lines, exitCode));
  // "x y" comes back as one line because the argument is passed on whole.
  QCOMPARE(lines, QStringList{"x y"});
}

void HelpFunctionsTest::runProcessStandardOutputOnly() {
  QStringList lines;
  int exitCode = -5;
  QVERIFY(RunProcessCaptureOutput(QString(), "/bin/sh", {"-c", "printf 'err\\n' >&2; printf 'out\\n'"}, lines,
                                  exitCode, nullptr, TProcessOutput::StandardOnly));
  QCOMPARE(exitCode, 0);
  // With StandardOnly the text on the error stream is left out of the lines.
  QCOMPARE(lines, QStringList{"out"});
}

// Line breaks of every kind and NUL bytes stay as the program wrote them.
void HelpFunctionsTest::runProcessHandsOverTheBytes() {
  QStringList lines;
  int exitCode = -5;
  // Filled beforehand to show that the run replaces the content and does not append to it.
  QByteArray raw("left over");
  QVERIFY(RunProcessCaptureOutput(QString(), "/bin/sh", {"-c", "printf 'a\\r\\nb\\rc\\000d\\n\\344'"}, lines,
                                  exitCode, nullptr, TProcessOutput::StandardOnly, &raw));
  QCOMPARE(exitCode, 0);
  // The length is given because the text contains a NUL byte, where a constructor without a length
  // would stop; the ten bytes include it.
  QCOMPARE(raw, QByteArray("a\r\nb\rc\0d\n\xE4", 10));
  // The lines are the cleaned form of the same bytes: each kind of break splits, the NUL is
  // dropped, and the single byte E4 is read as ä.
  QCOMPARE(lines, (QStringList{"a", "b", "cd", QStringLiteral("ä")}));
}

// An abort must never look like a clean exit: callers use the output only after exit code 0.
void HelpFunctionsTest::runProcessReportsAbort() {
  QStringList lines;
  int exitCode = 0;
  // The timer can only fire if the run processes events while it waits, so this also tests that
  // the program stays responsive during a run.
  QTimer::singleShot(100, [] { ProcessRunState().FProcessAbort = true; });
  QElapsedTimer timer;
  timer.start();
  QVERIFY(RunProcessCaptureOutput(QString(), "/bin/sh", {"-c", "printf 'partial\\n'; sleep 20; exit 0"}, lines,
                                  exitCode));
  // The script would sleep for 20 seconds; returning well before that shows that the abort does
  // not wait for it to finish.
  QVERIFY(timer.elapsed() < 5000);
  QCOMPARE(exitCode, ProcessAbortedExitCode);
  // The abort request is used up by this run. If it stayed set, it could stop the next one as
  // well.
  QVERIFY(!ProcessRunState().FProcessAbort);
  QVERIFY(!ProcessRunState().FProcessRunning);
}

void HelpFunctionsTest::titlePlaceholders_data() {
  QTest::addColumn<QString>("fileName");
  QTest::addColumn<bool>("titleOnly");
  QTest::addColumn<QString>("expected");  // "~" : shortened, ending in the file name
  const QString longPath = QStringLiteral("/home/jemand/projekte/kunde/webseite/unterordner/noch/tiefer/index.html");
  QTest::newRow("short path printed whole") << "/tmp/a/seite.html" << false << "seite.html | /tmp/a/seite.html | P";
  QTest::newRow("long path shortened") << longPath << false << "~";
  // With titleOnly all three placeholders turn into $title$, which is left for a later step to
  // fill, and the file name is not used.
  QTest::newRow("list print takes the title") << longPath << true << "$title$ | $title$ | $title$";
}

void HelpFunctionsTest::titlePlaceholders() {
  QFETCH(QString, fileName);
  QFETCH(bool, titleOnly);
  QFETCH(QString, expected);
  // Unhinted, as the print engine measures: advances are fractions of a pixel.
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(13);
  font.setHintingPreference(QFont::PreferNoHinting);
  const QString out = ReplaceTitlePlaceholders(QStringLiteral("$filename$ | $filepath$ | $project$"), fileName,
                                               QStringLiteral("P"), titleOnly, font);
  // How much of the path fits depends on the font's measures, so the shortened case is not
  // compared letter by letter; only a shorter path that still ends in the file name is required.
  if (expected != QLatin1String("~")) {
    QCOMPARE(out, expected);
    return;
  }
  const QString path = out.section(QStringLiteral(" | "), 1, 1);
  QVERIFY2(path.size() < fileName.size() && path.endsWith(QStringLiteral("index.html")), qPrintable(path));
}

QTEST_MAIN(HelpFunctionsTest)
#include "HelpFunctions_test.moc"
