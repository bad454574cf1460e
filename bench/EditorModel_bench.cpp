// Speed and memory of the editor's line buffer and word wrap, beside Scintilla on the same text,
// and a 1 GB load (time, page faults, memory) beside vim.
#include "bench/BenchMain.h"
#include "editor/SrcEditTextBuffer.h"
#include "editor/SrcEditWordWrap.h"

// Our tree builds with QT_NO_KEYWORDS; QScintilla's header still says signals/slots.
#define signals Q_SIGNALS
#define slots Q_SLOTS
#include <Qsci/qsciscintillabase.h>
#undef signals
#undef slots
#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <memory>

namespace {

// An XML document of about `bytes` bytes: indented elements of 20-60 characters, a
// few non-ASCII letters, as the web files this editor opens look.
const QByteArray &XmlText(qsizetype bytes) {
  static std::map<qsizetype, QByteArray> cache;
  // The subscript creates an empty entry for a new size, and an empty entry is what tells that the
  // text has yet to be built. Map nodes don't move, so a reference handed out earlier stays valid
  // when other sizes are added.
  QByteArray &out = cache[bytes];
  if (!out.isEmpty())
    return out;
  // The loop tests the size only before it starts an item, so the text runs past `bytes` by up to
  // one item (under 200 bytes) and the closing tag. The extra 256 bytes cover both without a
  // reallocation.
  out.reserve(bytes + 256);
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<catalog>\n";
  for (int i = 0; out.size() < bytes; ++i) {
    out += "  <item id=\"" + QByteArray::number(i) + "\" kind=\"book\">\n";
    out += "    <title>Title number " + QByteArray::number(i * 7) + "</title>\n";
    out += (i % 16 == 0) ? "    <author>J\xc3\xbcrgen M\xc3\xbcller</author>\n" : "    <author>Jane Doe</author>\n";
    out += "    <price currency=\"EUR\">" + QByteArray::number(i % 100) + ".95</price>\n";
    out += "\t\t<note>in stock</note>\n";
    out += "  </item>\n";
  }
  out += "</catalog>\n";
  return out;
}

// mallinfo2 reports blocks that malloc maps directly, as it does for large ones, in hblkhd and not
// in uordblks. Without the second term the big text buffers would be missing from the figure.
size_t HeapInUse() {
  const struct mallinfo2 mi = mallinfo2();
  return mi.uordblks + mi.hblkhd;
}

QsciScintillaBase *Scintilla() {
  // A widget can't be created before the QApplication exists, so the instance is made at the first
  // call. The cases below share it, and text left in it by one is still there for the next.
  static QsciScintillaBase *sci = nullptr;
  if (!sci) {
    sci = new QsciScintillaBase;
    sci->SendScintilla(QsciScintillaBase::SCI_SETCODEPAGE, QsciScintillaBase::SC_CP_UTF8);
    // With undo on, each insertion and deletion would be recorded, and the records would pile up
    // over the iterations and count as heap.
    sci->SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0UL);
  }
  return sci;
}

void ScintillaSetText(const QByteArray &bytes) {
  // SCI_SETTEXT takes a NUL-terminated string; QByteArray always has one.
  Scintilla()->SendScintilla(QsciScintillaBase::SCI_SETTEXT, 0UL, bytes.constData());
}

void LoadOurs(benchmark::State &state, qsizetype bytes) {
  const QByteArray &text = XmlText(bytes);
  double perByte = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // The baseline is taken before the list exists and the growth is read while it is still alive;
    // both readings add the arena's held bytes to the heap. The list is freed with the clock
    // stopped, so only loading and fetching the last line are timed. Growth of 12 MB for a 6 MB
    // text gives 2.0.
    const size_t before = HeapInUse() + TSrcTextArena::HeldBytes();
    auto list = std::make_unique<TSrcEditStringList>();
    state.ResumeTiming();
    list->LoadFromBytes(text, TSrcTextEncoding::Utf8);
    benchmark::DoNotOptimize(list->Get(list->Count() - 1));
    state.PauseTiming();
    perByte = double(HeapInUse() + TSrcTextArena::HeldBytes() - before) / double(text.size());
    list.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
  state.counters["heap_bytes_per_text_byte"] = perByte;
}

