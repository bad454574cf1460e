// The tag inspector following the caret in a 100,000-line HTML page: a move near the top against one near the end.
#include "BenchMain.h"

#include "editor/SrcEdit.h"
#include "platform/highlighters/SrcWebHighlighter.h"
#include "webtools/hvInspectorBar.h"
#include "webtools/uTagInspector.h"

namespace {

QString MakePage(int lines) {
  QString text;
  for (int i = 0; i < lines; i += 2)
    text += QStringLiteral("<p class=\"c%1\" align=\"left\">Text %1</p>\r\n<img src=\"i%1.png\" alt=\"a\" width=10>\r\n")
                .arg(i);
  return text;
}

// What the main window does on a caret move: the language at the caret, the tag, and the rows.
void ShowTag(TSrcEdit &edit, TSrcWebHighlighter &html, ThvInspectorBar &bar) {
  if (html.LanguageAt(TSrcEditHighlighterLines(edit), edit.CaretXY()) != wlMarkup)
    return;
  const TInspectorTag tag = FindInspectorTag(*edit.Lines(), edit.CaretY() - 1, edit.CaretX() - 1);
  static const QStringList names{"align"}, values{"left right center"};
  bar.BeginUpdate();
  bar.Clear();
  const QString tagName = tag.Name.toLower();
  for (const QString &name : TagAttributeList(tagName, {"p", "img"}, {"class align id", "src alt width height"})) {
    QStringList items;
    bar.AddRow(name, InspectorRowKind(name, tagName, names, values, &items), ReadTagAttribute(tag.Text, name), items);
  }
  bar.EndUpdate();
}

void BM_InspectorCaretMove(benchmark::State &state) {
  static const QString page = MakePage(100000);
  TSrcWebEngine engine;
  TSrcWebHighlighter html(TSrcWebMode::Html, &engine, "srcHtml");
  TSrcEdit edit;
  edit.SetHighlighter(&html);
  edit.SetText(page);
  ThvInspectorBar bar;
  // The ranges up to the far line are known once, as after a first scroll through the page.
  const int first = state.range(0) == 0 ? 11 : edit.Lines()->Count() - 10;
  edit.SetCaretXY(BufferCoord(5, first));
  ShowTag(edit, html, bar);
  int step = 0;
  for (auto _ : state) {
    edit.SetCaretXY(BufferCoord(5, first + (++step % 2)));
    ShowTag(edit, html, bar);
    // The cleared rows go as the event loop would let them go.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  state.SetLabel(state.range(0) == 0 ? "top" : "end");
}
BENCHMARK(BM_InspectorCaretMove)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);


}  // namespace

int main(int argc, char **argv) { return RunQtBenchmarks(argc, argv); }
