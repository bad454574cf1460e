// The web engine's line scanner: markup, CSS, JavaScript, PHP and Smarty in one pass over a line.
#include "platform/highlighters/SrcWebEngine.h"

#include <cstring>

namespace {

// Markup states.
enum : uint32_t { mlText = 0, mlTag = 1, mlAfterEq = 2, mlDq = 3, mlSq = 4, mlComment = 5, mlCData = 6 };
// Embedded blocks.
enum : uint32_t { blMarkup = 0, blCss = 1, blEs = 2 };
// CSS states.
enum : uint32_t { cssSelector = 0, cssBlock = 1, cssValue = 2, cssAtRule = 3, cssAtNest = 4 };
// JavaScript states.
enum : uint32_t { esCode = 0, esComment = 1, esDq = 2, esSq = 3, esTemplate = 4 };
// PHP (and Smarty tag) states.
enum : uint32_t { phCode = 0, phComment = 1, phDoc = 2, phDq = 3, phSq = 4, phHeredoc = 5, phNowdoc = 6, phBacktick = 7 };

// The range, unpacked. Bit layout of the packed value:
//  0-3 markup state, 4-5 block, 6-7 block the open tag starts, 8-10 CSS state,
//  11 CSS comment, 12-13 CSS string quote, 14-15 CSS rule nesting, 16 CSS free values,
//  17-19 JavaScript state, 20 regular expression allowed, 21 PHP, 22-24 PHP state,
//  25 Smarty tag, 26 Smarty comment, 27 no markup host, 28 inside {literal},
//  29 the tag's attribute names are checked, 30 the last attribute name was "style",
//  31 inside a style attribute's quoted value (CSS declarations), 32-55 heredoc name number.
struct TState {
  // The defaults describe plain markup text and pack to 0.
  uint32_t Ml = 0, Block = 0, Pending = 0, Css = 0, CssStr = 0, CssDepth = 0, Es = 0, PhpSt = 0,
           Heredoc = 0;
  bool CssComment = false, CssFree = false, EsRegex = true, Php = false, Smarty = false,
       SmartyComment = false, NoHost = false, SmartyLiteral = false, AttrCheck = false, StyleNext = false,
       StyleValue = false;