void LoadScintilla(benchmark::State &state, qsizetype bytes) {
  const QByteArray &text = XmlText(bytes);
  double perByte = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // The shared control still holds the text of the previous iteration. It must be emptied before
    // the baseline is read, or the old document would be part of `before` and the unsigned
    // difference would no longer show what one load costs.
    ScintillaSetText(QByteArray(""));
    const size_t before = HeapInUse();
    state.ResumeTiming();
    ScintillaSetText(text);
    benchmark::DoNotOptimize(Scintilla()->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT));
    state.PauseTiming();
    perByte = double(HeapInUse() - before) / double(text.size());
    state.ResumeTiming();
  }
  // Gives the text back, so that a later case doesn't run with 100 MB sitting in the shared
  // control.
  ScintillaSetText(QByteArray(""));
  state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
  state.counters["heap_bytes_per_text_byte"] = perByte;
}

constexpr qsizetype k6MB = 6 * 1024 * 1024;
constexpr qsizetype k100MB = 100 * 1024 * 1024;

void BM_Load6MBXml_Ours(benchmark::State &state) { LoadOurs(state, k6MB); }
void BM_Load6MBXml_Scintilla(benchmark::State &state) { LoadScintilla(state, k6MB); }
void BM_Load100MB_Ours(benchmark::State &state) { LoadOurs(state, k100MB); }
void BM_Load100MB_Scintilla(benchmark::State &state) { LoadScintilla(state, k100MB); }

void BM_RoundTrip6MB_Ours(benchmark::State &state) {
  const QByteArray &text = XmlText(k6MB);
  // The list is local to the iteration, so its destruction and the byte comparison are timed along
  // with the load and the save. The Scintilla case below compares inside its loop too.
  for (auto _ : state) {
    TSrcEditStringList list;
    list.LoadFromBytes(text, TSrcTextEncoding::Utf8);
    const QByteArray back = list.SaveToBytes(TSrcTextEncoding::Utf8);
    if (back != text)
      state.SkipWithError("round trip changed the bytes");
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
}

void BM_RoundTrip6MB_Scintilla(benchmark::State &state) {
  const QByteArray &text = XmlText(k6MB);
  for (auto _ : state) {
    ScintillaSetText(text);
    const long length = Scintilla()->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    // SCI_GETLENGTH leaves out the terminating NUL, but SCI_GETTEXT writes one. For a text of 5
    // bytes the buffer has 6, and chop(1) brings it back to 5 before the comparison.
    QByteArray back(length + 1, Qt::Uninitialized);
    Scintilla()->SendScintilla(QsciScintillaBase::SCI_GETTEXT, (unsigned long)(length + 1), back.data());
    back.chop(1);
    if (back != text)
      state.SkipWithError("round trip changed the bytes");
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
}

// The first `lines` lines of the XML above.
const QByteArray &XmlLines(int lines) {
  static std::map<int, QByteArray> cache;
  QByteArray &text = cache[lines];
  if (text.isEmpty()) {
    // An item is six lines in roughly 180 bytes, so 48 MB holds more than 1.6 million lines,
    // enough for the largest argument of 1,000,000. `lines` must stay below that: past the last
    // break indexOf returns -1 and pos would start again at 0.
    const QByteArray &xml = XmlText(48 * 1024 * 1024);
    qsizetype pos = 0;
    for (int i = 0; i < lines; ++i)
      pos = xml.indexOf('\n', pos) + 1;
    // pos is just behind a line break, so the cut keeps whole lines and the text ends with a
    // break.
    text = xml.left(pos);
  }
  return text;
}

// One typed character at the top and its deletion: two edits per iteration, each
// the way the editor makes it (the line read, changed and put back).
void BM_InsertCharTop_Ours(benchmark::State &state) {
  // Loading is done before the loop and isn't timed. The second Put restores the first line, so
  // each iteration starts from the same buffer however many are run.
  TSrcEditStringList list;
  list.LoadFromBytes(XmlLines(int(state.range(0))), TSrcTextEncoding::Utf8);
  for (auto _ : state) {
    QString line = list.Get(0);
    line.insert(0, u'x');
    list.Put(0, line);
    line.remove(0, 1);
    list.Put(0, line);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * 2);
  state.counters["lines"] = list.Count();
}

void BM_InsertCharTop_Scintilla(benchmark::State &state) {
  ScintillaSetText(XmlLines(int(state.range(0))));
  for (auto _ : state) {
    Scintilla()->SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, 0UL, "x");
    Scintilla()->SendScintilla(QsciScintillaBase::SCI_DELETERANGE, 0UL, 1L);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * 2);
  state.counters["lines"] = double(Scintilla()->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT));
  ScintillaSetText(QByteArray(""));
}

