// A small C-like highlighter for tests: block comments and strings that span lines.
#pragma once

#include "editor/SrcEditHighlighter.h"

// Kinds 0 comment, 1 identifier, 2 keyword ("if", "else"), 3 string, 4 space,
// 5 symbol. Ranges: 0 code, 1 inside "/* */", 2 inside a string.
class TSrcTestHighlighter : public TSrcCustomHighlighter {
public:
  // The values index FAttr, and tkSymbol must stay last: it sizes the array and bounds the check
  // in GetDefaultAttribute.
  enum : int { tkComment, tkIdentifier, tkKeyword, tkString, tkSpace, tkSymbol };

  TSrcTestHighlighter() : TSrcCustomHighlighter(QStringLiteral("srcTest")) {
    FAttr[tkComment] = AddAttribute(new TSrcHighlighterAttributes("Comment", clGray, clNone, fsItalic));
    FAttr[tkIdentifier] = AddAttribute(new TSrcHighlighterAttributes("Identifier"));
    FAttr[tkKeyword] = AddAttribute(new TSrcHighlighterAttributes("Keyword", clNavy, clNone, fsBold));
    FAttr[tkString] = AddAttribute(new TSrcHighlighterAttributes("String", clMaroon));
    FAttr[tkSpace] = AddAttribute(new TSrcHighlighterAttributes("Space"));
    FAttr[tkSymbol] = AddAttribute(new TSrcHighlighterAttributes("Symbol", clBlack, clYellow));
    SetAttributesOnChange();
  }

  TSrcHighlighterAttributes *GetDefaultAttribute(int kind) const override {
    return kind >= 0 && kind <= tkSymbol ? FAttr[kind] : nullptr;
  }

  TSrcRange ScanLine(QStringView line, TSrcRange start, TSrcTokenList &tokens) const override {
    TSrcRange range = start;
    int p = 0;
    const int n = int(line.size());
    auto emit = [&](int b, int kind) { tokens.push_back({b, p - b, kind, FAttr[kind], 0}); };
    while (p < n) {
      const int b = p;
      if (range == 1) {
        while (p < n && !(line[p] == u'*' && p + 1 < n && line[p + 1] == u'/')) ++p;
        // Stepping over both characters of the closing mark makes them part of the comment;
        // without a mark p is at n and range stays 1 for the next line.
        if (p < n) {
          p += 2;
          range = 0;
        }
        emit(b, tkComment);
      } else if (range == 2) {
        while (p < n && line[p] != u'"') ++p;
        if (p < n) {
          ++p;
          range = 0;
        }
        emit(b, tkString);
      } else if (line[p].isSpace()) {
        while (p < n && line[p].isSpace()) ++p;
        emit(b, tkSpace);
      } else if (line.mid(p).startsWith(u"/*")) {
        p += 2;
        range = 1;
      } else if (line[p] == u'"') {
        ++p;
        range = 2;
      } else if (line[p].isLetterOrNumber()) {
        while (p < n && line[p].isLetterOrNumber()) ++p;
        const QStringView w = line.mid(b, p - b);
        emit(b, w == u"if" || w == u"else" ? tkKeyword : tkIdentifier);
      } else {
        ++p;
        emit(b, tkSymbol);
      }
      // An opened comment or string continues in the same token.
      if (p > b && (tokens.empty() || tokens.back().Start != b)) {
        const int kind = range == 1 ? tkComment : tkString;
        while (p < n && !(range == 1 ? line.mid(p).startsWith(u"*/") : line[p] == u'"')) ++p;
        if (p < n) {
          p += range == 1 ? 2 : 1;
          range = 0;
        }
        emit(b, kind);
      }
    }
    return range;
  }

private:
  TSrcHighlighterAttributes *FAttr[tkSymbol + 1] = {};
};
