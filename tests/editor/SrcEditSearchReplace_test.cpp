// Tests of search and replace in the editor control: scope, direction, prompt answers,
// undo steps, the replace-count hook and regular-expression replacement per line.
#include "editor/SrcEdit.h"
#include "SrcEditTestHighlighter.h"
#include "SrcEditWidgetFixture.h"
#include "platform/search/SrcEditRegexSearch.h"
#include "platform/search/SrcEditSearch.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QtTest>

namespace {

QString Joined(const QStringList &lines) { return lines.join(QStringLiteral("\r\n")); }

constexpr TSrcSearchOptions PromptAll = ssoReplace | ssoReplaceAll | ssoPrompt | ssoEntireScope;
constexpr TSrcSearchOptions ReplaceAll = ssoReplace | ssoReplaceAll | ssoEntireScope;

QString Sha(const QString &text) {
  return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
}

QString Pos(TBufferCoord p) { return QStringLiteral("%1,%2").arg(p.Char).arg(p.Line); }

// 280 lines with hits alone, several and none on a line, a tab, a character above
// 255, and comments that the test highlighter carries over line ends.
QString ReplaceFixture() {
  const QStringList kinds = {"\tthing = \"thing\"; // thing", "/* thing",     "  thing */ thing",
                             "r\u00e9sum\u00e9 thing \u2192 thing thing",  "",  "no hit here",
                             "thingthing thing"};
  QStringList lines;
  for (int i = 0; i < 280; ++i)
    lines << kinds[i % kinds.size()];
  return Joined(lines);
}

// What a user or a program can see of the control: text, caret, selection, view,
// status, undo steps and highlighter ranges.
QString ViewState(TSrcEdit &edit) {
  return QStringLiteral("text %1 caret %2 sel %3-%4 mode %5 top %6 left %7 modified %8")
      .arg(Sha(edit.Text()), Pos(edit.CaretXY()), Pos(edit.BlockBegin()), Pos(edit.BlockEnd()))
      .arg(int(edit.ActiveSelectionMode()))
      .arg(edit.TopLine())
      .arg(edit.LeftChar())
      .arg(int(edit.Modified()));
}

QString ListDigest(const TSrcEditUndoList &list) {
  QString all;
  for (int i = 0; i < list.ItemCount(); ++i) {
    const TSrcEditUndoItem &item = list.Items(i);
    all += QStringLiteral("%1 %2 %3 %4 %5|").arg(int(item.Reason)).arg(Pos(item.StartPos), Pos(item.EndPos), item.Text)
               .arg(int(item.SelectionMode));
  }
  return QStringLiteral("%1:%2").arg(list.ItemCount()).arg(Sha(all));
}

QString RangeDigest(TSrcEdit &edit) {
  QString all;
  for (int i = 0; i < edit.Lines()->Count(); ++i)
    all += QString::number(qulonglong(edit.Lines()->Ranges(i))) + u' ';
  return Sha(all);
}

} // namespace

class SrcEditSearchReplaceTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void promptAnswers_data();
  void promptAnswers();
  void unpromptedReplaceAllIsOneUndoStep();
  void replaceAllBeyondUndoLimitRedoesWhole();
  void scopeAndDirection_data();
  void scopeAndDirection();
  void longerReplacementShiftsLaterHits();
  void replaceCountAbortStopsBeforeReplacing();
  void lineSelectionCountsWholeFirstLine();
  void columnSelectionLimitsColumns();
  void emptySearchAndMissingEngine();
  void regexReplacementMatchesWholeLine_data();
  void regexReplacementMatchesWholeLine();
  void replaceAllObservableResult_data();
  void replaceAllObservableResult();
};

// Five hits of "cat"; the answers are given one letter per prompt: y replace, n skip,
// a all, c cancel. `undoTexts` are the texts after each Undo, the last being the original.
void SrcEditSearchReplaceTest::promptAnswers_data() {
  QTest::addColumn<QString>("answers");
  QTest::addColumn<QString>("expected");
  QTest::addColumn<int>("count");
  QTest::addColumn<int>("prompts");
  QTest::addColumn<QStringList>("undoTexts");

  const QString orig = Joined({"cat cat", "cat", "cat cat"});
  QTest::newRow("yes to all five")
      << "yyyyy" << Joined({"dog dog", "dog", "dog dog"}) << 5 << 5
      << QStringList{Joined({"dog dog", "dog", "dog cat"}), Joined({"dog dog", "dog", "cat cat"}),
                     Joined({"dog dog", "cat", "cat cat"}), Joined({"dog cat", "cat", "cat cat"}), orig};
  QTest::newRow("no and yes alternate")
      << "nynyn" << Joined({"cat dog", "cat", "dog cat"}) << 5 << 5
      << QStringList{Joined({"cat dog", "cat", "cat cat"}), orig};
  QTest::newRow("all after the first")
      << "ya" << Joined({"dog dog", "dog", "dog dog"}) << 5 << 2
      << QStringList{Joined({"dog cat", "cat", "cat cat"}), orig};
  QTest::newRow("all after a skip")
      << "na" << Joined({"cat dog", "dog", "dog dog"}) << 5 << 2 << QStringList{orig};
  QTest::newRow("cancel on the third")
      << "yyc" << Joined({"dog dog", "cat", "cat cat"}) << 3 << 3
      << QStringList{Joined({"dog cat", "cat", "cat cat"}), orig};
  QTest::newRow("cancel at once") << "c" << orig << 1 << 1 << QStringList{};
}

