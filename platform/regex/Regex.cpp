// PCRE2 16-bit binding: compiled code shared read-only, match data and JIT stack per call and thread.
#include "platform/regex/Regex.h"

// Compiles patterns with PCRE2 and matches them against UTF-16 text, so offsets count QString
// units. The constructor fills one TCode, which copies of a TRegex then share as const. Match and
// MatchIn both go through MatchUnits, which borrows the calling thread's context and match data
// and copies the offsets into the TRegexMatch it returns. A failed compile still leaves a TCode,
// holding the error but no code, so IsValid is checked before the code is used. The width must be
// defined before the header, as it selects the 16-bit functions.
#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <algorithm>

// Owns the compiled code and frees it when the last TRegex sharing it goes. It must not be copied
// by value, since both copies would free the same code.
struct TRegex::TCode {
  QString Pattern;
  TRegexOptions Options = roNone;
  pcre2_code *Code = nullptr;
  QString ErrorText;
  int ErrorOffset = -1;
  int CaptureCount = 0;

  ~TCode() { pcre2_code_free(Code); }
};

namespace {

// A match context with its own JIT stack, and the match data, for each thread: pcre2_match never
// changes the code, and nothing a thread matches with is shared with another. A match call copies
// its results out before it returns, so the next call on the thread may reuse the match data.
class TThreadMatchState {
public:
  TThreadMatchState() {
    FContext = pcre2_match_context_create(nullptr);
    FStack = pcre2_jit_stack_create(32 * 1024, 1024 * 1024, nullptr);
    // If either allocation failed, nothing is assigned and matching goes on with the JIT's default
    // stack.
    if (FContext && FStack)
      pcre2_jit_stack_assign(FContext, nullptr, FStack);
  }
  ~TThreadMatchState() {
    pcre2_match_data_free(FData);
    pcre2_jit_stack_free(FStack);
    pcre2_match_context_free(FContext);
  }
  pcre2_match_context *Context() const { return FContext; }
  // Match data with room for at least `pairs` offset pairs.
  pcre2_match_data *Data(int pairs) {
    // The block only grows: a request for 5 pairs allocates 32, one for 40 replaces it with 40,
    // and a later one for 10 keeps those 40. Growing frees the old block, so a pointer from an
    // earlier call must not be kept.
    if (!FData || FPairs < pairs) {
      pcre2_match_data_free(FData);
      FPairs = std::max(pairs, 32);
      FData = pcre2_match_data_create(uint32_t(FPairs), nullptr);
      if (!FData)
        FPairs = 0;
    }
    return FData;
  }

private:
  pcre2_match_context *FContext = nullptr;
  pcre2_jit_stack *FStack = nullptr;
  pcre2_match_data *FData = nullptr;
  int FPairs = 0;
};

// The state is made at a thread's first match and freed when that thread ends.
TThreadMatchState &ThreadMatchState() {
  thread_local TThreadMatchState state;
  return state;
}

QString ErrorMessage(int code) {
  PCRE2_UCHAR buffer[256];
  // The size is given in 16-bit units, not bytes. The result is negative for an unknown code or a
  // text too long for the buffer.
  int n = pcre2_get_error_message(code, buffer, sizeof(buffer) / sizeof(buffer[0]));
  if (n < 0)
    return QStringLiteral("error %1").arg(code);
  return QString::fromUtf16(reinterpret_cast<const char16_t *>(buffer), n);
}

// The pointer belongs to the string and holds only while that string lives unchanged.
PCRE2_SPTR Units(const QString &text) { return reinterpret_cast<PCRE2_SPTR>(text.utf16()); }

}  // namespace

