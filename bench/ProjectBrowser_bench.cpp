// The project browser: scanning a generated 2,000-file project (files/s) and filling the window with 50,000 rows (ms).
#include "workspace/uProjectBrowser.h"
#include "workspace/uProjectBrowserThread.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Measures the browser's two costs separately: scanning 2,000 small PHP files, and filling a
// window from ready-made results with no disk access. The scan hands its results to a callback,
// and the loop pumps events until that has happened. Writing the files and building the result
// rows stay outside the timed loops.
void BM_ProjectBrowserScan2000(benchmark::State &state) {
  QTemporaryDir dir;
  for (int i = 0; i < 2000; ++i) {
    const QString folder = dir.filePath(QStringLiteral("site/f%1").arg(i % 40));
    QDir().mkpath(folder);
    QFile file(folder + QStringLiteral("/page%1.php").arg(i));
    file.open(QIODevice::WriteOnly);
    QByteArray text = "<html><body>\n<?php\n";
    text += "class Page" + QByteArray::number(i) + " extends Base {\n  const ID = " + QByteArray::number(i) + ";\n";
    for (int m = 0; m < 8; ++m)
      text += "  public function method" + QByteArray::number(m) + "($a, $b = 2) {\n    $x = $a + $b;\n    return $x;\n  }\n";
    text += "}\nfunction helper" + QByteArray::number(i) + "() { global $config; return $config; }\n?>\n</body></html>\n";
    file.write(text);
  }
  int files = 0;
  for (auto _ : state) {
    bool done = false;
    // Declared after done, which the callback captures by reference, so scans is destroyed first.
    TProjectBrowserScans scans(nullptr, [&](const TProjectBrowserResults &results) {
      benchmark::DoNotOptimize(results.size());
      done = true;
    });
    scans.Restart({}, dir.filePath(QStringLiteral("site/")));
    // WaitForMoreEvents sleeps until an event arrives, so the wait does not spin.
    while (!done)
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    files += 2000;
  }
  // files adds up over all passes, and kIsRate divides it by the elapsed time.
  state.counters["files/s"] = benchmark::Counter(files, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ProjectBrowserScan2000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ProjectBrowserFill50000(benchmark::State &state) {
  TProjectBrowserHost host;
  host.KindWords = {"Klasse", "Interface", "Funktion", "Konstante", "Variable"};
  TformProjectBrowser window(host, nullptr);
  TProjectBrowserResults results;
  // Row 12345 becomes Class1234->function method5($a), kind 0, in /site/f25/page493.php. The 25
  // rows that share a page number fall in different folders, so each row has its own path.
  for (int i = 0; i < 50000; ++i)
    results.append({QStringLiteral("Class%1->function method%2($a)").arg(i / 10).arg(i % 10),
                    {i % 5, QStringLiteral("/site/f%1/page%2.php").arg(i % 40).arg(i / 25), i}});
  for (auto _ : state)
    window.FillBrowser(results);
}
BENCHMARK(BM_ProjectBrowserFill50000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char **argv) {
  // Qt picks the platform plug-in while QApplication is constructed, so this must come first.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