void SrcEditSearchReplaceTest::promptAnswers() {
  QFETCH(QString, answers);
  QFETCH(QString, expected);
  QFETCH(int, count);
  QFETCH(int, prompts);
  QFETCH(QStringList, undoTexts);

  TSrcEdit edit;
  TSrcEditSearch engine;
  edit.SetSearchEngine(&engine);
  edit.SetText(Joined({"cat cat", "cat", "cat cat"}));
  const QString orig = edit.Text();
  int asked = 0;
  QList<QPoint> where;
  edit.OnReplaceText = [&](TCustomSrcEdit *, const QString &search, const QString &replace, int line, int column,
                           TSrcReplaceAction &action) {
    QCOMPARE(search, QStringLiteral("cat"));
    QCOMPARE(replace, QStringLiteral("dog"));
    where << QPoint(column, line);
    const QChar a = asked < answers.size() ? answers[asked] : QChar(u'c');
    ++asked;
    action = a == u'y' ? raReplace : a == u'n' ? raSkip : a == u'a' ? raReplaceAll : raCancel;
  };

  QCOMPARE(edit.SearchReplace(QStringLiteral("cat"), QStringLiteral("dog"), PromptAll), count);
  QCOMPARE(edit.Text(), expected);
  QCOMPARE(asked, prompts);
  QCOMPARE(where.first(), QPoint(1, 1));

  for (const QString &step : undoTexts) {
    edit.Undo();
    QCOMPARE(edit.Text(), step);
  }
  QCOMPARE(edit.Text(), orig);
}

void SrcEditSearchReplaceTest::unpromptedReplaceAllIsOneUndoStep() {
  QStringList lines;
  for (int i = 0; i < 10000; ++i)
    lines << QStringLiteral("thing %1 thing thing thing thing thing thing thing thing thing").arg(i);
  TSrcEdit edit;
  TSrcEditSearch engine;
  edit.SetSearchEngine(&engine);
  edit.SetText(Joined(lines));
  const QString orig = edit.Text();
  int changes = 0;
  edit.OnChange = [&](TCustomSrcEdit *) { ++changes; };

  QCOMPARE(edit.SearchReplace(QStringLiteral("thing"), QStringLiteral("thang"), ReplaceAll), 100000);
  QVERIFY(!edit.Text().contains(QStringLiteral("thing")));
  QCOMPARE(edit.Text().count(QStringLiteral("thang")), 100000);
  QCOMPARE(edit.Lines()->Count(), 10000);

  // One block, although it holds far more steps than the undo limit.
  QVERIFY(edit.MaxUndo() < 100000);
  QCOMPARE(changes, 1);
  edit.Undo();
  QCOMPARE(edit.Text(), orig);
  QVERIFY(!edit.CanUndo());
}

// Undo moves the oversized replace-all group to the redo list and redo moves it
// back: neither move may drop part of it to the undo limit.
void SrcEditSearchReplaceTest::replaceAllBeyondUndoLimitRedoesWhole() {
  QStringList lines;
  for (int i = 0; i < 1100; ++i)
    lines << QStringLiteral("a");
  TSrcEdit edit;
  TSrcEditSearch engine;
  edit.SetSearchEngine(&engine);
  edit.SetText(Joined(lines));
  const QString before = edit.Text();
  QVERIFY(edit.MaxUndo() < 1100);

  QCOMPARE(edit.SearchReplace(QStringLiteral("a"), QStringLiteral("b"), ReplaceAll), 1100);
  const QString after = edit.Text();
  for (int round = 0; round < 2; ++round) {
    edit.Undo();
    QCOMPARE(edit.Text(), before);
    QVERIFY(!edit.CanUndo());
    edit.Redo();
    QCOMPARE(edit.Text(), after);
    QVERIFY(!edit.CanRedo());
  }
}

// Text "ab ab" / "ab ab" / "ab ab"; caret at (4, 2); `hits` are the positions found by a
// counting run that skips every hit.
void SrcEditSearchReplaceTest::scopeAndDirection_data() {
  QTest::addColumn<int>("options");
  QTest::addColumn<QString>("hits");
  QTest::addColumn<QString>("firstFind");

  QTest::newRow("forwards from the caret") << int(ssoReplaceAll | ssoPrompt) << "4,2 1,3 4,3"
                                           << "4,2-6,2";
  QTest::newRow("backwards up to the caret")
      << int(ssoReplaceAll | ssoPrompt | ssoBackwards) << "1,2 4,1 1,1"
      << "1,2-3,2";
  QTest::newRow("entire scope forwards") << int(ssoReplaceAll | ssoPrompt | ssoEntireScope)
                                         << "1,1 4,1 1,2 4,2 1,3 4,3"
                                         << "1,1-3,1";
  QTest::newRow("entire scope backwards") << int(ssoReplaceAll | ssoPrompt | ssoEntireScope | ssoBackwards)
                                          << "4,3 1,3 4,2 1,2 4,1 1,1"
                                          << "4,3-6,3";
}

