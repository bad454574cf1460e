// Caret moves through an HTML page of 1.5 to 6 MB with the tag pair highlighted from anywhere inside a start tag, beside Scintilla's brace matching at the same places.
#include "BenchMain.h"

#include "documents/uChild.h"
#include "editor/SrcEdit.h"
#include "platform/highlighters/SrcWebHighlighter.h"
#include "services/uMainLists.h"
#include "services/uSettingsIni.h"

#include <QStringList>

#include <vector>

#ifdef HV_BENCH_SCINTILLA
#define slots Q_SLOTS
#define signals Q_SIGNALS
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qsciscintilla.h>
#undef slots
#undef signals
#endif

namespace {

// Nested elements of 20-60 characters; every block starts with the line "<div class=\"row\">".
const QString &PageText(qsizetype size) {
  static std::map<qsizetype, QString> cache;
  QString &text = cache[size];
  if (!text.isEmpty())
    return text;
  static const QStringList block = {"<div class=\"row\">", "  <p><a href=\"index.html\" title=\"Start\">Start</a> text</p>",
                                    "  <ul><li>one</li><li>two</li></ul>", "  <p>Some <b>bold</b> words.</p>", "</div>"};
  QStringList lines;
  qsizetype total = 0;
  while (total < size)
    for (const QString &line : block) {
      lines.append(line);
      total += line.size() + 2;
    }
  text = lines.join(QStringLiteral("\r\n"));
  return text;
}

constexpr int kPlaces = 256;
constexpr int kBlockLines = 5;
// Inside the start tag "<div class" (column 8, on "class"), spread evenly over the page.
std::vector<TBufferCoord> Places(int lineCount) {
  std::vector<TBufferCoord> places;
  const int blocks = lineCount / kBlockLines;
  for (int k = 0; k < kPlaces; ++k)
    places.push_back({8, 1 + (k * (blocks - 1) / (kPlaces - 1)) * kBlockLines});
  return places;
}

qsizetype SizeOf(const benchmark::State &state) { return qsizetype(state.range(0)) * 1024 * 1024 / 2; }

// One move of the caret: the document window finds the element around it (complete tags) and
// its partner, before and after the move, as a real caret move does.
void BM_CaretMoveCompleteTags(benchmark::State &state) {
  SettingsIni = new TMemIniFile();
  TSrcWebEngine engine;
  TSrcWebHighlighter html(TSrcWebMode::Html, &engine);
  const TPairHighlightSettings saved = PairHighlight;
  PairHighlight.Mode = 2;
  PairHighlight.CompleteTags = true;
  // The tags data/html_params.dat names, which the program reads at start-up.
  HtmlParamTags = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("div"), QStringLiteral("li"),
                   QStringLiteral("p"), QStringLiteral("ul")};
  {
    TformChild child;
    child.srcEdit->SetHighlighter(&html);
    child.resize(800, 600);
    child.srcEdit->SetText(PageText(SizeOf(state)));
    const std::vector<TBufferCoord> places = Places(child.srcEdit->Lines()->Count());
    size_t next = 0;
    for (auto _ : state) {
      child.srcEdit->SetCaretXY(places[next]);
      next = (next + 1) % places.size();
    }
    if (!child.FindTagPairAtCaret(child.srcEdit))
      state.SkipWithError("the caret is not inside a start tag");
    child.srcEdit->SetHighlighter(nullptr);
  }
  PairHighlight = saved;
  delete SettingsIni;
  SettingsIni = nullptr;
  state.counters["MB"] = double(SizeOf(state)) / (1024 * 1024);
}
BENCHMARK(BM_CaretMoveCompleteTags)->Arg(3)->Arg(6)->Arg(12)->Unit(benchmark::kMicrosecond);

#ifdef HV_BENCH_SCINTILLA
// The same places in Scintilla: the caret goes to the "<" of the tag and its brace is matched.
void BM_CaretMoveBraceMatch_Scintilla(benchmark::State &state) {
  const QString &text = PageText(SizeOf(state));
  const QByteArray bytes = text.toUtf8();
  QsciScintilla editor;
  QsciLexerHTML lexer;
  editor.resize(800, 600);
  editor.setUtf8(true);
  editor.setLexer(&lexer);
  editor.setBraceMatching(QsciScintilla::SloppyBraceMatch);
  editor.SendScintilla(QsciScintillaBase::SCI_SETTEXT, 0UL, bytes.constData());
  const std::vector<TBufferCoord> places = Places(int(editor.SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT)));
  std::vector<long> positions;
  for (const TBufferCoord &place : places)
    positions.push_back(editor.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, place.Line - 1));
  size_t next = 0;
  long matched = 0;
  for (auto _ : state) {
    editor.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, positions[next]);
    matched += editor.SendScintilla(QsciScintillaBase::SCI_BRACEMATCH, positions[next], 0L);
    next = (next + 1) % positions.size();
  }
  benchmark::DoNotOptimize(matched);
  state.counters["MB"] = double(SizeOf(state)) / (1024 * 1024);
}
BENCHMARK(BM_CaretMoveBraceMatch_Scintilla)->Arg(3)->Arg(6)->Arg(12)->Unit(benchmark::kMicrosecond);
#endif

} // namespace

int main(int argc, char **argv) { return RunQtBenchmarks(argc, argv); }
