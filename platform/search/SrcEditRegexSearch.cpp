// The regular-expression search engine.
#include "platform/search/SrcEditRegexSearch.h"

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

namespace {

// The whole texts searched are lines joined by CR LF: "$" holds before CR LF and at the end, "^"
// after CR LF and at the start, never between CR and LF. A pattern that starts with a newline
// setting of its own overrides this one.
constexpr QLatin1StringView NewlinePrefix{"(*CRLF)"};

QString MatchErrorText(int code) {
  PCRE2_UCHAR buffer[256];
  const int n = pcre2_get_error_message(code, buffer, sizeof(buffer) / sizeof(buffer[0]));
  if (n < 0)
    return QStringLiteral("regular expression error %1").arg(code);
  return QString::fromUtf16(reinterpret_cast<const char16_t *>(buffer), n);
}

bool IsHexDigit(QChar c) {
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Whether the hexadecimal number is a line feed or a carriage return.
bool IsBreakCode(QStringView hex) {
  bool ok = false;
  const uint value = hex.toUInt(&ok, 16);
  return ok && (value == 0x0A || value == 0x0D);
}

// Whether the pattern asks for a line break itself: a CR or LF in it (a multi-line search text),
// or \n, \r, \R, \v, \x0A, \x0D, \x{A}, \x{D}. Only such a pattern may match across lines.
bool NamesLineBreak(QStringView pattern) {
  const qsizetype n = pattern.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = pattern[i];
    if (c == u'\r' || c == u'\n')
      return true;
    if (c != u'\\' || i + 1 >= n)
      continue;
    const QChar e = pattern[++i];
    if (e == u'n' || e == u'r' || e == u'R' || e == u'v')
      return true;
    if (e == u'Q') {
      // Quoted text is literal up to \E.
      const qsizetype close = pattern.indexOf(u"\\E", i + 1);
      const QStringView quoted = pattern.mid(i + 1, close < 0 ? -1 : close - i - 1);
      if (quoted.contains(u'\r') || quoted.contains(u'\n'))
        return true;
      if (close < 0)
        return false;
      i = close + 1;
    } else if (e == u'x' && i + 1 < n) {
      if (pattern[i + 1] == u'{') {
        const qsizetype close = pattern.indexOf(u'}', i + 2);
        if (close > i + 2 && IsBreakCode(pattern.mid(i + 2, close - i - 2)))
          return true;
      } else {
        qsizetype digits = 0;
        while (digits < 2 && i + 1 + digits < n && IsHexDigit(pattern[i + 1 + digits]))
          ++digits;
        if (digits > 0 && IsBreakCode(pattern.mid(i + 1, digits)))
          return true;
      }
    }
  }
  return false;
}

}  // namespace

void TSrcEditRegexSearch::SetPattern(const QString &value) {
  TSrcEditSearchCustom::SetPattern(value);
  Compile();
}

void TSrcEditRegexSearch::SetOptions(TSrcSearchOptions value) {
  TSrcEditSearchCustom::SetOptions(value);
  if (FCompiledCaseless != !(value & ssoMatchCase))
    Compile();
}

void TSrcEditRegexSearch::Compile() {
  ClearResults();
  FPatternError.clear();
  FCompiledCaseless = !(FOptions & ssoMatchCase);
  FGroupCount = 0;
  FAcrossLines = NamesLineBreak(FPattern);
  if (FPattern.isEmpty()) {
    FRegex = TRegex();
    return;
  }
  TRegexOptions options = roMultiline | roUnicode;
  if (FCompiledCaseless)
    options |= roCaseless;
  FRegex = TRegex(NewlinePrefix + FPattern, options);
  if (FRegex.IsValid())
    FGroupCount = FRegex.CaptureCount();
  else
    FPatternError = FRegex.ErrorText();
}

int TSrcEditRegexSearch::ErrorOffset() const {
  if (FPattern.isEmpty() || FRegex.IsValid())
    return -1;
  return std::max(0, FRegex.ErrorOffset() - int(NewlinePrefix.size()));
}

void TSrcEditRegexSearch::ClearResults() {
  TSrcEditSearchCustom::ClearResults();
  FText.clear();
  FGroups.clear();
}

int TSrcEditRegexSearch::FindAll(const QString &text) { return Find(text, false); }

bool TSrcEditRegexSearch::FindFirst(const QString &text) { return Find(text, true) > 0; }

