// Find-all of the search engines in a 6 MB XML text: 100,000 plain hits ("thing") and 100,000
// regular-expression hits ("100|200"), over the whole CR LF-joined text (the find command) and
// line by line (the editor's search and replace); Scintilla's search on the same text as yardstick.
#include "bench/BenchMain.h"
#include "bench/BenchXml.h"
#include "platform/search/SrcEditRegexSearch.h"
#include "platform/search/SrcEditSearch.h"

#include <QApplication>
#include <QStringList>

#include <benchmark/benchmark.h>

#ifdef HV_BENCH_QSCINTILLA
// The tree builds without Qt's keywords; QScintilla's headers use them.
#define signals Q_SIGNALS
#define slots Q_SLOTS
#include <Qsci/qsciscintilla.h>
#undef signals
#undef slots
#endif

namespace {

constexpr int LineCount = 100000;

const QStringList &XmlLines() {
  static const QStringList lines = BenchXmlEntries(LineCount);
  return lines;
}

const QString &XmlText() {
  static const QString text = XmlLines().join(QStringLiteral("\r\n"));
  return text;
}

void SetCounters(benchmark::State &state, int hits) {
  state.counters["hits"] = hits;
  state.counters["MB"] = double(XmlText().size()) / 1e6;
  state.SetBytesProcessed(int64_t(state.iterations()) * XmlText().size());
}

// One engine over the whole catalogue as one text, or line by line as the
// search over a document runs.
template <typename TEngine>
void FindAllText(benchmark::State &state, TEngine &engine) {
  const QString &text = XmlText(); // built once, outside the timed loop
  int hits = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(hits = engine.FindAll(text));
  SetCounters(state, hits);
}

template <typename TEngine>
void FindAllLines(benchmark::State &state, TEngine &engine) {
  const QStringList &lines = XmlLines();
  XmlText(); // the counters read it
  int hits = 0;
  for (auto _ : state) {
    hits = 0;
    for (const QString &line : lines)
      hits += engine.FindAll(line);
    benchmark::DoNotOptimize(hits);
  }
  SetCounters(state, hits);
}

void BM_PlainFindAllText(benchmark::State &state) {
  TSrcEditSearch engine;
  engine.SetOptions(TSrcSearchOptions(state.range(0)));
  engine.SetPattern(QStringLiteral("thing"));
  FindAllText(state, engine);
}
BENCHMARK(BM_PlainFindAllText)->ArgName("options")->Arg(0)->Arg(ssoMatchCase)->Arg(ssoWholeWord)->Unit(benchmark::kMillisecond);

void BM_PlainFindAllLines(benchmark::State &state) {
  TSrcEditSearch engine;
  engine.SetOptions(TSrcSearchOptions(state.range(0)));
  engine.SetPattern(QStringLiteral("thing"));
  FindAllLines(state, engine);
}
BENCHMARK(BM_PlainFindAllLines)->ArgName("options")->Arg(0)->Arg(ssoMatchCase)->Unit(benchmark::kMillisecond);

void BM_RegexFindAllText(benchmark::State &state) {
  TSrcEditRegexSearch engine;
  engine.SetOptions(TSrcSearchOptions(state.range(0)));
  engine.SetPattern(QStringLiteral("100|200"));
  FindAllText(state, engine);
}
BENCHMARK(BM_RegexFindAllText)->ArgName("options")->Arg(0)->Arg(ssoMatchCase)->Unit(benchmark::kMillisecond);

void BM_RegexFindAllLines(benchmark::State &state) {
  TSrcEditRegexSearch engine;
  engine.SetPattern(QStringLiteral("100|200"));
  FindAllLines(state, engine);
}
BENCHMARK(BM_RegexFindAllLines)->Unit(benchmark::kMillisecond);

// Filling in groups for every hit, as a replace-all does.
void BM_RegexReplaceTexts(benchmark::State &state) {
  TSrcEditRegexSearch engine;
  engine.SetPattern(QStringLiteral("(1|2)00"));
  const int hits = engine.FindAll(XmlText());
  for (auto _ : state) {
    qsizetype size = 0;
    for (int i = 0; i < hits; ++i)
      size += engine.Replace(i, QStringLiteral("<$1>")).size();
    benchmark::DoNotOptimize(size);
  }
  state.counters["hits"] = hits;
}
BENCHMARK(BM_RegexReplaceTexts)->Unit(benchmark::kMillisecond);

#ifdef HV_BENCH_QSCINTILLA
// Scintilla's own find loop over its document: target range, search, move past the hit.
int ScintillaFindAll(QsciScintilla &editor, const QByteArray &pattern, int flags) {
  editor.SendScintilla(QsciScintillaBase::SCI_SETSEARCHFLAGS, flags);
  const long length = editor.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
  long from = 0;
  int hits = 0;
  while (from <= length) {
    editor.SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, from, length);
    const long at = editor.SendScintilla(QsciScintillaBase::SCI_SEARCHINTARGET, pattern.size(), pattern.constData());
    if (at < 0)
      break;
    ++hits;
    const long end = editor.SendScintilla(QsciScintillaBase::SCI_GETTARGETEND);
    from = end > at ? end : at + 1;
  }
  return hits;
}

QsciScintilla &ScintillaEditor() {
  static QsciScintilla *editor = [] {
    auto *e = new QsciScintilla;
    e->setUtf8(true);
    e->setText(XmlText());
    return e;
  }();
  return *editor;
}

void BM_ScintillaFindAllPlain(benchmark::State &state) {
  QsciScintilla &editor = ScintillaEditor();
  int hits = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(hits = ScintillaFindAll(editor, "thing", int(state.range(0))));
  SetCounters(state, hits);
}
BENCHMARK(BM_ScintillaFindAllPlain)
    ->ArgName("flags")
    ->Arg(0)
    ->Arg(QsciScintillaBase::SCFIND_MATCHCASE)
    ->Arg(QsciScintillaBase::SCFIND_WHOLEWORD)
    ->Unit(benchmark::kMillisecond);

void BM_ScintillaFindAllRegex(benchmark::State &state) {
  QsciScintilla &editor = ScintillaEditor();
  int hits = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(
        hits = ScintillaFindAll(editor, "100|200", QsciScintillaBase::SCFIND_REGEXP | QsciScintillaBase::SCFIND_CXX11REGEX));
  SetCounters(state, hits);
}
BENCHMARK(BM_ScintillaFindAllRegex)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

int main(int argc, char **argv) { return RunQtBenchmarks(argc, argv); }
