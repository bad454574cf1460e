// Typing ">" and "</" in the middle of a 5 MB HTML page: the closing-tag aids scan the whole text before and after the caret.
#include "BenchMain.h"

#include "documents/uChild.h"
#include "editor/SrcEdit.h"
#include "platform/completion/SrcCompletionProposal.h"
#include "platform/highlighters/SrcWebHighlighter.h"
#include "services/uSettingsIni.h"

#include <QKeyEvent>
#include <QStringList>

namespace {

QString PageText() {
  static const QStringList block = {"<div class=\"row\">", "  <p><a href=\"index.html\" title=\"Start\">Start</a> text</p>",
                                    "  <ul><li>one</li><li>two</li></ul>", "</div>"};
  QStringList lines;
  qsizetype size = 0;
  while (size < 5 * 1024 * 1024)
    for (const QString &line : block) {
      lines.append(line);
      size += line.size() + 2;
    }
  return lines.join(QStringLiteral("\r\n"));
}

void SendKey(QWidget *view, int key, const QString &text) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(view, &press);
  QApplication::sendEvent(view, &release);
}

// A document window with the page, the caret on a fresh line in its middle after `typed`.
void TypeInMiddle(benchmark::State &state, const QString &typed, int key, const QString &text) {
  SettingsIni = new TMemIniFile();
  TSrcWebEngine engine;
  TSrcWebHighlighter html(TSrcWebMode::Html, &engine);
  {
    TformChild child;
    child.srcEdit->SetHighlighter(&html);
    child.resize(800, 600);
    child.srcEdit->SetText(PageText());
    const int middle = child.srcEdit->Lines()->Count() / 2;
    child.srcEdit->Lines()->Insert(middle, typed);
    for (auto _ : state) {
      state.PauseTiming();
      child.srcEdit->Lines()->Put(middle, typed);
      child.srcEdit->SetCaretXY(BufferCoord(int(typed.size()) + 1, middle + 1));
      state.ResumeTiming();
      SendKey(child.srcEdit, key, text);
      child.srcCompleteCloseTag->ActivateCompletion(child.srcEdit);
      child.srcCompleteCloseTag->CancelCompletion();
    }
    child.srcEdit->SetHighlighter(nullptr);
  }
  delete SettingsIni;
  SettingsIni = nullptr;
}

// ">" after a start tag: the closing tag is looked for over the whole page.
void BM_GreaterInMiddle(benchmark::State &state) {
  TypeInMiddle(state, QStringLiteral("<section class=\"x\""), Qt::Key_Greater, QStringLiteral(">"));
}
// "/" after "<": the closing-tag list scans every tag before the caret.
void BM_CloseTagListInMiddle(benchmark::State &state) {
  TypeInMiddle(state, QStringLiteral("<section><"), Qt::Key_Slash, QStringLiteral("/"));
}
BENCHMARK(BM_GreaterInMiddle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CloseTagListInMiddle)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return RunQtBenchmarks(argc, argv); }
