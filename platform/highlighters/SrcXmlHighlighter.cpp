// The XML highlighter: elements, attributes, namespaces, comments, CDATA, processing instructions.
#include "platform/highlighters/SrcXmlHighlighter.h"

#include <cstring>

namespace {

// Splits XML into coloured tokens one line at a time. The range passed in tells which construct
// the line before left open, and the range returned describes the end of this line, so a change in
// one line can alter the lines after it. A single templated scan serves both painting and range
// tracking. It loops over a state variable, and each pass either takes a token or just switches
// state. The constructor fills the attribute table that the scan indexes by token kind.
constexpr TColor Rgb(int r, int g, int b) { return TColor(r | (g << 8) | (b << 16)); }

// Ranges: the state in the low byte, bit 8 set while the attribute being
// read is a namespace declaration.
enum : uint32_t {
  xText = 0,
  xTagName,   // after "<" or "</"
  xTag,       // between attributes
  xAfterName, // after an attribute name
  xAfterEq,
  xDq,
  xSq,
  xComment,
  xCData,
  xPi,
  xDocType,
};
// Sits just above the state's byte, so the two combine without clashing: a namespace value left
// open in double quotes gives 5 + 256 = 261.
constexpr TSrcRange NamespaceBit = 256;

inline bool IsWs(char16_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
// The colon counts as a name character, so a prefixed name such as x:lang stays one token.
// Everything from 128 up is accepted, which also keeps surrogate pairs together.
inline bool IsNameChar(char16_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-' || c == '.' || c == ':' || c >= 128;
}

}  // namespace

TSrcXmlHighlighter::TSrcXmlHighlighter(const QString &name) : TSrcCustomHighlighter(name) {
  // The token kind is the index into FAttr, and the scan looks attributes up by the same index, so
  // a kind it emits needs an entry here.
  auto add = [this](int kind, const char *n, TColor fg, TColor bg = clNone, TFontStyles st = 0) {
    FAttr[kind] = AddAttribute(new TSrcHighlighterAttributes(QString::fromLatin1(n), fg, bg, st));
  };
  add(xtkAttributeName, "Attribute Name", Rgb(0x80, 0x00, 0x00));
  add(xtkAttributeValue, "Attribute Value", Rgb(0x00, 0x00, 0xFF));
  add(xtkCData, "CDATA Section", Rgb(0x00, 0x80, 0x80), clNone, fsItalic);
  add(xtkComment, "Comment", Rgb(0x80, 0x80, 0x80), clNone, fsItalic);
  add(xtkDocType, "DOCTYPE Section", Rgb(0x00, 0x60, 0x60));
  add(xtkElementName, "Element Name", Rgb(0x00, 0x00, 0x80), clNone, fsBold);
  add(xtkEntityReference, "Entity Reference", Rgb(0xA0, 0x40, 0x00));
  add(xtkNamespaceAttributeName, "Namespace Attribute Name", Rgb(0xC0, 0x00, 0x00));
  add(xtkNamespaceAttributeValue, "Namespace Attribute Value", Rgb(0xC0, 0x00, 0x00));
  add(xtkProcessingInstruction, "Processing Instruction", Rgb(0x80, 0x00, 0x80));
  add(xtkSpace, "Space", clNone);
  add(xtkSymbol, "Symbol", Rgb(0x00, 0x00, 0x80));
  add(xtkText, "Text", clNone);
  SetAttributesOnChange();
  SetDefaultFilter(QStringLiteral("XML Files (*.xml;*.xsd;*.xsl;*.xslt;*.dtd)|*.xml;*.xsd;*.xsl;*.xslt;*.dtd"));
}

TSrcHighlighterAttributes *TSrcXmlHighlighter::GetDefaultAttribute(int kind) const {
  switch (kind) {
  case SRC_ATTR_COMMENT: return FAttr[xtkComment];
  case SRC_ATTR_IDENTIFIER: return FAttr[xtkAttributeName];
  case SRC_ATTR_KEYWORD: return FAttr[xtkElementName];
  case SRC_ATTR_STRING: return FAttr[xtkAttributeValue];
  case SRC_ATTR_WHITESPACE: return FAttr[xtkSpace];
  case SRC_ATTR_SYMBOL: return FAttr[xtkSymbol];
  default: return nullptr;
  }
}

QString TSrcXmlHighlighter::GetSampleSource() const {
  return QStringLiteral(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE catalog SYSTEM \"catalog.dtd\">\n"
      "<!-- a comment -->\n"
      "<catalog xmlns:x=\"urn:example\">\n"
      "  <book id=\"b1\" x:lang='en'>Tom &amp; Jerry</book>\n"
      "  <![CDATA[ raw <text> ]]>\n"
      "</catalog>\n");
}

namespace {

// One scan for painting (tokens of the line) and for the line's end range only (no tokens made).
template <bool MakeTokens>
TSrcRange ScanXmlLine(QStringView line, TSrcRange start, TSrcTokenList *tokens,
                      TSrcHighlighterAttributes *const *attributes) {
  const char16_t *s = line.utf16();
  const int n = int(line.size());
  uint32_t st = uint32_t(start & 0xFF);
  bool ns = start & NamespaceBit;
  int p = 0;
  // The token runs from b up to the current p, so p must be moved past the text before this is
  // called. Without MakeTokens the body is empty, and the token list may then be null.
  auto emit = [&](int b, int kind) {
    if constexpr (MakeTokens)
      tokens->push_back({b, p - b, kind, attributes[kind], 0});
  };
  auto at = [&](int pos, const char *lit) {
    for (int i = 0; lit[i]; ++i)
      if (pos + i >= n || s[pos + i] != char16_t(lit[i])) return false;
    return true;
  };
  // Takes everything through the closing mark. If the mark is not on this line, the token runs to
  // the line's end and st is left alone, so the caller must already have set st to the open
  // construct for the next line to continue it.
  auto until = [&](const char *close, int kind, int b) {
    const int len = int(strlen(close));
    while (p < n && !at(p, close)) ++p;
    if (p < n) {
      p += len;
      st = xText;
    }
    emit(b, kind);
  };
  while (p < n) {
    const int b = p;
    const char16_t c = s[p];
    switch (st) {
    case xComment: until("-->", xtkComment, b); continue;
    case xCData: until("]]>", xtkCData, b); continue;
    case xPi: until("?>", xtkProcessingInstruction, b); continue;
    // In <!DOCTYPE a [<!ENTITY b "c">]> the first ">" is met at depth 1 and passed over; the last
    // one, at depth 0, ends the section.
    case xDocType: {
      // Internal subsets in brackets may hold ">".
      int depth = 0;
      while (p < n) {
        if (s[p] == '[') ++depth;
        else if (s[p] == ']' && depth) --depth;
        else if (s[p] == '>' && !depth) break;
        ++p;
      }
      if (p < n) {
        ++p;
        st = xText;
      }
      emit(b, xtkDocType);
      continue;
    }
    // Reached only when a line starts inside a quoted value, since the opening quote's branch
    // below reads on to the closing quote or the line's end.
    case xDq:
    case xSq: {
      const char16_t q = st == xDq ? u'"' : u'\'';
      while (p < n && s[p] != q) ++p;
      if (p < n) {
        ++p;
        st = xTag;
      }
      emit(b, ns ? xtkNamespaceAttributeValue : xtkAttributeValue);
      if (st == xTag) ns = false;
      continue;
    }
    default: break;
    }
    if (IsWs(c)) {
      while (p < n && IsWs(s[p])) ++p;
      // Blanks between words of content count as text; only those inside a tag are space tokens.
      // The state is kept, so blanks around "=" do not matter.
      emit(b, st == xText ? xtkText : xtkSpace);
      continue;
    }
    if (st == xText) {
      if (c == '<') {
        // The longer openings must be tested before "<!", or comments and CDATA sections would be
        // taken for a DOCTYPE.
        if (at(p, "<!--")) {
          // Stepping over the opening first keeps its own dashes from matching the close: in <!-->
          // the search would otherwise find "-->" at offset 2.
          p += 4;
          st = xComment;
          until("-->", xtkComment, b);
        } else if (at(p, "<![CDATA[")) {
          p += 9;
          st = xCData;
          until("]]>", xtkCData, b);
        } else if (at(p, "<!")) {
          // Nothing is consumed here; the next pass enters the DOCTYPE case at the same position.
          st = xDocType;  // the declaration's scan takes it from its "<"
        } else if (at(p, "<?")) {
          p += 2;
          st = xPi;
          until("?>", xtkProcessingInstruction, b);
        } else {
          p += p + 1 < n && s[p + 1] == '/' ? 2 : 1;
          st = xTagName;
          emit(b, xtkSymbol);
        }
      } else if (c == '&') {
        // "#" is let through as if it were a letter, so &#38; is one token of five characters.
        // Without a semicolon the token ends at the first character that is no name character, and
        // a lone "&" is a token by itself.
        ++p;
        while (p < n && s[p] != ';' && IsNameChar(s[p] == '#' ? u'a' : s[p])) ++p;
        if (p < n && s[p] == ';') ++p;
        emit(b, xtkEntityReference);
      } else {
        while (p < n && s[p] != '<' && s[p] != '&' && !IsWs(s[p])) ++p;
        emit(b, xtkText);
      }
      continue;
    }
    // Inside a tag.
    if (c == '>' || at(p, "/>")) {
      p += c == '>' ? 1 : 2;
      st = xText;
      emit(b, xtkSymbol);
    } else if (c == '"' || c == '\'') {
      ++p;
      // Set before the search, so a value with no closing quote on this line carries its quote
      // kind over to the next.
      st = c == '"' ? xDq : xSq;
      while (p < n && s[p] != c) ++p;
      if (p < n) {
        ++p;
        st = xTag;
      }
      emit(b, ns ? xtkNamespaceAttributeValue : xtkAttributeValue);
      // Cleared only once the value is closed, so its continuation on later lines keeps the
      // namespace colour.
      if (st == xTag) ns = false;
    } else if (c == '=') {
      ++p;
      st = xAfterEq;
      emit(b, xtkSymbol);
    } else if (IsNameChar(c)) {
      while (p < n && IsNameChar(s[p])) ++p;
      // Only the first name after "<" or "</" is the element's; moving to xTag makes the names
      // that follow attributes.
      if (st == xTagName) {
        st = xTag;
        emit(b, xtkElementName);
      } else {
        const QStringView name(s + b, p - b);
        // Decided anew for each attribute name and kept for its value: xmlns and xmlns:x match,
        // xmlnsx does not.
        ns = name == u"xmlns" || name.startsWith(u"xmlns:");
        st = xAfterName;
        emit(b, ns ? xtkNamespaceAttributeName : xtkAttributeName);
      }
    } else if (c == '<') {  // a tag left open: the next one starts here
      // p stays put, but the loop still moves on, because in the text state the next pass consumes
      // this "<".
      st = xText;
    } else {
      // Takes one character, such as a "/" without ">", so that unexpected input cannot stall the
      // loop.
      ++p;
      emit(b, xtkSymbol);
    }
  }
  return TSrcRange(st) | (ns ? NamespaceBit : 0);
}

}  // namespace

TSrcRange TSrcXmlHighlighter::ScanLine(QStringView line, TSrcRange start, TSrcTokenList &tokens) const {
  return ScanXmlLine<true>(line, start, &tokens, FAttr);
}

// Runs the same scan as ScanLine, so the range cannot differ from the one found while painting.
TSrcRange TSrcXmlHighlighter::ScanLineRange(QStringView line, TSrcRange start) const {
  return ScanXmlLine<false>(line, start, nullptr, FAttr);
}