void SrcEditSearchReplaceTest::scopeAndDirection() {
  QFETCH(int, options);
  QFETCH(QString, hits);
  QFETCH(QString, firstFind);

  TSrcEdit edit;
  TSrcEditSearch engine;
  edit.SetSearchEngine(&engine);
  edit.SetText(Joined({"ab ab", "ab ab", "ab ab"}));
  const QString orig = edit.Text();

  edit.SetCaretXY(BufferCoord(4, 2));
  QStringList seen;
  edit.OnReplaceText = [&](TCustomSrcEdit *, const QString &, const QString &, int line, int column,
                           TSrcReplaceAction &action) {
    seen << QStringLiteral("%1,%2").arg(column).arg(line);
    action = raSkip;
  };
  const int n = edit.SearchReplace(QStringLiteral("ab"), QStringLiteral("x"), TSrcSearchOptions(options));
  QCOMPARE(seen.join(u' '), hits);
  QCOMPARE(n, int(seen.size()));
  QCOMPARE(edit.Text(), orig);

  // A plain find stops at the first hit and selects it.
  edit.SetCaretXY(BufferCoord(4, 2));
  QCOMPARE(edit.SearchReplace(QStringLiteral("ab"), QString(),
                              TSrcSearchOptions(options) & ~TSrcSearchOptions(ssoReplaceAll | ssoPrompt)),
           1);
  const TBufferCoord b = edit.BlockBegin(), e = edit.BlockEnd();
  QCOMPARE(QStringLiteral("%1,%2-%3,%4").arg(b.Char).arg(b.Line).arg(e.Char).arg(e.Line), firstFind);
  QCOMPARE(edit.CaretXY(), (options & ssoBackwards) ? b : e);
}

void SrcEditSearchReplaceTest::longerReplacementShiftsLaterHits() {
  TSrcEdit edit;
  TSrcEditSearch engine;
  edit.SetSearchEngine(&engine);
  edit.SetText(Joined({"a-a-a", "xa"}));
  QCOMPARE(edit.SearchReplace(QStringLiteral("a"), QStringLiteral("bbb"), ReplaceAll), 4);
  QCOMPARE(edit.Text(), Joined({"bbb-bbb-bbb", "xbbb"}));

  // Shorter, within a selection that ends on a line with several hits.
  edit.SetText(Joined({"aaaa aaaa aaaa", "aaaa aaaa aaaa"}));
  edit.SetCaretXY(BufferCoord(6, 1));
  edit.SetBlockEnd(BufferCoord(10, 2));
  QCOMPARE(edit.SearchReplace(QStringLiteral("aaaa"), QStringLiteral("b"), ReplaceAll | ssoSelectedOnly), 4);
  QCOMPARE(edit.Text(), Joined({"aaaa b b", "b b aaaa"}));
}

void SrcEditSearchReplaceTest::replaceCountAbortStopsBeforeReplacing() {
  TSrcEdit edit;
  TSrcEditSearch engine;
  edit.SetSearchEngine(&engine);
  edit.SetText(Joined({"x x", "x x"}));
  int calls = 0;
  edit.OnReplaceCount = [&](TCustomSrcEdit *, bool &abort) { abort = ++calls == 3; };
  QCOMPARE(edit.SearchReplace(QStringLiteral("x"), QStringLiteral("yy"), ReplaceAll), 3);
  QCOMPARE(edit.Text(), Joined({"yy yy", "x x"}));
  // The hit that stopped the run stays selected.
  QCOMPARE(edit.SelText(), QStringLiteral("x"));
  QCOMPARE(edit.BlockBegin(), BufferCoord(1, 2));
  // The paint lock and the undo block were given back.
  QCOMPARE(edit.PaintLock(), 0);
  QCOMPARE(edit.UndoList()->BlockCount(), 0);
}

void SrcEditSearchReplaceTest::lineSelectionCountsWholeFirstLine() {
  TSrcEdit edit;
  TSrcEditSearch engine;
  edit.SetSearchEngine(&engine);
  edit.SetText(Joined({"ab ab", "ab ab", "ab ab"}));
  edit.SetCaretXY(BufferCoord(4, 1));
  edit.SetBlockEnd(BufferCoord(2, 2));
  edit.SetActiveSelectionMode(smLine);
  QCOMPARE(edit.ActiveSelectionMode(), smLine);
  QCOMPARE(edit.SearchReplace(QStringLiteral("ab"), QStringLiteral("X"), ReplaceAll | ssoSelectedOnly), 4);
  QCOMPARE(edit.Text(), Joined({"X X", "X X", "ab ab"}));
}

