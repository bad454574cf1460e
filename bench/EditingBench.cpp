// Typing through the editor control's command pipeline at the top and in the middle of a
// large buffer: the cost per keystroke must not depend on the number of lines.
#include "bench/BenchMain.h"
#include "editor/SrcEdit.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int KeysPerRun = 10000;

// A shown editor of `lines` lines of 30-40 characters, with the caret on `caretLine`.
std::unique_ptr<TSrcEdit> MakeEditor(int lines, int caretLine) {
  auto edit = std::make_unique<TSrcEdit>();
  edit->resize(800, 600);
  edit->show();
  QStringList text;
  text.reserve(lines);
  for (int i = 0; i < lines; ++i)
    text.append(QStringLiteral("    <item id=\"%1\">value</item>").arg(i));
  edit->Lines()->Assign(text);
  edit->SetCaretXY(BufferCoord(5, caretLine));
  QCoreApplication::processEvents();
  return edit;
}

// Each keystroke is a typed character; every 40th is Enter, so lines stay short and
// line breaks (inserting lines into the buffer) are measured as well.
void TypeKeys(TSrcEdit &edit) {
  for (int i = 0; i < KeysPerRun; ++i) {
    if (i % 40 == 39)
      edit.CommandProcessor(ecLineBreak, QChar(), nullptr);
    else
      edit.CommandProcessor(ecChar, QChar(u'a' + i % 26), nullptr);
  }
}

void RunTyping(benchmark::State &state, bool middle) {
  const int lines = int(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto edit = MakeEditor(lines, middle ? lines / 2 : 1);
    state.ResumeTiming();
    TypeKeys(*edit);
    QCoreApplication::processEvents(); // the repaint the keystrokes asked for
    state.PauseTiming();
    edit.reset();
    state.ResumeTiming();
  }
  state.counters["us_per_key"] =
      benchmark::Counter(double(KeysPerRun) * double(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}

void BM_TypeTop(benchmark::State &state) { RunTyping(state, false); }
void BM_TypeMiddle(benchmark::State &state) { RunTyping(state, true); }

} // namespace

BENCHMARK(BM_TypeTop)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TypeMiddle)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv) { return RunQtBenchmarks(argc, argv); }
