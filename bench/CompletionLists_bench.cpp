// Opening completion lists at the end of a 5 MB HTML/PHP page: the scans before the caret, the colour and CSS lists, the popup.
#include "BenchMain.h"

#include "codeassist/uCompletionContext.h"
#include "codeassist/uCompletionLists.h"
#include "documents/uChild.h"
#include "editor/SrcEdit.h"
#include "platform/completion/SrcCompletionProposal.h"
#include "platform/highlighters/SrcWebHighlighter.h"

#include <QStringList>

namespace {

// About 5 MB of markup with styles, colours and PHP, ending inside an anchor's attribute value.
QStringList PageLines() {
  static const QStringList block = {
      "<div class=\"row\" style=\"color: #336699; background: #fff\">",
      "  <p><a href=\"index.php?id=<?php echo $id; ?>\" title=\"Start\">Start</a> text text text</p>",
      "  <?php foreach ($rows as $row) { echo '<td>' . htmlspecialchars($row['name']) . '</td>'; } ?>",
      "  <style>.box { border: 1px solid #a0b0c0; margin: 0 auto; }</style>",
      "</div>"};
  QStringList lines;
  qsizetype size = 0;
  // The target is checked after a whole block, so the repeated part ends with "</div>". Sizes are
  // in QString characters plus two per line for the CRLF that the callers join with.
  while (size < 5 * 1024 * 1024)
    for (const QString &line : block) {
      lines.append(line);
      size += line.size() + 2;
    }
  // The class value stays open, and the callers' join() adds no break after it, so the joined page
  // ends right behind the "b".
  lines.append(QStringLiteral("<a href=\"x\" class=\"b"));
  return lines;
}

const QStringList &Lines() {
  // Built at the first call and then shared by the benchmarks. Each of them calls Lines() before
  // its timed loop, so building the page is not measured.
  static const QStringList lines = PageLines();
  return lines;
}

void BM_TagScanAtEnd(benchmark::State &state) {
  const QStringList &lines = Lines();
  for (auto _ : state) {
    // The scan gets the lines above the caret and, separately, the caret line up to the caret,
    // here the whole last line. mid() builds a new list in every pass, which is timed too, but the
    // strings are shared and their characters are not copied.
    const QString before = TextBeforeCaretForTags(lines.mid(0, lines.size() - 1), lines.last());
    benchmark::DoNotOptimize(ScanTagBeforeCaret(before, TTagScanVariant::Markup));
  }
}
BENCHMARK(BM_TagScanAtEnd)->Unit(benchmark::kMillisecond);

void BM_ColourListAtEnd(benchmark::State &state) {
  const QString text = Lines().join(QStringLiteral("\r\n"));
  for (auto _ : state) {
    // A new request per pass keeps proposals from piling up, so each pass does the same work.
    TCompletionRequest request;
    AddColorProposals(request, text);
    benchmark::DoNotOptimize(request.ItemList.size());
  }
}
BENCHMARK(BM_ColourListAtEnd)->Unit(benchmark::kMillisecond);

void BM_CssValueListAtEnd(benchmark::State &state) {
  const QString text = Lines().join(QStringLiteral("\r\n"));
  // The text before the caret is joined without line breaks and ends in an open style value, while
  // the full text keeps its CRLFs and lacks that ending. Both are prepared outside the loop.
  const QString before = Lines().join(QString()) + QStringLiteral("<p style=\"color: ");
  TCompletionData data;
  // One name and one value keep the tables tiny, so the time reflects the work on the large page
  // rather than the length of the lists.
  data.CssAttributeNames = {"color"};
  data.CssAttributeValues = {"red"};
  for (auto _ : state) {
    TCompletionRequest request;
    request.Input = QStringLiteral("r");
    AddCssProposals(request, data, TCompletionOptions(), true, before, text);
    benchmark::DoNotOptimize(request.ItemList.size());
  }
}
BENCHMARK(BM_CssValueListAtEnd)->Unit(benchmark::kMillisecond);

// The layer itself: reading the word before the caret, filtering 600 entries, showing the popup.
void BM_ListOpensAtEnd(benchmark::State &state) {
  TSrcEdit edit;
  edit.resize(800, 600);
  edit.Lines()->SetText(Lines().join(QStringLiteral("\r\n")));
  // The page has no trailing break, so the number of lines is also the 1-based number of the last
  // one. That line has 20 characters, which puts the caret in column 21, just behind the "b".
  edit.SetCaretXY(BufferCoord(int(Lines().last().size()) + 1, Lines().size()));
  // Declared after the editor, so it is destroyed first, while the editor it was attached to still
  // exists.
  TSrcCompletionProposal list;
  list.OnExecute = [](TSrcCompletionType, TSrcCompletionProposal *sender, QString &, int &, int &, bool &) {
    // The same proposal object serves every pass, so the handler empties both lists before
    // appending its 600 entries. The lists run in parallel: entry 7 shows "item7" in bold through
    // the style codes and has the plain "item7" at the same index for insertion.
    sender->ItemList.clear();
    sender->InsertList.clear();
    for (int i = 0; i < 600; ++i) {
      sender->ItemList.append(QStringLiteral("\\style{+B}item%1\\style{-B}").arg(i));
      sender->InsertList.append(QStringLiteral("item%1").arg(i));
    }
  };
  // ActivateCompletion() is called without an editor below, so the editor has to be set before the
  // loop.
  list.SetEditor(&edit);
  for (auto _ : state) {
    list.ActivateCompletion();
    list.CancelCompletion();
  }
}
BENCHMARK(BM_ListOpensAtEnd)->Unit(benchmark::kMillisecond);

// A document window's code list opened (and closed again) at the end of the page followed
// by `tail`: the highlighter and language at the caret, the rules and the builder of that list.
void OpenInDocumentAtEnd(benchmark::State &state, const QString &tail) {
  // Both must outlive the window in the inner block, because its editor uses the highlighter until
  // it is detached.
  TSrcWebEngine engine;
  TSrcWebHighlighter html(TSrcWebMode::Html, &engine);
  {
    TformChild child;
    child.srcEdit->SetHighlighter(&html);
    child.resize(800, 600);
    // The added break gives the tail a line of its own, which makes it the last line of the
    // document.
    child.srcEdit->SetText(Lines().join(QStringLiteral("\r\n")) + QStringLiteral("\r\n") + tail);
    const int last = child.srcEdit->Lines()->Count();
    // The tail "<?php $" has 7 characters, so the caret goes to column 8 of the last line; Get()
    // counts lines from 0, hence last - 1.
    child.srcEdit->SetCaretXY(BufferCoord(int(child.srcEdit->Lines()->Get(last - 1).size()) + 1, last));
    for (auto _ : state) {
      child.srcCompleteCode->ActivateCompletion(child.srcEdit);
      child.srcCompleteCode->CancelCompletion();
    }
    // Detached before the block ends, so the window is destroyed without a highlighter in its
    // editor.
    child.srcEdit->SetHighlighter(nullptr);
  }
}

void BM_DocumentTagListAtEnd(benchmark::State &state) { OpenInDocumentAtEnd(state, QStringLiteral("<b")); }
void BM_DocumentAttributeListAtEnd(benchmark::State &state) { OpenInDocumentAtEnd(state, QStringLiteral("<a ")); }
void BM_DocumentLinkListAtEnd(benchmark::State &state) { OpenInDocumentAtEnd(state, QStringLiteral("<a href=\"")); }
void BM_DocumentCssValueListAtEnd(benchmark::State &state) {
  OpenInDocumentAtEnd(state, QStringLiteral("<p style=\"color: "));
}
void BM_DocumentPhpFunctionListAtEnd(benchmark::State &state) {
  OpenInDocumentAtEnd(state, QStringLiteral("<?php str"));
}
void BM_DocumentPhpVariableListAtEnd(benchmark::State &state) { OpenInDocumentAtEnd(state, QStringLiteral("<?php $")); }
// Registered one by one, so each kind of list gets its own result and can be picked by name with a
// benchmark filter.
BENCHMARK(BM_DocumentTagListAtEnd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DocumentAttributeListAtEnd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DocumentLinkListAtEnd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DocumentCssValueListAtEnd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DocumentPhpFunctionListAtEnd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DocumentPhpVariableListAtEnd)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return RunQtBenchmarks(argc, argv); }
