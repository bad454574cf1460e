// The line buffer: per-line records beside a compact block store of the text.
#include "editor/SrcEditTextBuffer.h"

#include "platform/text/TextMemory.h"
#include "platform/text/Windows1252.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <system_error>

#include <sys/mman.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Blocks are filled to about this much on loading and split beyond the limits,
// which bound the cost of one edit.
constexpr size_t kLoadBlockBytes = 8 * 1024;
constexpr int kLoadBlockLines = 256;
// Loads from this size on take their text from an arena.
constexpr size_t kArenaLoadBytes = 4 * 1024 * 1024;
constexpr size_t kSplitBlockBytes = 32 * 1024;
constexpr int kSplitBlockLines = 1024;

[[noreturn]] void RaiseIndex(int index) {
  throw ESrcEditStringList(QStringLiteral("Invalid stringlist index %1").arg(index).toStdString());
}

// Next byte that needs a look: a control character up to CR or a byte above 127.
inline const unsigned char *NextSpecial(const unsigned char *p, const unsigned char *end) {
#if defined(__SSE2__)
  const __m128i limit = _mm_set1_epi8(0x0E);
  while (end - p >= 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
    const int mask = _mm_movemask_epi8(_mm_cmplt_epi8(v, limit));
    if (mask)
      return p + __builtin_ctz(unsigned(mask));
    p += 16;
  }
#endif
  while (p < end && static_cast<signed char>(*p) >= 0x0E)
    ++p;
  return p;
}

// The next CR or LF from `p` on (`end` when none follows); `high` and `tab` gather
// whether a byte before it is above 127 or a tab. Sixteen bytes at a time where SSE2 is
// there, stopping only at the break.
inline const unsigned char *NextBreak(const unsigned char *p, const unsigned char *end, bool &high, bool &tab) {
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8(0x0D);
  const __m128i lf = _mm_set1_epi8(0x0A);
  const __m128i ht = _mm_set1_epi8(0x09);
  int highBits = 0;
  int tabBits = 0;
  for (; end - p >= 16; p += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
    const int breaks = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)));
    const int hi = _mm_movemask_epi8(v);
    const int tb = _mm_movemask_epi8(_mm_cmpeq_epi8(v, ht));
    if (breaks) {
      const int at = __builtin_ctz(unsigned(breaks));
      const int before = int((1u << at) - 1);
      high = high || highBits || (hi & before);
      tab = tab || tabBits || (tb & before);
      return p + at;
    }
    highBits |= hi;
    tabBits |= tb;
  }
  high = high || highBits;
  tab = tab || tabBits;
#endif
  for (; p < end; ++p) {
    if (*p == '\r' || *p == '\n')
      return p;
    high = high || *p >= 0x80;
    tab = tab || *p == '\t';
  }
  return p;
}

// The characters of a line of UTF-8 whose characters all lie below 256 (ASCII bytes and
// the two-byte forms led by C2 or C3), or -1 for any other line.
int Utf8Latin1Chars(const unsigned char *p, const unsigned char *end) {
  int chars = 0;
  while (p < end) {
    if (*p < 0x80)
      ++p;
    else if ((*p == 0xC2 || *p == 0xC3) && end - p >= 2 && (p[1] & 0xC0) == 0x80)
      p += 2;
    else
      return -1;
    ++chars;
  }
  return chars;
}

// Writes such a line in one byte per character.
void DecodeUtf8Latin1(const unsigned char *p, const unsigned char *end, char *d) {
  while (p < end) {
    if (*p < 0x80) {
      *d++ = char(*p++);
    } else {
      *d++ = char(((p[0] & 0x1F) << 6) | (p[1] & 0x3F));
      p += 2;
    }
  }
}

// The LF that ends a line of a packed block, the line starting at `p`; `flags` gets
// whether the line has a tab and a byte above 127.
inline const unsigned char *PackedLineEnd(const unsigned char *p, const unsigned char *end, uint8_t &flags) {
  flags = 0;
  for (;;) {
    p = NextSpecial(p, end);
    if (p == end || *p == '\n')
      return p;
    if (*p == '\t')
      flags |= TSrcEditStringList::FlagHasTabs;
    else if (*p >= 0x80)
      flags |= TSrcEditStringList::FlagNonAscii;
    ++p;
  }
}

// Takes the LF after each line of packed text out, in place, and answers the bytes left;
// `line`(start, flags, chars) gets each line's place in what is left, with its flags.
template <class F>
size_t TakeOutLineFeeds(char *text, size_t size, F &&line) {
  const auto *p = reinterpret_cast<const unsigned char *>(text);
  const auto *end = p + size;
  size_t out = 0;
  while (p < end) {
    uint8_t flags = 0;
    const unsigned char *lineEnd = PackedLineEnd(p, end, flags);
    const size_t length = size_t(lineEnd - p);
    line(uint32_t(out), flags, int(length));
    if (length > 0 && text + out != reinterpret_cast<const char *>(p))
      std::memmove(text + out, p, length);
    out += length;
    p = lineEnd + 1;
  }
  return out;
}

// The expanded length of a line stored in one byte per character.
int NarrowColumns(const char *p, uint32_t chars, int tabWidth) {
  int col = 0;
  for (uint32_t i = 0; i < chars; ++i)
    col += (p[i] == '\t' && tabWidth > 1) ? tabWidth - col % tabWidth : 1;
  return col;
}

// Whether a Windows-1252 byte stands for the Latin-1 character of the same number.
inline bool AnsiByteIsLatin1(unsigned char b) {
  return b < 0x80 || b >= 0xA0 || b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
}

// A surrogate without its partner has no UTF-8 form; everything else has one.
bool HasLoneSurrogate(const QString &line) {
  for (qsizetype i = 0, n = line.size(); i < n; ++i) {
    if (line[i].isHighSurrogate() && i + 1 < n && line[i + 1].isLowSurrogate())
      ++i;
    else if (line[i].isSurrogate())
      return true;
  }
  return false;
}

// The index of the next CR or LF among UTF-16 units from `i` on, or `units` when
// none follows; `all` gathers the bits of the units passed and `tab` whether one
// of them was a tab. Eight units at a time where SSE2 is there.
qsizetype ScanUtf16Line(const unsigned char *src, qsizetype i, qsizetype units, bool bigEndian, char16_t &all,
                        bool &tab) {
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi16(0x0D);
  const __m128i lf = _mm_set1_epi16(0x0A);
  const __m128i ht = _mm_set1_epi16(0x09);
  __m128i bits = _mm_setzero_si128();
  __m128i tabs = _mm_setzero_si128();
  for (; units - i >= 8; i += 8) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + 2 * i));
    if (bigEndian)
      v = _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8));
    if (_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(v, cr), _mm_cmpeq_epi16(v, lf))))
      break; // the break is among these eight: found one by one below
    bits = _mm_or_si128(bits, v);
    tabs = _mm_or_si128(tabs, _mm_cmpeq_epi16(v, ht));
  }
  alignas(16) char16_t lanes[8];
  _mm_store_si128(reinterpret_cast<__m128i *>(lanes), bits);
  for (const char16_t lane : lanes)
    all |= lane;
  tab = tab || _mm_movemask_epi8(tabs) != 0;
#endif
  for (; i < units; ++i) {
    const char16_t c = bigEndian ? char16_t((src[2 * i] << 8) | src[2 * i + 1])
                                 : char16_t(src[2 * i] | (src[2 * i + 1] << 8));
    if (c == u'\r' || c == u'\n')
      return i;
    all |= c;
    tab = tab || c == u'\t';
  }
  return units;
}

// Decodes one line of UTF-8 into `out`. False at the first ill-formed sequence
// (a stray or missing continuation byte, an overlong form, a surrogate, a code
// point above U+10FFFF): such a line is left to Qt's decoder, whose replacement
// characters and error state stay the reference.
// Writes at `d`, which has room for as many units as there are bytes, and answers the end of
// what it wrote (nullptr when the line is ill-formed).
char16_t *DecodeUtf8Into(const unsigned char *p, const unsigned char *end, char16_t *d) {
  while (p < end) {
    const unsigned char b = *p;
    if (b < 0x80) {
      *d++ = b;
      ++p;
      continue;
    }
    int follow = 0;
    uint32_t cp = 0;
    unsigned char lo = 0x80; // allowed range of the second byte
    unsigned char hi = 0xBF;
    if (b < 0xC2) {
      return nullptr;
    } else if (b < 0xE0) {
      follow = 1;
      cp = b & 0x1F;
    } else if (b < 0xF0) {
      follow = 2;
      cp = b & 0x0F;
      lo = b == 0xE0 ? 0xA0 : 0x80;
      hi = b == 0xED ? 0x9F : 0xBF;
    } else if (b < 0xF5) {
      follow = 3;
      cp = b & 0x07;
      lo = b == 0xF0 ? 0x90 : 0x80;
      hi = b == 0xF4 ? 0x8F : 0xBF;
    } else {
      return nullptr;
    }
    if (end - p <= follow || p[1] < lo || p[1] > hi)
      return nullptr;
    for (int k = 1; k <= follow; ++k) {
      if ((p[k] & 0xC0) != 0x80)
        return nullptr;
      cp = (cp << 6) | (p[k] & 0x3F);
    }
    p += follow + 1;
    if (cp >= 0x10000) {
      cp -= 0x10000;
      *d++ = char16_t(0xD800 + (cp >> 10));
      *d++ = char16_t(0xDC00 + (cp & 0x3FF));
    } else {
      *d++ = char16_t(cp);
    }
  }
  return d;
}

bool DecodeUtf8Line(const unsigned char *p, const unsigned char *end, std::u16string &out) {
  out.resize(size_t(end - p)); // never more units than bytes
  char16_t *d = DecodeUtf8Into(p, end, out.data());
  if (!d)
    return false;
  out.resize(size_t(d - out.data()));
  return true;
}

