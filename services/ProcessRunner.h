// The one console-program runner: a program with its arguments, its output as lines.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The one console-program runner. The busy and abort flags are the main
// window's FProcessRunning and FProcessAbort.
struct TProcessRunState {
  bool FProcessRunning = false;
  bool FProcessAbort = false;
};

TProcessRunState &ProcessRunState();

// Which of a console program's streams become its lines.
enum class TProcessOutput {
  Merged,        // standard output and error, interleaved as written
  StandardOnly,  // standard output; what goes to standard error is dropped
};

// The exit code a run reports when the abort request ended it. No program can
// exit with it, so callers that use the output only after exit code 0 never
// take a cut-off output for a result.
inline constexpr int ProcessAbortedExitCode = -2;

// Runs a program with an argument list (never through a shell) in a working
// folder and collects its output as lines. False at once when another run is
// busy; false with `startError` set when the program cannot be started;
// otherwise true with the exit code (-1 after a crash, ProcessAbortedExitCode
// after an abort). `rawOutput`, when given, receives the same output as the
// bytes the program wrote, line breaks and all.
bool RunProcessCaptureOutput(const QString &folder, const QString &program, const QStringList &arguments,
                             QStringList &lines, int &exitCode, QString *startError = nullptr,
                             TProcessOutput output = TProcessOutput::Merged, QByteArray *rawOutput = nullptr);
