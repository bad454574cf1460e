// Tests of the line hash and the difference engine.
#include "tools/DiffUnit.h"
#include "tools/HashUnit.h"

#include <QRandomGenerator>
#include <QTimer>
#include <QtTest>
#include <zlib.h>

// Lets runs_data store the expected runs in the test table, whose cells are typed by metatype.
Q_DECLARE_METATYPE(std::vector<TDiffChange>)

namespace {

// Both ignore flags are on, so lines that differ only in case or blanks get the same value. The
// cast keeps the 32 bits and changes just how the sign is read.
std::vector<int32_t> Hashes(const QStringList &lines) {
  std::vector<int32_t> out;
  for (const QString &line : lines)
    out.push_back(int32_t(HashLine(line, true, true)));
  return out;
}

std::vector<TDiffChange> Run(const std::vector<int32_t> &a, const std::vector<int32_t> &b,
                             bool *ok = nullptr) {
  TDiff diff;
  diff.SetProcessMessages(false);
  // An empty vector may give a null data(), and Execute fails on null even when the length is 0,
  // so the address of this element is passed instead.
  static const int32_t empty = 0;
  const bool result = diff.Execute(a.empty() ? &empty : a.data(), b.empty() ? &empty : b.data(),
                                   int(a.size()), int(b.size()));
  if (ok)
    *ok = result;
  return diff.Changes();
}

// Applies the runs to A; empty optional-like flag when a run is out of order.
bool Rebuild(const std::vector<int32_t> &a, const std::vector<int32_t> &b,
             const std::vector<TDiffChange> &runs, std::vector<int32_t> &out) {
  // Walks A with i and copies unchanged lines up to each run. For A p q and B r s t, the modify
  // run (0, 0, 2) writes r s and moves i to 2; the add run (2, 2, 1) then finds two lines written
  // and appends t.
  out.clear();
  int i = 0;
  for (const TDiffChange &r : runs) {
    // Runs must be non-empty and ordered by PosA, and none may start inside lines that an earlier
    // run has used up.
    if (r.Count < 1 || r.PosA < i || r.PosA > int(a.size()))
      return false;
    while (i < r.PosA)
      out.push_back(a[size_t(i++)]);
    switch (r.Kind) {
    case dkAdd:
      // PosB is the index in B of the first added line, so it has to equal the number of lines
      // written so far.
      if (r.PosB != int(out.size()))
        return false;
      for (int n = 0; n < r.Count; ++n)
        out.push_back(b.at(size_t(r.PosB + n)));
      break;
    case dkModify:
      if (r.PosB != int(out.size()))
        return false;
      for (int n = 0; n < r.Count; ++n)
        out.push_back(b.at(size_t(r.PosB + n)));
      i += r.Count;
      break;
    case dkDelete:
      // A delete run has no lines in B and carries PosB 0.
      if (r.PosB != 0)
        return false;
      i += r.Count;
      break;
    }
  }
  // Catches a last run that reaches past the end of A, as the loop above tests just where a run
  // starts.
  if (i > int(a.size()))
    return false;
  while (i < int(a.size()))
    out.push_back(a[size_t(i++)]);
  return true;
}

// Fills the table of longest common subsequences; lines outside the subsequence must be deleted
// from A or added from B. For a b c and a x c it finds 2, so the script costs 3 + 3 - 4 = 2. The
// table grows with n times m, which suits short lists.
int ShortestScript(const std::vector<int32_t> &a, const std::vector<int32_t> &b) {
  const size_t n = a.size(), m = b.size();
  std::vector<std::vector<int>> lcs(n + 1, std::vector<int>(m + 1, 0));
  for (size_t i = 1; i <= n; ++i)
    for (size_t j = 1; j <= m; ++j)
      lcs[i][j] = a[i - 1] == b[j - 1] ? lcs[i - 1][j - 1] + 1
                                       : std::max(lcs[i - 1][j], lcs[i][j - 1]);
  return int(n + m) - 2 * lcs[n][m];
}

// A modified line counts as one delete and one add, which makes the cost comparable with
// ShortestScript: a modify run of one line costs 2.
int ScriptLength(const std::vector<TDiffChange> &runs) {
  int cost = 0;
  for (const TDiffChange &r : runs)
    cost += r.Kind == dkModify ? 2 * r.Count : r.Count;
  return cost;
}

}  // namespace

// The slots first test HashLine on its own, then the runs that TDiff gives for known and random
// lists, then the ways a run is stopped or reports progress. Run, Rebuild and ShortestScript serve
// the middle group; the last group uses TDiff directly because it needs its flags, its callback or
// its message pumping.
class DiffUnitTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void hashIsZlibCrcOfAnsiBytes();
  void hashFlags_data();
  void hashFlags();
  void latin1LinesHashAsTheirText_data();
  void latin1LinesHashAsTheirText();
  void runs_data();
  void runs();
  void collidingLinesCountAsEqual();
  void nullArrayFails();
  void runsRebuildBAndAreShortest();
  void cancelFromPumpedEventEmptiesResult();
  void stopFlagSetBeforeTheRunStopsIt();
  void progressStaysInRangeAndNeverDividesByZero();
};