void SrcEditSearchReplaceTest::columnSelectionLimitsColumns() {
  TSrcEdit edit;
  TSrcEditSearch engine;
  edit.SetSearchEngine(&engine);
  edit.SetText(Joined({"ab ab ab", "ab ab ab", "ab ab ab"}));
  edit.SetSelectionMode(smColumn);
  // Dragged from right to left: the columns are taken in order.
  edit.SetCaretXY(BufferCoord(6, 1));
  edit.SetBlockEnd(BufferCoord(3, 2));
  QStringList seen;
  edit.OnReplaceText = [&](TCustomSrcEdit *, const QString &, const QString &, int line, int column,
                           TSrcReplaceAction &action) {
    seen << QStringLiteral("%1,%2").arg(column).arg(line);
    action = raSkip;
  };
  QCOMPARE(edit.SearchReplace(QStringLiteral("ab"), QStringLiteral("X"), PromptAll | ssoSelectedOnly), 2);
  QCOMPARE(seen, QStringList({"4,1", "4,2"}));
}

void SrcEditSearchReplaceTest::emptySearchAndMissingEngine() {
  TSrcEdit edit;
  edit.SetText(QStringLiteral("abc"));
  QVERIFY_THROWS_EXCEPTION(ESrcEditError, edit.SearchReplace(QStringLiteral("a"), QString(), ReplaceAll));

  TSrcEditSearch engine;
  edit.SetSearchEngine(&engine);
  int events = 0;
  edit.OnPaintTransient = [&](TCustomSrcEdit *, QPainter *, TTransientType) { ++events; };
  edit.OnReplaceText = [&](TCustomSrcEdit *, const QString &, const QString &, int, int, TSrcReplaceAction &) {
    ++events;
  };
  QCOMPARE(edit.SearchReplace(QString(), QStringLiteral("x"), PromptAll), 0);
  QCOMPARE(events, 0);
  QCOMPARE(edit.Text(), QStringLiteral("abc"));
}

// Each line replaced in the control must equal the same expression applied to the whole
// line at once (hits are expanded from their own match, never searched again).
void SrcEditSearchReplaceTest::regexReplacementMatchesWholeLine_data() {
  QTest::addColumn<QString>("pattern");
  QTest::addColumn<QString>("replacement");  // the engine's form
  QTest::addColumn<QString>("qtReplacement"); // the same for QString::replace
  QTest::addColumn<int>("options");

  QTest::newRow("groups swapped") << R"((\w+)=(\w+))" << "$2=$1" << R"(\2=\1)" << 0;
  QTest::newRow("start anchor") << "^a" << "b" << "b" << 0;
  QTest::newRow("end anchor") << R"(\d$)" << "#" << "#" << 0;
  QTest::newRow("look-behind") << "(?<=a)a" << "X" << "X" << 0;
  QTest::newRow("look-ahead") << "(a)(?=a)" << "<$1>" << R"(<\1>)" << 0;
  QTest::newRow("optional group left out") << "(x)?y" << "[$1]" << R"([\1])" << 0;
  QTest::newRow("empty matches") << "z*" << "-" << "-" << 0;
  QTest::newRow("case-insensitive word") << R"(\bcat\b)" << "dog" << "dog" << 0;
  QTest::newRow("match case") << "Cat" << "dog" << "dog" << int(ssoMatchCase);
}

void SrcEditSearchReplaceTest::regexReplacementMatchesWholeLine() {
  QFETCH(QString, pattern);
  QFETCH(QString, replacement);
  QFETCH(QString, qtReplacement);
  QFETCH(int, options);

  const QStringList lines = {"aaaa", "a=b c=d", "x1 y2 3", "Cat cat concat CAT", "xy y xxy", "", "a1a2a3"};
  TSrcEdit edit;
  TSrcEditRegexSearch engine;
  edit.SetSearchEngine(&engine);
  edit.SetText(Joined(lines));
  edit.SearchReplace(pattern, replacement, ReplaceAll | TSrcSearchOptions(options));

  QRegularExpression re(pattern, (options & ssoMatchCase) ? QRegularExpression::NoPatternOption
                                                          : QRegularExpression::CaseInsensitiveOption);
  QVERIFY(re.isValid());
  QStringList expected;
  for (QString line : lines)
    expected << line.replace(re, qtReplacement);
  QCOMPARE(edit.Text(), Joined(expected));
}

