// Regular expressions on QString text through PCRE2's 16-bit library: offsets are QString offsets.
#pragma once

#include <QList>
#include <QVarLengthArray>
#include <QString>
#include <QStringView>

#include <memory>

// Compile options; combine with "|".
enum TRegexOption : unsigned {
  roNone = 0,
  roCaseless = 0x01,   // ASCII letters only, unless roUnicode is set
  roMultiline = 0x02,  // ^ and $ at every line feed
  roDotAll = 0x04,     // "." also matches a line feed
  roExtended = 0x08,   // blanks and #-comments in the pattern are ignored
  roUngreedy = 0x10,   // quantifiers lazy by default, "?" makes them greedy
  roUnicode = 0x20,    // surrogate pairs are one character, case folding beyond ASCII; \w stays ASCII
};
using TRegexOptions = unsigned;

// Match options; combine with "|".
enum TRegexMatchFlag : unsigned {
  rmNone = 0,
  rmAnchored = 0x01,         // the match must start exactly at the offset
  rmNotEmpty = 0x02,         // an empty match is not a match
  rmNotEmptyAtStart = 0x04,  // an empty match at the offset is not a match (stepping past empty hits)
};
using TRegexMatchFlags = unsigned;

// One match: the whole match (group 0) and each capture group with its offsets in the subject.
// It keeps a shared copy of the subject, so it stays valid when the caller's text changes.
class TRegexMatch {
public:
  bool Matched() const { return !FOffsets.isEmpty(); }
  // Number of groups including group 0; 0 when there is no match.
  int GroupCount() const { return int(FOffsets.size() / 2); }
  // Whether the group took part in the match.
  bool HasGroup(int group) const;
  // Offset of the group's first character, -1 when it did not take part.
  int Start(int group = 0) const;
  // Offset just after the group, -1 when it did not take part.
  int End(int group = 0) const;
  int Length(int group = 0) const;
  // The group's text; empty when it did not take part.
  QString Text(int group = 0) const;
  QStringView View(int group = 0) const;
  const QString &Subject() const { return FSubject; }
  // The same groups read from another subject of the same length, such as the original of a text
  // in which some spans were blanked before matching.
  TRegexMatch Rebased(const QString &subject) const;
  // A PCRE2 error code (negative) when matching stopped on an error such as the match limit; 0 otherwise.
  int ErrorCode() const { return FError; }

private:
  friend class TRegex;
  QString FSubject;
  // Start and end per group, -1 for a group that did not take part; inline for the usual group
  // counts, so a match allocates nothing of its own.
  QVarLengthArray<int, 24> FOffsets;
  int FError = 0;
};

// A compiled pattern. Copies share the compiled code, which is never changed after compiling,
// so one instance can serve every thread at once; each match call keeps its state to itself.
// Line feed is the only newline; \w, \d and \s are ASCII; the JIT is used where it is available,
// and a match that overflows the JIT stack is run again by the interpreter.
class TRegex {
public:
  TRegex() = default;
  explicit TRegex(const QString &pattern, TRegexOptions options = roNone);

  bool IsValid() const;
  QString Pattern() const;
  TRegexOptions Options() const;
  // Why compiling failed and the pattern offset at which PCRE2 stopped; empty and -1 when valid.
  QString ErrorText() const;
  int ErrorOffset() const;
  int CaptureCount() const;
  // Number of a named group, -1 when there is none.
  int GroupNumber(const QString &name) const;

  // The first match that starts at or after the offset. Look-behind sees the text before the
  // offset; an offset beyond the end, or an invalid pattern, gives no match.
  TRegexMatch Match(const QString &subject, int offset = 0, TRegexMatchFlags flags = rmNone) const;
  // The same within `subject` alone, as if it were the whole text: nothing before it for
  // look-behind, its end is the end. Offsets count from its start; the match keeps no copy of the
  // text, so only its offsets are read.
  TRegexMatch MatchIn(QStringView subject, int offset = 0, TRegexMatchFlags flags = rmNone) const;
  // Whether the pattern matches anywhere in the subject.
  bool Contains(const QString &subject) const { return Match(subject).Matched(); }
  // Every match from left to right, without overlaps: each search after the first starts at the
  // previous match's end, or one past the previous start when that lies further on.
  QList<TRegexMatch> MatchAll(const QString &subject, int offset = 0) const;

  // The text as a pattern that matches it literally.
  static QString Escape(QStringView text);

private:
  struct TCode;
  TRegexMatch MatchUnits(const char16_t *units, qsizetype size, int offset, TRegexMatchFlags flags) const;
  std::shared_ptr<const TCode> FCode;
};
