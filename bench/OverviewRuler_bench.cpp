// The gutter marks and the overview rulers of a 1,000,000-line document with 100,000 search hits.
#include "BenchMain.h"

#include "documents/uChild.h"
#include "services/uSettingsIni.h"

#include <memory>

namespace {

constexpr int kLines = 1000000;
constexpr int kHits = 100000;

// The main window's side as far as the rulers ask: 100,000 hits, one every ten lines.
struct TBenchHost : TDocumentHost {
  void SetOpenedFileMark(int, const QString &, const QString &, bool) override {}
  void SelectOpenedFile(int) override {}
  void SetStatusText(int, const QString &) override {}
  void SetSaveEnabled(bool) override {}
  void ActivateButtons(bool, bool) override {}
  bool EditorCommandsEnabled() const override { return true; }
  bool HasActiveDocument() const override { return true; }
  QString LastActivatedFile() const override { return {}; }
  void SetLastActivatedFile(const QString &) override {}
  void RefreshDocumentPanels(TformChild *) override {}
  void UpdateUndoCommands() override {}
  void ShowColumnMode(bool) override {}
  void ShowCaretLine(int) override {}
  void UpdateSelectionCommands() override {}
  void UpdatePasteCommands() override {}
  void DoPaste() override {}
  QMenu *EditorPopupMenu() const override { return nullptr; }
  bool CloseDocumentWindow(TformChild &) override { return true; }
  void GutterClick(TformChild &, TCustomSrcEdit *, Qt::MouseButton, int, int) override {}
  void ColumnSelectionOff() override {}
  std::vector<TRulerSourceItem> RulerSourceItems(const TformChild &, int) const override {
    std::vector<TRulerSourceItem> items;
    items.reserve(kHits);
    for (int i = 0; i < kHits; ++i)
      items.push_back({1 + i * (kLines / kHits), QStringLiteral("needle")});
    return items;
  }
};

TBenchHost *Host = nullptr;

TformChild &Document() {
  static std::unique_ptr<TformChild> child = [] {
    auto document = std::make_unique<TformChild>();
    QString text;
    text.reserve(kLines * 14);
    for (int n = 1; n <= kLines; ++n)
      text += QStringLiteral("line %1\n").arg(n);
    document->srcEdit->SetText(text);
    document->resize(600, 800);
    document->show();
    document->RulerSource = rsSearch;
    document->MarkSource = rsSearch;
    QCoreApplication::processEvents();
    return document;
  }();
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
    SettingsIni = new TMemIniFile();
    Host = new TBenchHost;
    SetDocumentHost(Host);
  });
}
