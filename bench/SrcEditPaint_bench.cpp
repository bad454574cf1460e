// The editor control on a 6 MB XML file: first paint of its end, and the repaint after "<!--" at the top.
#include "bench/BenchMain.h"
#include "editor/SrcEdit.h"
#include "platform/highlighters/SrcXmlHighlighter.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <map>

#ifdef HV_BENCH_SCINTILLA
#define slots Q_SLOTS
#define signals Q_SIGNALS
#include <Qsci/qscilexerxml.h>
#include <Qsci/qsciscintilla.h>
#undef slots
#undef signals
#endif

namespace {

constexpr qsizetype k6MB = 6 * 1024 * 1024;

// Indented elements of 20-60 characters, as the web files this editor opens look.
const QString &XmlText(qsizetype size = k6MB) {
  static std::map<qsizetype, QString> cache;
  QString &text = cache[size];
  if (!text.isEmpty())
    return text;
  QString out;
  out.reserve(size + 256);
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<catalog>\n";
  for (int i = 0; out.size() < size; ++i) {
    out += "  <item id=\"" + QString::number(i) + "\" kind=\"book\">\n";
    out += "    <title>Title number " + QString::number(i * 7) + "</title>\n";
    out += (i % 16 == 0) ? QString::fromUtf8("    <author>J\xc3\xbcrgen M\xc3\xbcller</author>\n")
                         : QStringLiteral("    <author>Jane Doe</author>\n");
    out += "    <price currency=\"EUR\">" + QString::number(i % 100) + ".95</price>\n";
    out += "\t\t<note>in stock &amp; shipped</note>\n";
    out += "  </item>\n";
  }
  out += "</catalog>\n";
  text = out;
  return text;
}

void Render(QWidget *viewport, QImage &image) {
  image.fill(Qt::black);
  viewport->render(&image);
  benchmark::DoNotOptimize(image.constBits());
}

// Load, scan every line's range, scroll to the end and paint the window.
void BM_FirstPaintOfEnd_Ours(benchmark::State &state) {
  TSrcXmlHighlighter highlighter;
  const QString &text = XmlText();
  QImage image(800, 600, QImage::Format_RGB32);
  int64_t lines = 0;
  for (auto _ : state) {
    TSrcEdit edit;
    edit.resize(800, 600);
    edit.Gutter()->SetShowLineNumbers(true);
    edit.SetHighlighter(&highlighter);
    edit.Lines()->LoadFromText(text);
    edit.SetTopLine(edit.Lines()->Count());
    Render(edit.viewport(), image);
    lines = edit.Lines()->Count();
  }
  state.counters["lines"] = double(lines);
  state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
}
BENCHMARK(BM_FirstPaintOfEnd_Ours)->Unit(benchmark::kMillisecond);

// Two views on one buffer; the second shows the end. "<!--" goes in at the top
// through the first: every range below changes, so the rescan runs to the end,
// and the second view repaints its window.
void BM_RepaintAfterCommentAtTop_Ours(benchmark::State &state) {
  TSrcXmlHighlighter highlighter;
  TSrcEdit owner, view;
  owner.resize(800, 600);
  view.resize(800, 600);
  owner.SetHighlighter(&highlighter);
  view.SetHighlighter(&highlighter);
  owner.Lines()->LoadFromText(XmlText());
  view.SetLinesPointer(&owner);
  view.SetTopLine(view.Lines()->Count());
  QImage image(800, 600, QImage::Format_RGB32);
  Render(view.viewport(), image);
  const QString first = owner.Lines()->Get(0);
  int64_t rescanned = 0;
  for (auto _ : state) {
    owner.ResetScannedLineCount();
    view.ResetScannedLineCount();
    owner.Lines()->Put(0, QStringLiteral("<!--") + first);
    Render(view.viewport(), image);
    rescanned = owner.ScannedLineCount() + view.ScannedLineCount();
    state.PauseTiming();
    owner.Lines()->Put(0, first);
    state.ResumeTiming();
  }
  state.counters["rescanned"] = double(rescanned);
}
BENCHMARK(BM_RepaintAfterCommentAtTop_Ours)->Unit(benchmark::kMillisecond);

// The same edit at the top with the view at the end: only the lines whose range changed are scanned.
// A keystroke costs the same in a 6 MB and in a 60 MB file.
void BM_TypingAtTop_Ours(benchmark::State &state) {
  TSrcXmlHighlighter highlighter;
  TSrcEdit owner, view;
  owner.resize(800, 600);
  view.resize(800, 600);
  owner.SetHighlighter(&highlighter);
  view.SetHighlighter(&highlighter);
  owner.Lines()->LoadFromText(XmlText(state.range(0) * 1024 * 1024));
  view.SetLinesPointer(&owner);
  view.SetTopLine(view.Lines()->Count());
  QImage image(800, 600, QImage::Format_RGB32);
  const QString first = owner.Lines()->Get(2);
  int i = 0;
  for (auto _ : state) {
    owner.Lines()->Put(2, first + QString(QChar(u'a' + (i++ % 26))));
    benchmark::DoNotOptimize(owner.RowColToCharIndex(BufferCoord(1, owner.Lines()->Count())));
    Render(view.viewport(), image);
  }
}
BENCHMARK(BM_TypingAtTop_Ours)->Arg(6)->Arg(60)->Unit(benchmark::kMicrosecond);

// Repainting a window of highlighted text whose tokens are cached: the cost of drawing alone.
void BM_RepaintWindow_Ours(benchmark::State &state) {
  TSrcXmlHighlighter highlighter;
  TSrcEdit edit;
  edit.resize(800, 600);
  edit.SetHighlighter(&highlighter);
  edit.Lines()->LoadFromText(XmlText(256 * 1024));
  edit.SetCaretAndSelection(BufferCoord(5, 12), BufferCoord(9, 3), BufferCoord(5, 12));
  QImage image(800, 600, QImage::Format_RGB32);
  Render(edit.viewport(), image);
  for (auto _ : state)
    Render(edit.viewport(), image);
}
BENCHMARK(BM_RepaintWindow_Ours)->Unit(benchmark::kMicrosecond);

#ifdef HV_BENCH_SCINTILLA
void BM_FirstPaintOfEnd_Scintilla(benchmark::State &state) {
  const QByteArray bytes = XmlText().toUtf8();
  QImage image(800, 600, QImage::Format_RGB32);
  for (auto _ : state) {
    QsciScintilla editor;
    QsciLexerXML lexer;
    editor.resize(800, 600);
    editor.setUtf8(true);
    editor.setLexer(&lexer);
    editor.setMarginLineNumbers(0, true);
    editor.SendScintilla(QsciScintillaBase::SCI_SETTEXT, 0UL, bytes.constData());
    const long lines = editor.SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT);
    editor.SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, lines - 1);
    Render(editor.viewport(), image);
  }
}
BENCHMARK(BM_FirstPaintOfEnd_Scintilla)->Unit(benchmark::kMillisecond);

void BM_RepaintAfterCommentAtTop_Scintilla(benchmark::State &state) {
  const QByteArray bytes = XmlText().toUtf8();
  QsciScintilla editor;
  QsciLexerXML lexer;
  editor.resize(800, 600);
  editor.setUtf8(true);
  editor.setLexer(&lexer);
  editor.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0UL);
  editor.SendScintilla(QsciScintillaBase::SCI_SETTEXT, 0UL, bytes.constData());
  const long lines = editor.SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT);
  editor.SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, lines - 1);
  QImage image(800, 600, QImage::Format_RGB32);
  Render(editor.viewport(), image);
  for (auto _ : state) {
    editor.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, 0UL, "<!--");
    Render(editor.viewport(), image);
    state.PauseTiming();
    editor.SendScintilla(QsciScintillaBase::SCI_DELETERANGE, 0UL, 4L);
    Render(editor.viewport(), image);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RepaintAfterCommentAtTop_Scintilla)->Unit(benchmark::kMillisecond);
#endif

} // namespace

int main(int argc, char **argv) { return RunQtBenchmarks(argc, argv); }
