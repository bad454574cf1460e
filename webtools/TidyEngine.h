// libtidy is bound in a library of its own (halvetra_tidy), loaded when tidy first runs or is asked
// about an option: a start that checks nothing does not load libtidy.
#pragma once

#include "webtools/uTidy.h"

// One run: the settings in the order they apply, the output type and where the messages go.
struct TTidyRunRequest {
  QList<QPair<QString, QString>> Settings;
  TTidyOutputMode OutputMode = tomAuto;
  bool German = true;
  const TTidy::TReportEvent *Report = nullptr;
};

struct TTidyRunResult {
  bool Done = false;  // false when libtidy gave up (a fatal error or no output)
  QString Output;
  int Errors = 0;
  int Warnings = 0;
  QString Summary;
};

// What the library does with libtidy.
struct TTidyEngine {
  bool (*IsKnownOption)(const QString &name);
  TTidyOptionKind (*OptionKind)(const QString &name);
  // libtidy's own value of a known option, as the configuration file writes it.
  QString (*DefaultValue)(const QString &name);
  TTidyRunResult (*Run)(const TTidyRunRequest &request, const QString &input);
};

// The library's one entry: its engine.
inline constexpr char kTidyLibraryEntry[] = "hvTidyEngine";
using TTidyEngineEntry = const TTidyEngine *(*)();
