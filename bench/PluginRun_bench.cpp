// A whole plug-in run of result type 2 on a 100 MB document: the text handed over, copied back and put in as one step.
#include "bench/BenchMain.h"
#include "editor/SrcEdit.h"
#include "plugins/plugin_api.h"
#include "tools/uPluginHost.h"

#include <benchmark/benchmark.h>

namespace {

// A view alone stands for the main window: the run reads and changes only the text.
class TBenchSite final : public TPluginSite {
public:
  explicit TBenchSite(TSrcEdit &editor) : FEditor(editor) {}
  void *MainHandle() override { return &FEditor; }
  QByteArray DocumentText(int32_t &selStart, int32_t &selLength) override {
    return PluginDocumentText(FEditor, selStart, selLength);
  }
  void ApplyResult(int32_t type, const QByteArray &text) override { ApplyPluginResult(FEditor, type, text); }
  TPluginAnswer Answer(int32_t) override { return {}; }
  QByteArray Request(uint32_t, const QByteArray &) override { return {}; }

private:
  TSrcEdit &FEditor;
};

void ReplaceAllRun(benchmark::State &state) {
  const qsizetype bytes = qsizetype(state.range(0)) << 20;
  const QString line = QStringLiteral("<p class=\"x\">Grüße aus der Plugin-Messung, Zeile für Zeile.</p>");
  QString text;
  text.reserve(bytes + line.size() + 2);
  while (text.size() < bytes)
    text += line + QStringLiteral("\r\n");
  TSrcEdit editor;
  editor.SetText(text);
  text.clear();
  qunsetenv("HV_PLUGIN_LOG");
  qputenv("HV_PLUGIN_RESULT", "<echo>");
  qputenv("HV_PLUGIN_TYPE", "2");
  TBenchSite site(editor);
  const QString library = QStringLiteral(HV_BENCH_PLUGIN);
  qint64 handed = 0;
  for (auto _ : state) {
    if (TPluginHost::Run(library, site) != TPluginRun::Ran)
      state.SkipWithError("the plug-in did not run");
    handed += editor.Lines()->Count();
  }
  state.SetBytesProcessed(state.iterations() * bytes);
  state.counters["lines"] = double(editor.Lines()->Count());
  benchmark::DoNotOptimize(handed);
}
BENCHMARK(ReplaceAllRun)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char **argv) { return RunQtBenchmarks(argc, argv); }
