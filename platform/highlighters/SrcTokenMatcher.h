// Partner finding for the web highlighters: the general token matcher and the tag matcher.
#pragma once

#include "editor/SrcEditHighlighter.h"

#include <QString>
#include <vector>

class TSrcWebHighlighter;

// An opening and a closing token of one token kind.
struct TSrcTokenPair {
  QString OpenToken;
  QString CloseToken;
  int TokenKind = 0;
};

// What a matcher found: both tokens with their buffer positions (from 1).
struct TSrcTokenMatched {
  QString OpenToken;
  QString CloseToken;
  TBufferCoord OpenTokenPos;
  TBufferCoord CloseTokenPos;
  int TokenKind = 0;
  TSrcHighlighterAttributes *TokenAttri = nullptr;
};

// The pairs the document windows hand to SrcGetMatchingToken for the web highlighters: brackets
// as CSS, JavaScript and PHP symbols, and the markup brackets.
const std::vector<TSrcTokenPair> &SrcWebTokenPairs();

// Results of both matchers: no token at the position; an opening (1) or a
// closing (-1) token without partner; an opening (2) or closing (-2) token
// with its partner.
enum : int { smNone = 0, smOpenOnly = 1, smCloseOnly = -1, smOpenMatched = 2, smCloseMatched = -2 };

// The token at `pos` (or, when that one is in no pair, the one just left of
// it) is looked up in `pairs` (texts compared without regard to case, kinds
// exactly) and its partner searched; nesting counts tokens of the same kind only.
int SrcGetMatchingToken(const TSrcCustomHighlighter &highlighter, const TSrcHighlighterLines &lines,
                        TBufferCoord pos, const std::vector<TSrcTokenPair> &pairs, TSrcTokenMatched &match);

// With `pos` on a tag's "<" or "</" or on its name: the partner tag of the same
// name, counting nested tags of that name. OpenToken is "<" + name, CloseToken
// "</" + name, at the positions of their "<". Self-closing and empty elements
// (br, img, ...) have no partner.
int SrcGetMatchingTag(const TSrcWebHighlighter &highlighter, const TSrcHighlighterLines &lines,
                      TBufferCoord pos, TSrcTokenMatched &match);
