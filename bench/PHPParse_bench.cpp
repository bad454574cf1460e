// Parsing a 2 MB PHP page with the PHP source model (MB/s), and scanning comments that never close.
#include "BenchPhp.h"
#include "codeassist/uPHPInspector.h"

#include <benchmark/benchmark.h>

namespace {

void BM_ParsePhpPage(benchmark::State &state) {
  const QString text = MakePhpPage(2 * 1024 * 1024);
  int classes = 0;
  for (auto _ : state) {
    TPHPSource source;
    source.RequireCloseTag = false;
    source.SetText(text);
    classes = source.GetClassCount();
    benchmark::DoNotOptimize(classes);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
  state.counters["classes"] = classes;
}
BENCHMARK(BM_ParsePhpPage)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// 20,000 block comments opened and never closed: each opening once sent the search to the end.
void BM_ScanUnclosedComments(benchmark::State &state) {
  const QString text = QStringLiteral("/* x\n").repeated(20000);
  for (auto _ : state) {
    TPHPComments comments;
    comments.SetText(text);
    comments.ScanAll();
    benchmark::DoNotOptimize(comments.GetCount());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
}
BENCHMARK(BM_ScanUnclosedComments)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
