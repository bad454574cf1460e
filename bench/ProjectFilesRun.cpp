// The project browser's file collection over one folder, timed, for bench/peers/collect.sh: prints
// the milliseconds and the number of files.
#include "workspace/uProjectBrowserThread.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <atomic>
#include <cstdio>

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: ProjectFilesRun <folder>\n");
    return 2;
  }
  QElapsedTimer timer;
  timer.start();
  QStringList files;
  std::atomic_bool stop{false};
  CollectProjectBrowserFiles(QString::fromLocal8Bit(argv[1]), files, stop);
  std::printf("%lld ms, %lld files\n", static_cast<long long>(timer.elapsed()), static_cast<long long>(files.size()));
  return 0;
}
