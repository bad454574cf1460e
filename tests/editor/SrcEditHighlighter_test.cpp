// Tests of the highlighter base: attributes, colour-set files, change chain and the cursor interface.
#include "editor/SrcEditHighlighter.h"
#include "editor/SrcEditTestHighlighter.h"
#include "platform/text/ProgramFiles.h"

#include <QTemporaryDir>
#include <QtTest>

// Every test builds its own highlighters, so the tests can run singly or in another order. Qt Test
// finds the private slots through the meta-object and calls them one by one. A slot whose name
// ends in _data fills the rows for the slot of the same name, which then runs once per row.
class SrcEditHighlighterTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void attributeFiresOnlyOnChange();
  void attributesAreInNameOrder();
  void duplicateAttributeNameThrows();
  void colourSetRoundTripRestoresEveryAttribute();
  void loadSection_data();
  void loadSection();
  void missingSectionAnswersFalseButAppliesOthers();
  void missingFileChangesNothing();
  void failedSaveIsReported();
  void changeChainNamesSenderAndUnhooksOwner();
  void assignCopiesAttributesByName();
  void rangesCarryAcrossLines_data();
  void rangesCarryAcrossLines();
  void cursorInterfaceFollowsScanLine();
  void tokenAtPosition();

private:
  // Shared by the file tests, which is why their file names differ. The directory and what was
  // written into it go away when the test object is destroyed.
  QTemporaryDir FDir;
};

void SrcEditHighlighterTest::attributeFiresOnlyOnChange() {
  TSrcHighlighterAttributes a("Comment", clRed);
  int fired = 0;
  // A failed QCOMPARE in the lambda returns from the lambda alone. The count then stays too low,
  // and the test function itself carries on.
  a.OnChange = [&](TSrcHighlighterAttributes *sender) {
    QCOMPARE(sender, &a);
    ++fired;
  };
  // These three calls repeat what the two-argument constructor has set, so they also pin its
  // defaults: no background and style 0.
  a.SetForeground(clRed);
  a.SetBackground(clNone);
  a.SetStyle(0);
  QCOMPARE(fired, 0);
  // Three setters with three new values give exactly three notices, one per setter.
  a.SetForeground(clBlue);
  a.SetBackground(clWhite);
  a.SetStyle(fsBold | fsItalic);
  QCOMPARE(fired, 3);
  TSrcHighlighterAttributes b("Other", clBlue, clWhite, fsBold | fsItalic);
  a.Assign(b);  // same colours and style: the name alone changes
  QCOMPARE(fired, 3);
  QCOMPARE(a.Name(), QString("Other"));
  // Now just the style differs between the two, so this Assign adds a single notice and the count
  // goes from 3 to 4.
  b.SetStyle(fsUnderline);
  a.Assign(b);
  QCOMPARE(fired, 4);
}

// Indexes follow the sorted names, not the order in which a highlighter registers its attributes.
// Code that walks 0 to GetAttribCount() - 1 can rely on that order, and an index on either side of
// the range gives null.
void SrcEditHighlighterTest::attributesAreInNameOrder() {
  TSrcTestHighlighter h;
  QStringList names;
  for (int i = 0; i < h.GetAttribCount(); ++i) names << h.GetAttribute(i)->Name();
  QCOMPARE(names, (QStringList{"Comment", "Identifier", "Keyword", "Space", "String", "Symbol"}));
  QVERIFY(!h.GetAttribute(-1));
  QVERIFY(!h.GetAttribute(h.GetAttribCount()));
}

namespace {
// The base constructor has already registered "Keyword", so the second AddAttribute throws while
// this object is still being built.
class TDuplicateHighlighter : public TSrcTestHighlighter {
public:
  TDuplicateHighlighter() { AddAttribute(new TSrcHighlighterAttributes("Keyword")); }
};
}  // namespace

void SrcEditHighlighterTest::duplicateAttributeNameThrows() {
  QVERIFY_THROWS_EXCEPTION(std::logic_error, TDuplicateHighlighter());
}