// Decodes Windows-1252 bytes at `d` through the program's codec table; answers the end written.
char16_t *DecodeAnsiInto(const unsigned char *p, const unsigned char *end, char16_t *d) {
  static const QString high = [] {
    char bytes[32];
    for (int i = 0; i < 32; ++i)
      bytes[i] = char(0x80 + i);
    return DecodeWindows1252(QByteArrayView(bytes, 32));
  }();
  const char16_t *highChars = reinterpret_cast<const char16_t *>(high.utf16());
  for (; p < end; ++p, ++d)
    *d = (*p >= 0x80 && *p < 0xA0) ? highChars[*p - 0x80] : char16_t(*p);
  return d;
}

// Decodes one line of Windows-1252 into `out`.
void DecodeAnsiLine(const unsigned char *p, const unsigned char *end, std::u16string &out) {
  out.resize(size_t(end - p));
  DecodeAnsiInto(p, end, out.data());
}

// Bytes below 128 as their UTF-16 units at `d`; answers the end written.
char16_t *WidenAscii(const unsigned char *p, const unsigned char *end, char16_t *d) {
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  for (; end - p >= 16; p += 16, d += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(d), _mm_unpacklo_epi8(v, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(d + 8), _mm_unpackhi_epi8(v, zero));
  }
#endif
  while (p < end)
    *d++ = *p++;
  return d;
}

void AppendBreak(QByteArray &out, qsizetype &n, TDocumentFileFormat format) {
  if (format == dffUnix) {
    out[n++] = '\n';
  } else if (format == dffMac) {
    out[n++] = '\r';
  } else {
    out[n++] = '\r';
    out[n++] = '\n';
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Building blocks from loaded text, one line at a time.

class TSrcEditStringList::TLoader {
public:
  std::vector<std::unique_ptr<TBlock>> Blocks;
  int Count = 0;

  // A load of `expectedBytes` or more takes its text from an arena of its own.
  explicit TLoader(qint64 expectedBytes = 0) : FInputBytes(expectedBytes) {
    if (expectedBytes >= qint64(kArenaLoadBytes))
      FArena = std::make_shared<TSrcTextArena>(size_t(expectedBytes));
  }

  // `done` of the expected input bytes are in: the arena's guess of the whole follows
  // what the bytes so far gave, plus a little.
  void Progress(qint64 done) {
    if (!FArena || done <= 0 || done >= FInputBytes)
      return;
    const double perByte = double(FArena->Taken()) / double(done);
    FArena->Expect(FArena->Taken() + size_t(double(FInputBytes - done) * perByte) + kLoadBlockBytes * 4);
  }

  // A line in one byte per character.
  void AddNarrow(const char *data, size_t length, uint8_t flags) {
    std::memcpy(AddStored(int(length), flags), data, length);
  }

  // A decoded line: stored in one byte per character when none is above 255.
  void AddUnits(const char16_t *units, size_t length) {
    char16_t all = 0;
    bool tab = false;
    for (size_t i = 0; i < length; ++i) {
      all |= units[i];
      tab |= units[i] == u'\t';
    }
    const uint8_t flags = UnitFlags(all, tab);
    StoreLine(QStringView(units, qsizetype(length)), flags, AddStored(int(length), flags));
  }

  // Adds a line of `chars` characters, stored as `flags` say (FlagWide: two bytes
  // each in host order, else one), and answers where the caller writes them before
  // the next line is added.
  char *AddStored(int chars, uint8_t flags) {
    const size_t bytes = (flags & FlagWide) ? size_t(chars) * 2 : size_t(chars);
    Append(flags, chars);
    char *dst = FText.Add(bytes + 1);
    dst[bytes] = '\n';
    return dst;
  }

  // The flags of a line from the bits of all its UTF-16 units and whether it has a tab.
  static uint8_t UnitFlags(char16_t all, bool tab) {
    uint8_t flags = tab ? FlagHasTabs : 0;
    if (all >= 0x80)
      flags |= FlagNonAscii;
    if (all > 0xFF)
      flags |= FlagWide;
    return flags;
  }

  void AddText(QStringView line) { AddUnits(reinterpret_cast<const char16_t *>(line.utf16()), size_t(line.size())); }

  void Finish() {
    Seal();
    if (FArena)
      FArena->Close();
  }

private:
  // Seals the staged block when it is full and counts the line in; the caller appends
  // its text and the LF that ends it. Records are kept only in a block with a line in
  // UTF-16: the lines before it are all in one byte per character, so their LFs tell
  // where they start, and they lose them when it comes. In such a block the next line
  // goes over the LF of the one before, and sealing drops the last.
  void Append(uint8_t flags, int chars) {
    if (FText.Size >= kLoadBlockBytes || FStaged >= kLoadBlockLines)
      Seal();
    if (FWide) {
      --FText.Size;
    } else if (flags & FlagWide) {
      FWide = true;
      auto record = [this](uint32_t start, uint8_t lineFlags, int chars) {
        FLines.push_back(LoadedRecord(start, lineFlags, chars));
      };
      FText.Size = TakeOutLineFeeds(FText.Data.get(), FText.Size, record);
    }
    if (FWide)
      FLines.push_back(LoadedRecord(uint32_t(FText.Size), flags, chars));
    if (flags & FlagHasTabs)
      FTabs = true;
    else
      FMaxChars = std::max(FMaxChars, chars);
    FHigh = FHigh || (flags & FlagNonAscii);
    ++FStaged;
    ++Count;
  }

  // Lines are staged in buffers that are reused, and a block gets exactly the room its
  // lines take. A block of lines in one byte per character keeps the staged text as it
  // is, packed; one with a line in UTF-16 (whose bytes may look like an LF) gets its
  // records at once. Either way the staged text is the block's text.
  void Seal() {
    if (FStaged == 0)
      return;
    auto block = std::make_unique<TBlock>();
    block->Text = decltype(block->Text)(TSrcTextAllocator<char>(FArena));
    if (FWide)
      --FText.Size;
    block->Text.resize(FText.Size);
    std::memcpy(block->Text.data(), FText.Data.get(), FText.Size);
    if (!FWide) {
      block->PackedLines = FStaged;
      block->PackedTabs = FTabs;
      block->PackedHigh = FHigh;
      block->MaxExpanded = FTabs ? -1 : FMaxChars;
    } else {
      // The records come from the arena too: on the heap they would cost a page fault
      // every few hundred lines.
      block->Lines = decltype(block->Lines)(TSrcTextAllocator<TLineRecord>(FArena));
      block->Lines.assign(FLines.begin(), FLines.end());
    }
    Blocks.push_back(std::move(block));
    FText.Size = 0;
    FLines.clear();
    FStaged = 0;
    FMaxChars = 0;
    FTabs = false;
    FHigh = false;
    FWide = false;
  }

  std::shared_ptr<TSrcTextArena> FArena;
  qint64 FInputBytes = 0;
  // The staged text; its room stays from block to block.
  struct TStage {
    std::unique_ptr<char[]> Data;
    size_t Size = 0;
    size_t Room = 0;

    // `bytes` more at the end, left for the caller to fill.
    char *Add(size_t bytes) {
      if (Size + bytes > Room) {
        Room = std::max(Size + bytes, std::max(Room * 2, kLoadBlockBytes * 2));
        std::unique_ptr<char[]> grown(new char[Room]);
        if (Size > 0)
          std::memcpy(grown.get(), Data.get(), Size);
        Data = std::move(grown);
      }
      char *p = Data.get() + Size;
      Size += bytes;
      return p;
    }
  };
  TStage FText;
  std::vector<TLineRecord> FLines;
  int FStaged = 0;   // lines in the staged block
  int FMaxChars = 0; // longest line without a tab in the staged block
  bool FTabs = false;
  bool FHigh = false;
  bool FWide = false;
};

// ---------------------------------------------------------------------------

namespace {

constexpr size_t kHugePage = size_t(2) << 20;
constexpr size_t kArenaPiece = size_t(64) << 20;
// A piece mapped when the load goes on past what it was expected to take.
constexpr size_t kArenaExtraPiece = size_t(1) << 20;
size_t PageSize() {
  static const size_t page = size_t(sysconf(_SC_PAGESIZE));
  return page;
}
std::atomic<size_t> ArenaHeld{0};

size_t RoundUp(size_t n, size_t unit) { return (n + unit - 1) / unit * unit; }

// The bytes of the pages that the first `used` bytes of a piece lie on: the piece is
// made of huge pages as far as it holds whole ones, of small pages in the rest.
size_t TouchedBytes(size_t pieceSize, size_t used) {
  const size_t huge = pieceSize / kHugePage * kHugePage;
  return used <= huge ? RoundUp(used, kHugePage) : huge + RoundUp(used - huge, PageSize());
}

}  // namespace

TSrcTextArena::~TSrcTextArena() {
  DropAhead();
  for (const TPiece &piece : FPieces)
    munmap(piece.Base, piece.Size);
  ArenaHeld -= FHeld;
}

size_t TSrcTextArena::HeldBytes() { return ArenaHeld; }

TSrcTextArena::TPiece TSrcTextArena::MapPiece(size_t size) {
  // Huge pages need aligned ranges: map one more and cut the ends off. A size that is
  // no whole number of huge pages ends in small pages, so a piece sized to a load holds
  // no more than its text.
  size = RoundUp(size, PageSize());
  void *raw = mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED)
    return {};
  char *start = static_cast<char *>(raw);
  char *base = reinterpret_cast<char *>(RoundUp(reinterpret_cast<uintptr_t>(start), kHugePage));
  if (base > start)
    munmap(start, size_t(base - start));
  if (start + size + kHugePage > base + size)
    munmap(base + size, size_t(start + size + kHugePage - (base + size)));
  madvise(base, size, MADV_HUGEPAGE);
  return {base, size};
}

// Maps the next piece while the load still expects more and has its pages touched on
// another thread; a kernel without MADV_POPULATE_WRITE leaves them to the first write.
void TSrcTextArena::PrepareAhead() {
  if (FClosed || FAhead.Base || FMapped >= FExpected)
    return;
  FAhead = MapPiece(std::min(kArenaPiece, FExpected - FMapped));
  if (!FAhead.Base)
    return;
  FMapped += FAhead.Size;
#ifdef MADV_POPULATE_WRITE
  const TPiece piece = FAhead;
  try {
    FFiller = std::thread([piece] { madvise(piece.Base, piece.Size, MADV_POPULATE_WRITE); });
  } catch (const std::system_error &) {
    // No thread: the pages are touched as the load writes them.
  }
#endif
}

void TSrcTextArena::DropAhead() {
  if (FFiller.joinable())
    FFiller.join();
  if (FAhead.Base) {
    munmap(FAhead.Base, FAhead.Size);
    FMapped -= FAhead.Size;
    FAhead = {};
  }
}

// Gives back the pages of the last piece beyond those its text lies on.
void TSrcTextArena::TrimLast() {
  if (FPieces.empty())
    return;
  TPiece &piece = FPieces.back();
  const size_t kept = TouchedBytes(piece.Size, FUsed);
  if (kept < piece.Size) {
    munmap(piece.Base + kept, piece.Size - kept);
    FMapped -= piece.Size - kept;
    piece.Size = kept;
  }
}

void TSrcTextArena::Close() {
  FClosed = true;
  DropAhead();
  TrimLast();
}

char *TSrcTextArena::Take(size_t bytes) {
  if (FClosed)
    return nullptr;
  bytes = (bytes + 15) & ~size_t(15);
  if (FPieces.empty() || FUsed + bytes > FPieces.back().Size) {
    TPiece piece;
    if (FFiller.joinable())
      FFiller.join();
    if (FAhead.Base && FAhead.Size >= bytes) {
      piece = FAhead;
      FAhead = {};
    } else {
      // The piece made ready ahead may be smaller, sized to the end of the load. A new
      // one is sized to what the load still expects to take.
      DropAhead();
      const size_t rest = FExpected > FMapped ? FExpected - FMapped : 0;
      piece = MapPiece(std::max(bytes, std::min(kArenaPiece, std::max(rest, kArenaExtraPiece))));
      if (!piece.Base)
        return nullptr;
      FMapped += piece.Size;
    }
    TrimLast();
    FPieces.push_back(piece);
    FUsed = 0;
    PrepareAhead();
  }
  char *p = FPieces.back().Base + FUsed;
  const size_t size = FPieces.back().Size;
  const size_t before = TouchedBytes(size, FUsed);
  FUsed += bytes;
  FTaken += bytes;
  const size_t grown = TouchedBytes(size, FUsed) - before;
  ArenaHeld += grown;
  FHeld += grown;
  return p;
}

bool TSrcTextArena::Owns(const void *p) const {
  const char *c = static_cast<const char *>(p);
  for (const TPiece &piece : FPieces)
    if (c >= piece.Base && c < piece.Base + piece.Size)
      return true;
  return false;
}

// ---------------------------------------------------------------------------

void TSrcEditStringList::TBlock::SetObjectAt(int local, void *object) {
  if (Objects.empty()) {
    if (!object)
      return;
    Objects.assign(size_t(LineCount()), nullptr);
  }
  Objects[size_t(local)] = object;
}

inline void TSrcEditStringList::TBlock::SetRangeAt(int local, TSrcRange range) {
  if (Ranges.empty()) {
    if (range == SrcRangeUnknown)
      return;
    Ranges.assign(size_t(LineCount()), SrcRangeUnknown);
  }
  Ranges[size_t(local)] = range;
}

// Called after the record was inserted: the side arrays follow the records.
void TSrcEditStringList::TBlock::InsertSide(int local, void *object) {
  if (!Objects.empty())
    Objects.insert(Objects.begin() + local, object);
  else if (object)
    SetObjectAt(local, object);
  if (!Ranges.empty())
    Ranges.insert(Ranges.begin() + local, SrcRangeUnknown);
}

void TSrcEditStringList::TBlock::EraseSide(int local, int count) {
  if (!Objects.empty())
    Objects.erase(Objects.begin() + local, Objects.begin() + local + count);
  if (!Ranges.empty())
    Ranges.erase(Ranges.begin() + local, Ranges.begin() + local + count);
}

TSrcEditStringList::TSrcEditStringList() = default;

TSrcEditStringList::~TSrcEditStringList() {
  // Freeing the records notifies nobody.
  OnChange = nullptr;
  OnChanging = nullptr;
}

void TSrcEditStringList::Changing() {
  BeginUpdate();
}

void TSrcEditStringList::Changed() {
  EndUpdate();
}

void TSrcEditStringList::BeginUpdate() {
  if (FUpdateCount++ == 0 && OnChanging)
    OnChanging(this);
}

void TSrcEditStringList::EndUpdate() {
  if (FUpdateCount <= 0)
    return;
  if (--FUpdateCount == 0 && OnChange)
    OnChange(this);
}

// A line's flags: tabs, characters above 127, and whether it needs two bytes per
// character (any above 255).
uint8_t TSrcEditStringList::ScanFlags(QStringView s) {
  const char16_t *src = reinterpret_cast<const char16_t *>(s.utf16());
  const qsizetype n = s.size();
  char16_t all = 0;
  bool tab = false;
  for (qsizetype i = 0; i < n; ++i) {
    all |= src[i];
    tab |= src[i] == u'\t';
  }
  uint8_t flags = tab ? FlagHasTabs : 0;
  if (all >= 0x80)
    flags |= FlagNonAscii;
  if (all > 0xFF)
    for (qsizetype i = 0; i < n; ++i)
      if (src[i] > 0xFF) {
        flags |= FlagWide;
        break;
      }
  return flags;
}

// Writes a line in its stored form: one byte per character, or UTF-16 when wide.
void TSrcEditStringList::StoreLine(QStringView s, uint8_t flags, char *dst) {
  const char16_t *src = reinterpret_cast<const char16_t *>(s.utf16());
  const qsizetype n = s.size();
  if (flags & FlagWide) {
    std::memcpy(dst, src, size_t(n) * 2);
  } else {
    for (qsizetype i = 0; i < n; ++i)
      dst[i] = char(src[i]);
  }
}

inline uint32_t TSrcEditStringList::LineBytes(const TBlock &block, int local) {
  const uint32_t end = size_t(local) + 1 < block.Lines.size() ? block.Lines[size_t(local) + 1].Start
                                                              : uint32_t(block.Text.size());
  return end - block.Lines[size_t(local)].Start;
}

QString TSrcEditStringList::LineString(const TBlock &block, int local) {
  const TLineRecord &rec = block.Lines[size_t(local)];
  const uint32_t bytes = LineBytes(block, local);
  const char *p = block.Text.data() + rec.Start;
  if (rec.Flags & FlagWide) {
    QString s(qsizetype(bytes / 2), Qt::Uninitialized);
    std::memcpy(s.data(), p, bytes);
    return s;
  }
  return QString::fromLatin1(p, qsizetype(bytes));
}

// A loaded line's record: its expanded length is its length unless it has a tab.
inline TSrcEditStringList::TLineRecord TSrcEditStringList::LoadedRecord(uint32_t start, uint8_t flags, int chars) {
  TLineRecord rec;
  rec.Start = start;
  if (flags & FlagHasTabs) {
    rec.Flags = flags | FlagLengthUnknown;
    rec.ExpandedLength = -1;
  } else {
    rec.Flags = flags | FlagHasNoTabs;
    rec.ExpandedLength = chars;
  }
  return rec;
}

// Makes a packed block's records and takes the LF after each line out of its text.
void TSrcEditStringList::Unpack(TBlock &block) {
  if (block.PackedLines == 0)
    return;
  block.Lines.resize(size_t(block.PackedLines));
  TLineRecord *rec = block.Lines.data();
  block.Text.resize(TakeOutLineFeeds(block.Text.data(), block.Text.size(),
                                     [&rec](uint32_t start, uint8_t flags, int chars) {
                                       *rec++ = LoadedRecord(start, flags, chars);
                                     }));
  block.PackedLines = 0;
  block.PackedTabs = false;
  block.PackedHigh = false;
}

template <class F>
void TSrcEditStringList::ForEachLine(const TBlock &block, F &&line) {
  if (block.PackedLines == 0) {
    for (size_t i = 0, e = block.Lines.size(); i < e; ++i)
      line(block.Text.data() + block.Lines[i].Start, LineBytes(block, int(i)), block.Lines[i].Flags);
    return;
  }
  const char *p = block.Text.data();
  const char *end = p + block.Text.size();
  if (!block.PackedHigh) {
    while (p < end) {
      const char *lineEnd = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)));
      line(p, uint32_t(lineEnd - p), uint8_t(0));
      p = lineEnd + 1;
    }
    return;
  }
  const auto *u = reinterpret_cast<const unsigned char *>(p);
  const auto *uend = reinterpret_cast<const unsigned char *>(end);
  while (u < uend) {
    uint8_t flags = 0;
    const unsigned char *lineEnd = PackedLineEnd(u, uend, flags);
    line(reinterpret_cast<const char *>(u), uint32_t(lineEnd - u), uint8_t(flags & FlagNonAscii));
    u = lineEnd + 1;
  }
}