// A line break typed at the top and taken back: a line inserted and deleted.
void BM_BreakLineTop_Ours(benchmark::State &state) {
  TSrcEditStringList list;
  list.LoadFromBytes(XmlLines(int(state.range(0))), TSrcTextEncoding::Utf8);
  for (auto _ : state) {
    const QString line = list.Get(0);
    list.Put(0, QStringView(line).left(2));
    list.Insert(1, QStringView(line).mid(2));
    list.Put(0, line);
    list.Delete(1);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * 2);
}

void BM_BreakLineTop_Scintilla(benchmark::State &state) {
  ScintillaSetText(XmlLines(int(state.range(0))));
  for (auto _ : state) {
    // Position 2 splits the first line where the case above does, and deleting one byte there
    // removes just the break.
    Scintilla()->SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, 2UL, "\n");
    Scintilla()->SendScintilla(QsciScintillaBase::SCI_DELETERANGE, 2UL, 1L);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * 2);
  ScintillaSetText(QByteArray(""));
}

// The wrap map's source: a buffer and a text area 80 characters wide.
class TBenchWrapSource : public ISrcWordWrapSource {
public:
  // Only a reference is kept, so the buffer must outlive this source, and the source must outlive
  // the wrap map that is given its address. The benchmarks declare them in that order.
  explicit TBenchWrapSource(TSrcEditStringList &lines) : FLines(lines) {}
  TSrcEditStringList &WrapLines() override { return FLines; }
  int WrapCharsInWindow() override { return 80; }
  bool IsWrapIdentChar(QChar c) override { return c.isLetterOrNumber() || c == u'_'; }

private:
  TSrcEditStringList &FLines;
};

// A line has 105 characters besides its number, so at 80 columns it can't fit in one row.
QByteArray LongLines(int lines) {
  QByteArray text;
  for (int i = 0; i < lines; ++i)
    text += "    <p class=\"para\">Line " + QByteArray::number(i) +
            " holds a sentence long enough to wrap at eighty columns, twice over in fact.</p>\n";
  return text;
}

void BM_Wrap100kLines_Ours(benchmark::State &state) {
  TSrcEditStringList list;
  list.LoadFromBytes(LongLines(100000), TSrcTextEncoding::Utf8);
  TBenchWrapSource source(list);
  int rows = 0;
  for (auto _ : state) {
    // A new map for each iteration, so nothing wrapped earlier is reused. Asking for the row count
    // inside the loop also times whatever wrapping that call needs.
    TSrcWordWrapPlugin wrap(&source);
    rows = wrap.RowCount();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * list.Count());
  state.counters["rows"] = rows;
}

// A line in the middle of a wrapped buffer grows by a row and shrinks back, and a
// line is inserted and deleted there: the map follows without a rebuild.
void BM_WrapEditMiddle_Ours(benchmark::State &state) {
  const int lines = int(state.range(0));
  TSrcEditStringList list;
  list.LoadFromBytes(LongLines(lines), TSrcTextEncoding::Utf8);
  TBenchWrapSource source(list);
  // Built once, outside the timing. In the loop each change to the buffer is followed at once by
  // the matching notice, since the map reads its lines from that same buffer. The edits cancel out
  // in pairs, so every iteration begins with the same lines.
  TSrcWordWrapPlugin wrap(&source);
  const int middle = lines / 2;
  const QString original = list.Get(middle);
  for (auto _ : state) {
    // For 1,000 lines the middle line, number 500, has 108 characters; 60 more make 168, which is
    // over 160 and so needs at least a third row.
    list.Put(middle, original + QString(60, 'w'));
    wrap.LinesPut(middle, 1);
    list.Put(middle, original);
    wrap.LinesPut(middle, 1);
    list.Insert(middle, original);
    wrap.LinesInserted(middle, 1);
    list.Delete(middle);
    wrap.LinesDeleted(middle, 1);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * 4);
}