// Everything visible after a replace-all, its undo and its redo, against the figures
// recorded from the control that replaced hit by hit: a faster run must not differ.
void SrcEditSearchReplaceTest::replaceAllObservableResult_data() {
  QTest::addColumn<QString>("search");
  QTest::addColumn<QString>("replacement");
  QTest::addColumn<bool>("regex");
  QTest::addColumn<int>("options");
  QTest::addColumn<QString>("setup"); // c: caret at (5,100); s: selection (3,50)-(8,120); a: abort at hit 57;
                                      // p: prompt answering y, y, then all; w: word wrap; t: trim trailing spaces;
                                      // n: a window 12 characters wide; e: no scrolling past line ends
  QTest::addColumn<QString>("expected");

  const int all = ReplaceAll | ssoMatchCase;
  const auto row = [&](const char *name, const QString &search, const QString &replacement, bool regex, int options,
                       const QString &setup, const QString &expected) {
    QTest::newRow(name) << search << replacement << regex << options << setup << expected;
  };
  row("same length", "thing", "thang", false, all, "",
      "hits 480 counts 480 prompts 0 changes 1 status 1x214 | text c4d65e56e66ab839 caret 17,280 sel 17,280-17,280 mode 0 top 263 left 1 modified 1 | undo 960:ff94ff77b5d7c03e ranges b9fdf28ce3dbce8f | "
      "changes 960 status 1x214 | text bea925d778f52b33 caret 7,1 sel 2,1-7,1 mode 0 top 1 left 1 modified 0 | redo 960:e80ddefb5ff52453 ranges b9fdf28ce3dbce8f | "
      "changes 960 status 1x214 | text c4d65e56e66ab839 caret 17,280 sel 17,280-17,280 mode 0 top 263 left 1 modified 1 | undo 960:ff94ff77b5d7c03e ranges b9fdf28ce3dbce8f");
  row("shorter", "thing", "t", false, all, "",
      "hits 480 counts 480 prompts 0 changes 1 status 1x214 | text 2df6b6a97d102be5 caret 5,280 sel 5,280-5,280 mode 0 top 263 left 1 modified 1 | undo 960:f49cc267393b1e6e ranges b9fdf28ce3dbce8f | "
      "changes 960 status 1x214 | text bea925d778f52b33 caret 7,1 sel 2,1-7,1 mode 0 top 1 left 1 modified 0 | redo 960:274fd6bc0bef11fb ranges b9fdf28ce3dbce8f | "
      "changes 960 status 1x214 | text 2df6b6a97d102be5 caret 5,280 sel 5,280-5,280 mode 0 top 263 left 1 modified 1 | undo 960:f49cc267393b1e6e ranges b9fdf28ce3dbce8f");
  row("longer, holding the pattern", "thing", "longer thing", false, all, "",
      "hits 480 counts 480 prompts 0 changes 1 status 1x222 | text 9e3caf95ab336332 caret 38,280 sel 38,280-38,280 mode 0 top 263 left 1 modified 1 | undo 960:663488d5362188c5 ranges b9fdf28ce3dbce8f | "
      "changes 960 status 1x214 | text bea925d778f52b33 caret 7,1 sel 2,1-7,1 mode 0 top 1 left 1 modified 0 | redo 960:37a6513bcf2cd44c ranges b9fdf28ce3dbce8f | "
      "changes 960 status 1x222 | text 9e3caf95ab336332 caret 38,280 sel 38,280-38,280 mode 0 top 263 left 1 modified 1 | undo 960:663488d5362188c5 ranges b9fdf28ce3dbce8f");
  row("empty", "thing", "", false, all, "",
      "hits 480 counts 480 prompts 0 changes 1 status 1x214 | text ce0318d184dbbafc caret 2,280 sel 2,280-2,280 mode 0 top 263 left 1 modified 1 | undo 480:1fc9c09a485f8cf2 ranges b9fdf28ce3dbce8f | "
      "changes 480 status 1x214 | text bea925d778f52b33 caret 7,1 sel 2,1-7,1 mode 0 top 1 left 1 modified 0 | redo 480:2c0b988e30c8206e ranges b9fdf28ce3dbce8f | "
      "changes 480 status 1x214 | text ce0318d184dbbafc caret 2,280 sel 2,280-2,280 mode 0 top 263 left 1 modified 1 | undo 480:1fc9c09a485f8cf2 ranges b9fdf28ce3dbce8f");
  row("opens comments", "thing", "/*", false, all, "",
      "hits 480 counts 480 prompts 0 changes 1 status 1x214 | text 27d8ee35c0900e72 caret 8,280 sel 8,280-8,280 mode 0 top 263 left 1 modified 1 | undo 960:6893a22a2f7b569a ranges be378e83b6df1970 | "
      "changes 960 status 1x214 | text bea925d778f52b33 caret 7,1 sel 2,1-7,1 mode 0 top 1 left 1 modified 0 | redo 960:8dd02f042f60d11b ranges b9fdf28ce3dbce8f | "
      "changes 960 status 1x214 | text 27d8ee35c0900e72 caret 8,280 sel 8,280-8,280 mode 0 top 263 left 1 modified 1 | undo 960:6893a22a2f7b569a ranges be378e83b6df1970");
  row("from the caret", "thing", "thang", false, all & ~ssoEntireScope, "c",
      "hits 308 counts 308 prompts 0 changes 1 status 1x214 | text f4c68b58f7da67c3 caret 17,280 sel 17,280-17,280 mode 0 top 263 left 1 modified 1 | undo 616:a9651b4c9895d46f ranges b9fdf28ce3dbce8f | "
      "changes 616 status 1x214 | text bea925d778f52b33 caret 8,101 sel 3,101-8,101 mode 0 top 101 left 1 modified 0 | redo 616:39d2bec0f2ab8b17 ranges b9fdf28ce3dbce8f | "
      "changes 616 status 1x214 | text f4c68b58f7da67c3 caret 17,280 sel 17,280-17,280 mode 0 top 263 left 1 modified 1 | undo 616:a9651b4c9895d46f ranges b9fdf28ce3dbce8f");
  row("in the selection", "thing", "xy", false, all | ssoSelectedOnly, "s",
      "hits 120 counts 120 prompts 0 changes 1 status 1x214 | text 52eca5a394d8c0f1 caret 4,120 sel 4,120-5,120 mode 0 top 112 left 1 modified 1 | undo 240:f30f1a5cbc47b449 ranges b9fdf28ce3dbce8f | "
      "changes 240 status 1x214 | text bea925d778f52b33 caret 16,50 sel 11,50-16,50 mode 0 top 50 left 1 modified 0 | redo 240:7d170c0caa54ec79 ranges b9fdf28ce3dbce8f | "
      "changes 240 status 1x214 | text 52eca5a394d8c0f1 caret 4,120 sel 4,120-4,120 mode 0 top 103 left 1 modified 1 | undo 240:f30f1a5cbc47b449 ranges b9fdf28ce3dbce8f");
  row("aborted", "thing", "thang", false, all, "a",
      "hits 57 counts 57 prompts 0 changes 1 status 1x214 | text d01ef70406e759c9 caret 27,32 sel 22,32-27,32 mode 0 top 24 left 1 modified 1 | undo 112:73ccd73a8a8544f7 ranges b9fdf28ce3dbce8f | "
      "changes 112 status 1x214 | text bea925d778f52b33 caret 7,1 sel 2,1-7,1 mode 0 top 1 left 1 modified 0 | redo 112:9ef3bdecdbe0e907 ranges b9fdf28ce3dbce8f | "
      "changes 112 status 1x214 | text d01ef70406e759c9 caret 21,32 sel 21,32-21,32 mode 0 top 15 left 1 modified 1 | undo 112:73ccd73a8a8544f7 ranges b9fdf28ce3dbce8f");
  row("regex groups", "(th)(ing)", "$2$1", true, all, "",
      "hits 480 counts 480 prompts 0 changes 1 status 1x214 | text fe22cf95a4ada4cf caret 17,280 sel 17,280-17,280 mode 0 top 263 left 1 modified 1 | undo 960:ff94ff77b5d7c03e ranges b9fdf28ce3dbce8f | "
      "changes 960 status 1x214 | text bea925d778f52b33 caret 7,1 sel 2,1-7,1 mode 0 top 1 left 1 modified 0 | redo 960:58b1f28e60c299e8 ranges b9fdf28ce3dbce8f | "
      "changes 960 status 1x214 | text fe22cf95a4ada4cf caret 17,280 sel 17,280-17,280 mode 0 top 263 left 1 modified 1 | undo 960:ff94ff77b5d7c03e ranges b9fdf28ce3dbce8f");
  row("regex empty matches", "^", "> ", true, all, "",
      "hits 280 counts 280 prompts 0 changes 1 status 1x214 | text 2963f46377257666 caret 3,280 sel 3,280-19,280 mode 0 top 263 left 1 modified 1 | undo 280:95263e37736dd61f ranges b9fdf28ce3dbce8f | "
      "changes 280 status 1x214 | text bea925d778f52b33 caret 1,1 sel 1,1-1,1 mode 0 top 1 left 1 modified 0 | redo 280:e5243e2a41810d6b ranges b9fdf28ce3dbce8f | "
      "changes 280 status 1x214 | text 2963f46377257666 caret 3,280 sel 3,280-3,280 mode 0 top 263 left 1 modified 1 | undo 280:95263e37736dd61f ranges b9fdf28ce3dbce8f");
  row("wide to narrow", "\u2192", "->", false, all, "",
      "hits 40 counts 40 prompts 0 changes 1 status 1x214 | text e739cd0573e208da caret 16,277 sel 16,277-16,277 mode 0 top 263 left 1 modified 1 | undo 80:97d7e5ffd8b96f44 ranges b9fdf28ce3dbce8f | "
      "changes 80 status 1x214 | text bea925d778f52b33 caret 15,4 sel 14,4-15,4 mode 0 top 4 left 1 modified 0 | redo 80:57caff51633c082c ranges b9fdf28ce3dbce8f | "
      "changes 80 status 1x214 | text e739cd0573e208da caret 16,277 sel 16,277-16,277 mode 0 top 260 left 1 modified 1 | undo 80:97d7e5ffd8b96f44 ranges b9fdf28ce3dbce8f");
  row("narrow to wide", "thing", "\u0167hing", false, all, "",
      "hits 480 counts 480 prompts 0 changes 1 status 1x214 | text ae7b61c4af576569 caret 17,280 sel 17,280-17,280 mode 0 top 263 left 1 modified 1 | undo 960:ff94ff77b5d7c03e ranges b9fdf28ce3dbce8f | "
      "changes 960 status 1x214 | text bea925d778f52b33 caret 7,1 sel 2,1-7,1 mode 0 top 1 left 1 modified 0 | redo 960:956f2271167e2224 ranges b9fdf28ce3dbce8f | "
      "changes 960 status 1x214 | text ae7b61c4af576569 caret 17,280 sel 17,280-17,280 mode 0 top 263 left 1 modified 1 | undo 960:ff94ff77b5d7c03e ranges b9fdf28ce3dbce8f");
  row("latin-1", "thing", "\u00fe", false, all, "",
      "hits 480 counts 480 prompts 0 changes 1 status 1x214 | text d35dd226401f9bc6 caret 5,280 sel 5,280-5,280 mode 0 top 263 left 1 modified 1 | undo 960:f49cc267393b1e6e ranges b9fdf28ce3dbce8f | "
      "changes 960 status 1x214 | text bea925d778f52b33 caret 7,1 sel 2,1-7,1 mode 0 top 1 left 1 modified 0 | redo 960:e2d7dd3d58d4a109 ranges b9fdf28ce3dbce8f | "
      "changes 960 status 1x214 | text d35dd226401f9bc6 caret 5,280 sel 5,280-5,280 mode 0 top 263 left 1 modified 1 | undo 960:f49cc267393b1e6e ranges b9fdf28ce3dbce8f");
  row("backwards", "thing", "thang", false, all | ssoBackwards, "",
      "hits 480 counts 480 prompts 0 changes 1 status 1x214 | text c4d65e56e66ab839 caret 7,1 sel 7,1-7,1 mode 0 top 1 left 1 modified 1 | undo 960:633a91e1cb60cd8a ranges b9fdf28ce3dbce8f | "
      "changes 960 status 1x214 | text bea925d778f52b33 caret 17,280 sel 12,280-17,280 mode 0 top 263 left 1 modified 0 | redo 960:2ec579f636f538d6 ranges b9fdf28ce3dbce8f | "
      "changes 960 status 1x214 | text c4d65e56e66ab839 caret 7,1 sel 7,1-7,1 mode 0 top 1 left 1 modified 1 | undo 960:633a91e1cb60cd8a ranges b9fdf28ce3dbce8f");
  row("all after prompts", "thing", "thang", false, all | ssoPrompt, "p",
      "hits 480 counts 480 prompts 3 changes 3 status 14x214 | text c4d65e56e66ab839 caret 17,280 sel 17,280-17,280 mode 0 top 263 left 1 modified 1 | undo 960:ff94ff77b5d7c03e ranges b9fdf28ce3dbce8f | "
      "changes 956 status 1x150 | text 2651cd02fc457bc8 caret 27,1 sel 22,1-27,1 mode 0 top 1 left 1 modified 1 | redo 956:39868351daafafef ranges b9fdf28ce3dbce8f | "
      "changes 956 status 1x150 | text c4d65e56e66ab839 caret 17,280 sel 17,280-17,280 mode 0 top 263 left 1 modified 1 | undo 960:ff94ff77b5d7c03e ranges b9fdf28ce3dbce8f");
  row("word wrap", "thing", "thang thang thang", false, all, "w",
      "hits 480 counts 480 prompts 0 changes 1 status 1x214 | text 38872b5f3925f21c caret 53,280 sel 53,280-53,280 mode 0 top 382 left 1 modified 1 | undo 960:d58b5e3a50718584 ranges b9fdf28ce3dbce8f | "
      "changes 960 status 1x214 | text bea925d778f52b33 caret 7,1 sel 2,1-7,1 mode 0 top 1 left 1 modified 0 | redo 960:c1dc48e9fa45c90e ranges b9fdf28ce3dbce8f | "
      "changes 960 status 1x214 | text 38872b5f3925f21c caret 53,280 sel 53,280-53,280 mode 0 top 382 left 1 modified 1 | undo 960:d58b5e3a50718584 ranges b9fdf28ce3dbce8f");
  row("trimmed line ends", "thing", " ", false, all, "t",
      "hits 480 counts 480 prompts 0 changes 1 status 1x214 | text 8f2e319e5c67a89d caret 5,280 sel 5,280-5,280 mode 0 top 263 left 1 modified 1 | undo 960:2e948f5b989f0298 ranges b9fdf28ce3dbce8f | "
      "changes 960 status 1x214 | text bea925d778f52b33 caret 7,1 sel 2,1-7,1 mode 0 top 1 left 1 modified 0 | redo 960:3ef7b3903c990635 ranges b9fdf28ce3dbce8f | "
      "changes 960 status 1x214 | text 8f2e319e5c67a89d caret 5,280 sel 5,280-5,280 mode 0 top 263 left 1 modified 1 | undo 960:2e948f5b989f0298 ranges b9fdf28ce3dbce8f");
  row("narrow window", "thing", "thang", false, all, "n",
      "hits 480 counts 480 prompts 0 changes 1 status 1x222 | text c4d65e56e66ab839 caret 17,280 sel 17,280-17,280 mode 0 top 263 left 6 modified 1 | undo 960:ff94ff77b5d7c03e ranges b9fdf28ce3dbce8f | "
      "changes 960 status 1x222 | text bea925d778f52b33 caret 7,1 sel 2,1-7,1 mode 0 top 1 left 5 modified 0 | redo 960:e80ddefb5ff52453 ranges b9fdf28ce3dbce8f | "
      "changes 960 status 1x222 | text c4d65e56e66ab839 caret 17,280 sel 17,280-17,280 mode 0 top 263 left 6 modified 1 | undo 960:ff94ff77b5d7c03e ranges b9fdf28ce3dbce8f");
  row("narrow window, longer", "thing", "longer thing", false, all, "n",
      "hits 480 counts 480 prompts 0 changes 1 status 1x222 | text 9e3caf95ab336332 caret 38,280 sel 38,280-38,280 mode 0 top 263 left 27 modified 1 | undo 960:663488d5362188c5 ranges b9fdf28ce3dbce8f | "
      "changes 960 status 1x222 | text bea925d778f52b33 caret 7,1 sel 2,1-7,1 mode 0 top 1 left 5 modified 0 | redo 960:37a6513bcf2cd44c ranges b9fdf28ce3dbce8f | "
      "changes 960 status 1x222 | text 9e3caf95ab336332 caret 38,280 sel 38,280-38,280 mode 0 top 263 left 27 modified 1 | undo 960:663488d5362188c5 ranges b9fdf28ce3dbce8f");
  row("narrow window, caret kept in lines", "thing", "longer thing", false, all, "ne",
      "hits 480 counts 480 prompts 0 changes 1 status 1x222 | text 9e3caf95ab336332 caret 38,280 sel 38,280-38,280 mode 0 top 263 left 27 modified 1 | undo 960:663488d5362188c5 ranges b9fdf28ce3dbce8f | "
      "changes 960 status 1x222 | text bea925d778f52b33 caret 7,1 sel 2,1-7,1 mode 0 top 1 left 5 modified 0 | redo 960:37a6513bcf2cd44c ranges b9fdf28ce3dbce8f | "
      "changes 960 status 1x222 | text 9e3caf95ab336332 caret 38,280 sel 38,280-38,280 mode 0 top 263 left 27 modified 1 | undo 960:663488d5362188c5 ranges b9fdf28ce3dbce8f");
}

