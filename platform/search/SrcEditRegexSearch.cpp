// The regular-expression search engine.
#include "platform/search/SrcEditRegexSearch.h"

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

namespace {

// Pins the line breaks of the searched text, which may be lines joined by CR LF: "$" before CR LF
// (not between CR and LF), "^" after it, "." never on CR or LF. A pattern that starts with a
// newline setting of its own overrides this one.
const QString NewlinePrefix = QStringLiteral("(*ANYCRLF)");

QString MatchErrorText(int code) {
  PCRE2_UCHAR buffer[256];
  const int n = pcre2_get_error_message(code, buffer, sizeof(buffer) / sizeof(buffer[0]));
  if (n < 0)
    return QStringLiteral("regular expression error %1").arg(code);
  return QString::fromUtf16(reinterpret_cast<const char16_t *>(buffer), n);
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
  qsizetype from = 0;
  TRegexMatchFlags flags = rmNone;
  while (from <= text.size()) {
    const TRegexMatch match = FRegex.Match(text, int(from), flags);
    if (!match.Matched()) {
      if (match.ErrorCode() != 0) {
        // A match limit or a similar failure: no partial answer, the caller reports the error.
        const QString error = MatchErrorText(match.ErrorCode());
        ClearResults();
        FSearchError = error;
      }
      break;
    }
    const int start = match.Start();
    const int end = std::max(start, match.End());
    AddResult(start, end - start);
    for (int g = 1; g <= FGroupCount; ++g) {
      FGroups.append(match.Start(g));
      FGroups.append(match.End(g));
    }
    if (firstOnly)
      break;
    // After an empty hit the next search starts at the same place but must not be empty there,
    // so a longer hit at that place still counts and the search always moves on.
    from = end;
    flags = end == start ? rmNotEmptyAtStart : rmNone;
  }
  return ResultCount();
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