// A 1 GB file of 1,000,000 ASCII lines, written once into the temporary folder.
QString OneGigabyteFile() {
  const QString name = QDir::tempPath() + QStringLiteral("/hv_bench_1gb_lines.txt");
  constexpr qint64 lines = 1000000;
  constexpr qint64 lineBytes = 1024;
  // Only a file of exactly 1,024,000,000 bytes is reused. A missing file has size 0 and one cut
  // short by an interrupted run is smaller, so both are written anew. An empty name is returned if
  // the file can't be opened.
  if (QFileInfo(name).size() == lines * lineBytes)
    return name;
  QFile file(name);
  if (!file.open(QIODevice::WriteOnly))
    return QString();
  QByteArray line(lineBytes - 1, 'x');
  line += '\n';
  for (qint64 i = 0; i < lines; ++i) {
    const QByteArray number = QByteArray::number(i);
    std::memcpy(line.data(), number.constData(), size_t(number.size()));
    file.write(line);
  }
  return name;
}

// The count runs from the start of the process, so a caller has to take the difference of two
// readings.
long MinorFaults() {
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

// Meant as the only case of a fresh process (--benchmark_filter=Load1GB_Ours): the
// memory of a large load is first touched here.
void BM_Load1GB_Ours(benchmark::State &state) {
  const QString name = OneGigabyteFile();
  const qint64 bytes = QFileInfo(name).size();
  for (auto _ : state) {
    const size_t heap = HeapInUse() + TSrcTextArena::HeldBytes();
    const long faults = MinorFaults();
    QElapsedTimer timer;
    timer.start();
    auto list = std::make_unique<TSrcEditStringList>();
    list->LoadFromFile(name, TSrcTextEncoding::Utf8);
    // The time is read before the counters are gathered, and the list is freed only at the end of
    // the iteration. Neither is in the reported time, and the heap reading still sees the loaded
    // list.
    state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    state.counters["minor_faults"] = double(MinorFaults() - faults);
    state.counters["heap_bytes_per_text_byte"] =
        double(HeapInUse() + TSrcTextArena::HeldBytes() - heap) / double(bytes);
    state.counters["lines"] = list->Count();
  }
}

// vim loading the same file and quitting, as the yardstick for the load time.
void BM_Load1GB_Vim(benchmark::State &state) {
  const QString name = OneGigabyteFile();
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    QProcess vim;
    // In silent Ex mode vim takes commands from standard input; the null device keeps it from
    // waiting on a terminal. With no vimrc read, it loads the file, runs qa! and exits, so process
    // start and exit are in the time.
    vim.setStandardInputFile(QProcess::nullDevice());
    vim.start(QStringLiteral("vim"), {QStringLiteral("-u"), QStringLiteral("NONE"), QStringLiteral("-es"),
                                      QStringLiteral("-c"), QStringLiteral("qa!"), name});
    // -1 lifts the default limit of 30 seconds. False then means that the process didn't start.
    if (!vim.waitForFinished(-1))
      state.SkipWithError("vim did not run");
    state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
  }
}

}  // namespace

// Manual time makes the report use the values given to SetIterationTime. Cases run in the order
// they are registered, so in a full run this load comes before the others have used the heap.
BENCHMARK(BM_Load1GB_Ours)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(BM_Load1GB_Vim)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(BM_Load6MBXml_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load6MBXml_Scintilla)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load100MB_Ours)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Load100MB_Scintilla)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RoundTrip6MB_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoundTrip6MB_Scintilla)->Unit(benchmark::kMillisecond);
// The same edit in a 1,000-line and a 1,000,000-line buffer: its cost must not grow.
BENCHMARK(BM_InsertCharTop_Ours)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_InsertCharTop_Scintilla)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_BreakLineTop_Ours)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_BreakLineTop_Scintilla)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_Wrap100kLines_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WrapEditMiddle_Ours)->Arg(1000)->Arg(1000000);

int main(int argc, char **argv) { return RunQtBenchmarks(argc, argv); }
