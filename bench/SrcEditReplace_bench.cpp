// Replace-all through the editor control in a 6 MB XML text: 100,000 plain replacements
// ("thing" -> "thang") and a regular-expression replace-all ("100|200" -> "EXACT"), each one
// undo step; Scintilla's replace loop on the same text in the same run as yardstick.
#include "bench/BenchMain.h"
#include "bench/BenchXml.h"
#include "editor/SrcEdit.h"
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

const QString &XmlText() {
  static const QString text = (BenchXmlEntries(LineCount) << QStringLiteral("</catalog>")).join(QStringLiteral("\r\n"));
  return text;
}

constexpr TSrcSearchOptions ReplaceAll = ssoReplace | ssoReplaceAll | ssoEntireScope | ssoMatchCase;

void RunControl(benchmark::State &state, TSrcEditSearchCustom &engine, const QString &search,
                const QString &replacement) {
  TSrcEdit edit;
  edit.resize(800, 600);
  edit.SetSearchEngine(&engine);
  int hits = 0;
  for (auto _ : state) {
    state.PauseTiming();
    edit.SetText(XmlText());
    edit.ClearUndo();
    state.ResumeTiming();
    hits = edit.SearchReplace(search, replacement, ReplaceAll);
  }
  state.counters["hits"] = hits;
  state.counters["MB"] = double(XmlText().size()) / 1e6;
}

void BM_ControlReplaceAllPlain(benchmark::State &state) {
  TSrcEditSearch engine;
  RunControl(state, engine, QStringLiteral("thing"), QStringLiteral("thang"));
}
BENCHMARK(BM_ControlReplaceAllPlain)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ControlReplaceAllRegex(benchmark::State &state) {
  TSrcEditRegexSearch engine;
  RunControl(state, engine, QStringLiteral("100|200"), QStringLiteral("EXACT"));
}
BENCHMARK(BM_ControlReplaceAllRegex)->Unit(benchmark::kMillisecond)->Iterations(3);

#ifdef HV_BENCH_QSCINTILLA
// Scintilla's replace loop: target the rest of the document, search, replace the target,
// go on behind the replacement; all in one undo action.
int ScintillaReplaceAll(QsciScintilla &editor, const QByteArray &pattern, const QByteArray &replacement,
                        int flags) {
  editor.SendScintilla(QsciScintillaBase::SCI_SETSEARCHFLAGS, flags);
  const bool regex = flags & QsciScintillaBase::SCFIND_REGEXP;
  editor.SendScintilla(QsciScintillaBase::SCI_BEGINUNDOACTION);
  long from = 0;
  int hits = 0;
  for (;;) {
    const long length = editor.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    editor.SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, from, length);
    const long at = editor.SendScintilla(QsciScintillaBase::SCI_SEARCHINTARGET, pattern.size(), pattern.constData());
    if (at < 0)
      break;
    ++hits;
    const long written = editor.SendScintilla(regex ? QsciScintillaBase::SCI_REPLACETARGETRE
                                                    : QsciScintillaBase::SCI_REPLACETARGET,
                                              replacement.size(), replacement.constData());
    from = at + (written > 0 ? written : 1);
  }
  editor.SendScintilla(QsciScintillaBase::SCI_ENDUNDOACTION);
  return hits;
}

void RunScintilla(benchmark::State &state, const QByteArray &pattern, const QByteArray &replacement, int flags) {
  QsciScintilla editor;
  editor.setUtf8(true);
  editor.resize(800, 600);
  // QScintilla's own handling of every modification notice costs milliseconds per change in a
  // 6 MB document; without it the figure is Scintilla's editing core.
  editor.SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK, 0L);
  int hits = 0;
  for (auto _ : state) {
    state.PauseTiming();
    editor.setText(XmlText());
    editor.SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    state.ResumeTiming();
    hits = ScintillaReplaceAll(editor, pattern, replacement, flags);
  }
  state.counters["hits"] = hits;
  state.counters["MB"] = double(XmlText().size()) / 1e6;
}

void BM_ScintillaReplaceAllPlain(benchmark::State &state) {
  RunScintilla(state, "thing", "thang", QsciScintillaBase::SCFIND_MATCHCASE);
}
BENCHMARK(BM_ScintillaReplaceAllPlain)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ScintillaReplaceAllRegex(benchmark::State &state) {
  RunScintilla(state, "100|200", "EXACT",
               QsciScintillaBase::SCFIND_MATCHCASE | QsciScintillaBase::SCFIND_REGEXP |
                   QsciScintillaBase::SCFIND_CXX11REGEX);
}
BENCHMARK(BM_ScintillaReplaceAllRegex)->Unit(benchmark::kMillisecond)->Iterations(3);
#endif

} // namespace

int main(int argc, char **argv) { return RunQtBenchmarks(argc, argv); }
