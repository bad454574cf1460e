// The code browser's analyses: the HTML outline of a 5 MB page and the selectors of a 1 MB style sheet, each split
// into the worker's part and the GUI thread's part (style tests and placement in the tree).
#include "BenchMain.h"

#include "codeassist/uCodeItem.h"
#include "codeassist/uOutlineView.h"
#include "codeassist/uPHPInspector.h"
#include "editor/SrcEdit.h"
#include "platform/highlighters/SrcWebHighlighter.h"

#include <QElapsedTimer>
#include <QTimer>

#include <ctime>

namespace {

// The longest stretch the event loop waited while it lives: a 0 ms timer measures the gaps, in wall time
// and in this thread's processor time, which a busy machine does not stretch.
class TEventLoopGaps {
public:
  TEventLoopGaps() {
    QObject::connect(&FTicks, &QTimer::timeout, [this] {
      FWidest = std::max(FWidest, double(FGap.restart()));
      const double now = CpuMs();
      FWidestCpu = std::max(FWidestCpu, now - FCpuGapStart);
      FCpuGapStart = now;
    });
    FTicks.start(0);
    FGap.start();
  }
  void Stop() { FTicks.stop(); }
  double Widest() const { return FWidest; }
  double WidestCpu() const { return FWidestCpu; }

private:
  static double CpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000 + double(now.tv_nsec) / 1e6;
  }

  QTimer FTicks;
  QElapsedTimer FGap;
  double FWidest = 0, FWidestCpu = 0, FCpuGapStart = CpuMs();
};

QString MakePage(int targetSize) {
  QString text = QStringLiteral("<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<title>Bench</title>\r\n</head>\r\n<body>\r\n");
  for (int i = 0; text.size() < targetSize; ++i)
    text += QStringLiteral("<div class=\"block\" id=\"b%1\">\r\n<!-- block %1 -->\r\n<h2>Block %1</h2>\r\n"
                           "<p>Some <b>bold</b> text, a <a href=\"p%1.html\">link</a> and <img src=\"i%1.png\"><br>"
                           "</p>\r\n<ul><li>one</li><li>two<li>three</ul>\r\n</div>\r\n")
                .arg(i);
  return text + QStringLiteral("</body>\r\n</html>\r\n");
}

QString MakeStyleSheet(int targetSize) {
  QString text;
  for (int i = 0; text.size() < targetSize; ++i)
    text += QStringLiteral("#main%1 .box%2, div.item > a:hover {\r\n  color: #%3;\r\n  margin: 0 auto;\r\n}\r\n")
                .arg(i)
                .arg(i % 50)
                .arg(i % 4096, 3, 16, QLatin1Char('0'));
  return text;
}

QString MakePhp(int targetSize) {
  QString text = QStringLiteral("<?php\n");
  for (int i = 0; text.size() < targetSize; ++i)
    text += QStringLiteral("// block %1\ninclude 'part%1.php';\ndefine('C%1', %1);\nclass K%1 extends Base {\n"
                           "  const X = 1;\n  private $v = %1;\n  public function get%1($a) { return $this->v + $a; }\n"
                           "}\nfunction f%1($x) { $y%2 = $x * 2; return $y%2; }\n$g%2 = f%1(1);\n")
                .arg(i)
                .arg(i % 100);
  return text;
}

void BM_HtmlOutlineWorker(benchmark::State &state) {
  const QString page = MakePage(5 * 1024 * 1024);
  int64_t lines = 0;
  for (auto _ : state) {
    TCodeItems outline;
    BuildHtmlOutline(page, outline);
    lines = outline.size();
  }
  state.counters["lines"] = double(lines);
  state.SetBytesProcessed(int64_t(state.iterations()) * page.size() * 2);
}
BENCHMARK(BM_HtmlOutlineWorker)->Unit(benchmark::kMillisecond);

void BM_HtmlOutlineMerge(benchmark::State &state) {
  TCodeItems outline;
  BuildHtmlOutline(MakePage(5 * 1024 * 1024), outline);
  for (auto _ : state) {
    TOutlineView tree;
    auto *root = new TOutlineNode(tree.invisibleRootItem(), QStringLiteral("a.html"));
    PlaceOutlineLines(new TOutlineNode(root, QStringLiteral("HTML")), outline);
  }
}
BENCHMARK(BM_HtmlOutlineMerge)->Unit(benchmark::kMillisecond);

