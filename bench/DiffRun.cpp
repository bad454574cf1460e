// One comparison of two files in the comparison window's frame, for bench/peers/diff.sh: both
// files loaded, compared and shown. Prints the milliseconds and the hunks (runs of coloured
// rows, what diff prints a command for). --sample N writes the benchmark's pair of N-line files.
#include "tools/CodeEditor.h"
#include "tools/uFileView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QRandomGenerator>

#include <cstdio>

namespace {

// B is A with 1% of its lines changed: a third modified, a third deleted, a third replaced by two.
bool WriteSample(int count, const QString &pathA, const QString &pathB) {
  QRandomGenerator rng(42);
  QStringList a, b;
  for (int i = 0; i < count; ++i)
    a << QStringLiteral("    <td class=\"cell-%1\">%2 value %3</td>").arg(i % 17).arg(i).arg(rng.generate() % 1000);
  for (int i = 0; i < count; ++i) {
    if (rng.bounded(100) != 0) {
      b << a[i];
      continue;
    }
    switch (rng.bounded(3)) {
    case 0: b << a[i] + QStringLiteral(" changed"); break;
    case 1: break;
    default: b << QStringLiteral("new %1").arg(i) << QStringLiteral("new %1b").arg(i); break;
    }
  }
  QFile fa(pathA), fb(pathB);
  if (!fa.open(QIODevice::WriteOnly) || !fb.open(QIODevice::WriteOnly))
    return false;
  fa.write((a.join(QStringLiteral("\n")) + u'\n').toUtf8());
  fb.write((b.join(QStringLiteral("\n")) + u'\n').toUtf8());
  return true;
}

int Hunks(const TLines &lines) {
  int runs = 0;
  bool inRun = false;
  for (int i = 0; i < lines.Count(); ++i) {
    const bool coloured = lines.GetLineObj(i).LineColor != clWindow;
    runs += coloured && !inRun;
    inRun = coloured;
  }
  return runs;
}

}  // namespace

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() == 5 && args[1] == QLatin1String("--sample"))
    return WriteSample(args[2].toInt(), args[3], args[4]) ? 0 : 1;
  if (args.size() < 3) {
    std::fprintf(stderr, "usage: DiffRun <a> <b> | DiffRun --sample <lines> <a> <b>\n");
    return 2;
  }
  QElapsedTimer timer;
  timer.start();
  TFilesFrame frame;
  frame.resize(1000, 700);
  frame.show();
  bool ok = false;
  QEventLoop loop;
  QObject::connect(&frame, &TFilesFrame::ComparisonFinished, &loop, [&](bool done) {
    ok = done;
    loop.quit();
  });
  if (!frame.LoadFile(args[1], true) || !frame.LoadFile(args[2], false))
    return 1;
  frame.Compare();
  loop.exec();
  QCoreApplication::processEvents(); // the panes paint what they show
  if (!ok)
    return 1;
  std::printf("%lld ms, %d hunks\n", static_cast<long long>(timer.elapsed()), Hunks(frame.PaneA->Lines()));
  return 0;
}
