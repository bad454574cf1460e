// The plain-text search engine.
#include "platform/search/SrcEditSearch.h"

namespace {

bool IsWordCodePoint(char32_t c) {
  return c == U'_' || QChar::isLetterOrNumber(c) || QChar::isMark(c);
}

}  // namespace

bool TSrcEditSearch::IsWordCharBefore(QStringView text, int offset) {
  if (offset <= 0 || offset > text.size())
    return false;
  const QChar low = text[offset - 1];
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
}

void TSrcEditSearch::SetOptions(TSrcSearchOptions value) {
  TSrcEditSearchCustom::SetOptions(value);
  FMatcher.setCaseSensitivity((value & ssoMatchCase) ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

int TSrcEditSearch::FindAll(const QString &text) { return Find(text, false); }

bool TSrcEditSearch::FindFirst(const QString &text) { return Find(text, true) > 0; }

int TSrcEditSearch::Find(const QString &text, bool firstOnly) {
  ClearResults();
  const int length = int(FPattern.size());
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
