// Expanding a code template with 1,000 to 8,000 "$var:" placeholders: the variables dialog built
// for them, and the placeholders replaced by their values. Both grow linearly with the count.
#include "bench/BenchMain.h"
#include "codeassist/uCodeTemplate.h"
#include "codeassist/uReplaceVars.h"

#include <QApplication>
#include <QCoreApplication>
#include <QStringList>

#include <benchmark/benchmark.h>

namespace {

QString TemplateText(int count) {
  QString text;
  for (int i = 0; i < count; ++i)
    text += QStringLiteral("<td class=\"$var:class%1$\">$var:Cell%1$</td>$line_break$").arg(i);
  return text;
}

void BM_ExpandVariables(benchmark::State &state) {
  const QString text = TemplateText(int(state.range(0)));
  TCodeTemplateHooks hooks;
  hooks.AskVariables = [](const QStringList &names, const QString &, QStringList &values) {
    values = names;
    return true;
  };
  qsizetype size = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(size = ExpandCodeTemplate(text, TCodeTemplateMode::Insert, hooks).Text.size());
  state.counters["placeholders"] = double(2 * state.range(0));
}
BENCHMARK(BM_ExpandVariables)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);

void BM_VariablesDialog(benchmark::State &state) {
  const QString text = TemplateText(int(state.range(0)));
  const QStringList names = SnippetVariables(text);
  for (auto _ : state) {
    TformReplaceVars dialog(nullptr, names, text);
    dialog.show();
    // What the dialog's event loop does before the user sees it.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(dialog.Values().size());
  }
  state.counters["rows"] = double(names.size());
}
BENCHMARK(BM_VariablesDialog)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return RunQtBenchmarks(argc, argv); }
