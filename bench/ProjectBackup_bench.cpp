// The project backup of a 200 MB site (MB/s), beside Debian's zip program packing the same folder at level 9.
#include "workspace/uBackup.h"
#include "workspace/uProjectInfo.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Packs one generated site folder twice, through TZipWriter from the entries PlanProjectBackup
// lists and through the zip program, so that the two rates can be compared. Both benchmarks call
// Site() ahead of their timed loop, and whichever runs first creates the files there. The archives
// are written beside the site folder, not in it, so neither run packs its own output.
constexpr qint64 kSiteBytes = 200LL * 1024 * 1024;

// Pages of repeated markup (they deflate well) and images of random bytes (stored), in 20 folders.
const QTemporaryDir &Site() {
  static QTemporaryDir dir;
  static bool made = false;
  if (made)
    return dir;
  made = true;
  // The fixed seed gives the same image bytes in every run.
  QRandomGenerator random(7);
  QByteArray page;
  while (page.size() < 256 * 1024)
    page += "<div class=\"row\"><p>Some text of the site, <a href=\"x.html\">a link</a>.</p></div>\r\n";
  qint64 written = 0;
  // Even i makes a page and odd i an image, so pages land in the even folders and images in the
  // odd ones. i = 23 gives site/f3/image23.png. The loop ends with the file that reaches
  // kSiteBytes.
  for (int i = 0; written < kSiteBytes; ++i) {
    const QString folder = dir.filePath(QStringLiteral("site/f%1").arg(i % 20));
    QDir().mkpath(folder);
    QByteArray bytes = page;
    if (i % 2) {
      bytes.resize(512 * 1024);
      // fillRange counts 32-bit words, so 524288 bytes are 131072 words.
      random.fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
    }
    QFile file(folder + (i % 2 ? QStringLiteral("/image%1.png") : QStringLiteral("/page%1.html")).arg(i));
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    written += bytes.size();
  }
  return dir;
}

void BM_ProjectBackup(benchmark::State &state) {
  const QTemporaryDir &site = Site();
  TProjectInfo info;
  info.FilesDir = site.filePath(QStringLiteral("site/"));
  const QString archive = site.filePath(QStringLiteral("backup.zip"));
  for (auto _ : state) {
    TZipWriter writer;
    if (!writer.Write(archive, PlanProjectBackup(info, archive).Entries))
      state.SkipWithError("backup failed");
  }
  state.SetBytesProcessed(state.iterations() * kSiteBytes);
}
BENCHMARK(BM_ProjectBackup)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_ZipProgramLevel9(benchmark::State &state) {
  const QString zip = QStandardPaths::findExecutable(QStringLiteral("zip"));
  if (zip.isEmpty()) {
    state.SkipWithError("zip is not installed");
    return;
  }
  const QTemporaryDir &site = Site();
  const QString archive = site.filePath(QStringLiteral("zip-program.zip"));
  for (auto _ : state) {
    // zip would update an archive left by an earlier pass instead of building a new one.
    QFile::remove(archive);
    QProcess process;
    process.setWorkingDirectory(site.filePath(QStringLiteral("site")));
    process.start(zip, {QStringLiteral("-r"), QStringLiteral("-9"), QStringLiteral("-q"), archive, QStringLiteral(".")});
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
      state.SkipWithError("zip failed");
  }
  state.SetBytesProcessed(state.iterations() * kSiteBytes);
}
// The packing happens in a child process, so the rate has to come from wall time.
BENCHMARK(BM_ZipProgramLevel9)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
