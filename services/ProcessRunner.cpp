// The one console-program runner: a program with its arguments, its output as lines.
#include "services/ProcessRunner.h"

#include "platform/text/ProgramFiles.h"

#include <QCoreApplication>
#include <QProcess>

// Runs one external program at a time and turns its output into lines, while the caller waits and
// the event loop keeps turning. The state returned here is a single static object shared by the
// whole program. RunProcessCaptureOutput holds its busy flag for the length of a run and polls its
// abort flag after each round of events, so code run by those events can stop the program.
TProcessRunState &ProcessRunState() {
  static TProcessRunState state;
  return state;
}

bool RunProcessCaptureOutput(const QString &folder, const QString &program, const QStringList &arguments,
                             QStringList &lines, int &exitCode, QString *startError, TProcessOutput output,
                             QByteArray *rawOutput) {
  lines.clear();
  if (rawOutput)
    rawOutput->clear();
  TProcessRunState &state = ProcessRunState();
  if (state.FProcessRunning)
    return false;
  state.FProcessRunning = true;
  // The destructor drops the busy flag on each way out, a failed start included; a flag left set
  // would refuse all later runs.
  struct TClear {
    TProcessRunState &S;
    ~TClear() { S.FProcessRunning = false; }
  } clear{state};

  QProcess process;
  process.setProcessChannelMode(output == TProcessOutput::Merged ? QProcess::MergedChannels
                                                                 : QProcess::SeparateChannels);
  if (output == TProcessOutput::StandardOnly)
    process.setStandardErrorFile(QProcess::nullDevice());
  process.setInputChannelMode(QProcess::ManagedInputChannel);
  if (!folder.isEmpty())
    process.setWorkingDirectory(folder);
  process.start(program, arguments, QIODevice::ReadWrite);
  if (!process.waitForStarted(10000)) {
    if (startError)
      *startError = process.errorString();
    return false;
  }
  // Gives the program end of file on its input, so one that reads standard input does not wait
  // forever.
  process.closeWriteChannel();

  QByteArray carry;
  bool afterCr = false;  // a LF right after a CR ends no line of its own
  const auto take = [&](const QByteArray &bytes) {
    if (rawOutput)
      rawOutput->append(bytes);
    for (const char ch : bytes) {
      // Null bytes are left out of the lines but stay in rawOutput.
      if (ch == '\0')
        continue;
      if (ch == '\n' && afterCr) {
        afterCr = false;
        continue;
      }
      // Kept outside the lambda, so a CR LF pair split between two reads still counts once. The
      // bytes "a\r\n\nb" give "a", an empty line and "b".
      afterCr = ch == '\r';
      if (ch == '\r' || ch == '\n') {
        // Decoded a whole line at a time, so a multi-byte character cut by a read boundary is
        // complete again.
        lines << DecodeProgramText(carry);
        carry.clear();
      } else {
        carry += ch;
      }
    }
  };
  bool aborted = false;
  while (process.state() != QProcess::NotRunning) {
    process.waitForReadyRead(1);
    take(process.readAll());
    // Handlers run inside this call; one that starts another run gets false from the busy check.
    QCoreApplication::processEvents();
    if (state.FProcessAbort) {
      state.FProcessAbort = false;
      process.kill();
      process.waitForFinished(5000);
      aborted = true;
      break;
    }
  }
  // Picks up what arrived between the last read and the program's end; a last line without a break
  // is then added from carry.
  take(process.readAll());
  if (!carry.isEmpty())
    lines << DecodeProgramText(carry);
  exitCode = aborted ? ProcessAbortedExitCode : (process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1);
  return true;
}
