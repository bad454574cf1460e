// The ANSI code page of the program's files and documents: Windows-1252.
#include "platform/text/Windows1252.h"

namespace {

// Characters of the bytes 80..9F; the undefined ones keep their own number.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

QString DecodeWindows1252(QByteArrayView bytes) {
  QString out(bytes.size(), Qt::Uninitialized);
  char16_t *dst = reinterpret_cast<char16_t *>(out.data());
  const auto *src = reinterpret_cast<const unsigned char *>(bytes.data());
  for (qsizetype i = 0, n = bytes.size(); i < n; ++i) {
    const unsigned char b = src[i];
    // Outside 80..9F the byte is already the character's number: E9 stays U+00E9, while 80 becomes
    // U+20AC through the table.
    dst[i] = (b >= 0x80 && b < 0xA0) ? kHigh[b - 0x80] : char16_t(b);
  }
  return out;
}

int Windows1252Byte(char16_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
    return c;
  // The undefined bytes are found here too, since the table holds their own numbers: U+0081 gives
  // 0x81.
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] == c)
      return 0x80 + i;
  return -1;
}

QByteArray EncodeWindows1252(QStringView text, bool *ok) {
  QByteArray out(text.size(), Qt::Uninitialized);
  bool all = true;
  for (qsizetype i = 0, n = text.size(); i < n; ++i) {
    const char16_t c = text[i].unicode();
    if (c < 0x80) {
      out[i] = char(c);
      continue;
    }
    const int b = Windows1252Byte(c);
    if (b < 0) {
      all = false;
      out[i] = '?';
    } else {
      out[i] = char(b);
    }
  }
  if (ok)
    *ok = all;
  return out;
}

// Stops at the first unit without a byte; empty text passes. Agrees with the ok flag of
// EncodeWindows1252, without building the bytes.
bool CanEncodeWindows1252(QStringView text) {
  for (QChar c : text)
    if (c.unicode() >= 0x80 && Windows1252Byte(c.unicode()) < 0)
      return false;
  return true;
}
