// The PHP code overview's two passes over a 2 MB PHP page (MB/s), to set beside the model's own parse.
#include "BenchPhp.h"
#include "plugins/ostrevin/Overview.h"

#include <benchmark/benchmark.h>

namespace {

void BM_OverviewTwoPasses(benchmark::State &state) {
  const QString text = MakePhpPage(2 * 1024 * 1024);
  const QStringList lines = ostrevin::SplitLines(text);
  qsizetype size = 0;
  for (auto _ : state) {
    QStringList work = lines;
    const QString overview = ostrevin::CreateOverview(work, 0, ostrevin::TOverviewOptions());
    size = overview.size();
    benchmark::DoNotOptimize(size);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
  state.counters["overview_chars"] = double(size);
}
BENCHMARK(BM_OverviewTwoPasses)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