void SrcEditSearchReplaceTest::replaceAllObservableResult() {
  QFETCH(QString, search);
  QFETCH(QString, replacement);
  QFETCH(bool, regex);
  QFETCH(int, options);
  QFETCH(QString, setup);
  QFETCH(QString, expected);

  TSrcEditWidgetFixture fixture{QString()};
  TSrcEdit &edit = *fixture;
  TSrcTestHighlighter highlighter;
  edit.SetHighlighter(&highlighter);
  TSrcEditSearch plain;
  TSrcEditRegexSearch pattern;
  edit.SetSearchEngine(regex ? static_cast<TSrcEditSearchCustom *>(&pattern) : &plain);
  if (setup.contains(u'w'))
    edit.SetWordWrap(true);
  if (setup.contains(u'n')) {
    edit.resize(edit.width() - (edit.CharsInWindow() - 12) * edit.CharWidth(), edit.height());
    QCoreApplication::processEvents();
  }
  if (setup.contains(u'e'))
    edit.SetOptions(edit.Options() & ~eoScrollPastEol);
  if (setup.contains(u't'))
    edit.SetOptions(edit.Options() | eoTrimTrailingSpaces | eoScrollPastEol);
  edit.SetText(ReplaceFixture());
  edit.ClearUndo();
  if (setup.contains(u'c'))
    edit.SetCaretXY(BufferCoord(5, 100));
  if (setup.contains(u's')) {
    edit.SetCaretXY(BufferCoord(3, 50));
    edit.SetBlockEnd(BufferCoord(8, 120));
  }

  int counts = 0, changes = 0, statusCalls = 0, prompts = 0;
  TSrcStatusChanges status = 0;
  edit.OnReplaceCount = [&](TCustomSrcEdit *, bool &abort) { abort = ++counts == 57 && setup.contains(u'a'); };
  edit.OnChange = [&](TCustomSrcEdit *) { ++changes; };
  edit.OnStatusChange = [&](TCustomSrcEdit *, TSrcStatusChanges c) {
    ++statusCalls;
    status |= c;
  };
  edit.OnReplaceText = [&](TCustomSrcEdit *, const QString &, const QString &, int, int, TSrcReplaceAction &action) {
    action = ++prompts < 3 ? raReplace : raReplaceAll;
  };

  const int hits = edit.SearchReplace(search, replacement, TSrcSearchOptions(options));
  QStringList seen;
  seen << QStringLiteral("hits %1 counts %2 prompts %3 changes %4 status %5x%6").arg(hits).arg(counts).arg(prompts)
              .arg(changes).arg(statusCalls).arg(status);
  seen << ViewState(edit) << QStringLiteral("undo %1 ranges %2").arg(ListDigest(*edit.UndoList()), RangeDigest(edit));
  // Undo and redo report their own status and changes.
  const auto replayed = [&] {
    const QString events = QStringLiteral("changes %1 status %2x%3").arg(changes).arg(statusCalls).arg(status);
    changes = statusCalls = 0;
    status = 0;
    return events;
  };
  replayed();
  edit.Undo();
  seen << replayed() << ViewState(edit)
       << QStringLiteral("redo %1 ranges %2").arg(ListDigest(*edit.RedoList()), RangeDigest(edit));
  edit.Redo();
  seen << replayed() << ViewState(edit)
       << QStringLiteral("undo %1 ranges %2").arg(ListDigest(*edit.UndoList()), RangeDigest(edit));
  QCOMPARE(seen.join(QStringLiteral(" | ")), expected);
  QCOMPARE(edit.PaintLock(), 0);
  if (setup.contains(u'n'))
    QCOMPARE(edit.CharsInWindow(), 12);
}

QTEST_MAIN(SrcEditSearchReplaceTest)
#include "SrcEditSearchReplace_test.moc"