void SrcEditHighlighterTest::colourSetRoundTripRestoresEveryAttribute() {
  const QString file = FDir.filePath("roundtrip.dat");
  TSrcTestHighlighter h;
  // Two attributes leave their defaults before saving. Otherwise a load that merely reset
  // everything to defaults would pass as well.
  h.FindAttribute("Keyword")->SetForeground(0x123456);
  h.FindAttribute("Symbol")->SetStyle(fsBold | fsStrikeOut);
  QVERIFY(h.SaveToFile(file));

  QString text;
  QVERIFY(ReadProgramText(file, text));
  // 536870911 is clNone written as a decimal number, so this section belongs to an attribute with
  // neither colour set. The text also fixes the key order and the CR LF line ends of the format.
  QVERIFY(text.contains("[Identifier]\r\nBackground=536870911\r\nForeground=536870911\r\nStyle=0\r\n"));

  // The second highlighter gets lime and underline in all its attributes first. A value that
  // LoadFromFile left out would keep them and fail the comparison below.
  TSrcTestHighlighter other;
  for (int i = 0; i < other.GetAttribCount(); ++i) {
    other.GetAttribute(i)->SetForeground(clLime);
    other.GetAttribute(i)->SetBackground(clLime);
    other.GetAttribute(i)->SetStyle(fsUnderline);
  }
  QVERIFY(other.LoadFromFile(file));
  // Comparing by index works because both objects are of one class and list the same names in the
  // same order.
  for (int i = 0; i < h.GetAttribCount(); ++i) {
    const auto *want = h.GetAttribute(i), *got = other.GetAttribute(i);
    QCOMPARE(got->Foreground(), want->Foreground());
    QCOMPARE(got->Background(), want->Background());
    QCOMPARE(got->Style(), want->Style());
  }
}

// A row holds the text of the Keyword section and the three values expected after loading. Colours
// are stored as int to match the column type, and a key absent from the text must leave its value
// as it was.
void SrcEditHighlighterTest::loadSection_data() {
  QTest::addColumn<QString>("section");
  QTest::addColumn<int>("foreground");
  QTest::addColumn<int>("background");
  QTest::addColumn<int>("style");
  // The Keyword attribute starts as clNavy, clNone, bold.
  QTest::newRow("style only") << "Style=3" << int(clNavy) << int(clNone) << 3;
  // The key is present and numeric, so the old bold is replaced and not kept: 16 & 15 = 0.
  QTest::newRow("style 16 sets no bit") << "Style=16" << int(clNavy) << int(clNone) << 0;
  // 31 is binary 11111; masking with 15 drops the top bit and leaves 15.
  QTest::newRow("only the low four bits") << "Style=31" << int(clNavy) << int(clNone) << 15;
  // Neither text parses as a number, so the colour stays clNavy and the style stays 1, which is
  // bold.
  QTest::newRow("not a number keeps the value") << "Foreground=red\r\nStyle=x" << int(clNavy) << int(clNone) << 1;
  // Zero is a real colour here, not a sign of a missing value: the background goes from clNone to
  // 0. There is no Style key, so bold remains.
  QTest::newRow("keys without regard to case") << "foreground=255\r\nBACKGROUND=0" << 255 << 0 << 1;
  QTest::newRow("clNone as a number") << "Foreground=536870911" << int(clNone) << int(clNone) << 1;
}

// Writes a section for all attributes, since LoadFromFile answers false as soon as one is missing.
// Keyword gets the text of the row and the rest get a harmless Style=0.
void SrcEditHighlighterTest::loadSection() {
  QFETCH(QString, section);
  QFETCH(int, foreground);
  QFETCH(int, background);
  QFETCH(int, style);
  TSrcTestHighlighter h;
  const QString file = FDir.filePath("section.dat");
  QByteArray text;
  for (int i = 0; i < h.GetAttribCount(); ++i) {
    const QString name = h.GetAttribute(i)->Name();
    // The upper-case header shows that section names are matched without regard to case, like the
    // keys inside them.
    text += "[" + (name == "Keyword" ? QString("KEYWORD") : name).toUtf8() + "]\r\n";
    text += (name == "Keyword" ? section : QString("Style=0")).toUtf8() + "\r\n";
  }
  QVERIFY(WriteFileAtomic(file, text));
  QVERIFY(h.LoadFromFile(file));
  const auto *k = h.FindAttribute("Keyword");
  QCOMPARE(int(k->Foreground()), foreground);
  QCOMPARE(int(k->Background()), background);
  QCOMPARE(int(k->Style()), style);
}