void DiffUnitTest::hashIsZlibCrcOfAnsiBytes() {
  // These are the windows-1252 bytes of the text, in which ü, ß and € take one byte each, hence
  // the length of 6.
  const QByteArray ansi("gr\xFC\xDF \x80", 6);
  QCOMPARE(HashLine(QString::fromUtf8("grüß €"), false, false),
           uint32_t(crc32(0, reinterpret_cast<const Bytef *>(ansi.data()), uInt(ansi.size()))));
  QCOMPARE(HashLine(u"", false, false), 0u);
  QCOMPARE(HashLine(u" \t \t", true, true), 0u);
  QCOMPARE(HashLine(u"123456789", false, false), 0xCBF43926u);  // the CRC-32 check value
}

void DiffUnitTest::hashFlags_data() {
  QTest::addColumn<QString>("a");
  QTest::addColumn<QString>("b");
  QTest::addColumn<bool>("ignoreCase");
  QTest::addColumn<bool>("ignoreBlanks");
  QTest::addColumn<bool>("equal");
  QTest::newRow("blanks and tabs anywhere") << "if (a) {" << "\tif(a){  " << false << true << true;
  QTest::newRow("blanks count without flag") << "if (a)" << "if(a)" << false << false << false;
  QTest::newRow("ascii case") << "<DIV Class=X>" << "<div class=x>" << true << false << true;
  QTest::newRow("case counts without flag") << "Abc" << "abc" << false << true << false;
  QTest::newRow("latin-1 capitals") << "ÄÖÜ ÀÉ" << "äöü àé" << true << false << true;
  // The signs are D7 and F7, the same 20 hex apart as a capital and its small letter, so folding
  // the whole range by that offset would make them equal.
  QTest::newRow("multiplication sign is no capital") << "×" << "÷" << true << false << false;
  QTest::newRow("capitals of the 80-9F block") << "ŠŒŽŸ" << "šœžÿ" << true << false << true;
  QTest::newRow("outside the code page") << "Ωmega" << "ωmega" << true << false << true;
  // Neither letter has a windows-1252 byte; hashing one common replacement character for both
  // would make them equal.
  QTest::newRow("outside the code page stays apart") << "α" << "β" << true << true << false;
  QTest::newRow("other white space counts") << "a\u00A0b" << "ab" << true << true << false;
}

void DiffUnitTest::hashFlags() {
  QFETCH(QString, a);
  QFETCH(QString, b);
  QFETCH(bool, ignoreCase);
  QFETCH(bool, ignoreBlanks);
  QFETCH(bool, equal);
  QCOMPARE(HashLine(a, ignoreCase, ignoreBlanks) == HashLine(b, ignoreCase, ignoreBlanks), equal);
}

void DiffUnitTest::latin1LinesHashAsTheirText_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::newRow("empty") << QByteArray();
  QTest::newRow("blanks only") << QByteArray(" \t ");
  QTest::newRow("ascii") << QByteArray("  <DIV Class=\"X\">\tText</div>");
  QTest::newRow("latin-1 capitals and signs") << QByteArray("\xC4\xD6\xDC \xC0\xC9 \xD7\xF7 \xDF\xFF");
  // In Latin-1 the bytes 80 to 9F are control characters, so 8A must not be folded as the Š that
  // it is in windows-1252.
  QTest::newRow("c1 controls") << QByteArray("a\x80\x8A\x9F");
  // The length is given because the constructor would otherwise stop at the NUL.
  QTest::newRow("nul") << QByteArray("a\0B", 3);
}

// A line held as Latin-1 bytes hashes as the same line held as a string.
void DiffUnitTest::latin1LinesHashAsTheirText() {
  QFETCH(QByteArray, bytes);
  const QString text = QString::fromLatin1(bytes);
  for (const bool ignoreCase : {false, true})
    for (const bool ignoreBlanks : {false, true})
      QCOMPARE(HashLine(QLatin1StringView(bytes), ignoreCase, ignoreBlanks),
               HashLine(text, ignoreCase, ignoreBlanks));
}

