// Partner finding for the web highlighters: the general token matcher and the tag matcher.
#include "platform/highlighters/SrcTokenMatcher.h"

#include "platform/highlighters/SrcWebHighlighter.h"

#include <QSet>

namespace {

// Tokens of one line with its text.
struct TLine {
  QString Text;
  TSrcTokenList Tokens;
  // The returned view points into this line's Text, so it stays usable only while the TLine exists
  // and Text is unchanged; results that outlive the line are copied with toString().
  QStringView TokenText(size_t i) const { return QStringView(Text).mid(Tokens[i].Start, Tokens[i].Length); }
};

// Tokenises a single line on its own. The start range carries the state left by the lines above,
// such as an open comment, so no earlier line is rescanned here.
TLine ScanAt(const TSrcCustomHighlighter &h, const TSrcHighlighterLines &lines, int index) {
  TLine l;
  l.Text = lines.LineText(index);
  h.ScanLine(l.Text, lines.LineStartRange(index), l.Tokens);
  return l;
}

// Takes a zero-based character index. A token covers Start up to but not including End(), so a
// token at 3 with length 2 is hit by 3 and 4. Negative indexes, positions past the last token and
// empty lines give -1.
int TokenIndexAt(const TLine &l, int index) {
  for (size_t i = 0; i < l.Tokens.size(); ++i)
    if (index >= l.Tokens[i].Start && index < l.Tokens[i].End()) return int(i);
  return -1;
}

bool Same(QStringView a, QStringView b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

bool InList(QStringView text, const QStringList &list) {
  for (const QString &s : list)
    if (Same(text, s)) return true;
  return false;
}

// Elements that never have an end tag.
bool IsVoidElement(QStringView name) {
  static const char16_t *const names[] = {u"area", u"base", u"basefont", u"br", u"col", u"embed",
                                          u"frame", u"hr", u"img", u"input", u"isindex", u"link",
                                          u"meta", u"param", u"source", u"track", u"wbr"};
  for (const char16_t *n : names)
    if (Same(name, QStringView(n))) return true;
  return false;
}

bool IsTagName(int kind) { return kind == wtkMlTagName || kind == wtkMlUndefinedTagName; }

}  // namespace

const std::vector<TSrcTokenPair> &SrcWebTokenPairs() {
  // Several pairs share a text on purpose: "<" can end in ">" or "/>", and ">" can belong to "<",
  // "</" or "<!". The matcher gathers all partners of the anchor's text, so a new pair also
  // changes how existing tokens sharing its text are counted.
  static const std::vector<TSrcTokenPair> pairs = {
      {"(", ")", wtkCssSymbol}, {"{", "}", wtkCssSymbol}, {"[", "]", wtkCssSymbol},
      {"(", ")", wtkEsSymbol},  {"{", "}", wtkEsSymbol},  {"[", "]", wtkEsSymbol},
      {"(", ")", wtkPhpSymbol}, {"[", "]", wtkPhpSymbol}, {"{", "}", wtkPhpSymbol},
      {"<", ">", wtkMlTag},     {"<", "/>", wtkMlTag},    {"</", ">", wtkMlTag},
      {"<!", ">", wtkMlTag},    {"<![cdata[", "]]>", wtkMlTag}, {"<?", "?>", wtkMlTag}};
  return pairs;
}

int SrcGetMatchingToken(const TSrcCustomHighlighter &highlighter, const TSrcHighlighterLines &lines,
                        TBufferCoord pos, const std::vector<TSrcTokenPair> &pairs, TSrcTokenMatched &match) {
  // Buffer positions count from 1 while lines and token starts count from 0; the results convert
  // back with + 1.
  const int lineIndex = pos.Line - 1;
  if (lineIndex < 0 || lineIndex >= lines.LineCount()) return smNone;
  const TLine anchorLine = ScanAt(highlighter, lines, lineIndex);

  int anchor = -1;
  bool opening = false;
  QStringList opens, closes;
  // Char 5 looks at index 4 first and then at index 3. The left neighbour is tried only if the
  // first token is missing or belongs to no pair.
  for (int candidate : {pos.Char - 1, pos.Char - 2}) {
    const int i = TokenIndexAt(anchorLine, candidate);
    if (i < 0) continue;
    const QStringView text = anchorLine.TokenText(size_t(i));
    const int kind = anchorLine.Tokens[size_t(i)].Kind;
    for (const TSrcTokenPair &p : pairs) {
      if (p.TokenKind != kind) continue;
      // The loop goes on after a hit, but the anchor and direction stay the same for the table's
      // pairs, as none of its texts is an opener in one pair and a closer in another of the same
      // kind.
      if (Same(text, p.OpenToken)) opening = true;
      else if (!Same(text, p.CloseToken)) continue;
      anchor = i;
    }
    if (anchor < 0) continue;
    // Every pair that shares the anchor's text takes part in the count.
    for (const TSrcTokenPair &p : pairs) {
      if (p.TokenKind != kind) continue;
      if (opening && Same(text, p.OpenToken)) {
        // For "<" this leaves "<" in opens and both ">" and "/>" in closes; for ">" it leaves "<",
        // "</" and "<!" in opens. The InList tests keep out duplicates.
        if (!InList(p.OpenToken, opens)) opens << p.OpenToken;
        if (!InList(p.CloseToken, closes)) closes << p.CloseToken;
      } else if (!opening && Same(text, p.CloseToken)) {
        if (!InList(p.OpenToken, opens)) opens << p.OpenToken;
        if (!InList(p.CloseToken, closes)) closes << p.CloseToken;
      }
    }
    break;
  }
  // Leaving here does not touch match, so a caller must look at the result before reading it.
  if (anchor < 0) return smNone;

  const TSrcToken &a = anchorLine.Tokens[size_t(anchor)];
  const QString anchorText = anchorLine.TokenText(size_t(anchor)).toString();
  // Clears what an earlier search left behind, so that the half without a partner stays empty on
  // smOpenOnly and smCloseOnly.
  match = TSrcTokenMatched();
  match.TokenKind = a.Kind;
  match.TokenAttri = a.Attribute;
  const TBufferCoord anchorPos{a.Start + 1, pos.Line};
  if (opening) {
    match.OpenToken = anchorText;
    match.OpenTokenPos = anchorPos;
  } else {
    match.CloseToken = anchorText;
    match.CloseTokenPos = anchorPos;
  }

  // The anchor itself counts as 1. From the first "(" of "((a)b)" the depth goes 2, 1, 0 and the
  // last ")" is the partner.
  int depth = 1;
  const int step = opening ? 1 : -1;
  for (int li = lineIndex; li >= 0 && li < lines.LineCount(); li += step) {
    const TLine l = li == lineIndex ? anchorLine : ScanAt(highlighter, lines, li);
    // The anchor's line starts beside the anchor, which is already counted. Other lines start at
    // the end that faces the walk: first token going forward, last token going backward. An empty
    // line gives a start that the loop condition rejects at once.
    int ti = li == lineIndex ? anchor + step : (opening ? 0 : int(l.Tokens.size()) - 1);
    for (; ti >= 0 && ti < int(l.Tokens.size()); ti += step) {
      const TSrcToken &t = l.Tokens[size_t(ti)];
      // Keeps sub-languages apart: a "(" of PHP inside a style sheet does not disturb the count of
      // CSS parentheses.
      if (t.Kind != a.Kind) continue;
      const QStringView text = l.TokenText(size_t(ti));
      const bool isOpen = InList(text, opens), isClose = InList(text, closes);
      if (opening ? isOpen : isClose) {
        ++depth;
      } else if (opening ? isClose : isOpen) {
        if (--depth == 0) {
          const TBufferCoord at{t.Start + 1, li + 1};
          if (opening) {
            // Stores the text actually found, which may differ between pairs: "<" can be closed by
            // "/>".
            match.CloseToken = text.toString();
            match.CloseTokenPos = at;
          } else {
            match.OpenToken = text.toString();
            match.OpenTokenPos = at;
          }
          return opening ? smOpenMatched : smCloseMatched;
        }
      }
    }
  }
  // The walk ran out of lines with depth still above zero; match holds the anchor's half only.
  return opening ? smOpenOnly : smCloseOnly;
}

int SrcGetMatchingTag(const TSrcWebHighlighter &highlighter, const TSrcHighlighterLines &lines,
                      TBufferCoord pos, TSrcTokenMatched &match) {
  const int lineIndex = pos.Line - 1;
  if (lineIndex < 0 || lineIndex >= lines.LineCount()) return smNone;
  const TLine anchorLine = ScanAt(highlighter, lines, lineIndex);
  // Unlike the general matcher, this looks only at the position itself and does not try the token
  // to its left.
  int i = TokenIndexAt(anchorLine, pos.Char - 1);
  if (i < 0) return smNone;
  const auto &toks = anchorLine.Tokens;
  // Normalise to the bracket token, followed by the name.
  if (IsTagName(toks[size_t(i)].Kind)) --i;
  // A name that is the first token of its line has made i -1 and is refused. The next token must
  // be a tag name, which also guards the later reads at i + 1, and the bracket must be markup
  // outside PHP.
  if (i < 0 || i + 1 >= int(toks.size()) || toks[size_t(i)].Kind != wtkMlTag ||
      !IsTagName(toks[size_t(i) + 1].Kind) || !(toks[size_t(i)].Language & wlMarkup) ||
      (toks[size_t(i)].Language & wlPhp))
    return smNone;
  const QStringView bracket = anchorLine.TokenText(size_t(i));
  const bool opening = bracket == u"<";
  if (!opening && bracket != u"</") return smNone;
  const QString name = anchorLine.TokenText(size_t(i) + 1).toString();

  match = TSrcTokenMatched();
  match.TokenKind = wtkMlTag;
  // The attribute comes from the name token, although TokenKind reports the bracket's kind.
  match.TokenAttri = toks[size_t(i) + 1].Attribute;
  const TBufferCoord anchorPos{toks[size_t(i)].Start + 1, pos.Line};
  if (opening) {
    match.OpenToken = bracket.toString() + name;
    match.OpenTokenPos = anchorPos;
  } else {
    match.CloseToken = bracket.toString() + name;
    match.CloseTokenPos = anchorPos;
  }
  // The opening half is already filled in, so the caller still gets the tag's position. End tags
  // skip this test and are searched for normally.
  if (opening && IsVoidElement(name)) return smOpenOnly;

  // Walks the tag tokens from the anchor on; a start tag ending in "/>" does not count.
  int depth = 1;
  bool pendingOpen = false;   // forward: a start tag of the name whose end is not seen yet
  bool selfClosing = false;   // backward: the tag being walked ends in "/>"
  bool anchorTag = true;      // forward: still inside the anchor's own start tag
  const int step = opening ? 1 : -1;
  for (int li = lineIndex; li >= 0 && li < lines.LineCount(); li += step) {
    const TLine l = li == lineIndex ? anchorLine : ScanAt(highlighter, lines, li);
    // Going forward, i + 2 steps over the anchor's bracket and name; going backward, i - 1 is the
    // token before the bracket.
    int ti = li == lineIndex ? (opening ? i + 2 : i - 1) : (opening ? 0 : int(l.Tokens.size()) - 1);
    for (; ti >= 0 && ti < int(l.Tokens.size()); ti += step) {
      const TSrcToken &t = l.Tokens[size_t(ti)];
      if (t.Kind != wtkMlTag || (t.Language & wlPhp)) continue;
      const QStringView text = l.TokenText(size_t(ti));
      if (opening) {
        // An end bracket belongs to the tag walked last. "/>" on the anchor's own tag means there
        // is no partner; on a nested tag of the same name it takes back the count added at its
        // "<". For "<div><div/></div>" the depth goes 1, 2, 1, 0.
        if (text == u">" || text == u"/>") {
          if (text == u"/>" && (pendingOpen || anchorTag)) {
            if (anchorTag) return smOpenOnly;
            --depth;
          }
          // Both flags end with the tag, so the "/>" of a later "<br/>" leaves the depth alone.
          pendingOpen = anchorTag = false;
          continue;
        }
        if (size_t(ti) + 1 >= l.Tokens.size() || !IsTagName(l.Tokens[size_t(ti) + 1].Kind) ||
            !Same(l.TokenText(size_t(ti) + 1), name))
          continue;
        if (text == u"<") {
          ++depth;
          pendingOpen = true;
        } else if (text == u"</" && --depth == 0) {
          match.CloseToken = text.toString() + l.TokenText(size_t(ti) + 1).toString();
          match.CloseTokenPos = {t.Start + 1, li + 1};
          return smOpenMatched;
        }
      } else {
        // Walking backward meets a tag's end before its "<", so the form of the end is remembered
        // until the start is reached.
        if (text == u">" || text == u"/>") {
          selfClosing = text == u"/>";
          continue;
        }
        if (size_t(ti) + 1 >= l.Tokens.size() || !IsTagName(l.Tokens[size_t(ti) + 1].Kind) ||
            !Same(l.TokenText(size_t(ti) + 1), name)) {
          continue;
        }
        if (text == u"</") {
          // An end tag of the same name met on the way back needs its own start tag first. From
          // the last "</p>" of "<p><p></p></p>" the depth goes 2, 1, 0.
          ++depth;
        } else if (text == u"<" && !selfClosing && --depth == 0) {
          match.OpenToken = text.toString() + l.TokenText(size_t(ti) + 1).toString();
          match.OpenTokenPos = {t.Start + 1, li + 1};
          return smCloseMatched;
        }
        // The remembered end is used up once a tag of the name has been handled. Tags of other
        // names skip this line, and the next end bracket overwrites the flag.
        selfClosing = false;
      }
    }
  }
  return opening ? smOpenOnly : smCloseOnly;
}