// The block that holds a line. Each block's first line is found by binary search;
// the block found last is tried first, so walking the lines costs O(1) each.
inline int TSrcEditStringList::BlockIndexOf(int index) const {
  const int nb = int(FBlocks.size());
  int b = FLastBlock;
  if (b < nb) {
    const int first = FBlockFirst.Start(b);
    const int size = FBlocks[size_t(b)]->LineCount();
    if (index >= first && index < first + size)
      return b;
    if (b + 1 < nb && index >= first + size && index < first + size + FBlocks[size_t(b) + 1]->LineCount()) {
      FLastBlock = b + 1;
      return b + 1;
    }
  }
  b = FBlockFirst.Find(index);
  FLastBlock = b;
  return b;
}

inline TSrcEditStringList::TLineRef TSrcEditStringList::Find(int index) const {
  const int b = BlockIndexOf(index);
  return {FBlocks[size_t(b)].get(), index - FBlockFirst.Start(b)};
}

inline TSrcEditStringList::TLineRef TSrcEditStringList::Locate(int index) const {
  const TLineRef r = Find(index);
  if (r.Block->PackedLines > 0)
    Unpack(*r.Block);
  return r;
}

// Finds a line of a packed block from the one read last in it, forwards or backwards,
// so reading the lines in either order costs about their own length.
inline std::pair<const char *, uint32_t> TSrcEditStringList::PackedLine(const TBlock &block, int local) {
  const char *text = block.Text.data();
  const size_t size = block.Text.size();
  if (block.CursorLocal == local)
    return {text + block.CursorOffset, block.CursorLength};
  int at = 0;
  uint32_t offset = 0;
  if (block.CursorLocal >= 0 && block.CursorLocal - local < local) {
    at = block.CursorLocal;
    offset = block.CursorOffset;
    if (at < local) {
      offset += block.CursorLength + 1; // the next line starts after this one's LF
      ++at;
    }
  }
  for (; at < local; ++at)
    offset = uint32_t(static_cast<const char *>(std::memchr(text + offset, '\n', size - offset)) - text) + 1;
  for (; at > local; --at) {
    // The LF just before this line ends the one before it; the LF before that starts it.
    const void *lf = offset >= 2 ? memrchr(text, '\n', offset - 1) : nullptr;
    offset = lf ? uint32_t(static_cast<const char *>(lf) - text) + 1 : 0;
  }
  const char *end = static_cast<const char *>(std::memchr(text + offset, '\n', size - offset));
  block.CursorLocal = local;
  block.CursorOffset = offset;
  block.CursorLength = uint32_t(end - (text + offset));
  return {text + offset, block.CursorLength};
}

