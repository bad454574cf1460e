// The print engine on a 6 MB XML file: paginating, printing every page to PDF and showing the last page, beside QsciPrinter.
#include "bench/BenchMain.h"
#include "bench/BenchXml.h"
#include "editor/SrcEdit.h"
#include "platform/highlighters/SrcXmlHighlighter.h"
#include "platform/print/SrcEditPrint.h"

#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#ifdef HV_BENCH_SCINTILLA
#define slots Q_SLOTS
#define signals Q_SIGNALS
#include <Qsci/qscilexerxml.h>
#include <Qsci/qsciprinter.h>
#include <Qsci/qsciscintilla.h>
#undef slots
#undef signals
#endif

namespace {

// About 6 MB of catalogue lines.
const QStringList &XmlLines() {
  static const QStringList lines = BenchXmlEntries(6 * 1024 * 1024 / 72);
  return lines;
}

void LoadEdit(TSrcEdit &edit, TSrcCustomHighlighter &highlighter) {
  edit.SetHighlighter(&highlighter);
  edit.SetLines(XmlLines());
}

void PdfPrinter(QPrinter &printer, const QString &file) {
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(file);
  printer.setPageSize(QPageSize(QPageSize::A4));
}

// Counting the pages of a freshly bound editor: one pass over the line lengths.
void BM_Paginate_Ours(benchmark::State &state) {
  TSrcXmlHighlighter highlighter;
  TSrcEdit edit;
  LoadEdit(edit, highlighter);
  TSrcEditPrint engine;
  int pages = 0;
  for (auto _ : state) {
    engine.SetSrcEdit(&edit);
    pages = engine.PageCount();
    benchmark::DoNotOptimize(pages);
  }
  state.counters["pages"] = pages;
}
BENCHMARK(BM_Paginate_Ours)->Unit(benchmark::kMillisecond);

// A newly opened file shown at its last page: ranges up to there, the page count, one page painted.
void BM_ShowLastPage_Ours(benchmark::State &state) {
  TSrcXmlHighlighter highlighter;
  QImage image(794, 1123, QImage::Format_RGB32);
  for (auto _ : state) {
    state.PauseTiming();
    auto edit = std::make_unique<TSrcEdit>();
    LoadEdit(*edit, highlighter);
    TSrcEditPrint engine;
    state.ResumeTiming();
    engine.SetSrcEdit(edit.get());
    QPainter painter(&image);
    engine.RenderPage(painter, engine.PageCount());
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
    state.PauseTiming();
    edit.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ShowLastPage_Ours)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PrintToPdf_Ours(benchmark::State &state) {
  TSrcXmlHighlighter highlighter;
  TSrcEdit edit;
  LoadEdit(edit, highlighter);
  QTemporaryDir dir;
  for (auto _ : state) {
    QPrinter printer(QPrinter::HighResolution);
    PdfPrinter(printer, dir.filePath("ours.pdf"));
    TSrcEditPrint engine;
    engine.SetSrcEdit(&edit);
    benchmark::DoNotOptimize(engine.Print(printer, 1, engine.PageCount()));
  }
}
BENCHMARK(BM_PrintToPdf_Ours)->Unit(benchmark::kMillisecond)->Iterations(1);

#ifdef HV_BENCH_SCINTILLA
void LoadScintilla(QsciScintilla &sci, QsciLexerXML &lexer) {
  sci.setLexer(&lexer);
  sci.setMarginLineNumbers(0, true);
  sci.setText(XmlLines().join(QLatin1Char('\n')));
}

void BM_PrintToPdf_Qsci(benchmark::State &state) {
  QsciScintilla sci;
  QsciLexerXML lexer;
  LoadScintilla(sci, lexer);
  QTemporaryDir dir;
  for (auto _ : state) {
    QsciPrinter printer(QPrinter::HighResolution);
    PdfPrinter(printer, dir.filePath("qsci.pdf"));
    benchmark::DoNotOptimize(printer.printRange(&sci));
  }
}
BENCHMARK(BM_PrintToPdf_Qsci)->Unit(benchmark::kMillisecond)->Iterations(1);

// QsciPrinter has no page count of its own: printing only the last page still lays out every page before it.
void BM_ShowLastPage_Qsci(benchmark::State &state) {
  QTemporaryDir dir;
  QsciLexerXML lexer;
  int lastPage = 0;
  {
    TSrcEditPrint engine;
    engine.SetLines(XmlLines());
    lastPage = engine.PageCount();
  }
  for (auto _ : state) {
    state.PauseTiming();
    auto sci = std::make_unique<QsciScintilla>();
    LoadScintilla(*sci, lexer);
    state.ResumeTiming();
    QsciPrinter printer(QPrinter::HighResolution);
    PdfPrinter(printer, dir.filePath("last.pdf"));
    printer.setFromTo(lastPage, lastPage);
    benchmark::DoNotOptimize(printer.printRange(sci.get()));
    state.PauseTiming();
    sci.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ShowLastPage_Qsci)->Unit(benchmark::kMillisecond)->Iterations(3);
#endif

}  // namespace

int main(int argc, char **argv) { return RunQtBenchmarks(argc, argv); }