int TSrcEditRegexSearch::Find(const QString &text, bool firstOnly) {
  ClearResults();
  if (FPattern.isEmpty() || !FRegex.IsValid())
    return 0;
  FText = text;
  if (FAcrossLines) {
    FindInSpan(text, 0, firstOnly);
    return ResultCount();
  }
  // Line by line, as grep does: "^" and "$" at each line's ends, nothing crosses a line break.
  // Both break characters are looked up by the vectorised search and kept until passed.
  const QStringView all(text);
  const qsizetype n = all.size();
  qsizetype nextCr = all.indexOf(u'\r'), nextLf = all.indexOf(u'\n');
  qsizetype start = 0;
  for (;;) {
    if (nextCr >= 0 && nextCr < start)
      nextCr = all.indexOf(u'\r', start);
    if (nextLf >= 0 && nextLf < start)
      nextLf = all.indexOf(u'\n', start);
    qsizetype end = n;
    if (nextCr >= 0)
      end = nextCr;
    if (nextLf >= 0 && nextLf < end)
      end = nextLf;
    if (!FindInSpan(all.mid(start, end - start), int(start), firstOnly))
      break;
    if (end >= n)
      break;
    start = end + (all[end] == u'\r' && end + 1 < n && all[end + 1] == u'\n' ? 2 : 1);
  }
  return ResultCount();
}

bool TSrcEditRegexSearch::FindInSpan(QStringView span, int base, bool firstOnly) {
  qsizetype from = 0;
  TRegexMatchFlags flags = rmNone;
  while (from <= span.size()) {
    const TRegexMatch match = FRegex.MatchIn(span, int(from), flags);
    if (!match.Matched()) {
      if (match.ErrorCode() != 0) {
        // A match limit or a similar failure: no partial answer, the caller reports the error.
        const QString error = MatchErrorText(match.ErrorCode());
        ClearResults();
        FSearchError = error;
        return false;
      }
      return true;
    }
    const int start = match.Start();
    const int end = std::max(start, match.End());
    AddResult(base + start, end - start);
    for (int g = 1; g <= FGroupCount; ++g) {
      FGroups.append(match.HasGroup(g) ? base + match.Start(g) : -1);
      FGroups.append(match.HasGroup(g) ? base + match.End(g) : -1);
    }
    if (firstOnly)
      return false;
    // After an empty hit the next search starts at the same place but must not be empty there,
    // so a longer hit at that place still counts and the search always moves on.
    from = end;
    flags = end == start ? rmNotEmptyAtStart : rmNone;
  }
  return true;
}

QStringView TSrcEditRegexSearch::Group(int index, int group) const {
  if (index < 0 || index >= ResultCount() || group < 0 || group > FGroupCount)
    return {};
  int start, end;
  if (group == 0) {
    start = FPositions[index];
    end = start + FLengths[index];
  } else {
    const qsizetype at = (qsizetype(index) * FGroupCount + group - 1) * 2;
    start = FGroups[at];
    end = FGroups[at + 1];
  }
  if (start < 0 || end < start)
    return {};
  return QStringView(FText).mid(start, end - start);
}

QString TSrcEditRegexSearch::Replace(int index, const QString &replacement) const {
  const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
  QString out;
  out.reserve(replacement.size());
  const qsizetype n = replacement.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = replacement[i];
    const QChar next = i + 1 < n ? replacement[i + 1] : QChar();
    if (c == u'$') {
      if (isDigit(next)) {
        int group = next.unicode() - u'0';
        ++i;
        if (i + 1 < n && isDigit(replacement[i + 1])) {
          const int two = group * 10 + (replacement[i + 1].unicode() - u'0');
          if (two <= FGroupCount) {
            group = two;
            ++i;
          }
        }
        out += Group(index, group);
        continue;
      }
      if (next == u'{') {
        const qsizetype close = replacement.indexOf(u'}', i + 2);
        bool ok = false;
        const int group = close > i + 2 ? QStringView(replacement).mid(i + 2, close - i - 2).toInt(&ok) : -1;
        if (ok && group >= 0) {
          out += Group(index, group);
          i = close;
          continue;
        }
      } else if (next == u'&') {
        out += Group(index, 0);
        ++i;
        continue;
      } else if (next == u'$') {
        out += u'$';
        ++i;
        continue;
      }
    } else if (c == u'\\') {
      if (isDigit(next)) {
        out += Group(index, next.unicode() - u'0');
        ++i;
        continue;
      }
      if (next == u'\\' || next == u'$') {
        out += next;
        ++i;
        continue;
      }
    }
    out += c;
  }
  return out;
}