void TSrcEditStringList::CheckIndex(int index, int maxIndex) const {
  if (index < 0 || index > maxIndex)
    RaiseIndex(index);
}

QString TSrcEditStringList::Get(int index) const {
  if (index < 0 || index >= FCount)
    return QString();
  const TLineRef r = Find(index);
  if (r.Block->PackedLines > 0) {
    const auto [text, length] = PackedLine(*r.Block, r.Local);
    return QString::fromLatin1(text, qsizetype(length));
  }
  return LineString(*r.Block, r.Local);
}

// One-byte stored text to UTF-16; the two never overlap, so the loop is vectorised.
static void WidenLatin1(const char *__restrict src, uint32_t bytes, char16_t *__restrict dst) {
  const auto *from = reinterpret_cast<const uchar *>(src);
  uint32_t k = 0;
#if defined(__SSE2__)
  // Sixteen characters a step: each byte becomes the low half of its character.
  const __m128i zero = _mm_setzero_si128();
  for (; k + 16 <= bytes; k += 16) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from + k));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + k), _mm_unpacklo_epi8(chunk, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + k + 8), _mm_unpackhi_epi8(chunk, zero));
  }
#endif
  for (; k < bytes; ++k)
    dst[k] = from[k];
}

QStringView TSrcEditStringList::LineView(int index, QString &buffer) const {
  if (index < 0 || index >= FCount)
    return QStringView();
  const TLineRef r = Find(index);
  // A packed block holds one byte per character: read in place, it keeps its packed form.
  const bool packed = r.Block->PackedLines > 0;
  const auto [packedText, packedLength] =
      packed ? PackedLine(*r.Block, r.Local) : std::pair<const char *, uint32_t>(nullptr, 0);
  const uint32_t bytes = packed ? packedLength : LineBytes(*r.Block, r.Local);
  const bool wide = !packed && (r.Block->Lines[size_t(r.Local)].Flags & FlagWide);
  const qsizetype length = wide ? bytes / 2 : bytes;
  if (buffer.size() < length)
    buffer.resize(std::max(length, 2 * buffer.size()));
  if (length == 0)
    return QStringView(buffer.constData(), 0);
  const char *src = packed ? packedText : r.Block->Text.data() + r.Block->Lines[size_t(r.Local)].Start;
  char16_t *dst = reinterpret_cast<char16_t *>(buffer.data());
  if (wide)
    std::memcpy(dst, src, bytes);
  else
    WidenLatin1(src, bytes, dst);
  return QStringView(buffer.constData(), length);
}

int TSrcEditStringList::LineLength(int index) const {
  if (index < 0 || index >= FCount)
    return 0;
  const TLineRef r = Find(index);
  if (r.Block->PackedLines > 0)
    return int(PackedLine(*r.Block, r.Local).second);
  const uint32_t bytes = LineBytes(*r.Block, r.Local);
  return int((r.Block->Lines[size_t(r.Local)].Flags & FlagWide) ? bytes / 2 : bytes);
}

bool TSrcEditStringList::LineHasTabs(int index) const {
  if (index < 0 || index >= FCount)
    return false;
  const TLineRef r = Locate(index);
  const TLineRecord &rec = r.Block->Lines[size_t(r.Local)];
  if (!(rec.Flags & (FlagHasTabs | FlagHasNoTabs)))
    ComputeExpanded(*r.Block, r.Local);
  return rec.Flags & FlagHasTabs;
}

void *TSrcEditStringList::GetObject(int index) const {
  if (index < 0 || index >= FCount)
    return nullptr;
  const TLineRef r = Find(index);
  return r.Block->ObjectAt(r.Local);
}

void TSrcEditStringList::PutObject(int index, void *object) {
  CheckIndex(index, FCount - 1);
  const TLineRef r = Find(index);
  r.Block->SetObjectAt(r.Local, object);
}

TSrcRange TSrcEditStringList::Ranges(int index) const {
  if (index < 0 || index >= FCount)
    return 0;
  const TLineRef r = Find(index);
  return r.Block->RangeAt(r.Local);
}

void TSrcEditStringList::SetRanges(int index, TSrcRange value) {
  CheckIndex(index, FCount - 1);
  const TLineRef r = Find(index);
  r.Block->SetRangeAt(r.Local, value);
}

// Replaces the text of one line inside its block; object and range stay.
void TSrcEditStringList::SetLine(TBlock &block, int local, QStringView s) {
  const uint8_t flags = ScanFlags(s);
  const int oldExpanded = block.Lines[size_t(local)].ExpandedLength;
  StoreLine(s, flags, ResizeLine(block, local, size_t(s.size()) * ((flags & FlagWide) ? 2 : 1)));
  LineStored(block, local, flags, oldExpanded);
}

// Gives a line `newBytes` bytes of room in its block (its old bytes stay at the front
// as far as they fit) and answers where they start.
char *TSrcEditStringList::ResizeLine(TBlock &block, int local, size_t newBytes) {
  const uint32_t oldBytes = LineBytes(block, local);
  const size_t start = block.Lines[size_t(local)].Start;
  const ptrdiff_t delta = ptrdiff_t(newBytes) - ptrdiff_t(oldBytes);
  if (delta > 0)
    block.Text.insert(block.Text.begin() + ptrdiff_t(start + oldBytes), size_t(delta), '\0');
  else if (delta < 0)
    block.Text.erase(block.Text.begin() + ptrdiff_t(start + newBytes),
                     block.Text.begin() + ptrdiff_t(start + oldBytes));
  if (delta != 0)
    for (size_t i = size_t(local) + 1, n = block.Lines.size(); i < n; ++i)
      block.Lines[i].Start = uint32_t(ptrdiff_t(block.Lines[i].Start) + delta);
  return block.Text.data() + start;
}

// The flags of a line stored in one byte per character.
uint8_t TSrcEditStringList::NarrowFlags(const char *text, size_t length) {
  uint8_t flags = length > 0 && std::memchr(text, '\t', length) ? FlagHasTabs : 0;
  uint64_t all = 0;
  size_t i = 0;
  for (; i + 8 <= length; i += 8) {
    uint64_t word;
    std::memcpy(&word, text + i, 8);
    all |= word;
  }
  for (; i < length; ++i)
    all |= uchar(text[i]);
  if (all & 0x8080808080808080ull)
    flags |= FlagNonAscii;
  return flags;
}

// The line's new text is in place: its flags, expanded length and the longest-line caches follow.
void TSrcEditStringList::LineStored(TBlock &block, int local, uint8_t flags, int oldExpanded) {
  block.Lines[size_t(local)].Flags = flags;
  const int expanded = ComputeExpanded(block, local);
  if (block.MaxExpanded >= 0) {
    if (expanded >= block.MaxExpanded)
      block.MaxExpanded = expanded;
    else if (oldExpanded == block.MaxExpanded || oldExpanded < 0)
      block.MaxExpanded = -1;
  }
  if (FLongest >= 0) {
    if (expanded >= FLongest)
      FLongest = expanded;
    else if (oldExpanded == FLongest || oldExpanded < 0)
      FLongest = -1;
  }
}

// Builds the new line in a scratch buffer from the stored pieces between the hits and
// the replacement texts, then stores it once. It is kept in one byte per character
// unless a character above 255 remains, as a line stored by Put would be.
void TSrcEditStringList::ReplaceInLine(int index, const std::vector<TSrcLineEdit> &edits) {
  CheckIndex(index, FCount - 1);
  if (edits.empty())
    return;
  const TLineRef r = Locate(index);
  TBlock &block = *r.Block;
  const TLineRecord &rec = block.Lines[size_t(r.Local)];
  const bool oldWide = rec.Flags & FlagWide;
  const uint32_t oldBytes = LineBytes(block, r.Local);
  const int oldChars = int(oldWide ? oldBytes / 2 : oldBytes);
  bool narrow = !oldWide;
  for (const TSrcLineEdit &e : edits)
    for (QChar c : e.Text)
      narrow = narrow && c.unicode() <= 0xFF;
  const int oldExpanded = rec.ExpandedLength;
  if (narrow) {
    size_t newBytes = size_t(oldChars);
    for (const TSrcLineEdit &e : edits)
      newBytes += size_t(e.Text.size()) - size_t(e.Length);
    char *dst;
    if (newBytes == size_t(oldChars)) {
      // Hits replaced by texts of their own length change the line where it stands.
      dst = block.Text.data() + rec.Start;
      for (const TSrcLineEdit &e : edits)
        for (qsizetype i = 0; i < e.Text.size(); ++i)
          dst[e.Start + i] = char(e.Text[i].unicode());
    } else {
      // Built aside first: resizing in place moves the rest of the line under the copy.
      static thread_local std::vector<char> out;
      out.resize(newBytes);
      const char *old = block.Text.data() + rec.Start;
      char *o = out.data();
      int at = 0;
      const auto keep = [&](int from, int to) {
        if (to > from)
          o = std::copy(old + from, old + to, o);
      };
      for (const TSrcLineEdit &e : edits) {
        keep(at, e.Start);
        for (QChar c : e.Text)
          *o++ = char(c.unicode());
        at = e.Start + e.Length;
      }
      keep(at, oldChars);
      dst = ResizeLine(block, r.Local, newBytes);
      if (newBytes > 0)
        std::memcpy(dst, out.data(), newBytes);
    }
    LineStored(block, r.Local, NarrowFlags(dst, newBytes), oldExpanded);
  } else {
    static thread_local std::vector<char16_t> out;
    out.clear();
    const char *old = block.Text.data() + rec.Start;
    auto copyOld = [&](int from, int to) {
      if (oldWide) {
        const auto *src = reinterpret_cast<const char16_t *>(old) + from;
        out.insert(out.end(), src, src + (to - from));
      } else {
        for (int i = from; i < to; ++i)
          out.push_back(char16_t(uchar(old[i])));
      }
    };
    int at = 0;
    for (const TSrcLineEdit &e : edits) {
      copyOld(at, e.Start);
      const auto *text = reinterpret_cast<const char16_t *>(e.Text.utf16());
      out.insert(out.end(), text, text + e.Text.size());
      at = e.Start + e.Length;
    }
    copyOld(at, oldChars);
    SetLine(block, r.Local, QStringView(out.data(), qsizetype(out.size())));
  }
  if (block.Text.size() > kSplitBlockBytes && block.Lines.size() > 1)
    SplitBlock(BlockIndexOf(index));
}