// A false result does not mean that nothing happened. The file has two of the six sections, and
// the Keyword colour is applied although the call answers false.
void SrcEditHighlighterTest::missingSectionAnswersFalseButAppliesOthers() {
  const QString file = FDir.filePath("partial.dat");
  QVERIFY(WriteFileAtomic(file, "[Keyword]\r\nForeground=255\r\n[Symbol]\r\n"));
  TSrcTestHighlighter h;
  QVERIFY(!h.LoadFromFile(file));
  QCOMPARE(h.FindAttribute("Keyword")->Foreground(), TColor(255));
  QCOMPARE(h.FindAttribute("Symbol")->Background(), clYellow);  // empty section: unchanged
}

void SrcEditHighlighterTest::missingFileChangesNothing() {
  TSrcTestHighlighter h;
  int fired = 0;
  // The hook would count a notice from any attribute, so zero shows that the failed load did not
  // reset anything to defaults on its way out.
  h.HookAttrChangeEvent(this, [&](void *) { ++fired; });
  QVERIFY(!h.LoadFromFile(FDir.filePath("no such file.dat")));
  QCOMPARE(fired, 0);
}

void SrcEditHighlighterTest::failedSaveIsReported() {
  // An ordinary file stands where the path needs a directory, so the save fails on any system and
  // for any user, without changing access rights.
  const QString blocker = FDir.filePath("blocker");
  QVERIFY(WriteFileAtomic(blocker, "x"));
  TSrcTestHighlighter h;
  QVERIFY(!h.SaveToFile(blocker + "/colours.dat"));
}

void SrcEditHighlighterTest::changeChainNamesSenderAndUnhooksOwner() {
  TSrcTestHighlighter h;
  QList<void *> seen;
  int other = 0;
  // Never given a value, because just its address is used, as the owner key of a hook.
  int owner2;
  // One owner may hook several handlers, and both run. The sender they get is the attribute that
  // changed, not the highlighter.
  h.HookAttrChangeEvent(this, [&](void *sender) { seen << sender; });
  h.HookAttrChangeEvent(this, [&](void *sender) { seen << sender; });
  h.HookAttrChangeEvent(&owner2, [&](void *) { ++other; });
  auto *keyword = h.FindAttribute("Keyword");
  keyword->SetForeground(clRed);
  QCOMPARE(seen, (QList<void *>{keyword, keyword}));
  // One call removes both handlers of this owner. The change of the enabled flag then reaches
  // owner2 alone, so seen stays at 2 while other goes from 1 to 2.
  h.UnhookAttrChangeEvent(this);
  h.SetEnabled(false);
  QCOMPARE(seen.size(), 2);
  QCOMPARE(other, 2);
}

void SrcEditHighlighterTest::assignCopiesAttributesByName() {
  TSrcTestHighlighter a, b;
  // The two objects must differ before Assign. Besides attribute values, the word-break set, the
  // file filter and the enabled flag have to be copied.
  b.FindAttribute("String")->SetForeground(clTeal);
  TSrcCharSet breaks;
  breaks.Add(u'#');
  b.SetWordBreakChars(breaks);
  b.SetDefaultFilter("Test (*.t)|*.t");
  b.SetEnabled(false);
  a.Assign(b);
  QCOMPARE(a.FindAttribute("String")->Foreground(), clTeal);
  QCOMPARE(a.WordBreakChars(), breaks);
  QCOMPARE(a.GetDefaultFilter(), QString("Test (*.t)|*.t"));
  QVERIFY(!a.Enabled());
}

