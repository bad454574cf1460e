// The plain-text search engine.
#include "platform/search/SrcEditSearch.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Finds a literal pattern in two ways: on decoded text through a string matcher, and directly on
// raw bytes when the pattern is plain ASCII without line breaks. Setting the pattern or the
// options refreshes both the matcher and the byte form of the pattern, so the two may be set in
// either order. Both searches drop the old hits, then walk from left to right, skip a candidate
// that continues a word and add the rest to the inherited result lists. The byte search answers -1
// for input it cannot decide, which leaves that input to the text search.
bool IsWordCodePoint(char32_t c) {
  return c == U'_' || QChar::isLetterOrNumber(c) || QChar::isMark(c);
}

// A byte of 0x80 or more has its top bit set, and movemask gathers the top bits of 16 bytes, so
// four blocks OR-ed together need one test per 64 bytes. For 130 bytes that makes two rounds, and
// the last 2 bytes go through the plain loop.
bool HasNonAscii(const unsigned char *p, const unsigned char *end) {
#if defined(__SSE2__)
  for (; end - p >= 64; p += 64) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 16));
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 32));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 48));
    if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d))))
      return true;
  }
#endif
  for (; p < end; ++p)
    if (*p >= 0x80)
      return true;
  return false;
}

// Setting bit 0x20 turns "A" (0x41) into "a" (0x61) and keeps lower case as it is. The neighbours
// stay outside the range: "@" becomes 0x60, just below "a", and "[" becomes 0x7B, just above "z".
bool IsAsciiLetter(unsigned char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }

bool IsAsciiWordByte(unsigned char c) { return IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_'; }

// The first place at or after `from` where `hay` holds `needle` (ASCII, lower case when `foldCase`), -1 for
// none; with `foldCase` ASCII letters match in either case. Candidates are the places where the first and the
// last byte fit, 16 at a time.
qsizetype FindAscii(const unsigned char *hay, qsizetype n, qsizetype from, const QByteArray &needle, bool foldCase) {
  const auto *pattern = reinterpret_cast<const unsigned char *>(needle.constData());
  const qsizetype m = needle.size();
  // Past this test the needle has a first and a last byte, and `last` below is not smaller than
  // `from`.
  if (m == 0 || m > n - from)
    return -1;
  // The case bit is masked in only where the pattern has a letter. Applied to other characters it
  // would match wrongly: "@" (0x40) would pass for a backquote (0x60).
  auto fold = [foldCase](unsigned char c) -> unsigned char { return foldCase && IsAsciiLetter(c) ? 0x20 : 0; };
  auto fits = [&](const unsigned char *at) {
    for (qsizetype k = 0; k < m; ++k)
      if ((at[k] | fold(pattern[k])) != pattern[k])
        return false;
    return true;
  };
  const qsizetype last = n - m; // the last place a hit can start
  qsizetype i = from;
#if defined(__SSE2__)
  const __m128i firstFold = _mm_set1_epi8(char(fold(pattern[0])));
  const __m128i lastFold = _mm_set1_epi8(char(fold(pattern[m - 1])));
  const __m128i first = _mm_set1_epi8(char(pattern[0]));
  const __m128i lastByte = _mm_set1_epi8(char(pattern[m - 1]));
  // One round tests the 16 starts i to i + 15, so the last of them must not exceed `last`; the
  // second load then ends inside `hay`. With n = 20 and m = 3, `last` is 17: one round covers
  // starts 0 to 15, and the loop below takes 16 and 17.
  for (; last - i >= 15; i += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(hay + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(hay + i + m - 1));
    unsigned mask = unsigned(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(a, firstFold), first),
                                                             _mm_cmpeq_epi8(_mm_or_si128(b, lastFold), lastByte))));
    // Bits are taken from the lowest up, so the leftmost candidate is checked first; `mask & (mask
    // - 1)` clears the one that failed.
    while (mask) {
      if (fits(hay + i + __builtin_ctz(mask)))
        return i + __builtin_ctz(mask);
      mask &= mask - 1;
    }
  }
#endif
  for (; i <= last; ++i)
    if (fits(hay + i))
      return i;
  return -1;
}

}  // namespace

bool TSrcEditSearch::IsWordCharBefore(QStringView text, int offset) {
  if (offset <= 0 || offset > text.size())
    return false;
  const QChar low = text[offset - 1];
  // A surrogate pair is judged as one character; a surrogate without its partner falls through and
  // is judged alone.
  if (low.isLowSurrogate() && offset >= 2 && text[offset - 2].isHighSurrogate())
    return IsWordCodePoint(QChar::surrogateToUcs4(text[offset - 2], low));
  return IsWordCodePoint(low.unicode());
}