void TSrcEditStringList::NotifyPut(std::vector<int> lines) {
  // A replace-all hands its lines in order, an undo of it in reverse order.
  if (std::is_sorted(lines.begin(), lines.end(), std::greater<int>()))
    std::reverse(lines.begin(), lines.end());
  else if (!std::is_sorted(lines.begin(), lines.end()))
    std::sort(lines.begin(), lines.end());
  lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
  for (size_t i = 0; i < lines.size();) {
    size_t j = i + 1;
    while (j < lines.size() && lines[j] == lines[j - 1] + 1)
      ++j;
    if (OnPut)
      OnPut(this, lines[i], int(j - i));
    i = j;
  }
}

// Stores and answers a line's expanded length: lines without tabs need no copy.
int TSrcEditStringList::ComputeExpanded(TBlock &block, int local) const {
  TLineRecord &rec = block.Lines[size_t(local)];
  const uint32_t bytes = LineBytes(block, local);
  const int chars = int((rec.Flags & FlagWide) ? bytes / 2 : bytes);
  if (!(rec.Flags & FlagHasTabs)) {
    rec.ExpandedLength = chars;
  } else if (rec.Flags & FlagWide) {
    rec.ExpandedLength = ExpandedColumns(LineString(block, local), FTabWidth);
  } else {
    rec.ExpandedLength = NarrowColumns(block.Text.data() + rec.Start, uint32_t(chars), FTabWidth);
  }
  rec.Flags = (rec.Flags & ~(FlagHasTabs | FlagHasNoTabs | FlagLengthUnknown)) |
              ((rec.Flags & FlagHasTabs) ? FlagHasTabs : FlagHasNoTabs);
  return rec.ExpandedLength;
}

void TSrcEditStringList::Put(int index, QStringView s) {
  if (index == FCount) {
    Add(s);
    return;
  }
  CheckIndex(index, FCount - 1);
  Changing();
  const TLineRef r = Locate(index);
  SetLine(*r.Block, r.Local, s);
  if (r.Block->Text.size() > kSplitBlockBytes && r.Block->Lines.size() > 1)
    SplitBlock(BlockIndexOf(index));
  if (OnPut)
    OnPut(this, index, 1);
  Changed();
}

void TSrcEditStringList::GrowCapacity(int needed) {
  while (FCapacity < needed)
    FCapacity += FCapacity > 64 ? FCapacity / 4 : 16;
}

void TSrcEditStringList::SetCapacity(int value) {
  if (value < FCount)
    throw EListError("Stringlist capacity cannot be smaller than count");
  FCapacity = value;
}

// Splits an over-full block in two halves of lines.
void TSrcEditStringList::SplitBlock(int blockIndex) {
  TBlock &block = *FBlocks[size_t(blockIndex)];
  const size_t half = block.Lines.size() / 2;
  if (half == 0)
    return;
  auto tail = std::make_unique<TBlock>();
  const uint32_t cut = block.Lines[half].Start;
  tail->Text.assign(block.Text.begin() + cut, block.Text.end());
  tail->Lines.assign(block.Lines.begin() + ptrdiff_t(half), block.Lines.end());
  if (!block.Objects.empty()) {
    tail->Objects.assign(block.Objects.begin() + ptrdiff_t(half), block.Objects.end());
    block.Objects.resize(half);
  }
  if (!block.Ranges.empty()) {
    tail->Ranges.assign(block.Ranges.begin() + ptrdiff_t(half), block.Ranges.end());
    block.Ranges.resize(half);
  }
  for (TLineRecord &rec : tail->Lines)
    rec.Start -= cut;
  tail->MaxExpanded = -1;
  block.Text.resize(cut);
  block.Text.shrink_to_fit();
  block.Lines.resize(half);
  block.MaxExpanded = -1;
  const int first = FBlockFirst.Start(blockIndex) + int(half);
  FBlocks.insert(FBlocks.begin() + blockIndex + 1, std::move(tail));
  FBlockFirst.Insert(blockIndex + 1, first);
}

// Inserts one line before index (0..Count) without events.
void TSrcEditStringList::InsertRaw(int index, QStringView s, void *object) {
  if (FBlocks.empty()) {
    FBlocks.push_back(std::make_unique<TBlock>());
    FBlockFirst.Insert(0, 0);
  }
  int b;
  int local;
  if (index == FCount) {
    b = int(FBlocks.size()) - 1;
    local = FBlocks[size_t(b)]->LineCount();
  } else {
    b = BlockIndexOf(index);
    local = index - FBlockFirst.Start(b);
  }
  TBlock &block = *FBlocks[size_t(b)];
  Unpack(block);
  TLineRecord rec;
  rec.Start = size_t(local) < block.Lines.size() ? block.Lines[size_t(local)].Start : uint32_t(block.Text.size());
  rec.ExpandedLength = 0; // an empty line that SetLine fills
  rec.Flags = FlagHasNoTabs;
  block.Lines.insert(block.Lines.begin() + local, rec);
  block.InsertSide(local, object);
  ++FCount;
  FBlockFirst.AddAfter(b, 1);
  SetLine(block, local, s);
  if (block.Text.size() > kSplitBlockBytes || int(block.Lines.size()) > kSplitBlockLines)
    SplitBlock(b);
}

// Removes count lines from index on without events.
void TSrcEditStringList::RemoveRaw(int index, int count) {
  while (count > 0) {
    const int b = BlockIndexOf(index);
    TBlock &block = *FBlocks[size_t(b)];
    const int local = index - FBlockFirst.Start(b);
    const int n = std::min(count, block.LineCount() - local);
    if (local == 0 && n == block.LineCount()) {
      // A whole block goes without a look at its lines.
      if (block.MaxExpanded < 0 || block.MaxExpanded >= FLongest)
        FLongest = -1;
      FCount -= n;
      count -= n;
      FBlockFirst.AddAfter(b, -n);
      FBlocks.erase(FBlocks.begin() + b);
      FBlockFirst.Remove(b);
      FLastBlock = 0;
      continue;
    }
    Unpack(block);
    const uint32_t from = block.Lines[size_t(local)].Start;
    const uint32_t to = size_t(local + n) < block.Lines.size() ? block.Lines[size_t(local + n)].Start
                                                                : uint32_t(block.Text.size());
    for (int k = local; k < local + n; ++k) {
      const int len = block.Lines[size_t(k)].ExpandedLength;
      if (len < 0 || len == block.MaxExpanded)
        block.MaxExpanded = -1;
      if (len < 0 || len == FLongest)
        FLongest = -1;
    }
    block.Text.erase(block.Text.begin() + from, block.Text.begin() + to);
    block.Lines.erase(block.Lines.begin() + local, block.Lines.begin() + local + n);
    block.EraseSide(local, n);
    for (size_t i = size_t(local), e = block.Lines.size(); i < e; ++i)
      block.Lines[i].Start -= to - from;
    FCount -= n;
    count -= n;
    FBlockFirst.AddAfter(b, -n);
    if (block.Lines.empty()) {
      FBlocks.erase(FBlocks.begin() + b);
      FBlockFirst.Remove(b);
      FLastBlock = 0;
    }
  }
}

int TSrcEditStringList::Add(QStringView s) {
  return AddObject(s, nullptr);
}

int TSrcEditStringList::AddObject(QStringView s, void *object) {
  const int index = FCount;
  Changing();
  GrowCapacity(FCount + 1);
  InsertRaw(index, s, object);
  if (OnInserted)
    OnInserted(this, index, 1);
  Changed();
  return index;
}

void TSrcEditStringList::Insert(int index, QStringView s) {
  CheckIndex(index, FCount);
  Changing();
  GrowCapacity(FCount + 1);
  InsertRaw(index, s, nullptr);
  if (OnInserted)
    OnInserted(this, index, 1);
  Changed();
}

void TSrcEditStringList::AddStrings(const QStringList &strings) {
  if (strings.isEmpty())
    return;
  Changing();
  const int first = FCount;
  if (FCapacity < FCount + int(strings.size()))
    FCapacity = (FCount + int(strings.size()) + 15) / 16 * 16;
  for (const QString &s : strings)
    InsertRaw(FCount, s, nullptr);
  if (OnInserted)
    OnInserted(this, first, int(strings.size()));
  Changed();
}

void TSrcEditStringList::AddStrings(const TSrcEditStringList &strings) {
  if (strings.FCount == 0)
    return;
  Changing();
  const int first = FCount;
  const int n = strings.FCount;
  if (FCapacity < FCount + n)
    FCapacity = (FCount + n + 15) / 16 * 16;
  for (int i = 0; i < n; ++i)
    InsertRaw(FCount, strings.Get(i), strings.GetObject(i));
  if (OnInserted)
    OnInserted(this, first, n);
  Changed();
}

