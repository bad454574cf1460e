// Highlighting a 6 MB HTML/PHP page from the first line to the last, beside Scintilla's HTML lexer.
#include "bench/BenchMain.h"
#include "platform/highlighters/SrcWebHighlighter.h"
#include "platform/highlighters/SrcXmlHighlighter.h"

#include <QApplication>
#include <QDir>
#include <benchmark/benchmark.h>

#ifdef HV_BENCH_SCINTILLA
// QScintilla's headers use Qt's keywords, which the program switches off.
#define slots Q_SLOTS
#define signals Q_SIGNALS
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qscilexerxml.h>
#include <Qsci/qsciscintilla.h>
#undef slots
#undef signals
#endif

namespace {

// One block of a typical PHP page: markup, a style block, a script, PHP with
// strings, comments and a heredoc.
const char *const Block = R"(<!DOCTYPE html>
<html lang="de">
<head>
  <meta charset="utf-8">
  <title><?php echo htmlspecialchars($title); ?></title>
  <style type="text/css">
    body { font-family: Verdana, sans-serif; color: #333; margin: 0 auto; }
    #main .item:hover { background-color: #eef; border: 1px solid red; }
    /* layout of the table */
    table.list td { padding: 2px 4px; text-align: left; }
  </style>
  <script type="text/javascript">
    function toggle(id) {
      var el = document.getElementById(id); // the row
      if (el.style.display == 'none') { el.style.display = ''; } else { el.style.display = 'none'; }
      return /^row\d+$/.test(id) ? 1 : 0;
    }
  </script>
</head>
<body>
<!-- navigation
     over two lines -->
<div id="main" class="page">
<?php
/**
 * Lists the items of the current user.
 */
function list_items(array $items, $user)
{
    $html = '';
    foreach ($items as $key => $item) {
        // escape everything that comes from outside
        $name = htmlspecialchars($item['name'], ENT_QUOTES);
        $html .= "<tr><td class=\"name\">{$name}</td><td>$key</td></tr>\n";
        if ($item->price > 100 && strlen($name) < 40) {
            $html .= sprintf('<td>%0.2f</td>', $item->price * 1.19);
        }
    }
    $footer = <<<EOT
  <tfoot><tr><td>Total: $user</td></tr></tfoot>
EOT;
    return $html . $footer;
}
?>
<table class="list">
  <tr><th>Name</th><th>Key</th></tr>
  <?php echo list_items($items, $user->name); ?>
</table>
<p>Text with &amp; entities &lt;b&gt; and <a href="index.php?page=2&amp;sort=name">a link</a>.</p>
<form action="<?= $action ?>" method="post">
  <input type="text" name="q" value="<?php echo $q; ?>" size="40">
  <select name="s"><option value="1" selected>One</option><option value="2">Two</option></select>
</form>
</div>
</body>
</html>
)";

// Covers a comment over two lines, a namespace prefix, both kinds of quotes, an entity and a CDATA
// section. Repeated, it puts an XML declaration in mid-text, so it suits line scanning, not
// parsing as one document.
const char *const XmlBlock = R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- a catalogue entry
     with a two-line comment -->
<catalog xmlns:x="urn:example" version="2">
  <book id="b1" x:lang="en" available='yes'>
    <title>Tom &amp; Jerry</title>
    <price currency="EUR">12.50</price>
    <note><![CDATA[ raw <text> & more ]]></note>
  </book>
</catalog>
)";

// One text in two shapes, so both sides work on the same input: Lines for the highlighters, which
// scan line by line, and Text for Scintilla, which takes the document whole.
struct TBenchText {
  QStringList Lines;
  QString Text;
  qsizetype Bytes = 0;
};

TBenchText MakeText(const char *source) {
    TBenchText t;
    const QString block = QString::fromUtf8(source);
    // Whole blocks are appended until at least 6 * 1024 * 1024 UTF-16 units are reached, so the
    // overshoot is less than one block. With an empty source the loop would not end.
    QString all;
    while (all.size() < 6 * 1024 * 1024) all += block;
    t.Text = all;
    // The block ends with a line feed, so each copy starts on a new line and split adds one empty
    // entry at the end: two copies of the 10-line XmlBlock give 21 entries.
    t.Lines = all.split(u'\n');
    t.Bytes = all.toUtf8().size();
    return t;
}

// Built on the first call and then shared. The benchmarks call it before their loops, which keeps
// building the text out of the timing.
const TBenchText &Text() {
  static const TBenchText text = MakeText(Block);
  return text;
}

const TBenchText &XmlText() {
  static const TBenchText text = MakeText(XmlBlock);
  return text;
}