void DiffUnitTest::runs_data() {
  QTest::addColumn<QStringList>("a");
  QTest::addColumn<QStringList>("b");
  QTest::addColumn<std::vector<TDiffChange>>("expected");
  using V = std::vector<TDiffChange>;
  QTest::newRow("identical") << QStringList{"a", "b"} << QStringList{"a", "b"} << V{};
  QTest::newRow("both empty") << QStringList{} << QStringList{} << V{};
  QTest::newRow("A empty") << QStringList{} << QStringList{"a", "b", "c"}
                           << V{{dkAdd, 0, 0, 3}};
  QTest::newRow("B empty") << QStringList{"a", "b", "c"} << QStringList{}
                           << V{{dkDelete, 0, 0, 3}};
  QTest::newRow("one line each") << QStringList{"x"} << QStringList{"y"} << V{{dkModify, 0, 0, 1}};
  QTest::newRow("middle line") << QStringList{"a", "b", "c"} << QStringList{"a", "x", "c"}
                               << V{{dkModify, 1, 1, 1}};
  // Changed lines pair up as a modify run, and the surplus of the longer side follows as a run of
  // its own.
  QTest::newRow("modify then add") << QStringList{"p", "q"} << QStringList{"r", "s", "t"}
                                   << V{{dkModify, 0, 0, 2}, {dkAdd, 2, 2, 1}};
  QTest::newRow("modify then delete") << QStringList{"p", "q", "r"} << QStringList{"s", "t"}
                                      << V{{dkModify, 0, 0, 2}, {dkDelete, 2, 0, 1}};
  QTest::newRow("delete at head") << QStringList{"x", "a", "b"} << QStringList{"a", "b"}
                                  << V{{dkDelete, 0, 0, 1}};
  QTest::newRow("add at tail") << QStringList{"a", "b", "c"} << QStringList{"a", "b", "c", "d"}
                               << V{{dkAdd, 3, 3, 1}};
  QTest::newRow("add inside") << QStringList{"a", "c"} << QStringList{"a", "b", "c"}
                              << V{{dkAdd, 1, 1, 1}};
  QTest::newRow("blanks and case ignored")
      << QStringList{"Foo Bar", "\tx"} << QStringList{"foobar", "X  "} << V{};
  // Line e is deleted at index 4 of A. The add of g then stands at PosA 6, the end of A, and at
  // PosB 5, since a x c d f come before it.
  QTest::newRow("two blocks")
      << QStringList{"a", "b", "c", "d", "e", "f"} << QStringList{"a", "x", "c", "d", "f", "g"}
      << V{{dkModify, 1, 1, 1}, {dkDelete, 4, 0, 1}, {dkAdd, 6, 5, 1}};
}

void DiffUnitTest::runs() {
  QFETCH(QStringList, a);
  QFETCH(QStringList, b);
  QFETCH(std::vector<TDiffChange>, expected);
  bool ok = false;
  const std::vector<TDiffChange> got = Run(Hashes(a), Hashes(b), &ok);
  QVERIFY(ok);
  QCOMPARE(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) {
    QCOMPARE(int(got[i].Kind), int(expected[i].Kind));
    QCOMPARE(got[i].PosA, expected[i].PosA);
    QCOMPARE(got[i].PosB, expected[i].PosB);
    QCOMPARE(got[i].Count, expected[i].Count);
  }
}

void DiffUnitTest::collidingLinesCountAsEqual() {
  // "plumless" and "buckeroo" are a known CRC-32 collision.
  QCOMPARE(HashLine(u"plumless", false, false), HashLine(u"buckeroo", false, false));
  // The engine sees hashes alone, so a line replaced by one with the same hash yields no run.
  const std::vector<TDiffChange> got =
      Run(Hashes({"a", "plumless", "c"}), Hashes({"a", "buckeroo", "c"}));
  QVERIFY(got.empty());
}

void DiffUnitTest::nullArrayFails() {
  TDiff diff;
  const int32_t a[] = {1, 2};
  QVERIFY(diff.Execute(a, a, 2, 2));
  // A null pointer fails even with length 0, and the failed run must leave Count at 0.
  QVERIFY(!diff.Execute(nullptr, a, 0, 2));
  QCOMPARE(diff.Count(), 0);
  QVERIFY(!diff.Execute(a, nullptr, 2, 0));
}

