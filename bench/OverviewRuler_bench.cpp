// The gutter marks and the overview rulers of a 1,000,000-line document with 100,000 search hits in the main window.
#include "BenchMain.h"

#include "app/uMain.h"
#include "documents/uChild.h"
#include "app/uMainChildren.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/uPaths.h"
#include "webtools/uSearchResult.h"
#include "webtools/SearchController.h"

#include <QTemporaryDir>

namespace {

constexpr int kLines = 1000000;
constexpr int kHits = 100000;

// A new document in the main window with 100,000 search hits in its node, one every ten lines.
TformChild &Document() {
  static TformMain *main = nullptr;
  static TformChild *child = nullptr;
  if (child)
    return *child;
  main = new TformMain;
  main->resize(1200, 900);
  main->show();
  main->NewFile();
  child = ActiveChild(*main);
  QString text;
  text.reserve(kLines * 14);
  for (int n = 1; n <= kLines; ++n)
    text += QStringLiteral("line %1\n").arg(n);
  child->srcEdit->SetText(text);
  const int file = main->Search().searchResults->AddFile(child->FileName());
  for (int i = 0; i < kHits; ++i)
    main->Search().searchResults->AddResult(file, {1 + i * (kLines / kHits), 1, 0, 6, QStringLiteral("needle")},
                                   QStringLiteral("needle"));
  child->RulerSource = rsSearch;
  child->MarkSource = rsSearch;
  QCoreApplication::processEvents();
  return *child;
}

// Clearing the old marks of both views and placing one per hit line in each.
void BM_SetFunctionMarks(benchmark::State &state) {
  TformChild &child = Document();
  for (auto _ : state) {
    child.SetFunctionMarks();
    benchmark::DoNotOptimize(child.srcEdit->Marks()->Count());
  }
  state.counters["marks"] = child.srcEdit->Marks()->Count() + child.srcEditExtra->Marks()->Count();
}
BENCHMARK(BM_SetFunctionMarks)->Unit(benchmark::kMillisecond);

// The three columns of both rulers painted anew (a resize, or the lines changed).
void BM_PaintAllRulerColumns(benchmark::State &state) {
  TformChild &child = Document();
  child.SetFunctionMarks();
  for (auto _ : state) {
    child.PaintRulers();
    child.PaintPendingRulers();
  }
}
BENCHMARK(BM_PaintAllRulerColumns)->Unit(benchmark::kMillisecond);

// The view column alone, as every caret move asks for.
void BM_PaintRulerView(benchmark::State &state) {
  TformChild &child = Document();
  for (auto _ : state) {
    child.PaintRulerView();
    child.PaintPendingRulers();
  }
}
BENCHMARK(BM_PaintRulerView)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char **argv) {
  return RunQtBenchmarks(argc, argv, [] {
    static QTemporaryDir data;
    SetProgramDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/"));
    SetUserDataDir(data.filePath(QStringLiteral("Halvetra - Morvanti")));
    CopyOriginalsToDataFolder();
    SetModalAnswerer([](const TModalRequest &) -> std::optional<TModalReply> { return TModalReply{mrOk}; });
  });
}
