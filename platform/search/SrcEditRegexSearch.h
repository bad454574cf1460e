// The regular-expression search engine on PCRE2, with group references in the replacement.
#pragma once

#include "platform/regex/Regex.h"
#include "platform/search/SrcEditSearchCustom.h"

// Finds a Perl-like regular expression. Like grep, it matches each line of the text on its own (a
// line ends at CR LF, CR or LF): "^" and "$" hold at every line start and end, and no hit reaches
// into the next line, so "\s+$" finds the blanks that end a line. Only a pattern that names a line
// break (a CR or LF in it, \n, \r, \R, \v, \x0A, \x0D) is matched across the whole text, whose
// lines are joined by CR LF; "^" and "$" then hold next to those breaks, never between CR and LF.
// "." matches no line break; \w, \d and \s are ASCII. Without match
// case, letters compare by Unicode case folding. Whole word does not apply to expressions.
// The replacement of a hit is filled in from that hit's own match, so look-arounds and anchors
// mean what they meant while searching:
//   $0 $& \0   the whole hit          $1..$99 ${n}   group n (two digits only when that group exists)
//   \1..\9     group 1..9             $$ \$ \\       a literal "$", "$", "\"
// A group that did not take part, or does not exist, gives nothing; any other "$" or "\" stays.
// The engine keeps a shared copy of the text last searched for this, until the next search.
class TSrcEditRegexSearch : public TSrcEditSearchCustom {
  Q_OBJECT
public:
  explicit TSrcEditRegexSearch(QObject *owner = nullptr) : TSrcEditSearchCustom(owner) {}

  void SetPattern(const QString &value) override;
  void SetOptions(TSrcSearchOptions value) override;

  int FindAll(const QString &text) override;
  bool FindFirst(const QString &text) override;
  QString Replace(int index, const QString &replacement) const override;

  // The offset in the pattern at which a pattern error was found; -1 without one.
  int ErrorOffset() const;

protected:
  void ClearResults() override;

private:
  void Compile();
  int Find(const QString &text, bool firstOnly);
  // Adds the hits inside `span`, which starts at offset `base` of the text; false when the search
  // is to stop (the first hit wanted and found, or an error).
  bool FindInSpan(QStringView span, int base, bool firstOnly);
  QStringView Group(int index, int group) const;

  TRegex FRegex;
  bool FCompiledCaseless = false;
  bool FAcrossLines = false;
  int FGroupCount = 0;
  // The text last searched, shared with the caller's copy, and each hit's groups 1..n as
  // start/end pairs (-1 for a group that did not take part).
  QString FText;
  QList<int> FGroups;
};