void TSrcEditStringList::Delete(int index) {
  CheckIndex(index, FCount - 1);
  Changing();
  RemoveRaw(index, 1);
  if (OnDeleted)
    OnDeleted(this, index, 1);
  Changed();
}

void TSrcEditStringList::Exchange(int index1, int index2) {
  CheckIndex(index1, FCount - 1);
  CheckIndex(index2, FCount - 1);
  if (index1 == index2)
    return;
  Changing();
  const QString s1 = Get(index1);
  const QString s2 = Get(index2);
  TLineRef r1 = Locate(index1);
  void *object1 = r1.Block->ObjectAt(r1.Local);
  const TSrcRange range1 = r1.Block->RangeAt(r1.Local);
  TLineRef r2 = Locate(index2);
  void *object2 = r2.Block->ObjectAt(r2.Local);
  const TSrcRange range2 = r2.Block->RangeAt(r2.Local);
  r1 = Locate(index1);
  SetLine(*r1.Block, r1.Local, s2);
  r1.Block->SetObjectAt(r1.Local, object2);
  r1.Block->SetRangeAt(r1.Local, range2);
  r2 = Locate(index2);
  SetLine(*r2.Block, r2.Local, s1);
  r2.Block->SetObjectAt(r2.Local, object1);
  r2.Block->SetRangeAt(r2.Local, range1);
  Changed();
}

void TSrcEditStringList::FreeAll() {
  FBlocks.clear();
  FBlocks.shrink_to_fit();
  FBlockFirst.Clear();
  FLastBlock = 0;
  FCount = 0;
  FLongest = -1;
}

void TSrcEditStringList::Clear() {
  if (FCount == 0)
    return;
  Changing();
  FreeAll();
  FCapacity = 0;
  if (OnCleared)
    OnCleared(this);
  Changed();
}

void TSrcEditStringList::Assign(const TSrcEditStringList &source) {
  if (&source == this)
    return;
  BeginUpdate();
  Clear();
  AddStrings(source);
  EndUpdate();
}

void TSrcEditStringList::Assign(const QStringList &source) {
  BeginUpdate();
  Clear();
  AddStrings(source);
  EndUpdate();
}

QStringList TSrcEditStringList::ToStringList() const {
  QStringList out;
  out.reserve(FCount);
  for (int i = 0; i < FCount; ++i)
    out.append(Get(i));
  return out;
}

void TSrcEditStringList::InsertLines(int index, int count) {
  CheckIndex(index, FCount);
  if (count <= 0)
    return;
  Changing();
  FCapacity = FCount + count;
  for (int i = 0; i < count; ++i)
    InsertRaw(index + i, QStringView(), nullptr);
  if (OnInserted)
    OnInserted(this, index, count);
  Changed();
}

void TSrcEditStringList::DeleteLines(int index, int count) {
  CheckIndex(index, FCount);
  if (count <= 0)
    return;
  const int run = std::min(count, FCount - index);
  if (run <= 0)
    return;
  BeginUpdate();
  RemoveRaw(index, run);
  EndUpdate();
  if (OnDeleted)
    OnDeleted(this, index, run);
}

// Installs loaded blocks in one step; the caller brackets the update.
void TSrcEditStringList::ReplaceAll(std::vector<std::unique_ptr<TBlock>> blocks, int count) {
  Clear();
  FBlocks = std::move(blocks);
  std::vector<int> starts(FBlocks.size());
  int first = 0;
  for (size_t i = 0; i < FBlocks.size(); ++i) {
    starts[i] = first;
    first += FBlocks[i]->LineCount();
  }
  FBlockFirst.Assign(std::move(starts));
  FLongest = -1;
  FCount = count;
  FCapacity = count;
  FLastBlock = 0;
  if (count > 0 && OnInserted)
    OnInserted(this, 0, count);
}

// Copied from the blocks' stored form straight into one string: no string per line.
QString TSrcEditStringList::Text() const {
  if (FCount == 0)
    return QString();
  qsizetype total = 2 * qsizetype(FCount - 1);
  for (const auto &block : FBlocks) {
    if (block->PackedLines > 0) {
      // One byte per character, each line followed by its LF.
      total += qsizetype(block->Text.size()) - block->PackedLines;
      continue;
    }
    for (size_t i = 0, e = block->Lines.size(); i < e; ++i) {
      const uint32_t bytes = LineBytes(*block, int(i));
      total += (block->Lines[i].Flags & FlagWide) ? bytes / 2 : bytes;
    }
  }
  QString out(total, Qt::Uninitialized);
  AdviseHugePages(out.data(), size_t(total) * sizeof(QChar));
  char16_t *dst = reinterpret_cast<char16_t *>(out.data());
  bool first = true;
  for (const auto &block : FBlocks) {
    if (block->PackedLines > 0) {
      const char *text = block->Text.data();
      const char *end = text + block->Text.size();
      while (text < end) {
        if (!first) {
          *dst++ = u'\r';
          *dst++ = u'\n';
        }
        first = false;
        const char *lf = static_cast<const char *>(std::memchr(text, '\n', size_t(end - text)));
        const uint32_t bytes = uint32_t(lf - text);
        WidenLatin1(text, bytes, dst);
        dst += bytes;
        text = lf + 1;
      }
      continue;
    }
    for (size_t i = 0, e = block->Lines.size(); i < e; ++i) {
      if (!first) {
        *dst++ = u'\r';
        *dst++ = u'\n';
      }
      first = false;
      const uint32_t bytes = LineBytes(*block, int(i));
      if (bytes == 0)
        continue;
      const char *src = block->Text.data() + block->Lines[i].Start;
      if (block->Lines[i].Flags & FlagWide) {
        std::memcpy(dst, src, bytes);
        dst += bytes / 2;
      } else {
        WidenLatin1(src, bytes, dst);
        dst += bytes;
      }
    }
  }
  return out;
}

void TSrcEditStringList::SetText(QStringView text) {
  const TDocumentFileFormat format = FFileFormat;
  // A final break ends the last line instead of starting an empty one.
  QStringView body = text;
  if (body.endsWith(u"\r\n"))
    body.chop(2);
  else if (body.endsWith(u'\r') || body.endsWith(u'\n'))
    body.chop(1);
  if (body.isEmpty() && !text.isEmpty()) {
    BeginUpdate();
    Clear();
    Add(QStringView());
    EndUpdate();
  } else {
    LoadFromText(body);
  }
  FFileFormat = format;
}

// Splits decoded text into lines: CR LF is one break, LF CR two.
void TSrcEditStringList::LoadFromText(QStringView text) {
  TLoader loader;
  bool sawCr = false;
  bool sawLf = false;
  const char16_t *p = reinterpret_cast<const char16_t *>(text.utf16());
  const qsizetype n = text.size();
  qsizetype start = 0;
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = p[i];
    if (c != u'\r' && c != u'\n')
      continue;
    loader.AddText(text.mid(start, i - start));
    if (c == u'\r') {
      sawCr = true;
      if (i + 1 < n && p[i + 1] == u'\n') {
        sawLf = true;
        ++i;
      }
    } else {
      sawLf = true;
    }
    start = i + 1;
  }
  if (start < n)
    loader.AddText(text.mid(start));
  else if (n > 0)
    loader.AddText(QStringView());
  loader.Finish();
  BeginUpdate();
  ReplaceAll(std::move(loader.Blocks), loader.Count);
  EndUpdate();
  FFileFormat = (sawCr && !sawLf) ? dffMac : (sawLf && !sawCr) ? dffUnix : dffWindows;
}

// ---------------------------------------------------------------------------
// Turning the bytes of one encoding into lines, piece by piece: each piece gives
// up its complete lines, and the unfinished rest comes again at the front of the
// next one.

class TSrcEditStringList::TByteLoader : public TLoader {
public:
  TByteLoader(TSrcTextEncoding encoding, bool strict, qint64 expectedBytes)
      : TLoader(expectedBytes),
        FEncoding(encoding),
        FStrict(strict),
        // Each line is decoded on its own: a U+FEFF starting a line is text, not a mark to drop.
        FDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom) {}

  // Takes the complete lines at the front of `bytes` and answers how many bytes
  // they were. With `last` the bytes end the text and all of them are taken.
  qsizetype Feed(QByteArrayView bytes, bool last) {
    const bool utf16 = FEncoding == TSrcTextEncoding::Utf16LE || FEncoding == TSrcTextEncoding::Utf16BE;
    return utf16 ? FeedUtf16(bytes, last) : FeedBytes(bytes, last);
  }

  // A strict load gave up at bytes that are not text of its encoding.
  bool GaveUp() const { return FGaveUp; }
  // Whether the bytes were text of the encoding throughout.
  bool Exact() const { return !FGaveUp && !FOddLength && !FDecoder.hasError(); }
  TDocumentFileFormat Format() const {
    return (FSawCr && !FSawLf) ? dffMac : (FSawLf && !FSawCr) ? dffUnix : dffWindows;
  }

