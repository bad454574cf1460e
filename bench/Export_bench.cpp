// Exporting the 6 MB XML catalogue as HTML and as RTF, beside vim's :TOhtml on the same file.
#include "BenchMain.h"
#include "BenchXml.h"

#include "platform/export/SrcExporter.h"
#include "platform/highlighters/SrcXmlHighlighter.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

constexpr int LineCount = 100000;

const QStringList &Lines() {
  static const QStringList lines = BenchXmlEntries(LineCount) << QStringLiteral("</catalog>");
  return lines;
}

int64_t TextBytes() {
  // The size as UTF-8 with CR LF between lines, the same bytes the vim case writes to its file, so
  // all throughput figures share one base.
  static const int64_t bytes = Lines().join(QStringLiteral("\r\n")).toUtf8().size();
  return bytes;
}

void Export(benchmark::State &state, TSrcCustomExporter &exporter) {
  TSrcXmlHighlighter highlighter;
  // The exporter is left with a pointer to this local highlighter, so it must not export again
  // after the function returns. Both callers end right after the call.
  exporter.Highlighter = &highlighter;
  for (auto _ : state) {
    exporter.ExportLines(Lines(), 4);
    benchmark::DoNotOptimize(exporter.Data().size());
  }
  state.SetBytesProcessed(state.iterations() * TextBytes());
  state.counters["output_MB"] = double(exporter.Data().size()) / 1e6;
}

void BM_ExportHtml(benchmark::State &state) {
  TSrcExporterHTML exporter;
  Export(state, exporter);
}
BENCHMARK(BM_ExportHtml)->Unit(benchmark::kMillisecond);

void BM_ExportRtf(benchmark::State &state) {
  TSrcExporterRTF exporter;
  Export(state, exporter);
}
BENCHMARK(BM_ExportRtf)->Unit(benchmark::kMillisecond);

// vim with its own HTML converter on the same text: the whole run, start-up and loading included.
void BM_VimToHtml(benchmark::State &state) {
  const QString vim = QStandardPaths::findExecutable(QStringLiteral("vim"));
  if (vim.isEmpty()) {
    state.SkipWithError("vim is not installed");
    return;
  }
  // The folder is deleted with everything in it when the function returns, on the error paths too.
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("catalog.xml"));
  QFile out(file);
  if (!out.open(QIODevice::WriteOnly) || out.write(Lines().join(QStringLiteral("\r\n")).toUtf8()) < 0) {
    state.SkipWithError("cannot write the catalogue");
    return;
  }
  // Closing flushes what QFile still buffers; without it vim could read a truncated catalogue.
  out.close();
  // -u NONE skips the vimrc and the plugins, so the converter has to be loaded by hand. The -c
  // commands run in order: load it, turn on syntax, set the type to XML, convert, then write all
  // and quit.
  const QStringList arguments = {QStringLiteral("-E"), QStringLiteral("-s"), QStringLiteral("-N"),
                                 QStringLiteral("-i"), QStringLiteral("NONE"), QStringLiteral("-u"),
                                 QStringLiteral("NONE"), QStringLiteral("-c"), QStringLiteral("runtime plugin/tohtml.vim"),
                                 QStringLiteral("-c"), QStringLiteral("syntax on"), QStringLiteral("-c"),
                                 QStringLiteral("set ft=xml"), QStringLiteral("-c"), QStringLiteral("TOhtml"),
                                 QStringLiteral("-c"), QStringLiteral("wqa"), file};
  for (auto _ : state) {
    // Removes the page of an earlier iteration, so that vim never meets an existing output file.
    QFile::remove(file + QStringLiteral(".html"));
    QElapsedTimer timer;
    timer.start();
    QProcess process;
    process.start(vim, arguments);
    // :TOhtml takes many minutes on this file: no time limit.
    if (!process.waitForFinished(-1) || process.exitCode() != 0) {
      // A vim that can't start or that ends with an error stops the case here, so its time is
      // never reported as a conversion.
      state.SkipWithError("vim failed");
      return;
    }
    state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
  }
  state.SetBytesProcessed(state.iterations() * TextBytes());
}
BENCHMARK(BM_VimToHtml)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) { return RunQtBenchmarks(argc, argv); }
