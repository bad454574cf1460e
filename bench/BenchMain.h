// The main routine of the benchmarks that need a Qt application.
#pragma once

#include "platform/shell/HeapTuning.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <functional>

// Runs the benchmarks the command line names inside a QApplication (offscreen
// unless a platform is set); `prepare` runs once the application exists.
inline int RunQtBenchmarks(int argc, char **argv, const std::function<void()> &prepare = {}) {
  // The heap as the program sets it up.
  TuneHeapForShortPauses();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (prepare)
    prepare();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
