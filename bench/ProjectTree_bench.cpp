// Expanding a project-tree folder of 10,000 files (ms).
#include "workspace/uProjectInfo.h"
#include "workspace/uProjectTree.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

namespace {

// Times opening and closing one tree node whose folder holds 10,000 empty files, 3,334 of them css
// and the rest html. The files and the tree are made once, before the timed loop.
void BM_ProjectTreeExpand10000(benchmark::State &state) {
  QTemporaryDir dir;
  QDir().mkpath(dir.filePath(QStringLiteral("p/big")));
  for (int i = 0; i < 10000; ++i) {
    QFile file(dir.filePath(QStringLiteral("p/big/page%1.%2").arg(i).arg(i % 3 ? "html" : "css")));
    file.open(QIODevice::WriteOnly);
  }
  TProjectInfo info;
  info.Open = true;
  info.FilesDir = info.ProjectDir = dir.filePath(QStringLiteral("p/"));
  QTreeWidget tree;
  TProjectTree projectTree(&tree, info, QIcon());
  projectTree.RebuildProjectTree();
  // big is the only entry in p, so the first top-level item is taken as its node.
  QTreeWidgetItem *big = tree.topLevelItem(0);
  for (auto _ : state) {
    big->setExpanded(true);
    benchmark::DoNotOptimize(big->childCount());
    // Without the collapse, the next setExpanded(true) would find the node already open and do
    // nothing.
    big->setExpanded(false);
  }
}
BENCHMARK(BM_ProjectTreeExpand10000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
