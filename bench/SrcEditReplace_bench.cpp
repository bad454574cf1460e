// Replace-all through the editor control in a 6 MB XML text: 100,000 plain replacements
// ("thing" -> "thang") and a regular-expression replace-all ("100|200" -> "EXACT"), each one
// undo step, its undo and redo, and the plain one with its undo and redo over a 60 MB text
// with 1,000,000 hits; Scintilla's replace loop on the same text in the same run as
// yardstick. Each case labels its result (text hash, hits, caret, the highlighter's range
// at the end) to compare runs.
#include "bench/BenchMain.h"
#include "bench/BenchXml.h"
#include "editor/SrcEdit.h"
#include "platform/highlighters/SrcXmlHighlighter.h"
#include "platform/search/SrcEditRegexSearch.h"
#include "platform/search/SrcEditSearch.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QStringList>

#include <map>

#include <benchmark/benchmark.h>

#ifdef HV_BENCH_QSCINTILLA
// The tree builds without Qt's keywords; QScintilla's headers use them.
#define signals Q_SIGNALS
#define slots Q_SLOTS
#include <Qsci/qscilexerxml.h>
#include <Qsci/qsciscintilla.h>
#undef signals
#undef slots
#endif

namespace {

constexpr int LineCount = 100000;

const QString &XmlText(int lines = LineCount) {
  static std::map<int, QString> cache;
  QString &text = cache[lines];
  if (text.isEmpty())
    text = (BenchXmlEntries(lines) << QStringLiteral("</catalog>")).join(QStringLiteral("\r\n"));
  return text;
}

constexpr TSrcSearchOptions ReplaceAll = ssoReplace | ssoReplaceAll | ssoEntireScope | ssoMatchCase;

enum class TTimed { Replace, Undo, Redo };

// What a run leaves: the text's SHA-256 (first 16 hex digits), hits, caret and, with a
// highlighter, the range stored for the last line.
std::string ResultLabel(TSrcEdit &edit, int hits) {
  const QByteArray sha = QCryptographicHash::hash(edit.Text().toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
  const int last = edit.Lines()->Count() - 1;
  return QStringLiteral("sha=%1 hits=%2 caret=%3,%4 range=%5")
      .arg(QString::fromLatin1(sha))
      .arg(hits)
      .arg(edit.CaretX())
      .arg(edit.CaretY())
      .arg(qulonglong(edit.Lines()->Ranges(last)))
      .toStdString();
}

void RunControl(benchmark::State &state, TSrcEditSearchCustom &engine, const QString &search,
                const QString &replacement, TTimed timed = TTimed::Replace, int lines = LineCount,
                bool highlighted = false, TSrcEditorOptions options = SRCEDIT_DEFAULT_OPTIONS) {
  TSrcEdit edit;
  edit.resize(800, 600);
  edit.SetOptions(options);
  edit.SetSearchEngine(&engine);
  TSrcXmlHighlighter highlighter;
  if (highlighted)
    edit.SetHighlighter(&highlighter);
  int hits = 0;
  for (auto _ : state) {
    state.PauseTiming();
    edit.SetText(XmlText(lines));
    edit.ClearUndo();
    if (timed != TTimed::Replace) {
      hits = edit.SearchReplace(search, replacement, ReplaceAll);
      if (timed == TTimed::Redo)
        edit.Undo();
    }
    state.ResumeTiming();
    switch (timed) {
    case TTimed::Replace: hits = edit.SearchReplace(search, replacement, ReplaceAll); break;
    case TTimed::Undo: edit.Undo(); break;
    case TTimed::Redo: edit.Redo(); break;
    }
  }
  state.SetLabel(ResultLabel(edit, hits));
  state.counters["hits"] = hits;
  state.counters["MB"] = double(XmlText(lines).size()) / 1e6;
}

void BM_ControlReplaceAllPlain(benchmark::State &state) {
  TSrcEditSearch engine;
  RunControl(state, engine, QStringLiteral("thing"), QStringLiteral("thang"));
}
BENCHMARK(BM_ControlReplaceAllPlain)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ControlUndoReplaceAllPlain(benchmark::State &state) {
  TSrcEditSearch engine;
  RunControl(state, engine, QStringLiteral("thing"), QStringLiteral("thang"), TTimed::Undo);
}
BENCHMARK(BM_ControlUndoReplaceAllPlain)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ControlRedoReplaceAllPlain(benchmark::State &state) {
  TSrcEditSearch engine;
  RunControl(state, engine, QStringLiteral("thing"), QStringLiteral("thang"), TTimed::Redo);
}
BENCHMARK(BM_ControlRedoReplaceAllPlain)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ControlReplaceAllPlainHighlighted(benchmark::State &state) {
  TSrcEditSearch engine;
  RunControl(state, engine, QStringLiteral("thing"), QStringLiteral("thang"), TTimed::Replace, LineCount, true);
}
BENCHMARK(BM_ControlReplaceAllPlainHighlighted)->Unit(benchmark::kMillisecond)->Iterations(3);

// The options a document window gives its views: line ends trimmed, scroll width sized to the text.
void BM_ControlReplaceAllPlainDocumentOptions(benchmark::State &state) {
  TSrcEditSearch engine;
  RunControl(state, engine, QStringLiteral("thing"), QStringLiteral("thang"), TTimed::Replace, LineCount, false,
             SRCEDIT_DEFAULT_OPTIONS | eoAutoSizeMaxScrollWidth | eoTrimTrailingSpaces | eoTabsToSpaces);
}
BENCHMARK(BM_ControlReplaceAllPlainDocumentOptions)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ControlReplaceAllRegex(benchmark::State &state) {
  TSrcEditRegexSearch engine;
  RunControl(state, engine, QStringLiteral("100|200"), QStringLiteral("EXACT"));
}
BENCHMARK(BM_ControlReplaceAllRegex)->Unit(benchmark::kMillisecond)->Iterations(3);

// One Undo of a regex replace of 10,521 hits (one per entry) in highlighted XML.
void BM_ControlUndoReplaceAllRegex10k(benchmark::State &state) {
  TSrcEditRegexSearch engine;
  RunControl(state, engine, QStringLiteral("100|200"), QStringLiteral("EXACT"), TTimed::Undo, 10521, true);
}
BENCHMARK(BM_ControlUndoReplaceAllRegex10k)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ControlReplaceAllPlain1M(benchmark::State &state) {
  TSrcEditSearch engine;
  RunControl(state, engine, QStringLiteral("thing"), QStringLiteral("thang"), TTimed::Replace, 1000000);
}
BENCHMARK(BM_ControlReplaceAllPlain1M)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ControlUndoReplaceAllPlain1M(benchmark::State &state) {
  TSrcEditSearch engine;
  RunControl(state, engine, QStringLiteral("thing"), QStringLiteral("thang"), TTimed::Undo, 1000000);
}
BENCHMARK(BM_ControlUndoReplaceAllPlain1M)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ControlRedoReplaceAllPlain1M(benchmark::State &state) {
  TSrcEditSearch engine;
  RunControl(state, engine, QStringLiteral("thing"), QStringLiteral("thang"), TTimed::Redo, 1000000);
}
BENCHMARK(BM_ControlRedoReplaceAllPlain1M)->Unit(benchmark::kMillisecond)->Iterations(1);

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

void RunScintilla(benchmark::State &state, const QByteArray &pattern, const QByteArray &replacement, int flags,
                  TTimed timed = TTimed::Replace, int lines = LineCount, bool highlighted = false) {
  QsciScintilla editor;
  editor.setUtf8(true);
  editor.resize(800, 600);
  QsciLexerXML lexer;
  if (highlighted)
    editor.setLexer(&lexer);
  // QScintilla's own handling of every modification notice costs milliseconds per change in a
  // 6 MB document; without it the figure is Scintilla's editing core.
  editor.SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK, 0L);
  int hits = 0;
  for (auto _ : state) {
    state.PauseTiming();
    editor.setText(XmlText(lines));
    editor.SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    if (timed == TTimed::Undo)
      hits = ScintillaReplaceAll(editor, pattern, replacement, flags);
    state.ResumeTiming();
    if (timed == TTimed::Undo)
      editor.SendScintilla(QsciScintillaBase::SCI_UNDO);
    else
      hits = ScintillaReplaceAll(editor, pattern, replacement, flags);
  }
  state.counters["hits"] = hits;
  state.counters["MB"] = double(XmlText(lines).size()) / 1e6;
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

// The yardstick of BM_ControlUndoReplaceAllRegex10k: the same text, lexed as XML.
void BM_ScintillaUndoReplaceAllRegex10k(benchmark::State &state) {
  RunScintilla(state, "100|200", "EXACT",
               QsciScintillaBase::SCFIND_MATCHCASE | QsciScintillaBase::SCFIND_REGEXP |
                   QsciScintillaBase::SCFIND_CXX11REGEX,
               TTimed::Undo, 10521, true);
}
BENCHMARK(BM_ScintillaUndoReplaceAllRegex10k)->Unit(benchmark::kMillisecond)->Iterations(5);
#endif

} // namespace

int main(int argc, char **argv) { return RunQtBenchmarks(argc, argv); }
