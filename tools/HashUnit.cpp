// Line hashes for the file comparison: the standard CRC-32 over Windows-1252 bytes.
#include "tools/HashUnit.h"

#include "platform/text/Windows1252.h"

#include <QChar>
#include <array>

namespace {

// The lower-case mapping of the Windows-1252 code page: ASCII letters, the
// Latin-1 capitals (not the multiplication sign) and the four capitals of the
// 80..9F block.
constexpr unsigned char AnsiLowerOf(unsigned char b) {
  if (b >= 'A' && b <= 'Z')
    return b + 0x20;
  if (b >= 0xC0 && b <= 0xDE && b != 0xD7)
    return b + 0x20;
  switch (b) {
  case 0x8A: return 0x9A;  // S caron
  case 0x8C: return 0x9C;  // OE
  case 0x8E: return 0x9E;  // Z caron
  case 0x9F: return 0xFF;  // Y diaeresis
  default: return b;
  }
}

constexpr std::array<unsigned char, 256> kAnsiLower = [] {
  std::array<unsigned char, 256> table{};
  for (int b = 0; b < 256; ++b)
    table[size_t(b)] = AnsiLowerOf((unsigned char)b);
  return table;
}();

unsigned char AnsiLower(unsigned char b) { return kAnsiLower[b]; }

// CRC-32 with the reflected polynomial 0xEDB88320: table k gives the effect
// of a byte that has k more bytes after it, so eight bytes take one step.
using TCrcTables = std::array<std::array<uint32_t, 256>, 8>;
constexpr TCrcTables kCrcTables = [] {
  TCrcTables t{};
  for (uint32_t b = 0; b < 256; ++b) {
    uint32_t c = b;
    for (int k = 0; k < 8; ++k)
      c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
    t[0][b] = c;
  }
  for (size_t k = 1; k < 8; ++k)
    for (size_t b = 0; b < 256; ++b)
      t[k][b] = (t[k - 1][b] >> 8) ^ t[0][t[k - 1][b] & 0xFF];
  return t;
}();

// Continues the CRC-32 `crc` of earlier bytes over n more (0 for none yet).
uint32_t Crc32(uint32_t crc, const unsigned char *p, size_t n) {
  const TCrcTables &t = kCrcTables;
  crc = ~crc;
  for (; n >= 8; p += 8, n -= 8) {
    const uint32_t lo = crc ^ (uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                               uint32_t(p[3]) << 24);
    const uint32_t hi = uint32_t(p[4]) | uint32_t(p[5]) << 8 | uint32_t(p[6]) << 16 |
                        uint32_t(p[7]) << 24;
    crc = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^
          t[3][hi & 0xFF] ^ t[2][(hi >> 8) & 0xFF] ^ t[1][(hi >> 16) & 0xFF] ^ t[0][hi >> 24];
  }
  for (; n > 0; ++p, --n)
    crc = t[0][(crc ^ *p) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

// Collects bytes and hashes them in blocks, so a line costs no allocation.
class TCrcFeed {
public:
  void Put(unsigned char b) {
    if (FUsed == sizeof(FBuffer))
      Flush();
    FBuffer[FUsed++] = b;
  }
  uint32_t Finish() {
    Flush();
    return FCrc;  // no bytes: 0
  }

private:
  void Flush() {
    FCrc = Crc32(FCrc, FBuffer, FUsed);
    FUsed = 0;
  }
  unsigned char FBuffer[512];
  size_t FUsed = 0;
  uint32_t FCrc = 0;
};

void PutUtf8(TCrcFeed &feed, char32_t cp) {
  if (cp < 0x800) {
    feed.Put(0xC0 | (cp >> 6));
    feed.Put(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    feed.Put(0xE0 | (cp >> 12));
    feed.Put(0x80 | ((cp >> 6) & 0x3F));
    feed.Put(0x80 | (cp & 0x3F));
  } else {
    feed.Put(0xF0 | (cp >> 18));
    feed.Put(0x80 | ((cp >> 12) & 0x3F));
    feed.Put(0x80 | ((cp >> 6) & 0x3F));
    feed.Put(0x80 | (cp & 0x3F));
  }
}

// The one hashing rule over UTF-16 code units or Latin-1 bytes (whose code
// units are the bytes themselves).
template <typename Char>
uint32_t HashChars(const Char *line, qsizetype n, bool IgnoreCase, bool IgnoreBlanks) {
  TCrcFeed feed;
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = char16_t(line[i]);
    if (IgnoreBlanks && (c == u' ' || c == u'\t'))
      continue;
    if (c < 0x80) {
      const unsigned char b = (unsigned char)c;
      feed.Put(IgnoreCase ? AnsiLower(b) : b);
      continue;
    }
    const int b = Windows1252Byte(c);
    if (b >= 0) {
      feed.Put(IgnoreCase ? AnsiLower((unsigned char)b) : (unsigned char)b);
      continue;
    }
    char32_t cp = c;
    if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(char16_t(line[i + 1])))
      cp = QChar::surrogateToUcs4(c, char16_t(line[++i]));
    if (IgnoreCase) {
      cp = QChar::toLower(cp);
      const int lowered = cp < 0x10000 ? Windows1252Byte(char16_t(cp)) : -1;
      if (lowered >= 0) {
        feed.Put((unsigned char)lowered);
        continue;
      }
    }
    PutUtf8(feed, cp);
  }
  return feed.Finish();
}

}  // namespace

uint32_t HashLine(QStringView line, bool IgnoreCase, bool IgnoreBlanks) {
  return HashChars(line.utf16(), line.size(), IgnoreCase, IgnoreBlanks);
}

uint32_t HashLine(QLatin1StringView line, bool IgnoreCase, bool IgnoreBlanks) {
  return HashChars(reinterpret_cast<const unsigned char *>(line.data()), line.size(), IgnoreCase,
                   IgnoreBlanks);
}
