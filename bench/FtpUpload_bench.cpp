// A 50 MB upload to a loopback FTP server: through the FTP window, through the client alone and by curl -T;
// the window's run (connect, then upload) also reports how long it takes until the first byte goes out.
#include "BenchMain.h"

#include "app/uMain.h"
#include "platform/ftp/FtpClient.h"
#include "platform/text/ProgramFiles.h"
#include "platform/ui/ModalRunner.h"
#include "services/uPaths.h"
#include "support/FtpServerFixture.h"
#include "workspace/ExplorerController.h"
#include "workspace/FtpController.h"
#include "workspace/FtpSound.h"
#include "workspace/ShellCtrls.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

namespace {

// A whole number of the 1 MB blocks that MakeUploadFile writes: 50 of them end exactly here. The
// last block would overshoot any size in between, and Arrived, which tests for equality, would
// fail.
constexpr qint64 kUploadSize = 50LL * 1024 * 1024;

QTemporaryDir &Scratch() {
  static QTemporaryDir dir;
  return dir;
}

QString LocalFolder() { return Scratch().filePath(QStringLiteral("local")); }
QString LocalFile() { return LocalFolder() + QStringLiteral("/upload.bin"); }

void MakeUploadFile() {
  QDir().mkpath(LocalFolder());
  QFile file(LocalFile());
  file.open(QIODevice::WriteOnly);
  QByteArray block(1024 * 1024, '\0');
  // Byte 7, for example, becomes (917 + 1) & 0xff = 150. The block is filled once and written
  // repeatedly, so the file repeats itself every 1 MB.
  for (qsizetype i = 0; i < block.size(); ++i)
    block[i] = char((i * 131 + i / 7) & 0xff);
  for (qint64 written = 0; written < kUploadSize; written += block.size())
    file.write(block);
}

// The window's mean upload time with the real player, for the ratio the peer's run reports.
double WindowMs = 0;

// A missing file has size 0 for QFileInfo, so a failed upload and a partial one both give false.
// Only the size is compared.
bool Arrived(const TFtpServerFixture &server) {
  return QFileInfo(server.RootPath(QStringLiteral("upload.bin"))).size() == kUploadSize;
}

void WindowUpload(benchmark::State &state) {
  TFtpServerFixture server;
  if (!server.IsRunning()) {
    state.SkipWithError("no FTP server");
    return;
  }
  // Argument: how long each chime plays (0: the real player, which is silent without an audio device).
  const int chimeMs = int(state.range(0));
  // The replacement player blocks its calling thread for the given time, so start_ms shows whether
  // a chime holds back the transfer.
  if (chimeMs > 0)
    SetFtpSoundPlayer([chimeMs](const QString &) { QThread::msleep(chimeMs); });
  double startMs = 0, totalMs = 0;
  bool complete = true;
  for (auto _ : state) {
    state.PauseTiming();
    // The server outlives the iterations; a file left by the previous one would let Arrived report
    // success for an upload that failed.
    QFile::remove(server.RootPath(QStringLiteral("upload.bin")));
    TformMain main;
    main.Ftp().idFTP->Host = server.Host();
    main.Ftp().idFTP->Port = server.Port();
    main.Ftp().idFTP->Username = server.User();
    main.Ftp().idFTP->Password = server.Password();
    main.Ftp().FFtpChangeToLocalDir = false;
    main.Explorer().DoChangeExplorerViewMode(main.Explorer().barExplorerRightFTP);
    main.Explorer().listViewExplorerLeft->SetRoot(LocalFolder());
    TShellListView *left = main.Explorer().listViewExplorerLeft;
    for (int row = 0; row < left->ItemCount(); ++row)
      if (left->GetFolder(row)->ItemCaption() == QStringLiteral("upload.bin"))
        left->selectionModel()->select(left->model()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QElapsedTimer clock;
    qint64 firstByte = -1;
    // A copy of the window's own handler, called from the replacement below so that the window
    // still gets the event.
    const auto begin = main.Ftp().idFTP->OnWorkBegin;
    main.Ftp().idFTP->OnWorkBegin = [&](TFtpWorkMode mode, qint64 maximum) {
      // Only the first call counts. The start value is -1 because 0 ms is a possible reading.
      if (firstByte < 0)
        firstByte = clock.elapsed();
      begin(mode, maximum);
    };
    state.ResumeTiming();
    // Started right after ResumeTiming, so building the window and selecting the file stay out of
    // the figures. Reading the clock after trigger() relies on the upload being finished when that
    // returns; Arrived checks this.
    clock.start();
    main.Ftp().ConnectFtp();
    main.Explorer().barExplorerMiddleUp->trigger();
    const qint64 uploaded = clock.elapsed();
    state.PauseTiming();
    startMs += double(firstByte);
    totalMs += double(uploaded);
    complete = complete && Arrived(server);
    state.ResumeTiming();
  }
  if (!complete)
    state.SkipWithError("upload incomplete");
  state.counters["start_ms"] = startMs / double(state.iterations());
  // Keeps the run with 2000 ms chimes from overwriting the mean that CurlUpload compares with its
  // own.
  if (chimeMs == 0)
    WindowMs = totalMs / double(state.iterations());
  FinishFtpSounds();
  // Takes the sleeping player out again, or it would stay set for whatever runs next in this
  // process.
  SetFtpSoundPlayer(nullptr);
}

void ClientPut(benchmark::State &state) {
  TFtpServerFixture server;
  if (!server.IsRunning()) {
    state.SkipWithError("no FTP server");
    return;
  }
  for (auto _ : state) {
    TFtpClient client;
    client.Host = server.Host();
    client.Port = server.Port();
    client.Username = server.User();
    client.Password = server.Password();
    client.Connect();
    // The file contains line feed and carriage return bytes, which an ASCII transfer may convert;
    // the size would then no longer match.
    client.SetTransferType(TFtpTransferType::Binary);
    client.Put(LocalFile(), QStringLiteral("upload.bin"), false);
    client.Disconnect();
    if (!Arrived(server))
      state.SkipWithError("upload incomplete");
  }
}

// The peer: curl -T to the same server (skipped without curl).
void CurlUpload(benchmark::State &state) {
  const QString curl = QStandardPaths::findExecutable(QStringLiteral("curl"));
  if (curl.isEmpty()) {
    state.SkipWithError("curl not installed");
    return;
  }
  TFtpServerFixture server;
  if (!server.IsRunning()) {
    state.SkipWithError("no FTP server");
    return;
  }
  const QString url = QStringLiteral("ftp://%1:%2@%3:%4/upload.bin")
                          .arg(server.User(), server.Password(), server.Host())
                          .arg(server.Port());
  QElapsedTimer clock;
  double totalMs = 0;
  for (auto _ : state) {
    // The clock also covers launching the curl process, not just the transfer.
    clock.start();
    QProcess process;
    process.start(curl, {QStringLiteral("-s"), QStringLiteral("-T"), LocalFile(), url});
    process.waitForFinished(-1);
    totalMs += double(clock.elapsed());
    if (process.exitCode() != 0 || !Arrived(server))
      state.SkipWithError("curl failed");
  }
  // The window's upload time over curl's (measured around the same work: connect, send, close).
  if (WindowMs > 0 && totalMs > 0)
    state.counters["window_to_curl"] = WindowMs / (totalMs / double(state.iterations()));
}

}  // namespace

// WindowUpload is registered before CurlUpload because benchmarks run in this order and the ratio
// needs WindowMs. If a filter leaves WindowUpload out, WindowMs stays 0 and the counter is
// omitted.
BENCHMARK(WindowUpload)->Arg(0)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(ClientPut)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(CurlUpload)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv) {
  return RunQtBenchmarks(argc, argv, [] {
    SetProgramDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/"));
    SetUserDataDir(Scratch().filePath(QStringLiteral("Halvetra - Morvanti")));
    CopyOriginalsToDataFolder();
    MakeUploadFile();
    // Answers modal questions at once so that no dialog stops an unattended run; the logged text
    // shows which question came up.
    SetModalAnswerer([](const TModalRequest &request) -> std::optional<TModalReply> {
      qWarning("question: %s", qPrintable(request.Text));
      return TModalReply{1};
    });
  });
}
