// Opening a document window's code list at the end of a 5 MB HTML/PHP page, for each kind of list.
#include "BenchMain.h"

#include "documents/uChild.h"
#include "platform/completion/SrcCompletionProposal.h"
#include "platform/highlighters/SrcWebHighlighter.h"

#include <QStringList>

namespace {

// About 5 MB of markup with styles, colours and PHP.
QString PageText() {
  static const QStringList block = {
      "<div class=\"row\" style=\"color: #336699; background: #fff\">",
      "  <p><a href=\"index.php?id=<?php echo $id; ?>\" title=\"Start\">Start</a> text text text</p>",
      "  <?php foreach ($rows as $row) { echo '<td>' . htmlspecialchars($row['name']) . '</td>'; } ?>",
      "  <style>.box { border: 1px solid #a0b0c0; margin: 0 auto; }</style>",
      "</div>"};
  QStringList lines;
  qsizetype size = 0;
  // The size is tested only between whole blocks, so the page never stops inside one and runs over
  // the target by less than a block. Each line counts two more for its CRLF: "</div>" adds 8.
  while (size < 5 * 1024 * 1024)
    for (const QString &line : block) {
      lines.append(line);
      size += line.size() + 2;
    }
  // join() puts breaks only between lines, so the last CRLF is added here; without it the tail
  // would continue the closing "</div>" line.
  return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// The list opened (and closed again) at the end of the page followed by `tail`.
void OpenAtEnd(benchmark::State &state, const QString &tail) {
  // Engine and highlighter are declared outside the inner block so that they outlive the window
  // whose editor points at them.
  TSrcWebEngine engine;
  TSrcWebHighlighter html(TSrcWebMode::Html, &engine);
  {
    TformChild child;
    child.srcEdit->SetHighlighter(&html);
    child.resize(800, 600);
    child.srcEdit->SetText(PageText() + tail);
    const int last = child.srcEdit->Lines()->Count();
    // Lines count from 1 for the caret but from 0 in Get(), and the column is one past the last
    // character: the tail "<b" puts the caret in column 3.
    child.srcEdit->SetCaretXY(BufferCoord(int(child.srcEdit->Lines()->Get(last - 1).size()) + 1, last));
    for (auto _ : state) {
      child.srcCompleteCode->ActivateCompletion(child.srcEdit);
      // Closing the list makes each pass start from a closed one; its cost is part of the measured
      // time.
      child.srcCompleteCode->CancelCompletion();
    }
    // The editor lets go of the highlighter while both still exist, before the window is destroyed
    // at the end of the block.
    child.srcEdit->SetHighlighter(nullptr);
  }
}

void BM_TagListAtEnd(benchmark::State &state) { OpenAtEnd(state, QStringLiteral("<b")); }
void BM_AttributeListAtEnd(benchmark::State &state) { OpenAtEnd(state, QStringLiteral("<a ")); }
void BM_LinkListAtEnd(benchmark::State &state) { OpenAtEnd(state, QStringLiteral("<a href=\"")); }
void BM_CssValueListAtEnd(benchmark::State &state) { OpenAtEnd(state, QStringLiteral("<p style=\"color: ")); }
void BM_PhpFunctionListAtEnd(benchmark::State &state) { OpenAtEnd(state, QStringLiteral("<?php str")); }
void BM_PhpVariableListAtEnd(benchmark::State &state) { OpenAtEnd(state, QStringLiteral("<?php $")); }

// Each BENCHMARK line registers its function during static initialisation, before main runs; a new
// kind of list needs one too, or it is not measured.
BENCHMARK(BM_TagListAtEnd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AttributeListAtEnd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinkListAtEnd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CssValueListAtEnd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhpFunctionListAtEnd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhpVariableListAtEnd)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return RunQtBenchmarks(argc, argv); }
