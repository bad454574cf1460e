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

// Breaks stand between lines only, so three lines hold two breaks and the last line has no ending.
QString Joined(const QStringList &lines) { return lines.join(QStringLiteral("\r\n")); }

// Both sets cover the entire scope, so the caret position does not limit them. They differ only in
// the prompt flag; tests add or remove single flags from here.
constexpr TSrcSearchOptions PromptAll = ssoReplace | ssoReplaceAll | ssoPrompt | ssoEntireScope;
constexpr TSrcSearchOptions ReplaceAll = ssoReplace | ssoReplaceAll | ssoEntireScope;

// Shortens a text to the first 16 hex digits of its hash, which keeps the recorded figures
// readable. A mismatch tells that the text differs, not where, so a failing row has to be
// inspected by printing the text itself.
QString Sha(const QString &text) {
  return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
}

QString Pos(TBufferCoord p) { return QStringLiteral("%1,%2").arg(p.Char).arg(p.Line); }

// 280 lines with hits alone, several and none on a line, a tab, a character above
// 255, blanks around a hit at the line end, and comments that the test highlighter
// carries over line ends.
QString ReplaceFixture() {
  // One round of these nine lines holds 3+1+2+3+0+0+3+1+1 = 14 hits of "thing". 280 lines are 31
  // rounds and one more first line, so 31 * 14 + 3 = 437 hits, the figure in most rows below.
  // Changing a line here invalidates the recorded figures.
  const QStringList kinds = {"\tthing = \"thing\"; // thing", "/* thing",     "  thing */ thing",
                             "r\u00e9sum\u00e9 thing \u2192 thing thing",  "",  "no hit here",
                             "thingthing thing", "x thing \t", "y  thing"};
  QStringList lines;
  for (int i = 0; i < 280; ++i)
    lines << kinds[i % kinds.size()];
  return Joined(lines);
}

// What a user or a program can see of the control: text, caret, selection, view,
// status, undo steps and highlighter ranges.
QString ViewState(TSrcEdit &edit) {
  // The text goes in as a digest, the rest in clear, so a failure in caret, selection or scrolling
  // can be read straight from the message. Undo items and highlighter ranges are digested apart by
  // the two functions below.
  return QStringLiteral("text %1 caret %2 sel %3-%4 mode %5 top %6 left %7 modified %8 width %9")
      .arg(Sha(edit.Text()), Pos(edit.CaretXY()), Pos(edit.BlockBegin()), Pos(edit.BlockEnd()))
      .arg(int(edit.ActiveSelectionMode()))
      .arg(edit.TopLine())
      .arg(edit.LeftChar())
      .arg(int(edit.Modified()))
      .arg(edit.MaxScrollWidth());
}

// The items are hashed in list order, so the same edits made in another order give another digest:
// the backwards row ends with the same text as the forwards one but has a different undo digest.
// The count stays in clear in front.
QString ListDigest(const TSrcEditUndoList &list) {
  QString all;
  for (int i = 0; i < list.ItemCount(); ++i) {
    const TSrcEditUndoItem &item = list.Items(i);
    all += QStringLiteral("%1 %2 %3 %4 %5|").arg(int(item.Reason)).arg(Pos(item.StartPos), Pos(item.EndPos), item.Text)
               .arg(int(item.SelectionMode));
  }
  return QStringLiteral("%1:%2").arg(list.ItemCount()).arg(Sha(all));
}

// Folds the highlighter's stored value for each line into one digest. It shows a comment that now
// reaches over more or fewer lines, which the text digest alone cannot tell from a correct rescan.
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
  void replaceBeyondScrollWidthActsOnRealPosition_data();
  void replaceBeyondScrollWidthActsOnRealPosition();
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
  // Five separate answers make five undo steps, and Undo takes them back from the last hit to the
  // first. The count and the number of prompts are both 5.
  QTest::newRow("yes to all five")
      << "yyyyy" << Joined({"dog dog", "dog", "dog dog"}) << 5 << 5
      << QStringList{Joined({"dog dog", "dog", "dog cat"}), Joined({"dog dog", "dog", "cat cat"}),
                     Joined({"dog dog", "cat", "cat cat"}), Joined({"dog cat", "cat", "cat cat"}), orig};
  // The count is of hits visited, not of replacements: hits 2 and 4 are replaced, yet 5 is
  // returned. Skipped hits leave no undo step, so two Undo calls restore the text.
  QTest::newRow("no and yes alternate")
      << "nynyn" << Joined({"cat dog", "cat", "dog cat"}) << 5 << 5
      << QStringList{Joined({"cat dog", "cat", "cat cat"}), orig};
  // The first "y" is a step of its own; the "a" replaces the hit it was asked for and the three
  // after it as one step. Hence two prompts and two Undo calls for five replacements.
  QTest::newRow("all after the first")
      << "ya" << Joined({"dog dog", "dog", "dog dog"}) << 5 << 2
      << QStringList{Joined({"dog cat", "cat", "cat cat"}), orig};
  QTest::newRow("all after a skip")
      << "na" << Joined({"cat dog", "dog", "dog dog"}) << 5 << 2 << QStringList{orig};
  // The hit at which the user cancels is still counted, so the result is 3 although only two were
  // replaced. The two replacements made before stay in the text.
  QTest::newRow("cancel on the third")
      << "yyc" << Joined({"dog dog", "cat", "cat cat"}) << 3 << 3
      << QStringList{Joined({"dog cat", "cat", "cat cat"}), orig};
  // Nothing is replaced, so the list of undo texts is empty and only the last comparison with the
  // original applies. The count is still 1.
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
    // Once the letters run out the answer is cancel, so a prompt too many ends the run and shows
    // up in the comparison of prompt counts.
    const QChar a = asked < answers.size() ? answers[asked] : QChar(u'c');
    ++asked;
    action = a == u'y' ? raReplace : a == u'n' ? raSkip : a == u'a' ? raReplaceAll : raCancel;
  };

  QCOMPARE(edit.SearchReplace(QStringLiteral("cat"), QStringLiteral("dog"), PromptAll), count);
  QCOMPARE(edit.Text(), expected);
  QCOMPARE(asked, prompts);
  // Stored as x = column and y = line, the reverse of the order in which the handler receives
  // them. Reading the first entry needs at least one prompt, which the data rows guarantee.
  QCOMPARE(where.first(), QPoint(1, 1));

  for (const QString &step : undoTexts) {
    edit.Undo();
    QCOMPARE(edit.Text(), step);
  }
  QCOMPARE(edit.Text(), orig);
}