private:
  // ANSI and UTF-8: CR and LF are single bytes in both, so the scan runs on the
  // bytes; a line of ASCII (or, for ANSI, of Latin-1 characters) is copied as is.
  qsizetype FeedBytes(QByteArrayView bytes, bool last) {
    const bool utf8 = FEncoding == TSrcTextEncoding::Utf8;
    const auto *begin = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *end = begin + bytes.size();
    const unsigned char *lineStart = begin;
    FAny = FAny || begin < end;
    auto emit = [&](const unsigned char *lineEnd, bool high, bool tab) {
      const uint8_t flags = (tab ? FlagHasTabs : 0) | (high ? FlagNonAscii : 0);
      const auto *lineChars = reinterpret_cast<const char *>(lineStart);
      if (!high) {
        AddNarrow(lineChars, size_t(lineEnd - lineStart), flags);
      } else if (!utf8) {
        if (std::all_of(lineStart, lineEnd, AnsiByteIsLatin1)) {
          AddNarrow(lineChars, size_t(lineEnd - lineStart), flags);
        } else {
          DecodeAnsiLine(lineStart, lineEnd, FLine);
          AddUnits(FLine.data(), FLine.size());
        }
      } else if (const int chars = Utf8Latin1Chars(lineStart, lineEnd); chars >= 0) {
        DecodeUtf8Latin1(lineStart, lineEnd, AddStored(chars, flags));
      } else if (DecodeUtf8Line(lineStart, lineEnd, FLine)) {
        AddUnits(FLine.data(), FLine.size());
      } else if (FStrict) {
        FGaveUp = true;
      } else {
        AddText(QString(FDecoder(QByteArrayView(lineStart, lineEnd - lineStart))));
      }
    };
    for (;;) {
      bool high = false;
      bool tab = false;
      const unsigned char *p = NextBreak(lineStart, end, high, tab);
      if (p == end) {
        if (!last)
          return lineStart - begin;
        // A text ending with a break gets an empty last line.
        if (FAny)
          emit(end, high, tab);
        return bytes.size();
      }
      if (*p == '\r' && p + 1 == end && !last)
        return lineStart - begin; // its LF may come with the next piece
      emit(p, high, tab);
      if (FGaveUp)
        return bytes.size();
      if (*p == '\r') {
        FSawCr = true;
        if (p + 1 < end && p[1] == '\n') {
          FSawLf = true;
          ++p;
        }
      } else {
        FSawLf = true;
      }
      lineStart = p + 1;
    }
  }

  // UTF-16: the breaks are the code units CR and LF; each line goes from the bytes
  // straight into its block, in one byte per character when it can be. An odd
  // last byte is no character.
  qsizetype FeedUtf16(QByteArrayView bytes, bool last) {
    const auto *src = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype units = bytes.size() / 2;
    const bool bigEndian = FEncoding == TSrcTextEncoding::Utf16BE;
    const int lowByte = bigEndian ? 1 : 0;
    auto unitAt = [&](qsizetype i) { return char16_t(src[2 * i + lowByte] | (src[2 * i + 1 - lowByte] << 8)); };
    auto addLine = [&](qsizetype from, qsizetype to, char16_t all, bool tab) {
      const uint8_t flags = UnitFlags(all, tab);
      char *dst = AddStored(int(to - from), flags);
      if (flags & FlagWide) {
        for (qsizetype k = from; k < to; ++k, dst += 2) {
          const char16_t unit = unitAt(k);
          std::memcpy(dst, &unit, 2);
        }
      } else {
        for (qsizetype k = from; k < to; ++k)
          *dst++ = char(src[2 * k + lowByte]);
      }
    };
    FAny = FAny || units > 0;
    qsizetype start = 0;
    for (;;) {
      char16_t all = 0;
      bool tab = false;
      qsizetype i = ScanUtf16Line(src, start, units, bigEndian, all, tab);
      if (i == units)
        break;
      const char16_t c = unitAt(i);
      if (c == u'\r' && i + 1 == units && !last)
        break; // its LF may come with the next piece
      addLine(start, i, all, tab);
      if (c == u'\r') {
        FSawCr = true;
        if (i + 1 < units && unitAt(i + 1) == u'\n') {
          FSawLf = true;
          ++i;
        }
      } else {
        FSawLf = true;
      }
      start = i + 1;
    }
    if (!last)
      return start * 2;
    if (FAny) {
      char16_t all = 0;
      bool tab = false;
      ScanUtf16Line(src, start, units, bigEndian, all, tab);
      addLine(start, units, all, tab);
    }
    FOddLength = bytes.size() % 2 != 0;
    FGaveUp = FStrict && FOddLength;
    return bytes.size();
  }

  TSrcTextEncoding FEncoding;
  bool FStrict;
  QStringDecoder FDecoder;
  std::u16string FLine; // a decoded line, reused
  bool FAny = false;    // the text has a byte (UTF-16: a code unit)
  bool FSawCr = false;
  bool FSawLf = false;
  bool FOddLength = false;
  bool FGaveUp = false;
};

void TSrcEditStringList::Install(TByteLoader &loader) {
  loader.Finish();
  BeginUpdate();
  ReplaceAll(std::move(loader.Blocks), loader.Count);
  EndUpdate();
  FFileFormat = loader.Format();
}

bool TSrcEditStringList::LoadFromBytes(QByteArrayView bytes, TSrcTextEncoding encoding) {
  TByteLoader loader(encoding, false, bytes.size());
  // In pieces, so the arena's guess of the whole follows the text made so far.
  constexpr qsizetype kPieceBytes = 4 * 1024 * 1024;
  qsizetype at = 0;
  qsizetype window = kPieceBytes;
  for (;;) {
    const bool last = bytes.size() - at <= window;
    const qsizetype taken = loader.Feed(bytes.sliced(at, last ? bytes.size() - at : window), last);
    if (last)
      break;
    // A line longer than the window doubles it.
    window = taken == 0 ? window * 2 : kPieceBytes;
    at += taken;
    loader.Progress(at);
  }
  Install(loader);
  return loader.Exact();
}

namespace {

bool JoinedTextOfUtf16(QByteArrayView bytes, bool bigEndian, QString &text) {
  const auto *src = reinterpret_cast<const unsigned char *>(bytes.data());
  const qsizetype units = bytes.size() / 2;
  const int lowByte = bigEndian ? 1 : 0;
  auto unitAt = [&](qsizetype i) { return char16_t(src[2 * i + lowByte] | (src[2 * i + 1 - lowByte] << 8)); };
  qsizetype extra = 0; // a lone CR or LF grows by one unit
  for (qsizetype i = 0; i < units; ++i) {
    const char16_t c = unitAt(i);
    if (c == u'\r' && i + 1 < units && unitAt(i + 1) == u'\n')
      ++i;
    else if (c == u'\r' || c == u'\n')
      ++extra;
  }
  text.resize(units + extra);
  char16_t *base = reinterpret_cast<char16_t *>(text.data());
  char16_t *d = base;
  for (qsizetype i = 0; i < units; ++i) {
    const char16_t c = unitAt(i);
    if (c == u'\r' || c == u'\n') {
      *d++ = u'\r';
      *d++ = u'\n';
      if (c == u'\r' && i + 1 < units && unitAt(i + 1) == u'\n')
        ++i;
    } else {
      *d++ = c;
    }
  }
  if (d - base >= 2 && d[-1] == u'\n' && units > 0 && (unitAt(units - 1) == u'\r' || unitAt(units - 1) == u'\n'))
    d -= 2;
  text.resize(d - base);
  return true;
}

}  // namespace

bool JoinedTextOfBytes(QByteArrayView bytes, TSrcTextEncoding encoding, QString &text) {
  if (encoding == TSrcTextEncoding::Utf16LE || encoding == TSrcTextEncoding::Utf16BE)
    return JoinedTextOfUtf16(bytes, encoding == TSrcTextEncoding::Utf16BE, text);
  const bool utf8 = encoding == TSrcTextEncoding::Utf8;
  const auto *begin = reinterpret_cast<const unsigned char *>(bytes.data());
  const auto *end = begin + bytes.size();
  // A line never has more units than bytes; each break becomes two units. The guess covers
  // files of lines longer than four bytes, and the room grows for the rest.
  text.resize(bytes.size() + bytes.size() / 4 + 16);
  char16_t *base = reinterpret_cast<char16_t *>(text.data());
  qsizetype used = 0;
  const unsigned char *lineStart = begin;
  bool high = false;
  auto emit = [&](const unsigned char *lineEnd) {
    const qsizetype need = used + (lineEnd - lineStart) + 2;
    if (need > text.size()) {
      text.resize(std::max(need, text.size() * 2));
      base = reinterpret_cast<char16_t *>(text.data());
    }
    char16_t *d = base + used;
    if (!high)
      d = WidenAscii(lineStart, lineEnd, d);
    else if (utf8)
      d = DecodeUtf8Into(lineStart, lineEnd, d);
    else
      d = DecodeAnsiInto(lineStart, lineEnd, d);
    high = false;
    if (!d)
      return false;
    used = d - base;
    return true;
  };
  for (const unsigned char *p = begin;;) {
    p = NextSpecial(p, end);
    if (p == end)
      break;
    const unsigned char c = *p;
    if (c == '\n' || c == '\r') {
      if (!emit(p))
        return false;
      base[used++] = u'\r';
      base[used++] = u'\n';
      if (c == '\r' && p + 1 < end && p[1] == '\n')
        ++p;
      lineStart = ++p;
    } else {
      high = high || c >= 0x80;
      ++p;
    }
  }
  if (lineStart < end) {
    if (!emit(end))
      return false;
  } else if (used >= 2) {
    used -= 2; // the final break ends the last line
  }
  text.resize(used);
  return true;
}

bool TSrcEditStringList::LoadFromDevice(QIODevice &device, TSrcTextEncoding encoding, bool strict, bool *exact,
                                        QString *error) {
  constexpr qsizetype kPieceBytes = 1024 * 1024;
  const qint64 startPos = device.isSequential() ? 0 : device.pos();
  TByteLoader loader(encoding, strict, device.isSequential() ? 0 : device.size() - startPos);
  QByteArray piece(kPieceBytes, Qt::Uninitialized);
  qsizetype held = 0; // bytes at the front of `piece` not yet taken
  qint64 total = 0;
  for (;;) {
    // A line longer than half the piece doubles it, so a long line is scanned a
    // few times at most.
    if (held > piece.size() / 2)
      piece.resize(piece.size() * 2);
    const qint64 got = device.read(piece.data() + held, piece.size() - held);
    if (got < 0) {
      if (error)
        *error = device.errorString();
      return false;
    }
    total += got;
    held += qsizetype(got);
    const bool last = got == 0;
    const qsizetype taken = loader.Feed(QByteArrayView(piece.data(), held), last);
    if (last || loader.GaveUp())
      break;
    loader.Progress(total - (held - taken));
    std::memmove(piece.data(), piece.data() + taken, size_t(held - taken));
    held -= taken;
  }
  if (loader.GaveUp()) {
    if (exact)
      *exact = false;
    return true;
  }
  if (!device.isSequential() && total != device.size() - startPos) {
    if (error)
      *error = device.errorString();
    return false;
  }
  Install(loader);
  if (exact)
    *exact = loader.Exact();
  return true;
}