TRegex::TRegex(const QString &pattern, TRegexOptions options) {
  auto code = std::make_shared<TCode>();
  code->Pattern = pattern;
  code->Options = options;

  uint32_t flags = 0;
  if (options & roCaseless)
    flags |= PCRE2_CASELESS;
  if (options & roMultiline)
    flags |= PCRE2_MULTILINE;
  if (options & roDotAll)
    flags |= PCRE2_DOTALL;
  if (options & roExtended)
    flags |= PCRE2_EXTENDED;
  if (options & roUngreedy)
    flags |= PCRE2_UNGREEDY;
  if (options & roUnicode)
    flags |= PCRE2_UTF | PCRE2_MATCH_INVALID_UTF;

  pcre2_compile_context *context = pcre2_compile_context_create(nullptr);
  pcre2_set_newline(context, PCRE2_NEWLINE_LF);
  // \R takes CR, LF or CR LF, although only LF counts as a newline for "^", "$" and ".".
  pcre2_set_bsr(context, PCRE2_BSR_ANYCRLF);
  int error = 0;
  PCRE2_SIZE errorOffset = 0;
  code->Code = pcre2_compile(Units(pattern), PCRE2_SIZE(pattern.size()), flags, &error, &errorOffset, context);
  pcre2_compile_context_free(context);
  if (!code->Code) {
    code->ErrorText = ErrorMessage(error);
    code->ErrorOffset = int(errorOffset);
  } else {
    // Without JIT support the interpreter runs; that is slower, not wrong.
    pcre2_jit_compile(code->Code, PCRE2_JIT_COMPLETE);
    uint32_t count = 0;
    pcre2_pattern_info(code->Code, PCRE2_INFO_CAPTURECOUNT, &count);
    code->CaptureCount = int(count);
  }
  FCode = std::move(code);
}

bool TRegex::IsValid() const { return FCode && FCode->Code; }

QString TRegex::Pattern() const { return FCode ? FCode->Pattern : QString(); }

TRegexOptions TRegex::Options() const { return FCode ? FCode->Options : roNone; }

QString TRegex::ErrorText() const {
  if (!FCode)
    return QStringLiteral("no pattern");
  return FCode->ErrorText;
}

int TRegex::ErrorOffset() const { return FCode ? FCode->ErrorOffset : -1; }

int TRegex::CaptureCount() const { return IsValid() ? FCode->CaptureCount : 0; }

int TRegex::GroupNumber(const QString &name) const {
  if (!IsValid())
    return -1;
  // The result is negative for an unknown name and also for a name that several groups share; both
  // become -1.
  int n = pcre2_substring_number_from_name(FCode->Code, Units(name));
  return n > 0 ? n : -1;
}

TRegexMatch TRegex::Match(const QString &subject, int offset, TRegexMatchFlags flags) const {
  TRegexMatch result = MatchUnits(reinterpret_cast<const char16_t *>(subject.utf16()), subject.size(), offset, flags);
  // Text and View read from this copy, so a result of MatchIn, which has none, gives offsets only.
  if (result.Matched())
    result.FSubject = subject;
  return result;
}

TRegexMatch TRegex::MatchIn(QStringView subject, int offset, TRegexMatchFlags flags) const {
  return MatchUnits(reinterpret_cast<const char16_t *>(subject.utf16()), subject.size(), offset, flags);
}

