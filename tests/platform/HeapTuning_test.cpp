// Tests of the heap set-up: the part of the heap the start fills is backed by large pages.
#include "platform/shell/HeapTuning.h"

#include <QFile>
#include <QtTest>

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

// The flags of the mapping that holds `address` ("rd wr mr ..."), empty when none does.
QByteArray MappingFlags(const void *address) {
  QFile smaps(QStringLiteral("/proc/self/smaps"));
  if (!smaps.open(QIODevice::ReadOnly))
    return {};
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  bool inside = false;
  for (const QByteArray &line : smaps.readAll().split('\n')) {
    const int dash = line.indexOf('-');
    const int space = line.indexOf(' ');
    if (dash > 0 && space > dash && !line.startsWith("VmFlags")) {
      bool ok1 = false, ok2 = false;
      const std::uintptr_t from = line.left(dash).toULongLong(&ok1, 16);
      const std::uintptr_t to = line.mid(dash + 1, space - dash - 1).toULongLong(&ok2, 16);
      if (ok1 && ok2)
        inside = from <= at && at < to;
    } else if (inside && line.startsWith("VmFlags:")) {
      return line.mid(8).trimmed();
    }
  }
  return {};
}

}  // namespace

// The start's small blocks come from the part of the heap asked to be backed by large pages.
void HeapTuningTest::smallBlocksAfterwardsLieInLargePageMemory() {
  if (!LargePagesOnRequest())
    QSKIP("This system gives no large pages on request.");
  BackHeapWithLargePages();
  std::vector<void *> blocks;
  for (int i = 0; i < 40000; ++i)
    blocks.push_back(std::malloc(40 + i % 100));
  // Some 4 MB further on: past the part of the heap below its first large page boundary.
  const QByteArray flags = MappingFlags(blocks.back());
  for (void *block : blocks)
    std::free(block);
  QVERIFY2(flags.split(' ').contains("hg"), flags.constData());
}

QTEST_GUILESS_MAIN(HeapTuningTest)
#include "HeapTuning_test.moc"
