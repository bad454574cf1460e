// The HTML check of a 1 MB page through the tidy component (MB/s), beside Debian's tidy program on the same file,
// and the HTML scanner of the files check over the same page.
#include "webtools/JsHTMLParser.h"
#include "webtools/uTidy.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A page of tables, lists, links and images with a stray end tag every few blocks, so messages come too.
QString MakePage(int targetSize) {
  QString text = QStringLiteral("<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<title>Bench</title>\r\n</head>\r\n<body>\r\n");
  for (int i = 0; text.size() < targetSize; ++i) {
    text += QStringLiteral(
                "<div class=\"block\" id=\"b%1\">\r\n"
                "<h2>Block %1</h2>\r\n"
                "<p>Some <b>bold</b> and <i>italic</i> text with a <a href=\"page%1.html\">link</a> and "
                "an image <img src=\"img/p%1.png\" alt=\"p\"> in it.</p>\r\n"
                "<ul><li>one</li><li>two<li>three</ul>\r\n"
                "<table><tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr></table>\r\n"
                "%2</div>\r\n")
                .arg(i)
                .arg(i % 7 == 0 ? QStringLiteral("<p>stray</span></p>\r\n") : QString());
  }
  text += QStringLiteral("</body>\r\n</html>\r\n");
  return text;
}

const QString &Page() {
  static const QString page = MakePage(1024 * 1024);
  return page;
}

void BM_HtmlCheckTidyComponent(benchmark::State &state) {
  TTidy tidy;
  int rows = 0;
  tidy.OnReport = [&rows](int, int, int, const QString &) { ++rows; };
  for (auto _ : state) {
    rows = 0;
    tidy.Execute(Page());
    benchmark::DoNotOptimize(rows);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * Page().toUtf8().size());
  state.counters["messages"] = rows;
}
BENCHMARK(BM_HtmlCheckTidyComponent)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same work by the tidy program: parse, clean, diagnose, write the page and the messages (both discarded).
void BM_HtmlCheckTidyProgram(benchmark::State &state) {
  const QString program = QStandardPaths::findExecutable(QStringLiteral("tidy"));
  if (program.isEmpty()) {
    state.SkipWithError("tidy is not installed");
    return;
  }
  QTemporaryDir dir;
  const QString fileName = dir.filePath(QStringLiteral("page.html"));
  QFile file(fileName);
  if (!file.open(QIODevice::WriteOnly)) {
    state.SkipWithError("no temporary file");
    return;
  }
  file.write(Page().toUtf8());
  file.close();
  for (auto _ : state) {
    QProcess process;
    process.start(program, {QStringLiteral("-q"), QStringLiteral("-utf8"), QStringLiteral("-o"),
                            QStringLiteral("/dev/null"), QStringLiteral("-f"), QStringLiteral("/dev/null"), fileName});
    process.waitForFinished(-1);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * Page().toUtf8().size());
}
BENCHMARK(BM_HtmlCheckTidyProgram)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_HtmlScanner(benchmark::State &state) {
  THTMLParser parser;
  parser.SetHTML(Page().split(QStringLiteral("\r\n")));
  for (auto _ : state) {
    parser.Execute();
    benchmark::DoNotOptimize(parser.Parsed().Images.size());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * Page().size() * 2);
  state.counters["images"] = double(parser.Parsed().Images.size());
}
BENCHMARK(BM_HtmlScanner)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