void DiffUnitTest::runsRebuildBAndAreShortest() {
  // The fixed seed gives the same lists each time, so a failing round can be repeated.
  QRandomGenerator rng(20261216);
  for (int round = 0; round < 4000; ++round) {
    const int alphabet = 2 + int(rng.bounded(4));
    // Mostly short lists; the last rounds reach deeper splits.
    const int most = round < 3700 ? 13 : 60;
    std::vector<int32_t> a(rng.bounded(most)), b(rng.bounded(most));
    for (auto &v : a)
      v = int32_t(rng.bounded(alphabet));
    // Half the pairs are edits of A, the rest unrelated lists.
    if (round % 2 == 0) {
      b = a;
      const int edits = 1 + int(rng.bounded(most < 20 ? 4 : 15));
      for (int e = 0; e < edits; ++e) {
        // pos may equal the size: inserting there appends, while erase and replace skip it.
        const int pos = int(rng.bounded(int(b.size()) + 1));
        switch (rng.bounded(3)) {
        case 0: b.insert(b.begin() + pos, int32_t(rng.bounded(alphabet))); break;
        case 1: if (pos < int(b.size())) b.erase(b.begin() + pos); break;
        // The two extra values do not occur in A, so some replacements match nothing.
        default: if (pos < int(b.size())) b[size_t(pos)] = int32_t(rng.bounded(alphabet + 2)); break;
        }
      }
    } else {
      for (auto &v : b)
        v = int32_t(rng.bounded(alphabet));
    }
    bool ok = false;
    const std::vector<TDiffChange> runs = Run(a, b, &ok);
    std::vector<int32_t> rebuilt;
    const auto describe = [&] {
      QStringList s;
      for (const TDiffChange &r : runs)
        s << QString("%1(%2,%3,%4)").arg(int(r.Kind)).arg(r.PosA).arg(r.PosB).arg(r.Count);
      QStringList la, lb;
      for (int v : a) la << QString::number(v);
      for (int v : b) lb << QString::number(v);
      return QString("A=%1 B=%2 runs=%3").arg(la.join(','), lb.join(','), s.join(' '));
    };
    QVERIFY2(ok, qPrintable(describe()));
    QVERIFY2(Rebuild(a, b, runs, rebuilt), qPrintable(describe()));
    QVERIFY2(rebuilt == b, qPrintable(describe()));
    // Rebuilding B is not enough, since deleting all of A and adding all of B would do that too;
    // the script must also be as short as possible.
    QVERIFY2(ScriptLength(runs) == ShortestScript(a, b), qPrintable(describe()));
  }
}

void DiffUnitTest::cancelFromPumpedEventEmptiesResult() {
  std::vector<int32_t> a(2000), b(2000);
  for (int i = 0; i < 2000; ++i) {
    a[size_t(i)] = i;
    // Every third line of B is negative and so matches nothing in A. The extra -1 is needed at i
    // 0, where -i alone would still equal A's line.
    b[size_t(i)] = i % 3 ? i : -i - 1;
  }
  TDiff diff;
  // No event loop runs before Execute, so the timer can fire only while Execute pumps messages;
  // this test therefore leaves that switched on.
  QTimer::singleShot(0, [&] { diff.CancelRequested = true; });
  QVERIFY(!diff.Execute(a.data(), b.data(), 2000, 2000));
  QCOMPARE(diff.Count(), 0);
  // The flag is cleared by the next run.
  QVERIFY(diff.Execute(a.data(), b.data(), 2000, 2000));
  QVERIFY(diff.Count() > 0);
}

void DiffUnitTest::stopFlagSetBeforeTheRunStopsIt() {
  const int32_t a[] = {1, 2, 3}, b[] = {1, 5, 3};
  // TDiff is given the flag's address, so the flag is declared first and outlives it.
  std::atomic<bool> stop{true};
  TDiff diff;
  diff.SetProcessMessages(false);
  diff.SetStopFlag(&stop);
  QVERIFY(!diff.Execute(a, b, 3, 3));
  QCOMPARE(diff.Count(), 0);
  // The caller clears this flag before the next run, whereas CancelRequested is cleared by the run
  // itself.
  stop = false;
  QVERIFY(diff.Execute(a, b, 3, 3));
  QCOMPARE(diff.Count(), 1);
}

void DiffUnitTest::progressStaysInRangeAndNeverDividesByZero() {
  std::vector<int32_t> a(3000), b(3000);
  for (int i = 0; i < 3000; ++i) {
    a[size_t(i)] = i;
    b[size_t(i)] = i % 2 ? i : -i - 1;
  }
  TDiff diff;
  QList<int> values;
  diff.OnProgress = [&](TDiff *sender, int value) {
    QCOMPARE(sender, &diff);
    values << value;
  };
  QTimer timer;
  // With an interval of 0 the timer calls DoProgress whenever the run pumps messages.
  QObject::connect(&timer, &QTimer::timeout, [&] { diff.DoProgress(); });
  timer.start(0);
  QVERIFY(diff.Execute(a.data(), b.data(), 3000, 3000));
  timer.stop();
  diff.DoProgress();  // after the run: nothing
  // The check that values arrived holds only with a high-resolution clock, so the test is skipped
  // without one.
  if (!diff.HighResolution())
    QSKIP("no monotonic clock");
  QVERIFY(!values.isEmpty());
  for (int v : values)
    QVERIFY(v >= 0);
}

QTEST_MAIN(DiffUnitTest)
#include "DiffUnit_test.moc"
