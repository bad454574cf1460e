// Line hashes for the file comparison: zlib's CRC-32 over Windows-1252 bytes.
#include "tools/HashUnit.h"

#include "platform/text/Windows1252.h"

#include <QChar>
#include <zlib.h>

namespace {

// The lower-case mapping of the Windows-1252 code page: ASCII letters, the
// Latin-1 capitals (not the multiplication sign) and the four capitals of the
// 80..9F block.
unsigned char AnsiLower(unsigned char b) {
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

// Collects bytes and feeds zlib in blocks, so a line costs no allocation.
class TCrcFeed {
public:
  void Put(unsigned char b) {
    if (FUsed == sizeof(FBuffer))
      Flush();
    FBuffer[FUsed++] = b;
    FAny = true;
  }
  uint32_t Finish() {
    Flush();
    return FAny ? uint32_t(FCrc) : 0u;
  }

private:
  void Flush() {
    if (FUsed)
      FCrc = crc32(FCrc, FBuffer, uInt(FUsed));
    FUsed = 0;
  }
  unsigned char FBuffer[512];
  size_t FUsed = 0;
  uLong FCrc = crc32(0L, Z_NULL, 0);
  bool FAny = false;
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