void SetCounters(benchmark::State &state, const TBenchText &text = Text()) {
  // The library multiplies this value by the iterations and divides by the time: 1000 lines in 10
  // iterations over 2 s give 5000 lines/s. The byte count below is multiplied by hand instead.
  state.counters["lines/s"] = benchmark::Counter(double(text.Lines.size()), benchmark::Counter::kIsIterationInvariantRate);
  state.SetBytesProcessed(int64_t(state.iterations()) * text.Bytes);
}

// The XML highlighter painting every line of a 6 MB XML file.
void BM_HalvetraXml(benchmark::State &state) {
  TSrcXmlHighlighter h;
  const QStringList &lines = XmlText().Lines;
  TSrcTokenList tokens;
  for (auto _ : state) {
    // Each pass begins in the initial state; the range returned for one line goes into the next,
    // which carries an open comment or CDATA section across line ends.
    TSrcRange r = h.InitialRange();
    for (const QString &l : lines) {
      tokens.clear();
      r = h.ScanLine(l, r, tokens);
    }
    benchmark::DoNotOptimize(r);
  }
  SetCounters(state, XmlText());
}
BENCHMARK(BM_HalvetraXml)->Unit(benchmark::kMillisecond);

// What a full rescan does: only the end range of every line.
void BM_HalvetraRanges(benchmark::State &state) {
  // Declared before the highlighter, which is given its address, so it is destroyed after it.
  TSrcWebEngine engine;
  TSrcWebHighlighter h(TSrcWebMode::Html, &engine, "srcHtml");
  const QStringList &lines = Text().Lines;
  for (auto _ : state) {
    TSrcRange r = h.InitialRange();
    for (const QString &l : lines) r = h.ScanLineRange(l, r);
    // The last range depends on the whole chain of calls, so using it here keeps the compiler from
    // dropping the scan.
    benchmark::DoNotOptimize(r);
  }
  SetCounters(state);
}
BENCHMARK(BM_HalvetraRanges)->Unit(benchmark::kMillisecond);

// What painting every line does: tokens with their attributes.
void BM_HalvetraTokens(benchmark::State &state) {
  TSrcWebEngine engine;
  TSrcWebHighlighter h(TSrcWebMode::Html, &engine, "srcHtml");
  const QStringList &lines = Text().Lines;
  TSrcTokenList tokens;
  tokens.reserve(256);
  for (auto _ : state) {
    TSrcRange r = h.InitialRange();
    size_t count = 0;
    for (const QString &l : lines) {
      // Cleared per line so that count takes each line's tokens once.
      tokens.clear();
      r = h.ScanLine(l, r, tokens);
      count += tokens.size();
    }
    benchmark::DoNotOptimize(count);
  }
  SetCounters(state);
}
BENCHMARK(BM_HalvetraTokens)->Unit(benchmark::kMillisecond);

#ifdef HV_BENCH_SCINTILLA
// Scintilla's HTML lexer (which also lexes the embedded PHP, CSS and JavaScript) styling the whole text.
void BM_ScintillaHtml(benchmark::State &state) {
  QsciScintilla editor;
  QsciLexerHTML lexer;
  editor.setLexer(&lexer);
  editor.setText(Text().Text);
  for (auto _ : state) {
    // Drops the styles of the previous iteration, so each one starts from unstyled text. The -1 in
    // the next call stands for the end of the document.
    editor.SendScintilla(QsciScintillaBase::SCI_CLEARDOCUMENTSTYLE);
    editor.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0, -1);
    benchmark::DoNotOptimize(editor.SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED));
  }
  SetCounters(state);
}
BENCHMARK(BM_ScintillaHtml)->Unit(benchmark::kMillisecond);

// Takes the steps of BM_ScintillaHtml on the text that BM_HalvetraXml scans, so the two XML rates
// can be compared.
void BM_ScintillaXml(benchmark::State &state) {
  QsciScintilla editor;
  QsciLexerXML lexer;
  editor.setLexer(&lexer);
  editor.setText(XmlText().Text);
  for (auto _ : state) {
    editor.SendScintilla(QsciScintillaBase::SCI_CLEARDOCUMENTSTYLE);
    editor.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0, -1);
    benchmark::DoNotOptimize(editor.SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED));
  }
  SetCounters(state, XmlText());
}
BENCHMARK(BM_ScintillaXml)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

int main(int argc, char **argv) {
  return RunQtBenchmarks(argc, argv, [] {
    QDir dir(QCoreApplication::applicationDirPath());
    // Built from the program's own folder, so the working directory does not matter.
    TSrcWebEngine::SetDataFolder(dir.absoluteFilePath("../bin/originals/data/"));
    // Either list missing is enough for the warning; the benchmarks still run, but without those
    // names.
    if (!TSrcWebEngine::Data().TagsLoaded || !TSrcWebEngine::Data().PhpLoaded)
      qWarning("The name lists were not found in %s: build the target hv_program_data first",
               qPrintable(TSrcWebEngine::DataFolder()));
  });
}
