// One folder search through the find command, timed, for bench/peers/search.sh: prints the
// milliseconds, the hits and the hit lines (what grep -rn prints a line for).
#include "app/uMain.h"
#include "platform/ui/ModalRunner.h"
#include "services/uPaths.h"
#include "webtools/SearchController.h"
#include "webtools/uSearchFolder.h"
#include "webtools/uSearchResult.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>

int main(int argc, char **argv) {
  // Qt reads the variable when the application object is built, so it has to be set before that. A
  // platform chosen by the caller is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 3) {
    std::fprintf(stderr, "usage: FolderSearchRun <folder> <pattern> [-i] [-E]\n");
    return 2;
  }
  const QString folder = args[1];
  // Declared before the main form and so destroyed after it: the user data folder exists for as
  // long as the form does, and is then deleted.
  QTemporaryDir scratch;
  SetProgramDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/"));
  SetUserDataDir(scratch.filePath(QStringLiteral("Halvetra - Morvanti")));
  CopyOriginalsToDataFolder();
  // Stands in for the user, since nobody can answer a dialog here. Each request is answered with
  // 1; the folder dialog first gets the folder and has all entries of its list ticked. The folder
  // is captured by reference and must outlive the search.
  SetModalAnswerer([&folder](const TModalRequest &request) -> std::optional<TModalReply> {
    if (request.DialogClass == QLatin1String("formSearchFolder")) {
      auto *dialog = qobject_cast<TformSearchFolder *>(request.Dialog);
      dialog->comboBox->setEditText(folder);
      for (int i = 0; i < dialog->listBox->count(); ++i)
        dialog->listBox->item(i)->setCheckState(Qt::Checked);
    }
    return TModalReply{1};
  });
  TformMain main;
  TSearchController &search = main.Search();
  search.FSearchAllFiles = true;
  search.FSearchSubDirs = true;
  search.FSearchSilentSearch = true;
  search.FSearchMatchCase = !args.contains(QStringLiteral("-i"));
  search.FSearchRegularExpression = args.contains(QStringLiteral("-E"));
  search.radioButtonDir->setChecked(true);
  search.comboBoxSearch->setEditText(args[2]);
  // Processor time beside wall time: a busy machine stretches the one, hardly the other.
  const auto cpuMs = [] {
    // This clock counts the calling thread only, so work done on other threads would show in the
    // wall time but not here.
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000 + double(now.tv_nsec) / 1e6;
  };
  QElapsedTimer timer;
  const double cpuStart = cpuMs();
  timer.start();
  search.buttonSearch->click();
  const qint64 ms = timer.elapsed();
  const double cpu = cpuMs() - cpuStart;
  qint64 hits = 0, lines = 0;
  TSearchResultsModel *model = search.searchResults;
  for (int f = 0; f < model->FileCount(); ++f) {
    QSet<int> seen;
    for (int h = 0; h < model->ResultCount(f); ++h)
      seen.insert(model->Result(f, h).Line);
    hits += model->ResultCount(f);
    lines += seen.size();
  }
  std::printf("%lld ms, %lld hits, %lld lines, %d files, %.0f ms processor time\n", static_cast<long long>(ms),
              static_cast<long long>(hits), static_cast<long long>(lines), model->FileCount(), cpu);
  return 0;
}
