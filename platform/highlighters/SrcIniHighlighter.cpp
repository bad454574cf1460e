// The INI highlighter: sections, keys, values and comments.
#include "platform/highlighters/SrcIniHighlighter.h"

namespace {
// Colours INI text line by line, with no state carried over: ScanLine returns 0 on all its paths.
// It first takes the indent, then picks comment, section, pair or plain text by the first
// character and the first = sign. Tokens are cut by moving p forward and calling emit with the
// start, and FAttr, filled in the constructor, supplies the attribute for the kind.
constexpr TColor Rgb(int r, int g, int b) { return TColor(r | (g << 8) | (b << 16)); }
inline bool IsWs(char16_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
}  // namespace

TSrcIniHighlighter::TSrcIniHighlighter(const QString &name) : TSrcCustomHighlighter(name) {
  auto add = [this](int kind, const char *n, TColor fg, TFontStyles st = 0) {
    FAttr[kind] = AddAttribute(new TSrcHighlighterAttributes(QString::fromLatin1(n), fg, clNone, st));
  };
  add(itkComment, "Comment", Rgb(0x80, 0x80, 0x80), fsItalic);
  add(itkKey, "Key", Rgb(0x00, 0x00, 0x80));
  add(itkNumber, "Number", Rgb(0xC0, 0x00, 0x00));
  add(itkSection, "Section", Rgb(0x80, 0x00, 0x00), fsBold);
  add(itkSpace, "Space", clNone);
  add(itkString, "String", Rgb(0x00, 0x60, 0x00));
  add(itkSymbol, "Symbol", Rgb(0x40, 0x40, 0x40));
  add(itkText, "Text", clNone);
  SetAttributesOnChange();
  SetDefaultFilter(QStringLiteral("INI Files (*.ini;*.inf)|*.ini;*.inf"));
}

TSrcHighlighterAttributes *TSrcIniHighlighter::GetDefaultAttribute(int kind) const {
  switch (kind) {
  case SRC_ATTR_COMMENT: return FAttr[itkComment];
  case SRC_ATTR_IDENTIFIER: return FAttr[itkKey];
  case SRC_ATTR_KEYWORD: return FAttr[itkSection];
  case SRC_ATTR_STRING: return FAttr[itkString];
  case SRC_ATTR_WHITESPACE: return FAttr[itkSpace];
  case SRC_ATTR_SYMBOL: return FAttr[itkSymbol];
  default: return nullptr;
  }
}

QString TSrcIniHighlighter::GetSampleSource() const {
  return QStringLiteral(
      "; settings\n"
      "[Other]\n"
      "Language=de\n"
      "Size=4\n"
      "Title=\"Halvetra - Morvanti\"\n"
      "  Indent = yes\n"
      "a line without value\n");
}

// A line is a comment (";" or "#" first), a section ("[" ... "]"), a
// "key=value" pair or plain text.
TSrcRange TSrcIniHighlighter::ScanLine(QStringView line, TSrcRange, TSrcTokenList &tokens) const {
  const char16_t *s = line.utf16();
  const int n = int(line.size());
  int p = 0;
  // Empty pieces are dropped, so the code below needn't test for a missing indent, an empty key or
  // nothing behind the ].
  auto emit = [&](int b, int kind) {
    if (p > b) tokens.push_back({b, p - b, kind, FAttr[kind], 0});
  };
  while (p < n && IsWs(s[p])) ++p;
  emit(0, itkSpace);
  if (p >= n) return 0;
  int b = p;
  // Checked at the first non-blank character alone: in "Size=4 ; x" the value is "4 ; x" and
  // becomes a string.
  if (s[p] == ';' || s[p] == '#') {
    p = n;
    emit(b, itkComment);
    return 0;
  }
  if (s[p] == '[') {
    int close = p;
    while (close < n && s[close] != ']') ++close;
    // Without a ] the section takes the whole rest.
    p = close < n ? close + 1 : n;
    emit(b, itkSection);
    b = p;
    p = n;
    emit(b, itkText);
    return 0;
  }
  int eq = p;
  while (eq < n && s[eq] != '=') ++eq;
  if (eq >= n) {
    p = n;
    emit(b, itkText);
    return 0;
  }
  // The key keeps blanks before the = sign: "Indent = yes" gives a key of 7 characters, then
  // symbol, space and value.
  p = eq;
  emit(b, itkKey);
  b = p++;
  emit(b, itkSymbol);
  b = p;
  while (p < n && IsWs(s[p])) ++p;
  emit(b, itkSpace);
  if (p >= n) return 0;
  b = p;
  bool number = true;
  // The test i == p allows a minus in front, so p may move to n only after this loop. -4 and 1.2.3
  // count as numbers, 3-4 as a string.
  for (int i = p; i < n; ++i)
    if (!((s[i] >= '0' && s[i] <= '9') || (i == p && s[i] == '-') || s[i] == '.' || IsWs(s[i]))) number = false;
  p = n;
  emit(b, s[b] == '"' || s[b] == '\'' ? itkString : number ? itkNumber : itkString);
  return 0;
}
