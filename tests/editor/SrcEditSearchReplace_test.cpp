// Tests of search and replace in the editor control: scope, direction, prompt answers,
// undo steps, the replace-count hook and regular-expression replacement per line.
#include "editor/SrcEdit.h"
#include "platform/search/SrcEditRegexSearch.h"
#include "platform/search/SrcEditSearch.h"

#include <QRegularExpression>
#include <QtTest>

namespace {

QString Joined(const QStringList &lines) { return lines.join(QStringLiteral("\r\n")); }

constexpr TSrcSearchOptions PromptAll = ssoReplace | ssoReplaceAll | ssoPrompt | ssoEntireScope;
constexpr TSrcSearchOptions ReplaceAll = ssoReplace | ssoReplaceAll | ssoEntireScope;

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

QTEST_MAIN(SrcEditSearchReplaceTest)
#include "SrcEditSearchReplace_test.moc"
