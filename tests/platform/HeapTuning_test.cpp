// Tests of the heap set-up: the part of the heap the start fills is backed by large pages.
#include "platform/shell/HeapTuning.h"
#include "support/SanitizedBounds.h"

#include <QFile>
#include <QtTest>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

class HeapTuningTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void smallBlocksAfterwardsLieInLargePageMemory();
};

namespace {

// Whether the system gives anonymous memory large pages on request.
bool LargePagesOnRequest() {
  QFile file(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
  if (!file.open(QIODevice::ReadOnly))
    return false;
  const QByteArray mode = file.readAll();
  return mode.contains("[madvise]") || mode.contains("[always]");
}

// The mappings that are asked to be backed by large pages, as [from, to) address ranges.
QList<std::pair<std::uintptr_t, std::uintptr_t>> LargePageMappings() {
  QList<std::pair<std::uintptr_t, std::uintptr_t>> mappings;
  QFile smaps(QStringLiteral("/proc/self/smaps"));
  if (!smaps.open(QIODevice::ReadOnly))
    return mappings;
  std::pair<std::uintptr_t, std::uintptr_t> range;
  for (const QByteArray &line : smaps.readAll().split('\n')) {
    const int dash = line.indexOf('-');
    const int space = line.indexOf(' ');
    if (line.startsWith("VmFlags:")) {
      if (line.mid(8).trimmed().split(' ').contains("hg"))
        mappings << range;
    } else if (dash > 0 && space > dash) {
      bool fromOk = false, toOk = false;
      const std::uintptr_t from = line.left(dash).toULongLong(&fromOk, 16);
      const std::uintptr_t to = line.mid(dash + 1, space - dash - 1).toULongLong(&toOk, 16);
      if (fromOk && toOk)
        range = {from, to};
    }
  }
  return mappings;
}

}  // namespace

// The start's small blocks come from the part of the heap asked to be backed by large pages,
// from the first block on.
void HeapTuningTest::smallBlocksAfterwardsLieInLargePageMemory() {
  if (kSanitizedBuild)
    QSKIP("The blocks come from the sanitizer's allocator.");
  if (!LargePagesOnRequest())
    QSKIP("This system gives no large pages on request.");
  BackHeapWithLargePages();
  std::vector<void *> blocks;
  for (int i = 0; i < 40000; ++i)
    blocks.push_back(std::malloc(40 + i % 100));
  const auto mappings = LargePageMappings();
  qsizetype inLargePages = 0;
  for (void *block : blocks) {
    const auto at = reinterpret_cast<std::uintptr_t>(block);
    inLargePages += std::any_of(mappings.begin(), mappings.end(),
                                [at](const auto &range) { return range.first <= at && at < range.second; });
    std::free(block);
  }
  // A few blocks may reuse room freed before.
  QVERIFY2(inLargePages >= qsizetype(blocks.size()) * 99 / 100,
           qPrintable(QStringLiteral("%1 of %2 blocks").arg(inLargePages).arg(blocks.size())));
}

QTEST_GUILESS_MAIN(HeapTuningTest)
#include "HeapTuning_test.moc"