bool TSrcEditStringList::LoadFromStream(QIODevice &stream, TSrcTextEncoding encoding, QString *error) {
  if (!stream.isReadable() || (!stream.isSequential() && !stream.seek(0))) {
    if (error)
      *error = stream.errorString();
    return false;
  }
  return LoadFromDevice(stream, encoding, false, nullptr, error);
}

bool TSrcEditStringList::LoadFromFile(const QString &fileName, TSrcTextEncoding encoding, QString *error) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) {
    if (error)
      *error = file.errorString();
    return false;
  }
  return LoadFromStream(file, encoding, error);
}

QString TSrcEditStringList::SaveToText() const {
  const QStringView br = FFileFormat == dffUnix ? u"\n" : FFileFormat == dffMac ? u"\r" : u"\r\n";
  qsizetype total = 0;
  for (int i = 0; i < FCount; ++i)
    total += LineLength(i) + br.size();
  QString out;
  out.reserve(total);
  for (int i = 0; i < FCount; ++i) {
    if (i > 0)
      out += br;
    out += Get(i);
  }
  return out;
}

QByteArray TSrcEditStringList::SaveToBytes(TSrcTextEncoding encoding, bool *lossless) const {
  if (lossless)
    *lossless = true;
  if (encoding == TSrcTextEncoding::Utf16LE || encoding == TSrcTextEncoding::Utf16BE) {
    const QString text = SaveToText();
    QByteArray out(text.size() * 2, Qt::Uninitialized);
    auto *dst = reinterpret_cast<unsigned char *>(out.data());
    const char16_t *src = reinterpret_cast<const char16_t *>(text.utf16());
    const bool le = encoding == TSrcTextEncoding::Utf16LE;
    for (qsizetype i = 0, n = text.size(); i < n; ++i) {
      dst[2 * i] = le ? uchar(src[i]) : uchar(src[i] >> 8);
      dst[2 * i + 1] = le ? uchar(src[i] >> 8) : uchar(src[i]);
    }
    return out;
  }
  const bool utf8 = encoding == TSrcTextEncoding::Utf8;
  const int breakLen = (FFileFormat == dffUnix || FFileFormat == dffMac) ? 1 : 2;
  qsizetype total = 0;
  for (const auto &block : FBlocks)
    total += qsizetype(block->Text.size()) - block->PackedLines + qsizetype(block->LineCount()) * breakLen;
  QByteArray out(total, Qt::Uninitialized);
  qsizetype n = 0;
  bool all = true;
  bool first = true;
  for (const auto &block : FBlocks) {
    if (block->PackedLines > 0 && !block->PackedHigh && FFileFormat == dffUnix) {
      // Lines of ASCII ending in LFs are the bytes themselves; the LF after the block's
      // last line is the break before the next block's first.
      if (!first)
        out[n++] = '\n';
      first = false;
      std::memcpy(out.data() + n, block->Text.data(), block->Text.size() - 1);
      n += qsizetype(block->Text.size()) - 1;
      continue;
    }
    ForEachLine(*block, [&](const char *src, uint32_t len, uint8_t fl) {
      if (!first)
        AppendBreak(out, n, FFileFormat);
      first = false;
      bool direct = !(fl & FlagNonAscii);
      if (!direct && !utf8 && !(fl & FlagWide)) {
        // Latin-1 characters are their own Windows-1252 bytes, but for 80..9F.
        direct = true;
        for (uint32_t k = 0; k < len && direct; ++k)
          direct = AnsiByteIsLatin1(uchar(src[k]));
      }
      if (direct) {
        // A block of empty lines may hold no text at all, and so no pointer to copy from.
        if (len > 0)
          std::memcpy(out.data() + n, src, len);
        n += len;
        return;
      }
      bool ok = true;
      const QString line = (fl & FlagWide) ? QString(reinterpret_cast<const QChar *>(src), qsizetype(len / 2))
                                           : QString::fromLatin1(src, qsizetype(len));
      const QByteArray enc = utf8 ? line.toUtf8() : EncodeWindows1252(line, &ok);
      if (utf8 && (fl & FlagWide))
        ok = !HasLoneSurrogate(line);
      all = all && ok;
      const qsizetype needed = n + enc.size() + (total - n - len);
      if (needed > out.size())
        out.resize(std::max(out.size() + out.size() / 4, needed + 2));
      std::memcpy(out.data() + n, enc.data(), size_t(enc.size()));
      n += enc.size();
      total += enc.size() - len;
    });
  }
  out.truncate(n);
  if (lossless)
    *lossless = all;
  return out;
}

bool TSrcEditStringList::CanEncode(TSrcTextEncoding encoding) const {
  if (encoding != TSrcTextEncoding::Ansi)
    return true;
  bool can = true;
  for (const auto &block : FBlocks) {
    ForEachLine(*block, [&](const char *src, uint32_t len, uint8_t fl) {
      if (can && (fl & FlagNonAscii))
        can = CanEncodeWindows1252((fl & FlagWide) ? QString(reinterpret_cast<const QChar *>(src), qsizetype(len / 2))
                                                   : QString::fromLatin1(src, qsizetype(len)));
    });
    if (!can)
      return false;
  }
  return true;
}

bool TSrcEditStringList::SaveToStream(QIODevice &stream, TSrcTextEncoding encoding, QString *error) const {
  const QByteArray bytes = SaveToBytes(encoding);
  if (stream.write(bytes) != bytes.size()) {
    if (error)
      *error = stream.errorString();
    return false;
  }
  return true;
}

bool TSrcEditStringList::SaveToFile(const QString &fileName, TSrcTextEncoding encoding, QString *error) const {
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly)) {
    if (error)
      *error = file.errorString();
    return false;
  }
  if (!SaveToStream(file, encoding, error)) {
    file.cancelWriting();
    return false;
  }
  if (!file.commit()) {
    if (error)
      *error = file.errorString();
    return false;
  }
  return true;
}

int TSrcEditStringList::ExpandedColumns(QStringView line, int tabWidth) {
  int col = 0;
  for (QChar c : line)
    col += (c == u'\t' && tabWidth > 1) ? tabWidth - col % tabWidth : 1;
  return col;
}

QString TSrcEditStringList::ExpandTabs(QStringView line, int tabWidth) {
  if (!line.contains(u'\t'))
    return line.toString();
  QString out;
  out.reserve(line.size() + 16);
  for (QChar c : line) {
    if (c != u'\t') {
      out += c;
    } else if (tabWidth <= 1) {
      out += u' ';
    } else {
      const int run = tabWidth - int(out.size()) % tabWidth;
      out.append(QString(run, u'\t'));
    }
  }
  return out;
}

QString TSrcEditStringList::ExpandedLine(int index) const {
  if (index < 0 || index >= FCount)
    return QString();
  const TLineRef r = Locate(index);
  TLineRecord &rec = r.Block->Lines[size_t(r.Local)];
  const QString s = LineString(*r.Block, r.Local);
  if (rec.Flags & FlagHasNoTabs)
    return s;
  const QString expanded = ExpandTabs(s, FTabWidth);
  rec.ExpandedLength = int(expanded.size());
  rec.Flags = (rec.Flags & ~(FlagHasTabs | FlagHasNoTabs | FlagLengthUnknown)) |
              (s.contains(u'\t') ? FlagHasTabs : FlagHasNoTabs);
  return expanded;
}

int TSrcEditStringList::ExpandedLineLength(int index) const {
  if (index < 0 || index >= FCount)
    return 0;
  const TLineRef r = Locate(index);
  const TLineRecord &rec = r.Block->Lines[size_t(r.Local)];
  if (!(rec.Flags & FlagLengthUnknown) && rec.ExpandedLength >= 0)
    return rec.ExpandedLength;
  return ComputeExpanded(*r.Block, r.Local);
}

// The greatest expanded length, from each block's cached maximum: a change costs
// one block's rescan at most, never a pass over all lines.
int TSrcEditStringList::LongestLineLength() const {
  if (FLongest >= 0)
    return FLongest;
  int best = 0;
  for (const auto &blockPtr : FBlocks) {
    TBlock &block = *blockPtr;
    if (block.MaxExpanded < 0 && block.PackedLines > 0) {
      // A packed block is measured without making its records.
      int m = 0;
      ForEachLine(block, [&](const char *src, uint32_t len, uint8_t) {
        m = std::max(m, NarrowColumns(src, len, FTabWidth));
      });
      block.MaxExpanded = m;
    } else if (block.MaxExpanded < 0) {
      int m = 0;
      for (size_t i = 0, e = block.Lines.size(); i < e; ++i) {
        const TLineRecord &rec = block.Lines[i];
        const int len = (!(rec.Flags & FlagLengthUnknown) && rec.ExpandedLength >= 0)
                            ? rec.ExpandedLength
                            : ComputeExpanded(block, int(i));
        m = std::max(m, len);
      }
      block.MaxExpanded = m;
    }
    best = std::max(best, block.MaxExpanded);
  }
  FLongest = best;
  return best;
}

void TSrcEditStringList::SetTabWidth(int value) {
  if (value == FTabWidth)
    return;
  FTabWidth = value;
  FLongest = -1;
  // Only lines with tabs change their expanded length.
  for (const auto &block : FBlocks) {
    bool touched = block->PackedTabs;
    for (TLineRecord &rec : block->Lines)
      if (!(rec.Flags & FlagHasNoTabs)) {
        rec.ExpandedLength = -1;
        rec.Flags = (rec.Flags & ~FlagHasNoTabs) | FlagLengthUnknown;
        touched = true;
      }
    if (touched)
      block->MaxExpanded = -1;
  }
}

size_t TSrcEditStringList::MemoryUsed() const {
  size_t total = FBlocks.capacity() * sizeof(void *) + FBlockFirst.MemoryUsed();
  for (const auto &block : FBlocks)
    total += sizeof(TBlock) + block->Text.capacity() + block->Lines.capacity() * sizeof(TLineRecord) +
             block->Objects.capacity() * sizeof(void *) + block->Ranges.capacity() * sizeof(TSrcRange);
  return total;
}
