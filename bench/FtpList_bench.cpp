// The FTP list filled from a listing of 20,000 entries (parse, rows with icons and type names, sort), beside the bare parse.
#include "BenchMain.h"

#include "app/uMain.h"
#include "platform/ftp/FtpListParser.h"
#include "platform/text/ProgramFiles.h"
#include "services/uPaths.h"

#include <QTemporaryDir>
#include <QTreeWidget>

namespace {

constexpr int EntryCount = 20000;

// Unix lines as servers send them: a tenth folders, names with numbers and a few extensions.
const QStringList &Listing() {
  static const QStringList lines = [] {
    static const char *const extensions[] = {"html", "php", "css", "js", "png", "jpg", "txt", "xml"};
    // The heading line is not an entry: both benchmarks expect exactly EntryCount items from
    // EntryCount + 1 lines.
    QStringList result{QStringLiteral("total 80000")};
    for (int i = 0; i < EntryCount; ++i) {
      // The running number at the end keeps names unique although i % 997 repeats. Entry 11 is a
      // file of 407 bytes named page11_11.js, and entry 20 is folder20 with minute 20.
      if (i % 10 == 0)
        result << QStringLiteral("drwxr-xr-x   2 web      www          4096 Mar 14 10:%1 folder%2")
                      .arg(i % 60, 2, 10, QLatin1Char('0'))
                      .arg(i);
      else
        result << QStringLiteral("-rw-r--r--   1 web      www      %1 Jan 03  2024 page%2_%3.%4")
                      .arg(i * 37 % 900000, 8)
                      .arg(i % 997)
                      .arg(i)
                      .arg(QLatin1String(extensions[i % 8]));
    }
    return result;
  }();
  return lines;
}

QTemporaryDir &Scratch() {
  static QTemporaryDir dir;
  return dir;
}

void BareParse(benchmark::State &state) {
  for (auto _ : state) {
    const QList<TFtpListItem> items = ParseFtpListing(Listing());
    if (items.size() != EntryCount)
      state.SkipWithError("wrong entry count");
  }
}

void FillFtpList(benchmark::State &state) {
  // The form is built and shown once, outside the timing, with the explorer already switched to
  // its FTP view.
  TformMain main;
  main.Explorer().DoChangeExplorerViewMode(main.Explorer().barExplorerRightFTP);
  main.show();
  for (auto _ : state) {
    const QList<TFtpListItem> items = ParseFtpListing(Listing());
    // Without clearing, the rows of the previous iteration would stay and the count check below
    // would fail.
    main.Ftp().ClearFtpList();
    main.Ftp().FillFtpList(items);
    main.Ftp().SortFtpList();
    if (main.Explorer().listViewExplorerFTP->topLevelItemCount() != EntryCount)
      state.SkipWithError("wrong row count");
  }
}

}  // namespace

BENCHMARK(BareParse)->Unit(benchmark::kMillisecond);
BENCHMARK(FillFtpList)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
  return RunQtBenchmarks(argc, argv, [] {
    // applicationDirPath needs an application object, so this set-up is passed as a callback and
    // not run before the call. Both folders must be set before the originals are copied.
    SetProgramDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/"));
    SetUserDataDir(Scratch().filePath(QStringLiteral("Halvetra - Morvanti")));
    CopyOriginalsToDataFolder();
    // Builds the static listing ahead of time, so that the first timed iteration doesn't pay for
    // it.
    Listing();
  });
}