// ranges[i] is the state after line i: 0 outside, 1 inside a comment, 2 inside a string. In the
// third row the comment opener lies within a string, so the line ends at 0.
void SrcEditHighlighterTest::rangesCarryAcrossLines_data() {
  QTest::addColumn<QStringList>("lines");
  QTest::addColumn<QList<quint64>>("ranges");
  QTest::newRow("comment over three lines") << QStringList{"a /* b", "c", "d */ if"} << QList<quint64>{1, 1, 0};
  QTest::newRow("string over two lines") << QStringList{"x = \"abc", "def\";"} << QList<quint64>{2, 0};
  QTest::newRow("comment inside string is text") << QStringList{"\"/*\" x", "y"} << QList<quint64>{0, 0};
  QTest::newRow("empty line keeps the range") << QStringList{"/*", "", "*/"} << QList<quint64>{1, 1, 0};
}

void SrcEditHighlighterTest::rangesCarryAcrossLines() {
  QFETCH(QStringList, lines);
  QFETCH(QList<quint64>, ranges);
  TSrcTestHighlighter h;
  TSrcRange r = h.InitialRange();
  for (int i = 0; i < lines.size(); ++i) {
    TSrcTokenList tokens;
    // The state returned for one line is the input for the next, so lines must be scanned from the
    // top in order.
    r = h.ScanLine(lines[i], r, tokens);
    QCOMPARE(quint64(r), ranges[i]);
    int pos = 0;
    // The tokens must cover the line without gap or overlap: each starts where the last one ended,
    // none is empty, and the final end equals the line length. An empty line gives no tokens and
    // passes with pos 0.
    for (const TSrcToken &t : tokens) {
      QCOMPARE(t.Start, pos);
      QVERIFY(t.Length > 0);
      pos = t.End();
    }
    QCOMPARE(pos, int(lines[i].size()));
  }
}

void SrcEditHighlighterTest::cursorInterfaceFollowsScanLine() {
  TSrcTestHighlighter h;
  // The range is reset before the first line. SetLine already stands on the first token, so the
  // loop reads before it calls Next.
  h.ResetRange();
  h.SetLine("if x /* c", 0);
  QStringList texts;
  QList<int> kinds, positions;
  for (; !h.GetEol(); h.Next()) {
    texts << h.GetToken();
    kinds << h.GetTokenKind();
    positions << h.GetTokenPos();
  }
  QCOMPARE(texts, (QStringList{"if", " ", "x", " ", "/* c"}));
  // Kind 2 is the keyword, 4 a space, 1 the identifier and 0 the comment. The positions below
  // count from zero.
  QCOMPARE(kinds, (QList<int>{2, 4, 1, 4, 0}));
  QCOMPARE(positions, (QList<int>{0, 2, 3, 4, 5}));
  QCOMPARE(h.GetRange(), TSrcRange(1));
  h.SetLine("still */ if", 1);
  QCOMPARE(h.GetToken(), QString("still */"));
  QCOMPARE(h.GetTokenAttribute()->Name(), QString("Comment"));
  // Skipping the remaining tokens must still update the range, or the next line would begin inside
  // a comment that has been closed.
  h.NextToEol();
  QVERIFY(h.GetEol());
  QCOMPARE(h.GetRange(), TSrcRange(0));
}

void SrcEditHighlighterTest::tokenAtPosition() {
  TSrcTestHighlighter h;
  TSrcScannedLines lines(h, {"a /* b", "c */ if x"});
  QCOMPARE(h.AttributeAt(lines, {1, 2})->Name(), QString("Comment"));
  QCOMPARE(h.AttributeAt(lines, {6, 2})->Name(), QString("Keyword"));
  QVERIFY(!h.AttributeAt(lines, {10, 2}));  // past the line's end
  QVERIFY(!h.AttributeAt(lines, {1, 3}));   // past the last line
}

// Runs without a GUI application, so no display is needed. The moc include below is required
// because a class with Q_OBJECT is declared in a .cpp file.
QTEST_GUILESS_MAIN(SrcEditHighlighterTest)
#include "SrcEditHighlighter_test.moc"