  // Mirrors Pack bit for bit; a field moved in one must be moved in the other.
  static TState Unpack(TSrcRange r) {
    TState s;
    s.Ml = r & 15;
    s.Block = (r >> 4) & 3;
    s.Pending = (r >> 6) & 3;
    s.Css = (r >> 8) & 7;
    s.CssComment = (r >> 11) & 1;
    s.CssStr = (r >> 12) & 3;
    s.CssDepth = (r >> 14) & 3;
    s.CssFree = (r >> 16) & 1;
    s.Es = (r >> 17) & 7;
    s.EsRegex = !((r >> 20) & 1);  // stored inverted so that 0 is the plain start
    s.Php = (r >> 21) & 1;
    s.PhpSt = (r >> 22) & 7;
    s.Smarty = (r >> 25) & 1;
    s.SmartyComment = (r >> 26) & 1;
    s.NoHost = (r >> 27) & 1;
    s.SmartyLiteral = (r >> 28) & 1;
    s.AttrCheck = (r >> 29) & 1;
    s.StyleNext = (r >> 30) & 1;
    s.StyleValue = (r >> 31) & 1;
    s.Heredoc = uint32_t((r >> 32) & 0xFFFFFF);
    return s;
  }
  // The values are not masked, so each must fit its width or it spills into its neighbour. A line
  // that ends just after "<style" has Ml 1, Pending 1 and AttrCheck set, which gives 1 + 64 +
  // 536870912 = 536870977.
  TSrcRange Pack() const {
    return TSrcRange(Ml) | TSrcRange(Block) << 4 | TSrcRange(Pending) << 6 | TSrcRange(Css) << 8 |
           TSrcRange(CssComment) << 11 | TSrcRange(CssStr) << 12 | TSrcRange(CssDepth) << 14 |
           TSrcRange(CssFree) << 16 | TSrcRange(Es) << 17 | TSrcRange(!EsRegex) << 20 |
           TSrcRange(Php) << 21 | TSrcRange(PhpSt) << 22 | TSrcRange(Smarty) << 25 |
           TSrcRange(SmartyComment) << 26 | TSrcRange(NoHost) << 27 |
           TSrcRange(SmartyLiteral) << 28 | TSrcRange(AttrCheck) << 29 | TSrcRange(StyleNext) << 30 |
           TSrcRange(StyleValue) << 31 | TSrcRange(Heredoc) << 32;
  }
};

inline bool IsWs(char16_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }
inline bool IsDigit(char16_t c) { return c >= '0' && c <= '9'; }
inline bool IsHex(char16_t c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
inline bool IsAlpha(char16_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// Every UTF-16 unit from 128 up counts as a letter, surrogate halves included, so names in other
// scripts stay in one token.
inline bool IsIdStart(char16_t c) { return IsAlpha(c) || c == '_' || c >= 128; }
inline bool IsId(char16_t c) { return IsIdStart(c) || IsDigit(c); }
inline bool IsCssId(char16_t c) { return IsId(c) || c == '-'; }
// Folds ASCII letters only, which is enough because AtCI compares with ASCII literals.
inline char16_t Lower(char16_t c) { return (c >= 'A' && c <= 'Z') ? char16_t(c + 32) : c; }

// Keywords of the scripting languages; names of tags, CSS and PHP functions come from data files.
struct TKeywords {
  TSrcWordTable Php;     // flag 1: PHP 4 and later, 2: PHP 5 and later
  TSrcWordTable Es;
  TSrcWordTable Smarty;
  TKeywords() {
    Php.AddWords(u"and array as break case class const continue declare default die do echo else "
                 u"elseif empty enddeclare endfor endforeach endif endswitch endwhile eval exit "
                 u"extends for foreach function global if include include_once isset list new "
                 u"or print require require_once return static switch unset use var while xor "
                 u"true false null __file__ __line__ __function__ __class__",
                 1);
    Php.AddWords(u"abstract catch clone final implements instanceof interface private protected "
                 u"public throw try namespace trait goto insteadof yield finally callable fn "
                 u"match enum readonly __dir__ __namespace__ __method__ __trait__ self parent",
                 2);
    Es.AddWords(u"break case catch class const continue debugger default delete do else export "
                u"extends finally for function if import in instanceof let new return super "
                u"switch this throw try typeof var void while with yield async await of static "
                u"true false null undefined NaN Infinity");
    Smarty.AddWords(u"if else elseif foreach foreachelse section sectionelse include include_php "
                    u"assign capture literal ldelim rdelim strip while for function block extends "
                    u"insert config_load nocache php call append break continue");
  }
};
// The tables are built on the first call and then shared by every scan.
const TKeywords &Keywords() {
  static const TKeywords k;
  return k;
}

}  // namespace

// Scans one line. Each Scan* step emits exactly one token of at least one
// character, so a line always ends.
class TSrcWebScanner {
public:
  // Restores the state the previous line ended in and works out the version checks once for the
  // whole line. The text is not copied, so the view must outlive the scanner.
  TSrcWebScanner(const TSrcWebEngine &engine, const TSrcWebScanOptions &options, QStringView line,
                 TSrcRange start, TSrcTokenList *tokens)
      : E(engine), D(TSrcWebEngine::Data()), O(options), S(line.utf16()), N(int(line.size())),
        St(TState::Unpack(start)), Out(tokens) {
    Smarty = O.Mode == TSrcWebMode::Smarty && !O.SmartyBegin.isEmpty() && !O.SmartyEnd.isEmpty();
    // Without Smarty this is 0xFFFF, which is not a valid text character, so the tests against
    // SmartyFirst need no separate check of the mode.
    SmartyFirst = Smarty ? O.SmartyBegin.at(0).unicode() : 0xFFFF;
    const int hv = E.FHtmlVersion;
    // Each version tests one bit of a tag's flags. Versions past whvHtml5 are counted from
    // whvXhtml10Strict, so that one gives 1 << 0 and shares its bit with version 0.
    TagBit = hv == whvHtml5 ? 8u : 1u << (hv > whvHtml5 ? hv - whvXhtml10Strict : hv);
    LowerOnly = hv >= whvXhtml10Strict || (hv == whvHtml5 && E.FXmlMode);
    Php5 = E.FPhpVersion >= wpvPhp5;
    Css1 = E.FCssVersion == wcvCss1;
  }

  // Steps through the line until P reaches N. PHP and Smarty come first and leave the host's
  // fields in St alone, so a script, style or attribute interrupted by them carries on where it
  // stopped once they close.
  TSrcRange Run() {
    while (P < N) {
      if (St.Php) {
        Lang = wlPhp | HostLang();
        ScanPhp(false);
      } else if (St.Smarty) {
        Lang = wlPhp | HostLang();
        ScanSmarty();
      } else {
        Lang = HostLang();
        // Both openers are tried before the host's own scan, in whatever state the host is, which
        // is why PHP is found even inside a comment or a quoted value.
        if (S[P] == '<' && P + 1 < N && S[P + 1] == '?' && TryPhpOpen()) continue;
        // A refused opener, such as "{" before a space, falls through to the host scan, which must
        // then take that character itself.
        if (S[P] == SmartyFirst && TrySmartyOpen()) continue;
        switch (St.Block) {
        case blCss: ScanCss(); break;
        case blEs: ScanEs(); break;
        default: ScanMl(); break;
        }
      }
    }
    // What cannot continue on the next line ends here.
    if (!St.Php && !St.Smarty && St.Block == blEs && (St.Es == esDq || St.Es == esSq) &&
        !(N > 0 && S[N - 1] == '\\'))
      St.Es = esCode;
    if (St.Php && St.PhpSt == phCode) PhpArrow = false;
    return St.Pack();
  }

private:
  TSrcWebLanguages HostLang() const {
    return St.Block == blCss ? wlCss : St.Block == blEs ? wlEs : wlMarkup;
  }

  // The token runs from start to the current P, so P has to be moved first, and Lang must already
  // be the token's language. Without a token list it does nothing.
  void Emit(int start, int kind) {
    if (Out) Out->push_back({start, P - start, kind, E.FKindAttr[kind], Lang});
  }

  // The bounds test inside the loop lets callers ask at any position up to or past the line's end.
  bool At(int pos, const char *lit) const {
    for (int i = 0; lit[i]; ++i)
      if (pos + i >= N || S[pos + i] != char16_t(lit[i])) return false;
    return true;
  }
  // `lit` in lower case.
  bool AtCI(int pos, const char *lit) const {
    for (int i = 0; lit[i]; ++i)
      if (pos + i >= N || Lower(S[pos + i]) != char16_t(lit[i])) return false;
    return true;
  }
  bool AtStr(int pos, const QString &lit) const {
    if (pos + lit.size() > N) return false;
    for (int i = 0; i < lit.size(); ++i)
      if (S[pos + i] != lit.at(i).unicode()) return false;
    return true;
  }
  // Where a run of text stops so that PHP, Smarty or the block's end tag can start there.
  bool IsBreakAt(int p) const {
    const char16_t c = S[p];
    // Only the first character is compared, so this may be a false alarm. The run then simply goes
    // on in a new token, since no run stops at its own start.
    if (c == SmartyFirst) return true;
    // "</" matters only when markup surrounds the block; a plain CSS or JavaScript file has no end
    // tag to wait for.
    return c == '<' && p + 1 < N && (S[p + 1] == '?' || (S[p + 1] == '/' && !St.NoHost));
  }
  int SkipWs(int p) const {
    while (p < N && IsWs(S[p])) ++p;
    return p;
  }
  void EmitWs(int kind) {
    const int b = P;
    P = SkipWs(P);
    Emit(b, kind);
  }

  // The runs of comments and strings. Each moves P past its end and answers
  // true, or stops at the line's end and answers false; with `breaks` also
  // where PHP, Smarty or the block's end tag starts, though never at `b`, so
  // that a run takes at least one character.

  // A run up to and including `close` ("*/", "-->").
  bool RunPast(int b, const char *close, bool breaks) {
    const char16_t first = char16_t(close[0]);
    for (int p = P; p < N; ++p) {
      if (S[p] == first && At(p, close)) {
        P = p + int(strlen(close));
        return true;
      }
      // Without the test against b, a run that begins on a refused opener would take nothing and
      // the loop in Run would not end.
      if (breaks && IsBreakAt(p) && p > b) {
        P = p;
        return false;
      }
    }
    P = N;
    return false;
  }
  // A run up to and including `quote`, a backslash taking the next character with it.
  bool RunPastQuote(int b, char16_t quote, bool breaks) {
    for (int p = P; p < N; ++p) {
      const char16_t c = S[p];
      // The skipped character is hidden from the break test as well as from the quote test. A
      // backslash at the line's end has nothing to take and is passed as plain text.
      if (c == '\\' && p + 1 < N) {
        ++p;
      } else if (c == quote) {
        P = p + 1;
        return true;
      } else if (breaks && IsBreakAt(p) && p > b) {
        P = p;
        return false;
      }
    }
    P = N;
    return false;
  }

  // --- PHP and Smarty openers ---

  bool TryPhpOpen() {
    const int b = P;
    // The name must end here: "<?phpx" fails this test and the next two, and is left to the markup
    // scan.
    if (AtCI(P, "<?php") && (P + 5 >= N || !IsId(S[P + 5]))) {
      P += 5;
    } else if (At(P, "<?=")) {
      P += 3;
    } else if (P + 2 >= N || IsWs(S[P + 2])) {
      // The short form counts only before whitespace or at the line's end.
      P += 2;
    } else {
      return false;  // "<?xml" and other processing instructions
    }
    // Only the PHP fields change, so "?>" can return to the host state by clearing this flag.
    St.Php = true;
    St.PhpSt = phCode;
    Lang = wlPhp | HostLang();
    Emit(b, wtkPhpMarker);
    return true;
  }

  // "{literal}" and "{/literal}": the text between them is the page's own.
  bool TrySmartyLiteral(bool closing) {
    const int name = P + int(O.SmartyBegin.size());
    const char *word = closing ? "/literal" : "literal";
    const int len = int(strlen(word));
    // Nothing has been changed up to here, so the caller can go on to try an ordinary tag. The
    // word must touch both delimiters: "{literal }" does not match.
    if (!At(name, word) || !AtStr(name + len, O.SmartyEnd)) return false;
    Lang = wlPhp | HostLang();
    const int b = P;
    P = name;
    Emit(b, wtkPhpMarker);
    P += len;
    Emit(name, wtkPhpKeyword);
    const int e = P;
    P += int(O.SmartyEnd.size());
    Emit(e, wtkPhpMarker);
    St.SmartyLiteral = !closing;
    return true;
  }

  bool TrySmartyOpen() {
    if (!AtStr(P, O.SmartyBegin)) return false;
    // Inside a literal only the closing tag is looked for; every other brace belongs to the page.
    if (St.SmartyLiteral) return TrySmartyLiteral(true);
    if (TrySmartyLiteral(false)) return true;
    const int after = P + int(O.SmartyBegin.size());
    // "{ " is a brace of the page's own scripts and styles, not a tag.
    if (O.SmartyBegin == u"{" && (after >= N || IsWs(S[after]))) return false;
    const int b = P;
    P = after;
    Lang = wlPhp | HostLang();
    St.Smarty = true;
    St.PhpSt = phCode;
    if (P < N && S[P] == '*') {
      St.SmartyComment = true;
      // The token starts at b, so the opening delimiter is coloured as part of the comment.
      ScanSmartyComment(b);
      return true;
    }
    Emit(b, wtkPhpMarker);
    return true;
  }

  // Takes the rest of the line when no end is found. Both flags then stay set, and the next line
  // comes back here through ScanSmarty.
  void ScanSmartyComment(int b) {
    while (P < N) {
      if (S[P] == '*' && AtStr(P + 1, O.SmartyEnd)) {
        P += 1 + int(O.SmartyEnd.size());
        St.SmartyComment = false;
        St.Smarty = false;
        break;
      }
      ++P;
    }
    Emit(b, wtkPhpComment);
  }

  void ScanSmarty() {
    if (St.SmartyComment) {
      ScanSmartyComment(P);
      return;
    }
    // The end delimiter counts only in code state. In {"a}b"} the first brace lies inside the
    // string token, so the tag closes at the second.
    if (St.PhpSt == phCode && AtStr(P, O.SmartyEnd)) {
      const int b = P;
      P += int(O.SmartyEnd.size());
      St.Smarty = false;
      Emit(b, wtkPhpMarker);
      return;
    }
    ScanPhp(true);
  }

  // --- PHP ---

  void ScanPhp(bool smarty) {
    // Picks up a comment or string left open by an earlier step or line; the new token starts at
    // P, not at the construct's opening.
    switch (St.PhpSt) {
    case phComment:
    case phDoc: ScanPhpBlockComment(P, St.PhpSt == phDoc ? wtkPhpDocComment : wtkPhpComment); return;
    case phSq: ScanPhpSq(P); return;
    case phDq: ScanPhpDq(u'"'); return;
    case phBacktick: ScanPhpDq(u'`'); return;
    case phHeredoc:
    case phNowdoc:
      // The closing name is accepted only as the first thing on a line, so the opening line cannot
      // end its own heredoc.
      if (P == 0 && TryHeredocEnd()) return;
      if (St.PhpSt == phNowdoc) {
        const int b = P;
        P = N;
        Emit(b, wtkPhpString);
      } else {
        ScanPhpDq(0);
      }
      return;
    default: ScanPhpCode(smarty); return;
    }
  }

  // PHP's comments and strings run on through markup: no breaks.
  void ScanPhpBlockComment(int b, int kind) {
    const bool closed = RunPast(b, "*/", false);
    // The kind chooses the state, so a documentation comment keeps its colour on the following
    // lines.
    St.PhpSt = closed ? phCode : kind == wtkPhpDocComment ? phDoc : phComment;
    Emit(b, kind);
  }

  void ScanPhpSq(int b) {
    St.PhpSt = RunPastQuote(b, u'\'', false) ? phCode : phSq;
    Emit(b, wtkPhpString);
  }

  // Where the plain text of a double-quoted string, backtick command or
  // heredoc (quote 0) that goes on at `p` stops: at an escape, a variable or its end.
  int PhpStringTextEnd(int p, char16_t quote) const {
    while (p < N) {
      const char16_t d = S[p];
      if (d == '\\' || d == '$' || d == '{' || (quote && d == quote)) break;
      ++p;
    }
    return p;
  }

  // One piece of a double-quoted string, backtick command or heredoc
  // (quote 0): plain text, an escape or an embedded variable.
  void ScanPhpDq(char16_t quote) {
    const int b = P;
    const char16_t c = S[P];
    // The closing quote is a token of its own. "Hello $name" therefore gives the opening quote
    // with the text, then the variable, then the last quote.
    if (quote && c == quote) {
      ++P;
      St.PhpSt = phCode;
      Emit(b, wtkPhpString);
      return;
    }
    if (c == '\\' && P + 1 < N) {
      const char16_t e = S[P + 1];
      P += 2;
      // P already stands at b + 2, so the limit b + 4 allows two hex digits, as in \x41. The octal
      // branch has its first digit at b + 1, so the same limit allows three in all, as in \101.
      if (e == 'x') {
        while (P < N && P < b + 4 && IsHex(S[P])) ++P;
      } else if (e == 'u' && P < N && S[P] == '{') {
        while (P < N && S[P] != '}') ++P;
        if (P < N) ++P;
      } else if (e >= '0' && e <= '7') {
        while (P < N && P < b + 4 && S[P] >= '0' && S[P] <= '7') ++P;
      } else if (!(e == 'n' || e == 't' || e == 'r' || e == 'v' || e == 'e' || e == 'f' ||
                   e == '\\' || e == '$' || e == '"' || e == '`')) {
        // An unknown escape such as \q is ordinary text, and both of its characters are taken.
        Emit(b, wtkPhpString);
        return;
      }
      Emit(b, wtkPhpStringSpecial);
      return;
    }
    if (c == '$' && P + 1 < N && IsIdStart(S[P + 1])) {
      P += 2;
      while (P < N && IsId(S[P])) ++P;
      // Takes one property and no more: in "$a->b->c" the token is "$a->b" and the rest is text.
      // An arrow without a name after it is left out as well.
      if (At(P, "->") && P + 2 < N && IsIdStart(S[P + 2])) {
        P += 3;
        while (P < N && IsId(S[P])) ++P;
      }
      Emit(b, wtkPhpStringSpecial);
      return;
    }
    if (c == '{' && P + 1 < N && S[P + 1] == '$') {
      // Counts braces so that a nested pair does not end the token early: in "{$a->{$b}}" the
      // depth goes 1, 2, 1, 0 and the last brace closes it. An unclosed one ends with the line.
      int depth = 0;
      while (P < N) {
        if (S[P] == '{') ++depth;
        else if (S[P] == '}' && --depth == 0) {
          ++P;
          break;
        }
        ++P;
      }
      Emit(b, wtkPhpStringSpecial);
      return;
    }
    // Starts one character further on, because a lone "$", "{" or trailing backslash reaches this
    // point and would otherwise stop the run at once.
    P = PhpStringTextEnd(P + 1, quote);
    Emit(b, wtkPhpString);
  }

  // Tests whether the line starts with the heredoc's name, which may be indented. If not, nothing
  // is consumed and the line is scanned as string text.
  bool TryHeredocEnd() {
    const QString name = E.HeredocName(St.Heredoc);
    const int w = SkipWs(0);
    if (name.isEmpty() || !AtStr(w, name)) return false;
    const int end = w + int(name.size());
    // A longer word such as EOTX does not end a heredoc named EOT.
    if (end < N && IsId(S[end])) return false;
    if (w > 0) {
      P = w;
      Emit(0, wtkPhpWhitespace);
    }
    P = end;
    Emit(w, wtkPhpString);
    St.PhpSt = phCode;
    // Clears the number so that code after a heredoc packs to the same range as any other code.
    St.Heredoc = 0;
    return true;
  }

  void ScanPhpCode(bool smarty) {
    const int b = P;
    const char16_t c = S[P];
    if (IsWs(c)) {
      while (P < N && IsWs(S[P]) && !(smarty && AtStr(P, O.SmartyEnd))) ++P;
      Emit(b, wtkPhpWhitespace);
      return;
    }
    // Read after the whitespace branch has returned, so in "$a-> run" the space does not lose the
    // arrow and "run" is still a method.
    const bool arrow = PhpArrow;
    PhpArrow = false;
    // Inside a Smarty tag "?>" has no meaning; only the end delimiter leaves the tag.
    if (!smarty && c == '?' && P + 1 < N && S[P + 1] == '>') {
      P += 2;
      St.Php = false;
      Emit(b, wtkPhpMarker);
      return;
    }
    if (!smarty && (c == '#' || (c == '/' && P + 1 < N && S[P + 1] == '/'))) {
      // A line comment ends at the line's end or at "?>".
      while (P < N && !(S[P] == '?' && P + 1 < N && S[P + 1] == '>')) ++P;
      Emit(b, wtkPhpComment);
      return;
    }
    if (c == '/' && P + 1 < N && S[P + 1] == '*') {
      const bool doc = P + 2 < N && S[P + 2] == '*' && (P + 3 >= N || IsWs(S[P + 3]));
      P += 2;
      ScanPhpBlockComment(b, doc ? wtkPhpDocComment : wtkPhpComment);
      return;
    }
    // The "$" and the name are separate tokens, so they can have different colours; "$$a" gives
    // two prefixes and one variable.
    if (c == '$') {
      ++P;
      Emit(b, wtkPhpVariablePrefix);
      if (P < N && IsIdStart(S[P])) {
        const int v = P;
        while (P < N && IsId(S[P])) ++P;
        Emit(v, wtkPhpVariable);
      }
      return;
    }
    if (c == '\'') {
      ++P;
      ScanPhpSq(b);
      return;
    }
    if (c == '"' || c == '`') {
      ++P;
      // The open state is set first and taken back only if the quote closes before an escape,
      // variable or brace; otherwise ScanPhpDq continues with the next piece.
      St.PhpSt = c == '"' ? phDq : phBacktick;
      P = PhpStringTextEnd(P, c);
      if (P < N && S[P] == c) {
        ++P;
        St.PhpSt = phCode;
      }
      Emit(b, wtkPhpString);
      return;
    }
    if (!smarty && At(P, "<<<")) {
      int q = SkipWs(P + 3);
      const char16_t quote = q < N && (S[q] == '\'' || S[q] == '"') ? S[q] : 0;
      if (quote) ++q;
      const int nameStart = q;
      while (q < N && IsId(S[q])) ++q;
      // A name is required, and an opening quote needs its partner. If this fails, P has not moved
      // and the "<" goes out as a symbol.
      if (q > nameStart && nameStart < N && IsIdStart(S[nameStart]) &&
          (!quote || (q < N && S[q] == quote))) {
        // The range has room for a number but not for a name, so the engine keeps the name and
        // TryHeredocEnd asks for it again.
        St.Heredoc = E.InternHeredoc(QStringView(S + nameStart, q - nameStart));
        // Single quotes mean no variables or escapes inside; double quotes behave like no quotes.
        St.PhpSt = quote == '\'' ? phNowdoc : phHeredoc;
        P = quote ? q + 1 : q;
        Emit(b, wtkPhpString);
        return;
      }
    }
    if (IsDigit(c) || (c == '.' && P + 1 < N && IsDigit(S[P + 1]))) {
      ScanNumber();
      Emit(b, wtkPhpNumber);
      return;
    }
    if (IsIdStart(c)) {
      while (P < N && IsId(S[P])) ++P;
      int kind = wtkPhpIdentifier;
      // Comes before the word lists, so a member named like a keyword, as in "$a->list", is still
      // a method.
      if (arrow) {
        kind = wtkPhpMethod;
      } else if (Out) {
        // The lists affect the colour only and not the state, so they are skipped when no tokens
        // are wanted.
        const QStringView word(S + b, P - b);
        const uint32_t kw = smarty ? 0 : Keywords().Php.Find(word);
        // Words with flag 1 are keywords in every version, those with flag 2 only from PHP 5 on.
        // In PHP 4 mode "try" goes on to the function list and then stays an identifier if it is
        // not there.
        if (kw && (Php5 || (kw & 1))) kind = wtkPhpKeyword;
        else if (smarty && Keywords().Smarty.Contains(word)) kind = wtkPhpKeyword;
        else if (D.PhpFunctions.Contains(word)) kind = wtkPhpFunction;
      }
      Emit(b, kind);
      return;
    }
    if (At(P, "->") || At(P, "::") || At(P, "?->")) {
      P += S[P] == '?' ? 3 : 2;
      PhpArrow = true;
      Emit(b, wtkPhpSymbol);
      return;
    }
    if (At(P, "=>")) {
      P += 2;
      Emit(b, wtkPhpSymbol);
      return;
    }
    // The last resort takes one character, which keeps the scan moving on input it does not know.
    ++P;
    Emit(b, wtkPhpSymbol);
  }

  // Shared by PHP and JavaScript. Callers make sure that P is on a digit or on a dot before one,
  // so at least one character is taken.
  void ScanNumber() {
    if (S[P] == '0' && P + 1 < N && (S[P + 1] == 'x' || S[P + 1] == 'X')) {
      P += 2;
      while (P < N && (IsHex(S[P]) || S[P] == '_')) ++P;
      return;
    }
    while (P < N && (IsDigit(S[P]) || S[P] == '_' || S[P] == '.')) ++P;
    if (P < N && (S[P] == 'e' || S[P] == 'E')) {
      int q = P + 1;
      if (q < N && (S[q] == '+' || S[q] == '-')) ++q;
      // The exponent belongs to the number only if a digit follows: in "2e+x" the token is just
      // "2".
      if (q < N && IsDigit(S[q])) {
        P = q;
        while (P < N && IsDigit(S[P])) ++P;
      }
    }
  }

  // --- markup ---

  int TagNameKind(int b, int e) const {
    // Without a loaded tag list nothing can be called undefined.
    if (!D.TagsLoaded) return wtkMlTagName;
    const QStringView name(S + b, e - b);
    if (LowerOnly)
      for (QChar ch : name)
        if (ch.unicode() >= 'A' && ch.unicode() <= 'Z') return wtkMlUndefinedTagName;
    // A tag that exists only in other versions lacks this bit and counts as undefined.
    if (D.Tags.Find(name) & TagBit) return wtkMlTagName;
    // Custom elements of HTML 5 hold a hyphen.
    if (TagBit == 8 && name.contains(u'-')) return wtkMlTagName;
    return wtkMlUndefinedTagName;
  }

  int ScanName(int p) const {
    while (p < N && (IsId(S[p]) || S[p] == '-' || S[p] == ':' || S[p] == '.')) ++p;
    return p;
  }

  void ScanMl() {
    switch (St.Ml) {
    case mlComment: ScanMlComment(P); return;
    case mlCData:
      if (At(P, "]]>")) {
        // The end of the section needs its own test before the loop below, which takes its first
        // character unseen so that a refused "<" or "{" cannot stall it.
        const int b = P;
        P += 3;
        St.Ml = mlText;
        Emit(b, wtkMlTag);
      } else {
        const int b = P++;
        while (P < N && !At(P, "]]>") && !IsBreakAt(P)) ++P;
        Emit(b, wtkMlCData);
      }
      return;
    case mlDq:
    case mlSq:
      if (St.StyleValue) ScanStyleValue(St.Ml == mlDq ? u'"' : u'\'');
      else ScanMlQuoted(St.Ml == mlDq ? u'"' : u'\'', P);
      return;
    case mlTag:
    case mlAfterEq: ScanMlTag(); return;
    default: break;
    }
    const int b = P;
    const char16_t c = S[P];
    if (c == '<') {
      if (At(P, "<!--")) {
        P += 4;
        ScanMlComment(b);
        return;
      }
      if (AtCI(P, "<![cdata[")) {
        P += 9;
        St.Ml = mlCData;
        Emit(b, wtkMlTag);
        return;
      }
      const bool end = P + 1 < N && S[P + 1] == '/';
      const bool decl = P + 1 < N && (S[P + 1] == '!' || S[P + 1] == '?');
      // The name starts after "<", "</", "<!" or "<?". Without a letter there, as in "a < b", the
      // "<" is plain text.
      const int nameStart = P + ((end || decl) ? 2 : 1);
      if (nameStart < N && IsAlpha(S[nameStart])) {
        P = nameStart;
        Emit(b, wtkMlTag);
        const int e = ScanName(P);
        const QStringView name(S + P, e - P);
        // The block waits in Pending because the tag may still have attributes, and CSS or
        // JavaScript begins only after its ">".
        St.Pending = blMarkup;
        // Declarations, end tags and custom elements have no fixed attribute names.
        St.AttrCheck = !end && !decl && !name.contains(u'-');
        St.StyleNext = St.StyleValue = false;
        if (!end && !decl) {
          if (name.compare(u"style", Qt::CaseInsensitive) == 0) St.Pending = blCss;
          else if (name.compare(u"script", Qt::CaseInsensitive) == 0) St.Pending = blEs;
        }
        // Declarations such as DOCTYPE are not in question as tags, and range-only scans skip the
        // lookup.
        const int kind = decl ? wtkMlTagName : (Out ? TagNameKind(P, e) : wtkMlTagName);
        P = e;
        Emit(nameStart, kind);
        St.Ml = mlTag;
        return;
      }
      ++P;
      Emit(b, wtkMlText);
      return;
    }
    if (c == '&') {
      int q = P + 1;
      if (q < N && S[q] == '#') ++q;
      const int nameStart = q;
      while (q < N && (IsAlpha(S[q]) || IsDigit(S[q]))) ++q;
      // The semicolon is required: "&amp;" is one entity, while in "a & b" only the "&" is taken,
      // as text.
      if (q > nameStart && q < N && S[q] == ';') {
        P = q + 1;
        Emit(b, wtkMlEntity);
        return;
      }
      ++P;
      Emit(b, wtkMlText);
      return;
    }
    if (IsWs(c)) {
      EmitWs(wtkMlWhitespace);
      return;
    }
    // The first character is taken without a test, since a Smarty brace that turned out to be no
    // tag ends up here.
    ++P;
    while (P < N && S[P] != '<' && S[P] != '&' && S[P] != SmartyFirst) ++P;
    Emit(b, wtkMlText);
  }

  void ScanMlComment(int b) {
    // Embedded code splits the comment into pieces; the state stays mlComment, so the text after
    // "?>" is a comment again.
    St.Ml = RunPast(b, "-->", true) ? mlText : mlComment;
    Emit(b, wtkMlComment);
  }

  // A quoted attribute value from `b`; a backslash escapes nothing here.
  void ScanMlQuoted(char16_t quote, int b) {
    // When the line ends before the quote, Ml keeps the quote's state and the value goes on in the
    // next line.
    while (P < N) {
      const char16_t c = S[P];
      if (c == quote) {
        ++P;
        St.Ml = mlTag;
        break;
      }
      if (IsBreakAt(P) && P > b) break;
      ++P;
    }
    Emit(b, wtkMlQuotedValue);
  }

  void ScanMlTag() {
    const int b = P;
    const char16_t c = S[P];
    if (IsWs(c)) {
      EmitWs(wtkMlWhitespace);
      return;
    }
    if (c == '>' || At(P, "/>") || At(P, "?>")) {
      P += c == '>' ? 1 : 2;
      // "/>" and "?>" open no block, so "<script/>" is followed by markup.
      St.Block = c == '>' ? St.Pending : blMarkup;
      St.Pending = blMarkup;
      St.Ml = mlText;
      St.AttrCheck = St.StyleNext = false;
      // A new block starts at its outermost level, whatever an earlier one or a style attribute
      // left in these fields.
      if (St.Block == blCss) {
        St.Css = cssSelector;
        St.CssDepth = 0;
      } else if (St.Block == blEs) {
        St.Es = esCode;
        St.EsRegex = true;
      }
      Emit(b, wtkMlTag);
      return;
    }
    if (c == '<') {  // an unclosed tag: the new one starts here
      // Ml must be text before the call, because ScanMl sends mlTag and mlAfterEq straight back
      // here and the two would call each other without end.
      St.Ml = mlText;
      St.Pending = blMarkup;
      ScanMl();
      return;
    }
    if (c == '"' || c == '\'') {
      ++P;
      // Both parts are needed: the name was "style" and an "=" came after it. Whitespace between
      // them changes neither.
      const bool style = St.Ml == mlAfterEq && St.StyleNext;
      St.Ml = c == '"' ? mlDq : mlSq;
      St.StyleNext = false;
      if (style) {
        // The declarations inside are highlighted as CSS; the quotes stay the attribute's.
        St.StyleValue = true;
        // A style attribute holds declarations without a selector, so it starts where a rule's "{"
        // would lead.
        St.Css = cssBlock;
        Emit(b, wtkMlQuotedValue);
        return;
      }
      ScanMlQuoted(c, b);
      return;
    }
    if (c == '=') {
      ++P;
      St.Ml = mlAfterEq;
      Emit(b, wtkMlSymbol);
      return;
    }
    const bool value = St.Ml == mlAfterEq;
    ++P;
    while (P < N) {
      const char16_t d = S[P];
      if (IsWs(d) || d == '>' || d == '<' || d == '"' || d == '\'' || d == SmartyFirst) break;
      // In a name "=" and "/>" end the token. In an unquoted value they are part of it, so
      // href=a/b/> gives the value "a/b/" and then ">".
      if (!value && (d == '=' || (d == '/' && P + 1 < N && S[P + 1] == '>'))) break;
      ++P;
    }
    St.Ml = mlTag;
    if (value) {
      St.StyleNext = false;
      Emit(b, wtkMlValue);
      return;
    }
    const QStringView name(S + b, P - b);
    // Remembered for the quote that may follow, perhaps on a later line, since the flag is packed
    // into the range.
    St.StyleNext = name.size() == 5 && AtCI(b, "style");
    Emit(b, Out && St.AttrCheck ? AttributeNameKind(name) : wtkMlAttributeName);
  }

  int AttributeNameKind(QStringView name) const {
    if (!D.AttributesLoaded) return wtkMlAttributeName;
    if (LowerOnly)
      for (QChar ch : name)
        if (ch.unicode() >= 'A' && ch.unicode() <= 'Z') return wtkMlUndefinedAttributeName;
    if (D.Attributes.Contains(name)) return wtkMlAttributeName;
    // Families of names: data-*, aria-*, namespaced names (xmlns:x, xml:lang).
    for (const char16_t *prefix : {u"data-", u"aria-", u"xmlns:", u"xml:"})
      if (name.size() > qsizetype(std::char_traits<char16_t>::length(prefix)) &&
          name.startsWith(QStringView(prefix), Qt::CaseInsensitive))
        return wtkMlAttributeName;
    return wtkMlUndefinedAttributeName;
  }

  // Inside style="...": CSS declarations up to the attribute's closing quote.
  void ScanStyleValue(char16_t quote) {
    // Works like ScanCss but under the attribute's quote, which ends everything. Its strings and
    // comments therefore use RunInStyleValue and not the ordinary runs.
    const int b = P;
    const char16_t c = S[P];
    // Lets TryCssUrl stop an unquoted address at this quote.
    StyleQuote = quote;
    // The attribute's quote ends the value, also inside an unfinished CSS string or comment.
    if (c == quote) {
      ++P;
      St.Ml = mlTag;
      St.StyleValue = false;
      // Clears all CSS fields used by the value, so that nothing of an unfinished string or
      // comment reaches later text.
      St.Css = cssSelector;
      St.CssFree = St.CssComment = false;
      St.CssStr = 0;
      Emit(b, wtkMlQuotedValue);
      return;
    }
    if (St.CssComment || (c == '/' && P + 1 < N && S[P + 1] == '*')) {
      if (!St.CssComment) P += 2;
      St.CssComment = !RunInStyleValue(b, u'*', quote);
      Emit(b, wtkCssComment);
      return;
    }
    if (St.CssStr) {
      St.CssStr = RunInStyleValue(b, St.CssStr == 1 ? u'"' : u'\'', quote) ? 0 : St.CssStr;
      Emit(b, wtkCssStringValue);
      return;
    }
    if (IsWs(c)) {
      EmitWs(wtkCssWhitespace);
      return;
    }
    // The attribute's own quote was handled above, so this is the other kind and opens a CSS
    // string.
    if (c == '"' || c == '\'') {
      ++P;
      St.CssStr = c == '"' ? 1 : 2;
      if (RunInStyleValue(b, c, quote)) St.CssStr = 0;
      Emit(b, wtkCssStringValue);
      return;
    }
    // Every state but cssValue goes to the declarations. A stray "}" sets cssSelector, and this
    // keeps the scan from looking for selectors inside an attribute.
    if (St.Css == cssValue) ScanCssValue();
    else ScanCssBlock();
  }

  // A comment (close '*': up to "*/") or string (close: its quote) inside a style value: true
  // when it closed; it stops before the attribute's quote and where PHP or Smarty starts.
  bool RunInStyleValue(int b, char16_t close, char16_t quote) {
    // The attribute's quote is tested before the closing mark. In style="color:'red" the string
    // stops before the double quote, and the next step ends the value there.
    for (; P < N; ++P) {
      const char16_t c = S[P];
      if (c == quote || (IsBreakAt(P) && P > b)) return false;
      if (c == close && (close != '*' || (P + 1 < N && S[P + 1] == '/'))) {
        P += close == '*' ? 2 : 1;
        return true;
      }
    }
    return false;
  }

  // "</style" or "</script" closes the block, whatever state it is in.
  bool TryBlockEnd(const char *name) {
    if (St.NoHost || S[P] != '<' || !At(P, "</") || !AtCI(P + 2, name)) return false;
    const int e = P + 2 + int(strlen(name));
    // The name must end here, so "</styles" and "</style-x" do not close a style block.
    if (e < N && IsCssId(S[e])) return false;
    // All block fields go back to their defaults, because the end tag may come in the middle of a
    // string, comment or rule.
    St.Block = blMarkup;
    St.Css = cssSelector;
    St.CssComment = false;
    St.CssStr = 0;
    St.CssDepth = 0;
    St.CssFree = false;
    St.Es = esCode;
    St.EsRegex = true;
    // The end tag belongs to the markup, so the language changes before its two tokens are
    // emitted.
    Lang = wlMarkup;
    const int b = P;
    P += 2;
    Emit(b, wtkMlTag);
    const int nb = P;
    P = e;
    Emit(nb, wtkMlTagName);
    St.Ml = mlTag;
    // The ">" still to come copies Pending into Block, so this must be markup or the block would
    // open again.
    St.Pending = blMarkup;
    return true;
  }

  // --- CSS ---

  void ScanCssString(int b) {
    // CssStr is 1 for a double and 2 for a single quote, and stays set when the run stops early,
    // so the string resumes after embedded code.
    if (RunPastQuote(b, St.CssStr == 1 ? u'"' : u'\'', true)) St.CssStr = 0;
    Emit(b, wtkCssStringValue);
  }

  void ScanCssComment(int b) {
    St.CssComment = !RunPast(b, "*/", true);
    Emit(b, wtkCssComment);
  }

  void ScanCss() {
    // Comes before the comment and string checks, so that an unclosed comment cannot swallow the
    // rest of the page.
    if (TryBlockEnd("style")) return;
    const int b = P;
    const char16_t c = S[P];
    if (St.CssComment) {
      ScanCssComment(b);
      return;
    }
    if (St.CssStr) {
      ScanCssString(b);
      return;
    }
    if (IsWs(c)) {
      EmitWs(wtkCssWhitespace);
      return;
    }
    if (c == '/' && P + 1 < N && S[P + 1] == '*') {
      P += 2;
      ScanCssComment(b);
      return;
    }
    // Old pages wrap their style sheets in these marks. Only the marks are coloured as comments;
    // the rules between them are still scanned as CSS.
    if (!St.NoHost && (At(P, "<!--") || At(P, "-->"))) {
      P += c == '<' ? 4 : 3;
      Emit(b, wtkCssComment);
      return;
    }
    if (c == '"' || c == '\'') {
      ++P;
      St.CssStr = c == '"' ? 1 : 2;
      ScanCssString(b);
      return;
    }
    switch (St.Css) {
    case cssBlock: ScanCssBlock(); return;
    case cssValue: ScanCssValue(); return;
    case cssAtRule:
    case cssAtNest: ScanCssAtRule(); return;
    default: ScanCssSelector(); return;
    }
  }

  // An escape takes two characters through the increment in the condition, so "a\:b" is one name.
  // A backslash at the line's end stops it.
  int CssIdentEnd(int p) const {
    while (p < N && (IsCssId(S[p]) || (S[p] == '\\' && p + 1 < N && ++p))) ++p;
    return p;
  }
  bool CssIdentStartsAt(int p) const {
    if (p >= N) return false;
    // A single hyphen needs a letter after it, which leaves "-5" to the number scan; "--x" is a
    // name.
    if (S[p] == '-') return p + 1 < N && (IsIdStart(S[p + 1]) || S[p + 1] == '-');
    // A backslash escapes the next character; one at the line's end starts nothing.
    return IsIdStart(S[p]) || (S[p] == '\\' && p + 1 < N);
  }

  void ScanCssSelector() {
    const int b = P;
    const char16_t c = S[P];
    if (c == '{') {
      ++P;
      St.Css = cssBlock;
      Emit(b, wtkCssSymbol);
      return;
    }
    if (c == '}') {
      ++P;
      // At this level a "}" closes an enclosing rule such as @media, as the brace of an ordinary
      // rule is taken in the block or value state.
      if (St.CssDepth) --St.CssDepth;
      Emit(b, wtkCssSymbol);
      return;
    }
    if (c == '@' && CssIdentStartsAt(P + 1)) {
      P = CssIdentEnd(P + 1);
      const QStringView rule(S + b + 1, P - b - 1);
      // These rules hold further rules, the others go straight to declarations or end at ";". The
      // test for the ending also covers prefixed forms such as @-webkit-keyframes.
      const bool nest = rule.compare(u"media", Qt::CaseInsensitive) == 0 ||
                        rule.compare(u"supports", Qt::CaseInsensitive) == 0 ||
                        rule.compare(u"document", Qt::CaseInsensitive) == 0 ||
                        rule.endsWith(u"keyframes", Qt::CaseInsensitive);
      St.Css = nest ? cssAtNest : cssAtRule;
      Emit(b, wtkCssAtRule);
      return;
    }
    if ((c == '#' || c == '.') && CssIdentStartsAt(P + 1)) {
      P = CssIdentEnd(P + 1);
      Emit(b, c == '#' ? wtkCssIdSelector : wtkCssClassSelector);
      return;
    }
    if (c == ':') {
      P += P + 1 < N && S[P + 1] == ':' ? 2 : 1;
      P = CssIdentEnd(P);
      Emit(b, wtkCssSpecial);
      return;
    }
    if (c == '[') {
      while (P < N && S[P] != ']' && !IsBreakAt(P)) ++P;
      // An attribute selector is one token if it closes on this line before embedded code;
      // otherwise it is cut there and no state remembers it.
      if (P < N && S[P] == ']') ++P;
      Emit(b, wtkCssSelector);
      return;
    }
    if (c == '*') {
      ++P;
      Emit(b, wtkCssSelector);
      return;
    }
    if (CssIdentStartsAt(P)) {
      P = CssIdentEnd(P);
      int kind = wtkCssSelector;
      if (Out && D.TagsLoaded) {
        const QStringView name(S + b, P - b);
        // "from" and "to" are no tags, but they are valid selectors inside keyframes, so they are
        // exempt when nested in another rule.
        const bool keyframe = St.CssDepth && (name.compare(u"from", Qt::CaseInsensitive) == 0 ||
                                              name.compare(u"to", Qt::CaseInsensitive) == 0);
        if (!keyframe && !D.Tags.Contains(name)) kind = wtkCssUndefinedSelector;
      }
      Emit(b, kind);
      return;
    }
    if (IsDigit(c) && St.CssDepth) {  // keyframe selectors: 0%, 50%
      while (P < N && (IsDigit(S[P]) || S[P] == '.' || S[P] == '%')) ++P;
      Emit(b, wtkCssSelector);
      return;
    }
    ++P;
    const bool symbol = c == ',' || c == '>' || c == '+' || c == '~' || c == '(' || c == ')' ||
                        c == ';' || c == '|' || c == '=';
    Emit(b, symbol ? wtkCssSymbol : wtkCssError);
  }

  void ScanCssAtRule() {
    const int b = P;
    const char16_t c = S[P];
    if (c == '{') {
      ++P;
      if (St.Css == cssAtNest) {
        // The depth has two bits in the range, so it stops at 3; one more would run into the
        // CssFree bit.
        if (St.CssDepth < 3) ++St.CssDepth;
        St.Css = cssSelector;
      } else {
        St.Css = cssBlock;
      }
      Emit(b, wtkCssSymbol);
      return;
    }
    // Ends rules without a body, such as @import.
    if (c == ';') {
      ++P;
      St.Css = cssSelector;
      Emit(b, wtkCssSymbol);
      return;
    }
    if (IsDigit(c)) {
      ScanCssNumber();
      Emit(b, wtkCssNumberValue);
      return;
    }
    if (CssIdentStartsAt(P)) {
      P = CssIdentEnd(P);
      // A url emits its own tokens, and a second Emit would repeat the name.
      if (!TryCssUrl(b)) Emit(b, wtkCssValue);
      return;
    }
    ++P;
    Emit(b, wtkCssSymbol);
  }

  // Takes a sign, digits and dots, then either "%" or a run of letters as the unit: "50%" and
  // "12px" are single tokens. The unit's name is not checked.
  void ScanCssNumber() {
    if (S[P] == '-' || S[P] == '+') ++P;
    while (P < N && (IsDigit(S[P]) || S[P] == '.')) ++P;
    if (P < N && S[P] == '%') ++P;
    else
      while (P < N && IsAlpha(S[P])) ++P;
  }

  // The name from `b` to P, when it is "url" before "(": it, the "(" and an unquoted address.
  bool TryCssUrl(int b) {
    // P has not moved when this fails, so the caller can still emit the name as an ordinary value.
    if (P >= N || S[P] != '(' || QStringView(S + b, P - b).compare(u"url", Qt::CaseInsensitive) != 0) return false;
    Emit(b, wtkCssValue);
    b = P++;
    Emit(b, wtkCssSymbol);
    b = P;
    P = SkipWs(P);
    if (P > b) Emit(b, wtkCssWhitespace);
    b = P;
    // An unquoted address may hold ":" or "/", which would otherwise become symbols. A quoted one
    // is left to the string scan, and the ")" to the caller's next step.
    if (P < N && S[P] != '"' && S[P] != '\'') {
      while (P < N && S[P] != ')' && S[P] != StyleQuote && !IsBreakAt(P)) ++P;
      if (P > b) Emit(b, wtkCssStringValue);
    }
    return true;
  }

  void ScanCssBlock() {
    const int b = P;
    const char16_t c = S[P];
    if (c == ':') {
      ++P;
      St.Css = cssValue;
      Emit(b, wtkCssSymbol);
      return;
    }
    if (c == ';') {
      ++P;
      Emit(b, wtkCssSymbol);
      return;
    }
    if (c == '}') {
      ++P;
      // Leaves CssDepth alone, since this brace closes the rule itself. Inside @media the next "}"
      // is met at selector level and lowers the depth.
      St.Css = cssSelector;
      St.CssFree = false;
      Emit(b, wtkCssSymbol);
      return;
    }
    if (CssIdentStartsAt(P)) {
      P = CssIdentEnd(P);
      const QStringView name(S + b, P - b);
      int kind = wtkCssProperty;
      // CssFree is part of the range, so it is worked out even without a token list; otherwise
      // range-only scans would end in a different range.
      St.CssFree = false;
      if (name.startsWith(u'-')) {
        St.CssFree = true;  // vendor properties: their values are not checked either
      } else if (D.CssLoaded) {
        const uint32_t flags = D.CssProperties.Find(name);
        // Flag 4 marks properties whose values are not checked, flag 1 those that exist in CSS 1.
        St.CssFree = flags & 4;
        if (!flags || (Css1 && !(flags & 1))) kind = wtkCssUndefinedProperty;
      }
      Emit(b, kind);
      return;
    }
    ++P;
    Emit(b, wtkCssError);
  }

  void ScanCssValue() {
    const int b = P;
    const char16_t c = S[P];
    if (c == ';' || c == '}') {
      ++P;
      // A "}" ends the whole rule when the last declaration has no semicolon.
      St.Css = c == ';' ? cssBlock : cssSelector;
      St.CssFree = false;
      Emit(b, wtkCssSymbol);
      return;
    }
    if (c == '#') {
      ++P;
      while (P < N && IsHex(S[P])) ++P;
      // Counts the digits without the "#": "#FF0000" has 6 and passes, "#12345" has 5 and is an
      // error.
      const int len = P - b - 1;
      Emit(b, len == 3 || len == 4 || len == 6 || len == 8 ? wtkCssNumberValue : wtkCssError);
      return;
    }
    if (IsDigit(c) || (c == '.' && P + 1 < N && IsDigit(S[P + 1])) ||
        ((c == '-' || c == '+') && P + 1 < N && (IsDigit(S[P + 1]) || S[P + 1] == '.'))) {
      ScanCssNumber();
      Emit(b, wtkCssNumberValue);
      return;
    }
    if (c == '!') {
      // Spaces are allowed, as in "! important", and 9 is the length of the word. Any other "!"
      // falls through to the error kind.
      int q = SkipWs(P + 1);
      if (AtCI(q, "important")) {
        P = q + 9;
        Emit(b, wtkCssSpecial);
        return;
      }
    }
    if (CssIdentStartsAt(P)) {
      P = CssIdentEnd(P);
      if (TryCssUrl(b)) return;
      const QStringView name(S + b, P - b);
      int kind = wtkCssValue;
      // A value is undefined only if the lists are loaded, its property is checked, it has no
      // leading hyphen and the list lacks it.
      if (Out && D.CssLoaded && !St.CssFree && !name.startsWith(u'-') && !D.CssValues.Contains(name))
        kind = wtkCssUndefinedValue;
      Emit(b, kind);
      return;
    }
    ++P;
    const bool symbol = c == ',' || c == '/' || c == '(' || c == ')' || c == '=' || c == ':' ||
                        c == '.' || c == '*' || c == '+' || c == '-' || c == '%';
    Emit(b, symbol ? wtkCssSymbol : wtkCssError);
  }

  // --- JavaScript ---

  void ScanEs() {
    // An end tag closes the script even inside a string, comment or template, so it is looked for
    // before the state.
    if (TryBlockEnd("script")) return;
    const int b = P;
    if (St.Es == esComment) {
      ScanEsComment(b);
      return;
    }
    if (St.Es != esCode) {
      ScanEsString(b);
      return;
    }
    const char16_t c = S[P];
    if (IsWs(c)) {
      EmitWs(wtkEsWhitespace);
      return;
    }
    if (c == '/' && P + 1 < N && S[P + 1] == '/') {
      // Stops before "</script" so that the next step can close the block. No state is kept, since
      // the comment ends with the line.
      P += 2;
      while (P < N && !(S[P] == '<' && !St.NoHost && At(P, "</") && AtCI(P + 2, "script"))) ++P;
      Emit(b, wtkEsComment);
      return;
    }
    if (c == '/' && P + 1 < N && S[P + 1] == '*') {
      P += 2;
      ScanEsComment(b);
      return;
    }
    if (c == '"' || c == '\'' || c == '`') {
      // The state names the quote that ends the string. Expressions inside a template are not
      // scanned apart and keep the string colour.
      St.Es = c == '"' ? esDq : c == '\'' ? esSq : esTemplate;
      ++P;
      ScanEsString(b);
      return;
    }
    // A slash that finds no partner on this line goes on to the symbol case.
    if (c == '/' && St.EsRegex && TryRegExp()) return;
    if (IsDigit(c) || (c == '.' && P + 1 < N && IsDigit(S[P + 1]))) {
      // The letters after the number, as in 10n, are taken into the same token.
      ScanNumber();
      while (P < N && IsId(S[P])) ++P;
      St.EsRegex = false;
      Emit(b, wtkEsNumber);
      return;
    }
    if (IsIdStart(c) || c == '$') {
      while (P < N && (IsId(S[P]) || S[P] == '$')) ++P;
      // Looked up even without a token list, because the result decides EsRegex, which is packed
      // into the range.
      const bool keyword = Keywords().Es.Contains(QStringView(S + b, P - b));
      // After most keywords an expression follows (return /re/); after names a division.
      St.EsRegex = keyword && !(At(b, "this") || At(b, "true") || At(b, "false") || At(b, "null"));
      Emit(b, keyword ? wtkEsKeyword : wtkEsIdentifier);
      return;
    }
    ++P;
    // After a closing bracket "/" divides, as in "(a) / b"; after other symbols it may start an
    // expression, as in "a = /b/". Whitespace and comments do not touch the flag.
    St.EsRegex = !(c == ')' || c == ']' || c == '}');
    Emit(b, wtkEsSymbol);
  }

  void ScanEsComment(int b) {
    St.Es = RunPast(b, "*/", true) ? esCode : esComment;
    Emit(b, wtkEsComment);
  }

  void ScanEsString(int b) {
    // The quote comes from the state, so a string interrupted by embedded code looks for the right
    // one when it resumes.
    const char16_t quote = St.Es == esDq ? u'"' : St.Es == esSq ? u'\'' : u'`';
    if (RunPastQuote(b, quote, true)) St.Es = esCode;
    St.EsRegex = false;
    Emit(b, wtkEsString);
  }

  // Looks ahead with q and moves P only after success. A slash inside brackets does not end the
  // expression: in "/[/]x/g" the closing one is at index 5, and with the flag the token has 7
  // characters.
  bool TryRegExp() {
    int q = P + 1;
    bool cls = false;
    while (q < N) {
      const char16_t c = S[q];
      if (c == '\\') {
        q += 2;
        continue;
      }
      if (c == '[') cls = true;
      else if (c == ']') cls = false;
      else if (c == '/' && !cls) break;
      ++q;
    }
    // A backslash near the end can push q past N, hence the comparison with ">=".
    if (q >= N || q == P + 1) return false;
    const int b = P;
    P = q + 1;
    while (P < N && IsAlpha(S[P])) ++P;
    St.EsRegex = false;
    Emit(b, wtkEsRegExp);
    return true;
  }

  const TSrcWebEngine &E;
  const TSrcWebData &D;
  const TSrcWebScanOptions &O;
  // Not treated as zero-terminated; every read has to stay below N.
  const char16_t *S;
  int N;
  int P = 0;
  TState St;
  TSrcTokenList *Out;
  // The language given to each emitted token. Run sets it before a step, and openers and end tags
  // change it before their own tokens.
  TSrcWebLanguages Lang = wlMarkup;
  bool Smarty = false;
  char16_t SmartyFirst = 0xFFFF;
  uint32_t TagBit = 1;
  bool LowerOnly = false;
  bool Php5 = true;
  bool Css1 = false;
  // Set by "->", "?->" or "::" for the name that follows. It is not in the range, so it does not
  // reach the next line.
  bool PhpArrow = false;
  char16_t StyleQuote = 0; // the quote a style attribute's value ends at, while scanning one
};

// Each line gets a temporary scanner that only borrows the engine, options and text; whatever must
// survive the line is in the returned range.
TSrcRange TSrcWebEngine::ScanLine(const TSrcWebScanOptions &options, QStringView line, TSrcRange start,
                                  TSrcTokenList *tokens) const {
  return TSrcWebScanner(*this, options, line, start, tokens).Run();
}

// Has to agree with the languages that Run assigns, since LanguageAt mixes this answer with those
// of real tokens.
TSrcWebLanguages TSrcWebEngine::RangeLanguage(TSrcRange range) {
  const TState st = TState::Unpack(range);
  const TSrcWebLanguages host = st.Block == blCss ? wlCss : st.Block == blEs ? wlEs : wlMarkup;
  return (st.Php || st.Smarty) ? TSrcWebLanguages(host | wlPhp) : host;
}

// HTML and Smarty start from the defaults, so their range is 0.
TSrcRange TSrcWebEngine::InitialRange(TSrcWebMode mode) {
  TState st;
  switch (mode) {
  case TSrcWebMode::Php:
    // The block stays markup, so text after "?>" is scanned as HTML.
    st.Php = true;
    break;
  case TSrcWebMode::Css:
    st.Block = blCss;
    // Makes "</style" ordinary text; a style sheet of its own has no markup to return to.
    st.NoHost = true;
    break;
  case TSrcWebMode::Es:
    st.Block = blEs;
    st.NoHost = true;
    break;
  default: break;
  }
  return st.Pack();
}