// The HTML tab's fill in a shown tree as the page does it: placed in slices from the event loop, moved in,
// unfolded and laid out, then emptied again; with the longest stretch the event loop waited (a 0 ms timer
// measures the gaps, in wall time and in this thread's processor time, which a busy machine does not
// stretch) and the time until the filled tree was moved in and its last row could be shown.
void BM_HtmlOutlineFillShown(benchmark::State &state) {
  TCodeItems outline;
  BuildHtmlOutline(MakePage(5 * 1024 * 1024), outline);
  double longest = 0, longestCpu = 0, fill = 0;
  for (auto _ : state) {
    TOutlineView tree;
    tree.resize(300, 600);
    tree.show();
    auto *root = new TOutlineNode(tree.invisibleRootItem(), QStringLiteral("a.html"));
    auto *category = new TOutlineNode(root, QStringLiteral("HTML"));
    tree.expandAll();
    QCoreApplication::processEvents();
    TEventLoopGaps gaps;
    QElapsedTimer total;
    total.start();
    bool done = false;
    new TOutlineFill(1, outline, [category] { return category; },
                     [&](TOutlineNode *filled, const std::vector<TOutlineNode *> *placed) {
                       tree.ShowAddedBelow(filled, *placed);
                       tree.scrollToTop();
                       done = true;
                     },
                     15, &tree);
    while (!done)
      QCoreApplication::processEvents();
    // The rows are laid out in batches; the last row can be shown once its batch is done.
    const QModelIndex last = tree.model()->index(tree.RowCount() - 1, 0);
    while (!tree.visualRect(last).isValid())
      QCoreApplication::processEvents();
    tree.scrollTo(last);
    QCoreApplication::processEvents();
    fill = std::max(fill, double(total.elapsed()));
    tree.clear();
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 300)
      QCoreApplication::processEvents();
    gaps.Stop();
    longest = std::max(longest, gaps.Widest());
    longestCpu = std::max(longestCpu, gaps.WidestCpu());
  }
  state.counters["longest_block_ms"] = longest;
  state.counters["longest_block_cpu_ms"] = longestCpu;
  state.counters["fill_ms"] = fill;
  state.counters["lines"] = double(outline.size());
}
BENCHMARK(BM_HtmlOutlineFillShown)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CssSelectorsWorker(benchmark::State &state) {
  const QString sheet = MakeStyleSheet(1024 * 1024);
  for (auto _ : state)
    benchmark::DoNotOptimize(FindCssCandidates(sheet).size());
  state.SetBytesProcessed(int64_t(state.iterations()) * sheet.size() * 2);
}
BENCHMARK(BM_CssSelectorsWorker)->Unit(benchmark::kMillisecond);

// The GUI thread's part: a style test per candidate against the editor's highlighter, then dedupe and sort.
void BM_CssSelectorsGui(benchmark::State &state) {
  const QString sheet = MakeStyleSheet(1024 * 1024);
  TSrcWebEngine engine;
  TSrcWebHighlighter css(TSrcWebMode::Css, &engine);
  TSrcEdit edit;
  edit.SetHighlighter(&css);
  edit.SetText(sheet);
  const QList<TCssCandidate> candidates = FindCssCandidates(sheet);
  int64_t selectors = 0;
  for (auto _ : state) {
    const TCodeItems items = SelectCssSelectors(candidates, [&edit](const TCssCandidate &candidate) {
      QString token;
      TSrcHighlighterAttributes *attribute = nullptr;
      return edit.GetHighlighterAttriAtRowCol(BufferCoord(candidate.Column, candidate.Line), token, attribute) &&
             attribute &&
             attribute->Name().startsWith(QLatin1String("Css: ")) && attribute->Name().contains(QLatin1String("elector"));
    });
    selectors = items.size();
  }
  state.counters["candidates"] = double(candidates.size());
  state.counters["selectors"] = double(selectors);
}
BENCHMARK(BM_CssSelectorsGui)->Unit(benchmark::kMillisecond);