bool TSrcEditSearch::IsWordCharAt(QStringView text, int offset) {
  if (offset < 0 || offset >= text.size())
    return false;
  const QChar high = text[offset];
  if (high.isHighSurrogate() && offset + 1 < text.size() && text[offset + 1].isLowSurrogate())
    return IsWordCodePoint(QChar::surrogateToUcs4(high, text[offset + 1]));
  return IsWordCodePoint(high.unicode());
}

void TSrcEditSearch::SetPattern(const QString &value) {
  TSrcEditSearchCustom::SetPattern(value);
  FMatcher.setPattern(value);
  PrepareAsciiPattern();
}

void TSrcEditSearch::SetOptions(TSrcSearchOptions value) {
  TSrcEditSearchCustom::SetOptions(value);
  FMatcher.setCaseSensitivity((value & ssoMatchCase) ? Qt::CaseSensitive : Qt::CaseInsensitive);
  PrepareAsciiPattern();
}

void TSrcEditSearch::PrepareAsciiPattern() {
  FAsciiPattern.clear();
  // Returning here leaves the byte form empty, which the byte searches read as "cannot decide".
  // Line breaks are ruled out because the bytes may hold a lone LF where the text has CR LF.
  for (const QChar c : std::as_const(FPattern))
    if (c.unicode() >= 0x80 || c == u'\r' || c == u'\n')
      return;
  FAsciiPattern = FPattern.toLatin1();
  if (!(FOptions & ssoMatchCase))
    FAsciiPattern = FAsciiPattern.toLower();
}

bool TSrcEditSearch::MayFindInBytes(QByteArrayView bytes) const {
  // This has to come before the next test, since the byte form is empty for an empty pattern too,
  // yet that case has no hits while an undecidable pattern must answer true.
  if (FPattern.isEmpty())
    return false;
  if (FAsciiPattern.isEmpty())
    return true;
  const auto *begin = reinterpret_cast<const unsigned char *>(bytes.data());
  const bool foldCase = !(FOptions & ssoMatchCase);
  if (foldCase && HasNonAscii(begin, begin + bytes.size()))
    return true;
  return FindAscii(begin, bytes.size(), 0, FAsciiPattern, foldCase) >= 0;
}

int TSrcEditSearch::FindAllInAscii(QByteArrayView bytes) {
  ClearResults();
  const auto *hay = reinterpret_cast<const unsigned char *>(bytes.data());
  const qsizetype n = bytes.size();
  if (FAsciiPattern.isEmpty() || HasNonAscii(hay, hay + n))
    return -1;
  const auto *pattern = reinterpret_cast<const unsigned char *>(FAsciiPattern.constData());
  const qsizetype m = FAsciiPattern.size();
  const bool foldCase = !(FOptions & ssoMatchCase);
  const bool wholeWord = FOptions & ssoWholeWord;
  // As in Find: a side of the pattern that is no word character needs no boundary.
  const bool checkStart = wholeWord && IsAsciiWordByte(pattern[0]);
  const bool checkEnd = wholeWord && IsAsciiWordByte(pattern[m - 1]);
  qsizetype from = 0;
  while (true) {
    const qsizetype at = FindAscii(hay, n, from, FAsciiPattern, foldCase);
    if (at < 0)
      break;
    if ((checkStart && at > 0 && IsAsciiWordByte(hay[at - 1])) || (checkEnd && at + m < n && IsAsciiWordByte(hay[at + m]))) {
      // Going on by one, not by the length, keeps hits that overlap the rejected one. For the
      // whole word "a a" in "ba a a", the place at 1 is rejected after "b", and the hit at 3 would
      // be missed if the search went on at 4.
      from = at + 1;
      continue;
    }
    AddResult(int(at), int(m));
    from = at + m;
  }
  return ResultCount();
}

int TSrcEditSearch::FindAll(const QString &text) { return Find(text, false); }

bool TSrcEditSearch::FindFirst(const QString &text) { return Find(text, true) > 0; }

int TSrcEditSearch::Find(const QString &text, bool firstOnly) {
  ClearResults();
  const int length = int(FPattern.size());
  // The loop below advances by the pattern's length after a hit, so a length of 0 would never get
  // it past the first place.
  if (length == 0)
    return 0;
  const bool wholeWord = FOptions & ssoWholeWord;
  // A side of the pattern that is no word character needs no boundary: "<b>" is found in "a<b>c".
  const bool checkStart = wholeWord && IsWordCharAt(FPattern, 0);
  const bool checkEnd = wholeWord && IsWordCharBefore(FPattern, length);
  const QStringView haystack(text);
  qsizetype from = 0;
  while (true) {
    const qsizetype at = FMatcher.indexIn(haystack, from);
    if (at < 0)
      break;
    if ((checkStart && IsWordCharBefore(haystack, int(at))) || (checkEnd && IsWordCharAt(haystack, int(at + length)))) {
      from = at + 1;
      continue;
    }
    AddResult(int(at), length);
    if (firstOnly)
      break;
    from = at + length;
  }
  return ResultCount();
}
