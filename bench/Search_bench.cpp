// The find command into the results tree: 100,000 hits in a 6 MB XML document, and a folder of 10,000 files beside grep -rn.
#include "BenchMain.h"
#include "BenchXml.h"
#include "app/uMain.h"
#include "platform/ui/ModalRunner.h"
#include "services/uMainLists.h"
#include "services/uPaths.h"
#include "webtools/uSearchFolder.h"
#include "webtools/uSearchResult.h"
#include "webtools/SearchController.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

namespace {

// Drives the main window's search as a user would, by setting the text and clicking the button,
// once over an open XML document and once over a folder, with grep on the same folder for
// comparison. Prepare sets up the data folders and the dialog answers these runs rely on. All
// generated files live in the Scratch directory. The two window benchmarks compare the counts in
// the results tree with the generated data, so a search that misses hits is reported as an error.
constexpr int HitCount = 100000;
constexpr int FolderFiles = 10000;

// The static object removes the directory and its content when the program exits.
QTemporaryDir &Scratch() {
  static QTemporaryDir dir;
  return dir;
}

QString WriteXml() {
  const QString path = Scratch().filePath(QStringLiteral("catalog.xml"));
  QFile file(path);
  file.open(QIODevice::WriteOnly);
  file.write(BenchXmlEntries(HitCount).join(QStringLiteral("\r\n")).toUtf8());
  return path;
}

// 100 folders of 100 pages, one hit in every fourth.
const QString &SiteFolder() {
  // The initializer runs once, on the first call. Later calls only return the path.
  static const QString folder = [] {
    const QString root = Scratch().filePath(QStringLiteral("site"));
    for (int i = 0; i < FolderFiles; ++i) {
      // i = 250 gives part2/page250.html.
      const QString sub = root + QStringLiteral("/part%1").arg(i / 100);
      QDir().mkpath(sub);
      QFile file(sub + QStringLiteral("/page%1.html").arg(i));
      file.open(QIODevice::WriteOnly);
      QByteArray text = "<html>\r\n<body>\r\n<p>Some paragraph text of the page.</p>\r\n";
      text = text.repeated(20);
      // The hit follows 20 copies of the markup, so it is found only near the end of the file.
      // 2,500 of the 10,000 files get one.
      if (i % 4 == 0)
        text += "<p>needle</p>\r\n";
      file.write(text);
    }
    return root;
  }();
  return folder;
}

// Needs a running application object, because applicationDirPath depends on it. The user data
// folder is placed under Scratch, so the run does not use a real profile.
void Prepare() {
  SetProgramDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/"));
  SetUserDataDir(Scratch().filePath(QStringLiteral("Halvetra - Morvanti")));
  CopyOriginalsToDataFolder();
  // Replies 1 to every modal request, so no dialog waits for a user. The folder dialog first gets
  // the site's path and has all its list entries checked.
  SetModalAnswerer([](const TModalRequest &request) -> std::optional<TModalReply> {
    if (request.DialogClass == QLatin1String("formSearchFolder")) {
      auto *dialog = qobject_cast<TformSearchFolder *>(request.Dialog);
      dialog->comboBox->setEditText(SiteFolder());
      for (int i = 0; i < dialog->listBox->count(); ++i)
        dialog->listBox->item(i)->setCheckState(Qt::Checked);
    }
    return TModalReply{1};
  });
}

void FindAllIntoTree(benchmark::State &state) {
  TformMain main;
  main.show();
  main.CreateMDIChild(WriteXml());
  main.Search().radioButtonAct->setChecked(true);
  for (auto _ : state) {
    main.Search().comboBoxSearch->setEditText(QStringLiteral("thing"));
    main.Search().buttonSearch->click();
    if (main.Search().searchResults->FileCount() != 1 || main.Search().searchResults->ResultCount(0) != HitCount)
      state.SkipWithError("wrong hit count");
  }
  // The list outlives this window, so it is emptied for the next call of the benchmark.
  OpenedFileList.clear();
}

void FolderSearch(benchmark::State &state) {
  // Creates the site before the loop, or the first pass would also time writing 10,000 files.
  SiteFolder();
  TformMain main;
  main.Search().FSearchExtensions = QStringList{QStringLiteral("html")};
  main.Search().FSearchSilentSearch = true;
  main.Search().radioButtonDir->setChecked(true);
  for (auto _ : state) {
    main.Search().comboBoxSearch->setEditText(QStringLiteral("needle"));
    main.Search().buttonSearch->click();
    if (main.Search().searchResults->FileCount() != FolderFiles / 4)
      state.SkipWithError("wrong file count");
  }
}

void GrepFolder(benchmark::State &state) {
  SiteFolder();
  for (auto _ : state) {
    QProcess grep;
    grep.start(QStringLiteral("grep"), {QStringLiteral("-rn"), QStringLiteral("needle"), SiteFolder()});
    // While it waits, QProcess keeps reading the output into its buffer, so grep cannot stall on a
    // full pipe.
    grep.waitForFinished(-1);
    benchmark::DoNotOptimize(grep.readAllStandardOutput().size());
  }
}

}  // namespace

BENCHMARK(FindAllIntoTree)->Unit(benchmark::kMillisecond);
BENCHMARK(FolderSearch)->Unit(benchmark::kMillisecond);
BENCHMARK(GrepFolder)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) { return RunQtBenchmarks(argc, argv, Prepare); }