void SrcEditSearchReplaceTest::unpromptedReplaceAllIsOneUndoStep() {
  QStringList lines;
  // Each line has ten hits, so 10000 lines give 100000. The number in the middle makes the lines
  // differ, so lines that were swapped or lost would be noticed after Undo.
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
  // The replacement does not contain the search text, so a remaining "thing" can only be a hit
  // that was missed.
  QVERIFY(!edit.Text().contains(QStringLiteral("thing")));
  QCOMPARE(edit.Text().count(QStringLiteral("thang")), 100000);
  QCOMPARE(edit.Lines()->Count(), 10000);

  // One block, although it holds far more steps than the undo limit.
  QVERIFY(edit.MaxUndo() < 100000);
  // The whole run reports a single change. The handler was attached after SetText, so loading the
  // text is not counted.
  QCOMPARE(changes, 1);
  edit.Undo();
  QCOMPARE(edit.Text(), orig);
  // One Undo emptied the list: the run was a single step, and loading the text had left none
  // behind it.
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
  // The test means nothing unless the group is larger than the limit, so this is checked first. A
  // higher default limit calls for more lines.
  QVERIFY(edit.MaxUndo() < 1100);

  QCOMPARE(edit.SearchReplace(QStringLiteral("a"), QStringLiteral("b"), ReplaceAll), 1100);
  const QString after = edit.Text();
  // The second round sends the group through both lists again, after it has already been rebuilt
  // once by a redo. A part lost on the way would show as a text only half changed, or as a step
  // left over.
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
  // Exactly the forward list in reverse: direction changes the order, not the set of hits.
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
  // Skipped hits are counted too, so the result equals the number of prompts even though the text
  // stays as it was.
  QCOMPARE(n, int(seen.size()));
  QCOMPARE(edit.Text(), orig);

  // A plain find stops at the first hit and selects it.
  edit.SetCaretXY(BufferCoord(4, 2));
  // With the two flags cleared only direction and scope remain, so this is a find with no
  // replacement. The caret was set again just before, because the counting run may have moved it.
  QCOMPARE(edit.SearchReplace(QStringLiteral("ab"), QString(),
                              TSrcSearchOptions(options) & ~TSrcSearchOptions(ssoReplaceAll | ssoPrompt)),
           1);
  const TBufferCoord b = edit.BlockBegin(), e = edit.BlockEnd();
  QCOMPARE(QStringLiteral("%1,%2-%3,%4").arg(b.Char).arg(b.Line).arg(e.Char).arg(e.Line), firstFind);
  // The caret lands on the side the search is heading for, the start of the hit when going
  // backwards and the end when going forwards, so that a repeated search can continue from there.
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
  // Sets abort to true on the third call only. The hook is asked before the replacement is made,
  // so two hits are replaced while the result counts three.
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
  // A new editor has no search engine, and asking it to search raises an error instead of
  // returning 0. The call comes before SetSearchEngine for that reason.
  QVERIFY_THROWS_EXCEPTION(ESrcEditError, edit.SearchReplace(QStringLiteral("a"), QString(), ReplaceAll));

  TSrcEditSearch engine;
  edit.SetSearchEngine(&engine);
  int events = 0;
  // Both handlers feed one counter, so zero means that neither a transient paint nor a prompt took
  // place: an empty search text returns before it touches the view.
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
  // On "aaaa" only the first letter may change, giving "baaa". A search that took the rest of the
  // line for a new line would match the anchor again.
  QTest::newRow("start anchor") << "^a" << "b" << "b" << 0;
  QTest::newRow("end anchor") << R"(\d$)" << "#" << "#" << 0;
  // On "aaaa" the result is "aXXX". The third letter matches because the original has an "a"
  // before it; a search in the text already changed would see an X there and miss it.
  QTest::newRow("look-behind") << "(?<=a)a" << "X" << "X" << 0;
  // The mirror case: "aaaa" becomes "<a><a><a>a". The letter that is looked at ahead is not part
  // of the hit and must be available as the next hit.
  QTest::newRow("look-ahead") << "(a)(?=a)" << "<$1>" << R"(<\1>)" << 0;
  // A group that took no part expands to nothing: "xy y xxy" becomes "[x] [] x[x]".
  QTest::newRow("optional group left out") << "(x)?y" << "[$1]" << R"([\1])" << 0;
  // Matches of no length must still move the search on, or it would stay in place for ever. "aaaa"
  // becomes "-a-a-a-a-", and the empty line becomes a single "-".
  QTest::newRow("empty matches") << "z*" << "-" << "-" << 0;
  // "Cat cat concat CAT" becomes "dog dog concat dog": case is ignored without ssoMatchCase, and
  // the word boundary protects "concat". The next row, with the flag, changes only the first word.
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

  // The reference expression must follow the control's rule that case is ignored unless
  // ssoMatchCase is given.
  QRegularExpression re(pattern, (options & ssoMatchCase) ? QRegularExpression::NoPatternOption
                                                          : QRegularExpression::CaseInsensitiveOption);
  QVERIFY(re.isValid());
  QStringList expected;
  // Taken by value, because replace changes the string in place and the list is constant.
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
                                      // n: a window 12 characters wide; e: no scrolling past line ends;
                                      // d: the options of a document window; m: a scroll width of 20
  QTest::addColumn<QString>("expected");

  const int all = ReplaceAll | ssoMatchCase;
  const auto row = [&](const char *name, const QString &search, const QString &replacement, bool regex, int options,
                       const QString &setup, const QString &expected) {
    QTest::newRow(name) << search << replacement << regex << options << setup << expected;
  };
  // The figures come in three parts: after the run, after one Undo and after one Redo. Each gives
  // the events, then the view, then the undo or redo list with the ranges. The run makes one
  // change event and 874 items, two for each of the 437 hits; Undo and Redo report one change per
  // item.
  row("same length", "thing", "thang", false, all, "",
      "hits 437 counts 437 prompts 0 changes 1 status 1x214 | text ea777682f27d65cc caret 27,280 sel 27,280-27,280 mode 0 top 263 left 1 modified 1 width 1024 | undo 874:da2f29d9ad3382e7 ranges f84225d40ae264ea | "
      "changes 874 status 1x214 | text 07f450c66295843c caret 7,1 sel 2,1-7,1 mode 0 top 1 left 1 modified 0 width 1024 | redo 874:90bf274fff75dc13 ranges f84225d40ae264ea | "
      "changes 874 status 1x214 | text ea777682f27d65cc caret 27,280 sel 27,280-27,280 mode 0 top 263 left 1 modified 1 width 1024 | undo 874:da2f29d9ad3382e7 ranges f84225d40ae264ea");
  row("shorter", "thing", "t", false, all, "",
      "hits 437 counts 437 prompts 0 changes 1 status 1x214 | text 23be164efcd09b15 caret 15,280 sel 15,280-15,280 mode 0 top 263 left 1 modified 1 width 1024 | undo 874:fe16d29a40134941 ranges f84225d40ae264ea | "
      "changes 874 status 1x214 | text 07f450c66295843c caret 7,1 sel 2,1-7,1 mode 0 top 1 left 1 modified 0 width 1024 | redo 874:871ea7a4475edc82 ranges f84225d40ae264ea | "
      "changes 874 status 1x214 | text 23be164efcd09b15 caret 15,280 sel 15,280-15,280 mode 0 top 263 left 1 modified 1 width 1024 | undo 874:fe16d29a40134941 ranges f84225d40ae264ea");
  // The replacement contains the search text, so a run that looked again at what it had just
  // written would never end. Each of the three hits on the last line adds 7 characters, which
  // takes the caret from column 27 to 48.
  row("longer, holding the pattern", "thing", "longer thing", false, all, "",
      "hits 437 counts 437 prompts 0 changes 1 status 1x222 | text 0da1352e8a2ff70c caret 48,280 sel 48,280-48,280 mode 0 top 263 left 8 modified 1 width 1024 | undo 874:c004fba9d12351db ranges f84225d40ae264ea | "
      "changes 874 status 1x222 | text 07f450c66295843c caret 7,1 sel 2,1-7,1 mode 0 top 1 left 1 modified 0 width 1024 | redo 874:01310cc4f87a594d ranges f84225d40ae264ea | "
      "changes 874 status 1x222 | text 0da1352e8a2ff70c caret 48,280 sel 48,280-48,280 mode 0 top 263 left 8 modified 1 width 1024 | undo 874:c004fba9d12351db ranges f84225d40ae264ea");
  // Replacing with nothing only deletes, so there is one item per hit, 437 in place of 874.
  row("empty", "thing", "", false, all, "",
      "hits 437 counts 437 prompts 0 changes 1 status 1x214 | text 9248ee00688289b9 caret 12,280 sel 12,280-12,280 mode 0 top 263 left 1 modified 1 width 1024 | undo 437:31809ded879ef7b1 ranges f84225d40ae264ea | "
      "changes 437 status 1x214 | text 07f450c66295843c caret 7,1 sel 2,1-7,1 mode 0 top 1 left 1 modified 0 width 1024 | redo 437:b16449de6424904c ranges f84225d40ae264ea | "
      "changes 437 status 1x214 | text 9248ee00688289b9 caret 12,280 sel 12,280-12,280 mode 0 top 263 left 1 modified 1 width 1024 | undo 437:31809ded879ef7b1 ranges f84225d40ae264ea");
  // The new text opens comments that run over line ends, so the ranges digest changes with the
  // run. After Undo it is back at the value of the other rows, and Redo brings the changed one
  // again.
  row("opens comments", "thing", "/*", false, all, "",
      "hits 437 counts 437 prompts 0 changes 1 status 1x214 | text e9ec610a4e2639a3 caret 18,280 sel 18,280-18,280 mode 0 top 263 left 1 modified 1 width 1024 | undo 874:9de3ef062a63f5b9 ranges be378e83b6df1970 | "
      "changes 874 status 1x214 | text 07f450c66295843c caret 7,1 sel 2,1-7,1 mode 0 top 1 left 1 modified 0 width 1024 | redo 874:f9e480763f9c5c40 ranges f84225d40ae264ea | "
      "changes 874 status 1x214 | text e9ec610a4e2639a3 caret 18,280 sel 18,280-18,280 mode 0 top 263 left 1 modified 1 width 1024 | undo 874:9de3ef062a63f5b9 ranges be378e83b6df1970");
  row("from the caret", "thing", "thang", false, all & ~ssoEntireScope, "c",
      "hits 282 counts 282 prompts 0 changes 1 status 1x214 | text 0ee52ddba7514951 caret 27,280 sel 27,280-27,280 mode 0 top 263 left 1 modified 1 width 1024 | undo 564:f788e8d37862e475 ranges f84225d40ae264ea | "
      "changes 564 status 1x214 | text 07f450c66295843c caret 16,100 sel 11,100-16,100 mode 0 top 100 left 1 modified 0 width 1024 | redo 564:3f5b0b219b511694 ranges f84225d40ae264ea | "
      "changes 564 status 1x214 | text 0ee52ddba7514951 caret 27,280 sel 27,280-27,280 mode 0 top 263 left 1 modified 1 width 1024 | undo 564:f788e8d37862e475 ranges f84225d40ae264ea");
  row("in the selection", "thing", "xy", false, all | ssoSelectedOnly, "s",
      "hits 108 counts 108 prompts 0 changes 1 status 1x214 | text 6e3aae62ad494628 caret 5,120 sel 5,120-5,120 mode 0 top 112 left 1 modified 1 width 1024 | undo 216:46ec010bc132533c ranges f84225d40ae264ea | "
      "changes 216 status 1x214 | text 07f450c66295843c caret 6,52 sel 1,52-6,52 mode 0 top 52 left 1 modified 0 width 1024 | redo 216:221bdb40fbc72e77 ranges f84225d40ae264ea | "
      "changes 216 status 1x214 | text 6e3aae62ad494628 caret 5,120 sel 5,120-5,120 mode 0 top 103 left 1 modified 1 width 1024 | undo 216:46ec010bc132533c ranges f84225d40ae264ea");
  row("aborted", "thing", "thang", false, all, "a",
      "hits 57 counts 57 prompts 0 changes 1 status 1x214 | text 68d9256ac76e13c6 caret 7,37 sel 2,37-7,37 mode 0 top 29 left 1 modified 1 width 1024 | undo 112:0530fb90e8d6c8e7 ranges f84225d40ae264ea | "
      "changes 112 status 1x214 | text 07f450c66295843c caret 7,1 sel 2,1-7,1 mode 0 top 1 left 1 modified 0 width 1024 | redo 112:66fccd24feb1ecb9 ranges f84225d40ae264ea | "
      "changes 112 status 1x214 | text 68d9256ac76e13c6 caret 9,36 sel 9,36-9,36 mode 0 top 19 left 1 modified 1 width 1024 | undo 112:0530fb90e8d6c8e7 ranges f84225d40ae264ea");
  // The undo digest equals that of the "same length" row: positions and removed text are the same
  // there. What was put in shows only in the text and redo digests.
  row("regex groups", "(th)(ing)", "$2$1", true, all, "",
      "hits 437 counts 437 prompts 0 changes 1 status 1x214 | text 09a2c36413eabc95 caret 27,280 sel 27,280-27,280 mode 0 top 263 left 1 modified 1 width 1024 | undo 874:da2f29d9ad3382e7 ranges f84225d40ae264ea | "
      "changes 874 status 1x214 | text 07f450c66295843c caret 7,1 sel 2,1-7,1 mode 0 top 1 left 1 modified 0 width 1024 | redo 874:ab4bfd34ef66390d ranges f84225d40ae264ea | "
      "changes 874 status 1x214 | text 09a2c36413eabc95 caret 27,280 sel 27,280-27,280 mode 0 top 263 left 1 modified 1 width 1024 | undo 874:da2f29d9ad3382e7 ranges f84225d40ae264ea");
  // One insertion at each line start, empty lines included, so 280 hits give 280 items with
  // nothing deleted. The caret ends behind the two new characters, at column 3.
  row("regex empty matches", "^", "> ", true, all, "",
      "hits 280 counts 280 prompts 0 changes 1 status 1x214 | text b3594418ec09c036 caret 3,280 sel 3,280-29,280 mode 0 top 263 left 1 modified 1 width 1024 | undo 280:95263e37736dd61f ranges f84225d40ae264ea | "
      "changes 280 status 1x214 | text 07f450c66295843c caret 1,1 sel 1,1-1,1 mode 0 top 1 left 1 modified 0 width 1024 | redo 280:e5243e2a41810d6b ranges f84225d40ae264ea | "
      "changes 280 status 1x214 | text b3594418ec09c036 caret 3,280 sel 3,280-3,280 mode 0 top 263 left 1 modified 1 width 1024 | undo 280:95263e37736dd61f ranges f84225d40ae264ea");
  row("wide to narrow", "\u2192", "->", false, all, "",
      "hits 31 counts 31 prompts 0 changes 1 status 1x214 | text 8d9a0fba726e6454 caret 16,274 sel 16,274-16,274 mode 0 top 263 left 1 modified 1 width 1024 | undo 62:b1c2485d4f43fcbe ranges f84225d40ae264ea | "
      "changes 62 status 1x214 | text 07f450c66295843c caret 15,4 sel 14,4-15,4 mode 0 top 4 left 1 modified 0 width 1024 | redo 62:a39f8b43f75b56e3 ranges f84225d40ae264ea | "
      "changes 62 status 1x214 | text 8d9a0fba726e6454 caret 16,274 sel 16,274-16,274 mode 0 top 257 left 1 modified 1 width 1024 | undo 62:b1c2485d4f43fcbe ranges f84225d40ae264ea");
  row("narrow to wide", "thing", "\u0167hing", false, all, "",
      "hits 437 counts 437 prompts 0 changes 1 status 1x214 | text a9ad5e064032c129 caret 27,280 sel 27,280-27,280 mode 0 top 263 left 1 modified 1 width 1024 | undo 874:da2f29d9ad3382e7 ranges f84225d40ae264ea | "
      "changes 874 status 1x214 | text 07f450c66295843c caret 7,1 sel 2,1-7,1 mode 0 top 1 left 1 modified 0 width 1024 | redo 874:9f3d9a1671016435 ranges f84225d40ae264ea | "
      "changes 874 status 1x214 | text a9ad5e064032c129 caret 27,280 sel 27,280-27,280 mode 0 top 263 left 1 modified 1 width 1024 | undo 874:da2f29d9ad3382e7 ranges f84225d40ae264ea");
  row("latin-1", "thing", "\u00fe", false, all, "",
      "hits 437 counts 437 prompts 0 changes 1 status 1x214 | text 1afc5a91d479785b caret 15,280 sel 15,280-15,280 mode 0 top 263 left 1 modified 1 width 1024 | undo 874:fe16d29a40134941 ranges f84225d40ae264ea | "
      "changes 874 status 1x214 | text 07f450c66295843c caret 7,1 sel 2,1-7,1 mode 0 top 1 left 1 modified 0 width 1024 | redo 874:848ca64cd2225286 ranges f84225d40ae264ea | "
      "changes 874 status 1x214 | text 1afc5a91d479785b caret 15,280 sel 15,280-15,280 mode 0 top 263 left 1 modified 1 width 1024 | undo 874:fe16d29a40134941 ranges f84225d40ae264ea");
  row("backwards", "thing", "thang", false, all | ssoBackwards, "",
      "hits 437 counts 437 prompts 0 changes 1 status 1x214 | text ea777682f27d65cc caret 7,1 sel 7,1-7,1 mode 0 top 1 left 1 modified 1 width 1024 | undo 874:396b4ba52493c809 ranges f84225d40ae264ea | "
      "changes 874 status 1x214 | text 07f450c66295843c caret 27,280 sel 22,280-27,280 mode 0 top 263 left 1 modified 0 width 1024 | redo 874:10b5670bcbc3cb87 ranges f84225d40ae264ea | "
      "changes 874 status 1x214 | text ea777682f27d65cc caret 7,1 sel 7,1-7,1 mode 0 top 1 left 1 modified 1 width 1024 | undo 874:396b4ba52493c809 ranges f84225d40ae264ea");
  // Two single answers and then "all" make three change events. One Undo takes back only the last
  // group, 435 hits or 870 items, so the first two replacements stay and the text is still marked
  // as modified.
  row("all after prompts", "thing", "thang", false, all | ssoPrompt, "p",
      "hits 437 counts 437 prompts 3 changes 3 status 14x214 | text ea777682f27d65cc caret 27,280 sel 27,280-27,280 mode 0 top 263 left 1 modified 1 width 1024 | undo 874:da2f29d9ad3382e7 ranges f84225d40ae264ea | "
      "changes 870 status 1x150 | text 358a8d7f7daac447 caret 27,1 sel 22,1-27,1 mode 0 top 1 left 1 modified 1 width 1024 | redo 870:7f02783b2b548576 ranges f84225d40ae264ea | "
      "changes 870 status 1x150 | text ea777682f27d65cc caret 27,280 sel 27,280-27,280 mode 0 top 263 left 1 modified 1 width 1024 | undo 874:da2f29d9ad3382e7 ranges f84225d40ae264ea");
  // The top value 356 is beyond the 280 lines because it counts wrapped rows here, while the caret
  // is still given by line.
  row("word wrap", "thing", "thang thang thang", false, all, "w",
      "hits 437 counts 437 prompts 0 changes 1 status 1x214 | text 30d88a1d9f8fd483 caret 63,280 sel 63,280-63,280 mode 0 top 356 left 1 modified 1 width 1024 | undo 874:217f97095e39a36f ranges f84225d40ae264ea | "
      "changes 874 status 1x214 | text 07f450c66295843c caret 7,1 sel 2,1-7,1 mode 0 top 1 left 1 modified 0 width 1024 | redo 874:5ec758dc3f90dd18 ranges f84225d40ae264ea | "
      "changes 874 status 1x214 | text 30d88a1d9f8fd483 caret 63,280 sel 63,280-63,280 mode 0 top 356 left 1 modified 1 width 1024 | undo 874:217f97095e39a36f ranges f84225d40ae264ea");
  // With trimming on, the text after Undo has another digest than the fixture in the rows above,
  // so those figures cannot be copied over. The rows with document options share the digest found
  // here.
  row("trimmed line ends", "thing", " ", false, all, "t",
      "hits 437 counts 437 prompts 0 changes 1 status 1x214 | text 76431798bbf8663b caret 15,280 sel 15,280-15,280 mode 0 top 263 left 1 modified 1 width 1024 | undo 874:3fcfe9c7ea836714 ranges f84225d40ae264ea | "
      "changes 874 status 1x214 | text 08413d90cbcdf8e0 caret 7,1 sel 2,1-7,1 mode 0 top 1 left 1 modified 0 width 1024 | redo 874:fa1bb4103c80c6dc ranges f84225d40ae264ea | "
      "changes 874 status 1x214 | text 76431798bbf8663b caret 15,280 sel 15,280-15,280 mode 0 top 263 left 1 modified 1 width 1024 | undo 874:3fcfe9c7ea836714 ranges f84225d40ae264ea");
  row("narrow window", "thing", "thang", false, all, "n",
      "hits 437 counts 437 prompts 0 changes 1 status 1x222 | text ea777682f27d65cc caret 27,280 sel 27,280-27,280 mode 0 top 263 left 19 modified 1 width 1024 | undo 874:da2f29d9ad3382e7 ranges f84225d40ae264ea | "
      "changes 874 status 1x222 | text 07f450c66295843c caret 7,1 sel 2,1-7,1 mode 0 top 1 left 5 modified 0 width 1024 | redo 874:90bf274fff75dc13 ranges f84225d40ae264ea | "
      "changes 874 status 1x222 | text ea777682f27d65cc caret 27,280 sel 27,280-27,280 mode 0 top 263 left 19 modified 1 width 1024 | undo 874:da2f29d9ad3382e7 ranges f84225d40ae264ea");
  row("narrow window, longer", "thing", "longer thing", false, all, "n",
      "hits 437 counts 437 prompts 0 changes 1 status 1x222 | text 0da1352e8a2ff70c caret 48,280 sel 48,280-48,280 mode 0 top 263 left 40 modified 1 width 1024 | undo 874:c004fba9d12351db ranges f84225d40ae264ea | "
      "changes 874 status 1x222 | text 07f450c66295843c caret 7,1 sel 2,1-7,1 mode 0 top 1 left 5 modified 0 width 1024 | redo 874:01310cc4f87a594d ranges f84225d40ae264ea | "
      "changes 874 status 1x222 | text 0da1352e8a2ff70c caret 48,280 sel 48,280-48,280 mode 0 top 263 left 40 modified 1 width 1024 | undo 874:c004fba9d12351db ranges f84225d40ae264ea");
  row("document options", "thing", "t", false, all, "d",
      "hits 437 counts 437 prompts 0 changes 1 status 1x214 | text 78c045e7cfd2ea45 caret 15,280 sel 15,280-15,280 mode 0 top 263 left 1 modified 1 width 1024 | undo 874:0f298eb12cbc0a6a ranges f84225d40ae264ea | "
      "changes 874 status 1x214 | text 08413d90cbcdf8e0 caret 7,1 sel 2,1-7,1 mode 0 top 1 left 1 modified 0 width 1024 | redo 874:42a6840717917929 ranges f84225d40ae264ea | "
      "changes 874 status 1x214 | text 78c045e7cfd2ea45 caret 15,280 sel 15,280-15,280 mode 0 top 263 left 1 modified 1 width 1024 | undo 874:0f298eb12cbc0a6a ranges f84225d40ae264ea");
  row("document options, blank", "thing", " ", false, all, "d",
      "hits 437 counts 437 prompts 0 changes 1 status 1x214 | text 76431798bbf8663b caret 15,280 sel 15,280-15,280 mode 0 top 263 left 1 modified 1 width 1024 | undo 874:3fcfe9c7ea836714 ranges f84225d40ae264ea | "
      "changes 874 status 1x214 | text 08413d90cbcdf8e0 caret 7,1 sel 2,1-7,1 mode 0 top 1 left 1 modified 0 width 1024 | redo 874:fa1bb4103c80c6dc ranges f84225d40ae264ea | "
      "changes 874 status 1x214 | text 76431798bbf8663b caret 15,280 sel 15,280-15,280 mode 0 top 263 left 1 modified 1 width 1024 | undo 874:3fcfe9c7ea836714 ranges f84225d40ae264ea");
  row("document options, narrow window", "thing", "longer thing", false, all, "dn",
      "hits 437 counts 437 prompts 0 changes 1 status 1x222 | text 0314a058719507f0 caret 48,280 sel 48,280-48,280 mode 0 top 263 left 40 modified 1 width 1024 | undo 874:8442a03b01dc06f9 ranges f84225d40ae264ea | "
      "changes 874 status 1x222 | text 08413d90cbcdf8e0 caret 7,1 sel 2,1-7,1 mode 0 top 1 left 5 modified 0 width 1024 | redo 874:9d89d3aea520eb1c ranges f84225d40ae264ea | "
      "changes 874 status 1x222 | text 0314a058719507f0 caret 48,280 sel 48,280-48,280 mode 0 top 263 left 40 modified 1 width 1024 | undo 874:8442a03b01dc06f9 ranges f84225d40ae264ea");
  // The width starts at 20 and is 29 in the figures, because the document options include
  // automatic sizing. The other figures match the row "document options".
  row("document options, short scroll width", "thing", "t", false, all, "dm",
      "hits 437 counts 437 prompts 0 changes 1 status 1x214 | text 78c045e7cfd2ea45 caret 15,280 sel 15,280-15,280 mode 0 top 263 left 1 modified 1 width 29 | undo 874:0f298eb12cbc0a6a ranges f84225d40ae264ea | "
      "changes 874 status 1x214 | text 08413d90cbcdf8e0 caret 7,1 sel 2,1-7,1 mode 0 top 1 left 1 modified 0 width 29 | redo 874:42a6840717917929 ranges f84225d40ae264ea | "
      "changes 874 status 1x214 | text 78c045e7cfd2ea45 caret 15,280 sel 15,280-15,280 mode 0 top 263 left 1 modified 1 width 29 | undo 874:0f298eb12cbc0a6a ranges f84225d40ae264ea");
  // The left column is 39 after the run but 40 after Redo. Both are recorded as they are and must
  // not be evened out.
  row("narrow window, caret kept in lines", "thing", "longer thing", false, all, "ne",
      "hits 437 counts 437 prompts 0 changes 1 status 1x222 | text 0da1352e8a2ff70c caret 48,280 sel 48,280-48,280 mode 0 top 263 left 39 modified 1 width 1024 | undo 874:c004fba9d12351db ranges f84225d40ae264ea | "
      "changes 874 status 1x222 | text 07f450c66295843c caret 7,1 sel 2,1-7,1 mode 0 top 1 left 5 modified 0 width 1024 | redo 874:01310cc4f87a594d ranges f84225d40ae264ea | "
      "changes 874 status 1x222 | text 0da1352e8a2ff70c caret 48,280 sel 48,280-48,280 mode 0 top 263 left 40 modified 1 width 1024 | undo 874:c004fba9d12351db ranges f84225d40ae264ea");
}