// The CSS tab of a 5 MB page with a style block: the style test the code browser makes of a candidate.
bool IsPageSelectorAt(TSrcEdit &edit, const TSrcWebHighlighter &html, const TCssCandidate &candidate) {
  const TBufferCoord pos = BufferCoord(candidate.Column, candidate.Line);
  if (pos.Line > edit.Lines()->Count())
    return false;
  QString token;
  TSrcHighlighterAttributes *attribute = nullptr;
  return edit.GetHighlighterAttriAtRowCol(pos, token, attribute) && attribute &&
         attribute->Name().startsWith(QLatin1String("Css: ")) && attribute->Name().contains(QLatin1String("elector")) &&
         (html.LanguageAt(TSrcEditHighlighterLines(edit), pos) & wlCss) != 0;
}

QString MakeStyledPage() {
  QString page = MakePage(5 * 1024 * 1024);
  page.insert(page.indexOf(QLatin1String("</head>")), QStringLiteral("<style>\r\n") + MakeStyleSheet(32 * 1024) +
                                                          QStringLiteral("</style>\r\n"));
  return page;
}

// The styled page in an editor with the HTML highlighter, and its style-test candidates.
struct TStyledPageEdit {
  TStyledPageEdit() {
    Edit.SetHighlighter(&Html);
    Edit.SetText(Page);
  }
  const QString Page = MakeStyledPage();
  TSrcWebEngine Engine;
  TSrcWebHighlighter Html{TSrcWebMode::Html, &Engine};
  TSrcEdit Edit;
  const QList<TCssCandidate> Candidates = FindCssCandidates(Page);
};

// All style tests in one go, as one block of the GUI thread.
void BM_CssSelectorsOfPageGui(benchmark::State &state) {
  TStyledPageEdit styled;
  const QList<TCssCandidate> &candidates = styled.Candidates;
  TSrcEdit &edit = styled.Edit;
  TSrcWebHighlighter &html = styled.Html;
  int64_t selectors = 0;
  for (auto _ : state)
    selectors = SelectCssSelectors(candidates, [&](const TCssCandidate &candidate) { return IsPageSelectorAt(edit, html, candidate); }).size();
  state.counters["candidates"] = double(candidates.size());
  state.counters["selectors"] = double(selectors);
}
BENCHMARK(BM_CssSelectorsOfPageGui)->Unit(benchmark::kMillisecond);

// The same tests run as the code browser runs them, a slice at a time from the event loop: the longest
// stretch the event loop waited (wall time and this thread's processor time) and the time to the end.
void BM_CssSelectorsOfPageShown(benchmark::State &state) {
  TStyledPageEdit styled;
  const QList<TCssCandidate> &candidates = styled.Candidates;
  TSrcEdit &edit = styled.Edit;
  TSrcWebHighlighter &html = styled.Html;
  double longest = 0, longestCpu = 0, total = 0;
  int slices = 0;
  for (auto _ : state) {
    TEventLoopGaps gaps;
    QElapsedTimer clock;
    clock.start();
    bool done = false;
    auto *check = new TCssSelectorCheck(candidates, [&](const TCssCandidate &candidate) { return IsPageSelectorAt(edit, html, candidate); },
                                        [&](TCodeItems) { done = true; });
    while (!done) {
      slices = check->Slices();
      QCoreApplication::processEvents();
    }
    total = std::max(total, double(clock.elapsed()));
    QCoreApplication::processEvents();
    gaps.Stop();
    longest = std::max(longest, gaps.Widest());
    longestCpu = std::max(longestCpu, gaps.WidestCpu());
  }
  state.counters["longest_block_ms"] = longest;
  state.counters["longest_block_cpu_ms"] = longestCpu;
  state.counters["total_ms"] = total;
  state.counters["slices"] = double(slices);
}
BENCHMARK(BM_CssSelectorsOfPageShown)->Unit(benchmark::kMillisecond)->Iterations(3);

// The model behind the PHP tab of a 2 MB file (the tree nodes it becomes are counted, not drawn).
void BM_PhpTabModel(benchmark::State &state) {
  const QString php = MakePhp(2 * 1024 * 1024);
  for (auto _ : state) {
    TPHPSource source;
    source.SetText(php);
    source.Comments.ScanAll();
    benchmark::DoNotOptimize(source.GetClassCount() + source.GetGlobalVariableCount());
  }
}
BENCHMARK(BM_PhpTabModel)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) { return RunQtBenchmarks(argc, argv); }
