// Listing and sorting a folder of 100,000 files in the explorer's shell list, beside bare QDir listing.
#include "BenchMain.h"
#include "workspace/ShellCtrls.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Compares TShellListView loading a large folder with QDir reading the same one, unsorted and
// sorted by name. The QDir pair shows how much of the time is listing and how much is sorting.
constexpr int FileCount = 100000;

// Names with numbers in them, so the natural order has work to do.
const QString &BigFolder() {
  static QTemporaryDir dir;
  static bool filled = false;
  if (!filled) {
    for (int i = 0; i < FileCount; ++i) {
      // i = 1000 gives Page3_1000.html. Plain text order puts Page10 before Page3, natural order
      // after it.
      QFile file(dir.filePath(QStringLiteral("Page%1_%2.html").arg(i % 997).arg(i)));
      file.open(QIODevice::WriteOnly);
    }
    filled = true;
  }
  static const QString path = dir.path();
  return path;
}

void BareEntryInfoList(benchmark::State &state) {
  for (auto _ : state) {
    const QFileInfoList entries =
        QDir(BigFolder()).entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
    benchmark::DoNotOptimize(entries.size());
  }
}

void BareEntryInfoListSortedByName(benchmark::State &state) {
  for (auto _ : state) {
    const QFileInfoList entries = QDir(BigFolder()).entryInfoList(
        QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDir::DirsFirst | QDir::Name | QDir::IgnoreCase);
    benchmark::DoNotOptimize(entries.size());
  }
}

void ShellListListAndSort(benchmark::State &state) {
  TShellListView list;
  for (auto _ : state) {
    // The path is the same in each pass, so the figure relies on ChangeRoot reading the folder
    // again.
    list.ChangeRoot(BigFolder());
    benchmark::DoNotOptimize(list.ItemCount());
  }
}

}  // namespace

BENCHMARK(BareEntryInfoList)->Unit(benchmark::kMillisecond);
BENCHMARK(BareEntryInfoListSortedByName)->Unit(benchmark::kMillisecond);
BENCHMARK(ShellListListAndSort)->Unit(benchmark::kMillisecond);

// The benchmarks call BigFolder() inside their timed loops, so the files are created here
// beforehand.
int main(int argc, char **argv) { return RunQtBenchmarks(argc, argv, [] { BigFolder(); }); }