void SrcEditSearchReplaceTest::replaceAllObservableResult() {
  QFETCH(QString, search);
  QFETCH(QString, replacement);
  QFETCH(bool, regex);
  QFETCH(int, options);
  QFETCH(QString, setup);
  QFETCH(QString, expected);

  // The highlighter and the engines outlive the editor that holds them.
  TSrcTestHighlighter highlighter;
  TSrcEditSearch plain;
  TSrcEditRegexSearch pattern;
  // Braces are used because round ones would declare a function here.
  TSrcEditWidgetFixture fixture{QString()};
  TSrcEdit &edit = *fixture;
  edit.SetHighlighter(&highlighter);
  // The two engines have different types, so one pointer is cast to the common base for the
  // conditional to have a type.
  edit.SetSearchEngine(regex ? static_cast<TSrcEditSearchCustom *>(&pattern) : &plain);
  if (setup.contains(u'w'))
    edit.SetWordWrap(true);
  if (setup.contains(u'n')) {
    // Takes off the surplus columns, for example 68 cell widths from a window of 80. The events
    // are processed so that the resize has arrived before the text is set; the end of the test
    // checks that 12 columns were kept.
    edit.resize(edit.width() - (edit.CharsInWindow() - 12) * edit.CharWidth(), edit.height());
    QCoreApplication::processEvents();
  }
  if (setup.contains(u'e'))
    edit.SetOptions(edit.Options() & ~eoScrollPastEol);
  if (setup.contains(u'm'))
    edit.SetMaxScrollWidth(20);
  // Replaces the whole option set, so an "e" in the same setup would be lost. The "t" below comes
  // later and adds to whatever is set.
  if (setup.contains(u'd'))
    edit.SetOptions(eoAltSetsColumnMode | eoAutoIndent | eoAutoSizeMaxScrollWidth | eoDragDropEditing | eoDropFiles |
                    eoEnhanceHomeKey | eoEnhanceEndKey | eoKeepCaretX | eoRightMouseMovesCursor | eoScrollPastEol |
                    eoShowScrollHint | eoSpecialLineDefaultFg | eoTabIndent | eoTabsToSpaces | eoTrimTrailingSpaces);
  if (setup.contains(u't'))
    edit.SetOptions(edit.Options() | eoTrimTrailingSpaces | eoScrollPastEol);
  edit.SetText(ReplaceFixture());
  // Leaves only the run itself on the undo list. Caret and selection are set after the text is
  // loaded, since their lines must exist.
  edit.ClearUndo();
  if (setup.contains(u'c'))
    edit.SetCaretXY(BufferCoord(5, 100));
  if (setup.contains(u's')) {
    edit.SetCaretXY(BufferCoord(3, 50));
    edit.SetBlockEnd(BufferCoord(8, 120));
  }

  int counts = 0, changes = 0, statusCalls = 0, prompts = 0;
  TSrcStatusChanges status = 0;
  // The counter goes up in every row, as it is evaluated first; only a setup with "a" turns call
  // 57 into an abort.
  edit.OnReplaceCount = [&](TCustomSrcEdit *, bool &abort) { abort = ++counts == 57 && setup.contains(u'a'); };
  edit.OnChange = [&](TCustomSrcEdit *) { ++changes; };
  edit.OnStatusChange = [&](TCustomSrcEdit *, TSrcStatusChanges c) {
    ++statusCalls;
    // The flags of separate calls are merged, so the figure tells what was reported at some time,
    // and the number beside it how often.
    status |= c;
  };
  edit.OnReplaceText = [&](TCustomSrcEdit *, const QString &, const QString &, int, int, TSrcReplaceAction &action) {
    // Prompts 1 and 2 get a plain yes and the third "all". In rows without the prompt flag the
    // recorded number of prompts is 0.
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
  // One comparison for the whole story, so a failure prints all parts side by side and shows which
  // step differs first.
  QCOMPARE(seen.join(QStringLiteral(" | ")), expected);
  QCOMPARE(edit.PaintLock(), 0);
  if (setup.contains(u'n'))
    QCOMPARE(edit.CharsInWindow(), 12);
}

// A line longer than the scroll width (auto sizing off): the hit lies past the columns the
// caret may scroll to, yet the replacement lands on the hit and undo gives the line back.
void SrcEditSearchReplaceTest::replaceBeyondScrollWidthActsOnRealPosition_data() {
  QTest::addColumn<int>("options");
  QTest::addColumn<QString>("expected");
  const QString head(1100, u'a');
  // The hits start at columns 1102 and 1108, both past the width of 1024 that the test checks. A
  // position cut back to that width would change the letters before them.
  QTest::newRow("replace all") << int(ReplaceAll) << head + "-X-X";
  QTest::newRow("replace all backwards") << int(ReplaceAll | ssoBackwards) << head + "-X-X";
  QTest::newRow("prompted") << int(PromptAll) << head + "-X-X";
  // Without the replace-all flag the run stops after one replacement, so the second "thing" stays.
  QTest::newRow("first hit only") << int(ssoReplace | ssoEntireScope) << head + "-X-thing";
}

void SrcEditSearchReplaceTest::replaceBeyondScrollWidthActsOnRealPosition() {
  QFETCH(int, options);
  QFETCH(QString, expected);
  TSrcEdit edit;
  TSrcEditSearch engine;
  edit.SetSearchEngine(&engine);
  // These three checks pin the defaults the case depends on. With automatic sizing the width would
  // grow with the line and the hits would no longer lie beyond it.
  QCOMPARE(edit.MaxScrollWidth(), 1024);
  QVERIFY(edit.Options() & eoScrollPastEol);
  QVERIFY(!(edit.Options() & eoAutoSizeMaxScrollWidth));
  const QString line = QString(1100, u'a') + QStringLiteral("-thing-thing");
  edit.SetText(Joined({line, QStringLiteral("end")}));
  edit.ClearUndo();

  // Only some hit is required here, as the rows differ in number; the text comparison settles
  // which were replaced. No prompt handler is attached, and the prompted row still expects both
  // replacements.
  QVERIFY(edit.SearchReplace(QStringLiteral("thing"), QStringLiteral("X"), TSrcSearchOptions(options)) > 0);
  QCOMPARE(edit.Lines()->Get(0), expected);
  QCOMPARE(edit.Lines()->Get(1), QStringLiteral("end"));
  // A prompted run keeps one undo step per replacement.
  while (edit.CanUndo())
    edit.Undo();
  QCOMPARE(edit.Text(), Joined({line, QStringLiteral("end")}));
  // Replays the steps until none is left, which must put the replacements back at the same far
  // columns, whether they were one step or several.
  while (edit.CanRedo())
    edit.Redo();
  QCOMPARE(edit.Lines()->Get(0), expected);
}

QTEST_MAIN(SrcEditSearchReplaceTest)
#include "SrcEditSearchReplace_test.moc"
