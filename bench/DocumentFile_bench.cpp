// Opening and saving 100 MB documents (UTF-8, ANSI, UTF-16 LE and BE) through the document file
// path, beside loading the same bytes straight into the line buffer.
#include "editor/DocumentEncoding.h"
#include "platform/text/Windows1252.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <utility>

#include <benchmark/benchmark.h>

namespace {

constexpr qsizetype DocumentBytes = 100 * 1024 * 1024;

// A web page of about 100 MB as UTF-8: HTML lines of 20-70 characters, some of
// them with umlauts and a euro sign, CR LF breaks.
const QByteArray &Utf8Page() {
  static QByteArray out;
  if (!out.isEmpty())
    return out;
  out.reserve(DocumentBytes + 256);
  for (int i = 0; out.size() < DocumentBytes; ++i) {
    out += "<div class=\"row\" id=\"r" + QByteArray::number(i) + "\">\r\n";
    out += (i % 8 == 0) ? "  <p>Gr\xc3\xbc\xc3\x9f" "e aus M\xc3\xbcnchen: 5 \xe2\x82\xac</p>\r\n"
                        : "  <p>Plain text of an ordinary paragraph.</p>\r\n";
    out += "  <?php echo $item['price']; ?>\r\n</div>\r\n";
  }
  return out;
}

// The same page as UTF-16 LE with its mark, cut to about 100 MB.
const QByteArray &Utf16Page() {
  static QByteArray out;
  if (!out.isEmpty())
    return out;
  const QString text = QString::fromUtf8(Utf8Page().left(DocumentBytes / 2));
  out.reserve(text.size() * 2 + 2);
  out += "\xFF\xFE";
  out.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
  return out;
}

// The same page in Windows-1252: umlauts are single bytes, the euro sign is 80.
const QByteArray &AnsiPage() {
  static QByteArray out;
  if (out.isEmpty())
    out = EncodeWindows1252(QString::fromUtf8(Utf8Page()));
  return out;
}

// About 100 MB of plain ASCII (a CSS framework's worth of rules) whose only non-ASCII character,
// an umlaut, comes at the very end: detection reads the whole file before it decides.
const QByteArray &LateUtf8Page() {
  static QByteArray out;
  if (!out.isEmpty())
    return out;
  out.reserve(DocumentBytes + 256);
  while (out.size() < DocumentBytes)
    out += ".row > .col-md-6 { padding: 0 15px; margin-left: auto; }\r\n";
  out += "/* M\xc3\xbcnchen */\r\n";
  return out;
}

// The UTF-16 LE page with every code unit byte-swapped and the mark FE FF.
const QByteArray &Utf16BEPage() {
  static QByteArray out;
  if (!out.isEmpty())
    return out;
  out = Utf16Page();
  for (qsizetype i = 0; i + 1 < out.size(); i += 2)
    std::swap(out[i], out[i + 1]);
  return out;
}

QTemporaryDir &Folder() {
  static QTemporaryDir dir;
  return dir;
}

QString WriteSample(const char *name, const QByteArray &bytes) {
  const QString fileName = Folder().filePath(QString::fromLatin1(name));
  QFile f(fileName);
  if (!f.exists()) {
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
  }
  return fileName;
}

void Open(benchmark::State &state, const char *name, const QByteArray &bytes, TDocumentFileType expected) {
  const QString fileName = WriteSample(name, bytes);
  for (auto _ : state) {
    TSrcEditStringList lines;
    TDocumentFileType type = dftAnsi;
    QByteArray tail;
    LoadDocumentFile(lines, fileName, type, tail);
    if (type != expected)
      state.SkipWithError("wrong encoding");
    benchmark::DoNotOptimize(lines.Count());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}

// The yardstick: the bytes loaded as they are, no detection and no decoding.
void RawLoad(benchmark::State &state, const char *name, const QByteArray &bytes) {
  const QString fileName = WriteSample(name, bytes);
  for (auto _ : state) {
    TSrcEditStringList lines;
    lines.LoadFromFile(fileName);
    benchmark::DoNotOptimize(lines.Count());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}

void Save(benchmark::State &state, const char *name, const QByteArray &bytes) {
  const QString fileName = WriteSample(name, bytes);
  TSrcEditStringList lines;
  TDocumentFileType type = dftAnsi;
  QByteArray tail;
  LoadDocumentFile(lines, fileName, type, tail);
  const QString copy = fileName + QStringLiteral(".copy");
  for (auto _ : state) {
    if (SaveDocumentFile(lines, copy, type, nullptr, nullptr, tail) != TDocumentSaveResult::Saved)
      state.SkipWithError("save failed");
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
  QFile::remove(copy);
}

void BM_RawLoadUtf8_100MB(benchmark::State &state) { RawLoad(state, "utf8.html", Utf8Page()); }
void BM_RawLoadAnsi_100MB(benchmark::State &state) { RawLoad(state, "ansi.html", AnsiPage()); }
void BM_OpenUtf8_100MB(benchmark::State &state) { Open(state, "utf8.html", Utf8Page(), dftUtf8); }
void BM_OpenAnsi_100MB(benchmark::State &state) { Open(state, "ansi.html", AnsiPage(), dftAnsi); }
void BM_OpenUtf16BE_100MB(benchmark::State &state) { Open(state, "utf16be.html", Utf16BEPage(), dftUtf16BE); }
void BM_OpenLateUtf8_100MB(benchmark::State &state) { Open(state, "late.css", LateUtf8Page(), dftUtf8); }

// Detection alone on the file whose first non-ASCII byte is its last: the speed of the ASCII skip.
void BM_DetectLateUtf8_100MB(benchmark::State &state) {
  const QString fileName = WriteSample("late.css", LateUtf8Page());
  for (auto _ : state)
    if (GetFileEncodingKind(fileName) != dftUtf8)
      state.SkipWithError("wrong encoding");
  state.SetBytesProcessed(int64_t(state.iterations()) * LateUtf8Page().size());
}

// The same in memory, without reading the file.
void BM_DetectLateUtf8InMemory_100MB(benchmark::State &state) {
  for (auto _ : state)
    if (DetectEncodingKind(LateUtf8Page()) != dftUtf8)
      state.SkipWithError("wrong encoding");
  state.SetBytesProcessed(int64_t(state.iterations()) * LateUtf8Page().size());
}

void BM_SaveUtf8_100MB(benchmark::State &state) { Save(state, "utf8.html", Utf8Page()); }
void BM_OpenUtf16_100MB(benchmark::State &state) { Open(state, "utf16.html", Utf16Page(), dftUtf16LE); }
void BM_SaveUtf16_100MB(benchmark::State &state) { Save(state, "utf16.html", Utf16Page()); }

}  // namespace

BENCHMARK(BM_RawLoadUtf8_100MB)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RawLoadAnsi_100MB)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenUtf8_100MB)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenAnsi_100MB)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenLateUtf8_100MB)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DetectLateUtf8_100MB)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DetectLateUtf8InMemory_100MB)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_SaveUtf8_100MB)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenUtf16_100MB)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SaveUtf16_100MB)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenUtf16BE_100MB)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
