// Benchmark: comparing two 100,000-line files with 1% changed lines.
#include "bench/BenchMain.h"
#include "tools/DiffUnit.h"
#include "tools/HashUnit.h"
#include "tools/uFileView.h"

#include <QApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kLines = 100000;

// Two files: B is A with 1% of its lines changed (a third modified, a third
// deleted, a third replaced by two new lines), spread at random.
struct TFixture {
  QTemporaryDir Dir;
  QStringList A, B;
  QString PathA, PathB;

  TFixture() {
    QRandomGenerator rng(42);
    for (int i = 0; i < kLines; ++i)
      A << QStringLiteral("    <td class=\"cell-%1\">%2 value %3</td>").arg(i % 17).arg(i).arg(rng.generate() % 1000);
    for (int i = 0; i < kLines; ++i) {
      if (rng.bounded(100) != 0) {
        B << A[i];
        continue;
      }
      switch (rng.bounded(3)) {
      case 0: B << A[i] + QStringLiteral(" changed"); break;
      case 1: break;
      default: B << QStringLiteral("new %1").arg(i) << QStringLiteral("new %1b").arg(i); break;
      }
    }
    PathA = Dir.filePath(QStringLiteral("a.html"));
    PathB = Dir.filePath(QStringLiteral("b.html"));
    Write(PathA, A);
    Write(PathB, B);
  }
  static void Write(const QString &path, const QStringList &lines) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
      f.write(lines.join(QStringLiteral("\r\n")).toUtf8());
  }
};

TFixture &Fixture() {
  static TFixture fixture;
  return fixture;
}

std::vector<int32_t> Hashes(const QStringList &lines) {
  std::vector<int32_t> out;
  out.reserve(size_t(lines.size()));
  for (const QString &line : lines)
    out.push_back(int32_t(HashLine(line, true, true)));
  return out;
}

// Hashing and the difference engine alone.
void BM_DiffHashAndEngine(benchmark::State &state) {
  TFixture &f = Fixture();
  TDiff diff;
  diff.SetProcessMessages(false);
  for (auto _ : state) {
    const std::vector<int32_t> a = Hashes(f.A), b = Hashes(f.B);
    if (!diff.Execute(a.data(), b.data(), int(a.size()), int(b.size())))
      state.SkipWithError("comparison failed");
    benchmark::DoNotOptimize(diff.Count());
  }
  state.counters["runs"] = diff.Count();
}
BENCHMARK(BM_DiffHashAndEngine)->Unit(benchmark::kMillisecond);

// What the user waits for: both files read, compared and shown in the panes.
void BM_DiffFilesInWindow(benchmark::State &state) {
  TFixture &f = Fixture();
  TFilesFrame frame;
  frame.resize(1000, 700);
  for (auto _ : state) {
    frame.LoadFile(f.PathA, true);
    frame.LoadFile(f.PathB, false);
    QSignalSpy spy(&frame, &TFilesFrame::ComparisonFinished);
    frame.Compare();
    if (!spy.wait(60000) || !spy.first().first().toBool())
      state.SkipWithError("comparison failed");
  }
}
BENCHMARK(BM_DiffFilesInWindow)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) { return RunQtBenchmarks(argc, argv); }
