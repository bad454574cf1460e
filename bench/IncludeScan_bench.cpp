// The include scan over 50 files of 2,000 lines (time to the last delivery, GUI time per delivery) and a parameter hint in a 1 MB PHP document.
#include "BenchMain.h"

#include "codeassist/uPHPInspector.h"
#include "codeassist/uParameterHints.h"
#include "codeassist/uPHPCodeCompletionThread.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

namespace {

// 50 include files of 2,000 lines each: functions and a class per file.
const QTemporaryDir &Folder() {
  static QTemporaryDir dir;
  static bool written = false;
  if (!written) {
    for (int file = 0; file < 50; ++file) {
      QByteArray text = "<?php\n";
      int lines = 1;
      text += "class C" + QByteArray::number(file) + " {\n  public $value;\n";
      lines += 2;
      for (int m = 0; lines < 1000; ++m, lines += 4)
        text += "  // method\n  public function m" + QByteArray::number(m) +
                "($a, $b = 1) {\n    return $a + $b;\n  }\n";
      text += "}\n";
      for (int f = 0; lines < 2000; ++f, lines += 4)
        text += "// function\nfunction f" + QByteArray::number(file) + "_" + QByteArray::number(f) +
                "($x, $y = null) {\n  return $x;\n}\n";
      QFile out(dir.filePath(QStringLiteral("inc%1.php").arg(file)));
      out.open(QIODevice::WriteOnly);
      out.write(text);
    }
    written = true;
  }
  return dir;
}

QString PageText() {
  QString text = QStringLiteral("<?php\r\n");
  for (int file = 0; file < 50; ++file)
    text += QStringLiteral("include 'inc%1.php';\r\n").arg(file);
  return text;
}

// One scan on its worker thread, as a document runs it: deliveries are queued to this thread.
void BM_IncludeScanToDelivery(benchmark::State &state) {
  const QString page = Folder().filePath(QStringLiteral("page.php"));
  const QString text = PageText();
  qint64 guiNanos = 0, deliveries = 0, entries = 0;
  for (auto _ : state) {
    QObject receiver;
    TIncludeCompletionLists held;
    TIncludeScans scans([&] { return TIncludeScans::TSnapshot{page, false, text, QStringLiteral("Konstante")}; },
                        [&](const TIncludeCompletionLists &lists) {
                          QElapsedTimer timer;
                          timer.start();
                          held = lists;
                          guiNanos += timer.nsecsElapsed();
                          ++deliveries;
                        });
    scans.Start();
    scans.WaitForIdle();
    entries = held.FunctionNames.size() + held.ClassEntries.size();
  }
  state.counters["deliveries"] = double(deliveries) / double(state.iterations());
  state.counters["entries"] = double(entries);
  state.counters["gui_us_per_delivery"] = deliveries ? double(guiNanos) / double(deliveries) / 1000.0 : 0.0;
}
BENCHMARK(BM_IncludeScanToDelivery)->Unit(benchmark::kMillisecond)->UseRealTime();

// A 1 MB PHP document of functions; the caret behind the second comma of a call of the last one.
void BM_ParameterHintIn1MB(benchmark::State &state) {
  QString text = QStringLiteral("<?php\r\n");
  int f = 0;
  while (text.size() < 1024 * 1024)
    text += QStringLiteral("function fn%1($a, $b = 2, $c = 3) {\r\n  return $a + $b + $c;\r\n}\r\n").arg(f++);
  const QString line = QStringLiteral("$r = fn%1(1, strlen('a,b'), ").arg(f - 1);
  text += line;
  TIncludeCompletionLists includes;
  TParameterHintInput in;
  in.Line = line;
  in.CaretX = int(line.size()) + 1;
  in.IsPhpStringAt = [](int) { return false; };
  in.DocumentText = text;
  in.Includes = &includes;
  in.PhpFunctionNames = QStringList{"strlen"};
  in.PhpFunctionItems = QStringList{"\\style{+B}strlen\\style{-B} string str"};
  // Arg 1: the model the document keeps between hints (the caret moved, the text did not change).
  TPHPSource kept;
  if (state.range(0) == 1)
    in.Source = &kept;
  for (auto _ : state) {
    const TParameterHint hint = FindParameterHint(in);
    if (!hint.Found || hint.ParamIndex != 2)
      state.SkipWithError("no hint");
  }
}
BENCHMARK(BM_ParameterHintIn1MB)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1);

} // namespace

int main(int argc, char **argv) { return RunQtBenchmarks(argc, argv); }