TRegexMatch TRegex::MatchUnits(const char16_t *units, qsizetype size, int offset, TRegexMatchFlags flags) const {
  TRegexMatch result;
  // An offset equal to the size is allowed, since an empty match or "$" can still succeed at the
  // end.
  if (!IsValid() || offset < 0 || offset > size)
    return result;

  uint32_t options = 0;
  if (flags & rmAnchored)
    options |= PCRE2_ANCHORED;
  if (flags & rmNotEmpty)
    options |= PCRE2_NOTEMPTY;
  if (flags & rmNotEmptyAtStart)
    options |= PCRE2_NOTEMPTY_ATSTART;

  // An empty view may carry no pointer; PCRE2 wants one.
  static const char16_t empty = 0;
  const auto subject = reinterpret_cast<PCRE2_SPTR>(units ? units : &empty);
  const int groups = FCode->CaptureCount + 1;
  TThreadMatchState &state = ThreadMatchState();
  pcre2_match_data *data = state.Data(groups);
  if (!data) {
    result.FError = PCRE2_ERROR_NOMEMORY;
    return result;
  }
  pcre2_match_context *context = state.Context();
  int rc = pcre2_match(FCode->Code, subject, PCRE2_SIZE(size), PCRE2_SIZE(offset), options, data, context);
  // Deep nesting (large brace blocks under recursion) can exhaust the JIT stack; the
  // interpreter keeps its frames on the heap and finishes the job.
  if (rc == PCRE2_ERROR_JIT_STACKLIMIT)
    rc = pcre2_match(FCode->Code, subject, PCRE2_SIZE(size), PCRE2_SIZE(offset), options | PCRE2_NO_JIT, data,
                     context);
  if (rc >= 0) {
    const PCRE2_SIZE *vector = pcre2_get_ovector_pointer(data);
    result.FOffsets.resize(groups * 2);
    // PCRE2 returns one more than the highest group that was set, so later groups must already be
    // -1. For "(a)|(b)", subject "a" returns 2 and group 2 keeps its -1; subject "b" returns 3 and
    // group 1 is skipped as unset.
    std::fill(result.FOffsets.begin(), result.FOffsets.end(), -1);
    const int set = rc == 0 ? int(pcre2_get_ovector_count(data)) : rc;
    for (int g = 0; g < std::min(set, groups); ++g) {
      if (vector[2 * g] == PCRE2_UNSET)
        continue;
      result.FOffsets[2 * g] = int(vector[2 * g]);
      result.FOffsets[2 * g + 1] = int(vector[2 * g + 1]);
    }
  } else if (rc != PCRE2_ERROR_NOMATCH) {
    // A plain miss leaves the error at 0, which lets callers tell it from a search that broke off.
    result.FError = rc;
  }
  return result;
}

QList<TRegexMatch> TRegex::MatchAll(const QString &subject, int offset) const {
  QList<TRegexMatch> matches;
  int from = offset;
  while (from <= subject.size()) {
    TRegexMatch m = Match(subject, from);
    if (!m.Matched())
      break;
    // Moving at least one past the start keeps empty matches from looping: "x*" on "axb" matches
    // at 0, 1 to 2, 2 and 3, then from becomes 4 and the loop ends. This must be worked out before
    // the match is moved into the list.
    from = std::max(m.End(), m.Start() + 1);
    matches.append(std::move(m));
  }
  return matches;
}

QString TRegex::Escape(QStringView text) {
  QString out;
  out.reserve(text.size() * 2);
  for (QChar c : text) {
    const char16_t u = c.unicode();
    // Letters and digits stay bare because a backslash would give them a meaning, such as \d or
    // \1. Other printable ASCII gets a backslash and control characters become hex, so "a.b" and a
    // line feed give "a\.b\x{a}". Spaces, line feeds and "#" therefore stay literal under
    // roExtended too.
    if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u >= 128) {
      out += c;
    } else if (u < 32 || u == 127) {
      out += QStringLiteral("\\x{%1}").arg(int(u), 0, 16);
    } else {
      out += QLatin1Char('\\');
      out += c;
    }
  }
  return out;
}

// Start, End, Length and View rely on this test before indexing, so a negative or too large group
// number gives their "no group" answer.
bool TRegexMatch::HasGroup(int group) const {
  return group >= 0 && group < GroupCount() && FOffsets[2 * group] >= 0;
}

int TRegexMatch::Start(int group) const { return HasGroup(group) ? FOffsets[2 * group] : -1; }

int TRegexMatch::End(int group) const { return HasGroup(group) ? FOffsets[2 * group + 1] : -1; }

int TRegexMatch::Length(int group) const {
  return HasGroup(group) ? FOffsets[2 * group + 1] - FOffsets[2 * group] : 0;
}

TRegexMatch TRegexMatch::Rebased(const QString &subject) const {
  // The offsets are carried over unchanged, so they fit only a text of equal length; Q_ASSERT
  // normally tests this in debug builds only.
  Q_ASSERT(subject.size() == FSubject.size());
  TRegexMatch result = *this;
  result.FSubject = subject;
  return result;
}

QString TRegexMatch::Text(int group) const { return View(group).toString(); }

// The view points into FSubject, so it must not outlive the match; Text returns a copy that may.
QStringView TRegexMatch::View(int group) const {
  if (!HasGroup(group))
    return {};
  return QStringView(FSubject).mid(FOffsets[2 * group], FOffsets[2 * group + 1] - FOffsets[2 * group]);
}
